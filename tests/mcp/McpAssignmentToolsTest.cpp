#include "McpTestJson.h"

#include "BaseMcp/McpAssistantSchemas.h"
#include "BaseMcp/McpSchemaValidator.h"
#include "BaseMcp/McpToolFamilies.h"

#include <cppunit/extensions/HelperMacros.h>

// The task assignment, resource usage and assignment wizard tools: one descriptor of each
// family written out by hand, and a table of calls that the input schemas pass or refuse
// before any handler runs.
namespace
{
// The six element reference properties as published.
#define ELEMENT_PROPERTIES                                                                                                                                                                 \
    R"j("finish":{"description":"finish, DD.MM.YYYY hh:mm","pattern":"^($|\\d{2}\\.\\d{2}\\.\\d{4}( \\d{2}:\\d{2})?$)","type":"string"},)j"                                                \
    R"j("name":{"description":"name","type":"string"},)j"                                                                                                                                  \
    R"j("number":{"description":"number of the element; unique even for split tasks","type":"integer"},)j"                                                                                 \
    R"j("start":{"description":"start, DD.MM.YYYY hh:mm","pattern":"^(\\d{2}\\.\\d{2}\\.\\d{4}( \\d{2}:\\d{2})?|\\d{4}-\\d{2}-\\d{2}([T ]\\d{2}:\\d{2}(:\\d{2})?)?)$","type":"string"},)j" \
    R"j("uuid":{"description":"UUID of the element","type":"string"},)j"                                                                                                                   \
    R"j("wbs":{"description":"WBS code","type":"string"})j"
#define ELEMENT_KEYS R"("uuid","wbs","number","name","start","finish")"
#define ASSISTANT_TYPE                                                                                                 \
    "resource type; employee by default. Here resource covers exactly these two - an assistant works on concrete "     \
    "people and machines. The other four resource types (role, team, material, machine_role) are read and written "    \
    "through velmorax_resource_usage_list and velmorax_resource_usage_set"

const CMcpToolTable& Families()
{
    static const CMcpToolTable table = [] {
        CMcpToolTable built;
        McpRegisterAssignmentTools(built);
        McpRegisterResourceUsageTools(built);
        McpRegisterAssistantTools(built);
        return built;
    }();
    return table;
}

const SMcpToolEntry* Row(const std::string& strName)
{
    for (const SMcpToolEntry& entry : Families()) {
        if (entry.strName.toStdString() == strName)
            return &entry;
    }
    return nullptr;
}

struct SCallCase {
    const char* pszTool;
    const char* pszArguments;
    bool bValid;
};

const SCallCase g_calls[] = {
    // Single-task assignments.
    {"velmorax_task_role_assignment_set", R"({"taskUuid":"t","roleId":3,"quantity":2,"utilization":1})", true},
    {"velmorax_task_role_assignment_set", R"({"taskUuid":"t","roleId":3,"quantity":2,"utilization":0})", false},
    {"velmorax_task_role_assignment_set", R"({"taskUuid":"t","roleId":3,"quantity":2,"utilization":1.5})", false},
    {"velmorax_task_role_assignment_set", R"({"taskUuid":"t","roleId":3,"quantity":2})", true},
    {"velmorax_task_role_assignment_set", R"({"taskUuid":"t","roleId":3,"quantity":2.5})", false},
    {"velmorax_task_role_assignment_set", R"({"taskUuid":"t","roleId":3,"quantity":0})", true},
    {"velmorax_task_role_assignment_set", R"({"taskUuid":"t","quantity":1})", false},
    {"velmorax_task_role_assignment_set", R"({"taskUuid":"t","roleId":3,"quantity":1,"notes":"x"})", false},
    {"velmorax_task_machine_role_assignment_set", R"({"taskUuid":"t","machineRoleId":8,"quantity":2.5})", false},
    {"velmorax_task_machine_role_assignment_set", R"({"machineRoleId":8,"quantity":1})", false},
    {"velmorax_task_machine_assignment_set", R"({"taskUuid":"t","machineId":4,"quantity":1,"utilization":0.5})", true},
    {"velmorax_task_machine_assignment_set", R"({"taskUuid":"t","machineId":4,"quantity":1,"calculationMode":"fixed"})",
     false},
    {"velmorax_task_employee_assignment_set", R"({"taskUuid":"t","employeeId":12,"quantity":0})", true},
    {"velmorax_task_employee_assignment_set", R"({"taskUuid":"t","employeeId":12})", false},
    {"velmorax_task_material_assignment_set",
     R"({"taskUuid":"t","materialId":9,"quantity":2.5,"calculationMode":"deliverable"})", true},
    {"velmorax_task_material_assignment_set",
     R"({"taskUuid":"t","materialId":9,"quantity":2.5,"calculationMode":"duration_effort"})", false},
    {"velmorax_task_material_assignment_set", R"({"taskUuid":"t","materialId":9,"quantity":2.5,"utilization":1})",
     false},
    {"velmorax_task_material_assignment_set", R"({"taskUuid":"t","materialId":9,"quantity":0,"notes":"spare"})", true},
    // Resource usage, preferred teams, sharing.
    {"velmorax_resource_usage_list", R"({"type":"team","resourceId":2})", true},
    {"velmorax_resource_usage_list", R"({"type":"project_status","resourceId":2})", false},
    {"velmorax_resource_usage_list", R"({"type":"role","resourceId":2,"taskUuids":["a","b"]})", true},
    {"velmorax_resource_usage_set", R"({"type":"team","resourceId":2,"assignments":[]})", false},
    {"velmorax_resource_usage_set",
     R"({"type":"employee","resourceId":12,"assignments":[{"taskUuid":"a","quantity":1,"free":0.5}]})", true},
    {"velmorax_resource_usage_set", R"({"type":"employee","resourceId":12,"assignments":[{"quantity":1}]})", false},
    {"velmorax_resource_usage_set", R"({"type":"employee","resourceId":12,"assignments":[{"taskUuid":"a"}]})", false},
    {"velmorax_resource_usage_set",
     R"({"type":"employee","resourceId":12,"assignments":[{"taskUuid":"a","quantity":1,"rank":"A"}]})", false},
    {"velmorax_resource_usage_set",
     R"({"type":"employee","resourceId":12,"assignments":[{"taskUuid":"a","number":2,"quantity":1,"utilization":0.5,"effortHours":8,"efficiency":90,"responsible":true,"notes":"lead"}]})",
     true},
    {"velmorax_resource_usage_set",
     R"({"type":"employee","resourceId":12,"assignments":[{"taskUuid":"a","quantity":1,"absencePeriods":[{"from":"01.03.2026 08:00","to":"02.03.2026 17:00"}]}]})",
     true},
    {"velmorax_resource_usage_set",
     R"({"type":"employee","resourceId":12,"assignments":[{"taskUuid":"a","quantity":1,"absencePeriods":[{"from":"01.03.2026 08:00"}]}]})",
     false},
    {"velmorax_resource_usage_set",
     R"({"type":"employee","resourceId":12,"assignments":[{"taskUuid":"a","quantity":1,"absencePeriods":[{"from":"01.03.2026 08:00","to":"tomorrow"}]}]})",
     false},
    {"velmorax_resource_usage_set",
     R"({"type":"material","resourceId":9,"assignments":[{"taskUuid":"a","quantity":3,"calculationMode":"effort"}]})",
     true},
    {"velmorax_resource_usage_set", R"({"type":"material","resourceId":9})", false},
    {"velmorax_project_team_preference_set", R"({"teamId":2})", true},
    {"velmorax_project_team_preference_set", R"({"projectUuid":"p"})", false},
    {"velmorax_project_team_preference_remove", R"({"projectUuid":"","teamId":2})", true},
    {"velmorax_machine_sharing_create", R"({"type":"machine","resourceId":4,"taskUuids":["a","b"]})", true},
    {"velmorax_machine_sharing_create", R"({"type":"employee","resourceId":4,"taskUuids":["a","b"]})", false},
    {"velmorax_machine_sharing_create", R"({"type":"machine","resourceId":4})", false},
    {"velmorax_machine_sharing_release", R"({"type":"machine_role","resourceId":8,"taskUuid":"a"})", true},
    {"velmorax_machine_sharing_release", R"({"type":"employee","resourceId":8,"taskUuid":"a"})", false},
    // Wizards.
    {"velmorax_task_resource_assignment_fill", R"({"assignments":[{"taskUuid":"a","resourceId":12}]})", false},
    {"velmorax_task_resource_assignment_fill",
     R"({"mode":"selection","assignments":[{"taskUuid":"a","resourceId":12}]})", true},
    {"velmorax_task_resource_assignment_fill", R"({"mode":"selection"})", true},
    {"velmorax_task_resource_assignment_fill", R"({"type":"role"})", false},
    {"velmorax_task_resource_assignment_fill", R"({})", true},
    {"velmorax_task_resource_assignment_remove", R"({})", false},
    {"velmorax_task_resource_assignment_remove", R"({"resourceIds":[]})", true},
    {"velmorax_task_resource_assignment_remove", R"({"type":"role","resourceIds":[1]})", false},
    {"velmorax_task_resource_assignment_remove", R"({"type":"machine","resourceIds":["1"]})", false},
    {"velmorax_task_resource_candidate_list", R"({"taskUuid":"a","taskUuids":["b"]})", true},
    {"velmorax_task_resource_candidate_list", R"({"type":"role"})", false},
    {"velmorax_task_resource_candidate_list",
     R"({"matchingOnly":false,"teamFilter":true,"roleIds":[3],"searchText":"An"})", true},
    {"velmorax_task_role_assignment_derive", R"({})", true},
    {"velmorax_task_role_assignment_derive", R"({"type":"employee"})", false},
    {"velmorax_task_machine_role_assignment_derive", R"({"taskUuids":[]})", true},
    {"velmorax_task_machine_role_assignment_derive", R"({"type":"machine"})", false},
};
} // namespace

class CMcpAssignmentToolsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpAssignmentToolsTest);
    CPPUNIT_TEST(testRegistrations);
    CPPUNIT_TEST(testMaterialDescriptor);
    CPPUNIT_TEST(testTeamPreferenceDescriptor);
    CPPUNIT_TEST(testRemoveDescriptor);
    CPPUNIT_TEST(testCalls);
    CPPUNIT_TEST_SUITE_END();

public:
    // Access and hint bits of the sixteen rows, no handler of their own yet.
    void testRegistrations()
    {
        struct SRow {
            const char* pszName;
            EMcpAccess access;
            qint32 nHints;
        };
        static const SRow rows[] = {
            {"velmorax_task_role_assignment_set", mcpAccessWrite, 2},
            {"velmorax_task_machine_role_assignment_set", mcpAccessWrite, 2},
            {"velmorax_task_machine_assignment_set", mcpAccessWrite, 2},
            {"velmorax_task_material_assignment_set", mcpAccessWrite, 2},
            {"velmorax_task_employee_assignment_set", mcpAccessWrite, 2},
            {"velmorax_resource_usage_list", mcpAccessRead, 2},
            {"velmorax_resource_usage_set", mcpAccessWrite, 2},
            {"velmorax_project_team_preference_set", mcpAccessWrite, 2},
            {"velmorax_project_team_preference_remove", mcpAccessWrite, 3},
            {"velmorax_machine_sharing_create", mcpAccessWrite, 3},
            {"velmorax_machine_sharing_release", mcpAccessWrite, 3},
            {"velmorax_task_resource_candidate_list", mcpAccessRead, 2},
            {"velmorax_task_resource_assignment_fill", mcpAccessWrite, 0},
            {"velmorax_task_resource_assignment_remove", mcpAccessWrite, 3},
            {"velmorax_task_role_assignment_derive", mcpAccessWrite, 3},
            {"velmorax_task_machine_role_assignment_derive", mcpAccessWrite, 3},
        };
        CPPUNIT_ASSERT_EQUAL(std::size(rows), Families().size());
        for (const SRow& row : rows) {
            const SMcpToolEntry* pEntry = Row(row.pszName);
            CPPUNIT_ASSERT_MESSAGE(row.pszName, pEntry);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(row.pszName, row.access, pEntry->access);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(row.pszName, row.nHints, pEntry->nHints);
        }
    }

    void testMaterialDescriptor()
    {
        const CMcpJson expected = J(
            R"({"annotations":{"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":false,)"
            R"("title":"Assign material"},"description":"Assigns material from the existing master data to a task, or )"
            R"(removes that assignment with quantity 0. Material carries neither utilization nor capacity: it moves no )"
            R"(dates but feeds the cost through quantity and calculation mode. Calling it again changes the existing )"
            R"(assignment. One undo step.",)"
            R"("inputSchema":{"additionalProperties":false,"properties":{)"
            R"("calculationMode":{"description":"calculation mode: fixed, duration, effort, deliverable (defaults to )"
            R"(fixed). It says how 'quantity' becomes the consumption: fixed = quantity, duration = duration[h] * )"
            R"(quantity, effort = effort[h] * quantity, deliverable = output quantity * quantity",)"
            R"("enum":["fixed","duration","effort","deliverable"],"type":"string"},)"
            R"("materialId":{"description":"id of the material from velmorax_resource_pool_catalog_list","type":"integer"},)"
            R"("notes":{"description":"remark on this assignment","type":"string"},)"
            R"("quantity":{"description":"quantity in the metric of the material (> 0); 0 removes the assignment","type":"number"},)"
            R"("taskUuid":{"description":"UUID of the task","type":"string"}},)"
            R"("required":["taskUuid","materialId","quantity"],"type":"object"},)"
            R"("name":"velmorax_task_material_assignment_set",)"
            R"("outputSchema":{"additionalProperties":false,"properties":{)" ELEMENT_PROPERTIES R"(,)"
            R"("materialAssignments":{"description":"the material assignments of the task after the change",)"
            R"("items":{"additionalProperties":false,"properties":{)"
            R"("calculatedQuantity":{"description":"actual consumption from quantity and calculation mode","type":"number"},)"
            R"("calculationMode":{"description":"calculation mode: how the quantity becomes the consumption",)"
            R"("enum":["fixed","duration","effort","deliverable"],"type":"string"},)"
            R"("materialId":{"description":"id of the resource in the resource pool","type":"integer"},)"
            R"("metric":{"description":"metric of the material","type":"string"},)"
            R"("name":{"description":"name of the resource; missing while no resource pool is loaded","type":"string"},)"
            R"("notes":{"description":"remark on this assignment","type":"string"},)"
            R"("quantity":{"description":"entered quantity in the metric of the material","type":"number"}},)"
            R"("required":["materialId","quantity"],"type":"object"},"type":"array"},)"
            R"("note":{"description":"hint on the effect of the calculation mode; only when one applies","type":"string"}},)"
            R"("required":[)" ELEMENT_KEYS R"(,"materialAssignments"],"type":"object"},)"
            R"("title":"Assign material"})");
        CPPUNIT_ASSERT_EQUAL(expected.serialize(), Row("velmorax_task_material_assignment_set")->tool.serialize());
    }

    void testTeamPreferenceDescriptor()
    {
        const CMcpJson expected = J(
            R"({"annotations":{"destructiveHint":true,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":false,)"
            R"("title":"Remove preferred team"},"description":"Takes the preferred team of a project or subproject back )"
            R"(out. The counterpart of velmorax_project_team_preference_set. An inherited preferred team is removed at )"
            R"(the pack that carries it; under preferredTeams[] velmorax_project_tree_get shows only the entries a pack )"
            R"(carries itself. Where the project or subproject does not carry that team, the call fails rather than )"
            R"(reporting a silent success. In a portfolio projectUuid names a project or a subproject inside it, as in )"
            R"(a single project; an empty projectUuid - the portfolio itself - is refused. One undo step.",)"
            R"("inputSchema":{"additionalProperties":false,"properties":{)"
            R"("projectUuid":{"description":"UUID of the project or subproject; empty = the main project","type":"string"},)"
            R"("teamId":{"description":"id of the team","type":"integer"}},"required":["teamId"],"type":"object"},)"
            R"("name":"velmorax_project_team_preference_remove",)"
            R"("outputSchema":{"additionalProperties":false,"properties":{)" ELEMENT_PROPERTIES R"(,)"
            R"("preferredTeams":{"description":"the preferred teams of the project or subproject after the change",)"
            R"("items":{"additionalProperties":false,"properties":{)"
            R"("name":{"description":"name of the team","type":"string"},)"
            R"("teamId":{"description":"id of the team","type":"integer"}},"required":["teamId"],"type":"object"},)"
            R"("type":"array"}},"required":[)" ELEMENT_KEYS R"(,"preferredTeams"],"type":"object"},)"
            R"("title":"Remove preferred team"})");
        CPPUNIT_ASSERT_EQUAL(expected.serialize(), Row("velmorax_project_team_preference_remove")->tool.serialize());
    }

    // The wizard's output schema is checked by the result-schema suite; here it is the
    // builder's value.
    void testRemoveDescriptor()
    {
        const CMcpJson expected = J(
            R"({"annotations":{"destructiveHint":true,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":false,)"
            R"("title":"Take resources off tasks"},"description":"The 'Remove staff' respectively 'Remove machine park' )"
            R"(wizard: takes the named resources out of many tasks at once - one undo step. A task already begun is )"
            R"(split at its progress first, and the completed part keeps its assignment. Completed tasks stay untouched )"
            R"(and appear with the cause in skipped[].",)"
            R"("inputSchema":{"additionalProperties":false,"properties":{)"
            R"("resourceIds":{"description":"ids of the resources to take out; at least one","items":{"type":"integer"},)"
            R"("maxItems":10000,"type":"array"},)"
            R"("taskUuids":{"description":"UUIDs of the tasks; empty means every eligible task of the visible project )"
            R"(or subproject","items":{"type":"string"},"maxItems":10000,"type":"array"},)"
            R"("type":{"default":"employee","description":")" ASSISTANT_TYPE
            R"(","enum":["employee","machine"],"type":"string"}},)"
            R"("required":["resourceIds"],"type":"object"},)"
            R"("name":"velmorax_task_resource_assignment_remove","outputSchema":null,"title":"Take resources off tasks"})");
        CMcpJson actual = Row("velmorax_task_resource_assignment_remove")->tool;
        CPPUNIT_ASSERT_EQUAL(McpSchemaProcessedTasksResult(false).serialize(), actual.at("outputSchema").serialize());
        actual["outputSchema"] = CMcpJson::null();
        CPPUNIT_ASSERT_EQUAL(expected.serialize(), actual.serialize());
    }

    void testCalls()
    {
        for (const SCallCase& c : g_calls) {
            const SMcpToolEntry* pEntry = Row(c.pszTool);
            CPPUNIT_ASSERT_MESSAGE(c.pszTool, pEntry);
            QString strMessage, strCode;
            const bool bValid =
                ValidateJson(pEntry->inputSchema, J(c.pszArguments), QStringLiteral("arguments"), strMessage, &strCode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszTool) + " " + c.pszArguments + ": " + Std(strMessage),
                                         c.bValid, bValid);
        }
    }
};

#undef ASSISTANT_TYPE
#undef ELEMENT_KEYS
#undef ELEMENT_PROPERTIES

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpAssignmentToolsTest, "McpLayer");
