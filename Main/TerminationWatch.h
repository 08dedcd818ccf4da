#pragma once

// The end of the program from outside: the desktop session ending (log-out) and SIGTERM or
// SIGHUP. A signal waits for no answer: a modified project is written to its recovery copy
// (the auto-save's backup, which the next start offers as after a crash; a file portfolio's
// changed member projects each to their own), the locks are
// given back, the frame keeps its settings as on a close and the event loop ends, after
// which the application's end stops the MCP server. The log-out asks the main frame's
// closing questions first when the session allows it (the properties panel's pending
// changes, then saving a modified project); when the user cancels, the program goes on.
// Otherwise it ends as on a signal, and stops the MCP server at once (with the pool's unit
// of work and its lock), since the session may end the process without returning from the
// event loop. During a self-test run a signal stops the run first (at the current test's
// next step); the end follows when the run is over. Lives for the event loop.
#include "platform/TerminationSignal.h"

#include <QObject>

class CKalmoroApp;
class QSessionManager;

class CTerminationWatch : public QObject
{
public:
    explicit CTerminationWatch(CKalmoroApp& app);
    ~CTerminationWatch() override;

    // A termination signal: the recovery copy, the locks, the settings, then the end of the
    // loop.
    void OnTerminate();
    // The desktop session ends (its questions answered): the MCP server stops, a project
    // still modified gets its recovery copy, the locks are given back and the frame keeps
    // its settings.
    void EndSession();

private:
    void OnCommitData(QSessionManager& manager);
    // The recovery copy, the locks and the settings.
    void EndFrame();
    // Ends the program once the self-test run is over.
    void WaitForSelfTestRun();

    CKalmoroApp& m_app;
    CTerminationSignal m_signal;
    bool m_bEndWaiting = false;
};
