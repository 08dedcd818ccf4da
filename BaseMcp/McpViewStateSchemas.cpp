#include "BaseMcp/McpViewStateSchemas.h"

#include "BaseMcp/McpArrayLimits.h"
#include "BaseMcp/McpDisplaySchemas.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"

#include <iterator>

namespace
{
using namespace McpSchemaShorthand;

// The grouping levels a resource view offers, in menu order.
constexpr const char16_t* g_pszGroupingLevels[] = {
    u"role",    u"team",    u"employee",         u"material",       u"machine_role",
    u"machine", u"project", u"project_category", u"project_status", u"project_customer",
};

constexpr const char16_t* g_pszTooltipGroups[] = {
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

constexpr const char16_t* g_pszApplicationSwitches[] = {
    u"criticalPath",
    u"positionRange",
    u"labels",
    u"dependencies",
    u"holidayType",
    u"startDate",
    u"finishDate",
    u"statusDate",
    u"currentTimeLine",
    u"progressStart",
    u"progressFinish",
    u"milestonesInCalendar",
    u"milestonesInSubproject",
    u"milestonesInResources",
    u"differencesOnly",
    u"tooltips",
};

CMcpJson Plain(QStringView strType, QStringView strDescription)
{
    return McpSchemaProperty(strType, strDescription);
}

CMcpJson GroupingLevels()
{
    return McpJsonStringArray(std::begin(g_pszGroupingLevels), std::end(g_pszGroupingLevels));
}

// The first three chart kinds, then "none".
CMcpJson SecondaryViews()
{
    CMcpJson names = CMcpJson::array();
    for (size_t n = 0; n < 3; ++n)
        names[n] = McpJsonString(QStringView(g_mcpChartKinds[n].pszKeyword));
    names[3] = McpJsonString(u"none");
    return names;
}

CMcpJson CostCurves()
{
    return McpJsonStringArray({u"invoicing", u"payment_term", u"none"});
}

CMcpJson ViewName()
{
    return McpSchemaNullableEnum(McpViewNames());
}

CMcpJson GroupingArray(QStringView strDescription, int nMaxItems = 0)
{
    return McpSchemaEnumArray(GroupingLevels(), strDescription, nMaxItems);
}

CMcpJson Display()
{
    return McpSchemaEnum(McpDisplayModeNames(), u"presentation of the values; only in table and capacity views");
}

CMcpJson SecondaryView()
{
    return McpSchemaEnum(SecondaryViews(), u"secondary view below the main view; none removes it");
}

CMcpJson SecondaryChart()
{
    return McpSchemaEnum(McpCatalogTypeNames(),
                         u"resource type shown in the resource chart; only with secondaryView resource_chart");
}

CMcpJson CostCurve()
{
    return McpSchemaEnum(CostCurves(), u"cost curve; only with secondaryView cost_chart");
}

CMcpJson IdArray(QStringView strItemDescription, QStringView strDescription, int nMaxItems)
{
    return McpSchemaArray(Plain(u"integer", strItemDescription), strDescription, nMaxItems);
}
} // namespace

CMcpJson McpSchemaTimeScaleProperties()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"level", Plain(u"integer", u"level of the time axis"));
    Add(properties, u"unit",
        McpSchemaEnum(McpTimeScaleUnitNames(), u"time unit of the time axis; missing on a level without a named unit"));
    Add(properties, u"subdivision", Plain(u"integer", u"subdivision of the time unit; missing where there is none"));
    Add(properties, u"label", Plain(u"string", u"caption from the user interface, never usable as a key"));
    return properties;
}

CMcpJson McpSchemaTimeScale()
{
    return McpSchemaObject(McpSchemaTimeScaleProperties(), McpJsonStringArray({u"level", u"label"}));
}

CMcpJson McpSchemaTimeFilterProperties()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"active", Bool(u"true = time filter active"));
    Add(properties, u"from", McpSchemaDateTimeOrEmpty(u"begin, DD.MM.YYYY hh:mm; only with active:true"));
    Add(properties, u"to", McpSchemaDateTimeOrEmpty(u"finish, DD.MM.YYYY hh:mm; only with active:true"));
    return properties;
}

CMcpJson McpSchemaTimeFilter()
{
    return McpSchemaObject(McpSchemaTimeFilterProperties(), McpJsonStringArray({u"active"}));
}

CMcpJson McpSchemaTaskFilterProperties(bool bArgument)
{
    const auto limit = [bArgument](int nMaxItems) { return bArgument ? nMaxItems : 0; };
    CMcpJson selection = CMcpJson::object();
    Add(selection, u"type",
        McpSchemaEnum(McpCatalogTypeNames(), u"kind of resource, as in velmorax_resource_pool_catalog_list"));
    Add(selection, u"ids",
        IdArray(u"id of the resource", u"the selected ids of this kind", limit(g_nMcpMaxPoolRecords)));

    CMcpJson properties = CMcpJson::object();
    Add(properties, u"active", Bool(u"true = the filter narrows the view down. When setting, active:false clears it"));
    Add(properties, u"problemResourcesOnly", Bool(u"show overloaded resources only"));
    Add(properties, u"usedResourcesOnly", Bool(u"show resources that are in use only"));
    Add(properties, u"hideCompletedTasks", Bool(u"hide tasks that are done"));
    Add(properties, u"resources",
        McpSchemaArray(McpSchemaObject(selection, McpJsonStringArray({u"type", u"ids"})),
                       u"selected resources per kind; only the selected ones are reported, a kind without a "
                       u"selection is missing. When setting, the list is absolute: what is not named is deselected",
                       limit(int(McpCatalogTypeNames().size()))));
    Add(properties, u"calendarIds",
        IdArray(u"id of the calendar", u"selected calendars; the same absolute rule as for resources",
                limit(g_nMcpMaxPoolRecords)));
    return properties;
}

CMcpJson McpSchemaTooltipGroups(int nOptional)
{
    CMcpJson properties = CMcpJson::object();
    CMcpJson names = CMcpJson::array();
    for (const char16_t* pszGroup : g_pszTooltipGroups) {
        Add(properties, pszGroup, Bool(u"tooltip group shown or hidden"));
        names[names.size()] = McpJsonString(pszGroup);
    }
    Add(properties, u"all", Bool(u"show or hide all groups at once"));
    names[names.size()] = McpJsonString(u"all");
    return McpSchemaObject(properties, nOptional != 0 ? CMcpJson::array() : names);
}

CMcpJson McpSchemaApplicationProperties(int nOptional)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"criticalPath", Bool(u"draw the critical path"));
    Add(properties, u"positionRange", Bool(u"draw the position range"));
    Add(properties, u"labels", Bool(u"draw captions"));
    Add(properties, u"dependencies", Bool(u"draw dependencies"));
    Add(properties, u"holidayType", Bool(u"draw the holiday type"));
    Add(properties, u"startDate", Bool(u"project start as a line"));
    Add(properties, u"finishDate", Bool(u"project finish as a line"));
    Add(properties, u"statusDate", Bool(u"status date as a line"));
    Add(properties, u"currentTimeLine", Bool(u"current time as a line"));
    Add(properties, u"progressStart", Bool(u"draw start dates of the tasks"));
    Add(properties, u"progressFinish", Bool(u"draw finish dates of the tasks"));
    Add(properties, u"milestonesInCalendar", Bool(u"milestones on the calendar"));
    Add(properties, u"milestonesInSubproject", Bool(u"milestones in the subproject"));
    Add(properties, u"milestonesInResources", Bool(u"milestones in the resource views"));
    Add(properties, u"differencesOnly", Bool(u"draw deviations only"));
    Add(properties, u"tooltips",
        McpSchemaDescribe(McpSchemaTooltipGroups(nOptional), u"tooltip groups of the user interface"));
    return properties;
}

CMcpJson McpSchemaViewPartProperties(bool bArgument)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"name", ViewName());
    Add(properties, u"favorite", Plain(u"string", u"name of the favourite view; only for such a view"));
    Add(properties, u"grouping",
        GroupingArray(u"level sequence of the grouping, top level first; any sequence the view's grouping menu offers "
                      u"(1-4 levels, each at most once, the view's primary level present, no "
                      u"project_category/project_status/project_customer below project) - "
                      u"velmorax_analysis_option_list names them all; only in table and capacity views",
                      bArgument ? g_nMcpMaxGroupingLevels : 0));
    Add(properties, u"display", Display());
    Add(properties, u"secondaryView", SecondaryView());
    Add(properties, u"secondaryChart", SecondaryChart());
    Add(properties, u"costCurve", CostCurve());
    Add(properties, u"totalsRow", Bool(u"total row; in table and capacity views, not for material"));
    Add(properties, u"taskChart", Bool(u"task bars per row; needs the row expanded to be visible"));
    Add(properties, u"taskValue",
        Bool(u"task numbers per row; needs the row expanded to be visible; clears aggregateTasks"));
    Add(properties, u"capacity", Bool(u"capacity rows; only in employee_capacity and machine_capacity"));
    Add(properties, u"calendarCycle", Bool(u"shift calendar; only in the team and employee views"));
    Add(properties, u"aggregateTasks",
        Bool(u"summarize tasks into one row; not for material, never together with taskValue"));
    Add(properties, u"aggregateElements",
        Bool(u"summarize equal elements; not for material, and not where the structure already splits them"));
    return properties;
}

CMcpJson McpSchemaViewState()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"view",
        McpSchemaDescribe(
            McpSchemaObject(McpSchemaViewPartProperties(false), McpJsonStringArray({u"name", u"secondaryView"})),
            u"the visible view and its view-bound options"));
    Add(properties, u"timescale", McpSchemaDescribe(McpSchemaTimeScale(), u"time scale of the time axis"));
    Add(properties, u"timeFilter", McpSchemaDescribe(McpSchemaTimeFilter(), u"time filter of the presentation"));
    Add(properties, u"taskFilter",
        McpSchemaDescribe(McpSchemaObject(McpSchemaTaskFilterProperties(false),
                                          McpJsonStringArray({u"active", u"problemResourcesOnly", u"usedResourcesOnly",
                                                              u"hideCompletedTasks", u"resources", u"calendarIds"})),
                          u"task filter of the view: resources, calendars and the three switches"));
    Add(properties, u"baseline", McpSchemaDescribe(McpSchemaBaselineSelection(), u"selected baseline"));
    Add(properties, u"application",
        McpSchemaDescribe(
            McpSchemaObject(McpSchemaApplicationProperties(0), McpJsonStringArray(std::begin(g_pszApplicationSwitches),
                                                                                  std::end(g_pszApplicationSwitches))),
            u"application-wide and persistent presentation switches"));
    Add(properties, u"note", Plain(u"string", u"hint on the reach of the values under 'application'"));
    return McpSchemaObject(properties, McpJsonStringArray({u"view", u"timescale", u"timeFilter", u"taskFilter",
                                                           u"baseline", u"application", u"note"}));
}

CMcpJson McpSchemaAnalysisState()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"view", ViewName());
    Add(properties, u"display", Display());
    Add(properties, u"grouping",
        GroupingArray(u"level sequence of the grouping, top level first; the view's named groupings and every "
                      u"2D/3D/4D combination of its grouping menu"));
    Add(properties, u"secondaryView", SecondaryView());
    Add(properties, u"secondaryChart", SecondaryChart());
    Add(properties, u"costCurve", CostCurve());
    Add(properties, u"baseline", McpSchemaDescribe(McpSchemaBaselineSelection(), u"selected baseline"));
    Add(properties, u"timeFilter", McpSchemaDescribe(McpSchemaTimeFilter(), u"time filter of the presentation"));
    return McpSchemaObject(properties,
                           McpJsonStringArray({u"view", u"grouping", u"secondaryView", u"baseline", u"timeFilter"}));
}

CMcpJson McpSchemaAnalysisOptionList()
{
    CMcpJson view = CMcpJson::object();
    Add(view, u"name", McpSchemaEnum(McpViewNames(), u"identifier of the view"));
    Add(view, u"groupings",
        McpSchemaArray(GroupingArray(u"one permitted level sequence"),
                       u"all permitted level sequences, exactly what the view's grouping menu offers: the named "
                       u"groupings first, then every 2D/3D/4D combination, without duplicates; missing in comparison "
                       u"and task views"));
    Add(view, u"displays",
        McpSchemaEnumArray(McpDisplayModeNames(), u"permitted presentations; missing in comparison and task views"));
    Add(view, u"secondaryViews", McpSchemaEnumArray(SecondaryViews(), u"permitted secondary views"));

    CMcpJson properties = CMcpJson::object();
    Add(properties, u"views",
        McpSchemaArray(McpSchemaObject(view, McpJsonStringArray({u"name", u"secondaryViews"})),
                       u"all analysis views, or only the one named in the argument view"));
    Add(properties, u"secondaryCharts",
        McpSchemaEnumArray(McpCatalogTypeNames(), u"resource types that can be shown in the resource chart"));
    Add(properties, u"costCurves", McpSchemaEnumArray(CostCurves(), u"permitted cost curves"));
    Add(properties, u"currentState", McpSchemaDescribe(McpSchemaAnalysisState(), u"the analysis state currently set"));
    return McpSchemaObject(properties,
                           McpJsonStringArray({u"views", u"secondaryCharts", u"costCurves", u"currentState"}));
}
