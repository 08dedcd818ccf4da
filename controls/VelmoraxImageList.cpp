#include "controls/VelmoraxImageList.h"

#include "foundation/ResourceData.h"

#include <QString>

CVelmoraxImageList::CVelmoraxImageList() = default;

CVelmoraxImageList::~CVelmoraxImageList() = default;

bool CVelmoraxImageList::CreateFromPng(CVelmoraxImageList& imageList, unsigned nId, int nWidth, int nHeight)
{
    QImage image;
    (void)HasResourceData(u"images", 0); // loads the module on first use
    if (!image.load(ResourceFilePath(u"images", nId, u".png"), "PNG"))
        return false;
    if (!CreateFromImage(imageList, image, nWidth, nHeight))
        return false;
    imageList.SetResourceId(nId);
    return true;
}

bool CVelmoraxImageList::CreateFromImage(CVelmoraxImageList& imageList, const QImage& image, int nWidth, int nHeight)
{
    if (image.isNull() || nWidth < 1 || nHeight < 1)
        return false;
    // Each channel times alpha / 255, as 32-bit image lists draw them.
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    imageList.DeleteImageList();
    for (int y = 0; y + nHeight <= premultiplied.height(); y += nHeight) {
        for (int x = 0; x + nWidth <= premultiplied.width(); x += nWidth)
            imageList.Add(premultiplied.copy(x, y, nWidth, nHeight));
    }
    return imageList.GetImageCount() > 0;
}
