#include "McpTestJson.h"

#include "BaseMcp/McpDisplaySchemas.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpSchemaValidator.h"
#include "BaseMcp/McpViewStateSchemas.h"

#include <cppunit/extensions/HelperMacros.h>

// The result schemas of baselines, favourite views, window, property sheet and recording
// mode, and the view state and analysis options: answers shaped as the tools give them pass;
// a missing required member, a changed type, an unlisted key or a keyword outside the enum
// fails.
namespace
{
using PfnSchema = CMcpJson (*)();

struct SValidationCase {
    const char* pszName;
    PfnSchema pfnSchema;
    const char* pszValue;
    bool bValid;
};

#define TOOLTIPS                                                                                                       \
    R"("roles":true,"teams":true,"employees":true,"material":true,"machineRoles":true,"machines":true,)"               \
    R"("customFields":false,"notes":true,"dates":true,"datesWhileDragging":false,"duration":true,"effort":true,)"      \
    R"("progress":true,"progressConflict":true,"overloadConflict":true,"availabilityConflict":true,)"                  \
    R"("balanceConflict":true,"consistencyConflict":true,"dependencyConflict":true)"
#define APPLICATION                                                                                                    \
    R"("criticalPath":true,"positionRange":false,"labels":true,"dependencies":true,"holidayType":false,)"              \
    R"("startDate":true,"finishDate":true,"statusDate":true,"currentTimeLine":false,"progressStart":false,)"           \
    R"("progressFinish":false,"milestonesInCalendar":false,"milestonesInSubproject":true,)"                            \
    R"("milestonesInResources":false,"differencesOnly":false)"
#define TASK_FILTER                                                                                                    \
    R"("taskFilter":{"active":true,"problemResourcesOnly":false,"usedResourcesOnly":true,"hideCompletedTasks":false,)" \
    R"("resources":[{"type":"employee","ids":[12,14]}],"calendarIds":[1]})"
// A view state answer; VIEW, TOOLTIPS_IN and TASK are the parts the cases vary.
#define VIEW_STATE(VIEW, TOOLTIPS_IN, TASK)                                                                            \
    "{" VIEW R"(,"timescale":{"level":10,"unit":"day","subdivision":1,"label":"Day"},)"                                \
    R"("timeFilter":{"active":false},)" TASK R"(,"baseline":{"number":0,"dynamic":false},)"                            \
    R"("application":{)" APPLICATION R"(,"tooltips":{)" TOOLTIPS_IN                                                    \
    R"(}},"note":"application switches hold for every project"})"
#define VIEW_GANTT R"("view":{"name":"gantt","secondaryView":"none"})"

const SValidationCase g_cases[] = {
    // Baselines.
    {"list without a selected baseline", McpSchemaBaselineList,
     R"({"selection":{"number":0,"dynamic":false},"plans":[]})", true},
    {"list with plans", McpSchemaBaselineList,
     R"({"selection":{"number":2,"dynamic":false,"name":"Second"},"plans":[{"number":1,"name":"First","uuid":"b1"},{"number":2,"name":"Second","uuid":"b2"}]})",
     true},
    {"selection without dynamic", McpSchemaBaselineList, R"({"selection":{"number":0},"plans":[]})", false},
    {"plan without uuid", McpSchemaBaselineList,
     R"({"selection":{"number":0,"dynamic":true},"plans":[{"number":1,"name":"First"}]})", false},
    {"select result", McpSchemaBaselineSelectResult, R"({"selection":{"number":0,"dynamic":true}})", true},
    {"select result with number as text", McpSchemaBaselineSelectResult,
     R"({"selection":{"number":"0","dynamic":true}})", false},
    {"created", McpSchemaBaselineCreated,
     R"({"number":3,"name":"Plan 2026","uuid":"b3","selection":{"number":3,"dynamic":false,"name":"Plan 2026"}})",
     true},
    {"created without selection", McpSchemaBaselineCreated, R"({"number":3,"name":"Plan 2026","uuid":"b3"})", false},
    // Favourite views.
    {"favourites with current null", McpSchemaFavoriteList,
     R"({"favorites":[{"name":"Crew","view":"employee"},{"name":"Odd","view":null}],"storage":"project","current":null})",
     true},
    {"favourites without current", McpSchemaFavoriteList, R"({"favorites":[],"storage":"user"})", true},
    {"favourites with current 0", McpSchemaFavoriteList, R"({"favorites":[],"storage":"client","current":0})", false},
    {"favourites stored elsewhere", McpSchemaFavoriteList, R"({"favorites":[],"storage":"server"})", false},
    {"favourite without name", McpSchemaFavoriteList, R"({"favorites":[{"view":"gantt"}],"storage":"project"})", false},
    // Window.
    {"window layout", McpSchemaWindowLayout,
     R"({"width":1600,"height":900,"windowWidth":1616,"windowHeight":939,"dpi":96,"maximized":false,"infoPanel":true,"statusBar":true,"ribbon":"normal"})",
     true},
    {"window layout without dpi", McpSchemaWindowLayout,
     R"({"width":1600,"height":900,"windowWidth":1616,"windowHeight":939,"maximized":false,"infoPanel":true,"statusBar":true,"ribbon":"normal"})",
     false},
    {"window layout with a hidden ribbon", McpSchemaWindowLayout,
     R"({"width":1600,"height":900,"windowWidth":1616,"windowHeight":939,"dpi":96,"maximized":false,"infoPanel":true,"statusBar":true,"ribbon":"hidden"})",
     false},
    // Property sheet.
    {"sheet while none is open", McpSchemaPropertyPanel,
     R"({"type":"other","availableTabs":[],"infoPanelVisible":false})", true},
    {"sheet of a task", McpSchemaPropertyPanel,
     R"({"type":"task","uuid":"6f1c","number":7,"name":"Dig pit","activeTab":"General","availableTabs":["General","Notes"],"infoPanelVisible":true})",
     true},
    {"sheet without infoPanelVisible", McpSchemaPropertyPanel, R"({"type":"info","availableTabs":[]})", false},
    // Recording mode.
    {"recording off", McpSchemaSessionDialogs, R"({"visible":false})", true},
    {"recording on", McpSchemaSessionDialogs,
     R"({"visible":true,"autoCloseSeconds":10,"scope":"next","autoAnswer":"escape"})", true},
    {"recording off with an unlisted key", McpSchemaSessionDialogs, R"({"visible":false,"session":"s1"})", false},
    {"recording with an unknown answer", McpSchemaSessionDialogs, R"({"visible":true,"autoAnswer":"space"})", false},
    // View state.
    {"view state of a view without a name", McpSchemaViewState,
     VIEW_STATE(R"("view":{"name":null,"secondaryView":"none"})", TOOLTIPS R"(,"all":false)", TASK_FILTER), true},
    {"view state of a grouped resource view", McpSchemaViewState,
     VIEW_STATE(
         R"("view":{"name":"employee","favorite":"Crew","grouping":["employee","project"],"display":"percent_role",)"
         R"("secondaryView":"resource_chart","secondaryChart":"machine","totalsRow":true,"taskChart":true,"taskValue":false,)"
         R"("calendarCycle":true,"aggregateTasks":false,"aggregateElements":true})",
         TOOLTIPS R"(,"all":false)", TASK_FILTER),
     true},
    {"view state without note", McpSchemaViewState,
     R"({"view":{"name":"gantt","secondaryView":"none"},"timescale":{"level":10,"label":"Day"},"timeFilter":{"active":false},)" TASK_FILTER
     R"(,"baseline":{"number":0,"dynamic":false},"application":{)" APPLICATION R"(,"tooltips":{)" TOOLTIPS
     R"(,"all":true}}})",
     false},
    {"view state whose tooltips lack all", McpSchemaViewState, VIEW_STATE(VIEW_GANTT, TOOLTIPS, TASK_FILTER), false},
    {"view state whose tooltips lack a group", McpSchemaViewState,
     VIEW_STATE(VIEW_GANTT, R"("roles":true,"all":true)", TASK_FILTER), false},
    {"grouping of five repeated levels passes the schema", McpSchemaViewState,
     VIEW_STATE(
         R"("view":{"name":"role","grouping":["role","role","team","project","machine"],"secondaryView":"none"})",
         TOOLTIPS R"(,"all":true)", TASK_FILTER),
     true},
    {"grouping with an unknown level", McpSchemaViewState,
     VIEW_STATE(R"("view":{"name":"role","grouping":["role","calendar"],"secondaryView":"none"})",
                TOOLTIPS R"(,"all":true)", TASK_FILTER),
     false},
    {"view of a favourite name", McpSchemaViewState,
     VIEW_STATE(R"("view":{"name":"Crew","secondaryView":"none"})", TOOLTIPS R"(,"all":true)", TASK_FILTER), false},
    {"task filter with an empty resource list", McpSchemaViewState,
     VIEW_STATE(
         VIEW_GANTT, TOOLTIPS R"(,"all":true)",
         R"("taskFilter":{"active":false,"problemResourcesOnly":false,"usedResourcesOnly":false,"hideCompletedTasks":false,"resources":[],"calendarIds":[]})"),
     true},
    {"resource selection without ids", McpSchemaViewState,
     VIEW_STATE(
         VIEW_GANTT, TOOLTIPS R"(,"all":true)",
         R"("taskFilter":{"active":true,"problemResourcesOnly":false,"usedResourcesOnly":false,"hideCompletedTasks":false,"resources":[{"type":"role"}],"calendarIds":[]})"),
     false},
    {"resource selection of a project status", McpSchemaViewState,
     VIEW_STATE(
         VIEW_GANTT, TOOLTIPS R"(,"all":true)",
         R"("taskFilter":{"active":true,"problemResourcesOnly":false,"usedResourcesOnly":false,"hideCompletedTasks":false,"resources":[{"type":"project_status","ids":[1]}],"calendarIds":[]})"),
     false},
    // Time scale.
    {"time scale without unit and subdivision", McpSchemaTimeScale, R"({"level":0,"label":"Year"})", true},
    {"time scale without label", McpSchemaTimeScale, R"({"level":10,"unit":"day","subdivision":1})", false},
    {"time scale of a fortnight", McpSchemaTimeScale, R"({"level":10,"unit":"fortnight","label":"Day"})", false},
    // Analysis options.
    {"options of a comparison view", McpSchemaAnalysisOptionList,
     R"({"views":[{"name":"time_variance","secondaryViews":["none"]}],"secondaryCharts":["role","team","employee","material","machine_role","machine"],)"
     R"("costCurves":["invoicing","payment_term","none"],"currentState":{"view":"time_variance","grouping":[],"secondaryView":"none",)"
     R"("baseline":{"number":0,"dynamic":true},"timeFilter":{"active":true,"from":"01.03.2026 00:00","to":""}}})",
     true},
    {"options of a resource view", McpSchemaAnalysisOptionList,
     R"({"views":[{"name":"employee","groupings":[["employee"],["employee","project"]],"displays":["absolute","fte"],)"
     R"("secondaryViews":["resource_chart","cost_chart","gantt_chart","none"]}],"secondaryCharts":[],"costCurves":[],)"
     R"("currentState":{"view":null,"display":"fte","grouping":["employee"],"secondaryView":"cost_chart","costCurve":"payment_term",)"
     R"("baseline":{"number":0,"dynamic":false},"timeFilter":{"active":false}}})",
     true},
    {"analysis view named null", McpSchemaAnalysisOptionList,
     R"({"views":[{"name":null,"secondaryViews":["none"]}],"secondaryCharts":[],"costCurves":[],)"
     R"("currentState":{"view":null,"grouping":[],"secondaryView":"none","baseline":{"number":0,"dynamic":false},"timeFilter":{"active":false}}})",
     false},
    {"state without time filter", McpSchemaAnalysisOptionList,
     R"({"views":[],"secondaryCharts":[],"costCurves":[],)"
     R"("currentState":{"view":"gantt","grouping":[],"secondaryView":"none","baseline":{"number":0,"dynamic":false}}})",
     false},
    {"secondary view of a pert chart", McpSchemaAnalysisOptionList,
     R"({"views":[{"name":"gantt","secondaryViews":["pert_chart"]}],"secondaryCharts":[],"costCurves":[],)"
     R"("currentState":{"view":"gantt","grouping":[],"secondaryView":"none","baseline":{"number":0,"dynamic":false},"timeFilter":{"active":false}}})",
     false},
};

CMcpJson ApplicationInput()
{
    return McpSchemaObject(McpSchemaApplicationProperties(1), CMcpJson::array());
}
} // namespace

class CMcpDisplaySchemasTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpDisplaySchemasTest);
    CPPUNIT_TEST(testAnswers);
    CPPUNIT_TEST(testPartialTooltipsOnInput);
    CPPUNIT_TEST(testSessionDialogsWritten);
    CPPUNIT_TEST(testTimeFilterWritten);
    CPPUNIT_TEST(testTooltipGroups);
    CPPUNIT_TEST_SUITE_END();

public:
    void testAnswers()
    {
        for (const SValidationCase& c : g_cases) {
            QString strMessage, strCode;
            const bool bValid =
                ValidateJson(c.pfnSchema(), J(c.pszValue), QStringLiteral("structuredContent"), strMessage, &strCode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + ": " + Std(strMessage), c.bValid, bValid);
        }
    }

    // The tooltip object that fails in the answer without "all" passes as input.
    void testPartialTooltipsOnInput()
    {
        QString strMessage;
        CPPUNIT_ASSERT(ValidateJson(ApplicationInput(), J(R"({"tooltips":{"roles":false}})"),
                                    QStringLiteral("arguments"), strMessage, nullptr));
        CPPUNIT_ASSERT(!ValidateJson(ApplicationInput(), J(R"({"tooltips":{"roles":false,"tasks":true}})"),
                                     QStringLiteral("arguments"), strMessage, nullptr));
    }

    void testSessionDialogsWritten()
    {
        const CMcpJson expected = J(
            R"({"type":"object","additionalProperties":false,"required":["visible"],"properties":{)"
            R"("visible":{"type":"boolean","description":"true = the recording mode is on for this session"},)"
            R"("autoCloseSeconds":{"type":"integer","description":"seconds a box stays on screen before the timer )"
            R"(answers; missing while the mode is off"},)"
            R"("scope":{"type":"string","enum":["next","session"],"description":"next = the next mutating call uses )"
            R"(the mode up, session = it holds until switched off; missing while the mode is off"},)"
            R"("autoAnswer":{"type":"string","enum":["escape","enter"],"description":"what the timer presses: escape )"
            R"(= Cancel, else No, else OK; enter = the default button; missing while the mode is off"}}})");
        CPPUNIT_ASSERT_EQUAL(expected.serialize(), McpSchemaSessionDialogs().serialize());
    }

    void testTimeFilterWritten()
    {
        const CMcpJson expected =
            J(R"j({"type":"object","additionalProperties":false,"required":["active"],"properties":{)j"
              R"j("active":{"type":"boolean","description":"true = time filter active"},)j"
              R"j("from":{"type":"string","description":"begin, DD.MM.YYYY hh:mm; only with active:true",)j"
              R"j("pattern":"^($|\\d{2}\\.\\d{2}\\.\\d{4}( \\d{2}:\\d{2})?$)"},)j"
              R"j("to":{"type":"string","description":"finish, DD.MM.YYYY hh:mm; only with active:true",)j"
              R"j("pattern":"^($|\\d{2}\\.\\d{2}\\.\\d{4}( \\d{2}:\\d{2})?$)"}}})j");
        CPPUNIT_ASSERT_EQUAL(expected.serialize(), McpSchemaTimeFilter().serialize());
    }

    // 19 groups in table order and "all": every one required in the answer, none as input.
    void testTooltipGroups()
    {
        const CMcpJson expectedNames =
            J(R"(["roles","teams","employees","material","machineRoles","machines","customFields","notes","dates",)"
              R"("datesWhileDragging","duration","effort","progress","progressConflict","overloadConflict",)"
              R"("availabilityConflict","balanceConflict","consistencyConflict","dependencyConflict","all"])");
        CPPUNIT_ASSERT_EQUAL(expectedNames.serialize(), McpSchemaTooltipGroups(0).at("required").serialize());
        CPPUNIT_ASSERT_EQUAL(size_t(0), McpSchemaTooltipGroups(1).at("required").size());
        CPPUNIT_ASSERT_EQUAL(size_t(20), McpSchemaTooltipGroups(7).at("properties").size());
    }
};

#undef VIEW_GANTT
#undef VIEW_STATE
#undef TASK_FILTER
#undef APPLICATION
#undef TOOLTIPS

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpDisplaySchemasTest, "McpLayer");
