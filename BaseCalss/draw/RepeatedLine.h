#pragma once

// One pen line painted at many places along the other axis (the row grid's lines, the scale
// steps' lines of the calendar shading): all horizontal from x1 to x2 at rows y, or all
// vertical from y1 to y2 at columns x. A dotted cosmetic line costs the raster engine a
// step per pixel; on a context where that is exact, the line is painted once with the
// context's own LineTo into a strip image and the strip drawn at each place, which gives
// the same pixels. Elsewhere (printing, recording, scaled or high-density devices, other
// engines, opacity or composition) each line is a MoveTo/LineTo as before.
#include "BaseCalss/draw/DevicePixels.h"

#include <QImage>
#include <QPoint>

#include <optional>

class CDC;

class CRepeatedLine
{
public:
    // The line from p1 to p2 (logical units of dc, with the pen selected in dc) at the
    // offsets given to Paint, along x when bVertical, else along y.
    CRepeatedLine(CDC& dc, QPoint p1, QPoint p2, bool bVertical);

    // Paints the line moved by nOffset (x for vertical lines, y for horizontal ones).
    void Paint(int nOffset);

    // Whether a strip drawn on dc gives exactly the pixels of the line it holds.
    static bool IsExact(CDC& dc);
    // Whether the lines are drawn from the strip.
    bool IsFromStrip() const { return !m_strip.isNull(); }

private:
    CDC& m_dc;
    QPoint m_p1;
    QPoint m_p2;
    bool m_bVertical;
    QImage m_strip;
    QPoint m_pointStrip; // where the strip's top left lies for offset 0 (logical units of dc)
    // The strip's pixels written into the device's where that is what drawing it gives.
    std::optional<CDevicePixels> m_pixels;
    bool m_bOpaqueOrClear = false;
};
