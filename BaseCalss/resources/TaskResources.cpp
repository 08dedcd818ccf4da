// The task's answers about its resources: filters, volumes, balances, costs and cost items,
// and the role assignments derived from the people and machines it carries. Own
// resources come from the task's resource record; shared machines (else machine roles)
// from the packs above the task that list it.
#include "BaseCalss/model/Task.h"

#include "BaseCalss/calendar/CostExeprions.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/calendar/PeriodCosts.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "BaseCalss/resources/TaskCostMemo.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

constexpr double dSecondsPerHour = 3600.0;
// Volumes closer than this count as balanced.
constexpr qint64 nBalanceTolerance = 60;

bool IsSharedSelected(const CResourceFilter* pFilter, int nKind, const CResourceShared* pShared)
{
    return !pFilter || pFilter->IsSelected(nKind, pShared->m_nId);
}

// The hourly rate of a shared resource at the earliest start of the tasks sharing it.
double SharedHourlyRate(CResourceReference* pReference, int nKind, const CResourceShared* pShared)
{
    const CCostExeprions* pCost = pReference ? pReference->GetCostExeptions(nKind, pShared->m_nId) : nullptr;
    if (!pCost || pShared->m_tasks.IsEmpty())
        return 0.0;
    qint64 tFirst = pShared->m_tasks.GetHead()->GetStartTime();
    for (const CTask* pTask : pShared->m_tasks)
        tFirst = std::min(tFirst, pTask->GetStartTime());
    return pCost->GetCostAt(tFirst);
}

// What the task pays for its share of the shared resource.
double SharedCost(const CTask* pTask, CResourceReference* pReference, int nKind, const CResourceShared* pShared)
{
    const double dHours = double(pShared->GetTaskVolume(nKind, pTask)) / dSecondsPerHour;
    return dHours * SharedHourlyRate(pReference, nKind, pShared);
}

// The part of the cost item that falls into [tFrom, tTo): all of an overlapping instant
// item, else the share by time.
double CostInWindow(const CPeriodCost* pItem, qint64 tFrom, qint64 tTo)
{
    if (!(pItem->m_tFrom < tTo && tFrom < pItem->m_tTo))
        return 0.0;
    if (pItem->m_tFrom == pItem->m_tTo)
        return pItem->m_dCost;
    const qint64 nInside = std::min(tTo, pItem->m_tTo) - std::max(tFrom, pItem->m_tFrom);
    return pItem->m_dCost * double(nInside) / double(pItem->m_tTo - pItem->m_tFrom);
}

// The filter of the task's own and shared resources, with the extra cost counted.
void BuildCostFilter(const CTask* pTask, CResourceFilter& filter)
{
    pTask->AddResourcesToFilter(filter, 0);
    filter.m_bExtraCost = 1;
}

qint64 UnitSeconds(const CTask* pTask)
{
    const CPack* pRoot = pTask->GetRootPack();
    const qint64 nUnit = pRoot ? pRoot->GetVolumeUnitSeconds() : pTask->GetVolumeUnitSeconds();
    return nUnit > 0 ? nUnit : 1;
}

// Inserts a role assignment of nRoleId (quantity 1, full time) into the list in id order,
// or raises the quantity of the one there, and adds the volume.
void AddToRole(CResourceVirtuals& roles, int nRoleId, qint64 nVolume)
{
    CResourceVirtual* pRole = roles.Find(nRoleId);
    if (pRole) {
        pRole->SetQuantity(pRole->GetQuantity() + 1);
    } else {
        pRole = new CResourceVirtual(nRoleId);
        pRole->SetQuantity(1);
        pRole->SetUtilization(1.0);
        roles.InsertSorted(pRole);
    }
    pRole->m_nVolume += nVolume;
    if (!pRole->HasTimeSheets())
        pRole->SetVolumeOpen(pRole->GetVolume());
}

// The task's cost as GetCost answers it, always computed.
double ComputeCost(const CTask* pTask, const CResourceFilter* pFilter, const STimeWindow* pWindow, int nMode)
{
    CResourceReference* pReference = pTask->GetReference();
    double dCost = 0.0;
    if (nMode != 2) {
        CPeriodCosts list;
        pTask->m_resource.GetPeriodCosts(list, pReference, pTask, pFilter, 0);
        const bool bWindow = IsTimeWindowSet(pWindow);
        for (const CPeriodCost* pItem : list)
            dCost += bWindow ? CostInWindow(pItem, pWindow->tFrom, pWindow->tTo) : pItem->m_dCost;
        list.RemoveAllDelete();
    }
    if (nMode != 1) {
        // Shared resources are charged by share, whatever the window.
        QList<const CResourceShared*> listShareds;
        const int nKind = pTask->GetTaskShareds(listShareds);
        for (const CResourceShared* pShared : std::as_const(listShareds)) {
            if (IsSharedSelected(pFilter, nKind, pShared))
                dCost += SharedCost(pTask, pReference, nKind, pShared);
        }
    }
    return dCost;
}

} // namespace

int CTask::GetTaskShareds(QList<const CResourceShared*>& list) const
{
    for (const int nKind : {int(typeResourceMachine), int(typeResourceMachineRole)}) {
        for (const CPack* pPack = m_pParent; pPack; pPack = pPack->m_pParent) {
            for (const CResourceShared* pShared : pPack->GetResourceShareds(nKind)) {
                if (pShared->ContainsTask(this))
                    list.append(pShared);
            }
        }
        if (!list.isEmpty())
            return nKind;
    }
    return -1;
}

bool CTask::IsIndirectResourceInFilter(CResourceReference* pReference, int nKind, const CResourceFilter& filter) const
{
    return m_resource.IsFilterIntersect(pReference, nKind, filter);
}

bool CTask::IsResourceTimeSheet() const
{
    for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(typeResourceEmployee)) {
        if (pVirtual->HasTimeSheets())
            return true;
    }
    return false;
}

qint64 CTask::GetFilterVolume(const CResourceFilter* pFilter) const
{
    qint64 nVolume = m_resource.GetFilterVolume(GetReference(), pFilter);
    QList<const CResourceShared*> listShareds;
    const int nKind = GetTaskShareds(listShareds);
    for (const CResourceShared* pShared : std::as_const(listShareds)) {
        if (IsSharedSelected(pFilter, nKind, pShared))
            nVolume += pShared->GetTaskVolume(nKind, this);
    }
    return nVolume;
}

qint64 CTask::GetWorkVolume(const CResourceFilter* pFilter) const
{
    return GetFilterVolume(pFilter);
}

double CTask::GetEmployeeBalance(const CResourceFilter* pFilter, int nValue) const
{
    return m_resource.GetEmployeeBalance(this, pFilter, nValue);
}

double CTask::GetMachineBalance(const CResourceFilter* pFilter) const
{
    return m_resource.GetMachineBalance(this, pFilter);
}

double CTask::GetRoleVolume(int nRoleId) const
{
    CResourceReference* pReference = GetReference();
    qint64 nDemand = 0;
    for (const CResourceVirtual* pRole : m_resource.GetResourceVirtuals(typeResourceEmployeeRole)) {
        if (pRole->GetId() == nRoleId && !pRole->IsSubstitute())
            nDemand += pRole->GetVolume();
    }
    if (nDemand == 0)
        return 0.0;
    qint64 nAssigned = 0;
    for (const CResourceVirtual* pEmployee : m_resource.GetResourceVirtuals(typeResourceEmployee)) {
        if (pEmployee->IsSubstitute() || !pReference)
            continue;
        if (pReference->GetEmployeeRoleId(typeResourceEmployee, pEmployee->GetId()) == nRoleId)
            nAssigned += pEmployee->GetVolume();
    }
    if (std::llabs(nAssigned - nDemand) < nBalanceTolerance)
        return 0.0;
    return double(nAssigned - nDemand) / double(UnitSeconds(this));
}

void CTask::UpdateEmployeeRoleFactors()
{
    CResourceReference* pReference = GetReference();
    const CResourceVirtuals& roles = m_resource.GetResourceVirtuals(typeResourceEmployeeRole);
    // Where the effort is fixed, the employees' utilisations are fitted to the task's duration
    // by their efficiencies and no longer follow the role's: they stay, so that the split below
    // gives back the shares the employees held before a dynamic redistribution moved work.
    const int nFixed = m_resource.GetTypeFixed();
    if (nFixed != typeFixedLabourIntensity && nFixed != typeFixedAll) {
        for (CResourceVirtual* pEmployee : m_resource.GetResourceVirtuals(typeResourceEmployee)) {
            const int nRoleId =
                pReference ? pReference->GetEmployeeRoleId(typeResourceEmployee, pEmployee->GetId()) : -1;
            const CResourceVirtual* pRole = nRoleId > 0 ? roles.Find(nRoleId) : nullptr;
            pEmployee->SetUtilization(pRole ? pRole->GetUtilization() : 1.0);
        }
    }
    m_resource.DistributeRoleVolumes(pReference);
    m_resource.UpdateDurationFromVirtuals(GetStepTime());
}

void CTask::RebuildRolesFromResources(int nKind)
{
    int nSourceKind = 0;
    if (nKind == typeResourceEmployeeRole)
        nSourceKind = typeResourceEmployee;
    else if (nKind == typeResourceMachineRole)
        nSourceKind = typeResourceMachine;
    else
        return;
    CResourceReference* pReference = GetReference();
    CResourceVirtuals& roles = m_resource.EditResourceVirtuals(nKind);
    roles.DeleteAll();
    for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(nSourceKind)) {
        if (!pReference)
            break;
        const int nRoleId = nKind == typeResourceEmployeeRole
                                ? pReference->GetEmployeeRoleId(nSourceKind, pVirtual->GetId())
                                : pReference->GetMachineRoleId(nSourceKind, pVirtual->GetId());
        if (nRoleId > 0)
            AddToRole(roles, nRoleId, pVirtual->GetVolume());
    }
}

double CTask::GetCost(const CResourceFilter* pFilter, const STimeWindow* pWindow, int nMode) const
{
    if (nMode < 0 || nMode > 2)
        return 0.0;
    if (std::unordered_map<const CTask*, double>* pMemo = CTaskCostMemo::Active();
        pMemo && !pFilter && !IsTimeWindowSet(pWindow) && nMode == 0) {
        if (const auto it = pMemo->find(this); it != pMemo->end())
            return it->second;
        const double dCost = ComputeCost(this, nullptr, nullptr, 0);
        pMemo->emplace(this, dCost);
        return dCost;
    }
    return ComputeCost(this, pFilter, pWindow, nMode);
}

void CTask::CollectPeriodCosts(CPeriodCosts& list, const CResourceFilter* pFilter, double dFraction) const
{
    CResourceReference* pReference = GetReference();
    CPeriodCosts items;
    m_resource.GetPeriodCosts(items, pReference, this, pFilter, 0);

    QList<const CResourceShared*> listShareds;
    const int nKind = GetTaskShareds(listShareds);
    // The shared costs follow the task's working stretches, one item per stretch.
    CResourceQuantitys working;
    if (!listShareds.isEmpty()) {
        GetWorkQuantitys(working, 0, 0);
        working.Flatten(1.0);
    }
    const double dTotal =
        working.IsEmpty() ? 0.0 : working.GetVolume(working.GetFirst()->m_nTime, working.GetLast()->m_nTime);
    for (const CResourceShared* pShared : std::as_const(listShareds)) {
        if (!IsSharedSelected(pFilter, nKind, pShared) || dTotal <= 0.0)
            continue;
        const double dCost = SharedCost(this, pReference, nKind, pShared);
        for (const CResourceQuantity* pPoint = working.GetFirst(); pPoint && pPoint->m_pNext;
             pPoint = pPoint->m_pNext) {
            if (pPoint->m_dValue <= 0.0)
                continue;
            const qint64 tFrom = pPoint->m_nTime;
            const qint64 tTo = pPoint->m_pNext->m_nTime;
            items.AddTail(new CPeriodCost(tFrom, tTo, double(tTo - tFrom) * pPoint->m_dValue * dCost / dTotal));
        }
    }

    const qint64 tCut = dFraction < 1.0 ? const_cast<CTask*>(this)->GetTimeAtPercent(dFraction) : m_timeFinish;
    for (const CPeriodCost* pItem : items) {
        if (pItem->m_tFrom >= tCut)
            continue;
        if (pItem->m_tTo > tCut) {
            const double dPart = double(tCut - pItem->m_tFrom) / double(pItem->m_tTo - pItem->m_tFrom);
            list.AddTail(new CPeriodCost(pItem->m_tFrom, tCut, pItem->m_dCost * dPart));
        } else {
            list.AddTail(new CPeriodCost(pItem->m_tFrom, pItem->m_tTo, pItem->m_dCost));
        }
    }
    items.RemoveAllDelete();
}

void CTask::GetPeriodCosts(CPeriodCosts& list, int nFlag) const
{
    CResourceFilter filter;
    BuildCostFilter(this, filter);
    if (!nFlag) {
        CollectPeriodCosts(list, &filter, 1.0);
        return;
    }
    if (IsResourceTimeSheet()) {
        // Booked personnel is costed by its time sheets, not by progress.
        filter.SelectAll(typeResourceEmployeeRole, 0);
        filter.SelectAll(typeResourceTeam, 0);
        filter.SelectAll(typeResourceEmployee, 0);
    } else if (m_dPercent == 0.0) {
        return;
    }
    CollectPeriodCosts(list, &filter, m_dPercent);
}

void CTask::GetPlanPeriodCosts(CPeriodCosts& list) const
{
    const CTask* pPlan = GetPlanTask();
    if (!pPlan)
        return;
    CResourceFilter filter;
    BuildCostFilter(pPlan, filter);
    pPlan->CollectPeriodCosts(list, &filter, 1.0);
}
