#pragma once

// The view window of the PERT view (view type 0): the corridor pane on the left and the
// PERT chart beside it, scrolled together vertically (the corridor never horizontally).
// It relays the selection messages of the main view and of its panes to both panes, the
// corridor first. Its panes are made by MakePane, so that tests can put stand-ins in place.
#include "views/BaseWnd.h"

class CCorridorCtrl;

class CPertWnd : public CBaseWnd
{
public:
    static constexpr int nIdCorridor = 22090;
    static constexpr int nIdChart = 22230;

    enum EPane { paneCorridor, paneChart };

    explicit CPertWnd(QWidget* pParent = nullptr);
    ~CPertWnd() override;

    CBaseCtrl* GetLeftCtrl() const override;
    CBaseCtrl* GetChartCtrl() const override;

protected:
    int OnCreateMessage() override;
    // Makes (does not create) a pane: the corridor pane or the PERT chart.
    virtual CBaseCtrl* MakePane(EPane pane);
    void paintEvent(QPaintEvent* pEvent) override;

private:
    CBaseCtrl* m_pCorridor = nullptr;
    CBaseCtrl* m_pChart = nullptr;
};
