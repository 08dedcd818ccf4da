// Critical path: the float of every task over the remaining durations, on one axis of
// seconds (calendars play no part but in the links' working delays).
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/Logger.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"

#include <algorithm>
#include <vector>

namespace {

// Duration times (1 - percent), truncated to whole seconds.
qint64 RemainingDuration(const CTask* pTask)
{
    return qint64(double(pTask->GetDuration()) * (1.0 - pTask->m_dPercent));
}

// A link with both ends in the pass. Its working delay is read once: AddDelayWork(x) is
// x + nWork, or 0 when nWork is negative and larger in size than x.
struct SCriticalLink {
    int nStart;
    int nFinish;
    bool bFromStart; // measured from the predecessor's start (types 2 and 4)
    bool bToFinish;  // bound on the successor's finish (types 3 and 4)
    qint64 nWork;
};

qint64 AddWork(const SCriticalLink& link, qint64 x)
{
    return link.nWork < 0 && x < -link.nWork ? 0 : x + link.nWork;
}

} // namespace

void BuildCriticalPath(CPack* pPack, SPassReport* pReport)
{
    CTraceScope scope(u"BuildCriticalPath");
    if (pPack == nullptr)
        return;
    // Arrays per task (through the pass's working pointer) and per link, outgoing links
    // grouped by task and incoming ones by a counting sort, so both sweeps run on arrays.
    std::vector<CTask*> tasks;
    PassTreeTasks(pPack, tasks);
    const size_t n = tasks.size();
    std::vector<int> slots(n);
    for (size_t i = 0; i < n; ++i) {
        slots[i] = int(i);
        tasks[i]->m_pPassLink = &slots[i];
    }
    auto indexOf = [](const CTask* pTask) { return pTask && pTask->m_pPassLink ? *static_cast<int*>(pTask->m_pPassLink) : -1; };

    // The tasks, links and finish tasks lie anywhere in memory: they are read in stages,
    // each walk fetching ahead what it reads.
    constexpr size_t nTaskAhead = 8;
    constexpr size_t nAhead = 16;
    std::vector<qint64> remaining(n), earliest(n), floats(n);
    std::vector<CSerial*> serials;
    std::vector<int> outBegin(n + 1, 0), inBegin(n + 1, 0);
    serials.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        if (i + nTaskAhead < n) {
            const CTask* pAhead = tasks[i + nTaskAhead];
            __builtin_prefetch(pAhead);
            __builtin_prefetch(&pAhead->m_dPercent);
            __builtin_prefetch(&pAhead->m_resource);
            __builtin_prefetch(&pAhead->m_serialsNext);
        }
        CTask* pTask = tasks[i];
        remaining[i] = RemainingDuration(pTask);
        earliest[i] = remaining[i];
        outBegin[i] = int(serials.size());
        for (CSerial* pSerial : pTask->m_serialsNext)
            serials.push_back(pSerial);
    }
    outBegin[n] = int(serials.size());
    std::vector<const CTask*> finishes;
    finishes.reserve(serials.size());
    for (size_t k = 0; k < serials.size(); ++k) {
        if (k + nAhead < serials.size())
            __builtin_prefetch(serials[k + nAhead]);
        finishes.push_back(serials[k]->m_pStart ? serials[k]->m_pFinish : nullptr);
    }
    // A working delay is read once per link: AddDelayWork(x) - x for a large x.
    constexpr qint64 nProbe = qint64(1) << 50;
    std::vector<SCriticalLink> links;
    links.reserve(serials.size());
    std::vector<int> linkBegin(n + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        linkBegin[i] = int(links.size());
        for (size_t k = size_t(outBegin[i]); k < size_t(outBegin[i + 1]); ++k) {
            if (k + nAhead < serials.size() && finishes[k + nAhead])
                __builtin_prefetch(&finishes[k + nAhead]->m_pPassLink);
            const int j = indexOf(finishes[k]);
            if (j < 0)
                continue;
            const CSerial* pSerial = serials[k];
            const int nType = pSerial->m_nTypeLink;
            const bool bNoDelay = pSerial->m_nTypeDelay == typeDelayAbsolute && pSerial->m_nDelayTime == 0;
            links.push_back({int(i), j, nType == typeConnectSerial2SS || nType == typeConnectSerial4SF,
                             nType == typeConnectSerial3FF || nType == typeConnectSerial4SF,
                             bNoDelay ? 0 : pSerial->AddDelayWork(nProbe) - nProbe});
            ++inBegin[size_t(j)];
        }
    }
    linkBegin[n] = int(links.size());
    outBegin.swap(linkBegin);
    // Incoming links by finish task.
    int nSum = 0;
    for (size_t i = 0; i <= n; ++i) {
        const int nCount = inBegin[i];
        inBegin[i] = nSum;
        nSum += nCount;
    }
    std::vector<int> incoming(links.size());
    {
        std::vector<int> fill(inBegin.begin(), inBegin.end() - 1);
        for (size_t k = 0; k < links.size(); ++k)
            incoming[size_t(fill[size_t(links[k].nFinish)]++)] = int(k);
    }

    // Forward: E(B) = max over incoming links of E(A) (its start side for types 2 and 4), plus
    // B's remaining duration unless the link binds B's finish, plus the working delay.
    std::vector<int> counts(n);
    std::vector<int> queue;
    queue.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        counts[i] = inBegin[i + 1] - inBegin[i];
        if (counts[i] == 0)
            queue.push_back(int(i));
    }
    for (size_t q = 0; q < queue.size(); ++q) {
        const int a = queue[q];
        for (int k = outBegin[size_t(a)]; k < outBegin[size_t(a) + 1]; ++k) {
            const SCriticalLink& link = links[size_t(k)];
            const size_t b = size_t(link.nFinish);
            qint64 x = earliest[size_t(a)];
            if (link.bFromStart)
                x -= remaining[size_t(a)];
            if (!link.bToFinish)
                x += remaining[b];
            earliest[b] = std::max(earliest[b], AddWork(link, x));
            if (--counts[b] == 0)
                queue.push_back(int(b));
        }
    }
    const size_t nPlaced = queue.size();
    std::vector<bool> bPlaced;
    if (nPlaced < n) {
        bPlaced.assign(n, false);
        for (int i : queue)
            bPlaced[size_t(i)] = true;
    }
    qint64 nLength = 0;
    for (size_t i = 0; i < n; ++i)
        nLength = std::max(nLength, earliest[i]);

    // Backward: float(A) = min over outgoing links of the room the successor leaves.
    queue.clear();
    for (size_t i = 0; i < n; ++i) {
        floats[i] = nLength - earliest[i];
        counts[i] = outBegin[i + 1] - outBegin[i];
        if (counts[i] == 0)
            queue.push_back(int(i));
    }
    for (size_t q = 0; q < queue.size(); ++q) {
        const size_t b = size_t(queue[q]);
        for (int k = inBegin[b]; k < inBegin[b + 1]; ++k) {
            const SCriticalLink& link = links[size_t(incoming[size_t(k)])];
            const size_t a = size_t(link.nStart);
            qint64 y = earliest[b];
            if (!link.bToFinish)
                y -= remaining[b];
            qint64 x = earliest[a];
            if (link.bFromStart)
                x -= remaining[a];
            floats[a] = std::min(floats[a], y - AddWork(link, x) + floats[b]);
            if (--counts[a] == 0)
                queue.push_back(int(a));
        }
    }

    const qint64 nSensitivity = g_settings.Editor.nCriticalPathSensitivity;
    for (size_t i = 0; i < n; ++i) {
        if (i + nTaskAhead < n) {
            const CTask* pAhead = tasks[i + nTaskAhead];
            __builtin_prefetch(&pAhead->m_nViewOrder, 1);
            __builtin_prefetch(&pAhead->m_pPassLink, 1);
            __builtin_prefetch(&pAhead->m_nBuildMark, 1);
        }
        CTask* pTask = tasks[i];
        pTask->m_nViewOrder = earliest[i];
        pTask->m_nScheduleMark = floats[i];
        pTask->m_nBuildMark = floats[i] <= nSensitivity ? 4 : 0;
        pTask->m_pPassLink = nullptr;
    }
    if (nPlaced < n) {
        if (pReport) {
            pReport->m_bCycle = true;
            for (size_t i = 0; i < n; ++i)
                if (!bPlaced[i])
                    pReport->m_listUnplacedIds.append(tasks[i]->m_nId);
        }
        theLogger.Log(1000, u"%s: links form a cycle, %d tasks not placed", u"BuildCriticalPath", int(n - nPlaced));
    }
}
