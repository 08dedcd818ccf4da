// The resource pool tools: master-data catalogs and records, the unit of work on the pool
// and the absences of people and teams.
#include "BaseMcp/McpAbsenceSchemas.h"
#include "BaseMcp/McpCatalogSchemas.h"
#include "BaseMcp/McpInputSchemas.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpPoolResourceSchemas.h"
#include "BaseMcp/McpPoolSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpToolFamilies.h"

namespace
{
void RegisterResourcePoolCatalogList(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    const CMcpJson types = McpCatalogTypeEnum(true);
    properties["types"] = McpSchemaEnumArray(types, u"the catalogs wanted; empty means all of them", int(types.size()));
    properties["searchText"] = McpSchemaProperty(u"string", u"filter by name (substring, case does not matter)");
    properties["activeOnly"] = McpSchemaProperty(
        u"boolean", u"true (the default) = only people whose employment period intersects the project period");
    McpRegisterTool(
        table, u"velmorax_resource_pool_catalog_list", mcpAccessRead, mcpHintIdempotent, nullptr,
        u"List master data catalogs",
        u"Reads the catalogs of the existing master data: role, team, employee, material, machine_role, "
        u"machine, project_category, project_status, project_customer and calendar - each entry with id and "
        u"name, people additionally with teamIds, roleIds and personId. The ids fit "
        u"velmorax_task_employee_assignment_set, velmorax_resource_pool_resource_get and the analysis report. "
        u"The master data is never changed.",
        properties, McpSchemaRequired(), McpSchemaCatalogList(), CMcpJson::null());
}

void RegisterResourcePoolResourceGet(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["type"] = McpSchemaEnum(McpCatalogTypeEnum(false), u"catalog the object comes from");
    properties["id"] = McpSchemaProperty(u"integer", u"id from velmorax_resource_pool_catalog_list");
    properties["from"] = McpSchemaDateTime(
        u"begin of the period for absences and shift cycles, DD.MM.YYYY hh:mm; defaults to the project start");
    properties["to"] = McpSchemaDateTime(u"finish of the period, DD.MM.YYYY hh:mm; defaults to the project finish");
    McpRegisterTool(
        table, u"velmorax_resource_pool_resource_get", mcpAccessRead, mcpHintIdempotent, nullptr,
        u"Read master data record",
        u"Reads the complete master data of one object: a person with their identity, all their roles "
        u"(efficiency, hourly rate), employment period, calendar, absences and shift cycles; a team with "
        u"calendar, productivity and members; a customer with postal address and contact. Read-only, no undo "
        u"step.",
        properties, McpSchemaRequired(u"type", u"id"), McpSchemaPoolResource(), CMcpJson::null());
}

void RegisterResourcePoolGet(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    McpRegisterTool(table, u"velmorax_resource_pool_get", mcpAccessRead, mcpHintIdempotent, nullptr,
                    u"Read resource pool",
                    u"Shows the current resource pool source (a file or the Velmorax Integration Server), how much it "
                    u"holds (roles, teams, people, calendars) and whether a unit of work is open. The pool is never "
                    u"changed.",
                    properties, McpSchemaRequired(), McpSchemaPoolSummary(), CMcpJson::null());
}

void RegisterResourcePoolEditOpen(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["discardChanges"] = McpSchemaProperty(
        u"boolean", u"true = discard a unit of work that is already open, together with its unsaved changes");
    McpRegisterTool(table, u"velmorax_resource_pool_edit_open", mcpAccessWrite, mcpHintIdempotent | mcpHintOpenWorld,
                    nullptr, u"Open unit of work",
                    u"Opens a unit of work on the resource pool: it locks the pool and creates a working copy. Every "
                    u"writing pool tool is valid inside an open unit of work only, and none of them ever saves on its "
                    u"own. While a unit is open, velmorax_resource_pool_file_select is blocked.",
                    properties, McpSchemaRequired(), McpSchemaPoolSummary(), CMcpJson::null());
}

void RegisterResourcePoolEditSave(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["confirm"] = McpSchemaProperty(
        u"boolean", u"true = save despite conflicts with the open projects (the 'Yes' of the reference editor)");
    McpRegisterTool(
        table, u"velmorax_resource_pool_edit_save", mcpAccessWrite,
        mcpHintDestructive | mcpHintIdempotent | mcpHintOpenWorld, nullptr, u"Save unit of work",
        u"Checks the working copy against the open projects and writes it back *once*. The unit of work stays "
        u"open. Against the Velmorax Integration Server this creates exactly one new pool version, no matter "
        u"how many changes the unit holds.",
        properties, McpSchemaRequired(), McpSchemaPoolSaveResult(), CMcpJson::null());
}

void RegisterResourcePoolEditClose(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["save"] =
        McpSchemaProperty(u"boolean", u"true = save before closing; false, the default, discards unsaved changes");
    McpRegisterTool(
        table, u"velmorax_resource_pool_edit_close", mcpAccessWrite,
        mcpHintDestructive | mcpHintIdempotent | mcpHintOpenWorld, nullptr, u"Close unit of work",
        u"Closes the unit of work and releases the lock. Without save:true the working copy is discarded, and "
        u"the stored pool stays as it was.",
        properties, McpSchemaRequired(), McpSchemaPoolSummary(), CMcpJson::null());
}

void RegisterResourcePoolResourceCreate(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["type"] = McpSchemaEnum(McpCatalogTypeEnum(false), u"catalog the object comes from");
    properties["fields"] = McpSchemaDescribedObject(
        u"fields of the new element. Permitted, depending on type: group, name, firstName, lastName, code, "
        u"rank, email, calendarId, metric, teamId, roleId, machineRoleId, productivity, capacityType, "
        u"capacity, employedFrom, employedTo, cost, costChange, notes, with employee and team additionally "
        u"shiftCycles, and with project_customer additionally url, street, postalCode, city, region, country, "
        u"contactPerson, phone. shiftCycles is the shift calendar as a list of { from, to, calendarId } "
        u"(dates DD.MM.YYYY, to may be left out for a single day): in each period the named calendar applies "
        u"instead of the assigned one. The periods must not overlap, and every calendarId has to exist in the "
        u"pool. Read it back through velmorax_resource_pool_resource_get");
    McpRegisterTool(
        table, u"velmorax_resource_pool_resource_create", mcpAccessWrite, 0, nullptr, u"Create master data record",
        u"Creates a single element in the resource pool. Inside an open unit of work only "
        u"(velmorax_resource_pool_edit_open); nothing is stored before velmorax_resource_pool_edit_save. The "
        u"group is picked through 'group' and created where it does not exist yet.",
        properties, McpSchemaRequired(u"type"), McpSchemaPoolRecordResult(),
        McpSchemaCatalogAlternatives(CMcpJson::null()));
}

void RegisterResourcePoolResourceUpdate(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["type"] = McpSchemaEnum(McpCatalogTypeEnum(false), u"catalog the object comes from");
    properties["id"] =
        McpSchemaProperty(u"integer", u"internal id of the element; give exactly one of 'id' and 'code'");
    properties["code"] = McpSchemaProperty(u"string", u"code of the element; an ambiguous code makes the call fail");
    properties["fields"] = McpSchemaDescribedObject(
        u"only the fields given are changed; every other attribute stays as it is. Which keys are permitted "
        u"follows from 'type' - the alternatives below name them per catalog. With employee and team there is "
        u"shiftCycles as well, the shift calendar as a list of { from, to, calendarId } (dates DD.MM.YYYY, to "
        u"may be left out for a single day). It is written as a whole: leaving the field out keeps the stored "
        u"cycle, an empty array deletes it. The periods must not overlap, and every calendarId has to exist "
        u"in the pool");
    McpRegisterTool(table, u"velmorax_resource_pool_resource_update", mcpAccessWrite, mcpHintIdempotent, nullptr,
                    u"Update master data record",
                    u"Changes a single element of the resource pool as a partial update. Inside an open unit of work "
                    u"only. Absences cannot be changed here; the absence tools cover them.",
                    properties, McpSchemaRequired(u"type"), McpSchemaPoolRecordResult(),
                    McpSchemaCatalogAlternatives(McpSchemaOneOf({u"id", u"code"})));
}

void RegisterResourcePoolResourceDelete(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["type"] = McpSchemaEnum(McpCatalogTypeEnum(false), u"catalog the object comes from");
    properties["id"] =
        McpSchemaProperty(u"integer", u"internal id of the element; give exactly one of 'id' and 'code'");
    properties["code"] = McpSchemaProperty(u"string", u"code of the element; an ambiguous code makes the call fail");
    McpRegisterTool(table, u"velmorax_resource_pool_resource_delete", mcpAccessWrite, mcpHintDestructive, nullptr,
                    u"Delete master data record",
                    u"Deletes a single element of the resource pool. Where that leaves its group empty, the group goes "
                    u"with it. Inside an open unit of work only. Where something inside the pool still points at the "
                    u"element - a person on the role or team, a machine on the machine kind - the call is refused and "
                    u"names what refers to it, just as velmorax_calendar_delete does. Assignments inside open projects "
                    u"are not checked: a project carries its own copy of the resource data, so deleting here does not "
                    u"reach into it.",
                    properties, McpSchemaRequired(u"type"), McpSchemaPoolRecordResult(),
                    McpSchemaOneOf({u"id", u"code"}));
}

void RegisterResourceAbsenceList(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["type"] = McpSchemaDefault(
        McpSchemaEnum(McpJsonStringArray({u"employee", u"team"}), u"resource type; employee by default"),
        McpJsonString(u"employee"));
    properties["id"] = McpSchemaProperty(
        u"integer", u"id; with employee either the id of the person or that of one of their qualification rows. Give "
                    u"exactly one of 'id' and 'code'");
    properties["code"] = McpSchemaProperty(u"string", u"code; a code belonging to several people makes the call fail");
    properties["from"] = McpSchemaDate(u"only absences from this day on (DD.MM.YYYY)");
    properties["to"] = McpSchemaDate(u"only absences up to this day (DD.MM.YYYY)");
    properties["absenceType"] = McpSchemaStringMaxLength(
        u"only absences carrying this one-letter type code, as stored in the resource pool. The codes are "
        u"German initials, not English ones: 'U' for Urlaub (vacation) and 'K' for Krankheit (sick leave) are "
        u"the common pair, and a pool may define further letters. Leave it out for every type. An unknown "
        u"letter is not an error - it simply matches nothing, so check velmorax_resource_absence_list without "
        u"the filter first",
        1);
    properties["includeTeams"] =
        McpSchemaProperty(u"boolean", u"true = report the absences of the teams the person works in as well");
    McpRegisterTool(
        table, u"velmorax_resource_absence_list", mcpAccessRead, mcpHintIdempotent, nullptr, u"List absences",
        u"Reads the absences of a person or a team: holiday, sickness and other time away. The pool is never "
        u"changed.",
        properties, McpSchemaRequired(), McpSchemaAbsenceList(), McpSchemaOneOf({u"id", u"code"}));
}

void RegisterResourceAbsenceSync(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["timeWindow"] =
        McpSchemaDayWindow(u"a shared { from, to } for the whole call; an entry may bring a window of its own");
    properties["entries"] = McpSchemaAbsenceEntries();
    McpRegisterTool(
        table, u"velmorax_resource_absence_sync", mcpAccessWrite, mcpHintDestructive | mcpHintIdempotent, nullptr,
        u"Reconcile absences",
        u"Mirrors the absences of many people and teams in one call - the daily run of a foreign system. "
        u"Every entry is resolved and checked first and written only afterwards; one faulty entry leaves the "
        u"whole run without effect. Inside an open unit of work only.",
        properties, McpSchemaRequired(u"entries"), McpSchemaAbsenceSyncResult(), CMcpJson::null());
}
} // namespace

void McpRegisterPoolTools(CMcpToolTable& table)
{
    RegisterResourcePoolCatalogList(table);
    RegisterResourcePoolResourceGet(table);
    RegisterResourcePoolGet(table);
    RegisterResourcePoolEditOpen(table);
    RegisterResourcePoolEditSave(table);
    RegisterResourcePoolEditClose(table);
    RegisterResourcePoolResourceCreate(table);
    RegisterResourcePoolResourceUpdate(table);
    RegisterResourcePoolResourceDelete(table);
    RegisterResourceAbsenceList(table);
    RegisterResourceAbsenceSync(table);
}
