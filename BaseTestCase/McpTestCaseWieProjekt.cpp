// The two-project portfolio of the MCP suite ("Wie Projekt A" and "Wie Projekt B", built
// alike through the tools) and the tests on it: a person busy in the neighbour project as a
// conflict of the candidate list, and the portfolio answering the project tools as a single
// project does, within the limits of the user interface.
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestCaseProjekt.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "BaseTestCase/SelfTestData.h"
#include "foundation/LockFiles.h"
#include "foundation/StdioFileEx.h"

#include <cppunit/TestAssert.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace
{
using McpTestJson::J;
using McpTestJson::D;
using McpTestJson::Obj;
using McpTestJson::U;

// The temporary folder with its separator; the names are appended to it unchanged.
QString TempOrdner()
{
    return GetSelfTestTempFolder() + QLatin1Char('/');
}

// The project file, its lock file and the portfolio file of the two-project portfolio.
QStringList WieProjektDateien()
{
    const QString strA = TempOrdner() + QStringLiteral("McpWieProjektA.kpj");
    const QString strB = TempOrdner() + QStringLiteral("McpWieProjektB.kpj");
    return {TempOrdner() + QStringLiteral("McpWieProjekt.kpp"), strA, GetLockFilePath(strA), strB, GetLockFilePath(strB)};
}

// The "number" of the element; fails the test when the tree lacks it.
int Nummer(const CMcpJson& tree, const std::u16string& strUuid)
{
    const CMcpJson* pElement = FindeElement(tree, strUuid);
    CPPUNIT_ASSERT(pElement);
    return pElement->at("number").as_integer();
}

// The tasks below the element; fails the test when the tree lacks it.
int VorgaengeUnter(const CMcpJson& tree, const std::u16string& strUuid)
{
    const CMcpJson* pElement = FindeElement(tree, strUuid);
    CPPUNIT_ASSERT(pElement);
    return ZaehleVorgaenge(pElement->at("elements"));
}

} // namespace

// --- the two-project portfolio ---

int CMcpTestCase::BaueWieProjektPortfolio(SWieProjektBestand& bestand, int bMitarbeiterInB)
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    m_strlstWieProjektDateien = WieProjektDateien();
    bestand.strPfadKpp = TempOrdner() + QStringLiteral("McpWieProjekt.kpp");
    QFile::remove(bestand.strPfadKpp);

    static const char* const s_pszNamen[2] = {"Wie Projekt A", "Wie Projekt B"};
    static const char* const s_pszDateien[2] = {"McpWieProjektA.kpj", "McpWieProjektB.kpj"};
    int nMitarbeiter = -1;
    for (int i = 0; i < 2; ++i) {
        SWieProjekt& projekt = bestand.projekt[i];
        projekt.strPfad = TempOrdner() + QString::fromLatin1(s_pszDateien[i]);
        QFile::remove(projekt.strPfad);
        QFile::remove(GetLockFilePath(projekt.strPfad));

        projekt.strUuid = U(Call(u"velmorax_project_create", Obj({{"name", J(s_pszNamen[i])}, {"discardChanges", bTrue}})).at("uuid"));
        Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}, {"fixed", bTrue}}));
        projekt.strPackUuid = U(Call(u"velmorax_subproject_create", Obj({{"name", J("Phase")}})).at("uuid"));
        for (int n = 1; n <= 4; ++n) {
            std::vector<std::pair<std::string, CMcpJson>> members = {
                {"name", J(QString::asprintf("Vorgang %d", n))}, {"start", J("05.10.2026 08:00")}, {"durationHours", D(16)}};
            if (n >= 3)
                members.emplace_back("parentUuid", J(projekt.strPackUuid));
            projekt.strTaskUuid[n - 1] = U(Call(u"velmorax_task_create", Obj(std::move(members))).at("uuid"));
        }

        const int nRolle = ListPoolRoles().at("roles").at(0).at("id").as_integer();
        Call(u"velmorax_task_role_assignment_set",
             Obj({{"taskUuid", J(projekt.strTaskUuid[0])}, {"roleId", D(nRolle)}, {"quantity", D(1)}}));
        if (i == 0) {
            const CMcpJson answer = Call(u"velmorax_task_resource_candidate_list",
                                         Obj({{"type", J("employee")}, {"taskUuids", CMcpJson::array({J(projekt.strTaskUuid[0])})}}));
            const CMcpJson& kandidaten = answer.at("tasks").at(0).at("candidates");
            CPPUNIT_ASSERT(kandidaten.size() >= 1);
            nMitarbeiter = kandidaten.at(0).at("id").as_integer();
        } else if (bMitarbeiterInB) {
            Call(u"velmorax_task_employee_assignment_set",
                 Obj({{"taskUuid", J(projekt.strTaskUuid[0])}, {"employeeId", D(nMitarbeiter)}, {"quantity", D(1)}}));
        }
        Call(u"velmorax_project_file_save_as", Obj({{"path", J(projekt.strPfad)}, {"overwrite", bTrue}}));
    }

    {
        // Full paths in UTF-8, one a line; on this system they are absolute POSIX paths.
        CStdioFileEx file;
        CPPUNIT_ASSERT(file.Open(bestand.strPfadKpp, CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        for (const SWieProjekt& projekt : bestand.projekt)
            file.WriteText(projekt.strPfad + QLatin1Char('\n'), 65001);
        file.Close();
    }

    const CMcpJson answer = Call(u"velmorax_portfolio_file_open", Obj({{"path", J(bestand.strPfadKpp)}, {"discardChanges", bTrue}}));
    CPPUNIT_ASSERT(answer.at("portfolio").as_bool());
    CPPUNIT_ASSERT_EQUAL(size_t(2), answer.at("projects").size());
    CPPUNIT_ASSERT(U(answer.at("projects").at(0).at("uuid")) == bestand.projekt[0].strUuid);
    CPPUNIT_ASSERT(U(answer.at("projects").at(1).at("uuid")) == bestand.projekt[1].strUuid);
    return nMitarbeiter;
}

void CMcpTestCase::LoescheWieProjektPortfolio(const SWieProjektBestand& bestand)
{
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    for (const SWieProjekt& projekt : bestand.projekt) {
        QFile::remove(projekt.strPfad);
        QFile::remove(GetLockFilePath(projekt.strPfad));
    }
    QFile::remove(bestand.strPfadKpp);
    m_strlstWieProjektDateien.clear();
}

// --- a person busy in the neighbour project ---

void CMcpTestCase::testPortfolioKonflikt()
{
    SWieProjektBestand bestand;
    const int nMitarbeiter = BaueWieProjektPortfolio(bestand, 1);
    const SWieProjekt& a = bestand.projekt[0];
    const SWieProjekt& b = bestand.projekt[1];

    // Loaded together, the tasks built alike carry different numbers.
    const CMcpJson tree = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT(Nummer(tree, a.strTaskUuid[0]) != Nummer(tree, b.strTaskUuid[0]));

    struct SFall
    {
        const SWieProjekt* pProjekt;
        bool bKonflikt;
        bool bZugeordnet;
    };
    // In the portfolio the booking in B overlaps A's task; B opened alone, the person's only
    // booking is the task asked about.
    const SFall faelle[2] = {{&a, true, false}, {&b, false, true}};
    for (const SFall& fall : faelle) {
        if (fall.pProjekt == &b)
            Call(u"velmorax_project_file_open", Obj({{"path", J(b.strPfad)}, {"discardChanges", CMcpJson::boolean(true)}}));
        const CMcpJson answer = Call(u"velmorax_task_resource_candidate_list",
                                     Obj({{"type", J("employee")}, {"taskUuids", CMcpJson::array({J(fall.pProjekt->strTaskUuid[0])})}}));
        bool bGefunden = false;
        for (const CMcpJson& kandidat : answer.at("tasks").at(0).at("candidates").as_array()) {
            if (kandidat.at("id").as_integer() != nMitarbeiter)
                continue;
            if (fall.bKonflikt)
                CPPUNIT_ASSERT_MESSAGE("Belegung im Nachbarprojekt bei gleicher Vorgangsnummer ist ein Terminkonflikt",
                                       kandidat.at("scheduleConflict").as_bool());
            else
                CPPUNIT_ASSERT(!kandidat.at("scheduleConflict").as_bool());
            CPPUNIT_ASSERT_EQUAL(fall.bZugeordnet, kandidat.at("alreadyAssigned").as_bool());
            bGefunden = true;
        }
        CPPUNIT_ASSERT(bGefunden);
    }

    LoescheWieProjektPortfolio(bestand);
}

// --- the portfolio as a project ---

void CMcpTestCase::testPortfolioWieProjekt()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
    const QString strQuelle = GetSelfTestDataPath(QStringLiteral("TC/Work/Kalmoro300.xml"));
    const QString strOrdner = GetSelfTestTempFolder() + QStringLiteral("/TC/Import/");
    CPPUNIT_ASSERT(QDir().mkpath(strOrdner));
    const QString strPool = strOrdner + QStringLiteral("pool_portfolio.ist.xml");
    QFile::remove(strPool);
    CPPUNIT_ASSERT(QFile::copy(strQuelle, strPool) && QFile::setPermissions(strPool, QFile::ReadOwner | QFile::WriteOwner));

    Call(u"velmorax_resource_pool_file_select", Obj({{"path", J(strPool)}}));
    Call(u"velmorax_resource_pool_edit_open", Obj());
    const int nMaschinenrolle =
        Call(u"velmorax_resource_pool_resource_create",
             Obj({{"type", J("machine_role")}, {"fields", Obj({{"group", J("Baumaschinen")}, {"code", J("MR-1")}, {"name", J("Bagger")}})}}))
            .at("id")
            .as_integer();
    const int nMaschine =
        Call(u"velmorax_resource_pool_resource_create",
             Obj({{"type", J("machine")},
                  {"fields", Obj({{"group", J("Bagger 1")}, {"code", J("M-1")}, {"machineRoleId", D(nMaschinenrolle)}})}}))
            .at("id")
            .as_integer();
    Call(u"velmorax_resource_pool_edit_save", Obj());
    Call(u"velmorax_resource_pool_edit_close", Obj());

    SWieProjektBestand bestand;
    const int nMitarbeiter = BaueWieProjektPortfolio(bestand, 0);
    const SWieProjekt& a = bestand.projekt[0];
    const SWieProjekt& b = bestand.projekt[1];
    auto Baum = [this]() { return Call(u"velmorax_project_tree_get", Obj()).at("elements"); };
    std::u16string strParent;

    CMcpJson tree = Baum();
    CPPUNIT_ASSERT_EQUAL(size_t(2), tree.size());
    CPPUNIT_ASSERT_EQUAL(4, VorgaengeUnter(tree, a.strUuid));

    // Sorting and renumbering keep the task numbers, which are given per project.
    Call(u"velmorax_project_sort", Obj({{"criterion", J("name")}}));
    const int nNummerA = Nummer(tree, a.strTaskUuid[0]);
    const int nNummerB = Nummer(tree, b.strTaskUuid[0]);
    Call(u"velmorax_project_renumber", Obj());
    tree = Baum();
    CPPUNIT_ASSERT_EQUAL(nNummerA, Nummer(tree, a.strTaskUuid[0]));
    CPPUNIT_ASSERT_EQUAL(nNummerB, Nummer(tree, b.strTaskUuid[0]));

    // Monday holds fewer than 16 working hours, so the split time lies inside "Vorgang 1".
    Call(u"velmorax_task_split", Obj({{"uuid", J(a.strTaskUuid[0])}, {"splitTime", J("06.10.2026 08:00")}}));
    CPPUNIT_ASSERT_EQUAL(5, VorgaengeUnter(Baum(), a.strUuid));

    const std::u16string strNeuUuid =
        U(Call(u"velmorax_subproject_create", Obj({{"parentUuid", J(a.strUuid)}, {"name", J("Neu")}})).at("uuid"));
    Call(u"velmorax_subproject_create", Obj({{"name", J("Falsch")}}), 0);
    const std::u16string strNeuerVorgang = U(
        Call(u"velmorax_task_create", Obj({{"parentUuid", J(strNeuUuid)}, {"name", J("Neuer Vorgang")}, {"durationHours", D(8)}}))
            .at("uuid"));
    Call(u"velmorax_task_create", Obj({{"name", J("Falsch")}, {"durationHours", D(8)}}), 0);

    Call(u"velmorax_element_move", Obj({{"uuid", J(a.strTaskUuid[2])}, {"extractFromSubproject", bTrue}}));
    CPPUNIT_ASSERT(FindeElement(Baum(), a.strTaskUuid[2], &strParent));
    CPPUNIT_ASSERT(strParent == a.strUuid);
    Call(u"velmorax_element_move", Obj({{"uuid", J(a.strTaskUuid[1])}, {"extractFromSubproject", bTrue}}), 0);
    Call(u"velmorax_element_move", Obj({{"uuid", J(a.strTaskUuid[1])}, {"newParentUuid", J(b.strPackUuid)}}), 0);
    Call(u"velmorax_element_move", Obj({{"uuid", J(a.strTaskUuid[1])}, {"newParentUuid", J(a.strPackUuid)}}));
    tree = Baum();
    CPPUNIT_ASSERT(FindeElement(tree, a.strTaskUuid[1], &strParent));
    CPPUNIT_ASSERT(strParent == a.strPackUuid);

    Call(u"velmorax_element_move", Obj({{"uuid", J(b.strUuid)}, {"direction", J("up")}}));
    CPPUNIT_ASSERT(U(Baum().at(0).at("uuid")) == b.strUuid);
    Call(u"velmorax_element_reorder", Obj({{"orderedUuids", CMcpJson::array({J(a.strUuid), J(b.strUuid)})}}));
    CPPUNIT_ASSERT(U(Baum().at(0).at("uuid")) == a.strUuid);

    const std::u16string strGruppeUuid =
        U(Call(u"velmorax_element_subproject_group",
               Obj({{"uuids", CMcpJson::array({J(a.strTaskUuid[1]), J(a.strTaskUuid[3])})}, {"name", J("Gruppe")}}))
              .at("uuid"));
    CPPUNIT_ASSERT(FindeElement(Baum(), a.strTaskUuid[3], &strParent));
    CPPUNIT_ASSERT(strParent == strGruppeUuid);
    Call(u"velmorax_element_subproject_group", Obj({{"uuids", CMcpJson::array({J(a.strUuid), J(b.strUuid)})}, {"name", J("Falsch")}}), 0);

    Call(u"velmorax_task_dependency_create", Obj({{"predecessorUuid", J(a.strTaskUuid[2])}, {"successorUuid", J(b.strTaskUuid[2])}}), 0);
    Call(u"velmorax_task_dependency_create", Obj({{"predecessorUuid", J(a.strTaskUuid[2])}, {"successorUuid", J(a.strTaskUuid[3])}}));

    Call(u"velmorax_resource_usage_set",
         Obj({{"type", J("employee")},
              {"resourceId", D(nMitarbeiter)},
              {"assignments", CMcpJson::array({Obj({{"taskUuid", J(a.strTaskUuid[2])}, {"quantity", D(1)}})})}}));
    for (const std::u16string* pTask : {&a.strTaskUuid[2], &a.strTaskUuid[3], &b.strTaskUuid[2]}) {
        Call(u"velmorax_task_machine_role_assignment_set",
             Obj({{"taskUuid", J(*pTask)}, {"machineRoleId", D(nMaschinenrolle)}, {"quantity", D(1)}}));
        Call(u"velmorax_task_machine_assignment_set", Obj({{"taskUuid", J(*pTask)}, {"machineId", D(nMaschine)}, {"quantity", D(1)}}));
    }
    auto Teilen = [&](const std::u16string& strZweite, int bSuccess) {
        Call(u"velmorax_machine_sharing_create",
             Obj({{"type", J("machine")}, {"resourceId", D(nMaschine)}, {"taskUuids", CMcpJson::array({J(a.strTaskUuid[2]), J(strZweite)})}}),
             bSuccess);
    };
    Teilen(b.strTaskUuid[2], 0);
    Teilen(a.strTaskUuid[3], 1);

    const CMcpJson team = Obj({{"projectUuid", J(a.strUuid)}, {"teamId", D(11001)}});
    CPPUNIT_ASSERT_EQUAL(size_t(1), Call(u"velmorax_project_team_preference_set", team).at("preferredTeams").size());
    CPPUNIT_ASSERT_EQUAL(size_t(0), Call(u"velmorax_project_team_preference_remove", team).at("preferredTeams").size());
    Call(u"velmorax_project_team_preference_set", Obj({{"teamId", D(11001)}}), 0);
    Call(u"velmorax_project_team_preference_remove", Obj({{"teamId", D(11001)}}), 0);

    Call(u"velmorax_project_update", Obj({{"durationStepUnit", J("day")}, {"quantityStepUnit", J("hour")}}));
    const CMcpJson ganz = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT(ganz.at("durationStepUnit").as_string() == "day");
    CPPUNIT_ASSERT(ganz.at("quantityStepUnit").as_string() == "hour");

    Call(u"velmorax_baseline_create", Obj(), 0);
    Call(u"velmorax_project_update", Obj({{"planningVariant", D(1)}}), 0);
    Call(u"velmorax_project_update", Obj({{"categoryId", D(1)}}), 0);
    Call(u"velmorax_project_file_save_as", Obj({{"path", J(a.strPfad)}, {"overwrite", bTrue}}), 0);

    // Written back and opened again, the portfolio shows every change.
    CPPUNIT_ASSERT_EQUAL(size_t(2), Call(u"velmorax_portfolio_project_files_save", Obj()).at("saved").size());
    Call(u"velmorax_portfolio_file_open", Obj({{"path", J(bestand.strPfadKpp)}, {"discardChanges", bTrue}}));
    tree = Baum();
    CPPUNIT_ASSERT(FindeElement(tree, strNeuerVorgang, &strParent));
    CPPUNIT_ASSERT(strParent == strNeuUuid);
    CPPUNIT_ASSERT(FindeElement(tree, a.strTaskUuid[3], &strParent));
    CPPUNIT_ASSERT(strParent == strGruppeUuid);
    CPPUNIT_ASSERT_EQUAL(6, VorgaengeUnter(tree, a.strUuid));
    CPPUNIT_ASSERT_EQUAL(4, VorgaengeUnter(tree, b.strUuid));

    LoescheWieProjektPortfolio(bestand);
    QFile::remove(strPool);
}
