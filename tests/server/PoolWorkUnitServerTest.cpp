#include "SisStandInProcess.h"

#include "server/ApiClient.h"
#include "server/RestErrorReport.h"
#include "server/RestV2Client.h"
#include "server/SisSession.h"

#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpPoolWorkUnit.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/tools/McpPoolToolHandlers.h"

#include "foundation/McpText.h"
#include "foundation/ResourceModule.h"
#include "foundation/ServerLockClient.h"
#include "foundation/ServerPoolClient.h"
#include "foundation/SilentMode.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlHelpers.h"

#include "tests/RecordingMessageBoxPresenter.h"

#include <cppunit/extensions/HelperMacros.h>

// The unit of work on a pool kept on the stand-in integration server.
namespace
{
SMcpRequest Call(PfnMcpToolHandler pfnHandler, const char* pszArguments)
{
    SMcpRequest request;
    request.arguments = CMcpJson::parse(std::string(pszArguments));
    pfnHandler(nullptr, &request);
    return request;
}

bool IsMessage(const SMcpRequest& request, unsigned nId)
{
    return request.strError == CMcpText::Load(nId);
}
} // namespace

class CPoolWorkUnitServerTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPoolWorkUnitServerTest);
    CPPUNIT_TEST(testUnitOfWorkOnServerPool);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        g_bSilent = 1;
        m_pServer = std::make_unique<CSisStandInProcess>();
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        m_pPresenter = std::make_unique<CRecordingMessageBoxPresenter>();
        g_strWebUrl = m_pServer->BaseUrl();
        g_strUserName = QStringLiteral("tester");
        g_strPassword = m_pServer->Password();
        g_strJwtToken.clear();
        g_nClientId = -1;
        g_bServerInfoShown = true;
        g_restClient.m_strAcceptLanguage = QStringLiteral("en");
        g_bSuppressRestErrorBox = true;
        DBInitClient();
        const CXmlDocument clients = CXmlDocument::Create();
        InitDocumentXML(clients, u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetClients(QStringLiteral("ReferenceRead"), clients));
        const CXmlNode client = clients.GetDocumentElement().SelectSingleNode(u"client[ @name = 'APITestCase' ]");
        CPPUNIT_ASSERT(!client.IsNull());
        g_nClientId = GetAttributIntXML(client, u"id", -1);
    }

    void tearDown() override
    {
        McpPoolWorkUnitDiscard();
        g_reference.m_lock.Unlock();
        g_reference.m_nClientId = -1;
        g_reference.m_strFileName.clear();
        g_bSuppressRestErrorBox = false;
        SetServerLockClient(nullptr);
        SetServerPoolClient(nullptr);
        g_strWebUrl.clear();
        g_strUserName.clear();
        g_strPassword.clear();
        g_strJwtToken.clear();
        g_nClientId = -1;
        m_pPresenter.reset();
        m_pServer.reset();
    }

    // A save uploads one new version however many changes the unit holds, and a second save
    // of the unit is not taken for a change made outside; another user's pool lock refuses
    // the unit; another user's upload refuses the save.
    void testUnitOfWorkOnServerPool()
    {
        CPPUNIT_ASSERT(g_reference.LoadFromServer(g_nClientId));
        const int nVersion = g_reference.m_nVersionId;
        CPPUNIT_ASSERT(Call(McpToolPoolEditOpen, "{}").strError.isEmpty());
        for (int n = 0; n < 3; ++n) {
            const std::string strCall = R"({"type":"role","fields":{"group":"Server","code":"S)" + std::to_string(n) + "\"}}";
            CPPUNIT_ASSERT(Call(McpToolResourceCreate, strCall.c_str()).strError.isEmpty());
        }
        m_pServer->ClearLog();
        const SMcpRequest saved = Call(McpToolPoolEditSave, "{}");
        int nUploads = 0;
        for (const web::json::value& entry : m_pServer->Log()) {
            const std::string strPath = entry.at("path").as_string();
            if (entry.at("method").as_string() == "POST" && strPath.size() > 10 &&
                strPath.compare(strPath.size() - 10, 10, "/reference") == 0)
                ++nUploads;
        }
        CPPUNIT_ASSERT_EQUAL(1, nUploads);
        CPPUNIT_ASSERT_MESSAGE(saved.strError.toStdString(), saved.strError.isEmpty());
        CPPUNIT_ASSERT_EQUAL(std::string("sis"), saved.result.at("source").as_string());
        const int nSaved = saved.result.at("versionId").as_integer();
        CPPUNIT_ASSERT(nSaved > nVersion);
        // The pool in use carries the version the upload made, the newest on the server.
        CPPUNIT_ASSERT(!g_apiClient.IsUpdatedReference(g_nClientId, nSaved));
        CPPUNIT_ASSERT_EQUAL(nSaved, g_reference.m_nVersionId);
        // The unit saves again without counting its own upload as a change from outside.
        const SMcpRequest again = Call(McpToolPoolEditSave, "{}");
        CPPUNIT_ASSERT_MESSAGE(again.strError.toStdString(), again.strError.isEmpty());
        CPPUNIT_ASSERT(Call(McpToolPoolEditClose, "{}").strError.isEmpty());

        // Another user holds the pool lock.
        CRestV2Client second;
        second.Init(m_pServer->BaseUrl(), QString());
        second.Login(QStringLiteral("tester2"), m_pServer->Password2());
        CPPUNIT_ASSERT_NO_THROW(second.LockReference(g_nClientId)); // the closed unit left no lock
        CPPUNIT_ASSERT(IsMessage(Call(McpToolPoolEditOpen, "{}"), 34439));
        CPPUNIT_ASSERT(!McpPoolWorkCopy());
        // Another user's upload after this program loaded the pool refuses the save.
        CXmlDocument pool = CXmlDocument::Create();
        InitDocumentXML(pool);
        second.GetReference(g_nClientId, pool);
        second.PostReference(g_nClientId, pool.AsNode());
        second.UnlockReference(g_nClientId);
        CPPUNIT_ASSERT(Call(McpToolPoolEditOpen, "{}").strError.isEmpty());
        CPPUNIT_ASSERT(IsMessage(Call(McpToolPoolEditSave, "{}"), 34441));
        CPPUNIT_ASSERT(Call(McpToolPoolEditClose, "{}").strError.isEmpty());
    }

private:
    std::unique_ptr<CSisStandInProcess> m_pServer;
    std::unique_ptr<CRecordingMessageBoxPresenter> m_pPresenter;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPoolWorkUnitServerTest, "Server");
