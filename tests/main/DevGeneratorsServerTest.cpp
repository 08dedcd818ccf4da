// The portfolio generator with a pool of the integration server, against the stand-in
// server: department and year folders below the first folder, generated projects uploaded
// into the year folders, the portfolio of the departments and one summary project per
// project number of a department.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/DevGenerators.h"
#include "dialogs/GenerateModelDialog.h"
#include "dialogs/GeneratePortfolioDialog.h"
#include "foundation/McpCallState.h"
#include "foundation/ResourceModule.h"
#include "foundation/ServerLockClient.h"
#include "foundation/ServerPoolClient.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlHelpers.h"
#include "server/ApiClient.h"
#include "server/RestErrorReport.h"
#include "server/RestV2Client.h"
#include "server/SisSession.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/server/SisStandInProcess.h"

#include <cppunit/extensions/HelperMacros.h>

#include <memory>

class CDevGeneratorsServerTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDevGeneratorsServerTest);
    CPPUNIT_TEST(testPortfolioOnTheServer);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        m_pServer = std::make_unique<CSisStandInProcess>();
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        g_strWebUrl = m_pServer->BaseUrl();
        g_strUserName = QStringLiteral("tester");
        g_strPassword = m_pServer->Password();
        g_strJwtToken.clear();
        g_nClientId = -1;
        g_bServerInfoShown = true;
        g_restClient.m_strAcceptLanguage = QStringLiteral("en");
        g_bSuppressRestErrorBox = false;
        DBInitClient();
        CPPUNIT_ASSERT(DBLogin(false));
        const CXmlDocument clients = CXmlDocument::Create();
        InitDocumentXML(clients, u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetClients(QStringLiteral("ProjectRead"), clients));
        const CXmlNode client = clients.GetDocumentElement().SelectSingleNode(u"client[ @name = 'APITestCase' ]");
        CPPUNIT_ASSERT(!client.IsNull());
        m_nClientId = GetAttributIntXML(client, u"id", -1);
        g_nClientId = m_nClientId;
    }

    void tearDown() override
    {
        SetServerDocumentClient(nullptr);
        SetServerLockClient(nullptr);
        SetServerPoolClient(nullptr);
        g_strWebUrl.clear();
        g_strUserName.clear();
        g_strPassword.clear();
        g_strJwtToken.clear();
        g_nClientId = -1;
        m_pServer.reset();
    }

    // Two projects of one department and year: folders "Abteilung 1" and "1.<year>", the two
    // projects in the year folder, "Portfolio 1" over the department folder, summary
    // projects "Autrag 1" and "Autrag 2" with one project each.
    void testPortfolioOnTheServer()
    {
        CMainFixture fx;
        CRecordingMessageBoxPresenter boxes;
        CKalmoroDoc* pDoc = fx.OpenNew();
        CResourceReference* pPool = pDoc->m_pBase->m_pMainPack->GetReference();
        const int nSavedClient = pPool->m_nClientId;
        pPool->m_nClientId = m_nClientId;
        CDevGenerators generators(pDoc);
        CGeneratePortfolioDialog portfolio;
        portfolio.Preset();
        portfolio.m_nDepartments = 1;
        portfolio.m_nYears = 1;
        portfolio.m_nProjects = 2;
        CGenerateModelDialog model;
        model.PresetPortfolio();
        model.m_nCount = 5;
        model.m_nPackLevels = 0;
        model.m_bTestMode = 0;
        CDevGenerators::Seed(5);
        const bool bMade = generators.GeneratePortfolio(portfolio, model, QString(), nullptr);
        pPool->m_nClientId = nSavedClient;
        CPPUNIT_ASSERT(bMade);

        const int nYear = QDateTime::currentDateTimeUtc().date().year();
        const CXmlDocument folders = CXmlDocument::Create();
        InitDocumentXML(folders, u"folders");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), m_nClientId, folders, true));
        const CXmlNode root = folders.GetDocumentElement();
        const CXmlNode department = root.SelectSingleNode(u"//folder[ @name = 'Abteilung 1' ]");
        CPPUNIT_ASSERT(!department.IsNull());
        const CXmlNode year = department.SelectSingleNode(QStringLiteral("folder[ @name = '1.%1' ]").arg(nYear));
        CPPUNIT_ASSERT(!year.IsNull());
        const CXmlNodeList projects = year.SelectNodes(u"project");
        CPPUNIT_ASSERT_EQUAL(2, projects.GetLength());
        QStringList listNames;
        QStringList listIds;
        for (const CXmlNode project : projects) {
            listNames.append(project.GetAttribute(u"name"));
            listIds.append(project.GetAttribute(u"id"));
        }
        listNames.sort();
        CPPUNIT_ASSERT(listNames == QStringList({QStringLiteral("Projekt 0001"), QStringLiteral("Projekt 0002")}));

        const CXmlDocument portfolios = CXmlDocument::Create();
        InitDocumentXML(portfolios, u"portfolios");
        CPPUNIT_ASSERT(g_apiClient.GetPortfolios(QStringLiteral("ProjectRead"), m_nClientId, -1, false, portfolios));
        const CXmlNode first = portfolios.GetDocumentElement().SelectSingleNode(u"portfolio[ @name = 'Portfolio 1' ]");
        CPPUNIT_ASSERT(!first.IsNull());
        CPPUNIT_ASSERT_EQUAL(department.GetAttribute(u"id"), first.GetAttribute(u"idrefs_folder").simplified());
        QStringList listSummary;
        for (int m = 1; m <= 2; ++m) {
            const CXmlNode summary = portfolios.GetDocumentElement().SelectSingleNode(
                QStringLiteral("portfolio[ @name = 'Autrag %1' ]").arg(m));
            CPPUNIT_ASSERT_MESSAGE(std::to_string(m), !summary.IsNull());
            listSummary.append(summary.GetAttribute(u"idrefs_project").simplified());
        }
        listSummary.sort();
        listIds.sort();
        CPPUNIT_ASSERT_EQUAL(listIds.join(u','), listSummary.join(u','));
        CPPUNIT_ASSERT_EQUAL(0, g_bSuppressMessageBoxes);
    }

private:
    std::unique_ptr<CSisStandInProcess> m_pServer;
    int m_nClientId = -1;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDevGeneratorsServerTest, "DevCommands");
