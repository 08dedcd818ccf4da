// The view tests of the MCP suite around the user's own commands: the view state a user
// changes through the view and the document, the ribbon's secondary-view commands against
// the view tools, and the resource chart below the capacity view for a selected group row.
#include "BaseCalss/capacity/StructureHelper.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseMcp/McpJson.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "Main/KalmoroView.h"
#include "Main/KalmoroViewCommands.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/WindowMessage.h"
#include "views/BaseWnd.h"
#include "views/ChartCtrl.h"

#include <cppunit/TestAssert.h>

#include <QString>

#include <cmath>
#include <initializer_list>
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

// The kind of the lower pane that shows the resource chart.
constexpr int typeControlChartAdd = 10;
// The totals row of the resource tables, a command of the view's own map.
constexpr unsigned nIdTableShowSumm = 11388;
} // namespace

void CMcpTestCase::testViewState()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Zustand")}, {"discardChanges", B(true)}}));
    ApplyView(Obj({{"name", J("employee")}}));
    CMcpJson state = Call(u"velmorax_view_state_get", Obj());
    const CMcpJson anwendungVorher = state.at("application");
    CPPUNIT_ASSERT(S(state.at("view"), "name") == "employee");
    const bool bSumm = state.at("view").at("totalsRow").as_bool();

    // The user's commands: the totals row in the view, the current-time line through the
    // document.
    SendWindowMessage(m_pKalmoroView, WM_COMMAND, MakeWParam(nIdTableShowSumm, 0), 0);
    state = Call(u"velmorax_view_state_get", Obj());
    CPPUNIT_ASSERT(state.at("view").at("totalsRow").as_bool() == !bSumm);
    const bool bNow = state.at("application").at("currentTimeLine").as_bool();
    CPPUNIT_ASSERT(m_pKalmoroDoc->OnCmdMsg(CKalmoroViewCommands::nIdDrawNowTime, CN_COMMAND, false));
    state = Call(u"velmorax_view_state_get", Obj());
    CPPUNIT_ASSERT(state.at("application").at("currentTimeLine").as_bool() == !bNow);

    // What was read, applied back, is what is read again.
    const CMcpJson zustandA = Call(u"velmorax_view_state_get", Obj());
    Call(u"velmorax_view_state_apply", Obj({{"view", Obj({{"name", J("role")}, {"totalsRow", B(!bSumm)}})},
                                            {"timescale", Obj({{"level", N(13)}})},
                                            {"application", Obj({{"labels", B(false)}})}}));
    const CMcpJson zustandB = Call(u"velmorax_view_state_apply", zustandA);
    CPPUNIT_ASSERT(McpJsonSerialize(zustandB) == McpJsonSerialize(zustandA));
    CPPUNIT_ASSERT(McpJsonSerialize(Call(u"velmorax_view_state_get", Obj())) == McpJsonSerialize(zustandA));
    CPPUNIT_ASSERT(McpJsonSerialize(Call(u"velmorax_view_state_apply", zustandA)) == McpJsonSerialize(zustandA));

    // One undo takes the view back, not the program-wide switch.
    const bool bNow2 = zustandA.at("application").at("currentTimeLine").as_bool();
    Call(u"velmorax_view_state_apply",
         Obj({{"view", Obj({{"name", J("team")}})}, {"application", Obj({{"currentTimeLine", B(!bNow2)}})}}));
    Call(u"velmorax_history_undo", Obj());
    state = Call(u"velmorax_view_state_get", Obj());
    CPPUNIT_ASSERT(S(state.at("view"), "name") == "employee");
    CPPUNIT_ASSERT(state.at("application").at("currentTimeLine").as_bool() == !bNow2);

    // Refusals.
    ApplyView(Obj({{"taskChart", B(false)}}));
    Call(u"velmorax_view_state_apply", Obj({{"application", Obj({{"criticalPath", B(true)}})}}), 0);
    ApplyView(Obj({{"name", J("gantt")}, {"totalsRow", B(true)}}), 0);
    Call(u"velmorax_view_state_apply", Obj({{"application", Obj({{"tooltips", Obj({{"quatsch", B(true)}})}})}}), 0);
    Call(u"velmorax_view_state_apply", Obj(), 0);
    const CMcpJson vorAlt = Call(u"velmorax_view_state_get", Obj());
    ApplyView(Obj({{"struktur", Arr({})}, {"darstellung", J("absolut")}}), 0);
    CPPUNIT_ASSERT_MESSAGE("ein abgelehnter Aufruf darf den Darstellungszustand nicht anfassen",
                           McpJsonSerialize(Call(u"velmorax_view_state_get", Obj())) == McpJsonSerialize(vorAlt));
    ApplyTimeFilter(Obj({{"aktiv", B(false)}}), 0);

    Call(u"velmorax_view_state_apply", zustandA);
    Call(u"velmorax_view_state_apply", Obj({{"application", anwendungVorher}}));
    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}

void CMcpTestCase::testZusatzansichtRibbon()
{
    const auto senden = [this](unsigned nId) {
        SendWindowMessage(m_pKalmoroView, WM_COMMAND, MakeWParam(nId, 0), 0);
        PumpMessages();
    };
    const auto lesen = [this] { return Call(u"velmorax_view_state_get", Obj()); };
    const auto zusatzansicht = [&lesen] { return S(lesen().at("view"), "secondaryView"); };
    const auto layout = [this] { return m_pKalmoroDoc->m_pBase->GetControlConfig(true); };
    const CMcpJson reset = Obj({{"name", J("gantt")}, {"secondaryView", J("none")}});

    Call(u"velmorax_project_create", Obj({{"name", J("MCP Ribbon-Zusatzansicht")}, {"discardChanges", B(true)}}));
    ApplyView(reset);

    // Each secondary view is a toggle.
    static const struct {
        unsigned nId;
        const char* pszName;
    } zusatz[] = {{11172, "resource_chart"}, {11173, "cost_chart"}};
    for (const auto& row : zusatz) {
        senden(row.nId);
        CPPUNIT_ASSERT(zusatzansicht() == row.pszName);
        senden(row.nId);
        CPPUNIT_ASSERT(zusatzansicht() == "none");
    }
    ApplyView(Obj({{"name", J("role")}, {"secondaryView", J("none")}}));
    senden(11171);
    CPPUNIT_ASSERT(zusatzansicht() == "gantt_chart");
    senden(11171);
    CPPUNIT_ASSERT(zusatzansicht() == "none");

    // The resource type of the chart: the state's name and the layout record's values.
    ApplyView(reset);
    senden(11172);
    static const struct {
        unsigned nId;
        const char* pszName;
        int typeControl;
    } diagramm[] = {{11176, "team", 5}, {11180, "machine", 9}};
    for (const auto& row : diagramm) {
        int typeStructure = -1;
        CPPUNIT_ASSERT(CStructureHelper::GetChartStructure(row.typeControl, typeStructure));
        senden(row.nId);
        const std::string strIst = S(lesen().at("view"), "secondaryChart");
        CPPUNIT_ASSERT_MESSAGE(QStringLiteral("secondaryChart nach Ribbon-Kommando: erwartet '%1', tatsaechlich '%2'")
                                   .arg(QString::fromUtf8(row.pszName), QString::fromStdString(strIst))
                                   .toStdString(),
                               strIst == row.pszName);
        CPPUNIT_ASSERT(layout()->m_typeChartCtrl == row.typeControl);
        CPPUNIT_ASSERT(layout()->m_typeStructure == typeStructure);
    }

    // The ribbon and the tool make one state.
    ApplyView(reset);
    senden(11172);
    senden(11176);
    const CMcpJson ueberRibbon = lesen();
    const int typeAddRibbon = layout()->m_typeControl;
    const int typeChartRibbon = layout()->m_typeChartCtrl;
    const int typeStrukturRibbon = layout()->m_typeStructure;
    ApplyView(reset);
    ApplyView(Obj({{"secondaryView", J("resource_chart")}, {"secondaryChart", J("team")}}));
    CPPUNIT_ASSERT_MESSAGE("Ribbon und Werkzeug muessen denselben Darstellungszustand erzeugen",
                           McpJsonSerialize(lesen()) == McpJsonSerialize(ueberRibbon));
    CPPUNIT_ASSERT(layout()->m_typeControl == typeAddRibbon);
    CPPUNIT_ASSERT(layout()->m_typeChartCtrl == typeChartRibbon);
    CPPUNIT_ASSERT(layout()->m_typeStructure == typeStrukturRibbon);

    // Each command is one undo step.
    ApplyView(reset);
    senden(11173);
    CPPUNIT_ASSERT(zusatzansicht() == "cost_chart");
    Call(u"velmorax_history_undo", Obj());
    CPPUNIT_ASSERT(zusatzansicht() == "none");
    senden(11172);
    senden(11176);
    senden(11180);
    CPPUNIT_ASSERT(S(lesen().at("view"), "secondaryChart") == "machine");
    Call(u"velmorax_history_undo", Obj());
    const CMcpJson zurueck = lesen();
    CPPUNIT_ASSERT(S(zurueck.at("view"), "secondaryView") == "resource_chart");
    CPPUNIT_ASSERT(S(zurueck.at("view"), "secondaryChart") == "team");

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}

void CMcpTestCase::testDiagrammGruppenzeile()
{
    const auto leeren = [] { PumpMessages(); };
    const auto kapazitaetsansicht = [this, &leeren](std::initializer_list<const char*> ebenen) {
        std::vector<CMcpJson> gruppierung;
        for (const char* psz : ebenen)
            gruppierung.push_back(J(psz));
        ApplyView(Obj({{"name", J("employee_capacity")},
                       {"grouping", Arr(std::move(gruppierung))},
                       {"secondaryView", J("resource_chart")}}));
        Call(u"velmorax_outline_apply", Obj({{"outline", J("expanded")}}));
        leeren();
    };
    const auto diagramm = [this]() -> CChartCtrl* {
        CBaseWnd* pWnd = m_pKalmoroView->GetViewWindow();
        CPPUNIT_ASSERT(pWnd);
        CBaseCtrl* pCtrl = pWnd->GetLowerChartCtrl();
        CPPUNIT_ASSERT(pCtrl && pCtrl->GetTypeCtrl() == typeControlChartAdd);
        auto* pChart = dynamic_cast<CChartCtrl*>(pCtrl);
        CPPUNIT_ASSERT(pChart);
        return pChart;
    };

    Call(u"velmorax_project_create", Obj({{"name", J("MCP Gruppenzeile")}, {"discardChanges", B(true)}}));
    const std::string strUuid =
        S(Call(u"velmorax_task_create", Obj({{"name", J("Montage")}, {"durationHours", N(16)}})), "uuid");
    const CMcpJson pool = ListPoolRoles();
    CPPUNIT_ASSERT(pool.at("roles").size() > 0);
    const int nRolle = pool.at("roles").at(0).at("id").as_integer();
    Call(u"velmorax_task_role_assignment_set",
         Obj({{"taskUuid", J(strUuid.c_str())}, {"roleId", N(nRolle)}, {"quantity", N(2)}}));
    const CMcpJson zeile = Obj({{"row", Obj({{"roleId", N(nRolle)}})}});
    const auto rolleAuswaehlen = [this, &zeile, &leeren] {
        CPPUNIT_ASSERT(Call(u"velmorax_row_selection_apply", zeile).at("selected").as_bool());
        leeren();
    };
    CBase* pBase = m_pKalmoroDoc->m_pBase;

    // The role as a leaf row.
    kapazitaetsansicht({"role"});
    rolleAuswaehlen();
    CPPUNIT_ASSERT(pBase->m_pResourceInfo);
    CPPUNIT_ASSERT(!pBase->IsChartAllVisible());
    CPPUNIT_ASSERT(diagramm()->GetAll().IsEmpty());
    CPPUNIT_ASSERT(!diagramm()->GetOverflow().IsEmpty());
    const double dBlatt = diagramm()->GetValueRange();

    // The same role as the group row of a grouping by role and project.
    kapazitaetsansicht({"role", "project"});
    rolleAuswaehlen();
    CPPUNIT_ASSERT(!pBase->m_pResourceInfo && pBase->m_pResourceNode);
    CPPUNIT_ASSERT_MESSAGE("Gruppenzeile markiert, violette Reihe trotzdem sichtbar", !pBase->IsChartAllVisible());
    CPPUNIT_ASSERT_MESSAGE("Gruppenzeile markiert, violette Reihe trotzdem aufgebaut", diagramm()->GetAll().IsEmpty());
    CPPUNIT_ASSERT(!diagramm()->GetOverflow().IsEmpty());
    const double dGruppe = diagramm()->GetValueRange();
    CPPUNIT_ASSERT_MESSAGE(
        QString::asprintf("Diagrammmaximum der Gruppenzeile %.3f, der Blattzeile %.3f", dGruppe, dBlatt).toStdString(),
        std::fabs(dGruppe - dBlatt) < 0.001);

    // Shown again without a selection: the curve of all resources.
    ApplyView(Obj({{"name", J("gantt")}}));
    kapazitaetsansicht({"role"});
    CPPUNIT_ASSERT(!pBase->IsResourceRowSelected());
    CPPUNIT_ASSERT(pBase->IsChartAllVisible());
    CPPUNIT_ASSERT(!diagramm()->GetAll().IsEmpty());
    CPPUNIT_ASSERT(diagramm()->GetValueRange() >= dBlatt);

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}
