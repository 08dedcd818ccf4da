// The assignment assistant's fill: the open role demands of many tasks filled with
// employees or machines of the pool, automatically by the assistant's rule or by the pairs
// the caller names, in one command bracket.
#include "BaseCalss/capacity/BuildAssistant.h"
#include "BaseCalss/capacity/ResourcePrioritys.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpAssistantFrame.h"
#include "BaseMcp/tools/McpToolFrame.h"
#include "foundation/McpText.h"

#include <QSet>

#include <climits>

namespace
{
QString McpAssignFailureText(int nResult)
{
    switch (nResult) {
    case CBuildAssistant::assignNoRole:
        return CMcpText::Load(34543);
    case CBuildAssistant::assignAlready:
        return CMcpText::Load(34544);
    case CBuildAssistant::assignSameBlock:
        return CMcpText::Load(34545);
    case CBuildAssistant::assignNoShortfall:
        return CMcpText::Load(34546);
    default:
        return QString();
    }
}

struct SFillPair {
    CTask* pTask;
    int nId;
};

bool IsPoolItem(CResourceReference* pPool, int nKind, int nId, SMcpRequest& request)
{
    if (!pPool->GetNodeResource(nKind, nId).IsNull())
        return true;
    request.strError = CMcpText::Format(nKind == 2 ? 34550 : 34499, nId);
    return false;
}
} // namespace

void McpTaskResourceAssignmentFill(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    const CMcpJson& arguments = request.arguments;
    int nKind = 2;
    if (!McpArgAssistantType(request, nKind))
        return;
    QString strMode = McpArgString(arguments, u"mode");
    if (strMode.isEmpty())
        strMode = QStringLiteral("automatic");
    const bool bSelection = strMode == u"selection";
    if (!bSelection && strMode != u"automatic") {
        request.strError = CMcpText::Format(34548, strMode);
        return;
    }
    CResourceReference* pPool = McpProjectPool(doc);
    if (!pPool) {
        request.strError = CMcpText::Load(34269);
        return;
    }
    QList<int> listResourceIds;
    if (McpArgPresent(arguments, u"resourceIds")) {
        CArray<int> ids;
        if (!McpArgIntArray(arguments, u"resourceIds", ids)) {
            request.strError = CMcpText::Load(34549);
            return;
        }
        for (qsizetype n = 0; n < ids.GetSize(); ++n) {
            if (!IsPoolItem(pPool, nKind, ids[n], request))
                return;
            listResourceIds.append(ids[n]);
        }
    }
    const int nMode = nKind == 2 ? 0 : 2;
    CTasks listEligible;
    CMcpJson skipped = CMcpJson::array();
    QList<SFillPair> listPairs;
    if (!bSelection) {
        CTasks tasks;
        if (!McpSelectTasks(doc, request, tasks))
            return;
        McpFilterAssistantTasks(tasks, nMode, listEligible, skipped);
    } else {
        const CMcpJson* pPairs = McpJsonFind(arguments, u"assignments");
        if (!pPairs || !pPairs->is_array()) {
            request.strError = CMcpText::Load(34551);
            return;
        }
        QSet<const CTask*> setEligible;
        for (const CMcpJson& element : pPairs->as_array()) {
            if (!element.is_object() || !McpArgPresent(element, u"taskUuid") ||
                !McpArgPresent(element, u"resourceId")) {
                request.strError = CMcpText::Load(34552);
                return;
            }
            CTask* pTask = McpFindTaskByNumber(doc, McpArgString(element, u"taskUuid"), QStringLiteral("taskUuid"),
                                               request.strError, 0);
            if (!pTask)
                return;
            int nId = 0;
            if (!McpJsonTruncate(*McpJsonFind(element, u"resourceId"), nId))
                nId = INT_MIN;
            if (!IsPoolItem(pPool, nKind, nId, request))
                return;
            listPairs.append(SFillPair{pTask, nId});
            if (CBuildAssistant::IsTaskValid(pTask, nMode) && !setEligible.contains(pTask)) {
                setEligible.insert(pTask);
                listEligible.AddTail(pTask);
            }
        }
    }

    const int nCommandKind = nKind == 2 ? 23203 : 23205;
    const QString strTool = QStringLiteral("velmorax_task_resource_assignment_fill");
    if (!McpBeginCommand(doc, request, nCommandKind, strTool))
        return;
    CTasks listChanged;
    int nAssigned = 0;
    if (bSelection) {
        QSet<const CTask*> setChanged;
        for (const SFillPair& pair : listPairs) {
            QString strReason;
            if (!CBuildAssistant::IsTaskValid(pair.pTask, nMode)) {
                strReason = CMcpText::Load(McpIsTaskReadOnly(*pair.pTask) ? 34539 : 34540);
            } else {
                const int nResult = CBuildAssistant::Assign(pair.pTask, pPool, nKind, pair.nId);
                if (nResult == CBuildAssistant::assignDone) {
                    ++nAssigned;
                    if (!setChanged.contains(pair.pTask)) {
                        setChanged.insert(pair.pTask);
                        listChanged.AddTail(pair.pTask);
                    }
                    continue;
                }
                strReason = McpAssignFailureText(nResult);
            }
            CMcpJson entry = McpSkippedJson(*pair.pTask, strReason);
            entry["resourceId"] = CMcpJson::number(pair.nId);
            skipped[skipped.size()] = entry;
        }
    } else {
        CTasks allTasks;
        McpProjectTasks(doc, allTasks);
        CResourcePrioritys listPriority;
        CBuildAssistant::BuildPriorityList(pPool, nKind, nullptr, &listResourceIds, &listEligible, listPriority);
        CBuildAssistant::SortTasksByStart(listEligible);
        // Each resource's busy periods are gathered once and grow with its new assignments.
        nAssigned = CBuildAssistant::AssignByPriority(listPriority, listEligible, allTasks, pPool, nKind, listChanged);
    }
    McpRebuildAfterAssignment(doc, nKind, listEligible, true);

    QSet<const CTask*> setChanged;
    for (const CTask* pTask : listChanged)
        setChanged.insert(pTask);
    const char* pszKey = nKind == 2 ? "employeeAssignments" : "machineAssignments";
    CMcpJson entries = CMcpJson::array();
    for (const CTask* pTask : listEligible) {
        if (setChanged.contains(pTask))
            entries[entries.size()] = McpAssistantTaskJson(*pTask, pPool, nKind, pszKey);
    }
    CMcpJson answer = CMcpJson::object();
    answer["type"] = McpJsonString(nKind == 2 ? u"employee" : u"machine");
    answer["mode"] = McpJsonString(strMode);
    answer["assigned"] = CMcpJson::number(nAssigned);
    answer["tasks"] = entries;
    answer["skipped"] = skipped;
    McpCloseAssistant(doc, request, nCommandKind, strTool, nAssigned, answer);
}
