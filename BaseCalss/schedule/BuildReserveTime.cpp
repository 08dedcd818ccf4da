// Secondary dates of a placed plan: reserve (earliest start, latest finish), alignment with
// the control time, and the critical path.
#include "BaseCalss/calendar/CalendarEdits.h"
#include "BaseCalss/model/LinkEdits.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskMoveAnswers.h"
#include "BaseCalss/model/TaskMoveMemo.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/schedule/FloatWalkMemory.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "foundation/Logger.h"
#include "foundation/OnThreads.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <queue>
#include <tuple>
#include <utility>
#include <vector>

namespace
{

constexpr qint64 timeMax = std::numeric_limits<qint64>::max();

// BuildControlTime; without bWeights its forward pass leaves the path weights alone. Given
// pNetwork, that pass's network is built there and kept for another forward pass. With
// bSkipErased the caller places the early plan on that network next: the forward pass is
// left out where it could leave no trace in that plan (see IsAlignmentPassErased). pTasks,
// when given, holds the tasks of the pack's tree (PassTreeTasks). Returns whether the forward
// pass ran: a network given back without it is as its construction left it, or restarts in
// the first walk of the pass run on it next (CPassNetwork::RestartInPass).
// pAligned, when given, takes each task's dates after the alignment's moves, before its
// forward pass.
bool ControlTime(CPack* pPack, qint64 timeControl, CSerials* pSerials, SPassReport* pReport, bool bWeights,
                 std::optional<CPassNetworkLease>* pNetwork, bool bSkipErased = false,
                 const std::vector<CTask*>* pTasks = nullptr, SFloatWalkStage* pAligned = nullptr);

// The alignment's moves over the tasks, behind the control time and ahead of it, gathering
// the links into begun tasks (which the moves may leave violated). With bErasure, also
// whether every task placed anew passes the test for a pass left out (bPlacedErased), and
// the tasks kept where they stand.
// pSaved, when given, keeps each task's resource record before the task's first move.
// pKeys, when given (by task), holds whether each task has time sheets, read since the last
// change to any task's assignments. Returns how many tasks it moved; pMoved, when given,
// gets their indexes.
class CSavedTasks;
size_t AlignTasks(const std::vector<CTask*>& listTasks, qint64 timeControl, bool bErasure, bool& bPlacedErased,
                  std::vector<const CTask*>& kept, std::vector<CSerial*>& links, CSavedTasks* pSaved = nullptr,
                  const std::vector<SFloatWalkTaskKey>* pKeys = nullptr, std::vector<size_t>* pMoved = nullptr);
// The alignment's move of one task (index i), behind the control time or, with bAhead, ahead
// of it; whether the task's dates changed. pSaved, when given, keeps its record before.
bool AlignTask(CTask* pTask, size_t i, qint64 timeControl, bool bAhead, bool bTimeSheet, CSavedTasks* pSaved);
// Whether a begun successor, where the tasks stand, lies before what the link asks.
bool IsLinkViolated(const CSerial* pSerial);
// A second round of the alignment (ControlTime) with the tasks where its forward pass left
// them (passed, by task): false where it takes out a link; else its moves are made and the
// tasks it moved are in again (by index; none: the round changes nothing). Only a task that
// stands elsewhere than where the first round looked at it can move: one that round moved
// (alignedMoved, by index) or the pass moved (aligned and passed differ); and only a link at
// a task standing elsewhere than in the first round's check can be violated now. Those tasks
// are put at their passed dates first; saved keeps every task moved here as it was.
bool AlignAgain(const std::vector<CTask*>& tasks, qint64 timeControl, const std::vector<size_t>& alignedMoved,
                const SFloatWalkStage& aligned, const SFloatWalkStage& passed,
                const std::vector<SFloatWalkTaskKey>& keys, CSavedTasks& saved, std::vector<size_t>& again);
// Whether reported and elapsed percent differ by more than the alignment's 0.01: 26 % done
// at 25 % elapsed differs by 0.01, though the binary fractions give a hair more.
bool IsOffTrack(double dDifference)
{
    return dDifference > 0.01 + 1e-9;
}

// Deletes a link after taking it out of every list that may hold it: the link lists of its
// common pack and the packs above (a temporary link of an incompatibility group sits in the
// group's pack, which holds both its tasks), so that no pack frees it a second time.
void DeleteSerial(CSerial* pSerial)
{
    for (CPack* pPack = pSerial->GetCommonPack(); pPack; pPack = pPack->m_pParent) {
        pPack->m_serials.Remove(pSerial);
        pPack->m_serialsIncompatibl.Remove(pSerial);
        pPack->m_sortSerials.Remove(pSerial);
    }
    delete pSerial;
}

bool HasVirtuals(const CResource& resource);

// The fields of an employee assignment that a move of a task without dynamic redistribution
// writes (CTask::UpdateResourceTimes, CResource::RebuildVirtualVolumes).
struct SMovedVolumes {
    CResourceVirtual* m_pVirtual = nullptr;
    qint64 m_nVolume = 0;
    qint64 m_nVolumeOpen = 0;
    qint64 m_nVolumeCompensator = 0;
    double m_dUtilization = 0.0;
    double m_dUtilizationAdd = 0.0;
};

// The dates and resource records of the tasks of one pass over a tree, as they were. A move
// of a task writes its dates; without dynamic redistribution the only other fields it writes
// are the volumes and utilisations of its employee assignments, kept here by assignment
// (a record without assignments has none to write). Under dynamic redistribution the move
// refits the assignments and the duration: the record is kept as a whole copy.
class CSavedTasks
{
public:
    // With bClearBounds each task's earliest start and latest finish are then set up for the
    // reserve pass in the same walk, after pBounds (when given, by task) took them.
    void Save(const std::vector<CTask*>& tasks, bool bClearBounds = false,
              std::vector<SReserveDates>* pBounds = nullptr)
    {
        m_dates.resize(tasks.size());
        m_volumes.clear();
        m_records.clear();
        for (size_t i = 0; i < tasks.size(); ++i) {
            CTask* pTask = tasks[i];
            m_dates[i] = {pTask->m_timeStart, pTask->m_timeFinish};
            if (bClearBounds) {
                if (pBounds) {
                    (*pBounds)[i].m_timeEarliestBefore = pTask->m_timeEarliestStart;
                    (*pBounds)[i].m_timeLatestBefore = pTask->m_timeLatestFinish;
                }
                pTask->m_timeEarliestStart = std::numeric_limits<qint64>::max();
                pTask->m_timeLatestFinish = 0;
            }
            SaveResource(i, pTask);
        }
        m_recordSaved.clear();
    }

    // Nothing yet, for a walk that moves only some of the tasks: SaveRecord keeps a task's dates
    // and resource record before its first move, and Restore gives back only those.
    void SaveOnMove(size_t nTasks)
    {
        m_dates.resize(nTasks);
        m_volumes.clear();
        m_records.clear();
        m_recordSaved.assign(nTasks, 0);
        m_moved.clear();
        m_bOnMove = true;
    }
    void SaveRecord(size_t nTask, const CTask* pTask)
    {
        if (nTask >= m_recordSaved.size() || m_recordSaved[nTask])
            return;
        m_recordSaved[nTask] = 1;
        if (m_bOnMove) {
            m_dates[nTask] = {pTask->m_timeStart, pTask->m_timeFinish};
            m_moved.push_back(nTask);
        }
        SaveResource(nTask, pTask);
    }

    void Restore(const std::vector<CTask*>& tasks)
    {
        if (m_bOnMove) {
            for (const size_t i : m_moved) {
                tasks[i]->m_timeStart = m_dates[i].m_timeStart;
                tasks[i]->m_timeFinish = m_dates[i].m_timeFinish;
            }
        } else {
            for (size_t i = 0; i < tasks.size(); ++i) {
                tasks[i]->m_timeStart = m_dates[i].m_timeStart;
                tasks[i]->m_timeFinish = m_dates[i].m_timeFinish;
            }
        }
        for (const SMovedVolumes& kept : m_volumes) {
            CResourceVirtual* pVirtual = kept.m_pVirtual;
            pVirtual->m_nVolume = kept.m_nVolume;
            pVirtual->m_nVolumeOpen = kept.m_nVolumeOpen;
            pVirtual->m_nVolumeCompensator = kept.m_nVolumeCompensator;
            pVirtual->m_dUtilization = kept.m_dUtilization;
            pVirtual->m_dUtilizationAdd = kept.m_dUtilizationAdd;
        }
        for (const auto& [nTask, pRecord] : m_records)
            tasks[nTask]->m_resource.Copy(*pRecord);
    }

private:
    void SaveResource(size_t nTask, const CTask* pTask)
    {
        const CResource& resource = pTask->m_resource;
        if (!HasVirtuals(resource))
            return;
        if (pTask->IsRedistributionDynamic()) {
            auto pRecord = std::make_unique<CResource>();
            pRecord->Copy(resource);
            m_records.emplace_back(nTask, std::move(pRecord));
            return;
        }
        for (CResourceVirtual* pVirtual : resource.GetResourceVirtuals(typeResourceEmployee))
            m_volumes.push_back({pVirtual, pVirtual->m_nVolume, pVirtual->m_nVolumeOpen, pVirtual->m_nVolumeCompensator,
                                 pVirtual->m_dUtilization, pVirtual->m_dUtilizationAdd});
    }

    struct SDates {
        qint64 m_timeStart = 0;
        qint64 m_timeFinish = 0;
    };
    std::vector<SDates> m_dates; // by task
    std::vector<char> m_recordSaved; // by task, after SaveOnMove: its dates and record kept (SaveRecord)
    std::vector<size_t> m_moved;     // after SaveOnMove: the tasks kept, in that order
    bool m_bOnMove = false;
    std::vector<SMovedVolumes> m_volumes;
    std::vector<std::pair<size_t, std::unique_ptr<CResource>>> m_records;
};

bool HasVirtuals(const CResource& resource)
{
    for (const CResourceVirtuals& virtuals : resource.m_arrVirtuals)
        if (!virtuals.IsEmpty())
            return true;
    return false;
}

// Whether the alignment's forward pass in mode 0 over the network, from timeStart, leaves
// nothing that the early plan (mode 2 on the same network, straight after) reads. That plan
// places every task that has neither begun nor is fixed anew, from its limits alone, wherever
// the task stands; a move of such a task without assignments or dynamic redistribution
// changes its dates and nothing else. So the pass matters only where it may move another
// task: one that a link or a no-delay chain reaches, or that starts before its own limit.
// The test splits by task: one that the early plan places anew (IsPlacedTaskErased), one it
// keeps where it stands (IsKeptTaskErased).
bool IsPlacedTask(const CTask* pTask)
{
    return pTask->m_dPercent == 0.0 && !pTask->m_bFixTime;
}

bool IsPlacedTaskErased(const CTask* pTask)
{
    return !HasVirtuals(pTask->m_resource) && !pTask->IsRedistributionDynamic();
}

bool IsKeptTaskErased(const CTask* pTask, qint64 timeStart)
{
    if (pTask->m_serialsPrevious.GetCount() > 0)
        return false;
    for (const CSerial* pSerial : pTask->m_serialsNext)
        if (pSerial->m_nTypeLink == typeConnectSerial1FSW)
            return false;
    const qint64 timeLimit = std::max(PassFrameStart(pTask), pTask->m_dPercent == 0.0 ? timeStart : pTask->m_timeStart);
    return pTask->m_timeStart >= timeLimit;
}

bool IsAlignmentPassErased(const CPassNetwork& net, qint64 timeStart)
{
    for (const SPassTask& state : net.m_tasks) {
        const CTask* pTask = state.m_pTask;
        if (!state.m_bInside)
            return false;
        if (IsPlacedTask(pTask) ? !IsPlacedTaskErased(pTask) : !IsKeptTaskErased(pTask, timeStart))
            return false;
    }
    return true;
}

} // namespace

namespace
{

// The reserve pass; with pDates, also each task's dates in the early and the late plan.
// tasks: those of the pack's tree (PassTreeTasks).
void Reserve(CPack* pPack, qint64 timeStatus, SPassReport* pReport, std::vector<SReserveDates>* pDates,
             const std::vector<CTask*>& tasks)
{
    // No calendar changes in the passes below: they share the places of their moves.
    CTaskMoveAnswers answers;

    // The passes below move the tasks; their dates and resource records come back after.
    // The alignment's forward pass runs over the whole project: below the top, the tasks
    // outside the pack come back too.
    const bool bWholeTree = pPack->GetRootPack() == nullptr || pPack->GetRootPack() == pPack;
    std::vector<CTask*> project;
    if (!bWholeTree)
        PassTreeTasks(pPack->GetRootPack(), project);
    const std::vector<CTask*>& moved = bWholeTree ? tasks : project;
    if (pDates)
        pDates->assign(tasks.size(), SReserveDates());
    CSavedTasks saved;
    saved.Save(moved, bWholeTree, pDates);
    if (!bWholeTree)
        for (size_t i = 0; i < tasks.size(); ++i) {
            CTask* pTask = tasks[i];
            if (pDates) {
                (*pDates)[i].m_timeEarliestBefore = pTask->m_timeEarliestStart;
                (*pDates)[i].m_timeLatestBefore = pTask->m_timeLatestFinish;
            }
            pTask->m_timeEarliestStart = timeMax;
            pTask->m_timeLatestFinish = 0;
        }

    CSerials listDetached;
    // The forward pass below writes the path weights of every task of the tree: the control
    // step's pass need not build them. Over a whole tree both forward passes see the same
    // tasks, links and pack: the second one runs on the first one's network, and the first is
    // left out where the second would erase it.
    std::optional<CPassNetworkLease> network;
    const bool bAligned = ControlTime(pPack, timeStatus, &listDetached, pReport, false, bWholeTree ? &network : nullptr,
                                      bWholeTree, &tasks);
    // Over a whole tree the network's tasks are the tree's in the same order: its pass's last
    // walk takes the early dates, and its latest finish is the one over those tasks.
    qint64 timeEarlyLast = 0;
    bool bEarlyTaken = false;
    if (network) {
        if (bAligned)
            (*network)->Restart();
        timeEarlyLast = PassForward(**network, 2, timeStatus, pReport, true, pDates);
        bEarlyTaken = pDates != nullptr;
        network.reset();
    } else {
        BuildLeftTime(pPack, 2, timeStatus, pReport);
    }
    // The late plan ends where the early plan ends: a topmost pack that is not fixed frames
    // it by that finish, not by the finish it last rolled up to.
    CPack* pRoot = pPack->GetRootPack() ? pPack->GetRootPack() : pPack;
    const qint64 timeRootFinish = pRoot->m_timeFinish;
    if (pDates) {
        qint64 timeFinish = timeEarlyLast;
        if (!bEarlyTaken) {
            for (size_t i = 0; i < tasks.size(); ++i) {
                (*pDates)[i].m_timeEarlyStart = tasks[i]->m_timeStart;
                (*pDates)[i].m_timeEarlyFinish = tasks[i]->m_timeFinish;
                timeFinish = std::max(timeFinish, tasks[i]->m_timeFinish);
            }
        }
        if (!pRoot->m_bFixTime) {
            // The latest finish of the tasks moved, those of the root's tree: over a whole
            // tree, the tasks just read.
            if (!bWholeTree) {
                timeFinish = 0;
                for (const CTask* pTask : moved)
                    timeFinish = std::max(timeFinish, pTask->m_timeFinish);
            }
            if (!moved.empty())
                pRoot->m_timeFinish = timeFinish;
        }
    }
    BuildRightTime(pPack, 2, pReport);
    if (pDates) {
        // A task the passes do not move keeps its own dates as both bounds; its room is what
        // its successors, at their latest, and its frame leave it.
        for (size_t i = 0; i < tasks.size(); ++i) {
            CTask* pTask = tasks[i];
            SReserveDates& dates = (*pDates)[i];
            dates.m_timeLateStart = pTask->m_timeStart;
            dates.m_timeLateFinish = pTask->m_timeFinish;
            dates.m_bMoved = pTask->m_dPercent == 0.0 && !pTask->m_bFixTime && !pTask->HasEmployeeTimeSheet();
            if (!dates.m_bMoved) {
                const qint64 timeRoom = BuildMaxFinishTime(pTask, PassFrameFinish(pTask));
                dates.m_timeLateFinish = std::max(pTask->m_timeFinish, timeRoom);
                if (dates.m_timeLateFinish != pTask->m_timeFinish)
                    dates.m_timeLateStart = pTask->GetCalendarBalanceStartTime2(dates.m_timeLateFinish, 0);
            }
        }
    }

    pRoot->m_timeFinish = timeRootFinish;
    saved.Restore(moved);
    for (CSerial* pSerial : listDetached) {
        CLinkEdits::Add();
        pSerial->m_pStart->m_serialsNext.AddTail(pSerial);
        pSerial->m_pFinish->m_serialsPrevious.AddTail(pSerial);
    }
}

// The path weights of a pass added again in the order that pass added them, with the build
// marks as they are now; each task's durations and volumes are the ones the pass read (with
// no marks set, it read those of every task that can take part). Writes the weights before
// (forward) or after (backward) each task.
void ReplayWeights(CPassNetwork& net, const SPassRecord& record, bool bForward)
{
    std::vector<int> order(size_t(record.m_nApplied), -1);
    for (size_t k = 0; k < record.m_linkSeq.size(); ++k)
        if (record.m_linkSeq[k] >= 0)
            order[size_t(record.m_linkSeq[k])] = int(k);
    for (SPassTask& state : net.m_tasks) {
        const CTask* pTask = state.m_pTask;
        state.m_bWeighed = pTask->m_nBuildMark == 0 && !pTask->m_bFixTime && pTask->m_dPercent == 0.0;
        state.m_dWeightDuration = 0.0;
        state.m_dWeightVolume = 0.0;
    }
    for (const int k : order)
        if (k >= 0)
            net.AddWeights(net.m_links[size_t(k)]);
    for (const SPassTask& state : net.m_tasks) {
        CTask* pTask = state.m_pTask;
        if (bForward) {
            pTask->m_dDurationBefore = state.m_dWeightDuration;
            pTask->m_dVolumeBefore = state.m_dWeightVolume;
        } else {
            pTask->m_dDurationAfter = state.m_dWeightDuration;
            pTask->m_dVolumeAfter = state.m_dWeightVolume;
        }
    }
}

// An empty record of the order in which a pass over the network applies its links (the
// weights are replayed from it; the units are not needed).
void StartRecord(SPassRecord& record, const CPassNetwork& net)
{
    record = SPassRecord();
    record.m_bUnits = false;
    record.m_linkSeq.assign(net.m_links.size(), -1);
}

// A backward pass in mode 2 recording the order in which it adds the path weights; a
// second one restarts the network of the first.
void RecordedBackward(CPack* pPack, std::optional<CPassNetworkLease>& network, SPassRecord& record,
                      SPassReport* pReport, bool bUnits = false)
{
    if (network) {
        (*network)->Restart();
    } else {
        network.emplace(pPack, pPack, false);
        (*network)->KeepForRestart();
    }
    CPassNetwork& net = **network;
    StartRecord(record, net);
    record.m_bUnits = bUnits;
    net.m_pRecord = &record;
    PassBackward(net, 2, pReport);
    net.m_pRecord = nullptr;
}

} // namespace

namespace
{

using SetMarks = std::function<void(const std::vector<CTask*>&, const std::vector<SReserveDates>&)>;

void ReadStage(const std::vector<CTask*>& tasks, SFloatWalkStage& stage)
{
    stage.start.resize(tasks.size());
    stage.finish.resize(tasks.size());
    for (size_t i = 0; i < tasks.size(); ++i) {
        stage.start[i] = tasks[i]->m_timeStart;
        stage.finish[i] = tasks[i]->m_timeFinish;
    }
}

// Whether every task stands where the stage has it.
bool IsAtStage(const std::vector<CTask*>& tasks, const SFloatWalkStage& stage)
{
    for (size_t i = 0; i < tasks.size(); ++i)
        if (tasks[i]->m_timeStart != stage.start[i] || tasks[i]->m_timeFinish != stage.finish[i])
            return false;
    return true;
}

// Lists of keys kept on this thread from one walk to the next, so that a large tree's keys
// are written into memory already in use instead of fresh pages.
template <class Key> std::vector<Key>& SpareKeys()
{
    thread_local std::vector<Key> t_spare;
    return t_spare;
}

template <class Key> std::vector<Key> TakeSpareKeys()
{
    std::vector<Key> keys = std::exchange(SpareKeys<Key>(), {});
    keys.clear();
    return keys;
}

// Room for n keys and some more: a list taken from the spares again after a few links were
// added is not moved to fresh memory for them.
template <class Key> void ReserveKeys(std::vector<Key>& keys, size_t n)
{
    if (keys.capacity() < n)
        keys.reserve(n + n / 16 + 64);
}

template <class Key> void KeepSpareKeys(std::vector<Key>& keys)
{
    if (keys.capacity() > SpareKeys<Key>().capacity())
        SpareKeys<Key>() = std::move(keys);
}

// What the walk reads of the project besides each task's dates. bEligible: no task moves in
// a way that depends on more than its dates (dynamic redistribution, trusted scheduling,
// assignment fields that a move writes not yet as a move leaves them). Its key lists come from
// and go back to the thread's spares.
struct SWalkInputs {
    SWalkInputs() : keys(TakeSpareKeys<SFloatWalkTaskKey>()), links(TakeSpareKeys<SFloatWalkLinkKey>()) {}
    ~SWalkInputs()
    {
        KeepSpareKeys(keys);
        KeepSpareKeys(links);
    }
    SWalkInputs(const SWalkInputs&) = delete;
    SWalkInputs& operator=(const SWalkInputs&) = delete;

    std::vector<SFloatWalkTaskKey> keys;
    std::vector<SFloatWalkLinkKey> links;
    std::vector<SFloatWalkPackKey> packs;
    bool bEligible = true;
    bool bLinksMoved = false; // links taken out and put back at the ends of their lists since
    // The links were not read: the command's own pass found them as the memory holds them,
    // in the same scope (links stays empty).
    bool bLinksAsMemory = false;
    // The links were not read either: the command's own pass read them, other than the
    // memory's, in the same scope (links holds its reading, see SCommandFound).
    bool bLinksGiven = false;
};

bool IsAsMoved(const CTask* pTask)
{
    for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee)) {
        if (pVirtual->m_dUtilizationAdd != 0.0)
            return false;
        if (pVirtual->IsSubstitute()) {
            if (pVirtual->m_nVolume != 0 || (!pVirtual->HasTimeSheets() && pVirtual->m_nVolumeOpen != 0))
                return false;
        } else if (pVirtual->m_nVolumeCompensator != 0) {
            return false;
        }
    }
    return true;
}

// The packs as frames: the dates of the fixed ones and of the topmost (PassFrameStart and
// PassFrameFinish read no others).
SFloatWalkLinkKey LinkKey(const CSerial* pSerial)
{
    return {pSerial,
            pSerial->m_pStart,
            pSerial->m_pFinish,
            pSerial->m_nDelayTime,
            pSerial->m_dDelayRelative,
            pSerial->m_nTypeLink,
            pSerial->m_nTypeDelay};
}

void ReadPacks(const CPack* pPack, std::vector<SFloatWalkPackKey>& packs)
{
    const bool bFrame = pPack->m_bFixTime || pPack->m_pParent == nullptr;
    packs.push_back({pPack, pPack->m_pParent, bFrame ? pPack->m_timeStart : 0, bFrame ? pPack->m_timeFinish : 0,
                     pPack->m_nCalendarId, qint8(pPack->m_bFixTime)});
    for (const CPack* pChild : pPack->m_packs)
        ReadPacks(pChild, packs);
}

// What a forward pass reads of a task besides its dates: the key but for the work volume
// and the bookings (the path weights and the late dates read those).
void ReadPassKey(const CTask* pTask, SFloatWalkTaskKey& key)
{
    const CPack* pFrame = pTask->m_pParent;
    while (pFrame && !pFrame->m_bFixTime && pFrame->m_pParent)
        pFrame = pFrame->m_pParent;
    key.m_pFrame = pFrame;
    key.m_nFingerprint = CTaskMoveMemo::Fingerprint(*pTask);
    key.m_nDuration = pTask->GetDuration();
    key.m_nStep = pTask->GetStepTime();
    key.m_dPercent = pTask->m_dPercent;
    key.m_pParent = pTask->m_pParent;
    key.m_nCalendarId = pTask->GetCalendarId(true);
    key.m_nCountPrevious = int(pTask->m_serialsPrevious.GetCount());
    key.m_nCountNext = int(pTask->m_serialsNext.GetCount());
    key.m_bFixTime = qint8(pTask->m_bFixTime);
    key.m_bPrimaryStart = pTask->m_bPrimaryStart != 0;
}

// The ranges a scan over the tasks of a tree is cut into: one for a tree of fewer than
// nMinTasks, else one per core, at most four.
size_t ScanRanges(size_t nTasks, size_t nMinTasks)
{
    return nTasks < std::max<size_t>(nMinTasks, 1) ? 1 : ThreadsToUse(4);
}

bool IsMovedAsDates(const CTask* pTask)
{
    return !pTask->IsRedistributionDynamic() && !pTask->IsTrustedScheduling() && IsAsMoved(pTask);
}

// Whether a pack of the tree shares machines or machine roles among its tasks: a task's work
// volume then asks those lists, which sort themselves on first asking.
bool HasSharedMachines(const CPack* pPack)
{
    if (!pPack->GetResourceShareds(typeResourceMachine).IsEmpty() ||
        !pPack->GetResourceShareds(typeResourceMachineRole).IsEmpty())
        return true;
    for (const CPack* pChild : pPack->m_packs)
        if (HasSharedMachines(pChild))
            return true;
    return false;
}

// The walk's inputs of each task (and its links unless given), and whether it may walk in part.
// A large tree is read in ranges on several threads (nScanMinTasks, see ScanRanges), each
// range's links into a list of its own; the tasks are only read, and their work volumes are
// read on this thread after the ranges where machines are shared.
void ReadInputs(const CPack* pRoot, const std::vector<CTask*>& tasks, SWalkInputs& inputs, size_t nScanMinTasks)
{
    const size_t nTasks = tasks.size();
    inputs.keys.resize(nTasks);
    if (!inputs.bLinksGiven)
        inputs.links.clear();
    inputs.packs.clear();
    const bool bReadLinks = !inputs.bLinksAsMemory && !inputs.bLinksGiven;
    const size_t nRanges = ScanRanges(nTasks, nScanMinTasks);
    if (bReadLinks && nRanges == 1) {
        // Each link is read from both its ends: the list grows once.
        size_t nLinks = 0;
        for (const CTask* pTask : tasks)
            nLinks += size_t(pTask->m_serialsNext.GetCount() + pTask->m_serialsPrevious.GetCount());
        ReserveKeys(inputs.links, nLinks);
    }
    // A task's work volume on a shared machine follows the dates of the other tasks sharing
    // it, which no key of the task tells: such a tree is walked in full.
    const bool bSharedMachines = HasSharedMachines(pRoot);
    if (bSharedMachines)
        inputs.bEligible = false;
    const bool bVolumesAfter = nRanges > 1 && bSharedMachines;
    pRoot->GetConfig();
    thread_local std::vector<std::vector<SFloatWalkLinkKey>> t_rangeLinks;
    std::vector<std::vector<SFloatWalkLinkKey>>& rangeLinks = t_rangeLinks;
    if (rangeLinks.size() < nRanges)
        rangeLinks.resize(nRanges);
    std::vector<char> rangeEligible(nRanges, 1);
    RunOnThreads(nRanges, [&](size_t r) {
        const size_t nFirst = nTasks * r / nRanges, nLast = nTasks * (r + 1) / nRanges;
        std::vector<SFloatWalkLinkKey>& links = nRanges == 1 ? inputs.links : rangeLinks[r];
        if (nRanges > 1)
            links.clear();
        // The tasks, then the links of the tasks a little further on, are fetched ahead: both
        // lie anywhere in memory.
        constexpr size_t nFetchTask = 12;
        constexpr size_t nFetchLinks = 4;
        for (size_t i = nFirst; i < nLast; ++i) {
            const CTask* pTask = tasks[i];
            if (i + nFetchTask < nLast)
                PassFetchTask(tasks[i + nFetchTask]);
            if (bReadLinks && i + nFetchLinks < nLast) {
                const CTask* pAhead = tasks[i + nFetchLinks];
                const auto fetch = [](const CSerial* pSerial) {
                    __builtin_prefetch(&pSerial->m_nDelayTime);
                    __builtin_prefetch(&pSerial->m_nTypeDelay);
                };
                for (const CSerial* pSerial : pAhead->m_serialsNext)
                    fetch(pSerial);
                for (const CSerial* pSerial : pAhead->m_serialsPrevious)
                    fetch(pSerial);
            }
            if (!IsMovedAsDates(pTask))
                rangeEligible[r] = 0;
            SFloatWalkTaskKey& key = inputs.keys[i];
            ReadPassKey(pTask, key);
            if (!bVolumesAfter)
                key.m_dWeightVolume = PassReadValues(pTask).m_dVolume;
            key.m_bTimeSheet = pTask->HasEmployeeTimeSheet();
            if (!bReadLinks)
                continue;
            for (const CSerial* pSerial : pTask->m_serialsNext)
                links.push_back(LinkKey(pSerial));
            for (const CSerial* pSerial : pTask->m_serialsPrevious)
                links.push_back(LinkKey(pSerial));
        }
    });
    if (bVolumesAfter)
        for (size_t i = 0; i < nTasks; ++i)
            inputs.keys[i].m_dWeightVolume = PassReadValues(tasks[i]).m_dVolume;
    if (std::find(rangeEligible.begin(), rangeEligible.end(), 0) != rangeEligible.end())
        inputs.bEligible = false;
    if (bReadLinks && nRanges > 1) {
        size_t nLinks = 0;
        for (size_t r = 0; r < nRanges; ++r)
            nLinks += rangeLinks[r].size();
        ReserveKeys(inputs.links, nLinks);
        for (size_t r = 0; r < nRanges; ++r)
            inputs.links.insert(inputs.links.end(), rangeLinks[r].begin(), rangeLinks[r].end());
    }
    ReadPacks(pRoot, inputs.packs);
}

// The order a full pass recorded, indexed for the units' redo (see CRepeatedPasses::Index):
// false when a task was placed twice or never (chains that overlap, a cycle), or a chain
// read again from its first task would not be the one placed.
bool IndexDirection(SFloatWalkDirection& direction, CPassNetwork& net)
{
    SPassRecord& record = direction.record;
    record.m_unitBegin.push_back(int(record.m_unitTasks.size()));
    const size_t nTasks = net.m_tasks.size();
    const size_t nUnits = record.m_unitBegin.size() - 1;
    direction.unitOf.assign(nTasks, -1);
    direction.chainTask.assign(nUnits, -1);
    bool bSound = true;
    for (size_t u = 0; u < nUnits; ++u) {
        const int nBegin = record.m_unitBegin[u];
        const int nEnd = record.m_unitBegin[u + 1];
        for (int k = nBegin; k < nEnd; ++k) {
            int& nUnit = direction.unitOf[size_t(record.m_unitTasks[size_t(k)])];
            bSound = bSound && nUnit < 0;
            nUnit = int(u);
        }
        if (const SPassChain* pChain = record.m_unitChain[u]) {
            const int nFirst = record.m_unitTasks[size_t(nBegin)];
            const SPassChain& again = net.ChainOf(nFirst);
            bSound = bSound && again.m_tasks == pChain->m_tasks && again.m_links == pChain->m_links;
            direction.chainTask[u] = nFirst;
        }
        record.m_unitChain[u] = nullptr;
    }
    for (const int nUnit : direction.unitOf)
        bSound = bSound && nUnit >= 0;
    IndexAppliedLinks(net, record, direction.incomingBegin, direction.incoming);
    direction.incomingLinks.resize(direction.incoming.size());
    for (size_t n = 0; n < direction.incoming.size(); ++n)
        direction.incomingLinks[n] = net.m_links[size_t(direction.incoming[n])].m_pSerial;
    return bSound;
}

// Each task's rank and whether the weights are in order (see SFloatWalkDirection), from the
// direction's indexed record.
void RankWeights(SFloatWalkDirection& direction, const CPassNetwork& net)
{
    const size_t nTasks = net.m_tasks.size();
    direction.rank.assign(nTasks, -1);
    const std::vector<int>& linkSeq = direction.record.m_linkSeq;
    for (size_t i = 0; i < nTasks; ++i)
        for (int n = direction.incomingBegin[i]; n < direction.incomingBegin[i + 1]; ++n)
            direction.rank[i] = std::max(direction.rank[i], linkSeq[size_t(direction.incoming[size_t(n)])]);
    bool bInOrder = linkSeq.size() == net.m_links.size() && direction.incomingBegin.size() == nTasks + 1;
    for (size_t i = 0; i < nTasks && bInOrder; ++i)
        for (int n = direction.incomingBegin[i]; n < direction.incomingBegin[i + 1]; ++n) {
            const int k = direction.incoming[size_t(n)];
            if (direction.rank[size_t(net.m_links[size_t(k)].m_nNear)] >= linkSeq[size_t(k)])
                bInOrder = false;
        }
    direction.bWeightsInOrder = bInOrder;
}

// Where the replay of a direction's path weights left each task (the network's states after
// ReplayWeights) and each task's rank (see SFloatWalkDirection).
void RememberWeights(SFloatWalkDirection& direction, const CPassNetwork& net)
{
    const size_t nTasks = net.m_tasks.size();
    direction.weightDuration.resize(nTasks);
    direction.weightVolume.resize(nTasks);
    for (size_t i = 0; i < nTasks; ++i) {
        direction.weightDuration[i] = net.m_tasks[i].m_dWeightDuration;
        direction.weightVolume[i] = net.m_tasks[i].m_dWeightVolume;
    }
    RankWeights(direction, net);
}

// The path weights of one direction summed again where they can differ from the memory's:
// at the tasks whose weighing or values changed (changed, by task), at the tasks their links
// reach, and on from each task whose weights came out different, in rank order. A task's
// sum runs over the links into it in their recorded order, with the values of keys, as
// ReplayWeights adds them: the same numbers, bit for bit.
void RedoWeights(const CPassNetwork& net, SFloatWalkDirection& direction, const std::vector<char>& weighed,
                 const std::vector<SFloatWalkTaskKey>& keys, const std::vector<char>& changed, qint64& nRedone)
{
    const size_t nTasks = net.m_tasks.size();
    const std::vector<int>& linkSeq = direction.record.m_linkSeq;
    std::vector<char> queued(nTasks, 0);
    using SEntry = std::pair<int, int>; // rank, task
    std::priority_queue<SEntry, std::vector<SEntry>, std::greater<>> heap;
    const auto queue = [&](int i) {
        if (queued[size_t(i)])
            return;
        queued[size_t(i)] = 1;
        heap.push({direction.rank[size_t(i)], i});
    };
    const auto queueFar = [&](int i) {
        for (int j = net.m_tasks[size_t(i)].m_nFarBegin; j < net.FarEnd(size_t(i)); ++j)
            if (linkSeq[size_t(j)] >= 0)
                queue(net.m_links[size_t(j)].m_nFar);
    };
    for (size_t i = 0; i < nTasks; ++i)
        if (changed[i]) {
            queue(int(i));
            queueFar(int(i));
        }
    while (!heap.empty()) {
        const int i = heap.top().second;
        heap.pop();
        ++nRedone;
        double dDuration = 0.0;
        double dVolume = 0.0;
        if (weighed[size_t(i)])
            for (int n = direction.incomingBegin[size_t(i)]; n < direction.incomingBegin[size_t(i) + 1]; ++n) {
                const int nNear = net.m_links[size_t(direction.incoming[size_t(n)])].m_nNear;
                const int nCount = net.m_tasks[size_t(nNear)].m_nFarAll;
                if (!weighed[size_t(nNear)] || nCount == 0)
                    continue;
                const double dCount = double(nCount);
                dDuration += (direction.weightDuration[size_t(nNear)] + double(keys[size_t(nNear)].m_nDuration)) / dCount;
                dVolume += (direction.weightVolume[size_t(nNear)] + keys[size_t(nNear)].m_dWeightVolume) / dCount;
            }
        double& dDurationKept = direction.weightDuration[size_t(i)];
        double& dVolumeKept = direction.weightVolume[size_t(i)];
        if (std::memcmp(&dDuration, &dDurationKept, sizeof(double)) == 0 &&
            std::memcmp(&dVolume, &dVolumeKept, sizeof(double)) == 0)
            continue;
        dDurationKept = dDuration;
        dVolumeKept = dVolume;
        queueFar(i);
    }
}

// Whether each task takes part in the path weights, as the network reads it at a restart.
void ReadWeighed(const std::vector<CTask*>& tasks, std::vector<char>& weighed)
{
    weighed.resize(tasks.size());
    for (size_t i = 0; i < tasks.size(); ++i) {
        const CTask* pTask = tasks[i];
        weighed[i] = pTask->m_nBuildMark == 0 && !pTask->m_bFixTime && pTask->m_dPercent == 0.0;
    }
}

// Writes the remembered path weights of both directions into the tasks.
void WriteWeights(const std::vector<CTask*>& tasks, const SFloatWalkMemory& memory)
{
    for (size_t i = 0; i < tasks.size(); ++i) {
        CTask* pTask = tasks[i];
        pTask->m_dDurationBefore = memory.m_forward.weightDuration[i];
        pTask->m_dVolumeBefore = memory.m_forward.weightVolume[i];
        pTask->m_dDurationAfter = memory.m_backward.weightDuration[i];
        pTask->m_dVolumeAfter = memory.m_backward.weightVolume[i];
    }
}

// One stage of the walk redone over the units that the seeds reach, in the recorded order:
// each unit's tasks start where the stage found them (entry), the links into them come
// from where the stage left their other ends (out, kept up to date), and a unit whose
// tasks come out elsewhere than last time, or that holds a seed, passes on to the units
// its links reach. changed and redone are by task index.
void RedoStage(CPassNetwork& net, SFloatWalkDirection& direction, bool bForward, int nMode, qint64 timeStart,
               const std::vector<char>& seeds, const SFloatWalkStage& entry, SFloatWalkStage& out,
               const std::vector<qint64>& earlyFinish, std::vector<char>& changed, std::vector<char>& redone,
               qint64& nUnitsRedone, CSavedTasks* pSaved = nullptr)
{
    const size_t nTasks = net.m_tasks.size();
    changed.assign(nTasks, 0);
    redone.assign(nTasks, 0);
    SPassRecord& record = direction.record;
    std::vector<char> queued(direction.chainTask.size(), 0);
    std::priority_queue<int, std::vector<int>, std::greater<>> units;
    const auto queue = [&](int nTask) {
        const int u = direction.unitOf[size_t(nTask)];
        if (queued[size_t(u)])
            return;
        queued[size_t(u)] = 1;
        units.push(u);
    };
    for (size_t i = 0; i < nTasks; ++i)
        if (seeds[i])
            queue(int(i));
    while (!units.empty()) {
        const int u = units.top();
        units.pop();
        ++nUnitsRedone;
        const int nBegin = record.m_unitBegin[size_t(u)];
        const int nEnd = record.m_unitBegin[size_t(u) + 1];
        for (int k = nBegin; k < nEnd; ++k) {
            const int i = record.m_unitTasks[size_t(k)];
            CTask* pTask = net.At(i).m_pTask;
            if (pSaved)
                pSaved->SaveRecord(size_t(i), pTask);
            pTask->m_timeStart = entry.start[size_t(i)];
            pTask->m_timeFinish = entry.finish[size_t(i)];
        }
        const int nChainTask = direction.chainTask[size_t(u)];
        record.m_unitChain[size_t(u)] = nChainTask >= 0 ? &net.ChainOf(nChainTask) : nullptr;
        if (bForward)
            PassForwardUnit(net, nMode, timeStart, record, u, direction.incomingBegin, direction.incoming, out.start,
                            out.finish);
        else
            PassBackwardUnit(net, nMode, record, u, direction.incomingBegin, direction.incoming, out.start, out.finish,
                             earlyFinish);
        record.m_unitChain[size_t(u)] = nullptr;
        for (int k = nBegin; k < nEnd; ++k) {
            const int i = record.m_unitTasks[size_t(k)];
            const SPassTask& state = net.At(i);
            const CTask* pTask = state.m_pTask;
            redone[size_t(i)] = 1;
            if (pTask->m_timeStart != out.start[size_t(i)] || pTask->m_timeFinish != out.finish[size_t(i)]) {
                changed[size_t(i)] = 1;
                out.start[size_t(i)] = pTask->m_timeStart;
                out.finish[size_t(i)] = pTask->m_timeFinish;
            }
            if (!changed[size_t(i)] && !seeds[size_t(i)])
                continue;
            for (int j = state.m_nFarBegin; j < net.FarEnd(size_t(i)); ++j)
                queue(net.m_links[size_t(j)].m_nFar);
        }
    }
}

// The late dates of a task from where the late plan left it (see PassReserveWithMarks).
void LateDates(CTask* pTask, SReserveDates& late)
{
    late.m_timeLateStart = pTask->m_timeStart;
    late.m_timeLateFinish = pTask->m_timeFinish;
    late.m_bMoved = pTask->m_dPercent == 0.0 && !pTask->m_bFixTime && !pTask->HasEmployeeTimeSheet();
    if (!late.m_bMoved) {
        const qint64 timeRoom = BuildMaxFinishTime(pTask, PassFrameFinish(pTask));
        late.m_timeLateFinish = std::max(pTask->m_timeFinish, timeRoom);
        if (late.m_timeLateFinish != pTask->m_timeFinish)
            late.m_timeLateStart = pTask->GetCalendarBalanceStartTime2(late.m_timeLateFinish, 0);
    }
}

bool HasNoDelayLink(const CTask* pTask)
{
    for (const CSerial* pSerial : pTask->m_serialsNext)
        if (pSerial->m_nTypeLink == typeConnectSerial1FSW)
            return true;
    for (const CSerial* pSerial : pTask->m_serialsPrevious)
        if (pSerial->m_nTypeLink == typeConnectSerial1FSW)
            return true;
    return false;
}

// bLinksAsRead: the walk took no link out, so the links are as inputs read them. bMarks: the
// walk set the marks (else the memory keeps those it holds, and a walk in full owes them all).
void Remember(SFloatWalkMemory& memory, const CPack* pPack, const std::vector<CTask*>& tasks, SWalkInputs& inputs,
              qint64 timeStatus, qint64 nSensitivity, bool bLinksAsRead, bool bMarks)
{
    ++memory.m_nGeneration;
    // Networks kept for the walk before are of no use to this one's successors.
    CPassNetworkScope::DropParked();
    // Both directions' order is this walk's.
    memory.m_bReorderedSinceWalk = false;
    memory.m_reorderFrom.clear();
    for (SFloatWalkDirection* pDirection : {&memory.m_forward, &memory.m_backward}) {
        pDirection->bOrderOwed = false;
        pDirection->weighAgain.clear();
    }
    memory.m_pRoot = pPack;
    memory.m_pReference = pPack->GetReference();
    if (memory.m_tasks != tasks)
        memory.m_tasks = tasks;
    memory.m_ids.resize(tasks.size());
    for (size_t i = 0; i < tasks.size(); ++i)
        memory.m_ids[i] = tasks[i]->m_nId;
    memory.m_keys.swap(inputs.keys);
    if (bLinksAsRead) {
        if (!inputs.bLinksAsMemory)
            memory.m_links.swap(inputs.links);
    } else {
        // The links as the walk leaves them (those it took out come back at the ends of their lists).
        memory.m_links.clear();
        for (const CTask* pTask : tasks) {
            for (const CSerial* pSerial : pTask->m_serialsNext)
                memory.m_links.push_back(LinkKey(pSerial));
            for (const CSerial* pSerial : pTask->m_serialsPrevious)
                memory.m_links.push_back(LinkKey(pSerial));
        }
    }
    memory.m_packs.clear();
    ReadPacks(pPack, memory.m_packs); // the frames as the walk leaves them
    memory.m_timeStatus = timeStatus;
    memory.m_nSensitivity = nSensitivity;
    memory.m_nCalendarEdits = CCalendarEdits::Count();
    if (bMarks) {
        memory.m_marks.resize(tasks.size());
        for (size_t i = 0; i < tasks.size(); ++i)
            memory.m_marks[i] = tasks[i]->m_nBuildMark;
        memory.m_marksOwed.assign(tasks.size(), 0);
    } else if (memory.m_marks.size() != tasks.size() || memory.m_marksOwed.size() != tasks.size()) {
        // (A walk in part keeps the sizes; a walk in full owes every mark, see WalkReserve.)
        memory.m_marks.assign(tasks.size(), 0);
        memory.m_marksOwed.assign(tasks.size(), 1);
    }
}

// The memory's arrays by task taken to the order of tasks, the same tasks as the memory's in
// another order (moved between packs); the links read again in that order. The passes' order
// and the indexes of their records are then to be found again (OrderAgain). False (memory
// untouched) where the tasks are not the memory's, by pointer and id.
void LinkParts(const std::vector<SFloatWalkLinkKey>& links, const std::vector<CTask*>& tasks,
               std::vector<size_t>& begin);

// Task indexes by pointer: an open-addressed table of a list of tasks.
class CTaskIndexTable
{
public:
    bool IsFilled() const { return !m_slots.empty(); }
    // False where a task is listed twice.
    bool Fill(const std::vector<CTask*>& tasks)
    {
        m_pTasks = &tasks;
        size_t nSize = 16;
        while (nSize < tasks.size() * 2)
            nSize *= 2;
        m_nMask = nSize - 1;
        m_slots.assign(nSize, -1);
        for (size_t i = 0; i < tasks.size(); ++i) {
            size_t s = Slot(tasks[i]);
            while (m_slots[s] >= 0) {
                if (tasks[size_t(m_slots[s])] == tasks[i])
                    return false;
                s = (s + 1) & m_nMask;
            }
            m_slots[s] = int(i);
        }
        return true;
    }
    // -1 where the task is not listed.
    int Find(const CTask* pTask) const
    {
        for (size_t s = Slot(pTask); m_slots[s] >= 0; s = (s + 1) & m_nMask)
            if ((*m_pTasks)[size_t(m_slots[s])] == pTask)
                return m_slots[s];
        return -1;
    }

private:
    size_t Slot(const CTask* pTask) const
    {
        return size_t((quint64(reinterpret_cast<quintptr>(pTask)) >> 4) * 0x9E3779B97F4A7C15ULL >> 20) & m_nMask;
    }
    const std::vector<CTask*>* m_pTasks = nullptr;
    std::vector<int> m_slots;
    size_t m_nMask = 0;
};

// Keeps the direction's order (indexed, or kept so before) for the tasks' order now, where to
// gives each task's index now by its index before (see SFloatWalkDirection::bMovedOrder).
void KeepMovedOrder(SFloatWalkDirection& direction, const std::vector<int>& to)
{
    const auto forget = [&direction] {
        direction.bMovedOrder = false;
        direction.movedUnitBegin.clear();
        direction.movedUnitTasks.clear();
        direction.movedLinks.clear();
    };
    if (!direction.bOrderOwed) {
        forget();
        const SPassRecord& record = direction.record;
        const size_t nUnits = direction.chainTask.size();
        const size_t nApplied = direction.incoming.size();
        if (record.m_unitBegin.size() != nUnits + 1 || direction.incomingLinks.size() != nApplied ||
            record.m_nApplied < 0 || size_t(record.m_nApplied) != nApplied)
            return;
        for (const int nChainTask : direction.chainTask)
            if (nChainTask >= 0)
                return;
        direction.movedLinks.assign(nApplied, nullptr);
        for (size_t n = 0; n < nApplied; ++n) {
            const int k = direction.incoming[n];
            const int nSeq = k >= 0 && size_t(k) < record.m_linkSeq.size() ? record.m_linkSeq[size_t(k)] : -1;
            if (nSeq < 0 || size_t(nSeq) >= nApplied || direction.movedLinks[size_t(nSeq)]) {
                forget();
                return;
            }
            direction.movedLinks[size_t(nSeq)] = direction.incomingLinks[n];
        }
        direction.movedUnitBegin.assign(record.m_unitBegin.begin(), record.m_unitBegin.end() - 1);
        direction.movedUnitTasks = record.m_unitTasks;
        direction.bMovedOrder = true;
    } else if (!direction.bMovedOrder) {
        return;
    }
    for (int& i : direction.movedUnitTasks) {
        if (i < 0 || size_t(i) >= to.size()) {
            forget();
            return;
        }
        i = to[size_t(i)];
    }
}

// The stretch [nLow, nHigh) of a reorder outside which every task keeps its index: from maps
// it onto itself.
struct SMovedStretch {
    size_t nLow = 0;
    size_t nHigh = 0;
};

template <class T> void Reorder(std::vector<T>& values, const std::vector<int>& from, const SMovedStretch& stretch)
{
    // Taken over one by one: no default entries made first.
    std::vector<T> reordered;
    reordered.reserve(stretch.nHigh - stretch.nLow);
    for (size_t i = stretch.nLow; i < stretch.nHigh; ++i)
        reordered.push_back(std::move(values[size_t(from[i])]));
    std::move(reordered.begin(), reordered.end(), values.begin() + qsizetype(stretch.nLow));
}

bool ReorderMemory(SFloatWalkMemory& memory, const std::vector<CTask*>& tasks)
{
    const size_t nTasks = tasks.size();
    if (memory.m_tasks.size() != nTasks || memory.m_ids.size() != nTasks)
        return false;
    // Each task's index before: the orders run alike for long stretches (the moved tasks
    // and packs are few), so each task is first looked for right after the last one found;
    // else by pointer in a table of the tasks before (a task listed twice refuses), the run
    // going on from there.
    std::vector<int> from(nTasks);
    std::vector<char> taken(nTasks, 0);
    CTaskIndexTable indexBefore;
    size_t nNext = 0;
    for (size_t i = 0; i < nTasks; ++i) {
        while (nNext < nTasks && taken[nNext])
            ++nNext;
        int nBefore = -1;
        if (nNext < nTasks && memory.m_tasks[nNext] == tasks[i]) {
            nBefore = int(nNext);
        } else {
            if (!indexBefore.IsFilled() && !indexBefore.Fill(memory.m_tasks))
                return false;
            nBefore = indexBefore.Find(tasks[i]);
        }
        if (nBefore < 0 || taken[size_t(nBefore)] || memory.m_ids[size_t(nBefore)] != tasks[i]->m_nId)
            return false;
        taken[size_t(nBefore)] = 1;
        from[i] = nBefore;
        nNext = size_t(nBefore) + 1;
    }
    SMovedStretch stretch;
    while (stretch.nLow < nTasks && from[stretch.nLow] == int(stretch.nLow))
        ++stretch.nLow;
    stretch.nHigh = nTasks;
    while (stretch.nHigh > stretch.nLow && from[stretch.nHigh - 1] == int(stretch.nHigh - 1))
        --stretch.nHigh;
    const auto sized = [nTasks](const auto& values) { return values.size() == nTasks; };
    SFloatWalkStage* stages[] = {&memory.m_aligned, &memory.m_zero, &memory.m_early, &memory.m_late,
                                 &memory.m_reserve};
    for (const SFloatWalkStage* pStage : stages)
        if (!pStage->start.empty() && (!sized(pStage->start) || !sized(pStage->finish)))
            return false;
    if (!sized(memory.m_keys) || !sized(memory.m_dates) || !sized(memory.m_fields) || !sized(memory.m_marks) ||
        !sized(memory.m_marksOwed) || !sized(memory.m_weighed))
        return false;
    for (const SFloatWalkDirection* pDirection : {&memory.m_forward, &memory.m_backward})
        if (!pDirection->weighAgain.empty() || !sized(pDirection->weightDuration) || !sized(pDirection->weightVolume) ||
            pDirection->incomingBegin.size() != nTasks + 1 ||
            pDirection->incomingLinks.size() != size_t(pDirection->incomingBegin.back()))
            return false;

    // The links in the new order: each task's part of the reading as it was (the parts of the
    // tasks outside the stretch stay where they are).
    std::vector<size_t> parts;
    LinkParts(memory.m_links, memory.m_tasks, parts);
    std::vector<SFloatWalkLinkKey> links;
    links.reserve(parts[stretch.nHigh] - parts[stretch.nLow]);
    for (size_t i = stretch.nLow; i < stretch.nHigh; ++i) {
        const size_t p = size_t(from[i]);
        links.insert(links.end(), memory.m_links.begin() + qsizetype(parts[p]),
                     memory.m_links.begin() + qsizetype(parts[p + 1]));
    }
    std::copy(links.begin(), links.end(), memory.m_links.begin() + qsizetype(parts[stretch.nLow]));

    std::copy(tasks.begin() + qsizetype(stretch.nLow), tasks.begin() + qsizetype(stretch.nHigh),
              memory.m_tasks.begin() + qsizetype(stretch.nLow));
    Reorder(memory.m_ids, from, stretch);
    Reorder(memory.m_keys, from, stretch);
    for (SFloatWalkStage* pStage : stages)
        if (!pStage->start.empty()) {
            Reorder(pStage->start, from, stretch);
            Reorder(pStage->finish, from, stretch);
        }
    Reorder(memory.m_dates, from, stretch);
    Reorder(memory.m_fields, from, stretch);
    Reorder(memory.m_marks, from, stretch);
    Reorder(memory.m_marksOwed, from, stretch);
    Reorder(memory.m_weighed, from, stretch);
    std::vector<int> to(nTasks);
    for (size_t i = 0; i < nTasks; ++i)
        to[size_t(from[i])] = int(i);
    for (SFloatWalkDirection* pDirection : {&memory.m_forward, &memory.m_backward}) {
        KeepMovedOrder(*pDirection, to);
        Reorder(pDirection->weightDuration, from, stretch);
        Reorder(pDirection->weightVolume, from, stretch);
        // Each task's links in, in their order: compared with the order found again. Outside
        // the stretch they stay where they are.
        std::vector<int>& begin = pDirection->incomingBegin;
        std::vector<const CSerial*>& incomingLinks = pDirection->incomingLinks;
        std::vector<int> beginMoved;
        std::vector<const CSerial*> incoming;
        beginMoved.reserve(stretch.nHigh - stretch.nLow);
        incoming.reserve(size_t(begin[stretch.nHigh] - begin[stretch.nLow]));
        for (size_t i = stretch.nLow; i < stretch.nHigh; ++i) {
            beginMoved.push_back(begin[stretch.nLow] + int(incoming.size()));
            const size_t p = size_t(from[i]);
            incoming.insert(incoming.end(), incomingLinks.begin() + begin[p], incomingLinks.begin() + begin[p + 1]);
        }
        std::copy(beginMoved.begin(), beginMoved.end(), begin.begin() + qsizetype(stretch.nLow));
        std::copy(incoming.begin(), incoming.end(), incomingLinks.begin() + begin[stretch.nLow]);
        // The records index the network of the order before: of no use until found again.
        pDirection->incoming.assign(pDirection->incomingLinks.size(), -1);
        pDirection->unitOf.clear();
        pDirection->chainTask.clear();
        pDirection->rank.clear();
        pDirection->bWeightsInOrder = false;
        pDirection->bOrderOwed = true;
    }
    // The networks parked by the last walk are of the order at that walk: each task's index
    // then, through the reorders since.
    if (memory.m_bReorderedSinceWalk && memory.m_reorderFrom.size() == nTasks) {
        for (int& nBefore : from)
            nBefore = memory.m_reorderFrom[size_t(nBefore)];
        memory.m_reorderFrom.swap(from);
    } else if (memory.m_bReorderedSinceWalk) {
        CPassNetworkScope::DropParked();
        memory.m_reorderFrom.clear();
    } else {
        memory.m_reorderFrom.swap(from);
    }
    memory.m_bReorderedSinceWalk = true;
    ++memory.m_nReordered;
    return true;
}

// The networks the last walk parked, taken to the tree's order now (the memory reordered since).
void AdoptReordered(const CPack* pPack, SFloatWalkMemory& memory)
{
    const int nAdopted = CPassNetworkScope::AdoptParkedReordered(pPack, memory.m_nGeneration, memory.m_reorderFrom);
    memory.m_nNetworksKept += nAdopted;
    memory.m_nNetworksReordered += nAdopted;
}

// The packs as the passes read them: the frames (fixed packs and the topmost) with their
// dates and calendars; which frame each task reads is in its key.
bool SameFrames(const std::vector<SFloatWalkPackKey>& a, const std::vector<SFloatWalkPackKey>& b)
{
    const auto frame = [](const SFloatWalkPackKey& key) { return key.m_bFixTime || key.m_pParent == nullptr; };
    auto itA = a.begin();
    auto itB = b.begin();
    for (;;) {
        while (itA != a.end() && !frame(*itA))
            ++itA;
        while (itB != b.end() && !frame(*itB))
            ++itB;
        if (itA == a.end() || itB == b.end())
            return itA == a.end() && itB == b.end();
        if (itA->m_pPack != itB->m_pPack || itA->m_timeStart != itB->m_timeStart ||
            itA->m_timeFinish != itB->m_timeFinish || itA->m_nCalendarId != itB->m_nCalendarId ||
            itA->m_bFixTime != itB->m_bFixTime || (itA->m_pParent == nullptr) != (itB->m_pParent == nullptr))
            return false;
        ++itA;
        ++itB;
    }
}

// Where each task's part begins in a reading of the links (each task's next links, then its
// previous ones, task by task); the last entry ends the reading. Whatever the parts, a key
// that one reading holds more often than the other is held more often in one of its parts.
void LinkParts(const std::vector<SFloatWalkLinkKey>& links, const std::vector<CTask*>& tasks,
               std::vector<size_t>& begin)
{
    begin.resize(tasks.size() + 1);
    size_t k = 0;
    for (size_t i = 0; i < tasks.size(); ++i) {
        begin[i] = k;
        while (k < links.size() && links[k].m_pStart == tasks[i])
            ++k;
        while (k < links.size() && links[k].m_pFinish == tasks[i])
            ++k;
    }
    begin[tasks.size()] = k;
}

// The tasks at the ends of the links that differ between two readings (entered, taken out,
// or with another end, type or delay), by task index; false where a no-delay link differs
// (its chains would differ) or an end lies outside the tasks.
bool LinkEnds(const std::vector<SFloatWalkLinkKey>& before, const std::vector<SFloatWalkLinkKey>& now,
              const std::vector<CTask*>& tasks, std::vector<char>& ends)
{
    const auto less = [](const SFloatWalkLinkKey& a, const SFloatWalkLinkKey& b) {
        return std::tie(a.m_pSerial, a.m_pStart, a.m_pFinish, a.m_nDelayTime, a.m_dDelayRelative, a.m_nTypeLink,
                        a.m_nTypeDelay) < std::tie(b.m_pSerial, b.m_pStart, b.m_pFinish, b.m_nDelayTime,
                                                   b.m_dDelayRelative, b.m_nTypeLink, b.m_nTypeDelay);
    };
    std::vector<size_t> partsBefore, partsNow;
    LinkParts(before, tasks, partsBefore);
    LinkParts(now, tasks, partsNow);
    std::vector<SFloatWalkLinkKey> a, b, differ;
    const auto compare = [&](size_t nBeginA, size_t nEndA, size_t nBeginB, size_t nEndB) {
        if (nEndA - nBeginA == nEndB - nBeginB &&
            std::equal(before.begin() + qsizetype(nBeginA), before.begin() + qsizetype(nEndA),
                       now.begin() + qsizetype(nBeginB)))
            return;
        a.assign(before.begin() + qsizetype(nBeginA), before.begin() + qsizetype(nEndA));
        b.assign(now.begin() + qsizetype(nBeginB), now.begin() + qsizetype(nEndB));
        std::sort(a.begin(), a.end(), less);
        std::sort(b.begin(), b.end(), less);
        std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(differ), less);
    };
    for (size_t i = 0; i < tasks.size(); ++i)
        compare(partsBefore[i], partsBefore[i + 1], partsNow[i], partsNow[i + 1]);
    compare(partsBefore.back(), before.size(), partsNow.back(), now.size());
    std::vector<const CTask*> endTasks;
    for (const SFloatWalkLinkKey& key : differ) {
        if (key.m_nTypeLink == typeConnectSerial1FSW)
            return false;
        endTasks.push_back(key.m_pStart);
        endTasks.push_back(key.m_pFinish);
    }
    std::sort(endTasks.begin(), endTasks.end());
    endTasks.erase(std::unique(endTasks.begin(), endTasks.end()), endTasks.end());
    ends.assign(tasks.size(), 0);
    size_t nFound = 0;
    for (size_t i = 0; i < tasks.size(); ++i)
        if (std::binary_search(endTasks.begin(), endTasks.end(), tasks[i])) {
            ends[i] = 1;
            ++nFound;
        }
    return nFound == endTasks.size();
}

// What a command's own forward pass in part over edited links found (PassForwardInPart), for
// the walk after it in the same open network scope: the links as it read them, the tasks at
// the ends of those that differ from the memory's, and the forward order found again over
// the network of the links now. Good while the scope's keeping lasts with no link entered or
// taken out since (CPassNetworkScope::AreLinksFound under FoundTag) and the memory is the one
// compared with; the walk takes each part once.
struct SCommandFound {
    const SFloatWalkMemory* m_pMemory = nullptr;
    quint64 m_nGeneration = 0;
    const CPack* m_pRoot = nullptr;
    std::vector<SFloatWalkLinkKey> m_links;
    std::vector<char> m_linkEnds;
    SFloatWalkDirection m_forward;
    bool m_bLinks = false;
    bool m_bForward = false;
};

SCommandFound& CommandFound()
{
    thread_local SCommandFound found;
    return found;
}

// The scope's tag of a command pass's finding over links other than the memory's: never the
// memory's own (under which the links found are the memory's).
quint64 FoundTag(const SFloatWalkMemory& memory)
{
    return memory.m_nGeneration | (quint64(1) << 63);
}

// Whether the finding still holds for a walk of the memory over the tree of pPack.
bool IsCommandFound(const SFloatWalkMemory& memory, const CPack* pPack)
{
    const SCommandFound& found = CommandFound();
    return found.m_pMemory == &memory && found.m_pRoot == pPack && found.m_nGeneration == memory.m_nGeneration &&
           memory.m_bValid && CPassNetworkScope::AreLinksFound(pPack, FoundTag(memory));
}

void ForgetCommandFound()
{
    SCommandFound& found = CommandFound();
    found.m_pMemory = nullptr;
    found.m_pRoot = nullptr;
    found.m_bLinks = false;
    found.m_bForward = false;
    found.m_links.clear();
    found.m_linkEnds.clear();
}

// The order of a direction found again over a network of other links (see PassForwardOrder)
// and indexed; false (direction untouched) where a full pass would not be remembered. The
// path weights stay the direction's; weighAgain (by task index) marks the tasks whose links
// in come in another order or from other links, whose weights are to be summed again.
// pFound: that order found already over this network, indexed (taken, not found again).
// The order owed since a reorder, taken from the order before (kept by KeepMovedOrder) into
// again's record, where the pass over net would find it: net has no no-delay group, and the
// tasks it begins with (no link in) come in the sequence the order before began with. Every
// other unit follows from those through the same links in the same sequence. False (again
// as it was) where this does not hold, or a link applied before is not in net.
bool TakeMovedOrder(const CPassNetwork& net, bool bForward, const SFloatWalkDirection& direction,
                    SFloatWalkDirection& again)
{
    if (!direction.bOrderOwed || !direction.bMovedOrder)
        return false;
    const size_t nTasks = net.m_tasks.size();
    const std::vector<int>& unitBegin = direction.movedUnitBegin;
    const std::vector<int>& unitTasks = direction.movedUnitTasks;
    const size_t nUnits = unitBegin.size();
    if (unitTasks.size() != nTasks || direction.movedLinks.size() != net.m_links.size())
        return false;
    const auto unitEnd = [&](size_t u) { return u + 1 < nUnits ? unitBegin[u + 1] : int(unitTasks.size()); };
    size_t nSeed = 0;
    for (size_t i = 0; i < nTasks; ++i) {
        const SPassTask& state = net.m_tasks[i];
        if (state.m_nComponent >= 0)
            return false;
        const CTask* pTask = state.m_pTask;
        if ((bForward ? pTask->m_serialsPrevious.GetCount() : pTask->m_serialsNext.GetCount()) != 0)
            continue;
        if (nSeed >= nUnits || unitEnd(nSeed) - unitBegin[nSeed] != 1 || unitTasks[size_t(unitBegin[nSeed])] != int(i))
            return false;
        ++nSeed;
    }
    SPassRecord record;
    record.m_bUnits = true;
    record.m_unitBegin = unitBegin;
    record.m_unitTasks = unitTasks;
    record.m_unitChain.assign(nUnits, nullptr);
    record.m_linkSeq.assign(net.m_links.size(), -1);
    const SPassTask* pFirst = net.m_tasks.data();
    for (size_t n = 0; n < direction.movedLinks.size(); ++n) {
        const CSerial* pSerial = direction.movedLinks[n];
        const CTask* pNear = bForward ? pSerial->m_pStart : pSerial->m_pFinish;
        const auto* pState = pNear ? static_cast<const SPassTask*>(pNear->m_pPassLink) : nullptr;
        if (!pState || pState < pFirst || pState >= pFirst + nTasks || pState->m_pTask != pNear)
            return false;
        const size_t nNear = size_t(pState - pFirst);
        int k = pState->m_nFarBegin;
        const int nEnd = net.FarEnd(nNear);
        while (k < nEnd && (net.m_links[size_t(k)].m_pSerial != pSerial || record.m_linkSeq[size_t(k)] >= 0))
            ++k;
        if (k == nEnd)
            return false;
        record.m_linkSeq[size_t(k)] = int(n);
    }
    record.m_nApplied = int(direction.movedLinks.size());
    again.record = std::move(record);
    return true;
}

// The order of a direction found by an order-only pass over net, indexed; false where a full
// pass would not be remembered.
bool FindOrder(CPassNetwork& net, bool bForward, SFloatWalkDirection& again)
{
    StartRecord(again.record, net);
    again.record.m_bUnits = true;
    net.m_pRecord = &again.record;
    SPassReport report;
    if (bForward)
        PassForwardOrder(net, &report);
    else
        PassBackwardOrder(net, &report);
    net.m_pRecord = nullptr;
    return !report.m_bCycle && IndexDirection(again, net);
}

bool OrderAgain(CPassNetwork& net, bool bForward, SFloatWalkDirection& direction,
                std::vector<char>* pWeighAgain = nullptr, SFloatWalkDirection* pFound = nullptr,
                SFloatWalkMemory* pTreeOnly = nullptr)
{
    SFloatWalkDirection again;
    if (pFound) {
        again = std::move(*pFound);
    } else if (pTreeOnly && TakeMovedOrder(net, bForward, direction, again) && IndexDirection(again, net)) {
        ++pTreeOnly->m_nOrdersMoved;
        if (pTreeOnly->m_bCheckMovedOrders) {
            SFloatWalkDirection found;
            const bool bFound = FindOrder(net, bForward, found);
            if (!bFound || found.record.m_unitBegin != again.record.m_unitBegin ||
                found.record.m_unitTasks != again.record.m_unitTasks ||
                found.record.m_linkSeq != again.record.m_linkSeq || found.incoming != again.incoming)
                ++pTreeOnly->m_nMovedOrderMismatches;
        }
    } else {
        again = SFloatWalkDirection();
        if (!FindOrder(net, bForward, again))
            return false;
    }
    const size_t nTasks = net.m_tasks.size();
    if (pWeighAgain) {
        std::vector<char>& weighAgain = *pWeighAgain;
        weighAgain.assign(nTasks, 1);
        if (direction.incomingBegin.size() == nTasks + 1 && direction.incomingLinks.size() == direction.incoming.size())
            for (size_t i = 0; i < nTasks; ++i) {
                const auto before = direction.incomingLinks.begin();
                const auto now = again.incomingLinks.begin();
                weighAgain[i] = !std::equal(before + direction.incomingBegin[i], before + direction.incomingBegin[i + 1],
                                            now + again.incomingBegin[i], now + again.incomingBegin[i + 1]);
            }
        // Tasks still to be weighed again from an order found before this one.
        if (direction.weighAgain.size() == nTasks)
            for (size_t i = 0; i < nTasks; ++i)
                weighAgain[i] = weighAgain[i] || direction.weighAgain[i];
        again.weightDuration = std::move(direction.weightDuration);
        again.weightVolume = std::move(direction.weightVolume);
        if (again.weightDuration.size() == nTasks && again.weightVolume.size() == nTasks)
            RankWeights(again, net);
    }
    direction = std::move(again);
    return true;
}

// The walk over the units that differ since the memory's walk; false (nothing changed) where
// the difference is global or the memory holds no walk of this project. Links that differ
// (but no-delay ones) are no global difference: the passes' order is found again over the
// networks of the links now, and the tasks at the ends of those links are redone.
// Without bMarks the marks stay as they stand (setMarks is not called); with bReorder, tasks
// in another order than the memory's (the same ones) take it to theirs (ReorderMemory).
bool WalkIncrement(CPack* pPack, qint64 timeStatus, const std::vector<CTask*>& tasks, SWalkInputs& inputs,
                   qint64 nSensitivity, SFloatWalkMemory& memory, std::vector<SReserveDates>& dates,
                   const SetMarks& setMarks, bool bMarks, bool bReorder)
{
    if (!memory.m_bValid || !inputs.bEligible || memory.m_pRoot != pPack || memory.m_timeStatus != timeStatus ||
        memory.m_nSensitivity != nSensitivity || memory.m_pReference != pPack->GetReference() ||
        memory.m_nCalendarEdits != CCalendarEdits::Count())
        return false;
    if (memory.m_tasks != tasks && (!bReorder || inputs.bLinksAsMemory || !ReorderMemory(memory, tasks)))
        return false;
    const bool bLinksEdited = !inputs.bLinksAsMemory && memory.m_links != inputs.links;
    // The command's own pass compared the same links with the same memory over the same tree.
    const bool bFound = bLinksEdited && !memory.m_bReorderedSinceWalk && inputs.bLinksGiven && IsCommandFound(memory, pPack);
    std::vector<char> linkEnds;
    if (bFound && CommandFound().m_linkEnds.size() == tasks.size())
        linkEnds = std::move(CommandFound().m_linkEnds);
    else if (bLinksEdited && !LinkEnds(memory.m_links, inputs.links, tasks, linkEnds))
        return false;
    std::vector<SFloatWalkPackKey> packs;
    ReadPacks(pPack, packs);
    if (bReorder ? !SameFrames(packs, memory.m_packs) : packs != memory.m_packs)
        return false;
    const size_t nTasks = tasks.size();
    std::vector<char> keyed(nTasks, 0);
    for (size_t i = 0; i < nTasks; ++i)
        keyed[i] = inputs.keys[i] == memory.m_keys[i] && (!bLinksEdited || !linkEnds[i]) ? 0 : 1;

    // The dates and resource records of the tasks the walk moves come back after it, kept
    // before each one's first move (the alignment's, a unit's redo, or the late plan's).
    CSavedTasks saved;
    saved.SaveOnMove(tasks.size());
    // The alignment's moves, made as the full walk makes them.
    bool bPlacedErased = true;
    std::vector<const CTask*> kept;
    std::vector<CSerial*> links;
    // The time sheets as the inputs read them just now: no move books any.
    std::vector<size_t> alignedMoved;
    AlignTasks(tasks, timeStatus, true, bPlacedErased, kept, links, &saved, &inputs.keys, &alignedMoved);
    // The links the moves leave violated are taken out for the passes, as the full walk takes
    // them out: the same ones as last time, or the passes' networks would differ.
    std::vector<CSerial*> violated;
    for (CSerial* pSerial : links)
        if (IsLinkViolated(pSerial))
            violated.push_back(pSerial);
    if (violated != memory.m_detached) {
        saved.Restore(tasks);
        return false;
    }
    for (CSerial* pSerial : violated)
        pSerial->Detach();
    const auto attach = [&violated, &inputs] {
        inputs.bLinksMoved = inputs.bLinksMoved || !violated.empty();
        for (CSerial* pSerial : violated) {
            CLinkEdits::Add();
            pSerial->m_pStart->m_serialsNext.AddTail(pSerial);
            pSerial->m_pFinish->m_serialsPrevious.AddTail(pSerial);
        }
    };
    // Whether the alignment's forward pass is left out, read as the full walk reads it (with
    // the violated links out); it must be as last time.
    bool bErased = bPlacedErased;
    for (const CTask* pTask : kept)
        bErased = bErased && IsKeptTaskErased(pTask, pPack->m_timeStart);
    if (bErased == memory.m_bAlignmentPass) {
        saved.Restore(tasks);
        attach();
        return false;
    }
    SFloatWalkStage aligned;
    ReadStage(tasks, aligned);

    // The tree and links are the last walk's, none taken out: the networks kept since then
    // are what builds give (unless the command's own pass took them up already).
    // Over the tree in another order they are taken to it.
    if (violated.empty() && !bLinksEdited && !memory.m_bReorderedSinceWalk)
        memory.m_nNetworksKept += CPassNetworkScope::AdoptParked(pPack, memory.m_nGeneration);
    else if (violated.empty() && !bLinksEdited && memory.m_reorderFrom.size() == nTasks)
        AdoptReordered(pPack, memory);
    // The command's own forward pass over the same tree and links may have left its network
    // to the open scope: restarted, it is what a build gives.
    CPassNetworkLease forwardLease(pPack, pPack, true);
    CPassNetwork& forward = *forwardLease;
    forward.KeepForRestart();
    // The order owed since the memory was reordered (here, or before the command's own pass,
    // which may have found the forward one already: its tasks to weigh again are kept).
    std::vector<char> forwardWeighAgain, backwardWeighAgain;
    // The command's pass found this order over this network (kept in the scope and restarted
    // here, no link entered or taken out since).
    SFloatWalkDirection* pFoundForward = nullptr;
    if (bFound && CommandFound().m_bForward && IsCommandFound(memory, pPack)) {
        pFoundForward = &CommandFound().m_forward;
        CommandFound().m_bForward = false;
        ++memory.m_nForwardOrderTaken;
    }
    if ((bLinksEdited || memory.m_forward.bOrderOwed) &&
        !OrderAgain(forward, true, memory.m_forward, &forwardWeighAgain, pFoundForward,
                    bLinksEdited ? nullptr : &memory)) {
        saved.Restore(tasks);
        attach();
        return false;
    }
    if (forwardWeighAgain.empty())
        forwardWeighAgain.swap(memory.m_forward.weighAgain);
    std::vector<char> seeds(nTasks, 0), changed, redone;
    qint64& nUnits = memory.m_nUnitsRedone;
    const std::vector<qint64> noEarly;
    // The alignment's forward pass in mode 0 from the pack's start.
    std::vector<char> zeroChanged(nTasks, 0);
    if (memory.m_bAlignmentPass) {
        for (size_t i = 0; i < nTasks; ++i)
            seeds[i] = keyed[i] || aligned.start[i] != memory.m_aligned.start[i] ||
                       aligned.finish[i] != memory.m_aligned.finish[i];
        RedoStage(forward, memory.m_forward, true, 0, pPack->m_timeStart, seeds, aligned, memory.m_zero, noEarly,
                  zeroChanged, redone, nUnits, &saved);
    } else {
        for (size_t i = 0; i < nTasks; ++i)
            zeroChanged[i] = aligned.start[i] != memory.m_zero.start[i] || aligned.finish[i] != memory.m_zero.finish[i];
        memory.m_zero = aligned;
    }
    memory.m_aligned = std::move(aligned);
    // The full walk aligns again after its forward pass (ControlTime) until a round takes out
    // no link and its pass gives back the plan before it: a walk that needs more is owed in
    // full. A round that moves tasks is passed again from where it leaves them, over the
    // units those moves and the first pass's reach, and must give the first pass's plan.
    std::vector<size_t> again;
    bool bSettled = AlignAgain(tasks, timeStatus, alignedMoved, memory.m_aligned, memory.m_zero, inputs.keys, saved, again);
    // Where the alignment's pass was left out, a second round's pass would not be.
    if (bSettled && !again.empty() && !memory.m_bAlignmentPass)
        bSettled = false;
    if (bSettled && !again.empty()) {
        SFloatWalkStage entry = memory.m_zero;
        for (const size_t i : again) {
            entry.start[i] = tasks[i]->m_timeStart;
            entry.finish[i] = tasks[i]->m_timeFinish;
        }
        for (size_t i = 0; i < nTasks; ++i)
            seeds[i] = entry.start[i] != memory.m_aligned.start[i] || entry.finish[i] != memory.m_aligned.finish[i];
        SFloatWalkStage passedAgain = memory.m_zero;
        std::vector<char> againChanged, againRedone;
        RedoStage(forward, memory.m_forward, true, 0, pPack->m_timeStart, seeds, entry, passedAgain, noEarly,
                  againChanged, againRedone, nUnits, &saved);
        bSettled = std::find(againChanged.begin(), againChanged.end(), 1) == againChanged.end();
    }
    if (!bSettled) {
        saved.Restore(tasks);
        attach();
        return false;
    }
    // The early plan in mode 2 from the status date: a task placed anew starts from its
    // limits alone, wherever it stood; the others start where the last stage left them.
    for (size_t i = 0; i < nTasks; ++i)
        seeds[i] = keyed[i] || (zeroChanged[i] && !IsPlacedTask(tasks[i]));
    std::vector<char> earlyChanged;
    RedoStage(forward, memory.m_forward, true, 2, timeStatus, seeds, memory.m_zero, memory.m_early, noEarly,
              earlyChanged, redone, nUnits, &saved);
    qint64 timeEarlyFinish = 0;
    for (size_t i = 0; i < nTasks; ++i)
        timeEarlyFinish = std::max(timeEarlyFinish, memory.m_early.finish[i]);
    const qint64 timeRootFinish = pPack->m_timeFinish;
    if (pPack->m_bFixTime || tasks.empty())
        timeEarlyFinish = timeRootFinish;
    const bool bOneFrame = timeEarlyFinish == timeRootFinish;
    if (timeEarlyFinish != memory.m_timeEarlyFinish || bOneFrame != memory.m_bOneFrame) {
        // The late plan's frame moved: every task's late dates may follow.
        saved.Restore(tasks);
        attach();
        memory.m_bValid = false;
        return false;
    }

    // The late plan of the critical path, framed by the early plan's finish.
    CPassNetworkLease backwardLease(pPack, pPack, false);
    CPassNetwork& backward = *backwardLease;
    backward.KeepForRestart();
    if ((bLinksEdited || memory.m_backward.bOrderOwed) &&
        !OrderAgain(backward, false, memory.m_backward, &backwardWeighAgain, nullptr, bLinksEdited ? nullptr : &memory)) {
        saved.Restore(tasks);
        attach();
        return false;
    }
    if (backwardWeighAgain.empty())
        backwardWeighAgain.swap(memory.m_backward.weighAgain);
    for (size_t i = 0; i < nTasks; ++i)
        seeds[i] = keyed[i] || earlyChanged[i];
    pPack->m_timeFinish = timeEarlyFinish;
    std::vector<char> lateChanged, lateRedone;
    RedoStage(backward, memory.m_backward, false, 2, 0, seeds, memory.m_early, memory.m_late, memory.m_early.finish,
              lateChanged, lateRedone, nUnits, &saved);
    // A task the passes do not move takes its late finish from its successors at their
    // latest: asked again where one of them, or the task, was redone.
    std::vector<char> successorRedone(nTasks, 0);
    for (size_t j = 0; j < nTasks; ++j) {
        if (!lateRedone[j])
            continue;
        for (int k = backward.m_tasks[j].m_nFarBegin; k < backward.FarEnd(j); ++k)
            successorRedone[size_t(backward.m_links[size_t(k)].m_nFar)] = 1;
    }
    std::vector<int> lateAsked;
    std::vector<char> lateAskedMoved;
    for (size_t i = 0; i < nTasks; ++i) {
        const CTask* pTask = tasks[i];
        // The bookings, as read before the walk (it books nothing).
        const bool bMoved = pTask->m_dPercent == 0.0 && !pTask->m_bFixTime && !inputs.keys[i].m_bTimeSheet;
        bool bAsk = lateRedone[i] || keyed[i] || bMoved != memory.m_dates[i].m_bMoved;
        if (!bAsk && !bMoved)
            bAsk = successorRedone[i] || HasNoDelayLink(pTask);
        if (bAsk) {
            lateAsked.push_back(int(i));
            lateAskedMoved.push_back(bMoved ? 1 : 0);
        }
    }
    // The late plan, where LateDates reads it: the tasks asked, and for those the passes do
    // not move (BuildMaxFinishTime) the tasks joined to them by no-delay links before them, and
    // both ends of each link out of any of these. Each task found through the backward
    // network's states, which every task points at now; else the whole plan.
    std::vector<char> lateSet(nTasks, 0), chained(nTasks, 0);
    std::vector<size_t> lateTasks;
    const SPassTask* pFirstState = backward.m_tasks.data();
    const auto indexOf = [&](const CTask* pTask) -> int {
        if (!pTask || !pTask->m_pPassLink)
            return -1;
        const auto* pState = static_cast<const SPassTask*>(pTask->m_pPassLink);
        if (pState < pFirstState || pState >= pFirstState + backward.m_tasks.size() || pState->m_pTask != pTask)
            return -1;
        return int(pState - pFirstState);
    };
    const auto setLate = [&](const CTask* pTask) {
        const int i = indexOf(pTask);
        if (i < 0)
            return false;
        if (!lateSet[size_t(i)]) {
            lateSet[size_t(i)] = 1;
            lateTasks.push_back(size_t(i));
        }
        return true;
    };
    bool bWholePlan = false;
    std::vector<const CTask*> chain;
    for (size_t n = 0; n < lateAsked.size() && !bWholePlan; ++n) {
        const CTask* pAsked = tasks[size_t(lateAsked[n])];
        if (!setLate(pAsked)) {
            bWholePlan = true;
            break;
        }
        if (lateAskedMoved[n])
            continue;
        chain.assign(1, pAsked);
        chained[size_t(lateAsked[n])] = 1;
        for (size_t c = 0; c < chain.size() && !bWholePlan; ++c) {
            const CTask* pTask = chain[c];
            for (const CSerial* pSerial : pTask->m_serialsNext)
                if (!setLate(pSerial->m_pStart) || (pSerial->m_pFinish && !setLate(pSerial->m_pFinish)))
                    bWholePlan = true;
            for (const CSerial* pSerial : pTask->m_serialsPrevious) {
                if (pSerial->m_nTypeLink != typeConnectSerial1FSW || !pSerial->m_pStart)
                    continue;
                const int i = indexOf(pSerial->m_pStart);
                if (i < 0 || !setLate(pSerial->m_pFinish)) {
                    bWholePlan = true;
                    break;
                }
                if (!chained[size_t(i)]) {
                    chained[size_t(i)] = 1;
                    setLate(pSerial->m_pStart);
                    chain.push_back(pSerial->m_pStart);
                }
            }
        }
    }
    if (bWholePlan) {
        lateTasks.resize(nTasks);
        for (size_t i = 0; i < nTasks; ++i)
            lateTasks[i] = i;
    }
    for (const size_t i : lateTasks) {
        saved.SaveRecord(i, tasks[i]);
        tasks[i]->m_timeStart = memory.m_late.start[i];
        tasks[i]->m_timeFinish = memory.m_late.finish[i];
    }
    std::vector<char> lateNew(nTasks, 0);
    for (const int nAsked : lateAsked) {
        const size_t i = size_t(nAsked);
        CTask* pTask = tasks[i];
        SReserveDates& late = memory.m_dates[i];
        const SReserveDates before = late;
        LateDates(pTask, late);
        lateNew[i] = late.m_timeLateStart != before.m_timeLateStart ||
                     late.m_timeLateFinish != before.m_timeLateFinish || late.m_bMoved != before.m_bMoved;
    }
    pPack->m_timeFinish = timeRootFinish;

    // The late plan of the reserve pass, framed by the pack's own finish.
    std::vector<char>* pLastRedone = &lateRedone;
    std::vector<char> reserveChanged, reserveRedone;
    if (!bOneFrame) {
        RedoStage(backward, memory.m_backward, false, 2, 0, seeds, memory.m_early, memory.m_reserve,
                  memory.m_early.finish, reserveChanged, reserveRedone, nUnits, &saved);
        pLastRedone = &reserveRedone;
    }
    const SFloatWalkStage& last = bOneFrame ? memory.m_late : memory.m_reserve;
    for (size_t i = 0; i < nTasks; ++i) {
        SReserveFields& fields = memory.m_fields[i];
        fields.m_timeEarliestStart = memory.m_early.start[i];
        fields.m_timeLatestFinish = last.finish[i];
        if ((*pLastRedone)[i]) {
            const SPassTask& state = backward.At(int(i));
            fields.m_nViewOrder = state.m_nWaitSeq >= 0 ? 1 : 0;
            fields.m_nScheduleMark = state.m_nLimit;
            fields.m_nPassValue = state.m_nCount;
        }
    }
    saved.Restore(tasks);
    attach();

    // The marks: asked again where the early or the late finish moved, or the task changed.
    std::vector<CTask*> asked;
    std::vector<SReserveDates> askedDates;
    for (size_t i = 0; i < nTasks; ++i) {
        SReserveDates& reserve = memory.m_dates[i];
        const bool bEarly = reserve.m_timeEarlyStart != memory.m_early.start[i] ||
                            reserve.m_timeEarlyFinish != memory.m_early.finish[i];
        reserve.m_timeEarlyStart = memory.m_early.start[i];
        reserve.m_timeEarlyFinish = memory.m_early.finish[i];
        const bool bAsk = bEarly || lateNew[i] || keyed[i];
        if (!bMarks) {
            // The marks stay; this task's, once its dates or inputs moved, is owed.
            if (bAsk)
                memory.m_marksOwed[i] = 1;
            continue;
        }
        tasks[i]->m_nBuildMark = memory.m_marks[i];
        if (bAsk || (memory.m_marksOwed.size() == nTasks && memory.m_marksOwed[i])) {
            asked.push_back(tasks[i]);
            askedDates.push_back(reserve);
        }
    }
    if (bMarks)
        setMarks(asked, askedDates);
    // The path weights: summed again only where a task's weighing or values changed, when
    // the recorded order allows it; else replayed whole.
    std::vector<char> weighed;
    ReadWeighed(tasks, weighed);
    if (memory.m_forward.bWeightsInOrder && memory.m_backward.bWeightsInOrder && memory.m_weighed.size() == nTasks) {
        // Over links other than last time, also where a task's links in come in another order
        // or from other links, and at both ends of each link that differs (a task's number of
        // links out divides what it passes on).
        std::vector<char> weightsChanged(nTasks, 0);
        for (size_t i = 0; i < nTasks; ++i)
            weightsChanged[i] = weighed[i] != memory.m_weighed[i] ||
                                inputs.keys[i].m_nDuration != memory.m_keys[i].m_nDuration ||
                                inputs.keys[i].m_dWeightVolume != memory.m_keys[i].m_dWeightVolume ||
                                (bLinksEdited && linkEnds[i]);
        std::vector<char> backwardChanged = weightsChanged;
        if (forwardWeighAgain.size() == nTasks)
            for (size_t i = 0; i < nTasks; ++i)
                weightsChanged[i] = weightsChanged[i] || forwardWeighAgain[i];
        if (backwardWeighAgain.size() == nTasks)
            for (size_t i = 0; i < nTasks; ++i)
                backwardChanged[i] = backwardChanged[i] || backwardWeighAgain[i];
        RedoWeights(forward, memory.m_forward, weighed, inputs.keys, weightsChanged, memory.m_nWeightsRedone);
        RedoWeights(backward, memory.m_backward, weighed, inputs.keys, backwardChanged, memory.m_nWeightsRedone);
        WriteWeights(tasks, memory);
    } else {
        ReplayWeights(forward, memory.m_forward.record, true);
        ReplayWeights(backward, memory.m_backward.record, false);
        RememberWeights(memory.m_forward, forward);
        RememberWeights(memory.m_backward, backward);
    }
    memory.m_weighed.swap(weighed);
    for (size_t i = 0; i < nTasks; ++i) {
        CTask* pTask = tasks[i];
        const SReserveFields& kept = memory.m_fields[i];
        pTask->m_timeEarliestStart = kept.m_timeEarliestStart;
        pTask->m_timeLatestFinish = kept.m_timeLatestFinish;
        pTask->m_nViewOrder = kept.m_nViewOrder;
        pTask->m_nScheduleMark = kept.m_nScheduleMark;
        pTask->m_nPassValue = kept.m_nPassValue;
        pTask->m_pPassLink = nullptr;
    }
    dates = memory.m_dates;
    const bool bLinksAsRead = violated.empty() && !inputs.bLinksMoved;
    Remember(memory, pPack, tasks, inputs, timeStatus, nSensitivity, bLinksAsRead, bMarks);
    if (bLinksAsRead)
        CPassNetworkScope::ParkAtEnd(pPack, memory.m_nGeneration);
    ++memory.m_nIncremental;
    if (bLinksEdited)
        ++memory.m_nLinkEditsInPart;
    if (!bMarks)
        ++memory.m_nReserveInPart;
    return true;
}

} // namespace

bool PassForwardInPart(CPack* pPack, SFloatWalkMemory& memory, bool bReorder)
{
    ForgetCommandFound();
    // The walk's alignment pass is this pass (mode 0 from the pack's start over the same
    // network) where it ran with no link taken out: its entry and outcome are the last ones.
    if (!memory.m_bValid || memory.m_pRoot != pPack || pPack->m_pParent != nullptr || !memory.m_bAlignmentPass ||
        !memory.m_detached.empty() || memory.m_pReference != pPack->GetReference() ||
        memory.m_nCalendarEdits != CCalendarEdits::Count())
        return false;
    std::vector<CTask*> tasks;
    tasks.reserve(memory.m_tasks.size());
    PassTreeTasks(pPack, tasks);
    if (tasks != memory.m_tasks && (!bReorder || !ReorderMemory(memory, tasks)))
        return false;
    // The order owed since a reorder is found again below, where asked.
    if (memory.m_forward.bOrderOwed && !bReorder)
        return false;
    std::vector<SFloatWalkPackKey> packs;
    ReadPacks(pPack, packs);
    if (bReorder ? !SameFrames(packs, memory.m_packs) : packs != memory.m_packs)
        return false;
    const size_t nTasks = tasks.size();
    const SFloatWalkStage& entryBefore = memory.m_aligned;
    const SFloatWalkStage& outBefore = memory.m_zero;
    if (entryBefore.start.size() != nTasks || outBefore.start.size() != nTasks)
        return false;
    // The links in the order the walk read them, each task's inputs, and the seeds: a task
    // whose inputs or entry differ, or that the pass moved last time (it may stay now). A
    // large tree is read in ranges on several threads, each range's links into a list of its
    // own; the tasks are only read (the root's configuration is made before).
    pPack->GetConfig();
    const size_t nRanges = ScanRanges(nTasks, memory.m_nScanMinTasks);
    thread_local std::vector<std::vector<SFloatWalkLinkKey>> t_rangeLinks;
    std::vector<std::vector<SFloatWalkLinkKey>>& rangeLinks = t_rangeLinks;
    if (rangeLinks.size() < nRanges)
        rangeLinks.resize(nRanges);
    std::vector<char> seeds(nTasks, 0);
    std::vector<char> rangeMoved(nRanges, 1);
    RunOnThreads(nRanges, [&](size_t r) {
        const size_t nFirst = nTasks * r / nRanges, nLast = nTasks * (r + 1) / nRanges;
        std::vector<SFloatWalkLinkKey>& own = rangeLinks[r];
        own.clear();
        SFloatWalkTaskKey key;
        for (size_t i = nFirst; i < nLast; ++i) {
            const CTask* pTask = tasks[i];
            if (i + 8 < nLast)
                PassFetchTask(tasks[i + 8]);
            if (!IsMovedAsDates(pTask)) {
                rangeMoved[r] = 0;
                return;
            }
            for (const CSerial* pSerial : pTask->m_serialsNext)
                own.push_back(LinkKey(pSerial));
            for (const CSerial* pSerial : pTask->m_serialsPrevious)
                own.push_back(LinkKey(pSerial));
            const SFloatWalkTaskKey& keyBefore = memory.m_keys[i];
            ReadPassKey(pTask, key);
            key.m_dWeightVolume = keyBefore.m_dWeightVolume;
            key.m_bTimeSheet = keyBefore.m_bTimeSheet;
            seeds[i] = !(key == keyBefore) || pTask->m_timeStart != entryBefore.start[i] ||
                       pTask->m_timeFinish != entryBefore.finish[i] || outBefore.start[i] != entryBefore.start[i] ||
                       outBefore.finish[i] != entryBefore.finish[i];
        }
    });
    if (std::find(rangeMoved.begin(), rangeMoved.end(), 0) != rangeMoved.end())
        return false;
    const std::vector<SFloatWalkLinkKey>& links = memory.m_links;
    size_t nLink = 0;
    bool bLinksEdited = false;
    for (size_t r = 0; r < nRanges; ++r) {
        const std::vector<SFloatWalkLinkKey>& own = rangeLinks[r];
        bLinksEdited = bLinksEdited || nLink + own.size() > links.size() ||
                       !std::equal(own.begin(), own.end(), links.begin() + qsizetype(nLink));
        nLink += own.size();
    }
    bLinksEdited = bLinksEdited || nLink != links.size();
    // Once a link differs, the links now are read for LinkEnds.
    std::vector<SFloatWalkLinkKey> linksNow;
    if (bLinksEdited) {
        linksNow = TakeSpareKeys<SFloatWalkLinkKey>();
        ReserveKeys(linksNow, nLink);
        for (size_t r = 0; r < nRanges; ++r)
            linksNow.insert(linksNow.end(), rangeLinks[r].begin(), rangeLinks[r].end());
    }
    // Links entered, taken out or changed since (but no-delay ones): the pass's order is
    // found again over the network of the links now, and the tasks at their ends are redone.
    std::vector<char> linkEnds;
    if (bLinksEdited) {
        if (!LinkEnds(links, linksNow, tasks, linkEnds))
            return false;
        for (size_t i = 0; i < nTasks; ++i)
            seeds[i] = seeds[i] || linkEnds[i];
    } else {
        // The tree and links are the walk's: its networks, kept since, are what builds give
        // (not over a tree in another order).
        if (!memory.m_bReorderedSinceWalk)
            memory.m_nNetworksKept += CPassNetworkScope::AdoptParked(pPack, memory.m_nGeneration);
        else if (memory.m_reorderFrom.size() == nTasks)
            AdoptReordered(pPack, memory);
        CPassNetworkScope::NoteLinksFound(pPack, memory.m_nGeneration);
    }

    CTaskMoveAnswers answers; // no calendar changes in the pass
    SFloatWalkStage entry;
    ReadStage(tasks, entry);
    // A task the redo does not reach stands where it stood and where the last pass left it.
    SFloatWalkStage out = entry;
    CPassNetworkLease lease(pPack, pPack, true);
    CPassNetwork& net = *lease;
    net.KeepForRestart();
    SFloatWalkDirection again;
    bool bOrderFound = false;
    if (bLinksEdited) {
        if (!OrderAgain(net, true, again))
            return false;
    } else if (memory.m_forward.bOrderOwed) {
        // Over the tree in its new order: found again once, for this pass and the walk after.
        std::vector<char> weighAgain;
        if (!OrderAgain(net, true, memory.m_forward, &weighAgain, nullptr, &memory))
            return false;
        memory.m_forward.weighAgain.swap(weighAgain);
        bOrderFound = true;
    }
    std::vector<char> changed, redone;
    const std::vector<qint64> noEarly;
    RedoStage(net, bLinksEdited ? again : memory.m_forward, true, 0, pPack->m_timeStart, seeds, entry, out, noEarly,
              changed, redone, memory.m_nCommandUnitsRedone);
    ++memory.m_nCommandInPart;
    if (bOrderFound || memory.m_bReorderedSinceWalk)
        ++memory.m_nCommandReordered;
    if (bLinksEdited) {
        ++memory.m_nCommandLinkEditsInPart;
        // The walk at the bracket's end reads the same links and finds the same order over
        // this network (RedoStage leaves the order as it found it).
        SCommandFound& found = CommandFound();
        found.m_pMemory = &memory;
        found.m_nGeneration = memory.m_nGeneration;
        found.m_pRoot = pPack;
        found.m_links = std::move(linksNow);
        found.m_linkEnds = std::move(linkEnds);
        found.m_forward = std::move(again);
        found.m_bLinks = true;
        found.m_bForward = true;
        CPassNetworkScope::NoteLinksFound(pPack, FoundTag(memory));
    }
    return true;
}

namespace
{
void WalkReserve(CPack* pPack, qint64 timeStatus, std::vector<SReserveDates>& dates, const SetMarks& setMarks,
                 SPassReport* pReport, SFloatWalkMemory* pMemory, bool bMarks);
} // namespace

SFloatWalkMemory& ThreadFloatWalkMemory()
{
    thread_local SFloatWalkMemory memory;
    return memory;
}

void PassReserveWithMarks(CPack* pPack, qint64 timeStatus, std::vector<SReserveDates>& dates, const SetMarks& setMarks,
                          SPassReport* pReport)
{
    PassReserveWithMarks(pPack, timeStatus, dates, setMarks, pReport, nullptr);
}

void PassReserveWithMarks(CPack* pPack, qint64 timeStatus, std::vector<SReserveDates>& dates, const SetMarks& setMarks,
                          SPassReport* pReport, SFloatWalkMemory* pMemory)
{
    WalkReserve(pPack, timeStatus, dates, setMarks, pReport, pMemory, true);
}

void PassReserveInPart(CPack* pPack, qint64 timeStatus, SFloatWalkMemory& memory)
{
    CTraceScope scope(u"BuildReserveTime");
    if (pPack == nullptr)
        return;
    // Not read after the walk: one list per thread (see BuildCriticalPathAndReserveTime).
    thread_local std::vector<SReserveDates> t_dates;
    WalkReserve(pPack, timeStatus, t_dates, SetMarks(), nullptr, &memory, false);
}

namespace
{

// PassReserveWithMarks; without bMarks, PassReserveInPart.
void WalkReserve(CPack* pPack, qint64 timeStatus, std::vector<SReserveDates>& dates, const SetMarks& setMarks,
                 SPassReport* pReport, SFloatWalkMemory* pMemory, bool bMarks)
{
    dates.clear();
    if (pPack == nullptr)
        return;
    CTaskMoveAnswers answers; // no calendar changes in the passes below
    std::vector<CTask*> tasks;
    PassTreeTasks(pPack, tasks);
    const qint64 nSensitivity = g_settings.Editor.nCriticalPathSensitivity;
    SWalkInputs inputs;
    if (pMemory) {
        // As many links as last time, most likely.
        // The command's own pass in this scope found the links as the memory holds them.
        inputs.bLinksAsMemory = pMemory->m_bValid && CPassNetworkScope::AreLinksFound(pPack, pMemory->m_nGeneration);
        if (inputs.bLinksAsMemory) {
            ++pMemory->m_nLinksNotRead;
        } else if (CommandFound().m_bLinks && IsCommandFound(*pMemory, pPack)) {
            // Read by the command's own pass in this scope, other than the memory's.
            KeepSpareKeys(inputs.links);
            inputs.links = std::move(CommandFound().m_links);
            CommandFound().m_bLinks = false;
            inputs.bLinksGiven = true;
            ++pMemory->m_nLinksNotRead;
        } else {
            ReserveKeys(inputs.links, pMemory->m_links.size() + 64);
        }
        ReadInputs(pPack, tasks, inputs, pMemory->m_nScanMinTasks);
        if (WalkIncrement(pPack, timeStatus, tasks, inputs, nSensitivity, *pMemory, dates, setMarks, bMarks, !bMarks))
            return;
        pMemory->m_bValid = false;
        ++pMemory->m_nFull;
    }
    CSavedTasks saved;
    saved.Save(tasks);
    for (CTask* pTask : tasks) {
        pTask->m_timeEarliestStart = timeMax;
        pTask->m_timeLatestFinish = 0;
    }

    // The early plan, shared: neither the alignment nor the forward pass reads build marks
    // but for the weights.
    CSerials listDetached;
    std::optional<CPassNetworkLease> forward;
    SFloatWalkStage aligned;
    const bool bAligned = ControlTime(pPack, timeStatus, &listDetached, pReport, false, &forward, true, &tasks,
                                      pMemory ? &aligned : nullptr);
    CPassNetwork& forwardNet = **forward;
    if (bAligned)
        forwardNet.Restart();
    SFloatWalkStage zero;
    if (pMemory)
        ReadStage(tasks, zero);
    SPassRecord recordForward;
    StartRecord(recordForward, forwardNet);
    recordForward.m_bUnits = pMemory != nullptr;
    forwardNet.m_pRecord = &recordForward;
    SPassReport reportForward;
    PassForward(forwardNet, 2, timeStatus, &reportForward, true);
    forwardNet.m_pRecord = nullptr;

    // The critical path frames the late plan by the early plan's finish, the reserve pass by
    // the pack's own: one backward pass when both are the same, else two from the early plan.
    const qint64 timeRootFinish = pPack->m_timeFinish;
    qint64 timeEarlyFinish = 0;
    dates.resize(tasks.size());
    for (size_t i = 0; i < tasks.size(); ++i) {
        dates[i].m_timeEarlyStart = tasks[i]->m_timeStart;
        dates[i].m_timeEarlyFinish = tasks[i]->m_timeFinish;
        timeEarlyFinish = std::max(timeEarlyFinish, tasks[i]->m_timeFinish);
    }
    if (pPack->m_bFixTime || tasks.empty())
        timeEarlyFinish = timeRootFinish;
    const bool bOneFrame = timeEarlyFinish == timeRootFinish;
    CSavedTasks early;
    if (!bOneFrame)
        early.Save(tasks);
    pPack->m_timeFinish = timeEarlyFinish;
    std::optional<CPassNetworkLease> backward;
    SPassRecord recordBackward;
    SPassReport reportBackward;
    RecordedBackward(pPack, backward, recordBackward, &reportBackward, pMemory != nullptr);
    SFloatWalkStage late;
    if (pMemory)
        ReadStage(tasks, late);
    for (size_t i = 0; i < tasks.size(); ++i)
        LateDates(tasks[i], dates[i]);
    pPack->m_timeFinish = timeRootFinish;
    SFloatWalkStage reserve;
    if (!bOneFrame) {
        early.Restore(tasks);
        for (CTask* pTask : tasks)
            pTask->m_timeLatestFinish = pTask->m_timeFinish;
        RecordedBackward(pPack, backward, recordBackward, &reportBackward, pMemory != nullptr);
        if (pMemory)
            ReadStage(tasks, reserve);
    }
    std::vector<SReserveFields> fields(tasks.size());
    for (size_t i = 0; i < tasks.size(); ++i) {
        const CTask* pTask = tasks[i];
        fields[i] = {pTask->m_timeEarliestStart, pTask->m_timeLatestFinish, pTask->m_nViewOrder, pTask->m_nScheduleMark,
                     pTask->m_nPassValue};
    }

    saved.Restore(tasks);
    for (CSerial* pSerial : listDetached) {
        CLinkEdits::Add();
        pSerial->m_pStart->m_serialsNext.AddTail(pSerial);
        pSerial->m_pFinish->m_serialsPrevious.AddTail(pSerial);
    }

    if (bMarks)
        setMarks(tasks, dates);
    ReplayWeights(forwardNet, recordForward, true);
    ReplayWeights(**backward, recordBackward, false);
    if (pMemory) {
        SFloatWalkMemory& memory = *pMemory;
        memory.m_forward.record = std::move(recordForward);
        memory.m_backward.record = std::move(recordBackward);
        // Both directions are indexed, whatever the first gives.
        const bool bForwardSound = IndexDirection(memory.m_forward, forwardNet);
        const bool bBackwardSound = IndexDirection(memory.m_backward, **backward);
        const bool bSound = bForwardSound && bBackwardSound;
        RememberWeights(memory.m_forward, forwardNet);
        RememberWeights(memory.m_backward, **backward);
        ReadWeighed(tasks, memory.m_weighed);
        memory.m_bValid = bSound && inputs.bEligible && !reportForward.m_bCycle &&
                          !reportBackward.m_bCycle && forwardNet.m_tasks.size() == tasks.size() &&
                          (*backward)->m_tasks.size() == tasks.size();
        memory.m_detached.clear();
        for (CSerial* pSerial : listDetached)
            memory.m_detached.push_back(pSerial);
        memory.m_bAlignmentPass = bAligned;
        memory.m_bOneFrame = bOneFrame;
        memory.m_timeEarlyFinish = timeEarlyFinish;
        memory.m_aligned = std::move(aligned);
        memory.m_zero = std::move(zero);
        memory.m_early.start.resize(tasks.size());
        memory.m_early.finish.resize(tasks.size());
        for (size_t i = 0; i < tasks.size(); ++i) {
            memory.m_early.start[i] = dates[i].m_timeEarlyStart;
            memory.m_early.finish[i] = dates[i].m_timeEarlyFinish;
        }
        memory.m_late = std::move(late);
        memory.m_reserve = std::move(reserve);
        memory.m_dates = dates;
        memory.m_fields = fields;
        const bool bLinksAsRead = listDetached.IsEmpty() && !inputs.bLinksMoved;
        Remember(memory, pPack, tasks, inputs, timeStatus, nSensitivity, bLinksAsRead, bMarks);
        if (!bMarks) {
            // No mark is known for the dates of this walk: the next walk with marks asks all.
            memory.m_marks.assign(tasks.size(), 0);
            memory.m_marksOwed.assign(tasks.size(), 1);
        }
        // The networks of both directions were built over the tree and links as read.
        if (bLinksAsRead && memory.m_bValid)
            CPassNetworkScope::ParkAtEnd(pPack, memory.m_nGeneration);
    }
    if (pReport) {
        pReport->m_bCycle = pReport->m_bCycle || reportForward.m_bCycle || reportBackward.m_bCycle;
        pReport->m_listUnplacedIds += reportForward.m_listUnplacedIds;
        pReport->m_listUnplacedIds += reportBackward.m_listUnplacedIds;
        pReport->m_nChainLimitHits += reportForward.m_nChainLimitHits + reportBackward.m_nChainLimitHits;
    }
    for (size_t i = 0; i < tasks.size(); ++i) {
        CTask* pTask = tasks[i];
        const SReserveFields& kept = fields[i];
        pTask->m_timeEarliestStart = kept.m_timeEarliestStart;
        pTask->m_timeLatestFinish = kept.m_timeLatestFinish;
        pTask->m_nViewOrder = kept.m_nViewOrder;
        pTask->m_nScheduleMark = kept.m_nScheduleMark;
        pTask->m_nPassValue = kept.m_nPassValue;
        pTask->m_pPassLink = nullptr;
    }
}

} // namespace

void BuildReserveTime(CPack* pPack, qint64 timeStatus, SPassReport* pReport)
{
    CTraceScope scope(u"BuildReserveTime");
    if (pPack == nullptr)
        return;
    std::vector<CTask*> tasks;
    PassTreeTasks(pPack, tasks);
    Reserve(pPack, timeStatus, pReport, nullptr, tasks);
}

void PassReserveDates(CPack* pPack, qint64 timeStatus, const std::vector<CTask*>& tasks,
                      std::vector<SReserveDates>& dates, SPassReport* pReport)
{
    dates.clear();
    if (pPack == nullptr)
        return;
    Reserve(pPack, timeStatus, pReport, &dates, tasks);
}

void BuildControlTime(CPack* pPack, qint64 timeControl, CSerials* pSerials, SPassReport* pReport)
{
    ControlTime(pPack, timeControl, pSerials, pReport, true, nullptr);
}

namespace
{

bool ControlTime(CPack* pPack, qint64 timeControl, CSerials* pSerials, SPassReport* pReport, bool bWeights,
                 std::optional<CPassNetworkLease>* pNetwork, bool bSkipErased, const std::vector<CTask*>* pTasks,
                 SFloatWalkStage* pAligned)
{
    CTraceScope scope(u"BuildControlTime");
    if (pPack == nullptr)
        return false;
    CTaskMoveAnswers answers;
    std::vector<CTask*> ownTasks;
    if (!pTasks) {
        PassTreeTasks(pPack, ownTasks);
        pTasks = &ownTasks;
    }
    const std::vector<CTask*>& listTasks = *pTasks;

    CPack* pRoot = pPack->GetRootPack() ? pPack->GetRootPack() : pPack;
    // Where the caller may leave the forward pass out over the pack's own tree (every task
    // of it inside that pass), the walk also takes the tasks placed anew through the test
    // that the repair of the links cannot change, and keeps the others for the rest of it.
    const bool bErasedInWalk = bSkipErased && pNetwork && pRoot == pPack;
    bool bPlacedErased = true;
    std::vector<const CTask*> kept;
    std::vector<CSerial*> links;
    AlignTasks(listTasks, timeControl, bErasedInWalk, bPlacedErased, kept, links);
    // Takes out the links that a begun successor violates; whether there were any.
    const auto takeOutViolated = [pSerials](const std::vector<CSerial*>& into) {
        bool bTaken = false;
        for (CSerial* pSerial : into) {
            if (!IsLinkViolated(pSerial))
                continue;
            bTaken = true;
            if (pSerials) {
                pSerial->Detach();
                pSerials->AddTail(pSerial);
            } else {
                DeleteSerial(pSerial);
            }
        }
        return bTaken;
    };
    takeOutViolated(links);
    const auto readAligned = [pAligned, &listTasks] {
        if (!pAligned)
            return;
        pAligned->start.resize(listTasks.size());
        pAligned->finish.resize(listTasks.size());
        for (size_t i = 0; i < listTasks.size(); ++i) {
            pAligned->start[i] = listTasks[i]->m_timeStart;
            pAligned->finish[i] = listTasks[i]->m_timeFinish;
        }
    };
    readAligned();

    // A kept network restarts in the first walk of the pass that runs on it next (this one's
    // or the caller's); the check below reads no state but the tasks and their side.
    const auto leaseNetwork = [&]() -> CPassNetwork& {
        pNetwork->reset();
        pNetwork->emplace(pRoot, pRoot, true, true);
        CPassNetwork& net = *pNetwork->value();
        if (!net.IsRestartPending())
            net.KeepForRestart();
        return net;
    };
    bool bPassed = true;
    if (!pNetwork) {
        PassForward(pRoot, 0, pRoot->m_timeStart, pReport, bWeights);
    } else {
        CPassNetwork& net = leaseNetwork();
        const auto isErased = [&] {
            if (!bErasedInWalk)
                return IsAlignmentPassErased(net, pRoot->m_timeStart);
            if (!bPlacedErased)
                return false;
            for (const CTask* pTask : kept)
                if (!IsKeptTaskErased(pTask, pRoot->m_timeStart))
                    return false;
            return true;
        };
        if (bSkipErased && isErased()) {
            if (pReport)
                ++pReport->m_nAlignmentPassesLeftOut;
            bPassed = false;
        } else {
            PassForward(net, 0, pRoot->m_timeStart, pReport, bWeights);
        }
    }

    // The forward pass may have moved an unbegun predecessor later and pushed a begun task
    // past the control time through a link that held before: align again, with the links
    // checked where the tasks stand now, until nothing moves. A round that takes out no link
    // and whose pass gives back the plan before it ends it (a task its frame holds off the
    // control time moves there and back); so does any round after the first one again that
    // takes out no link: the next one would give the same plan, and what then lies off the
    // control time is there by its frame.
    SFloatWalkStage before;
    for (bool bFirst = true;; bFirst = false) {
        ReadStage(listTasks, before);
        bool bUnused = true;
        std::vector<const CTask*> none;
        links.clear();
        const size_t nMoved = AlignTasks(listTasks, timeControl, false, bUnused, none, links);
        const bool bTaken = takeOutViolated(links);
        if (nMoved == 0 && !bTaken)
            break;
        readAligned();
        if (pNetwork)
            PassForward(leaseNetwork(), 0, pRoot->m_timeStart, pReport, bWeights);
        else
            PassForward(pRoot, 0, pRoot->m_timeStart, pReport, bWeights);
        bPassed = true;
        if (!bTaken && (!bFirst || IsAtStage(listTasks, before)))
            break;
    }
    return bPassed;
}

size_t AlignTasks(const std::vector<CTask*>& listTasks, qint64 timeControl, bool bErasure, bool& bPlacedErased,
                  std::vector<const CTask*>& kept, std::vector<CSerial*>& links, CSavedTasks* pSaved,
                  const std::vector<SFloatWalkTaskKey>* pKeys, std::vector<size_t>* pMoved)
{
    size_t nMoved = 0;
    const auto count = [&nMoved, pMoved](size_t i, bool bMoved) {
        if (!bMoved)
            return;
        ++nMoved;
        if (pMoved)
            pMoved->push_back(i);
    };
    // Behind the control time: what should have begun by then starts at it.
    for (size_t i = 0; i < listTasks.size(); ++i) {
        CTask* pTask = listTasks[i];
        if (pTask->m_dPercent == 1.0)
            continue;
        const bool bTimeSheet = pKeys ? (*pKeys)[i].m_bTimeSheet : pTask->HasEmployeeTimeSheet();
        count(i, AlignTask(pTask, i, timeControl, false, bTimeSheet, pSaved));
    }
    // Ahead of the control time: reported progress beyond it comes back to it. A task's move
    // changes no other task, so the same walk gathers the links into it that a begun
    // successor already violates (a task's incoming links all end at it).
    for (size_t i = 0; i < listTasks.size(); ++i) {
        CTask* pTask = listTasks[i];
        if (pTask->m_dPercent != 0.0)
            count(i, AlignTask(pTask, i, timeControl, true, pTask->HasEmployeeTimeSheet(), pSaved));
        if (pTask->m_dPercent > 0.0)
            for (CSerial* pSerial : pTask->m_serialsPrevious)
                links.push_back(pSerial);
        if (!bErasure)
            continue;
        if (!IsPlacedTask(pTask))
            kept.push_back(pTask);
        else if (bPlacedErased && !IsPlacedTaskErased(pTask))
            bPlacedErased = false;
    }
    if (pMoved) {
        std::sort(pMoved->begin(), pMoved->end());
        pMoved->erase(std::unique(pMoved->begin(), pMoved->end()), pMoved->end());
    }
    return nMoved;
}

bool AlignTask(CTask* pTask, size_t i, qint64 timeControl, bool bAhead, bool bTimeSheet, CSavedTasks* pSaved)
{
    if (pTask->m_dPercent == (bAhead ? 0.0 : 1.0) || bTimeSheet)
        return false;
    const qint64 timeProgress = pTask->GetProgressTime();
    if (bAhead ? timeProgress <= timeControl : timeProgress >= timeControl)
        return false;
    // Not begun behind, complete ahead: the start or the finish goes to the control time;
    // a begun task is shifted where its progress is off by more than the tolerance.
    const bool bEnd = pTask->m_dPercent == (bAhead ? 1.0 : 0.0);
    if (!bEnd && !IsOffTrack(bAhead ? pTask->m_dPercent - pTask->GetPercentAtTime(timeControl)
                                    : pTask->GetPercentAtTime(timeControl) - pTask->m_dPercent))
        return false;
    const qint64 timeStart = pTask->m_timeStart;
    const qint64 timeFinish = pTask->m_timeFinish;
    if (pSaved)
        pSaved->SaveRecord(i, pTask);
    if (!bEnd)
        pTask->MoveProgressToTime(timeControl);
    else if (bAhead)
        pTask->ChangeFinishTime(timeControl);
    else
        pTask->ChangeStartTime(timeControl);
    return pTask->m_timeStart != timeStart || pTask->m_timeFinish != timeFinish;
}

bool AlignAgain(const std::vector<CTask*>& tasks, qint64 timeControl, const std::vector<size_t>& alignedMoved,
                const SFloatWalkStage& aligned, const SFloatWalkStage& passed,
                const std::vector<SFloatWalkTaskKey>& keys, CSavedTasks& saved, std::vector<size_t>& again)
{
    again.clear();
    std::vector<size_t> asked;
    for (size_t i = 0; i < tasks.size(); ++i)
        if (aligned.start[i] != passed.start[i] || aligned.finish[i] != passed.finish[i])
            asked.push_back(i);
    for (const size_t i : asked) {
        saved.SaveRecord(i, tasks[i]);
        tasks[i]->m_timeStart = passed.start[i];
        tasks[i]->m_timeFinish = passed.finish[i];
    }
    const size_t nPassMoved = asked.size();
    asked.insert(asked.end(), alignedMoved.begin(), alignedMoved.end());
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    // As the round moves them: behind the control time, then ahead of it.
    for (const bool bAhead : {false, true})
        for (const size_t i : asked)
            if (AlignTask(tasks[i], i, timeControl, bAhead, keys[i].m_bTimeSheet, &saved))
                again.push_back(i);
    if (nPassMoved == 0 && again.empty())
        return true;
    for (const size_t i : asked) {
        const CTask* pTask = tasks[i];
        if (pTask->m_timeStart == aligned.start[i] && pTask->m_timeFinish == aligned.finish[i])
            continue;
        for (const CSerial* pSerial : pTask->m_serialsPrevious)
            if (IsLinkViolated(pSerial))
                return false;
        for (const CSerial* pSerial : pTask->m_serialsNext)
            if (IsLinkViolated(pSerial))
                return false;
    }
    std::sort(again.begin(), again.end());
    again.erase(std::unique(again.begin(), again.end()), again.end());
    return true;
}

bool IsLinkViolated(const CSerial* pSerial)
{
    const CTask* pA = pSerial->m_pStart;
    const CTask* pB = pSerial->m_pFinish;
    if (pA == nullptr || pB == nullptr || pB->m_dPercent <= 0.0)
        return false;
    const int nType = pSerial->m_nTypeLink;
    const qint64 timeA =
        (nType == typeConnectSerial2SS || nType == typeConnectSerial4SF) ? pA->m_timeStart : pA->m_timeFinish;
    const qint64 timeB =
        (nType == typeConnectSerial3FF || nType == typeConnectSerial4SF) ? pB->m_timeFinish : pB->m_timeStart;
    return timeB < CSerialDelay(pSerial).After(timeA);
}

} // namespace
