// Sequential finish-time pass: the tasks of a pack carried out one after another.
//
// The placed tasks are kept in list order (sort key, id, then order of entry) together with
// an index over their times, so that the last placed task a task would overlap is found in
// about O(log n); the waiting tasks are kept in the same order, and a waiting task is looked
// at again only when a counter in its no-delay chain changed. A pass over n tasks costs
// O(n log n) besides the moves themselves. Placing a task walks it along the finishes of the
// tasks placed before, the same times for every task of its move class: the placements share
// their moves, balances and valid times by class (CTaskMoveShare).
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskMoveShare.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/TraceScope.h"

#include <QSet>

#include <algorithm>
#include <compare>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

namespace
{

// Ascending sort key (the earliest start left by the passes), ties by ascending id.
bool IsBefore(const CTask* pFirst, const CTask* pSecond)
{
    if (pFirst->m_nSortKey != pSecond->m_nSortKey)
        return pFirst->m_nSortKey < pSecond->m_nSortKey;
    return pFirst->m_nId < pSecond->m_nId;
}

// A task's place in the placed or the waiting list: by sort key, then id; a task enters
// behind those equal to it, so the order of entry breaks the remaining ties.
struct SListOrder {
    qint64 m_nSortKey = 0;
    qint64 m_nId = 0;
    qint64 m_nSeq = 0;
    auto operator<=>(const SListOrder&) const = default;
};

// The placed tasks, in list order, with a treap over their times [start, finish) keyed by
// start: each subtree knows its latest finish and its last task in list order, so that the
// search for the last task overlapping an interval leaves out every subtree that ends before
// the interval or holds nothing later in the list than what was found. A task of zero length
// overlaps nothing and stays out of the treap. The times are those last read: Refresh reads
// a task's again after it moved.
class CPlacedTasks
{
public:
    bool Contains(const CTask* pTask) const { return m_mapEntry.contains(pTask); }
    qsizetype Count() const { return qsizetype(m_entries.size()); }
    void Insert(CTask* pTask);
    void Refresh(const CTask* pTask);
    // The last placed task in list order, other than pTask, that pTask overlaps.
    const CTask* LastOverlapping(const CTask* pTask) const;
    std::vector<CTask*> InListOrder() const;

private:
    struct SEntry {
        CTask* m_pTask = nullptr;
        SListOrder m_order;
        qint64 m_timeStart = 0;
        qint64 m_timeFinish = 0;
        int m_nLeft = -1;
        int m_nRight = -1;
        quint32 m_nPriority = 0;
        bool m_bLinked = false;
        qint64 m_timeMaxFinish = 0; // over the subtree
        int m_nLast = -1;           // the subtree's last entry in list order
    };

    bool KeyLess(int a, int b) const
    {
        const SEntry& x = m_entries[size_t(a)];
        const SEntry& y = m_entries[size_t(b)];
        return x.m_timeStart != y.m_timeStart ? x.m_timeStart < y.m_timeStart : a < b;
    }
    const SListOrder& LastOrder(int n) const { return m_entries[size_t(m_entries[size_t(n)].m_nLast)].m_order; }
    void Pull(int n);
    void Split(int t, int nKey, int& nLess, int& nRest);
    int Merge(int a, int b);
    int Erase(int t, int n);
    void Link(int n);
    void Unlink(int n);
    void Search(int t, qint64 timeStart, qint64 timeFinish, const CTask* pExcluded, int& nBest) const;

    std::vector<SEntry> m_entries;
    std::unordered_map<const CTask*, int> m_mapEntry;
    int m_nRoot = -1;
    qint64 m_nNextSeq = 0;
    quint32 m_nRandom = 2463534242u;
};

void CPlacedTasks::Insert(CTask* pTask)
{
    const int n = int(m_entries.size());
    SEntry entry;
    entry.m_pTask = pTask;
    entry.m_order = {pTask->m_nSortKey, pTask->m_nId, m_nNextSeq++};
    entry.m_timeStart = pTask->m_timeStart;
    entry.m_timeFinish = pTask->m_timeFinish;
    m_nRandom ^= m_nRandom << 13;
    m_nRandom ^= m_nRandom >> 17;
    m_nRandom ^= m_nRandom << 5;
    entry.m_nPriority = m_nRandom;
    m_entries.push_back(entry);
    m_mapEntry.emplace(pTask, n);
    if (entry.m_timeStart != entry.m_timeFinish)
        Link(n);
}

void CPlacedTasks::Refresh(const CTask* pTask)
{
    const auto it = m_mapEntry.find(pTask);
    if (it == m_mapEntry.end())
        return;
    const int n = it->second;
    SEntry& entry = m_entries[size_t(n)];
    if (entry.m_timeStart == pTask->m_timeStart && entry.m_timeFinish == pTask->m_timeFinish)
        return;
    if (entry.m_bLinked)
        Unlink(n);
    entry.m_timeStart = pTask->m_timeStart;
    entry.m_timeFinish = pTask->m_timeFinish;
    if (entry.m_timeStart != entry.m_timeFinish)
        Link(n);
}

const CTask* CPlacedTasks::LastOverlapping(const CTask* pTask) const
{
    if (pTask->m_timeStart == pTask->m_timeFinish)
        return nullptr;
    int nBest = -1;
    Search(m_nRoot, pTask->m_timeStart, pTask->m_timeFinish, pTask, nBest);
    return nBest < 0 ? nullptr : m_entries[size_t(nBest)].m_pTask;
}

std::vector<CTask*> CPlacedTasks::InListOrder() const
{
    std::vector<const SEntry*> entries;
    entries.reserve(m_entries.size());
    for (const SEntry& entry : m_entries)
        entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(),
              [](const SEntry* pA, const SEntry* pB) { return pA->m_order < pB->m_order; });
    std::vector<CTask*> tasks;
    tasks.reserve(entries.size());
    for (const SEntry* pEntry : entries)
        tasks.push_back(pEntry->m_pTask);
    return tasks;
}

void CPlacedTasks::Pull(int n)
{
    SEntry& entry = m_entries[size_t(n)];
    entry.m_timeMaxFinish = entry.m_timeFinish;
    entry.m_nLast = n;
    for (const int nChild : {entry.m_nLeft, entry.m_nRight}) {
        if (nChild < 0)
            continue;
        const SEntry& child = m_entries[size_t(nChild)];
        entry.m_timeMaxFinish = std::max(entry.m_timeMaxFinish, child.m_timeMaxFinish);
        if (m_entries[size_t(entry.m_nLast)].m_order < LastOrder(nChild))
            entry.m_nLast = child.m_nLast;
    }
}

// nLess takes the entries of t's subtree before nKey, nRest the others.
void CPlacedTasks::Split(int t, int nKey, int& nLess, int& nRest)
{
    if (t < 0) {
        nLess = nRest = -1;
        return;
    }
    SEntry& entry = m_entries[size_t(t)];
    if (KeyLess(t, nKey)) {
        Split(entry.m_nRight, nKey, entry.m_nRight, nRest);
        nLess = t;
    } else {
        Split(entry.m_nLeft, nKey, nLess, entry.m_nLeft);
        nRest = t;
    }
    Pull(t);
}

// Every entry of a lies before every entry of b.
int CPlacedTasks::Merge(int a, int b)
{
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    if (m_entries[size_t(a)].m_nPriority > m_entries[size_t(b)].m_nPriority) {
        const int nRight = Merge(m_entries[size_t(a)].m_nRight, b);
        m_entries[size_t(a)].m_nRight = nRight;
        Pull(a);
        return a;
    }
    const int nLeft = Merge(a, m_entries[size_t(b)].m_nLeft);
    m_entries[size_t(b)].m_nLeft = nLeft;
    Pull(b);
    return b;
}

int CPlacedTasks::Erase(int t, int n)
{
    SEntry& entry = m_entries[size_t(t)];
    if (t == n)
        return Merge(entry.m_nLeft, entry.m_nRight);
    if (KeyLess(n, t))
        entry.m_nLeft = Erase(entry.m_nLeft, n);
    else
        entry.m_nRight = Erase(entry.m_nRight, n);
    Pull(t);
    return t;
}

void CPlacedTasks::Link(int n)
{
    SEntry& entry = m_entries[size_t(n)];
    entry.m_nLeft = entry.m_nRight = -1;
    entry.m_bLinked = true;
    Pull(n);
    int nLess = -1;
    int nRest = -1;
    Split(m_nRoot, n, nLess, nRest);
    m_nRoot = Merge(Merge(nLess, n), nRest);
}

void CPlacedTasks::Unlink(int n)
{
    m_nRoot = Erase(m_nRoot, n);
    m_entries[size_t(n)].m_bLinked = false;
}

// Overlap: both non-empty, each starts before the other finishes. The child holding the
// later task in list order goes first, so that the other is more often left out.
void CPlacedTasks::Search(int t, qint64 timeStart, qint64 timeFinish, const CTask* pExcluded, int& nBest) const
{
    while (t >= 0) {
        const SEntry& entry = m_entries[size_t(t)];
        if (entry.m_timeMaxFinish <= timeStart)
            return;
        if (nBest >= 0 && !(m_entries[size_t(nBest)].m_order < LastOrder(t)))
            return;
        if (entry.m_timeStart >= timeFinish) {
            t = entry.m_nLeft;
            continue;
        }
        if (entry.m_timeFinish > timeStart && entry.m_pTask != pExcluded &&
            (nBest < 0 || m_entries[size_t(nBest)].m_order < entry.m_order))
            nBest = t;
        int nFirst = entry.m_nLeft;
        int nSecond = entry.m_nRight;
        if (nFirst >= 0 && nSecond >= 0 && LastOrder(nFirst) < LastOrder(nSecond))
            std::swap(nFirst, nSecond);
        Search(nFirst, timeStart, timeFinish, pExcluded, nBest);
        t = nSecond;
    }
}

// What the pass reads of the no-delay links, once per task: the tasks of its chain in the
// order PassChainTasks gives them, and the tasks joined to it by such links either way,
// every task that aligning its chain may move.
class CChainCache
{
public:
    const std::vector<CTask*>& ChainTasks(CTask* pTask);
    // Every task of the chain has had all its links counted but its no-delay ones.
    bool IsChainReady(CTask* pTask);
    template <typename F> void ForJoined(CTask* pTask, F visit);

private:
    std::unordered_map<const CTask*, std::vector<CTask*>> m_chains;
    std::unordered_map<const CTask*, int> m_mapJoined;
    std::vector<std::vector<CTask*>> m_joined;
};

bool HasNoDelayLink(const CTask* pTask)
{
    for (const CSerials* pLinks : {&pTask->m_serialsPrevious, &pTask->m_serialsNext})
        for (const CSerial* pSerial : *pLinks)
            if (pSerial->m_nTypeLink == typeConnectSerial1FSW)
                return true;
    return false;
}

const std::vector<CTask*>& CChainCache::ChainTasks(CTask* pTask)
{
    const auto it = m_chains.find(pTask);
    if (it != m_chains.end())
        return it->second;
    std::vector<CTask*>& tasks = m_chains[pTask];
    CSerials chain;
    pTask->GetNoDelayChain(chain);
    PassChainTasks(chain, tasks);
    return tasks;
}

bool CChainCache::IsChainReady(CTask* pTask)
{
    for (const CTask* pMember : ChainTasks(pTask))
        if (pMember && pMember->m_nScheduleMark != PassCountLinks(pMember->m_serialsPrevious, typeConnectSerial1FSW))
            return false;
    return true;
}

template <typename F> void CChainCache::ForJoined(CTask* pTask, F visit)
{
    if (!HasNoDelayLink(pTask)) {
        visit(pTask);
        return;
    }
    auto it = m_mapJoined.find(pTask);
    if (it == m_mapJoined.end()) {
        const int nGroup = int(m_joined.size());
        std::vector<CTask*> group{pTask};
        m_mapJoined.emplace(pTask, nGroup);
        for (size_t i = 0; i < group.size(); ++i) {
            const CTask* pMember = group[i];
            for (const CSerials* pLinks : {&pMember->m_serialsPrevious, &pMember->m_serialsNext})
                for (const CSerial* pSerial : *pLinks) {
                    if (pSerial->m_nTypeLink != typeConnectSerial1FSW)
                        continue;
                    for (CTask* pOther : {pSerial->m_pStart, pSerial->m_pFinish})
                        if (pOther && m_mapJoined.emplace(pOther, nGroup).second)
                            group.push_back(pOther);
                }
        }
        m_joined.push_back(std::move(group));
        it = m_mapJoined.find(pTask);
    }
    for (CTask* pMember : m_joined[size_t(it->second)])
        visit(pMember);
}

void ChainTasks(CTask* pTask, std::vector<CTask*>& tasks)
{
    CSerials chain;
    pTask->GetNoDelayChain(chain);
    PassChainTasks(chain, tasks);
}

void QueueOutgoing(const CTask* pTask, std::vector<CSerial*>& queue)
{
    static const int types[] = {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF, typeConnectSerial4SF};
    for (int nType : types)
        for (CSerial* pSerial : pTask->m_serialsNext)
            if (pSerial->m_nTypeLink == nType && pSerial->m_pFinish)
                queue.push_back(pSerial);
}

// Places one chosen task: from its earliest start, after every placed task it would
// overlap, but never past its latest finish. Each round moves it behind the last placed
// task in list order that it overlapped; the placed tasks its chain moved are read again.
void PlaceTask(CTask* pTask, CPlacedTasks& placed, CChainCache& chains)
{
    auto refresh = [&placed](const CTask* pMoved) { placed.Refresh(pMoved); };
    qint64 e = pTask->m_timeEarliestStart;
    // Bounded by the number of placed tasks.
    const qsizetype nRounds = placed.Count() + 2;
    for (qsizetype nRound = 0; nRound < nRounds; ++nRound) {
        pTask->ChangeStartTime(BuildMinStartTime(pTask, e));
        if (pTask->m_timeFinish > pTask->m_timeLatestFinish) {
            pTask->ChangeFinishTime(pTask->m_timeLatestFinish);
            pTask->AlignNoDelayChain(0);
            chains.ForJoined(pTask, refresh);
            return;
        }
        pTask->AlignNoDelayChain(0);
        chains.ForJoined(pTask, refresh);
        const CTask* pLastOverlap = placed.LastOverlapping(pTask);
        if (pLastOverlap == nullptr)
            return;
        if (pLastOverlap->m_timeFinish == e)
            return; // no progress possible
        e = pLastOverlap->m_timeFinish;
    }
}

// The waiting list of one group, in list order. A waiting task is looked at again only when
// it is new or a counter of a task joined to it changed: the others would be found not
// ready again, so looking at the marked ones in order places the same tasks in the same
// order as a scan of the whole list.
class CWaitingTasks
{
public:
    bool IsEmpty() const { return m_waiting.empty(); }
    void Add(CTask* pTask)
    {
        const SListOrder order{pTask->m_nSortKey, pTask->m_nId, m_nNextSeq++};
        m_waiting.emplace(order, pTask);
        m_mapOrder[pTask] = order;
        m_marked.insert(order);
    }
    void Remove(const CTask* pTask)
    {
        const auto it = m_mapOrder.find(pTask);
        if (it == m_mapOrder.end())
            return;
        m_waiting.erase(it->second);
        m_mapOrder.erase(it);
    }
    void Mark(const CTask* pTask)
    {
        const auto it = m_mapOrder.find(pTask);
        if (it != m_mapOrder.end())
            m_marked.insert(it->second);
    }
    // The first marked task still waiting, unmarked; null when none.
    CTask* NextMarked()
    {
        while (!m_marked.empty()) {
            const SListOrder order = *m_marked.begin();
            m_marked.erase(m_marked.begin());
            const auto it = m_waiting.find(order);
            if (it != m_waiting.end())
                return it->second;
        }
        return nullptr;
    }
    std::vector<CTask*> TakeAll()
    {
        std::vector<CTask*> tasks;
        tasks.reserve(m_waiting.size());
        for (const auto& [order, pTask] : m_waiting)
            tasks.push_back(pTask);
        m_waiting.clear();
        m_mapOrder.clear();
        m_marked.clear();
        return tasks;
    }

private:
    std::map<SListOrder, CTask*> m_waiting;
    std::unordered_map<const CTask*, SListOrder> m_mapOrder;
    std::set<SListOrder> m_marked;
    qint64 m_nNextSeq = 0;
};

void PlaceGroup(const std::vector<CTask*>& listTasks, CPlacedTasks& placed, CChainCache& chains, qint64 nGroup)
{
    CTraceScope scope(u"ParsingFinishTime");
    CWaitingTasks waiting;
    for (CTask* pTask : listTasks)
        if (pTask->m_nScheduleMark <= 0 && !placed.Contains(pTask))
            waiting.Add(pTask);

    std::vector<CSerial*> queue;
    std::vector<CSerial*> links;
    while (!waiting.IsEmpty() || !queue.empty()) {
        // Place the waiting tasks whose chain is ready, front to back.
        bool bAny = false;
        while (CTask* pTask = waiting.NextMarked()) {
            if (!chains.IsChainReady(pTask))
                continue;
            waiting.Remove(pTask);
            bAny = true;
            PlaceTask(pTask, placed, chains);
            if (!placed.Contains(pTask))
                placed.Insert(pTask);
            QueueOutgoing(pTask, queue);
            const std::vector<CTask*>& chainTasks = chains.ChainTasks(pTask);
            for (size_t i = 1; i < chainTasks.size(); ++i) {
                CTask* pFinish = chainTasks[i];
                if (pFinish && !placed.Contains(pFinish)) {
                    placed.Insert(pFinish);
                    waiting.Remove(pFinish);
                    QueueOutgoing(pFinish, queue);
                }
            }
        }
        if (queue.empty()) {
            if (!bAny && !waiting.IsEmpty()) {
                // No chain can become ready any more: place the rest in order.
                for (CTask* pTask : waiting.TakeAll()) {
                    PlaceTask(pTask, placed, chains);
                    if (!placed.Contains(pTask))
                        placed.Insert(pTask);
                }
            }
            continue;
        }
        links.clear();
        links.swap(queue);
        for (CSerial* pSerial : links) {
            CTask* pFinish = pSerial->m_pFinish;
            --pFinish->m_nScheduleMark;
            chains.ForJoined(pFinish, [&waiting](const CTask* pJoined) { waiting.Mark(pJoined); });
            if (pFinish->m_nScheduleMark == 0 && pFinish->m_nViewOrder == nGroup && !placed.Contains(pFinish))
                waiting.Add(pFinish);
        }
    }
}

} // namespace

void ParsingFinishTime(CTasks& listTasks, CTasks& listPlaced, qint64 nGroup, SPassReport* pReport)
{
    Q_UNUSED(pReport);
    CPlacedTasks placed;
    for (CTask* pTask : listPlaced)
        placed.Insert(pTask);
    std::vector<CTask*> tasks;
    for (CTask* pTask : listTasks)
        tasks.push_back(pTask);
    CChainCache chains;
    const CTaskMoveShare share;
    PlaceGroup(tasks, placed, chains, nGroup);
    listPlaced.RemoveAll();
    for (CTask* pTask : placed.InListOrder())
        listPlaced.AddTail(pTask);
}

qint64 BuildFinishTime(CPack* pPack, qint64 timeStatus, SPassReport* pReport)
{
    CTraceScope scope(u"BuildFinishTime");
    if (pPack == nullptr)
        return timeStatus;
    CTasks listTasks;
    pPack->GetAllTasks(listTasks);

    BuildControlTime(pPack, timeStatus, nullptr, pReport);
    BuildLeftTime(pPack, 1, timeStatus, pReport);
    BuildRightTime(pPack, 1, pReport);

    QSet<const CTask*> setInside;
    pPack->m_nViewOrder = 0;
    {
        CShapes listShapes;
        pPack->GetAllShapes(listShapes);
        for (CShape* pShape : listShapes)
            pShape->m_nViewOrder = 0;
    }
    for (CTask* pTask : listTasks) {
        pTask->m_nViewOrder = 0;
        setInside.insert(pTask);
    }

    // Grouping: fixed chains and chains reaching out of the pack are anchors.
    qint64 nGroup = 1;
    QSet<const CSerial*> setCounted;
    std::vector<CTask*> pending;
    std::vector<CTask*> chainTasks;
    std::vector<CTask*> outsideAnchors;
    for (CTask* pTask : listTasks) {
        pTask->m_nSortKey = pTask->m_timeEarliestStart;
        pTask->m_nScheduleMark = pTask->m_serialsPrevious.GetCount();
        if (pTask->m_bFixTime) {
            ChainTasks(pTask, chainTasks);
            for (CTask* pMember : chainTasks)
                pMember->m_nViewOrder = nGroup;
            ++nGroup;
        }
        pending.clear();
        for (CSerial* pSerial : pTask->m_serialsPrevious) {
            if (pSerial->m_pStart == nullptr || setInside.contains(pSerial->m_pStart))
                continue;
            if (pSerial->m_nTypeLink == typeConnectSerial1FSW) {
                ChainTasks(pSerial->m_pStart, chainTasks);
                pending.insert(pending.end(), chainTasks.begin(), chainTasks.end());
            } else {
                --pTask->m_nScheduleMark;
                setCounted.insert(pSerial);
            }
        }
        for (CSerial* pSerial : pTask->m_serialsNext)
            if (pSerial->m_nTypeLink == typeConnectSerial1FSW && pSerial->m_pFinish &&
                !setInside.contains(pSerial->m_pFinish)) {
                ChainTasks(pSerial->m_pFinish, chainTasks);
                pending.insert(pending.end(), chainTasks.begin(), chainTasks.end());
            }
        for (CTask* pMember : pending) {
            pMember->m_nViewOrder = nGroup;
            if (!setInside.contains(pMember))
                outsideAnchors.push_back(pMember);
        }
        if (!pending.empty())
            ++nGroup;
    }

    // Anchors: the grouped tasks, placed where they are.
    CPlacedTasks placed;
    CChainCache chains;
    const CTaskMoveShare share;
    for (CTask* pTask : listTasks)
        if (pTask->m_nViewOrder != 0 && !placed.Contains(pTask))
            placed.Insert(pTask);
    for (CTask* pTask : outsideAnchors)
        if (!placed.Contains(pTask))
            placed.Insert(pTask);
    const std::vector<CTask*> anchors = placed.InListOrder();
    for (CTask* pAnchor : anchors)
        for (CSerial* pSerial : pAnchor->m_serialsNext)
            if (pSerial->m_pFinish && setInside.contains(pSerial->m_pFinish) && !setCounted.contains(pSerial)) {
                setCounted.insert(pSerial);
                --pSerial->m_pFinish->m_nScheduleMark;
            }

    // The ungrouped predecessors of each anchor form a group of their own, in list order (a
    // stable sort: a task enters behind those equal to it).
    std::vector<CTask*> group;
    for (CTask* pAnchor : anchors) {
        group.clear();
        std::vector<CTask*> stack{pAnchor};
        QSet<const CTask*> setSeen{pAnchor};
        while (!stack.empty()) {
            CTask* pTask = stack.back();
            stack.pop_back();
            for (CSerial* pSerial : pTask->m_serialsPrevious) {
                CTask* pPrevious = pSerial->m_pStart;
                if (pPrevious == nullptr || setSeen.contains(pPrevious) || !setInside.contains(pPrevious) ||
                    pPrevious->m_nViewOrder != 0)
                    continue;
                setSeen.insert(pPrevious);
                stack.push_back(pPrevious);
                pPrevious->m_nViewOrder = nGroup;
                group.push_back(pPrevious);
                ChainTasks(pPrevious, chainTasks);
                for (CTask* pMember : chainTasks)
                    if (pMember->m_nViewOrder == 0 && setInside.contains(pMember)) {
                        pMember->m_nViewOrder = nGroup;
                        group.push_back(pMember);
                        if (!setSeen.contains(pMember)) {
                            setSeen.insert(pMember);
                            stack.push_back(pMember);
                        }
                    }
            }
        }
        if (!group.empty()) {
            std::stable_sort(group.begin(), group.end(), IsBefore);
            PlaceGroup(group, placed, chains, nGroup);
        }
        ++nGroup;
    }

    std::vector<CTask*> rest;
    for (CTask* pTask : listTasks)
        if (pTask->m_nViewOrder == 0)
            rest.push_back(pTask);
    std::stable_sort(rest.begin(), rest.end(), IsBefore);
    PlaceGroup(rest, placed, chains, 0);

    qint64 timeLast = timeStatus;
    for (const CTask* pTask : listTasks)
        timeLast = std::max(timeLast, pTask->m_timeFinish);
    return timeLast;
}
