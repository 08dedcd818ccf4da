#include "controls/VelmoraxTooltipCtrl.h"

#include <QPainter>

namespace
{
CVelmoraxTooltipCtrl::CommandImageFn& CommandImageSource()
{
    static CVelmoraxTooltipCtrl::CommandImageFn fnImage;
    return fnImage;
}

constexpr int nMargin = 4;
} // namespace

CVelmoraxTooltipCtrl::CVelmoraxTooltipCtrl(QWidget* pOwner)
    : QWidget(pOwner, Qt::ToolTip | Qt::FramelessWindowHint), m_pOwner(pOwner)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
}

CVelmoraxTooltipCtrl::~CVelmoraxTooltipCtrl() = default;

void CVelmoraxTooltipCtrl::SetCommandImageSource(CommandImageFn fnImage)
{
    CommandImageSource() = std::move(fnImage);
}

void CVelmoraxTooltipCtrl::TakeCommandAt(const QPoint& pointGlobal)
{
    m_nCommandId = 0;
    if (m_pOwner && m_fnHitTest)
        m_nCommandId = m_fnHitTest(m_pOwner->mapFromGlobal(pointGlobal));
}

QImage CVelmoraxTooltipCtrl::CommandImage() const
{
    const CommandImageFn& fnImage = CommandImageSource();
    return m_nCommandId != 0 && fnImage ? fnImage(m_nCommandId) : QImage();
}

QSize CVelmoraxTooltipCtrl::GetIconSize() const
{
    const QImage image = CommandImage();
    return image.isNull() ? QSize(0, 0) : image.size();
}

void CVelmoraxTooltipCtrl::ShowTip(const QPoint& pointGlobal, const QString& strTitle, const QString& strDescription)
{
    TakeCommandAt(pointGlobal);
    m_strTitle = strTitle;
    m_strDescription = strDescription;
    const QSize sizeIcon = GetIconSize();
    QFont fontBold = font();
    fontBold.setBold(true);
    const QFontMetrics metricsBold(fontBold);
    const QRect rectTitle = metricsBold.boundingRect(QRect(0, 0, 400, 1000), Qt::TextWordWrap, m_strTitle);
    const QRect rectText = fontMetrics().boundingRect(QRect(0, 0, 400, 1000), Qt::TextWordWrap, m_strDescription);
    const int nTextWidth = qMax(rectTitle.width(), rectText.width());
    const int nWidth = nMargin * 3 + sizeIcon.width() + nTextWidth;
    const int nHeight = nMargin * 3 + qMax(sizeIcon.height(), rectTitle.height() + rectText.height());
    resize(nWidth, nHeight);
    move(pointGlobal + QPoint(0, 20));
    show();
    update();
}

void CVelmoraxTooltipCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QImage image = CommandImage();
    int nLeft = nMargin;
    if (!image.isNull()) {
        painter.setOpacity(1.0);
        painter.drawImage(QPoint(nMargin, nMargin), image);
        nLeft += image.width() + nMargin;
    }
    painter.setPen(palette().color(QPalette::ToolTipText));
    QFont fontBold = font();
    fontBold.setBold(true);
    painter.setFont(fontBold);
    const QRect rectTitle(nLeft, nMargin, width() - nLeft - nMargin, QFontMetrics(fontBold).height());
    painter.drawText(rectTitle, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_strTitle);
    painter.setFont(font());
    const QRect rectText(nLeft, rectTitle.bottom() + nMargin, width() - nLeft - nMargin,
                         height() - rectTitle.bottom() - 2 * nMargin);
    painter.drawText(rectText, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_strDescription);
}
