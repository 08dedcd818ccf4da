// Forward pass: tasks move to, or towards, their earliest admissible start.
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskMoveAnswers.h"
#include "foundation/TraceScope.h"

#include <algorithm>
#include <limits>

namespace {

// A chain's alignment repeats until its last task sits where the chain laid from its first
// one ends; each round moves the first task by at most one step, so this bounds the rounds.
constexpr int nChainRounds = 1000;

class CForwardPass
{
public:
    CForwardPass(CPassNetwork& net, int nMode, qint64 timeStart, bool bWeights,
                 std::vector<SReserveDates>* pEarly = nullptr)
        : m_nMode(nMode), m_timeStart(timeStart), m_bWeights(bWeights), m_net(net), m_pEarly(pEarly)
    {
    }

    qint64 Run(SPassReport* pReport);
    void RedoUnit(const SPassRecord& record, int nUnit, const std::vector<int>& incomingBegin,
                  const std::vector<int>& incoming, const std::vector<qint64>& nearStart,
                  const std::vector<qint64>& nearFinish);
    // The pass's order alone: units placed and links applied as Run does, no task moved,
    // no limit or weight worked out and nothing written to the tasks.
    void SetOrderOnly() { m_bOrderOnly = true; }

private:
    void MoveUp(SPassTask& state); // to its limit when it starts before it
    // Whether a finish-kind link finds the task's finish too early (see MoveUp).
    bool IsFinishShort(SPassTask& state);
    // The task's limit and link count as the pass begins, and where it begins.
    void SetUp(SPassTask& state);
    // A link's limit on its far task, the near task at [timeStart, timeFinish).
    // bFirst false: the link was applied before (its near task placed again with a second
    // chain): only its limit is taken again, its weight and its count were taken then.
    void Apply(const SPassLink& link, qint64 timeStart, qint64 timeFinish, bool bFirst = true);
    void PlaceChain(const SPassChain& chain, SPassReport* pReport);
    void AlignChain(const SPassChain& chain, SPassReport* pReport);
    // A group where no-delay links branch: its chains aligned in turn until none moves, so
    // each task shared by two chains starts where both its predecessors end (and ends where
    // both its successors start).
    void AlignJoined(const std::vector<const SPassChain*>& chains, SPassReport* pReport);
    void Finish(SPassTask& state);

    int m_nMode;
    qint64 m_timeStart;
    bool m_bWeights; // path weights built and written
    CPassNetwork& m_net;
    std::vector<SReserveDates>* m_pEarly; // see PassForward
    std::vector<CSerialDelay> m_delays; // of the chain being placed, kept for the next
    std::vector<std::pair<qint64, qint64>> m_dates; // of a joined group's chain before it aligns
    bool m_bOrderOnly = false;
};

void CForwardPass::MoveUp(SPassTask& state)
{
    if (m_bOrderOnly)
        return;
    CTask* pTask = state.m_pTask;
    if (pTask->m_timeStart < state.m_nLimit)
        pTask->ChangeStartTime(state.m_nLimit);
    else if (m_nMode == 3 || IsFinishShort(state))
        pTask->ChangeStartTime(pTask->m_timeStart);
}

bool CForwardPass::IsFinishShort(SPassTask& state)
{
    // A finish that a finish-kind link finds too early although the start meets the link:
    // dates that do not span the task's work on its calendars (a fixed task placed on
    // another calendar's dates). The task then takes the span its start gives, as the
    // backward pass, which reads the finish, takes it.
    CTask* pTask = state.m_pTask;
    return pTask->m_timeFinish < m_net.AnchorOf(state) &&
           pTask->GetCalendarBalanceFinishTime2(pTask->m_timeStart, 1) > pTask->m_timeFinish;
}

void CForwardPass::Finish(SPassTask& state)
{
    state.m_bDone = true;
    m_net.QueueFarLinks(state);
    m_net.RemoveWaiting(state);
}

void CForwardPass::PlaceChain(const SPassChain& chain, SPassReport* pReport)
{
    if (const std::vector<const SPassChain*>* pJoined = m_net.JoinedChains(chain)) {
        if (!m_bOrderOnly)
            AlignJoined(*pJoined, pReport);
        m_net.RecordGroup(chain);
        const std::vector<int>& group = m_net.GroupOf(chain);
        for (int i : group) {
            SPassTask& state = m_net.At(i);
            m_net.RemoveWaiting(state);
            state.m_nCount = 0;
            state.m_nNoDelayFar = 0;
            state.m_bDone = true;
        }
        for (int i : group)
            m_net.QueueFarLinks(m_net.At(i));
        return;
    }
    if (!m_bOrderOnly)
        AlignChain(chain, pReport);
    m_net.RecordChain(chain);
    for (CTask* pTask : chain.m_tasks) {
        SPassTask& state = m_net.Of(pTask);
        m_net.RemoveWaiting(state);
        state.m_nCount = 0;
        state.m_nNoDelayFar = 0;
        state.m_bDone = true;
    }
    for (CTask* pTask : chain.m_tasks)
        m_net.QueueFarLinks(pTask);
}

void CForwardPass::AlignJoined(const std::vector<const SPassChain*>& chains, SPassReport* pReport)
{
    for (int nRound = 0;; ++nRound) {
        bool bMoved = false;
        for (const SPassChain* pChain : chains) {
            m_dates.clear();
            for (const CTask* pTask : pChain->m_tasks)
                m_dates.emplace_back(pTask->m_timeStart, pTask->m_timeFinish);
            AlignChain(*pChain, pReport);
            for (size_t i = 0; i < m_dates.size(); ++i) {
                const CTask* pTask = pChain->m_tasks[i];
                bMoved = bMoved || m_dates[i] != std::make_pair(pTask->m_timeStart, pTask->m_timeFinish);
            }
        }
        if (!bMoved || chains.size() < 2)
            return;
        if (nRound + 1 >= nChainRounds) {
            if (pReport)
                ++pReport->m_nChainLimitHits;
            return;
        }
    }
}

void CForwardPass::AlignChain(const SPassChain& chain, SPassReport* pReport)
{
    const std::vector<CTask*>& tasks = chain.m_tasks;
    const size_t n = tasks.size();
    // Each delay is counted where it applies, after the chain has moved.
    m_delays.clear();
    for (const CSerial* pSerial : chain.m_links)
        m_delays.emplace_back(pSerial);
    const std::vector<CSerialDelay>& delays = m_delays;
    CTask* pFirst = tasks.front();
    CTask* pLast = tasks.back();
    const qint64 nStep = std::max<qint64>(1, pFirst->GetStepTime());

    int nRound = 0;
    for (;;) {
        // Forward sweep: the limit carried from the first task.
        qint64 c = m_net.Of(pFirst).m_nLimit;
        for (size_t i = 0; i < n; ++i) {
            SPassTask& state = m_net.Of(tasks[i]);
            state.m_nLimit = std::max(state.m_nLimit, c);
            MoveUp(state);
            if (i + 1 < n)
                c = delays[i].After(tasks[i]->m_timeFinish);
        }
        // Backward sweep: glue each task to its follower, never earlier.
        for (size_t i = n - 1; i-- > 0;) {
            CTask* pTask = tasks[i];
            const qint64 x = pTask->GetCalendarBalanceStartTime2(delays[i].Before(tasks[i + 1]->m_timeStart), 0);
            if (pTask->m_timeStart < x)
                pTask->ChangeStartTime(x);
            else if (m_nMode == 3)
                pTask->ChangeStartTime(pTask->m_timeStart);
        }
        // Check: the chain laid from its first task must end where its last task ends.
        SPassTask& first = m_net.Of(pFirst);
        first.m_nLimit = pFirst->m_timeStart;
        if (pFirst->m_dPercent != 0.0)
            break;
        qint64 e = pFirst->m_timeFinish;
        for (size_t i = 1; i < n; ++i)
            e = tasks[i]->GetCalendarBalanceFinishTime2(delays[i - 1].After(e), 1);
        if (e == pLast->m_timeFinish)
            break;
        if (e < pLast->m_timeFinish)
            first.m_nLimit = pFirst->m_timeStart + nStep;
        if (++nRound >= nChainRounds) {
            if (pReport)
                ++pReport->m_nChainLimitHits;
            break;
        }
    }
    // Closing sweep.
    qint64 c = pFirst->m_timeFinish;
    for (size_t i = 1; i < n; ++i) {
        CTask* pTask = tasks[i];
        c = delays[i - 1].After(c);
        const qint64 s = pTask->GetCalendarBalanceStartTime1(c);
        if (s != pTask->m_timeStart && s >= m_net.Of(pTask).m_nLimit)
            pTask->ChangeStartTime(c);
        c = pTask->m_timeFinish;
    }
}

void CForwardPass::SetUp(SPassTask& state)
{
    CTask* pTask = state.m_pTask;
    if (m_bOrderOnly) {
        state.m_nCount = int(pTask->m_serialsPrevious.GetCount());
        return;
    }
    const qint64 timeFrame = PassFrameStart(pTask);
    const bool bFree = PassIsFree(state, m_nMode);
    state.m_nLimit = bFree ? std::max(timeFrame, m_timeStart) : std::max(timeFrame, pTask->m_timeStart);
    state.m_nCount = int(pTask->m_serialsPrevious.GetCount());
    m_net.AnchorOf(state) = std::numeric_limits<qint64>::min();
    if (!state.m_bInside)
        return;
    if (state.m_nCount == 0) {
        switch (m_nMode) {
        case 0:
            if (pTask->m_timeStart < state.m_nLimit)
                pTask->ChangeStartTime(state.m_nLimit);
            break;
        case 1:
        case 2:
            if (bFree)
                pTask->ChangeStartTime(state.m_nLimit);
            break;
        default:
            pTask->ChangeStartTime(std::max(pTask->m_timeStart, state.m_nLimit));
            break;
        }
        return;
    }
    // Pull free tasks back before their predecessors push them forward again.
    if (m_nMode == 1 && pTask->m_dPercent == 0.0 && pTask->m_nBuildMark == 0)
        pTask->ChangeStartTime(state.m_nLimit);
    else if (m_nMode == 2 && pTask->m_dPercent == 0.0 && !pTask->m_bFixTime)
        pTask->ChangeStartTime(state.m_nLimit);
}

void CForwardPass::Apply(const SPassLink& link, qint64 timeStart, qint64 timeFinish, bool bFirst)
{
    SPassTask& b = m_net.At(link.m_nFar);
    if (m_bOrderOnly) {
        if (bFirst)
            --b.m_nCount;
        return;
    }
    qint64 v = 0;
    if (link.m_bShift && link.m_nType == typeConnectSerial0FS) {
        v = timeFinish + link.m_nShift;
    } else if (link.m_bShift && link.m_nType == typeConnectSerial2SS) {
        v = timeStart + link.m_nShift;
    } else if (link.m_nType == typeConnectSerial3FF || link.m_nType == typeConnectSerial4SF) {
        // The finish the link asks of the successor, and the start that finishes there.
        const qint64 x =
            CSerialDelay(link.m_pSerial).After(link.m_nType == typeConnectSerial3FF ? timeFinish : timeStart);
        qint64& timeAnchor = m_net.AnchorOf(b);
        timeAnchor = std::max(timeAnchor, x);
        v = b.m_pTask->GetCalendarBalanceStartTime2(x, 1);
    } else {
        v = PassSuccessorStartLimit(link.m_pSerial, timeStart, timeFinish);
    }
    b.m_nLimit = std::max(b.m_nLimit, v);
    if (!bFirst)
        return;
    if (m_bWeights)
        m_net.AddWeights(link);
    --b.m_nCount;
}

void CForwardPass::RedoUnit(const SPassRecord& record, int nUnit, const std::vector<int>& incomingBegin,
                            const std::vector<int>& incoming, const std::vector<qint64>& nearStart,
                            const std::vector<qint64>& nearFinish)
{
    const int nBegin = record.m_unitBegin[size_t(nUnit)];
    const int nEnd = record.m_unitBegin[size_t(nUnit) + 1];
    for (int k = nBegin; k < nEnd; ++k) {
        const int i = record.m_unitTasks[size_t(k)];
        SPassTask& state = m_net.At(i);
        CTask* pTask = state.m_pTask;
        pTask->m_pPassLink = &state;
        state.m_bWeighed = pTask->m_nBuildMark == 0 && !pTask->m_bFixTime && pTask->m_dPercent == 0.0;
        state.m_dWeightDuration = 0.0;
        state.m_dWeightVolume = 0.0;
        state.m_nNoDelayFar = m_net.NoDelayFarBuilt(i);
        state.m_nNoDelayNear = m_net.NoDelayNearBuilt(i);
        state.m_nWaitSeq = -1;
        state.m_bDone = false;
        m_net.m_values[size_t(i)] = SPassValues(); // its duration may have changed
        SetUp(state);
    }
    for (int k = nBegin; k < nEnd; ++k) {
        const int i = record.m_unitTasks[size_t(k)];
        for (int j = incomingBegin[size_t(i)]; j < incomingBegin[size_t(i) + 1]; ++j) {
            const SPassLink& link = m_net.m_links[size_t(incoming[size_t(j)])];
            Apply(link, nearStart[size_t(link.m_nNear)], nearFinish[size_t(link.m_nNear)]);
        }
    }
    if (const SPassChain* pChain = record.m_unitChain[size_t(nUnit)]) {
        if (const std::vector<const SPassChain*>* pJoined = m_net.JoinedChains(*pChain)) {
            AlignJoined(*pJoined, nullptr);
            for (int k = nBegin; k < nEnd; ++k) {
                SPassTask& state = m_net.At(record.m_unitTasks[size_t(k)]);
                state.m_nCount = 0;
                state.m_nNoDelayFar = 0;
                state.m_bDone = true;
            }
            return;
        }
        AlignChain(*pChain, nullptr);
        for (CTask* pTask : pChain->m_tasks) {
            SPassTask& state = m_net.Of(pTask);
            state.m_nCount = 0;
            state.m_nNoDelayFar = 0;
            state.m_bDone = true;
        }
        return;
    }
    SPassTask& state = m_net.At(record.m_unitTasks[size_t(nBegin)]);
    if (state.m_nCount == 0 && state.m_bInside && state.m_pTask->m_serialsPrevious.GetCount() > 0)
        MoveUp(state);
    state.m_bDone = true;
}

qint64 CForwardPass::Run(SPassReport* pReport)
{
    // Tasks moved to the same times on the same calendars share their places.
    CTaskMoveAnswers answers;
    const bool bRestart = m_net.TakeRestartPending();
    for (size_t i = 0; i < m_net.m_tasks.size(); ++i) {
        m_net.FetchAhead(i);
        if (bRestart)
            m_net.RestartTask(i);
        SPassTask& state = m_net.m_tasks[i];
        SetUp(state);
        if (state.m_nCount != 0)
            continue;
        if (state.m_nNoDelayFar > 0) {
            m_net.AppendWaiting(state);
        } else {
            m_net.RecordTask(state);
            state.m_bDone = true;
            m_net.QueueFarLinks(state);
        }
    }

    for (;;) {
        while (!m_net.IsQueueEmpty()) {
            const SPassLink& link = m_net.PopQueue();
            SPassTask& b = m_net.At(link.m_nFar);
            if (b.m_bDone)
                continue; // placed with its chain already
            if (b.m_nWaitSeq < 0)
                m_net.AppendWaiting(b);
            const bool bFirst = m_net.TakeLink(link);
            if (bFirst)
                m_net.RecordLink(link);
            const CTask* pNear = m_net.At(link.m_nNear).m_pTask;
            Apply(link, m_bOrderOnly ? 0 : pNear->m_timeStart, m_bOrderOnly ? 0 : pNear->m_timeFinish, bFirst);
            m_net.Touch(b);
            if (b.m_nCount == 0 && b.m_nNoDelayFar == 0) {
                if (b.m_bInside)
                    MoveUp(b);
                m_net.RecordTask(b);
                Finish(b);
            }
        }
        if (m_net.IsWaitingEmpty())
            break;
        const SPassChain* pChain = m_net.NextReadyChain();
        if (!pChain)
            break; // nothing ready and nothing queued: the rest waits on a cycle
        PlaceChain(*pChain, pReport);
    }

    m_net.ReportUnplaced(pReport, u"BuildLeftTime");
    if (m_bOrderOnly)
        return 0;
    qint64 timeLast = 0;
    for (size_t i = 0; i < m_net.m_tasks.size(); ++i) {
        m_net.FetchAhead(i);
        const SPassTask& state = m_net.m_tasks[i];
        CTask* pTask = state.m_pTask;
        pTask->m_nViewOrder = state.m_nWaitSeq >= 0 ? 1 : 0;
        pTask->m_nScheduleMark = state.m_nLimit;
        pTask->m_nPassValue = state.m_nCount;
        if (m_bWeights) {
            pTask->m_dDurationBefore = state.m_dWeightDuration;
            pTask->m_dVolumeBefore = state.m_dWeightVolume;
        }
        pTask->m_timeEarliestStart = pTask->m_timeStart;
        pTask->m_timeLatestFinish = pTask->m_timeFinish;
        if (m_pEarly) {
            (*m_pEarly)[i].m_timeEarlyStart = pTask->m_timeStart;
            (*m_pEarly)[i].m_timeEarlyFinish = pTask->m_timeFinish;
        }
        timeLast = std::max(timeLast, pTask->m_timeFinish);
    }
    return timeLast;
}

} // namespace

qint64 BuildLeftTime(CPack* pPack, int nMode, qint64 timeStart, SPassReport* pReport)
{
    return PassForward(pPack, nMode, timeStart, pReport, true);
}

qint64 PassForward(CPack* pPack, int nMode, qint64 timeStart, SPassReport* pReport, bool bWeights)
{
    CTraceScope scope(u"BuildLeftTime");
    if (pPack == nullptr)
        return 0;
    const CPassNetworkLease net(pPack->GetRootPack() ? pPack->GetRootPack() : pPack, pPack, true, true);
    return CForwardPass(*net, nMode, timeStart, bWeights).Run(pReport);
}

qint64 PassForward(CPassNetwork& net, int nMode, qint64 timeStart, SPassReport* pReport, bool bWeights,
                   std::vector<SReserveDates>* pEarly)
{
    CTraceScope scope(u"BuildLeftTime");
    return CForwardPass(net, nMode, timeStart, bWeights, pEarly).Run(pReport);
}

void IndexAppliedLinks(const CPassNetwork& net, const SPassRecord& record, std::vector<int>& incomingBegin,
                       std::vector<int>& incoming)
{
    const size_t nTasks = net.m_tasks.size();
    // The sequences of the applied links are 0, 1, ... in the order of application, each once.
    std::vector<int> applied(size_t(std::max(0, record.m_nApplied)), -1); // by sequence: the link
    for (size_t k = 0; k < net.m_links.size(); ++k) {
        const int nSeq = record.m_linkSeq[k];
        if (nSeq >= 0 && size_t(nSeq) < applied.size())
            applied[size_t(nSeq)] = int(k);
    }
    applied.erase(std::remove(applied.begin(), applied.end(), -1), applied.end());
    incomingBegin.assign(nTasks + 1, 0);
    for (const int k : applied)
        ++incomingBegin[size_t(net.m_links[size_t(k)].m_nFar) + 1];
    for (size_t i = 0; i < nTasks; ++i)
        incomingBegin[i + 1] += incomingBegin[i];
    incoming.assign(applied.size(), 0);
    std::vector<int> fill(incomingBegin.begin(), incomingBegin.end() - 1);
    for (const int k : applied)
        incoming[size_t(fill[size_t(net.m_links[size_t(k)].m_nFar)]++)] = k;
}

void PassForwardUnit(CPassNetwork& net, int nMode, qint64 timeStart, const SPassRecord& record, int nUnit,
                     const std::vector<int>& incomingBegin, const std::vector<int>& incoming,
                     const std::vector<qint64>& nearStart, const std::vector<qint64>& nearFinish)
{
    CForwardPass(net, nMode, timeStart, true).RedoUnit(record, nUnit, incomingBegin, incoming, nearStart, nearFinish);
}

void PassForwardOrder(CPassNetwork& net, SPassReport* pReport)
{
    CForwardPass pass(net, 0, 0, false);
    pass.SetOrderOnly();
    pass.Run(pReport);
}
