#include "BaseMcp/McpInputSchemas.h"

#include "BaseMcp/McpArrayLimits.h"
#include "BaseMcp/McpSchema.h"

#include <QStringList>

namespace
{
CMcpJson Text(QStringView str)
{
    return McpJsonString(str);
}

CMcpJson DescribedObject(const CMcpJson& properties, const CMcpJson& required, QStringView strDescription)
{
    return McpSchemaDescribe(McpSchemaObject(properties, required), strDescription);
}

CMcpJson AbsencePeriod()
{
    CMcpJson properties = CMcpJson::object();
    properties["from"] = McpSchemaDate(u"first day, DD.MM.YYYY");
    properties["to"] = McpSchemaDate(u"last day, DD.MM.YYYY; omit for a single day");
    properties["type"] =
        McpSchemaProperty(u"string", u"absence type, exactly one character (commonly U for holiday, K for sickness)");
    return McpSchemaObject(properties, McpSchemaRequired(u"from", u"type"));
}
} // namespace

CMcpJson McpSisPermissionNames()
{
    return McpJsonStringArrayFromArray(
        {QStringLiteral("project_read"), QStringLiteral("project_modify"), QStringLiteral("project_create")});
}

CMcpJson McpSisLockModeNames()
{
    return McpJsonStringArrayFromArray({QStringLiteral("optimistic"), QStringLiteral("pessimistic")});
}

CMcpJson McpSisFolderPositionNames()
{
    return McpJsonStringArrayFromArray({QStringLiteral("first_child"), QStringLiteral("last_child"),
                                        QStringLiteral("prev_sibling"), QStringLiteral("next_sibling")});
}

CMcpJson McpSchemaDayWindow(QStringView strDescription)
{
    CMcpJson properties = CMcpJson::object();
    properties["from"] = McpSchemaDate(u"first day of the window, DD.MM.YYYY");
    properties["to"] = McpSchemaDate(u"last day of the window, DD.MM.YYYY");
    return DescribedObject(properties, McpSchemaRequired(u"from", u"to"), strDescription);
}

CMcpJson McpSchemaAbsenceEntries()
{
    const CMcpJson period = AbsencePeriod();
    CMcpJson properties = CMcpJson::object();
    properties["type"] = McpSchemaDefault(
        McpSchemaEnum(McpJsonStringArray({u"employee", u"team"}), u"resource type; employee by default"),
        Text(u"employee"));
    properties["id"] = McpSchemaProperty(u"integer", u"id of the person or team; 'code' is the alternative");
    properties["code"] = McpSchemaProperty(u"string", u"code of the person or team; 'id' is the alternative");
    properties["timeWindow"] =
        McpSchemaDayWindow(u"own time window of this entry; omit to use the shared window of the call");
    properties["periods"] = McpSchemaArray(
        period, u"the absences the window shall hold afterwards; an empty array clears the window", g_nMcpMaxPeriods);
    return McpSchemaArray(McpSchemaObject(properties, McpSchemaRequired()),
                          u"per entry { type, id or code, timeWindow (optional), periods }", g_nMcpMaxPoolEntries);
}

CMcpJson McpSchemaCalendarRange()
{
    CMcpJson properties = CMcpJson::object();
    properties["year"] =
        McpSchemaProperty(u"integer", u"a whole year (1980 to 2200); 'from' and 'to' are the alternative");
    properties["from"] = McpSchemaDate(u"first day of the range, DD.MM.YYYY");
    properties["to"] = McpSchemaDate(u"last day of the range, DD.MM.YYYY");
    return DescribedObject(properties, McpSchemaRequired(),
                           u"{ year } or { from, to } (DD.MM.YYYY); exception days are replaced inside that range "
                           u"only");
}

CMcpJson McpSchemaExceptionDays()
{
    CMcpJson properties = CMcpJson::object();
    properties["date"] = McpSchemaDate(u"day, DD.MM.YYYY");
    properties["shift"] = McpSchemaProperty(u"string", u"name of the shift; empty means a day off");
    properties["asWeekday"] =
        McpSchemaEnum(McpJsonStringArray({u"sun", u"mon", u"tue", u"wed", u"thu", u"fri", u"sat"}),
                      u"weekday whose shift is adopted");
    return McpSchemaArray(McpSchemaObject(properties, McpSchemaRequired(u"date")),
                          u"exception days inside the range, each of them { date, shift (optional, empty meaning a "
                          u"day off), asWeekday (optional) }. An empty array clears exactly that range.",
                          g_nMcpMaxCalendarDays);
}

CMcpJson McpSchemaCalendarReference()
{
    CMcpJson properties = CMcpJson::object();
    properties["id"] = McpSchemaProperty(u"integer", u"id of the calendar");
    properties["code"] = McpSchemaProperty(u"string", u"code of the calendar");
    properties["name"] = McpSchemaProperty(u"string", u"name of the calendar");
    return DescribedObject(properties, McpSchemaRequired(),
                           u"{ id } or { code } or { name } of the pool calendar to fill");
}

CMcpJson McpSchemaHolidayYears()
{
    CMcpJson span = CMcpJson::object();
    span["from"] = McpSchemaProperty(u"integer", u"first year (2000 to 2099)");
    span["to"] = McpSchemaProperty(u"integer", u"last year (2000 to 2099)");
    CMcpJson alternatives = CMcpJson::array(2);
    alternatives[0] = McpSchemaIntegerArray(u"an array of years", g_nMcpMaxHolidayYears);
    alternatives[1] = McpSchemaObject(span, McpSchemaRequired(u"from", u"to"));
    CMcpJson schema = CMcpJson::object();
    schema["oneOf"] = alternatives;
    schema["description"] = Text(u"the years to adopt, either an array such as [2026, 2027] or an object { from, to }; "
                                 u"it defaults to every year the source carries");
    return schema;
}

CMcpJson McpSchemaSplitProportions()
{
    CMcpJson number = CMcpJson::object();
    number["type"] = CMcpJson::string("number");
    CMcpJson properties = CMcpJson::object();
    properties["criterion"] =
        McpSchemaEnum(McpJsonStringArray({u"percent", u"deliverable", u"effort", u"duration", u"cost"}),
                      u"criterion whose metric the values are given in");
    properties["values"] =
        McpSchemaArray(number, u"the shares in the metric of the criterion; every value > 0", g_nMcpMaxSplitParts);
    return DescribedObject(properties, McpSchemaRequired(u"criterion", u"values"),
                           u"split by criterion: { criterion: percent|deliverable|effort|duration|cost, values: [ ... "
                           u"] }. The values are given in the metric of the criterion "
                           u"(velmorax_task_split_options_get reports metric and totalValue); whatever remains is "
                           u"appended where it can carry a part");
}

CMcpJson McpSchemaFillAssignments()
{
    CMcpJson properties = CMcpJson::object();
    properties["taskUuid"] = McpSchemaProperty(u"string", u"UUID of the task");
    properties["resourceId"] = McpSchemaProperty(u"integer", u"id of the resource");
    return McpSchemaArray(McpSchemaObject(properties, McpSchemaRequired(u"taskUuid", u"resourceId")),
                          u"only with mode selection: an array of { taskUuid, resourceId }", g_nMcpMaxElements);
}
