#include "views/PertWnd.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Shapes.h"
#include "foundation/TraceScope.h"
#include "views/CorridorCtrl.h"
#include "views/PertCtrl.h"
#include "views/ViewMessages.h"

CPertWnd::CPertWnd(QWidget* pParent) : CBaseWnd(pParent)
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

CPertWnd::~CPertWnd() = default;

CBaseCtrl* CPertWnd::MakePane(EPane pane)
{
    if (pane == paneCorridor)
        return new CCorridorCtrl(0, this);
    return new CPertCtrl(this);
}

int CPertWnd::OnCreateMessage()
{
    CTraceScope trace(u"CPertWnd::OnCreate");
    if (CBaseWnd::OnCreateMessage() == -1)
        return -1;
    m_pCorridor = MakePane(paneCorridor);
    m_pChart = MakePane(paneChart);
    for (CBaseCtrl* pPane : {m_pCorridor, m_pChart})
        pPane->SetBase(m_pBase);
    m_pCorridor->Create(this, QRect(), nIdCorridor);
    m_pChart->Create(this, QRect(), nIdChart);
    RecalcLayout(width(), height());
    return 0;
}

void CPertWnd::paintEvent(QPaintEvent*)
{
    // The panes cover the window.
}

CBaseCtrl* CPertWnd::GetLeftCtrl() const
{
    return m_pCorridor;
}

CBaseCtrl* CPertWnd::GetChartCtrl() const
{
    return m_pChart;
}
