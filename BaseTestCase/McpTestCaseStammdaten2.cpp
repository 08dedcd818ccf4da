// The writing master-data tests of the MCP suite: records created, updated and deleted in a
// unit of work, and the shift calendar of a person and of a team, each on a private copy of
// the reference pool in the run's temporary folder.
#include "BaseMcp/McpJson.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestHelper.h"
#include "BaseTestCase/McpTestHelperJson.h"
#include "BaseTestCase/SelfTestData.h"
#include "foundation/LockFiles.h"

#include <cppunit/TestAssert.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <map>
#include <string>
#include <vector>

namespace
{
using McpTestJson::J;
using McpTestJson::N;
using McpTestJson::Obj;
using McpTestJson::Arr;
using McpTestJson::S;

// "TC/Import/" below the run's temporary folder, where the tests keep their pool copies.
QString PoolCopyFolder()
{
    const QString strFolder = GetSelfTestTempFolder() + QStringLiteral("/TC/Import/");
    CPPUNIT_ASSERT(QDir().mkpath(strFolder));
    return strFolder;
}

// Replaces the target by a copy of the source; false when the copy failed.
bool CopyReplacing(const QString& strSource, const QString& strTarget)
{
    QFile::remove(strTarget);
    return QFile::copy(strSource, strTarget) && QFile::setPermissions(strTarget, QFile::ReadOwner | QFile::WriteOwner);
}

constexpr const char* pszDatum = "dd.MM.yyyy";

QString DateText(const QDate& date)
{
    return date.toString(QString::fromLatin1(pszDatum));
}

// A period of a shift calendar, from and to inclusive.
struct SZyklus
{
    QDate from, to;
    int nCalendarId = 0;
};

// The effective list by the plain rule of scheduling: day by day the team's period wins over
// the person's own, and runs of consecutive days with the same calendar make one entry each.
std::vector<SZyklus> EffektiveZyklen(const std::vector<SZyklus>& eigene, const std::vector<SZyklus>& team)
{
    std::map<QDate, int> tage;
    for (const SZyklus& z : eigene)
        for (QDate d = z.from; d <= z.to; d = d.addDays(1))
            tage[d] = z.nCalendarId;
    for (const SZyklus& z : team)
        for (QDate d = z.from; d <= z.to; d = d.addDays(1))
            tage[d] = z.nCalendarId;
    std::vector<SZyklus> runs;
    for (const auto& [tag, nKalender] : tage) {
        if (!runs.empty() && runs.back().to.addDays(1) == tag && runs.back().nCalendarId == nKalender)
            runs.back().to = tag;
        else
            runs.push_back({tag, tag, nKalender});
    }
    return runs;
}

// Up to three periods without overlap inside the 120 days from 1 January 2027, each on one of
// the calendars.
std::vector<SZyklus> ZufallsZyklen(QRandomGenerator& zufall, const std::vector<int>& kalender)
{
    const QDate start(2027, 1, 1);
    std::vector<SZyklus> zyklen;
    int nTag = int(zufall.bounded(20));
    const int nAnzahl = int(zufall.bounded(4));
    for (int i = 0; i < nAnzahl && nTag < 120; ++i) {
        const int nLaenge = 1 + int(zufall.bounded(20));
        zyklen.push_back({start.addDays(nTag), start.addDays(nTag + nLaenge - 1),
                          kalender[size_t(zufall.bounded(int(kalender.size())))]});
        // Sometimes the next period follows without a gap.
        nTag += nLaenge + (zufall.bounded(3) == 0 ? 0 : int(zufall.bounded(15)));
    }
    return zyklen;
}

CMcpJson ZyklenJson(const std::vector<SZyklus>& zyklen)
{
    std::vector<CMcpJson> elemente;
    for (const SZyklus& z : zyklen) {
        CMcpJson entry = MakeShiftCycleEntry(DateText(z.from), DateText(z.to), z.nCalendarId);
        // A period without its last day covers its first day alone.
        if (z.from == z.to)
            entry.erase("to");
        elemente.push_back(entry);
    }
    return Arr(std::move(elemente));
}

std::string ZyklenText(const std::vector<SZyklus>& zyklen)
{
    std::string str;
    for (const SZyklus& z : zyklen)
        str += (DateText(z.from) + QLatin1Char('-') + DateText(z.to) + QLatin1Char(':') + QString::number(z.nCalendarId) +
                QLatin1Char(' '))
                   .toStdString();
    return str;
}

std::string ZyklenText(const CMcpJson& liste)
{
    std::string str;
    for (size_t i = 0; i < liste.size(); ++i)
        str += S(liste.at(i).at("from")) + "-" + S(liste.at(i).at("to")) + ":" +
               std::to_string(liste.at(i).at("calendarId").as_integer()) + " ";
    return str;
}
} // namespace

void CMcpTestCase::testStammdatenWerkzeuge()
{
    const QString strQuelle = GetSelfTestDataPath(QStringLiteral("TC/Work/Kalmoro300.xml"));
    const QString strPool = PoolCopyFolder() + QStringLiteral("pool_stamm.ist.xml");
    const QString strNachSave = PoolCopyFolder() + QStringLiteral("pool_stamm_save.ist.xml");
    QByteArray bytesQuelle;
    CPPUNIT_ASSERT(ReadFileBytes(strQuelle, &bytesQuelle));

    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    CPPUNIT_ASSERT(CopyReplacing(strQuelle, strPool));
    Call(u"velmorax_resource_pool_file_select", Obj({{"path", J(strPool)}}));

    // Outside a unit of work every writing call is refused.
    const CMcpJson nurTyp = Obj({{"type", J("role")}});
    for (const char16_t* pszTool : {u"velmorax_resource_pool_resource_create", u"velmorax_resource_pool_resource_update",
                                    u"velmorax_resource_pool_resource_delete"})
        Call(pszTool, nurTyp, 0);
    const CMcpJson testRolle = Obj({{"group", J("MCP-Gruppe")}, {"code", J("MCP-1")}, {"rank", J("Testrolle")}, {"cost", N(42)}});
    Call(u"velmorax_resource_pool_resource_create", Obj({{"type", J("role")}, {"fields", testRolle}}), 0);
    CPPUNIT_ASSERT_MESSAGE("ein abgelehnter Aufruf ausserhalb der Einheit schreibt nichts", IsSameFileContent(strPool, strQuelle));

    const auto rollen = [&] { return Call(u"velmorax_resource_pool_get", Obj()).at("roles").as_integer(); };
    const auto speichern = [&] { Call(u"velmorax_resource_pool_edit_save", Obj()); };
    const int nStart = rollen();
    Call(u"velmorax_resource_pool_edit_open", Obj());

    CMcpJson antwort = Call(u"velmorax_resource_pool_resource_create", Obj({{"type", J("role")}, {"fields", testRolle}}));
    CPPUNIT_ASSERT_EQUAL(std::string("created"), S(antwort.at("outcome")));
    CPPUNIT_ASSERT_EQUAL(std::string("MCP-1"), S(antwort.at("code")));
    CPPUNIT_ASSERT_EQUAL(std::string("MCP-Gruppe"), S(antwort.at("group")));
    const int nRolle = antwort.at("id").as_integer();
    CPPUNIT_ASSERT_EQUAL(nStart + 1, rollen());

    const CMcpJson kostenAendern = Obj({{"type", J("role")}, {"code", J("MCP-1")}, {"fields", Obj({{"cost", N(43)}})}});
    antwort = Call(u"velmorax_resource_pool_resource_update", kostenAendern);
    CPPUNIT_ASSERT_EQUAL(std::string("updated"), S(antwort.at("outcome")));
    CPPUNIT_ASSERT_EQUAL(nRolle, antwort.at("id").as_integer());
    Call(u"velmorax_resource_pool_catalog_list", Obj());
    antwort = Call(u"velmorax_resource_pool_resource_update", kostenAendern);
    CPPUNIT_ASSERT_EQUAL(std::string("unchanged"), S(antwort.at("outcome")));
    CPPUNIT_ASSERT_EQUAL(nRolle, antwort.at("id").as_integer());

    // Refusals inside the unit; none changes the count.
    const struct
    {
        const char16_t* pszTool;
        CMcpJson arguments;
    } abgelehnt[] = {
        {u"velmorax_resource_pool_resource_create", Obj({{"type", J("vielleicht")}})},
        {u"velmorax_resource_pool_resource_create", Obj({{"type", J("role")}, {"fields", Obj({{"gibtEsNicht", J("x")}})}})},
        {u"velmorax_resource_pool_resource_update", Obj({{"type", J("role")}, {"fields", Obj({{"cost", N(44)}})}})},
        {u"velmorax_resource_pool_resource_update",
         Obj({{"type", J("role")}, {"id", N(nRolle)}, {"code", J("MCP-1")}, {"fields", Obj({{"cost", N(44)}})}})},
        {u"velmorax_resource_pool_resource_update",
         Obj({{"type", J("role")}, {"code", J("MCP-1")}, {"fields", Obj({{"gibtEsNicht", J("x")}})}})},
        {u"velmorax_resource_pool_resource_delete", Obj({{"type", J("role")}})},
        {u"velmorax_resource_pool_resource_delete", Obj({{"type", J("role")}, {"id", N(nRolle)}, {"code", J("MCP-1")}})},
        {u"velmorax_resource_pool_resource_delete", Obj({{"type", J("vielleicht")}, {"code", J("MCP-1")}})},
    };
    for (const auto& fall : abgelehnt)
        Call(fall.pszTool, fall.arguments, 0);
    CPPUNIT_ASSERT_EQUAL(nStart + 1, rollen());

    // A person on the role holds it: the role is deleted only after the person.
    antwort = Call(u"velmorax_resource_pool_resource_create",
                   Obj({{"type", J("employee")},
                        {"fields", Obj({{"firstName", J("Referenz")}, {"lastName", J("Probe")}, {"roleId", N(nRolle)}})}}));
    const int nPerson = antwort.at("id").as_integer();
    const CMcpJson rolleLoeschen = Obj({{"type", J("role")}, {"code", J("MCP-1")}});
    Call(u"velmorax_resource_pool_resource_delete", rolleLoeschen, 0);
    CPPUNIT_ASSERT_EQUAL(std::string("still_referenced"), m_strLetzterFehlerCode.toStdString());
    Call(u"velmorax_resource_pool_resource_delete", Obj({{"type", J("employee")}, {"id", N(nPerson)}}));
    antwort = Call(u"velmorax_resource_pool_resource_delete", rolleLoeschen);
    CPPUNIT_ASSERT_EQUAL(std::string("deleted"), S(antwort.at("outcome")));
    CPPUNIT_ASSERT_EQUAL(nRolle, antwort.at("id").as_integer());
    Call(u"velmorax_resource_pool_resource_delete", rolleLoeschen, 0);
    CPPUNIT_ASSERT_EQUAL(nStart, rollen());

    // Generated runs of creates, cost changes and deletes against a plain count and cost table;
    // the records read back are those of the saved pool.
    QRandomGenerator zufall(20261216);
    std::map<std::string, int> kosten;
    std::map<std::string, int> ids;
    int nNummer = 0;
    for (int nSchritt = 0; nSchritt < 40; ++nSchritt) {
        const std::string strFall = "Schritt " + std::to_string(nSchritt);
        const int nArt = kosten.empty() ? 0 : int(zufall.bounded(3));
        if (nArt == 0) {
            const std::string strCode = "MCP-G-" + std::to_string(++nNummer);
            const int nKosten = int(zufall.bounded(5));
            antwort = Call(u"velmorax_resource_pool_resource_create",
                           Obj({{"type", J("role")},
                                {"fields", Obj({{"group", J("MCP-Gruppe")}, {"code", J(strCode.c_str())}, {"rank", J("Zufall")},
                                                {"cost", N(nKosten)}})}}));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strFall, std::string("created"), S(antwort.at("outcome")));
            CPPUNIT_ASSERT_MESSAGE(strFall, ids.find(strCode) == ids.end());
            kosten[strCode] = nKosten;
            ids[strCode] = antwort.at("id").as_integer();
        } else {
            auto it = kosten.begin();
            std::advance(it, zufall.bounded(int(kosten.size())));
            const std::string strCode = it->first;
            const CMcpJson ziel = zufall.bounded(2) ? N(ids[strCode]) : J(strCode.c_str());
            const char* pszSchluessel = ziel.is_number() ? "id" : "code";
            if (nArt == 1) {
                const int nKosten = int(zufall.bounded(5));
                antwort = Call(u"velmorax_resource_pool_resource_update",
                               Obj({{"type", J("role")}, {pszSchluessel, ziel}, {"fields", Obj({{"cost", N(nKosten)}})}}));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strFall, std::string(nKosten == it->second ? "unchanged" : "updated"),
                                             S(antwort.at("outcome")));
                it->second = nKosten;
            } else {
                antwort = Call(u"velmorax_resource_pool_resource_delete", Obj({{"type", J("role")}, {pszSchluessel, ziel}}));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strFall, std::string("deleted"), S(antwort.at("outcome")));
                kosten.erase(it);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strFall, ids[strCode], antwort.at("id").as_integer());
        }
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strFall, nStart + int(kosten.size()), rollen());
    }
    speichern();
    for (const auto& [strCode, nKosten] : kosten) {
        const CMcpJson gelesen = Call(u"velmorax_resource_pool_resource_get", Obj({{"type", J("role")}, {"id", N(ids[strCode])}}));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCode, double(nKosten), gelesen.at("hourlyRate").as_double());
        Call(u"velmorax_resource_pool_resource_delete", Obj({{"type", J("role")}, {"code", J(strCode.c_str())}}));
    }
    CPPUNIT_ASSERT_EQUAL(nStart, rollen());

    Call(u"velmorax_resource_pool_edit_save", Obj());
    Call(u"velmorax_resource_pool_edit_close", Obj());
    CPPUNIT_ASSERT_EQUAL(nStart, rollen());
    CPPUNIT_ASSERT(CopyReplacing(strPool, strNachSave));

    // An unchanged save writes the same bytes, and the deleted role stays deleted.
    Call(u"velmorax_resource_pool_edit_open", Obj());
    Call(u"velmorax_resource_pool_edit_save", Obj());
    Call(u"velmorax_resource_pool_resource_delete", rolleLoeschen, 0);
    Call(u"velmorax_resource_pool_edit_close", Obj());
    CPPUNIT_ASSERT(IsSameFileContent(strPool, strNachSave));

    QByteArray bytesNachher;
    CPPUNIT_ASSERT(ReadFileBytes(strQuelle, &bytesNachher));
    CPPUNIT_ASSERT_MESSAGE("der Referenzpool des Testbestands bleibt unveraendert", bytesQuelle == bytesNachher);
    QFile::remove(GetLockFilePath(strPool));
}

void CMcpTestCase::testSchichtkalender()
{
    const QString strQuelle = GetSelfTestDataPath(QStringLiteral("TC/Work/Kalmoro300.xml"));
    QByteArray bytesQuelle;
    CPPUNIT_ASSERT(ReadFileBytes(strQuelle, &bytesQuelle));
    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    const QString strPool = SelectPoolCopy(QStringLiteral("pool_schichtkalender.ist.xml"));
    const QString strVorher = QFileInfo(strPool).absolutePath() + QStringLiteral("/pool_schichtkalender_vorher.ist.xml");

    const CMcpJson kalender = Call(u"velmorax_calendar_list", Obj()).at("calendars");
    CPPUNIT_ASSERT(kalender.size() >= 2);
    const int nK1 = kalender.at(0).at("id").as_integer();
    const int nK2 = kalender.at(1).at("id").as_integer();
    int nRolle = -1, nE = -1, nZweite = -1;
    FindRoleAndTwoEmployees(&nRolle, &nE, &nZweite);
    CPPUNIT_ASSERT_MESSAGE("Der Pool fuehrt keine unbelastete Person", nE != -1);

    const auto lesen = [&](std::vector<std::pair<std::string, CMcpJson>> extra = {}) {
        extra.insert(extra.begin(), {{"type", J("employee")}, {"id", N(nE)}});
        return Call(u"velmorax_resource_pool_resource_get", Obj(std::move(extra)));
    };
    const auto aendern = [&](const CMcpJson& felder, int bSuccess = 1) {
        return Call(u"velmorax_resource_pool_resource_update", Obj({{"type", J("employee")}, {"id", N(nE)}, {"fields", felder}}),
                    bSuccess);
    };
    const auto zyklen = [](const CMcpJson& liste) { return Obj({{"shiftCycles", liste}}); };
    const auto speichern = [&] { Call(u"velmorax_resource_pool_edit_save", Obj()); };

    CMcpJson gelesen = lesen();
    CPPUNIT_ASSERT_EQUAL(size_t(0), gelesen.at("shiftCycles").size());
    CPPUNIT_ASSERT_EQUAL(size_t(0), gelesen.at("shiftCyclesEffective").size());
    const CMcpJson eigenerZyklus = Arr({MakeShiftCycleEntry(QStringLiteral("01.02.2027"), QStringLiteral("14.02.2027"), nK2)});
    aendern(zyklen(eigenerZyklus), 0);

    // One save without a change gives the before-image.
    Call(u"velmorax_resource_pool_edit_open", Obj());
    speichern();
    Call(u"velmorax_resource_pool_edit_close", Obj());
    CPPUNIT_ASSERT(CopyReplacing(strPool, strVorher));

    Call(u"velmorax_resource_pool_edit_open", Obj());
    CPPUNIT_ASSERT_EQUAL(std::string("updated"), S(aendern(zyklen(eigenerZyklus)).at("outcome")));
    CPPUNIT_ASSERT_EQUAL(std::string("unchanged"), S(aendern(zyklen(eigenerZyklus)).at("outcome")));
    speichern();
    const CMcpJson rueck = lesen();
    CPPUNIT_ASSERT_EQUAL(size_t(1), rueck.at("shiftCycles").size());
    CPPUNIT_ASSERT_EQUAL(std::string("01.02.2027"), S(rueck.at("shiftCycles").at(0).at("from")));
    CPPUNIT_ASSERT_EQUAL(std::string("14.02.2027"), S(rueck.at("shiftCycles").at(0).at("to")));
    CPPUNIT_ASSERT_EQUAL(nK2, rueck.at("shiftCycles").at(0).at("calendarId").as_integer());
    CPPUNIT_ASSERT_EQUAL_MESSAGE("ohne Team ist der wirksame Zyklus der eigene", size_t(1), rueck.at("shiftCyclesEffective").size());
    CPPUNIT_ASSERT_EQUAL_MESSAGE("'shiftCycles' ist nicht mehr gefenstert", size_t(1),
                                 lesen({{"from", J("01.01.2026")}, {"to", J("31.12.2026")}}).at("shiftCycles").size());

    const QString strVorname = McpQString(S(rueck.at("person").at("firstName")));
    aendern(Obj({{"firstName", J(strVorname + QLatin1Char('X'))}}));
    speichern();
    gelesen = lesen();
    CPPUNIT_ASSERT_EQUAL_MESSAGE("ein Aufruf ohne 'shiftCycles' darf den Zyklus nicht loeschen", size_t(1),
                                 gelesen.at("shiftCycles").size());
    CPPUNIT_ASSERT_EQUAL(McpUtf8(strVorname + QLatin1Char('X')), S(gelesen.at("person").at("firstName")));

    // Refused lists leave the stored one as it is.
    aendern(zyklen(Arr({MakeShiftCycleEntry(QStringLiteral("01.03.2027"), QStringLiteral("14.03.2027"), 999999)})), 0);
    CPPUNIT_ASSERT_EQUAL(std::string("unknown_id"), m_strLetzterFehlerCode.toStdString());
    aendern(zyklen(Arr({MakeShiftCycleEntry(QStringLiteral("01.03.2027"), QStringLiteral("14.03.2027"), nK1),
                        MakeShiftCycleEntry(QStringLiteral("10.03.2027"), QStringLiteral("20.03.2027"), nK2)})),
            0);
    gelesen = lesen();
    CPPUNIT_ASSERT_EQUAL_MESSAGE("eine abgelehnte Liste darf den Bestand nicht anfassen", size_t(1), gelesen.at("shiftCycles").size());
    CPPUNIT_ASSERT_EQUAL_MESSAGE("eine abgelehnte Liste darf den Bestand nicht anfassen", std::string("01.02.2027"),
                                 S(gelesen.at("shiftCycles").at(0).at("from")));
    const CMcpJson readBack = gelesen;
    // A period without its first day, and shift cycles for a role, are refused as well.
    aendern(zyklen(Arr({Obj({{"to", J("14.03.2027")}, {"calendarId", N(nK1)}})})), 0);
    Call(u"velmorax_resource_pool_resource_update", Obj({{"type", J("role")}, {"id", N(nRolle)}, {"fields", zyklen(eigenerZyklus)}}), 0);
    CPPUNIT_ASSERT_EQUAL(ZyklenText(readBack.at("shiftCycles")), ZyklenText(lesen().at("shiftCycles")));

    const CMcpJson material = Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", Arr({J("material")})}})).at("material");
    if (material.size() > 0)
        Call(u"velmorax_resource_pool_resource_update",
             Obj({{"type", J("material")},
                  {"id", material.at(0).at("id")},
                  {"fields", zyklen(Arr({MakeShiftCycleEntry(QStringLiteral("01.02.2027"), QStringLiteral("14.02.2027"), nK2)}))}}),
             0);

    if (readBack.has_field("teamId")) {
        const int nTeam = readBack.at("teamId").as_integer();
        const auto teamAendern = [&](const CMcpJson& liste) {
            Call(u"velmorax_resource_pool_resource_update", Obj({{"type", J("team")}, {"id", N(nTeam)}, {"fields", zyklen(liste)}}));
        };
        teamAendern(Arr({MakeShiftCycleEntry(QStringLiteral("01.04.2027"), QStringLiteral("14.04.2027"), nK1)}));
        speichern();
        gelesen = lesen();
        CPPUNIT_ASSERT_EQUAL_MESSAGE("der eigene Zyklus bleibt der eigene", size_t(1), gelesen.at("shiftCycles").size());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("der wirksame Zyklus traegt beide Abschnitte", size_t(2),
                                     gelesen.at("shiftCyclesEffective").size());

        // Generated own and team lists against the day-by-day rule, read back after each save.
        std::vector<int> kalenderIds;
        for (size_t i = 0; i < kalender.size(); ++i)
            kalenderIds.push_back(kalender.at(i).at("id").as_integer());
        QRandomGenerator zufall(122);
        for (int nFall = 0; nFall < 30; ++nFall) {
            const std::vector<SZyklus> eigene = ZufallsZyklen(zufall, kalenderIds);
            const std::vector<SZyklus> team = ZufallsZyklen(zufall, kalenderIds);
            aendern(zyklen(ZyklenJson(eigene)));
            teamAendern(ZyklenJson(team));
            speichern();
            gelesen = lesen();
            const std::string strFall = "eigene " + ZyklenText(eigene) + "| Team " + ZyklenText(team);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strFall, ZyklenText(eigene), ZyklenText(gelesen.at("shiftCycles")));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strFall, ZyklenText(EffektiveZyklen(eigene, team)),
                                         ZyklenText(gelesen.at("shiftCyclesEffective")));
        }
        aendern(zyklen(eigenerZyklus));
        teamAendern(Arr({}));
    }

    aendern(zyklen(Arr({})));
    speichern();
    CPPUNIT_ASSERT_EQUAL(size_t(0), lesen().at("shiftCycles").size());
    aendern(Obj({{"firstName", J(strVorname)}}));
    speichern();
    Call(u"velmorax_resource_pool_edit_close", Obj());
    CPPUNIT_ASSERT_MESSAGE("Setzen und Wieder-Loeschen laesst die Pooldatei bitgleich", IsSameFileContent(strPool, strVorher));

    Call(u"velmorax_project_create", Obj({{"discardChanges", CMcpJson::boolean(true)}}));
    QByteArray bytesNachher;
    CPPUNIT_ASSERT(ReadFileBytes(strQuelle, &bytesNachher));
    CPPUNIT_ASSERT_MESSAGE("der Referenzpool des Testbestands bleibt unveraendert", bytesQuelle == bytesNachher);
    QFile::remove(GetLockFilePath(strPool));
}
