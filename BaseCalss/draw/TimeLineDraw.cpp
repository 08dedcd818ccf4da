// The vertical lines of the time markers and the hit test of their grips.
#include "BaseCalss/document/TimeLine.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/draw/ChartGeometry.h"
#include "BaseCalss/draw/SavedDC.h"
#include "foundation/DC.h"
#include "foundation/Geometry.h"
#include "foundation/Settings.h"

#include <cmath>

namespace
{
const LOGPEN& PenOfKind(int nKind)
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

void CTimeLine::Draw(CDC& dc, QPoint pointScroll, const RECT& rectClip, const CConfig& config, int nViewType,
                     qint64 tOrigin) const
{
    // Compared as differences from the origin, which saturate instead of wrapping.
    const qint64 t = SaturatedDifference(m_time, tOrigin);
    if (t < rectClip.left || t > rectClip.right)
        return;
    const CChartGeometry geometry(&config, nViewType, tOrigin, pointScroll);
    const bool bScaled = nViewType == 0 || nViewType == 1 || nViewType == 11;
    const double s = bScaled ? geometry.GetScale() : 1.0;
    const int x = geometry.TimeToPixel(m_time);
    CSavedDC saved(dc);
    dc.SelectPen(PenOfKind(m_nKind));
    dc.MoveTo(QPoint(x, int(rectClip.top * s) - pointScroll.y()));
    dc.LineTo(QPoint(x, int(rectClip.bottom * s) - pointScroll.y()));
}

bool CTimeLine::HitTest(const CConfig& config, QPoint point, qint64 tOrigin) const
{
    const int b = int(g_settings.Layout.nHeightCrowd * CConfig::GetDisplayScale());
    if (!(point.y() > b - m_nSize - 1 && point.y() < b - 1))
        return false;
    const double dDistance = std::abs(double(m_time) - (double(point.x()) + double(tOrigin)));
    return dDistance < double(b / 4) * config.GetSecondsPerPixel();
}
