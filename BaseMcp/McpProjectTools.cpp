// The project tools: the tree reader, a new project, the main project's properties,
// ordering, renumbering, rescheduling, dates from the tasks and the fixed elements.
#include "BaseMcp/McpArrayLimits.h"
#include "BaseMcp/McpCommandSchemas.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpResultSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"
#include "BaseMcp/McpStructureSchemas.h"
#include "BaseMcp/McpToolFamilies.h"

namespace
{
using namespace McpSchemaShorthand;

void RegisterTreeGet(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"includePositionRange",
        Bool(u"true = report the position range per task as well: earliestStart and latestFinish (DD.MM.YYYY hh:mm) "
             u"plus startReserveHours and finishReserveHours. Computed against the nearest fixed frame (subproject or "
             u"project) and never before the status date. Beware: moving a task inside that range CAN drag its "
             u"successors along - this is the total float of network analysis, not the free float. Subprojects and "
             u"the main project do not carry these fields; what they show is the envelope of their children, not a "
             u"range of their own. Requires the Builder.bReserve setting, otherwise the call fails. Defaults to "
             u"false"));
    Add(properties, u"depth",
        McpSchemaIntegerMinimum(u"number of levels below each root that are returned; where the tree is cut off, an "
                                u"element carries descendantCount instead of its child elements, and dependencies "
                                u"keeps only those with at least one end among the returned elements. depth:1 in a "
                                u"portfolio lists its projects. Omit it for the whole tree",
                                1));
    CMcpJson roots = McpSchemaStringArray(
        u"UUIDs of the elements to start from - any element: a project inside a portfolio, a subproject or a task. "
        u"The key data of the open project or portfolio stay on top, its elements are then exactly these roots in the "
        u"given order, each with its subtree; dependencies keeps only those with at least one end among the returned "
        u"elements. Roots must not contain one another. Omit it to start at the open project or portfolio",
        g_nMcpMaxElements);
    roots["minItems"] = CMcpJson::number(1);
    roots["uniqueItems"] = CMcpJson::boolean(true);
    Add(properties, u"rootUuids", roots);
    McpRegisterTool(
        table, u"velmorax_project_tree_get", mcpAccessRead, mcpHintIdempotent, nullptr, u"Read project",
        u"Use this to read tasks and dependencies: it returns the whole project as a tree - key data including the "
        u"status date, subprojects, tasks (UUID, WBS, computed dates, milestone and critical flags, progress and "
        u"effort) and every dependency. There is no separate task list tool; this is the read path for them. "
        u"Read-only, no undo step. Each task carries four assignment arrays: assignments[] (roles), "
        u"employeeAssignments[], machineRoleAssignments[] and machineAssignments[] - empty where the task holds "
        u"nothing of that resource type. Where several tasks use one machine or machine role together, it appears in "
        u"none of those arrays but in sharedAssignments[] (type, id, name, quantity, utilization, sharedTaskUuids[] "
        u"holding the UUIDs of the other tasks involved); that field is absent where the task shares nothing. A task "
        u"with sameRow:true is drawn on one display row together with its WBS predecessor. With "
        u"includePositionRange:true the position range per task is reported as well. Beware: the critical field is "
        u"not a float indicator. A large portfolio can exceed the size limit of one answer: start with depth:1 to list "
        u"its projects, then read parts with rootUuids; an answer above the limit is refused with response_too_large, "
        u"which lists the child elements with their sizes.",
        properties, McpSchemaRequired(), McpSchemaProjectTree(), CMcpJson::null());
}

void RegisterCreate(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"name", Str(u"name of the new project"));
    Add(properties, u"discardChanges", Bool(u"true = discard unsaved changes of the current project"));
    McpRegisterTool(table, u"velmorax_project_create", mcpAccessWrite, mcpHintDestructive, nullptr, u"Create project",
                    u"Creates a new empty project and replaces the one that is open. With unsaved changes pending, "
                    u"discardChanges:true is required. Opening an existing file goes through "
                    u"velmorax_project_file_open. The command history starts over, so this call cannot be undone.",
                    properties, McpSchemaRequired(), McpSchemaElement(), CMcpJson::null());
}

#define IN_PORTFOLIO_REFUSED                                                                                           \
    u"In a portfolio refused: the tool addresses the portfolio, the field belongs to each project"

void RegisterUpdate(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"name", Str(u"name of the project"));
    Add(properties, u"start", McpSchemaDateTime(u"project start, formatted DD.MM.YYYY hh:mm"));
    Add(properties, u"finish", McpSchemaDateTime(u"project finish, formatted DD.MM.YYYY hh:mm"));
    Add(properties, u"fixed", Bool(u"fix the project start"));
    Add(properties, u"validationMode",
        McpSchemaDefault(
            McpSchemaEnum(McpJsonStringArray({u"strict", u"extend", u"force"}),
                          u"what to do where existing elements would fall outside the new period: strict (the "
                          u"default) refuses and names the culprits, extend widens the period to cover what exists, "
                          u"force applies it anyway; effective only together with start or finish"),
            McpJsonString(u"strict")));
    Add(properties, u"calendarId",
        Int(u"id of the calendar from velmorax_resource_pool_catalog_list (types: calendar); the main project always "
            u"carries a concrete id"));
    Add(properties, u"color", Str(u"bar color as #RRGGBB or 'automatic'"));
    Add(properties, u"primaryColor", Bool(u"pass the color on to child elements that carry none of their own"));
    Add(properties, u"categoryId",
        Int(u"id of the project category from velmorax_resource_pool_catalog_list (types: project_category); 0 = "
            u"none. " IN_PORTFOLIO_REFUSED));
    Add(properties, u"statusId",
        Int(u"id of the project status from velmorax_resource_pool_catalog_list (types: project_status); 0 = "
            u"none. " IN_PORTFOLIO_REFUSED));
    Add(properties, u"customerId",
        Int(u"id of the customer from velmorax_resource_pool_catalog_list (types: project_customer); 0 = "
            u"none. " IN_PORTFOLIO_REFUSED));
    Add(properties, u"priority",
        McpSchemaNumberRange(u"priority of the project in percent (0 to 100), as in the dialog. " IN_PORTFOLIO_REFUSED,
                             0.0, 100.0, false));
    Add(properties, u"planningVariant",
        Int(u"number of the plan variant (baseline) of the project; 0 = dynamic. Refused in a portfolio: there is no "
            u"baseline there, not even per project"));
    Add(properties, u"schedulingMode",
        McpSchemaEnum(McpJsonStringArray({u"capacity_driven", u"deadline_driven"}),
                      u"capacity_driven computes with the calendars and absences of the assigned resources, "
                      u"deadline_driven computes without them. In a portfolio refused: the tool addresses the "
                      u"portfolio, the mode belongs to each project"));
    Add(properties, u"dynamicRedistribution",
        Bool(u"redistribute effort dynamically; permitted only with schedulingMode capacity_driven. In a portfolio "
             u"refused: the tool addresses the portfolio, the switch belongs to each project"));
    Add(properties, u"timeStepMinutes",
        Int(u"input time grid in minutes: 1, 5, 10, 15, 30 or 60, at most the grid of the calendar"));
    Add(properties, u"durationStepUnit", McpSchemaEnum(McpDurationUnitNames(), u"unit used to enter a duration"));
    Add(properties, u"quantityStepUnit", McpSchemaEnum(McpDurationUnitNames(), u"unit used to enter a quantity"));
    Add(properties, u"effortEditable", Bool(u"effort may be entered on the task"));
    Add(properties, u"outputQuantityEditable", Bool(u"output quantity may be entered on the task"));
    McpRegisterTool(
        table, u"velmorax_project_update", mcpAccessWrite, mcpHintIdempotent, nullptr, u"Set project properties",
        u"Sets properties of the main project: key data (name, start, finish, fixing), calendar and color, the "
        u"master-data references category, status, customer, priority and plan variant, plus scheduling mode, input "
        u"step widths and the two metric switches. This changes the period of the project, not the time scale of the "
        u"display (use velmorax_timescale_apply for that); fitting start and finish to the tasks goes through "
        u"velmorax_project_dates_from_tasks. Subprojects go through velmorax_subproject_update. One undo step.",
        properties, McpSchemaRequired(), McpSchemaElement(),
        McpSchemaAnyOf({u"name",
                        u"start",
                        u"finish",
                        u"fixed",
                        u"validationMode",
                        u"calendarId",
                        u"color",
                        u"primaryColor",
                        u"categoryId",
                        u"statusId",
                        u"customerId",
                        u"priority",
                        u"planningVariant",
                        u"schedulingMode",
                        u"dynamicRedistribution",
                        u"timeStepMinutes",
                        u"durationStepUnit",
                        u"quantityStepUnit",
                        u"effortEditable",
                        u"outputQuantityEditable"}));
}

#undef IN_PORTFOLIO_REFUSED

void RegisterSort(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"criterion",
        McpSchemaEnum(McpSortCriterionEnum(), u"ordering criterion; matches the 'Order by ...' menu"));
    McpRegisterTool(table, u"velmorax_project_sort", mcpAccessWrite, mcpHintIdempotent, nullptr, u"Reorder elements",
                    u"Reorders the elements of the project - the same ordering function as the 'Order by ...' menu. "
                    u"What gets reassigned are the WBS codes; task numbers stay untouched (use "
                    u"velmorax_project_renumber for those). It acts on the main project and on every subproject; in a "
                    u"portfolio on the portfolio and every project, as the menu does. One undo step.",
                    properties, McpSchemaRequired(u"criterion"), McpSchemaSortResult(), CMcpJson::null());
}

void RegisterFixedElementList(CMcpToolTable& table)
{
    McpRegisterTool(table, u"velmorax_fixed_element_list", mcpAccessRead, mcpHintIdempotent, nullptr,
                    u"List fixed elements",
                    u"Lists every fixed element of the project - an element here being a task, a milestone or a "
                    u"subproject - whose dates are pinned. These are exactly the elements velmorax_project_reschedule "
                    u"leaves in place - to reschedule a project freely, release them first through "
                    u"velmorax_task_update or velmorax_subproject_update with fixed:false. projectFixed reports the "
                    u"same for the main project. Read-only, no undo step.",
                    CMcpJson::object(), McpSchemaRequired(), McpSchemaFixedElementList(), CMcpJson::null());
}

void RegisterRenumber(CMcpToolTable& table)
{
    McpRegisterTool(table, u"velmorax_project_renumber", mcpAccessWrite, mcpHintIdempotent, nullptr,
                    u"Renumber project",
                    u"Renumbers the project - the same function as the 'Renumber' menu: pull WBS codes into a gapless "
                    u"sequence, align task numbers with the WBS order, normalize the structure. Worth doing after "
                    u"velmorax_project_sort or after many velmorax_element_move calls. In a portfolio only the WBS "
                    u"codes are pulled, as the menu does there - task numbers are assigned per project and stay. One "
                    u"undo step.",
                    CMcpJson::object(), McpSchemaRequired(), McpSchemaElement(), CMcpJson::null());
}

void RegisterReschedule(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"direction",
        McpSchemaDefault(McpSchemaEnum(McpJsonStringArray({u"early", u"late"}),
                                       u"early pulls every task to its earliest possible start (the default), late "
                                       u"pushes them to their latest possible finish"),
                         McpJsonString(u"early")));
    McpRegisterTool(table, u"velmorax_project_reschedule", mcpAccessWrite, mcpHintIdempotent, nullptr,
                    u"Reschedule project",
                    u"Reschedules the project: the same menu entries as 'Recalculate as early as possible' and 'as "
                    u"late as possible'. Fixed tasks and tasks already begun stay where they are - they are the "
                    u"anchors the rest is aligned to, and nothing moves before the status date. The direction is not "
                    u"stored state but this one-off recalculation; velmorax_project_tree_get shows the new dates "
                    u"afterwards. One undo step.",
                    properties, McpSchemaRequired(), McpSchemaRescheduleResult(), CMcpJson::null());
}

void RegisterDatesFromTasks(CMcpToolTable& table)
{
    McpRegisterTool(table, u"velmorax_project_dates_from_tasks", mcpAccessWrite, mcpHintIdempotent, nullptr,
                    u"Take project dates from tasks",
                    u"Sets start and finish of the main project to the earliest start and the latest finish of all "
                    u"its tasks - the same function as 'Take over' in the schedule menu of the project. Without tasks "
                    u"the finish becomes the start. A status date before the new start moves up to it. Task dates stay "
                    u"untouched, nothing is rescheduled. Subprojects keep their own dates; "
                    u"velmorax_subproject_dates_from_tasks does the same for them. Refused in a portfolio, as in the "
                    u"user interface. One undo step.",
                    CMcpJson::object(), McpSchemaRequired(), McpSchemaProjectDatesResult(), CMcpJson::null());
}
} // namespace

void McpRegisterProjectTools(CMcpToolTable& table)
{
    RegisterTreeGet(table);
    RegisterCreate(table);
    RegisterUpdate(table);
    RegisterSort(table);
    RegisterFixedElementList(table);
    RegisterRenumber(table);
    RegisterReschedule(table);
    RegisterDatesFromTasks(table);
}
