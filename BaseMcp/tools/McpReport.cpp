#include "BaseMcp/tools/McpReport.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskLists.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpNameTables.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpResourceNames.h"
#include "BaseMcp/tools/McpYaml.h"
#include "foundation/McpText.h"
#include "foundation/NumberText.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace
{
constexpr unsigned nIdsNoPool = 34270;
constexpr unsigned nIdsAnalysisLimit = 34274;
constexpr unsigned nIdsVarianceLimit = 34275;
constexpr unsigned nIdsConflictLimit = 34276;
constexpr unsigned nIdsNoVarianceView = 34277;
constexpr unsigned nIdsBaselineMissing = 34278;
constexpr unsigned nIdsNoAnalysisView = 34279;
constexpr unsigned nIdsNoBaselines = 34387;
constexpr unsigned nIdsUnknownCategory = 34389;
constexpr int nAllCategories = 7;
constexpr int nCrossProjectCategory = 6;
constexpr int nProjectLevel = 9;

// --- shared parts ---------------------------------------------------------------------

struct STimeWindow2 {
    qint64 tStart = 0;
    qint64 tEnd = 0;
    bool bFilter = false;
};

// The time filter of the view when it has both ends, else the current pack's span.
STimeWindow2 ReportWindow(const CBase& base)
{
    STimeWindow2 window;
    if (base.m_pSnippet && base.m_pSnippet[0] != 0 && base.m_pSnippet[1] != 0) {
        window.tStart = base.m_pSnippet[0];
        window.tEnd = base.m_pSnippet[1];
        window.bFilter = true;
        return window;
    }
    const CPack* pPack = base.m_pPack ? base.m_pPack : base.m_pMainPack;
    window.tStart = pPack->m_timeStart;
    window.tEnd = pPack->GetLastFinishTime();
    return window;
}

void ComposeWindow(QString& strText, const STimeWindow2& window)
{
    McpYamlLine(strText, u"from", McpYamlDate(window.tStart));
    McpYamlLine(strText, u"to", McpYamlDate(window.tEnd));
    McpYamlLine(strText, u"timeFilterActive", window.bFilter ? u"true" : u"false");
}

// "key:" at the start of a line and the indented entry lines, or "key: []".
void ComposeList(QString& strText, QStringView strKey, const QString& strLines)
{
    strText += strKey;
    strText += strLines.isEmpty() ? QStringView(u": []\n") : QStringView(u":\n");
    strText += strLines;
}

// ", key: value" with the number rounded; nothing for a value that is not finite.
void AddRounded(QString& strTarget, QStringView strKey, double dValue, int nDecimals, bool bFirst = false)
{
    McpYamlAddNumber(strTarget, strKey, RoundDouble(dValue, nDecimals), bFirst);
}

// The smallest step of the finest scale row in seconds, by level (three header rows).
qint64 MinimalScaleStep(int nLevel)
{
    if (nLevel <= 0)
        return 14515200;
    if (nLevel <= 3)
        return 7257600;
    if (nLevel <= 6)
        return 2332800;
    if (nLevel <= 9)
        return 518400;
    if (nLevel <= 12)
        return 86400;
    if (nLevel <= 15)
        return 28800;
    if (nLevel <= 18)
        return 3600;
    return 600;
}

// --- analysis report ----------------------------------------------------------------------

struct SMcpAnalysisWriter {
    explicit SMcpAnalysisWriter(CKalmoroDoc& docIn) : doc(docIn) {}
    CKalmoroDoc& doc;
    CResourceReference* pPool = nullptr;
    CResourceInfos* pInfos = nullptr;
    const CShape* pShape = nullptr;
    SItemValueSource source;
    bool bCapacity = false;
    bool bMaterial = false;
    bool bMachineCapacity = false;
    int nOfferKind = 2;
    int nDisplay = 0;
    int nItems = 0;
    std::vector<std::pair<qint64, qint64>> steps;
    QSet<qint64> setIds[9];
    QString strReferences[9];
    QSet<qint64> setProjects;
    QString strProjects;
    QString strItems;
    QString strError;
    qint64 slots[9] = {};
    QString strProjectUuid;
};

void ReportReference(SMcpAnalysisWriter& writer, int nKind, qint64 nId)
{
    if (writer.setIds[nKind].contains(nId))
        return;
    writer.setIds[nKind].insert(nId);
    const QString strName = nKind <= 5 ? writer.pPool->GetResourceName(nKind, int(nId), 0, 0)
                                       : writer.pPool->GetResourceGroupName(nKind, int(nId));
    QString strLine = QStringLiteral("  - { id: %1, name: %2").arg(nId).arg(McpYamlScalar(strName));
    if (nKind == 2 || nKind == 5) {
        const int nTeam = writer.pPool->GetTeamId(nKind, int(nId));
        if (nTeam != -1) {
            ReportReference(writer, 1, nTeam);
            strLine += QStringLiteral(", teamId: %1").arg(nTeam);
        }
    }
    strLine += u" }\n";
    writer.strReferences[nKind] += strLine;
}

QString ReportProject(SMcpAnalysisWriter& writer, qint64 nPackId)
{
    CPack* pMain = writer.doc.m_pBase->m_pMainPack;
    CPack* pPack = pMain->m_nId == nPackId ? pMain : pMain->GetPackById(nPackId);
    if (!pPack)
        return QString();
    if (pPack->m_strUUID.isEmpty())
        pPack->EnsureUUIDs();
    if (!writer.setProjects.contains(nPackId)) {
        writer.setProjects.insert(nPackId);
        writer.strProjects += QStringLiteral("  - { uuid: %1, name: %2 }\n")
                                  .arg(McpYamlScalar(pPack->m_strUUID.ToText()), McpYamlScalar(pPack->m_strName));
    }
    return pPack->m_strUUID;
}

double MaterialSum(const CResourceInfo& info, qint64 tFrom, qint64 tTo)
{
    double dSum = 0.0;
    for (const CResourceAmount* pAmount : info.m_amounts) {
        if (pAmount->m_tTime >= tTo)
            break;
        if (pAmount->m_tTime >= tFrom)
            dSum += pAmount->m_dAmount;
    }
    return dSum;
}

void ReportLeaf(SMcpAnalysisWriter& writer, const CResourceInfo& info)
{
    const QList<int> members = writer.bCapacity ? info.m_mapMemberQuantitys.GetSortedIds() : QList<int>();
    for (const auto& [tFrom, tTo] : writer.steps) {
        if (!writer.strError.isEmpty())
            return;
        const double dValue = writer.bMaterial
                                  ? MaterialSum(info, tFrom, tTo)
                                  : info.m_quantitysDemand.GetItemValue(writer.source, writer.nDisplay, tFrom, tTo,
                                                                        info.m_nKind, info.m_nResourceId);
        const double dSupply = writer.bMaterial
                                   ? 0.0
                                   : info.m_mapMemberQuantitys.GetItemValue(writer.pInfos->m_steps, writer.source,
                                                                            writer.nDisplay, tFrom, tTo);
        if (dValue == 0 && dSupply == 0)
            continue;
        if (++writer.nItems > g_nMcpReportLimit) {
            writer.strError = CMcpText::Format(nIdsAnalysisLimit, g_nMcpReportLimit);
            return;
        }
        QString strLine = QStringLiteral("  - { from: %1, to: %2").arg(McpYamlDate(tFrom), McpYamlDate(tTo));
        McpYamlAddNumber(strLine, u"value", dValue);
        if (writer.bCapacity && (writer.nDisplay == 2 || writer.nDisplay == 3)) {
            const double dFactor = writer.pInfos->GetCapacityFactor(writer.nDisplay, writer.pShape, tFrom, tTo,
                                                                    info.m_nKind, info.m_nResourceId);
            McpYamlAddNumber(strLine, u"percent", dValue * dFactor * 100.0);
        }
        for (int nKind = 0; nKind < 9; ++nKind)
            if (writer.slots[nKind] != 0)
                strLine += QStringLiteral(", %1: %2").arg(McpYamlIdKey(nKind)).arg(writer.slots[nKind]);
        if (!writer.strProjectUuid.isEmpty())
            strLine += QStringLiteral(", projectUuid: ") + McpYamlScalar(writer.strProjectUuid);
        QString strOffers;
        for (const int nMember : members) {
            const CResourceQuantitysCache* pCurve = info.m_mapMemberQuantitys.Find(nMember);
            const double dOffer = pCurve ? pCurve->GetItemValue(writer.source, writer.nDisplay, tFrom, tTo, 6, -1) : 0;
            const std::optional<QString> strOffer = McpYamlNumber(dOffer);
            if (dOffer == 0 || !strOffer)
                continue;
            if (!strOffers.isEmpty())
                strOffers += u", ";
            strOffers += QStringLiteral("{ %1: %2, value: %3 }")
                             .arg(writer.bMachineCapacity ? u"machineId" : u"employeeId")
                             .arg(nMember)
                             .arg(*strOffer);
            ReportReference(writer, writer.nOfferKind, nMember);
        }
        if (!strOffers.isEmpty())
            strLine += QStringLiteral(", offers: [ ") + strOffers + QStringLiteral(" ]");
        strLine += u" }\n";
        writer.strItems += strLine;
    }
}

void ReportItems(SMcpAnalysisWriter& writer, const CMapResourceNode2D& rows, int nDepth)
{
    QList<qint64> keys;
    for (const auto& entry : rows)
        keys.append(entry.key);
    std::sort(keys.begin(), keys.end());
    for (const qint64 nKey : keys) {
        CMapResourceNode* pNodes = nullptr;
        if (!rows.Lookup(nKey, pNodes) || !pNodes)
            continue;
        QList<CResourceNode*> nodes;
        pNodes->GetSortedList(nodes);
        for (const CResourceNode* pNode : nodes) {
            if (!writer.strError.isEmpty())
                return;
            if (nDepth == 0) {
                std::fill(std::begin(writer.slots), std::end(writer.slots), 0);
                writer.strProjectUuid.clear();
            }
            const int nLevel = pNode->m_nLevelKind;
            if (nLevel == nProjectLevel) {
                writer.strProjectUuid = ReportProject(writer, nKey);
            } else if (nLevel >= 0 && nLevel < 9) {
                ReportReference(writer, nLevel, nKey);
                writer.slots[nLevel] = nKey;
            }
            if (pNode->m_pInfo)
                ReportLeaf(writer, *pNode->m_pInfo);
            else
                ReportItems(writer, pNode->m_children, nDepth + 1);
        }
    }
}

// The scale steps over the window, as the view's finest header row cuts them.
std::vector<std::pair<qint64, qint64>> ScaleSteps(const CConfig& config, qint64 tStart, qint64 tEnd)
{
    std::vector<std::pair<qint64, qint64>> steps;
    const qint64 nMinimal = MinimalScaleStep(config.GetScalePosTime());
    qint64 tFrom = config.GetPrevScaleTime(tStart, -1);
    qint64 tTo = config.GetNextScaleTime(tFrom + 1, -1);
    while (tFrom < tEnd) {
        // A boundary that does not advance would never end the walk.
        if (tTo <= tFrom)
            tTo = tFrom + nMinimal;
        steps.emplace_back(tFrom, tTo);
        tFrom = tTo;
        tTo = config.GetNextScaleTime(tFrom + nMinimal, -1);
    }
    return steps;
}

bool IsAnalysisView(int nView)
{
    return (nView >= 4 && nView <= 9) || nView == 12 || nView == 13;
}

// --- variance report ----------------------------------------------------------------------

struct SMcpVarianceWriter {
    int nView = 3;
    STimeWindow2 window;
    qint64 nUnit = 1;
    QString strElements;
    int nElements = 0;
    QString strError;
};

double DurationHours(const CShape& shape, const CShape& context)
{
    if (!shape.IsPack())
        return double(shape.GetDuration()) / 3600.0;
    CResourceReference* pPool = context.GetReference();
    if (!pPool) {
        for (const CPack* pParent = context.m_pParent; pParent && !pPool; pParent = pParent->m_pParent)
            pPool = pParent->GetReference();
    }
    CCalendar* pCalendar = pPool ? pPool->GetCalendar(context.GetCalendarId(true), 1, 6, -1) : nullptr;
    if (!pCalendar)
        return double(shape.m_timeFinish - shape.m_timeStart) / 3600.0;
    return double(pCalendar->GetDuration(nullptr, shape.m_timeStart, shape.m_timeFinish)) / 3600.0;
}

QString ValueBlock(const SMcpVarianceWriter& writer, const CShape& shape, const CShape& context, bool bProgress)
{
    QString strBlock = QStringLiteral("{ ");
    if (writer.nView == 3) {
        strBlock += QStringLiteral("start: %1, finish: %2")
                        .arg(McpYamlDate(shape.m_timeStart), McpYamlDate(shape.m_timeFinish));
        McpYamlAddNumber(strBlock, u"durationHours", DurationHours(shape, context));
    } else if (writer.nView == 16) {
        AddRounded(strBlock, u"effort", double(shape.GetLabourIntensity()) / double(writer.nUnit), 2, true);
        if (bProgress) {
            AddRounded(strBlock, u"effortDone", double(shape.GetLabourIntensityDone()) / double(writer.nUnit), 2);
            AddRounded(strBlock, u"progressPercent", shape.GetPercent() * 100.0, 1);
        }
    } else {
        AddRounded(strBlock, u"cost", shape.GetCost(nullptr, nullptr, 0), 2, true);
    }
    return strBlock + QStringLiteral(" }");
}

QString DifferenceBlock(const SMcpVarianceWriter& writer, const CShape& actual, const CShape& baseline)
{
    QString strBlock = QStringLiteral("{ ");
    if (writer.nView == 3) {
        McpYamlAddNumber(strBlock, u"startHours", double(actual.m_timeStart - baseline.m_timeStart) / 3600.0, true);
        McpYamlAddNumber(strBlock, u"finishHours", double(actual.m_timeFinish - baseline.m_timeFinish) / 3600.0);
        McpYamlAddNumber(strBlock, u"durationHours", DurationHours(actual, actual) - DurationHours(baseline, actual));
    } else if (writer.nView == 16) {
        AddRounded(strBlock, u"effort",
                   double(actual.GetLabourIntensity() - baseline.GetLabourIntensity()) / double(writer.nUnit), 2, true);
    } else {
        AddRounded(strBlock, u"cost", actual.GetCost(nullptr, nullptr, 0) - baseline.GetCost(nullptr, nullptr, 0), 2,
                   true);
    }
    return strBlock + QStringLiteral(" }");
}

bool Overlaps(const CShape* pShape, const STimeWindow2& window)
{
    return pShape && pShape->m_timeStart < window.tEnd && window.tStart < pShape->m_timeFinish;
}

void VarianceElements(SMcpVarianceWriter& writer, CShape& shape, bool bProject)
{
    if (!writer.strError.isEmpty())
        return;
    const CShape* pBaseline = shape.IsPack() ? static_cast<const CShape*>(static_cast<CPack&>(shape).GetPlanPack())
                                             : static_cast<const CShape*>(static_cast<CTask&>(shape).GetPlanTask());
    if (!writer.window.bFilter || Overlaps(&shape, writer.window) || Overlaps(pBaseline, writer.window)) {
        if (++writer.nElements > g_nMcpReportLimit) {
            writer.strError = CMcpText::Format(nIdsVarianceLimit, g_nMcpReportLimit);
            return;
        }
        const QString strType = bProject         ? QStringLiteral("project")
                                : shape.IsPack() ? QStringLiteral("subproject")
                                                 : QStringLiteral("task");
        QString strLine = QStringLiteral("  - { uuid: %1, wbs: %2, name: %3, type: %4")
                              .arg(McpYamlScalar(shape.m_strUUID.ToText()), McpYamlWbs(shape),
                                   McpYamlScalar(shape.m_strName), strType);
        if (pBaseline) {
            strLine += QStringLiteral(", baseline: ") + ValueBlock(writer, *pBaseline, shape, false);
            strLine += QStringLiteral(", actual: ") + ValueBlock(writer, shape, shape, true);
            strLine += QStringLiteral(", variance: ") + DifferenceBlock(writer, shape, *pBaseline);
        } else {
            strLine += QStringLiteral(", baselineMissing: true, actual: ") + ValueBlock(writer, shape, shape, true);
        }
        writer.strElements += strLine + QStringLiteral(" }\n");
    }
    if (!shape.IsPack())
        return;
    CShapes children;
    static_cast<CPack&>(shape).GetChildrenSorted(children);
    for (CShape* pChild : children)
        VarianceElements(writer, *pChild, false);
}

const CPlan* FindPlan(const CPack& main, qint64 nNumber)
{
    for (const CPlan* pPlan : main.m_plans)
        if (pPlan->m_nId == nNumber)
            return pPlan;
    return nullptr;
}

// --- conflict report ----------------------------------------------------------------------

QString CategoryKeyword(int nCategory)
{
    for (const SMcpConflictCategory& category : g_mcpConflictCategories)
        if (category.nCategory == nCategory)
            return QString::fromUtf16(category.pszKeyword);
    return QString();
}

QString ConflictTaskRow(const CTask& task, int nCategory, qint64 nUnit)
{
    QString strLine = QStringLiteral("  - { uuid: %1, wbs: %2, number: %3, name: %4, code: %5, conflictText: %6")
                          .arg(McpYamlScalar(task.m_strUUID.ToText()), McpYamlWbs(task))
                          .arg(task.GetId())
                          .arg(McpYamlScalar(task.m_strName), McpYamlScalar(task.m_strCode),
                               McpYamlScalar(task.GetConflictText(nCategory)));
    AddRounded(strLine, u"effortHours", double(task.GetLabourIntensity()) / 3600.0, 2);
    AddRounded(strLine, u"effortCompensatorHours", double(task.GetLabourIntensityCompensator()) / 3600.0, 2);
    AddRounded(strLine, u"durationHours", double(task.GetDuration()) / 3600.0, 2);
    strLine +=
        QStringLiteral(", start: %1, finish: %2").arg(McpYamlDate(task.m_timeStart), McpYamlDate(task.m_timeFinish));
    AddRounded(strLine, u"employeeBalanceHours", double(nUnit) * task.GetEmployeeBalance(nullptr, 0) / 3600.0, 2);
    AddRounded(strLine, u"machineBalanceHours", double(nUnit) * task.GetMachineBalance(nullptr) / 3600.0, 2);
    return strLine + QStringLiteral(" }\n");
}

QString LinkEnd(QStringView strPrefix, const QString& strUuid, const CTask* pTask)
{
    QString strText =
        QStringLiteral("%1TaskUuid: %2, %1TaskLoaded: %3")
            .arg(strPrefix, McpYamlScalar(strUuid), pTask ? QStringLiteral("true") : QStringLiteral("false"));
    if (pTask) {
        const CPack* pParent = pTask->m_pParent;
        const QString strProject = !pParent || pParent->m_bPortfolio || pParent->m_bCombine
                                       ? pTask->m_strName
                                       : (pParent->GetProject() ? pParent->GetProject()->m_strName : pTask->m_strName);
        strText += QStringLiteral(", %1Project: %2, %1TaskName: %3")
                       .arg(strPrefix, McpYamlScalar(strProject),
                            McpYamlScalar(pTask->GetNumberText() + u' ' + pTask->m_strName));
    }
    return strText;
}

QString ConflictLinkRow(const CSerial& link, const CTask* pStart, const CTask* pFinish)
{
    QString strLine = QStringLiteral("  - { ") + LinkEnd(u"start", link.m_strStartUuid, pStart) + QStringLiteral(", ") +
                      LinkEnd(u"finish", link.m_strFinishUuid, pFinish);
    strLine += QStringLiteral(", start: %1, finish: %2")
                   .arg(McpYamlDate(link.m_nTimeStored), McpYamlDate(link.m_nTimeOtherEnd));
    // The float: the time between the two anchors, read from the loaded tasks where they are.
    const qint64 tStart = pStart ? CSerial::GetStartAnchor(pStart, link.m_nTypeLink) : link.m_nTimeStored;
    const qint64 tFinish = pFinish ? CSerial::GetFinishAnchor(pFinish, link.m_nTypeLink) : link.m_nTimeOtherEnd;
    const qint64 nReserve = tFinish - tStart;
    const qint64 nDelay = link.GetDelayTime();
    AddRounded(strLine, u"reserveHours", double(nReserve) / 3600.0, 2);
    AddRounded(strLine, u"delayHours", double(nDelay) / 3600.0, 2);
    strLine += nReserve < nDelay ? u", conflict: true }\n" : u", conflict: false }\n";
    return strLine;
}

void SetReport(SMcpRequest* pRequest, const QString& strText)
{
    pRequest->strText = strText;
    pRequest->result = CMcpJson::object();
    pRequest->result["yaml"] = McpJsonString(strText);
}
} // namespace

bool McpBuildAnalysisReport(CKalmoroDoc& doc, QString& strText, QString& strMessage)
{
    CBase& base = *doc.m_pBase;
    const int nView = base.GetControl();
    if (!IsAnalysisView(nView) || !base.m_pResourceInfos) {
        strMessage = CMcpText::Load(nIdsNoAnalysisView);
        return false;
    }
    CPack* pMain = base.m_pMainPack;
    SMcpAnalysisWriter writer(doc);
    writer.pPool = pMain->GetReference();
    if (!writer.pPool) {
        strMessage = CMcpText::Load(nIdsNoPool);
        return false;
    }
    const CControlConfig& layout = *base.GetControlConfig(false);
    writer.pInfos = base.m_pResourceInfos;
    writer.pShape = base.m_pPack ? base.m_pPack : pMain;
    writer.pShape->GetItemValueSource(writer.source);
    writer.bCapacity = nView == 12 || nView == 13;
    writer.bMaterial = nView == 7;
    writer.bMachineCapacity = nView == 13;
    writer.nOfferKind = nView == 12 ? 2 : 5;
    writer.nDisplay = layout.m_nResourceView;
    const STimeWindow2 window = ReportWindow(base);
    writer.steps = ScaleSteps(pMain->m_config.Peek(), window.tStart, window.tEnd);
    ReportItems(writer, writer.pInfos->m_mapResourceNodes, 0);
    if (!writer.strError.isEmpty()) {
        strMessage = writer.strError;
        return false;
    }
    QList<int> levels;
    CStructureHelper::Instance().GetLayoutStructureTypes(levels, nView, layout);
    QStringList names;
    for (const int nLevel : levels)
        names.append(CMcpResourceNames::NameFromLevel(nLevel));
    strText = QStringLiteral("report:\n");
    McpYamlLine(strText, u"view", CMcpResourceNames::NameFromControl(nView));
    McpYamlLine(strText, u"grouping", u'[' + names.join(u", ") + u']');
    McpYamlLine(strText, u"display", CMcpResourceNames::NameFromDisplay(writer.nDisplay));
    ComposeWindow(strText, window);
    for (int nKind = 0; nKind < 9; ++nKind)
        if (!writer.strReferences[nKind].isEmpty())
            ComposeList(strText, McpYamlListKey(nKind), writer.strReferences[nKind]);
    if (!writer.strProjects.isEmpty())
        ComposeList(strText, u"projects", writer.strProjects);
    ComposeList(strText, u"items", writer.strItems);
    return true;
}

bool McpBuildVarianceReport(CKalmoroDoc& doc, QString& strText, QString& strMessage)
{
    CBase& base = *doc.m_pBase;
    const int nView = base.GetControl();
    if (nView != 3 && nView != 16 && nView != 17) {
        strMessage = CMcpText::Load(nIdsNoVarianceView);
        return false;
    }
    CPack* pMain = base.m_pMainPack;
    if (pMain->m_plans.IsEmpty()) {
        strMessage = CMcpText::Load(nIdsNoBaselines);
        return false;
    }
    const CPlan* pSelected = pMain->m_nPlanSelect != 0 ? FindPlan(*pMain, pMain->m_nPlanSelect) : nullptr;
    if (pMain->m_nPlanSelect != 0 && !pSelected) {
        strMessage = CMcpText::Load(nIdsBaselineMissing);
        return false;
    }
    SMcpVarianceWriter writer;
    writer.nView = nView;
    writer.nUnit = std::max<qint64>(pMain->GetVolumeUnitSeconds(), 1);
    if (writer.nUnit < 2)
        writer.nUnit = 1;
    writer.window = ReportWindow(base);
    CPack* pCurrent = base.m_pPack ? base.m_pPack : pMain;
    VarianceElements(writer, *pCurrent, pCurrent == pMain);
    if (!writer.strError.isEmpty()) {
        strMessage = writer.strError;
        return false;
    }
    strText = QStringLiteral("report:\n");
    McpYamlLine(strText, u"view", CMcpResourceNames::NameFromControl(nView));
    McpYamlLine(strText, u"baseline",
                pSelected ? QStringLiteral("{ number: %1, dynamic: false, name: %2 }")
                                .arg(pSelected->m_nId)
                                .arg(McpYamlScalar(pSelected->m_strName))
                          : QStringLiteral("{ number: 0, dynamic: true }"));
    ComposeWindow(strText, writer.window);
    ComposeList(strText, u"elements", writer.strElements);
    return true;
}

bool McpBuildConflictReport(CKalmoroDoc& doc, int nCategory, QString& strText, QString& strMessage)
{
    CPack* pMain = doc.m_pBase->m_pMainPack;
    qint64 nUnit = pMain->GetVolumeUnitSeconds();
    if (nUnit < 2)
        nUnit = 1;
    strText = QStringLiteral("report:\n");
    McpYamlLine(strText, u"statusDate", McpYamlDate(pMain->m_timeStatus));
    McpYamlLine(strText, u"portfolio", pMain->m_bPortfolio ? u"true" : u"false");
    McpYamlLine(strText, u"category", nCategory == nAllCategories ? QStringLiteral("all") : CategoryKeyword(nCategory));

    pMain->m_nViewOrder = 0;
    CTasks tasks;
    for (CTask* pTask : pMain->m_tasks) {
        pTask->m_nViewOrder = 0;
        tasks.AddTail(pTask);
    }
    for (CPack* pPack : pMain->m_packs) {
        pPack->SetViewOrderAll(0);
        pPack->GetAllTasks(tasks);
    }
    int nEntries = 0;
    const auto count = [&]() {
        if (++nEntries <= g_nMcpReportLimit)
            return true;
        strMessage = CMcpText::Format(nIdsConflictLimit, g_nMcpReportLimit);
        return false;
    };
    for (int nKind = 1; nKind <= 5; ++nKind) {
        if (nCategory != nAllCategories && nCategory != nKind)
            continue;
        QString strLines;
        for (const CTask* pTask : tasks) {
            if (pTask->GetConflictState(nKind) == 0)
                continue;
            if (!count())
                return false;
            strLines += ConflictTaskRow(*pTask, nKind, nUnit);
        }
        ComposeList(strText, McpConflictCategoryName(nKind), strLines);
    }
    if (nCategory == nAllCategories || nCategory == nCrossProjectCategory) {
        QString strLines;
        for (const CSerial* pLink : doc.m_aDBLinks) {
            const CTask* pStart = pMain->GetTaskByUUID(pLink->m_strStartUuid);
            const CTask* pFinish = pMain->GetTaskByUUID(pLink->m_strFinishUuid);
            if (!pStart && !pFinish)
                continue;
            if (!count())
                return false;
            strLines += ConflictLinkRow(*pLink, pStart, pFinish);
        }
        ComposeList(strText, McpConflictCategoryName(nCrossProjectCategory), strLines);
    }
    return true;
}

void McpAnalysisReportGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    QString strText;
    if (McpBuildAnalysisReport(*pDoc, strText, pRequest->strError))
        SetReport(pRequest, strText);
}

void McpVarianceReportGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    QString strText;
    if (McpBuildVarianceReport(*pDoc, strText, pRequest->strError))
        SetReport(pRequest, strText);
}

void McpProjectConflictList(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    int nCategory = nAllCategories;
    if (McpArgPresent(pRequest->arguments, u"category")) {
        const QString strValue = McpArgString(pRequest->arguments, u"category");
        nCategory = 0;
        for (const SMcpConflictCategory& category : g_mcpConflictCategories)
            if (strValue == QStringView(category.pszKeyword))
                nCategory = category.nCategory;
        if (nCategory == 0) {
            pRequest->strError = CMcpText::Format(nIdsUnknownCategory, strValue, McpConflictCategoryList());
            return;
        }
    }
    QString strText;
    if (McpBuildConflictReport(*pDoc, nCategory, strText, pRequest->strError))
        SetReport(pRequest, strText);
}
