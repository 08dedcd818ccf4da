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
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
std::atomic<bool> g_bRunning{false};
bool g_bCommandLine = false;
unsigned g_nPort = 0;
int g_nListenSocket = CTcpSocket::INVALID;
std::thread g_acceptThread;
std::string g_strBearerKey;

std::mutex g_mutexSockets;
std::vector<int> g_sockets;

std::mutex g_mutexSessions;
std::vector<SMcpSession> g_sessions;

const std::string g_strVersion = "2025-06-18";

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
    return value.serialize();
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
    if (!CMcpHandOff::IsInstalled())
        return false;
    const QString strKey = EnsureApiKey();
    if (strKey.isEmpty())
        return false;
    g_strBearerKey = strKey.toStdString();
    if (g_acceptThread.joinable())
        g_acceptThread.join();
    const int nListen = CTcpSocket::ListenLoopback(quint16(nPort));
    if (nListen == CTcpSocket::INVALID)
        return false;
    g_nListenSocket = nListen;
    g_nPort = CTcpSocket::LocalPort(nListen);
    g_bRunning = true;
    try {
        g_acceptThread = std::thread(&CMcpServer::AcceptThread, nListen);
    } catch (const std::system_error&) {
        g_bRunning = false;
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
    if (!g_bRunning)
        return;
    g_bRunning = false;
    g_bCommandLine = false;
    // The accept thread closes the listener itself once shutdown woke it; it never waits for
    // the user-interface thread, so waiting for it is safe and frees the port at once.
    CTcpSocket::Shutdown(g_nListenSocket);
    g_nListenSocket = CTcpSocket::INVALID;
    if (g_acceptThread.joinable())
        g_acceptThread.join();
    {
        // Each connection thread closes its own socket: waking it here, never closing, means
        // a number reused by a later start can never be closed by an old thread.
        std::lock_guard<std::mutex> lock(g_mutexSockets);
        for (const int nSocket : g_sockets)
            CTcpSocket::Shutdown(nSocket);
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

void CMcpServer::AcceptThread(int nListenSocket)
{
    while (g_bRunning) {
        const int nSocket = CTcpSocket::Accept(nListenSocket);
        if (nSocket == CTcpSocket::INVALID)
            break;
        {
            std::lock_guard<std::mutex> lock(g_mutexSockets);
            if (!g_bRunning || g_sockets.size() >= size_t(MAX_CONNECTIONS)) {
                CTcpSocket::Close(nSocket);
                continue;
            }
            g_sockets.push_back(nSocket);
        }
        CTcpSocket::SetReceiveTimeout(nSocket, IDLE_CONNECTION_MS);
        try {
            std::thread(&CMcpServer::ConnectionThread, nSocket).detach();
        } catch (const std::system_error&) {
            std::lock_guard<std::mutex> lock(g_mutexSockets);
            g_sockets.erase(std::remove(g_sockets.begin(), g_sockets.end(), nSocket), g_sockets.end());
            CTcpSocket::Close(nSocket);
        }
    }
    CTcpSocket::Close(nListenSocket);
}

void CMcpServer::ConnectionThread(int nSocket)
{
    ServeConnection(nSocket);
    {
        std::lock_guard<std::mutex> lock(g_mutexSockets);
        g_sockets.erase(std::remove(g_sockets.begin(), g_sockets.end(), nSocket), g_sockets.end());
    }
    CTcpSocket::Close(nSocket);
}

EMcpReadResult CMcpServer::ReadRequest(int nSocket, std::string& strBuffer, SMcpHttpRequest& request)
{
    char chunk[MCP_HTTP_READ_SIZE];
    size_t nHeaderEnd = std::string::npos;
    for (;;) {
        nHeaderEnd = strBuffer.size() >= 4 ? strBuffer.find("\r\n\r\n") : std::string::npos;
        if (nHeaderEnd != std::string::npos)
            break;
        if (strBuffer.size() > MCP_HTTP_MAX_HEADER)
            return mcpReadFailed;
        const qint64 nRead = CTcpSocket::Receive(nSocket, chunk, sizeof(chunk));
        if (nRead <= 0)
            return mcpReadFailed;
        strBuffer.append(chunk, size_t(nRead));
    }
    long long nContentLength = 0;
    const EMcpReadResult result = McpParseHttpHeader(strBuffer.substr(0, nHeaderEnd), request, nContentLength);
    if (result != mcpReadOk)
        return result;
    const size_t nBodyStart = nHeaderEnd + 4;
    while (strBuffer.size() - nBodyStart < size_t(nContentLength)) {
        const qint64 nRead = CTcpSocket::Receive(nSocket, chunk, sizeof(chunk));
        if (nRead <= 0)
            return mcpReadFailed;
        strBuffer.append(chunk, size_t(nRead));
    }
    request.strBody = strBuffer.substr(nBodyStart, size_t(nContentLength));
    // Bytes after the body are the start of the next request on this connection.
    strBuffer.erase(0, nBodyStart + size_t(nContentLength));
    return mcpReadOk;
}

bool CMcpServer::WriteResponse(int nSocket, int nStatus, const std::string& strBody, bool bKeepAlive,
                               const std::string& strExtraHeaders)
{
    const std::string strAnswer = McpBuildHttpResponse(nStatus, strBody, bKeepAlive, strExtraHeaders);
    return CTcpSocket::SendAll(nSocket, strAnswer.data(), strAnswer.size());
}

bool CMcpServer::Authorized(const std::string& strAuthorization)
{
    return SameInConstantTime(strAuthorization, "Bearer " + g_strBearerKey);
}

int CMcpServer::CheckRequest(const SMcpHttpRequest& request, std::string& strBody, std::string& strExtraHeaders)
{
    if (!request.strOrigin.empty())
        return 403;
    if (!Authorized(request.strAuthorization))
        return 401;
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
    std::string strBuffer;
    while (g_bRunning) {
        SMcpHttpRequest request;
        const EMcpReadResult result = ReadRequest(nSocket, strBuffer, request);
        if (result == mcpReadBadRequest) {
            WriteResponse(nSocket, 400, std::string(), false, std::string());
            return;
        }
        if (result != mcpReadOk)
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
        const auto itOldest = std::min_element(g_sessions.begin(), g_sessions.end(),
                                               [](const SMcpSession& a, const SMcpSession& b) {
                                                   return a.nLastUsed < b.nLastUsed;
                                               });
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
    std::error_code error;
    const CMcpJson message = strBody.empty() ? CMcpJson() : CMcpJson::parse(strBody, error);
    if (strBody.empty() || error) {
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
            return ToUtf8(HandleToolsCall(id, params, request.strSessionId));
        return ToUtf8(McpJsonRpcError(id, -32601, CMcpText::Format(34211, McpQString(strMethod)),
                                      MCP_ERR_UNKNOWN_METHOD));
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

CMcpJson CMcpServer::HandleToolsCall(const CMcpJson& id, const CMcpJson& params, const std::string& strSessionId)
{
    const CMcpJson* pName = McpJsonFind(params, std::string("name"));
    if (!pName || !pName->is_string() || pName->as_string().empty())
        return McpJsonRpcError(id, -32602, CMcpText::Load(34215), MCP_ERR_REJECTED);
    SMcpRequest request;
    request.strName = McpQString(pName->as_string());
    request.strSessionId = QString::fromLatin1(strSessionId.c_str());
    const SMcpToolEntry* pEntry = CMcpTools::FindTool(request.strName);
    if (!pEntry)
        return McpJsonRpcError(id, -32602, CMcpText::Format(34216, request.strName), MCP_ERR_UNKNOWN_TOOL);
    if (const CMcpJson* pArguments = McpJsonFind(params, std::string("arguments"))) {
        if (!pArguments->is_object())
            return McpJsonRpcError(id, -32602, CMcpText::Load(34217), MCP_ERR_REJECTED);
        request.arguments = *pArguments;
    } else {
        const CMcpJson* pProperties = McpJsonFind(pEntry->inputSchema, std::string("properties"));
        if (pProperties && pProperties->is_object() && pProperties->size() > 0)
            return McpJsonRpcError(id, -32602, CMcpText::Load(34218), MCP_ERR_REJECTED);
    }
    QString strMessage, strCode;
    if (!CMcpTools::ValidateToolArguments(request.strName, request.arguments, strMessage, &strCode)) {
        const qsizetype nColon = strMessage.indexOf(u':');
        const QString strField = nColon >= 1 ? strMessage.left(nColon) : QString();
        return McpJsonRpcError(id, -32602, CMcpText::Format(34219, strMessage),
                               strCode.isEmpty() ? QString(MCP_ERR_REJECTED) : strCode, strField);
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
        return McpJsonRpcError(id, -32603, CMcpText::Format(34220, request.strInternalError),
                               MCP_ERR_OUTPUT_SCHEMA_VIOLATION, request.strName);
    const bool bFailed = !request.strError.isEmpty();
    const QString strErrorCode = bFailed && request.strErrorCode.isEmpty() ? QString(MCP_ERR_REJECTED) : request.strErrorCode;
    CMcpJson item = CMcpJson::object();
    item["type"] = CMcpJson::string("text");
    if (bFailed)
        item["text"] = McpJsonString(QStringLiteral("errorCode: ") + strErrorCode + u'\n' + request.strError);
    else if (!request.strText.isEmpty())
        item["text"] = McpJsonString(request.strText);
    else
        item["text"] = CMcpJson::string(request.result.serialize());
    CMcpJson content = CMcpJson::array(1);
    content[0] = item;
    CMcpJson answer = CMcpJson::object();
    answer["content"] = content;
    answer["isError"] = CMcpJson::boolean(bFailed);
    CMcpJson meta = CMcpJson::object();
    if (bFailed) {
        meta["errorCode"] = McpJsonString(strErrorCode);
        if (strErrorCode == MCP_ERR_DIALOG_OPEN.View()) {
            if (const CMcpJson* pRemaining = McpJsonFind(request.result, std::string("remainingSeconds")))
                meta["remainingSeconds"] = *pRemaining;
        }
    } else {
        answer["structuredContent"] = request.result;
    }
    if (request.dialogs.is_array() && request.dialogs.size() > 0)
        meta["dialogs"] = request.dialogs;
    if (meta.size() > 0)
        answer["_meta"] = meta;
    CMcpJson envelope = McpJsonRpcResult(id, answer);
    const qint64 nLimit = g_settings.Mcp.nMaxResponseBytes;
    if (pEntry->access != mcpAccessWrite && !bFailed && nLimit >= 1) {
        const auto nBytes = qint64(envelope.serialize().size());
        if (nBytes > nLimit)
            return McpJsonRpcResult(id, McpResponseTooLarge(request, nBytes, nLimit));
    }
    return envelope;
}
