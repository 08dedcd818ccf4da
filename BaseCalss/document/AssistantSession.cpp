#include "BaseCalss/document/AssistantSession.h"

#include "BaseCalss/capacity/BuildAssistant.h"
#include "BaseCalss/capacity/ResourcePrioritys.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/TraceScope.h"

#include <QSet>

CAssistantSession::CAssistantSession(CPack* pPack, int nMode)
    : m_pPack(pPack), m_nMode(nMode), m_nKind(CBuildAssistant::GetModeKind(nMode)),
      m_nRoleKind(CBuildAssistant::GetRoleKind(m_nKind)), m_pReference(pPack ? pPack->GetReference() : nullptr)
{
    if (!pPack)
        return;
    CTasks listAll;
    pPack->GetAllTasks(listAll);
    for (CTask* pTask : listAll) {
        if (CBuildAssistant::IsTaskValid(pTask, nMode)) {
            m_tasksValid.AddTail(pTask);
            m_setValid.insert(pTask);
        }
    }
    CBuildAssistant::SortTasksByStart(m_tasksValid);
    m_tasksChosen.AddTail(&m_tasksValid);
    if (CPack* pRoot = pPack->GetRootPack())
        pRoot->GetAllTasks(m_tasksProject);
}

bool CAssistantSession::IsChosenValid(CTask* pTask) const
{
    return m_setValid.contains(pTask);
}

void CAssistantSession::AddChanged(CTask* pTask)
{
    if (m_setChanged.contains(pTask))
        return;
    m_setChanged.insert(pTask);
    m_tasksChanged.AddTail(pTask);
}

void CAssistantSession::BuildPriorityList(CResourcePrioritys& list) const
{
    bool bTicked = false;
    for (auto it = m_mapResourceIds.cbegin(); it != m_mapResourceIds.cend() && !bTicked; ++it)
        bTicked = it.value() != 0;
    CBuildAssistant::BuildPriorityList(m_pReference, m_nKind, bTicked ? &m_mapResourceIds : nullptr, nullptr,
                                       &m_tasksChosen, list);
}

void CAssistantSession::GetCandidates(int nId, QList<SAssistantCandidate>& listRows) const
{
    CBusyPeriods listBusy;
    CBuildAssistant::GetBusyPeriods(m_tasksProject, m_pReference, m_nKind, nId, listBusy);
    for (CTask* pTask : m_tasksChosen) {
        SAssistantCandidate row;
        if (CBuildAssistant::GetCandidate(pTask, m_pReference, m_nKind, nId, &listBusy, row))
            listRows.append(row);
    }
}

QString CAssistantSession::GetRoleFilterSuffix() const
{
    QList<int> listRoles;
    QList<int> listTeams;
    QSet<int> setRoles;
    QSet<int> setTeams;
    for (const CTask* pTask : m_tasksChosen) {
        for (const CResourceVirtual* pRole : pTask->GetResource().GetResourceVirtuals(m_nRoleKind)) {
            if (!setRoles.contains(pRole->GetId())) {
                setRoles.insert(pRole->GetId());
                listRoles.append(pRole->GetId());
            }
        }
        QList<int> listTaskTeams;
        CBuildAssistant::CollectTeamIds(pTask, listTaskTeams);
        for (const int nTeam : listTaskTeams) {
            if (!setTeams.contains(nTeam)) {
                setTeams.insert(nTeam);
                listTeams.append(nTeam);
            }
        }
    }
    return CBuildAssistant::MakeRoleFilterSuffix(m_nRoleKind, listRoles, listTeams);
}

int CAssistantSession::Finish()
{
    CTraceScope trace(u"CAssistantSession::Finish");
    if (m_bFinished || !m_pPack)
        return 0;
    m_bFinished = true;
    switch (m_nMode) {
    case 0:
    case 2:
        return FinishAdd();
    case 1:
    case 3:
        return FinishRemove();
    case 4:
    case 5:
        return FinishKeepRoles();
    default:
        return 0;
    }
}

int CAssistantSession::FinishAdd()
{
    int nAssigned = 0;
    if (!m_listPairs.isEmpty()) {
        for (const auto& [pTask, nId] : m_listPairs) {
            if (!IsChosenValid(pTask))
                continue;
            if (CBuildAssistant::Assign(pTask, m_pReference, m_nKind, nId) != CBuildAssistant::assignDone)
                continue;
            ++nAssigned;
            AddChanged(pTask);
        }
    } else {
        CTasks listTasks;
        QSet<const CTask*> setTaken;
        for (CTask* pTask : m_tasksChosen) {
            if (IsChosenValid(pTask) && !setTaken.contains(pTask)) {
                setTaken.insert(pTask);
                listTasks.AddTail(pTask);
            }
        }
        CBuildAssistant::SortTasksByStart(listTasks);
        CResourcePrioritys listPriority;
        BuildPriorityList(listPriority);
        nAssigned = CBuildAssistant::AssignByPriority(listPriority, listTasks, m_tasksProject, m_pReference, m_nKind,
                                                      m_tasksChanged);
        for (const CTask* pTask : m_tasksChanged)
            m_setChanged.insert(pTask);
    }
    // The new resources set the task's time: employees by their calendars from the task's
    // start, machines by sharing the effort anew.
    for (CTask* pTask : m_tasksChanged) {
        if (m_nKind == typeResourceEmployee)
            pTask->ChangeStartTime(pTask->m_timeStart);
        else
            pTask->GetResource().DistributeLabourIntensity(pTask->GetStepTime());
    }
    return nAssigned;
}

int CAssistantSession::FinishRemove()
{
    CResourceFilter filter;
    bool bAny = false;
    for (auto it = m_mapResourceIds.cbegin(); it != m_mapResourceIds.cend(); ++it) {
        if (it.value() != 0) {
            filter.AddResource(m_nKind, it.key(), 1);
            bAny = true;
        }
    }
    if (!bAny)
        return 0;
    for (CTask* pTask : m_tasksChosen) {
        if (!IsChosenValid(pTask))
            continue;
        for (const CResourceVirtual* pVirtual : pTask->GetResource().GetResourceVirtuals(m_nKind)) {
            if (filter.IsSelected(m_nKind, pVirtual->GetId())) {
                AddChanged(pTask);
                break;
            }
        }
    }
    CBuildAssistant::RemoveResources(m_tasksChanged, filter);
    return int(m_tasksChanged.GetCount());
}

int CAssistantSession::FinishKeepRoles()
{
    for (CTask* pTask : m_tasksChosen) {
        if (IsChosenValid(pTask))
            AddChanged(pTask);
    }
    CBuildAssistant::KeepRoles(m_tasksChanged, m_nRoleKind);
    return int(m_tasksChanged.GetCount());
}
