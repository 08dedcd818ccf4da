#include "foundation/PeriodText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDateTime>

#include <random>
#include <string>

namespace
{
qint64 T(int nYear, int nMonth, int nDay, int nHour = 0, int nMinute = 0)
{
    return QDateTime(QDate(nYear, nMonth, nDay), QTime(nHour, nMinute), Qt::UTC).toSecsSinceEpoch();
}

struct SValueCase {
    const char* pszName;
    const char16_t* pszText;
    qint64 nExpected;
};
} // namespace

class CPeriodTextTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPeriodTextTest);
    CPPUNIT_TEST(testFormatDateRange);
    CPPUNIT_TEST(testParseDateRangeText);
    CPPUNIT_TEST(testDateRangeGenerated);
    CPPUNIT_TEST(testWorkingTimes);
    CPPUNIT_TEST(testFormatWorkingTimes);
    CPPUNIT_TEST(testDatePeriods);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFormatDateRange()
    {
        struct SCase {
            const char* pszName;
            qint64 tStart, tFinish;
            bool bDateOnly;
            const char* pszExpected;
        };
        const SCase cases[] = {
            {"one whole day", T(2007, 1, 1), T(2007, 1, 2), true, "01.01.07"},
            {"three whole days", T(2007, 1, 1), T(2007, 1, 4), true, "01.01.07-03.01.07"},
            {"times of day", T(2007, 1, 1, 8), T(2007, 1, 1, 17), true, "01.01.07 08:00-01.01.07 17:00"},
            {"whole days with times", T(2007, 1, 1), T(2007, 1, 4), false, "01.01.07 00:00-04.01.07 00:00"},
            {"one day with times", T(2007, 1, 1), T(2007, 1, 2), false, "01.01.07 00:00"},
            {"before 1970", T(1969, 12, 30), T(1970, 1, 1), true, "30.12.69-31.12.69"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected),
                                         FormatDateRange(c.tStart, c.tFinish, c.bDateOnly).toStdString());
    }

    void testParseDateRangeText()
    {
        struct SCase {
            const char* pszName;
            const char16_t* pszText;
            bool bExpected;
            qint64 tStart, tFinish;
        };
        const SCase cases[] = {
            {"one day", u"01.01.07", true, T(2007, 1, 1), T(2007, 1, 2)},
            {"three days", u"01.01.07-03.01.07", true, T(2007, 1, 1), T(2007, 1, 4)},
            {"times of day", u"01.01.07 08:00-01.01.07 17:00", true, T(2007, 1, 1, 8), T(2007, 1, 1, 17)},
            {"backwards", u"03.01.07-01.01.07", false, T(2007, 1, 3), T(2007, 1, 2)},
            {"one day with both dates", u"01.01.07-01.01.07", false, T(2007, 1, 1), T(2007, 1, 2)},
            {"trailing separator", u"01.01.07-", false, T(2007, 1, 1), T(2007, 1, 2)},
            {"empty (not 1 January 1970)", u"", false, 0, 0},
            {"missing zeros", u"1.1.07", false, 0, 0},
            {"invalid finish", u"01.01.07-32.01.07", false, T(2007, 1, 1), 0},
            {"first day of model time", u"01.01.70", false, 0, 86400},
            {"a time on the first day", u"01.01.70 08:00-02.01.70", false, 28800, 172800},
            {"second day of model time", u"02.01.70", true, 86400, 172800},
        };
        for (const SCase& c : cases) {
            qint64 tStart = -1, tFinish = -1;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bExpected, ParseDateRangeText(tStart, tFinish, c.pszText));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.tStart, tStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.tFinish, tFinish);
        }
    }

    // Generated ranges of whole days or of minutes between 1970 and 2069 written plainly
    // (dd.MM.yy, HH:mm, the last day covered after a midnight finish): the text is the one the
    // range formats to, and reading it gives the range back. A start on the first day of
    // model time is refused, whatever the rest of the range.
    void testDateRangeGenerated()
    {
        std::mt19937_64 random(20261218);
        const qint64 tLast = T(2069, 12, 31);
        const auto plain = [](qint64 t, bool bDateOnly) {
            const QDateTime time = QDateTime::fromSecsSinceEpoch(t, Qt::UTC);
            return time.toString(bDateOnly ? QStringLiteral("dd.MM.yy") : QStringLiteral("dd.MM.yy HH:mm"));
        };
        for (int nCase = 0; nCase < 4000; ++nCase) {
            const bool bWholeDays = random() % 2 == 0;
            // Days near both ends of the years that two digits can name, and anywhere between.
            qint64 nDay = 0;
            switch (random() % 4) {
            case 0:
                nDay = qint64(random() % 5);
                break;
            case 1:
                nDay = tLast / 86400 - qint64(random() % 5) - 5;
                break;
            default:
                nDay = qint64(random() % quint64(tLast / 86400 - 5));
                break;
            }
            qint64 tStart = nDay * 86400;
            qint64 tFinish = 0;
            if (bWholeDays) {
                tFinish = tStart + (1 + qint64(random() % 4)) * 86400;
            } else {
                tStart += qint64(random() % 1440) * 60;
                tFinish = tStart + (1 + qint64(random() % (3 * 1440))) * 60;
            }
            const bool bStartMidnight = tStart % 86400 == 0;
            QString strText = plain(tStart, bStartMidnight);
            if (!bStartMidnight || tFinish != tStart + 86400) {
                strText += u'-';
                strText += tFinish % 86400 == 0 ? plain(tFinish - 86400, true) : plain(tFinish, false);
            }
            const std::string strCase = std::to_string(nCase) + " " + strText.toStdString();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strText.toStdString(),
                                         FormatDateRange(tStart, tFinish, true).toStdString());
            qint64 tStartRead = -1, tFinishRead = -1;
            const bool bValid = ParseDateRangeText(tStartRead, tFinishRead, strText);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, tStart >= 86400, bValid);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, tStart, tStartRead);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, tFinish, tFinishRead);
        }
    }

    void testWorkingTimes()
    {
        static const SValueCase cases[] = {
            {"empty", u"", 0},
            {"two shifts", u"08:00-12:00;13:00-17:00", 28800},
            {"two shifts around the day", u"13:00-17:00;08:00-12:00", 28800},
            {"night shift", u"22:00-06:00", 28800},
            {"whole day", u"00:00-24:00", 86400},
            {"equal ends are the whole day", u"08:00-08:00", 86400},
            {"overlap", u"08:00-12:00;11:00-13:00", -1},
            {"out of order", u"08:00-12:00;13:00-17:00;10:00-11:00", -1},
            {"missing zero", u"8:00-12:00", -1},
            {"trailing separator", u"08:00-12:00;", -1},
            {"start without end", u"08:00", -1},
            {"start at 24:00", u"24:00-08:00", -1},
            {"end past the day", u"08:00-25:00", -1},
            {"blank", u"08:00 -12:00", -1},
        };
        for (const SValueCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, ParseWorkingTimesText(c.pszText));
    }

    void testFormatWorkingTimes()
    {
        static const SValueCase cases[] = {
            {"empty", u"", 0},
            {"two shifts", u"08:00-12:00;13:00-17:00", 28800},
            {"night shift over midnight", u"22:00-06:00", 28800},
            {"24 hours from midnight", u"00:00-00:00", 86400},
            {"24 hours from eight", u"08:00-08:00", 86400},
            {"until midnight", u"22:00-24:00", 7200},
            {"until midnight written as 00:00", u"22:00-00:00", 7200},
            {"an empty item ends the text", u"08:00-12:00;;13:00-17:00", 14400},
            {"a bad item counts nothing", u"8:00-12:00;13:00-17:00", 14400},
            {"a start without end", u"08:00;13:00-17:00", 14400},
            {"minutes past 59", u"08:00-08:60", 0},
        };
        for (const SValueCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, FormatWorkingTimes(c.pszText));
        // A valid day text counts what the validating parser counts.
        for (const char16_t* pszText : {u"08:00-12:00;13:00-17:00", u"22:00-06:00", u"08:00-08:00", u"00:00-24:00"})
            CPPUNIT_ASSERT_EQUAL(ParseWorkingTimesText(pszText), FormatWorkingTimes(pszText));
    }

    void testDatePeriods()
    {
        static const SValueCase cases[] = {
            {"range with note and a day", u"24.12.07-26.12.07/Christmas;31.12.07", 345600},
            {"descending", u"31.12.07;24.12.07-26.12.07/Christmas", -1},
            {"one day with both dates", u"24.12.07-24.12.07", -1},
            {"empty", u"", 0},
            {"touching days", u"24.12.07;25.12.07", 172800},
            {"overlap", u"24.12.07-26.12.07;26.12.07", -1},
            {"empty note", u"24.12.07/", -1},
            {"invalid day", u"31.02.07", -1},
            {"range backwards", u"26.12.07-24.12.07", -1},
            {"years below 70 are 20xx", u"31.12.69-01.01.70", -1},
            {"over the new year", u"31.12.68-01.01.69/Silvester", 172800},
        };
        for (const SValueCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, ParseDatePeriodsText(c.pszText));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPeriodTextTest, "Foundation");
