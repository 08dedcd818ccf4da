#include "controls/ImageList.h"

#include "foundation/ResourceData.h"

#include <QPainter>

CImageList::CImageList() = default;

CImageList::~CImageList() = default;

bool CImageList::Create(unsigned nBitmapId, int nWidth)
{
    (void)HasResourceData(u"images", 0); // loads the module on first use
    return CreateFromFile(ResourceFilePath(u"images", nBitmapId, u".png"), nWidth);
}

bool CImageList::CreateFromFile(const QString& strPath, int nWidth)
{
    QImage strip;
    if (!strip.load(strPath, "PNG")) {
        DeleteImageList();
        return false;
    }
    return CreateFromImage(strip, nWidth);
}

bool CImageList::CreateFromImage(const QImage& strip, int nWidth)
{
    DeleteImageList();
    if (strip.isNull() || nWidth < 1)
        return false;
    const QImage image = strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_size = QSize(nWidth, image.height());
    for (int nX = 0; nX + nWidth <= image.width(); nX += nWidth)
        m_images.append(image.copy(nX, 0, nWidth, image.height()));
    return true;
}

int CImageList::Add(const QImage& image)
{
    if (image.isNull())
        return -1;
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (m_size.isEmpty())
        m_size = copy.size();
    else if (copy.size() != m_size)
        copy = copy.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_images.append(copy);
    return int(m_images.size()) - 1;
}

void CImageList::DeleteImageList()
{
    m_images.clear();
    m_size = QSize();
}

QImage CImageList::GetImage(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetImageCount() ? m_images.at(nIndex) : QImage();
}

QIcon CImageList::ExtractIcon(int nIndex) const
{
    const QImage image = GetImage(nIndex);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

bool CImageList::Draw(QPainter* pPainter, int nIndex, const QPoint& point) const
{
    if (!pPainter || nIndex < 0 || nIndex >= GetImageCount())
        return false;
    pPainter->drawImage(point, m_images.at(nIndex));
    return true;
}
