#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "tests/ProcessLocale.h"

#include <climits>
#include <cppunit/extensions/HelperMacros.h>

#include <QLocale>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <locale.h>
#include <random>
#include <string>

namespace
{
std::string Std(const QString& str)
{
    return str.toStdString();
}
} // namespace

class CNumberTextTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CNumberTextTest);
    CPPUNIT_TEST(testDotLocale);
    CPPUNIT_TEST(testCommaLocale);
    CPPUNIT_TEST(testParseDecimalText);
    CPPUNIT_TEST(testReadRunTimeDouble);
    CPPUNIT_TEST(testReadRunTimeDoubleAsStrtod);
    CPPUNIT_TEST(testReadLeadingInt);
    CPPUNIT_TEST(testTextHelpers);
    CPPUNIT_TEST_SUITE_END();

public:
    void testDotLocale()
    {
        CProcessLocale locale(false);
        CheckRounding();
        CheckNumberTexts();
    }

    void testCommaLocale()
    {
        CProcessLocale locale(true);
        CheckRounding();
        CheckNumberTexts();
        CPPUNIT_ASSERT_EQUAL_MESSAGE("comma in a comma locale", 1.5, ParseDecimalText(u"1,5"));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("point in a comma locale", 1.5, ParseDecimalText(u"1.5"));
    }

    void CheckRounding()
    {
        struct SCase {
            const char* pszName;
            double x;
            int nDecimals;
            double dExpected;
        };
        static const SCase cases[] = {
            {"half up", 2.25, 1, 2.3},
            {"half of a negative away from zero", -2.25, 1, -2.3},
            {"two decimals", 0.125, 2, 0.13},
            {"carry into the integer part", 99.96, 1, 100.0},
            {"zero", 0.0, 2, 0.0},
            {"below half", 2.24, 1, 2.2},
            {"no decimals", 2.5, 0, 3.0},
            {"negative no decimals", -2.5, 0, -3.0},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dExpected, RoundDouble(c.x, c.nDecimals));
        // Over generated values and every decimal count, the plain form with pow.
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> value(-1e7, 1e7);
        for (int n = 0; n < 20000; ++n) {
            const double x = value(random) / static_cast<double>(1 << (n % 20));
            const int nDecimals = n % 30 - 4;
            double s = x * std::pow(10.0, nDecimals + 1);
            s += x >= 0 ? 5.0 : -5.0;
            const double dExpected = std::trunc(s / 10.0) / std::pow(10.0, nDecimals);
            const double dActual = RoundDouble(x, nDecimals);
            CPPUNIT_ASSERT_MESSAGE(std::to_string(x) + " " + std::to_string(nDecimals),
                                   dExpected == dActual || (std::isnan(dExpected) && std::isnan(dActual)));
        }
        // A whole number of seconds below 2^49 either way rounds to itself with no decimals
        // (the task moves take such a duration as it is).
        constexpr qint64 nExact = qint64(1) << 49;
        std::uniform_int_distribution<qint64> seconds(-nExact + 1, nExact - 1);
        for (int n = 0; n < 20000; ++n) {
            const qint64 nSeconds =
                n < 4 ? (n % 2 ? 1 : -1) * (n < 2 ? nExact - 1 : qint64(0)) : seconds(random) >> (n % 48);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nSeconds), nSeconds,
                                         qint64(RoundDouble(double(nSeconds) * 1.0, 0)));
        }
    }

    void CheckNumberTexts()
    {
        struct SCase {
            const char* pszName;
            QString strActual;
            const char* pszExpected;
        };
        const SCase cases[] = {
            {"tenth", DoubleToText(0.1), "0.1"},
            {"whole number without point", DoubleToText(100), "100"},
            {"third to 15 digits", DoubleToText(1.0 / 3.0), "0.333333333333333"},
            {"15 significant digits", DoubleToText(123456789012345.6), "123456789012346"},
            {"small value not in exponent form", DoubleToText(0.00001), "0.00001"},
            {"1e15 keeps its point", DoubleToText(1e15), "1000000000000000."},
            {"1e-11 is zero and a point", DoubleToText(1e-11), "0."},
            {"negative", DoubleToText(-2.5), "-2.5"},
            {"negative zero", DoubleToText(-0.0), "0"},
            {"tiny negative shows no sign", DoubleToText(-1e-11), "0."},
            {"small negative", DoubleToText(-0.00001), "-0.00001"},
            {"negative infinity keeps its sign", DoubleToText(-std::numeric_limits<double>::infinity()), "-inf"},
            {"two decimals of a tiny negative", FormatTwoDecimals(-0.001), "0.00"},
            {"value with unit", FormatValueWithUnit(12.5, u"h"), "12.5 h"},
            {"value without unit", FormatValueWithUnit(12.5), "12.5"},
            {"signed positive", FormatSignedValue(2), "+2"},
            {"signed zero", FormatSignedValue(0), "0"},
            {"signed negative", FormatSignedValue(-1.5), "-1.5"},
            {"signed double zero is empty", FormatSignedDouble(0), ""},
            {"signed double positive", FormatSignedDouble(2.5), "+2.5"},
            {"signed double negative", FormatSignedDouble(-2.5), "-2.5"},
            {"groups of millions", FormatTwoDecimals(1234567.5, {}, true), "1 234 567.50"},
            {"no group below a thousand", FormatTwoDecimals(123.4, {}, true), "123.40"},
            {"negative groups", FormatTwoDecimals(-12345.67, {}, true), "-12 345.67"},
            {"minus counts like a digit", FormatTwoDecimals(-123456.78, {}, true), "- 123 456.78"},
            {"two decimals with unit", FormatTwoDecimals(1234.5, u"EUR"), "1234.50 EUR"},
            {"signed two decimals", FormatSignedTwoDecimals(1234.5), "+1 234.50"},
            {"signed two decimals zero", FormatSignedTwoDecimals(0), ""},
            {"signed two decimals negative", FormatSignedTwoDecimals(-5), "-5.00"},
            {"share below one never 100", FormatPercentValue(0.9996, u"%", 1), "99 %"},
            {"whole share", FormatPercentValue(1.0, {}, 1), "100"},
            {"unrounded percent", FormatPercentValue(0.5, {}, -1), "50"},
            {"percent rounded to two", FormatPercentValue(0.123456, u"%", 2), "12.35 %"},
            {"tiny negative percent", FormatPercentValue(-0.000001, {}, 1), "0"},
            {"one decimal of zero", FormatOneDecimal(0), ""},
            {"one decimal small", FormatOneDecimal(0.04), "<0.1"},
            {"one decimal small with plus", FormatOneDecimal(0.04, true), "+<0.1"},
            {"one decimal small negative", FormatOneDecimal(-0.04, true), "<0.1"},
            {"one decimal rounded with plus", FormatOneDecimal(1.25, true), "+1.3"},
            {"one decimal negative", FormatOneDecimal(-1.25), "-1.3"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected), Std(c.strActual));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("string unit", Std(QStringLiteral("40 ") + LoadResourceStringOrId(24950)),
                                     Std(FormatValueWithStringUnit(40)));
    }

    void testParseDecimalText()
    {
        struct SCase {
            const char* pszName;
            const char16_t* pszText;
            double dExpected;
        };
        static const SCase cases[] = {
            {"point", u"1.5", 1.5},
            {"comma", u"1,5", 1.5},
            {"blanks, sign and unit", u"  -2,25 h", -2.25},
            {"plus sign", u"+3", 3.0},
            {"number before a unit", u"12 h", 12.0},
            {"leading point", u".5", 0.5},
            {"exponent", u"2.5e2", 250.0},
            {"second comma ends the number", u"1,234,5", 1.234},
            {"no number", u"abc", 0.0},
            {"empty", u"", 0.0},
            {"two signs", u"--1", 0.0},
            {"out of range", u"1e999", 0.0},
            {"negative out of range", u"-1e999", 0.0},
            {"infinity is no number", u"inf", 0.0},
            {"not a number", u"nan", 0.0},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dExpected, ParseDecimalText(c.pszText));
    }

    // The C run time's strtod in the "C" locale, also where the process's locale writes ",".
    void testReadRunTimeDouble()
    {
        const double dInf = std::numeric_limits<double>::infinity();
        struct SCase {
            const char* pszName;
            const char16_t* pszText;
            double dExpected;
        };
        static const SCase cases[] = {
            {"point", u"2.5", 2.5},
            {"comma ends the number", u"1,5", 1.0},
            {"white space and sign", u" \t-3.25x", -3.25},
            {"plus sign", u"+7", 7.0},
            {"leading point", u".5", 0.5},
            {"exponent", u"2.5e2", 250.0},
            {"exponent without digits", u"4e", 4.0},
            {"no number", u"abc", 0.0},
            {"empty", u"", 0.0},
            {"two signs", u"+-1", 0.0},
            {"infinity", u"inf", dInf},
            {"infinity in full", u"Infinity", dInf},
            {"infinity and more", u"INFx", dInf},
            {"negative infinity", u"-inf", -dInf},
            {"hexadecimal", u"0x10", 16.0},
            {"hexadecimal in capitals", u"0X1A", 26.0},
            {"negative hexadecimal", u" -0x10", -16.0},
            {"hexadecimal fraction", u"0x.8", 0.5},
            {"binary exponent", u"0x1p4", 16.0},
            {"\"0x\" without digits reads the 0", u"0xg", 0.0},
            {"overflow", u"1e999", dInf},
            {"negative overflow", u"-1e999", -dInf},
            {"underflow", u"1e-999", 0.0},
            {"hexadecimal overflow", u"0x1p99999", dInf},
        };
        for (const bool bComma : {false, true}) {
            CProcessLocale locale(bComma);
            for (const SCase& c : cases)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dExpected, ReadRunTimeDouble(c.pszText));
            CPPUNIT_ASSERT(std::isnan(ReadRunTimeDouble(u"nan")));
            CPPUNIT_ASSERT(std::isnan(ReadRunTimeDouble(u" NaN(1)")));
        }
    }

    // Generated number texts (blanks, signs, "0x", digits, a point, exponents with signs
    // repeated and digits beyond any range, trailing letters) read as strtod in the "C" locale
    // reads them, bit for bit; first the hexadecimal exponents whose second sign ends the number.
    void testReadRunTimeDoubleAsStrtod()
    {
        const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        CPPUNIT_ASSERT(cLocale != locale_t(nullptr));
        const auto check = [cLocale](const std::string& strText) {
            const double dStrtod = strtod_l(strText.c_str(), nullptr, cLocale);
            const double dRead = ReadRunTimeDouble(QString::fromLatin1(strText));
            const bool bSame = std::isnan(dStrtod) ? std::isnan(dRead)
                                                   : std::memcmp(&dStrtod, &dRead, sizeof dRead) == 0;
            CPPUNIT_ASSERT_MESSAGE(strText + ": " + std::to_string(dRead) + ", strtod " + std::to_string(dStrtod),
                                   bSame);
        };
        for (const char* pszText : {"0x1p+-1", "0x1.8p+-3", "0x1p+-11111101111111111", "0x1p-+1", "0x1p--1", "0x1p++1",
                                    "0x1p", "0x1p+", "0x1P-x", "0x1e+-1", "1e+-1"})
            check(pszText);
        std::mt19937 random(20261225);
        const auto pick = [&random](std::initializer_list<const char*> choices) {
            return std::string(choices.begin()[random() % choices.size()]);
        };
        const auto digits = [&random](const char* pszDigits, int nMax) {
            std::string strDigits;
            for (int n = int(random() % unsigned(nMax + 1)); n > 0; --n)
                strDigits += pszDigits[random() % std::strlen(pszDigits)];
            return strDigits;
        };
        for (int nText = 0; nText < 20000; ++nText) {
            std::string strText = pick({"", "", " ", "\t\n "}) + pick({"", "", "+", "-", "+-"});
            const bool bHex = random() % 2;
            if (random() % 20 == 0) {
                strText += pick({"inf", "INFINITY", "infin", "nan", "NaN(12)", "nan("});
            } else {
                strText += bHex ? pick({"0x", "0X"}) : std::string();
                const char* pszDigits = bHex ? "0123456789abcdefABCDEF" : "0123456789";
                strText += pick({"", "0", "000000000000000000000"}) + digits(pszDigits, 30);
                if (random() % 2)
                    strText += "." + pick({"", "0000000000000000000000000"}) + digits(pszDigits, 30);
                if (random() % 3 != 0) {
                    strText += bHex ? pick({"p", "P", "e"}) : pick({"e", "E", "p"});
                    strText += pick({"", "+", "-", "+-", "-+", "--", "++"});
                    strText += pick({"", "0", "1", "3", "1022", "1074", "1075", "1076", "1024", "308", "324", "400"}) +
                               digits("0123456789", random() % 4 == 0 ? 25 : 2);
                }
            }
            strText += pick({"", "", "x", "p1", ".5", " 7"});
            check(strText);
        }
        freelocale(cLocale);
    }

    // Every integer text the program reads the run-time library's way goes through this one
    // reader: switches, registry lists, server references, list cells, import columns.
    void testReadLeadingInt()
    {
        struct SCase {
            const char* pszName;
            const char16_t* pszText;
            int nExpected;
        };
        static const SCase cases[] = {
            {"digits", u"42", 42},
            {"blanks and tab before", u" \t 42abc", 42},
            {"negative", u"-1", -1},
            {"plus", u"+7", 7},
            {"sign alone", u"-", 0},
            {"blank after the sign ends it", u"- 5", 0},
            {"no digits", u"x5", 0},
            {"empty", u"", 0},
            {"largest", u"2147483647", INT_MAX},
            {"beyond the largest", u"99999999999999999999", INT_MAX},
            {"smallest", u"-2147483648", INT_MIN},
            {"beyond the smallest", u"-99999999999999999999", INT_MIN},
            {"decimal point ends it", u"3.9", 3},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, ReadLeadingInt(c.pszText));
    }

    void testTextHelpers()
    {
        struct SCase {
            const char* pszName;
            QString strActual;
            const char* pszExpected;
        };
        const SCase cases[] = {
            {"exactly n characters get dots", TruncateTextEllipsis(QStringLiteral("abc"), 3), "abc..."},
            {"shorter text unchanged", TruncateTextEllipsis(QStringLiteral("ab"), 3), "ab"},
            {"longer text cut", TruncateTextEllipsis(QStringLiteral("abcdef"), 3), "abc..."},
            {"equal lines collapse", CollapseRepeatedLine(QStringLiteral("Task\nTask")), "Task"},
            {"different lines stay", CollapseRepeatedLine(QStringLiteral("Task\nPack")), "Task\nPack"},
            {"single line stays", CollapseRepeatedLine(QStringLiteral("Task")), "Task"},
            {"three lines stay", CollapseRepeatedLine(QStringLiteral("a\na\na")), "a\na\na"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected), Std(c.strActual));

        struct SWbsCase {
            const char16_t* pszText;
            int nExpected;
        };
        static const SWbsCase wbsCases[] = {
            {u"1.2.15", 15},        {u"7", 7},     {u"1.2.", -1}, {u"", -1},
            {u"1.2a", -1},          {u"1.-2", -1}, {u"1. 2", -1}, {u"2147483647", 2147483647},
            {u"1.99999999999", -1},
        };
        for (const SWbsCase& c : wbsCases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(QString::fromUtf16(c.pszText)), c.nExpected,
                                         ParseWbsLastNumber(c.pszText));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CNumberTextTest, "Foundation");
