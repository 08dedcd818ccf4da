#include "McpTestClient.h"
#include "McpTestJson.h"
#include "tests/document/DocumentFixture.h"

#include "BaseMcp/McpDialogObserver.h"
#include "BaseMcp/McpHost.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpServer.h"
#include "BaseMcp/McpTools.h"
#include "foundation/McpCallState.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"

#include <cppunit/extensions/HelperMacros.h>

#include <atomic>

#include <QEventLoop>
#include <QTimer>

namespace
{
bool g_bObserverInstalled = false;
int g_nAutoCloseMode = -1;
// Set by a test that lets the box stand until another call has been answered.
std::atomic<bool> g_bHoldBox{false};

// Stands for a message box: shows through the installed observer, stands in a nested
// event loop for 1.2 s (or, held, until released) and is answered "yes" by its timer.
void ShowBox(CKalmoroDoc*, SMcpRequest* pRequest)
{
    g_bObserverInstalled = g_pMessageBoxObserver == &g_mcpDialogObserver && g_bMcpDialogRecording == 1;
    g_nAutoCloseMode = g_nMessageBoxAutoCloseMode;
    if (g_pMessageBoxObserver) {
        g_pMessageBoxObserver->OnShow(QStringLiteral("Velmorax"), QStringLiteral("Save?"), {IDYES, IDNO},
                                      {QStringLiteral("&Yes"), QStringLiteral("&No")}, g_nMessageBoxAutoCloseSeconds);
        QEventLoop loop;
        QTimer::singleShot(1200, &loop, &QEventLoop::quit);
        loop.exec();
        // A bounded wait: the releasing test fails on its own if it never releases.
        for (int n = 0; g_bHoldBox && n < 6000; ++n) {
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
        g_pMessageBoxObserver->OnClose(IDYES, true, 1200);
    }
    pRequest->result = CMcpJson::object();
}

void Quick(CKalmoroDoc*, SMcpRequest* pRequest)
{
    pRequest->result = CMcpJson::object();
}

void RegisterRecordingTools(CMcpToolTable& table)
{
    McpRegisterTool(table, u"test_box_write", mcpAccessWrite, 0, ShowBox, u"Box", u"d", CMcpJson::object(),
                    McpSchemaRequired(), CMcpJson::object(), CMcpJson::null());
    McpRegisterTool(table, u"test_quick", mcpAccessRead, 0, Quick, u"Quick", u"d", CMcpJson::object(),
                    McpSchemaRequired(), CMcpJson::object(), CMcpJson::null());
}

const struct SRegistrar {
    SRegistrar() { CMcpTools::AddToolBuilder(RegisterRecordingTools); }
} g_registrar;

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

std::string Session(CMcpTestClient& client)
{
    const SMcpHttpAnswer answer = client.Exchange(
        McpPost(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18"}})"));
    const std::string strId = answer.Header("Mcp-Session-Id");
    client.Exchange(McpPost(R"({"jsonrpc":"2.0","method":"notifications/initialized"})", "Mcp-Session-Id: " + strId + "\r\n"));
    return strId;
}

std::string CallOf(const char* pszTool, int nId)
{
    return R"({"jsonrpc":"2.0","id":)" + std::to_string(nId) + R"(,"method":"tools/call","params":{"name":")" + pszTool
         + R"(","arguments":{}}})";
}
} // namespace

class CMcpRecordingTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpRecordingTest);
    CPPUNIT_TEST(testRecordedBoxAndDialogOpen);
    CPPUNIT_TEST(testOtherSessionRecordsNothing);
    CPPUNIT_TEST(testButtonNames);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_strSavedKey = g_settings.Mcp.strApiKey;
        g_settings.Mcp.strApiKey = QStringLiteral("k3y");
        CMcpServer::SetHost(&m_host);
        CPPUNIT_ASSERT(CMcpServer::Start(0, true));
    }

    void tearDown() override
    {
        CMcpServer::Stop();
        CMcpServer::SetHost(nullptr);
        CMcpTools::DialogModeSet(SMcpDialogMode());
        g_settings.Mcp.strApiKey = m_strSavedKey;
    }

    // A box of a recorded call is reported with its answer; a call from another connection
    // meanwhile is answered at once with "dialog_open" and the seconds left, rounded up;
    // scope "next" ends with the writing call.
    void testRecordedBoxAndDialogOpen()
    {
        CMcpTestClient first(CMcpServer::GetPort()), second(CMcpServer::GetPort());
        const std::string strSession = Session(first);
        const std::string strOther = Session(second);
        SMcpDialogMode mode;
        mode.bVisible = true;
        // Long enough that the other call still finds seconds left on a busy machine.
        mode.nAutoCloseSeconds = 30;
        mode.bAutoAnswerEnter = true;
        mode.strSessionId = QString::fromStdString(strSession);
        CMcpTools::DialogModeSet(mode);
        SMcpHttpAnswer boxed, refused;
        bool bBoxOpened = false;
        g_bHoldBox = true;
        CPPUNIT_ASSERT(McpRunClient([&] {
            std::thread caller([&] {
                boxed = first.Exchange(McpPost(CallOf("test_box_write", 2), "Mcp-Session-Id: " + strSession + "\r\n"));
            });
            // The other call goes out once the box stands, however long the first call takes to show it.
            for (int n = 0; n < 6000 && !bBoxOpened; ++n) {
                bBoxOpened = CMcpTools::DialogOpenUntil() != 0;
                if (!bBoxOpened)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (bBoxOpened)
                refused = second.Exchange(McpPost(CallOf("test_quick", 3), "Mcp-Session-Id: " + strOther + "\r\n"));
            g_bHoldBox = false;
            caller.join();
        }));
        CPPUNIT_ASSERT(bBoxOpened);
        CPPUNIT_ASSERT(g_bObserverInstalled);
        CPPUNIT_ASSERT_EQUAL(2, g_nAutoCloseMode);
        const CMcpJson refusal = J(refused.strBody.c_str()).at("result");
        CPPUNIT_ASSERT_EQUAL(std::string("dialog_open"), refusal.at("_meta").at("errorCode").as_string());
        const int nRemaining = refusal.at("_meta").at("remainingSeconds").as_integer();
        CPPUNIT_ASSERT(nRemaining >= 1 && nRemaining <= 30);
        const CMcpJson result = J(boxed.strBody.c_str()).at("result");
        CPPUNIT_ASSERT(!result.at("isError").as_bool());
        const CMcpJson& dialog = result.at("_meta").at("dialogs").at(0);
        CPPUNIT_ASSERT_EQUAL(std::string("Save?"), dialog.at("text").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("yes"), dialog.at("answer").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("timer"), dialog.at("answeredBy").as_string());
        CPPUNIT_ASSERT_EQUAL(30, dialog.at("autoCloseSeconds").as_integer());
        CPPUNIT_ASSERT_EQUAL(std::string(R"([{"id":"yes","label":"Yes"},{"id":"no","label":"No"}])"),
                             dialog.at("buttons").serialize());
        // Everything put back; scope "next" is used up by the writing call.
        CPPUNIT_ASSERT_EQUAL(quint64(0), CMcpTools::DialogOpenUntil());
        CPPUNIT_ASSERT(g_pMessageBoxObserver == nullptr);
        CPPUNIT_ASSERT_EQUAL(0, g_nMessageBoxAutoCloseMode);
        CPPUNIT_ASSERT_EQUAL(0, g_bMcpDialogRecording);
        CPPUNIT_ASSERT(!CMcpTools::DialogModeGet().bVisible);
    }

    void testOtherSessionRecordsNothing()
    {
        CMcpTestClient client(CMcpServer::GetPort());
        const std::string strSession = Session(client);
        SMcpDialogMode mode;
        mode.bVisible = true;
        mode.bScopeSession = true;
        mode.strSessionId = QStringLiteral("someone else");
        CMcpTools::DialogModeSet(mode);
        SMcpHttpAnswer answer;
        CPPUNIT_ASSERT(McpRunClient(
            [&] { answer = client.Exchange(McpPost(CallOf("test_box_write", 4), "Mcp-Session-Id: " + strSession + "\r\n")); }));
        CPPUNIT_ASSERT(!g_bObserverInstalled);
        CPPUNIT_ASSERT(!J(answer.strBody.c_str()).at("result").has_field("_meta"));
        CMcpTools::DialogModeReset(QString::fromStdString(strSession));
        CPPUNIT_ASSERT(CMcpTools::DialogModeGet().bVisible);
        CMcpTools::DialogModeReset(QStringLiteral("someone else"));
        CPPUNIT_ASSERT(!CMcpTools::DialogModeGet().bVisible);
        CPPUNIT_ASSERT_EQUAL(10, CMcpTools::DialogModeGet().nAutoCloseSeconds);
    }

    void testButtonNames()
    {
        static const struct {
            int nId;
            const char* pszName;
        } cases[] = {{IDOK, "ok"},     {IDCANCEL, "cancel"}, {IDABORT, "abort"}, {IDRETRY, "retry"}, {IDIGNORE, "ignore"},
                     {IDYES, "yes"},   {IDNO, "no"},         {IDHELP, "help"},   {8, "other"},        {0, "other"}};
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszName), Std(McpDialogButtonName(c.nId)));
    }

private:
    CHost m_host;
    QString m_strSavedKey;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpRecordingTest, "McpLayer");
