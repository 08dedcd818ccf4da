#pragma once

// Incompatibility groups: tasks that must not run at the same time.
#include "BaseCalss/model/Tasks.h"
#include "foundation/WinRecords.h"

#include <QPoint>
#include <QtGlobal>

class CArchive;
class CDC;
class CMapShapes;
class CPack;
class CTask;
class CXmlNode;

// Abstract base of task groups.
class CGroup
{
public:
    CGroup() = default;
    CGroup(const CGroup&) = delete;
    CGroup& operator=(const CGroup&) = delete;
    virtual ~CGroup();

    virtual void AddTask(CTask* pTask) = 0;
    virtual void RemoveTask(CTask* pTask) = 0;
    virtual LOGPEN GetLogPen() const = 0;
    virtual void GetAnchorPoint(QPoint& point, CTask* pTask, int nViewType, qint64 nOffset) const = 0;
    // Empties the list without touching the tasks' group pointers.
    virtual void RemoveAll();

    // The deepest pack that contains every task of the group; null when the tasks' chains
    // differ already at the root (or the group is empty).
    CPack* GetCommonPack() const;

    CTasks m_tasks;
};

class CIncompatibl : public CGroup
{
public:
    CIncompatibl() = default;
    // Clears the group pointer of every member.
    ~CIncompatibl() override;

    // Sets the task's group pointer to this group and appends the task.
    void AddTask(CTask* pTask) override;
    // Removes the task from the list and clears its group pointer.
    void RemoveTask(CTask* pTask) override;
    // The pen setting "logpenIncompatibl".
    LOGPEN GetLogPen() const override;
    // The task's finish point in that view (nOffset: the time origin), where the group's
    // connectors meet the task.
    void GetAnchorPoint(QPoint& point, CTask* pTask, int nViewType, qint64 nOffset) const override;

    // Whether the segment point1-point2 (model units) crosses a connector between two
    // consecutive visible tasks of the group.
    bool HitTest(QPoint point1, QPoint point2, int nViewType, qint64 tOrigin) const;
    // Whether a task's connectors are drawn in the view: views 0 and 1 when its parent is
    // open, views 2, 3 and 14 when it has a row.
    static bool IsTaskShown(const CTask* pTask, int nViewType);
    // Paints the connectors (IncompatiblDraw.cpp); the context's state is restored.
    void Draw(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const;

    // Orders the tasks by finish, then id, ascending.
    void SortByFinish();
    // Appends the "incompatible" element with "idrefs_tasks".
    void SaveXML(const CXmlNode& parent) const;
    // Reads an "incompatible" element: adds the tasks whose ids the map holds.
    void LoadXML(const CXmlNode& element, const CMapShapes& mapShapes);
    // Archive record: member count, the members' ids (64-bit), m_nGroupValue. Loading adds
    // the members the map holds and skips the others.
    void Serialize(CArchive& ar, const CMapShapes* pMapShapes);

    qint64 m_nGroupValue = 0;
};
