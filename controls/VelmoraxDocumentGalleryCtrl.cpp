#include "controls/VelmoraxDocumentGalleryCtrl.h"

#include "foundation/DC.h"
#include "platform/ui/ThemeMetrics.h"

#include <QPainter>

CVelmoraxDocumentGalleryCtrl::CVelmoraxDocumentGalleryCtrl(QWidget* pParent) : QWidget(pParent) {}

CVelmoraxDocumentGalleryCtrl::~CVelmoraxDocumentGalleryCtrl() = default;

QList<QImage>& CVelmoraxDocumentGalleryCtrl::GetGroupPictures()
{
    static QList<QImage> pictures;
    return pictures;
}

void CVelmoraxDocumentGalleryCtrl::SetGroupPicture(int nGroup, const QImage& image)
{
    if (nGroup < 0)
        return;
    QList<QImage>& pictures = GetGroupPictures();
    while (pictures.size() <= nGroup)
        pictures.append(QImage());
    pictures[nGroup] = image;
}

void CVelmoraxDocumentGalleryCtrl::AddGroup(int nGroup, const QString& strCaption)
{
    m_arrGroups.append({nGroup, strCaption});
    update();
}

QRect CVelmoraxDocumentGalleryCtrl::DrawGroup(QPainter* pPainter, const QRect& rectGroup, int nGroup,
                                              const QString& strCaption, qint64 nTextColour) const
{
    const double dScale = CThemeMetrics::GetDpiFactor();
    QRect rect = rectGroup;
    rect.setTop(rect.top() + int(10 * dScale));
    QRect rectText = rect;
    const QList<QImage>& pictures = GetGroupPictures();
    if (nGroup >= 0 && nGroup < pictures.size() && !pictures[nGroup].isNull()) {
        const QImage& picture = pictures[nGroup];
        const QPoint pointPicture(rect.left() + (rect.width() - picture.width()) / 2, rect.top());
        pPainter->save();
        pPainter->setOpacity(isEnabled() ? 1.0 : 100.0 / 255.0);
        pPainter->drawImage(pointPicture, picture);
        pPainter->restore();
        rectText.setTop(rect.top() + picture.height());
    }
    rectText.adjust(int(10 * dScale), int(5 * dScale), -int(10 * dScale), -int(5 * dScale));
    pPainter->save();
    if (nTextColour != -1)
        pPainter->setPen(CDC::ToQColor(COLORREF(nTextColour)));
    pPainter->drawText(rectText, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, strCaption);
    pPainter->restore();
    return rectText;
}

void CVelmoraxDocumentGalleryCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const int nPerRow = qMax(1, width() / nGroupWidth);
    for (int i = 0; i < m_arrGroups.size(); ++i) {
        const QRect rectGroup((i % nPerRow) * nGroupWidth, (i / nPerRow) * nGroupHeight, nGroupWidth, nGroupHeight);
        DrawGroup(&painter, rectGroup, m_arrGroups[i].nGroup, m_arrGroups[i].strCaption,
                  CDC::FromQColor(palette().color(QPalette::Text)));
    }
}
