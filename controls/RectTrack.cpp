#include "controls/RectTrack.h"

#include "foundation/DC.h"
#include "controls/LineTrack.h"
#include "foundation/Geometry.h"

#include <QWidget>

#include <algorithm>

CRectTrack::CRectTrack() = default;

CRectTrack::~CRectTrack() = default;

bool CRectTrack::IsShown() const
{
    return std::any_of(std::begin(m_ptDrawn), std::end(m_ptDrawn),
                       [](const QPoint(&edge)[2]) { return edge[0] != edge[1]; });
}

QRect CRectTrack::PixelBounds() const
{
    QRect rect;
    for (const auto& edge : m_ptDrawn) {
        if (edge[0] == edge[1])
            continue;
        const QPoint a = CLineTrack::ModelToPixel(edge[0], m_originDrawn, m_zoomXDrawn, m_zoomYDrawn);
        const QPoint b = CLineTrack::ModelToPixel(edge[1], m_originDrawn, m_zoomXDrawn, m_zoomYDrawn);
        rect = rect.united(QRect(a, b).normalized().adjusted(-2, -2, 2, 2));
    }
    return rect;
}

QRect CRectTrack::DrawTrack(QWidget* pPane, QPoint origin, const QRect& clientRect, double zoomX, double zoomY)
{
    const QRect rectOld = PixelBounds();
    m_originDrawn = origin;
    m_zoomXDrawn = zoomX;
    m_zoomYDrawn = zoomY;
    const int nLeft = std::min(m_ptCorner1.x(), m_ptCorner2.x());
    const int nRight = std::max(m_ptCorner1.x(), m_ptCorner2.x());
    const int nTop = std::min(m_ptCorner1.y(), m_ptCorner2.y());
    const int nBottom = std::max(m_ptCorner1.y(), m_ptCorner2.y());
    const QPoint edges[4][2] = {
        {{nLeft, nTop}, {nRight, nTop}},
        {{nRight, nTop}, {nRight, nBottom}},
        {{nRight, nBottom}, {nLeft, nBottom}},
        {{nLeft, nBottom}, {nLeft, nTop}},
    };
    const QRect rectVisible = CLineTrack::VisibleModelRect(origin, clientRect, zoomX, zoomY);
    for (int i = 0; i < 4; ++i) {
        QPoint a = edges[i][0];
        QPoint b = edges[i][1];
        if (a != b && ClipLineToRect(rectVisible, a, b) && a != b) {
            m_ptDrawn[i][0] = a;
            m_ptDrawn[i][1] = b;
        } else {
            m_ptDrawn[i][0] = m_ptDrawn[i][1] = QPoint();
        }
    }
    const QRect rectRepaint = rectOld.united(PixelBounds());
    if (pPane && !rectRepaint.isEmpty())
        pPane->update(rectRepaint);
    return rectRepaint;
}

void CRectTrack::PaintOverlay(CDC& dc) const
{
    const LOGPEN previous = dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, 0xFFFFFF));
    for (const LOGPEN& pen : {CDC::MakeLogPen(PS_SOLID, 1, 0xFFFFFF), CDC::MakeLogPen(PS_DOT, 1, 0)}) {
        dc.SelectPen(pen);
        for (const auto& edge : m_ptDrawn) {
            if (edge[0] == edge[1])
                continue;
            // Edges are drawn end pixel included, so that the corners close.
            const QPoint a = CLineTrack::ModelToPixel(edge[0], m_originDrawn, m_zoomXDrawn, m_zoomYDrawn);
            const QPoint b = CLineTrack::ModelToPixel(edge[1], m_originDrawn, m_zoomXDrawn, m_zoomYDrawn);
            dc.MoveTo(a);
            dc.LineTo(
                b + QPoint(b.x() > a.x() ? 1 : (b.x() < a.x() ? -1 : 0), b.y() > a.y() ? 1 : (b.y() < a.y() ? -1 : 0)));
        }
    }
    dc.SelectPen(previous);
}
