#include "foundation/VelmCommandLineInfo.h"
#include "foundation/Logger.h"
#include "foundation/ProgramFolders.h"

#include <cppunit/extensions/HelperMacros.h>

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

    // "l:N" switches the trace on at once, into the data folder's log, without a box; "l:"
    // alone gives level 0.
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
        const SCase cases[] = {{"l:7", QStringLiteral("-l:7"), 7}, {"l: alone", QStringLiteral("-l:"), 0}};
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
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CVelmCommandLineInfoTest, "Foundation");
