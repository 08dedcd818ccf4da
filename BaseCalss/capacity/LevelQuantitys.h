#pragma once

// The accumulated load of the levelling pass: a resource-quantity curve with the four
// operations the pass builds it with and places tasks against. Demands are added with a
// weight (0.1 for the resources not being levelled, 1.0 for the levelled ones), so the
// curve is a weighted rate, not a head count. Lives for one levelling cycle.
#include "BaseCalss/calendar/ResourceQuantitys.h"

#include <map>
#include <tuple>
#include <vector>

class CResourceFilter;
class CShape;
class CTask;

class CLevelQuantitys : public CResourceQuantitys
{
public:
    // The score of a placement that could not be evaluated.
    static constexpr double dNoScore = 2147483647.0;

    // A cycle's load from many demands: between BeginBuild and EndBuild the demands added
    // are gathered as value steps and summed once, sorted by time (O(P log P) for P points
    // in all, where merging each demand into the growing curve would cost O(P) apiece).
    // EndBuild replaces the points of the curve by the sum.
    void BeginBuild();
    void EndBuild();
    // While building, a task's spread demand is taken from a cache when nothing it depends
    // on has changed since it was computed: its float window, duration, the path weights of
    // its chain and whether neighbours reach into the window. The cache is valid for one
    // pair of filters; ClearCache empties it when the filters change.
    void ClearCache() { m_cache.clear(); }

    // The shape's demand at its current place for the filter, times the weight.
    void AddShapeDemand(const CShape* pShape, const CResourceFilter* pFilter, double dWeight);
    // The demand of the task and of every task of its no-delay chain spread over each one's
    // float window (CTask::GetSpreadQuantitys), times the weight.
    void AddSpreadDemand(CTask* pTask, const CResourceFilter* pFilter, double dWeight);
    // Takes such a spread demand out again: the same curves, subtracted at this curve's
    // points (every point of them exists here, since they were added before).
    void SubtractSpreadDemand(CTask* pTask, const CResourceFilter* pFilter, double dWeight);
    // Places the task in [tFrom, tTo) against this load (the load of all other tasks) and
    // returns the best score: the lowest peak, or, for a task of a no-delay chain, the lowest
    // over the chain members' placements of their highest peak plus head count. Leaves the
    // task at the best place; dNoScore when nothing could be evaluated.
    double EvaluatePlacement(CTask* pTask, qint64 tFrom, qint64 tTo, const CResourceFilter* pFilter);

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
    // Head count of a chain member for the evaluation: employees count 1, teams and roles
    // their quantity, from the first non-empty personnel list the filter looks at; plus
    // machines 1 and machine roles their quantity from the first non-empty machine list.
    static double GetPersons(const CTask* pTask, const CResourceFilter* pFilter);
    // Whether the task has an assignment of kinds 0-5 that the filter selects itself.
    static bool HasSelectedAssignment(const CTask* pTask, const CResourceFilter* pFilter);

private:
    // Adds the demand to the curve, or gathers its steps while building.
    void AddDemand(const CResourceQuantitys& demand);

    struct SStep {
        qint64 nTime = 0;
        double dDelta = 0.0;
    };
    bool m_bBuilding = false;
    std::vector<SStep> m_steps;

    // What a task's spread demand depends on besides its calendars and assignments.
    struct SSpreadKey {
        qint64 timeEarliest = 0;
        qint64 timeLatest = 0;
        qint64 nDuration = 0;
        double arrWeights[4] = {};
        bool bSuccessorInside = false;
        bool bPredecessorInside = false;
        bool operator==(const SSpreadKey& other) const;
    };
    struct SSpreadCache {
        SSpreadKey key;
        bool bValid = false;
        std::vector<SStep> steps;
    };
    static SSpreadKey GetSpreadKey(CTask* pTask);
    void AddSpreadSteps(CTask* pTask, const CResourceFilter* pFilter, double dWeight);
    std::map<std::tuple<const CTask*, const CResourceFilter*, double>, SSpreadCache> m_cache;
};
