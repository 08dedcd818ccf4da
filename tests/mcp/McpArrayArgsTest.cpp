#include "McpTestJson.h"

#include "BaseMcp/McpArrayArgs.h"
#include "foundation/McpText.h"

#include <cppunit/extensions/HelperMacros.h>

#include <cmath>
#include <limits>
#include <random>

class CMcpArrayArgsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpArrayArgsTest);
    CPPUNIT_TEST(testStringArrays);
    CPPUNIT_TEST(testIntArrays);
    CPPUNIT_TEST(testTruncate);
    CPPUNIT_TEST(testTruncateGenerated);
    CPPUNIT_TEST(testPathCheck);
    CPPUNIT_TEST(testAddStringList);
    CPPUNIT_TEST_SUITE_END();

public:
    void testStringArrays()
    {
        static const struct {
            const char* pszArgs;
            bool bOk;
            const char* pszRead; // the elements read, joined by "|"
        } cases[] = {
            {R"({"ids": ["a", "b"]})", true, "a|b"},
            {R"({"ids": []})", true, ""},
            {R"({"ids": ["a", 3, "b"]})", false, "a"},
            {R"({"ids": [null]})", false, ""},
            {R"({"ids": [["a"]]})", false, ""},
            {R"({"ids": ["x", {"a": 1}]})", false, "x"},
            {R"({"ids": null})", false, ""},
            {R"({"ids": {"0": "a"}})", false, ""},
            {R"({"ids": "a"})", false, ""},
            {R"({"other": ["a"]})", false, ""},
            {R"(["a"])", false, ""},
            {R"({"ids": ["ä", ""]})", true, "ä|"},
        };
        for (const auto& c : cases) {
            QStringList strings{QStringLiteral("stale")};
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArgs, c.bOk, McpArgStringArray(J(c.pszArgs), u"ids", strings));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArgs, std::string(c.pszRead), Std(strings.join(QLatin1Char('|'))));
        }
    }

    void testIntArrays()
    {
        static const struct {
            const char* pszArgs;
            bool bOk;
            std::vector<int> read;
        } cases[] = {
            {R"({"ids": [2.9, -1.5]})", true, {2, -1}},
            {R"({"ids": [1, 2, 3]})", true, {1, 2, 3}},
            {R"({"ids": []})", true, {}},
            {R"({"ids": [5, "6", 7]})", false, {5}},
            {R"({"ids": [true]})", false, {}},
            {R"({"ids": [1, null]})", false, {1}},
            {R"({"ids": [1, [2]]})", false, {1}},
            {R"({"ids": [2147483647, -2147483648]})", true, {2147483647, -2147483647 - 1}},
            {R"({"ids": [4, 2147483648]})", false, {4}},
            {R"({"ids": [-2147483649]})", false, {}},
            {R"({"ids": [1e300]})", false, {}},
            {R"({"ids": [-0.99, 2147483647.9]})", true, {0, 2147483647}},
            {R"({"ids": null})", false, {}},
            {R"({"ids": {"a": 1}})", false, {}},
            {R"({"other": [1]})", false, {}},
        };
        for (const auto& c : cases) {
            CArray<int> values;
            values.Add(99);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArgs, c.bOk, McpArgIntArray(J(c.pszArgs), u"ids", values));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArgs, qsizetype(c.read.size()), values.GetSize());
            for (size_t n = 0; n < c.read.size(); ++n)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszArgs, c.read[n], values.GetAt(qsizetype(n)));
        }
    }

    void testTruncate()
    {
        static const struct {
            const char* pszValue;
            bool bInt;
            int nInt;
            bool bInt64;
            qint64 nInt64;
        } cases[] = {
            {"3", true, 3, true, 3},
            {"-3.7", true, -3, true, -3},
            {"3000000000", false, 0, true, 3000000000LL},
            {"-2147483648.5", true, std::numeric_limits<int>::min(), true, -2147483648LL},
            {"9223372036854775807", false, 0, true, std::numeric_limits<qint64>::max()},
            {"9223372036854775808", false, 0, false, 0},
            {"18446744073709551615", false, 0, false, 0},
            {"-9223372036854775808", false, 0, true, std::numeric_limits<qint64>::min()},
            {"9.3e18", false, 0, false, 0},
            {"-9.3e18", false, 0, false, 0},
            {"\"5\"", false, 0, false, 0},
            {"null", false, 0, false, 0},
            {"true", false, 0, false, 0},
        };
        for (const auto& c : cases) {
            const CMcpJson value = J(c.pszValue);
            int nInt = 77;
            qint64 nInt64 = 77;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszValue, c.bInt, McpJsonTruncate(value, nInt));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszValue, c.bInt ? c.nInt : 77, nInt);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszValue, c.bInt64, McpJsonTruncate(value, nInt64));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszValue, c.bInt64 ? c.nInt64 : qint64(77), nInt64);
        }
    }

    // Doubles around the 32-bit range against a check in long double arithmetic.
    void testTruncateGenerated()
    {
        std::mt19937_64 rng(107);
        std::uniform_real_distribution<double> spread(-4.5e9, 4.5e9);
        for (int n = 0; n < 5000; ++n) {
            double d = spread(rng);
            if (n % 4 == 0)
                d = std::ldexp(1.0, 31) + double(int(rng() % 5) - 2) + (rng() % 2 ? 0.5 : 0.0);
            if (n % 4 == 1)
                d = -d;
            const CMcpJson value = CMcpJson::number(d);
            const long double t = std::trunc((long double)d);
            const bool bFits = t >= -2147483648.0L && t <= 2147483647.0L;
            int nValue = 0;
            CPPUNIT_ASSERT_EQUAL(bFits, McpJsonTruncate(value, nValue));
            if (bFits)
                CPPUNIT_ASSERT_EQUAL((long double)nValue, t);
        }
    }

    void testPathCheck()
    {
        static const struct {
            const char16_t* pszPath;
            const char16_t* pszExtension;
            unsigned nMessage; // 0: passes
        } cases[] = {
            {u"/home/a/plan.kpj", u".kpj", 0},
            {u"/home/a/PLAN.KPJ", u".kpj", 0},
            {u"/home/a/Plan.Xml", u".xml", 0},
            {u"/x.kpp", u".kpp", 0},
            {u"/home/a/plan.kpp", u".kpj", 34419},
            {u"/home/a/plan.kpj.bak", u".kpj", 34419},
            {u"/home/a/plankpj", u".kpj", 34419},
            {u"plan.kpj", u".kpj", 34418},
            {u"./plan.kpj", u".kpj", 34418},
            {u"~/plan.kpj", u".kpj", 34418},
            {u"C:\\plans\\plan.kpj", u".kpj", 34418},
            {u"C:/plans/plan.kpj", u".kpj", 34418},
            {u"\\\\server\\share\\plan.kpj", u".kpj", 34418},
            {u"", u".kpj", 34418},
            {u"/", u".kpj", 34418},
        };
        for (const auto& c : cases) {
            QString strPath = QString::fromUtf16(c.pszPath);
            const QString strGiven = strPath;
            QString strMessage;
            const bool bOk = McpAbsolutePathCheck(strPath, c.pszExtension, strMessage);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strGiven), c.nMessage == 0, bOk);
            CPPUNIT_ASSERT_EQUAL(Std(strGiven), Std(strPath));
            QString strExpected;
            if (c.nMessage == 34418)
                strExpected = CMcpText::Format(34418, strGiven);
            else if (c.nMessage == 34419)
                strExpected = CMcpText::Format(34419, QString::fromUtf16(c.pszExtension), strGiven);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strGiven), Std(strExpected), Std(strMessage));
        }
        // A NUL would cut the path short at the file system.
        QString strPath = QStringLiteral("/home/a/x");
        strPath += QChar(u'\0');
        strPath += QStringLiteral("plan.kpj");
        QString strMessage;
        CPPUNIT_ASSERT(!McpAbsolutePathCheck(strPath, u".kpj", strMessage));
        CPPUNIT_ASSERT_EQUAL(Std(CMcpText::Format(34418, strPath)), Std(strMessage));
    }

    void testAddStringList()
    {
        CMcpJson object = J(R"({"path": "/a.kpj"})");
        McpJsonAddStringList(object, "note", QStringList());
        CPPUNIT_ASSERT_EQUAL(std::string(R"({"path":"/a.kpj"})"), Std(McpJsonSerialize(object)));
        McpJsonAddStringList(object, "skipped", {QStringLiteral("/b.kpj"), QStringLiteral("c \"d\""), QString()});
        CPPUNIT_ASSERT_EQUAL(std::string(R"({"path":"/a.kpj","skipped":["/b.kpj","c \"d\"",""]})"),
                             Std(McpJsonSerialize(object)));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpArrayArgsTest, "McpLayer");
