#include "controls/ListCellImages.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>
#include <cstring>
#include <typeinfo>

namespace
{
// Cells remembered before they start again.
constexpr qsizetype nMaxSeen = 16384;

// The image the painter paints into, when it paints into one without scaling.
const QImage* TargetImage(const QPainter& painter)
{
    const QPaintEngine* pEngine = painter.paintEngine();
    if (!pEngine || pEngine->type() != QPaintEngine::Raster || !pEngine->paintDevice() ||
        pEngine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    const auto* pImage = static_cast<const QImage*>(pEngine->paintDevice());
    if (pImage->devicePixelRatio() != 1.0 ||
        (pImage->format() != QImage::Format_RGB32 && pImage->format() != QImage::Format_ARGB32_Premultiplied))
        return nullptr;
    return pImage;
}
} // namespace

bool CListCellImages::SKey::operator==(const SKey& other) const
{
    return nFormat == other.nFormat && colourBack == other.colourBack && colourText == other.colourText &&
           size == other.size && rectText == other.rectText && nImageFormat == other.nImageFormat &&
           nDpiX == other.nDpiX && nDpiY == other.nDpiY && nHints == other.nHints &&
           std::memcmp(&font, &other.font, sizeof(LOGFONTW)) == 0 && strText == other.strText;
}

size_t qHash(const CListCellImages::SKey& key, size_t nSeed)
{
    const size_t nFont = qHashBits(&key.font, sizeof(LOGFONTW), nSeed);
    return qHashMulti(nSeed, key.strText, nFont, key.nFormat, key.colourBack, key.colourText, key.size.width(),
                      key.size.height(), key.rectText.x(), key.rectText.y(), key.rectText.width(),
                      key.rectText.height(), key.nImageFormat, key.nDpiX, key.nDpiY, key.nHints);
}

bool CListCellImages::CanKeep(const CDC& dc)
{
    const QPainter* pPainter = dc.GetPainter();
    if (typeid(dc) != typeid(CDC) || !pPainter || !pPainter->isActive() || dc.IsPrinting() ||
        dc.GetMapMode() != MM_TEXT || dc.LPtoDP(QPoint(0, 0)) != QPoint(0, 0) ||
        dc.LPtoDP(QPoint(1000, 1000)) != QPoint(1000, 1000) || pPainter->opacity() != 1.0 ||
        pPainter->compositionMode() != QPainter::CompositionMode_SourceOver || !TargetImage(*pPainter))
        return false;
    // Whole pixels apart from the target only: the same glyph positions within the cell.
    const QTransform transform = pPainter->deviceTransform();
    return transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx()) &&
           transform.dy() == std::floor(transform.dy()) && pPainter->worldTransform().type() == QTransform::TxNone;
}

bool CListCellImages::Draw(CDC& dc, const SKey& keyCell, const QRect& rectCell, const FNPAINT& fnPaint)
{
    QPainter& painter = *dc.GetPainter();
    const QImage* pTarget = TargetImage(painter);
    const QPaintDevice* pDevice = painter.device();
    if (!pTarget || !pDevice || keyCell.size.isEmpty())
        return false;
    SKey key = keyCell;
    key.nImageFormat = int(pTarget->format());
    key.nDpiX = pDevice->logicalDpiX();
    key.nDpiY = pDevice->logicalDpiY();
    key.nHints = int(painter.renderHints());
    auto it = m_images.constFind(key);
    if (it == m_images.cend()) {
        const size_t nHash = qHash(key);
        if (!m_seen.contains(nHash)) {
            if (m_seen.size() >= nMaxSeen)
                m_seen.clear();
            m_seen.insert(nHash);
            return false;
        }
        QImage image(key.size, pTarget->format());
        // The resolution of the device painted on: fonts and metrics resolve alike.
        image.setDotsPerMeterX(int(std::lround(key.nDpiX / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(key.nDpiY / 0.0254)));
        if (image.isNull() || image.logicalDpiX() != key.nDpiX || image.logicalDpiY() != key.nDpiY)
            return false;
        const qint64 nPixels = qint64(key.size.width()) * key.size.height();
        if (nPixels > m_nMaxPixels)
            return false;
        if (m_nPixels + nPixels > m_nMaxPixels)
            Clear();
        {
            QPainter painterCell(&image);
            painterCell.setRenderHints(painter.renderHints());
            CDC dcCell(&painterCell);
            fnPaint(dcCell);
        }
        m_nPixels += nPixels;
        it = m_images.insert(key, image);
    }
    painter.drawImage(rectCell.topLeft(), it.value());
    return true;
}

void CListCellImages::Clear()
{
    m_images.clear();
    m_nPixels = 0;
}
