// The assignment wizards: candidates for the roles of tasks, automatic filling with people
// or machines, removal from many tasks, and deriving roles or machine roles from the
// concrete resources assigned.

#include "BaseMcp/McpArrayLimits.h"
#include "BaseMcp/McpAssistantSchemas.h"
#include "BaseMcp/McpInputSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"
#include "BaseMcp/McpToolFamilies.h"

namespace
{
using namespace McpSchemaShorthand;

// The one resource type of the candidate list and the fill and remove wizards.
CMcpJson AssistantType()
{
    return McpSchemaDefault(
        McpSchemaEnum(McpJsonStringArray({u"employee", u"machine"}),
                      u"resource type; employee by default. Here resource covers exactly these two - an assistant "
                      u"works on concrete people and machines. The other four resource types (role, team, material, "
                      u"machine_role) are read and written through velmorax_resource_usage_list and "
                      u"velmorax_resource_usage_set"),
        McpJsonString(u"employee"));
}

CMcpJson EligibleTasks()
{
    return McpSchemaStringArray(
        u"UUIDs of the tasks; empty means every eligible task of the visible project or subproject", g_nMcpMaxElements);
}

void Register(CMcpToolTable& table, QStringView strName, EMcpAccess access, qint32 nHints, QStringView strTitle,
              QStringView strDescription, const CMcpJson& properties, const CMcpJson& required,
              const CMcpJson& outputSchema, const CMcpJson& extraKeys)
{
    McpRegisterTool(table, strName, access, nHints, nullptr, strTitle, strDescription, properties, required,
                    outputSchema, extraKeys);
}

void RegisterCandidateList(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"taskUuid", McpSchemaProperty(u"string", u"UUID of one task; taskUuids is the alternative"));
    Add(properties, u"taskUuids",
        McpSchemaStringArray(
            u"UUIDs of several tasks; leave both empty for every task of the visible project or subproject",
            g_nMcpMaxCandidateTasks));
    Add(properties, u"type", AssistantType());
    Add(properties, u"roleIds",
        McpSchemaIntegerArray(u"ids of the roles or machine roles to filter on; empty means every one attached to the "
                              u"task. On opening, the task dialog ticks the first role only - to reproduce exactly "
                              u"its list, pass that id explicitly",
                              g_nMcpMaxPoolRecords));
    Add(properties, u"teamFilter",
        McpSchemaProperty(u"boolean", u"narrow further to the team of the task or of its subproject; omit it to get "
                                      u"the preset of the dialog (on as soon as a team is carried)"));
    Add(properties, u"matchingOnly",
        McpSchemaProperty(u"boolean", u"true (the default) = only resources that carry one of the roles; false = the "
                                      u"unfiltered master data, as with the role tick cleared"));
    Add(properties, u"searchText",
        McpSchemaProperty(u"string", u"filter by name, like the search field of the dialog"));
    Register(table, u"velmorax_task_resource_candidate_list", mcpAccessRead, mcpHintIdempotent, u"List candidates",
             u"Reports per task the roles attached to it (quantity, assigned, balance, balanceOpen) and the "
             u"candidates matching them - the same set the task dialog shows after the role and team filter. Per "
             u"candidate: id, name, code, teamId, free (free capacity within the task period), cost, alreadyAssigned, "
             u"scheduleConflict and reason where it cannot be assigned; with type employee also availability and "
             u"efficiency. Read-only, no undo step. Filling the slots afterwards goes through "
             u"velmorax_task_employee_assignment_set, velmorax_task_machine_assignment_set or "
             u"velmorax_task_resource_assignment_fill.",
             properties, McpSchemaRequired(), McpSchemaCandidateList(), CMcpJson::null());
}

void RegisterFill(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"type", AssistantType());
    Add(properties, u"taskUuids",
        McpSchemaStringArray(u"UUIDs of the tasks; empty means every eligible task of the visible project or "
                             u"subproject, just like the menu entry",
                             g_nMcpMaxFillTasks));
    Add(properties, u"resourceIds",
        McpSchemaIntegerArray(
            u"preselection like the first wizard page; empty means every resource whose role the tasks call for",
            g_nMcpMaxPoolRecords));
    Add(properties, u"mode",
        McpSchemaDefault(McpSchemaEnum(McpJsonStringArray({u"automatic", u"selection"}),
                                       u"automatic (the default) applies the rule behind the 'Select all' button "
                                       u"(balance still open, no schedule conflict, and for people 100 % availability "
                                       u"on top); selection takes only the pairs given in assignments"),
                         McpJsonString(u"automatic")));
    Add(properties, u"assignments", McpSchemaFillAssignments());
    Register(table, u"velmorax_task_resource_assignment_fill", mcpAccessWrite, 0, u"Assign resources automatically",
             u"The 'Assign staff' respectively 'Assign machine park' wizard: fills many tasks at once out of their "
             u"role assignments. One call is exactly one undo step, labelled like the menu entry. An assignment is "
             u"made only where the task carries the matching role, the resource is not on it yet, it is not already "
             u"involved through another role, and the balance of that role is still open. The result gives the "
             u"assignments made per task plus skipped[] with the cause. Only at progress 0 %.",
             properties, McpSchemaRequired(), McpSchemaAssignmentFillResult(),
             McpSchemaDependentRequired(u"assignments", u"mode"));
}

void RegisterRemove(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"type", AssistantType());
    Add(properties, u"taskUuids", EligibleTasks());
    Add(properties, u"resourceIds",
        McpSchemaIntegerArray(u"ids of the resources to take out; at least one", g_nMcpMaxPoolRecords));
    Register(table, u"velmorax_task_resource_assignment_remove", mcpAccessWrite, mcpHintDestructive | mcpHintIdempotent,
             u"Take resources off tasks",
             u"The 'Remove staff' respectively 'Remove machine park' wizard: takes the named resources out of many "
             u"tasks at once - one undo step. A task already begun is split at its progress first, and the completed "
             u"part keeps its assignment. Completed tasks stay untouched and appear with the cause in skipped[].",
             properties, McpSchemaRequired(u"resourceIds"), McpSchemaProcessedTasksResult(false), CMcpJson::null());
}

void RegisterDerive(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"taskUuids", EligibleTasks());
    Register(table, u"velmorax_task_role_assignment_derive", mcpAccessWrite, mcpHintDestructive | mcpHintIdempotent,
             u"Derive roles from assignments",
             u"The 'Derive roles from the assignment' wizard: rebuilds the role assignments of each task out of the "
             u"concrete people assigned to it - existing role assignments are replaced, quantity and volume are "
             u"formed from those people. Reports them under assignments[]. Machine kinds are the mirror case and go "
             u"through velmorax_task_machine_role_assignment_derive; setting a single role by hand goes through "
             u"velmorax_task_role_assignment_set. One undo step. Tasks without concrete assignments appear with the "
             u"cause in skipped[].",
             properties, McpSchemaRequired(), McpSchemaProcessedTasksResult(true), CMcpJson::null());
    Register(table, u"velmorax_task_machine_role_assignment_derive", mcpAccessWrite,
             mcpHintDestructive | mcpHintIdempotent, u"Derive machine kinds from assignments",
             u"The 'Derive machine kinds from the assignment' wizard: rebuilds the machine role assignments of each "
             u"task out of the concrete machines assigned to it - existing machine role assignments are replaced, "
             u"quantity and volume are formed from those machines. Reports them under machineRoleAssignments[]. "
             u"People are the mirror case and go through velmorax_task_role_assignment_derive; setting a single "
             u"machine kind by hand goes through velmorax_task_machine_role_assignment_set. One undo step. Tasks "
             u"without concrete assignments appear with the cause in skipped[].",
             properties, McpSchemaRequired(), McpSchemaProcessedTasksResult(true), CMcpJson::null());
}
} // namespace

void McpRegisterAssistantTools(CMcpToolTable& table)
{
    RegisterCandidateList(table);
    RegisterFill(table);
    RegisterRemove(table);
    RegisterDerive(table);
}
