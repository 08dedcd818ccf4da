#pragma once

#include "BaseCalss/capacity/AssistantCandidate.h"

#include <QHash>
#include <QList>
#include <QString>

class CResourceFilter;
class CResourcePrioritys;
class CResourceReference;
class CTask;
class CTasks;

// The assignment assistant's engine: staffs the employee-role and machine-role demands of
// tasks with employees (kind 2) and machines (kind 5) of the pool, removes them again and
// derives the role demands from what is assigned. Plain functions without state; the wizard,
// the properties panel and the automation tools hold the lists. Results are codes and
// booleans, never messages. Nothing here re-schedules: the callers run the passes.
//
// The six task modes: 0 add employees (tasks not begun), 1 remove employees (tasks not
// complete), 2 add machines (not begun), 3 remove machines (not complete), 4 keep employee
// roles (tasks with employees), 5 keep machine roles (tasks with machines).
class CBuildAssistant
{
public:
    // Results of Assign.
    enum EAssignResult {
        assignDone = 0,
        assignNoRole = 1,      // the task asks nothing of the resource's role
        assignAlready = 2,     // the resource is on the task
        assignSameBlock = 3,   // another item of its id block is on the task
        assignNoShortfall = 4, // the role's balance is 0 or above
    };

    // The concrete kind a mode works on (2 or 5) and that kind's role kind (0 or 4).
    static int GetModeKind(int nMode);
    static int GetRoleKind(int nKind);

    // Whether the task takes part in the mode; a task of a read-only project never does.
    static bool IsTaskValid(const CTask* pTask, int nMode);
    // XPath predicate over pool records: "( ( role terms ) and ( team terms ) )", or the
    // one part there is, or empty. Role terms only for kinds 0 and 4.
    static QString MakeRoleFilterSuffix(int nKind, const QList<int>& listRoleIds, const QList<int>& listTeamIds);
    // Appends the task's team ids, then the ids of the teams its pack shares.
    static void CollectTeamIds(const CTask* pTask, QList<int>& listIds);
    // One busy period per task of the list that has the resource, or another item of its id
    // block, in its list of the kind.
    static void GetBusyPeriods(const CTasks& tasks, CResourceReference* pReference, int nType, int nId,
                               CBusyPeriods& listBusy);
    // The candidates of the kind by ascending -cost, then id, each entry holding its pool node
    // (a CXmlNode) as its object. Candidates are the records the id map marks (non-zero), else
    // those of a non-empty id array, else those whose role some task of the list asks for,
    // else every record.
    static void BuildPriorityList(CResourceReference* pReference, int nType, const QHash<int, int>* pMapIds,
                                  const QList<int>* pIds, const CTasks* pTasks, CResourcePrioritys& list);
    // Orders the list by start, then id; each task's sort key becomes its start.
    static void SortTasksByStart(CTasks& tasks);
    // Fills the row for the resource (kind 2 or 5) on the task; false when the task has no
    // duration, an employee works on another calendar or the task asks nothing of the role.
    static bool GetCandidate(CTask* pTask, CResourceReference* pReference, int nType, int nId,
                             const CBusyPeriods* pBusy, SAssistantCandidate& candidate);
    // Whether the ratio shows as exactly "100 %".
    static bool IsFullPercent(double dRatio);
    // Assigns the resource (kind 2 or 5) to the task against its role's shortfall; an
    // EAssignResult.
    static int Assign(CTask* pTask, CResourceReference* pReference, int nType, int nId);
    // Removes and frees the task's assignment; false when there is none.
    static bool Unassign(CTask* pTask, int nType, int nId);
    // Removes every assignment the filter selects from the tasks of the list. A begun task is
    // split at its progress first: the part done keeps its resources, the rest (which takes
    // the task's place in the list) loses them. Each changed task is placed at its own start
    // again and its effort or duration recomputed by its fixed type.
    static void RemoveResources(CTasks& tasks, const CResourceFilter& filter);
    // Rebuilds the role demands (kind 0 or 4) of each task from its assigned employees or
    // machines.
    static void KeepRoles(const CTasks& tasks, int nRoleKind);
    // The automatic fill: each candidate of the priority list, in order, on each task of the
    // list, in order, when GetCandidate finds the role open, the resource free at that time
    // (busy periods over allTasks) and, for employees, fully available. Appends each task
    // that received an assignment once to listChanged; returns the number of assignments.
    static int AssignByPriority(const CResourcePrioritys& list, const CTasks& tasks, const CTasks& allTasks,
                                CResourceReference* pReference, int nType, CTasks& listChanged);
};
