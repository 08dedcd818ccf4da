#include "controls/MultiEditListCtrlExt.h"

#include "controls/VelmoraxHeaderCtrl.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"

#include <climits>
#include <cmath>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>

CMultiEditListCtrlExt::CMultiEditListCtrlExt(QWidget* pParent) : CIconEditListCtrlExt(pParent)
{
    CListCtrl::SetRowHeight(nDefaultRowHeight);
    SetImageWidth(16);
    m_pfnColorCallback = &CMultiEditListCtrlExt::DifferenceColor;
    m_pColorContext = this;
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
    m_nRowHeight = nHeight;
    GetHeader().SetHeaderHeight(nHeight);
    EndEdit(false);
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

bool CMultiEditListCtrlExt::OnImageClick(int nRow)
{
    // No LVEN_LBUTTONDOWN is sent for a click on a row's image.
    EditCell(nRow, GetColumnIndex(0));
    setFocus();
    RequestOpenClose(nRow, -1);
    return true;
}

int CMultiEditListCtrlExt::MeasureRowHeight()
{
    show();
    AppendItem();
    QRect rectRow;
    GetItemRect(0, rectRow, LVIR_BOUNDS);
    EndEdit(true);
    DeleteAllItems();
    SetItemCountEx(0);
    m_nRowHeight = rectRow.height();
    return m_nRowHeight;
}

void CMultiEditListCtrlExt::DifferenceColor(COLORREF& colourBack, COLORREF& /*colourText*/, bool /*bPrinting*/,
                                            int nRow, int nColumn, void* pContext)
{
    const auto* pList = static_cast<const CMultiEditListCtrlExt*>(pContext);
    if (!pList)
        return;
    const QString strText = pList->GetItemText(nRow, nColumn);
    const qsizetype nFeed = strText.indexOf(QLatin1Char('\n'));
    if (nFeed < 0)
        return;
    const qsizetype nNext = strText.indexOf(QLatin1Char('\n'), nFeed + 1);
    const QStringView strFirst = QStringView(strText).left(nFeed);
    const QStringView strSecond = QStringView(strText).mid(nFeed + 1, nNext < 0 ? qsizetype(-1) : nNext - nFeed - 1);
    if (strFirst == strSecond)
        return;
    colourBack = g_settings.colorrefDifferenz;
    if (nRow == pList->GetSelectedItem()) {
        quint8 nHue = 0;
        quint8 nLuminance = 0;
        quint8 nSaturation = 0;
        RgbToHls(colourBack, nHue, nLuminance, nSaturation);
        colourBack = HlsToRgb(nHue, qBound(0, int(nLuminance) - 26, 180), nSaturation);
    }
}

namespace
{
// The text with its blanks as "_", and how many there were.
QString Underscored(const QString& strText, int& nBlanks)
{
    QString strResult = strText;
    nBlanks = 0;
    for (QChar& c : strResult) {
        if (c == QLatin1Char(' ')) {
            c = QLatin1Char('_');
            ++nBlanks;
        }
    }
    return strResult;
}
} // namespace

void CMultiEditListCtrlExt::GetItemPath(int nRow, QString& strPath) const
{
    int nBlanks = 0;
    strPath = Underscored(GetItemString(nRow, 0), nBlanks);
    int nLevel = nBlanks - 1;
    for (int r = nRow - 1; r >= 0 && nLevel >= 0; --r) {
        int nRowBlanks = 0;
        const QString strText = Underscored(GetItemString(r, 0), nRowBlanks);
        if (nRowBlanks == nLevel) {
            strPath.prepend(strText);
            --nLevel;
        }
    }
}

QList<CMultiEditListCtrlExt::SPrintColumn> CMultiEditListCtrlExt::GetPrintColumns() const
{
    QList<SPrintColumn> columns;
    const int nClient = viewport()->width();
    const int nShown = GetShownColumnCount();
    int nLeft = 0;
    for (int nPosition = 0; nPosition < nShown; ++nPosition) {
        const int nColumn = GetColumnIndex(nPosition);
        const CColumn* pColumn = GetColumn(nColumn);
        const unsigned nFormat = !pColumn                              ? DT_LEFT
                                 : pColumn->m_nFormat == LVCFMT_CENTER ? DT_CENTER
                                 : pColumn->m_nFormat == LVCFMT_RIGHT  ? DT_RIGHT
                                                                       : DT_LEFT;
        const int nWidth = GetColumnWidth(nColumn);
        const int nRight = nPosition == nShown - 1 ? nClient : qMin(nLeft + nWidth, nClient);
        columns.append({nColumn, nLeft, nRight, nFormat});
        nLeft += nWidth;
    }
    return columns;
}

void CMultiEditListCtrlExt::DrawColumnLines(CDC& dc, const QList<SPrintColumn>& columns, int nOriginX, int nClipWidth,
                                            int nTop, int nBottom)
{
    for (qsizetype i = 0; i + 1 < columns.size(); ++i) {
        const int nRight = columns[i].nRight;
        if (nOriginX != 0 || nRight < nClipWidth) {
            const int x = nRight - nOriginX - 1;
            dc.MoveTo(QPoint(x, nTop));
            dc.LineTo(QPoint(x, nBottom));
        }
    }
}

void CMultiEditListCtrlExt::SetFontRecord(const LOGFONTW& font)
{
    m_logfont = font;
    const QFont fontHeader = CDC::ToQFont(font);
    if (GetHeader().font() != fontHeader)
        GetHeader().setFont(fontHeader);
    // The header's own record, which it draws with under its custom layout.
    GetHeader().SetHeaderFont(font);
}

void CMultiEditListCtrlExt::DrawHeaderForPrint(CDC& dc, const QPoint& pointOrigin, const QRect& rectClip)
{
    LOGFONTW font = g_settings.Calendar.logfont;
    font.lfHeight = int(font.lfHeight * g_settings.Editor.dScaleStep * g_settings.dDpiFactor);
    const LOGFONTW fontOld = dc.SelectFont(font);
    const COLORREF colourTextOld = dc.GetTextColor();
    const int nModeOld = dc.SetBkMode(TRANSPARENT);
    const LOGPEN penOld = dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, RGB(0, 0, 0)));

    const int h = int(std::lround(m_nRowHeight * g_settings.dPrintFactor));
    const int nTop = -pointOrigin.y();
    const int nBottom = h - pointOrigin.y();
    const QList<SPrintColumn> columns = GetPrintColumns();
    if (rectClip.top() < nBottom) {
        for (const SPrintColumn& column : columns) {
            QRect rectText(QPoint(column.nLeft + 3 - pointOrigin.x(), nTop),
                           QPoint(column.nRight - 3 - pointOrigin.x() - 1, nBottom - 2 - 1));
            if (rectText.isEmpty())
                continue;
            const unsigned nFormat = column.nFormat | DT_END_ELLIPSIS | DT_SINGLELINE;
            const CColumn* pColumn = GetColumn(column.nColumn);
            QRect rectTitle = rectText;
            dc.DrawText(pColumn ? pColumn->m_strTitle : QString(), rectTitle, nFormat | DT_TOP);
            QRect rectMetric = rectText;
            dc.DrawText(GetColumnMetric(column.nColumn), rectMetric, nFormat | DT_BOTTOM);
        }
        dc.MoveTo(QPoint(rectClip.left(), nBottom));
        dc.LineTo(QPoint(rectClip.left() + rectClip.width() - 1, nBottom));
    }
    DrawColumnLines(dc, columns, pointOrigin.x(), rectClip.width(), -pointOrigin.y() - 1, nBottom - 1);

    dc.SelectPen(penOld);
    dc.SetTextColor(colourTextOld);
    dc.SetBkMode(nModeOld);
    dc.SelectFont(fontOld);
}

void CMultiEditListCtrlExt::DrawItemForPrint(CDC& dc, const QPoint& pointOrigin, const QRect& rectClip)
{
    const LOGPEN penOld = dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, RGB(192, 192, 192)));
    const COLORREF colourTextOld = dc.GetTextColor();
    const COLORREF colourBkOld = dc.GetBkColor();
    const int nModeOld = dc.SetBkMode(TRANSPARENT);

    const QList<SPrintColumn> columns = GetPrintColumns();
    const int nRowHeight = qMax(1, m_nRowHeight);
    const int nClipTop = rectClip.top();
    const int nClipBottom = rectClip.top() + rectClip.height() - 1;
    const int nClipRight = rectClip.left() + rectClip.width() - 1;
    const LOGFONTW fontDefault = GetCellLogFont();
    int nLastLine = INT_MIN;
    for (int k = qMax(0, (nClipTop + pointOrigin.y()) / nRowHeight - 1); k < GetRowCount(); ++k) {
        const int nRowTop = k * nRowHeight - pointOrigin.y();
        const int nRowBottom = (k + 1) * nRowHeight - pointOrigin.y() - 1;
        if (nRowTop > nClipBottom)
            break;
        if (nRowBottom < nClipTop)
            continue;
        const QString strFirst = GetItemString(k, 0);
        if (strFirst == QLatin1String("*"))
            continue;
        for (qsizetype nPosition = 0; nPosition < columns.size(); ++nPosition) {
            const SPrintColumn& column = columns[nPosition];
            QRect rectCell(QPoint(column.nLeft - pointOrigin.x(), nRowTop),
                           QPoint(column.nRight - pointOrigin.x() - 1 - 1, nRowBottom - 1));
            if (rectCell.isEmpty())
                continue;
            QString strText = GetItemText(k, column.nColumn);
            if (nPosition == 0) {
                qsizetype nLead = 0;
                while (nLead < strText.size() && strText.at(nLead) == QLatin1Char(' '))
                    ++nLead;
                strText = QLatin1Char(' ') + strText.mid(nLead);
            }
            COLORREF colourBack = CDC::FromQColor(palette().color(QPalette::Base));
            COLORREF colourText = CDC::FromQColor(palette().color(QPalette::Text));
            if (m_pfnColorCallback)
                m_pfnColorCallback(colourBack, colourText, dc.IsPrinting(), k, column.nColumn, m_pColorContext);
            dc.FillSolidRect(rectCell, colourBack);
            dc.SetTextColor(colourText);
            LOGFONTW font = fontDefault;
            if (m_pfnFontCallback)
                m_pfnFontCallback(font, dc.IsPrinting(), k, column.nColumn, m_pFontContext);
            const LOGFONTW fontOld = dc.SelectFont(font);
            QRect rectText = rectCell;
            rectText.setLeft(rectText.left() + 2);
            if (column.nFormat == DT_RIGHT)
                rectText.setRight(rectText.right() - 2);
            if (nPosition == 0)
                rectText.setLeft(rectText.left() + GetItemIndent(k) * 16);
            unsigned nFormat = column.nFormat | DT_END_ELLIPSIS | DT_VCENTER;
            if (!strText.contains(QLatin1Char('\n')))
                nFormat |= DT_SINGLELINE;
            dc.DrawText(strText, rectText, nFormat);
            dc.SelectFont(fontOld);
        }
        if (!strFirst.isEmpty()) {
            dc.MoveTo(QPoint(rectClip.left(), nRowBottom));
            dc.LineTo(QPoint(nClipRight, nRowBottom));
            nLastLine = nRowBottom;
        }
    }
    if (nLastLine >= nClipTop)
        DrawColumnLines(dc, columns, pointOrigin.x(), rectClip.width(), nClipTop, nLastLine);

    dc.SetBkMode(nModeOld);
    dc.SetBkColor(colourBkOld);
    dc.SetTextColor(colourTextOld);
    dc.SelectPen(penOld);
}
