#pragma once

// What the levelling cycles leave overloaded, placed again. The cycles move each task only
// inside its float and take the place where a weighted load peaks lowest, so a task can
// stay on top of another one of the same person while the frame has room. Afterwards, the
// tasks that still push a levelled resource above its capacity are placed again, each (a
// no-delay chain as one) at the earliest time within its frame where every levelled
// resource it uses has room and its incoming links hold; successors that a move pushes past
// their links follow the same way, in the order of the links. When overloads stay, every
// movable task is placed again by a serial list schedule against the tasks that cannot
// move: in the order of the links, the task with the earliest latest start first among
// those whose predecessors lie, first keeping each where the cycles put it when it fits
// there, then (when overloads still stay) each at its earliest place. Of the plan as the
// cycles left it and these, the one with the fewest overloaded days stays (the earlier of
// equals), as long as no task ends later past its frame than the cycles left it; so a plan
// without overloads is left exactly as it was. What still overloads a resource afterwards
// is reported by resource and day. Lives for one levelling run; the tasks are those of the
// levelled pack's tree.
#include "BaseCalss/pool/ResourceFilter.h"

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class CPack;
class CResourceQuantitys;
class CSerial;
class CTask;
struct CResourcePriority;

// A levelled resource whose load stays above its capacity, and the days (model time of
// 00:00) on which it does.
struct SLevelOverload {
    int nKind = 0;
    int nId = 0;
    double dCapacity = 1.0;
    std::vector<qint64> days;
};

class CLevelRepair
{
public:
    // One levelled resource: its filter (as the cycles level it), how many it counts
    // (persons, or machines of a machine role), and the tasks that use it (indices into the
    // task list).
    struct SEntry {
        int nKind = 0;
        int nId = 0;
        double dCapacity = 1.0;
        std::unique_ptr<CResourceFilter> pFilter = std::make_unique<CResourceFilter>();
        std::vector<size_t> tasks;
    };

    // timeEnd: the finish the user agreed to extend the project to (the pack's finish when
    // no extension was asked); tasks framed by the project may finish up to it.
    CLevelRepair(CPack* pPack, std::vector<CTask*> tasks, std::vector<SEntry> entries, qint64 timeStatus,
                 qint64 timeEnd);

    // Places the overloaded tasks and those their moves push; returns how many tasks moved.
    // With a progress set, a run told to stop puts every task back where the cycles left it
    // and returns 0.
    int Run();
    // Called with the share done (0 to 100) as the units are placed; false stops the run.
    void SetProgress(std::function<bool(int)> progress) { m_progress = std::move(progress); }
    bool IsStopped() const { return m_bStopped; }
    // The overloads left, in entry order, each with its days in ascending order.
    std::vector<SLevelOverload> GetOverloads() const;

    // The filter the levelling uses for an entry: the resource itself and, for an employee,
    // every employee item of the same person.
    static void BuildLevelledFilter(CPack* pPack, const CResourcePriority& entry, CResourceFilter& filter);
    // The capacity of an entry: one for a person; the persons of a team or of an employee
    // role; the machines of a machine role (at least one: a role without members in the pool
    // stands for one).
    static double GetCapacity(CPack* pPack, const CResourcePriority& entry);

    // The earliest time the successor's anchor (its start, or its finish for the links that
    // end at the finish) may take under the link, from where its predecessor lies now.
    static qint64 GetLinkLimit(const CSerial* pSerial);
    // Whether the link's delay holds between its two tasks as they lie.
    static bool LinkHolds(const CSerial* pSerial);

private:
    // The step function of one resource's load: the value from each key until the next.
    class COccupation
    {
    public:
        void Add(const CResourceQuantitys& demand, double dFactor);
        // Whether the demand does not fit under the capacity; then timeClear is where the
        // stretch that blocks it ends (INT64_MAX when the demand can never fit).
        bool FindConflict(const CResourceQuantitys& demand, double dCapacity, qint64& timeClear) const;
        // The days on which the load exceeds the capacity.
        std::vector<qint64> GetOverloadDays(double dCapacity) const;

    private:
        std::map<qint64, double>::iterator PointAt(qint64 t);
        std::map<qint64, double> m_steps;
    };

    // A task, or every task joined by no-delay links: moved as one.
    struct SUnit {
        std::vector<CTask*> members; // the first is the chain's head
        bool bMovable = true;
    };

    void BuildUnits();
    template <class Visit> void ForEachDemand(size_t nUnit, Visit visit);
    void AddDemands(size_t nUnit, double dFactor);
    bool Fits(size_t nUnit);
    bool LinksHold(size_t nUnit) const;
    bool IsInUnit(const CTask* pTask, size_t nUnit) const;
    // Whether the member's links to the tasks that cannot move (or lie outside) hold.
    bool FixedSuccessorsHold(const CTask* pMember, size_t nUnit) const;
    void MoveUnit(size_t nUnit, qint64 t);
    // Moves the unit to the earliest place from its frame start on where its incoming links
    // hold and, with bResources, every levelled resource it uses has room within its frame.
    // False when there is none (the unit is left anywhere).
    bool Place(size_t nUnit, bool bResources);
    qint64 GetUpperLimit(const CTask* pTask) const;
    // The units in the order of the links; among the units whose predecessors are all
    // ordered, the smallest key first (then the earliest start, the smallest id).
    std::vector<size_t> GetUnitOrder(const std::vector<qint64>& keys) const;
    // Per unit, the latest start of its head that lets it and every task after it by the
    // links end in their frames: a backward pass over the tasks' spans and the links' delays
    // as they lie (elapsed time, so an order for the list schedule rather than a bound).
    std::vector<qint64> GetLatestStarts() const;
    // Whether the unit may stay where it lies: its links hold, it lies in its frame and its
    // levelled resources have room.
    bool FitsWhereItLies(size_t nUnit);
    // Keeps every unit that fits where it lies (in order of start) and places the others;
    // with bFollow the units after a placed one by the links make room for it and follow.
    // False when the run was told to stop.
    bool PlaceOverloaded(bool bFollow);
    // Places every movable unit again, in the order of the links and of the latest starts,
    // against the units that cannot move; with bKeepPlaces a unit that fits where it lies
    // stays there.
    bool PlaceAll(bool bKeepPlaces);
    // Takes the plan as it lies when it has fewer overloaded days than the best one so far
    // and no task ends later past its frame than the cycles left it.
    void Consider(size_t& nDaysBest, std::vector<qint64>& best, const std::vector<qint64>& finishes);
    size_t CountOverloadDays() const;
    std::vector<qint64> GetStarts() const;
    // Moves every task back to its start in the list (its finish follows).
    void RestoreStarts(const std::vector<qint64>& starts);

    CPack* m_pPack;
    std::vector<CTask*> m_tasks;
    std::vector<SEntry> m_entries;
    qint64 m_timeStatus;
    qint64 m_timeEnd;
    std::unordered_map<const CTask*, size_t> m_taskIndex;
    std::vector<std::vector<size_t>> m_taskEntries; // the entries each task uses
    std::vector<SUnit> m_units;
    std::vector<size_t> m_unitOf;           // per task
    std::vector<COccupation> m_occupations; // per entry
    // Tells the progress that one more unit of a phase is placed; false when told to stop.
    bool Step();
    std::function<bool(int)> m_progress;
    bool m_bStopped = false;
    size_t m_nSteps = 0;    // units walked so far, over the three phases
    size_t m_nStepsAll = 1; // units the four phases walk at most
};
