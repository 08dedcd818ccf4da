#include "BaseMcp/McpLookups.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpCallWatch.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpRequest.h"
#include "foundation/McpCallState.h"
#include "foundation/McpText.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr qint64 nNoEarliestStart = std::numeric_limits<qint64>::max();

bool FitsPoolId(qint64 nId)
{
    return nId > 0 && nId <= std::numeric_limits<int>::max();
}
} // namespace

bool McpCheckCalendarId(qint64 nId, CResourceReference& pool, QString& strMessage)
{
    if (nId == 0)
        return true;
    if (FitsPoolId(nId) && !pool.GetNodeCalendar(int(nId)).IsNull())
        return true;
    McpSetLastErrorCode(u"unknown_id");
    strMessage = CMcpText::Format(34259, nId);
    return false;
}

bool McpCheckProjectCalendarId(qint64 nId, CResourceReference& pool, QString& strMessage)
{
    if (nId != 0)
        return McpCheckCalendarId(nId, pool, strMessage);
    McpSetLastErrorCode(u"unknown_id");
    strMessage = CMcpText::Format(34259, nId);
    return false;
}

bool McpCheckResourceId(qint64 nId, const QString& strCatalogType, CResourceReference& pool, QString& strMessage)
{
    if (nId == 0)
        return true;
    for (const SMcpCatalogType& row : g_mcpCatalogTypes) {
        if (strCatalogType == QStringView(row.pszKeyword)) {
            if (FitsPoolId(nId) && !pool.GetNodeResource(row.nKind, int(nId)).IsNull())
                return true;
            break;
        }
    }
    McpSetLastErrorCode(u"unknown_id");
    strMessage = CMcpText::Format(34261, strCatalogType, nId, strCatalogType);
    return false;
}

CShape* McpFindElement(CKalmoroDoc& doc, const QString& strUUID, QString& strMessage)
{
    CMcpCallWatch::Tick();
    CPack* pRoot = doc.m_pBase->m_pMainPack;
    if (strUUID.isEmpty())
        return pRoot;
    if (CPack* pPack = pRoot->GetPackByUUID(strUUID))
        return pPack;
    strMessage = CMcpText::Format(34262, strUUID);
    return nullptr;
}

CTask* McpFindTaskByNumber(CKalmoroDoc& doc, const QString& strUUID, const QString& strArgName, QString& strMessage,
                           qint64 nNumber)
{
    CMcpCallWatch::Tick();
    if (strUUID.isEmpty()) {
        strMessage = CMcpText::Format(34263, strArgName);
        return nullptr;
    }
    const CPack* pRoot = doc.m_pBase->m_pMainPack;
    if (nNumber > 0) {
        // Numbers are unique among the tasks; the part of a split task is the one whose
        // number matches, and it must carry the UUID.
        CTask* pTask = pRoot->GetTaskById(nNumber);
        if (pTask && pTask->GetUUID() == strUUID)
            return pTask;
        strMessage = CMcpText::Format(34264, strUUID, nNumber);
        return nullptr;
    }
    if (CTask* pTask = pRoot->GetTaskByUUID(strUUID))
        return pTask;
    strMessage = CMcpText::Format(34265, strUUID);
    return nullptr;
}

void McpSetConflictRolledBack(SMcpRequest& request, const QString& strLabel)
{
    McpSetLastErrorCode(u"conflict_rolled_back");
    if (!g_strCommandMessages.isEmpty())
        request.strError = CMcpText::Format(34251, strLabel, g_strCommandMessages);
    else
        request.strError = CMcpText::Format(34250, strLabel, g_strCommandMessages);
}

CMcpJson McpElementJson(const CShape& element)
{
    CMcpCallWatch::Tick();
    // The callers add up to some thirty members more: room for them from the start, so that
    // the member list is not copied again at every doubling (a tree holds one per task).
    constexpr size_t nMembers = 40;
    std::vector<std::pair<std::string, CMcpJson>> members;
    members.reserve(nMembers);
    members.emplace_back("uuid", McpJsonString(element.GetUUID()));
    members.emplace_back(
        "wbs", McpJsonString(element.m_nWbsCode < 0 ? QStringLiteral("*") : QString::number(element.m_nWbsCode)));
    members.emplace_back("number", CMcpJson::number(int64_t(element.GetId())));
    members.emplace_back("name", McpJsonString(element.GetName()));
    members.emplace_back("start", McpJsonString(McpFormatDateTime(element.GetStartTime())));
    members.emplace_back("finish", McpJsonString(McpFormatDateTime(element.GetFinishTime())));
    return CMcpJson::object(std::move(members));
}

void McpProgressJson(CMcpJson& object, const CTask& task)
{
    object["progressPercent"] = CMcpJson::number(RoundDouble(task.GetPercent() * 100.0, 1));
    object["effortHours"] = CMcpJson::number(double(task.GetLabourIntensity()) / 3600.0);
    object["effortDoneHours"] = CMcpJson::number(double(task.GetLabourIntensityDone()) / 3600.0);
}

void McpPositionRangeJson(CMcpJson& object, const CTask& task)
{
    object["earliestStart"] = McpJsonString(McpFormatDateTime(task.GetEarliestStart()));
    object["latestFinish"] = McpJsonString(McpFormatDateTime(task.GetLatestFinish()));
    object["startReserveHours"] = CMcpJson::number(double(task.GetStartTime() - task.GetEarliestStart()) / 3600.0);
    object["finishReserveHours"] = CMcpJson::number(double(task.GetLatestFinish() - task.GetFinishTime()) / 3600.0);
}

bool McpCheckPositionRange(const CPack& root, SMcpRequest& request)
{
    if (!g_settings.Builder.bReserve) {
        request.strError = QStringLiteral(
            "includePositionRange:true is not possible - the setting 'Earliest possible start, latest possible finish "
            "and free float' (Builder.bReserve) is switched off. Without it QP does not compute the position range. "
            "No MCP tool turns the setting on; it lives in the settings under 'Display in views'.");
        return false;
    }
    CTasks tasks;
    root.GetAllTasks(tasks);
    for (const CTask* pTask : tasks) {
        if (pTask->GetEarliestStart() == nNoEarliestStart || pTask->GetLatestFinish() == 0) {
            request.strError = QStringLiteral("includePositionRange:true is not possible - task '%1' (%2) carries no "
                                              "computed reserve values. The setting 'free float' (Builder.bReserve) "
                                              "is active, but the project has not been recalculated since.")
                                   .arg(pTask->GetName(), pTask->GetUUID());
            return false;
        }
    }
    return true;
}
