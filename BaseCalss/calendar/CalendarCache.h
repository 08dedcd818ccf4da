#pragma once

#include "BaseCalss/calendar/PeriodIndex.h"
#include "BaseCalss/calendar/Periods.h"

// A calendar's expanded day cache: the absolute working periods (ascending, not
// overlapping, value 1) and their index, kept in step by the calendar that grows them.
// Calendars of one definition hold one cache together (CCalendar::ShareCache), so their
// days are expanded once; since every calendar that holds it would expand the same days,
// what one of them grew serves the others as it is.
class CCalendarCache
{
public:
    CCalendarCache() = default;
    CCalendarCache(const CCalendarCache&) = delete;
    CCalendarCache& operator=(const CCalendarCache&) = delete;

    void Clear()
    {
        m_periods.RemoveAll();
        m_index.Clear();
        SyncBounds();
    }
    // After the periods changed.
    void SyncBounds()
    {
        m_tHeadStart = m_periods.m_pHead ? m_periods.m_pHead->m_tStart : 0;
        m_tTailFinish = m_periods.m_pTail ? m_periods.m_pTail->m_tFinish : 0;
    }

    CPeriods m_periods;
    // The first start and the last finish of the periods, beside their count: whether a time
    // lies inside the cache is answered without a visit to a period.
    qint64 m_tHeadStart = 0;
    qint64 m_tTailFinish = 0;
    CPeriodIndex m_index;
};
