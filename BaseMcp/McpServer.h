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
//
// Connections: a connection is "partial" until one of its requests has shown the key, then
// "served". A request must arrive whole (header block and body) within the request deadline
// from its first byte, or from the moment a partial connection began to wait; a served
// connection may wait idle between requests for IDLE_CONNECTION_MS. An answer leaves as long
// as the client takes it: the connection closes when no byte of it could leave for the write
// deadline. When every slot is taken, the partial connection that came
// first gives its slot to the new one, so held partial requests never lock out a client
// with the key; served connections are never pushed out.
class CMcpServer
{
public:
    static constexpr int MAX_CONNECTIONS = 1024;
    static constexpr unsigned IDLE_CONNECTION_MS = 300000;
    static constexpr unsigned REQUEST_DEADLINE_MS = 10000;
    static constexpr unsigned WRITE_DEADLINE_MS = 10000;
    // Pause after an accept that failed for a passing reason (descriptors exhausted).
    static constexpr unsigned ACCEPT_RETRY_MS = 100;
    static constexpr quint64 SESSION_IDLE_MS = 1800000;

    // The host of the hand-off; installs the receiver on the calling (user-interface)
    // thread. Without a host the server does not start.
    static void SetHost(CMcpHost* pHost);

    // Starts listening on 127.0.0.1 and the port (0: a free one); TRUE when the server runs.
    // An empty Mcp.strApiKey is replaced by a new random key, stored in the settings. A port
    // above 65535 is refused (LastError names it).
    static bool Start(unsigned nPort, bool bCommandLine);
    // Stops: closes the listener and wakes every connection thread; waits only for the
    // accept thread, never for a connection thread that waits for the user-interface thread.
    // Also cleans up after a listener that ended by itself.
    static void Stop();
    // False also after the listener failed for good (LastError says why).
    static bool IsRunning();
    // Why the last start failed or the listener ended; empty when neither happened.
    static QString LastError();
    static unsigned GetPort();
    static bool IsCommandLineStart();
    // Whether requests are checked against this key: the key taken at the start in force
    // (false while stopped).
    static bool UsesKey(const QString& strKey);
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

    // Open connections, and how many of them are partial.
    static size_t ConnectionCount(size_t* pnPartial = nullptr);
    // Accepts that failed for a passing reason since the start (each was retried).
    static unsigned AcceptRetries();
    // The limits above, for tests: deadlines in milliseconds, slots (0: the defaults).
    static void SetLimits(unsigned nRequestDeadlineMs, unsigned nWriteDeadlineMs, int nMaxConnections);

    // One POST body: the UTF-8 answer (empty for 202), the status and a new session id.
    static std::string HandleJsonRpc(const SMcpHttpRequest& request, int& nStatus, std::string& strNewSessionId);
    static CMcpJson HandleInitialize(const CMcpJson& id, const CMcpJson& params, std::string& strNewSessionId);
    static std::string HandleToolsCall(const CMcpJson& id, const CMcpJson& params, const std::string& strSessionId);

private:
    struct SConnection;

    static void AcceptThread(int nListenSocket);
    // Takes a new connection into the socket list, giving it the slot of the oldest partial
    // connection when all are taken; false when every slot is served.
    static bool Admit(int nSocket);
    static void ConnectionThread(int nSocket);
    static void ServeConnection(int nSocket);
    // The header block of the next request; bytes after it stay in the connection's buffer.
    static EMcpReadResult ReadRequest(SConnection& connection, SMcpHttpRequest& request, long long& nContentLength);
    static EMcpReadResult ReadBody(SConnection& connection, SMcpHttpRequest& request, long long nContentLength);
    // Drops the body of a refused request without keeping it; false when it did not come.
    static bool DiscardBody(SConnection& connection, long long nContentLength);
    static bool WriteResponse(int nSocket, int nStatus, const std::string& strBody, bool bKeepAlive,
                              const std::string& strExtraHeaders);
    // 403 or 401 from the header block alone; 0 when the request may go on.
    static int CheckAccess(const SMcpHttpRequest& request);
    static int CheckRequest(const SMcpHttpRequest& request, std::string& strBody, std::string& strExtraHeaders);
    static bool Authorized(const std::string& strAuthorization);
    static void MarkServed(int nSocket);
    // Shuts the listener and every connection down and empties the session table.
    static void EndRun();
    // Removes expired sessions; the caller holds the session lock.
    static void PurgeSessions();
};
