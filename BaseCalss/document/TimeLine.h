#pragma once

#include "foundation/WinRecords.h"

#include <QPoint>
#include <QtGlobal>

class CConfig;
class CDC;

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

    // The marker's vertical line over a chart pane (BaseCalss/draw/TimeLineDraw.cpp), drawn
    // when time origin + clip left <= time <= time origin + clip right, from the clip's top to
    // its bottom (scaled by the display scale in view types 0, 1 and 11), with the pen of its
    // kind: Calendar.logpenControlTime (1), logpenStartTime (2), logpenPeriodTime (4, 5),
    // logpenFinishTime (others). The clip is in model units.
    void Draw(CDC& dc, QPoint pointScroll, const RECT& rectClip, const CConfig& config, int nViewType,
              qint64 tOrigin) const;
    // Whether the point (x seconds after the time origin, y pixels of the timescale pane) is
    // on the marker's grip: with b = int(Layout.nHeightCrowd x s), y strictly between
    // b - size - 1 and b - 1, and the time closer than (b / 4) pixels' worth of seconds.
    bool HitTest(const CConfig& config, QPoint point, qint64 tOrigin) const;

    qint32 m_nKind = 0;
    qint32 m_nSize = 0;
    qint64 m_time = 0;
};
