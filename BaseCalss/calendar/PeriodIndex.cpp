#include "BaseCalss/calendar/PeriodIndex.h"

#include "BaseCalss/calendar/Periods.h"

#include <algorithm>

namespace
{
// The first position in [0, n) at which before() is false (n when it holds everywhere), for
// a before() that holds on a prefix. Each of the recent results is checked first (a repeated
// query costs two probes); then a few probes in doubling steps from nFrom: a result they
// bracket is searched by halving between them, O(log d) for a result d positions away;
// otherwise the rest of that side is searched by halving, a few probes more than a plain
// binary search.
template <class Before> size_t SearchFrom(size_t n, const size_t (&arrRecent)[2], size_t nFrom, Before before)
{
    for (const size_t nRecent : arrRecent) {
        if (nRecent <= n && (nRecent == n || !before(nRecent)) && (nRecent == 0 || before(nRecent - 1)))
            return nRecent;
    }
    constexpr int nProbes = 4;
    size_t lo = 0;
    size_t hi = n;
    if (nFrom < n && before(nFrom)) {
        // The result lies after nFrom: before(lo - 1) holds.
        lo = nFrom + 1;
        size_t nStep = 1;
        for (int k = 0; k < nProbes && lo < n; ++k, nStep *= 2) {
            const size_t nProbe = std::min(n, lo + nStep) - 1;
            if (!before(nProbe)) {
                hi = nProbe;
                break;
            }
            lo = nProbe + 1;
        }
    } else {
        // At or before nFrom: hi is n or before(hi) fails.
        hi = std::min(nFrom, n);
        size_t nStep = 1;
        for (int k = 0; k < nProbes && hi > 0; ++k, nStep *= 2) {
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
    m_hints = SHints();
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

size_t CPeriodIndex::Search(const std::vector<qint64>& values, size_t (&arrRecent)[2], qint64 t, bool bAtOrBefore) const
{
    const qint64* pValues = values.data();
    const size_t n = values.size();
    const size_t nResult = bAtOrBefore
                               ? SearchFrom(n, arrRecent, m_hints.nLast, [=](size_t i) { return pValues[i] <= t; })
                               : SearchFrom(n, arrRecent, m_hints.nLast, [=](size_t i) { return pValues[i] < t; });
    Remember(arrRecent, nResult, nResult);
    return nResult;
}

void CPeriodIndex::Remember(size_t (&arrRecent)[2], size_t nResult, size_t nPosition) const
{
    if (arrRecent[0] != nResult) {
        arrRecent[1] = arrRecent[0];
        arrRecent[0] = nResult;
    }
    m_hints.nLast = nPosition;
}

int CPeriodIndex::FirstFinishingAfter(qint64 t) const
{
    const size_t i = Search(m_finishes, m_hints.arrFinishes, t, true);
    return i == m_finishes.size() ? -1 : int(i);
}

int CPeriodIndex::FirstFinishingAtOrAfter(qint64 t) const
{
    const size_t i = Search(m_finishes, m_hints.arrFinishes, t, false);
    return i == m_finishes.size() ? -1 : int(i);
}

int CPeriodIndex::LastStartingBefore(qint64 t) const
{
    return int(Search(m_starts, m_hints.arrStarts, t, false)) - 1;
}

int CPeriodIndex::LastStartingAtOrBefore(qint64 t) const
{
    return int(Search(m_starts, m_hints.arrStarts, t, true)) - 1;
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
    // Position k here is entry k + 1 of the works.
    const size_t nFrom = m_hints.nLast > 0 ? m_hints.nLast - 1 : 0;
    const size_t i =
        SearchFrom(m_works.size() - 1, m_hints.arrReaching, nFrom, [=](size_t k) { return pAfter[k] < w; });
    Remember(m_hints.arrReaching, i, i + 1);
    return int(i);
}

int CPeriodIndex::LastBeginningAtOrBefore(qint64 w) const
{
    return int(Search(m_works, m_hints.arrWorks, w, true)) - 1;
}
