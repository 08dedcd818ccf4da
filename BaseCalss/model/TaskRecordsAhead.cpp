#include "BaseCalss/model/TaskRecordsAhead.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "foundation/OnThreads.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <algorithm>
#include <utility>

namespace
{

thread_local CTaskRecordsAhead* g_pActive = nullptr;

// A record's usual size: the buffers grow in steps that hold a range's records at once.
constexpr qint64 nRecordBytesGuess = 512;
constexpr qint64 nMinGrowBytes = 1 << 20;
constexpr int nArchiveBufferSize = 65536;

// The tasks in the order the project archive writes them: a pack's sub-packs (each with
// everything below it), then the pack's own tasks.
void CollectTasks(const CPack& pack, std::vector<CTask*>& tasks)
{
    for (const CPack* pChild : pack.m_packs)
        CollectTasks(*pChild, tasks);
    for (CTask* pTask : pack.m_tasks)
        tasks.push_back(pTask);
}

int ThreadCount(int nThreads)
{
    if (nThreads > 0)
        return nThreads;
    return int(ThreadsToUse(size_t(CTaskRecordsAhead::nMaxThreads)));
}

} // namespace

CTaskRecordsAhead::CTaskRecordsAhead(const CPack* pRoot, std::vector<QByteArray>& buffers, int nThreads,
                                     qsizetype nMinTasks)
    : m_buffers(buffers)
{
    CollectTasks(*pRoot, m_tasks);
    const size_t nRanges = size_t(ThreadCount(nThreads));
    if (qsizetype(m_tasks.size()) < nMinTasks || nRanges < 2 || m_tasks.size() < nRanges) {
        m_tasks.clear();
        return;
    }
    if (m_buffers.size() < nRanges)
        m_buffers.resize(nRanges);
    m_ends.resize(m_tasks.size());
    for (size_t n = 0; n < nRanges; ++n)
        m_firsts.push_back(m_tasks.size() * n / nRanges);
    RunOnThreads(nRanges, [this, nRanges](size_t n) {
        WriteRange(m_firsts[n], n + 1 < nRanges ? m_firsts[n + 1] : m_tasks.size(), m_buffers[n]);
    });
    m_pOuter = std::exchange(g_pActive, this);
}

CTaskRecordsAhead::~CTaskRecordsAhead()
{
    if (g_pActive == this)
        g_pActive = m_pOuter;
}

CTaskRecordsAhead* CTaskRecordsAhead::Active()
{
    return g_pActive;
}

void CTaskRecordsAhead::WriteRange(size_t nFirst, size_t nLast, QByteArray& buffer)
{
    CMemFile file(0);
    // Written over in place: the file must be the buffer's only holder.
    file.Attach(std::exchange(buffer, {}), std::max(nMinGrowBytes, qint64(nLast - nFirst) * nRecordBytesGuess));
    file.SetLength(0);
    CArchive ar(&file, CArchive::store, nArchiveBufferSize);
    for (size_t n = nFirst; n < nLast; ++n) {
        m_tasks[n]->Serialize(ar, nullptr);
        ar.Flush();
        m_ends[n] = file.GetLength();
    }
    ar.Close();
    buffer = file.Detach();
}

bool CTaskRecordsAhead::Write(const CTasks& tasks, CArchive& ar)
{
    const size_t nFirst = m_nNext;
    const size_t nLast = nFirst + size_t(tasks.GetCount());
    if (nLast > m_tasks.size())
        return false;
    size_t n = nFirst;
    for (const CTask* pTask : tasks) {
        if (pTask != m_tasks[n++])
            return false;
    }
    // The records of one range lie one after another in its buffer: one write per range.
    for (n = nFirst; n < nLast;) {
        const size_t nRange = size_t(std::upper_bound(m_firsts.begin(), m_firsts.end(), n) - m_firsts.begin()) - 1;
        const size_t nRangeEnd = nRange + 1 < m_firsts.size() ? m_firsts[nRange + 1] : m_tasks.size();
        const size_t nStop = std::min(nLast, nRangeEnd);
        const qint64 nBegin = n == m_firsts[nRange] ? 0 : m_ends[n - 1];
        ar.Write(m_buffers[nRange].constData() + nBegin, m_ends[nStop - 1] - nBegin);
        n = nStop;
    }
    m_nNext = nLast;
    return true;
}
