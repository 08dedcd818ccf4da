// Opaque rectangle fills written into a raster painter's image where that is what fillRect gives.
#include "BaseCalss/draw/DevicePixels.h"

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace
{
// The raster engine's coordinate limit: larger images are left to it.
constexpr int nMaxExtent = 32767;
// Rectangles wider than this (pixels) are filled by the engine.
constexpr int nMaxWritten = 8;
} // namespace

CDevicePixels::CDevicePixels(QPainter* pPainter) : m_pPainter(pPainter)
{
    if (!pPainter || !pPainter->isActive())
        return;
    QPaintEngine* pEngine = pPainter->paintEngine();
    if (!pEngine || pEngine->type() != QPaintEngine::Raster || !pEngine->isActive() ||
        pEngine->coordinateOffset() != QPoint(0, 0))
        return;
    const QPaintDevice* pPainted = pPainter->device();
    QPaintDevice* pDevice = pEngine->paintDevice();
    if (!pPainted || !pDevice || pDevice->devType() != QInternal::Image || pPainted->devicePixelRatio() != 1.0)
        return;
    const QImage* pImage = static_cast<const QImage*>(pDevice);
    const QImage::Format format = pImage->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) ||
        pImage->devicePixelRatio() != 1.0 || pImage->width() > nMaxExtent || pImage->height() > nMaxExtent ||
        pImage->isNull())
        return;
    const QRect rectImage = pImage->rect();
    const QRegion system = pEngine->systemClip();
    if (system.isEmpty()) {
        m_clip.push_back(rectImage);
    } else {
        for (const QRect& rect : system& QRegion(rectImage))
            m_clip.push_back(rect);
        if (m_clip.empty())
            m_clip.push_back(QRect());
    }
    // The engine holds the image's own pixels (detached when painting began); reading them
    // through constBits does not detach it again.
    m_pBits = const_cast<uchar*>(pImage->constBits());
    m_nBytesPerLine = pImage->bytesPerLine();
}

bool CDevicePixels::IsStateDirect(QPoint& pointOffset) const
{
    const QPainter& painter = *m_pPainter;
    if (painter.hasClipping() || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.testRenderHint(QPainter::Antialiasing))
        return false;
    const QTransform& transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy()) || std::abs(transform.dx()) > nMaxExtent ||
        std::abs(transform.dy()) > nMaxExtent)
        return false;
    pointOffset = QPoint(int(transform.dx()), int(transform.dy()));
    return true;
}

void CDevicePixels::Fill(const QRect& rect, const QColor& colour)
{
    // Narrow rectangles only: the engine fills wide rows in vector steps.
    QPoint pointOffset;
    if (!m_pBits || !rect.isValid() || rect.width() > nMaxWritten || colour.alpha() != 255 ||
        !IsStateDirect(pointOffset)) {
        m_pPainter->fillRect(rect, colour);
        return;
    }
    // The rectangle on the device; coordinates past the image are cut by the clip.
    const qint64 nLeft = qint64(rect.left()) + pointOffset.x();
    const qint64 nTop = qint64(rect.top()) + pointOffset.y();
    const qint64 nRight = qint64(rect.right()) + pointOffset.x();
    const qint64 nBottom = qint64(rect.bottom()) + pointOffset.y();
    const quint32 nPixel = 0xff000000u | (colour.rgb() & 0x00ffffffu);
    for (const QRect& clip : m_clip) {
        const int x1 = int(std::max<qint64>(nLeft, clip.left()));
        const int x2 = int(std::min<qint64>(nRight, clip.right()));
        const int y1 = int(std::max<qint64>(nTop, clip.top()));
        const int y2 = int(std::min<qint64>(nBottom, clip.bottom()));
        if (x1 > x2 || y1 > y2)
            continue;
        uchar* pLine = m_pBits + qsizetype(y1) * m_nBytesPerLine;
        const int nWidth = x2 - x1 + 1;
        if (nWidth == 1) {
            for (int y = y1; y <= y2; ++y, pLine += m_nBytesPerLine)
                reinterpret_cast<quint32*>(pLine)[x1] = nPixel;
            continue;
        }
        for (int y = y1; y <= y2; ++y, pLine += m_nBytesPerLine)
            std::fill_n(reinterpret_cast<quint32*>(pLine) + x1, size_t(nWidth), nPixel);
    }
}

bool CDevicePixels::IsOpaqueOrClear(const QImage& image)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied || image.isNull())
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const quint32* pLine = reinterpret_cast<const quint32*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (pLine[x] != 0 && qAlpha(pLine[x]) != 255)
                return false;
        }
    }
    return true;
}

void CDevicePixels::DrawImage(QPoint point, const QImage& image, bool bOpaqueOrClear)
{
    // Columns one pixel wide: the engine's cost is a call per row. Wider images are blended
    // by the engine a row at a time at about the cost of writing them.
    QPoint pointOffset;
    if (!m_pBits || !bOpaqueOrClear || image.width() != 1 || image.format() != QImage::Format_ARGB32_Premultiplied ||
        image.devicePixelRatio() != 1.0 || !IsStateDirect(pointOffset)) {
        m_pPainter->drawImage(point, image);
        return;
    }
    const qint64 x = qint64(point.x()) + pointOffset.x();
    const qint64 nTop = qint64(point.y()) + pointOffset.y();
    const uchar* pSource = image.constBits();
    const qsizetype nSourceBytesPerLine = image.bytesPerLine();
    for (const QRect& clip : m_clip) {
        const int y1 = int(std::max<qint64>(nTop, clip.top()));
        const int y2 = int(std::min<qint64>(nTop + image.height() - 1, clip.bottom()));
        if (x < clip.left() || x > clip.right() || y1 > y2)
            continue;
        uchar* pLine = m_pBits + qsizetype(y1) * m_nBytesPerLine + qsizetype(x) * 4;
        const uchar* pFrom = pSource + qsizetype(y1 - nTop) * nSourceBytesPerLine;
        for (int y = y1; y <= y2; ++y, pLine += m_nBytesPerLine, pFrom += nSourceBytesPerLine) {
            const quint32 nPixel = *reinterpret_cast<const quint32*>(pFrom);
            if (nPixel != 0)
                *reinterpret_cast<quint32*>(pLine) = nPixel;
        }
    }
}

bool CDevicePixels::IsInsidePainted(const QRect& rect) const
{
    QPoint pointOffset;
    if (!m_pBits || !rect.isValid() || !IsStateDirect(pointOffset))
        return false;
    const QRect rectDevice = rect.translated(pointOffset);
    for (const QRect& clip : m_clip) {
        if (clip.contains(rectDevice))
            return true;
    }
    return false;
}

bool CDevicePixels::WritePoints(QPoint point, const std::vector<QPoint>& offsets, const QColor& colour)
{
    QPoint pointOffset;
    if (!m_pBits || colour.alpha() != 255 || !IsStateDirect(pointOffset))
        return false;
    const quint32 nPixel = 0xff000000u | (colour.rgb() & 0x00ffffffu);
    const QPoint origin = point + pointOffset;
    for (const QPoint& offset : offsets) {
        const QPoint p = origin + offset;
        reinterpret_cast<quint32*>(m_pBits + qsizetype(p.y()) * m_nBytesPerLine)[p.x()] = nPixel;
    }
    return true;
}
