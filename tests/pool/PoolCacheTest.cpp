#include "tests/PoolCacheFixture.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/CostExeprions.h"
#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "foundation/CivilTime.h"
#include "foundation/XmlHelpers.h"

#include <cppunit/extensions/HelperMacros.h>

namespace
{
constexpr qint64 tNoDate = 32503680000;
constexpr qint64 nHour = 3600;

std::string Std(const QString& str)
{
    return str.toStdString();
}
} // namespace

class CPoolCacheTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPoolCacheTest);
    CPPUNIT_TEST(testBuildReadsStepsAndCalendars);
    CPPUNIT_TEST(testNodeQueries);
    CPPUNIT_TEST(testRecordLookups);
    CPPUNIT_TEST(testCostExceptionsOfEveryYear);
    CPPUNIT_TEST(testUnknownRecordsGiveFallbacks);
    CPPUNIT_TEST(testGroupsCodesAndCounts);
    CPPUNIT_TEST(testResourceCalendarIds);
    CPPUNIT_TEST(testCachedAbsenceStaysUntilRebuild);
    CPPUNIT_TEST(testEmployeeCalendarMergesAbsencesAndCycles);
    CPPUNIT_TEST(testTeamCalendarAndOtherKinds);
    CPPUNIT_TEST(testAvailabilityFactor);
    CPPUNIT_TEST(testResourceAvailability);
    CPPUNIT_TEST(testCalendarTimeStep);
    CPPUNIT_TEST(testLookupSeesNodesAddedAndRemovedAfterBuild);
    CPPUNIT_TEST_SUITE_END();

public:
    void testBuildReadsStepsAndCalendars()
    {
        auto pPool = LoadPoolCacheFixture();
        static const int nSteps[9] = {1000, 1000, 100, 1000, 1000, 100, 100, 100, 100};
        for (int k = 0; k < 9; ++k)
            CPPUNIT_ASSERT_EQUAL(nSteps[k], pPool->m_nStep[k]);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), pPool->m_mapCalendarManager.size());
        CPPUNIT_ASSERT(pPool->GetCalendar(2, 0, 6, 0) != nullptr);
        CPPUNIT_ASSERT(pPool->GetCalendar(42, 0, 6, 0) == nullptr);
        pPool->ClearCaches();
        CPPUNIT_ASSERT(pPool->m_mapCalendarManager.isEmpty());
        CPPUNIT_ASSERT_EQUAL(100, pPool->m_nStep[2]);
    }

    void testNodeQueries()
    {
        auto pPool = LoadPoolCacheFixture();
        CPPUNIT_ASSERT_EQUAL(3, pPool->GetCalendarCount());
        CPPUNIT_ASSERT_EQUAL(1, pPool->GetFirstCalendarId());
        CPPUNIT_ASSERT_EQUAL(6, pPool->GetResourceCount(2));
        CPPUNIT_ASSERT_EQUAL(1500, pPool->GetMaxId(2));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("08:00-12:00;13:00-17:00")), Std(pPool->GetCalendarWeekdayShift(1, 2)));
        CPPUNIT_ASSERT(pPool->GetCalendarWeekdayShift(1, 1).isEmpty());
        CPPUNIT_ASSERT(pPool->GetCalendarWeekdayShift(42, 2).isEmpty());
        CPPUNIT_ASSERT_EQUAL(1100, pPool->GetEmployeeGroupId(1100));
        CPPUNIT_ASSERT_EQUAL(1100, pPool->GetEmployeeGroupId(1102));
        CPPUNIT_ASSERT_EQUAL(-1, pPool->GetEmployeeGroupId(4711));
        CPPUNIT_ASSERT_EQUAL(1, pPool->ReadResourceCalendarId(1, 11001));
        CPPUNIT_ASSERT_EQUAL(2, pPool->ReadResourceCalendarId(2, 1201));
        CPPUNIT_ASSERT_EQUAL(-1, pPool->ReadResourceCalendarId(2, 1101));
        CPPUNIT_ASSERT_EQUAL(-1, pPool->ReadResourceCalendarId(5, 1101));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("employee")), Std(pPool->GetNodeResource(2, 1201).GetNodeName()));
        CPPUNIT_ASSERT(pPool->GetNodeResource(2, 1200).IsNull());
    }

    void testRecordLookups()
    {
        auto pPool = LoadPoolCacheFixture();
        struct SCase
        {
            const char* pszName;
            int nActual;
            int nExpected;
        };
        const SCase cases[] = {
            {"role of employee", pPool->GetEmployeeRoleId(2, 1101), 11002},
            {"empty role", pPool->GetEmployeeRoleId(2, 1201), -1},
            {"role of machine", pPool->GetMachineRoleId(5, 1101), 11001},
            {"GetRoleId employee", pPool->GetRoleId(2, 1102), 11001},
            {"GetRoleId team", pPool->GetRoleId(1, 11001), 0},
            {"team of employee", pPool->GetTeamId(2, 1101), 11001},
            {"no team", pPool->GetTeamId(2, 1301), -1},
            {"machine without team", pPool->GetTeamId(5, 1101), -1},
            {"team of a team", pPool->GetTeamId(1, 11001), 0},
            {"persons of team A", pPool->GetTeamPersonCount(11001), 1},
            {"persons of crew", pPool->GetTeamPersonCount(11003), 2},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, c.nActual);

        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.8, pPool->GetEmployeeEfficiency(2, 1101), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pPool->GetEmployeeEfficiency(2, 1301), 1e-12); // stored 0
        CPPUNIT_ASSERT_DOUBLES_EQUAL(3.5, pPool->GetResourceEfficiency(1, 11002), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pPool->GetResourceEfficiency(3, 11001), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.2, pPool->GetEmployeeRoleEfficiency(1100, 11001), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.8, pPool->GetEmployeeRoleEfficiency(1100, 11002), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pPool->GetEmployeeRoleEfficiency(1100, 19999), 1e-12);

        CPPUNIT_ASSERT_EQUAL(July2024(3), pPool->GetWorkStartDate(2, 1201));
        CPPUNIT_ASSERT_EQUAL(July2024(10), pPool->GetWorkFinishDate(2, 1201));
        CPPUNIT_ASSERT_EQUAL(qint64(0), pPool->GetWorkStartDate(2, 1101));
        CPPUNIT_ASSERT_EQUAL(tNoDate, pPool->GetWorkFinishDate(2, 1101));

        // The cost record: base cost times the coefficient in effect.
        const CCostExeprions* pCost = pPool->GetCostExeptions(3, 11001);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(50.0, pCost->GetCostAt(July2024(14)), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(55.0, pCost->GetCostAt(July2024(15)), 1e-9);
        CPPUNIT_ASSERT(pCost == pPool->GetCostExeptions(3, 11001));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("E-1")), Std(pPool->GetResourceCode(2, 1101)));
    }

    void testCostExceptionsOfEveryYear()
    {
        // The material's 2024-07-15 x 1.1 and a further 2075-01-01 x 2 on a base cost of 50.
        auto pPool = LoadPoolCacheFixture();
        const CXmlNode list = pPool->GetNodeResource(3, 11001).SelectSingleNode(u"cost_exeptions");
        const CXmlNode entry = list.AppendChild(pPool->m_pXmlDocument.CreateElement(u"cost_exeption"));
        SetAttributStringXML(entry, u"date", u"2075-01-01");
        SetAttributStringXML(entry, u"coefficient", u"2");
        struct SCase {
            const char* pszName;
            qint64 t;
            double dCost;
        };
        const SCase cases[] = {
            {"before the first entry", MakeModelTime(2024, 7, 14), 50.0},
            {"from the 2024 entry", MakeModelTime(2024, 7, 15), 55.0},
            {"the day before 2075", MakeModelTime(2074, 12, 31), 55.0},
            {"from the 2075 entry", MakeModelTime(2075, 1, 1), 100.0},
            {"inside 2075", MakeModelTime(2075, 6, 1), 100.0},
        };
        const CCostExeprions* pCost = pPool->GetCostExeptions(3, 11001);
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszName, c.dCost, pCost->GetCostAt(c.t), 1e-9);
    }

    void testUnknownRecordsGiveFallbacks()
    {
        auto pPool = LoadPoolCacheFixture();
        CPPUNIT_ASSERT_EQUAL(-1, pPool->GetEmployeeRoleId(2, 4711));
        CPPUNIT_ASSERT_EQUAL(-1, pPool->GetMachineRoleId(5, 4711));
        CPPUNIT_ASSERT_EQUAL(-1, pPool->GetTeamId(2, 4711));
        CPPUNIT_ASSERT(pPool->GetResourceCode(0, 4711).isEmpty());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pPool->GetEmployeeEfficiency(2, 4711), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pPool->GetResourceEfficiency(4, 4711), 1e-12);
        CPPUNIT_ASSERT_EQUAL(qint64(0), pPool->GetWorkStartDate(2, 4711));
        CPPUNIT_ASSERT_EQUAL(tNoDate, pPool->GetWorkFinishDate(2, 4711));
        CPPUNIT_ASSERT_EQUAL(7, pPool->GetResourceCalendarId(7, 2, 4711));
        CPPUNIT_ASSERT_EQUAL(-1, pPool->ReadResourceCalendarId(1, 4711));
        const CCostExeprions* pCost = pPool->GetCostExeptions(5, 4711);
        CPPUNIT_ASSERT(pCost != nullptr);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pCost->GetCostAt(July2024(1)), 1e-12);
        CPPUNIT_ASSERT(pPool->GetCalendarExeptionPeriods(2, 4711)->IsEmpty());
        CPPUNIT_ASSERT(pPool->GetGroupMemberIds(2, 4711)->isEmpty());
        // A calendar id without a pool calendar gives no calendar, also for resources.
        CPPUNIT_ASSERT(pPool->GetCalendar(42, 1, 2, 1101) == nullptr);
        // Nothing of it was cached: a record added later is found.
        CPPUNIT_ASSERT(!pPool->m_mapEmployeeRoleId.contains(4711));
    }

    void testGroupsCodesAndCounts()
    {
        auto pPool = LoadPoolCacheFixture();
        const QList<int>* pMembers = pPool->GetGroupMemberIds(2, 1100);
        CPPUNIT_ASSERT(pMembers == pPool->GetGroupMemberIds(2, 1102));
        CPPUNIT_ASSERT(*pMembers == QList<int>({1101, 1102}));

        const QList<int>* pUpper = pPool->FindResourceIdsByCode(2, QStringLiteral("E-1"));
        CPPUNIT_ASSERT(pUpper && *pUpper == QList<int>({1101, 1301}));
        const QList<int>* pLower = pPool->FindResourceIdsByCode(2, QStringLiteral("e-1"));
        CPPUNIT_ASSERT(pLower && *pLower == QList<int>({1201}));
        CPPUNIT_ASSERT(pPool->FindResourceIdsByCode(2, QString()) == nullptr);

        // A new record is found by its code after the code index is dropped.
        CXmlNode group;
        const CXmlNode item = pPool->AddResourceNode(2, group);
        SetAttributStringXML(item, u"code", u"NEW-7");
        CPPUNIT_ASSERT(pPool->FindResourceIdsByCode(2, QStringLiteral("NEW-7")) == nullptr);
        pPool->InvalidateSearchIndex();
        const QList<int>* pNew = pPool->FindResourceIdsByCode(2, QStringLiteral("NEW-7"));
        CPPUNIT_ASSERT(pNew && *pNew == QList<int>({1601}));
    }

    void testResourceCalendarIds()
    {
        auto pPool = LoadPoolCacheFixture();
        struct SCase
        {
            const char* pszName;
            int nType;
            int nId;
            int nExpected;
        };
        static const SCase cases[] = {
            {"employee works in its team's calendar", 2, 1101, 1},
            {"employee with its person's calendar", 2, 1201, 2},
            {"employee without team or calendar", 2, 1301, 9},
            {"team with calendar", 1, 11001, 1},
            {"team with empty reference", 1, 11002, 9},
            {"employee role", 0, 11001, 9},
            {"machine", 5, 1101, 9},
            {"material", 3, 11001, 9},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, pPool->GetResourceCalendarId(9, c.nType, c.nId));
    }

    void testCachedAbsenceStaysUntilRebuild()
    {
        auto pPool = LoadPoolCacheFixture();
        CPPUNIT_ASSERT_EQUAL(9, pPool->GetResourceCalendarId(9, 2, 1301));
        SetAttributStringXML(pPool->GetNodeResource(2, 1301).GetParentNode(), u"idref_calendar", u"3");
        CPPUNIT_ASSERT_EQUAL(9, pPool->GetResourceCalendarId(9, 2, 1301));
        pPool->BuildCaches();
        CPPUNIT_ASSERT_EQUAL(3, pPool->GetResourceCalendarId(9, 2, 1301));
    }

    void testEmployeeCalendarMergesAbsencesAndCycles()
    {
        auto pPool = LoadPoolCacheFixture();
        CCalendar* pCalendar = pPool->GetCalendar(9, 0, 2, 1101);
        CPPUNIT_ASSERT(pCalendar != nullptr);
        CPPUNIT_ASSERT(pCalendar == pPool->GetCalendar(1, 1, 2, 1101));
        CPPUNIT_ASSERT(pCalendar != pPool->GetCalendar(2, 1, 2, 1101));

        // Person's absence type wins over the team's on a day both carry.
        const CMapPeriods* pAbsences = pPool->GetCalendarExeptionPeriods(2, 1101);
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("U")), Std(pAbsences->GetDay(July2024(3))->m_strName));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("T")), Std(pAbsences->GetDay(July2024(4))->m_strName));
        // Team's cycle wins over the person's.
        const CMapPeriods* pCycles = pPool->GetCalendarCyclePeriods(2, 1101);
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("2")), Std(pCycles->GetDay(July2024(10))->m_strName));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("3")), Std(pCycles->GetDay(July2024(22))->m_strName));

        struct SDay
        {
            const char* pszName;
            int nDay;
            qint64 nWork;
        };
        static const SDay days[] = {
            {"team absence", 1, 0},
            {"person absence", 3, 0},
            {"team cycle on the early calendar", 8, 8 * nHour},
            {"cycle day follows the cycle calendar's exception day", 9, 2 * nHour},
            {"team cycle beats the person's", 10, 8 * nHour},
            {"absence and cycle on one day is a day off", 16, 0},
            {"plain weekday", 17, 8 * nHour},
            {"person cycle on the quarter calendar", 22, 8 * nHour + 15 * 60},
        };
        for (const SDay& d : days)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(d.pszName, d.nWork,
                                         pCalendar->GetDuration(nullptr, July2024(d.nDay), July2024(d.nDay + 1)));
        // The early calendar starts at 06:00 on a cycle day.
        CPPUNIT_ASSERT_EQUAL(July2024(8) + 6 * nHour, pCalendar->GetStartTime(nullptr, July2024(6)));
    }

    void testTeamCalendarAndOtherKinds()
    {
        auto pPool = LoadPoolCacheFixture();
        CCalendar* pTeam = pPool->GetCalendar(9, 0, 1, 11001);
        CPPUNIT_ASSERT_EQUAL(qint64(0), pTeam->GetDuration(nullptr, July2024(1), July2024(6)));
        CPPUNIT_ASSERT_EQUAL(34 * nHour, pTeam->GetDuration(nullptr, July2024(8), July2024(13)));
        // A machine gets an unchanged copy of the calendar it is asked under.
        CCalendar* pMachine = pPool->GetCalendar(1, 0, 5, 1101);
        CPPUNIT_ASSERT(pMachine != nullptr && pMachine != pTeam);
        CPPUNIT_ASSERT_EQUAL(40 * nHour, pMachine->GetDuration(nullptr, July2024(1), July2024(6)));
        CPPUNIT_ASSERT(pPool->GetCalendar(1, 0, 7, 1101) == nullptr);
    }

    void testAvailabilityFactor()
    {
        auto pPool = LoadPoolCacheFixture();
        // Person calendar 2 (06:00-14:00, 2 hours on the 9th) within the contract 3rd-9th:
        // 3 x 8 + 8 + 2 = 34 of the plain calendar's 80 hours in the two weeks.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(34.0 / 80.0, pPool->GetAvailabilityFactor(2, 1201, July2024(1), July2024(13), 1, 0),
                                     1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pPool->GetAvailabilityFactor(2, 1201, July2024(15), July2024(20), 1, 0), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pPool->GetAvailabilityFactor(2, 1201, July2024(6), July2024(8), 1, 0), 1e-12);
        // More work than the plain calendar (8.25 h on the 22nd) is capped at 1.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pPool->GetAvailabilityFactor(2, 1101, July2024(22), July2024(23), 1, 0), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pPool->GetAvailabilityFactor(5, 1101, July2024(1), July2024(13), 1, 0), 1e-12);
    }

    void testResourceAvailability()
    {
        auto pPool = LoadPoolCacheFixture();
        struct SCase
        {
            const char* pszName;
            int nType;
            int nId;
            double dVolume;
        };
        // 1st-12th of July on calendar 1 as the default.
        static const SCase cases[] = {
            {"employee within its contract on its own calendar", 2, 1201, 34.0 * 3600},
            {"machine on the plain calendar", 5, 1101, 80.0 * 3600},
            {"material adds nothing", 3, 11001, 0.0},
        };
        for (const SCase& c : cases) {
            CResourceQuantitys quantitys;
            pPool->GetResourceAvailability(quantitys, 1, c.nType, c.nId, July2024(1), July2024(13));
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszName, c.dVolume, quantitys.GetVolume(July2024(1), July2024(13)), 1e-6);
        }
    }

    void testCalendarTimeStep()
    {
        auto pPool = LoadPoolCacheFixture();
        CPPUNIT_ASSERT_EQUAL(qint64(900), pPool->GetCalendarTimeStep());
        CResourceReference empty;
        empty.BuildCaches();
        CPPUNIT_ASSERT_EQUAL(qint64(3600), empty.GetCalendarTimeStep());
    }

    void testLookupSeesNodesAddedAndRemovedAfterBuild()
    {
        auto pPool = LoadPoolCacheFixture();
        const CXmlNode item = pPool->GetNodeResource(2, 1301);
        const CXmlNode group = item.GetParentNode();
        group.RemoveChild(item);
        CPPUNIT_ASSERT(pPool->GetNodeResource(2, 1301).IsNull());
        // A node inserted through the DOM (not through the pool) is found as well.
        const CXmlNode added = group.AppendChild(pPool->NewElement(QStringLiteral("employee")));
        SetAttributStringXML(added, u"id", u"1302");
        CPPUNIT_ASSERT(pPool->GetNodeResource(2, 1302) == added);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPoolCacheTest, "Pool");
