// The master-data tests of the MCP suite: the reference pool's catalogues, records and
// calendars through the reading tools, and the absences of a person and a team kept in a
// private copy of the pool inside a unit of work.
#include "BaseMcp/McpTools.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestHelper.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "BaseTestCase/SelfTestData.h"
#include "foundation/LockFiles.h"

#include <cppunit/TestAssert.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace
{
using McpTestJson::J;
using McpTestJson::N;
using McpTestJson::Obj;
using McpTestJson::Arr;
using McpTestJson::S;

// A fresh copy of a data-root file in the run's temporary folder.
QString KopiereInsTemp(const QString& strRelativ, const QString& strName)
{
    const QString strZiel = GetSelfTestTempFolder() + QLatin1Char('/') + strName;
    QFile::remove(strZiel);
    CPPUNIT_ASSERT(QFile::copy(GetSelfTestDataPath(strRelativ), strZiel));
    QFile::setPermissions(strZiel, QFile::ReadOwner | QFile::WriteOwner);
    return strZiel;
}
} // namespace

void CMcpTestCase::testStammdaten()
{
    const CMcpJson bTrue = CMcpJson::boolean(true);
    LoadTestReferencePool();
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Stammdaten")}, {"discardChanges", bTrue}}));

    const CMcpJson katalog = Call(u"velmorax_resource_pool_catalog_list", Obj());
    CPPUNIT_ASSERT(katalog.has_field("roles") && katalog.has_field("teams") && katalog.has_field("employees"));
    CPPUNIT_ASSERT(katalog.has_field("material") && katalog.has_field("machineRoles") && katalog.has_field("machines"));
    CPPUNIT_ASSERT(katalog.has_field("projectCategories") && katalog.has_field("projectStatuses")
                   && katalog.has_field("projectCustomers"));
    CPPUNIT_ASSERT(katalog.has_field("calendars"));
    CPPUNIT_ASSERT_EQUAL(size_t(72), katalog.at("roles").size());
    CPPUNIT_ASSERT_EQUAL(size_t(9), katalog.at("teams").size());
    CPPUNIT_ASSERT_EQUAL(size_t(4), katalog.at("calendars").size());
    CPPUNIT_ASSERT(katalog.at("employees").size() > 0);

    const CMcpJson eng = Call(u"velmorax_resource_pool_catalog_list",
                              Obj({{"types", Arr({J("calendar"), J("project_category")})}}));
    CPPUNIT_ASSERT(eng.has_field("calendars") && eng.has_field("projectCategories"));
    CPPUNIT_ASSERT(!eng.has_field("roles"));
    CPPUNIT_ASSERT_EQUAL(size_t(72), ListPoolRoles().at("roles").size());

    // A role: catalogue entry and record agree.
    CPPUNIT_ASSERT(katalog.at("roles").size() > 0);
    const CMcpJson rolle = katalog.at("roles").at(0);
    CPPUNIT_ASSERT(rolle.has_field("rank") && rolle.has_field("hourlyRate"));
    const CMcpJson rollenSatz =
        Call(u"velmorax_resource_pool_resource_get", Obj({{"type", J("role")}, {"id", rolle.at("id")}}));
    CPPUNIT_ASSERT_EQUAL(std::string("role"), S(rollenSatz.at("type")));
    CPPUNIT_ASSERT(rollenSatz.has_field("rank") && rollenSatz.has_field("hourlyRate") && rollenSatz.has_field("group"));
    CPPUNIT_ASSERT_EQUAL(S(rolle.at("rank")), S(rollenSatz.at("rank")));

    // A person, reached by one of its role rows.
    const CMcpJson zeile = katalog.at("employees").at(0);
    CPPUNIT_ASSERT(zeile.has_field("personId"));
    const CMcpJson personArgs = Obj({{"type", J("employee")}, {"id", zeile.at("id")}});
    const CMcpJson person = Call(u"velmorax_resource_pool_resource_get", personArgs);
    CPPUNIT_ASSERT_EQUAL(zeile.at("personId").as_integer(), person.at("person").at("id").as_integer());
    CPPUNIT_ASSERT(person.at("roles").size() > 0);
    const CMcpJson ersteRolle = person.at("roles").at(0);
    CPPUNIT_ASSERT(ersteRolle.has_field("id") && ersteRolle.has_field("efficiency") && ersteRolle.has_field("hourlyRate"));
    CPPUNIT_ASSERT(person.has_field("absences") && person.has_field("shiftCycles"));

    // Reading changes nothing.
    const QString strBaum = McpJsonSerialize(Call(u"velmorax_project_tree_get", Obj()));
    CPPUNIT_ASSERT(McpJsonSerialize(Call(u"velmorax_resource_pool_resource_get", personArgs)) == McpJsonSerialize(person));
    CPPUNIT_ASSERT(McpJsonSerialize(Call(u"velmorax_project_tree_get", Obj())) == strBaum);

    // The person of row 10101 in a period.
    const CMcpJson zeitraum = Call(u"velmorax_resource_pool_resource_get",
                                   Obj({{"type", J("employee")}, {"id", N(10101)}, {"from", J("01.10.2026")}, {"to", J("01.12.2026")}}));
    CPPUNIT_ASSERT_EQUAL(10100, zeitraum.at("person").at("id").as_integer());
    CPPUNIT_ASSERT_EQUAL(size_t(4), zeitraum.at("roles").size());
    CPPUNIT_ASSERT_EQUAL(size_t(4), zeitraum.at("absences").size());
    CPPUNIT_ASSERT_EQUAL(std::string("07.10.2026"), S(zeitraum.at("absences").at(0).at("from")));
    CPPUNIT_ASSERT_EQUAL(std::string("U"), S(zeitraum.at("absences").at(0).at("type")));
    const CMcpJson zyklen = zeitraum.at("shiftCycles");
    for (size_t i = 0; i < zyklen.size(); ++i) {
        CPPUNIT_ASSERT(!S(zyklen.at(i).at("from")).empty());
        CPPUNIT_ASSERT(!S(zyklen.at(i).at("to")).empty());
        CPPUNIT_ASSERT(zyklen.at(i).has_field("calendarId"));
    }

    // A team: its rows may count a person more than once.
    const CMcpJson team = katalog.at("teams").at(0);
    CPPUNIT_ASSERT(team.has_field("memberCount"));
    const CMcpJson teamSatz = Call(u"velmorax_resource_pool_resource_get", Obj({{"type", J("team")}, {"id", team.at("id")}}));
    CPPUNIT_ASSERT(teamSatz.at("productivity").has_field("type") && teamSatz.at("productivity").has_field("value"));
    CPPUNIT_ASSERT(int(teamSatz.at("employeeIds").size()) >= team.at("memberCount").as_integer());

    // The calendars.
    CPPUNIT_ASSERT_EQUAL(katalog.at("calendars").size(), Call(u"velmorax_calendar_list", Obj()).at("calendars").size());
    const CMcpJson kalenderArgs = Obj({{"id", katalog.at("calendars").at(0).at("id")}});
    const CMcpJson kalender = Call(u"velmorax_calendar_list", kalenderArgs);
    CPPUNIT_ASSERT_EQUAL(size_t(1), kalender.at("calendars").size());
    const CMcpJson eintrag = kalender.at("calendars").at(0);
    const CMcpJson woche = eintrag.at("week");
    CPPUNIT_ASSERT(woche.has_field("mon") && woche.has_field("sun") && woche.has_field("sat"));
    CPPUNIT_ASSERT(eintrag.has_field("exceptions"));
    for (const char* pszTag : {"mon", "tue", "wed", "thu", "fri"}) {
        CPPUNIT_ASSERT(woche.has_field(pszTag));
        CPPUNIT_ASSERT_MESSAGE("ein Werktag des Referenzkalenders traegt eine Schicht", !S(woche.at(pszTag)).empty());
    }
    CPPUNIT_ASSERT_MESSAGE("arbeitsfrei ist die leere Schicht, nicht das fehlende Feld",
                           S(woche.at("sat")).empty() && S(woche.at("sun")).empty());
    CPPUNIT_ASSERT(McpJsonSerialize(Call(u"velmorax_calendar_list", kalenderArgs)) == McpJsonSerialize(kalender));

    // Refusals.
    Call(u"velmorax_calendar_list", Obj({{"id", N(987654321)}}), 0);
    Call(u"velmorax_resource_pool_resource_get", Obj({{"type", J("unbekannt")}, {"id", N(1)}}), 0);
    Call(u"velmorax_resource_pool_resource_get", Obj({{"type", J("role")}}), 0);
    Call(u"velmorax_resource_pool_resource_get", Obj({{"type", J("role")}, {"id", N(987654321)}}), 0);
    Call(u"velmorax_calendar_list", Obj({{"from", J("12.10.2026 00:00")}, {"to", J("05.10.2026 00:00")}}), 0);

    Call(u"velmorax_project_create", Obj({{"discardChanges", bTrue}}));
}

void CMcpTestCase::testAbwesenheiten()
{
    const QString strQuelle = GetSelfTestDataPath(QStringLiteral("TC/Work/Kalmoro300.xml"));
    QByteArray bytesQuelle;
    CPPUNIT_ASSERT(ReadFileBytes(strQuelle, &bytesQuelle));

    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    const QString strPool = KopiereInsTemp(QStringLiteral("TC/Work/Kalmoro300.xml"), QStringLiteral("pool_abwesenheit.ist.xml"));
    const QString strNachSave = GetSelfTestTempFolder() + QStringLiteral("/pool_abwesenheit_save.ist.xml");
    Call(u"velmorax_resource_pool_file_select", Obj({{"path", McpJsonString(strPool)}}));

    const CMcpJson katalog = Call(u"velmorax_resource_pool_catalog_list", Obj());
    CPPUNIT_ASSERT(katalog.at("employees").size() >= 1);
    CPPUNIT_ASSERT(katalog.at("teams").size() >= 1);
    const int nPersonId = katalog.at("employees").at(0).at("personId").as_integer();
    const int nZeilenId = katalog.at("employees").at(0).at("id").as_integer();
    const int nTeam = katalog.at("teams").at(0).at("id").as_integer();
    const auto liste = [&](std::vector<std::pair<std::string, CMcpJson>> extra = {}) {
        extra.insert(extra.begin(), {"id", N(nPersonId)});
        return Call(u"velmorax_resource_absence_list", Obj(std::move(extra)));
    };
    CPPUNIT_ASSERT_EQUAL(nPersonId, liste().at("id").as_integer());

    const CMcpJson ganz = MakeDateSpan(u"01.01.2000", u"31.12.2099");
    const CMcpJson august = MakeDateSpan(u"01.08.2026", u"31.08.2026");
    const CMcpJson september = MakeDateSpan(u"01.09.2026", u"30.09.2026");

    // Only inside a unit of work.
    SyncAbsences(Obj({{"id", N(nPersonId)}, {"timeWindow", august}}), 0);
    Call(u"velmorax_resource_absence_sync", Obj(), 0);
    Call(u"velmorax_resource_pool_edit_open", Obj());

    CMcpJson bericht = SyncAbsences(Obj({{"id", N(nPersonId)},
                                         {"timeWindow", ganz},
                                         {"periods", Arr({MakeAbsenceEntry(u"09.02.2026", u"13.02.2026", u"U"),
                                                          MakeAbsenceEntry(u"25.07.2026", u"05.08.2026", u"U"),
                                                          MakeAbsenceEntry(u"21.12.2026", u"31.12.2026", u"U")})}}));
    CPPUNIT_ASSERT_EQUAL(3, bericht.at("created").as_integer());
    CPPUNIT_ASSERT_EQUAL(0, bericht.at("unchanged").as_integer());
    CPPUNIT_ASSERT_EQUAL(size_t(3), liste().at("absences").size());

    // By a role row of the person; the window cuts the summer absence.
    bericht = SyncAbsences(Obj({{"id", N(nZeilenId)},
                                {"timeWindow", august},
                                {"periods", Arr({MakeAbsenceEntry(u"17.08.2026", u"21.08.2026", u"K")})}}));
    CPPUNIT_ASSERT_EQUAL(nPersonId, bericht.at("id").as_integer());
    CPPUNIT_ASSERT_EQUAL(1, bericht.at("created").as_integer());
    CPPUNIT_ASSERT_EQUAL(1, bericht.at("split").as_integer());
    CPPUNIT_ASSERT_EQUAL(2, bericht.at("unchanged").as_integer());
    CMcpJson gelesen = liste().at("absences");
    CPPUNIT_ASSERT_EQUAL(size_t(4), gelesen.size());
    CPPUNIT_ASSERT_EQUAL(std::string("09.02.2026"), S(gelesen.at(0).at("from")));
    CPPUNIT_ASSERT_EQUAL(std::string("25.07.2026"), S(gelesen.at(1).at("from")));
    CPPUNIT_ASSERT_EQUAL(std::string("31.07.2026"), S(gelesen.at(1).at("to")));
    CPPUNIT_ASSERT_EQUAL(std::string("K"), S(gelesen.at(2).at("type")));
    CPPUNIT_ASSERT_EQUAL(std::string("21.12.2026"), S(gelesen.at(3).at("from")));

    CPPUNIT_ASSERT_EQUAL(size_t(1), liste({{"absenceType", J("K")}}).at("absences").size());
    CPPUNIT_ASSERT_EQUAL(size_t(1), liste({{"from", J("01.12.2026")}}).at("absences").size());
    liste({{"from", J("01.12.2026")}});

    // Faulty input deletes nothing.
    static const char16_t* const s_falsch[][3] = {
        {u"17.09.2026", u"21.09.2026", u"U"},
        {u"17.08.2026", u"21.08.2026", u"Urlaub"},
        {u"31.02.2026", u"21.08.2026", u"U"},
    };
    for (const auto& periode : s_falsch)
        SyncAbsences(Obj({{"id", N(nPersonId)},
                          {"timeWindow", august},
                          {"periods", Arr({MakeAbsenceEntry(periode[0], periode[1], periode[2])})}}),
                     0);
    SyncAbsences(Obj({{"id", N(nPersonId)}, {"periods", Arr({MakeAbsenceEntry(u"31.02.2026", u"21.08.2026", u"U")})}}), 0);
    CPPUNIT_ASSERT_EQUAL_MESSAGE("eine ungueltige Eingabe darf nie loeschen", size_t(4), liste().at("absences").size());

    // A team.
    bericht = SyncAbsences(Obj({{"type", J("team")},
                                {"id", N(nTeam)},
                                {"timeWindow", ganz},
                                {"periods", Arr({MakeAbsenceEntry(u"27.07.2026", u"07.08.2026", u"U")})}}));
    CPPUNIT_ASSERT_EQUAL(std::string("team"), S(bericht.at("type")));
    CPPUNIT_ASSERT_EQUAL(1, bericht.at("created").as_integer());
    CPPUNIT_ASSERT_EQUAL(size_t(1),
                         Call(u"velmorax_resource_absence_list", Obj({{"type", J("team")}, {"id", N(nTeam)}})).at("absences").size());

    // A run resolves all its entries before it writes any.
    const CMcpJson person = MakeAbsenceEntry(u"07.09.2026", u"11.09.2026", u"U");
    Call(u"velmorax_resource_absence_sync",
         Obj({{"timeWindow", september},
              {"entries", Arr({Obj({{"id", N(nPersonId)}, {"periods", Arr({person})}}), Obj({{"id", N(999999)}, {"periods", Arr({})}})})}}),
         0);
    CPPUNIT_ASSERT_EQUAL_MESSAGE("ein Fehler im Lauf darf nichts schreiben", size_t(4), liste().at("absences").size());
    const auto lauf = [&]() {
        return Obj({{"timeWindow", september},
                    {"entries", Arr({Obj({{"id", N(nPersonId)}, {"periods", Arr({person})}}),
                                     Obj({{"type", J("team")}, {"id", N(nTeam)}, {"periods", Arr({})}})})}});
    };
    const CMcpJson ergebnis = Call(u"velmorax_resource_absence_sync", lauf());
    CPPUNIT_ASSERT_EQUAL(size_t(2), ergebnis.at("entries").size());
    CPPUNIT_ASSERT_EQUAL(1, ergebnis.at("entries").at(0).at("created").as_integer());
    Call(u"velmorax_resource_pool_edit_save", Obj());
    Call(u"velmorax_resource_pool_edit_close", Obj());
    QFile::remove(strNachSave);
    CPPUNIT_ASSERT(QFile::copy(strPool, strNachSave));

    // The same run once more changes nothing.
    Call(u"velmorax_resource_pool_edit_open", Obj());
    Call(u"velmorax_resource_absence_sync", lauf());
    Call(u"velmorax_resource_pool_edit_save", Obj());
    Call(u"velmorax_resource_pool_edit_close", Obj());
    CPPUNIT_ASSERT_MESSAGE("ein zweiter identischer Lauf ist folgenlos", IsSameFileContent(strPool, strNachSave));
    QFile::remove(GetLockFilePath(strPool));

    QByteArray bytesNachher;
    CPPUNIT_ASSERT(ReadFileBytes(strQuelle, &bytesNachher));
    CPPUNIT_ASSERT_MESSAGE("der Referenzpool des Testbestands bleibt unveraendert", bytesQuelle == bytesNachher);
}

void CMcpTestCase::testPoolArbeitseinheit()
{
    const QString strQuelle = GetSelfTestDataPath(QStringLiteral("TC/Work/Kalmoro300.xml"));
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    const QString strPool = GetSelfTestTempFolder() + QStringLiteral("/pool_unit.ist.xml");
    {
        QFile::remove(strPool);
        QFile quelle(strQuelle);
        if (!quelle.copy(strPool))
            CPPUNIT_FAIL(QStringLiteral("CopyFile '%1' -> '%2' fehlgeschlagen (%3)")
                             .arg(strQuelle, strPool)
                             .arg(int(quelle.error()))
                             .toStdString());
        QFile::setPermissions(strPool, QFile::ReadOwner | QFile::WriteOwner);
    }
    const QString strNachSave = GetSelfTestTempFolder() + QStringLiteral("/pool_unit_save.ist.xml");
    const CMcpJson pfad = Obj({{"path", McpJsonString(strPool)}});
    Call(u"velmorax_resource_pool_file_select", pfad);
    CPPUNIT_ASSERT_EQUAL(std::string("closed"), S(Call(u"velmorax_resource_pool_get", Obj()).at("workUnit")));

    // Nothing to save or close without a unit.
    Call(u"velmorax_resource_pool_edit_save", Obj(), 0);
    Call(u"velmorax_resource_pool_edit_close", Obj(), 0);

    CMcpJson antwort = Call(u"velmorax_resource_pool_edit_open", Obj());
    CPPUNIT_ASSERT_EQUAL(std::string("open"), S(antwort.at("workUnit")));
    CPPUNIT_ASSERT_EQUAL(300, antwort.at("employees").as_integer());
    Call(u"velmorax_resource_pool_edit_open", Obj(), 0);
    Call(u"velmorax_resource_pool_file_select", pfad, 0);
    Call(u"velmorax_resource_pool_edit_open", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    CPPUNIT_ASSERT_EQUAL(std::string("closed"), S(Call(u"velmorax_resource_pool_edit_close", Obj()).at("workUnit")));
    CPPUNIT_ASSERT_MESSAGE("velmorax_resource_pool_edit_close ohne speichern darf nichts schreiben",
                           IsSameFileContent(strPool, strQuelle));

    Call(u"velmorax_resource_pool_edit_open", Obj());
    antwort = Call(u"velmorax_resource_pool_edit_save", Obj());
    CPPUNIT_ASSERT_EQUAL(std::string("open"), S(antwort.at("workUnit")));
    CPPUNIT_ASSERT_EQUAL(std::string("file"), S(antwort.at("source")));
    CPPUNIT_ASSERT(!antwort.has_field("versionId"));
    Call(u"velmorax_resource_pool_edit_close", Obj());
    QFile::remove(strNachSave);
    CPPUNIT_ASSERT(QFile::copy(strPool, strNachSave));

    Call(u"velmorax_resource_pool_edit_open", Obj());
    Call(u"velmorax_resource_pool_edit_save", Obj());
    Call(u"velmorax_resource_pool_edit_close", Obj());
    CPPUNIT_ASSERT_MESSAGE("ein zweiter Speichervorgang darf den Pool nicht veraendern", IsSameFileContent(strPool, strNachSave));

    // Changed on disk while the unit is open: the save is refused and writes nothing.
    Call(u"velmorax_resource_pool_edit_open", Obj());
    {
        QFile datei(strPool);
        CPPUNIT_ASSERT(datei.open(QIODevice::ReadWrite));
        const QDateTime zeit = QFileInfo(strPool).lastModified();
        CPPUNIT_ASSERT(datei.setFileTime(zeit.addSecs(60), QFileDevice::FileModificationTime));
    }
    Call(u"velmorax_resource_pool_edit_save", Obj(), 0);
    Call(u"velmorax_resource_pool_edit_close", Obj());
    CPPUNIT_ASSERT(IsSameFileContent(strPool, strNachSave));
    QFile::remove(GetLockFilePath(strPool));
}

void CMcpTestCase::testFeiertagsimport()
{
    const QString strQuelle = GetSelfTestDataPath(QStringLiteral("TC/Import/calendar_source.xml"));
    QByteArray bytesQuelle;
    CPPUNIT_ASSERT(ReadFileBytes(strQuelle, &bytesQuelle));
    const CMcpJson quelle = McpJsonString(strQuelle);
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    const QString strPool = KopiereInsTemp(QStringLiteral("TC/Work/Kalmoro300.xml"), QStringLiteral("pool_feiertag.ist.xml"));
    Call(u"velmorax_resource_pool_file_select", Obj({{"path", McpJsonString(strPool)}}));

    const CMcpJson gelesen = Call(u"velmorax_calendar_source_get", Obj({{"source", quelle}}));
    CPPUNIT_ASSERT_EQUAL(size_t(2), gelesen.at("calendars").size());
    const CMcpJson landA = gelesen.at("calendars").at(0);
    CPPUNIT_ASSERT_EQUAL(std::string("TC Land A"), S(landA.at("name")));
    CPPUNIT_ASSERT_EQUAL(size_t(2), landA.at("years").size());
    CPPUNIT_ASSERT_EQUAL(2026, landA.at("years").at(0).at("year").as_integer());
    CPPUNIT_ASSERT_EQUAL(3, landA.at("years").at(0).at("days").as_integer());
    CPPUNIT_ASSERT_EQUAL(2027, landA.at("years").at(1).at("year").as_integer());
    CPPUNIT_ASSERT_EQUAL(std::string("TC Land B"), S(gelesen.at("calendars").at(1).at("name")));

    Call(u"velmorax_calendar_source_import", Obj({{"source", quelle}, {"sourceCalendar", J("TC Land A")}}), 0);
    Call(u"velmorax_calendar_source_get", Obj({{"source", J("http://www.velmorax.com/calendar.xml")}}), 0);
    Call(u"velmorax_calendar_source_get", Obj({{"source", McpJsonString(strPool)}}), 0);

    Call(u"velmorax_resource_pool_edit_open", Obj());
    const int nZ = Call(u"velmorax_calendar_create", Obj({{"name", J("TC Feiertage")}, {"code", J("TC-FEIER")}})).at("id").as_integer();
    for (int nJahr : {2027, 2028})
        Call(u"velmorax_calendar_update",
             Obj({{"id", N(nZ)},
                  {"range", Obj({{"year", N(nJahr)}})},
                  {"exceptionDays", Arr({Obj({{"date", McpJsonString(QString::asprintf("14.08.%d", nJahr))}})})}}));
    const auto ziel = [] { return Obj({{"code", J("TC-FEIER")}}); };
    const auto liste = [&] {
        return Call(u"velmorax_calendar_list", Obj({{"id", N(nZ)}, {"from", J("01.01.2020 00:00")}, {"to", J("31.12.2030 00:00")}}));
    };
    const auto import = [&](std::vector<std::pair<std::string, CMcpJson>> extra, int bSuccess = 1) {
        std::vector<std::pair<std::string, CMcpJson>> args = {{"source", quelle}};
        args.insert(args.end(), extra.begin(), extra.end());
        return Call(u"velmorax_calendar_source_import", Obj(std::move(args)), bSuccess);
    };

    CMcpJson antwort = import({{"sourceCalendar", J("TC Land A")}, {"targetCalendar", ziel()}, {"years", Arr({N(2026)})}});
    CPPUNIT_ASSERT_EQUAL(nZ, antwort.at("id").as_integer());
    CPPUNIT_ASSERT_EQUAL(size_t(1), antwort.at("years").size());
    CPPUNIT_ASSERT_EQUAL(2026, antwort.at("years").at(0).at("year").as_integer());
    CPPUNIT_ASSERT_EQUAL(0, antwort.at("years").at(0).at("removed").as_integer());
    CPPUNIT_ASSERT_EQUAL(3, antwort.at("years").at(0).at("created").as_integer());
    CPPUNIT_ASSERT_EQUAL_MESSAGE("2026 aus der Quelle, 2027 und 2028 von Hand", size_t(5),
                                 liste().at("calendars").at(0).at("exceptions").size());

    antwort = import({{"sourceCalendar", J("TC Land A")}, {"targetCalendar", ziel()}});
    CPPUNIT_ASSERT_EQUAL(size_t(2), antwort.at("years").size());
    CPPUNIT_ASSERT_EQUAL(3, antwort.at("years").at(0).at("removed").as_integer());
    CPPUNIT_ASSERT_EQUAL(2027, antwort.at("years").at(1).at("year").as_integer());
    CPPUNIT_ASSERT_EQUAL_MESSAGE("die Betriebsferien 2027 fallen der Jahresersetzung zum Opfer", 1,
                                 antwort.at("years").at(1).at("removed").as_integer());
    CPPUNIT_ASSERT_EQUAL(2, antwort.at("years").at(1).at("created").as_integer());
    const CMcpJson ausnahmen = liste().at("calendars").at(0).at("exceptions");
    CPPUNIT_ASSERT_EQUAL(size_t(6), ausnahmen.size());
    bool bHand2028 = false;
    for (size_t i = 0; i < ausnahmen.size(); ++i)
        bHand2028 = bHand2028 || S(ausnahmen.at(i).at("date")) == "14.08.2028";
    CPPUNIT_ASSERT_MESSAGE("ein Jahr ohne Quelldaten bleibt unveraendert", bHand2028);

    antwort = import({{"sourceCalendar", J("TC Land A")}, {"targetCalendar", ziel()}, {"years", Obj({{"from", N(2026)}, {"to", N(2027)}})}});
    CPPUNIT_ASSERT_EQUAL(size_t(2), antwort.at("years").size());
    const QString strVorher = McpJsonSerialize(liste());
    import({{"sourceCalendar", J("TC Land A")}, {"targetCalendar", ziel()}});
    CPPUNIT_ASSERT(McpJsonSerialize(liste()) == strVorher);

    import({{"sourceCalendar", J("TC Land C")}, {"targetCalendar", ziel()}}, 0);
    import({{"sourceCalendar", J("TC Land A")}}, 0);
    import({{"sourceCalendar", J("TC Land A")}, {"targetCalendar", Obj({{"code", J("gibt-es-nicht")}})}}, 0);
    antwort = import({{"sourceCalendar", J("2")}, {"targetCalendar", ziel()}});
    CPPUNIT_ASSERT_EQUAL(std::string("TC Land B"), S(antwort.at("sourceCalendar")));

    Call(u"velmorax_resource_pool_edit_save", Obj());
    Call(u"velmorax_resource_pool_edit_close", Obj());
    QFile::remove(GetLockFilePath(strPool));
    QByteArray bytesNachher;
    CPPUNIT_ASSERT(ReadFileBytes(strQuelle, &bytesNachher));
    CPPUNIT_ASSERT_MESSAGE("die Feiertagsquelle des Testbestands bleibt unveraendert", bytesQuelle == bytesNachher);
}

void CMcpTestCase::testKalenderPflege()
{
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    const QString strPool = KopiereInsTemp(QStringLiteral("TC/Work/Kalmoro300.xml"), QStringLiteral("pool_kalender.ist.xml"));
    Call(u"velmorax_resource_pool_file_select", Obj({{"path", McpJsonString(strPool)}}));
    Call(u"velmorax_calendar_create", Obj(), 0);
    Call(u"velmorax_calendar_update", Obj(), 0);
    Call(u"velmorax_calendar_delete", Obj(), 0);
    const int nK = Call(u"velmorax_resource_pool_get", Obj()).at("calendars").as_integer();
    Call(u"velmorax_resource_pool_edit_open", Obj());

    CMcpJson antwort = Call(u"velmorax_calendar_create",
                            Obj({{"name", J("MCP Schichtkalender")}, {"code", J("MCP-CAL")}, {"notes", J("Aus dem Testfall")},
                                 {"color", J("#20A0FF")}, {"week", Obj({{"sat", J("08:00-12:00")}})}}));
    CPPUNIT_ASSERT_EQUAL(std::string("created"), S(antwort.at("outcome")));
    CPPUNIT_ASSERT_EQUAL(std::string("MCP-CAL"), S(antwort.at("code")));
    const int nN = antwort.at("id").as_integer();
    CPPUNIT_ASSERT_EQUAL(nK + 1, Call(u"velmorax_resource_pool_get", Obj()).at("calendars").as_integer());
    const auto kalender = [&](bool bZeitraum = false) {
        std::vector<std::pair<std::string, CMcpJson>> args = {{"id", N(nN)}};
        if (bZeitraum) {
            args.emplace_back("from", J("01.01.2020 00:00"));
            args.emplace_back("to", J("31.12.2030 00:00"));
        }
        return Call(u"velmorax_calendar_list", Obj(std::move(args))).at("calendars").at(0);
    };
    CMcpJson k = kalender();
    CPPUNIT_ASSERT_EQUAL(std::string("MCP Schichtkalender"), S(k.at("name")));
    CPPUNIT_ASSERT_EQUAL(std::string("#20A0FF"), S(k.at("color")));
    CPPUNIT_ASSERT_EQUAL(std::string("08:00-12:00"), S(k.at("week").at("sat")));
    CPPUNIT_ASSERT_EQUAL(std::string("08:00-12:00;13:00-17:00"), S(k.at("week").at("mon")));
    CPPUNIT_ASSERT_EQUAL(std::string(""), S(k.at("week").at("sun")));

    antwort = Call(u"velmorax_calendar_update", Obj({{"code", J("MCP-CAL")}, {"notes", J("Nachgetragen")}}));
    CPPUNIT_ASSERT_EQUAL(std::string("updated"), S(antwort.at("outcome")));
    CPPUNIT_ASSERT_EQUAL(nN, antwort.at("id").as_integer());
    k = kalender();
    CPPUNIT_ASSERT_EQUAL_MESSAGE("nicht uebergebene Felder bleiben stehen", std::string("MCP Schichtkalender"), S(k.at("name")));
    CPPUNIT_ASSERT_EQUAL(std::string("#20A0FF"), S(k.at("color")));
    CPPUNIT_ASSERT_EQUAL(std::string("Nachgetragen"), S(k.at("notes")));
    CPPUNIT_ASSERT_EQUAL(std::string("08:00-12:00"), S(k.at("week").at("sat")));
    antwort = Call(u"velmorax_calendar_update", Obj({{"code", J("MCP-CAL")}, {"notes", J("Nachgetragen")}}));
    CPPUNIT_ASSERT_EQUAL(std::string("unchanged"), S(antwort.at("outcome")));

    const auto tage = [&](int nJahr, std::vector<const char*> daten, int bSuccess = 1, bool bRange = true) {
        std::vector<CMcpJson> liste;
        for (const char* psz : daten)
            liste.push_back(Obj({{"date", J(psz)}}));
        std::vector<std::pair<std::string, CMcpJson>> args = {{"id", N(nN)}};
        if (bRange)
            args.emplace_back("range", Obj({{"year", N(nJahr)}}));
        args.emplace_back("exceptionDays", Arr(std::move(liste)));
        return Call(u"velmorax_calendar_update", Obj(std::move(args)), bSuccess);
    };
    antwort = tage(2026, {"01.01.2026", "06.01.2026"});
    CPPUNIT_ASSERT_EQUAL(2, antwort.at("created").as_integer());
    CPPUNIT_ASSERT_EQUAL(0, antwort.at("removed").as_integer());
    antwort = tage(2027, {"01.01.2027"});
    CPPUNIT_ASSERT_EQUAL(1, antwort.at("created").as_integer());
    CPPUNIT_ASSERT_EQUAL_MESSAGE("die Tage von 2026 bleiben unangetastet", 2, antwort.at("unchanged").as_integer());
    CPPUNIT_ASSERT_EQUAL(size_t(3), kalender(true).at("exceptions").size());
    tage(2026, {"31.02.2026"}, 0);
    tage(2026, {"01.05.2028"}, 0);
    tage(2026, {"01.05.2028"}, 0, false);
    CPPUNIT_ASSERT_EQUAL_MESSAGE("eine ungueltige Eingabe darf nie loeschen", size_t(3), kalender(true).at("exceptions").size());
    antwort = tage(2026, {});
    CPPUNIT_ASSERT_EQUAL(2, antwort.at("removed").as_integer());
    CPPUNIT_ASSERT_EQUAL(1, antwort.at("unchanged").as_integer());

    CPPUNIT_ASSERT_EQUAL(nN, Call(u"velmorax_calendar_update", Obj({{"name", J("MCP Schichtkalender")}})).at("id").as_integer());
    antwort = Call(u"velmorax_calendar_update", Obj({{"name", J("MCP Schichtkalender")}, {"newName", J("MCP Wochenendkalender")}}));
    CPPUNIT_ASSERT_EQUAL(std::string("MCP Wochenendkalender"), S(antwort.at("name")));
    Call(u"velmorax_calendar_update", Obj(), 0);
    Call(u"velmorax_calendar_update", Obj({{"id", N(nN)}, {"code", J("MCP-CAL")}}), 0);
    Call(u"velmorax_calendar_update", Obj({{"code", J("gibt-es-nicht")}}), 0);

    // A shared code is accepted until the pool is saved.
    const int nM = Call(u"velmorax_calendar_create", Obj({{"name", J("MCP Zweitkalender")}, {"code", J("MCP-CAL")}})).at("id").as_integer();
    Call(u"velmorax_resource_pool_edit_save", Obj(), 0);
    Call(u"velmorax_calendar_update", Obj({{"id", N(nM)}, {"newCode", J("MCP-CAL-2")}}));
    Call(u"velmorax_resource_pool_edit_save", Obj());
    CPPUNIT_ASSERT_EQUAL(std::string("deleted"), S(Call(u"velmorax_calendar_delete", Obj({{"id", N(nM)}})).at("outcome")));
    Call(u"velmorax_calendar_delete", Obj({{"id", N(nM)}}), 0);

    // A calendar in use is not deleted.
    const int nE = Call(u"velmorax_resource_pool_catalog_list", Obj()).at("employees").at(0).at("id").as_integer();
    Call(u"velmorax_resource_pool_resource_update",
         Obj({{"type", J("employee")}, {"id", N(nE)}, {"fields", Obj({{"calendarId", McpJsonString(QString::number(nN))}})}}));
    Call(u"velmorax_calendar_delete", Obj({{"id", N(nN)}}), 0);
    CPPUNIT_ASSERT_EQUAL(size_t(1), Call(u"velmorax_calendar_list", Obj({{"id", N(nN)}})).at("calendars").size());
    Call(u"velmorax_resource_pool_edit_close", Obj());
    QFile::remove(GetLockFilePath(strPool));
}
