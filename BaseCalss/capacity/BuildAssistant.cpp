#include "BaseCalss/capacity/BuildAssistant.h"

#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/capacity/ResourcePrioritys.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "foundation/Logger.h"
#include "foundation/NumberText.h"
#include "foundation/StaticTables.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlNodeList.h"

#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// The id step of the kind in the pool (at least 1).
int IdStep(const CResourceReference* pReference, int nType)
{
    return pReference ? qMax(1, pReference->m_nStep[nType]) : 1;
}

bool IsSameBlock(int nFirst, int nSecond, int nStep)
{
    return nFirst / nStep == nSecond / nStep;
}

// The role (employee role for kind 2, machine role otherwise) of a pool record.
int RoleOf(CResourceReference* pReference, int nType, int nId)
{
    if (!pReference)
        return -1;
    return nType == typeResourceEmployee ? pReference->GetEmployeeRoleId(nType, nId)
                                         : pReference->GetMachineRoleId(nType, nId);
}

// Whether the task holds an assignment of the kind whose id differs from nId but lies in its
// id block.
bool HasOtherOfBlock(const CTask* pTask, int nType, int nId, int nStep)
{
    for (const CResourceVirtual* pVirtual : pTask->GetResource().GetResourceVirtuals(nType)) {
        if (pVirtual->GetId() != nId && IsSameBlock(pVirtual->GetId(), nId, nStep))
            return true;
    }
    return false;
}

// Volume of one unit of a role demand: whole seconds, 0 without a quantity.
qint64 VolumePerUnit(const CResourceVirtual* pRole)
{
    return pRole->GetQuantity() == 0 ? 0 : pRole->GetVolume() / qint64(pRole->GetQuantity());
}

bool IsAnySelected(const CTask* pTask, const CResourceFilter& filter)
{
    for (int nKind = 0; nKind < g_nResourceKindCount; ++nKind) {
        for (const CResourceVirtual* pVirtual : pTask->GetResource().GetResourceVirtuals(nKind)) {
            if (filter.IsSelected(nKind, pVirtual->GetId()))
                return true;
        }
    }
    return false;
}
} // namespace

int CBuildAssistant::GetModeKind(int nMode)
{
    return (nMode == 2 || nMode == 3 || nMode == 5) ? typeResourceMachine : typeResourceEmployee;
}

int CBuildAssistant::GetRoleKind(int nKind)
{
    return nKind == typeResourceEmployee ? typeResourceEmployeeRole : typeResourceMachineRole;
}

bool CBuildAssistant::IsTaskValid(const CTask* pTask, int nMode)
{
    theLogger.Log(8000, u"< %s", u"CBuildAssistant::IsTaskValid");
    if (!pTask)
        return false;
    if (const CPack* pProject = pTask->GetProject(); pProject && pProject->m_bReadOnly)
        return false;
    const CResource& resource = pTask->GetResource();
    switch (nMode) {
    case 0:
    case 2:
        return pTask->m_dPercent == 0.0;
    case 1:
    case 3:
        return pTask->m_dPercent < 1.0;
    case 4:
        return !resource.GetResourceVirtuals(typeResourceEmployee).IsEmpty();
    case 5:
        return !resource.GetResourceVirtuals(typeResourceMachine).IsEmpty();
    default:
        return false;
    }
}

QString CBuildAssistant::MakeRoleFilterSuffix(int nKind, const QList<int>& listRoleIds, const QList<int>& listTeamIds)
{
    CTraceScope trace(u"CBuildAssistant::MakeRoleFilterSuffix");
    const auto part = [](const QList<int>& listIds, QStringView strAttribute) {
        QStringList listTerms;
        for (const int nId : listIds)
            listTerms.append(QStringLiteral("@%1='%2'").arg(strAttribute).arg(nId));
        return listTerms.isEmpty()
                   ? QString()
                   : QStringLiteral("( ") + listTerms.join(QStringLiteral(" or ")) + QStringLiteral(" )");
    };
    QString strRoles;
    if (nKind == typeResourceEmployeeRole)
        strRoles = part(listRoleIds, u"idref_employee_role");
    else if (nKind == typeResourceMachineRole)
        strRoles = part(listRoleIds, u"idref_machine_role");
    const QString strTeams = part(listTeamIds, u"idref_team");
    if (!strRoles.isEmpty() && !strTeams.isEmpty())
        return QStringLiteral("( ") + strRoles + QStringLiteral(" and ") + strTeams + QStringLiteral(" )");
    return strRoles.isEmpty() ? strTeams : strRoles;
}

void CBuildAssistant::CollectTeamIds(const CTask* pTask, QList<int>& listIds)
{
    for (const CResourceVirtual* pVirtual : pTask->GetResource().GetResourceVirtuals(typeResourceTeam))
        listIds.append(pVirtual->GetId());
    const CPack* pPack = pTask->m_pParent;
    if (!pPack)
        return;
    const CResourceShareds* pTeams = &pPack->GetResourceShareds(typeResourceTeam);
    if (pPack->m_pParent && pTeams->IsEmpty())
        pTeams = pPack->m_pParent->GetTeamShareds();
    if (!pTeams)
        return;
    for (const CResourceShared* pShared : *pTeams)
        listIds.append(pShared->GetId());
}

void CBuildAssistant::GetBusyPeriods(const CTasks& tasks, CResourceReference* pReference, int nType, int nId,
                                     CBusyPeriods& listBusy)
{
    CTraceScope trace(u"CBuildAssistant::GetBusyPeriods");
    const int nStep = IdStep(pReference, nType);
    for (const CTask* pTask : tasks) {
        for (const CResourceVirtual* pVirtual : pTask->GetResource().GetResourceVirtuals(nType)) {
            if (IsSameBlock(pVirtual->GetId(), nId, nStep)) {
                listBusy.append(SBusyPeriod{pTask->m_nId, pTask->m_timeStart, pTask->m_timeFinish, 1});
                break;
            }
        }
    }
}

void CBuildAssistant::BuildPriorityList(CResourceReference* pReference, int nType, const QHash<int, int>* pMapIds,
                                        const QList<int>* pIds, const CTasks* pTasks, CResourcePrioritys& list)
{
    CTraceScope trace(u"CBuildAssistant::BuildPriorityList");
    if (!pReference || nType < 0 || nType >= g_nResourceKindCount)
        return;
    // The roles the tasks ask for, gathered once.
    QSet<int> setRoles;
    const int nRoleList = nType == typeResourceEmployee ? typeResourceEmployeeRole : typeResourceMachineRole;
    if (pTasks) {
        for (const CTask* pTask : *pTasks) {
            for (const CResourceVirtual* pRole : pTask->GetResource().GetResourceVirtuals(nRoleList))
                setRoles.insert(pRole->GetId());
        }
    }
    QSet<int> setIds;
    if (!pMapIds && pIds)
        setIds = QSet<int>(pIds->cbegin(), pIds->cend());
    for (const CXmlNode& node : pReference->GetNodeList(g_strItemPaths[nType].toString())) {
        const int nId = CResourceReference::GetNodeId(node);
        bool bTaken = true;
        if (pMapIds) {
            bTaken = pMapIds->value(nId, 0) != 0;
        } else if (pIds && !pIds->isEmpty()) {
            bTaken = setIds.contains(nId);
        } else if (pTasks) {
            const int nRole = nType == typeResourceEmployee ? CResourceReference::GetNodeEmployeeRoleId(node)
                                                            : CResourceReference::GetNodeMachineRoleId(node);
            bTaken = setRoles.contains(nRole);
        }
        if (bTaken)
            list.Add(CResourcePriority{nType, nId, -CResourceReference::GetNodeCost(node),
                                       std::make_shared<CXmlNode>(node)});
    }
}

void CBuildAssistant::SortTasksByStart(CTasks& tasks)
{
    CTraceScope trace(u"CBuildAssistant::SortTasksByStart");
    std::vector<CTask*> vecTasks;
    vecTasks.reserve(size_t(tasks.GetCount()));
    for (CTask* pTask : tasks) {
        pTask->m_nSortKey = pTask->m_timeStart;
        vecTasks.push_back(pTask);
    }
    std::stable_sort(vecTasks.begin(), vecTasks.end(), [](const CTask* pFirst, const CTask* pSecond) {
        if (pFirst->m_timeStart != pSecond->m_timeStart)
            return pFirst->m_timeStart < pSecond->m_timeStart;
        return pFirst->m_nId < pSecond->m_nId;
    });
    tasks.RemoveAll();
    for (CTask* pTask : vecTasks)
        tasks.AddTail(pTask);
}

bool CBuildAssistant::GetCandidate(CTask* pTask, CResourceReference* pReference, int nType, int nId,
                                   const CBusyPeriods* pBusy, SAssistantCandidate& candidate)
{
    CTraceScope trace(u"CBuildAssistant::GetCandidate");
    if (!pTask || (nType != typeResourceEmployee && nType != typeResourceMachine))
        return false;
    const bool bEmployee = nType == typeResourceEmployee;
    const int nRoleId = RoleOf(pReference, nType, nId);
    if (pTask->GetDuration() <= 0)
        return false;
    const int nTaskCalendarId = pTask->GetCalendarId(true);
    if (bEmployee && pReference) {
        const int nCalendarId = pReference->GetResourceCalendarId(-1, nType, nId);
        if (nCalendarId != -1 && nCalendarId != nTaskCalendarId)
            return false;
    }
    const CResource& resource = pTask->GetResource();
    const CResourceVirtual* pRole = resource.FindResourceVirtual(GetRoleKind(nType), nRoleId);
    if (!pRole)
        return false;

    candidate = SAssistantCandidate();
    candidate.pTask = pTask;
    candidate.nRoleId = nRoleId;
    candidate.bAssigned = resource.FindResourceVirtual(nType, nId) != nullptr;
    double dBalance = 0.0;
    if (bEmployee) {
        candidate.nDemand = VolumePerUnit(pRole);
        dBalance = double(resource.GetRoleBalance(pReference, nRoleId));
    } else {
        CResourceQuantitys curve;
        pTask->GetWorkQuantitys(curve, 0, 0);
        const qint64 nWork = curve.GetDuration();
        int nMachines = 0;
        for (const CResourceVirtual* pMachine : resource.GetResourceVirtuals(typeResourceMachine)) {
            if (RoleOf(pReference, nType, pMachine->GetId()) == nRoleId)
                ++nMachines;
        }
        candidate.nDemand = nWork * qint64(pRole->GetQuantity());
        dBalance = double(nWork) * pRole->GetUtilization() * double(nMachines - qint64(pRole->GetQuantity()));
    }
    candidate.dMissing = candidate.nDemand == 0 ? 0.0 : -dBalance / double(candidate.nDemand);
    candidate.bShortfall = dBalance < 0.0;

    if (bEmployee && pReference) {
        candidate.dAvailability = pReference->GetAvailabilityFactor(nType, nId, pTask->m_timeStart, pTask->m_timeFinish,
                                                                    nTaskCalendarId, pTask->m_bPrimaryCalendar) *
                                  pReference->GetEmployeeEfficiency(nType, nId);
    }

    if (HasOtherOfBlock(pTask, nType, nId, IdStep(pReference, nType))) {
        candidate.bSameBlock = true;
        candidate.nStatus = SAssistantCandidate::nStatusClosed;
    } else if (candidate.bAssigned) {
        candidate.nStatus = SAssistantCandidate::nStatusAssigned;
    } else {
        candidate.nStatus =
            candidate.bShortfall ? SAssistantCandidate::nStatusOpen : SAssistantCandidate::nStatusClosed;
    }

    if (pBusy) {
        for (const SBusyPeriod& period : *pBusy) {
            if (period.nTaskId != pTask->m_nId && period.tStart < pTask->m_timeFinish &&
                period.tFinish > pTask->m_timeStart) {
                candidate.bBusy = true;
                break;
            }
        }
    }
    return true;
}

bool CBuildAssistant::IsFullPercent(double dRatio)
{
    double dPercent = RoundDouble(dRatio * 100.0, 1);
    // A ratio just below 1 would round up to 100: its percentage is cut instead.
    if (dPercent == 100.0 && dRatio < 1.0 && RoundDouble(dRatio, 10) < 1.0)
        dPercent = double(qint64(dRatio * 1000.0) / 10);
    return DoubleToText(dPercent) + QStringLiteral(" %") == QStringLiteral("100 %");
}

int CBuildAssistant::Assign(CTask* pTask, CResourceReference* pReference, int nType, int nId)
{
    theLogger.Log(4000, u"< %s", u"CBuildAssistant::Assign");
    if (!pTask || (nType != typeResourceEmployee && nType != typeResourceMachine))
        return assignNoRole;
    CResource& resource = pTask->GetResource();
    const int nRoleId = RoleOf(pReference, nType, nId);
    const CResourceVirtual* pRole = resource.FindResourceVirtual(GetRoleKind(nType), nRoleId);
    if (!pRole)
        return assignNoRole;
    if (resource.FindResourceVirtual(nType, nId))
        return assignAlready;
    if (HasOtherOfBlock(pTask, nType, nId, IdStep(pReference, nType)))
        return assignSameBlock;
    const bool bShortfall = nType == typeResourceEmployee ? resource.GetRoleBalance(pReference, nRoleId) < 0
                                                          : resource.GetMachineRoleBalance(pReference, nRoleId) < 0.0;
    if (!bShortfall)
        return assignNoShortfall;

    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->SetUtilization(pRole->GetUtilization());
    // A new assignment has no time sheets: the open volume follows the volume.
    pVirtual->SetVolume(VolumePerUnit(pRole));
    if (nType == typeResourceEmployee && pReference)
        pVirtual->SetEfficiency(pReference->GetEmployeeEfficiency(nType, nId));
    resource.EditResourceVirtuals(nType).AddTail(pVirtual);
    theLogger.Log(5000, u" >%s", u"CBuildAssistant::Assign");
    return assignDone;
}

bool CBuildAssistant::Unassign(CTask* pTask, int nType, int nId)
{
    CTraceScope trace(u"CBuildAssistant::Unassign");
    if (!pTask || nType < 0 || nType >= g_nResourceKindCount)
        return false;
    CResourceVirtuals& list = pTask->GetResource().EditResourceVirtuals(nType);
    CResourceVirtual* pVirtual = list.Find(nId);
    return pVirtual && list.RemoveVirtual(pVirtual);
}

void CBuildAssistant::RemoveResources(CTasks& tasks, const CResourceFilter& filter)
{
    CTraceScope trace(u"CBuildAssistant::RemoveResources");
    for (POSITION position = tasks.GetHeadPosition(); position;) {
        const POSITION current = position;
        CTask* pTask = tasks.GetNext(position);
        if (!IsAnySelected(pTask, filter))
            continue;
        // The part done keeps its resources; the work left continues without them.
        if (pTask->m_dPercent > 0.0 && pTask->m_dPercent < 1.0) {
            if (CTask* pRest = pTask->Split(pTask->m_dPercent, true, true)) {
                tasks.SetAt(current, pRest);
                pTask = pRest;
            }
        }
        CResource& resource = pTask->GetResource();
        for (int nKind = 0; nKind < g_nResourceKindCount; ++nKind) {
            if (resource.GetResourceVirtuals(nKind).IsEmpty())
                continue;
            CResourceVirtuals& list = resource.EditResourceVirtuals(nKind);
            std::vector<CResourceVirtual*> vecSelected;
            for (CResourceVirtual* pVirtual : list) {
                if (filter.IsSelected(nKind, pVirtual->GetId()))
                    vecSelected.push_back(pVirtual);
            }
            for (CResourceVirtual* pVirtual : vecSelected)
                list.RemoveVirtual(pVirtual);
        }
        pTask->ChangeStartTime(pTask->m_timeStart);
        const qint64 nStep = pTask->GetStepTime();
        if (resource.GetTypeFixed() == typeFixedDuration)
            resource.UpdateLabourIntensity(1, nStep);
        else if (resource.GetTypeFixed() == typeFixedLabourIntensity || resource.GetTypeFixed() == typeFixedAll)
            resource.UpdateDurationFromVirtuals(nStep);
    }
}

void CBuildAssistant::KeepRoles(const CTasks& tasks, int nRoleKind)
{
    CTraceScope trace(u"CBuildAssistant::KeepRoles");
    for (CTask* pTask : tasks)
        pTask->RebuildRolesFromResources(nRoleKind);
}

int CBuildAssistant::AssignByPriority(const CResourcePrioritys& list, const CTasks& tasks, const CTasks& allTasks,
                                      CResourceReference* pReference, int nType, CTasks& listChanged)
{
    CTraceScope trace(u"CBuildAssistant::AssignByPriority");
    int nAssigned = 0;
    QSet<const CTask*> setChanged;
    for (const CTask* pTask : listChanged)
        setChanged.insert(pTask);
    for (const CResourcePriority& entry : list) {
        // The resource's busy periods once; each new assignment adds its task's period.
        CBusyPeriods listBusy;
        GetBusyPeriods(allTasks, pReference, nType, entry.m_nId, listBusy);
        for (CTask* pTask : tasks) {
            SAssistantCandidate candidate;
            if (!GetCandidate(pTask, pReference, nType, entry.m_nId, &listBusy, candidate))
                continue;
            if (candidate.nStatus != SAssistantCandidate::nStatusOpen || candidate.bBusy)
                continue;
            if (nType == typeResourceEmployee && !IsFullPercent(candidate.dAvailability))
                continue;
            if (Assign(pTask, pReference, nType, entry.m_nId) != assignDone)
                continue;
            ++nAssigned;
            listBusy.append(SBusyPeriod{pTask->m_nId, pTask->m_timeStart, pTask->m_timeFinish, 1});
            if (!setChanged.contains(pTask)) {
                setChanged.insert(pTask);
                listChanged.AddTail(pTask);
            }
        }
    }
    return nAssigned;
}
