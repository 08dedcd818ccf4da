#pragma once

// The program itself as a child process: a fresh profile (home, settings with the MCP
// endpoint's key, runtime, state and a folder for the plans), its start with the endpoint on
// a free port, a session of the endpoint and its tool calls, and the end by SIGTERM.
#include "tests/mcp/McpTestClient.h"

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

// Generous for a busy machine.
constexpr int nProgramWaitMs = 180000;

// A loopback port free at the moment of the call.
unsigned FreePort();
// The answer of one JSON-RPC request to the child's endpoint.
SMcpHttpAnswer Exchange(unsigned nPort, const std::string& strBody, const std::string& strSession);
// The session of the child's endpoint once it answers; empty when it never did.
std::string OpenSession(unsigned nPort, QProcess& process);
// One tool call of the session; its answer's body.
std::string CallTool(unsigned nPort, const std::string& strSession, int nId, const std::string& strTool,
                     const std::string& strArguments);
// The text as a JSON string.
std::string JsonString(const QString& strText);

class CProgramProfile
{
public:
    CProgramProfile();

    QString Path(const char* pszRelative) const { return m_root.filePath(QString::fromLatin1(pszRelative)); }

    // The program started with the MCP endpoint on the port (and the file, when given),
    // under the locale of LC_ALL when one is given.
    void Start(QProcess& process, unsigned nPort, const QString& strFile = QString(),
               const QString& strLocale = QString()) const;

    // SIGTERM; the output of the child, which must end by itself and normally.
    static std::string Terminate(QProcess& process);

    // The backups in the profile's state folder, by name.
    QStringList Backups() const;

private:
    QTemporaryDir m_home;
    QDir m_root;
};
