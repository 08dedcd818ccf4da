#include "foundation/VelmCommandLineInfo.h"
#include "foundation/Logger.h"
#include "foundation/ProgramFolders.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <random>

namespace
{

std::string S(const QString& strText)
{
    return strText.toStdString();
}

} // namespace

class CVelmCommandLineInfoTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CVelmCommandLineInfoTest);
    CPPUNIT_TEST(testSwitchTable);
    CPPUNIT_TEST(testTraceSwitch);
    CPPUNIT_TEST(testFileNames);
    CPPUNIT_TEST(testGeneratedCommandLines);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSwitchTable()
    {
        struct SCase {
            const char* pszName;
            QStringList args;
            int nMcpPort;
            bool bTestMode;
            const char* pszRegistry;
            const char* pszReport;
            qint64 nLimit;
            bool bEnd;
        };
        const SCase cases[] = {
            {"mcp", {QStringLiteral("-mcp")}, 3928, false, "", "", 0, false},
            {"mcpx", {QStringLiteral("-mcpx")}, 3928, false, "", "", 0, false},
            {"mcp:4000", {QStringLiteral("-mcp:4000")}, 4000, false, "", "", 0, false},
            {"mcp:abc is no port", {QStringLiteral("-mcp:abc")}, 0, false, "", "", 0, false},
            {"mcp:65535", {QStringLiteral("-mcp:65535")}, 65535, false, "", "", 0, false},
            {"mcp:65536 is no port", {QStringLiteral("-mcp:65536")}, 0, false, "", "", 0, false},
            {"mcp:4294971224 does not wrap to 3928", {QStringLiteral("-mcp:4294971224")}, 0, false, "", "", 0, false},
            {"mcp:99999999999 is no port", {QStringLiteral("-mcp:99999999999")}, 0, false, "", "", 0, false},
            {"MCP goes to the framework", {QStringLiteral("-MCP")}, 0, false, "", "", 0, false},
            {"t", {QStringLiteral("-t")}, 0, true, "", "", 0, false},
            {"t:Smoke", {QStringLiteral("-t:Smoke")}, 0, true, "Smoke", "", 0, false},
            {"tx:Smoke", {QStringLiteral("-tx:Smoke")}, 0, true, "", "", 0, false},
            {"test", {QStringLiteral("-test")}, 0, true, "", "", 0, false},
            {"r:report", {QStringLiteral("-r:/tmp/report.txt")}, 0, false, "", "/tmp/report.txt", 0, false},
            {"r without colon", {QStringLiteral("-r")}, 0, false, "", "", 0, false},
            {"e:250", {QStringLiteral("-e:250")}, 0, false, "", "", 250, false},
            {"e without colon", {QStringLiteral("-e")}, 0, false, "", "", 0, false},
            {"z", {QStringLiteral("-z")}, 0, false, "", "", 0, true},
            {"zz goes to the framework", {QStringLiteral("-zz")}, 0, false, "", "", 0, false},
            {"Z is not z", {QStringLiteral("-Z")}, 0, false, "", "", 0, false},
            {"all together",
             {QStringLiteral("-t:Nightly"), QStringLiteral("-r:out.txt"), QStringLiteral("-e:9"), QStringLiteral("-z"),
              QStringLiteral("-mcp:1234")},
             1234,
             true,
             "Nightly",
             "out.txt",
             9,
             true},
        };
        for (const SCase& item : cases) {
            CVelmCommandLineInfo info;
            info.ParseCommandLine(item.args);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.nMcpPort, info.m_nMcpPort);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.bTestMode, info.m_bTestMode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, std::string(item.pszRegistry), S(info.m_strTestRegistry));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, std::string(item.pszReport), S(info.m_strReportPath));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.nLimit, info.m_nPerformanceLimit);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.bEnd, info.m_bEndAfterStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, int(CVelmCommandLineInfo::FileNew), int(info.m_nShellCommand));
        }
    }

    // "l:N" switches the trace on at once, into the data folder's log, without a box; the
    // number is read as atoi reads it, so "l:" alone gives level 0 and "l:-1" a threshold
    // that lets every level through.
    void testTraceSwitch()
    {
        const int nLevel = theLogger.m_nLevel;
        const QString strPath = theLogger.m_strPath;
        const int nCount = theLogger.m_nCount;
        struct SCase {
            const char* pszName;
            QString strArgument;
            int nLevel;
        };
        const SCase cases[] = {{"l:7", QStringLiteral("-l:7"), 7},
                               {"l: alone", QStringLiteral("-l:"), 0},
                               {"negative lets every level through", QStringLiteral("-l:-1"), -1},
                               {"signed", QStringLiteral("-l:+6"), 6},
                               {"no number", QStringLiteral("-l:x5"), 0},
                               {"digits up to the first other character", QStringLiteral("-l:8x"), 8}};
        for (const SCase& item : cases) {
            theLogger.m_nCount = 42;
            CVelmCommandLineInfo info;
            info.ParseCommandLine({item.strArgument});
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.nLevel, theLogger.m_nLevel);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, 0, theLogger.m_nCount);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, S(GetProgramDataFolder() + QStringLiteral("/Kalmoro.log")),
                                         S(theLogger.m_strPath));
        }
        // "l" without the colon goes to the framework and changes nothing.
        theLogger.m_nLevel = 3;
        CVelmCommandLineInfo info;
        info.ParseCommandLine({QStringLiteral("-l")});
        CPPUNIT_ASSERT_EQUAL(3, theLogger.m_nLevel);
        theLogger.m_nLevel = nLevel;
        theLogger.m_strPath = strPath;
        theLogger.m_nCount = nCount;
    }

    // Only the first file name counts and turns the shell command into opening it; a
    // leading "/" is a path.
    void testFileNames()
    {
        CVelmCommandLineInfo info;
        info.ParseCommandLine({QStringLiteral("/data/one.kpj"), QStringLiteral("-t"), QStringLiteral("two.kpj")});
        CPPUNIT_ASSERT_EQUAL(std::string("/data/one.kpj"), S(info.m_strFileName));
        CPPUNIT_ASSERT_EQUAL(int(CVelmCommandLineInfo::FileOpen), int(info.m_nShellCommand));
        CPPUNIT_ASSERT(info.m_bTestMode);

        CVelmCommandLineInfo print;
        print.ParseCommandLine({QStringLiteral("-p"), QStringLiteral("plan.kpj")});
        CPPUNIT_ASSERT_EQUAL(int(CVelmCommandLineInfo::FilePrint), int(print.m_nShellCommand));
        CPPUNIT_ASSERT_EQUAL(std::string("plan.kpj"), S(print.m_strFileName));
    }

    // Random sets of the program's switches in random order, with or without a project path
    // among them: each switch's value arrives as the plain reading of what was written.
    void testGeneratedCommandLines()
    {
        std::mt19937 random(4711);
        for (int nRound = 0; nRound < 500; ++nRound) {
            QStringList args;
            int nPort = 0;
            bool bTest = false;
            QString strRegistry, strReport, strFile;
            qint64 nLimit = 0;
            bool bEnd = false;
            if (random() % 2) {
                nPort = random() % 3 ? int(1 + random() % 65535) : CVelmCommandLineInfo::nDefaultMcpPort;
                args << (nPort == CVelmCommandLineInfo::nDefaultMcpPort && random() % 2
                             ? QStringLiteral("-mcp")
                             : QStringLiteral("-mcp:%1").arg(nPort));
            }
            if (random() % 2) {
                bTest = true;
                if (random() % 2)
                    strRegistry = QStringLiteral("Reg%1").arg(random() % 100);
                args << (strRegistry.isEmpty() ? QStringLiteral("-t") : QStringLiteral("-t:") + strRegistry);
            }
            if (random() % 2) {
                strReport = QStringLiteral("/tmp/report %1.txt").arg(random() % 1000);
                args << QStringLiteral("-r:") + strReport;
            }
            if (random() % 2) {
                nLimit = qint64(random() % 100000);
                args << QStringLiteral("-e:%1").arg(nLimit);
            }
            if (random() % 2) {
                bEnd = true;
                args << QStringLiteral("-z");
            }
            std::shuffle(args.begin(), args.end(), random);
            if (random() % 2) {
                strFile = QStringLiteral("/plans/p%1.kpj").arg(random() % 1000);
                args.insert(qsizetype(random() % unsigned(args.size() + 1)), strFile);
            }
            const std::string strCase = S(args.join(u' '));
            CVelmCommandLineInfo info;
            info.ParseCommandLine(args);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nPort, info.m_nMcpPort);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bTest, info.m_bTestMode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, S(strRegistry), S(info.m_strTestRegistry));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, S(strReport), S(info.m_strReportPath));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nLimit, info.m_nPerformanceLimit);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bEnd, info.m_bEndAfterStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, S(strFile), S(info.m_strFileName));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                strCase, int(strFile.isEmpty() ? CVelmCommandLineInfo::FileNew : CVelmCommandLineInfo::FileOpen),
                int(info.m_nShellCommand));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CVelmCommandLineInfoTest, "Foundation");
