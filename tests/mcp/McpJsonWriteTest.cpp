#include "McpTestJson.h"

#include <cppunit/extensions/HelperMacros.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

// The answer writer against the JSON library's own serialisation, which it replaces on the
// endpoint's answers and must equal byte for byte: named edge cases with their texts,
// generated values of every kind, and splices of ready texts into a tree.
namespace
{
struct SWriteCase {
    const char* pszName;
    CMcpJson value;
    const char* pszText;
};

class CGenerator
{
public:
    explicit CGenerator(unsigned nSeed) : m_random(nSeed) {}

    CMcpJson Value(int nDepth)
    {
        const int nKind = Pick(0, nDepth > 0 ? 7 : 4);
        switch (nKind) {
        case 0:
            return CMcpJson::null();
        case 1:
            return CMcpJson::boolean(Pick(0, 1) == 1);
        case 2:
            return Number();
        case 3:
        case 4:
            return CMcpJson::string(Text());
        case 5: {
            const int nCount = Pick(0, 5);
            CMcpJson array = CMcpJson::array();
            for (int n = 0; n < nCount; ++n)
                array[size_t(n)] = Value(nDepth - 1);
            return array;
        }
        default: {
            const int nCount = Pick(0, 5);
            if (Pick(0, 1) == 0) {
                CMcpJson object = CMcpJson::object();
                for (int n = 0; n < nCount; ++n)
                    object[Text()] = Value(nDepth - 1);
                return object;
            }
            // Members in the order given.
            std::vector<std::pair<std::string, CMcpJson>> members;
            for (int n = 0; n < nCount; ++n)
                members.emplace_back(Text(), Value(nDepth - 1));
            return CMcpJson::object(std::move(members), true);
        }
        }
    }

    int Pick(int nLow, int nHigh) { return std::uniform_int_distribution<int>(nLow, nHigh)(m_random); }

private:
    CMcpJson Number()
    {
        switch (Pick(0, 6)) {
        case 0:
            return CMcpJson::number(int64_t(std::uniform_int_distribution<int64_t>(
                std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max())(m_random)));
        case 1:
            return CMcpJson::number(uint64_t(m_random()));
        case 2:
            return CMcpJson::number(Pick(-1000, 1000));
        case 3:
            // Quarter hours and tenths, as durations and percentages come.
            return CMcpJson::number(double(Pick(-100000, 100000)) / (Pick(0, 1) == 0 ? 4.0 : 10.0));
        case 4:
            return CMcpJson::number(double(Pick(-3, 3)) * std::pow(10.0, Pick(-30, 30)));
        default: {
            // Any finite double from its bits: subnormal, huge, every exponent.
            double dValue;
            do {
                const uint64_t nBits = m_random();
                std::memcpy(&dValue, &nBits, sizeof(dValue));
            } while (!std::isfinite(dValue));
            return CMcpJson::number(dValue);
        }
        }
    }

    // Plain letters, every control character, quotes, backslashes, DEL, UTF-8 sequences
    // and stray high bytes.
    std::string Text()
    {
        static const char* const pieces[] = {"a", "Z", " ", "\"", "\\", "/", "\x7f", "\xc3\xa4", "\xe2\x82\xac",
                                             "\xf0\x9f\x98\x80", "\xff", "\x80", "{", "}", ":", ","};
        std::string strText;
        const int nLength = Pick(0, 12);
        for (int n = 0; n < nLength; ++n) {
            if (Pick(0, 3) == 0)
                strText += char(Pick(0, 31));
            else
                strText += pieces[Pick(0, int(std::size(pieces)) - 1)];
        }
        return strText;
    }

    std::mt19937_64 m_random;
};

// A copy of the tree with the value at the path replaced.
CMcpJson Replaced(const CMcpJson& tree, const std::vector<std::string>& path, const CMcpJson& replacement)
{
    if (path.empty())
        return replacement;
    CMcpJson copy = tree;
    CMcpJson* pAt = &copy;
    for (const std::string& strKey : path)
        pAt = &(*pAt)[strKey];
    *pAt = replacement;
    return copy;
}
} // namespace

class CMcpJsonWriteTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpJsonWriteTest);
    CPPUNIT_TEST(testNamedCases);
    CPPUNIT_TEST(testGeneratedValuesAsTheLibraryWrites);
    CPPUNIT_TEST(testSplices);
    CPPUNIT_TEST_SUITE_END();

public:
    void testNamedCases()
    {
        std::vector<std::pair<std::string, CMcpJson>> ordered;
        ordered.emplace_back("z", CMcpJson::number(1));
        ordered.emplace_back("a", CMcpJson::number(2));
        const SWriteCase cases[] = {
            {"null", CMcpJson::null(), "null"},
            {"booleans", J(R"([true,false])"), "[true,false]"},
            {"empty containers", J(R"({"a":[],"b":{}})"), R"({"a":[],"b":{}})"},
            {"members sorted", J(R"({"b":1,"a":2})"), R"({"a":2,"b":1})"},
            {"members in given order", CMcpJson::object(ordered, true), R"({"z":1,"a":2})"},
            {"short escapes", CMcpJson::string("\"\\\b\f\n\r\t/"), R"("\"\\\b\f\n\r\t/")"},
            {"other controls", CMcpJson::string(std::string("\x00\x01\x1f\x7f", 4)), "\"\\u0000\\u0001\\u001F\x7f\""},
            {"UTF-8 as it stands", CMcpJson::string("\xc3\xa4\xe2\x82\xac"), "\"\xc3\xa4\xe2\x82\xac\""},
            {"escaped key", J(R"({"a\"b":1})"), R"({"a\"b":1})"},
            {"integral double", CMcpJson::number(8.0), "8"},
            {"tenth", CMcpJson::number(0.1), "0.10000000000000001"},
            {"quarter", CMcpJson::number(-2.25), "-2.25"},
            {"negative zero", CMcpJson::number(-0.0), "-0"},
            {"large double", CMcpJson::number(1e21), "1e+21"},
            {"small double", CMcpJson::number(1.5e-7), "1.4999999999999999e-07"},
            {"smallest subnormal", CMcpJson::number(std::numeric_limits<double>::denorm_min()),
             "4.9406564584124654e-324"},
            {"int64 minimum", CMcpJson::number(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
            {"uint64 maximum", CMcpJson::number(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        };
        for (const SWriteCase& row : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(row.pszName, std::string(row.pszText), McpJsonWrite(row.value));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(row.pszName, row.value.serialize(), McpJsonWrite(row.value));
        }
    }

    void testGeneratedValuesAsTheLibraryWrites()
    {
        CGenerator generator(20261214);
        for (int nValue = 0; nValue < 3000; ++nValue) {
            const CMcpJson value = generator.Value(4);
            const std::string strExpected = value.serialize();
            CPPUNIT_ASSERT_EQUAL(strExpected, McpJsonWrite(value));
            // Appending keeps what the buffer held.
            std::string strAppended = "x";
            McpJsonAppend(strAppended, value);
            CPPUNIT_ASSERT_EQUAL("x" + strExpected, strAppended);
        }
    }

    // A splice writes its text in place of the slot's value: raw as a value, or as a string.
    void testSplices()
    {
        CGenerator generator(7);
        for (int nTree = 0; nTree < 300; ++nTree) {
            CMcpJson tree = CMcpJson::object();
            tree["result"] = CMcpJson::object();
            tree["result"]["content"] = generator.Value(2);
            tree["result"]["slot"] = CMcpJson::null();
            tree["id"] = generator.Value(2);
            tree["other"] = generator.Value(3);
            const CMcpJson value = generator.Value(4);
            const std::string strRaw = value.serialize();

            const SMcpJsonSplice raw[] = {{&tree["result"]["slot"], strRaw, false}};
            std::string strWritten;
            McpJsonAppend(strWritten, tree, raw);
            CPPUNIT_ASSERT_EQUAL(Replaced(tree, {"result", "slot"}, value).serialize(), strWritten);

            const SMcpJsonSplice both[] = {{&tree["result"]["slot"], strRaw, true}, {&tree["other"], strRaw, false}};
            strWritten.clear();
            McpJsonAppend(strWritten, tree, both);
            const CMcpJson expected =
                Replaced(Replaced(tree, {"result", "slot"}, CMcpJson::string(strRaw)), {"other"}, value);
            CPPUNIT_ASSERT_EQUAL(expected.serialize(), strWritten);
        }
        // A splice of the whole value.
        const CMcpJson whole = J(R"({"a":1})");
        const SMcpJsonSplice all[] = {{&whole, "[2]", false}};
        std::string strWhole;
        McpJsonAppend(strWhole, whole, all);
        CPPUNIT_ASSERT_EQUAL(std::string("[2]"), strWhole);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpJsonWriteTest, "McpLayer");
