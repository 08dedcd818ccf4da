#include "platform/ui/MessageWnd.h"

#include "platform/ui/CmdUI.h"
#include "platform/ui/PreTranslateChain.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QObject>

namespace
{
QHash<const QObject*, CMessageWnd*>& Windows()
{
    static QHash<const QObject*, CMessageWnd*> mapWindows;
    return mapWindows;
}
} // namespace

CMessageWnd::CMessageWnd(QObject* pSelf) : m_pSelf(pSelf), m_timers([this](unsigned nId) { OnTimer(nId); })
{
    if (m_pSelf)
        Windows().insert(m_pSelf, this);
    CPreTranslateChain::Install();
}

CMessageWnd::~CMessageWnd()
{
    m_timers.KillAll();
    if (m_pSelf)
        Windows().remove(m_pSelf);
}

CMessageWnd* CMessageWnd::FromObject(const QObject* pObject)
{
    return Windows().value(pObject, nullptr);
}

bool CMessageWnd::DispatchWindowEvent(QEvent* pEvent)
{
    CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent);
    if (!pMessage)
        return false;
    pMessage->SetResult(WindowProc(pMessage->GetMessage(), pMessage->GetWParam(), pMessage->GetLParam()));
    return true;
}

qintptr CMessageWnd::WindowProc(unsigned nMessage, quintptr wParam, qintptr lParam)
{
    const auto it = m_mapHandlers.find(nMessage);
    if (it != m_mapHandlers.end())
        return it->second(wParam, lParam);
    if (nMessage == WM_COMMAND) {
        const unsigned nId = unsigned(wParam & 0xFFFFu);
        const int nCode = int((wParam >> 16) & 0xFFFFu);
        // A menu choice or a key (no control behind it) is a command: one that its update
        // handler greys is not run.
        if (lParam == 0 && (nCode == 0 || nCode == 1)) {
            if (CCmdUI::IsDisabled(this, nId))
                return 0;
            return OnCmdMsg(nId, CN_COMMAND, nullptr, false) ? 1 : 0;
        }
        return OnCmdMsg(nId, nCode, nullptr, false) ? 1 : 0;
    }
    if (nMessage == WM_TIMER) {
        OnTimer(unsigned(wParam));
        return 0;
    }
    return 0;
}

void CMessageWnd::OnTimer(unsigned) {}

bool CMessageWnd::PreTranslateMessage(QObject*, QEvent*)
{
    return false;
}

void CMessageWnd::RunLater(std::function<void()> continuation)
{
    if (m_pSelf && continuation)
        QMetaObject::invokeMethod(m_pSelf, std::move(continuation), Qt::QueuedConnection);
}

void CMessageWnd::OnMessage(unsigned nMessage, std::function<qintptr(quintptr, qintptr)> handler)
{
    m_mapHandlers[nMessage] = std::move(handler);
}

void CMessageWnd::OnSubjectDropped(unsigned, quintptr) {}

void PostWindowMessageOnce(QObject* pTarget, unsigned nMessage, quintptr wParam, qintptr lParam)
{
    PurgeWindowMessages(pTarget, nMessage);
    PostWindowMessage(pTarget, nMessage, wParam, lParam);
}

void PostSubjectMessage(QObject* pTarget, unsigned nMessage, const CPostSubject& subject, qintptr lParam)
{
    PostWindowMessage(pTarget, nMessage, quintptr(subject.GetPostSerial()), lParam);
}

qintptr NotifyParent(QObject* pChild, unsigned nControlId, int nCode)
{
    if (!pChild || !pChild->parent())
        return 0;
    return SendWindowMessage(pChild->parent(), WM_COMMAND, MakeWParam(nControlId, unsigned(nCode)), qintptr(pChild));
}
