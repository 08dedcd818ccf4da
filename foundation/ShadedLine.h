#pragma once

#include "foundation/ColorHls.h"

class CDC;
class QPoint;

// A line from one point to another (end pixel excluded) in the colour: shaded, as three
// strokes of 3, 2 and 1 pixel with flat ends in the light, middle and full colour of the same
// hue (a thin line on a lighter halo); otherwise one 2-pixel stroke in the colour. The pen
// selected before is selected again.
void DrawShadedLine(CDC& dc, QPoint from, QPoint to, COLORREF colour, bool bShaded);

// Fills the convex four-cornered area with horizontal 1-pixel lines from light red
// RGB(255,179,179) at the top to red at the bottom (green and blue falling by 179 / height
// per line); the corners are taken in order (1-2, 2-3, 3-4, 4-1).
void FillQuadGradient(CDC& dc, const QPoint corners[4]);
