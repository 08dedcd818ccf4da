#include "BaseCalss/schedule/PassNetwork.h"

#include "BaseCalss/model/LinkEdits.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <numeric>

// A link as the network's construction reads it once.
struct SPassRead {
    CTask* pOther;
    int nType;
    bool bShift;
    qint64 nShift;
};

// The arrays of a network and of its construction, kept when the network ends for the next
// one of the thread (the document's passes run one after another on its thread): a pass over
// a large project then fills pages it has used before instead of taking fresh ones from the
// system and faulting each in. Only capacity is kept, never content. A few sets are kept, as
// many as networks live at once in the passes (the reserve and the repeated passes hold two,
// a scope keeps two).
struct SPassArrays {
    std::vector<SPassTask> tasks;
    std::vector<SPassValues> values;
    std::vector<qint64> anchors;
    std::vector<SPassLink> links;
    std::vector<int> queue;
    std::vector<char> linkApplied;
    std::vector<SPassTask*> waiting;
    std::vector<int> candidates;
    std::vector<char> bCandidate;
    std::vector<int> chainOf;
    std::vector<int> noDelayFar;
    std::vector<int> noDelayNear;
};

// The arrays only a construction uses: one set per thread, whichever network it builds
// (constructions never overlap on a thread), so that a network built while others live
// reuses the pages of the last construction.
struct SPassBuildArrays {
    std::vector<CSerial*> serials;
    std::vector<int> serialBegin;
    std::vector<SPassRead> reads;
    std::vector<int> others;
    std::vector<int> parents;
    std::vector<char> bLinked;
    std::vector<int> componentOfRoot;
};

namespace {

int FindRoot(std::vector<int>& parents, int n)
{
    while (parents[n] != n) {
        parents[n] = parents[parents[n]];
        n = parents[n];
    }
    return n;
}

// What the walk over the tree gathers: the task states, and the far links of each task in
// list order (serials[serialBegin[i]] on).
struct SCollect {
    std::vector<SPassTask>& tasks;
    std::vector<CSerial*>& serials;
    std::vector<int>& serialBegin;
    bool bForward;
};

// One walk over the tree: resets the work fields of every shape, collects the tasks (a
// pack's own tasks, then each sub-pack's, depth first), noting which lie inside pInside,
// points each task at its state and gathers its far links, so that every task is read once.
// The state array is reserved for the whole tree: the pointers stay valid.
void CollectTree(CPack* pPack, const CPack* pInside, bool bInside, SCollect& c)
{
    bInside = bInside || pPack == pInside;
    pPack->m_nViewOrder = 0;
    pPack->m_nScheduleMark = 0;
    pPack->m_nPassValue = 0;
    for (CTask* pTask : pPack->m_tasks) {
        pTask->m_nViewOrder = 0;
        pTask->m_nScheduleMark = 0;
        pTask->m_nPassValue = 0;
        SPassTask& state = c.tasks.emplace_back();
        state.m_pTask = pTask;
        state.m_bInside = bInside;
        state.m_bWeighed = pTask->m_nBuildMark == 0 && !pTask->m_bFixTime && pTask->m_dPercent == 0.0;
        pTask->m_pPassLink = &state;
        const CSerials& listFar = c.bForward ? pTask->m_serialsNext : pTask->m_serialsPrevious;
        state.m_nFarAll = int(listFar.GetCount());
        c.serialBegin.push_back(int(c.serials.size()));
        for (CSerial* pSerial : listFar)
            c.serials.push_back(pSerial);
    }
    for (CPack* pChild : pPack->m_packs)
        CollectTree(pChild, pInside, bInside, c);
}

constexpr size_t nKeptArrays = 2;

std::vector<std::unique_ptr<SPassArrays>>& SpareArrays()
{
    thread_local std::vector<std::unique_ptr<SPassArrays>> s_spare;
    return s_spare;
}

SPassBuildArrays& BuildArrays()
{
    thread_local SPassBuildArrays s_build;
    return s_build;
}

std::unique_ptr<SPassArrays> TakeArrays()
{
    std::vector<std::unique_ptr<SPassArrays>>& spare = SpareArrays();
    if (spare.empty())
        return std::make_unique<SPassArrays>();
    std::unique_ptr<SPassArrays> pArrays = std::move(spare.back());
    spare.pop_back();
    return pArrays;
}

void GiveBackArrays(std::unique_ptr<SPassArrays> pArrays)
{
    std::vector<std::unique_ptr<SPassArrays>>& spare = SpareArrays();
    if (spare.size() < nKeptArrays)
        spare.push_back(std::move(pArrays));
}

// Room for n elements and some more, so that the arrays kept from an earlier network take a
// few more links without moving to fresh memory.
template <class T> void ReserveRoom(std::vector<T>& array, size_t n)
{
    if (array.capacity() < n)
        array.reserve(n + n / 16 + 64);
}

size_t CountTasks(const CPack* pPack)
{
    size_t n = size_t(pPack->m_tasks.GetCount());
    for (const CPack* pChild : pPack->m_packs)
        n += CountTasks(pChild);
    return n;
}

} // namespace

CPassNetwork::CPassNetwork(CPack* pRoot, CPack* pPack, bool bForward) : m_bForward(bForward), m_pRoot(pRoot)
{
    std::unique_ptr<SPassArrays> pArrays = TakeArrays();
    SPassArrays& arrays = *pArrays;
    m_tasks.swap(arrays.tasks);
    m_values.swap(arrays.values);
    m_anchors.swap(arrays.anchors);
    m_links.swap(arrays.links);
    m_queue.swap(arrays.queue);
    m_linkApplied.swap(arrays.linkApplied);
    m_waiting.swap(arrays.waiting);
    m_candidates.swap(arrays.candidates);
    m_bCandidate.swap(arrays.bCandidate);
    m_chainOf.swap(arrays.chainOf);
    m_noDelayFar.swap(arrays.noDelayFar);
    m_noDelayNear.swap(arrays.noDelayNear);
    m_tasks.clear();
    m_values.clear();
    m_links.clear();
    m_queue.clear();
    m_waiting.clear();
    m_candidates.clear();
    m_bCandidate.clear();
    m_noDelayFar.clear();
    m_noDelayNear.clear();

    const size_t nTasks = CountTasks(pRoot);
    m_tasks.reserve(nTasks);
    // The far links in queue order, the link counts, and the groups of tasks joined by
    // no-delay links (union-find), so that a counter change revisits only the waiting tasks
    // whose chain it can affect. The links and their other tasks lie anywhere in memory: the
    // walk reads them in stages, each fetching ahead what the next one reads.
    SPassBuildArrays& build = BuildArrays();
    std::vector<CSerial*>& serials = build.serials;
    std::vector<int>& serialBegin = build.serialBegin;
    serials.clear();
    serialBegin.clear();
    serials.reserve(nTasks * 2);
    serialBegin.reserve(nTasks + 1);
    SCollect collect{m_tasks, serials, serialBegin, bForward};
    CollectTree(pRoot, pPack, false, collect);
    serialBegin.push_back(int(serials.size()));
    m_values.resize(m_tasks.size());
    m_anchors.assign(m_tasks.size(), 0);

    constexpr size_t nAhead = 16;
    std::vector<SPassRead>& reads = build.reads;
    reads.clear();
    ReserveRoom(reads, serials.size());
    for (size_t k = 0; k < serials.size(); ++k) {
        if (k + nAhead < serials.size())
            __builtin_prefetch(serials[k + nAhead]);
        const CSerial* pSerial = serials[k];
        const bool bComplete = pSerial->m_pStart && pSerial->m_pFinish;
        reads.push_back({bComplete ? (bForward ? pSerial->m_pFinish : pSerial->m_pStart) : nullptr,
                         pSerial->m_nTypeLink, pSerial->m_nTypeDelay == typeDelayAbsolute, pSerial->m_nDelayTime});
    }
    std::vector<int>& others = build.others;
    ReserveRoom(others, serials.size());
    others.assign(serials.size(), -1);
    for (size_t k = 0; k < serials.size(); ++k) {
        if (k + nAhead < serials.size() && reads[k + nAhead].pOther)
            __builtin_prefetch(&reads[k + nAhead].pOther->m_pPassLink);
        const CTask* pOther = reads[k].pOther;
        if (!pOther || !pOther->m_pPassLink)
            continue;
        const ptrdiff_t j = &Of(pOther) - m_tasks.data();
        if (j >= 0 && size_t(j) < nTasks)
            others[k] = int(j);
    }

    std::vector<int>& parents = build.parents;
    parents.resize(nTasks);
    std::iota(parents.begin(), parents.end(), 0);
    std::vector<char>& bLinked = build.bLinked;
    bLinked.assign(nTasks, 0);
    static_assert(typeConnectSerial0FS < typeConnectSerial2SS && typeConnectSerial2SS < typeConnectSerial3FF &&
                  typeConnectSerial3FF < typeConnectSerial4SF);
    ReserveRoom(m_links, serials.size());
    for (size_t i = 0; i < nTasks; ++i) {
        SPassTask& state = m_tasks[i];
        const size_t nBegin = size_t(serialBegin[i]), nEnd = size_t(serialBegin[i + 1]);
        // The types present among the links that join two tasks of the pass.
        unsigned nTypes = 0;
        int nNoDelayIn = 0; // no-delay far links to tasks of the pass
        for (size_t k = nBegin; k < nEnd; ++k) {
            const int nType = reads[k].nType;
            const int j = others[k];
            if (nType != typeConnectSerial1FSW) {
                if (j >= 0 && nType >= 0 && nType < 5)
                    nTypes |= 1u << nType;
                continue;
            }
            ++state.m_nNoDelayFar;
            if (j < 0)
                continue;
            ++m_tasks[size_t(j)].m_nNoDelayNear;
            bLinked[i] |= ++nNoDelayIn > 1 ? 3 : 1; // 2: branches on the far side
            bLinked[size_t(j)] |= 1;
            const int a = FindRoot(parents, int(i));
            const int b = FindRoot(parents, j);
            if (a != b)
                parents[size_t(a)] = b;
        }
        // The links placed by type in the order of types (the order of their bits, the
        // no-delay type's never set), each type's in list order.
        state.m_nFarBegin = int(m_links.size());
        for (unsigned nLeft = nTypes; nLeft != 0; nLeft &= nLeft - 1) {
            const int nType = __builtin_ctz(nLeft);
            for (size_t k = nBegin; k < nEnd; ++k) {
                if (reads[k].nType != nType || others[k] < 0)
                    continue;
                SPassLink& link = m_links.emplace_back(SPassLink{serials[k], int(i), others[k], nType});
                link.m_bShift = reads[k].bShift;
                link.m_nShift = reads[k].nShift;
            }
        }
    }
    ReserveRoom(m_queue, m_links.size());
    ReserveRoom(m_linkApplied, m_links.size());
    m_linkApplied.assign(m_links.size(), 0);
    m_chainOf.assign(nTasks, -1);

    std::vector<int>& componentOfRoot = build.componentOfRoot;
    componentOfRoot.assign(m_tasks.size(), -1);
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        if (!bLinked[i])
            continue;
        const int r = FindRoot(parents, int(i));
        if (componentOfRoot[size_t(r)] < 0) {
            componentOfRoot[size_t(r)] = int(m_components.size());
            m_components.emplace_back();
        }
        m_tasks[i].m_nComponent = componentOfRoot[size_t(r)];
        m_components[size_t(m_tasks[i].m_nComponent)].push_back(int(i));
    }
    m_bJoined.assign(m_components.size(), 0);
    m_joinedChains.assign(m_components.size(), {});
    for (size_t c = 0; c < m_components.size(); ++c) {
        bool bBranch = false;
        for (int i : m_components[c])
            bBranch = bBranch || m_tasks[size_t(i)].m_nNoDelayNear > 1 || (bLinked[size_t(i)] & 2) != 0;
        m_bJoined[c] = bBranch;
    }
    m_pArrays = std::move(pArrays);
}

namespace {

void ResetPackFields(CPack* pPack)
{
    pPack->m_nViewOrder = 0;
    pPack->m_nScheduleMark = 0;
    pPack->m_nPassValue = 0;
    for (CPack* pChild : pPack->m_packs)
        ResetPackFields(pChild);
}

} // namespace

void CPassNetwork::KeepForRestart()
{
    m_noDelayFar.resize(m_tasks.size());
    m_noDelayNear.resize(m_tasks.size());
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        m_noDelayFar[i] = m_tasks[i].m_nNoDelayFar;
        m_noDelayNear[i] = m_tasks[i].m_nNoDelayNear;
    }
}

void CPassNetwork::Restart()
{
    RestartShared();
    // Only the parts of a task that RestartTask reads and writes are fetched ahead: its work
    // fields and pass pointer, its fixed flag, and its percent and build mark.
    const size_t nTasks = m_tasks.size();
    for (size_t i = 0; i < nTasks; ++i) {
        if (i + nFetchWalk < nTasks) {
            const CTask* pAhead = m_tasks[i + nFetchWalk].m_pTask;
            __builtin_prefetch(&pAhead->m_bFixTime);
            __builtin_prefetch(&pAhead->m_nViewOrder, 1);
            __builtin_prefetch(&pAhead->m_pPassLink, 1);
            __builtin_prefetch(&pAhead->m_dPercent);
            __builtin_prefetch(&pAhead->m_nBuildMark);
        }
        RestartTask(i);
    }
}

void CPassNetwork::RestartInPass()
{
    RestartShared();
    m_bRestartPending = true;
}

bool CPassNetwork::TakeRestartPending()
{
    const bool bPending = m_bRestartPending;
    m_bRestartPending = false;
    return bPending;
}

void CPassNetwork::RestartShared()
{
    m_bRestartPending = false;
    m_bHooked = true;
    ResetPackFields(m_pRoot);
    m_queue.clear();
    m_nQueueHead = 0;
    m_linkApplied.assign(m_links.size(), 0);
    m_waiting.clear();
    m_nWaiting = 0;
    m_candidates.clear();
    m_bCandidate.clear();
    m_nNextSeq = 0;
}

void CPassNetwork::RestartTask(size_t nIndex)
{
    SPassTask& state = m_tasks[nIndex];
    CTask* pTask = state.m_pTask;
    pTask->m_nViewOrder = 0;
    pTask->m_nScheduleMark = 0;
    pTask->m_nPassValue = 0;
    pTask->m_pPassLink = &state;
    state.m_bWeighed = pTask->m_nBuildMark == 0 && !pTask->m_bFixTime && pTask->m_dPercent == 0.0;
    state.m_nLimit = 0;
    state.m_dWeightDuration = 0.0;
    state.m_dWeightVolume = 0.0;
    state.m_nCount = 0;
    state.m_nNoDelayFar = m_noDelayFar[nIndex];
    state.m_nNoDelayNear = m_noDelayNear[nIndex];
    state.m_nWaitSeq = -1;
    state.m_bDone = false;
    m_values[nIndex] = SPassValues();
}

void CPassNetwork::Unhook()
{
    if (!m_bHooked)
        return;
    for (SPassTask& state : m_tasks)
        if (state.m_pTask->m_pPassLink == &state)
            state.m_pTask->m_pPassLink = nullptr;
    m_bHooked = false;
}

bool CPassNetwork::Reorder(const std::vector<int>& from)
{
    const size_t nTasks = m_tasks.size();
    if (m_bHooked || from.size() != nTasks || m_noDelayFar.size() != nTasks || m_noDelayNear.size() != nTasks)
        return false;
    std::vector<int> to(nTasks, -1);
    for (size_t i = 0; i < nTasks; ++i) {
        const int nBefore = from[i];
        if (nBefore < 0 || size_t(nBefore) >= nTasks || to[size_t(nBefore)] >= 0)
            return false;
        to[size_t(nBefore)] = int(i);
    }
    std::vector<SPassTask> tasks(nTasks);
    std::vector<SPassLink> links;
    links.reserve(m_links.size());
    std::vector<int> noDelayFar(nTasks), noDelayNear(nTasks);
    for (size_t i = 0; i < nTasks; ++i) {
        const size_t nBefore = size_t(from[i]);
        tasks[i] = m_tasks[nBefore];
        tasks[i].m_nFarBegin = int(links.size());
        for (int k = m_tasks[nBefore].m_nFarBegin; k < FarEnd(nBefore); ++k) {
            SPassLink link = m_links[size_t(k)];
            link.m_nNear = int(i);
            link.m_nFar = to[size_t(link.m_nFar)];
            links.push_back(link);
        }
        noDelayFar[i] = m_noDelayFar[nBefore];
        noDelayNear[i] = m_noDelayNear[nBefore];
    }
    // The groups numbered as a build numbers them: by their first task, each one's tasks in order.
    std::vector<int> groupNow(m_components.size(), -1);
    std::vector<std::vector<int>> components;
    std::vector<char> joined;
    for (size_t i = 0; i < nTasks; ++i) {
        const int c = tasks[i].m_nComponent;
        if (c < 0)
            continue;
        int& g = groupNow[size_t(c)];
        if (g < 0) {
            g = int(components.size());
            components.emplace_back();
            joined.push_back(m_bJoined[size_t(c)]);
        }
        tasks[i].m_nComponent = g;
        components[size_t(g)].push_back(int(i));
    }
    m_tasks.swap(tasks);
    m_links.swap(links);
    m_noDelayFar.swap(noDelayFar);
    m_noDelayNear.swap(noDelayNear);
    m_components.swap(components);
    m_bJoined.swap(joined);
    m_joinedChains.assign(m_components.size(), {});
    m_chainOf.assign(nTasks, -1);
    m_chains.clear();
    m_values.assign(nTasks, SPassValues());
    m_anchors.assign(nTasks, 0);
    m_linkApplied.assign(m_links.size(), 0);
    m_queue.clear();
    m_nQueueHead = 0;
    return true;
}

CPassNetwork::~CPassNetwork()
{
    if (m_bHooked)
        for (SPassTask& state : m_tasks)
            state.m_pTask->m_pPassLink = nullptr;
    if (!m_pArrays)
        return;
    SPassArrays& arrays = *m_pArrays;
    arrays.tasks.swap(m_tasks);
    arrays.values.swap(m_values);
    arrays.anchors.swap(m_anchors);
    arrays.links.swap(m_links);
    arrays.queue.swap(m_queue);
    arrays.linkApplied.swap(m_linkApplied);
    arrays.waiting.swap(m_waiting);
    arrays.candidates.swap(m_candidates);
    arrays.bCandidate.swap(m_bCandidate);
    arrays.chainOf.swap(m_chainOf);
    arrays.noDelayFar.swap(m_noDelayFar);
    arrays.noDelayNear.swap(m_noDelayNear);
    GiveBackArrays(std::move(m_pArrays));
}

SPassTask& CPassNetwork::Of(const CTask* pTask) const
{
    return *static_cast<SPassTask*>(pTask->m_pPassLink);
}

void CPassNetwork::AppendWaiting(SPassTask& state)
{
    state.m_nWaitSeq = int(m_nNextSeq++);
    m_waiting.push_back(&state);
    m_bCandidate.push_back(0);
    ++m_nWaiting;
    if (state.m_nComponent >= 0)
        AddCandidate(state.m_nWaitSeq);
}

void CPassNetwork::RemoveWaiting(SPassTask& state)
{
    if (state.m_nWaitSeq < 0)
        return;
    m_waiting[size_t(state.m_nWaitSeq)] = nullptr;
    --m_nWaiting;
    state.m_nWaitSeq = -1;
}

void CPassNetwork::AddCandidate(int nSeq)
{
    char& bCandidate = m_bCandidate[size_t(nSeq)];
    if (bCandidate)
        return;
    bCandidate = 1;
    m_candidates.push_back(nSeq);
    std::push_heap(m_candidates.begin(), m_candidates.end(), std::greater<>());
}

void CPassNetwork::Touch(const SPassTask& state)
{
    // Until the task has had all its links processed but its no-delay ones, no chain through
    // it is ready, and the chains that miss it are as they were: nothing to look at again.
    if (state.m_nComponent < 0 || state.m_nCount != state.m_nNoDelayNear)
        return;
    for (int i : m_components[size_t(state.m_nComponent)]) {
        const SPassTask& member = m_tasks[size_t(i)];
        if (member.m_nWaitSeq >= 0)
            AddCandidate(member.m_nWaitSeq);
    }
}

SPassTask* CPassNetwork::NextCandidate()
{
    while (!m_candidates.empty()) {
        std::pop_heap(m_candidates.begin(), m_candidates.end(), std::greater<>());
        const int nSeq = m_candidates.back();
        m_candidates.pop_back();
        m_bCandidate[size_t(nSeq)] = 0;
        if (SPassTask* pState = m_waiting[size_t(nSeq)])
            return pState;
    }
    return nullptr;
}

void CPassNetwork::QueueFarLinks(const CTask* pTask)
{
    QueueFarLinks(Of(pTask));
}

void CPassNetwork::QueueFarLinks(const SPassTask& state)
{
    const size_t nIndex = size_t(&state - m_tasks.data());
    const int nFarEnd = nIndex + 1 < m_tasks.size() ? m_tasks[nIndex + 1].m_nFarBegin : int(m_links.size());
    for (int i = state.m_nFarBegin; i < nFarEnd; ++i)
        m_queue.push_back(i);
}

namespace {

// Whether the task's work volume is nothing without reading it: no assignment of any kind in
// its record (the machine terms are then the duration times no units) and no shared machine
// or machine role in its parent packs.
bool HasNoVolume(const CTask* pTask)
{
    for (const CResourceVirtuals& virtuals : pTask->m_resource.m_arrVirtuals)
        if (!virtuals.IsEmpty())
            return false;
    for (const CPack* pPack = pTask->m_pParent; pPack; pPack = pPack->m_pParent)
        if (!pPack->GetResourceShareds(typeResourceMachine).IsEmpty() ||
            !pPack->GetResourceShareds(typeResourceMachineRole).IsEmpty())
            return false;
    return true;
}

} // namespace

const SPassValues& CPassNetwork::ReadValues(const SPassTask& state)
{
    SPassValues& values = m_values[size_t(&state - m_tasks.data())];
    if (values.m_bRead)
        return values;
    values = PassReadValues(state.m_pTask);
    return values;
}

SPassValues PassReadValues(const CTask* pTask)
{
    SPassValues values;
    values.m_bRead = true;
    values.m_dDuration = double(pTask->GetDuration());
    values.m_dVolume = HasNoVolume(pTask) ? 0.0 : double(pTask->GetWorkVolume(nullptr));
    return values;
}

void CPassNetwork::AddWeights(const SPassLink& link)
{
    SPassTask& from = At(link.m_nNear);
    SPassTask& to = At(link.m_nFar);
    if (!from.m_bWeighed || !to.m_bWeighed || from.m_nFarAll == 0)
        return;
    const SPassValues& values = ReadValues(from);
    const double dCount = double(from.m_nFarAll);
    to.m_dWeightDuration += (from.m_dWeightDuration + values.m_dDuration) / dCount;
    to.m_dWeightVolume += (from.m_dWeightVolume + values.m_dVolume) / dCount;
}

void CPassNetwork::ReportUnplaced(SPassReport* pReport, const char16_t* pszPass)
{
    int nUnplaced = 0;
    for (const SPassTask& state : m_tasks) {
        if (state.m_bDone)
            continue;
        ++nUnplaced;
        if (pReport)
            pReport->m_listUnplacedIds.append(state.m_pTask->m_nId);
    }
    if (nUnplaced == 0)
        return;
    if (pReport)
        pReport->m_bCycle = true;
    theLogger.Log(1000, u"%s: links form a cycle, %d tasks not placed", pszPass, nUnplaced);
}

bool CPassNetwork::IsChainReady(const SPassChain& chain) const
{
    for (const CTask* pTask : chain.m_tasks) {
        const SPassTask& state = Of(pTask);
        if (state.m_nCount != state.m_nNoDelayNear)
            return false;
    }
    return true;
}

const SPassChain& CPassNetwork::ChainOf(int nIndex)
{
    int& nChain = m_chainOf[size_t(nIndex)];
    if (nChain >= 0)
        return m_chains[size_t(nChain)];
    CSerials links;
    m_tasks[size_t(nIndex)].m_pTask->GetNoDelayChain(links);
    SPassChain chain;
    for (CSerial* pSerial : links)
        chain.m_links.push_back(pSerial);
    PassChainTasks(links, chain.m_tasks);
    nChain = int(m_chains.size());
    m_chains.push_back(std::move(chain));
    return m_chains.back();
}

void CPassNetwork::RecordChain(const SPassChain& chain)
{
    if (!m_pRecord || !m_pRecord->m_bUnits)
        return;
    m_pRecord->m_unitBegin.push_back(int(m_pRecord->m_unitTasks.size()));
    for (const CTask* pTask : chain.m_tasks)
        m_pRecord->m_unitTasks.push_back(int(&Of(pTask) - m_tasks.data()));
    m_pRecord->m_unitChain.push_back(&chain);
}

const SPassChain* CPassNetwork::NextReadyChain()
{
    while (SPassTask* pWaiting = NextCandidate()) {
        const SPassChain& chain = ChainOf(int(pWaiting - m_tasks.data()));
        if (chain.m_tasks.empty())
            continue;
        if (const std::vector<const SPassChain*>* pJoined = JoinedChains(chain)) {
            bool bReady = true;
            for (int i : GroupOf(chain))
                bReady = bReady && m_tasks[size_t(i)].m_nCount == m_tasks[size_t(i)].m_nNoDelayNear;
            if (!bReady || pJoined->empty())
                continue;
            return pJoined->front();
        }
        if (!IsChainReady(chain))
            continue;
        return &chain;
    }
    return nullptr;
}

const std::vector<const SPassChain*>* CPassNetwork::JoinedChains(const SPassChain& chain)
{
    if (chain.m_tasks.empty())
        return nullptr;
    const int nComponent = Of(chain.m_tasks.front()).m_nComponent;
    if (nComponent < 0 || !m_bJoined[size_t(nComponent)])
        return nullptr;
    std::vector<const SPassChain*>& chains = m_joinedChains[size_t(nComponent)];
    if (chains.empty())
        ReadGroupChains(nComponent, chains);
    return &chains;
}

void CPassNetwork::ReadGroupChains(int nComponent, std::vector<const SPassChain*>& chains)
{
    const std::vector<int>& group = m_components[size_t(nComponent)];
    auto isInGroup = [this, nComponent](const CTask* pTask) {
        if (!pTask || !pTask->m_pPassLink)
            return false;
        const ptrdiff_t j = static_cast<const SPassTask*>(pTask->m_pPassLink) - m_tasks.data();
        return j >= 0 && size_t(j) < m_tasks.size() && m_tasks[size_t(j)].m_nComponent == nComponent;
    };
    auto isGroupLink = [&isInGroup](const CSerial* pSerial) {
        return pSerial->m_nTypeLink == typeConnectSerial1FSW && isInGroup(pSerial->m_pStart) &&
               isInGroup(pSerial->m_pFinish);
    };
    // Every run from a task without a no-delay predecessor in the group to one without a
    // successor there, branching where the links branch, each task's links in list order.
    // Where the runs grow far beyond the group (its links cross again and again, or close a
    // loop), each link is a chain of its own instead.
    const size_t nMost = 64 * group.size() + 1024;
    size_t nTasks = 0;
    std::vector<std::pair<CSerial*, size_t>> stack; // a link and its place in the run
    std::vector<CSerial*> run;
    auto pushAfter = [&](const CTask* pTask, size_t nPlace) {
        const size_t nSize = stack.size();
        for (CSerial* pSerial : pTask->m_serialsNext)
            if (isGroupLink(pSerial))
                stack.emplace_back(pSerial, nPlace);
        std::reverse(stack.begin() + ptrdiff_t(nSize), stack.end());
        return stack.size() > nSize;
    };
    bool bRuns = true;
    for (size_t r = 0; r < group.size() && bRuns; ++r) {
        const CTask* pRoot = m_tasks[size_t(group[r])].m_pTask;
        bool bRoot = true;
        for (const CSerial* pSerial : pRoot->m_serialsPrevious)
            bRoot = bRoot && !isGroupLink(pSerial);
        if (!bRoot)
            continue;
        pushAfter(pRoot, 0);
        while (!stack.empty()) {
            const auto [pSerial, nPlace] = stack.back();
            stack.pop_back();
            run.resize(nPlace);
            run.push_back(pSerial);
            const bool bBranch = pushAfter(pSerial->m_pFinish, nPlace + 1);
            nTasks += bBranch ? 1 : run.size() + 1;
            if (nTasks > nMost) {
                bRuns = false;
                break;
            }
            if (bBranch)
                continue;
            SPassChain& chain = m_chains.emplace_back();
            chain.m_links = run;
            chain.m_tasks.push_back(run.front()->m_pStart);
            for (CSerial* pLink : run)
                chain.m_tasks.push_back(pLink->m_pFinish);
            chains.push_back(&chain);
        }
    }
    if (bRuns)
        return;
    chains.clear();
    for (int i : group)
        for (CSerial* pSerial : m_tasks[size_t(i)].m_pTask->m_serialsNext)
            if (pSerial->m_pStart == m_tasks[size_t(i)].m_pTask && isGroupLink(pSerial)) {
                SPassChain& chain = m_chains.emplace_back();
                chain.m_links.push_back(pSerial);
                chain.m_tasks = {pSerial->m_pStart, pSerial->m_pFinish};
                chains.push_back(&chain);
            }
}

void CPassNetwork::RecordGroup(const SPassChain& chain)
{
    if (!m_pRecord || !m_pRecord->m_bUnits)
        return;
    m_pRecord->m_unitBegin.push_back(int(m_pRecord->m_unitTasks.size()));
    for (int i : GroupOf(chain))
        m_pRecord->m_unitTasks.push_back(i);
    m_pRecord->m_unitChain.push_back(&chain);
}

bool PassIsFree(const SPassTask& state, int nMode)
{
    if (!state.m_bInside)
        return false;
    const CTask* pTask = state.m_pTask;
    switch (nMode) {
    case 0:
        return pTask->m_dPercent == 0.0;
    case 1:
        return pTask->m_dPercent == 0.0 && !pTask->m_bFixTime && pTask->m_nBuildMark == 0;
    case 2:
        return pTask->m_dPercent == 0.0 && !pTask->m_bFixTime;
    default:
        return true;
    }
}

qint64 PassFrameStart(const CTask* pTask)
{
    const CPack* pParent = pTask->m_pParent;
    return pParent ? pParent->GetChildStartBound() : pTask->m_timeStart;
}

qint64 PassFrameFinish(const CTask* pTask)
{
    const CPack* pParent = pTask->m_pParent;
    return pParent ? pParent->GetChildFinishBound() : pTask->m_timeFinish;
}

void PassChainTasks(const CSerials& chain, std::vector<CTask*>& tasks)
{
    tasks.clear();
    if (chain.IsEmpty())
        return;
    tasks.push_back(chain.GetHead()->m_pStart);
    for (CSerial* pSerial : chain)
        tasks.push_back(pSerial->m_pFinish);
}

void PassTreeTasks(const CPack* pPack, std::vector<CTask*>& tasks)
{
    for (CTask* pTask : pPack->m_tasks)
        tasks.push_back(pTask);
    for (const CPack* pChild : pPack->m_packs)
        PassTreeTasks(pChild, tasks);
}

void PassMoveFinishWithin(CTask* pTask, qint64 t, qint64 timeLimit)
{
    pTask->ChangeFinishTime(t);
    if (pTask->m_timeFinish <= timeLimit || t > timeLimit)
        return;
    const qint64 nStep = pTask->GetStepTime();
    if (nStep <= 0)
        return;
    // The start of the work that ends at the limit, lowered to the step; a calendar that
    // makes that start admissible later never passes the work's own start. Bounded: a few
    // steps back at most, for starts a calendar break pushes over the limit.
    const qint64 timeWork = pTask->GetCalendarBalanceStartTime2(timeLimit, 0);
    qint64 s = timeWork - ((timeWork % nStep) + nStep) % nStep;
    for (int nTry = 0; nTry < 4 && pTask->m_timeFinish > timeLimit; ++nTry, s -= nStep)
        pTask->ChangeStartTime(s);
}

int PassCountLinks(const CSerials& links, int nTypeLink)
{
    int n = 0;
    for (const CSerial* pSerial : links)
        if (pSerial->m_nTypeLink == nTypeLink)
            ++n;
    return n;
}

qint64 PassSuccessorStartLimit(const CSerial* pSerial)
{
    return PassSuccessorStartLimit(pSerial, pSerial->m_pStart->m_timeStart, pSerial->m_pStart->m_timeFinish);
}

qint64 PassSuccessorStartLimit(const CSerial* pSerial, qint64 timeStart, qint64 timeFinish)
{
    CTask* pB = pSerial->m_pFinish;
    const CSerialDelay delay(pSerial);
    switch (pSerial->m_nTypeLink) {
    case typeConnectSerial2SS:
        return delay.After(timeStart);
    case typeConnectSerial3FF:
        return pB->GetCalendarBalanceStartTime2(delay.After(timeFinish), 1);
    case typeConnectSerial4SF:
        return pB->GetCalendarBalanceStartTime2(delay.After(timeStart), 1);
    default:
        return delay.After(timeFinish);
    }
}

qint64 PassPredecessorFinishLimit(const CSerial* pSerial)
{
    return PassPredecessorFinishLimit(pSerial, pSerial->m_pFinish->m_timeStart, pSerial->m_pFinish->m_timeFinish);
}

qint64 PassPredecessorFinishLimit(const CSerial* pSerial, qint64 timeStart, qint64 timeFinish)
{
    CTask* pA = pSerial->m_pStart;
    const CSerialDelay delay(pSerial);
    switch (pSerial->m_nTypeLink) {
    case typeConnectSerial2SS:
        return pA->GetCalendarBalanceFinishTime2(delay.Before(timeStart), 0);
    case typeConnectSerial3FF:
        return delay.Before(timeFinish);
    case typeConnectSerial4SF:
        return pA->GetCalendarBalanceFinishTime2(delay.Before(timeFinish), 0);
    default:
        return delay.Before(timeStart);
    }
}

bool CPassNetwork::IsBuiltAs(CPassNetwork& other) const
{
    if (m_bForward != other.m_bForward || m_pRoot != other.m_pRoot || m_tasks.size() != other.m_tasks.size() ||
        m_links.size() != other.m_links.size() || m_components != other.m_components)
        return false;
    // The no-delay counts as built: kept apart by KeepForRestart, else still in the states.
    auto noDelayFar = [](const CPassNetwork& net, size_t i) {
        return i < net.m_noDelayFar.size() ? net.m_noDelayFar[i] : net.m_tasks[i].m_nNoDelayFar;
    };
    auto noDelayNear = [](const CPassNetwork& net, size_t i) {
        return i < net.m_noDelayNear.size() ? net.m_noDelayNear[i] : net.m_tasks[i].m_nNoDelayNear;
    };
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        const SPassTask& a = m_tasks[i];
        const SPassTask& b = other.m_tasks[i];
        if (a.m_pTask != b.m_pTask || a.m_bInside != b.m_bInside || a.m_nFarBegin != b.m_nFarBegin ||
            a.m_nFarAll != b.m_nFarAll || a.m_nComponent != b.m_nComponent ||
            noDelayFar(*this, i) != noDelayFar(other, i) || noDelayNear(*this, i) != noDelayNear(other, i))
            return false;
    }
    for (size_t k = 0; k < m_links.size(); ++k) {
        const SPassLink& a = m_links[k];
        const SPassLink& b = other.m_links[k];
        if (a.m_pSerial != b.m_pSerial || a.m_nNear != b.m_nNear || a.m_nFar != b.m_nFar || a.m_nType != b.m_nType ||
            a.m_bShift != b.m_bShift || a.m_nShift != b.m_nShift)
            return false;
    }
    // The no-delay chains read so far, read again by the other.
    for (size_t i = 0; i < m_chainOf.size(); ++i) {
        if (m_chainOf[i] < 0)
            continue;
        const SPassChain& chain = m_chains[size_t(m_chainOf[i])];
        const SPassChain& read = other.ChainOf(int(i));
        if (chain.m_links != read.m_links || chain.m_tasks != read.m_tasks)
            return false;
    }
    return true;
}

namespace
{

// A network kept by the open scope, with what it was built for.
struct SKeptNetwork {
    CPack* m_pRoot = nullptr;
    CPack* m_pPack = nullptr;
    bool m_bForward = false;
    quint64 m_nLinkEdits = 0;
    bool m_bLeased = false;
    std::unique_ptr<CPassNetwork> m_pNetwork;
};

struct SKeeping {
    std::vector<SKeptNetwork> m_kept;
    bool m_bEnded = false; // EndKeeping: nothing more is kept
    // ParkAtEnd: the tree, its tag and the link edits then.
    const CPack* m_pParkRoot = nullptr;
    quint64 m_nParkTag = 0;
    quint64 m_nParkLinkEdits = 0;
    // NoteLinksFound: the tree, its tag and the link edits then.
    const CPack* m_pFoundRoot = nullptr;
    quint64 m_nFoundTag = 0;
    quint64 m_nFoundLinkEdits = 0;
};

// Networks kept from one scope to a later one (ParkAtEnd), off their tasks.
struct SParked {
    const CPack* m_pRoot = nullptr;
    quint64 m_nTag = 0;
    std::vector<std::unique_ptr<CPassNetwork>> m_networks; // with their directions
    std::vector<bool> m_forward;
};

thread_local SKeeping* s_pKeeping = nullptr;
thread_local qint64 s_nReused = 0;
thread_local qint64 s_nAdopted = 0;

SParked& Parked()
{
    thread_local SParked s_parked;
    return s_parked;
}

void ClearParked()
{
    SParked& parked = Parked();
    parked.m_pRoot = nullptr;
    parked.m_nTag = 0;
    // Off their tasks since parked: their ends touch nothing but their own arrays.
    while (!parked.m_networks.empty())
        parked.m_networks.pop_back();
    parked.m_forward.clear();
}

// The scope's keeping ends while its tasks are still there: its networks of the tree named
// by ParkAtEnd are parked when no link was entered or taken out since, so that each is
// still what a build over the tree and links the caller recorded gives.
void ParkKept(SKeeping& keeping)
{
    if (!keeping.m_pParkRoot)
        return;
    const CPack* pRoot = keeping.m_pParkRoot;
    keeping.m_pParkRoot = nullptr;
    const quint64 nLinkEdits = CLinkEdits::Count();
    if (nLinkEdits != keeping.m_nParkLinkEdits)
        return;
    ClearParked();
    SParked& parked = Parked();
    for (SKeptNetwork& kept : keeping.m_kept) {
        if (kept.m_bLeased || !kept.m_pNetwork || kept.m_pRoot != pRoot || kept.m_pPack != pRoot ||
            kept.m_nLinkEdits != nLinkEdits)
            continue;
        kept.m_pNetwork->Unhook();
        parked.m_networks.push_back(std::move(kept.m_pNetwork));
        parked.m_forward.push_back(kept.m_bForward);
    }
    if (!parked.m_networks.empty()) {
        parked.m_pRoot = pRoot;
        parked.m_nTag = keeping.m_nParkTag;
    }
}
std::atomic<bool> s_bCheckKept{false};
std::atomic<int> s_nCheckFailures{0};

// The open scope the networks parked for this root and tag may join; none where nothing is
// parked for them, no scope is open or the scope keeps a network over the root already.
SKeeping* ScopeForParked(const CPack* pRoot, quint64 nTag)
{
    const SParked& parked = Parked();
    if (parked.m_networks.empty() || parked.m_pRoot != pRoot || parked.m_nTag != nTag)
        return nullptr;
    SKeeping* pKeeping = s_pKeeping;
    if (!pKeeping || pKeeping->m_bEnded)
        return nullptr;
    for (const SKeptNetwork& kept : pKeeping->m_kept)
        if (kept.m_pRoot == pRoot && kept.m_pPack == pRoot)
            return nullptr;
    return pKeeping;
}

} // namespace

CPassNetworkScope::CPassNetworkScope() : m_bOuter(s_pKeeping == nullptr)
{
    if (m_bOuter)
        s_pKeeping = new SKeeping;
}

CPassNetworkScope::~CPassNetworkScope()
{
    if (!m_bOuter)
        return;
    // Latest first: each network's end gives its arrays back to the thread's spares.
    SKeeping* pKeeping = s_pKeeping;
    s_pKeeping = nullptr;
    if (!pKeeping->m_bEnded)
        ParkKept(*pKeeping);
    while (!pKeeping->m_kept.empty())
        pKeeping->m_kept.pop_back();
    delete pKeeping;
}

void CPassNetworkScope::SetCheck(bool bCheck)
{
    s_bCheckKept = bCheck;
}

int CPassNetworkScope::GetCheckFailures()
{
    return s_nCheckFailures;
}

qint64 CPassNetworkScope::GetReused()
{
    return s_nReused;
}

void CPassNetworkScope::EndKeeping()
{
    SKeeping* pKeeping = s_pKeeping;
    if (!pKeeping)
        return;
    if (!pKeeping->m_bEnded)
        ParkKept(*pKeeping);
    pKeeping->m_bEnded = true;
    // Latest first, as at the scope's end; a leased one (a caller's fault) stays to its lease.
    for (auto it = pKeeping->m_kept.rbegin(); it != pKeeping->m_kept.rend(); ++it) {
        VELM_ASSERT(!it->m_bLeased);
        if (!it->m_bLeased)
            it->m_pNetwork.reset();
    }
}

void CPassNetworkScope::ParkAtEnd(const CPack* pRoot, quint64 nTag)
{
    SKeeping* pKeeping = s_pKeeping;
    if (!pKeeping || pKeeping->m_bEnded)
        return;
    pKeeping->m_pParkRoot = pRoot;
    pKeeping->m_nParkTag = nTag;
    pKeeping->m_nParkLinkEdits = CLinkEdits::Count();
}

int CPassNetworkScope::AdoptParkedReordered(const CPack* pRoot, quint64 nTag, const std::vector<int>& from)
{
    if (!ScopeForParked(pRoot, nTag))
        return 0;
    for (const std::unique_ptr<CPassNetwork>& pNetwork : Parked().m_networks)
        if (!pNetwork->Reorder(from)) {
            ClearParked();
            return 0;
        }
    return AdoptParked(pRoot, nTag);
}

int CPassNetworkScope::AdoptParked(const CPack* pRoot, quint64 nTag)
{
    SKeeping* pKeeping = ScopeForParked(pRoot, nTag);
    if (!pKeeping)
        return 0;
    SParked& parked = Parked();
    const quint64 nLinkEdits = CLinkEdits::Count();
    const int nAdopted = int(parked.m_networks.size());
    for (size_t i = 0; i < parked.m_networks.size(); ++i) {
        SKeptNetwork& kept = pKeeping->m_kept.emplace_back();
        kept.m_pRoot = const_cast<CPack*>(pRoot);
        kept.m_pPack = kept.m_pRoot;
        kept.m_bForward = parked.m_forward[i];
        kept.m_nLinkEdits = nLinkEdits;
        kept.m_pNetwork = std::move(parked.m_networks[i]);
        ++s_nAdopted;
    }
    parked.m_networks.clear();
    parked.m_forward.clear();
    parked.m_pRoot = nullptr;
    parked.m_nTag = 0;
    return nAdopted;
}

void CPassNetworkScope::NoteLinksFound(const CPack* pRoot, quint64 nTag)
{
    SKeeping* pKeeping = s_pKeeping;
    if (!pKeeping || pKeeping->m_bEnded)
        return;
    pKeeping->m_pFoundRoot = pRoot;
    pKeeping->m_nFoundTag = nTag;
    pKeeping->m_nFoundLinkEdits = CLinkEdits::Count();
}

bool CPassNetworkScope::AreLinksFound(const CPack* pRoot, quint64 nTag)
{
    const SKeeping* pKeeping = s_pKeeping;
    return pKeeping && !pKeeping->m_bEnded && pRoot && pKeeping->m_pFoundRoot == pRoot &&
           pKeeping->m_nFoundTag == nTag && pKeeping->m_nFoundLinkEdits == CLinkEdits::Count();
}

void CPassNetworkScope::DropParked()
{
    ClearParked();
}

qint64 CPassNetworkScope::GetAdopted()
{
    return s_nAdopted;
}

CPassNetworkLease::CPassNetworkLease(CPack* pRoot, CPack* pPack, bool bForward, bool bRestartInPass)
{
    SKeeping* pKeeping = s_pKeeping;
    if (!pKeeping || pKeeping->m_bEnded) {
        m_pOwned = std::make_unique<CPassNetwork>(pRoot, pPack, bForward);
        m_pNetwork = m_pOwned.get();
        return;
    }
    const quint64 nLinkEdits = CLinkEdits::Count();
    SKeptNetwork* pSlot = nullptr;
    for (SKeptNetwork& kept : pKeeping->m_kept)
        if (kept.m_pRoot == pRoot && kept.m_pPack == pPack && kept.m_bForward == bForward && !kept.m_bLeased) {
            pSlot = &kept;
            break;
        }
    if (pSlot && pSlot->m_nLinkEdits == nLinkEdits) {
        if (s_bCheckKept) {
            bool bSame = false;
            {
                CPassNetwork fresh(pRoot, pPack, bForward);
                bSame = pSlot->m_pNetwork->IsBuiltAs(fresh);
            }
            if (!bSame) {
                ++s_nCheckFailures;
                pSlot->m_pNetwork.reset();
            }
        }
        if (pSlot->m_pNetwork) {
            if (bRestartInPass)
                pSlot->m_pNetwork->RestartInPass();
            else
                pSlot->m_pNetwork->Restart();
            pSlot->m_bLeased = true;
            m_pNetwork = pSlot->m_pNetwork.get();
            m_bKept = true;
            ++s_nReused;
            return;
        }
    }
    if (!pSlot) {
        // Another lease holds the one kept for this tree, pack and direction: a network of
        // its own for this one.
        for (const SKeptNetwork& kept : pKeeping->m_kept)
            if (kept.m_pRoot == pRoot && kept.m_pPack == pPack && kept.m_bForward == bForward) {
                m_pOwned = std::make_unique<CPassNetwork>(pRoot, pPack, bForward);
                m_pNetwork = m_pOwned.get();
                return;
            }
        pSlot = &pKeeping->m_kept.emplace_back();
    }
    // The stale network goes before the new one points the tasks at its states (its end
    // clears them).
    pSlot->m_pNetwork.reset();
    pSlot->m_pRoot = pRoot;
    pSlot->m_pPack = pPack;
    pSlot->m_bForward = bForward;
    pSlot->m_nLinkEdits = nLinkEdits;
    pSlot->m_pNetwork = std::make_unique<CPassNetwork>(pRoot, pPack, bForward);
    pSlot->m_pNetwork->KeepForRestart();
    pSlot->m_bLeased = true;
    m_pNetwork = pSlot->m_pNetwork.get();
    m_bKept = true;
}

CPassNetworkLease::~CPassNetworkLease()
{
    if (!m_bKept || !s_pKeeping)
        return;
    for (SKeptNetwork& kept : s_pKeeping->m_kept)
        if (kept.m_pNetwork.get() == m_pNetwork)
            kept.m_bLeased = false;
}
