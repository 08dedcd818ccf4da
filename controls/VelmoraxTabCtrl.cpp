#include "controls/VelmoraxTabCtrl.h"

#include <QMouseEvent>
#include <QPainter>

#include <memory>

namespace
{
CVelmoraxTabCtrl::ELook g_defaultLook = CVelmoraxTabCtrl::lookFlat;

// The event moved to the tabs' middle line at the same x, when it lies in the strip above or
// below the tab rectangles; nullptr when it needs no move.
std::unique_ptr<QMouseEvent> OnTabLine(const QTabBar& bar, const QMouseEvent& event)
{
    if (bar.count() == 0 || (bar.shape() != QTabBar::RoundedNorth && bar.shape() != QTabBar::TriangularNorth))
        return nullptr;
    const QPointF pos = event.position();
    const QRect rectTab = bar.tabRect(0);
    if (pos.y() < 0 || pos.y() >= bar.height() || (pos.y() >= rectTab.top() && pos.y() <= rectTab.bottom()))
        return nullptr;
    const QPointF delta(0, rectTab.center().y() - pos.y());
    return std::make_unique<QMouseEvent>(event.type(), pos + delta, event.scenePosition() + delta,
                                         event.globalPosition() + delta, event.button(), event.buttons(),
                                         event.modifiers(), event.pointingDevice());
}
} // namespace

CVelmoraxTabCtrl::CVelmoraxTabCtrl(QWidget* pParent) : QTabBar(pParent), m_look(g_defaultLook)
{
    setMouseTracking(true);
    setDrawBase(false);
}

CVelmoraxTabCtrl::~CVelmoraxTabCtrl() = default;

void CVelmoraxTabCtrl::SetLook(ELook look)
{
    if (m_look == look)
        return;
    m_look = look;
    update();
}

CVelmoraxTabCtrl::ELook CVelmoraxTabCtrl::GetDefaultLook()
{
    return g_defaultLook;
}

void CVelmoraxTabCtrl::SetDefaultLook(ELook look)
{
    g_defaultLook = look;
}

void CVelmoraxTabCtrl::SetHotTab(int nTab)
{
    if (nTab == currentIndex())
        nTab = -1;
    if (nTab == m_nHotTab)
        return;
    m_nHotTab = nTab;
    update();
}

void CVelmoraxTabCtrl::mousePressEvent(QMouseEvent* pEvent)
{
    if (std::unique_ptr<QMouseEvent> pMoved = OnTabLine(*this, *pEvent)) {
        QTabBar::mousePressEvent(pMoved.get());
        pEvent->setAccepted(pMoved->isAccepted());
        return;
    }
    QTabBar::mousePressEvent(pEvent);
}

void CVelmoraxTabCtrl::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (std::unique_ptr<QMouseEvent> pMoved = OnTabLine(*this, *pEvent)) {
        QTabBar::mouseReleaseEvent(pMoved.get());
        pEvent->setAccepted(pMoved->isAccepted());
        return;
    }
    QTabBar::mouseReleaseEvent(pEvent);
}

void CVelmoraxTabCtrl::mouseMoveEvent(QMouseEvent* pEvent)
{
    std::unique_ptr<QMouseEvent> pMoved = OnTabLine(*this, *pEvent);
    QMouseEvent* pOnLine = pMoved ? pMoved.get() : pEvent;
    if (!(pEvent->buttons() & Qt::LeftButton))
        SetHotTab(tabAt(pOnLine->position().toPoint()));
    QTabBar::mouseMoveEvent(pOnLine);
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
    DrawTabText(painter, nTab, rectTab, bSelected, bSelected || nTab == m_nHotTab);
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

void CVelmoraxTabCtrl::DrawTabText(QPainter& painter, int nTab, const QRect& rectTab, bool bSelected,
                                   bool bHighlight) const
{
    QRect rectText = rectTab.adjusted(3, 3, -3, 0);
    const QIcon icon = tabIcon(nTab);
    if (!icon.isNull()) {
        icon.paint(&painter, QRect(rectText.topLeft() + QPoint(0, bSelected ? 3 : 0), QSize(16, 16)));
        rectText.setLeft(rectText.left() + 16);
    }
    painter.setPen(bHighlight ? HighlightTextColour() : TextColour());
    painter.drawText(rectText,
                     Qt::TextSingleLine | Qt::AlignVCenter | (icon.isNull() ? Qt::AlignHCenter : Qt::AlignLeft),
                     tabText(nTab).left(99));
}

void CVelmoraxTabCtrl::DrawRoundedTab(QPainter& painter, int nTab, bool bSelected) const
{
    QRect rectTab = tabRect(nTab);
    rectTab.setBottom(height() - (bSelected ? 1 : 2));
    rectTab.setTop(rectTab.top() + (bSelected ? 0 : 2));
    if (bSelected)
        painter.fillRect(rectTab.adjusted(1, 1, -1, 0), FaceColour());
    DrawTabText(painter, nTab, rectTab, bSelected, false);
    // The outline: top and sides stop short of the corners, a pixel inside each corner
    // rounds it.
    painter.setPen(FrameColour());
    painter.drawLine(rectTab.left() + 2, rectTab.top(), rectTab.right() - 2, rectTab.top());
    painter.drawLine(rectTab.left(), rectTab.top() + 2, rectTab.left(), rectTab.bottom());
    painter.drawLine(rectTab.right(), rectTab.top() + 2, rectTab.right(), rectTab.bottom());
    painter.drawPoint(rectTab.left() + 1, rectTab.top() + 1);
    painter.drawPoint(rectTab.right() - 1, rectTab.top() + 1);
    if (!bSelected)
        return;
    // The frame opens under the selected tab.
    painter.setPen(FaceColour());
    painter.drawLine(rectTab.left() + 1, rectTab.bottom(), rectTab.right() - 1, rectTab.bottom());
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
    const auto draw = [this, &painter](int nTab, bool bSelected) {
        if (m_look == lookRounded)
            DrawRoundedTab(painter, nTab, bSelected);
        else
            DrawTab(painter, nTab, bSelected);
    };
    for (int i = count() - 1; i >= 0; --i) {
        if (i != nSelected)
            draw(i, false);
    }
    if (nSelected >= 0 && nSelected < count())
        draw(nSelected, true);
}
