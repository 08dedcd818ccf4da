#pragma once

// The server tools through the MCP endpoint against the stand-in integration server in its
// own process, logged in as "tester" with the client "MCPTestCase" chosen:
//
//   CMcpSisFixture fx;                         // server, login, client, endpoint
//   CMcpJson r = fx.mcp.Ok("velmorax_folder_sis_list", "{}");
//   fx.Code("velmorax_folder_sis_delete", R"({"folderId":1})", "unknown_id");
#include "McpProjectFixture.h"
#include "tests/PoolCacheFixture.h"
#include "tests/server/SisStandInProcess.h"

#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/files/MapLock.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/ResourceModule.h"
#include "foundation/ServerLockClient.h"
#include "foundation/ServerPoolClient.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "server/ApiClient.h"
#include "server/RestErrorReport.h"
#include "server/RestV2Client.h"
#include "server/SisSession.h"

#include <memory>

// Login dialogs as a suite answers them: every call is counted, none is accepted.
class CCountingLoginUi : public CServerLoginUi
{
public:
    CCountingLoginUi() : m_pPrevious(SetServerLoginUi(this)) {}
    ~CCountingLoginUi() override { SetServerLoginUi(m_pPrevious); }
    bool RunLoginDialog(QString&, QString&, QString&) override
    {
        ++m_nCalls;
        return false;
    }
    void ShowLoginError(const QString&) override { ++m_nCalls; }
    bool RunClientDialog(bool) override
    {
        ++m_nCalls;
        return false;
    }
    int m_nCalls = 0;

private:
    CServerLoginUi* m_pPrevious;
};

class CMcpSisFixture
{
public:
    // bSeeds: the stand-in holds the seeds of tests/data/server/seeds (their users, rights
    // and folders) instead of its built-in seed.
    explicit CMcpSisFixture(bool bSeeds = false) : m_pServer(StartServer(bSeeds))
    {
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        g_strWebUrl = m_pServer->BaseUrl();
        g_strUserName = QStringLiteral("tester");
        g_strPassword = m_pServer->Password();
        g_strJwtToken.clear();
        g_nClientId = -1;
        g_bServerInfoShown = true;
        g_restClient.m_strAcceptLanguage = QStringLiteral("en");
        g_bSuppressRestErrorBox = true;
        m_strSavedPool = g_reference.m_pXmlDocument.GetXml();
        const std::unique_ptr<CResourceReference> pPool = LoadPoolCacheFixture();
        g_reference.m_pXmlDocument.LoadXml(pPool->m_pXmlDocument.GetXml());
        g_reference.BuildCaches();
        g_reference.m_nClientId = -1;
        DBInitClient();
        CPPUNIT_ASSERT(DBLogin(false));
        m_nClientId = ClientId("MCPTestCase");
        m_nOtherClientId = ClientId("APITestCase");
        g_nClientId = m_nClientId;
        m_nRootFolderId = FolderId(bSeeds ? u"MCP" : u"Projekte");
        g_strLastRestError = QStringLiteral("desktop text");
    }

    ~CMcpSisFixture()
    {
        // The document's server locks go back while the server clients are still registered.
        mcp.doc.doc.m_pLock->Unlock();
        mcp.doc.doc.m_mapProjectLock.RemoveAllDelete();
        if (m_strSavedPool.isEmpty()) {
            g_reference.m_pXmlDocument = CXmlDocument::Create();
            InitDocumentXML(g_reference.m_pXmlDocument);
        } else {
            g_reference.m_pXmlDocument.LoadXml(m_strSavedPool);
        }
        g_reference.BuildCaches();
        g_reference.m_nClientId = -1;
        g_reference.m_nVersionId = -1;
        g_reference.m_strClientName.clear();
        g_bSuppressRestErrorBox = false;
        SetServerDocumentClient(nullptr);
        SetServerLockClient(nullptr);
        SetServerPoolClient(nullptr);
        g_strWebUrl.clear();
        g_strUserName.clear();
        g_strPassword.clear();
        g_strJwtToken.clear();
        g_strLastRestError.clear();
        g_nClientId = -1;
        m_pServer.reset();
    }
    CMcpSisFixture(const CMcpSisFixture&) = delete;
    CMcpSisFixture& operator=(const CMcpSisFixture&) = delete;

    CSisStandInProcess& Server() { return *m_pServer; }

    // The call fails with the code; its message (the text after the code's line) is returned.
    QString Code(const std::string& strTool, const std::string& strArguments, const char* pszCode)
    {
        const CMcpJson result = mcp.Call(strTool, strArguments);
        const std::string strCase = strTool + " " + strArguments + ": " + result.serialize();
        CPPUNIT_ASSERT_MESSAGE(strCase, result.at("isError").as_bool());
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string(pszCode), result.at("_meta").at("errorCode").as_string());
        // The text starts with the line "errorCode: <code>".
        const QString strText = McpQString(result.at("content").at(0).at("text").as_string());
        return strText.startsWith(u"errorCode: ") ? strText.section(u'\n', 1) : strText;
    }

    // Requests of the method whose path holds the text, since the last ClearLog.
    int Requests(const char* pszMethod, const std::string& strPathPart)
    {
        int nCount = 0;
        for (const web::json::value& entry : m_pServer->Log()) {
            if (entry.at("method").as_string() == pszMethod &&
                entry.at("path").as_string().find(strPathPart) != std::string::npos)
                ++nCount;
        }
        return nCount;
    }

    int ClientId(const char* pszName)
    {
        const CXmlDocument clients = CXmlDocument::Create();
        InitDocumentXML(clients, u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetClients(QStringLiteral("ProjectRead"), clients));
        const CXmlNode client = clients.GetDocumentElement().SelectSingleNode(
            QStringLiteral("client[ @name = '%1' ]").arg(QLatin1String(pszName)));
        CPPUNIT_ASSERT(!client.IsNull());
        return GetAttributIntXML(client, u"id", -1);
    }

    int FolderId(QStringView strName)
    {
        const CXmlDocument folders = CXmlDocument::Create();
        InitDocumentXML(folders, u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, folders));
        const CXmlNode folder =
            folders.SelectSingleNode(QStringLiteral("//folder[ @name = '%1' ]").arg(strName.toString()));
        return folder.IsNull() ? -1 : GetAttributIntXML(folder, u"id", -1);
    }

    CMcpProjectFixture mcp;
    int m_nClientId = -1;
    int m_nOtherClientId = -1;
    int m_nRootFolderId = -1;

private:
    static std::unique_ptr<CSisStandInProcess> StartServer(bool bSeeds)
    {
        // The folder travels in the environment of the process started here.
        if (bSeeds)
            qputenv("SIS_STANDIN_SEEDS",
                    (qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/server/seeds")).toUtf8());
        std::unique_ptr<CSisStandInProcess> pServer = std::make_unique<CSisStandInProcess>();
        if (bSeeds)
            qunsetenv("SIS_STANDIN_SEEDS");
        return pServer;
    }

    std::unique_ptr<CSisStandInProcess> m_pServer;
    QString m_strSavedPool;
};
