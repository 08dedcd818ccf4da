#pragma once

// Calendar queries of the resource record that tolerate a missing calendar: a resource or
// task whose pool calendar does not exist works around the clock, so durations are plain
// spans and times stay where they are. Also the rounding of durations to the time step.
#include "BaseCalss/calendar/Calendar.h"

#include <QtGlobal>

// Raises a duration to the next multiple of the step when it is not one already; negative
// values and multiples stay.
inline qint64 RoundUpToStep(qint64 nDuration, qint64 nStep)
{
    if (nStep <= 0)
        return nDuration;
    const qint64 nRest = nDuration % nStep;
    return nRest > 0 ? nDuration + nStep - nRest : nDuration;
}

inline qint64 WorkDuration(CCalendar* pCalendar, const CPeriods* pDisabled, qint64 tFrom, qint64 tTo)
{
    if (pCalendar)
        return pCalendar->GetDuration(pDisabled, tFrom, tTo);
    return tTo > tFrom ? tTo - tFrom : 0;
}

inline qint64 WorkFinish(CCalendar* pCalendar, const CPeriods* pDisabled, qint64 nDuration, qint64 t, qint64 nStep,
                         TYPETIMEALIGN align)
{
    return pCalendar ? pCalendar->GetFinishTime(pDisabled, nDuration, t, nStep, align) : t + nDuration;
}

inline qint64 WorkStart(CCalendar* pCalendar, const CPeriods* pDisabled, qint64 nDuration, qint64 t, qint64 nStep,
                        TYPETIMEALIGN align)
{
    return pCalendar ? pCalendar->GetStartTime(pDisabled, nDuration, t, nStep, align) : t - nDuration;
}

// The next working instant at or after t.
inline qint64 WorkNext(CCalendar* pCalendar, const CPeriods* pDisabled, qint64 t)
{
    return pCalendar ? pCalendar->GetStartTime(pDisabled, t) : t;
}

// The last end of work at or before t.
inline qint64 WorkPrevious(CCalendar* pCalendar, const CPeriods* pDisabled, qint64 t)
{
    return pCalendar ? pCalendar->GetFinishTime(pDisabled, t) : t;
}

inline qint64 WorkDayStart(CCalendar* pCalendar, const CPeriods* pDisabled, qint64 t, TYPETIMEALIGN align)
{
    return pCalendar ? pCalendar->GetPrimaryStartTime(pDisabled, t, align) : t;
}
