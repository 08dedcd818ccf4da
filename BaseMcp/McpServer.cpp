#include "BaseMcp/McpServer.h"

#include "BaseMcp/McpError.h"
#include "BaseMcp/McpHandOff.h"
#include "BaseMcp/McpJsonRpc.h"
#include "BaseMcp/McpPoolWorkUnit.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpResponseLimit.h"
#include "BaseMcp/McpTools.h"
#include "foundation/Logger.h"
#include "foundation/McpText.h"
#include "foundation/ModuleVersion.h"
#include "foundation/RegistryKey.h"
#include "foundation/Settings.h"
#include "foundation/SettingsStore.h"
#include "platform/MonotonicClock.h"
#include "platform/SecureRandom.h"
#include "platform/TcpSocket.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

std::atomic<bool> g_bRunning{false};
bool g_bCommandLine = false;
unsigned g_nPort = 0;
std::thread g_acceptThread;
std::string g_strBearerKey;

// The listener's descriptor, the bearer key and the last error, under their own lock: the
// accept thread closes the listener when it ends and sets the kept value to INVALID in the
// same step, so that Stop never shuts a number down that may by then belong to another socket.
std::mutex g_mutexListen;
std::condition_variable g_stopped;
int g_nListenSocket = CTcpSocket::INVALID;
QString g_strLastError;
std::atomic<unsigned> g_nAcceptRetries{0};

// One slot per open client socket, in accept order.
struct SSlot {
    int nSocket;
    bool bServed;
};
std::mutex g_mutexSockets;
std::vector<SSlot> g_sockets;

std::atomic<unsigned> g_nRequestDeadlineMs{CMcpServer::REQUEST_DEADLINE_MS};
std::atomic<unsigned> g_nWriteDeadlineMs{CMcpServer::WRITE_DEADLINE_MS};
std::atomic<int> g_nMaxConnections{CMcpServer::MAX_CONNECTIONS};

std::mutex g_mutexSessions;
std::vector<SMcpSession> g_sessions;

const std::string g_strVersion = "2025-06-18";

// A refused request whose body is at most this long is read past (and dropped) so that the
// connection stays usable; a longer one ends the connection after the answer.
constexpr long long MAX_DISCARDED_BODY = 65536;

int MillisecondsUntil(Clock::time_point deadline)
{
    const auto nLeft = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return nLeft <= 0 ? 0 : int(std::min<long long>(nLeft, 1 << 30));
}

std::string Hex(const unsigned char* pBytes, size_t nCount)
{
    static const char digits[] = "0123456789abcdef";
    std::string strHex;
    for (size_t n = 0; n < nCount; ++n) {
        strHex += digits[pBytes[n] >> 4];
        strHex += digits[pBytes[n] & 15];
    }
    return strHex;
}

std::string ToUtf8(const CMcpJson& value)
{
    return McpJsonWrite(value);
}

// The "arguments" of the message's "params"; null when there are none.
const CMcpJson* ArgumentsOf(const CMcpJson& message)
{
    const CMcpJson* pParams = McpJsonFind(message, std::string("params"));
    return pParams ? McpJsonFind(*pParams, std::string("arguments")) : nullptr;
}

// The "id" of an error raised before the message could be read.
CMcpJson NullId()
{
    return CMcpJson::null();
}

std::string ErrorBody(const CMcpJson& id, int nCode, unsigned nTextId, const CMcpErrorCode& code)
{
    return ToUtf8(McpJsonRpcError(id, nCode, CMcpText::Load(nTextId), code));
}

// Every byte compared whatever the first difference, so the time does not tell how much
// of a guess was right.
bool SameInConstantTime(const std::string& strGiven, const std::string& strExpected)
{
    unsigned char nDifference = strGiven.size() == strExpected.size() ? 0 : 1;
    for (size_t n = 0; n < strExpected.size(); ++n) {
        const unsigned char chGiven = n < strGiven.size() ? static_cast<unsigned char>(strGiven[n]) : 0;
        nDifference |= chGiven ^ static_cast<unsigned char>(strExpected[n]);
    }
    return nDifference == 0;
}

// The key of the running listener, copied under its lock: a restart with a new key writes it
// while connection threads of the earlier run may still check a request against it.
std::string BearerKey()
{
    std::lock_guard<std::mutex> lock(g_mutexListen);
    return g_strBearerKey;
}

// The key is always required: an empty one is replaced by 32 random hexadecimal digits,
// kept in the user's owner-only settings.
QString EnsureApiKey()
{
    if (!g_settings.Mcp.strApiKey.isEmpty())
        return g_settings.Mcp.strApiKey;
    unsigned char bytes[16];
    if (!CSecureRandom::Fill(bytes, sizeof(bytes)))
        return QString();
    g_settings.Mcp.strApiKey = QString::fromLatin1(Hex(bytes, sizeof(bytes)).c_str());
    CRegistryKey key;
    if (key.SetRootKey(HKEY_CURRENT_USER, KEY_WRITE) && key.SetKey(CSettingsStore::GetSettingsKeyPath(), true))
        key.WriteString(QStringLiteral("Mcp.strApiKey"), g_settings.Mcp.strApiKey);
    return g_settings.Mcp.strApiKey;
}

QString ServerVersion()
{
    // Read once: the version resource of the running program does not change.
    static const QString strVersion = [] {
        SModuleVersion version;
        GetModulePath(version);
        return QStringLiteral("%1.%2.%3.%4")
            .arg(version.nFileVersion[0])
            .arg(version.nFileVersion[1])
            .arg(version.nFileVersion[2])
            .arg(version.nFileVersion[3]);
    }();
    return strVersion;
}
} // namespace

void CMcpServer::SetHost(CMcpHost* pHost)
{
    CMcpHandOff::Install(pHost);
}

bool CMcpServer::Start(unsigned nPort, bool bCommandLine)
{
    if (g_bRunning)
        return true;
    g_bCommandLine = bCommandLine;
    // A listener that ended by itself leaves its connections and sessions to clean up.
    if (g_acceptThread.joinable())
        EndRun();
    {
        std::lock_guard<std::mutex> lock(g_mutexListen);
        g_strLastError.clear();
    }
    if (nPort > 65535) {
        const QString strError = CMcpText::Format(34721, nPort);
        {
            std::lock_guard<std::mutex> lock(g_mutexListen);
            g_strLastError = strError;
        }
        theLogger.Log(1000, u"CMcpServer::Start: %s", strError);
        return false;
    }
    if (!CMcpHandOff::IsInstalled())
        return false;
    const QString strKey = EnsureApiKey();
    if (strKey.isEmpty())
        return false;
    {
        // Connection threads of an earlier run may still be reading the key.
        std::lock_guard<std::mutex> lock(g_mutexListen);
        g_strBearerKey = strKey.toStdString();
    }
    const int nListen = CTcpSocket::ListenLoopback(quint16(nPort));
    if (nListen == CTcpSocket::INVALID)
        return false;
    {
        std::lock_guard<std::mutex> lock(g_mutexListen);
        g_nListenSocket = nListen;
    }
    g_nPort = CTcpSocket::LocalPort(nListen);
    g_nAcceptRetries = 0;
    g_bRunning = true;
    try {
        g_acceptThread = std::thread(&CMcpServer::AcceptThread, nListen);
    } catch (const std::system_error&) {
        g_bRunning = false;
        std::lock_guard<std::mutex> lock(g_mutexListen);
        g_nListenSocket = CTcpSocket::INVALID;
        CTcpSocket::Close(nListen);
        return false;
    }
    theLogger.Log(1000, u"CMcpServer::Start -> 127.0.0.1:%d", int(g_nPort));
    return true;
}

void CMcpServer::Stop()
{
    McpPoolWorkUnitDiscard();
    if (!g_bRunning && !g_acceptThread.joinable())
        return;
    g_bCommandLine = false;
    EndRun();
}

void CMcpServer::EndRun()
{
    {
        // The accept thread closes the listener itself once shutdown woke it; it never waits
        // for the user-interface thread, so waiting for it is safe and frees the port at once.
        std::lock_guard<std::mutex> lock(g_mutexListen);
        g_bRunning = false;
        CTcpSocket::Shutdown(g_nListenSocket);
    }
    g_stopped.notify_all();
    if (g_acceptThread.joinable())
        g_acceptThread.join();
    {
        // Each connection thread closes its own socket: waking it here, never closing, means
        // a number reused by a later start can never be closed by an old thread.
        std::lock_guard<std::mutex> lock(g_mutexSockets);
        for (const SSlot& slot : g_sockets)
            CTcpSocket::Shutdown(slot.nSocket);
        g_sockets.clear();
    }
    std::lock_guard<std::mutex> lock(g_mutexSessions);
    for (const SMcpSession& session : g_sessions)
        CMcpTools::DialogModeReset(QString::fromLatin1(session.strId.c_str()));
    g_sessions.clear();
}

bool CMcpServer::IsRunning()
{
    return g_bRunning;
}

unsigned CMcpServer::GetPort()
{
    return g_nPort;
}

bool CMcpServer::IsCommandLineStart()
{
    return g_bCommandLine;
}

bool CMcpServer::UsesKey(const QString& strKey)
{
    return g_bRunning && strKey.toStdString() == BearerKey();
}

QString CMcpServer::LastError()
{
    std::lock_guard<std::mutex> lock(g_mutexListen);
    return g_strLastError;
}

size_t CMcpServer::ConnectionCount(size_t* pnPartial)
{
    std::lock_guard<std::mutex> lock(g_mutexSockets);
    if (pnPartial)
        *pnPartial =
            size_t(std::count_if(g_sockets.begin(), g_sockets.end(), [](const SSlot& slot) { return !slot.bServed; }));
    return g_sockets.size();
}

unsigned CMcpServer::AcceptRetries()
{
    return g_nAcceptRetries;
}

void CMcpServer::SetLimits(unsigned nRequestDeadlineMs, unsigned nWriteDeadlineMs, int nMaxConnections)
{
    g_nRequestDeadlineMs = nRequestDeadlineMs != 0 ? nRequestDeadlineMs : REQUEST_DEADLINE_MS;
    g_nWriteDeadlineMs = nWriteDeadlineMs != 0 ? nWriteDeadlineMs : WRITE_DEADLINE_MS;
    g_nMaxConnections = nMaxConnections > 0 ? nMaxConnections : MAX_CONNECTIONS;
}

void CMcpServer::AcceptThread(int nListenSocket)
{
    while (g_bRunning) {
        int nError = 0;
        const int nSocket = CTcpSocket::Accept(nListenSocket, &nError);
        if (nSocket == CTcpSocket::INVALID) {
            if (!g_bRunning)
                break;
            if (CTcpSocket::IsTransientAcceptError(nError)) {
                // Descriptors or memory run out for a while: the pending connection stays
                // queued and is taken once the pause is over (or Stop ends the wait).
                ++g_nAcceptRetries;
                std::unique_lock<std::mutex> lock(g_mutexListen);
                g_stopped.wait_for(lock, std::chrono::milliseconds(ACCEPT_RETRY_MS), [] { return !g_bRunning; });
                continue;
            }
            // The listener cannot be used any more: the server no longer runs. Its clients
            // are woken; Stop or the next Start clean up.
            const QString strError =
                CMcpText::Format(34722, QString::fromLocal8Bit(CTcpSocket::ErrorText(nError).c_str()));
            {
                std::lock_guard<std::mutex> lock(g_mutexListen);
                g_strLastError = strError;
                g_bRunning = false;
            }
            {
                std::lock_guard<std::mutex> lock(g_mutexSockets);
                for (const SSlot& slot : g_sockets)
                    CTcpSocket::Shutdown(slot.nSocket);
            }
            CMcpHandOff::Post([strError] { theLogger.Log(1000, u"CMcpServer: %s", strError); });
            break;
        }
        bool bAdmitted = false;
        try {
            bAdmitted = Admit(nSocket);
        } catch (const std::bad_alloc&) {
        }
        if (!bAdmitted) {
            CTcpSocket::Close(nSocket);
            continue;
        }
        try {
            std::thread(&CMcpServer::ConnectionThread, nSocket).detach();
        } catch (const std::system_error&) {
            std::lock_guard<std::mutex> lock(g_mutexSockets);
            const auto it = std::find_if(g_sockets.begin(), g_sockets.end(),
                                         [nSocket](const SSlot& slot) { return slot.nSocket == nSocket; });
            if (it != g_sockets.end()) {
                g_sockets.erase(it);
                CTcpSocket::Close(nSocket);
            }
        }
    }
    std::lock_guard<std::mutex> lock(g_mutexListen);
    if (g_nListenSocket == nListenSocket)
        g_nListenSocket = CTcpSocket::INVALID;
    CTcpSocket::Close(nListenSocket);
}

bool CMcpServer::Admit(int nSocket)
{
    std::lock_guard<std::mutex> lock(g_mutexSockets);
    if (!g_bRunning)
        return false;
    if (g_sockets.size() >= size_t(g_nMaxConnections.load())) {
        // The oldest partial connection gives up its slot: it is woken and ends, its thread
        // closes the socket. Served connections keep theirs.
        const auto itOldest =
            std::find_if(g_sockets.begin(), g_sockets.end(), [](const SSlot& slot) { return !slot.bServed; });
        if (itOldest == g_sockets.end())
            return false;
        CTcpSocket::Shutdown(itOldest->nSocket);
        g_sockets.erase(itOldest);
    }
    g_sockets.push_back({nSocket, false});
    return true;
}

void CMcpServer::MarkServed(int nSocket)
{
    std::lock_guard<std::mutex> lock(g_mutexSockets);
    for (SSlot& slot : g_sockets) {
        if (slot.nSocket == nSocket)
            slot.bServed = true;
    }
}

void CMcpServer::ConnectionThread(int nSocket)
{
    // Nothing a client sends may end the program: whatever escapes the request loop ends
    // this connection only.
    try {
        ServeConnection(nSocket);
    } catch (...) {
    }
    {
        std::lock_guard<std::mutex> lock(g_mutexSockets);
        g_sockets.erase(std::remove_if(g_sockets.begin(), g_sockets.end(),
                                       [nSocket](const SSlot& slot) { return slot.nSocket == nSocket; }),
                        g_sockets.end());
    }
    CTcpSocket::Close(nSocket);
}

struct CMcpServer::SConnection {
    explicit SConnection(int nSocketIn) : nSocket(nSocketIn) {}

    int nSocket;
    bool bServed = false;
    std::string strBuffer;        // received bytes not yet used
    Clock::time_point deadline{}; // by when the current request must be whole

    bool Receive(Clock::time_point until)
    {
        char chunk[MCP_HTTP_READ_SIZE];
        const qint64 nRead = CTcpSocket::ReceiveWithin(nSocket, chunk, sizeof(chunk), MillisecondsUntil(until));
        if (nRead <= 0)
            return false;
        strBuffer.append(chunk, size_t(nRead));
        return true;
    }
};

EMcpReadResult CMcpServer::ReadRequest(SConnection& connection, SMcpHttpRequest& request, long long& nContentLength)
{
    // A served connection may wait idle for its next request; the request itself, and every
    // wait of a partial connection, has the request deadline.
    if (connection.bServed && connection.strBuffer.empty() &&
        !connection.Receive(Clock::now() + std::chrono::milliseconds(IDLE_CONNECTION_MS)))
        return mcpReadFailed;
    connection.deadline = Clock::now() + std::chrono::milliseconds(g_nRequestDeadlineMs.load());
    size_t nHeaderEnd = std::string::npos;
    for (;;) {
        nHeaderEnd = connection.strBuffer.size() >= 4 ? connection.strBuffer.find("\r\n\r\n") : std::string::npos;
        if (nHeaderEnd != std::string::npos)
            break;
        if (connection.strBuffer.size() > MCP_HTTP_MAX_HEADER || !connection.Receive(connection.deadline))
            return mcpReadFailed;
    }
    const EMcpReadResult result =
        McpParseHttpHeader(connection.strBuffer.substr(0, nHeaderEnd), request, nContentLength);
    connection.strBuffer.erase(0, nHeaderEnd + 4);
    return result;
}

EMcpReadResult CMcpServer::ReadBody(SConnection& connection, SMcpHttpRequest& request, long long nContentLength)
{
    while (connection.strBuffer.size() < size_t(nContentLength)) {
        if (!connection.Receive(connection.deadline))
            return mcpReadFailed;
    }
    request.strBody = connection.strBuffer.substr(0, size_t(nContentLength));
    // Bytes after the body are the start of the next request on this connection.
    connection.strBuffer.erase(0, size_t(nContentLength));
    return mcpReadOk;
}

bool CMcpServer::DiscardBody(SConnection& connection, long long nContentLength)
{
    auto nLeft = size_t(nContentLength);
    for (;;) {
        const size_t nDropped = std::min(nLeft, connection.strBuffer.size());
        connection.strBuffer.erase(0, nDropped);
        nLeft -= nDropped;
        if (nLeft == 0)
            return true;
        if (!connection.Receive(connection.deadline))
            return false;
    }
}

bool CMcpServer::WriteResponse(int nSocket, int nStatus, const std::string& strBody, bool bKeepAlive,
                               const std::string& strExtraHeaders)
{
    // A large body is sent after its header from where it stands, not copied behind it. The
    // write deadline counts from the last byte the client took: a slow reader gets the whole
    // answer, one that stops taking bytes loses the connection.
    constexpr size_t nCopiedBody = 65536;
    const int nStallMs = int(g_nWriteDeadlineMs.load());
    if (strBody.size() <= nCopiedBody) {
        const std::string strAnswer = McpBuildHttpResponse(nStatus, strBody, bKeepAlive, strExtraHeaders);
        return CTcpSocket::SendAllWhileTaken(nSocket, strAnswer.data(), strAnswer.size(), nStallMs);
    }
    const std::string strHeader = McpBuildHttpHeader(nStatus, strBody.size(), bKeepAlive, strExtraHeaders);
    return CTcpSocket::SendAllWhileTaken(nSocket, strHeader.data(), strHeader.size(), nStallMs) &&
           CTcpSocket::SendAllWhileTaken(nSocket, strBody.data(), strBody.size(), nStallMs);
}

bool CMcpServer::Authorized(const std::string& strAuthorization)
{
    // The scheme's name is compared without regard to case, and blanks may stand between it
    // and the key (RFC 7235); the key itself exactly.
    constexpr std::string_view strScheme = "bearer";
    if (strAuthorization.size() <= strScheme.size())
        return false;
    for (size_t n = 0; n < strScheme.size(); ++n) {
        if (std::tolower(static_cast<unsigned char>(strAuthorization[n])) != strScheme[n])
            return false;
    }
    const size_t nKey = strAuthorization.find_first_not_of(' ', strScheme.size());
    if (nKey == strScheme.size() || nKey == std::string::npos)
        return false;
    return SameInConstantTime(strAuthorization.substr(nKey), BearerKey());
}

int CMcpServer::CheckAccess(const SMcpHttpRequest& request)
{
    if (!request.strOrigin.empty())
        return 403;
    if (!Authorized(request.strAuthorization))
        return 401;
    return 0;
}

int CMcpServer::CheckRequest(const SMcpHttpRequest& request, std::string& strBody, std::string& strExtraHeaders)
{
    if (const int nRefusal = CheckAccess(request))
        return nRefusal;
    if (request.strPath != "/mcp")
        return 404;
    if (request.strMethod == "POST") {
        if (!McpCheckContentType(request.strContentType))
            return 415;
        if (!McpCheckAccept(request.strAccept))
            return 406;
        int nStatus = 200;
        std::string strNewSessionId;
        strBody = HandleJsonRpc(request, nStatus, strNewSessionId);
        if (!strNewSessionId.empty())
            strExtraHeaders = "Mcp-Session-Id: " + strNewSessionId + "\r\n";
        return nStatus;
    }
    if (request.strMethod == "DELETE") {
        if (request.strSessionId.empty())
            return 400;
        if (!request.strProtocolVersion.empty() && request.strProtocolVersion != g_strVersion)
            return 400;
        return RemoveSession(request.strSessionId) ? 204 : 404;
    }
    return 405;
}

void CMcpServer::ServeConnection(int nSocket)
{
    SConnection connection(nSocket);
    while (g_bRunning) {
        SMcpHttpRequest request;
        long long nContentLength = 0;
        const EMcpReadResult result = ReadRequest(connection, request, nContentLength);
        if (result == mcpReadBadRequest) {
            WriteResponse(nSocket, 400, std::string(), false, std::string());
            return;
        }
        if (result != mcpReadOk)
            return;
        if (const int nRefusal = CheckAccess(request)) {
            // Refused on the header block alone: the body is never kept. A short one is read
            // past so that the connection goes on; after a long one the connection ends, the
            // answer first and then whatever still comes dropped until the client closes.
            const bool bKeepAlive = request.bKeepAlive && nContentLength <= MAX_DISCARDED_BODY;
            if (!WriteResponse(nSocket, nRefusal, std::string(), bKeepAlive, std::string()))
                return;
            if (bKeepAlive && DiscardBody(connection, nContentLength))
                continue;
            CTcpSocket::ShutdownSend(nSocket);
            DiscardBody(connection, MCP_HTTP_MAX_BODY);
            return;
        }
        if (!connection.bServed) {
            connection.bServed = true;
            MarkServed(nSocket);
        }
        if (ReadBody(connection, request, nContentLength) != mcpReadOk)
            return;
        std::string strBody, strExtraHeaders;
        const int nStatus = CheckRequest(request, strBody, strExtraHeaders);
        if (!WriteResponse(nSocket, nStatus, strBody, request.bKeepAlive, strExtraHeaders) || !request.bKeepAlive)
            return;
    }
}

std::string CMcpServer::NewSessionId()
{
    unsigned char bytes[16];
    if (!CSecureRandom::Fill(bytes, sizeof(bytes)))
        return std::string();
    return Hex(bytes, sizeof(bytes));
}

void CMcpServer::PurgeSessions()
{
    const quint64 nNow = CMonotonicClock::Milliseconds();
    for (size_t n = g_sessions.size(); n-- > 0;) {
        if (nNow - g_sessions[n].nLastUsed > SESSION_IDLE_MS) {
            CMcpTools::DialogModeReset(QString::fromLatin1(g_sessions[n].strId.c_str()));
            g_sessions.erase(g_sessions.begin() + qsizetype(n));
        }
    }
}

std::string CMcpServer::CreateSession()
{
    std::lock_guard<std::mutex> lock(g_mutexSessions);
    PurgeSessions();
    const std::string strId = NewSessionId();
    if (strId.empty())
        return strId;
    // A full table gives up its least recently used session: clients that never end their
    // sessions must not lock every other client out for half an hour.
    if (g_sessions.size() >= size_t(MaxSessions())) {
        const auto itOldest =
            std::min_element(g_sessions.begin(), g_sessions.end(),
                             [](const SMcpSession& a, const SMcpSession& b) { return a.nLastUsed < b.nLastUsed; });
        CMcpTools::DialogModeReset(QString::fromLatin1(itOldest->strId.c_str()));
        g_sessions.erase(itOldest);
    }
    g_sessions.push_back({strId, false, CMonotonicClock::Milliseconds()});
    return strId;
}

bool CMcpServer::RemoveSession(const std::string& strId)
{
    std::lock_guard<std::mutex> lock(g_mutexSessions);
    PurgeSessions();
    const auto it = std::find_if(g_sessions.begin(), g_sessions.end(),
                                 [&strId](const SMcpSession& session) { return session.strId == strId; });
    if (it == g_sessions.end())
        return false;
    CMcpTools::DialogModeReset(QString::fromLatin1(strId.c_str()));
    g_sessions.erase(it);
    return true;
}

bool CMcpServer::TouchSession(const std::string& strId, bool& bInitialized)
{
    std::lock_guard<std::mutex> lock(g_mutexSessions);
    PurgeSessions();
    for (SMcpSession& session : g_sessions) {
        if (session.strId == strId) {
            session.nLastUsed = CMonotonicClock::Milliseconds();
            bInitialized = session.bInitialized;
            return true;
        }
    }
    return false;
}

void CMcpServer::SetSessionInitialized(const std::string& strId)
{
    std::lock_guard<std::mutex> lock(g_mutexSessions);
    for (SMcpSession& session : g_sessions) {
        if (session.strId == strId) {
            session.bInitialized = true;
            session.nLastUsed = CMonotonicClock::Milliseconds();
            return;
        }
    }
}

size_t CMcpServer::SessionCount()
{
    std::lock_guard<std::mutex> lock(g_mutexSessions);
    return g_sessions.size();
}

std::string CMcpServer::HandleJsonRpc(const SMcpHttpRequest& request, int& nStatus, std::string& strNewSessionId)
{
    // Invalid UTF-8 becomes replacement characters, never an error.
    const std::string strBody = McpUtf8(QString::fromUtf8(request.strBody.data(), qsizetype(request.strBody.size())));
    // Text that is no JSON, or a string outside a call's arguments that holds an unpaired
    // surrogate, is a parse error; inside the arguments the validator refuses it by its path.
    CMcpJson message;
    if (strBody.empty() || !McpJsonParse(strBody, message) || McpJsonHasSurrogate(message, ArgumentsOf(message))) {
        nStatus = 400;
        return ErrorBody(NullId(), -32700, 34200, MCP_ERR_PARSE_ERROR);
    }
    if (message.is_array()) {
        nStatus = 400;
        return ErrorBody(NullId(), -32600, 34201, MCP_ERR_INVALID_REQUEST);
    }
    if (!message.is_object()) {
        nStatus = 400;
        return ErrorBody(NullId(), -32600, 34202, MCP_ERR_INVALID_REQUEST);
    }
    const CMcpJson* pId = McpJsonFind(message, std::string("id"));
    const CMcpJson id = pId ? *pId : CMcpJson::null();
    const CMcpJson* pVersion = McpJsonFind(message, std::string("jsonrpc"));
    if (!pVersion || !pVersion->is_string() || pVersion->as_string() != "2.0") {
        nStatus = 400;
        return ErrorBody(id, -32600, 34203, MCP_ERR_INVALID_REQUEST);
    }
    const CMcpJson* pMethod = McpJsonFind(message, std::string("method"));
    if (!pMethod || !pMethod->is_string() || pMethod->as_string().empty()) {
        nStatus = 400;
        return ErrorBody(id, -32600, 34204, MCP_ERR_INVALID_REQUEST);
    }
    const CMcpJson* pParams = McpJsonFind(message, std::string("params"));
    if (pParams && !pParams->is_object()) {
        nStatus = 400;
        return ErrorBody(id, -32600, 34205, MCP_ERR_INVALID_REQUEST);
    }
    const CMcpJson params = pParams ? *pParams : CMcpJson::object();
    const std::string& strMethod = pMethod->as_string();
    nStatus = 200;
    if (strMethod == "initialize") {
        if (!pId) {
            nStatus = 400;
            return ErrorBody(id, -32600, 34206, MCP_ERR_INVALID_REQUEST);
        }
        return ToUtf8(HandleInitialize(id, params, strNewSessionId));
    }
    if (request.strSessionId.empty()) {
        nStatus = 400;
        return ErrorBody(id, -32600, 34207, MCP_ERR_SESSION_ERROR);
    }
    if (!request.strProtocolVersion.empty() && request.strProtocolVersion != g_strVersion) {
        nStatus = 400;
        return ErrorBody(id, -32600, 34208, MCP_ERR_PROTOCOL_VERSION);
    }
    bool bInitialized = false;
    if (!TouchSession(request.strSessionId, bInitialized)) {
        nStatus = 404;
        return ErrorBody(id, -32600, 34209, MCP_ERR_SESSION_ERROR);
    }
    if (strMethod == "notifications/initialized") {
        SetSessionInitialized(request.strSessionId);
        nStatus = 202;
        return std::string();
    }
    if (!pId) {
        nStatus = 202;
        return std::string();
    }
    if (!bInitialized && (strMethod == "tools/list" || strMethod == "tools/call"))
        return ErrorBody(id, -32600, 34210, MCP_ERR_SESSION_ERROR);
    try {
        if (strMethod == "ping")
            return ToUtf8(McpJsonRpcResult(id, CMcpJson::object()));
        if (strMethod == "tools/list") {
            CMcpJson result = CMcpJson::object();
            result["tools"] = CMcpTools::ToolsList();
            return ToUtf8(McpJsonRpcResult(id, result));
        }
        if (strMethod == "tools/call")
            return HandleToolsCall(id, params, request.strSessionId);
        return ToUtf8(
            McpJsonRpcError(id, -32601, CMcpText::Format(34211, McpQString(strMethod)), MCP_ERR_UNKNOWN_METHOD));
    } catch (...) {
        return ErrorBody(id, -32603, 34212, MCP_ERR_INTERNAL_ERROR);
    }
}

CMcpJson CMcpServer::HandleInitialize(const CMcpJson& id, const CMcpJson& params, std::string& strNewSessionId)
{
    const CMcpJson* pVersion = McpJsonFind(params, std::string("protocolVersion"));
    if (!pVersion || !pVersion->is_string())
        return McpJsonRpcError(id, -32602, CMcpText::Load(34213), MCP_ERR_PROTOCOL_VERSION);
    strNewSessionId = CreateSession();
    if (strNewSessionId.empty())
        return McpJsonRpcError(id, -32000, CMcpText::Load(34214), MCP_ERR_SESSION_ERROR);
    CMcpJson capabilities = CMcpJson::object();
    capabilities["tools"] = CMcpJson::object();
    CMcpJson serverInfo = CMcpJson::object();
    serverInfo["name"] = CMcpJson::string("velmorax-project");
    serverInfo["title"] = CMcpJson::string("Velmorax Project");
    serverInfo["version"] = McpJsonString(ServerVersion());
    CMcpJson result = CMcpJson::object();
    result["protocolVersion"] = CMcpJson::string(g_strVersion);
    result["capabilities"] = capabilities;
    result["serverInfo"] = serverInfo;
    return McpJsonRpcResult(id, result);
}

std::string CMcpServer::HandleToolsCall(const CMcpJson& id, const CMcpJson& params, const std::string& strSessionId)
{
    const CMcpJson* pName = McpJsonFind(params, std::string("name"));
    if (!pName || !pName->is_string() || pName->as_string().empty())
        return ToUtf8(McpJsonRpcError(id, -32602, CMcpText::Load(34215), MCP_ERR_REJECTED));
    SMcpRequest request;
    request.strName = McpQString(pName->as_string());
    request.strSessionId = QString::fromLatin1(strSessionId.c_str());
    request.bResultText = true;
    const SMcpToolEntry* pEntry = CMcpTools::FindTool(request.strName);
    if (!pEntry)
        return ToUtf8(McpJsonRpcError(id, -32602, CMcpText::Format(34216, request.strName), MCP_ERR_UNKNOWN_TOOL));
    if (const CMcpJson* pArguments = McpJsonFind(params, std::string("arguments"))) {
        if (!pArguments->is_object())
            return ToUtf8(McpJsonRpcError(id, -32602, CMcpText::Load(34217), MCP_ERR_REJECTED));
        request.arguments = *pArguments;
    } else {
        const CMcpJson* pProperties = McpJsonFind(pEntry->inputSchema, std::string("properties"));
        if (pProperties && pProperties->is_object() && pProperties->size() > 0)
            return ToUtf8(McpJsonRpcError(id, -32602, CMcpText::Load(34218), MCP_ERR_REJECTED));
    }
    QString strMessage, strCode;
    if (!CMcpTools::ValidateToolArguments(request.strName, request.arguments, strMessage, &strCode)) {
        const qsizetype nColon = strMessage.indexOf(u':');
        const QString strField = nColon >= 1 ? strMessage.left(nColon) : QString();
        return ToUtf8(McpJsonRpcError(id, -32602, CMcpText::Format(34219, strMessage),
                                      strCode.isEmpty() ? QString(MCP_ERR_REJECTED) : strCode, strField));
    }
    if (const quint64 nDeadline = CMcpTools::DialogOpenUntil(); nDeadline != 0) {
        const quint64 nNow = CMonotonicClock::Milliseconds();
        const quint64 nRemaining = nDeadline > nNow ? (nDeadline - nNow + 999) / 1000 : 0;
        request.strError = CMcpText::Format(34638, nRemaining);
        request.strErrorCode = MCP_ERR_DIALOG_OPEN;
        request.result = CMcpJson::object();
        request.result["remainingSeconds"] = CMcpJson::number(int64_t(nRemaining));
    } else if (CMcpHandOff::IsInstalled()) {
        const quint64 nFirst = CMonotonicClock::Milliseconds();
        bool bSent = CMcpHandOff::Send(request);
        while (bSent && request.bRetry) {
            if (CMonotonicClock::Milliseconds() - nFirst >= 30000 || !CMcpHandOff::IsInstalled() || !g_bRunning)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            request.bRetry = false;
            request.strError.clear();
            request.strErrorCode.clear();
            bSent = CMcpHandOff::Send(request);
        }
        if (!bSent && request.strError.isEmpty())
            request.strError = CMcpText::Load(34221);
    } else {
        request.strError = CMcpText::Load(34221);
    }
    if (!request.strInternalError.isEmpty())
        return ToUtf8(McpJsonRpcError(id, -32603, CMcpText::Format(34220, request.strInternalError),
                                      MCP_ERR_OUTPUT_SCHEMA_VIOLATION, request.strName));
    const bool bFailed = !request.strError.isEmpty();
    const QString strErrorCode =
        bFailed && request.strErrorCode.isEmpty() ? QString(MCP_ERR_REJECTED) : request.strErrorCode;
    // The result is written once (by the handler itself where it writes text) and spliced in
    // twice: as structured content and, escaped, as the text item; neither it nor the answer
    // around it is copied. Its buffer starts with room for what the last result took, so
    // that a large one is not copied again at every doubling.
    static std::atomic<size_t> nLastResultBytes{0};
    std::string strResult;
    const bool bResultText = !bFailed && request.strText.isEmpty();
    const bool bWrittenAsText = !bFailed && !request.strResultJson.empty();
    if (bWrittenAsText) {
        strResult = std::move(request.strResultJson);
    } else if (!bFailed) {
        strResult.reserve(nLastResultBytes.load() + nLastResultBytes.load() / 8);
        McpJsonAppend(strResult, request.result);
        nLastResultBytes = strResult.size();
    }
    CMcpJson item = CMcpJson::object();
    item["type"] = CMcpJson::string("text");
    if (bFailed)
        item["text"] = McpJsonString(QStringLiteral("errorCode: ") + strErrorCode + u'\n' + request.strError);
    else if (!request.strText.isEmpty())
        item["text"] = McpJsonString(request.strText);
    else
        item["text"] = CMcpJson::null();
    CMcpJson content = CMcpJson::array(1);
    content[0] = std::move(item);
    CMcpJson answer = CMcpJson::object();
    answer["content"] = std::move(content);
    answer["isError"] = CMcpJson::boolean(bFailed);
    CMcpJson meta = CMcpJson::object();
    if (bFailed) {
        meta["errorCode"] = McpJsonString(strErrorCode);
        if (strErrorCode == MCP_ERR_DIALOG_OPEN.View()) {
            if (const CMcpJson* pRemaining = McpJsonFind(request.result, std::string("remainingSeconds")))
                meta["remainingSeconds"] = *pRemaining;
        }
    } else {
        answer["structuredContent"] = CMcpJson::null();
    }
    if (request.dialogs.is_array() && request.dialogs.size() > 0)
        meta["dialogs"] = request.dialogs;
    if (meta.size() > 0)
        answer["_meta"] = std::move(meta);
    CMcpJson envelope = McpJsonRpcResult(id, answer);
    CMcpJson& written = envelope["result"];
    std::vector<SMcpJsonSplice> splices;
    if (bResultText)
        splices.push_back({&written["content"][0]["text"], strResult, true});
    if (!bFailed)
        splices.push_back({&written["structuredContent"], strResult, false});
    const qint64 nLimit = g_settings.Mcp.nMaxResponseBytes;
    if (pEntry->access != mcpAccessWrite && !bFailed && nLimit >= 1) {
        // The answer's size without writing it: the envelope with its slots still null, and
        // each splice's text in their place.
        std::string strEnvelope;
        McpJsonAppend(strEnvelope, envelope);
        auto nBytes = qint64(strEnvelope.size());
        for (const SMcpJsonSplice& splice : splices)
            nBytes += qint64(splice.bAsString ? McpJsonStringLength(splice.strText) : splice.strText.size()) - 4;
        if (nBytes > nLimit) {
            // The overview reads a tree written as text by spans, without building the value.
            return ToUtf8(McpJsonRpcResult(
                id, McpResponseTooLarge(request, nBytes, nLimit, bWrittenAsText ? &strResult : nullptr)));
        }
    }
    // Room for the result twice, the second time escaped (longer by its quotes).
    std::string strAnswer;
    strAnswer.reserve(strResult.size() * 5 / 2 + 256);
    McpJsonAppend(strAnswer, envelope, splices);
    return strAnswer;
}
