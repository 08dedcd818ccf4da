// The MCP view tools through the endpoint on the running frame: a project of tasks assigned
// to the fixture pool's employees in a shown frame, the main frame as the endpoint's host.
// Each tool's answer is checked against what the widgets show and what the matching get
// answers; the writing tools against the undo history.
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/capacity/ResourceNode.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpResourceNames.h"
#include "BaseMcp/McpServer.h"
#include "BaseMcp/tools/McpViewWindow.h"
#include "controls/MultiEditListCtrlExt.h"
#include "dialogs/InfoDBLinkPage.h"
#include "dialogs/SuperDialog.h"
#include "foundation/McpText.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"
#include "tests/AssignmentFixture.h"
#include "tests/document/DocumentFileFixture.h"
#include "tests/main/MainFixture.h"
#include "tests/mcp/McpEndpointFixture.h"
#include "views/BaseListCtrl.h"
#include "views/BaseWnd.h"
#include "views/TableListCtrl.h"
#include "views/TableWnd.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>

namespace
{
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

std::string Msg(unsigned nId)
{
    return CMcpText::Format(nId).toStdString();
}

// Six tasks, three for each of the employees 1101 (role 11002) and 1102 (role 11001), both
// of team 11001, in a shown frame whose main frame is the endpoint's host.
class CViewToolsProject
{
public:
    CViewToolsProject()
    {
        CKalmoroDoc* pDoc = fx.OpenNew();
        CPack* pRoot = pDoc->m_pBase->m_pMainPack;
        const qint64 t0 = pRoot->GetStartTime();
        const int employees[] = {1101, 1101, 1102, 1102, 1101, 1102};
        for (int n = 0; n < 6; ++n) {
            CTask* pTask = pRoot->NewTask(pRoot, n + 1, QPoint(), t0 + n * 86400, 0, 8 * 3600, false, 0);
            AddTestAssignment(pTask, 2, employees[n], 8 * 3600);
            m_ids.append(pTask->m_nId);
        }
        pRoot->RebuildTime(3, true);
        pRoot->EnsureUUIDs();
        fx.Frame()->resize(1400, 800);
        fx.Frame()->show();
        Settle();
        Base()->m_pCommandHistory->ClearUndo();
        fx.RetakePanel();
        pEndpoint = std::make_unique<CMcpEndpoint>(*pDoc);
        CMcpServer::SetHost(fx.Frame());
    }
    ~CViewToolsProject() { pEndpoint.reset(); }

    CBase* Base() const { return fx.Doc()->m_pBase; }
    CTask* Task(int n) const { return Base()->m_pMainPack->GetTaskById(m_ids[n]); }
    CBaseWnd* Window() const { return fx.View()->GetViewWindow(); }
    CTableWnd* Table() const { return dynamic_cast<CTableWnd*>(Window()); }
    qsizetype UndoSteps() const { return Base()->m_pCommandHistory->m_listUndo.GetCount(); }
    CMcpJson Ok(const std::string& strTool, const std::string& strArguments = "{}")
    {
        const CMcpJson result = pEndpoint->Ok(strTool, strArguments);
        Settle();
        return result;
    }
    std::string Refused(const std::string& strTool, const std::string& strArguments,
                        const std::string& strCode = "rejected")
    {
        const std::string strMessage = pEndpoint->Refused(strTool, strArguments, strCode);
        Settle();
        return strMessage;
    }
    // The view named, with the task chart shown where the view has one.
    void Show(const std::string& strView)
    {
        Ok("velmorax_view_state_apply", R"({"view":{"name":")" + strView + R"("}})");
        if (strView != "material" && Base()->GetControl() >= 4 && Base()->GetControl() != 7 &&
            Base()->GetControl() <= 13)
            Ok("velmorax_view_state_apply", R"({"view":{"taskChart":true}})");
    }

    CMainFixture fx;
    QList<qint64> m_ids;
    std::unique_ptr<CMcpEndpoint> pEndpoint;
};

const char* const g_pszViews[] = {"role",
                                  "team",
                                  "employee",
                                  "material",
                                  "machine_role",
                                  "machine",
                                  "employee_capacity",
                                  "machine_capacity",
                                  "time_variance",
                                  "effort_variance",
                                  "cost_variance",
                                  "gantt",
                                  "pert",
                                  "gantt_network"};
} // namespace

class CMcpViewToolsFrameTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpViewToolsFrameTest);
    CPPUNIT_TEST(testViewStateRoundTripsInEveryView);
    CPPUNIT_TEST(testApplyIsOneUndoStepAndUndoRestores);
    CPPUNIT_TEST(testRefusedOptions);
    CPPUNIT_TEST(testRefusedMixedRequestChangesNothing);
    CPPUNIT_TEST(testFilterIdsWithoutPool);
    CPPUNIT_TEST(testTimeScale);
    CPPUNIT_TEST(testApplicationSwitches);
    CPPUNIT_TEST(testOutline);
    CPPUNIT_TEST(testRowSelection);
    CPPUNIT_TEST(testColumns);
    CPPUNIT_TEST(testPanel);
    CPPUNIT_TEST(testPanelTabOfCrossProjectLinks);
    CPPUNIT_TEST(testWindowLayout);
    CPPUNIT_TEST(testFavorites);
    CPPUNIT_TEST(testClearedTaskFilterKeepsUsedRows);
    CPPUNIT_TEST(testGeneratedViewStatesReadBackEqual);
    CPPUNIT_TEST_SUITE_END();

public:
    void testViewStateRoundTripsInEveryView()
    {
        CViewToolsProject project;
        for (const char* pszView : g_pszViews) {
            const std::string strView = pszView;
            project.Show(strView);
            const CMcpJson before = project.Ok("velmorax_view_state_get");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, strView, before.at("view").at("name").as_string());
            const CMcpJson applied = project.pEndpoint->Call("velmorax_view_state_apply", before.serialize());
            Settle();
            const CMcpJson after = project.Ok("velmorax_view_state_get");
            // The material view refuses the totalsRow its answer holds, the variance views the
            // answer's criticalPath; either before any change.
            const bool bVariance = strView.find("variance") != std::string::npos;
            if (strView == "material" || bVariance) {
                CPPUNIT_ASSERT(applied.at("isError").as_bool());
                const std::string strText = applied.at("content").at(0).at("text").as_string();
                CPPUNIT_ASSERT_EQUAL(Msg(bVariance ? 34354 : 34339), strText.substr(strText.find('\n') + 1));
            } else {
                CPPUNIT_ASSERT_MESSAGE(strView + ": " + applied.serialize(), !applied.at("isError").as_bool());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, before.serialize(), applied.at("structuredContent").serialize());
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strView, before.serialize(), after.serialize());
        }
    }

    void testApplyIsOneUndoStepAndUndoRestores()
    {
        CViewToolsProject project;
        project.Show("employee");
        const CMcpJson before = project.Ok("velmorax_view_state_get");
        const qsizetype nSteps = project.UndoSteps();
        const CMcpJson after = project.Ok(
            "velmorax_view_state_apply",
            R"({"view":{"name":"employee","grouping":["role","employee"],"display":"relative","totalsRow":true},)"
            R"("timeFilter":{"active":true,"from":"01.03.2027 00:00","to":"31.03.2027 00:00"}})");
        CPPUNIT_ASSERT_EQUAL(nSteps + 1, project.UndoSteps());
        CPPUNIT_ASSERT_EQUAL(std::string(R"(["role","employee"])"), after.at("view").at("grouping").serialize());
        CPPUNIT_ASSERT_EQUAL(std::string("relative"), after.at("view").at("display").as_string());
        CPPUNIT_ASSERT(after.at("timeFilter").at("active").as_bool());
        const CControlConfig* pLayout = project.Base()->GetControlConfig(false);
        CPPUNIT_ASSERT_EQUAL(1, pLayout->m_nResourceView);
        CPPUNIT_ASSERT(pLayout->m_bShowSumm);
        project.Ok("velmorax_history_undo");
        CPPUNIT_ASSERT_EQUAL(before.serialize(), project.Ok("velmorax_view_state_get").serialize());

        // The time scale is a step of its own; the program switches are none.
        const qsizetype nAfterUndo = project.UndoSteps();
        project.Ok("velmorax_view_state_apply", R"({"timescale":{"level":4},"application":{"labels":true}})");
        CPPUNIT_ASSERT_EQUAL(nAfterUndo + 1, project.UndoSteps());
        project.Ok("velmorax_history_undo");
        CPPUNIT_ASSERT_EQUAL(before.at("timescale").serialize(),
                             project.Ok("velmorax_view_state_get").at("timescale").serialize());
    }

    // A project that has no pool knows no resource or calendar id but 0: others are refused as
    // unknown ids, with the code that says so.
    void testFilterIdsWithoutPool()
    {
        CViewToolsProject project;
        project.Show("gantt");
        CPack* pMain = project.Base()->m_pMainPack;
        CResourceReference* pPool = pMain->m_pReference;
        pMain->m_pReference = nullptr;
        const std::string strEmployee =
            project.Refused("velmorax_view_state_apply",
                            R"({"taskFilter":{"resources":[{"type":"employee","ids":[1201]}]}})", "unknown_id");
        const std::string strCalendar =
            project.Refused("velmorax_view_state_apply", R"({"taskFilter":{"calendarIds":[7]}})", "unknown_id");
        pMain->m_pReference = pPool;
        CPPUNIT_ASSERT_EQUAL(
            CMcpText::Format(34261, QStringLiteral("employee"), 1201, QStringLiteral("employee")).toStdString(),
            strEmployee);
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34259, 7).toStdString(), strCalendar);
    }

    void testRefusedOptions()
    {
        CViewToolsProject project;
        project.Show("gantt");
        struct SCase {
            const char* pszArguments;
            unsigned nId;
        };
        const SCase cases[] = {
            {R"({})", 34347},
            {R"({"view":{"name":"gantt","display":"absolute"}})", 34321},
            {R"({"view":{"name":"time_variance","grouping":["role"]}})", 34320},
            {R"({"view":{"name":"material","totalsRow":true}})", 34339},
            {R"({"view":{"name":"employee","capacity":true}})", 34340},
            {R"({"view":{"secondaryChart":"role"}})", 34333},
            {R"({"timeFilter":{"from":"01.03.2027"}})", 34350},
            {R"({"view":{"name":"employee","taskChart":false},"application":{"criticalPath":false}})", 34354},
        };
        for (const SCase& c : cases) {
            const qsizetype nSteps = project.UndoSteps();
            const std::string strMessage = project.Refused("velmorax_view_state_apply", c.pszArguments);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArguments, nSteps, project.UndoSteps());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArguments, Msg(c.nId), strMessage);
        }
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34351, 22).toStdString(),
                             project.Refused("velmorax_view_state_apply", R"({"timescale":{"level":22}})"));
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34325, QStringLiteral("employee")).toStdString(),
                             project.Refused("velmorax_view_state_apply",
                                             R"({"view":{"name":"employee","grouping":["employee","employee"]}})"));
        // A secondary chart succeeds with the resource chart in the same call.
        const CMcpJson state =
            project.Ok("velmorax_view_state_apply",
                       R"({"view":{"name":"gantt","secondaryView":"resource_chart","secondaryChart":"team"}})");
        CPPUNIT_ASSERT_EQUAL(std::string("team"), state.at("view").at("secondaryChart").as_string());
        CPPUNIT_ASSERT_EQUAL(5, project.Base()->GetControlConfig(true)->m_typeChartCtrl);

        // The catalogue: gantt's lower panes, the material view without display modes.
        const CMcpJson gantt = project.Ok("velmorax_analysis_option_list", R"({"view":"gantt"})");
        CPPUNIT_ASSERT_EQUAL(std::string(R"(["resource_chart","cost_chart","none"])"),
                             gantt.at("views").at(0).at("secondaryViews").serialize());
        const CMcpJson all = project.Ok("velmorax_analysis_option_list");
        CPPUNIT_ASSERT_EQUAL(size_t(14), all.at("views").size());
        const CMcpJson material = all.at("views").at(3);
        CPPUNIT_ASSERT_EQUAL(std::string("material"), material.at("name").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("[]"), material.at("displays").serialize());
        CPPUNIT_ASSERT_EQUAL(std::string(R"(["cost_chart","gantt_chart","none"])"),
                             material.at("secondaryViews").serialize());
    }

    // A request whose later section is refused changes nothing, also where its earlier sections
    // alone would pass: the sections are checked against the view the request leaves before
    // anything is applied. A time scale the view refuses after the filter was set takes the
    // filter back, and the change mark with it. The same sections pass when every one of them
    // passes.
    void testRefusedMixedRequestChangesNothing()
    {
        CViewToolsProject project;
        struct SCase {
            const char* pszSetUp;
            const char* pszArguments;
            std::string strMessage;
            bool bOutsideWorkDates; // an employee works outside his dates: the time scale is rolled back
        };
        const SCase cases[] = {
            {R"({"view":{"name":"gantt"},"timescale":{"level":7}})",
             R"({"taskFilter":{"hideCompletedTasks":true},"timescale":{"level":30}})",
             CMcpText::Format(34351, 30).toStdString(), false},
            {R"({"view":{"name":"employee","taskChart":false}})",
             R"({"taskFilter":{"hideCompletedTasks":true},"application":{"criticalPath":true}})", Msg(34354), false},
            {R"({"view":{"name":"gantt"},"timescale":{"level":7}})",
             R"({"view":{"name":"employee","taskChart":false},"timescale":{"level":12},)"
             R"("application":{"criticalPath":true}})",
             Msg(34354), false},
            {R"({"view":{"name":"gantt"},"timescale":{"level":7}})",
             R"({"taskFilter":{"hideCompletedTasks":true},"timescale":{"level":12}})", Msg(34352), true},
        };
        // An undo step taken back replaces the tree: the main pack is looked up anew.
        const auto main = [&]() { return project.Base()->m_pMainPack; };
        const auto setWorkStart = [&](QStringView strDate) {
            CResourceReference* pPool = main()->GetReference();
            SetAttributStringXML(pPool->GetNodeResource(typeResourceEmployee, 1101).GetParentNode(), u"work_start_date",
                                 strDate);
            pPool->BuildCaches();
        };
        for (const SCase& c : cases) {
            project.Ok("velmorax_view_state_apply", c.pszSetUp);
            if (c.bOutsideWorkDates) {
                setWorkStart(u"2099-01-05");
                CPPUNIT_ASSERT(main()->GetEmployeesOutsideWorkDates(nullptr));
            }
            const std::string strState = project.Ok("velmorax_view_state_get").serialize();
            const QByteArray bytes = CDocumentFileFixture::ProjectBytes(main(), true);
            const qsizetype nSteps = project.UndoSteps();
            project.fx.Doc()->SetModifiedFlag(false);
            const std::string strMessage = project.Refused("velmorax_view_state_apply", c.pszArguments, "rejected");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArguments, c.strMessage, strMessage);
            CPPUNIT_ASSERT_MESSAGE(c.pszArguments, !project.fx.Doc()->IsModified());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArguments, strState, project.Ok("velmorax_view_state_get").serialize());
            CPPUNIT_ASSERT_MESSAGE(c.pszArguments, bytes == CDocumentFileFixture::ProjectBytes(main(), true));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArguments, nSteps, project.UndoSteps());
            if (c.bOutsideWorkDates)
                setWorkStart(u"");
        }

        // Judged against the view the request leaves: the task chart it switches on allows the
        // critical path.
        project.Ok("velmorax_view_state_apply", R"({"view":{"name":"employee","taskChart":false}})");
        const CMcpJson state = project.Ok(
            "velmorax_view_state_apply",
            R"({"view":{"taskChart":true},"taskFilter":{"hideCompletedTasks":true},"timescale":{"level":12},)"
            R"("application":{"criticalPath":true}})");
        CPPUNIT_ASSERT(state.at("view").at("taskChart").as_bool());
        CPPUNIT_ASSERT(state.at("taskFilter").at("hideCompletedTasks").as_bool());
        CPPUNIT_ASSERT_EQUAL(12, int(state.at("timescale").at("level").as_integer()));
        CPPUNIT_ASSERT(state.at("application").at("criticalPath").as_bool());
    }

    void testTimeScale()
    {
        CViewToolsProject project;
        struct SCase {
            const char* pszArguments;
            int nLevel;
            const char* pszAnswer; // the unit and subdivision part of the answer
        };
        const SCase cases[] = {
            {R"({"level":0})", 0, R"("unit":"year")"},
            {R"({"level":12})", 12, R"("subdivision":3,"unit":"day")"},
            {R"({"level":21})", 21, R"("subdivision":3,"unit":"minute")"},
            {R"({"unit":"week"})", 7, R"("subdivision":1,"unit":"week")"},
            {R"({"unit":"week","subdivision":3})", 9, R"("subdivision":3,"unit":"week")"},
        };
        for (const SCase& c : cases) {
            const qsizetype nSteps = project.UndoSteps();
            const bool bChange = project.Base()->m_pMainPack->GetConfig()->m_nScalePosTime != c.nLevel;
            const CMcpJson answer = project.Ok("velmorax_timescale_apply", c.pszArguments);
            CPPUNIT_ASSERT_EQUAL(c.nLevel, project.Base()->m_pMainPack->GetConfig()->m_nScalePosTime);
            CPPUNIT_ASSERT_EQUAL(c.nLevel, answer.at("level").as_integer());
            CPPUNIT_ASSERT_MESSAGE(answer.serialize(), answer.serialize().find(c.pszAnswer) != std::string::npos);
            CPPUNIT_ASSERT(!answer.at("label").as_string().empty());
            CPPUNIT_ASSERT_EQUAL(nSteps + (bChange ? 1 : 0), project.UndoSteps());
        }
        // The level already set: no undo step.
        const qsizetype nSteps = project.UndoSteps();
        project.Ok("velmorax_timescale_apply", R"({"level":9})");
        CPPUNIT_ASSERT_EQUAL(nSteps, project.UndoSteps());
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34346, 22, 21).toStdString(),
                             project.Refused("velmorax_timescale_apply", R"({"level":22})"));
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34346, -1, 21).toStdString(),
                             project.Refused("velmorax_timescale_apply", R"({"level":-1})"));
        project.Ok("velmorax_history_undo");
        CPPUNIT_ASSERT_EQUAL(7, project.Base()->m_pMainPack->GetConfig()->m_nScalePosTime);
    }

    void testApplicationSwitches()
    {
        CViewToolsProject project;
        project.Show("gantt");
        const CMcpJson state = project.Ok("velmorax_view_state_apply",
                                          R"({"application":{"tooltips":{"all":true,"notes":false},"labels":true,)"
                                          R"("differencesOnly":true}})");
        for (int i = 0; i < CSettings::nTooltipFields; ++i)
            CPPUNIT_ASSERT_EQUAL(i != 7, g_settings.bTooltips[i]);
        CPPUNIT_ASSERT(!state.at("application").at("tooltips").at("all").as_bool());
        CPPUNIT_ASSERT(g_settings.bDrawText[2]);
        CPPUNIT_ASSERT(g_settings.bDrawOnlyDifference);
        project.Ok("velmorax_view_state_apply", R"({"application":{"tooltips":{"notes":true}}})");
        CPPUNIT_ASSERT(project.Ok("velmorax_view_state_get").at("application").at("tooltips").at("all").as_bool());
    }

    void testOutline()
    {
        CViewToolsProject project;
        project.Show("gantt");
        CPPUNIT_ASSERT_EQUAL(Msg(34279), project.Refused("velmorax_outline_get", "{}"));
        project.Ok("velmorax_view_state_apply", R"({"view":{"name":"employee","grouping":["role","employee"]}})");
        CTableWnd* pTable = project.Table();
        CPPUNIT_ASSERT(pTable);
        const qsizetype nSteps = project.UndoSteps();

        CMcpJson outline = project.Ok("velmorax_outline_apply", R"({"outline":"collapsed"})");
        CPPUNIT_ASSERT_EQUAL(std::string("collapsed"), outline.at("outline").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("[]"), outline.at("openRows").serialize());
        CPPUNIT_ASSERT_EQUAL(std::string(R"(["role","employee"])"), outline.at("levels").serialize());
        CPPUNIT_ASSERT(!outline.at("canCollapse").as_bool());
        CPPUNIT_ASSERT(!pTable->HasExpandedRow());

        outline = project.Ok("velmorax_outline_apply", R"({"outline":"level_1"})");
        CPPUNIT_ASSERT_EQUAL(std::string("level_1"), outline.at("outline").as_string());
        CPPUNIT_ASSERT(pTable->HasExpandedRow());
        const size_t nRoles = outline.at("openRows").size();
        CPPUNIT_ASSERT(nRoles >= 2);
        for (const CMcpJson& row : outline.at("openRows").as_array())
            CPPUNIT_ASSERT_EQUAL(0, row.at("level").as_integer());

        // Closing one role row by its coordinates shows in the list and the answer.
        const CMcpJson first = outline.at("openRows").at(0);
        outline = project.Ok("velmorax_outline_row_apply", R"({"action":"collapse","row":)" + first.serialize() + "}");
        CPPUNIT_ASSERT_EQUAL(nRoles - 1, outline.at("openRows").size());
        CPPUNIT_ASSERT_EQUAL(std::string("mixed"), outline.at("outline").as_string());
        const CResourceNode* pNode = nullptr;
        for (const CResourceNode* p : NodesOfLevel(project, 0))
            if (p->m_nKey == first.at("roleId").as_integer())
                pNode = p;
        CPPUNIT_ASSERT(pNode && !pNode->IsExpanded());
        CPPUNIT_ASSERT_EQUAL(0, pTable->GetTableList()->GetOpenState(pNode->m_nRow));
        // Repeating a collapse changes nothing.
        CPPUNIT_ASSERT_EQUAL(
            outline.serialize(),
            project.Ok("velmorax_outline_row_apply", R"({"action":"collapse","row":)" + first.serialize() + "}")
                .serialize());

        outline = project.Ok("velmorax_outline_apply", R"({"outline":"expanded"})");
        CPPUNIT_ASSERT_EQUAL(std::string("expanded"), outline.at("outline").as_string());
        CPPUNIT_ASSERT(!outline.at("canExpand").as_bool());
        CPPUNIT_ASSERT_EQUAL(outline.serialize(),
                             project.Ok("velmorax_outline_apply", R"({"outline":"step_expand"})").serialize());

        // openRows restores a state read before, row by row.
        project.Ok("velmorax_outline_apply", R"({"outline":"collapsed"})");
        outline = project.Ok("velmorax_outline_apply", R"({"openRows":[)" + first.serialize() + "]}");
        CPPUNIT_ASSERT_EQUAL(size_t(1), outline.at("openRows").size());
        CPPUNIT_ASSERT_EQUAL(first.serialize(), outline.at("openRows").at(0).serialize());
        CPPUNIT_ASSERT_EQUAL(outline.serialize(), project.Ok("velmorax_outline_get").serialize());
        outline = project.Ok("velmorax_outline_apply", R"({"openRows":[]})");
        CPPUNIT_ASSERT_EQUAL(std::string("collapsed"), outline.at("outline").as_string());

        CPPUNIT_ASSERT_EQUAL(Msg(34361),
                             project.Refused("velmorax_outline_row_apply", R"({"action":"expand","row":{"level":0}})"));
        CPPUNIT_ASSERT_EQUAL(
            Msg(34365), project.Refused("velmorax_outline_row_apply", R"({"action":"expand","row":{"roleId":4711}})"));
        CPPUNIT_ASSERT_EQUAL(Msg(34366),
                             project.Refused("velmorax_outline_row_apply",
                                             R"({"action":"expand","row":{"roleId":11002,"employeeId":1101}})"));
        CPPUNIT_ASSERT_EQUAL(
            CMcpText::Format(34364, 2).toStdString(),
            project.Refused("velmorax_outline_apply", R"({"openRows":[{"roleId":11002},{"roleId":4711}]})"));
        // No undo step from any of it.
        CPPUNIT_ASSERT_EQUAL(nSteps, project.UndoSteps());
    }

    void testRowSelection()
    {
        CViewToolsProject project;
        project.Show("employee");
        project.Ok("velmorax_view_state_apply", R"({"view":{"grouping":["role","employee"],"taskChart":true}})");
        project.Ok("velmorax_outline_apply", R"({"outline":"expanded"})");
        CPPUNIT_ASSERT(!project.Ok("velmorax_row_selection_get").at("selected").as_bool() ||
                       project.Base()->m_pResourceNode);

        CMcpJson selection =
            project.Ok("velmorax_row_selection_apply", R"({"row":{"roleId":11001,"employeeId":1102}})");
        CPPUNIT_ASSERT(selection.at("selected").as_bool());
        CPPUNIT_ASSERT_EQUAL(1, selection.at("level").as_integer());
        CPPUNIT_ASSERT_EQUAL(1102, selection.at("row").at("employeeId").as_integer());
        const CResourceNode* pSelected = project.Base()->m_pResourceNode;
        CPPUNIT_ASSERT(pSelected && pSelected->m_nKey == 1102);
        const CMultiEditListCtrlExt& list = project.Table()->GetTableList()->GetList();
        CPPUNIT_ASSERT_EQUAL(pSelected->m_nRow, list.GetSelectedItem());
        CPPUNIT_ASSERT_EQUAL(selection.serialize(), project.Ok("velmorax_row_selection_get").serialize());

        // A task listed under the employee: its task line is selected.
        const std::string strUuid = Std(project.Task(2)->GetUUID());
        selection = project.Ok("velmorax_row_selection_apply",
                               R"({"row":{"roleId":11001,"employeeId":1102,"taskUuid":")" + strUuid + R"("}})");
        CPPUNIT_ASSERT(selection.at("selected").as_bool());
        const std::string strOther = Std(project.Task(4)->GetUUID());
        CPPUNIT_ASSERT_EQUAL(
            CMcpText::Format(34631, Q(strOther)).toStdString(),
            project.Refused("velmorax_row_selection_apply",
                            R"({"row":{"roleId":11001,"employeeId":1102,"taskUuid":")" + strOther + R"("}})"));
        CPPUNIT_ASSERT_EQUAL(Msg(34369),
                             project.Refused("velmorax_row_selection_apply", R"({"row":{"employeeId":4711}})"));
        project.Ok("velmorax_outline_apply", R"({"outline":"collapsed"})");
        CPPUNIT_ASSERT_EQUAL(Msg(34368), project.Refused("velmorax_row_selection_apply",
                                                         R"({"row":{"roleId":11001,"employeeId":1102}})"));
        project.Show("gantt");
        CPPUNIT_ASSERT_EQUAL(Msg(34279), project.Refused("velmorax_row_selection_get", "{}"));
    }

    void testColumns()
    {
        CViewToolsProject project;
        project.Show("gantt");
        CMcpJson columns = project.Ok("velmorax_view_columns_get");
        CPPUNIT_ASSERT_EQUAL(size_t(93), columns.at("order").size());
        CPPUNIT_ASSERT_EQUAL(std::string("gantt"), columns.at("view").as_string());
        auto* pPane = dynamic_cast<CBaseListCtrl*>(project.Window()->GetListCtrl());
        CPPUNIT_ASSERT(pPane);
        CVelmoraxListCtrlExt& list = pPane->GetList();
        const qsizetype nSteps = project.UndoSteps();

        // The order of a get answer passed back changes nothing.
        const QString strOrder = list.GetColumnOrderText();
        project.Ok("velmorax_view_columns_apply", R"({"order":)" + columns.at("order").serialize() + "}");
        CPPUNIT_ASSERT_EQUAL(Std(strOrder), Std(list.GetColumnOrderText()));

        // A toggleable column hidden, another shown and sized.
        int nHide = -1, nShow = -1;
        for (int c = 0; c < list.GetColumnCountExt(); ++c) {
            if (list.GetColumn(c)->m_bOptional && list.IsColumnVisible(c) && nHide < 0 && c != 3)
                nHide = c;
            if (list.GetColumn(c)->m_bOptional && !list.IsColumnVisible(c) && nShow < 0)
                nShow = c;
        }
        CPPUNIT_ASSERT(nHide >= 0 && nShow >= 0);
        const std::string strHide = Name(columns, list, nHide), strShow = Name(columns, list, nShow);
        columns = project.Ok("velmorax_view_columns_apply", R"({"columns":[{"name":")" + strHide +
                                                                R"(","visible":false},{"name":")" + strShow +
                                                                R"(","visible":true,"width":150}]})");
        Settle();
        CPPUNIT_ASSERT(!list.IsColumnVisible(nHide));
        CPPUNIT_ASSERT(list.IsColumnVisible(nShow));
        CPPUNIT_ASSERT_EQUAL(150, Column(columns, strShow).at("width").as_integer());
        CPPUNIT_ASSERT(!Column(columns, strHide).at("visible").as_bool());
        CPPUNIT_ASSERT_EQUAL(columns.serialize(), project.Ok("velmorax_view_columns_get").serialize());

        // The largest width the schema lets through.
        columns =
            project.Ok("velmorax_view_columns_apply", R"({"columns":[{"name":")" + strShow + R"(","width":1024}]})");
        CPPUNIT_ASSERT_EQUAL(1024, Column(columns, strShow).at("width").as_integer());

        // The order reversed reaches the list.
        CMcpJson reversed = CMcpJson::array();
        const size_t nCount = columns.at("order").size();
        for (size_t i = 0; i < nCount; ++i)
            reversed[i] = columns.at("order").at(nCount - 1 - i);
        columns = project.Ok("velmorax_view_columns_apply", R"({"order":)" + reversed.serialize() + "}");
        CPPUNIT_ASSERT_EQUAL(reversed.serialize(), columns.at("order").serialize());
        CPPUNIT_ASSERT_EQUAL(92, list.GetDisplayOrder().front());

        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34381, Q(strShow)).toStdString(),
                             project.Refused("velmorax_view_columns_apply", R"({"columns":[{"name":")" + strShow +
                                                                                R"(","visible":false,"width":80}]})"));
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34375, 93, 1).toStdString(),
                             project.Refused("velmorax_view_columns_apply", R"({"order":["id"]})"));
        CPPUNIT_ASSERT_EQUAL(
            CMcpText::Format(34376, QStringLiteral("gantt"), QStringLiteral("colour")).toStdString(),
            project.Refused("velmorax_view_columns_apply", R"({"columns":[{"name":"colour","width":9}]})"));
        CPPUNIT_ASSERT_EQUAL(nSteps, project.UndoSteps());

        project.Show("employee");
        CPPUNIT_ASSERT_EQUAL(size_t(49), project.Ok("velmorax_view_columns_get").at("columns").size());
        project.Show("pert");
        CPPUNIT_ASSERT_EQUAL(Msg(34371), project.Refused("velmorax_view_columns_get", "{}"));
    }

    void testPanel()
    {
        CViewToolsProject project;
        project.Show("gantt");
        CSuperDialog* pPanel = project.fx.Frame()->GetPropertiesPanel();
        const qsizetype nSteps = project.UndoSteps();
        const std::string strUuid = Std(project.Task(1)->GetUUID());
        project.Ok("velmorax_window_layout_apply", R"({"infoPanel":false})");
        CMcpJson panel = project.Ok("velmorax_property_panel_open", R"({"uuid":")" + strUuid + R"("})");
        CPPUNIT_ASSERT_EQUAL(std::string("task"), panel.at("type").as_string());
        CPPUNIT_ASSERT_EQUAL(strUuid, panel.at("uuid").as_string());
        CPPUNIT_ASSERT_EQUAL(Std(project.Task(1)->m_strName), panel.at("name").as_string());
        CPPUNIT_ASSERT(panel.at("infoPanelVisible").as_bool());
        CPPUNIT_ASSERT_EQUAL(0, pPanel->GetType());
        CPPUNIT_ASSERT(pPanel->GetContext().pTask == project.Task(1));
        CPPUNIT_ASSERT(panel.at("availableTabs").size() > 1);

        // A tab of availableTabs becomes the active page; another key is refused.
        const std::string strTab = panel.at("availableTabs").at(1).as_string();
        panel =
            project.Ok("velmorax_property_panel_open", R"({"uuid":")" + strUuid + R"(","tab":")" + strTab + R"("})");
        CPPUNIT_ASSERT_EQUAL(strTab, panel.at("activeTab").as_string());
        CPPUNIT_ASSERT_EQUAL(strTab, Std(pPanel->GetActivePageKey()));
        CPPUNIT_ASSERT_EQUAL(panel.serialize(), project.Ok("velmorax_property_panel_get").serialize());
        CPPUNIT_ASSERT_EQUAL(
            CMcpText::Format(34382, QStringLiteral("projektueberblick"), pPanel->GetVisiblePageKeys().join(u", "))
                .toStdString(),
            project.Refused("velmorax_property_panel_open",
                            R"({"uuid":")" + strUuid + R"(","tab":"projektueberblick"})"));

        // Without arguments the project itself.
        panel = project.Ok("velmorax_property_panel_open");
        CPPUNIT_ASSERT_EQUAL(std::string("project"), panel.at("type").as_string());
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34267, QStringLiteral("nope")).toStdString(),
                             project.Refused("velmorax_property_panel_open", R"({"uuid":"nope"})"));

        panel = project.Ok("velmorax_property_panel_close");
        CPPUNIT_ASSERT_EQUAL(std::string("info"), panel.at("type").as_string());
        CPPUNIT_ASSERT(!panel.has_field("uuid"));
        CPPUNIT_ASSERT_EQUAL(5, pPanel->GetType());
        CPPUNIT_ASSERT_EQUAL(panel.serialize(), project.Ok("velmorax_property_panel_close").serialize());
        CPPUNIT_ASSERT_EQUAL(nSteps, project.UndoSteps());
    }

    // A project stored on the server: its information lists the cross-project links page after
    // the portfolio overview, and the tab selection of velmorax_property_panel_open brings it
    // to the front there; a task's panel has no such page and says which it has.
    void testPanelTabOfCrossProjectLinks()
    {
        const QString strKey = QStringLiteral("projektuebergreifende_verknuepfungen");
        CViewToolsProject project;
        project.Show("gantt");
        project.Base()->m_typeSource = 6;
        CSuperDialog* pPanel = project.fx.Frame()->GetPropertiesPanel();
        const std::string strUuid = Std(project.Task(1)->GetUUID());
        project.Ok("velmorax_property_panel_open", R"({"uuid":")" + strUuid + R"("})");
        CMcpJson panel = project.Ok("velmorax_property_panel_close");
        CPPUNIT_ASSERT_EQUAL(std::string("info"), panel.at("type").as_string());
        QStringList tabs;
        for (const CMcpJson& tab : panel.at("availableTabs").as_array())
            tabs.append(QString::fromStdString(tab.as_string()));
        const qsizetype nPortfolio = tabs.indexOf(QStringLiteral("portfolioueberblick"));
        CPPUNIT_ASSERT(nPortfolio >= 0);
        CPPUNIT_ASSERT_EQUAL(nPortfolio + 1, tabs.indexOf(strKey));

        CPPUNIT_ASSERT_EQUAL(1, GetMcpViewWindow()->SelectPanelPage(strKey));
        Settle();
        CPPUNIT_ASSERT(pPanel->GetActivePage() == pPanel->GetInfoDBLinkPage());
        panel = project.Ok("velmorax_property_panel_get");
        CPPUNIT_ASSERT_EQUAL(Std(strKey), panel.at("activeTab").as_string());

        const std::string strRefused = project.Refused(
            "velmorax_property_panel_open", R"({"uuid":")" + strUuid + R"(","tab":")" + Std(strKey) + R"("})");
        CPPUNIT_ASSERT_EQUAL(0, pPanel->GetType());
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34382, strKey, pPanel->GetVisiblePageKeys().join(u", ")).toStdString(),
                             strRefused);
        project.Base()->m_typeSource = 0;
    }

    void testWindowLayout()
    {
        CViewToolsProject project;
        CMcpJson layout = project.Ok("velmorax_window_layout_get");
        CPPUNIT_ASSERT_EQUAL(project.fx.Frame()->width(), layout.at("width").as_integer());
        CPPUNIT_ASSERT_EQUAL(std::string("normal"), layout.at("ribbon").as_string());
        layout = project.Ok("velmorax_window_layout_apply", R"({"infoPanel":false,"statusBar":false})");
        CPPUNIT_ASSERT(!layout.at("infoPanel").as_bool());
        CPPUNIT_ASSERT(!layout.at("statusBar").as_bool());
        SMainFrameLayoutInfo info;
        project.fx.Frame()->GetLayoutInfo(info);
        CPPUNIT_ASSERT(!info.bPropertiesBarVisible && !info.bStatusBarVisible);
        CPPUNIT_ASSERT_EQUAL(Msg(34359), project.Refused("velmorax_window_layout_apply", R"({"width":900})"));
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34621, 399, 600).toStdString(),
                             project.Refused("velmorax_window_layout_apply", R"({"width":399,"height":600})"));
        CPPUNIT_ASSERT(project.Ok("velmorax_window_layout_apply", R"({"infoPanel":true})").at("infoPanel").as_bool());
    }

    void testFavorites()
    {
        CViewToolsProject project;
        CMcpJson list = project.Ok("velmorax_view_favorite_list");
        CPPUNIT_ASSERT_EQUAL(std::string(R"({"current":null,"favorites":[],"storage":"project"})"), list.serialize());
        project.Show("employee");
        project.Ok("velmorax_timescale_apply", R"({"level":13})");
        qsizetype nSteps = project.UndoSteps();
        list = project.Ok("velmorax_view_favorite_create", R"({"name":"Weekly"})");
        CPPUNIT_ASSERT_EQUAL(nSteps + 1, project.UndoSteps());
        CPPUNIT_ASSERT_EQUAL(std::string(R"([{"name":"Weekly","view":"employee"}])"), list.at("favorites").serialize());
        CPPUNIT_ASSERT(list.at("current").is_null());
        project.Ok("velmorax_view_favorite_create", R"({"name":"weekly"})");
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34659, QStringLiteral("Weekly")).toStdString(),
                             project.Refused("velmorax_view_favorite_create", R"({"name":" Weekly "})"));
        CPPUNIT_ASSERT_EQUAL(Msg(34658), project.Refused("velmorax_view_favorite_create", R"({"name":"   "})"));

        // Somewhere else, then the favourite restores view, time scale and zoom.
        project.Show("gantt");
        project.Ok("velmorax_timescale_apply", R"({"level":4})");
        nSteps = project.UndoSteps();
        list = project.Ok("velmorax_view_favorite_select", R"({"name":"Weekly"})");
        CPPUNIT_ASSERT_EQUAL(nSteps, project.UndoSteps());
        CPPUNIT_ASSERT_EQUAL(std::string("Weekly"), list.at("current").as_string());
        CPPUNIT_ASSERT_EQUAL(15, project.Base()->m_typeControl);
        CPPUNIT_ASSERT_EQUAL(6, project.Base()->GetControl());
        CPPUNIT_ASSERT_EQUAL(13, project.Base()->m_pMainPack->GetConfig()->m_nScalePosTime);
        const CMcpJson state = project.Ok("velmorax_view_state_get");
        CPPUNIT_ASSERT_EQUAL(std::string("employee"), state.at("view").at("name").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("Weekly"), state.at("view").at("favorite").as_string());
        CPPUNIT_ASSERT_EQUAL(13, state.at("timescale").at("level").as_integer());

        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34661, QStringLiteral("Weekly")).toStdString(),
                             project.Refused("velmorax_view_favorite_delete", R"({"name":"Weekly"})"));
        nSteps = project.UndoSteps();
        list = project.Ok("velmorax_view_favorite_delete", R"({"name":"weekly"})");
        CPPUNIT_ASSERT_EQUAL(nSteps + 1, project.UndoSteps());
        CPPUNIT_ASSERT_EQUAL(std::string(R"([{"name":"Weekly","view":"employee"}])"), list.at("favorites").serialize());
        CPPUNIT_ASSERT_EQUAL(std::string("Weekly"), list.at("current").as_string());
        CPPUNIT_ASSERT_EQUAL(CMcpText::Format(34660, QStringLiteral("weekly")).toStdString(),
                             project.Refused("velmorax_view_favorite_select", R"({"name":"weekly"})"));
        // Naming the base view leaves the favourite.
        project.Ok("velmorax_view_state_apply", R"({"view":{"name":"employee"}})");
        CPPUNIT_ASSERT_EQUAL(6, project.Base()->m_typeControl);
        CPPUNIT_ASSERT(project.Ok("velmorax_view_favorite_list").at("current").is_null());
    }

    // Clearing the task filter of a shown resource view ("active" false, the view not switched)
    // leaves it following the used resources: no selection and no calendar reported, and the
    // analysis shows the same rows as before the clear.
    void testClearedTaskFilterKeepsUsedRows()
    {
        CViewToolsProject project;
        for (const char* pszView : {"role", "employee", "team", "employee_capacity"}) {
            project.Show(pszView);
            const std::string strBefore = project.Ok("velmorax_analysis_report_get").at("yaml").as_string();
            CPPUNIT_ASSERT_MESSAGE(pszView, strBefore.find("- { from:") != std::string::npos);
            const CMcpJson state = project.Ok("velmorax_view_state_apply", R"({"taskFilter":{"active":false}})");
            const CMcpJson& filter = state.at("taskFilter");
            CPPUNIT_ASSERT(!filter.at("active").as_bool());
            CPPUNIT_ASSERT(filter.at("usedResourcesOnly").as_bool());
            CPPUNIT_ASSERT_EQUAL(size_t(0), filter.at("resources").size());
            CPPUNIT_ASSERT_EQUAL(size_t(0), filter.at("calendarIds").size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszView, strBefore,
                                         project.Ok("velmorax_analysis_report_get").at("yaml").as_string());
        }
    }

    // Random view parts built from the option catalogue, applied and read back: the view
    // object answered and read again equals what was asked, member by member.
    void testGeneratedViewStatesReadBackEqual()
    {
        CViewToolsProject project;
        const CMcpJson catalogue = project.Ok("velmorax_analysis_option_list");
        std::mt19937 random(58);
        for (int nRound = 0; nRound < 40; ++nRound) {
            const CMcpJson& entry = catalogue.at("views").at(random() % catalogue.at("views").size());
            const std::string strView = entry.at("name").as_string();
            const int nView = ViewType(strView);
            CMcpJson view = CMcpJson::object();
            view["name"] = entry.at("name");
            const auto pick = [&](const CMcpJson& array) { return array.at(random() % array.size()); };
            view["secondaryView"] = pick(entry.at("secondaryViews"));
            if (view["secondaryView"].as_string() == "resource_chart" && (nView == 1 || nView == 2))
                view["secondaryChart"] = pick(catalogue.at("secondaryCharts"));
            if (view["secondaryView"].as_string() == "cost_chart")
                view["costCurve"] = pick(catalogue.at("costCurves"));
            if (entry.has_field("groupings")) {
                view["grouping"] = pick(entry.at("groupings"));
                if (entry.at("displays").size() > 0)
                    view["display"] = pick(entry.at("displays"));
                if (nView != 7) {
                    view["totalsRow"] = CMcpJson::boolean(random() % 2);
                    view["taskValue"] = CMcpJson::boolean(random() % 2);
                    view["aggregateTasks"] = CMcpJson::boolean(!view["taskValue"].as_bool() && random() % 2);
                }
                view["taskChart"] = CMcpJson::boolean(random() % 2);
                view["capacity"] = CMcpJson::boolean(nView >= 12 && random() % 2);
                view["calendarCycle"] = CMcpJson::boolean((nView == 5 || nView == 6) && random() % 2);
            }
            CMcpJson arguments = CMcpJson::object();
            arguments["view"] = view;
            const CMcpJson answer = project.Ok("velmorax_view_state_apply", arguments.serialize());
            const CMcpJson read = project.Ok("velmorax_view_state_get");
            CPPUNIT_ASSERT_EQUAL(answer.serialize(), read.serialize());
            for (const auto& [strKey, value] : view.as_object()) {
                CPPUNIT_ASSERT_MESSAGE(arguments.serialize() + " / " + read.serialize(),
                                       read.at("view").has_field(strKey));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(arguments.serialize() + " " + strKey, value.serialize(),
                                             read.at("view").at(strKey).serialize());
            }
        }
    }

private:
    static int ViewType(const std::string& strName)
    {
        for (int v = 0; v < 20; ++v)
            if (CMcpResourceNames::NameFromControl(v).toStdString() == strName)
                return v;
        return -1;
    }
    static QString Q(const std::string& str) { return QString::fromStdString(str); }
    static QList<const CResourceNode*> NodesOfLevel(CViewToolsProject& project, int nLevel)
    {
        QList<CResourceNode*> level;
        project.Base()->m_pResourceInfos->m_mapResourceNodes.GetSortedNodes(level);
        for (int i = 0; i < nLevel; ++i) {
            QList<CResourceNode*> next;
            for (const CResourceNode* p : level)
                p->m_children.GetSortedNodes(next);
            level = next;
        }
        return QList<const CResourceNode*>(level.begin(), level.end());
    }
    // The contract name of a column: the answer's order holds the names in the list's display
    // order.
    static std::string Name(const CMcpJson& columns, const CVelmoraxListCtrlExt& list, int nColumn)
    {
        const QList<int> order = list.GetDisplayOrder();
        return columns.at("order").at(size_t(order.indexOf(nColumn))).as_string();
    }
    static CMcpJson Column(const CMcpJson& columns, const std::string& strName)
    {
        for (const CMcpJson& column : columns.at("columns").as_array())
            if (column.at("name").as_string() == strName)
                return column;
        CPPUNIT_FAIL("no column " + strName);
        return CMcpJson();
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpViewToolsFrameTest, "MainFrame");
