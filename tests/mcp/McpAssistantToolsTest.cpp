#include "McpAssignmentFixture.h"

#include "BaseCalss/capacity/BuildAssistant.h"
#include "BaseCalss/document/AssistantSheetRunner.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpBusyIndex.h"

#include <map>
#include <set>

void McpTaskResourceCandidateList(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpTaskResourceAssignmentFill(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
void McpTaskResourceAssignmentRemove(CKalmoroDoc* pDoc, SMcpRequest* pRequest);

// The assignment assistant through the endpoint: candidates, fill (automatic and by pairs),
// removal and role derivation, with their skipped tasks and reasons; the automatic fill
// beside the document's assistant command on the same project; undo back to the bytes.
namespace
{
using CPairs = std::map<qint64, std::set<int>>;

// Every (task id, employee id) of the project.
CPairs EmployeePairs(CPack* pMain)
{
    CTasks tasks;
    pMain->GetAllTasks(tasks);
    CPairs pairs;
    for (const CTask* pTask : tasks) {
        for (const CResourceVirtual* pVirtual : pTask->GetResource().GetResourceVirtuals(2))
            pairs[pTask->m_nId].insert(pVirtual->GetId());
    }
    return pairs;
}

// A sheet that finishes at once with the session's presets.
class CFinishingSheet : public IAssistantSheetRunner
{
public:
    CFinishingSheet() : m_pPrevious(SetAssistantSheetRunner(this)) {}
    ~CFinishingSheet() override { SetAssistantSheetRunner(m_pPrevious); }
    int DoModal(CAssistantSession&) override { return nResultFinish; }

private:
    IAssistantSheetRunner* m_pPrevious;
};

std::string Uuids(CMcpAssignmentFixture& fx, std::initializer_list<qint64> ids)
{
    CMcpJson array = CMcpJson::array();
    for (const qint64 nId : ids)
        array[array.size()] = CMcpJson::string(fx.Uuid(nId));
    return array.serialize();
}

// A handler called directly (arguments the input schema would stop): the message, and
// neither bytes nor undo history changed.
void DirectRefused(CMcpAssignmentFixture& fx, void (*pfnHandler)(CKalmoroDoc*, SMcpRequest*), const char* pszArguments,
                   const QString& strMessage)
{
    const QByteArray bytes = fx.doc.Bytes();
    const qsizetype nUndo = fx.doc.UndoCount();
    SMcpRequest request;
    CPPUNIT_ASSERT(McpJsonParse(pszArguments, request.arguments));
    pfnHandler(&fx.doc.doc, &request);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(pszArguments, strMessage.toStdString(), request.strError.toStdString());
    CPPUNIT_ASSERT(bytes == fx.doc.Bytes());
    CPPUNIT_ASSERT_EQUAL(nUndo, fx.doc.UndoCount());
}

const CMcpJson* FindCandidate(const CMcpJson& candidates, int nId)
{
    for (const CMcpJson& candidate : candidates.as_array()) {
        if (candidate.at("id").as_integer() == nId)
            return &candidate;
    }
    return nullptr;
}
} // namespace

class CMcpAssistantToolsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpAssistantToolsTest);
    CPPUNIT_TEST(testArgumentRefusals);
    CPPUNIT_TEST(testEmptyTaskListSelectsNothing);
    CPPUNIT_TEST(testCandidates);
    CPPUNIT_TEST(testBusyIndexGenerated);
    CPPUNIT_TEST(testAutomaticFillMatchesDocumentCommand);
    CPPUNIT_TEST(testFillSelectionCases);
    CPPUNIT_TEST(testReadOnlyProjectSkipped);
    CPPUNIT_TEST(testRemoveSplitsBegunTask);
    CPPUNIT_TEST(testDeriveRoles);
    CPPUNIT_TEST_SUITE_END();

public:
    void testArgumentRefusals()
    {
        CMcpAssignmentFixture fx;
        DirectRefused(fx, McpTaskResourceCandidateList, R"({"type":"Employee"})",
                      CMcpText::Format(34534, QStringLiteral("Employee")));
        DirectRefused(fx, McpTaskResourceCandidateList, R"({"type":"team"})",
                      CMcpText::Format(34534, QStringLiteral("team")));
        DirectRefused(fx, McpTaskResourceCandidateList, R"({"taskUuids":[1]})", CMcpText::Load(34535));
        DirectRefused(fx, McpTaskResourceCandidateList, R"({"roleIds":["x"]})", CMcpText::Load(34536));
        DirectRefused(fx, McpTaskResourceAssignmentFill, R"({"mode":"Selection"})",
                      CMcpText::Format(34548, QStringLiteral("Selection")));
        DirectRefused(fx, McpTaskResourceAssignmentFill, R"({"mode":"selection"})", CMcpText::Load(34551));
        DirectRefused(fx, McpTaskResourceAssignmentFill, R"({"mode":"selection","assignments":[{"taskUuid":"x"}]})",
                      CMcpText::Load(34552));
        DirectRefused(fx, McpTaskResourceAssignmentFill, R"({"mode":"selection","resourceIds":[99],"assignments":[]})",
                      CMcpText::Format(34550, 99));
        DirectRefused(fx, McpTaskResourceAssignmentFill, R"({"type":"machine","resourceIds":[1401]})",
                      CMcpText::Format(34499, 1401));
        DirectRefused(fx, McpTaskResourceAssignmentRemove, R"({})", CMcpText::Load(34553));
        DirectRefused(fx, McpTaskResourceAssignmentRemove, R"({"resourceIds":[]})", CMcpText::Load(34553));
        DirectRefused(fx, McpTaskResourceAssignmentRemove, R"({"resourceIds":[1201, 5]})",
                      CMcpText::Format(34550, 5));
        fx.Refused("velmorax_task_resource_candidate_list", R"({"taskUuid":"nope"})", "rejected",
                   CMcpText::Format(34265, QStringLiteral("nope")));
    }

    // "taskUuids": [] chooses no task: empty answers, count 0, success without undo step.
    void testEmptyTaskListSelectsNothing()
    {
        CMcpAssignmentFixture fx;
        CMcpJson answer = fx.Ok("velmorax_task_resource_candidate_list", R"({"taskUuids":[]})");
        CPPUNIT_ASSERT_EQUAL(size_t(0), answer.at("tasks").size());
        answer = fx.Ok("velmorax_task_resource_assignment_fill", R"({"taskUuids":[]})");
        CPPUNIT_ASSERT_EQUAL(0, answer.at("assigned").as_integer());
        CPPUNIT_ASSERT_EQUAL(size_t(0), answer.at("skipped").size());
        answer = fx.Ok("velmorax_task_role_assignment_derive", R"({"taskUuids":[]})");
        CPPUNIT_ASSERT_EQUAL(0, answer.at("processed").as_integer());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.doc.UndoCount());
    }

    void testCandidates()
    {
        CMcpAssignmentFixture fx;
        McpFixtureAssign(fx.Task(fx.idT11), fx.Pool(), 2, 1101);
        McpFixtureAssign(fx.Task(fx.idT21), fx.Pool(), 2, 1101);
        // Task 21 asks for a carpenter: the carpenters 1102, 1401 and 1501.
        CMcpJson answer = fx.Ok("velmorax_task_resource_candidate_list", McpArgs({{"taskUuid", fx.Uuid(fx.idT21)}}));
        const CMcpJson& task = answer.at("tasks").at(0);
        CPPUNIT_ASSERT_EQUAL(1, int(task.at("roles").size()));
        const CMcpJson& role = task.at("roles").at(0);
        CPPUNIT_ASSERT_EQUAL(11002, role.at("roleId").as_integer());
        CPPUNIT_ASSERT_EQUAL(0, role.at("assigned").as_integer());
        CPPUNIT_ASSERT_EQUAL(1, role.at("balance").as_integer());
        CPPUNIT_ASSERT(!task.at("teamFilter").as_bool());
        const CMcpJson& candidates = task.at("candidates");
        CPPUNIT_ASSERT_EQUAL(3, int(candidates.size()));
        // The other item of Ada Stone, who is on the task as a mason.
        CPPUNIT_ASSERT(McpQString(FindCandidate(candidates, 1102)->at("reason").as_string()) == CMcpText::Load(34537));
        CPPUNIT_ASSERT(FindCandidate(candidates, 1102)->at("name").as_string() == "Stone, Ada");
        // Di Moss left on 14 June.
        CPPUNIT_ASSERT(McpQString(FindCandidate(candidates, 1401)->at("reason").as_string()) ==
                       CMcpText::Format(34538, QStringLiteral("14.06.2024"), QStringLiteral("08.07.2024")));
        const CMcpJson* pFox = FindCandidate(candidates, 1501);
        CPPUNIT_ASSERT(!pFox->has_field("reason"));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pFox->at("free").as_double(), 0.0);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(45.0, pFox->at("cost").as_double(), 0.0);
        CPPUNIT_ASSERT(!pFox->at("scheduleConflict").as_bool());
        // Task 13 asks for no employee role: all six employees, and 1101 is busy on task 11.
        answer = fx.Ok("velmorax_task_resource_candidate_list", McpArgs({{"taskUuid", fx.Uuid(fx.idT13)}}));
        const CMcpJson& all = answer.at("tasks").at(0).at("candidates");
        std::string strIds;
        for (const CMcpJson& candidate : all.as_array())
            strIds += std::to_string(candidate.at("id").as_integer()) + " ";
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strIds, 6, int(all.size()));
        CPPUNIT_ASSERT(FindCandidate(all, 1101)->at("scheduleConflict").as_bool());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, FindCandidate(all, 1101)->at("free").as_double(), 1e-9);
        CPPUNIT_ASSERT(!FindCandidate(all, 1201)->at("scheduleConflict").as_bool());
        CPPUNIT_ASSERT_EQUAL(11001, FindCandidate(all, 1201)->at("teamId").as_integer());
        // The unfiltered pool, and a preferred team presetting the team condition.
        answer = fx.Ok("velmorax_task_resource_candidate_list",
                       McpArgs({{"taskUuid", fx.Uuid(fx.idT21)}, {"matchingOnly", "false"}}));
        CPPUNIT_ASSERT_EQUAL(6, int(answer.at("tasks").at(0).at("candidates").size()));
        fx.Ok("velmorax_project_team_preference_set", McpArgs({{"teamId", "11001"}}));
        answer = fx.Ok("velmorax_task_resource_candidate_list", McpArgs({{"taskUuid", fx.Uuid(fx.idT11)}}));
        CPPUNIT_ASSERT(answer.at("tasks").at(0).at("teamFilter").as_bool());
        CPPUNIT_ASSERT_EQUAL(1, int(answer.at("tasks").at(0).at("candidates").size()));
        answer = fx.Ok("velmorax_task_resource_candidate_list",
                       McpArgs({{"taskUuid", fx.Uuid(fx.idT11)}, {"teamFilter", "false"}}));
        CPPUNIT_ASSERT_EQUAL(3, int(answer.at("tasks").at(0).at("candidates").size()));
        // Machines: the crane role of task 13, 1102 shares the group of 1101 on it (the team
        // condition off: machines carry no team, and the project now prefers one).
        answer = fx.Ok("velmorax_task_resource_candidate_list",
                       McpArgs({{"taskUuid", fx.Uuid(fx.idT13)}, {"type", "machine"}, {"teamFilter", "false"}}));
        const CMcpJson& machines = answer.at("tasks").at(0).at("candidates");
        CPPUNIT_ASSERT_EQUAL(3, int(machines.size()));
        CPPUNIT_ASSERT(FindCandidate(machines, 1101)->at("alreadyAssigned").as_bool());
        CPPUNIT_ASSERT(FindCandidate(machines, 1102)->has_field("reason"));
        CPPUNIT_ASSERT(!FindCandidate(machines, 1201)->has_field("reason"));
    }

    // The busy index gives what CBuildAssistant::GetBusyPeriods gives, for every id, over
    // generated tasks carrying machines of three groups.
    void testBusyIndexGenerated()
    {
        CMcpAssignmentFixture fx;
        quint32 nSeed = 11;
        const auto next = [&nSeed](int nRange) {
            nSeed = nSeed * 1103515245u + 12345u;
            return int((nSeed >> 8) % quint32(nRange));
        };
        const int ids[] = {1101, 1102, 1201, 1301, 1305};
        for (int n = 0; n < 120; ++n) {
            CTask* pTask = fx.doc.model.AddTask(fx.Main(), 1000 + n, July2024(1 + next(20)) + 8 * nHour,
                                                qint64(1 + next(24)) * nHour);
            for (int k = next(4); k > 0; --k) {
                const int nId = ids[next(5)];
                if (!pTask->GetResource().FindResourceVirtual(5, nId))
                    pTask->GetResource().EditResourceVirtuals(5).InsertSorted(new CResourceVirtual(nId));
            }
        }
        CTasks tasks;
        fx.Main()->GetAllTasks(tasks);
        const CMcpBusyIndex index(tasks, fx.Pool(), 5);
        for (const int nId : ids) {
            CBusyPeriods expected;
            CBuildAssistant::GetBusyPeriods(tasks, fx.Pool(), 5, nId, expected);
            const CBusyPeriods& got = index.Periods(nId);
            CPPUNIT_ASSERT_EQUAL(expected.size(), got.size());
            for (qsizetype n = 0; n < expected.size(); ++n) {
                CPPUNIT_ASSERT_EQUAL(expected[n].nTaskId, got[n].nTaskId);
                CPPUNIT_ASSERT_EQUAL(expected[n].tStart, got[n].tStart);
                CPPUNIT_ASSERT_EQUAL(expected[n].tFinish, got[n].tFinish);
            }
        }
    }

    // The automatic fill gives the pairs the document's assistant command gives on the same
    // project; it is one undo step, and undo gives the bytes before back.
    void testAutomaticFillMatchesDocumentCommand()
    {
        CMcpAssignmentFixture fx;
        const QByteArray before = fx.doc.Bytes();
        const CPairs pairsBefore = EmployeePairs(fx.Main());
        const CMcpJson answer = fx.Ok("velmorax_task_resource_assignment_fill", "{}");
        CPPUNIT_ASSERT(answer.at("mode").as_string() == "automatic");
        CPPUNIT_ASSERT_EQUAL(4, answer.at("assigned").as_integer());
        CPPUNIT_ASSERT_EQUAL(size_t(3), answer.at("tasks").size());
        // Started and completed tasks are skipped by the fill.
        CPPUNIT_ASSERT_EQUAL(size_t(2), answer.at("skipped").size());
        for (const CMcpJson& skipped : answer.at("skipped").as_array())
            CPPUNIT_ASSERT(McpQString(skipped.at("reason").as_string()) == CMcpText::Load(34540));
        const CPairs pairsTool = EmployeePairs(fx.Main());
        // The most expensive mason first, on the earliest tasks; Bo Reed on the second slot.
        CPPUNIT_ASSERT((pairsTool.at(fx.idT11) == std::set<int>{1101}));
        CPPUNIT_ASSERT((pairsTool.at(fx.idT12) == std::set<int>{1101, 1201}));
        CPPUNIT_ASSERT((pairsTool.at(fx.idT21) == std::set<int>{1102}));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.doc.UndoCount());
        CPPUNIT_ASSERT_EQUAL(23203, fx.LastKind());
        fx.Undo();
        CPPUNIT_ASSERT(before == fx.doc.Bytes());
        CPPUNIT_ASSERT(pairsBefore == EmployeePairs(fx.Main()));
        CFinishingSheet sheet;
        fx.doc.doc.OnBuildAssistantAddEmployee();
        CPPUNIT_ASSERT(pairsTool == EmployeePairs(fx.Main()));
    }

    // The pairs of the mode "selection" with every reason a pair can be skipped for.
    void testFillSelectionCases()
    {
        CMcpAssignmentFixture fx;
        McpFixtureAssign(fx.Task(fx.idT12), fx.Pool(), 0, 11002, 1);
        const auto pair = [&fx](qint64 nTask, int nId) {
            return "{\"taskUuid\":\"" + fx.Uuid(nTask) + "\",\"resourceId\":" + std::to_string(nId) + "}";
        };
        const std::string strPairs = "[" + pair(fx.idT11, 1201) + "," + pair(fx.idT11, 1201) + "," +
                                     pair(fx.idT22, 1101) + "," + pair(fx.idT21, 1201) + "," + pair(fx.idT11, 1101) +
                                     "," + pair(fx.idT12, 1101) + "," + pair(fx.idT12, 1102) + "]";
        const CMcpJson answer =
            fx.Ok("velmorax_task_resource_assignment_fill", "{\"mode\":\"selection\",\"assignments\":" + strPairs + "}");
        CPPUNIT_ASSERT_EQUAL(2, answer.at("assigned").as_integer());
        const unsigned reasons[] = {34544, 34540, 34543, 34546, 34545};
        const int ids[] = {1201, 1101, 1201, 1101, 1102};
        const CMcpJson& skipped = answer.at("skipped");
        CPPUNIT_ASSERT_EQUAL(size_t(5), skipped.size());
        for (size_t n = 0; n < 5; ++n) {
            CPPUNIT_ASSERT(McpQString(skipped.at(n).at("reason").as_string()) == CMcpText::Load(reasons[n]));
            CPPUNIT_ASSERT_EQUAL(ids[n], skipped.at(n).at("resourceId").as_integer());
        }
        CPPUNIT_ASSERT(fx.Record(fx.idT11, 2, 1201) && fx.Record(fx.idT12, 2, 1101));
        CPPUNIT_ASSERT(!fx.Record(fx.idT22, 2, 1101));
    }

    // Every task of a locked project is skipped with 34539, in the fill as in the removal.
    void testReadOnlyProjectSkipped()
    {
        CMcpAssignmentFixture fx;
        fx.Main()->m_bReadOnly = 1;
        CMcpJson answer = fx.Ok("velmorax_task_resource_assignment_fill",
                                McpArgs({{"taskUuids", Uuids(fx, {fx.idT11, fx.idT22})}}));
        CPPUNIT_ASSERT_EQUAL(size_t(2), answer.at("skipped").size());
        for (const CMcpJson& skipped : answer.at("skipped").as_array())
            CPPUNIT_ASSERT(McpQString(skipped.at("reason").as_string()) == CMcpText::Load(34539));
        answer = fx.Ok("velmorax_task_resource_assignment_remove",
                       McpArgs({{"resourceIds", "[1201]"}, {"taskUuids", Uuids(fx, {fx.idT22})}}));
        CPPUNIT_ASSERT(McpQString(answer.at("skipped").at(0).at("reason").as_string()) == CMcpText::Load(34539));
        fx.Main()->m_bReadOnly = 0;
    }

    // Bo Reed off every task: task 22 (50 %) is split and keeps him for the part done, its
    // rest loses him; task 23 (complete) is skipped with 34541. One undo step back.
    void testRemoveSplitsBegunTask()
    {
        CMcpAssignmentFixture fx;
        const QByteArray before = fx.doc.Bytes();
        CTasks tasksBefore;
        fx.Main()->GetAllTasks(tasksBefore);
        const CMcpJson answer = fx.Ok("velmorax_task_resource_assignment_remove", R"({"resourceIds":[1201]})");
        CPPUNIT_ASSERT_EQUAL(1, answer.at("processed").as_integer());
        const CMcpJson& entry = answer.at("tasks").at(0);
        CPPUNIT_ASSERT(entry.at("uuid").as_string() == fx.Uuid(fx.idT22));
        CPPUNIT_ASSERT_EQUAL(1201, entry.at("employeeAssignments").at(0).at("employeeId").as_integer());
        CPPUNIT_ASSERT(McpQString(answer.at("skipped").at(0).at("reason").as_string()) == CMcpText::Load(34541));
        CTasks tasksAfter;
        fx.Main()->GetAllTasks(tasksAfter);
        CPPUNIT_ASSERT_EQUAL(tasksBefore.GetCount() + 1, tasksAfter.GetCount());
        for (const CTask* pTask : tasksAfter) {
            if (!tasksBefore.Find(const_cast<CTask*>(pTask)))
                CPPUNIT_ASSERT(!pTask->GetResource().FindResourceVirtual(2, 1201));
        }
        CPPUNIT_ASSERT(fx.Record(fx.idT23, 2, 1201));
        CPPUNIT_ASSERT_EQUAL(23204, fx.LastKind());
        fx.Undo();
        CPPUNIT_ASSERT(before == fx.doc.Bytes());
        // A resource no eligible task carries: nothing processed, success, no step.
        const CMcpJson none = fx.Ok("velmorax_task_resource_assignment_remove", R"({"resourceIds":[1501]})");
        CPPUNIT_ASSERT_EQUAL(0, none.at("processed").as_integer());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.doc.UndoCount());
    }

    // Two masons and a carpenter on task 11 give mason x 2 and carpenter x 1 at utilisation
    // 1; task 21 without employees is skipped with 34542.
    void testDeriveRoles()
    {
        CMcpAssignmentFixture fx;
        CTask* p11 = fx.Task(fx.idT11);
        McpFixtureAssign(p11, fx.Pool(), 2, 1101);
        McpFixtureAssign(p11, fx.Pool(), 2, 1201);
        McpFixtureAssign(p11, fx.Pool(), 2, 1501);
        const CMcpJson answer = fx.Ok("velmorax_task_role_assignment_derive",
                                      McpArgs({{"taskUuids", Uuids(fx, {fx.idT11, fx.idT21})}}));
        CPPUNIT_ASSERT(answer.at("type").as_string() == "employee");
        CPPUNIT_ASSERT_EQUAL(1, answer.at("processed").as_integer());
        const CMcpJson& roles = answer.at("tasks").at(0).at("assignments");
        CPPUNIT_ASSERT_EQUAL(size_t(2), roles.size());
        CPPUNIT_ASSERT_EQUAL(11001, roles.at(0).at("roleId").as_integer());
        CPPUNIT_ASSERT_EQUAL(2, roles.at(0).at("quantity").as_integer());
        CPPUNIT_ASSERT_EQUAL(11002, roles.at(1).at("roleId").as_integer());
        CPPUNIT_ASSERT_EQUAL(1, roles.at(1).at("quantity").as_integer());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, roles.at(1).at("utilization").as_double(), 0.0);
        CPPUNIT_ASSERT(McpQString(answer.at("skipped").at(0).at("reason").as_string()) == CMcpText::Load(34542));
        CPPUNIT_ASSERT_EQUAL(23207, fx.LastKind());
        const CMcpJson machines = fx.Ok("velmorax_task_machine_role_assignment_derive",
                                        McpArgs({{"taskUuids", Uuids(fx, {fx.idT14})}}));
        CPPUNIT_ASSERT(machines.at("type").as_string() == "machine");
        CPPUNIT_ASSERT_EQUAL(11001, machines.at("tasks").at(0).at("machineRoleAssignments").at(0).at("machineRoleId").as_integer());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpAssistantToolsTest, "McpLayer");
