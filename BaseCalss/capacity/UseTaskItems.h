#pragma once

#include <QList>

class CPack;
class CResourceQuantitys;
class CResourceReference;
class CShape;
class CShapes;
class CTask;
class CTasks;

// One candidate task of the "tasks using a resource" pages: the live task (not owned) and
// a working copy that takes the changes (owned; null while the task is untouched).
class CUseTaskItem
{
public:
    explicit CUseTaskItem(CTask* pTask) : m_pTask(pTask) {}
    ~CUseTaskItem();
    CUseTaskItem(const CUseTaskItem&) = delete;
    CUseTaskItem& operator=(const CUseTaskItem&) = delete;

    // Assigns (kind, id) to the working copy, made when missing, or removes it (with the
    // assignment that substitutes it); then moves the copy to the live task's start and
    // recomputes it by its fixed type. A removal without copy or assignment changes nothing.
    void SetAssigned(int nKind, int nId, bool bAssign);
    // Makes the working copy when there is none.
    CTask* GetCopy();

    CTask* m_pTask;
    CTask* m_pCopy = nullptr;
};

// The candidate tasks of one pool resource; owns the items and their working copies. The
// live tasks stay untouched until Apply.
class CUseTaskItems
{
public:
    CUseTaskItems() = default;
    ~CUseTaskItems();
    CUseTaskItems(const CUseTaskItems&) = delete;
    CUseTaskItems& operator=(const CUseTaskItems&) = delete;

    void RemoveAll();
    // One item per task of the list (emptied while read); kinds 0-5 give a working copy
    // to every task that carries the resource or, for employees and machines, another
    // member of its group.
    void Load(CTasks& tasks, CResourceReference* pReference, int nKind, int nId);
    // The resource's capacity level (a team's productivity, else 1.0); the demand of the
    // other loaded projects on the shared pool and of every working copy is added into the
    // curve.
    double GetFreeQuantity(const CShape* pShape, int nKind, int nId, CResourceQuantitys& curve) const;
    // Writes every changed working copy back, reschedules the pack and, when shapes are
    // given, copies each onto the task of the same id where its user fields differ.
    void Apply(CPack* pPack, const CShapes* pShapes);

    QList<CUseTaskItem*> m_items;
};
