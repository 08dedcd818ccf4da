// The server-tool suite's fixture reports its own failures with the expression as the suite
// writes it: a call refused where success was expected, a call that succeeds where a refusal
// was expected, and a set-up without a configured server. None of them reaches a server.
#include "BaseTestCase/McpSisTestCase.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "tests/main/MainFixture.h"

#include <cppunit/TestFailure.h>
#include <cppunit/TestResult.h>
#include <cppunit/TestResultCollector.h>
#include <cppunit/extensions/TestFactoryRegistry.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace
{
// The call's own checks need the main frame only.
class CPlantedMcpSisCall : public CMcpSisTestCase
{
    CPPUNIT_TEST_SUITE(CPlantedMcpSisCall);
    CPPUNIT_TEST(testRefusalWhereSuccessExpected);
    CPPUNIT_TEST(testSuccessWhereRefusalExpected);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { AttachToMainFrame(); }
    void tearDown() override {}

    // An unknown tool is refused with a code of the catalogue.
    void testRefusalWhereSuccessExpected() { Call(u"task_create", CMcpJson::object(), 1); }
    void testSuccessWhereRefusalExpected() { Call(u"velmorax_project_tree_get", CMcpJson::object(), 0); }
};

// The fixture's own set-up and tear-down, with no server configured.
class CPlantedMcpSisSetUp : public CMcpSisTestCase
{
    CPPUNIT_TEST_SUITE(CPlantedMcpSisSetUp);
    CPPUNIT_TEST(testNeverReached);
    CPPUNIT_TEST_SUITE_END();

public:
    void testNeverReached() { CPPUNIT_FAIL("the test ran although set-up failed"); }
};

// Registries only the test below runs.
CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPlantedMcpSisCall, "SelfTestPlantedMcpSis");
CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPlantedMcpSisSetUp, "SelfTestPlantedMcpSisSetUp");

const CppUnit::TestFailure* FailureOf(const CppUnit::TestResultCollector& collector, const std::string& strTest)
{
    for (const CppUnit::TestFailure* pFailure : collector.failures()) {
        // The classes lie in an unnamed namespace, which CppUnit puts before their names.
        if (pFailure->failedTestName().ends_with(strTest))
            return pFailure;
    }
    return nullptr;
}

// Runs the registry on the shown main frame and collects its failures; the failures name
// their tests, which live as long as the returned suite.
std::unique_ptr<CppUnit::Test> RunRegistry(const char* pszRegistry, CppUnit::TestResultCollector& collector)
{
    CppUnit::TestResult controller;
    controller.addListener(&collector);
    std::unique_ptr<CppUnit::Test> pTest(CppUnit::TestFactoryRegistry::getRegistry(pszRegistry).makeTest());
    pTest->run(&controller);
    return pTest;
}
} // namespace

class CMcpSisTestCaseTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpSisTestCaseTest);
    CPPUNIT_TEST(testCallFailuresNameTheirExpression);
    CPPUNIT_TEST(testSetUpWithoutServerNamesItsExpression);
    CPPUNIT_TEST_SUITE_END();

public:
    void testCallFailuresNameTheirExpression()
    {
        CMainFixture fx;
        fx.OpenNew();
        fx.Frame()->show();
        QApplication::setActiveWindow(fx.Frame());
        CSimulationTestCase::PumpMessages();
        g_settings.Mcp.bReadOnly = 0;

        CppUnit::TestResultCollector collector;
        const std::unique_ptr<CppUnit::Test> pRun = RunRegistry("SelfTestPlantedMcpSis", collector);

        // Refused where success was expected: the tool's name and its message as the detail.
        const CppUnit::TestFailure* pRefused =
            FailureOf(collector, "CPlantedMcpSisCall::testRefusalWhereSuccessExpected");
        CPPUNIT_ASSERT(pRefused != nullptr);
        const CppUnit::Message refused = pRefused->thrownException()->message();
        CPPUNIT_ASSERT_EQUAL(std::string("assertion failed"), refused.shortDescription());
        CPPUNIT_ASSERT_EQUAL(2, refused.detailCount());
        CPPUNIT_ASSERT_EQUAL(std::string("Expression: request.strError.IsEmpty()"), refused.detailAt(0));
        CPPUNIT_ASSERT_MESSAGE(refused.detailAt(1), refused.detailAt(1).starts_with("task_create: "));
        CPPUNIT_ASSERT_EQUAL(std::string("BaseTestCase/McpSisTestCase"),
                             pRefused->thrownException()->sourceLine().fileName());
        CPPUNIT_ASSERT(refused.detailAt(1).size() > std::string("task_create: ").size());

        // Succeeded where a refusal was expected: the tool's name and ": " alone.
        const CppUnit::TestFailure* pSucceeded =
            FailureOf(collector, "CPlantedMcpSisCall::testSuccessWhereRefusalExpected");
        CPPUNIT_ASSERT(pSucceeded != nullptr);
        const CppUnit::Message succeeded = pSucceeded->thrownException()->message();
        CPPUNIT_ASSERT_EQUAL(std::string("assertion failed"), succeeded.shortDescription());
        CPPUNIT_ASSERT_EQUAL(2, succeeded.detailCount());
        CPPUNIT_ASSERT_EQUAL(std::string("Expression: !request.strError.IsEmpty()"), succeeded.detailAt(0));
        CPPUNIT_ASSERT_EQUAL(std::string("velmorax_project_tree_get: "), succeeded.detailAt(1));
        CPPUNIT_ASSERT_EQUAL(std::string("BaseTestCase/McpSisTestCase"),
                             pSucceeded->thrownException()->sourceLine().fileName());
    }

    void testSetUpWithoutServerNamesItsExpression()
    {
        CMainFixture fx;
        fx.OpenNew();
        fx.Frame()->show();
        QApplication::setActiveWindow(fx.Frame());
        CSimulationTestCase::PumpMessages();
        // Tear-down loads the pool of before the test again, from its file.
        QTemporaryDir dir;
        const QString strBefore = dir.path() + QStringLiteral("/Before.xml");
        CPPUNIT_ASSERT(g_reference.SaveFile(strBefore));
        CPPUNIT_ASSERT(g_reference.LoadFile(strBefore));
        g_reference.m_nClientId = -1;
        const QString strWebUrl = g_strWebUrl;
        const QString strUserName = g_strUserName;
        const QString strPassword = g_strPassword;
        const int nClientId = g_nClientId;
        g_strWebUrl = QStringLiteral("http://127.0.0.1:9");
        g_strUserName = QStringLiteral("tester");
        g_strPassword.clear();
        g_nClientId = -1;
        g_settings.Mcp.bReadOnly = 0;

        CppUnit::TestResultCollector collector;
        const std::unique_ptr<CppUnit::Test> pRun = RunRegistry("SelfTestPlantedMcpSisSetUp", collector);
        g_strWebUrl = strWebUrl;
        g_strUserName = strUserName;
        g_strPassword = strPassword;
        g_nClientId = nClientId;

        // The failure is set-up's (CppUnit puts its own short description first, the
        // assertion's after it): the test itself never ran.
        const CppUnit::TestFailure* pFailure = FailureOf(collector, "CPlantedMcpSisSetUp::testNeverReached");
        CPPUNIT_ASSERT(pFailure != nullptr);
        const CppUnit::Message message = pFailure->thrownException()->message();
        CPPUNIT_ASSERT_EQUAL(std::string("setUp() failed"), message.shortDescription());
        CPPUNIT_ASSERT_EQUAL(3, message.detailCount());
        CPPUNIT_ASSERT_EQUAL(std::string("assertion failed"), message.detailAt(0));
        CPPUNIT_ASSERT_EQUAL(
            std::string("Expression: !g_strWebUrl.IsEmpty() && !g_strUserName.IsEmpty() && !g_strPassword.IsEmpty()"),
            message.detailAt(1));
        CPPUNIT_ASSERT_MESSAGE(message.detailAt(2),
                               message.detailAt(2).starts_with("Kein Integration Server eingestellt - "));
        CPPUNIT_ASSERT_EQUAL(std::string("BaseTestCase/McpSisTestCase"),
                             pFailure->thrownException()->sourceLine().fileName());
        // Tear-down ran after the failed set-up and loaded the pool of before again.
        CPPUNIT_ASSERT_EQUAL(strBefore.toStdString(), g_reference.m_strFileName.toStdString());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpSisTestCaseTest, "SelfTest");
