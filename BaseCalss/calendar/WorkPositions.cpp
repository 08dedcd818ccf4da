#include "BaseCalss/calendar/WorkPositions.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/CalendarCache.h"
#include "BaseCalss/calendar/PeriodIndex.h"

#include <algorithm>

namespace
{
constexpr qint64 nDay = 86400;
// About 11,000 years of days: the cache never spans more, but a table that long is not built.
constexpr qint64 nMostDays = 4 * 1024 * 1024;
} // namespace

qint64 CWorkPositions::Duration(CCalendar* pCalendar, qint64 tFrom, qint64 tTo)
{
    if (tFrom >= tTo)
        return 0;
    // The calendar's own question grows the cache for both times, in this order.
    const bool bGrownFrom = pCalendar->EnsureCache(tFrom);
    const bool bGrownTo = pCalendar->EnsureCache(tTo);
    if (bGrownFrom || bGrownTo || !IsCurrent(pCalendar))
        Build(pCalendar);
    if (!m_bTable)
        return pCalendar->GetDuration(nullptr, tFrom, tTo);
    return WorkBeforeTime(tTo) - WorkBeforeTime(tFrom);
}

bool CWorkPositions::IsCurrent(CCalendar* pCalendar) const
{
    if (pCalendar != m_pCalendar || !pCalendar->m_periodsCache)
        return false;
    const CPeriodIndex& index = pCalendar->m_periodsCache->m_index;
    return &index == m_pIndex && index.GetCount() == m_nCount &&
           (m_nCount == 0 || (index.Start(0) == m_tFirst && index.Finish(m_nCount - 1) == m_tLast));
}

bool CWorkPositions::Build(CCalendar* pCalendar)
{
    m_pCalendar = pCalendar;
    m_pIndex = pCalendar->m_periodsCache ? &pCalendar->m_periodsCache->m_index : nullptr;
    m_bTable = false;
    m_firstByDay.clear();
    m_nCount = m_pIndex ? m_pIndex->GetCount() : 0;
    if (m_nCount == 0)
        return false;
    const CPeriodIndex& index = *m_pIndex;
    m_tFirst = index.Start(0);
    m_tLast = index.Finish(m_nCount - 1);
    const qint64 nDays = (m_tLast - m_tFirst) / nDay + 1;
    if (nDays > nMostDays)
        return false;
    m_firstByDay.resize(size_t(nDays));
    int i = 0;
    for (qint64 d = 0; d < nDays; ++d) {
        const qint64 t = m_tFirst + d * nDay;
        while (i < m_nCount && index.Finish(i) <= t)
            ++i;
        m_firstByDay[size_t(d)] = i;
    }
    m_bTable = true;
    return true;
}

// As CPeriodIndex::WorkBeforeTime.
qint64 CWorkPositions::WorkBeforeTime(qint64 t) const
{
    const CPeriodIndex& index = *m_pIndex;
    if (t >= m_tLast)
        return index.WorkAfter(m_nCount - 1);
    int i = t < m_tFirst ? 0 : m_firstByDay[size_t((t - m_tFirst) / nDay)];
    while (index.Finish(i) <= t)
        ++i;
    return index.WorkBefore(i) + std::max<qint64>(0, t - index.Start(i));
}
