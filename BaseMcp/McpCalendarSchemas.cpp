#include "BaseMcp/McpCalendarSchemas.h"

#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"

namespace
{
using namespace McpSchemaShorthand;

// Weekday names in the order of the pool's week, Sunday first.
constexpr const char16_t* g_weekdayNames[] = {u"sun", u"mon", u"tue", u"wed", u"thu", u"fri", u"sat"};

} // namespace

CMcpJson McpSchemaWeekShiftProperties()
{
    CMcpJson properties = CMcpJson::object();
    for (const char16_t* pszDay : g_weekdayNames)
        properties[McpUtf8(QStringView(pszDay))] =
            Str(u"name of the shift on this weekday; missing on a day without a shift");
    return properties;
}

CMcpJson McpSchemaCalendarOutcomeProperties()
{
    CMcpJson properties = CMcpJson::object();
    properties["outcome"] =
        McpSchemaEnum(McpJsonStringArray({u"created", u"updated", u"deleted", u"unchanged"}), u"what the call did");
    properties["id"] = Int(u"id of the calendar");
    properties["name"] = Str(u"name of the calendar");
    properties["code"] = Str(u"code of the calendar; missing when none is set");
    return properties;
}

CMcpJson McpSchemaCalendarList()
{
    CMcpJson exception = CMcpJson::object();
    exception["date"] = McpSchemaDateOrEmpty(u"day, DD.MM.YYYY");
    exception["shift"] = Str(u"name of the shift on this day");
    exception["asWeekday"] = Str(u"weekday whose shift is adopted; only when set");

    CMcpJson calendar = CMcpJson::object();
    calendar["id"] = Int(u"id of the calendar");
    calendar["name"] = Str(u"name of the calendar");
    calendar["notes"] = Str(u"notes; missing when empty");
    calendar["color"] = Str(u"color as #RRGGBB");
    calendar["week"] = McpSchemaDescribe(McpSchemaObject(McpSchemaWeekShiftProperties(), CMcpJson::array()),
                                         u"weekly model of the calendar");
    calendar["exceptions"] = McpSchemaArray(McpSchemaObject(exception, McpJsonStringArray({u"date", u"shift"})),
                                            u"exception days within the queried period");

    CMcpJson properties = CMcpJson::object();
    properties["from"] = McpSchemaDateTimeOrEmpty(u"begin of the evaluated period, DD.MM.YYYY hh:mm");
    properties["to"] = McpSchemaDateTimeOrEmpty(u"finish of the evaluated period, DD.MM.YYYY hh:mm");
    properties["calendars"] = McpSchemaArray(
        McpSchemaObject(calendar, McpJsonStringArray({u"id", u"name", u"color", u"week", u"exceptions"})),
        u"the calendars of the resource pool");
    return McpSchemaObject(properties, McpJsonStringArray({u"from", u"to", u"calendars"}));
}

CMcpJson McpSchemaCalendarResult()
{
    return McpSchemaObject(McpSchemaCalendarOutcomeProperties(), McpJsonStringArray({u"outcome"}));
}

CMcpJson McpSchemaCalendarUpdateResult()
{
    CMcpJson range = CMcpJson::object();
    range["from"] = McpSchemaDateOrEmpty(u"first day of the replaced range, DD.MM.YYYY");
    range["to"] = McpSchemaDateOrEmpty(u"last day of the replaced range, DD.MM.YYYY");

    CMcpJson properties = McpSchemaCalendarOutcomeProperties();
    properties["range"] = McpSchemaDescribe(McpSchemaObject(range, McpJsonStringArray({u"from", u"to"})),
                                            u"the replaced range; only when exception days were changed");
    properties["created"] = Int(u"exception days created; only with a replaced range");
    properties["removed"] = Int(u"exception days removed; only with a replaced range");
    properties["unchanged"] = Int(u"exception days left unchanged; only with a replaced range");
    return McpSchemaObject(properties, McpJsonStringArray({u"outcome"}));
}

CMcpJson McpSchemaCalendarSource()
{
    CMcpJson year = CMcpJson::object();
    year["year"] = Int(u"year");
    year["days"] = Int(u"number of days the source yields for this year");

    CMcpJson calendar = CMcpJson::object();
    calendar["name"] = Str(u"name of the source calendar");
    calendar["id"] = Int(u"id of the source calendar; -1 when the source carries none");
    calendar["years"] =
        McpSchemaArray(McpSchemaObject(year, McpJsonStringArray({u"year", u"days"})), u"years that carry days");

    CMcpJson properties = CMcpJson::object();
    properties["source"] = Str(u"evaluated source, URL or file path");
    properties["calendars"] = McpSchemaArray(McpSchemaObject(calendar, McpJsonStringArray({u"name", u"id", u"years"})),
                                             u"calendars of the source");
    return McpSchemaObject(properties, McpJsonStringArray({u"source", u"calendars"}));
}

CMcpJson McpSchemaCalendarImportResult()
{
    CMcpJson year = CMcpJson::object();
    year["year"] = Int(u"year");
    year["removed"] = Int(u"days removed in this year");
    year["created"] = Int(u"days created in this year");

    CMcpJson properties = McpSchemaCalendarOutcomeProperties();
    properties["source"] = Str(u"evaluated source, URL or file path");
    properties["sourceCalendar"] = Str(u"name of the adopted source calendar");
    properties["years"] = McpSchemaArray(McpSchemaObject(year, McpJsonStringArray({u"year", u"removed", u"created"})),
                                         u"balance per year");
    properties["created"] = Int(u"days created in total");
    return McpSchemaObject(properties,
                           McpJsonStringArray({u"outcome", u"source", u"sourceCalendar", u"years", u"created"}));
}
