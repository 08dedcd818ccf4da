#pragma once

// The window side as the view tools reach it: the main view of a document (time scale,
// analysis view, saved views), its view window's list and table rows, the main frame's
// layout and the properties panel. The program installs its adapter at start-up
// (SetMcpViewWindow); tests install a recording one. Without one every window step fails
// cleanly as "no view", "no main frame" or "no panel". User-interface thread only.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class CKalmoroDoc;
class CResourceNode;

// The main frame's layout: client and window size in pixels, dpi and the bar states.
struct SMainFrameLayoutInfo {
    int nClientWidth = 0;
    int nClientHeight = 0;
    int nWindowWidth = 0;
    int nWindowHeight = 0;
    int nDpi = 96;
    bool bMaximized = false;
    bool bPropertiesBarVisible = false;
    bool bStatusBarVisible = false;
    bool bRibbonMinimized = false;
};

// A client's layout request: each part says whether it was given.
struct SMcpWindowLayoutRequest {
    bool bSetSize = false;
    int nWidth = 0;
    int nHeight = 0;
    bool bSetPropertiesBar = false;
    bool bPropertiesBarVisible = false;
    bool bSetStatusBar = false;
    bool bStatusBarVisible = false;
    bool bSetRibbon = false;
    bool bRibbonMinimized = false;
};

// An analysis view that an MCP client describes; every part says whether it was given.
struct SMcpAnalysisView {
    template <class T> struct SGiven {
        bool bGiven = false;
        T value{};
        void Set(T v)
        {
            bGiven = true;
            value = v;
        }
    };
    SGiven<int> view; // the view type
    bool bStructure = false;
    int nStructure = 0;
    int nCombination = -1;
    bool bPeriod = false;
    qint64 tStart = 0;
    qint64 tFinish = 0;
    SGiven<int> resourceView;
    SGiven<int> controlAdd;
    bool bChart = false;
    int nChartCtrl = 20;
    int nChartStructure = 103;
    SGiven<int> showSumm, showItemTaskChart, showItemTaskValue, showItemCapacity, showCalendarCycle, groupTask,
        groupItem;
    bool bFilterReset = false;
    SGiven<bool> problemResource, useResource, hideCompleted;
    bool bResources = false;
    QList<int> resources[6];
    bool bCalendars = false;
    QList<int> calendars;
    bool AsksFilter() const
    {
        return bFilterReset || problemResource.bGiven || useResource.bGiven || hideCompleted.bGiven || bResources ||
               bCalendars;
    }
    bool AsksDisplay() const
    {
        return showSumm.bGiven || showItemTaskChart.bGiven || showItemTaskValue.bGiven || showItemCapacity.bGiven ||
               showCalendarCycle.bGiven || groupTask.bGiven || groupItem.bGiven;
    }
};

// The list on the left of the visible view, by column index (the list's own numbering).
class CMcpColumnList
{
public:
    virtual ~CMcpColumnList() = default;
    // The number of columns the list defines.
    virtual int GetColumnCount() const = 0;
    // "%d," per column in index order (trailing comma cut), widths in neutral units.
    virtual QString GetColumnWidthsText() = 0;
    // Column indices in display order (all columns, hidden ones included).
    virtual QList<int> GetDisplayOrder() const = 0;
    virtual QString GetColumnOrderText() const = 0;
    virtual QString GetCaption(int nColumn) const = 0;
    virtual bool IsVisible(int nColumn) const = 0;
    // Whether the header's context menu offers the column.
    virtual bool IsToggleable(int nColumn) const = 0;
    // The width in pixels the column was created with.
    virtual int GetCreatedWidth(int nColumn) const = 0;
    // Pixels per neutral unit.
    virtual double GetWidthFactor() const = 0;
    // As the user's toggle in the header's menu (the parent is told).
    virtual void ToggleVisible(int nColumn) = 0;
    // The pixel width on the column's display position; the list then keeps the widths.
    virtual void SetWidth(int nColumn, int nPixels) = 0;
    // The list takes the order and its parent is told to store the layout.
    virtual void SetColumnOrderText(const QString& strOrder) = 0;
};

class CMcpViewWindow
{
public:
    virtual ~CMcpViewWindow() = default;

    // --- the document's main view ---
    // Whether the document's first view is a main view with a view window.
    virtual bool HasView(CKalmoroDoc& doc) = 0;
    // The time scale in one undo step (none at the current level); false when refused.
    virtual bool ApplyTimeScale(CKalmoroDoc& doc, int nLevel) = 0;
    // The analysis view in one undo step, then the view switched or rebuilt; false when
    // refused or rolled back.
    virtual bool ApplyAnalysisView(CKalmoroDoc& doc, const SMcpAnalysisView& request) = 0;
    // Shows saved view nIndex of the main pack as the favourites menu does.
    virtual void SelectFavorit(CKalmoroDoc& doc, int nIndex) = 0;
    // The list of the visible view window; null when it has none.
    virtual CMcpColumnList* GetColumnList(CKalmoroDoc& doc) = 0;

    // --- the rows of a resource or capacity view's table window ---
    // The list row of a structure node, -1 when it is not listed (or no table window).
    virtual int GetRowOfNode(CKalmoroDoc& doc, const CResourceNode* pNode) = 0;
    virtual bool HasCollapsedRow(CKalmoroDoc& doc) = 0;
    virtual bool HasExpandedRow(CKalmoroDoc& doc) = 0;
    // nLevels 1-3 opens down to that depth; nAllLevels every level; 0 closes every row.
    static constexpr int nAllLevels = 99;
    virtual void ExpandToLevel(CKalmoroDoc& doc, int nLevels) = 0;
    // One step: every visible closed row with children opened, or every open row without an
    // open child closed.
    virtual void StepExpand(CKalmoroDoc& doc) = 0;
    virtual void StepCollapse(CKalmoroDoc& doc) = 0;
    // Exactly the rows of these nodes open.
    virtual bool OpenNodes(CKalmoroDoc& doc, const QList<const CResourceNode*>& nodes) = 0;
    virtual bool SetRowOpen(CKalmoroDoc& doc, int nRow, bool bOpen) = 0;
    // Selects the row and scrolls it into view; false for a row outside the list.
    virtual bool SelectRow(CKalmoroDoc& doc, int nRow) = 0;
    // The row of the task among the task lines that follow group row nRow; -1 when none.
    virtual int FindChildRow(CKalmoroDoc& doc, int nRow, qint64 nTaskId) = 0;

    // --- the main frame ---
    virtual bool HasMainFrame() = 0;
    virtual void GetLayoutInfo(SMainFrameLayoutInfo& info) = 0;
    virtual bool ApplyWindowLayout(const SMcpWindowLayoutRequest& request, QString& strError) = 0;

    // --- the properties panel ---
    virtual bool HasPanel() = 0;
    // The selection kind the panel shows (-1 without a panel).
    virtual int GetPanelKind() = 0;
    // The id of the task (kind 0) or pack (kinds 1-4) the panel shows; -1 for none.
    virtual qint64 GetPanelElementId() = 0;
    virtual QString GetActivePageKey() = 0;
    virtual QStringList GetVisiblePageKeys() = 0;
    // Makes the page with the key current: 1 done, 0 the sheet refused, -1 no page of the
    // panel has the key.
    virtual int SelectPanelPage(const QString& strKey) = 0;
};

// The installed window side, not owned; null while none is installed.
CMcpViewWindow* GetMcpViewWindow();
// Installs pWindow (null to remove) and returns the one installed before.
CMcpViewWindow* SetMcpViewWindow(CMcpViewWindow* pWindow);
