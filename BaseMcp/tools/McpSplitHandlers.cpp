// How a task can be split, and the split itself: at a time, at the completed part or into
// proportions. The cutting is the task's own (CTask::Split).
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpNameTables.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpToolFrame.h"
#include "foundation/McpText.h"
#include "foundation/NumberText.h"

#include <cmath>
#include <limits>

namespace
{
constexpr int nKindSplit = 23254;

// The split criteria, by kind.
const char16_t* const g_pszSplitCriteria[] = {u"percent", u"deliverable", u"effort", u"duration", u"cost"};

// The fractions of the parts of one split, in order; emptied from the front.
using CSplitUnits = QList<double>;

QString SplitCriterionList()
{
    return McpJoinKeywords(g_pszSplitCriteria, std::size(g_pszSplitCriteria));
}

int SplitCriterion(const QString& strName)
{
    for (int n = 0; n < int(std::size(g_pszSplitCriteria)); ++n) {
        if (strName == QStringView(g_pszSplitCriteria[n]))
            return n;
    }
    return -1;
}

// The task's total by a criterion: what a proportion of it is measured against.
double SplitTotal(const CTask& task, int nCriterion)
{
    switch (nCriterion) {
    case 0:
        return 100.0;
    case 1:
        return task.GetResource().GetPhysicalVolume();
    case 2:
        return task.GetLabourIntensityInUnits();
    case 3:
        return task.GetDurationInUnits();
    case 4:
        return task.GetCost(nullptr, nullptr, 0);
    default:
        return 0.0;
    }
}

// A UUID of the project or a subproject names no task: 34454 or 34455.
bool RefusePackUuid(CKalmoroDoc& doc, const QString& strUuid, SMcpRequest& request)
{
    CPack& main = *McpMainPack(doc);
    const CPack* pPack = main.GetPackByUUID(strUuid);
    if (!pPack)
        return true;
    request.strError = CMcpText::Format(pPack == &main ? 34454 : 34455, strUuid);
    return false;
}

CTask* FindSplitTask(CKalmoroDoc& doc, SMcpRequest& request)
{
    const QString strUuid = McpArgString(request.arguments, u"uuid");
    if (!RefusePackUuid(doc, strUuid, request))
        return nullptr;
    qint64 nNumber = 0;
    if (!McpArgInteger(request, u"number", 0, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                       nNumber))
        return nullptr;
    return McpFindTaskByNumber(doc, strUuid, QStringLiteral("uuid"), request.strError, nNumber);
}

// The task's resources of one kind (or of every kind for -1) as a filter.
void FillFilter(const CTask& task, int nKind, CResourceFilter& filter)
{
    task.AddResourcesToFilter(filter, 0);
    if (nKind < 0)
        return;
    for (int nOther = 0; nOther < 6; ++nOther) {
        if (nOther != nKind)
            filter.SelectAll(nOther, 0);
    }
    filter.SelectAll(nKind, 1);
}

CMcpJson ConflictsJson(CKalmoroDoc& doc, const CTask& task, int nKind, const QString& strKind)
{
    CResourceFilter filter;
    FillFilter(task, nKind, filter);
    CTasks tasks;
    McpMainPack(doc)->GetAllTasks(tasks);
    CMcpJson array = CMcpJson::array();
    size_t nIndex = 0;
    for (const CTask* pOther : tasks) {
        if (pOther == &task || pOther->m_timeStart <= task.m_timeStart || pOther->m_timeStart >= task.m_timeFinish)
            continue;
        if (!pOther->IsAnyResourceInFilter(filter))
            continue;
        CMcpJson conflict = CMcpJson::object();
        conflict["splitTime"] = McpJsonString(McpFormatDateTime(pOther->m_timeStart));
        conflict["uuid"] = McpJsonString(pOther->GetUUID());
        conflict["name"] = McpJsonString(pOther->GetName());
        QString strMatched = strKind;
        for (int nOne = 0; strMatched.isEmpty() && nOne < 6; ++nOne) {
            CResourceFilter one;
            FillFilter(task, nOne, one);
            if (pOther->IsAnyResourceInFilter(one))
                strMatched = McpCatalogTypeName(nOne);
        }
        if (!strMatched.isEmpty())
            conflict["resourceType"] = McpJsonString(strMatched);
        array[nIndex++] = conflict;
    }
    return array;
}

CMcpJson CriteriaJson(const CTask& task)
{
    CMcpJson array = CMcpJson::array();
    size_t nIndex = 0;
    for (int nCriterion = 0; nCriterion < int(std::size(g_pszSplitCriteria)); ++nCriterion) {
        const double dTotal = SplitTotal(task, nCriterion);
        if (!(dTotal > 0.0))
            continue;
        CMcpJson criterion = CMcpJson::object();
        criterion["criterion"] = McpJsonString(QStringView(g_pszSplitCriteria[nCriterion]));
        criterion["metric"] = McpJsonString(task.GetSplitUnitText(nCriterion));
        criterion["totalValue"] = CMcpJson::number(RoundDouble(dTotal, 2));
        array[nIndex++] = criterion;
    }
    return array;
}

// Whether the remainder r of the task is worth a part of its own.
bool KeepsRemainder(const CTask& task, int nCriterion, double dSum)
{
    const double dRest = 1.0 - dSum;
    switch (nCriterion) {
    case 0:
    case 1:
        return dSum < 1.0;
    case 2:
    case 3: {
        const qint64 nSeconds = nCriterion == 2 ? task.GetLabourIntensity() : task.GetDuration();
        const qint64 nRest = qint64(double(nSeconds) * dRest);
        const qint64 nMinutes = (nRest + 30) / 60;
        return nMinutes * 60 > 60;
    }
    case 4:
        return task.GetCost(nullptr, nullptr, 0) * dRest >= 0.01;
    default:
        return false;
    }
}

// The fractions of a split into proportions; false with the call's message.
bool ReadProportions(const CTask& task, SMcpRequest& request, CSplitUnits& units)
{
    const CMcpJson* pProportions = McpJsonFind(request.arguments, u"proportions");
    const CMcpJson* pCriterion = pProportions ? McpJsonFind(*pProportions, u"criterion") : nullptr;
    const CMcpJson* pValues = pProportions ? McpJsonFind(*pProportions, u"values") : nullptr;
    if (!pProportions || !pProportions->is_object() || !pCriterion || !pValues || !pValues->is_array()) {
        request.strError = CMcpText::Load(34466);
        return false;
    }
    const QString strCriterion = pCriterion->is_string() ? McpQString(pCriterion->as_string()) : QString();
    const int nCriterion = SplitCriterion(strCriterion);
    if (nCriterion < 0) {
        request.strError = CMcpText::Format(34467, strCriterion, SplitCriterionList());
        return false;
    }
    const double dTotal = SplitTotal(task, nCriterion);
    if (nCriterion > 0 && !(dTotal > 0.0)) {
        request.strError = CMcpText::Format(34468, strCriterion);
        return false;
    }
    double dSum = 0.0;
    for (const CMcpJson& value : pValues->as_array()) {
        if (!value.is_number()) {
            request.strError = CMcpText::Load(34469);
            return false;
        }
        const double dFraction = nCriterion == 0 ? value.as_double() / 100.0 : value.as_double() / dTotal;
        if (!(dFraction > 0.0)) {
            request.strError = CMcpText::Load(34470);
            return false;
        }
        dSum += dFraction;
        if (dSum > 1.0) {
            request.strError = CMcpText::Load(34471);
            return false;
        }
        units.append(dFraction);
    }
    if (KeepsRemainder(task, nCriterion, dSum))
        units.append(1.0 - dSum);
    if (units.size() < 2) {
        request.strError = CMcpText::Load(34472);
        return false;
    }
    return true;
}

// Cuts the task into the parts of the fractions; the task keeps the last one.
void CutIntoProportions(CTask& task, CSplitUnits units, bool bLink, bool bSameRow, QList<CTask*>& parts)
{
    while (units.size() > 1) {
        const double dShare = units.takeFirst();
        if (CTask* pPart = task.Split(1.0 - dShare, bLink, bSameRow))
            parts.append(pPart);
        double dSum = 0.0;
        for (const double dFraction : units)
            dSum += dFraction;
        if (dSum > 0.0) {
            for (double& dFraction : units)
                dFraction /= dSum;
        }
    }
}

CMcpJson PartsJson(const CTask& task, const QList<CTask*>& parts)
{
    CShapes children;
    task.m_pParent->GetChildrenSorted(children);
    CMcpJson array = CMcpJson::array();
    size_t nIndex = 0;
    for (const CShape* pChild : children) {
        if (pChild->IsPack() || !parts.contains(const_cast<CTask*>(static_cast<const CTask*>(pChild))))
            continue;
        CMcpJson part = McpElementJson(*pChild);
        part["durationHours"] = CMcpJson::number(double(pChild->GetDuration()) / 3600.0);
        part["progressPercent"] = CMcpJson::number(RoundDouble(pChild->GetPercent() * 100.0, 1));
        array[nIndex++] = part;
    }
    CMcpJson result = CMcpJson::object();
    result["count"] = CMcpJson::number(int64_t(nIndex));
    result["parts"] = array;
    return result;
}
} // namespace

void McpTaskSplitOptionsGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    CTask* pTask = FindSplitTask(doc, request);
    if (!pTask)
        return;
    const QString strKind = McpArgString(request.arguments, u"resourceType");
    int nKind = -1;
    if (!strKind.isEmpty()) {
        for (const SMcpCatalogType& row : g_mcpCatalogTypes) {
            if (strKind == QStringView(row.pszKeyword) && row.nKind <= 5)
                nKind = row.nKind;
        }
        if (nKind < 0) {
            request.strError = CMcpText::Format(34456, strKind);
            return;
        }
    }
    const double dPercent = pTask->GetPercent();
    const bool bTimeSheet = pTask->HasEmployeeTimeSheet();
    const bool bFree = !bTimeSheet && dPercent != 1.0;
    const bool bCompleted = dPercent > 0.0 && dPercent < 1.0;
    CMcpJson result = CMcpJson::object();
    result["uuid"] = McpJsonString(pTask->GetUUID());
    result["name"] = McpJsonString(pTask->GetName());
    result["splittable"] = CMcpJson::boolean(!bTimeSheet || bCompleted);
    result["timeSheet"] = CMcpJson::boolean(bTimeSheet);
    if (bTimeSheet && !bCompleted)
        result["reason"] = McpJsonString(CMcpText::Load(dPercent == 1.0 ? 34457 : 34458));
    if (bCompleted) {
        CMcpJson completed = CMcpJson::object();
        completed["splitTime"] = McpJsonString(McpFormatDateTime(pTask->GetProgressTime()));
        completed["progressPercent"] = CMcpJson::number(RoundDouble(dPercent * 100.0, 1));
        result["completedPart"] = completed;
    }
    CMcpJson starts = CMcpJson::array();
    if (bFree) {
        QList<CTask::SSplitPoint> points;
        pTask->GetSplitPoints(points, 0);
        size_t nIndex = 0;
        for (const CTask::SSplitPoint& point : points) {
            CMcpJson start = CMcpJson::object();
            start["splitTime"] = McpJsonString(McpFormatDateTime(point.time));
            starts[nIndex++] = start;
        }
    }
    result["shiftStarts"] = starts;
    result["conflicts"] = bFree ? ConflictsJson(doc, *pTask, nKind, strKind) : CMcpJson::array();
    result["criteria"] = bTimeSheet ? CMcpJson::array() : CriteriaJson(*pTask);
    request.result = result;
}

void McpTaskSplit(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    const CMcpJson& arguments = request.arguments;
    CTask* pTask = FindSplitTask(doc, request);
    if (!pTask)
        return;
    const bool bTime = McpArgPresent(arguments, u"splitTime");
    const bool bCompletedPart = McpArgPresent(arguments, u"completedPart");
    const bool bProportions = McpArgPresent(arguments, u"proportions");
    if (int(bTime) + int(bCompletedPart) + int(bProportions) != 1) {
        request.strError = CMcpText::Load(34459);
        return;
    }
    if (bCompletedPart && !McpArgBool(arguments, u"completedPart", false)) {
        request.strError = CMcpText::Load(34460);
        return;
    }
    const bool bLink = McpArgBool(arguments, u"linkParts", true);
    const bool bSameRow = McpArgBool(arguments, u"sameRow", true);
    if (!bProportions && (McpArgPresent(arguments, u"linkParts") || McpArgPresent(arguments, u"sameRow"))) {
        request.strError = CMcpText::Load(34461);
        return;
    }
    const double dPercent = pTask->GetPercent();
    if (dPercent == 1.0) {
        request.strError = CMcpText::Load(34462);
        return;
    }
    if (!bCompletedPart && pTask->HasEmployeeTimeSheet()) {
        request.strError = CMcpText::Load(34463);
        return;
    }
    if (bCompletedPart && dPercent == 0.0) {
        request.strError = CMcpText::Load(34464);
        return;
    }
    double dRatio = 0.0;
    CSplitUnits units;
    if (bTime) {
        qint64 timeSplit = 0;
        if (!McpParseDateTime(McpArgString(arguments, u"splitTime"), QStringLiteral("splitTime"), timeSplit,
                              request.strError))
            return;
        dRatio = pTask->GetPercentAtTime(timeSplit);
        if (!(dRatio > 0.0 && dRatio < 1.0)) {
            request.strError = CMcpText::Format(34465, McpFormatDateTime(pTask->m_timeStart),
                                                McpFormatDateTime(pTask->m_timeFinish));
            return;
        }
    } else if (bCompletedPart) {
        dRatio = pTask->GetPercentAtTime(pTask->GetProgressTime());
    } else if (!ReadProportions(*pTask, request, units)) {
        return;
    }

    const QString strTool = QStringLiteral("velmorax_task_split");
    if (!McpBeginCommand(doc, request, nKindSplit, strTool))
        return;
    QList<CTask*> parts = {pTask};
    if (bProportions)
        CutIntoProportions(*pTask, units, bLink, bSameRow, parts);
    else if (CTask* pPart = pTask->Split(dRatio, true, true))
        parts.append(pPart);
    McpMainPack(doc)->RebuildTime(0, true);
    McpEndCommand(doc, request, nKindSplit, strTool, PartsJson(*pTask, parts));
}
