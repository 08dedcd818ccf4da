#pragma once

// SIGTERM and SIGHUP as an event of the user-interface thread: the signal handler only
// writes one byte into a pipe, whose reading end a socket notifier watches, so the
// callback runs in the event loop like any other event. One object at a time; it restores
// the previous handlers when it goes. The signal is also kept where a loop that runs no
// events can see it (Arrived).
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

class CTerminationSignal : public QObject
{
public:
    explicit CTerminationSignal(std::function<void(int nSignal)> onSignal, QObject* pParent = nullptr);
    ~CTerminationSignal() override;
    CTerminationSignal(const CTerminationSignal&) = delete;
    CTerminationSignal& operator=(const CTerminationSignal&) = delete;

    bool IsInstalled() const { return m_pNotifier != nullptr; }
    // The first termination signal that arrived while an object was installed, 0 while none
    // has; set by the handler itself.
    static int Arrived();
    // Its name ("SIGTERM", "SIGHUP"), empty while none has arrived.
    static QString ArrivedName();

private:
    void OnReadable();

    std::function<void(int)> m_onSignal;
    QSocketNotifier* m_pNotifier = nullptr;
};
