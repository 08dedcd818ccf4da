// The program as a process ended from outside. Started with a project and the MCP endpoint
// in a fresh profile, a client changes the project; SIGTERM then ends the process by itself
// (no question holds it), the recovery copy of the project stays in the state folder, and
// the next start offers it and brings the change back.
#include "BaseCalss/document/AutoSaveBackup.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseCalss/model/Pack.h"
#include "Main/KalmoroApp.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SettingsStore.h"
#include "foundation/VelmCommandLineInfo.h"
#include "platform/TcpSocket.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"
#include "tests/mcp/McpTestClient.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <string>

namespace
{
// Generous for a busy machine.
constexpr int nWaitMs = 180000;

unsigned FreePort()
{
    const int nSocket = CTcpSocket::ListenLoopback(0);
    CPPUNIT_ASSERT(nSocket != CTcpSocket::INVALID);
    const unsigned nPort = CTcpSocket::LocalPort(nSocket);
    CTcpSocket::Close(nSocket);
    return nPort;
}

// The answer's body of one JSON-RPC request to the child's endpoint.
SMcpHttpAnswer Exchange(unsigned nPort, const std::string& strBody, const std::string& strSession)
{
    CMcpTestClient client(nPort);
    if (!client.IsConnected())
        return {};
    return client.Exchange(
        McpPost(strBody, strSession.empty() ? std::string() : "Mcp-Session-Id: " + strSession + "\r\n"));
}

// The session of the child's endpoint once it answers; empty when it never did.
std::string OpenSession(unsigned nPort, QProcess& process)
{
    const std::string strInitialize =
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})";
    const QDeadlineTimer deadline(nWaitMs);
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        const SMcpHttpAnswer answer = Exchange(nPort, strInitialize, std::string());
        if (answer.nStatus == 200) {
            const std::string strSession = answer.Header("Mcp-Session-Id");
            Exchange(nPort, R"({"jsonrpc":"2.0","method":"notifications/initialized"})", strSession);
            return strSession;
        }
        // Not listening yet: the child is still starting.
        process.waitForFinished(100);
    }
    return std::string();
}
} // namespace

class CTerminationProcessTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTerminationProcessTest);
    CPPUNIT_TEST(testSigtermKeepsRecoveryCopy);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSigtermKeepsRecoveryCopy()
    {
        QTemporaryDir home;
        CPPUNIT_ASSERT(home.isValid());
        const QDir root(home.path());
        for (const char* pszFolder : {"config/Velmorax", "run", "state", "plans"})
            CPPUNIT_ASSERT(root.mkpath(QString::fromLatin1(pszFolder)));
        QFile::setPermissions(root.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString strProject = root.filePath(QStringLiteral("plans/small.kpj"));
        CPPUNIT_ASSERT(
            QFile::copy(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/small.kpj"), strProject));
        QFile::setPermissions(strProject, QFile::ReadOwner | QFile::WriteOwner);
        {
            // The profile: settings the program reads (of a build it takes) with the endpoint's
            // key.
            QSettings settings(root.filePath(QStringLiteral("config/Velmorax/Velmorax Project 10.0.ini")),
                               QSettings::IniFormat);
            const qint32 nBuild = qMax<qint32>(g_wVersionBuild, CSettingsStore::nBuildFirstRead);
            settings.setValue(QStringLiteral("Settings/nBuild"), QByteArray(reinterpret_cast<const char*>(&nBuild), 4));
            settings.setValue(QStringLiteral("Settings/Mcp.strApiKey"), QStringLiteral("k3y"));
        }
        qint64 timeStatusBefore = 0;
        {
            CMainFixture fx;
            CKalmoroDoc* pOriginal = fx.OpenNew();
            CPPUNIT_ASSERT(pOriginal->OnOpenDocument(strProject));
            timeStatusBefore = pOriginal->m_pBase->m_pMainPack->m_timeStatus;
        }
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), root.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        const unsigned nPort = FreePort();
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(home.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(VELM_PROGRAM), {QStringLiteral("-mcp:%1").arg(nPort), strProject});
        CPPUNIT_ASSERT(process.waitForStarted(nWaitMs));

        const std::string strSession = OpenSession(nPort, process);
        CPPUNIT_ASSERT_MESSAGE(process.readAll().toStdString(), !strSession.empty());
        const SMcpHttpAnswer changed = Exchange(
            nPort,
            R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"velmorax_project_status_date_set","arguments":{"statusDate":"07.01.2025 12:00"}}})",
            strSession);
        CPPUNIT_ASSERT_MESSAGE(changed.strBody, changed.strBody.find("\"isError\":false") != std::string::npos);

        process.terminate();
        const bool bEnded = process.waitForFinished(nWaitMs);
        if (!bEnded) {
            process.kill();
            process.waitForFinished(nWaitMs);
        }
        const std::string strOutput = process.readAll().toStdString();
        CPPUNIT_ASSERT_MESSAGE("SIGTERM ends the program by itself\n" + strOutput, bEnded);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strOutput, QProcess::NormalExit, process.exitStatus());
        CPPUNIT_ASSERT_MESSAGE("the lock file is given back",
                               !QFile::exists(root.filePath(QStringLiteral("plans/~$small.kpj"))));

        // The next start, over the same state folder, offers the copy; Yes opens it with the
        // project's path and the change.
        const QByteArray savedState = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", root.filePath(QStringLiteral("state")).toUtf8());
        const QStringList backups =
            QDir(CAutoSaveBackup::GetFolder()).entryList({QStringLiteral("*.mbk")}, QDir::Files);
        {
            CMainFixture fx;
            CKalmoroApp next;
            CVelmCommandLineInfo commandLine;
            commandLine.ParseCommandLine({});
            CRecordingMessageBoxPresenter boxes(IDYES);
            CPPUNIT_ASSERT(next.ProcessShellCommand(commandLine));
            next.RecoverAutoSaveFiles();
            // The offer comes first; the project's own notices at its open may follow.
            CPPUNIT_ASSERT(!boxes.m_requests.isEmpty());
            CPPUNIT_ASSERT_EQUAL(LoadResourceString(CKalmoroApp::nIdsRecoverBackups).toStdString(),
                                 boxes.m_requests[0].strText.toStdString());
            for (const SMessageBoxRequest& request : boxes.m_requests.mid(1))
                CPPUNIT_ASSERT_MESSAGE(request.strText.toStdString(),
                                       request.strText != LoadResourceString(CKalmoroApp::nIdsRecoverBackups));
            CKalmoroDoc* pDoc = next.GetTemplate().GetDocument();
            CPPUNIT_ASSERT_EQUAL(QFileInfo(strProject).absoluteFilePath().toStdString(),
                                 QFileInfo(pDoc->GetPathName()).absoluteFilePath().toStdString());
            CPPUNIT_ASSERT(pDoc->IsModified());
            CPPUNIT_ASSERT(pDoc->m_pBase->m_pMainPack->m_timeStatus != timeStatusBefore);
            next.GetTemplate().CloseAll();
        }
        qputenv("XDG_STATE_HOME", savedState);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strOutput, 1, int(backups.size()));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTerminationProcessTest, "MainFrame");
