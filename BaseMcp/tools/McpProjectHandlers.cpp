// A new project in place of the open document, and the header data of the open project.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpToolFrame.h"
#include "foundation/McpText.h"

#include <limits>

namespace
{
constexpr int nKindProjectProperties = 23223;
const QString g_strCreate = QStringLiteral("velmorax_project_create");
const QString g_strUpdate = QStringLiteral("velmorax_project_update");

// The document forgets the server project it was bound to and holds no server lock.
void ForgetServerBinding(CKalmoroDoc& doc)
{
    doc.m_mapProjectLock.RemoveAllDelete();
    doc.m_mapProjectFile.RemoveAll();
    doc.m_strlstMcpHinweise.RemoveAll();
    doc.m_strlstSkipped.RemoveAll();
    doc.m_pLock->Unlock();
    doc.m_nProjectId = -1;
    doc.m_nVersionId = -1;
    doc.m_nPortfolioId = -1;
    doc.m_strProjectName.clear();
    const CResourceReference* pPool = McpMainPack(doc)->GetReference();
    doc.m_pBase->m_typeSource = pPool && pPool->IsDB() ? 6 : 0;
}

// The text of up to three elements outside the new period (message 34286).
QString OutsideElementsText(const QList<const CShape*>& outside)
{
    QStringList parts;
    for (qsizetype n = 0; n < outside.size() && n < 3; ++n) {
        const CShape* pShape = outside.at(n);
        parts.append(QStringLiteral("%1 '%2' (%3 \u2013 %4)")
                         .arg(pShape->GetUUID(), pShape->GetName(), McpFormatDateTime(pShape->m_timeStart),
                              McpFormatDateTime(pShape->m_timeFinish)));
    }
    return CMcpText::Format(34286, qint64(outside.size()), parts.join(QStringLiteral("; ")),
                            outside.size() > 3 ? QStringLiteral("; \u2026") : QString());
}

// The finest period step of the pool calendars, at most an hour.
qint64 FinestCalendarStep(CPack& main)
{
    CResourceReference* pPool = main.GetReference();
    const qint64 nStep = pPool ? pPool->GetCalendarTimeStep() : 3600;
    return std::min<qint64>(nStep, 3600);
}

bool IsAllowedStep(qint64 nSeconds, qint64 nFinest)
{
    static const qint64 chain[] = {60, 300, 600, 900, 1800, 3600};
    if (nFinest < 60)
        return false;
    return std::find(std::begin(chain), std::end(chain), nSeconds) != std::end(chain) && nSeconds <= nFinest;
}

int UnitIndex(const QString& strName)
{
    for (int n = 0; n < 5; ++n) {
        if (strName.compare(McpDurationUnitName(n), Qt::CaseInsensitive) == 0)
            return n;
    }
    return -1;
}

// Everything the update reads, checked before the bracket opens.
struct SProjectUpdate {
    QString strName;
    bool bStart = false, bFinish = false;
    qint64 timeStart = 0, timeFinish = 0;
    bool bCalendar = false, bColor = false, bPrimaryColor = false;
    bool bCategory = false, bStatus = false, bCustomer = false, bPriority = false, bPlan = false;
    qint64 nCalendar = 0, nCategory = 0, nStatus = 0, nCustomer = 0, nPlan = 0;
    quint32 nColor = 0;
    double dPriority = 0.0;
    bool bMode = false, bSwitch = false, bStep = false, bDurationUnit = false, bQuantityUnit = false;
    int nTrusted = 0, nDurationUnit = 0, nQuantityUnit = 0;
    bool bSwitchValue = true;
    qint64 nStepSeconds = 0;
};

bool ReadIds(SMcpRequest& request, CPack& main, SProjectUpdate& update)
{
    const CMcpJson& arguments = request.arguments;
    const auto present = [&](const char16_t* pszKey) { return McpArgPresent(arguments, pszKey); };
    const qint64 nIntMin = std::numeric_limits<int>::min(), nIntMax = std::numeric_limits<int>::max();
    update.bCalendar = present(u"calendarId");
    update.bColor = present(u"color");
    update.bPrimaryColor = present(u"primaryColor");
    update.bCategory = present(u"categoryId");
    update.bStatus = present(u"statusId");
    update.bCustomer = present(u"customerId");
    update.bPriority = present(u"priority");
    update.bPlan = present(u"planningVariant");
    if (!McpArgInteger(request, u"calendarId", 0, nIntMin, nIntMax, update.nCalendar) ||
        !McpArgInteger(request, u"categoryId", 0, nIntMin, nIntMax, update.nCategory) ||
        !McpArgInteger(request, u"statusId", 0, nIntMin, nIntMax, update.nStatus) ||
        !McpArgInteger(request, u"customerId", 0, nIntMin, nIntMax, update.nCustomer) ||
        !McpArgInteger(request, u"planningVariant", 0, std::numeric_limits<qint64>::min(),
                       std::numeric_limits<qint64>::max(), update.nPlan))
        return false;
    update.dPriority = McpArgNumber(arguments, u"priority", 0.0);
    if (main.m_bPortfolio) {
        if (update.bPlan) {
            request.strError = CMcpText::Load(34698);
            return false;
        }
        if (update.bCategory || update.bStatus || update.bCustomer || update.bPriority) {
            request.strError = CMcpText::Load(34289);
            return false;
        }
    }
    CResourceReference* pPool = main.GetReference();
    CResourceReference empty;
    CResourceReference& pool = pPool ? *pPool : empty;
    if (update.bCalendar && !McpCheckProjectCalendarId(update.nCalendar, pool, request.strError))
        return false;
    if (update.bColor) {
        if (!McpParseColor(McpArgString(arguments, u"color"), update.nColor, request.strError))
            return false;
        if (update.nColor == 0xFFFFFFFFu)
            update.nColor = 0xFFFFFF;
    }
    if ((update.bCategory && !McpCheckResourceId(update.nCategory, QStringLiteral("project_category"), pool,
                                                 request.strError)) ||
        (update.bStatus && !McpCheckResourceId(update.nStatus, QStringLiteral("project_status"), pool,
                                               request.strError)) ||
        (update.bCustomer && !McpCheckResourceId(update.nCustomer, QStringLiteral("project_customer"), pool,
                                                 request.strError)))
        return false;
    if (update.bPriority && !(update.dPriority >= 0.0 && update.dPriority <= 100.0)) {
        request.strError = CMcpText::Format(34290, update.dPriority);
        return false;
    }
    if (update.bPlan && update.nPlan != 0) {
        bool bKnown = false;
        for (const CPlan* pPlan : main.m_plans)
            bKnown = bKnown || pPlan->m_nId == update.nPlan;
        if (!bKnown) {
            request.strError = CMcpText::Format(34291, update.nPlan);
            return false;
        }
    }
    return true;
}

bool ReadScheduling(SMcpRequest& request, CPack& main, SProjectUpdate& update)
{
    const CMcpJson& arguments = request.arguments;
    update.bMode = McpArgPresent(arguments, u"schedulingMode");
    update.bSwitch = McpArgPresent(arguments, u"dynamicRedistribution");
    update.bStep = McpArgPresent(arguments, u"timeStepMinutes");
    update.bDurationUnit = McpArgPresent(arguments, u"durationStepUnit");
    update.bQuantityUnit = McpArgPresent(arguments, u"quantityStepUnit");
    update.bSwitchValue = McpArgBool(arguments, u"dynamicRedistribution", true);
    update.nTrusted = main.m_bTrustedScheduling;
    if (main.m_bPortfolio) {
        if (update.bMode || update.bSwitch) {
            request.strError = CMcpText::Load(34292);
            return false;
        }
    } else {
        if (update.bMode) {
            const QString strMode = McpArgString(arguments, u"schedulingMode");
            if (strMode.compare(u"deadline_driven", Qt::CaseInsensitive) == 0) {
                update.nTrusted = 1;
            } else if (strMode.compare(u"capacity_driven", Qt::CaseInsensitive) == 0) {
                update.nTrusted = 0;
            } else {
                request.strError = CMcpText::Format(34293, strMode);
                return false;
            }
        }
        if (update.bSwitch && update.nTrusted) {
            request.strError = CMcpText::Load(34632);
            return false;
        }
    }
    if (update.bStep) {
        qint64 nMinutes = 0;
        if (!McpArgInteger(request, u"timeStepMinutes", 0, std::numeric_limits<qint64>::min() / 60,
                           std::numeric_limits<qint64>::max() / 60, nMinutes))
            return false;
        update.nStepSeconds = nMinutes * 60;
        const qint64 nFinest = FinestCalendarStep(main);
        if (!IsAllowedStep(update.nStepSeconds, nFinest)) {
            request.strError = CMcpText::Format(34294, nMinutes, nFinest / 60);
            return false;
        }
    }
    for (const auto& [bPresent, pszKey, pnIndex] :
         {std::tuple(update.bDurationUnit, u"durationStepUnit", &update.nDurationUnit),
          std::tuple(update.bQuantityUnit, u"quantityStepUnit", &update.nQuantityUnit)}) {
        if (!bPresent)
            continue;
        const QString strUnit = McpArgString(arguments, pszKey);
        *pnIndex = UnitIndex(strUnit);
        if (*pnIndex < 0) {
            request.strError = CMcpText::Format(34260, QString::fromUtf16(pszKey), strUnit, McpDurationUnitList());
            return false;
        }
    }
    return true;
}

// Elements outside the new period: "strict" refuses, "extend" widens the period.
bool CheckPeriod(SMcpRequest& request, CPack& main, const QString& strMode, SProjectUpdate& update)
{
    if ((!update.bStart && !update.bFinish) || strMode == u"force")
        return true;
    CShapes shapes;
    main.GetAllShapes(shapes);
    QList<const CShape*> outside;
    for (const CShape* pShape : shapes) {
        if ((update.bStart && pShape->m_timeStart < update.timeStart) ||
            (update.bFinish && pShape->m_timeFinish > update.timeFinish))
            outside.append(pShape);
    }
    if (outside.isEmpty())
        return true;
    if (strMode == u"strict") {
        request.strError = OutsideElementsText(outside);
        return false;
    }
    for (const CShape* pShape : outside) {
        if (update.bStart)
            update.timeStart = std::min(update.timeStart, pShape->m_timeStart);
        if (update.bFinish)
            update.timeFinish = std::max(update.timeFinish, pShape->m_timeFinish);
    }
    return true;
}

// Writes the update into the open bracket; true when the schedule has to be rebuilt, with
// the flag that the rebuild refreshes the role factors.
void WriteUpdate(CKalmoroDoc& doc, SMcpRequest& request, CPack& main, const SProjectUpdate& update)
{
    const CMcpJson& arguments = request.arguments;
    if (!update.strName.isEmpty())
        main.m_strName = update.strName;
    if (update.bStart)
        main.SetStartTime(update.timeStart);
    if (update.bFinish)
        main.SetFinishTime(update.timeFinish);
    if (McpArgPresent(arguments, u"fixed"))
        main.m_bFixTime = McpArgBool(arguments, u"fixed", true) ? 1 : 0;
    if (update.bCalendar)
        main.m_nCalendarId = int(update.nCalendar);
    if (update.bColor)
        main.m_colorrefFill = update.nColor;
    if (update.bPrimaryColor)
        main.m_bPrimaryColor = McpArgBool(arguments, u"primaryColor", true) ? 1 : 0;
    if (update.bCategory)
        main.m_nCategoryId = int(update.nCategory);
    if (update.bStatus)
        main.m_nStatusId = int(update.nStatus);
    if (update.bCustomer)
        main.m_nCustomerId = int(update.nCustomer);
    if (update.bPriority)
        main.m_dPriority = update.dPriority / 100.0;
    if (update.bPlan)
        main.m_nPlanSelect = update.nPlan;

    CConfig& config = *main.GetConfig();
    const bool bModeChanges = update.bMode && update.nTrusted != main.m_bTrustedScheduling;
    const int nSwitch = update.bSwitchValue ? 1 : 0;
    const bool bSwitchChanges = update.bSwitch && nSwitch != main.m_bRedistributionDynamic;
    const bool bRebuild = update.bCalendar || (update.bStep && update.nStepSeconds != config.m_nStepTime) ||
                          bModeChanges || bSwitchChanges;
    const bool bRoleFactors = (bModeChanges && update.nTrusted == 1) || (bSwitchChanges && nSwitch == 0);
    if (update.bMode)
        main.m_bTrustedScheduling = update.nTrusted;
    if (update.bSwitch)
        main.m_bRedistributionDynamic = nSwitch;
    if (update.bStep)
        config.m_nStepTime = update.nStepSeconds;
    if (update.bDurationUnit)
        config.m_nScalePosDuration = update.nDurationUnit;
    if (update.bQuantityUnit)
        config.m_nScalePosVolume = update.nQuantityUnit;
    if (McpArgPresent(arguments, u"effortEditable"))
        config.m_bEditLabourIntensity = McpArgBool(arguments, u"effortEditable", true) ? 1 : 0;
    if (McpArgPresent(arguments, u"outputQuantityEditable"))
        config.m_bEditPhysicalVolume = McpArgBool(arguments, u"outputQuantityEditable", true) ? 1 : 0;

    main.UpdateTimeFromChildren();
    main.RebuildTime(0, true);
    if (bRebuild)
        main.Rebuild(bRoleFactors);
    CBase& base = *doc.m_pBase;
    base.m_pLineStart->m_time = main.m_timeStart;
    base.m_pLineFinish->m_time = main.m_timeFinish;
    base.m_pLineControl->m_time = main.m_timeStatus;
}
} // namespace

void McpProjectCreate(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    const QString strName = McpArgString(request.arguments, u"name");
    if (doc.IsModified() && !McpArgBool(request.arguments, u"discardChanges", false)) {
        request.strError = CMcpText::Load(34285);
        return;
    }
    ForgetServerBinding(doc);
    if (!doc.OnNewDocument()) {
        McpSetConflictRolledBack(request, g_strCreate);
        return;
    }
    CPack& main = *McpMainPack(doc);
    main.EnsureUUIDs();
    if (!strName.isEmpty()) {
        const QString strLabel = CMcpText::Load(34253);
        if (!McpBeginCommand(doc, request, nKindProjectProperties, strLabel))
            return;
        main.m_strName = strName;
        if (!doc.EndCommand(nKindProjectProperties, false)) {
            McpSetConflictRolledBack(request, strLabel);
            return;
        }
    }
    CCommandHistory& history = *doc.m_pBase->m_pCommandHistory;
    history.ClearUndo();
    history.ClearRedo();
    history.ClearAccelerator();
    request.result = McpElementJson(main);
}

void McpProjectUpdate(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    CKalmoroDoc& doc = *pDoc;
    SMcpRequest& request = *pRequest;
    const CMcpJson& arguments = request.arguments;
    CPack& main = *McpMainPack(doc);
    SProjectUpdate update;
    update.strName = McpArgString(arguments, u"name");
    QString strMode = McpArgString(arguments, u"validationMode");
    if (strMode.isEmpty())
        strMode = QStringLiteral("strict");
    if (strMode != u"strict" && strMode != u"extend" && strMode != u"force") {
        request.strError = CMcpText::Format(34287, strMode);
        return;
    }
    update.bStart = McpArgPresent(arguments, u"start");
    update.bFinish = McpArgPresent(arguments, u"finish");
    if ((update.bStart && !McpParseDateTime(McpArgString(arguments, u"start"), QStringLiteral("start"),
                                            update.timeStart, request.strError)) ||
        (update.bFinish && !McpParseDateTime(McpArgString(arguments, u"finish"), QStringLiteral("finish"),
                                             update.timeFinish, request.strError)))
        return;
    if (update.bStart && update.bFinish && update.timeFinish < update.timeStart) {
        request.strError = CMcpText::Load(34288);
        return;
    }
    if (!ReadIds(request, main, update) || !ReadScheduling(request, main, update) ||
        !CheckPeriod(request, main, strMode, update))
        return;
    if (!McpBeginCommand(doc, request, nKindProjectProperties, g_strUpdate))
        return;
    WriteUpdate(doc, request, main, update);
    McpEndCommand(doc, request, nKindProjectProperties, g_strUpdate, McpElementJson(main));
}
