#include "BaseMcp/McpPoolResourceSchemas.h"

#include "BaseMcp/McpCatalogSchemas.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"

namespace
{
using namespace McpSchemaShorthand;

// { id, name } of a pool calendar.
CMcpJson CalendarReference()
{
    CMcpJson properties = CMcpJson::object();
    properties["id"] = Int(u"id of the calendar");
    properties["name"] = Str(u"name of the calendar");
    return McpSchemaObject(properties, McpJsonStringArray({u"id", u"name"}));
}

// One entry of a catalog, the same for all nine catalogs.
CMcpJson CatalogEntry()
{
    CMcpJson properties = CMcpJson::object();
    properties["id"] = Int(u"internal id of the entry");
    properties["name"] = Str(u"display name");
    properties["active"] = Bool(u"true = employed or available within the project period");
    properties["code"] = Str(u"code; missing when none is set");
    properties["group"] = Str(u"name of the group; not reported for people");
    properties["rank"] = Str(u"professional qualification; only with role");
    properties["hourlyRate"] = Num(u"cost rate per hour; only with role");
    properties["memberCount"] = Int(u"number of members; only with team");
    properties["teamIds"] = McpSchemaIntegerArray(u"teams of the person; only with employee");
    properties["roleIds"] = McpSchemaIntegerArray(u"roles of the person; only with employee");
    properties["personId"] = Int(u"id of the person behind the person-by-role entry; only with employee");
    properties["email"] = Str(u"e-mail address; only with employee and only when set");
    properties["employedFrom"] = McpSchemaDateOrEmpty(u"employed from DD.MM.YYYY; only with employee");
    properties["employedTo"] = McpSchemaDateOrEmpty(u"employed to DD.MM.YYYY; only with employee");
    properties["metric"] = Str(u"metric; only with material and machine_role");
    properties["machineRoleId"] = Int(u"machine role of the machine; only with machine");
    properties["teamId"] = Int(u"team of the machine; only with machine");
    return McpSchemaObject(properties, McpJsonStringArray({u"id", u"name", u"active"}));
}

CMcpJson GroupReference()
{
    CMcpJson properties = CMcpJson::object();
    properties["id"] = Int(u"id of the group");
    properties["name"] = Str(u"name of the group");
    return McpSchemaObject(properties, McpJsonStringArray({u"id", u"name"}));
}

CMcpJson Productivity()
{
    CMcpJson properties = CMcpJson::object();
    properties["type"] = Str(u"kind of productivity");
    properties["value"] = Num(u"value of the productivity");
    return McpSchemaObject(properties, McpJsonStringArray({u"type", u"value"}));
}

CMcpJson Person()
{
    CMcpJson properties = CMcpJson::object();
    properties["id"] = Int(u"id of the person");
    properties["firstName"] = Str(u"first name");
    properties["lastName"] = Str(u"last name");
    return McpSchemaObject(properties, McpJsonStringArray({u"id", u"firstName", u"lastName"}));
}

CMcpJson RoleEntry()
{
    CMcpJson properties = CMcpJson::object();
    properties["id"] = Int(u"id of the person-by-role entry; this is what an assignment refers to");
    properties["roleId"] = Int(u"id of the qualification; missing without a role reference");
    properties["roleName"] = Str(u"name of the qualification; missing without a role reference");
    properties["efficiency"] = Num(u"efficiency in this role");
    properties["hourlyRate"] = Num(u"cost rate per hour in this role");
    return McpSchemaObject(properties, McpJsonStringArray({u"id", u"efficiency", u"hourlyRate"}));
}

CMcpJson Address()
{
    CMcpJson properties = CMcpJson::object();
    properties["street"] = Str(u"street");
    properties["postalCode"] = Str(u"postal code");
    properties["city"] = Str(u"city");
    properties["region"] = Str(u"region");
    properties["country"] = Str(u"country");
    return McpSchemaObject(properties, CMcpJson::array());
}
} // namespace

CMcpJson McpSchemaAbsencePeriods(QStringView strDescription)
{
    CMcpJson properties = CMcpJson::object();
    properties["from"] = McpSchemaDateOrEmpty(u"first day, DD.MM.YYYY");
    properties["to"] = McpSchemaDateOrEmpty(u"last day, DD.MM.YYYY");
    properties["type"] = Str(u"absence type, one character; missing when none is set");
    return McpSchemaArray(McpSchemaObject(properties, McpJsonStringArray({u"from", u"to"})), strDescription);
}

CMcpJson McpSchemaCostExceptions()
{
    CMcpJson properties = CMcpJson::object();
    properties["validFrom"] = McpSchemaDateOrEmpty(u"valid from DD.MM.YYYY");
    properties["factor"] = Num(u"factor on the cost rate");
    return McpSchemaArray(McpSchemaObject(properties, McpJsonStringArray({u"validFrom", u"factor"})),
                          u"time-dependent cost factors");
}

CMcpJson McpSchemaCatalogList()
{
    const CMcpJson entries = McpSchemaArray(CatalogEntry(), u"entries of the catalog");
    CMcpJson properties = CMcpJson::object();
    for (const SMcpCatalogType& row : g_mcpCatalogTypes)
        properties[McpUtf8(QStringView(row.pszPluralKey))] = entries;
    properties["calendars"] = McpSchemaArray(CalendarReference(), u"calendars of the pool");
    return McpSchemaObject(properties, CMcpJson::array());
}

CMcpJson McpSchemaPoolResource()
{
    CMcpJson properties = CMcpJson::object();
    properties["type"] = McpSchemaEnum(McpCatalogTypeEnum(false), u"catalog the object comes from");
    properties["id"] = Int(u"internal id of the object");
    properties["name"] = Str(u"display name");
    properties["from"] = McpSchemaDateTimeOrEmpty(u"begin of the evaluated period, DD.MM.YYYY hh:mm");
    properties["to"] = McpSchemaDateTimeOrEmpty(u"finish of the evaluated period, DD.MM.YYYY hh:mm");
    properties["code"] = Str(u"code; missing when none is set");
    properties["notes"] = Str(u"notes; missing when empty");
    properties["group"] = McpSchemaDescribe(GroupReference(), u"group the object belongs to; not reported for people");
    properties["rank"] = Str(u"professional qualification; only with role");
    properties["hourlyRate"] = Num(u"cost rate per hour");
    properties["cost"] = Num(u"price per unit of quantity; only with material");
    properties["costExceptions"] = McpSchemaCostExceptions();
    properties["email"] = Str(u"e-mail address; missing when none is set");
    properties["calendar"] = McpSchemaDescribe(CalendarReference(), u"own calendar; missing when none is set");
    properties["productivity"] = McpSchemaDescribe(Productivity(), u"productivity of the team; only with team");
    properties["memberCount"] = Int(u"number of members; only with team");
    properties["employeeIds"] = McpSchemaIntegerArray(u"person-by-role entries of the team; only with team");
    properties["absences"] = McpSchemaAbsencePeriods(u"absences within the evaluated period");
    properties["shiftCycles"] = McpSchemaShiftCycles(
        u"shift calendar: the periods in which a calendar other than the assigned one applies. The OWN cycles of the "
        u"object, complete and not cut to the queried period - what velmorax_resource_pool_resource_update writes "
        u"back. Do not confuse this with the display switch view.calendarCycle of velmorax_view_state_apply, which "
        u"only shows the shift bars");
    properties["shiftCyclesEffective"] = McpSchemaShiftCycles(
        u"the shift calendar as the scheduling applies it: the own cycles plus the ones inherited from the team, "
        u"resolved day by day. Where both carry the same day, the calendar of the team wins. Only with employee; a "
        u"team has nothing to inherit from, so there shiftCycles is already the effective list");
    properties["person"] =
        McpSchemaDescribe(Person(), u"the person behind the person-by-role entry; only with employee");
    properties["active"] = Bool(u"true = employed within the project period; only with employee");
    properties["teamId"] = Int(u"team; only with employee and machine, and only when set");
    properties["employedFrom"] = McpSchemaDateOrEmpty(u"employed from DD.MM.YYYY; only with employee");
    properties["employedTo"] = McpSchemaDateOrEmpty(u"employed to DD.MM.YYYY; only with employee");
    properties["roles"] = McpSchemaArray(RoleEntry(), u"all roles of the person; only with employee");
    properties["metric"] = Str(u"metric; only with material and machine_role");
    properties["machineRoleId"] = Int(u"machine role; only with machine and only when set");
    properties["contactPerson"] = Str(u"contact person; only with project_customer");
    properties["phone"] = Str(u"phone number; only with project_customer");
    properties["url"] = Str(u"web address; only with project_customer");
    properties["address"] =
        McpSchemaDescribe(Address(), u"postal address of the customer group; only with project_customer");
    return McpSchemaObject(properties, McpJsonStringArray({u"type", u"id", u"name", u"from", u"to"}));
}
