// The pack's answers to the resource, cost and curve questions of the shape interface: each
// is the tasks' answers followed by the sub-packs', so a pack answers for its subtree.
#include "BaseCalss/model/Pack.h"

#include "BaseCalss/calendar/PeriodCosts.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/model/Task.h"

double CPack::GetPaymentCost() const
{
    double dSum = 0.0;
    for (const CTask* pTask : m_tasks)
        dSum += pTask->GetPaymentCost();
    for (const CPack* pChild : m_packs)
        dSum += pChild->GetPaymentCost();
    return dSum;
}

void CPack::CollectEmployeeTimes(CMapPlus<int, qint64>& mapStart, CMapPlus<int, qint64>& mapFinish) const
{
    for (const CTask* pTask : m_tasks)
        pTask->CollectEmployeeTimes(mapStart, mapFinish);
    for (const CPack* pChild : m_packs)
        pChild->CollectEmployeeTimes(mapStart, mapFinish);
}

double CPack::GetCost(const CResourceFilter* pFilter, const STimeWindow* pWindow, int nMode) const
{
    double dSum = 0.0;
    for (const CTask* pTask : m_tasks)
        dSum += pTask->GetCost(pFilter, pWindow, nMode);
    // Packs are asked for the whole cost.
    for (const CPack* pChild : m_packs)
        dSum += pChild->GetCost(pFilter, pWindow, 0);
    return dSum;
}

void CPack::GetQuantitys(CResourceQuantitys& curve, const CResourceFilter* pFilter, const STimeWindow* pWindow,
                         double dFactor, int nFlag) const
{
    for (const CTask* pTask : m_tasks) {
        CResourceQuantitys work;
        pTask->GetQuantitys(work, pFilter, pWindow, dFactor, nFlag);
        curve.Add(work, 1.0);
    }
    for (const CPack* pChild : m_packs)
        pChild->GetQuantitys(curve, pFilter, pWindow, dFactor, nFlag);
}

void CPack::GetWorkQuantitys(CResourceQuantitys&, qint64, qint64) const
{
    // Packs add no work quantities of their own.
}

void CPack::GetPlanQuantitys(CResourceQuantitys& curve) const
{
    for (const CTask* pTask : m_tasks)
        pTask->GetPlanQuantitys(curve);
    for (const CPack* pChild : m_packs)
        pChild->GetPlanQuantitys(curve);
}

void CPack::GetRemainingQuantitys(CResourceQuantitys& curve, int nFlag) const
{
    for (const CTask* pTask : m_tasks)
        pTask->GetRemainingQuantitys(curve, nFlag);
    for (const CPack* pChild : m_packs)
        pChild->GetRemainingQuantitys(curve, nFlag);
}

double CPack::GetEmployeeBalance(const CResourceFilter* pFilter, int nValue) const
{
    // The shortfalls of the subtree: surpluses of one task do not cover another's.
    double dSum = 0.0;
    for (const CTask* pTask : m_tasks) {
        const double dBalance = pTask->GetEmployeeBalance(pFilter, nValue);
        if (dBalance < 0.0)
            dSum += dBalance;
    }
    for (const CPack* pChild : m_packs)
        dSum += pChild->GetEmployeeBalance(pFilter, nValue);
    return dSum;
}

double CPack::GetMachineBalance(const CResourceFilter* pFilter) const
{
    double dSum = 0.0;
    for (const CTask* pTask : m_tasks) {
        const double dBalance = pTask->GetMachineBalance(pFilter);
        if (dBalance < 0.0)
            dSum += dBalance;
    }
    for (const CPack* pChild : m_packs)
        dSum += pChild->GetMachineBalance(pFilter);
    return dSum;
}

void CPack::GetPlanPeriodCosts(CPeriodCosts& list) const
{
    for (const CTask* pTask : m_tasks)
        pTask->GetPlanPeriodCosts(list);
    for (const CPack* pChild : m_packs)
        pChild->GetPlanPeriodCosts(list);
}

void CPack::GetPeriodCosts(CPeriodCosts& list, int nFlag) const
{
    for (const CTask* pTask : m_tasks)
        pTask->GetPeriodCosts(list, nFlag);
    for (const CPack* pChild : m_packs)
        pChild->GetPeriodCosts(list, nFlag);
}
