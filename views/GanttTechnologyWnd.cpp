#include "views/GanttTechnologyWnd.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Shapes.h"
#include "foundation/TraceScope.h"
#include "views/CalendarCtrl.h"
#include "views/CorridorCtrl.h"
#include "views/GanttCtrl.h"
#include "views/ViewMessages.h"
#include "views/VisorCtrl.h"

namespace
{
constexpr int nViewType = 1;
} // namespace

CGanttTechnologyWnd::CGanttTechnologyWnd(QWidget* pParent) : CBaseWnd(pParent)
{
    OnMessage(WM_VIEW_DRAWSELECTION, [this](quintptr, qintptr) -> qintptr {
        for (CBaseCtrl* pPane : {m_pCorridor, m_pChart})
            if (pPane)
                pPane->DrawSelection();
        return 0;
    });
    OnMessage(WM_VIEW_INVALIDATESELECTION, [this](quintptr, qintptr) -> qintptr {
        for (CBaseCtrl* pPane : {m_pCorridor, m_pChart})
            if (pPane)
                pPane->InvalidateSelection();
        if (m_pBase && m_pBase->m_pSelectShapes)
            m_pBase->m_pSelectShapes->RemoveAll();
        for (CBaseCtrl* pPane : {m_pCorridor, m_pChart})
            if (pPane)
                pPane->update();
        return 0;
    });
}

CGanttTechnologyWnd::~CGanttTechnologyWnd() = default;

CBaseCtrl* CGanttTechnologyWnd::MakePane(EPane pane)
{
    switch (pane) {
    case paneVisor:
        return new CVisorCtrl(nViewType, this);
    case paneCalendar:
        return new CCalendarCtrl(nViewType, this);
    case paneCorridor:
        return new CCorridorCtrl(nViewType, this);
    default:
        return new CGanttCtrl(nViewType, this);
    }
}

int CGanttTechnologyWnd::OnCreateMessage()
{
    CTraceScope trace(u"CGanttTechnologyWnd::OnCreate");
    if (CBaseWnd::OnCreateMessage() == -1)
        return -1;
    m_pVisor = MakePane(paneVisor);
    m_pCalendar = MakePane(paneCalendar);
    m_pCalendar->m_bMilestoneDate = true;
    m_pCorridor = MakePane(paneCorridor);
    m_pChart = MakePane(paneChart);
    for (CBaseCtrl* pPane : {m_pVisor, m_pCalendar, m_pCorridor, m_pChart})
        pPane->SetBase(m_pBase);
    m_pVisor->Create(this, QRect(), nIdVisor);
    m_pCalendar->Create(this, QRect(), nIdCalendar);
    m_pCorridor->Create(this, QRect(), nIdCorridor);
    m_pChart->Create(this, QRect(), nIdChart);
    RecalcLayout(width(), height());
    return 0;
}

void CGanttTechnologyWnd::paintEvent(QPaintEvent*)
{
    // The panes cover the window.
}

CBaseCtrl* CGanttTechnologyWnd::GetVisorCtrl() const
{
    return m_pVisor;
}

CBaseCtrl* CGanttTechnologyWnd::GetLeftCtrl() const
{
    return m_pCorridor;
}

CBaseCtrl* CGanttTechnologyWnd::GetCalendarCtrl() const
{
    return m_pCalendar;
}

CBaseCtrl* CGanttTechnologyWnd::GetChartCtrl() const
{
    return m_pChart;
}
