#include "foundation/WeekNumber.h"
#include "foundation/DisplayFormats.h"
#include "foundation/ResourceStrings.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDateTime>

#include <string>

namespace
{
qint64 T(int nYear, int nMonth, int nDay, int nHour = 0, int nMinute = 0)
{
    return QDateTime(QDate(nYear, nMonth, nDay), QTime(nHour, nMinute), Qt::UTC).toSecsSinceEpoch();
}

std::string Std(const QString& str)
{
    return str.toStdString();
}

// "<label> <text>", the label being the resource module's week label.
QString WeekText(QStringView strText)
{
    return LoadResourceStringOrId(24922) + u' ' + strText.toString();
}
} // namespace

class CWeekNumberTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CWeekNumberTest);
    CPPUNIT_TEST(testWeekNumbersAcrossYearBoundaries);
    CPPUNIT_TEST(testWeekStart);
    CPPUNIT_TEST(testFormatWeek);
    CPPUNIT_TEST(testParseWeekText);
    CPPUNIT_TEST(testTwoDigitWeekYear);
    CPPUNIT_TEST(testAgainstQtOverManyYears);
    CPPUNIT_TEST_SUITE_END();

public:
    void tearDown() override { ResetDisplayFormats(); }

    void testWeekNumbersAcrossYearBoundaries()
    {
        struct SCase {
            const char* pszName;
            QDate date;
            int nExpected;
        };
        const SCase cases[] = {
            {"Thursday 2020-12-31", QDate(2020, 12, 31), 53},
            {"Sunday 2021-01-03", QDate(2021, 1, 3), 53},
            {"Monday 2021-01-04", QDate(2021, 1, 4), 1},
            {"Saturday 2022-01-01 (week 52 of 2021)", QDate(2022, 1, 1), 52},
            {"Monday 2024-12-30", QDate(2024, 12, 30), 1},
            {"Monday 2023-01-02", QDate(2023, 1, 2), 1},
            {"Thursday 2026-12-31", QDate(2026, 12, 31), 53},
            {"Wednesday 1969-12-31", QDate(1969, 12, 31), 1},
            {"invalid", QDate(), 0},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, GetWeekNumber(c.date));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("time of day does not matter", 52,
                                     GetWeekNumber(QDateTime(QDate(2022, 1, 1), QTime(23, 59), Qt::LocalTime)));
    }

    void testWeekStart()
    {
        struct SCase {
            const char* pszName;
            qint64 t;
            qint64 nExpected;
        };
        const SCase cases[] = {
            {"Wednesday noon", T(2007, 1, 3, 12), T(2007, 1, 1)},
            {"Sunday goes back six days", T(2007, 1, 7, 23, 59), T(2007, 1, 1)},
            {"Monday midnight stays", T(2007, 1, 8), T(2007, 1, 8)},
            {"before 1970", T(1969, 12, 31, 10), T(1969, 12, 29)},
            {"across new year", T(2022, 1, 1, 8), T(2021, 12, 27)},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, GetWeekStart(c.t));
    }

    void testFormatWeek()
    {
        struct SCase {
            const char* pszName;
            qint64 t;
            const char16_t* pszExpected;
        };
        const SCase cases[] = {
            {"2 January 2007", T(2007, 1, 2), u"01/2007"},
            {"30 December 2024 is in 2025", T(2024, 12, 30), u"01/2025"},
            {"31 December 2020", T(2020, 12, 31), u"53/2020"},
            {"1 January 2021 is in 2020", T(2021, 1, 1), u"53/2020"},
            {"3 January 2021 is in 2020", T(2021, 1, 3, 18), u"53/2020"},
            {"4 January 2021", T(2021, 1, 4), u"01/2021"},
            {"1 January 2022 is week 52 of 2021", T(2022, 1, 1), u"52/2021"},
            {"31 December 2026", T(2026, 12, 31), u"53/2026"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(WeekText(c.pszExpected)), Std(FormatWeek(c.t)));
    }

    void testParseWeekText()
    {
        struct SCase {
            const char* pszName;
            QString strText;
            qint64 nExpected;
        };
        const SCase cases[] = {
            {"week 1 of 2007", WeekText(u"01/2007"), T(2007, 1, 1)},
            {"week 1 of 2021", WeekText(u"01/2021"), T(2021, 1, 4)},
            {"week 53 of 2020", WeekText(u"53/2020"), T(2020, 12, 28)},
            {"week 52 of 2021", WeekText(u"52/2021"), T(2021, 12, 27)},
            {"week 1 of 2025 begins in 2024", WeekText(u"01/2025"), T(2024, 12, 30)},
            {"2021 has no week 53", WeekText(u"53/2021"), 0},
            {"week 0", WeekText(u"00/2021"), 0},
            {"missing leading zero", WeekText(u"1/2021"), 0},
            {"two-digit year in a four-digit form", WeekText(u"01/21"), 0},
            {"trailing blank", WeekText(u"01/2021 "), 0},
            {"letters", WeekText(u"0a/2021"), 0},
            {"other label", QStringLiteral("Wk 01/2021"), 0},
            {"without label", QStringLiteral("01/2021"), 0},
            {"empty", QString(), 0},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, ParseWeekText(c.strText));
    }

    void testTwoDigitWeekYear()
    {
        SetDisplayFormats({}, {}, u"%n/%y");
        CPPUNIT_ASSERT_EQUAL(Std(WeekText(u"52/21")), Std(FormatWeek(T(2022, 1, 1))));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("below 70 is 20xx", T(2021, 12, 27), ParseWeekText(WeekText(u"52/21")));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("70 is 1970", T(1970, 1, 12), ParseWeekText(WeekText(u"03/70")));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("four digits refused", qint64(0), ParseWeekText(WeekText(u"52/2021")));
    }

    void testAgainstQtOverManyYears()
    {
        // Qt's ISO week numbers are the oracle; every day reads back to its week's Monday.
        for (QDate date(1965, 1, 1); date < QDate(2075, 1, 1); date = date.addDays(1)) {
            const std::string strName = Std(date.toString(Qt::ISODate));
            int nQtYear = 0;
            const int nQtWeek = date.weekNumber(&nQtYear);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, nQtWeek, GetWeekNumber(date));
            const qint64 t = QDateTime(date, QTime(13, 0), Qt::UTC).toSecsSinceEpoch();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, Std(WeekText(QString::asprintf("%02d/%d", nQtWeek, nQtYear))),
                                         Std(FormatWeek(t)));
            const QDate monday = date.addDays(1 - date.dayOfWeek());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, QDateTime(monday, QTime(0, 0), Qt::UTC).toSecsSinceEpoch(),
                                         ParseWeekText(FormatWeek(t)));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CWeekNumberTest, "Foundation");
