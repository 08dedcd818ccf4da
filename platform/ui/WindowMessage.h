#pragma once

#include <QEvent>
#include <QString>
#include <QtGlobal>

class QObject;

// Window messages keep their numbers: every message number maps to a QEvent type of its
// own (QEvent::User + number where that type is free), so "send" is a synchronous event
// delivery, "post" a queued one and "purge" removes the queued copies of one message.
constexpr unsigned WM_TIMER = 0x0113;
constexpr unsigned WM_COMMAND = 0x0111;
constexpr unsigned WM_USER = 0x0400;
constexpr unsigned WM_APP = 0x8000;

// One window message with its two parameters and the handler's result.
class CWindowMessageEvent : public QEvent
{
public:
    CWindowMessageEvent(unsigned nMessage, quintptr wParam, qintptr lParam);
    ~CWindowMessageEvent() override;

    unsigned GetMessage() const { return m_nMessage; }
    quintptr GetWParam() const { return m_wParam; }
    qintptr GetLParam() const { return m_lParam; }
    qintptr GetResult() const { return m_lResult; }
    void SetResult(qintptr lResult) { m_lResult = lResult; }

    // The event type of a message number; the first call for a number reserves it.
    static QEvent::Type TypeOf(unsigned nMessage);
    // The message carried by an event, or nullptr when the event is no window message.
    static CWindowMessageEvent* From(QEvent* pEvent);
    // The message carried by an event when it is the given message, else nullptr.
    static CWindowMessageEvent* From(QEvent* pEvent, unsigned nMessage);

private:
    friend qintptr SendWindowMessage(QObject*, unsigned, quintptr, qintptr);
    struct CReply;

    unsigned m_nMessage;
    quintptr m_wParam;
    qintptr m_lParam;
    qintptr m_lResult = 0;
    CReply* m_pReply = nullptr; // set for a send to another thread; answered on destruction
};

// A message number for a name, the same for every call with that name in this process
// (0xC000 upward, as registered messages are numbered); 0 for an empty name.
unsigned RegisterWindowMessage(const QString& strName);

// Delivers the message at once and returns the handler's result. A target living on
// another thread gets the message through its event loop while this thread waits, as a
// cross-thread send does; the target's thread must be running its loop.
qintptr SendWindowMessage(QObject* pTarget, unsigned nMessage, quintptr wParam = 0, qintptr lParam = 0);

// Queues the message for the target's event loop.
void PostWindowMessage(QObject* pTarget, unsigned nMessage, quintptr wParam = 0, qintptr lParam = 0);

// Removes the queued, not yet delivered copies of one message to the target.
void PurgeWindowMessages(QObject* pTarget, unsigned nMessage);
