#include "controls/ImageList.h"

#include "controls/IconTable.h"
#include "foundation/ResourceData.h"
#include "foundation/ResourceModule.h"

#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

namespace
{
// A strip of the resource module is the same wherever it is loaded: cut once per module,
// width and run, and shared by every list made from it (the ribbon's categories load the
// same strips many times over).
struct SCutStrip {
    QList<QImage> images;
    QSize size;
};

QMutex g_mutexStrips;

QHash<QString, SCutStrip>& CutStrips()
{
    static auto* s_pStrips = new QHash<QString, SCutStrip>; // kept to the end of the process
    return *s_pStrips;
}
} // namespace

CImageList::CImageList() = default;

CImageList::~CImageList() = default;

bool CImageList::Create(unsigned nBitmapId, int nWidth)
{
    (void)HasResourceData(u"images", 0); // loads the module on first use
    const QString strPath = ResourceFilePath(u"images", nBitmapId, u".png");
    const QString strKey = theResourceModule.GetPath() + u'|' + strPath + u'|' + QString::number(nWidth);
    {
        QMutexLocker lock(&g_mutexStrips);
        if (const auto it = CutStrips().constFind(strKey); it != CutStrips().constEnd()) {
            DeleteImageList();
            m_images = it->images;
            m_size = it->size;
            m_nResourceId = nBitmapId;
            return true;
        }
    }
    if (!CreateFromFile(strPath, nWidth))
        return false;
    m_nResourceId = nBitmapId;
    QMutexLocker lock(&g_mutexStrips);
    CutStrips().insert(strKey, SCutStrip{m_images, m_size});
    return true;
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
    m_nResourceId = 0;
}

QIcon CImageList::TableIcon(int nIndex) const
{
    if (m_nResourceId == 0 || nIndex < 0 || nIndex >= GetImageCount())
        return QIcon();
    return CIconTable::Icon(m_nResourceId, nIndex, m_images.at(nIndex));
}

QImage CImageList::GetImage(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetImageCount())
        return QImage();
    const QIcon icon = TableIcon(nIndex);
    if (icon.isNull())
        return m_images.at(nIndex);
    const qreal dRatio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return icon.pixmap(m_size, dRatio).toImage();
}

QIcon CImageList::ExtractIcon(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetImageCount())
        return QIcon();
    const QIcon icon = TableIcon(nIndex);
    return icon.isNull() ? QIcon(QPixmap::fromImage(m_images.at(nIndex))) : icon;
}

bool CImageList::Draw(QPainter* pPainter, int nIndex, const QPoint& point) const
{
    if (!pPainter || nIndex < 0 || nIndex >= GetImageCount())
        return false;
    const QIcon icon = TableIcon(nIndex);
    if (icon.isNull()) {
        pPainter->drawImage(point, m_images.at(nIndex));
        return true;
    }
    const qreal dRatio = pPainter->device() ? pPainter->device()->devicePixelRatioF() : 1.0;
    pPainter->drawPixmap(QRect(point, m_size), icon.pixmap(m_size, dRatio));
    return true;
}
