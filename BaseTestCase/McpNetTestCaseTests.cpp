// The tests of the MCP network suite, in the suite's order.
#include "BaseTestCase/McpNetTestCase.h"

#include "BaseMcp/McpError.h"
#include "BaseMcp/McpServer.h"
#include "BaseMcp/McpTools.h"
#include "foundation/McpText.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"

#include <chrono>
#include <thread>

namespace {
const std::string g_strPing = "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}";
const std::string g_strZeroSession = "00000000000000000000000000000000";

std::string InitializeBody(const std::string& strVersion)
{
    return "{\"jsonrpc\":\"2.0\",\"id\":0,\"method\":\"initialize\",\"params\":{\"protocolVersion\":\"" + strVersion
           + "\",\"capabilities\":{}}}";
}

std::string ToolsList(int nId)
{
    return "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(nId) + ",\"method\":\"tools/list\"}";
}

std::string ToolCall(int nId, const std::string& strName, const std::string& strArguments)
{
    return "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(nId) + ",\"method\":\"tools/call\",\"params\":{\"name\":\""
           + strName + "\",\"arguments\":" + strArguments + "}}";
}

bool IsError(const CMcpJson& result)
{
    return result.at("isError").as_bool();
}

// The request text without the line that carries the key.
std::string WithoutKey(std::string strRequest, const std::string& strKeyLine)
{
    const size_t nAt = strRequest.find(strKeyLine);
    if (nAt != std::string::npos)
        strRequest.erase(nAt, strKeyLine.size());
    return strRequest;
}

// A protocol error message must be written in the module's language: English in ASCII only,
// Russian in Russian letters, any other language without them.
void PruefeSprache(const QString& strMessage, const QString& strSprache)
{
    const std::string strText = strMessage.toStdString();
    CPPUNIT_ASSERT_MESSAGE("Protokollfehler ohne Meldung", !strMessage.isEmpty());
    bool bNurAscii = true;
    bool bRussisch = false;
    for (const QChar ch : strMessage) {
        if (ch.unicode() > 126)
            bNurAscii = false;
        if (ch.unicode() >= 0x0400 && ch.unicode() <= 0x04FF)
            bRussisch = true;
    }
    if (strSprache == u"en")
        CPPUNIT_ASSERT_MESSAGE(strText, bNurAscii);
    else if (strSprache == u"ru")
        CPPUNIT_ASSERT_MESSAGE(strText, bRussisch);
    else
        CPPUNIT_ASSERT_MESSAGE(strText, !bRussisch);
}
} // namespace

void CMcpNetTestCase::testRouting()
{
    Initialize();
    const std::string strLines = "Mcp-Session-Id: " + m_strSession + "\r\nMCP-Protocol-Version: 2025-06-18\r\n";
    const SMcpHttpResponse response = Exchange(BuildPost(g_strPing, true, true));
    CPPUNIT_ASSERT_EQUAL(200, response.nStatus);
    CPPUNIT_ASSERT(response.strReason == "OK");
    CPPUNIT_ASSERT(ErrorCode(response) == 0);
    CPPUNIT_ASSERT_EQUAL(200, Exchange(BuildRequest("POST", "/mcp?client=test", g_strPing, strLines, true)).nStatus);
    for (const char* pszPath : {"/", "/mcp/", "/MCP", "/mcp/tools", "/api"}) {
        const SMcpHttpResponse fremd = Exchange(BuildRequest("POST", pszPath, g_strPing, strLines, true));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(pszPath, 404, fremd.nStatus);
        CPPUNIT_ASSERT(fremd.strReason == "Not Found");
    }
    const std::string strVersion = "MCP-Protocol-Version: 2025-06-18\r\n";
    const SMcpHttpResponse get = Exchange(BuildRequest("GET", "/mcp", std::string(), strVersion, false));
    CPPUNIT_ASSERT_EQUAL(405, get.nStatus);
    CPPUNIT_ASSERT(get.strReason == "Method Not Allowed");
    CPPUNIT_ASSERT(get.Header("allow") == "POST, DELETE");
    CPPUNIT_ASSERT_EQUAL(405, Exchange(BuildRequest("PUT", "/mcp", std::string(), strVersion, false)).nStatus);
}

void CMcpNetTestCase::testHerkunftUndSchluessel()
{
    Initialize();
    const std::string strLines = "Mcp-Session-Id: " + m_strSession + "\r\nMCP-Protocol-Version: 2025-06-18\r\n";
    const SMcpHttpResponse origin =
        Exchange(BuildRequest("POST", "/mcp", g_strPing, "Origin: https://fremd.example.com\r\n" + strLines, true));
    CPPUNIT_ASSERT_EQUAL(403, origin.nStatus);
    CPPUNIT_ASSERT(origin.strReason == "Forbidden");
    CPPUNIT_ASSERT_EQUAL(200, Exchange(BuildPost(g_strPing, true, true)).nStatus);

    // The server always demands its key: a request without it or with another one is refused,
    // and the refusal leaves the session usable.
    const SMcpHttpResponse ohneSchluessel = Exchange(WithoutKey(BuildPost(g_strPing, true, true), KeyLine()));
    CPPUNIT_ASSERT_EQUAL(401, ohneSchluessel.nStatus);
    CPPUNIT_ASSERT(ohneSchluessel.strReason == "Unauthorized");
    std::string strFalsch = m_strKey;
    strFalsch.back() = strFalsch.back() == '0' ? '1' : '0';
    const SMcpHttpResponse falsch = Exchange(WithoutKey(BuildPost(g_strPing, true, true), KeyLine())
                                                 .insert(std::string("POST /mcp HTTP/1.1\r\n").size(),
                                                         "Authorization: Bearer " + strFalsch + "\r\n"));
    CPPUNIT_ASSERT_EQUAL(401, falsch.nStatus);
    // The refusal comes from the header block alone: a client without the key that announces a
    // large body and never sends it is answered at once, not after the request deadline.
    const std::string strAngekuendigt = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: application/json\r\n"
                                        "Content-Type: application/json\r\n" + strLines
                                        + "Content-Length: 1000000\r\nConnection: close\r\n\r\n";
    const SMcpHttpResponse vorDemRumpf = Exchange(strAngekuendigt);
    CPPUNIT_ASSERT_EQUAL_MESSAGE("401 erst nach dem Rumpf", 401, vorDemRumpf.nStatus);
    CPPUNIT_ASSERT_EQUAL(200, Exchange(BuildPost(g_strPing, true, true)).nStatus);
}

void CMcpNetTestCase::testMedientypen()
{
    Initialize();
    const std::string strLines = "Mcp-Session-Id: " + m_strSession + "\r\nMCP-Protocol-Version: 2025-06-18\r\n";
    CPPUNIT_ASSERT_EQUAL(200, Exchange(BuildRequest("POST", "/mcp", g_strPing,
                                                    strLines + "content-type: APPLICATION/JSON; charset=UTF-8\r\n", false))
                                  .nStatus);
    const SMcpHttpResponse text =
        Exchange(BuildRequest("POST", "/mcp", g_strPing, strLines + "Content-Type: text/plain\r\n", false));
    CPPUNIT_ASSERT_EQUAL(415, text.nStatus);
    CPPUNIT_ASSERT(text.strReason == "Unsupported Media Type");
    CPPUNIT_ASSERT_EQUAL(415, Exchange(BuildRequest("POST", "/mcp", g_strPing, strLines, false)).nStatus);
    const std::string strAccept = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/html\r\n"
                                  "Content-Type: application/json\r\n" + KeyLine() + strLines
                                  + "Content-Length: " + std::to_string(g_strPing.size())
                                  + "\r\nConnection: close\r\n\r\n" + g_strPing;
    const SMcpHttpResponse accept = Exchange(strAccept);
    CPPUNIT_ASSERT_EQUAL(406, accept.nStatus);
    CPPUNIT_ASSERT(accept.strReason == "Not Acceptable");
}

void CMcpNetTestCase::testJsonRpcHuelle()
{
    Initialize();
    struct SFall {
        const char* pszBody;
        int nStatus;  // 0: left open
        int nCode;    // the JSON-RPC error code; 0: no error code checked
    };
    static const SFall faelle[] = {
        {"{ das ist kein JSON", 400, -32700},
        {"[{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}]", 400, -32600},
        {"{\"id\":1,\"method\":\"ping\"}", 0, -32600},
        {"{\"jsonrpc\":\"1.0\",\"id\":1,\"method\":\"ping\"}", 0, -32600},
        {"{\"jsonrpc\":\"2.0\",\"id\":1}", 0, -32600},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"\"}", 0, -32600},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":7}", 0, -32600},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\",\"params\":[]}", 0, -32600},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/unknown\"}", 200, -32601},
    };
    for (const SFall& fall : faelle) {
        const SMcpHttpResponse answer = Exchange(BuildPost(fall.pszBody, true, true));
        const std::string strFall = std::string("Rumpf ") + fall.pszBody;
        if (fall.nStatus != 0)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strFall, fall.nStatus, answer.nStatus);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strFall, fall.nCode, ErrorCode(answer));
    }
    const SMcpHttpResponse notification = Exchange(BuildPost("{\"jsonrpc\":\"2.0\",\"method\":\"ping\"}", true, true));
    CPPUNIT_ASSERT_EQUAL(202, notification.nStatus);
    CPPUNIT_ASSERT(notification.strBody.empty());
    const SMcpHttpResponse nullId =
        Exchange(BuildPost("{\"jsonrpc\":\"2.0\",\"id\":null,\"method\":\"ping\"}", true, true));
    CPPUNIT_ASSERT_EQUAL(200, nullId.nStatus);
    const CMcpJson value = Json(nullId);
    CPPUNIT_ASSERT(value.has_field("id") && value.at("id").is_null());
    CPPUNIT_ASSERT(value.has_field("result"));
}

void CMcpNetTestCase::testLebenszyklus()
{
    CPPUNIT_ASSERT_EQUAL(400, Exchange(BuildPost(ToolsList(1), false, true)).nStatus);
    for (const char* pszVersion : {"2025-11-25", "2025-03-26", "2024-11-05"}) {
        const SMcpHttpResponse fremd = Exchange(BuildPost(InitializeBody(pszVersion), false, false));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(pszVersion, 200, fremd.nStatus);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(pszVersion, 0, ErrorCode(fremd));
        CPPUNIT_ASSERT(Json(fremd).at("result").at("protocolVersion").as_string() == CMcpServer::ProtocolVersion());
        const std::string strFremdeSession = fremd.Header("mcp-session-id");
        CPPUNIT_ASSERT_MESSAGE("die Gegenangabe legt eine Sitzung an", strFremdeSession.length() == 32);
        CPPUNIT_ASSERT_EQUAL(204, Exchange(BuildRequest("DELETE", "/mcp", std::string(),
                                                        "Mcp-Session-Id: " + strFremdeSession
                                                            + "\r\nMCP-Protocol-Version: 2025-06-18\r\n",
                                                        false))
                                      .nStatus);
    }
    const SMcpHttpResponse ohneVersion = Exchange(
        BuildPost("{\"jsonrpc\":\"2.0\",\"id\":0,\"method\":\"initialize\",\"params\":{\"capabilities\":{}}}", false, false));
    CPPUNIT_ASSERT_EQUAL(200, ohneVersion.nStatus);
    CPPUNIT_ASSERT_EQUAL(-32602, ErrorCode(ohneVersion));
    CPPUNIT_ASSERT_MESSAGE("ein fehlender Stand darf keine Sitzung anlegen", ohneVersion.Header("mcp-session-id").empty());
    const SMcpHttpResponse keinString = Exchange(BuildPost(
        "{\"jsonrpc\":\"2.0\",\"id\":0,\"method\":\"initialize\",\"params\":{\"protocolVersion\":7,\"capabilities\":{}}}",
        false, false));
    CPPUNIT_ASSERT_EQUAL(-32602, ErrorCode(keinString));
    CPPUNIT_ASSERT(keinString.Header("mcp-session-id").empty());
    CPPUNIT_ASSERT_EQUAL(400, Exchange(BuildPost("{\"jsonrpc\":\"2.0\",\"method\":\"initialize\",\"params\":{"
                                                 "\"protocolVersion\":\"2025-06-18\"}}",
                                                 false, false))
                                  .nStatus);
    const SMcpHttpResponse init = Exchange(BuildPost(InitializeBody("2025-06-18"), false, false));
    CPPUNIT_ASSERT_EQUAL(200, init.nStatus);
    m_strSession = init.Header("mcp-session-id");
    CPPUNIT_ASSERT(m_strSession.length() == 32);
    const SMcpHttpResponse ping = Exchange(BuildPost(g_strPing, true, false));
    CPPUNIT_ASSERT_EQUAL(200, ping.nStatus);
    CPPUNIT_ASSERT_EQUAL(0, ErrorCode(ping));
    CPPUNIT_ASSERT_EQUAL(400, Exchange(BuildRequest("POST", "/mcp", g_strPing,
                                                    "Mcp-Session-Id: " + m_strSession
                                                        + "\r\nMCP-Protocol-Version: 2025-03-26\r\n",
                                                    true))
                                  .nStatus);
    CPPUNIT_ASSERT_EQUAL(400, Exchange(BuildPost(g_strPing, false, false)).nStatus);
    CPPUNIT_ASSERT_EQUAL(404, Exchange(BuildRequest("POST", "/mcp", g_strPing,
                                                    "Mcp-Session-Id: " + g_strZeroSession + "\r\n", true))
                                  .nStatus);
    CPPUNIT_ASSERT_EQUAL(0, ErrorCode(Exchange(BuildPost(g_strPing, true, true))));
    // Until "notifications/initialized" the tool list is refused; ping is not.
    CPPUNIT_ASSERT_EQUAL(-32600, ErrorCode(Exchange(BuildPost(ToolsList(2), true, true))));
    CPPUNIT_ASSERT_EQUAL(202, Exchange(BuildPost("{\"jsonrpc\":\"2.0\",\"method\":\"notifications/initialized\"}",
                                                 true, false))
                                  .nStatus);
    const SMcpHttpResponse liste = Exchange(BuildPost(ToolsList(3), true, false));
    CPPUNIT_ASSERT_EQUAL(200, liste.nStatus);
    CPPUNIT_ASSERT_EQUAL(0, ErrorCode(liste));
    const CMcpJson tools = Json(liste).at("result").at("tools");
    CPPUNIT_ASSERT(tools.size() == CMcpTools::Registry().size());
    for (size_t n = 1; n < tools.size(); ++n) {
        // Names are ASCII: byte order is UTF-16 code-unit order.
        CPPUNIT_ASSERT_MESSAGE(tools.at(n).at("name").as_string(),
                               tools.at(n - 1).at("name").as_string() < tools.at(n).at("name").as_string());
    }
    for (size_t n = 0; n < tools.size(); ++n) {
        const CMcpJson& tool = tools.at(n);
        const std::string strName = tool.at("name").as_string();
        CPPUNIT_ASSERT_MESSAGE(strName, tool.has_field("title") && tool.has_field("annotations"));
        CPPUNIT_ASSERT_MESSAGE(strName, tool.has_field("inputSchema") && tool.has_field("outputSchema"));
        CPPUNIT_ASSERT_MESSAGE(strName, tool.at("annotations").has_field("readOnlyHint"));
    }
}

void CMcpNetTestCase::testSessions()
{
    const auto deleteLines = [](const std::string& strId, const char* pszVersion) {
        return "Mcp-Session-Id: " + strId + "\r\nMCP-Protocol-Version: " + pszVersion + "\r\n";
    };
    Initialize();
    const std::string strErste = m_strSession;
    Initialize();
    const std::string strZweite = m_strSession;
    CPPUNIT_ASSERT_MESSAGE("zwei Sitzungen tragen dieselbe Id", strErste != strZweite);
    m_strSession = strErste;
    CPPUNIT_ASSERT_EQUAL(0, ErrorCode(Exchange(BuildPost(ToolsList(1), true, true))));
    m_strSession = strZweite;
    CPPUNIT_ASSERT_EQUAL(0, ErrorCode(Exchange(BuildPost(ToolsList(1), true, true))));
    m_strSession = g_strZeroSession;
    CPPUNIT_ASSERT_EQUAL(404, Exchange(BuildPost(g_strPing, true, true)).nStatus);

    const std::string strDelete = BuildRequest("DELETE", "/mcp", std::string(), deleteLines(strErste, "2025-06-18"), false);
    const SMcpHttpResponse geloescht = Exchange(strDelete);
    CPPUNIT_ASSERT_EQUAL(204, geloescht.nStatus);
    CPPUNIT_ASSERT(geloescht.strReason == "No Content");
    CPPUNIT_ASSERT_MESSAGE("eine leere DELETE-Antwort behauptet keinen JSON-Inhalt", !geloescht.HasHeader("content-type"));
    CPPUNIT_ASSERT_EQUAL(404, Exchange(strDelete).nStatus);
    m_strSession = strErste;
    CPPUNIT_ASSERT_EQUAL(404, Exchange(BuildPost(g_strPing, true, true)).nStatus);
    m_strSession = strZweite;
    CPPUNIT_ASSERT_EQUAL(0, ErrorCode(Exchange(BuildPost(g_strPing, true, true))));
    CPPUNIT_ASSERT_EQUAL(400, Exchange(BuildRequest("DELETE", "/mcp", std::string(),
                                                    "MCP-Protocol-Version: 2025-06-18\r\n", false))
                                  .nStatus);
    CPPUNIT_ASSERT_EQUAL(400, Exchange(BuildRequest("DELETE", "/mcp", std::string(),
                                                    deleteLines(strZweite, "2025-03-26"), false))
                                  .nStatus);
    CPPUNIT_ASSERT_EQUAL(0, ErrorCode(Exchange(BuildPost(g_strPing, true, true))));
    CPPUNIT_ASSERT_EQUAL(404, Exchange(BuildRequest("DELETE", "/mcp", std::string(),
                                                    "Mcp-Session-Id: " + g_strZeroSession + "\r\n", false))
                                  .nStatus);
    CPPUNIT_ASSERT_EQUAL(204, Exchange(BuildRequest("DELETE", "/mcp", std::string(),
                                                    "Mcp-Session-Id: " + strZweite + "\r\n", false))
                                  .nStatus);
    CPPUNIT_ASSERT_EQUAL(404, Exchange(BuildPost(g_strPing, true, true)).nStatus);

    // Session limit: a full table gives up its least recently used session rather than lock
    // new clients out, so every initialize opens one and the table never outgrows its limit.
    std::vector<std::string> arrSession;
    const int nVersuche = CMcpServer::MaxSessions() + 4;
    for (int n = 0; n < nVersuche; ++n) {
        const SMcpHttpResponse answer = Exchange(BuildPost(InitializeBody("2025-06-18"), false, false));
        const std::string strId = answer.Header("mcp-session-id");
        CPPUNIT_ASSERT_EQUAL_MESSAGE("initialize " + std::to_string(n), 0, ErrorCode(answer));
        CPPUNIT_ASSERT_MESSAGE("initialize " + std::to_string(n) + " ohne Sitzung", strId.length() == 32);
        arrSession.push_back(strId);
    }
    CPPUNIT_ASSERT_MESSAGE("die Sessiontabelle kennt keine Obergrenze",
                           int(CMcpServer::SessionCount()) <= CMcpServer::MaxSessions());
    for (int n = 0; n < nVersuche; ++n) {
        m_strSession = arrSession[size_t(n)];
        const bool bVerdraengt = n < nVersuche - CMcpServer::MaxSessions();
        CPPUNIT_ASSERT_EQUAL_MESSAGE("Sitzung " + std::to_string(n), bVerdraengt ? 404 : 200,
                                     Exchange(BuildPost(g_strPing, true, true)).nStatus);
    }
    CPPUNIT_ASSERT_EQUAL(204, Exchange(BuildRequest("DELETE", "/mcp", std::string(),
                                                    deleteLines(arrSession.back(), "2025-06-18"), false))
                                  .nStatus);
    const SMcpHttpResponse wieder = Exchange(BuildPost(InitializeBody("2025-06-18"), false, false));
    CPPUNIT_ASSERT_MESSAGE("nach einem DELETE muss wieder eine Sitzung entstehen", !wieder.Header("mcp-session-id").empty());
    m_strSession = wieder.Header("mcp-session-id");
    CMcpServer::Stop();
    CPPUNIT_ASSERT(CMcpServer::Start(unsigned(m_nPort), true));
    CPPUNIT_ASSERT_EQUAL_MESSAGE("der Serverstopp muss alle Sitzungen loeschen", 404,
                                 Exchange(BuildPost(g_strPing, true, true)).nStatus);
}

void CMcpNetTestCase::testWerkzeugfehler()
{
    Initialize();
    static const char* const pszParams[] = {
        "{\"arguments\":{}}",
        "{\"name\":\"\",\"arguments\":{}}",
        "{\"name\":\"does_not_exist\",\"arguments\":{}}",
        "{\"name\":\"velmorax_portfolio_sis_open\",\"arguments\":{}}",
        "{\"name\":\"velmorax_project_tree_get\",\"arguments\":[]}",
        "{\"name\":\"velmorax_project_tree_get\"}",
        "{\"name\":\"velmorax_task_create\",\"arguments\":{\"name\":\"A\",\"dauer\":8}}",
        "{\"name\":\"velmorax_task_create\",\"arguments\":{\"name\":\"A\",\"durationHours\":\"acht\"}}",
        "{\"name\":\"velmorax_task_update\",\"arguments\":{\"name\":\"A\"}}",
        "{\"name\":\"velmorax_view_state_apply\",\"arguments\":{\"timescale\":{\"level\":\"sieben\"}}}",
    };
    for (const char* pszParam : pszParams) {
        const SMcpHttpResponse answer = Exchange(BuildPost(
            std::string("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/call\",\"params\":") + pszParam + "}", true, true));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(pszParam, -32602, ErrorCode(answer));
        if (pszParam == pszParams[std::size(pszParams) - 1]) {
            const std::string strMeldung = answer.strBody;
            CPPUNIT_ASSERT_MESSAGE(strMeldung, strMeldung.find("arguments.timescale.level") != std::string::npos);
        }
    }
    const SMcpHttpResponse fachlich =
        Exchange(BuildPost(ToolCall(1, "velmorax_task_update", "{\"uuid\":\"gibt-es-nicht\"}"), true, true));
    CPPUNIT_ASSERT_EQUAL(200, fachlich.nStatus);
    CPPUNIT_ASSERT_EQUAL(0, ErrorCode(fachlich));
    const CMcpJson result = Json(fachlich).at("result");
    CPPUNIT_ASSERT(result.at("isError").as_bool());
    CPPUNIT_ASSERT(!result.has_field("structuredContent"));
    CPPUNIT_ASSERT(!result.at("content").at(0).at("text").as_string().empty());
    CPPUNIT_ASSERT_MESSAGE("fachliche Ablehnung ohne '_meta.errorCode'",
                           result.has_field("_meta") && result.at("_meta").has_field("errorCode"));
    const std::string strFachCode = result.at("_meta").at("errorCode").as_string();
    CPPUNIT_ASSERT_MESSAGE("unbekannter Fehlercode '" + strFachCode + "'", CMcpError::IsKnown(McpQString(strFachCode)));
    const std::string strText = result.at("content").at(0).at("text").as_string();
    CPPUNIT_ASSERT_MESSAGE("die Codezeile fehlt im Text", strText.find("errorCode: ") == 0);
    CPPUNIT_ASSERT_MESSAGE("Text und _meta nennen verschiedene Codes", strText.find(strFachCode) != std::string::npos);
    CPPUNIT_ASSERT(strText.find("\n") != std::string::npos);

    const SMcpHttpResponse erfolg = Exchange(BuildPost(ToolCall(1, "velmorax_project_tree_get", "{}"), true, true));
    CPPUNIT_ASSERT_EQUAL(0, ErrorCode(erfolg));
    const CMcpJson ergebnis = Json(erfolg).at("result");
    CPPUNIT_ASSERT(!ergebnis.at("isError").as_bool());
    CPPUNIT_ASSERT(!ergebnis.has_field("_meta"));
    CPPUNIT_ASSERT(ergebnis.has_field("structuredContent"));
    CPPUNIT_ASSERT(ergebnis.at("structuredContent").has_field("elements"));
}

void CMcpNetTestCase::testFehlerSprache()
{
    constexpr unsigned IDS_MCP_LANG_TAG = 34576;
    CPPUNIT_ASSERT(HasResourceString(IDS_MCP_LANG_TAG));
    const QString strSprache = LoadResourceString(IDS_MCP_LANG_TAG);
    Initialize();
    struct SFehlerFall {
        const char* pszBody;
        bool bSession;
        const char* pszProtocolVersion;
        int nCode;
        const char16_t* pszErrorCode;
    };
    static const SFehlerFall faelle[] = {
        {"{\"jsonrpc\":", true, "2025-06-18", -32700, u"parse_error"},
        {"[{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}]", true, "2025-06-18", -32600, u"invalid_request"},
        {"\"ping\"", true, "2025-06-18", -32600, u"invalid_request"},
        {"{\"jsonrpc\":\"1.0\",\"id\":1,\"method\":\"ping\"}", true, "2025-06-18", -32600, u"invalid_request"},
        {"{\"jsonrpc\":\"2.0\",\"id\":1}", true, "2025-06-18", -32600, u"invalid_request"},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\",\"params\":[]}", true, "2025-06-18", -32600, u"invalid_request"},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}", false, "2025-06-18", -32600, u"session_error"},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}", true, "2025-03-26", -32600, u"protocol_version"},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/gibtesnicht\"}", true, "2025-06-18", -32601, u"unknown_method"},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/call\",\"params\":{\"name\":\"\"}}", true, "2025-06-18",
         -32602, u"rejected"},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/call\",\"params\":{\"name\":\"velmorax_gibtesnicht\"}}", true,
         "2025-06-18", -32602, u"unknown_tool"},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/call\",\"params\":{\"name\":\"velmorax_project_tree_get\","
         "\"arguments\":[]}}",
         true, "2025-06-18", -32602, u"rejected"},
        {"{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"tools/call\",\"params\":{\"name\":\"velmorax_task_create\","
         "\"arguments\":{\"name\":\"A\",\"dauer\":8}}}",
         true, "2025-06-18", -32602, u"unknown_field"},
    };
    int nFall = 0;
    for (const SFehlerFall& fall : faelle) {
        std::string strLines;
        if (fall.bSession)
            strLines += "Mcp-Session-Id: " + m_strSession + "\r\n";
        if (fall.pszProtocolVersion)
            strLines += std::string("MCP-Protocol-Version: ") + fall.pszProtocolVersion + "\r\n";
        const SMcpHttpResponse answer = Exchange(BuildRequest("POST", "/mcp", fall.pszBody, strLines, true));
        const std::string strFall = "Fall " + std::to_string(nFall++) + " (" + strSprache.toStdString() + ")";
        const CMcpJson value = Json(answer);
        CPPUNIT_ASSERT_MESSAGE(strFall, value.has_field("error"));
        const CMcpJson& error = value.at("error");
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strFall, fall.nCode, error.at("code").as_integer());
        CPPUNIT_ASSERT_MESSAGE(strFall, McpQString(error.at("data").at("code").as_string()) == QStringView(fall.pszErrorCode));
        PruefeSprache(McpQString(error.at("message").as_string()), strSprache);
    }
    PruefeSprache(CMcpText::Load(34212), strSprache);
    PruefeSprache(CMcpText::Format(34220, u"x"), strSprache);
}

void CMcpNetTestCase::testKeepAliveUndGrenzen()
{
    Initialize();
    const std::string strLines = "Mcp-Session-Id: " + m_strSession + "\r\nMCP-Protocol-Version: 2025-06-18\r\n";
    SMcpHttpResponse erste, zweite;
    ExchangeTwo(BuildRawRequest("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\"}", strLines, true),
                BuildRawRequest("{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"ping\"}", strLines, false), erste, zweite);
    CPPUNIT_ASSERT_EQUAL(200, erste.nStatus);
    CPPUNIT_ASSERT(erste.Header("connection") == "keep-alive");
    CPPUNIT_ASSERT_EQUAL_MESSAGE("die zweite Anfrage derselben Verbindung wurde nicht beantwortet", 200, zweite.nStatus);
    CPPUNIT_ASSERT(zweite.Header("connection") == "close");
    CPPUNIT_ASSERT(Json(zweite).at("id").as_integer() == 2);
    const std::string strGross = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: application/json\r\n"
                                 "Content-Type: application/json\r\n" + KeyLine() + strLines
                                 + "Content-Length: 999999999\r\nConnection: close\r\n\r\n{}";
    const SMcpHttpResponse gross = Exchange(strGross, 15000);
    CPPUNIT_ASSERT_MESSAGE("ein ueberlanger Rumpf darf keine Antwort erzeugen", gross.nStatus == 0);
    CPPUNIT_ASSERT_EQUAL(0, ErrorCode(Exchange(BuildPost("{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"ping\"}", true, true))));

    // Slow clients: a request must arrive whole within the request deadline (shortened here),
    // so a head that never ends and a body that never comes are dropped without an answer
    // instead of holding their connection; the session goes on being served.
    CMcpServer::SetLimits(500, 0, 0);
    const std::string strKopf = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n" + KeyLine() + strLines;
    const SMcpHttpResponse ohneEnde = Exchange(strKopf, 15000);
    CPPUNIT_ASSERT_MESSAGE("ein unvollstaendiger Kopf darf keine Antwort erzeugen", ohneEnde.nStatus == 0);
    const std::string strPing4 = "{\"jsonrpc\":\"2.0\",\"id\":4,\"method\":\"ping\"}";
    const std::string strMitRumpf = BuildRawRequest(strPing4, strLines, false);
    const SMcpHttpResponse ohneRumpf = Exchange(strMitRumpf.substr(0, strMitRumpf.size() - strPing4.size()), 15000);
    CPPUNIT_ASSERT_MESSAGE("ein ausbleibender Rumpf darf keine Antwort erzeugen", ohneRumpf.nStatus == 0);
    CMcpServer::SetLimits(0, 0, 0);
    CPPUNIT_ASSERT_EQUAL(0, ErrorCode(Exchange(BuildPost("{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"ping\"}", true, true))));
}

namespace {
void McpHttpClientThreadAfterBox(SMcpHttpJob& job)
{
    const auto start = std::chrono::steady_clock::now();
    while (CMcpTools::DialogOpenUntil() == 0 && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(10000))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    McpHttpClientThread(job);
}
} // namespace

void CMcpNetTestCase::testKastenOffen()
{
    Initialize();
    CMcpJson result = JsonRpcResult(Exchange(BuildPost(
        ToolCall(1, "velmorax_project_create", "{\"name\":\"McpNet Kasten\",\"discardChanges\":true}"), true, true)));
    CPPUNIT_ASSERT(!IsError(result));
    result = JsonRpcResult(Exchange(BuildPost(
        ToolCall(2, "velmorax_task_create", "{\"name\":\"Entwurf\",\"start\":\"05.10.2026 08:00\",\"durationHours\":16}"),
        true, true)));
    CPPUNIT_ASSERT(!IsError(result));
    const std::string strTask = result.at("structuredContent").at("uuid").as_string();
    result = JsonRpcResult(Exchange(BuildPost(
        ToolCall(3, "velmorax_task_create",
                 "{\"name\":\"Entwurf freigegeben\",\"start\":\"05.10.2026 08:00\",\"milestone\":true}"),
        true, true)));
    CPPUNIT_ASSERT(!IsError(result));
    const std::string strMilestone = result.at("structuredContent").at("uuid").as_string();
    result = JsonRpcResult(Exchange(
        BuildPost(ToolCall(4, "velmorax_session_dialogs_set", "{\"visible\":true,\"autoCloseSeconds\":3}"), true, true)));
    CPPUNIT_ASSERT(!IsError(result));
    CPPUNIT_ASSERT(result.at("structuredContent").at("visible").as_bool());
    CPPUNIT_ASSERT_EQUAL(3, result.at("structuredContent").at("autoCloseSeconds").as_integer());

    auto jobKasten = std::make_shared<SMcpHttpJob>();
    jobKasten->nPort = m_nPort;
    jobKasten->strRequest = BuildPost(ToolCall(5, "velmorax_task_dependency_create",
                                               "{\"predecessorUuid\":\"" + strTask + "\",\"successorUuid\":\""
                                                   + strMilestone + "\"}"),
                                      true, true);
    auto jobZweite = std::make_shared<SMcpHttpJob>();
    jobZweite->nPort = m_nPort;
    jobZweite->strRequest = BuildPost(ToolCall(6, "velmorax_project_tree_get", "{}"), true, true);
    const bool bKasten = McpHttpStartWorker(jobKasten, &McpHttpClientThread);
    const bool bZweite = McpHttpStartWorker(jobZweite, &McpHttpClientThreadAfterBox);
    CPPUNIT_ASSERT(bKasten && bZweite);
    const bool bDone = McpHttpWaitDone(jobKasten->bDone, 20000) && McpHttpWaitDone(jobZweite->bDone, 5000);
    CPPUNIT_ASSERT_MESSAGE("einer der beiden Aufrufe kam nicht zurueck", bDone);
    CPPUNIT_ASSERT(jobKasten->bConnected.load() != 0 && jobZweite->bConnected.load() != 0);
    CPPUNIT_ASSERT(CMcpTools::DialogOpenUntil() == 0);

    const SMcpHttpResponse abgelehnt = ParseHttpResponse(jobZweite->strResponse);
    result = JsonRpcResult(abgelehnt);
    CPPUNIT_ASSERT_MESSAGE(abgelehnt.strBody, IsError(result));
    CPPUNIT_ASSERT(result.at("_meta").at("errorCode").as_string() == "dialog_open");
    CPPUNIT_ASSERT(result.at("content").at(0).at("text").as_string().find("errorCode: dialog_open") == 0);
    CPPUNIT_ASSERT(!result.has_field("structuredContent"));
    const int nRest = result.at("_meta").at("remainingSeconds").as_integer();
    CPPUNIT_ASSERT_MESSAGE(abgelehnt.strBody, nRest >= 1 && nRest <= 3);

    const SMcpHttpResponse gezeigt = ParseHttpResponse(jobKasten->strResponse);
    result = JsonRpcResult(gezeigt);
    CPPUNIT_ASSERT_MESSAGE(gezeigt.strBody, IsError(result));
    CPPUNIT_ASSERT(result.at("_meta").at("errorCode").as_string() == "conflict_rolled_back");
    CPPUNIT_ASSERT_EQUAL(size_t(1), result.at("_meta").at("dialogs").size());
    const CMcpJson kasten = result.at("_meta").at("dialogs").at(0);
    CPPUNIT_ASSERT(kasten.at("answer").as_string() == "no");
    CPPUNIT_ASSERT(kasten.at("answeredBy").as_string() == "timer");
    CPPUNIT_ASSERT(kasten.at("shownMs").as_integer() >= 2500);
    CPPUNIT_ASSERT_EQUAL(3, kasten.at("autoCloseSeconds").as_integer());

    result = JsonRpcResult(Exchange(BuildPost(ToolCall(7, "velmorax_project_tree_get", "{}"), true, true)));
    CPPUNIT_ASSERT(!IsError(result));
    CPPUNIT_ASSERT(!result.has_field("_meta"));
    result = JsonRpcResult(
        Exchange(BuildPost(ToolCall(8, "velmorax_session_dialogs_set", "{\"visible\":false}"), true, true)));
    CPPUNIT_ASSERT(!result.at("structuredContent").at("visible").as_bool());
    result = JsonRpcResult(Exchange(
        BuildPost(ToolCall(9, "velmorax_session_dialogs_set", "{\"visible\":true,\"scope\":\"session\"}"), true, true)));
    CPPUNIT_ASSERT(result.at("structuredContent").at("visible").as_bool());
    CPPUNIT_ASSERT(CMcpTools::DialogModeGet().bVisible);
    CPPUNIT_ASSERT(CMcpTools::DialogModeGet().strSessionId == QString::fromLatin1(m_strSession.c_str()));
    const SMcpHttpResponse geloescht =
        Exchange(BuildRequest("DELETE", "/mcp", std::string(),
                              "Mcp-Session-Id: " + m_strSession + "\r\nMCP-Protocol-Version: 2025-06-18\r\n", true));
    CPPUNIT_ASSERT(geloescht.nStatus == 200 || geloescht.nStatus == 204);
    CPPUNIT_ASSERT(!CMcpTools::DialogModeGet().bVisible);
    Initialize();
    result = JsonRpcResult(
        Exchange(BuildPost(ToolCall(10, "velmorax_project_create", "{\"discardChanges\":true}"), true, true)));
    CPPUNIT_ASSERT(!IsError(result));
}

void CMcpNetTestCase::testAntwortGroesse()
{
    Initialize();
    CMcpJson result = JsonRpcResult(Exchange(BuildPost(
        ToolCall(1, "velmorax_project_create", "{\"name\":\"McpNet Groesse\",\"discardChanges\":true}"), true, true)));
    CPPUNIT_ASSERT(!IsError(result));
    const std::string strEntwurf =
        ToolCall(2, "velmorax_task_create", "{\"name\":\"Entwurf\",\"start\":\"05.10.2026 08:00\",\"durationHours\":16}");
    for (int n = 0; n < 2; ++n)
        CPPUNIT_ASSERT(!IsError(JsonRpcResult(Exchange(BuildPost(strEntwurf, true, true)))));

    const std::string strBaum = BuildPost(ToolCall(3, "velmorax_project_tree_get", "{}"), true, true);
    g_settings.Mcp.nMaxResponseBytes = 0;
    const SMcpHttpResponse ohne = Exchange(strBaum);
    CPPUNIT_ASSERT_EQUAL(200, ohne.nStatus);
    const size_t nN = ohne.strBody.size();
    g_settings.Mcp.nMaxResponseBytes = 900000;
    CPPUNIT_ASSERT(size_t(g_settings.Mcp.nMaxResponseBytes) > nN);
    const SMcpHttpResponse mit = Exchange(strBaum);
    CPPUNIT_ASSERT(ohne.strBody == mit.strBody);
    g_settings.Mcp.nMaxResponseBytes = int(nN);
    const SMcpHttpResponse genau = Exchange(strBaum);
    CPPUNIT_ASSERT(ohne.strBody == genau.strBody);
    g_settings.Mcp.nMaxResponseBytes = int(nN) - 1;
    const SMcpHttpResponse zuGross = Exchange(strBaum);
    result = JsonRpcResult(zuGross);
    CPPUNIT_ASSERT_MESSAGE(zuGross.strBody, IsError(result));
    CPPUNIT_ASSERT(!result.has_field("structuredContent"));
    CPPUNIT_ASSERT(result.at("_meta").at("errorCode").as_string() == "response_too_large");
    CPPUNIT_ASSERT(CMcpError::IsKnown(McpQString(result.at("_meta").at("errorCode").as_string())));
    CPPUNIT_ASSERT_EQUAL(int64_t(nN), result.at("_meta").at("responseBytes").as_number().to_int64());
    CPPUNIT_ASSERT_EQUAL(int64_t(nN) - 1, result.at("_meta").at("limitBytes").as_number().to_int64());
    const std::string strText = result.at("content").at(0).at("text").as_string();
    CPPUNIT_ASSERT(strText.find("errorCode: response_too_large\n") == 0);
    CPPUNIT_ASSERT(strText.find("velmorax_project_tree_get") != std::string::npos);
    CPPUNIT_ASSERT(strText.find(std::to_string(nN)) != std::string::npos);
    CPPUNIT_ASSERT(strText.find(std::to_string(nN - 1)) != std::string::npos);
    CPPUNIT_ASSERT(strText.find("'rootUuids'") != std::string::npos);
    const CMcpJson kinder = result.at("_meta").at("children");
    CPPUNIT_ASSERT_EQUAL(size_t(2), kinder.size());
    for (size_t n = 0; n < kinder.size(); ++n) {
        CPPUNIT_ASSERT_EQUAL(0, kinder.at(n).at("descendantCount").as_integer());
        CPPUNIT_ASSERT(kinder.at(n).at("bytes").as_number().to_int64() > 0);
        CPPUNIT_ASSERT(strText.find(kinder.at(n).at("uuid").as_string()) != std::string::npos);
    }
    CPPUNIT_ASSERT(zuGross.strBody.size() < 4000);

    g_settings.Mcp.nMaxResponseBytes = 10;
    result = JsonRpcResult(Exchange(BuildPost(ToolCall(4, "velmorax_project_conflict_list", "{}"), true, true)));
    CPPUNIT_ASSERT(IsError(result));
    CPPUNIT_ASSERT(result.at("_meta").at("errorCode").as_string() == "response_too_large");
    CPPUNIT_ASSERT(result.at("content").at(0).at("text").as_string().find("'category'") != std::string::npos);
    result = JsonRpcResult(Exchange(BuildPost(
        ToolCall(5, "velmorax_task_create", "{\"name\":\"Abnahme\",\"start\":\"07.10.2026 08:00\",\"durationHours\":8}"),
        true, true)));
    CPPUNIT_ASSERT(!IsError(result));
    CPPUNIT_ASSERT(result.has_field("structuredContent"));
    CPPUNIT_ASSERT(!result.has_field("_meta"));
    const SMcpHttpResponse liste =
        Exchange(BuildPost("{\"jsonrpc\":\"2.0\",\"id\":6,\"method\":\"tools/list\",\"params\":{}}", true, true));
    CPPUNIT_ASSERT_EQUAL(200, liste.nStatus);
    CPPUNIT_ASSERT(Json(liste).at("result").at("tools").size() > 0);
    g_settings.Mcp.nMaxResponseBytes = m_nSavedMaxResponseBytes;
}
