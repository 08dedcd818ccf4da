#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDate>

#include <iterator>
#include <random>
#include <stdexcept>
#include <string>

// The ISO texts are written digit by digit; the general formatter with the same format is
// the plain computation they must equal, over the whole range of years they accept.
class CIsoDateTextTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CIsoDateTextTest);
    CPPUNIT_TEST(testEqualsGeneralFormatter);
    CPPUNIT_TEST(testRangeEnds);
    CPPUNIT_TEST(testParsersAgainstPlainReading);
    CPPUNIT_TEST_SUITE_END();

    static qint64 First() { return DaysFromCivil(1, 1, 1) * SECONDS_PER_DAY; }
    static qint64 End() { return DaysFromCivil(10000, 1, 1) * SECONDS_PER_DAY; }

    static void Check(qint64 t)
    {
        const std::string strAt = std::to_string(t);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt, FormatDate(t, u"%Y-%m-%dT%H:%M:%S").toStdString(),
                                     FormatIsoDateTime(t).toStdString());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt, FormatDate(t, u"%Y-%m-%d").toStdString(), FormatIsoDate(t).toStdString());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strAt, FormatDate(t, u"%H:%M:%S").toStdString(), FormatIsoTime(t).toStdString());
    }

public:
    void testEqualsGeneralFormatter()
    {
        std::mt19937_64 random(22);
        std::uniform_int_distribution<qint64> anyTime(First(), End() - 1);
        std::uniform_int_distribution<qint64> nearEpoch(-5LL * 365 * SECONDS_PER_DAY, 80LL * 365 * SECONDS_PER_DAY);
        for (int i = 0; i < 20000; ++i) {
            Check(anyTime(random));
            Check(nearEpoch(random));
        }
        for (const qint64 t : {First(), First() + 59, End() - 1, qint64(0), qint64(-1), qint64(951782400)})
            Check(t);
    }

    // Generated texts near the two forms (digits and separators changed, days past the month's
    // end, leap days, year 0, hours 24, characters beyond ASCII, other lengths) read by the
    // parsers, from UTF-16 and from UTF-8 bytes, against a plain reading with QDate.
    void testParsersAgainstPlainReading()
    {
        std::mt19937 random(1531);
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        static const char16_t kOdd[] = {u'/', u'+',      u' ',      u'x',      u'T',     u':',
                                        u'-', u'\u0660', u'\uFF11', u'\u00E4', u'\u0130'};
        for (int i = 0; i < 40000; ++i) {
            // Month ends and leap days of century years are asked for often.
            static const int kEdgeYears[] = {1, 4, 100, 400, 1600, 1700, 1900, 2000, 2100, 2400, 9996, 9999};
            const int nWay = pick(8);
            const int nYear = nWay == 0   ? pick(10000)
                              : nWay == 1 ? kEdgeYears[pick(int(std::size(kEdgeYears)))]
                                          : 1900 + pick(200);
            QString strText = QStringLiteral("%1-%2-%3T%4:%5:%6")
                                  .arg(nYear, 4, 10, QLatin1Char('0'))
                                  .arg(pick(14), 2, 10, QLatin1Char('0'))
                                  .arg(pick(2) == 0 ? 28 + pick(4) : pick(33), 2, 10, QLatin1Char('0'))
                                  .arg(pick(26), 2, 10, QLatin1Char('0'))
                                  .arg(pick(62), 2, 10, QLatin1Char('0'))
                                  .arg(pick(62), 2, 10, QLatin1Char('0'));
            if (pick(3) == 0)
                strText[10] = u' ';
            for (int n = pick(4) == 0 ? 1 + pick(2) : 0; n > 0; --n)
                strText[pick(19)] = QChar(kOdd[pick(int(std::size(kOdd)))]);
            if (pick(10) == 0)
                strText.insert(pick(20), QChar(u'0' + pick(10)));
            if (pick(10) == 0)
                strText.remove(pick(19), 1);
            const bool bDateOnly = pick(3) == 0;
            if (bDateOnly)
                strText.truncate(pick(5) == 0 ? pick(12) : 10);
            const QByteArray bytes = strText.toUtf8();
            const QLatin1StringView strBytes(bytes.constData(), bytes.size());
            const std::string strCase = bytes.toStdString();
            if (bDateOnly) {
                // The date stands in the first ten characters.
                const qint64 tExpected =
                    strText.size() < 10 ? 0 : PlainDateTime(strText.left(10) + QStringLiteral("T00:00:00"));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, tExpected, ParseIsoDate(QStringView(strText)));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, tExpected, ParseIsoDate(strBytes));
            } else {
                const qint64 tExpected = PlainDateTime(strText);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, tExpected, ParseIsoDateTime(QStringView(strText)));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, tExpected, ParseIsoDateTime(strBytes));
            }
        }
    }

    // "YYYY-MM-DDTHH:MM:SS" (or a blank for the "T"), years from 1, read field by field.
    static qint64 PlainDateTime(const QString& strText)
    {
        if (strText.size() != 19)
            return 0;
        for (int i = 0; i < 19; ++i) {
            const char16_t c = strText[i].unicode();
            const bool bOk = i == 4 || i == 7     ? c == u'-'
                             : i == 10            ? c == u'T' || c == u' '
                             : i == 13 || i == 16 ? c == u':'
                                                  : c >= u'0' && c <= u'9';
            if (!bOk)
                return 0;
        }
        const auto field = [&strText](int nAt, int nWidth) { return strText.mid(nAt, nWidth).toInt(); };
        const QDate date(field(0, 4), field(5, 2), field(8, 2));
        if (field(0, 4) < 1 || !date.isValid() || field(11, 2) > 23 || field(14, 2) > 59 || field(17, 2) > 59)
            return 0;
        return (date.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * 86400 + field(11, 2) * 3600 +
               field(14, 2) * 60 + field(17, 2);
    }

    void testRangeEnds()
    {
        CPPUNIT_ASSERT_EQUAL(std::string("0001-01-01T00:00:00"), FormatIsoDateTime(First()).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("9999-12-31T23:59:59"), FormatIsoDateTime(End() - 1).toStdString());
        CPPUNIT_ASSERT_THROW(FormatIsoDateTime(First() - 1), std::invalid_argument);
        CPPUNIT_ASSERT_THROW(FormatIsoDate(End()), std::invalid_argument);
        CPPUNIT_ASSERT_THROW(FormatIsoTime(End()), std::invalid_argument);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CIsoDateTextTest, "Foundation");
