#pragma once

#include <QString>
#include <QtGlobal>

// One absence of a team or a person: whole days [m_timeStart, m_timeFinish], both days
// included, as model time of the start of each day. The pool lists them as
// "calendar_exeptions/calendar_exeption" with "start_date", "finish_date" and "type".
struct SCalendarExeption {
    qint64 m_timeStart = 0;
    qint64 m_timeFinish = 0;
    QString m_strType; // one character by convention ("U" holiday, "K" sickness)
};

// What a range edit of absences did; the edit only adds, the caller zeroes the counters.
struct SCalendarExeptionResult {
    int m_nCreated = 0;   // new entries added
    int m_nRemoved = 0;   // existing entries that touched the window and were taken out
    int m_nSplit = 0;     // of those, the ones of which a part outside the window remained
    int m_nUnchanged = 0; // existing entries entirely outside the window
};
