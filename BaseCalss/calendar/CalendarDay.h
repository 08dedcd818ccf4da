#pragma once

#include <QString>
#include <QtGlobal>

// One exception day of a pool calendar ("exeption/day" with "date", "shift" and
// "idref_dayweek"): the day works its own shift, else like the weekday named, else not.
struct SCalendarDay {
    qint64 m_timeDate = 0; // model time of the day's start
    QString m_strShift;    // shift text; empty for none
    QString m_strWeekDay;  // "1" to "7"; empty for none
};

// What a range edit of exception days did; the edit only adds, the caller zeroes the counters.
struct SExeptionDayResult {
    int m_nCreated = 0;
    int m_nRemoved = 0;
    int m_nUnchanged = 0;
};
