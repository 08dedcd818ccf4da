// Dates of the delimited-text import read by their format: generated dates written in each
// format by the test and read back, and week formats checked against QDate's ISO weeks.
#include "foundation/DateTimeText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDate>
#include <QRandomGenerator>

namespace
{

// Model time of a day and time, through QDate (an independent calendar).
qint64 ModelTime(const QDate& date, int nHour, int nMinute)
{
    return QDate(1970, 1, 1).daysTo(date) * 86400 + nHour * 3600 + nMinute * 60;
}

QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The text of a date in a format, token by token.
QString FormatByTokens(const QString& strFormat, const QDate& date, int nHour, int nMinute)
{
    QString strText = strFormat;
    strText.replace(QStringLiteral("YYYY"), QString::number(date.year()));
    strText.replace(QStringLiteral("YY"), TwoDigits(date.year() % 100));
    strText.replace(QStringLiteral("MM"), TwoDigits(date.month()));
    strText.replace(QStringLiteral("DD"), TwoDigits(date.day()));
    strText.replace(QStringLiteral("hh"), TwoDigits(nHour));
    strText.replace(QStringLiteral("mm"), TwoDigits(nMinute));
    return strText;
}

} // namespace

class CDateTimeByFormatTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDateTimeByFormatTest);
    CPPUNIT_TEST(testRefusedTexts);
    CPPUNIT_TEST(testGeneratedDates);
    CPPUNIT_TEST(testGeneratedWeeks);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRefusedTexts()
    {
        static const struct {
            const char* pszName;
            const char* pszText;
            const char* pszFormat;
        } cases[] = {
            {"day 32", "32.01.24", "DD.MM.YY"},  {"month 13", "01.13.24", "DD.MM.YY"},
            {"letters", "ab.01.24", "DD.MM.YY"}, {"week 0", "2024-00", "YYYY-WW"},
            {"week 54", "2024-54", "YYYY-WW"},   {"empty", "", "DD.MM.YY hh:mm"},
        };
        for (const auto& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.pszName, qint64(0),
                ParseDateTimeByFormat(QString::fromLatin1(c.pszText), QString::fromLatin1(c.pszFormat)));
        }
    }

    void testGeneratedDates()
    {
        static const char* const formats[] = {"DD.MM.YY hh:mm", "DD.MM.YYYY", "YYYY-MM-DD hh:mm", "MM/DD/YYYY hh:mm",
                                              "hh:mm DD.MM.YY"};
        QRandomGenerator random(1207);
        for (int nCase = 0; nCase < 2000; ++nCase) {
            const QString strFormat = QString::fromLatin1(formats[nCase % std::size(formats)]);
            // Two-digit years stand for 1970-2069.
            const QDate date = QDate(1970, 1, 1).addDays(random.bounded(0, 36500));
            const bool bTime = strFormat.contains(u"hh");
            const int nHour = bTime ? random.bounded(0, 24) : 0;
            const int nMinute = bTime ? random.bounded(0, 60) : 0;
            const QString strText = FormatByTokens(strFormat, date, nHour, nMinute);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString() + " / " + strFormat.toStdString(),
                                         ModelTime(date, nHour, nMinute), ParseDateTimeByFormat(strText, strFormat));
        }
    }

    // A week format gives a day of that ISO week of the year (QDate::weekNumber); from the
    // second week on it is the week's Monday, so that a week start moves it to a weekday.
    void testGeneratedWeeks()
    {
        for (int nYear = 1990; nYear <= 2060; ++nYear) {
            // 28 December always lies in the last ISO week of its year.
            const int nWeeks = QDate(nYear, 12, 28).weekNumber();
            for (int nWeek = 1; nWeek <= nWeeks; ++nWeek) {
                const QString strText = QStringLiteral("%1-%2").arg(nYear).arg(TwoDigits(nWeek));
                const qint64 t = ParseDateTimeByFormat(strText, u"YYYY-WW");
                const QDate date = QDate(1970, 1, 1).addDays(t / 86400);
                int nWeekYear = 0;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), nWeek, date.weekNumber(&nWeekYear));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), nYear, nWeekYear);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), qint64(0), t % 86400);
                if (nWeek >= 2)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strText.toStdString(), 1, date.dayOfWeek());
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDateTimeByFormatTest, "Foundation");
