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
#include "BaseTestCase/McpTestHelperJson.h"
#include "foundation/LockFiles.h"
#include "foundation/Settings.h"

#include <cppunit/TestAssert.h>

#include <QFile>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
using McpTestJson::J;
using McpTestJson::B;
using McpTestJson::D;
using McpTestJson::Obj;
using McpTestJson::Arr;
using McpTestJson::Q;
using McpTestJson::U;

// Seconds of an hour, as the worked figures are given.
constexpr qint64 SECOND_IN_HOUR = 3600;

std::string Text(const CMcpJson& value)
{
    return McpUtf8(McpJsonSerialize(value));
}

// The first employee of the catalogue (from the entry on) whose record has neither
// absences nor shift cycles.
bool IsFree(CMcpTestCase& test, int nId)
{
    const CMcpJson person = test.Call(u"velmorax_resource_pool_resource_get", Obj({{"type", J("employee")}, {"id", D(nId)}}));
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
                                                                     {"durationHours", D(16)}}))
                                      .at("uuid"));
    const QString strAussenUuid =
        Q(Call(u"velmorax_task_create", Obj({{"name", J("Ausbau")}, {"durationHours", D(8)}})).at("uuid"));
    const QString strMilestoneUuid = Q(
        Call(u"velmorax_task_create", Obj({{"name", J("Abnahme")}, {"start", J("27.11.2026 08:00")}, {"milestone", B(true)}}))
            .at("uuid"));
    for (const QString& strUuid : {strTaskUuid, strAussenUuid})
        Call(u"velmorax_task_role_assignment_set", Obj({{"taskUuid", J(strUuid)}, {"roleId", D(31003)}, {"quantity", D(1)}}));

    // Without a preference: no filter, people of several teams; forcing it on narrows nothing.
    const STeamCandidates ohne = QueryTeamCandidates(U(strTaskUuid), -1);
    CPPUNIT_ASSERT(!ohne.bTeamFilter);
    CPPUNIT_ASSERT(ohne.nCount > 1);
    CPPUNIT_ASSERT_EQUAL(-1, ohne.nTeamId);
    const STeamCandidates erzwungen = QueryTeamCandidates(U(strTaskUuid), 1);
    CPPUNIT_ASSERT(erzwungen.bTeamFilter);
    CPPUNIT_ASSERT_EQUAL(ohne.nCount, erzwungen.nCount);

    // The subproject's preference narrows its tasks' candidates, and only theirs.
    CMcpJson result = Call(u"velmorax_project_team_preference_set", Obj({{"projectUuid", J(strPackUuid)}, {"teamId", D(11001)}}));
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
    result = Call(u"velmorax_project_team_preference_set", Obj({{"projectUuid", J("")}, {"teamId", D(12001)}}));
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
        {u"velmorax_project_team_preference_set", Obj({{"taskUuid", J(strTaskUuid)}, {"teamId", D(11001)}})},
        {u"velmorax_project_team_preference_remove", Obj({{"taskUuid", J(strTaskUuid)}, {"teamId", D(11001)}})},
        {u"velmorax_project_team_preference_set", Obj({{"projectUuid", J(strPackUuid)}})},
        {u"velmorax_project_team_preference_set", Obj({{"projectUuid", J(strPackUuid)}, {"teamId", D(999999)}})},
        {u"velmorax_project_team_preference_set",
         Obj({{"projectUuid", J(strPackUuid)}, {"teamId", D(11001)}, {"utilization", D(0.5)}})},
        {u"velmorax_project_team_preference_set", Obj({{"projectUuid", J(strPackUuid)}, {"teamId", D(11001)}})},
        {u"velmorax_project_team_preference_remove", Obj({{"projectUuid", J(strPackUuid)}, {"teamId", D(13001)}})},
        {u"velmorax_project_team_preference_remove", Obj({{"projectUuid", J(strPackUuid)}, {"teamId", D(12001)}})},
    };
    for (const auto& refusal : refusals)
        Call(refusal.pszTool, refusal.arguments, 0);

    // Both removed: no preference anywhere, no team on any task, the full candidate list.
    result = Call(u"velmorax_project_team_preference_remove", Obj({{"projectUuid", J(strPackUuid)}, {"teamId", D(11001)}}));
    CPPUNIT_ASSERT_EQUAL(size_t(0), result.at("preferredTeams").size());
    Call(u"velmorax_project_team_preference_remove", Obj({{"projectUuid", J("")}, {"teamId", D(12001)}}));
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
                                            {"durationHours", D(8)},
                                            {"fixedType", J(pszFixed)}}))
                                      .at("uuid"));
        Call(u"velmorax_task_role_assignment_set", Obj({{"taskUuid", J(strUuid)}, {"roleId", D(nRoleId)}, {"quantity", D(2)}}));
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
        CPPUNIT_ASSERT_MESSAGE(strText, pVirtual->GetQuantity() == 2);
        CPPUNIT_ASSERT_MESSAGE(strText, dAusl > 0 && dAusl <= 1);
        if (std::string(pszFixed) == "duration") {
            CPPUNIT_ASSERT_MESSAGE(strText, nDauer == 8 * SECOND_IN_HOUR);
            CPPUNIT_ASSERT_MESSAGE(strText, nVolume == 2 * 8 * SECOND_IN_HOUR);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strText, 1.0, dAusl, 0.001);
        } else {
            CPPUNIT_ASSERT_MESSAGE(strText, nAufwand == 8 * SECOND_IN_HOUR);
            CPPUNIT_ASSERT_MESSAGE(strText, nVolume == nAufwand);
            CPPUNIT_ASSERT_MESSAGE(strText, dAusl < 1);
        }
        CPPUNIT_ASSERT_MESSAGE(strText, nAufwand == nVolume);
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
                                                                   {"durationHours", D(8)},
                                                                   {"fixedType", J("duration")}}))
                                    .at("uuid"));
    Call(u"velmorax_task_employee_assignment_set",
         Obj({{"taskUuid", J(strPerson)}, {"employeeId", D(nPersonId)}, {"quantity", D(1)}}));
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
         Obj({{"taskUuid", J(strPerson)}, {"employeeId", D(nPersonId)}, {"quantity", D(0)}}));
    const CMcpJson ersetzt = Call(u"velmorax_task_employee_assignment_set",
                                  Obj({{"taskUuid", J(strPerson)}, {"employeeId", D(nPersonZweiId)}, {"quantity", D(1)}}));
    CPPUNIT_ASSERT(ersetzt.at("employeeAssignments").size() == 1);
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
                                                      {"machineRoleId", D(nMaschinenrolleId)}})}}))
                                .at("id")
                                .as_integer();
    const int nMaterialId = Call(u"velmorax_resource_pool_resource_create",
                                 Obj({{"type", J("material")},
                                      {"fields", Obj({{"group", J("Betone")},
                                                      {"code", J("B-C2530")},
                                                      {"name", J("Beton C25/30")},
                                                      {"metric", J("m3")},
                                                      {"cost", D(120)}})}}))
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
                                     {"durationHours", D(8)},
                                     {"fixedType", J("duration")}}))
                               .at("uuid"));
    const QString strMilestoneUuid = Q(
        Call(u"velmorax_task_create", Obj({{"name", J("Abnahme")}, {"start", J("27.11.2026 08:00")}, {"milestone", B(true)}}))
            .at("uuid"));

    auto Nutzung = [&](const char* pszType, int nResourceId) {
        return Call(u"velmorax_resource_usage_list", Obj({{"type", J(pszType)}, {"resourceId", D(nResourceId)}}));
    };
    auto Zuweisung = [](const QString& strUuid, double dQuantity,
                        std::vector<std::pair<std::string, CMcpJson>> weitere = {}) {
        weitere.insert(weitere.begin(), {{"taskUuid", J(strUuid)}, {"quantity", D(dQuantity)}});
        return Obj(std::move(weitere));
    };
    auto setzen = [&](const char* pszType, int nResourceId, std::vector<CMcpJson> assignments, int bSuccess = 1) {
        return Call(u"velmorax_resource_usage_set",
                    Obj({{"type", J(pszType)}, {"resourceId", D(nResourceId)}, {"assignments", Arr(std::move(assignments))}}),
                    bSuccess);
    };
    auto ErwarteAblehnung = [&](const char* pszType, int nResourceId, const CMcpJson& assignment) {
        setzen(pszType, nResourceId, {assignment}, 0);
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
        const CMcpJson antwort = Nutzung(art.pszType, art.nResourceId);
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
        sammlung.push_back(Zuweisung(strTaskUuid[n], 1, {{"utilization", D(0.5)}, {"notes", J("Sammelzuweisung")}}));
    const CMcpJson gesetzt = setzen("employee", nMitarbeiterId, sammlung);
    CPPUNIT_ASSERT_EQUAL(size_t(3), gesetzt.at("tasks").size());
    CPPUNIT_ASSERT_EQUAL(size_t(0), gesetzt.at("skipped").size());
    const CMcpJson gelesen = Nutzung("employee", nMitarbeiterId);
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
                             {Zuweisung(strTaskUuid[0], 1, {{"utilization", D(0.75)}, {"notes", J("nachgezogen")}})})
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
    const CMcpJson nachUndo = Nutzung("employee", nMitarbeiterId);
    for (int n = 0; n < 3; ++n)
        CPPUNIT_ASSERT(!FindUsageTask(nachUndo.at("tasks"), strTaskUuid[n]).at("alreadyAssigned").as_bool());
    Call(u"velmorax_history_redo", Obj());

    // Quantity 0 removes; the milestone has nothing to remove and is skipped.
    std::vector<CMcpJson> entfernen;
    for (int n = 0; n < 3; ++n)
        entfernen.push_back(Zuweisung(strTaskUuid[n], 0));
    entfernen.push_back(Zuweisung(strMilestoneUuid, 0));
    const CMcpJson entfernt = setzen("employee", nMitarbeiterId, entfernen);
    CPPUNIT_ASSERT_EQUAL(size_t(1), entfernt.at("skipped").size());
    CPPUNIT_ASSERT(Q(entfernt.at("skipped").at(0).at("taskUuid")) == strMilestoneUuid);
    for (int n = 0; n < 3; ++n)
        CPPUNIT_ASSERT(!FindUsageTask(entfernt.at("tasks"), strTaskUuid[n]).at("alreadyAssigned").as_bool());

    // A role takes a quantity, a machine carries its free share, a material a fractional
    // quantity and a calculation mode.
    const CMcpJson rolle = setzen(
        "role", nRoleId, {Zuweisung(strTaskUuid[0], 2, {{"utilization", D(0.5)}, {"notes", J("zwei Monteure")}})});
    CPPUNIT_ASSERT_EQUAL(2, FindUsageTask(rolle.at("tasks"), strTaskUuid[0]).at("quantity").as_integer());
    CPPUNIT_ASSERT(!FindUsageTask(rolle.at("tasks"), strTaskUuid[0]).has_field("free"));
    const std::vector<CMcpJson> maschinenListe = {Zuweisung(strTaskUuid[0], 1, {{"utilization", CMcpJson::number(1)}})};
    setzen("machine_role", nMaschinenrolleId, maschinenListe);
    const CMcpJson maschine = setzen("machine", nMaschineId, maschinenListe);
    CPPUNIT_ASSERT(FindUsageTask(maschine.at("tasks"), strTaskUuid[0]).at("alreadyAssigned").as_bool());
    CPPUNIT_ASSERT(FindUsageTask(maschine.at("tasks"), strTaskUuid[0]).has_field("free"));
    const std::vector<CMcpJson> materialListe = {
        Zuweisung(strTaskUuid[0], 2.5, {{"calculationMode", J("duration")}, {"notes", J("Beton")}})};
    CMcpJson materialVorgang = FindUsageTask(setzen("material", nMaterialId, materialListe).at("tasks"), strTaskUuid[0]);
    CPPUNIT_ASSERT_DOUBLES_EQUAL(2.5, materialVorgang.at("quantity").as_double(), 0.001);
    CPPUNIT_ASSERT(materialVorgang.at("calculationMode").as_string() == "duration");
    CPPUNIT_ASSERT(!materialVorgang.has_field("utilization"));
    CPPUNIT_ASSERT(!materialVorgang.has_field("free"));
    materialVorgang = FindUsageTask(Nutzung("material", nMaterialId).at("tasks"), strTaskUuid[0]);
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
        {"team", nTeamId, Zuweisung(strTaskUuid[0], 1)},
        {"employee", nMitarbeiterId, Zuweisung(strTaskUuid[0], 1, {{"free", D(1)}})},
        {"employee", nMitarbeiterId, Zuweisung(strTaskUuid[0], 1, {{"productivity", D(2)}})},
        {"material", nMaterialId, Zuweisung(strTaskUuid[0], 1, {{"utilization", D(0.5)}})},
        {"employee", nMitarbeiterId, Zuweisung(strTaskUuid[0], 1, {{"utilization", D(2)}})},
        {"employee", nMitarbeiterId, Zuweisung(strTaskUuid[0], 5)},
        {"role", nRoleId, Zuweisung(strTaskUuid[0], -1)},
        {"employee", nMitarbeiterId, Zuweisung(strMilestoneUuid, 1)},
        {"employee", 999999, Zuweisung(strTaskUuid[0], 1)},
    };
    bool bErste = true;
    for (const auto& ablehnung : ablehnungen) {
        ErwarteAblehnung(ablehnung.pszType, ablehnung.nResourceId, ablehnung.assignment);
        if (bErste)
            CPPUNIT_ASSERT_EQUAL(size_t(4), Nutzung("team", nTeamId).at("tasks").size());
        bErste = false;
    }
    Call(u"velmorax_resource_usage_set",
         Obj({{"type", J("mitarbeiter")}, {"resourceId", D(nMitarbeiterId)}, {"assignments", Arr(materialListe)}}), 0);
    setzen("employee", nMitarbeiterId, {Zuweisung(strTaskUuid[0], 1), Zuweisung(strTaskUuid[0], 0)}, 0);

    // All or nothing: the invalid second entry keeps the first and third unassigned, and
    // the refusals left no undo step behind.
    setzen("employee", nMitarbeiterId,
           {Zuweisung(strTaskUuid[1], 1), Zuweisung(QStringLiteral("gibt-es-nicht"), 1), Zuweisung(strTaskUuid[2], 1)},
           0);
    const CMcpJson nachAblehnung = Nutzung("employee", nMitarbeiterId);
    for (int n : {1, 2})
        CPPUNIT_ASSERT(!FindUsageTask(nachAblehnung.at("tasks"), strTaskUuid[n]).at("alreadyAssigned").as_bool());
    Call(u"velmorax_history_undo", Obj());
    CPPUNIT_ASSERT(
        !FindUsageTask(Nutzung("material", nMaterialId).at("tasks"), strTaskUuid[0]).at("alreadyAssigned").as_bool());
    Call(u"velmorax_history_redo", Obj());

    // The list's task filter.
    const CMcpJson eingegrenzt =
        Call(u"velmorax_resource_usage_list", Obj({{"type", J("employee")},
                                                   {"resourceId", D(nMitarbeiterId)},
                                                   {"taskUuids", Arr({J(strTaskUuid[0])})}}));
    CPPUNIT_ASSERT_EQUAL(size_t(1), eingegrenzt.at("tasks").size());
    CPPUNIT_ASSERT(Q(eingegrenzt.at("tasks").at(0).at("uuid")) == strTaskUuid[0]);

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
    QFile::remove(GetLockFilePath(strPool));
    QFile::remove(strPool);
}

// --- the assignment assistants ---

void CMcpTestCase::testAssistent()
{
    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
    const QString strPool = SelectPoolCopy(QStringLiteral("pool_assistent.ist.xml"));
    Call(u"velmorax_resource_pool_edit_open", Obj());
    const int nMaschinenrolleId =
        Call(u"velmorax_resource_pool_resource_create",
             Obj({{"type", J("machine_role")},
                  {"fields", Obj({{"group", J("Baumaschinen")}, {"code", J("MR-1")}, {"name", J("Bagger")}})}}))
            .at("id")
            .as_integer();
    int nMaschine[2] = {0, 0};
    for (int n = 0; n < 2; ++n)
        nMaschine[n] = Call(u"velmorax_resource_pool_resource_create",
                            Obj({{"type", J("machine")},
                                 {"fields", Obj({{"group", J(QStringLiteral("Bagger %1").arg(n + 1))},
                                                 {"code", J(QStringLiteral("M-%1").arg(n + 1))},
                                                 {"machineRoleId", D(nMaschinenrolleId)}})}}))
                           .at("id")
                           .as_integer();
    Call(u"velmorax_resource_pool_edit_save", Obj());
    Call(u"velmorax_resource_pool_edit_close", Obj());
    const CMcpJson katalogMaschinen = Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", Arr({J("machine")})}}));
    CPPUNIT_ASSERT_EQUAL(size_t(2), katalogMaschinen.at("machines").size());
    CPPUNIT_ASSERT_EQUAL(nMaschinenrolleId, katalogMaschinen.at("machines").at(0).at("machineRoleId").as_integer());

    // Three tasks one after another and a milestone; machines on task 1.
    Call(u"velmorax_project_update", Obj({{"start", J("05.10.2026 08:00")}, {"finish", J("27.11.2026 17:00")}}));
    QString strTask[3];
    for (int n = 0; n < 3; ++n)
        strTask[n] = Q(Call(u"velmorax_task_create",
                            Obj({{"name", J(QStringLiteral("Vorgang %1").arg(n + 1))},
                                 {"start", J(QStringLiteral("%1.10.2026 08:00").arg(n + 5, 2, 10, QLatin1Char('0')))},
                                 {"durationHours", D(8)}}))
                           .at("uuid"));
    const QString strMilestone = Q(
        Call(u"velmorax_task_create", Obj({{"name", J("Abnahme")}, {"start", J("27.11.2026 08:00")}, {"milestone", B(true)}}))
            .at("uuid"));
    CMcpJson zugewiesen = Call(u"velmorax_task_machine_role_assignment_set",
                               Obj({{"taskUuid", J(strTask[0])}, {"machineRoleId", D(nMaschinenrolleId)}, {"quantity", D(2)}}));
    CPPUNIT_ASSERT_EQUAL(size_t(1), zugewiesen.at("machineRoleAssignments").size());
    CPPUNIT_ASSERT_EQUAL(2, zugewiesen.at("machineRoleAssignments").at(0).at("quantity").as_integer());
    for (int n = 0; n < 2; ++n) {
        zugewiesen = Call(u"velmorax_task_machine_assignment_set",
                          Obj({{"taskUuid", J(strTask[0])}, {"machineId", D(nMaschine[n])}, {"quantity", D(1)}}));
        CPPUNIT_ASSERT_EQUAL(size_t(n + 1), zugewiesen.at("machineAssignments").size());
    }
    const CMcpJson elemente = Call(u"velmorax_project_tree_get", Obj()).at("elements");
    bool bGeprueft = false;
    for (const CMcpJson& element : elemente.as_array()) {
        if (Q(element.at("uuid")) == strTask[0]) {
            CPPUNIT_ASSERT_EQUAL(size_t(1), element.at("machineRoleAssignments").size());
            CPPUNIT_ASSERT_EQUAL(size_t(2), element.at("machineAssignments").size());
            bGeprueft = true;
        } else if (element.at("type").as_string() == "task") {
            CPPUNIT_ASSERT_EQUAL(size_t(0), element.at("machineRoleAssignments").size());
            CPPUNIT_ASSERT_EQUAL(size_t(0), element.at("machineAssignments").size());
        }
    }
    CPPUNIT_ASSERT(bGeprueft);
    Call(u"velmorax_history_undo", Obj());
    const CMcpJson kandidatenM =
        Call(u"velmorax_task_resource_candidate_list", Obj({{"taskUuid", J(strTask[0])}, {"type", J("machine")}}));
    CPPUNIT_ASSERT_EQUAL(1, kandidatenM.at("tasks").at(0).at("roles").at(0).at("assigned").as_integer());
    const struct {
        const char16_t* pszTool;
        CMcpJson arguments;
    } falsch[] = {
        {u"velmorax_task_machine_role_assignment_set",
         Obj({{"taskUuid", J(strTask[1])}, {"machineRoleId", D(987654321)}, {"quantity", D(1)}})},
        {u"velmorax_task_machine_role_assignment_set",
         Obj({{"taskUuid", J(strMilestone)}, {"machineRoleId", D(nMaschinenrolleId)}, {"quantity", D(1)}})},
        {u"velmorax_task_machine_role_assignment_set",
         Obj({{"taskUuid", J(strTask[1])}, {"machineRoleId", D(nMaschinenrolleId)}, {"quantity", D(-1)}})},
        {u"velmorax_task_machine_assignment_set",
         Obj({{"taskUuid", J(strTask[1])}, {"machineId", D(nMaschine[0])}, {"quantity", D(2)}})},
    };
    for (const auto& aufruf : falsch)
        Call(aufruf.pszTool, aufruf.arguments, 0);

    // Two free people of one role.
    const CMcpJson personen =
        Call(u"velmorax_resource_pool_catalog_list", Obj({{"types", Arr({J("employee")})}})).at("employees");
    int nMitarbeiterId[2] = {-1, -1};
    int nRolleId = -1;
    for (size_t i = 0; i < personen.size() && nMitarbeiterId[1] == -1; ++i) {
        const CMcpJson& person = personen.at(i);
        if (person.at("roleIds").size() == 0)
            continue;
        const int nRolle = person.at("roleIds").at(0).as_integer();
        if (nRolleId != -1 && nRolle != nRolleId)
            continue;
        if (!IsFree(*this, person.at("id").as_integer()))
            continue;
        nRolleId = nRolle;
        nMitarbeiterId[nMitarbeiterId[0] == -1 ? 0 : 1] = person.at("id").as_integer();
    }
    CPPUNIT_ASSERT_MESSAGE("Referenzpool ohne zwei urlaubsfreie Mitarbeitende derselben Rolle", nMitarbeiterId[1] != -1);
    for (const QString& strUuid : strTask)
        Call(u"velmorax_task_role_assignment_set", Obj({{"taskUuid", J(strUuid)}, {"roleId", D(nRolleId)}, {"quantity", D(1)}}));
    const CMcpJson alleDrei = Arr({J(strTask[0]), J(strTask[1]), J(strTask[2])});

    // The candidate list per task: its role and the free people carrying it.
    CMcpJson kandidaten = Call(u"velmorax_task_resource_candidate_list", Obj({{"taskUuids", alleDrei}}));
    CPPUNIT_ASSERT(kandidaten.at("type").as_string() == "employee");
    CPPUNIT_ASSERT_EQUAL(size_t(3), kandidaten.at("tasks").size());
    const CMcpJson vorgang1 = kandidaten.at("tasks").at(0);
    CPPUNIT_ASSERT_EQUAL(size_t(1), vorgang1.at("roles").size());
    const CMcpJson& rolle1 = vorgang1.at("roles").at(0);
    CPPUNIT_ASSERT_EQUAL(nRolleId, rolle1.at("roleId").as_integer());
    CPPUNIT_ASSERT_EQUAL(1, rolle1.at("quantity").as_integer());
    CPPUNIT_ASSERT_EQUAL(0, rolle1.at("assigned").as_integer());
    CPPUNIT_ASSERT(rolle1.at("balanceOpen").as_bool());
    const size_t nGefiltert = vorgang1.at("candidates").size();
    CPPUNIT_ASSERT(nGefiltert > 0);
    for (const CMcpJson& kandidat : vorgang1.at("candidates").as_array()) {
        CPPUNIT_ASSERT_EQUAL(nRolleId, kandidat.at("roleId").as_integer());
        for (const char* pszFeld : {"availability", "efficiency", "free", "cost"})
            CPPUNIT_ASSERT_MESSAGE(pszFeld, kandidat.has_field(pszFeld));
        CPPUNIT_ASSERT(!kandidat.at("alreadyAssigned").as_bool());
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE("ohne Belegung im Vorgangszeitraum ist die Kapazitaet frei", 1.0,
                                             kandidat.at("free").as_double(), 1e-9);
    }
    const int nErster = vorgang1.at("candidates").at(0).at("id").as_integer();
    Call(u"velmorax_task_employee_assignment_set", Obj({{"taskUuid", J(strTask[0])}, {"employeeId", D(nErster)}, {"quantity", D(1)}}));
    bool bBelegtGeprueft = false;
    const CMcpJson belegt =
        Call(u"velmorax_task_resource_candidate_list", Obj({{"taskUuid", J(strTask[0])}, {"matchingOnly", B(false)}}));
    for (const CMcpJson& kandidat : belegt.at("tasks").at(0).at("candidates").as_array()) {
        if (kandidat.at("id").as_integer() != nErster)
            continue;
        CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE("der Vorgang, um den es geht, zaehlt nicht gegen die eigene Kapazitaet", 1.0,
                                             kandidat.at("free").as_double(), 1e-9);
        CPPUNIT_ASSERT(kandidat.at("alreadyAssigned").as_bool());
        bBelegtGeprueft = true;
    }
    CPPUNIT_ASSERT(bBelegtGeprueft);
    Call(u"velmorax_history_undo", Obj());
    const CMcpJson alle =
        Call(u"velmorax_task_resource_candidate_list", Obj({{"taskUuid", J(strTask[0])}, {"matchingOnly", B(false)}}));
    CPPUNIT_ASSERT(alle.at("tasks").at(0).at("candidates").size() > nGefiltert);
    const CMcpJson leer =
        Call(u"velmorax_task_resource_candidate_list", Obj({{"taskUuid", J(strTask[0])}, {"roleIds", Arr({D(987654321)})}}));
    CPPUNIT_ASSERT_EQUAL(size_t(0), leer.at("tasks").at(0).at("roles").size());
    Call(u"velmorax_task_resource_candidate_list", Obj({{"taskUuid", J("gibt-es-nicht")}}), 0);
    Call(u"velmorax_task_resource_candidate_list", Obj({{"type", J("vielleicht")}}), 0);

    // Filling: automatic, independent of the order of its inputs, and by selection.
    const CMcpJson beide = Arr({D(nMitarbeiterId[0]), D(nMitarbeiterId[1])});
    CMcpJson besetzt = Call(u"velmorax_task_resource_assignment_fill",
                            Obj({{"type", J("employee")}, {"resourceIds", beide}, {"taskUuids", alleDrei}}));
    CPPUNIT_ASSERT(besetzt.at("mode").as_string() == "automatic");
    CPPUNIT_ASSERT_EQUAL_MESSAGE("die Automatik besetzt die drei ueberschneidungsfreien Vorgaenge", 3,
                                 besetzt.at("assigned").as_integer());
    CPPUNIT_ASSERT_EQUAL(size_t(3), besetzt.at("tasks").size());
    Call(u"velmorax_history_undo", Obj());
    kandidaten = Call(u"velmorax_task_resource_candidate_list", Obj({{"taskUuids", alleDrei}}));
    for (size_t n = 0; n < 3; ++n)
        CPPUNIT_ASSERT_EQUAL(0, kandidaten.at("tasks").at(n).at("roles").at(0).at("assigned").as_integer());
    const CMcpJson paareVorwaerts =
        Call(u"velmorax_task_resource_assignment_fill", Obj({{"resourceIds", beide}, {"taskUuids", alleDrei}})).at("tasks");
    Call(u"velmorax_history_undo", Obj());
    const CMcpJson paareRueckwaerts =
        Call(u"velmorax_task_resource_assignment_fill",
             Obj({{"resourceIds", Arr({D(nMitarbeiterId[1]), D(nMitarbeiterId[0])})},
                  {"taskUuids", Arr({J(strTask[2]), J(strTask[1]), J(strTask[0])})}}))
            .at("tasks");
    Call(u"velmorax_history_undo", Obj());
    CPPUNIT_ASSERT_EQUAL_MESSAGE("die Zuweisungspaare duerfen nicht an der Uebergabereihenfolge haengen", Text(paareVorwaerts),
                                 Text(paareRueckwaerts));
    besetzt = Call(u"velmorax_task_resource_assignment_fill",
                   Obj({{"mode", J("selection")},
                        {"assignments", Arr({Obj({{"taskUuid", J(strTask[0])}, {"resourceId", D(nMitarbeiterId[0])}}),
                                             Obj({{"taskUuid", J(strTask[0])}, {"resourceId", D(nMitarbeiterId[1])}})})}}));
    CPPUNIT_ASSERT_EQUAL(1, besetzt.at("assigned").as_integer());
    CPPUNIT_ASSERT_EQUAL(size_t(1), besetzt.at("skipped").size());
    CPPUNIT_ASSERT(!besetzt.at("skipped").at(0).at("reason").as_string().empty());

    // Removing from a started task splits it at its progress.
    Call(u"velmorax_task_employee_assignment_set",
         Obj({{"taskUuid", J(strTask[1])}, {"employeeId", D(nMitarbeiterId[0])}, {"quantity", D(1)}}));
    Call(u"velmorax_task_progress_set", Obj({{"uuid", J(strTask[1])}, {"progressPercent", D(50)}}));
    const CMcpJson entfernt = Call(u"velmorax_task_resource_assignment_remove",
                                   Obj({{"resourceIds", Arr({D(nMitarbeiterId[0])})}, {"taskUuids", Arr({J(strTask[0]), J(strTask[1])})}}));
    CPPUNIT_ASSERT_EQUAL(2, entfernt.at("processed").as_integer());
    int nTeile = 0;
    const CMcpJson baum = Call(u"velmorax_project_tree_get", Obj());
    for (const CMcpJson& element : baum.at("elements").as_array())
        nTeile += Q(element.at("uuid")) == strTask[1];
    CPPUNIT_ASSERT_EQUAL_MESSAGE("der angefangene Vorgang wird am Fortschritt gesplittet", 2, nTeile);
    Call(u"velmorax_history_undo", Obj());

    // Deriving roles and machine roles from people and machines.
    Call(u"velmorax_task_role_assignment_set", Obj({{"taskUuid", J(strTask[2])}, {"roleId", D(nRolleId)}, {"quantity", D(0)}}));
    for (int nId : nMitarbeiterId)
        Call(u"velmorax_task_employee_assignment_set", Obj({{"taskUuid", J(strTask[2])}, {"employeeId", D(nId)}, {"quantity", D(1)}}));
    CMcpJson abgeleitet = Call(u"velmorax_task_role_assignment_derive", Obj({{"taskUuids", Arr({J(strTask[2])})}}));
    CPPUNIT_ASSERT_EQUAL(1, abgeleitet.at("processed").as_integer());
    CPPUNIT_ASSERT_EQUAL(size_t(1), abgeleitet.at("tasks").at(0).at("assignments").size());
    CPPUNIT_ASSERT_EQUAL_MESSAGE("zwei Personen derselben Rolle ergeben Menge 2", 2,
                                 abgeleitet.at("tasks").at(0).at("assignments").at(0).at("quantity").as_integer());
    Call(u"velmorax_history_undo", Obj());
    abgeleitet = Call(u"velmorax_task_role_assignment_derive", Obj({{"taskUuids", Arr({J(strMilestone)})}}));
    CPPUNIT_ASSERT_EQUAL(0, abgeleitet.at("processed").as_integer());
    CPPUNIT_ASSERT_EQUAL(size_t(1), abgeleitet.at("skipped").size());
    Call(u"velmorax_task_machine_assignment_set", Obj({{"taskUuid", J(strTask[2])}, {"machineId", D(nMaschine[0])}, {"quantity", D(1)}}));
    abgeleitet = Call(u"velmorax_task_machine_role_assignment_derive", Obj({{"taskUuids", Arr({J(strTask[2])})}}));
    CPPUNIT_ASSERT_MESSAGE("der Spiegelfall meldet die Maschinenart", abgeleitet.at("type").as_string() == "machine");
    CPPUNIT_ASSERT_EQUAL(1, abgeleitet.at("processed").as_integer());
    CPPUNIT_ASSERT_EQUAL(size_t(1), abgeleitet.at("tasks").at(0).at("machineRoleAssignments").size());
    Call(u"velmorax_history_undo", Obj());
    Call(u"velmorax_history_undo", Obj());
    Call(u"velmorax_task_role_assignment_derive", Obj({{"type", J("machine")}}), 0);

    // Read-only: every writing assignment tool is refused, the candidate list answers.
    g_settings.Mcp.bReadOnly = 1;
    const struct {
        const char16_t* pszTool;
        CMcpJson arguments;
    } schreibend[] = {
        {u"velmorax_task_machine_role_assignment_set",
         Obj({{"taskUuid", J(strTask[0])}, {"machineRoleId", D(nMaschinenrolleId)}, {"quantity", D(1)}})},
        {u"velmorax_task_machine_assignment_set", Obj({{"taskUuid", J(strTask[0])}, {"machineId", D(nMaschine[0])}, {"quantity", D(1)}})},
        {u"velmorax_task_resource_assignment_fill", Obj()},
        {u"velmorax_task_role_assignment_derive", Obj()},
        {u"velmorax_task_machine_role_assignment_derive", Obj()},
        {u"velmorax_task_resource_assignment_remove", Obj({{"resourceIds", Arr({D(nMitarbeiterId[0])})}})},
    };
    for (const auto& aufruf : schreibend)
        Call(aufruf.pszTool, aufruf.arguments, 0);
    Call(u"velmorax_task_resource_candidate_list", Obj({{"taskUuid", J(strTask[0])}}));
    g_settings.Mcp.bReadOnly = 0;

    Call(u"velmorax_project_create", Obj({{"discardChanges", B(true)}}));
    QFile::remove(GetLockFilePath(strPool));
}
