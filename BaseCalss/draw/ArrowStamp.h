#pragma once

// A link's arrowhead along an axis is one of four small shapes: the pixels a context's
// Polygon paints for it, with a one-pixel pen and a brush of one colour, are the same
// pixels moved with its tip. They are worked out once per direction (painted by the
// context's own Polygon into a small image) and written straight into a raster painter's
// image where an arrowhead lies wholly inside the painted area; elsewhere the caller paints
// the polygon.
#include <QColor>
#include <QPoint>

class CDevicePixels;

class CArrowStamp
{
public:
    // Writes the arrowhead from pointFrom to pointTip (device pixels of the painter of
    // pixels) in the colour, as CDC::Polygon of CSerial::GetArrowPoints paints it with a
    // solid one-pixel pen and a brush of that colour. False (nothing painted) for a slanted
    // or empty direction, for straight links, and where the pixels cannot be written.
    static bool Paint(CDevicePixels& pixels, QPoint pointFrom, QPoint pointTip, const QColor& colour);
};
