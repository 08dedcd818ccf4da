// The conflict report of the MCP suite on a project built step by step: its layout, which
// task stands in which of the six sections and when it leaves one, and the category filter.
#include "BaseMcp/McpError.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestCaseProjekt.h"
#include "BaseTestCase/McpTestHelper.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "BaseTestCase/SelfTestData.h"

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
using McpTestJson::Obj;
using McpTestJson::Q;

} // namespace

QString KonfliktAbschnitt(const QString& strReport, const QString& strKey)
{
    const qsizetype nPos = strReport.indexOf(QLatin1Char('\n') + strKey + QLatin1Char(':'));
    if (nPos < 0)
        return QString();
    const qsizetype nBeginn = nPos + 1;
    qsizetype nZeile = strReport.indexOf(QLatin1Char('\n'), nBeginn);
    while (nZeile >= 0) {
        if (nZeile + 1 >= strReport.size() || strReport[nZeile + 1] != QLatin1Char(' '))
            return strReport.mid(nBeginn, nZeile + 1 - nBeginn);
        nZeile = strReport.indexOf(QLatin1Char('\n'), nZeile + 1);
    }
    return strReport.mid(nBeginn);
}

namespace
{

bool Listet(const QString& strReport, const char* pszKey, const char* pszName)
{
    return KonfliktAbschnitt(strReport, QString::fromLatin1(pszKey)).contains(QString::fromUtf8(pszName));
}

} // namespace

void CMcpTestCase::testKonflikte()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
    // The reference pool's working copy lies in "TC/Import/" below the run's temporary folder,
    // so the data root stays untouched.
    const QString strOrdner = GetSelfTestTempFolder() + QStringLiteral("/TC/Import/");
    CPPUNIT_ASSERT(QDir().mkpath(strOrdner));
    const QString strKopie = strOrdner + QStringLiteral("pool_konflikte.ist.xml");
    QFile::remove(strKopie);
    CPPUNIT_ASSERT(QFile::copy(GetSelfTestDataPath(QStringLiteral("TC/Work/Kalmoro300.xml")), strKopie));
    CPPUNIT_ASSERT(QFile::setPermissions(strKopie, QFile::ReadOwner | QFile::WriteOwner));
    Call(u"velmorax_resource_pool_file_select", Obj({{"path", McpJsonString(strKopie)}}));
    const CMcpJson katalog = Call(u"velmorax_resource_pool_catalog_list", Obj());
    CPPUNIT_ASSERT(katalog.at("roles").size() >= 1);
    CPPUNIT_ASSERT(katalog.at("employees").size() >= 2);
    const int nR = katalog.at("roles").at(0).at("id").as_integer();
    const int nE0 = katalog.at("employees").at(0).at("id").as_integer();
    const int nE1 = katalog.at("employees").at(1).at("id").as_integer();
    const int nP1 = katalog.at("employees").at(1).at("personId").as_integer();

    Call(u"velmorax_project_create", Obj({{"name", J("MCP Konflikte")}, {"discardChanges", bTrue}}));
    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}}));
    auto Bericht = [this](const char* pszKategorie = nullptr) {
        return Q(Call(u"velmorax_project_conflict_list", pszKategorie ? Obj({{"category", J(pszKategorie)}}) : Obj()).at("yaml"));
    };
    auto Anlegen = [this](const char* pszName, const char* pszStart, double dStunden) {
        return Call(u"velmorax_task_create",
                    Obj({{"name", J(pszName)}, {"start", J(pszStart)}, {"durationHours", CMcpJson::number(dStunden)}}))
            .at("uuid")
            .as_string();
    };
    auto Rolle = [this](const std::string& strUuid, int nRolle, int nMenge) {
        Call(u"velmorax_task_role_assignment_set",
             Obj({{"taskUuid", J(strUuid.c_str())}, {"roleId", CMcpJson::number(nRolle)}, {"quantity", CMcpJson::number(nMenge)}}));
    };
    auto Mitarbeiter = [this](const std::string& strUuid, int nMitarbeiter) {
        Call(u"velmorax_task_employee_assignment_set",
             Obj({{"taskUuid", J(strUuid.c_str())}, {"employeeId", CMcpJson::number(nMitarbeiter)}, {"quantity", CMcpJson::number(1)}}));
    };

    QString strBericht = Bericht();
    for (const char* pszTeil : {"statusDate: ", "category: all", "\ndelayed: []", "\noverload: []", "\nresourceLoss: []",
                                "\nunassigned: []", "\npartiallyAssigned: []", "\ncrossProjectDependencies: []"})
        CPPUNIT_ASSERT_MESSAGE((QString::fromLatin1(pszTeil) + QStringLiteral(" fehlt: ") + strBericht).toStdString(),
                               strBericht.contains(QString::fromLatin1(pszTeil)));

    Anlegen("Verspaetet", "05.10.2026 08:00", 8);
    Call(u"velmorax_project_status_date_set", Obj({{"statusDate", J("12.10.2026 08:00")}}));
    strBericht = Bericht();
    CPPUNIT_ASSERT(Listet(strBericht, "delayed", "Verspaetet"));
    CPPUNIT_ASSERT(!Listet(strBericht, "overload", "Verspaetet"));
    CPPUNIT_ASSERT(strBericht.contains(QStringLiteral("statusDate: \"12.10.2026 08:00\"")));
    Call(u"velmorax_project_status_date_set", Obj({{"statusDate", J("05.10.2026 08:00")}}));
    CPPUNIT_ASSERT(!Listet(Bericht(), "delayed", "Verspaetet"));
    Call(u"velmorax_project_status_date_set", Obj({{"statusDate", J("12.10.2026 08:00")}}));

    Rolle(Anlegen("Offene Rolle", "02.11.2026 08:00", 8), nR, 1);
    strBericht = Bericht();
    CPPUNIT_ASSERT(Listet(strBericht, "unassigned", "Offene Rolle"));
    CPPUNIT_ASSERT(!Listet(strBericht, "partiallyAssigned", "Offene Rolle"));

    const std::string strHalb = Anlegen("Halb besetzt", "09.11.2026 08:00", 8);
    Rolle(strHalb, nR, 2);
    Mitarbeiter(strHalb, nE0);
    strBericht = Bericht();
    CPPUNIT_ASSERT(Listet(strBericht, "partiallyAssigned", "Halb besetzt"));
    CPPUNIT_ASSERT(Listet(strBericht, "unassigned", "Halb besetzt"));

    Mitarbeiter(Anlegen("Parallel A", "16.11.2026 08:00", 8), nE1);
    Mitarbeiter(Anlegen("Parallel B", "16.11.2026 08:00", 8), nE1);
    strBericht = Bericht();
    CPPUNIT_ASSERT_MESSAGE(strBericht.toStdString(), Listet(strBericht, "overload", "Parallel A"));
    CPPUNIT_ASSERT_MESSAGE(strBericht.toStdString(), Listet(strBericht, "overload", "Parallel B"));

    CPPUNIT_ASSERT(Bericht("delayed").contains(QStringLiteral("category: delayed")));
    static const char* const s_pszKategorien[][2] = {{"delayed", "delayed"},
                                                      {"overload", "overload"},
                                                      {"resource_loss", "resourceLoss"},
                                                      {"unassigned", "unassigned"},
                                                      {"partially_assigned", "partiallyAssigned"},
                                                      {"cross_project_dependency", "crossProjectDependencies"}};
    for (const auto& zeile : s_pszKategorien) {
        strBericht = Bericht(zeile[0]);
        const std::string strMeldung = std::string("Kategorie ") + zeile[0];
        for (const auto& andere : s_pszKategorien) {
            const bool bDa = strBericht.contains(QLatin1Char('\n') + QString::fromLatin1(andere[1]) + QLatin1Char(':'));
            CPPUNIT_ASSERT_MESSAGE(strMeldung, bDa == (std::string(andere[1]) == zeile[1]));
        }
    }
    Call(u"velmorax_project_conflict_list", Obj({{"category", J("ueberlastung")}}), 0);
    CPPUNIT_ASSERT(m_strLetzterFehlerCode == QString(MCP_ERR_ENUM_VIOLATION));

    Call(u"velmorax_project_update", Obj({{"schedulingMode", J("deadline_driven")}}));
    const std::string strAusfall = Call(u"velmorax_task_create", Obj({{"name", J("Ausfall")},
                                                                       {"start", J("23.11.2026 08:00")},
                                                                       {"durationHours", CMcpJson::number(24)},
                                                                       {"fixedType", J("duration")}}))
                                       .at("uuid")
                                       .as_string();
    Mitarbeiter(strAusfall, nE1);
    Call(u"velmorax_resource_pool_edit_open", Obj());
    CMcpJson periods = CMcpJson::array({MakeAbsenceEntry(u"23.11.2026", u"25.11.2026", u"U")});
    SyncAbsences(Obj({{"id", CMcpJson::number(nP1)}, {"timeWindow", MakeDateSpan(u"01.11.2026", u"30.11.2026")}, {"periods", periods}}));
    Call(u"velmorax_resource_pool_edit_save", Obj());
    Call(u"velmorax_resource_pool_edit_close", Obj());
    Call(u"velmorax_task_update", Obj({{"uuid", J(strAusfall.c_str())}, {"start", J("23.11.2026 08:00")}, {"durationHours", CMcpJson::number(24)}}));
    strBericht = Bericht();
    CPPUNIT_ASSERT_MESSAGE(("Konfliktbericht: " + strBericht).toStdString(), Listet(strBericht, "resourceLoss", "Ausfall"));

    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
}
