// The MCP suite's fixture on a shown main frame: the registered tests stand in the suite's
// fixed order; a fixture made and destroyed without set-up touches nothing; set-up and
// tear-down around tests run by CppUnit, a planted failure among them; the error contract of
// the in-process call; the file and JSON helpers on their edge cases and on generated input.
#include "BaseTestCase/McpTestCase.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseTestCase/McpTestHelper.h"
#include "BaseTestCase/SelfTestData.h"
#include "foundation/DateTimeText.h"
#include "foundation/DefaultFolders.h"
#include "foundation/Settings.h"
#include "tests/main/MainFixture.h"

#include <cppunit/TestFailure.h>
#include <cppunit/TestResult.h>
#include <cppunit/TestResultCollector.h>
#include <cppunit/TestSuite.h>
#include <cppunit/extensions/TestFactoryRegistry.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <random>

namespace
{
// Tests of the fixture as the suite's own tests are: each records what it saw.
struct SSeen {
    int bReadOnly = -1;
    bool bReserve = false;
    qint64 tToday = 0;
    QString strPoolFile;
    int nPoolId = 0;
    QString strLastCode;
    bool bReached = false;
};
SSeen g_seenFirst;
SSeen g_seenSecond;

class CPlantedMcp : public CMcpTestCase
{
    CPPUNIT_TEST_SUITE(CPlantedMcp);
    CPPUNIT_TEST(testChangesAndFails);
    CPPUNIT_TEST(testSeesItsOwnSetUp);
    CPPUNIT_TEST(testSucceedingCallExpectedToFail);
    CPPUNIT_TEST(testRefusalWhereSuccessExpected);
    CPPUNIT_TEST_SUITE_END();

public:
    static SSeen Seen()
    {
        SSeen seen;
        seen.bReadOnly = g_settings.Mcp.bReadOnly;
        seen.bReserve = g_settings.Builder.bReserve;
        seen.tToday = g_timeTestFixedStart;
        seen.strPoolFile = g_reference.m_strFileName;
        seen.nPoolId = g_reference.m_nClientId;
        return seen;
    }

    void testChangesAndFails()
    {
        g_seenFirst = Seen();
        g_settings.Mcp.bReadOnly = 1;
        g_settings.Builder.bReserve = false;
        LoadTestReferencePool();
        // A refused call: an unknown tool, with a code of the catalogue.
        Call(u"task_create", CMcpJson::object(), 0);
        g_seenFirst.strLastCode = m_strLetzterFehlerCode;
        CPPUNIT_FAIL("planted");
    }

    void testSeesItsOwnSetUp()
    {
        g_seenSecond = Seen();
        const CMcpJson tree = Call(u"velmorax_project_tree_get", CMcpJson::object());
        g_seenSecond.strLastCode = m_strLetzterFehlerCode;
        g_seenSecond.bReached = tree.has_field("elements") && m_dialogsLetzte.is_array();
    }

    void testSucceedingCallExpectedToFail() { Call(u"velmorax_project_tree_get", CMcpJson::object(), 0); }

    void testRefusalWhereSuccessExpected()
    {
        // A writing tool while the server is read-only is refused with a code of the catalogue;
        // expected to succeed, the refusal fails the test with the tool's name and message.
        g_settings.Mcp.bReadOnly = 1;
        Call(u"velmorax_task_create", CMcpJson::object({{"name", CMcpJson::string("x")}}));
    }
};

// A registry only the test below runs.
CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPlantedMcp, "SelfTestPlantedMcp");

std::string FailureOf(const CppUnit::TestResultCollector& collector, const std::string& strTest)
{
    for (const CppUnit::TestFailure* pFailure : collector.failures()) {
        // The class lies in an unnamed namespace, which CppUnit puts before its name.
        if (pFailure->failedTestName().ends_with(strTest))
            return pFailure->thrownException()->what();
    }
    return std::string();
}

// A plain count of the places where the text to find begins.
int PlainCount(const QByteArray& text, const QByteArray& find)
{
    int n = 0;
    for (qsizetype i = 0; i + find.size() <= text.size(); ++i)
        n += text.mid(i, find.size()) == find ? 1 : 0;
    return n;
}

CMcpJson Node(const char* pszType, std::vector<CMcpJson> children)
{
    CMcpJson node = CMcpJson::object({{"type", CMcpJson::string(pszType)}});
    if (!children.empty())
        node["elements"] = CMcpJson::array(std::move(children));
    return node;
}
} // namespace

class CMcpTestCaseTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpTestCaseTest);
    CPPUNIT_TEST(testRegisteredInOrder);
    CPPUNIT_TEST(testOrderCheckOnGeneratedLists);
    CPPUNIT_TEST(testNoSetUpTouchesNothing);
    CPPUNIT_TEST(testSetUpTearDownAndPlantedFailure);
    CPPUNIT_TEST(testReadDocNumber);
    CPPUNIT_TEST(testCountSubstringOccurrences);
    CPPUNIT_TEST(testFiles);
    CPPUNIT_TEST(testJsonHelpers);
    CPPUNIT_TEST(testSchemaWalkerRefusesEachFault);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRegisteredInOrder()
    {
        std::unique_ptr<CppUnit::Test> pTest(CppUnit::TestFactoryRegistry::getRegistry("Mcp").makeTest());
        CPPUNIT_ASSERT_EQUAL(1, pTest->getChildTestCount());
        const CppUnit::Test* pSuite = pTest->getChildTestAt(0);
        CPPUNIT_ASSERT_EQUAL(std::string("CMcpTestCase"), pSuite->getName());
        std::vector<std::string> names;
        for (int i = 0; i < pSuite->getChildTestCount(); ++i)
            names.push_back(pSuite->getChildTestAt(i)->getName());
        // The registry holds every test of the order, each once, in that order.
        CPPUNIT_ASSERT_EQUAL(94, g_nMcpTestOrderCount);
        std::vector<std::string> order;
        for (int i = 0; i < g_nMcpTestOrderCount; ++i)
            order.push_back(std::string("CMcpTestCase::") + g_pszMcpTestOrder[i]);
        for (size_t i = 0; i < std::min(names.size(), order.size()); ++i)
            CPPUNIT_ASSERT_EQUAL_MESSAGE("place " + std::to_string(i + 1), order[i], names[i]);
        CPPUNIT_ASSERT_EQUAL(order.size(), names.size());
        std::string strFault;
        CPPUNIT_ASSERT_MESSAGE(strFault, IsMcpTestSubsequence(names, &strFault));
        // None of them runs in the default self-test registry.
        std::unique_ptr<CppUnit::Test> pRegression(CppUnit::TestFactoryRegistry::getRegistry("Regression").makeTest());
        for (int i = 0; i < pRegression->getChildTestCount(); ++i)
            CPPUNIT_ASSERT(pRegression->getChildTestAt(i)->getName() != "CMcpTestCase");
    }

    // Any subset of the order in order passes; two names swapped, a name twice, an unknown
    // name or one without the class fail, and the fault names the offending test.
    void testOrderCheckOnGeneratedLists()
    {
        std::mt19937 random(93);
        for (int nRound = 0; nRound < 200; ++nRound) {
            std::vector<std::string> names;
            for (int i = 0; i < g_nMcpTestOrderCount; ++i) {
                if (random() % 3 == 0)
                    names.push_back(std::string("CMcpTestCase::") + g_pszMcpTestOrder[i]);
            }
            CPPUNIT_ASSERT(IsMcpTestSubsequence(names, nullptr));
            if (names.size() < 2)
                continue;
            std::vector<std::string> broken = names;
            const size_t k = random() % (broken.size() - 1);
            std::string strFault;
            switch (nRound % 4) {
            case 0:
                std::swap(broken[k], broken[k + 1]);
                CPPUNIT_ASSERT(!IsMcpTestSubsequence(broken, &strFault));
                CPPUNIT_ASSERT_EQUAL(broken[k + 1], strFault);
                break;
            case 1:
                broken.insert(broken.begin() + k + 1, broken[k]);
                CPPUNIT_ASSERT(!IsMcpTestSubsequence(broken, &strFault));
                CPPUNIT_ASSERT_EQUAL(broken[k + 1], strFault);
                break;
            case 2:
                broken[k] = "CMcpTestCase::testUnbekannt";
                CPPUNIT_ASSERT(!IsMcpTestSubsequence(broken, &strFault));
                CPPUNIT_ASSERT_EQUAL(std::string("CMcpTestCase::testUnbekannt"), strFault);
                break;
            default:
                broken[k] = broken[k].substr(std::string("CMcpTestCase::").size());
                CPPUNIT_ASSERT(!IsMcpTestSubsequence(broken, &strFault));
                break;
            }
        }
    }

    void testNoSetUpTouchesNothing()
    {
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.OpenNew();
        g_settings.Mcp.bReadOnly = 1;
        g_settings.Builder.bReserve = false;
        const QString strPool = g_reference.m_pXmlDocument.GetXml();
        const QString strPoolFile = g_reference.m_strFileName;
        const QString strReference = g_strFileReference;
        {
            std::unique_ptr<CppUnit::Test> pTest(CppUnit::TestFactoryRegistry::getRegistry("Mcp").makeTest());
            CMcpTestCase fixture;
            CPPUNIT_ASSERT(fixture.m_dialogsLetzte.is_null());
            CPPUNIT_ASSERT(fixture.m_strLetzterFehler.isEmpty() && fixture.m_strLetzterFehlerCode.isEmpty());
        }
        CPPUNIT_ASSERT_EQUAL(1, g_settings.Mcp.bReadOnly);
        CPPUNIT_ASSERT(!g_settings.Builder.bReserve);
        CPPUNIT_ASSERT_EQUAL(qint64(0), g_timeTestFixedStart);
        CPPUNIT_ASSERT(strPool == g_reference.m_pXmlDocument.GetXml());
        CPPUNIT_ASSERT(strPoolFile == g_reference.m_strFileName);
        CPPUNIT_ASSERT(strReference == g_strFileReference);
        CPPUNIT_ASSERT(fx.Doc() == pDoc);
    }

    void testSetUpTearDownAndPlantedFailure()
    {
        CMainFixture fx;
        fx.OpenNew();
        fx.Frame()->show();
        QApplication::setActiveWindow(fx.Frame());
        CSimulationTestCase::PumpMessages();
        // The pool of before the tests comes from a file, which tear-down loads again.
        QTemporaryDir dir;
        const QString strBefore = dir.path() + QStringLiteral("/Before.xml");
        CPPUNIT_ASSERT(g_reference.SaveFile(strBefore));
        CPPUNIT_ASSERT(g_reference.LoadFile(strBefore));
        g_reference.m_nClientId = -1;
        g_settings.Mcp.bReadOnly = 1;
        g_settings.Builder.bReserve = false;
        const QString strReference = g_strFileReference;
        g_seenFirst = SSeen();
        g_seenSecond = SSeen();

        CppUnit::TestResult controller;
        CppUnit::TestResultCollector collector;
        controller.addListener(&collector);
        std::unique_ptr<CppUnit::Test> pTest(
            CppUnit::TestFactoryRegistry::getRegistry("SelfTestPlantedMcp").makeTest());
        pTest->run(&controller);

        // Each test had the fixture's state, the second although the first changed it and failed.
        const QString strTestPool = GetSelfTestTempFolder() + QStringLiteral("/McpTestPool.xml");
        for (const SSeen* pSeen : {&g_seenFirst, &g_seenSecond}) {
            CPPUNIT_ASSERT_EQUAL(0, pSeen->bReadOnly);
            CPPUNIT_ASSERT(pSeen->bReserve);
            CPPUNIT_ASSERT_EQUAL(MakeDateTime(u"01.01.35 00:00"), pSeen->tToday);
            CPPUNIT_ASSERT_EQUAL(strTestPool.toStdString(), pSeen->strPoolFile.toStdString());
            CPPUNIT_ASSERT_EQUAL(-1, pSeen->nPoolId);
        }
        CPPUNIT_ASSERT(QFile::exists(strTestPool));
        CPPUNIT_ASSERT_EQUAL(std::string("unknown_tool"), g_seenFirst.strLastCode.toStdString());
        CPPUNIT_ASSERT(g_seenSecond.bReached);
        CPPUNIT_ASSERT(g_seenSecond.strLastCode.isEmpty());

        CPPUNIT_ASSERT_EQUAL(4, collector.runTests());
        CPPUNIT_ASSERT_EQUAL(3, collector.testFailuresTotal());
        const std::string strPlanted = FailureOf(collector, "CPlantedMcp::testChangesAndFails");
        std::string strAll;
        for (const CppUnit::TestFailure* pFailure : collector.failures())
            strAll += pFailure->failedTestName() + " [" + pFailure->thrownException()->what() + "] ";
        CPPUNIT_ASSERT_MESSAGE(strAll, strPlanted.find("planted") != std::string::npos);
        CPPUNIT_ASSERT(FailureOf(collector, "CPlantedMcp::testSeesItsOwnSetUp").empty());
        // A call that succeeds where a refusal was expected: the tool's name and ": " alone.
        const std::string strSucceeded = FailureOf(collector, "CPlantedMcp::testSucceedingCallExpectedToFail");
        CPPUNIT_ASSERT_MESSAGE(strSucceeded, strSucceeded.find("velmorax_project_tree_get: ") != std::string::npos);
        CPPUNIT_ASSERT_MESSAGE(strSucceeded, strSucceeded.find("!request.strError.isEmpty()") != std::string::npos);
        const std::string strRefused = FailureOf(collector, "CPlantedMcp::testRefusalWhereSuccessExpected");
        CPPUNIT_ASSERT_MESSAGE(strRefused, strRefused.find("velmorax_task_create: ") != std::string::npos);
        CPPUNIT_ASSERT_MESSAGE(strRefused, strRefused.find("request.strError.isEmpty()") != std::string::npos);

        // Tear-down put back what the tests found.
        CPPUNIT_ASSERT_EQUAL(1, g_settings.Mcp.bReadOnly);
        CPPUNIT_ASSERT(!g_settings.Builder.bReserve);
        CPPUNIT_ASSERT_EQUAL(qint64(0), g_timeTestFixedStart);
        CPPUNIT_ASSERT_EQUAL(strBefore.toStdString(), g_reference.m_strFileName.toStdString());
        CPPUNIT_ASSERT(strReference == g_strFileReference);
    }

    void testReadDocNumber()
    {
        const struct {
            const char* pszDoc;
            const char* pszLabel;
            bool bFound;
            int nValue;
        } cases[] = {
            {"| davon nur lesend | 37 |\n", "davon nur lesend", true, 37},
            {"| Werkzeuge |   120   |", "Werkzeuge", true, 120},
            {"| Werkzeuge |    |", "Werkzeuge", false, -5},
            {"| Werkzeuge | abc |", "Werkzeuge", true, 0},
            {"| Werkzeuge | -3x |", "Werkzeuge", true, -3},
            {"| A | 1 |\n| A | 2 |", "A", true, 1},
            {"| Werkzeuge | 12", "Werkzeuge", false, -5},
            {"| Andere | 12 |", "Werkzeuge", false, -5},
            {"|Werkzeuge| 12 |", "Werkzeuge", false, -5},
        };
        for (const auto& c : cases) {
            int nValue = -5;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                c.pszDoc, c.bFound, ReadDocNumber(QString::fromUtf8(c.pszDoc), QString::fromUtf8(c.pszLabel), &nValue));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszDoc, c.nValue, nValue);
        }
    }

    void testCountSubstringOccurrences()
    {
        CPPUNIT_ASSERT_EQUAL(2, CountSubstringOccurrences("aaa", "aa"));
        CPPUNIT_ASSERT_EQUAL(0, CountSubstringOccurrences("aaa", nullptr));
        CPPUNIT_ASSERT_EQUAL(0, CountSubstringOccurrences("abc", "d"));
        CPPUNIT_ASSERT_EQUAL(0, CountSubstringOccurrences("", "a"));
        std::mt19937 random(7);
        for (int nRound = 0; nRound < 500; ++nRound) {
            QByteArray text;
            for (int i = int(random() % 40); i > 0; --i)
                text += char('a' + random() % 3);
            QByteArray find;
            for (int i = 1 + int(random() % 3); i > 0; --i)
                find += char('a' + random() % 3);
            CPPUNIT_ASSERT_EQUAL(PlainCount(text, find), CountSubstringOccurrences(text, find.constData()));
        }
    }

    void testFiles()
    {
        QTemporaryDir dir;
        const auto write = [&dir](const char* pszName, const QByteArray& bytes) {
            const QString strPath = dir.path() + u'/' + QString::fromUtf8(pszName);
            QFile file(strPath);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
            file.write(bytes);
            return strPath;
        };
        const QString strEmpty1 = write("e1", QByteArray());
        const QString strEmpty2 = write("e2", QByteArray());
        const QString strA = write("a", QByteArray("abc\0def", 7));
        const QString strB = write("b", QByteArray("abc\0def", 7));
        const QString strC = write("c", QByteArray("abc\0deg", 7));
        const QString strShort = write("s", QByteArray("abc"));
        const QString strMissing = dir.path() + QStringLiteral("/missing");
        CPPUNIT_ASSERT(IsSameFileContent(strEmpty1, strEmpty2));
        CPPUNIT_ASSERT(IsSameFileContent(strA, strB));
        CPPUNIT_ASSERT(!IsSameFileContent(strA, strC));
        CPPUNIT_ASSERT(!IsSameFileContent(strA, strShort));
        CPPUNIT_ASSERT(!IsSameFileContent(strA, strMissing));
        CPPUNIT_ASSERT(!IsSameFileContent(strMissing, strA));
        QByteArray bytes;
        CPPUNIT_ASSERT(ReadFileBytes(strA, &bytes));
        CPPUNIT_ASSERT_EQUAL(qsizetype(7), bytes.size());
        // A file that cannot be read leaves the array empty, not holding the earlier file.
        CPPUNIT_ASSERT(!ReadFileBytes(strMissing, &bytes));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), bytes.size());
    }

    void testJsonHelpers()
    {
        const CMcpJson entry = MakeAbsenceEntry(u"05.10.2026 08:00", nullptr, u"U");
        CPPUNIT_ASSERT_EQUAL(std::string(R"({"from":"05.10.2026 08:00","type":"U"})"), entry.serialize());
        CPPUNIT_ASSERT_EQUAL(std::string(R"({"from":"a","to":"b","type":"K"})"),
                             MakeAbsenceEntry(u"a", u"b", u"K").serialize());
        CPPUNIT_ASSERT_EQUAL(std::string(R"({"from":"a","to":"b"})"), MakeDateSpan(u"a", u"b").serialize());

        // Two subprojects, one of them nested, and four tasks below the root.
        const CMcpJson tree =
            Node("project",
                 {Node("task", {}), Node("subproject", {Node("task", {}), Node("subproject", {Node("task", {})})}),
                  Node("milestone", {})});
        int nTasks = 1;
        int nSubprojects = 0;
        CountTreeElements(tree, &nTasks, &nSubprojects);
        CPPUNIT_ASSERT_EQUAL(5, nTasks);
        CPPUNIT_ASSERT_EQUAL(2, nSubprojects);

        CMcpJson elements = CMcpJson::array({CMcpJson::object({{"uuid", CMcpJson::string("a")}, {"n", 1}}),
                                             CMcpJson::object({{"uuid", CMcpJson::string("b")}, {"n", 2}}),
                                             CMcpJson::object({{"uuid", CMcpJson::string("b")}, {"n", 3}})});
        CPPUNIT_ASSERT_EQUAL(2, FindTaskElement(elements, u"b").at("n").as_integer());
        bool bFailed = false;
        try {
            FindTaskElement(CMcpJson::array(), u"a");
        } catch (const CppUnit::Exception& exception) {
            bFailed =
                std::string(exception.what()).find("Vorgang nicht in der Antwort von velmorax_project_tree_get") !=
                std::string::npos;
        }
        CPPUNIT_ASSERT(bFailed);

        CPPUNIT_ASSERT(IstFixiert(CMcpJson::object({{"fixedElements", elements}}), u"a"));
        CPPUNIT_ASSERT(!IstFixiert(CMcpJson::object({{"fixedElements", elements}}), u"c"));
        CPPUNIT_ASSERT(!IstFixiert(CMcpJson::object({{"fixedElements", CMcpJson::array()}}), u"a"));
    }

    // The schema walker on one faulty schema per rule, each failing with the path of its
    // place, and on sound ones that pass: a reference with anything beside it, a plain
    // property, an empty "required", an open alternative, an alternative of "required" only.
    void testSchemaWalkerRefusesEachFault()
    {
        // A closed object of one described property "a", with the text spliced in after it.
        const auto closed = [](const char* pszMore) {
            return std::string(R"({"type":"object","additionalProperties":false,"required":[],)") +
                   R"("properties":{"a":{"type":"string","description":"d"}})" + pszMore + "}";
        };
        struct SCase {
            const char* pszName;
            std::string strSchema;
            const char* pszPath; // null: the schema passes
        };
        const SCase cases[] = {
            {"not an object", R"("text")", "s"},
            {"properties not an object", R"({"properties":[],"additionalProperties":false,"required":[]})", "s"},
            {"additionalProperties missing", R"({"properties":{},"required":[]})", "s"},
            {"additionalProperties true", R"({"properties":{},"additionalProperties":true,"required":[]})", "s"},
            {"required missing", R"({"properties":{},"additionalProperties":false})", "s"},
            {"required not an array", R"({"properties":{},"additionalProperties":false,"required":"a"})", "s"},
            {"required name not a property",
             R"({"properties":{"a":{"description":"d"}},"additionalProperties":false,"required":["a","b"]})", "s"},
            {"property without description",
             R"({"properties":{"a":{"type":"string"}},"additionalProperties":false,"required":[]})", "s.a"},
            {"property with an empty description",
             R"({"properties":{"a":{"description":""}},"additionalProperties":false,"required":[]})", "s.a"},
            {"open object in a property",
             R"({"properties":{"a":{"description":"d","properties":{},"required":[]}},"additionalProperties":false,"required":[]})",
             "s.a"},
            {"open object as items", R"({"type":"array","items":{"properties":{},"required":[]}})", "s[]"},
            {"items not an object", R"({"type":"array","items":3})", "s[]"},
            {"oneOf with one alternative", R"({"oneOf":[{"type":"string"}]})", "s"},
            {"anyOf not an array", R"({"anyOf":{"type":"string"}})", "s"},
            {"alternative not an object", R"({"oneOf":[{"type":"string"},4]})", "s|oneOf[1]"},
            {"open object inside an alternative",
             R"({"anyOf":[{"required":[]},{"properties":{"a":{"description":"d","properties":{},"required":[]}},"required":[]}]})",
             "s|anyOf[1].a"},
            {"alternative without required", R"({"oneOf":[{"required":[]},{"properties":{}}]})", "s|oneOf[1]"},
            {"open definition", closed(R"(,"$defs":{"x":{"properties":{},"required":[]}})"), "s/$defs/x"},
            {"reference with anything beside it", R"({"$ref":"#/$defs/x","properties":3})", nullptr},
            {"plain property", R"({"type":"string"})", nullptr},
            {"closed object, nothing required", closed(""), nullptr},
            {"open alternatives", R"({"oneOf":[{"properties":{},"required":[]},{"required":["a"],"properties":{"a":{"description":"d"}}}]})",
             nullptr},
            {"closed definition", closed(R"(,"$defs":{"x":{"type":"integer"}})"), nullptr},
        };
        for (const SCase& c : cases) {
            CMcpJson schema;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, McpJsonParse(c.strSchema, schema));
            std::string strPath;
            bool bFailed = false;
            try {
                CMcpTestCase::PruefeSchemaForm(schema, QStringLiteral("s"), 0);
            } catch (const CppUnit::Exception& exception) {
                bFailed = true;
                const CppUnit::Message message = exception.message();
                strPath = message.detailCount() > 1 ? message.detailAt(1) : std::string();
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.pszPath != nullptr, bFailed);
            if (c.pszPath)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszPath), strPath);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpTestCaseTest, "SelfTest");
