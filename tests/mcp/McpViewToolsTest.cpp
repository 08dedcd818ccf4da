#include "McpTestJson.h"

#include "BaseMcp/McpSchemaValidator.h"
#include "BaseMcp/McpToolFamilies.h"

#include <cppunit/extensions/HelperMacros.h>

// The view state, display and report tools: one descriptor of each family written out by
// hand, and a table of calls that the input schemas pass or refuse before any handler runs.
namespace
{
const CMcpToolTable& Families()
{
    static const CMcpToolTable table = [] {
        CMcpToolTable built;
        McpRegisterViewStateTools(built);
        McpRegisterDisplayTools(built);
        McpRegisterReportTools(built);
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
    // View state, time scale, window.
    {"velmorax_timescale_apply", R"({"level":3})", true},
    {"velmorax_timescale_apply", R"({"unit":"week","subdivision":2})", true},
    {"velmorax_timescale_apply", R"({"level":3,"unit":"week"})", false},
    {"velmorax_timescale_apply", R"({})", false},
    {"velmorax_timescale_apply", R"({"level":3,"subdivision":2})", false},
    {"velmorax_timescale_apply", R"({"unit":"week","subdivision":0})", false},
    {"velmorax_timescale_apply", R"({"unit":"week","subdivision":4})", false},
    {"velmorax_timescale_apply", R"({"unit":"fortnight"})", false},
    {"velmorax_window_layout_apply", R"({})", false},
    {"velmorax_window_layout_apply", R"({"width":1600})", true},
    {"velmorax_window_layout_apply", R"({"ribbon":"minimized","statusBar":false})", true},
    {"velmorax_window_layout_apply", R"({"ribbon":"hidden"})", false},
    {"velmorax_window_layout_apply", R"({"dpi":96})", false},
    {"velmorax_window_layout_get", R"({})", true},
    {"velmorax_window_layout_get", R"({"width":1})", false},
    {"velmorax_view_state_apply", R"({})", true},
    {"velmorax_view_state_apply", R"({"view":{"name":null},"note":"ignored","baseline":{"number":2}})", true},
    {"velmorax_view_state_apply",
     R"({"view":{"name":"gantt","favorite":"Mine","grouping":["role","role","team","project","machine"]}})", true},
    {"velmorax_view_state_apply", R"({"application":{"tooltips":{"roles":false}}})", true},
    {"velmorax_view_state_apply", R"({"application":{"tooltips":{"tasks":false}}})", false},
    {"velmorax_view_state_apply", R"({"timescale":{"unit":"day"}})", false},
    {"velmorax_view_state_apply", R"({"timescale":{"level":10}})", true},
    {"velmorax_view_state_apply", R"({"taskFilter":{"resources":[{"type":"role"}]}})", false},
    {"velmorax_view_state_apply", R"({"timeFilter":{"active":true,"from":"01.03.2026","to":""}})", true},
    {"velmorax_view_state_apply", R"({"timeFilter":{"active":true,"from":"2026-03-01"}})", false},
    {"velmorax_view_state_apply", R"({"layout":{}})", false},
    {"velmorax_analysis_option_list", R"({"view":"gantt_network"})", true},
    {"velmorax_analysis_option_list", R"({"view":"Crew"})", false},
    // Outline, selection, columns, sheet, recording mode.
    {"velmorax_outline_apply", R"({"outline":"level_2"})", true},
    {"velmorax_outline_apply", R"({"openRows":[{"roleId":3,"level":0}]})", true},
    {"velmorax_outline_apply", R"({"outline":"expanded","openRows":[]})", false},
    {"velmorax_outline_apply", R"({})", false},
    {"velmorax_outline_apply", R"({"outline":"mixed"})", false},
    {"velmorax_outline_apply", R"({"openRows":[{"roleId":3,"taskUuid":"a"}]})", false},
    {"velmorax_outline_row_apply", R"({"row":{"employeeId":12},"action":"expand"})", true},
    {"velmorax_outline_row_apply", R"({"row":{"employeeId":12}})", false},
    {"velmorax_outline_row_apply", R"({"row":{"employeeId":12},"action":"toggle"})", false},
    {"velmorax_outline_row_apply", R"({"row":{"employeeId":12,"taskUuid":"a"},"action":"expand"})", false},
    {"velmorax_row_selection_apply", R"({"row":{"employeeId":12,"taskUuid":"a"}})", true},
    {"velmorax_row_selection_apply", R"({})", false},
    {"velmorax_view_columns_apply", R"({})", false},
    {"velmorax_view_columns_apply",
     R"({"order":["name","start"],"columns":[{"name":"start","visible":true,"width":80}]})", true},
    {"velmorax_view_columns_apply", R"({"columns":[{"visible":true}]})", false},
    {"velmorax_view_columns_apply", R"({"columns":[{"name":"start","width":0}]})", false},
    {"velmorax_property_panel_open", R"({})", true},
    {"velmorax_property_panel_open", R"({"uuid":"a","number":2,"tab":"Notes"})", true},
    {"velmorax_property_panel_close", R"({"tab":"Notes"})", false},
    {"velmorax_session_dialogs_set", R"({"visible":true,"autoCloseSeconds":60,"scope":"session","autoAnswer":"enter"})",
     true},
    {"velmorax_session_dialogs_set", R"({"visible":true,"autoCloseSeconds":0})", false},
    {"velmorax_session_dialogs_set", R"({"visible":true,"autoCloseSeconds":61})", false},
    {"velmorax_session_dialogs_set", R"({"autoCloseSeconds":10})", false},
    {"velmorax_session_dialogs_set", R"({"visible":true,"scope":"forever"})", false},
    // Reports, baselines, favourites.
    {"velmorax_analysis_report_get", R"({})", true},
    {"velmorax_analysis_report_get", R"({"view":"employee"})", false},
    {"velmorax_variance_report_get", R"({"category":"delayed"})", false},
    {"velmorax_baseline_list", R"({"number":1})", false},
    {"velmorax_view_favorite_list", R"({"name":"a"})", false},
    {"velmorax_project_conflict_list", R"({"category":"resource_loss"})", true},
    {"velmorax_project_conflict_list", R"({"category":"resourceLoss"})", false},
    {"velmorax_project_conflict_list", R"({})", true},
    {"velmorax_baseline_select", R"({})", false},
    {"velmorax_baseline_select", R"({"number":0})", true},
    {"velmorax_baseline_delete", R"({})", false},
    {"velmorax_view_favorite_create", R"({})", false},
    {"velmorax_view_favorite_select", R"({})", false},
    {"velmorax_view_favorite_delete", R"({})", false},
    {"velmorax_view_favorite_delete", R"({"name":"Crew"})", true},
    {"velmorax_baseline_create", R"({"replaceAll":"true"})", false},
    {"velmorax_baseline_create", R"({"name":"Plan","replaceAll":true})", true},
};
} // namespace

class CMcpViewToolsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpViewToolsTest);
    CPPUNIT_TEST(testRegistrations);
    CPPUNIT_TEST(testTimeScaleDescriptor);
    CPPUNIT_TEST(testSessionDialogsDescriptor);
    CPPUNIT_TEST(testBaselineCreateDescriptor);
    CPPUNIT_TEST(testCalls);
    CPPUNIT_TEST_SUITE_END();

public:
    // Access and hint bits of the 28 rows: the display tools read, although their names
    // speak of applying and setting.
    void testRegistrations()
    {
        struct SRow {
            const char* pszName;
            EMcpAccess access;
            qint32 nHints;
        };
        static const SRow rows[] = {
            {"velmorax_analysis_option_list", mcpAccessRead, 2},  {"velmorax_view_state_apply", mcpAccessWrite, 2},
            {"velmorax_view_state_get", mcpAccessRead, 2},        {"velmorax_timescale_apply", mcpAccessWrite, 2},
            {"velmorax_window_layout_get", mcpAccessRead, 2},     {"velmorax_window_layout_apply", mcpAccessRead, 2},
            {"velmorax_outline_get", mcpAccessRead, 2},           {"velmorax_outline_apply", mcpAccessRead, 0},
            {"velmorax_outline_row_apply", mcpAccessRead, 2},     {"velmorax_row_selection_get", mcpAccessRead, 2},
            {"velmorax_row_selection_apply", mcpAccessRead, 2},   {"velmorax_view_columns_get", mcpAccessRead, 2},
            {"velmorax_view_columns_apply", mcpAccessRead, 2},    {"velmorax_property_panel_get", mcpAccessRead, 2},
            {"velmorax_property_panel_open", mcpAccessRead, 2},   {"velmorax_property_panel_close", mcpAccessRead, 2},
            {"velmorax_session_dialogs_set", mcpAccessRead, 2},   {"velmorax_analysis_report_get", mcpAccessRead, 2},
            {"velmorax_baseline_list", mcpAccessRead, 2},         {"velmorax_baseline_create", mcpAccessWrite, 1},
            {"velmorax_baseline_select", mcpAccessWrite, 2},      {"velmorax_baseline_delete", mcpAccessWrite, 1},
            {"velmorax_view_favorite_list", mcpAccessRead, 2},    {"velmorax_view_favorite_create", mcpAccessWrite, 0},
            {"velmorax_view_favorite_select", mcpAccessWrite, 2}, {"velmorax_view_favorite_delete", mcpAccessWrite, 1},
            {"velmorax_variance_report_get", mcpAccessRead, 2},   {"velmorax_project_conflict_list", mcpAccessRead, 2},
        };
        CPPUNIT_ASSERT_EQUAL(std::size(rows), Families().size());
        for (const SRow& row : rows) {
            const SMcpToolEntry* pEntry = Row(row.pszName);
            CPPUNIT_ASSERT_MESSAGE(row.pszName, pEntry);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(row.pszName, row.access, pEntry->access);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(row.pszName, row.nHints, pEntry->nHints);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(row.pszName, row.access == mcpAccessRead,
                                         pEntry->tool.at("annotations").at("readOnlyHint").as_bool());
        }
    }

    // The published schema leaves the "oneOf" out and keeps "dependentRequired"; the
    // complete one keeps both.
    void testTimeScaleDescriptor()
    {
        const CMcpJson expected = J(
            R"({"annotations":{"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":false,)"
            R"("title":"Apply time scale"},"description":"Applies the time scale of the time axis - either through level )"
            R"(or through unit plus subdivision. A pure display property: tasks, dates, assignments, calendars and )"
            R"(baselines stay untouched. One undo step; a level already set creates none.",)"
            R"("inputSchema":{"additionalProperties":false,"dependentRequired":{"subdivision":["unit"]},"properties":{)"
            R"("level":{"description":"level of the time axis (0 = year, up to the finest level); unit is the )"
            R"(alternative","type":"integer"},)"
            R"("subdivision":{"default":1,"description":"subdivision of the time unit, 1 to 3 (defaults to 1); year )"
            R"(has none","maximum":3,"minimum":1,"type":"integer"},)"
            R"("unit":{"description":"time unit of the time axis; level is the alternative","enum":["year","quarter",)"
            R"("month","week","day","shift","hour","minute"],"type":"string"}},"required":[],"type":"object"},)"
            R"("name":"velmorax_timescale_apply","outputSchema":{"additionalProperties":false,"properties":{)"
            R"("label":{"description":"caption from the user interface, never usable as a key","type":"string"},)"
            R"("level":{"description":"level of the time axis","type":"integer"},)"
            R"("subdivision":{"description":"subdivision of the time unit; missing where there is none","type":"integer"},)"
            R"("unit":{"description":"time unit of the time axis; missing on a level without a named unit",)"
            R"("enum":["year","quarter","month","week","day","shift","hour","minute"],"type":"string"}},)"
            R"("required":["level","label"],"type":"object"},"title":"Apply time scale"})");
        const SMcpToolEntry* pEntry = Row("velmorax_timescale_apply");
        CPPUNIT_ASSERT_EQUAL(expected.serialize(), pEntry->tool.serialize());
        CPPUNIT_ASSERT_EQUAL(J(R"([{"required":["level"]},{"required":["unit"]}])").serialize(),
                             pEntry->inputSchema.at("oneOf").serialize());
    }

    void testSessionDialogsDescriptor()
    {
        const CMcpJson expected = J(
            R"({"annotations":{"destructiveHint":false,"idempotentHint":true,"openWorldHint":false,"readOnlyHint":true,)"
            R"("title":"Set recording mode for message boxes"},"description":"Switches the recording mode of this )"
            R"(session: with visible true, every following call that would show a message box in the user interface - )"
            R"(a warning, a hint, the question about moving fixed dates - shows the real box on screen for )"
            R"(screenshots, and a timer closes it after autoCloseSeconds with the answer chosen by autoAnswer. A person )"
            R"(who clicks earlier wins. The call that showed a box returns only once the box is closed, so run it in )"
            R"(the background and take the picture meanwhile; every other tools/call sent while a box stands is )"
            R"(refused with dialog_open and the remaining seconds. Each box shown is reported in _meta.dialogs[] of the )"
            R"(answer with title, text, buttons, answer and shownMs. After a server start the mode is off. No undo )"
            R"(step, no change to the project. It answers with the state now in force.",)"
            R"("inputSchema":{"additionalProperties":false,"properties":{)"
            R"("autoAnswer":{"default":"escape","description":"escape (the default) presses what the Escape key would )"
            R"(press - Cancel where there is one, else No, else OK - which is exactly the answer a call gives without )"
            R"(the mode, so error code, text and project stay the same. enter presses the default button of the box; )"
            R"(on the question about moving fixed dates that is Yes, so the command is carried out and the fixed )"
            R"(elements move along - the result then differs from a call without the mode. Ignored when visible is )"
            R"(false","enum":["escape","enter"],"type":"string"},)"
            R"("autoCloseSeconds":{"default":10,"description":"seconds a box stays on screen before the timer answers )"
            R"(it, 1 to 60 (defaults to 10); ignored when visible is false","maximum":60,"minimum":1,"type":"integer"},)"
            R"("scope":{"default":"next","description":"next (the default) holds for the next mutating call of this )"
            R"(session only and is used up by it, whether it showed a box or not; session holds until visible is set )"
            R"(to false or the session ends. Ignored when visible is false","enum":["next","session"],"type":"string"},)"
            R"("visible":{"description":"true switches the recording mode on, false switches it off. While it is on, )"
            R"(every call of this session that would show a message box in the user interface shows that same box on )"
            R"(screen, and a timer closes it","type":"boolean"}},"required":["visible"],"type":"object"},)"
            R"("name":"velmorax_session_dialogs_set","outputSchema":{"additionalProperties":false,"properties":{)"
            R"("autoAnswer":{"description":"what the timer presses: escape = Cancel, else No, else OK; enter = the )"
            R"(default button; missing while the mode is off","enum":["escape","enter"],"type":"string"},)"
            R"("autoCloseSeconds":{"description":"seconds a box stays on screen before the timer answers; missing )"
            R"(while the mode is off","type":"integer"},)"
            R"("scope":{"description":"next = the next mutating call uses the mode up, session = it holds until )"
            R"(switched off; missing while the mode is off","enum":["next","session"],"type":"string"},)"
            R"("visible":{"description":"true = the recording mode is on for this session","type":"boolean"}},)"
            R"("required":["visible"],"type":"object"},"title":"Set recording mode for message boxes"})");
        CPPUNIT_ASSERT_EQUAL(expected.serialize(), Row("velmorax_session_dialogs_set")->tool.serialize());
    }

    void testBaselineCreateDescriptor()
    {
        const CMcpJson expected = J(
            R"({"annotations":{"destructiveHint":true,"idempotentHint":false,"openWorldHint":false,"readOnlyHint":false,)"
            R"("title":"Create baseline"},"description":"Creates a baseline as a snapshot of the current state of the )"
            R"(project and selects it. With replaceAll:true the existing baselines are deleted first - that is the )"
            R"(destructive part of this tool. Switching between existing baselines goes through )"
            R"(velmorax_baseline_select, and the planned-versus-actual comparison itself through )"
            R"(velmorax_variance_report_get. Refused in a portfolio: there is no baseline there, not even per project. )"
            R"(One undo step.","inputSchema":{"additionalProperties":false,"properties":{)"
            R"("name":{"description":"name of the baseline; defaults to the project name plus a timestamp","type":"string"},)"
            R"("replaceAll":{"default":false,"description":"true = delete the existing baselines first (defaults to )"
            R"j(false)","type":"boolean"}},"required":[],"type":"object"},)j"
            R"("name":"velmorax_baseline_create","outputSchema":{"additionalProperties":false,"properties":{)"
            R"("name":{"description":"name of the created baseline","type":"string"},)"
            R"("number":{"description":"number of the created baseline","type":"integer"},)"
            R"("selection":{"additionalProperties":false,"description":"the selected baseline","properties":{)"
            R"("dynamic":{"description":"true = dynamic selection","type":"boolean"},)"
            R"("name":{"description":"name of the selected baseline; missing when none is selected","type":"string"},)"
            R"("number":{"description":"number of the selected baseline; 0 = none","type":"integer"}},)"
            R"("required":["number","dynamic"],"type":"object"},)"
            R"("uuid":{"description":"UUID of the created baseline","type":"string"}},)"
            R"("required":["number","name","uuid","selection"],"type":"object"},"title":"Create baseline"})");
        CPPUNIT_ASSERT_EQUAL(expected.serialize(), Row("velmorax_baseline_create")->tool.serialize());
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

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpViewToolsTest, "McpLayer");
