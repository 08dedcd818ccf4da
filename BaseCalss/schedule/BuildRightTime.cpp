// Backward pass: tasks move to, or towards, their latest admissible finish. The mirror
// image of the forward pass.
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

constexpr qint64 timeMax = std::numeric_limits<qint64>::max();
constexpr int nChainRounds = 1000;

class CBackwardPass
{
public:
    CBackwardPass(CPassNetwork& net, int nMode) : m_nMode(nMode), m_net(net) {}

    qint64 Run(SPassReport* pReport);
    void RedoUnit(const SPassRecord& record, int nUnit, const std::vector<int>& incomingBegin,
                  const std::vector<int>& incoming, const std::vector<qint64>& nearStart,
                  const std::vector<qint64>& nearFinish, const std::vector<qint64>& earlyFinish);
    // The pass's order alone (see the forward pass's).
    void SetOrderOnly() { m_bOrderOnly = true; }

private:
    void MoveDown(SPassTask& state); // to finish at its limit when it finishes after it
    // Whether a start-kind link finds the task's start too late (see MoveDown).
    bool IsStartLate(SPassTask& state);
    // The task's limit and link count as the pass begins (timeEarlyFinish: where the
    // forward pass left its finish), and where it begins.
    void SetUp(SPassTask& state, qint64 timeEarlyFinish);
    // A link's limit on its far task, the near task at [timeStart, timeFinish).
    // bFirst false: the link was applied before (its near task placed again with a second
    // chain): only its limit is taken again, its weight and its count were taken then.
    void Apply(const SPassLink& link, qint64 timeStart, qint64 timeFinish, bool bFirst = true);
    void PlaceChain(const SPassChain& chain, SPassReport* pReport);
    void AlignChain(const SPassChain& chain, SPassReport* pReport);
    // A group where no-delay links branch: its chains aligned in turn until none moves, so
    // each task shared by two chains ends where both its successors start (and starts where
    // both its predecessors end).
    void AlignJoined(const std::vector<const SPassChain*>& chains, SPassReport* pReport);

    int m_nMode;
    CPassNetwork& m_net;
    std::vector<CSerialDelay> m_delays; // of the chain being placed, kept for the next
    std::vector<std::pair<qint64, qint64>> m_dates; // of a group's chain before it aligns
    bool m_bOrderOnly = false;
};

void CBackwardPass::MoveDown(SPassTask& state)
{
    if (m_bOrderOnly)
        return;
    CTask* pTask = state.m_pTask;
    if (pTask->m_timeFinish > state.m_nLimit)
        PassMoveFinishWithin(pTask, state.m_nLimit, state.m_nLimit);
    else if (m_nMode == 3 || IsStartLate(state))
        PassMoveFinishWithin(pTask, pTask->m_timeFinish, state.m_nLimit);
}

bool CBackwardPass::IsStartLate(SPassTask& state)
{
    // The mirror of the forward pass's short finish: a start that a start-kind link finds
    // too late although the finish meets the link.
    CTask* pTask = state.m_pTask;
    return pTask->m_timeStart > m_net.AnchorOf(state) &&
           pTask->GetCalendarBalanceStartTime2(pTask->m_timeFinish, 0) < pTask->m_timeStart;
}

void CBackwardPass::PlaceChain(const SPassChain& chain, SPassReport* pReport)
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

void CBackwardPass::AlignJoined(const std::vector<const SPassChain*>& chains, SPassReport* pReport)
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

void CBackwardPass::AlignChain(const SPassChain& chain, SPassReport* pReport)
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
    const qint64 nStep = std::max<qint64>(1, pLast->GetStepTime());

    int nRound = 0;
    for (;;) {
        // Backward sweep: the smallest limit carried from the last task.
        qint64 c = m_net.Of(pLast).m_nLimit;
        for (size_t i = n; i-- > 0;) {
            SPassTask& state = m_net.Of(tasks[i]);
            state.m_nLimit = std::min(state.m_nLimit, c);
            MoveDown(state);
            if (i > 0)
                c = delays[i - 1].Before(tasks[i]->m_timeStart);
        }
        // Forward sweep: pull each following task to its predecessor, never later.
        for (size_t i = 1; i < n; ++i) {
            CTask* pTask = tasks[i];
            const qint64 x = pTask->GetCalendarBalanceFinishTime2(delays[i - 1].After(tasks[i - 1]->m_timeFinish), 1);
            if (pTask->m_timeFinish > x)
                pTask->ChangeFinishTime(x);
            else if (m_nMode == 3)
                pTask->ChangeFinishTime(pTask->m_timeFinish);
        }
        // Check: the chain laid back from its last task must begin where its first begins.
        SPassTask& last = m_net.Of(pLast);
        last.m_nLimit = pLast->m_timeFinish;
        qint64 x = pLast->m_timeStart;
        for (size_t i = n - 1; i-- > 0;) {
            CTask* pTask = tasks[i];
            const qint64 s = pTask->GetCalendarBalanceStartTime2(delays[i].Before(x), 0);
            x = pTask->GetCalendarBalanceFinishTime2(s, 1) == pTask->m_timeFinish ? pTask->m_timeStart : s;
        }
        if (x == pFirst->m_timeStart)
            break;
        if (pFirst->m_timeStart < x)
            last.m_nLimit = pLast->m_timeFinish - nStep;
        if (++nRound >= nChainRounds) {
            if (pReport)
                ++pReport->m_nChainLimitHits;
            break;
        }
    }
    // Closing sweep.
    for (size_t i = n - 1; i-- > 0;) {
        CTask* pTask = tasks[i];
        const qint64 y = delays[i].Before(tasks[i + 1]->m_timeStart);
        const qint64 f = pTask->GetCalendarBalanceFinishTime1(y);
        if (f != pTask->m_timeFinish && f <= m_net.Of(pTask).m_nLimit)
            pTask->ChangeFinishTime(y);
    }
}

void CBackwardPass::SetUp(SPassTask& state, qint64 timeEarlyFinish)
{
    CTask* pTask = state.m_pTask;
    if (m_bOrderOnly) {
        state.m_nCount = int(pTask->m_serialsNext.GetCount());
        return;
    }
    const qint64 timeFrame = PassFrameFinish(pTask);
    const bool bFree = PassIsFree(state, m_nMode);
    state.m_nLimit = bFree ? std::max(timeFrame, timeEarlyFinish) : std::max(pTask->m_timeFinish, timeEarlyFinish);
    state.m_nCount = int(pTask->m_serialsNext.GetCount());
    m_net.AnchorOf(state) = timeMax;
    if (!state.m_bInside)
        return;
    if (state.m_nCount == 0) {
        switch (m_nMode) {
        case 0:
            if (pTask->m_timeFinish > state.m_nLimit)
                PassMoveFinishWithin(pTask, state.m_nLimit, state.m_nLimit);
            break;
        case 1:
        case 2:
            if (bFree)
                PassMoveFinishWithin(pTask, state.m_nLimit, state.m_nLimit);
            break;
        default:
            PassMoveFinishWithin(pTask, std::min(pTask->m_timeFinish, state.m_nLimit), state.m_nLimit);
            break;
        }
        return;
    }
    // Push free tasks out before their successors pull them back again.
    if (m_nMode == 1 && pTask->m_dPercent == 0.0 && pTask->m_nBuildMark == 0 && !pTask->m_bFixTime)
        pTask->ChangeFinishTime(state.m_nLimit);
    else if (m_nMode == 2 && pTask->m_dPercent == 0.0 && !pTask->m_bFixTime)
        pTask->ChangeFinishTime(state.m_nLimit);
}

void CBackwardPass::Apply(const SPassLink& link, qint64 timeStart, qint64 timeFinish, bool bFirst)
{
    SPassTask& a = m_net.At(link.m_nFar);
    if (m_bOrderOnly) {
        if (bFirst)
            --a.m_nCount;
        return;
    }
    qint64 v = 0;
    if (link.m_bShift && link.m_nType == typeConnectSerial0FS) {
        v = timeStart - link.m_nShift;
    } else if (link.m_bShift && link.m_nType == typeConnectSerial3FF) {
        v = timeFinish - link.m_nShift;
    } else if (link.m_nType == typeConnectSerial2SS || link.m_nType == typeConnectSerial4SF) {
        // The start the link asks of the predecessor, and the finish of the work begun there.
        const qint64 y =
            CSerialDelay(link.m_pSerial).Before(link.m_nType == typeConnectSerial2SS ? timeStart : timeFinish);
        qint64& timeAnchor = m_net.AnchorOf(a);
        timeAnchor = std::min(timeAnchor, y);
        v = a.m_pTask->GetCalendarBalanceFinishTime2(y, 0);
    } else {
        v = PassPredecessorFinishLimit(link.m_pSerial, timeStart, timeFinish);
    }
    a.m_nLimit = std::min(a.m_nLimit, v);
    if (!bFirst)
        return;
    m_net.AddWeights(link);
    --a.m_nCount;
}

void CBackwardPass::RedoUnit(const SPassRecord& record, int nUnit, const std::vector<int>& incomingBegin,
                             const std::vector<int>& incoming, const std::vector<qint64>& nearStart,
                             const std::vector<qint64>& nearFinish, const std::vector<qint64>& earlyFinish)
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
        SetUp(state, earlyFinish[size_t(i)]);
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
    if (state.m_nCount == 0 && state.m_bInside && state.m_pTask->m_serialsNext.GetCount() > 0)
        MoveDown(state);
    state.m_bDone = true;
}

qint64 CBackwardPass::Run(SPassReport* pReport)
{
    // Tasks moved to the same times on the same calendars share their places.
    CTaskMoveAnswers answers;
    const bool bRestart = m_net.TakeRestartPending();
    for (size_t i = 0; i < m_net.m_tasks.size(); ++i) {
        m_net.FetchAhead(i);
        if (bRestart)
            m_net.RestartTask(i);
        SPassTask& state = m_net.m_tasks[i];
        SetUp(state, state.m_pTask->m_timeLatestFinish);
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
            SPassTask& a = m_net.At(link.m_nFar);
            if (a.m_bDone)
                continue;
            if (a.m_nWaitSeq < 0)
                m_net.AppendWaiting(a);
            const bool bFirst = m_net.TakeLink(link);
            if (bFirst)
                m_net.RecordLink(link);
            const CTask* pNear = m_net.At(link.m_nNear).m_pTask;
            Apply(link, m_bOrderOnly ? 0 : pNear->m_timeStart, m_bOrderOnly ? 0 : pNear->m_timeFinish, bFirst);
            m_net.Touch(a);
            if (a.m_nCount == 0 && a.m_nNoDelayFar == 0) {
                if (a.m_bInside)
                    MoveDown(a);
                m_net.RecordTask(a);
                a.m_bDone = true;
                m_net.QueueFarLinks(a);
                m_net.RemoveWaiting(a);
            }
        }
        if (m_net.IsWaitingEmpty())
            break;
        const SPassChain* pChain = m_net.NextReadyChain();
        if (!pChain)
            break; // nothing ready and nothing queued: the rest waits on a cycle
        PlaceChain(*pChain, pReport);
    }

    m_net.ReportUnplaced(pReport, u"BuildRightTime");
    if (m_bOrderOnly)
        return 0;
    qint64 timeFirst = timeMax;
    for (size_t i = 0; i < m_net.m_tasks.size(); ++i) {
        m_net.FetchAhead(i);
        const SPassTask& state = m_net.m_tasks[i];
        CTask* pTask = state.m_pTask;
        pTask->m_nViewOrder = state.m_nWaitSeq >= 0 ? 1 : 0;
        pTask->m_nScheduleMark = state.m_nLimit;
        pTask->m_nPassValue = state.m_nCount;
        pTask->m_dDurationAfter = state.m_dWeightDuration;
        pTask->m_dVolumeAfter = state.m_dWeightVolume;
        pTask->m_timeLatestFinish = pTask->m_timeFinish;
        timeFirst = std::min(timeFirst, pTask->m_timeStart);
    }
    return timeFirst;
}

} // namespace

qint64 BuildRightTime(CPack* pPack, int nMode, SPassReport* pReport)
{
    CTraceScope scope(u"BuildRightTime");
    if (pPack == nullptr)
        return timeMax;
    const CPassNetworkLease net(pPack->GetRootPack() ? pPack->GetRootPack() : pPack, pPack, false, true);
    return CBackwardPass(*net, nMode).Run(pReport);
}

qint64 PassBackward(CPassNetwork& net, int nMode, SPassReport* pReport)
{
    CTraceScope scope(u"BuildRightTime");
    return CBackwardPass(net, nMode).Run(pReport);
}

void PassBackwardUnit(CPassNetwork& net, int nMode, const SPassRecord& record, int nUnit,
                      const std::vector<int>& incomingBegin, const std::vector<int>& incoming,
                      const std::vector<qint64>& nearStart, const std::vector<qint64>& nearFinish,
                      const std::vector<qint64>& earlyFinish)
{
    CBackwardPass(net, nMode).RedoUnit(record, nUnit, incomingBegin, incoming, nearStart, nearFinish, earlyFinish);
}

void PassBackwardOrder(CPassNetwork& net, SPassReport* pReport)
{
    CBackwardPass pass(net, 0);
    pass.SetOrderOnly();
    pass.Run(pReport);
}
