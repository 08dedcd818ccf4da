// What a task's resource record costs, how much work it carries, how well its personnel and
// machine demand is covered and which of its resources a filter touches.
#include "BaseCalss/resources/Resource.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/CostExeprions.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/calendar/PeriodCosts.h"
#include "BaseCalss/resources/ResourceAmounts.h"
#include "BaseCalss/resources/ResourceCandidates.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/resources/ResourceLoadSelection.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/model/Task.h"
#include "foundation/NumberText.h"

#include <cmath>

namespace
{

constexpr double dSecondsPerHour = 3600.0;
// Volumes closer than this count as balanced.
constexpr double dBalanceTolerance = 60.0;

// The cost record of a resource; an empty one (no rate) without a pool.
const CCostExeprions& CostRecord(CResourceReference* pReference, int nType, int nId)
{
    static const CCostExeprions s_empty;
    const CCostExeprions* pCost = pReference ? pReference->GetCostExeptions(nType, nId) : nullptr;
    return pCost ? *pCost : s_empty;
}

// The cost per working second at t.
double RateAt(const CCostExeprions& cost, qint64 t)
{
    return cost.GetCostAt(t) / dSecondsPerHour;
}

// The first cost exception dated after t, or the "no date" of the model.
qint64 NextExceptionDate(const CCostExeprions& cost, qint64 t)
{
    for (const CCostExeprion* pEntry : cost) {
        if (pEntry->m_tDate > t)
            return pEntry->m_tDate;
    }
    return CCalendar::tYear3000;
}

// Whether a cost exception is dated after tStart and at or before tFinish.
bool HasExceptionInside(const CCostExeprions& cost, qint64 tStart, qint64 tFinish)
{
    for (const CCostExeprion* pEntry : cost) {
        if (pEntry->m_tDate > tStart && pEntry->m_tDate <= tFinish)
            return true;
    }
    return false;
}

// Prices a rate curve: from its first time on, segment by segment between cost exceptions,
// each positive step clipped to the segment gives one item priced at the segment's start.
void AppendCurveCosts(CPeriodCosts& list, const CResourceQuantitys& curve, const CCostExeprions& cost)
{
    const CResourceQuantity* pFirst = curve.GetFirst();
    if (!pFirst)
        return;
    const qint64 tLast = curve.GetLast()->m_nTime;
    const CResourceQuantity* p = pFirst;
    for (qint64 t = pFirst->m_nTime; t < tLast;) {
        const qint64 tEnd = qMax(NextExceptionDate(cost, t), t + 1);
        const double dRate = RateAt(cost, t);
        // Steps that begin before the segment's end; the last one may reach beyond it.
        while (p && p->m_pNext && p->m_nTime < tEnd) {
            const qint64 a = qMax(p->m_nTime, t);
            const qint64 b = qMin(p->m_pNext->m_nTime, tEnd);
            if (p->m_dValue > 0 && a < b)
                list.AddTail(new CPeriodCost(a, b, double(b - a) * p->m_dValue * dRate));
            if (p->m_pNext->m_nTime > tEnd)
                break;
            p = p->m_pNext;
        }
        t = tEnd;
    }
}

// Whether the personnel list of that kind counts for the filter: its kind is selected, or,
// for employees, employee roles or teams are.
bool IsPersonnelCounted(const CResourceFilter* pFilter, int nType)
{
    if (!pFilter || pFilter->HasSelection(nType))
        return true;
    return nType == typeResourceEmployee &&
           (pFilter->HasSelection(typeResourceEmployeeRole) || pFilter->HasSelection(typeResourceTeam));
}

bool PassesFilter(const CResourceFilter* pFilter, CResourceReference* pReference, int nType, int nId)
{
    return CResourceLoadSelection(pFilter, pReference).Passes(nType, nId);
}

bool IsDirectlySelected(const CResourceFilter* pFilter, int nType, int nId)
{
    return !pFilter || pFilter->IsSelected(nType, nId) != 0;
}

// A material's amount by its calculation type.
double MaterialAmount(const CResource& resource, const CResourceVirtual& material)
{
    const double dAmount = material.GetAmount();
    switch (material.GetTypeCalculate()) {
    case typeCalculateDuration:
        return double(resource.GetDuration()) / dSecondsPerHour * dAmount;
    case typeCalculateLabourIntensity:
        return double(resource.GetLabourIntensity()) / dSecondsPerHour * dAmount;
    case typeCalculatePhysicalVolume:
        return resource.GetPhysicalVolume() * dAmount;
    default:
        return dAmount;
    }
}

double ExtraCost(const CResource& resource)
{
    const double dExtra = resource.GetExtraCost();
    switch (resource.GetTypeExtraCost()) {
    case typeExtraCostFix:
        return dExtra;
    case typeExtraCostDuration:
        return double(resource.GetDuration()) / dSecondsPerHour * dExtra;
    case typeExtraCostLabourIntensity:
        return double(resource.GetLabourIntensity()) / dSecondsPerHour * dExtra;
    case typeExtraCostPhysicalVolume:
        return dExtra * resource.GetPhysicalVolume();
    default:
        return 0.0;
    }
}

// Seconds of the project's effort unit; 1 when the unit has no length (a calendar without
// working days), so that a balance is never divided by 0.
qint64 VolumeUnitSeconds(const CTask* pTask)
{
    const CPack* pRoot = pTask->GetRootPack();
    const qint64 nUnit = pRoot ? pRoot->GetVolumeUnitSeconds() : pTask->GetVolumeUnitSeconds();
    return nUnit > 0 ? nUnit : 1;
}

double BalanceInUnits(const CTask* pTask, double dSupply, double dDemand)
{
    if (dDemand == 0.0 || std::fabs(dSupply - dDemand) < dBalanceTolerance)
        return 0.0;
    return (dSupply - dDemand) / double(VolumeUnitSeconds(pTask));
}

qint64 SumVolumesWithoutSubstitutes(const CResourceVirtuals& virtuals)
{
    qint64 nTotal = 0;
    for (const CResourceVirtual* pVirtual : virtuals) {
        if (!pVirtual->IsSubstitute())
            nTotal += pVirtual->GetVolume();
    }
    return nTotal;
}

} // namespace

void CResource::GetPeriodCosts(CPeriodCosts& list, CResourceReference* pReference, const CTask* pTask,
                               const CResourceFilter* pFilter, int bSplit) const
{
    if (!pTask)
        return;
    const qint64 tStart = pTask->GetStartTime();
    const qint64 tFinish = pTask->GetFinishTime();
    const int nCalendarId = pTask->GetCalendarId(true);
    const int bPrimary = pTask->m_bPrimaryCalendar;
    const qint64 nStep = pTask->GetStepTime();

    // Personnel of the leading list.
    const int nLead = GetLeadingType();
    if (nLead >= 0 && IsPersonnelCounted(pFilter, nLead)) {
        for (const CResourceVirtual* pVirtual : m_arrVirtuals[nLead]) {
            if (pFilter && !PassesFilter(pFilter, pReference, nLead, pVirtual->GetId()))
                continue;
            const CCostExeprions& cost = CostRecord(pReference, nLead, pVirtual->GetId());
            if (bSplit && !HasExceptionInside(cost, tStart, tFinish)) {
                list.AddTail(new CPeriodCost(tStart, tFinish, double(pVirtual->GetVolume()) * RateAt(cost, tStart)));
                continue;
            }
            // The resource's own demand on the task, as the task reports it.
            if (m_nDuration <= 0)
                continue;
            CResourceQuantitys demand;
            AddResourceDemand(*this, demand, pReference, nCalendarId, bPrimary, tStart, tFinish, nStep, 1.0, 1,
                              CResourceLoadSelection(nLead, pVirtual->GetId(), pReference), 0);
            AppendCurveCosts(list, demand, cost);
        }
    }

    // Machines, else machine roles, over the task's work curve.
    const int nMachineType =
        m_arrVirtuals[typeResourceMachine].IsEmpty() ? int(typeResourceMachineRole) : int(typeResourceMachine);
    const CResourceVirtuals& machines = m_arrVirtuals[nMachineType];
    if (!machines.IsEmpty() && m_nDuration > 0) {
        CResourceQuantitys work;
        GetWorkQuantitys(work, pReference, nCalendarId, bPrimary, tStart, tFinish, nStep, 0);
        const bool bRolesSelected = pFilter && pFilter->HasSelection(typeResourceMachineRole);
        for (const CResourceVirtual* pVirtual : machines) {
            const int nId = pVirtual->GetId();
            const bool bCounted = !pFilter || pFilter->IsSelected(nMachineType, nId) ||
                                  (nMachineType == typeResourceMachine && bRolesSelected &&
                                   PassesFilter(pFilter, pReference, nMachineType, nId));
            if (bCounted)
                AppendCurveCosts(list, work, CostRecord(pReference, nMachineType, nId));
        }
    }

    // Materials over the task's span.
    if (!pFilter || pFilter->HasSelection(typeResourceMaterial)) {
        for (const CResourceVirtual* pVirtual : m_arrVirtuals[typeResourceMaterial]) {
            if (!IsDirectlySelected(pFilter, typeResourceMaterial, pVirtual->GetId()))
                continue;
            const CCostExeprions& cost = CostRecord(pReference, typeResourceMaterial, pVirtual->GetId());
            list.AddTail(new CPeriodCost(tStart, tFinish, MaterialAmount(*this, *pVirtual) * cost.GetCostAt(tStart)));
        }
    }

    // The extra cost, also when it is 0.
    if (!pFilter || pFilter->m_bExtraCost)
        list.AddTail(new CPeriodCost(tStart, tFinish, ExtraCost(*this)));
}

double CResource::GetCost(CResourceReference* pReference, const CTask* pTask, int nType, int nId) const
{
    CResourceFilter filter;
    filter.AddResource(nType, nId, 1);
    CPeriodCosts list;
    GetPeriodCosts(list, pReference, pTask, &filter, 1);
    double dCost = 0.0;
    for (const CPeriodCost* pItem : list)
        dCost += pItem->m_dCost;
    return dCost;
}

double CResource::GetMaterialCosts(CResourceAmounts* pAmounts, qint64 t, const CResourceFilter* pFilter) const
{
    if (pFilter && !pFilter->HasSelection(typeResourceMaterial))
        return 0.0;
    double dTotal = 0.0;
    for (const CResourceVirtual* pVirtual : m_arrVirtuals[typeResourceMaterial]) {
        if (!IsDirectlySelected(pFilter, typeResourceMaterial, pVirtual->GetId()))
            continue;
        const double dAmount = MaterialAmount(*this, *pVirtual);
        dTotal += dAmount;
        if (pAmounts)
            pAmounts->AddAmount(t, dAmount);
    }
    return dTotal;
}

qint64 CResource::GetWorkVolume(CResourceReference* pReference, const CResourceFilter* pFilter) const
{
    // A record without assignments has no work (the passes ask this of every task).
    if (!m_arrVirtuals.IsAllocated())
        return 0;
    qint64 nTotal = 0;
    const int nLead = GetLeadingType();
    if (nLead >= 0 && IsPersonnelCounted(pFilter, nLead)) {
        for (const CResourceVirtual* pVirtual : m_arrVirtuals[nLead]) {
            if (!pFilter || PassesFilter(pFilter, pReference, nLead, pVirtual->GetId()))
                nTotal += pVirtual->GetVolume();
        }
    }
    if (!pFilter || pFilter->HasSelection(typeResourceMachineRole)) {
        double dUnits = 0.0;
        for (const CResourceVirtual* pVirtual : m_arrVirtuals[typeResourceMachineRole]) {
            if (IsDirectlySelected(pFilter, typeResourceMachineRole, pVirtual->GetId()))
                dUnits += double(pVirtual->GetQuantity()) * pVirtual->GetUtilization();
        }
        nTotal += qint64(RoundDouble(double(m_nDuration) * dUnits, 0));
    }
    if (!pFilter || pFilter->HasSelection(typeResourceMachine)) {
        double dUnits = 0.0;
        for (const CResourceVirtual* pVirtual : m_arrVirtuals[typeResourceMachine]) {
            if (IsDirectlySelected(pFilter, typeResourceMachine, pVirtual->GetId()))
                dUnits += pVirtual->GetUtilization();
        }
        nTotal += qint64(RoundDouble(double(m_nDuration) * dUnits, 0));
    }
    return nTotal;
}

double CResource::GetMeanUtilization(CResourceReference* pReference, const CResourceFilter* pFilter) const
{
    double dSum = 0.0;
    double dCount = 0.0;
    const int nLead = GetLeadingType();
    if (nLead >= 0 && IsPersonnelCounted(pFilter, nLead)) {
        for (const CResourceVirtual* pVirtual : m_arrVirtuals[nLead]) {
            if (pFilter && !PassesFilter(pFilter, pReference, nLead, pVirtual->GetId()))
                continue;
            if (nLead == typeResourceEmployeeRole) {
                dSum += double(pVirtual->GetQuantity()) * pVirtual->GetUtilization();
                dCount += double(pVirtual->GetQuantity());
            } else {
                dSum += pVirtual->GetUtilization();
                dCount += 1.0;
            }
        }
    }
    const int nMachineType =
        m_arrVirtuals[typeResourceMachine].IsEmpty() ? int(typeResourceMachineRole) : int(typeResourceMachine);
    for (const CResourceVirtual* pVirtual : m_arrVirtuals[nMachineType]) {
        if (pFilter && !PassesFilter(pFilter, pReference, nMachineType, pVirtual->GetId()))
            continue;
        const double dUnits = nMachineType == typeResourceMachineRole ? double(pVirtual->GetQuantity()) : 1.0;
        dSum += dUnits;
        dCount += dUnits;
    }
    return dCount > 0.0 ? dSum / dCount : 1.0;
}

double CResource::GetEmployeeBalance(const CTask* pTask, const CResourceFilter* pFilter, int) const
{
    if (!pTask)
        return 0.0;
    const CResourceVirtuals& employees = m_arrVirtuals[typeResourceEmployee];
    const CResourceVirtuals& teams = m_arrVirtuals[typeResourceTeam];
    const CResourceVirtuals& roles = m_arrVirtuals[typeResourceEmployeeRole];
    qint64 nSupply = 0;
    qint64 nDemand = 0;
    if (!pFilter) {
        if (!employees.IsEmpty()) {
            nSupply = SumVolumesWithoutSubstitutes(employees);
            nDemand = SumVolumesWithoutSubstitutes(teams.IsEmpty() ? roles : teams);
        } else if (!teams.IsEmpty()) {
            nSupply = SumVolumesWithoutSubstitutes(teams);
            nDemand = SumVolumesWithoutSubstitutes(roles);
        } else {
            nDemand = SumVolumesWithoutSubstitutes(roles);
        }
    } else {
        CResourceReference* pReference = pTask->GetReference();
        for (const CResourceVirtual* pVirtual : employees) {
            if (pVirtual->IsSubstitute() || !pReference)
                continue;
            const int nRoleId = pReference->GetEmployeeRoleId(typeResourceEmployee, pVirtual->GetId());
            if (pFilter->IsSelected(typeResourceEmployeeRole, nRoleId))
                nSupply += pVirtual->GetVolume();
        }
        for (const CResourceVirtual* pVirtual : roles) {
            if (pFilter->IsSelected(typeResourceEmployeeRole, pVirtual->GetId()))
                nDemand += pVirtual->GetVolume();
        }
    }
    return BalanceInUnits(pTask, double(nSupply), double(nDemand));
}

double CResource::GetMachineBalance(const CTask* pTask, const CResourceFilter* pFilter) const
{
    if (!pTask)
        return 0.0;
    CResourceReference* pReference = pTask->GetReference();
    const double dDuration = double(m_nDuration);
    double dSupply = 0.0;
    double dDemand = 0.0;
    for (const CResourceVirtual* pVirtual : m_arrVirtuals[typeResourceMachine]) {
        if (pFilter) {
            const int nRoleId = pReference ? pReference->GetMachineRoleId(typeResourceMachine, pVirtual->GetId()) : -1;
            if (!pFilter->IsSelected(typeResourceMachineRole, nRoleId))
                continue;
        }
        dSupply += dDuration * pVirtual->GetUtilization();
    }
    for (const CResourceVirtual* pVirtual : m_arrVirtuals[typeResourceMachineRole]) {
        if (IsDirectlySelected(pFilter, typeResourceMachineRole, pVirtual->GetId()))
            dDemand += dDuration * double(pVirtual->GetQuantity()) * pVirtual->GetUtilization();
    }
    return BalanceInUnits(pTask, dSupply, dDemand);
}

qint64 CResource::GetRoleBalance(CResourceReference* pReference, int nRoleId) const
{
    qint64 nAssigned = 0;
    if (pReference) {
        for (const CResourceVirtual* pVirtual : m_arrVirtuals[typeResourceEmployee]) {
            if (pReference->GetEmployeeRoleId(typeResourceEmployee, pVirtual->GetId()) == nRoleId)
                nAssigned += pVirtual->GetVolume();
        }
    }
    const CResourceVirtual* pRole = FindResourceVirtual(typeResourceEmployeeRole, nRoleId);
    return nAssigned - (pRole ? pRole->GetVolume() : 0);
}

double CResource::GetMachineRoleBalance(CResourceReference* pReference, int nMachineRoleId) const
{
    const CResourceVirtual* pRole = FindResourceVirtual(typeResourceMachineRole, nMachineRoleId);
    const double dUtilization = pRole ? pRole->GetUtilization() : 1.0;
    double dBalance = 0.0;
    if (pReference) {
        for (const CResourceVirtual* pVirtual : m_arrVirtuals[typeResourceMachine]) {
            if (pReference->GetMachineRoleId(typeResourceMachine, pVirtual->GetId()) == nMachineRoleId)
                dBalance += dUtilization;
        }
    }
    if (pRole)
        dBalance -= double(pRole->GetQuantity()) * pRole->GetUtilization();
    return dBalance;
}

bool CResource::IsFilterIntersect(CResourceReference* pReference, int nType, const CResourceFilter& filter) const
{
    if (!pReference)
        return false;
    const auto anySelected = [&](int nKind, auto lookup) {
        for (const CResourceVirtual* pVirtual : m_arrVirtuals[nKind]) {
            if (filter.IsSelected(nType, lookup(nKind, pVirtual->GetId())))
                return true;
        }
        return false;
    };
    const auto roleOfEmployee = [&](int nKind, int nId) { return pReference->GetEmployeeRoleId(nKind, nId); };
    const auto roleOfMachine = [&](int nKind, int nId) { return pReference->GetMachineRoleId(nKind, nId); };
    const auto teamOf = [&](int nKind, int nId) { return pReference->GetTeamId(nKind, nId); };
    switch (nType) {
    case typeResourceEmployeeRole:
        return anySelected(typeResourceEmployee, roleOfEmployee);
    case typeResourceTeam:
        return anySelected(typeResourceEmployee, teamOf) || anySelected(typeResourceMachine, teamOf);
    case typeResourceMachineRole:
        return anySelected(typeResourceMachine, roleOfMachine);
    default:
        return false;
    }
}

void CResource::CollectResources(CResourceCandidates& list, CResourceReference*) const
{
    for (const int nType : {int(typeResourceEmployeeRole), int(typeResourceTeam), int(typeResourceEmployee),
                            int(typeResourceMachineRole)}) {
        for (const CResourceVirtual* pVirtual : m_arrVirtuals[nType]) {
            if (!list.Contains(nType, pVirtual->GetId()))
                list.append(SResourceCandidate{nType, pVirtual->GetId(), 1.0, 0});
        }
    }
}
