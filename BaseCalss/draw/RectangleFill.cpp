// A rectangle's outline filled as four runs where that gives the pen's pixels.
#include "BaseCalss/draw/RectangleFill.h"

#include "BaseCalss/draw/RepeatedLine.h"
#include "foundation/DC.h"

#include <QPaintDevice>
#include <QPainter>

#include <cstdlib>

bool CRectangleFill::IsFilled(CDC& dc, const QRect& rect)
{
    const LOGPEN& pen = dc.GetPen();
    if (pen.lopnStyle != PS_SOLID || std::abs(pen.lopnWidth.x) > 1 || !CRepeatedLine::IsExact(dc))
        return false;
    // Only a rectangle wholly on the device: the engine clips an outline that leaves it,
    // which may drop a corner pixel.
    const QRect rectDevice = dc.LPtoDP(rect);
    const QPainter* pPainter = dc.GetPainter();
    const QPaintDevice* pDevice = pPainter->device();
    const QTransform transform = pPainter->combinedTransform();
    const QRect rectOnDevice = rectDevice.translated(int(transform.dx()), int(transform.dy()));
    return rectDevice.width() >= 3 && rectDevice.height() >= 3 &&
           QRect(0, 0, pDevice->width(), pDevice->height()).contains(rectOnDevice);
}

void CRectangleFill::Paint(CDC& dc, const QRect& rect, COLORREF colourBrush)
{
    if (!IsFilled(dc, rect)) {
        dc.Rectangle(rect);
        return;
    }
    const QRect rectDevice = dc.LPtoDP(rect);
    QPainter* pPainter = dc.GetPainter();
    // The context's Rectangle leaves antialiasing off.
    pPainter->setRenderHint(QPainter::Antialiasing, false);
    pPainter->fillRect(rectDevice, CDC::ToQColor(colourBrush));
    const QColor colourPen = CDC::ToQColor(dc.GetPen().lopnColor);
    const int l = rectDevice.left();
    const int t = rectDevice.top();
    const int r = rectDevice.right();
    const int b = rectDevice.bottom();
    pPainter->fillRect(QRect(QPoint(l, t), QPoint(r, t)), colourPen);
    pPainter->fillRect(QRect(QPoint(l, b), QPoint(r, b)), colourPen);
    pPainter->fillRect(QRect(QPoint(l, t + 1), QPoint(l, b - 1)), colourPen);
    pPainter->fillRect(QRect(QPoint(r, t + 1), QPoint(r, b - 1)), colourPen);
}
