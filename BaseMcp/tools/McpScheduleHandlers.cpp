// Rescheduling, dates from the tasks, WBS ordering and renumbering: each one bracket of its
// own command kind over the document's own operations.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/schedule/ArrangeNetwork.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpToolFrame.h"
#include "foundation/McpText.h"

namespace
{
constexpr int nKindRescheduleEarly = 23228;
constexpr int nKindRescheduleLate = 23253;
constexpr int nKindDatesFromTasks = 23285;
constexpr int nKindRenumber = 23201;

// Command kinds of the sort criteria, by criterion id.
constexpr int g_nSortKinds[] = {23256, 23258, 23257, 23279, 23280};

CMcpJson StatusDateJson(CKalmoroDoc& doc)
{
    return McpJsonString(McpFormatDateTime(doc.GetProjectPack()->m_timeStatus));
}

// The element reference with the dates before the change and whether they changed.
CMcpJson DatesChangeJson(const CPack& pack, qint64 timeStart, qint64 timeFinish)
{
    CMcpJson object = McpElementJson(pack);
    object["previousStart"] = McpJsonString(McpFormatDateTime(timeStart));
    object["previousFinish"] = McpJsonString(McpFormatDateTime(timeFinish));
    object["changed"] = CMcpJson::boolean(pack.m_timeStart != timeStart || pack.m_timeFinish != timeFinish);
    return object;
}

// The pack, when it is not the project, then every pack below it, each before its subpacks.
void CollectSubprojects(CPack& pack, bool bWithPack, QList<CPack*>& packs)
{
    if (bWithPack)
        packs.append(&pack);
    for (CPack* pChild : pack.m_packs)
        CollectSubprojects(*pChild, true, packs);
}
} // namespace

void McpProjectReschedule(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    QString strDirection = McpArgString(request.arguments, u"direction");
    if (strDirection.isEmpty())
        strDirection = QStringLiteral("early");
    const bool bLate = strDirection == u"late";
    if (!bLate && strDirection != u"early") {
        request.strError = CMcpText::Format(34295, strDirection);
        return;
    }
    const QString strTool = QStringLiteral("velmorax_project_reschedule");
    const int nKind = bLate ? nKindRescheduleLate : nKindRescheduleEarly;
    if (!McpBeginCommand(doc, request, nKind, strTool))
        return;
    CPack* pPack = doc.m_pBase->m_pPack ? doc.m_pBase->m_pPack : McpMainPack(doc);
    if (bLate)
        pPack->RebuildTimeBackward();
    else
        pPack->RebuildTime(2, false);
    if (!doc.EndCommand(nKind, false)) {
        McpSetConflictRolledBack(request, strTool);
        return;
    }
    CMcpJson result = McpElementJson(*McpMainPack(doc));
    result["direction"] = McpJsonString(strDirection);
    result["statusDate"] = StatusDateJson(doc);
    request.result = result;
}

void McpProjectDatesFromTasks(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    CPack& main = *McpMainPack(doc);
    if (main.m_bPortfolio) {
        request.strError = CMcpText::Load(34711);
        return;
    }
    const QString strTool = QStringLiteral("velmorax_project_dates_from_tasks");
    const qint64 timeStart = main.m_timeStart, timeFinish = main.m_timeFinish;
    if (!McpBeginCommand(doc, request, nKindDatesFromTasks, strTool))
        return;
    doc.KeepTimeFromTasks(&main);
    if (!doc.EndCommand(nKindDatesFromTasks, false)) {
        McpSetConflictRolledBack(request, strTool);
        return;
    }
    CMcpJson result = DatesChangeJson(main, timeStart, timeFinish);
    result["statusDate"] = StatusDateJson(doc);
    request.result = result;
}

void McpSubprojectDatesFromTasks(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    CPack& main = *McpMainPack(doc);
    const QString strUuid = McpArgString(request.arguments, u"uuid");
    const bool bRecursive = McpArgBool(request.arguments, u"recursive", false);
    if (!strUuid.isEmpty() && main.GetTaskByUUID(strUuid)) {
        request.strError = CMcpText::Format(34710, strUuid);
        return;
    }
    CPack* pTarget = strUuid.isEmpty() ? &main : main.GetPackByUUID(strUuid);
    if (!pTarget) {
        McpSetLastErrorCode(MCP_ERR_UNKNOWN_UUID);
        request.strError = CMcpText::Format(34262, strUuid);
        return;
    }
    if (pTarget == &main && (!strUuid.isEmpty() || !bRecursive)) {
        request.strError = CMcpText::Load(34709);
        return;
    }
    QList<CPack*> packs;
    if (bRecursive)
        CollectSubprojects(*pTarget, pTarget != &main, packs);
    else
        packs.append(pTarget);
    QList<std::pair<qint64, qint64>> previous;
    for (const CPack* pPack : packs)
        previous.append({pPack->m_timeStart, pPack->m_timeFinish});

    const QString strTool = QStringLiteral("velmorax_subproject_dates_from_tasks");
    if (!McpBeginCommand(doc, request, nKindDatesFromTasks, strTool))
        return;
    for (CPack* pPack : packs) {
        if (pPack->m_bFixTime)
            doc.KeepTimeFromTasks(pPack);
    }
    if (!doc.EndCommand(nKindDatesFromTasks, false)) {
        McpSetConflictRolledBack(request, strTool);
        return;
    }
    CMcpJson items = CMcpJson::array(size_t(packs.size()));
    qint64 nChanged = 0;
    for (qsizetype n = 0; n < packs.size(); ++n) {
        CMcpJson item = DatesChangeJson(*packs.at(n), previous.at(n).first, previous.at(n).second);
        item["fixed"] = CMcpJson::boolean(packs.at(n)->m_bFixTime != 0);
        nChanged += item.at("changed").as_bool() ? 1 : 0;
        items[size_t(n)] = item;
    }
    CMcpJson result = CMcpJson::object();
    result["items"] = items;
    result["changedCount"] = CMcpJson::number(int64_t(nChanged));
    request.result = result;
}

void McpProjectSort(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    const QString strCriterion = McpArgString(request.arguments, u"criterion");
    if (strCriterion.isEmpty()) {
        request.strError = CMcpText::Format(34296, McpSortCriterionList());
        return;
    }
    int nCriterion = -1;
    for (const SMcpKeyword& row : g_mcpSortCriteria) {
        if (strCriterion == QStringView(row.pszKeyword))
            nCriterion = row.nValue;
    }
    if (nCriterion < 0) {
        request.strError = CMcpText::Format(34297, strCriterion, McpSortCriterionList());
        return;
    }
    const QString strTool = QStringLiteral("velmorax_project_sort");
    const int nKind = g_nSortKinds[nCriterion];
    if (!McpBeginCommand(doc, request, nKind, strTool))
        return;
    doc.ArrangeWBS(nCriterion);
    if (!doc.EndCommand(nKind, false)) {
        McpSetConflictRolledBack(request, strTool);
        return;
    }
    CMcpJson result = McpElementJson(*McpMainPack(doc));
    result["criterion"] = McpJsonString(strCriterion);
    request.result = result;
}

void McpProjectRenumber(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    const QString strTool = QStringLiteral("velmorax_project_renumber");
    if (!McpBeginCommand(doc, request, nKindRenumber, strTool))
        return;
    CPack& main = *McpMainPack(doc);
    main.RenumberWbsCodes();
    if (!main.m_bPortfolio) {
        ArrangeNumber(&main);
        main.SortChildren();
    }
    McpEndCommand(doc, request, nKindRenumber, strTool, McpElementJson(main));
}
