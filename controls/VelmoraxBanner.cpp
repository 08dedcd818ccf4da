#include "controls/VelmoraxBanner.h"

#include <QPainter>

CVelmoraxBanner::CVelmoraxBanner(QWidget* pParent) : QLabel(pParent) {}

CVelmoraxBanner::~CVelmoraxBanner() = default;

void CVelmoraxBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The label row of the theme: the button face with a darker line below.
    const QPalette& pal = palette();
    painter.fillRect(rect(), pal.color(QPalette::Button));
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawLine(rect().bottomLeft(), rect().bottomRight());
    QFont fontBold = font();
    fontBold.setBold(true);
    painter.setFont(fontBold);
    painter.setPen(pal.color(QPalette::ButtonText));
    const QRect rectText = GetTextRect();
    const QString strText = painter.fontMetrics().elidedText(text(), Qt::ElideNone, rectText.width());
    painter.drawText(rectText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, strText);
}
