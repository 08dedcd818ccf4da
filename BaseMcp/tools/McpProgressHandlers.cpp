// Progress of a task, the status date, and the two passes that work from the status date.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpToolFrame.h"
#include "foundation/McpText.h"

#include <functional>

namespace
{
constexpr int nKindProgress = 23289;
constexpr int nKindStatusDate = 23229;
constexpr int nKindStatusReschedule = 23209;

CMcpJson StatusDateAnswer(CKalmoroDoc& doc)
{
    CMcpJson answer = CMcpJson::object();
    answer["statusDate"] = McpJsonString(McpFormatDateTime(doc.GetProjectPack()->m_timeStatus));
    return answer;
}

// One pass of the document over the current pack inside its bracket; answers the status date.
void RunStatusPass(CKalmoroDoc& doc, SMcpRequest& request, int nKind, const QString& strTool,
                   const std::function<void(CPack*)>& pass)
{
    if (!McpBeginCommand(doc, request, nKind, strTool))
        return;
    CPack* pPack = doc.m_pBase->m_pPack ? doc.m_pBase->m_pPack : McpMainPack(doc);
    pass(pPack);
    if (!doc.EndCommand(nKind, false)) {
        McpSetConflictRolledBack(request, strTool);
        return;
    }
    request.result = StatusDateAnswer(doc);
}
} // namespace

void McpTaskProgressSet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    CTask* pTask =
        McpFindTaskByNumber(doc, McpArgString(request.arguments, u"uuid"), QStringLiteral("uuid"), request.strError, 0);
    if (!pTask)
        return;
    if (!McpArgPresent(request.arguments, u"progressPercent")) {
        request.strError = CMcpText::Load(34451);
        return;
    }
    const double dPercent = McpArgNumber(request.arguments, u"progressPercent", -1.0);
    if (!(dPercent >= 0.0 && dPercent <= 100.0)) {
        request.strError = CMcpText::Load(34452);
        return;
    }
    const QString strTool = QStringLiteral("velmorax_task_progress_set");
    if (!McpBeginCommand(doc, request, nKindProgress, strTool))
        return;
    pTask->SetPercent(dPercent / 100.0);
    pTask->SetPercentPropagate(pTask->GetPercent());
    McpMainPack(doc)->RebuildTime(0, true);
    if (!doc.EndCommand(nKindProgress, false)) {
        McpSetConflictRolledBack(request, strTool);
        return;
    }
    CMcpJson answer = McpElementJson(*pTask);
    McpProgressJson(answer, *pTask);
    request.result = answer;
}

void McpProjectStatusDateSet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    const QString strDate = McpArgString(request.arguments, u"statusDate");
    if (strDate.isEmpty()) {
        request.strError = CMcpText::Load(34453);
        return;
    }
    qint64 timeStatus = 0;
    if (!McpParseDateTime(strDate, QStringLiteral("statusDate"), timeStatus, request.strError))
        return;
    const QString strTool = QStringLiteral("velmorax_project_status_date_set");
    if (!McpBeginCommand(doc, request, nKindStatusDate, strTool))
        return;
    CPack& main = *McpMainPack(doc);
    main.m_timeStatus = std::max(timeStatus, main.m_timeStart);
    doc.m_pBase->m_pLineControl->m_time = doc.GetProjectPack()->m_timeStatus;
    if (!doc.EndCommand(nKindStatusDate, false)) {
        McpSetConflictRolledBack(request, strTool);
        return;
    }
    request.result = StatusDateAnswer(doc);
}

void McpProjectStatusDateReschedule(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    RunStatusPass(*pDoc, *pRequest, nKindStatusReschedule, QStringLiteral("velmorax_project_status_date_reschedule"),
                  [](CPack* pPack) { pPack->BuildSplitTimeSheet(); });
}

void McpTaskProgressRecalculate(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    RunStatusPass(*pDoc, *pRequest, nKindProgress, QStringLiteral("velmorax_task_progress_recalculate"),
                  [](CPack* pPack) { BuildTaskPercent(pPack); });
}
