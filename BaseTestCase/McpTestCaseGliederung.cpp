// The view tests of the MCP suite on the rows and columns of a view: how far a resource view
// is expanded (states, steps, restoring, single group rows), the row selection on a row of
// the outline, and the column list beside the chart.
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseMcp/McpJson.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestHelperJson.h"

#include <cppunit/TestAssert.h>

#include <QString>
#include <algorithm>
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

QString T(const CMcpJson& value)
{
    return McpJsonSerialize(value);
}

// The largest "level" of the rows; 0 when none lies deeper.
int TiefsteEbene(const CMcpJson& rows)
{
    int nTiefe = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        nTiefe = std::max(nTiefe, rows.at(i).at("level").as_integer());
    return nTiefe;
}

// Whether one row is the other's parent: one level above it, every coordinate of the parent
// standing in the child with the same value.
bool IstElter(const CMcpJson& elter, const CMcpJson& kind)
{
    if (kind.at("level").as_integer() != elter.at("level").as_integer() + 1)
        return false;
    for (const auto& member : elter.as_object()) {
        if (member.first == "level")
            continue;
        const CMcpJson* pWert = McpJsonFind(kind, member.first);
        if (!pWert || T(*pWert) != T(member.second))
            return false;
    }
    return true;
}

bool EnthaeltZeile(const CMcpJson& rows, const CMcpJson& zeile)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        if (T(rows.at(i)) == T(zeile))
            return true;
    }
    return false;
}
} // namespace

const CMcpJson* McpFindSpalte(const CMcpJson& answer, QStringView strName)
{
    const CMcpJson& columns = answer.at("columns");
    if (columns.size() == 0)
        return nullptr;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (McpQString(columns.at(i).at("name").as_string()) == strName)
            return &columns.at(i);
    }
    return nullptr;
}

void McpVergleicheSpalten(const CMcpJson& links, const CMcpJson& rechts)
{
    CPPUNIT_ASSERT(S(links, "view") == S(rechts, "view"));
    CPPUNIT_ASSERT(links.at("columns").size() == rechts.at("columns").size());
    for (size_t i = 0; i < links.at("columns").size(); ++i) {
        const CMcpJson& spalteLinks = links.at("columns").at(i);
        const CMcpJson& spalteRechts = rechts.at("columns").at(i);
        const std::string strName = S(spalteLinks, "name");
        CPPUNIT_ASSERT_MESSAGE(strName, strName == S(spalteRechts, "name"));
        CPPUNIT_ASSERT_MESSAGE(strName, spalteLinks.at("visible").as_bool() == spalteRechts.at("visible").as_bool());
    }
}

void CMcpTestCase::testGliederung()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Gliederung")}, {"discardChanges", B(true)}}));
    const std::string strUuid =
        S(Call(u"velmorax_task_create", Obj({{"name", J("Vorgang A")}, {"durationHours", N(16)}})), "uuid");
    const CMcpJson rollen = ListPoolRoles().at("roles");
    CPPUNIT_ASSERT(rollen.size() >= 2);
    for (size_t i = 0; i < 2; ++i)
        Call(u"velmorax_task_role_assignment_set",
             Obj({{"taskUuid", J(strUuid.c_str())}, {"roleId", rollen.at(i).at("id")}, {"quantity", N(1)}}));

    // The Gantt view has no outline and no row selection.
    ApplyView(Obj({{"name", J("gantt")}}));
    Call(u"velmorax_outline_get", Obj(), 0);
    Call(u"velmorax_row_selection_get", Obj(), 0);

    ApplyView(Obj({{"name", J("role")}}));
    const CMcpJson auf = Call(u"velmorax_outline_apply", Obj({{"outline", J("expanded")}}));
    CPPUNIT_ASSERT(S(auf, "outline") == "expanded");
    CPPUNIT_ASSERT(auf.at("openRows").size() >= 1);
    CPPUNIT_ASSERT(auf.at("levels").size() >= 1);
    CPPUNIT_ASSERT_MESSAGE("wer 'expanded' meldet, darf nichts mehr aufzuklappen haben",
                           !auf.at("canExpand").as_bool());
    CPPUNIT_ASSERT(auf.at("canCollapse").as_bool());
    const CMcpJson nochmal = Call(u"velmorax_outline_apply", Obj({{"outline", J("step_expand")}}));
    CPPUNIT_ASSERT_MESSAGE("nach 'expanded' ist step_expand wirkungslos",
                           nochmal.at("openRows").size() == auf.at("openRows").size());
    const CMcpJson gelesen = Call(u"velmorax_outline_get", Obj());
    CPPUNIT_ASSERT(S(gelesen, "outline") == "expanded");
    CPPUNIT_ASSERT(gelesen.at("openRows").size() == auf.at("openRows").size());
    const int nMaxEbene = TiefsteEbene(auf.at("openRows"));
    CPPUNIT_ASSERT_MESSAGE("im aufgeklappten Zustand steht jede Gruppierungsebene in openRows",
                           nMaxEbene == int(auf.at("levels").size()) - 1);
    const QString strReportAuf = CallReport();

    const CMcpJson zu = Call(u"velmorax_outline_apply", Obj({{"outline", J("collapsed")}}));
    CPPUNIT_ASSERT(S(zu, "outline") == "collapsed");
    CPPUNIT_ASSERT(zu.at("openRows").size() == 0);
    CPPUNIT_ASSERT(zu.at("openRows").size() != auf.at("openRows").size());
    CPPUNIT_ASSERT(CallReport() == strReportAuf);

    const CMcpJson ebene1 = Call(u"velmorax_outline_apply", Obj({{"outline", J("level_1")}}));
    CPPUNIT_ASSERT(ebene1.at("openRows").size() >= 1);
    CPPUNIT_ASSERT(ebene1.at("openRows").size() <= auf.at("openRows").size());
    for (size_t i = 0; i < ebene1.at("openRows").size(); ++i)
        CPPUNIT_ASSERT(ebene1.at("openRows").at(i).at("level").as_integer() == 0);
    const CMcpJson schritt = Call(u"velmorax_outline_apply", Obj({{"outline", J("step_collapse")}}));
    CPPUNIT_ASSERT(schritt.at("openRows").size() < ebene1.at("openRows").size());

    // A state comes back from its open rows.
    Call(u"velmorax_outline_apply", Obj({{"outline", J("expanded")}}));
    const CMcpJson vorher = Call(u"velmorax_outline_get", Obj());
    Call(u"velmorax_outline_apply", Obj({{"outline", J("collapsed")}}));
    const CMcpJson zurueck = Call(u"velmorax_outline_apply", Obj({{"openRows", vorher.at("openRows")}}));
    CPPUNIT_ASSERT(zurueck.at("openRows").size() == vorher.at("openRows").size());
    CPPUNIT_ASSERT(S(zurueck, "outline") == S(vorher, "outline"));
    CPPUNIT_ASSERT(T(zurueck.at("openRows")) == T(vorher.at("openRows")));

    // Exactly one of the two ways.
    Call(u"velmorax_outline_apply", Obj({{"outline", J("expanded")}, {"openRows", vorher.at("openRows")}}), 0);
    Call(u"velmorax_outline_apply", Obj(), 0);

    // A row of the outline selected and read back.
    const CMcpJson zeile = vorher.at("openRows").at(0);
    const CMcpJson auswahl = Call(u"velmorax_row_selection_apply", Obj({{"row", zeile}}));
    CPPUNIT_ASSERT(auswahl.at("selected").as_bool());
    const CMcpJson zurueckgelesen = Call(u"velmorax_row_selection_get", Obj());
    CPPUNIT_ASSERT(zurueckgelesen.at("selected").as_bool());
    CPPUNIT_ASSERT(T(zurueckgelesen.at("row")) == T(auswahl.at("row")));

    // Coordinates that name no row.
    const CMcpJson keine = Obj({{"roleId", N(987654)}});
    Call(u"velmorax_row_selection_apply", Obj({{"row", keine}}), 0);
    Call(u"velmorax_outline_apply", Obj({{"openRows", Arr({keine})}}), 0);

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}

void CMcpTestCase::testGliederungZeile()
{
    const auto zeileAnwenden = [this](const CMcpJson& zeile, const char* pszAktion, int bSuccess = 1) {
        return Call(u"velmorax_outline_row_apply", Obj({{"row", zeile}, {"action", J(pszAktion)}}), bSuccess);
    };

    Call(u"velmorax_project_create", Obj({{"name", J("MCP Gliederung Zeile")}, {"discardChanges", B(true)}}));
    const std::string strUuid =
        S(Call(u"velmorax_task_create", Obj({{"name", J("Vorgang A")}, {"durationHours", N(16)}})), "uuid");

    // Two employees whose first roles differ.
    const CMcpJson mitarbeiter = Call(u"velmorax_resource_pool_catalog_list", Obj()).at("employees");
    int nErster = -1;
    int nZweiter = -1;
    for (size_t i = 0; i < mitarbeiter.size() && nZweiter < 0; ++i) {
        const CMcpJson* pRollen = McpJsonFind(mitarbeiter.at(i), std::string("roleIds"));
        if (!pRollen || pRollen->size() == 0)
            continue;
        if (nErster < 0)
            nErster = int(i);
        else if (T(pRollen->at(0)) != T(mitarbeiter.at(size_t(nErster)).at("roleIds").at(0)))
            nZweiter = int(i);
    }
    CPPUNIT_ASSERT(nZweiter >= 0);
    for (const int n : {nErster, nZweiter})
        Call(u"velmorax_task_employee_assignment_set", Obj({{"taskUuid", J(strUuid.c_str())},
                                                            {"employeeId", mitarbeiter.at(size_t(n)).at("id")},
                                                            {"quantity", N(1)}}));

    ApplyView(Obj({{"name", J("employee")}}));
    ApplyView(Obj({{"grouping", Arr({J("role"), J("project"), J("employee")})}}));
    const CMcpJson alle = Call(u"velmorax_outline_apply", Obj({{"outline", J("expanded")}})).at("openRows");
    CPPUNIT_ASSERT_MESSAGE(
        "Mitarbeiteransicht ohne Zeilen - Zuordnungen ohne Last im Vorgangszeitraum (Abwesenheit im Pool?)",
        alle.size() >= 2);

    // The first parent and child among the open rows.
    int nElter = -1;
    int nKind = -1;
    for (size_t p = 0; p < alle.size() && nKind < 0; ++p) {
        for (size_t c = 0; c < alle.size() && nKind < 0; ++c) {
            if (c != p && IstElter(alle.at(p), alle.at(c))) {
                nElter = int(p);
                nKind = int(c);
            }
        }
    }
    CPPUNIT_ASSERT(nKind >= 0);
    const CMcpJson elter = alle.at(size_t(nElter));
    const CMcpJson kind = alle.at(size_t(nKind));

    // Resource views only; the employee view keeps its grouping meanwhile.
    ApplyView(Obj({{"name", J("gantt")}}));
    zeileAnwenden(elter, "expand", 0);
    ApplyView(Obj({{"name", J("employee")}}));

    const CMcpJson zu = Call(u"velmorax_outline_apply", Obj({{"outline", J("collapsed")}}));
    CPPUNIT_ASSERT(zu.at("openRows").size() == 0);
    const CMcpJson auf = zeileAnwenden(elter, "expand");
    CPPUNIT_ASSERT(auf.at("openRows").size() == 1);
    CPPUNIT_ASSERT(T(auf.at("openRows").at(0)) == T(elter));
    int nAussen = 0;
    for (size_t i = 0; i < alle.size(); ++i)
        nAussen += alle.at(i).at("level").as_integer() == 0 ? 1 : 0;
    CPPUNIT_ASSERT(S(auf, "outline") == (nAussen > 1 ? "mixed" : "level_1"));
    const CMcpJson gelesen = Call(u"velmorax_outline_get", Obj());
    CPPUNIT_ASSERT(T(gelesen.at("openRows")) == T(auf.at("openRows")));
    const CMcpJson nochmal = zeileAnwenden(elter, "expand");
    CPPUNIT_ASSERT(T(nochmal.at("openRows")) == T(auf.at("openRows")));

    // Every outermost row opened one by one: the state "level_1".
    for (size_t i = 0; i < alle.size(); ++i) {
        if (alle.at(i).at("level").as_integer() == 0)
            zeileAnwenden(alle.at(i), "expand");
    }
    const CMcpJson einzeln = Call(u"velmorax_outline_get", Obj());
    const CMcpJson ebene1 = Call(u"velmorax_outline_apply", Obj({{"outline", J("level_1")}}));
    CPPUNIT_ASSERT(T(einzeln.at("openRows")) == T(ebene1.at("openRows")));
    CPPUNIT_ASSERT(S(einzeln, "outline") == S(ebene1, "outline"));

    // A child opened and closed below its open parent.
    const CMcpJson mitKind = zeileAnwenden(kind, "expand");
    CPPUNIT_ASSERT(mitKind.at("openRows").size() == ebene1.at("openRows").size() + 1);
    const bool bKindOffen = EnthaeltZeile(mitKind.at("openRows"), kind);
    CPPUNIT_ASSERT(bKindOffen);
    const CMcpJson ohneKind = zeileAnwenden(kind, "collapse");
    CPPUNIT_ASSERT(T(ohneKind.at("openRows")) == T(ebene1.at("openRows")));

    // The closed parent hides its open child, which cannot be addressed then, and shows it
    // closed when opened again.
    zeileAnwenden(kind, "expand");
    const CMcpJson elterZu = zeileAnwenden(elter, "collapse");
    for (size_t i = 0; i < elterZu.at("openRows").size(); ++i) {
        CPPUNIT_ASSERT(T(elterZu.at("openRows").at(i)) != T(elter));
        CPPUNIT_ASSERT(T(elterZu.at("openRows").at(i)) != T(kind));
    }
    zeileAnwenden(kind, "collapse", 0);
    const bool bKindWiederOffen = EnthaeltZeile(zeileAnwenden(elter, "expand").at("openRows"), kind);
    CPPUNIT_ASSERT(!bKindWiederOffen);

    // Level by level down from the child.
    CMcpJson zeile = kind;
    int nTiefe = 0;
    for (;;) {
        zeileAnwenden(zeile, "expand");
        ++nTiefe;
        const CMcpJson* pNaechste = nullptr;
        for (size_t i = 0; i < alle.size() && !pNaechste; ++i) {
            if (IstElter(zeile, alle.at(i)))
                pNaechste = &alle.at(i);
        }
        if (!pNaechste)
            break;
        zeile = *pNaechste;
    }
    CPPUNIT_ASSERT(nTiefe >= 1);

    // The deepest level is the last of the levels, and its rows have no children.
    const CMcpJson ebenenListe = Call(u"velmorax_outline_get", Obj()).at("levels");
    const int nTiefsteEbene = TiefsteEbene(alle);
    const int nEbenen = int(ebenenListe.size());
    CPPUNIT_ASSERT_MESSAGE(
        QString::asprintf("die Gliederung muss %d Ebenen fuehren, meldet aber nur bis Ebene %d", nEbenen, nTiefsteEbene)
            .toStdString(),
        nTiefsteEbene == nEbenen - 1);
    for (size_t i = 0; i < alle.size(); ++i) {
        if (alle.at(i).at("level").as_integer() != nEbenen - 1)
            continue;
        for (size_t j = 0; j < alle.size(); ++j)
            CPPUNIT_ASSERT(!IstElter(alle.at(i), alle.at(j)));
    }

    // Refused requests.
    zeileAnwenden(Obj({{"roleId", N(987654)}}), "expand", 0);
    Call(u"velmorax_outline_row_apply", Obj({{"row", elter}}), 0);
    Call(u"velmorax_outline_row_apply", Obj({{"action", J("expand")}}), 0);
    zeileAnwenden(elter, "toggle", 0);

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}

void CMcpTestCase::testAnsichtSpalten()
{
    const auto anwenden = [this](CMcpJson spalte, int bSuccess) {
        return Call(u"velmorax_view_columns_apply", Obj({{"columns", Arr({std::move(spalte)})}}), bSuccess);
    };
    const auto lesen = [this] { return Call(u"velmorax_view_columns_get", Obj()); };
    const auto sichtbar = [](const CMcpJson& answer, QStringView strName) {
        const CMcpJson* pSpalte = McpFindSpalte(answer, strName);
        CPPUNIT_ASSERT(pSpalte);
        return pSpalte->at("visible").as_bool();
    };
    const auto breite = [](const CMcpJson& answer, QStringView strName) {
        const CMcpJson* pSpalte = McpFindSpalte(answer, strName);
        CPPUNIT_ASSERT(pSpalte);
        return pSpalte->at("width").as_integer();
    };

    Call(u"velmorax_project_create", Obj({{"name", J("MCP Spalten")}, {"discardChanges", B(true)}}));
    Call(u"velmorax_task_create", Obj({{"name", J("Vorgang A")}, {"durationHours", N(16)}}));
    ApplyView(Obj({{"name", J("gantt")}}));

    CMcpJson gelesen = lesen();
    CPPUNIT_ASSERT(S(gelesen, "view") == "gantt");
    CPPUNIT_ASSERT(gelesen.at("columns").size() == 93);
    const CMcpJson* pNummer = McpFindSpalte(gelesen, u"id");
    CPPUNIT_ASSERT(pNummer);
    CPPUNIT_ASSERT(pNummer->at("visible").as_bool());
    CPPUNIT_ASSERT(!pNummer->at("toggleable").as_bool());
    CPPUNIT_ASSERT(!S(*pNummer, "caption").empty());
    const CMcpJson* pCode = McpFindSpalte(gelesen, u"code");
    CPPUNIT_ASSERT(pCode);
    CPPUNIT_ASSERT(!pCode->at("visible").as_bool());
    CPPUNIT_ASSERT(pCode->at("toggleable").as_bool());
    CPPUNIT_ASSERT(McpFindSpalte(gelesen, u"user_field_1"));
    CPPUNIT_ASSERT(McpFindSpalte(gelesen, u"user_field_20"));
    CPPUNIT_ASSERT(!McpFindSpalte(gelesen, u"user_field_0"));

    // Shown, widened, and the width stored in the view's layout.
    CMcpJson gesetzt = anwenden(Obj({{"name", J("code")}, {"visible", B(true)}}), 1);
    CPPUNIT_ASSERT(sichtbar(gesetzt, u"code"));
    gelesen = lesen();
    CPPUNIT_ASSERT(sichtbar(gelesen, u"code"));
    anwenden(Obj({{"name", J("code")}, {"visible", B(true)}}), 1);
    gesetzt = anwenden(Obj({{"name", J("code")}, {"width", N(130)}}), 1);
    CPPUNIT_ASSERT(breite(gesetzt, u"code") == 130);
    gelesen = lesen();
    CPPUNIT_ASSERT(breite(gelesen, u"code") == 130);
    const QString strBreiten = m_pKalmoroDoc->m_pBase->GetControlConfig(false)->m_strColumnWidths;
    const QString strSubString = strBreiten.section(u',', 4, 4);
    bool bZahl = false;
    CPPUNIT_ASSERT(strSubString.toInt(&bZahl) == 130 && bZahl);
    gesetzt = anwenden(Obj({{"name", J("code")}, {"visible", B(false)}}), 1);
    CPPUNIT_ASSERT(!sichtbar(gesetzt, u"code"));

    // Names no column of the list has, and a column that cannot be hidden.
    anwenden(Obj({{"name", J("nicht_vorhanden")}, {"visible", B(true)}}), 0);
    anwenden(Obj({{"name", J("overload")}, {"visible", B(true)}}), 0);
    anwenden(Obj({{"name", J("id")}, {"visible", B(false)}}), 0);
    anwenden(Obj({{"name", J("id")}, {"visible", B(true)}}), 1);
    CPPUNIT_ASSERT(breite(anwenden(Obj({{"name", J("id")}, {"width", N(60)}}), 1), u"id") == 60);
    // A width alone for a hidden column; shown and widened together.
    anwenden(Obj({{"name", J("code")}, {"width", N(90)}}), 0);
    gesetzt = anwenden(Obj({{"name", J("code")}, {"visible", B(true)}, {"width", N(90)}}), 1);
    CPPUNIT_ASSERT(sichtbar(gesetzt, u"code"));
    CPPUNIT_ASSERT(breite(gesetzt, u"code") == 90);
    anwenden(Obj({{"name", J("code")}}), 0);
    Call(u"velmorax_view_columns_apply", Obj({{"columns", Arr({})}}), 0);
    Call(u"velmorax_view_columns_apply", Obj(), 0);

    // Several columns in one call; an answer applied back as it stands.
    gesetzt = Call(u"velmorax_view_columns_apply",
                   Obj({{"columns", Arr({Obj({{"name", J("notes")}, {"visible", B(true)}, {"width", N(111)}}),
                                         Obj({{"name", J("code")}, {"visible", B(false)}})})}}));
    CPPUNIT_ASSERT(sichtbar(gesetzt, u"notes"));
    CPPUNIT_ASSERT(breite(gesetzt, u"notes") == 111);
    CPPUNIT_ASSERT(!sichtbar(gesetzt, u"code"));
    gelesen = lesen();
    McpVergleicheSpalten(gesetzt, gelesen);
    std::vector<CMcpJson> sichtbare;
    for (size_t i = 0; i < gelesen.at("columns").size(); ++i) {
        if (gelesen.at("columns").at(i).at("visible").as_bool())
            sichtbare.push_back(gelesen.at("columns").at(i));
    }
    gesetzt = Call(u"velmorax_view_columns_apply", Obj({{"columns", Arr(std::move(sichtbare))}}));
    McpVergleicheSpalten(gesetzt, gelesen);

    // The other views with a list, and the two without.
    ApplyView(Obj({{"name", J("time_variance")}}));
    gelesen = lesen();
    CPPUNIT_ASSERT(S(gelesen, "view") == "time_variance");
    CPPUNIT_ASSERT(McpFindSpalte(gelesen, u"deliverable"));
    const CMcpJson* pAbweichung = McpFindSpalte(gelesen, u"duration_variance");
    CPPUNIT_ASSERT(pAbweichung && pAbweichung->at("toggleable").as_bool());
    gesetzt = anwenden(Obj({{"name", J("duration_variance")}, {"visible", B(true)}, {"width", N(70)}}), 1);
    CPPUNIT_ASSERT(breite(gesetzt, u"duration_variance") == 70);

    ApplyView(Obj({{"name", J("role")}}));
    gelesen = lesen();
    CPPUNIT_ASSERT(S(gelesen, "view") == "role");
    CPPUNIT_ASSERT(gelesen.at("columns").size() == 49);
    CPPUNIT_ASSERT(McpFindSpalte(gelesen, u"total_cost"));
    CPPUNIT_ASSERT(!McpFindSpalte(gelesen, u"deliverable"));
    gesetzt = anwenden(Obj({{"name", J("notes")}, {"visible", B(true)}, {"width", N(88)}}), 1);
    CPPUNIT_ASSERT(sichtbar(gesetzt, u"notes"));
    CPPUNIT_ASSERT(breite(gesetzt, u"notes") == 88);

    ApplyView(Obj({{"name", J("employee_capacity")}}));
    gelesen = lesen();
    CPPUNIT_ASSERT(S(gelesen, "view") == "employee_capacity");
    CPPUNIT_ASSERT(McpFindSpalte(gelesen, u"shortfall"));
    anwenden(Obj({{"name", J("code")}, {"visible", B(false)}}), 1);

    for (const char* pszOhneListe : {"pert", "gantt_network"}) {
        ApplyView(Obj({{"name", J(pszOhneListe)}}));
        Call(u"velmorax_view_columns_get", Obj(), 0);
        anwenden(Obj({{"name", J("code")}, {"visible", B(true)}}), 0);
    }

    ApplyView(Obj({{"name", J("gantt")}}));
    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}
