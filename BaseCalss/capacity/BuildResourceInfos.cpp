#include "BaseCalss/capacity/BuildResourceInfos.h"

#include "BaseCalss/calendar/CostExeprions.h"
#include "BaseCalss/capacity/CapacityDistribution.h"
#include "BaseCalss/capacity/CurveSum.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/capacity/ShapeHelperDouble.h"
#include "BaseCalss/capacity/ShapeHelperString.h"
#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/capacity/UnitLabels.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/ShapeHelperInt.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ProgressPosition.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "foundation/TraceScope.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

int GetCapacityRowKind(int nViewType)
{
    return CStructureHelper::GetViewResourceKind(nViewType);
}

int GetCapacityMemberKind(int nViewType)
{
    return nViewType == 12 ? 2 : nViewType == 13 ? 5 : 6;
}

namespace
{
constexpr int nKinds = 6;

bool IsContainer(const CPack* pPack)
{
    return pPack && (pPack->m_bCombine || pPack->m_bPortfolio);
}

// Volume between the curve's first and last point.
double CurveVolume(const CResourceQuantitys& curve)
{
    if (curve.GetCount() < 2)
        return 0.0;
    return curve.GetVolume(curve.GetFirst()->m_nTime, curve.GetLast()->m_nTime);
}

double CurvePeak(const CResourceQuantitys& curve)
{
    double dPeak = 0.0;
    for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext)
        dPeak = std::max(dPeak, p->m_dValue);
    return dPeak;
}

// Seconds during which the curve is above 0 (between its points).
qint64 PositiveSeconds(const CResourceQuantitys& curve)
{
    return curve.GetDuration();
}

// The same curve with every positive value replaced by dLevel, other values by 0.
std::unique_ptr<CResourceQuantitys> Levelled(const CResourceQuantitys& curve, double dLevel)
{
    auto pLevelled = std::make_unique<CResourceQuantitys>();
    for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext)
        pLevelled->AddTail(p->m_nTime, p->m_dValue > 0 ? dLevel : 0.0, 1);
    return pLevelled;
}

// The curves of one row, summed when the row's tasks are done.
struct SRowSums {
    CCurveSum demand;
    CCurveSum count;
    CCurveSum units;
    CCurveSum booked;
    QHash<int, std::shared_ptr<CCurveSum>> grouped;

    void AddInto(CResourceInfo& row)
    {
        demand.AddInto(row.m_quantitysDemand);
        count.AddInto(row.m_quantitysAssignedCount);
        units.AddInto(row.m_quantitysAssignedUnits);
        booked.AddInto(row.m_quantitysBooked);
        for (auto it = grouped.begin(); it != grouped.end(); ++it)
            it.value()->AddInto(*row.m_mapGroupedQuantitys.Get(it.key()));
    }
};

// A filter C: the base filter's flags and project kinds, kinds 0-5 holding only (kind, id).
void SelectExactly(CResourceFilter& filter, int nKind, int nId)
{
    for (int k = 0; k < nKinds; ++k)
        filter.GetMapResources(k).RemoveAll();
    filter.GetMapResources(nKind)[nId] = 1;
    filter.SetDirty();
}

void ClearResourceKinds(CResourceFilter& filter)
{
    for (int k = 0; k < nKinds; ++k)
        filter.GetMapResources(k).RemoveAll();
    filter.SetDirty();
}

// The engine's working state for one build.
class CCapacityBuilder
{
public:
    CCapacityBuilder(CResourceInfos& infos, CProgressPosition* pProgress, const CConfig& config,
                     const CControlConfig& layout, int nViewType, CPack* pPack, const CResourceFilter& filter,
                     qint64 tFrom, qint64 tTo, const QString& strText, bool bTaskView)
        : m_infos(infos), m_pProgress(pProgress), m_config(config), m_layout(layout), m_nViewType(nViewType),
          m_pPack(pPack), m_filter(filter), m_strText(strText), m_bTaskView(bTaskView)
    {
        m_window.tFrom = tFrom;
        m_window.tTo = tTo;
    }

    void Build();

private:
    int BlockOf(int nKind, int nId) const
    {
        const int nStep =
            nKind >= 0 && nKind < nKinds && m_pReference->m_nStep[nKind] > 0 ? m_pReference->m_nStep[nKind] : 1;
        return nId - nId % nStep;
    }
    const STimeWindow* Window() const { return m_window.IsSet() ? &m_window : nullptr; }
    void SetProgress(int nPos)
    {
        if (m_pProgress)
            m_pProgress->SetPos(std::min(nPos, 95));
    }

    void CollectTasks();
    bool PassesTaskFilter(CTask* pTask) const;
    void BuildProjectGroups();
    void BuildBlockDemand(int nFrom, int nTo);
    void BuildTaskIndex();
    bool IsRowSelected(int nId);
    CPack* GetTaskProject(const CTask* pTask) const;
    void BuildRows(int nFrom);
    void BuildRow(int nId, CPack* pGroup, int& nSequence);
    void AddTaskToRow(CResourceInfo& row, SRowSums& sums, CTask* pTask, const CResourceFilter& filterB,
                      CResourceFilter& filterC, const QList<int>& lstMembers);
    void AddMaterialTask(CResourceInfo& row, CTask* pTask, const CResourceFilter& filterB);
    double CountAssigned(const CTask* pTask, const CResourceFilter& filterC) const;
    void FinishRow(CResourceInfo& row) const;
    bool KeepRow(const CResourceInfo& row) const;
    void BuildSharedRows(const CResourceInfo& row, const CResourceFilter& filterB, int& nSequence);
    CPack* GetPackGroup(const CPack* pPack) const;
    std::vector<int> CandidateTasks(const CResourceFilter& filterB) const;

    CResourceInfos& m_infos;
    CProgressPosition* m_pProgress;
    const CConfig& m_config;
    const CControlConfig& m_layout;
    int m_nViewType;
    CPack* m_pPack;
    const CResourceFilter& m_filter;
    QString m_strText;
    bool m_bTaskView;
    STimeWindow m_window;

    CResourceReference* m_pReference = nullptr;
    CResourceFilter m_filterA;
    int m_nRowKind = 6;
    int m_nMemberKind = 6;
    int m_nP0 = 0;
    int m_nCeiling = 95;
    bool m_bGrouping = false;
    std::vector<CTask*> m_tasks;
    CPacks m_packsUnreduced;
    CPacks m_packsAll;
    QSet<int> m_setSharedMachineRoles;
    QSet<int> m_setSharedMachines;
    QSet<int> m_setBlocksDone;
    // (kind, id) of an assignment -> indexes of the tasks that carry it, ascending; and the
    // tasks reached through an employee's role, a person's or machine's team or a
    // machine's role.
    QHash<qint64, std::vector<int>> m_mapTasksByResource;
    QHash<qint64, std::vector<int>> m_mapTasksIndirect;
    // Employee roles and teams that some selected employee leads to (team and role rows).
    QSet<int> m_setRolesOfSelected;
    QSet<int> m_setTeamsOfSelected;
};

qint64 ResourceKey(int nKind, int nId)
{
    return (qint64(nKind) << 32) | quint32(nId);
}

void CCapacityBuilder::Build()
{
    CTraceScope scope(u"BuildResourceInfos");
    m_nRowKind = m_infos.m_nRowKind;
    m_nMemberKind = m_infos.m_nMemberKind;
    // 1. Filters.
    m_filterA = m_filter;
    if (m_pPack && m_nViewType >= 0 && m_nViewType < CResourceFilter::nControlTypeCount)
        m_filterA.AdjustToControlType(m_nViewType, m_pPack);
    // 2. Progress.
    m_nP0 = m_pProgress ? m_pProgress->GetPos() : 0;
    m_nCeiling = m_nMemberKind == 6 ? 95 : m_nP0 + (95 - m_nP0) / 20;
    // 3. Reset.
    m_infos.RemoveAll();
    m_infos.m_mapBlockQuantitys.RemoveAllDelete();
    m_infos.m_packsProjectGroup.RemoveAll();
    m_infos.m_steps.RemoveAll();
    m_infos.m_arrStructureLevels.clear();
    if (!m_pPack || !m_pPack->GetReference())
        return;
    m_pReference = m_pPack->GetReference();
    m_infos.m_pReference = m_pReference;
    // 4-5. Tasks.
    CollectTasks();
    // 6. Grouping and project groups.
    m_bGrouping = m_layout.m_bGroupItem && m_layout.IsGroupingAllowed(m_nViewType, [](int v, int s, int c) {
        return CStructureHelper::Instance().GetStructureTypes(v, s, c);
    });
    QList<int> levels;
    CStructureHelper::Instance().GetLayoutStructureTypes(levels, m_nViewType, m_layout);
    for (const int nLevel : levels) {
        if (nLevel >= 6 && nLevel <= 9)
            m_infos.m_arrStructureLevels.append(nLevel);
    }
    BuildProjectGroups();
    CResourceShareds sharedRoles;
    CResourceShareds sharedMachines;
    m_pPack->GetAllResourceShareds(sharedRoles, typeResourceMachineRole);
    m_pPack->GetAllResourceShareds(sharedMachines, typeResourceMachine);
    for (const CResourceShared* pShared : sharedRoles)
        m_setSharedMachineRoles.insert(pShared->GetId());
    for (const CResourceShared* pShared : sharedMachines)
        m_setSharedMachines.insert(pShared->GetId());
    sharedRoles.RemoveAll();
    sharedMachines.RemoveAll();
    m_packsAll.AddTail(m_pPack);
    m_pPack->GetAllPacks(m_packsAll);
    // 7. Block demand.
    const int nMid = m_nP0 + (m_nCeiling - m_nP0) / 2;
    BuildBlockDemand(m_nP0, nMid);
    // 8-10. Rows.
    BuildTaskIndex();
    BuildRows(m_pProgress ? m_pProgress->GetPos() : nMid);
    // 11. Distribution.
    if (m_nMemberKind == 2 || m_nMemberKind == 5) {
        SCapacityDistributionInput input;
        input.pInfos = &m_infos;
        input.pFilter = &m_filterA;
        input.pTasks = &m_tasks;
        input.pReference = m_pReference;
        input.pPack = m_pPack;
        input.tFrom = m_window.tFrom;
        input.tTo = m_window.tTo;
        input.nStepTime = m_config.m_nStepTime;
        input.pLayout = &m_layout;
        input.bGrouping = m_bGrouping;
        input.pProgress = m_pProgress;
        DistributeCapacity(input);
    }
    // 12. Lanes; rows without tasks and members leave a window that follows the used resources.
    for (CResourceInfo* pInfo : m_infos)
        AssignOverlapLanes(pInfo->m_taskInfos, m_layout.m_bGroupTask != 0);
    if (m_window.IsSet() && m_filterA.m_bUseResource) {
        for (qsizetype i = m_infos.GetSize() - 1; i >= 0; --i) {
            CResourceInfo* pInfo = m_infos[i];
            if (pInfo->m_taskInfos.m_nLanes == 0 && pInfo->m_mapMemberQuantitys.IsEmpty()) {
                delete pInfo;
                m_infos.RemoveAt(i);
            }
        }
    }
}

void CCapacityBuilder::CollectTasks()
{
    const int nSort = m_layout.m_arrSortItem[10];
    CTasks list;
    if (nSort == 1 || nSort == 2) {
        m_pPack->GetAllTasks(list);
        CShapeHelperStringArray arr;
        for (CTask* pTask : list)
            arr.Add(CShapeHelperString(pTask, nSort == 1 ? pTask->GetName() : pTask->GetCode()));
        arr.QuickSort(arr.GetSize());
        for (qsizetype i = 0; i < arr.GetSize(); ++i)
            m_tasks.push_back(static_cast<CTask*>(arr[i].m_pShape));
    } else if (nSort == 3 || nSort == 4) {
        m_pPack->GetAllTasks(list);
        CQArray<CShapeHelperInt> arr;
        for (CTask* pTask : list)
            arr.Add(CShapeHelperInt(pTask, nSort == 3 ? pTask->GetStartTime() : pTask->GetFinishTime()));
        arr.QuickSort(arr.GetSize());
        for (qsizetype i = 0; i < arr.GetSize(); ++i)
            m_tasks.push_back(static_cast<CTask*>(arr[i].m_pShape));
    } else if (nSort == 6) {
        m_pPack->GetAllTasks(list);
        CShapeHelperDoubleArray arr;
        for (CTask* pTask : list)
            arr.Add(CShapeHelperDouble(pTask, pTask->GetResourceCost(true, true, true, false, false, false, false)));
        arr.QuickSort(arr.GetSize());
        for (qsizetype i = 0; i < arr.GetSize(); ++i)
            m_tasks.push_back(static_cast<CTask*>(arr[i].m_pShape));
    } else {
        // 0, and every other setting (5, the layout default 7): outline order.
        m_pPack->GetAllTasksSorted(list);
        for (CTask* pTask : list)
            m_tasks.push_back(pTask);
    }
    list.RemoveAll();
    const bool bFilter = !m_strText.isEmpty() || m_window.IsSet() || m_filterA.m_bHideTaskCompleted ||
                         m_filterA.IsProjectKindSelected() || m_bTaskView || m_filterA.IsResourceKindSelected();
    if (!bFilter)
        return;
    std::vector<CTask*> kept;
    kept.reserve(m_tasks.size());
    for (CTask* pTask : m_tasks) {
        if (PassesTaskFilter(pTask))
            kept.push_back(pTask);
    }
    m_tasks.swap(kept);
}

bool CCapacityBuilder::PassesTaskFilter(CTask* pTask) const
{
    if (!m_strText.isEmpty() && !pTask->IsTextMatch(m_strText))
        return false;
    if (m_window.IsSet() && !(pTask->GetStartTime() < m_window.tTo && m_window.tFrom < pTask->GetFinishTime()))
        return false;
    if (m_filterA.m_bHideTaskCompleted && !(pTask->GetPercent() < 1.0))
        return false;
    if (m_filterA.IsProjectKindSelected()) {
        const CPack* pProject = pTask->GetProject();
        bool bMatch = false;
        if (pProject && IsContainer(pProject)) {
            for (const CPack* pSub : pProject->m_packs)
                bMatch = bMatch || pSub->IsInProjectFilter(m_filterA);
        } else {
            bMatch = pProject && pProject->IsInProjectFilter(m_filterA);
        }
        if (!bMatch)
            return false;
    }
    if (m_bTaskView && m_filterA.IsResourceKindSelected()) {
        const bool bUses = pTask->IsAnyResourceInFilter(m_filterA) ||
                           pTask->IsIndirectResourceInFilter(m_pReference, typeResourceEmployeeRole, m_filterA) ||
                           pTask->IsIndirectResourceInFilter(m_pReference, typeResourceTeam, m_filterA) ||
                           pTask->IsIndirectResourceInFilter(m_pReference, typeResourceMachineRole, m_filterA);
        if (!bUses)
            return false;
    }
    return true;
}

void CCapacityBuilder::BuildProjectGroups()
{
    if (m_infos.m_arrStructureLevels.isEmpty())
        return;
    // The groups are the projects of the whole tree, whichever pack the view shows: a task's
    // project is found from the root.
    CPack* pRoot = m_pPack->GetRootPack();
    if (!pRoot)
        pRoot = m_pPack;
    QList<CPack*> lstGroups;
    for (CPack* pChild : pRoot->m_packs) {
        if (IsContainer(pChild)) {
            for (CPack* pSub : pChild->m_packs)
                lstGroups.prepend(pSub);
        } else {
            lstGroups.prepend(pChild);
        }
    }
    if (!pRoot->m_tasks.IsEmpty() || lstGroups.isEmpty())
        lstGroups.prepend(pRoot);
    for (CPack* pGroup : lstGroups)
        m_packsUnreduced.AddTail(pGroup);
    if (m_infos.m_arrStructureLevels.contains(9)) {
        for (CPack* pGroup : lstGroups)
            m_infos.m_packsProjectGroup.AddTail(pGroup);
        return;
    }
    QList<CPack*> lstReduced;
    for (CPack* pGroup : lstGroups) {
        bool bSeen = false;
        for (CPack* pTaken : lstReduced)
            bSeen = bSeen || m_infos.IsSameProjectGroup(pTaken, pGroup);
        if (!bSeen)
            lstReduced.prepend(pGroup);
    }
    for (CPack* pGroup : lstReduced)
        m_infos.m_packsProjectGroup.AddTail(pGroup);
}

void CCapacityBuilder::BuildBlockDemand(int nFrom, int nTo)
{
    int nKind = -1;
    if (m_nRowKind == 2 || m_nMemberKind == 2)
        nKind = typeResourceEmployee;
    else if (m_nRowKind == 5 || m_nMemberKind == 5)
        nKind = typeResourceMachine;
    if (nKind < 0)
        return;
    CResourceFilter filterC;
    filterC = m_filterA;
    ClearResourceKinds(filterC);
    QHash<int, std::shared_ptr<CCurveSum>> mapSums;
    QList<int> lstBlocks;
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        CTask* pTask = m_tasks[i];
        for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nKind)) {
            const int nBlock = BlockOf(nKind, pVirtual->GetId());
            std::shared_ptr<CCurveSum>& pSum = mapSums[nBlock];
            if (!pSum) {
                pSum = std::make_shared<CCurveSum>();
                lstBlocks.append(nBlock);
            }
            SelectExactly(filterC, nKind, pVirtual->GetId());
            auto pDemand = std::make_unique<CResourceQuantitys>();
            pTask->GetQuantitys(*pDemand, &filterC, nullptr, 1.0, 0);
            pSum->Add(std::move(pDemand));
        }
        if (!m_tasks.empty())
            SetProgress(nFrom + int((qint64(nTo - nFrom) * qint64(i + 1)) / qint64(m_tasks.size())));
    }
    for (const int nBlock : lstBlocks)
        mapSums[nBlock]->AddInto(*m_infos.m_mapBlockQuantitys.Get(nBlock));
}

void CCapacityBuilder::BuildTaskIndex()
{
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        const CTask* pTask = m_tasks[i];
        for (int k = 0; k < nKinds; ++k) {
            for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(k)) {
                const int nId = pVirtual->GetId();
                m_mapTasksByResource[ResourceKey(k, nId)].push_back(int(i));
                if (k == typeResourceEmployee) {
                    m_mapTasksIndirect[ResourceKey(0, m_pReference->GetEmployeeRoleId(k, nId))].push_back(int(i));
                    m_mapTasksIndirect[ResourceKey(1, m_pReference->GetTeamId(k, nId))].push_back(int(i));
                } else if (k == typeResourceMachine) {
                    m_mapTasksIndirect[ResourceKey(4, m_pReference->GetMachineRoleId(k, nId))].push_back(int(i));
                    m_mapTasksIndirect[ResourceKey(1, m_pReference->GetTeamId(k, nId))].push_back(int(i));
                }
            }
        }
    }
    // Roles and teams reached from the selected employees (and from employees whose role or
    // team is selected), for the selection of team and role rows.
    for (const auto& entry : m_filterA.GetMapResources(typeResourceEmployee)) {
        const int nRole = m_pReference->GetEmployeeRoleId(typeResourceEmployee, entry.key);
        const int nTeam = m_pReference->GetTeamId(typeResourceEmployee, entry.key);
        if (entry.value != 0 || m_filterA.IsSelected(typeResourceEmployeeRole, nRole))
            m_setTeamsOfSelected.insert(nTeam);
        if (entry.value != 0 || m_filterA.IsSelected(typeResourceTeam, nTeam))
            m_setRolesOfSelected.insert(nRole);
    }
}

std::vector<int> CCapacityBuilder::CandidateTasks(const CResourceFilter& filterB) const
{
    std::vector<int> lstTasks;
    const auto append = [&lstTasks](const QHash<qint64, std::vector<int>>& map, qint64 nKey) {
        const auto it = map.constFind(nKey);
        if (it != map.constEnd())
            lstTasks.insert(lstTasks.end(), it->begin(), it->end());
    };
    for (int k = 0; k < nKinds; ++k) {
        for (const auto& entry : filterB.GetMapResources(k)) {
            if (entry.value == 0)
                continue;
            append(m_mapTasksByResource, ResourceKey(k, entry.key));
            if (k == m_nRowKind && (k == 0 || k == 1 || k == 4))
                append(m_mapTasksIndirect, ResourceKey(k, entry.key));
        }
    }
    std::sort(lstTasks.begin(), lstTasks.end());
    lstTasks.erase(std::unique(lstTasks.begin(), lstTasks.end()), lstTasks.end());
    return lstTasks;
}

bool CCapacityBuilder::IsRowSelected(int nId)
{
    const int k = m_nRowKind;
    if (m_filterA.m_bProblemResource && (k == typeResourceEmployee || k == typeResourceMachine)) {
        const CResourceQuantitysCache* pBlock = m_infos.m_mapBlockQuantitys.Find(BlockOf(k, nId));
        return pBlock && CurvePeak(*pBlock) > 1.0;
    }
    if (m_filterA.IsSelected(k, nId))
        return true;
    if (m_filterA.m_bProblemResource)
        return false;
    switch (k) {
    case typeResourceEmployee:
        if (m_filterA.IsSelected(typeResourceEmployeeRole, m_pReference->GetEmployeeRoleId(k, nId)))
            return true;
        return m_filterA.IsSelected(typeResourceTeam, m_pReference->GetTeamId(k, nId)) != 0;
    case typeResourceMachine:
        if (m_filterA.IsSelected(typeResourceMachineRole, m_pReference->GetMachineRoleId(k, nId)))
            return true;
        return m_filterA.IsSelected(typeResourceTeam, m_pReference->GetTeamId(k, nId)) != 0;
    case typeResourceTeam:
        return m_setTeamsOfSelected.contains(nId);
    case typeResourceEmployeeRole:
        return m_setRolesOfSelected.contains(nId);
    default:
        return false;
    }
}

CPack* CCapacityBuilder::GetTaskProject(const CTask* pTask) const
{
    const CPack* pRoot = pTask->GetRootPack();
    if (!IsContainer(pRoot)) {
        // By project, a single project's groups are its top-level subprojects (and the project
        // itself for its own tasks): the task belongs to the group above it.
        if (m_infos.m_arrStructureLevels.contains(9)) {
            if (CPack* pGroup = GetPackGroup(pTask->m_pParent))
                return pGroup;
        }
        return pTask->GetProject();
    }
    CPack* pParent = pTask->m_pParent;
    if (pParent && pParent != pRoot && !IsContainer(pParent))
        return pParent->GetProject();
    CShape* pTop = pTask->GetTopSubproject();
    return pTop && pTop->IsPack() ? static_cast<CPack*>(pTop) : pParent;
}

CPack* CCapacityBuilder::GetPackGroup(const CPack* pPack) const
{
    for (const CPack* pNode = pPack; pNode; pNode = pNode->m_pParent) {
        for (CPack* pGroup : m_packsUnreduced) {
            if (pGroup == pNode)
                return pGroup;
        }
    }
    return nullptr;
}

void CCapacityBuilder::BuildRows(int nFrom)
{
    if (m_nRowKind < 0 || m_nRowKind >= nKinds)
        return;
    // Ids ascending: a deterministic row order.
    QList<int> lstIds;
    for (const auto& entry : m_filterA.GetMapResources(m_nRowKind))
        lstIds.append(entry.key);
    std::sort(lstIds.begin(), lstIds.end());
    int nDone = 0;
    for (const int nId : lstIds) {
        ++nDone;
        if (nId > 0 && !m_pReference->GetNodeResource(m_nRowKind, nId).IsNull() && IsRowSelected(nId) &&
            !(m_bGrouping && m_setBlocksDone.contains(BlockOf(m_nRowKind, nId)))) {
            m_setBlocksDone.insert(BlockOf(m_nRowKind, nId));
            int nSequence = 0;
            if (m_infos.m_packsProjectGroup.IsEmpty()) {
                BuildRow(nId, nullptr, nSequence);
            } else {
                for (CPack* pGroup : m_infos.m_packsProjectGroup)
                    BuildRow(nId, pGroup, nSequence);
            }
        }
        SetProgress(nFrom + int((qint64(m_nCeiling - nFrom) * nDone) / std::max<qsizetype>(1, lstIds.size())));
    }
}

void CCapacityBuilder::BuildRow(int nId, CPack* pGroup, int& nSequence)
{
    const int k = m_nRowKind;
    auto pRow = std::make_unique<CResourceInfo>(k, nId, -1);
    pRow->m_pProjectGroup = pGroup;
    const int nUnit = m_config.m_nScalePosVolume;
    if (k == typeResourceEmployeeRole || k == typeResourceTeam || k == typeResourceEmployee)
        pRow->m_strUnit = g_strEffortUnitLabels[nUnit];
    else if (k == typeResourceMaterial)
        pRow->m_strUnit = CResourceReference::GetNodeMetric(m_pReference->GetNodeResource(k, nId));
    else if (k == typeResourceMachineRole)
        pRow->m_strUnit = g_strMachineUnitLabels[nUnit];

    // Filter B: the row's selection; C: one resource at a time.
    CResourceFilter filterB;
    filterB = m_filterA;
    filterB.m_bExtraCost = 0;
    ClearResourceKinds(filterB);
    const int nBlock = BlockOf(k, nId);
    QList<int> lstMembers; // ids of the row's block that the row counts
    const CMapResources& mapA = m_filterA.GetMapResources(k);
    if (k == typeResourceEmployee || k == typeResourceMachine) {
        const int nRoleKind = k == typeResourceEmployee ? typeResourceEmployeeRole : typeResourceMachineRole;
        for (const auto& entry : mapA) {
            const int m = entry.key;
            if (BlockOf(k, m) != nBlock || (m != nId && !m_bGrouping))
                continue;
            const int nRole = k == typeResourceEmployee ? m_pReference->GetEmployeeRoleId(k, m)
                                                        : m_pReference->GetMachineRoleId(k, m);
            const bool bSelected = entry.value != 0 || m_filterA.IsSelected(nRoleKind, nRole) ||
                                   m_filterA.IsSelected(typeResourceTeam, m_pReference->GetTeamId(k, m));
            if (bSelected || m == nId)
                lstMembers.append(m);
        }
    } else if (m_bGrouping) {
        for (const auto& entry : mapA) {
            if (BlockOf(k, entry.key) == nBlock && (entry.value != 0 || entry.key == nId))
                lstMembers.append(entry.key);
        }
    } else {
        lstMembers.append(nId);
    }
    std::sort(lstMembers.begin(), lstMembers.end());
    for (const int m : lstMembers) {
        filterB.GetMapResources(k)[m] = 1;
        if (m_bGrouping)
            pRow->m_mapGroupedQuantitys.Get(m);
    }
    filterB.SetDirty();
    CResourceFilter filterC;
    filterC = filterB;
    ClearResourceKinds(filterC);

    SRowSums sums;
    for (const int i : CandidateTasks(filterB)) {
        CTask* pTask = m_tasks[size_t(i)];
        if (!m_infos.m_packsProjectGroup.IsEmpty() && !m_infos.IsSameProjectGroup(GetTaskProject(pTask), pGroup))
            continue;
        bool bUses = false;
        for (int kk = 0; kk < nKinds && !bUses; ++kk) {
            for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(kk)) {
                if (filterB.IsSelected(kk, pVirtual->GetId())) {
                    bUses = true;
                    break;
                }
            }
        }
        if (!bUses && !pTask->m_resource.IsFilterIntersect(m_pReference, k, filterB))
            continue;
        if (k == typeResourceMaterial)
            AddMaterialTask(*pRow, pTask, filterB);
        else
            AddTaskToRow(*pRow, sums, pTask, filterB, filterC, lstMembers);
    }
    sums.AddInto(*pRow);
    FinishRow(*pRow);
    CResourceInfo& row = *pRow;
    if (KeepRow(row))
        m_infos.Add(pRow.release());
    if (k == typeResourceMachineRole || k == typeResourceMachine)
        BuildSharedRows(row, filterB, nSequence);
}

void CCapacityBuilder::AddTaskToRow(CResourceInfo& row, SRowSums& sums, CTask* pTask, const CResourceFilter& filterB,
                                    CResourceFilter& filterC, const QList<int>& lstMembers)
{
    const int k = m_nRowKind;
    const qint64 tTaskStart = pTask->GetStartTime();
    double r = m_pReference->GetCostExeptions(k, row.m_nResourceId)->GetCostAt(tTaskStart);
    for (const int m : lstMembers) {
        if (!filterB.IsSelected(k, m))
            continue;
        SelectExactly(filterC, k, m);
        const CResourceVirtual* pVirtual = pTask->m_resource.FindResourceVirtual(k, m);
        auto pDemand = std::make_unique<CResourceQuantitys>();
        CResourceQuantitys& d = *pDemand;
        if (m_nMemberKind == typeResourceEmployee) {
            pTask->GetQuantitys(d, &filterC, nullptr, 1.0, 0);
            if (pVirtual && double(pVirtual->GetVolume()) > CurveVolume(d)) {
                // Days where the task's assigned volume is not yet in the demand take it from
                // the cost-free curve, carrying what a day could not take.
                CResourceQuantitys h;
                pTask->GetQuantitys(h, &filterC, nullptr, 1.0, 1);
                double c = 0.0;
                for (qint64 tDay = tTaskStart - ((tTaskStart % 86400) + 86400) % 86400; tDay < pTask->GetFinishTime();
                     tDay += 86400) {
                    const double v = std::floor(d.GetVolume(tDay, tDay + 86400));
                    if (v <= 0)
                        continue;
                    const double w = std::floor(h.GetVolume(tDay, tDay + 86400));
                    double dScale = 1.0;
                    if (v + c < w) {
                        dScale = 1.0 - (v + c) / w;
                        c = 0.0;
                    } else if (w > 0) {
                        dScale = 0.0;
                        c += v - w;
                    } else {
                        continue;
                    }
                    // Scale h's values within the day (points inside it; the value in force
                    // at the day's start gets a point there).
                    if (h.FindAtOrBefore(tDay) && h.FindAtOrBefore(tDay)->m_nTime != tDay) {
                        const CResourceQuantity* pBefore = h.FindAtOrBefore(tDay);
                        h.InsertBefore(pBefore->m_pNext, tDay, pBefore->m_dValue, 1);
                    }
                    const CResourceQuantity* pEnd = h.FindAtOrBefore(tDay + 86400);
                    if (pEnd && pEnd->m_nTime != tDay + 86400 && pEnd->m_nTime >= tDay)
                        h.InsertBefore(pEnd->m_pNext, tDay + 86400, pEnd->m_dValue, 1);
                    // From the point in force at the day's start, or from the first point when
                    // the curve begins within the day (the task's first day).
                    CResourceQuantity* pFrom = h.FindAtOrBefore(tDay);
                    for (CResourceQuantity* p = pFrom ? pFrom : h.GetFirst(); p && p->m_nTime < tDay + 86400;
                         p = p->m_pNext) {
                        if (p->m_nTime >= tDay)
                            p->m_dValue *= dScale;
                    }
                }
                d.Add(h);
            }
            if (m_window.IsSet())
                d.Clip(m_window.tFrom, m_window.tTo);
        } else if (m_nMemberKind == typeResourceMachine) {
            pTask->GetQuantitys(d, &filterC, Window(), 1.0, 1);
            if (pVirtual && CurvePeak(d) < double(pVirtual->GetQuantity()) * pVirtual->GetUtilization()) {
                d.RemoveAll();
                filterC.m_typeMachineLevel = typeResourceMachineRole;
                pTask->GetQuantitys(d, &filterC, Window(), 1.0, 1);
                filterC.m_typeMachineLevel = m_filterA.m_typeMachineLevel;
            }
        } else {
            pTask->GetQuantitys(d, &filterC, Window(), 1.0, 0);
        }
        if (d.IsEmpty() && pTask->GetStartTime() != pTask->GetFinishTime())
            continue;
        const double dVolume = CurveVolume(d);
        const double dCost = pTask->GetCost(&filterC, Window(), 0);
        row.m_dTotalVolume += dVolume;
        row.m_dTotalCost += dCost;
        auto pInfo = std::make_unique<CTaskInfo>(pTask);
        pInfo->m_nResourceId = m;
        if (pVirtual) {
            pInfo->m_nQuantity =
                (k == typeResourceEmployeeRole || k == typeResourceMachineRole) ? int(pVirtual->GetQuantity()) : 0;
            pInfo->m_dEfficiency = k == typeResourceEmployee ? pVirtual->GetEfficiency() : 0.0;
            pInfo->m_dUnits = pVirtual->GetUtilization() + pVirtual->GetUtilizationAdd();
            pInfo->m_nSubstitutionId = pVirtual->GetSubstitutionId();
            pInfo->m_strText = pVirtual->GetNotes();
            if (pVirtual->GetVolumeCompensator() < 0) {
                const qint64 tFrom = m_window.IsSet() ? std::max(tTaskStart, m_window.tFrom) : tTaskStart;
                const qint64 tTo =
                    m_window.IsSet() ? std::min(pTask->GetFinishTime(), m_window.tTo) : pTask->GetFinishTime();
                double dRate = pVirtual->GetUtilization();
                if (k == typeResourceEmployeeRole || k == typeResourceMachineRole)
                    dRate = double(pVirtual->GetQuantity()) * pVirtual->GetUtilization();
                else if (k == typeResourceTeam)
                    dRate = pVirtual->GetUtilization() * pVirtual->GetProductivity();
                pInfo->m_dExcessCost = double(PositiveSeconds(d) - pTask->GetWorkDuration(tFrom, tTo)) * dRate;
                if (pInfo->m_dExcessCost < 0) {
                    for (const CResourceVirtual* pOther : pTask->m_resource.GetResourceVirtuals(k)) {
                        if (pOther->GetSubstitutionId() == m) {
                            pInfo->m_nSubstitute = pOther->GetId();
                            break;
                        }
                    }
                }
            }
        }
        pInfo->m_dVolume = dVolume;
        pInfo->m_dCost = dCost;
        row.m_taskInfos.AddTail(pInfo.release());
        if (k == typeResourceEmployee)
            r = m_pReference->GetCostExeptions(k, m)->GetCostAt(tTaskStart);
        sums.count.Add(Levelled(d, CountAssigned(pTask, filterC)));
        sums.units.Add(Levelled(d, pTask->m_resource.GetMeanUtilization(m_pReference, &filterC)));
        if (m_bGrouping) {
            std::shared_ptr<CCurveSum>& pGrouped = sums.grouped[m];
            if (!pGrouped)
                pGrouped = std::make_shared<CCurveSum>();
            auto pCopy = std::make_unique<CResourceQuantitys>();
            pCopy->Add(d);
            pGrouped->Add(std::move(pCopy));
        }
        if (pTask->GetFinishTime() > pTask->GetStartTime()) {
            auto pBooked = std::make_unique<CResourceQuantitys>();
            pTask->m_resource.GetTimeSheetQuantitys(*pBooked, m_pReference, &filterC);
            if (m_window.IsSet())
                pBooked->Clip(m_window.tFrom, m_window.tTo);
            sums.booked.Add(std::move(pBooked));
        }
        sums.demand.Add(std::move(pDemand));
    }
    if (r < row.m_dLowestCostRate || row.m_dLowestCostRate == 0.0)
        row.m_dLowestCostRate = r;
    if (r > row.m_dHighestCostRate)
        row.m_dHighestCostRate = r;
}

double CCapacityBuilder::CountAssigned(const CTask* pTask, const CResourceFilter& filterC) const
{
    if (m_nRowKind == typeResourceEmployee)
        return 1.0;
    double dCount = 0.0;
    const auto countKind = [&](int nKind) {
        double dSum = 0.0;
        for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nKind)) {
            if (!filterC.IsResourceInFilter(m_pReference, nKind, pVirtual->GetId()))
                continue;
            dSum +=
                (nKind == typeResourceEmployee || nKind == typeResourceMachine) ? 1.0 : double(pVirtual->GetQuantity());
        }
        return dSum;
    };
    for (const int nKind : {typeResourceEmployee, typeResourceTeam, typeResourceEmployeeRole}) {
        if (pTask->m_resource.GetResourceVirtuals(nKind).IsEmpty())
            continue;
        const bool bSelection = nKind == typeResourceEmployee ? (filterC.HasSelection(typeResourceEmployee) ||
                                                                 filterC.HasSelection(typeResourceEmployeeRole) ||
                                                                 filterC.HasSelection(typeResourceTeam))
                                                              : filterC.HasSelection(nKind);
        if (bSelection)
            dCount += countKind(nKind);
        break;
    }
    for (const int nKind : {typeResourceMachine, typeResourceMachineRole}) {
        if (pTask->m_resource.GetResourceVirtuals(nKind).IsEmpty())
            continue;
        dCount += countKind(nKind);
        break;
    }
    return dCount;
}

void CCapacityBuilder::AddMaterialTask(CResourceInfo& row, CTask* pTask, const CResourceFilter& filterB)
{
    const qint64 tStart = pTask->GetStartTime();
    if (m_window.IsSet() && !(tStart >= m_window.tFrom && tStart < m_window.tTo))
        return;
    const double r = m_pReference->GetCostExeptions(typeResourceMaterial, row.m_nResourceId)->GetCostAt(tStart);
    const double dSum = pTask->m_resource.GetMaterialCosts(nullptr, tStart, &filterB);
    if (dSum > 0) {
        pTask->m_resource.GetMaterialCosts(&row.m_amounts, tStart, &filterB);
        const double dCost = pTask->GetCost(&filterB, Window(), 0);
        row.m_dTotalVolume += dSum;
        row.m_dTotalCost += dCost;
        auto pInfo = std::make_unique<CTaskInfo>(pTask);
        pInfo->m_nResourceId = row.m_nResourceId;
        pInfo->m_dVolume = dSum;
        pInfo->m_dCost = dCost;
        if (const CResourceVirtual* pVirtual =
                pTask->m_resource.FindResourceVirtual(typeResourceMaterial, row.m_nResourceId))
            pInfo->m_strText = pVirtual->GetNotes();
        row.m_taskInfos.AddTail(pInfo.release());
    }
    if (r < row.m_dLowestCostRate || row.m_dLowestCostRate == 0.0)
        row.m_dLowestCostRate = r;
    if (r > row.m_dHighestCostRate)
        row.m_dHighestCostRate = r;
}

void CCapacityBuilder::FinishRow(CResourceInfo& row) const
{
    row.m_timeEarliestStart = CResourceInfo::timeNoStart;
    row.m_timeLatestFinish = 0;
    for (const CTaskInfo* pInfo : row.m_taskInfos) {
        if (!pInfo->m_pTask)
            continue;
        row.m_timeEarliestStart = std::min(row.m_timeEarliestStart, pInfo->m_pTask->GetStartTime());
        row.m_timeLatestFinish = std::max(row.m_timeLatestFinish, pInfo->m_pTask->GetFinishTime());
    }
    if (row.m_nKind == typeResourceMaterial || row.m_quantitysDemand.IsEmpty())
        return;
    double dLowest = 0.0;
    double dPeak = 0.0;
    for (const CResourceQuantity* p = row.m_quantitysDemand.GetFirst(); p; p = p->m_pNext) {
        if (p->m_dValue > 0 && (dLowest == 0.0 || p->m_dValue < dLowest))
            dLowest = p->m_dValue;
        dPeak = std::max(dPeak, p->m_dValue);
    }
    row.m_dLowestRate = dLowest;
    row.m_dPeakRate = dPeak;
}

bool CCapacityBuilder::KeepRow(const CResourceInfo& row) const
{
    if (!row.m_taskInfos.IsEmpty())
        return true;
    if (!m_infos.m_packsProjectGroup.IsEmpty())
        return false;
    if (row.m_nKind == typeResourceMachine)
        return !m_setSharedMachines.contains(row.m_nResourceId);
    if (row.m_nKind == typeResourceMachineRole) {
        if (m_setSharedMachineRoles.contains(row.m_nResourceId))
            return false;
        for (const int nMachine : m_setSharedMachines) {
            if (m_pReference->GetMachineRoleId(typeResourceMachine, nMachine) == row.m_nResourceId)
                return false;
        }
    }
    return true;
}

void CCapacityBuilder::BuildSharedRows(const CResourceInfo& row, const CResourceFilter& filterB, int& nSequence)
{
    for (CPack* pPack : m_packsAll) {
        if (!m_infos.m_packsProjectGroup.IsEmpty() &&
            !m_infos.IsSameProjectGroup(GetPackGroup(pPack), row.m_pProjectGroup))
            continue;
        int nKind = -1;
        for (int kk = m_filterA.m_typeMachineLevel; kk >= m_nRowKind; --kk) {
            if (kk < nKinds && !pPack->GetResourceShareds(kk).IsEmpty()) {
                nKind = kk;
                break;
            }
        }
        if (nKind < 0)
            continue;
        for (const CResourceShared* pShared : pPack->GetResourceShareds(nKind)) {
            if (!filterB.IsResourceInFilter(m_pReference, nKind, pShared->GetId()))
                continue;
            auto pRow = std::make_unique<CResourceInfo>(nKind, row.m_nResourceId, ++nSequence);
            pRow->m_pProjectGroup = pPack;
            CResourceQuantitys demand;
            pShared->GetQuantitys(nKind, demand, m_window.tFrom, m_window.tTo);
            if (demand.IsEmpty())
                continue;
            // The shared demand is already flattened to the entry's level u.
            const double u = pShared->GetLevel(nKind);
            qint64 tEarliest = CResourceInfo::timeNoStart;
            for (const CTask* pTask : pShared->GetTasks())
                tEarliest = std::min(tEarliest, pTask->GetStartTime());
            const double dRate = m_pReference->GetCostExeptions(nKind, pShared->GetId())->GetCostAt(tEarliest);
            pRow->m_quantitysDemand.Add(demand);
            pRow->m_dLowestCostRate = dRate;
            pRow->m_dHighestCostRate = dRate;
            pRow->m_dTotalVolume = CurveVolume(demand);
            pRow->m_dTotalCost = double(demand.GetDuration() / 3600) * u * dRate;
            pRow->m_dLowestRate = u;
            pRow->m_dPeakRate = u;
            for (CTask* pTask : pShared->GetTasks()) {
                if (m_window.IsSet() &&
                    !(pTask->GetStartTime() < m_window.tTo && m_window.tFrom < pTask->GetFinishTime()))
                    continue;
                auto pInfo = std::make_unique<CTaskInfo>(pTask);
                pInfo->m_nResourceId = pShared->GetId();
                const double dVolume = double(pShared->GetTaskVolume(nKind, pTask));
                const double dDemand = demand.GetVolume(pTask->GetStartTime(), pTask->GetFinishTime());
                pInfo->m_dVolume = dVolume;
                pInfo->m_dUnits = dDemand > 0 ? dVolume * pShared->GetUtilization() / dDemand : 0.0;
                pInfo->m_dCost = dVolume / 3600.0 * dRate;
                pInfo->m_strText = pShared->GetNotes();
                pRow->m_taskInfos.AddTail(pInfo.release());
            }
            for (const CTaskInfo* pInfo : pRow->m_taskInfos) {
                pRow->m_timeEarliestStart = std::min(pRow->m_timeEarliestStart, pInfo->m_pTask->GetStartTime());
                pRow->m_timeLatestFinish = std::max(pRow->m_timeLatestFinish, pInfo->m_pTask->GetFinishTime());
            }
            m_infos.Add(pRow.release());
        }
    }
}
} // namespace

void BuildResourceInfos(CResourceInfos& infos, CProgressPosition* pProgress, const CConfig& config,
                        const CControlConfig& layout, int nViewType, CPack* pPack, const CResourceFilter& filter,
                        qint64 tFrom, qint64 tTo, const QString& strText, bool bTaskView)
{
    CCapacityBuilder builder(infos, pProgress, config, layout, nViewType, pPack, filter, tFrom, tTo, strText,
                             bTaskView);
    builder.Build();
}
