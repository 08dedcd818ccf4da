// The MCP server's callers outside the protocol layer, headless with a host of the test:
// the program's start step (command line and settings), the option values' apply and the
// status line.
#include "McpTestClient.h"
#include "McpTestJson.h"

#include "BaseMcp/McpHost.h"
#include "BaseMcp/McpServer.h"
#include "BaseMcp/McpServerControl.h"
#include "BaseMcp/McpTools.h"
#include "foundation/MessageBox.h"
#include "foundation/RegistryKey.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/SettingsStore.h"
#include "foundation/VelmCommandLineInfo.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/ProgramProfile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFile>
#include <QTemporaryFile>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <random>

namespace
{
class CControlHost : public CMcpHost
{
public:
    CKalmoroDoc* GetActiveDocument() override { return nullptr; }
    void EnsureUuids(CKalmoroDoc*) override {}
    void FlushViewRefreshes(CKalmoroDoc*) override {}
    bool IsModalDialogOpen() override { return false; }
};

bool IsPortFree(unsigned nPort)
{
    const int nSocket = CTcpSocket::ListenLoopback(quint16(nPort));
    if (nSocket == CTcpSocket::INVALID)
        return false;
    CTcpSocket::Close(nSocket);
    return true;
}

// A listener of the test itself, so that the server cannot have its port.
class CHeldPort
{
public:
    CHeldPort() : m_nSocket(CTcpSocket::ListenLoopback(0)) { CPPUNIT_ASSERT(m_nSocket != CTcpSocket::INVALID); }
    ~CHeldPort() { CTcpSocket::Close(m_nSocket); }
    CHeldPort(const CHeldPort&) = delete;
    CHeldPort& operator=(const CHeldPort&) = delete;
    unsigned Port() const { return CTcpSocket::LocalPort(m_nSocket); }

private:
    int m_nSocket;
};

const std::string g_strInitialize =
    R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})";

// A ready session on the running server with the key; empty when refused.
std::string OpenSession(const std::string& strKey)
{
    CMcpTestClient client(CMcpServer::GetPort());
    const SMcpHttpAnswer answer = client.Exchange(McpPost(g_strInitialize, "", strKey));
    const std::string strId = answer.Header("Mcp-Session-Id");
    if (answer.nStatus != 200 || strId.empty())
        return std::string();
    client.Exchange(McpPost(R"({"jsonrpc":"2.0","method":"notifications/initialized"})",
                            "Mcp-Session-Id: " + strId + "\r\n", strKey));
    return strId;
}

// The status of a ping in the session: 200 while it lives, 404 once it is gone, 401 for a
// key the server does not take, 0 when nothing listens.
int Ping(unsigned nPort, const std::string& strSession, const std::string& strKey)
{
    CMcpTestClient client(nPort);
    if (!client.IsConnected())
        return 0;
    return client
        .Exchange(
            McpPost(R"({"jsonrpc":"2.0","id":3,"method":"ping"})", "Mcp-Session-Id: " + strSession + "\r\n", strKey))
        .nStatus;
}
} // namespace

class CMcpServerControlTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpServerControlTest);
    CPPUNIT_TEST(testStartTable);
    CPPUNIT_TEST(testLaunchOnTakenPortSaysSo);
    CPPUNIT_TEST(testGeneratedKeyStoredOwnerOnlyAndReused);
    CPPUNIT_TEST(testApplyTable);
    CPPUNIT_TEST(testReadOnlyHidesWritingToolsOnNextList);
    CPPUNIT_TEST(testStatusTable);
    CPPUNIT_TEST(testGeneratedApplySequences);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_savedMcp = g_settings.Mcp;
        g_settings.Mcp.strApiKey = QStringLiteral("k3y");
        g_settings.Mcp.bActive = 0;
        g_settings.Mcp.bReadOnly = 0;
        CMcpServer::SetHost(&m_host);
    }

    void tearDown() override
    {
        CMcpServer::Stop();
        CMcpServer::SetHost(nullptr);
        g_settings.Mcp = m_savedMcp;
    }

    // The start step of the program: the command line's port (flag set) before the
    // settings' (flag clear); a number beyond the port range is no port, as "abc" is.
    void testStartTable()
    {
        const unsigned nCommandPort = FreePort();
        const unsigned nSettingsPort = FreePort();
        CHeldPort held;
        const bool bDefaultFree = IsPortFree(CVelmCommandLineInfo::nDefaultMcpPort);
        enum EPort { none, command, settings, defaultPort };
        struct SCase {
            const char* pszName;
            QStringList args;
            int bActive;
            CMcpServerControl::ELaunch launch;
            EPort port;
        };
        const QString strCommand = QString::number(nCommandPort);
        const SCase cases[] = {
            {"mcp", {QStringLiteral("-mcp")}, 0, CMcpServerControl::launchCommandLine, defaultPort},
            {"mcp:N before the settings",
             {QStringLiteral("-mcp:") + strCommand},
             1,
             CMcpServerControl::launchCommandLine,
             command},
            {"file and mcp:N",
             {QStringLiteral("/plans/a.kpj"), QStringLiteral("-mcp:") + strCommand},
             0,
             CMcpServerControl::launchCommandLine,
             command},
            {"no switch, active", {}, 1, CMcpServerControl::launchSettings, settings},
            {"no switch, inactive", {}, 0, CMcpServerControl::launchNone, none},
            {"mcp:70000 is no port", {QStringLiteral("-mcp:70000")}, 0, CMcpServerControl::launchNone, none},
            {"mcp:70000 leaves it to the settings",
             {QStringLiteral("-mcp:70000")},
             1,
             CMcpServerControl::launchSettings,
             settings},
            {"mcp:abc is no port", {QStringLiteral("-mcp:abc")}, 0, CMcpServerControl::launchNone, none},
            {"mcp:N in use, settings not tried",
             {QStringLiteral("-mcp:") + QString::number(held.Port())},
             1,
             CMcpServerControl::launchCommandLine,
             none},
        };
        for (const SCase& item : cases) {
            CVelmCommandLineInfo commandLine;
            commandLine.ParseCommandLine(item.args);
            g_settings.Mcp.bActive = item.bActive;
            g_settings.Mcp.nPort = int(nSettingsPort);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, int(item.launch),
                                         int(CMcpServerControl::StartAtLaunch(commandLine.m_nMcpPort)));
            const bool bRunning = item.port == defaultPort ? bDefaultFree : item.port != none;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, bRunning, CMcpServer::IsRunning());
            if (bRunning) {
                const unsigned nPort = item.port == command    ? nCommandPort
                                       : item.port == settings ? nSettingsPort
                                                               : unsigned(CVelmCommandLineInfo::nDefaultMcpPort);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, nPort, CMcpServer::GetPort());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.port != settings, CMcpServer::IsCommandLineStart());
                CPPUNIT_ASSERT_MESSAGE(item.pszName, !OpenSession("k3y").empty());
            }
            // The settings' port is taken only when the settings' start was made.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.port != settings, IsPortFree(nSettingsPort));
            CMcpServer::Stop();
            CPPUNIT_ASSERT_MESSAGE(item.pszName, IsPortFree(nSettingsPort) && IsPortFree(nCommandPort));
        }
    }

    // A start at launch that cannot listen says so on the error output (the server stays
    // stopped); a start that listens says nothing there.
    void testLaunchOnTakenPortSaysSo()
    {
        CHeldPort held;
        const unsigned nFree = FreePort();
        g_settings.Mcp.bActive = 0;
        struct SCase {
            const char* pszName;
            unsigned nPort;
            bool bRunning;
        };
        const SCase cases[] = {{"taken", held.Port(), false}, {"free", nFree, true}};
        for (const SCase& item : cases) {
            QTemporaryFile captured;
            CPPUNIT_ASSERT(captured.open());
            std::fflush(stderr);
            const int nSaved = ::dup(STDERR_FILENO);
            ::dup2(captured.handle(), STDERR_FILENO);
            const CMcpServerControl::ELaunch launch = CMcpServerControl::StartAtLaunch(int(item.nPort));
            std::fflush(stderr);
            ::dup2(nSaved, STDERR_FILENO);
            ::close(nSaved);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, int(CMcpServerControl::launchCommandLine), int(launch));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.bRunning, CMcpServer::IsRunning());
            captured.seek(0);
            const QString strOutput = QString::fromLocal8Bit(captured.readAll());
            const QString strExpected = FormatResourceString(CMcpServerControl::nIdStartFailed, item.nPort);
            CPPUNIT_ASSERT_MESSAGE(item.pszName, !strExpected.isEmpty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, !item.bRunning, strOutput.contains(strExpected));
            CMcpServer::Stop();
        }
    }

    // An empty key becomes 32 hexadecimal digits in the user's settings, which only the owner
    // may read; the next start takes the stored key as it is.
    void testGeneratedKeyStoredOwnerOnlyAndReused()
    {
        g_settings.Mcp.strApiKey.clear();
        CPPUNIT_ASSERT_EQUAL(int(CMcpServerControl::launchCommandLine),
                             int(CMcpServerControl::StartAtLaunch(int(FreePort()))));
        CPPUNIT_ASSERT(CMcpServer::IsRunning());
        const QString strKey = g_settings.Mcp.strApiKey;
        CPPUNIT_ASSERT(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(strKey).hasMatch());
        CPPUNIT_ASSERT(!OpenSession(Std(strKey)).empty());
        CPPUNIT_ASSERT(OpenSession("").empty());
        CMcpServer::Stop();

        // The next start reads the stored value.
        CRegistryKey key;
        CPPUNIT_ASSERT(key.SetRootKey(HKEY_CURRENT_USER, KEY_READ));
        CPPUNIT_ASSERT(key.SetKey(CSettingsStore::GetSettingsKeyPath(), false));
        const QString strStored = key.ReadString(QStringLiteral("Mcp.strApiKey"), QString());
        CPPUNIT_ASSERT_EQUAL(Std(strKey), Std(strStored));
        const QString strFile = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                                          QStringLiteral("Velmorax Project 10.0"))
                                    .fileName();
        const QFileDevice::Permissions permissions = QFile::permissions(strFile);
        CPPUNIT_ASSERT(permissions & QFileDevice::ReadOwner);
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther |
                                                QFileDevice::ExeGroup | QFileDevice::ExeOther;
        CPPUNIT_ASSERT_EQUAL(0, int(permissions & others));

        g_settings.Mcp.strApiKey = strStored;
        CMcpServerControl::StartAtLaunch(int(FreePort()));
        CPPUNIT_ASSERT(CMcpServer::IsRunning());
        CPPUNIT_ASSERT_EQUAL(Std(strKey), Std(g_settings.Mcp.strApiKey));
        CPPUNIT_ASSERT(!OpenSession(Std(strKey)).empty());
    }

    void testApplyTable()
    {
        CHeldPort held;
        const unsigned nPortA = FreePort();
        unsigned nPortB = FreePort();
        while (nPortB == nPortA)
            nPortB = FreePort();
        enum EBefore { stopped, fromCommandLine, fromSettings };
        struct SCase {
            const char* pszName;
            EBefore before;
            int bActive;
            unsigned nPort; // 0: the held port
            const char* pszKey;
            int bReadOnly;
            EMcpApplyResult result;
            bool bRunning;
            bool bSessionKept;
        };
        const SCase cases[] = {
            {"command line, disabled", fromCommandLine, 0, nPortB, "k3y", 0, mcpApplyCommandLineKept, true, true},
            {"command line, new port and key", fromCommandLine, 1, nPortB, "new", 0, mcpApplyCommandLineKept, true,
             true},
            {"same values", fromSettings, 1, nPortA, "k3y", 0, mcpApplyKept, true, true},
            {"key with blanks around", fromSettings, 1, nPortA, "  k3y\t", 0, mcpApplyKept, true, true},
            {"read-only alone", fromSettings, 1, nPortA, "k3y", 1, mcpApplyKept, true, true},
            {"new port", fromSettings, 1, nPortB, "k3y", 0, mcpApplyRestarted, true, false},
            {"new key", fromSettings, 1, nPortA, "n3w", 0, mcpApplyRestarted, true, false},
            {"key in another case", fromSettings, 1, nPortA, "K3Y", 0, mcpApplyRestarted, true, false},
            {"disabled", fromSettings, 0, nPortA, "k3y", 0, mcpApplyOff, false, false},
            {"stopped, enabled", stopped, 1, nPortB, "k3y", 0, mcpApplyStarted, true, false},
            {"stopped, disabled", stopped, 0, nPortB, "k3y", 0, mcpApplyOff, false, false},
            {"port in use", stopped, 1, 0, "k3y", 0, mcpApplyStartFailed, false, false},
            {"new port in use", fromSettings, 1, 0, "k3y", 0, mcpApplyStartFailed, false, false},
            {"port beyond the range", stopped, 1, 70000, "k3y", 0, mcpApplyStartFailed, false, false},
        };
        for (const SCase& item : cases) {
            g_settings.Mcp.strApiKey = QStringLiteral("k3y");
            g_settings.Mcp.bReadOnly = 0;
            g_settings.Mcp.nMaxResponseBytes = 900000;
            std::string strSession;
            if (item.before != stopped) {
                CPPUNIT_ASSERT_MESSAGE(item.pszName, CMcpServer::Start(nPortA, item.before == fromCommandLine));
                strSession = OpenSession("k3y");
                CPPUNIT_ASSERT_MESSAGE(item.pszName, !strSession.empty());
            }
            const unsigned nPort = item.nPort == 0 ? held.Port() : item.nPort;
            SMcpOptionValues values;
            values.bActive = item.bActive;
            values.nPort = nPort;
            values.bReadOnly = item.bReadOnly;
            values.strApiKey = QString::fromLatin1(item.pszKey);
            values.nMaxResponseBytes = 4321;
            CRecordingMessageBoxPresenter boxes(IDOK);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, int(item.result),
                                         int(CMcpServerControl::ApplyOptionValues(values)));

            // The settings hold the values whatever became of the server.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.bActive, g_settings.Mcp.bActive);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, int(std::min(nPort, 70000u)), g_settings.Mcp.nPort);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.bReadOnly, g_settings.Mcp.bReadOnly);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, Std(values.strApiKey.trimmed()), Std(g_settings.Mcp.strApiKey));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, 4321, g_settings.Mcp.nMaxResponseBytes);

            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.bRunning, CMcpServer::IsRunning());
            const bool bFailed = item.result == mcpApplyStartFailed;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, qsizetype(bFailed ? 1 : 0), boxes.m_requests.size());
            if (bFailed) {
                const SMessageBoxRequest& box = boxes.m_requests.front();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, int(CMcpServerControl::nIdStartFailed), box.nMessageId);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, Std(FormatResourceString(26702, nPort)), Std(box.strText));
                CPPUNIT_ASSERT_MESSAGE(item.pszName, box.strText.contains(QString::number(nPort)));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, MB_ICONERROR, box.nFlags & MB_ICONMASK);
            }
            if (item.bRunning) {
                const bool bCommandLine = item.before == fromCommandLine;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, bCommandLine ? nPortA : nPort, CMcpServer::GetPort());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, bCommandLine, CMcpServer::IsCommandLineStart());
                // The key of a restart is the new one; a kept server still takes the old.
                const std::string strKey = item.result == mcpApplyRestarted ? Std(values.strApiKey.trimmed()) : "k3y";
                CPPUNIT_ASSERT_MESSAGE(item.pszName, !OpenSession(strKey).empty());
                if (item.result == mcpApplyRestarted && strKey != "k3y")
                    CPPUNIT_ASSERT_MESSAGE(item.pszName, OpenSession("k3y").empty());
            }
            if (!strSession.empty()) {
                // A kept session answers; a restarted server knows it no more; a stopped
                // one does not listen.
                const std::string strKey =
                    item.result == mcpApplyRestarted ? Std(values.strApiKey.trimmed()) : std::string("k3y");
                const int nExpected = item.bSessionKept ? 200 : item.bRunning ? 404 : 0;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, nExpected,
                                             Ping(item.bRunning ? CMcpServer::GetPort() : nPortA, strSession, strKey));
            }
            CMcpServer::Stop();
            CPPUNIT_ASSERT_MESSAGE(item.pszName, IsPortFree(nPortA) && IsPortFree(nPortB));
        }
    }

    // The flag is read at every listing: applying it hides the writing tools from the next
    // tools/list of a session that goes on.
    void testReadOnlyHidesWritingToolsOnNextList()
    {
        const unsigned nPort = FreePort();
        SMcpOptionValues values = SMcpOptionValues::FromSettings();
        values.bActive = 1;
        values.nPort = nPort;
        CPPUNIT_ASSERT_EQUAL(int(mcpApplyStarted), int(CMcpServerControl::ApplyOptionValues(values)));
        const std::string strSession = OpenSession("k3y");
        CMcpTestClient client(nPort);
        const auto listNames = [&] {
            const SMcpHttpAnswer answer = client.Exchange(
                McpPost(R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})", "Mcp-Session-Id: " + strSession + "\r\n"));
            CPPUNIT_ASSERT_EQUAL(200, answer.nStatus);
            std::vector<std::string> names;
            const CMcpJson tools = J(answer.strBody.c_str()).at("result").at("tools");
            for (size_t n = 0; n < tools.size(); ++n)
                names.push_back(tools.at(n).at("name").as_string());
            return names;
        };
        const std::vector<std::string> all = listNames();
        values.bReadOnly = 1;
        CPPUNIT_ASSERT_EQUAL(int(mcpApplyKept), int(CMcpServerControl::ApplyOptionValues(values)));
        const std::vector<std::string> readable = listNames();
        // Independently of the listing: the published tools of the table, less the writing ones.
        std::vector<std::string> expected;
        size_t nWriting = 0;
        for (const SMcpToolEntry& entry : CMcpTools::Registry()) {
            if (!entry.pfnHandler)
                continue;
            if (entry.access == mcpAccessWrite)
                ++nWriting;
            else
                expected.push_back(Std(entry.strName));
        }
        std::sort(expected.begin(), expected.end());
        CPPUNIT_ASSERT(nWriting > 0);
        CPPUNIT_ASSERT_EQUAL(all.size() - nWriting, readable.size());
        CPPUNIT_ASSERT(expected == readable);
        CPPUNIT_ASSERT(std::find(readable.begin(), readable.end(), "velmorax_project_tree_get") != readable.end());
        values.bReadOnly = 0;
        CPPUNIT_ASSERT_EQUAL(int(mcpApplyKept), int(CMcpServerControl::ApplyOptionValues(values)));
        CPPUNIT_ASSERT(all == listNames());
    }

    void testStatusTable()
    {
        const unsigned nPort = FreePort();
        struct SCase {
            const char* pszName;
            int nStart; // 0 stopped, 1 from the settings, 2 from the command line
            int bActive;
            unsigned nTextId;
        };
        const SCase cases[] = {
            {"off", 0, 0, 26706},
            {"enabled, not running", 0, 1, 26705},
            {"runs", 1, 1, 26704},
            {"runs, from the command line", 2, 0, 26703},
        };
        g_settings.Mcp.nPort = 4711;
        for (const SCase& item : cases) {
            g_settings.Mcp.bActive = item.bActive;
            if (item.nStart != 0)
                CPPUNIT_ASSERT_MESSAGE(item.pszName, CMcpServer::Start(nPort, item.nStart == 2));
            const SMcpServerStatus status = CMcpServerControl::Status();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.nTextId, status.nTextId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.nStart != 0, status.bRunning);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.nStart == 2, status.bCommandLine);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, item.nStart != 0 ? nPort : 0u, status.nPort);
            const QString strExpected = item.nTextId == 26706   ? LoadResourceString(26706)
                                        : item.nTextId == 26705 ? FormatResourceString(26705, 4711)
                                                                : FormatResourceString(item.nTextId, nPort);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszName, Std(strExpected), Std(status.strText));
            CPPUNIT_ASSERT_MESSAGE(item.pszName, !status.strText.isEmpty() && !status.strText.contains(u'%'));
            CMcpServer::Stop();
        }
    }

    // Random sequences of applies and command-line starts, each step checked against what
    // must hold afterwards, found out over the network: a command-line server is untouched,
    // a disabled one is gone and its port free, an enabled one listens on the new port and
    // takes exactly the stored key, sessions live on only where nothing was restarted, and
    // a failed start was shown with its port.
    void testGeneratedApplySequences()
    {
        CHeldPort held;
        std::vector<unsigned> ports{FreePort(), FreePort(), held.Port(), 70000};
        const char* const keys[] = {"k3y", "other", " other ", "K3Y"};
        std::mt19937 random(20261214);
        std::string strKeyInForce; // the key the running server took at its start
        for (int nStep = 0; nStep < 160; ++nStep) {
            const std::string strCase = "step " + std::to_string(nStep);
            if (random() % 6 == 0) {
                CMcpServer::Stop();
                if (CMcpServer::Start(ports[random() % 2], true))
                    strKeyInForce = Std(g_settings.Mcp.strApiKey);
            }
            const bool bWasRunning = CMcpServer::IsRunning();
            const bool bWasCommandLine = bWasRunning && CMcpServer::IsCommandLineStart();
            const unsigned nOldPort = CMcpServer::GetPort();
            const std::string strOldKey = strKeyInForce;
            const std::string strSession = bWasRunning ? OpenSession(strOldKey) : std::string();
            CPPUNIT_ASSERT_MESSAGE(strCase, !bWasRunning || !strSession.empty());

            SMcpOptionValues values;
            values.bActive = random() % 4 != 0;
            values.nPort = ports[random() % ports.size()];
            values.bReadOnly = int(random() % 2);
            values.strApiKey = QString::fromLatin1(keys[random() % 4]);
            CRecordingMessageBoxPresenter boxes(IDOK);
            const EMcpApplyResult result = CMcpServerControl::ApplyOptionValues(values);
            const std::string strKey = Std(values.strApiKey.trimmed());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strKey, Std(g_settings.Mcp.strApiKey));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, values.bActive, g_settings.Mcp.bActive);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, values.bReadOnly, g_settings.Mcp.bReadOnly);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, result == mcpApplyStartFailed, boxes.m_requests.size() == 1);
            CPPUNIT_ASSERT_MESSAGE(strCase, boxes.m_requests.size() <= 1);

            if (bWasCommandLine) {
                // Untouched, with its port, its key and its sessions.
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, int(mcpApplyCommandLineKept), int(result));
                CPPUNIT_ASSERT_MESSAGE(strCase, CMcpServer::IsRunning() && CMcpServer::IsCommandLineStart());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nOldPort, CMcpServer::GetPort());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 200, Ping(nOldPort, strSession, strOldKey));
                continue;
            }
            if (!values.bActive) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, int(mcpApplyOff), int(result));
                CPPUNIT_ASSERT_MESSAGE(strCase, !CMcpServer::IsRunning());
                if (bWasRunning)
                    CPPUNIT_ASSERT_MESSAGE(strCase, IsPortFree(nOldPort));
                continue;
            }
            // The held port and one beyond the range can never be had.
            if (values.nPort == held.Port() || values.nPort > 65535)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, int(mcpApplyStartFailed), int(result));
            if (result == mcpApplyStartFailed) {
                CPPUNIT_ASSERT_MESSAGE(strCase, !CMcpServer::IsRunning());
                CPPUNIT_ASSERT_MESSAGE(strCase,
                                       boxes.m_requests.front().strText.contains(QString::number(values.nPort)));
                continue;
            }
            CPPUNIT_ASSERT_MESSAGE(strCase, CMcpServer::IsRunning() && !CMcpServer::IsCommandLineStart());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, values.nPort, CMcpServer::GetPort());
            const bool bSame = bWasRunning && nOldPort == values.nPort && strOldKey == strKey;
            const EMcpApplyResult expected = bSame ? mcpApplyKept : bWasRunning ? mcpApplyRestarted : mcpApplyStarted;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, int(expected), int(result));
            strKeyInForce = strKey;
            CPPUNIT_ASSERT_MESSAGE(strCase, !OpenSession(strKey).empty());
            if (bWasRunning && strOldKey != strKey)
                CPPUNIT_ASSERT_MESSAGE(strCase, OpenSession(strOldKey).empty());
            if (bWasRunning)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bSame ? 200 : 404, Ping(values.nPort, strSession, strKey));
            if (bWasRunning && nOldPort != values.nPort)
                CPPUNIT_ASSERT_MESSAGE(strCase, IsPortFree(nOldPort));
        }
    }

private:
    CControlHost m_host;
    decltype(g_settings.Mcp) m_savedMcp;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpServerControlTest, "McpLayer");
