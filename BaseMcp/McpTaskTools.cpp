// The task, subproject and dependency tools: creating, changing and deleting tasks and
// subprojects, linking tasks, and fitting subprojects to their tasks.
#include "BaseMcp/McpCommandSchemas.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpResultSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpStructureSchemas.h"
#include "BaseMcp/McpToolFamilies.h"
#include "BaseMcp/McpSchemaShorthand.h"

namespace
{
using namespace McpSchemaShorthand;

// The task type with the list of fixed types in its description.
CMcpJson FixedType()
{
    const QString strDescription =
        QStringLiteral("task type: %1 (defaults to the application default from the settings). It says which "
                       "quantity QP holds fixed while computing: duration keeps the duration, effort keeps the "
                       "effort, duration_effort keeps both. This matches the choice in the task dialog")
            .arg(McpFixedTypeList());
    return McpSchemaEnum(McpFixedTypeEnum(), strDescription);
}

CMcpJson Uuid(QStringView strDescription)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"uuid", Str(strDescription));
    return properties;
}

void RegisterSubprojectCreate(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"parentUuid", Str(u"UUID of the parent project or subproject; empty = the main project"));
    Add(properties, u"name", Str(u"name of the subproject"));
    Add(properties, u"start", McpSchemaDateTime(u"start, DD.MM.YYYY hh:mm; defaults to the start of the parent"));
    Add(properties, u"finish", McpSchemaDateTime(u"finish, DD.MM.YYYY hh:mm; defaults to the finish of the parent"));
    McpRegisterTool(
        table, u"velmorax_subproject_create", mcpAccessWrite, 0, nullptr, u"Create subproject",
        u"Creates a subproject (a summary task) and returns its UUID. It creates an empty one - grouping elements that "
        u"already exist into a new subproject goes through velmorax_element_subproject_group. Changing it afterwards "
        u"goes through velmorax_subproject_update, deleting it through velmorax_subproject_delete. In a portfolio "
        u"parentUuid names a project or a subproject inside it - nothing is created directly below the portfolio, as "
        u"in the user interface. The new subproject is fixed, so its dates do not follow the tasks added to it; "
        u"velmorax_subproject_dates_from_tasks fits them afterwards. One undo step.",
        properties, McpSchemaRequired(u"name"), McpSchemaElement(), CMcpJson::null());
}

void RegisterTaskCreate(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"parentUuid", Str(u"UUID of the project or subproject; empty = the main project"));
    Add(properties, u"name", Str(u"name of the task"));
    Add(properties, u"start", McpSchemaDateTime(u"start, DD.MM.YYYY hh:mm; defaults to the start of the parent"));
    Add(properties, u"finish", McpSchemaDateTime(u"finish, DD.MM.YYYY hh:mm (durationHours is the alternative)"));
    Add(properties, u"durationHours", Num(u"duration in hours (finish is the alternative)"));
    Add(properties, u"milestone", Bool(u"true = milestone (duration 0, date fixed)"));
    Add(properties, u"notes", Str(u"notes on the task"));
    Add(properties, u"fixedType", FixedType());
    McpRegisterTool(
        table, u"velmorax_task_create", mcpAccessWrite, 0, nullptr, u"Create task",
        u"Creates a task (QP computes the dates through the calendar) and returns its UUID. Changing it afterwards "
        u"goes through velmorax_task_update, moving it in the structure through velmorax_element_move, deleting it "
        u"through velmorax_task_delete. In a portfolio parentUuid names a project or a subproject inside it - nothing "
        u"is created directly below the portfolio, as in the user interface. One undo step.",
        properties, McpSchemaRequired(u"name"), McpSchemaTaskCreated(), CMcpJson::null());
}

void RegisterTaskUpdate(CMcpToolTable& table)
{
    CMcpJson properties = Uuid(u"UUID of the task");
    Add(properties, u"name", Str(u"new name"));
    Add(properties, u"start", McpSchemaDateTime(u"new start, DD.MM.YYYY hh:mm"));
    Add(properties, u"finish", McpSchemaDateTime(u"new finish, DD.MM.YYYY hh:mm"));
    Add(properties, u"durationHours", Num(u"new duration in hours (0 = milestone)"));
    Add(properties, u"notes", Str(u"new notes"));
    Add(properties, u"fixed", Bool(u"fix the start date"));
    Add(properties, u"number",
        Int(u"narrows an ambiguous UUID down to one part. After a velmorax_task_split all parts carry the same UUID "
            u"(they keep the baseline reference); the number from velmorax_project_tree_get is unique per part"));
    Add(properties, u"sameRow",
        Bool(u"true = draw on one display row together with the WBS predecessor, false = a row of its own (the 'Show "
             u"on one row' switch of the task dialog)"));
    Add(properties, u"fixedType", FixedType());
    Add(properties, u"calendarId",
        Int(u"calendar of this task, an id from velmorax_calendar_list; 0 = none of its own, the calendar of the "
            u"enclosing subproject or project applies. An id that does not exist is refused with unknown_id"));
    Add(properties, u"code",
        Str(u"code of the task, the free text field of the task dialog; an empty string clears it. QP does not check "
            u"it for uniqueness"));
    Add(properties, u"dynamicRedistribution",
        Bool(u"spread the personnel effort of this task dynamically over the people of one qualification - the switch "
             u"on the 'Personnel' tab of the task dialog. Three conditions decide whether it takes effect, and two of "
             u"them make the call fail rather than promise something that never happens: scheduling has to be "
             u"capacity_driven (with deadline_driven nothing redistributes at all, the same refusal as at the "
             u"project), and the project must not carry the switch itself (while it does, it wins, and the task "
             u"dialog locks its box the same way - switch it off through velmorax_project_update first). The third "
             u"one is not an error: without named people on the task - a role alone is not enough - the switch stays "
             u"without effect. Read both sides back through velmorax_project_tree_get: dynamicRedistribution is this "
             u"switch, dynamicRedistributionEffective is what the scheduling really applies. Switching it off puts "
             u"the distribution back to static"));
    McpRegisterTool(
        table, u"velmorax_task_update", mcpAccessWrite, mcpHintIdempotent, nullptr, u"Update task",
        u"Changes the planning data of a task: name, dates, duration, notes, fixing, display row, task kind and the "
        u"dynamic redistribution of the personnel effort. It changes the task itself - moving it in the structure "
        u"goes through velmorax_element_move, its progress through velmorax_task_progress_set, its assignments "
        u"through the velmorax_task_*_assignment_set family, and a subproject through velmorax_subproject_update. One "
        u"undo step; conflicts are rolled back for you.",
        properties, McpSchemaRequired(u"uuid"), McpSchemaElement(), CMcpJson::null());
}

void RegisterDeletes(CMcpToolTable& table)
{
    McpRegisterTool(
        table, u"velmorax_element_delete", mcpAccessWrite, mcpHintDestructive, nullptr, u"Delete element",
        u"Deletes a task or a subproject, together with its dependencies respectively its content. Here element means "
        u"a task or a subproject - this is the generic way that takes either. Where you know which of the two you "
        u"have, velmorax_task_delete and velmorax_subproject_delete say so in the name and refuse the other kind. The "
        u"main project cannot be deleted. One undo step.",
        Uuid(u"UUID of the task or subproject"), McpSchemaRequired(u"uuid"),
        McpSchemaDeletedResult(u"UUID of the element that was deleted"), CMcpJson::null());
    McpRegisterTool(table, u"velmorax_task_delete", mcpAccessWrite, mcpHintDestructive, nullptr, u"Delete task",
                    u"Deletes a task together with its dependencies. Refused where the UUID names a subproject - "
                    u"velmorax_subproject_delete does that one, and velmorax_element_delete takes either kind. "
                    u"Creating goes through velmorax_task_create, changing through velmorax_task_update. One undo "
                    u"step.",
                    Uuid(u"UUID of the task"), McpSchemaRequired(u"uuid"),
                    McpSchemaDeletedResult(u"UUID of the task that was deleted"), CMcpJson::null());
    McpRegisterTool(
        table, u"velmorax_subproject_delete", mcpAccessWrite, mcpHintDestructive, nullptr, u"Delete subproject",
        u"Deletes a subproject together with everything inside it. Refused where the UUID names a task - "
        u"velmorax_task_delete does that one, and velmorax_element_delete takes either kind. The main project cannot "
        u"be deleted; use velmorax_project_create for a fresh one. Creating goes through velmorax_subproject_create, "
        u"changing through velmorax_subproject_update. One undo step.",
        Uuid(u"UUID of the subproject"), McpSchemaRequired(u"uuid"),
        McpSchemaDeletedResult(u"UUID of the subproject that was deleted"), CMcpJson::null());
}

CMcpJson DependencyEnds()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"predecessorUuid", Str(u"UUID of the predecessor"));
    Add(properties, u"successorUuid", Str(u"UUID of the successor"));
    return properties;
}

void RegisterDependencyCreate(CMcpToolTable& table)
{
    CMcpJson properties = DependencyEnds();
    Add(properties, u"type",
        McpSchemaDefault(
            McpSchemaEnum(McpDependencyTypeNames(),
                          u"finish_start is the default: the successor begins once the predecessor is done, and a "
                          u"distance in between is allowed. Use finish_start_no_delay only where the successor has to "
                          u"follow immediately with no delay at all. Besides those: start_start (both begin together), "
                          u"finish_finish (both end together) and start_finish (the successor ends when the "
                          u"predecessor begins)"),
            McpJsonString(u"finish_start")));
    Add(properties, u"dependencyDistanceHours",
        Num(u"distance in hours (with dependencyDistanceType absolute or calendar) respectively a share (relative)"));
    Add(properties, u"dependencyDistanceType",
        McpSchemaDefault(McpSchemaEnum(McpJsonStringArray({u"absolute", u"calendar", u"relative"}),
                                       u"absolute (the default) counts plain time, calendar counts calendar time, "
                                       u"relative counts a share of the task duration"),
                         McpJsonString(u"absolute")));
    McpRegisterTool(
        table, u"velmorax_task_dependency_create", mcpAccessWrite, mcpHintIdempotent, nullptr, u"Create dependency",
        u"Creates a dependency between two tasks. It links existing tasks; it does not create them, and it does not "
        u"move them - QP computes the new dates from the link. Removing it again goes through "
        u"velmorax_task_dependency_delete. In a portfolio, as in the user interface: across the project boundary a "
        u"file portfolio refuses the dependency; a portfolio of the Integration Server creates it on the server as a "
        u"SIS link (finish-start, start-start, finish-finish or start-finish with an absolute lag). One undo step.",
        properties, McpSchemaRequired(u"predecessorUuid", u"successorUuid"), McpSchemaDependencyCreated(),
        CMcpJson::null());
}

void RegisterDependencyDelete(CMcpToolTable& table)
{
    CMcpJson properties = DependencyEnds();
    Add(properties, u"type",
        McpSchemaEnum(McpDependencyTypeNames(), u"dependency type; omit it to hit the first dependency found for the "
                                                u"pair"));
    McpRegisterTool(table, u"velmorax_task_dependency_delete", mcpAccessWrite, mcpHintDestructive, nullptr,
                    u"Delete dependency",
                    u"Deletes the dependency between two tasks. Only the link goes; both tasks stay, and deleting a "
                    u"task itself goes through velmorax_task_delete. One undo step.",
                    properties, McpSchemaRequired(u"predecessorUuid", u"successorUuid"),
                    McpSchemaDeletedResult(u"kind of the dependency that was deleted"), CMcpJson::null());
}

void RegisterSubprojectUpdate(CMcpToolTable& table)
{
    CMcpJson properties = Uuid(u"UUID of the subproject");
    Add(properties, u"name", Str(u"new name"));
    Add(properties, u"start", McpSchemaDateTime(u"start, DD.MM.YYYY hh:mm"));
    Add(properties, u"finish", McpSchemaDateTime(u"finish, DD.MM.YYYY hh:mm"));
    Add(properties, u"notes", Str(u"notes on the subproject"));
    Add(properties, u"fixed",
        Bool(u"pin the start of the subproject (true) or release it (false); a pinned subproject stays in place under "
             u"velmorax_project_reschedule"));
    Add(properties, u"calendarId",
        Int(u"id of the calendar from velmorax_resource_pool_catalog_list (types: calendar); 0 inherits the calendar "
            u"of the parent element"));
    Add(properties, u"color", Str(u"bar color as #RRGGBB or 'automatic'"));
    Add(properties, u"primaryColor", Bool(u"pass the color on to child elements that carry none of their own"));
    Add(properties, u"code",
        Str(u"code of the subproject, the free text field of the dialog; an empty string clears it. QP does not "
            u"check it for uniqueness"));
    McpRegisterTool(
        table, u"velmorax_subproject_update", mcpAccessWrite, mcpHintIdempotent, nullptr, u"Update subproject",
        u"Changes a subproject: name, start, finish, notes, pinning, calendar, color and code. start and finish take "
        u"exactly the values passed; deriving them from the tasks inside is velmorax_subproject_dates_from_tasks. The "
        u"main project goes through velmorax_project_update, a task through velmorax_task_update, and deleting the "
        u"subproject through velmorax_subproject_delete. One undo step.",
        properties, McpSchemaRequired(u"uuid"), McpSchemaElement(), CMcpJson::null());
}

void RegisterSubprojectDatesFromTasks(CMcpToolTable& table)
{
    CMcpJson properties =
        Uuid(u"UUID of the subproject; may stay empty only together with recursive:true, which then takes every "
             u"subproject of the project");
    Add(properties, u"recursive",
        McpSchemaDefault(Bool(u"true = also every subproject below it (defaults to false)"), CMcpJson::boolean(false)));
    McpRegisterTool(
        table, u"velmorax_subproject_dates_from_tasks", mcpAccessWrite, mcpHintIdempotent, nullptr,
        u"Take subproject dates from tasks",
        u"Sets start and finish of a fixed subproject to the earliest start and the latest finish of all tasks inside "
        u"it, nested ones included - the same function as 'Take over start and finish dates from tasks' in the "
        u"context menu of the subproject. Use it after filling a subproject made by velmorax_subproject_create, which "
        u"is fixed and otherwise keeps the finish it got. Without tasks the finish becomes the start. A subproject "
        u"that is not fixed already follows its children and is reported unchanged. Task dates stay untouched, "
        u"nothing is rescheduled. The main project goes through velmorax_project_dates_from_tasks. One undo step for "
        u"all subprojects of the call.",
        properties, McpSchemaRequired(), McpSchemaSubprojectDatesResult(), CMcpJson::null());
}
} // namespace

void McpRegisterTaskTools(CMcpToolTable& table)
{
    RegisterSubprojectCreate(table);
    RegisterTaskCreate(table);
    RegisterTaskUpdate(table);
    RegisterDeletes(table);
    RegisterDependencyCreate(table);
    RegisterDependencyDelete(table);
    RegisterSubprojectUpdate(table);
    RegisterSubprojectDatesFromTasks(table);
}
