// The readers the MCP project tests share, on fixed answers (malformed ones included) and
// on generated reports and trees against plain checks.
#include "BaseTestCase/McpTestCaseProjekt.h"

#include <cppunit/Exception.h>
#include <cppunit/extensions/HelperMacros.h>

#include <QDateTime>

#include <ctime>
#include <functional>
#include <random>

namespace
{
CMcpJson Parse(const char* pszText)
{
    CMcpJson value;
    const bool bParsed = McpJsonParse(pszText, value);
    CPPUNIT_ASSERT_MESSAGE(pszText, bParsed);
    return value;
}

// A project answer: P(uuid p) > S1(s1) > {T1(t1, 2 assignments, sameRow true), T2(t2, none)},
// M(m, no employeeAssignments, no sameRow).
const char* const g_pszTree =
    R"({"uuid":"p","type":"project","name":"P","elements":[)"
    R"({"uuid":"s1","name":"S1","wbs":"1","number":1,"elements":[)"
    R"({"uuid":"t1","name":"T1","wbs":"1.1","number":2,"employeeAssignments":[{"id":1},{"id":2}],"sameRow":true},)"
    R"({"uuid":"t2","name":"T2","wbs":"1.2","number":3,"employeeAssignments":[],"sameRow":false}]},)"
    R"({"uuid":"m","name":"M","wbs":"2","number":4,"elements":[]}]})";

class CMcpTestCaseProjektTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpTestCaseProjektTest);
    CPPUNIT_TEST(testSumWert);
    CPPUNIT_TEST(testSumWertGenerated);
    CPPUNIT_TEST(testFindLineContaining);
    CPPUNIT_TEST(testParseTestTime);
    CPPUNIT_TEST(testTreeReaders);
    CPPUNIT_TEST(testTreeReadersGenerated);
    CPPUNIT_TEST(testFindDatesItem);
    CPPUNIT_TEST(testWbs);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSumWert()
    {
        const struct {
            const char* pszReport;
            double dSum;
        } cases[] = {
            {"- { from: a, roleId: 3, value: 1.5 }", 1.5},
            {"- { from: a, roleId: 3 value: 2 }", 2},
            {"- { from: a, roleId: 31, value: 7 }", 0},
            {"- { from: a, roleId: 3", 0},
            {"  { from: a, roleId: 3, value: 7 }", 0},
            {"", 0},
            {"- { from: a, roleId: 3, value: 1.5 }\n- { from: b, roleId: 3, value: 2.25 }\r\n- { from: c, roleId: 4, value: 9 }", 3.75},
            // only the first occurrence decides
            {"- { from: a, roleId: 31, roleId: 3, value: 7 }", 0},
            {"- { from: a, roleId: 3, value: abc }", 0},
            {"- { from: a, roleId: 3, value:   -4e1x }", -40},
            {"- { from: a, employeeId: 3, value: 5 }", 0},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.pszReport, c.dSum, SumWert(QString::fromUtf8(c.pszReport), QStringLiteral("roleId"), 3), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(5, SumWert(QStringLiteral("- { from: a, employeeId: 3, value: 5 }"), QStringLiteral("employeeId"), 3), 0);
        // A counting line without an amount fails the test.
        CPPUNIT_ASSERT_THROW(SumWert(QStringLiteral("- { from: a, roleId: 3, amount: 5 }"), QStringLiteral("roleId"), 3), CppUnit::Exception);
    }

    // Reports of interval lines and others with integral amounts against a plain sum.
    void testSumWertGenerated()
    {
        std::mt19937 random(96);
        for (int nRound = 0; nRound < 200; ++nRound) {
            QString strReport;
            double dExpected = 0;
            const int nLines = int(random() % 12);
            for (int nLine = 0; nLine < nLines; ++nLine) {
                const bool bInterval = random() % 4 != 0;
                const int nId = int(random() % 40);
                const int nValue = int(random() % 100);
                const bool bComma = random() % 2;
                strReport += QStringLiteral("%1{ from: x, roleId: %2%3value: %4 }\n")
                                 .arg(bInterval ? QStringLiteral("- ") : QStringLiteral("  "))
                                 .arg(nId)
                                 .arg(bComma ? QStringLiteral(", ") : QStringLiteral(" "))
                                 .arg(nValue);
                if (bInterval && nId == 7)
                    dExpected += nValue;
            }
            CPPUNIT_ASSERT_DOUBLES_EQUAL(dExpected, SumWert(strReport, QStringLiteral("roleId"), 7), 0);
        }
    }

    void testFindLineContaining()
    {
        const struct {
            const char* pszText;
            const char* pszPart;
            const char* pszLine;
        } cases[] = {
            {"eins\nzwei\r\ndrei", "zwei", "zwei\r"},
            {"eins\nzwei\ndrei", "ei", "eins"},
            {"eins\nzwei\n", "", "eins"},
            {"", "", ""},
            {"eins\nzwei", "vier", ""},
            {"a\nb\n", "b", "b"},
        };
        for (const auto& c : cases) {
            const QString strLine = FindLineContaining(QString::fromUtf8(c.pszText), QString::fromUtf8(c.pszPart));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, std::string(c.pszLine), strLine.toStdString());
        }
    }

    // In the zone the program's start-up sets, which has no offset (the runner's differs).
    void testParseTestTime()
    {
        struct SUtc {
            QByteArray strZone = qgetenv("TZ");
            SUtc()
            {
                qputenv("TZ", "UTC");
                tzset();
            }
            ~SUtc()
            {
                qputenv("TZ", strZone);
                tzset();
            }
        } utc;
        const auto Local = [](int nYear, int nMonth, int nDay, int nHour, int nMinute) {
            return QDateTime(QDate(nYear, nMonth, nDay), QTime(nHour, nMinute), Qt::UTC).toSecsSinceEpoch();
        };
        const struct {
            const char* pszText;
            qint64 tExpected;
        } cases[] = {
            {"05.10.2026 08:00", Local(2026, 10, 5, 8, 0)},
            {"07.10.2026 08:00", Local(2026, 10, 7, 8, 0)},
            {"01.01.2035 00:00", Local(2035, 1, 1, 0, 0)},
            {"27.11.2026 17:45", Local(2026, 11, 27, 17, 45)},
            // fields behind a character that does not fit stay 0
            {"05.10.2026", Local(2026, 10, 5, 0, 0)},
            {"05.10.2026 08", Local(2026, 10, 5, 8, 0)},
            // the pattern's blank matches no blank, and "-08" reads as the hour -8
            {"05.10.2026-08:00", Local(2026, 10, 4, 16, 0)},
            {"05.10.2026/08:00", Local(2026, 10, 5, 0, 0)},
            {"31.12.1969 23:00", -1},
            {"", -1},
            {"kein Datum", -1},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, std::int64_t(c.tExpected), ParseTestTime(QString::fromUtf8(c.pszText)));
        CPPUNIT_ASSERT_EQUAL(std::int64_t(2 * 86400),
                             ParseTestTime(QStringLiteral("07.10.2026 08:00")) - ParseTestTime(QStringLiteral("05.10.2026 08:00")));
    }

    void testTreeReaders()
    {
        const CMcpJson tree = Parse(g_pszTree);
        CPPUNIT_ASSERT_EQUAL(2, CountEmployeeAssignments(tree, u"t1"));
        CPPUNIT_ASSERT_EQUAL(0, CountEmployeeAssignments(tree, u"t2"));
        CPPUNIT_ASSERT_EQUAL(-1, CountEmployeeAssignments(tree, u"x"));
        CPPUNIT_ASSERT_EQUAL(-1, CountEmployeeAssignments(tree, u"T1"));
        // an element without the array raises the library's exception
        CPPUNIT_ASSERT_THROW(CountEmployeeAssignments(tree, u"m"), web::json::json_exception);

        const CMcpJson* pNode = FindTreeNode(tree, u"t2");
        CPPUNIT_ASSERT(pNode);
        CPPUNIT_ASSERT_EQUAL(std::string("T2"), pNode->at("name").as_string());
        CPPUNIT_ASSERT(FindTreeNode(tree, u"p") == &tree);
        CPPUNIT_ASSERT(!FindTreeNode(tree, u"x"));
        CPPUNIT_ASSERT(!FindTreeNode(tree, u"t"));

        CPPUNIT_ASSERT(HasEineZeile(tree, u"t1"));
        CPPUNIT_ASSERT(!HasEineZeile(tree, u"t2"));
        CPPUNIT_ASSERT(!HasEineZeile(tree, u"m"));
        CPPUNIT_ASSERT(!HasEineZeile(tree, u"x"));
        CPPUNIT_ASSERT_THROW(HasEineZeile(Parse(R"({"uuid":"a","sameRow":1})"), u"a"), web::json::json_exception);

        const CMcpJson& top = tree.at("elements");
        CPPUNIT_ASSERT_EQUAL(std::string("T1"), FindElementDeep(top, u"t1").at("name").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("M"), FindElementDeep(top, u"m").at("name").as_string());
        CPPUNIT_ASSERT(FindElementDeep(top, u"x").is_null());
        CPPUNIT_ASSERT(FindElementDeep(Parse("[]"), u"x").is_null());
        // every element visited must carry its uuid
        CPPUNIT_ASSERT_THROW(FindElementDeep(Parse(R"([{"name":"ohne"}])"), u"x"), web::json::json_exception);
        CPPUNIT_ASSERT_THROW(FindElementDeep(Parse(R"({"uuid":"a"})"), u"a"), web::json::json_exception);
    }

    // Generated trees: every uuid is found at its own node, and nothing else.
    void testTreeReadersGenerated()
    {
        std::mt19937 random(9696);
        for (int nRound = 0; nRound < 50; ++nRound) {
            std::vector<std::pair<std::u16string, int>> nodes;
            int nNext = 0;
            std::function<CMcpJson(int)> Make = [&](int nDepth) {
                const std::u16string strUuid = u"n" + QString::number(nNext++).toStdU16String();
                const int nAssignments = int(random() % 4);
                nodes.emplace_back(strUuid, nAssignments);
                CMcpJson node = CMcpJson::object();
                node["uuid"] = CMcpJson::string(McpUtf8(QStringView(strUuid)));
                node["employeeAssignments"] = CMcpJson::array(nAssignments);
                const int nChildren = nDepth < 3 ? int(random() % 4) : 0;
                if (nChildren || random() % 2) {
                    node["elements"] = CMcpJson::array();
                    for (int n = 0; n < nChildren; ++n)
                        node["elements"][n] = Make(nDepth + 1);
                }
                return node;
            };
            const CMcpJson tree = Make(0);
            for (const auto& [strUuid, nAssignments] : nodes) {
                CPPUNIT_ASSERT_EQUAL(nAssignments, CountEmployeeAssignments(tree, strUuid));
                const CMcpJson* pNode = FindTreeNode(tree, strUuid);
                CPPUNIT_ASSERT(pNode && pNode->at("uuid").as_string() == McpUtf8(QStringView(strUuid)));
                const CMcpJson wrapped = CMcpJson::array({tree});
                CPPUNIT_ASSERT(McpJsonTextEqual(*pNode, FindElementDeep(wrapped, strUuid)));
            }
            CPPUNIT_ASSERT_EQUAL(-1, CountEmployeeAssignments(tree, u"n"));
            CPPUNIT_ASSERT(!FindTreeNode(tree, u"n" + QString::number(nNext).toStdU16String()));
        }
    }

    void testFindDatesItem()
    {
        const CMcpJson answer = Parse(R"({"items":[{"uuid":"a","start":"1"},{"uuid":"b","start":"2"},{"uuid":"b","start":"3"}]})");
        CPPUNIT_ASSERT_EQUAL(std::string("2"), FindDatesItem(answer, u"b").at("start").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("1"), FindDatesItem(answer, u"a").at("start").as_string());
        try {
            FindDatesItem(answer, u"c");
            CPPUNIT_FAIL("kein Abbruch");
        } catch (const CppUnit::Exception& e) {
            CPPUNIT_ASSERT(std::string(e.what()).find("Teilprojekt nicht in items[] von velmorax_subproject_dates_from_tasks") != std::string::npos);
        }
        CPPUNIT_ASSERT_THROW(FindDatesItem(Parse(R"({"items":[]})"), u"a"), CppUnit::Exception);
        CPPUNIT_ASSERT_THROW(FindDatesItem(Parse(R"({"uuid":"a"})"), u"a"), web::json::json_exception);
        CPPUNIT_ASSERT_THROW(FindDatesItem(Parse(R"({"items":[{"name":"a"}]})"), u"a"), web::json::json_exception);
    }

    void testWbs()
    {
        CPPUNIT_ASSERT_EQUAL(std::string("Gamma,Alpha,Beta"),
                             WBSReihenfolge(Parse(R"([{"name":"Gamma"},{"name":"Alpha","elements":[{"name":"X"}]},{"name":"Beta"}])")).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string(""), WBSReihenfolge(Parse("[]")).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("1#1 2#2 "),
                             WBSCodesUndNummern(Parse(R"([{"wbs":"1","number":1},{"wbs":"2","number":2,"elements":[{"wbs":"2.1","number":3}]}])")).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string(""), WBSCodesUndNummern(Parse("[]")).toStdString());
        const CMcpJson tree = Parse(g_pszTree);
        CPPUNIT_ASSERT_EQUAL(std::string("S1,M"), WBSReihenfolge(tree.at("elements")).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("1#1 2#4 "), WBSCodesUndNummern(tree.at("elements")).toStdString());
        // a number given as text, or a missing name, raises the library's exception
        CPPUNIT_ASSERT_THROW(WBSCodesUndNummern(Parse(R"([{"wbs":"1","number":"1"}])")), web::json::json_exception);
        CPPUNIT_ASSERT_THROW(WBSReihenfolge(Parse(R"([{"wbs":"1"}])")), web::json::json_exception);
    }
};
} // namespace

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpTestCaseProjektTest, "SelfTest");
