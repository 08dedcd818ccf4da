// The pool a project refers to, the comparison of a private pool copy with the
// application's pool, and resource demand summed over the loaded projects.
#include "BaseCalss/calendar/ResourceQuantity.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/calendar/TimeWindow.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskReadAhead.h"
#include "BaseCalss/pool/ListDiffId.h"
#include "BaseCalss/pool/PoolDifferences.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceDemandScope.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The work dates of the employees one check asks, each asked of the pool once: the pool's
// answer for an id does not change while nothing edits it, and each date is asked only where
// the plain check asks it (a finish only once a start held), so the pool's caches fill as
// they would. A small open-addressing table: a project names a few hundred employees.
class CWorkDates
{
public:
    explicit CWorkDates(CResourceReference* pReference) : m_pReference(pReference), m_slots(256) {}

    qint64 Start(int nId)
    {
        SSlot& slot = Find(nId);
        if (!slot.bStart) {
            slot.tStart = m_pReference->GetWorkStartDate(typeResourceEmployee, nId);
            slot.bStart = true;
        }
        return slot.tStart;
    }
    qint64 Finish(int nId)
    {
        SSlot& slot = Find(nId);
        if (!slot.bFinish) {
            slot.tFinish = m_pReference->GetWorkFinishDate(typeResourceEmployee, nId);
            slot.bFinish = true;
        }
        return slot.tFinish;
    }

private:
    struct SSlot {
        int nId = 0;
        bool bUsed = false;
        bool bStart = false;
        bool bFinish = false;
        qint64 tStart = 0;
        qint64 tFinish = 0;
    };

    SSlot& Find(int nId)
    {
        size_t nMask = m_slots.size() - 1;
        size_t n = (quint32(nId) * 0x9E3779B1u) & nMask;
        while (m_slots[n].bUsed) {
            if (m_slots[n].nId == nId)
                return m_slots[n];
            n = (n + 1) & nMask;
        }
        if (2 * (m_nUsed + 1) > m_slots.size()) {
            Grow();
            nMask = m_slots.size() - 1;
            n = (quint32(nId) * 0x9E3779B1u) & nMask;
            while (m_slots[n].bUsed)
                n = (n + 1) & nMask;
        }
        ++m_nUsed;
        m_slots[n].bUsed = true;
        m_slots[n].nId = nId;
        return m_slots[n];
    }
    void Grow()
    {
        std::vector<SSlot> old(m_slots.size() * 2);
        old.swap(m_slots);
        const size_t nMask = m_slots.size() - 1;
        for (const SSlot& slot : old) {
            if (!slot.bUsed)
                continue;
            size_t n = (quint32(slot.nId) * 0x9E3779B1u) & nMask;
            while (m_slots[n].bUsed)
                n = (n + 1) & nMask;
            m_slots[n] = slot;
        }
    }

    CResourceReference* m_pReference;
    std::vector<SSlot> m_slots;
    size_t m_nUsed = 0;
};

// The employee assignments of the tree's tasks (CPack::GetAllTasks order) outside their work
// dates, appended to pList; false once one is found without a list (nothing more to look at).
// A walk of the tree, not a task list: the bracket looks at every task per command.
bool AddEmployeesOutsideWorkDates(const CPack* pPack, CWorkDates& dates, QList<CPack::SResourceUseRecord>* pList)
{
    CTaskReadAhead ahead(pPack->m_tasks, CTaskReadAhead::EReads::employees);
    for (CTask* pTask : pPack->m_tasks) {
        ahead.Next();
        for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee)) {
            const int nId = pVirtual->GetId();
            if (pTask->m_timeStart >= dates.Start(nId) && dates.Finish(nId) >= pTask->m_timeFinish)
                continue;
            if (!pList)
                return false;
            pList->append(CPack::SResourceUseRecord{pTask, typeResourceEmployee, nId});
        }
    }
    for (const CPack* pChild : pPack->m_packs)
        if (!AddEmployeesOutsideWorkDates(pChild, dates, pList))
            return false;
    return true;
}

const CPack* RootOf(const CPack* pPack)
{
    while (pPack->m_pParent)
        pPack = pPack->m_pParent;
    return pPack;
}

// Whether the root's private pool may be freed: only a copy it owns, never the
// application's pool.
bool OwnsPool(const CPack& pack)
{
    return pack.m_nReferenceMode == 0 && pack.m_pReference && pack.m_pReference != &g_reference;
}

// The listed portfolio projects that share their demand with the root: sort key 1 and a
// path other than the root's.
template <typename Visit> void ForEachOtherLoadedProject(const CPack* pRoot, Visit visit)
{
    for (CPack* pOther : g_loadedPortfolioPacks) {
        if (pOther && pOther != pRoot && pOther->m_nSortKey == 1 && pOther->m_strPath != pRoot->m_strPath)
            visit(pOther);
    }
}

// Selects nId of the kind, or with bGroup every member of its group (an unknown id stays
// selected alone); the selected ids are added to listIds.
void SelectResource(CResourceFilter& filter, CResourceReference* pReference, int nKind, int nId, bool bGroup,
                    QList<int>& listIds)
{
    const QList<int>* pMembers = bGroup && pReference ? pReference->GetGroupMemberIds(nKind, nId) : nullptr;
    if (pMembers && !pMembers->isEmpty()) {
        for (const int nMember : *pMembers) {
            filter.AddResource(nKind, nMember, 1);
            listIds.append(nMember);
        }
    } else {
        filter.AddResource(nKind, nId, 1);
        listIds.append(nId);
    }
}

// One task's term of a demand sum: its demand under the filter inside the window.
void AddTaskDemand(CResourceQuantitys& curve, const CTask* pTask, const CTask* pExclude, const CResourceFilter& filter,
                   const STimeWindow& window)
{
    if (pTask == pExclude || pTask->m_timeStart >= window.tTo || pTask->m_timeFinish <= window.tFrom)
        return;
    CResourceQuantitys demand;
    pTask->GetQuantitys(demand, &filter, &window, 1.0, 1);
    if (!demand.IsEmpty())
        curve.Add(demand, 1.0);
}

// AddTaskDemand with the task's whole demand for the resource worked out once per scope: the
// kept points are cut to the window as CTask::GetQuantitys cuts its own curve.
void AddKeptTaskDemand(CResourceQuantitys& curve, CResourceDemandScope& scope, const CResourceDemandScope::SIndex& index,
                       int nKind, int nId, int nPosition, const CTask* pExclude, const CResourceFilter& filter,
                       const STimeWindow& window)
{
    const CTask* pTask = index.tasks[size_t(nPosition)];
    if (pTask == pExclude || pTask->m_timeStart >= window.tTo || pTask->m_timeFinish <= window.tFrom)
        return;
    const std::vector<CResourceDemandScope::SPoint>* pPoints = scope.FindDemand(&index, nKind, nId, nPosition);
    if (!pPoints) {
        CResourceQuantitys whole;
        pTask->GetQuantitys(whole, &filter, nullptr, 1.0, 1);
        std::vector<CResourceDemandScope::SPoint> points;
        points.reserve(size_t(whole.GetCount()));
        for (const CResourceQuantity* p = whole.GetFirst(); p; p = p->m_pNext)
            points.push_back({p->m_nTime, p->m_dValue, p->m_nCount});
        pPoints = &scope.RememberDemand(&index, nKind, nId, nPosition, std::move(points));
    }
    if (pPoints->empty())
        return;
    CResourceQuantitys demand;
    for (const CResourceDemandScope::SPoint& point : *pPoints)
        demand.AddTail(point.nTime, point.dValue, point.nCount);
    if (IsTimeWindowSet(&window))
        demand.Clip(window.tFrom, window.tTo);
    if (!demand.IsEmpty())
        curve.Add(demand, 1.0);
}

// The tasks of the demand walk from pPack (CPack::BuildResourceDemand): the other loaded
// projects when the root shares its pool's demand with them, then the pack's own tree, each
// pack's tasks before its sub-packs.
template <typename Visit> void ForEachDemandTask(const CPack* pPack, Visit visit)
{
    for (const CTask* pTask : pPack->m_tasks)
        visit(pTask);
    for (const CPack* pChild : pPack->m_packs)
        ForEachDemandTask(pChild, visit);
}

bool SharesDemandWithOthers(const CPack* pRoot)
{
    return pRoot->m_nReferenceMode == 1 && !pRoot->m_bPortfolio;
}

// A demand filter of employees or of machines alone, as SelectResource makes it, lets a
// task's record add demand only through an assignment of a selected id on the task's own
// list of that kind: the personnel demand reads the employee list only when employees (or
// their roles or teams) are selected, the machine demand the machine list (or the machine
// roles when it is empty) only through selected machines (or their teams or roles).
bool IsIndexedKind(int nKind)
{
    return nKind == typeResourceEmployee || nKind == typeResourceMachine;
}

std::unique_ptr<CResourceDemandScope::SIndex> BuildDemandIndex(const CPack* pPack)
{
    auto pIndex = std::make_unique<CResourceDemandScope::SIndex>();
    auto add = [&](const CTask* pTask) {
        const int nPosition = int(pIndex->tasks.size());
        pIndex->tasks.push_back(pTask);
        for (const int nKind : {int(typeResourceEmployee), int(typeResourceMachine)}) {
            for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nKind)) {
                std::vector<int>& positions =
                    pIndex->mapPositions[CResourceDemandScope::SIndex::Key(nKind, pVirtual->GetId())];
                if (positions.empty() || positions.back() != nPosition)
                    positions.push_back(nPosition);
            }
        }
    };
    const CPack* pRoot = RootOf(pPack);
    if (SharesDemandWithOthers(pRoot))
        ForEachOtherLoadedProject(pRoot, [&](const CPack* pOther) { ForEachDemandTask(pOther, add); });
    ForEachDemandTask(pPack, add);
    return pIndex;
}

// The positions of the tasks holding any of the ids, ascending, each once.
std::vector<int> DemandPositions(const CResourceDemandScope::SIndex& index, int nKind, const QList<int>& listIds)
{
    std::vector<int> positions;
    for (const int nId : listIds) {
        const auto it = index.mapPositions.constFind(CResourceDemandScope::SIndex::Key(nKind, nId));
        if (it != index.mapPositions.constEnd())
            positions.insert(positions.end(), it->begin(), it->end());
    }
    if (listIds.size() > 1) {
        std::sort(positions.begin(), positions.end());
        positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    }
    return positions;
}

// The largest value the curve takes in [tFrom, tTo): the value in force at tFrom and every
// point after it before tTo (O(log n + points in range)).
double GetCurvePeak(const CResourceQuantitys& curve, qint64 tFrom, qint64 tTo)
{
    const CResourceQuantity* pPoint = curve.FindAtOrBefore(tFrom);
    double dPeak = pPoint ? pPoint->m_dValue : 0.0;
    pPoint = pPoint ? pPoint->m_pNext : curve.GetFirst();
    for (; pPoint && pPoint->m_nTime < tTo; pPoint = pPoint->m_pNext) {
        if (pPoint->m_nTime > tFrom)
            dPeak = qMax(dPeak, pPoint->m_dValue);
    }
    return dPeak;
}

// The tasks of the pack's tree: each pack's tasks before its sub-packs'.
void CollectTreeTasks(const CPack* pPack, std::vector<CTask*>& tasks)
{
    for (CTask* pTask : pPack->m_tasks)
        tasks.push_back(pTask);
    for (const CPack* pChild : pPack->m_packs)
        CollectTreeTasks(pChild, tasks);
}

// A task's combined state (kind 7: the first of 1, 3, 2, 4, 5, 6 that holds) as far as it is
// known without the overload check (2): the state, or -1 when it hangs on that check; nLater
// is then the first of 4, 5, 6 that holds (0 for none), the state 2 for an overloaded task,
// else nLater.
int ConflictStateBeforeOverload(const CTask* pTask, const CResourceDemandScope& scope, int& nLater)
{
    nLater = 0;
    int nState = 0;
    if (scope.LookupConflictState(pTask, nState))
        return nState;
    for (const int nKind : {1, 3}) {
        if (pTask->GetConflictState(nKind) == nKind)
            return nKind;
    }
    for (const int nKind : {4, 5, 6}) {
        if (pTask->GetConflictState(nKind) == nKind) {
            nLater = nKind;
            break;
        }
    }
    return -1;
}

// The highest combined conflict state (kind 7) of the tasks below the pack. A task whose state
// hangs on the overload check (2 when overloaded, else a later kind) is checked only where its
// answer could raise the highest state the others give: below a pack that has reached 2 from
// any task, only tasks with a later kind above it are checked. A sub-pack whose state is known
// counts as a whole.
int HighestConflictState(const CPack* pPack, CResourceDemandScope& scope)
{
    constexpr int nHighest = 6;
    int nState = 0;
    std::vector<std::pair<const CTask*, int>> pending;
    const auto walk = [&](const auto& self, const CPack* pNode) -> void {
        for (const CTask* pTask : pNode->m_tasks) {
            int nLater = 0;
            const int nKnown = ConflictStateBeforeOverload(pTask, scope, nLater);
            if (nKnown < 0) {
                pending.emplace_back(pTask, nLater);
                continue;
            }
            scope.RememberConflictState(pTask, nKnown);
            nState = std::max(nState, nKnown);
        }
        for (const CPack* pChild : pNode->m_packs) {
            int nChild = 0;
            if (scope.LookupConflictState(pChild, nChild))
                nState = std::max(nState, nChild);
            else
                self(self, pChild);
        }
    };
    walk(walk, pPack);
    for (const auto& [pTask, nLater] : pending) {
        if (nState == nHighest)
            break;
        if (nState >= 2 && nLater <= nState)
            continue;
        const int nTask = pTask->IsResourceOverload(nullptr) ? 2 : nLater;
        scope.RememberConflictState(pTask, nTask);
        nState = std::max(nState, nTask);
    }
    return nState;
}

} // namespace

void CPack::SetReference(int nMode, CResourceReference* pReference)
{
    // The copy is made before the old pool goes, so attaching the pool the pack already owns
    // copies live data and a failed copy (CXmlError) leaves the pack as it was.
    std::unique_ptr<CResourceReference> pCopy;
    if (nMode == 0 && pReference) {
        pCopy = std::make_unique<CResourceReference>();
        pCopy->CopyFrom(*pReference);
        pCopy->BuildCaches();
    }
    if (OwnsPool(*this))
        delete m_pReference;
    m_pReference = nullptr;
    m_nReferenceMode = nMode;
    m_pReference = nMode == 0 ? pCopy.release() : pReference;
}

void CPack::GetDiffResource(const CResourceReference& other, CListDiffId (&arrLists)[10])
{
    CTraceScope trace(u"CPack::GetDiffResource");
    const CResourceReference* pOwn = GetReference();
    if (!pOwn)
        return;
    const qint64 tFrom = m_timeStart;
    const qint64 tTo = qMax(m_timeFinish, m_timeLastFinish);
    GetPoolDifferences(other, *pOwn, tFrom, tTo, arrLists);
}

bool CPack::CanAdjustReference()
{
    CTraceScope trace(u"CPack::CanAdjustReference");
    CListDiffId arrLists[g_nPoolDiffListCount];
    GetDiffResource(g_reference, arrLists);
    return !HasBlockingPoolDifference(arrLists);
}

bool CPack::CompareResource()
{
    CTraceScope trace(u"CPack::CompareResource");
    CListDiffId arrLists[g_nPoolDiffListCount];
    GetDiffResource(g_reference, arrLists);
    if (HasPoolDifference(arrLists))
        return false;
    if (OwnsPool(*this))
        delete m_pReference;
    m_nReferenceMode = 1;
    m_pReference = &g_reference;
    return true;
}

bool CPack::GetEmployeesOutsideWorkDates(QList<SResourceUseRecord>* pList)
{
    CResourceReference* pReference = GetReference();
    if (!pReference)
        return false;
    CWorkDates dates(pReference);
    if (!AddEmployeesOutsideWorkDates(this, dates, pList))
        return true;
    return pList && !pList->isEmpty();
}

bool CPack::AdjustStepTimeToReference()
{
    CResourceReference* pReference = GetReference();
    CConfig* pConfig = GetConfig();
    if (!pReference || !pConfig)
        return false;
    const qint64 nPoolStep = pReference->GetCalendarTimeStep();
    // A step of 0 would divide every later rounding by zero.
    if (nPoolStep <= 0 || pConfig->m_nStepTime <= nPoolStep)
        return false;
    pConfig->m_nStepTime = nPoolStep;
    return true;
}

int CPack::GetConflictState(int nKind) const
{
    if (CResourceDemandScope* pScope = CResourceDemandScope::GetOpen(); pScope && nKind == 7) {
        // Rows of a view ask it for each pack above a row: the highest state below a pack is
        // the highest of its own tasks' and its sub-packs' states.
        int nState = 0;
        if (pScope->LookupConflictState(this, nState))
            return nState;
        nState = HighestConflictState(this, *pScope);
        pScope->RememberConflictState(this, nState);
        return nState;
    }
    std::vector<CTask*> tasks;
    CollectTreeTasks(this, tasks);
    int nState = 0;
    for (const CTask* pTask : tasks) {
        if (nKind == 6) {
            if (pTask->m_timeDBReserveBefore < 0 || pTask->m_timeDBReserveAfter < 0)
                return 6;
        } else if (nKind == 7) {
            nState = std::max(nState, pTask->GetConflictState(7));
        } else if (pTask->GetConflictState(nKind) == nKind) {
            return nKind;
        }
    }
    return nState;
}

double CPack::BuildResourceDemand(CResourceQuantitys& curve, const CTask* pExclude, int nKind, int nId, qint64 tFrom,
                                  qint64 tTo) const
{
    const CPack* pRoot = RootOf(this);
    CResourceFilter filter;
    QList<int> listIds;
    SelectResource(filter, GetReference(), nKind, nId, nKind == typeResourceEmployee || nKind == typeResourceMachine,
                   listIds);
    if (CResourceDemandScope* pScope = CResourceDemandScope::GetOpen(); pScope && IsIndexedKind(nKind)) {
        const CResourceDemandScope::SIndex* pIndex = pScope->FindIndex(this);
        if (!pIndex)
            pIndex = &pScope->RememberIndex(this, BuildDemandIndex(this));
        const STimeWindow window{tFrom, tTo};
        for (const int nPosition : DemandPositions(*pIndex, nKind, listIds))
            AddKeptTaskDemand(curve, *pScope, *pIndex, nKind, nId, nPosition, pExclude, filter, window);
        return GetCurvePeak(curve, tFrom, tTo);
    }
    if (SharesDemandWithOthers(pRoot)) {
        ForEachOtherLoadedProject(
            pRoot, [&](const CPack* pOther) { pOther->AddResourceDemand(curve, pExclude, filter, tFrom, tTo); });
    }
    AddResourceDemand(curve, pExclude, filter, tFrom, tTo);
    return GetCurvePeak(curve, tFrom, tTo);
}

void CPack::AddResourceDemand(CResourceQuantitys& curve, const CTask* pExclude, const CResourceFilter& filter,
                              qint64 tFrom, qint64 tTo) const
{
    const STimeWindow window{tFrom, tTo};
    for (const CTask* pTask : m_tasks)
        AddTaskDemand(curve, pTask, pExclude, filter, window);
    for (const CPack* pPack : m_packs)
        pPack->AddResourceDemand(curve, pExclude, filter, tFrom, tTo);
}

double CPack::GetResourceLoad(const CTask* pExclude, int nKind, int nId, qint64 tFrom, qint64 tTo) const
{
    CResourceQuantitys curve;
    return BuildResourceDemand(curve, pExclude, nKind, nId, tFrom, tTo);
}

double CPack::GetResourceFreeRatio(const CResourceFilter& filter, const CTask* pExclude, int nKind, int nId,
                                   qint64 tFrom, qint64 tTo) const
{
    if (!filter.IsSelected(nKind, nId))
        return 1.0;
    CResourceReference* pReference = GetReference();
    double dEfficiency = pReference ? pReference->GetResourceEfficiency(nKind, nId) : 1.0;
    if (!(dEfficiency > 0.0))
        dEfficiency = 1.0;
    return 1.0 - GetResourceLoad(pExclude, nKind, nId, tFrom, tTo) / dEfficiency;
}

qint64 CPack::GetResourceLoadDuration(int nKind, int nId, qint64 tFrom, qint64 tTo, double dQuantity) const
{
    CResourceQuantitys curve;
    BuildResourceDemand(curve, nullptr, nKind, nId, tFrom, tTo);
    const CResourceQuantity* pPoint = curve.FindAtOrBefore(tFrom);
    double dValue = pPoint ? pPoint->m_dValue : 0.0;
    pPoint = pPoint ? pPoint->m_pNext : curve.GetFirst();
    qint64 tStretch = tFrom;
    qint64 nDuration = 0;
    while (tStretch < tTo) {
        while (pPoint && pPoint->m_nTime <= tStretch)
            pPoint = pPoint->m_pNext;
        const qint64 tEnd = pPoint ? qMin(pPoint->m_nTime, tTo) : tTo;
        if (dValue == dQuantity)
            nDuration += tEnd - tStretch;
        if (!pPoint)
            break;
        tStretch = tEnd;
        dValue = pPoint->m_dValue;
    }
    return nDuration;
}

void CPack::CollectResourceTasks(CTasks& list, bool bWithOtherProjects, bool bGroup, qint64 tFrom, qint64 tTo,
                                 int nKind, int nId) const
{
    const bool bAnyTask = nKind == typeProjectCategory;
    CResourceReference* pReference = GetReference();
    CResourceFilter filter;
    if (!bAnyTask) {
        QList<int> listIds;
        SelectResource(filter, pReference, nKind, nId, bGroup, listIds);
        // Roles and teams are used through their employees and machines as well.
        if (pReference && (nKind == typeResourceEmployeeRole || nKind == typeResourceTeam)) {
            for (const CXmlNode& node : pReference->GetNodeList(QStringLiteral("employees/employee_group/employee"))) {
                const int nRef = nKind == typeResourceEmployeeRole ? CResourceReference::GetNodeEmployeeRoleId(node)
                                                                   : CResourceReference::GetNodeTeamId(node);
                if (filter.IsSelected(nKind, nRef))
                    filter.AddResource(typeResourceEmployee, CResourceReference::GetNodeId(node), 1);
            }
        } else if (pReference && nKind == typeResourceMachineRole) {
            for (const CXmlNode& node : pReference->GetNodeList(QStringLiteral("machines/machine_group/machine"))) {
                if (filter.IsSelected(nKind, CResourceReference::GetNodeMachineRoleId(node)))
                    filter.AddResource(typeResourceMachine, CResourceReference::GetNodeId(node), 1);
            }
        }
    }

    CTasks candidates;
    GetAllTasks(candidates);
    const CPack* pRoot = RootOf(this);
    if (bWithOtherProjects && pRoot->m_nReferenceMode == 1)
        ForEachOtherLoadedProject(pRoot, [&](const CPack* pOther) { pOther->GetAllTasks(candidates); });

    const bool bOpen = tFrom == 0 && tTo == 0;
    for (CTask* pTask : candidates) {
        if (!bOpen && (pTask->m_timeStart >= tTo || pTask->GetLastFinishTime() <= tFrom))
            continue;
        if (!bAnyTask && !pTask->IsAnyResourceInFilter(filter))
            continue;
        list.AddTail(pTask);
    }
}
