#include "controls/VelmoraxTabCtrl.h"

#include <QMouseEvent>
#include <QPainter>

CVelmoraxTabCtrl::CVelmoraxTabCtrl(QWidget* pParent) : QTabBar(pParent)
{
    setMouseTracking(true);
    setDrawBase(false);
}

CVelmoraxTabCtrl::~CVelmoraxTabCtrl() = default;

void CVelmoraxTabCtrl::SetHotTab(int nTab)
{
    if (nTab == currentIndex())
        nTab = -1;
    if (nTab == m_nHotTab)
        return;
    m_nHotTab = nTab;
    update();
}

void CVelmoraxTabCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    if (!(pEvent->buttons() & Qt::LeftButton))
        SetHotTab(tabAt(pEvent->position().toPoint()));
    QTabBar::mouseMoveEvent(pEvent);
}

void CVelmoraxTabCtrl::leaveEvent(QEvent* pEvent)
{
    SetHotTab(-1);
    QTabBar::leaveEvent(pEvent);
}

QColor CVelmoraxTabCtrl::FrameColour()
{
    return QColor(0xAB, 0xAB, 0xAB);
}

QColor CVelmoraxTabCtrl::FaceColour()
{
    return QColor(0xFF, 0xFF, 0xFF);
}

QColor CVelmoraxTabCtrl::TextColour()
{
    return QColor(0x44, 0x44, 0x44);
}

QColor CVelmoraxTabCtrl::HighlightTextColour()
{
    return QColor(0x2B, 0x57, 0x9A);
}

void CVelmoraxTabCtrl::DrawTab(QPainter& painter, int nTab, bool bSelected) const
{
    // The selected tab reaches the top and over the frame line; the others stand lower and
    // end on it.
    QRect rectTab = tabRect(nTab);
    rectTab.setBottom(height() - (bSelected ? 1 : 2));
    rectTab.setTop(rectTab.top() + (bSelected ? 0 : 2));
    painter.fillRect(rectTab, FaceColour());
    QRect rectText = rectTab.adjusted(3, 3, -3, 0);
    const QIcon icon = tabIcon(nTab);
    if (!icon.isNull()) {
        icon.paint(&painter, QRect(rectText.topLeft() + QPoint(0, bSelected ? 3 : 0), QSize(16, 16)));
        rectText.setLeft(rectText.left() + 16);
    }
    const bool bHighlight = bSelected || nTab == m_nHotTab;
    painter.setPen(bHighlight ? HighlightTextColour() : TextColour());
    painter.drawText(rectText, Qt::TextSingleLine | Qt::AlignVCenter | (icon.isNull() ? Qt::AlignHCenter : Qt::AlignLeft),
                     tabText(nTab).left(99));
    if (!bSelected)
        return;
    painter.setPen(FrameColour());
    painter.drawLine(rectTab.topLeft(), rectTab.topRight());
    painter.drawLine(rectTab.topLeft(), rectTab.bottomLeft());
    painter.drawLine(rectTab.topRight(), rectTab.bottomRight());
    // The frame opens under the selected tab.
    painter.setPen(FaceColour());
    painter.drawLine(rectTab.bottomLeft() + QPoint(1, 0), rectTab.bottomRight() - QPoint(1, 0));
}

void CVelmoraxTabCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // The top edge of the page frame.
    painter.setPen(FrameColour());
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    const int nSelected = currentIndex();
    for (int i = count() - 1; i >= 0; --i) {
        if (i != nSelected)
            DrawTab(painter, i, false);
    }
    if (nSelected >= 0 && nSelected < count())
        DrawTab(painter, nSelected, true);
}
