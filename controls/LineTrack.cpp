#include "controls/LineTrack.h"

#include "foundation/DC.h"
#include "foundation/Geometry.h"

#include <QWidget>

CLineTrack::CLineTrack(int nPenWidth, COLORREF crPen) : m_nPenWidth(nPenWidth), m_crPen(crPen) {}

CLineTrack::~CLineTrack() = default;

QRect CLineTrack::VisibleModelRect(QPoint origin, const QRect& clientRect, double zoomX, double zoomY)
{
    const int nLeft = int((clientRect.left() + origin.x()) * zoomX);
    const int nTop = int((clientRect.top() + origin.y()) * zoomY);
    const int nRight = int((clientRect.x() + clientRect.width() + origin.x()) * zoomX);
    const int nBottom = int((clientRect.y() + clientRect.height() + origin.y()) * zoomY);
    return QRect(QPoint(nLeft, nTop), QPoint(nRight, nBottom));
}

QPoint CLineTrack::ModelToPixel(QPoint point, QPoint origin, double zoomX, double zoomY)
{
    return QPoint(int(point.x() / zoomX - origin.x()), int(point.y() / zoomY - origin.y()));
}

QRect CLineTrack::PixelBounds() const
{
    if (!IsShown())
        return QRect();
    const QPoint a = ModelToPixel(m_ptDrawnStart, m_originDrawn, m_zoomXDrawn, m_zoomYDrawn);
    const QPoint b = ModelToPixel(m_ptDrawnEnd, m_originDrawn, m_zoomXDrawn, m_zoomYDrawn);
    const int nMargin = std::max(1, int(m_nPenWidth)) + 1;
    return QRect(a, b).normalized().adjusted(-nMargin, -nMargin, nMargin, nMargin);
}

QRect CLineTrack::DrawTrack(QWidget* pPane, QPoint origin, const QRect& clientRect, double zoomX, double zoomY)
{
    const QRect rectOld = PixelBounds();
    m_originDrawn = origin;
    m_zoomXDrawn = zoomX;
    m_zoomYDrawn = zoomY;
    QPoint start = m_ptStart;
    QPoint end = m_ptEnd;
    if (start != end && ClipLineToRect(VisibleModelRect(origin, clientRect, zoomX, zoomY), start, end) &&
        start != end) {
        m_ptDrawnStart = start;
        m_ptDrawnEnd = end;
    } else {
        m_ptDrawnStart = m_ptDrawnEnd = QPoint();
    }
    const QRect rectRepaint = rectOld.united(PixelBounds());
    if (pPane && !rectRepaint.isEmpty())
        pPane->update(rectRepaint);
    return rectRepaint;
}

void CLineTrack::PaintOverlay(CDC& dc) const
{
    if (!IsShown())
        return;
    const LOGPEN previous = dc.SelectPen(CDC::MakeLogPen(PS_SOLID, m_nPenWidth, m_crPen));
    dc.MoveTo(ModelToPixel(m_ptDrawnStart, m_originDrawn, m_zoomXDrawn, m_zoomYDrawn));
    dc.LineTo(ModelToPixel(m_ptDrawnEnd, m_originDrawn, m_zoomXDrawn, m_zoomYDrawn));
    dc.SelectPen(previous);
}
