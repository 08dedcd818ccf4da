#pragma once

// The hatched frame around a selected shape: four strips of the tracker's handle size
// outside the rectangle, crossed by black diagonal lines every fourth pixel. Each line
// costs the raster engine a stroke; on a context where that is exact (CRepeatedLine::
// IsExact, a device whose blending leaves untouched pixels as they are), the strips are
// filled with a brush of the same diagonal pattern, which gives the same pixels. Elsewhere
// the lines are drawn one by one.
#include <QRect>

class CDC;

class CHatchedBorder
{
public:
    // The tracker's handle size and the minimum size of a frame (pixels).
    static constexpr int nHandle = 7;
    static constexpr int nMinimum = 2 * nHandle;

    // Paints the frame around rect (logical units of dc, widened to the minimum size);
    // bLines: the lines one by one in any case.
    static void Paint(CDC& dc, QRect rect, bool bLines = false);
    // Whether the strips are filled with the pattern on dc.
    static bool IsFilled(CDC& dc);
};
