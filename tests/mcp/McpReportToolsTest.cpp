#include "McpEndpointFixture.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/PlanCopy.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/McpText.h"
#include "foundation/ResourceStrings.h"
#include "tests/AssignmentFixture.h"
#include "tests/document/DocumentFixture.h"

#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

// The report and baseline tools through the endpoint on the document fixture's project
// (pack 10 with tasks 11 -> 12, task 13 at the root, July 2024; employees assigned): the
// reports against hand-written texts, each report read by python3-yaml, baselines created,
// selected and deleted and the variance report following the selection.
namespace
{
constexpr int nEmployeeAnna = 1201;
constexpr int nEmployeeBen = 1401;
constexpr int nKindMove = 23226;

void BuildStaffedProject(CDocumentFixture& fx)
{
    fx.BuildProject();
    AddTestAssignment(fx.Task(13), typeResourceEmployee, nEmployeeAnna, 8 * nHour);
    AddTestAssignment(fx.Task(12), typeResourceEmployee, nEmployeeBen, 8 * nHour);
    AddTestAssignment(fx.Task(11), typeResourceEmployee, nEmployeeBen, 16 * nHour);
    fx.Base()->m_pFilterResource->AddResource(typeResourceEmployee, nEmployeeAnna, 1);
    fx.Base()->m_pFilterResource->AddResource(typeResourceEmployee, nEmployeeBen, 1);
    fx.Main()->m_strUUID = QStringLiteral("00000000-0000-4000-8000-000000000001");
    const char* const pszUuids[] = {"00000000-0000-4000-8000-000000000010", "00000000-0000-4000-8000-000000000011",
                                    "00000000-0000-4000-8000-000000000012", "00000000-0000-4000-8000-000000000013"};
    fx.Main()->GetPackById(10)->m_strUUID = QString::fromLatin1(pszUuids[0]);
    for (int n = 11; n <= 13; ++n)
        fx.Task(n)->m_strUUID = QString::fromLatin1(pszUuids[n - 10]);
    fx.Main()->InvalidateIndex();
}

const char* const g_pszTimeVariance =
    "report:\n"
    "  view: time_variance\n"
    "  baseline: { number: 1, dynamic: false, name: Baseline 1 }\n"
    "  from: \"01.07.2024 00:00\"\n"
    "  to: \"20.07.2024 00:00\"\n"
    "  timeFilterActive: false\n"
    "elements:\n"
    "  - { uuid: \"00000000-0000-4000-8000-000000000001\", wbs: \"0\", name: Project, type: project, baseline: { "
    "start: "
    "\"01.07.2024 00:00\", finish: \"20.07.2024 00:00\", durationHours: 120 }, actual: { start: \"01.07.2024 00:00\", "
    "finish: \"20.07.2024 00:00\", durationHours: 120 }, variance: { startHours: 0, finishHours: 0, durationHours: 0 } "
    "}\n"
    "  - { uuid: \"00000000-0000-4000-8000-000000000010\", wbs: \"1\", name: Pack 10, type: subproject, baseline: { "
    "start: "
    "\"01.07.2024 08:00\", finish: \"03.07.2024 17:00\", durationHours: 24 }, actual: { start: \"01.07.2024 08:00\", "
    "finish: \"03.07.2024 17:00\", durationHours: 24 }, variance: { startHours: 0, finishHours: 0, durationHours: 0 } "
    "}\n"
    "  - { uuid: \"00000000-0000-4000-8000-000000000011\", wbs: \"1\", name: Task 11, type: task, baseline: { start: "
    "\"01.07.2024 08:00\", finish: \"02.07.2024 17:00\", durationHours: 16 }, actual: { start: \"01.07.2024 08:00\", "
    "finish: \"02.07.2024 17:00\", durationHours: 16 }, variance: { startHours: 0, finishHours: 0, durationHours: 0 } "
    "}\n"
    "  - { uuid: \"00000000-0000-4000-8000-000000000012\", wbs: \"2\", name: Task 12, type: task, baseline: { start: "
    "\"03.07.2024 08:00\", finish: \"03.07.2024 17:00\", durationHours: 8 }, actual: { start: \"03.07.2024 08:00\", "
    "finish: \"03.07.2024 17:00\", durationHours: 8 }, variance: { startHours: 0, finishHours: 0, durationHours: 0 } "
    "}\n"
    "  - { uuid: \"00000000-0000-4000-8000-000000000013\", wbs: \"2\", name: Task 13, type: task, baseline: { start: "
    "\"04.07.2024 08:00\", finish: \"04.07.2024 17:00\", durationHours: 8 }, actual: { start: \"05.07.2024 08:00\", "
    "finish: \"06.07.2024 01:00\", durationHours: 8 }, variance: { startHours: 24, finishHours: 32, durationHours: 0 } "
    "}\n";

// The employee view at day steps: Anna's eight hours on 4 July, Ben's on 1 to 3 July; each
// employee listed with the team the pool gives, the team first.
const char* const g_pszEmployeeAnalysis =
    "report:\n"
    "  view: employee\n"
    "  grouping: [employee]\n"
    "  display: absolute\n"
    "  from: \"01.07.2024 00:00\"\n"
    "  to: \"20.07.2024 00:00\"\n"
    "  timeFilterActive: false\n"
    "teams:\n"
    "  - { id: 11002, name: Assembly }\n"
    "  - { id: 11003, name: Assembly - Crew }\n"
    "employees:\n"
    "  - { id: 1201, name: \"M\u00fcller, Anna\", teamId: 11002 }\n"
    "  - { id: 1401, name: \"Stone, Ben\", teamId: 11003 }\n"
    "items:\n"
    "  - { from: \"04.07.2024 00:00\", to: \"05.07.2024 00:00\", value: 0.75, employeeId: 1201 }\n"
    "  - { from: \"01.07.2024 00:00\", to: \"02.07.2024 00:00\", value: 1, employeeId: 1401 }\n"
    "  - { from: \"02.07.2024 00:00\", to: \"03.07.2024 00:00\", value: 1, employeeId: 1401 }\n"
    "  - { from: \"03.07.2024 00:00\", to: \"04.07.2024 00:00\", value: 1, employeeId: 1401 }\n";

// Task 11 in two sections; the server link's float (15 hours between Task 12's finish and
// the other end) is smaller than its delay of 20 hours.
const char* const g_pszConflicts =
    "report:\n"
    "  statusDate: \"03.07.2024 00:00\"\n"
    "  portfolio: false\n"
    "  category: all\n"
    "delayed:\n"
    "  - { uuid: \"00000000-0000-4000-8000-000000000011\", wbs: \"1\", number: 11, name: Task 11, code: \"\", "
    "conflictText: \"2 \", effortHours: 16, effortCompensatorHours: 0, durationHours: 16, start: \"01.07.2024 08:00\", "
    "finish: \"02.07.2024 17:00\", employeeBalanceHours: 0, machineBalanceHours: 0 }\n"
    "overload:\n"
    "  - { uuid: \"00000000-0000-4000-8000-000000000011\", wbs: \"1\", number: 11, name: Task 11, code: \"\", "
    "conflictText: \"2 150 % - 14.01 Stone, Ben\", effortHours: 16, effortCompensatorHours: 0, durationHours: 16, "
    "start: \"01.07.2024 08:00\", finish: \"02.07.2024 17:00\", employeeBalanceHours: 0, machineBalanceHours: 0 }\n"
    "resourceLoss: []\n"
    "unassigned: []\n"
    "partiallyAssigned: []\n"
    "crossProjectDependencies:\n"
    "  - { startTaskUuid: \"00000000-0000-4000-8000-000000000012\", startTaskLoaded: true, startProject: Project, "
    "startTaskName: 1.2 Task 12, finishTaskUuid: \"99999999-0000-4000-8000-000000000099\", finishTaskLoaded: false, "
    "start: \"03.07.2024 17:00\", finish: \"04.07.2024 08:00\", reserveHours: 15, delayHours: 20, conflict: true }\n";

// Baseline 1 of the project, selected, with a fixed UUID.
void AddBaseline(CDocumentFixture& fx)
{
    CPlan* pPlan = fx.Main()->AddPlan(QStringLiteral("Baseline 1"));
    CPPUNIT_ASSERT(pPlan);
    pPlan->m_strUuid = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
}

// Whether python3-yaml reads the text as a flat mapping: "report" with the header fields, and
// every list a key of its own beside it; the reader's complaint otherwise.
std::string YamlProblem(const std::string& strYaml)
{
    QTemporaryDir folder;
    const QString strFile = folder.filePath(QStringLiteral("r.yaml"));
    QFile file(strFile);
    if (!file.open(QIODevice::WriteOnly))
        return "cannot write";
    file.write(QByteArray::fromStdString(strYaml));
    file.close();
    QProcess process;
    process.start(QStringLiteral("python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import sys, yaml\n"
                                  "d = yaml.safe_load(open(sys.argv[1], encoding='utf-8'))\n"
                                  "assert isinstance(d, dict) and isinstance(d['report'], dict)\n"
                                  "assert all(not isinstance(v, list) or k == 'grouping' for k, v in d['report'].items())\n"
                                  "assert all(isinstance(v, list) for k, v in d.items() if k != 'report')\n"),
                   strFile});
    if (!process.waitForFinished(120000))
        return "python3 did not finish";
    return process.exitCode() == 0 ? std::string() : process.readAllStandardError().toStdString();
}

std::string Report(CMcpEndpoint& mcp, const std::string& strTool, const std::string& strArguments = "{}")
{
    const CMcpJson result = mcp.Call(strTool, strArguments);
    CPPUNIT_ASSERT_MESSAGE(strTool + ": " + result.serialize(), !result.at("isError").as_bool());
    const std::string strYaml = result.at("structuredContent").at("yaml").as_string();
    CPPUNIT_ASSERT_EQUAL(strYaml, result.at("content").at(0).at("text").as_string());
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strYaml, std::string(), YamlProblem(strYaml));
    if (qEnvironmentVariableIsSet("VELM_SHOW_REPORTS"))
        std::fprintf(stderr, "--- %s\n%s", strTool.c_str(), strYaml.c_str());
    return strYaml;
}
} // namespace

class CMcpReportToolsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpReportToolsTest);
    CPPUNIT_TEST(testBaselinesAndVariance);
    CPPUNIT_TEST(testBaselineCopyFailure);
    CPPUNIT_TEST(testVarianceReport);
    CPPUNIT_TEST(testAnalysisReport);
    CPPUNIT_TEST(testConflictReport);
    CPPUNIT_TEST(testVarianceLimit);
    CPPUNIT_TEST_SUITE_END();

public:
    void testBaselinesAndVariance()
    {
        CDocumentFixture fx;
        BuildStaffedProject(fx);
        fx.Base()->m_typeControl = 3;
        CMcpEndpoint mcp(fx.doc);
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Load(34387)), mcp.Refused("velmorax_variance_report_get", "{}", "rejected"));
        CPPUNIT_ASSERT_EQUAL(J(R"({"plans":[],"selection":{"dynamic":false,"number":0}})").serialize(),
                             mcp.Ok("velmorax_baseline_list").serialize());
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Load(34387)),
                             mcp.Refused("velmorax_baseline_select", R"({"number":0})", "rejected"));

        const CMcpJson created = mcp.Ok("velmorax_baseline_create", R"({"name":"Plan A"})");
        CPPUNIT_ASSERT_EQUAL(int64_t(1), created.at("number").as_number().to_int64());
        CPPUNIT_ASSERT_EQUAL(std::string("Plan A"), created.at("name").as_string());
        CPPUNIT_ASSERT_EQUAL(J(R"({"dynamic":false,"name":"Plan A","number":1})").serialize(),
                             created.at("selection").serialize());
        CPPUNIT_ASSERT_EQUAL(Std(LoadResourceString(23200)), mcp.Ok("velmorax_history_undo").at("command").as_string());
        CPPUNIT_ASSERT(fx.Main()->m_plans.IsEmpty());
        mcp.Ok("velmorax_history_redo");
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.Main()->m_plans.GetCount());

        // Task 13 a day later and twice as long.
        CPPUNIT_ASSERT(fx.Run(nKindMove, [&] {
            CTask* pTask = fx.Task(13);
            pTask->m_timeStart += nDay;
            pTask->m_timeFinish += nDay + 8 * nHour;
        }));
        Report(mcp, "velmorax_variance_report_get");

        // The next baseline takes the largest number + 1; 0 is the dynamic one, which takes per
        // task the least advanced of the baselines, the later one on a tie: task 13 as moved.
        const CMcpJson second = mcp.Ok("velmorax_baseline_create", R"({"name":"Plan: \"B\""})");
        CPPUNIT_ASSERT_EQUAL(int64_t(2), second.at("number").as_number().to_int64());
        CPPUNIT_ASSERT_EQUAL(J(R"({"selection":{"dynamic":true,"number":0}})").serialize(),
                             mcp.Ok("velmorax_baseline_select", R"({"number":0})").serialize());
        const std::string strDynamic = Report(mcp, "velmorax_variance_report_get");
        CPPUNIT_ASSERT(strDynamic.find("  baseline: { number: 0, dynamic: true }\n") != std::string::npos);
        CPPUNIT_ASSERT(strDynamic.find("name: Task 13, type: task, baseline: { start: \"05.07.2024 08:00\"") !=
                       std::string::npos);
        mcp.Ok("velmorax_baseline_select", R"({"number":2})");
        const std::string strSecond = Report(mcp, "velmorax_variance_report_get");
        CPPUNIT_ASSERT(strSecond.find("variance: { startHours: 0, finishHours: 0, durationHours: 0 } }\n") !=
                       std::string::npos);
        CPPUNIT_ASSERT(strSecond.find("  baseline: { number: 2, dynamic: false, name: \"Plan: \\\"B\\\"\" }\n") !=
                       std::string::npos);
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Format(34388, 7)),
                             mcp.Refused("velmorax_baseline_select", R"({"number":7})", "rejected"));
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Load(34385)),
                             mcp.Refused("velmorax_baseline_delete", R"({"number":-1})", "rejected"));
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Format(34388, 0)),
                             mcp.Refused("velmorax_baseline_delete", R"({"number":0})", "rejected"));

        // Deleting the selected baseline falls back to the dynamic one.
        const CMcpJson deleted = mcp.Ok("velmorax_baseline_delete", R"({"number":2})");
        CPPUNIT_ASSERT_EQUAL(J(R"({"dynamic":true,"number":0})").serialize(), deleted.at("selection").serialize());
        CPPUNIT_ASSERT_EQUAL(size_t(1), deleted.at("plans").size());
        CPPUNIT_ASSERT_EQUAL(int64_t(1), deleted.at("plans").at(0).at("number").as_number().to_int64());
        // A new one after a deletion still takes the largest number + 1.
        CPPUNIT_ASSERT_EQUAL(int64_t(2),
                             mcp.Ok("velmorax_baseline_create", R"({"name":"C"})").at("number").as_number().to_int64());
        // replaceAll leaves the new one alone, number 1; an empty name takes the project's.
        const CMcpJson replaced = mcp.Ok("velmorax_baseline_create", R"({"replaceAll":true})");
        CPPUNIT_ASSERT_EQUAL(int64_t(1), replaced.at("number").as_number().to_int64());
        CPPUNIT_ASSERT(McpQString(replaced.at("name").as_string()).startsWith(QStringLiteral("Project (")));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.Main()->m_plans.GetCount());
    }

    // A copy that fails answers conflict_rolled_back and leaves the project, its baselines
    // (also with replaceAll) and the undo list as they were.
    void testBaselineCopyFailure()
    {
        CDocumentFixture fx;
        BuildStaffedProject(fx);
        AddBaseline(fx);
        CMcpEndpoint mcp(fx.doc);
        const struct SCopyLimit {
            SCopyLimit() { CPlanCopy::s_nLimit = 16; }
            ~SCopyLimit() { CPlanCopy::s_nLimit = 0; }
        } limit;
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        for (const char* pszArguments : {R"({"name":"X"})", R"({"name":"X","replaceAll":true})"}) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszArguments,
                                         Std(CMcpText::Format(34250, QStringLiteral("velmorax_baseline_create"))),
                                         mcp.Refused("velmorax_baseline_create", pszArguments, "conflict_rolled_back"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszArguments, qsizetype(1), fx.Main()->m_plans.GetCount());
            CPPUNIT_ASSERT_MESSAGE(pszArguments,
                                   QStringLiteral("Baseline 1") == fx.Main()->m_plans.GetHead()->m_strName);
            CPPUNIT_ASSERT_MESSAGE(pszArguments, bytes == fx.Bytes());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszArguments, nUndo, fx.UndoCount());
        }
    }

    void testVarianceReport()
    {
        CDocumentFixture fx;
        BuildStaffedProject(fx);
        AddBaseline(fx);
        // Task 13 a day later and twice as long.
        CPPUNIT_ASSERT(fx.Run(nKindMove, [&] {
            CTask* pTask = fx.Task(13);
            pTask->m_timeStart += nDay;
            pTask->m_timeFinish += nDay + 8 * nHour;
        }));
        CMcpEndpoint mcp(fx.doc);
        fx.Base()->m_typeControl = 2;
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Load(34277)), mcp.Refused("velmorax_variance_report_get", "{}", "rejected"));
        fx.Base()->m_typeControl = 3;
        CPPUNIT_ASSERT_EQUAL(std::string(g_pszTimeVariance), Report(mcp, "velmorax_variance_report_get"));
        // Effort in the project's effort unit (days of eight hours), with progress; costs.
        fx.Base()->m_typeControl = 16;
        CPPUNIT_ASSERT(
            Report(mcp, "velmorax_variance_report_get")
                .find("name: Task 11, type: task, baseline: { effort: 2 }, actual: { effort: 2, effortDone: 0, "
                      "progressPercent: 0 }, variance: { effort: 0 } }\n") != std::string::npos);
        fx.Base()->m_typeControl = 17;
        CPPUNIT_ASSERT(Report(mcp, "velmorax_variance_report_get")
                           .find("name: Task 12, type: task, baseline: { cost: 320 }, actual: { cost: 320 }, variance: "
                                 "{ cost: 0 } }\n") != std::string::npos);
        // A time filter narrows the elements to those it overlaps: task 13 before and after.
        fx.Base()->m_typeControl = 3;
        fx.Base()->m_pSnippet[0] = July2024(4);
        fx.Base()->m_pSnippet[1] = July2024(6);
        const std::string strFiltered = Report(mcp, "velmorax_variance_report_get");
        CPPUNIT_ASSERT(strFiltered.find("  timeFilterActive: true\n") != std::string::npos);
        CPPUNIT_ASSERT(strFiltered.find("  from: \"04.07.2024 00:00\"\n  to: \"06.07.2024 00:00\"\n") !=
                       std::string::npos);
        CPPUNIT_ASSERT(strFiltered.find("name: Task 13") != std::string::npos);
        CPPUNIT_ASSERT(strFiltered.find("name: Task 11") == std::string::npos);
        fx.Base()->m_pSnippet[0] = fx.Base()->m_pSnippet[1] = 0;
        fx.Main()->m_nPlanSelect = 5;
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Load(34278)), mcp.Refused("velmorax_variance_report_get", "{}", "rejected"));
    }

    void testAnalysisReport()
    {
        CDocumentFixture fx;
        BuildStaffedProject(fx);
        fx.Base()->m_typeControl = 6;
        fx.Main()->m_config->m_nScalePosTime = 10;
        CMcpEndpoint mcp(fx.doc);
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Load(34279)), mcp.Refused("velmorax_analysis_report_get", "{}", "rejected"));
        fx.doc.UpdateResourceInfos(true);
        CPPUNIT_ASSERT_EQUAL(std::string(g_pszEmployeeAnalysis), Report(mcp, "velmorax_analysis_report_get"));
        // No rows of the capacity view: no reference lists and "items: []".
        fx.Base()->m_typeControl = 12;
        fx.doc.UpdateResourceInfos(true);
        const std::string strCapacity = Report(mcp, "velmorax_analysis_report_get");
        CPPUNIT_ASSERT(strCapacity.find("  view: employee_capacity\n") != std::string::npos);
        CPPUNIT_ASSERT(strCapacity.size() > 11 && strCapacity.substr(strCapacity.size() - 11) == "\nitems: []\n");
        CPPUNIT_ASSERT(strCapacity.find("projects:") == std::string::npos);
    }

    void testConflictReport()
    {
        CDocumentFixture fx;
        BuildStaffedProject(fx);
        // Task 11 starts before the status date without progress (delayed) and holds Ben at
        // one and a half (overload); a link of the server ties task 12 to a task elsewhere.
        fx.Main()->m_timeStatus = July2024(3);
        AddTestAssignment(fx.Task(11), typeResourceEmployee, nEmployeeBen, 8 * nHour, 1.5);
        auto* pLink = new CSerial();
        pLink->m_strStartUuid = fx.Task(12)->m_strUUID;
        pLink->m_strFinishUuid = QStringLiteral("99999999-0000-4000-8000-000000000099");
        pLink->m_nTimeStored = July2024(3) + 17 * nHour;
        pLink->m_nTimeOtherEnd = July2024(4) + 8 * nHour;
        pLink->m_nDelayTime = 20 * nHour;
        fx.doc.m_aDBLinks.Add(pLink);
        CMcpEndpoint mcp(fx.doc);
        CPPUNIT_ASSERT_EQUAL(std::string(g_pszConflicts), Report(mcp, "velmorax_project_conflict_list"));
        const std::string strDelayed = Report(mcp, "velmorax_project_conflict_list", R"({"category":"delayed"})");
        CPPUNIT_ASSERT(strDelayed.find("  category: delayed\ndelayed:\n  - { uuid: ") != std::string::npos);
        CPPUNIT_ASSERT(strDelayed.find("overload") == std::string::npos);
        const std::string strLinks =
            Report(mcp, "velmorax_project_conflict_list", R"({"category":"cross_project_dependency"})");
        CPPUNIT_ASSERT(strLinks.find("  category: cross_project_dependency\ncrossProjectDependencies:\n") !=
                       std::string::npos);
    }

    // Exactly 10,000 elements pass, the 10,001st fails the report.
    void testVarianceLimit()
    {
        CDocumentFixture fx;
        CPack* pMain = fx.Main();
        pMain->m_timeStart = July2024(1);
        for (qint64 nId = 2; nId <= 10000; ++nId)
            fx.model.AddTask(pMain, nId, July2024(1) + 8 * nHour, 8 * nHour);
        pMain->UpdateTimeFromChildren();
        AddBaseline(fx);
        fx.Base()->m_typeControl = 17;
        CMcpEndpoint mcp(fx.doc);
        const int nSavedLimit = g_settings.Mcp.nMaxResponseBytes;
        g_settings.Mcp.nMaxResponseBytes = 100000000;
        const CMcpJson result = mcp.Call("velmorax_variance_report_get");
        CPPUNIT_ASSERT_MESSAGE(result.serialize().substr(0, 300), !result.at("isError").as_bool());
        fx.model.AddTask(pMain, 10001, July2024(1) + 8 * nHour, 8 * nHour);
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Format(34275, 10000)),
                             mcp.Refused("velmorax_variance_report_get", "{}", "rejected"));
        g_settings.Mcp.nMaxResponseBytes = nSavedLimit;
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpReportToolsTest, "McpLayer");
