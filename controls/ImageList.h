#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>

class QPainter;

// A strip of equal images cut from one PNG of the resource module ("images/<id>.png"),
// each nWidth pixels wide and as tall as the strip; a last part narrower than nWidth is
// not an image. Images keep the strip's alpha channel and are drawn transparently.
class CImageList
{
public:
    CImageList();
    ~CImageList();

    // From the resource module; false when it does not hold the image or nWidth < 1.
    bool Create(unsigned nBitmapId, int nWidth);
    bool CreateFromFile(const QString& strPath, int nWidth);
    bool CreateFromImage(const QImage& strip, int nWidth);
    // Appends one image (scaled to the list's size when it differs); returns its index.
    int Add(const QImage& image);
    void DeleteImageList();

    int GetImageCount() const { return int(m_images.size()); }
    QSize GetImageSize() const { return m_size; }
    // An image; a null image for a bad index.
    QImage GetImage(int nIndex) const;
    QIcon ExtractIcon(int nIndex) const;
    // Draws the image with its top-left corner at the point; false for a bad index.
    bool Draw(QPainter* pPainter, int nIndex, const QPoint& point) const;

private:
    QList<QImage> m_images;
    QSize m_size;
};
