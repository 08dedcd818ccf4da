#pragma once

// The capacity engine's per-task entries of one resource row, with their overlap lanes.
#include "platform/TypedPtrListPlus.h"

#include <QString>

class CArchive;
class CMapShapes;
class CTask;

// One task of a resource's task list in the capacity tables. The meaning of the integer
// and the three values is the capacity engine's.
class CTaskInfo
{
public:
    CTaskInfo() = default;
    explicit CTaskInfo(CTask* pTask) : m_pTask(pTask) {}

    CTask* m_pTask = nullptr;
    // The capacity data's contribution of the task to a row: the resource (or merged
    // member) it belongs to, the assignment's quantity (role rows), efficiency (employee
    // rows) and utilisation, the task's volume (rate x seconds), excess cost and cost, the
    // assignment substituting this one and the one this one substitutes (0 for none).
    qint32 m_nResourceId = 0;
    qint32 m_nQuantity = 0;
    double m_dEfficiency = 0.0;
    double m_dUnits = 0.0;
    double m_dVolume = 0.0;
    double m_dExcessCost = 0.0;
    double m_dCost = 0.0;
    qint32 m_nSubstitute = 0;
    qint32 m_nSubstitutionId = 0;
    qint32 m_nValue = 0;
    qint64 m_nValue1 = 0;
    qint64 m_nValue2 = 0;
    qint64 m_nValue3 = 0;
    QString m_strText;
    // Lane of the entry's bar; -1 until lanes are assigned.
    qint32 m_nLane = -1;
};

// The entries of one capacity row (owned: the destructor deletes them) and the number of
// lanes they use.
class CTaskInfos : public CTypedPtrListPlus<CTaskInfo*>
{
public:
    CTaskInfos() : CTypedPtrListPlus<CTaskInfo*>(10) {}
    CTaskInfos(const CTaskInfos&) = delete;
    CTaskInfos& operator=(const CTaskInfos&) = delete;
    ~CTaskInfos() { RemoveAllDelete(); }

    // Deletes every entry and empties the list.
    void RemoveAllDelete();
    // Storing: count (32-bit), then per entry the task's id (64-bit), the integer and the
    // three values. Loading appends new entries (lane -1, empty text); a task id the map
    // does not hold as a task gives a null task.
    void Serialize(CArchive& ar, const CMapShapes* pMapShapes);

    qint32 m_nLanes = 0;
};

// Lanes for the bars of a row: without bOverlap each entry's position in the list; with it
// the smallest lane no earlier entry of overlapping task time holds. Sets the lane count.
// Cost O(n^2) scans per entry in the worst case.
void AssignOverlapLanes(CTaskInfos& list, bool bOverlap);
