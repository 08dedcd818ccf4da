#include "foundation/DateTimeText.h"
#include "foundation/DisplayFormats.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDateTime>

#include <limits>
#include <stdexcept>
#include <string>

namespace
{
// Expected model times come from Qt's own calendar in UTC, not from the code under test.
qint64 T(int nYear, int nMonth, int nDay, int nHour = 0, int nMinute = 0, int nSecond = 0)
{
    return QDateTime(QDate(nYear, nMonth, nDay), QTime(nHour, nMinute, nSecond), Qt::UTC).toSecsSinceEpoch();
}

std::string Std(const QString& str)
{
    return str.toStdString();
}

struct SParseCase {
    const char* pszName;
    const char16_t* pszText;
    qint64 nExpected;
};
} // namespace

class CDateTimeTextTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDateTimeTextTest);
    CPPUNIT_TEST(testFormatTexts);
    CPPUNIT_TEST(testIsoTextsOutsideTheirYears);
    CPPUNIT_TEST(testParseTimeText);
    CPPUNIT_TEST(testMakeDate);
    CPPUNIT_TEST(testMakeDateTime);
    CPPUNIT_TEST(testIsoParsers);
    CPPUNIT_TEST(testXmlDuration);
    CPPUNIT_TEST(testOleDate);
    CPPUNIT_TEST(testDateByMask);
    CPPUNIT_TEST(testOtherDateFormat);
    CPPUNIT_TEST(testRoundTripOverManyDays);
    CPPUNIT_TEST_SUITE_END();

public:
    void tearDown() override { ResetDisplayFormats(); }

    void testFormatTexts()
    {
        struct SCase {
            const char* pszName;
            QString strActual;
            const char* pszExpected;
        };
        const SCase cases[] = {
            {"hours past a day", FormatSecondsHMS(90000), "25:00"},
            {"hundred hours", FormatSecondsHMS(360000), "100:00"},
            {"with seconds", FormatSecondsHMS(3725, u"%H:%M:%S"), "01:02:05"},
            {"zero duration", FormatSecondsHMS(0), "00:00"},
            {"negative duration", FormatSecondsHMS(-90), "-00:01"},
            {"time of day", FormatSecondsHMS(30600), "08:30"},
            {"date", FormatDate(T(2007, 1, 2)), "02.01.07"},
            {"date and time", FormatDateTime(T(2007, 1, 2, 8)), "02.01.07 08:00"},
            {"before 1970", FormatDateTime(T(1969, 12, 31, 23, 30)), "31.12.69 23:30"},
            {"century year", FormatDate(T(1900, 3, 1)), "01.03.00"},
            {"no date", FormatDate(32503680000), "01.01.00"},
            {"conversions", FormatDate(T(2007, 1, 2, 8, 5, 9), u"%a %A %b %B %j %w %u %Y %F %T %I%p %#d.%#m. %%"),
             "Tue Tuesday Jan January 002 2 2 2007 2007-01-02 08:05:09 08AM 2.1. %"},
            {"C library date and time", FormatDate(T(2007, 1, 2, 8, 5, 9), u"%c"), "01/02/07 08:05:09"},
            {"unknown conversion stays", FormatDate(T(2007, 1, 2), u"%Q%d"), "%Q02"},
            {"iso date-time", FormatIsoDateTime(T(1969, 7, 20, 20, 17)), "1969-07-20T20:17:00"},
            {"iso date of no date", FormatIsoDate(32503680000), "3000-01-01"},
            {"iso time", FormatIsoTime(T(2007, 1, 2, 8, 5, 9)), "08:05:09"},
            {"iso first year", FormatIsoDate(T(1, 1, 1)), "0001-01-01"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected), Std(c.strActual));
    }

    void testIsoTextsOutsideTheirYears()
    {
        CPPUNIT_ASSERT_THROW(FormatIsoDate(T(9999, 12, 31) + 86400), std::invalid_argument);
        CPPUNIT_ASSERT_THROW(FormatIsoDateTime(T(1, 1, 1) - 1), std::invalid_argument);
        CPPUNIT_ASSERT_THROW(FormatIsoTime(std::numeric_limits<qint64>::min()), std::invalid_argument);
    }

    void testParseTimeText()
    {
        static const SParseCase cases[] = {
            {"half past eight", u"08:30", 30600},
            {"end of the day", u"24:00", 86400},
            {"past the end of the day", u"24:30", 0},
            {"minute 60", u"23:60", 0},
            {"duration past a day", u"25:00", 90000},
            {"empty", u"", 0},
            {"one-digit hour is no time (not 08:00)", u"8:30", 0},
            {"missing digit", u"08:3", 0},
            {"trailing character", u"08:30x", 0},
            {"three-digit hours (not 10:00)", u"100:00", 0},
            {"letters", u"ab:cd", 0},
            {"other separator", u"08.30", 0},
            {"negative", u"-1:00", 0},
            {"blank in a column", u" 8:30", 0},
        };
        for (const SParseCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, ParseTimeText(c.pszText));
        CPPUNIT_ASSERT_MESSAGE("midnight is a valid time", TryParseTimeText(u"00:00").has_value());
        CPPUNIT_ASSERT_MESSAGE("refused text has no value", !TryParseTimeText(u"8:30").has_value());
    }

    void testMakeDate()
    {
        static const SParseCase cases[] = {
            {"new year 2007", u"01.01.07", T(2007, 1, 1)},
            {"two-digit year below 70 is 20xx", u"01.01.69", T(2069, 1, 1)},
            {"two-digit year 70 is 1970", u"02.01.70", T(1970, 1, 2)},
            {"two-digit year 99", u"31.12.99", T(1999, 12, 31)},
            {"two-digit year 00", u"29.02.00", T(2000, 2, 29)},
            {"leap day", u"29.02.08", T(2008, 2, 29)},
            {"1 January 1970 equals the failure value", u"01.01.70", 0},
            {"no 31 February (not 3 March)", u"31.02.07", 0},
            {"no 29 February in 2007", u"29.02.07", 0},
            {"day 32", u"32.01.07", 0},
            {"day 0", u"00.01.07", 0},
            {"month 13", u"01.13.07", 0},
            {"missing leading zeros", u"1.1.07", 0},
            {"other separators", u"01-01-07", 0},
            {"letter in the year", u"01.01.0x", 0},
            {"trailing blank", u"01.01.07 ", 0},
            {"short year", u"01.01.7", 0},
            {"empty", u"", 0},
        };
        for (const SParseCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, MakeDate(c.pszText));
        CPPUNIT_ASSERT_MESSAGE("1 January 1970 is a date", TryMakeDate(u"01.01.70").has_value());
    }

    void testMakeDateTime()
    {
        static const SParseCase cases[] = {
            {"midnight", u"01.01.07 00:00", T(2007, 1, 1)},
            {"morning", u"02.01.07 08:00", T(2007, 1, 2, 8)},
            {"before new year", u"29.12.06 17:00", T(2006, 12, 29, 17)},
            {"2069", u"30.06.69 12:15", T(2069, 6, 30, 12, 15)},
            {"date without time (not 01:07)", u"01.01.07", 0},
            {"invalid date with valid time (not the time alone)", u"32.01.07 08:00", 0},
            {"valid date with invalid time (not midnight)", u"01.01.07 8:00", 0},
            {"no blank between", u"01.01.07T08:00", 0},
        };
        for (const SParseCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, MakeDateTime(c.pszText));

        static const SParseCase looseCases[] = {
            {"date alone", u"01.01.07", T(2007, 1, 1)},
            {"date and time", u"01.01.07 08:30", T(2007, 1, 1, 8, 30)},
            {"cut time", u"01.01.07 08", 0},
            {"short", u"01.01", 0},
            {"empty", u"", 0},
        };
        for (const SParseCase& c : looseCases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, ParseDateTimeTextLoose(c.pszText));
    }

    void testIsoParsers()
    {
        static const SParseCase dateCases[] = {
            {"date", u"2007-01-02", T(2007, 1, 2)},
            {"before 1970", u"1969-12-31", T(1969, 12, 31)},
            {"no pivot", u"0069-01-01", T(69, 1, 1)},
            {"month 13", u"2007-13-01", 0},
            {"30 February", u"2007-02-30", 0},
            {"slashes", u"2007/01/02", 0},
            {"two-digit year", u"07-01-02", 0},
            {"year 0000", u"0000-02-02", 0},
            {"year 0001", u"0001-01-01", T(1, 1, 1)},
            {"date-time gives its day", u"2024-03-01T08:30:15", T(2024, 3, 1)},
            {"date with a zone", u"2024-03-01+01:00", T(2024, 3, 1)},
            {"cut short", u"2024-03-0", 0},
        };
        for (const SParseCase& c : dateCases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, ParseIsoDate(c.pszText));

        static const SParseCase dateTimeCases[] = {
            {"date-time", u"2007-01-02T08:00:00", T(2007, 1, 2, 8)},
            {"with blank", u"2007-01-02 08:00:05", T(2007, 1, 2, 8, 0, 5)},
            {"no seconds", u"2007-01-02T08:00", 0},
            {"minute 61", u"2007-01-02T08:61:00", 0},
            {"last second of the day", u"2007-01-02T23:59:59", T(2007, 1, 2, 23, 59, 59)},
            {"hour 24", u"2007-01-02T24:00:00", 0},
            {"hour 88", u"2007-01-02T88:00:00", 0},
            {"second 60", u"2007-01-02T08:00:60", 0},
            {"signed hour", u"2007-01-02T+8:00:00", 0},
            {"invalid date", u"2007-13-02T08:00:00", 0},
            {"year 0000", u"0000-02-02T08:00:00", 0},
            {"date alone is its midnight (not the next day)", u"2024-03-01", T(2024, 3, 1)},
            {"invalid date alone", u"2024-02-30", 0},
        };
        for (const SParseCase& c : dateTimeCases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, ParseIsoDateTime(c.pszText));

        static const SParseCase timeCases[] = {
            {"full", u"08:30:15", 30615},
            {"without seconds", u"08:30", 30600},
            {"end of day", u"24:00:00", 86400},
            {"24 with minutes", u"24:00:01", 0},
            {"letters", u"8:x", 0},
            {"four parts", u"01:02:03:04", 0},
            {"empty", u"", 0},
        };
        for (const SParseCase& c : timeCases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, ParseIsoTimeOfDay(c.pszText));
    }

    void testXmlDuration()
    {
        static const SParseCase cases[] = {
            {"Microsoft Project form", u"PT8H30M0S", 30600},
            {"hours only", u"PT8H", 28800},
            {"minutes", u"PT0H45M", 2700},
            {"day part counts (not dropped)", u"P1DT2H", 93600},
            {"no parts", u"PT", 0},
            {"no P", u"8H", 0},
            {"units out of order", u"PT8H30S15M", 0},
            {"fraction", u"PT8.5H", 0},
            {"beyond 32 bits", u"PT999999H", 0},
            {"empty", u"", 0},
        };
        for (const SParseCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, qint64(ParseXmlDurationText(c.pszText)));
    }

    void testOleDate()
    {
        CPPUNIT_ASSERT_EQUAL_MESSAGE("seconds dropped", T(2007, 1, 2, 8, 30),
                                     OleDateToTime(QDateTime(QDate(2007, 1, 2), QTime(8, 30, 45), Qt::UTC)));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("fields as shown, not converted", T(2007, 1, 2, 8, 30),
                                     OleDateToTime(QDateTime(QDate(2007, 1, 2), QTime(8, 30), Qt::LocalTime)));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("year before 1970 moves a century", T(2069, 5, 1),
                                     OleDateToTime(QDateTime(QDate(1969, 5, 1), QTime(0, 0), Qt::UTC)));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("invalid", qint64(0), OleDateToTime(QDateTime()));
    }

    void testDateByMask()
    {
        struct SCase {
            const char* pszName;
            const char16_t* pszText;
            const char16_t* pszMask;
            qint64 nExpected;
        };
        const SCase cases[] = {
            {"default mask", u"02.01.07 08:30", u"DD.MM.YY hh:mm", T(2007, 1, 2, 8, 30)},
            {"iso order", u"2007-01-02", u"YYYY-MM-DD", T(2007, 1, 2)},
            {"four-digit year in YY", u"02.01.2007", u"DD.MM.YY", T(2007, 1, 2)},
            {"two-digit year below 70", u"01.01.69", u"DD.MM.YY", T(2069, 1, 1)},
            {"two-digit year 70", u"02.01.70", u"DD.MM.YY", T(1970, 1, 2)},
            {"shifted columns refused", u"02.01.2007 08:30", u"DD.MM.YY hh:mm", 0},
            {"31 February", u"31.02.07", u"DD.MM.YY", 0},
            {"letters", u"ab.01.07", u"DD.MM.YY", 0},
            {"hour past the day", u"02.01.07 24:30", u"DD.MM.YY hh:mm", 0},
            {"three-digit year", u"02.01.207", u"DD.MM.YY", 0},
            {"week 1 after a week 53", u"01/2021", u"WW/YYYY", T(2021, 1, 4)},
            {"week 52 of 2021", u"52/2021", u"WW/YYYY", T(2021, 12, 27)},
            {"week 1 holding 1 January", u"01/2025", u"WW/YYYY", T(2025, 1, 1)},
            {"week 1 beginning on 1 January", u"01/2024", u"WW/YYYY", T(2024, 1, 1)},
            {"week 53 of 2020", u"53/2020", u"WW/YYYY", T(2020, 12, 28)},
            {"week with a time", u"10/2007 08:00", u"WW/YYYY hh:mm", T(2007, 3, 5, 8)},
            {"no week 53 in 2021", u"53/2021", u"WW/YYYY", 0},
            {"week 0", u"00/2021", u"WW/YYYY", 0},
            {"week 54", u"54/2021", u"WW/YYYY", 0},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, ParseDateByMask(c.pszText, c.pszMask));
    }

    void testOtherDateFormat()
    {
        // The parsers follow the program's formats, wherever their fields stand.
        SetDisplayFormats(u"%Y-%m-%d", u"%H.%M", {});
        CPPUNIT_ASSERT_EQUAL(std::string("2007-01-02 08.30"), Std(FormatDateTime(T(2007, 1, 2, 8, 30))));
        CPPUNIT_ASSERT_EQUAL(T(2007, 1, 2, 8, 30), MakeDateTime(u"2007-01-02 08.30"));
        CPPUNIT_ASSERT_EQUAL(T(1969, 12, 31), MakeDate(u"1969-12-31"));
        CPPUNIT_ASSERT_EQUAL(qint64(0), MakeDate(u"02.01.07"));
        CPPUNIT_ASSERT_EQUAL(qint64(0), ParseTimeText(u"08:30"));
    }

    void testRoundTripOverManyDays()
    {
        // Every quarter day (and a minute) from 1970 to 2069 reads back from its own display text.
        for (qint64 t = T(1970, 1, 1); t < T(2069, 12, 31); t += 6 * 3600 + 60) {
            const qint64 tMinute = t - t % 60;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(FormatDateTime(tMinute)), tMinute, MakeDateTime(FormatDateTime(tMinute)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(FormatIsoDateTime(tMinute)), tMinute,
                                         ParseIsoDateTime(FormatIsoDateTime(tMinute)));
        }
        for (qint64 t = T(1950, 1, 1, 13); t < T(1970, 1, 1); t += 86400 + 3600) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(FormatIsoDateTime(t)), t, ParseIsoDateTime(FormatIsoDateTime(t)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                "iso date text",
                Std(QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"))),
                Std(FormatIsoDateTime(t)));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDateTimeTextTest, "Foundation");
