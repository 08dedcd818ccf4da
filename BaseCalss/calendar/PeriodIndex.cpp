#include "BaseCalss/calendar/PeriodIndex.h"

#include "BaseCalss/calendar/Periods.h"

#include <algorithm>

namespace
{
// The first position in [0, n) at which before() is false (n when it holds everywhere), for
// a before() that holds on a prefix. Searched from nHint outward in doubling steps and then
// by halving: O(log d) for a result d positions from the hint, so that queries near the
// previous one stay near it in memory too.
template <class Before>
size_t SearchFrom(size_t n, size_t nHint, Before before)
{
    size_t lo = 0;
    size_t hi = 0;
    if (nHint < n && before(nHint)) {
        // After the hint: before(lo - 1) holds; the result lies in [lo, hi].
        lo = nHint + 1;
        hi = lo;
        for (size_t nStep = 1; hi < n && before(hi); nStep *= 2) {
            lo = hi + 1;
            hi = std::min(n, lo + nStep);
        }
    } else {
        // At or before the hint: hi is n or before(hi) fails; the result lies in [lo, hi].
        hi = std::min(nHint, n);
        for (size_t nStep = 1;; nStep *= 2) {
            if (hi == 0)
                return 0;
            const size_t nProbe = hi > nStep ? hi - nStep : 0;
            if (before(nProbe)) {
                lo = nProbe + 1;
                break;
            }
            hi = nProbe;
        }
    }
    while (lo < hi) {
        const size_t nMiddle = lo + (hi - lo) / 2;
        if (before(nMiddle))
            lo = nMiddle + 1;
        else
            hi = nMiddle;
    }
    return lo;
}
} // namespace

void CPeriodIndex::Clear()
{
    m_nHint = 0;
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

size_t CPeriodIndex::Search(const std::vector<qint64>& values, qint64 t, bool bAtOrBefore) const
{
    const qint64* pValues = values.data();
    const size_t n = values.size();
    const size_t nResult = bAtOrBefore ? SearchFrom(n, m_nHint, [=](size_t i) { return pValues[i] <= t; })
                                       : SearchFrom(n, m_nHint, [=](size_t i) { return pValues[i] < t; });
    m_nHint = nResult;
    return nResult;
}

int CPeriodIndex::FirstFinishingAfter(qint64 t) const
{
    const size_t i = Search(m_finishes, t, true);
    return i == m_finishes.size() ? -1 : int(i);
}

int CPeriodIndex::FirstFinishingAtOrAfter(qint64 t) const
{
    const size_t i = Search(m_finishes, t, false);
    return i == m_finishes.size() ? -1 : int(i);
}

int CPeriodIndex::LastStartingBefore(qint64 t) const
{
    return int(Search(m_starts, t, false)) - 1;
}

int CPeriodIndex::LastStartingAtOrBefore(qint64 t) const
{
    return int(Search(m_starts, t, true)) - 1;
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
    const qint64* pAfter = m_works.data() + 1;
    const size_t nHint = m_nHint > 0 ? m_nHint - 1 : 0;
    const size_t i = SearchFrom(m_works.size() - 1, nHint, [=](size_t k) { return pAfter[k] < w; });
    m_nHint = i;
    return int(i);
}

int CPeriodIndex::LastBeginningAtOrBefore(qint64 w) const
{
    return int(Search(m_works, w, true)) - 1;
}
