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

#include <cppunit/extensions/HelperMacros.h>

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <stdexcept>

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

void Tree(CKalmoroDoc*, SMcpRequest* pRequest)
{
    CMcpJson elements = CMcpJson::array();
    for (int n = 0; n < 60; ++n) {
        CMcpJson element = CMcpJson::object();
        element["uuid"] = CMcpJson::string("u" + std::to_string(n));
        element["name"] = CMcpJson::string("Task " + std::to_string(n));
        element["descendantCount"] = CMcpJson::number(n);
        elements[size_t(n)] = element;
    }
    pRequest->result = CMcpJson::object();
    pRequest->result["elements"] = elements;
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
    McpRegisterTool(table, u"velmorax_project_tree_get", mcpAccessRead, mcpHintIdempotent, Tree, u"Read project",
                    u"d", none, McpSchemaRequired(), CMcpJson::object(), CMcpJson::null());
}

const struct SRegistrar {
    SRegistrar() { CMcpTools::AddToolBuilder(RegisterTestTools); }
} g_registrar;

class CTestHost : public CMcpHost
{
public:
    CKalmoroDoc* GetActiveDocument() override { return m_bDocument ? reinterpret_cast<CKalmoroDoc*>(&m_nDummy) : nullptr; }
    void EnsureUuids(CKalmoroDoc*) override { ++m_nEnsureUuids; }
    void FlushViewRefreshes(CKalmoroDoc*) override { ++m_nFlushes; }
    bool IsModalDialogOpen() override { return m_bModal; }

    bool m_bDocument = true;
    bool m_bModal = false;
    int m_nEnsureUuids = 0;
    int m_nFlushes = 0;
    int m_nDummy = 0;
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
            {"lower-case bearer", raw("POST /mcp HTTP/1.1", strHead + "Authorization: bearer k3y\r\n"), 401},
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
        CPPUNIT_ASSERT_EQUAL(CMcpTools::Registry().size(), nAll);
        const auto nWriting = size_t(std::count_if(CMcpTools::Registry().begin(), CMcpTools::Registry().end(),
                                                   [](const SMcpToolEntry& entry) { return entry.access == mcpAccessWrite; }));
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

    void testResponseTooLarge()
    {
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
        CPPUNIT_ASSERT(meta.at("children").at(0).at("bytes").as_integer() > 0);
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

private:
    CTestHost m_host;
    unsigned m_nPort = 0;
    QString m_strSavedKey;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpServerTest, "Mcp");
