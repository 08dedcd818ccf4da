#include "Main/BusyWindowPump.h"

#include "Main/ViewRebuild.h"

#include <QCoreApplication>
#include <QEvent>

CBusyWindowPump::CBusyWindowPump()
{
    if (QCoreApplication* pApp = QCoreApplication::instance())
        pApp->installEventFilter(this);
}

CBusyWindowPump::~CBusyWindowPump()
{
    // What arrived since the last round is dropped too.
    if (m_bPumped)
        Pump();
    if (QCoreApplication* pApp = QCoreApplication::instance())
        pApp->removeEventFilter(this);
}

void CBusyWindowPump::Pump()
{
    if (m_bPumping)
        return;
    m_bPumping = true;
    m_bPumped = true;
    const CViewRebuildScope busy;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::ExcludeSocketNotifiers);
    m_bPumping = false;
}

bool CBusyWindowPump::IsUserInput(int nType)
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
        return true;
    default:
        return false;
    }
}

bool CBusyWindowPump::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Only while the pump runs the loop: the work's own calls pass. The widgets take the
    // input the windows hand on; a shortcut goes to its action.
    const int nType = pEvent->type();
    const bool bShortcut = nType == QEvent::Shortcut || nType == QEvent::ShortcutOverride;
    if (!m_bPumping || (!bShortcut && !pWatched->isWidgetType()))
        return false;
    // A window closed by the window system (its close button) stays open; a close the
    // program asks for itself goes on.
    const bool bDrop = IsUserInput(nType) || (nType == QEvent::Close && pEvent->spontaneous());
    if (!bDrop)
        return false;
    if (nType == QEvent::Close)
        pEvent->ignore();
    // The key counts as taken by the focus widget: no shortcut fires for it.
    if (nType == QEvent::ShortcutOverride)
        pEvent->accept();
    ++m_nDropped;
    return true;
}
