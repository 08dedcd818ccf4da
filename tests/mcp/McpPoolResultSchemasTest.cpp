#include "McpTestJson.h"

#include "BaseMcp/McpAbsenceSchemas.h"
#include "BaseMcp/McpCalendarSchemas.h"
#include "BaseMcp/McpPoolResourceSchemas.h"
#include "BaseMcp/McpPoolSchemas.h"
#include "BaseMcp/McpSchemaValidator.h"

#include <cppunit/extensions/HelperMacros.h>

// The result schemas of the resource pool, master-data, absence and calendar tools checked
// with answers a handler sends: each schema takes a complete answer and the borderline ones
// its text names, and refuses a member of the wrong type, a missing required member, an
// unlisted member and a keyword outside its enumeration.
namespace
{
struct SSchemaCase {
    const char* pszName;
    CMcpJson (*pfnSchema)();
    const char* pszValue;
    bool bValid;
};

CMcpJson AbsencePeriods()
{
    return McpSchemaAbsencePeriods(u"absences");
}

#define SUMMARY R"("source":"file","path":"/data/pool.kpr","roles":4,"teams":2,"employees":12,"calendars":3)"
#define ENTRY R"({"id":7,"name":"Ann Lee","active":true,"teamIds":[2],"roleIds":[1,4],"personId":3})"
#define WEEK R"({"mon":"08:00-12:00;13:00-17:00","fri":"08:00-12:00"})"

const SSchemaCase g_cases[] = {
    // Pool summary, save answer and record answer.
    {"summary of a pool file", McpSchemaPoolSummary, "{" SUMMARY R"(,"workUnit":"closed"})", true},
    {"summary from the server", McpSchemaPoolSummary,
     R"({"source":"sis","client":"North","roles":0,"teams":0,"employees":0,"calendars":1,"workUnit":"open"})", true},
    {"summary without workUnit", McpSchemaPoolSummary, "{" SUMMARY "}", false},
    {"summary with a textual count", McpSchemaPoolSummary,
     R"({"source":"file","roles":"4","teams":2,"employees":12,"calendars":3,"workUnit":"open"})", false},
    {"summary of an unknown source", McpSchemaPoolSummary,
     R"({"source":"ftp","roles":4,"teams":2,"employees":12,"calendars":3,"workUnit":"open"})", false},
    {"summary with versionId", McpSchemaPoolSummary, "{" SUMMARY R"(,"workUnit":"open","versionId":3})", false},
    {"save answer with versionId for a file", McpSchemaPoolSaveResult,
     "{" SUMMARY R"(,"workUnit":"open","versionId":5,"note":"two people changed elsewhere"})", true},
    {"save answer without calendars", McpSchemaPoolSaveResult,
     R"({"source":"file","roles":4,"teams":2,"employees":12,"workUnit":"open"})", false},
    {"save answer with a numeric note", McpSchemaPoolSaveResult, "{" SUMMARY R"(,"workUnit":"open","note":1})", false},
    {"record created", McpSchemaPoolRecordResult,
     R"({"type":"role","outcome":"created","id":17,"code":"ENG","name":"Engineer","group":"Office"})", true},
    {"record deleted with type and outcome only", McpSchemaPoolRecordResult,
     R"({"type":"machine","outcome":"deleted"})", true},
    {"record with an unknown outcome", McpSchemaPoolRecordResult, R"({"type":"machine","outcome":"moved"})", false},
    {"record without outcome", McpSchemaPoolRecordResult, R"({"type":"machine","id":3})", false},
    {"record of the calendar catalog", McpSchemaPoolRecordResult, R"({"type":"calendar","outcome":"created"})", false},
    {"record with a textual id", McpSchemaPoolRecordResult, R"({"type":"team","outcome":"updated","id":"3"})", false},

    // Catalog list and master-data record.
    {"catalog list with every list", McpSchemaCatalogList,
     R"({"roles":[{"id":1,"name":"Engineer","active":true,"code":"ENG","group":"Office","rank":"senior",)"
     R"("hourlyRate":80.5}],"teams":[{"id":2,"name":"Assembly","active":true,"memberCount":4}],)"
     R"("employees":[)" ENTRY R"(,{"id":8,"name":"Bo","active":false,"email":"bo@example.org",)"
     R"("employedFrom":"1.2.2024","employedTo":""}],"material":[{"id":3,"name":"Concrete","active":true,)"
     R"("metric":"m3"}],"machineRoles":[],"machines":[{"id":5,"name":"Crane 1","active":true,"machineRoleId":4,)"
     R"("teamId":2}],"projectCategories":[],"projectStatuses":[],"projectCustomers":[],)"
     R"("calendars":[{"id":1,"name":"Standard"}]})",
     true},
    {"catalog list with employees only", McpSchemaCatalogList, R"({"employees":[)" ENTRY "]}", true},
    {"empty catalog list", McpSchemaCatalogList, "{}", true},
    {"catalog entry without active", McpSchemaCatalogList, R"({"roles":[{"id":1,"name":"Engineer"}]})", false},
    {"catalog entry with notes", McpSchemaCatalogList,
     R"({"roles":[{"id":1,"name":"Engineer","active":true,"notes":"x"}]})", false},
    {"catalog entry with textual team ids", McpSchemaCatalogList,
     R"({"employees":[{"id":7,"name":"Ann","active":true,"teamIds":["2"]}]})", false},
    {"catalog list in the plural materials", McpSchemaCatalogList, R"({"materials":[]})", false},
    {"calendar reference without name", McpSchemaCatalogList, R"({"calendars":[{"id":1}]})", false},
    {"employee record", McpSchemaPoolResource,
     R"({"type":"employee","id":7,"name":"Ann Lee","from":"01.03.2026 08:00","to":"31.03.2026 17:00",)"
     R"("person":{"id":3,"firstName":"Ann","lastName":"Lee"},"active":true,"email":"ann@example.org",)"
     R"("calendar":{"id":1,"name":"Standard"},"teamId":2,"employedFrom":"1.1.2020","employedTo":"",)"
     R"("roles":[{"id":7,"roleId":1,"roleName":"Engineer","efficiency":1,"hourlyRate":80},)"
     R"({"id":9,"efficiency":0.5,"hourlyRate":60}],"absences":[{"from":"2.3.2026","to":"6.3.2026","type":"U"},)"
     R"({"from":"10.03.2026","to":"10.03.2026"}],"shiftCycles":[{"from":"1.3.2026","to":"15.3.2026",)"
     R"("calendarId":4}],"shiftCyclesEffective":[{"from":"1.3.2026","to":"15.3.2026","calendarId":4}],)"
     R"("costExceptions":[{"validFrom":"","factor":1.1}]})",
     true},
    {"team record", McpSchemaPoolResource,
     R"({"type":"team","id":2,"name":"Assembly","from":"","to":"","group":{"id":1,"name":"Works"},)"
     R"("productivity":{"type":"volume","value":2.5},"hourlyRate":50,"memberCount":2,"employeeIds":[7,9]})",
     true},
    {"customer record", McpSchemaPoolResource,
     R"({"type":"project_customer","id":4,"name":"City","from":"","to":"","code":"C1","notes":"key account",)"
     R"("contactPerson":"Mia","phone":"+49 1","url":"https://example.org","address":{"street":"Main 1",)"
     R"("postalCode":"10115","city":"Berlin","country":"DE"}})",
     true},
    {"role record carrying roles and productivity", McpSchemaPoolResource,
     R"({"type":"role","id":1,"name":"Engineer","from":"","to":"","roles":[],)"
     R"("productivity":{"type":"volume","value":1}})",
     true},
    {"record without to", McpSchemaPoolResource, R"({"type":"role","id":1,"name":"Engineer","from":""})", false},
    {"record of the calendar catalog", McpSchemaPoolResource,
     R"({"type":"calendar","id":1,"name":"Standard","from":"","to":""})", false},
    {"record with an ISO period", McpSchemaPoolResource,
     R"({"type":"role","id":1,"name":"Engineer","from":"2026-03-01","to":""})", false},
    {"cost factor without factor", McpSchemaPoolResource,
     R"({"type":"role","id":1,"name":"E","from":"","to":"","costExceptions":[{"validFrom":"1.1.2026"}]})", false},
    {"shift cycle without to", McpSchemaPoolResource,
     R"({"type":"team","id":2,"name":"A","from":"","to":"","shiftCycles":[{"from":"1.3.2026","calendarId":4}]})", true},
    {"shift cycle without calendarId", McpSchemaPoolResource,
     R"({"type":"team","id":2,"name":"A","from":"","to":"","shiftCycles":[{"from":"1.3.2026","to":"2.3.2026"}]})",
     false},
    {"role entry without efficiency", McpSchemaPoolResource,
     R"({"type":"employee","id":7,"name":"A","from":"","to":"","roles":[{"id":7,"hourlyRate":80}]})", false},
    {"person without last name", McpSchemaPoolResource,
     R"({"type":"employee","id":7,"name":"A","from":"","to":"","person":{"id":3,"firstName":"Ann"}})", false},
    {"address with a house number member", McpSchemaPoolResource,
     R"({"type":"project_customer","id":4,"name":"C","from":"","to":"","address":{"number":"1"}})", false},
    {"absence periods with and without type", AbsencePeriods,
     R"([{"from":"2.3.2026","to":"6.3.2026","type":"K"},{"from":"","to":""}])", true},
    {"absence period without to", AbsencePeriods, R"([{"from":"2.3.2026"}])", false},
    {"absence period with a two-digit year", AbsencePeriods, R"([{"from":"2.3.26","to":"6.3.26"}])", false},

    // Absence list and reconciliation balance.
    {"absence list with teams", McpSchemaAbsenceList,
     R"({"type":"employee","id":7,"name":"Ann Lee","absences":[{"from":"2.3.2026","to":"6.3.2026","type":"U"}],)"
     R"("teams":[{"id":2,"name":"Assembly","absences":[{"from":"24.12.2026","to":"31.12.2026"}]}]})",
     true},
    {"absence list of a person without absences", McpSchemaAbsenceList,
     R"({"type":"employee","id":7,"name":"Ann Lee","absences":[],"teams":[]})", true},
    {"absence list of a machine", McpSchemaAbsenceList, R"({"type":"machine","id":5,"name":"Crane","absences":[]})",
     false},
    {"absence list without absences", McpSchemaAbsenceList, R"({"type":"team","id":2,"name":"Assembly"})", false},
    {"team absences without name", McpSchemaAbsenceList,
     R"({"type":"employee","id":7,"name":"A","absences":[],"teams":[{"id":2,"absences":[]}]})", false},
    {"absence period without to in a team", McpSchemaAbsenceList,
     R"({"type":"employee","id":7,"name":"A","absences":[],"teams":[{"id":2,"name":"T",)"
     R"("absences":[{"from":"1.1.2026"}]}]})",
     false},
    {"reconciliation balance", McpSchemaAbsenceSyncResult,
     R"({"entries":[{"type":"team","id":2,"name":"Assembly","timeWindow":{"from":"1.1.2026","to":"31.12.2026"},)"
     R"("created":3,"removed":1,"split":2,"unchanged":0}]})",
     true},
    {"empty reconciliation", McpSchemaAbsenceSyncResult, R"({"entries":[]})", true},
    {"reconciliation entry without split", McpSchemaAbsenceSyncResult,
     R"({"entries":[{"type":"team","id":2,"name":"A","timeWindow":{"from":"","to":""},"created":3,"removed":1,)"
     R"("unchanged":0}]})",
     false},
    {"reconciliation window without to", McpSchemaAbsenceSyncResult,
     R"({"entries":[{"type":"team","id":2,"name":"A","timeWindow":{"from":"1.1.2026"},"created":3,"removed":1,)"
     R"("split":0,"unchanged":0}]})",
     false},
    {"reconciliation of a machine", McpSchemaAbsenceSyncResult,
     R"({"entries":[{"type":"machine","id":2,"name":"A","timeWindow":{"from":"","to":""},"created":3,)"
     R"("removed":1,"split":0,"unchanged":0}]})",
     false},
    {"reconciliation with a fractional counter", McpSchemaAbsenceSyncResult,
     R"({"entries":[{"type":"team","id":2,"name":"A","timeWindow":{"from":"","to":""},"created":1.5,)"
     R"("removed":1,"split":0,"unchanged":0}]})",
     false},
    {"reconciliation without entries", McpSchemaAbsenceSyncResult, "{}", false},

    // Calendars and holiday sources.
    {"calendar list", McpSchemaCalendarList,
     R"({"from":"01.01.2026 00:00","to":"31.12.2026 23:59","calendars":[{"id":1,"name":"Standard",)"
     R"("notes":"works calendar","color":"#3366FF","week":)" WEEK R"(,"exceptions":[{"date":"1.1.2026",)"
     R"("shift":""},{"date":"2.1.2026","shift":"08:00-12:00","asWeekday":"fri"}]}]})",
     true},
    {"calendar list without calendars", McpSchemaCalendarList, R"({"from":"","to":"","calendars":[]})", true},
    {"calendar list with calendars missing", McpSchemaCalendarList, R"({"from":"","to":""})", false},
    {"week with a holiday member", McpSchemaCalendarList,
     R"({"from":"","to":"","calendars":[{"id":1,"name":"S","color":"#000000","week":{"hol":""},)"
     R"("exceptions":[]}]})",
     false},
    {"exception day without shift", McpSchemaCalendarList,
     R"({"from":"","to":"","calendars":[{"id":1,"name":"S","color":"#000000","week":{},)"
     R"("exceptions":[{"date":"1.1.2026"}]}]})",
     false},
    {"calendar without color", McpSchemaCalendarList,
     R"({"from":"","to":"","calendars":[{"id":1,"name":"S","week":{},"exceptions":[]}]})", false},
    {"calendar with a numeric shift", McpSchemaCalendarList,
     R"({"from":"","to":"","calendars":[{"id":1,"name":"S","color":"#000000","week":{"mon":8},)"
     R"("exceptions":[]}]})",
     false},
    {"create answer with outcome only", McpSchemaCalendarResult, R"({"outcome":"created"})", true},
    {"delete answer", McpSchemaCalendarResult, R"({"outcome":"deleted","id":4,"name":"Night","code":"N"})", true},
    {"calendar answer with an unknown outcome", McpSchemaCalendarResult, R"({"outcome":"replaced"})", false},
    {"calendar answer with a range", McpSchemaCalendarResult,
     R"({"outcome":"updated","range":{"from":"1.1.2026","to":"31.12.2026"}})", false},
    {"update answer with a range and counters", McpSchemaCalendarUpdateResult,
     R"({"outcome":"updated","id":1,"name":"Standard","range":{"from":"1.1.2026","to":"31.12.2026"},)"
     R"("created":9,"removed":2,"unchanged":1})",
     true},
    {"update answer with a range only", McpSchemaCalendarUpdateResult,
     R"({"outcome":"unchanged","range":{"from":"1.1.2026","to":"31.12.2026"}})", true},
    {"update range without to", McpSchemaCalendarUpdateResult, R"({"outcome":"updated","range":{"from":"1.1.2026"}})",
     false},
    {"update answer without outcome", McpSchemaCalendarUpdateResult, R"({"id":1})", false},
    {"holiday source", McpSchemaCalendarSource,
     R"({"source":"https://example.org/holidays.xml","calendars":[{"name":"Bavaria","id":-1,)"
     R"("years":[{"year":2026,"days":13}]},{"name":"Saxony","id":3,"years":[]}]})",
     true},
    {"source calendar without id", McpSchemaCalendarSource,
     R"({"source":"/data/holidays.xml","calendars":[{"name":"Bavaria","years":[]}]})", false},
    {"source year without days", McpSchemaCalendarSource,
     R"({"source":"/data/holidays.xml","calendars":[{"name":"B","id":1,"years":[{"year":2026}]}]})", false},
    {"holiday adoption", McpSchemaCalendarImportResult,
     R"({"outcome":"updated","id":1,"name":"Standard","source":"/data/holidays.xml","sourceCalendar":"Bavaria",)"
     R"("years":[{"year":2026,"removed":2,"created":13}],"created":13})",
     true},
    {"holiday adoption without created", McpSchemaCalendarImportResult,
     R"({"outcome":"updated","source":"/data/holidays.xml","sourceCalendar":"Bavaria","years":[]})", false},
    {"year balance with a textual year", McpSchemaCalendarImportResult,
     R"({"outcome":"updated","source":"s","sourceCalendar":"B","years":[{"year":"2026","removed":0,)"
     R"("created":0}],"created":0})",
     false},
};
} // namespace

class CMcpPoolResultSchemasTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpPoolResultSchemasTest);
    CPPUNIT_TEST(testAnswers);
    CPPUNIT_TEST(testSharedPropertySets);
    CPPUNIT_TEST_SUITE_END();

public:
    void testAnswers()
    {
        for (const SSchemaCase& testCase : g_cases) {
            QString strMessage;
            const bool bValid = ValidateJson(testCase.pfnSchema(), J(testCase.pszValue),
                                             QStringLiteral("structuredContent"), strMessage, nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(testCase.pszName) + ": " + Std(strMessage), testCase.bValid,
                                         bValid);
        }
    }

    // The required lists and the property sets other schemas build on, in their stored order.
    void testSharedPropertySets()
    {
        CPPUNIT_ASSERT_EQUAL(J(R"(["source","roles","teams","employees","calendars","workUnit"])").serialize(),
                             McpPoolSummaryKeys().serialize());
        CPPUNIT_ASSERT_EQUAL(J(R"(["outcome","source","sourceCalendar","years","created"])").serialize(),
                             McpSchemaCalendarImportResult().at("required").serialize());
        const CMcpJson entry = McpSchemaAbsenceSyncResult().at("properties").at("entries").at("items").at("required");
        CPPUNIT_ASSERT_EQUAL(
            J(R"(["type","id","name","timeWindow","created","removed","split","unchanged"])").serialize(),
            entry.serialize());
        const CMcpJson day =
            J(R"({"description":"name of the shift on this weekday; missing on a day without a shift",)"
              R"("type":"string"})");
        CMcpJson week = CMcpJson::object();
        for (const char* pszDay : {"sun", "mon", "tue", "wed", "thu", "fri", "sat"})
            week[pszDay] = day;
        CPPUNIT_ASSERT_EQUAL(week.serialize(), McpSchemaWeekShiftProperties().serialize());
        // The nine catalog lists share one entry schema; "material" stays singular.
        const CMcpJson list = McpSchemaCatalogList().at("properties");
        for (const char* pszKey : {"roles", "teams", "employees", "machineRoles", "machines", "projectCategories",
                                   "projectStatuses", "projectCustomers"})
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszKey, list.at("material").serialize(), list.at(pszKey).serialize());
        CPPUNIT_ASSERT_EQUAL(size_t(10), list.size());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpPoolResultSchemasTest, "McpLayer");
