#include "BaseCalss/capacity/LevelQuantitys.h"

#include "BaseCalss/capacity/BuildOptimization.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"

#include <algorithm>
#include <cmath>

void CLevelQuantitys::GetChainTasks(CTask* pTask, std::vector<CTask*>& tasks)
{
    tasks.clear();
    CSerials chain;
    pTask->GetNoDelayChain(chain);
    if (chain.IsEmpty() || !chain.GetHead()->m_pStart) {
        tasks.push_back(pTask);
        return;
    }
    tasks.push_back(chain.GetHead()->m_pStart);
    for (const CSerial* pSerial : chain) {
        if (pSerial->m_pFinish)
            tasks.push_back(pSerial->m_pFinish);
    }
}

CLevelQuantitys::SChainWeights CLevelQuantitys::GetChainWeights(CTask* pTask)
{
    std::vector<CTask*> tasks;
    GetChainTasks(pTask, tasks);
    SChainWeights weights;
    for (const CTask* pMember : tasks) {
        weights.dForwardDuration += pMember->m_dDurationBefore;
        weights.dBackwardDuration += pMember->m_dDurationAfter;
        weights.dForwardVolume += pMember->m_dVolumeBefore;
        weights.dBackwardVolume += pMember->m_dVolumeAfter;
    }
    return weights;
}

void CLevelQuantitys::BeginBuild()
{
    m_bBuilding = true;
    m_steps.clear();
}

void CLevelQuantitys::AddDemand(const CResourceQuantitys& demand)
{
    if (!m_bBuilding) {
        Add(demand);
        return;
    }
    double dPrevious = 0.0;
    for (const CResourceQuantity* pPoint = demand.GetFirst(); pPoint; pPoint = pPoint->m_pNext) {
        m_steps.push_back({pPoint->m_nTime, pPoint->m_dValue - dPrevious});
        dPrevious = pPoint->m_dValue;
    }
}

void CLevelQuantitys::EndBuild()
{
    m_bBuilding = false;
    RemoveAll();
    // Stable, so that the sum is taken in the same order every time.
    std::stable_sort(m_steps.begin(), m_steps.end(),
                     [](const SStep& s1, const SStep& s2) { return s1.nTime < s2.nTime; });
    double dValue = 0.0;
    for (size_t i = 0; i < m_steps.size();) {
        const qint64 nTime = m_steps[i].nTime;
        int nCount = 0;
        for (; i < m_steps.size() && m_steps[i].nTime == nTime; ++i, ++nCount)
            dValue += m_steps[i].dDelta;
        // Sums of many steps leave rounding residue where the load returns to a level.
        dValue = std::round(dValue * 1e9) / 1e9;
        AddTail(nTime, dValue, nCount);
    }
    m_steps.clear();
    m_steps.shrink_to_fit();
}

void CLevelQuantitys::AddShapeDemand(const CShape* pShape, const CResourceFilter* pFilter, double dWeight)
{
    CResourceQuantitys demand;
    pShape->GetQuantitys(demand, pFilter, nullptr, dWeight, 1);
    if (!demand.IsEmpty())
        AddDemand(demand);
}

bool CLevelQuantitys::SSpreadKey::operator==(const SSpreadKey& other) const
{
    return timeEarliest == other.timeEarliest && timeLatest == other.timeLatest && nDuration == other.nDuration &&
           std::equal(std::begin(arrWeights), std::end(arrWeights), std::begin(other.arrWeights)) &&
           bSuccessorInside == other.bSuccessorInside && bPredecessorInside == other.bPredecessorInside;
}

CLevelQuantitys::SSpreadKey CLevelQuantitys::GetSpreadKey(CTask* pTask)
{
    SSpreadKey key;
    key.timeEarliest = pTask->m_timeEarliestStart;
    key.timeLatest = pTask->m_timeLatestFinish;
    key.nDuration = pTask->m_timeStart == pTask->m_timeFinish ? 0 : pTask->GetDuration();
    const SChainWeights weights = GetChainWeights(pTask);
    key.arrWeights[0] = weights.dForwardDuration;
    key.arrWeights[1] = weights.dBackwardDuration;
    key.arrWeights[2] = weights.dForwardVolume;
    key.arrWeights[3] = weights.dBackwardVolume;
    for (const CSerial* pSerial : pTask->m_serialsNext)
        key.bSuccessorInside =
            key.bSuccessorInside || (pSerial->m_pFinish && pSerial->m_pFinish->m_timeEarliestStart < key.timeLatest);
    for (const CSerial* pSerial : pTask->m_serialsPrevious)
        key.bPredecessorInside =
            key.bPredecessorInside || (pSerial->m_pStart && pSerial->m_pStart->m_timeLatestFinish > key.timeEarliest);
    return key;
}

void CLevelQuantitys::AddSpreadSteps(CTask* pTask, const CResourceFilter* pFilter, double dWeight)
{
    const SSpreadKey key = GetSpreadKey(pTask);
    SSpreadCache& cache = m_cache[{pTask, pFilter, dWeight}];
    if (!cache.bValid || !(cache.key == key)) {
        CResourceQuantitys demand;
        pTask->GetSpreadQuantitys(demand, pFilter, dWeight);
        cache.key = key;
        cache.bValid = true;
        cache.steps.clear();
        double dPrevious = 0.0;
        for (const CResourceQuantity* pPoint = demand.GetFirst(); pPoint; pPoint = pPoint->m_pNext) {
            cache.steps.push_back({pPoint->m_nTime, pPoint->m_dValue - dPrevious});
            dPrevious = pPoint->m_dValue;
        }
    }
    m_steps.insert(m_steps.end(), cache.steps.begin(), cache.steps.end());
}

void CLevelQuantitys::AddSpreadDemand(CTask* pTask, const CResourceFilter* pFilter, double dWeight)
{
    std::vector<CTask*> tasks;
    GetChainTasks(pTask, tasks);
    for (CTask* pMember : tasks) {
        if (m_bBuilding) {
            AddSpreadSteps(pMember, pFilter, dWeight);
            continue;
        }
        CResourceQuantitys demand;
        pMember->GetSpreadQuantitys(demand, pFilter, dWeight);
        if (!demand.IsEmpty())
            AddDemand(demand);
    }
}

void CLevelQuantitys::SubtractSpreadDemand(CTask* pTask, const CResourceFilter* pFilter, double dWeight)
{
    std::vector<CTask*> tasks;
    GetChainTasks(pTask, tasks);
    for (CTask* pMember : tasks) {
        CResourceQuantitys demand;
        pMember->GetSpreadQuantitys(demand, pFilter, dWeight);
        if (!demand.IsEmpty())
            SubtractInForce(demand);
    }
}

bool CLevelQuantitys::HasSelectedAssignment(const CTask* pTask, const CResourceFilter* pFilter)
{
    if (!pFilter)
        return true;
    for (int nKind = typeResourceEmployeeRole; nKind <= typeResourceMachine; ++nKind) {
        for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nKind)) {
            if (pFilter->IsSelected(nKind, pVirtual->GetId()))
                return true;
        }
    }
    return false;
}

namespace
{
// Whether the filter looks at the personnel list of the kind: no filter, a selection of
// that kind, or (for employees) a selection of roles or teams.
bool LooksAt(const CResourceFilter* pFilter, int nKind)
{
    if (!pFilter || pFilter->HasSelection(nKind))
        return true;
    return nKind == typeResourceEmployee &&
           (pFilter->HasSelection(typeResourceEmployeeRole) || pFilter->HasSelection(typeResourceTeam));
}

bool Counts(const CTask* pTask, const CResourceFilter* pFilter, int nKind, int nId)
{
    return !pFilter || pFilter->IsResourceInFilter(pTask->GetReference(), nKind, nId);
}

// Adds the heads of the first non-empty list among the kinds; bOne: each counts 1, else
// its quantity.
double HeadsOfFirstList(const CTask* pTask, const CResourceFilter* pFilter, std::initializer_list<int> kinds,
                        int nKindOfOnes, bool bNeedsLook)
{
    for (const int nKind : kinds) {
        const CResourceVirtuals& list = pTask->m_resource.GetResourceVirtuals(nKind);
        if (list.IsEmpty() || (bNeedsLook && !LooksAt(pFilter, nKind)))
            continue;
        double dHeads = 0.0;
        for (const CResourceVirtual* pVirtual : list) {
            if (Counts(pTask, pFilter, nKind, pVirtual->GetId()))
                dHeads += nKind == nKindOfOnes ? 1.0 : double(pVirtual->GetQuantity());
        }
        return dHeads;
    }
    return 0.0;
}
} // namespace

double CLevelQuantitys::GetPersons(const CTask* pTask, const CResourceFilter* pFilter)
{
    const double dPersonnel = HeadsOfFirstList(
        pTask, pFilter, {typeResourceEmployee, typeResourceTeam, typeResourceEmployeeRole}, typeResourceEmployee, true);
    const double dMachines =
        HeadsOfFirstList(pTask, pFilter, {typeResourceMachine, typeResourceMachineRole}, typeResourceMachine, false);
    return dPersonnel + dMachines;
}

double CLevelQuantitys::EvaluatePlacement(CTask* pTask, qint64 tFrom, qint64 tTo, const CResourceFilter* pFilter)
{
    std::vector<CTask*> tasks;
    GetChainTasks(pTask, tasks);
    if (tasks.size() < 2)
        return FindBestTaskPosition(pTask, tFrom, tTo, *this, pFilter);

    // The room of each member: where it sits with the chain at its earliest and at its
    // latest place.
    pTask->ChangeStartTime(tFrom);
    pTask->AlignNoDelayChain(0);
    std::vector<qint64> starts;
    starts.reserve(tasks.size());
    for (const CTask* pMember : tasks)
        starts.push_back(pMember->m_timeStart);
    pTask->ChangeFinishTime(tTo);
    pTask->AlignNoDelayChain(0);
    std::vector<qint64> finishes;
    finishes.reserve(tasks.size());
    for (const CTask* pMember : tasks)
        finishes.push_back(pMember->m_timeFinish);

    double dBest = dNoScore;
    qint64 timeChosen = tFrom;
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (!HasSelectedAssignment(tasks[i], pFilter))
            continue;
        FindBestTaskPosition(tasks[i], starts[i], finishes[i], *this, pFilter);
        tasks[i]->AlignNoDelayChain(0);
        double dValue = 0.0;
        for (CTask* pMember : tasks) {
            if (!HasSelectedAssignment(pMember, pFilter))
                continue;
            const double dPeak =
                FindBestTaskPosition(pMember, pMember->m_timeStart, pMember->m_timeFinish, *this, pFilter);
            dValue = std::max(dValue, dPeak + GetPersons(pMember, pFilter));
        }
        if (dValue < dBest) {
            dBest = dValue;
            timeChosen = pTask->m_timeStart;
        }
    }
    pTask->ChangeStartTime(timeChosen);
    pTask->AlignNoDelayChain(0);
    return dBest;
}
