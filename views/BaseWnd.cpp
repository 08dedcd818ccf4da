#include "views/BaseWnd.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "controls/MultiEditListCtrlExt.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "foundation/Logger.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/ThemeMetrics.h"
#include "views/BaseCtrl.h"
#include "views/BaseListCtrl.h"
#include "views/ChartCtrl.h"
#include "views/CostCtrl.h"
#include "views/EmptyWnd.h"
#include "views/GanttCtrl.h"
#include "views/GanttListCtrl.h"
#include "views/MinCtrl.h"
#include "views/RulerCtrl.h"
#include "views/SplitterCtrl.h"
#include "views/ViewMessages.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr const char* kRangeMaxProperty = "velmScrollMax";
constexpr const char* kRangePageProperty = "velmScrollPage";

int ScrollCodeOfAction(int nAction)
{
    switch (nAction) {
    case QAbstractSlider::SliderSingleStepSub:
        return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd:
        return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub:
        return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd:
        return SB_PAGEDOWN;
    case QAbstractSlider::SliderMove:
        return SB_THUMBTRACK;
    case QAbstractSlider::SliderToMinimum:
        return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
        return SB_BOTTOM;
    default:
        return -1;
    }
}
} // namespace

CBaseWnd::CBaseWnd(QWidget* pParent) : CWndEx(pParent)
{
    SetDlgCtrlID(-1);
    setFocusPolicy(Qt::StrongFocus);
    OnMessage(WM_HSCROLL, [this](quintptr wParam, qintptr lParam) { return OnScrollMessage(true, wParam, lParam); });
    OnMessage(WM_VSCROLL, [this](quintptr wParam, qintptr lParam) { return OnScrollMessage(false, wParam, lParam); });
    OnMessage(WM_VIEW_MOVESPLITTER,
              [this](quintptr wParam, qintptr lParam) { return OnMoveSplitter(int(qintptr(wParam)), int(lParam)); });
    OnMessage(WM_VIEW_SPLITTERSTART, [this](quintptr, qintptr) -> qintptr {
        if (m_pDocument && !m_bSplitterCommand)
            m_bSplitterCommand = m_pDocument->BeginCommand(nCommandKindSplitter);
        return 0;
    });
    OnMessage(WM_VIEW_SPLITTEREND, [this](quintptr, qintptr) -> qintptr {
        if (m_pDocument && m_bSplitterCommand)
            m_pDocument->EndCommand(nCommandKindSplitter, false);
        m_bSplitterCommand = false;
        return 0;
    });
    OnMessage(WM_VIEW_UPDATESCROLLRANGE, [this](quintptr, qintptr) -> qintptr {
        OnUpdateScrollRange();
        return 0;
    });
}

CBaseWnd::~CBaseWnd()
{
    // The lower panes first: they may refer to the view's state while they go.
    DeleteLowerPart();
}

bool CBaseWnd::Create(QWidget* pParent, const QRect& rect)
{
    return CWndEx::Create(pParent, rect, -1);
}

int CBaseWnd::OnCreateMessage()
{
    OnCreate();
    return 0;
}

bool CBaseWnd::Exists(const QWidget* pWidget)
{
    return pWidget != nullptr;
}

QScrollBar* CBaseWnd::MakeScrollBar(Qt::Orientation orientation, int nId)
{
    QScrollBar* pBar = new QScrollBar(orientation, this);
    ::SetDlgCtrlID(pBar, nId);
    pBar->setRange(0, 0);
    pBar->setSingleStep(1);
    pBar->setFocusPolicy(Qt::NoFocus);
    pBar->show();
    return pBar;
}

void CBaseWnd::ConnectScrollBar(QScrollBar* pBar, bool bHorizontal, bool bLower)
{
    QObject::connect(pBar, &QAbstractSlider::actionTriggered, this, [this, pBar, bHorizontal, bLower](int nAction) {
        const int nCode = ScrollCodeOfAction(nAction);
        if (nCode < 0)
            return;
        // The bar has moved its slider already; the window decides the position.
        const int nTrack = pBar->sliderPosition();
        pBar->setSliderPosition(pBar->value());
        const unsigned nPacked = bHorizontal ? unsigned(nCode) | (SB_NONE << 8) : SB_NONE | (unsigned(nCode) << 8);
        OnScroll(nPacked, nTrack, bLower);
    });
}

void CBaseWnd::OnCreate()
{
    m_pCorner = new CEmptyWnd(this);
    m_pCorner->show();
    m_pHScroll = MakeScrollBar(Qt::Horizontal, nIdHScroll);
    ConnectScrollBar(m_pHScroll, true, false);
    m_pVScroll = MakeScrollBar(Qt::Vertical, nIdVScroll);
    ConnectScrollBar(m_pVScroll, false, false);
    m_pSplitter = new CSplitterCtrl(this);
    m_pSplitter->SetIndex(0);
    m_pSplitter->Create(this, QRect(), nIdSplitter);
    if (HasFoldButton()) {
        m_pMinCtrl = new CMinCtrl(this);
        m_pMinCtrl->Create(this, QRect(), CMinCtrl::nCtrlId);
    }
    m_bCreated = true;
    CreateLowerPane();
}

bool CBaseWnd::HasFoldButton() const
{
    return false;
}

void CBaseWnd::MakeLowerPanes(int nKind, CBaseCtrl*& pLowerLeft, CBaseCtrl*& pLowerChart)
{
    pLowerLeft = nullptr;
    pLowerChart = nullptr;
    // A second Gantt list with its chart, or the load and cost charts, each with its value
    // ruler.
    if (nKind == 14) {
        pLowerLeft = new CGanttListCtrl(14, this);
        pLowerChart = new CGanttCtrl(14, this);
    } else if (nKind == 10) {
        auto* pRuler = new CRulerCtrl(10, this);
        auto* pChart = new CChartCtrl(this);
        pChart->SetRuler(pRuler);
        pLowerLeft = pRuler;
        pLowerChart = pChart;
    } else if (nKind == 11) {
        auto* pRuler = new CRulerCtrl(11, this);
        auto* pChart = new CCostCtrl(this);
        pChart->SetRuler(pRuler);
        pLowerLeft = pRuler;
        pLowerChart = pChart;
    }
}

// --- slots with bodies of the base ---

CBaseCtrl* CBaseWnd::GetVisorCtrl() const
{
    return nullptr;
}
CBaseCtrl* CBaseWnd::GetLeftCtrl() const
{
    return nullptr;
}
CBaseCtrl* CBaseWnd::GetLowerLeftCtrl() const
{
    return m_pLowerLeft;
}
CBaseCtrl* CBaseWnd::GetCalendarCtrl() const
{
    return nullptr;
}
CBaseCtrl* CBaseWnd::GetChartCtrl() const
{
    return nullptr;
}
CBaseCtrl* CBaseWnd::GetLowerChartCtrl() const
{
    return m_pLowerChart;
}
CBaseCtrl* CBaseWnd::GetListCtrl() const
{
    return nullptr;
}
QString CBaseWnd::GetColumnWidths() const
{
    return QString();
}
QString CBaseWnd::GetColumnVisibles() const
{
    return QString();
}
QString CBaseWnd::GetColumnOrders() const
{
    return QString();
}
// The second Gantt list below reports its own columns; any other lower pane has none.
static CMultiEditListCtrlExt* LowerGanttList(const CBaseWnd& wnd)
{
    auto* pLower = dynamic_cast<CBaseListCtrl*>(wnd.GetLowerLeftCtrl());
    return pLower && wnd.GetLowerChartCtrl() && wnd.GetLowerKind() == 14 ? &pLower->GetList() : nullptr;
}
QString CBaseWnd::GetLowerColumnWidths() const
{
    CMultiEditListCtrlExt* pList = LowerGanttList(*this);
    return pList ? pList->GetColumnWidthsText() : QString();
}
QString CBaseWnd::GetLowerColumnVisibles() const
{
    CMultiEditListCtrlExt* pList = LowerGanttList(*this);
    return pList ? pList->GetColumnVisibilityText() : QString();
}
QString CBaseWnd::GetLowerColumnOrders() const
{
    CMultiEditListCtrlExt* pList = LowerGanttList(*this);
    return pList ? pList->GetColumnOrderText() : QString();
}
int CBaseWnd::GetListWidth() const
{
    const CControlConfig* pLayout = GetLayout();
    return pLayout ? pLayout->m_nWidthLeft : 0;
}
int CBaseWnd::GetColumnsWidth(int) const
{
    return GetListWidth();
}
void CBaseWnd::FitListColumnWidth() {}
void CBaseWnd::ShowShapeInList(CShape*) {}
bool CBaseWnd::HasCollapsedRow() const
{
    return false;
}
bool CBaseWnd::HasExpandedRow() const
{
    return false;
}
void CBaseWnd::ExpandRow() {}
void CBaseWnd::ExpandRows() {}
void CBaseWnd::ExpandAll() {}
void CBaseWnd::Collapse() {}
void CBaseWnd::CollapseAll() {}
bool CBaseWnd::SelectRow()
{
    return false;
}
int CBaseWnd::FindChildRow() const
{
    return -1;
}
bool CBaseWnd::OpenNodes()
{
    return false;
}
bool CBaseWnd::SetRowOpen()
{
    return false;
}

void CBaseWnd::SetBase(CBase* pBase)
{
    m_pBase = pBase;
    for (CBaseCtrl* pPane :
         {GetVisorCtrl(), GetLeftCtrl(), GetLowerLeftCtrl(), GetCalendarCtrl(), GetChartCtrl(), GetLowerChartCtrl()}) {
        if (pPane)
            pPane->SetBase(pBase);
    }
}

// --- layout values ---

CControlConfig* CBaseWnd::GetLayout() const
{
    return m_pBase && m_pBase->m_pMainPack && m_pBase->m_pMainPack->GetConfig() ? m_pBase->GetControlConfig(false)
                                                                                : nullptr;
}

int CBaseWnd::GetLowerKind() const
{
    const CControlConfig* pLayout = GetLayout();
    return pLayout ? pLayout->m_typeControlAdd : nLowerNone;
}

int CBaseWnd::GetLowerPaneHeight() const
{
    const CControlConfig* pLayout = GetLayout();
    return !pLayout || GetLowerKind() == nLowerNone ? 0 : pLayout->m_nHeightBottom;
}

int CBaseWnd::ChartKind() const
{
    const CBaseCtrl* pChart = GetChartCtrl();
    return pChart ? pChart->GetTypeCtrl() : (m_pBase ? m_pBase->m_typeControl : 2);
}

int CBaseWnd::LowerChartKind() const
{
    return m_pLowerChart ? m_pLowerChart->GetTypeCtrl() : GetLowerKind();
}

int CBaseWnd::GetHeaderHeight(int nKind) const
{
    if (nKind == 20)
        nKind = ChartKind();
    int nHeight = 0;
    if (CBaseCtrl::IsTimeScaledKind(nKind))
        nHeight = int(CBaseCtrl::GetDisplayScale() * g_settings.Layout.nHeightCrowd) * CConfig::nScaleRowCount;
    const CControlConfig* pLayout = GetLayout();
    const CConfig* pConfig = m_pBase && m_pBase->m_pMainPack ? m_pBase->m_pMainPack->GetConfig() : nullptr;
    if (pLayout && pConfig && pLayout->m_bShowSumm)
        nHeight += pConfig->GetRowHeight(nKind);
    return nHeight;
}

int CBaseWnd::GetListTop(bool bPrinting) const
{
    const int nKind = ChartKind();
    int nTop = GetHeaderHeight(20);
    const CConfig* pConfig = m_pBase && m_pBase->m_pMainPack ? m_pBase->m_pMainPack->GetConfig() : nullptr;
    if (CBaseCtrl::IsListKind(nKind) && pConfig) {
        double dRow = pConfig->GetRowHeight(nKind);
        if (bPrinting)
            dRow *= g_settings.dPrintFactor;
        nTop -= int(std::lround(dRow));
    }
    return nTop;
}

int CBaseWnd::GetFoldButtonWidth() const
{
    return m_pMinCtrl ? int(CBaseCtrl::GetDisplayScale() * g_settings.Layout.nHeightCrowd) : 0;
}

// --- layout ---

void CBaseWnd::RecalcLayout(int W, int H)
{
    const int L = GetListWidth();
    const int B = GetLowerKind();
    const int LH = GetLowerPaneHeight();
    const int S = g_settings.nPaneGap;
    const int LP = B == nLowerNone ? 0 : S + LH;
    const int VW = CThemeMetrics::GetScrollBarExtent();
    const int HH = CThemeMetrics::GetScrollBarExtent();
    const int F = GetFoldButtonWidth();
    const int T = GetHeaderHeight(20);
    const int T2 = GetListTop();
    auto place = [](QWidget* pChild, int x, int y, int w, int h) {
        if (pChild) {
            pChild->setGeometry(x, y, qMax(0, w), qMax(0, h));
            pChild->update();
        }
    };
    place(m_pHScroll, 0, H - HH, W - VW, HH);
    place(m_pVScroll, W - VW, 0, VW, H - LP - HH);
    place(m_pCorner, W - VW, H - HH, VW, HH);
    place(GetVisorCtrl(), 0, 0, L - F, T2);
    place(m_pMinCtrl, L - F, 0, F, T2);
    place(GetCalendarCtrl(), L + S, 0, W - L - S - VW, T);
    place(GetLeftCtrl(), 0, T2, L, H - T2 - LP - HH);
    // The splitter ends where the lower part begins, so that it never lies over the lower
    // splitters.
    place(m_pSplitter, L, 0, S, H - LP - HH);
    place(GetChartCtrl(), L + S, T, W - L - S - VW, H - LP - HH - T);
    if (B == nLowerNone)
        return;
    place(m_pLowerSplitter, 0, H - S - HH - LH, W, S);
    place(m_pLowerVScroll, W - VW, H - HH - LH, VW, LH);
    place(m_pLowerLeft, 0, H - HH - LH, L, LH);
    place(m_pLowerListSplitter, L, H - HH - LH, S, LH);
    place(m_pLowerChart, L + S, H - HH - LH, W - L - S - VW, LH);
    if (m_pLowerLeft && m_pLowerChart) {
        const double r = m_pLowerChart->GetValueRange();
        m_pLowerLeft->SetValueRange(r, LH - S);
        m_pLowerChart->SetValueRange(r, LH - S);
    }
}

void CBaseWnd::resizeEvent(QResizeEvent* pEvent)
{
    CWndEx::resizeEvent(pEvent);
    RecalcLayout(pEvent->size().width(), pEvent->size().height());
}

// --- lower pane ---

void CBaseWnd::DeleteLowerPart()
{
    delete m_pLowerSplitter;
    m_pLowerSplitter = nullptr;
    delete m_pLowerListSplitter;
    m_pLowerListSplitter = nullptr;
    delete m_pLowerLeft;
    m_pLowerLeft = nullptr;
    delete m_pLowerChart;
    m_pLowerChart = nullptr;
    delete m_pLowerVScroll;
    m_pLowerVScroll = nullptr;
}

void CBaseWnd::CreateLowerPane()
{
    DeleteLowerPart();
    const int B = GetLowerKind();
    if (B != nLowerNone) {
        m_pLowerSplitter = new CSplitterCtrl(this);
        m_pLowerSplitter->SetIndex(1);
        m_pLowerSplitter->Create(this, QRect(), nIdLowerSplitter);
        m_pLowerListSplitter = new CSplitterCtrl(this);
        m_pLowerListSplitter->SetIndex(2);
        m_pLowerListSplitter->SetLocked(true);
        m_pLowerListSplitter->Create(this, QRect(), nIdLowerListSplitter);
        m_pLowerVScroll = MakeScrollBar(Qt::Vertical, nIdVScroll);
        ConnectScrollBar(m_pLowerVScroll, false, true);
        MakeLowerPanes(B, m_pLowerLeft, m_pLowerChart);
        const int nChartId = B == 14 ? nIdLowerGanttChart : B == 10 ? nIdLoadChart : nIdCostChart;
        if (m_pLowerLeft) {
            m_pLowerLeft->SetBase(m_pBase);
            m_pLowerLeft->Create(this, QRect(), nIdLowerLeft);
        }
        if (m_pLowerChart) {
            m_pLowerChart->SetBase(m_pBase);
            m_pLowerChart->Create(this, QRect(), nChartId);
        }
        // A second Gantt list takes the lower layout's columns, fitted to the list width; the
        // fitted widths go back into that layout.
        auto* pLowerList = dynamic_cast<CBaseListCtrl*>(m_pLowerLeft);
        CControlConfig* pAdd =
            B == 14 && pLowerList && m_pBase && m_pBase->m_pMainPack ? m_pBase->GetControlConfig(true) : nullptr;
        if (pAdd) {
            CMultiEditListCtrlExt& list = pLowerList->GetList();
            if (!pAdd->m_strColumnWidths.isEmpty())
                list.SetColumnWidthsText(pAdd->m_strColumnWidths);
            if (!pAdd->m_strColumnVisibles.isEmpty())
                list.SetColumnVisibilityText(pAdd->m_strColumnVisibles);
            if (!pAdd->m_strColumnOrders.isEmpty())
                list.SetColumnOrderText(pAdd->m_strColumnOrders);
            pLowerList->FitColumnWidth();
            pAdd->m_strColumnWidths = list.GetColumnWidthsText();
        }
        // The lower pane starts at the same time as the chart.
        if (m_pBase) {
            const int nView = m_pBase->GetControl();
            if (nView >= 0 && nView < CBase::nViewTypes && B >= 0 && B < CBase::nViewTypes)
                m_pBase->m_ptScroll[B].setX(m_pBase->m_ptScroll[nView].x());
        }
    }
    RecalcLayout(width(), height());
}

void CBaseWnd::ReloadLowerPane()
{
    if (GetLowerKind() == nLowerNone)
        return;
    if (m_pLowerLeft)
        m_pLowerLeft->Reload();
    if (m_pLowerChart) {
        m_pLowerChart->Reload();
        const double r = m_pLowerChart->GetValueRange();
        const int nHeight = GetLowerPaneHeight() - g_settings.nPaneGap;
        if (m_pLowerLeft)
            m_pLowerLeft->SetValueRange(r, nHeight);
        m_pLowerChart->SetValueRange(r, nHeight);
    }
}

void CBaseWnd::Reload()
{
    ReloadLowerPane();
}

void CBaseWnd::InvalidateAll()
{
    update();
    for (QWidget* pChild : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        pChild->update();
}

// --- splitters ---

qintptr CBaseWnd::OnMoveSplitter(int nDistance, int nIndex)
{
    QObject* pMainView = parent();
    const int S = g_settings.nPaneGap;
    if (nIndex == 0) {
        const int nWidth = qMin(qMax(0, GetListWidth() + nDistance), width() - S);
        if (pMainView)
            SendWindowMessage(pMainView, WM_VIEW_CHANGEWIDTHLEFT, quintptr(nWidth), 0);
        FitListColumnWidth();
    } else if (nIndex == 1) {
        const CControlConfig* pLayout = GetLayout();
        const int nBottom = pLayout ? pLayout->m_nHeightBottom : 0;
        const int nHeight = qMin(qMax(S, nBottom - nDistance), height() - GetHeaderHeight(20));
        if (pMainView)
            SendWindowMessage(pMainView, WM_VIEW_CHANGEHEIGHTBOTTOM, quintptr(nHeight), 0);
    } else if (pMainView)
        SendWindowMessage(pMainView, WM_VIEW_CHANGEWIDTHLEFT, quintptr(GetListWidth()), 0);
    RecalcLayout(width(), height());
    InvalidateAll();
    return 0;
}

// --- scrolling ---

int CBaseWnd::ScrollUnitOfKind(int nKind) const
{
    const CConfig* pConfig = m_pBase && m_pBase->m_pMainPack ? m_pBase->m_pMainPack->GetConfig() : nullptr;
    if (CBaseCtrl::IsListKind(nKind) && pConfig)
        return qMax(1, pConfig->GetRowHeight(nKind));
    return g_settings.nScrollUnit;
}

qintptr CBaseWnd::OnScrollMessage(bool bHorizontal, quintptr wParam, qintptr lParam)
{
    CTraceScope trace(bHorizontal ? QStringView(u"CBaseWnd::OnHScroll") : QStringView(u"CBaseWnd::OnVScroll"));
    const unsigned nCode = unsigned(wParam & 0xFFFFu);
    int nPosition = int(short((wParam >> 16) & 0xFFFFu));
    QScrollBar* pSource = reinterpret_cast<QScrollBar*>(lParam);
    const bool bLower = !bHorizontal && pSource && pSource == m_pLowerVScroll;
    QScrollBar* pBar = bHorizontal ? m_pHScroll : (bLower ? m_pLowerVScroll : m_pVScroll);
    if (nCode == unsigned(SB_THUMBTRACK) && pBar)
        nPosition = pBar->sliderPosition();
    OnScroll(bHorizontal ? (nCode & 0xFFu) | (SB_NONE << 8) : SB_NONE | ((nCode & 0xFFu) << 8), nPosition, bLower);
    return 0;
}

void CBaseWnd::OnScroll(unsigned nCode, int nPosition, bool bLower)
{
    CTraceScope trace(u"CBaseWnd::OnScroll");
    if (!m_pBase)
        return;
    const unsigned nHorizontal = nCode & 0xFFu;
    const unsigned nVertical = (nCode >> 8) & 0xFFu;
    const int nChartKind = ChartKind();
    if (nHorizontal <= 7 && m_pHScroll && nChartKind >= 0 && nChartKind < CBase::nViewTypes) {
        const qint64 c = m_pHScroll->value();
        qint64 n = c;
        switch (nHorizontal) {
        case SB_LINELEFT:
            n = c - 5;
            break;
        case SB_LINERIGHT:
            n = c + 5;
            break;
        case SB_PAGELEFT:
            n = c - 50;
            break;
        case SB_PAGERIGHT:
            n = c + 50;
            break;
        case SB_THUMBTRACK:
            n = nPosition;
            break;
        case SB_LEFT:
            n = 0;
            break;
        case SB_RIGHT:
            n = INT_MAX;
            break;
        default:
            break;
        }
        if (n != c) {
            m_pHScroll->setValue(int(std::clamp<qint64>(n, INT_MIN, INT_MAX)));
            const int p = m_pHScroll->value();
            const int nUnit = g_settings.nScrollUnit;
            const int dx = nUnit * p - m_pBase->m_ptScroll[nChartKind].x();
            m_pBase->m_ptScroll[nChartKind].setX(nUnit * p);
            ScrollHorizontally(dx);
            UpdateHScrollPos();
        }
    }
    if (nVertical <= 7) {
        QScrollBar* pBar = bLower ? m_pLowerVScroll : m_pVScroll;
        const int nKind = bLower ? LowerChartKind() : nChartKind;
        if (!pBar || nKind < 0 || nKind >= CBase::nViewTypes)
            return;
        const bool bNetwork = nChartKind == 0 || nChartKind == 1;
        const int a = bNetwork ? 5 : 1;
        const int b = bNetwork ? 50 : 10;
        const qint64 c = pBar->value();
        qint64 n = c;
        switch (nVertical) {
        case SB_LINEUP:
            n = c - a;
            break;
        case SB_LINEDOWN:
            n = c + a;
            break;
        case SB_PAGEUP:
            n = c - b;
            break;
        case SB_PAGEDOWN:
            n = c + b;
            break;
        case SB_THUMBTRACK:
            n = nPosition;
            break;
        case SB_TOP:
            n = 0;
            break;
        case SB_BOTTOM:
            n = INT_MAX;
            break;
        default:
            break;
        }
        n = std::clamp<qint64>(n, pBar->minimum(), pBar->maximum());
        if (n == c)
            return;
        pBar->setValue(int(n));
        const int p = pBar->value();
        const int u = ScrollUnitOfKind(nKind);
        const int dy = u * p - m_pBase->m_ptScroll[nKind].y();
        m_pBase->m_ptScroll[nKind].setY(u * p);
        if (bLower) {
            ScrollLowerVertically(dy);
            UpdateLowerVScrollPos();
        } else {
            ScrollVertically(dy);
            UpdateVScrollPos();
        }
    }
}

void CBaseWnd::PostResync()
{
    // However many large scrolls come in a row, one resynchronisation runs.
    PurgeWindowMessages(this, WM_VIEW_RESYNC);
    PostWindowMessage(this, WM_VIEW_RESYNC, 0, 0);
}

void CBaseWnd::ScrollHorizontally(int dx)
{
    CBaseCtrl* pChart = GetChartCtrl();
    if (Exists(pChart)) {
        CBaseCtrl* pCalendar = GetCalendarCtrl();
        if (m_pLowerChart && m_pBase) {
            const int nLower = m_pLowerChart->GetTypeCtrl();
            const int nChart = pChart->GetTypeCtrl();
            if (nLower >= 0 && nLower < CBase::nViewTypes && nChart >= 0 && nChart < CBase::nViewTypes)
                m_pBase->m_ptScroll[nLower].setX(m_pBase->m_ptScroll[nChart].x());
        }
        if (std::abs(dx) > pChart->width()) {
            for (QWidget* pPane : {static_cast<QWidget*>(pCalendar), static_cast<QWidget*>(pChart),
                                   static_cast<QWidget*>(m_pLowerChart)}) {
                if (pPane)
                    pPane->update();
            }
            PostResync();
        } else {
            for (QWidget* pPane : {static_cast<QWidget*>(pCalendar), static_cast<QWidget*>(pChart),
                                   static_cast<QWidget*>(m_pLowerChart)}) {
                if (pPane)
                    pPane->scroll(-dx, 0);
            }
            pChart->update();
        }
        if (pCalendar)
            pCalendar->update();
        if (m_pLowerChart)
            m_pLowerChart->update();
    }
    UpdateHScrollPos();
}

void CBaseWnd::ScrollVertically(int dy)
{
    CBaseCtrl* pList = GetLeftCtrl();
    CBaseCtrl* pChart = GetChartCtrl();
    if (dy != 0 && Exists(pList) && Exists(pChart)) {
        bool bListScrolled = false;
        if (CBaseCtrl::IsListKind(pChart->GetTypeCtrl())) {
            dy = pList->SyncVerticalScroll(dy);
            bListScrolled = true;
        }
        if (std::abs(dy) > pChart->height()) {
            if (!bListScrolled)
                pList->update();
            pChart->update();
            PostResync();
        } else {
            if (!bListScrolled)
                pList->scroll(0, -dy);
            pChart->scroll(0, -dy);
            pChart->update();
        }
        if (!bListScrolled)
            pList->update();
    }
    UpdateVScrollPos();
}

void CBaseWnd::ScrollLowerVertically(int dy)
{
    if (dy != 0 && m_pLowerLeft && m_pLowerChart) {
        bool bListScrolled = false;
        if (CBaseCtrl::IsListKind(m_pLowerChart->GetTypeCtrl())) {
            dy = m_pLowerLeft->SyncVerticalScroll(dy);
            bListScrolled = true;
        }
        if (std::abs(dy) > m_pLowerChart->height()) {
            if (!bListScrolled)
                m_pLowerLeft->update();
            m_pLowerChart->update();
        } else {
            if (!bListScrolled)
                m_pLowerLeft->scroll(0, -dy);
            m_pLowerChart->scroll(0, -dy);
            m_pLowerChart->update();
        }
        if (!bListScrolled)
            m_pLowerLeft->update();
    }
    UpdateLowerVScrollPos();
}

void CBaseWnd::UpdateHScrollPos()
{
    const int nKind = ChartKind();
    if (!m_pHScroll || !m_pBase || nKind < 0 || nKind >= CBase::nViewTypes)
        return;
    const int nUnit = g_settings.nScrollUnit;
    const int x = m_pBase->m_ptScroll[nKind].x();
    if (x != nUnit * m_pHScroll->value())
        m_pHScroll->setValue(x / nUnit);
}

void CBaseWnd::UpdateVScrollPos()
{
    const int nKind = ChartKind();
    if (!m_pVScroll || !m_pBase || nKind < 0 || nKind >= CBase::nViewTypes)
        return;
    const int u = ScrollUnitOfKind(nKind);
    const int y = m_pBase->m_ptScroll[nKind].y();
    if (y != u * m_pVScroll->value())
        m_pVScroll->setValue(y / u);
}

void CBaseWnd::UpdateLowerVScrollPos()
{
    const int nKind = LowerChartKind();
    if (!m_pLowerVScroll || !m_pBase || nKind < 0 || nKind >= CBase::nViewTypes)
        return;
    const int u = ScrollUnitOfKind(nKind);
    const int y = m_pBase->m_ptScroll[nKind].y();
    if (y != u * m_pLowerVScroll->value())
        m_pLowerVScroll->setValue(y / u);
}

// --- scroll ranges ---

void CBaseWnd::SetScrollRange(QScrollBar* pBar, int nMax, int nPage)
{
    // The range keeps its Windows meaning: the last position shows the page's last unit at
    // nMax, so the thumb stops at nMax - nPage + 1.
    nMax = qMax(0, nMax);
    nPage = qMax(0, nPage);
    pBar->setProperty(kRangeMaxProperty, nMax);
    pBar->setProperty(kRangePageProperty, nPage);
    pBar->setPageStep(qMax(1, nPage));
    pBar->setRange(0, qMax(0, nMax - qMax(0, nPage - 1)));
    pBar->update();
}

int CBaseWnd::GetScrollMax(const QScrollBar* pBar)
{
    return pBar ? pBar->property(kRangeMaxProperty).toInt() : 0;
}

int CBaseWnd::GetScrollPage(const QScrollBar* pBar)
{
    return pBar ? pBar->property(kRangePageProperty).toInt() : 0;
}

void CBaseWnd::OnUpdateScrollRange()
{
    CTraceScope trace(u"CKalmoroView::OnUpdateScrollRange");
    if (!m_bCreated || !m_pHScroll || !m_pVScroll || !m_pBase)
        return;
    const int nKind = ChartKind();
    const int nDefaultMax = g_settings.nScrollMax;
    if (nKind == 0) {
        SetScrollRange(m_pHScroll, nDefaultMax, nDefaultMax / 80);
        SetScrollRange(m_pVScroll, nDefaultMax, nDefaultMax / 80);
    } else if (CBaseCtrl* pChart = GetChartCtrl()) {
        const int W = pChart->width();
        const int H = pChart->height();
        const CPack* pPack = m_pBase->m_pPack;
        const CConfig* pConfig = m_pBase->m_pMainPack ? m_pBase->m_pMainPack->GetConfig() : nullptr;
        const qint64 s = qint64(CBaseCtrl::GetZoomSecondsPerPixel(pConfig ? pConfig->GetScalePosTime() : 10));
        const qint64 D = pPack ? qMax(pPack->GetFinishTime(), pPack->GetLastFinishTime()) - pPack->GetStartTime() : 0;
        const int nUnit = g_settings.nScrollUnit;
        const qint64 nLimit = (qint64(INT_MAX) / s - 2 * W) / nUnit;
        const qint64 nProject = ((D + nRoomAfterProject) / s - W) / nUnit;
        const int nMax = int(std::clamp<qint64>(qMin(nLimit, nProject), 0, INT_MAX));
        SetScrollRange(m_pHScroll, nMax, nMax / 80);
        if (CBaseCtrl::IsListKind(nKind) && pConfig) {
            const int R = qMax(1, pConfig->GetRowHeight(nKind));
            const int E = pChart->GetScrollExtent(false).height();
            SetScrollRange(m_pVScroll, qMax(0, (3 * R + E - H) / R), 1);
        } else
            SetScrollRange(m_pVScroll, nDefaultMax, nDefaultMax / 80);
        UpdateHScrollPos();
        UpdateVScrollPos();
    }
    if (m_pLowerLeft && m_pLowerChart && m_pLowerVScroll && m_pLowerChart->GetTypeCtrl() == 14 &&
        m_pBase->m_pMainPack) {
        const CConfig* pConfig = m_pBase->m_pMainPack->GetConfig();
        const int R = qMax(1, pConfig->GetRowHeight(14));
        const int E = m_pLowerChart->GetScrollExtent(false).height();
        SetScrollRange(m_pLowerVScroll, qMax(0, (3 * R + E - m_pLowerChart->height()) / R), 1);
        UpdateLowerVScrollPos();
    }
}

// --- input ---

void CBaseWnd::OnMouseWheelDelta(int nDelta, bool bControl)
{
    CTraceScope trace(u"CBaseWnd::OnMouseWheel");
    if (nDelta == 0)
        return;
    if (bControl)
        OnScroll(unsigned(nDelta > 0 ? SB_PAGELEFT : SB_PAGERIGHT) | (SB_NONE << 8), 0, false);
    else
        OnScroll(SB_NONE | (unsigned(nDelta > 0 ? SB_LINEUP : SB_LINEDOWN) << 8), 0, false);
}

void CBaseWnd::wheelEvent(QWheelEvent* pEvent)
{
    OnMouseWheelDelta(pEvent->angleDelta().y(), pEvent->modifiers() & Qt::ControlModifier);
    pEvent->accept();
}

bool CBaseWnd::OnKeyDown(int nKey, bool bControl)
{
    const unsigned H = SB_NONE << 8; // horizontal request, no vertical
    auto vertical = [](int nCode) { return SB_NONE | (unsigned(nCode) << 8); };
    unsigned nCode = 0;
    switch (nKey) {
    case Qt::Key_Up:
        nCode = vertical(bControl ? SB_PAGEUP : SB_LINEUP);
        break;
    case Qt::Key_Down:
        nCode = vertical(bControl ? SB_PAGEDOWN : SB_LINEDOWN);
        break;
    case Qt::Key_PageUp:
        nCode = vertical(SB_PAGEUP);
        break;
    case Qt::Key_PageDown:
        nCode = vertical(SB_PAGEDOWN);
        break;
    case Qt::Key_Home:
        nCode = bControl ? vertical(SB_TOP) : unsigned(SB_LEFT) | H;
        break;
    case Qt::Key_End:
        nCode = bControl ? vertical(SB_BOTTOM) : unsigned(SB_RIGHT) | H;
        break;
    case Qt::Key_Left:
        nCode = unsigned(bControl ? SB_PAGELEFT : SB_LINELEFT) | H;
        break;
    case Qt::Key_Right:
        nCode = unsigned(bControl ? SB_PAGERIGHT : SB_LINERIGHT) | H;
        break;
    default:
        return false;
    }
    OnScroll(nCode, 0, false);
    return true;
}

bool CBaseWnd::PreTranslateMessage(QObject* pReceiver, QEvent* pEvent)
{
    theLogger.Log(8000, u"< %s", u"CBaseWnd::PreTranslateMessage");
    if (pEvent->type() == QEvent::Wheel) {
        QWheelEvent* pWheel = static_cast<QWheelEvent*>(pEvent);
        OnMouseWheelDelta(pWheel->angleDelta().y(), pWheel->modifiers() & Qt::ControlModifier);
        return true;
    }
    if (pEvent->type() == QEvent::KeyPress) {
        QKeyEvent* pKey = static_cast<QKeyEvent*>(pEvent);
        // A focused list takes its keys first (an open cell editor has taken its own before
        // they got here); the view scrolls only with the keys the list leaves.
        if (auto* pList = dynamic_cast<CVelmoraxListCtrlExt*>(pReceiver); pList && pList->PreTranslateKey(pKey))
            return true;
        return OnKeyDown(pKey->key(), pKey->modifiers() & Qt::ControlModifier);
    }
    return CWndEx::PreTranslateMessage(pReceiver, pEvent);
}
