// Painting a link: its clipped segments, the arrowhead at the end and the delay indicator
// that leads from the predecessor's bar to where the delayed route starts.
#include "BaseCalss/model/Serial.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/draw/ChartGeometry.h"
#include "BaseCalss/draw/SavedDC.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "foundation/ColorHls.h"
#include "foundation/DC.h"
#include "foundation/Geometry.h"
#include "foundation/Settings.h"

#include <algorithm>
#include <cstdlib>

namespace
{
bool IsParentOpen(const CShape* pShape)
{
    return !pShape->m_pParent || pShape->m_pParent->IsExpanded();
}

// Model units of a link (x seconds or network units, y rows or network units) to pixels.
class CLinkPixels
{
public:
    CLinkPixels(const CShape& shape, int nViewType, QPoint pointScroll)
        : m_nViewType(nViewType), m_dScale(CConfig::GetDisplayScale()), m_pointScroll(pointScroll)
    {
        const CConfig* pConfig = shape.GetConfig();
        m_dSecondsPerPixel = pConfig ? pConfig->GetSecondsPerPixel() : g_configDefault.GetSecondsPerPixel();
    }
    QPoint operator()(QPoint point) const
    {
        if (m_nViewType == 0)
            return QPoint(CChartGeometry::ClampPixel(point.x() * m_dScale - m_pointScroll.x()),
                          CChartGeometry::ClampPixel(point.y() * m_dScale - m_pointScroll.y()));
        const double y = m_nViewType == 1 ? point.y() * m_dScale : double(point.y());
        return QPoint(CChartGeometry::ClampPixel(point.x() / m_dSecondsPerPixel - m_pointScroll.x()),
                      CChartGeometry::ClampPixel(y - m_pointScroll.y()));
    }

private:
    int m_nViewType;
    double m_dScale;
    double m_dSecondsPerPixel = 1;
    QPoint m_pointScroll;
};

// The clip rectangle (right and bottom outside) as the inclusive bounds the clipper takes.
QRect InclusiveClip(const RECT& rectClip)
{
    return QRect(QPoint(rectClip.left, rectClip.top), QPoint(rectClip.right - 1, rectClip.bottom - 1));
}

COLORREF DelayColour(const CTask& task, int nViewType)
{
    if (nViewType >= 0 && nViewType < CSettings::nViewTypes && g_settings.bDrawCritical[nViewType] &&
        task.GetBuildMark() == 4)
        return g_settings.colorrefCritical;
    if (nViewType == 0 || nViewType == 1)
        return DarkenedColor(task.GetFillColor(), 20);
    if ((nViewType == 3 || nViewType == 16 || nViewType == 17) && task.m_nPlanState == 0)
        return PaleColor(task.GetFillColor());
    return task.GetFillColor();
}
} // namespace

void CSerial::DrawArrow(CDC& dc, QPoint pointLast, QPoint pointTip, int nViewType) const
{
    QPoint arrPoints[3];
    GetArrowPoints(arrPoints, pointLast, pointTip);
    const COLORREF colour = GetColor(nViewType);
    const CSavedDC saved(dc);
    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, colour));
    dc.SelectBrush(colour);
    dc.Polygon(arrPoints, 3);
}

void CSerial::Draw(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const
{
    QPoint arrPoints[nMaxPoints];
    const int nCount = GetPath(arrPoints, nViewType, tOrigin);
    if (nCount < 2 || arrPoints[0] == arrPoints[nCount - 1])
        return;
    const CLinkPixels toPixel(*m_pStart, nViewType, pointScroll);
    const QRect rectInclusive = InclusiveClip(rectClip);
    const double s = CConfig::GetDisplayScale();
    const bool bTimeView = nViewType != 0;
    const CSavedDC saved(dc);
    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, m_bBold ? 3 : 1, GetColor(nViewType)));
    for (int n = 0; n + 1 < nCount; ++n) {
        QPoint from = arrPoints[n];
        QPoint to = arrPoints[n + 1];
        if (!ClipLineToRect(rectInclusive, from, to))
            continue;
        const bool bLast = n + 2 == nCount;
        const QPoint pixelFrom = toPixel(from);
        QPoint pixelTo = toPixel(to);
        const QPoint pixelEnd = toPixel(arrPoints[n + 1]);
        const bool bEndClipped = to != arrPoints[n + 1];
        if (bLast && m_bBold && !bEndClipped) {
            if (pixelFrom.y() == pixelTo.y())
                pixelTo.rx() += pixelTo.x() > pixelFrom.x() ? -2 : 2;
            else if (pixelFrom.x() == pixelTo.x())
                pixelTo.ry() += pixelTo.y() > pixelFrom.y() ? -2 : 2;
        }
        dc.MoveTo(pixelFrom);
        dc.LineTo(pixelTo);
        if (!bLast || (nViewType == 0 && !(s > 1 / 1.8)))
            continue;
        const QPoint pixelClipped = toPixel(to);
        const int nMoved = std::max(std::abs(pixelClipped.x() - pixelEnd.x()), std::abs(pixelClipped.y() - pixelEnd.y()));
        if (bEndClipped && nMoved > 6)
            continue;
        QPoint tip = pixelEnd;
        if (bTimeView && (m_nTypeLink == 0 || m_nTypeLink == 1 || m_nTypeLink == 2)) {
            if (pixelFrom.y() == pixelEnd.y())
                tip.rx() += pixelEnd.x() > pixelFrom.x() ? -1 : 1;
            else if (pixelFrom.x() == pixelEnd.x())
                tip.ry() += pixelEnd.y() > pixelFrom.y() ? -1 : 1;
        }
        DrawArrow(dc, pixelFrom, tip, nViewType);
    }

    // The delay indicator.
    const qint64 nDelay = GetDelayTime();
    if (nDelay == 0)
        return;
    const bool bShown = (nViewType == 1 && IsParentOpen(m_pStart) && IsParentOpen(m_pFinish)) ||
                        ((nViewType == 2 || nViewType == 3 || nViewType == 14) && m_pStart->m_nRow != -1);
    if (!bShown)
        return;
    const bool bFromFinish = m_nTypeLink == 0 || m_nTypeLink == 1 || m_nTypeLink == 3;
    QPoint A;
    if (m_pStart->GetDuration() == 0) {
        QPoint pointStart;
        QPoint pointFinish;
        m_pStart->GetStartPoint(pointStart, nViewType, tOrigin, 0, false);
        m_pStart->GetFinishPoint(pointFinish, nViewType, tOrigin, 0, false);
        A = QPoint(int((qint64(pointStart.x()) + pointFinish.x()) / 2), pointStart.y());
    } else if (bFromFinish) {
        m_pStart->GetFinishPoint(A, nViewType, tOrigin, 0, false);
    } else {
        m_pStart->GetStartPoint(A, nViewType, tOrigin, 0, false);
    }
    RECT rectStart;
    m_pStart->GetRect(rectStart, nViewType, CShape::nRectWhole, tOrigin, false);
    A.ry() = rectStart.bottom - 1;
    QPoint B(arrPoints[0].x(), A.y());
    QPoint clippedA = A;
    QPoint clippedB = B;
    if (!ClipLineToRect(rectInclusive, clippedA, clippedB))
        return;
    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, DelayColour(*m_pStart, nViewType)));
    QPoint pixelA = toPixel(clippedA);
    const QPoint pixelB = toPixel(clippedB);
    const bool bAClipped = clippedA != A;
    if (!bAClipped && A.x() > B.x())
        pixelA.rx() -= 1;
    if (g_settings.bDraw3D && !bAClipped && m_pStart->m_timeStart != m_pStart->m_timeFinish)
        pixelA.rx() += bFromFinish ? -2 : 2;
    dc.MoveTo(pixelA);
    dc.LineTo(pixelB);
    if (clippedB != B)
        return;
    const QPoint pixelFirst = toPixel(arrPoints[0]);
    dc.LineTo(pixelFirst);
    dc.SelectBrush(DelayColour(*m_pStart, nViewType));
    dc.Rectangle(CChartGeometry::MakeRect(pixelFirst.x() - 1, pixelFirst.y() - 1, pixelFirst.x() + 2, pixelFirst.y() + 2));
}
