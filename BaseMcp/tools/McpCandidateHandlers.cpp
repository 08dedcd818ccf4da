// The candidates of the assignment assistant: per task its open role demands and the
// employees or machines of the pool that could fill them. Reads only.
#include "BaseCalss/calendar/CostExeprions.h"
#include "BaseCalss/capacity/BuildAssistant.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceDemandScope.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpAssistantFrame.h"
#include "BaseMcp/tools/McpBusyIndex.h"
#include "BaseMcp/tools/McpToolFrame.h"
#include "foundation/McpText.h"
#include "foundation/NumberText.h"
#include "foundation/XmlNodeList.h"

#include <QHash>
#include <QSet>

namespace
{
// The role entries of the task's demands of the role kind, filtered by the role ids when
// any are given; the ids taken are appended to listRoleIds.
CMcpJson RoleEntries(const CTask& task, CResourceReference& pool, int nKind, const QSet<int>& setFilter,
                     QList<int>& listRoleIds)
{
    const int nRoleKind = CBuildAssistant::GetRoleKind(nKind);
    const CResource& resource = task.GetResource();
    CMcpJson roles = CMcpJson::array();
    for (const CResourceVirtual* pRole : resource.GetResourceVirtuals(nRoleKind)) {
        const int nRoleId = pRole->GetId();
        if (!setFilter.isEmpty() && !setFilter.contains(nRoleId))
            continue;
        listRoleIds.append(nRoleId);
        int64_t nAssigned = 0;
        for (const CResourceVirtual* pVirtual : resource.GetResourceVirtuals(nKind)) {
            const int nOfRole = nKind == 2 ? pool.GetEmployeeRoleId(nKind, pVirtual->GetId())
                                           : pool.GetMachineRoleId(nKind, pVirtual->GetId());
            if (nOfRole == nRoleId)
                ++nAssigned;
        }
        const bool bOpen = nKind == 2 ? resource.GetRoleBalance(&pool, nRoleId) < 0
                                      : resource.GetMachineRoleBalance(&pool, nRoleId) < 0.0;
        CMcpJson entry = CMcpJson::object();
        entry[nKind == 2 ? "roleId" : "machineRoleId"] = CMcpJson::number(nRoleId);
        entry["name"] = McpJsonString(pool.GetResourceGroupName(nRoleKind, nRoleId));
        entry["quantity"] = CMcpJson::number(int64_t(pRole->GetQuantity()));
        entry["utilization"] = CMcpJson::number(pRole->GetUtilization());
        entry["assigned"] = CMcpJson::number(int64_t(nAssigned));
        entry["balance"] = CMcpJson::number(int64_t(pRole->GetQuantity()) - int64_t(nAssigned));
        entry["balanceOpen"] = CMcpJson::boolean(bOpen);
        roles[roles.size()] = entry;
    }
    return roles;
}

bool HasOtherOfBlock(const CTask& task, int nKind, int nId, int nStep)
{
    for (const CResourceVirtual* pVirtual : task.GetResource().GetResourceVirtuals(nKind)) {
        if (pVirtual->GetId() != nId && pVirtual->GetId() / nStep == nId / nStep)
            return true;
    }
    return false;
}

struct SCandidateCall {
    CKalmoroDoc* pDoc;
    CResourceReference* pPool;
    int nKind;
    CResourceFilter used;
    const CMcpBusyIndex* pBusy;
    QHash<QString, CXmlNodeList> mapNodes; // pool search results by predicate
    QString strSearch;
};

CMcpJson CandidateJson(SCandidateCall& call, const CTask& task, const CXmlNode& node)
{
    CResourceReference& pool = *call.pPool;
    const int nKind = call.nKind;
    const bool bEmployee = nKind == 2;
    const int nId = CResourceReference::GetNodeId(node);
    CMcpJson entry = CMcpJson::object();
    entry["id"] = CMcpJson::number(nId);
    const CXmlNode parent = node.GetParentNode();
    entry["name"] = McpJsonString(bEmployee ? CResourceReference::GetNodePersonName(parent)
                                            : CResourceReference::GetNodeName(parent));
    entry[bEmployee ? "roleId" : "machineRoleId"] =
        CMcpJson::number(bEmployee ? pool.GetEmployeeRoleId(nKind, nId) : pool.GetMachineRoleId(nKind, nId));
    double dFree = 1.0;
    if (call.used.IsSelected(nKind, nId)) {
        const double dLoad = McpMainPack(*call.pDoc)->GetResourceLoad(&task, nKind, nId, task.m_timeStart,
                                                                       task.m_timeFinish);
        dFree = 1.0 - dLoad / pool.GetResourceEfficiency(nKind, nId);
    }
    entry["free"] = CMcpJson::number(RoundDouble(dFree, 4));
    const CCostExeprions* pCosts = pool.GetCostExeptions(nKind, nId);
    entry["cost"] = CMcpJson::number(pCosts ? pCosts->GetCostAt(task.m_timeStart) : 0.0);
    const bool bAssigned = task.GetResource().FindResourceVirtual(nKind, nId) != nullptr;
    entry["alreadyAssigned"] = CMcpJson::boolean(bAssigned);
    entry["scheduleConflict"] =
        CMcpJson::boolean(call.pBusy->IsBusy(nId, task.m_nId, task.m_timeStart, task.m_timeFinish));
    const QString strCode = CResourceReference::GetNodeCode(node);
    if (!strCode.isEmpty())
        entry["code"] = McpJsonString(strCode);
    const int nTeamId = CResourceReference::GetNodeTeamId(node);
    if (nTeamId > 0)
        entry["teamId"] = CMcpJson::number(nTeamId);
    if (bEmployee) {
        const double dAvailability = pool.GetAvailabilityFactor(
            nKind, nId, task.m_timeStart, task.m_timeFinish, task.GetCalendarId(true), task.m_bPrimaryCalendar);
        entry["availability"] = CMcpJson::number(RoundDouble(dAvailability, 4));
        entry["efficiency"] = CMcpJson::number(CResourceReference::GetNodeEfficiency(node));
    }
    QString strReason;
    if (!bAssigned && HasOtherOfBlock(task, nKind, nId, qMax(1, pool.m_nStep[nKind]))) {
        strReason = CMcpText::Load(34537);
    } else if (bEmployee) {
        const qint64 tWorkFinish = pool.GetWorkFinishDate(nKind, nId);
        if (tWorkFinish < task.m_timeFinish)
            strReason = CMcpText::Format(34538, McpFormatDate(tWorkFinish), McpFormatDate(task.m_timeFinish));
    }
    if (!strReason.isEmpty())
        entry["reason"] = McpJsonString(strReason);
    return entry;
}
} // namespace

void McpTaskResourceCandidateList(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    const CMcpJson& arguments = request.arguments;
    int nKind = 2;
    if (!McpArgAssistantType(request, nKind))
        return;
    CResourceReference* pPool = McpProjectPool(doc);
    if (!pPool) {
        request.strError = CMcpText::Load(34269);
        return;
    }
    QSet<int> setRoleFilter;
    if (McpArgPresent(arguments, u"roleIds")) {
        CArray<int> roleIds;
        if (!McpArgIntArray(arguments, u"roleIds", roleIds)) {
            request.strError = CMcpText::Load(34536);
            return;
        }
        for (qsizetype n = 0; n < roleIds.GetSize(); ++n)
            setRoleFilter.insert(roleIds[n]);
    }
    CTasks tasks;
    if (!McpSelectTasks(doc, request, tasks))
        return;
    const bool bMatchingOnly = McpArgBool(arguments, u"matchingOnly", true);
    const bool bTeamGiven = McpArgPresent(arguments, u"teamFilter");
    const bool bTeamValue = bTeamGiven && McpArgBool(arguments, u"teamFilter", false);

    CPack* pMain = McpMainPack(doc);
    SCandidateCall call{&doc, pPool, nKind, CResourceFilter(), nullptr, {}, McpArgString(arguments, u"searchText")};
    call.used.CollectUsedResources(pMain, nKind);
    CTasks allTasks;
    McpProjectTasks(doc, allTasks);
    // Every candidate's busy periods from one walk over the project, not one per candidate.
    const CMcpBusyIndex busy(allTasks, pPool, nKind);
    call.pBusy = &busy;
    // The list only reads the project: every candidate's free capacity sums the demand of
    // the tasks that carry that candidate, found once in an index, not over every task.
    CResourceDemandScope demand;

    CMcpJson entries = CMcpJson::array();
    for (const CTask* pTask : tasks) {
        CMcpJson entry = McpElementJson(*pTask);
        QList<int> listRoleIds;
        entry["roles"] = RoleEntries(*pTask, *pPool, nKind, setRoleFilter, listRoleIds);
        bool bTeams = bTeamValue;
        if (!bTeamGiven) {
            const CResourceShareds* pTeams = pTask->m_pParent ? pTask->m_pParent->GetTeamShareds() : nullptr;
            bTeams = !pTask->GetResource().GetResourceVirtuals(1).IsEmpty() || (pTeams && !pTeams->IsEmpty());
        }
        QList<int> listTeamIds;
        if (bTeams)
            CBuildAssistant::CollectTeamIds(pTask, listTeamIds);
        entry["teamFilter"] = CMcpJson::boolean(bTeams);
        const QString strSuffix =
            bMatchingOnly ? CBuildAssistant::MakeRoleFilterSuffix(CBuildAssistant::GetRoleKind(nKind), listRoleIds,
                                                                  listTeamIds)
                          : QString();
        auto it = call.mapNodes.find(strSuffix);
        if (it == call.mapNodes.end())
            it = call.mapNodes.insert(
                strSuffix, pPool->GetNodeList(BuildPoolSearchXPath(nKind, call.strSearch, strSuffix, pMain)));
        CMcpJson candidates = CMcpJson::array();
        for (const CXmlNode& node : it.value())
            candidates[candidates.size()] = CandidateJson(call, *pTask, node);
        entry["candidates"] = candidates;
        entries[entries.size()] = entry;
    }
    CMcpJson answer = CMcpJson::object();
    answer["type"] = McpJsonString(nKind == 2 ? u"employee" : u"machine");
    answer["tasks"] = entries;
    request.result = answer;
}
