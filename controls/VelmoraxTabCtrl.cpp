#include "controls/VelmoraxTabCtrl.h"

#include <QMouseEvent>
#include <QPainter>

CVelmoraxTabCtrl::CVelmoraxTabCtrl(QWidget* pParent) : QTabBar(pParent)
{
    setMouseTracking(true);
    setDrawBase(true);
}

CVelmoraxTabCtrl::~CVelmoraxTabCtrl() = default;

void CVelmoraxTabCtrl::SetHotTab(int nTab)
{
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

void CVelmoraxTabCtrl::paintEvent(QPaintEvent* pEvent)
{
    QTabBar::paintEvent(pEvent);
    if (m_nHotTab < 0 || m_nHotTab == currentIndex() || m_nHotTab >= count())
        return;
    QPainter painter(this);
    QColor colour = palette().highlight().color();
    colour.setAlpha(48);
    painter.fillRect(tabRect(m_nHotTab).adjusted(1, 1, -1, 0), colour);
}
