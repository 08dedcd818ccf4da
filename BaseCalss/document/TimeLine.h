#pragma once

#include <QtGlobal>

// A time line the time-scaled panes draw across the chart: its kind picks the pen (1 status
// date, 2 project start, 3 project finish, 4 and 5 start and finish of the time window),
// its size is the height in pixels of its grip band, measured up from the bottom of the
// time scale, and its time is model time. Owned by the shared state (CBase); whoever changes
// the date it shows sets its time.
class CTimeLine
{
public:
    static constexpr int nKindControl = 1;
    static constexpr int nKindStart = 2;
    static constexpr int nKindFinish = 3;
    static constexpr int nKindSnippetStart = 4;
    static constexpr int nKindSnippetFinish = 5;

    CTimeLine(int nKind, int nSize) : m_nKind(nKind), m_nSize(nSize) {}

    qint32 m_nKind = 0;
    qint32 m_nSize = 0;
    qint64 m_time = 0;
};
