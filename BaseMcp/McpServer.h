#pragma once

#include "BaseMcp/McpHttp.h"
#include "BaseMcp/McpJson.h"

#include <QString>

#include <string>

class CMcpHost;

// One session of the MCP endpoint.
struct SMcpSession {
    std::string strId;      // 32 lower-case hexadecimal digits
    bool bInitialized = false;
    quint64 nLastUsed = 0;  // monotonic milliseconds of creation or last request
};

// The embedded MCP server: an HTTP/1.1 listener on 127.0.0.1 through which local agents
// drive the open project. One accept thread and one thread per connection serve the
// network side and never touch the document; tool calls are handed to the user-interface
// thread (CMcpHandOff). Static members only. Locks: the socket list and the session table
// are guarded each by their own lock, taken one at a time; the session lock may be held
// while the recording lock is taken, never the other way round.
class CMcpServer
{
public:
    static constexpr int MAX_CONNECTIONS = 1024;
    static constexpr unsigned IDLE_CONNECTION_MS = 300000;
    static constexpr quint64 SESSION_IDLE_MS = 1800000;

    // The host of the hand-off; installs the receiver on the calling (user-interface)
    // thread. Without a host the server does not start.
    static void SetHost(CMcpHost* pHost);

    // Starts listening on 127.0.0.1 and the port (0: a free one); TRUE when the server runs.
    // An empty Mcp.strApiKey is replaced by a new random key, stored in the settings.
    static bool Start(unsigned nPort, bool bCommandLine);
    // Stops: closes the listener and wakes every connection thread; waits only for the
    // accept thread, never for a connection thread that waits for the user-interface thread.
    static void Stop();
    static bool IsRunning();
    static unsigned GetPort();
    static bool IsCommandLineStart();
    static const char* ProtocolVersion() { return "2025-06-18"; }
    static int MaxSessions() { return 32; }

    // Sessions (each under the session lock).
    static std::string NewSessionId();
    static std::string CreateSession();
    static bool RemoveSession(const std::string& strId);
    // Whether the session exists (and its initialised flag); counts as use.
    static bool TouchSession(const std::string& strId, bool& bInitialized);
    static void SetSessionInitialized(const std::string& strId);
    static size_t SessionCount();

    // One POST body: the UTF-8 answer (empty for 202), the status and a new session id.
    static std::string HandleJsonRpc(const SMcpHttpRequest& request, int& nStatus, std::string& strNewSessionId);
    static CMcpJson HandleInitialize(const CMcpJson& id, const CMcpJson& params, std::string& strNewSessionId);
    static CMcpJson HandleToolsCall(const CMcpJson& id, const CMcpJson& params, const std::string& strSessionId);

private:
    static void AcceptThread(int nListenSocket);
    static void ConnectionThread(int nSocket);
    static void ServeConnection(int nSocket);
    static EMcpReadResult ReadRequest(int nSocket, std::string& strBuffer, SMcpHttpRequest& request);
    static bool WriteResponse(int nSocket, int nStatus, const std::string& strBody, bool bKeepAlive,
                              const std::string& strExtraHeaders);
    static int CheckRequest(const SMcpHttpRequest& request, std::string& strBody, std::string& strExtraHeaders);
    static bool Authorized(const std::string& strAuthorization);
    // Removes expired sessions; the caller holds the session lock.
    static void PurgeSessions();
};
