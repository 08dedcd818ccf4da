// The suites' exact comparison: a failure carries the comparison exactly as written after
// "Expression: ", with the figures and the pass in a detail of their own, at the suite's own
// place.
#include "BaseTestCase/SuiteAssertion.h"
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/document/Base.h"
#include "BaseTestCase/McpTestCaseProjekt.h"
#include "BaseTestCase/ModelSuiteChecks.h"
#include "BaseTestCase/SuiteAssertText.h"
#include "foundation/DateTimeText.h"
#include "foundation/ResourceModule.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"
#include "tests/server/StandInSession.h"

#include <cppunit/Exception.h>
#include <cppunit/TestFailure.h>
#include <cppunit/TestResult.h>
#include <cppunit/TestResultCollector.h>
#include <cppunit/extensions/HelperMacros.h>
#include <cppunit/extensions/TestFactoryRegistry.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>

class SuiteAssertionTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(SuiteAssertionTest);
    CPPUNIT_TEST(testEqualFiguresPass);
    CPPUNIT_TEST(testFailureKeepsTheExpressionAsWritten);
    CPPUNIT_TEST(testWholeNumberFailureNamesTheSuiteFile);
    CPPUNIT_TEST(testImportSuiteNamesItsOwnFile);
    CPPUNIT_TEST(testModelSuitesNameTheirChecks);
    CPPUNIT_TEST(testRegressionNamesItsComparison);
    CPPUNIT_TEST(testProjectSuiteNamesItsOwnFile);
    CPPUNIT_TEST(testApiSuiteNamesTheRefusedCall);
    CPPUNIT_TEST(testConditionWithTheSuitesText);
    CPPUNIT_TEST(testEqualityWrittenAsCondition);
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

    // A condition with the expression as the suite writes it, not as the source spells it; a
    // message follows as a detail of its own, an empty one adds none.
    void testConditionWithTheSuitesText()
    {
        const QString strCode = QStringLiteral("kein_code");
        CPPUNIT_ASSERT_NO_THROW(SUITE_ASSERT_TEXT(!strCode.isEmpty(), "!strCode.IsEmpty()", "unused"));
        const struct {
            const char* pszExpression;
            const char* pszMessage;
        } cases[] = {
            {"CMcpError::IsKnown( request.strErrorCode )", "velmorax_task_create: Unbekannter Fehler"},
            {"g_apiClient.DeletePortfolio( g_nClientId, nPortfolioId )", ""},
        };
        for (const auto& c : cases) {
            try {
                SUITE_ASSERT_TEXT(strCode.isEmpty(), c.pszExpression, c.pszMessage);
            } catch (const CppUnit::Exception& e) {
                const CppUnit::Message& message = e.message();
                CPPUNIT_ASSERT_EQUAL(std::string("assertion failed"), message.shortDescription());
                CPPUNIT_ASSERT_EQUAL(std::string("Expression: ") + c.pszExpression, message.detailAt(0));
                const bool bMessage = *c.pszMessage != 0;
                CPPUNIT_ASSERT_EQUAL(bMessage ? 2 : 1, message.detailCount());
                if (bMessage)
                    CPPUNIT_ASSERT_EQUAL(std::string(c.pszMessage), message.detailAt(1));
                CPPUNIT_ASSERT_EQUAL(std::string(__FILE__), e.sourceLine().fileName());
                continue;
            }
            CPPUNIT_FAIL(std::string("a false condition passed: ") + c.pszExpression);
        }
    }

    // An equality the suites check as a condition fails as one: "assertion failed" and the
    // comparison, with the message after it, where an equality assertion would name expected
    // and actual values instead.
    void testEqualityWrittenAsCondition()
    {
        const long long nVolume = 57600;
        const long long nAufwand = 28800;
        try {
            CPPUNIT_ASSERT_MESSAGE("duration: Volumen 16 h", nVolume == nAufwand);
        } catch (const CppUnit::Exception& e) {
            const CppUnit::Message& message = e.message();
            CPPUNIT_ASSERT_EQUAL(std::string("assertion failed"), message.shortDescription());
            CPPUNIT_ASSERT_EQUAL(2, message.detailCount());
            CPPUNIT_ASSERT_EQUAL(std::string("Expression: nVolume == nAufwand"), message.detailAt(0));
            CPPUNIT_ASSERT_EQUAL(std::string("duration: Volumen 16 h"), message.detailAt(1));
            return;
        }
        CPPUNIT_FAIL("unequal figures passed");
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

    // The period walk and the volume step fed a wrong list or figure: each fails with its
    // expression as written, the element or figures after it, at the suite's own file.
    void testModelSuitesNameTheirChecks()
    {
        const qint64 t8 = MakeDateTime(u"02.01.12 08:00");
        const qint64 t12 = MakeDateTime(u"02.01.12 12:00");
        CPeriods empty;
        CPeriods overlapping;
        overlapping.AddTail(t8, t12, 1);
        overlapping.AddTail(t8 + 3600, t12 + 3600, 1);
        CPeriods reversed;
        reversed.AddTail(t12, t8, 1);
        const auto walk = [](const CPeriods& periods) { return [&periods] { CheckPeriodWalk(periods); }; };
        struct SCase {
            const char* pszName;
            std::function<void()> check;
            const char* pszExpression; // nullptr: passes
            const char* pszDetail;
            const char* pszLocation;
        };
        const SCase cases[] = {
            {"empty list", walk(empty), nullptr, nullptr, nullptr},
            {"overlapping periods", walk(overlapping),
             "Expression: pCursorPeriod->GetNext() == NULL || pCursorPeriod->GetFinishTime() <= "
             "pCursorPeriod->GetNext()->GetStartTime()",
             "02.01.12 08:00 - 02.01.12 12:00", "BaseTestCase\\PeriodTestCase"},
            {"period ending before its start", walk(reversed),
             "Expression: pCursorPeriod->GetStartTime() < pCursorPeriod->GetFinishTime()",
             "02.01.12 12:00 - 02.01.12 08:00", "BaseTestCase\\PeriodTestCase"},
            {"equal volumes", [t8, t12] { CheckStepVolume(3, t8, t12, 14400.0, 14400.0); }, nullptr, nullptr, nullptr},
            {"cached volume off by a second", [t8, t12] { CheckStepVolume(3, t8, t12, 14400.0, 14399.0); },
             "Expression: quantitys.GetVolume( nStartTime, nFinishTime ) == "
             "quantitysMapTime2Volume.GetVolume( nStartTime, nFinishTime )",
             "level 3, step 02.01.12 08:00 - 02.01.12 12:00: integrated 14400, cached 14399",
             "BaseTestCase\\ResourceQuantityTestCase"},
        };
        for (const SCase& c : cases) {
            if (!c.pszExpression) {
                CPPUNIT_ASSERT_NO_THROW_MESSAGE(c.pszName, c.check());
                continue;
            }
            bool bFailed = false;
            try {
                c.check();
            } catch (const CppUnit::Exception& e) {
                bFailed = true;
                const CppUnit::Message& message = e.message();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("assertion failed"), message.shortDescription());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 2, message.detailCount());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpression), message.detailAt(0));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszDetail), message.detailAt(1));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszLocation), e.sourceLine().fileName());
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, bFailed);
        }
    }

    // The regression suite on a document whose computed capacity data differ from the
    // expected ones: the comparison fails as the dereferenced sets, at the suite's file.
    void testRegressionNamesItsComparison()
    {
        CMainFixture fx;
        CBase* pBase = fx.OpenNew()->m_pBase;
        CResourceInfos computed;
        CResourceInfos expected;
        expected.m_nRowKind = computed.m_nRowKind + 1;
        // The document's own sets come back whatever way the run ends.
        struct SBorrowedSets {
            CBase* pBase;
            CResourceInfos* pComputed = pBase->m_pResourceInfos;
            CResourceInfos* pExpected = pBase->m_pResourceInfosTestCaseExpect;
            ~SBorrowedSets()
            {
                pBase->m_pResourceInfos = pComputed;
                pBase->m_pResourceInfosTestCaseExpect = pExpected;
            }
        } borrowed{pBase};
        pBase->m_pResourceInfos = &computed;
        pBase->m_pResourceInfosTestCaseExpect = &expected;
        std::unique_ptr<CppUnit::Test> pSuite(CppUnit::TestFactoryRegistry::getRegistry("Regression").makeTest());
        CppUnit::TestResult result;
        CppUnit::TestResultCollector collector;
        result.addListener(&collector);
        pSuite->findTest("CRegressionTestCase::testRegression")->run(&result);

        CPPUNIT_ASSERT_EQUAL(1, collector.testFailuresTotal());
        const CppUnit::TestFailure* pFailure = collector.failures().front();
        const CppUnit::Message message = pFailure->thrownException()->message();
        CPPUNIT_ASSERT_EQUAL(std::string("assertion failed"), message.shortDescription());
        CPPUNIT_ASSERT_EQUAL(1, message.detailCount());
        CPPUNIT_ASSERT_EQUAL(std::string("Expression: *pKalmoroDoc->m_pBase->m_pResourceInfos == "
                                         "*pKalmoroDoc->m_pBase->m_pResourceInfosTestCaseExpect"),
                             message.detailAt(0));
        CPPUNIT_ASSERT_EQUAL(std::string("BaseTestCase\\RegressionTestCase"), pFailure->sourceLine().fileName());
    }

    // A check of the MCP project suites reports "assertion failed" with its expression at the
    // suite's own file: a counting line of a report without its value.
    void testProjectSuiteNamesItsOwnFile()
    {
        try {
            SumWert(QStringLiteral("- { from: a, roleId: 3, amount: 5 }"), QStringLiteral("roleId"), 3);
        } catch (const CppUnit::Exception& e) {
            CPPUNIT_ASSERT_EQUAL(std::string("assertion failed"), e.message().shortDescription());
            CPPUNIT_ASSERT_EQUAL(std::string("Expression: nValue >= 0"), e.message().detailAt(0));
            CPPUNIT_ASSERT_EQUAL(std::string("BaseTestCase/McpTestCaseProjekt"), e.sourceLine().fileName());
            return;
        }
        CPPUNIT_FAIL("a counting line without its value passed");
    }

    // The REST-client suite against the stand-in server, one refused request at a time (the
    // runs build on each other as the suite's tests do): the failure names the client call as
    // the suite writes it.
    void testApiSuiteNamesTheRefusedCall()
    {
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        CRecordingMessageBoxPresenter presenter;
        CSisStandInProcess server;
        CPPUNIT_ASSERT(server.IsRunning());
        CPPUNIT_ASSERT(LoginToStandIn(server));
        struct SCase {
            const char* pszTest;
            const char* pszRefused;    // "METHOD PATH" of the refused request; nullptr: none
            const char* pszExpression; // nullptr: the test passes
        };
        const SCase cases[] = {
            {"testReference", "GET /reference", "g_apiClient.GetReference( g_nClientId, xmlReference )"},
            {"testReference", "GET /reference/version",
             "g_apiClient.IsUpdatedReference( g_nClientId, nReferenceVersionId )"},
            {"testReference", "DELETE /reference/lock", "g_apiClient.UnlockReference( g_nClientId )"},
            {"testReference", nullptr, nullptr},
            {"testFolder", "PATCH /folders/",
             "g_apiClient.MoveFolderToFirstChildOf( g_nClientId, nParentFolderId, nNewFolder2Id )"},
            {"testFolder", nullptr, nullptr},
            {"testProject", "DELETE /projects/lock", "g_apiClient.UnlockProject( g_nClientId, nProject1Id )"},
            {"testPortfolio", "GET /links", "g_apiClient.GetLinks( g_nClientId, xmlLinks )"},
            {"testPortfolioLebenszyklus", "PATCH /portfolios/",
             "g_apiClient.ChangePortfolio( g_nClientId, nPortfolioId, strName, bCombine, "
             "strFolderIds, strProjectIds )"},
            {"testPortfolioLebenszyklus", "DELETE /portfolios/",
             "g_apiClient.DeletePortfolio( g_nClientId, nPortfolioId )"},
            {"testSammelprojektLebenszyklus", "DELETE /folders/", "g_apiClient.DeleteFolder( g_nClientId, nFolderId )"},
            {"testPortfolioLebenszyklus", nullptr, nullptr},
            // Last: the refused release leaves both projects locked.
            {"testSperrkonfliktListe", "DELETE /projects/lock",
             "g_apiClient.UnlockProject( g_nClientId, nProject1Id )"},
        };
        // The lock-conflict tests log a second client on as the stand-in's second user.
        const QByteArray strSavedUser = qgetenv("SIS_USER2");
        const QByteArray strSavedPassword = qgetenv("SIS_USER2_PW");
        qputenv("SIS_USER2", "tester2");
        qputenv("SIS_USER2_PW", server.Password2().toUtf8());
        std::unique_ptr<CppUnit::Test> pSuite(CppUnit::TestFactoryRegistry::getRegistry("Api").makeTest());
        for (const SCase& c : cases) {
            const std::string strCase = std::string(c.pszTest) + (c.pszRefused ? std::string(", ") + c.pszRefused : "");
            if (c.pszRefused) {
                const std::string strRefused = c.pszRefused;
                const size_t nBlank = strRefused.find(' ');
                server.Switch("fail_method=" + strRefused.substr(0, nBlank) +
                              "&fail_path=" + strRefused.substr(nBlank + 1) + "&fail_status=500");
            }
            CppUnit::TestResult result;
            CppUnit::TestResultCollector collector;
            result.addListener(&collector);
            pSuite->findTest(std::string("CApiTestCase::") + c.pszTest)->run(&result);
            if (!c.pszExpression) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 0, collector.testFailuresTotal());
                continue;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 1, collector.testFailuresTotal());
            const CppUnit::Message message = collector.failures().front()->thrownException()->message();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string("assertion failed"), message.shortDescription());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, "Expression: " + std::string(c.pszExpression), message.detailAt(0));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string("BaseTestCase/ApiTestCase"),
                                         collector.failures().front()->thrownException()->sourceLine().fileName());
        }
        qputenv("SIS_USER2", strSavedUser);
        qputenv("SIS_USER2_PW", strSavedPassword);
        g_strWebUrl.clear();
        g_strUserName.clear();
        g_strPassword.clear();
        g_strJwtToken.clear();
        g_nClientId = -1;
        g_bSuppressRestErrorBox = false;
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(SuiteAssertionTest, "SelfTest");
