#pragma once

// The view window of the Gantt network view (view type 1): the caption cell and the
// timescale above, the corridor pane on the left and the Gantt chart of view type 1 beside
// it. The chart and the timescale scroll together in time, the corridor and the chart
// vertically. It relays the selection messages to the corridor, then the chart. The panes
// are made by MakePane, so that tests can put stand-ins in place.
#include "views/BaseWnd.h"

class CGanttTechnologyWnd : public CBaseWnd
{
public:
    static constexpr int nIdVisor = 22110;
    static constexpr int nIdCalendar = 22070;
    static constexpr int nIdCorridor = 22090;
    static constexpr int nIdChart = 22160;

    enum EPane { paneVisor, paneCalendar, paneCorridor, paneChart };

    explicit CGanttTechnologyWnd(QWidget* pParent = nullptr);
    ~CGanttTechnologyWnd() override;

    CBaseCtrl* GetVisorCtrl() const override;
    CBaseCtrl* GetLeftCtrl() const override;
    CBaseCtrl* GetCalendarCtrl() const override;
    CBaseCtrl* GetChartCtrl() const override;

protected:
    int OnCreateMessage() override;
    // Makes (does not create) a pane of view type 1.
    virtual CBaseCtrl* MakePane(EPane pane);
    void paintEvent(QPaintEvent* pEvent) override;

private:
    CBaseCtrl* m_pVisor = nullptr;
    CBaseCtrl* m_pCalendar = nullptr;
    CBaseCtrl* m_pCorridor = nullptr;
    CBaseCtrl* m_pChart = nullptr;
};
