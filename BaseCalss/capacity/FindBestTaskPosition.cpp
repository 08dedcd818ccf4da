// The best place of one task in a window against a load curve. The candidate places are the
// latest and the earliest one and every place that starts or finishes where the load or the
// task's own demand changes: between two such times the peak under the task cannot drop, so
// these places are enough. Cost: O(k log n) for k change times in the window, n load points,
// plus one move of the task per place.
#include "BaseCalss/capacity/BuildOptimization.h"
#include "BaseCalss/capacity/LevelQuantitys.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskMoveMemo.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtuals.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace
{
struct SPosition {
    qint64 timeStart = 0;
    qint64 timeFinish = 0;
    double dScore = 0.0;
    size_t nOrder = 0; // when it was tried
};

bool IsEarlierTry(const SPosition& p1, const SPosition& p2)
{
    return p1.timeStart != p2.timeStart ? p1.timeStart < p2.timeStart : p1.nOrder < p2.nOrder;
}

// The places tried in order of their starts, places of one start in the order they were
// tried (what a stable sort of all tries by start gives). The tries of a window come in
// runs whose starts mostly ascend already (a later time gives a later place): ascending runs
// are merged, anything else sorted.
void SortByStart(const std::vector<SPosition>& firsts, std::vector<SPosition>& starts, std::vector<SPosition>& finishes,
                 std::vector<SPosition>& sorted)
{
    const auto byStart = [](const SPosition& p1, const SPosition& p2) { return p1.timeStart < p2.timeStart; };
    if (!std::is_sorted(starts.begin(), starts.end(), byStart))
        std::sort(starts.begin(), starts.end(), IsEarlierTry);
    if (!std::is_sorted(finishes.begin(), finishes.end(), byStart))
        std::sort(finishes.begin(), finishes.end(), IsEarlierTry);
    sorted.resize(starts.size() + finishes.size());
    std::merge(starts.begin(), starts.end(), finishes.begin(), finishes.end(), sorted.begin(), IsEarlierTry);
    for (const SPosition& first : firsts)
        sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), first, IsEarlierTry), first);
}

void MoveStart(CTask* pTask, qint64 t)
{
    pTask->ChangeStartTime(t);
    pTask->AlignNoDelayChain(0);
}

void MoveFinish(CTask* pTask, qint64 t)
{
    pTask->ChangeFinishTime(t);
    pTask->AlignNoDelayChain(0);
}

// The index of the last of the points at or before t; -1 when none.
qint64 IndexAtOrBefore(const std::vector<SQuantityPoint>& points, qint64 t)
{
    const auto it = std::upper_bound(points.begin(), points.end(), t,
                                     [](qint64 tAt, const SQuantityPoint& point) { return tAt < point.nTime; });
    return qint64(it - points.begin()) - 1;
}

// Appends the times in (tFrom, tTo) at which the points' value changes; nAt is the index of
// the last point at or before tFrom (-1 when none).
void AppendChangeTimes(const std::vector<SQuantityPoint>& points, qint64 nAt, qint64 tFrom, qint64 tTo,
                       std::vector<qint64>& times)
{
    double dValue = nAt >= 0 ? points[size_t(nAt)].dValue : 0.0;
    for (size_t i = size_t(nAt + 1); i < points.size() && points[i].nTime < tTo; ++i) {
        if (points[i].dValue == dValue)
            continue;
        dValue = points[i].dValue;
        if (points[i].nTime > tFrom)
            times.push_back(points[i].nTime);
    }
}

// Whether the task has one assignment of a kind with working time.
bool HasOneResource(const CTask* pTask)
{
    qsizetype nCount = 0;
    for (const int nKind : {typeResourceEmployeeRole, typeResourceTeam, typeResourceEmployee, typeResourceMachineRole,
                            typeResourceMachine})
        nCount += pTask->m_resource.GetResourceVirtuals(nKind).GetCount();
    return nCount == 1;
}

// Whether moving the task to a time gives a place that depends on the time alone: the task
// and, for a member of a no-delay chain, every member (the chain is aligned from the task's
// new place) move by their calendars only, and the chain is a plain line, so that the
// alignment reaches every member from the task.
bool IsMoveByTimeOnly(CTask* pTask)
{
    std::vector<CTask*> chain;
    CLevelQuantitys::GetChainTasks(pTask, chain);
    for (const CTask* pMember : chain) {
        if (pMember->IsRedistributionDynamic() || pMember->HasEmployeeTimeSheet())
            return false;
    }
    return chain.size() == 1 || CLevelQuantitys::IsPlainChain(chain);
}

// A walk along points for times that never decrease, from tFrom on: the value of the last
// point at or before each time, found from where the previous time left it.
class CValueCursor
{
public:
    // nAt: the index of the last point at or before tFrom (-1 when none).
    CValueCursor(const std::vector<SQuantityPoint>& points, qint64 nAt) : m_points(points), m_nNext(size_t(nAt + 1)) {}
    double ValueAt(qint64 t)
    {
        while (m_nNext < m_points.size() && m_points[m_nNext].nTime <= t)
            ++m_nNext;
        return m_nNext > 0 ? m_points[m_nNext - 1].dValue : 0.0;
    }

private:
    const std::vector<SQuantityPoint>& m_points;
    size_t m_nNext;
};

// The points of a curve that a window [tFrom, tTo) reads, in a flat array: the last point at
// or before tFrom (pAt; a point of value 0 before all times when there is none), then every
// point before tTo.
void GetWindowPoints(const CResourceQuantitys& curve, const CResourceQuantity* pAt, qint64 tTo,
                     std::vector<SQuantityPoint>& points)
{
    points.clear();
    points.push_back(pAt ? SQuantityPoint{pAt->m_nTime, pAt->m_dValue} : SQuantityPoint{LLONG_MIN, 0.0});
    for (const CResourceQuantity* p = pAt ? pAt->m_pNext : curve.GetFirst(); p && p->m_nTime < tTo; p = p->m_pNext)
        points.push_back({p->m_nTime, p->m_dValue});
}

// GetWindowPoints for points in a vector; nAt is the index of the last point at or before
// tFrom (-1 when none).
void GetWindowPoints(const std::vector<SQuantityPoint>& all, qint64 nAt, qint64 tTo, std::vector<SQuantityPoint>& points)
{
    points.clear();
    points.push_back(nAt >= 0 ? all[size_t(nAt)] : SQuantityPoint{LLONG_MIN, 0.0});
    for (size_t i = size_t(nAt + 1); i < all.size() && all[i].nTime < tTo; ++i)
        points.push_back(all[i]);
}

// A walk along window points for times that never decrease: the index of the last point at
// or before each time.
class CPointCursor
{
public:
    explicit CPointCursor(const std::vector<SQuantityPoint>& points) : m_pPoints(points.data()), m_nCount(points.size()) {}
    size_t AtOrBefore(qint64 t)
    {
        while (m_nAt + 1 < m_nCount && m_pPoints[m_nAt + 1].nTime <= t)
            ++m_nAt;
        return m_nAt;
    }

private:
    const SQuantityPoint* m_pPoints;
    size_t m_nCount;
    size_t m_nAt = 0;
};

// The highest load over the parts of [tStart, tFinish) where the demand is not zero, on the
// window points of both (tFinish within the window). The cursors serve positions in order of
// their starts. pBound, when given: the walk may stop as soon as the peak so far scores
// above *pBound (beyond the tolerance); the peak so far is returned then and bAbove set.
double ScoreOf(const std::vector<SQuantityPoint>& load, const std::vector<SQuantityPoint>& demand,
               CPointCursor& cursorLoad, CPointCursor& cursorDemand, qint64 tStart, qint64 tFinish,
               const double* pBound, bool& bAbove)
{
    bAbove = false;
    const SQuantityPoint* const pLoadPoints = load.data();
    const size_t nLoad = load.size();
    const SQuantityPoint* const pDemandPoints = demand.data();
    const size_t nDemand = demand.size();
    double dScore = 0.0;
    const size_t nDemandAt = cursorDemand.AtOrBefore(tStart);
    size_t nLoadAt = cursorLoad.AtOrBefore(tStart); // the load's point at or before t
    qint64 t = tStart;
    double dValue = pDemandPoints[nDemandAt].dValue;
    size_t k = nDemandAt + 1; // the demand's next point
    while (t < tFinish) {
        const qint64 tNext = k < nDemand ? std::min(pDemandPoints[k].nTime, tFinish) : tFinish;
        if (dValue != 0.0 && tNext > t) {
            while (nLoadAt + 1 < nLoad && pLoadPoints[nLoadAt + 1].nTime <= t)
                ++nLoadAt;
            // The peak over [t, tNext) (CResourceQuantitys::GetPeakFrom from the point at or
            // before t); the walk stops at the last point before tNext, where the next part
            // starts looking.
            double dPeak = 0.0;
            double dLoad = pLoadPoints[nLoadAt].dValue;
            for (size_t m = nLoadAt + 1; m < nLoad && pLoadPoints[m].nTime < tNext; ++m) {
                dPeak = std::max(dPeak, dLoad);
                dLoad = pLoadPoints[m].dValue;
                nLoadAt = m;
            }
            dScore = std::max(dScore, std::max(dPeak, dLoad));
            if (pBound && CLevelQuantitys::IsLowerScore(*pBound, dScore)) {
                bAbove = true;
                return dScore;
            }
        }
        t = std::max(t, tNext);
        if (k >= nDemand)
            break;
        dValue = pDemandPoints[k].dValue;
        ++k;
    }
    return dScore;
}
} // namespace

double FindBestTaskPosition(CTask* pTask, qint64 timeFrom, qint64 timeTo, const CLevelQuantitys& load,
                            const CResourceFilter* pFilter)
{
    // The task's demand over the whole window: where its resources work.
    thread_local std::vector<SQuantityPoint> demandOwn;
    const std::vector<SQuantityPoint>* pDemand = load.FindDemand(pTask, pFilter, timeFrom, timeTo);
    if (!pDemand) {
        CLevelQuantitys::GetPlacementDemandPoints(pTask, pFilter, timeFrom, timeTo, demandOwn);
        pDemand = &demandOwn;
    }
    const std::vector<SQuantityPoint>& demand = *pDemand;

    // The places tried here have their own memory (the load's); the task move memo would
    // only lose the places of the passes to them.
    const CTaskMoveMemo::CPause pause;
    const bool bRemember = IsMoveByTimeOnly(pTask);
    if (bRemember)
        load.BeginPlaces(pTask);
    // The tries go to three lists: the first two, those that moved the start, those that
    // moved the finish. Their storage is kept from call to call (calls do not nest).
    thread_local std::vector<SPosition> firsts;
    thread_local std::vector<SPosition> starts;
    thread_local std::vector<SPosition> finishes;
    thread_local std::vector<SPosition> positions;
    thread_local std::vector<SPosition> kept;
    thread_local std::vector<qint64> timesLoad;
    thread_local std::vector<qint64> timesDemand;
    thread_local std::vector<qint64> times;
    thread_local std::vector<SQuantityPoint> loadPoints;
    thread_local std::vector<SQuantityPoint> demandPoints;
    firsts.clear();
    starts.clear();
    finishes.clear();
    size_t nTries = 0;
    std::vector<SPosition>* pTries = &firsts;
    const bool bChain = pTask->HasNoDelayLink();
    auto tryPlace = [&](qint64 c, bool bStart) {
        if (!bRemember) {
            if (bStart)
                MoveStart(pTask, c);
            else
                MoveFinish(pTask, c);
            pTries->push_back({pTask->m_timeStart, pTask->m_timeFinish, 0.0, nTries++});
            return;
        }
        // The task's own move, then the chain's alignment from there.
        SPosition position;
        const bool bFound = load.FindPlace(c, bStart, position.timeStart, position.timeFinish);
        if (!bFound) {
            // A place tried: the times alone (the task ends at its chosen place in whole).
            const CTaskMoveMemo::CTimesOnly timesOnly;
            if (bStart)
                pTask->ChangeStartTime(c);
            else
                pTask->ChangeFinishTime(c);
            position = {pTask->m_timeStart, pTask->m_timeFinish};
            load.RememberPlace(c, bStart, position.timeStart, position.timeFinish);
        }
        if (bChain) {
            const SPosition own = position;
            if (!load.FindAligned(position.timeStart, position.timeFinish)) {
                if (!load.AlignByTimes(position.timeStart, position.timeFinish)) {
                    if (bFound) {
                        pTask->SetStartTime(own.timeStart);
                        pTask->SetFinishTime(own.timeFinish);
                        pTask->UpdateResourceTimes();
                    }
                    pTask->AlignNoDelayChainForOwnPlace();
                    position = {pTask->m_timeStart, pTask->m_timeFinish};
                }
                load.RememberAligned(own.timeStart, own.timeFinish, position.timeStart, position.timeFinish);
            }
        }
        position.nOrder = nTries++;
        pTries->push_back(position);
    };
    // The task ends at its chosen place, moved as the tries were.
    auto placeAt = [&](qint64 t) {
        if (bRemember) {
            load.MoveRemembered(pTask, t, true);
            load.EndPlaces();
        } else {
            MoveStart(pTask, t);
        }
    };
    tryPlace(timeTo, false);
    const qint64 timeLate = firsts.back().timeStart;
    tryPlace(timeFrom, true);
    const qint64 timeEarly = firsts.back().timeFinish;

    // Each list comes out in time order: merged, not sorted.
    timesLoad.clear();
    timesDemand.clear();
    // The load's points the window reads are copied once, out of the list: its change times
    // come from the copy, and every place scored lies in the window.
    GetWindowPoints(load, load.FindPointAtOrBefore(timeFrom), timeTo, loadPoints);
    const qint64 nDemandAtFrom = IndexAtOrBefore(demand, timeFrom);
    AppendChangeTimes(loadPoints, 0, timeFrom, timeTo, timesLoad);
    AppendChangeTimes(demand, nDemandAtFrom, timeFrom, timeTo, timesDemand);
    times.resize(timesLoad.size() + timesDemand.size());
    std::merge(timesLoad.begin(), timesLoad.end(), timesDemand.begin(), timesDemand.end(), times.begin());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    // With one resource the demand is zero exactly where the task cannot work: a start
    // there is moved on to where the work resumes (a change time itself), a finish back to
    // where it stopped, so those places need no move of their own.
    const bool bSkipIdle = HasOneResource(pTask);
    CValueCursor cursorIdle(demand, nDemandAtFrom);
    for (const qint64 c : times) {
        // c - 1 first: the cursor only moves forward.
        const bool bIdleBefore = bSkipIdle && cursorIdle.ValueAt(c - 1) == 0.0;
        const bool bIdleAt = bSkipIdle && cursorIdle.ValueAt(c) == 0.0;
        if (timeFrom < c && c < timeLate && !bIdleAt) {
            pTries = &starts;
            tryPlace(c, true);
        }
        if (timeEarly < c && c < timeTo && !bIdleBefore) {
            pTries = &finishes;
            tryPlace(c, false);
        }
    }
    SortByStart(firsts, starts, finishes, positions);

    kept.clear();
    for (const SPosition& position : positions) {
        if (!kept.empty() && kept.back().timeStart == position.timeStart)
            continue;
        if (position.timeStart < timeFrom || position.timeFinish > timeTo)
            continue;
        kept.push_back(position);
    }
    if (kept.empty()) {
        placeAt(timeFrom);
        return 0.0;
    }

    const CLevelQuantitys::SChainWeights weights = CLevelQuantitys::GetChainWeights(pTask);
    const bool bLaterOnTie = weights.dBackwardDuration < weights.dForwardDuration;
    // Scores compare with the load's tolerance: rounding noise never breaks a tie.
    size_t nBest = 0;
    double dLowest = 0.0;
    double dHighest = 0.0;
    GetWindowPoints(demand, nDemandAtFrom, timeTo, demandPoints);
    CPointCursor cursorLoad(loadPoints);
    CPointCursor cursorDemand(demandPoints);
    // A place whose peak so far already scores above the best one's can neither be the best
    // nor tie with it (a score only grows along the walk, and a score above another stays so
    // as it grows): its walk stops there, and the scores are not all alike.
    bool bSomeAbove = false;
    const bool bInFull = CLevelQuantitys::AreScoresInFull();
    for (size_t i = 0; i < kept.size(); ++i) {
        bool bAbove = false;
        kept[i].dScore = ScoreOf(loadPoints, demandPoints, cursorLoad, cursorDemand, kept[i].timeStart,
                                 kept[i].timeFinish, i == 0 || bInFull ? nullptr : &kept[nBest].dScore, bAbove);
        if (i == 0) {
            dLowest = dHighest = kept[0].dScore;
            continue;
        }
        if (bAbove) {
            bSomeAbove = true;
            continue;
        }
        dLowest = std::min(dLowest, kept[i].dScore);
        dHighest = std::max(dHighest, kept[i].dScore);
        const double dBest = kept[nBest].dScore;
        if (CLevelQuantitys::IsLowerScore(kept[i].dScore, dBest) ||
            (bLaterOnTie && CLevelQuantitys::IsSameScore(kept[i].dScore, dBest)))
            nBest = i;
    }
    const bool bAllAlike = !bSomeAbove && CLevelQuantitys::IsSameScore(dLowest, dHighest);
    placeAt(bAllAlike ? timeFrom : kept[nBest].timeStart);
    return kept[nBest].dScore;
}
