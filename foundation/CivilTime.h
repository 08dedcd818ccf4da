#pragma once

#include <QtGlobal>

// Calendar arithmetic on model time: signed seconds since 1970-01-01 00:00 in a zone
// without offset or daylight saving. Proleptic Gregorian calendar, days before 1970
// included (floor division throughout); every conversion is O(1) (days-from-civil after
// H. Hinnant), independent of the machine's time zone.

constexpr qint64 SECONDS_PER_DAY = 86400;

// Calendar fields of one model time.
struct SCivilTime {
    qint64 nYear = 1970;
    int nMonth = 1;   // 1..12
    int nDay = 1;     // 1..31
    int nHour = 0;    // 0..23
    int nMinute = 0;  // 0..59
    int nSecond = 0;  // 0..59
    int nWeekday = 4; // 0 Sunday .. 6 Saturday
    int nYearDay = 0; // 0 for 1 January
};

// Floor division and the matching non-negative remainder (for b > 0).
constexpr qint64 FloorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
constexpr qint64 FloorMod(qint64 a, qint64 b)
{
    return a - FloorDiv(a, b) * b;
}

// Start of the day that holds t (00:00 of its day, also for times before 1970).
constexpr qint64 DayStart(qint64 t)
{
    return t - FloorMod(t, SECONDS_PER_DAY);
}

// Day number (days since 1970-01-01) of a valid date; month 1..12, day 1..31.
qint64 DaysFromCivil(qint64 nYear, int nMonth, int nDay);
// Calendar fields of a model time.
SCivilTime SplitModelTime(qint64 t);
// Model time of calendar fields with the C library's normalisation: a month outside
// 1..12 moves the year, a day past the month's end rolls into the following month,
// hours of 24 or more roll into following days.
qint64 MakeModelTime(qint64 nYear, qint64 nMonth, qint64 nDay, qint64 nHour = 0, qint64 nMinute = 0,
                     qint64 nSecond = 0);
int DaysInMonth(qint64 nYear, int nMonth);
bool IsLeapYear(qint64 nYear);

// ISO 8601 calendar week: weeks begin on Monday, week 1 holds the year's first Thursday.
struct SIsoWeek {
    int nWeek = 1;       // 1..53
    qint64 nYear = 1970; // the week-based year, which differs from the calendar year
                         // for the first and last days of some years
};
SIsoWeek IsoWeekOfDay(qint64 nDayNumber);
// Number of ISO weeks of a week-based year (52 or 53).
int IsoWeeksInYear(qint64 nYear);
// Day number of the Monday that begins ISO week 1 of a year.
qint64 IsoFirstMonday(qint64 nYear);
