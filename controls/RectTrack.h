#pragma once

#include <QPoint>
#include <QRect>

class CDC;
class QWidget;

// The rubber rectangle of a selection drag in a chart pane, shown as an overlay like
// CLineTrack: DrawTrack records the four edges between the corners (top, right, bottom,
// left; each clipped to the visible area, an edge out of sight kept as (0, 0)-(0, 0)) and has
// the pane repaint the old and new edges; PaintOverlay draws them as a 1-pixel black dotted
// line on white, visible on every background. Nothing is drawn with XOR.
class CRectTrack
{
public:
    CRectTrack();
    virtual ~CRectTrack();

    QPoint m_ptCorner1;
    QPoint m_ptCorner2;
    // Shown edges in model coordinates, in the order top, right, bottom, left.
    QPoint m_ptDrawn[4][2];

    QRect DrawTrack(QWidget* pPane, QPoint origin, const QRect& clientRect, double zoomX, double zoomY);
    void PaintOverlay(CDC& dc) const;
    bool IsShown() const;

private:
    QRect PixelBounds() const;

    QPoint m_originDrawn;
    double m_zoomXDrawn = 1.0;
    double m_zoomYDrawn = 1.0;
};
