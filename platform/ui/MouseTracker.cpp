#include "platform/ui/MouseTracker.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

CMouseTracker::CMouseTracker(QWidget* pWidget, SHandlers handlers, int nAutoScrollStep)
    : m_pWidget(pWidget), m_handlers(std::move(handlers)), m_nStep(nAutoScrollStep), m_pTimer(new QTimer(this))
{
    m_pTimer->setInterval(kAutoScrollIntervalMs);
    connect(m_pTimer, &QTimer::timeout, this, [this] { AutoScrollTick(); });
}

CMouseTracker::~CMouseTracker()
{
    if (m_bTracking && m_pWidget) {
        m_pWidget->removeEventFilter(this);
        m_pWidget->releaseMouse();
    }
}

void CMouseTracker::Begin(QPoint point, Qt::MouseButton button)
{
    if (!m_pWidget || m_bTracking)
        return;
    m_bTracking = true;
    m_button = button;
    m_pointLast = point;
    m_pWidget->installEventFilter(this);
    if (m_pWidget->isVisible())
        m_pWidget->grabMouse();
    UpdateAutoScroll();
}

void CMouseTracker::Cancel()
{
    if (m_bTracking)
        End(m_pointLast, true);
}

QRect CMouseTracker::ScrollArea() const
{
    if (!m_rectScroll.isNull())
        return m_rectScroll;
    return m_pWidget ? m_pWidget->rect() : QRect();
}

bool CMouseTracker::AutoScrollTick()
{
    if (!m_bTracking)
        return false;
    const QRect rect = ScrollArea();
    const int dx = m_pointLast.x() < rect.left() ? -m_nStep : (m_pointLast.x() > rect.right() ? m_nStep : 0);
    const int dy = m_pointLast.y() < rect.top() ? -m_nStep : (m_pointLast.y() > rect.bottom() ? m_nStep : 0);
    if (dx == 0 && dy == 0) {
        m_pTimer->stop();
        return false;
    }
    if (m_handlers.onAutoScroll)
        m_handlers.onAutoScroll(dx, dy);
    if (m_bTracking && m_handlers.onMove)
        m_handlers.onMove(m_pointLast);
    return true;
}

void CMouseTracker::UpdateAutoScroll()
{
    const bool bOutside = !ScrollArea().contains(m_pointLast);
    if (bOutside && !m_pTimer->isActive())
        m_pTimer->start();
    else if (!bOutside)
        m_pTimer->stop();
}

void CMouseTracker::End(QPoint point, bool bCancelled)
{
    m_bTracking = false;
    m_pTimer->stop();
    if (m_pWidget) {
        m_pWidget->removeEventFilter(this);
        m_pWidget->releaseMouse();
    }
    if (m_handlers.onEnd)
        m_handlers.onEnd(point, bCancelled);
}

bool CMouseTracker::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (!m_bTracking || pWatched != m_pWidget)
        return QObject::eventFilter(pWatched, pEvent);
    switch (pEvent->type()) {
    case QEvent::MouseMove: {
        m_pointLast = static_cast<QMouseEvent*>(pEvent)->position().toPoint();
        if (m_handlers.onMove)
            m_handlers.onMove(m_pointLast);
        UpdateAutoScroll();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        if (pMouse->button() != m_button)
            return true;
        m_pointLast = pMouse->position().toPoint();
        End(m_pointLast, false);
        return true;
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape) {
            End(m_pointLast, true);
            return true;
        }
        return false;
    case QEvent::UngrabMouse:
        End(m_pointLast, true);
        return false;
    default:
        return QObject::eventFilter(pWatched, pEvent);
    }
}
