// The strokes of a link in a clip: its clipped segments, the arrowhead at the end and the
// delay indicator that leads from the predecessor's bar to where the delayed route starts.
#include "BaseCalss/draw/SerialStrokes.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/draw/ArrowStamp.h"
#include "BaseCalss/draw/ChartGeometry.h"
#include "BaseCalss/draw/DevicePixels.h"
#include "BaseCalss/draw/SavedDC.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "foundation/ColorHls.h"
#include "foundation/DC.h"
#include "foundation/Geometry.h"
#include "foundation/Settings.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <optional>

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
        m_dSecondsPerPixel = shape.GetConfigOrDefault().GetSecondsPerPixel();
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

static_assert(CSerial::nMaxPoints - 1 <= 19, "a route's segments fit the strokes");

CSerialStrokes::CSerialStrokes(const CSerial& serial, QPoint pointScroll, const RECT& rectClip, int nViewType,
                               qint64 tOrigin)
    : m_serial(serial), m_nViewType(nViewType), m_bBold(serial.m_bBold != 0)
{
    QPoint arrPoints[CSerial::nMaxPoints];
    const int nCount = serial.GetPath(arrPoints, nViewType, tOrigin);
    Build(arrPoints, nCount, pointScroll, rectClip, tOrigin);
}

CSerialStrokes::CSerialStrokes(const CSerial& serial, const QPoint* pRoute, int nCount, QPoint pointScroll,
                               const RECT& rectClip, int nViewType, qint64 tOrigin)
    : m_serial(serial), m_nViewType(nViewType), m_bBold(serial.m_bBold != 0)
{
    Build(pRoute, nCount, pointScroll, rectClip, tOrigin);
}

void CSerialStrokes::Build(const QPoint* arrPoints, int nCount, QPoint pointScroll, const RECT& rectClip,
                           qint64 tOrigin)
{
    const CSerial& serial = m_serial;
    const int nViewType = m_nViewType;
    if (nCount < 2 || arrPoints[0] == arrPoints[nCount - 1])
        return;
    m_bRoute = true;
    const CTask* pStart = serial.m_pStart;
    const CTask* pFinish = serial.m_pFinish;
    const CLinkPixels toPixel(*pStart, nViewType, pointScroll);
    const QRect rectInclusive = InclusiveClip(rectClip);
    const double s = CConfig::GetDisplayScale();
    const bool bTimeView = nViewType != 0;
    const int nTypeLink = serial.m_nTypeLink;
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
        m_segments[m_nSegments++] = QLine(pixelFrom, pixelTo);
        if (!bLast || (nViewType == 0 && !(s > 1 / 1.8)))
            continue;
        const QPoint pixelClipped = toPixel(to);
        const int nMoved = std::max(std::abs(pixelClipped.x() - pixelEnd.x()), std::abs(pixelClipped.y() - pixelEnd.y()));
        if (bEndClipped && nMoved > 6)
            continue;
        QPoint tip = pixelEnd;
        if (bTimeView && (nTypeLink == 0 || nTypeLink == 1 || nTypeLink == 2)) {
            if (pixelFrom.y() == pixelEnd.y())
                tip.rx() += pixelEnd.x() > pixelFrom.x() ? -1 : 1;
            else if (pixelFrom.x() == pixelEnd.x())
                tip.ry() += pixelEnd.y() > pixelFrom.y() ? -1 : 1;
        }
        m_bArrow = true;
        m_pointArrowFrom = pixelFrom;
        m_pointArrowTip = tip;
    }

    // The delay indicator.
    const bool bShown = (nViewType == 1 && IsParentOpen(pStart) && IsParentOpen(pFinish)) ||
                        ((nViewType == 2 || nViewType == 3 || nViewType == 14) && pStart->m_nRow != -1);
    if (!bShown || serial.GetDelayTime() == 0)
        return;
    const bool bFromFinish = nTypeLink == 0 || nTypeLink == 1 || nTypeLink == 3;
    QPoint A;
    if (pStart->GetDuration() == 0) {
        QPoint pointStart;
        QPoint pointFinish;
        pStart->GetStartPoint(pointStart, nViewType, tOrigin, 0, false);
        pStart->GetFinishPoint(pointFinish, nViewType, tOrigin, 0, false);
        A = QPoint(int((qint64(pointStart.x()) + pointFinish.x()) / 2), pointStart.y());
    } else if (bFromFinish) {
        pStart->GetFinishPoint(A, nViewType, tOrigin, 0, false);
    } else {
        pStart->GetStartPoint(A, nViewType, tOrigin, 0, false);
    }
    RECT rectStart;
    pStart->GetRect(rectStart, nViewType, CShape::nRectWhole, tOrigin, false);
    A.ry() = rectStart.bottom - 1;
    QPoint B(arrPoints[0].x(), A.y());
    QPoint clippedA = A;
    QPoint clippedB = B;
    if (!ClipLineToRect(rectInclusive, clippedA, clippedB))
        return;
    QPoint pixelA = toPixel(clippedA);
    const bool bAClipped = clippedA != A;
    if (!bAClipped && A.x() > B.x())
        pixelA.rx() -= 1;
    if (g_settings.bDraw3D && !bAClipped && pStart->m_timeStart != pStart->m_timeFinish)
        pixelA.rx() += bFromFinish ? -2 : 2;
    m_nDelayLines = 1;
    m_pointDelayA = pixelA;
    m_pointDelayB = toPixel(clippedB);
    if (clippedB != B)
        return;
    m_nDelayLines = 2;
    m_pointDelayFirst = toPixel(arrPoints[0]);
}

COLORREF CSerialStrokes::GetColour() const
{
    return m_serial.GetColor(m_nViewType);
}

bool CSerialStrokes::GetLineRun(const CDC& dc, const QLine& segment, QRect& run)
{
    return GetDeviceLineRun(dc.LPtoDP(segment.p1()), dc.LPtoDP(segment.p2()), run);
}

bool CSerialStrokes::GetLineRun(QPoint pointOffset, const QLine& segment, QRect& run)
{
    // As the context maps a point in MM_TEXT (a move by whole pixels), wrapping alike.
    const auto map = [&pointOffset](QPoint point) {
        return QPoint(int(qint64(point.x()) + pointOffset.x()), int(qint64(point.y()) + pointOffset.y()));
    };
    return GetDeviceLineRun(map(segment.p1()), map(segment.p2()), run);
}

bool CSerialStrokes::GetDeviceLineRun(QPoint from, QPoint to, QRect& run)
{
    run = QRect();
    if (from == to)
        return true;
    if (from.x() == to.x()) {
        const int nLast = to.y() > from.y() ? to.y() - 1 : to.y() + 1;
        run = QRect(QPoint(from.x(), std::min(from.y(), nLast)), QPoint(from.x(), std::max(from.y(), nLast)));
        return true;
    }
    if (from.y() == to.y()) {
        const int nLast = to.x() > from.x() ? to.x() - 1 : to.x() + 1;
        run = QRect(QPoint(std::min(from.x(), nLast), from.y()), QPoint(std::max(from.x(), nLast), from.y()));
        return true;
    }
    return false;
}

void CSerialStrokes::Paint(CDC& dc, const SPaintOptions& options) const
{
    if (!m_bRoute)
        return;
    QPainter* pPainter = dc.GetPainter();
    const bool bFill = options.bFillRuns && pPainter && !m_bBold;
    const QRect* pPieces = options.pPieces;
    const int* pPieceStarts = options.pPieceStarts;
    QRect arrRuns[nMaxSegments];
    bool arrRun[nMaxSegments] = {};
    // Whether every segment is a run and no delay indicator follows (it draws with a pen).
    bool bRunsOnly = bFill && m_nDelayLines == 0;
    if (bFill) {
        for (int n = 0; n < m_nSegments; ++n) {
            arrRun[n] = options.pDeviceOffset ? GetLineRun(*options.pDeviceOffset, m_segments[n], arrRuns[n])
                                              : GetLineRun(dc, m_segments[n], arrRuns[n]);
            bRunsOnly = bRunsOnly && arrRun[n];
        }
    }
    const COLORREF colour = GetColour();
    const QColor qcolour = CDC::ToQColor(colour);
    CDevicePixels* pPixels = options.pPixels;
    const auto fill = [&](const QRect& rect) {
        if (pPixels)
            pPixels->Fill(rect, qcolour);
        else
            pPainter->fillRect(rect, qcolour);
    };
    const auto fillRun = [&](int n) {
        if (!pPieceStarts) {
            if (!arrRuns[n].isNull())
                fill(arrRuns[n]);
            return;
        }
        for (int k = pPieceStarts[n]; k < pPieceStarts[n + 1]; ++k)
            fill(pPieces[k]);
    };
    if (bRunsOnly) {
        // Runs and an arrowhead, which sets and restores its own pen: no state to keep.
        for (int n = 0; n < m_nSegments; ++n)
            fillRun(n);
        if (m_bArrow)
            PaintArrow(dc, options);
        return;
    }
    std::optional<CSavedDC> saved;
    if (!options.bStateKept)
        saved.emplace(dc);
    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, m_bBold ? 3 : 1, colour));
    for (int n = 0; n < m_nSegments; ++n) {
        if (arrRun[n]) {
            fillRun(n);
            continue;
        }
        dc.MoveTo(m_segments[n].p1());
        dc.LineTo(m_segments[n].p2());
    }
    if (m_bArrow)
        PaintArrow(dc, options);
    if (m_nDelayLines == 0)
        return;
    const COLORREF colourDelay = DelayColour(*m_serial.m_pStart, m_nViewType);
    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, colourDelay));
    dc.MoveTo(m_pointDelayA);
    dc.LineTo(m_pointDelayB);
    if (m_nDelayLines < 2)
        return;
    dc.LineTo(m_pointDelayFirst);
    dc.SelectBrush(colourDelay);
    const QPoint& p = m_pointDelayFirst;
    dc.Rectangle(CChartGeometry::MakeRect(p.x() - 1, p.y() - 1, p.x() + 2, p.y() + 2));
}

void CSerialStrokes::PaintArrow(CDC& dc, const SPaintOptions& options) const
{
    const bool bStateKept = options.bStateKept;
    if (bStateKept && options.bFillRuns && options.pPixels && options.pDeviceOffset) {
        const QPoint& offset = *options.pDeviceOffset;
        if (CArrowStamp::Paint(*options.pPixels, m_pointArrowFrom + offset, m_pointArrowTip + offset,
                               CDC::ToQColor(GetColour())))
            return;
    }
    if (!bStateKept) {
        m_serial.DrawArrow(dc, m_pointArrowFrom, m_pointArrowTip, m_nViewType);
        return;
    }
    // CSerial::DrawArrow without its own save of the context.
    QPoint arrPoints[3];
    CSerial::GetArrowPoints(arrPoints, m_pointArrowFrom, m_pointArrowTip);
    const COLORREF colour = GetColour();
    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, colour));
    dc.SelectBrush(colour);
    dc.Polygon(arrPoints, 3);
}
