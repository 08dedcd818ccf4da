#pragma once

// The accumulated load of the levelling pass: a resource-quantity curve with the four
// operations the pass builds it with and places tasks against. Demands are added with a
// weight (0.1 for the resources not being levelled, 1.0 for the levelled ones), so the
// curve is a weighted rate, not a head count. Lives for one levelling cycle.
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/calendar/WorkingTimePoints.h"
#include "BaseCalss/capacity/TimeMap.h"
#include "BaseCalss/capacity/TimeSums.h"
#include "BaseCalss/model/TaskMoveClasses.h"
#include "BaseCalss/resources/ResourceLoadSelection.h"
#include "BaseCalss/schedule/SerialDelay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

class CCalendar;
class CResourceFilter;
class CShape;
class CTask;

class CLevelQuantitys : public CResourceQuantitys
{
public:
    // The score of a placement that could not be evaluated.
    static constexpr double dNoScore = 2147483647.0;
    // Scores are peaks of a sum of weighted rates that demands are added to and taken out of
    // again, and each subtraction can bring back what a rounding took away: two places under
    // the same load may score a few units of the last place apart. Scores this close
    // (relative, at least 1e-9 absolute) are equal, so that the tie rules decide between them.
    static constexpr double dScoreTolerance = 1e-9;
    static bool IsSameScore(double d1, double d2)
    {
        const double dScale = std::max(1.0, std::max(std::abs(d1), std::abs(d2)));
        return std::abs(d1 - d2) <= dScoreTolerance * dScale;
    }
    static bool IsLowerScore(double d1, double d2) { return d1 < d2 && !IsSameScore(d1, d2); }
    static bool IsScoreAtMost(double d1, double d2) { return !IsLowerScore(d2, d1); }
    // std::round (halves away from zero) without the library call, for the load's values: the
    // truncation is exact, and so is the distance to it below 2^52 (above, x is whole).
    static double RoundHalfAway(double x)
    {
        const double dWhole = std::trunc(x);
        return std::abs(x - dWhole) >= 0.5 ? dWhole + std::copysign(1.0, x) : dWhole;
    }

    // The load of consecutive levelling cycles, kept up to date instead of rebuilt. Between
    // BeginBuild and EndBuild the caller adds every demand of the cycle; each demand is a
    // contribution (its shape or spread, its filter and weight) whose value steps stay in a
    // time-ordered sum from one cycle to the next. A contribution whose inputs are unchanged
    // costs a comparison; only changed ones are taken out and put in again (O(k) for k
    // steps), and contributions not made again are taken out. EndBuild writes the sum as
    // the curve's points, rewriting only the points from each changed time until the values
    // come out as they were (the curve is the last cycle's but there). The inputs of a shape's
    // demand: its place and duration; of a spread demand: its float window, duration, the
    // path weights of its chain and whether neighbours reach into the window. Calendars and
    // assignments are taken as fixed during a run. A contribution is known by its filter's
    // address: ClearCache forgets every contribution (and the places of FindPlace),
    // ForgetFilter those of one filter.
    void BeginBuild();
    // The same for a cycle that adds again only the demands of some shapes (those whose
    // inputs may have changed): the contributions of the others stay as they are. Taken
    // out at EndBuild are the contributions of the named shapes not made again, in the order
    // a full build takes them out, so the sums see the same steps in the same order.
    void BeginUpdate();
    void EndBuild();
    void ClearCache();
    // The load's last point at or before t (null before the first), found in O(log D) while
    // the curve is as the last EndBuild wrote it.
    CResourceQuantity* FindPointAtOrBefore(qint64 t) const;
    // The summed steps the curve is written from, in time order: visit(time, sum, count).
    template <class Visit> void ForEachSum(Visit visit) const
    {
        m_sums.ForEach([&visit](qint64 nTime, const SSum& sum) { visit(nTime, sum.dValue, sum.nCount); });
    }
    // The sums kept in an ordered map from the next ClearCache on, as when their times do
    // not fit a flat grid (tests compare the two).
    void SetPlainSums(bool bPlain) { m_sums.SetPlainAlways(bPlain); }
    // Spread demands built as linked curves (CTask::GetSpreadQuantitys) instead of points
    // (GetTaskSpreadPoints) where both serve, in every load from now on (tests
    // compare the two).
    static void SetSpreadsAsCurves(bool bCurves) { s_bSpreadsAsCurves = bCurves; }
    // A demand whose curve changed takes the old curve's steps out and puts the new ones in
    // as two walks along the sums instead of one (tests compare the two, bit for bit).
    static void SetStepsReplacedApart(bool bApart) { s_bStepsReplacedApart = bApart; }
    // FindBestTaskPosition scores every place in full instead of leaving a place's walk once
    // it scores above the best place's (tests compare the two).
    static void SetScoresInFull(bool bFull) { s_bScoresInFull = bFull; }
    static bool AreScoresInFull() { return s_bScoresInFull; }
    // Forgets the contributions made with the filter (its selection is about to change).
    void ForgetFilter(const CResourceFilter* pFilter);

    // The shape's demand at its current place for the filter, times the weight.
    void AddShapeDemand(const CShape* pShape, const CResourceFilter* pFilter, double dWeight);
    // The demand of the task and of every task of its no-delay chain spread over each one's
    // float window (CTask::GetSpreadQuantitys), times the weight.
    // pMemberFilter, when given, names the filter of each member instead (the caller's
    // choice of the same curve under a filter whose contributions outlive the other's).
    using CMemberFilter = std::function<const CResourceFilter*(const CTask* pMember)>;
    void AddSpreadDemand(CTask* pTask, const CResourceFilter* pFilter, double dWeight,
                         const CMemberFilter& memberFilter = {});
    // Takes such a spread demand out again: the same curves, subtracted at this curve's
    // points (every point of them exists here, since they were added before).
    void SubtractSpreadDemand(CTask* pTask, const CResourceFilter* pFilter, double dWeight,
                              const CMemberFilter& memberFilter = {});
    // Places the task in [tFrom, tTo) against this load (the load of all other tasks) and
    // returns the best score: the lowest peak, or, for a task of a no-delay chain, the lowest
    // over the chain members' placements of their highest peak plus head count. Leaves the
    // task at the best place; dNoScore when nothing could be evaluated.
    double EvaluatePlacement(CTask* pTask, qint64 tFrom, qint64 tTo, const CResourceFilter* pFilter);

    // The places a task reaches by its own move to start (bStart) or finish at a time, as
    // found before in this run: the placement of one task tries the same times in several
    // windows, and tasks whose moves read the same things (same class) reach the same places.
    // Only for a task whose move depends on nothing but the time (no dynamic redistribution,
    // no time sheets; for a member of a no-delay chain the same of every member, and a plain
    // chain). BeginPlaces names the task whose places follow (its class is worked out there,
    // so a task changed between placements gets the class of what it is then); FindPlace and
    // RememberPlace take times in ascending order per direction (a walk, not a search, over
    // the class's sorted places); EndPlaces files the new places.
    void BeginPlaces(CTask* pTask) const;
    bool FindPlace(qint64 t, bool bStart, qint64& timeStart, qint64& timeFinish) const;
    void RememberPlace(qint64 t, bool bStart, qint64 timeStart, qint64 timeFinish) const;
    void EndPlaces() const;
    // For a member of a no-delay chain: where aligning the chain leaves the task after its
    // own move left it at [timeStart, timeFinish) (the alignment depends on that place alone).
    // The class is the task's own with its chain.
    bool FindAligned(qint64& timeStart, qint64& timeFinish) const;
    void RememberAligned(qint64 timeOwnStart, qint64 timeOwnFinish, qint64 timeStart, qint64 timeFinish) const;
    // The same alignment worked out from the members' moves by time alone: the sweeps of
    // CTask::AlignNoDelayChainForOwnPlace over the members' places, each member's move to a
    // time taken from the places its class reached before (a member is moved, times only, for
    // a place not known yet). For the task named by BeginPlaces in a plain chain without a
    // cycle; false otherwise (the caller aligns the chain itself).
    bool AlignByTimes(qint64& timeStart, qint64& timeFinish) const;
    // Moves the task named by BeginPlaces: its start (bStart) or finish to t, then aligns its
    // no-delay chain. A move made before in this run is given back from memory: every
    // member's place, and the assignments' times that follow from it.
    void MoveRemembered(CTask* pTask, qint64 t, bool bStart) const;

    // The demand of one task for a filter over a window, kept for the placements of that
    // task (FindBestTaskPosition asks for windows inside it, where the kept curve holds the
    // same values: the demand is the working time of the task's assignments clipped to the
    // window). Kept only when that holds: a project not deadline-driven, no dynamic
    // redistribution, employees or teams without time sheets, substitutes or added
    // utilisation, no roles and no machines.
    void KeepDemand(CTask* pTask, const CResourceFilter* pFilter, qint64 tFrom, qint64 tTo);
    void ForgetDemand();
    // The kept demand's points when it is the task's for the filter and covers [tFrom, tTo];
    // null otherwise.
    const std::vector<SQuantityPoint>* FindDemand(const CTask* pTask, const CResourceFilter* pFilter, qint64 tFrom,
                                                  qint64 tTo) const;
    // The task's demand over [tFrom, tTo] for the filter, as a placement sees it.
    static void GetPlacementDemand(CTask* pTask, const CResourceFilter* pFilter, qint64 tFrom, qint64 tTo,
                                   CResourceQuantitys& demand);
    // The same demand as points in time order, bit for bit, built in a vector where the task's
    // record allows (CResourceDemandPoints) and copied from the curve otherwise. pPieces, when
    // given with the classes of the calendars, cuts the working time from the calendar
    // class's laid-out stretches.
    static void GetPlacementDemandPoints(CTask* pTask, const CResourceFilter* pFilter, qint64 tFrom, qint64 tTo,
                                         std::vector<SQuantityPoint>& points, CDemandPieces* pPieces = nullptr,
                                         const CTaskMoveClasses* pCalendarClasses = nullptr);

    // The four path weights summed over the task's no-delay chain (the task's own without a
    // chain): forward and backward duration, forward and backward volume.
    struct SChainWeights {
        double dForwardDuration = 0.0;
        double dBackwardDuration = 0.0;
        double dForwardVolume = 0.0;
        double dBackwardVolume = 0.0;
    };
    static SChainWeights GetChainWeights(CTask* pTask);
    // The tasks of the task's no-delay chain in chain order (the first link's start task,
    // then each link's finish task); the task alone without a chain.
    static void GetChainTasks(CTask* pTask, std::vector<CTask*>& tasks);
    // Whether the chain's members (as GetChainTasks gives them) form a plain line: no member
    // has more than one no-delay link on either side.
    static bool IsPlainChain(const std::vector<CTask*>& tasks);
    // Head count of a chain member for the evaluation: employees count 1, teams and roles
    // their quantity, from the first non-empty personnel list the filter looks at; plus
    // machines 1 and machine roles their quantity from the first non-empty machine list.
    static double GetPersons(const CTask* pTask, const CResourceFilter* pFilter);
    // Whether the task has an assignment of kinds 0-5 that the filter selects itself.
    static bool HasSelectedAssignment(const CTask* pTask, const CResourceFilter* pFilter);

private:
    // A demand's point (its value; the step is the difference to the point before).
    using SStep = SQuantityPoint;
    // What a demand depends on besides the calendars and assignments.
    struct SDemandKey {
        qint64 arrTimes[3] = {};
        double arrWeights[4] = {};
        bool bSuccessorInside = false;
        bool bPredecessorInside = false;
        bool operator==(const SDemandKey& other) const;
    };
    // A demand as its points (the value in place of the step); the steps are the
    // differences of consecutive values, taken where they are added.
    struct SCurve {
        std::vector<SStep> points;
    };
    struct SContribution {
        SDemandKey key;
        quint64 nGeneration = 0;
        std::shared_ptr<const SCurve> pCurve;
    };
    // The steps summed at one time, and the curve's point for it (null until written).
    struct SSum {
        double dValue = 0.0;
        int nCount = 0;
        CResourceQuantity* pPoint = nullptr;
        quint64 nMark = 0; // m_nWrite when a step changed since the last write
    };
    // Who contributes: the id of the shape the demand was added for, the id of the member of
    // its chain whose demand it is (-1 for a shape's own demand), the filter and the weight.
    // Ids, not addresses, so that the sums are always taken in the same order.
    using CContributor = std::tuple<qint64, qint64, const CResourceFilter*, double>;

    static SDemandKey GetSpreadKey(CTask* pTask);
    static SDemandKey GetShapeKey(const CShape* pShape);
    // Makes the contribution current for this cycle; asks for its curve only when its key
    // changed.
    template <class GetCurve> void Contribute(const CContributor& who, const SDemandKey& key, GetCurve getCurve);
    void AddSteps(const SCurve& curve, double dSign);
    // The steps of one curve taken out and those of another put in, as the two AddSteps do.
    void ReplaceSteps(const SCurve& before, const SCurve& after);
    void SubtractPoints(const std::vector<SStep>& points);
    std::shared_ptr<SCurve> NewCurve(size_t nPoints);
    std::shared_ptr<const SCurve> MakeCurve(const CResourceQuantitys& demand);
    // Curves let go, kept with their storage for the next ones (shared with the curves'
    // deleters, which may outlive this object's maps).
    // Short curves (a shape's demand) and long ones (a spread over a float) are kept apart,
    // so that a long curve finds storage of its size instead of growing a short one's.
    static constexpr size_t nCurvePoolSize = 256;
    static constexpr size_t nLongCurve = 64;
    struct CCurvePool {
        std::vector<std::unique_ptr<SCurve>> shorts;
        std::vector<std::unique_ptr<SCurve>> longs;
    };
    std::shared_ptr<CCurvePool> m_pCurvePool = std::make_shared<CCurvePool>();
    // A demand curve made and copied into a contribution's curve, kept for its storage.
    CResourceQuantitys m_scratch;
    static inline bool s_bSpreadsAsCurves = false;
    static inline bool s_bStepsReplacedApart = false;
    static inline bool s_bScoresInFull = false;
    // What the spread demands build again and again, kept for the run (ClearCache forgets it).
    CDemandPieces m_demandPieces;
    // The class whose tasks are given the same chunk times (as CTaskMoveShare::ClassOf forms
    // it); -1 for a task whose moves depend on more than the time.
    int GetChunkClass(const CTask* pTask);
    std::map<std::vector<qint64>, int> m_chunkClasses;
    std::vector<qint64> m_chunkSignature;
    // A chain member's spread demand for a filter and weight with the key it was made for:
    // every task of the chain adds the same curve, so it is made once per change of its key.
    struct SMemberCurve {
        SDemandKey key;
        std::shared_ptr<const SCurve> pCurve;
    };
    std::shared_ptr<const SCurve> GetMemberCurve(CTask* pMember, const CResourceFilter* pFilter, double dWeight,
                                                 const SDemandKey& key);
    // The member's spread key in this build (nothing moves between BeginBuild and EndBuild).
    const SDemandKey& GetBuildSpreadKey(CTask* pMember);
    struct SBuildKey {
        quint64 nGeneration = 0;
        SDemandKey key;
    };

    bool m_bBuilding = false;
    bool m_bUpdate = false;
    std::vector<qint64> m_updatedIds; // the shapes of an update
    // The chain members of AddSpreadDemand, kept to spare an allocation per call.
    std::vector<CTask*> m_chainScratch;
    quint64 m_nGeneration = 0;
    size_t m_nMade = 0; // contributions made in this generation

    // What a time-only move reads of a task besides the time (CTaskMoveClasses).
    CTaskMoveClasses m_taskMoveClasses;
    // The same for a move of a chain member, which aligns the chain: the task itself, then
    // each member's signature and each link's delay.
    void GetChainMoveSignature(CTask* pTask, std::vector<qint64>& signature) const;
    struct SPlace {
        qint64 t = 0;
        qint64 timeStart = 0;
        qint64 timeFinish = 0;
    };
    // The places of one class and direction, by time, and where the walk of the current
    // placement stands.
    struct SPlaceList {
        std::vector<SPlace> places;
        std::vector<SPlace> added;
        size_t nCursor = 0;
    };
    static bool IsDemandClipped(const CTask* pTask);
    const CTask* m_pDemandTask = nullptr;
    const CResourceFilter* m_pDemandFilter = nullptr;
    qint64 m_timeDemandFrom = 0;
    qint64 m_timeDemandTo = 0;
    std::vector<SQuantityPoint> m_demandPoints;

    mutable std::map<std::vector<qint64>, int> m_moveClasses;
    mutable std::vector<qint64> m_signatureScratch;
    mutable std::vector<std::array<SPlaceList, 2>> m_places; // by class: finish, start
    // By class: where a whole move (time, direction) left the members, as an offset into
    // m_memberPlaces (the members in chain order; the task alone without a chain).
    mutable std::vector<std::map<std::pair<qint64, bool>, size_t>> m_moves;
    mutable std::vector<SPlace> m_memberPlaces;
    // By class: own place of a chain member -> its place with the chain aligned. The own
    // start finds, in a flat map, the first entry of the places with that start; the entries
    // of one start are linked (mostly one: a start mostly has one finish).
    struct SAligned {
        qint64 timeOwnFinish = 0;
        qint64 timeStart = 0;
        qint64 timeFinish = 0;
        qint64 nNext = -1; // the next entry of the same own start
    };
    mutable std::vector<CTimeMap<qint64>> m_aligned;
    mutable std::vector<SAligned> m_alignedEntries;
    int GetPlaceClass(const std::vector<qint64>& signature) const;
    mutable int m_nPlaceClass = -1; // the task's own moves
    // The chain of the task named by BeginPlaces when AlignByTimes serves it: the members in
    // chain order with their move classes, the links' delays between them, the task's index.
    struct SAlignMember {
        CTask* pTask = nullptr;
        int nClass = -1;
    };
    mutable std::vector<SAlignMember> m_alignMembers;
    mutable std::vector<CSerialDelay> m_alignDelays; // m_alignDelays[i]: member i to i + 1
    mutable size_t m_nAlignIndex = 0;
    mutable bool m_bAlignByTimes = false;
    mutable std::vector<SPlace> m_alignPlaces;
    // By class: where a member's move to a time (start or finish, see MemberMoveKey) left it.
    mutable std::vector<CTimeMap<std::pair<qint64, qint64>>> m_memberMoves;
    static qint64 MemberMoveKey(qint64 t, bool bStart) { return qint64(quint64(t) << 1) | (bStart ? 1 : 0); }
    void MoveMemberByTime(size_t nMember, qint64 t, bool bStart) const;
    void PrepareAlignByTimes(CTask* pTask) const;
    mutable int m_nChainClass = -1; // its moves with the chain (the own class without one)
    mutable const CTask* m_pPlaceTask = nullptr;
    std::map<CContributor, SContribution> m_contributions;
    // The same contributions by hash, for the lookups of every cycle (the ordered map keeps
    // the order in which contributions leave the sums).
    struct SContributorHash {
        size_t operator()(const CContributor& who) const;
    };
    using CContributionIt = std::map<CContributor, SContribution>::iterator;
    std::unordered_map<CContributor, CContributionIt, SContributorHash> m_contributionIndex;
    // By (member id, 0, filter, weight).
    std::unordered_map<CContributor, SMemberCurve, SContributorHash> m_memberCurves;
    std::unordered_map<qint64, SBuildKey> m_buildKeys;
    // By filter: the contributors made with it and the member curves (some may be gone since),
    // so that forgetting a filter costs its own contributions, not a walk over all.
    std::unordered_map<const CResourceFilter*, std::vector<CContributor>> m_filterContributors;
    std::unordered_map<const CResourceFilter*, std::vector<CContributor>> m_filterMemberCurves;
    CContributionIt FindContribution(const CContributor& who);
    CContributionIt EraseContribution(CContributionIt it);
    // The summed steps by time in order. A time whose contributions are all gone (count 0,
    // value 0) leaves them at the next write.
    CTimeSums<SSum> m_sums;
    // Writes the sums as the curve's points: only from each changed time on until the values
    // come out as they were (O(changed points + log D) per change).
    void WriteCurve();
    std::vector<qint64> m_dirtyTimes; // times whose steps changed since the last write
    quint64 m_nWrite = 1;
    // The curve holds what the last write made of the sums, but for the values lowered
    // since (point, value before), and has m_nLivePoints points.
    bool m_bCurveFromSums = false;
    int m_nLivePoints = 0;
    std::vector<std::pair<CResourceQuantity*, double>> m_lowered;
};
