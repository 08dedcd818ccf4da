// The self-test run inside the program: the registry of the command line runs through the
// harness, its result becomes the program's exit code, the report is written, and the main
// window closes afterwards.
#include "BaseTestCase/SelfTestWindowRun.h"
#include "BaseCalss/document/StartupValues.h"
#include "foundation/UnattendedMode.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <string>

namespace
{
// What the unattended mode looked like while a run was going on.
struct SSeen {
    bool bDialogs = false;
    bool bSheets = false;
    int nDialogDelay = -1;
    int nSheetDelay = -1;
    int nSheetPause = -1;
};
SSeen g_seen;

class CDelaysSeenTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CDelaysSeenTestCase);
    CPPUNIT_TEST(testRecord);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRecord()
    {
        g_seen = {g_bTestModeDialogs, g_bTestModeSheets, g_nTestModeDialogDelayMs, g_nTestModeSheetDelayMs,
                  g_nTestModeSheetPauseMs};
    }
};
CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDelaysSeenTestCase, "SelfTestDelaysSeen");

// Keeps the program-wide values a run changes and puts them back.
class CSavedRunValues
{
public:
    ~CSavedRunValues()
    {
        g_strTestRegistry = m_strRegistry;
        g_strTestReport = m_strReport;
        g_nTestResult = m_nResult;
        g_nTestModeDialogDelayMs = m_nDialog;
        g_nTestModeSheetDelayMs = m_nSheet;
        g_nTestModeSheetPauseMs = m_nPause;
        qunsetenv("VELM_SELFTEST_DELAY_MS");
    }

private:
    QString m_strRegistry = g_strTestRegistry;
    QString m_strReport = g_strTestReport;
    int m_nResult = g_nTestResult;
    int m_nDialog = g_nTestModeDialogDelayMs;
    int m_nSheet = g_nTestModeSheetDelayMs;
    int m_nPause = g_nTestModeSheetPauseMs;
};
} // namespace

class CSelfTestWindowRunTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSelfTestWindowRunTest);
    CPPUNIT_TEST(testRunsExitCodesAndReports);
    CPPUNIT_TEST(testDelaysFromTheEnvironment);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRunsExitCodesAndReports()
    {
        QTemporaryDir dir;
        CPPUNIT_ASSERT(dir.isValid());
        const struct {
            const char* pszRegistry;
            const char* pszReport; // relative to the folder; "-" for a folder that does not exist
            bool bFails;
            const char* pszNamed; // a text the report holds; nullptr for no report
        } cases[] = {
            {"SelfTestPassing", "passing.xml", false, "CPassingTestCase::testTwo"},
            {"SelfTestPlanted", "planted.xml", true, "CPlantedTestCase::testFails"},
            {"SelfTestPlanted", "", true, nullptr},
            {"NoSuchRegistryAnywhere", "unknown.xml", true, nullptr},
            {"SelfTestPassing", "-", true, nullptr},
        };
        for (const auto& c : cases) {
            CSavedRunValues saved;
            g_strTestRegistry = QString::fromLatin1(c.pszRegistry);
            const QString strReport = QString::fromLatin1(c.pszReport);
            g_strTestReport = strReport.isEmpty() ? QString()
                              : strReport == QStringLiteral("-")
                                  ? dir.path() + QStringLiteral("/missing/folder/report.xml")
                                  : dir.filePath(strReport);
            g_nTestResult = 0;
            QWidget window;
            window.show();
            RunSelfTestsAndClose(&window);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszRegistry, c.bFails, g_nTestResult != 0);
            // The window closes once the event that ran the suites is done.
            CPPUNIT_ASSERT(window.isVisible());
            QCoreApplication::processEvents();
            CPPUNIT_ASSERT(!window.isVisible());
            CPPUNIT_ASSERT(!g_bTestModeDialogs && !g_bTestModeSheets);
            if (c.pszNamed != nullptr) {
                QFile file(g_strTestReport);
                CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
                const QByteArray report = file.readAll();
                CPPUNIT_ASSERT(report.startsWith("<?xml version=\"1.0\" encoding='UTF-8'"));
                CPPUNIT_ASSERT_MESSAGE(c.pszNamed, report.contains(c.pszNamed));
            }
        }
    }

    void testDelaysFromTheEnvironment()
    {
        const struct {
            const char* pszValue; // nullptr: not set
            int nDialog;
            int nSheet;
            int nPause;
        } cases[] = {
            {nullptr, 2000, 1000, 500}, {"40", 40, 20, 10},      {"0", 0, 0, 0},
            {"abc", 2000, 1000, 500},   {"-5", 2000, 1000, 500}, {"60001", 2000, 1000, 500},
        };
        for (const auto& c : cases) {
            CSavedRunValues saved;
            g_nTestModeDialogDelayMs = 2000;
            g_nTestModeSheetDelayMs = 1000;
            g_nTestModeSheetPauseMs = 500;
            if (c.pszValue != nullptr)
                qputenv("VELM_SELFTEST_DELAY_MS", c.pszValue);
            g_strTestRegistry = QStringLiteral("SelfTestDelaysSeen");
            g_strTestReport.clear();
            g_seen = {};
            RunSelfTestsAndClose(nullptr);
            const std::string strName = c.pszValue != nullptr ? c.pszValue : "unset";
            CPPUNIT_ASSERT_MESSAGE(strName, g_seen.bDialogs && g_seen.bSheets);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.nDialog, g_seen.nDialogDelay);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.nSheet, g_seen.nSheetDelay);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.nPause, g_seen.nSheetPause);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSelfTestWindowRunTest, "SelfTest");
