#pragma once

// A pack: the project, a subproject or a work package.
#include "BaseCalss/model/Shape.h"
#include "BaseCalss/files/ArrFavorit.h"
#include "BaseCalss/config/LazyConfig.h"
#include "BaseCalss/model/Incompatibls.h"
#include "BaseCalss/model/Packs.h"
#include "BaseCalss/model/Plans.h"
#include "BaseCalss/pool/ResourceColors.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Tasks.h"
#include "foundation/WinRecords.h"

#include <QPoint>
#include <QSize>
#include <QString>

class CArchive;
class CResourceFilter;
class CResourceQuantitys;
class CResourceReference;
class CShapeIndex;
class CShapes;

class CPack : public CShape
{
public:
    // --- pack ---
    // A pack owns its sub-packs, tasks, links, groups, temporary and uuid links,
    // baselines, saved views and comparison packs; the typed lists never delete. Only the
    // root's pool mode, pool and configuration are consulted. Tree operations visit the
    // tasks first and the sub-packs second.
    CPack();
    ~CPack() override;
    CPack(const CPack&) = delete;
    CPack& operator=(const CPack&) = delete;

    // Shape interface.
    qint64 SetViewOrder(qint64 nNumber) override;
    int GetCorridorTop(bool bGanttRows) const override;
    int GetCorridorFirstTop(bool bGanttRows) const override;
    int GetCorridorBottom(bool bGanttRows) const override;
    bool IsExpanded() const override;
    double GetPaymentCost() const override;
    int GetPrtH() const override;
    int GetPrtV1() const override;
    int GetPrtV2() const override;
    int GetGntV1() const override;
    int GetGntV2() const override;
    COLORREF GetColorrefFontIn() const override;
    COLORREF GetColorrefFontOut() const override;
    LOGFONTW GetLogfontIn() const override;
    LOGFONTW GetLogfontOut() const override;
    double GetPercent() const override;
    qint64 GetLabourIntensity() const override;
    qint64 GetLabourIntensityDone() const override;
    qint64 GetLabourIntensityCompensator() const override;
    qint64 GetProgressTime() const override;
    qint64 GetLastFinishTime() const override;
    int GetBuildMark() const override;
    bool IsPack() const override;
    CConfig* GetConfig() const override;
    qint64 GetDuration() const override;
    qint64 GetWorkSecondsPerDay() const override;
    qint64 GetWorkSecondsPerWeek() const override;
    int GetCategoryId() const override;
    int GetStatusId() const override;
    CResourceReference* GetReference() const override;
    bool IsPlanDifferent() const override;
    bool IsResourceTypeEmpty(int nKind) const override;
    bool IsAnyResourceInFilter(const CResourceFilter& filter) const override;
    bool IsIndirectResourceInFilter(CResourceReference* pReference, int nKind,
                                    const CResourceFilter& filter) const override;
    bool IsResourceOverload(const CResourceFilter* pFilter) const override;
    bool IsTextMatch(const QString& strText) const override;
    void CollectEmployeeTimes(CMapPlus<int, qint64>& mapStart, CMapPlus<int, qint64>& mapFinish) const override;
    void AddResourcesToFilter(CResourceFilter& filter, int nMode) const override;
    // Packs ask tasks and sub-packs for the same filter and window with mode 0.
    double GetCost(const CResourceFilter* pFilter, const STimeWindow* pWindow, int nMode) const override;
    void GetQuantitys(CResourceQuantitys& curve, const CResourceFilter* pFilter, const STimeWindow* pWindow,
                      double dFactor, int nFlag) const override;
    void GetWorkQuantitys(CResourceQuantitys& curve, qint64 tFrom, qint64 tTo) const override;
    void GetPlanQuantitys(CResourceQuantitys& curve) const override;
    void GetRemainingQuantitys(CResourceQuantitys& curve, int nFlag) const override;
    double GetEmployeeBalance(const CResourceFilter* pFilter, int nValue) const override;
    double GetMachineBalance(const CResourceFilter* pFilter) const override;
    void GetPlanPeriodCosts(CPeriodCosts& list) const override;
    void GetPeriodCosts(CPeriodCosts& list, int nFlag) const override;
    int GetConflictState(int nKind) const override;
    QString GetConflictText(int nKind) const override;
    void RenewUUID() override;
    void ClearContents(bool bDelete = true) override;

    // Inline accessors.
    CResourceShareds& GetResourceShareds(int nKind) { return m_resourceShareds[nKind]; }
    const CResourceShareds& GetResourceShareds(int nKind) const { return m_resourceShareds[nKind]; }
    int GetCustomerId() const { return m_nCustomerId; }
    int GetRootReferenceMode() const;

    // Lookups: the element or null; live tree only; uuids compared exactly. Answered from
    // the root's index (see RegisterShape), never by walking the tree.
    CShape* GetShapeById(qint64 nId) const;
    CPack* GetPackById(qint64 nId) const;
    CTask* GetTaskById(qint64 nId) const;
    CShape* GetShapeByUUID(const QString& strUUID) const;
    CPack* GetPackByUUID(const QString& strUUID) const;
    CTask* GetTaskByUUID(const QString& strUUID) const;
    CTask* GetTaskByNumberText(const QString& strText) const;
    CPack* GetPackAtCorridorY(int nY);

    // The index behind the lookups, held by the root and kept in step by the operations
    // that insert or remove shapes. Call RegisterShape after appending a shape (with its
    // id and uuid set) to a pack's m_tasks or m_packs (a pack enters with its subtree),
    // UnregisterShape before a shape leaves its list or is deleted (~CTask calls it on its
    // parent), and InvalidateIndex after bulk changes of ids, uuids or lists (archive and
    // XML reading, renumbering); the index is then rebuilt at the next lookup. Any pack of
    // the tree may be asked; the call goes to the root.
    void RegisterShape(CShape* pShape);
    void UnregisterShape(CShape* pShape);
    void InvalidateIndex();
    // Enters a registered shape again under its current id and uuid (CShape::SetId and
    // SetUUID call it); a shape the index does not hold is left alone.
    void RekeyShape(CShape* pShape);

    // The start no child of the pack may precede, and the finish none may pass: the pack's
    // own when it is fixed or the root, else those of the nearest fixed shape above it.
    qint64 GetChildStartBound() const;
    qint64 GetChildFinishBound() const;

    // Queries over the subtree.
    bool IsAncestorOf(const CShape* pShape) const;

    // Nesting: a root is at depth 0, a sub-pack one level below its parent. A tree holds
    // packs down to nMaxDepth, the deepest the archive reader reads; every step that nests
    // packs deeper asks GetDepthWith first and refuses what would go past the bound.
    static constexpr int nMaxDepth = 1000;
    int GetDepth() const;
    // The levels of packs below this one, 0 without sub-packs; walks the tree without
    // recursion, so any tree can be measured.
    int GetLevelsBelow() const;
    // The depth of the deepest pack among the shapes and below them once they are children
    // of this pack; this pack's depth when none of them is a pack.
    int GetDepthWith(const CShapes& shapes) const;
    int GetDepthWith(const CPack& pack) const;
    int CountShapesInRow(int nRow) const;
    qsizetype GetTaskCount() const;
    bool HasTimeSheetTasks() const;
    bool HasClosedSubpack() const;
    bool HasOpenSubpack() const;
    bool IsInProjectFilter(const CResourceFilter& filter) const;
    QPoint GetFreePertPosition(int nRow) const;
    // Width and height the subtree covers in a view type: the largest right and bottom edge of
    // its rectangles (time origin for the time views); in the network views also the corridor
    // bottoms of the sub-packs, in the variance views at the root also the baselines' tasks.
    QSize GetExtent(int nViewType, qint64 tOrigin = 0) const;
    void TakeUserFieldNames(const CPack& other);

    // Collectors: append to the caller's list, never empty it.
    void GetAllShapes(CShapes& list) const;
    void GetAllTasks(CTasks& list) const;
    void GetAllPacks(CPacks& list) const;
    // nTypeLink 6 = every type; bOnlyOpen: a closed pack adds nothing and is not entered.
    void GetAllSerials(CSerials& list, int nTypeLink, bool bOnlyOpen) const;
    void GetAllIncompatiblSerials(CSerials& list) const;
    void GetAllSortSerials(CSerials& list) const;
    void GetAllIncompatibls(CIncompatibls& list) const;
    void GetAllResourceShareds(CResourceShareds& list, int nKind) const;
    // Direct tasks and sub-packs by WBS code, then id; sets their m_nSortKey to the code.
    void GetChildrenSorted(CShapes& list) const;
    void GetAllTasksSorted(CTasks& list) const;
    void GetVisibleShapesInOutline(CShapes& list) const;
    void GetStartTasks(CTasks& list) const;
    void GetEndTasks(CTasks& list) const;

    // Ids and uuids.
    qint64 GetMaxId() const;
    // The same by a walk of the subtree (at least 0), which neither builds nor reads the
    // root's index: for a tree that is about to change its ids or its root.
    qint64 GetMaxIdByWalk() const;
    qint64 GetMinId() const;
    void OffsetIds(qint64 nOffset);
    void EnsureUUIDs();

    // Open and closed packs.
    void SetExpanded(bool bExpanded);
    bool ExpandNextLevel();
    bool CollapseLastLevel();
    bool ExpandToLevel(int nDepth);
    bool ExpandAll();
    bool CollapseAll();

    // Roll-ups and their preparation (PackRollup.cpp).
    void UpdateTimeFromChildren();
    void BuildIncompatiblSerials();
    void ClearIncompatiblSerials();
    void RoundDurationsToStep();
    void ShiftFixedChildren();
    void EvaluateUserFieldFormulas();

    // The pack's settings record of the project archive (status, texts, colours, ids,
    // configuration, flags, saved views), both directions; older schemas are read through
    // ar.GetSchema().
    void SerializeSettings(CArchive& ar);

    QString m_strSignature[6];
    int m_bExpanded = 1;
    int m_nCorridorTop = 0;
    int m_nCorridorBottom = 0;
    qint64 m_nPlanSelect = 0;
    qint64 m_timeLastFinish = 0;
    qint64 m_timeStatus = 0;
    qint64 m_timeUpdate = 0;
    qint64 m_timeRead = 0;
    CPacks m_packs;
    CTasks m_tasks;
    CSerials m_serials;
    CIncompatibls m_incompatibls;
    CPlans m_plans;
    CSerials m_serialsIncompatibl;
    CSortSerials m_sortSerials;
    CResourceShareds m_resourceShareds[6];
    CResourceColors m_resourceColors;
    int m_nTypeReference = 1;
    int m_nReferenceMode = 1;
    CResourceReference* m_pReference = nullptr;
    QString m_strUserFieldName[20];
    QString m_strTextDefaultPosition[2][7];
    int m_nCategoryId = 0;
    int m_nStatusId = 0;
    int m_nCustomerId = 0;
    CLazyConfig m_config; // made on first change; only the root's is used
    int m_bPortfolio = 0;
    int m_bCombine = 0;
    int m_bPrimaryColor = 0;
    int m_bTrustedScheduling = 0;
    int m_bRedistributionDynamic = 0;
    CArrFavorit m_arrFavorit;
    QString m_strPath;
    int m_bReadOnly = 0;
    CPacks m_planPacks;
    CTasks m_planTasks;
    // Sum of a figure over the tasks and sub-packs.
    qint64 SumOverChildren(qint64 (CShape::*pfnFigure)() const) const;
    // The root's id and uuid index (owned; null until the first lookup or registration).
    CShapeIndex* m_pIndex = nullptr;
    // --- end of pack ---

    // --- packedit ---
    // Editing the tree. Every operation here runs inside the document's command bracket;
    // the scheduling that an edit needs is the caller's. Ids of new shapes are the largest
    // id of the given root + 1; WBS codes number the tasks and sub-packs of one pack in one
    // sequence (ties broken by id).

    // New task under this pack at the WBS code (later siblings move up by one). timeStart 0
    // means the pack's start, timeFinish 0 no finish, a negative duration the default
    // duration; nTypeFixed is a TYPEFIXED value for the task's resource record.
    CTask* NewTask(CPack* pRoot, qint64 nWbsCode, const class QPoint& pointPert, qint64 timeStart, qint64 timeFinish,
                   qint64 nDuration, bool bFixed, int nTypeFixed);
    // New fixed sub-pack [timeStart, timeFinish) at the WBS code, in pool mode 2.
    CPack* NewPack(CPack* pRoot, qint64 nWbsCode, const class QPoint& pointPert, qint64 timeStart, qint64 timeFinish);

    // Detaching and attaching; nothing is deleted.
    void RemoveShape(CShape* pShape);
    void AddSerial(class CSerial* pSerial);
    void RemoveSerial(class CSerial* pSerial);

    // Deleting.
    void RemoveAllSerials();
    void RemoveAllDocuments();
    void RemoveTaskFromShareds(CTask* pTask);

    // Baselines. AddPlan copies the project through the archive into a new baseline and
    // selects it (null when the copy fails); AttachNewPlan is its second half (numbering,
    // cleaning and appending a baseline whose pack already holds the copy). A new
    // baseline's id is the largest id + 1.
    class CPlan* AddPlan(const QString& strName);
    void AttachNewPlan(class CPlan* pPlan, const QString& strName);
    void RemovePlan(qint64 nId);
    void RemoveAllPlans();

    // Defined with the project XML (formats/PackPatchXml): applies "name", "code",
    // "start_datetime" (forward re-scheduling in mode 3) and "finish_datetime" (backward
    // re-scheduling in mode 3) of a patch element; an absent attribute changes nothing.
    void LoadPatchXml(const class CXmlNode& element);

    // Order and numbering.
    void SortChildren();
    void RenumberWbsCodes();
    // The largest WBS code among the direct tasks and sub-packs (pSkip left out), 0 for none.
    qint64 GetMaxChildWbsCode(const CShape* pSkip = nullptr) const;
    void MoveShapeOrder(CShape* pShape, bool bDown);
    qint64 GetInsertWbsCode(int nRow, qint64 time);
    CPack* FindPackAboveRow(int nRow, qint64 time);

    // Placing links, groups and shared assignments in the deepest common pack.
    void RehomeSerials();
    void RehomeResourceShareds();
    void BuildLinksFromImportTexts(class CMapShapes& mapIds);

    // Copy and comparison of the pack's own fields and settings (no children, links,
    // groups, baselines or pool).
    void Copy(const CPack* pOther);
    static bool IsEqual(const CPack* pFirst, const CPack* pSecond);

    // Parent pointers of the subtree and of every baseline's tree.
    void RelinkParents();

    // Bulk resets over the subtree (the pack, its tasks and recursively its sub-packs).
    void SetSortKeyAll(qint64 nValue);
    void SetViewOrderAll(qint64 nValue);
    void SetScheduleMarkAll(qint64 nValue);
    void ClearPassValues();
    void ClearPassLinks();
    void ClearRows();
    void ClearPertPositions();
    void ClearCrossProjectMarks();
    void ClearBuildMarks();
    void SetDepthKeys(qint64 nDepth);
    // --- end of packedit ---

    // --- serial ---
    // Validates a new link from pStart to pFinish of type nTypeLink; true when it may be
    // created. A refusal fills the message record (id and the two texts); creates no link.
    bool CheckNewSerial(CTask* pStart, CTask* pFinish, int nTypeLink, struct SSerialCheckMessage& result);
    // --- end of serial ---

    // --- lead ---
    // Drivers of the scheduling passes (PackRebuild.cpp). The status date is the root's.
    // Forward scheduling of the pack (mode 0-3) from its start or from the status date,
    // inside the temporary ordering links of the incompatibility groups.
    void RebuildTime(int nMode, bool bFromStart, struct SPassReport* pReport = nullptr);
    // The same frame around a forward pass in mode 2 from the status date and a backward
    // pass in mode 2.
    void RebuildTimeBackward(struct SPassReport* pReport = nullptr);
    // Full re-derivation: role factors (when asked), step rounding, fixed sub-packs, then
    // RebuildTime in mode 3 from the pack's start.
    void Rebuild(bool bRoleFactors, struct SPassReport* pReport = nullptr);
    // Employee role factors of every task without dynamic redistribution.
    void UpdateEmployeeRoleFactorsAll();
    // Splits the tasks with timesheet bookings at their progress before the status date and
    // reschedules around the booked work.
    void BuildSplitTimeSheet(struct SPassReport* pReport = nullptr);
    // --- end of lead ---

    // --- archive ---
    // The whole-project archive (PackSerialize.cpp). Writes the current schema; reads every
    // older one. False when the signature does not match; bad data raises
    // CArchiveException. pMapShapes, when given, receives old id -> shape while reading.
    bool Serialize(CArchive& ar, class CMapShapes* pMapShapes, bool bWithPool, bool bWithBaselines);
    // Writes the record Serialize writes with the pool and without baselines, but with
    // every link list empty: the source of a baseline copy, which keeps no links.
    void StoreBaselineSource(CArchive& ar);
    // The project's MD5 over its archive entry, as 32 lower-case hex digits.
    QString GetMD5();
    // The clipboard's lead: its packs have parents and so no header. Storing writes the
    // schema number ahead of them; loading reads it (8-127, else CArchiveException), makes
    // it the archive's schema and enters the placeholder (-1, no shape) that stands for
    // the header in the map the packs are then read with.
    static void SerializeClipboardSchema(CArchive& ar, class CMapShapes& mapShapes);
    // What the header at the start of an archive says, read without a message: a project
    // archive of a readable schema, no project archive (a text that ends before a header
    // counts as none), or a schema too new or too old for this program. Reads the signature
    // and the schema number; a read error of the file raises CFileException.
    enum class EArchiveHeader { Project, NotProject, TooNew, TooOld };
    static EArchiveHeader CheckArchiveHeader(CArchive& ar);
    // --- end of archive ---

    // --- assign ---
    // Pool ids of one kind in the pack, its direct tasks and recursively its sub-packs,
    // after the pool changed (PackUpkeep.cpp). nKind: 0-5 assignments and shared resources,
    // 6 category, 7 status, 8 customer, 9 calendars. Baselines keep their ids.
    // Replaces each id that the map holds (old -> new); 0 (none, inherited) stays.
    void RemapReferenceIds(int nKind, const QHash<int, int>& mapIds);
    // Drops the references whose id the map holds with a non-zero flag: calendar,
    // category, status and customer ids become 0; shared resources and task assignments
    // of such ids (and the assignments substituting them) are deleted.
    void ClearDeletedReferenceIds(int nKind, const QHash<int, int>& mapDeleted);
    // --- end of assign ---

    // --- undo ---
    // Baseline comparison (PlanCompare.cpp). The projects of a root are the root, or for a
    // portfolio its direct sub-packs; of any other pack its project. Without a selected
    // baseline the merged baseline (m_planTasks, m_planPacks) stands in when baselines
    // exist. The collectors append and never empty the list.
    void GetPlanTasks(CTasks& list) const;
    // The selected baseline's sub-packs (direct ones first, then their descendants) and its
    // root pack, or the comparison packs.
    void GetPlanPacks(CPacks& list) const;
    void GetPlanShapes(CShapes& list) const;
    // The baseline pack with this pack's uuid in its project's baseline side, or null.
    CPack* GetPlanPack() const;
    // Rebuilds (or, with a selected baseline or none at all, just clears) the merged
    // baseline of every project.
    void UpdatePlanShapes();
    // Empties m_planTasks and deletes the comparison packs (which never own their tasks).
    void ClearPlanShapes();
    // Comparison states (0 unchanged, 1 moved, 2 changed, 3 on one side only) of every
    // shape of the subtree and of its baseline side; shapes are matched by uuid.
    void ComparePlan();
    // The states ComparePlan gives the subtree's shapes when each listed snapshot stands
    // for the selected baseline of one project (in the order of the projects); the
    // snapshots themselves take no state.
    void ComparePlanSnapshots(const QList<const class CPlanSnapshot*>& listSnapshots);
    // The duration unit, effort unit and time-scale position (limited to 0-21) of the
    // project's configuration into every baseline of every project.
    void SyncPlanUnits();
    // --- end of undo ---

    // --- poolref ---
    // The pool a project's ids refer to, and resource demand over the loaded projects
    // (PackReference.cpp). Called on the root unless said otherwise.

    // An employee assignment of a task that lies outside the employee's working dates.
    struct SResourceUseRecord {
        CTask* pTask = nullptr;
        int nKind = 0;
        int nId = 0;
    };

    // Attaches a pool: mode 0 makes a private copy of pReference (with its caches built),
    // modes 1 and 2 borrow the pointer. A private copy held before is deleted first.
    void SetReference(int nMode, CResourceReference* pReference);
    // The ten difference lists (kinds 0-8, then calendars) between the other pool and the
    // pack's own over [start, max(finish, last finish)]. Callers pass fresh lists.
    void GetDiffResource(const CResourceReference& other, class CListDiffId (&arrLists)[10]);
    // Whether the private pool can be adjusted to the application's pool (no list in state 2).
    bool CanAdjustReference();
    // Switches to the application's pool (mode 1) when the private copy does not differ from
    // it; otherwise nothing changes and the answer is false.
    bool CompareResource();
    // Employee assignments of the subtree's tasks outside the employee's working dates (from
    // the root's pool). Without a list: true at the first one; with a list: appends one
    // record each and answers whether the list is not empty.
    bool GetEmployeesOutsideWorkDates(QList<SResourceUseRecord>* pList);
    // Lowers the configuration's step time to the pool's finest calendar step.
    bool AdjustStepTimeToReference();
    // Adds the demand for one resource (employees and machines: their whole group) of this
    // pack and, in application-pool mode, of the other loaded portfolio projects to the
    // curve; answers the curve's peak over [tFrom, tTo).
    double BuildResourceDemand(CResourceQuantitys& curve, const CTask* pExclude, int nKind, int nId, qint64 tFrom,
                               qint64 tTo) const;
    // Adds the demand curves of the subtree's tasks (but pExclude) that overlap [tFrom, tTo).
    void AddResourceDemand(CResourceQuantitys& curve, const CTask* pExclude, const CResourceFilter& filter,
                           qint64 tFrom, qint64 tTo) const;
    // Peak demand of a resource in [tFrom, tTo).
    double GetResourceLoad(const CTask* pExclude, int nKind, int nId, qint64 tFrom, qint64 tTo) const;
    // 1 - load / efficiency; 1.0 when the filter does not select the resource.
    double GetResourceFreeRatio(const CResourceFilter& filter, const CTask* pExclude, int nKind, int nId,
                                qint64 tFrom, qint64 tTo) const;
    // Seconds of [tFrom, tTo) during which the demand equals dQuantity exactly.
    qint64 GetResourceLoadDuration(int nKind, int nId, qint64 tFrom, qint64 tTo, double dQuantity) const;
    // Appends the tasks of the subtree (and, when asked and in application-pool mode, of the
    // other loaded portfolio projects) that use the resource within [tFrom, tTo) (both 0:
    // any time). Kind 6 takes every task.
    void CollectResourceTasks(CTasks& list, bool bWithOtherProjects, bool bGroup, qint64 tFrom, qint64 tTo, int nKind,
                              int nId) const;
    // --- end of poolref ---
};
