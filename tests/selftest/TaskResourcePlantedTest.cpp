// The TaskResource suite catches a fault of the pool: with person 1 planted at efficiency 0.5
// instead of 1.0, exactly the tests that assign that person's employee fail, each at its
// first figure that depends on it, with the expression text the suite writes.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseTestCase/VirtualProjectTestCase.h"
#include "foundation/UnattendedMode.h"
#include "foundation/XmlHelpers.h"
#include "tests/main/MainFixture.h"

#include <cppunit/Exception.h>
#include <cppunit/TestFailure.h>
#include <cppunit/TestResult.h>
#include <cppunit/TestResultCollector.h>
#include <cppunit/extensions/HelperMacros.h>
#include <cppunit/extensions/TestFactoryRegistry.h>

#include <QApplication>

#include <map>
#include <memory>
#include <string>

namespace
{
class CVirtualProject : public CVirtualProjectTestCase
{
public:
    void runTest() override {}
};

// The self-closing dialogs of a self-test run, with a short delay, for the length of a test.
class CUnattended
{
public:
    CUnattended()
        : m_bDialogs(g_bTestModeDialogs), m_bSheets(g_bTestModeSheets), m_nDialogDelay(g_nTestModeDialogDelayMs),
          m_nSheetDelay(g_nTestModeSheetDelayMs)
    {
        g_bTestModeDialogs = true;
        g_bTestModeSheets = true;
        g_nTestModeDialogDelayMs = 20;
        g_nTestModeSheetDelayMs = 20;
    }
    ~CUnattended()
    {
        g_bTestModeDialogs = m_bDialogs;
        g_bTestModeSheets = m_bSheets;
        g_nTestModeDialogDelayMs = m_nDialogDelay;
        g_nTestModeSheetDelayMs = m_nSheetDelay;
    }
    CUnattended(const CUnattended&) = delete;
    CUnattended& operator=(const CUnattended&) = delete;

private:
    bool m_bDialogs;
    bool m_bSheets;
    int m_nDialogDelay;
    int m_nSheetDelay;
};

// The tests that must fail and the expression of the figure each one stops at: the first
// figure that the slower employee changes (a share, or the duration it stretches).
const std::map<std::string, std::string> g_mapExpectedFailures = {
    {"CTaskResourceTestCase::testResourceEmployeeFixedDuration",
     "Expression: GetResourceUtilization( typeResourceEmployee, m_nEmployeeId[ 0 ] ) == 0.25"},
    {"CTaskResourceTestCase::testResourceEmployeeFixedLabourIntensity_1", "Expression: GetScaledTaskDuration() == 4"},
    {"CTaskResourceTestCase::testResourceEmployeeFixedLabourIntensity_3", "Expression: GetScaledTaskDuration() == 2"},
    {"CTaskResourceTestCase::testResourceEmployeeFixedAll_2",
     "Expression: GetResourceUtilization( typeResourceEmployee, m_nEmployeeId[ 0 ] ) == 0.5"},
    {"CTaskResourceTestCase::testResourceEmployeeFixedAll_3",
     "Expression: GetResourceUtilization( typeResourceEmployee, m_nEmployeeId[ 0 ] ) == 0.5"},
    {"CTaskResourceTestCase::testTrustedResourceEmployeeFixedAll_1",
     "Expression: GetResourceUtilization( typeResourceEmployee, m_nEmployeeId[ 0 ] ) == 0.5"},
    {"CTaskResourceTestCase::testTrustedResourceEmployeeFixedAll_2",
     "Expression: GetScaledResourceLabourIntensity( typeResourceEmployee, m_nEmployeeId[ 2 ] ) == 4"},
    {"CTaskResourceTestCase::testTrustedResourceEmployeeFixedAll_3",
     "Expression: GetScaledResourceLabourIntensity( typeResourceEmployee, m_nEmployeeId[ 2 ] ) == 2"},
    {"CTaskResourceTestCase::testTrustedResourceEmployeeFixedAll_4",
     "Expression: GetResourceUtilization( typeResourceEmployee, m_nEmployeeId[ 0 ] ) == 1.5"},
    {"CTaskResourceTestCase::testTrustedResourceEmployeeFixedDuration_1", "Expression: GetScaledTaskLabourIntensity() == 8"},
    {"CTaskResourceTestCase::testTrustedResourceEmployeeFixedLabourIntensity_1",
     "Expression: GetScaledTaskDuration() == 2"},
};
} // namespace

class CTaskResourcePlantedTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTaskResourcePlantedTest);
    CPPUNIT_TEST(testPlantedEfficiencyFailsItsTests);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPlantedEfficiencyFailsItsTests()
    {
        CMainFixture fx;
        CKalmoroDoc* pDoc = fx.OpenNew();
        fx.Frame()->resize(1400, 900);
        fx.Frame()->show();
        QApplication::setActiveWindow(fx.Frame());
        CSimulationTestCase::PumpMessages();

        // The virtual project as the suite's first set-up builds it, then the planted value;
        // the suite's set-ups find the project built and keep its pool.
        CVirtualProject project;
        project.setUp();
        CResourceReference* pPool = pDoc->m_pBase->m_pMainPack->GetReference();
        CPPUNIT_ASSERT(pPool);
        CXmlNode person1 = pPool->GetNodeResource(2, project.m_nEmployeeId[2]);
        CPPUNIT_ASSERT(!person1.IsNull());
        SetAttributDoubleXML(person1, u"efficiency", 0.5);
        pPool->BuildCaches();
        CPPUNIT_ASSERT_EQUAL(0.5, pPool->GetEmployeeEfficiency(2, project.m_nEmployeeId[2]));

        CUnattended unattended;
        CppUnit::TestResult controller;
        CppUnit::TestResultCollector collector;
        controller.addListener(&collector);
        std::unique_ptr<CppUnit::Test> pTest(CppUnit::TestFactoryRegistry::getRegistry("TaskResource").makeTest());
        pTest->run(&controller);

        std::map<std::string, std::string> mapFailures;
        for (const CppUnit::TestFailure* pFailure : collector.failures()) {
            const CppUnit::Exception* pException = pFailure->thrownException();
            const CppUnit::Message message = pException->message();
            std::string strDetail = message.detailCount() > 0 ? message.detailAt(0) : std::string();
            CPPUNIT_ASSERT_EQUAL(std::string("assertion failed"), message.shortDescription());
            CPPUNIT_ASSERT_EQUAL(std::string("BaseTestCase/TaskResourceTestCase"), pException->sourceLine().fileName());
            mapFailures.emplace(pFailure->failedTestName(), strDetail);
        }
        std::string strSeen;
        for (const auto& [strName, strDetail] : mapFailures)
            strSeen += strName + ": " + strDetail + "\n";
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeen, g_mapExpectedFailures.size(), mapFailures.size());
        for (const auto& [strName, strExpression] : g_mapExpectedFailures) {
            const auto it = mapFailures.find(strName);
            CPPUNIT_ASSERT_MESSAGE(strName + " did not fail\n" + strSeen, it != mapFailures.end());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, strExpression, it->second);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskResourcePlantedTest, "SelfTest");
