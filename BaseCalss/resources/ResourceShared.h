#pragma once

#include "BaseCalss/model/Tasks.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class CResourceShareds;
class CTask;

// One machine or machine role shared by several tasks of a pack: the resource is consumed
// once, at the entry's level, whenever any of its tasks works. The kind is the index of the
// pack's CResourceShareds list that holds the entry. The task list does not own its tasks;
// the pack owns the entry. ContainsTask answers from a sorted copy of the task pointers,
// rebuilt when the list's version moved: O(log n) for the many questions of a cost pass.
class CResourceShared
{
public:
    CResourceShared(int nId, double dUtilization);
    CResourceShared(int nId, int nQuantity, double dUtilization);
    ~CResourceShared() = default;
    CResourceShared(const CResourceShared&) = delete;
    CResourceShared& operator=(const CResourceShared&) = delete;

    // Machine role: quantity x utilization; machine: utilization; other kinds 0.
    double GetLevel(int nType) const;

    // Copies the fields and the task pointers.
    void Copy(const CResourceShared& other);
    bool ContainsTask(const CTask* pTask) const;
    // Removes the task from the list; false when it was not there.
    bool RemoveTask(CTask* pTask);

    int GetId() const { return m_nId; }
    int GetQuantity() const { return m_nQuantity; }
    double GetUtilization() const { return m_dUtilization; }
    CTasks& GetTasks() { return m_tasks; }
    const CTasks& GetTasks() const { return m_tasks; }
    const QString& GetNotes() const { return m_strNotes; }
    void SetNotes(const QString& strNotes) { m_strNotes = strNotes; }

    int m_nId;
    int m_nQuantity = 0;         // machine roles only
    double m_dUtilization = 0.0; // share of each unit's time
    qint64 m_nReserve = 0;       // carried by the archive only
    CTasks m_tasks;              // in order; not owned
    QString m_strNotes;

private:
    mutable std::vector<const CTask*> m_sortedTasks; // m_tasks by address, as of m_nSortedVersion
    mutable quint64 m_nSortedVersion = 0;            // 0: none taken yet

public:

    // --- shared assignments (ResourceSharedAssign.cpp) ---
    // Gives the task (kind nType) its own assignment of the entry's resource back: added to
    // an assignment it has (machine roles add the quantity, other kinds take it; the larger
    // utilisation wins), else inserted in id order. The task leaves the entry; an entry left
    // without tasks is taken out of listShared (the pack's list of the kind) and deleted,
    // this included. False, and nothing changes, when the task is not one of the entry's.
    bool MakeExclusive(CResourceShareds& listShared, CTask* pTask, int nType);

    // --- taskres ---
    // Demand and shares of the entry of kind nType (ResourceSharedDemand.cpp).
    // Adds the tasks' work curves within [tFrom, tTo) (0, 0: all time) and flattens the
    // curve to the entry's level: the resource counts once however many tasks work. The
    // curve should be empty on entry, since the flattening acts on all it holds.
    void GetQuantitys(int nType, class CResourceQuantitys& curve, qint64 tFrom, qint64 tTo) const;
    // The task's share of the entry's volume, seconds: at each moment the task's work over
    // the work of all tasks of the entry, integrated and times the level.
    qint64 GetTaskVolume(int nType, const CTask* pTask) const;
    // --- end of taskres ---
};

// Merges the tasks' own assignments of resource nId (kind nType) into one shared entry of the
// deepest pack that holds every task: each task's assignment is removed, the entry takes the
// largest utilisation and, for machine roles, the largest quantity (other kinds quantity 1).
// Null, and nothing changes, for an empty list or tasks without a common pack.
CResourceShared* MakeResourceShared(const CTasks& tasks, int nType, int nId);
