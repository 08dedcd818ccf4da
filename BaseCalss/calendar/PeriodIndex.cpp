#include "BaseCalss/calendar/PeriodIndex.h"

#include "BaseCalss/calendar/Periods.h"

#include <algorithm>

void CPeriodIndex::Clear()
{
    m_starts.clear();
    m_finishes.clear();
    m_works.clear();
    m_periods.clear();
}

void CPeriodIndex::Append(CPeriod* pPeriod)
{
    const qint64 nWork = m_starts.empty() ? 0 : WorkAfter(GetCount() - 1);
    m_starts.push_back(pPeriod->m_tStart);
    m_finishes.push_back(pPeriod->m_tFinish);
    m_works.push_back(nWork);
    m_periods.push_back(pPeriod);
}

// The cumulative work from entry nFrom on, after the entry before it changed.
void CPeriodIndex::Renumber(size_t nFrom)
{
    for (size_t i = std::max<size_t>(nFrom, 1); i < m_starts.size(); ++i)
        m_works[i] = m_works[i - 1] + m_finishes[i - 1] - m_starts[i - 1];
}

void CPeriodIndex::Build(const CPeriods& periods)
{
    Clear();
    const size_t n = size_t(periods.GetCount());
    m_starts.reserve(n);
    m_finishes.reserve(n);
    m_works.reserve(n);
    m_periods.reserve(n);
    for (CPeriod* p = periods.GetHead(); p; p = p->m_pNext)
        Append(p);
}

void CPeriodIndex::SyncAfterGrowth(const CPeriods& periods, bool bForward, qint64 tKeep)
{
    if (IsEmpty()) {
        Build(periods);
        return;
    }
    if (!bForward) {
        // The old head is still there; everything before it is new.
        CPeriod* pOldHead = m_periods.front();
        std::vector<CPeriod*> added;
        for (CPeriod* p = periods.GetHead(); p && p != pOldHead; p = p->m_pNext)
            added.push_back(p);
        if (added.empty())
            return;
        const size_t k = added.size();
        m_starts.insert(m_starts.begin(), k, 0);
        m_finishes.insert(m_finishes.begin(), k, 0);
        m_works.insert(m_works.begin(), k, 0);
        m_periods.insert(m_periods.begin(), added.begin(), added.end());
        for (size_t i = k; i-- > 0;) {
            m_starts[i] = added[i]->m_tStart;
            m_finishes[i] = added[i]->m_tFinish;
            m_works[i] = m_works[i + 1] - (m_finishes[i] - m_starts[i]);
        }
        return;
    }
    // Entries from tKeep on may name deleted periods; the one before may have been cut.
    const size_t nKeep = size_t(std::lower_bound(m_starts.begin(), m_starts.end(), tKeep) - m_starts.begin());
    m_starts.resize(nKeep);
    m_finishes.resize(nKeep);
    m_works.resize(nKeep);
    m_periods.resize(nKeep);
    if (nKeep == 0) {
        Build(periods);
        return;
    }
    m_finishes.back() = m_periods.back()->m_tFinish;
    for (CPeriod* p = m_periods.back()->m_pNext; p; p = p->m_pNext)
        Append(p);
}

int CPeriodIndex::FirstFinishingAfter(qint64 t) const
{
    const auto it = std::upper_bound(m_finishes.begin(), m_finishes.end(), t);
    return it == m_finishes.end() ? -1 : int(it - m_finishes.begin());
}

int CPeriodIndex::FirstFinishingAtOrAfter(qint64 t) const
{
    const auto it = std::lower_bound(m_finishes.begin(), m_finishes.end(), t);
    return it == m_finishes.end() ? -1 : int(it - m_finishes.begin());
}

int CPeriodIndex::LastStartingBefore(qint64 t) const
{
    return int(std::lower_bound(m_starts.begin(), m_starts.end(), t) - m_starts.begin()) - 1;
}

int CPeriodIndex::LastStartingAtOrBefore(qint64 t) const
{
    return int(std::upper_bound(m_starts.begin(), m_starts.end(), t) - m_starts.begin()) - 1;
}

qint64 CPeriodIndex::WorkBeforeTime(qint64 t) const
{
    if (IsEmpty())
        return 0;
    const int i = FirstFinishingAfter(t);
    if (i < 0)
        return WorkAfter(GetCount() - 1);
    return WorkBefore(i) + std::max<qint64>(0, t - Start(i));
}

int CPeriodIndex::FirstReaching(qint64 w) const
{
    // WorkAfter(i) = m_works[i + 1] for every entry but the last.
    if (IsEmpty() || WorkAfter(GetCount() - 1) < w)
        return -1;
    const auto it = std::lower_bound(m_works.begin() + 1, m_works.end(), w);
    return int(it - m_works.begin()) - 1;
}

int CPeriodIndex::LastBeginningAtOrBefore(qint64 w) const
{
    return int(std::upper_bound(m_works.begin(), m_works.end(), w) - m_works.begin()) - 1;
}
