#pragma once

#include <QtGlobal>

// The progress of a long single step of the lower layers: the serialisation of an XML
// document, a file's write, a walk over a large tree. While a listener is installed on the
// thread (CStepProgress's scope), such a step tells it how far it is every so many records or
// bytes, so that whoever runs the step can move its progress display and keep the window
// painted; without one the steps report nothing and do no extra work. A step's reports rise
// from 0 to its total; what a listener does must not change the data the step works on.
// Per thread; a scope restores the listener before it when it ends, and steps run by the
// listener itself report to no one.
class CStepProgressListener
{
public:
    virtual ~CStepProgressListener() = default;
    // nDone of nTotal units (records, nodes, bytes) of the running step; 0 <= nDone <= nTotal,
    // nTotal > 0.
    virtual void OnStepProgress(qint64 nDone, qint64 nTotal) = 0;
};

class CStepProgress
{
public:
    // Installs the listener (null: none) for the scope's life.
    explicit CStepProgress(CStepProgressListener* pListener);
    ~CStepProgress();
    CStepProgress(const CStepProgress&) = delete;
    CStepProgress& operator=(const CStepProgress&) = delete;

    // Whether a listener is installed on this thread; a step may skip its counting without one.
    static bool IsListened();
    // Tells the listener, if any; nDone is clamped to [0, nTotal], nothing for nTotal <= 0.
    static void Report(qint64 nDone, qint64 nTotal);

private:
    CStepProgressListener* m_pOuter;
};
