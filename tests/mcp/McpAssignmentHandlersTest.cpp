#include "McpAssignmentFixture.h"

#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "BaseMcp/tools/McpAssistantFrame.h"

#include <QDateTime>

// The single-task assignment tools, preferred teams and shared machines through the
// endpoint: the refusals in their order (each leaving bytes and undo history as they were),
// the changes with their one undo step, and undo back to the bytes before.
namespace
{
struct SRefusal {
    const char* pszTool;
    std::string strArguments;
    QString strMessage;
};

int Count(const CMcpJson& array)
{
    return int(array.size());
}
} // namespace

class CMcpAssignmentHandlersTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpAssignmentHandlersTest);
    CPPUNIT_TEST(testRefusalTable);
    CPPUNIT_TEST(testEmployeeAssignRepeatRemove);
    CPPUNIT_TEST(testRoleCountAndUtilization);
    CPPUNIT_TEST(testFixedEffortUtilization);
    CPPUNIT_TEST(testEmployeeOutsideProjectRemovable);
    CPPUNIT_TEST(testMaterial);
    CPPUNIT_TEST(testMachineAndMachineRole);
    CPPUNIT_TEST(testEmployeeWorksInProjectGenerated);
    CPPUNIT_TEST(testTeamPreferences);
    CPPUNIT_TEST(testMachineSharing);
    CPPUNIT_TEST_SUITE_END();

public:
    // Every refusal of the five assignment tools, the team and the sharing tools, in the
    // order the tools check.
    void testRefusalTable()
    {
        CMcpAssignmentFixture fx;
        const std::string t11 = fx.Uuid(fx.idT11);
        const std::string t13 = fx.Uuid(fx.idT13);
        const std::string ms = fx.Uuid(fx.idMilestone);
        const std::string t26 = fx.Uuid(fx.idT26);
        const SRefusal cases[] = {
            {"velmorax_task_role_assignment_set", McpArgs({{"taskUuid", t11}, {"quantity", "1"}}),
             CMcpText::Format(34399, QStringLiteral("roleId"))},
            {"velmorax_task_role_assignment_set", McpArgs({{"taskUuid", t11}, {"roleId", "11001"}, {"quantity", "-1"}}),
             CMcpText::Load(34390)},
            {"velmorax_task_machine_role_assignment_set",
             McpArgs({{"taskUuid", t11}, {"machineRoleId", "11001"}, {"quantity", "-2"}}), CMcpText::Load(34390)},
            {"velmorax_task_employee_assignment_set",
             McpArgs({{"taskUuid", t11}, {"employeeId", "1101"}, {"quantity", "2"}}), CMcpText::Load(34393)},
            {"velmorax_task_employee_assignment_set",
             McpArgs({{"taskUuid", t11}, {"employeeId", "1101"}, {"quantity", "1"}, {"utilization", "1.5"}}),
             CMcpText::Load(34393)},
            {"velmorax_task_machine_assignment_set",
             McpArgs({{"taskUuid", t11}, {"machineId", "1101"}, {"quantity", "2"}}), CMcpText::Load(34397)},
            {"velmorax_task_role_assignment_set", McpArgs({{"taskUuid", t11}, {"roleId", "999"}, {"quantity", "1"}}),
             CMcpText::Format(34391, 999)},
            {"velmorax_task_employee_assignment_set",
             McpArgs({{"taskUuid", t11}, {"employeeId", "11001"}, {"quantity", "1"}}), CMcpText::Format(34550, 11001)},
            {"velmorax_task_machine_role_assignment_set",
             McpArgs({{"taskUuid", t11}, {"machineRoleId", "1101"}, {"quantity", "1"}}), CMcpText::Format(34498, 1101)},
            {"velmorax_task_machine_assignment_set",
             McpArgs({{"taskUuid", t11}, {"machineId", "11001"}, {"quantity", "1"}}), CMcpText::Format(34499, 11001)},
            {"velmorax_task_employee_assignment_set",
             McpArgs({{"taskUuid", t11}, {"employeeId", "1401"}, {"quantity", "1"}}), CMcpText::Format(34400, 1401)},
            {"velmorax_task_role_assignment_set", McpArgs({{"taskUuid", ms}, {"roleId", "11001"}, {"quantity", "1"}}),
             CMcpText::Load(34392)},
            {"velmorax_task_employee_assignment_set",
             McpArgs({{"taskUuid", ms}, {"employeeId", "1101"}, {"quantity", "1"}}), CMcpText::Load(34394)},
            {"velmorax_task_machine_role_assignment_set",
             McpArgs({{"taskUuid", ms}, {"machineRoleId", "11001"}, {"quantity", "1"}}), CMcpText::Load(34396)},
            {"velmorax_task_machine_assignment_set",
             McpArgs({{"taskUuid", ms}, {"machineId", "1101"}, {"quantity", "1"}}), CMcpText::Load(34398)},
            {"velmorax_task_material_assignment_set", McpArgs({{"taskUuid", t26}, {"quantity", "1"}}),
             CMcpText::Load(34402)},
            {"velmorax_task_material_assignment_set",
             McpArgs({{"taskUuid", t26}, {"materialId", "11001"}, {"quantity", "-1"}}), CMcpText::Load(34403)},
            {"velmorax_task_material_assignment_set",
             McpArgs({{"taskUuid", t26}, {"materialId", "11001"}, {"quantity", "1"}, {"calculationMode", "Effort"}}),
             CMcpText::Format(34404, QStringLiteral("Effort"), QStringLiteral("fixed, duration, effort, deliverable"))},
            // A quantity whose costs and volumes would leave the finite range.
            {"velmorax_task_material_assignment_set",
             McpArgs({{"taskUuid", t26}, {"materialId", "11001"}, {"quantity", "1e308"}}),
             CMcpText::Format(34239, QStringLiteral("arguments.quantity"), QString::number(1e308, 'g', 17),
                              QStringLiteral("2147483647"))},
            {"velmorax_task_material_assignment_set",
             McpArgs({{"taskUuid", t26}, {"materialId", "5"}, {"quantity", "1"}}), CMcpText::Format(34405, 5)},
            {"velmorax_task_material_assignment_set",
             McpArgs({{"taskUuid", ms}, {"materialId", "11001"}, {"quantity", "1"}}), CMcpText::Load(34407)},
            // Preferred teams.
            {"velmorax_project_team_preference_set", McpArgs({{"taskUuid", t11}, {"teamId", "11001"}}),
             CMcpText::Format(34411, QStringLiteral("velmorax_project_team_preference_set"))},
            {"velmorax_project_team_preference_set", McpArgs({{"projectUuid", ""}}), CMcpText::Load(34412)},
            {"velmorax_project_team_preference_set", McpArgs({{"teamId", "1101"}}), CMcpText::Format(34413, 1101)},
            {"velmorax_project_team_preference_set", McpArgs({{"teamId", "11001"}, {"utilization", "1"}}),
             CMcpText::Load(34415)},
            {"velmorax_project_team_preference_remove", McpArgs({{"teamId", "11002"}}), CMcpText::Format(34417, 11002)},
            // Shared machines.
            {"velmorax_machine_sharing_create", McpArgs({{"type", ""}, {"resourceId", "1101"}, {"taskUuids", "[]"}}),
             CMcpText::Load(34495)},
            {"velmorax_machine_sharing_create",
             McpArgs({{"type", "employee"}, {"resourceId", "1101"}, {"taskUuids", "[]"}}),
             CMcpText::Format(34496, QStringLiteral("employee"))},
            {"velmorax_machine_sharing_create",
             McpArgs({{"type", "Machine"}, {"resourceId", "1101"}, {"taskUuids", "[]"}}),
             CMcpText::Format(34496, QStringLiteral("Machine"))},
            {"velmorax_machine_sharing_create", McpArgs({{"type", "machine"}, {"resourceId", "1101"}, {"taskUuids", "[]"}}),
             CMcpText::Load(34500)},
            {"velmorax_machine_sharing_create",
             McpArgs({{"type", "machine"}, {"resourceId", "1101"}, {"taskUuids", "[\"" + t13 + "\",\"" + t13 + "\"]"}}),
             CMcpText::Format(34501, QString::fromStdString(t13))},
            {"velmorax_machine_sharing_create",
             McpArgs({{"type", "machine"}, {"resourceId", "1101"}, {"taskUuids", "[\"" + t13 + "\",\"" + t11 + "\"]"}}),
             CMcpText::Format(34502, QString::fromStdString(t11), 1101)},
            {"velmorax_machine_sharing_create",
             McpArgs({{"type", "machine_role"}, {"resourceId", "1101"}, {"taskUuids", "[\"" + t13 + "\"]"}}),
             CMcpText::Format(34498, 1101)},
            {"velmorax_machine_sharing_release", McpArgs({{"type", "machine"}, {"resourceId", "1101"}, {"taskUuid", t13}}),
             CMcpText::Format(34504, QString::fromStdString(t13), 1101)},
        };
        for (const SRefusal& refusal : cases)
            fx.Direct(refusal.pszTool, refusal.strArguments, refusal.strMessage);
    }

    // Quantity 1 assigns once, a second call keeps one record and applies only the
    // utilisation; 0.9 counts as 0 and removes; removing what is not there succeeds.
    void testEmployeeAssignRepeatRemove()
    {
        CMcpAssignmentFixture fx;
        const std::string t11 = fx.Uuid(fx.idT11);
        const QByteArray before = fx.doc.Bytes();
        CMcpJson answer = fx.Ok("velmorax_task_employee_assignment_set",
                                McpArgs({{"taskUuid", t11}, {"employeeId", "1201"}, {"quantity", "1"}}));
        CPPUNIT_ASSERT_EQUAL(1, Count(answer.at("employeeAssignments")));
        CPPUNIT_ASSERT_EQUAL(1201, answer.at("employeeAssignments").at(0).at("employeeId").as_integer());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.doc.UndoCount());
        CPPUNIT_ASSERT_EQUAL(23226, fx.LastKind());
        answer = fx.Ok("velmorax_task_employee_assignment_set",
                       McpArgs({{"taskUuid", t11}, {"employeeId", "1201"}, {"quantity", "1"}, {"utilization", "0.5"}}));
        CPPUNIT_ASSERT_EQUAL(1, Count(answer.at("employeeAssignments")));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, fx.Record(fx.idT11, 2, 1201)->GetUtilization(), 1e-9);
        answer = fx.DirectOk("velmorax_task_employee_assignment_set",
                             McpArgs({{"taskUuid", t11}, {"employeeId", "1201"}, {"quantity", "0.9"}}));
        CPPUNIT_ASSERT_EQUAL(0, Count(answer.at("employeeAssignments")));
        answer = fx.Ok("velmorax_task_employee_assignment_set",
                       McpArgs({{"taskUuid", t11}, {"employeeId", "1201"}, {"quantity", "0"}}));
        CPPUNIT_ASSERT_EQUAL(0, Count(answer.at("employeeAssignments")));
        while (fx.doc.UndoCount() > 0)
            fx.Undo();
        CPPUNIT_ASSERT(before == fx.doc.Bytes());
    }

    // Roles take any count; the utilisation must lie in (0, 1]; absent keeps it.
    void testRoleCountAndUtilization()
    {
        CMcpAssignmentFixture fx;
        const std::string t11 = fx.Uuid(fx.idT11);
        CMcpJson answer =
            fx.Ok("velmorax_task_role_assignment_set", McpArgs({{"taskUuid", t11}, {"roleId", "11001"}, {"quantity", "3"}}));
        CPPUNIT_ASSERT_EQUAL(3, answer.at("assignments").at(0).at("quantity").as_integer());
        CPPUNIT_ASSERT_EQUAL(quint32(3), fx.Record(fx.idT11, 0, 11001)->GetQuantity());
        for (const char* pszBad : {"0", "1.5"})
            fx.Direct("velmorax_task_role_assignment_set",
                      McpArgs({{"taskUuid", t11}, {"roleId", "11001"}, {"quantity", "3"}, {"utilization", pszBad}}),
                      CMcpText::Load(34390));
        fx.Ok("velmorax_task_role_assignment_set",
              McpArgs({{"taskUuid", t11}, {"roleId", "11001"}, {"quantity", "3"}, {"utilization", "1"}}));
    }

    // Effort 40 h and duration 80 h with both fixed: 0.5 passes, 0.6 is refused naming
    // 0.6, 40 and 80.
    void testFixedEffortUtilization()
    {
        CMcpAssignmentFixture fx;
        CTask* pTask = fx.Task(fx.idT21);
        pTask->m_timeFinish = fx.doc.model.Calendar()->GetFinishTime(nullptr, 80 * nHour, pTask->m_timeStart, 0, typeTimeAlignRight);
        pTask->GetResource().SetDuration(80 * nHour);
        pTask->GetResource().SetLabourIntensity(40 * nHour);
        pTask->GetResource().SetTypeFixed(typeFixedAll);
        const std::string t21 = fx.Uuid(fx.idT21);
        CPPUNIT_ASSERT_EQUAL(qint64(80 * nHour), pTask->GetDuration());
        CPPUNIT_ASSERT_EQUAL(qint64(40 * nHour), pTask->GetLabourIntensity());
        fx.Refused("velmorax_task_role_assignment_set",
                   McpArgs({{"taskUuid", t21}, {"roleId", "11002"}, {"quantity", "1"}, {"utilization", "0.6"}}),
                   "rejected", CMcpText::Format(34401, 0.6, 40.0, 80.0));
        fx.Ok("velmorax_task_role_assignment_set",
              McpArgs({{"taskUuid", t21}, {"roleId", "11002"}, {"quantity", "1"}, {"utilization", "0.5"}}));
    }

    // A person whose work ended before the project is refused when assigned and can still
    // be taken off; one working until 5 July meets the project and is assigned.
    void testEmployeeOutsideProjectRemovable()
    {
        CMcpAssignmentFixture fx;
        const std::string t21 = fx.Uuid(fx.idT21);
        McpFixtureAssign(fx.Task(fx.idT21), fx.Pool(), 2, 1401);
        CPPUNIT_ASSERT(!McpEmployeeWorksInProject(fx.Pool(), *fx.Main(), 1401));
        CPPUNIT_ASSERT(McpEmployeeWorksInProject(fx.Pool(), *fx.Main(), 1301));
        const CMcpJson answer = fx.Ok("velmorax_task_employee_assignment_set",
                                      McpArgs({{"taskUuid", t21}, {"employeeId", "1401"}, {"quantity", "0"}}));
        CPPUNIT_ASSERT_EQUAL(0, Count(answer.at("employeeAssignments")));
        // Working until 5 July, Cy Hart meets the project; task 11 ends before.
        fx.Ok("velmorax_task_employee_assignment_set",
              McpArgs({{"taskUuid", fx.Uuid(fx.idT11)}, {"employeeId", "1301"}, {"quantity", "1"}}));
    }

    // 0.5 stays 0.5; "effort" on a task without effort warns in "note" and keeps it; the
    // mode stays when not given; quantity 0 removes without a note.
    void testMaterial()
    {
        CMcpAssignmentFixture fx;
        const std::string t26 = fx.Uuid(fx.idT26);
        CMcpJson answer = fx.Ok("velmorax_task_material_assignment_set",
                                McpArgs({{"taskUuid", t26}, {"materialId", "11001"}, {"quantity", "0.5"},
                                         {"notes", "pump"}}));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, fx.Record(fx.idT26, 3, 11001)->GetAmount(), 1e-12);
        CPPUNIT_ASSERT(fx.Record(fx.idT26, 3, 11001)->GetNotes() == u"pump");
        CPPUNIT_ASSERT(!answer.has_field("note"));
        fx.Task(fx.idT26)->GetResource().SetLabourIntensity(0);
        answer = fx.Ok("velmorax_task_material_assignment_set",
                       McpArgs({{"taskUuid", t26}, {"materialId", "11001"}, {"quantity", "2"}, {"calculationMode", "effort"}}));
        CPPUNIT_ASSERT_EQUAL(2, fx.Record(fx.idT26, 3, 11001)->GetTypeCalculate());
        CPPUNIT_ASSERT(McpQString(answer.at("note").as_string()) == CMcpText::Format(34409, QStringLiteral("effort")));
        fx.Ok("velmorax_task_material_assignment_set",
              McpArgs({{"taskUuid", t26}, {"materialId", "11001"}, {"quantity", "3"}}));
        CPPUNIT_ASSERT_EQUAL(2, fx.Record(fx.idT26, 3, 11001)->GetTypeCalculate());
        answer = fx.Ok("velmorax_task_material_assignment_set",
                       McpArgs({{"taskUuid", t26}, {"materialId", "11001"}, {"quantity", "0"}}));
        CPPUNIT_ASSERT(!answer.has_field("note"));
        CPPUNIT_ASSERT(!fx.Record(fx.idT26, 3, 11001));
        // Removal from a milestone is allowed.
        fx.Ok("velmorax_task_material_assignment_set",
              McpArgs({{"taskUuid", fx.Uuid(fx.idMilestone)}, {"materialId", "11001"}, {"quantity", "0"}}));
    }

    void testMachineAndMachineRole()
    {
        CMcpAssignmentFixture fx;
        const std::string t12 = fx.Uuid(fx.idT12);
        CMcpJson answer = fx.Ok("velmorax_task_machine_role_assignment_set",
                                McpArgs({{"taskUuid", t12}, {"machineRoleId", "11001"}, {"quantity", "2"}}));
        CPPUNIT_ASSERT_EQUAL(2, answer.at("machineRoleAssignments").at(0).at("quantity").as_integer());
        answer = fx.Ok("velmorax_task_machine_assignment_set",
                       McpArgs({{"taskUuid", t12}, {"machineId", "1102"}, {"quantity", "1"}}));
        CPPUNIT_ASSERT_EQUAL(1102, answer.at("machineAssignments").at(0).at("machineId").as_integer());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), fx.doc.UndoCount());
    }

    // The period test against a plain rule over generated periods: the spans meet unless
    // one ends before the other starts; touching ends meet.
    void testEmployeeWorksInProjectGenerated()
    {
        CMcpAssignmentFixture fx;
        CResourceReference* pPool = fx.Pool();
        CXmlNode group = pPool->GetNodeResource(2, 1501).GetParentNode();
        quint32 nSeed = 7;
        const auto next = [&nSeed](int nRange) {
            nSeed = nSeed * 1103515245u + 12345u;
            return int((nSeed >> 8) % quint32(nRange));
        };
        for (int n = 0; n < 60; ++n) {
            const int nStart = next(80) - 40;
            const int nLength = next(40);
            const qint64 tStart = July2024(1) + qint64(nStart) * nDay;
            const qint64 tFinish = tStart + qint64(nLength) * nDay;
            group.SetAttribute(u"work_start_date", QDateTime::fromSecsSinceEpoch(tStart, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd")));
            group.SetAttribute(u"work_finish_date",
                               QDateTime::fromSecsSinceEpoch(tFinish, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd")));
            pPool->BuildCaches();
            const qint64 tSpanEnd = std::max(fx.Main()->m_timeFinish, fx.Main()->GetLastFinishTime());
            const qint64 tWorkStart = pPool->GetWorkStartDate(2, 1501);
            const qint64 tWorkFinish = pPool->GetWorkFinishDate(2, 1501);
            const bool bMeets = tWorkStart <= tSpanEnd && tWorkFinish >= fx.Main()->m_timeStart;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(n), bMeets, McpEmployeeWorksInProject(pPool, *fx.Main(), 1501));
        }
    }

    // Team 11002 on a list of 11001 and 11003 lands between them; each call one undo step
    // of the project's or the subproject's kind; undo restores the bytes.
    void testTeamPreferences()
    {
        CMcpAssignmentFixture fx;
        const QByteArray before = fx.doc.Bytes();
        const std::string pack = fx.Uuid(fx.idPack);
        fx.Ok("velmorax_project_team_preference_set", McpArgs({{"teamId", "11003"}}));
        CPPUNIT_ASSERT_EQUAL(23223, fx.LastKind());
        fx.Ok("velmorax_project_team_preference_set", McpArgs({{"teamId", "11001"}}));
        const CMcpJson answer = fx.Ok("velmorax_project_team_preference_set", McpArgs({{"teamId", "11002"}}));
        const CMcpJson& teams = answer.at("preferredTeams");
        CPPUNIT_ASSERT_EQUAL(3, Count(teams));
        for (int n = 0; n < 3; ++n)
            CPPUNIT_ASSERT_EQUAL(11001 + n, teams.at(n).at("teamId").as_integer());
        fx.Refused("velmorax_project_team_preference_set", McpArgs({{"teamId", "11002"}}), "rejected",
                   CMcpText::Format(34416, 11002));
        const CMcpJson sub =
            fx.Ok("velmorax_project_team_preference_set", McpArgs({{"projectUuid", pack}, {"teamId", "11002"}}));
        CPPUNIT_ASSERT_EQUAL(23224, fx.LastKind());
        CPPUNIT_ASSERT_EQUAL(1, Count(sub.at("preferredTeams")));
        fx.Ok("velmorax_project_team_preference_remove", McpArgs({{"projectUuid", pack}, {"teamId", "11002"}}));
        CPPUNIT_ASSERT_EQUAL(qsizetype(5), fx.doc.UndoCount());
        // A locked project refuses, naming the given UUID.
        fx.Main()->m_bReadOnly = 1;
        fx.Refused("velmorax_project_team_preference_set", McpArgs({{"projectUuid", pack}, {"teamId", "11003"}}),
                   "rejected", CMcpText::Format(34414, QString::fromStdString(pack)));
        fx.Main()->m_bReadOnly = 0;
        while (fx.doc.UndoCount() > 0)
            fx.Undo();
        CPPUNIT_ASSERT(before == fx.doc.Bytes());
    }

    // Tasks 13 and 14 share machine 1101: their own records go, one shared entry in their
    // pack holds both; a second create is refused (no own record left); release gives task
    // 14 its own record back, found in the pack above its parent too.
    void testMachineSharing()
    {
        CMcpAssignmentFixture fx;
        const QByteArray before = fx.doc.Bytes();
        const std::string t13 = fx.Uuid(fx.idT13);
        const std::string t14 = fx.Uuid(fx.idT14);
        const std::string pair = "[\"" + t13 + "\",\"" + t14 + "\"]";
        const CMcpJson answer =
            fx.Ok("velmorax_machine_sharing_create", McpArgs({{"type", "machine"}, {"resourceId", "1101"}, {"taskUuids", pair}}));
        CPPUNIT_ASSERT_EQUAL(2, Count(answer.at("tasks")));
        CPPUNIT_ASSERT(answer.at("type").as_string() == "machine");
        CPPUNIT_ASSERT_EQUAL(0, Count(answer.at("tasks").at(0).at("machineAssignments")));
        CPPUNIT_ASSERT_EQUAL(1, Count(answer.at("tasks").at(0).at("sharedAssignments")));
        CPPUNIT_ASSERT_EQUAL(23267, fx.LastKind());
        CPPUNIT_ASSERT(!fx.Record(fx.idT13, 5, 1101) && !fx.Record(fx.idT14, 5, 1101));
        CResourceShared* pShared = fx.Pack(fx.idPack)->GetResourceShareds(5).Find(1101);
        CPPUNIT_ASSERT(pShared && pShared->GetTasks().GetCount() == 2);
        fx.Refused("velmorax_machine_sharing_create",
                   McpArgs({{"type", "machine"}, {"resourceId", "1101"}, {"taskUuids", "[\"" + t13 + "\"]"}}), "rejected",
                   CMcpText::Format(34502, QString::fromStdString(t13), 1101));
        fx.Undo();
        CPPUNIT_ASSERT(before == fx.doc.Bytes());
        fx.Ok("velmorax_machine_sharing_create", McpArgs({{"type", "machine"}, {"resourceId", "1101"}, {"taskUuids", pair}}));
        // The entry moved up to the main pack is still found from the task's parent.
        pShared = fx.Pack(fx.idPack)->GetResourceShareds(5).Find(1101);
        fx.Pack(fx.idPack)->GetResourceShareds(5).Remove(pShared);
        fx.Main()->GetResourceShareds(5).AddTail(pShared);
        const CMcpJson released =
            fx.Ok("velmorax_machine_sharing_release", McpArgs({{"type", "machine"}, {"resourceId", "1101"}, {"taskUuid", t14}}));
        CPPUNIT_ASSERT_EQUAL(1, Count(released.at("tasks")));
        CPPUNIT_ASSERT(fx.Record(fx.idT14, 5, 1101));
        CPPUNIT_ASSERT_EQUAL(23268, fx.LastKind());
        // A single task is a valid list.
        fx.Ok("velmorax_machine_sharing_create",
              McpArgs({{"type", "machine"}, {"resourceId", "1101"}, {"taskUuids", "[\"" + t14 + "\"]"}}));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpAssignmentHandlersTest, "McpLayer");
