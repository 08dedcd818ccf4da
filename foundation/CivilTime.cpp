#include "foundation/CivilTime.h"

qint64 DaysFromCivil(qint64 nYear, int nMonth, int nDay)
{
    const qint64 y = nYear - (nMonth <= 2 ? 1 : 0);
    const qint64 nEra = FloorDiv(y, 400);
    const qint64 nYearOfEra = y - nEra * 400;                                              // 0..399
    const qint64 nDayOfYear = (153 * (nMonth + (nMonth > 2 ? -3 : 9)) + 2) / 5 + nDay - 1; // from 1 March
    const qint64 nDayOfEra = nYearOfEra * 365 + nYearOfEra / 4 - nYearOfEra / 100 + nDayOfYear;
    return nEra * 146097 + nDayOfEra - 719468;
}

bool IsLeapYear(qint64 nYear)
{
    return FloorMod(nYear, 4) == 0 && (FloorMod(nYear, 100) != 0 || FloorMod(nYear, 400) == 0);
}

int DaysInMonth(qint64 nYear, int nMonth)
{
    static const int s_nDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (nMonth < 1 || nMonth > 12)
        return 0;
    return nMonth == 2 && IsLeapYear(nYear) ? 29 : s_nDays[nMonth - 1];
}

namespace
{
void CivilFromDays(qint64 nDays, qint64& nYear, int& nMonth, int& nDay)
{
    const qint64 z = nDays + 719468;
    const qint64 nEra = FloorDiv(z, 146097);
    const qint64 nDayOfEra = z - nEra * 146097; // 0..146096
    const qint64 nYearOfEra = (nDayOfEra - nDayOfEra / 1460 + nDayOfEra / 36524 - nDayOfEra / 146096) / 365; // 0..399
    const qint64 nDayOfYear = nDayOfEra - (365 * nYearOfEra + nYearOfEra / 4 - nYearOfEra / 100); // from 1 March
    const qint64 mp = (5 * nDayOfYear + 2) / 153;
    nDay = int(nDayOfYear - (153 * mp + 2) / 5 + 1);
    nMonth = int(mp < 10 ? mp + 3 : mp - 9);
    nYear = nYearOfEra + nEra * 400 + (nMonth <= 2 ? 1 : 0);
}

int IsoWeekday(qint64 nDayNumber) // 1 Monday .. 7 Sunday; 1970-01-01 was a Thursday
{
    return int(FloorMod(nDayNumber + 3, 7)) + 1;
}
} // namespace

SCivilTime SplitModelTime(qint64 t)
{
    SCivilTime civil;
    const qint64 nDays = FloorDiv(t, SECONDS_PER_DAY);
    const qint64 nSecondOfDay = t - nDays * SECONDS_PER_DAY;
    CivilFromDays(nDays, civil.nYear, civil.nMonth, civil.nDay);
    civil.nHour = int(nSecondOfDay / 3600);
    civil.nMinute = int(nSecondOfDay / 60 % 60);
    civil.nSecond = int(nSecondOfDay % 60);
    civil.nWeekday = int(FloorMod(nDays + 4, 7));
    civil.nYearDay = int(nDays - DaysFromCivil(civil.nYear, 1, 1));
    return civil;
}

qint64 MakeModelTime(qint64 nYear, qint64 nMonth, qint64 nDay, qint64 nHour, qint64 nMinute, qint64 nSecond)
{
    const qint64 nMonth0 = nMonth - 1;
    const qint64 nYearNorm = nYear + FloorDiv(nMonth0, 12);
    const int nMonthNorm = int(FloorMod(nMonth0, 12)) + 1;
    const qint64 nDays = DaysFromCivil(nYearNorm, nMonthNorm, 1) + nDay - 1;
    return nDays * SECONDS_PER_DAY + nHour * 3600 + nMinute * 60 + nSecond;
}

SIsoWeek IsoWeekOfDay(qint64 nDayNumber)
{
    // The week belongs to the year that holds its Thursday.
    const qint64 nThursday = nDayNumber + (4 - IsoWeekday(nDayNumber));
    qint64 nYear = 0;
    int nMonth = 0, nDay = 0;
    CivilFromDays(nThursday, nYear, nMonth, nDay);
    SIsoWeek week;
    week.nYear = nYear;
    week.nWeek = int((nThursday - DaysFromCivil(nYear, 1, 1)) / 7 + 1);
    return week;
}

int IsoWeeksInYear(qint64 nYear)
{
    return IsoWeekOfDay(DaysFromCivil(nYear, 12, 28)).nWeek;
}

qint64 IsoFirstMonday(qint64 nYear)
{
    const qint64 nJanuary4 = DaysFromCivil(nYear, 1, 4);
    return nJanuary4 - (IsoWeekday(nJanuary4) - 1);
}
