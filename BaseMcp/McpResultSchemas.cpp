#include "BaseMcp/McpResultSchemas.h"

#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"

namespace
{
using namespace McpSchemaShorthand;

} // namespace

CMcpJson McpSchemaElementProperties()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"uuid", Str(u"UUID of the element"));
    Add(properties, u"wbs", Str(u"WBS code"));
    Add(properties, u"number", Int(u"number of the element; unique even for split tasks"));
    Add(properties, u"name", Str(u"name"));
    Add(properties, u"start", McpSchemaDateTime(u"start, DD.MM.YYYY hh:mm"));
    Add(properties, u"finish", McpSchemaDateTimeOrEmpty(u"finish, DD.MM.YYYY hh:mm"));
    return properties;
}

CMcpJson McpElementKeys()
{
    return McpJsonStringArray({u"uuid", u"wbs", u"number", u"name", u"start", u"finish"});
}

CMcpJson McpSchemaElement()
{
    return McpSchemaObject(McpSchemaElementProperties(), McpElementKeys());
}

CMcpJson McpSchemaRefElement()
{
    CMcpJson ref = CMcpJson::object();
    ref["$ref"] = CMcpJson::string(std::string("#/$defs/") + "element");
    return ref;
}

CMcpJson McpSchemaElementTreeNode()
{
    CMcpJson properties = McpSchemaElementProperties();
    Add(properties, u"type",
        McpSchemaEnum(McpJsonStringArray({u"project", u"subproject", u"task"}), u"kind of the element"));
    Add(properties, u"code", Str(u"code of the element; missing when empty"));
    Add(properties, u"durationHours", Num(u"duration in hours"));
    Add(properties, u"milestone", Bool(u"true = milestone"));
    Add(properties, u"critical", Bool(u"true = on the critical path; not a float indicator"));
    Add(properties, u"fixed", Bool(u"date is fixed"));
    Add(properties, u"fixedType",
        McpSchemaEnum(McpFixedTypeEnum(), u"task type of the resource block; missing while it is undetermined"));
    Add(properties, u"sameRow", Bool(u"true = shares one display row with the WBS predecessor; missing otherwise"));
    Add(properties, u"notes", Str(u"notes; missing when empty"));
    Add(properties, u"progressPercent", Num(u"actual progress in percent"));
    Add(properties, u"effortHours", Num(u"effort in hours"));
    Add(properties, u"effortDoneHours", Num(u"completed effort in hours"));
    Add(properties, u"earliestStart", Str(u"earliest possible start; only with includePositionRange:true"));
    Add(properties, u"latestFinish", Str(u"latest possible finish; only with includePositionRange:true"));
    Add(properties, u"startReserveHours", Num(u"start reserve in hours; only with includePositionRange:true"));
    Add(properties, u"finishReserveHours", Num(u"finish reserve in hours; only with includePositionRange:true"));
    Add(properties, u"assignments", McpSchemaAssignment(u"roleId", 0, u"role assignments"));
    Add(properties, u"employeeAssignments", McpSchemaAssignment(u"employeeId", 2, u"assignments of specific people"));
    Add(properties, u"teamAssignments",
        McpSchemaAssignment(u"teamId", 1, u"team assignments; missing when the task carries no team"));
    Add(properties, u"materialAssignments", McpSchemaAssignment(u"materialId", 3, u"material assignments"));
    Add(properties, u"machineRoleAssignments",
        McpSchemaAssignment(u"machineRoleId", 4, u"machine role assignments"));
    Add(properties, u"machineAssignments", McpSchemaAssignment(u"machineId", 5, u"machine assignments"));
    Add(properties, u"sharedAssignments", McpSchemaSharedResource());
    Add(properties, u"calendarId", Int(u"own calendar; 0 = inherited from the parent element"));
    Add(properties, u"dynamicRedistribution",
        Bool(u"own switch of the task: spread the personnel effort dynamically over the people of one "
             u"qualification. This is the value velmorax_task_update writes; it says nothing about whether the "
             u"switch takes effect"));
    Add(properties, u"dynamicRedistributionEffective",
        Bool(u"the switch as the scheduling applies it: true where the project or the task carries it, "
             u"scheduling is capacity_driven and the task carries named people. A task that only inherits from "
             u"the project has dynamicRedistribution false and this one true"));
    Add(properties, u"color", Str(u"bar color as #RRGGBB or 'automatic'"));
    Add(properties, u"primaryColor", Bool(u"color is inherited by child elements"));
    Add(properties, u"preferredTeams", McpSchemaTeam(u"preferred teams; missing when none is set"));
    Add(properties, u"elements",
        McpSchemaArray(McpSchemaRefElement(), u"child elements in WBS order; missing where depth cut them off"));
    Add(properties, u"descendantCount",
        Int(u"number of all elements below this one, reported instead of elements where depth cut the "
            u"children off"));
    return properties;
}

CMcpJson McpElementTreeKeys()
{
    return McpJsonStringArray({u"uuid", u"wbs", u"number", u"name", u"start", u"finish", u"type"});
}

CMcpJson McpSchemaAssignment(QStringView strIdKey, int nKind, QStringView strDescription)
{
    const bool bMaterial = nKind == 3;
    CMcpJson properties = CMcpJson::object();
    Add(properties, strIdKey, Int(u"id of the resource in the resource pool"));
    Add(properties, u"name", Str(u"name of the resource; missing while no resource pool is loaded"));
    if (nKind == 0)
        Add(properties, u"rank", Str(u"professional qualification of the role"));
    if (bMaterial) {
        Add(properties, u"quantity", Num(u"entered quantity in the metric of the material"));
        Add(properties, u"calculationMode",
            McpSchemaEnum(McpCalculationModeEnum(), u"calculation mode: how the quantity becomes the consumption"));
        Add(properties, u"calculatedQuantity", Num(u"actual consumption from quantity and calculation mode"));
        Add(properties, u"metric", Str(u"metric of the material"));
        Add(properties, u"notes", Str(u"remark on this assignment"));
    } else {
        Add(properties, u"quantity", Int(u"count; always 1 for a specific person, machine or team"));
        Add(properties, u"utilization", Num(u"utilization greater than 0 up to 1"));
    }
    if (nKind == 1)
        Add(properties, u"productivity", Num(u"productivity: how many people the team replaces by volume"));
    CMcpJson required = CMcpJson::array();
    required[0] = McpJsonString(strIdKey);
    required[1] = McpJsonString(u"quantity");
    if (!bMaterial)
        required[2] = McpJsonString(u"utilization");
    return McpSchemaArray(McpSchemaObject(properties, required), strDescription);
}

CMcpJson McpSchemaSharedResource()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"type",
        McpSchemaEnum(McpJsonStringArray({u"machine_role", u"machine"}), u"kind of the shared resource"));
    Add(properties, u"machineRoleId", Int(u"id of the machine role (only with type machine_role)"));
    Add(properties, u"machineId", Int(u"id of the machine (only with type machine)"));
    Add(properties, u"name", Str(u"name of the resource"));
    Add(properties, u"quantity", Int(u"count; 1 for a specific machine"));
    Add(properties, u"utilization", Num(u"utilization greater than 0 up to 1"));
    Add(properties, u"sharedTaskUuids", McpSchemaStringArray(u"UUIDs of the other tasks involved"));
    return McpSchemaArray(
        McpSchemaObject(properties,
                        McpJsonStringArray({u"type", u"quantity", u"utilization", u"sharedTaskUuids"})),
        u"machine roles and machines shared with other tasks; missing when the task shares nothing");
}

CMcpJson McpSchemaTeam(QStringView strDescription)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"teamId", Int(u"id of the team"));
    Add(properties, u"name", Str(u"name of the team"));
    return McpSchemaArray(McpSchemaObject(properties, McpJsonStringArray({u"teamId"})), strDescription);
}

CMcpJson McpSchemaDependency()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"predecessorUuid", Str(u"UUID of the predecessor"));
    Add(properties, u"successorUuid", Str(u"UUID of the successor"));
    Add(properties, u"type",
        McpSchemaEnum(McpDependencyTypeNames(), u"kind of the dependency; finish_start is the default"));
    Add(properties, u"dependencyDistanceType",
        McpSchemaEnum(McpJsonStringArray({u"absolute", u"calendar", u"relative"}), u"kind of the time distance"));
    Add(properties, u"dependencyDistance", Num(u"relative distance; only with dependencyDistanceType relative"));
    Add(properties, u"dependencyDistanceHours", Num(u"distance in hours; only with absolute and calendar"));
    return McpSchemaArray(
        McpSchemaObject(properties, McpJsonStringArray({u"predecessorUuid", u"successorUuid", u"type",
                                                        u"dependencyDistanceType"})),
        u"all dependencies of the project");
}

CMcpJson McpSchemaGroupRow(QStringView strDescription, bool bWithTask)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"roleId", Int(u"id of the role; only where the grouping carries that level"));
    Add(properties, u"teamId", Int(u"id of the team; only where the grouping carries that level"));
    Add(properties, u"employeeId", Int(u"id of the person; only where the grouping carries that level"));
    Add(properties, u"materialId", Int(u"id of the material; only where the grouping carries that level"));
    Add(properties, u"machineRoleId", Int(u"id of the machine role; only where the grouping carries that level"));
    Add(properties, u"machineId", Int(u"id of the machine; only where the grouping carries that level"));
    Add(properties, u"projectCategoryId",
        Int(u"id of the project category; only where the grouping carries that level"));
    Add(properties, u"projectStatusId", Int(u"id of the project status; only where the grouping carries that level"));
    Add(properties, u"projectCustomerId", Int(u"id of the customer; only where the grouping carries that level"));
    Add(properties, u"projectUuid", Str(u"UUID of the project; only where the grouping carries the project level"));
    Add(properties, u"level",
        Int(u"zero-based grouping level of the row; reported by velmorax_outline_get and ignored on input, so "
            u"an answer can be passed straight back"));
    if (bWithTask)
        Add(properties, u"taskUuid",
            Str(u"UUID of a task listed under the row; selects that detail row instead of the group row itself. "
                u"Needs the group row open and taskChart or taskValue switched on"));
    return McpSchemaDescribe(McpSchemaObject(properties, CMcpJson::array()), strDescription);
}

CMcpJson McpSchemaOutline()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"outline",
        McpSchemaEnum(McpOutlineStateNames(false), u"the absolute state where the view is in one, otherwise mixed"));
    Add(properties, u"openRows",
        McpSchemaArray(McpSchemaGroupRow(u"coordinates of one open group row", false),
                       u"every group row that is open, in display order. Pass the array back to "
                       u"velmorax_outline_apply to restore exactly this state"));
    Add(properties, u"levels", McpSchemaStringArray(u"the grouping levels of the view, outermost first"));
    Add(properties, u"canExpand", Bool(u"true = something is still left to expand"));
    Add(properties, u"canCollapse", Bool(u"true = something is still left to collapse"));
    return McpSchemaObject(properties,
                           McpJsonStringArray({u"outline", u"openRows", u"levels", u"canExpand", u"canCollapse"}));
}

CMcpJson McpSchemaRowSelection()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"selected", Bool(u"false = no row is selected; then row is missing"));
    Add(properties, u"row",
        McpSchemaGroupRow(u"coordinates of the selected row; missing when none is selected", true));
    Add(properties, u"level", Int(u"zero-based grouping level of the selected row; missing when none is selected"));
    return McpSchemaObject(properties, McpJsonStringArray({u"selected"}));
}

CMcpJson McpSchemaColumnWidth(QStringView strDescription)
{
    return McpSchemaIntegerRange(strDescription, 1, 1024);
}

CMcpJson McpSchemaColumnInput(QStringView strDescription)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"name",
        Str(u"contract name of the column as velmorax_view_columns_get reports it; which names exist depends on "
            u"the visible view"));
    Add(properties, u"visible",
        Bool(u"show or hide the column - the same effect as the entry in the context menu of the column header. A "
             u"column the menu greys out can only be given the state it already has"));
    Add(properties, u"width",
        McpSchemaColumnWidth(u"width of the column, in the same neutral units the project file stores; a value "
                             u"below the minimum width of the column is raised to it. Only allowed where the "
                             u"column is visible - hide and width in one entry is a contradiction, show and width "
                             u"in one entry is not"));
    Add(properties, u"caption",
        Str(u"heading in the language of the running program; reported by velmorax_view_columns_get and ignored "
            u"on input, so an answer can be passed straight back"));
    Add(properties, u"toggleable",
        Bool(u"true = the context menu of the column header offers this column; reported by "
             u"velmorax_view_columns_get and ignored on input"));
    return McpSchemaDescribe(McpSchemaObject(properties, McpJsonStringArray({u"name"})), strDescription);
}

CMcpJson McpSchemaColumnOutput()
{
    CMcpJson column = CMcpJson::object();
    Add(column, u"name",
        Str(u"contract name of the column; stable and independent of the language of the running program"));
    Add(column, u"caption",
        Str(u"heading in the language of the running program; a user field carries the title given to it"));
    Add(column, u"visible", Bool(u"true = the column stands in the list"));
    Add(column, u"width",
        McpSchemaColumnWidth(u"width of the column in neutral units, the same number the project file stores; a "
                             u"hidden column keeps the width it had"));
    Add(column, u"toggleable",
        Bool(u"true = the context menu of the column header offers this column; false = the program keeps it as "
             u"it is"));
    const CMcpJson columnObject = McpSchemaDescribe(
        McpSchemaObject(column, McpJsonStringArray({u"name", u"caption", u"visible", u"width", u"toggleable"})),
        u"one column of the list");

    CMcpJson properties = CMcpJson::object();
    Add(properties, u"view", Str(u"name of the visible view the columns belong to"));
    Add(properties, u"order",
        McpSchemaStringArray(u"contract names of all columns from left to right - the arrangement of the column "
                             u"headers, not a sorting of the rows. Same sequence as columns[]; pass it back to "
                             u"velmorax_view_columns_apply to restore the arrangement"));
    Add(properties, u"columns",
        McpSchemaArray(columnObject, u"every column of the list in display order, hidden ones included"));
    return McpSchemaObject(properties, McpJsonStringArray({u"view", u"order", u"columns"}));
}
