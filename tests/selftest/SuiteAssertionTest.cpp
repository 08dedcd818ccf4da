// The suites' exact comparison: a failure carries the comparison exactly as written after
// "Expression: ", with the figures and the pass in a detail of their own.
#include "BaseTestCase/SuiteAssertion.h"

#include <cppunit/Exception.h>
#include <cppunit/TestFailure.h>
#include <cppunit/TestResult.h>
#include <cppunit/TestResultCollector.h>
#include <cppunit/extensions/HelperMacros.h>
#include <cppunit/extensions/TestFactoryRegistry.h>

#include <QTemporaryDir>

#include <memory>

class SuiteAssertionTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(SuiteAssertionTest);
    CPPUNIT_TEST(testEqualFiguresPass);
    CPPUNIT_TEST(testFailureKeepsTheExpressionAsWritten);
    CPPUNIT_TEST(testWholeNumberFailureNamesTheSuiteFile);
    CPPUNIT_TEST(testImportSuiteNamesItsOwnFile);
    CPPUNIT_TEST_SUITE_END();

public:
    void testEqualFiguresPass()
    {
        CPPUNIT_ASSERT_NO_THROW(SuiteAssertEqual("BaseTestCase/TaskSplitTestCase", 145, "nDuration * dSplits[ l ]",
                                                 28800.0 * 0.25, "pTask1->GetDuration()", 7200.0,
                                                 QStringLiteral(" [pass]")));
    }

    void testFailureKeepsTheExpressionAsWritten()
    {
        try {
            SuiteAssertEqual("BaseTestCase/TaskSplitTestCase", 150, "nLabourIntensity * ( 1 - dSplits[ l ] )", 86400.0,
                             "pTask2->GetLabourIntensity()", 86399.0, QStringLiteral(" [trusted 1, type 2]"));
        } catch (const CppUnit::Exception& e) {
            const CppUnit::Message& message = e.message();
            CPPUNIT_ASSERT_EQUAL(std::string("assertion failed"), message.shortDescription());
            CPPUNIT_ASSERT_EQUAL(2, message.detailCount());
            CPPUNIT_ASSERT_EQUAL(std::string("Expression: nLabourIntensity * ( 1 - dSplits[ l ] ) == "
                                             "pTask2->GetLabourIntensity()"),
                                 message.detailAt(0));
            CPPUNIT_ASSERT_EQUAL(std::string("Actual: 86400.000 against 86399.000 [trusted 1, type 2]"),
                                 message.detailAt(1));
            CPPUNIT_ASSERT_EQUAL(std::string("BaseTestCase/TaskSplitTestCase"), e.sourceLine().fileName());
            CPPUNIT_ASSERT_EQUAL(150, e.sourceLine().lineNumber());
            return;
        }
        CPPUNIT_FAIL("unequal figures passed");
    }

    // A whole-number check reports at the suite's own file and line, not at the compiler's
    // path, with the actual value as a detail.
    void testWholeNumberFailureNamesTheSuiteFile()
    {
        CPPUNIT_ASSERT_NO_THROW(
            SuiteAssertInt("BaseTestCase/ResourceReferenceTestCase", 1, QStringLiteral("x == -1"), -1, -1));
        try {
            SuiteAssertInt("BaseTestCase/ResourceReferenceTestCase", 97,
                           QStringLiteral("CResourceReference::GetNodeTeamId( pNodeEmployee ) == -1"), 999999, -1);
        } catch (const CppUnit::Exception& e) {
            const CppUnit::Message& message = e.message();
            CPPUNIT_ASSERT_EQUAL(std::string("assertion failed"), message.shortDescription());
            CPPUNIT_ASSERT_EQUAL(std::string("Expression: CResourceReference::GetNodeTeamId( pNodeEmployee ) == -1"),
                                 message.detailAt(0));
            CPPUNIT_ASSERT_EQUAL(std::string("Actual: 999999"), message.detailAt(1));
            CPPUNIT_ASSERT_EQUAL(std::string("BaseTestCase/ResourceReferenceTestCase"), e.sourceLine().fileName());
            CPPUNIT_ASSERT_EQUAL(97, e.sourceLine().lineNumber());
            return;
        }
        CPPUNIT_FAIL("a wrong reference passed");
    }

    // The import suite without its data: the snapshot test stops at the first sample file,
    // with the file's path in the message and the suite's own file as the place.
    void testImportSuiteNamesItsOwnFile()
    {
        QTemporaryDir dirEmpty;
        const QByteArray saved = qgetenv("VELM_SELFTEST_DATA");
        const bool bWasSet = qEnvironmentVariableIsSet("VELM_SELFTEST_DATA");
        qputenv("VELM_SELFTEST_DATA", dirEmpty.path().toLocal8Bit());
        std::unique_ptr<CppUnit::Test> pSuite(CppUnit::TestFactoryRegistry::getRegistry("ResourceImport").makeTest());
        CppUnit::Test* pTest = pSuite->findTest("CResourceImportTestCase::testSchnappschuss");
        CppUnit::TestResult result;
        CppUnit::TestResultCollector collector;
        result.addListener(&collector);
        pTest->run(&result);
        if (bWasSet)
            qputenv("VELM_SELFTEST_DATA", saved);
        else
            qunsetenv("VELM_SELFTEST_DATA");

        CPPUNIT_ASSERT_EQUAL(1, collector.testFailuresTotal());
        const CppUnit::TestFailure* pFailure = collector.failures().front();
        CPPUNIT_ASSERT_EQUAL(std::string("BaseTestCase/ResourceImportTestCase"), pFailure->sourceLine().fileName());
        const std::string strMessage = pFailure->thrownException()->message().details();
        CPPUNIT_ASSERT_MESSAGE(strMessage, strMessage.find("Quelldatei nicht lesbar: ") != std::string::npos);
        CPPUNIT_ASSERT_MESSAGE(strMessage, strMessage.find("01_roles_8.txt") != std::string::npos);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(SuiteAssertionTest, "SelfTest");
