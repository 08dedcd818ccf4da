#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>

class QPainter;

// A strip of equal images cut from one PNG of the resource module ("images/<id>.png"),
// each nWidth pixels wide and as tall as the strip; a last part narrower than nWidth is
// not an image. Images keep the strip's alpha channel and are drawn transparently.
// A list made from a resource shows each image as the image table gives it (CIconTable), drawn
// for the target's pixel ratio; the strip's own picture only where the table has no entry.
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

    // The resource the images came from (0: none); set by Create, kept by Add.
    unsigned GetResourceId() const { return m_nResourceId; }
    void SetResourceId(unsigned nId) { m_nResourceId = nId; }

    int GetImageCount() const { return int(m_images.size()); }
    QSize GetImageSize() const { return m_size; }
    // An image at the list's size, drawn for the application's pixel ratio; a null image for a
    // bad index.
    QImage GetImage(int nIndex) const;
    QIcon ExtractIcon(int nIndex) const;
    // Draws the image with its top-left corner at the point; false for a bad index.
    bool Draw(QPainter* pPainter, int nIndex, const QPoint& point) const;

private:
    // The table's picture of an image of a resource list; null when there is none.
    QIcon TableIcon(int nIndex) const;

    QList<QImage> m_images;
    unsigned m_nResourceId = 0;
    QSize m_size;
};
