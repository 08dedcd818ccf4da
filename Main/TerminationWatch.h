#pragma once

// The end of the program from outside: the desktop session ending (log-out) and SIGTERM or
// SIGHUP. Each asks the main frame's closing questions (the properties panel's pending
// changes, then saving a modified project); when the user cancels (log-out with
// interaction allowed) the program goes on. Otherwise the document's locks are given back
// and the event loop ends, after which the frame keeps its settings as on a close. Lives
// for the event loop.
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

private:
    void OnCommitData(QSessionManager& manager);

    CKalmoroApp& m_app;
    CTerminationSignal m_signal;
};
