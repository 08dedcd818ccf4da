#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "foundation/DateTimeText.h"
#include "foundation/XmlHelpers.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDateTime>

#include <limits>
#include <memory>
#include <random>
#include <string>

namespace
{
constexpr qint64 H = 3600;
constexpr qint64 DAY = 86400;

qint64 T(int nYear, int nMonth, int nDay, int nHour = 0, int nMinute = 0)
{
    return QDateTime(QDate(nYear, nMonth, nDay), QTime(nHour, nMinute), Qt::UTC).toSecsSinceEpoch();
}

std::string Show(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(u"yyyy-MM-dd HH:mm:ss").toStdString();
}

// A pool calendar element: shifts of dayweek ids 1 (Sunday) to 7 and exception days.
QString CalendarXml(const QString (&shifts)[7], const QString& strExceptions = QString())
{
    QString strXml = u"<calendar id='1'><week>"_qs;
    for (int i = 0; i < 7; ++i) {
        if (!shifts[i].isNull())
            strXml += QStringLiteral("<dayweek id='%1' shift='%2'/>").arg(i + 1).arg(shifts[i]);
    }
    return strXml + u"</week><exeption>"_qs + strExceptions + u"</exeption></calendar>"_qs;
}

CStatus Load(CCalendar& calendar, const QString& strXml)
{
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    if (!document.LoadXml(strXml))
        return CStatus::Failure(u"not XML"_qs);
    return calendar.TryLoadXML(document.GetDocumentElement());
}

const QString s_strOffice = u"08:00-12:00;13:00-17:00"_qs;

// Monday to Friday 08:00-12:00 and 13:00-17:00, 01.01.07 without work.
void LoadOffice(CCalendar& calendar)
{
    const QString shifts[7] = {QString(), s_strOffice, s_strOffice, s_strOffice, s_strOffice, s_strOffice, QString()};
    const CStatus status =
        Load(calendar, CalendarXml(shifts, u"<day date='2007-01-01' shift='' idref_dayweek=''/>"_qs));
    CPPUNIT_ASSERT_MESSAGE(status.Message().toStdString(), status.IsOk());
}

enum EQuery { StartAt, FinishAt, StartOf, FinishOf, Duration, PrimaryStart, PrimaryFinish };

struct SQuery {
    const char* pszName;
    EQuery query;
    qint64 t;
    qint64 nSecondArgument; // duration, or the end of a duration range
    TYPETIMEALIGN align;
    qint64 tExpected;
};

qint64 Ask(CCalendar& calendar, const CPeriods* pDisabled, const SQuery& q)
{
    switch (q.query) {
    case StartAt:
        return calendar.GetStartTime(pDisabled, q.t);
    case FinishAt:
        return calendar.GetFinishTime(pDisabled, q.t);
    case StartOf:
        return calendar.GetStartTime(pDisabled, q.nSecondArgument, q.t, 60, q.align);
    case FinishOf:
        return calendar.GetFinishTime(pDisabled, q.nSecondArgument, q.t, 60, q.align);
    case Duration:
        return calendar.GetDuration(pDisabled, q.t, q.nSecondArgument);
    case PrimaryStart:
        return calendar.GetPrimaryStartTime(pDisabled, q.t, q.align);
    case PrimaryFinish:
        return calendar.GetPrimaryFinishTime(pDisabled, q.t, q.align);
    }
    return -1;
}

void Check(CCalendar& calendar, const CPeriods* pDisabled, const SQuery& q)
{
    CPPUNIT_ASSERT_EQUAL_MESSAGE(q.pszName, Show(q.tExpected), Show(Ask(calendar, pDisabled, q)));
}

const auto L = typeTimeAlignLeft;
const auto R = typeTimeAlignRight;
} // namespace

class CCalendarTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCalendarTest);
    CPPUNIT_TEST(testWorkedExamples);
    CPPUNIT_TEST(testWorkedExamplesFromColdCache);
    CPPUNIT_TEST(testHolidaysAndExceptions);
    CPPUNIT_TEST(testAbsences);
    CPPUNIT_TEST(testShiftPastMidnight);
    CPPUNIT_TEST(testDatesBefore1970);
    CPPUNIT_TEST(testNoWorkingTime);
    CPPUNIT_TEST(testLongQueriesGrowTheCache);
    CPPUNIT_TEST(testWorkSecondsPerDay);
    CPPUNIT_TEST(testCountWorkDays);
    CPPUNIT_TEST(testQuantitys);
    CPPUNIT_TEST(testCapacityCachesEmptied);
    CPPUNIT_TEST(testMalformedCalendarRefused);
    CPPUNIT_TEST(testTimesNearTheLimits);
    CPPUNIT_TEST(testGrownSharedCacheAnswersAsCold);
    CPPUNIT_TEST_SUITE_END();

public:
    static const SQuery* WorkedQueries(int& nCount)
    {
        static const SQuery queries[] = {
            {"start at 02.01 12:30", StartAt, T(2007, 1, 2, 12, 30), 0, L, T(2007, 1, 2, 13)},
            {"start at 02.01 09:00", StartAt, T(2007, 1, 2, 9), 0, L, T(2007, 1, 2, 9)},
            {"start at 01.01 00:00", StartAt, T(2007, 1, 1), 0, L, T(2007, 1, 2, 8)},
            {"start at 05.01 09:00 (morning disabled)", StartAt, T(2007, 1, 5, 9), 0, L, T(2007, 1, 5, 13)},
            {"start at 05.01 18:00", StartAt, T(2007, 1, 5, 18), 0, L, T(2007, 1, 8, 8)},
            {"finish at 02.01 12:30", FinishAt, T(2007, 1, 2, 12, 30), 0, L, T(2007, 1, 2, 12)},
            {"finish at 01.01 00:00", FinishAt, T(2007, 1, 1), 0, L, T(2006, 12, 29, 17)},
            {"finish at 05.01 12:30", FinishAt, T(2007, 1, 5, 12, 30), 0, L, T(2007, 1, 4, 12)},
            {"finish at 07.01 18:00", FinishAt, T(2007, 1, 7, 18), 0, L, T(2007, 1, 5, 17)},
            {"one day from 27.12 09:00", FinishOf, T(2006, 12, 27, 9), DAY, R, T(2007, 1, 2, 9)},
            {"one day from 27.12 00:00", FinishOf, T(2006, 12, 27), DAY, R, T(2006, 12, 29, 17)},
            {"one day from 04.01 12:00", FinishOf, T(2007, 1, 4, 12), DAY, R, T(2007, 1, 10, 12)},
            {"one day ending 01.01 00:00", StartOf, T(2007, 1, 1), DAY, L, T(2006, 12, 27, 8)},
            {"one day ending 05.01 17:00", StartOf, T(2007, 1, 5, 17), DAY, L, T(2007, 1, 2, 8)},
            {"duration from 29.12 13:00", Duration, T(2006, 12, 29, 13), T(2007, 1, 4, 17), L, DAY},
            {"duration from 27.12 08:00", Duration, T(2006, 12, 27, 8), T(2007, 1, 1), L, DAY},
            {"duration from 04.01 08:00", Duration, T(2007, 1, 4, 8), T(2007, 1, 9, 17), L, DAY},
            {"day start right of 04.01 12:30", PrimaryStart, T(2007, 1, 4, 12, 30), 0, R, T(2007, 1, 8, 8)},
            {"day start left of 04.01 12:30", PrimaryStart, T(2007, 1, 4, 12, 30), 0, L, T(2007, 1, 4, 8)},
            {"day start right of 01.01 00:00", PrimaryStart, T(2007, 1, 1), 0, R, T(2007, 1, 2, 8)},
            {"day start left of 01.01 00:00", PrimaryStart, T(2007, 1, 1), 0, L, T(2006, 12, 29, 8)},
            {"day start left of 07.01 23:00", PrimaryStart, T(2007, 1, 7, 23), 0, L, T(2007, 1, 4, 8)},
            {"day end left of 02.01 09:00", PrimaryFinish, T(2007, 1, 2, 9), 0, L, T(2006, 12, 29, 17)},
            {"day end right of 02.01 09:00", PrimaryFinish, T(2007, 1, 2, 9), 0, R, T(2007, 1, 2, 17)},
            {"day end left of 04.01 00:00", PrimaryFinish, T(2007, 1, 4), 0, L, T(2007, 1, 3, 17)},
            {"day end right of 04.01 00:00", PrimaryFinish, T(2007, 1, 4), 0, R, T(2007, 1, 5, 17)},
            {"day end right of 05.01 21:00", PrimaryFinish, T(2007, 1, 5, 21), 0, R, T(2007, 1, 8, 17)},
        };
        nCount = int(std::size(queries));
        return queries;
    }

    static void ParseWorkedDisabled(CPeriods& disabled)
    {
        const CStatus status = disabled.TryParseDateText(
            u"01.12.06 13:00-02.12.06 12:00;06.12.06 10:00-07.12.06 16:00;08.12.06 15:00-11.12.06 10:00;"
            u"14.12.06 11:00-14.12.06 14:00;15.12.06;18.12.06 01:00-18.12.06 22:00;26.12.06;"
            u"04.01.07 13:00-05.01.07 12:00;26.01.07");
        CPPUNIT_ASSERT_MESSAGE(status.Message().toStdString(), status.IsOk());
        CPPUNIT_ASSERT_EQUAL(9, disabled.GetCount());
    }

    void testWorkedExamples()
    {
        CCalendar calendar;
        LoadOffice(calendar);
        CPeriods disabled;
        ParseWorkedDisabled(disabled);
        int nCount = 0;
        const SQuery* pQueries = WorkedQueries(nCount);
        for (int i = 0; i < nCount; ++i)
            Check(calendar, &disabled, pQueries[i]);
    }

    // Each answer must not depend on what earlier queries left in the cache.
    void testWorkedExamplesFromColdCache()
    {
        CCalendar calendar;
        LoadOffice(calendar);
        CPeriods disabled;
        ParseWorkedDisabled(disabled);
        int nCount = 0;
        const SQuery* pQueries = WorkedQueries(nCount);
        for (int i = nCount - 1; i >= 0; --i) {
            calendar.ClearCache();
            Check(calendar, &disabled, pQueries[i]);
        }
    }

    void testHolidaysAndExceptions()
    {
        // Christmas off, 23.12.06 (a Saturday) worked in the morning, 27.12.06 worked like
        // a Saturday (not at all), 28.12.06 a short day; the second entry of a date is ignored.
        CCalendar calendar;
        const QString shifts[7] = {QString(),   s_strOffice, s_strOffice, s_strOffice,
                                   s_strOffice, s_strOffice, QString()};
        const CStatus status = Load(calendar, CalendarXml(shifts, u"<day date='2006-12-25'/><day date='2006-12-26'/>"
                                                                  u"<day date='2006-12-23' shift='08:00-12:00'/>"
                                                                  u"<day date='2006-12-27' idref_dayweek='7'/>"
                                                                  u"<day date='2006-12-28' shift='09:00-11:00'/>"
                                                                  u"<day date='2006-12-28' shift='08:00-17:00'/>"_qs));
        CPPUNIT_ASSERT_MESSAGE(status.Message().toStdString(), status.IsOk());
        const SQuery queries[] = {
            {"Saturday worked", StartAt, T(2006, 12, 23), 0, L, T(2006, 12, 23, 8)},
            {"holidays and the day like Saturday skipped", StartAt, T(2006, 12, 23, 12), 0, L, T(2006, 12, 28, 9)},
            {"short day", Duration, T(2006, 12, 22), T(2006, 12, 30), L, 8 * H + 4 * H + 2 * H + 8 * H},
            {"finish before the holidays", FinishAt, T(2006, 12, 28, 9), 0, L, T(2006, 12, 23, 12)},
            {"two days over the holidays", FinishOf, T(2006, 12, 22, 8), 2 * 8 * H, R, T(2006, 12, 29, 10)},
            {"day start after the short day", PrimaryStart, T(2006, 12, 28, 10), 0, R, T(2006, 12, 29, 8)},
        };
        for (const SQuery& q : queries)
            Check(calendar, nullptr, q);
        CPPUNIT_ASSERT_EQUAL(4, calendar.CountWorkDays(T(2006, 12, 22), T(2006, 12, 30)));
    }

    void testAbsences()
    {
        CCalendar base;
        LoadOffice(base);
        CCalendar resource;
        resource.CopyFrom(base);
        CMapPeriods absences;
        CPPUNIT_ASSERT(absences.TryParseText(u"02.01.07-03.01.07/U").IsOk());
        CPPUNIT_ASSERT_EQUAL(T(2007, 1, 2, 8), resource.GetStartTime(nullptr, T(2007, 1, 2)));
        resource.AddAbsences(absences); // empties the cache
        const SQuery queries[] = {
            {"absence skipped", StartAt, T(2007, 1, 2), 0, L, T(2007, 1, 4, 8)},
            {"finish before the absence", FinishAt, T(2007, 1, 4, 8), 0, L, T(2006, 12, 29, 17)},
            {"no working time in the absence", Duration, T(2007, 1, 1), T(2007, 1, 4), L, 0},
            {"day start after the absence", PrimaryStart, T(2007, 1, 1, 12), 0, R, T(2007, 1, 4, 8)},
        };
        for (const SQuery& q : queries)
            Check(resource, nullptr, q);
        CPPUNIT_ASSERT_MESSAGE("the base calendar keeps its days",
                               base.GetStartTime(nullptr, T(2007, 1, 2)) == T(2007, 1, 2, 8));
        CPPUNIT_ASSERT_MESSAGE("absences do not count for the base rule",
                               resource.CountWorkDays(T(2007, 1, 1), T(2007, 1, 6)) == 4);

        // A shift-cycle day whose calendar the pool cannot give keeps the own rule.
        CMapPeriods cycles;
        CPPUNIT_ASSERT(cycles.TryParseText(u"08.01.07/99").IsOk());
        resource.AddCycles(cycles, nullptr);
        CPPUNIT_ASSERT_EQUAL(Show(T(2007, 1, 8, 8)), Show(resource.GetStartTime(nullptr, T(2007, 1, 6))));
    }

    void testShiftPastMidnight()
    {
        // Monday 22:00-06:00, Tuesday 04:00-12:00: Tuesday's shift cuts Monday's night.
        CCalendar calendar;
        const QString shifts[7] = {QString(), u"22:00-06:00"_qs, u"04:00-12:00"_qs, QString(),
                                   QString(), QString(),         QString()};
        CPPUNIT_ASSERT(Load(calendar, CalendarXml(shifts)).IsOk());
        CPPUNIT_ASSERT_EQUAL(qint64(22 * H), calendar.m_arrWeek[1]->GetHead()->GetStartTime());
        CPPUNIT_ASSERT_EQUAL(qint64(30 * H), calendar.m_arrWeek[1]->GetHead()->GetFinishTime());
        const SQuery queries[] = {
            {"night and morning", Duration, T(2007, 1, 1, 22), T(2007, 1, 2, 12), L, 6 * H + 8 * H},
            {"across midnight", FinishOf, T(2007, 1, 1, 23), 2 * H, R, T(2007, 1, 2, 1)},
            {"start inside the night", StartAt, T(2007, 1, 2, 3), 0, L, T(2007, 1, 2, 3)},
            {"end of the week's work", FinishAt, T(2007, 1, 5), 0, L, T(2007, 1, 2, 12)},
            {"a week later", FinishOf, T(2007, 1, 2, 11), 2 * H, R, T(2007, 1, 8, 23)},
            {"day start of Tuesday", PrimaryStart, T(2007, 1, 2, 3), 0, R, T(2007, 1, 2, 4)},
        };
        for (const SQuery& q : queries)
            Check(calendar, nullptr, q);

        // Alone, the night runs to 06:00.
        CCalendar night;
        const QString nights[7] = {QString(), u"22:00-06:00"_qs, QString(), QString(), QString(), QString(), QString()};
        CPPUNIT_ASSERT(Load(night, CalendarXml(nights)).IsOk());
        CPPUNIT_ASSERT_EQUAL(Show(T(2007, 1, 2, 6)), Show(night.GetFinishTime(nullptr, T(2007, 1, 3))));
    }

    void testDatesBefore1970()
    {
        CCalendar calendar;
        LoadOffice(calendar); // 1969-12-29 was a Monday, 1970-01-01 a Thursday
        const SQuery queries[] = {
            {"Saturday 1969-12-27", StartAt, T(1969, 12, 27), 0, L, T(1969, 12, 29, 8)},
            {"week over 1970", Duration, T(1969, 12, 29), T(1970, 1, 3), L, 5 * 8 * H},
            {"finish before 1970", FinishAt, T(1970, 1, 1, 5), 0, L, T(1969, 12, 31, 17)},
            {"one day ending in 1970", StartOf, T(1970, 1, 1, 12), DAY, L, T(1969, 12, 29, 13)},
            {"1965", FinishOf, T(1965, 3, 1, 8), 5 * 8 * H, R, T(1965, 3, 5, 17)},
            {"day start left in 1969", PrimaryStart, T(1970, 1, 3), 0, L, T(1970, 1, 2, 8)},
            {"day end left over 1970", PrimaryFinish, T(1970, 1, 1, 7), 0, L, T(1969, 12, 31, 17)},
        };
        for (const SQuery& q : queries)
            Check(calendar, nullptr, q);
        CPPUNIT_ASSERT_EQUAL(3, calendar.CountWorkDays(T(1969, 12, 27), T(1970, 1, 1)));
    }

    void testNoWorkingTime()
    {
        CCalendar calendar;
        const QString shifts[7];
        CPPUNIT_ASSERT(Load(calendar, CalendarXml(shifts)).IsOk());
        const qint64 t = T(2007, 1, 2, 9);
        CPPUNIT_ASSERT_EQUAL(Show(CCalendar::tYear3000), Show(calendar.GetStartTime(nullptr, t)));
        CPPUNIT_ASSERT_EQUAL(Show(CCalendar::tYear1900), Show(calendar.GetFinishTime(nullptr, t)));
        CPPUNIT_ASSERT_EQUAL(qint64(0), calendar.GetDuration(nullptr, t, t + 400 * DAY));
        CPPUNIT_ASSERT_EQUAL(Show(CCalendar::tYear3000 + H), Show(calendar.GetFinishTime(nullptr, H, t, 60, R)));
        CPPUNIT_ASSERT_EQUAL(Show(CCalendar::tYear1900 - H), Show(calendar.GetStartTime(nullptr, H, t, 60, L)));
        CPPUNIT_ASSERT_EQUAL(Show(CCalendar::tYear3000), Show(calendar.GetPrimaryStartTime(nullptr, t, R)));
        calendar.GetPrimaryStartTime(nullptr, t, L);
        calendar.GetPrimaryFinishTime(nullptr, t, L);
        calendar.GetPrimaryFinishTime(nullptr, t, R);
        CPPUNIT_ASSERT_EQUAL(qint64(0), calendar.GetWorkSecondsPerDay());
        // Beyond the sentinels the walks stop where they are.
        const qint64 tLate = CCalendar::tYear3001 + 10 * DAY;
        CPPUNIT_ASSERT_EQUAL(Show(tLate), Show(calendar.GetStartTime(nullptr, tLate)));
        CPPUNIT_ASSERT_EQUAL(qint64(0), calendar.GetDuration(nullptr, tLate, tLate + DAY));

        // An empty calendar (no week at all) answers the same way.
        CCalendar empty;
        CPPUNIT_ASSERT_EQUAL(Show(CCalendar::tYear3000), Show(empty.GetStartTime(nullptr, t)));
        CPPUNIT_ASSERT_EQUAL(Show(CCalendar::tYear1900), Show(empty.GetFinishTime(nullptr, t)));
    }

    void testLongQueriesGrowTheCache()
    {
        CCalendar calendar;
        LoadOffice(calendar);
        // 250 working days from 02.01.07: the cache must grow far past its first 91 days.
        const qint64 tStart = T(2007, 1, 2, 8);
        const qint64 tFinish = calendar.GetFinishTime(nullptr, 250 * 8 * H, tStart, 60, R);
        CPPUNIT_ASSERT_EQUAL(Show(T(2007, 12, 17, 17)), Show(tFinish));
        CPPUNIT_ASSERT_EQUAL(qint64(250 * 8 * H), calendar.GetDuration(nullptr, tStart, tFinish));
        CPPUNIT_ASSERT_EQUAL(Show(tStart), Show(calendar.GetStartTime(nullptr, 250 * 8 * H, tFinish, 60, L)));

        // A year-long absence: the day-start walk leaves the first cache build behind.
        CCalendar resource;
        resource.CopyFrom(calendar);
        CMapPeriods absences;
        CPPUNIT_ASSERT(absences.TryParseText(u"01.01.07-31.12.07/U").IsOk());
        resource.AddAbsences(absences);
        CPPUNIT_ASSERT_EQUAL(Show(T(2008, 1, 1, 8)), Show(resource.GetPrimaryStartTime(nullptr, T(2007, 1, 1), R)));
        CPPUNIT_ASSERT_EQUAL(Show(T(2008, 1, 1, 17)), Show(resource.GetPrimaryFinishTime(nullptr, T(2007, 6, 1), R)));
        resource.ClearCache();
        CPPUNIT_ASSERT_EQUAL(Show(T(2006, 12, 29, 8)), Show(resource.GetPrimaryStartTime(nullptr, T(2007, 12, 31), L)));
    }

    void testWorkSecondsPerDay()
    {
        struct SCase {
            const char* pszName;
            QString shifts[7];
            qint64 nExpected;
        };
        const QString h8 = u"08:00-16:00"_qs, h9 = u"08:00-17:00"_qs, h6 = u"08:00-14:00"_qs;
        const SCase cases[] = {
            {"8 hours Monday to Friday", {QString(), h8, h8, h8, h8, h8, QString()}, 28800},
            {"9, 9, 9, 9 and 6 hours", {QString(), h9, h9, h9, h9, h6, QString()}, 32400},
            {"8, 7, 6 and 5 hours",
             {QString(), h8, u"08:00-15:00"_qs, h6, u"08:00-13:00"_qs, QString(), QString()},
             23400},
            {"no working weekday", {}, 0},
        };
        for (const SCase& c : cases) {
            CCalendar calendar;
            CPPUNIT_ASSERT(Load(calendar, CalendarXml(c.shifts)).IsOk());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, calendar.GetWorkSecondsPerDay());
        }
    }

    void testCountWorkDays()
    {
        CCalendar calendar;
        LoadOffice(calendar);
        CPPUNIT_ASSERT_EQUAL(4, calendar.CountWorkDays(T(2007, 1, 1), T(2007, 1, 7)));
        CPPUNIT_ASSERT_EQUAL(0, calendar.CountWorkDays(T(2007, 1, 7), T(2007, 1, 1)));
        CPPUNIT_ASSERT_EQUAL(260, calendar.CountWorkDays(T(2007, 1, 1), T(2008, 1, 1)));
    }

    static std::string Points(const CResourceQuantitys& curve)
    {
        std::string strText;
        for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext)
            strText += Show(p->m_nTime).substr(11, 5) + "=" + std::to_string(p->m_dValue).substr(0, 3) + ";";
        return strText;
    }

    void testQuantitys()
    {
        CCalendar calendar;
        LoadOffice(calendar);
        CResourceQuantitys curve;
        calendar.GetQuantitys(nullptr, nullptr, curve, T(2007, 1, 2), T(2007, 1, 2, 15), 2.0);
        CPPUNIT_ASSERT_EQUAL(std::string("08:00=2.0;12:00=0.0;13:00=2.0;15:00=0.0;"), Points(curve));

        // Blocked time is left out; the second list comes first at rate 1 and moves the start.
        CPeriods disabled, second;
        disabled.AddTail(T(2007, 1, 3, 9), T(2007, 1, 3, 10), 1);
        second.AddTail(T(2007, 1, 3, 6), T(2007, 1, 3, 8, 30), 1);
        CResourceQuantitys other;
        calendar.GetQuantitys(&disabled, &second, other, T(2007, 1, 3), T(2007, 1, 4), 1.5);
        CPPUNIT_ASSERT_EQUAL(std::string("06:00=1.0;08:30=1.5;09:00=0.0;10:00=1.5;12:00=0.0;13:00=1.5;17:00=0.0;"),
                             Points(other));
    }

    // The capacity engine's caches are dropped whenever the calendar's cache is: the inner
    // curve maps are deleted, the curves in them (the engine's) stay.
    void testCapacityCachesEmptied()
    {
        CResourceQuantitys curve;
        curve.AddTail(T(2007, 1, 2, 8), 1.0);
        curve.AddTail(T(2007, 1, 2, 17), 0.0);
        const auto Fill = [&curve](CCalendar& calendar) {
            calendar.m_mapWork[3][T(2007, 1, 1)] = 21;
            for (qint64 nKey : {qint64(1), qint64(2)}) {
                auto* pMap = new CMapResourceQuantitys;
                (*pMap)[T(2007, 1, 1)] = &curve;
                calendar.m_mapQuantitys2D[nKey] = pMap;
            }
        };
        const auto CheckEmpty = [](const char* pszName, const CCalendar& calendar) {
            CPPUNIT_ASSERT_MESSAGE(pszName, calendar.m_mapQuantitys2D.IsEmpty());
            CPPUNIT_ASSERT_MESSAGE(pszName, calendar.m_mapWork[3].IsEmpty());
        };
        {
            CCalendar calendar;
            Fill(calendar);
            calendar.ClearCache();
            CheckEmpty("ClearCache", calendar);
            Fill(calendar);
            LoadOffice(calendar);
            CheckEmpty("LoadXML", calendar);
            Fill(calendar); // left to the destructor
        }
        CPPUNIT_ASSERT_EQUAL(2, curve.GetCount());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(9.0 * H, curve.GetVolume(T(2007, 1, 2), T(2007, 1, 3)), 1e-9);
    }

    // Times up to the 64-bit limits (a task dated far outside the model's time) are asked as
    // the sentinels' ends: a cold cache builds only the days next to the sentinel, never the
    // days up to the asked time, and a duration counted on past a sentinel stops at the limit.
    void testTimesNearTheLimits()
    {
        constexpr qint64 tMax = std::numeric_limits<qint64>::max();
        constexpr qint64 tMin = std::numeric_limits<qint64>::min();
        static const SQuery queries[] = {
            {"start at the upper limit stays", StartAt, tMax - H, 0, L, tMax - H},
            {"finish at the upper limit: the sentinel's end", FinishAt, tMax - H, 0, L, CCalendar::tYear3001},
            {"a day from the upper limit stops at it", FinishOf, tMax - H, 8 * H, R, tMax},
            {"a day ending at the upper limit: in the sentinel", StartOf, tMax - H, 8 * H, L, CCalendar::tYear3001 - 8 * H},
            {"day start after the upper limit: no date", PrimaryStart, tMax - H, 0, R, CCalendar::tYear3000},
            {"no work between two late times", Duration, tMax - 2 * H, tMax - H, L, 0},
            {"start at the lower limit: the sentinel's start", StartAt, tMin + H, 0, L, CCalendar::tYear1899},
            {"finish at the lower limit stays", FinishAt, tMin + H, 0, L, tMin + H},
            {"a day ending at the lower limit stops at it", StartOf, tMin + H, 8 * H, L, tMin},
            {"no work between two early times", Duration, tMin + H, tMin + 2 * H, L, 0},
        };
        for (const SQuery& q : queries) {
            CCalendar calendar;
            LoadOffice(calendar);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(q.pszName, q.tExpected, Ask(calendar, nullptr, q));
            const CPeriods& cache = calendar.m_periodsCache->m_periods;
            CPPUNIT_ASSERT_MESSAGE(q.pszName, !cache.IsEmpty());
            CPPUNIT_ASSERT_MESSAGE(q.pszName, cache.m_pHead->m_tStart >= CCalendar::tYear1899);
            CPPUNIT_ASSERT_MESSAGE(q.pszName, cache.m_pTail->m_tFinish <= CCalendar::tYear3001);
            CPPUNIT_ASSERT_MESSAGE(q.pszName, cache.m_nCount < 200);
        }
        // From the lower limit into 2007 the cache holds the model's time from the sentinel
        // up: the year 1899 counts as work, then the office days.
        CCalendar early;
        CCalendar reference;
        LoadOffice(early);
        LoadOffice(reference);
        CPPUNIT_ASSERT_EQUAL(reference.GetDuration(nullptr, CCalendar::tYear1899, T(2007, 1, 2, 12)),
                             early.GetDuration(nullptr, tMin, T(2007, 1, 2, 12)));
    }

    // Two calendars of one definition share a cache that queries far apart in time grow at
    // both ends, in turn through either of them: every answer is the one a cold cache gives,
    // and the cache's recorded first start and last finish are its periods' own.
    void testGrownSharedCacheAnswersAsCold()
    {
        CCalendar first;
        CCalendar second;
        CCalendar cold;
        LoadOffice(first);
        LoadOffice(second);
        LoadOffice(cold);
        second.ShareCache(first);
        CPeriods disabled;
        ParseWorkedDisabled(disabled);
        std::mt19937_64 random(20071);
        const qint64 tBase = T(2007, 1, 2);
        const EQuery kinds[] = {StartAt, FinishAt, StartOf, FinishOf, Duration, PrimaryStart, PrimaryFinish};
        for (int i = 0; i < 3000; ++i) {
            // Mostly near the last query, now and then years away on either side.
            const qint64 nSpread = random() % 8 == 0 ? 40 * 365 * DAY : 200 * DAY;
            const qint64 t = tBase + qint64(random() % quint64(2 * nSpread)) - nSpread;
            SQuery q{"generated", kinds[random() % std::size(kinds)], t, 0, random() % 2 ? L : R, 0};
            if (q.query == StartOf || q.query == FinishOf)
                q.nSecondArgument = qint64(random() % (400 * 8)) * H / 4;
            else if (q.query == Duration)
                q.nSecondArgument = t + qint64(random() % (300 * DAY));
            const CPeriods* pDisabled = random() % 4 == 0 ? &disabled : nullptr;
            CCalendar& warm = i % 2 ? second : first;
            const qint64 tWarm = Ask(warm, pDisabled, q);
            cold.ClearCache();
            const std::string strAt = Show(t) + " query " + std::to_string(int(q.query));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt, Show(Ask(cold, pDisabled, q)), Show(tWarm));
            const CCalendarCache& cache = *first.m_periodsCache;
            CPPUNIT_ASSERT_MESSAGE(strAt, second.SharesCacheWith(first));
            CPPUNIT_ASSERT_MESSAGE(strAt, !cache.m_periods.IsEmpty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt, cache.m_periods.m_pHead->m_tStart, cache.m_tHeadStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt, cache.m_periods.m_pTail->m_tFinish, cache.m_tTailFinish);
        }
    }

    void testMalformedCalendarRefused()
    {
        struct SCase {
            const char* pszName;
            const char16_t* pszMonday;
            const char16_t* pszExceptions;
            const char* pszInMessage;
        };
        const SCase cases[] = {
            {"bad weekday shift", u"08:00-12:00;13:00", u"", "weekday 2"},
            {"bad exception shift", u"08:00-12:00", u"<day date='2007-01-02' shift='8-12'/>", "2007-01-02"},
            {"bad exception date", u"08:00-12:00", u"<day date='2007-02-30'/>", "2007-02-30"},
            {"weekday id out of range", u"08:00-12:00", u"<day date='2007-01-02' idref_dayweek='9'/>", "idref_dayweek"},
        };
        for (const SCase& c : cases) {
            CCalendar calendar;
            const QString shifts[7] = {
                QString(), QString::fromUtf16(c.pszMonday), QString(), QString(), QString(), QString(), QString()};
            const CStatus status = Load(calendar, CalendarXml(shifts, QString::fromUtf16(c.pszExceptions)));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !status.IsOk());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, status.Message().contains(QString::fromUtf8(c.pszInMessage)));
            // What could be read is there and answers.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Show(T(2007, 1, 8, 8)),
                                         Show(calendar.GetStartTime(nullptr, T(2007, 1, 3))));
        }
        // An exception with a weekday id out of range is left out, not kept as a day off.
        CCalendar calendar;
        const QString shifts[7] = {QString(), QString(), u"08:00-12:00"_qs, QString(), QString(), QString(), QString()};
        CPPUNIT_ASSERT(!Load(calendar, CalendarXml(shifts, u"<day date='2007-01-02' idref_dayweek='0'/>"_qs)).IsOk());
        CPPUNIT_ASSERT_EQUAL(Show(T(2007, 1, 2, 8)), Show(calendar.GetStartTime(nullptr, T(2007, 1, 1))));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCalendarTest, "Model");
