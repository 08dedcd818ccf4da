#include "McpTestClient.h"
#include "McpTestJson.h"
#include "tests/document/DocumentFixture.h"
#include "McpToolStubs.h"

#include "BaseMcp/McpError.h"
#include "BaseMcp/McpHost.h"
#include "BaseMcp/McpLookups.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpServer.h"
#include "BaseMcp/McpTools.h"
#include "BaseMcp/tools/McpToolHandlers.h"
#include "foundation/McpCallState.h"
#include "foundation/McpText.h"
#include "foundation/Settings.h"

#include <cppunit/extensions/HelperMacros.h>

#include <map>

// A stub handler for one tool of every family, called through the endpoint: the read-only
// refusal, the output check (-32603), a change rolled back with and without collected texts,
// and a result that passes the tool's output schema. Every failure code must be one of the
// catalogue.
namespace
{
enum class EStubMode { Result, BadOutput, RolledBack, RolledBackWithTexts };

EStubMode g_stubMode = EStubMode::Result;
CMcpJson g_stubResult;
std::map<QString, int> g_stubRuns;

const QString g_strCollected = QStringLiteral("The task would start before the project.");

void Stub(CKalmoroDoc*, SMcpRequest* pRequest)
{
    ++g_stubRuns[pRequest->strName];
    switch (g_stubMode) {
    case EStubMode::Result:
        pRequest->result = g_stubResult;
        break;
    case EStubMode::BadOutput:
        pRequest->result = CMcpJson::object();
        pRequest->result["zzUnlisted"] = CMcpJson::boolean(true);
        break;
    case EStubMode::RolledBack:
        g_strCommandMessages.clear();
        McpSetConflictRolledBack(*pRequest, pRequest->strName);
        break;
    case EStubMode::RolledBackWithTexts:
        g_strCommandMessages = g_strCollected;
        McpSetConflictRolledBack(*pRequest, pRequest->strName);
        break;
    }
}

const struct SRegistrar {
    SRegistrar()
    {
        for (const SMcpStubTool& tool : g_mcpStubTools)
            CMcpTools::SetToolHandler(tool.pszName, Stub);
    }
} g_registrar;

// Results that pass the output schemas of the stubbed tools of the project families.
const std::pair<const char16_t*, const char*> g_validResults[] = {
    {u"velmorax_project_update",
     R"({"uuid":"p","wbs":"","number":0,"name":"Plan","start":"02.03.2026 08:00","finish":""})"},
    {u"velmorax_task_create", R"({"uuid":"t","wbs":"1","number":1,"name":"Task","start":"2026-03-02",)"
                              R"("finish":"06.03.2026 17:00","milestone":false})"},
    {u"velmorax_task_split_options_get",
     R"({"uuid":"u1","name":"Task","splittable":false,"timeSheet":false,"reason":"too short",)"
     R"("shiftStarts":[],"conflicts":[],"criteria":[]})"},
    {u"velmorax_history_undo", R"({"command":"Create task","moreUndo":true,"moreRedo":true})"},
};

class CHost : public CMcpHost
{
public:
    // A real document: the executor guards the project of a writing call.
    CKalmoroDoc* GetActiveDocument() override { return &m_document.doc; }
    void EnsureUuids(CKalmoroDoc*) override {}
    void FlushViewRefreshes(CKalmoroDoc*) override {}
    bool IsModalDialogOpen() override { return false; }
    CDocumentFixture m_document;
};

std::string Utf8(const char16_t* psz)
{
    return QString::fromUtf16(psz).toStdString();
}

std::string CallOf(const std::string& strTool, const std::string& strArguments)
{
    return R"({"jsonrpc":"2.0","id":9,"method":"tools/call","params":{"name":")" + strTool + R"(","arguments":)" +
           strArguments + "}}";
}
} // namespace

class CMcpToolStubTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpToolStubTest);
    CPPUNIT_TEST(testStubsThroughEndpoint);
    CPPUNIT_TEST(testHeldBackAnsweredAsUnknown);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_strSavedKey = g_settings.Mcp.strApiKey;
        g_settings.Mcp.strApiKey = QStringLiteral("k3y");
        g_settings.Mcp.bReadOnly = 0;
        CMcpServer::SetHost(&m_host);
        CPPUNIT_ASSERT(CMcpServer::Start(0, true));
        m_nPort = CMcpServer::GetPort();
    }

    void tearDown() override
    {
        CMcpServer::Stop();
        CMcpServer::SetHost(nullptr);
        g_settings.Mcp.strApiKey = m_strSavedKey;
        g_settings.Mcp.bReadOnly = 0;
        g_stubMode = EStubMode::Result;
        g_strCommandMessages.clear();
    }

    void testStubsThroughEndpoint()
    {
        CMcpTestClient client(m_nPort);
        const std::string strSession = "Mcp-Session-Id: " + OpenSession(client) + "\r\n";
        int nFamilies = 0;
        const QStringList handled = McpHandledToolNames();
        for (const SMcpStubTool& tool : g_mcpStubTools) {
            const SMcpToolEntry* pEntry = CMcpTools::FindTool(QString::fromUtf16(tool.pszName));
            if (!pEntry)
                continue;
            ++nFamilies;
            // A tool with its real handler is tested through the endpoint by its own suite.
            if (handled.contains(pEntry->strName))
                continue;
            const std::string strName = Utf8(tool.pszName);
            const std::string strCall = CallOf(strName, tool.pszArguments);

            g_stubMode = EStubMode::BadOutput;
            const CMcpJson bad = Exchange(client, strCall, strSession);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, -32603, bad.at("error").at("code").as_integer());
            CheckCode(strName, bad.at("error").at("data").at("code").as_string(), "output_schema_violation");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, strName, bad.at("error").at("data").at("field").as_string());

            g_stubMode = EStubMode::RolledBack;
            CheckRolledBack(strName, Exchange(client, strCall, strSession), CMcpText::Format(34250, strName.c_str()));
            g_stubMode = EStubMode::RolledBackWithTexts;
            CheckRolledBack(strName, Exchange(client, strCall, strSession),
                            CMcpText::Format(34251, strName.c_str(), g_strCollected));

            for (const auto& [pszTool, pszResult] : g_validResults) {
                if (QStringView(pszTool) != QStringView(tool.pszName))
                    continue;
                g_stubMode = EStubMode::Result;
                g_stubResult = J(pszResult);
                const CMcpJson result = Exchange(client, strCall, strSession).at("result");
                CPPUNIT_ASSERT_MESSAGE(strName, !result.at("isError").as_bool());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, g_stubResult.serialize(),
                                             result.at("structuredContent").serialize());
            }

            // Read-only: a writing tool is refused before its handler runs; a reading one runs.
            g_settings.Mcp.bReadOnly = 1;
            g_stubMode = EStubMode::RolledBack;
            const int nRuns = g_stubRuns[pEntry->strName];
            const CMcpJson readOnly = Exchange(client, strCall, strSession).at("result");
            g_settings.Mcp.bReadOnly = 0;
            CPPUNIT_ASSERT_MESSAGE(strName, readOnly.at("isError").as_bool());
            const bool bWriting = pEntry->access == mcpAccessWrite;
            CheckCode(strName, readOnly.at("_meta").at("errorCode").as_string(),
                      bWriting ? "read_only_mode" : "conflict_rolled_back");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, nRuns + (bWriting ? 0 : 1), g_stubRuns[pEntry->strName]);
        }
        // At least the four project families are always in the table.
        CPPUNIT_ASSERT(nFamilies >= 4);
    }

    void testHeldBackAnsweredAsUnknown()
    {
        const QStringList heldBack = CMcpTools::HeldBackTools();
        CMcpTestClient client(m_nPort);
        const std::string strSession = "Mcp-Session-Id: " + OpenSession(client) + "\r\n";
        // Any row still without a handler is answered as an unknown tool.
        if (!heldBack.isEmpty()) {
            const CMcpJson answer = Exchange(client, CallOf(heldBack.first().toStdString(), "{}"), strSession);
            CPPUNIT_ASSERT_EQUAL(-32602, answer.at("error").at("code").as_integer());
            CheckCode("held back", answer.at("error").at("data").at("code").as_string(), "unknown_tool");
        }
        const CMcpJson listed =
            Exchange(client, R"({"jsonrpc":"2.0","id":3,"method":"tools/list"})", strSession).at("result").at("tools");
        for (const CMcpJson& tool : listed.as_array())
            CPPUNIT_ASSERT(!heldBack.contains(McpQString(tool.at("name").as_string())));
    }

private:
    static std::string OpenSession(CMcpTestClient& client)
    {
        const SMcpHttpAnswer answer = client.Exchange(
            McpPost(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})"));
        const std::string strId = answer.Header("Mcp-Session-Id");
        client.Exchange(
            McpPost(R"({"jsonrpc":"2.0","method":"notifications/initialized"})", "Mcp-Session-Id: " + strId + "\r\n"));
        return strId;
    }

    static CMcpJson Exchange(CMcpTestClient& client, const std::string& strBody, const std::string& strSession)
    {
        SMcpHttpAnswer answer;
        CPPUNIT_ASSERT(McpRunClient([&] { answer = client.Exchange(McpPost(strBody, strSession)); }));
        CPPUNIT_ASSERT_EQUAL(200, answer.nStatus);
        return J(answer.strBody.c_str());
    }

    static void CheckCode(const std::string& strName, const std::string& strCode, const char* pszExpected)
    {
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, std::string(pszExpected), strCode);
        CPPUNIT_ASSERT_MESSAGE(strName, CMcpError::IsKnown(McpQString(strCode)));
    }

    static void CheckRolledBack(const std::string& strName, const CMcpJson& answer, const QString& strMessage)
    {
        const CMcpJson& result = answer.at("result");
        CPPUNIT_ASSERT_MESSAGE(strName, result.at("isError").as_bool());
        CheckCode(strName, result.at("_meta").at("errorCode").as_string(), "conflict_rolled_back");
        const QString strText = McpQString(result.at("content").at(0).at("text").as_string());
        CPPUNIT_ASSERT_MESSAGE(strName + ": " + strText.toStdString(), strText.contains(strMessage));
        CPPUNIT_ASSERT_MESSAGE(strName, !strMessage.startsWith(u"<IDS"));
    }

    CHost m_host;
    QString m_strSavedKey;
    unsigned m_nPort = 0;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpToolStubTest, "McpLayer");
