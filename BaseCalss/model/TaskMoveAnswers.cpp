#include "BaseCalss/model/TaskMoveAnswers.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"

#include <deque>
#include <memory>

namespace
{

// One filed place, one cache line: the question, the place and the scope it belongs to.
struct alignas(64) SEntry {
    const void* pContext = nullptr;
    qint64 nWork = 0;
    qint64 nStep = 0;
    qint64 t = 0;
    qint64 timeStart = 0;
    qint64 timeFinish = 0;
    quint64 nGeneration = 0; // 0: never filed
    quint16 nFlags = 0;
    qint32 nCalendarId = 0;
};
static_assert(sizeof(SEntry) == 64);

constexpr size_t nEntries = 4096;

struct STable {
    std::unique_ptr<SEntry[]> pEntries;
    quint64 nGeneration = 0; // of the outermost scope; 0 when none lives
    quint64 nNextGeneration = 1;
    qint64 nServed = 0;
};

thread_local STable g_table;

// What a task's moves read of the packs above it: the pool, the calendar id it inherits,
// the step and whether the project is deadline-driven. Each one met in a scope is kept
// once, so that tasks of different packs alike share their places; each pack is looked up
// in a small direct-mapped table.
struct SContext {
    const CResourceReference* pReference = nullptr;
    int nCalendarId = 0;
    qint64 nStep = 0;
    bool bTrusted = false;
};
struct SPackContext {
    const CPack* pPack = nullptr;
    quint64 nGeneration = 0;
    const SContext* pContext = nullptr;
};
constexpr size_t nPackEntries = 1024;
struct SContexts {
    std::deque<SContext> kept; // of the scope that lives
    std::unique_ptr<SPackContext[]> pPacks;
};
thread_local SContexts g_contexts;

quint16 Flags(const CTaskMoveAnswers::SQuestion& question)
{
    return quint16(question.bStart | question.bPrimaryStart << 1 | question.bDuration << 2 | question.bTask << 3 |
                   question.bPrimaryCalendar << 4 | question.bDelay << 5 | question.bBalance << 6);
}

// nFlags: Flags(question), worked out once per look-up.
SEntry& Slot(const CTaskMoveAnswers::SQuestion& question, quint16 nFlags)
{
    quint64 nHash = quint64(reinterpret_cast<quintptr>(question.pContext)) * 0x9E3779B97F4A7C15ull;
    nHash ^= quint64(question.nWork) * 0xC2B2AE3D27D4EB4Full;
    nHash ^= quint64(question.nStep) * 0xD6E8FEB86659FD93ull;
    nHash ^= quint64(question.t) * 0x165667B19E3779F9ull;
    nHash ^= (quint64(nFlags) << 32 ^ quint64(quint32(question.nCalendarId))) * 0x85EBCA77C2B2AE63ull;
    nHash ^= nHash >> 29;
    nHash *= 0xBF58476D1CE4E5B9ull;
    nHash ^= nHash >> 32;
    return g_table.pEntries[nHash % nEntries];
}

} // namespace

CTaskMoveAnswers::CTaskMoveAnswers() : m_bOuter(g_table.nGeneration == 0)
{
    if (!m_bOuter)
        return;
    if (!g_table.pEntries)
        g_table.pEntries = std::make_unique<SEntry[]>(nEntries);
    g_table.nGeneration = g_table.nNextGeneration++;
    g_contexts.kept.clear();
}

CTaskMoveAnswers::~CTaskMoveAnswers()
{
    if (m_bOuter)
        g_table.nGeneration = 0;
}

bool CTaskMoveAnswers::IsActive()
{
    return g_table.nGeneration != 0;
}

bool CTaskMoveAnswers::Find(const SQuestion& question, qint64& timeStart, qint64& timeFinish)
{
    if (g_table.nGeneration == 0)
        return false;
    const quint16 nFlags = Flags(question);
    const SEntry& entry = Slot(question, nFlags);
    if (entry.nGeneration != g_table.nGeneration || entry.pContext != question.pContext ||
        entry.nWork != question.nWork || entry.nStep != question.nStep || entry.t != question.t ||
        entry.nFlags != nFlags || entry.nCalendarId != question.nCalendarId)
        return false;
    timeStart = entry.timeStart;
    timeFinish = entry.timeFinish;
    ++g_table.nServed;
    return true;
}

void CTaskMoveAnswers::Remember(const SQuestion& question, qint64 timeStart, qint64 timeFinish)
{
    if (g_table.nGeneration == 0)
        return;
    const quint16 nFlags = Flags(question);
    SEntry& entry = Slot(question, nFlags);
    entry.pContext = question.pContext;
    entry.nWork = question.nWork;
    entry.nStep = question.nStep;
    entry.t = question.t;
    entry.timeStart = timeStart;
    entry.timeFinish = timeFinish;
    entry.nGeneration = g_table.nGeneration;
    entry.nFlags = nFlags;
    entry.nCalendarId = question.nCalendarId;
}

qint64 CTaskMoveAnswers::GetServedCount()
{
    return g_table.nServed;
}

const void* CTaskMoveAnswers::ContextOf(const CTask& task, int& nCalendarId)
{
    const CPack* pParent = task.m_pParent;
    if (g_table.nGeneration == 0 || !pParent)
        return nullptr;
    if (!g_contexts.pPacks)
        g_contexts.pPacks = std::make_unique<SPackContext[]>(nPackEntries);
    const quint64 nKey = quint64(reinterpret_cast<quintptr>(pParent)) * 0x9E3779B97F4A7C15ull;
    SPackContext& entry = g_contexts.pPacks[(nKey >> 40) % nPackEntries];
    if (entry.pPack != pParent || entry.nGeneration != g_table.nGeneration) {
        SContext context;
        context.pReference = pParent->GetReference();
        context.nCalendarId = pParent->GetCalendarId(true);
        context.nStep = task.GetStepTime();
        context.bTrusted = task.IsTrustedScheduling();
        const SContext* pKept = nullptr;
        for (const SContext& kept : g_contexts.kept)
            if (kept.pReference == context.pReference && kept.nCalendarId == context.nCalendarId &&
                kept.nStep == context.nStep && kept.bTrusted == context.bTrusted) {
                pKept = &kept;
                break;
            }
        if (!pKept) {
            // Few projects, calendars and steps: a scope that meets many is asked directly.
            if (g_contexts.kept.size() >= 64)
                return nullptr;
            pKept = &g_contexts.kept.emplace_back(context);
        }
        entry = {pParent, g_table.nGeneration, pKept};
    }
    nCalendarId = task.m_nCalendarId != 0 ? task.m_nCalendarId : entry.pContext->nCalendarId;
    return entry.pContext;
}
