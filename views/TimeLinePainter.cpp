#include "views/TimeLinePainter.h"

#include "BaseCalss/document/TimeLine.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"

namespace
{
LOGPEN PenOfKind(int nKind)
{
    switch (nKind) {
    case CTimeLine::nKindControl:
        return g_settings.Calendar.logpenControlTime;
    case CTimeLine::nKindSnippetStart:
    case CTimeLine::nKindSnippetFinish:
        return g_settings.Calendar.logpenPeriodTime;
    case CTimeLine::nKindStart:
        return g_settings.Calendar.logpenStartTime;
    default:
        return g_settings.Calendar.logpenFinishTime;
    }
}
} // namespace

void DrawTimeLine(CDC& dc, const CTimeLine& marker, const QPoint& pointScroll, qint64 tFrom, qint64 tTo, qint64 tOrigin,
                  double dSecondsPerPixel, int nHeight)
{
    if (marker.m_time == 0 || dSecondsPerPixel <= 0)
        return;
    const qint64 t = marker.m_time - tOrigin;
    if (t < tFrom || t > tTo)
        return;
    const int x = int(qBound(-1.0e9, double(t) / dSecondsPerPixel - pointScroll.x(), 1.0e9));
    const LOGPEN penOld = dc.SelectPen(PenOfKind(marker.m_nKind));
    dc.MoveTo(QPoint(x, 0));
    dc.LineTo(QPoint(x, nHeight));
    dc.SelectPen(penOld);
}
