#pragma once

#include <QtGlobal>

// One shift-cycle span of a team or a person: from m_timeStart to m_timeFinish (days,
// model time) the pool calendar m_nCalendarId applies. The pool lists them as
// "calendar_cycles/calendar_cycle" with "start_date", "finish_date" and "idref_calendar".
struct SCalendarCycle {
    qint64 m_timeStart = 0;
    qint64 m_timeFinish = 0;
    int m_nCalendarId = -1; // -1 for none
};
