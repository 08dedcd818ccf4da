// The task's demand and work curves: what it asks of the selected resources over time,
// as planned, as reached so far, in its baseline, through the shared resources above it
// and spread over its float window for the levelling pass.
#include "BaseCalss/model/Task.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/resources/ResourceLoadSelection.h"
#include "BaseCalss/resources/TaskSpreadPoints.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "BaseCalss/model/Serial.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace
{

// Each further chunk of the spread demand weighs this much of the previous one.
constexpr double dChunkDecay = 0.9;

// The filter of the task's resources without the machine kinds: the personnel and
// material demand that effort comparisons look at.
void BuildEffortFilter(const CTask* pTask, CResourceFilter& filter)
{
    pTask->AddResourcesToFilter(filter, 0);
    filter.SelectAll(typeResourceMachineRole, 0);
    filter.SelectAll(typeResourceMachine, 0);
}

// The sums of the chain values over the task's no-delay chain: the first task's values
// plus those of the finish task of every link; the task's own without a chain.
struct SChainSums {
    double dVolumeBefore = 0.0;
    double dVolumeAfter = 0.0;
    double dDurationBefore = 0.0;
    double dDurationAfter = 0.0;

    void Add(const CTask* pTask)
    {
        dVolumeBefore += pTask->m_dVolumeBefore;
        dVolumeAfter += pTask->m_dVolumeAfter;
        dDurationBefore += pTask->m_dDurationBefore;
        dDurationAfter += pTask->m_dDurationAfter;
    }
};

SChainSums SumChain(CTask* pTask)
{
    SChainSums sums;
    CSerials chain;
    pTask->GetNoDelayChain(chain);
    if (chain.IsEmpty() || !chain.GetHead()->m_pStart) {
        sums.Add(pTask);
        return sums;
    }
    sums.Add(chain.GetHead()->m_pStart);
    for (const CSerial* pSerial : chain) {
        if (pSerial->m_pFinish)
            sums.Add(pSerial->m_pFinish);
    }
    return sums;
}

// 1 + trunc(10 x dOther / dSide) chunks, one when dSide is not above 0; bounded, since a
// tiny dSide would overflow the count (the walk stops at the window's middle anyway).
int ChunkCount(double dOther, double dSide)
{
    if (!(dSide > 0.0))
        return 1;
    const double dCount = 1.0 + std::trunc(10.0 * dOther / dSide);
    return dCount > 1.0e6 ? 1000000 : (dCount < 1.0 ? 1 : int(dCount));
}

bool HasSuccessorStartingBefore(const CTask* pTask, qint64 t)
{
    for (const CSerial* pSerial : pTask->m_serialsNext) {
        if (pSerial->m_pFinish && pSerial->m_pFinish->m_timeEarliestStart < t)
            return true;
    }
    return false;
}

bool HasPredecessorFinishingAfter(const CTask* pTask, qint64 t)
{
    for (const CSerial* pSerial : pTask->m_serialsPrevious) {
        if (pSerial->m_pStart && pSerial->m_pStart->m_timeLatestFinish > t)
            return true;
    }
    return false;
}

} // namespace

void CTask::GetQuantitys(CResourceQuantitys& curve, const CResourceFilter* pFilter, const STimeWindow* pWindow,
                         double dFactor, int nFlag) const
{
    if (GetDuration() > 0) {
        m_resource.GetQuantitys(curve, GetReference(), GetCalendarId(true), m_bPrimaryCalendar, m_timeStart,
                                m_timeFinish, GetStepTime(), dFactor, nFlag, pFilter);
    }
    if (IsTimeWindowSet(pWindow))
        curve.Clip(pWindow->tFrom, pWindow->tTo);
}

void CTask::GetWorkQuantitys(CResourceQuantitys& curve, qint64 tFrom, qint64 tTo) const
{
    if (GetDuration() > 0) {
        m_resource.GetWorkQuantitys(curve, GetReference(), GetCalendarId(true), m_bPrimaryCalendar, m_timeStart,
                                    m_timeFinish, GetStepTime());
    }
    if (tFrom != 0 && tTo != 0)
        curve.Clip(tFrom, tTo);
}

void CTask::GetPlanQuantitys(CResourceQuantitys& curve) const
{
    const CTask* pPlan = GetPlanTask();
    if (!pPlan)
        return;
    CResourceFilter filter;
    BuildEffortFilter(pPlan, filter);
    CResourceQuantitys demand;
    pPlan->GetQuantitys(demand, &filter, nullptr, 1.0, 1);
    curve.Add(demand, 1.0);
}

void CTask::GetRemainingQuantitys(CResourceQuantitys& curve, int nFlag) const
{
    CResourceFilter filter;
    BuildEffortFilter(this, filter);
    CResourceQuantitys demand;
    if (!nFlag) {
        GetQuantitys(demand, &filter, nullptr, 1.0, 1);
    } else if (IsResourceTimeSheet()) {
        // Booked time is what has been reached.
        if (GetDuration() >= 1)
            m_resource.GetBookedQuantitys(demand, GetReference(), &filter);
    } else if (m_dPercent == 0.0) {
        return;
    } else {
        GetQuantitys(demand, &filter, nullptr, 1.0, 1);
        if (m_dPercent != 1.0)
            demand.Clip(m_timeStart, GetProgressTime());
    }
    curve.Add(demand, 1.0);
}

void CTask::GetParentSharedQuantitys(CResourceQuantitys& curve, const CResourceFilter& filter,
                                     const STimeWindow* pWindow) const
{
    const qint64 tFrom = pWindow ? pWindow->tFrom : 0;
    const qint64 tTo = pWindow ? pWindow->tTo : 0;
    for (const CPack* pPack = m_pParent; pPack; pPack = pPack->m_pParent) {
        for (int nKind = 0; nKind < g_nResourceKindCount; ++nKind) {
            if (!filter.HasSelection(nKind))
                continue;
            for (const CResourceShared* pShared : pPack->GetResourceShareds(nKind)) {
                if (!filter.IsSelected(nKind, pShared->m_nId))
                    continue;
                CResourceQuantitys demand;
                pShared->GetQuantitys(nKind, demand, tFrom, tTo);
                curve.Add(demand, 1.0);
            }
        }
    }
}

namespace
{
// The demand of the task spread over its float window, each piece added by addDemand(from,
// to, rate, end at finish): the base curve, then the chunks toward the early end, then those
// toward the late end.
// The chunk walks' calendar questions asked of the task itself.
struct STaskChunkTimes {
    CTask& task;
    // The finish of the chunk starting at t, and the start of the next one.
    std::pair<qint64, qint64> Early(qint64 t) const
    {
        const qint64 tFinish = task.GetCalendarBalanceFinishTime2(t, 1);
        return {tFinish, task.GetValidStartTime(tFinish)};
    }
    // The start of the chunk finishing at t, and the finish of the one before.
    std::pair<qint64, qint64> Late(qint64 t) const
    {
        const qint64 tStart = task.GetCalendarBalanceStartTime2(t, 0);
        return {tStart, task.GetValidFinishTime(tStart)};
    }
};

template <class AddDemand, class ChunkTimes>
void SpreadDemand(CTask& task, double dFactor, AddDemand addDemand, const ChunkTimes& chunkTimes)
{
    const SChainSums sums = SumChain(&task);
    double dBefore = 0.0;
    double dAfter = 0.0;
    if (sums.dVolumeBefore != 0.0 || sums.dVolumeAfter != 0.0) {
        dBefore = sums.dVolumeBefore;
        dAfter = sums.dVolumeAfter;
    } else if (sums.dDurationBefore != 0.0 || sums.dDurationAfter != 0.0) {
        dBefore = sums.dDurationBefore;
        dAfter = sums.dDurationAfter;
    }
    double dEnd = 0.0;
    double dStart = 0.0;
    if (dBefore + dAfter != 0.0) {
        dEnd = dAfter * (dFactor / 2.0) / (dAfter + dBefore);
        dStart = dBefore * (dFactor / 2.0) / (dAfter + dBefore);
    }

    const qint64 tEarliest = task.m_timeEarliestStart;
    const qint64 tLatest = task.m_timeLatestFinish;

    // The base curve spreads the demand evenly over the whole window: every assignment works
    // to the window's end at the lowered rate, so the spread holds the task's work.
    if ((dEnd == 0.0) == (dStart == 0.0)) {
        const qint64 nWindow = task.GetWorkDuration(tEarliest, tLatest);
        if (nWindow > 0) {
            double dRate = double(task.GetDuration()) * dFactor / double(nWindow);
            if (dEnd != 0.0)
                dRate /= 2.0;
            addDemand(tEarliest, tLatest, dRate, 1);
        }
    }

    const qint64 tMiddle = tEarliest + (tLatest - tEarliest) / 2;
    // Work after the task in its chain pulls the demand to the early end of the window.
    if (dEnd != 0.0 && HasSuccessorStartingBefore(&task, tLatest)) {
        const int nChunks = ChunkCount(sums.dVolumeBefore, sums.dVolumeAfter);
        qint64 tChunk = tEarliest;
        for (int n = 0; n < nChunks && tChunk < tMiddle; ++n) {
            const auto [tChunkFinish, tNext] = chunkTimes.Early(tChunk);
            addDemand(tChunk, tChunkFinish, dEnd, 0);
            if (tNext <= tChunk)
                break;
            tChunk = tNext;
            dEnd *= dChunkDecay;
        }
    }
    // Work before it pushes the demand to the late end.
    if (dStart != 0.0 && HasPredecessorFinishingAfter(&task, tEarliest)) {
        const int nChunks = ChunkCount(sums.dVolumeAfter, sums.dVolumeBefore);
        qint64 tChunk = tLatest;
        for (int n = 0; n < nChunks && tChunk > tMiddle; ++n) {
            const auto [tChunkStart, tNext] = chunkTimes.Late(tChunk);
            addDemand(tChunkStart, tChunk, dStart, 0);
            if (tNext >= tChunk)
                break;
            tChunk = tNext;
            dStart *= dChunkDecay;
        }
    }
}
} // namespace

void CTask::GetOptimizationQuantitys(CResourceQuantitys& curve, const CResourceFilter* pFilter, double dFactor)
{
    if (m_timeStart == m_timeFinish)
        return;
    // Spares the calendar work of the windows below when none of it could add anything.
    if (!MayAddResourceDemand(m_resource, CResourceLoadSelection(pFilter, GetReference())))
        return;
    CResourceReference* pReference = GetReference();
    const int nCalendarId = GetCalendarId(true);
    const qint64 nStep = GetStepTime();
    SpreadDemand(*this, dFactor, [&](qint64 tFrom, qint64 tTo, double dRate, int bEndAtFinish) {
        m_resource.GetQuantitys(curve, pReference, nCalendarId, m_bPrimaryCalendar, tFrom, tTo, nStep, dRate, 1,
                                pFilter, bEndAtFinish);
    }, STaskChunkTimes{*this});
}

bool GetTaskSpreadPoints(CTask& task, std::vector<SQuantityPoint>& points, const CResourceFilter* pFilter,
                         double dFactor, CDemandPieces* pPieces, const CTaskMoveClasses* pCalendarClasses,
                         int nChunkClass)
{
    points.clear();
    if (task.m_timeStart == task.m_timeFinish)
        return true;
    CResourceReference* pReference = task.GetReference();
    const CResourceLoadSelection selection(pFilter, pReference);
    if (!MayAddResourceDemand(task.m_resource, selection))
        return true;
    const CResourceDemandPoints demand(task.m_resource, pReference, task.GetCalendarId(true),
                                       task.m_bPrimaryCalendar, task.GetStepTime(), selection, pPieces,
                                       pCalendarClasses);
    if (!demand.IsServed())
        return false;
    const auto addDemand = [&](qint64 tFrom, qint64 tTo, double dRate, int bEndAtFinish) {
        demand.Add(points, tFrom, tTo, dRate, 1, bEndAtFinish);
    };
    const STaskChunkTimes asked{task};
    if (!pPieces || nChunkClass < 0) {
        SpreadDemand(task, dFactor, addDemand, asked);
        return true;
    }
    // The chunks' times as the tasks of the class were given them before.
    struct SKeptChunkTimes {
        const STaskChunkTimes& asked;
        CDemandPieces& pieces;
        int nClass;
        std::pair<qint64, qint64> Early(qint64 t) const
        {
            return pieces.ChunkTimes(nClass, false, t, [&] { return asked.Early(t); });
        }
        std::pair<qint64, qint64> Late(qint64 t) const
        {
            return pieces.ChunkTimes(nClass, true, t, [&] { return asked.Late(t); });
        }
    };
    SpreadDemand(task, dFactor, addDemand, SKeptChunkTimes{asked, *pPieces, nChunkClass});
    return true;
}
