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
    }

    CPeriods m_periods;
    CPeriodIndex m_index;
};
