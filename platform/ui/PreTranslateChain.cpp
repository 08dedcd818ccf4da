#include "platform/ui/PreTranslateChain.h"

#include "platform/ui/KeyState.h"
#include "platform/ui/MessageWnd.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace
{
bool IsTranslatedInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

bool IsAncestorOf(const QObject* pAncestor, const QObject* pObject)
{
    for (const QObject* p = pObject ? pObject->parent() : nullptr; p; p = p->parent()) {
        if (p == pAncestor)
            return true;
    }
    return false;
}
} // namespace

int CPreTranslateChain::s_nDepth = 0;
int CPreTranslateChain::s_nLeaveDepth = 0;

void CPreTranslateChain::LeaveToReceiver()
{
    if (s_nDepth > 0)
        s_nLeaveDepth = s_nDepth;
}

void CPreTranslateChain::Install()
{
    static QPointer<CPreTranslateChain> s_pChain;
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!pApp || s_pChain)
        return;
    s_pChain = new CPreTranslateChain;
    s_pChain->setParent(pApp);
    pApp->installEventFilter(s_pChain);
}

bool CPreTranslateChain::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (!IsTranslatedInput(pEvent->type()) || !pWatched->isWidgetType())
        return false;
    const quint64 nTimestamp = static_cast<QInputEvent*>(pEvent)->timestamp();
    // Qt passes an ignored event on to the parents: the chain has seen it already.
    // Keys travel up as the same event, mouse events as copies with the same time stamp.
    const bool bSameEvent = nTimestamp == m_nLastTimestamp && (nTimestamp != 0 || pEvent == m_pLastEvent);
    if (bSameEvent && int(pEvent->type()) == m_nLastType && m_pLastReceiver && IsAncestorOf(pWatched, m_pLastReceiver))
        return false;
    m_pLastReceiver = pWatched;
    m_pLastEvent = pEvent;
    m_nLastType = int(pEvent->type());
    m_nLastTimestamp = nTimestamp;
    if (pEvent->type() == QEvent::KeyPress || pEvent->type() == QEvent::KeyRelease)
        TrackKeyEvent(*static_cast<QKeyEvent*>(pEvent));
    const int nOuterLeave = s_nLeaveDepth;
    ++s_nDepth;
    s_nLeaveDepth = 0;
    bool bEaten = false;
    for (QObject* pObject = pWatched; pObject; pObject = pObject->parent()) {
        if (CMessageWnd* pWnd = CMessageWnd::FromObject(pObject)) {
            // A window that took the event may have destroyed the receiver and its own window.
            bEaten = pWnd->PreTranslateMessage(pWatched, pEvent);
            if (bEaten || s_nLeaveDepth == s_nDepth)
                break;
        }
        if (pObject->isWidgetType() && static_cast<QWidget*>(pObject)->isWindow())
            break;
    }
    --s_nDepth;
    s_nLeaveDepth = nOuterLeave;
    return bEaten;
}
