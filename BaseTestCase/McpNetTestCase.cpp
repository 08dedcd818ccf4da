// Fixture and HTTP client of the MCP network suite.
#include "BaseTestCase/McpNetTestCase.h"

#include "BaseMcp/McpError.h"
#include "BaseMcp/McpServer.h"
#include "BaseTestCase/SelfTestEnd.h"
#include "foundation/Settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpNetTestCase, "McpNet");

namespace {
constexpr int SOCKET_TIMEOUT_MS = 30000;
constexpr int FIRST_PORT = 39100;
constexpr int LAST_PORT = 39199;

std::string Lower(std::string str)
{
    std::transform(str.begin(), str.end(), str.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    return str;
}

// The value of the header in the head; npos-free: false when absent.
bool FindHeader(const std::string& strHead, const char* pszName, size_t& nValue)
{
    const std::string strFind = std::string("\r\n") + pszName + ":";
    const size_t nAt = Lower(strHead).find(strFind);
    if (nAt == std::string::npos)
        return false;
    nValue = nAt + strFind.size();
    return true;
}
} // namespace

std::string SMcpHttpResponse::Header(const char* pszName) const
{
    size_t nValue = 0;
    if (!FindHeader(strHead, pszName, nValue))
        return std::string();
    size_t nEnd = strHead.find("\r\n", nValue);
    if (nEnd == std::string::npos)
        nEnd = strHead.size();
    std::string strValue = strHead.substr(nValue, nEnd - nValue);
    const size_t nFirst = strValue.find_first_not_of(" \t");
    if (nFirst == std::string::npos)
        return std::string();
    strValue.erase(0, nFirst);
    while (!strValue.empty() && (strValue.back() == ' ' || strValue.back() == '\r'))
        strValue.pop_back();
    return strValue;
}

bool SMcpHttpResponse::HasHeader(const char* pszName) const
{
    size_t nValue = 0;
    return FindHeader(strHead, pszName, nValue);
}

SMcpHttpResponse ParseHttpResponse(const std::string& strRaw)
{
    SMcpHttpResponse response;
    if (strRaw.size() < 4)
        return response;
    const size_t nHead = strRaw.find("\r\n\r\n");
    if (nHead == std::string::npos)
        return response;
    response.strHead = strRaw.substr(0, nHead + 2);
    response.strBody = strRaw.substr(nHead + 4);
    const std::string strLine = strRaw.substr(0, strRaw.find("\r\n"));
    const size_t nBlank = strLine.find(' ');
    if (nBlank == std::string::npos)
        return response;
    response.nStatus = std::atoi(strLine.c_str() + nBlank + 1);
    const size_t nSecond = strLine.find(' ', nBlank + 1);
    if (nSecond != std::string::npos)
        response.strReason = strLine.substr(nSecond + 1);
    return response;
}

bool McpHttpSendAll(int nSocket, const std::string& strText)
{
    size_t nSent = 0;
    while (nSent < strText.size()) {
        const ssize_t n = ::send(nSocket, strText.data() + nSent, strText.size() - nSent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        nSent += size_t(n);
    }
    return true;
}

bool McpHttpReceiveResponse(int nSocket, std::string& strText)
{
    std::string strBuffer;
    char chunk[4096];
    size_t nHead = std::string::npos;
    while ((nHead = strBuffer.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = ::recv(nSocket, chunk, sizeof(chunk), 0);
        if (n <= 0) {
            strText = strBuffer;
            return !strBuffer.empty();
        }
        strBuffer.append(chunk, size_t(n));
    }
    size_t nLength = 0;
    if (nHead >= 15) {
        const std::string strLower = Lower(strBuffer.substr(0, nHead));
        const size_t nAt = strLower.find("content-length:");
        if (nAt != std::string::npos)
            nLength = size_t(std::max(0L, std::atol(strLower.c_str() + nAt + 15)));
    }
    while (strBuffer.size() < nHead + 4 + nLength) {
        const ssize_t n = ::recv(nSocket, chunk, sizeof(chunk), 0);
        if (n <= 0)
            break;
        strBuffer.append(chunk, size_t(n));
    }
    strText = strBuffer;
    return true;
}

void McpHttpClientThread(SMcpHttpJob& job)
{
    const int nSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (nSocket >= 0) {
        timeval timeout{};
        timeout.tv_sec = SOCKET_TIMEOUT_MS / 1000;
        ::setsockopt(nSocket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        ::setsockopt(nSocket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(job.nPort));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(nSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
            job.bConnected.store(1);
            if (McpHttpSendAll(nSocket, job.strRequest))
                McpHttpReceiveResponse(nSocket, job.strResponse);
            if (!job.strRequest2.empty() && !job.strResponse.empty() && McpHttpSendAll(nSocket, job.strRequest2))
                McpHttpReceiveResponse(nSocket, job.strResponse2);
        }
        ::close(nSocket);
    }
    job.bDone.store(1);
}

bool McpHttpStartWorker(const std::shared_ptr<SMcpHttpJob>& job, void (*pEntry)(SMcpHttpJob&))
{
    try {
        std::thread([job, pEntry] { pEntry(*job); }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool McpHttpWaitDone(const std::atomic<int>& flag, unsigned nLimitMs)
{
    QElapsedTimer timer;
    timer.start();
    if (flag.load() != 0)
        return true;
    for (;;) {
        CSelfTestEnd::CheckStep();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (timer.elapsed() > qint64(nLimitMs))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (flag.load() != 0)
            return true;
    }
}

CMcpJson Json(const SMcpHttpResponse& response)
{
    CPPUNIT_ASSERT_MESSAGE("Antwort ohne Rumpf", !response.strBody.empty());
    CMcpJson value;
    if (!McpJsonParse(response.strBody, value))
        CPPUNIT_FAIL("Antwortrumpf ist kein JSON: " + response.strBody);
    return value;
}

int ErrorCode(const SMcpHttpResponse& response)
{
    const CMcpJson value = Json(response);
    CPPUNIT_ASSERT_MESSAGE("Antwort ohne 'jsonrpc':'2.0'", value.is_object() && value.has_field("jsonrpc")
                                                               && value.at("jsonrpc").is_string()
                                                               && value.at("jsonrpc").as_string() == "2.0");
    if (!value.has_field("error"))
        return 0;
    const CMcpJson& error = value.at("error");
    CPPUNIT_ASSERT_MESSAGE("Protokollfehler ohne 'error.data.code'",
                           error.is_object() && error.has_field("data") && error.at("data").is_object()
                               && error.at("data").has_field("code") && error.at("data").at("code").is_string());
    const std::string strCode = error.at("data").at("code").as_string();
    CPPUNIT_ASSERT_MESSAGE("unbekannter Fehlercode '" + strCode + "'", CMcpError::IsKnown(McpQString(strCode)));
    CPPUNIT_ASSERT_MESSAGE("Protokollfehler ohne 'error.code'", error.has_field("code") && error.at("code").is_integer());
    return error.at("code").as_integer();
}

CMcpJson JsonRpcResult(const SMcpHttpResponse& response)
{
    CPPUNIT_ASSERT_EQUAL(200, response.nStatus);
    const CMcpJson value = Json(response);
    CPPUNIT_ASSERT_MESSAGE(response.strBody, value.has_field("result"));
    return value.at("result");
}

CMcpNetTestCase::CMcpNetTestCase() = default;

void CMcpNetTestCase::setUp()
{
    AttachToMainFrame();
    m_bSavedReadOnly = g_settings.Mcp.bReadOnly;
    g_settings.Mcp.bReadOnly = 0;
    m_strSavedApiKey = g_settings.Mcp.strApiKey;
    // The server always demands a key (an empty one it would replace by a stored random one):
    // the run uses a key of its own, taken by the server at its start.
    char szKey[33];
    for (int n = 0; n < 32; ++n)
        szKey[n] = "0123456789abcdef"[QRandomGenerator::system()->bounded(16)];
    szKey[32] = 0;
    m_strKey = szKey;
    g_settings.Mcp.strApiKey = QString::fromLatin1(szKey);
    m_nSavedMaxResponseBytes = g_settings.Mcp.nMaxResponseBytes;
    m_nPort = 0;
    m_strSession.clear();
    for (int nPort = FIRST_PORT; nPort <= LAST_PORT; ++nPort) {
        if (CMcpServer::Start(unsigned(nPort), true)) {
            m_nPort = nPort;
            break;
        }
    }
    CPPUNIT_ASSERT_MESSAGE("MCP-Server liess sich auf keinem Port 39100..39199 starten", m_nPort != 0);
}

void CMcpNetTestCase::tearDown()
{
    CMcpServer::Stop();
    CMcpServer::SetLimits(0, 0, 0);
    g_settings.Mcp.bReadOnly = m_bSavedReadOnly;
    g_settings.Mcp.strApiKey = m_strSavedApiKey;
    g_settings.Mcp.nMaxResponseBytes = m_nSavedMaxResponseBytes;
}

std::string CMcpNetTestCase::KeyLine() const
{
    return "Authorization: Bearer " + m_strKey + "\r\n";
}

std::string CMcpNetTestCase::BuildRequest(const char* pszMethod, const char* pszPath, const std::string& strBody,
                                          const std::string& strExtra, bool bJsonContentType) const
{
    std::string strRequest = std::string(pszMethod) + " " + pszPath + " HTTP/1.1\r\n";
    strRequest += "Host: 127.0.0.1:" + std::to_string(m_nPort) + "\r\n";
    strRequest += "Accept: application/json, text/event-stream\r\n";
    if (bJsonContentType)
        strRequest += "Content-Type: application/json; charset=utf-8\r\n";
    strRequest += KeyLine();
    strRequest += strExtra;
    strRequest += "Content-Length: " + std::to_string(unsigned(strBody.size())) + "\r\n";
    strRequest += "Connection: close\r\n\r\n";
    strRequest += strBody;
    return strRequest;
}

std::string CMcpNetTestCase::BuildPost(const std::string& strBody, bool bSession, bool bProtocolVersion) const
{
    std::string strExtra;
    if (bSession && !m_strSession.empty())
        strExtra += "Mcp-Session-Id: " + m_strSession + "\r\n";
    if (bProtocolVersion)
        strExtra += "MCP-Protocol-Version: 2025-06-18\r\n";
    return BuildRequest("POST", "/mcp", strBody, strExtra, true);
}

std::string CMcpNetTestCase::BuildRawRequest(const std::string& strBody, const std::string& strExtra,
                                             bool bKeepAlive) const
{
    std::string strRequest = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: application/json\r\n"
                             "Content-Type: application/json\r\n";
    strRequest += KeyLine();
    strRequest += strExtra;
    strRequest += "Content-Length: " + std::to_string(unsigned(strBody.size())) + "\r\n";
    strRequest += bKeepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    strRequest += strBody;
    return strRequest;
}

SMcpHttpResponse CMcpNetTestCase::Exchange(const std::string& strRequest, unsigned nLimitMs)
{
    auto job = std::make_shared<SMcpHttpJob>();
    job->nPort = m_nPort;
    job->strRequest = strRequest;
    CPPUNIT_ASSERT_MESSAGE("Arbeitsthread liess sich nicht starten", McpHttpStartWorker(job, &McpHttpClientThread));
    if (!McpHttpWaitDone(job->bDone, nLimitMs))
        CPPUNIT_FAIL("Zeitlimit fuer einen HTTP-Austausch ueberschritten");
    CPPUNIT_ASSERT_MESSAGE("Verbindung zum MCP-Server nicht moeglich", job->bConnected.load() != 0);
    return ParseHttpResponse(job->strResponse);
}

void CMcpNetTestCase::ExchangeTwo(const std::string& strFirst, const std::string& strSecond, SMcpHttpResponse& first,
                                  SMcpHttpResponse& second)
{
    auto job = std::make_shared<SMcpHttpJob>();
    job->nPort = m_nPort;
    job->strRequest = strFirst;
    job->strRequest2 = strSecond;
    CPPUNIT_ASSERT_MESSAGE("Arbeitsthread liess sich nicht starten", McpHttpStartWorker(job, &McpHttpClientThread));
    const bool bDone = McpHttpWaitDone(job->bDone, 30000);
    CPPUNIT_ASSERT_MESSAGE("Zeitlimit fuer zwei HTTP-Austausche ueberschritten", bDone);
    CPPUNIT_ASSERT_MESSAGE("Verbindung zum MCP-Server nicht moeglich", job->bConnected.load() != 0);
    first = ParseHttpResponse(job->strResponse);
    second = ParseHttpResponse(job->strResponse2);
}

void CMcpNetTestCase::Initialize()
{
    m_strSession.clear();
    const std::string strBody = "{\"jsonrpc\":\"2.0\",\"id\":0,\"method\":\"initialize\",\"params\":{\"protocolVersion\":"
                                "\"2025-06-18\",\"capabilities\":{},\"clientInfo\":{\"name\":\"McpNet\",\"version\":"
                                "\"1.0\"}}}";
    const SMcpHttpResponse answer = Exchange(BuildRequest("POST", "/mcp", strBody, std::string(), true));
    CPPUNIT_ASSERT_EQUAL(200, answer.nStatus);
    m_strSession = answer.Header("mcp-session-id");
    CPPUNIT_ASSERT_MESSAGE("initialize liefert keine Mcp-Session-Id", !m_strSession.empty());
    const CMcpJson result = Json(answer).at("result");
    CPPUNIT_ASSERT(result.at("protocolVersion").as_string() == "2025-06-18");
    const SMcpHttpResponse ack =
        Exchange(BuildPost("{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}", true, true));
    CPPUNIT_ASSERT_EQUAL(202, ack.nStatus);
    CPPUNIT_ASSERT_MESSAGE("eine leere 202 behauptet keinen JSON-Inhalt", !ack.HasHeader("content-type"));
}
