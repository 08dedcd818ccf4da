#pragma once

// The end of the program from outside: the desktop session ending (log-out) and SIGTERM or
// SIGHUP. Each asks the main frame's closing questions (the properties panel's pending
// changes, then saving a modified project); when the user cancels (log-out with
// interaction allowed) the program goes on. Otherwise the document's locks are given back
// and the event loop ends, after which the frame keeps its settings as on a close and the
// application's end stops the MCP server. A log-out stops the MCP server at once (with the
// pool's unit of work and its lock), since the session may end the process without
// returning from the event loop. Lives for the event loop.
#include "platform/TerminationSignal.h"

#include <QObject>

class CKalmoroApp;
class QSessionManager;

class CTerminationWatch : public QObject
{
public:
    explicit CTerminationWatch(CKalmoroApp& app);
    ~CTerminationWatch() override;

    // A termination signal: the questions, then the end of the loop. False when the user
    // cancelled and the program goes on.
    bool OnTerminate();
    // The desktop session ends (its questions answered): the MCP server stops, the
    // document's locks are given back and the frame keeps its settings.
    void EndSession();

private:
    void OnCommitData(QSessionManager& manager);

    CKalmoroApp& m_app;
    CTerminationSignal m_signal;
};
