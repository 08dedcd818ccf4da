// The progress, status date, split and move tools: splitting tasks, recording progress,
// the status date, and moving, grouping and reordering elements.
#include "BaseMcp/McpArrayLimits.h"
#include "BaseMcp/McpCommandSchemas.h"
#include "BaseMcp/McpInputSchemas.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"
#include "BaseMcp/McpSplitSchemas.h"
#include "BaseMcp/McpStructureSchemas.h"
#include "BaseMcp/McpToolFamilies.h"

namespace
{
using namespace McpSchemaShorthand;

CMcpJson TaskUuid()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"uuid", Str(u"UUID of the task"));
    return properties;
}

void RegisterSplitOptionsGet(CMcpToolTable& table)
{
    CMcpJson properties = TaskUuid();
    Add(properties, u"number", Int(u"narrows an ambiguous UUID down to one part (see velmorax_task_split)"));
    Add(properties, u"resourceType",
        McpSchemaEnum(McpCatalogTypeNames(), u"narrows the conflict points down to one resource type"));
    McpRegisterTool(
        table, u"velmorax_task_split_options_get", mcpAccessRead, mcpHintIdempotent, nullptr, u"Read split options",
        u"Enumerates the ways a task can be split: completedPart (the point of progress), shiftStarts[] (starting "
        u"shifts from the quantity profile), conflicts[] (start times of colliding tasks together with resourceType), "
        u"criteria[] (criterion, metric, totalValue for proportions), plus splittable and timeSheet. Read-only, no "
        u"undo step. Every point of time it reports can be passed straight to velmorax_task_split.splitTime without "
        u"conversion.",
        properties, McpSchemaRequired(u"uuid"), McpSchemaSplitOptions(), CMcpJson::null());
}

void RegisterSplit(CMcpToolTable& table)
{
    CMcpJson properties = TaskUuid();
    Add(properties, u"number",
        Int(u"narrows an ambiguous UUID down to one part; required to split an already split task again"));
    Add(properties, u"splitTime",
        McpSchemaDateTime(u"split point, DD.MM.YYYY hh:mm, and it has to lie inside the task; this covers both a "
                          u"starting shift and a conflict point"));
    Add(properties, u"completedPart",
        Bool(u"true = split at the point of progress; the only way permitted once times have been recorded"));
    Add(properties, u"proportions", McpSchemaSplitProportions());
    Add(properties, u"linkParts",
        McpSchemaDefault(Bool(u"create a finish_start dependency between the parts (defaults to true); only together "
                              u"with proportions"),
                         CMcpJson::boolean(true)));
    Add(properties, u"sameRow",
        McpSchemaDefault(Bool(u"draw the parts on one display row (defaults to true); only together with proportions"),
                         CMcpJson::boolean(true)));
    McpRegisterTool(
        table, u"velmorax_task_split", mcpAccessWrite, 0, nullptr, u"Split task",
        u"Splits a task. Give exactly one of splitTime, completedPart or proportions. Splitting into n parts is a "
        u"single undo step. The result is parts[] carrying uuid, wbs, number, name, start, finish, durationHours and "
        u"progressPercent in WBS order. Beware: every part keeps the UUID of the original task, which is what "
        u"preserves the baseline reference. What is unique is the number; passed as number it addresses one part in "
        u"velmorax_task_update, velmorax_task_split and velmorax_task_split_options_get. The name stays the same for "
        u"all parts as well (just as in the user interface); rename them one by one through velmorax_task_update.",
        properties, McpSchemaRequired(u"uuid"), McpSchemaSplitResult(),
        McpSchemaOneOf({u"splitTime", u"completedPart", u"proportions"}));
}

void RegisterProgressSet(CMcpToolTable& table)
{
    CMcpJson properties = TaskUuid();
    Add(properties, u"progressPercent",
        McpSchemaNumberRange(u"actual progress in percent (0 to 100)", 0.0, 100.0, false));
    McpRegisterTool(table, u"velmorax_task_progress_set", mcpAccessWrite, mcpHintIdempotent, nullptr, u"Set progress",
                    u"Sets the actual progress of a task (0 to 100 %). It sets one task by hand; deriving the progress "
                    u"of every task from the status date goes through velmorax_task_progress_recalculate, and the "
                    u"planning data of the task itself through velmorax_task_update. The value is passed along to "
                    u"predecessors and successors. One undo step.",
                    properties, McpSchemaRequired(u"uuid", u"progressPercent"), McpSchemaTaskProgressResult(),
                    CMcpJson::null());
}

void RegisterStatusDate(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"statusDate",
        McpSchemaDateTime(u"status date, DD.MM.YYYY hh:mm; a value before the project start is lifted to the project "
                          u"start"));
    McpRegisterTool(table, u"velmorax_project_status_date_set", mcpAccessWrite, mcpHintIdempotent, nullptr,
                    u"Set status date",
                    u"Sets the status date of the project without recomputing anything. Moving unfinished work behind "
                    u"the new status date is a second, deliberate step through "
                    u"velmorax_project_status_date_reschedule; recomputing the whole schedule goes through "
                    u"velmorax_project_reschedule. Values before the project start are lifted to the project start. "
                    u"One undo step.",
                    properties, McpSchemaRequired(u"statusDate"), McpSchemaStatusDateResult(), CMcpJson::null());
    McpRegisterTool(
        table, u"velmorax_project_status_date_reschedule", mcpAccessWrite, mcpHintIdempotent, nullptr,
        u"Reschedule at status date",
        u"Reschedules only the unfinished work: every task or part that is not complete at the status date "
        u"moves behind it; finished work and dates before the status date stay. Does not recompute the "
        u"whole schedule - that is velmorax_project_reschedule; does not move the status date itself - that "
        u"is velmorax_project_status_date_set. Rolled back as a whole when a fixed milestone would have to "
        u"move (conflict_rolled_back). One undo step.",
        CMcpJson::object(), McpSchemaRequired(), McpSchemaStatusDateResult(), CMcpJson::null());
    McpRegisterTool(table, u"velmorax_task_progress_recalculate", mcpAccessWrite, mcpHintIdempotent, nullptr,
                    u"Recompute progress",
                    u"Derives the actual progress of every task from the current status date, computed by QP. It "
                    u"writes progress, not dates - moving unfinished work goes through "
                    u"velmorax_project_status_date_reschedule, and a single task by hand through "
                    u"velmorax_task_progress_set. One undo step.",
                    CMcpJson::object(), McpSchemaRequired(), McpSchemaStatusDateResult(), CMcpJson::null());
}

void RegisterMove(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"uuid",
        Str(u"UUID of the task or subproject; give either uuid or uuids. After a velmorax_task_split one UUID stands "
            u"for every part of that task, and they then move together"));
    Add(properties, u"number", Int(u"narrows an ambiguous UUID down to one part; only together with uuid"));
    Add(properties, u"uuids",
        McpSchemaStringArray(u"UUIDs of several elements that move together. This is the only way to move a display "
                             u"row built from different tasks in one piece; a nested selection is resolved for you, so "
                             u"a child moves with its subproject",
                             g_nMcpMaxMovedElements));
    Add(properties, u"newParentUuid",
        Str(u"UUID of the new parent subproject; empty keeps the current parent and changes the position only"));
    Add(properties, u"position", Int(u"zero-based target position below the parent; empty appends at the end"));
    Add(properties, u"direction",
        McpSchemaEnum(McpJsonStringArray({u"up", u"down"}),
                      u"a relative step by one display row, as in the user interface. Only together with uuid. Where "
                      u"the element sits at the edge already, the answer is moved:false and no undo step is created"));
    Add(properties, u"extractFromSubproject", Bool(u"true = one level up, below the grandparent"));
    McpRegisterTool(
        table, u"velmorax_element_move", mcpAccessWrite, 0, nullptr, u"Move element",
        u"Moves elements - here an element is a task or a subproject. Give exactly one of position with "
        u"newParentUuid, direction, or extractFromSubproject. QP reassigns the WBS codes; dependencies and assignments "
        u"survive. Display rows stay valid: where only part of a row moves away, the row is split cleanly. In a "
        u"portfolio no element changes its project and none goes directly below the portfolio, as in the user "
        u"interface; with direction the projects themselves can be reordered at portfolio level. One undo step.",
        properties, McpSchemaRequired(), McpSchemaElementMoveResult(),
        McpSchemaMerge(McpSchemaMerge(McpSchemaOneOf({u"newParentUuid", u"direction", u"extractFromSubproject"}),
                                      McpSchemaAnyOf({u"uuid", u"uuids"})),
                       McpSchemaDependentRequired(u"position", u"newParentUuid")));
}

void RegisterGroup(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"uuids",
        McpSchemaStringArray(u"UUIDs of the elements that move into the new subproject; all of them below the same "
                             u"project or subproject",
                             g_nMcpMaxElements));
    Add(properties, u"uuid", Str(u"shorthand for a single element"));
    Add(properties, u"name",
        Str(u"name of the new subproject; left empty it takes the name of the element where there is exactly one, and "
            u"stays empty otherwise"));
    McpRegisterTool(
        table, u"velmorax_element_subproject_group", mcpAccessWrite, 0, nullptr, u"Group elements into subproject",
        u"Creates a subproject and pulls the named elements into it - an element being a task or a subproject. This "
        u"groups elements that already exist; creating an empty subproject goes through velmorax_subproject_create. In "
        u"a portfolio the elements must lie inside a project - at portfolio level a new subproject would be a project, "
        u"which the user interface does not offer either. One undo step, which takes the new subproject away again as "
        u"well. The answer names the new subproject (uuid, wbs) and the elements that were moved.",
        properties, McpSchemaRequired(), McpSchemaSubprojectGroupResult(), McpSchemaAnyOf({u"uuids", u"uuid"}));
}

void RegisterReorder(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"parentUuid", Str(u"UUID of the subproject; empty = the main project"));
    Add(properties, u"orderedUuids",
        McpSchemaStringArray(u"every direct child of the parent in the order wanted, each of them exactly once",
                             g_nMcpMaxElements));
    Add(properties, u"dissolveRows",
        McpSchemaDefault(Bool(u"true = an order that separates a display row dissolves that row instead of being "
                              u"refused (defaults to false)"),
                         CMcpJson::boolean(false)));
    McpRegisterTool(table, u"velmorax_element_reorder", mcpAccessWrite, mcpHintIdempotent, nullptr, u"Reorder children",
                    u"Reorders every direct child of a subproject completely and deterministically; a child is an "
                    u"element, meaning a task or a subproject. QP reassigns the WBS codes. An order that separates a "
                    u"display row is refused and names the UUIDs affected. One undo step.",
                    properties, McpSchemaRequired(u"orderedUuids"), McpSchemaReorderResult(), CMcpJson::null());
}
} // namespace

void McpRegisterProgressTools(CMcpToolTable& table)
{
    RegisterSplitOptionsGet(table);
    RegisterSplit(table);
    RegisterProgressSet(table);
    RegisterStatusDate(table);
    RegisterMove(table);
    RegisterGroup(table);
    RegisterReorder(table);
}
