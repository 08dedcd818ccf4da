#pragma once

// The message side of a window: a mix-in for a QObject or QWidget that gives it numbered
// messages, window timers, command routing and a place in the pre-translate chain.
//
//   class CPane : public QWidget, public CMessageWnd {
//       CPane() : CMessageWnd(this) {
//           OnMessage(WM_USER + 44, [this](quintptr, qintptr) { Reload(); return 1; });
//           OnSubjectMessage<CShapeItem>(WM_USER + 35, [this](CShapeItem* p, qintptr) { ...; return 1; });
//       }
//       bool event(QEvent* e) override { return DispatchWindowEvent(e) || QWidget::event(e); }
//       void OnTimer(unsigned nId) override { ... }
//   };
//
// - Messages: SendWindowMessage / PostWindowMessage / PurgeWindowMessages reach OnMessage
//   handlers; an unmapped message answers 0. PostWindowMessageOnce purges the queued copies
//   first, so that however often it is posted the message is handled once.
// - Posts that name an object carry its CPostSubject serial (PostSubjectMessage); the
//   OnSubjectMessage handler gets the object looked up again, and a message naming an object
//   destroyed meanwhile is dropped without calling the handler.
// - WM_COMMAND (id in the low word of wParam, code in the high word) goes to OnCmdMsg:
//   code 0 as a command, other codes as control notifications. NotifyParent sends one.
// - Timers: SetTimer / KillTimer by id; every expiry calls OnTimer(id) (the WM_TIMER message
//   of the same id, sent to the window, is answered the same way). The timers join the
//   program-timer registry (CProgramTimers).
// - Pre-translation: input events (keys, mouse buttons, wheel) of a widget pass through
//   PreTranslateMessage of every CMessageWnd from the widget up to its top window, innermost
//   first, before the widget sees them; a true answer eats the event.
// - Continuations: RunLater(fn) is a zero-delay continuation in place of pumping "one
//   message" in a nested loop; it is dropped when the window is destroyed first.

#include "platform/ui/CmdTarget.h"
#include "platform/ui/PostSubject.h"
#include "platform/ui/WindowMessage.h"
#include "platform/ui/WindowTimers.h"

#include <functional>
#include <unordered_map>

class QObject;

class CMessageWnd : public CCmdTarget
{
public:
    explicit CMessageWnd(QObject* pSelf);
    ~CMessageWnd() override;

    QObject* GetWindowObject() const { return m_pSelf; }
    // The CMessageWnd of an object, or nullptr.
    static CMessageWnd* FromObject(const QObject* pObject);

    // Dispatches a window message event; true when the event was one (handled or dropped).
    bool DispatchWindowEvent(QEvent* pEvent);
    // Handles one message directly (what a send does); the handler's result, 0 if unmapped.
    qintptr WindowProc(unsigned nMessage, quintptr wParam, qintptr lParam);

    void SetTimer(unsigned nId, unsigned nElapseMs) { m_timers.SetTimer(nId, nElapseMs); }
    bool KillTimer(unsigned nId) { return m_timers.KillTimer(nId); }
    bool IsTimerActive(unsigned nId) const { return m_timers.IsActive(nId); }
    int GetTimerInterval(unsigned nId) const { return m_timers.GetInterval(nId); }
    virtual void OnTimer(unsigned nId);

    // True eats the event before its widget sees it.
    virtual bool PreTranslateMessage(QObject* pReceiver, QEvent* pEvent);

    void RunLater(std::function<void()> continuation);

protected:
    void OnMessage(unsigned nMessage, std::function<qintptr(quintptr, qintptr)> handler);
    template <class T> void OnSubjectMessage(unsigned nMessage, std::function<qintptr(T*, qintptr)> handler)
    {
        OnMessage(nMessage, [handler = std::move(handler), this, nMessage](quintptr wParam, qintptr lParam) -> qintptr {
            T* pSubject = dynamic_cast<T*>(CPostSubject::FromPostSerial(wParam));
            if (!pSubject) {
                OnSubjectDropped(nMessage, wParam);
                return 0;
            }
            return handler(pSubject, lParam);
        });
    }
    // Called for a message whose object is gone (the default does nothing).
    virtual void OnSubjectDropped(unsigned nMessage, quintptr nSerial);

private:
    QObject* m_pSelf;
    std::unordered_map<unsigned, std::function<qintptr(quintptr, qintptr)>> m_mapHandlers;
    CWindowTimers m_timers;
};

// WM_COMMAND's parameters.
constexpr quintptr MakeWParam(unsigned nLow, unsigned nHigh)
{
    return quintptr((nLow & 0xFFFFu) | ((nHigh & 0xFFFFu) << 16));
}

// Posts a message to the target once: queued copies of the same message are removed first.
void PostWindowMessageOnce(QObject* pTarget, unsigned nMessage, quintptr wParam = 0, qintptr lParam = 0);
// Posts a message naming an object by its serial number (in wParam).
void PostSubjectMessage(QObject* pTarget, unsigned nMessage, const CPostSubject& subject, qintptr lParam = 0);
// Sends WM_COMMAND with the child's control id and the code to the child's parent; the
// parent's answer.
qintptr NotifyParent(QObject* pChild, unsigned nControlId, int nCode);
