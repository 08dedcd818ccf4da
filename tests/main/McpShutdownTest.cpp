// The program's end takes the MCP server down: closing the window and ending the
// application, and the end of the desktop session, each free the port and give the pool's
// lock back that a client's unit of work held. The server runs with the main frame as its
// host, started by the program's own start step; the unit of work is opened by a client
// over the network, through the frame's hand-off.
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpPoolWorkUnit.h"
#include "BaseMcp/McpServer.h"
#include "BaseMcp/McpServerControl.h"
#include "Main/KalmoroApp.h"
#include "Main/TerminationWatch.h"
#include "foundation/LockFiles.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceModule.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"
#include "tests/main/ProgramProfile.h"
#include "tests/mcp/McpTestClient.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{
bool IsPortFree(unsigned nPort)
{
    const int nSocket = CTcpSocket::ListenLoopback(quint16(nPort));
    if (nSocket == CTcpSocket::INVALID)
        return false;
    CTcpSocket::Close(nSocket);
    return true;
}

// One JSON-RPC exchange in the session; the answer's body.
std::string Post(CMcpTestClient& client, const std::string& strBody, const std::string& strSession)
{
    SMcpHttpAnswer answer;
    CPPUNIT_ASSERT(McpRunClient([&] {
        answer = client.Exchange(
            McpPost(strBody, strSession.empty() ? std::string() : "Mcp-Session-Id: " + strSession + "\r\n"));
    }));
    CPPUNIT_ASSERT_EQUAL_MESSAGE(answer.strBody, true, answer.nStatus == 200 || answer.nStatus == 202);
    if (strSession.empty())
        return answer.Header("Mcp-Session-Id");
    return answer.strBody;
}
} // namespace

class CMcpShutdownTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpShutdownTest);
    CPPUNIT_TEST(testCloseAndExitFreePortAndPoolLock);
    CPPUNIT_TEST(testEndOfSessionFreesPortAndPoolLock);
    CPPUNIT_TEST_SUITE_END();

public:
    void testCloseAndExitFreePortAndPoolLock()
    {
        CMainFixture fx;
        CKalmoroApp app;
        const unsigned nPort = OpenPoolUnitOverTheNetwork(app);
        CRecordingMessageBoxPresenter boxes(IDNO);
        app.GetMainFrame()->show();
        CPPUNIT_ASSERT(app.GetMainFrame()->close());
        app.ExitInstance(0);
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        CheckTakenDown(nPort);
    }

    void testEndOfSessionFreesPortAndPoolLock()
    {
        CMainFixture fx;
        CKalmoroApp app;
        const unsigned nPort = OpenPoolUnitOverTheNetwork(app);
        CTerminationWatch watch(app);
        watch.EndSession();
        CheckTakenDown(nPort);
        app.GetTemplate().CloseAll();
    }

private:
    // The program's window with a new project, the server started as the program's start
    // does with a command-line port, and a client's unit of work on a writable pool file.
    unsigned OpenPoolUnitOverTheNetwork(CKalmoroApp& app)
    {
        CPPUNIT_ASSERT(m_folder.isValid());
        m_strPool = m_folder.filePath(QStringLiteral("pool.xml"));
        QFile::remove(m_strPool);
        CPPUNIT_ASSERT(
            QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/model/resourcepool.xml"), m_strPool));
        QFile::setPermissions(m_strPool, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        g_reference.m_strFileName = m_strPool;
        g_settings.Mcp.strApiKey = QStringLiteral("k3y");
        CPPUNIT_ASSERT(app.GetTemplate().OpenDocumentFile(QString(), false));
        const unsigned nPort = FreePort();
        CPPUNIT_ASSERT_EQUAL(int(CMcpServerControl::launchCommandLine),
                             int(CMcpServerControl::StartAtLaunch(int(nPort))));
        CPPUNIT_ASSERT(CMcpServer::IsRunning());

        CMcpTestClient client(nPort);
        const std::string strSession = Post(
            client, R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})", "");
        CPPUNIT_ASSERT(!strSession.empty());
        Post(client, R"({"jsonrpc":"2.0","method":"notifications/initialized"})", strSession);
        const std::string strAnswer = Post(
            client,
            R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"velmorax_resource_pool_edit_open","arguments":{}}})",
            strSession);
        CPPUNIT_ASSERT_MESSAGE(strAnswer, strAnswer.find("\"isError\":false") != std::string::npos);
        CPPUNIT_ASSERT(McpPoolWorkCopy() != nullptr);
        CPPUNIT_ASSERT(QFile::exists(GetLockFilePath(m_strPool)));
        return nPort;
    }

    void CheckTakenDown(unsigned nPort)
    {
        CPPUNIT_ASSERT(!CMcpServer::IsRunning());
        CPPUNIT_ASSERT(IsPortFree(nPort));
        CPPUNIT_ASSERT(McpPoolWorkCopy() == nullptr);
        CPPUNIT_ASSERT(!g_reference.m_lock.IsLocked());
        CPPUNIT_ASSERT(!QFile::exists(GetLockFilePath(m_strPool)));
    }

    QTemporaryDir m_folder;
    QString m_strPool;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpShutdownTest, "MainFrame");
