#include "BaseMcp/McpHandOff.h"

#include "BaseMcp/McpCallWatch.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpHost.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpTools.h"
#include "foundation/McpText.h"
#include "platform/MonotonicClock.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <mutex>
#include <vector>

int g_bMcpUiBusy = 0;
std::atomic<int> g_nViewRebuilds{0};

namespace
{
std::mutex g_mutexHandOff;
CMcpHost* g_pHost = nullptr;
} // namespace

QObject*& CMcpHandOff::Receiver()
{
    static QObject* pReceiver = nullptr;
    return pReceiver;
}

void CMcpHandOff::Install(CMcpHost* pHost)
{
    std::lock_guard<std::mutex> lock(g_mutexHandOff);
    g_pHost = pHost;
    if (!pHost) {
        Receiver() = nullptr;
        return;
    }
    // A receiver is never deleted: a sender that took it just before it was replaced or
    // removed must not touch freed memory. One is made per user-interface thread. Their list
    // lives on past exit too, so that they never become unreachable garbage.
    static auto* pReceivers = new std::vector<QObject*>;
    for (QObject* pReceiver : *pReceivers) {
        if (pReceiver->thread() == QThread::currentThread()) {
            Receiver() = pReceiver;
            return;
        }
    }
    pReceivers->push_back(new QObject);
    Receiver() = pReceivers->back();
}

bool CMcpHandOff::IsInstalled()
{
    std::lock_guard<std::mutex> lock(g_mutexHandOff);
    return Receiver() != nullptr;
}

CMcpHost* CMcpHandOff::GetHost()
{
    std::lock_guard<std::mutex> lock(g_mutexHandOff);
    return g_pHost;
}

bool CMcpHandOff::Post(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(g_mutexHandOff);
    if (!Receiver())
        return false;
    return QMetaObject::invokeMethod(Receiver(), std::move(work), Qt::QueuedConnection);
}

bool CMcpHandOff::Send(SMcpRequest& request)
{
    QObject* pReceiver = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutexHandOff);
        pReceiver = Receiver();
    }
    if (!pReceiver)
        return false;
    if (QThread::currentThread() == pReceiver->thread()) {
        OnMcpToolCall(&request);
        return true;
    }
    return QMetaObject::invokeMethod(
        pReceiver, [&request] { OnMcpToolCall(&request); }, Qt::BlockingQueuedConnection);
}

int CMcpHandOff::OnMcpToolCall(SMcpRequest* pRequest)
{
    if (!pRequest)
        return 0;
    CMcpHost* pHost = GetHost();
    // A user's open modal dialog counts as busy: a tool must not change the document under it.
    const bool bBusy = g_bMcpUiBusy != 0 || g_nViewRebuilds.load() != 0 || (pHost && pHost->IsModalDialogOpen());
    if (bBusy) {
        const quint64 nDeadline = CMcpTools::DialogOpenUntil();
        if (nDeadline != 0) {
            const quint64 nNow = CMonotonicClock::Milliseconds();
            const quint64 nRemaining = nDeadline > nNow ? (nDeadline - nNow + 999) / 1000 : 0;
            pRequest->strError = CMcpText::Format(34638, nRemaining);
            pRequest->strErrorCode = MCP_ERR_DIALOG_OPEN;
            return 0;
        }
        pRequest->strError = CMcpText::Load(34639);
        pRequest->strErrorCode = MCP_ERR_SERVER_BUSY;
        pRequest->bRetry = true;
        return 0;
    }
    CKalmoroDoc* pDoc = pHost ? pHost->GetActiveDocument() : nullptr;
    if (!pDoc) {
        pRequest->strError = CMcpText::Load(34244);
        return 0;
    }
    g_bMcpUiBusy = 1;
    struct SBusyReset {
        ~SBusyReset() { g_bMcpUiBusy = 0; }
    } busyReset;
    // A call that holds the thread for long shows the busy state until its views are current.
    CMcpCallWatch watch(pHost);
    CMcpTools::ExecuteToolCall(pDoc, *pRequest, pHost);
    // The tool may have replaced the document (a file opened).
    if (CKalmoroDoc* pActive = pHost->GetActiveDocument())
        pHost->FlushViewRefreshes(pActive);
    return 1;
}
