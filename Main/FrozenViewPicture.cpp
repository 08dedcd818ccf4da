#include "Main/FrozenViewPicture.h"

#include <QBackingStore>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>

CFrozenViewPicture::CFrozenViewPicture(QWidget* pParent) : QWidget(pParent)
{
    setObjectName(ObjectName());
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

QImage CFrozenViewPicture::TakeFromBackingStore(QWidget* pSource)
{
    // The backing store holds the pixels last flushed to the screen: copying them costs no
    // paint of the view (the model is not read).
    QBackingStore* pStore = pSource->window()->backingStore();
    QPaintDevice* pDevice = pStore ? pStore->paintDevice() : nullptr;
    if (!pDevice || pDevice->devType() != QInternal::Image)
        return QImage();
    const QImage* pImage = static_cast<const QImage*>(pDevice);
    const qreal dRatio = pImage->devicePixelRatio();
    const QRect rectLogical(pSource->mapTo(pSource->window(), QPoint(0, 0)), pSource->size());
    const QRect rectDevice(QPointF(rectLogical.topLeft()).toPoint() * dRatio, rectLogical.size() * dRatio);
    if (!pImage->rect().contains(rectDevice))
        return QImage();
    QImage image = pImage->copy(rectDevice);
    image.setDevicePixelRatio(dRatio);
    return image;
}

void CFrozenViewPicture::Take(QWidget* pSource)
{
    Drop();
    if (!pSource || !pSource->isVisible() || pSource->size().isEmpty())
        return;
    m_image = TakeFromBackingStore(pSource);
    if (m_image.isNull())
        m_image = pSource->grab().toImage();
    if (m_image.isNull())
        return;
    setGeometry(QRect(pSource->mapTo(parentWidget(), QPoint(0, 0)), pSource->size()));
    show();
    raise();
}

void CFrozenViewPicture::Drop()
{
    hide();
    m_image = QImage();
}

void CFrozenViewPicture::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    painter.fillRect(pEvent->rect(), palette().window());
    painter.drawImage(QPoint(0, 0), m_image);
}
