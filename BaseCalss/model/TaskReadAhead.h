#pragma once

// Walks that read a few fields and the assignments of every task of a large project (the
// used-resource walk, the work-date check) wait mostly for memory: each task, its resource
// lists and their assignments lie apart. CTaskReadAhead asks for them a few tasks before the
// walk reads them, so that the reads overlap: the task's fields eight tasks ahead, its
// resource lists four ahead, the first assignment of each list two ahead. It only reads; what
// the walk reads and in which order stays as it was.
#include "BaseCalss/model/Task.h"
#include "platform/TypedPtrListPlus.h"

class CTaskReadAhead
{
public:
    // What the walk reads of each task.
    enum class EReads {
        lists,     // the calendar, the dates and the assignments of every kind
        employees, // the dates and the employee assignments
    };

    // The walk is about to read the tasks of the list: the first ones are asked for now.
    CTaskReadAhead(const CTypedPtrListPlus<CTask*>& tasks, EReads reads)
        : m_itTask(tasks.begin()), m_itLists(tasks.begin()), m_itFirst(tasks.begin()), m_reads(reads),
          m_nFirstKind(reads == EReads::employees ? typeResourceEmployee : 0),
          m_nEndKind(reads == EReads::employees ? typeResourceEmployee + 1 : g_nResourceKindCount)
    {
        for (int n = 0; n < nTaskAhead && m_itTask != m_itEnd; ++n, ++m_itTask)
            AskTask(*m_itTask);
        for (int n = 0; n < nListsAhead && m_itLists != m_itEnd; ++n, ++m_itLists)
            AskLists(*m_itLists);
        for (int n = 0; n < nFirstAhead && m_itFirst != m_itEnd; ++n, ++m_itFirst)
            AskFirst(*m_itFirst);
    }

    // Called once per task as the walk reaches it, in list order.
    void Next()
    {
        if (m_itTask != m_itEnd) {
            AskTask(*m_itTask);
            ++m_itTask;
        }
        if (m_itLists != m_itEnd) {
            AskLists(*m_itLists);
            ++m_itLists;
        }
        if (m_itFirst != m_itEnd) {
            AskFirst(*m_itFirst);
            ++m_itFirst;
        }
    }

private:
    using CTaskIterator = CTypedPtrListPlus<CTask*>::const_iterator;
    static constexpr int nTaskAhead = 8;
    static constexpr int nListsAhead = 4;
    static constexpr int nFirstAhead = 2;

    void AskTask(const CTask* pTask) const
    {
        if (m_reads == EReads::lists)
            __builtin_prefetch(&pTask->m_nCalendarId);
        __builtin_prefetch(&pTask->m_timeStart);
        __builtin_prefetch(&pTask->m_timeFinish);
        __builtin_prefetch(&pTask->m_resource);
    }
    void AskLists(const CTask* pTask) const
    {
        const CResourceVirtuals* pLists = &pTask->m_resource.GetResourceVirtuals(0);
        for (int nKind = m_nFirstKind; nKind < m_nEndKind; ++nKind)
            __builtin_prefetch(pLists + nKind);
    }
    void AskFirst(const CTask* pTask) const
    {
        for (int nKind = m_nFirstKind; nKind < m_nEndKind; ++nKind) {
            const CResourceVirtuals& list = pTask->m_resource.GetResourceVirtuals(nKind);
            if (!list.IsEmpty())
                __builtin_prefetch(list.GetHead());
        }
    }

    CTaskIterator m_itTask;
    CTaskIterator m_itLists;
    CTaskIterator m_itFirst;
    const CTaskIterator m_itEnd{nullptr};
    const EReads m_reads;
    const int m_nFirstKind;
    const int m_nEndKind;
};
