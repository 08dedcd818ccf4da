#include "Main/ProgressInputGuard.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

#include <utility>

CProgressInputGuard::CProgressInputGuard(QWidget* pAllowed, std::function<void()> cancel)
    : m_pAllowed(pAllowed), m_cancel(std::move(cancel))
{
    if (QCoreApplication* pApp = QCoreApplication::instance())
        pApp->installEventFilter(this);
}

CProgressInputGuard::~CProgressInputGuard()
{
    if (QCoreApplication* pApp = QCoreApplication::instance())
        pApp->removeEventFilter(this);
}

bool CProgressInputGuard::IsUserInput(int nType)
{
    switch (QEvent::Type(nType)) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

bool CProgressInputGuard::IsAllowed(const QObject* pWatched) const
{
    const QWidget* pAllowed = m_pAllowed.data();
    for (const QObject* p = pWatched; pAllowed && p; p = p->parent()) {
        if (p == pAllowed)
            return true;
    }
    return false;
}

bool CProgressInputGuard::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const int nType = pEvent->type();
    if (!IsUserInput(nType))
        return false;
    // The widgets take the input the windows hand on; other objects see it on its way.
    if (!pWatched->isWidgetType())
        return false;
    // A question the operation asks is answered as usual.
    if (const QWidget* pModal = QApplication::activeModalWidget();
        pModal && static_cast<QWidget*>(pWatched)->window() == pModal)
        return false;
    if (nType == QEvent::KeyPress && static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Escape) {
        if (m_cancel)
            m_cancel();
        return true;
    }
    if (nType != QEvent::Close && nType != QEvent::KeyPress && nType != QEvent::KeyRelease && IsAllowed(pWatched))
        return false;
    if (nType == QEvent::Close)
        pEvent->ignore();
    return true;
}
