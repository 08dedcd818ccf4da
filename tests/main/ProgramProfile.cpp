#include "tests/main/ProgramProfile.h"

#include "BaseCalss/document/StartupValues.h"
#include "foundation/SettingsStore.h"
#include "platform/TcpSocket.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>

unsigned FreePort()
{
    const int nSocket = CTcpSocket::ListenLoopback(0);
    CPPUNIT_ASSERT(nSocket != CTcpSocket::INVALID);
    const unsigned nPort = CTcpSocket::LocalPort(nSocket);
    CTcpSocket::Close(nSocket);
    return nPort;
}

SMcpHttpAnswer Exchange(unsigned nPort, const std::string& strBody, const std::string& strSession)
{
    CMcpTestClient client(nPort);
    if (!client.IsConnected())
        return {};
    return client.Exchange(
        McpPost(strBody, strSession.empty() ? std::string() : "Mcp-Session-Id: " + strSession + "\r\n"));
}

std::string OpenSession(unsigned nPort, QProcess& process)
{
    const std::string strInitialize =
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})";
    const QDeadlineTimer deadline(nProgramWaitMs);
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

std::string CallTool(unsigned nPort, const std::string& strSession, int nId, const std::string& strTool,
                     const std::string& strArguments)
{
    return Exchange(nPort,
                    R"({"jsonrpc":"2.0","id":)" + std::to_string(nId) + R"(,"method":"tools/call","params":{"name":")" +
                        strTool + R"(","arguments":)" + strArguments + "}}",
                    strSession)
        .strBody;
}

std::string JsonString(const QString& strText)
{
    QString strEscaped = strText;
    strEscaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return "\"" + strEscaped.toStdString() + "\"";
}

CProgramProfile::CProgramProfile() : m_root(m_home.path())
{
    CPPUNIT_ASSERT(m_home.isValid());
    for (const char* pszFolder : {"config/Velmorax", "run", "state", "plans"})
        CPPUNIT_ASSERT(m_root.mkpath(QString::fromLatin1(pszFolder)));
    QFile::setPermissions(Path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The profile: settings the program reads (of a build it takes) with the endpoint's key.
    QSettings settings(Path("config/Velmorax/Velmorax Project 10.0.ini"), QSettings::IniFormat);
    const qint32 nBuild = qMax<qint32>(g_wVersionBuild, CSettingsStore::nBuildFirstRead);
    settings.setValue(QStringLiteral("Settings/nBuild"), QByteArray(reinterpret_cast<const char*>(&nBuild), 4));
    settings.setValue(QStringLiteral("Settings/Mcp.strApiKey"), QStringLiteral("k3y"));
}

void CProgramProfile::Start(QProcess& process, unsigned nPort, const QString& strFile, const QString& strLocale) const
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path("config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Path("run"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), Path("state"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    if (!strLocale.isEmpty())
        env.insert(QStringLiteral("LC_ALL"), strLocale);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_home.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{QStringLiteral("-mcp:%1").arg(nPort)};
    if (!strFile.isEmpty())
        arguments.append(strFile);
    process.start(QStringLiteral(VELM_PROGRAM), arguments);
    CPPUNIT_ASSERT(process.waitForStarted(nProgramWaitMs));
}

std::string CProgramProfile::Terminate(QProcess& process)
{
    process.terminate();
    const bool bEnded = process.waitForFinished(nProgramWaitMs);
    if (!bEnded) {
        process.kill();
        process.waitForFinished(nProgramWaitMs);
    }
    const std::string strOutput = process.readAll().toStdString();
    CPPUNIT_ASSERT_MESSAGE("SIGTERM ends the program by itself\n" + strOutput, bEnded);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strOutput, QProcess::NormalExit, process.exitStatus());
    return strOutput;
}

QStringList CProgramProfile::Backups() const
{
    return QDir(Path("state/Velmorax")).entryList({QStringLiteral("*.mbk")}, QDir::Files, QDir::Name);
}
