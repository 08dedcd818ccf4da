#include "BaseCalss/schedule/RepeatedPasses.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/schedule/SchedulePasses.h"

#include <algorithm>
#include <functional>
#include <queue>

CRepeatedPasses::CRepeatedPasses(CPack* pPack) : m_pPack(pPack) {}

CRepeatedPasses::~CRepeatedPasses() = default;

CPassNetwork& CRepeatedPasses::Prepare(std::unique_ptr<CPassNetwork>& pNetwork, bool bForward)
{
    if (pNetwork) {
        pNetwork->Restart();
        return *pNetwork;
    }
    CPack* pRoot = m_pPack->GetRootPack() ? m_pPack->GetRootPack() : m_pPack;
    pNetwork = std::make_unique<CPassNetwork>(pRoot, m_pPack, bForward);
    pNetwork->KeepForRestart();
    return *pNetwork;
}

qint64 CRepeatedPasses::BuildLeftTime(int nMode, qint64 timeStart, SPassReport* pReport)
{
    m_bRecorded = false;
    return PassForward(Prepare(m_pForward, true), nMode, timeStart, pReport, true);
}

qint64 CRepeatedPasses::BuildRightTime(int nMode, SPassReport* pReport)
{
    m_bRecorded = false;
    return PassBackward(Prepare(m_pBackward, false), nMode, pReport);
}

void CRepeatedPasses::MarkChanged(const CTask* pTask)
{
    if (!m_bRecorded)
        return;
    const auto it = m_index.find(pTask);
    if (it == m_index.end() || m_bSeed[size_t(it->second)])
        return;
    m_bSeed[size_t(it->second)] = 1;
    m_seeds.push_back(it->second);
}

void CRepeatedPasses::Prepare(SDirection& direction, CPassNetwork& net)
{
    SPassRecord& record = direction.record;
    record = SPassRecord();
    record.m_linkSeq.assign(net.m_links.size(), -1);
    net.m_pRecord = &record;
}

void CRepeatedPasses::Index(SDirection& direction, const CPassNetwork& net)
{
    SPassRecord& record = direction.record;
    record.m_unitBegin.push_back(int(record.m_unitTasks.size()));
    const size_t nTasks = net.m_tasks.size();
    direction.unitOf.assign(nTasks, -1);
    direction.bSound = true;
    for (size_t u = 0; u + 1 < record.m_unitBegin.size(); ++u) {
        for (int k = record.m_unitBegin[u]; k < record.m_unitBegin[u + 1]; ++k) {
            int& nUnit = direction.unitOf[size_t(record.m_unitTasks[size_t(k)])];
            // A task placed twice (by chains that overlap) has no one place in the order.
            direction.bSound = direction.bSound && nUnit < 0;
            nUnit = int(u);
        }
    }
    for (const int nUnit : direction.unitOf)
        direction.bSound = direction.bSound && nUnit >= 0;
    direction.queued.assign(record.m_unitBegin.size() - 1, 0);
    IndexAppliedLinks(net, record, direction.incomingBegin, direction.incoming);
    direction.start.resize(nTasks);
    direction.finish.resize(nTasks);
    for (size_t i = 0; i < nTasks; ++i) {
        direction.start[i] = net.m_tasks[i].m_pTask->m_timeStart;
        direction.finish[i] = net.m_tasks[i].m_pTask->m_timeFinish;
    }
}

void CRepeatedPasses::RunFull(qint64 timeStart)
{
    SPassReport reportForward, reportBackward;
    CPassNetwork& forward = Prepare(m_pForward, true);
    Prepare(m_forward, forward);
    PassForward(forward, 1, timeStart, &reportForward, true);
    forward.m_pRecord = nullptr;
    Index(m_forward, forward);
    CPassNetwork& backward = Prepare(m_pBackward, false);
    Prepare(m_backward, backward);
    PassBackward(backward, 1, &reportBackward);
    backward.m_pRecord = nullptr;
    Index(m_backward, backward);

    m_bRecorded = !reportForward.m_bCycle && !reportBackward.m_bCycle && m_forward.bSound && m_backward.bSound &&
                  forward.m_tasks.size() == backward.m_tasks.size();
    m_timeStart = timeStart;
    m_redone.clear();
    m_index.clear();
    for (size_t i = 0; i < forward.m_tasks.size(); ++i) {
        m_redone.push_back(forward.m_tasks[i].m_pTask);
        m_index.emplace(forward.m_tasks[i].m_pTask, int(i));
    }
    m_seeds.clear();
    m_bSeed.assign(forward.m_tasks.size(), 0);
    // A task the backward pass moved though the forward pass keeps it (a held task whose
    // successor lies too early) begins the next forward pass elsewhere.
    for (size_t i = 0; m_bRecorded && i < forward.m_tasks.size(); ++i) {
        if (m_forward.start[i] != m_backward.start[i] || m_forward.finish[i] != m_backward.finish[i]) {
            if (!PassIsFree(backward.m_tasks[i], 1))
                MarkChanged(forward.m_tasks[i].m_pTask);
        }
    }
}

void CRepeatedPasses::Redo(SDirection& direction, CPassNetwork& net, bool bForward, qint64 timeStart,
                           const std::vector<int>& seeds, std::vector<int>& redone)
{
    std::priority_queue<int, std::vector<int>, std::greater<>> units;
    auto queue = [&](int nTask) {
        const int u = direction.unitOf[size_t(nTask)];
        if (u < 0 || direction.queued[size_t(u)])
            return;
        direction.queued[size_t(u)] = 1;
        units.push(u);
    };
    for (const int i : seeds)
        queue(i);
    const SPassRecord& record = direction.record;
    while (!units.empty()) {
        const int u = units.top();
        units.pop();
        direction.queued[size_t(u)] = 0;
        ++m_nUnitsRedone;
        const int nBegin = record.m_unitBegin[size_t(u)];
        const int nEnd = record.m_unitBegin[size_t(u) + 1];
        struct SOld {
            double dDuration, dVolume;
            bool bWeighed;
        };
        SOld arrOld[8];
        const int nMembers = nEnd - nBegin;
        for (int k = nBegin; k < nEnd && k - nBegin < 8; ++k) {
            const SPassTask& state = net.At(record.m_unitTasks[size_t(k)]);
            arrOld[k - nBegin] = {state.m_dWeightDuration, state.m_dWeightVolume, state.m_bWeighed};
        }
        if (bForward)
            PassForwardUnit(net, 1, timeStart, record, u, direction.incomingBegin, direction.incoming,
                            direction.start, direction.finish);
        else
            PassBackwardUnit(net, 1, record, u, direction.incomingBegin, direction.incoming, direction.start,
                             direction.finish, m_forward.finish);
        for (int k = nBegin; k < nEnd; ++k) {
            const int i = record.m_unitTasks[size_t(k)];
            const SPassTask& state = net.At(i);
            const CTask* pTask = state.m_pTask;
            redone.push_back(i);
            // A changed task passes its change on whatever it gives now (its duration, which
            // the weights after it add, may have changed).
            bool bChanged = nMembers > 8 || m_bSeed[size_t(i)] || pTask->m_timeStart != direction.start[size_t(i)] ||
                            pTask->m_timeFinish != direction.finish[size_t(i)];
            if (!bChanged) {
                const SOld& old = arrOld[k - nBegin];
                bChanged = old.dDuration != state.m_dWeightDuration || old.dVolume != state.m_dWeightVolume ||
                           old.bWeighed != state.m_bWeighed;
            }
            direction.start[size_t(i)] = pTask->m_timeStart;
            direction.finish[size_t(i)] = pTask->m_timeFinish;
            if (!bChanged)
                continue;
            for (int j = state.m_nFarBegin; j < net.FarEnd(size_t(i)); ++j)
                queue(net.m_links[size_t(j)].m_nFar);
        }
    }
}

void CRepeatedPasses::Run(qint64 timeStart, bool bFull)
{
    // The first pair has nothing to build on; a later full one not asked for is a fallback.
    if (!bFull && m_bTried && (!m_bRecorded || timeStart != m_timeStart))
        ++m_nFallbacks;
    m_bTried = true;
    if (bFull || !m_bRecorded || timeStart != m_timeStart) {
        m_bWasFull = true;
        RunFull(timeStart);
        return;
    }
    m_bWasFull = false;
    CPassNetwork& forward = *m_pForward;
    CPassNetwork& backward = *m_pBackward;
    std::vector<int> seeds;
    seeds.swap(m_seeds);

    std::vector<int> redoneForward;
    Redo(m_forward, forward, true, timeStart, seeds, redoneForward);
    for (const int i : redoneForward) {
        const SPassTask& state = forward.At(i);
        CTask* pTask = state.m_pTask;
        pTask->m_dDurationBefore = state.m_dWeightDuration;
        pTask->m_dVolumeBefore = state.m_dWeightVolume;
        pTask->m_timeEarliestStart = pTask->m_timeStart;
        pTask->m_timeLatestFinish = pTask->m_timeFinish;
    }
    // Every task the forward pass moved goes back where the backward pass leaves it.
    std::vector<int> redoneBackward;
    Redo(m_backward, backward, false, timeStart, redoneForward, redoneBackward);
    for (const int i : seeds)
        m_bSeed[size_t(i)] = 0;
    m_redone.clear();
    for (const int i : redoneBackward) {
        const SPassTask& state = backward.At(i);
        CTask* pTask = state.m_pTask;
        pTask->m_nViewOrder = 0;
        pTask->m_nScheduleMark = state.m_nLimit;
        pTask->m_nPassValue = state.m_nCount;
        pTask->m_dDurationAfter = state.m_dWeightDuration;
        pTask->m_dVolumeAfter = state.m_dWeightVolume;
        pTask->m_timeLatestFinish = pTask->m_timeFinish;
        m_redone.push_back(pTask);
        if ((pTask->m_timeStart != m_forward.start[size_t(i)] || pTask->m_timeFinish != m_forward.finish[size_t(i)]) &&
            !PassIsFree(state, 1))
            MarkChanged(pTask);
    }
}
