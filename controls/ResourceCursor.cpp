#include "controls/ResourceCursor.h"

#include "foundation/ResourceData.h"

#include <QFile>
#include <QPixmap>

namespace
{
QString CursorPath(unsigned nId)
{
    (void)HasResourceData(u"cursors", 0); // loads the module on first use
    return ResourceFilePath(u"cursors", nId, u".png");
}
} // namespace

QPoint CursorHotSpot(const QImage& image)
{
    bool bOkX = false;
    bool bOkY = false;
    const int nX = image.text(QStringLiteral("HotspotX")).toInt(&bOkX);
    const int nY = image.text(QStringLiteral("HotspotY")).toInt(&bOkY);
    if (!bOkX || !bOkY || !image.rect().contains(nX, nY))
        return image.rect().center();
    return QPoint(nX, nY);
}

QCursor CursorFromImage(const QImage& image)
{
    if (image.isNull())
        return QCursor(Qt::ArrowCursor);
    const QPoint hotSpot = CursorHotSpot(image);
    return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

bool HasResourceCursor(unsigned nId)
{
    return QFile::exists(CursorPath(nId));
}

QCursor LoadResourceCursor(unsigned nId)
{
    QImage image;
    if (!image.load(CursorPath(nId), "PNG"))
        return QCursor(Qt::ArrowCursor);
    return CursorFromImage(image);
}
