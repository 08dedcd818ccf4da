#include "BaseMcp/McpAssignmentSchemas.h"

#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpResultSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"

namespace
{
using namespace McpSchemaShorthand;

CMcpJson Plain(QStringView strType, QStringView strDescription)
{
    return McpSchemaProperty(strType, strDescription);
}

// The element keys followed by one more name.
CMcpJson ElementKeysWith(QStringView strName)
{
    CMcpJson keys = McpElementKeys();
    keys[keys.size()] = McpJsonString(strName);
    return keys;
}

CMcpJson AbsencePeriod()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"from", McpSchemaDateTimeOrEmpty(u"start of the period, DD.MM.YYYY hh:mm"));
    Add(properties, u"to", McpSchemaDateTimeOrEmpty(u"end of the period, DD.MM.YYYY hh:mm"));
    return McpSchemaObject(properties, McpJsonStringArray({u"from", u"to"}));
}
} // namespace

CMcpJson McpSchemaTaskAssignmentResult(QStringView strProperty, QStringView strIdKey, int nKind)
{
    CMcpJson properties = McpSchemaElementProperties();
    Add(properties, strProperty, McpSchemaAssignment(strIdKey, nKind, u"the assignments of the task after the change"));
    return McpSchemaObject(properties, ElementKeysWith(strProperty));
}

CMcpJson McpSchemaMaterialAssignmentResult()
{
    CMcpJson properties = McpSchemaElementProperties();
    Add(properties, u"materialAssignments",
        McpSchemaAssignment(u"materialId", 3, u"the material assignments of the task after the change"));
    Add(properties, u"note", Plain(u"string", u"hint on the effect of the calculation mode; only when one applies"));
    return McpSchemaObject(properties, ElementKeysWith(u"materialAssignments"));
}

CMcpJson McpSchemaUsageTaskProperties()
{
    CMcpJson properties = McpSchemaElementProperties();
    Add(properties, u"alreadyAssigned", Plain(u"boolean", u"true = the task carries the resource"));
    Add(properties, u"quantity",
        Plain(u"number", u"count of the assignment with role and machine_role, amount in the metric of the material "
                         u"with material; missing where the task does not carry the resource"));
    Add(properties, u"utilization", Plain(u"number", u"utilization greater than 0 up to 1; every kind but material"));
    Add(properties, u"effortHours",
        Plain(u"number", u"effort of this assignment in hours; role, team and employee only"));
    Add(properties, u"productivity", Plain(u"number", u"how many people the team replaces by volume; type team only"));
    Add(properties, u"efficiency",
        Plain(u"number", u"efficiency of the person in this role - the column labelled Productivity on the employee "
                         u"page; type employee only"));
    Add(properties, u"calculationMode",
        McpSchemaEnum(McpCalculationModeEnum(), u"how the amount becomes the consumption; type material only"));
    Add(properties, u"responsible", Plain(u"boolean", u"true = this person answers for the task; type employee only"));
    Add(properties, u"notes", Plain(u"string", u"remark on this assignment; missing when empty"));
    Add(properties, u"free",
        Plain(u"number",
              u"free capacity within the task period: what the resource offers minus what it already carries there, "
              u"this task included. Team, employee and machine only. Beware, this is not candidates[].free of "
              u"velmorax_task_resource_candidate_list - that one reports the share of the limit still open and leaves "
              u"the task itself out"));
    Add(properties, u"availability",
        Plain(u"number", u"on-call share within the task period, 0..1 - what the calendar of the resource offers "
                         u"against the period of the task; team and employee only"));
    Add(properties, u"employeeBalanceHours",
        Plain(u"number",
              u"balance of the role this person carries on that task, in hours: what the role asks for minus what "
              u"people already cover. Negative means the role is short. The same measure as employeeBalanceHours in "
              u"velmorax_project_conflict_list, narrowed from every role of the task to this one. Type employee only"));
    Add(properties, u"additionalUtilization",
        Plain(u"number", u"utilization on top, from a second task running at the same time; type employee only, "
                         u"missing when there is none"));
    Add(properties, u"absencePeriods",
        McpSchemaArray(AbsencePeriod(), u"periods within the task where the person is away; type employee only, "
                                        u"missing when there is none"));
    Add(properties, u"effortCompensatorHours",
        Plain(u"number", u"effort booked off against the plan, in hours; type employee only, missing when there is "
                         u"none"));
    Add(properties, u"substitutedEmployeeId",
        Plain(u"integer", u"id of the person this assignment stands in for; type employee only, missing when it "
                          u"stands in for nobody"));
    return properties;
}

CMcpJson McpSchemaResourceUsageList()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"type", McpSchemaEnum(McpCatalogTypeNames(), u"resource type"));
    Add(properties, u"resourceId", Plain(u"integer", u"id of the resource in the resource pool"));
    Add(properties, u"name", Plain(u"string", u"name of the resource"));
    Add(properties, u"tasks",
        McpSchemaArray(McpSchemaObject(McpSchemaUsageTaskProperties(), ElementKeysWith(u"alreadyAssigned")),
                       u"the tasks evaluated, in the order of the project"));
    return McpSchemaObject(properties, McpJsonStringArray({u"type", u"resourceId", u"tasks"}));
}

CMcpJson McpSchemaTeamPreferenceResult()
{
    CMcpJson properties = McpSchemaElementProperties();
    Add(properties, u"preferredTeams",
        McpSchemaTeam(u"the preferred teams of the project or subproject after the change"));
    return McpSchemaObject(properties, ElementKeysWith(u"preferredTeams"));
}

CMcpJson McpSchemaMachineSharingResult()
{
    CMcpJson task = McpSchemaElementProperties();
    Add(task, u"machineRoleAssignments",
        McpSchemaAssignment(u"machineRoleId", 4, u"machine role assignments of the task"));
    Add(task, u"machineAssignments", McpSchemaAssignment(u"machineId", 5, u"machine assignments of the task"));
    Add(task, u"sharedAssignments", McpSchemaSharedResource());

    CMcpJson properties = CMcpJson::object();
    Add(properties, u"type",
        McpSchemaEnum(McpJsonStringArray({u"machine_role", u"machine"}), u"kind of the shared resource"));
    Add(properties, u"resourceId", Plain(u"integer", u"id of the machine role or machine"));
    Add(properties, u"tasks",
        McpSchemaArray(McpSchemaObject(task, McpElementKeys()), u"the tasks involved after the change"));
    return McpSchemaObject(properties, McpJsonStringArray({u"type", u"resourceId", u"tasks"}));
}
