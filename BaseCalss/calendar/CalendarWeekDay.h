#pragma once

#include <QString>

// The shift of one weekday of a pool calendar ("week/dayweek" with "id" and "shift").
struct SCalendarWeekDay {
    int m_nWeekDay = 0; // 1 (Sunday) to 7 (Saturday)
    QString m_strShift; // "08:00-12:00;13:00-17:00"; empty for a day off
};
