#include "platform/ui/WindowMessage.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QtDebug>

struct CWindowMessageEvent::CReply {
    QSemaphore semaphoreDone;
    qintptr lResult = 0;
};

namespace
{
QMutex g_mutexTypes;
QHash<unsigned, int> g_mapMessageTypes;
QHash<int, unsigned> g_mapTypeMessages;
QHash<QString, unsigned> g_mapRegisteredMessages;
constexpr unsigned kFirstRegisteredMessage = 0xC000;
} // namespace

unsigned RegisterWindowMessage(const QString& strName)
{
    if (strName.isEmpty())
        return 0;
    QMutexLocker lock(&g_mutexTypes);
    const auto it = g_mapRegisteredMessages.constFind(strName);
    if (it != g_mapRegisteredMessages.constEnd())
        return it.value();
    const unsigned nMessage = kFirstRegisteredMessage + unsigned(g_mapRegisteredMessages.size());
    g_mapRegisteredMessages.insert(strName, nMessage);
    return nMessage;
}

CWindowMessageEvent::CWindowMessageEvent(unsigned nMessage, quintptr wParam, qintptr lParam)
    : QEvent(TypeOf(nMessage)), m_nMessage(nMessage), m_wParam(wParam), m_lParam(lParam)
{
}

CWindowMessageEvent::~CWindowMessageEvent()
{
    // Answer a waiting sender also when the event was purged or its target went away.
    if (m_pReply) {
        m_pReply->lResult = m_lResult;
        m_pReply->semaphoreDone.release();
    }
}

QEvent::Type CWindowMessageEvent::TypeOf(unsigned nMessage)
{
    QMutexLocker lock(&g_mutexTypes);
    const auto it = g_mapMessageTypes.constFind(nMessage);
    if (it != g_mapMessageTypes.constEnd())
        return QEvent::Type(it.value());
    const int nHint = int(QEvent::User) + int(nMessage);
    const int nType = QEvent::registerEventType(nHint <= int(QEvent::MaxUser) ? nHint : -1);
    if (nType != nHint)
        qWarning("window message %u mapped to event type %d", nMessage, nType);
    g_mapMessageTypes.insert(nMessage, nType);
    g_mapTypeMessages.insert(nType, nMessage);
    return QEvent::Type(nType);
}

CWindowMessageEvent* CWindowMessageEvent::From(QEvent* pEvent)
{
    if (!pEvent || pEvent->type() < QEvent::User)
        return nullptr;
    {
        QMutexLocker lock(&g_mutexTypes);
        if (!g_mapTypeMessages.contains(int(pEvent->type())))
            return nullptr;
    }
    return static_cast<CWindowMessageEvent*>(pEvent);
}

CWindowMessageEvent* CWindowMessageEvent::From(QEvent* pEvent, unsigned nMessage)
{
    CWindowMessageEvent* pMessage = From(pEvent);
    return pMessage && pMessage->m_nMessage == nMessage ? pMessage : nullptr;
}

qintptr SendWindowMessage(QObject* pTarget, unsigned nMessage, quintptr wParam, qintptr lParam)
{
    if (!pTarget)
        return 0;
    if (pTarget->thread() == QThread::currentThread()) {
        CWindowMessageEvent event(nMessage, wParam, lParam);
        QCoreApplication::sendEvent(pTarget, &event);
        return event.GetResult();
    }
    CWindowMessageEvent::CReply reply;
    auto* pEvent = new CWindowMessageEvent(nMessage, wParam, lParam);
    pEvent->m_pReply = &reply;
    QCoreApplication::postEvent(pTarget, pEvent);
    reply.semaphoreDone.acquire();
    return reply.lResult;
}

void PostWindowMessage(QObject* pTarget, unsigned nMessage, quintptr wParam, qintptr lParam)
{
    if (pTarget)
        QCoreApplication::postEvent(pTarget, new CWindowMessageEvent(nMessage, wParam, lParam));
}

void PurgeWindowMessages(QObject* pTarget, unsigned nMessage)
{
    if (pTarget)
        QCoreApplication::removePostedEvents(pTarget, CWindowMessageEvent::TypeOf(nMessage));
}
