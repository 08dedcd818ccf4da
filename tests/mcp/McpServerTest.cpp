#include "McpTestClient.h"
#include "McpTestJson.h"

#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpHandOff.h"
#include "BaseMcp/McpHost.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpServer.h"
#include "BaseMcp/McpTools.h"
#include "foundation/McpCallState.h"
#include "foundation/McpText.h"
#include "foundation/Settings.h"
#include "platform/MonotonicClock.h"

#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
int g_nBusyRuns = 0;
bool g_bFlagsSeenInHandler = false;

CMcpJson EchoOutput()
{
    CMcpJson properties = CMcpJson::object();
    properties["echo"] = McpSchemaProperty(u"string", u"the text");
    return McpSchemaObject(properties, McpSchemaRequired(u"echo"));
}

void Echo(CKalmoroDoc*, SMcpRequest* pRequest)
{
    pRequest->result = CMcpJson::object();
    pRequest->result["echo"] = McpJsonString(McpArgString(pRequest->arguments, u"text"));
}

void Fail(CKalmoroDoc*, SMcpRequest* pRequest)
{
    pRequest->strError = QStringLiteral("no such thing");
    if (McpArgBool(pRequest->arguments, u"lookup", false))
        McpSetLastErrorCode(MCP_ERR_UNKNOWN_ID);
}

void Throw(CKalmoroDoc*, SMcpRequest*)
{
    g_bFlagsSeenInHandler = g_bMcpCallRunning == 1 && g_bSuppressMessageBoxes == 1;
    throw std::runtime_error("broken");
}

void BadOutput(CKalmoroDoc*, SMcpRequest* pRequest)
{
    pRequest->result = CMcpJson::object();
    pRequest->result["echo"] = CMcpJson::number(5);
}

void NotFinite(CKalmoroDoc*, SMcpRequest* pRequest)
{
    pRequest->result = CMcpJson::object();
    pRequest->result["value"] = CMcpJson::number(std::nan(""));
}

// Holds the user-interface thread in a nested event loop for a while, as a message box does.
void Busy(CKalmoroDoc*, SMcpRequest* pRequest)
{
    ++g_nBusyRuns;
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    pRequest->result = CMcpJson::object();
}

void RegisterTestTools(CMcpToolTable& table)
{
    CMcpJson text = CMcpJson::object();
    text["text"] = McpSchemaStringMaxLength(u"a text", 10);
    const CMcpJson none = CMcpJson::object();
    CMcpJson lookup = CMcpJson::object();
    lookup["lookup"] = McpSchemaProperty(u"boolean", u"fail like a lookup");
    McpRegisterTool(table, u"test_echo", mcpAccessRead, mcpHintIdempotent, Echo, u"Echo", u"d", text,
                    McpSchemaRequired(u"text"), EchoOutput(), CMcpJson::null());
    McpRegisterTool(table, u"test_write", mcpAccessWrite, 0, Echo, u"Write", u"d", text, McpSchemaRequired(),
                    EchoOutput(), CMcpJson::null());
    McpRegisterTool(table, u"test_fail", mcpAccessRead, 0, Fail, u"Fail", u"d", lookup, McpSchemaRequired(),
                    CMcpJson::object(), CMcpJson::null());
    McpRegisterTool(table, u"test_throw", mcpAccessRead, 0, Throw, u"Throw", u"d", none, McpSchemaRequired(),
                    CMcpJson::object(), CMcpJson::null());
    McpRegisterTool(table, u"test_bad_output", mcpAccessRead, 0, BadOutput, u"Bad", u"d", none, McpSchemaRequired(),
                    EchoOutput(), CMcpJson::null());
    McpRegisterTool(table, u"test_not_finite", mcpAccessRead, 0, NotFinite, u"NaN", u"d", none, McpSchemaRequired(),
                    CMcpJson::object(), CMcpJson::null());
    McpRegisterTool(table, u"test_busy", mcpAccessRead, 0, Busy, u"Busy", u"d", none, McpSchemaRequired(),
                    CMcpJson::object(), CMcpJson::null());
}

const struct SRegistrar {
    SRegistrar() { CMcpTools::AddToolBuilder(RegisterTestTools); }
} g_registrar;

class CTestHost : public CMcpHost
{
public:
    CKalmoroDoc* GetActiveDocument() override
    {
        if (!m_bDocument)
            return nullptr;
        return m_pDocument ? m_pDocument : &m_document.doc;
    }
    void EnsureUuids(CKalmoroDoc*) override { ++m_nEnsureUuids; }
    void FlushViewRefreshes(CKalmoroDoc*) override { ++m_nFlushes; }
    bool IsModalDialogOpen() override { return m_bModal; }

    bool m_bDocument = true;
    CKalmoroDoc* m_pDocument = nullptr; // a real document for the catalogue's tree reader
    bool m_bModal = false;
    int m_nEnsureUuids = 0;
    int m_nFlushes = 0;
    CDocumentFixture m_document;
};

// A session ready for tool calls on the client's connection; its id.
std::string OpenSession(CMcpTestClient& client)
{
    const SMcpHttpAnswer answer = client.Exchange(
        McpPost(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})"));
    const std::string strId = answer.Header("Mcp-Session-Id");
    client.Exchange(McpPost(R"({"jsonrpc":"2.0","method":"notifications/initialized"})",
                            "Mcp-Session-Id: " + strId + "\r\n"));
    return strId;
}

// Waits (up to a generous bound) until the condition holds; whether it came to hold.
bool WaitFor(const std::function<bool()>& condition)
{
    for (int n = 0; n < 4000; ++n) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

// The descriptor of this process that listens on the loopback port; -1 when none does.
int ListeningDescriptor(unsigned nPort)
{
    int nFound = -1;
    DIR* pFolder = opendir("/proc/self/fd");
    while (pFolder && nFound < 0) {
        const dirent* pEntry = readdir(pFolder);
        if (!pEntry)
            break;
        const int nDescriptor = std::atoi(pEntry->d_name);
        int nListening = 0;
        socklen_t nLength = sizeof(nListening);
        if (nDescriptor > 2 && getsockopt(nDescriptor, SOL_SOCKET, SO_ACCEPTCONN, &nListening, &nLength) == 0
            && nListening == 1 && CTcpSocket::LocalPort(nDescriptor) == nPort)
            nFound = nDescriptor;
    }
    if (pFolder)
        closedir(pFolder);
    return nFound;
}

std::string Call(const std::string& strTool, const std::string& strArguments, int nId = 7)
{
    return R"({"jsonrpc":"2.0","id":)" + std::to_string(nId) + R"(,"method":"tools/call","params":{"name":")"
         + strTool + "\"" + (strArguments.empty() ? std::string() : ",\"arguments\":" + strArguments) + "}}";
}
} // namespace

class CMcpServerTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpServerTest);
    CPPUNIT_TEST(testHttpChecks);
    CPPUNIT_TEST(testProtocolErrors);
    CPPUNIT_TEST(testPipelinedPairAndClose);
    CPPUNIT_TEST(testOversizedAndChunkedInput);
    CPPUNIT_TEST(testSessionExpiry);
    CPPUNIT_TEST(testSessionEviction);
    CPPUNIT_TEST(testToolCalls);
    CPPUNIT_TEST(testReadOnlyAndListing);
    CPPUNIT_TEST(testResponseTooLarge);
    CPPUNIT_TEST(testBusyInNestedLoopThenRetry);
    CPPUNIT_TEST(testStopDuringCallThenRestart);
    CPPUNIT_TEST(testKeyAlwaysRequired);
    CPPUNIT_TEST(testPortAboveRangeRefused);
    CPPUNIT_TEST(testRefusedOnHeadersBeforeBody);
    CPPUNIT_TEST(testMalformedTextNeverEndsTheProgram);
    CPPUNIT_TEST(testRequestDeadline);
    CPPUNIT_TEST(testWriteDeadline);
    CPPUNIT_TEST(testSlowReaderGetsWholeAnswer);
    CPPUNIT_TEST(testPartialRequestsGiveWayToKeyHolders);
    CPPUNIT_TEST(testAcceptSurvivesDescriptorExhaustion);
    CPPUNIT_TEST(testFatalAcceptErrorStopsAndSparesReusedNumber);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_strSavedKey = g_settings.Mcp.strApiKey;
        g_settings.Mcp.strApiKey = QStringLiteral("k3y");
        g_settings.Mcp.bReadOnly = 0;
        g_settings.Mcp.nMaxResponseBytes = 900000;
        CMcpServer::SetHost(&m_host);
        CPPUNIT_ASSERT(CMcpServer::Start(0, true));
        m_nPort = CMcpServer::GetPort();
    }

    void tearDown() override
    {
        CMcpServer::Stop();
        CMcpServer::SetLimits(0, 0, 0);
        CMcpServer::SetHost(nullptr);
        CMonotonicClock::SetSource({});
        g_settings.Mcp.strApiKey = m_strSavedKey;
        g_settings.Mcp.bReadOnly = 0;
    }

    void testHttpChecks()
    {
        struct SCase {
            const char* pszName;
            std::string strRequest;
            int nStatus;
        };
        const std::string strPing = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
        const std::string strHead = "Host: x\r\nContent-Type: application/json\r\n";
        const auto raw = [&](const std::string& strLine, const std::string& strHeaders) {
            return strLine + "\r\n" + strHeaders + "Content-Length: " + std::to_string(strPing.size()) + "\r\n\r\n"
                 + strPing;
        };
        const SCase cases[] = {
            {"origin", McpPost(strPing, "Origin: http://127.0.0.1\r\n"), 403},
            {"no key", raw("POST /mcp HTTP/1.1", strHead), 401},
            {"other key", McpPost(strPing, "", "other"), 401},
            {"key in other case", McpPost(strPing, "", "K3Y"), 401},
            {"key and one more", McpPost(strPing, "", "k3yx"), 401},
            // The scheme's name in any case passes the key check (the wrong path shows it).
            {"lower-case bearer", raw("POST /mcp/ HTTP/1.1", strHead + "Authorization: bearer k3y\r\n"), 404},
            {"upper-case bearer, two blanks", raw("POST /mcp/ HTTP/1.1", strHead + "Authorization: BEARER  k3y\r\n"), 404},
            {"bearer without blank", raw("POST /mcp/ HTTP/1.1", strHead + "Authorization: bearerk3y\r\n"), 401},
            {"lower-case bearer, other key", raw("POST /mcp/ HTTP/1.1", strHead + "Authorization: bearer K3Y\r\n"), 401},
            {"other scheme", raw("POST /mcp/ HTTP/1.1", strHead + "Authorization: Basic k3y\r\n"), 401},
            {"bearer alone", raw("POST /mcp/ HTTP/1.1", strHead + "Authorization: bearer \r\n"), 401},
            {"path in capitals", raw("POST /MCP HTTP/1.1", strHead + "Authorization: Bearer k3y\r\n"), 404},
            {"path with slash", raw("POST /mcp/ HTTP/1.1", strHead + "Authorization: Bearer k3y\r\n"), 404},
            {"get", raw("GET /mcp HTTP/1.1", strHead + "Authorization: Bearer k3y\r\n"), 405},
            {"lower-case post", raw("post /mcp HTTP/1.1", strHead + "Authorization: Bearer k3y\r\n"), 405},
            {"text body", raw("POST /mcp HTTP/1.1", "Content-Type: text/plain\r\nAuthorization: Bearer k3y\r\n"), 415},
            {"html only", raw("POST /mcp HTTP/1.1", strHead + "Authorization: Bearer k3y\r\nAccept: text/html\r\n"), 406},
            {"delete without session", raw("DELETE /mcp HTTP/1.1", "Authorization: Bearer k3y\r\n"), 400},
            {"delete of an old version",
             raw("DELETE /mcp HTTP/1.1",
                 "Authorization: Bearer k3y\r\nMcp-Session-Id: 00\r\nMCP-Protocol-Version: 2025-03-26\r\n"),
             400},
            {"delete of an unknown session",
             raw("DELETE /mcp HTTP/1.1", "Authorization: Bearer k3y\r\nMcp-Session-Id: 00000000000000000000000000000000\r\n"),
             404},
            {"query dropped: the ping reaches the session check",
             raw("POST /mcp?client=test HTTP/1.1",
                 strHead + "Authorization: Bearer k3y\r\n"),
             400},
        };
        CMcpTestClient client(m_nPort);
        for (const SCase& c : cases) {
            const SMcpHttpAnswer answer = client.Exchange(c.strRequest);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nStatus, answer.nStatus);
            if (c.nStatus != 400 || std::string(c.pszName).find("query") == std::string::npos) {
                CPPUNIT_ASSERT_MESSAGE(c.pszName, answer.strBody.empty());
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !answer.HasHeader("Content-Type"));
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, answer.HasHeader("Connection: keep-alive"));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !answer.HasHeader("WWW-Authenticate"));
        }
        const SMcpHttpAnswer get = client.Exchange(raw("GET /mcp HTTP/1.1", strHead + "Authorization: Bearer k3y\r\n"));
        CPPUNIT_ASSERT_EQUAL(std::string("POST, DELETE"), get.Header("Allow"));
        // Header names in any case; a JSON body gets its content type.
        const SMcpHttpAnswer initialize = client.Exchange(
            McpPost(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-03-26"}})",
                    "content-type: APPLICATION/JSON; charset=UTF-8\r\n"));
        CPPUNIT_ASSERT_EQUAL(200, initialize.nStatus);
        CPPUNIT_ASSERT(initialize.HasHeader("Content-Type: application/json; charset=utf-8"));
        const CMcpJson result = J(initialize.strBody.c_str()).at("result");
        CPPUNIT_ASSERT_EQUAL(std::string("2025-06-18"), result.at("protocolVersion").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("velmorax-project"), result.at("serverInfo").at("name").as_string());
        const std::string strId = initialize.Header("Mcp-Session-Id");
        CPPUNIT_ASSERT_EQUAL(size_t(32), strId.size());
        CPPUNIT_ASSERT(strId.find_first_not_of("0123456789abcdef") == std::string::npos);
        const std::string strDelete = "DELETE /mcp HTTP/1.1\r\nAuthorization: Bearer k3y\r\nMCP-SESSION-ID: " + strId
                                    + "\r\nContent-Length: 0\r\n\r\n";
        const SMcpHttpAnswer deleted = client.Exchange(strDelete);
        CPPUNIT_ASSERT_EQUAL(204, deleted.nStatus);
        CPPUNIT_ASSERT_EQUAL(std::string("0"), deleted.Header("Content-Length"));
        CPPUNIT_ASSERT_EQUAL(404, client.Exchange(strDelete).nStatus);
    }

    void testProtocolErrors()
    {
        CMcpTestClient client(m_nPort);
        const std::string strId = OpenSession(client);
        const std::string strSession = "Mcp-Session-Id: " + strId + "\r\n";
        struct SCase {
            const char* pszName;
            std::string strBody;
            std::string strHeaders;
            int nStatus;
            int nCode; // 0: a result
            const char* pszDataCode;
            const char* pszId;
        };
        const SCase cases[] = {
            {"not JSON", "{ das ist kein JSON", strSession, 400, -32700, "parse_error", "null"},
            {"truncated", R"({"jsonrpc":)", strSession, 400, -32700, "parse_error", "null"},
            {"batch", R"([{"jsonrpc":"2.0","id":1,"method":"ping"}])", strSession, 400, -32600, "invalid_request", "null"},
            {"string", R"("ping")", strSession, 400, -32600, "invalid_request", "null"},
            {"version 1.0", R"({"jsonrpc":"1.0","id":1,"method":"ping"})", strSession, 400, -32600, "invalid_request", "1"},
            {"no method", R"({"jsonrpc":"2.0","id":1})", strSession, 400, -32600, "invalid_request", "1"},
            {"empty method", R"({"jsonrpc":"2.0","id":1,"method":""})", strSession, 400, -32600, "invalid_request", "1"},
            {"numeric method", R"({"jsonrpc":"2.0","id":1,"method":7})", strSession, 400, -32600, "invalid_request", "1"},
            {"params array", R"({"jsonrpc":"2.0","id":1,"method":"ping","params":[]})", strSession, 400, -32600,
             "invalid_request", "1"},
            {"initialize as notification", R"({"jsonrpc":"2.0","method":"initialize","params":{"protocolVersion":"x"}})",
             "", 400, -32600, "invalid_request", "null"},
            {"no session", R"({"jsonrpc":"2.0","id":1,"method":"ping"})", "", 400, -32600, "session_error", "1"},
            {"old version", R"({"jsonrpc":"2.0","id":1,"method":"ping"})",
             strSession + "MCP-Protocol-Version: 2025-03-26\r\n", 400, -32600, "protocol_version", "1"},
            {"unknown session", R"({"jsonrpc":"2.0","id":1,"method":"ping"})",
             "Mcp-Session-Id: 00000000000000000000000000000000\r\n", 404, -32600, "session_error", "1"},
            {"session in capitals", R"({"jsonrpc":"2.0","id":1,"method":"ping"})",
             "Mcp-Session-Id: " + QString::fromStdString(strId).toUpper().toStdString() + "\r\n", 404, -32600,
             "session_error", "1"},
            {"unknown method", R"({"jsonrpc":"2.0","id":1,"method":"tools/unknown"})", strSession, 200, -32601,
             "unknown_method", "1"},
            {"ping with null id", R"({"jsonrpc":"2.0","id":null,"method":"ping"})", strSession, 200, 0, "", "null"},
            {"initialize without version", R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":7}})",
             "", 200, -32602, "protocol_version", "1"},
            {"call without name", Call("", "{}"), strSession, 200, -32602, "rejected", "7"},
            {"unknown tool", Call("does_not_exist", "{}"), strSession, 200, -32602, "unknown_tool", "7"},
            {"arguments as array", Call("test_echo", "[]"), strSession, 200, -32602, "rejected", "7"},
            {"no arguments for a tool with properties", Call("test_echo", ""), strSession, 200, -32602, "rejected", "7"},
            {"invalid arguments", Call("test_echo", R"({"text":"far too long text"})"), strSession, 200, -32602,
             "max_length", "7"},
        };
        for (const SCase& c : cases) {
            const SMcpHttpAnswer answer = client.Exchange(McpPost(c.strBody, c.strHeaders));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nStatus, answer.nStatus);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, answer.Header("Mcp-Session-Id").empty());
            const CMcpJson body = J(answer.strBody.c_str());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszId), body.at("id").serialize());
            if (c.nCode == 0) {
                CPPUNIT_ASSERT_MESSAGE(c.pszName, body.has_field("result"));
                continue;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nCode, body.at("error").at("code").as_integer());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszDataCode),
                                         body.at("error").at("data").at("code").as_string());
        }
        const SMcpHttpAnswer invalid = client.Exchange(McpPost(Call("test_echo", R"({"text":"far too long text"})"), strSession));
        CPPUNIT_ASSERT_EQUAL(std::string("arguments.text"),
                             J(invalid.strBody.c_str()).at("error").at("data").at("field").as_string());
        // A notification is answered 202 with no body; tools/list before initialized is refused.
        const SMcpHttpAnswer notification = client.Exchange(McpPost(R"({"jsonrpc":"2.0","method":"ping"})", strSession));
        CPPUNIT_ASSERT_EQUAL(202, notification.nStatus);
        CPPUNIT_ASSERT(notification.strBody.empty() && !notification.HasHeader("Content-Type"));
        const SMcpHttpAnswer fresh = client.Exchange(
            McpPost(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})"));
        const std::string strFresh = "Mcp-Session-Id: " + fresh.Header("Mcp-Session-Id") + "\r\n";
        const SMcpHttpAnswer early = client.Exchange(McpPost(R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})", strFresh));
        CPPUNIT_ASSERT_EQUAL(200, early.nStatus);
        CPPUNIT_ASSERT_EQUAL(std::string("session_error"),
                             J(early.strBody.c_str()).at("error").at("data").at("code").as_string());
        CPPUNIT_ASSERT_EQUAL(200, client.Exchange(McpPost(R"({"jsonrpc":"2.0","id":3,"method":"ping"})", strFresh)).nStatus);
    }

    void testPipelinedPairAndClose()
    {
        CMcpTestClient client(m_nPort);
        const std::string strInitialize =
            McpPost(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})");
        const std::string strSecond = McpPost(R"({"jsonrpc":"2.0","id":2,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})",
                                              "Connection: close\r\n");
        client.Send(strInitialize + strSecond);
        const SMcpHttpAnswer first = client.Read();
        const SMcpHttpAnswer second = client.Read();
        CPPUNIT_ASSERT_EQUAL(200, first.nStatus);
        CPPUNIT_ASSERT(first.HasHeader("Connection: keep-alive"));
        CPPUNIT_ASSERT_EQUAL(200, second.nStatus);
        CPPUNIT_ASSERT(second.HasHeader("Connection: close"));
        CPPUNIT_ASSERT_EQUAL(std::string("2"), J(second.strBody.c_str()).at("id").serialize());
        CPPUNIT_ASSERT(first.Header("Mcp-Session-Id") != second.Header("Mcp-Session-Id"));
        CPPUNIT_ASSERT(client.IsClosedByServer());
    }

    void testOversizedAndChunkedInput()
    {
        {
            CMcpTestClient client(m_nPort);
            client.Send("POST /mcp HTTP/1.1\r\nAuthorization: Bearer k3y\r\nContent-Length: 999999999\r\nConnection: close\r\n\r\n");
            CPPUNIT_ASSERT_EQUAL(0, client.Read().nStatus);
        }
        {
            CMcpTestClient client(m_nPort);
            client.Send("POST /mcp HTTP/1.1\r\nX-Filler: " + std::string(70000, 'a'));
            CPPUNIT_ASSERT_EQUAL(0, client.Read().nStatus);
        }
        {
            CMcpTestClient client(m_nPort);
            const SMcpHttpAnswer answer = client.Exchange(
                "POST /mcp HTTP/1.1\r\nAuthorization: Bearer k3y\r\nContent-Type: application/json\r\n"
                "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n");
            CPPUNIT_ASSERT_EQUAL(400, answer.nStatus);
            CPPUNIT_ASSERT(answer.HasHeader("Connection: close"));
            CPPUNIT_ASSERT(client.IsClosedByServer());
        }
        {
            // A header name inside another header's value does not count.
            CMcpTestClient client(m_nPort);
            const std::string strBody = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"x"}})";
            const SMcpHttpAnswer answer = client.Exchange(
                "POST /mcp HTTP/1.1\r\nX-Note: content-length: 5, connection: close\r\nAuthorization: Bearer k3y\r\n"
                "Content-Type: application/json\r\nContent-Length: "
                + std::to_string(strBody.size()) + "\r\n\r\n" + strBody);
            CPPUNIT_ASSERT_EQUAL(200, answer.nStatus);
            CPPUNIT_ASSERT(answer.HasHeader("Connection: keep-alive"));
        }
    }

    void testSessionExpiry()
    {
        quint64 nNow = 1000000;
        CMonotonicClock::SetSource([&nNow] { return nNow; });
        const std::string strA = CMcpServer::CreateSession();
        const std::string strB = CMcpServer::CreateSession();
        bool bInitialized = true;
        nNow += 1800000;
        CPPUNIT_ASSERT(CMcpServer::TouchSession(strA, bInitialized));
        CPPUNIT_ASSERT(!bInitialized);
        nNow += 1;
        // B was last used 1,800,001 ms ago: gone at the next lookup of any session.
        CPPUNIT_ASSERT(!CMcpServer::TouchSession(strB, bInitialized));
        CPPUNIT_ASSERT(CMcpServer::TouchSession(strA, bInitialized));
        CPPUNIT_ASSERT_EQUAL(size_t(1), CMcpServer::SessionCount());
    }

    void testSessionEviction()
    {
        quint64 nNow = 5000;
        CMonotonicClock::SetSource([&nNow] { return nNow; });
        std::vector<std::string> ids;
        for (int n = 0; n < CMcpServer::MaxSessions(); ++n) {
            ids.push_back(CMcpServer::CreateSession());
            ++nNow;
        }
        bool bInitialized = false;
        CPPUNIT_ASSERT(CMcpServer::TouchSession(ids[0], bInitialized)); // ids[1] is now the least recent
        const std::string strNew = CMcpServer::CreateSession();
        CPPUNIT_ASSERT_EQUAL(size_t(32), strNew.size());
        CPPUNIT_ASSERT_EQUAL(size_t(32), CMcpServer::SessionCount());
        CPPUNIT_ASSERT(!CMcpServer::TouchSession(ids[1], bInitialized));
        CPPUNIT_ASSERT(CMcpServer::TouchSession(ids[0], bInitialized));
        CPPUNIT_ASSERT(CMcpServer::TouchSession(strNew, bInitialized));
    }

    void testToolCalls()
    {
        struct SCase {
            const char* pszName;
            std::string strCall;
            bool bError;
            const char* pszCode;
        };
        const SCase cases[] = {
            {"success", Call("test_echo", R"({"text":"hi"})"), false, ""},
            {"handler fails without code", Call("test_fail", "{}"), true, "rejected"},
            {"lookup stored a code", Call("test_fail", R"({"lookup":true})"), true, "unknown_id"},
            {"handler throws", Call("test_throw", ""), true, "internal_error"},
            {"number not finite", Call("test_not_finite", ""), true, "internal_error"},
        };
        CMcpTestClient client(m_nPort);
        const std::string strSession = "Mcp-Session-Id: " + OpenSession(client) + "\r\n";
        g_bSuppressMessageBoxes = 7;
        for (const SCase& c : cases) {
            SMcpHttpAnswer answer;
            CPPUNIT_ASSERT(McpRunClient([&] { answer = client.Exchange(McpPost(c.strCall, strSession)); }));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 200, answer.nStatus);
            const CMcpJson result = J(answer.strBody.c_str()).at("result");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bError, result.at("isError").as_bool());
            const std::string strText = result.at("content").at(0).at("text").as_string();
            if (c.bError) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszCode),
                                             result.at("_meta").at("errorCode").as_string());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, "errorCode: " + std::string(c.pszCode) + "\n",
                                             strText.substr(0, 12 + std::string(c.pszCode).size()));
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !result.has_field("structuredContent"));
            } else {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, result.at("structuredContent").serialize(), strText);
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !result.has_field("_meta"));
            }
        }
        // Flags are back where they were, also after the throw.
        CPPUNIT_ASSERT(g_bFlagsSeenInHandler);
        CPPUNIT_ASSERT_EQUAL(0, g_bMcpCallRunning);
        CPPUNIT_ASSERT_EQUAL(7, g_bSuppressMessageBoxes);
        CPPUNIT_ASSERT_EQUAL(0, g_bMcpUiBusy);
        g_bSuppressMessageBoxes = 0;
        CPPUNIT_ASSERT(m_host.m_nFlushes >= int(std::size(cases)));
        // An output violation is a protocol error naming the tool.
        SMcpHttpAnswer bad;
        CPPUNIT_ASSERT(McpRunClient([&] { bad = client.Exchange(McpPost(Call("test_bad_output", ""), strSession)); }));
        const CMcpJson error = J(bad.strBody.c_str()).at("error");
        CPPUNIT_ASSERT_EQUAL(-32603, error.at("code").as_integer());
        CPPUNIT_ASSERT_EQUAL(std::string("output_schema_violation"), error.at("data").at("code").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("test_bad_output"), error.at("data").at("field").as_string());
        // Without a document the call is rejected.
        m_host.m_bDocument = false;
        SMcpHttpAnswer noDocument;
        CPPUNIT_ASSERT(McpRunClient([&] { noDocument = client.Exchange(McpPost(Call("test_echo", R"({"text":"x"})"), strSession)); }));
        m_host.m_bDocument = true;
        CPPUNIT_ASSERT_EQUAL(std::string("rejected"),
                             J(noDocument.strBody.c_str()).at("result").at("_meta").at("errorCode").as_string());
    }

    void testReadOnlyAndListing()
    {
        CMcpTestClient client(m_nPort);
        const std::string strSession = "Mcp-Session-Id: " + OpenSession(client) + "\r\n";
        const auto countTools = [&] {
            const SMcpHttpAnswer answer = client.Exchange(McpPost(R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})", strSession));
            const CMcpJson tools = J(answer.strBody.c_str()).at("result").at("tools");
            for (size_t n = 1; n < tools.size(); ++n)
                CPPUNIT_ASSERT(tools.at(n - 1).at("name").as_string() < tools.at(n).at("name").as_string());
            return tools.size();
        };
        const size_t nAll = countTools();
        const auto published = [](const SMcpToolEntry& entry) { return entry.pfnHandler != nullptr; };
        CPPUNIT_ASSERT_EQUAL(size_t(std::count_if(CMcpTools::Registry().begin(), CMcpTools::Registry().end(), published)),
                             nAll);
        const auto nWriting = size_t(std::count_if(CMcpTools::Registry().begin(), CMcpTools::Registry().end(),
                                                   [&](const SMcpToolEntry& entry) {
                                                       return published(entry) && entry.access == mcpAccessWrite;
                                                   }));
        CPPUNIT_ASSERT(nWriting >= 1);
        g_settings.Mcp.bReadOnly = 1;
        CPPUNIT_ASSERT_EQUAL(nAll - nWriting, countTools());
        SMcpHttpAnswer write;
        CPPUNIT_ASSERT(McpRunClient([&] { write = client.Exchange(McpPost(Call("test_write", R"({"text":"x"})"), strSession)); }));
        CPPUNIT_ASSERT_EQUAL(std::string("read_only_mode"),
                             J(write.strBody.c_str()).at("result").at("_meta").at("errorCode").as_string());
        SMcpHttpAnswer read;
        CPPUNIT_ASSERT(McpRunClient([&] { read = client.Exchange(McpPost(Call("test_echo", R"({"text":"x"})"), strSession)); }));
        CPPUNIT_ASSERT(!J(read.strBody.c_str()).at("result").at("isError").as_bool());
    }

    // The catalogue's tree reader over a project of 60 top tasks.
    void testResponseTooLarge()
    {
        CDocumentFixture fx;
        for (int n = 0; n < 60; ++n)
            fx.model.AddTask(fx.Main(), 100 + n, July2024(1) + 8 * 3600, 3600);
        m_host.m_pDocument = &fx.doc;
        struct SReset {
            CTestHost& host;
            ~SReset() { host.m_pDocument = nullptr; }
        } reset{m_host};
        CMcpTestClient client(m_nPort);
        const std::string strSession = "Mcp-Session-Id: " + OpenSession(client) + "\r\n";
        SMcpHttpAnswer whole;
        CPPUNIT_ASSERT(McpRunClient([&] { whole = client.Exchange(McpPost(Call("velmorax_project_tree_get", "{}"), strSession)); }));
        const auto nSize = qint64(J(whole.strBody.c_str()).serialize().size());
        g_settings.Mcp.nMaxResponseBytes = int(nSize);
        SMcpHttpAnswer equal;
        CPPUNIT_ASSERT(McpRunClient([&] { equal = client.Exchange(McpPost(Call("velmorax_project_tree_get", "{}"), strSession)); }));
        CPPUNIT_ASSERT_EQUAL(whole.strBody, equal.strBody);
        g_settings.Mcp.nMaxResponseBytes = int(nSize - 1);
        SMcpHttpAnswer cut;
        CPPUNIT_ASSERT(McpRunClient([&] { cut = client.Exchange(McpPost(Call("velmorax_project_tree_get", "{}"), strSession)); }));
        const CMcpJson result = J(cut.strBody.c_str()).at("result");
        CPPUNIT_ASSERT(result.at("isError").as_bool());
        const CMcpJson& meta = result.at("_meta");
        CPPUNIT_ASSERT_EQUAL(std::string("response_too_large"), meta.at("errorCode").as_string());
        CPPUNIT_ASSERT_EQUAL(nSize, qint64(meta.at("responseBytes").as_number().to_int64()));
        CPPUNIT_ASSERT_EQUAL(nSize - 1, qint64(meta.at("limitBytes").as_number().to_int64()));
        CPPUNIT_ASSERT_EQUAL(size_t(60), meta.at("children").size());
        // Each child's share: its text once as it stands and once as an escaped string.
        const CMcpJson top = J(whole.strBody.c_str()).at("result").at("structuredContent").at("elements");
        for (size_t n = 0; n < 60; ++n) {
            const std::string strCompact = top.at(n).serialize();
            const auto nBytes = qint64(strCompact.size() + CMcpJson::string(strCompact).serialize().size() - 2);
            CPPUNIT_ASSERT_EQUAL(nBytes, qint64(meta.at("children").at(n).at("bytes").as_integer()));
        }
        const QString strText = McpQString(result.at("content").at(0).at("text").as_string());
        CPPUNIT_ASSERT(strText.startsWith(u"errorCode: response_too_large\n"));
        // 50 overview lines and one closing line for the other 10.
        // Code line, message, heading, 50 overview lines, closing line.
        CPPUNIT_ASSERT_EQUAL(qsizetype(1 + 1 + 1 + 50 + 1), strText.count(u'\n') + 1);
        CPPUNIT_ASSERT(strText.contains(CMcpText::Load(34702)));
        g_settings.Mcp.nMaxResponseBytes = 900000;
    }

    // A call that arrives while another runs in a nested event loop is refused as busy,
    // retried every 20 ms and runs once the first one has ended.
    void testBusyInNestedLoopThenRetry()
    {
        CMcpTestClient first(m_nPort), second(m_nPort);
        const std::string strSession = "Mcp-Session-Id: " + OpenSession(first) + "\r\n";
        g_nBusyRuns = 0;
        SMcpHttpAnswer answerFirst, answerSecond;
        CPPUNIT_ASSERT(McpRunClient([&] {
            std::thread other([&] { answerFirst = first.Exchange(McpPost(Call("test_busy", ""), strSession)); });
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            answerSecond = second.Exchange(McpPost(Call("test_busy", "", 8), strSession));
            other.join();
        }));
        CPPUNIT_ASSERT(!J(answerFirst.strBody.c_str()).at("result").at("isError").as_bool());
        CPPUNIT_ASSERT(!J(answerSecond.strBody.c_str()).at("result").at("isError").as_bool());
        CPPUNIT_ASSERT_EQUAL(2, g_nBusyRuns);
        // The refusal itself, as the hand-off gives it while a call runs.
        SMcpRequest request;
        g_bMcpUiBusy = 1;
        CPPUNIT_ASSERT_EQUAL(0, CMcpHandOff::OnMcpToolCall(&request));
        g_bMcpUiBusy = 0;
        CPPUNIT_ASSERT_EQUAL(std::string("server_busy"), Std(request.strErrorCode));
        CPPUNIT_ASSERT(request.bRetry);
        // A user's modal dialog counts as busy too; an open recorded box gives the seconds left.
        quint64 nNow = 100000;
        CMonotonicClock::SetSource([&nNow] { return nNow; });
        m_host.m_bModal = true;
        CMcpTools::SetDialogOpenUntil(nNow + 2100);
        SMcpRequest boxed;
        CPPUNIT_ASSERT_EQUAL(0, CMcpHandOff::OnMcpToolCall(&boxed));
        CPPUNIT_ASSERT_EQUAL(std::string("dialog_open"), Std(boxed.strErrorCode));
        CPPUNIT_ASSERT(!boxed.bRetry);
        CPPUNIT_ASSERT(boxed.strError.contains(u'3'));
        CMcpTools::SetDialogOpenUntil(0);
        m_host.m_bModal = false;
    }

    void testStopDuringCallThenRestart()
    {
        CMcpTestClient client(m_nPort);
        const std::string strSession = "Mcp-Session-Id: " + OpenSession(client) + "\r\n";
        SMcpHttpAnswer answer;
        CPPUNIT_ASSERT(McpRunClient([&] {
            client.Send(McpPost(Call("test_busy", ""), strSession));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { CMcpServer::Stop(); }, Qt::QueuedConnection);
            answer = client.Read();
        }));
        CPPUNIT_ASSERT(!CMcpServer::IsRunning());
        CPPUNIT_ASSERT_EQUAL(size_t(0), CMcpServer::SessionCount());
        CPPUNIT_ASSERT(CMcpServer::Start(m_nPort, false));
        CMcpTestClient again(m_nPort);
        const SMcpHttpAnswer ping = again.Exchange(McpPost(R"({"jsonrpc":"2.0","id":1,"method":"ping"})", strSession));
        CPPUNIT_ASSERT_EQUAL(404, ping.nStatus);
        CPPUNIT_ASSERT(!OpenSession(again).empty());
    }

    void testKeyAlwaysRequired()
    {
        CMcpServer::Stop();
        g_settings.Mcp.strApiKey.clear();
        CPPUNIT_ASSERT(CMcpServer::Start(0, false));
        const std::string strKey = g_settings.Mcp.strApiKey.toStdString();
        CPPUNIT_ASSERT_EQUAL(size_t(32), strKey.size());
        CMcpTestClient client(CMcpServer::GetPort());
        const std::string strInitialize =
            R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})";
        CPPUNIT_ASSERT_EQUAL(401, client.Exchange(McpPost(strInitialize, "", "")).nStatus);
        CPPUNIT_ASSERT_EQUAL(200, client.Exchange(McpPost(strInitialize, "", strKey)).nStatus);
    }

    void testPortAboveRangeRefused()
    {
        CMcpServer::Stop();
        CPPUNIT_ASSERT(!CMcpServer::Start(70000, false));
        CPPUNIT_ASSERT(!CMcpServer::IsRunning());
        CPPUNIT_ASSERT(CMcpServer::LastError().contains(QStringLiteral("70000")));
        // Nothing listens on the number the port would have been cut to (70000 - 65536).
        CPPUNIT_ASSERT_EQUAL(-1, ListeningDescriptor(4464));
        CPPUNIT_ASSERT(CMcpServer::Start(0, false));
        CPPUNIT_ASSERT(CMcpServer::LastError().isEmpty());
    }

    // A request without the key (or with an Origin) is answered from its header block: a
    // long body that never comes does not hold the answer back.
    void testRefusedOnHeadersBeforeBody()
    {
        struct SCase {
            const char* pszName;
            std::string strHeader;
            int nStatus;
        };
        const SCase cases[] = {
            {"no key, 8 MiB announced", "POST /mcp HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: 8388608\r\n\r\n", 401},
            {"other key, 1 MiB announced",
             "POST /mcp HTTP/1.1\r\nAuthorization: Bearer nope\r\nContent-Length: 1048576\r\n\r\n{", 401},
            {"origin", "POST /mcp HTTP/1.1\r\nOrigin: http://x\r\nAuthorization: Bearer k3y\r\nContent-Length: 8388608\r\n\r\n",
             403},
        };
        for (const SCase& c : cases) {
            CMcpTestClient client(m_nPort);
            const SMcpHttpAnswer answer = client.Exchange(c.strHeader);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nStatus, answer.nStatus);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, answer.HasHeader("Connection: close"));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, client.IsClosedByServer());
        }
        // A short refused body is read past: the next request on the connection is served.
        CMcpTestClient client(m_nPort);
        const std::string strPing = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
        client.Send("POST /mcp HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: "
                    + std::to_string(strPing.size()) + "\r\n\r\n");
        const SMcpHttpAnswer refused = client.Read();
        CPPUNIT_ASSERT_EQUAL(401, refused.nStatus);
        CPPUNIT_ASSERT(refused.HasHeader("Connection: keep-alive"));
        client.Send(strPing);
        CPPUNIT_ASSERT_EQUAL(400, client.Exchange(McpPost(strPing)).nStatus); // no session, but served
    }

    // Text the JSON library cannot convert never ends the program: outside a call's
    // arguments it is a parse error, inside them the validator's refusal with its path.
    void testMalformedTextNeverEndsTheProgram()
    {
        CMcpTestClient client(m_nPort);
        const std::string strSession = "Mcp-Session-Id: " + OpenSession(client) + "\r\n";
        struct SCase {
            const char* pszName;
            std::string strBody;
            int nCode;
            const char* pszDataCode;
            const char* pszField;
        };
        const SCase cases[] = {
            {"lone high surrogate then NUL", R"({"jsonrpc":"2.0","id":1,"method":"ping","x":"\ud800\u0000"})", -32700,
             "parse_error", ""},
            {"two high surrogates in the method", R"({"jsonrpc":"2.0","id":1,"method":"\ud800\ud800"})", -32700,
             "parse_error", ""},
            {"lone low surrogate in an id", R"({"jsonrpc":"2.0","id":"\udc00","method":"ping"})", -32700, "parse_error", ""},
            {"lone surrogate ending the text", R"({"jsonrpc":"2.0","id":1,"method":"ping","x":"\ud800"})", -32700,
             "parse_error", ""},
            {"in the arguments", Call("test_echo", R"({"text":"\ud800\u0000"})"), -32602, "invalid_type", "arguments.text"},
            {"pair and lone in the arguments", Call("test_echo", R"({"text":"\ud83d\ude00\udc00"})"), -32602,
             "invalid_type", "arguments.text"},
        };
        for (const SCase& c : cases) {
            SMcpHttpAnswer answer;
            CPPUNIT_ASSERT(McpRunClient([&] { answer = client.Exchange(McpPost(c.strBody, strSession)); }));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, answer.nStatus != 0);
            const CMcpJson error = J(answer.strBody.c_str()).at("error");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nCode, error.at("code").as_integer());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszDataCode), error.at("data").at("code").as_string());
            if (*c.pszField)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszField), error.at("data").at("field").as_string());
        }
        // The same connection, and a new one, are still answered.
        SMcpHttpAnswer echo;
        CPPUNIT_ASSERT(McpRunClient([&] { echo = client.Exchange(McpPost(Call("test_echo", R"({"text":"\ud83d\ude00"})"), strSession)); }));
        CPPUNIT_ASSERT(!J(echo.strBody.c_str()).at("result").at("isError").as_bool());
        CMcpTestClient other(m_nPort);
        CPPUNIT_ASSERT_EQUAL(200, other.Exchange(McpPost(R"({"jsonrpc":"2.0","id":9,"method":"ping"})", strSession)).nStatus);
    }

    // A request that does not arrive whole within the request deadline ends its connection,
    // also with the key, also between two requests of a partial connection.
    void testRequestDeadline()
    {
        // Short: these connections must be cut, and a busy machine only cuts them later (the
        // client waits for the close without a limit of its own).
        CMcpServer::SetLimits(200, 0, 0);
        const std::string strBody = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
        const std::string strWithKey = McpPost(strBody);
        const std::string cases[] = {
            std::string(),                               // connected, nothing sent
            "POST /mcp HTTP/1.1\r\nHost: x\r\n",         // header block never ends
            strWithKey.substr(0, strWithKey.size() - 5), // body stops short
        };
        for (const std::string& strPart : cases) {
            CMcpTestClient client(m_nPort);
            if (!strPart.empty())
                client.Send(strPart);
            CPPUNIT_ASSERT_MESSAGE(strPart, client.IsClosedByServer());
        }
        CPPUNIT_ASSERT(WaitFor([] { return CMcpServer::ConnectionCount() == 0; }));
        // A served connection may wait idle between requests: the deadline counts from a
        // request's first byte (each sent here in one piece). Both requests must be answered,
        // so the deadline is generous for a busy machine; the idle wait outlasts it, and it is
        // in force before the server starts waiting for the second request.
        constexpr int nServedDeadlineMs = 3000;
        CMcpServer::SetLimits(nServedDeadlineMs, 0, 0);
        CMcpTestClient served(m_nPort);
        CPPUNIT_ASSERT_EQUAL(400, served.Exchange(strWithKey).nStatus);
        std::this_thread::sleep_for(std::chrono::milliseconds(nServedDeadlineMs + 1000));
        CPPUNIT_ASSERT_EQUAL(400, served.Exchange(strWithKey).nStatus);
    }

    // A client that sends requests but never reads the answers loses its connection once an
    // answer cannot leave within the write deadline.
    void testWriteDeadline()
    {
        CMcpServer::SetLimits(0, 200, 0);
        const int nSocket = CTcpSocket::ConnectLoopback(quint16(m_nPort));
        CPPUNIT_ASSERT(nSocket != CTcpSocket::INVALID);
        const int nSmall = 4096;
        setsockopt(nSocket, SOL_SOCKET, SO_RCVBUF, &nSmall, sizeof(nSmall));
        const timeval sendLimit{30, 0};
        setsockopt(nSocket, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof(sendLimit));
        std::string strBurst;
        for (int n = 0; n < 2000; ++n)
            strBurst += McpPost(R"({"jsonrpc":"2.0","id":1,"method":"ping","pad":")" + std::string(200, 'p') + "\"}");
        std::atomic<bool> bSendFailed{false};
        std::thread sender([&] {
            for (int nRound = 0; nRound < 100 && !bSendFailed; ++nRound)
                bSendFailed = !CTcpSocket::SendAll(nSocket, strBurst.data(), strBurst.size());
        });
        const bool bClosed = WaitFor([] { return CMcpServer::ConnectionCount() == 0; });
        CTcpSocket::Shutdown(nSocket); // wakes the sender whatever happened
        sender.join();
        CTcpSocket::Close(nSocket);
        CPPUNIT_ASSERT(bClosed);
        CPPUNIT_ASSERT(bSendFailed);
        CMcpTestClient again(m_nPort);
        CPPUNIT_ASSERT_EQUAL(400, again.Exchange(McpPost(R"({"jsonrpc":"2.0","id":1,"method":"ping"})")).nStatus);
    }

    // A client that takes a large answer in small pieces with pauses, for far longer in all
    // than the write deadline, gets all of it: the deadline counts from the last byte taken.
    // Only the pauses' length is bounded, never the total. The server's send buffer stays full
    // meanwhile, so the bytes taken show only as a shrinking send queue.
    void testSlowReaderGetsWholeAnswer()
    {
        // Long enough that a reader starved by a busy machine is not taken for a stalled one;
        // the slow reading still lasts twice as long in all.
        constexpr int nDeadlineMs = 6000;
        CMcpServer::SetLimits(0, nDeadlineMs, 0);
        CDocumentFixture fx;
        for (int n = 0; n < 12000; ++n)
            fx.model.AddTask(fx.Main(), 100 + n, July2024(1) + 8 * 3600, 3600);
        m_host.m_pDocument = &fx.doc;
        const int nSavedLimit = g_settings.Mcp.nMaxResponseBytes;
        g_settings.Mcp.nMaxResponseBytes = 1 << 30;
        struct SReset {
            CTestHost& host;
            int nLimit;
            ~SReset()
            {
                host.m_pDocument = nullptr;
                g_settings.Mcp.nMaxResponseBytes = nLimit;
            }
        } reset{m_host, nSavedLimit};
        CMcpTestClient client(m_nPort);
        const std::string strSession = "Mcp-Session-Id: " + OpenSession(client) + "\r\n";
        const int nSocket = CTcpSocket::ConnectLoopback(quint16(m_nPort));
        CPPUNIT_ASSERT(nSocket != CTcpSocket::INVALID);
        std::string strAnswer;
        size_t nTakenSlowly = 0;
        const bool bRan = McpRunClient([&] {
            const std::string strRequest = McpPost(Call("velmorax_project_tree_get", "{}"), strSession);
            CPPUNIT_ASSERT(CTcpSocket::SendAll(nSocket, strRequest.data(), strRequest.size()));
            char chunk[65536];
            std::chrono::steady_clock::time_point start{};
            // Slowly until two deadlines have passed since the first byte, then at once.
            for (;;) {
                const bool bSlow = start == std::chrono::steady_clock::time_point{} ||
                                   std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2 * nDeadlineMs);
                const qint64 nRead =
                    CTcpSocket::ReceiveWithin(nSocket, chunk, bSlow ? 4096 : sizeof(chunk), 120000);
                if (nRead <= 0)
                    break;
                if (start == std::chrono::steady_clock::time_point{})
                    start = std::chrono::steady_clock::now();
                strAnswer.append(chunk, size_t(nRead));
                if (bSlow) {
                    nTakenSlowly = strAnswer.size();
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                const size_t nEnd = strAnswer.find("\r\n\r\n");
                if (nEnd != std::string::npos) {
                    const size_t nLength = strAnswer.find("Content-Length: ");
                    CPPUNIT_ASSERT(nLength != std::string::npos && nLength < nEnd);
                    if (strAnswer.size() - nEnd - 4 >= std::stoull(strAnswer.substr(nLength + 16)))
                        break;
                }
            }
        });
        CTcpSocket::Close(nSocket);
        CPPUNIT_ASSERT(bRan);
        const size_t nEnd = strAnswer.find("\r\n\r\n");
        CPPUNIT_ASSERT(nEnd != std::string::npos);
        const size_t nLength = std::stoull(strAnswer.substr(strAnswer.find("Content-Length: ") + 16));
        // The reader was still taking the answer when the deadline had passed twice.
        CPPUNIT_ASSERT(nTakenSlowly < nEnd + 4 + nLength);
        CPPUNIT_ASSERT_EQUAL(nLength, strAnswer.size() - nEnd - 4);
        const CMcpJson result = J(strAnswer.c_str() + nEnd + 4).at("result");
        CPPUNIT_ASSERT(!result.at("isError").as_bool());
        CPPUNIT_ASSERT_EQUAL(size_t(12000), result.at("structuredContent").at("elements").size());
    }

    // With every slot taken by partial requests, a new request with the key is still served:
    // the oldest partial request gives way; connections that showed the key keep theirs.
    void testPartialRequestsGiveWayToKeyHolders()
    {
        CMcpServer::SetLimits(600000, 0, 8);
        const std::string strPing = McpPost(R"({"jsonrpc":"2.0","id":1,"method":"ping"})");
        std::vector<std::unique_ptr<CMcpTestClient>> served, partial;
        for (int n = 0; n < 2; ++n) {
            served.push_back(std::make_unique<CMcpTestClient>(m_nPort));
            CPPUNIT_ASSERT_EQUAL(400, served.back()->Exchange(strPing).nStatus);
        }
        for (int n = 0; n < 11; ++n) {
            partial.push_back(std::make_unique<CMcpTestClient>(m_nPort));
            partial.back()->Send("POST /mcp HTTP/1.1\r\nHost: x\r\n");
        }
        CMcpTestClient newcomer(m_nPort);
        CPPUNIT_ASSERT_EQUAL(400, newcomer.Exchange(strPing).nStatus);
        for (const auto& pClient : served)
            CPPUNIT_ASSERT_EQUAL(400, pClient->Exchange(strPing).nStatus);
        // The first partial requests gave their slots away, the last ones still hold theirs.
        for (int n = 0; n < 6; ++n)
            CPPUNIT_ASSERT_MESSAGE(std::to_string(n), partial[size_t(n)]->IsClosedByServer());
        size_t nPartial = 0;
        CPPUNIT_ASSERT(CMcpServer::ConnectionCount(&nPartial) <= 8);
        CPPUNIT_ASSERT_EQUAL(size_t(5), nPartial);
    }

    // Descriptors run out while a client waits to be accepted: the listener pauses and takes
    // the client once descriptors are free again.
    void testAcceptSurvivesDescriptorExhaustion()
    {
        rlimit saved{};
        CPPUNIT_ASSERT_EQUAL(0, getrlimit(RLIMIT_NOFILE, &saved));
        int nHighest = 0;
        for (int nFd = 0; nFd < 65536 && nFd < int(saved.rlim_cur); ++nFd)
            if (fcntl(nFd, F_GETFD) != -1)
                nHighest = nFd;
        rlimit lowered = saved;
        lowered.rlim_cur = rlim_t(nHighest + 64);
        CPPUNIT_ASSERT_EQUAL(0, setrlimit(RLIMIT_NOFILE, &lowered));
        std::vector<int> fillers;
        for (int nFd; (nFd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            fillers.push_back(nFd);
        close(fillers.back());
        fillers.pop_back();
        const unsigned nRetries = CMcpServer::AcceptRetries();
        auto pClient = std::make_unique<CMcpTestClient>(m_nPort);
        const bool bConnected = pClient->IsConnected();
        const bool bRetried = bConnected && WaitFor([nRetries] { return CMcpServer::AcceptRetries() > nRetries; });
        for (const int nFd : fillers)
            close(nFd);
        setrlimit(RLIMIT_NOFILE, &saved);
        CPPUNIT_ASSERT(bConnected);
        CPPUNIT_ASSERT(bRetried);
        CPPUNIT_ASSERT(CMcpServer::IsRunning());
        CPPUNIT_ASSERT_EQUAL(400, pClient->Exchange(McpPost(R"({"jsonrpc":"2.0","id":1,"method":"ping"})")).nStatus);
        CMcpTestClient another(m_nPort);
        CPPUNIT_ASSERT_EQUAL(400, another.Exchange(McpPost(R"({"jsonrpc":"2.0","id":1,"method":"ping"})")).nStatus);
    }

    // The listener fails for good: the server says it no longer runs and why, and Stop
    // never shuts the number down that a new socket got meanwhile.
    void testFatalAcceptErrorStopsAndSparesReusedNumber()
    {
        const int nListener = ListeningDescriptor(m_nPort);
        CPPUNIT_ASSERT(nListener >= 0);
        CMcpTestClient served(m_nPort);
        CPPUNIT_ASSERT_EQUAL(400, served.Exchange(McpPost(R"({"jsonrpc":"2.0","id":1,"method":"ping"})")).nStatus);
        ::shutdown(nListener, SHUT_RDWR); // accept fails with EINVAL from now on
        CPPUNIT_ASSERT(WaitFor([] { return !CMcpServer::IsRunning(); }));
        CPPUNIT_ASSERT(!CMcpServer::LastError().isEmpty());
        CPPUNIT_ASSERT(served.IsClosedByServer());
        CPPUNIT_ASSERT(WaitFor([nListener] { return fcntl(nListener, F_GETFD) == -1; }));
        const int nOther = CTcpSocket::ListenLoopback(0);
        CPPUNIT_ASSERT(nOther >= 0);
        CMcpServer::Stop();
        const int nClient = CTcpSocket::ConnectLoopback(CTcpSocket::LocalPort(nOther));
        CPPUNIT_ASSERT(nClient != CTcpSocket::INVALID);
        const int nAccepted = CTcpSocket::Accept(nOther);
        CPPUNIT_ASSERT(nAccepted != CTcpSocket::INVALID);
        CTcpSocket::Close(nAccepted);
        CTcpSocket::Close(nClient);
        CTcpSocket::Close(nOther);
        // A new start serves again.
        CPPUNIT_ASSERT(CMcpServer::Start(m_nPort, false));
        CMcpTestClient again(m_nPort);
        CPPUNIT_ASSERT_EQUAL(400, again.Exchange(McpPost(R"({"jsonrpc":"2.0","id":1,"method":"ping"})")).nStatus);
    }

private:
    CTestHost m_host;
    unsigned m_nPort = 0;
    QString m_strSavedKey;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpServerTest, "McpLayer");
