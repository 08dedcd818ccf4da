#pragma once

// The progress of a writer of a whole tree (the project archive, the project XML) over the
// tasks it writes, which take nearly all of its time. While one is alive on the thread, each
// task record written steps it (CTasks::Serialize, the project XML's task loop), and so does
// each link element of the project XML, whose writer counts them in; it sweeps
// the progress from nFrom to nTo percent over the tasks it expects and reports each
// percentage once. Writers nested in the work (a baseline's tree) step the same one; steps
// beyond the expected count stay at nTo. A null progress reports nothing.
#include <QtGlobal>

class CPack;
class CProgressPosition;

class CTaskWriteProgress
{
public:
    CTaskWriteProgress(CProgressPosition* pProgress, qint64 nTasks, int nFrom, int nTo);
    ~CTaskWriteProgress();
    CTaskWriteProgress(const CTaskWriteProgress&) = delete;
    CTaskWriteProgress& operator=(const CTaskWriteProgress&) = delete;

    // Steps the one alive on this thread by nTasks tasks; nothing without one.
    static void Step(qint64 nTasks = 1);

    // The tasks a whole-tree writer of the root writes: those of the tree and of the root's
    // baselines.
    static qint64 CountTasks(const CPack& root);

private:
    void Advance(qint64 nTasks);

    CProgressPosition* m_pProgress;
    qint64 m_nTasks;
    qint64 m_nDone = 0;
    int m_nFrom;
    int m_nTo;
    int m_nShown = -1;
    CTaskWriteProgress* m_pOuter = nullptr;
};
