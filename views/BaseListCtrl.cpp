#include "views/BaseListCtrl.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/draw/RepeatedLine.h"
#include "BaseCalss/model/Pack.h"
#include "controls/ImageList.h"
#include "controls/MultiEditListCtrlExt.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "views/BaseWnd.h"
#include "views/ViewMessages.h"

#include <QCursor>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

bool (*CBaseListCtrl::s_pfnColumnDialog)(CVelmoraxListCtrlExt* pList) = nullptr;

CBaseListCtrl::CBaseListCtrl(int nTypeCtrl, QWidget* pParent)
    : CBaseCtrl(nTypeCtrl, pParent), m_pList(new CMultiEditListCtrlExt(this))
{
    m_pList->hide();
    m_pList->SetScrollBars(false, false);
    // The panes' lists keep the tree's order: their header items do not sort.
    m_pList->m_bHeaderSort = 0;
    // The header is one row high (the list sets it with its row height) and the list has no
    // border, so that the rows start where the chart's rows start.
    m_pList->GetHeader().SetCustomLayout(true);
    m_pList->setFrameShape(QFrame::NoFrame);
    LOGFONTW font = g_settings.Calendar.logfont;
    font.lfHeight = int(double(font.lfHeight) * GetDisplayScale());
    m_pList->SetFontRecord(font);

    OnCommand(nIdColumnOptions, [this] { OnColumnOptions(); });
    OnControl(CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK, nIdList, [this] {
        if (g_settings.Editor.bDialogShowOnLBDblClk && GetMainViewObject())
            PostWindowMessage(GetMainViewObject(), WM_VIEW_SUPERDIALOGSHOW, 0, 0);
    });
    OnControl(CVelmoraxListCtrlExt::LVEN_EXPAND, nIdList, [this] {
        const int nRow = m_pList->GetSelectedItem();
        if (nRow < 0)
            return;
        OpenItem(nRow);
        m_pList->setFocus();
    });
    OnControl(CVelmoraxListCtrlExt::LVEN_COLLAPSE, nIdList, [this] {
        const int nRow = m_pList->GetSelectedItem();
        if (nRow < 0)
            return;
        CloseItem(nRow);
        m_pList->setFocus();
    });
    OnControl(CVelmoraxListCtrlExt::LVEN_CHANGED, nIdList, [this] {
        ChangeItem(m_pList->m_nEditItem);
        m_pList->setFocus();
    });
    OnControl(CVelmoraxListCtrlExt::LVEN_COLUMNSCHANGED, nIdList, [this] {
        PostRelayout();
        if (QObject* pMainView = GetMainViewObject())
            PostWindowMessage(pMainView, WM_VIEW_MODIFIED, 0, 0);
    });
    OnControl(CVelmoraxListCtrlExt::LVEN_COLUMNTOGGLED, nIdList, [this] {
        if (QObject* pMainView = GetMainViewObject())
            PostWindowMessage(pMainView, WM_VIEW_RELOADCTRL, 0, 0);
    });
    OnMessage(CMultiEditListCtrlExt::WM_NOTIFY, [this](quintptr wParam, qintptr lParam) -> qintptr {
        if (int(wParam) == nIdList)
            OnItemChanged(int(lParam));
        return 0;
    });
    OnMessage(WM_VIEW_ENDEDITREQUEST, [this](quintptr wParam, qintptr) -> qintptr {
        m_pList->EndEdit(wParam != 0);
        return 1;
    });
}

CBaseListCtrl::~CBaseListCtrl()
{
    m_pList->SetSmallImageList(nullptr);
    delete m_pImageList;
}

int CBaseListCtrl::OnCreate()
{
    m_pList->SetDlgCtrlID(nIdList);
    m_pList->setGeometry(0, 0, 100, 100);
    m_pList->show();
    m_pList->m_pfnMenuCallback = &CBaseListCtrl::HeaderMenuCallback;
    m_pList->m_pMenuContext = this;
    m_pImageList = new CImageList;
    if (m_pImageList->Create(nImageListId, 16))
        m_pList->SetSmallImageList(m_pImageList);
    AddColumn();
    const QSize sizeClient = size();
    if (!sizeClient.isEmpty())
        m_pList->setGeometry(0, 0, qMax(0, sizeClient.width() - 1), sizeClient.height());
    return 0;
}

void CBaseListCtrl::HeaderMenuCallback(int& nMenuId, void*)
{
    nMenuId = nHeaderMenuId;
}

// --- places ---

bool CBaseListCtrl::IsLowerKind() const
{
    const int nType = GetTypeCtrl();
    return nType == 10 || nType == 11 || nType == 14;
}

CControlConfig* CBaseListCtrl::GetLayoutRecord() const
{
    CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pMainPack)
        return nullptr;
    return pBase->GetControlConfig(IsLowerKind());
}

CBaseWnd* CBaseListCtrl::GetViewWnd() const
{
    return dynamic_cast<CBaseWnd*>(parentWidget());
}

QObject* CBaseListCtrl::GetMainViewObject() const
{
    return parent() ? parent()->parent() : nullptr;
}

void CBaseListCtrl::PostRelayout() const
{
    if (parent())
        PostWindowMessage(parent(), WM_VIEW_MOVESPLITTER, 0, 3);
}

int& CBaseListCtrl::VerticalOrigin()
{
    CBase* pBase = GetBase();
    const int nType = GetTypeCtrl();
    if (!pBase || nType < 0 || nType >= CBase::nViewTypes)
        return m_nOriginBuffer;
    return pBase->m_ptScroll[nType].ry();
}

int CBaseListCtrl::GetKindRowHeight() const
{
    const CConfig* pConfig = GetConfig();
    return pConfig ? qMax(1, pConfig->GetRowHeight(GetTypeCtrl())) : 1;
}

// --- pane operations ---

void CBaseListCtrl::Reload()
{
    CControlConfig* pLayout = GetLayoutRecord();
    if (!pLayout)
        return;
    CMultiEditListCtrlExt& list = *m_pList;
    if (list.GetColumnWidthsText() != pLayout->m_strColumnWidths ||
        list.GetColumnVisibilityText() != pLayout->m_strColumnVisibles ||
        list.GetColumnOrderText() != pLayout->m_strColumnOrders) {
        if (!pLayout->m_strColumnWidths.isEmpty())
            list.SetColumnWidthsText(pLayout->m_strColumnWidths);
        if (!pLayout->m_strColumnVisibles.isEmpty())
            list.SetColumnVisibilityText(pLayout->m_strColumnVisibles);
        if (!pLayout->m_strColumnOrders.isEmpty())
            list.SetColumnOrderText(pLayout->m_strColumnOrders);
        if (list.GetColumnWidthsText() != pLayout->m_strColumnWidths ||
            list.GetColumnVisibilityText() != pLayout->m_strColumnVisibles)
            PostRelayout();
    }
    if (GetTypeCtrl() != 14) {
        const int nClient = width();
        if (nClient != pLayout->m_nWidthLeft || list.GetTotalColumnWidth() != nClient)
            PostRelayout();
    }
}

void CBaseListCtrl::Update()
{
    CTraceScope trace(u"CBaseListCtrl::Update");
}

int CBaseListCtrl::SyncVerticalScroll(int dy)
{
    if (m_bSyncScroll)
        return dy;
    const int h = GetKindRowHeight();
    const int t = m_pList->GetTopIndex();
    m_pList->EndEdit(true);
    m_pList->Scroll(h * (VerticalOrigin() / h) - h * t);
    const int t2 = m_pList->GetTopIndex();
    VerticalOrigin() = h * t2;
    return h * t2 - h * t;
}

void CBaseListCtrl::SyncChartScroll()
{
    m_bSyncScroll = true;
    const int h = GetKindRowHeight();
    const int t = m_pList->GetTopIndex();
    const int dy = h * t - VerticalOrigin();
    VerticalOrigin() = h * t;
    if (CBaseWnd* pWnd = GetViewWnd()) {
        if (IsLowerKind())
            pWnd->ScrollLowerVertically(dy);
        else
            pWnd->ScrollVertically(dy);
    }
    m_bSyncScroll = false;
}

void CBaseListCtrl::FitColumnWidth()
{
    CBase* pBase = GetBase();
    if (!pBase || !pBase->m_pMainPack)
        return;
    const int L = pBase->GetControlConfig(false)->m_nWidthLeft;
    CMultiEditListCtrlExt& list = *m_pList;
    const int a = m_bFolded ? list.GetColumnWidth(0) : list.GetTotalColumnWidth();
    if (a + 1 == L)
        return;
    int nColumn = 0;
    if (!m_bFolded) {
        const int nShown = list.GetShownColumnCount();
        if (nShown == 0)
            return;
        nColumn = list.GetColumnIndex(nShown - 1);
    }
    list.SetColumnWidth(nColumn, qMax(0, list.GetColumnWidth(nColumn) + L - (a + 1)));
}

void CBaseListCtrl::DrawHeader(CDC& dc, const QPoint& pointScroll, const QRect& rectClip)
{
    m_pList->DrawHeaderForPrint(dc, pointScroll, rectClip);
}

void CBaseListCtrl::Draw(CDC& dc, const QPoint& pointScroll, const QRect& rectClip)
{
    m_pList->DrawItemForPrint(dc, pointScroll, rectClip);
}

bool CBaseListCtrl::IsFolded() const
{
    return m_bFolded;
}

void CBaseListCtrl::SetFolded(bool bFolded)
{
    m_bFolded = bFolded;
    CMultiEditListCtrlExt& list = *m_pList;
    const QWidget* pWnd = parentWidget();
    if (!bFolded && pWnd) {
        const int W = pWnd->width();
        const int nSum = list.GetTotalColumnWidth();
        if (nSum > W) {
            const int m = qMax(5, g_settings.nScrollBarWidth / 4);
            list.SetColumnWidth(0, qMax(50, list.GetColumnWidth(0) + W - m - nSum - 1));
        }
    }
    PostRelayout();
    if (QObject* pMainView = GetMainViewObject())
        PostWindowMessage(pMainView, WM_VIEW_MODIFIED, 0, 0);
}

int CBaseListCtrl::GetColumnsWidth(int nColumns) const
{
    const int nShown = qMin(nColumns, m_pList->GetShownColumnCount());
    int nWidth = 0;
    for (int nPosition = 0; nPosition < nShown; ++nPosition)
        nWidth += m_pList->GetPositionWidth(nPosition);
    return nWidth;
}

QString CBaseListCtrl::GetRowsText() const
{
    const CBase* pBase = GetBase();
    const int nView = pBase ? pBase->m_typeControl : 0;
    const int nColumn = nView == 2 || nView == 3 || nView == 16 || nView == 17 ? 3 : 1;
    QString strRows;
    const int nRows = m_pList->GetRowCount();
    for (int nRow = 0; nRow < nRows; ++nRow) {
        QString strName = nColumn < m_pList->GetColumnCountExt() ? m_pList->GetItemString(nRow, nColumn) : QString();
        for (QChar& c : strName) {
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char(';'))
                c = QLatin1Char(' ');
        }
        strRows += strName;
        strRows += QLatin1Char('#');
    }
    return strRows;
}

// --- messages ---

void CBaseListCtrl::OnItemChanged(int nRow)
{
    if (nRow < 0 || m_bReload)
        return;
    m_pList->EnsureVisible(nRow, true);
    if (nRow == m_nCurrentItem)
        return;
    m_nCurrentItem = nRow;
    if (GetKindRowHeight() * m_pList->GetTopIndex() != VerticalOrigin())
        SyncChartScroll();
    if (CBase* pBase = GetBase()) {
        pBase->m_nInteractionWord[1] = 0;
        pBase->m_nInteractionWord[2] = 0;
    }
    SelectItem(nRow);
}

void CBaseListCtrl::OnColumnOptions()
{
    if (s_pfnColumnDialog) {
        if (!s_pfnColumnDialog(m_pList))
            return;
        PostRelayout();
        if (QObject* pMainView = GetMainViewObject()) {
            PostWindowMessage(pMainView, WM_VIEW_RELOADCTRL, 0, 0);
            PostWindowMessage(pMainView, WM_VIEW_MODIFIED, 0, 0);
        }
        return;
    }
    // The hosted list's column menu lets the user show and hide the optional columns.
    const QList<CVelmoraxListCtrlExt::SColumnMenuEntry> arrEntries = m_pList->BuildColumnMenu();
    if (arrEntries.isEmpty() || !m_pList->m_fnTrackColumnMenu)
        return;
    const int nCommand = m_pList->m_fnTrackColumnMenu(arrEntries, QCursor::pos());
    if (nCommand == 0)
        return;
    m_pList->OnColumnCommand(nCommand);
    PostRelayout();
    if (QObject* pMainView = GetMainViewObject()) {
        PostWindowMessage(pMainView, WM_VIEW_RELOADCTRL, 0, 0);
        PostWindowMessage(pMainView, WM_VIEW_MODIFIED, 0, 0);
    }
}

void CBaseListCtrl::resizeEvent(QResizeEvent* pEvent)
{
    CBaseCtrl::resizeEvent(pEvent);
    m_nWidth = pEvent->size().width();
    m_nHeight = pEvent->size().height();
    m_pList->setGeometry(0, 0, qMax(0, m_nWidth - 1), m_nHeight);
}

void CBaseListCtrl::focusInEvent(QFocusEvent* pEvent)
{
    CBaseCtrl::focusInEvent(pEvent);
    m_pList->setFocus();
}

void CBaseListCtrl::paintEvent(QPaintEvent* pEvent)
{
    // The hosted list paints everything but the column right of it, which this window (opaque
    // to the system) fills itself.
    const QRegion region = pEvent->region().subtracted(m_pList->isVisible() ? m_pList->geometry() : QRect());
    if (region.isEmpty())
        return;
    QPainter painter(this);
    for (const QRect& rect : region)
        painter.fillRect(rect, palette().window());
}

// --- row grid of the chart panes ---

void DrawChartGrid(CDC& dc, const QPoint& pointScroll, const QRect& rectTime, const CConfig& config,
                   const CControlConfig*, int nTypeCtrl, int nRows)
{
    const LOGPEN penOld =
        dc.SelectPen(CDC::MakeLogPen(g_settings.logpenGanttNet.lopnStyle, 1, g_settings.logpenGanttNet.lopnColor));
    const qint64 nBrushOld = dc.SelectBrush(g_settings.logpenGanttNet.lopnColor);
    const int nBkModeOld = dc.SetBkMode(TRANSPARENT);
    const COLORREF colourBkOld = dc.SetBkColor(RGB(255, 255, 255));

    const double z = CBaseCtrl::GetZoomSecondsPerPixel(config.GetScalePosTime());
    const int x1 = int(double(rectTime.left()) / z) - pointScroll.x();
    // Windows rectangles: right and bottom lie just outside.
    const int nRight = rectTime.x() + rectTime.width();
    const int nBottom = rectTime.y() + rectTime.height();
    const int x2 = int(double(nRight) / z) - pointScroll.x();
    const int h = config.GetRowHeight(nTypeCtrl);
    int f = 1;
    switch (nTypeCtrl) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 13:
    case 16:
    case 17:
        f = 0;
        break;
    case 14:
        f = g_settings.nGanttListRowHeight;
        break;
    default:
        break;
    }
    // A shrunk print preview shows no grid.
    const bool bDraw = !dc.IsPrinting() || dc.LPtoDP(QRect(0, 0, x2 - x1, h)).height() >= h;
    // Every row's line runs from x1 to x2: one line moved along y.
    CRepeatedLine repeated(dc, QPoint(x1, 0), QPoint(x2, 0), false);
    auto line = [&](int y) {
        if (bDraw && rectTime.top() < y && y <= nBottom)
            repeated.Paint(y - pointScroll.y());
    };
    if (nTypeCtrl == 14)
        line(f - 1);
    // Only the rows whose lines fall into the clip: y = f - 1 + i * h in (top, bottom].
    int nFirst = 1;
    int nLast = nRows;
    if (h > 0) {
        const auto floorDiv = [](qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
        nFirst = int(qMax<qint64>(1, floorDiv(qint64(rectTime.top()) - f + 1, h) + 1));
        nLast = int(qMin<qint64>(nRows, floorDiv(qint64(nBottom) - f + 1, h)));
    }
    for (int i = nFirst; i <= nLast; ++i)
        line(f - 1 + i * h);

    dc.SetBkColor(colourBkOld);
    dc.SetBkMode(nBkModeOld);
    if (nBrushOld < 0)
        dc.SelectNullBrush();
    else
        dc.SelectBrush(COLORREF(nBrushOld));
    dc.SelectPen(penOld);
}
