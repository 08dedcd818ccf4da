// The view tests of the MCP suite: the time scale, the secondary view below an analysis view
// with its resource type and cost curve, the options of the resource views, and the
// properties panel, the main window's layout and the bars the frame brings back.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseMcp/McpJson.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "BaseTestCase/SelfTestData.h"
#include "Main/MainFrm.h"
#include "foundation/LockFiles.h"

#include <cppunit/TestAssert.h>

#include <QFile>
#include <QRect>

#include <string>
#include <utility>
#include <vector>

namespace
{
using McpTestJson::J;
using McpTestJson::B;
using McpTestJson::N;
using McpTestJson::Obj;
using McpTestJson::Arr;
using McpTestJson::S;

// The unit of the scale's current level.
std::string ErwarteteZeiteinheit(const CConfig* pConfig)
{
    static const char* const pszEinheiten[] = {"quarter", "month", "week", "day", "shift", "hour", "minute"};
    const int nLevel = pConfig->GetScalePosTime();
    if (nLevel == 0)
        return "year";
    if (nLevel < 1 || nLevel > 21)
        return std::string();
    return pszEinheiten[(nLevel - 1) / 3];
}
} // namespace

void CMcpTestCase::testZeitskala()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Zeitskala")}, {"discardChanges", B(true)}}));
    Call(u"velmorax_project_update",
         Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}, {"fixed", B(true)}}));
    Call(u"velmorax_task_create",
         Obj({{"name", J("Vorgang A")}, {"start", J("05.10.2026 08:00")}, {"durationHours", N(16)}}));
    const CConfig* pConfig = m_pMainFrame->GetActiveDocument()->m_pBase->m_pMainPack->GetConfig();
    CPPUNIT_ASSERT(pConfig);

    CMcpJson scale = CallZeitskala();
    CPPUNIT_ASSERT(scale.at("level").as_integer() == 10);
    CPPUNIT_ASSERT(S(scale, "unit") == "day");
    CPPUNIT_ASSERT(scale.at("subdivision").as_integer() == 1);
    CPPUNIT_ASSERT(!S(scale, "label").empty());

    for (int n = 0; n <= 21; ++n) {
        scale = Call(u"velmorax_timescale_apply", Obj({{"level", N(n)}}));
        CPPUNIT_ASSERT(scale.at("level").as_integer() == n);
        CPPUNIT_ASSERT(pConfig->GetScalePosTime() == n);
        CPPUNIT_ASSERT(S(scale, "unit") == ErwarteteZeiteinheit(pConfig));
        CPPUNIT_ASSERT(!S(scale, "label").empty());
        if (pConfig->GetScalePosTime() == 0) {
            CPPUNIT_ASSERT(!scale.has_field("subdivision"));
        } else {
            const int nTeil = scale.at("subdivision").as_integer();
            CPPUNIT_ASSERT(nTeil >= 1 && nTeil <= 3);
        }
        CPPUNIT_ASSERT(McpJsonSerialize(CallZeitskala()) == McpJsonSerialize(scale));
    }

    // By level or by unit and subdivision: the same scale.
    const CMcpJson ueberStufe = Call(u"velmorax_timescale_apply", Obj({{"level", N(8)}}));
    Call(u"velmorax_timescale_apply", Obj({{"unit", J("day")}}));
    const CMcpJson ueberEinheit = Call(u"velmorax_timescale_apply", Obj({{"unit", J("week")}, {"subdivision", N(2)}}));
    CPPUNIT_ASSERT(McpJsonSerialize(ueberStufe) == McpJsonSerialize(ueberEinheit));

    scale = Call(u"velmorax_timescale_apply", Obj({{"unit", J("month")}}));
    CPPUNIT_ASSERT(scale.at("level").as_integer() == 4);
    CPPUNIT_ASSERT(scale.at("subdivision").as_integer() == 1);
    scale = Call(u"velmorax_timescale_apply", Obj({{"unit", J("year")}}));
    CPPUNIT_ASSERT(scale.at("level").as_integer() == 0);
    CPPUNIT_ASSERT(!scale.has_field("subdivision"));

    Call(u"velmorax_timescale_apply", Obj({{"unit", J("year")}, {"subdivision", N(2)}}), 0);
    Call(u"velmorax_timescale_apply", Obj({{"level", N(22)}}), 0);
    Call(u"velmorax_timescale_apply", Obj({{"level", N(-1)}}), 0);
    Call(u"velmorax_timescale_apply", Obj({{"unit", J("jahrzehnt")}}), 0);
    Call(u"velmorax_timescale_apply", Obj({{"unit", J("week")}, {"subdivision", N(4)}}), 0);
    Call(u"velmorax_timescale_apply", Obj(), 0);
    Call(u"velmorax_timescale_apply", Obj({{"level", N(8)}, {"unit", J("week")}}), 0);
    Call(u"velmorax_timescale_apply", Obj({{"level", N(8)}, {"subdivision", N(2)}}), 0);
    CPPUNIT_ASSERT(pConfig->GetScalePosTime() == 0);
    CPPUNIT_ASSERT(CConfig::GetScalePosTimeCount() == 21);

    scale = Call(u"velmorax_timescale_apply", Obj({{"unit", J("minute")}, {"subdivision", N(3)}}));
    CPPUNIT_ASSERT(scale.at("level").as_integer() == 21);
    CPPUNIT_ASSERT(S(scale, "unit") == "minute");
    CPPUNIT_ASSERT(scale.at("subdivision").as_integer() == 3);
    CPPUNIT_ASSERT(pConfig->GetScalePosTime() == 21);

    // The scale is no part of the project's data.
    Call(u"velmorax_timescale_apply", Obj({{"level", N(0)}}));
    Call(u"velmorax_timescale_apply", Obj({{"unit", J("day")}}));
    const CMcpJson vorher = Call(u"velmorax_project_tree_get", Obj());
    Call(u"velmorax_timescale_apply", Obj({{"unit", J("hour")}, {"subdivision", N(3)}}));
    CPPUNIT_ASSERT(McpJsonSerialize(vorher) == McpJsonSerialize(Call(u"velmorax_project_tree_get", Obj())));

    // Setting the level already set adds no undo step.
    Call(u"velmorax_timescale_apply", Obj({{"level", N(12)}}));
    Call(u"velmorax_timescale_apply", Obj({{"level", N(12)}}));
    // Undo and redo put back the project's tree, the view configuration with it: looked up anew.
    Call(u"velmorax_history_undo", Obj());
    pConfig = m_pMainFrame->GetActiveDocument()->m_pBase->m_pMainPack->GetConfig();
    CPPUNIT_ASSERT(pConfig->GetScalePosTime() == 18);
    Call(u"velmorax_history_redo", Obj());
    pConfig = m_pMainFrame->GetActiveDocument()->m_pBase->m_pMainPack->GetConfig();
    CPPUNIT_ASSERT(pConfig->GetScalePosTime() == 12);

    // The scale travels with the project file.
    const QString strDatei = GetSelfTestTempFolder() + QStringLiteral("/McpZeitskalaTest.kpj");
    QFile::remove(strDatei);
    QFile::remove(GetLockFilePath(strDatei));
    const CMcpJson gespeichert =
        Call(u"velmorax_timescale_apply", Obj({{"unit", J("quarter")}, {"subdivision", N(3)}}));
    Call(u"velmorax_project_file_save_as", Obj({{"path", McpJsonString(strDatei)}}));
    Call(u"velmorax_timescale_apply", Obj({{"unit", J("minute")}}));
    Call(u"velmorax_project_file_open", Obj({{"path", McpJsonString(strDatei)}, {"discardChanges", B(true)}}));
    CPPUNIT_ASSERT(McpJsonSerialize(CallZeitskala()) == McpJsonSerialize(gespeichert));

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
    QFile::remove(strDatei);
    QFile::remove(GetLockFilePath(strDatei));
}

void CMcpTestCase::testZusatzansicht()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Zusatzansicht")}, {"discardChanges", B(true)}}));

    CMcpJson state = ApplyView(Obj({{"name", J("role")}, {"secondaryView", J("none")}}));
    CPPUNIT_ASSERT(S(state.at("view"), "secondaryView") == "none");

    // The same apply twice: two undo steps.
    const CMcpJson ganttMitDiagramm =
        Obj({{"name", J("gantt")}, {"secondaryView", J("resource_chart")}, {"secondaryChart", J("role")}});
    state = ApplyView(ganttMitDiagramm);
    CPPUNIT_ASSERT(S(state.at("view"), "name") == "gantt");
    CPPUNIT_ASSERT(S(state.at("view"), "secondaryView") == "resource_chart");
    CPPUNIT_ASSERT(S(state.at("view"), "secondaryChart") == "role");
    state = ApplyView(ganttMitDiagramm);
    CPPUNIT_ASSERT(S(state.at("view"), "secondaryView") == "resource_chart");
    CPPUNIT_ASSERT(S(state.at("view"), "secondaryChart") == "role");

    Call(u"velmorax_history_undo", Obj());
    Call(u"velmorax_history_undo", Obj());
    const CMcpJson aktuell = Call(u"velmorax_analysis_option_list", Obj()).at("currentState");
    CPPUNIT_ASSERT(aktuell.at("view").as_string() == "role");
    CPPUNIT_ASSERT(aktuell.at("secondaryView").as_string() == "none");

    state = ApplyView(Obj({{"name", J("gantt")}, {"secondaryView", J("cost_chart")}, {"costCurve", J("invoicing")}}));
    CPPUNIT_ASSERT(S(state.at("view"), "secondaryView") == "cost_chart");
    CPPUNIT_ASSERT(S(state.at("view"), "costCurve") == "invoicing");

    // The cost curve is presentation only.
    const CMcpJson vorher = Call(u"velmorax_project_tree_get", Obj());
    state = ApplyView(Obj({{"costCurve", J("payment_term")}}));
    CPPUNIT_ASSERT(S(state.at("view"), "costCurve") == "payment_term");
    CPPUNIT_ASSERT(McpJsonSerialize(Call(u"velmorax_project_tree_get", Obj())) == McpJsonSerialize(vorher));

    const CMcpJson options = Call(u"velmorax_analysis_option_list", Obj());
    CPPUNIT_ASSERT(options.at("secondaryCharts").size() == 6);
    CPPUNIT_ASSERT(options.at("costCurves").size() == 3);

    // Names that denote nothing and combinations the view does not offer.
    ApplyView(Obj({{"secondaryView", J("diagramm")}}), 0);
    for (const char* pszKey : {"name", "display", "secondaryView", "secondaryChart"})
        ApplyView(Obj({{pszKey, J("gibt_es_nicht")}}), 0);
    ApplyView(Obj({{"grouping", Arr({J("gibt_es_nicht")})}}), 0);
    ApplyView(Obj({{"secondaryView", J("resource_histogram")}}), 0);
    ApplyView(Obj({{"name", J("pert")}, {"secondaryView", J("resource_chart")}}), 0);
    ApplyView(Obj({{"secondaryView", J("cost_chart")}, {"secondaryChart", J("role")}}), 0);
    ApplyView(Obj({{"name", J("role")}, {"secondaryView", J("resource_chart")}, {"secondaryChart", J("team")}}), 0);
    ApplyView(Obj({{"secondaryView", J("resource_chart")}, {"costCurve", J("invoicing")}}), 0);
    ApplyView(Obj({{"name", J("role")}, {"capacity", B(true)}}), 0);
    ApplyView(Obj({{"name", J("role")}, {"calendarCycle", B(true)}}), 0);
    ApplyView(Obj({{"name", J("material")}, {"totalsRow", B(true)}}), 0);
    ApplyView(Obj({{"name", J("role")}, {"taskValue", B(true)}, {"aggregateTasks", B(true)}}), 0);
    // None of them changed the state.
    const CMcpJson danach = Call(u"velmorax_analysis_option_list", Obj()).at("currentState");
    CPPUNIT_ASSERT(danach.at("view").as_string() == "gantt");
    CPPUNIT_ASSERT(danach.at("secondaryView").as_string() == "cost_chart");

    // Task numbers and the aggregated task row exclude each other.
    ApplyView(Obj({{"name", J("role")}, {"taskValue", B(true)}}));
    ApplyView(Obj({{"aggregateTasks", B(true)}}), 0);
    state = ApplyView(Obj({{"taskValue", B(false)}, {"aggregateTasks", B(true)}}));
    CPPUNIT_ASSERT(state.at("view").at("aggregateTasks").as_bool());
    state = ApplyView(Obj({{"taskValue", B(true)}}));
    CPPUNIT_ASSERT_MESSAGE("Vorgangszahlen einschalten loescht die Zusammenfassung",
                           !state.at("view").at("aggregateTasks").as_bool());
    ApplyView(Obj({{"taskValue", B(false)}}));

    ApplyView(Obj({{"name", J("gantt_network")}, {"grouping", Arr({J("team")})}}), 0);

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}

void CMcpTestCase::testDialog()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Maske")}, {"discardChanges", B(true)}}));
    const std::string strPackUuid = S(Call(u"velmorax_subproject_create", Obj({{"name", J("Rohbau")}})), "uuid");
    const std::string strTaskUuid =
        S(Call(u"velmorax_task_create", Obj({{"name", J("Fundament")}, {"durationHours", N(16)}})), "uuid");

    const CMcpJson dialog = Call(u"velmorax_property_panel_open", Obj({{"uuid", J(strTaskUuid.c_str())}}));
    CPPUNIT_ASSERT(S(dialog, "type") == "task");
    CPPUNIT_ASSERT(S(dialog, "uuid") == strTaskUuid);
    CPPUNIT_ASSERT(S(dialog, "name") == "Fundament");
    CPPUNIT_ASSERT(dialog.at("infoPanelVisible").as_bool());
    CKalmoroDoc* pDoc = m_pMainFrame->GetActiveDocument();
    CPPUNIT_ASSERT(pDoc->m_pBase->m_pSelectShapes->GetCount() == 1);
    const CMcpJson& tabs = dialog.at("availableTabs");
    CPPUNIT_ASSERT(tabs.size() >= 2);
    CPPUNIT_ASSERT(tabs.at(0).as_string() == "allgemein");
    CPPUNIT_ASSERT(McpJsonSerialize(Call(u"velmorax_property_panel_get", Obj())) == McpJsonSerialize(dialog));

    const std::string strLetzter = tabs.at(tabs.size() - 1).as_string();
    CMcpJson answer =
        Call(u"velmorax_property_panel_open", Obj({{"uuid", J(strTaskUuid.c_str())}, {"tab", J(strLetzter.c_str())}}));
    CPPUNIT_ASSERT(S(answer, "activeTab") == strLetzter);
    Call(u"velmorax_property_panel_open", Obj({{"uuid", J(strTaskUuid.c_str())}, {"tab", J("gibtsnicht")}}), 0);
    CPPUNIT_ASSERT(S(Call(u"velmorax_property_panel_get", Obj()), "activeTab") == strLetzter);

    answer = Call(u"velmorax_property_panel_open", Obj({{"uuid", J(strPackUuid.c_str())}}));
    CPPUNIT_ASSERT(S(answer, "type") == "subproject");
    CPPUNIT_ASSERT(S(answer, "uuid") == strPackUuid);
    answer = Call(u"velmorax_property_panel_open", Obj());
    CPPUNIT_ASSERT(S(answer, "type") == "project");
    Call(u"velmorax_property_panel_open", Obj({{"uuid", J("gibt-es-nicht")}}), 0);

    answer = Call(u"velmorax_property_panel_close", Obj());
    CPPUNIT_ASSERT(S(answer, "type") == "info");
    CPPUNIT_ASSERT(!answer.has_field("uuid"));
    answer = Call(u"velmorax_property_panel_close", Obj());
    CPPUNIT_ASSERT(S(answer, "type") == "info");

    // The panel changes nothing and leaves no undo step.
    const CMcpJson vorher = Call(u"velmorax_project_tree_get", Obj());
    Call(u"velmorax_property_panel_open", Obj({{"uuid", J(strTaskUuid.c_str())}}));
    Call(u"velmorax_property_panel_close", Obj());
    CPPUNIT_ASSERT(McpJsonSerialize(Call(u"velmorax_project_tree_get", Obj())) == McpJsonSerialize(vorher));
    Call(u"velmorax_history_undo", Obj());
    CPPUNIT_ASSERT(Call(u"velmorax_project_tree_get", Obj()).at("elements").size() == 1);

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}

void CMcpTestCase::testZusatzansichtWechsel()
{
    // View types the resource chart shows: the employee and material tables, or none.
    constexpr int typeControlTableEmployee = 6;
    constexpr int typeControlTableMaterial = 7;
    constexpr int typeControlDummy = CControlConfig::nViewTypeNone;
    const auto diagrammTyp = [this] {
        return m_pMainFrame->GetActiveDocument()->m_pBase->GetControlConfig(true)->m_typeChartCtrl;
    };
    const CMcpJson mitarbeiter =
        Obj({{"name", J("gantt")}, {"secondaryView", J("resource_chart")}, {"secondaryChart", J("employee")}});
    const CMcpJson kosten = Obj({{"secondaryView", J("cost_chart")}});

    Call(u"velmorax_project_create", Obj({{"name", J("MCP Zusatzansicht-Wechsel")}, {"discardChanges", B(true)}}));
    ApplyView(mitarbeiter);
    CPPUNIT_ASSERT(diagrammTyp() == typeControlTableEmployee);
    CMcpJson state = ApplyView(kosten);
    CPPUNIT_ASSERT(S(state.at("view"), "secondaryView") == "cost_chart");
    CPPUNIT_ASSERT_MESSAGE(
        "Der Zustand ohne gewaehlte Ressourcenart muss eintreten, sonst prueft der Fall den Absturzweg nicht",
        diagrammTyp() == typeControlDummy);

    // Back from the cost chart to a resource chart.
    state = ApplyView(mitarbeiter);
    CPPUNIT_ASSERT(S(state.at("view"), "secondaryView") == "resource_chart");
    CPPUNIT_ASSERT(S(state.at("view"), "secondaryChart") == "employee");
    ApplyView(Obj({{"secondaryView", J("none")}}));
    state = ApplyView(kosten);
    CPPUNIT_ASSERT(S(state.at("view"), "secondaryView") == "cost_chart");
    state = ApplyView(
        Obj({{"name", J("gantt")}, {"secondaryView", J("resource_chart")}, {"secondaryChart", J("material")}}));
    CPPUNIT_ASSERT(S(state.at("view"), "secondaryChart") == "material");
    CPPUNIT_ASSERT(diagrammTyp() == typeControlTableMaterial);

    ApplyView(Obj({{"name", J("role")}}));
    CPPUNIT_ASSERT(S(Call(u"velmorax_view_state_get", Obj()).at("view"), "name") == "role");

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}

void CMcpTestCase::testLeistenNetz()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Leisten-Netz")}, {"discardChanges", B(true)}}));
    CMcpJson layout = Call(u"velmorax_window_layout_apply", Obj({{"infoPanel", B(true)}, {"statusBar", B(true)}}));
    CPPUNIT_ASSERT(layout.at("infoPanel").as_bool());
    CPPUNIT_ASSERT(layout.at("statusBar").as_bool());
    layout = Call(u"velmorax_window_layout_apply", Obj({{"infoPanel", B(false)}, {"statusBar", B(false)}}));
    CPPUNIT_ASSERT(!layout.at("infoPanel").as_bool());
    CPPUNIT_ASSERT(!layout.at("statusBar").as_bool());

    // The frame's safety net brings both bars back, and a second run keeps them.
    for (int nLauf = 0; nLauf < 2; ++nLauf) {
        m_pMainFrame->ShowLostBars();
        layout = Call(u"velmorax_window_layout_get", Obj());
        CPPUNIT_ASSERT(layout.at("infoPanel").as_bool());
        CPPUNIT_ASSERT(layout.at("statusBar").as_bool());
    }

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}

void CMcpTestCase::testViewLayout()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Fensterlayout")}, {"discardChanges", B(true)}}));
    const CMcpJson start = Call(u"velmorax_window_layout_get", Obj());
    // The client rectangle is the frame widget's own area, the window rectangle its frame.
    QRect rcClient = m_pMainFrame->rect();
    const QRect rcWindow = m_pMainFrame->frameGeometry();
    CPPUNIT_ASSERT(start.at("width").as_integer() == rcClient.width());
    CPPUNIT_ASSERT(start.at("height").as_integer() == rcClient.height());
    CPPUNIT_ASSERT(start.at("windowWidth").as_integer() == rcWindow.width());
    CPPUNIT_ASSERT(start.at("windowHeight").as_integer() == rcWindow.height());
    CPPUNIT_ASSERT(start.at("dpi").as_integer() >= 96);
    CPPUNIT_ASSERT(start.at("maximized").as_bool() == m_pMainFrame->isMaximized());
    CPPUNIT_ASSERT(S(start, "ribbon") == "normal" || S(start, "ribbon") == "minimized");

    CMcpJson layout = Call(u"velmorax_window_layout_apply", Obj({{"width", N(1024)}, {"height", N(640)}}));
    CPPUNIT_ASSERT(layout.at("width").as_integer() == 1024);
    CPPUNIT_ASSERT(layout.at("height").as_integer() == 640);
    CPPUNIT_ASSERT(!layout.at("maximized").as_bool());
    rcClient = m_pMainFrame->rect();
    CPPUNIT_ASSERT(rcClient.width() == 1024 && rcClient.height() == 640);
    CPPUNIT_ASSERT(McpJsonSerialize(Call(u"velmorax_window_layout_get", Obj())) == McpJsonSerialize(layout));

    // Hiding the panels and minimising the ribbon keep the client size.
    layout = Call(u"velmorax_window_layout_apply",
                  Obj({{"infoPanel", B(false)}, {"statusBar", B(false)}, {"ribbon", J("minimized")}}));
    CPPUNIT_ASSERT(!layout.at("infoPanel").as_bool());
    CPPUNIT_ASSERT(!layout.at("statusBar").as_bool());
    CPPUNIT_ASSERT(S(layout, "ribbon") == "minimized");
    CPPUNIT_ASSERT(layout.at("width").as_integer() == 1024);
    CPPUNIT_ASSERT(layout.at("height").as_integer() == 640);
    layout = Call(u"velmorax_window_layout_apply",
                  Obj({{"infoPanel", B(true)}, {"statusBar", B(true)}, {"ribbon", J("normal")}}));
    CPPUNIT_ASSERT(layout.at("infoPanel").as_bool());
    CPPUNIT_ASSERT(layout.at("statusBar").as_bool());
    CPPUNIT_ASSERT(S(layout, "ribbon") == "normal");

    Call(u"velmorax_window_layout_apply", Obj(), 0);
    Call(u"velmorax_window_layout_apply", Obj({{"width", N(1024)}}), 0);
    Call(u"velmorax_window_layout_apply", Obj({{"width", N(40000)}, {"height", N(30000)}}), 0);
    Call(u"velmorax_window_layout_apply", Obj({{"width", N(100)}, {"height", N(100)}}), 0);
    Call(u"velmorax_window_layout_apply", Obj({{"ribbon", J("weg")}}), 0);
    rcClient = m_pMainFrame->rect();
    CPPUNIT_ASSERT(rcClient.width() == 1024 && rcClient.height() == 640);

    // A layout change is no project change and no undo step.
    Call(u"velmorax_task_create", Obj({{"name", J("Vorgang A")}, {"durationHours", N(8)}}));
    const CMcpJson vorher = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT(vorher.at("elements").size() == 1);
    Call(u"velmorax_window_layout_apply", Obj({{"width", N(1100)}, {"height", N(700)}}));
    CPPUNIT_ASSERT(McpJsonSerialize(vorher) == McpJsonSerialize(Call(u"velmorax_project_tree_get", Obj())));
    Call(u"velmorax_history_undo", Obj());
    CPPUNIT_ASSERT(Call(u"velmorax_project_tree_get", Obj()).at("elements").size() == 0);

    // Back to the starting layout.
    const bool bStartMaximiert = start.at("maximized").as_bool();
    CMcpJson arguments = Obj(
        {{"infoPanel", start.at("infoPanel")}, {"statusBar", start.at("statusBar")}, {"ribbon", start.at("ribbon")}});
    if (!bStartMaximiert) {
        arguments["width"] = start.at("width");
        arguments["height"] = start.at("height");
    }
    layout = Call(u"velmorax_window_layout_apply", arguments);
    CPPUNIT_ASSERT(layout.at("infoPanel").as_bool() == start.at("infoPanel").as_bool());
    CPPUNIT_ASSERT(layout.at("statusBar").as_bool() == start.at("statusBar").as_bool());
    CPPUNIT_ASSERT(S(layout, "ribbon") == S(start, "ribbon"));
    if (bStartMaximiert) {
        m_pMainFrame->showMaximized();
        PumpMessages();
    }
    rcClient = m_pMainFrame->rect();
    CPPUNIT_ASSERT(rcClient.width() == start.at("width").as_integer());
    CPPUNIT_ASSERT(rcClient.height() == start.at("height").as_integer());
    CPPUNIT_ASSERT(m_pMainFrame->isMaximized() == bStartMaximiert);

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}
