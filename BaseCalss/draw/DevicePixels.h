#pragma once

// Opaque fills of whole-pixel rectangles written straight into the image a raster painter
// paints on. QPainter::fillRect costs the raster engine a call per pixel row, which is most
// of the cost of the long one-pixel columns of a chart's links; where the fill's pixels are
// known exactly (an opaque colour, no clip of the painter's own, a whole-pixel translation
// onto a 32-bit image of one device pixel a pixel, composed over as usual) they are written
// here, clipped to the engine's system clip (a window's paint region) and the image. Every
// other case, and every fill whose painter state is not such at the time, goes to
// QPainter::fillRect.
#include <QColor>
#include <QImage>
#include <QRect>

#include <vector>

class QPainter;

class CDevicePixels
{
public:
    // For the painter's current device; the painter must stay active while this is used.
    explicit CDevicePixels(QPainter* pPainter);

    // Whether fills may be written into the device's pixels at all (the painter's state is
    // checked again at each fill).
    bool IsDirect() const { return m_pBits != nullptr; }
    // Fills rect (the painter's logical coordinates) with the colour as
    // QPainter::fillRect(rect, colour) does (written directly for narrow rectangles, the
    // columns of a few pixels; wider ones through the painter).
    void Fill(const QRect& rect, const QColor& colour);
    // Draws the image at point (the painter's logical coordinates) as
    // QPainter::drawImage(point, image) does (written directly for a column one pixel wide,
    // else through the painter). bOpaqueOrClear: the image is premultiplied
    // 32-bit and each of its pixels wholly opaque or wholly transparent (composed over, these
    // are the pixels themselves, or what lies under them).
    void DrawImage(QPoint point, const QImage& image, bool bOpaqueOrClear);
    // Whether the rectangle (the painter's logical coordinates) lies wholly inside one
    // rectangle of the painted area (the image and its system clip), the painter's state
    // being one whose pixels are written.
    bool IsInsidePainted(const QRect& rect) const;
    // Writes the colour (opaque) at point + each of the offsets, where the painter's state is
    // one whose pixels are written (else false and nothing written). The caller has made sure
    // that the pixels lie inside the painted area.
    bool WritePoints(QPoint point, const std::vector<QPoint>& offsets, const QColor& colour);
    // Whether every pixel of the image is wholly opaque or wholly transparent, in the
    // premultiplied 32-bit format.
    static bool IsOpaqueOrClear(const QImage& image);

private:
    // Whether the painter's state lets a fill be written now; its device offset then.
    bool IsStateDirect(QPoint& pointOffset) const;

    QPainter* m_pPainter;
    uchar* m_pBits = nullptr;
    qsizetype m_nBytesPerLine = 0;
    // Where the engine paints: the system clip within the image, as disjoint rectangles.
    std::vector<QRect> m_clip;
};
