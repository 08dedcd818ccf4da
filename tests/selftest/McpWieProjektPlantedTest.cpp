// The MCP suite's two-project portfolio on a shown main frame: a test that fails after
// building it leaves the next test a closed portfolio and none of its five files.
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseTestCase/McpTestCase.h"
#include "BaseTestCase/McpTestCaseProjekt.h"
#include "BaseTestCase/SelfTestData.h"
#include "foundation/LockFiles.h"
#include "tests/main/MainFixture.h"

#include <cppunit/TestFailure.h>
#include <cppunit/TestResult.h>
#include <cppunit/TestResultCollector.h>
#include <cppunit/extensions/TestFactoryRegistry.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace
{
// What a test of the planted suite saw: whether the document was a portfolio, and which of
// the portfolio's files existed.
struct SGesehen {
    bool bReached = false;
    bool bPortfolio = false;
    int nDateien = 0;
};
SGesehen g_gesehenErster;
SGesehen g_gesehenZweiter;

QStringList Dateien()
{
    const QString strTemp = GetSelfTestTempFolder() + QLatin1Char('/');
    const QString strA = strTemp + QStringLiteral("McpWieProjektA.kpj");
    const QString strB = strTemp + QStringLiteral("McpWieProjektB.kpj");
    return {strTemp + QStringLiteral("McpWieProjekt.kpp"), strA, GetLockFilePath(strA), strB, GetLockFilePath(strB)};
}

class CPlantedWieProjekt : public CMcpTestCase
{
    CPPUNIT_TEST_SUITE(CPlantedWieProjekt);
    CPPUNIT_TEST(testScheitertImPortfolio);
    CPPUNIT_TEST(testNaechsterTest);
    CPPUNIT_TEST_SUITE_END();

public:
    SGesehen Sieh()
    {
        SGesehen gesehen;
        gesehen.bReached = true;
        gesehen.bPortfolio = Call(u"velmorax_project_tree_get", CMcpJson::object()).at("portfolio").as_bool();
        for (const QString& strDatei : Dateien())
            gesehen.nDateien += QFile::exists(strDatei) ? 1 : 0;
        return gesehen;
    }

    void testScheitertImPortfolio()
    {
        SWieProjektBestand bestand;
        BaueWieProjektPortfolio(bestand, 0);
        g_gesehenErster = Sieh();
        CPPUNIT_FAIL("planted");
    }

    void testNaechsterTest() { g_gesehenZweiter = Sieh(); }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPlantedWieProjekt, "SelfTestPlantedWieProjekt");
} // namespace

class CMcpWieProjektPlantedTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpWieProjektPlantedTest);
    CPPUNIT_TEST(testFehlschlagRaeumtAuf);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFehlschlagRaeumtAuf()
    {
        CMainFixture fx;
        fx.OpenNew();
        fx.Frame()->show();
        QApplication::setActiveWindow(fx.Frame());
        CSimulationTestCase::PumpMessages();
        // Tear-down loads the pool of before the tests from its file.
        QTemporaryDir dir;
        const QString strVorher = dir.path() + QStringLiteral("/Vorher.xml");
        CPPUNIT_ASSERT(g_reference.SaveFile(strVorher));
        CPPUNIT_ASSERT(g_reference.LoadFile(strVorher));
        g_reference.m_nClientId = -1;
        g_gesehenErster = SGesehen();
        g_gesehenZweiter = SGesehen();

        CppUnit::TestResult controller;
        CppUnit::TestResultCollector collector;
        controller.addListener(&collector);
        std::unique_ptr<CppUnit::Test> pTest(CppUnit::TestFactoryRegistry::getRegistry("SelfTestPlantedWieProjekt").makeTest());
        pTest->run(&controller);

        std::string strAlle;
        for (const CppUnit::TestFailure* pFailure : collector.failures())
            strAlle += pFailure->failedTestName() + " [" + pFailure->thrownException()->what() + "] ";
        CPPUNIT_ASSERT_EQUAL(2, collector.runTests());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strAlle, 1, collector.testFailuresTotal());
        const CppUnit::TestFailure* pFailure = collector.failures().front();
        CPPUNIT_ASSERT_MESSAGE(strAlle, pFailure->failedTestName().ends_with("CPlantedWieProjekt::testScheitertImPortfolio"));
        CPPUNIT_ASSERT_MESSAGE(strAlle, std::string(pFailure->thrownException()->what()).find("planted") != std::string::npos);
        // The failing test had the portfolio open: both project files, their lock files and
        // the portfolio file.
        CPPUNIT_ASSERT(g_gesehenErster.bReached && g_gesehenErster.bPortfolio);
        CPPUNIT_ASSERT_EQUAL(5, g_gesehenErster.nDateien);
        CPPUNIT_ASSERT(g_gesehenZweiter.bReached);
        CPPUNIT_ASSERT(!g_gesehenZweiter.bPortfolio);
        CPPUNIT_ASSERT_EQUAL(0, g_gesehenZweiter.nDateien);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpWieProjektPlantedTest, "SelfTest");
