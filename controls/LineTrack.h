#pragma once

#include "foundation/ColorHls.h"

#include <QPoint>
#include <QRect>

class CDC;
class QWidget;

// The rubber line that follows the mouse while a link is drawn in a chart pane, shown as an
// overlay: DrawTrack records the part of the line to show (clipped to the visible area, in
// model coordinates) and has the pane repaint where the line was and where it now is; the
// pane's paint handler calls PaintOverlay after drawing its content. Calling DrawTrack with
// the end equal to the start takes the line away. Nothing is drawn with XOR.
// Model point (x, y) lies at pixel (x / zoomX - origin.x, y / zoomY - origin.y), truncated.
class CLineTrack
{
public:
    CLineTrack(int nPenWidth = 1, COLORREF crPen = 0);
    virtual ~CLineTrack();

    qint32 m_nPenWidth;
    COLORREF m_crPen;
    QPoint m_ptStart;
    QPoint m_ptEnd;
    // The part last shown, in model coordinates; both (0, 0) when nothing is shown.
    QPoint m_ptDrawnStart;
    QPoint m_ptDrawnEnd;

    // Returns the pixel rectangle that needs repainting (also passed to the pane's update).
    QRect DrawTrack(QWidget* pPane, QPoint origin, const QRect& clientRect, double zoomX, double zoomY);
    void PaintOverlay(CDC& dc) const;
    bool IsShown() const { return m_ptDrawnStart != m_ptDrawnEnd; }

    // The visible area of a pane in model coordinates (bounds inclusive).
    static QRect VisibleModelRect(QPoint origin, const QRect& clientRect, double zoomX, double zoomY);
    static QPoint ModelToPixel(QPoint point, QPoint origin, double zoomX, double zoomY);

private:
    QRect PixelBounds() const;

    QPoint m_originDrawn;
    double m_zoomXDrawn = 1.0;
    double m_zoomYDrawn = 1.0;
};
