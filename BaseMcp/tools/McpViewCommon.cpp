#include "BaseMcp/tools/McpViewCommon.h"

#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/files/Favorit.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpElementForms.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpResourceNames.h"
#include "BaseMcp/tools/McpViewWindow.h"
#include "foundation/McpText.h"
#include "foundation/ResourceData.h"
#include "foundation/Settings.h"

#include <QFile>
#include <QXmlStreamReader>

namespace
{
constexpr unsigned nIdsNoView = 34271;
constexpr unsigned nIdsNoFrame = 34272;
constexpr unsigned nIdsViewStateNote = 34583;
constexpr unsigned nIdMenuTimeScales = 11197;
constexpr unsigned nIdTimeScaleFirst = 11200;

constexpr const char16_t* g_pszTooltipKeys[CSettings::nTooltipFields] = {
    u"roles",
    u"teams",
    u"employees",
    u"material",
    u"machineRoles",
    u"machines",
    u"customFields",
    u"notes",
    u"dates",
    u"datesWhileDragging",
    u"duration",
    u"effort",
    u"progress",
    u"progressConflict",
    u"overloadConflict",
    u"availabilityConflict",
    u"balanceConflict",
    u"consistencyConflict",
    u"dependencyConflict",
};

bool In(int n, std::initializer_list<int> values)
{
    for (int v : values)
        if (v == n)
            return true;
    return false;
}

CMcpJson Bool(bool b)
{
    return CMcpJson::boolean(b);
}

// The text of menu item 11200 + level of the time-scale menu; empty when it is missing.
QString TimeScaleLabel(int nLevel)
{
    (void)HasResourceData(u"menus", 0); // loads the module on first use
    QFile file(ResourceFilePath(u"menus", nIdMenuTimeScales, u".xml"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString strId = QString::number(nIdTimeScaleFirst + unsigned(nLevel));
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("item"))
            continue;
        if (reader.attributes().value(QLatin1String("id")) == strId)
            return reader.attributes().value(QLatin1String("text")).toString();
    }
    return QString();
}

CMcpJson IdArray(const QList<int>& ids)
{
    CMcpJson array = CMcpJson::array();
    size_t n = 0;
    for (int nId : ids)
        array[n++] = CMcpJson::number(nId);
    return array;
}

// The selected ids of a map (id -> selected flag), in the map's order.
template <class Map> QList<int> SelectedIds(const Map& map)
{
    QList<int> ids;
    for (const auto& entry : map)
        if (entry.value)
            ids.append(int(entry.key));
    return ids;
}

CMcpJson TimeFilterJson(const CBase& base)
{
    CMcpJson object = CMcpJson::object();
    const bool bActive = base.m_pSnippet && base.m_pSnippet[0] != 0 && base.m_pSnippet[1] != 0;
    object["active"] = Bool(bActive);
    if (bActive) {
        object["from"] = McpJsonString(McpFormatDateTime(base.m_pSnippet[0]));
        object["to"] = McpJsonString(McpFormatDateTime(base.m_pSnippet[1]));
    }
    return object;
}

CMcpJson GroupingJson(int nViewType, const CControlConfig& layout)
{
    CMcpJson array = CMcpJson::array();
    size_t n = 0;
    for (int nLevel : CStructureHelper::Instance().GetStructureTypes(nViewType, layout.m_typeStructure,
                                                                     layout.m_nStructureCombination))
        array[n++] = McpJsonString(CMcpResourceNames::NameFromLevel(nLevel));
    return array;
}

// The lower pane members shared by the view state and the analysis options.
void SecondaryJson(CMcpJson& object, const CBase& base, const CControlConfig& layout)
{
    object["secondaryView"] = McpJsonString(McpChartName(layout.m_typeControlAdd));
    if (layout.m_typeControlAdd == 10) {
        const CControlConfig* pLower = base.GetControlConfig(true);
        const QString strChart = pLower ? CMcpResourceNames::NameFromControl(pLower->m_typeChartCtrl) : QString();
        if (!strChart.isEmpty())
            object["secondaryChart"] = McpJsonString(strChart);
    }
    if (layout.m_typeControlAdd == 11) {
        const CResourceFilter* pFilter = McpCostCurveFilter(base);
        const char16_t* pszCurve = pFilter && pFilter->m_bPaymentCost       ? u"invoicing"
                                   : pFilter && pFilter->m_bLatePaymentCost ? u"payment_term"
                                                                            : u"none";
        object["costCurve"] = McpJsonString(pszCurve);
    }
}

const CControlConfig& Layout(const CBase& base)
{
    static const CControlConfig empty;
    const CControlConfig* pLayout = base.GetControlConfig(false);
    return pLayout ? *pLayout : empty;
}

CMcpJson ApplicationJson(int nViewType)
{
    const int v = qBound(0, nViewType, CSettings::nViewTypes - 1);
    CMcpJson object = CMcpJson::object();
    object["criticalPath"] = Bool(g_settings.bDrawCritical[v]);
    object["positionRange"] = Bool(g_settings.bDrawReserve[v]);
    object["labels"] = Bool(g_settings.bDrawText[v]);
    object["dependencies"] = Bool(g_settings.bDrawConnect[v]);
    object["holidayType"] = Bool(g_settings.bDrawHolidayType[v]);
    object["startDate"] = Bool(g_settings.bDrawStartTime);
    object["finishDate"] = Bool(g_settings.bDrawFinishTime);
    object["statusDate"] = Bool(g_settings.bDrawControlTime);
    object["currentTimeLine"] = Bool(g_settings.bDrawNowTime);
    object["progressStart"] = Bool(g_settings.bDrawProgressStart);
    object["progressFinish"] = Bool(g_settings.bDrawProgressFinish);
    object["milestonesInCalendar"] = Bool(g_settings.bDrawMilestoneInCalendar);
    object["milestonesInSubproject"] = Bool(g_settings.bDrawMilestoneInPack);
    object["milestonesInResources"] = Bool(g_settings.bDrawMilestoneInResouece);
    object["differencesOnly"] = Bool(g_settings.bDrawOnlyDifference);
    CMcpJson tooltips = CMcpJson::object();
    bool bAll = true;
    for (int i = 0; i < CSettings::nTooltipFields; ++i) {
        tooltips[McpUtf8(McpTooltipKey(i))] = Bool(g_settings.bTooltips[i]);
        bAll = bAll && g_settings.bTooltips[i];
    }
    tooltips["all"] = Bool(bAll);
    object["tooltips"] = tooltips;
    return object;
}
} // namespace

bool McpIsTaskView(int nViewType)
{
    return In(nViewType, {0, 1, 2});
}

bool McpIsVarianceView(int nViewType)
{
    return In(nViewType, {3, 16, 17});
}

bool McpIsResourceView(int nViewType)
{
    return nViewType >= 4 && nViewType <= 9;
}

bool McpIsCapacityView(int nViewType)
{
    return nViewType == 12 || nViewType == 13;
}

bool McpIsResourceOrCapacityView(int nViewType)
{
    return McpIsResourceView(nViewType) || McpIsCapacityView(nViewType);
}

bool McpAcceptsSecondaryView(int nViewType, int nChart)
{
    switch (nChart) {
    case 10:
        return In(nViewType, {1, 2, 4, 5, 6, 8, 9, 12, 13});
    case 11:
        return (nViewType >= 1 && nViewType <= 9) || nViewType == 16 || nViewType == 17;
    case 14:
        return nViewType == 1 || McpIsResourceOrCapacityView(nViewType);
    case 20:
        return true;
    default:
        return false;
    }
}

bool McpAcceptsDisplay(int nViewType, int nDisplayMode)
{
    return CStructureHelper::IsDisplayTypeAllowed(nViewType, nDisplayMode);
}

QString McpChartName(int nChart)
{
    for (const SMcpKeyword& row : g_mcpChartKinds)
        if (row.nValue == nChart)
            return QString::fromUtf16(row.pszKeyword);
    return QStringLiteral("none");
}

QStringView McpTooltipKey(int nIndex)
{
    return nIndex >= 0 && nIndex < CSettings::nTooltipFields ? QStringView(g_pszTooltipKeys[nIndex]) : QStringView();
}

int McpGroupingLevelFromName(const QString& strName)
{
    for (int nLevel = 0; nLevel <= 9; ++nLevel)
        if (!strName.isEmpty() && CMcpResourceNames::NameFromLevel(nLevel) == strName)
            return nLevel;
    return -1;
}

CMcpViewWindow* McpFindView(CKalmoroDoc& doc, SMcpRequest& request)
{
    CMcpViewWindow* pWindow = GetMcpViewWindow();
    if (pWindow && pWindow->HasView(doc))
        return pWindow;
    request.strError = CMcpText::Format(nIdsNoView);
    return nullptr;
}

CMcpViewWindow* McpFindMainFrame(SMcpRequest& request)
{
    CMcpViewWindow* pWindow = GetMcpViewWindow();
    if (pWindow && pWindow->HasMainFrame())
        return pWindow;
    request.strError = CMcpText::Format(nIdsNoFrame);
    return nullptr;
}

CResourceFilter* McpCostCurveFilter(const CBase& base)
{
    if (base.m_typeControl == CBase::nTypeControlFavorit)
        return base.m_pFilterFavorit;
    return McpIsResourceOrCapacityView(base.GetControl()) ? base.m_pFilterResource : base.m_pFilterTask;
}

CResourceFilter* McpTaskFilterRecord(const CBase& base)
{
    return McpIsResourceOrCapacityView(base.GetControl()) ? base.m_pFilterResource : base.m_pFilterTask;
}

CMcpJson McpTimeScaleJson(CKalmoroDoc& doc)
{
    const CConfig* pConfig = doc.m_pBase->m_pMainPack->GetConfig();
    const int nLevel = pConfig ? pConfig->m_nScalePosTime : 0;
    CMcpJson object = CMcpJson::object();
    object["level"] = CMcpJson::number(nLevel);
    for (const SMcpTimeScaleUnit& unit : g_mcpTimeScaleUnits) {
        if (nLevel < unit.nFirstLevel || nLevel >= unit.nFirstLevel + unit.nLevelCount)
            continue;
        object["unit"] = McpJsonString(QStringView(unit.pszKeyword));
        if (unit.nLevelCount > 1)
            object["subdivision"] = CMcpJson::number(nLevel - unit.nFirstLevel + 1);
    }
    object["label"] = McpJsonString(nLevel >= 0 && nLevel <= 21 ? TimeScaleLabel(nLevel) : QString());
    return object;
}

CMcpJson McpTaskFilterJson(const CBase& base)
{
    CMcpJson object = CMcpJson::object();
    const CResourceFilter* pFilter = McpTaskFilterRecord(base);
    object["active"] = Bool(pFilter && pFilter->IsActive());
    object["problemResourcesOnly"] = Bool(pFilter && pFilter->m_bProblemResource);
    object["usedResourcesOnly"] = Bool(pFilter && pFilter->m_bUseResource);
    object["hideCompletedTasks"] = Bool(pFilter && pFilter->m_bHideTaskCompleted);
    CMcpJson resources = CMcpJson::array();
    CMcpJson calendars = CMcpJson::array();
    if (pFilter) {
        size_t n = 0;
        for (int nKind = 0; nKind < 6; ++nKind) {
            const QList<int> ids = SelectedIds(pFilter->GetMapResources(nKind));
            if (ids.isEmpty())
                continue;
            CMcpJson entry = CMcpJson::object();
            entry["type"] = McpJsonString(QStringView(g_mcpCatalogTypes[nKind].pszKeyword));
            entry["ids"] = IdArray(ids);
            resources[n++] = entry;
        }
        calendars = IdArray(SelectedIds(pFilter->GetMapCalendars()));
    }
    object["resources"] = resources;
    object["calendarIds"] = calendars;
    return object;
}

CMcpJson McpViewStateJson(CKalmoroDoc& doc)
{
    const CBase& base = *doc.m_pBase;
    const int t = base.GetControl();
    const CControlConfig& layout = Layout(base);
    const QString strName = CMcpResourceNames::NameFromControl(t);

    CMcpJson view = CMcpJson::object();
    view["name"] = strName.isEmpty() ? CMcpJson::null() : McpJsonString(strName);
    if (base.m_typeControl == CBase::nTypeControlFavorit && base.m_pFavorit)
        view["favorite"] = McpJsonString(base.m_pFavorit->m_strName);
    if (!strName.isEmpty() && McpIsResourceOrCapacityView(t)) {
        view["grouping"] = GroupingJson(t, layout);
        const QString strDisplay = CMcpResourceNames::NameFromDisplay(layout.m_nResourceView);
        if (!strDisplay.isEmpty() && McpAcceptsDisplay(t, layout.m_nResourceView))
            view["display"] = McpJsonString(strDisplay);
    }
    SecondaryJson(view, base, layout);
    if (McpIsResourceOrCapacityView(t)) {
        view["totalsRow"] = Bool(layout.m_bShowSumm);
        view["taskChart"] = Bool(layout.m_bShowItemTaskChart);
        view["taskValue"] = Bool(layout.m_bShowItemTaskValue);
        view["capacity"] = Bool(layout.m_bShowItemCapacity);
        view["calendarCycle"] = Bool(layout.m_bShowCalendarCycle);
        view["aggregateTasks"] = Bool(layout.m_bGroupTask);
        view["aggregateElements"] = Bool(layout.m_bGroupItem);
    }

    CMcpJson state = CMcpJson::object();
    state["view"] = view;
    state["timescale"] = McpTimeScaleJson(doc);
    state["timeFilter"] = TimeFilterJson(base);
    state["taskFilter"] = McpTaskFilterJson(base);
    state["baseline"] = McpBaselineSelectionJson(*base.m_pMainPack);
    state["application"] = ApplicationJson(t);
    state["note"] = McpJsonString(CMcpText::Load(nIdsViewStateNote));
    return state;
}

CMcpJson McpAnalysisOptionsJson(CKalmoroDoc& doc)
{
    const CBase& base = *doc.m_pBase;
    const int t = base.GetControl();
    const CControlConfig& layout = Layout(base);
    const QString strName = CMcpResourceNames::NameFromControl(t);
    CMcpJson object = CMcpJson::object();
    object["view"] = strName.isEmpty() ? CMcpJson::null() : McpJsonString(strName);
    if (McpIsResourceOrCapacityView(t)) {
        const QString strDisplay = CMcpResourceNames::NameFromDisplay(layout.m_nResourceView);
        if (!strDisplay.isEmpty() && McpAcceptsDisplay(t, layout.m_nResourceView))
            object["display"] = McpJsonString(strDisplay);
        object["grouping"] = GroupingJson(t, layout);
    } else {
        object["grouping"] = CMcpJson::array();
    }
    SecondaryJson(object, base, layout);
    object["baseline"] = McpBaselineSelectionJson(*base.m_pMainPack);
    object["timeFilter"] = TimeFilterJson(base);
    return object;
}

CMcpJson McpPanelStateJson(CKalmoroDoc& doc)
{
    static constexpr const char16_t* pszKinds[] = {u"task",      u"project",     u"subproject",
                                                   u"portfolio", u"combination", u"info"};
    CMcpViewWindow* pWindow = GetMcpViewWindow();
    const bool bPanel = pWindow && pWindow->HasPanel();
    const int nKind = bPanel ? pWindow->GetPanelKind() : -1;
    CMcpJson object = CMcpJson::object();
    object["type"] = McpJsonString(nKind >= 0 && nKind <= 5 ? QStringView(pszKinds[nKind]) : QStringView(u"other"));
    if (bPanel && nKind >= 0 && nKind <= 4) {
        const qint64 nId = pWindow->GetPanelElementId();
        if (const CShape* pShape = nId >= 0 ? doc.m_pBase->m_pMainPack->GetShapeById(nId) : nullptr) {
            object["uuid"] = McpJsonString(pShape->GetUUID());
            object["number"] = CMcpJson::number(int64_t(pShape->GetId()));
            object["name"] = McpJsonString(pShape->m_strName);
        }
    }
    if (bPanel) {
        const QString strActive = pWindow->GetActivePageKey();
        if (!strActive.isEmpty())
            object["activeTab"] = McpJsonString(strActive);
    }
    CMcpJson tabs = CMcpJson::array();
    if (bPanel) {
        size_t n = 0;
        for (const QString& strKey : pWindow->GetVisiblePageKeys())
            tabs[n++] = McpJsonString(strKey);
    }
    object["availableTabs"] = tabs;
    SMainFrameLayoutInfo info;
    const bool bFrame = pWindow && pWindow->HasMainFrame();
    if (bFrame)
        pWindow->GetLayoutInfo(info);
    object["infoPanelVisible"] = Bool(bFrame && info.bPropertiesBarVisible);
    return object;
}
