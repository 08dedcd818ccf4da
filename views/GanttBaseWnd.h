#pragma once

// The view window of the Gantt-type views: 2 (Gantt), 3 (time variance), 16 (effort
// variance) and 17 (cost variance). It owns the caption cell, the timescale, the Gantt list
// and the Gantt chart (and the fold button of the base), keeps list and chart in step
// vertically (the list's top row times the row height is the view type's vertical origin
// in CBase), relays the selection messages of the main view and the panes to the panes
// that draw the selection, and carries the fold command, the keyboard row navigation of the
// list and the two test hooks of the self-test mode.
//
// The panes other than the list (caption cell, timescale, chart) are made by MakePane, so
// that tests can put stand-ins in place; the list is always the Gantt list of the window's
// kind.
#include "views/BaseWnd.h"

class CGanttListCtrl;

class CGanttBaseWnd : public CBaseWnd
{
public:
    // Child ids.
    static constexpr int nIdVisor = 22110;
    static constexpr int nIdCalendar = 22070;
    static constexpr int nIdList = 22170;
    static constexpr int nIdChart = 22160;

    // The panes other than the list.
    enum EPane { paneVisor, paneCalendar, paneChart };

    explicit CGanttBaseWnd(int nViewType, QWidget* pParent = nullptr);
    ~CGanttBaseWnd() override;

    int GetViewType() const { return m_nViewType; }

    // Pane slots.
    CBaseCtrl* GetVisorCtrl() const override;
    CBaseCtrl* GetLeftCtrl() const override;
    CBaseCtrl* GetCalendarCtrl() const override;
    CBaseCtrl* GetChartCtrl() const override;
    CBaseCtrl* GetListCtrl() const override;
    QString GetColumnWidths() const override;
    QString GetColumnVisibles() const override;
    QString GetColumnOrders() const override;
    int GetListWidth() const override;
    int GetColumnsWidth(int nColumns) const override;
    void FitListColumnWidth() override;
    void ShowShapeInList(CShape* pShape) override;
    void Reload() override;
    void InvalidateAll() override;

    CGanttListCtrl* GetGanttList() const { return m_pList; }

    // The handlers of the window's messages (also reached by WindowProc).
    void OnFold();
    void OnSelectItemByKey(int nKey);
    void OnEditGrid();
    void OnDebugMouse(int nIndex, int nCount);
    void OnResync();

    // Key codes of the row navigation.
    static constexpr int VK_PRIOR = 0x21;
    static constexpr int VK_NEXT = 0x22;
    static constexpr int VK_END = 0x23;
    static constexpr int VK_HOME = 0x24;
    static constexpr int VK_UP = 0x26;
    static constexpr int VK_DOWN = 0x28;

protected:
    int OnCreateMessage() override;
    bool HasFoldButton() const override;
    void MakeLowerPanes(int nKind, CBaseCtrl*& pLowerLeft, CBaseCtrl*& pLowerChart) override;
    // Makes (does not create) a pane of the kind: the caption cell, timescale or Gantt chart.
    virtual CBaseCtrl* MakePane(EPane pane, int nKind);
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int m_nViewType;
    CBaseCtrl* m_pVisor = nullptr;
    CBaseCtrl* m_pCalendar = nullptr;
    CGanttListCtrl* m_pList = nullptr;
    CBaseCtrl* m_pChart = nullptr;
};
