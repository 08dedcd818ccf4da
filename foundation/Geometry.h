#pragma once

#include <QtGlobal>

class QPoint;
class QRect;

// Integer geometry shared by the chart panes and the model's drawing code.

// Cohen-Sutherland clipping of the segment start-end (both changed in place) to a
// rectangle whose left(), top(), right() and bottom() are all inclusive bounds. False when
// the segment lies wholly outside; the points are then partly moved and must not be used.
// Intersections are computed in double precision and truncated toward zero.
bool ClipLineToRect(const QRect& rect, QPoint& start, QPoint& end);

// Whether segment a1-a2 meets segment b1-b2: false when either segment is a single point or
// the two lines are parallel (collinear overlapping segments included); otherwise the lines'
// intersection, truncated toward zero, must lie within the x and y ranges of both segments.
bool SegmentsIntersect(const QPoint& a1, const QPoint& a2, const QPoint& b1, const QPoint& b2);

// t - tOrigin, saturating at the 64-bit limits instead of wrapping.
qint64 SaturatedDifference(qint64 t, qint64 tOrigin);
// A 64-bit value in the 32-bit range of points and rectangles, clamped (never cut).
int ClampToInt32(qint64 nValue);
