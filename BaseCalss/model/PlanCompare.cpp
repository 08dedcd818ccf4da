// Comparison of a project with its baselines, and the merged baseline that stands in when
// none is selected.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/PlanSnapshot.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/TraceScope.h"
#include "foundation/Uuid.h"
#include "platform/MapPlus.h"

#include <limits>
#include <memory>
#include <vector>

namespace
{

// Shapes by uuid text; a later entry with the same uuid replaces an earlier one.
using CMapUuidTasks = CMapPlus<QString, CTask*>;
constexpr int nUuidHashSize = 17;

// The live shapes of one kind by uuid (equal exactly when the texts are), so that no text
// is made per shape; a later shape of a uuid replaces an earlier one. Built once at its full
// size and only looked up after: open addressing with linear probing over a table of at
// least twice as many slots as shapes, so a lookup reads one or two slots. A search may name
// the position it expects the shape at (the shapes in the order they were added): when the
// shape there has the uuid and no later one replaced it, that is the answer without hashing.
template <class TShape> class CLiveShapes
{
public:
    explicit CLiveShapes(qsizetype nCount)
    {
        qsizetype nSlots = 16;
        while (nSlots < 2 * nCount)
            nSlots *= 2;
        m_slots.assign(size_t(nSlots), 0);
        m_nMask = size_t(nSlots - 1);
        m_shapes.reserve(size_t(nCount));
        m_replaced.reserve(size_t(nCount));
    }

    void SetAt(TShape* pShape)
    {
        const qint32 nEntry = qint32(m_shapes.size()) + 1;
        m_shapes.push_back(pShape);
        m_replaced.push_back(false);
        for (size_t nSlot = pShape->m_strUUID.Hash() & m_nMask;; nSlot = (nSlot + 1) & m_nMask) {
            qint32& nSlotEntry = m_slots[nSlot];
            if (nSlotEntry != 0 && !(m_shapes[size_t(nSlotEntry - 1)]->m_strUUID == pShape->m_strUUID))
                continue;
            if (nSlotEntry != 0)
                m_replaced[size_t(nSlotEntry - 1)] = true;
            nSlotEntry = nEntry;
            return;
        }
    }

    bool Lookup(const CUuid& uuid, TShape*& pShape) const
    {
        qsizetype nPosition = 0;
        return Find(uuid, -1, pShape, nPosition);
    }

    // Lookup with the position expected; nPosition receives the found shape's position.
    bool Find(const CUuid& uuid, qsizetype nExpected, TShape*& pShape, qsizetype& nPosition) const
    {
        if (nExpected >= 0 && nExpected < qsizetype(m_shapes.size()) && !m_replaced[size_t(nExpected)] &&
            m_shapes[size_t(nExpected)]->m_strUUID == uuid) {
            pShape = m_shapes[size_t(nExpected)];
            nPosition = nExpected;
            return true;
        }
        for (size_t nSlot = uuid.Hash() & m_nMask;; nSlot = (nSlot + 1) & m_nMask) {
            const qint32 nEntry = m_slots[nSlot];
            if (nEntry == 0)
                return false;
            if (m_shapes[size_t(nEntry - 1)]->m_strUUID == uuid) {
                pShape = m_shapes[size_t(nEntry - 1)];
                nPosition = nEntry - 1;
                return true;
            }
        }
    }

private:
    std::vector<qint32> m_slots; // position + 1 of the shape, 0 for a free slot
    std::vector<TShape*> m_shapes;
    std::vector<bool> m_replaced; // per position: a later shape has the same uuid
    size_t m_nMask = 0;
};
using CMapLiveTasks = CLiveShapes<CTask>;
using CMapLivePacks = CLiveShapes<CPack>;

// The tasks of a tree in GetAllTasks order (a pack's own, then each sub-pack's), without
// a list node per task.
void AppendTreeTasks(const CPack* pPack, std::vector<CTask*>& tasks)
{
    for (CTask* pTask : pPack->m_tasks)
        tasks.push_back(pTask);
    for (const CPack* pChild : pPack->m_packs)
        AppendTreeTasks(pChild, tasks);
}

// The projects of a pack: a root gives itself, or its direct sub-packs when it is a
// portfolio; any other pack gives the project it belongs to.
void CollectProjects(const CPack* pPack, CPacks& list)
{
    if (!pPack->m_pParent) {
        if (pPack->m_bPortfolio) {
            for (CPack* pSub : pPack->m_packs)
                list.AddTail(pSub);
        } else {
            list.AddTail(const_cast<CPack*>(pPack));
        }
        return;
    }
    CPack* pProject = pPack->GetProject();
    list.AddTail(pProject ? pProject : const_cast<CPack*>(pPack));
}

const CPlan* SelectedPlan(const CPack* pProject)
{
    return pProject->m_nPlanSelect != 0 ? pProject->m_plans.FindPlan(pProject->m_nPlanSelect) : nullptr;
}

void GetProjectPlanTasks(const CPack* pProject, CTasks& list)
{
    if (pProject->m_plans.IsEmpty())
        return;
    if (const CPlan* pPlan = SelectedPlan(pProject)) {
        pPlan->m_pack.GetAllTasks(list);
        return;
    }
    for (CTask* pTask : pProject->m_planTasks)
        list.AddTail(pTask);
}

void GetProjectPlanPacks(const CPack* pProject, CPacks& list)
{
    if (pProject->m_plans.IsEmpty())
        return;
    if (const CPlan* pPlan = SelectedPlan(pProject)) {
        pPlan->m_pack.GetAllPacks(list);
        list.AddTail(const_cast<CPack*>(&pPlan->m_pack));
        return;
    }
    for (CPack* pPack : pProject->m_planPacks)
        list.AddTail(pPack);
}

// A comparison pack: the settings of the live pack, times to be widened over the baseline
// tasks it lists, no row, no parent (it belongs to no tree).
std::unique_ptr<CPack> NewComparisonPack(const CPack* pLive)
{
    auto pPack = std::make_unique<CPack>();
    pPack->Copy(pLive);
    pPack->m_pParent = nullptr;
    pPack->m_nPlanSelect = 0;
    pPack->m_timeStart = std::numeric_limits<qint64>::max();
    pPack->m_timeFinish = 0;
    pPack->m_nRow = -1;
    return pPack;
}

void AddToComparisonPack(CPack* pPack, CTask* pTask)
{
    if (pTask->m_timeStart < pPack->m_timeStart)
        pPack->m_timeStart = pTask->m_timeStart;
    if (pTask->m_timeFinish > pPack->m_timeFinish)
        pPack->m_timeFinish = pTask->m_timeFinish;
    pPack->m_tasks.AddTail(pTask);
}

void DeleteComparisonPack(CPack* pPack)
{
    pPack->m_tasks.RemoveAll();
    delete pPack;
}

void BuildMergedPlan(CPack* pProject)
{
    pProject->ClearPlanShapes();
    if (pProject->m_plans.IsEmpty() || SelectedPlan(pProject))
        return;

    // Per uuid the least advanced task; walking the baselines from the last, a task of an
    // earlier baseline replaces the kept one only when that one is strictly further on.
    CMapUuidTasks mapKept(nUuidHashSize);
    for (POSITION position = pProject->m_plans.GetTailPosition(); position;) {
        const CPlan* pPlan = pProject->m_plans.GetPrev(position);
        CTasks tasks;
        pPlan->m_pack.GetAllTasks(tasks);
        for (CTask* pTask : tasks) {
            CTask* pKept = nullptr;
            if (!mapKept.Lookup(pTask->m_strUUID, pKept) || pKept->GetPercent() > pTask->GetPercent())
                mapKept.SetAt(pTask->m_strUUID, pTask);
        }
    }
    if (mapKept.IsEmpty())
        return;

    CTasks kept;
    for (POSITION position = mapKept.GetStartPosition(); position;) {
        QString strUuid;
        CTask* pTask = nullptr;
        mapKept.GetNextAssoc(position, strUuid, pTask);
        kept.AddTail(pTask);
        pProject->m_planTasks.AddTail(pTask);
    }

    auto pWhole = NewComparisonPack(pProject);
    for (CTask* pTask : kept)
        AddToComparisonPack(pWhole.get(), pTask);
    pProject->m_planPacks.AddTail(pWhole.release());

    CPacks subPacks;
    pProject->GetAllPacks(subPacks);
    for (const CPack* pSub : subPacks) {
        CTasks liveTasks;
        pSub->GetAllTasks(liveTasks);
        CMapPlus<QString, bool> mapLive(nUuidHashSize);
        for (const CTask* pLive : liveTasks)
            mapLive.SetAt(pLive->m_strUUID, true);
        auto pComparison = NewComparisonPack(pSub);
        for (CTask* pTask : kept) {
            bool bFound = false;
            if (mapLive.Lookup(pTask->m_strUUID, bFound))
                AddToComparisonPack(pComparison.get(), pTask);
        }
        if (!pComparison->m_tasks.IsEmpty())
            pProject->m_planPacks.AddTail(pComparison.release());
        else
            DeleteComparisonPack(pComparison.release());
    }
}

// pPlan is a baseline pack or a snapshot's pack record.
template <class TPlanPack> int ComparePacks(const TPlanPack* pPlan, const CPack* pLive)
{
    return pPlan->m_timeStart == pLive->m_timeStart && pPlan->m_timeFinish == pLive->m_timeFinish
                   && pPlan->GetLastFinishTime() == pLive->GetLastFinishTime()
               ? 0
               : 1;
}

// pPlan is a baseline task or a snapshot's task record; sameResource tells whether the
// live task's resource record equals the plan's.
template <class TPlanTask, class TSameResource>
int CompareTasks(const TPlanTask* pPlan, const CTask* pLive, TSameResource sameResource)
{
    if (pPlan->GetDuration() != pLive->GetDuration())
        return 2;
    if (!sameResource())
        return 2;
    if (pPlan->m_timeStart == pLive->m_timeStart && pPlan->m_timeFinish == pLive->m_timeFinish)
        return 0;
    return 1;
}

// Marks every live shape of the tree new and gives visit the maps from uuid to live pack
// and task, in which a later shape of a uuid replaces an earlier one.
template <class TVisit> void CompareWithLive(const CPack* pRoot, TVisit visit)
{
    CPacks livePacks;
    pRoot->GetAllPacks(livePacks);
    livePacks.AddTail(const_cast<CPack*>(pRoot));
    CMapLivePacks mapPacks(livePacks.GetCount());
    for (CPack* pPack : livePacks) {
        pPack->m_nPlanState = 3;
        mapPacks.SetAt(pPack);
    }
    std::vector<CTask*> liveTasks;
    liveTasks.reserve(size_t(pRoot->GetTaskCount()));
    AppendTreeTasks(pRoot, liveTasks);
    CMapLiveTasks mapTasks(qsizetype(liveTasks.size()));
    for (CTask* pTask : liveTasks) {
        pTask->m_nPlanState = 3;
        mapTasks.SetAt(pTask);
    }
    visit(mapPacks, mapTasks);
}

} // namespace

void CPack::GetPlanTasks(CTasks& list) const
{
    CPacks projects;
    CollectProjects(this, projects);
    for (const CPack* pProject : projects)
        GetProjectPlanTasks(pProject, list);
}

void CPack::GetPlanPacks(CPacks& list) const
{
    CPacks projects;
    CollectProjects(this, projects);
    for (const CPack* pProject : projects)
        GetProjectPlanPacks(pProject, list);
}

void CPack::GetPlanShapes(CShapes& list) const
{
    CPacks packs;
    GetPlanPacks(packs);
    for (CPack* pPack : packs)
        list.AddTail(pPack);
    CTasks tasks;
    GetPlanTasks(tasks);
    for (CTask* pTask : tasks)
        list.AddTail(pTask);
}

CPack* CPack::GetPlanPack() const
{
    const CPack* pProject = GetProject();
    if (!pProject)
        pProject = this;
    CPacks packs;
    GetProjectPlanPacks(pProject, packs);
    for (CPack* pPack : packs) {
        if (pPack->m_strUUID == m_strUUID)
            return pPack;
    }
    return nullptr;
}

void CPack::UpdatePlanShapes()
{
    CTraceScope trace(u"CPack::UpdatePlanShapes");
    CPacks projects;
    CollectProjects(this, projects);
    for (CPack* pProject : projects)
        BuildMergedPlan(pProject);
}

void CPack::ClearPlanShapes()
{
    m_planTasks.RemoveAll();
    while (!m_planPacks.IsEmpty())
        DeleteComparisonPack(m_planPacks.RemoveHead());
}

void CPack::ComparePlan()
{
    CTraceScope trace(u"CPack::ComparePlan");
    CPacks planPacks;
    GetPlanPacks(planPacks);
    CTasks planTasks;
    GetPlanTasks(planTasks);

    // Every live shape starts as new; a baseline partner overwrites that below.
    CompareWithLive(this, [&](const CMapLivePacks& mapPacks, const CMapLiveTasks& mapTasks) {
        for (CPack* pPlan : planPacks) {
            CPack* pLive = nullptr;
            if (!mapPacks.Lookup(pPlan->m_strUUID, pLive)) {
                pPlan->m_nPlanState = 3;
                continue;
            }
            const int nState = ComparePacks(pPlan, pLive);
            pPlan->m_nPlanState = nState;
            pLive->m_nPlanState = nState;
        }
        for (CTask* pPlan : planTasks) {
            CTask* pLive = nullptr;
            if (!mapTasks.Lookup(pPlan->m_strUUID, pLive)) {
                pPlan->m_nPlanState = 3;
                continue;
            }
            const int nState =
                CompareTasks(pPlan, pLive, [&] { return pPlan->m_resource.IsEqual(pLive->m_resource); });
            pPlan->m_nPlanState = nState;
            pLive->m_nPlanState = nState;
        }
    });
}

void CPack::ComparePlanSnapshots(const QList<const CPlanSnapshot*>& listSnapshots)
{
    CTraceScope trace(u"CPack::ComparePlanSnapshots");
    CompareWithLive(this, [&](const CMapLivePacks& mapPacks, const CMapLiveTasks& mapTasks) {
        for (const CPlanSnapshot* pSnapshot : listSnapshots) {
            for (const CPlanSnapshot::SPack& plan : pSnapshot->m_packs) {
                CPack* pLive = nullptr;
                if (mapPacks.Lookup(plan.m_strUUID, pLive))
                    pLive->m_nPlanState = ComparePacks(&plan, pLive);
            }
        }
        // A snapshot lists its tasks in the order the live tree gives them, unless the tree
        // changed since: each is looked for first where the one before it was found.
        qsizetype nExpected = 0;
        for (const CPlanSnapshot* pSnapshot : listSnapshots) {
            CPlanSnapshot::CResourceMatch match(*pSnapshot);
            for (const CPlanSnapshot::STask& plan : pSnapshot->m_tasks) {
                CTask* pLive = nullptr;
                qsizetype nPosition = 0;
                if (!mapTasks.Find(plan.m_strUUID, nExpected, pLive, nPosition))
                    continue;
                nExpected = nPosition + 1;
                pLive->m_nPlanState =
                    CompareTasks(&plan, pLive, [&] { return match.IsEqual(plan, pLive->m_resource); });
            }
        }
    });
}

void CPack::SyncPlanUnits()
{
    // The configuration in force is the root's.
    const CConfig* pConfig = GetConfig();
    const int nScalePosTime = qBound(0, pConfig->m_nScalePosTime, 21);
    CPacks projects;
    CollectProjects(this, projects);
    for (const CPack* pProject : projects) {
        for (CPlan* pPlan : pProject->m_plans) {
            CConfig& config = pPlan->m_pack.m_config.Get();
            config.m_nScalePosDuration = pConfig->m_nScalePosDuration;
            config.m_nScalePosVolume = pConfig->m_nScalePosVolume;
            config.m_nScalePosTime = nScalePosTime;
        }
    }
}
