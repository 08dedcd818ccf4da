// The window-free start-up steps: the short date format from the locale, the instance
// count, the trace switch, first-start detection and the self-test values.
#include "BaseCalss/document/StartupService.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/StartupValues.h"
#include "foundation/Logger.h"
#include "foundation/ProgramFolders.h"
#include "foundation/RecentFileAndURLList.h"
#include "foundation/RegistryKey.h"
#include "foundation/Settings.h"
#include "foundation/SisDocumentReference.h"
#include "foundation/UnattendedMode.h"
#include "tests/ChildProcess.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <optional>

#include <cppunit/extensions/HelperMacros.h>

namespace
{

std::string S(const QString& strText)
{
    return strText.toStdString();
}

// The trace settings and the self-test globals, put back afterwards.
class CStartupGlobalsScope
{
public:
    CStartupGlobalsScope()
        : m_nLevel(theLogger.m_nLevel), m_strPath(theLogger.m_strPath), m_nCount(theLogger.m_nCount),
          m_bTestMode(g_bTestMode), m_bDialogs(g_bTestModeDialogs), m_bSheets(g_bTestModeSheets),
          m_bFirstStart(g_bFirstStart), m_nInstance(g_nInstance), m_nTestResult(g_nTestResult),
          m_nHandOver(g_nSourceHandOver), m_strDateFormat(g_settings.strShortDateFormat)
    {
    }
    ~CStartupGlobalsScope()
    {
        theLogger.m_nLevel = m_nLevel;
        theLogger.m_strPath = m_strPath;
        theLogger.m_nCount = m_nCount;
        g_bTestMode = m_bTestMode;
        g_bTestModeDialogs = m_bDialogs;
        g_bTestModeSheets = m_bSheets;
        g_bFirstStart = m_bFirstStart;
        g_nInstance = m_nInstance;
        g_nTestResult = m_nTestResult;
        g_nSourceHandOver = m_nHandOver;
        g_settings.strShortDateFormat = m_strDateFormat;
        g_strTestRegistry.clear();
        g_strTestReport.clear();
        g_nPerformanceLimit = 0;
    }
    CStartupGlobalsScope(const CStartupGlobalsScope&) = delete;
    CStartupGlobalsScope& operator=(const CStartupGlobalsScope&) = delete;

private:
    int m_nLevel;
    QString m_strPath;
    int m_nCount;
    bool m_bTestMode;
    bool m_bDialogs;
    bool m_bSheets;
    bool m_bFirstStart;
    int m_nInstance;
    int m_nTestResult;
    int m_nHandOver;
    QString m_strDateFormat;
};

} // namespace

class CStartupServiceTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CStartupServiceTest);
    CPPUNIT_TEST(testShortDateFormats);
    CPPUNIT_TEST(testShortDateFormatsGenerated);
    CPPUNIT_TEST(testInstanceNumbers);
    CPPUNIT_TEST(testTraceFromEnvironment);
    CPPUNIT_TEST(testFirstStart);
    CPPUNIT_TEST(testTestValues);
    CPPUNIT_TEST(testReviewTimeAndHandOver);
    CPPUNIT_TEST(testReviewTimeAtTheProgramKey);
    CPPUNIT_TEST(testCloudSample);
    CPPUNIT_TEST_SUITE_END();

public:
    void testShortDateFormats()
    {
        CStartupGlobalsScope scope;
        struct SCase {
            const char* pszName;
            const char* pszLocale;
            const char* pszStored; // the settings' format afterwards
        };
        const SCase cases[] = {
            {"German", "dd.MM.yyyy", "%d.%m.%y"},
            {"British", "d/M/yyyy", "%d/%m/%y"},
            {"ISO", "yyyy-MM-dd", "%y-%m-%d"},
            {"US two-digit year", "M/d/yy", "%m/%d/%y"},
            {"no separator keeps the stored one", "dd MMM yyyy", "%d.%m.%y"},
            {"another length keeps the stored one", "dddd, d.M.yyyy", "%d.%m.%y"},
        };
        for (const SCase& item : cases) {
            g_settings.strShortDateFormat = QStringLiteral("%d.%m.%y");
            CStartupService service;
            service.ReadShortDateFormat(QString::fromUtf8(item.pszLocale));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, std::string(item.pszStored), S(g_settings.strShortDateFormat));
        }
        CPPUNIT_ASSERT(CStartupService::ConvertShortDateFormat(QStringLiteral("yyyyMMdd")).isEmpty());
    }

    // Every order of day, month and year with each separator and each width of the
    // fields gives the three fields in that order; other separators give nothing.
    void testShortDateFormatsGenerated()
    {
        const QStringList listDays = {QStringLiteral("d"), QStringLiteral("dd")};
        const QStringList listMonths = {QStringLiteral("M"), QStringLiteral("MM")};
        const QStringList listYears = {QStringLiteral("yy"), QStringLiteral("yyyy")};
        const int arrOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
        for (const QChar cSeparator : QStringLiteral("./- ,")) {
            for (const auto& order : arrOrders) {
                for (int nWidths = 0; nWidths < 8; ++nWidths) {
                    const QString arrFields[3] = {listDays[nWidths & 1], listMonths[(nWidths >> 1) & 1],
                                                  listYears[(nWidths >> 2) & 1]};
                    const char16_t arrLetters[3] = {u'd', u'm', u'y'};
                    QString strLocale;
                    QString strExpected;
                    for (int i = 0; i < 3; ++i) {
                        if (i > 0) {
                            strLocale += cSeparator;
                            strExpected += cSeparator;
                        }
                        strLocale += arrFields[order[i]];
                        strExpected += u'%';
                        strExpected += QChar(arrLetters[order[i]]);
                    }
                    const bool bSeparator = cSeparator == u'.' || cSeparator == u'/' || cSeparator == u'-';
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(S(strLocale), bSeparator ? S(strExpected) : std::string(),
                                                 S(CStartupService::ConvertShortDateFormat(strLocale)));
                }
            }
        }
    }

    // The first instance gets 1, one started while it runs 2; after the first ended, a new
    // one gets 2 again. Each gives its count back.
    void testInstanceNumbers()
    {
        CStartupGlobalsScope scope;
        auto pFirst = std::make_unique<CStartupService>();
        CPPUNIT_ASSERT_EQUAL(1, pFirst->CountInstance());
        CPPUNIT_ASSERT_EQUAL(1, g_nInstance);
        CChildProcess second({QStringLiteral("instance"), CStartupService::InstanceName()});
        CPPUNIT_ASSERT_EQUAL(std::string("instance 2"), S(second.ReadLine()));
        pFirst.reset();
        CChildProcess third({QStringLiteral("instance"), CStartupService::InstanceName()});
        CPPUNIT_ASSERT_EQUAL(std::string("instance 2"), S(third.ReadLine()));
        second.Finish();
        third.Finish();
        CPPUNIT_ASSERT_EQUAL(0, CInstanceCounter::CountRunning(CStartupService::InstanceName()));
    }

    // KALMORO_TRACE_LEVEL switches the trace on into the data folder, which exists first;
    // a value that is no number changes nothing.
    void testTraceFromEnvironment()
    {
        CStartupGlobalsScope scope;
        const QByteArray saved = qgetenv("KALMORO_TRACE_LEVEL");
        struct SCase {
            const char* pszName;
            const char* pszValue;
            int nLevel;
        };
        const SCase cases[] = {{"level 5", "5", 5}, {"level 9", " 9 ", 9}, {"not a number", "verbose", -7}};
        for (const SCase& item : cases) {
            theLogger.m_nLevel = -7;
            theLogger.m_nCount = 12;
            qputenv("KALMORO_TRACE_LEVEL", item.pszValue);
            CStartupService service;
            service.SetUpTrace();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.nLevel, theLogger.m_nLevel);
            CPPUNIT_ASSERT_MESSAGE(item.pszName, QFileInfo(GetProgramDataFolder()).isDir());
            if (item.nLevel != -7) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, 0, theLogger.m_nCount);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, S(CLogger::GetLogFilePath()), S(theLogger.m_strPath));
            }
        }
        if (saved.isNull())
            qunsetenv("KALMORO_TRACE_LEVEL");
        else
            qputenv("KALMORO_TRACE_LEVEL", saved);
    }

    // A first start has no file, no MCP port and no hand-over memory of another instance.
    void testFirstStart()
    {
        CStartupGlobalsScope scope;
        {
            CStartupService service;
            service.ParseCommandLine({});
            service.DetectFirstStart();
            CPPUNIT_ASSERT(g_bFirstStart);
        }
        {
            CStartupService service;
            service.ParseCommandLine({QStringLiteral("plan.kpj")});
            service.DetectFirstStart();
            CPPUNIT_ASSERT(!g_bFirstStart);
        }
        {
            CStartupService service;
            service.ParseCommandLine({QStringLiteral("-mcp")});
            service.DetectFirstStart();
            CPPUNIT_ASSERT(!g_bFirstStart);
        }
        CChildProcess starter({QStringLiteral("block-create"), CStartupService::HandOverName(), QStringLiteral("4"),
                               QStringLiteral("x")});
        CPPUNIT_ASSERT(S(starter.ReadLine()).rfind("created", 0) == 0);
        CStartupService service;
        service.ParseCommandLine({});
        service.DetectFirstStart();
        CPPUNIT_ASSERT(!g_bFirstStart);
    }

    // The command line's self-test values reach the globals; a test-case file turns the
    // self-test mode on and opens it; the exit code is the test result then.
    void testTestValues()
    {
        CStartupGlobalsScope scope;
        {
            CStartupService service;
            service.ParseCommandLine(
                {QStringLiteral("-t:Smoke"), QStringLiteral("-r:out.txt"), QStringLiteral("-e:77")});
            service.ApplyTestValues();
            CPPUNIT_ASSERT(g_bTestMode);
            CPPUNIT_ASSERT_EQUAL(std::string("Smoke"), S(g_strTestRegistry));
            CPPUNIT_ASSERT_EQUAL(std::string("out.txt"), S(g_strTestReport));
            CPPUNIT_ASSERT_EQUAL(77, g_nPerformanceLimit);
            g_nTestResult = 1;
            CPPUNIT_ASSERT_EQUAL(1, service.ExitCode(0));
        }
        {
            g_bTestModeDialogs = false;
            g_bTestModeSheets = false;
            CStartupService service;
            service.ParseCommandLine({QStringLiteral("/cases/Case.TCS")});
            service.ApplyTestValues();
            CPPUNIT_ASSERT(g_bTestMode);
            CPPUNIT_ASSERT(g_bTestModeDialogs);
            CPPUNIT_ASSERT(g_bTestModeSheets);
            CPPUNIT_ASSERT_EQUAL(int(CVelmCommandLineInfo::FileOpen), int(service.m_commandLine.m_nShellCommand));
        }
        {
            CStartupService service;
            service.ParseCommandLine({QStringLiteral("plan.kpj")});
            service.ApplyTestValues();
            CPPUNIT_ASSERT(!g_bTestMode);
            CPPUNIT_ASSERT_EQUAL(5, service.ExitCode(5));
        }
    }

    // With RegisteredCloud on, an empty recent-file list gets the cloud's sample project;
    // a list with entries, or the setting off, stays as it is.
    void testCloudSample()
    {
        CStartupGlobalsScope scope;
        const int bSaved = g_settings.bRegisteredCloud;
        CStartupService service;
        g_settings.bRegisteredCloud = 0;
        CRecentFileAndURLList off;
        service.AddCloudSample(off);
        CPPUNIT_ASSERT(off.Entries().isEmpty());
        g_settings.bRegisteredCloud = 1;
        CRecentFileAndURLList list;
        service.AddCloudSample(list);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), list.Entries().size());
        const QString strEntry = list.GetAt(0);
        CPPUNIT_ASSERT(strEntry.startsWith(CStartupService::CloudAddress() + QStringLiteral("/project/")));
        CPPUNIT_ASSERT_EQUAL(std::string("3"),
                             S(GetSisDocumentReferencePart(CStartupService::CloudAddress(), strEntry, 2)));
        service.AddCloudSample(list);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), list.Entries().size());
        g_settings.bRegisteredCloud = bSaved;
        CPPUNIT_ASSERT(GetProgramTempFolder().endsWith(QStringLiteral("/Velmorax/")));
        CPPUNIT_ASSERT(QFileInfo(GetProgramTempFolder()).isDir());
    }

    // "NextReview" is a value of the program key itself (the top of the settings file). One
    // that an earlier version stored in the "Settings" subkey is read while the program key
    // holds none, so that no scheduled review is lost; the next write puts it at the program
    // key and takes it from the old place.
    void testReviewTimeAtTheProgramKey()
    {
        const QString strProgram = QString::fromUtf16(VELM_REGISTRY_KEY);
        const QString strOld = strProgram + QStringLiteral("\\Settings");
        const QString strValue = QStringLiteral("NextReview");
        // The value stored at the key, -2 when none.
        const auto storedAt = [&strValue](const QString& strKey) {
            CRegistryKey key;
            key.SetRootKey(HKEY_CURRENT_USER, KEY_READ);
            if (!key.SetKey(strKey) || !key.HasValue(strValue))
                return qint64(-2);
            return key.ReadInt64(strValue, -2);
        };
        const auto store = [&strValue](const QString& strKey, std::optional<qint64> value) {
            CRegistryKey key;
            key.SetRootKey(HKEY_CURRENT_USER);
            key.SetLazy(false);
            CPPUNIT_ASSERT(key.SetKey(strKey, true));
            CPPUNIT_ASSERT(value ? key.WriteInt64(strValue, *value) : key.DeleteValue(strValue));
        };
        store(strProgram, std::nullopt);
        store(strOld, std::nullopt);
        CPPUNIT_ASSERT_EQUAL(qint64(-1), CStartupService::ReadNextReviewTime());

        store(strOld, 1800000000);
        CPPUNIT_ASSERT_EQUAL(qint64(1800000000), CStartupService::ReadNextReviewTime());
        CStartupService service;
        service.InitReviewTime();
        CPPUNIT_ASSERT_EQUAL(qint64(1800000000), CStartupService::ReadNextReviewTime());

        CStartupService::WriteNextReviewTime(1900000000);
        CPPUNIT_ASSERT_EQUAL(qint64(1900000000), storedAt(strProgram));
        CPPUNIT_ASSERT_EQUAL(qint64(-2), storedAt(strOld));
        CPPUNIT_ASSERT_EQUAL(qint64(1900000000), CStartupService::ReadNextReviewTime());
        // In the file: a value of its top, not of the [Settings] section.
        const QSettings file(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                             QStringLiteral("Velmorax Project 10.0"));
        CPPUNIT_ASSERT(file.contains(strValue));
        CPPUNIT_ASSERT(!file.contains(QStringLiteral("Settings/") + strValue));
        // The program key wins over a value left at the old place.
        store(strOld, 1700000000);
        CPPUNIT_ASSERT_EQUAL(qint64(1900000000), CStartupService::ReadNextReviewTime());
        store(strProgram, std::nullopt);
        store(strOld, std::nullopt);
    }

    void testReviewTimeAndHandOver()
    {
        CStartupGlobalsScope scope;
        const qint64 timeSaved = g_timeTestFixedStart;
        g_timeTestFixedStart = 1719792000;
        CStartupService::WriteNextReviewTime(-1);
        CStartupService service;
        service.InitReviewTime();
        CPPUNIT_ASSERT_EQUAL(qint64(1719792000 + 7 * 86400), CStartupService::ReadNextReviewTime());
        // A stored time stays.
        CStartupService::WriteNextReviewTime(1800000000);
        service.InitReviewTime();
        CPPUNIT_ASSERT_EQUAL(qint64(1800000000), CStartupService::ReadNextReviewTime());
        g_timeTestFixedStart = timeSaved;

        g_nSourceHandOver = -1;
        service.InitSourceHandOver();
        CPPUNIT_ASSERT_EQUAL(0, g_nSourceHandOver);
        CPPUNIT_ASSERT_EQUAL(std::string("de"), S(CStartupService::GetLanguageCode(1031)));
        CPPUNIT_ASSERT_EQUAL(std::string("ru"), S(CStartupService::GetLanguageCode(1049)));
        CPPUNIT_ASSERT(CStartupService::GetLanguageCode(1036).isEmpty());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CStartupServiceTest, "Document");
