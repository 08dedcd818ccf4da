#include "controls/VelmoraxListCtrlExt.h"

#include "controls/ImageList.h"
#include "controls/ListCellImages.h"
#include "controls/ListTextAdvance.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"
#include "platform/InvalidArgException.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/ThemeMetrics.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <typeinfo>

namespace
{
QList<CVelmoraxListCtrlExt*>& RegisteredLists()
{
    static QList<CVelmoraxListCtrlExt*> lists;
    return lists;
}

// Scroll codes of the vertical and horizontal bar.
int ScrollCodeOf(int nAction)
{
    switch (nAction) {
    case QAbstractSlider::SliderSingleStepSub:
        return 0;
    case QAbstractSlider::SliderSingleStepAdd:
        return 1;
    case QAbstractSlider::SliderPageStepSub:
        return 2;
    case QAbstractSlider::SliderPageStepAdd:
        return 3;
    case QAbstractSlider::SliderMove:
        return 5;
    case QAbstractSlider::SliderToMinimum:
        return 6;
    case QAbstractSlider::SliderToMaximum:
        return 7;
    default:
        return 8;
    }
}
} // namespace

CVelmoraxListCtrlExt::CVirtualItem::CVirtualItem(int nColumns) : m_nColumns(nColumns)
{
    if (nColumns < 1)
        throw CInvalidArgException(QStringLiteral("row of %1 columns").arg(nColumns));
}

void CVelmoraxListCtrlExt::CVirtualItem::MakeCells()
{
    if (HasCells())
        return;
    // One allocation each: the rows a page shows make these as they are reached.
    m_arrValues.fill(-1, m_nColumns);
    m_arrTexts.resize(m_nColumns);
}

CVelmoraxListCtrlExt::CVirtualItem::~CVirtualItem() = default;

CVelmoraxListCtrlExt::CRowSource::~CRowSource() = default;

CVelmoraxListCtrlExt::CVelmoraxListCtrlExt(QWidget* pParent)
    : CListCtrl(pParent), CMessageWnd(this), m_pHeader(new CVelmoraxHeaderCtrl(this)),
      m_pTextAdvance(std::make_unique<CListTextAdvance>()), m_pCellImages(std::make_unique<CListCellImages>())
{
    setHorizontalHeader(m_pHeader);
    m_pHeader->setSectionsMovable(false);
    m_pHeader->setSectionsClickable(true);
    m_pHeader->setHighlightSections(false);
    m_pHeader->setStretchLastSection(false);
    m_pHeader->setMinimumSectionSize(0);
    m_pHeader->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pHeader->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pHeader->viewport()->installEventFilter(this);
    QObject::connect(m_pHeader, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint& point) { OnHeaderRClick(m_pHeader->viewport()->mapToGlobal(point)); });
    QObject::connect(m_pHeader, &QHeaderView::sectionClicked, this,
                     [this](int nColumn) { OnHeaderItemClick(GetDisplayIndex(nColumn)); });
    QObject::connect(m_pHeader, &QHeaderView::sectionHandleDoubleClicked, this, [this](int) { StoreColumnWidths(); });
    QObject::connect(m_pHeader, &QHeaderView::sectionResized, this, [this](int, int, int) {
        if (QApplication::mouseButtons() & Qt::LeftButton)
            m_bHeaderTracking = true;
    });
    QObject::connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
                     [this](int nAction) { OnVScrollCode(ScrollCodeOf(nAction)); });
    QObject::connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this, [this](int) {
        EndEdit(true);
        Notify(LVEN_HSCROLL);
    });
    // An editor lost the focus: end the edit when the message names its window.
    OnMessage(WM_LISTENDEDIT, [this](quintptr wParam, qintptr) -> qintptr {
        const CColumn* pColumn = GetEditingColumn();
        if (!pColumn)
            return 1;
        const QWidget* pEditor = pColumn->GetEditorWnd();
        const auto* pNamed = reinterpret_cast<const QObject*>(wParam);
        if (pNamed == pEditor || pNamed == pColumn->GetEditorHost() || (pEditor && pNamed == pEditor->parent()))
            EndEdit(true);
        return 1;
    });
    RegisterList();
}

CVelmoraxListCtrlExt::~CVelmoraxListCtrlExt()
{
    // What the window's destruction does first: the registry, the open edit, the columns.
    UnregisterList();
    EndEdit(true);
    while (!m_arrColumns.isEmpty())
        delete m_arrColumns.takeLast();
    m_nEditItem = -1;
    m_nEditColumn = 0;
    DeleteAllItems();
    // The columns are gone already; the header's sections go with the window (removing them
    // now would tell a parent half destroyed about the selection).
}

// --- registry ---

void CVelmoraxListCtrlExt::RegisterList()
{
    if (!RegisteredLists().contains(this))
        RegisteredLists().append(this);
}

void CVelmoraxListCtrlExt::UnregisterList()
{
    RegisteredLists().removeAll(this);
}

const QList<CVelmoraxListCtrlExt*>& CVelmoraxListCtrlExt::GetRegisteredLists()
{
    return RegisteredLists();
}

// --- index checks ---

void CVelmoraxListCtrlExt::CheckRow(int nRow) const
{
    if (nRow < 0 || nRow >= m_arrItems.size())
        throw CInvalidArgException(QStringLiteral("row %1").arg(nRow));
}

void CVelmoraxListCtrlExt::CheckColumn(int nColumn) const
{
    if (nColumn < 0 || nColumn >= m_arrColumns.size())
        throw CInvalidArgException(QStringLiteral("column %1").arg(nColumn));
}

void CVelmoraxListCtrlExt::CheckCell(int nRow, int nColumn) const
{
    CheckRow(nRow);
    FillRow(nRow);
    const CVirtualItem* pItem = m_arrItems[nRow];
    if (nColumn < 0 || nColumn >= pItem->m_arrTexts.size() || nColumn >= pItem->m_arrValues.size())
        throw CInvalidArgException(QStringLiteral("column %1 of row %2").arg(nColumn).arg(nRow));
}

// --- rows and cells ---

int CVelmoraxListCtrlExt::AppendItem()
{
    m_arrItems.append(new CVirtualItem(int(m_arrColumns.size())));
    SetItemCountEx(int(m_arrItems.size()));
    return int(m_arrItems.size()) - 1;
}

void CVelmoraxListCtrlExt::InsertItem(int nRow)
{
    if (nRow < 0 || nRow > m_arrItems.size())
        throw CInvalidArgException(QStringLiteral("row %1").arg(nRow));
    m_arrItems.insert(nRow, new CVirtualItem(int(m_arrColumns.size())));
}

void CVelmoraxListCtrlExt::DeleteItem(int nRow)
{
    CheckRow(nRow);
    delete m_arrItems.takeAt(nRow);
}

bool CVelmoraxListCtrlExt::SetItemString(int nRow, int nColumn, const QString& strText)
{
    CheckCell(nRow, nColumn);
    m_arrItems[nRow]->m_arrTexts[nColumn] = strText.isNull() ? QString(QLatin1String("")) : strText;
    return true;
}

QString CVelmoraxListCtrlExt::GetItemString(int nRow, int nColumn) const
{
    CheckCell(nRow, nColumn);
    return m_arrItems[nRow]->m_arrTexts[nColumn];
}

void CVelmoraxListCtrlExt::GetItemString(int nRow, int nColumn, QString& strText) const
{
    strText = GetItemString(nRow, nColumn);
}

bool CVelmoraxListCtrlExt::SetItemLong(int nRow, int nColumn, qint32 nValue)
{
    CheckColumn(nColumn);
    return SetItemString(nRow, nColumn, m_arrColumns[nColumn]->IntToText(nValue));
}

bool CVelmoraxListCtrlExt::SetItemDouble(int nRow, int nColumn, double dValue)
{
    CheckColumn(nColumn);
    return SetItemString(nRow, nColumn, m_arrColumns[nColumn]->DoubleToText(dValue));
}

void CVelmoraxListCtrlExt::GetItemInt(int nRow, int nColumn, int* pValue) const
{
    CheckColumn(nColumn);
    *pValue = m_arrColumns[nColumn]->TextToInt(GetItemString(nRow, nColumn));
}

void CVelmoraxListCtrlExt::GetItemLong(int nRow, int nColumn, qint32* pValue) const
{
    CheckColumn(nColumn);
    *pValue = m_arrColumns[nColumn]->TextToInt(GetItemString(nRow, nColumn));
}

bool CVelmoraxListCtrlExt::SetItemData(int nRow, quint64 dwData)
{
    CheckRow(nRow);
    m_arrItems[nRow]->m_dwData = dwData;
    return true;
}

quint64 CVelmoraxListCtrlExt::GetItemData(int nRow) const
{
    CheckRow(nRow);
    return m_arrItems[nRow]->m_dwData;
}

bool CVelmoraxListCtrlExt::SetItemValue(int nRow, int nColumn, int nValue)
{
    CheckCell(nRow, nColumn);
    m_arrItems[nRow]->m_arrValues[nColumn] = nValue;
    return true;
}

int CVelmoraxListCtrlExt::GetItemValue(int nRow, int nColumn) const
{
    CheckCell(nRow, nColumn);
    return m_arrItems[nRow]->m_arrValues[nColumn];
}

void CVelmoraxListCtrlExt::DeleteAllItems()
{
    while (!m_arrItems.isEmpty())
        delete m_arrItems.takeLast();
}

void CVelmoraxListCtrlExt::SwapItems(int nRow1, int nRow2)
{
    CheckRow(nRow1);
    CheckRow(nRow2);
    std::swap(m_arrItems[nRow1], m_arrItems[nRow2]);
}

// --- rows written when first needed ---

void CVelmoraxListCtrlExt::SetRowSource(int nRow, std::unique_ptr<CRowSource> pSource)
{
    CheckRow(nRow);
    m_arrItems[nRow]->m_pSource = std::move(pSource);
}

bool CVelmoraxListCtrlExt::IsRowPending(int nRow) const
{
    CheckRow(nRow);
    return m_arrItems[nRow]->m_pSource != nullptr;
}

const CVelmoraxListCtrlExt::CRowSource* CVelmoraxListCtrlExt::GetRowSource(int nRow) const
{
    CheckRow(nRow);
    return m_arrItems[nRow]->m_pSource.get();
}

bool CVelmoraxListCtrlExt::HasRowCells(int nRow) const
{
    CheckRow(nRow);
    return m_arrItems[nRow]->HasCells();
}

void CVelmoraxListCtrlExt::FillRow(int nRow) const
{
    if (nRow < 0 || nRow >= m_arrItems.size())
        return;
    CVirtualItem* pItem = m_arrItems[nRow];
    pItem->MakeCells();
    if (!pItem->m_pSource)
        return;
    // Taken first: the filler's own writes into the row find it written.
    const std::unique_ptr<CRowSource> pSource = std::move(pItem->m_pSource);
    if (!m_fnFillRow)
        return;
    ++m_nFilledRows;
    m_fnFillRow(nRow, *pSource);
}

void CVelmoraxListCtrlExt::FillPendingRows() const
{
    for (int nRow = 0; nRow < m_arrItems.size(); ++nRow)
        FillRow(nRow);
}

void CVelmoraxListCtrlExt::DeleteAllColumns()
{
    // An open editor belongs to a column about to go.
    if (GetEditingColumn())
        EndEdit(false);
    while (!m_arrColumns.isEmpty())
        delete m_arrColumns.takeLast();
    // The header sections go with their columns, so that columns added next are the only ones.
    for (int nColumn = GetColumnCount() - 1; nColumn >= 0; --nColumn)
        DeleteColumn(nColumn);
    m_arrOrder.clear();
    m_arrHeaderTools.clear();
    m_nStretchedColumn = -1;
    ShowSortMark();
}

// --- the list-view's texts ---

QString CVelmoraxListCtrlExt::GetItemText(int nItem, int nSubItem) const
{
    FillRow(nItem);
    // The substrate's columns are the column objects, so the sub-item is the column index.
    if (nItem < 0 || nItem >= m_arrItems.size() || nSubItem < 0 || nSubItem >= m_arrItems[nItem]->m_arrTexts.size())
        return QString();
    return m_arrItems[nItem]->m_arrTexts[nSubItem];
}

int CVelmoraxListCtrlExt::GetItemImage(int nRow) const
{
    FillRow(nRow);
    if (nRow < 0 || nRow >= m_arrItems.size() || m_arrItems[nRow]->m_arrValues.isEmpty())
        return -1;
    return m_arrItems[nRow]->m_arrValues[0];
}

// --- geometry ---

QRect CVelmoraxListCtrlExt::GetCellTextRect(int nRow, int nPosition) const
{
    QRect rect;
    GetSubItemRect(nRow, GetColumnIndex(nPosition), LVIR_BOUNDS, rect);
    return rect.adjusted(4, 0, -4, 0);
}

QRect CVelmoraxListCtrlExt::GetCellImageRect(int nRow, int nPosition) const
{
    const int nColumn = GetColumnIndex(nPosition);
    QSize sizeImage(16, 16);
    if (m_pSmallImages && m_pSmallImages->GetImageCount() > 0)
        sizeImage = m_pSmallImages->GetImageSize();
    QRect rect;
    GetSubItemRect(nRow, nColumn, nPosition == 0 ? LVIR_ICON : LVIR_LABEL, rect);
    int nLeft = rect.left();
    const int nFormat = nColumn < m_arrColumns.size() ? m_arrColumns[nColumn]->m_nFormat : 0;
    if (nFormat == LVCFMT_CENTER)
        nLeft = rect.left() + (rect.width() - sizeImage.width()) / 2;
    else if (nFormat == LVCFMT_RIGHT)
        nLeft = rect.right() + 1 - sizeImage.width();
    int nTop = rect.top();
    if (rect.height() > sizeImage.height())
        nTop = rect.top() + (rect.height() - sizeImage.height()) / 2;
    return QRect(QPoint(nLeft, nTop), sizeImage);
}

// --- drawing ---

void CVelmoraxListCtrlExt::DrawCell(QPainter* pPainter, int nItem, int nSubItem, const QRect&, bool bSelected)
{
    // The rows are drawn whole, position by position, as the owner-draw handler does; the
    // delegate asks per cell, so each cell draws its own part of the row.
    CDC dc(pPainter);
    const QPoint pointOffset = -viewport()->geometry().topLeft();
    const int nPosition = GetDisplayIndex(nSubItem);
    if (nPosition < GetShownColumnCount())
        DrawRowCell(dc, nItem, nPosition, bSelected, pointOffset);
}

void CVelmoraxListCtrlExt::DrawRow(CDC& dc, int nRow, bool bSelected, const QPoint& pointOffset)
{
    const int nShown = GetShownColumnCount();
    for (int nPosition = 0; nPosition < nShown; ++nPosition)
        DrawRowCell(dc, nRow, nPosition, bSelected, pointOffset);
}

void CVelmoraxListCtrlExt::DrawRowCell(CDC& dc, int nRow, int nPosition, bool bSelected, const QPoint& pointOffset)
{
    if (nRow < 0 || nRow >= m_arrItems.size())
        return;
    FillRow(nRow);
    const int nColumn = GetColumnIndex(nPosition);
    const CColumn* pColumn = m_arrColumns.value(nColumn);
    if (!pColumn)
        return;
    QRect rectCell;
    if (!GetSubItemRect(nRow, nColumn, LVIR_BOUNDS, rectCell))
        return;
    rectCell.translate(pointOffset);
    const QString strText = GetItemText(nRow, nColumn);
    const int nValue = m_arrItems[nRow]->m_arrValues.value(nColumn, -1);

    // The system colours: a theme that darkens the windows leaves the rows' fixed fills (the
    // selection, the callbacks' colours) light, so their text stays dark.
    COLORREF colourBack =
        bSelected ? RGB(230, 230, 250) : CDC::FromQColor(CThemeMetrics::GetSystemColour(QPalette::Base));
    COLORREF colourText = CDC::FromQColor(CThemeMetrics::GetSystemColour(QPalette::WindowText));
    if (m_pfnColorCallback)
        m_pfnColorCallback(colourBack, colourText, dc.IsPrinting(), nRow, nColumn, m_pColorContext);
    const bool bImage = m_pSmallImages && nValue != -1 && dc.GetPainter();

    unsigned nFormat = pColumn->m_nFormat == LVCFMT_RIGHT    ? DT_RIGHT
                       : pColumn->m_nFormat == LVCFMT_CENTER ? DT_CENTER
                                                             : DT_LEFT;
    if (m_pfnTextFormatCallback)
        m_pfnTextFormatCallback(nFormat, dc.IsPrinting(), nRow, nColumn, m_pTextFormatContext);

    LOGFONTW font = GetCellLogFont();
    if (m_pfnFontCallback)
        m_pfnFontCallback(font, dc.IsPrinting(), nRow, nColumn, m_pFontContext);

    QString strShown = strText;
    if (pColumn->m_nKind == kindId) {
        qsizetype nFirst = 0;
        while (nFirst < strShown.size() && strShown.at(nFirst).isSpace())
            ++nFirst;
        strShown = strShown.mid(nFirst);
    }
    QString strDraw = strShown;
    strDraw.replace(QLatin1Char('&'), QLatin1String("&&"));
    nFormat |= DT_END_ELLIPSIS | DT_VCENTER;
    if (!strText.contains(QLatin1Char('\n')) || pColumn->m_nKind == kindOneLine || strText.isEmpty())
        nFormat |= DT_SINGLELINE;
    const QRect rectText = GetCellTextRect(nRow, nPosition).translated(pointOffset);

    // Fills the cell, draws its image and its text, the context's colours, font and
    // background mode given back.
    const auto fnPaint = [&](CDC& dcCell, const QPoint& pointCell) {
        const COLORREF colourTextOld = dcCell.GetTextColor();
        const COLORREF colourBkOld = dcCell.GetBkColor();
        dcCell.FillSolidRect(rectCell.translated(pointCell), colourBack);
        dcCell.SetTextColor(colourText);
        dcCell.SetBkColor(colourBack);
        if (bImage)
            m_pSmallImages->Draw(dcCell.GetPainter(), nValue,
                                 GetCellImageRect(nRow, nPosition).translated(pointOffset + pointCell).topLeft());
        // The text's opaque background would repaint the cell's own colour, unless an image
        // lies under it.
        const int nBkModeOld = dcCell.SetBkMode(bImage || m_bDirectCells ? OPAQUE : TRANSPARENT);
        const LOGFONTW fontOld = dcCell.SelectFont(font);
        QRect rectCellText = rectText.translated(pointCell);
        DrawCellText(dcCell, strDraw, strShown, rectCellText, nFormat, font);
        dcCell.SetBkMode(nBkModeOld);
        dcCell.SelectFont(fontOld);
        dcCell.SetBkColor(colourBkOld);
        dcCell.SetTextColor(colourTextOld);
    };
    // A picture holds the cell only: its text must keep inside it (a column narrower than
    // the text's margins draws beyond).
    const bool bInside = rectText.isValid() && rectCell.contains(rectText);
    if (!bImage && bInside && !m_bDirectCells && CListCellImages::CanKeep(dc)) {
        // Three pages of pictures at most.
        m_pCellImages->SetMaxPixels(std::max<qint64>(65536, 3 * qint64(viewport()->width()) * viewport()->height()));
        CListCellImages::SKey key;
        key.strText = strDraw;
        key.font = font;
        key.nFormat = nFormat;
        key.colourBack = colourBack;
        key.colourText = colourText;
        key.size = rectCell.size();
        key.rectText = rectText.translated(-rectCell.topLeft());
        if (m_pCellImages->Draw(dc, key, rectCell, [&](CDC& dcCell) { fnPaint(dcCell, -rectCell.topLeft()); }))
            return;
    }
    fnPaint(dc, QPoint());
}

void CVelmoraxListCtrlExt::DrawCellText(CDC& dc, const QString& strDraw, const QString& strShown, QRect& rectText,
                                        unsigned nFormat, const LOGFONTW& font)
{
    // With the ellipsis the context strips the doubled "&" back to the shown text and elides
    // it when it is wider than the rectangle. One line that shows whole on a plain screen
    // context is the shown text itself, drawn without prefixes: measured once per text.
    constexpr unsigned nPlainFormat = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    const bool bPlain = (nFormat & ~nPlainFormat) == 0 && (nFormat & DT_SINGLELINE) && typeid(dc) == typeid(CDC) &&
                        !dc.IsPrinting() && dc.GetMapMode() == MM_TEXT &&
                        dc.LPtoDP(QPoint(1000, 1000)) - dc.LPtoDP(QPoint(0, 0)) == QPoint(1000, 1000) &&
                        !strShown.contains(QLatin1Char('\r')) && !strShown.contains(QLatin1Char('\n'));
    if (bPlain && !m_bDirectCells && m_pTextAdvance->Fits(font, dc.GetDevice(), strShown, rectText.width())) {
        dc.DrawText(strShown, rectText, (nFormat & ~DT_END_ELLIPSIS) | DT_NOPREFIX);
        return;
    }
    dc.DrawText(strDraw, rectText, nFormat);
}

// --- scrolling and repainting ---

void CVelmoraxListCtrlExt::OnVScrollCode(int nCode)
{
    EndEdit(true);
    // A burst of steps repaints once, 100 ms after the last.
    if (nCode >= 0 && nCode <= 3)
        SetTimer(nRepaintTimer, nRepaintDelayMs);
    Notify(LVEN_VSCROLL);
}

void CVelmoraxListCtrlExt::OnTimer(unsigned nId)
{
    if (nId == nRepaintTimer) {
        KillTimer(nRepaintTimer);
        viewport()->update();
    }
    CMessageWnd::OnTimer(nId);
}

// --- notifications ---

int CVelmoraxListCtrlExt::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(this);
}

void CVelmoraxListCtrlExt::SetDlgCtrlID(int nId)
{
    ::SetDlgCtrlID(this, nId);
}

qintptr CVelmoraxListCtrlExt::Notify(int nCode)
{
    if (!parent())
        return 0;
    return SendWindowMessage(parent(), WM_COMMAND, MakeWParam(unsigned(GetDlgCtrlID()), unsigned(nCode)),
                             qintptr(static_cast<QObject*>(this)));
}

void CVelmoraxListCtrlExt::PostNotify(int nCode)
{
    if (!parent())
        return;
    PostWindowMessage(parent(), WM_COMMAND, MakeWParam(unsigned(GetDlgCtrlID()), unsigned(nCode)),
                      qintptr(static_cast<QObject*>(this)));
}

// --- mouse ---

void CVelmoraxListCtrlExt::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton) {
        setFocus();
        Notify(LVEN_LBUTTONDBLCLK);
        return;
    }
    if (pEvent->button() == Qt::RightButton) {
        setFocus();
        Notify(LVEN_RBUTTONDBLCLK);
        return;
    }
    CListCtrl::mouseDoubleClickEvent(pEvent);
}

void CVelmoraxListCtrlExt::mousePressEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::RightButton) {
        OnRButtonDown(pEvent->position().toPoint() + viewport()->geometry().topLeft());
        return;
    }
    if (pEvent->button() == Qt::LeftButton) {
        // Selection and the edit cell come from the list's own handling, not the view's.
        OnLButtonDown(pEvent->position().toPoint() + viewport()->geometry().topLeft());
        return;
    }
    CListCtrl::mousePressEvent(pEvent);
}

void CVelmoraxListCtrlExt::OnRButtonDown(const QPoint& point)
{
    const int nTop = GetTopIndex();
    const int nEnd = qMin(nTop + GetCountPerPage() + 1, GetItemCount());
    int nHit = -1;
    for (int nRow = nTop; nRow < nEnd && nHit < 0; ++nRow) {
        QRect rect;
        if (GetItemRect(nRow, rect, LVIR_BOUNDS) && rect.contains(point))
            nHit = nRow;
    }
    if (nHit >= 0) {
        EndEdit(true);
        setFocus();
        m_nEditItem = nHit;
        SetSelectedItem(nHit);
        EnsureVisible(nHit, true);
    } else
        setFocus();
    Notify(LVEN_RBUTTONDOWN);
}

bool CVelmoraxListCtrlExt::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The list's window going away (a dialog that ends) ends an open edit with saving while
    // the window still hears of the change; the editor's loss of the focus would report it
    // only after the window is gone.
    if (pEvent->type() == QEvent::Hide && pWatched == window() && pWatched != this && GetEditingColumn())
        EndEdit(true);
    if (pWatched == m_pHeader->viewport()) {
        switch (pEvent->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A click on the header ends an open edit with saving.
            if (static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton)
                EndEdit(true);
            m_bHeaderTracking = false;
            break;
        case QEvent::MouseButtonRelease:
            if (m_bHeaderTracking) {
                m_bHeaderTracking = false;
                StoreColumnWidths();
            }
            break;
        case QEvent::ToolTip:
            return ShowHeaderTip(static_cast<QHelpEvent*>(pEvent));
        default:
            break;
        }
    }
    return CListCtrl::eventFilter(pWatched, pEvent);
}

bool CVelmoraxListCtrlExt::event(QEvent* pEvent)
{
    // Tab reaches the list's keys before the focus chain takes it.
    if (pEvent->type() == QEvent::KeyPress) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if ((nKey == Qt::Key_Tab || nKey == Qt::Key_Backtab) && PreTranslateKey(static_cast<QKeyEvent*>(pEvent)))
            return true;
    }
    return DispatchWindowEvent(pEvent) || CListCtrl::event(pEvent);
}

bool CVelmoraxListCtrlExt::viewportEvent(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ToolTip)
        return ShowCellTip(static_cast<QHelpEvent*>(pEvent));
    return CListCtrl::viewportEvent(pEvent);
}

// --- cell tooltips ---

int CVelmoraxListCtrlExt::OnToolHitTest(const QPoint& point) const
{
    const int nRow = HitTest(point);
    if (nRow < 0)
        return -1;
    const QPoint pointViewport = point - viewport()->geometry().topLeft();
    const int nColumn = columnAt(pointViewport.x());
    if (nColumn < 0 || !IsColumnVisible(nColumn))
        return -1;
    return nRow * GetShownColumnCount() + GetDisplayIndex(nColumn);
}

bool CVelmoraxListCtrlExt::OnToolTipNeedText(int nToolId, QString& strText) const
{
    strText.clear();
    const int nShown = GetShownColumnCount();
    // Tool id 0 (first row, first position) is the list window itself.
    if (nShown == 0 || nToolId <= 0 || nToolId > 65535 || !m_pfnCellTipCallback)
        return false;
    const int nRow = nToolId / nShown;
    const int nPosition = nToolId % nShown;
    QString strTip;
    m_pfnCellTipCallback(strTip, nRow, GetColumnIndex(nPosition), m_pCellTipContext);
    if (strTip.isEmpty())
        return false;
    m_strTipBuffer = strTip;
    strText = m_strTipBuffer;
    return true;
}

bool CVelmoraxListCtrlExt::ShowCellTip(QHelpEvent* pEvent)
{
    QString strText;
    const int nToolId = OnToolHitTest(pEvent->pos() + viewport()->geometry().topLeft());
    if (nToolId < 0 || !OnToolTipNeedText(nToolId, strText)) {
        QToolTip::hideText();
        pEvent->ignore();
        return true;
    }
    // Wide texts wrap at 1024 pixels and stay 32767 ms.
    QToolTip::showText(pEvent->globalPos(), strText.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")),
                       viewport(), QRect(), 32767);
    return true;
}

bool CVelmoraxListCtrlExt::ShowHeaderTip(QHelpEvent* pEvent)
{
    for (int i = 0; i < m_arrHeaderTools.size(); ++i) {
        if (m_arrHeaderTools[i].contains(pEvent->pos())) {
            QToolTip::showText(pEvent->globalPos(), GetHeaderToolText(i + 1), m_pHeader->viewport(),
                               m_arrHeaderTools[i]);
            return true;
        }
    }
    QToolTip::hideText();
    return true;
}

qsizetype CVelmoraxListCtrlExt::GetKeptCellImageCount() const
{
    return m_pCellImages->GetImageCount();
}
