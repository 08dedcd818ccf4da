#include "McpAssignmentFixture.h"

#include "BaseMcp/tools/McpPoolToolHandlers.h"

#include "BaseCalss/calendar/CalendarCycle.h"
#include "foundation/XmlHelpers.h"

#include <QDate>
#include <QDateTime>

#include <cppunit/extensions/HelperMacros.h>

#include <map>
#include <random>
#include <set>

// The reading master-data tools on the assignment fixture (project July 2024): the catalog
// list (which catalogs, which entries, the fields a client chooses by) and one record read
// in full (absences of the period, shift cycles as stored and as scheduling applies them).
namespace
{
// The keys of an object, sorted and joined by ",".
std::string Keys(const CMcpJson& object)
{
    std::set<std::string> keys;
    for (const auto& member : object.as_object())
        keys.insert(member.first);
    std::string strKeys;
    for (const std::string& strKey : keys)
        strKeys += (strKeys.empty() ? "" : ",") + strKey;
    return strKeys;
}

// The ids of a list, in its order, joined by ",".
std::string Ids(const CMcpJson& list)
{
    std::string strIds;
    for (const CMcpJson& entry : list.as_array())
        strIds += (strIds.empty() ? "" : ",") + std::to_string(entry.at("id").as_integer());
    return strIds;
}

qint64 Day(int nYear, int nMonth, int nDay)
{
    return QDateTime(QDate(nYear, nMonth, nDay), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
}

qint64 DayOf(const CMcpJson& text)
{
    return QDateTime(QDate::fromString(QString::fromStdString(text.as_string()), QStringLiteral("dd.MM.yyyy")),
                     QTime(0, 0), Qt::UTC)
        .toSecsSinceEpoch();
}

void SetCycles(const CXmlNode& owner, const std::vector<SCalendarCycle>& cycles)
{
    CArray<SCalendarCycle> list;
    for (const SCalendarCycle& cycle : cycles)
        list.Add(cycle);
    CResourceReference::SetNodeCalendarCycleArray(owner, list);
}

SCalendarCycle Cycle(qint64 tStart, qint64 tFinish, int nCalendarId)
{
    SCalendarCycle cycle;
    cycle.m_timeStart = tStart;
    cycle.m_timeFinish = tFinish;
    cycle.m_nCalendarId = nCalendarId;
    return cycle;
}

const CMcpJson* Entry(const CMcpJson& list, int nId)
{
    for (const CMcpJson& entry : list.as_array()) {
        if (entry.at("id").as_integer() == nId)
            return &entry;
    }
    return nullptr;
}
// The handler alone on the arguments: its result, which must be one.
CMcpJson Ok(CMcpAssignmentFixture& fx, PfnMcpToolHandler pfnHandler, const std::string& strArguments)
{
    SMcpRequest request;
    CPPUNIT_ASSERT(McpJsonParse(strArguments, request.arguments));
    pfnHandler(&fx.doc.doc, &request);
    CPPUNIT_ASSERT_MESSAGE(strArguments + ": " + request.strError.toStdString(), request.strError.isEmpty());
    return request.result;
}

// The handler alone on the arguments: it must refuse with the message.
void Refused(CMcpAssignmentFixture& fx, PfnMcpToolHandler pfnHandler, const std::string& strArguments,
             const QString& strMessage)
{
    SMcpRequest request;
    CPPUNIT_ASSERT(McpJsonParse(strArguments, request.arguments));
    pfnHandler(&fx.doc.doc, &request);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strArguments, strMessage.toStdString(), request.strError.toStdString());
}
} // namespace

class CMcpPoolReadToolsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpPoolReadToolsTest);
    CPPUNIT_TEST(testCatalogsWanted);
    CPPUNIT_TEST(testEmployeesActiveAndSearched);
    CPPUNIT_TEST(testHourlyRateAtTheProjectStart);
    CPPUNIT_TEST(testRecordRead);
    CPPUNIT_TEST(testAbsencesOfThePeriod);
    CPPUNIT_TEST(testEffectiveShiftCycles);
    CPPUNIT_TEST(testGeneratedEffectiveShiftCycles);
    CPPUNIT_TEST_SUITE_END();

public:
    void testCatalogsWanted()
    {
        CMcpAssignmentFixture fx;
        struct SCase {
            const char* pszArguments;
            const char* pszKeys;
        };
        const SCase cases[] = {
            {"{}", "calendars,employees,machineRoles,machines,material,projectCategories,projectCustomers,"
                   "projectStatuses,roles,teams"},
            {R"({"types":["calendar","project_category"]})", "calendars,projectCategories"},
            {R"({"types":["machine","machine"]})", "machines"},
            {R"({"types":[]})", "calendars,employees,machineRoles,machines,material,projectCategories,projectCustomers,"
                                "projectStatuses,roles,teams"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArguments, std::string(c.pszKeys),
                                         Keys(Ok(fx, McpToolCatalogList, c.pszArguments)));
        // Keywords are compared with case; a list of something else is no list of keywords.
        Refused(fx, McpToolCatalogList, R"({"types":["Role"]})", CMcpText::Format(34311, u"Role"));
        Refused(fx, McpToolCatalogList, R"({"types":["role","calendars"]})", CMcpText::Format(34311, u"calendars"));
        Refused(fx, McpToolCatalogList, R"({"types":"role"})", CMcpText::Load(34310));
        Refused(fx, McpToolCatalogList, R"({"types":[1]})", CMcpText::Load(34310));
        // Every kind but the employees is active, whatever the filter.
        const CMcpJson all = Ok(fx, McpToolCatalogList, R"({"activeOnly":false})");
        for (const char* pszKey : {"roles", "teams", "material", "machineRoles", "machines"}) {
            CPPUNIT_ASSERT_MESSAGE(pszKey, all.at(pszKey).size() > 0);
            for (const CMcpJson& entry : all.at(pszKey).as_array())
                CPPUNIT_ASSERT_MESSAGE(pszKey, entry.at("active").as_bool());
        }
        CPPUNIT_ASSERT_EQUAL(std::string("1"), Ids(all.at("calendars")));
        CPPUNIT_ASSERT_EQUAL(std::string("Standard"), all.at("calendars").at(0).at("name").as_string());
    }

    void testEmployeesActiveAndSearched()
    {
        CMcpAssignmentFixture fx;
        // 1401 left on 14 June 2024, before the project; 1301 leaves on 5 July, inside it.
        struct SCase {
            const char* pszArguments;
            const char* pszIds;
        };
        const SCase cases[] = {
            {R"({"types":["employee"]})", "1101,1102,1201,1301,1501"},
            {R"({"types":["employee"],"activeOnly":false})", "1101,1102,1201,1301,1401,1501"},
            {R"({"types":["employee"],"activeOnly":false,"searchText":"sToNE"})", "1101,1102"},
            {R"({"types":["employee"],"activeOnly":false,"searchText":"MOSS"})", "1401"},
            {R"({"types":["employee"],"searchText":"MOSS"})", ""},
            // The code of 1101 and 1201 ("AS", "BR") is no part of a name.
            {R"({"types":["employee"],"activeOnly":false,"searchText":"BR"})", ""},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArguments, std::string(c.pszIds),
                                         Ids(Ok(fx, McpToolCatalogList, c.pszArguments).at("employees")));
        const CMcpJson employees =
            Ok(fx, McpToolCatalogList, R"({"types":["employee"],"activeOnly":false})").at("employees");
        // One person with two roles: two entries of one person.
        const CMcpJson* p1101 = Entry(employees, 1101);
        const CMcpJson* p1102 = Entry(employees, 1102);
        CPPUNIT_ASSERT(p1101 && p1102);
        CPPUNIT_ASSERT_EQUAL(1100, p1101->at("personId").as_integer());
        CPPUNIT_ASSERT_EQUAL(1100, p1102->at("personId").as_integer());
        CPPUNIT_ASSERT_EQUAL(std::string("[11001]"), p1101->at("roleIds").serialize());
        CPPUNIT_ASSERT_EQUAL(std::string("[]"), p1101->at("teamIds").serialize());
        CPPUNIT_ASSERT_EQUAL(std::string("[11001]"), Entry(employees, 1201)->at("teamIds").serialize());
        CPPUNIT_ASSERT(!p1101->has_field("group") && !p1101->has_field("employedTo"));
        const CMcpJson* p1401 = Entry(employees, 1401);
        CPPUNIT_ASSERT(!p1401->at("active").as_bool());
        CPPUNIT_ASSERT_EQUAL(std::string("14.06.2024"), p1401->at("employedTo").as_string());
        CPPUNIT_ASSERT(!p1401->has_field("employedFrom"));
        CPPUNIT_ASSERT(Entry(employees, 1301)->at("active").as_bool());
    }

    // The coefficient in force at the project start (1 July 2024) scales the role's cost.
    void testHourlyRateAtTheProjectStart()
    {
        CMcpAssignmentFixture fx;
        struct SCase {
            std::vector<std::pair<const char*, const char*>> exceptions; // date, coefficient
            double dRate;                                                // role 11001 costs 50
        };
        const SCase cases[] = {
            {{}, 50.0},
            {{{"2024-06-01", "1.5"}, {"2024-07-15", "2"}}, 75.0},
            {{{"2024-07-01", "1.2"}}, 60.0},
            {{{"2024-05-01", "1.5"}, {"2024-06-01", "0.5"}}, 25.0},
            {{{"2024-07-02", "3"}}, 50.0},
        };
        CResourceReference* pPool = fx.Pool();
        const CXmlNode role = pPool->GetNodeResource(0, 11001);
        for (const SCase& c : cases) {
            for (CXmlNode old = role.SelectSingleNode(u"cost_exeptions"); !old.IsNull();
                 old = role.SelectSingleNode(u"cost_exeptions"))
                role.RemoveChild(old);
            const CXmlNode list = role.AppendChild(pPool->m_pXmlDocument.CreateElement(u"cost_exeptions"));
            for (const auto& [pszDate, pszCoefficient] : c.exceptions) {
                const CXmlNode entry = list.AppendChild(pPool->m_pXmlDocument.CreateElement(u"cost_exeption"));
                SetAttributStringXML(entry, u"date", QString::fromLatin1(pszDate));
                SetAttributStringXML(entry, u"coefficient", QString::fromLatin1(pszCoefficient));
            }
            pPool->BuildCaches();
            const CMcpJson roles = Ok(fx, McpToolCatalogList, R"({"types":["role"]})").at("roles");
            CPPUNIT_ASSERT_DOUBLES_EQUAL(c.dRate, Entry(roles, 11001)->at("hourlyRate").as_double(), 1e-9);
            CPPUNIT_ASSERT_DOUBLES_EQUAL(40.0, Entry(roles, 11002)->at("hourlyRate").as_double(), 1e-9);
            CPPUNIT_ASSERT_EQUAL(std::string(""), Entry(roles, 11001)->at("rank").as_string());
            CPPUNIT_ASSERT_EQUAL(std::string("Builders"), Entry(roles, 11001)->at("group").as_string());
        }
    }
    void testRecordRead()
    {
        CMcpAssignmentFixture fx;
        CResourceReference* pPool = fx.Pool();
        SetAttributStringXML(pPool->GetNodeResource(0, 11001)
                                 .AppendChild(pPool->m_pXmlDocument.CreateElement(u"cost_exeptions"))
                                 .AppendChild(pPool->m_pXmlDocument.CreateElement(u"cost_exeption")),
                             u"date", QStringLiteral("2024-06-01"));
        pPool->BuildCaches();
        // A role: its plain cost, not the rate of the catalog list; the group also when named.
        const CMcpJson role = Ok(fx, McpToolResourceGet, R"({"type":"role","id":11001})");
        CPPUNIT_ASSERT_DOUBLES_EQUAL(50.0, role.at("hourlyRate").as_double(), 1e-9);
        CPPUNIT_ASSERT_EQUAL(std::string("MAS"), role.at("code").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string(R"({"id":11000,"name":"Builders"})"), role.at("group").serialize());
        CPPUNIT_ASSERT_EQUAL(std::string(R"([{"factor":0,"validFrom":"01.06.2024"}])"),
                             role.at("costExceptions").serialize());
        CPPUNIT_ASSERT_EQUAL(std::string("01.07.2024 00:00"), role.at("from").as_string());
        // An employee: person-level data from the person, every role of the person.
        const CMcpJson employee = Ok(fx, McpToolResourceGet, R"({"type":"employee","id":1102})");
        CPPUNIT_ASSERT_EQUAL(std::string(R"({"firstName":"Ada","id":1100,"lastName":"Stone"})"),
                             employee.at("person").serialize());
        CPPUNIT_ASSERT_EQUAL(std::string("1101,1102"), Ids(employee.at("roles")));
        CPPUNIT_ASSERT_EQUAL(11001, employee.at("roles").at(0).at("roleId").as_integer());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(60.0, employee.at("roles").at(0).at("hourlyRate").as_double(), 1e-9);
        CPPUNIT_ASSERT(!employee.has_field("group") && !employee.has_field("teamId") &&
                       !employee.has_field("calendar"));
        CPPUNIT_ASSERT(employee.at("active").as_bool());
        // Two reads, one answer.
        CPPUNIT_ASSERT_EQUAL(employee.serialize(),
                             Ok(fx, McpToolResourceGet, R"({"type":"employee","id":1102})").serialize());
        // A team: its members by entry, its productivity.
        const CMcpJson team = Ok(fx, McpToolResourceGet, R"({"type":"team","id":11001})");
        CPPUNIT_ASSERT_EQUAL(std::string("[1201]"), team.at("employeeIds").serialize());
        CPPUNIT_ASSERT_EQUAL(1, team.at("memberCount").as_integer());
        CPPUNIT_ASSERT_EQUAL(std::string(R"({"type":"fixed","value":1})"), team.at("productivity").serialize());
        CPPUNIT_ASSERT_EQUAL(std::string(R"({"id":1,"name":"Standard"})"), team.at("calendar").serialize());
        // Refusals.
        Refused(fx, McpToolResourceGet, R"({"type":"person","id":1})", CMcpText::Format(34312, u"person"));
        Refused(fx, McpToolResourceGet, R"({"type":"role"})", CMcpText::Load(34313));
        Refused(fx, McpToolResourceGet, R"({"type":"employee","id":11001})",
                CMcpText::Format(34314, u"employee", 11001));
        Refused(fx, McpToolResourceGet,
                R"({"type":"role","id":11001,"from":"10.07.2024 00:00","to":"09.07.2024 00:00"})",
                CMcpText::Load(34309));
    }

    // Absences that touch the period, in stored order; one without a finish is one day.
    void testAbsencesOfThePeriod()
    {
        CMcpAssignmentFixture fx;
        CResourceReference* pPool = fx.Pool();
        const CXmlNode person = pPool->GetNodeResource(2, 1201).GetParentNode();
        const CXmlNode list = person.AppendChild(pPool->m_pXmlDocument.CreateElement(u"calendar_exeptions"));
        struct SAbsence {
            const char* pszStart;
            const char* pszFinish; // nullptr: none stored
            const char* pszType;
        };
        const SAbsence absences[] = {
            {"2024-06-28", "2024-07-01", "U"}, // ends inside: taken
            {"2024-07-05", nullptr, "K"},      // one day
            {"2024-06-20", "2024-06-30", "U"}, // ends as the period begins: left out
            {"2024-07-10", "2024-07-12", ""},  // no type
            {"2024-08-01", "2024-08-02", "U"}, // begins as the period ends: left out
            {"2024-07-31", "2024-08-03", "U"}, // begins inside: taken
        };
        for (const SAbsence& a : absences) {
            const CXmlNode entry = list.AppendChild(pPool->m_pXmlDocument.CreateElement(u"calendar_exeption"));
            SetAttributStringXML(entry, u"start_date", QString::fromLatin1(a.pszStart));
            if (a.pszFinish)
                SetAttributStringXML(entry, u"finish_date", QString::fromLatin1(a.pszFinish));
            SetAttributStringXML(entry, u"type", QString::fromLatin1(a.pszType));
        }
        pPool->BuildCaches();
        const CMcpJson record =
            Ok(fx, McpToolResourceGet,
               R"({"type":"employee","id":1201,"from":"01.07.2024 00:00","to":"01.08.2024 00:00"})");
        CPPUNIT_ASSERT_EQUAL(std::string(R"([{"from":"28.06.2024","to":"01.07.2024","type":"U"},)"
                                         R"({"from":"05.07.2024","to":"05.07.2024","type":"K"},)"
                                         R"({"from":"10.07.2024","to":"12.07.2024"},)"
                                         R"({"from":"31.07.2024","to":"03.08.2024","type":"U"}])"),
                             record.at("absences").serialize());
    }

    // The worked example: team cycle 1-14 February, own cycle 10-20 March, and a day both
    // carry keeps the team's calendar.
    void testEffectiveShiftCycles()
    {
        CMcpAssignmentFixture fx;
        CResourceReference* pPool = fx.Pool();
        const CXmlNode team = pPool->GetNodeResource(1, 11001);
        const CXmlNode person = pPool->GetNodeResource(2, 1201).GetParentNode();
        struct SCase {
            const char* pszName;
            std::vector<SCalendarCycle> team;
            std::vector<SCalendarCycle> person;
            const char* pszEffective;
        };
        const SCase cases[] = {
            {"apart",
             {Cycle(Day(2027, 2, 1), Day(2027, 2, 14), 2)},
             {Cycle(Day(2027, 3, 10), Day(2027, 3, 20), 3)},
             R"([{"calendarId":2,"from":"01.02.2027","to":"14.02.2027"},{"calendarId":3,"from":"10.03.2027","to":"20.03.2027"}])"},
            {"overlap keeps the team's",
             {Cycle(Day(2027, 2, 1), Day(2027, 2, 14), 2)},
             {Cycle(Day(2027, 2, 10), Day(2027, 2, 20), 3)},
             R"([{"calendarId":2,"from":"01.02.2027","to":"14.02.2027"},{"calendarId":3,"from":"15.02.2027","to":"20.02.2027"}])"},
            {"touching cycles of one calendar joined",
             {},
             {Cycle(Day(2027, 3, 5), Day(2027, 3, 9), 2), Cycle(Day(2027, 3, 1), Day(2027, 3, 4), 2)},
             R"([{"calendarId":2,"from":"01.03.2027","to":"09.03.2027"}])"},
            {"a gap parts them",
             {},
             {Cycle(Day(2027, 3, 1), Day(2027, 3, 4), 2), Cycle(Day(2027, 3, 6), Day(2027, 3, 9), 2)},
             R"([{"calendarId":2,"from":"01.03.2027","to":"04.03.2027"},{"calendarId":2,"from":"06.03.2027","to":"09.03.2027"}])"},
        };
        for (const SCase& c : cases) {
            SetCycles(team, c.team);
            SetCycles(person, c.person);
            pPool->BuildCaches();
            const CMcpJson record = Ok(fx, McpToolResourceGet, R"({"type":"employee","id":1201})");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszEffective),
                                         record.at("shiftCyclesEffective").serialize());
            // The own cycles come as stored, whatever the period.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.person.size(), record.at("shiftCycles").size());
        }
    }

    // Random team and person cycles against a day-by-day check: every day carries the
    // calendar of the first team cycle covering it, else of the first own cycle; runs are
    // whole (no two neighbouring entries could be joined).
    void testGeneratedEffectiveShiftCycles()
    {
        CMcpAssignmentFixture fx;
        CResourceReference* pPool = fx.Pool();
        const CXmlNode team = pPool->GetNodeResource(1, 11001);
        const CXmlNode person = pPool->GetNodeResource(2, 1201).GetParentNode();
        std::mt19937 generator(1617);
        std::uniform_int_distribution<int> count(0, 4);
        std::uniform_int_distribution<int> start(0, 40);
        std::uniform_int_distribution<int> length(0, 12);
        std::uniform_int_distribution<int> calendar(1, 3);
        const qint64 tBase = Day(2027, 1, 1);
        for (int nRound = 0; nRound < 200; ++nRound) {
            std::vector<SCalendarCycle> teamCycles, personCycles;
            for (auto* pList : {&teamCycles, &personCycles}) {
                for (int n = count(generator); n > 0; --n) {
                    const qint64 tStart = tBase + start(generator) * 86400LL;
                    pList->push_back(Cycle(tStart, tStart + length(generator) * 86400LL, calendar(generator)));
                }
            }
            SetCycles(team, teamCycles);
            SetCycles(person, personCycles);
            pPool->BuildCaches();
            std::map<qint64, int> expected;
            for (qint64 tDay = tBase; tDay < tBase + 60 * 86400LL; tDay += 86400) {
                for (const auto* pList : {&teamCycles, &personCycles}) {
                    for (const SCalendarCycle& cycle : *pList) {
                        if (!expected.count(tDay) && cycle.m_timeStart <= tDay && tDay <= cycle.m_timeFinish)
                            expected[tDay] = cycle.m_nCalendarId;
                    }
                }
            }
            const CMcpJson effective =
                Ok(fx, McpToolResourceGet, R"({"type":"employee","id":1201})").at("shiftCyclesEffective");
            std::map<qint64, int> found;
            qint64 tPreviousEnd = 0;
            int nPreviousCalendar = 0;
            for (const CMcpJson& entry : effective.as_array()) {
                const qint64 tFrom = DayOf(entry.at("from"));
                const qint64 tTo = DayOf(entry.at("to"));
                const int nCalendar = entry.at("calendarId").as_integer();
                CPPUNIT_ASSERT(tFrom <= tTo && tFrom > tPreviousEnd);
                CPPUNIT_ASSERT_MESSAGE("a run cut in two",
                                       !(tFrom == tPreviousEnd + 86400 && nCalendar == nPreviousCalendar));
                for (qint64 tDay = tFrom; tDay <= tTo; tDay += 86400)
                    found[tDay] = nCalendar;
                tPreviousEnd = tTo;
                nPreviousCalendar = nCalendar;
            }
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nRound) + ": " + effective.serialize(), expected == found);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpPoolReadToolsTest, "McpLayer");
