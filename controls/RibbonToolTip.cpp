#include "controls/RibbonToolTip.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

CRibbonToolTip::CRibbonToolTip()
    : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), m_pTitle(new QLabel(this)), m_pPicture(new QLabel(this)),
      m_pDescription(new QLabel(this))
{
    setFrameShape(QFrame::Box);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(6, 4, 6, 6);
    QFont fontTitle = m_pTitle->font();
    fontTitle.setBold(true);
    m_pTitle->setFont(fontTitle);
    m_pDescription->setWordWrap(true);
    pLayout->addWidget(m_pTitle);
    pLayout->addWidget(m_pPicture);
    pLayout->addWidget(m_pDescription);
}

CRibbonToolTip::~CRibbonToolTip() = default;

void CRibbonToolTip::SetContent(const QString& strTitle, const QString& strDescription, const QImage& picture,
                                int nWidth)
{
    m_picture = picture;
    m_pTitle->setText(strTitle);
    m_pDescription->setText(strDescription);
    m_pDescription->setVisible(!strDescription.isEmpty());
    m_pPicture->setVisible(!picture.isNull());
    m_pPicture->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    const QMargins margins = layout()->contentsMargins();
    const int nPictureWidth = picture.isNull() ? 0 : picture.width() + margins.left() + margins.right() + 2;
    setFixedWidth(std::max(nWidth, nPictureWidth));
    adjustSize();
}

void CRibbonToolTip::ShowAt(const QPoint& pointGlobal)
{
    QPoint point = pointGlobal + QPoint(0, 20);
    if (const QScreen* pScreen = QGuiApplication::screenAt(pointGlobal)) {
        const QRect rectScreen = pScreen->availableGeometry();
        point.setX(std::clamp(point.x(), rectScreen.left(), std::max(rectScreen.left(), rectScreen.right() - width())));
        point.setY(std::clamp(point.y(), rectScreen.top(), std::max(rectScreen.top(), rectScreen.bottom() - height())));
    }
    move(point);
    show();
    raise();
}

QString CRibbonToolTip::GetTitle() const
{
    return m_pTitle->text();
}

QString CRibbonToolTip::GetDescription() const
{
    return m_pDescription->text();
}
