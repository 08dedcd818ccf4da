// What a project or subproject prefers and shares: its preferred teams, and machines or
// machine roles that several tasks use as one.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpElementForms.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpNameTables.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpAssistantFrame.h"
#include "BaseMcp/tools/McpToolFrame.h"
#include "foundation/McpText.h"

#include <QSet>

namespace
{
constexpr int nKindChangeProject = 23223;
constexpr int nKindChangeSubproject = 23224;
constexpr int nKindShareMachine = 23267;
constexpr int nKindReleaseMachine = 23268;

int TruncatedId(const CMcpJson& arguments, QStringView strKey)
{
    const CMcpJson* pMember = McpJsonFind(arguments, strKey);
    int nId = 0;
    if (pMember && !McpJsonTruncate(*pMember, nId))
        nId = pMember->is_number() && pMember->as_double() < 0 ? INT_MIN : INT_MAX;
    return nId;
}

bool McpArgTeamPreference(CKalmoroDoc& doc, SMcpRequest& request, const QString& strTool, CPack*& pPack, int& nTeamId)
{
    const CMcpJson& arguments = request.arguments;
    if (McpArgPresent(arguments, u"taskUuid")) {
        request.strError = CMcpText::Format(34411, strTool);
        return false;
    }
    if (!McpArgPresent(arguments, u"teamId")) {
        request.strError = CMcpText::Load(34412);
        return false;
    }
    nTeamId = TruncatedId(arguments, u"teamId");
    CResourceReference* pPool = McpProjectPool(doc);
    if (!pPool || pPool->GetNodeResource(1, nTeamId).IsNull()) {
        request.strError = CMcpText::Format(34413, nTeamId);
        return false;
    }
    const QString strUuid = McpArgString(arguments, u"projectUuid");
    CShape* pShape = McpFindElement(doc, strUuid, request.strError);
    if (!pShape)
        return false;
    if (!pShape->IsPack()) {
        request.strError = CMcpText::Format(34262, strUuid);
        return false;
    }
    pPack = static_cast<CPack*>(pShape);
    if (pPack->m_bPortfolio) {
        request.strError = CMcpText::Format(34699, strTool);
        return false;
    }
    const CPack* pProject = pPack->GetProject();
    if (pProject && pProject->m_bReadOnly) {
        request.strError = CMcpText::Format(34414, strUuid);
        return false;
    }
    return true;
}

CMcpJson McpTeamPreferenceJson(const CPack& pack, CResourceReference* pPool)
{
    CMcpJson answer = McpElementJson(pack);
    answer["preferredTeams"] = McpPreferredTeamsJson(pack, pPool);
    return answer;
}

bool McpArgSharingResource(CKalmoroDoc& doc, SMcpRequest& request, int& nKind, int& nId)
{
    const CMcpJson& arguments = request.arguments;
    const QString strType = McpArgString(arguments, u"type");
    if (strType.isEmpty()) {
        request.strError = CMcpText::Load(34495);
        return false;
    }
    nKind = -1;
    for (const SMcpCatalogType& row : g_mcpCatalogTypes) {
        if (strType == QStringView(row.pszKeyword)) {
            nKind = row.nKind;
            break;
        }
    }
    if (nKind != 4 && nKind != 5) {
        request.strError = CMcpText::Format(34496, strType);
        return false;
    }
    if (!McpArgPresent(arguments, u"resourceId")) {
        request.strError = CMcpText::Load(34497);
        return false;
    }
    nId = TruncatedId(arguments, u"resourceId");
    CResourceReference* pPool = McpProjectPool(doc);
    if (!pPool || pPool->GetNodeResource(nKind, nId).IsNull()) {
        request.strError = CMcpText::Format(nKind == 4 ? 34498 : 34499, nId);
        return false;
    }
    return true;
}

CMcpJson McpSharingJson(const CTasks& tasks, CResourceReference* pPool, int nKind, int nId)
{
    CMcpJson array = CMcpJson::array();
    const char* pszKey = nKind == 4 ? "machineRoleAssignments" : "machineAssignments";
    for (const CTask* pTask : tasks)
        array[array.size()] = McpAssistantTaskJson(*pTask, pPool, nKind, pszKey);
    CMcpJson answer = CMcpJson::object();
    answer["tasks"] = array;
    answer["type"] = McpJsonString(McpCatalogTypeName(nKind));
    answer["resourceId"] = CMcpJson::number(nId);
    return answer;
}

void TeamPreference(CKalmoroDoc& doc, SMcpRequest& request, bool bSet)
{
    const QString strTool = bSet ? QStringLiteral("velmorax_project_team_preference_set")
                                 : QStringLiteral("velmorax_project_team_preference_remove");
    CPack* pPack = nullptr;
    int nTeamId = 0;
    if (!McpArgTeamPreference(doc, request, strTool, pPack, nTeamId))
        return;
    CResourceShareds& list = pPack->GetResourceShareds(1);
    CResourceShared* pEntry = list.Find(nTeamId);
    if (bSet) {
        if (McpArgPresent(request.arguments, u"utilization")) {
            request.strError = CMcpText::Load(34415);
            return;
        }
        if (pEntry) {
            request.strError = CMcpText::Format(34416, nTeamId);
            return;
        }
    } else if (!pEntry) {
        request.strError = CMcpText::Format(34417, nTeamId);
        return;
    }
    const int nKind = pPack == McpMainPack(doc) ? nKindChangeProject : nKindChangeSubproject;
    if (!McpBeginCommand(doc, request, nKind, strTool))
        return;
    if (bSet) {
        auto* pNew = new CResourceShared(nTeamId, 0, 0.0);
        if (list.IsEmpty() || list.GetTail()->GetId() < nTeamId) {
            list.AddTail(pNew);
        } else {
            for (POSITION position = list.GetHeadPosition(); position;) {
                const POSITION current = position;
                if (list.GetNext(position)->GetId() > nTeamId) {
                    list.InsertBefore(current, pNew);
                    break;
                }
            }
        }
    } else {
        list.Remove(pEntry);
        delete pEntry;
    }
    CPack* pMain = McpMainPack(doc);
    pMain->RebuildTime(0, true);
    McpEndCommand(doc, request, nKind, strTool, McpTeamPreferenceJson(*pPack, McpProjectPool(doc)));
}
} // namespace

void McpProjectTeamPreferenceSet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    TeamPreference(*pDoc, *pRequest, true);
}

void McpProjectTeamPreferenceRemove(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    TeamPreference(*pDoc, *pRequest, false);
}

void McpMachineSharingCreate(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    int nKind = 0;
    int nId = 0;
    if (!McpArgSharingResource(doc, request, nKind, nId))
        return;
    QStringList uuids;
    if (!McpArgStringArray(request.arguments, u"taskUuids", uuids) || uuids.isEmpty()) {
        request.strError = CMcpText::Load(34500);
        return;
    }
    CTasks tasks;
    QSet<const CTask*> setSeen;
    const QString strArg = QStringLiteral("taskUuids");
    for (const QString& strUuid : uuids) {
        CTask* pTask = McpFindWritableTask(doc, strUuid, strArg, request);
        if (!pTask)
            return;
        if (setSeen.contains(pTask)) {
            request.strError = CMcpText::Format(34501, strUuid);
            return;
        }
        if (!pTask->GetResource().FindResourceVirtual(nKind, nId)) {
            request.strError = CMcpText::Format(34502, strUuid, nId);
            return;
        }
        setSeen.insert(pTask);
        tasks.AddTail(pTask);
    }
    CPack* pMain = McpMainPack(doc);
    if (pMain->m_bPortfolio) {
        const CPack* pProject = tasks.GetHead()->GetProject();
        for (const CTask* pTask : tasks) {
            if (pTask->GetProject() != pProject) {
                request.strError = CMcpText::Load(34697);
                return;
            }
        }
    }
    if (!tasks.GetCommonPack()) {
        request.strError = CMcpText::Load(34503);
        return;
    }
    const QString strTool = QStringLiteral("velmorax_machine_sharing_create");
    if (!McpBeginCommand(doc, request, nKindShareMachine, strTool))
        return;
    MakeResourceShared(tasks, nKind, nId);
    pMain->RehomeResourceShareds();
    if (!doc.EndCommand(nKindShareMachine, false)) {
        McpSetConflictRolledBack(request, strTool);
        return;
    }
    request.result = McpSharingJson(tasks, McpProjectPool(doc), nKind, nId);
}

void McpMachineSharingRelease(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    int nKind = 0;
    int nId = 0;
    if (!McpArgSharingResource(doc, request, nKind, nId))
        return;
    const QString strUuid = McpArgString(request.arguments, u"taskUuid");
    CTask* pTask = McpFindWritableTask(doc, strUuid, QStringLiteral("taskUuid"), request);
    if (!pTask)
        return;
    CResourceShareds* pList = nullptr;
    CResourceShared* pEntry = nullptr;
    for (CPack* pPack = pTask->m_pParent; pPack && !pEntry; pPack = pPack->m_pParent) {
        for (CResourceShared* pShared : pPack->GetResourceShareds(nKind)) {
            if (pShared->GetId() == nId && pShared->ContainsTask(pTask)) {
                pList = &pPack->GetResourceShareds(nKind);
                pEntry = pShared;
                break;
            }
        }
    }
    if (!pEntry) {
        request.strError = CMcpText::Format(34504, strUuid, nId);
        return;
    }
    const QString strTool = QStringLiteral("velmorax_machine_sharing_release");
    if (!McpBeginCommand(doc, request, nKindReleaseMachine, strTool))
        return;
    pEntry->MakeExclusive(*pList, pTask, nKind);
    McpMainPack(doc)->RehomeResourceShareds();
    if (!doc.EndCommand(nKindReleaseMachine, false)) {
        McpSetConflictRolledBack(request, strTool);
        return;
    }
    CTasks tasks;
    tasks.AddTail(pTask);
    request.result = McpSharingJson(tasks, McpProjectPool(doc), nKind, nId);
}
