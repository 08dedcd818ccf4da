// The assignment assistant's removal of named employees or machines from many tasks, and
// the rebuilding of role demands from the concrete resources assigned.
#include "BaseCalss/capacity/BuildAssistant.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpAssistantFrame.h"
#include "BaseMcp/tools/McpToolFrame.h"
#include "foundation/McpText.h"

namespace
{
bool CarriesSelected(const CTask& task, const CResourceFilter& filter)
{
    for (int nKind = 0; nKind < 6; ++nKind) {
        for (const CResourceVirtual* pVirtual : task.GetResource().GetResourceVirtuals(nKind)) {
            if (filter.IsSelected(nKind, pVirtual->GetId()))
                return true;
        }
    }
    return false;
}

CMcpJson ProcessedAnswer(const char16_t* pszType, const CMcpJson& entries, const CMcpJson& skipped)
{
    CMcpJson answer = CMcpJson::object();
    answer["type"] = McpJsonString(pszType);
    answer["processed"] = CMcpJson::number(int64_t(entries.size()));
    answer["tasks"] = entries;
    answer["skipped"] = skipped;
    return answer;
}

// The two derive tools: nKind 2 rebuilds the employee roles, 5 the machine roles.
void DeriveRoles(CKalmoroDoc& doc, SMcpRequest& request, int nKind)
{
    CResourceReference* pPool = McpProjectPool(doc);
    if (!pPool) {
        request.strError = CMcpText::Load(34269);
        return;
    }
    CTasks tasks;
    if (!McpSelectTasks(doc, request, tasks))
        return;
    CTasks listEligible;
    CMcpJson skipped = CMcpJson::array();
    McpFilterAssistantTasks(tasks, nKind == 2 ? 4 : 5, listEligible, skipped);
    const int nCommandKind = nKind == 2 ? 23207 : 23208;
    const QString strTool = nKind == 2 ? QStringLiteral("velmorax_task_role_assignment_derive")
                                       : QStringLiteral("velmorax_task_machine_role_assignment_derive");
    if (!McpBeginCommand(doc, request, nCommandKind, strTool))
        return;
    const int nRoleKind = CBuildAssistant::GetRoleKind(nKind);
    CBuildAssistant::KeepRoles(listEligible, nRoleKind);
    McpAssistantForwardPass(doc);
    CMcpJson entries = CMcpJson::array();
    const char* pszKey = nKind == 2 ? "assignments" : "machineRoleAssignments";
    for (const CTask* pTask : listEligible)
        entries[entries.size()] = McpAssistantTaskJson(*pTask, pPool, nRoleKind, pszKey);
    McpCloseAssistant(doc, request, nCommandKind, strTool, int(entries.size()),
                      ProcessedAnswer(nKind == 2 ? u"employee" : u"machine", entries, skipped));
}
} // namespace

void McpTaskResourceAssignmentRemove(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    int nKind = 2;
    if (!McpArgAssistantType(request, nKind))
        return;
    CResourceReference* pPool = McpProjectPool(doc);
    if (!pPool) {
        request.strError = CMcpText::Load(34269);
        return;
    }
    CArray<int> ids;
    if (!McpArgIntArray(request.arguments, u"resourceIds", ids) || ids.IsEmpty()) {
        request.strError = CMcpText::Load(34553);
        return;
    }
    for (qsizetype n = 0; n < ids.GetSize(); ++n) {
        if (pPool->GetNodeResource(nKind, ids[n]).IsNull()) {
            request.strError = CMcpText::Format(nKind == 2 ? 34550 : 34499, ids[n]);
            return;
        }
    }
    CTasks tasks;
    if (!McpSelectTasks(doc, request, tasks))
        return;
    CTasks listEligible;
    CMcpJson skipped = CMcpJson::array();
    McpFilterAssistantTasks(tasks, nKind == 2 ? 1 : 3, listEligible, skipped);
    // Exactly the named resources of the kind are selected.
    CResourceFilter filter;
    for (qsizetype n = 0; n < ids.GetSize(); ++n)
        filter.AddResource(nKind, ids[n], 1);
    CTasks listChange;
    for (CTask* pTask : listEligible) {
        if (CarriesSelected(*pTask, filter))
            listChange.AddTail(pTask);
    }
    const int nCommandKind = nKind == 2 ? 23204 : 23206;
    const QString strTool = QStringLiteral("velmorax_task_resource_assignment_remove");
    if (!McpBeginCommand(doc, request, nCommandKind, strTool))
        return;
    // The removal puts a split task's rest in its place; the answer reports the tasks named.
    CTasks listWork;
    for (CTask* pTask : listChange)
        listWork.AddTail(pTask);
    CBuildAssistant::RemoveResources(listWork, filter);
    McpAssistantForwardPass(doc);
    CMcpJson entries = CMcpJson::array();
    const char* pszKey = nKind == 2 ? "employeeAssignments" : "machineAssignments";
    for (const CTask* pTask : listChange)
        entries[entries.size()] = McpAssistantTaskJson(*pTask, pPool, nKind, pszKey);
    McpCloseAssistant(doc, request, nCommandKind, strTool, int(entries.size()),
                      ProcessedAnswer(nKind == 2 ? u"employee" : u"machine", entries, skipped));
}

void McpTaskRoleAssignmentDerive(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    DeriveRoles(*pDoc, *pRequest, 2);
}

void McpTaskMachineRoleAssignmentDerive(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    DeriveRoles(*pDoc, *pRequest, 5);
}
