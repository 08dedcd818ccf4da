// The view tests of the MCP suite: the secondary view below an analysis view
// with its resource type and cost curve, the options of the resource views, and the
// properties panel.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseMcp/McpJson.h"
#include "BaseTestCase/McpTestCase.h"
#include "Main/MainFrm.h"

#include <cppunit/TestAssert.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

CMcpJson J(const char* psz)
{
    return CMcpJson::string(psz);
}

CMcpJson B(bool b)
{
    return CMcpJson::boolean(b);
}

CMcpJson Obj(std::vector<std::pair<std::string, CMcpJson>> members = {})
{
    return CMcpJson::object(std::move(members));
}

CMcpJson Arr(std::vector<CMcpJson> elements)
{
    return CMcpJson::array(std::move(elements));
}

std::string S(const CMcpJson& node, const char* pszKey)
{
    return node.at(pszKey).as_string();
}

CMcpJson N(int n)
{
    return CMcpJson::number(n);
}
} // namespace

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
    CMcpJson answer = Call(u"velmorax_property_panel_open",
                           Obj({{"uuid", J(strTaskUuid.c_str())}, {"tab", J(strLetzter.c_str())}}));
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
