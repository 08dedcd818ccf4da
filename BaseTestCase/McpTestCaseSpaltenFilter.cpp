// The column and task-filter tests of the MCP suite: a column shown by the tool is filled in
// the list control like one shown by the column dialog, the order of the list's columns read
// and rearranged, the task filter of a view set, read back and refused, and the undo steps a
// task filter request takes.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseMcp/McpError.h"
#include "BaseMcp/McpJson.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "Main/KalmoroView.h"
#include "Main/MainFrm.h"
#include "controls/MultiEditListCtrlExt.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "platform/InvalidArgException.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/WindowMessage.h"
#include "views/BaseListCtrl.h"
#include "views/BaseWnd.h"
#include "views/GanttListColumn.h"
#include "views/TableListColumn.h"

#include <cppunit/TestAssert.h>

#include <QList>
#include <QString>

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

CMcpJson Name(const char* psz)
{
    return Obj({{"name", J(psz)}});
}

std::string Narrow(const QString& str)
{
    return str.toLocal8Bit().toStdString();
}

// {"columns": [one entry]}.
CMcpJson Spalte(const char* pszName, const char* pszKey, const CMcpJson& value)
{
    return Obj({{"columns", Arr({Obj({{"name", J(pszName)}, {pszKey, value}})})}});
}

// The entry of an answer's "columns" with the contract name; fails the test when none has it.
const CMcpJson& FindSpalte(const CMcpJson& antwort, const char* pszName)
{
    for (const CMcpJson& spalte : antwort.at("columns").as_array())
        if (spalte.at("name").as_string() == pszName)
            return spalte;
    CPPUNIT_FAIL(std::string("Spalte fehlt in der Antwort: ") + pszName);
    throw CInvalidArgException(QString());
}

bool Sichtbar(const CMcpJson& antwort, const char* pszName)
{
    return FindSpalte(antwort, pszName).at("visible").as_bool();
}

int Breite(const CMcpJson& antwort, const char* pszName)
{
    return FindSpalte(antwort, pszName).at("width").as_integer();
}

// The list control of the list pane of the view's current view window.
CVelmoraxListCtrlExt* McpListeDerAnsicht(CKalmoroView* pView)
{
    CBaseWnd* pWindow = pView ? pView->GetViewWindow() : nullptr;
    CBaseListCtrl* pListCtrl = dynamic_cast<CBaseListCtrl*>(pWindow ? pWindow->GetListCtrl() : nullptr);
    CPPUNIT_ASSERT(pListCtrl != nullptr);
    return &pListCtrl->GetList();
}

constexpr int nSpalteName = 3;

// The first row whose name cell reads "Vorgang A"; -1 when none does.
int McpFindZeile(const CVelmoraxListCtrlExt* pList)
{
    for (int nRow = 0; nRow < pList->GetRowCount(); ++nRow)
        if (pList->GetItemString(nRow, nSpalteName) == QStringLiteral("Vorgang A"))
            return nRow;
    return -1;
}

// The contract names of an answer's "order", in their sequence.
QList<QString> McpReihenfolge(const CMcpJson& antwort)
{
    CPPUNIT_ASSERT_MESSAGE("Die Antwort nennt kein Feld 'order'", antwort.has_field("order"));
    QList<QString> folge;
    const CMcpJson& order = antwort.at("order");
    for (size_t n = 0; n < order.size(); ++n)
        folge.append(McpQString(order.at(n).as_string()));
    return folge;
}

CMcpJson Texte(const QList<QString>& folge)
{
    std::vector<CMcpJson> texte;
    for (const QString& str : folge)
        texte.push_back(McpJsonString(str));
    return Arr(std::move(texte));
}

// The filter's member list of a kind: {"resources": [{"type": "employee", "ids": [nId]}]}.
CMcpJson Mitarbeiter(int nId)
{
    return Arr({Obj({{"type", J("employee")}, {"ids", Arr({N(nId)})}})});
}

bool GleichesJson(const CMcpJson& a, const CMcpJson& b)
{
    return McpJsonSerialize(a) == McpJsonSerialize(b);
}
} // namespace

void CMcpTestCase::testAnsichtSpalteInhalt()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Spalteninhalt")}, {"discardChanges", B(true)}}));
    const CMcpJson task = Call(u"velmorax_task_create", Obj({{"name", J("Vorgang A")}, {"durationHours", N(16)}}));
    const int nRolle = ListPoolRoles().at("roles").at(0).at("id").as_integer();
    Call(u"velmorax_task_role_assignment_set",
         Obj({{"taskUuid", task.at("uuid")}, {"roleId", N(nRolle)}, {"quantity", N(2)}}));

    ApplyView(Name("gantt"));
    constexpr int nAufwand = CGanttListColumn::COLUMN_LABOUR_INTENSITY;
    constexpr int nDauer = CGanttListColumn::COLUMN_DURATION;
    CVelmoraxListCtrlExt* pList = McpListeDerAnsicht(m_pKalmoroView);
    int nItem = McpFindZeile(pList);
    CPPUNIT_ASSERT_MESSAGE("Die Gantt-Liste fuehrt den Vorgang nicht", nItem != -1);

    CMcpJson gelesen = Call(u"velmorax_view_columns_get", Obj());
    CPPUNIT_ASSERT(!Sichtbar(gelesen, "effort"));
    CPPUNIT_ASSERT(pList->GetItemString(nItem, nAufwand).isEmpty());

    // Shown by the tool: the cells carry the model's values.
    CMcpJson gesetzt = Call(u"velmorax_view_columns_apply", Spalte("effort", "visible", B(true)));
    CPPUNIT_ASSERT(Sichtbar(gesetzt, "effort"));
    pList = McpListeDerAnsicht(m_pKalmoroView);
    nItem = McpFindZeile(pList);
    CPPUNIT_ASSERT(nItem != -1);
    const QString strAufwand = pList->GetItemString(nItem, nAufwand);
    CPPUNIT_ASSERT_MESSAGE("Die eingeblendete Aufwandsspalte bleibt leer", !strAufwand.isEmpty());
    CPPUNIT_ASSERT_MESSAGE(Narrow(strAufwand), QString(strAufwand).replace(u',', u'.').toDouble() > 0);
    CPPUNIT_ASSERT(!pList->GetColumnMetric(nAufwand).isEmpty());

    // A hand-written marker shows whether a request reloaded the list.
    const QString strDauer = pList->GetItemString(nItem, nDauer);
    CPPUNIT_ASSERT(!strDauer.isEmpty());
    pList->SetItemString(nItem, nDauer, QStringLiteral("MARKER"));
    Call(u"velmorax_view_columns_apply", Spalte("id", "width", N(60)));
    pList = McpListeDerAnsicht(m_pKalmoroView);
    CPPUNIT_ASSERT_MESSAGE("Eine reine Breitenaenderung hat die Ansicht neu geladen",
                           pList->GetItemString(nItem, nDauer) == QStringLiteral("MARKER"));
    Call(u"velmorax_view_columns_apply", Spalte("effort", "visible", B(false)));
    pList = McpListeDerAnsicht(m_pKalmoroView);
    CPPUNIT_ASSERT_MESSAGE("Eine Sichtbarkeitsaenderung hat die Ansicht nicht neu geladen",
                           pList->GetItemString(nItem, nDauer) == strDauer);
    pList->SetItemString(nItem, nDauer, QStringLiteral("MARKER"));
    Call(u"velmorax_view_columns_apply", Spalte("effort", "visible", B(false)));
    pList = McpListeDerAnsicht(m_pKalmoroView);
    CPPUNIT_ASSERT_MESSAGE("Ein wiederholter Aufruf hat die Ansicht neu geladen",
                           pList->GetItemString(nItem, nDauer) == QStringLiteral("MARKER"));
    pList->SetItemString(nItem, nDauer, strDauer);

    Call(u"velmorax_view_columns_apply", Spalte("effort", "visible", B(true)));
    pList = McpListeDerAnsicht(m_pKalmoroView);
    nItem = McpFindZeile(pList);
    CPPUNIT_ASSERT(nItem != -1);
    CPPUNIT_ASSERT(pList->GetItemString(nItem, nAufwand) == strAufwand);

    // The column dialog's path: the column's flag, the columns rebuilt, the order applied
    // again and the view asked to reload.
    auto Dialogweg = [this](bool bSichtbar) {
        CVelmoraxListCtrlExt* pListe = McpListeDerAnsicht(m_pKalmoroView);
        CVelmoraxListCtrlExt::CColumn* pSpalte = pListe->GetColumn(nAufwand);
        if (!pSpalte)
            throw CInvalidArgException(QStringLiteral("column %1").arg(nAufwand));
        pSpalte->m_bVisible = bSichtbar;
        pListe->RebuildColumns();
        pListe->SetColumnOrderText(pListe->GetColumnOrderText());
        PostWindowMessage(m_pKalmoroView, CKalmoroView::nMsgReloadCtrl, 0, 0);
        PumpMessages();
    };
    Dialogweg(false);
    Dialogweg(true);
    pList = McpListeDerAnsicht(m_pKalmoroView);
    nItem = McpFindZeile(pList);
    CPPUNIT_ASSERT(nItem != -1);
    const QString strDialogweg = pList->GetItemString(nItem, nAufwand);
    const QString strMetrik = pList->GetColumnMetric(nAufwand);
    CPPUNIT_ASSERT_MESSAGE("MCP-Weg und Dialogweg zeigen verschiedene Zellinhalte", strDialogweg == strAufwand);
    CPPUNIT_ASSERT(!strMetrik.isEmpty());

    Dialogweg(false);
    Call(u"velmorax_view_columns_apply", Spalte("effort", "visible", B(true)));
    pList = McpListeDerAnsicht(m_pKalmoroView);
    nItem = McpFindZeile(pList);
    CPPUNIT_ASSERT(nItem != -1);
    CPPUNIT_ASSERT(pList->GetItemString(nItem, nAufwand) == strDialogweg);
    CPPUNIT_ASSERT(pList->GetColumnMetric(nAufwand) == strMetrik);

    // A resource table: the start column shown by the tool is filled.
    ApplyView(Name("role"));
    pList = McpListeDerAnsicht(m_pKalmoroView);
    CPPUNIT_ASSERT_MESSAGE("Die Ressourcenansicht fuehrt keine Zeile", pList->GetItemCount() > 0);
    gelesen = Call(u"velmorax_view_columns_get", Obj());
    CPPUNIT_ASSERT(!Sichtbar(gelesen, "start_date_time"));
    gesetzt = Call(u"velmorax_view_columns_apply", Spalte("start_date_time", "visible", B(true)));
    CPPUNIT_ASSERT(Sichtbar(gesetzt, "start_date_time"));
    pList = McpListeDerAnsicht(m_pKalmoroView);
    CPPUNIT_ASSERT_MESSAGE("Die eingeblendete Terminspalte bleibt leer",
                           !pList->GetItemString(0, CTableListColumn::COLUMN_START_DATE_TIME).isEmpty());

    ApplyView(Name("gantt"));
    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}

void CMcpTestCase::testAnsichtSpaltenReihenfolge()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Spaltenreihenfolge")}, {"discardChanges", B(true)}}));
    Call(u"velmorax_task_create", Obj({{"name", J("Vorgang A")}, {"durationHours", N(16)}}));
    ApplyView(Name("gantt"));

    auto SpaltenSetzen = [this](CMcpJson request, int bSuccess) {
        return Call(u"velmorax_view_columns_apply", request, bSuccess);
    };
    auto ReihenfolgeSetzen = [&SpaltenSetzen](const QList<QString>& folge, int bSuccess) {
        return SpaltenSetzen(Obj({{"order", Texte(folge)}}), bSuccess);
    };

    CMcpJson gelesen = Call(u"velmorax_view_columns_get", Obj());
    const QList<QString> folge = McpReihenfolge(gelesen);
    CPPUNIT_ASSERT(folge.size() == 93);
    CPPUNIT_ASSERT(size_t(folge.size()) == gelesen.at("columns").size());
    for (qsizetype n = 0; n < folge.size(); ++n)
        CPPUNIT_ASSERT(folge[n] == McpQString(gelesen.at("columns").at(n).at("name").as_string()));

    CMcpJson gesetzt = ReihenfolgeSetzen(folge, 1);
    CPPUNIT_ASSERT(McpReihenfolge(gesetzt) == folge);

    // Two columns exchanged: applied in the sequence sent and read back the same.
    QList<QString> getauscht = folge;
    qsizetype nName = 0;
    qsizetype nCode = 0;
    for (qsizetype n = 0; n < getauscht.size(); ++n) {
        if (getauscht[n] == QStringLiteral("name"))
            nName = n;
        if (getauscht[n] == QStringLiteral("code"))
            nCode = n;
    }
    CPPUNIT_ASSERT(nName != nCode);
    getauscht.swapItemsAt(nName, nCode);
    gesetzt = ReihenfolgeSetzen(getauscht, 1);
    CPPUNIT_ASSERT(McpReihenfolge(gesetzt) == getauscht);
    gelesen = Call(u"velmorax_view_columns_get", Obj());
    CPPUNIT_ASSERT_MESSAGE("Die gesetzte Reihenfolge steht nicht", McpReihenfolge(gelesen) == getauscht);
    for (qsizetype n = 0; n < getauscht.size(); ++n)
        CPPUNIT_ASSERT(getauscht[n] == McpQString(gelesen.at("columns").at(n).at("name").as_string()));

    // Visibility and width belong to the column, not to its place.
    SpaltenSetzen(Obj({{"columns", Arr({Obj({{"name", J("code")}, {"visible", B(true)}, {"width", N(123)}})})}}), 1);
    ReihenfolgeSetzen(folge, 1);
    gelesen = Call(u"velmorax_view_columns_get", Obj());
    CPPUNIT_ASSERT(Sichtbar(gelesen, "code"));
    CPPUNIT_ASSERT_MESSAGE("Die Breite hat die Umsortierung nicht ueberstanden", Breite(gelesen, "code") == 123);
    Call(u"velmorax_view_columns_apply", Spalte("notes", "visible", B(false)));
    gelesen = Call(u"velmorax_view_columns_get", Obj());
    CPPUNIT_ASSERT(!Sichtbar(gelesen, "notes"));
    CPPUNIT_ASSERT(Breite(gelesen, "code") == 123);
    ReihenfolgeSetzen(getauscht, 1);
    SpaltenSetzen(Spalte("notes", "visible", B(true)), 1);
    gelesen = Call(u"velmorax_view_columns_get", Obj());
    CPPUNIT_ASSERT(Sichtbar(gelesen, "notes"));
    CPPUNIT_ASSERT_MESSAGE("Das Einblenden nach einer Umsortierung hat die Breiten vertauscht",
                           Breite(gelesen, "code") == 123);
    ReihenfolgeSetzen(folge, 1);
    SpaltenSetzen(Spalte("notes", "visible", B(false)), 1);

    // Order and columns in one request.
    gesetzt = Call(u"velmorax_view_columns_apply",
                   Obj({{"columns", Arr({Obj({{"name", J("uuid")}, {"visible", B(true)}})})}, {"order", Texte(getauscht)}}));
    CPPUNIT_ASSERT(McpReihenfolge(gesetzt) == getauscht);
    CPPUNIT_ASSERT(Sichtbar(gesetzt, "uuid"));
    ReihenfolgeSetzen(folge, 1);
    Call(u"velmorax_view_columns_apply", Spalte("uuid", "visible", B(false)));

    // Refused orders leave the arrangement.
    struct SFalsch
    {
        const char* pszFall;
        QList<QString> (*pfnMach)(QList<QString>);
    };
    static const SFalsch falsche[] = {
        {"unbekannter Name", [](QList<QString> l) { l[0] = QStringLiteral("nicht_vorhanden"); return l; }},
        {"Name doppelt", [](QList<QString> l) { l[0] = l[1]; return l; }},
        {"Spalte fehlt", [](QList<QString> l) { l.removeLast(); return l; }},
        {"leer", [](QList<QString>) { return QList<QString>(); }},
        {"Spalte der Tabellenliste", [](QList<QString> l) { l[0] = QStringLiteral("overload"); return l; }},
    };
    for (const SFalsch& fall : falsche) {
        ReihenfolgeSetzen(fall.pfnMach(folge), 0);
        CPPUNIT_ASSERT_MESSAGE(fall.pszFall, McpReihenfolge(Call(u"velmorax_view_columns_get", Obj())) == folge);
    }
    Call(u"velmorax_view_columns_apply", Obj(), 0);
    gelesen = Call(u"velmorax_view_columns_get", Obj());
    CPPUNIT_ASSERT(McpReihenfolge(gelesen) == folge);

    // The table list of the role view has an order of its own.
    ApplyView(Name("role"));
    gelesen = Call(u"velmorax_view_columns_get", Obj());
    const QList<QString> tabelle = McpReihenfolge(gelesen);
    CPPUNIT_ASSERT(tabelle.size() == 49);
    QList<QString> tabelleGetauscht = tabelle;
    tabelleGetauscht.swapItemsAt(1, 2);
    gesetzt = ReihenfolgeSetzen(tabelleGetauscht, 1);
    CPPUNIT_ASSERT(McpReihenfolge(gesetzt) == tabelleGetauscht);
    gelesen = Call(u"velmorax_view_columns_get", Obj());
    CPPUNIT_ASSERT(McpReihenfolge(gelesen) == tabelleGetauscht);
    QList<QString> mitGantt = tabelle;
    mitGantt[0] = QStringLiteral("deliverable");
    ReihenfolgeSetzen(mitGantt, 0);
    ReihenfolgeSetzen(tabelle, 1);

    // The network view has no column list.
    ApplyView(Name("pert"));
    ReihenfolgeSetzen(folge, 0);

    ApplyView(Name("gantt"));
    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}

void CMcpTestCase::testVorgangsfilter()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Vorgangsfilter")}, {"discardChanges", B(true)}}));
    ApplyView(Name("gantt"));

    CMcpJson state = Call(u"velmorax_view_state_get", Obj());
    CPPUNIT_ASSERT(state.has_field("taskFilter"));
    CMcpJson filter = state.at("taskFilter");
    CPPUNIT_ASSERT(!filter.at("active").as_bool());
    CPPUNIT_ASSERT(!filter.at("problemResourcesOnly").as_bool());
    CPPUNIT_ASSERT(!filter.at("hideCompletedTasks").as_bool());
    CPPUNIT_ASSERT(filter.at("resources").size() == 0);

    const CMcpJson katalog = Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", Arr({J("employee"), J("calendar")})}}));
    CPPUNIT_ASSERT(katalog.at("employees").size() > 1);
    CPPUNIT_ASSERT(katalog.at("calendars").size() >= 1);
    const int nErster = katalog.at("employees").at(0).at("id").as_integer();
    const int nZweiter = katalog.at("employees").at(1).at("id").as_integer();
    const int nKalender = katalog.at("calendars").at(0).at("id").as_integer();

    state = Call(u"velmorax_view_state_apply",
                 Obj({{"taskFilter", Obj({{"resources", Mitarbeiter(nErster)},
                                          {"calendarIds", Arr({N(nKalender)})},
                                          {"problemResourcesOnly", B(true)},
                                          {"hideCompletedTasks", B(true)}})}}));
    filter = state.at("taskFilter");
    CPPUNIT_ASSERT(filter.at("active").as_bool());
    CPPUNIT_ASSERT(filter.at("problemResourcesOnly").as_bool());
    CPPUNIT_ASSERT(filter.at("hideCompletedTasks").as_bool());
    CPPUNIT_ASSERT(filter.at("resources").size() == 1);
    CPPUNIT_ASSERT(filter.at("resources").at(0).at("type").as_string() == "employee");
    CPPUNIT_ASSERT(filter.at("resources").at(0).at("ids").size() == 1);
    CPPUNIT_ASSERT_EQUAL(nErster, filter.at("resources").at(0).at("ids").at(0).as_integer());
    CPPUNIT_ASSERT(filter.at("calendarIds").size() == 1);
    CPPUNIT_ASSERT_EQUAL(nKalender, filter.at("calendarIds").at(0).as_integer());

    // Applied back unchanged, answered equal.
    const CMcpJson gesetzt = filter;
    state = Call(u"velmorax_view_state_apply", Obj({{"taskFilter", gesetzt}}));
    CPPUNIT_ASSERT(GleichesJson(state.at("taskFilter"), gesetzt));

    // Naming some members changes only those; the employee list is replaced.
    state = Call(u"velmorax_view_state_apply",
                 Obj({{"taskFilter", Obj({{"resources", Mitarbeiter(nZweiter)}, {"usedResourcesOnly", B(false)}})}}));
    CPPUNIT_ASSERT(!state.at("taskFilter").at("usedResourcesOnly").as_bool());
    filter = state.at("taskFilter");
    CPPUNIT_ASSERT(filter.at("resources").size() == 1);
    CPPUNIT_ASSERT(filter.at("resources").at(0).at("ids").size() == 1);
    CPPUNIT_ASSERT_EQUAL(nZweiter, filter.at("resources").at(0).at("ids").at(0).as_integer());
    CPPUNIT_ASSERT(filter.at("calendarIds").size() == 1);
    CPPUNIT_ASSERT(filter.at("hideCompletedTasks").as_bool());
    const CMcpJson unberuehrt = filter;

    // Refused requests leave the filter.
    Call(u"velmorax_view_state_apply", Obj({{"taskFilter", Obj({{"resources", Mitarbeiter(999999)}})}}), 0);
    CPPUNIT_ASSERT_MESSAGE(Narrow(QStringLiteral("Fehlercode: ") + m_strLetzterFehlerCode),
                           m_strLetzterFehlerCode == QString(MCP_ERR_UNKNOWN_ID));
    Call(u"velmorax_view_state_apply", Obj({{"taskFilter", Obj({{"calendarIds", Arr({N(999999)})}})}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == QString(MCP_ERR_UNKNOWN_ID));
    Call(u"velmorax_view_state_apply",
         Obj({{"taskFilter", Obj({{"resources", Arr({Obj({{"type", J("project_status")}, {"ids", Arr({})}})})}})}}), 0);
    state = Call(u"velmorax_view_state_get", Obj());
    CPPUNIT_ASSERT(GleichesJson(state.at("taskFilter"), unberuehrt));

    // Each view has its own filter; a request with a view sets the filter of that view.
    state = ApplyView(Name("employee"));
    CPPUNIT_ASSERT(state.at("taskFilter").at("resources").size() == 0);
    CPPUNIT_ASSERT(!state.at("taskFilter").at("hideCompletedTasks").as_bool());
    state = ApplyView(Name("gantt"));
    CPPUNIT_ASSERT(GleichesJson(state.at("taskFilter"), unberuehrt));
    state = Call(u"velmorax_view_state_apply",
                 Obj({{"view", Name("employee")},
                      {"taskFilter", Obj({{"resources", Mitarbeiter(nErster)}, {"usedResourcesOnly", B(false)}})}}));
    CPPUNIT_ASSERT(state.at("view").at("name").as_string() == "employee");
    CPPUNIT_ASSERT(state.at("taskFilter").at("resources").size() == 1);
    CPPUNIT_ASSERT_EQUAL(nErster, state.at("taskFilter").at("resources").at(0).at("ids").at(0).as_integer());
    state = ApplyView(Name("gantt"));
    CPPUNIT_ASSERT(GleichesJson(state.at("taskFilter"), unberuehrt));

    // "active" false clears the whole filter.
    state = Call(u"velmorax_view_state_apply", Obj({{"taskFilter", Obj({{"active", B(false)}})}}));
    filter = state.at("taskFilter");
    CPPUNIT_ASSERT(!filter.at("active").as_bool());
    CPPUNIT_ASSERT(!filter.at("problemResourcesOnly").as_bool());
    CPPUNIT_ASSERT(!filter.at("hideCompletedTasks").as_bool());
    CPPUNIT_ASSERT(filter.at("resources").size() == 0);
    CPPUNIT_ASSERT(filter.at("calendarIds").size() == 0);
    CPPUNIT_ASSERT(filter.at("usedResourcesOnly").as_bool());

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}

void CMcpTestCase::testVorgangsfilterOhneSchritt()
{
    auto Elemente = [this] { return Call(u"velmorax_project_tree_get", Obj()).at("elements").size(); };
    auto Rueckgaengig = [this] {
        SendWindowMessage(m_pMainFrame, WM_COMMAND, MakeWParam(CKalmoroView::nIdEditUndo, 0), 0);
        PumpMessages();
    };
    const CMcpJson nurFilter = Obj({{"taskFilter", Obj({{"hideCompletedTasks", B(true)}})}});

    Call(u"velmorax_project_create", Obj({{"name", J("MCP Filter ohne Schritt")}, {"discardChanges", B(true)}}));
    ApplyView(Name("gantt"));
    Call(u"velmorax_task_create", Obj({{"name", J("Vorgang 115")}, {"durationHours", N(8)}}));
    CPPUNIT_ASSERT(Elemente() == 1);
    CMcpJson state = Call(u"velmorax_view_state_apply", nurFilter);
    CPPUNIT_ASSERT(state.at("taskFilter").at("hideCompletedTasks").as_bool());
    Rueckgaengig();
    CPPUNIT_ASSERT_MESSAGE("reiner Filteraufruf hat einen Undo-Schritt belegt", Elemente() == 0);

    Call(u"velmorax_task_create", Obj({{"name", J("Vorgang 115 b")}, {"durationHours", N(8)}}));
    state = Call(u"velmorax_view_state_apply",
                 Obj({{"view", Name("employee")}, {"taskFilter", Obj({{"hideCompletedTasks", B(true)}})}}));
    CPPUNIT_ASSERT(state.at("view").at("name").as_string() == "employee");
    CPPUNIT_ASSERT(state.at("taskFilter").at("hideCompletedTasks").as_bool());
    Rueckgaengig();
    CPPUNIT_ASSERT_MESSAGE("Ansicht und Filter zusammen kosteten mehr als einen Schritt", Elemente() == 1);
    Rueckgaengig();
    CPPUNIT_ASSERT(Elemente() == 0);

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}
