#pragma once

#include <atomic>
#include <functional>

class CMcpHost;
class QObject;
struct SMcpRequest;

// 1 from the start of a tool call's execution until the views' pending refreshes are
// dispatched; user-interface thread only.
extern int g_bMcpUiBusy;
// View-window rebuilds in progress; the views raise and lower it.
extern std::atomic<int> g_nViewRebuilds;

// Carries tool calls from connection threads to the user-interface thread. A call is a
// blocking send to a receiver that lives on that thread: it is delivered like a sent window
// message, also inside nested event loops (a message box, a progress display), and the
// sender waits until it has run or been refused. A send from the user-interface thread
// itself runs directly.
class CMcpHandOff
{
public:
    // Makes the calling thread the user-interface thread of the hand-off (its receiver lives
    // there) and keeps the host; a null host takes both away.
    static void Install(CMcpHost* pHost);
    static bool IsInstalled();
    static CMcpHost* GetHost();
    // Runs the work later on the user-interface thread without waiting for it; false when no
    // receiver is installed (the work is dropped).
    static bool Post(std::function<void()> work);
    // Sends the call and waits; false when no receiver is installed (the call did not run).
    static bool Send(SMcpRequest& request);
    // The receiver's handling of one call: refuses it as busy or with an open recorded box,
    // or runs it on the active document and then flushes the views' refreshes. 1 when it
    // ran, 0 when refused.
    static int OnMcpToolCall(SMcpRequest* pRequest);

private:
    static QObject*& Receiver();
};
