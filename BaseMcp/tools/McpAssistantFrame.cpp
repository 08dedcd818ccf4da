#include "BaseMcp/tools/McpAssistantFrame.h"

#include "BaseCalss/capacity/BuildAssistant.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpArrayArgs.h"
#include "BaseMcp/McpElementForms.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "foundation/McpText.h"

#include <algorithm>

namespace
{
// Reason ids of the eligibility modes 0-5.
const unsigned g_nModeReasons[] = {34540, 34541, 34540, 34541, 34542, 34542};
} // namespace

CResourceReference* McpProjectPool(CKalmoroDoc& doc)
{
    CPack* pMain = doc.m_pBase->m_pMainPack;
    return pMain ? pMain->GetReference() : nullptr;
}

CPack* McpCurrentPack(CKalmoroDoc& doc)
{
    return doc.m_pBase->m_pPack ? doc.m_pBase->m_pPack : doc.m_pBase->m_pMainPack;
}

void McpProjectTasks(CKalmoroDoc& doc, CTasks& tasks)
{
    if (CPack* pMain = doc.m_pBase->m_pMainPack)
        pMain->GetAllTasks(tasks);
}

bool McpIsTaskReadOnly(const CTask& task)
{
    const CPack* pProject = task.m_pParent ? task.m_pParent->GetProject() : nullptr;
    return pProject && pProject->m_bReadOnly;
}

bool McpEmployeeWorksInProject(CResourceReference* pPool, const CPack& main, int nEmployeeId)
{
    if (!pPool)
        return false;
    const qint64 tSpanStart = main.m_timeStart;
    const qint64 tSpanEnd = std::max(main.m_timeFinish, main.GetLastFinishTime());
    const qint64 tWorkStart = pPool->GetWorkStartDate(2, nEmployeeId);
    const qint64 tWorkFinish = pPool->GetWorkFinishDate(2, nEmployeeId);
    return !(tSpanEnd < tWorkStart || tWorkFinish < tSpanStart);
}

CTask* McpFindWritableTask(CKalmoroDoc& doc, const QString& strUuid, const QString& strArgName, SMcpRequest& request)
{
    CTask* pTask = McpFindTaskByNumber(doc, strUuid, strArgName, request.strError, 0);
    if (pTask && McpIsTaskReadOnly(*pTask)) {
        request.strError = CMcpText::Format(34406, strUuid);
        return nullptr;
    }
    return pTask;
}

bool McpArgAssistantType(SMcpRequest& request, int& nKind)
{
    const QString strType = McpArgString(request.arguments, u"type");
    if (strType.isEmpty() || strType == u"employee") {
        nKind = 2;
        return true;
    }
    if (strType == u"machine") {
        nKind = 5;
        return true;
    }
    request.strError = CMcpText::Format(34534, strType);
    return false;
}

bool McpSelectTasks(CKalmoroDoc& doc, SMcpRequest& request, CTasks& tasks)
{
    if (McpArgPresent(request.arguments, u"taskUuids")) {
        QStringList uuids;
        if (!McpArgStringArray(request.arguments, u"taskUuids", uuids)) {
            request.strError = CMcpText::Load(34535);
            return false;
        }
        const QString strArg = QStringLiteral("taskUuids");
        for (const QString& strUuid : uuids) {
            CTask* pTask = McpFindTaskByNumber(doc, strUuid, strArg, request.strError, 0);
            if (!pTask)
                return false;
            tasks.AddTail(pTask);
        }
        return true;
    }
    const QString strUuid = McpArgString(request.arguments, u"taskUuid");
    if (!strUuid.isEmpty()) {
        CTask* pTask = McpFindTaskByNumber(doc, strUuid, QStringLiteral("taskUuid"), request.strError, 0);
        if (!pTask)
            return false;
        tasks.AddTail(pTask);
        return true;
    }
    McpCurrentPack(doc)->GetAllTasks(tasks);
    return true;
}

CMcpJson McpSkippedJson(const CTask& task, const QString& strReason)
{
    CMcpJson entry = CMcpJson::object();
    entry["taskUuid"] = McpJsonString(task.GetUUID());
    entry["name"] = McpJsonString(task.m_strName);
    entry["reason"] = McpJsonString(strReason);
    return entry;
}

void McpFilterAssistantTasks(const CTasks& tasks, int nMode, CTasks& listEligible, CMcpJson& skipped)
{
    for (CTask* pTask : tasks) {
        if (CBuildAssistant::IsTaskValid(pTask, nMode)) {
            listEligible.AddTail(pTask);
            continue;
        }
        const unsigned nReason = McpIsTaskReadOnly(*pTask) ? 34539 : g_nModeReasons[nMode];
        skipped[skipped.size()] = McpSkippedJson(*pTask, CMcpText::Load(nReason));
    }
}

void McpAssistantForwardPass(CKalmoroDoc& doc)
{
    CPack* pPack = McpCurrentPack(doc);
    CPack* pRoot = pPack->m_pParent ? pPack->m_pParent->GetRootPack() : pPack;
    pRoot->ClearBuildMarks();
    pRoot->BuildIncompatiblSerials();
    pPack->UpdateTimeFromChildren();
    ::BuildLeftTime(pPack, 3, pPack->m_timeStart);
    pRoot->ClearIncompatiblSerials();
    pPack->UpdateTimeFromChildren();
}

void McpRebuildAfterAssignment(CKalmoroDoc& doc, int nKind, const CTasks& tasks, bool bRetime)
{
    if (bRetime) {
        for (CTask* pTask : tasks) {
            if (nKind == 2)
                pTask->ChangeStartTime(pTask->m_timeStart);
            else
                pTask->GetResource().DistributeLabourIntensity(pTask->GetStepTime());
        }
    }
    McpAssistantForwardPass(doc);
}

CMcpJson McpAssistantTaskJson(const CTask& task, CResourceReference* pPool, int nKind, const char* pszKey)
{
    CMcpJson entry = McpElementJson(task);
    entry[pszKey] = McpAssignmentsJson(task, pPool, nKind);
    McpAddSharedAssignments(entry, task, pPool);
    return entry;
}

bool McpCloseAssistant(CKalmoroDoc& doc, SMcpRequest& request, int nCommandKind, const QString& strTool, int nCount,
                       const CMcpJson& answer)
{
    if (doc.EndCommand(nCommandKind, nCount == 0) || nCount == 0) {
        request.result = answer;
        return true;
    }
    McpSetConflictRolledBack(request, strTool);
    return false;
}
