#pragma once

// The shapes, links and groups that one paint of the Gantt chart hands to its painters.
//
// The chart shows the subtree of the filter pack: the packs and tasks whose parent is the
// filter pack or open, the links of the open packs and the links between projects whose
// common pack is open, the incompatibility groups, and the milestones inside closed packs.
// Of these only what can reach the clip is kept: a shape whose row band (row-list views) or
// whose bar around its network line (view type 1) meets the clip's vertical range, a link or
// a group whose rows span into it. So the painters' work follows the visible rows however
// long the project is; finding them is one walk over the tree. A link is also left out when
// its route cannot reach the clip's time range: its horizontal segments run on the rows of
// its ends, its vertical ones within a few bar heights (nLinkMarginPixels) of its tasks'
// times; a straight or delayed route is kept when its whole time span meets the clip.
//
// Rows: a shape's row is m_nRow (-1: not in the list). A task hidden in a closed pack is
// shown at the row of its nearest ancestor that has one (its display row). Row r's band is
// [F + r x H, F + (r + 1) x H) in model y (unscrolled pixels), H the row height and F the
// first-row offset of the view type.
//
// The lists refer to the shapes and never own them; the pane builds them for every paint.
// In the row-list views other than the baseline ones they come from the kept row index
// (CGanttChartRowIndex), so a paint touches only the rows of its clip; bWalk asks for the
// walk over the whole tree instead (the same lists).
#include <QRect>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <vector>

class CIncompatibl;
class CPack;
class CSerial;
class CShape;
class CTask;

class CGanttChartShapes
{
public:
    // A milestone inside a closed pack and the row it is shown at (its nearest ancestor's
    // row; -1 when no ancestor has one).
    struct SHiddenMilestone {
        CTask* pTask = nullptr;
        int nRow = -1;
    };

    // How far (pixels) a link's route may run beyond its tasks' times, besides the bar
    // heights: the route's steps, bevels, arrowhead and delay mark.
    static constexpr int nLinkMarginPixels = 16;

    // rectModel: the clip in model units, already widened by the bar heights;
    // dSecondsPerPixel: the pane's horizontal factor (0: links are not limited in time).
    CGanttChartShapes(CPack* pFilterPack, int nViewType, const QRect& rectModel, qint64 tOrigin = 0,
                      double dSecondsPerPixel = 0.0, bool bWalk = false);
    // Every row, visible or not (the export).
    struct SAllRows {
    };
    CGanttChartShapes(CPack* pFilterPack, int nViewType, SAllRows);

    // First-row offset F of a view type (nGanttListRowHeight for the lower Gantt chart).
    static int GetFirstRowOffset(int nViewType);
    // Whether the view type lays its shapes out in list rows (all but 0 and 1).
    static bool IsRowView(int nViewType) { return nViewType != 0 && nViewType != 1; }
    // The display row of a shape: its own, else its nearest ancestor's; -1 for none.
    static int GetDisplayRow(const CShape* pShape);
    // The middle line of a shape in view type 1, in unscaled model units.
    static int GetNetworkLine(const CShape* pShape);

    // The range of rows whose bands meet the clip (empty when nLastRow < nFirstRow).
    int GetFirstRow() const { return m_nFirstRow; }
    int GetLastRow() const { return m_nLastRow; }
    bool IsRowVisible(int nRow) const { return nRow >= m_nFirstRow && nRow <= m_nLastRow; }
    // Number of distinct list rows over every shown pack and task (and, with the baseline,
    // baseline task), visible or not; rows of -1 are not counted.
    int GetUsedRowCount() const { return m_nUsedRows; }

    const std::vector<CPack*>& GetPacks() const { return m_packs; }
    const std::vector<CTask*>& GetTasks() const { return m_tasks; }
    const std::vector<CPack*>& GetCorridorPacks() const { return m_corridorPacks; }
    const std::vector<CSerial*>& GetSerials() const { return m_serials; }
    const std::vector<CIncompatibl*>& GetIncompatibls() const { return m_incompatibls; }
    const std::vector<SHiddenMilestone>& GetHiddenMilestones() const { return m_hiddenMilestones; }
    // With the milestone lines shown (view types 2, 3 and 14): the milestones, shown or in
    // closed packs, whose display rows lie below the visible ones; their lines run up
    // through the clip.
    const std::vector<SHiddenMilestone>& GetMilestonesBelow() const { return m_milestonesBelow; }
    // The baseline (view types 3, 16, 17): packs and tasks of the main pack's baseline.
    const std::vector<CPack*>& GetPlanPacks() const { return m_planPacks; }
    const std::vector<CTask*>& GetPlanTasks() const { return m_planTasks; }
    // Baseline tasks whose UUID no task of the project has (view types 16 and 17).
    const std::vector<CTask*>& GetRemovedPlanTasks() const { return m_removedPlanTasks; }

    // Whether the shape's row band or network bar meets the clip.
    bool IsShapeVisible(const CShape* pShape) const;
    bool IsSerialVisible(const CSerial* pSerial) const;

    bool IsIncompatiblVisible(const CIncompatibl* pGroup) const;

private:
    void Collect(CPack* pFilterPack);
    // The lists from the row index; false when an element no longer stands where the index
    // holds it (the lists are then incomplete).
    bool CollectFromIndex(CPack* pFilterPack, bool bRebuild);
    void CollectShapes(CPack* pFilterPack);
    void CollectSerials(CPack* pFilterPack);
    void CollectIncompatibls(CPack* pFilterPack);
    void CollectBaseline(CPack* pFilterPack);
    void CountRow(int nRow);
    // Whether the milestones below the visible rows are kept (their lines are drawn).
    bool KeepsMilestonesBelow() const;
    // Whether the task is a milestone whose time lies in the clip's time range.
    bool IsMilestoneInClipTime(const CTask* pTask) const;
    // Of the milestones below the visible rows with one time, keeps the last.
    void KeepLastMilestoneOfEachTime();
    // Whether the route of a link whose rows meet the clip can reach the clip's time range
    // (yStart, yFinish: the anchors of its ends).
    bool IsRouteInTimeRange(const CSerial* pSerial, int yStart, int yFinish) const;
    // Whether the vertical span [nTop, nBottom] (model units) meets the clip.
    bool IsSpanVisible(int nTop, int nBottom) const;
    // The vertical anchor of a shape in model units; false when it is not shown.
    bool GetAnchor(const CShape* pShape, int& y) const;

    int m_nViewType;
    QRect m_rectModel;
    qint64 m_tOrigin = 0;
    double m_dSecondsPerPixel = 0.0;
    int m_nRowHeight = 1;
    int m_nFirstRowOffset = 0;
    int m_nFirstRow = 0;
    int m_nLastRow = -1;
    int m_nUsedRows = 0;
    std::vector<CPack*> m_packs;
    std::vector<CTask*> m_tasks;
    std::vector<CPack*> m_corridorPacks;
    std::vector<CSerial*> m_serials;
    std::vector<CIncompatibl*> m_incompatibls;
    std::vector<SHiddenMilestone> m_hiddenMilestones;
    std::vector<SHiddenMilestone> m_milestonesBelow;
    std::vector<CPack*> m_planPacks;
    std::vector<CTask*> m_planTasks;
    std::vector<CTask*> m_removedPlanTasks;
    // Working sets of the collection: the rows counted, the UUIDs of the shown tasks.
    std::vector<bool> m_rowsUsed;
    QSet<QString> m_shownUuids;
};
