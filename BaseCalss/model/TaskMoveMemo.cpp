#include "BaseCalss/model/TaskMoveMemo.h"

#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/Resource.h"

#include <bit>

namespace
{
thread_local CTaskMoveMemo* g_pActiveMoveMemo = nullptr;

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

bool CTaskMoveMemo::Find(const CTask& task, qint64 t, bool bStart, quint64 nFingerprint, SPlace& place) const
{
    const auto it = m_tasks.find(&task);
    if (it == m_tasks.end())
        return false;
    for (const SSlot& slot : it->second.slots) {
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
    STaskPlaces& places = m_tasks[&task];
    places.slots[places.nNext] = {t, nFingerprint, place, bStart, true};
    places.nNext = (places.nNext + 1) % nSlots;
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
    return size_t(nHash >> 60) % nBalanceSets;
}

bool CTaskMoveMemo::FindBalance(const CTask& task, qint64 t, EBalance nBalance, int nDirection, quint64 nFingerprint,
                                qint64& tAnswer) const
{
    const quint32 nKey = BalanceKey(nBalance, nDirection);
    if (nKey == 0)
        return false;
    const auto it = m_balances.find(&task);
    if (it == m_balances.end() || it->second.nFingerprint != nFingerprint)
        return false;
    const SBalanceSlot* pSet = &it->second.slots[BalanceSet(t, nKey) * nBalanceWays];
    for (size_t n = 0; n < nBalanceWays; ++n) {
        if (pSet[n].nKey == nKey && pSet[n].t == t) {
            tAnswer = pSet[n].tAnswer;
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
    STaskBalances& balances = m_balances[&task];
    if (balances.nFingerprint != nFingerprint) {
        balances.slots.fill(SBalanceSlot());
        balances.nFingerprint = nFingerprint;
    }
    const size_t nSet = BalanceSet(t, nKey);
    quint8& nWay = balances.nextWay[nSet];
    balances.slots[nSet * nBalanceWays + nWay] = {t, tAnswer, nKey};
    nWay = quint8((nWay + 1) % nBalanceWays);
}
