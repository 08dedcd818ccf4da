#include "views/GanttBaseWnd.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "controls/MultiEditListCtrlExt.h"
#include "foundation/TraceScope.h"
#include "views/CalendarCtrl.h"
#include "views/GanttCtrl.h"
#include "views/GanttListCtrl.h"
#include "views/MinCtrl.h"
#include "views/ViewMessages.h"
#include "views/VisorCtrl.h"

#include <QCoreApplication>
#include <QMouseEvent>

CGanttBaseWnd::CGanttBaseWnd(int nViewType, QWidget* pParent) : CBaseWnd(pParent), m_nViewType(nViewType)
{
    OnCommand(CMinCtrl::nCtrlId, [this] { OnFold(); });
    // The list marks the rows of a selection of several elements as the chart frames them.
    OnMessage(WM_VIEW_DRAWSELECTION, [this](quintptr, qintptr) -> qintptr {
        if (m_pChart)
            m_pChart->DrawSelection();
        if (m_pList)
            m_pList->MarkSelection();
        return 0;
    });
    OnMessage(WM_VIEW_INVALIDATESELECTION, [this](quintptr, qintptr) -> qintptr {
        if (m_pChart)
            m_pChart->InvalidateSelection();
        if (m_pBase && m_pBase->m_pSelectShapes)
            m_pBase->m_pSelectShapes->RemoveAll();
        if (m_pChart)
            m_pChart->update();
        if (m_pList)
            m_pList->MarkSelection();
        return 0;
    });
    OnMessage(WM_VIEW_SHOWSHAPE, [this](quintptr, qintptr) -> qintptr {
        if (m_pList)
            m_pList->ShowShape();
        return 0;
    });
    OnMessage(WM_VIEW_RESYNC, [this](quintptr, qintptr) -> qintptr {
        OnResync();
        return 1;
    });
    OnMessage(WM_VIEW_DEBUGITEM, [this](quintptr wParam, qintptr) -> qintptr {
        if (!m_pList)
            return 0;
        CMultiEditListCtrlExt& list = m_pList->GetList();
        const int nRow = int(wParam);
        if (nRow >= 0 && nRow < list.GetRowCount()) {
            list.SetSelectedItem(nRow);
            list.EnsureVisible(nRow, true);
        }
        return 0;
    });
    OnMessage(WM_VIEW_DEBUGMOUSE, [this](quintptr wParam, qintptr lParam) -> qintptr {
        OnDebugMouse(int(wParam), int(lParam));
        return 0;
    });
    OnMessage(WM_VIEW_SELECTITEM, [this](quintptr wParam, qintptr) -> qintptr {
        OnSelectItemByKey(int(wParam));
        return 0;
    });
    OnMessage(WM_VIEW_EDITGRID, [this](quintptr, qintptr) -> qintptr {
        OnEditGrid();
        return 0;
    });
}

CGanttBaseWnd::~CGanttBaseWnd() = default;

CBaseCtrl* CGanttBaseWnd::MakePane(EPane pane, int nKind)
{
    switch (pane) {
    case paneVisor:
        return new CVisorCtrl(nKind, this);
    case paneCalendar:
        return new CCalendarCtrl(nKind, this);
    default:
        return new CGanttCtrl(nKind, this);
    }
}

int CGanttBaseWnd::OnCreateMessage()
{
    CTraceScope trace(u"CGanttBaseWnd::OnCreate");
    if (CBaseWnd::OnCreateMessage() == -1)
        return -1;
    m_pVisor = MakePane(paneVisor, m_nViewType);
    m_pCalendar = MakePane(paneCalendar, m_nViewType);
    m_pCalendar->m_bMilestoneDate = true;
    m_pChart = MakePane(paneChart, m_nViewType);
    m_pList = new CGanttListCtrl(m_nViewType, this);
    for (CBaseCtrl* pPane : {m_pVisor, m_pCalendar, m_pChart, static_cast<CBaseCtrl*>(m_pList)})
        pPane->SetBase(m_pBase);
    m_pVisor->Create(this, QRect(), nIdVisor);
    m_pCalendar->Create(this, QRect(), nIdCalendar);
    m_pChart->Create(this, QRect(), nIdChart);
    m_pList->Create(this, QRect(), nIdList);
    if (CMinCtrl* pFold = GetFoldButton())
        pFold->SetCaption(m_pList->IsFolded() ? QStringLiteral(">>") : QStringLiteral("<<"));
    RecalcLayout(width(), height());
    return 0;
}

bool CGanttBaseWnd::HasFoldButton() const
{
    return true;
}

void CGanttBaseWnd::MakeLowerPanes(int nKind, CBaseCtrl*& pLowerLeft, CBaseCtrl*& pLowerChart)
{
    if (nKind != 14) {
        CBaseWnd::MakeLowerPanes(nKind, pLowerLeft, pLowerChart);
        return;
    }
    pLowerLeft = new CGanttListCtrl(14, this);
    pLowerChart = MakePane(paneChart, 14);
}

void CGanttBaseWnd::paintEvent(QPaintEvent*)
{
    // The panes cover the window.
}

// --- pane slots ---

CBaseCtrl* CGanttBaseWnd::GetVisorCtrl() const
{
    return m_pVisor;
}

CBaseCtrl* CGanttBaseWnd::GetLeftCtrl() const
{
    return m_pList;
}

CBaseCtrl* CGanttBaseWnd::GetCalendarCtrl() const
{
    return m_pCalendar;
}

CBaseCtrl* CGanttBaseWnd::GetChartCtrl() const
{
    return m_pChart;
}

CBaseCtrl* CGanttBaseWnd::GetListCtrl() const
{
    return m_pList;
}

QString CGanttBaseWnd::GetColumnWidths() const
{
    return m_pList ? m_pList->GetList().GetColumnWidthsText() : QString();
}

QString CGanttBaseWnd::GetColumnVisibles() const
{
    return m_pList ? m_pList->GetList().GetColumnVisibilityText() : QString();
}

QString CGanttBaseWnd::GetColumnOrders() const
{
    return m_pList ? m_pList->GetList().GetColumnOrderText() : QString();
}

int CGanttBaseWnd::GetListWidth() const
{
    if (!m_pList)
        return CBaseWnd::GetListWidth();
    const CMultiEditListCtrlExt& list = m_pList->GetList();
    if (m_pList->IsFolded())
        return list.GetShownColumnCount() > 0 ? list.GetPositionWidth(0) : 0;
    return list.GetTotalColumnWidth();
}

int CGanttBaseWnd::GetColumnsWidth(int nColumns) const
{
    return m_pList ? m_pList->GetColumnsWidth(nColumns) : 0;
}

void CGanttBaseWnd::FitListColumnWidth()
{
    if (m_pList)
        m_pList->FitColumnWidth();
}

void CGanttBaseWnd::ShowShapeInList(CShape*)
{
    if (m_pList)
        m_pList->ShowShape();
}

void CGanttBaseWnd::Reload()
{
    ReloadLowerPane();
    if (m_pList)
        m_pList->Reload();
}

void CGanttBaseWnd::InvalidateAll()
{
    CBaseWnd::InvalidateAll();
    if (m_pList)
        m_pList->Update();
}

// --- messages ---

void CGanttBaseWnd::OnFold()
{
    if (!m_pList)
        return;
    m_pList->SetFolded(!m_pList->IsFolded());
    if (CMinCtrl* pFold = GetFoldButton()) {
        pFold->SetCaption(m_pList->IsFolded() ? QStringLiteral(">>") : QStringLiteral("<<"));
        pFold->update();
    }
}

void CGanttBaseWnd::OnResync()
{
    if (!m_pList || !m_pBase || !m_pBase->m_pMainPack)
        return;
    const int nType = m_nViewType == CBase::nTypeControlFavorit ? m_pBase->m_typeControlBase : m_nViewType;
    if (nType < 0 || nType >= CBase::nViewTypes)
        return;
    const CConfig* pConfig = m_pBase->m_pMainPack->GetConfig();
    m_pBase->m_ptScroll[nType].setY(m_pList->GetList().GetTopIndex() * pConfig->GetRowHeight(nType));
    if (m_pChart)
        m_pChart->update();
}

void CGanttBaseWnd::OnSelectItemByKey(int nKey)
{
    if (!m_pList)
        return;
    CMultiEditListCtrlExt& list = m_pList->GetList();
    // The last row that may be selected: the editable lists end with three empty rows.
    const int nLast = list.GetRowCount() - (m_pList->IsEditableKind() ? 3 : 1);
    if (nLast < 0)
        return;
    int r = list.GetSelectedItem();
    switch (nKey) {
    case VK_UP:
        --r;
        break;
    case VK_DOWN:
        ++r;
        break;
    case VK_PRIOR:
        r -= list.GetCountPerPage();
        break;
    case VK_NEXT:
        r += list.GetCountPerPage();
        break;
    case VK_HOME:
        r = 0;
        break;
    case VK_END:
        r = nLast;
        break;
    default:
        break;
    }
    r = qMin(qMax(r, 0), nLast);
    list.SetSelectedItem(r);
    list.EnsureVisible(r, true);
}

void CGanttBaseWnd::OnEditGrid()
{
    if (!m_pList)
        return;
    CMultiEditListCtrlExt& list = m_pList->GetList();
    const int nNewItem = list.GetRowCount() - 3;
    int r = list.GetSelectedItem();
    if (m_pList->IsEditableKind() && r >= nNewItem)
        r = nNewItem;
    list.EditCell(r, 0);
}

void CGanttBaseWnd::OnDebugMouse(int nIndex, int nCount)
{
    if (!m_pChart || !m_pList || nCount <= 0)
        return;
    const int W = m_pChart->width();
    const int H = m_pChart->height();
    const int r = m_pList->GetList().GetRowHeight();
    const int Y = qMin(r * (nCount / 3), H);
    const int x = (W - 1) + int((1.0 - double(W / nCount)) / double(nCount) * double(nIndex));
    const int y = Y + int((1.0 - double(Y)) / double(nCount) * double(nIndex));
    const QPoint point(x, y);
    m_pChart->m_pointPress = point;
    m_pChart->m_bLeftButton = true;
    if (m_pBase)
        m_pBase->ClearEditPointers();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(point), m_pChart->mapToGlobal(QPointF(point)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_pChart, &release);
}
