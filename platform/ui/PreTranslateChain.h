#pragma once

#include <QObject>
#include <QPointer>

// The pre-translate chain: one application event filter that hands every input event
// (keys, mouse buttons, double clicks, wheel) to PreTranslateMessage of the CMessageWnd
// windows from the receiving widget up to its top window, innermost first, before the
// widget sees it. A window answering true eats the event. A window may instead leave the event
// to the receiver (as a dialog's own message processing takes the keys of its controls): the
// windows above it are then not asked, and the receiver gets the event. An event that Qt
// passes on to the parent widgets after the receiver ignored it is not offered to the chain
// again.
class CPreTranslateChain : public QObject
{
public:
    // Installs the filter once per application; later calls do nothing.
    static void Install();
    // Called from PreTranslateMessage (which then answers false): the walk ends here and the
    // receiver gets the event. Outside a walk it does nothing.
    static void LeaveToReceiver();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    CPreTranslateChain() = default;

    QPointer<QObject> m_pLastReceiver;
    const QEvent* m_pLastEvent = nullptr; // compared only, never read
    int m_nLastType = 0;
    quint64 m_nLastTimestamp = 0;
    // Depth of nested walks (an event handled inside a PreTranslateMessage starts its own),
    // and the depth whose walk was asked to end.
    static int s_nDepth;
    static int s_nLeaveDepth;
};
