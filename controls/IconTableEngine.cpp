#include "controls/IconTableEngine.h"

#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>

CIconTableEngine::CSizes::CSizes(const QStringList& listPaths)
{
    for (const QString& strPath : listPaths) {
        SSize size;
        size.strPath = strPath;
        QImageReader reader(strPath);
        const QSize sizeHeader = reader.canRead() ? reader.size() : QSize();
        if (sizeHeader.isValid()) {
            size.nWidth = sizeHeader.width();
        } else {
            // No header to go by: the image is read now.
            size.image = QImage(strPath);
            size.bRead = true;
            if (size.image.isNull())
                continue;
            size.nWidth = size.image.width();
        }
        m_sizes.append(size);
    }
}

bool CIconTableEngine::CSizes::IsEmpty() const
{
    QMutexLocker lock(&m_mutex);
    return m_sizes.isEmpty();
}

QImage CIconTableEngine::CSizes::Pick(int nSide) const
{
    QMutexLocker lock(&m_mutex);
    while (!m_sizes.isEmpty()) {
        qsizetype nPick = m_sizes.size() - 1;
        for (qsizetype i = 0; i < m_sizes.size(); ++i)
            if (m_sizes[i].nWidth >= nSide) {
                nPick = i;
                break;
            }
        SSize& size = m_sizes[nPick];
        if (!size.bRead) {
            size.image = QImage(size.strPath);
            size.bRead = true;
        }
        if (!size.image.isNull() && size.image.width() == size.nWidth)
            return size.image;
        if (!size.image.isNull()) {
            // The header told another width: go by the image read.
            size.nWidth = size.image.width();
            continue;
        }
        // A file that does not read is no size of the icon.
        m_sizes.removeAt(nPick);
    }
    return QImage();
}

CIconTableEngine::CIconTableEngine(const QList<QImage>& listSizes, const QColor& colourTint)
    : m_listSizes(listSizes), m_colour(colourTint)
{
}

CIconTableEngine::CIconTableEngine(std::shared_ptr<const CSizes> pSizes, const QColor& colourTint)
    : m_pSizes(std::move(pSizes)), m_colour(colourTint)
{
}

CIconTableEngine::CIconTableEngine(const CIconSymbol& symbol, const QColor& colourAccent, const QImage& imageOwn)
    : m_colour(colourAccent), m_symbol(symbol), m_imageOwn(imageOwn)
{
}

QImage CIconTableEngine::Render(const QSize& sizePixels, bool bDisabled) const
{
    QImage image(sizePixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (sizePixels.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const int nSide = qMin(sizePixels.width(), sizePixels.height());
    const QRect rectSquare(QPoint((sizePixels.width() - nSide) / 2, (sizePixels.height() - nSide) / 2),
                           QSize(nSide, nSide));
    QImage source;
    if (m_pSizes) {
        source = m_pSizes->Pick(nSide);
    } else if (!m_listSizes.isEmpty()) {
        // The smallest drawn size that covers the square, else the largest.
        source = m_listSizes.constLast();
        for (const QImage& size : m_listSizes)
            if (size.width() >= nSide) {
                source = size;
                break;
            }
    }
    if (m_pSizes || !m_listSizes.isEmpty()) {
        if (source.isNull())
            return image;
        if (source.width() != nSide)
            source = source.scaled(nSide, nSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        source = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (m_colour.isValid() || bDisabled) {
            // Symbolic icons are one colour: keep their alpha, take the tint's colour.
            QPainter tint(&source);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(source.rect(), bDisabled ? QColor(0x90, 0x90, 0x90) : m_colour);
        }
        painter.drawImage(rectSquare.topLeft(), source);
    } else if (m_symbol.IsOwnPicture()) {
        painter.drawImage(QRect(QPoint(), sizePixels), m_imageOwn);
    } else {
        m_symbol.Paint(&painter, QRectF(rectSquare), m_colour, bDisabled);
    }
    return image;
}

void CIconTableEngine::paint(QPainter* pPainter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    if (!pPainter || rect.isEmpty())
        return;
    const qreal dRatio = pPainter->device() ? pPainter->device()->devicePixelRatioF() : 1.0;
    QPixmap pixmap = scaledPixmap(rect.size() * dRatio, mode, state, dRatio);
    pixmap.setDevicePixelRatio(dRatio);
    pPainter->drawPixmap(rect.topLeft(), pixmap);
}

QPixmap CIconTableEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap CIconTableEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal)
{
    return QPixmap::fromImage(Render(size, mode == QIcon::Disabled));
}

QSize CIconTableEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    return size;
}

QIconEngine* CIconTableEngine::clone() const
{
    return new CIconTableEngine(*this);
}

QString CIconTableEngine::key() const
{
    return QStringLiteral("CIconTableEngine");
}
