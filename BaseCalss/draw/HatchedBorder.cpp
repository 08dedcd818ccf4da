// The hatched selection frame: diagonal lines, or the same pattern as a brush.
#include "BaseCalss/draw/HatchedBorder.h"

#include "BaseCalss/draw/RepeatedLine.h"
#include "BaseCalss/draw/SavedDC.h"
#include "foundation/DC.h"

#include <QBrush>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <cstdlib>

namespace
{
// The lines' spacing along a row.
constexpr int nStep = 4;
// Frames reaching further than this (device pixels) are drawn as lines.
constexpr int nMaxCoordinate = 1 << 22;

// Black where a line crosses: pixel (i, j) of a cell at the strip's top left when
// (i + j) is a multiple of the step.
const QBrush& HatchBrush()
{
    static const QBrush brush = [] {
        QImage image(nStep, nStep, QImage::Format_ARGB32_Premultiplied);
        for (int j = 0; j < nStep; ++j) {
            for (int i = 0; i < nStep; ++i)
                image.setPixel(i, j, (i + j) % nStep == 0 ? 0xFF000000u : 0u);
        }
        return QBrush(image);
    }();
    return brush;
}
} // namespace

bool CHatchedBorder::IsFilled(CDC& dc)
{
    if (!CRepeatedLine::IsExact(dc))
        return false;
    // A device of non-premultiplied pixels would round the pixels the pattern leaves.
    const QPaintDevice* pDevice = dc.GetPainter()->device();
    return pDevice->devType() != QInternal::Image ||
           static_cast<const QImage*>(pDevice)->format() != QImage::Format_ARGB32;
}

void CHatchedBorder::Paint(CDC& dc, QRect rect, bool bLines)
{
    while (rect.width() < nMinimum)
        rect.adjust(-1, 0, 1, 0);
    while (rect.height() < nMinimum)
        rect.adjust(0, -1, 0, 1);
    const int w = nHandle - 1;
    const QRect arrStrips[4] = {QRect(rect.left() - w, rect.top() - w, rect.width() + 2 * w, w),
                                QRect(rect.left() - w, rect.bottom() + 1, rect.width() + 2 * w, w),
                                QRect(rect.left() - w, rect.top(), w, rect.height()),
                                QRect(rect.right() + 1, rect.top(), w, rect.height())};
    const CSavedDC saved(dc);
    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, RGB(0, 0, 0)));
    const QRect rectOuter = dc.LPtoDP(rect.adjusted(-w, -w, w, w));
    const bool bInRange = std::abs(rectOuter.left()) < nMaxCoordinate && std::abs(rectOuter.right()) < nMaxCoordinate &&
                          std::abs(rectOuter.top()) < nMaxCoordinate && std::abs(rectOuter.bottom()) < nMaxCoordinate;
    if (!bLines && bInRange && IsFilled(dc)) {
        // Line d runs through the pixels whose x + y is the strip's left + top + d + its
        // height: every fourth diagonal from the strip's top left corner on.
        QPainter* pPainter = dc.GetPainter();
        const QPointF pointOrigin = pPainter->brushOrigin();
        for (const QRect& strip : arrStrips) {
            const QRect rectDevice = dc.LPtoDP(strip);
            pPainter->setBrushOrigin(rectDevice.topLeft());
            pPainter->fillRect(rectDevice, HatchBrush());
        }
        pPainter->setBrushOrigin(pointOrigin);
        return;
    }
    for (const QRect& strip : arrStrips) {
        const int nSaved = dc.SaveDC();
        dc.IntersectClipRect(strip);
        // Diagonal hatch lines every fourth pixel across the strip.
        for (int d = -strip.height(); d < strip.width() + strip.height(); d += nStep) {
            dc.MoveTo(QPoint(strip.left() + d, strip.bottom() + 1));
            dc.LineTo(QPoint(strip.left() + d + strip.height() + 1, strip.top() - 1));
        }
        dc.RestoreDC(nSaved);
    }
}
