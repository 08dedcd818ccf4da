// The view state tools: the analysis option catalogue, the view state read and applied as
// one object, and the time scale. The view configuration changes go through the main view's
// command bracket (undo steps); the program switches and the cost-curve flags do not.
#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpNameTables.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpResourceNames.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpWriteGuard.h"
#include "BaseMcp/tools/McpViewCommon.h"
#include "BaseMcp/tools/McpViewWindow.h"
#include "foundation/McpText.h"
#include "foundation/Settings.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

namespace
{
constexpr unsigned nIdsNothingGiven = 34318;
constexpr unsigned nIdsUnknownView = 34319;
constexpr unsigned nIdsVarianceNoGrouping = 34320;
constexpr unsigned nIdsTaskNoGrouping = 34321;
constexpr unsigned nIdsViewNoName = 34322;
constexpr unsigned nIdsGroupingArray = 34323;
constexpr unsigned nIdsGroupingLevel = 34324;
constexpr unsigned nIdsGroupingMissing = 34325;
constexpr unsigned nIdsFromToPair = 34326;
constexpr unsigned nIdsFromToOneEmpty = 34327;
constexpr unsigned nIdsFromNotBeforeTo = 34328;
constexpr unsigned nIdsDisplayUnknown = 34329;
constexpr unsigned nIdsSecondaryUnknown = 34330;
constexpr unsigned nIdsSecondaryRefused = 34332;
constexpr unsigned nIdsChartNeedsResourceChart = 34333;
constexpr unsigned nIdsChartView = 34334;
constexpr unsigned nIdsChartUnknown = 34335;
constexpr unsigned nIdsCurveNeedsCostChart = 34336;
constexpr unsigned nIdsCurveUnknown = 34337;
constexpr unsigned nIdsSwitchesView = 34338;
constexpr unsigned nIdsSwitchMaterial = 34339;
constexpr unsigned nIdsCapacitySwitch = 34340;
constexpr unsigned nIdsCalendarCycleSwitch = 34341;
constexpr unsigned nIdsAggregateTasks = 34342;
constexpr unsigned nIdsAggregateElements = 34343;
constexpr unsigned nIdsTimeScaleLevelUnit = 34344;
constexpr unsigned nIdsTimeScaleLevelSubdivision = 34345;
constexpr unsigned nIdsTimeScaleLevelRange = 34346;
constexpr unsigned nIdsNoSection = 34347;
constexpr unsigned nIdsViewObject = 34348;
constexpr unsigned nIdsTimeFilterObject = 34349;
constexpr unsigned nIdsTimeFilterFromTo = 34350;
constexpr unsigned nIdsStateLevelRange = 34351;
constexpr unsigned nIdsStateTimeScaleFailed = 34352;
constexpr unsigned nIdsApplicationObject = 34353;
constexpr unsigned nIdsCriticalPath = 34354;
constexpr unsigned nIdsTooltipsObject = 34355;
constexpr unsigned nIdsTooltipUnknown = 34356;
constexpr unsigned nIdsStateTimeScaleLevel = 34581;
constexpr unsigned nIdsUnknownId = 34261;
constexpr unsigned nIdsUnknownCalendar = 34259;
constexpr unsigned nIdsUnknownKind = 34554;
constexpr unsigned nIdsTaskFilterObject = 34628;
constexpr unsigned nIdsDisplayRefused = 34629;
constexpr unsigned nIdsNoView = 34271;
constexpr int nMsgUpdateCtrl = CDocumentView::nMsgUpdateCtrl;
constexpr int nMsgReloadCtrl = CDocumentView::nMsgReloadCtrl;

constexpr const char16_t* g_pszSwitchKeys[] = {u"totalsRow",     u"taskChart",      u"taskValue",        u"capacity",
                                               u"calendarCycle", u"aggregateTasks", u"aggregateElements"};

const CMcpJson* Member(const CMcpJson& object, QStringView strKey)
{
    const CMcpJson* pValue = object.is_object() ? McpJsonFind(object, strKey) : nullptr;
    return pValue && !pValue->is_null() ? pValue : nullptr;
}

QString Text(const CMcpJson& value)
{
    return value.is_string() ? McpQString(value.as_string()) : QString();
}

int KeywordValue(const SMcpKeyword* pRows, size_t nRows, const QString& strText)
{
    for (size_t i = 0; i < nRows; ++i)
        if (strText == QStringView(pRows[i].pszKeyword))
            return pRows[i].nValue;
    return -1;
}

// Ids of a filter list: each a number with a non-zero integer value.
bool ReadIds(const CMcpJson& array, QList<qint64>& ids)
{
    for (const CMcpJson& entry : array.as_array()) {
        if (!entry.is_number())
            return false;
        const double d = entry.as_double();
        if (d == 0 || d != std::trunc(d) || std::fabs(d) > 2147483647.0)
            return false;
        ids.append(qint64(d));
    }
    return true;
}

bool Fail(SMcpRequest& request, const QString& strMessage)
{
    request.strError = strMessage;
    return false;
}

// The flat analysis options of a request, read and checked: what the main view is asked to
// apply, the cost-curve flags written after it, and the view the request leaves.
struct SAnalysisOptions {
    SMcpAnalysisView change;
    bool bCurve = false;
    int nInvoicing = 0;
    int nPaymentTerm = 0;
    // The view type shown after the change and the layout record the change goes to.
    int nView = 0;
    const CControlConfig* pLayout = nullptr;
};

// Reads and checks the flat analysis options of the request's arguments; on failure the
// request holds the message. Changes nothing.
bool McpReadAnalysisOptions(CKalmoroDoc& doc, SMcpRequest& request, SAnalysisOptions& read)
{
    const CMcpJson& options = request.arguments;
    CBase& base = *doc.m_pBase;
    const auto given = [&](QStringView strKey) { return Member(options, strKey) != nullptr; };
    const bool bView = given(u"view"), bGrouping = given(u"grouping"), bFrom = given(u"from"), bTo = given(u"to"),
               bDisplay = given(u"display"), bSecondary = given(u"secondaryView"), bChart = given(u"secondaryChart"),
               bCurve = given(u"costCurve"), bFilter = given(u"taskFilter");
    bool bSwitches = false;
    for (const char16_t* pszKey : g_pszSwitchKeys)
        bSwitches = bSwitches || given(pszKey);
    if (!bView && !bGrouping && !bFrom && !bTo && !bDisplay && !bSecondary && !bChart && !bCurve && !bFilter &&
        !bSwitches)
        return Fail(request, CMcpText::Format(nIdsNothingGiven));

    // 2. The target view type.
    int t = base.GetControl();
    if (bView) {
        const QString strView = Text(*Member(options, u"view"));
        if (!CMcpResourceNames::ControlFromName(strView, t))
            return Fail(request, CMcpText::Format(nIdsUnknownView, strView));
    }
    const QString strViewName = CMcpResourceNames::NameFromControl(t);
    CConfig* pConfig = base.m_pMainPack->GetConfig();
    // The layout the view applies the change to: a named view's own record, else the record
    // shown (a favourite's own).
    const CControlConfig* pLayout =
        bView ? (pConfig ? &pConfig->m_arrControlConfig[t] : nullptr) : base.GetControlConfig(false);
    static const CControlConfig s_empty;
    const CControlConfig& layout = pLayout ? *pLayout : s_empty;
    read.nView = t;
    read.pLayout = pLayout;

    SMcpAnalysisView& change = read.change;
    if (bView)
        change.view.Set(t);

    // 3, 4. Grouping and display need a resource or capacity view.
    if (bGrouping || bDisplay) {
        if (McpIsVarianceView(t))
            return Fail(request, CMcpText::Format(nIdsVarianceNoGrouping));
        if (McpIsTaskView(t))
            return Fail(request, CMcpText::Format(nIdsTaskNoGrouping));
        if (strViewName.isEmpty())
            return Fail(request, CMcpText::Format(nIdsViewNoName));
    }
    if (bGrouping) {
        const CMcpJson& grouping = *Member(options, u"grouping");
        if (!grouping.is_array() || grouping.size() == 0)
            return Fail(request, CMcpText::Format(nIdsGroupingArray));
        QList<int> levels;
        for (const CMcpJson& entry : grouping.as_array()) {
            if (!entry.is_string())
                return Fail(request, CMcpText::Format(nIdsGroupingArray));
            const QString strLevel = Text(entry);
            const int nLevel = McpGroupingLevelFromName(strLevel);
            if (nLevel < 0)
                return Fail(request, CMcpText::Format(nIdsGroupingLevel, strLevel));
            levels.append(nLevel);
        }
        int nStructure = 0, nCombination = -1;
        if (!CStructureHelper::Instance().FindStructure(t, levels, nStructure, nCombination))
            return Fail(request, CMcpText::Format(nIdsGroupingMissing, strViewName));
        change.bStructure = true;
        change.nStructure = nStructure;
        change.nCombination = nCombination;
    }

    // 5. The time filter.
    if (bFrom != bTo)
        return Fail(request, CMcpText::Format(nIdsFromToPair));
    if (bFrom) {
        const QString strFrom = Text(*Member(options, u"from")), strTo = Text(*Member(options, u"to"));
        change.bPeriod = true;
        if (strFrom.isEmpty() != strTo.isEmpty())
            return Fail(request, CMcpText::Format(nIdsFromToOneEmpty));
        if (!strFrom.isEmpty()) {
            QString strMessage;
            if (!McpParseDateTime(strFrom, QStringLiteral("from"), change.tStart, strMessage) ||
                !McpParseDateTime(strTo, QStringLiteral("to"), change.tFinish, strMessage))
                return Fail(request, strMessage);
            if (change.tStart >= change.tFinish)
                return Fail(request, CMcpText::Format(nIdsFromNotBeforeTo));
        }
    }

    // 6. Display mode.
    if (bDisplay) {
        const QString strDisplay = Text(*Member(options, u"display"));
        const int nMode = KeywordValue(g_mcpDisplayModes, std::size(g_mcpDisplayModes), strDisplay);
        if (nMode < 0)
            return Fail(request, CMcpText::Format(nIdsDisplayUnknown, strDisplay));
        if (!McpAcceptsDisplay(t, nMode))
            return Fail(request, CMcpText::Format(nIdsDisplayRefused, strViewName, strDisplay));
        change.resourceView.Set(nMode);
    }

    // 7. Secondary view.
    int nSecondary = layout.m_typeControlAdd;
    if (bSecondary) {
        const QString strSecondary = Text(*Member(options, u"secondaryView"));
        const int nChart = KeywordValue(g_mcpChartKinds, std::size(g_mcpChartKinds), strSecondary);
        if (nChart < 0)
            return Fail(request, CMcpText::Format(nIdsSecondaryUnknown, strSecondary, McpChartKindList()));
        if (!McpAcceptsSecondaryView(t, nChart))
            return Fail(request, CMcpText::Format(nIdsSecondaryRefused, strViewName, strSecondary));
        change.controlAdd.Set(nChart);
        nSecondary = nChart;
    }

    // 8. Secondary chart.
    if (bChart) {
        if (nSecondary != 10)
            return Fail(request, CMcpText::Format(nIdsChartNeedsResourceChart));
        if (t != 1 && t != 2)
            return Fail(request, CMcpText::Format(nIdsChartView, strViewName));
        const QString strChart = Text(*Member(options, u"secondaryChart"));
        int nChartView = -1;
        if (!CMcpResourceNames::ControlFromName(strChart, nChartView) || !McpIsResourceView(nChartView))
            return Fail(request, CMcpText::Format(nIdsChartUnknown, strChart));
        change.bChart = true;
        change.nChartCtrl = nChartView;
        CStructureHelper::GetChartStructure(nChartView, change.nChartStructure);
    }

    // 9. Cost curve.
    int& nInvoicing = read.nInvoicing;
    int& nPaymentTerm = read.nPaymentTerm;
    read.bCurve = bCurve;
    if (bCurve) {
        if (nSecondary != 11)
            return Fail(request, CMcpText::Format(nIdsCurveNeedsCostChart));
        const QString strCurve = Text(*Member(options, u"costCurve"));
        if (strCurve == u"invoicing")
            nInvoicing = 1;
        else if (strCurve == u"payment_term")
            nPaymentTerm = 1;
        else if (strCurve != u"none")
            return Fail(request, CMcpText::Format(nIdsCurveUnknown, strCurve));
    }

    // 10. Switches of the resource and capacity views.
    if (bSwitches) {
        if (!McpIsResourceOrCapacityView(t))
            return Fail(request, CMcpText::Format(nIdsSwitchesView));
        SMcpAnalysisView::SGiven<int>* fields[] = {
            &change.showSumm,          &change.showItemTaskChart, &change.showItemTaskValue, &change.showItemCapacity,
            &change.showCalendarCycle, &change.groupTask,         &change.groupItem};
        for (size_t i = 0; i < std::size(g_pszSwitchKeys); ++i)
            if (const CMcpJson* pValue = Member(options, g_pszSwitchKeys[i]))
                fields[i]->Set(pValue->is_boolean() && pValue->as_bool() ? 1 : 0);
        if (t == 7 && (change.showSumm.bGiven || change.groupTask.bGiven || change.groupItem.bGiven))
            return Fail(request, CMcpText::Format(nIdsSwitchMaterial));
        if (change.showItemCapacity.bGiven && change.showItemCapacity.value && !McpIsCapacityView(t))
            return Fail(request, CMcpText::Format(nIdsCapacitySwitch));
        if (change.showCalendarCycle.bGiven && change.showCalendarCycle.value && t != 5 && t != 6)
            return Fail(request, CMcpText::Format(nIdsCalendarCycleSwitch));
        const bool bTaskValue =
            change.showItemTaskValue.bGiven ? change.showItemTaskValue.value != 0 : layout.m_bShowItemTaskValue != 0;
        if (change.groupTask.bGiven && change.groupTask.value && bTaskValue)
            return Fail(request, CMcpText::Format(nIdsAggregateTasks));
        if (change.groupItem.bGiven && change.groupItem.value && !layout.IsGroupingAllowed(t))
            return Fail(request, CMcpText::Format(nIdsAggregateElements));
    }

    // 11. Task filter.
    if (bFilter) {
        const CMcpJson& filter = *Member(options, u"taskFilter");
        if (!filter.is_object())
            return Fail(request, CMcpText::Format(nIdsTaskFilterObject));
        if (const CMcpJson* pActive = Member(filter, u"active");
            pActive && pActive->is_boolean() && !pActive->as_bool())
            change.bFilterReset = true;
        const auto flag = [&](QStringView strKey, SMcpAnalysisView::SGiven<bool>& field) {
            if (const CMcpJson* pValue = Member(filter, strKey); pValue && pValue->is_boolean())
                field.Set(pValue->as_bool());
        };
        flag(u"problemResourcesOnly", change.problemResource);
        flag(u"usedResourcesOnly", change.useResource);
        flag(u"hideCompletedTasks", change.hideCompleted);
        CResourceReference* pPool = base.m_pMainPack->GetReference();
        if (const CMcpJson* pResources = Member(filter, u"resources"); pResources && pResources->is_array()) {
            change.bResources = true;
            const char16_t* pszKinds[6];
            for (int k = 0; k < 6; ++k)
                pszKinds[k] = g_mcpCatalogTypes[k].pszKeyword;
            for (const CMcpJson& element : pResources->as_array()) {
                const CMcpJson* pType = Member(element, u"type");
                const QString strType = pType ? Text(*pType) : QString();
                int nKind = -1;
                for (int k = 0; k < 6; ++k)
                    if (strType == QStringView(pszKinds[k]))
                        nKind = k;
                if (nKind < 0)
                    return Fail(request, CMcpText::Format(nIdsUnknownKind, strType, McpJoinKeywords(pszKinds, 6)));
                const CMcpJson* pIds = Member(element, u"ids");
                if (!pIds || !pIds->is_array())
                    continue;
                QList<qint64> ids;
                if (!ReadIds(*pIds, ids)) {
                    McpSetLastErrorCode(MCP_ERR_UNKNOWN_ID);
                    return Fail(request, CMcpText::Format(nIdsUnknownId, strType, 0, strType));
                }
                for (qint64 nId : ids) {
                    QString strMessage;
                    if (!pPool && nId != 0) {
                        // Without a pool no id but 0 is known.
                        McpSetLastErrorCode(MCP_ERR_UNKNOWN_ID);
                        return Fail(request, CMcpText::Format(nIdsUnknownId, strType, nId, strType));
                    }
                    if (pPool && !McpCheckResourceId(nId, strType, *pPool, strMessage))
                        return Fail(request, strMessage);
                    change.resources[nKind].append(int(nId));
                }
            }
        }
        if (const CMcpJson* pCalendars = Member(filter, u"calendarIds"); pCalendars && pCalendars->is_array()) {
            change.bCalendars = true;
            QList<qint64> ids;
            if (!ReadIds(*pCalendars, ids)) {
                McpSetLastErrorCode(MCP_ERR_UNKNOWN_ID);
                return Fail(request, CMcpText::Format(nIdsUnknownCalendar, 0));
            }
            for (qint64 nId : ids) {
                QString strMessage;
                if (!pPool && nId != 0) {
                    McpSetLastErrorCode(MCP_ERR_UNKNOWN_ID);
                    return Fail(request, CMcpText::Format(nIdsUnknownCalendar, nId));
                }
                if (pPool && !McpCheckCalendarId(nId, *pPool, strMessage))
                    return Fail(request, strMessage);
                change.calendars.append(int(nId));
            }
        }
    }

    // 12. The main view that applies it.
    CMcpViewWindow* pWindow = GetMcpViewWindow();
    if (!pWindow || !pWindow->HasView(doc))
        return Fail(request, CMcpText::Format(nIdsNoView));
    return true;
}

// Applies analysis options read before: the main view in its bracket, then the cost curve.
bool McpApplyAnalysisOptions(CKalmoroDoc& doc, SMcpRequest& request, const SAnalysisOptions& read)
{
    CBase& base = *doc.m_pBase;
    const SMcpAnalysisView& change = read.change;
    CMcpViewWindow* pWindow = GetMcpViewWindow();
    if (!pWindow || !pWindow->HasView(doc))
        return Fail(request, CMcpText::Format(nIdsNoView));
    const bool bAsksView = change.view.bGiven || change.bStructure || change.bPeriod || change.resourceView.bGiven ||
                           change.controlAdd.bGiven || change.bChart || change.AsksDisplay() || change.AsksFilter();
    if (bAsksView && !pWindow->ApplyAnalysisView(doc, change)) {
        McpSetConflictRolledBack(request, QStringLiteral("velmorax_view_state_apply"));
        return false;
    }

    // 14. The cost curve belongs to the view shown now, outside the undo step.
    if (read.bCurve) {
        if (CResourceFilter* pFilter = McpCostCurveFilter(base)) {
            pFilter->m_bPaymentCost = read.nInvoicing;
            pFilter->m_bLatePaymentCost = read.nPaymentTerm;
        }
        if (CDocumentView* pView = doc.GetFirstView())
            pView->PostMessage(nMsgReloadCtrl, 0);
    }
    return true;
}

bool ApplyTimeScaleLevel(CKalmoroDoc& doc, SMcpRequest& request, int nLevel, const QString& strTool)
{
    CMcpViewWindow* pWindow = McpFindView(doc, request);
    if (!pWindow)
        return false;
    if (!pWindow->ApplyTimeScale(doc, nLevel)) {
        McpSetConflictRolledBack(request, strTool);
        return false;
    }
    return true;
}

// Whether the critical path may be switched in the view the request leaves: a task view, or a
// resource or capacity view whose layout shows the task chart (the request's own taskChart
// first). pOptions null: the request changes no view.
bool CriticalPathAllowed(const CBase& base, const SAnalysisOptions* pOptions)
{
    const int v = qBound(0, pOptions ? pOptions->nView : base.GetControl(), CSettings::nViewTypes - 1);
    const CControlConfig* pLayout = pOptions ? pOptions->pLayout : base.GetControlConfig(false);
    bool bTaskChart = pLayout && pLayout->m_bShowItemTaskChart;
    if (pOptions && pOptions->change.showItemTaskChart.bGiven)
        bTaskChart = pOptions->change.showItemTaskChart.value != 0;
    return McpIsTaskView(v) || (McpIsResourceOrCapacityView(v) && bTaskChart);
}

// Checks the "application" section in its order, against the view the request leaves; false
// with the message at the first refused member. Changes nothing.
bool CheckApplication(const CBase& base, const SAnalysisOptions* pOptions, SMcpRequest& request,
                      const CMcpJson& application)
{
    if (!application.is_object())
        return Fail(request, CMcpText::Format(nIdsApplicationObject));
    if (McpArgPresent(application, u"criticalPath") && !CriticalPathAllowed(base, pOptions))
        return Fail(request, CMcpText::Format(nIdsCriticalPath));
    const CMcpJson* pTooltips = Member(application, u"tooltips");
    if (!pTooltips)
        return true;
    if (!pTooltips->is_object())
        return Fail(request, CMcpText::Format(nIdsTooltipsObject));
    for (const auto& [strKey, tip] : pTooltips->as_object()) {
        const QString strName = McpQString(strKey);
        bool bKnown = strName == u"all";
        for (int i = 0; i < CSettings::nTooltipFields && !bKnown; ++i)
            bKnown = strName == McpTooltipKey(i);
        if (!bKnown)
            return Fail(request, CMcpText::Format(nIdsTooltipUnknown, strName));
    }
    return true;
}

// Sets the program switches of an "application" section that CheckApplication passed.
void SetApplication(CKalmoroDoc& doc, const CMcpJson& application)
{
    const CBase& base = *doc.m_pBase;
    const int v = qBound(0, base.GetControl(), CSettings::nViewTypes - 1);
    const auto value = [&](QStringView strKey) { return McpArgBool(application, strKey, false); };
    const auto present = [&](QStringView strKey) { return McpArgPresent(application, strKey); };
    if (present(u"criticalPath"))
        g_settings.bDrawCritical[v] = value(u"criticalPath");
    const struct {
        const char16_t* pszKey;
        bool* pSwitch;
    } switches[] = {
        {u"positionRange", &g_settings.bDrawReserve[v]},
        {u"labels", &g_settings.bDrawText[v]},
        {u"dependencies", &g_settings.bDrawConnect[v]},
        {u"holidayType", &g_settings.bDrawHolidayType[v]},
        {u"startDate", &g_settings.bDrawStartTime},
        {u"finishDate", &g_settings.bDrawFinishTime},
        {u"statusDate", &g_settings.bDrawControlTime},
        {u"currentTimeLine", &g_settings.bDrawNowTime},
        {u"progressStart", &g_settings.bDrawProgressStart},
        {u"progressFinish", &g_settings.bDrawProgressFinish},
        {u"milestonesInCalendar", &g_settings.bDrawMilestoneInCalendar},
        {u"milestonesInSubproject", &g_settings.bDrawMilestoneInPack},
        {u"milestonesInResources", &g_settings.bDrawMilestoneInResouece},
        {u"differencesOnly", &g_settings.bDrawOnlyDifference},
    };
    for (const auto& entry : switches)
        if (present(entry.pszKey))
            *entry.pSwitch = value(entry.pszKey);
    if (const CMcpJson* pTooltips = Member(application, u"tooltips")) {
        if (McpArgPresent(*pTooltips, u"all")) {
            const bool bAll = McpArgBool(*pTooltips, u"all", false);
            for (bool& bTip : g_settings.bTooltips)
                bTip = bAll;
        }
        for (const auto& [strKey, tip] : pTooltips->as_object()) {
            const QString strName = McpQString(strKey);
            for (int i = 0; i < CSettings::nTooltipFields; ++i)
                if (strName == McpTooltipKey(i))
                    g_settings.bTooltips[i] = tip.is_boolean() && tip.as_bool();
        }
    }
    if (CDocumentView* pView = doc.GetFirstView())
        pView->PostMessage(nMsgUpdateCtrl, 0);
}

// The three task filters as they were: a change of the filter alone records no undo step, and
// the cost-curve flags live in the filters too.
class CFiltersBefore
{
public:
    explicit CFiltersBefore(CBase& base) : m_base(base)
    {
        for (int i = 0; i < 3; ++i) {
            if (const CResourceFilter* pFilter = Filter(i)) {
                m_saved[i] = std::make_unique<CResourceFilter>();
                *m_saved[i] = *pFilter;
            }
        }
    }
    void Restore(CKalmoroDoc& doc)
    {
        for (int i = 0; i < 3; ++i)
            if (CResourceFilter* pFilter = Filter(i); pFilter && m_saved[i])
                *pFilter = *m_saved[i];
        if (CDocumentView* pView = doc.GetFirstView())
            pView->PostMessage(nMsgReloadCtrl, 0);
    }

private:
    CResourceFilter* Filter(int i) const
    {
        return i == 0 ? m_base.m_pFilterTask : i == 1 ? m_base.m_pFilterResource : m_base.m_pFilterFavorit;
    }
    CBase& m_base;
    std::unique_ptr<CResourceFilter> m_saved[3];
};

CMcpJson StringArray(const QStringList& list)
{
    CMcpJson array = CMcpJson::array();
    size_t n = 0;
    for (const QString& str : list)
        array[n++] = McpJsonString(str);
    return array;
}
} // namespace

void McpAnalysisOptionList(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    QList<int> views;
    if (McpArgPresent(pRequest->arguments, u"view")) {
        const QString strView = McpArgString(pRequest->arguments, u"view");
        int nView = -1;
        if (!CMcpResourceNames::ControlFromName(strView, nView)) {
            pRequest->strError = CMcpText::Format(nIdsUnknownView, strView);
            return;
        }
        views.append(nView);
    } else {
        for (const SMcpKeyword& row : g_mcpViewNames)
            views.append(row.nValue);
    }
    CStructureHelper& helper = CStructureHelper::Instance();
    CMcpJson entries = CMcpJson::array();
    size_t nEntry = 0;
    for (int t : views) {
        CMcpJson entry = CMcpJson::object();
        entry["name"] = McpJsonString(CMcpResourceNames::NameFromControl(t));
        if (McpIsResourceOrCapacityView(t)) {
            QList<int> ids, combinations;
            helper.GetStructureOptions(t, ids, combinations);
            CMcpJson groupings = CMcpJson::array();
            size_t nGrouping = 0;
            for (qsizetype i = 0; i < ids.size(); ++i) {
                QStringList levels;
                for (int nLevel : helper.GetStructureTypes(t, ids[i], combinations[i]))
                    levels.append(CMcpResourceNames::NameFromLevel(nLevel));
                if (!levels.isEmpty())
                    groupings[nGrouping++] = StringArray(levels);
            }
            entry["groupings"] = groupings;
            QStringList displays;
            for (int nMode = 0; nMode <= 6; ++nMode)
                if (McpAcceptsDisplay(t, nMode))
                    displays.append(CMcpResourceNames::NameFromDisplay(nMode));
            entry["displays"] = StringArray(displays);
        }
        QStringList secondary;
        for (int nChart : {10, 11, 14})
            if (McpAcceptsSecondaryView(t, nChart))
                secondary.append(McpChartName(nChart));
        secondary.append(QStringLiteral("none"));
        entry["secondaryViews"] = StringArray(secondary);
        entries[nEntry++] = entry;
    }
    CMcpJson result = CMcpJson::object();
    result["views"] = entries;
    result["secondaryCharts"] =
        McpJsonStringArray({u"role", u"team", u"employee", u"material", u"machine_role", u"machine"});
    result["costCurves"] = McpJsonStringArray({u"invoicing", u"payment_term", u"none"});
    result["currentState"] = McpAnalysisOptionsJson(*pDoc);
    pRequest->result = result;
}

void McpViewStateGet(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    pRequest->result = McpViewStateJson(*pDoc);
}

void McpViewStateApply(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    const CMcpJson& arguments = pRequest->arguments;
    const CMcpJson* pView = Member(arguments, u"view");
    const CMcpJson* pTimeFilter = Member(arguments, u"timeFilter");
    const CMcpJson* pTaskFilter = Member(arguments, u"taskFilter");
    const CMcpJson* pTimeScale = Member(arguments, u"timescale");
    const CMcpJson* pApplication = Member(arguments, u"application");
    if (!pView && !pTimeFilter && !pTaskFilter && !pTimeScale && !pApplication) {
        pRequest->strError = CMcpText::Format(nIdsNoSection);
        return;
    }

    // The analysis section as one flat options object.
    SMcpRequest options;
    options.strName = QStringLiteral("velmorax_view_state_apply");
    options.arguments = CMcpJson::object();
    bool bAny = false;
    if (pView) {
        if (!pView->is_object()) {
            pRequest->strError = CMcpText::Format(nIdsViewObject);
            return;
        }
        if (const CMcpJson* pName = McpJsonFind(*pView, u"name"); pName && pName->is_string()) {
            options.arguments["view"] = *pName;
            bAny = true;
        }
        for (const char16_t* pszKey : {u"grouping", u"display", u"secondaryView", u"secondaryChart", u"costCurve"}) {
            if (const CMcpJson* pValue = McpJsonFind(*pView, QStringView(pszKey))) {
                options.arguments[McpUtf8(QStringView(pszKey))] = *pValue;
                bAny = true;
            }
        }
        for (const char16_t* pszKey : g_pszSwitchKeys) {
            if (const CMcpJson* pValue = McpJsonFind(*pView, QStringView(pszKey))) {
                options.arguments[McpUtf8(QStringView(pszKey))] = *pValue;
                bAny = true;
            }
        }
    }
    if (pTimeFilter) {
        if (!pTimeFilter->is_object()) {
            pRequest->strError = CMcpText::Format(nIdsTimeFilterObject);
            return;
        }
        const CMcpJson* pActive = McpJsonFind(*pTimeFilter, u"active");
        if (pActive && pActive->is_boolean() && !pActive->as_bool()) {
            options.arguments["from"] = CMcpJson::string("");
            options.arguments["to"] = CMcpJson::string("");
        } else {
            const CMcpJson* pFrom = Member(*pTimeFilter, u"from");
            const CMcpJson* pTo = Member(*pTimeFilter, u"to");
            if (!pFrom || !pTo) {
                pRequest->strError = CMcpText::Format(nIdsTimeFilterFromTo);
                return;
            }
            options.arguments["from"] = *pFrom;
            options.arguments["to"] = *pTo;
        }
        bAny = true;
    }
    if (pTaskFilter) {
        options.arguments["taskFilter"] = *pTaskFilter;
        bAny = true;
    }
    // Every section is checked, in the order of application, before anything changes.
    SAnalysisOptions analysis;
    if (bAny && !McpReadAnalysisOptions(*pDoc, options, analysis)) {
        pRequest->strError = options.strError;
        pRequest->strErrorCode = options.strErrorCode;
        return;
    }
    int nLevel = -1;
    CMcpViewWindow* pWindow = GetMcpViewWindow();
    if (pTimeScale) {
        const CMcpJson* pLevel = Member(*pTimeScale, u"level");
        if (!pTimeScale->is_object() || !pLevel || !pLevel->is_number() ||
            pLevel->as_double() != std::trunc(pLevel->as_double())) {
            pRequest->strError = CMcpText::Format(nIdsStateTimeScaleLevel);
            return;
        }
        const double dLevel = pLevel->as_double();
        if (dLevel < 0 || dLevel > 21) {
            pRequest->strError = CMcpText::Format(nIdsStateLevelRange, qint64(std::clamp(dLevel, -1e15, 1e15)));
            return;
        }
        if (!pWindow || !pWindow->HasView(*pDoc)) {
            pRequest->strError = CMcpText::Format(nIdsStateTimeScaleFailed);
            return;
        }
        nLevel = int(dLevel);
    }
    if (pApplication && !CheckApplication(*pDoc->m_pBase, bAny ? &analysis : nullptr, *pRequest, *pApplication))
        return;

    // A step refused now takes back what the steps before it applied: their undo steps and
    // the filters, which a change of the filter alone changes without one.
    // The bracket of a filter change set the change mark: it goes back with the filters.
    CMcpWriteGuard steps(pDoc, true);
    CFiltersBefore filters(*pDoc->m_pBase);
    const bool bModified = pDoc->IsModified();
    const auto takeBack = [&]() {
        steps.Abandon();
        filters.Restore(*pDoc);
        pDoc->SetModifiedFlag(bModified);
    };
    if (bAny && !McpApplyAnalysisOptions(*pDoc, options, analysis)) {
        pRequest->strError = options.strError;
        pRequest->strErrorCode = options.strErrorCode;
        takeBack();
        return;
    }
    if (nLevel >= 0 && !pWindow->ApplyTimeScale(*pDoc, nLevel)) {
        pRequest->strError = CMcpText::Format(nIdsStateTimeScaleFailed);
        takeBack();
        return;
    }
    if (pApplication)
        SetApplication(*pDoc, *pApplication);
    pRequest->result = McpViewStateJson(*pDoc);
}

void McpTimeScaleApply(CKalmoroDoc* pDoc, SMcpRequest* pRequest)
{
    const CMcpJson& arguments = pRequest->arguments;
    const bool bLevel = McpArgPresent(arguments, u"level");
    const bool bUnit = McpArgPresent(arguments, u"unit");
    const bool bSubdivision = McpArgPresent(arguments, u"subdivision");
    if (bLevel == bUnit) {
        pRequest->strError = CMcpText::Format(nIdsTimeScaleLevelUnit);
        return;
    }
    if (bLevel && bSubdivision) {
        pRequest->strError = CMcpText::Format(nIdsTimeScaleLevelSubdivision);
        return;
    }
    int nLevel = 0;
    if (bLevel) {
        const double dLevel = std::trunc(McpArgNumber(arguments, u"level", -1));
        if (!(dLevel >= 0 && dLevel <= 21)) {
            pRequest->strError = CMcpText::Format(nIdsTimeScaleLevelRange, qint64(std::clamp(dLevel, -1e15, 1e15)), 21);
            return;
        }
        nLevel = int(dLevel);
    } else {
        const double dCount = std::trunc(McpArgNumber(arguments, u"subdivision", 1));
        const int nCount = int(std::clamp(dCount, -1e9, 1e9));
        QString strMessage;
        if (!McpScaleLevelFromUnit(McpArgString(arguments, u"unit"), bSubdivision, nCount, nLevel, strMessage)) {
            pRequest->strError = strMessage;
            return;
        }
    }
    if (!ApplyTimeScaleLevel(*pDoc, *pRequest, nLevel, QStringLiteral("velmorax_timescale_apply")))
        return;
    pRequest->result = McpTimeScaleJson(*pDoc);
}
