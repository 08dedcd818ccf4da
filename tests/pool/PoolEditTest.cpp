#include "tests/PoolCacheFixture.h"

#include "BaseCalss/pool/PoolTexts.h"
#include "foundation/XmlHelpers.h"

#include <QDir>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
std::string Std(const QString& str)
{
    return str.toStdString();
}

int Id(const CXmlNode& node)
{
    return GetAttributIntXML(node, u"id", 0);
}

int MaxId(const CXmlNode& node)
{
    return GetAttributIntXML(node, u"max_id", 0);
}

CXmlNode Element(CResourceReference& pool, const char* pszXPath)
{
    return pool.GetNode(QString::fromUtf8(pszXPath));
}
} // namespace

class CPoolEditTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPoolEditTest);
    CPPUNIT_TEST(testAddResourceAllocatesIds);
    CPPUNIT_TEST(testFullGroupIsRefused);
    CPPUNIT_TEST(testNewCalendar);
    CPPUNIT_TEST(testInsertCalendarNode);
    CPPUNIT_TEST(testGroupElementAttributes);
    CPPUNIT_TEST(testTeamValues);
    CPPUNIT_TEST(testTeamValuesTieTakesLaterItem);
    CPPUNIT_TEST(testUpdateTeamValuesKeepsManualTeams);
    CPPUNIT_TEST(testSearchTextOfEmployee);
    CPPUNIT_TEST(testPrepareSearchByKindName);
    CPPUNIT_TEST(testSearchTextCannotChangeQuery);
    CPPUNIT_TEST(testTemplateEditsSaveLoad);
    CPPUNIT_TEST_SUITE_END();

public:
    void testAddResourceAllocatesIds()
    {
        CResourceReference pool;
        CXmlNode person;
        const CXmlNode first = pool.AddResourceNode(2, person);
        CPPUNIT_ASSERT_EQUAL(1100, Id(person));
        CPPUNIT_ASSERT_EQUAL(1101, Id(first));
        const CXmlNode second = pool.AddResourceNode(2, person);
        CPPUNIT_ASSERT_EQUAL(1102, Id(second));
        CPPUNIT_ASSERT_EQUAL(1102, MaxId(person));
        CXmlNode nextPerson;
        CPPUNIT_ASSERT_EQUAL(1201, Id(pool.AddResourceNode(2, nextPerson)));
        CPPUNIT_ASSERT_EQUAL(1200, Id(nextPerson));
        CPPUNIT_ASSERT_EQUAL(1200, MaxId(Element(pool, "employees")));
        // The new item carries every attribute of its kind, and the person its own.
        CPPUNIT_ASSERT(HasAttributXML(first, u"idref_employee_role"));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, GetAttributDoubleXML(first, u"efficiency", 0.0), 1e-12);
        CPPUNIT_ASSERT(HasAttributXML(person, u"calendar_cycle"));
        CXmlNode roleGroup;
        CPPUNIT_ASSERT_EQUAL(11001, Id(pool.AddResourceNode(0, roleGroup)));
        CPPUNIT_ASSERT_EQUAL(11000, Id(roleGroup));
        // Records added before the caches are built are found by the lookups.
        pool.BuildCaches();
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("employee")), Std(pool.GetNodeResource(2, 1201).GetNodeName()));
    }

    void testFullGroupIsRefused()
    {
        CResourceReference pool;
        CXmlNode group;
        pool.AddResourceNode(5, group);
        UpdateAttributIntXML(group, u"max_id", 1199);
        CPPUNIT_ASSERT(pool.AddResourceNode(5, group).IsNull());
        CPPUNIT_ASSERT_EQUAL(1199, MaxId(group));
    }

    void testNewCalendar()
    {
        CResourceReference pool;
        const CXmlNode calendar = pool.NewCalendar();
        CPPUNIT_ASSERT_EQUAL(1, Id(calendar));
        CPPUNIT_ASSERT_EQUAL(1, MaxId(Element(pool, "calendars")));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("16777215")), Std(GetAttributStringXML(calendar, u"rgb_color")));
        pool.BuildCaches();
        static const char* const shifts[8] = {"",
                                              "",
                                              "08:00-12:00;13:00-17:00",
                                              "08:00-12:00;13:00-17:00",
                                              "08:00-12:00;13:00-17:00",
                                              "08:00-12:00;13:00-17:00",
                                              "08:00-12:00;13:00-17:00",
                                              ""};
        for (int nDay = 1; nDay <= 7; ++nDay)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nDay), std::string(shifts[nDay]),
                                         Std(pool.GetCalendarWeekdayShift(1, nDay)));
        CPPUNIT_ASSERT(!calendar.SelectSingleNode(u"exeption").IsNull());
        CPPUNIT_ASSERT_EQUAL(2, Id(pool.NewCalendar()));
    }

    void testInsertCalendarNode()
    {
        CResourceReference pool;
        for (int i = 0; i < 3; ++i)
            pool.NewCalendar();
        UpdateAttributIntXML(Element(pool, "calendars/calendar[2]"), u"id", 3);
        UpdateAttributIntXML(Element(pool, "calendars/calendar[3]"), u"id", 8);
        UpdateAttributIntXML(Element(pool, "calendars"), u"max_id", 8);
        pool.BuildCaches();

        CResourceReference source;
        const CXmlNode five = source.NewCalendar();
        UpdateAttributIntXML(five, u"id", 5);
        UpdateAttributStringXML(five, u"name", u"Five");
        const CXmlNode inserted = pool.InsertCalendarNode(five);
        CPPUNIT_ASSERT_EQUAL(5, Id(inserted));
        CPPUNIT_ASSERT_EQUAL(5, Id(Element(pool, "calendars/calendar[3]")));
        CPPUNIT_ASSERT_EQUAL(8, MaxId(Element(pool, "calendars")));

        // An id that exists already gets max_id + 1 and goes to the end.
        UpdateAttributIntXML(five, u"id", 3);
        const CXmlNode renumbered = pool.InsertCalendarNode(five);
        CPPUNIT_ASSERT_EQUAL(9, Id(renumbered));
        CPPUNIT_ASSERT_EQUAL(9, Id(Element(pool, "calendars/calendar[5]")));
        CPPUNIT_ASSERT_EQUAL(9, MaxId(Element(pool, "calendars")));
        CPPUNIT_ASSERT(pool.GetNodeCalendar(9) == renumbered);
    }

    void testGroupElementAttributes()
    {
        CResourceReference pool;
        struct SCase {
            int nType;
            const char* pszXml;
        };
        static const SCase cases[] = {
            {2, "<employee_group id=\"\" max_id=\"\" first_name=\"\" last_name=\"\" email=\"\" idref_calendar=\"\" "
                "calendar_exeption=\"\" work_start_date=\"\" work_finish_date=\"\"/>"},
            {8, "<customer_group id=\"\" max_id=\"\" name=\"\" url=\"\" street_address=\"\" postal_code=\"\" city=\"\" "
                "state_province=\"\" country=\"\"/>"},
            {4, "<machine_role_group id=\"\" max_id=\"\" name=\"\"/>"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszXml), Std(pool.CreateGroupElement(c.nType).GetXml()));
        CPPUNIT_ASSERT(pool.CreateItemElement(2).GetParentNode().IsNull());
    }

    void testTeamValues()
    {
        auto pPool = LoadPoolCacheFixture();
        struct SCase {
            const char* pszName;
            int nTeam;
            int nMode;
            double dProductivity;
            double dCost;
        };
        // Team A: one person in two roles (0.8 / 50 and 1.2 / 70). Crew: two persons with one
        // role each (1.0 / 40 and 1.0 / 60).
        static const SCase cases[] = {
            {"mode 1, one person two roles", 11001, 1, 1.2, 70.0},
            {"mode 2, one person two roles", 11001, 2, 1.2, 70.0},
            {"mode 3, one person two roles", 11001, 3, 1.0, 60.0},
            {"mode 1, two persons", 11003, 1, 2.0, 100.0},
            {"mode 2, two persons", 11003, 2, 2.0, 100.0},
            {"mode 3, two persons", 11003, 3, 2.0, 100.0},
            {"unknown mode", 11003, 7, 0.0, 0.0},
            {"team without employees", 11999, 1, 0.0, 0.0},
        };
        for (const SCase& c : cases) {
            double dProductivity = -1.0;
            double dCost = -1.0;
            pPool->CalcTeamValues(c.nTeam, c.nMode, dProductivity, dCost);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszName, c.dProductivity, dProductivity, 1e-9);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszName, c.dCost, dCost, 1e-9);
        }
    }

    void testTeamValuesTieTakesLaterItem()
    {
        // Team A's person holds items 1101 then 1102; on equal deciding values the later one counts.
        struct SCase {
            const char* pszName;
            int nMode;
            const char16_t* pszFirst[2];  // efficiency, cost of 1101
            const char16_t* pszSecond[2]; // efficiency, cost of 1102
            double dProductivity;
            double dCost;
        };
        static const SCase cases[] = {
            {"mode 1, equal efficiencies", 1, {u"1.0", u"50"}, {u"1.0", u"70"}, 1.0, 70.0},
            {"mode 1, equal efficiencies, later cheaper", 1, {u"1.0", u"70"}, {u"1.0", u"50"}, 1.0, 50.0},
            {"mode 2, equal costs", 2, {u"0.8", u"60"}, {u"1.2", u"60"}, 1.2, 60.0},
            {"mode 2, equal costs, later less efficient", 2, {u"1.2", u"60"}, {u"0.8", u"60"}, 0.8, 60.0},
        };
        for (const SCase& c : cases) {
            auto pPool = LoadPoolCacheFixture();
            const CXmlNode first = pPool->GetNodeResource(2, 1101);
            const CXmlNode second = pPool->GetNodeResource(2, 1102);
            SetAttributStringXML(first, u"efficiency", c.pszFirst[0]);
            SetAttributStringXML(first, u"cost", c.pszFirst[1]);
            SetAttributStringXML(second, u"efficiency", c.pszSecond[0]);
            SetAttributStringXML(second, u"cost", c.pszSecond[1]);
            double dProductivity = -1.0;
            double dCost = -1.0;
            pPool->CalcTeamValues(11001, c.nMode, dProductivity, dCost);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszName, c.dProductivity, dProductivity, 1e-9);
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszName, c.dCost, dCost, 1e-9);
        }
    }

    void testUpdateTeamValuesKeepsManualTeams()
    {
        auto pPool = LoadPoolCacheFixture();
        // A person whose only role has a negative cost contributes nothing in mode 2.
        SetAttributStringXML(pPool->GetNodeResource(2, 1401), u"cost", u"-5");
        UpdateAttributIntXML(pPool->GetNodeResource(1, 11003), u"type_productivity", 2);
        pPool->UpdateTeamValues();
        const CXmlNode teamA = pPool->GetNodeResource(1, 11001);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.2, GetAttributDoubleXML(teamA, u"productivity", 0), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(70.0, GetAttributDoubleXML(teamA, u"cost", 0), 1e-12);
        const CXmlNode manual = pPool->GetNodeResource(1, 11002);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(3.5, GetAttributDoubleXML(manual, u"productivity", 0), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(99.0, GetAttributDoubleXML(manual, u"cost", 0), 1e-12);
        const CXmlNode crew = pPool->GetNodeResource(1, 11003);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, GetAttributDoubleXML(crew, u"productivity", 0), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(60.0, GetAttributDoubleXML(crew, u"cost", 0), 1e-12);
    }

    void testSearchTextOfEmployee()
    {
        auto pPool = LoadPoolCacheFixture();
        pPool->BuildSearchAttributes(2);
        CPPUNIT_ASSERT_EQUAL(
            Std(QStringLiteral("' 12.01' anna' müller' anna@example.com' e-1' 11.002 assembly' ' night shift")),
            Std(pPool->GetNodeResource(2, 1201).GetAttribute(u"search")));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("' 11.01' y' x' ' e-1' 11.001 assembly - team a' 11.002 engineer' ")),
                             Std(pPool->GetNodeResource(2, 1101).GetAttribute(u"search")));
        pPool->BuildSearchAttributes(5);
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("' 11.01' liebherr ltm' ltm' 11.001 crane - mobile' ")),
                             Std(pPool->GetNodeResource(5, 1101).GetAttribute(u"search")));
        pPool->RemoveSearchAttributes();
        CPPUNIT_ASSERT(pPool->GetNode(QStringLiteral("//*[ @search ]")).IsNull());
    }

    void testPrepareSearchByKindName()
    {
        auto pPool = LoadPoolCacheFixture();
        const CXmlNodeList roles = pPool->GetNodeList(BuildPoolSearchXPath(0, QStringLiteral("Sen"), QString()));
        CPPUNIT_ASSERT_EQUAL(1, roles.GetLength());
        CPPUNIT_ASSERT_EQUAL(11001, Id(roles.GetItem(0)));
        // "employee_role" names "employee" too: both kinds are prepared, teams are not.
        CPPUNIT_ASSERT(HasAttributXML(pPool->GetNodeResource(2, 1101), u"search"));
        CPPUNIT_ASSERT(!HasAttributXML(pPool->GetNodeResource(1, 11001), u"search"));

        pPool->RemoveSearchAttributes();
        const CXmlNodeList employees =
            pPool->GetNodeList(BuildPoolSearchXPath(2, QStringLiteral("Mül'ler  Ni"), QString()));
        CPPUNIT_ASSERT_EQUAL(1, employees.GetLength());
        CPPUNIT_ASSERT_EQUAL(1201, Id(employees.GetItem(0)));
        CPPUNIT_ASSERT(!HasAttributXML(pPool->GetNodeResource(0, 11001), u"search"));
    }

    void testSearchTextCannotChangeQuery()
    {
        auto pPool = LoadPoolCacheFixture();
        static const char* const attempts[] = {
            "x' ) or ( '1'='1",
            "') or true() or ('",
            "\"] | //employee[\"",
            "] | //* | x[",
        };
        for (const char* pszAttempt : attempts) {
            const QString strXPath = BuildPoolSearchXPath(2, QString::fromUtf8(pszAttempt), QString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszAttempt, 0, pPool->GetNodeList(strXPath).GetLength());
        }
        // Characters no XPath literal can hold separate words like blanks.
        struct SCase {
            const char* pszName;
            QString strSearch;
            int nFound;
        };
        const SCase cases[] = {
            {"control character", QStringLiteral("M\u00fcl") + QChar(0x01) + QStringLiteral("x"), 0},
            {"control characters only", QString(QChar(0x1f)) + QChar(0x0b), -1},
            {"line end between words", QStringLiteral("M\u00fcl\nNi"), 1},
            {"lone surrogate", QStringLiteral("M\u00fcl") + QChar(0xD800), 1},
            {"non-character", QString(QChar(0xFFFE)) + QStringLiteral("M\u00fcl"), 1},
        };
        for (const SCase& c : cases) {
            const QString strXPath = BuildPoolSearchXPath(2, c.strSearch, QString());
            int nFound = 0;
            CPPUNIT_ASSERT_NO_THROW_MESSAGE(c.pszName, nFound = pPool->GetNodeList(strXPath).GetLength());
            if (c.nFound >= 0)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nFound, nFound);
        }
        // A code with both quotes and brackets selects exactly its calendar when quoted.
        const QString strCode = QStringLiteral("Q'\"[1]");
        const CXmlNodeList calendars =
            pPool->GetNodeList(QStringLiteral("calendars/calendar[ @code=%1 ]").arg(QuoteXPathLiteral(strCode)));
        CPPUNIT_ASSERT_EQUAL(1, calendars.GetLength());
        CPPUNIT_ASSERT_EQUAL(3, Id(calendars.GetItem(0)));
    }

    void testTemplateEditsSaveLoad()
    {
        const QString strFolder = qEnvironmentVariable("VELM_TEST_ROOT") + QStringLiteral("/pooledit");
        QDir().mkpath(strFolder);
        const QString strPath = strFolder + QStringLiteral("/pool.xml");

        CResourceReference pool;
        const CXmlNode calendar = pool.NewCalendar();
        UpdateAttributStringXML(calendar, u"name", u"Standard");
        CXmlNode team;
        const CXmlNode teamItem = pool.AddResourceNode(1, team);
        UpdateAttributStringXML(team, u"name", u"Assembly");
        pool.SetNodeCalendarId(teamItem, Id(calendar));
        CXmlNode person;
        const CXmlNode employee = pool.AddResourceNode(2, person);
        pool.SetNodeTeamId(employee, Id(teamItem));
        pool.AddResourceNode(2, person);
        pool.BuildCaches();
        pool.GetNodeList(BuildPoolSearchXPath(2, QStringLiteral("x"), QString())); // builds "search"
        CPPUNIT_ASSERT(pool.SaveFile(strPath));

        CResourceReference loaded;
        CPPUNIT_ASSERT(loaded.LoadFile(strPath));
        CPPUNIT_ASSERT(loaded.GetNode(QStringLiteral("//*[ @search ]")).IsNull());
        CPPUNIT_ASSERT_EQUAL(1, loaded.GetCalendarCount());
        CPPUNIT_ASSERT_EQUAL(11001, Id(loaded.GetNodeResource(1, 11001)));
        CPPUNIT_ASSERT(*loaded.GetGroupMemberIds(2, 1100) == QList<int>({1101, 1102}));
        CPPUNIT_ASSERT_EQUAL(11001, loaded.GetTeamId(2, 1101));
        CPPUNIT_ASSERT_EQUAL(1, loaded.GetResourceCalendarId(9, 2, 1101));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("11.001 Assembly")), Std(loaded.GetResourceName(1, 11001, 1, 0)));
        // Further edits continue from the saved max ids.
        CXmlNode nextPerson;
        CPPUNIT_ASSERT_EQUAL(1201, Id(loaded.AddResourceNode(2, nextPerson)));
        CPPUNIT_ASSERT_EQUAL(2, Id(loaded.NewCalendar()));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPoolEditTest, "Pool");
