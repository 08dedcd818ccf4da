#pragma once

// The MCP endpoint over a real document for the tool suites: the server on a free loopback
// port with a host that hands out the document, one session, and calls that answer the
// call's "result" (structured content, or isError with the message and code).
#include "McpTestClient.h"
#include "McpTestJson.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseMcp/McpHost.h"
#include "BaseMcp/McpServer.h"
#include "BaseMcp/McpTools.h"
#include "foundation/Settings.h"

#include <cppunit/extensions/HelperMacros.h>

class CMcpDocumentHost : public CMcpHost
{
public:
    explicit CMcpDocumentHost(CKalmoroDoc* pDoc) : m_pDoc(pDoc) {}
    CKalmoroDoc* GetActiveDocument() override { return m_pDoc; }
    void EnsureUuids(CKalmoroDoc*) override {}
    void FlushViewRefreshes(CKalmoroDoc*) override {}
    bool IsModalDialogOpen() override { return false; }

private:
    CKalmoroDoc* m_pDoc;
};

class CMcpEndpoint
{
public:
    explicit CMcpEndpoint(CKalmoroDoc& doc) : m_host(&doc), m_strSavedKey(g_settings.Mcp.strApiKey)
    {
        g_settings.Mcp.strApiKey = QStringLiteral("k3y");
        g_settings.Mcp.bReadOnly = 0;
        CMcpServer::SetHost(&m_host);
        CPPUNIT_ASSERT(CMcpServer::Start(0, true));
        m_pClient = std::make_unique<CMcpTestClient>(CMcpServer::GetPort());
        m_strSession = OpenSession(*m_pClient);
    }
    ~CMcpEndpoint()
    {
        m_pClient.reset();
        CMcpTools::DialogModeSet(SMcpDialogMode());
        CMcpServer::Stop();
        CMcpServer::SetHost(nullptr);
        g_settings.Mcp.strApiKey = m_strSavedKey;
    }
    CMcpEndpoint(const CMcpEndpoint&) = delete;
    CMcpEndpoint& operator=(const CMcpEndpoint&) = delete;

    // A new session on a connection of its own (for calls of a second client).
    static std::string OpenSession(CMcpTestClient& client)
    {
        SMcpHttpAnswer answer;
        CPPUNIT_ASSERT(McpRunClient([&] {
            answer = client.Exchange(
                McpPost(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})"));
        }));
        const std::string strId = answer.Header("Mcp-Session-Id");
        CPPUNIT_ASSERT(McpRunClient([&] {
            client.Exchange(McpPost(R"({"jsonrpc":"2.0","method":"notifications/initialized"})",
                                    "Mcp-Session-Id: " + strId + "\r\n"));
        }));
        return strId;
    }

    // The reply's text as it came, for answers nested deeper than the JSON reader here reads.
    static std::string CallTextOn(CMcpTestClient& client, const std::string& strSession, const std::string& strTool,
                                  const std::string& strArguments)
    {
        const std::string strBody = R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":")" + strTool +
                                    R"(","arguments":)" + strArguments + "}}";
        SMcpHttpAnswer answer;
        CPPUNIT_ASSERT(McpRunClient(
            [&] { answer = client.Exchange(McpPost(strBody, "Mcp-Session-Id: " + strSession + "\r\n")); }));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTool, 200, answer.nStatus);
        return answer.strBody;
    }

    static CMcpJson CallOn(CMcpTestClient& client, const std::string& strSession, const std::string& strTool,
                           const std::string& strArguments)
    {
        const std::string strText = CallTextOn(client, strSession, strTool, strArguments);
        const CMcpJson reply = J(strText.c_str());
        CPPUNIT_ASSERT_MESSAGE(strTool + ": " + strText, reply.has_field("result"));
        return reply.at("result");
    }

    std::string CallText(const std::string& strTool, const std::string& strArguments = "{}")
    {
        return CallTextOn(*m_pClient, m_strSession, strTool, strArguments);
    }

    // The call's result; a failure has isError and the message in content[0].text.
    CMcpJson Call(const std::string& strTool, const std::string& strArguments = "{}")
    {
        return CallOn(*m_pClient, m_strSession, strTool, strArguments);
    }
    // The structured content of a call that must succeed.
    CMcpJson Ok(const std::string& strTool, const std::string& strArguments = "{}")
    {
        const CMcpJson result = Call(strTool, strArguments);
        CPPUNIT_ASSERT_MESSAGE(strTool + ": " + result.serialize(), !result.at("isError").as_bool());
        return result.at("structuredContent");
    }
    // The message of a call that must fail with the code.
    std::string Refused(const std::string& strTool, const std::string& strArguments, const std::string& strCode)
    {
        const CMcpJson result = Call(strTool, strArguments);
        CPPUNIT_ASSERT_MESSAGE(strTool + ": " + result.serialize(), result.at("isError").as_bool());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTool, strCode, result.at("_meta").at("errorCode").as_string());
        // The text is "errorCode: <code>", a line feed and the message.
        const std::string strText = result.at("content").at(0).at("text").as_string();
        const std::string strPrefix = "errorCode: " + strCode + "\n";
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTool, strPrefix, strText.substr(0, strPrefix.size()));
        return strText.substr(strPrefix.size());
    }

    CMcpDocumentHost m_host;
    std::unique_ptr<CMcpTestClient> m_pClient;
    std::string m_strSession;

private:
    QString m_strSavedKey;
};

// A JSON string literal of the text.
inline std::string McpJsonText(const QString& str)
{
    return McpJsonString(str).serialize();
}
