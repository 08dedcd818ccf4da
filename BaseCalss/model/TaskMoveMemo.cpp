#include "BaseCalss/model/TaskMoveMemo.h"

#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/Resource.h"

#include <algorithm>
#include <bit>

namespace
{
thread_local CTaskMoveMemo* g_pActiveMoveMemo = nullptr;
thread_local bool g_bTimesOnly = false;

quint64 Mix(quint64 nHash, quint64 nValue)
{
    nHash ^= nValue + 0x9e3779b97f4a7c15ull + (nHash << 6) + (nHash >> 2);
    return nHash;
}

quint64 Bits(double dValue)
{
    return std::bit_cast<quint64>(dValue);
}
} // namespace

CTaskMoveMemo::CTaskMoveMemo() : m_pOuter(g_pActiveMoveMemo)
{
    g_pActiveMoveMemo = this;
}

CTaskMoveMemo::~CTaskMoveMemo()
{
    g_pActiveMoveMemo = m_pOuter;
}

CTaskMoveMemo* CTaskMoveMemo::Active()
{
    return g_pActiveMoveMemo;
}

CTaskMoveMemo::CPause::CPause() : m_pPaused(g_pActiveMoveMemo)
{
    g_pActiveMoveMemo = nullptr;
}

CTaskMoveMemo::CPause::~CPause()
{
    g_pActiveMoveMemo = m_pPaused;
}

CTaskMoveMemo::CTimesOnly::CTimesOnly() : m_bOuter(g_bTimesOnly)
{
    g_bTimesOnly = true;
}

CTaskMoveMemo::CTimesOnly::~CTimesOnly()
{
    g_bTimesOnly = m_bOuter;
}

bool CTaskMoveMemo::CTimesOnly::IsActive()
{
    return g_bTimesOnly;
}

bool CTaskMoveMemo::IsEligible(const CTask& task)
{
    return !task.IsRedistributionDynamic();
}

quint64 CTaskMoveMemo::Fingerprint(const CTask& task)
{
    quint64 nHash = quint64(task.GetDuration());
    nHash = Mix(nHash, quint64(task.m_resource.GetDuration()));
    nHash = Mix(nHash, quint64(task.m_bPrimaryStart) * 2 + quint64(task.m_bPrimaryCalendar != 0));
    const int nType = task.m_resource.GetCalendarType();
    nHash = Mix(nHash, quint64(qint64(nType)));
    if (nType >= 0) {
        for (const CResourceVirtual* pVirtual : task.m_resource.GetResourceVirtuals(nType)) {
            nHash = Mix(nHash, quint64(pVirtual->GetId()));
            nHash = Mix(nHash, quint64(pVirtual->GetVolume()));
            nHash = Mix(nHash, Bits(pVirtual->GetCapacityWeight(nType)));
            nHash = Mix(nHash, pVirtual->HasTimeSheets() ? 1 : 0);
        }
    }
    return nHash;
}

namespace
{
size_t IndexHash(const CTask* pTask, size_t nMask)
{
    return size_t((quint64(reinterpret_cast<quintptr>(pTask)) >> 4) * 0x9e3779b97f4a7c15ull >> 32) & nMask;
}
} // namespace

const CTaskMoveMemo::SEntry* CTaskMoveMemo::LookupEntry(const CTask& task) const
{
    if (m_index.empty())
        return nullptr;
    const size_t nMask = m_index.size() - 1;
    for (size_t n = IndexHash(&task, nMask);; n = (n + 1) & nMask) {
        const SEntry& entry = m_index[n];
        if (entry.pTask == &task)
            return &entry;
        if (!entry.pTask)
            return nullptr;
    }
}

CTaskMoveMemo::STaskMemory* CTaskMoveMemo::Lookup(const CTask& task) const
{
    const SEntry* pEntry = LookupEntry(task);
    return pEntry ? pEntry->pMemory : nullptr;
}

CTaskMoveMemo::SEntry& CTaskMoveMemo::MakeEntry(const CTask& task)
{
    const int nType = task.m_resource.GetCalendarType();
    const CResourceVirtuals* pVirtuals = nType >= 0 ? &task.m_resource.GetResourceVirtuals(nType) : nullptr;
    const CResourceVirtual* pFirst = nullptr;
    const void* pFirstNode = nullptr;
    if (pVirtuals && !pVirtuals->IsEmpty()) {
        // The list's head node holds the first assignment: its address is the node's.
        CResourceVirtual* const& pHead = const_cast<CResourceVirtuals*>(pVirtuals)->GetHead();
        pFirst = pHead;
        pFirstNode = &pHead;
    }
    if (const SEntry* pFound = LookupEntry(task)) {
        SEntry& entry = const_cast<SEntry&>(*pFound);
        entry.pFirstVirtual = pFirst;
        entry.pFirstNode = pFirstNode;
        return entry;
    }
    if (2 * (m_nIndexed + 1) > m_index.size()) {
        std::vector<SEntry> old(std::max<size_t>(64, 2 * m_index.size()));
        old.swap(m_index);
        const size_t nMask = m_index.size() - 1;
        for (const SEntry& entry : old) {
            if (!entry.pTask)
                continue;
            size_t n = IndexHash(entry.pTask, nMask);
            while (m_index[n].pTask)
                n = (n + 1) & nMask;
            m_index[n] = entry;
        }
    }
    const size_t nMask = m_index.size() - 1;
    size_t n = IndexHash(&task, nMask);
    while (m_index[n].pTask)
        n = (n + 1) & nMask;
    m_index[n] = {&task, &m_memories.emplace_back(), nullptr, pFirst, pFirstNode};
    ++m_nIndexed;
    return m_index[n];
}

void CTaskMoveMemo::FetchPlaces(const CTask& task) const
{
    if (const SEntry* pEntry = LookupEntry(task)) {
        __builtin_prefetch(&pEntry->pMemory->slotTimes);
        __builtin_prefetch(pEntry->pFirstNode);
        __builtin_prefetch(pEntry->pFirstVirtual);
    }
}

void CTaskMoveMemo::FetchBalance(const CTask& task, qint64 t, EBalance nBalance, int nDirection) const
{
    const quint32 nKey = BalanceKey(nBalance, nDirection);
    if (nKey == 0)
        return;
    if (const SEntry* pEntry = LookupEntry(task); pEntry && pEntry->pBalances) {
        __builtin_prefetch(&pEntry->pBalances->sets[BalanceSet(t, nKey)]);
        __builtin_prefetch(pEntry->pFirstNode);
        __builtin_prefetch(pEntry->pFirstVirtual);
    }
}

bool CTaskMoveMemo::Find(const CTask& task, qint64 t, bool bStart, quint64 nFingerprint, SPlace& place) const
{
    const STaskMemory* pMemory = Lookup(task);
    if (!pMemory)
        return false;
    for (size_t n = 0; n < nSlots; ++n) {
        if (pMemory->slotTimes[n] != t)
            continue;
        const SSlot& slot = pMemory->slots[n];
        if (slot.bUsed && slot.t == t && slot.bStart == bStart && slot.nFingerprint == nFingerprint) {
            place = slot.place;
            ++m_nServed;
            return true;
        }
    }
    return false;
}

void CTaskMoveMemo::Remember(const CTask& task, qint64 t, bool bStart, quint64 nFingerprint, const SPlace& place)
{
    STaskMemory& memory = *MakeEntry(task).pMemory;
    memory.slots[memory.nNext] = {t, nFingerprint, place, bStart, true};
    memory.slotTimes[memory.nNext] = t;
    memory.nNext = (memory.nNext + 1) % nSlots;
}

quint32 CTaskMoveMemo::BalanceKey(EBalance nBalance, int nDirection)
{
    constexpr int nDirections = 1 << 20;
    if (nDirection < 0 || nDirection >= nDirections)
        return 0;
    return 1 + quint32(nBalance) + 4 * quint32(nDirection);
}

size_t CTaskMoveMemo::BalanceSet(qint64 t, quint32 nKey)
{
    const quint64 nHash = (quint64(t) ^ (quint64(nKey) << 40)) * 0x9e3779b97f4a7c15ull;
    return size_t(nHash >> 58) % nBalanceSets;
}

bool CTaskMoveMemo::FindBalance(const CTask& task, qint64 t, EBalance nBalance, int nDirection, quint64 nFingerprint,
                                qint64& tAnswer) const
{
    const quint32 nKey = BalanceKey(nBalance, nDirection);
    if (nKey == 0)
        return false;
    const SEntry* pEntry = LookupEntry(task);
    const STaskBalances* pBalances = pEntry ? pEntry->pBalances : nullptr;
    if (!pBalances || pBalances->nFingerprint != nFingerprint)
        return false;
    const SBalanceSet& set = pBalances->sets[BalanceSet(t, nKey)];
    for (size_t n = 0; n < nBalanceWays; ++n) {
        if (set.keys[n] == nKey && set.times[n] == t) {
            tAnswer = set.answers[n];
            ++m_nBalancesServed;
            return true;
        }
    }
    return false;
}

void CTaskMoveMemo::RememberBalance(const CTask& task, qint64 t, EBalance nBalance, int nDirection,
                                    quint64 nFingerprint, qint64 tAnswer)
{
    const quint32 nKey = BalanceKey(nBalance, nDirection);
    if (nKey == 0)
        return;
    SEntry& entry = MakeEntry(task);
    if (!entry.pBalances) {
        entry.pBalances = &m_balances.emplace_back();
        entry.pBalances->nFingerprint = nFingerprint;
    }
    STaskBalances& balances = *entry.pBalances;
    if (balances.nFingerprint != nFingerprint) {
        balances.sets.fill(SBalanceSet());
        balances.nFingerprint = nFingerprint;
    }
    SBalanceSet& set = balances.sets[BalanceSet(t, nKey)];
    const size_t nWay = set.nNextWay;
    set.times[nWay] = t;
    set.answers[nWay] = tAnswer;
    set.keys[nWay] = nKey;
    set.nNextWay = quint8((nWay + 1) % nBalanceWays);
}
