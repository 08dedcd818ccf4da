#include "server/JsonInteger.h"

#include <cpprest/json.h>

#include <cppunit/extensions/HelperMacros.h>

#include <limits>
#include <random>
#include <string>

using web::json::value;

// Integers of the server's answers: numbers of an integral value in any written form.
class CJsonIntegerTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CJsonIntegerTest);
    CPPUNIT_TEST(testForms);
    CPPUNIT_TEST(testGeneratedNumbers);
    CPPUNIT_TEST_SUITE_END();

public:
    void testForms()
    {
        struct SCase {
            const char* pszName;
            const char* pszJson;
            bool bInteger;
            int nValue;
        };
        static const SCase cases[] = {
            {"plain", "5", true, 5},
            {"fraction form", "5.0", true, 5},
            {"exponent form", "5e0", true, 5},
            {"negative fraction form", "-12.000", true, -12},
            {"fraction", "3.5", false, 0},
            {"text", "\"5\"", false, 0},
            {"boolean", "true", false, 0},
            {"largest int", "2147483647.0", true, 2147483647},
            {"beyond int", "2147483648", false, 0},
            {"below int", "-2147483649.0", false, 0},
            {"beyond 64 bits", "1e300", false, 0},
        };
        for (const SCase& c : cases) {
            const std::optional<int> nValue = JsonInteger(value::parse(c.pszJson));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bInteger, nValue.has_value());
            if (c.bInteger)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nValue, *nValue);
        }
        const value object = value::parse(R"({"id": 7.0, "name": 7, "x": 7.25})");
        CPPUNIT_ASSERT(JsonIntegerMember(object, "id") == 7);
        CPPUNIT_ASSERT(JsonIntegerMember(object, "name") == 7);
        CPPUNIT_ASSERT(!JsonIntegerMember(object, "x"));
        CPPUNIT_ASSERT(!JsonIntegerMember(object, "missing"));
        CPPUNIT_ASSERT(!JsonIntegerMember(value::parse("[7]"), "id"));
        CPPUNIT_ASSERT(JsonInteger64(value::parse("8640000000.0")) == qint64(8640000000));
    }

    // Numbers written in random forms against the plain rule: integral value (the written
    // fraction is zero) and within the int range.
    void testGeneratedNumbers()
    {
        std::mt19937_64 generator(20261214);
        std::uniform_int_distribution<long long> whole(-5000000000LL, 5000000000LL);
        std::uniform_int_distribution<int> form(0, 3);
        for (int nRound = 0; nRound < 2000; ++nRound) {
            const long long nWhole = nRound % 3 == 0 ? whole(generator) % 100000 : whole(generator);
            const int nForm = form(generator);
            std::string strText = std::to_string(nWhole);
            bool bIntegral = true;
            if (nForm == 1) {
                strText += ".0";
            } else if (nForm == 2) {
                strText += ".5";
                bIntegral = false;
            } else if (nForm == 3) {
                strText += "e0";
            }
            const bool bInRange = nWhole >= std::numeric_limits<int>::min() && nWhole <= std::numeric_limits<int>::max();
            const std::optional<int> nValue = JsonInteger(value::parse(strText));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText, bIntegral && bInRange, nValue.has_value());
            if (nValue)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strText, nWhole, (long long)*nValue);
            const std::optional<qint64> n64 = JsonInteger64(value::parse(strText));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strText, bIntegral, n64.has_value());
            if (n64)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strText, nWhole, (long long)*n64);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CJsonIntegerTest, "Server");
