#include "BaseMcp/McpAssistantSchemas.h"

#include "BaseMcp/McpAssignmentSchemas.h"
#include "BaseMcp/McpResultSchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaShorthand.h"

#include <initializer_list>

namespace
{
using namespace McpSchemaShorthand;

CMcpJson Plain(QStringView strType, QStringView strDescription)
{
    return McpSchemaProperty(strType, strDescription);
}

// "employee" or "machine": the kinds the assistants work on.
CMcpJson AssistantType()
{
    return McpSchemaEnum(McpJsonStringArray({u"employee", u"machine"}), u"resource type");
}

CMcpJson RoleSlot()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"roleId", Plain(u"integer", u"id of the role; only with type employee"));
    Add(properties, u"machineRoleId", Plain(u"integer", u"id of the machine role; only with type machine"));
    Add(properties, u"name", Plain(u"string", u"name of the role or machine role"));
    Add(properties, u"quantity", Plain(u"integer", u"planned count from the role assignment"));
    Add(properties, u"utilization", Plain(u"number", u"utilization of the role assignment"));
    Add(properties, u"assigned", Plain(u"integer", u"slots already filled"));
    Add(properties, u"balance", Plain(u"integer", u"slots still open"));
    Add(properties, u"balanceOpen", Plain(u"boolean", u"true = slots are still open"));
    return McpSchemaObject(properties, McpJsonStringArray({u"name", u"quantity", u"utilization", u"assigned",
                                                           u"balance", u"balanceOpen"}));
}

CMcpJson Candidate()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"id", Plain(u"integer", u"id of the resource; this is what an assignment refers to"));
    Add(properties, u"name", Plain(u"string", u"name of the resource"));
    Add(properties, u"roleId",
        Plain(u"integer", u"role through which the person would be assigned; only with type employee"));
    Add(properties, u"machineRoleId",
        Plain(u"integer", u"machine role through which the machine would be assigned; only with type machine"));
    Add(properties, u"free", Plain(u"number", u"free capacity within the task period"));
    Add(properties, u"cost", Plain(u"number", u"cost rate at the start of the task"));
    Add(properties, u"alreadyAssigned", Plain(u"boolean", u"true = already assigned to the task"));
    Add(properties, u"scheduleConflict", Plain(u"boolean", u"true = schedule conflict with another task"));
    Add(properties, u"code", Plain(u"string", u"code of the resource; missing when none is set"));
    Add(properties, u"teamId", Plain(u"integer", u"team of the resource; missing when none is set"));
    Add(properties, u"availability", Plain(u"number", u"availability within the task period"));
    Add(properties, u"efficiency", Plain(u"number", u"efficiency of the person in this role"));
    Add(properties, u"reason", Plain(u"string", u"why the resource does not fit; missing for a fitting one"));
    return McpSchemaObject(
        properties, McpJsonStringArray({u"id", u"name", u"free", u"cost", u"alreadyAssigned", u"scheduleConflict"}));
}

// The element keys followed by further names.
CMcpJson ElementKeysWith(std::initializer_list<const char16_t*> names)
{
    CMcpJson keys = McpElementKeys();
    for (const char16_t* psz : names)
        keys[keys.size()] = McpJsonString(QStringView(psz));
    return keys;
}
} // namespace

CMcpJson McpSchemaSkippedTasks()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"taskUuid", Plain(u"string", u"UUID of the skipped task"));
    Add(properties, u"name", Plain(u"string", u"name of the skipped task"));
    Add(properties, u"resourceId", Plain(u"integer", u"id of the resource; only where the cause lies with it"));
    Add(properties, u"reason", Plain(u"string", u"why the task was skipped"));
    return McpSchemaArray(McpSchemaObject(properties, McpJsonStringArray({u"taskUuid", u"name", u"reason"})),
                          u"skipped tasks with the cause");
}

CMcpJson McpSchemaChangedTasks(bool bDerive)
{
    CMcpJson properties = McpSchemaElementProperties();
    if (bDerive) {
        Add(properties, u"assignments",
            McpSchemaAssignment(u"roleId", 0,
                                u"role assignments after the change; only from velmorax_task_role_assignment_derive"));
        Add(properties, u"machineRoleAssignments",
            McpSchemaAssignment(u"machineRoleId", 4,
                                u"machine role assignments after the change; only from "
                                u"velmorax_task_machine_role_assignment_derive"));
    }
    Add(properties, u"employeeAssignments",
        McpSchemaAssignment(u"employeeId", 2,
                            u"assignments of specific people after the change; only with type employee"));
    Add(properties, u"machineAssignments",
        McpSchemaAssignment(u"machineId", 5, u"machine assignments after the change; only with type machine"));
    Add(properties, u"sharedAssignments", McpSchemaSharedResource());
    return McpSchemaArray(McpSchemaObject(properties, McpElementKeys()), u"the tasks that were changed");
}

CMcpJson McpSchemaCandidateList()
{
    CMcpJson task = McpSchemaElementProperties();
    Add(task, u"roles", McpSchemaArray(RoleSlot(), u"the role assignments of the task with how far they are filled"));
    Add(task, u"teamFilter", Plain(u"boolean", u"true = the candidates are narrowed to the team of the task"));
    Add(task, u"candidates", McpSchemaArray(Candidate(), u"the candidates of the task"));

    CMcpJson properties = CMcpJson::object();
    Add(properties, u"type", AssistantType());
    Add(properties, u"tasks",
        McpSchemaArray(McpSchemaObject(task, ElementKeysWith({u"roles", u"teamFilter", u"candidates"})),
                       u"the tasks evaluated"));
    return McpSchemaObject(properties, McpJsonStringArray({u"type", u"tasks"}));
}

CMcpJson McpSchemaAssignmentFillResult()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"type", AssistantType());
    Add(properties, u"mode", McpSchemaEnum(McpJsonStringArray({u"automatic", u"selection"}), u"operating mode chosen"));
    Add(properties, u"assigned", Plain(u"integer", u"number of assignments made"));
    Add(properties, u"tasks", McpSchemaChangedTasks(false));
    Add(properties, u"skipped", McpSchemaSkippedTasks());
    return McpSchemaObject(properties, McpJsonStringArray({u"type", u"mode", u"assigned", u"tasks", u"skipped"}));
}

CMcpJson McpSchemaProcessedTasksResult(bool bDerive)
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"type", AssistantType());
    Add(properties, u"processed", Plain(u"integer", u"number of tasks processed"));
    Add(properties, u"tasks", McpSchemaChangedTasks(bDerive));
    Add(properties, u"skipped", McpSchemaSkippedTasks());
    return McpSchemaObject(properties, McpJsonStringArray({u"type", u"processed", u"tasks", u"skipped"}));
}

CMcpJson McpSchemaUsageSetResult()
{
    CMcpJson properties = CMcpJson::object();
    Add(properties, u"type",
        McpSchemaEnum(McpJsonStringArray({u"role", u"employee", u"material", u"machine_role", u"machine"}),
                      u"resource type"));
    Add(properties, u"resourceId", Plain(u"integer", u"id of the resource in the resource pool"));
    Add(properties, u"name", Plain(u"string", u"name of the resource"));
    Add(properties, u"tasks",
        McpSchemaArray(McpSchemaObject(McpSchemaUsageTaskProperties(), ElementKeysWith({u"alreadyAssigned"})),
                       u"the tasks after the change, in the order of assignments[]"));
    Add(properties, u"skipped", McpSchemaSkippedTasks());
    return McpSchemaObject(properties, McpJsonStringArray({u"type", u"resourceId", u"tasks", u"skipped"}));
}
