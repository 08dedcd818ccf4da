// The project tests of the MCP suite on rescheduling and renumbering: the reschedule tool in
// each direction with its refusal and undo, and the renumber tool against the document's own
// renumber command.
#include "BaseTestCase/McpTestCaseProjekt.h"

#include "BaseMcp/McpTools.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestHelper.h"
#include "Main/KalmoroView.h"
#include "Main/KalmoroViewCommands.h"
#include "platform/ui/CmdTarget.h"

#include <cppunit/TestAssert.h>

#include <QString>

#include <string>

namespace
{

CMcpJson J(const char* psz)
{
    return CMcpJson::string(psz);
}

CMcpJson Obj(std::vector<std::pair<std::string, CMcpJson>> members = {})
{
    return CMcpJson::object(std::move(members));
}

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

    Call(u"velmorax_project_reschedule", Obj({{"direction", J("rueckwaerts")}}), 0);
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

    // The menu command, routed from the main view on to the document as the framework does.
    CPPUNIT_ASSERT(m_pKalmoroView->OnCmdMsg(CKalmoroViewCommands::nIdBuildArrangeNumber, CN_COMMAND, nullptr, false));
    PumpMessages();
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    const QString strUeberMenue = WBSCodesUndNummern(elemente);
    CPPUNIT_ASSERT_MESSAGE(Narrow(QStringLiteral("MCP: '%1', Menue: '%2'").arg(strUeberMcp, strUeberMenue)),
                           strUeberMenue == strUeberMcp);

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
    CPPUNIT_ASSERT_EQUAL(query.at("fixed").as_bool(), fixiert.at("projectFixed").as_bool());
    CPPUNIT_ASSERT_EQUAL(2, fixiert.at("count").as_integer());
    CPPUNIT_ASSERT(IstFixiert(fixiert, uMeilenstein));
    CPPUNIT_ASSERT(IstFixiert(fixiert, uPack));
    CPPUNIT_ASSERT(!IstFixiert(fixiert, U16(strFrei)));
    CPPUNIT_ASSERT(FindTaskElement(query.at("elements"), uPack).at("fixed").as_bool());

    Call(u"velmorax_subproject_update", Obj({{"uuid", J(strPack.c_str())}, {"fixed", bFalse}}));
    fixiert = Call(u"velmorax_fixed_element_list", Obj());
    CPPUNIT_ASSERT_EQUAL(1, fixiert.at("count").as_integer());
    CPPUNIT_ASSERT(!IstFixiert(fixiert, uPack));
    CPPUNIT_ASSERT_EQUAL(std::string("task"), fixiert.at("fixedElements").at(0).at("type").as_string());
    CPPUNIT_ASSERT(fixiert.at("fixedElements").at(0).at("milestone").as_bool());

    Call(u"velmorax_subproject_update", Obj({{"uuid", J(strPack.c_str())}, {"fixed", bTrue}}));
    fixiert = Call(u"velmorax_fixed_element_list", Obj());
    CPPUNIT_ASSERT_EQUAL(2, fixiert.at("count").as_integer());
    CPPUNIT_ASSERT(IstFixiert(fixiert, uPack));
    query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT(FindTaskElement(query.at("elements"), uPack).at("fixed").as_bool());

    Call(u"velmorax_subproject_update", Obj({{"uuid", J(strPack.c_str())}, {"fixed", bFalse}}));
    Call(u"velmorax_task_update", Obj({{"uuid", J(strMeilenstein.c_str())}, {"fixed", bFalse}}));
    fixiert = Call(u"velmorax_fixed_element_list", Obj());
    CPPUNIT_ASSERT_EQUAL(0, fixiert.at("count").as_integer());

    // A released milestone moves to the project start, which is also the status date.
    Call(u"velmorax_project_reschedule", Obj());
    query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT_EQUAL(std::string("05.10.2026 08:00"), StartOf(query.at("elements"), strMeilenstein));

    Call(u"velmorax_task_update", Obj({{"uuid", J(strMeilenstein.c_str())}, {"fixed", bTrue}}));
    fixiert = Call(u"velmorax_fixed_element_list", Obj());
    CPPUNIT_ASSERT_EQUAL(1, fixiert.at("count").as_integer());
    CPPUNIT_ASSERT(IstFixiert(fixiert, uMeilenstein));
    CPPUNIT_ASSERT_EQUAL(std::string("05.10.2026 08:00"), fixiert.at("fixedElements").at(0).at("start").as_string());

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

    const CMcpJson antwort = Call(u"velmorax_project_sort", Obj({{"criterion", J("name")}}));
    CPPUNIT_ASSERT_EQUAL(std::string("name"), antwort.at("criterion").as_string());
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    const QString strUeberMcp = WBSReihenfolge(elemente);
    CPPUNIT_ASSERT(strUeberMcp == QStringLiteral("Alpha,Beta,Gamma"));

    Call(u"velmorax_history_undo", Obj());
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT(WBSReihenfolge(elemente) == QStringLiteral("Gamma,Alpha,Beta"));

    // The menu commands, routed from the main view on to the document as the framework does.
    CPPUNIT_ASSERT(m_pKalmoroView->OnCmdMsg(CKalmoroViewCommands::nIdBuildWBSArrangeName, CN_COMMAND, nullptr, false));
    PumpMessages();
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    QString strUeberMenue = WBSReihenfolge(elemente);
    CPPUNIT_ASSERT_MESSAGE(Narrow(QStringLiteral("Reihenfolge nach Name \u2014 MCP: '%1', Menue: '%2'").arg(strUeberMcp, strUeberMenue)),
                           strUeberMenue == strUeberMcp);

    Call(u"velmorax_task_dependency_create", Obj({{"predecessorUuid", J(strBeta.c_str())}, {"successorUuid", J(strGamma.c_str())}}));
    Call(u"velmorax_task_dependency_create", Obj({{"predecessorUuid", J(strGamma.c_str())}, {"successorUuid", J(strAlpha.c_str())}}));
    Call(u"velmorax_project_sort", Obj({{"criterion", J("dependencies")}}));
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    const QString strNachNetz = WBSReihenfolge(elemente);
    CPPUNIT_ASSERT(strNachNetz == QStringLiteral("Beta,Gamma,Alpha"));

    Call(u"velmorax_history_undo", Obj());
    CPPUNIT_ASSERT(m_pKalmoroView->OnCmdMsg(CKalmoroViewCommands::nIdBuildWBSArrangeNet, CN_COMMAND, nullptr, false));
    PumpMessages();
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    strUeberMenue = WBSReihenfolge(elemente);
    CPPUNIT_ASSERT_MESSAGE(
        Narrow(QStringLiteral("Reihenfolge nach Verknuepfungen \u2014 MCP: '%1', Menue: '%2'").arg(strNachNetz, strUeberMenue)),
        strUeberMenue == strNachNetz);

    Call(u"velmorax_project_sort", Obj(), 0);
    Call(u"velmorax_project_sort", Obj({{"criterion", J("duration")}}), 0);
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT(WBSReihenfolge(elemente) == strNachNetz);

    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
}
