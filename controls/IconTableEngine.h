#pragma once

#include "controls/IconSymbol.h"

#include <QColor>
#include <QIconEngine>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QStringList>

#include <memory>

// Paints one picture of the image table at any size: a bundled theme icon chosen from its
// sizes and tinted, a drawn symbol, or a list's own picture. Disabled pictures are drawn faint.
class CIconTableEngine : public QIconEngine
{
public:
    // The bundled PNGs of one icon by size (ascending), each read when it is first drawn
    // from (their widths come from the files' headers).
    class CSizes
    {
    public:
        explicit CSizes(const QStringList& listPaths);
        bool IsEmpty() const;
        // The smallest image at least nSide wide, else the largest; null when none reads.
        QImage Pick(int nSide) const;

    private:
        struct SSize {
            QString strPath;
            int nWidth = 0;
            QImage image;
            bool bRead = false;
        };
        mutable QMutex m_mutex;
        mutable QList<SSize> m_sizes;
    };

    // The bundled PNGs of one icon by size (ascending).
    CIconTableEngine(const QList<QImage>& listSizes, const QColor& colourTint);
    CIconTableEngine(std::shared_ptr<const CSizes> pSizes, const QColor& colourTint);
    CIconTableEngine(const CIconSymbol& symbol, const QColor& colourAccent, const QImage& imageOwn);

    void paint(QPainter* pPainter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal dScale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override { return false; }

private:
    QImage Render(const QSize& sizePixels, bool bDisabled) const;

    QList<QImage> m_listSizes;
    std::shared_ptr<const CSizes> m_pSizes;
    QColor m_colour;
    CIconSymbol m_symbol;
    QImage m_imageOwn;
};
