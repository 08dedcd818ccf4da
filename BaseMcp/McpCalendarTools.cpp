// The calendar tools of the resource pool and the adoption of public holidays from a holiday
// source.
#include "BaseMcp/McpCalendarSchemas.h"
#include "BaseMcp/McpInputSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpToolFamilies.h"

namespace
{
void RegisterCalendarList(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["id"] = McpSchemaProperty(
        u"integer", u"calendar id from velmorax_resource_pool_catalog_list; empty means every calendar");
    properties["from"] =
        McpSchemaDateTime(u"begin of the period for exception days, DD.MM.YYYY hh:mm; defaults to the project start");
    properties["to"] = McpSchemaDateTime(u"finish of the period, DD.MM.YYYY hh:mm; defaults to the project finish");
    McpRegisterTool(
        table, u"velmorax_calendar_list", mcpAccessRead, mcpHintIdempotent, nullptr, u"List calendars",
        u"Reads calendars of the master data: the weekly scheme (shifts per weekday sun..sat, empty meaning a "
        u"day off) and the exception days (public and special days) within the period. Read-only, no undo "
        u"step.",
        properties, McpSchemaRequired(), McpSchemaCalendarList(), CMcpJson::null());
}

void RegisterCalendarCreate(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["name"] = McpSchemaProperty(u"string", u"name of the calendar");
    properties["code"] = McpSchemaProperty(
        u"string", u"code of the calendar; it has to be unique across the pool, but it may stay empty");
    properties["notes"] = McpSchemaProperty(u"string", u"notes");
    properties["color"] = McpSchemaProperty(u"string", u"color as #RRGGBB");
    properties["week"] = McpSchemaObjectDescribed(
        McpSchemaWeekShiftProperties(), u"weekly model: { sun, mon, tue, wed, thu, fri, sat } carrying shifts such as "
                                        u"\"08:00-12:00;13:00-17:00\"; empty means a day off");
    McpRegisterTool(table, u"velmorax_calendar_create", mcpAccessWrite, 0, nullptr, u"Create calendar",
                    u"Creates a calendar; without 'week' it takes the default weekly model, Monday to Friday "
                    u"08:00-12:00;13:00-17:00. Inside an open unit of work only.",
                    properties, McpSchemaRequired(), McpSchemaCalendarResult(), CMcpJson::null());
}

void RegisterCalendarUpdate(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["id"] =
        McpSchemaProperty(u"integer", u"id of the calendar; give exactly one of 'id', 'code' and 'name'");
    properties["code"] = McpSchemaProperty(u"string", u"code of the calendar");
    properties["name"] = McpSchemaProperty(
        u"string", u"name of the calendar, the fallback for pools without codes; renaming goes through 'newName'");
    properties["newName"] = McpSchemaProperty(u"string", u"new name of the calendar");
    properties["newCode"] =
        McpSchemaProperty(u"string", u"new code of the calendar; it has to stay unique across the pool");
    properties["notes"] = McpSchemaProperty(u"string", u"notes");
    properties["color"] = McpSchemaProperty(u"string", u"color as #RRGGBB");
    properties["week"] =
        McpSchemaObjectDescribed(McpSchemaWeekShiftProperties(), u"weekly model; only the weekdays given are changed");
    properties["range"] = McpSchemaCalendarRange();
    properties["exceptionDays"] = McpSchemaExceptionDays();
    McpRegisterTool(
        table, u"velmorax_calendar_update", mcpAccessWrite, mcpHintDestructive | mcpHintIdempotent, nullptr,
        u"Update calendar",
        u"Changes a calendar as a partial update, so only the fields given take effect, and replaces its "
        u"exception days inside a range you name explicitly. Days outside that range stay as they are. Inside "
        u"an open unit of work only.",
        properties, McpSchemaRequired(), McpSchemaCalendarUpdateResult(), McpSchemaOneOf({u"id", u"code", u"name"}));
}

void RegisterCalendarDelete(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["id"] =
        McpSchemaProperty(u"integer", u"id of the calendar; give exactly one of 'id', 'code' and 'name'");
    properties["code"] = McpSchemaProperty(u"string", u"code of the calendar");
    properties["name"] = McpSchemaProperty(u"string", u"name of the calendar");
    McpRegisterTool(
        table, u"velmorax_calendar_delete", mcpAccessWrite, mcpHintDestructive, nullptr, u"Delete calendar",
        u"Deletes a calendar. Where at least one idref_calendar points at it, the call is refused and names "
        u"what refers to it - that reference lives inside the pool and would point nowhere. The last calendar "
        u"of a pool stays. Inside an open unit of work only.",
        properties, McpSchemaRequired(), McpSchemaCalendarResult(), McpSchemaOneOf({u"id", u"code", u"name"}));
}

void RegisterCalendarSourceGet(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["source"] = McpSchemaProperty(
        u"string", u"https URL or absolute path of a holiday source (.xml); it defaults to the source of the program "
                   u"language");
    McpRegisterTool(
        table, u"velmorax_calendar_source_get", mcpAccessRead, mcpHintIdempotent | mcpHintOpenWorld, nullptr,
        u"Read holiday source",
        u"Reads the holiday source without changing anything: which source calendars exist, and which years "
        u"do they carry days for? The pool is never changed.",
        properties, McpSchemaRequired(), McpSchemaCalendarSource(), CMcpJson::null());
}

void RegisterCalendarSourceImport(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["source"] = McpSchemaProperty(
        u"string", u"https URL or absolute path of a holiday source (.xml); it defaults to the source of the program "
                   u"language");
    properties["sourceCalendar"] = McpSchemaProperty(
        u"string", u"name (preferred) or id of a calendar of the source; velmorax_calendar_source_get reports them");
    properties["targetCalendar"] = McpSchemaCalendarReference();
    properties["years"] = McpSchemaHolidayYears();
    McpRegisterTool(
        table, u"velmorax_calendar_source_import", mcpAccessWrite,
        mcpHintDestructive | mcpHintIdempotent | mcpHintOpenWorld, nullptr, u"Adopt holidays",
        u"Adopts the holidays of a source calendar into a pool calendar. What gets replaced is a **whole year "
        u"at a time**: a year the source carries days for is overwritten completely, company holidays entered "
        u"by hand in that year included, while a year without source data stays untouched. The only guard "
        u"against that is 'years'. The answer names the days removed and the days created per year. Inside an "
        u"open unit of work only.",
        properties, McpSchemaRequired(u"sourceCalendar", u"targetCalendar"), McpSchemaCalendarImportResult(),
        CMcpJson::null());
}
} // namespace

void McpRegisterCalendarTools(CMcpToolTable& table)
{
    RegisterCalendarList(table);
    RegisterCalendarCreate(table);
    RegisterCalendarUpdate(table);
    RegisterCalendarDelete(table);
    RegisterCalendarSourceGet(table);
    RegisterCalendarSourceImport(table);
}
