#include "controls/MultiEditListCtrlExt.h"

#include "foundation/DC.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScrollBar>

CMultiEditListCtrlExt::CMultiEditListCtrlExt(QWidget* pParent) : CIconEditListCtrlExt(pParent)
{
    CListCtrl::SetRowHeight(nDefaultRowHeight);
    SetImageWidth(16);
    QObject::connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                     [this](const QItemSelection&, const QItemSelection&) {
                         if (parent())
                             SendWindowMessage(parent(), WM_NOTIFY, quintptr(GetDlgCtrlID()), GetSelectedItem());
                     });
}

CMultiEditListCtrlExt::~CMultiEditListCtrlExt() = default;

void CMultiEditListCtrlExt::SetScrollBars(bool bHorizontal, bool bVertical)
{
    m_bHScrollBar = bHorizontal;
    m_bVScrollBar = bVertical;
    setHorizontalScrollBarPolicy(bHorizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(bVertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void CMultiEditListCtrlExt::SetRowHeight(int nHeight)
{
    const int nTop = GetTopIndex();
    CListCtrl::SetRowHeight(nHeight);
    verticalScrollBar()->setValue(nTop);
    viewport()->update();
}

void CMultiEditListCtrlExt::Scroll(int dy)
{
    const int nRowHeight = qMax(1, GetRowHeight());
    QScrollBar* pBar = verticalScrollBar();
    pBar->setValue(pBar->value() + dy / nRowHeight);
}

bool CMultiEditListCtrlExt::IsCellEditable(int nRow, int nColumn) const
{
    const CColumn* pColumn = GetColumn(nColumn);
    int nEditMode = pColumn->m_nEditMode;
    if (m_pfnEditModeCallback)
        m_pfnEditModeCallback(nEditMode, nRow, nColumn, m_pEditModeContext);
    return nEditMode != 0;
}

void CMultiEditListCtrlExt::EditCell(int nRow, int nColumn)
{
    EndEdit(true);
    if (nRow < 0 || nRow >= GetRowCount()) {
        m_nEditItem = -1;
        return;
    }
    SetSelectedItem(nRow);
    EnsureVisible(nRow, false);
    m_nEditItem = nRow;
    const int nShown = GetShownColumnCount();
    for (int nPosition = qMax(0, GetDisplayIndex(nColumn)); nPosition < nShown; ++nPosition) {
        if (IsCellEditable(nRow, GetColumnIndex(nPosition))) {
            m_nEditColumn = nPosition;
            m_nLastEditColumn = nPosition;
            return;
        }
    }
    m_nEditItem = -1;
}

void CMultiEditListCtrlExt::mousePressEvent(QMouseEvent* pEvent)
{
    // A click on a tree row's image moves the edit cell there and asks to open or close the
    // row; no LVEN_LBUTTONDOWN is sent.
    if (pEvent->button() == Qt::LeftButton && GetShownColumnCount() > 0) {
        const int nRow = HitTreeImage(pEvent->position().toPoint() + viewport()->geometry().topLeft());
        if (nRow >= 0) {
            EditCell(nRow, GetColumnIndex(0));
            setFocus();
            RequestOpenClose(nRow, -1);
            return;
        }
    }
    CIconEditListCtrlExt::mousePressEvent(pEvent);
}

void CMultiEditListCtrlExt::DrawHeaderForPrint(CDC& dc, const QPoint& pointScroll, const QRect& rectPage)
{
    const int nShown = GetShownColumnCount();
    const int nHeight = GetRowHeight();
    int x = rectPage.left() - pointScroll.x();
    for (int nPosition = 0; nPosition < nShown; ++nPosition) {
        const int nColumn = GetColumnIndex(nPosition);
        const int nWidth = GetColumnWidth(nColumn);
        QRect rectCell(x, rectPage.top(), nWidth, nHeight);
        dc.Rectangle(rectCell);
        QRect rectText = rectCell.adjusted(4, 0, -4, 0);
        dc.DrawText(GetColumn(nColumn)->m_strTitle, rectText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        x += nWidth;
    }
}

void CMultiEditListCtrlExt::DrawItemForPrint(CDC& dc, const QPoint& pointScroll, const QRect& rectPage)
{
    const int nHeight = qMax(1, GetRowHeight());
    const int nFirst = qMax(0, pointScroll.y() / nHeight);
    const int nLast = qMin(GetRowCount() - 1, (pointScroll.y() + rectPage.height()) / nHeight);
    // DrawRow places a row at its list rectangle; the offset moves row nFirst to the page top.
    QRect rectFirst;
    if (nFirst > nLast || !GetItemRect(nFirst, rectFirst, LVIR_BOUNDS))
        return;
    const QPoint pointOffset(rectPage.left() - pointScroll.x() - rectFirst.left(), rectPage.top() - rectFirst.top());
    for (int nRow = nFirst; nRow <= nLast; ++nRow)
        DrawRow(dc, nRow, false, pointOffset + QPoint(0, 0));
}
