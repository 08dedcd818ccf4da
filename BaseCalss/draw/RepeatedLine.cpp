// A pen line repeated along the other axis: painted once into a strip, then the strip drawn.
#include "BaseCalss/draw/RepeatedLine.h"

#include "foundation/DC.h"
#include "foundation/RecordingDC.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{
// A strip no longer than this (pixels) is painted; longer lines are drawn one by one.
constexpr int nMaxStrip = 1 << 14;
} // namespace

bool CRepeatedLine::IsExact(CDC& dc)
{
    QPainter* pPainter = dc.GetPainter();
    if (!pPainter || dc.IsPrinting() || dc.GetMapMode() != MM_TEXT || dynamic_cast<CRecordingDC*>(&dc))
        return false;
    const QPaintEngine* pEngine = pPainter->paintEngine();
    if (!pEngine || pEngine->type() != QPaintEngine::Raster)
        return false;
    if (pPainter->opacity() != 1.0 || pPainter->compositionMode() != QPainter::CompositionMode_SourceOver ||
        pPainter->testRenderHint(QPainter::Antialiasing))
        return false;
    const QPaintDevice* pDevice = pPainter->device();
    if (!pDevice || pDevice->devicePixelRatio() != 1.0)
        return false;
    if (pDevice->devType() == QInternal::Image) {
        const QImage::Format format = static_cast<const QImage*>(pDevice)->format();
        if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
            format != QImage::Format_ARGB32_Premultiplied)
            return false;
    } else if (pDevice->devType() != QInternal::Widget && pDevice->devType() != QInternal::Pixmap) {
        return false;
    }
    for (const QTransform& transform : {pPainter->combinedTransform(), pPainter->deviceTransform()}) {
        if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
            transform.dy() != std::floor(transform.dy()))
            return false;
    }
    return true;
}

CRepeatedLine::CRepeatedLine(CDC& dc, QPoint p1, QPoint p2, bool bVertical)
    : m_dc(dc), m_p1(p1), m_p2(p2), m_bVertical(bVertical)
{
    if (!IsExact(dc))
        return;
    // Along the line's axis only; the line must lie in the device so that the engine's
    // clipping to the device cuts nothing (else the dots would start elsewhere).
    const QPoint from = dc.LPtoDP(p1);
    const QPoint to = dc.LPtoDP(p2);
    if (bVertical ? from.x() != to.x() : from.y() != to.y())
        return;
    const QPainter* pPainter = dc.GetPainter();
    const QPaintDevice* pDevice = pPainter->device();
    // The painter's own translation: a widget's painter may be redirected into a larger
    // backing store, which the widget's extent lies within.
    const QTransform transform = pPainter->combinedTransform();
    const int nFrom = bVertical ? from.y() : from.x();
    const int nTo = bVertical ? to.y() : to.x();
    const int nDeviceShift = int(bVertical ? transform.dy() : transform.dx());
    const int nDeviceLength = bVertical ? pDevice->height() : pDevice->width();
    const int nLow = std::min(nFrom, nTo);
    const int nHigh = std::max(nFrom, nTo);
    // (The engine clips at one pixel outside the device; the end pixel is not drawn.)
    if (nLow + nDeviceShift < 0 || nHigh + nDeviceShift > nDeviceLength || nHigh - nLow + 1 > nMaxStrip)
        return;
    // The strip holds the pixels from nLow to nHigh along the line (the end pixel is not drawn).
    const int nLength = nHigh - nLow + 1;
    QImage strip(bVertical ? QSize(1, nLength) : QSize(nLength, 1), QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    {
        QPainter painter(&strip);
        CDC dcStrip(&painter);
        dcStrip.SelectPen(dc.GetPen());
        const QPoint shift = bVertical ? QPoint(0, nLow) : QPoint(nLow, 0);
        const QPoint line = bVertical ? QPoint(from.x(), 0) : QPoint(0, from.y());
        dcStrip.MoveTo(from - shift - line);
        dcStrip.LineTo(to - shift - line);
    }
    m_strip = strip;
    m_bOpaqueOrClear = CDevicePixels::IsOpaqueOrClear(m_strip);
    if (m_bOpaqueOrClear && m_strip.width() == 1)
        m_pixels.emplace(dc.GetPainter());
    // The strip's top left in dc's logical units: device point back through dc's mapping.
    m_pointStrip = bVertical ? QPoint(from.x(), nLow) : QPoint(nLow, from.y());
}

void CRepeatedLine::Paint(int nOffset)
{
    const QPoint shift = m_bVertical ? QPoint(nOffset, 0) : QPoint(0, nOffset);
    if (m_strip.isNull()) {
        m_dc.MoveTo(m_p1 + shift);
        m_dc.LineTo(m_p2 + shift);
        return;
    }
    const QPoint point = m_pointStrip + m_dc.LPtoDP(m_p1 + shift) - m_dc.LPtoDP(m_p1);
    if (m_pixels)
        m_pixels->DrawImage(point, m_strip, m_bOpaqueOrClear);
    else
        m_dc.GetPainter()->drawImage(point, m_strip);
}
