// The tools that look at one resource across many tasks or set what a project prefers and
// shares: the usage list and writer, preferred teams, and shared use of machines.

#include "BaseMcp/McpArrayLimits.h"
#include "BaseMcp/McpAssignmentSchemas.h"
#include "BaseMcp/McpAssistantSchemas.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"
#include "BaseMcp/McpToolFamilies.h"
#include "foundation/Format.h"

namespace
{
using namespace McpSchemaShorthand;

void Register(CMcpToolTable& table, QStringView strName, EMcpAccess access, qint32 nHints, QStringView strTitle,
              QStringView strDescription, const CMcpJson& properties, const CMcpJson& required,
              const CMcpJson& outputSchema)
{
    McpRegisterTool(table, strName, access, nHints, nullptr, strTitle, strDescription, properties, required,
                    outputSchema, CMcpJson::null());
}

CMcpJson MachineKinds(QStringView strDescription)
{
    return McpSchemaEnum(McpJsonStringArray({u"machine_role", u"machine"}), strDescription);
}

CMcpJson PoolResourceId()
{
    return Int(u"id of the resource from velmorax_resource_pool_catalog_list");
}

void RegisterUsageList(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"type", McpSchemaEnum(McpCatalogTypeNames(), u"resource type; all six kinds are readable"));
    Add(properties, u"resourceId", PoolResourceId());
    Add(properties, u"taskUuids",
        McpSchemaStringArray(u"UUIDs of the tasks; empty means every task of the visible project or subproject",
                             g_nMcpMaxElements));
    Register(table, u"velmorax_resource_usage_list", mcpAccessRead, mcpHintIdempotent, u"List tasks using a resource",
             u"Reports per task whether it carries one resource and with which values - the page 'Using tasks' of the "
             u"capacity planning, read through the contract. Every task of the range appears, carrying or not; "
             u"alreadyAssigned tells them apart. Per kind exactly its own columns: role and machine_role a count, team "
             u"a productivity, employee an efficiency and who answers for the task, material an amount and a "
             u"calculation mode, and everything but material a utilization. Team, employee and machine carry free on "
             u"top - the capacity left within the task period - and team and employee availability from the "
             u"calendar; employee adds employeeBalanceHours, absences, the compensator and whom the assignment stands "
             u"in for. Hours are hours, never the volume unit of the view. Read-only, no undo step. Writing goes "
             u"through velmorax_resource_usage_set, which takes five of the six kinds - team assignments on tasks are "
             u"not part of the write contract.",
             properties, McpSchemaRequired(u"type", u"resourceId"), McpSchemaResourceUsageList());
}

// One entry of assignments[]: the values the page offers, and the read-only columns the
// handler refuses by name.
CMcpJson UsageEntry()
{
    CMcpJson period = CMcpJson::object();
    Add(period, u"from", McpSchemaDateTime(u"start of the period, DD.MM.YYYY hh:mm"));
    Add(period, u"to", McpSchemaDateTime(u"end of the period, DD.MM.YYYY hh:mm"));

    CMcpJson entry = CMcpJson::object();
    Add(entry, u"taskUuid", Str(u"UUID of the task"));
    Add(entry, u"number",
        Int(u"number of the part; needed only where the UUID stands for several parts of a split task"));
    Add(entry, u"quantity",
        Num(u"0 removes the assignment. Otherwise: with role and machine_role the count, with material the amount in "
            u"its metric, with employee and machine 1 - one assignment is one person respectively one machine"));
    Add(entry, u"utilization", Num(u"utilization greater than 0 up to 1; every kind but material"));
    Add(entry, u"effortHours", Num(u"effort of this assignment in hours; role and employee only"));
    Add(entry, u"efficiency",
        Num(u"efficiency of the person in this role, taken in whole percent as the page does; type employee only"));
    Add(entry, u"calculationMode",
        McpSchemaEnum(McpCalculationModeEnum(), FormatText(u"calculation mode of the material: %s. Type material only",
                                                           McpCalculationModeNames())));
    Add(entry, u"responsible",
        McpSchemaProperty(u"boolean", u"true = this person answers for the task; type employee only"));
    Add(entry, u"notes", Str(u"remark on this assignment"));
    Add(entry, u"productivity",
        Num(u"read-only here: productivity belongs to a team, and team assignments on tasks are not part of this "
            u"contract. velmorax_resource_usage_list reports it"));
    Add(entry, u"free",
        Num(u"read-only: free capacity is computed, never set. velmorax_resource_usage_list reports it"));
    Add(entry, u"availability",
        Num(u"read-only: the on-call share comes from the calendar of the resource. velmorax_resource_usage_list "
            u"reports it"));
    Add(entry, u"employeeBalanceHours",
        Num(u"read-only: the balance follows from role and assignments. velmorax_resource_usage_list reports it"));
    Add(entry, u"additionalUtilization",
        Num(u"read-only: it follows from a second task running at the same time. velmorax_resource_usage_list "
            u"reports it"));
    Add(entry, u"effortCompensatorHours",
        Num(u"read-only: the compensator follows from the schedule. velmorax_resource_usage_list reports it"));
    Add(entry, u"substitutedEmployeeId",
        Int(u"read-only: a substitution is created with the absence it covers. velmorax_resource_usage_list reports "
            u"it"));
    Add(entry, u"absencePeriods",
        McpSchemaArray(McpSchemaObject(period, McpJsonStringArray({u"from", u"to"})),
                       u"read-only: absences come from the resource pool. velmorax_resource_usage_list reports them",
                       g_nMcpMaxPeriods));
    return McpSchemaObject(entry, McpJsonStringArray({u"taskUuid", u"quantity"}));
}

void RegisterUsageSet(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"type",
        McpSchemaEnum(McpJsonStringArray({u"role", u"employee", u"material", u"machine_role", u"machine"}),
                      u"resource type; team is missing on purpose - see the description"));
    Add(properties, u"resourceId", PoolResourceId());
    Add(properties, u"assignments",
        McpSchemaArray(UsageEntry(), u"one entry per task; each UUID at most once", g_nMcpMaxElements));
    Register(table, u"velmorax_resource_usage_set", mcpAccessWrite, mcpHintIdempotent,
             u"Assign a resource to several tasks",
             u"Puts one resource on several tasks at once, or takes it off them, with the single values per task - "
             u"the page 'Using tasks' of the capacity planning, written through the contract. One call is exactly "
             u"**one** undo step for all of them, labelled like the page. quantity 0 removes, as with the five "
             u"single-task tools. Each entry carries only the fields the page offers for that kind "
             u"(velmorax_resource_usage_list documents them); a field that belongs to another kind, or one the page "
             u"merely displays such as free, is refused by name. Every check runs before the change: a single unknown "
             u"UUID leaves the project untouched and creates no undo step. team is not part of this contract; read it "
             u"through velmorax_resource_usage_list and set the preferred team of a project through "
             u"velmorax_project_team_preference_set. Beware of the neighbour: velmorax_task_resource_assignment_fill "
             u"is the wizard, filling tasks automatically out of their roles and without single values; this one "
             u"fills exactly the tasks named, with them.",
             properties, McpSchemaRequired(u"type", u"resourceId", u"assignments"), McpSchemaUsageSetResult());
}

void RegisterTeamPreference(CMcpToolTable& table)
{
    CMcpJson setProperties = CMcpJson::object();
    Add(setProperties, u"projectUuid",
        Str(u"UUID of the project or subproject that carries the preference; empty = the main project"));
    Add(setProperties, u"teamId",
        Int(u"id of the team from velmorax_resource_pool_catalog_list with types:[\"team\"]"));
    Register(table, u"velmorax_project_team_preference_set", mcpAccessWrite, mcpHintIdempotent, u"Set preferred team",
             u"Marks a team as the preferred team of a project or subproject. This is not an assignment but a "
             u"preference, carrying neither utilization nor productivity: it is inherited by every subproject below, "
             u"it presets the team filter in velmorax_task_resource_candidate_list and in the dialogs, and it narrows "
             u"the supply in the capacity view split by project. projectUuid addresses the main project (empty) or "
             u"any subproject. Read it back through velmorax_project_tree_get (preferredTeams[]). Team assignments on "
             u"individual tasks do not exist in this contract; people are assigned through "
             u"velmorax_task_employee_assignment_set. In a portfolio projectUuid names a project or a subproject "
             u"inside it, as in a single project; the portfolio itself carries no preferred team (the user interface "
             u"offers none there), so an empty projectUuid is refused. One undo step.",
             setProperties, McpSchemaRequired(u"teamId"), McpSchemaTeamPreferenceResult());

    CMcpJson removeProperties = CMcpJson::object();
    Add(removeProperties, u"projectUuid", Str(u"UUID of the project or subproject; empty = the main project"));
    Add(removeProperties, u"teamId", Int(u"id of the team"));
    Register(table, u"velmorax_project_team_preference_remove", mcpAccessWrite, mcpHintDestructive | mcpHintIdempotent,
             u"Remove preferred team",
             u"Takes the preferred team of a project or subproject back out. The counterpart of "
             u"velmorax_project_team_preference_set. An inherited preferred team is removed at the pack that carries "
             u"it; under preferredTeams[] velmorax_project_tree_get shows only the entries a pack carries itself. "
             u"Where the project or subproject does not carry that team, the call fails rather than reporting a "
             u"silent success. In a portfolio projectUuid names a project or a subproject inside it, as in a single "
             u"project; an empty projectUuid - the portfolio itself - is refused. One undo step.",
             removeProperties, McpSchemaRequired(u"teamId"), McpSchemaTeamPreferenceResult());
}

void RegisterMachineSharing(CMcpToolTable& table)
{
    CMcpJson createProperties = CMcpJson::object();
    Add(createProperties, u"type", MachineKinds(u"shared use is computed for these two kinds only"));
    Add(createProperties, u"resourceId",
        Int(u"id of the machine role or machine from velmorax_resource_pool_catalog_list"));
    Add(createProperties, u"taskUuids",
        McpSchemaStringArray(u"UUIDs of the tasks that shall share the resource from now on; each of them has to "
                             u"carry it on its own today",
                             g_nMcpMaxElements));
    Register(table, u"velmorax_machine_sharing_create", mcpAccessWrite, mcpHintDestructive | mcpHintIdempotent,
             u"Share machine",
             u"Lets several tasks share one machine or machine role: the individual assignments go away and the "
             u"resource is consumed once instead of n times - one crane used by three tasks is one crane. Beware, "
             u"this loses information: quantity and utilization of the shared entry are the maximum over all "
             u"participants, exactly as in the 'Share' menu. velmorax_machine_sharing_release is therefore not an "
             u"inverse - a task taken back out gets the shared value, not its original one. Afterwards the resource "
             u"appears in velmorax_project_tree_get under sharedAssignments[] and no longer under "
             u"machineAssignments[] or machineRoleAssignments[]. In a portfolio all tasks must belong to the same "
             u"project - shared use stays within one project. One undo step.",
             createProperties, McpSchemaRequired(u"type", u"resourceId", u"taskUuids"),
             McpSchemaMachineSharingResult());

    CMcpJson releaseProperties = CMcpJson::object();
    Add(releaseProperties, u"type", MachineKinds(u"kind of the shared resource"));
    Add(releaseProperties, u"resourceId",
        Int(u"id of the machine role or machine from velmorax_resource_pool_catalog_list"));
    Add(releaseProperties, u"taskUuid", Str(u"UUID of the task that shall carry the resource on its own again"));
    Register(table, u"velmorax_machine_sharing_release", mcpAccessWrite, mcpHintDestructive | mcpHintIdempotent,
             u"Release shared use",
             u"Takes one task back out of shared use: it gets its individual assignment back, carrying the shared "
             u"value rather than its original one (see velmorax_machine_sharing_create). Once the last task is gone, "
             u"the shared entry disappears. The counterpart of the 'Exclusive' menu entry; one undo step.",
             releaseProperties, McpSchemaRequired(u"type", u"resourceId", u"taskUuid"),
             McpSchemaMachineSharingResult());
}
} // namespace

void McpRegisterResourceUsageTools(CMcpToolTable& table)
{
    RegisterUsageList(table);
    RegisterUsageSet(table);
    RegisterTeamPreference(table);
    RegisterMachineSharing(table);
}
