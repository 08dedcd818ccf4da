#pragma once

// A rectangle as CDC::Rectangle paints it: the brush inside, the pen's outline around. A
// one-pixel outline costs the raster engine a step per pixel; on a context where a line of
// a solid one-pixel pen paints exactly the pixels of a filled run (CRepeatedLine::IsExact),
// the outline of a rectangle of at least 3 x 3 pixels lying wholly on the device is filled
// as its four runs, which gives the same pixels. Elsewhere, for other pens and for other
// rectangles, the context's own Rectangle.
#include "foundation/ColorHls.h"

#include <QRect>

class CDC;

class CRectangleFill
{
public:
    // Paints the rectangle (logical units, right and bottom outside) with the context's pen
    // and the brush colour, which must be the brush selected in the context.
    static void Paint(CDC& dc, const QRect& rect, COLORREF colourBrush);
    // Whether Paint fills the rectangle's outline on the context with its pen selected.
    static bool IsFilled(CDC& dc, const QRect& rect);
};
