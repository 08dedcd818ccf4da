#pragma once

// Working seconds between two times on a calendar, for many questions spread over a long
// span in no order (where the index's searches, begun from the last one, find nothing near):
// the period a time falls in is found from a table by day over the calendar's period index
// and a step or two along it. The answers are those of CCalendar::GetDuration without
// disabled periods, which also grows the cache the same way; the table follows the index
// when the cache grows. A change of the calendar's definition needs a new object.
#include <QtGlobal>

#include <vector>

class CCalendar;
class CPeriodIndex;

class CWorkPositions
{
public:
    qint64 Duration(CCalendar* pCalendar, qint64 tFrom, qint64 tTo);

private:
    // Builds the table over pCalendar's index as it is; false when its span is too long for
    // one (the calendar is asked then).
    bool Build(CCalendar* pCalendar);
    bool IsCurrent(CCalendar* pCalendar) const;
    qint64 WorkBeforeTime(qint64 t) const;

    CCalendar* m_pCalendar = nullptr;
    const CPeriodIndex* m_pIndex = nullptr;
    // The index as the table was built over it.
    int m_nCount = 0;
    qint64 m_tFirst = 0;
    qint64 m_tLast = 0;
    bool m_bTable = false;
    // By day from m_tFirst: the first period finishing after the day's start.
    std::vector<int> m_firstByDay;
};
