#pragma once

#include "foundation/DC.h"

#include <QHash>
#include <QImage>
#include <QRect>
#include <QSet>
#include <QString>

#include <functional>

// The pictures of list cells painted again unchanged: a cell painted a second time with the
// same text, font, format, colours and size is painted once more into a picture of its own,
// which later paints copy. The picture is painted in the target's pixel format, so that a
// copy is the pixels painting the cell there would give. Only plain screen painting onto an
// image keeps pictures (no scaling, no opacity, ordinary composition); a cell seen once is
// painted directly, so that a page scrolled into view for the first time costs no picture.
class CListCellImages
{
public:
    // What makes a cell's picture: its text as drawn, font, format, colours, size and text
    // rectangle within the cell (the pixel format, resolution and render hints are filled in by Draw).
    struct SKey {
        QString strText;
        LOGFONTW font{};
        unsigned nFormat = 0;
        COLORREF colourBack = 0;
        COLORREF colourText = 0;
        QSize size;
        QRect rectText;
        int nImageFormat = 0;
        int nDpiX = 0;
        int nDpiY = 0;
        int nHints = 0;
        bool operator==(const SKey& other) const;
    };
    // Paints a cell into a context whose origin is the cell's top-left corner.
    using FNPAINT = std::function<void(CDC& dc)>;

    // Whether pictures can stand for painting on this context.
    static bool CanKeep(const CDC& dc);
    // Paints the cell at rectCell (device pixels) from its picture, making the picture for a
    // cell seen before; false for a cell seen the first time (the caller paints it).
    bool Draw(CDC& dc, const SKey& key, const QRect& rectCell, const FNPAINT& fnPaint);
    // Forgets every picture.
    void Clear();
    // The pixels the pictures may hold together (a few screens of the list); more start the
    // pictures again.
    void SetMaxPixels(qint64 nPixels) { m_nMaxPixels = nPixels; }
    qsizetype GetImageCount() const { return m_images.size(); }

private:
    QHash<SKey, QImage> m_images;
    qint64 m_nPixels = 0;
    qint64 m_nMaxPixels = 1024 * 1024;
    QSet<size_t> m_seen;
};

size_t qHash(const CListCellImages::SKey& key, size_t nSeed = 0);
