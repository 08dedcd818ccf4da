#include "controls/IconEditListCtrlExt.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace
{
constexpr int nImageSize = 16;
constexpr int nLevelStep = 10;
constexpr int nTextIndent = 14;
} // namespace

CIconEditListCtrlExt::CIconEditListCtrlExt(QWidget* pParent) : CVelmoraxListCtrlExt(pParent) {}

CIconEditListCtrlExt::~CIconEditListCtrlExt() = default;

int CIconEditListCtrlExt::GetItemIndent(int nRow) const
{
    if (nRow < 0 || nRow >= GetRowCount() || GetColumnCountExt() == 0)
        return 0;
    // A row still to be written knows its level.
    if (const CRowSource* pSource = GetRowSource(nRow))
        return pSource->m_nIndent;
    const QString strText = GetItemString(nRow, 0);
    int nBlanks = 0;
    while (nBlanks < strText.size() && strText.at(nBlanks).isSpace())
        ++nBlanks;
    return nBlanks;
}

QRect CIconEditListCtrlExt::GetCellTextRect(int nRow, int nPosition) const
{
    QRect rect = CVelmoraxListCtrlExt::GetCellTextRect(nRow, nPosition);
    if (nPosition == 0 && m_bTreeIndent)
        rect.setLeft(rect.left() + GetItemIndent(nRow) * nLevelStep + nTextIndent);
    return rect;
}

QRect CIconEditListCtrlExt::GetCellImageRect(int nRow, int nPosition) const
{
    QRect rect;
    GetSubItemRect(nRow, GetColumnIndex(nPosition), LVIR_BOUNDS, rect);
    rect.adjust(2, 2, -2, -2);
    const int nTop = rect.top() + (rect.height() - nImageSize) / 2;
    const int nLeft =
        nPosition == 0 ? rect.left() + GetItemIndent(nRow) * nLevelStep : rect.left() + (rect.width() - nImageSize) / 2;
    return QRect(nLeft, nTop, nImageSize, nImageSize);
}

bool CIconEditListCtrlExt::IsTreeRow(int nRow) const
{
    if (nRow < 0 || nRow >= GetRowCount() || GetColumnCountExt() == 0)
        return false;
    const int v = GetItemValue(nRow, 0);
    return v == m_nImageCollapsed || v == m_nImageExpanded;
}

void CIconEditListCtrlExt::RequestOpenClose(int nRow, int nTarget)
{
    if (!IsTreeRow(nRow))
        return;
    const int v = GetItemValue(nRow, 0);
    if (nTarget == -1)
        Notify(v == m_nImageCollapsed ? LVEN_EXPAND : LVEN_COLLAPSE);
    else if (v != m_nImageCollapsed && nTarget == m_nImageCollapsed)
        Notify(LVEN_COLLAPSE);
    else if (v != m_nImageExpanded && nTarget == m_nImageExpanded)
        Notify(LVEN_EXPAND);
    // The owner may have rewritten or removed the row meanwhile.
    if (nRow < GetRowCount())
        RedrawItems(nRow, nRow);
}

int CIconEditListCtrlExt::HitTreeImage(const QPoint& point) const
{
    const int nTop = GetTopIndex();
    const int nEnd = qMin(nTop + GetCountPerPage() + 1, GetRowCount());
    for (int nRow = qMax(0, nTop); nRow < nEnd; ++nRow) {
        if (GetCellImageRect(nRow, 0).contains(point))
            return nRow;
    }
    return -1;
}

bool CIconEditListCtrlExt::OnTreeKey(int nKey, Qt::KeyboardModifiers modifiers)
{
    int nTarget = 0;
    if (nKey == Qt::Key_Plus && (modifiers & Qt::KeypadModifier))
        nTarget = m_nImageExpanded;
    else if (nKey == Qt::Key_Minus && (modifiers & Qt::KeypadModifier))
        nTarget = m_nImageCollapsed;
    else if (nKey == Qt::Key_Space)
        nTarget = -1;
    else
        return false;
    const int nRow = GetSelectedItem();
    if (nRow >= 0)
        RequestOpenClose(nRow, nTarget);
    return true;
}

bool CIconEditListCtrlExt::PreTranslateMessage(QObject* pReceiver, QEvent* pEvent)
{
    // Keys of an open cell editor (a child of the list) go on to the editor.
    if (pEvent->type() == QEvent::KeyPress && pReceiver == this) {
        const auto* pKey = static_cast<const QKeyEvent*>(pEvent);
        if (OnTreeKey(pKey->key(), pKey->modifiers()))
            return true;
    }
    return CVelmoraxListCtrlExt::PreTranslateMessage(pReceiver, pEvent);
}

void CIconEditListCtrlExt::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton && GetShownColumnCount() > 0) {
        const int nRow = HitTreeImage(pEvent->position().toPoint() + viewport()->geometry().topLeft());
        if (nRow >= 0 && OnImageClick(nRow))
            return;
    }
    CVelmoraxListCtrlExt::mousePressEvent(pEvent);
}

bool CIconEditListCtrlExt::OnImageClick(int nRow)
{
    if (!IsTreeRow(nRow))
        return false;
    // The owner acts on the first selected row; no cell editor opens for this click, but the
    // row becomes the edit row, so that the keys go on from it.
    EndEdit(true);
    m_nEditItem = nRow;
    SetSelectedItem(nRow);
    EnsureVisible(nRow, true);
    setFocus();
    RequestOpenClose(nRow, -1);
    return true;
}
