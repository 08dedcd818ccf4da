// The assignment tests of the suite "Mcp" on preferred teams, the assignment assistants,
// the productive calculation path of the assignment tools and the resource usage tools.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "BaseMcp/McpJson.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestCaseProjekt.h"
#include "BaseTestCase/McpTestHelper.h"
#include "foundation/LockFiles.h"
#include "foundation/Settings.h"

#include <cppunit/TestAssert.h>

#include <QFile>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

CMcpJson J(const QString& str)
{
    return CMcpJson::string(McpUtf8(str));
}

CMcpJson J(const char* psz)
{
    return J(QString::fromUtf8(psz));
}

CMcpJson Obj(std::vector<std::pair<std::string, CMcpJson>> members = {})
{
    return CMcpJson::object(std::move(members));
}

CMcpJson N(double d)
{
    return CMcpJson::number(d);
}

CMcpJson B(bool b)
{
    return CMcpJson::boolean(b);
}

CMcpJson Arr(std::vector<CMcpJson> values)
{
    return CMcpJson::array(std::move(values));
}

QString Q(const CMcpJson& value)
{
    return McpQString(value.as_string());
}

std::u16string U(const QString& str)
{
    return str.toStdU16String();
}

std::string Text(const CMcpJson& value)
{
    return McpUtf8(McpJsonSerialize(value));
}

// The first employee of the catalogue (from the entry on) whose record has neither
// absences nor shift cycles.
bool IsFree(CMcpTestCase& test, int nId)
{
    const CMcpJson person = test.Call(u"velmorax_resource_pool_resource_get", Obj({{"type", J("employee")}, {"id", N(nId)}}));
    return person.at("absences").size() == 0 && person.at("shiftCycles").size() == 0;
}

CResourceVirtual* FindEmployee(CTask* pTask, int nId)
{
    for (CResourceVirtual* pVirtual : pTask->GetResource().GetResourceVirtuals(typeResourceEmployee))
        if (pVirtual->GetId() == nId)
            return pVirtual;
    return nullptr;
}

// The entry of a usage answer's tasks with that uuid; fails the test when there is none.
CMcpJson FindUsageTask(const CMcpJson& tasks, const QString& strUuid)
{
    const std::string strGesucht = McpUtf8(strUuid);
    for (const CMcpJson& entry : tasks.as_array())
        if (entry.at("uuid").as_string() == strGesucht)
            return entry;
    CPPUNIT_FAIL("Vorgang nicht in tasks[]");
    return CMcpJson::null();
}

} // namespace

// --- preferred teams ---

void CMcpTestCase::testTeam()
{
    const int nTeamNord = 11001;
    const int nTeamSued = 12001;
    LoadTestReferencePool();
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Team")}, {"discardChanges", B(true)}}));
    Call(u"velmorax_project_update",
         Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}, {"fixed", B(true)}}));
    const QString strPackUuid = Q(Call(u"velmorax_subproject_create", Obj({{"name", J("Standort Nord")}})).at("uuid"));
    const QString strTaskUuid = Q(Call(u"velmorax_task_create", Obj({{"parentUuid", J(strPackUuid)},
                                                                     {"name", J("Rohbau")},
                                                                     {"start", J("05.10.2026 08:00")},
                                                                     {"durationHours", N(16)}}))
                                      .at("uuid"));
    const QString strAussenUuid =
        Q(Call(u"velmorax_task_create", Obj({{"name", J("Ausbau")}, {"durationHours", N(8)}})).at("uuid"));
    const QString strMilestoneUuid = Q(
        Call(u"velmorax_task_create", Obj({{"name", J("Abnahme")}, {"start", J("27.11.2026 08:00")}, {"milestone", B(true)}}))
            .at("uuid"));
    for (const QString& strUuid : {strTaskUuid, strAussenUuid})
        Call(u"velmorax_task_role_assignment_set", Obj({{"taskUuid", J(strUuid)}, {"roleId", N(31003)}, {"quantity", N(1)}}));

    // Without a preference: no filter, people of several teams; forcing it on narrows nothing.
    const STeamCandidates ohne = QueryTeamCandidates(U(strTaskUuid), -1);
    CPPUNIT_ASSERT(!ohne.bTeamFilter);
    CPPUNIT_ASSERT(ohne.nCount > 1);
    CPPUNIT_ASSERT_EQUAL(-1, ohne.nTeamId);
    const STeamCandidates erzwungen = QueryTeamCandidates(U(strTaskUuid), 1);
    CPPUNIT_ASSERT(erzwungen.bTeamFilter);
    CPPUNIT_ASSERT_EQUAL(ohne.nCount, erzwungen.nCount);

    // The subproject's preference narrows its tasks' candidates, and only theirs.
    CMcpJson result = Call(u"velmorax_project_team_preference_set", Obj({{"projectUuid", J(strPackUuid)}, {"teamId", N(11001)}}));
    CPPUNIT_ASSERT_EQUAL(size_t(1), result.at("preferredTeams").size());
    CPPUNIT_ASSERT_EQUAL(nTeamNord, result.at("preferredTeams").at(0).at("teamId").as_integer());
    CMcpJson query = Call(u"velmorax_project_tree_get", Obj());
    CMcpJson pack = FindShapeElement(query.at("elements"), U(strPackUuid));
    CMcpJson task = FindShapeElement(query.at("elements"), U(strTaskUuid));
    CPPUNIT_ASSERT(!pack.is_null());
    CPPUNIT_ASSERT(pack.has_field("preferredTeams"));
    CPPUNIT_ASSERT_EQUAL(size_t(1), pack.at("preferredTeams").size());
    CPPUNIT_ASSERT(!task.has_field("teamAssignments"));
    const STeamCandidates mit = QueryTeamCandidates(U(strTaskUuid), -1);
    CPPUNIT_ASSERT(mit.bTeamFilter);
    CPPUNIT_ASSERT(mit.nCount > 0);
    CPPUNIT_ASSERT(mit.nCount < ohne.nCount);
    CPPUNIT_ASSERT_EQUAL(nTeamNord, mit.nTeamId);
    STeamCandidates aussen = QueryTeamCandidates(U(strAussenUuid), -1);
    CPPUNIT_ASSERT(!aussen.bTeamFilter);
    CPPUNIT_ASSERT_EQUAL(ohne.nCount, aussen.nCount);
    const STeamCandidates geoeffnet = QueryTeamCandidates(U(strTaskUuid), 0);
    CPPUNIT_ASSERT(!geoeffnet.bTeamFilter);
    CPPUNIT_ASSERT_EQUAL(ohne.nCount, geoeffnet.nCount);
    Call(u"velmorax_history_undo", Obj());
    CPPUNIT_ASSERT(!QueryTeamCandidates(U(strTaskUuid), -1).bTeamFilter);
    Call(u"velmorax_history_redo", Obj());
    CPPUNIT_ASSERT(QueryTeamCandidates(U(strTaskUuid), -1).bTeamFilter);

    // The root's preference reaches the tasks outside; the nearest pack with one decides.
    result = Call(u"velmorax_project_team_preference_set", Obj({{"projectUuid", J("")}, {"teamId", N(12001)}}));
    CPPUNIT_ASSERT_EQUAL(size_t(1), result.at("preferredTeams").size());
    aussen = QueryTeamCandidates(U(strAussenUuid), -1);
    CPPUNIT_ASSERT(aussen.bTeamFilter);
    CPPUNIT_ASSERT_EQUAL(nTeamSued, aussen.nTeamId);
    CPPUNIT_ASSERT_EQUAL(nTeamNord, QueryTeamCandidates(U(strTaskUuid), -1).nTeamId);
    query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT_EQUAL(size_t(1), query.at("preferredTeams").size());
    CPPUNIT_ASSERT_EQUAL(nTeamSued, query.at("preferredTeams").at(0).at("teamId").as_integer());
    pack = FindShapeElement(query.at("elements"), U(strPackUuid));
    CPPUNIT_ASSERT_EQUAL(nTeamNord, pack.at("preferredTeams").at(0).at("teamId").as_integer());

    // Refused: a task addressed, no team, an unknown team, a utilisation, a team preferred
    // already, and removing a team the subproject does not carry itself.
    const struct {
        const char16_t* pszTool;
        CMcpJson arguments;
    } refusals[] = {
        {u"velmorax_project_team_preference_set", Obj({{"taskUuid", J(strTaskUuid)}, {"teamId", N(11001)}})},
        {u"velmorax_project_team_preference_remove", Obj({{"taskUuid", J(strTaskUuid)}, {"teamId", N(11001)}})},
        {u"velmorax_project_team_preference_set", Obj({{"projectUuid", J(strPackUuid)}})},
        {u"velmorax_project_team_preference_set", Obj({{"projectUuid", J(strPackUuid)}, {"teamId", N(999999)}})},
        {u"velmorax_project_team_preference_set",
         Obj({{"projectUuid", J(strPackUuid)}, {"teamId", N(11001)}, {"utilization", N(0.5)}})},
        {u"velmorax_project_team_preference_set", Obj({{"projectUuid", J(strPackUuid)}, {"teamId", N(11001)}})},
        {u"velmorax_project_team_preference_remove", Obj({{"projectUuid", J(strPackUuid)}, {"teamId", N(13001)}})},
        {u"velmorax_project_team_preference_remove", Obj({{"projectUuid", J(strPackUuid)}, {"teamId", N(12001)}})},
    };
    for (const auto& refusal : refusals)
        Call(refusal.pszTool, refusal.arguments, 0);

    // Both removed: no preference anywhere, no team on any task, the full candidate list.
    result = Call(u"velmorax_project_team_preference_remove", Obj({{"projectUuid", J(strPackUuid)}, {"teamId", N(11001)}}));
    CPPUNIT_ASSERT_EQUAL(size_t(0), result.at("preferredTeams").size());
    Call(u"velmorax_project_team_preference_remove", Obj({{"projectUuid", J("")}, {"teamId", N(12001)}}));
    query = Call(u"velmorax_project_tree_get", Obj());
    CPPUNIT_ASSERT(!query.has_field("preferredTeams"));
    CPPUNIT_ASSERT(!FindShapeElement(query.at("elements"), U(strPackUuid)).has_field("preferredTeams"));
    CPPUNIT_ASSERT(!FindShapeElement(query.at("elements"), U(strTaskUuid)).has_field("teamAssignments"));
    CPPUNIT_ASSERT(!FindShapeElement(query.at("elements"), U(strMilestoneUuid)).has_field("teamAssignments"));
    const STeamCandidates zurueck = QueryTeamCandidates(U(strTaskUuid), -1);
    CPPUNIT_ASSERT(!zurueck.bTeamFilter);
    CPPUNIT_ASSERT_EQUAL(ohne.nCount, zurueck.nCount);

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}

// --- the productive calculation path ---

void CMcpTestCase::testZuweisungProduktivpfad()
{
    Call(u"velmorax_project_create", Obj({{"name", J("MCP Produktivpfad")}, {"discardChanges", B(true)}}));
    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}}));
    const int nRoleId = ListPoolRoles().at("roles").at(0).at("id").as_integer();
    const double dStunde = 3600.0;
    auto findTask = [&](const QString& strUuid) {
        CTask* pTask = m_pKalmoroDoc->m_pBase->m_pMainPack->GetTaskByUUID(strUuid);
        CPPUNIT_ASSERT(pTask != nullptr);
        return pTask;
    };

    // A role at quantity 2 under each fixed type: the record carries computed values and the
    // task's effort and duration follow the fixed type.
    for (const char* pszFixed : {"duration", "effort", "duration_effort"}) {
        const QString strUuid = Q(Call(u"velmorax_task_create",
                                       Obj({{"name", J(QStringLiteral("Produktivpfad %1").arg(QString::fromUtf8(pszFixed)))},
                                            {"start", J("05.10.2026 08:00")},
                                            {"durationHours", N(8)},
                                            {"fixedType", J(pszFixed)}}))
                                      .at("uuid"));
        Call(u"velmorax_task_role_assignment_set", Obj({{"taskUuid", J(strUuid)}, {"roleId", N(nRoleId)}, {"quantity", N(2)}}));
        CTask* pTask = findTask(strUuid);
        const CResourceVirtual* pVirtual = pTask->GetResource().FindResourceVirtual(typeResourceEmployeeRole, nRoleId);
        CPPUNIT_ASSERT(pVirtual != nullptr);
        const qint64 nAufwand = pTask->GetLabourIntensity();
        const qint64 nDauer = pTask->GetDuration();
        const qint64 nVolume = pVirtual->GetVolume();
        const double dAusl = pVirtual->GetUtilization();
        char szText[200];
        std::snprintf(szText, sizeof szText, "%s: Volumen %g h, Auslastung %g, Aufwand %g h, Dauer %g h", pszFixed,
                      double(nVolume) / dStunde, dAusl, double(nAufwand) / dStunde, double(nDauer) / dStunde);
        const std::string strText = szText;
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strText, 2u, unsigned(pVirtual->GetQuantity()));
        CPPUNIT_ASSERT_MESSAGE(strText, dAusl > 0 && dAusl <= 1);
        if (std::string(pszFixed) == "duration") {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText, qint64(8 * 3600), nDauer);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText, qint64(2 * 8 * 3600), nVolume);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strText, 1.0, dAusl, 0.001);
        } else {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText, qint64(8 * 3600), nAufwand);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText, nAufwand, nVolume);
            CPPUNIT_ASSERT_MESSAGE(strText, dAusl < 1);
        }
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strText, nVolume, nAufwand);
    }

    // An employee takes the pool's efficiency and a volume.
    const CMcpJson katalog = Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", Arr({J("employee")})}}));
    const CMcpJson& personen = katalog.at("employees");
    int nPersonId = -1;
    for (size_t i = 0; i < personen.size() && nPersonId == -1; ++i) {
        const int nId = personen.at(i).at("id").as_integer();
        if (IsFree(*this, nId))
            nPersonId = nId;
    }
    CPPUNIT_ASSERT(nPersonId != -1);
    const QString strPerson = Q(Call(u"velmorax_task_create", Obj({{"name", J("Produktivpfad Person")},
                                                                   {"start", J("05.10.2026 08:00")},
                                                                   {"durationHours", N(8)},
                                                                   {"fixedType", J("duration")}}))
                                    .at("uuid"));
    Call(u"velmorax_task_employee_assignment_set",
         Obj({{"taskUuid", J(strPerson)}, {"employeeId", N(nPersonId)}, {"quantity", N(1)}}));
    const CResourceVirtual* pPerson = FindEmployee(findTask(strPerson), nPersonId);
    CPPUNIT_ASSERT(pPerson != nullptr);
    CResourceReference* pPool = m_pKalmoroDoc->m_pBase->m_pMainPack->GetReference();
    CPPUNIT_ASSERT(pPool != nullptr);
    const double dStamm = pPool->GetEmployeeEfficiency(typeResourceEmployee, nPersonId);
    char szText[200];
    std::snprintf(szText, sizeof szText, "Person: Effizienz %g (Stamm %g), Volumen %g h", pPerson->GetEfficiency(), dStamm,
                  double(pPerson->GetVolume()) / dStunde);
    CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(szText, dStamm, pPerson->GetEfficiency(), 0.001);
    CPPUNIT_ASSERT_MESSAGE(szText, pPerson->GetVolume() > 0);

    // A second person of the same role replaces the first.
    const int nRolle = pPool->GetEmployeeRoleId(typeResourceEmployee, nPersonId);
    int nPersonZweiId = -1;
    for (size_t i = 0; i < personen.size() && nPersonZweiId == -1; ++i) {
        const int nId = personen.at(i).at("id").as_integer();
        if (nId != nPersonId && pPool->GetEmployeeRoleId(typeResourceEmployee, nId) == nRolle)
            nPersonZweiId = nId;
    }
    CPPUNIT_ASSERT_MESSAGE("Der Referenzpool fuehrt keine zweite Person derselben Rolle", nPersonZweiId != -1);
    Call(u"velmorax_task_employee_assignment_set",
         Obj({{"taskUuid", J(strPerson)}, {"employeeId", N(nPersonId)}, {"quantity", N(0)}}));
    const CMcpJson ersetzt = Call(u"velmorax_task_employee_assignment_set",
                                  Obj({{"taskUuid", J(strPerson)}, {"employeeId", N(nPersonZweiId)}, {"quantity", N(1)}}));
    CPPUNIT_ASSERT_EQUAL(size_t(1), ersetzt.at("employeeAssignments").size());
    const CResourceVirtual* pZwei = FindEmployee(findTask(strPerson), nPersonZweiId);
    CPPUNIT_ASSERT(pZwei != nullptr);
    std::snprintf(szText, sizeof szText, "Nachfolgerin: Volumen %g h, Auslastung %g, Kompensation fuer Id %d",
                  double(pZwei->GetVolume()) / dStunde, pZwei->GetUtilization(), pZwei->GetSubstitutionId());
    CPPUNIT_ASSERT_MESSAGE(szText, pZwei->GetVolume() > 0);

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
}

// --- resource usage ---

void CMcpTestCase::testRessourcenNutzung()
{
    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
    const QString strPool = SelectPoolCopy(QStringLiteral("pool_nutzung.ist.xml"));
    Call(u"velmorax_resource_pool_edit_open", Obj());
    const int nMaschinenrolleId =
        Call(u"velmorax_resource_pool_resource_create",
             Obj({{"type", J("machine_role")},
                  {"fields", Obj({{"group", J("Baumaschinen")}, {"code", J("MR-1")}, {"name", J("Bagger")}})}}))
            .at("id")
            .as_integer();
    const int nMaschineId = Call(u"velmorax_resource_pool_resource_create",
                                 Obj({{"type", J("machine")},
                                      {"fields", Obj({{"group", J("Bagger 1")},
                                                      {"code", J("M-1")},
                                                      {"machineRoleId", N(nMaschinenrolleId)}})}}))
                                .at("id")
                                .as_integer();
    const int nMaterialId = Call(u"velmorax_resource_pool_resource_create",
                                 Obj({{"type", J("material")},
                                      {"fields", Obj({{"group", J("Betone")},
                                                      {"code", J("B-C2530")},
                                                      {"name", J("Beton C25/30")},
                                                      {"metric", J("m3")},
                                                      {"cost", N(120)}})}}))
                                .at("id")
                                .as_integer();
    Call(u"velmorax_resource_pool_edit_save", Obj());
    Call(u"velmorax_resource_pool_edit_close", Obj());
    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}}));

    const int nRoleId = ListPoolRoles().at("roles").at(0).at("id").as_integer();
    const int nTeamId = Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", Arr({J("team")})}}))
                            .at("teams")
                            .at(0)
                            .at("id")
                            .as_integer();
    const CMcpJson personen =
        Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", Arr({J("employee")})}})).at("employees");
    int nMitarbeiterId = 0;
    for (size_t i = 0; i < personen.size() && nMitarbeiterId == 0; ++i) {
        const CMcpJson& person = personen.at(i);
        if (person.has_field("employedFrom") || person.has_field("employedTo"))
            continue;
        if (IsFree(*this, person.at("id").as_integer()))
            nMitarbeiterId = person.at("id").as_integer();
    }
    CPPUNIT_ASSERT_MESSAGE("kein unbefristet beschaeftigter Mitarbeiter ohne Urlaub im Referenzpool", nMitarbeiterId != 0);

    QString strTaskUuid[3];
    for (int n = 0; n < 3; ++n)
        strTaskUuid[n] = Q(Call(u"velmorax_task_create",
                                Obj({{"name", J(QStringLiteral("Nutzung %1").arg(n + 1))},
                                     {"start", J(QStringLiteral("%1.10.2026 08:00").arg(n + 5, 2, 10, QLatin1Char('0')))},
                                     {"durationHours", N(8)},
                                     {"fixedType", J("duration")}}))
                               .at("uuid"));
    const QString strMilestoneUuid = Q(
        Call(u"velmorax_task_create", Obj({{"name", J("Abnahme")}, {"start", J("27.11.2026 08:00")}, {"milestone", B(true)}}))
            .at("uuid"));

    auto nutzung = [&](const char* pszType, int nResourceId) {
        return Call(u"velmorax_resource_usage_list", Obj({{"type", J(pszType)}, {"resourceId", N(nResourceId)}}));
    };
    auto zuweisung = [](const QString& strUuid, double dQuantity,
                        std::vector<std::pair<std::string, CMcpJson>> weitere = {}) {
        weitere.insert(weitere.begin(), {{"taskUuid", J(strUuid)}, {"quantity", N(dQuantity)}});
        return Obj(std::move(weitere));
    };
    auto setzen = [&](const char* pszType, int nResourceId, std::vector<CMcpJson> assignments, int bSuccess = 1) {
        return Call(u"velmorax_resource_usage_set",
                    Obj({{"type", J(pszType)}, {"resourceId", N(nResourceId)}, {"assignments", Arr(std::move(assignments))}}),
                    bSuccess);
    };

    // Before any assignment: which fields each kind's entries carry.
    const struct {
        const char* pszType;
        bool bFree;
        bool bAvailability;
        bool bBalance;
        int nResourceId;
    } arten[] = {
        {"role", false, false, false, nRoleId},
        {"team", true, true, false, nTeamId},
        {"employee", true, true, true, nMitarbeiterId},
        {"material", false, false, false, nMaterialId},
        {"machine_role", false, false, false, nMaschinenrolleId},
        {"machine", true, false, false, nMaschineId},
    };
    for (const auto& art : arten) {
        const std::string strArt = std::string("Art ") + art.pszType;
        const CMcpJson antwort = nutzung(art.pszType, art.nResourceId);
        CPPUNIT_ASSERT_MESSAGE(strArt, antwort.at("type").as_string() == art.pszType);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strArt, art.nResourceId, antwort.at("resourceId").as_integer());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strArt, size_t(4), antwort.at("tasks").size());
        const CMcpJson vorgang = FindUsageTask(antwort.at("tasks"), strTaskUuid[0]);
        CPPUNIT_ASSERT_MESSAGE(strArt, !vorgang.at("alreadyAssigned").as_bool());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strArt, art.bFree, vorgang.has_field("free"));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strArt, art.bAvailability, vorgang.has_field("availability"));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strArt, art.bBalance, vorgang.has_field("employeeBalanceHours"));
        CPPUNIT_ASSERT_MESSAGE(strArt, !vorgang.has_field("quantity"));
        CPPUNIT_ASSERT_MESSAGE(strArt, !vorgang.has_field("utilization"));
        CPPUNIT_ASSERT_MESSAGE(strArt, !vorgang.has_field("notes"));
        if (art.bFree)
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strArt, 1.0, vorgang.at("free").as_double(), 0.001);
    }

    // One call assigns the employee to three tasks; the list reads the same values back.
    std::vector<CMcpJson> sammlung;
    for (int n = 0; n < 3; ++n)
        sammlung.push_back(zuweisung(strTaskUuid[n], 1, {{"utilization", N(0.5)}, {"notes", J("Sammelzuweisung")}}));
    const CMcpJson gesetzt = setzen("employee", nMitarbeiterId, sammlung);
    CPPUNIT_ASSERT_EQUAL(size_t(3), gesetzt.at("tasks").size());
    CPPUNIT_ASSERT_EQUAL(size_t(0), gesetzt.at("skipped").size());
    const CMcpJson gelesen = nutzung("employee", nMitarbeiterId);
    for (int n = 0; n < 3; ++n) {
        const CMcpJson vorgang = FindUsageTask(gesetzt.at("tasks"), strTaskUuid[n]);
        const std::string strBasis = "Sammelzuweisung Vorgang " + std::to_string(n) + ": " + Text(gesetzt);
        CPPUNIT_ASSERT_MESSAGE(strBasis, vorgang.at("alreadyAssigned").as_bool());
        const double dAusl = vorgang.at("utilization").as_double();
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strBasis + " utilization", 0.5, dAusl, 0.001);
        CPPUNIT_ASSERT_MESSAGE(strBasis, vorgang.at("notes").as_string() == "Sammelzuweisung");
        CPPUNIT_ASSERT_MESSAGE(strBasis + " free fehlt", vorgang.has_field("free"));
        if (vorgang.at("availability").as_double() >= 1)
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strBasis + " free", 1 - dAusl, vorgang.at("free").as_double(), 0.001);
        else
            CPPUNIT_ASSERT_MESSAGE(strBasis + " free", vorgang.at("free").as_double() <= 1.001);
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strBasis + " effortHours", 4.0, vorgang.at("effortHours").as_double(), 0.01);
        const CMcpJson wieder = FindUsageTask(gelesen.at("tasks"), strTaskUuid[n]);
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strBasis + " gelesen", dAusl, wieder.at("utilization").as_double(), 0.001);
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strBasis + " gelesen free", vorgang.at("free").as_double(),
                                             wieder.at("free").as_double(), 0.001);
    }
    CMcpJson elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    for (int n = 0; n < 3; ++n)
        CPPUNIT_ASSERT_EQUAL(size_t(1), FindTaskElement(elemente, U(strTaskUuid[n])).at("employeeAssignments").size());

    // A second call changes the assignment, it does not add one.
    const CMcpJson geaendert =
        FindUsageTask(setzen("employee", nMitarbeiterId,
                             {zuweisung(strTaskUuid[0], 1, {{"utilization", N(0.75)}, {"notes", J("nachgezogen")}})})
                          .at("tasks"),
                      strTaskUuid[0]);
    CPPUNIT_ASSERT_DOUBLES_EQUAL(0.75, geaendert.at("utilization").as_double(), 0.001);
    CPPUNIT_ASSERT(geaendert.at("notes").as_string() == "nachgezogen");
    elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    CPPUNIT_ASSERT_EQUAL_MESSAGE("der zweite Aufruf hat die Zuweisung verdoppelt", size_t(1),
                                 FindTaskElement(elemente, U(strTaskUuid[0])).at("employeeAssignments").size());

    // Each call is one undo step.
    Call(u"velmorax_history_undo", Obj());
    Call(u"velmorax_history_undo", Obj());
    const CMcpJson nachUndo = nutzung("employee", nMitarbeiterId);
    for (int n = 0; n < 3; ++n)
        CPPUNIT_ASSERT(!FindUsageTask(nachUndo.at("tasks"), strTaskUuid[n]).at("alreadyAssigned").as_bool());
    Call(u"velmorax_history_redo", Obj());

    // Quantity 0 removes; the milestone has nothing to remove and is skipped.
    std::vector<CMcpJson> entfernen;
    for (int n = 0; n < 3; ++n)
        entfernen.push_back(zuweisung(strTaskUuid[n], 0));
    entfernen.push_back(zuweisung(strMilestoneUuid, 0));
    const CMcpJson entfernt = setzen("employee", nMitarbeiterId, entfernen);
    CPPUNIT_ASSERT_EQUAL(size_t(1), entfernt.at("skipped").size());
    CPPUNIT_ASSERT(Q(entfernt.at("skipped").at(0).at("taskUuid")) == strMilestoneUuid);
    for (int n = 0; n < 3; ++n)
        CPPUNIT_ASSERT(!FindUsageTask(entfernt.at("tasks"), strTaskUuid[n]).at("alreadyAssigned").as_bool());

    // A role takes a quantity, a machine carries its free share, a material a fractional
    // quantity and a calculation mode.
    const CMcpJson rolle =
        setzen("role", nRoleId, {zuweisung(strTaskUuid[0], 2, {{"utilization", N(0.5)}, {"notes", J("zwei Monteure")}})});
    CPPUNIT_ASSERT_EQUAL(2, FindUsageTask(rolle.at("tasks"), strTaskUuid[0]).at("quantity").as_integer());
    CPPUNIT_ASSERT(!FindUsageTask(rolle.at("tasks"), strTaskUuid[0]).has_field("free"));
    const std::vector<CMcpJson> maschinenListe = {zuweisung(strTaskUuid[0], 1, {{"utilization", CMcpJson::number(1)}})};
    setzen("machine_role", nMaschinenrolleId, maschinenListe);
    const CMcpJson maschine = setzen("machine", nMaschineId, maschinenListe);
    CPPUNIT_ASSERT(FindUsageTask(maschine.at("tasks"), strTaskUuid[0]).at("alreadyAssigned").as_bool());
    CPPUNIT_ASSERT(FindUsageTask(maschine.at("tasks"), strTaskUuid[0]).has_field("free"));
    const std::vector<CMcpJson> materialListe = {
        zuweisung(strTaskUuid[0], 2.5, {{"calculationMode", J("duration")}, {"notes", J("Beton")}})};
    CMcpJson materialVorgang = FindUsageTask(setzen("material", nMaterialId, materialListe).at("tasks"), strTaskUuid[0]);
    CPPUNIT_ASSERT_DOUBLES_EQUAL(2.5, materialVorgang.at("quantity").as_double(), 0.001);
    CPPUNIT_ASSERT(materialVorgang.at("calculationMode").as_string() == "duration");
    CPPUNIT_ASSERT(!materialVorgang.has_field("utilization"));
    CPPUNIT_ASSERT(!materialVorgang.has_field("free"));
    materialVorgang = FindUsageTask(nutzung("material", nMaterialId).at("tasks"), strTaskUuid[0]);
    CPPUNIT_ASSERT_DOUBLES_EQUAL(2.5, materialVorgang.at("quantity").as_double(), 0.001);
    CPPUNIT_ASSERT(materialVorgang.at("calculationMode").as_string() == "duration");
    CPPUNIT_ASSERT(materialVorgang.at("notes").as_string() == "Beton");

    // Refusals: teams, read-only and foreign fields, out-of-range values, a milestone with
    // a quantity, an unknown resource.
    const struct {
        const char* pszType;
        int nResourceId;
        CMcpJson assignment;
    } ablehnungen[] = {
        {"team", nTeamId, zuweisung(strTaskUuid[0], 1)},
        {"employee", nMitarbeiterId, zuweisung(strTaskUuid[0], 1, {{"free", N(1)}})},
        {"employee", nMitarbeiterId, zuweisung(strTaskUuid[0], 1, {{"productivity", N(2)}})},
        {"material", nMaterialId, zuweisung(strTaskUuid[0], 1, {{"utilization", N(0.5)}})},
        {"employee", nMitarbeiterId, zuweisung(strTaskUuid[0], 1, {{"utilization", N(2)}})},
        {"employee", nMitarbeiterId, zuweisung(strTaskUuid[0], 5)},
        {"role", nRoleId, zuweisung(strTaskUuid[0], -1)},
        {"employee", nMitarbeiterId, zuweisung(strMilestoneUuid, 1)},
        {"employee", 999999, zuweisung(strTaskUuid[0], 1)},
    };
    bool bErste = true;
    for (const auto& ablehnung : ablehnungen) {
        setzen(ablehnung.pszType, ablehnung.nResourceId, {ablehnung.assignment}, 0);
        if (bErste)
            CPPUNIT_ASSERT_EQUAL(size_t(4), nutzung("team", nTeamId).at("tasks").size());
        bErste = false;
    }
    Call(u"velmorax_resource_usage_set",
         Obj({{"type", J("mitarbeiter")}, {"resourceId", N(nMitarbeiterId)}, {"assignments", Arr(materialListe)}}), 0);
    setzen("employee", nMitarbeiterId, {zuweisung(strTaskUuid[0], 1), zuweisung(strTaskUuid[0], 0)}, 0);

    // All or nothing: the invalid second entry keeps the first and third unassigned, and
    // the refusals left no undo step behind.
    setzen("employee", nMitarbeiterId,
           {zuweisung(strTaskUuid[1], 1), zuweisung(QStringLiteral("gibt-es-nicht"), 1), zuweisung(strTaskUuid[2], 1)}, 0);
    const CMcpJson nachAblehnung = nutzung("employee", nMitarbeiterId);
    for (int n : {1, 2})
        CPPUNIT_ASSERT(!FindUsageTask(nachAblehnung.at("tasks"), strTaskUuid[n]).at("alreadyAssigned").as_bool());
    Call(u"velmorax_history_undo", Obj());
    CPPUNIT_ASSERT(!FindUsageTask(nutzung("material", nMaterialId).at("tasks"), strTaskUuid[0]).at("alreadyAssigned").as_bool());
    Call(u"velmorax_history_redo", Obj());

    // The list's task filter.
    const CMcpJson eingegrenzt =
        Call(u"velmorax_resource_usage_list", Obj({{"type", J("employee")},
                                                   {"resourceId", N(nMitarbeiterId)},
                                                   {"taskUuids", Arr({J(strTaskUuid[0])})}}));
    CPPUNIT_ASSERT_EQUAL(size_t(1), eingegrenzt.at("tasks").size());
    CPPUNIT_ASSERT(Q(eingegrenzt.at("tasks").at(0).at("uuid")) == strTaskUuid[0]);

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
    QFile::remove(GetLockFilePath(strPool));
    QFile::remove(strPool);
}
