// The project tests of the MCP suite on rescheduling and renumbering: the reschedule tool in
// each direction with its refusal and undo, and the renumber tool against the document's own
// renumber command.
#include "BaseTestCase/McpTestCaseProjekt.h"

#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseMcp/McpTools.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestHelper.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "BaseTestCase/SelfTestData.h"
#include "Main/KalmoroView.h"
#include "Main/KalmoroViewCommands.h"
#include "foundation/Settings.h"
#include "platform/ui/CmdTarget.h"

#include <cppunit/TestAssert.h>

#include <QString>

#include <string>

// Failures name the suite's own file, whichever build ran it.
#undef CPPUNIT_SOURCELINE
#define CPPUNIT_SOURCELINE() CPPUNIT_NS::SourceLine("BaseTestCase/McpTestCaseProjekt", __LINE__)

namespace
{
using McpTestJson::J;
using McpTestJson::Obj;

std::u16string U16(const std::string& str)
{
    return QString::fromStdString(str).toStdU16String();
}

std::string StartOf(const CMcpJson& elements, const std::string& strUuid)
{
    return FindTaskElement(elements, U16(strUuid)).at("start").as_string();
}

std::string Narrow(const QString& str)
{
    return str.toLocal8Bit().toStdString();
}

// Where the tests save their projects: the run's temporary folder.
QString TempPath(const char* pszName)
{
    return GetSelfTestTempFolder() + QLatin1Char('/') + QLatin1String(pszName);
}

// The open project saved under the path, an older file replaced: the bytes written.
QByteArray SavedBytes(CMcpTestCase& test, const QString& strPath)
{
    test.Call(u"velmorax_project_file_save_as", Obj({{"path", McpJsonString(strPath)}, {"overwrite", CMcpJson::boolean(true)}}));
    QByteArray bytes;
    CPPUNIT_ASSERT(ReadFileBytes(strPath, &bytes));
    return bytes;
}

QByteArray SavedBytes(CMcpTestCase& test)
{
    return SavedBytes(test, TempPath("mcp_abgelehnt.kpj"));
}

// A refused call: a code of the catalogue, and the project saves the same bytes after it as
// before.
void Refused(CMcpTestCase& test, const char16_t* pszTool, const CMcpJson& arguments)
{
    const QByteArray vorher = SavedBytes(test);
    test.Call(pszTool, arguments, 0);
    const std::string strFall = Narrow(QString::fromUtf16(pszTool) + QLatin1Char(' ') + McpJsonSerialize(arguments));
    CPPUNIT_ASSERT_MESSAGE("eine Ablehnung aendert die gespeicherte Datei: " + strFall, SavedBytes(test) == vorher);
}

// The same change once through a tool and once through a menu command, each on a fresh copy
// of the saved project: both save the same bytes, and not those of the unchanged copy. The
// file keeps the clock time at which it was read; each copy gets that of the first opening.
void CompareToolAndMenu(CMcpTestCase& test, const QString& strBasis, const char16_t* pszTool, const CMcpJson& arguments,
                        int nCommand)
{
    const QString strErgebnis = TempPath("mcp_werkzeug_menue.kpj");
    const CMcpJson oeffnen = Obj({{"path", McpJsonString(strBasis)}, {"discardChanges", CMcpJson::boolean(true)}});
    test.Call(u"velmorax_project_file_open", oeffnen);
    const qint64 tGelesen = test.m_pKalmoroDoc->m_pBase->m_pMainPack->m_timeRead;
    const QByteArray unveraendert = SavedBytes(test, strErgebnis);
    const auto kopie = [&] {
        test.Call(u"velmorax_project_file_open", oeffnen);
        test.m_pKalmoroDoc->m_pBase->m_pMainPack->m_timeRead = tGelesen;
    };
    kopie();
    test.Call(pszTool, arguments);
    const QByteArray werkzeug = SavedBytes(test, strErgebnis);
    kopie();
    CPPUNIT_ASSERT(test.m_pKalmoroDoc->OnCmdMsg(nCommand, CN_COMMAND, false));
    test.PumpMessages();
    const QByteArray menue = SavedBytes(test, strErgebnis);
    const std::string strFall = Narrow(QString::fromUtf16(pszTool) + QLatin1Char(' ') + McpJsonSerialize(arguments));
    CPPUNIT_ASSERT_MESSAGE("Werkzeug und Menuebefehl speichern verschieden: " + strFall, werkzeug == menue);
    CPPUNIT_ASSERT_MESSAGE("der Befehl aendert die Kopie nicht: " + strFall, werkzeug != unveraendert);
}

constexpr qint64 nSekundenStunde = 3600;
// The kind of the role assignments in a task's resource record.
constexpr int nRollenArt = 0;
} // namespace

void CMcpTestCase::testTerminierung()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Terminierung")}, {"discardChanges", bTrue}}));
    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}}));
    Call(u"velmorax_project_status_date_set", Obj({{"statusDate", J("05.10.2026 08:00")}}));
    const std::string strSpaet = Call(u"velmorax_task_create", Obj({{"name", J("Spaeter Vorgang")},
                                                                    {"start", J("12.10.2026 08:00")},
                                                                    {"durationHours", CMcpJson::number(8)}}))
                                     .at("uuid")
                                     .as_string();
    const std::string strMeilenstein =
        Call(u"velmorax_task_create", Obj({{"name", J("Abnahme")}, {"start", J("20.11.2026 08:00")}, {"milestone", bTrue}}))
            .at("uuid")
            .as_string();

    CMcpJson elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT_EQUAL(std::string("12.10.2026 08:00"), StartOf(elemente, strSpaet));
    CPPUNIT_ASSERT(FindTaskElement(elemente, U16(strMeilenstein)).at("fixed").as_bool());

    const CMcpJson antwort = Call(u"velmorax_project_reschedule", Obj({{"direction", J("early")}}));
    CPPUNIT_ASSERT_EQUAL(std::string("early"), antwort.at("direction").as_string());
    const CMcpJson query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT_EQUAL(query.at("statusDate").as_string(), antwort.at("statusDate").as_string());
    elemente = query.at("elements");
    CPPUNIT_ASSERT_EQUAL(std::string("05.10.2026 08:00"), StartOf(elemente, strSpaet));
    CPPUNIT_ASSERT_EQUAL(std::string("20.11.2026 08:00"), StartOf(elemente, strMeilenstein));

    // No direction works as "early"; an early plan stays as it is.
    Call(u"velmorax_project_reschedule", Obj());
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT_EQUAL(std::string("05.10.2026 08:00"), StartOf(elemente, strSpaet));

    Call(u"velmorax_project_reschedule", Obj({{"direction", J("late")}}));
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    const std::string strStartSpaet = StartOf(elemente, strSpaet);
    CPPUNIT_ASSERT(strStartSpaet != "05.10.2026 08:00");
    CPPUNIT_ASSERT_EQUAL(std::string("20.11.2026 08:00"), StartOf(elemente, strMeilenstein));

    Call(u"velmorax_history_undo", Obj());
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT_EQUAL(std::string("05.10.2026 08:00"), StartOf(elemente, strSpaet));

    Refused(*this, u"velmorax_project_reschedule", Obj({{"direction", J("rueckwaerts")}}));
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT_EQUAL(std::string("05.10.2026 08:00"), StartOf(elemente, strSpaet));

    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
}

void CMcpTestCase::testNummerieren()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Nummerieren")}, {"discardChanges", bTrue}}));
    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}}));
    std::string uuids[4];
    for (int n = 1; n <= 4; ++n) {
        const std::string strName = "Vorgang " + std::to_string(n);
        uuids[n - 1] = Call(u"velmorax_task_create", Obj({{"name", J(strName.c_str())},
                                                          {"start", J("05.10.2026 08:00")},
                                                          {"durationHours", CMcpJson::number(8)}}))
                           .at("uuid")
                           .as_string();
    }
    Call(u"velmorax_element_delete", Obj({{"uuid", J(uuids[1].c_str())}}));
    Call(u"velmorax_element_reorder",
         Obj({{"orderedUuids", CMcpJson::array({J(uuids[3].c_str()), J(uuids[0].c_str()), J(uuids[2].c_str())})}}));

    CMcpJson elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT(WBSReihenfolge(elemente) == QStringLiteral("Vorgang 4,Vorgang 1,Vorgang 3"));
    const QString strVorher = WBSCodesUndNummern(elemente);
    const QString strUngeordnet = TempPath("mcp_nummerieren.kpj");
    SavedBytes(*this, strUngeordnet);

    Call(u"velmorax_project_renumber", Obj());
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    const QString strUeberMcp = WBSCodesUndNummern(elemente);
    const std::string strVergleich =
        Narrow(QStringLiteral("vorher: '%1', nachher: '%2'").arg(strVorher, strUeberMcp));
    CPPUNIT_ASSERT_MESSAGE(strVergleich, strUeberMcp != strVorher);
    QStringList codes;
    long long nSummeNummern = 0;
    for (const CMcpJson& element : elemente.as_array()) {
        codes.append(QString::fromStdString(element.at("wbs").as_string()));
        nSummeNummern += element.at("number").as_number().to_int64();
    }
    const QString strCodes = codes.join(QLatin1Char(','));
    CPPUNIT_ASSERT_MESSAGE(strVergleich, strCodes == QStringLiteral("1,2,3"));
    CPPUNIT_ASSERT_MESSAGE(strVergleich, nSummeNummern == 6);
    CPPUNIT_ASSERT(WBSReihenfolge(elemente) == QStringLiteral("Vorgang 4,Vorgang 1,Vorgang 3"));

    Call(u"velmorax_history_undo", Obj());
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT(WBSCodesUndNummern(elemente) == strVorher);

    // The menu command, through the document's command routing as the framework routes it.
    CPPUNIT_ASSERT(m_pKalmoroDoc->OnCmdMsg(CKalmoroViewCommands::nIdBuildArrangeNumber, CN_COMMAND, false));
    PumpMessages();
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    const QString strUeberMenue = WBSCodesUndNummern(elemente);
    CPPUNIT_ASSERT_MESSAGE(Narrow(QStringLiteral("MCP: '%1', Menue: '%2'").arg(strUeberMcp, strUeberMenue)),
                           strUeberMenue == strUeberMcp);

    CompareToolAndMenu(*this, strUngeordnet, u"velmorax_project_renumber", Obj(), CKalmoroViewCommands::nIdBuildArrangeNumber);

    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
}

void CMcpTestCase::testFixierung()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    const CMcpJson bFalse = CMcpJson::boolean(false);
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Fixierung")}, {"discardChanges", bTrue}}));
    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}}));
    Call(u"velmorax_project_status_date_set", Obj({{"statusDate", J("05.10.2026 08:00")}}));
    const std::string strPack = Call(u"velmorax_subproject_create", Obj({{"name", J("Phase 1")}})).at("uuid").as_string();
    const std::string strFrei = Call(u"velmorax_task_create", Obj({{"parentUuid", J(strPack.c_str())},
                                                                   {"name", J("Freier Vorgang")},
                                                                   {"start", J("05.10.2026 08:00")},
                                                                   {"durationHours", CMcpJson::number(8)}}))
                                    .at("uuid")
                                    .as_string();
    const std::string strMeilenstein =
        Call(u"velmorax_task_create", Obj({{"name", J("Abnahme")}, {"start", J("20.11.2026 08:00")}, {"milestone", bTrue}}))
            .at("uuid")
            .as_string();
    const std::u16string uPack = U16(strPack);
    const std::u16string uMeilenstein = U16(strMeilenstein);

    CMcpJson fixiert = Call(u"velmorax_fixed_element_list", Obj());
    CMcpJson query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT(fixiert.at("projectFixed").as_bool() == query.at("fixed").as_bool());
    CPPUNIT_ASSERT(fixiert.at("count").as_integer() == 2);
    CPPUNIT_ASSERT(IstFixiert(fixiert, uMeilenstein));
    CPPUNIT_ASSERT(IstFixiert(fixiert, uPack));
    CPPUNIT_ASSERT(!IstFixiert(fixiert, U16(strFrei)));
    CPPUNIT_ASSERT(FindTaskElement(query.at("elements"), uPack).at("fixed").as_bool());

    Call(u"velmorax_subproject_update", Obj({{"uuid", J(strPack.c_str())}, {"fixed", bFalse}}));
    fixiert = Call(u"velmorax_fixed_element_list", Obj());
    CPPUNIT_ASSERT(fixiert.at("count").as_integer() == 1);
    CPPUNIT_ASSERT(!IstFixiert(fixiert, uPack));
    CPPUNIT_ASSERT(fixiert.at("fixedElements").at(0).at("type").as_string() == "task");
    CPPUNIT_ASSERT(fixiert.at("fixedElements").at(0).at("milestone").as_bool());

    Call(u"velmorax_subproject_update", Obj({{"uuid", J(strPack.c_str())}, {"fixed", bTrue}}));
    fixiert = Call(u"velmorax_fixed_element_list", Obj());
    CPPUNIT_ASSERT(fixiert.at("count").as_integer() == 2);
    CPPUNIT_ASSERT(IstFixiert(fixiert, uPack));
    query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT(FindTaskElement(query.at("elements"), uPack).at("fixed").as_bool());

    Call(u"velmorax_subproject_update", Obj({{"uuid", J(strPack.c_str())}, {"fixed", bFalse}}));
    Call(u"velmorax_task_update", Obj({{"uuid", J(strMeilenstein.c_str())}, {"fixed", bFalse}}));
    fixiert = Call(u"velmorax_fixed_element_list", Obj());
    CPPUNIT_ASSERT(fixiert.at("count").as_integer() == 0);

    // A released milestone moves to the project start, which is also the status date.
    Call(u"velmorax_project_reschedule", Obj());
    query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT(StartOf(query.at("elements"), strMeilenstein) == "05.10.2026 08:00");

    Call(u"velmorax_task_update", Obj({{"uuid", J(strMeilenstein.c_str())}, {"fixed", bTrue}}));
    fixiert = Call(u"velmorax_fixed_element_list", Obj());
    CPPUNIT_ASSERT(fixiert.at("count").as_integer() == 1);
    CPPUNIT_ASSERT(IstFixiert(fixiert, uMeilenstein));
    CPPUNIT_ASSERT(fixiert.at("fixedElements").at(0).at("start").as_string() == "05.10.2026 08:00");

    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
}

void CMcpTestCase::testSortieren()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Sortieren")}, {"discardChanges", bTrue}}));
    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}}));
    std::string strGamma, strAlpha, strBeta;
    for (auto [pszName, pstrUuid] : {std::pair{"Gamma", &strGamma}, std::pair{"Alpha", &strAlpha}, std::pair{"Beta", &strBeta}})
        *pstrUuid = Call(u"velmorax_task_create", Obj({{"name", J(pszName)},
                                                       {"start", J("05.10.2026 08:00")},
                                                       {"durationHours", CMcpJson::number(8)}}))
                        .at("uuid")
                        .as_string();
    CMcpJson elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT(WBSReihenfolge(elemente) == QStringLiteral("Gamma,Alpha,Beta"));
    const QString strUnsortiert = TempPath("mcp_sortieren_name.kpj");
    SavedBytes(*this, strUnsortiert);

    const CMcpJson antwort = Call(u"velmorax_project_sort", Obj({{"criterion", J("name")}}));
    CPPUNIT_ASSERT_EQUAL(std::string("name"), antwort.at("criterion").as_string());
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    const QString strUeberMcp = WBSReihenfolge(elemente);
    CPPUNIT_ASSERT(strUeberMcp == QStringLiteral("Alpha,Beta,Gamma"));

    Call(u"velmorax_history_undo", Obj());
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT(WBSReihenfolge(elemente) == QStringLiteral("Gamma,Alpha,Beta"));

    // The menu commands, through the document's command routing as the framework routes them.
    CPPUNIT_ASSERT(m_pKalmoroDoc->OnCmdMsg(CKalmoroViewCommands::nIdBuildWBSArrangeName, CN_COMMAND, false));
    PumpMessages();
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    QString strUeberMenue = WBSReihenfolge(elemente);
    CPPUNIT_ASSERT_MESSAGE(Narrow(QStringLiteral("Reihenfolge nach Name \u2014 MCP: '%1', Menue: '%2'").arg(strUeberMcp, strUeberMenue)),
                           strUeberMenue == strUeberMcp);

    Call(u"velmorax_task_dependency_create", Obj({{"predecessorUuid", J(strBeta.c_str())}, {"successorUuid", J(strGamma.c_str())}}));
    Call(u"velmorax_task_dependency_create", Obj({{"predecessorUuid", J(strGamma.c_str())}, {"successorUuid", J(strAlpha.c_str())}}));
    const QString strVerknuepft = TempPath("mcp_sortieren_netz.kpj");
    SavedBytes(*this, strVerknuepft);
    Call(u"velmorax_project_sort", Obj({{"criterion", J("dependencies")}}));
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    const QString strNachNetz = WBSReihenfolge(elemente);
    CPPUNIT_ASSERT(strNachNetz == QStringLiteral("Beta,Gamma,Alpha"));

    Call(u"velmorax_history_undo", Obj());
    CPPUNIT_ASSERT(m_pKalmoroDoc->OnCmdMsg(CKalmoroViewCommands::nIdBuildWBSArrangeNet, CN_COMMAND, false));
    PumpMessages();
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    strUeberMenue = WBSReihenfolge(elemente);
    CPPUNIT_ASSERT_MESSAGE(
        Narrow(QStringLiteral("Reihenfolge nach Verknuepfungen \u2014 MCP: '%1', Menue: '%2'").arg(strNachNetz, strUeberMenue)),
        strUeberMenue == strNachNetz);

    Refused(*this, u"velmorax_project_sort", Obj());
    Refused(*this, u"velmorax_project_sort", Obj({{"criterion", J("duration")}}));
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT(WBSReihenfolge(elemente) == strNachNetz);

    CompareToolAndMenu(*this, strUnsortiert, u"velmorax_project_sort", Obj({{"criterion", J("name")}}),
                       CKalmoroViewCommands::nIdBuildWBSArrangeName);
    CompareToolAndMenu(*this, strVerknuepft, u"velmorax_project_sort", Obj({{"criterion", J("dependencies")}}),
                       CKalmoroViewCommands::nIdBuildWBSArrangeNet);

    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
}

void CMcpTestCase::testPackEigenschaften()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    const CMcpJson bFalse = CMcpJson::boolean(false);
    const auto N = [](int n) { return CMcpJson::number(n); };
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Pack-Eigenschaften")}, {"discardChanges", bTrue}}));
    const std::string strPack = Call(u"velmorax_subproject_create", Obj({{"name", J("Phase 1")}})).at("uuid").as_string();
    const CMcpJson uuid = J(strPack.c_str());
    const auto Teilprojekt = [&] {
        return FindTaskElement(Call(u"velmorax_project_tree_get", Obj()).at("elements"), U16(strPack));
    };

    CMcpJson teilprojekt = Teilprojekt();
    CPPUNIT_ASSERT_EQUAL(0, teilprojekt.at("calendarId").as_integer());
    CPPUNIT_ASSERT_EQUAL(std::string("automatic"), teilprojekt.at("color").as_string());
    CPPUNIT_ASSERT(!teilprojekt.at("primaryColor").as_bool());

    Call(u"velmorax_subproject_update", Obj({{"uuid", uuid}, {"color", J("#ff8800")}, {"primaryColor", bTrue}}));
    teilprojekt = Teilprojekt();
    CPPUNIT_ASSERT_EQUAL(std::string("#FF8800"), teilprojekt.at("color").as_string());
    CPPUNIT_ASSERT(teilprojekt.at("primaryColor").as_bool());
    Call(u"velmorax_subproject_update", Obj({{"uuid", uuid}, {"color", J("automatic")}, {"primaryColor", bFalse}}));
    teilprojekt = Teilprojekt();
    CPPUNIT_ASSERT_EQUAL(std::string("automatic"), teilprojekt.at("color").as_string());
    CPPUNIT_ASSERT(!teilprojekt.at("primaryColor").as_bool());

    Refused(*this, u"velmorax_subproject_update", Obj({{"uuid", uuid}, {"color", J("rot")}}));
    Refused(*this, u"velmorax_subproject_update", Obj({{"uuid", uuid}, {"color", J("#GG0000")}}));
    Refused(*this, u"velmorax_subproject_update", Obj({{"uuid", uuid}, {"calendarId", N(999999)}}));

    const CMcpJson kalender =
        Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", CMcpJson::array({J("calendar")})}})).at("calendars");
    CPPUNIT_ASSERT(kalender.as_array().size() > 0);
    const int nKalenderId = kalender.at(0).at("id").as_integer();
    Call(u"velmorax_subproject_update", Obj({{"uuid", uuid}, {"calendarId", N(nKalenderId)}}));
    CPPUNIT_ASSERT_EQUAL(nKalenderId, Teilprojekt().at("calendarId").as_integer());
    Call(u"velmorax_subproject_update", Obj({{"uuid", uuid}, {"calendarId", N(0)}}));
    CPPUNIT_ASSERT_EQUAL(0, Teilprojekt().at("calendarId").as_integer());
    // Nothing to change.
    Refused(*this, u"velmorax_subproject_update", Obj({{"uuid", uuid}}));

    CMcpJson query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT(query.at("calendarId").as_integer() > 0);
    CPPUNIT_ASSERT_EQUAL(std::string("automatic"), query.at("color").as_string());
    for (const char* pszFeld : {"categoryId", "statusId", "customerId", "planNumber"})
        CPPUNIT_ASSERT_EQUAL_MESSAGE(pszFeld, 0, query.at(pszFeld).as_integer());

    const CMcpJson kategorien =
        Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", CMcpJson::array({J("project_category")})}}))
            .at("projectCategories");
    if (kategorien.as_array().size() > 0) {
        const int nKategorieId = kategorien.at(0).at("id").as_integer();
        Call(u"velmorax_project_update", Obj({{"categoryId", N(nKategorieId)}}));
        CPPUNIT_ASSERT_EQUAL(nKategorieId, Call(u"velmorax_project_tree_get", Obj()).at("categoryId").as_integer());
        Call(u"velmorax_project_update", Obj({{"categoryId", N(0)}}));
    }
    for (const char* pszFeld : {"categoryId", "statusId", "customerId"})
        Refused(*this, u"velmorax_project_update", Obj({{pszFeld, N(999999)}}));

    Call(u"velmorax_project_update", Obj({{"priority", N(42)}}));
    query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT_DOUBLES_EQUAL(42.0, query.at("priority").as_double(), 0.001);
    Refused(*this, u"velmorax_project_update", Obj({{"priority", N(150)}}));
    Call(u"velmorax_project_update", Obj({{"planningVariant", N(0)}}));
    Refused(*this, u"velmorax_project_update", Obj({{"planningVariant", N(999999)}}));

    Call(u"velmorax_project_update", Obj({{"color", J("#0080FF")}, {"calendarId", N(nKalenderId)}}));
    query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT_EQUAL(std::string("#0080FF"), query.at("color").as_string());
    CPPUNIT_ASSERT_EQUAL(nKalenderId, query.at("calendarId").as_integer());
    Refused(*this, u"velmorax_project_update", Obj({{"calendarId", N(999999)}}));
    query = Call(u"velmorax_project_tree_get", Obj());
    const std::string strModus = query.at("schedulingMode").as_string();
    CPPUNIT_ASSERT(strModus == "capacity_driven" || strModus == "deadline_driven");

    Call(u"velmorax_project_update", Obj({{"schedulingMode", J("deadline_driven")}}));
    CPPUNIT_ASSERT_EQUAL(std::string("deadline_driven"), Call(u"velmorax_project_tree_get", Obj()).at("schedulingMode").as_string());
    // Dynamic redistribution needs capacity-driven scheduling.
    Refused(*this, u"velmorax_project_update", Obj({{"dynamicRedistribution", bTrue}}));
    Call(u"velmorax_project_update", Obj({{"schedulingMode", J("capacity_driven")}, {"dynamicRedistribution", bTrue}}));
    query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT_EQUAL(std::string("capacity_driven"), query.at("schedulingMode").as_string());
    CPPUNIT_ASSERT(query.at("dynamicRedistribution").as_bool());
    Refused(*this, u"velmorax_project_update", Obj({{"schedulingMode", J("schnell")}}));

    Call(u"velmorax_project_update", Obj({{"timeStepMinutes", N(15)}}));
    CPPUNIT_ASSERT_EQUAL(15, Call(u"velmorax_project_tree_get", Obj()).at("timeStepMinutes").as_integer());
    Refused(*this, u"velmorax_project_update", Obj({{"timeStepMinutes", N(7)}}));

    Call(u"velmorax_project_update", Obj({{"durationStepUnit", J("day")}, {"quantityStepUnit", J("hour")}}));
    query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT_EQUAL(std::string("day"), query.at("durationStepUnit").as_string());
    CPPUNIT_ASSERT_EQUAL(std::string("hour"), query.at("quantityStepUnit").as_string());
    Refused(*this, u"velmorax_project_update", Obj({{"durationStepUnit", J("year")}}));

    for (bool bWert : {true, false}) {
        Call(u"velmorax_project_update",
             Obj({{"effortEditable", CMcpJson::boolean(bWert)}, {"outputQuantityEditable", CMcpJson::boolean(bWert)}}));
        query = Call(u"velmorax_project_tree_get", Obj());
        CPPUNIT_ASSERT_EQUAL(bWert, query.at("effortEditable").as_bool());
        CPPUNIT_ASSERT_EQUAL(bWert, query.at("outputQuantityEditable").as_bool());
    }

    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
}

void CMcpTestCase::testVorgangsart()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Vorgangsart")}, {"discardChanges", bTrue}}));
    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}}));
    const char* const pszArt[] = {"duration", "effort", "duration_effort"};
    const int typeArt[] = {typeFixedDuration, typeFixedLabourIntensity, typeFixedAll};
    static_assert(typeFixedDuration == 0 && typeFixedLabourIntensity == 1 && typeFixedAll == 2);
    std::string strArtUuid[3];
    for (int n = 0; n < 3; ++n) {
        const std::string strName = std::string("Vorgangsart ") + pszArt[n];
        strArtUuid[n] = Call(u"velmorax_task_create", Obj({{"name", J(strName.c_str())},
                                                           {"start", J("05.10.2026 08:00")},
                                                           {"durationHours", CMcpJson::number(8)},
                                                           {"fixedType", J(pszArt[n])}}))
                            .at("uuid")
                            .as_string();
    }
    const std::string strStandard = Call(u"velmorax_task_create", Obj({{"name", J("Vorgangsart Standard")},
                                                                       {"start", J("05.10.2026 08:00")},
                                                                       {"durationHours", CMcpJson::number(8)}}))
                                        .at("uuid")
                                        .as_string();
    CPack* pMain = m_pKalmoroDoc->m_pBase->m_pMainPack;
    const auto Task = [&](const std::string& strUuid) { return pMain->GetTaskByUUID(QString::fromStdString(strUuid)); };

    CMcpJson elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    for (int n = 0; n < 3; ++n) {
        CPPUNIT_ASSERT_EQUAL(std::string(pszArt[n]), FindTaskElement(elemente, U16(strArtUuid[n])).at("fixedType").as_string());
        CTask* pTask = Task(strArtUuid[n]);
        CPPUNIT_ASSERT(pTask != nullptr);
        CPPUNIT_ASSERT_EQUAL(typeArt[n], pTask->GetResource().GetTypeFixed());
    }
    CTask* pStandard = Task(strStandard);
    CPPUNIT_ASSERT(pStandard != nullptr);
    CPPUNIT_ASSERT_EQUAL(g_settings.Default.nTypeResourceFixed, pStandard->GetResource().GetTypeFixed());

    Call(u"velmorax_task_update", Obj({{"uuid", J(strArtUuid[0].c_str())}, {"fixedType", J("duration_effort")}}));
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT_EQUAL(std::string("duration_effort"), FindTaskElement(elemente, U16(strArtUuid[0])).at("fixedType").as_string());
    CPPUNIT_ASSERT_EQUAL(int(typeFixedAll), Task(strArtUuid[0])->GetResource().GetTypeFixed());

    Refused(*this, u"velmorax_task_create", Obj({{"name", J("Ungueltig")}, {"fixedType", J("fixed")}}));
    Refused(*this, u"velmorax_task_update",
            Obj({{"uuid", J(strStandard.c_str())}, {"name", J("Nicht uebernommen")}, {"fixedType", J("fest_aufwand")}}));
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT(elemente.serialize().find("Ungueltig") == std::string::npos);
    CPPUNIT_ASSERT_EQUAL(std::string("Vorgangsart Standard"), FindTaskElement(elemente, U16(strStandard)).at("name").as_string());

    const int nRolleId = ListPoolRoles().at("roles").at(0).at("id").as_integer();
    const auto Rolle = [&](const std::string& strUuid) {
        CTask* pTask = Task(strUuid);
        CPPUNIT_ASSERT(pTask != nullptr);
        CResourceVirtual* pVirtual = pTask->GetResource().FindResourceVirtual(nRollenArt, nRolleId);
        CPPUNIT_ASSERT(pVirtual != nullptr);
        return std::pair{pTask, pVirtual};
    };
    const auto Meldung = [](const QString& strFormat, CTask* pTask, CResourceVirtual* pVirtual) {
        return Narrow(strFormat.arg(double(pVirtual->GetVolume()) / nSekundenStunde)
                          .arg(pVirtual->GetUtilization())
                          .arg(double(pTask->GetLabourIntensity()) / nSekundenStunde)
                          .arg(double(pTask->GetDuration()) / nSekundenStunde));
    };
    std::string strBesetzt[2];
    for (int n = 0; n < 2; ++n) {
        const std::string strName = std::string("Besetzt ") + pszArt[n];
        strBesetzt[n] = Call(u"velmorax_task_create", Obj({{"name", J(strName.c_str())},
                                                           {"start", J("05.10.2026 08:00")},
                                                           {"durationHours", CMcpJson::number(8)},
                                                           {"fixedType", J(pszArt[n])}}))
                            .at("uuid")
                            .as_string();
        Call(u"velmorax_task_role_assignment_set",
             Obj({{"taskUuid", J(strBesetzt[n].c_str())}, {"roleId", CMcpJson::number(nRolleId)}, {"quantity", CMcpJson::number(2)}}));
        auto [pTask, pVirtual] = Rolle(strBesetzt[n]);
        const std::string strMeldung =
            Meldung(QString::fromLatin1(pszArt[n]) + QStringLiteral(": Volumen %1 h, Auslastung %2, Aufwand des Vorgangs %3 h, Dauer %4 h"),
                    pTask, pVirtual);
        if (n == 0) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strMeldung, 2 * 8 * nSekundenStunde, pVirtual->GetVolume());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strMeldung, 1.0, pVirtual->GetUtilization());
        } else {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strMeldung, 8 * nSekundenStunde, pVirtual->GetVolume());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strMeldung, 0.5, pVirtual->GetUtilization(), 0.001);
        }
    }

    for (const std::string& strUuid : strBesetzt)
        Call(u"velmorax_task_update", Obj({{"uuid", J(strUuid.c_str())}, {"durationHours", CMcpJson::number(16)}}));
    auto [pTaskDauer, pVirtualDauer] = Rolle(strBesetzt[0]);
    CPPUNIT_ASSERT_EQUAL(2 * 16 * nSekundenStunde, pVirtualDauer->GetVolume());
    CPPUNIT_ASSERT_EQUAL(1.0, pVirtualDauer->GetUtilization());
    auto [pTaskAufwand, pVirtualAufwand] = Rolle(strBesetzt[1]);
    const std::string strMeldung =
        Meldung(QStringLiteral("fester Aufwand nach Dauerverdopplung: Volumen %1 h, Auslastung %2, Aufwand des Vorgangs %3 h, Dauer %4 h"),
                pTaskAufwand, pVirtualAufwand);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strMeldung, 8 * nSekundenStunde, pVirtualAufwand->GetVolume());
    CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strMeldung, 0.25, pVirtualAufwand->GetUtilization(), 0.001);

    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
}

void CMcpTestCase::testTermineAusVorgaengen()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    const std::string strAnfang = "05.10.2026 08:00";
    const std::string strEnde = "27.11.2026 17:00";
    const auto S = [](const CMcpJson& node, const char* pszFeld) { return node.at(pszFeld).as_string(); };
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Termine aus Vorgaengen")}, {"discardChanges", bTrue}}));
    Call(u"velmorax_project_update", Obj({{"start", J(strAnfang.c_str())}, {"finish", J(strEnde.c_str())}}));
    Call(u"velmorax_project_status_date_set", Obj({{"statusDate", J(strAnfang.c_str())}}));
    CMcpJson answer = Call(u"velmorax_subproject_create", Obj({{"name", J("TP A")}}));
    const std::string strA = S(answer, "uuid");
    CPPUNIT_ASSERT_EQUAL(strEnde, S(answer, "finish"));
    const std::string strA1 =
        S(Call(u"velmorax_subproject_create", Obj({{"name", J("TP A1")}, {"parentUuid", J(strA.c_str())}})), "uuid");
    const CMcpJson taskA1 = Call(u"velmorax_task_create", Obj({{"name", J("Vorgang A1")},
                                                               {"parentUuid", J(strA1.c_str())},
                                                               {"start", J("12.10.2026 08:00")},
                                                               {"durationHours", CMcpJson::number(8)},
                                                               {"fixedType", J("duration")}}));
    const CMcpJson taskA = Call(u"velmorax_task_create", Obj({{"name", J("Vorgang A")},
                                                              {"parentUuid", J(strA.c_str())},
                                                              {"start", J("19.10.2026 08:00")},
                                                              {"durationHours", CMcpJson::number(16)},
                                                              {"fixedType", J("duration")}}));
    const std::string strE = S(Call(u"velmorax_subproject_create", Obj({{"name", J("TP E")}})), "uuid");
    const std::string strN = S(Call(u"velmorax_subproject_create", Obj({{"name", J("TP N")}})), "uuid");
    Call(u"velmorax_subproject_update", Obj({{"uuid", J(strN.c_str())}, {"fixed", CMcpJson::boolean(false)}}));
    const std::string strTaskA1Start = S(taskA1, "start"), strTaskA1Finish = S(taskA1, "finish");
    const std::string strTaskAStart = S(taskA, "start"), strTaskAFinish = S(taskA, "finish");
    CPPUNIT_ASSERT_EQUAL(std::string("12.10.2026 08:00"), strTaskA1Start);
    CPPUNIT_ASSERT_EQUAL(std::string("19.10.2026 08:00"), strTaskAStart);

    CMcpJson query = Call(u"velmorax_project_tree_get", Obj());
    const auto Element = [&](const std::string& strUuid) {
        const CMcpJson element = FindElementDeep(query.at("elements"), U16(strUuid));
        CPPUNIT_ASSERT(!element.is_null());
        return element;
    };
    const std::string strNStart = S(Element(strN), "start"), strNFinish = S(Element(strN), "finish");

    // Refused: a task, an unknown uuid, no arguments, the main project.
    Refused(*this, u"velmorax_subproject_dates_from_tasks", Obj({{"uuid", taskA.at("uuid")}}));
    Refused(*this, u"velmorax_subproject_dates_from_tasks", Obj({{"uuid", J("{00000000-0000-0000-0000-000000000148}")}}));
    Refused(*this, u"velmorax_subproject_dates_from_tasks", Obj());
    Refused(*this, u"velmorax_subproject_dates_from_tasks", Obj({{"uuid", query.at("uuid")}}));

    // One subproject.
    answer = Call(u"velmorax_subproject_dates_from_tasks", Obj({{"uuid", J(strA1.c_str())}}));
    CPPUNIT_ASSERT_EQUAL(size_t(1), answer.at("items").as_array().size());
    CPPUNIT_ASSERT_EQUAL(1, answer.at("changedCount").as_integer());
    CMcpJson item = FindDatesItem(answer, U16(strA1));
    CPPUNIT_ASSERT(item.at("changed").as_bool());
    CPPUNIT_ASSERT(item.at("fixed").as_bool());
    CPPUNIT_ASSERT_EQUAL(strEnde, S(item, "previousFinish"));
    CPPUNIT_ASSERT_EQUAL(strTaskA1Start, S(item, "start"));
    CPPUNIT_ASSERT_EQUAL(strTaskA1Finish, S(item, "finish"));
    query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT_EQUAL(strEnde, S(Element(strA), "finish"));
    Call(u"velmorax_history_undo", Obj());
    query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT_EQUAL(strEnde, S(Element(strA1), "finish"));

    // Every subproject.
    const CMcpJson alle = Call(u"velmorax_subproject_dates_from_tasks", Obj({{"recursive", bTrue}}));
    CPPUNIT_ASSERT_EQUAL(size_t(4), alle.at("items").as_array().size());
    CPPUNIT_ASSERT_EQUAL(strA, S(alle.at("items").at(0), "uuid"));
    CPPUNIT_ASSERT_EQUAL(strA1, S(alle.at("items").at(1), "uuid"));
    CPPUNIT_ASSERT_EQUAL(3, alle.at("changedCount").as_integer());
    item = FindDatesItem(alle, U16(strA));
    CPPUNIT_ASSERT_EQUAL(strTaskA1Start, S(item, "start"));
    CPPUNIT_ASSERT_EQUAL(strTaskAFinish, S(item, "finish"));
    CPPUNIT_ASSERT_EQUAL(strAnfang, S(item, "previousStart"));
    CPPUNIT_ASSERT_EQUAL(strTaskA1Finish, S(FindDatesItem(alle, U16(strA1)), "finish"));
    item = FindDatesItem(alle, U16(strE));
    CPPUNIT_ASSERT(item.at("changed").as_bool());
    CPPUNIT_ASSERT_EQUAL(S(item, "start"), S(item, "finish"));
    item = FindDatesItem(alle, U16(strN));
    CPPUNIT_ASSERT(!item.at("fixed").as_bool());
    CPPUNIT_ASSERT(!item.at("changed").as_bool());
    CPPUNIT_ASSERT_EQUAL(strNStart, S(item, "start"));
    CPPUNIT_ASSERT_EQUAL(strNFinish, S(item, "finish"));

    query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT_EQUAL(strTaskA1Start, S(Element(S(taskA1, "uuid")), "start"));
    CPPUNIT_ASSERT_EQUAL(strTaskA1Finish, S(Element(S(taskA1, "uuid")), "finish"));
    CPPUNIT_ASSERT_EQUAL(strTaskAStart, S(Element(S(taskA, "uuid")), "start"));
    CPPUNIT_ASSERT_EQUAL(strTaskAFinish, S(Element(S(taskA, "uuid")), "finish"));
    CPPUNIT_ASSERT_EQUAL(strTaskAFinish, S(Element(strA), "finish"));
    Call(u"velmorax_history_undo", Obj());
    query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT_EQUAL(strAnfang, S(Element(strA), "start"));
    CPPUNIT_ASSERT_EQUAL(strEnde, S(Element(strA), "finish"));
    CPPUNIT_ASSERT_EQUAL(strEnde, S(Element(strA1), "finish"));
    CPPUNIT_ASSERT_EQUAL(strEnde, S(Element(strE), "finish"));

    // The same dates through the subproject command, one pack at a time; the command acts on
    // the pack last hit in the views.
    const std::string strUi[] = {strA, strA1, strE};
    CBase* pBase = m_pKalmoroDoc->m_pBase;
    for (const std::string& strUuid : strUi) {
        CPack* pPack = dynamic_cast<CPack*>(pBase->m_pMainPack->GetShapeByUUID(QString::fromStdString(strUuid)));
        CPPUNIT_ASSERT(pPack != nullptr);
        pBase->m_pPack = pPack;
        pBase->m_nInteractionMore[CKalmoroDoc::nHitSlotPack] = pPack->m_nId;
        CPPUNIT_ASSERT(m_pKalmoroDoc->OnCmdMsg(10684, CN_COMMAND, false));
        PumpMessages();
    }
    pBase->m_pPack = nullptr;
    pBase->m_nInteractionMore[CKalmoroDoc::nHitSlotPack] = 0;
    query = Call(u"velmorax_project_tree_get", Obj());
    for (const std::string& strUuid : strUi) {
        item = FindDatesItem(alle, U16(strUuid));
        CPPUNIT_ASSERT_EQUAL(S(item, "start"), S(Element(strUuid), "start"));
        CPPUNIT_ASSERT_EQUAL(S(item, "finish"), S(Element(strUuid), "finish"));
    }
    for (int n = 0; n < 3; ++n)
        Call(u"velmorax_history_undo", Obj());
    query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT_EQUAL(strEnde, S(Element(strA), "finish"));

    // A subproject with those below it; a repeated call changes nothing.
    const CMcpJson argsA = Obj({{"uuid", J(strA.c_str())}, {"recursive", bTrue}});
    answer = Call(u"velmorax_subproject_dates_from_tasks", argsA);
    CPPUNIT_ASSERT_EQUAL(size_t(2), answer.at("items").as_array().size());
    CPPUNIT_ASSERT_EQUAL(2, answer.at("changedCount").as_integer());
    answer = Call(u"velmorax_subproject_dates_from_tasks", argsA);
    CPPUNIT_ASSERT_EQUAL(0, answer.at("changedCount").as_integer());
    Call(u"velmorax_history_undo", Obj());

    // The main project; the status date moves up to the new start.
    const CMcpJson projekt = Call(u"velmorax_project_dates_from_tasks", Obj());
    CPPUNIT_ASSERT(projekt.at("changed").as_bool());
    CPPUNIT_ASSERT_EQUAL(strAnfang, S(projekt, "previousStart"));
    CPPUNIT_ASSERT_EQUAL(strEnde, S(projekt, "previousFinish"));
    CPPUNIT_ASSERT_EQUAL(strTaskA1Start, S(projekt, "start"));
    CPPUNIT_ASSERT_EQUAL(strTaskAFinish, S(projekt, "finish"));
    CPPUNIT_ASSERT_EQUAL(strTaskA1Start, S(projekt, "statusDate"));
    query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT_EQUAL(strTaskA1Start, S(query, "start"));
    CPPUNIT_ASSERT_EQUAL(strTaskAFinish, S(query, "finish"));
    CPPUNIT_ASSERT_EQUAL(strTaskA1Start, S(query, "statusDate"));
    Call(u"velmorax_history_undo", Obj());
    query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT_EQUAL(strAnfang, S(query, "start"));
    CPPUNIT_ASSERT_EQUAL(strEnde, S(query, "finish"));
    CPPUNIT_ASSERT_EQUAL(strAnfang, S(query, "statusDate"));
    // The project command acts on the current pack, which the undo steps above put back to
    // the subproject of their command; the main project is meant.
    pBase->m_pPack = nullptr;
    CPPUNIT_ASSERT(m_pKalmoroDoc->OnCmdMsg(CKalmoroViewCommands::nIdBuildKeepTime, CN_COMMAND, false));
    PumpMessages();
    query = Call(u"velmorax_project_tree_get", Obj());
    for (const char* pszFeld : {"start", "finish", "statusDate"})
        CPPUNIT_ASSERT_EQUAL_MESSAGE(pszFeld, S(projekt, pszFeld), S(query, pszFeld));

    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
}

void CMcpTestCase::testVerschieben()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    const auto S = [](const CMcpJson& node, const char* pszFeld) { return node.at(pszFeld).as_string(); };
    const auto Baum = [&] { return Call(u"velmorax_project_tree_get", Obj()); };
    const std::string strProjekt = S(Call(u"velmorax_project_create", Obj({{"name", J("MCP Verschieben")}, {"discardChanges", bTrue}})), "uuid");
    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}}));
    Call(u"velmorax_project_status_date_set", Obj({{"statusDate", J("05.10.2026 08:00")}}));
    const std::string strPhase = S(Call(u"velmorax_subproject_create", Obj({{"name", J("Phase 1")}})), "uuid");
    std::string uuid[3];
    for (int n = 0; n < 3; ++n) {
        const std::string strName = std::string("Vorgang ") + char('A' + n);
        uuid[n] = S(Call(u"velmorax_task_create", Obj({{"parentUuid", J(strPhase.c_str())},
                                                       {"durationHours", CMcpJson::number(8)},
                                                       {"name", J(strName.c_str())}})),
                    "uuid");
    }
    const CMcpJson A = J(uuid[0].c_str()), B = J(uuid[1].c_str()), C = J(uuid[2].c_str());
    const CMcpJson P = J(strProjekt.c_str()), Phase = J(strPhase.c_str());
    const std::u16string uA = U16(uuid[0]), uB = U16(uuid[1]);
    CPPUNIT_ASSERT(!HasEineZeile(Baum(), uB));
    Call(u"velmorax_task_update", Obj({{"uuid", B}, {"sameRow", bTrue}}));
    const CMcpJson zeile = Baum();
    const std::string strZeile = zeile.serialize();
    CPPUNIT_ASSERT(HasEineZeile(zeile, uB));
    CPPUNIT_ASSERT(!HasEineZeile(zeile, uA));
    const auto Undo = [&] { Call(u"velmorax_history_undo", Obj()); };
    const auto WieZeile = [&] { CPPUNIT_ASSERT(Baum().serialize() == strZeile); };

    // A row moves together; a part of it moves alone.
    CMcpJson answer = Call(u"velmorax_element_move", Obj({{"uuids", CMcpJson::array({A, B})}, {"newParentUuid", P}}));
    CPPUNIT_ASSERT(answer.at("moved").as_bool());
    CPPUNIT_ASSERT_EQUAL(size_t(2), answer.at("elements").as_array().size());
    CMcpJson tree = Baum();
    CPPUNIT_ASSERT(HasEineZeile(tree, uB));
    const CMcpJson* pA = FindTreeNode(tree, uA);
    CPPUNIT_ASSERT(pA != nullptr);
    CPPUNIT_ASSERT(S(*pA, "wbs").find('.') == std::string::npos);
    Undo();
    WieZeile();
    Call(u"velmorax_element_move", Obj({{"uuid", B}, {"newParentUuid", P}}));
    tree = Baum();
    CPPUNIT_ASSERT(!HasEineZeile(tree, uB));
    CPPUNIT_ASSERT(!HasEineZeile(tree, uA));
    Undo();
    WieZeile();

    // Reordering keeps a row together unless told to dissolve it.
    Refused(*this, u"velmorax_element_reorder", Obj({{"parentUuid", Phase}, {"orderedUuids", CMcpJson::array({A, C, B})}}));
    Call(u"velmorax_element_reorder",
         Obj({{"parentUuid", Phase}, {"orderedUuids", CMcpJson::array({A, C, B})}, {"dissolveRows", bTrue}}));
    CPPUNIT_ASSERT(!HasEineZeile(Baum(), uB));
    Undo();
    WieZeile();
    Call(u"velmorax_element_reorder", Obj({{"parentUuid", Phase}, {"orderedUuids", CMcpJson::array({C, A, B})}}));
    CPPUNIT_ASSERT(HasEineZeile(Baum(), uB));
    Undo();

    // Steps of one display row.
    answer = Call(u"velmorax_element_move", Obj({{"uuid", C}, {"direction", J("down")}}));
    CPPUNIT_ASSERT(!answer.at("moved").as_bool());
    CPPUNIT_ASSERT(answer.has_field("reason"));
    WieZeile();
    CPPUNIT_ASSERT(Call(u"velmorax_element_move", Obj({{"uuid", C}, {"direction", J("up")}})).at("moved").as_bool());
    CPPUNIT_ASSERT(HasEineZeile(Baum(), uB));
    CPPUNIT_ASSERT(Call(u"velmorax_element_move", Obj({{"uuid", C}, {"direction", J("down")}})).at("moved").as_bool());
    WieZeile();
    Undo();
    Undo();
    WieZeile();
    Refused(*this, u"velmorax_element_move", Obj({{"uuid", C}, {"direction", J("seitwaerts")}}));

    // One level up.
    answer = Call(u"velmorax_element_move", Obj({{"uuid", C}, {"extractFromSubproject", bTrue}}));
    CPPUNIT_ASSERT_EQUAL(size_t(1), answer.at("elements").as_array().size());
    Refused(*this, u"velmorax_element_move", Obj({{"uuid", C}, {"extractFromSubproject", bTrue}}));
    Undo();
    WieZeile();
    Refused(*this, u"velmorax_element_move", Obj({{"uuid", Phase}, {"extractFromSubproject", bTrue}}));

    // Grouping into a new subproject.
    const CMcpJson gruppe = Call(u"velmorax_element_subproject_group", Obj({{"uuids", CMcpJson::array({A, B})}, {"name", J("Neue Phase")}}));
    CPPUNIT_ASSERT_EQUAL(std::string("Neue Phase"), S(gruppe, "name"));
    CPPUNIT_ASSERT_EQUAL(size_t(2), gruppe.at("elements").as_array().size());
    const std::string strGruppe = S(gruppe, "uuid");
    CPPUNIT_ASSERT(!strGruppe.empty());
    tree = Baum();
    CPPUNIT_ASSERT(FindTreeNode(tree, U16(strGruppe)) != nullptr);
    CPPUNIT_ASSERT(HasEineZeile(tree, uB));
    Undo();
    tree = Baum();
    CPPUNIT_ASSERT(FindTreeNode(tree, U16(strGruppe)) == nullptr);
    CPPUNIT_ASSERT(tree.serialize() == strZeile);
    answer = Call(u"velmorax_element_subproject_group", Obj({{"uuids", CMcpJson::array({Phase, A})}, {"name", J("Huelle")}}));
    CPPUNIT_ASSERT_EQUAL(size_t(1), answer.at("elements").as_array().size());
    Undo();

    // Refused moves.
    // With a kind of move, so that the selection's own rule refuses it, not the schema.
    Refused(*this, u"velmorax_element_move", Obj({{"uuid", A}, {"uuids", CMcpJson::array({A, B})}, {"newParentUuid", P}}));
    Refused(*this, u"velmorax_element_move", Obj({{"uuid", A}}));
    Refused(*this, u"velmorax_element_move", Obj({{"uuid", A}, {"direction", J("up")}, {"extractFromSubproject", bTrue}}));
    Refused(*this, u"velmorax_element_move", Obj({{"uuids", CMcpJson::array({A, B})}, {"direction", J("up")}}));
    Refused(*this, u"velmorax_element_move", Obj({{"uuid", P}, {"direction", J("up")}}));

    // Read-only mode refuses both kinds of move (and the saving too, so the project is saved
    // around it).
    const QByteArray vorNurLesen = SavedBytes(*this);
    g_settings.Mcp.bReadOnly = 1;
    Call(u"velmorax_element_move", Obj({{"uuid", C}, {"direction", J("up")}}), 0);
    Call(u"velmorax_element_subproject_group", Obj({{"uuids", CMcpJson::array({A, B})}}), 0);
    g_settings.Mcp.bReadOnly = 0;
    CPPUNIT_ASSERT(SavedBytes(*this) == vorNurLesen);

    // Deleting the middle of a row leaves the rest a row of its own.
    const std::string strZeileUuid = S(Call(u"velmorax_subproject_create", Obj({{"name", J("Zeile")}})), "uuid");
    std::string xyz[3];
    for (int n = 0; n < 3; ++n) {
        const std::string strName = std::string("Zeile ") + char('X' + n);
        xyz[n] = S(Call(u"velmorax_task_create", Obj({{"parentUuid", J(strZeileUuid.c_str())},
                                                      {"name", J(strName.c_str())},
                                                      {"durationHours", CMcpJson::number(8)}})),
                   "uuid");
        if (n > 0)
            Call(u"velmorax_task_update", Obj({{"uuid", J(xyz[n].c_str())}, {"sameRow", bTrue}}));
    }
    tree = Baum();
    CPPUNIT_ASSERT(HasEineZeile(tree, U16(xyz[1])));
    CPPUNIT_ASSERT(HasEineZeile(tree, U16(xyz[2])));
    Call(u"velmorax_element_delete", Obj({{"uuid", J(xyz[1].c_str())}}));
    tree = Baum();
    CPPUNIT_ASSERT(FindTreeNode(tree, U16(xyz[1])) == nullptr);
    CPPUNIT_ASSERT_MESSAGE("Nach dem Loeschen der Zeilenmitte haengt der Rest weiter an der Zeile", !HasEineZeile(tree, U16(xyz[2])));

    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
}

void CMcpTestCase::testSplit()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    const CMcpJson bFalse = CMcpJson::boolean(false);
    const auto S = [](const CMcpJson& node, const char* pszFeld) { return node.at(pszFeld).as_string(); };
    const auto Baum = [&] { return Call(u"velmorax_project_tree_get", Obj()); };
    const auto Undo = [&] { Call(u"velmorax_history_undo", Obj()); };
    const std::string strProjekt = S(Call(u"velmorax_project_create", Obj({{"name", J("MCP Split")}, {"discardChanges", bTrue}})), "uuid");
    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}}));
    Call(u"velmorax_project_status_date_set", Obj({{"statusDate", J("05.10.2026 08:00")}}));
    CMcpJson answer = Call(u"velmorax_task_create", Obj({{"name", J("Vorgang A")}, {"start", J("05.10.2026 08:00")}, {"durationHours", CMcpJson::number(24)}}));
    const std::string strA = S(answer, "uuid");
    answer.at("number").as_integer();
    const std::string strB =
        S(Call(u"velmorax_task_create", Obj({{"name", J("Vorgang B")}, {"start", J("06.10.2026 08:00")}, {"durationHours", CMcpJson::number(8)}})), "uuid");
    const CMcpJson roles = ListPoolRoles();
    CPPUNIT_ASSERT(!roles.at("roles").as_array().size() == 0);
    const int nRolleId = roles.at("roles").at(0).at("id").as_integer();
    for (const std::string& strUuid : {strA, strB})
        Call(u"velmorax_task_role_assignment_set",
             Obj({{"taskUuid", J(strUuid.c_str())}, {"roleId", CMcpJson::number(nRolleId)}, {"quantity", CMcpJson::number(1)}}));
    const CMcpJson A = J(strA.c_str());

    const CMcpJson optionen = Call(u"velmorax_task_split_options_get", Obj({{"uuid", A}}));
    CPPUNIT_ASSERT(optionen.at("splittable").as_bool());
    CPPUNIT_ASSERT(!optionen.at("timeSheet").as_bool());
    CPPUNIT_ASSERT(!optionen.has_field("completedPart"));
    CPPUNIT_ASSERT(optionen.at("shiftStarts").as_array().size() >= 1);
    CPPUNIT_ASSERT_EQUAL(size_t(1), optionen.at("conflicts").as_array().size());
    const CMcpJson& konflikt = optionen.at("conflicts").at(0);
    CPPUNIT_ASSERT_EQUAL(std::string("06.10.2026 08:00"), S(konflikt, "splitTime"));
    CPPUNIT_ASSERT_EQUAL(strB, S(konflikt, "uuid"));
    CPPUNIT_ASSERT_EQUAL(std::string("role"), S(konflikt, "resourceType"));
    bool bDauer = false;
    for (const CMcpJson& kriterium : optionen.at("criteria").as_array())
        if (S(kriterium, "criterion") == "duration") {
            bDauer = true;
            CPPUNIT_ASSERT(kriterium.at("totalValue").as_double() > 0);
            CPPUNIT_ASSERT(!S(kriterium, "metric").empty());
        }
    CPPUNIT_ASSERT(bDauer);
    CPPUNIT_ASSERT(Call(u"velmorax_task_split_options_get", Obj({{"uuid", A}})).serialize() == optionen.serialize());
    ApplyView(Obj({{"name", J("material")}}));
    CPPUNIT_ASSERT(Call(u"velmorax_task_split_options_get", Obj({{"uuid", A}})).serialize() == optionen.serialize());
    ApplyView(Obj({{"name", J("role")}}));
    CPPUNIT_ASSERT(Call(u"velmorax_task_split_options_get", Obj({{"uuid", A}, {"resourceType", J("material")}})).at("conflicts").as_array().size() == 0);
    Refused(*this, u"velmorax_task_split_options_get", Obj({{"uuid", A}, {"resourceType", J("gibt-es-nicht")}}));

    // At a time; undo gives back the tree before.
    std::string strVorher = Baum().serialize();
    answer = Call(u"velmorax_task_split", Obj({{"uuid", A}, {"splitTime", J("06.10.2026 08:00")}}));
    CPPUNIT_ASSERT_EQUAL(2, answer.at("count").as_integer());
    const CMcpJson& parts = answer.at("parts");
    CPPUNIT_ASSERT_EQUAL(size_t(2), parts.as_array().size());
    CPPUNIT_ASSERT_DOUBLES_EQUAL(24.0, parts.at(1).at("durationHours").as_double() + parts.at(0).at("durationHours").as_double(), 0.01);
    CPPUNIT_ASSERT_EQUAL(strA, S(parts.at(0), "uuid"));
    CPPUNIT_ASSERT_EQUAL(strA, S(parts.at(1), "uuid"));
    CPPUNIT_ASSERT(parts.at(0).at("number").as_integer() != parts.at(1).at("number").as_integer());
    Undo();
    CPPUNIT_ASSERT(Baum().serialize() == strVorher);
    answer = Call(u"velmorax_task_split", Obj({{"uuid", A}, {"splitTime", optionen.at("shiftStarts").at(0).at("splitTime")}}));
    CPPUNIT_ASSERT_EQUAL(2, answer.at("count").as_integer());
    Undo();
    CPPUNIT_ASSERT(Baum().serialize() == strVorher);

    // At the point of progress.
    Call(u"velmorax_task_progress_set", Obj({{"uuid", A}, {"progressPercent", CMcpJson::number(50)}}));
    answer = Call(u"velmorax_task_split_options_get", Obj({{"uuid", A}}));
    CPPUNIT_ASSERT(answer.has_field("completedPart"));
    CPPUNIT_ASSERT_DOUBLES_EQUAL(50.0, answer.at("completedPart").at("progressPercent").as_double(), 0.01);
    CPPUNIT_ASSERT_EQUAL(2, Call(u"velmorax_task_split", Obj({{"uuid", A}, {"completedPart", bTrue}})).at("count").as_integer());
    Undo();
    Call(u"velmorax_task_progress_set", Obj({{"uuid", A}, {"progressPercent", CMcpJson::number(0)}}));
    strVorher = Baum().serialize();

    // By proportions; the dialog's own choices stay as they were.
    const int bConnect = g_settings.Connect.SplitDialog;
    const int bSubItem = g_settings.SubItem.SplitDialog;
    const CMcpJson anteile = Obj({{"criterion", J("duration")}, {"values", CMcpJson::array({CMcpJson::number(1), CMcpJson::number(1)})}});
    answer = Call(u"velmorax_task_split", Obj({{"uuid", A}, {"proportions", anteile}}));
    CPPUNIT_ASSERT_EQUAL(3, answer.at("count").as_integer());
    double dSumme = 0;
    for (const CMcpJson& part : answer.at("parts").as_array())
        dSumme += part.at("durationHours").as_double();
    CPPUNIT_ASSERT_DOUBLES_EQUAL(24.0, dSumme, 0.01);
    CPPUNIT_ASSERT_EQUAL(size_t(2), Baum().at("dependencies").as_array().size());
    const CMcpJson umbenannt = Call(u"velmorax_task_update",
                                    Obj({{"uuid", A}, {"number", answer.at("parts").at(1).at("number")}, {"name", J("Vorgang A - Teil 2")}}));
    CPPUNIT_ASSERT_EQUAL(std::string("Vorgang A - Teil 2"), S(umbenannt, "name"));
    Undo();
    Undo();
    CPPUNIT_ASSERT(Baum().serialize() == strVorher);
    CPPUNIT_ASSERT_EQUAL(bConnect, g_settings.Connect.SplitDialog);
    CPPUNIT_ASSERT_EQUAL(bSubItem, g_settings.SubItem.SplitDialog);
    answer = Call(u"velmorax_task_split", Obj({{"uuid", A}, {"proportions", anteile}, {"linkParts", bFalse}, {"sameRow", bFalse}}));
    CPPUNIT_ASSERT_EQUAL(3, answer.at("count").as_integer());
    CPPUNIT_ASSERT(Baum().at("dependencies").as_array().size() == 0);
    CPPUNIT_ASSERT_EQUAL(bConnect, g_settings.Connect.SplitDialog);
    CPPUNIT_ASSERT_EQUAL(bSubItem, g_settings.SubItem.SplitDialog);
    Undo();
    CPPUNIT_ASSERT(Baum().serialize() == strVorher);

    // Refused splits.
    const CMcpJson zeit = J("06.10.2026 08:00");
    const CMcpJson P = J(strProjekt.c_str());
    Refused(*this, u"velmorax_task_split", Obj({{"uuid", A}}));
    Refused(*this, u"velmorax_task_split", Obj({{"uuid", A}, {"splitTime", zeit}, {"completedPart", bTrue}}));
    Refused(*this, u"velmorax_task_split", Obj({{"uuid", A}, {"splitTime", J("20.11.2026 08:00")}}));
    Refused(*this, u"velmorax_task_split", Obj({{"uuid", A}, {"splitTime", zeit}, {"linkParts", bFalse}}));
    Refused(*this, u"velmorax_task_split", Obj({{"uuid", A}, {"completedPart", bTrue}}));
    Refused(*this, u"velmorax_task_split", Obj({{"uuid", P}, {"splitTime", zeit}}));
    Refused(*this, u"velmorax_task_split_options_get", Obj({{"uuid", P}, {"splitTime", zeit}}));
    Refused(*this, u"velmorax_task_split", Obj({{"uuid", A}, {"number", CMcpJson::number(999999)}, {"splitTime", zeit}}));
    Refused(*this, u"velmorax_task_split",
            Obj({{"uuid", A}, {"proportions", Obj({{"criterion", J("gewicht")}, {"values", CMcpJson::array({CMcpJson::number(1), CMcpJson::number(1)})}})}}));
    Refused(*this, u"velmorax_task_split",
            Obj({{"uuid", A}, {"proportions", Obj({{"criterion", J("duration")}, {"values", CMcpJson::array({CMcpJson::number(99)})}})}}));

    // A completed task.
    Call(u"velmorax_task_progress_set", Obj({{"uuid", A}, {"progressPercent", CMcpJson::number(100)}}));
    answer = Call(u"velmorax_task_split_options_get", Obj({{"uuid", A}}));
    CPPUNIT_ASSERT(answer.at("splittable").as_bool());
    CPPUNIT_ASSERT(!answer.at("criteria").as_array().size() == 0);
    CPPUNIT_ASSERT(!answer.has_field("completedPart"));
    CPPUNIT_ASSERT(answer.at("shiftStarts").as_array().size() == 0);
    CPPUNIT_ASSERT(answer.at("conflicts").as_array().size() == 0);
    Refused(*this, u"velmorax_task_split", Obj({{"uuid", A}, {"splitTime", zeit}}));
    Call(u"velmorax_task_progress_set", Obj({{"uuid", A}, {"progressPercent", CMcpJson::number(0)}}));

    // A task with recorded times splits only at the point of progress.
    const CMcpJson employees =
        Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", CMcpJson::array({J("employee")})}})).at("employees");
    CPPUNIT_ASSERT(!employees.as_array().size() == 0);
    const std::string strC =
        S(Call(u"velmorax_task_create", Obj({{"name", J("Vorgang C")}, {"start", J("05.10.2026 08:00")}, {"durationHours", CMcpJson::number(16)}})), "uuid");
    const CMcpJson C = J(strC.c_str());
    Call(u"velmorax_task_employee_assignment_set",
         Obj({{"taskUuid", C}, {"employeeId", employees.at(0).at("id")}, {"quantity", CMcpJson::number(1)}}));
    CTask* pTask = m_pKalmoroDoc->m_pBase->m_pMainPack->GetTaskByUUID(QString::fromStdString(strC));
    CPPUNIT_ASSERT(pTask != nullptr);
    CResourceVirtuals& employeeList = pTask->GetResource().EditResourceVirtuals(2);
    CPPUNIT_ASSERT(!employeeList.IsEmpty());
    employeeList.GetHead()->GetTimeSheets().AddPeriod(pTask->GetStartTime(), pTask->GetStartTime() + 28800, 0);
    CPPUNIT_ASSERT(pTask->IsResourceTimeSheet());
    answer = Call(u"velmorax_task_split_options_get", Obj({{"uuid", C}}));
    CPPUNIT_ASSERT(answer.at("timeSheet").as_bool());
    CPPUNIT_ASSERT(answer.at("shiftStarts").as_array().size() == 0);
    CPPUNIT_ASSERT(answer.at("conflicts").as_array().size() == 0);
    CPPUNIT_ASSERT(answer.at("criteria").as_array().size() == 0);
    Refused(*this, u"velmorax_task_split", Obj({{"uuid", C}, {"splitTime", J("05.10.2026 13:00")}}));
    Refused(*this, u"velmorax_task_split", Obj({{"uuid", C}, {"proportions", anteile}}));

    const QByteArray vorNurLesen = SavedBytes(*this);
    g_settings.Mcp.bReadOnly = 1;
    Call(u"velmorax_task_split_options_get", Obj({{"uuid", A}}));
    Call(u"velmorax_task_split", Obj({{"uuid", A}, {"splitTime", zeit}}), 0);
    g_settings.Mcp.bReadOnly = 0;
    CPPUNIT_ASSERT(SavedBytes(*this) == vorNurLesen);

    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
}
