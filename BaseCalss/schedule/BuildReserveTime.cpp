// Secondary dates of a placed plan: reserve (earliest start, latest finish), alignment with
// the control time, and the critical path.
#include "BaseCalss/model/LinkEdits.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskMoveAnswers.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "foundation/Logger.h"
#include "foundation/TraceScope.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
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
bool ControlTime(CPack* pPack, qint64 timeControl, CSerials* pSerials, SPassReport* pReport, bool bWeights,
                 std::optional<CPassNetworkLease>* pNetwork, bool bSkipErased = false,
                 const std::vector<CTask*>* pTasks = nullptr);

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
            const CResource& resource = pTask->m_resource;
            if (!HasVirtuals(resource))
                continue;
            if (pTask->IsRedistributionDynamic()) {
                auto pRecord = std::make_unique<CResource>();
                pRecord->Copy(resource);
                m_records.emplace_back(i, std::move(pRecord));
                continue;
            }
            for (CResourceVirtual* pVirtual : resource.GetResourceVirtuals(typeResourceEmployee))
                m_volumes.push_back({pVirtual, pVirtual->m_nVolume, pVirtual->m_nVolumeOpen,
                                     pVirtual->m_nVolumeCompensator, pVirtual->m_dUtilization,
                                     pVirtual->m_dUtilizationAdd});
        }
    }

    void Restore(const std::vector<CTask*>& tasks)
    {
        for (size_t i = 0; i < tasks.size(); ++i) {
            tasks[i]->m_timeStart = m_dates[i].m_timeStart;
            tasks[i]->m_timeFinish = m_dates[i].m_timeFinish;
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
    struct SDates {
        qint64 m_timeStart = 0;
        qint64 m_timeFinish = 0;
    };
    std::vector<SDates> m_dates; // by task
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
    const bool bAligned = ControlTime(pPack, timeStatus, &listDetached, pReport, false,
                                      bWholeTree ? &network : nullptr, bWholeTree, &tasks);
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

// What the reserve pass leaves in a task's work fields.
struct SReserveFields {
    qint64 m_timeEarliestStart = 0;
    qint64 m_timeLatestFinish = 0;
    qint64 m_nViewOrder = 0;
    qint64 m_nScheduleMark = 0;
    qint64 m_nPassValue = 0;
};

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
                      SPassReport* pReport)
{
    if (network) {
        (*network)->Restart();
    } else {
        network.emplace(pPack, pPack, false);
        (*network)->KeepForRestart();
    }
    CPassNetwork& net = **network;
    StartRecord(record, net);
    net.m_pRecord = &record;
    PassBackward(net, 2, pReport);
    net.m_pRecord = nullptr;
}

} // namespace

void PassReserveWithMarks(
    CPack* pPack, qint64 timeStatus, std::vector<SReserveDates>& dates,
    const std::function<void(const std::vector<CTask*>&, const std::vector<SReserveDates>&)>& setMarks,
    SPassReport* pReport)
{
    dates.clear();
    if (pPack == nullptr)
        return;
    CTaskMoveAnswers answers; // no calendar changes in the passes below
    std::vector<CTask*> tasks;
    PassTreeTasks(pPack, tasks);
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
    const bool bAligned = ControlTime(pPack, timeStatus, &listDetached, pReport, false, &forward, true, &tasks);
    CPassNetwork& forwardNet = **forward;
    if (bAligned)
        forwardNet.Restart();
    SPassRecord recordForward;
    StartRecord(recordForward, forwardNet);
    forwardNet.m_pRecord = &recordForward;
    PassForward(forwardNet, 2, timeStatus, pReport, true);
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
    RecordedBackward(pPack, backward, recordBackward, pReport);
    for (size_t i = 0; i < tasks.size(); ++i) {
        CTask* pTask = tasks[i];
        SReserveDates& late = dates[i];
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
    pPack->m_timeFinish = timeRootFinish;
    if (!bOneFrame) {
        early.Restore(tasks);
        for (CTask* pTask : tasks)
            pTask->m_timeLatestFinish = pTask->m_timeFinish;
        RecordedBackward(pPack, backward, recordBackward, pReport);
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

    setMarks(tasks, dates);
    ReplayWeights(forwardNet, recordForward, true);
    ReplayWeights(**backward, recordBackward, false);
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
                 std::optional<CPassNetworkLease>* pNetwork, bool bSkipErased, const std::vector<CTask*>* pTasks)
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

    // Behind the control time: what should have begun by then starts at it.
    for (CTask* pTask : listTasks) {
        if (pTask->m_dPercent == 1.0 || pTask->HasEmployeeTimeSheet())
            continue;
        if (pTask->GetProgressTime() >= timeControl)
            continue;
        if (pTask->m_dPercent == 0.0)
            pTask->ChangeStartTime(timeControl);
        else if (pTask->GetPercentAtTime(timeControl) - pTask->m_dPercent > 0.01)
            pTask->MoveProgressToTime(timeControl);
    }
    // Ahead of the control time: reported progress beyond it comes back to it. A task's move
    // changes no other task, so the same walk gathers the links into it that a begun
    // successor already violates (a task's incoming links all end at it). Where the caller
    // may leave the forward pass out over the pack's own tree (every task of it inside that
    // pass), the walk also takes the tasks placed anew through the test that the repair of
    // the links cannot change, and keeps the others for the rest of it.
    CPack* pRoot = pPack->GetRootPack() ? pPack->GetRootPack() : pPack;
    const bool bErasedInWalk = bSkipErased && pNetwork && pRoot == pPack;
    bool bPlacedErased = true;
    std::vector<const CTask*> kept;
    std::vector<CSerial*> links;
    for (CTask* pTask : listTasks) {
        if (pTask->m_dPercent != 0.0 && !pTask->HasEmployeeTimeSheet() && pTask->GetProgressTime() > timeControl) {
            if (pTask->m_dPercent == 1.0)
                pTask->ChangeFinishTime(timeControl);
            else if (pTask->m_dPercent - pTask->GetPercentAtTime(timeControl) > 0.01)
                pTask->MoveProgressToTime(timeControl);
        }
        if (pTask->m_dPercent > 0.0)
            for (CSerial* pSerial : pTask->m_serialsPrevious)
                links.push_back(pSerial);
        if (!bErasedInWalk)
            continue;
        if (!IsPlacedTask(pTask))
            kept.push_back(pTask);
        else if (bPlacedErased && !IsPlacedTaskErased(pTask))
            bPlacedErased = false;
    }
    for (CSerial* pSerial : links) {
        CTask* pA = pSerial->m_pStart;
        CTask* pB = pSerial->m_pFinish;
        if (pA == nullptr || pB == nullptr || pB->m_dPercent <= 0.0)
            continue;
        const int nType = pSerial->m_nTypeLink;
        const qint64 timeA =
            (nType == typeConnectSerial2SS || nType == typeConnectSerial4SF) ? pA->m_timeStart : pA->m_timeFinish;
        const qint64 timeB =
            (nType == typeConnectSerial3FF || nType == typeConnectSerial4SF) ? pB->m_timeFinish : pB->m_timeStart;
        if (timeB >= CSerialDelay(pSerial).After(timeA))
            continue;
        if (pSerials) {
            pSerial->Detach();
            pSerials->AddTail(pSerial);
        } else {
            DeleteSerial(pSerial);
        }
    }

    if (!pNetwork) {
        PassForward(pRoot, 0, pRoot->m_timeStart, pReport, bWeights);
        return true;
    }
    // A kept network restarts in the first walk of the pass that runs on it next (this one's
    // or the caller's); the check below reads no state but the tasks and their side.
    pNetwork->emplace(pRoot, pRoot, true, true);
    CPassNetwork& net = *pNetwork->value();
    if (!net.IsRestartPending())
        net.KeepForRestart();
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
        return false;
    }
    PassForward(net, 0, pRoot->m_timeStart, pReport, bWeights);
    return true;
}

} // namespace
