#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstddef>
#include <vector>

class CArchive;
class CPack;
class CTask;
class CTasks;

// The task records of a tree written on several threads before the tree's archive: a large
// project's archive spends most of its time on its tasks, and a task's record depends on the
// task alone. While one is alive, CTasks::Serialize (storing, on the thread that made it)
// takes the records of a list from it when they are the next ones in the order the archive
// writes the tree (each pack's sub-packs, then its own tasks); any other list (a baseline's
// tasks) is written as usual. The tree must not change while one is alive. The bytes are
// those the tasks write themselves: only the time changes.
class CTaskRecordsAhead
{
public:
    // Trees with fewer tasks are not worth the threads.
    static constexpr qsizetype nMinTasksDefault = 8192;
    // The threads used at most.
    static constexpr int nMaxThreads = 4;

    // Writes the records of the tree's tasks into the buffers (one per thread, kept for the
    // next tree; their bytes are written over) and becomes the thread's active one. Writes
    // nothing when the tree has fewer than nMinTasks tasks or one thread would do them all.
    // nThreads 0: the machine's count, at most nMaxThreads. Exceptions of a task's record
    // propagate.
    CTaskRecordsAhead(const CPack* pRoot, std::vector<QByteArray>& buffers, int nThreads = 0,
                      qsizetype nMinTasks = nMinTasksDefault);
    ~CTaskRecordsAhead();
    CTaskRecordsAhead(const CTaskRecordsAhead&) = delete;
    CTaskRecordsAhead& operator=(const CTaskRecordsAhead&) = delete;

    // The one alive on this thread, or null.
    static CTaskRecordsAhead* Active();

    // Writes the records of the list when its tasks are the next ones written ahead; false
    // (nothing written) otherwise.
    bool Write(const CTasks& tasks, CArchive& ar);
    // The tasks whose records were taken so far.
    size_t GetTaken() const { return m_nNext; }
    // The tasks written ahead.
    size_t GetCount() const { return m_tasks.size(); }

private:
    // Writes the records of the tasks [nFirst, nLast) into the buffer, noting their ends.
    void WriteRange(size_t nFirst, size_t nLast, QByteArray& buffer);

    std::vector<QByteArray>& m_buffers;
    // The tasks in the archive's order; m_ends[i] is where task i's record ends in the
    // buffer of its range, which starts at the task m_firsts[range].
    std::vector<CTask*> m_tasks;
    std::vector<qint64> m_ends;
    std::vector<size_t> m_firsts;
    size_t m_nNext = 0;
    CTaskRecordsAhead* m_pOuter = nullptr;
};
