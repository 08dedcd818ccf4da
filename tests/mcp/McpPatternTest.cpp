#include "BaseMcp/McpPattern.h"
#include "BaseMcp/McpPatternCache.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <regex>

namespace
{
std::u32string Wide32(const std::string& str)
{
    return std::u32string(str.begin(), str.end());
}
} // namespace

class CMcpPatternTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpPatternTest);
    CPPUNIT_TEST(testAgainstLibraryEngine);
    CPPUNIT_TEST(testSubsetBoundary);
    CPPUNIT_TEST(testFallbackPatterns);
    CPPUNIT_TEST_SUITE_END();

public:
    // Random patterns over the subset and random texts: the automaton and the library's
    // ECMAScript engine agree on every search.
    void testAgainstLibraryEngine()
    {
        static const char* const atoms[] = {"a",    "b",     "ab",  "[ab]", "[^a]",  ".",        "\\d",
                                            "\\w",  "\\s",   "(a|b)", "(?:ab|c)", "x", "[a-c]", "\\.",
                                            "\\b",  "^",     "$",   "()",   "(a|)", "[\\d-]",   "\\B"};
        static const char* const quantifiers[] = {"", "", "", "*", "+", "?", "{2}", "{1,2}", "{0,}", "*?", "{2,3}?"};
        std::mt19937 random(1225);
        int nCompared = 0;
        for (int nPattern = 0; nPattern < 6000; ++nPattern) {
            std::string strPattern;
            const int nAtoms = 1 + int(random() % 4);
            for (int n = 0; n < nAtoms; ++n) {
                const std::string strAtom = atoms[random() % std::size(atoms)];
                strPattern += strAtom;
                if (strAtom != "^" && strAtom != "$" && strAtom != "\\b" && strAtom != "\\B")
                    strPattern += quantifiers[random() % std::size(quantifiers)];
                if (random() % 6 == 0)
                    strPattern += "|";
            }
            std::wregex regex;
            try {
                regex.assign(std::wstring(strPattern.begin(), strPattern.end()),
                             std::regex_constants::ECMAScript | std::regex_constants::__polynomial);
            } catch (const std::regex_error&) {
                continue;
            }
            CMcpPattern pattern;
            CPPUNIT_ASSERT_MESSAGE(strPattern, pattern.Compile(Wide32(strPattern)));
            for (int nText = 0; nText < 5; ++nText) {
                std::string strText;
                const int nLength = int(random() % 7);
                for (int n = 0; n < nLength; ++n)
                    strText += "ab c1.x\n"[random() % 8];
                const bool bLibrary = std::regex_search(std::wstring(strText.begin(), strText.end()), regex);
                CPPUNIT_ASSERT_EQUAL_MESSAGE("/" + strPattern + "/ on \"" + strText + "\"", bLibrary,
                                             pattern.Search(Wide32(strText)));
                ++nCompared;
            }
        }
        CPPUNIT_ASSERT(nCompared > 10000);
    }

    void testSubsetBoundary()
    {
        struct SCase {
            const char* pszPattern;
            bool bInSubset;
        };
        static const SCase cases[] = {
            {"^\\d{2}\\.\\d{2}$", true}, {"[\\w-]+", true},  {"a{2,}?", true},     {"\\u00e4\\x41", true},
            {"(a)\\1", false},           {"a(?=b)", false},  {"a(?!b)", false},     {"[\\D]", false},
            {"a{3,2}", false},           {"(a", false},      {"*a", false},         {"\\cA", false},
        };
        for (const SCase& c : cases) {
            CMcpPattern pattern;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszPattern, c.bInSubset, pattern.Compile(Wide32(c.pszPattern)));
        }
    }

    // Patterns outside the subset still work through the library engine; invalid ones and
    // back-references are refused.
    void testFallbackPatterns()
    {
        const auto pLookahead = CMcpPatternCache::Get("^a(?=b)");
        CPPUNIT_ASSERT(pLookahead);
        CPPUNIT_ASSERT(!pLookahead->bOwnEngine);
        CPPUNIT_ASSERT(CMcpPatternCache::Search(*pLookahead, "abc"));
        CPPUNIT_ASSERT(!CMcpPatternCache::Search(*pLookahead, "ac"));
        CPPUNIT_ASSERT(!CMcpPatternCache::Get("(["));
        CPPUNIT_ASSERT(!CMcpPatternCache::Get("(a)\\1"));
        const auto pOwn = CMcpPatternCache::Get("^(a|b)*$");
        CPPUNIT_ASSERT(pOwn && pOwn->bOwnEngine);
        CPPUNIT_ASSERT(pOwn == CMcpPatternCache::Get("^(a|b)*$"));
        CPPUNIT_ASSERT(CMcpPatternCache::Search(*pOwn, std::string(1 << 20, 'b')));
        CPPUNIT_ASSERT(CMcpPatternCache::Search(*CMcpPatternCache::Get("\\u00e4"), "x\xC3\xA4y"));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpPatternTest, "McpLayer");
