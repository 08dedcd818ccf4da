// The element look-ups of the MCP project tests in tree answers: a table of cases on a small
// tree (a uuid twice, an element before its children, owners, misses), and generated trees
// against a plain walk of the tree in document order.
#include "BaseTestCase/McpTestCaseProjekt.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>
#include <vector>

namespace
{
CMcpJson Parse(const char* pszText)
{
    CMcpJson value;
    const bool bParsed = McpJsonParse(pszText, value);
    CPPUNIT_ASSERT_MESSAGE(pszText, bParsed);
    return value;
}

std::u16string U(const char* psz)
{
    return QString::fromLatin1(psz).toStdU16String();
}

// P1 > {T1, S1 > {T2, M (a milestone, type task), S2 > {X}}, X}, P2 > {T3}; the uuid X stands
// twice, first inside S2.
const char* const g_pszTree = R"([)"
                              R"({"uuid":"P1","type":"project","elements":[)"
                              R"({"uuid":"T1","type":"task","number":1},)"
                              R"({"uuid":"S1","type":"subproject","number":2,"elements":[)"
                              R"({"uuid":"T2","type":"task","number":3},)"
                              R"({"uuid":"M","type":"task","number":4},)"
                              R"({"uuid":"S2","type":"subproject","number":5,"elements":[{"uuid":"X","type":"task","number":6}]}]},)"
                              R"({"uuid":"X","type":"task","number":7}]},)"
                              R"({"uuid":"P2","type":"project","elements":[{"uuid":"T3","type":"task","number":8}]}])";

// A node of a generated tree, flattened in document order with its owner's uuid.
struct SFlach
{
    std::string strUuid;
    std::string strOwner;
    bool bTask;
    int nNumber;
};

CMcpJson Erzeuge(std::mt19937& rng, int nTiefe, const std::string& strOwner, std::vector<SFlach>& flach, int& nNummer)
{
    std::vector<CMcpJson> elements;
    const int nAnzahl = int(rng() % 4);
    for (int i = 0; i < nAnzahl; ++i) {
        // Few uuids, so that some stand several times.
        const std::string strUuid = "u" + std::to_string(rng() % 12);
        const bool bPack = nTiefe < 3 && rng() % 2 == 0;
        CMcpJson element = CMcpJson::object({{"uuid", CMcpJson::string(strUuid.c_str())},
                                             {"type", CMcpJson::string(bPack ? "subproject" : "task")},
                                             {"number", CMcpJson::number(++nNummer)}});
        flach.push_back({strUuid, strOwner, !bPack, nNummer});
        if (bPack && rng() % 3 != 0)
            element["elements"] = Erzeuge(rng, nTiefe + 1, strUuid, flach, nNummer);
        elements.push_back(element);
    }
    return CMcpJson::array(std::move(elements));
}
} // namespace

class CMcpElementLookupTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpElementLookupTest);
    CPPUNIT_TEST(testFaelle);
    CPPUNIT_TEST(testZaehleVorgaenge);
    CPPUNIT_TEST(testErzeugteBaeume);
    CPPUNIT_TEST(testGemeinsamesTeam);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFaelle()
    {
        const CMcpJson tree = Parse(g_pszTree);
        const struct {
            const char* pszUuid;
            int nNumber; // -1: not found
            const char* pszParent;
        } faelle[] = {
            {"P1", 0, ""},   // at the top: the empty owner
            {"T1", 1, "P1"}, // inside a project
            {"T2", 3, "S1"}, // inside a subproject
            {"X", 6, "S2"},  // twice: the first in document order, deep inside S1
            {"T3", 8, "P2"}, // in the second project
            {"x", -1, nullptr}, // case matters
            {"T", -1, nullptr}, // a prefix is no match
            {"", -1, nullptr},
        };
        for (const auto& fall : faelle) {
            const std::string strMeldung = std::string("uuid ") + fall.pszUuid;
            std::u16string strParent = u"vorher";
            const CMcpJson* pElement = FindeElement(tree, U(fall.pszUuid), &strParent);
            const CMcpJson kopie = FindShapeElement(tree, U(fall.pszUuid));
            if (fall.nNumber < 0) {
                CPPUNIT_ASSERT_MESSAGE(strMeldung, !pElement);
                CPPUNIT_ASSERT_MESSAGE(strMeldung, strParent == u"vorher");
                CPPUNIT_ASSERT_MESSAGE(strMeldung, kopie.is_null());
                CPPUNIT_ASSERT_MESSAGE(strMeldung, !kopie.has_field("uuid"));
                continue;
            }
            CPPUNIT_ASSERT_MESSAGE(strMeldung, pElement);
            if (fall.nNumber > 0)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strMeldung, fall.nNumber, pElement->at("number").as_integer());
            CPPUNIT_ASSERT_MESSAGE(strMeldung, strParent == U(fall.pszParent));
            CPPUNIT_ASSERT_MESSAGE(strMeldung, McpJsonWrite(kopie) == McpJsonWrite(*pElement));
        }
        // The result points into the caller's answer; an owner given for the top replaces the
        // empty one; without an out text nothing else changes.
        const CMcpJson* pP2 = FindeElement(tree, u"P2");
        CPPUNIT_ASSERT(pP2 == &tree.at(1));
        std::u16string strParent;
        CPPUNIT_ASSERT(FindeElement(tree, u"P2", &strParent, u"Portfolio") == pP2);
        CPPUNIT_ASSERT(strParent == u"Portfolio");
        // Empty arrays and values that are no arrays.
        for (const CMcpJson& leer : {CMcpJson::array(std::vector<CMcpJson>()), CMcpJson::null(), CMcpJson::object()}) {
            CPPUNIT_ASSERT(!FindeElement(leer, u"P1"));
            CPPUNIT_ASSERT(FindShapeElement(leer, u"P1").is_null());
            CPPUNIT_ASSERT_EQUAL(0, ZaehleVorgaenge(leer));
        }
    }

    void testZaehleVorgaenge()
    {
        const CMcpJson tree = Parse(g_pszTree);
        const struct {
            const char* pszUuid;
            int nTasks;
        } faelle[] = {
            {"P1", 5}, // T1, T2, the milestone M, X in S2, X
            {"S1", 3},
            {"S2", 1},
            {"P2", 1},
        };
        for (const auto& fall : faelle) {
            const CMcpJson* pElement = FindeElement(tree, U(fall.pszUuid));
            CPPUNIT_ASSERT(pElement);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(fall.pszUuid, fall.nTasks, ZaehleVorgaenge(pElement->at("elements")));
        }
        // Projects and subprojects add nothing themselves.
        CPPUNIT_ASSERT_EQUAL(6, ZaehleVorgaenge(tree));
        // An entry without a type raises the library's error.
        CPPUNIT_ASSERT_THROW(ZaehleVorgaenge(Parse(R"([{"uuid":"a"}])")), std::exception);
    }

    // The team the candidates of a list share: none, one, or -1 once two differ, in the order
    // of the list (candidates without a team ahead of a team do not count against it).
    void testGemeinsamesTeam()
    {
        const struct {
            const char* pszCandidates;
            int nTeamId;
        } faelle[] = {
            {"[]", 0},
            {R"([{"id":1},{"id":2}])", 0},
            {R"([{"id":1,"teamId":7}])", 7},
            {R"([{"id":1,"teamId":7},{"id":2,"teamId":7}])", 7},
            {R"([{"id":1,"teamId":7},{"id":2,"teamId":8}])", -1},
            {R"([{"id":1},{"id":2,"teamId":7},{"id":3,"teamId":7}])", 7},
            {R"([{"id":1,"teamId":7},{"id":2}])", -1},
            {R"([{"id":1,"teamId":7},{"id":2,"teamId":8},{"id":3,"teamId":7}])", -1},
            {R"([{"id":1},{"id":2,"teamId":7},{"id":3}])", -1},
        };
        for (const auto& fall : faelle)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(fall.pszCandidates, fall.nTeamId, GemeinsamesTeam(Parse(fall.pszCandidates)));
        // A team id given as text raises the library's exception.
        CPPUNIT_ASSERT_THROW(GemeinsamesTeam(Parse(R"([{"id":1,"teamId":"7"}])")), web::json::json_exception);
    }

    void testErzeugteBaeume()
    {
        std::mt19937 rng(4711);
        for (int nLauf = 0; nLauf < 300; ++nLauf) {
            std::vector<SFlach> flach;
            int nNummer = 0;
            const CMcpJson tree = Erzeuge(rng, 0, "", flach, nNummer);
            int nTasks = 0;
            for (const SFlach& eintrag : flach)
                nTasks += eintrag.bTask ? 1 : 0;
            CPPUNIT_ASSERT_EQUAL(nTasks, ZaehleVorgaenge(tree));
            for (int k = 0; k < 13; ++k) {
                const std::string strUuid = "u" + std::to_string(k);
                const SFlach* pErster = nullptr;
                for (const SFlach& eintrag : flach)
                    if (!pErster && eintrag.strUuid == strUuid)
                        pErster = &eintrag;
                std::u16string strParent = u"-";
                const CMcpJson* pElement = FindeElement(tree, U(strUuid.c_str()), &strParent);
                const CMcpJson kopie = FindShapeElement(tree, U(strUuid.c_str()));
                CPPUNIT_ASSERT_EQUAL(pErster != nullptr, pElement != nullptr);
                CPPUNIT_ASSERT_EQUAL(pErster != nullptr, !kopie.is_null());
                if (!pErster) {
                    CPPUNIT_ASSERT(strParent == u"-");
                    continue;
                }
                CPPUNIT_ASSERT_EQUAL(pErster->nNumber, pElement->at("number").as_integer());
                CPPUNIT_ASSERT(strParent == U(pErster->strOwner.c_str()));
                CPPUNIT_ASSERT(McpJsonWrite(kopie) == McpJsonWrite(*pElement));
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpElementLookupTest, "SelfTest");
