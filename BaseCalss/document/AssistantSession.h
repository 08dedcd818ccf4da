#pragma once

#include "BaseCalss/capacity/AssistantCandidate.h"
#include "BaseCalss/model/Tasks.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

class CPack;
class CResourcePrioritys;
class CResourceReference;

// One run of the assignment assistant on a pack: what the sheet's pages show and choose, and
// the work done when the sheet is finished. The document makes it for the pack and mode of
// its command, hands it to the sheet and, when the sheet ends with its finish button, calls
// Finish inside the command bracket. The session keeps task pointers of the pack's tree; it
// lives only during the command.
//
// Modes: 0 add employees, 1 remove employees, 2 add machines, 3 remove machines, 4 keep
// employee roles, 5 keep machine roles (CBuildAssistant).
class CAssistantSession
{
public:
    CAssistantSession(CPack* pPack, int nMode);
    CAssistantSession(const CAssistantSession&) = delete;
    CAssistantSession& operator=(const CAssistantSession&) = delete;

    CPack* GetPack() const { return m_pPack; }
    int GetMode() const { return m_nMode; }
    // Employees (2) or machines (5), and their role kind (0 or 4).
    int GetKind() const { return m_nKind; }
    int GetRoleKind() const { return m_nRoleKind; }
    CResourceReference* GetReference() const { return m_pReference; }
    // The pack's tasks the mode may change, by start, then id.
    const CTasks& GetValidTasks() const { return m_tasksValid; }
    // Every task of the project: where the resources are busy.
    const CTasks& GetProjectTasks() const { return m_tasksProject; }

    // --- the pages' choices ---
    // The tasks to work on (the tasks page); starts as every valid task. Tasks that are not
    // valid for the mode are left alone whatever is chosen.
    CTasks m_tasksChosen;
    // The resources page: pool id -> ticked (non-zero). Adding without any tick offers
    // every resource whose role a chosen task asks for; removing removes only ticked ones.
    QHash<int, int> m_mapResourceIds;
    // Adding: (task, resource id) pairs picked one by one on the tasks page. When there is
    // any, Finish assigns exactly these; otherwise it fills by priority.
    QList<QPair<CTask*, int>> m_listPairs;

    // --- what the pages show ---
    // The resources to offer, highest cost first (the ticked ones, else by the chosen
    // tasks' roles).
    void BuildPriorityList(CResourcePrioritys& list) const;
    // The rows of the resource over the chosen tasks that ask for its role.
    void GetCandidates(int nId, QList<SAssistantCandidate>& listRows) const;
    // The pool predicate that offers only records of the roles and teams the chosen tasks
    // ask for.
    QString GetRoleFilterSuffix() const;

    // Runs the mode on the choices: assigns (re-timing each task that received a resource),
    // removes, or rebuilds the role demands. Returns the number of assignments made or of
    // tasks changed; GetChangedTasks lists the tasks. Runs once; a second call does nothing.
    int Finish();
    const CTasks& GetChangedTasks() const { return m_tasksChanged; }
    bool IsFinished() const { return m_bFinished; }

private:
    int FinishAdd();
    int FinishRemove();
    int FinishKeepRoles();
    bool IsChosenValid(CTask* pTask) const;
    // Appends the task to the changed list once.
    void AddChanged(CTask* pTask);

    CPack* m_pPack;
    int m_nMode;
    int m_nKind;
    int m_nRoleKind;
    CResourceReference* m_pReference;
    CTasks m_tasksValid;
    QSet<const CTask*> m_setValid;
    CTasks m_tasksProject;
    CTasks m_tasksChanged;
    QSet<const CTask*> m_setChanged;
    bool m_bFinished = false;
};
