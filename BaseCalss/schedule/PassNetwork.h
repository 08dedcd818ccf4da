#pragma once

// Working state of one forward or backward pass: the task list, the per-task counters and
// limits, the link queue and the waiting list. Internal to the scheduling passes.
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"

#include <QSet>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CPack;
struct SPassArrays;
struct SPassReport;
struct SReserveDates;

// The tasks of a no-delay chain in order: the start task of the first link, then the finish
// task of every link.
void PassChainTasks(const CSerials& chain, std::vector<CTask*>& tasks);

// Appends the tasks of the pack's tree: its own, then each sub-pack's, depth first.
void PassTreeTasks(const CPack* pPack, std::vector<CTask*>& tasks);

// Fetches ahead the parts of a task object that the passes read and write: dates, parent
// and calendar, work fields, link lists, progress and marks, duration, assignments and path
// weights. The object spans about ten cache lines and the tasks lie anywhere in memory, so
// a walk over them waits on each line it has not asked for in time.
inline void PassFetchTask(const CTask* pTask)
{
    __builtin_prefetch(&pTask->m_timeStart);
    __builtin_prefetch(&pTask->m_pParent);
    __builtin_prefetch(&pTask->m_nViewOrder);
    __builtin_prefetch(&pTask->m_serialsPrevious);
    __builtin_prefetch(&pTask->m_serialsNext);
    __builtin_prefetch(&pTask->m_dPercent);
    __builtin_prefetch(&pTask->m_resource.m_nDuration);
    __builtin_prefetch(&pTask->m_dDurationBefore);
}

// A no-delay chain as CTask::GetNoDelayChain gives it from one of its tasks: the links in
// that order and the tasks they join (see PassChainTasks). Links never change while a
// network lives, so neither does the chain.
struct SPassChain {
    std::vector<CSerial*> m_links;
    std::vector<CTask*> m_tasks;
};

// The state of one task in a pass, one cache line: the links reach the states of their
// tasks in any order. The task's duration and volume, read once, are kept apart.
struct alignas(64) SPassTask {
    CTask* m_pTask = nullptr;
    qint64 m_nLimit = 0;
    double m_dWeightDuration = 0.0; // the path weights the pass builds up
    double m_dWeightVolume = 0.0;
    int m_nFarBegin = 0;       // the task's far links in CPassNetwork::m_links, up to the next task's
    int m_nFarAll = 0;         // links of all types on the far side
    int m_nCount = 0;          // links not yet processed on the near side
    int m_nNoDelayFar = 0;     // no-delay links on the far side
    int m_nNoDelayNear = 0;    // no-delay links on the near side (readiness of a chain)
    int m_nComponent = -1;     // group of tasks joined by no-delay links; -1 for none
    int m_nWaitSeq = -1;       // position in the waiting list while waiting
    bool m_bWeighed = false;   // build mark 0, not fixed, not begun: takes part in the weights
    bool m_bInside = false;    // parent is the pass's pack or below it
    bool m_bDone = false;      // placed by the pass
};
static_assert(sizeof(SPassTask) == 64);

// The duration and work volume of a task, read once per pass when the weights need them.
struct SPassValues {
    bool m_bRead = false;
    double m_dDuration = 0.0;
    double m_dVolume = 0.0;
};

// The duration and work volume of a task as the path weights take them.
SPassValues PassReadValues(const CTask* pTask);

// A link on the far side of a task, in the order the passes queue them.
struct SPassLink {
    CSerial* m_pSerial = nullptr;
    int m_nNear = 0; // task whose processing queues the link (predecessor forward)
    int m_nFar = 0;  // task the link puts its limit on
    int m_nType = 0;
    bool m_bShift = false; // an absolute delay: the limit is an anchor plus m_nShift
    qint64 m_nShift = 0;
};

// What a full pass records for the passes that redo only part of it (CRepeatedPasses): the
// order in which it placed its units (a task, or a no-delay chain at once) and in which it
// applied its links. Both follow from the tree and its links alone, never from dates or
// marks, so every later pass over the same network places and applies in the same order.
struct SPassRecord {
    std::vector<int> m_unitBegin;              // unit u: m_unitTasks[m_unitBegin[u], m_unitBegin[u + 1])
    std::vector<int> m_unitTasks;              // task indexes
    std::vector<const SPassChain*> m_unitChain; // by unit: the chain placed, null for a task
    std::vector<int> m_linkSeq;                // by link: order of application, -1 never applied
    int m_nApplied = 0;
    bool m_bUnits = true; // the units recorded too, not only the links
};

class CPassNetwork
{
public:
    // Collects the tasks of pRoot's tree (its own tasks first, then each sub-pack's, depth
    // first), resets the work fields of every shape of the tree and points each task's
    // m_pPassLink at its state. bForward counts incoming links as the near side.
    CPassNetwork(CPack* pRoot, CPack* pPack, bool bForward);
    ~CPassNetwork();
    CPassNetwork(const CPassNetwork&) = delete;
    CPassNetwork& operator=(const CPassNetwork&) = delete;

    SPassTask& Of(const CTask* pTask) const;

    // Brings the network back to where its construction left it, for a second pass over
    // the same tree, links and pack: the work fields of the shapes reset, every counter,
    // limit, weight, list and queue as new, each task pointed at its state again (another
    // network may have taken it), and whether a task takes part in the weights read again
    // from its build mark, fixed flag and percent (they may change between passes). The
    // links and the groups stay. KeepForRestart, called before the first pass, keeps what
    // Restart needs.
    void KeepForRestart();
    void Restart();
    // Restart for a pass that walks the states in index order first: what is not per task
    // now, and each task's part (RestartTask) left to that walk, which asks TakeRestartPending
    // as it begins. Until then the states are not to be read.
    void RestartInPass();
    bool TakeRestartPending();
    bool IsRestartPending() const { return m_bRestartPending; }
    void RestartTask(size_t nIndex);
    // Takes the network off its tasks (those still pointing at its states) for keeping past
    // the life of its scope, where the tasks may go: its end then touches no task. A restart
    // points the tasks at it again.
    void Unhook();
    // Takes an unhooked network kept for restart (KeepForRestart) to the same tasks in another
    // order, where from (by index now) gives each task's index before: the states, their far
    // links and the no-delay groups as a build over the tree in that order gives them (the
    // groups numbered by their first task, the chains read again when asked). False (nothing
    // changed) where from does not fit.
    bool Reorder(const std::vector<int>& from);

    std::vector<SPassTask> m_tasks;
    std::vector<SPassValues> m_values; // by task index
    // By task index, set up by each pass: what the links that bind the task's far end (its
    // finish forward, its start backward) ask of that end itself: the latest such finish
    // forward, the earliest such start backward. m_nLimit asks the same through the task's
    // span on its calendars; a task whose dates do not span its working time there (fixed
    // on dates of another calendar) may meet the one and not the other.
    std::vector<qint64> m_anchors;
    qint64& AnchorOf(const SPassTask& state) { return m_anchors[size_t(&state - m_tasks.data())]; }
    // Every link between two tasks of the pass except the no-delay ones, grouped by the
    // task on the near side: types 0, 2, 3, 4, each group in list order.
    std::vector<SPassLink> m_links;

    SPassTask& At(int nIndex) { return m_tasks[size_t(nIndex)]; }
    bool IsQueueEmpty() const { return m_nQueueHead == m_queue.size(); }
    // The next link of the queue. The links a little further on, then the states and tasks
    // they will read, lie anywhere in memory: they are fetched ahead in stages.
    const SPassLink& PopQueue()
    {
        const size_t nHead = m_nQueueHead++;
        if (nHead + nFetchLink < m_queue.size())
            __builtin_prefetch(&m_links[size_t(m_queue[nHead + nFetchLink])]);
        if (nHead + nFetchState < m_queue.size()) {
            const SPassLink& ahead = m_links[size_t(m_queue[nHead + nFetchState])];
            const SPassTask* pFar = &m_tasks[size_t(ahead.m_nFar)];
            __builtin_prefetch(pFar);
            __builtin_prefetch(pFar + 1); // where its far links end (FarEnd)
            __builtin_prefetch(&m_values[size_t(ahead.m_nNear)]);
        }
        if (nHead + nFetchTask < m_queue.size()) {
            const SPassLink& ahead = m_links[size_t(m_queue[nHead + nFetchTask])];
            PassFetchTask(m_tasks[size_t(ahead.m_nFar)].m_pTask);
            const CTask* pNear = m_tasks[size_t(ahead.m_nNear)].m_pTask;
            __builtin_prefetch(&pNear->m_timeStart);
            __builtin_prefetch(&pNear->m_resource.m_nDuration); // a working delay's share
            __builtin_prefetch(ahead.m_pSerial);
        }
        return m_links[size_t(m_queue[nHead])];
    }
    // A walk over the states in index order at nIndex fetches the task a little further on.
    void FetchAhead(size_t nIndex) const
    {
        if (nIndex + nFetchWalk < m_tasks.size())
            PassFetchTask(m_tasks[nIndex + nFetchWalk].m_pTask);
    }
    // The duration and work volume of a task, read once per pass.
    const SPassValues& ReadValues(const SPassTask& state);
    // Adds the near task's path weights to the far task's (both weighed): (weight + value)
    // divided by the near task's number of far links.
    void AddWeights(const SPassLink& link);

    // Waiting list: order of entry, O(1) removal (the slot is cleared). A task waits while
    // its m_nWaitSeq is set; the pass writes the flag into the view order at its end.
    void AppendWaiting(SPassTask& state);
    void RemoveWaiting(SPassTask& state);
    bool IsWaitingEmpty() const { return m_nWaiting == 0; }
    // The near-side counter of a task changed: the chains through it may have become ready
    // (only when the task itself has: counters only fall, a chain is ready once all of its
    // tasks are, so the last of them to become ready brings its chain back to look at).
    void Touch(const SPassTask& state);
    // The next waiting task, in waiting-list order, whose readiness may have changed since
    // it was last looked at; null when none. Waiting tasks skipped here are exactly those
    // a scan from the head would find not ready again.
    SPassTask* NextCandidate();

    // Appends the links on the far side of a task to the queue: types 0, 2, 3, 4 in this
    // order, each group in list order (no-delay links never enter the queue).
    void QueueFarLinks(const CTask* pTask);
    void QueueFarLinks(const SPassTask& state);

    // Every task of the chain has had all its links processed but its no-delay ones.
    bool IsChainReady(const SPassChain& chain) const;
    // Looks through the waiting tasks for a no-delay chain that is ready, for the pass to
    // place; null when there is none (the rest waits on a cycle).
    const SPassChain* NextReadyChain();
    // The chain read from the task of the index, read once in the network's life.
    const SPassChain& ChainOf(int nIndex);
    // A group where no-delay links branch (a task with two no-delay predecessors or two
    // no-delay successors in the pass) is placed whole, once every task of it is ready: its
    // chains are the straight runs from each of its tasks without a no-delay predecessor to
    // each one without a successor, aligned in turn until none moves. Null for a chain of
    // any other group (placed chain by chain).
    const std::vector<const SPassChain*>* JoinedChains(const SPassChain& chain);
    // The task indexes of the chain's no-delay group.
    const std::vector<int>& GroupOf(const SPassChain& chain) const
    {
        return m_components[size_t(Of(chain.m_tasks.front()).m_nComponent)];
    }
    // Records the group as one unit, as RecordChain does a chain (chain: its first chain).
    void RecordGroup(const SPassChain& chain);

    // Names the tasks that were never placed (a cycle) in the report and the trace log.
    void ReportUnplaced(SPassReport* pReport, const char16_t* pszPass);

    // The recording of the next pass (null: none).
    SPassRecord* m_pRecord = nullptr;
    void RecordTask(const SPassTask& state)
    {
        if (!m_pRecord || !m_pRecord->m_bUnits)
            return;
        m_pRecord->m_unitBegin.push_back(int(m_pRecord->m_unitTasks.size()));
        m_pRecord->m_unitTasks.push_back(int(&state - m_tasks.data()));
        m_pRecord->m_unitChain.push_back(nullptr);
    }
    void RecordChain(const SPassChain& chain);
    void RecordLink(const SPassLink& link)
    {
        if (m_pRecord)
            m_pRecord->m_linkSeq[size_t(&link - m_links.data())] = m_pRecord->m_nApplied++;
    }
    // Marks the link applied; whether it is the first time in this pass. A task placed with
    // two no-delay chains (or listed twice in one) has its far links queued with each: the
    // later applications take the link's limit again, but not its weight or its count.
    bool TakeLink(const SPassLink& link)
    {
        char& bApplied = m_linkApplied[size_t(&link - m_links.data())];
        const bool bFirst = !bApplied;
        bApplied = 1;
        return bFirst;
    }
    // The no-delay link counts of a task as the network was built (KeepForRestart).
    int NoDelayFarBuilt(int nIndex) const { return m_noDelayFar[size_t(nIndex)]; }
    int NoDelayNearBuilt(int nIndex) const { return m_noDelayNear[size_t(nIndex)]; }
    // The far links of a task: m_links[FarBegin(i), FarEnd(i)).
    int FarEnd(size_t nIndex) const
    {
        return nIndex + 1 < m_tasks.size() ? m_tasks[nIndex + 1].m_nFarBegin : int(m_links.size());
    }
    // Whether the two networks were built alike: the same tasks, sides, links and groups, and
    // the same no-delay chains where this one has read them (the other reads them too).
    bool IsBuiltAs(CPassNetwork& other) const;

private:
    void AddCandidate(int nSeq);
    // The chains of a branching group (JoinedChains).
    void ReadGroupChains(int nComponent, std::vector<const SPassChain*>& chains);
    void RestartShared();

    static constexpr size_t nFetchLink = 32;
    static constexpr size_t nFetchState = 16;
    static constexpr size_t nFetchTask = 8;
    static constexpr size_t nFetchWalk = 12;

    bool m_bForward;
    bool m_bRestartPending = false; // RestartInPass
    bool m_bHooked = true;          // tasks may point at the states (Unhook)
    std::vector<int> m_queue;
    size_t m_nQueueHead = 0;
    std::vector<char> m_linkApplied; // by link, in this pass (TakeLink)
    std::vector<SPassTask*> m_waiting; // by entry; null once removed
    qint64 m_nWaiting = 0;
    // The waiting tasks to look at again, by waiting-list position: a min-heap with a flag
    // per position, so that each is in it once. A position removed from the waiting list
    // stays in the heap and is skipped when it comes up (positions are never reused).
    std::vector<int> m_candidates;
    std::vector<char> m_bCandidate;             // by waiting-list position
    std::vector<std::vector<int>> m_components; // task indexes per no-delay group
    qint64 m_nNextSeq = 0;
    std::vector<int> m_chainOf;      // by task index: its chain in m_chains, -1 not read yet
    std::deque<SPassChain> m_chains; // stays where it is while others are added
    std::vector<char> m_bJoined;     // by group: placed whole (JoinedChains)
    std::vector<std::vector<const SPassChain*>> m_joinedChains; // by group, read when first asked
    CPack* m_pRoot;
    std::vector<int> m_noDelayFar; // the counts as built, by task index
    std::vector<int> m_noDelayNear;
    // The arrays' owner while the network lives: given back to the thread's spares at its
    // end (PassNetwork.cpp).
    std::unique_ptr<SPassArrays> m_pArrays;
};

// While one is open on a thread, the pass networks built there are kept when their passes end
// and restarted for a later pass over the same tree, pack and direction instead of built
// anew (a build walks every task and link of the tree). Whoever opens one promises that the
// tree and the links' ends, types and delays stay as they are while it is open; links
// entered into or taken out of the tasks' lists (CLinkEdits) drop what was kept, so the
// passes' own temporary and detached links are safe. Scopes nest: the outermost keeps.
class CPassNetworkScope
{
public:
    CPassNetworkScope();
    ~CPassNetworkScope();
    CPassNetworkScope(const CPassNetworkScope&) = delete;
    CPassNetworkScope& operator=(const CPassNetworkScope&) = delete;

    // Checking: every kept network is compared with a fresh build before it is restarted;
    // a difference is counted (GetCheckFailures) and the fresh build is used.
    static void SetCheck(bool bCheck);
    static int GetCheckFailures();
    // Networks restarted from the keeping on this thread so far.
    static qint64 GetReused();
    // Ends the keeping of the scope open on this thread (none open: nothing): the kept
    // networks go now, and until the scope closes every pass builds a network of its own. For
    // work inside the scope that may replace or delete the tree (a roll-back, idle work): a
    // network's end writes to its tasks. No lease may be open.
    static void EndKeeping();

    // Keeping from one scope to a later one, for the tree of a topmost pack whose passes read
    // the same tree and links again (the float walk's memory, which compares them). ParkAtEnd:
    // when the open scope ends (or ends its keeping) with no link entered or taken out since
    // this call, its networks of that tree are taken off their tasks and kept on under the
    // tag, replacing any kept before; else nothing is kept. AdoptParked: the caller has just
    // found the tree and links as they were when the networks of the tag were parked; they go
    // to the open scope (none open, or one of that tree there already: nothing), whose leases
    // restart them; how many. DropParked lets them go without touching their tasks.
    static void ParkAtEnd(const CPack* pRoot, quint64 nTag);
    static int AdoptParked(const CPack* pRoot, quint64 nTag);
    // The same for a caller that found the same tasks and links in another tree order: the
    // networks are taken to that order first (CPassNetwork::Reorder with from).
    static int AdoptParkedReordered(const CPack* pRoot, quint64 nTag, const std::vector<int>& from);
    static void DropParked();
    // Networks adopted on this thread so far.
    static qint64 GetAdopted();
    // The caller found the tree and links of the topmost pack equal to those it recorded under
    // the tag; AreLinksFound tells a later reader in the same open scope, with no link entered
    // or taken out since, that they still are (the scope's promise keeps the rest).
    static void NoteLinksFound(const CPack* pRoot, quint64 nTag);
    static bool AreLinksFound(const CPack* pRoot, quint64 nTag);

private:
    bool m_bOuter;
};

// The network of one pass: restarted from the open scope when it keeps one of the same tree,
// pack and direction built since the links last changed, else built anew (and kept when a
// scope is open).
class CPassNetworkLease
{
public:
    // bRestartInPass: the lease goes straight to a pass's Run, which restarts a kept network
    // in its first walk (CPassNetwork::RestartInPass).
    CPassNetworkLease(CPack* pRoot, CPack* pPack, bool bForward, bool bRestartInPass = false);
    ~CPassNetworkLease();
    CPassNetworkLease(const CPassNetworkLease&) = delete;
    CPassNetworkLease& operator=(const CPassNetworkLease&) = delete;

    CPassNetwork& operator*() const { return *m_pNetwork; }
    CPassNetwork* operator->() const { return m_pNetwork; }

private:
    CPassNetwork* m_pNetwork = nullptr;
    std::unique_ptr<CPassNetwork> m_pOwned; // built outside the keeping
    bool m_bKept = false;
};

// BuildLeftTime; without bWeights the path weights are neither built nor written (the
// durations and volumes before each task stay as they were), for a pass whose weights the
// next forward pass over the same tree writes anyway.
qint64 PassForward(CPack* pPack, int nMode, qint64 timeStart, SPassReport* pReport, bool bWeights);
// CPack::RebuildTime; without bWeights its forward pass leaves the path weights as they were,
// for a command whose bracket end writes every task's weights anew (the fused float walk,
// CKalmoroDoc::CanFuseFloatPasses).
void PassRebuildTime(CPack* pPack, int nMode, bool bFromStart, bool bWeights, SPassReport* pReport = nullptr);
// CPack::RebuildTime(0, true) of a topmost pack after shapes moved between its packs, for a
// command whose bracket end walks the reserve pass over the float-walk memory in part (which
// writes every task's path weights): the weights are left as they were, and the pass is
// redone in part over the memory taken to the tree's new order where it can.
void PassRebuildMovedTree(CPack* pPack);
// The same over a forward network built before (fresh or restarted). pEarly, when given (one
// entry per task of the network, in its order), takes each task's dates as the pass leaves
// them as the early start and finish, in the walk that ends the pass.
qint64 PassForward(CPassNetwork& net, int nMode, qint64 timeStart, SPassReport* pReport, bool bWeights,
                   std::vector<SReserveDates>* pEarly = nullptr);
// BuildRightTime over a backward network built before (fresh or restarted).
qint64 PassBackward(CPassNetwork& net, int nMode, SPassReport* pReport);
// The order alone of a pass over the network, fresh or restarted (the units it places and
// the links it applies, into net.m_pRecord when set): it follows from the tree and links
// alone, so a pass over the same network with dates places and applies in this order. No
// task is moved and nothing is written to the tasks; the network is left as after a pass.
void PassForwardOrder(CPassNetwork& net, SPassReport* pReport);
void PassBackwardOrder(CPassNetwork& net, SPassReport* pReport);

// Whether a task inside the pass may be re-placed in the mode (0 not begun; 1 not begun,
// not fixed, unmarked; 2 not begun, not fixed; 3 every task).
bool PassIsFree(const SPassTask& state, int nMode);

// Frame start (finish) of a task: its parent's start when the parent is fixed, else the
// start of the nearest fixed pack above the parent, else the topmost pack's.
qint64 PassFrameStart(const CTask* pTask);
qint64 PassFrameFinish(const CTask* pTask);

// A task's dates in the two plans of the reserve pass: as early as possible from the status
// date and as late as possible within its frame. A task the passes do not move (begun, fixed,
// with timesheet bookings) has its own dates as its early plan and, as its late finish, the
// latest its successors at their latest and its frame allow.
struct SReserveDates {
    qint64 m_timeEarlyStart = 0;
    qint64 m_timeEarlyFinish = 0;
    qint64 m_timeLateStart = 0;
    qint64 m_timeLateFinish = 0;
    bool m_bMoved = false; // re-placed by the passes
    // The task's earliest start and latest finish as they were before the pass (the reserve
    // pass of PassReserveDates writes its own).
    qint64 m_timeEarliestBefore = 0;
    qint64 m_timeLatestBefore = 0;
};
// The reserve pass over the pack's tree (BuildReserveTime) giving the dates of each task of
// PassTreeTasks' order (tasks: that list); the plan is kept.
void PassReserveDates(CPack* pPack, qint64 timeStatus, const std::vector<CTask*>& tasks,
                      std::vector<SReserveDates>& dates, SPassReport* pReport);
// PassReserveDates and BuildReserveTime of a topmost pack in one walk, for the critical
// path followed by the reserve pass: the control-time alignment and the forward pass are
// shared (they read no build mark but for the path weights), and so is the backward pass
// when the early plan ends where the pack does (the critical path frames the late plan by
// the one, the reserve pass by the other). Once the plan is back, setMarks sets the build
// marks from the dates; the path weights are then added again in the order the passes
// added them, with those marks. Leaves every task as PassReserveDates, the marks and
// BuildReserveTime one after the other leave it.
void PassReserveWithMarks(
    CPack* pPack, qint64 timeStatus, std::vector<SReserveDates>& dates,
    const std::function<void(const std::vector<CTask*>&, const std::vector<SReserveDates>&)>& setMarks,
    SPassReport* pReport);

// Moves the task to finish at t (CTask::ChangeFinishTime). That move raises t to the project's
// step; when the finish then lies after timeLimit (t or a limit above it), the task starts
// instead on the latest step whose work ends by the limit, so that a limit off the step grid
// (work that begins at a calendar's quarter hour) is kept.
void PassMoveFinishWithin(CTask* pTask, qint64 t, qint64 timeLimit);

// Number of links of the type in the list.
int PassCountLinks(const CSerials& links, int nTypeLink);


// The limit a link puts on its successor's start (forward passes): by type, the delay
// counted from the predecessor's finish or start, then for the finish-kind links the start
// the successor needs to finish there.
qint64 PassSuccessorStartLimit(const CSerial* pSerial);
// The same with the predecessor at [timeStart, timeFinish) instead of where it is.
qint64 PassSuccessorStartLimit(const CSerial* pSerial, qint64 timeStart, qint64 timeFinish);
// The limit a link puts on its predecessor's finish (backward passes): the delay counted
// back from the successor's start or finish, then for the start-kind links the finish of
// the predecessor's work begun there.
qint64 PassPredecessorFinishLimit(const CSerial* pSerial);
// The same with the successor at [timeStart, timeFinish) instead of where it is.
qint64 PassPredecessorFinishLimit(const CSerial* pSerial, qint64 timeStart, qint64 timeFinish);

// The links a recorded pass applied, by the task they lead into: incomingBegin by task index
// into incoming, each task's links in their order of application.
void IndexAppliedLinks(const CPassNetwork& net, const SPassRecord& record, std::vector<int>& incomingBegin,
                       std::vector<int>& incoming);

// One unit of a pass recorded before (a task, or a no-delay chain), redone in a network
// that has run that pass: its tasks' states reset and set up as the pass sets them up, the
// links into them applied in recorded order with the far ends of those links where
// nearStart and nearFinish (by task index) say, then the task moved up to its limit (down,
// backward) or the chain placed. The outcome is the full pass's for these tasks whenever
// every near task stands where that pass would have left it.
void PassForwardUnit(CPassNetwork& net, int nMode, qint64 timeStart, const SPassRecord& record, int nUnit,
                     const std::vector<int>& incomingBegin, const std::vector<int>& incoming,
                     const std::vector<qint64>& nearStart, const std::vector<qint64>& nearFinish);
void PassBackwardUnit(CPassNetwork& net, int nMode, const SPassRecord& record, int nUnit,
                      const std::vector<int>& incomingBegin, const std::vector<int>& incoming,
                      const std::vector<qint64>& nearStart, const std::vector<qint64>& nearFinish,
                      const std::vector<qint64>& earlyFinish);
