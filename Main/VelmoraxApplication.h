#pragma once

// The program's Qt application object with the last guard of the event loop: an exception
// that a command lets escape from an event handler ends at the delivery of that event
// instead of ending the process. The guard writes it to the trace log, ends a command
// bracket the exception left open as failed (its undo step restores the project, so the
// document stays as it was before the command), and tells the user; the program goes on.
// Numbers keep the decimal point of the "C" locale whatever the desktop's locale.
#include <QApplication>

#include <functional>

class CKalmoroDoc;

class CVelmoraxApplication : public QApplication
{
public:
    CVelmoraxApplication(int& argc, char** argv);

    bool notify(QObject* pReceiver, QEvent* pEvent) override;

    // Where the guard finds the document whose bracket an exception may have left open
    // (the application's, while it lives); null when there is none.
    static void SetDocumentSource(std::function<CKalmoroDoc*()> source);
    // The guard's work for an exception that reached the event loop: trace, bracket, message.
    static void OnEscapedException(const QString& strWhat);

    static constexpr unsigned nIdsCommandUndone = 31651;
    static constexpr unsigned nIdsCommandStopped = 31652;
};
