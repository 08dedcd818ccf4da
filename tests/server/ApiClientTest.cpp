#include "SisStandInProcess.h"

#include "server/ApiClient.h"
#include "server/RestErrorReport.h"
#include "server/RestHttpError.h"
#include "server/RestV2Client.h"
#include "server/SisSession.h"
#include "server/DmsDocuments.h"

#include "BaseCalss/model/ArrayDBDocument.h"
#include "BaseCalss/model/DmsDocument.h"
#include "BaseCalss/pool/ResourceReference.h"

#include "foundation/McpCallState.h"
#include "foundation/ResourceModule.h"
#include "foundation/ResourceStrings.h"
#include "foundation/ServerLockClient.h"
#include "foundation/ServerPoolClient.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlHelpers.h"
#include "platform/MemFile.h"

#include "tests/RecordingMessageBoxPresenter.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QRegularExpression>

#include <functional>
#include <random>

namespace
{
std::string Std(const QString& strText)
{
    return strText.toStdString();
}

// Stands in for the login dialog: answers with fixed values, counts its showings.
class CRecordingLoginUi : public CServerLoginUi
{
public:
    bool RunLoginDialog(QString& strWebUrl, QString& strUserName, QString& strPassword) override
    {
        ++m_nDialogs;
        if (!m_bAnswerOk)
            return false;
        strWebUrl = m_strWebUrl;
        strUserName = m_strUserName;
        strPassword = m_strPassword;
        return true;
    }
    void ShowLoginError(const QString& strText) override { m_errors.append(strText); }
    bool RunClientDialog(bool bAutoPick) override
    {
        ++m_nClientDialogs;
        if (m_nChosenClient < 0)
            return false;
        g_nClientId = m_nChosenClient;
        return true;
    }

    int m_nDialogs = 0;
    int m_nClientDialogs = 0;
    int m_nChosenClient = -1;
    bool m_bAnswerOk = false;
    QString m_strWebUrl;
    QString m_strUserName;
    QString m_strPassword;
    QStringList m_errors;
};

CXmlDocument NewDocument(const char16_t* pszRoot = nullptr)
{
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, pszRoot ? QStringView(pszRoot) : QStringView());
    return document;
}

int IdOf(const CXmlDocument& document, const QString& strXPath)
{
    const CXmlNode node = document.GetDocumentElement().SelectSingleNode(strXPath);
    return node ? GetAttributIntXML(node, u"id", 0) : -1;
}

// The attributes of an element as "name=value;" in document order.
std::string Attributes(const CXmlNode& element)
{
    std::string strText;
    const CXmlNodeList attributes = element.GetAttributes();
    for (int i = 0; i < attributes.GetLength(); ++i)
        strText += Std(attributes.GetItem(i).GetNodeName()) + "=" + Std(attributes.GetItem(i).GetText()) + ";";
    return strText;
}

// The plain fields of a multipart body as "name=value;" in their order (the file part left out).
std::string FormFields(const std::string& strBody)
{
    std::string strText;
    const QRegularExpression field(QStringLiteral("name=\"([^\"]+)\"\r\n\r\n([^\r]*)\r\n"));
    for (const QRegularExpressionMatch& match : field.globalMatch(QString::fromStdString(strBody)))
        strText += Std(match.captured(1)) + "=" + Std(match.captured(2)) + ";";
    return strText;
}

// The folder elements under a node as "name(children)", siblings separated by a blank.
std::string FolderTree(const CXmlNode& parent)
{
    std::string strText;
    const CXmlNodeList folders = parent.SelectNodes(u"folder");
    for (int i = 0; i < folders.GetLength(); ++i) {
        const CXmlNode folder = folders.GetItem(i);
        const std::string strChildren = FolderTree(folder);
        strText += (strText.empty() ? "" : " ") + Std(GetAttributStringXML(folder, u"name")) +
                   (strChildren.empty() ? "" : "(" + strChildren + ")");
    }
    return strText;
}
} // namespace

// The server operations against the stand-in server, logged in through the session layer
// as the program is.
class CApiClientTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CApiClientTest);
    CPPUNIT_TEST(testClientsAndSettings);
    CPPUNIT_TEST(testFolderTree);
    CPPUNIT_TEST(testFolderPlacementOnGeneratedTrees);
    CPPUNIT_TEST(testProjects);
    CPPUNIT_TEST(testPortfolioLifecycle);
    CPPUNIT_TEST(testPartialLock);
    CPPUNIT_TEST(testLinksAndPool);
    CPPUNIT_TEST(testDocuments);
    CPPUNIT_TEST(testServerPool);
    CPPUNIT_TEST(testBadAnswers);
    CPPUNIT_TEST(testSessionDuringMcpCall);
    CPPUNIT_TEST(testLoginAndSnapshot);
    CPPUNIT_TEST(testClientChoice);
    CPPUNIT_TEST(testSingleValueAnswers);
    CPPUNIT_TEST(testListAnswers);
    CPPUNIT_TEST(testFolderListsPlacedInListOrder);
    CPPUNIT_TEST(testPortfolioRequestsAndAnswers);
    CPPUNIT_TEST(testBulkUploadErrorsAndVersions);
    CPPUNIT_TEST(testLockConflictTexts);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        m_pServer = std::make_unique<CSisStandInProcess>();
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        m_pPresenter = std::make_unique<CRecordingMessageBoxPresenter>();
        m_pPreviousUi = SetServerLoginUi(&m_loginUi);
        g_strWebUrl = m_pServer->BaseUrl();
        g_strUserName = QStringLiteral("tester");
        g_strPassword = m_pServer->Password();
        g_strJwtToken.clear();
        g_nClientId = -1;
        g_bServerInfoShown = true;
        g_restClient.m_strAcceptLanguage = QStringLiteral("en");
        DBInitClient();
        const CXmlDocument clients = NewDocument(u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetClients(QStringLiteral("ReferenceRead"), clients));
        g_nClientId = IdOf(clients, QStringLiteral("client[ @name = 'APITestCase' ]"));
        CPPUNIT_ASSERT(g_nClientId != -1);
        g_strLastRestError.clear();
        g_strMcpRestError.clear();
    }

    void tearDown() override
    {
        g_reference.m_lock.Unlock();
        g_reference.m_nClientId = -1;
        g_reference.m_strFileName.clear();
        g_bMcpCallRunning = 0;
        g_bSuppressRestErrorBox = false;
        g_restClient.m_reloginHandler = nullptr;
        SetServerLockClient(nullptr);
        SetServerPoolClient(nullptr);
        SetServerLoginUi(m_pPreviousUi);
        g_strWebUrl.clear();
        g_strUserName.clear();
        g_strPassword.clear();
        g_strJwtToken.clear();
        g_nClientId = -1;
        m_pPresenter.reset();
        m_pServer.reset();
    }

    void testClientsAndSettings()
    {
        // The first request met 401 and the handler logged in silently with the stored values.
        CPPUNIT_ASSERT_EQUAL(0, m_loginUi.m_nDialogs);
        CPPUNIT_ASSERT(!g_strJwtToken.isEmpty());
        CPPUNIT_ASSERT_EQUAL(std::string("APITestCase"), Std(g_apiClient.GetClientName(g_nClientId)));
        CPPUNIT_ASSERT_EQUAL(std::string("1"), Std(g_apiClient.GetClientTag(g_nClientId, QStringLiteral("PROJECT_SETTINGS"))));
        CPPUNIT_ASSERT_EQUAL(std::string("21"), Std(g_apiClient.GetPresetShiftDeep()));
        const CXmlDocument config = NewDocument(u"config");
        CPPUNIT_ASSERT(g_apiClient.SetConfig(g_nClientId, config));
        CPPUNIT_ASSERT(g_apiClient.SetFavorites(g_nClientId, config));
        for (int nSignature = 0; nSignature < 6; ++nSignature)
            CPPUNIT_ASSERT(g_apiClient.SetSignature(g_nClientId, nSignature, QStringLiteral("<signature/>")));
        CPPUNIT_ASSERT(m_pPresenter->m_requests.isEmpty());
        // A failing tag read gives "1" after its report.
        g_bSuppressRestErrorBox = true;
        CPPUNIT_ASSERT_EQUAL(std::string("1"), Std(g_apiClient.GetClientTag(999999999, QStringLiteral("T"))));
        CPPUNIT_ASSERT(g_strLastRestError.contains(QLatin1String("999999999")));
        CPPUNIT_ASSERT(g_apiClient.GetClientName(999999999).isEmpty());
    }

    void testFolderTree()
    {
        const CXmlDocument folders = NewDocument(u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, folders));
        const int nParent = IdOf(folders, QStringLiteral("//folder"));
        const int nFirst = g_apiClient.CreateFolderCall(QStringLiteral("DelMeFolder1"), g_nClientId, nParent, -1);
        const int nSecond = g_apiClient.CreateFolderCall(QStringLiteral("NewFolder2"), g_nClientId, nParent, -1);
        CPPUNIT_ASSERT(nFirst != -1 && nSecond != -1);
        CPPUNIT_ASSERT(g_apiClient.MoveFolderToFirstChildOf(g_nClientId, nParent, nSecond));
        CPPUNIT_ASSERT(g_apiClient.MoveFolderToLastChildOf(g_nClientId, nParent, nSecond));
        CPPUNIT_ASSERT(g_apiClient.MoveFolderToPrevSiblingOf(g_nClientId, nFirst, nSecond));
        CPPUNIT_ASSERT(g_apiClient.MoveFolderToNextSiblingOf(g_nClientId, nFirst, nSecond));
        CPPUNIT_ASSERT(g_apiClient.MoveFolderToFirstChildOf(g_nClientId, nFirst, nSecond));
        CPPUNIT_ASSERT(g_apiClient.RenameFolder(g_nClientId, nSecond, QStringLiteral("RenameFolder2")));
        const CXmlDocument tree = NewDocument(u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, tree));
        const CXmlNode renamed = tree.GetDocumentElement().SelectSingleNode(
            u"folder/folder[ @name = 'DelMeFolder1' ]/folder[ @name = 'RenameFolder2' ]");
        CPPUNIT_ASSERT(renamed);
        CPPUNIT_ASSERT_EQUAL(nParent, GetAttributIntXML(renamed.GetParentNode().GetParentNode(), u"id", 0));
        // The seeded projects sit in their folder.
        CPPUNIT_ASSERT_EQUAL(2, tree.GetDocumentElement().SelectNodes(u"folder/project").GetLength());
        // Without projects only the folders come, in one request.
        m_pServer->ClearLog();
        const CXmlDocument bare = NewDocument(u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, bare, false));
        CPPUNIT_ASSERT_EQUAL(0, bare.GetDocumentElement().SelectNodes(u"//project").GetLength());
        CPPUNIT_ASSERT_EQUAL(size_t(1), m_pServer->Log().size());
        CPPUNIT_ASSERT(g_apiClient.DeleteFolder(g_nClientId, nFirst));
        g_bSuppressRestErrorBox = true;
        CPPUNIT_ASSERT_EQUAL(-1, g_apiClient.CreateFolderCall(QStringLiteral("x"), g_nClientId, 999999999, -1));
        CPPUNIT_ASSERT(!g_apiClient.DeleteFolder(g_nClientId, nFirst));
    }

    // Random trees built by random moves: every folder element sits under the innermost
    // folder whose nested-set bounds enclose it.
    void testFolderPlacementOnGeneratedTrees()
    {
        std::mt19937 generator(1234);
        const CXmlDocument start = NewDocument(u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, start, false));
        std::vector<int> ids{IdOf(start, QStringLiteral("//folder"))};
        const char* arrPositions[] = {"firstChild", "lastChild", "prevSibling", "nextSibling"};
        for (int i = 0; i < 25; ++i)
            ids.push_back(g_apiClient.CreateFolderCall(QStringLiteral("F%1").arg(i), g_nClientId, ids.front(), -1));
        g_bSuppressRestErrorBox = true; // moves into a folder's own subtree are refused
        for (int i = 0; i < 60; ++i) {
            const int nMoved = ids[1 + generator() % (ids.size() - 1)];
            const int nTarget = ids[generator() % ids.size()];
            if (nMoved == nTarget)
                continue;
            switch (generator() % 4) {
            case 0: g_apiClient.MoveFolderToFirstChildOf(g_nClientId, nTarget, nMoved); break;
            case 1: g_apiClient.MoveFolderToLastChildOf(g_nClientId, nTarget, nMoved); break;
            case 2: g_apiClient.MoveFolderToPrevSiblingOf(g_nClientId, nTarget, nMoved); break;
            default: g_apiClient.MoveFolderToNextSiblingOf(g_nClientId, nTarget, nMoved); break;
            }
        }
        (void)arrPositions;
        const CXmlDocument tree = NewDocument(u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, tree));
        const CXmlNodeList all = tree.GetDocumentElement().SelectNodes(u"//folder");
        CPPUNIT_ASSERT_EQUAL(26, all.GetLength());
        for (int i = 0; i < all.GetLength(); ++i) {
            const CXmlNode folder = all.GetItem(i);
            const int nLeft = GetAttributIntXML(folder, u"left", 0);
            const int nRight = GetAttributIntXML(folder, u"right", 0);
            int nInnermost = -1;
            int nBest = 0;
            for (int j = 0; j < all.GetLength(); ++j) {
                const CXmlNode other = all.GetItem(j);
                const int nOtherLeft = GetAttributIntXML(other, u"left", 0);
                if (nOtherLeft < nLeft && GetAttributIntXML(other, u"right", 0) > nRight && nOtherLeft > nBest) {
                    nBest = nOtherLeft;
                    nInnermost = GetAttributIntXML(other, u"id", 0);
                }
            }
            const CXmlNode parent = folder.GetParentNode();
            const int nParentId = parent.GetNodeName() == QLatin1String("folder") ? GetAttributIntXML(parent, u"id", 0) : -1;
            CPPUNIT_ASSERT_EQUAL(nInnermost, nParentId);
        }
    }

    void testProjects()
    {
        const CXmlDocument folders = NewDocument(u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, folders));
        const int nFolderId = IdOf(folders, QStringLiteral("//folder"));
        const int nSourceId = IdOf(folders, QStringLiteral("//project[ @name = 'Project1' ]"));
        const CXmlDocument project = NewDocument();
        CPPUNIT_ASSERT(g_apiClient.GetProject(g_nClientId, nSourceId, -1, project));
        int nCopyId = -1;
        CPPUNIT_ASSERT(g_apiClient.SetProject(g_nClientId, nFolderId, -1, QString(), false, nCopyId, project));
        CPPUNIT_ASSERT(nCopyId != -1 && nCopyId != nSourceId);
        CPPUNIT_ASSERT(g_strRestErrorProject.isEmpty());
        QString strLockError;
        CPPUNIT_ASSERT(g_apiClient.LockProject(g_nClientId, nCopyId, &strLockError));
        CPPUNIT_ASSERT(g_apiClient.GetProject(g_nClientId, nCopyId, -1, project));
        const int nVersionId = GetAttributIntXML(project.GetDocumentElement(), u"version_id", -1);
        int nSameId = nCopyId;
        CPPUNIT_ASSERT(g_apiClient.SetProject(g_nClientId, -1, nVersionId, QStringLiteral("zweite"), false, nSameId, project));
        CPPUNIT_ASSERT_EQUAL(nCopyId, nSameId);
        CPPUNIT_ASSERT(g_apiClient.IsUpdatedProject(g_nClientId, nCopyId, nVersionId));
        CPPUNIT_ASSERT(g_apiClient.UnlockProject(g_nClientId, nCopyId));
        // Another user's upload shows as a newer version.
        const CXmlDocument current = NewDocument();
        CPPUNIT_ASSERT(g_apiClient.GetProject(g_nClientId, nCopyId, -1, current));
        const int nCurrent = GetAttributIntXML(current.GetDocumentElement(), u"version_id", -1);
        CPPUNIT_ASSERT(!g_apiClient.IsUpdatedProject(g_nClientId, nCopyId, nCurrent));
        CRestV2Client second;
        second.Init(m_pServer->BaseUrl(), QString());
        second.Login(QStringLiteral("tester2"), m_pServer->Password2());
        second.PostProject(g_nClientId, current.GetDocumentElement(), {{"projectId", std::to_string(nCopyId)}});
        CPPUNIT_ASSERT(g_apiClient.IsUpdatedProject(g_nClientId, nCopyId, nCurrent));
        const CXmlDocument history = NewDocument(u"history");
        CPPUNIT_ASSERT(g_apiClient.GetProjectHistory(g_nClientId, nCopyId, history));
        const CXmlNodeList versions = history.GetDocumentElement().SelectNodes(u"version");
        CPPUNIT_ASSERT_EQUAL(3, versions.GetLength());
        CPPUNIT_ASSERT_EQUAL(std::string("zweite"), Std(GetAttributStringXML(versions.GetItem(1), u"notes")));
        CPPUNIT_ASSERT_EQUAL(std::string("Second User"), Std(GetAttributStringXML(versions.GetItem(2), u"lock_user_name")));

        // Bulk: both down, both up; a block naming an unknown project reports it per line.
        const CXmlDocument bulk = NewDocument();
        CPPUNIT_ASSERT(g_apiClient.GetProjects(g_nClientId, false,
                                               QStringLiteral("%1 %2").arg(nSourceId).arg(nCopyId), bulk));
        CPPUNIT_ASSERT(g_apiClient.SetProjects(g_nClientId, QString(), nullptr, bulk));
        SetAttributIntXML(bulk.GetDocumentElement().GetFirstChild(), u"project_id", 999999999);
        g_bSuppressRestErrorBox = true;
        const QString strBlock = QStringLiteral("Portfolio 157");
        CPPUNIT_ASSERT(!g_apiClient.SetProjects(g_nClientId, QString(), &strBlock, bulk));
        CPPUNIT_ASSERT(g_strLastRestError.startsWith(QLatin1String("Projekt 999999999: ")));
        CPPUNIT_ASSERT(g_strRestErrorProject.isEmpty() && g_nRestErrorProjectTextId == 26690);

        // Attachments travel both ways.
        CMemFile upload(QByteArray("recording", 9));
        CPPUNIT_ASSERT(g_apiClient.SetAttachment(g_nClientId, nCopyId, -1, 1, upload));
        CMemFile download;
        CPPUNIT_ASSERT(g_apiClient.GetAttachment(g_nClientId, nCopyId, -1, 1, download));
        CPPUNIT_ASSERT(download.GetData() == QByteArray("recording", 9));

        CPPUNIT_ASSERT(g_apiClient.DeleteProject(g_nClientId, nCopyId));
        CPPUNIT_ASSERT(!g_apiClient.GetProject(g_nClientId, nCopyId, -1, NewDocument()));
    }

    void testPortfolioLifecycle()
    {
        const int nPortfolio = g_apiClient.CreatePortfolioCall(QStringLiteral("NewPortfolio1"), QString(), g_nClientId, -1);
        CPPUNIT_ASSERT(nPortfolio != -1);
        CPPUNIT_ASSERT(g_apiClient.RenamePortfolio(g_nClientId, nPortfolio, QStringLiteral("RenamePortfolio1")));
        const CXmlDocument folders = NewDocument(u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, folders));
        const int nFolder = IdOf(folders, QStringLiteral("//folder"));
        const int nProject1 = IdOf(folders, QStringLiteral("//project[ @name = 'Project1' ]"));
        const int nProject2 = IdOf(folders, QStringLiteral("//project[ @name = 'Project2' ]"));
        CPPUNIT_ASSERT(g_apiClient.ChangePortfolio(g_nClientId, nPortfolio, QStringLiteral("ChangePortfolio1"), true,
                                                   QString::number(nFolder),
                                                   QStringLiteral("%1 %2").arg(nProject1).arg(nProject2)));
        const CXmlDocument list = NewDocument(u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetPortfolios(QStringLiteral("ProjectRead"), g_nClientId, nPortfolio, true, list));
        const CXmlNode portfolio = list.GetDocumentElement().SelectSingleNode(u"portfolio");
        CPPUNIT_ASSERT(portfolio);
        CPPUNIT_ASSERT_EQUAL(std::string("ChangePortfolio1"), Std(GetAttributStringXML(portfolio, u"name")));
        CPPUNIT_ASSERT(GetAttributBoolXML(portfolio, u"is_combine", false));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("%1 %2").arg(nProject1).arg(nProject2).toStdString(),
                             Std(GetAttributStringXML(portfolio, u"idrefs_project")));
        CPPUNIT_ASSERT_EQUAL(2, portfolio.SelectNodes(u"project").GetLength());

        const CXmlDocument config = NewDocument(u"config");
        SetAttributStringXML(config.GetDocumentElement(), u"view", u"gantt");
        CPPUNIT_ASSERT(g_apiClient.SetPortfolioConfig(g_nClientId, nPortfolio, config));
        const CXmlDocument readConfig = NewDocument();
        CPPUNIT_ASSERT(g_apiClient.GetPortfolioConfig(g_nClientId, nPortfolio, readConfig));
        CPPUNIT_ASSERT_EQUAL(std::string("gantt"), Std(GetAttributStringXML(readConfig.GetDocumentElement(), u"view")));
        CPPUNIT_ASSERT(g_apiClient.SetPortfolioFavorites(g_nClientId, nPortfolio, config));
        CPPUNIT_ASSERT(g_apiClient.GetPortfolioFavorites(g_nClientId, nPortfolio, NewDocument()));
        CPPUNIT_ASSERT(g_apiClient.SetPortfolioSignature(g_nClientId, nPortfolio, 3, QStringLiteral("<s>\u00FC</s>")));
        QString strSignature;
        CPPUNIT_ASSERT(g_apiClient.GetPortfolioSignature(g_nClientId, nPortfolio, 3, strSignature));
        CPPUNIT_ASSERT(strSignature == QStringLiteral("<s>\u00FC</s>"));
        CPPUNIT_ASSERT(g_apiClient.SetPortfolioProjectOrder(g_nClientId, QStringLiteral("1,2"), QStringLiteral("2,1")));

        CPPUNIT_ASSERT(g_apiClient.DeletePortfolio(g_nClientId, nPortfolio));
        const CXmlDocument after = NewDocument(u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetPortfolios(QStringLiteral("ProjectRead"), g_nClientId, -1, false, after));
        CPPUNIT_ASSERT_EQUAL(0, after.GetDocumentElement().SelectNodes(u"portfolio").GetLength());
        CPPUNIT_ASSERT(g_apiClient.GetProject(g_nClientId, nProject1, -1, NewDocument()));
        // The text of a failed deletion is readable and in the client's language.
        g_bSuppressRestErrorBox = true;
        CPPUNIT_ASSERT(!g_apiClient.DeletePortfolio(g_nClientId, 999999999));
        CPPUNIT_ASSERT_EQUAL(std::string("The portfolio 999999999 was not found."), Std(g_strLastRestError));
        CPPUNIT_ASSERT(m_pPresenter->m_requests.isEmpty());
    }

    void testPartialLock()
    {
        const CXmlDocument folders = NewDocument(u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, folders));
        const int nProject1 = IdOf(folders, QStringLiteral("//project[ @name = 'Project1' ]"));
        const int nProject2 = IdOf(folders, QStringLiteral("//project[ @name = 'Project2' ]"));
        CRestV2Client second;
        second.Init(m_pServer->BaseUrl(), QString());
        second.Login(QStringLiteral("tester2"), m_pServer->Password2());
        second.LockProjects(g_nClientId, std::to_string(nProject2));
        m_pServer->ClearLog();
        QString strIds = QStringLiteral("%1 %2").arg(nProject1).arg(nProject2);
        QString strLockError;
        std::vector<int> refused;
        CPPUNIT_ASSERT(g_apiClient.LockProjects(g_nClientId, strIds, &strLockError, &refused));
        CPPUNIT_ASSERT_EQUAL(QString::number(nProject1).toStdString(), Std(strIds));
        CPPUNIT_ASSERT_EQUAL(size_t(1), refused.size());
        CPPUNIT_ASSERT_EQUAL(nProject2, refused.front());
        CPPUNIT_ASSERT_MESSAGE(Std(strLockError), strLockError.contains(QLatin1String("Project2")) &&
                                                      strLockError.contains(QLatin1String("Second User")));
        CPPUNIT_ASSERT(!strLockError.contains(QLatin1Char('{')) && !strLockError.contains(QLatin1String("api.")));
        // The list request, then the retry without the refused project.
        const std::vector<web::json::value> log = m_pServer->Log();
        CPPUNIT_ASSERT_EQUAL(size_t(2), log.size());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("project_ids=%1,%2").arg(nProject1).arg(nProject2).toStdString(),
                             log[0].at("query").as_string());
        CPPUNIT_ASSERT_EQUAL("project_ids=" + std::to_string(nProject1), log[1].at("query").as_string());
        CPPUNIT_ASSERT(m_pPresenter->m_requests.isEmpty());

        QString strSingleError;
        CPPUNIT_ASSERT(!g_apiClient.LockProject(g_nClientId, nProject2, &strSingleError));
        CPPUNIT_ASSERT(strSingleError.contains(QLatin1String("Project2")));

        // The lock records give their locks back through the registered client.
        CPPUNIT_ASSERT(GetServerLockClient());
        CPPUNIT_ASSERT(GetServerLockClient()->UnlockProjectCall(nProject1, g_nClientId));
        second.UnlockProjects(g_nClientId, std::to_string(nProject2));
        CPPUNIT_ASSERT(g_apiClient.LockProject(g_nClientId, nProject2));
        CPPUNIT_ASSERT(GetServerLockClient()->UnlockProjectsCall(QString::number(nProject2), g_nClientId));
    }

    void testLinksAndPool()
    {
        CPPUNIT_ASSERT(g_apiClient.SetLink(g_nClientId, QStringLiteral("a-1"), QStringLiteral("b-2"), 1790841600,
                                           1791100800, 0, 0, 90000, 0.0, 0xFFFFFF, false));
        const std::string strBody = CSisStandInProcess::Body(m_pServer->LastRequest());
        CPPUNIT_ASSERT_EQUAL(std::string("{\"startTaskUuid\":\"a-1\",\"finishTaskUuid\":\"b-2\",\"startDateTime\":"
                                         "\"2026-10-01T08:00:00\",\"finishDateTime\":\"2026-10-04T08:00:00\","
                                         "\"typeLink\":0,\"typeDelay\":0,\"delayTime\":90000,\"delayRelative\":0,"
                                         "\"rgbColor\":16777215,\"bold\":false}"),
                             strBody);
        const CXmlDocument links = NewDocument(u"links");
        CPPUNIT_ASSERT(g_apiClient.GetLinks(g_nClientId, links));
        const CXmlNode link = links.GetDocumentElement().SelectSingleNode(u"link");
        CPPUNIT_ASSERT(link);
        CPPUNIT_ASSERT_EQUAL(0, GetAttributIntXML(link, u"bold", -1));
        CPPUNIT_ASSERT(g_apiClient.DeleteLink(g_nClientId, QStringLiteral("a-1"), QStringLiteral("b-2")));

        const CXmlDocument pool = NewDocument();
        CPPUNIT_ASSERT(g_apiClient.GetReference(g_nClientId, pool));
        const int nVersion = GetAttributIntXML(pool.GetDocumentElement(), u"version_id", -1);
        CPPUNIT_ASSERT(nVersion > 0);
        CPPUNIT_ASSERT(g_apiClient.LockReference(g_nClientId));
        CPPUNIT_ASSERT(g_apiClient.SetReference(g_nClientId, pool));
        CPPUNIT_ASSERT(g_apiClient.IsUpdatedReference(g_nClientId, nVersion));
        CPPUNIT_ASSERT(g_apiClient.LockReference(g_nClientId));
        CPPUNIT_ASSERT(GetServerLockClient()->UnlockReference(g_nClientId));
        // Another user now takes the pool's lock: this user's upload is refused.
        CRestV2Client second;
        second.Init(m_pServer->BaseUrl(), QString());
        second.Login(QStringLiteral("tester2"), m_pServer->Password2());
        second.LockReference(g_nClientId);
        g_bSuppressRestErrorBox = true;
        CPPUNIT_ASSERT(!g_apiClient.SetReference(g_nClientId, pool));
        CPPUNIT_ASSERT(g_strLastRestError.contains(QLatin1String("Second User")));
        // A failed pool download shows no box even when boxes are allowed.
        g_bSuppressRestErrorBox = false;
        CPPUNIT_ASSERT(!g_apiClient.GetReference(999999999, NewDocument()));
        CPPUNIT_ASSERT(!g_strLastRestError.isEmpty());
        CPPUNIT_ASSERT(m_pPresenter->m_requests.isEmpty());
    }

    void testDocuments()
    {
        const CXmlDocument folders = NewDocument(u"folders");
        CPPUNIT_ASSERT(g_apiClient.GetDmsFolders(g_nClientId, folders));
        CPPUNIT_ASSERT(g_apiClient.GetDmsFolders(g_nClientId, folders));
        CPPUNIT_ASSERT_EQUAL(1, folders.GetDocumentElement().SelectNodes(u"//folder").GetLength());
        const int nFolderId = IdOf(folders, QStringLiteral("folder"));
        const CXmlDocument permissions = NewDocument(u"permissions");
        CPPUNIT_ASSERT(g_apiClient.GetPermissions(g_nClientId, permissions));
        CPPUNIT_ASSERT(permissions.GetDocumentElement().SelectSingleNode(u"permission[ @name='ROLE_DMS_DOCUMENT_CREATE' ]"));
        const CXmlDocument projects = NewDocument(u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, projects));
        const int nProject1 = IdOf(projects, QStringLiteral("//project[ @name = 'Project1' ]"));
        const int nProject2 = IdOf(projects, QStringLiteral("//project[ @name = 'Project2' ]"));

        CMemFile plan(QByteArray("%PDF-1.4 plan", 13));
        CPPUNIT_ASSERT(g_apiClient.AddDmsDocumentCall(g_nClientId, nProject1, nFolderId, QStringLiteral("7a5c-1"), &plan,
                                                      QStringLiteral("Plan.pdf"), QStringLiteral("Grundriss")));
        CMemFile sheet(QByteArray("sheet", 5));
        CPPUNIT_ASSERT(g_apiClient.AddDmsDocumentCall(g_nClientId, nProject2, nFolderId, QStringLiteral("7a5c-2"), &sheet,
                                                      QStringLiteral("Liste.xlsx"), QString()));
        CArrayDBDocument documents;
        CPPUNIT_ASSERT(DBLoadDmsDocuments(g_nClientId, QStringLiteral("%1 %2").arg(nProject1).arg(nProject2), documents));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), documents.GetSize());
        const CDmsDocument* pPlan = documents[0];
        CPPUNIT_ASSERT_EQUAL(std::string("Plan.pdf"), Std(pPlan->m_strName));
        CPPUNIT_ASSERT_EQUAL(std::string("Grundriss"), Std(pPlan->m_strDescription));
        CPPUNIT_ASSERT_EQUAL(nProject1, pPlan->m_nProjectId);
        CPPUNIT_ASSERT_EQUAL(qint64(13), pPlan->m_nFileSize);
        CPPUNIT_ASSERT(pPlan->m_timeCreated > 0);
        CPPUNIT_ASSERT_EQUAL(std::string("Test User"), Std(pPlan->m_strCreatedUserName));
        const int nPlanId = pPlan->m_nId;

        CMemFile revised(QByteArray("%PDF-1.4 revised", 16));
        CPPUNIT_ASSERT(g_apiClient.UpdateDmsDocumentCall(g_nClientId, nProject1, nPlanId, &revised, QString(),
                                                         QStringLiteral("neu")));
        CPPUNIT_ASSERT(g_apiClient.UpdateDmsDocumentParentCall(g_nClientId, nProject1, nPlanId, 4711, QStringLiteral("verschoben")));
        CPPUNIT_ASSERT(DBLoadDmsDocuments(g_nClientId, QString::number(nProject1), documents));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), documents.GetSize());
        CPPUNIT_ASSERT_EQUAL(4711, documents[0]->m_nFolderId);
        CPPUNIT_ASSERT_EQUAL(std::string("verschoben"), Std(documents[0]->m_strDescription));
        CMemFile download;
        CPPUNIT_ASSERT(g_apiClient.GetDmsDocument(g_nClientId, nProject1, nPlanId, download));
        CPPUNIT_ASSERT(download.GetData() == QByteArray("%PDF-1.4 revised", 16));
        CPPUNIT_ASSERT(g_apiClient.DeleteDmsDocument(g_nClientId, nProject1, nPlanId));
        g_bSuppressRestErrorBox = true;
        CPPUNIT_ASSERT(!g_apiClient.DeleteDmsDocument(g_nClientId, nProject1, nPlanId));
        CPPUNIT_ASSERT(DBLoadDmsDocuments(g_nClientId, QString::number(nProject1), documents));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), documents.GetSize());
        // A failed request leaves the array empty.
        g_restClient.Init(QStringLiteral("http://127.0.0.1:1/"), QString());
        CPPUNIT_ASSERT(!DBLoadDmsDocuments(g_nClientId, QString::number(nProject2), documents));
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), documents.GetSize());
    }

    void testServerPool()
    {
        // Loading reads the version, the tags and the client's name.
        CPPUNIT_ASSERT(g_reference.LoadFromServer(g_nClientId));
        CPPUNIT_ASSERT(g_reference.IsDB());
        CPPUNIT_ASSERT(g_reference.m_strFileName.isEmpty());
        CPPUNIT_ASSERT(g_reference.m_nVersionId > 0);
        CPPUNIT_ASSERT_EQUAL(1, g_reference.m_nProjectSettings);
        CPPUNIT_ASSERT_EQUAL(std::string("APITestCase"), Std(g_reference.m_strClientName));
        CPPUNIT_ASSERT(!CResourceReference::IsChangedOutside());

        // Uploading takes the pool lock and gives it back.
        CPPUNIT_ASSERT(g_reference.SaveToServer(g_nClientId));
        CRestV2Client second;
        second.Init(m_pServer->BaseUrl(), QString());
        second.Login(QStringLiteral("tester2"), m_pServer->Password2());
        CPPUNIT_ASSERT_NO_THROW(second.LockReference(g_nClientId)); // no lock was left behind
        // The other user's lock refuses this user's edit; their upload shows as a change.
        g_bSuppressRestErrorBox = true;
        CPPUNIT_ASSERT(!CResourceReference::CheckWritable());
        CPPUNIT_ASSERT(!g_reference.m_lock.m_bReferenceLocked);
        const CXmlDocument pool = NewDocument();
        second.GetReference(g_nClientId, pool);
        second.PostReference(g_nClientId, pool.AsNode());
        CPPUNIT_ASSERT(CResourceReference::IsChangedOutside());
        second.UnlockReference(g_nClientId);

        // Now the edit is allowed once; Save goes to the server; the released record frees
        // the server lock.
        CPPUNIT_ASSERT(CResourceReference::CheckWritable());
        CPPUNIT_ASSERT(g_reference.m_lock.m_bReferenceLocked);
        CPPUNIT_ASSERT(!CResourceReference::CheckWritable());
        CPPUNIT_ASSERT(g_reference.Save());
        g_reference.m_lock.Unlock();
        CPPUNIT_ASSERT(!g_reference.m_lock.m_bReferenceLocked);
        CPPUNIT_ASSERT_NO_THROW(second.LockReference(g_nClientId));
        second.UnlockReference(g_nClientId);
        CPPUNIT_ASSERT(!g_reference.SaveToServer(-1));
        // A failed download leaves the pool as it was.
        CPPUNIT_ASSERT(!g_reference.LoadFromServer(999999999));
        CPPUNIT_ASSERT_EQUAL(g_nClientId, g_reference.m_nClientId);
    }

    void testBadAnswers()
    {
        g_bSuppressRestErrorBox = true;
        m_pServer->Switch("fault=details_object");
        const CXmlDocument clients = NewDocument(u"clients");
        CPPUNIT_ASSERT(!g_apiClient.GetClients(QStringLiteral("ReferenceRead"), clients));
        CPPUNIT_ASSERT_EQUAL(std::string("Invalid JSON: expected {details:[...]}, got: {\"details\":{},\"status\":\"success\"}"),
                             Std(g_strLastRestError));
        CPPUNIT_ASSERT(!clients.GetDocumentElement().HasChildNodes());
        CPPUNIT_ASSERT(!g_apiClient.IsUpdatedReference(g_nClientId, 1));
        CPPUNIT_ASSERT(g_strLastRestError.startsWith(QLatin1String("Invalid JSON: expected {details:{\"versionId\": int}}, got: ")));
        CPPUNIT_ASSERT_EQUAL(-1, g_apiClient.CreateFolder(g_nClientId, -1, QStringLiteral("x")));
        CPPUNIT_ASSERT(g_strLastRestError.startsWith(QLatin1String("Invalid JSON: expected {details:{\"folderId\": int}}")));
        CPPUNIT_ASSERT(g_apiClient.GetClientName(g_nClientId).isEmpty());
        // A list whose payload is no array adds nothing and is no error.
        CPPUNIT_ASSERT(g_apiClient.GetLinks(g_nClientId, NewDocument(u"links")));
        m_pServer->Switch("fault=malformed_json");
        CPPUNIT_ASSERT(!g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, NewDocument(u"clients")));
        CPPUNIT_ASSERT(!g_strLastRestError.isEmpty());
        m_pServer->Switch("fault=none");
        // A document without a root element: the XML layer's invalid pointer.
        CPPUNIT_ASSERT(!g_apiClient.GetLinks(g_nClientId, NewDocument()));
        CPPUNIT_ASSERT(!g_strLastRestError.isEmpty());
        // An unreachable server: the library's text, nothing thrown.
        g_restClient.Init(QStringLiteral("http://127.0.0.1:1/"), g_strJwtToken);
        CPPUNIT_ASSERT(!g_apiClient.GetProject(g_nClientId, 1, -1, NewDocument()));
        CPPUNIT_ASSERT(!g_strLastRestError.isEmpty() && !g_strLastRestError.contains(QLatin1String("HTTP-Fehler")));
        CPPUNIT_ASSERT_EQUAL(std::string("21"), Std(g_apiClient.GetPresetShiftDeep()));
        CPPUNIT_ASSERT(m_pPresenter->m_requests.isEmpty());
    }

    void testSessionDuringMcpCall()
    {
        g_bMcpCallRunning = 1;
        g_strPassword = QStringLiteral("wrong");
        m_pServer->Switch("expire=1");
        CPPUNIT_ASSERT(!g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, NewDocument(u"clients")));
        CPPUNIT_ASSERT_EQUAL(0, m_loginUi.m_nDialogs);
        CPPUNIT_ASSERT(m_pPresenter->m_requests.isEmpty());
        CPPUNIT_ASSERT(g_strMcpRestError.startsWith(QLatin1String("HTTP-Fehler beim Get: 401 Body: ")));
        CPPUNIT_ASSERT(g_strLastRestError.isEmpty());
        // With the stored values right, the expired token is renewed once, silently.
        g_strPassword = m_pServer->Password();
        m_pServer->ClearLog();
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, NewDocument(u"clients"), false));
        CPPUNIT_ASSERT_EQUAL(size_t(3), m_pServer->Log().size());
        // Without an address the silent login leaves its text for the caller.
        g_strWebUrl.clear();
        CPPUNIT_ASSERT(!DBLoginSilent());
        CPPUNIT_ASSERT(!g_strMcpRestError.isEmpty() && !g_strMcpRestError.startsWith(QLatin1String("<IDS")));
        CPPUNIT_ASSERT(!DBConnect());
        CPPUNIT_ASSERT_EQUAL(0, m_loginUi.m_nDialogs);
    }

    void testLoginAndSnapshot()
    {
        // Outside MCP calls a refused stored login opens the dialog, which may fix it.
        const QString strGoodToken = g_strJwtToken;
        {
            CServerLoginSnapshot snapshot;
            m_loginUi.m_bAnswerOk = true;
            m_loginUi.m_strWebUrl = m_pServer->BaseUrl();
            m_loginUi.m_strUserName = QStringLiteral("tester2");
            m_loginUi.m_strPassword = m_pServer->Password2();
            g_strPassword = QStringLiteral("wrong");
            CPPUNIT_ASSERT(DBLogin(false));
            CPPUNIT_ASSERT_EQUAL(1, m_loginUi.m_nDialogs);
            CPPUNIT_ASSERT(m_loginUi.m_errors.isEmpty()); // the silent first attempt shows nothing
            CPPUNIT_ASSERT_EQUAL(std::string("tester2"), Std(g_strUserName));
            g_nClientId = 4711;
        }
        // The snapshot was not committed: the earlier login is back.
        CPPUNIT_ASSERT_EQUAL(std::string("tester"), Std(g_strUserName));
        CPPUNIT_ASSERT(g_strJwtToken == strGoodToken);
        CPPUNIT_ASSERT(g_nClientId != 4711);
        // A cancelled dialog leaves everything as it was.
        m_loginUi.m_bAnswerOk = false;
        CPPUNIT_ASSERT(!DBLogin(true));
        CPPUNIT_ASSERT(g_bLoginCancelled);
        CPPUNIT_ASSERT(g_strJwtToken == strGoodToken);
    }

    void testClientChoice()
    {
        const int nApiClient = g_nClientId;
        const CXmlDocument clients = NewDocument(u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetClients(QStringLiteral("ReferenceRead"), clients));
        const int nMcpClient = IdOf(clients, QStringLiteral("client[ @name = 'MCPTestCase' ]"));
        const QString strToken = g_strJwtToken;
        // Another user logs in, then cancels the client choice: the earlier login is back.
        m_loginUi.m_bAnswerOk = true;
        m_loginUi.m_strWebUrl = m_pServer->BaseUrl();
        m_loginUi.m_strUserName = QStringLiteral("tester2");
        m_loginUi.m_strPassword = m_pServer->Password2();
        CPPUNIT_ASSERT(!DBSelectClient(false));
        CPPUNIT_ASSERT_EQUAL(1, m_loginUi.m_nDialogs);
        CPPUNIT_ASSERT_EQUAL(1, m_loginUi.m_nClientDialogs);
        CPPUNIT_ASSERT_EQUAL(std::string("tester"), Std(g_strUserName));
        CPPUNIT_ASSERT(g_strJwtToken == strToken);
        CPPUNIT_ASSERT_EQUAL(nApiClient, g_nClientId);
        // Chosen: the new login and client stay.
        m_loginUi.m_nChosenClient = nMcpClient;
        CPPUNIT_ASSERT(DBSelectClient(false));
        CPPUNIT_ASSERT_EQUAL(std::string("tester2"), Std(g_strUserName));
        CPPUNIT_ASSERT_EQUAL(nMcpClient, g_nClientId);
        // Start-up with a stored client loads its pool without any dialog.
        const int nDialogs = m_loginUi.m_nDialogs + m_loginUi.m_nClientDialogs;
        CPPUNIT_ASSERT(DBConnectAndLoadPool());
        CPPUNIT_ASSERT_EQUAL(nDialogs, m_loginUi.m_nDialogs + m_loginUi.m_nClientDialogs);
        CPPUNIT_ASSERT_EQUAL(nMcpClient, g_reference.m_nClientId);
        CPPUNIT_ASSERT_EQUAL(std::string("MCPTestCase"), Std(g_reference.m_strClientName));
        // Without a stored client and with the choice refused, the attempts end unloaded.
        g_nClientId = -1;
        m_loginUi.m_nChosenClient = -1;
        m_loginUi.m_bAnswerOk = false;
        CPPUNIT_ASSERT(!DBConnectAndLoadPool());
    }

    // Answers of a single value: the value of the right shape, else the caller's fallback
    // with the invalid-answer text kept.
    void testSingleValueAnswers()
    {
        g_bSuppressRestErrorBox = true;
        struct SCase {
            const char* pszName;
            const char* pszAnswer;
            std::function<QString()> call;
            const char* pszResult;
            const char* pszError; // the kept text; "" when the call succeeds
        };
        const std::vector<SCase> cases = {
            {"client name", R"({"details":{"name":"Acme"}})", [] { return g_apiClient.GetClientName(g_nClientId); },
             "Acme", ""},
            {"client name of a number", R"({"details":{"name":7}})",
             [] { return g_apiClient.GetClientName(g_nClientId); }, "",
             R"(Invalid JSON: expected {details:{"name": string}}, got: {"details":{"name":7}})"},
            {"tag", R"({"details":{"tag":"7"}})",
             [] { return g_apiClient.GetClientTag(g_nClientId, QStringLiteral("PROJECT_SIGNATURE")); }, "7", ""},
            {"tag of a number", R"({"details":{"tag":5}})",
             [] { return g_apiClient.GetClientTag(g_nClientId, QStringLiteral("T")); }, "1",
             R"(Invalid JSON for client tag 'T': expected {details:{"tag": string}}, got: {"details":{"tag":5}})"},
            {"tag without details", R"({"tag":"2"})",
             [] { return g_apiClient.GetClientTag(g_nClientId, QStringLiteral("T")); }, "1",
             R"(Invalid JSON for client tag 'T': expected {details:{"tag": string}}, got: {"tag":"2"})"},
            {"parameter", R"({"details":{"value":"30"}})", [] { return g_apiClient.GetPresetShiftDeep(); }, "30", ""},
            {"parameter under the tag's key", R"({"details":{"tag":"30"}})",
             [] { return g_apiClient.GetParameter(QStringLiteral("p.q"), QStringLiteral("d")); }, "d",
             R"(Invalid JSON for parameter 'p.q': expected {details:{"value": string}}, got: {"details":{"tag":"30"}})"},
            {"new folder id", R"({"details":{"id":12}})",
             [] { return QString::number(g_apiClient.CreateFolder(g_nClientId, -1, QStringLiteral("F"))); }, "12", ""},
            {"new folder under another key", R"({"details":{"folderId":12}})",
             [] { return QString::number(g_apiClient.CreateFolder(g_nClientId, -1, QStringLiteral("F"))); }, "-1",
             R"(Invalid JSON: expected {details:{"folderId": int}}, got: {"details":{"folderId":12}})"},
            {"new portfolio id", R"({"details":{"id":3}})",
             [] { return QString::number(g_apiClient.CreatePortfolio(g_nClientId, QStringLiteral("P"), QString())); },
             "3", ""},
        };
        for (const SCase& c : cases) {
            g_strLastRestError.clear();
            m_pServer->NextAnswer(200, c.pszAnswer);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszResult), Std(c.call()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszError), Std(g_strLastRestError));
        }
        // The defaults travel to the server; a portfolio without a UUID sends only its name.
        m_pServer->ClearLog();
        g_apiClient.GetClientTag(g_nClientId, QStringLiteral("PROJECT_SETTINGS"));
        CPPUNIT_ASSERT_EQUAL(std::string("default_value=1"), m_pServer->LastRequest().at("query").as_string());
        m_pServer->NextAnswer(200, R"({"details":{"id":3}})");
        g_apiClient.CreatePortfolio(g_nClientId, QStringLiteral("P"), QString());
        CPPUNIT_ASSERT_EQUAL(std::string(R"({"name":"P"})"), CSisStandInProcess::Body(m_pServer->LastRequest()));
        CPPUNIT_ASSERT(m_pPresenter->m_requests.isEmpty());
    }

    // List answers: one element per object, in order; other elements skipped; an attribute
    // only for a member of the right type.
    void testListAnswers()
    {
        g_bSuppressRestErrorBox = true;
        const CXmlDocument clients = NewDocument(u"clients");
        m_pServer->NextAnswer(200,
                              "{\"details\":[{\"id\":1,\"name\":\"A\",\"description\":\"d\"},7,"
                              "{\"id\":2,\"name\":\"B\"},{\"id\":3.5,\"name\":\"C\",\"description\":\"e\\u001ef\"}]}");
        CPPUNIT_ASSERT(g_apiClient.GetClients(QStringLiteral("ReferenceRead"), clients));
        const CXmlNodeList elements = clients.GetDocumentElement().SelectNodes(u"client");
        CPPUNIT_ASSERT_EQUAL(3, elements.GetLength());
        CPPUNIT_ASSERT_EQUAL(std::string("id=1;name=A;description=d;"), Attributes(elements.GetItem(0)));
        CPPUNIT_ASSERT_EQUAL(std::string("id=2;name=B;"), Attributes(elements.GetItem(1)));
        CPPUNIT_ASSERT_EQUAL(std::string("name=C;description=ef;"), Attributes(elements.GetItem(2)));

        const CXmlDocument links = NewDocument(u"links");
        m_pServer->NextAnswer(200, R"({"details":[{"x":1},2]})");
        CPPUNIT_ASSERT(g_apiClient.GetLinks(g_nClientId, links));
        CPPUNIT_ASSERT_EQUAL(1, links.GetDocumentElement().SelectNodes(u"link").GetLength());
        const CXmlDocument history = NewDocument(u"history");
        m_pServer->NextAnswer(200, R"({"details":{}})");
        CPPUNIT_ASSERT(g_apiClient.GetProjectHistory(g_nClientId, 1, history));
        CPPUNIT_ASSERT(!history.GetDocumentElement().HasChildNodes());

        // Permissions replace the list; a value that is no text is left out.
        const CXmlDocument permissions = NewDocument(u"permissions");
        for (const char* pszAnswer :
             {R"({"details":[{"name":"OLD","value":"1"}]})",
              R"({"details":[{"name":"ROLE_A","value":5},{"name":"ROLE_B","value":"x"},"y"]})"}) {
            m_pServer->NextAnswer(200, pszAnswer);
            CPPUNIT_ASSERT(g_apiClient.GetPermissions(g_nClientId, permissions));
        }
        const CXmlNodeList rights = permissions.GetDocumentElement().SelectNodes(u"permission");
        CPPUNIT_ASSERT_EQUAL(2, rights.GetLength());
        CPPUNIT_ASSERT_EQUAL(std::string("name=ROLE_A;"), Attributes(rights.GetItem(0)));
        CPPUNIT_ASSERT_EQUAL(std::string("name=ROLE_B;value=x;"), Attributes(rights.GetItem(1)));
        // An object instead of a list adds nothing and is no failure.
        m_pServer->NextAnswer(200, R"({"details":{}})");
        CPPUNIT_ASSERT(g_apiClient.GetPermissions(g_nClientId, permissions));
        CPPUNIT_ASSERT(!permissions.GetDocumentElement().HasChildNodes());

        // The document list: blanks become commas; an empty list sends no query.
        struct SQuery {
            const char16_t* pszIds;
            const char* pszQuery;
        };
        for (const SQuery& q : {SQuery{u"12 15", "project_ids=12,15"}, SQuery{u"", ""}}) {
            m_pServer->ClearLog();
            m_pServer->NextAnswer(200, R"({"details":[]})");
            CPPUNIT_ASSERT(
                g_apiClient.GetDmsDocumentsCall(g_nClientId, QString::fromUtf16(q.pszIds), NewDocument(u"documents")));
            CPPUNIT_ASSERT_EQUAL(std::string(q.pszQuery), m_pServer->LastRequest().at("query").as_string());
        }
        CPPUNIT_ASSERT(m_pPresenter->m_requests.isEmpty());
    }

    // The folder lists of the projects and of the document management: each folder goes
    // under the innermost enclosing folder already placed, so the order of the list counts.
    void testFolderListsPlacedInListOrder()
    {
        g_bSuppressRestErrorBox = true;
        struct SCase {
            const char* pszName;
            const char* pszFolders; // name:left:right, separated by blanks
            const char* pszTree;
        };
        const SCase cases[] = {
            {"parents first", "A:1:8 B:2:5 C:3:4 D:6:7", "A(B(C) D)"},
            {"children first", "C:3:4 B:2:5 A:1:8 D:6:7", "C B A(D)"},
            {"two trees", "A:1:6 B:2:5 C:3:4 D:7:8", "A(B(C)) D"},
            {"children first, no later one", "C:3:4 B:2:5 A:1:6", "C B A"},
            {"siblings", "A:1:10 B:2:3 C:4:5 D:6:9 E:7:8", "A(B C D(E))"},
        };
        for (const SCase& c : cases) {
            std::string strAnswer = "{\"details\":[";
            int nId = 0;
            for (const QString& strFolder : QString::fromLatin1(c.pszFolders).split(u' ')) {
                const QStringList parts = strFolder.split(u':');
                if (nId++ > 0)
                    strAnswer += ",";
                strAnswer += QStringLiteral("{\"id\":%1,\"name\":\"%2\",\"left\":%3,\"right\":%4}")
                                 .arg(nId)
                                 .arg(parts[0], parts[1], parts[2])
                                 .toStdString();
            }
            strAnswer += "]}";
            const CXmlDocument projects = NewDocument(u"clients");
            m_pServer->NextAnswer(200, strAnswer);
            CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, projects, false));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszTree), FolderTree(projects.GetDocumentElement()));
            const CXmlDocument documents = NewDocument(u"folders");
            m_pServer->NextAnswer(200, strAnswer);
            CPPUNIT_ASSERT(g_apiClient.GetDmsFolders(g_nClientId, documents));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszTree), FolderTree(documents.GetDocumentElement()));
        }
        // A folder without its bounds ends the call; the folders before it stay.
        const char* pszBroken = R"({"details":[{"id":1,"name":"A","left":1,"right":4},{"id":2,"name":"B","right":3}]})";
        const CXmlDocument projects = NewDocument(u"clients");
        m_pServer->NextAnswer(200, pszBroken);
        CPPUNIT_ASSERT(!g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, projects, false));
        CPPUNIT_ASSERT_EQUAL(std::string("A"), FolderTree(projects.GetDocumentElement()));
        CPPUNIT_ASSERT(!g_strLastRestError.isEmpty());
        const CXmlDocument documents = NewDocument(u"folders");
        m_pServer->NextAnswer(200, pszBroken);
        CPPUNIT_ASSERT(!g_apiClient.GetDmsFolders(g_nClientId, documents));
        CPPUNIT_ASSERT_EQUAL(std::string("A"), FolderTree(documents.GetDocumentElement()));
        // A second list replaces the first in the document-management tree.
        m_pServer->NextAnswer(200, R"({"details":[{"id":5,"name":"Z","left":1,"right":2}]})");
        CPPUNIT_ASSERT(g_apiClient.GetDmsFolders(g_nClientId, documents));
        CPPUNIT_ASSERT_EQUAL(std::string("Z"), FolderTree(documents.GetDocumentElement()));
    }

    // The portfolio list's query and its "projects"; the change's body.
    void testPortfolioRequestsAndAnswers()
    {
        g_bSuppressRestErrorBox = true;
        struct SQuery {
            int nPortfolioId;
            bool bOnlyCombine;
            const char* pszQuery;
        };
        for (const SQuery& q :
             {SQuery{-1, false, "only_combine=false"}, SQuery{12, true, "only_combine=true&portfolio_id=12"}}) {
            m_pServer->ClearLog();
            m_pServer->NextAnswer(200, R"({"details":[]})");
            CPPUNIT_ASSERT(g_apiClient.GetPortfolios(QStringLiteral("ProjectRead"), g_nClientId, q.nPortfolioId,
                                                     q.bOnlyCombine, NewDocument(u"portfolios")));
            CPPUNIT_ASSERT_EQUAL(std::string(q.pszQuery), m_pServer->LastRequest().at("query").as_string());
        }
        const CXmlDocument list = NewDocument(u"portfolios");
        m_pServer->NextAnswer(
            200,
            R"({"details":[{"id":1,"name":"P","projects":[]},{"id":2,"name":"Q","projects":[{"id":5},{"id":6}]}]})");
        CPPUNIT_ASSERT(g_apiClient.GetPortfolios(QStringLiteral("ProjectRead"), g_nClientId, -1, false, list));
        CPPUNIT_ASSERT_EQUAL(2, list.GetDocumentElement().SelectNodes(u"portfolio").GetLength());
        CPPUNIT_ASSERT(!list.GetDocumentElement().SelectSingleNode(u"portfolio[ @id = 1 ]").HasChildNodes());
        CPPUNIT_ASSERT_EQUAL(2, list.GetDocumentElement().SelectNodes(u"portfolio[ @id = 2 ]/project").GetLength());
        // A portfolio without "projects" ends the call; the one before it stays.
        const CXmlDocument broken = NewDocument(u"portfolios");
        m_pServer->NextAnswer(200, R"({"details":[{"id":1,"name":"P","projects":[]},{"id":2,"name":"Q"}]})");
        CPPUNIT_ASSERT(!g_apiClient.GetPortfolios(QStringLiteral("ProjectRead"), g_nClientId, -1, false, broken));
        CPPUNIT_ASSERT_EQUAL(1, broken.GetDocumentElement().SelectNodes(u"portfolio").GetLength());

        struct SChange {
            const char16_t* pszName;
            bool bCombine;
            const char16_t* pszFolders;
            const char16_t* pszProjects;
            const char* pszBody;
        };
        const SChange changes[] = {
            {u"", false, u"3 4", u"", R"({"combine":false,"folderIds":"3,4"})"},
            {u"N", true, u"", u"7 8,9", R"({"combine":true,"name":"N","projectIds":"7,8,9"})"},
        };
        for (const SChange& c : changes) {
            m_pServer->NextAnswer(200, R"({"details":{}})");
            CPPUNIT_ASSERT(g_apiClient.ChangePortfolio(g_nClientId, 1, QString::fromUtf16(c.pszName), c.bCombine,
                                                       QString::fromUtf16(c.pszFolders),
                                                       QString::fromUtf16(c.pszProjects)));
            const web::json::value body = web::json::value::parse(CSisStandInProcess::Body(m_pServer->LastRequest()));
            CPPUNIT_ASSERT_EQUAL(web::json::value::parse(c.pszBody).serialize(), body.serialize());
        }
        CPPUNIT_ASSERT(m_pPresenter->m_requests.isEmpty());
    }

    // The bulk upload reports the per-project errors of its answer itself; the version checks
    // compare strictly.
    void testBulkUploadErrorsAndVersions()
    {
        g_bSuppressRestErrorBox = true;
        const CXmlDocument projects = NewDocument(u"projects");
        m_pServer->NextAnswer(
            200, R"({"details":{"successes":[],"errors":[{"projectId":4,"message":"m1"},{"message":"m2"},7]}})");
        CPPUNIT_ASSERT(!g_apiClient.SetProjects(g_nClientId, QString(), nullptr, projects));
        CPPUNIT_ASSERT_EQUAL(std::string("Projekt 4: m1\nm2\n"), Std(g_strLastRestError));
        g_strLastRestError.clear();
        for (const char* pszAnswer :
             {R"({"details":{"errors":[]}})", R"({"details":{"errors":{}}})", R"({"details":[]})"}) {
            m_pServer->NextAnswer(200, pszAnswer);
            CPPUNIT_ASSERT_MESSAGE(pszAnswer, g_apiClient.SetProjects(g_nClientId, QString(), nullptr, projects));
            CPPUNIT_ASSERT_MESSAGE(pszAnswer, g_strLastRestError.isEmpty());
        }
        m_pServer->NextAnswer(200, R"({"status":"success"})");
        CPPUNIT_ASSERT(!g_apiClient.SetProjects(g_nClientId, QString(), nullptr, projects));
        CPPUNIT_ASSERT_EQUAL(
            std::string(R"(Invalid JSON: expected {details:{successes,errors}}, got: {"status":"success"})"),
            Std(g_strLastRestError));
        CPPUNIT_ASSERT(g_strRestErrorProject.isEmpty() && g_nRestErrorProjectTextId == 26690);

        struct SVersion {
            int nOpen;
            const char* pszAnswer;
            bool bUpdated;
        };
        const SVersion versions[] = {
            {3, R"({"details":{"versionId":4}})", true},
            {3, R"({"details":{"versionId":3}})", false},
            {3, R"({"details":{"versionId":2}})", false},
            {3, R"({"details":{"versionId":"4"}})", false},
            {3, R"({"versionId":4})", false},
        };
        for (const SVersion& v : versions) {
            m_pServer->NextAnswer(200, v.pszAnswer);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(v.pszAnswer, v.bUpdated,
                                         g_apiClient.IsUpdatedProject(g_nClientId, 1, v.nOpen));
            m_pServer->NextAnswer(200, v.pszAnswer);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(v.pszAnswer, v.bUpdated, g_apiClient.IsUpdatedReference(g_nClientId, v.nOpen));
        }
        // A project id that comes as a text is no id: the caller's stays.
        int nProjectId = -1;
        m_pServer->NextAnswer(200, R"({"details":{"projectId":"77"}})");
        CPPUNIT_ASSERT(!g_apiClient.SetProject(g_nClientId, 5, -1, QString(), false, nProjectId, projects));
        CPPUNIT_ASSERT_EQUAL(-1, nProjectId);
        CPPUNIT_ASSERT_EQUAL(std::string("folderId=5;template=false;"),
                             FormFields(CSisStandInProcess::Body(m_pServer->LastRequest())));
        m_pServer->NextAnswer(200, R"({"details":{"projectId":77}})");
        CPPUNIT_ASSERT(g_apiClient.SetProject(g_nClientId, 5, -1, QString(), false, nProjectId, projects));
        CPPUNIT_ASSERT_EQUAL(77, nProjectId);
        CPPUNIT_ASSERT(g_strRestErrorProject.isEmpty());
        CPPUNIT_ASSERT(m_pPresenter->m_requests.isEmpty());
    }

    // Locks refused with 409: the refused projects are dropped and named, a readable message
    // as it stands, a message key by the project's name from one project list per call, the
    // id when that list cannot be read; three refusals lock nothing; any other failure is
    // reported and leaves the caller's values.
    void testLockConflictTexts()
    {
        g_bSuppressRestErrorBox = true;
        const CXmlDocument folders = NewDocument(u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), g_nClientId, folders));
        const int nP1 = IdOf(folders, QStringLiteral("//project[ @name = 'Project1' ]"));
        const int nP2 = IdOf(folders, QStringLiteral("//project[ @name = 'Project2' ]"));
        const std::string str1 = std::to_string(nP1);
        const std::string str2 = std::to_string(nP2);
        const auto quoted = [](const QString& strName) { return QChar(0x201E) + strName + QChar(0x201C) + u'\n'; };
        const auto refusal = [](const std::string& strItems) { return "{\"details\":[" + strItems + "]}"; };
        struct SCase {
            const char* pszName;
            std::vector<std::string> answers; // the crafted answers 409, in order
            QString strIds;
            bool bLocked;
            QString strIdsAfter;
            std::vector<int> conflicts;
            QString strText;
            std::vector<std::string> requests; // method and query of each request
        };
        const std::vector<SCase> cases = {
            {"readable message",
             {refusal("{\"projectId\":" + str2 + ",\"message\":\"Locked by Ann\"}")},
             QStringLiteral("%1 %2").arg(nP1).arg(nP2),
             true,
             QString::number(nP1),
             {nP2},
             QStringLiteral("Locked by Ann\n"),
             {"POST project_ids=" + str1 + "," + str2, "POST project_ids=" + str1}},
            {"message key",
             {refusal("{\"projectId\":" + str2 + ",\"message\":\"api.project.locked\"}")},
             QStringLiteral("%1,%2").arg(nP1).arg(nP2),
             true,
             QString::number(nP1),
             {nP2},
             quoted(QStringLiteral("Project2")),
             {"POST project_ids=" + str1 + "," + str2, "POST project_ids=" + str1, "GET permission=ProjectRead"}},
            {"two keys, one list",
             {refusal("{\"projectId\":" + str1 + ",\"message\":\"api.a\"},{\"projectId\":" + str2 +
                      ",\"message\":\"api.b\"},{\"projectId\":" + str1 + ",\"message\":\"api.c\"}")},
             QStringLiteral("%1 %2").arg(nP1).arg(nP2),
             false,
             QString(),
             {nP1, nP2},
             quoted(QStringLiteral("Project1")) + quoted(QStringLiteral("Project2")),
             {"POST project_ids=" + str1 + "," + str2, "GET permission=ProjectRead"}},
            {"three refusals of others",
             {refusal("{\"projectId\":999999}"), refusal("{\"projectId\":999998}"), refusal("{\"projectId\":999997}")},
             QString::number(nP1),
             false,
             QString(),
             {nP1},
             quoted(QStringLiteral("Project1")),
             {"POST project_ids=" + str1, "POST project_ids=" + str1, "POST project_ids=" + str1,
              "GET permission=ProjectRead"}},
        };
        for (const SCase& c : cases) {
            m_pServer->ClearLog();
            for (size_t n = 0; n < c.answers.size(); ++n)
                m_pServer->NextAnswer(409, c.answers[n], n > 0);
            QString strIds = c.strIds;
            QString strText;
            std::vector<int> conflicts;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bLocked,
                                         g_apiClient.LockProjects(g_nClientId, strIds, &strText, &conflicts));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.strIdsAfter), Std(strIds));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, c.conflicts == conflicts);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.strText), Std(strText));
            std::vector<std::string> requests;
            for (const web::json::value& entry : m_pServer->Log())
                requests.push_back(entry.at("method").as_string() + " " + entry.at("query").as_string());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.requests.size(), requests.size());
            for (size_t n = 0; n < requests.size(); ++n)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.requests[n], requests[n]);
            if (c.bLocked)
                CPPUNIT_ASSERT(g_apiClient.UnlockProjects(g_nClientId, strIds));
        }

        // Without the project list the line names the project by its id.
        m_pServer->NextAnswer(409, refusal("{\"projectId\":" + str2 + ",\"message\":\"api.x\"}"));
        m_pServer->Switch("fail_method=GET&fail_path=/projects&fail_status=500");
        QString strIds = QString::number(nP2);
        QString strText = QStringLiteral("kept\n");
        CPPUNIT_ASSERT(!g_apiClient.LockProjects(g_nClientId, strIds, &strText));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("kept\n") + quoted(QString::number(nP2))), Std(strText));
        CPPUNIT_ASSERT(strIds.isEmpty());

        // A single project refused: its line is appended to the caller's text.
        m_pServer->NextAnswer(409, refusal("{\"projectId\":" + str2 + ",\"message\":\"Locked\"}"));
        strText = QStringLiteral("before\n");
        CPPUNIT_ASSERT(!g_apiClient.LockProject(g_nClientId, nP2, &strText));
        CPPUNIT_ASSERT_EQUAL(std::string("before\nLocked\n"), Std(strText));

        // Any other failure is reported and leaves the caller's values as they were.
        const std::function<bool()> relogin = g_restClient.m_reloginHandler;
        g_restClient.m_reloginHandler = nullptr;
        for (const int nStatus : {401, 409}) {
            g_strLastRestError.clear();
            m_pServer->NextAnswer(nStatus, nStatus == 401 ? "{\"details\":\"Not logged in\"}" : "{\"details\":[]}");
            strIds = QStringLiteral("%1 %2").arg(nP1).arg(nP2);
            strText = QStringLiteral("kept");
            std::vector<int> conflicts{7};
            CPPUNIT_ASSERT(!g_apiClient.LockProjects(g_nClientId, strIds, &strText, &conflicts));
            CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("%1 %2").arg(nP1).arg(nP2)), Std(strIds));
            CPPUNIT_ASSERT_EQUAL(std::string("kept"), Std(strText));
            CPPUNIT_ASSERT(conflicts == std::vector<int>{7});
            // A 409 that names no project is no conflict: the plain status text.
            CPPUNIT_ASSERT_EQUAL(nStatus == 401 ? std::string("Not logged in") : Std(FormatResourceString(26696, 409)),
                                 Std(g_strLastRestError));
        }
        g_restClient.m_reloginHandler = relogin;
        CPPUNIT_ASSERT(m_pPresenter->m_requests.isEmpty());
    }

private:
    std::unique_ptr<CSisStandInProcess> m_pServer;
    std::unique_ptr<CRecordingMessageBoxPresenter> m_pPresenter;
    CRecordingLoginUi m_loginUi;
    CServerLoginUi* m_pPreviousUi = nullptr;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CApiClientTest, "Server");
