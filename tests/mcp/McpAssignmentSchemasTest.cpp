#include "McpTestJson.h"

#include "BaseMcp/McpAssignmentSchemas.h"
#include "BaseMcp/McpAssistantSchemas.h"
#include "BaseMcp/McpSchemaValidator.h"

#include <cppunit/extensions/HelperMacros.h>

// The result schemas of the single-task assignment tools, the resource usage list and
// writer, preferred teams, machine sharing and the assignment assistants: answers shaped as
// the tools give them pass, a missing required member, a changed type, a foreign key or a
// keyword outside the enum fails.
namespace
{
using PfnSchema = CMcpJson (*)();

// One element reference of a task, the six required keys.
#define ELEMENT R"("uuid":"6f1c","wbs":"1.2","number":7,"name":"Dig pit","start":"02.03.2026 08:00","finish":"")"

struct SValidationCase {
    const char* pszName;
    PfnSchema pfnSchema;
    const char* pszValue;
    bool bValid;
};

CMcpJson RoleResult()
{
    return McpSchemaTaskAssignmentResult(u"assignments", u"roleId", 0);
}
CMcpJson EmployeeResult()
{
    return McpSchemaTaskAssignmentResult(u"employeeAssignments", u"employeeId", 2);
}
CMcpJson MachineResult()
{
    return McpSchemaTaskAssignmentResult(u"machineAssignments", u"machineId", 5);
}
CMcpJson RemoveResult()
{
    return McpSchemaProcessedTasksResult(false);
}
CMcpJson DeriveResult()
{
    return McpSchemaProcessedTasksResult(true);
}

const SValidationCase g_cases[] = {
    // Single-task assignment results.
    {"role list under assignments", RoleResult,
     "{" ELEMENT R"(,"assignments":[{"roleId":3,"quantity":2,"utilization":1}]})", true},
    {"role list under another name", RoleResult, "{" ELEMENT R"(,"roles":[{"roleId":3,"quantity":2,"utilization":1}]})",
     false},
    {"role list missing", RoleResult, "{" ELEMENT "}", false},
    {"role quantity as text", RoleResult,
     "{" ELEMENT R"(,"assignments":[{"roleId":3,"quantity":"2","utilization":1}]})", false},
    {"role result without finish", RoleResult,
     R"({"uuid":"6f1c","wbs":"1.2","number":7,"name":"Dig pit","start":"02.03.2026 08:00","assignments":[]})", false},
    {"empty start refused", RoleResult,
     R"({"uuid":"6f1c","wbs":"1.2","number":7,"name":"Dig pit","start":"","finish":"","assignments":[]})", false},
    {"person list", EmployeeResult,
     "{" ELEMENT R"(,"employeeAssignments":[{"employeeId":12,"name":"Ann","quantity":1,"utilization":0.5}]})", true},
    {"person list without utilization", EmployeeResult,
     "{" ELEMENT R"(,"employeeAssignments":[{"employeeId":12,"quantity":1}]})", false},
    {"machine list with a role rank", MachineResult,
     "{" ELEMENT R"(,"machineAssignments":[{"machineId":4,"quantity":1,"utilization":1,"rank":"A"}]})", false},
    {"material with note", McpSchemaMaterialAssignmentResult,
     "{" ELEMENT
     R"(,"materialAssignments":[{"materialId":9,"quantity":2.5,"calculationMode":"duration","calculatedQuantity":20,"metric":"t"}],"note":"duration mode: 8 h x 2.5"})",
     true},
    {"material without note", McpSchemaMaterialAssignmentResult, "{" ELEMENT R"(,"materialAssignments":[]})", true},
    {"material with utilization", McpSchemaMaterialAssignmentResult,
     "{" ELEMENT R"(,"materialAssignments":[{"materialId":9,"quantity":2.5,"utilization":1}]})", false},
    {"material with unknown mode", McpSchemaMaterialAssignmentResult,
     "{" ELEMENT R"(,"materialAssignments":[{"materialId":9,"quantity":2.5,"calculationMode":"duration_effort"}]})",
     false},
    // Resource usage list.
    {"usage entries with the element keys and alreadyAssigned", McpSchemaResourceUsageList,
     R"({"type":"employee","resourceId":12,"tasks":[{)" ELEMENT R"(,"alreadyAssigned":false}]})", true},
    {"usage with empty tasks", McpSchemaResourceUsageList, R"({"type":"team","resourceId":2,"name":"Crew","tasks":[]})",
     true},
    {"usage entry without alreadyAssigned", McpSchemaResourceUsageList,
     R"({"type":"employee","resourceId":12,"tasks":[{)" ELEMENT R"(}]})", false},
    {"usage of a project category", McpSchemaResourceUsageList,
     R"({"type":"project_category","resourceId":1,"tasks":[]})", false},
    {"usage without resourceId", McpSchemaResourceUsageList, R"({"type":"role","tasks":[]})", false},
    {"usage of a person with every column", McpSchemaResourceUsageList,
     R"({"type":"employee","resourceId":12,"name":"Ann","tasks":[{)" ELEMENT
     R"(,"alreadyAssigned":true,"quantity":1,"utilization":0.5,"effortHours":16,"efficiency":100,"responsible":true,)"
     R"("notes":"lead","free":0.25,"availability":0.8,"employeeBalanceHours":-4,"additionalUtilization":0.2,)"
     R"("absencePeriods":[{"from":"04.03.2026 08:00","to":"05.03.2026 17:00"}],"effortCompensatorHours":2,"substitutedEmployeeId":14}]})",
     true},
    {"absence period without to", McpSchemaResourceUsageList,
     R"({"type":"employee","resourceId":12,"tasks":[{)" ELEMENT
     R"(,"alreadyAssigned":true,"absencePeriods":[{"from":"04.03.2026 08:00"}]}]})",
     false},
    {"absence period with empty to", McpSchemaResourceUsageList,
     R"({"type":"employee","resourceId":12,"tasks":[{)" ELEMENT
     R"(,"alreadyAssigned":true,"absencePeriods":[{"from":"04.03.2026 08:00","to":""}]}]})",
     true},
    {"usage with free as text", McpSchemaResourceUsageList,
     R"({"type":"machine","resourceId":4,"tasks":[{)" ELEMENT R"(,"alreadyAssigned":true,"free":"0.5"}]})", false},
    // Preferred teams.
    {"preferred teams after the last removal", McpSchemaTeamPreferenceResult, "{" ELEMENT R"(,"preferredTeams":[]})",
     true},
    {"preferred team with name", McpSchemaTeamPreferenceResult,
     "{" ELEMENT R"(,"preferredTeams":[{"teamId":2,"name":"Crew"}]})", true},
    {"preferred teams missing", McpSchemaTeamPreferenceResult, "{" ELEMENT "}", false},
    {"preferred team without id", McpSchemaTeamPreferenceResult, "{" ELEMENT R"(,"preferredTeams":[{"name":"Crew"}]})",
     false},
    // Machine sharing.
    {"sharing with the shared list", McpSchemaMachineSharingResult,
     R"({"type":"machine","resourceId":4,"tasks":[{)" ELEMENT
     R"(,"sharedAssignments":[{"type":"machine","machineId":4,"name":"Crane","quantity":1,"utilization":1,"sharedTaskUuids":["7a2d"]}]}]})",
     true},
    {"sharing task with people", McpSchemaMachineSharingResult,
     R"({"type":"machine","resourceId":4,"tasks":[{)" ELEMENT R"(,"employeeAssignments":[]}]})", false},
    {"sharing of a person", McpSchemaMachineSharingResult, R"({"type":"employee","resourceId":4,"tasks":[]})", false},
    {"sharing task without wbs", McpSchemaMachineSharingResult,
     R"({"type":"machine_role","resourceId":4,"tasks":[{"uuid":"6f1c","number":7,"name":"Dig pit","start":"02.03.2026 08:00","finish":""}]})",
     false},
    // Assistants: changed and skipped tasks.
    {"remove result whose task carries roles", RemoveResult,
     R"({"type":"employee","processed":1,"tasks":[{)" ELEMENT
     R"(,"assignments":[{"roleId":3,"quantity":1,"utilization":1}]}],"skipped":[]})",
     false},
    {"derive result whose task carries roles", DeriveResult,
     R"({"type":"employee","processed":1,"tasks":[{)" ELEMENT
     R"(,"assignments":[{"roleId":3,"quantity":1,"utilization":1}]}],"skipped":[]})",
     true},
    {"derive result with machine roles", DeriveResult,
     R"({"type":"machine","processed":2,"tasks":[{)" ELEMENT
     R"(,"machineRoleAssignments":[{"machineRoleId":8,"quantity":1,"utilization":1}]}],"skipped":[]})",
     true},
    {"remove result with a completed task skipped", RemoveResult,
     R"({"type":"machine","processed":2,"tasks":[{)" ELEMENT
     R"(,"machineAssignments":[]}],"skipped":[{"taskUuid":"7a2d","name":"Pour","reason":"completed"}]})",
     true},
    {"skipped task with resourceId", RemoveResult,
     R"({"type":"employee","processed":0,"tasks":[],"skipped":[{"taskUuid":"7a2d","name":"Pour","resourceId":12,"reason":"not on the task"}]})",
     true},
    {"skipped task without reason", RemoveResult,
     R"({"type":"employee","processed":0,"tasks":[],"skipped":[{"taskUuid":"7a2d","name":"Pour"}]})", false},
    {"processed as text", RemoveResult, R"({"type":"employee","processed":"0","tasks":[],"skipped":[]})", false},
    {"fill with nothing made", McpSchemaAssignmentFillResult,
     R"({"type":"employee","mode":"automatic","assigned":0,"tasks":[],"skipped":[]})", true},
    {"fill in an unknown mode", McpSchemaAssignmentFillResult,
     R"({"type":"employee","mode":"manual","assigned":0,"tasks":[],"skipped":[]})", false},
    {"fill without skipped", McpSchemaAssignmentFillResult,
     R"({"type":"machine","mode":"selection","assigned":1,"tasks":[]})", false},
    {"fill of roles", McpSchemaAssignmentFillResult,
     R"({"type":"role","mode":"selection","assigned":1,"tasks":[],"skipped":[]})", false},
    // Candidate list.
    {"candidate with the required members only", McpSchemaCandidateList,
     R"({"type":"employee","tasks":[{)" ELEMENT
     R"(,"roles":[{"name":"Mason","quantity":2,"utilization":1,"assigned":1,"balance":1,"balanceOpen":true}],"teamFilter":false,)"
     R"("candidates":[{"id":12,"name":"Ann","free":0.5,"cost":60,"alreadyAssigned":false,"scheduleConflict":false}]}]})",
     true},
    {"candidate with every member", McpSchemaCandidateList,
     R"({"type":"employee","tasks":[{)" ELEMENT
     R"(,"roles":[{"roleId":3,"name":"Mason","quantity":2,"utilization":1,"assigned":2,"balance":0,"balanceOpen":false}],"teamFilter":true,)"
     R"("candidates":[{"id":12,"name":"Ann","roleId":3,"free":0,"cost":60,"alreadyAssigned":true,"scheduleConflict":true,)"
     R"("code":"A1","teamId":2,"availability":1,"efficiency":90,"reason":"already assigned"}]}]})",
     true},
    {"candidate without scheduleConflict", McpSchemaCandidateList,
     R"({"type":"employee","tasks":[{)" ELEMENT
     R"(,"roles":[],"teamFilter":false,"candidates":[{"id":12,"name":"Ann","free":0.5,"cost":60,"alreadyAssigned":false}]}]})",
     false},
    {"evaluated task without teamFilter", McpSchemaCandidateList,
     R"({"type":"machine","tasks":[{)" ELEMENT R"(,"roles":[],"candidates":[]}]})", false},
    {"role slot with balanceOpen as number", McpSchemaCandidateList,
     R"({"type":"machine","tasks":[{)" ELEMENT
     R"(,"roles":[{"name":"Crane","quantity":1,"utilization":1,"assigned":0,"balance":1,"balanceOpen":1}],"teamFilter":false,"candidates":[]}]})",
     false},
    // Usage writer.
    {"usage set without name", McpSchemaUsageSetResult,
     R"({"type":"material","resourceId":9,"tasks":[{)" ELEMENT
     R"(,"alreadyAssigned":true,"quantity":3,"calculationMode":"fixed"}],"skipped":[]})",
     true},
    {"usage set of a team", McpSchemaUsageSetResult, R"({"type":"team","resourceId":2,"tasks":[],"skipped":[]})",
     false},
    {"usage set without skipped", McpSchemaUsageSetResult, R"({"type":"role","resourceId":3,"tasks":[]})", false},
};

#undef ELEMENT
} // namespace

class CMcpAssignmentSchemasTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpAssignmentSchemasTest);
    CPPUNIT_TEST(testAnswers);
    CPPUNIT_TEST(testSkippedTasksWritten);
    CPPUNIT_TEST(testUsagePropertySet);
    CPPUNIT_TEST_SUITE_END();

public:
    void testAnswers()
    {
        for (const SValidationCase& c : g_cases) {
            QString strMessage, strCode;
            const bool bValid =
                ValidateJson(c.pfnSchema(), J(c.pszValue), QStringLiteral("structuredContent"), strMessage, &strCode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + ": " + Std(strMessage), c.bValid, bValid);
            if (!bValid)
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !strCode.isEmpty());
        }
    }

    // The skipped-task list, written out from its table.
    void testSkippedTasksWritten()
    {
        const CMcpJson expected = J(
            R"({"type":"array","description":"skipped tasks with the cause","items":{"type":"object",)"
            R"("additionalProperties":false,"required":["taskUuid","name","reason"],"properties":{)"
            R"("taskUuid":{"type":"string","description":"UUID of the skipped task"},)"
            R"("name":{"type":"string","description":"name of the skipped task"},)"
            R"("resourceId":{"type":"integer","description":"id of the resource; only where the cause lies with it"},)"
            R"("reason":{"type":"string","description":"why the task was skipped"}}}})");
        CPPUNIT_ASSERT_EQUAL(expected.serialize(), McpSchemaSkippedTasks().serialize());
    }

    // The set of one evaluated task carries no "type" and no "required"; the writer's items
    // and the list's items share it.
    void testUsagePropertySet()
    {
        const CMcpJson properties = McpSchemaUsageTaskProperties();
        CPPUNIT_ASSERT(!properties.has_field("type"));
        CPPUNIT_ASSERT(!properties.has_field("required"));
        CPPUNIT_ASSERT_EQUAL(size_t(22), properties.size());
        const CMcpJson expectedFree = J(
            R"({"type":"number","description":"free capacity within the task period: what the resource offers minus )"
            R"(what it already carries there, this task included. Team, employee and machine only. Beware, this is not )"
            R"(candidates[].free of velmorax_task_resource_candidate_list - that one reports the share of the limit )"
            R"(still open and leaves the task itself out"})");
        CPPUNIT_ASSERT_EQUAL(expectedFree.serialize(), properties.at("free").serialize());
        const CMcpJson listItems = McpSchemaResourceUsageList().at("properties").at("tasks").at("items");
        const CMcpJson setItems = McpSchemaUsageSetResult().at("properties").at("tasks").at("items");
        CPPUNIT_ASSERT_EQUAL(listItems.serialize(), setItems.serialize());
        CPPUNIT_ASSERT_EQUAL(J(R"(["uuid","wbs","number","name","start","finish","alreadyAssigned"])").serialize(),
                             listItems.at("required").serialize());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpAssignmentSchemasTest, "McpLayer");
