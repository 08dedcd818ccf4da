#include "SisStandInProcess.h"

#include "server/ApiClient.h"
#include "server/DmsDocuments.h"
#include "server/RestErrorReport.h"
#include "server/RestV2Client.h"
#include "server/SisSession.h"

#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/document/DBPortfolioProjects.h"
#include "BaseCalss/document/DocumentView.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/document/ServerDocumentDialogs.h"
#include "BaseCalss/document/ServerTestCase.h"
#include "BaseCalss/document/StartupValues.h"
#include "BaseCalss/document/TestCaseHost.h"
#include "BaseCalss/document/TestCaseRoom.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/model/DmsDocument.h"
#include "BaseCalss/model/Plan.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceModule.h"
#include "foundation/ResourceStrings.h"
#include "foundation/ServerLockClient.h"
#include "foundation/ServerPoolClient.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/SisDocumentReference.h"
#include "foundation/XmlHelpers.h"
#include "platform/MemFile.h"
#include "tests/ArchiveReadBack.h"
#include "tests/AssignmentFixture.h"
#include "tests/PoolCacheFixture.h"
#include "tests/document/DocumentFixture.h"

#include "Main/MainStatusIndicators.h"

#include <cppunit/extensions/HelperMacros.h>

// Texts in the assertions.
template <> struct CppUnit::assertion_traits<QString> {
    static bool equal(const QString& x, const QString& y) { return x == y; }
    static std::string toString(const QString& x) { return "\"" + x.toStdString() + "\""; }
};

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>

#include <functional>

// Server projects, portfolios, links, documents, explode and implode of the document against
// the stand-in integration server in its own process.
namespace
{

// The server dialogs as a test answers them; each call is recorded by name.
class CRecordingServerDialogs : public CServerDocumentDialogs
{
public:
    CRecordingServerDialogs() : m_pPrevious(SetServerDocumentDialogs(this)) {}
    ~CRecordingServerDialogs() override { SetServerDocumentDialogs(m_pPrevious); }

    bool ShowSaveFolderDialog(int nMode, const QString&, SServerSaveTarget& target) override
    {
        m_listCalls.append(QStringLiteral("folder %1").arg(nMode));
        if (!m_bFolderOk)
            return false;
        target = m_target;
        return true;
    }
    bool ShowVersionNotesDialog(QString& strNotes) override
    {
        m_listCalls.append(QStringLiteral("notes"));
        strNotes = m_strNotes;
        return true;
    }
    bool ShowLinksDialog(CPack* pMainPack, CArrayLink&, CLinkStates& states) override
    {
        m_listCalls.append(QStringLiteral("links"));
        if (m_linksEdit)
            m_linksEdit(pMainPack, states);
        return m_bLinksOk;
    }
    bool ShowDocumentsDialog(CPack*, CArrayDBDocument&) override { return false; }
    bool ShowExplodeDialog(CPack*, SExplodeList& list) override
    {
        m_listCalls.append(QStringLiteral("explode"));
        for (SExplodeEntry& entry : list.listEntries) {
            entry.nFolderId = m_target.nFolderId;
            entry.strSubfolder = QStringLiteral("Split");
        }
        list.strPortfolioName = QStringLiteral("Split portfolio");
        return m_bExplodeOk;
    }
    bool ShowImplodeFolderDialog(int& nFolderId) override
    {
        m_listCalls.append(QStringLiteral("implode"));
        nFolderId = m_target.nFolderId;
        return true;
    }
    void ShowTimeSheetDialog(CPack*) override { m_listCalls.append(QStringLiteral("timesheet")); }
    void StartNewInstance(const QString& strReference) override { m_listOpened.append(strReference); }
    void CloseMainWindow() override { m_listCalls.append(QStringLiteral("close")); }

    SServerSaveTarget m_target;
    bool m_bFolderOk = true;
    bool m_bLinksOk = true;
    bool m_bExplodeOk = true;
    QString m_strNotes;
    std::function<void(CPack*, CLinkStates&)> m_linksEdit;
    QStringList m_listCalls;
    QStringList m_listOpened;

private:
    CServerDocumentDialogs* m_pPrevious;
};

// The fixture project saved as a new server project into the folder.
struct SSavedServerProject {
    explicit SSavedServerProject(int nFolderId)
    {
        fx.BuildProject();
        dialogs.m_target.nFolderId = nFolderId;
        fx.doc.OnDBSave();
        nProjectId = fx.doc.m_nProjectId;
        nVersionId = fx.doc.m_nVersionId;
        CPPUNIT_ASSERT(nProjectId > 0);
    }

    CDocumentFixture fx;
    CRecordingServerDialogs dialogs;
    int nProjectId = -1;
    int nVersionId = -1;
};

// Requests of the method whose path holds the text.
int CountRequests(CSisStandInProcess& server, const char* pszMethod, const std::string& strPathPart)
{
    int nCount = 0;
    for (const web::json::value& entry : server.Log()) {
        if (entry.at("method").as_string() == pszMethod &&
            entry.at("path").as_string().find(strPathPart) != std::string::npos)
            ++nCount;
    }
    return nCount;
}

std::string LinkJson(const QString& strStart, const QString& strFinish, qint64 nDelay, bool bConfirmed)
{
    return "{\"startTaskUuid\":\"" + strStart.toStdString() + "\",\"finishTaskUuid\":\"" + strFinish.toStdString() +
           "\",\"startDateTime\":\"2024-07-01T00:00:00\",\"finishDateTime\":\"2024-07-02T00:00:00\"," +
           "\"typeLink\":0,\"typeDelay\":0,\"delayTime\":" + std::to_string(nDelay) +
           ",\"delayRelative\":0,\"rgbColor\":0,\"bold\":false,\"confirmed\":" + (bConfirmed ? "true" : "false") + "}";
}

// The employees of the fixture pool the test-case projects are staffed with.
constexpr int nEmployeeAnna = 1201;
constexpr int nEmployeeBen = 1401;
constexpr int nEmployeeCapacityView = 6;

void ShowEmployees(CDocumentFixture& fx)
{
    fx.Base()->m_pFilterResource->AddResource(typeResourceEmployee, nEmployeeAnna, 1);
    fx.Base()->m_pFilterResource->AddResource(typeResourceEmployee, nEmployeeBen, 1);
}

// The view of a replay: switching the view type builds the capacity data as the main view
// does.
void BuildCapacityOnSwitch(CDocumentFixture& fx)
{
    fx.view.m_onSend = [&fx](int nMessage, quint64 wParam) {
        if (nMessage == CDocumentView::nMsgChangeControl) {
            fx.Base()->m_typeControl = int(wParam);
            fx.doc.UpdateResourceInfos(true);
        }
    };
}

class CClosingTestCaseHost : public CTestCaseHost
{
public:
    CClosingTestCaseHost() : m_pPrevious(SetTestCaseHost(this)) {}
    ~CClosingTestCaseHost() override { SetTestCaseHost(m_pPrevious); }
    CClosingTestCaseHost(const CClosingTestCaseHost&) = delete;
    CClosingTestCaseHost& operator=(const CClosingTestCaseHost&) = delete;
    void RunSelfTestSuites() override {}
    void CloseMainWindow() override { ++m_nClosed; }
    int m_nClosed = 0;

private:
    CTestCaseHost* m_pPrevious;
};

CTask* AddPlainTask(CDocumentFixture& fx, CPack* pParent, qint64 nId, qint64 timeStart, qint64 timeFinish)
{
    CTask* pTask = fx.model.AddTask(pParent, nId, timeStart, 0);
    pTask->m_timeFinish = timeFinish;
    return pTask;
}

} // namespace

class CDocumentServerTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDocumentServerTest);
    CPPUNIT_TEST(testSaveOpenChangeSaveRisingVersion);
    CPPUNIT_TEST(testLockedByOtherUserOpensReadOnly);
    CPPUNIT_TEST(testNextProjectWritesNothingOverTheServerItem);
    CPPUNIT_TEST(testProjectAfterPortfolioNamesNoPortfolio);
    CPPUNIT_TEST(testUnreachableServerLeavesProject);
    CPPUNIT_TEST(testUnwritableProjectSaveTellsWhy);
    CPPUNIT_TEST(testTemplateSaveCancelledKeepsUuids);
    CPPUNIT_TEST(testQuickSaveAsByKind);
    CPPUNIT_TEST(testLinkCases);
    CPPUNIT_TEST(testCancelledLinksDialogRestoresAndClearsUndo);
    CPPUNIT_TEST(testSignatureUploads);
    CPPUNIT_TEST(testPortfolioLoadOrderAndSave);
    CPPUNIT_TEST(testCombinedProjectsGrouped);
    CPPUNIT_TEST(testCombinedMemberTooDeepStaysInThePortfolio);
    CPPUNIT_TEST(testExplodeRefusals);
    CPPUNIT_TEST(testExplodeWarnsOfACustomerOnlyWhenThereIsOne);
    CPPUNIT_TEST(testExplodeCreatesFirstDeletesLast);
    CPPUNIT_TEST(testExplodeMovesDocumentsWithTheirElements);
    CPPUNIT_TEST(testImplodeCreatesFirstDeletesLast);
    CPPUNIT_TEST(testUnwritableSubprojectStopsExplodeAndImplode);
    CPPUNIT_TEST(testImplodeLinkDelays);
    CPPUNIT_TEST(testServerProjectWithoutVersion);
    CPPUNIT_TEST(testReadOnlyProjectNeverUploaded);
    CPPUNIT_TEST(testUnwritableMemberStopsSaveAndTellsWhy);
    CPPUNIT_TEST(testPortfolioUploadTimeSheetFilters);
    CPPUNIT_TEST(testRandomProjectsRoundTrip);
    CPPUNIT_TEST(testTestCaseKeptWithServerProject);
    CPPUNIT_TEST(testServerTestCaseReplaysAfterOpening);
    CPPUNIT_TEST(testNewServerDocumentReadsTheClientsRights);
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
        g_bSuppressRestErrorBox = true;
        m_bSavedAdjust = g_settings.bAdjustReference;
        m_bSavedNotes = g_settings.bVersionNotes;
        g_settings.bAdjustReference = false;
        g_settings.bVersionNotes = false;
        // The program's pool is the fixture pool the documents' projects are made with.
        m_strSavedPool = g_reference.m_pXmlDocument.GetXml();
        const std::unique_ptr<CResourceReference> pPool = LoadPoolCacheFixture();
        g_reference.m_pXmlDocument.LoadXml(pPool->m_pXmlDocument.GetXml());
        g_reference.BuildCaches();
        DBInitClient();
        CPPUNIT_ASSERT(DBLogin(false));
        const CXmlDocument clients = CXmlDocument::Create();
        InitDocumentXML(clients, u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetClients(QStringLiteral("ProjectRead"), clients));
        const CXmlNode client = clients.GetDocumentElement().SelectSingleNode(u"client[ @name = 'APITestCase' ]");
        CPPUNIT_ASSERT(!client.IsNull());
        g_nClientId = GetAttributIntXML(client, u"id", -1);
        const CXmlDocument folders = CXmlDocument::Create();
        InitDocumentXML(folders, u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectModify"), g_nClientId, folders));
        const CXmlNode folder = folders.SelectSingleNode(u"//folder[ @name = 'Projekte' ]");
        CPPUNIT_ASSERT(!folder.IsNull());
        m_nFolderId = GetAttributIntXML(folder, u"id", -1);
    }

    void tearDown() override
    {
        if (m_strSavedPool.isEmpty()) {
            g_reference.m_pXmlDocument = CXmlDocument::Create();
            InitDocumentXML(g_reference.m_pXmlDocument);
        } else {
            g_reference.m_pXmlDocument.LoadXml(m_strSavedPool);
        }
        g_reference.BuildCaches();
        g_bSuppressRestErrorBox = false;
        g_settings.bAdjustReference = m_bSavedAdjust;
        g_settings.bVersionNotes = m_bSavedNotes;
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

    // A new document of the integration server takes the logged-in client's rights and
    // document folders; a project file asks the server nothing.
    void testNewServerDocumentReadsTheClientsRights()
    {
        const CXmlDocument clients = CXmlDocument::Create();
        InitDocumentXML(clients, u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetClients(QStringLiteral("ProjectRead"), clients));
        const CXmlNode client = clients.GetDocumentElement().SelectSingleNode(u"client[ @name = 'MCPTestCase' ]");
        CPPUNIT_ASSERT(!client.IsNull());
        g_nClientId = GetAttributIntXML(client, u"id", -1);
        for (const int nSource : {6, 7, 0}) {
            const std::string strCase = "source kind " + std::to_string(nSource);
            CDocumentFixture fx;
            fx.Base()->m_typeSource = nSource;
            CPPUNIT_ASSERT_MESSAGE(strCase, fx.doc.OnNewDocument());
            const bool bServer = nSource != 0;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                strCase, bServer,
                !fx.doc.m_pXMLPermissions.SelectSingleNode(u"//permission[ @name = 'ProjectCreate' ]").IsNull());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bServer,
                                         !fx.doc.m_pXMLFolders.SelectSingleNode(u"//folder").IsNull());
        }
        // A document that names its server project keeps what its load read.
        CDocumentFixture opened;
        opened.Base()->m_typeSource = 6;
        opened.doc.m_nProjectId = 4;
        CPPUNIT_ASSERT(opened.doc.OnNewDocument());
        CPPUNIT_ASSERT(opened.doc.m_pXMLPermissions.SelectSingleNode(u"//permission").IsNull());
    }

    // A new project goes to the chosen folder; each later save uploads a higher version and
    // reloads the project as the server keeps it.
    void testSaveOpenChangeSaveRisingVersion()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CRecordingServerDialogs dialogs;
        dialogs.m_target.nFolderId = m_nFolderId;
        fx.doc.OnDBSave();
        CPPUNIT_ASSERT(dialogs.m_listCalls.contains(QStringLiteral("folder 0")));
        const int nProjectId = fx.doc.m_nProjectId;
        const int nFirstVersion = fx.doc.m_nVersionId;
        CPPUNIT_ASSERT(nProjectId > 0);
        CPPUNIT_ASSERT(nFirstVersion > 0);
        CPPUNIT_ASSERT_EQUAL(6, fx.Base()->m_typeSource);
        CPPUNIT_ASSERT_EQUAL(0, fx.doc.m_bReadOnly);
        CPPUNIT_ASSERT(fx.doc.m_pLock->m_bProjectLocked);
        CPPUNIT_ASSERT(!fx.doc.IsModified());
        CPPUNIT_ASSERT_MESSAGE(fx.doc.GetPathName().toStdString(),
                               fx.doc.GetPathName().startsWith(g_strWebUrl) &&
                                   fx.doc.GetPathName().contains(QStringLiteral("/project/")));
        CPPUNIT_ASSERT(fx.Task(12) != nullptr);

        // Change, save: no folder asked, a new version.
        dialogs.m_listCalls.clear();
        CPPUNIT_ASSERT(fx.Run(23226, [&] { fx.Task(12)->m_strName = QStringLiteral("Renamed"); }));
        CPPUNIT_ASSERT(fx.doc.IsModified());
        fx.doc.OnDBSave();
        CPPUNIT_ASSERT(dialogs.m_listCalls.filter(QStringLiteral("folder")).isEmpty());
        CPPUNIT_ASSERT_EQUAL(nProjectId, fx.doc.m_nProjectId);
        CPPUNIT_ASSERT(fx.doc.m_nVersionId > nFirstVersion);
        CPPUNIT_ASSERT(!fx.doc.IsModified());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Renamed"), fx.Task(12)->m_strName);
        CPPUNIT_ASSERT(!g_apiClient.IsUpdatedProject(g_nClientId, nProjectId, fx.doc.m_nVersionId));

        // A second document opens the same project by its reference fields.
        CDocumentFixture other;
        CPPUNIT_ASSERT(
            other.doc.OnOpenDBProject(g_nClientId, nProjectId, 1, QStringLiteral("Project"), -1, -1, 1, 6, 0, 0, 0));
        CPPUNIT_ASSERT_EQUAL(fx.doc.m_nVersionId, other.doc.m_nVersionId);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Renamed"), other.Task(12)->m_strName);
        CPPUNIT_ASSERT_EQUAL(UploadXml(fx), UploadXml(other));

        // Two versions side by side: read-only, one baseline holding the older version.
        CDocumentFixture compare;
        CPPUNIT_ASSERT(compare.doc.OnOpenDBProject(g_nClientId, nProjectId, 1, QStringLiteral("Project"),
                                                   fx.doc.m_nVersionId, nFirstVersion, 0, 6, 0, 0, 0));
        CPPUNIT_ASSERT_EQUAL(1, compare.doc.m_bReadOnly);
        CPPUNIT_ASSERT_EQUAL(-1, compare.doc.m_nVersionId);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), compare.Main()->m_plans.GetCount());
        CPlan* pPlan = compare.Main()->m_plans.GetHead();
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(23913), pPlan->m_strName);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Renamed"), compare.Task(12)->m_strName);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Task 12"), pPlan->m_pack.GetTaskById(12)->m_strName);
        CPPUNIT_ASSERT(compare.journal.From().contains(QStringLiteral("post 1025 3")));
    }

    // Another user's lock: the project opens read-only and the message names the holder.
    void testLockedByOtherUserOpensReadOnly()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CRecordingServerDialogs dialogs;
        dialogs.m_target.nFolderId = m_nFolderId;
        dialogs.m_target.nTypeLock = 1;
        fx.doc.OnDBSave();
        const int nProjectId = fx.doc.m_nProjectId;
        CPPUNIT_ASSERT(nProjectId > 0);
        CPPUNIT_ASSERT(!fx.doc.m_pLock->m_bProjectLocked);

        CRestV2Client second;
        second.Init(m_pServer->BaseUrl(), QString());
        second.Login(QStringLiteral("tester2"), m_pServer->Password2());
        second.LockProjects(g_nClientId, std::to_string(nProjectId));

        CDocumentFixture reader;
        CPPUNIT_ASSERT(
            reader.doc.OnOpenDBProject(g_nClientId, nProjectId, 1, QStringLiteral("Project"), -1, -1, 0, 6, 0, 0, 0));
        CPPUNIT_ASSERT_EQUAL(1, reader.doc.m_bReadOnly);
        CPPUNIT_ASSERT(!reader.doc.m_pLock->m_bProjectLocked);
        CPPUNIT_ASSERT(reader.Task(11) != nullptr);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), reader.boxes.m_requests.size());
        const QString strText = reader.boxes.m_requests[0].strText;
        CPPUNIT_ASSERT(strText.startsWith(LoadResourceString(26683).section(u'%', 0, 0)));
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(QStringLiteral("Second User")));
        // A lock type without server lock opens writable with no lock request.
        m_pServer->ClearLog();
        CDocumentFixture unlocked;
        CPPUNIT_ASSERT(unlocked.doc.OnOpenDBProject(g_nClientId, nProjectId, 1, QString(), -1, -1, 1, 6, 0, 0, 0));
        CPPUNIT_ASSERT_EQUAL(0, unlocked.doc.m_bReadOnly);
        CPPUNIT_ASSERT_EQUAL(0, CountRequests(*m_pServer, "POST", "/projects/lock"));
    }

    // A file or a new project that takes the place of a server project or portfolio in the
    // document belongs to no server item: the server locks go back, the status bar names no
    // portfolio, and saving it on the server asks for a place instead of writing a version
    // over the project that was open.
    void testNextProjectWritesNothingOverTheServerItem()
    {
        QTemporaryDir dir;
        const QString strFile = dir.filePath(QStringLiteral("Local.kpj"));
        {
            CDocumentFixture local;
            local.BuildProject();
            local.Main()->m_strName = QStringLiteral("Local");
            CPPUNIT_ASSERT(local.doc.OnSaveDocument(strFile));
        }
        struct SCase {
            const char* pszName;
            bool bPortfolio;
            bool bFile;
        };
        for (const SCase& item : {SCase{"file after a project", false, true}, SCase{"new after a project", false, false},
                                  SCase{"file after a portfolio", true, true}}) {
            const std::string strCase = item.pszName;
            const int nProjectId = SaveNewProject(QStringLiteral("Kept"));
            CDocumentFixture fx;
            CRecordingServerDialogs dialogs;
            dialogs.m_target.nFolderId = m_nFolderId;
            dialogs.m_target.nTypeLock = 1;
            if (item.bPortfolio) {
                const int nPortfolioId = g_apiClient.CreatePortfolio(g_nClientId, QStringLiteral("One"), QString());
                CPPUNIT_ASSERT(g_apiClient.ChangePortfolio(g_nClientId, nPortfolioId, QStringLiteral("One"), false,
                                                           QString(), QString::number(nProjectId)));
                CPPUNIT_ASSERT_MESSAGE(strCase, fx.doc.OnOpenDBPortfolio(g_nClientId, nPortfolioId, 1,
                                                                         QStringLiteral("One"), {quint32(nProjectId)},
                                                                         {}, 0, 2, 0));
            } else {
                CPPUNIT_ASSERT_MESSAGE(strCase, fx.doc.OnOpenDBProject(g_nClientId, nProjectId, 1,
                                                                       QStringLiteral("Kept"), -1, -1, 0, 6, 0, 0, 0));
            }
            CPPUNIT_ASSERT_MESSAGE(strCase, fx.doc.m_pLock->m_bProjectLocked);
            m_pServer->ClearLog();
            CPPUNIT_ASSERT_MESSAGE(strCase, fx.doc.OpenDocumentFile(item.bFile ? strFile : QString()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 1, CountRequests(*m_pServer, "DELETE", "/lock"));
            CPPUNIT_ASSERT_MESSAGE(strCase, !fx.doc.m_pLock->m_bProjectLocked);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, QString(), CMainStatusIndicators(&fx.doc).GetPerspectiveText());

            fx.doc.OnDBSave();
            CPPUNIT_ASSERT_MESSAGE(strCase, dialogs.m_listCalls.contains(QStringLiteral("folder 0")));
            CPPUNIT_ASSERT_MESSAGE(strCase, fx.doc.m_nProjectId > 0 && fx.doc.m_nProjectId != nProjectId);
            CDocumentFixture check;
            CPPUNIT_ASSERT_MESSAGE(strCase, check.doc.OnOpenDBProject(g_nClientId, nProjectId, 1, QString(), -1, -1, 1,
                                                                      6, 0, 0, 0));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, QStringLiteral("Kept"), check.Main()->m_strName);
        }
    }

    // A server project opened in the document of a server portfolio (one of its members, from
    // its subproject) ends the portfolio: the status bar names no portfolio kind.
    void testProjectAfterPortfolioNamesNoPortfolio()
    {
        const int nProjectId = SaveNewProject(QStringLiteral("Member"));
        const int nPortfolioId = g_apiClient.CreatePortfolio(g_nClientId, QStringLiteral("One"), QString());
        CPPUNIT_ASSERT(g_apiClient.ChangePortfolio(g_nClientId, nPortfolioId, QStringLiteral("One"), false, QString(),
                                                   QString::number(nProjectId)));
        CDocumentFixture fx;
        const CMainStatusIndicators indicators(&fx.doc);
        CPPUNIT_ASSERT(fx.doc.OnOpenDBPortfolio(g_nClientId, nPortfolioId, 1, QStringLiteral("One"),
                                                {quint32(nProjectId)}, {}, 1, 2, 0));
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(CMainStatusIndicators::nIdsPortfolio), indicators.GetPerspectiveText());
        CPPUNIT_ASSERT(fx.doc.OnOpenDBProject(g_nClientId, nProjectId, 1, QStringLiteral("Member"), -1, -1, 1, 6, 0, 0,
                                              0));
        CPPUNIT_ASSERT(!fx.Main()->m_bPortfolio);
        CPPUNIT_ASSERT_EQUAL(QString(), indicators.GetPerspectiveText());
    }

    // An unreachable server: the open and the save fail with the transport's message and
    // the project, its modified flag and its undo list stay as they were.
    void testUnreachableServerLeavesProject()
    {
        SSavedServerProject saved(m_nFolderId);
        CDocumentFixture& fx = saved.fx;
        const int nProjectId = saved.nProjectId;
        const int nVersionId = saved.nVersionId;
        CPPUNIT_ASSERT(fx.Run(23226, [&] { fx.Task(13)->m_strName = QStringLiteral("Local change"); }));
        const QByteArray before = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        CPPUNIT_ASSERT(nUndo > 0);

        g_bSuppressRestErrorBox = false;
        g_restClient.Init(QStringLiteral("http://127.0.0.1:1/"), g_strJwtToken);
        fx.boxes.m_requests.clear();
        fx.doc.OnDBSave();
        CPPUNIT_ASSERT(!fx.boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT(fx.Bytes() == before);
        CPPUNIT_ASSERT(fx.doc.IsModified());
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        CPPUNIT_ASSERT_EQUAL(nProjectId, fx.doc.m_nProjectId);
        CPPUNIT_ASSERT_EQUAL(nVersionId, fx.doc.m_nVersionId);
        CPPUNIT_ASSERT_EQUAL(6, fx.Base()->m_typeSource);

        fx.boxes.m_requests.clear();
        CPPUNIT_ASSERT(!fx.doc.LoadDBProject(nullptr, -1, false, false));
        CPPUNIT_ASSERT(!fx.boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT(fx.Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        g_restClient.Init(g_strWebUrl, g_strJwtToken);
    }

    // A project that cannot be written as XML (a task name longer than an XML value may
    // hold): the save uploads nothing and says why; the project, its undo list, its change
    // mark and its server identity stay as they were.
    void testUnwritableProjectSaveTellsWhy()
    {
        SSavedServerProject saved(m_nFolderId);
        CDocumentFixture& fx = saved.fx;
        const int nProjectId = saved.nProjectId;
        const int nVersionId = saved.nVersionId;
        CPPUNIT_ASSERT(fx.Run(23226, [&] { fx.Task(12)->m_strName = QString(12000000, u'n'); }));
        const QByteArray before = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        const QString strPath = fx.doc.GetPathName();
        fx.boxes.m_requests.clear();
        fx.doc.OnDBSave();
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        const QString strText = fx.boxes.m_requests[0].strText;
        CPPUNIT_ASSERT(fx.boxes.m_requests[0].nFlags & MB_ICONERROR);
        CPPUNIT_ASSERT_MESSAGE(strText.left(300).toStdString(),
                               strText.startsWith(QStringLiteral("Save Error:\nFile = ") + strPath + u'\n'));
        CPPUNIT_ASSERT_MESSAGE(strText.left(300).toStdString(),
                               strText.contains(QStringLiteral("12000000 bytes as written")));
        CPPUNIT_ASSERT(fx.Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        CPPUNIT_ASSERT(fx.doc.IsModified());
        CPPUNIT_ASSERT_EQUAL(nProjectId, fx.doc.m_nProjectId);
        CPPUNIT_ASSERT_EQUAL(nVersionId, fx.doc.m_nVersionId);
        CPPUNIT_ASSERT(!g_apiClient.IsUpdatedProject(g_nClientId, nProjectId, nVersionId));
    }

    // Cancelling the folder dialog of a template save leaves the identity and every UUID.
    void testTemplateSaveCancelledKeepsUuids()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CRecordingServerDialogs dialogs;
        dialogs.m_target.nFolderId = m_nFolderId;
        fx.doc.OnDBSave();
        const int nProjectId = fx.doc.m_nProjectId;
        const QByteArray before = fx.Bytes();
        const QString strUuid = fx.Task(11)->m_strUUID;
        dialogs.m_bFolderOk = false;
        fx.doc.OnDBSaveTemplate();
        CPPUNIT_ASSERT(dialogs.m_listCalls.contains(QStringLiteral("folder 2")));
        CPPUNIT_ASSERT(fx.Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(strUuid, fx.Task(11)->m_strUUID.ToText());
        CPPUNIT_ASSERT(fx.Main()->GetTaskByUUID(strUuid) == fx.Task(11));
        CPPUNIT_ASSERT_EQUAL(nProjectId, fx.doc.m_nProjectId);
        CPPUNIT_ASSERT_EQUAL(6, fx.Base()->m_typeSource);
        // Saved as a template it is a new server project with new UUIDs.
        dialogs.m_bFolderOk = true;
        fx.doc.OnDBSaveTemplate();
        CPPUNIT_ASSERT(fx.doc.m_nProjectId != nProjectId);
        CPPUNIT_ASSERT_EQUAL(7, fx.Base()->m_typeSource);
        CPPUNIT_ASSERT(fx.Task(11)->m_strUUID != strUuid);
        // Opened as a new project from the template: unsaved, modified, fresh UUIDs.
        const QString strTemplateUuid = fx.Task(11)->m_strUUID;
        CDocumentFixture fromTemplate;
        CPPUNIT_ASSERT(
            fromTemplate.doc.OnOpenDBProject(g_nClientId, fx.doc.m_nProjectId, 1, QString(), -1, -1, 1, 7, 1, 0, 0));
        CPPUNIT_ASSERT_EQUAL(-1, fromTemplate.doc.m_nProjectId);
        CPPUNIT_ASSERT_EQUAL(6, fromTemplate.Base()->m_typeSource);
        CPPUNIT_ASSERT(fromTemplate.doc.IsModified());
        CPPUNIT_ASSERT(fromTemplate.Task(11)->m_strUUID != strTemplateUuid);
        CPPUNIT_ASSERT(fromTemplate.Main()->m_plans.IsEmpty());
    }

    // Quick save-as of a server project stores it as a new server project in a folder chosen
    // for a new project; a server template has no quick save-as.
    void testQuickSaveAsByKind()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CRecordingServerDialogs dialogs;
        dialogs.m_target.nFolderId = m_nFolderId;
        fx.doc.OnDBSave();
        const int nProjectId = fx.doc.m_nProjectId;
        CPPUNIT_ASSERT(nProjectId > 0);
        dialogs.m_listCalls.clear();
        fx.doc.OnQuickSaveAs();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("folder 1"), dialogs.m_listCalls.value(0));
        CPPUNIT_ASSERT(fx.doc.m_nProjectId > 0 && fx.doc.m_nProjectId != nProjectId);
        CPPUNIT_ASSERT_EQUAL(6, fx.Base()->m_typeSource);

        const QByteArray before = fx.Bytes();
        dialogs.m_listCalls.clear();
        fx.Base()->m_typeSource = 7;
        fx.doc.OnQuickSaveAs();
        CPPUNIT_ASSERT(dialogs.m_listCalls.isEmpty());
        CPPUNIT_ASSERT(fx.Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(7, fx.Base()->m_typeSource);
        fx.Base()->m_typeSource = 6;
    }

    // The client's links as the server sends them: an unconfirmed 5-day link over a 2-day
    // gap is attached with 2 days, a confirmed one keeps 5; a link whose end is gone is
    // left out. Saving uploads only confirmed links whose gap exceeds their delay.
    void testLinkCases()
    {
        CDocumentFixture fx;
        CTask* pA = AddPlainTask(fx, fx.Main(), 11, July2024(1), July2024(2));
        CTask* pB = AddPlainTask(fx, fx.Main(), 12, July2024(4), July2024(6));
        CTask* pC = AddPlainTask(fx, fx.Main(), 13, July2024(12), July2024(13));
        fx.doc.m_nClientId = g_nClientId;
        const std::string strLinks =
            "{\"details\":[" + LinkJson(pA->m_strUUID, pB->m_strUUID, 5 * nDay, false) + "," +
            LinkJson(pA->m_strUUID, pB->m_strUUID, 5 * nDay, true) + "," +
            LinkJson(pA->m_strUUID, QStringLiteral("b0000000-0000-4000-8000-000000000000"), nDay, true) + "," +
            LinkJson(pB->m_strUUID, pC->m_strUUID, 6 * nDay, true) + "," +
            LinkJson(pA->m_strUUID, pC->m_strUUID, 10 * nDay, true) + "]}";
        m_pServer->NextAnswer(200, strLinks);
        CPPUNIT_ASSERT(fx.doc.ReloadDBLinks());
        CPPUNIT_ASSERT_EQUAL(qsizetype(5), fx.doc.m_aDBLinks.GetSize());
        CPPUNIT_ASSERT_EQUAL(qsizetype(4), fx.Main()->m_sortSerials.GetCount());
        QList<qint64> listDelays;
        for (const CSerial* pLink : fx.Main()->m_sortSerials)
            listDelays.append(pLink->m_nDelayTime);
        std::sort(listDelays.begin(), listDelays.end());
        CPPUNIT_ASSERT((listDelays == QList<qint64>{2 * nDay, 5 * nDay, 6 * nDay, 10 * nDay}));
        // Gaps: A->B 2 days (confirmed 5: not sent), B->C 6 days (equal: not sent), A->C 10
        // days (equal: not sent); move C one day later and both B->C and A->C are sent.
        m_pServer->ClearLog();
        CPPUNIT_ASSERT(fx.doc.SaveDBLinks(nullptr));
        CPPUNIT_ASSERT_EQUAL(0, CountRequests(*m_pServer, "POST", "/links"));
        pC->m_timeStart += nDay;
        pC->m_timeFinish += nDay;
        CPPUNIT_ASSERT(fx.doc.SaveDBLinks(nullptr));
        CPPUNIT_ASSERT_EQUAL(2, CountRequests(*m_pServer, "POST", "/links"));
        // The end deleted locally: the link leaves the tree at the next attach, no message.
        fx.doc.m_aDBLinks.GetAt(0)->m_strFinishUuid = QStringLiteral("c0000000-0000-4000-8000-000000000000");
        fx.boxes.m_requests.clear();
        CPPUNIT_ASSERT(fx.doc.AddDBLinks(true));
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), fx.Main()->m_sortSerials.GetCount());
        CPPUNIT_ASSERT(fx.boxes.m_requests.isEmpty());
    }

    // Cancelling the links dialog after a change puts the links back and leaves no undo or
    // redo step; OK uploads the changed links and reads them back from the server.
    void testCancelledLinksDialogRestoresAndClearsUndo()
    {
        CDocumentFixture fx;
        CTask* pA = AddPlainTask(fx, fx.Main(), 11, July2024(1), July2024(2));
        CTask* pB = AddPlainTask(fx, fx.Main(), 12, July2024(4), July2024(6));
        fx.doc.m_nClientId = g_nClientId;
        m_pServer->NextAnswer(200, "{\"details\":[" + LinkJson(pA->m_strUUID, pB->m_strUUID, nDay, true) + "]}");
        CPPUNIT_ASSERT(fx.doc.ReloadDBLinks());
        CPPUNIT_ASSERT(fx.Run(23226, [&] { pA->m_strName = QStringLiteral("Changed"); }));
        CPPUNIT_ASSERT(fx.UndoCount() > 0);
        const QByteArray before = fx.Bytes();
        CRecordingServerDialogs dialogs;
        dialogs.m_bLinksOk = false;
        dialogs.m_linksEdit = [](CPack* pMain, CLinkStates&) {
            pMain->m_sortSerials.GetHead()->m_nDelayTime = 7 * nDay;
        };
        fx.doc.OnProjectSISLinks();
        CPPUNIT_ASSERT(dialogs.m_listCalls.contains(QStringLiteral("links")));
        CPPUNIT_ASSERT(fx.Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(nDay, fx.Main()->m_sortSerials.GetHead()->m_nDelayTime);
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.UndoCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), fx.History()->m_listRedo.GetCount());

        // OK without a change sends nothing, though the link is confirmed; a changed link is
        // sent once.
        dialogs.m_bLinksOk = true;
        dialogs.m_linksEdit = nullptr;
        m_pServer->ClearLog();
        fx.doc.OnProjectSISLinks();
        CPPUNIT_ASSERT_EQUAL(0, CountRequests(*m_pServer, "POST", "/links"));
        CPPUNIT_ASSERT_EQUAL(1, CountRequests(*m_pServer, "GET", "/links"));
        // The cancelled command read the project back: its tasks are new objects.
        m_pServer->NextAnswer(200, "{\"details\":[" +
                                       LinkJson(fx.Task(11)->m_strUUID, fx.Task(12)->m_strUUID, nDay, true) + "]}");
        CPPUNIT_ASSERT(fx.doc.ReloadDBLinks());
        dialogs.m_linksEdit = [](CPack* pMain, CLinkStates& states) {
            CSerial* pLink = pMain->m_sortSerials.GetHead();
            pLink->m_nDelayTime = 7 * nDay;
            states.insert(pLink, CServerDocumentDialogs::nLinkChanged);
        };
        m_pServer->ClearLog();
        fx.doc.OnProjectSISLinks();
        CPPUNIT_ASSERT_EQUAL(1, CountRequests(*m_pServer, "POST", "/links"));
        CPPUNIT_ASSERT_EQUAL(1, CountRequests(*m_pServer, "GET", "/links"));
    }

    // The client's signatures always go as six uploads; a portfolio's only where not empty.
    void testSignatureUploads()
    {
        CDocumentFixture fx;
        for (int i = 0; i < 6; ++i)
            fx.Main()->m_strSignature[i] = i == 1 || i == 4 ? QString() : QStringLiteral("Signature %1").arg(i);
        m_pServer->ClearLog();
        fx.doc.OnProjectSISSignatureSave();
        CPPUNIT_ASSERT_EQUAL(6, CountRequests(*m_pServer, "POST", "/signatures/"));
        const int nPortfolioId = g_apiClient.CreatePortfolio(g_nClientId, QStringLiteral("Signed"), QString());
        CPPUNIT_ASSERT(nPortfolioId > 0);
        m_pServer->ClearLog();
        CPPUNIT_ASSERT(fx.doc.SavePortfolioSignatures(g_nClientId, nPortfolioId, fx.Main()));
        CPPUNIT_ASSERT_EQUAL(4, CountRequests(*m_pServer, "POST", "/signatures/"));
        QString strText;
        CPPUNIT_ASSERT(g_apiClient.GetPortfolioSignature(g_nClientId, nPortfolioId, 5, strText));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Signature 5"), strText);
    }

    // A server portfolio of two saved projects: the configuration's order decides the load
    // order, both are locked, the order text goes back on save, and an unchanged save sends
    // an empty block.
    void testPortfolioLoadOrderAndSave()
    {
        g_settings.bAdjustReference = true;
        const int nFirst = SaveNewProject(QStringLiteral("First"));
        const int nSecond = SaveNewProject(QStringLiteral("Second"));
        const int nPortfolioId = CreatePortfolioOfBoth(nFirst, nSecond);
        // The configuration lists the second project first.
        {
            CDocumentFixture fx;
            CMapProjectId map;
            CPack* pOne = fx.model.AddPack(fx.Main(), 10);
            CPack* pTwo = fx.model.AddPack(fx.Main(), 20);
            pOne->m_nWbsCode = 2;
            pTwo->m_nWbsCode = 1;
            map.SetAt(10, nFirst);
            map.SetAt(20, nSecond);
            CPPUNIT_ASSERT(fx.doc.SavePortfolioConfig(g_nClientId, nPortfolioId, fx.Main(), map));
        }
        QList<quint32> listIds;
        CPPUNIT_ASSERT(CDBPortfolioProjects::LoadProjectId(g_nClientId, nPortfolioId, listIds));
        CPPUNIT_ASSERT((listIds == QList<quint32>{quint32(nFirst), quint32(nSecond)}));

        CDocumentFixture fx;
        CPPUNIT_ASSERT(
            fx.doc.OnOpenDBPortfolio(g_nClientId, nPortfolioId, 1, QStringLiteral("Both"), listIds, {}, 0, 2, 0));
        CPPUNIT_ASSERT((fx.doc.m_arrProjectId == QList<quint32>{quint32(nSecond), quint32(nFirst)}));
        CPPUNIT_ASSERT(fx.Main()->m_bPortfolio);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), fx.Main()->m_packs.GetCount());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Second"), fx.Main()->m_packs.GetHead()->m_strName);
        CPPUNIT_ASSERT(fx.doc.m_pLock->m_bProjectLocked);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("portfolio"),
                             GetSisDocumentReferencePart(g_strWebUrl, fx.doc.GetPathName(), 0));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("%1 %2").arg(nSecond).arg(nFirst),
                             CKalmoroDoc::GetPortfolioOrderText(fx.Main(), fx.doc.m_mapProjectId));

        m_pServer->ClearLog();
        CPPUNIT_ASSERT(fx.doc.SaveDBPortfolio(nullptr, QString()));
        int nBulk = 0;
        for (const web::json::value& entry : m_pServer->Log()) {
            const std::string strPath = entry.at("path").as_string();
            if (entry.at("method").as_string() == "POST" && strPath.find("/projects") != std::string::npos &&
                strPath.find("bulk") != std::string::npos) {
                ++nBulk;
                const std::string strBody = CSisStandInProcess::Body(entry);
                CPPUNIT_ASSERT(strBody.find("<kalmoro") == std::string::npos);
            }
        }
        CPPUNIT_ASSERT_EQUAL(1, nBulk);
        // A change uploads the changed project only, with its loaded version.
        CPack* pSecond = fx.Main()->m_packs.GetHead();
        CPPUNIT_ASSERT(fx.Run(23226, [&] { pSecond->m_strName = QStringLiteral("Second changed"); }));
        CPPUNIT_ASSERT(fx.doc.SaveDBPortfolioCore(nullptr, QString()));
        CDocumentFixture check;
        CPPUNIT_ASSERT(check.doc.OnOpenDBProject(g_nClientId, nSecond, 1, QString(), -1, -1, 1, 6, 0, 0, 0));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Second changed"), check.Main()->m_strName);
    }

    // Two projects of an open portfolio that belong to one summary project end below one new
    // container named after it, numbered 1 and 2; the third stays where it was.
    void testCombinedProjectsGrouped()
    {
        g_settings.bAdjustReference = true;
        const int nFirst = SaveNewProject(QStringLiteral("First"));
        const int nSecond = SaveNewProject(QStringLiteral("Second"));
        const int nThird = SaveNewProject(QStringLiteral("Third"));
        const int nPortfolioId = g_apiClient.CreatePortfolio(g_nClientId, QStringLiteral("All"), QString());
        CPPUNIT_ASSERT(g_apiClient.ChangePortfolio(g_nClientId, nPortfolioId, QStringLiteral("All"), false, QString(),
                                                   QStringLiteral("%1 %2 %3").arg(nFirst).arg(nSecond).arg(nThird)));
        const int nCombineId = g_apiClient.CreatePortfolio(g_nClientId, QStringLiteral("Summary"), QString());
        CPPUNIT_ASSERT(g_apiClient.ChangePortfolio(g_nClientId, nCombineId, QStringLiteral("Summary"), true, QString(),
                                                   QStringLiteral("%1 %2").arg(nSecond).arg(nFirst)));
        CDocumentFixture fx;
        CPPUNIT_ASSERT(fx.doc.OnOpenDBPortfolio(g_nClientId, nPortfolioId, 1, QStringLiteral("All"),
                                                {quint32(nFirst), quint32(nSecond), quint32(nThird)}, {}, 1, 2, 0));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), fx.Main()->m_packs.GetCount());
        CPack* pContainer = nullptr;
        for (CPack* pPack : fx.Main()->m_packs) {
            if (pPack->m_bCombine)
                pContainer = pPack;
        }
        CPPUNIT_ASSERT(pContainer);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Summary"), pContainer->m_strName);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pContainer->m_packs.GetCount());
        QStringList listNames;
        QList<qint64> listCodes;
        for (const CPack* pPack : pContainer->m_packs) {
            listNames.append(pPack->m_strName);
            listCodes.append(pPack->m_nWbsCode);
        }
        CPPUNIT_ASSERT((listNames == QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
        CPPUNIT_ASSERT((listCodes == QList<qint64>{1, 2}));
        qint32 nMapped = -1;
        CPPUNIT_ASSERT(fx.doc.m_mapPortfolioId.Lookup(pContainer->m_nId, nMapped));
        CPPUNIT_ASSERT_EQUAL(nCombineId, nMapped);
    }

    // A summary project puts its members one level lower. A member whose subprojects would then
    // nest deeper than a project holds stays directly in the portfolio, with the reason; the
    // others are grouped, and the tree saves and reads back whole.
    void testCombinedMemberTooDeepStaysInThePortfolio()
    {
        g_settings.bAdjustReference = true;
        // A project of about a thousand subprojects uploads some 37 MiB.
        m_pServer->Switch("limit=" + std::to_string(64 * 1024 * 1024));
        for (const int nDepth : {999, 1000, 1001}) {
            const std::string strCase = "members nested " + std::to_string(nDepth) + " deep in the summary";
            const bool bGrouped = nDepth <= CPack::nMaxDepth;
            // Inside the container Deep sits two levels down, its chain below it.
            const int nDeep = SaveNewProject(QStringLiteral("Deep"), nullptr, nDepth - 2);
            const int nFlat = SaveNewProject(QStringLiteral("Flat"));
            const int nPortfolioId = CreatePortfolioOfBoth(nDeep, nFlat);
            const int nCombineId = g_apiClient.CreatePortfolio(g_nClientId, QStringLiteral("Summary"), QString());
            CPPUNIT_ASSERT(g_apiClient.ChangePortfolio(g_nClientId, nCombineId, QStringLiteral("Summary"), true,
                                                       QString(), QStringLiteral("%1 %2").arg(nDeep).arg(nFlat)));
            CDocumentFixture fx;
            CPPUNIT_ASSERT_MESSAGE(strCase, fx.doc.OnOpenDBPortfolio(g_nClientId, nPortfolioId, 1, QStringLiteral("Both"),
                                                                     {quint32(nDeep), quint32(nFlat)}, {}, 1, 2, 0));
            CPack* pContainer = nullptr;
            CPack* pDeep = nullptr;
            for (CPack* pPack : fx.Main()->m_packs) {
                if (pPack->m_bCombine)
                    pContainer = pPack;
                if (pPack->m_strName == QStringLiteral("Deep"))
                    pDeep = pPack;
            }
            CPPUNIT_ASSERT_MESSAGE(strCase, pContainer);
            QStringList listInner;
            for (CPack* pPack : pContainer->m_packs) {
                listInner.append(pPack->m_strName);
                if (pPack->m_strName == QStringLiteral("Deep"))
                    pDeep = pPack;
            }
            CPPUNIT_ASSERT_MESSAGE(strCase, pDeep);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bGrouped ? QStringLiteral("Deep Flat") : QStringLiteral("Flat"),
                                         listInner.join(u' '));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bGrouped ? pContainer : fx.Main(), pDeep->m_pParent);
            const QString strReason =
                FormatResourceString(27145, QStringLiteral("Deep"), QStringLiteral("Summary"), nDepth, CPack::nMaxDepth);
            qsizetype nReasons = 0;
            for (const SMessageBoxRequest& request : fx.boxes.m_requests)
                nReasons += request.strText == strReason ? 1 : 0;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(bGrouped ? 0 : 1), nReasons);
            qint32 nProjectId = -1;
            CPPUNIT_ASSERT_MESSAGE(strCase, fx.doc.m_mapProjectId.Lookup(pDeep->m_nId, nProjectId));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nDeep, int(nProjectId));

            const int nLevels = bGrouped ? nDepth : nDepth - 1;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nLevels, fx.Main()->GetLevelsBelow());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nLevels, ArchiveReadBack(fx.Main(), strCase)->GetLevelsBelow());
        }
    }

    // Explode is refused, with one error box naming every reason and nothing asked or sent,
    // for a task directly below the project and for a project without subprojects.
    void testExplodeRefusals()
    {
        const struct {
            const char* pszName;
            bool bTopTask;
            bool bSubPack;
            QList<unsigned> reasons;
        } cases[] = {
            {"task below the project", true, true, {29971}},
            {"no subprojects", false, false, {29973}},
            {"only a task", true, false, {29971, 29973}},
        };
        for (const auto& c : cases) {
            CDocumentFixture fx;
            if (c.bSubPack)
                fx.model.AddTask(fx.model.AddPack(fx.Main(), 10, July2024(1), July2024(5)), 11, July2024(1) + 8 * nHour,
                                 8 * nHour);
            if (c.bTopTask)
                fx.model.AddTask(fx.Main(), 13, July2024(2) + 8 * nHour, 8 * nHour);
            CRecordingServerDialogs dialogs;
            m_pServer->ClearLog();
            fx.doc.OnProjectSISExplode();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), fx.boxes.m_requests.size());
            const QString strText = fx.boxes.m_requests[0].strText;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.boxes.m_requests[0].nFlags & MB_ICONERROR);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, strText.startsWith(LoadResourceString(29970).section(u'%', 0, 0)));
            for (const unsigned nReason : {29971u, 29972u, 29973u})
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.reasons.contains(nReason),
                                             strText.contains(LoadResourceString(nReason)));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, dialogs.m_listCalls.isEmpty());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, m_pServer->Log().empty());
        }
    }

    // Explode's question names what is lost: the category and status always, the customer
    // only when the project has one (0 is none).
    void testExplodeWarnsOfACustomerOnlyWhenThereIsOne()
    {
        const struct {
            int nCustomerId;
            bool bCustomerWarning;
        } cases[] = {{0, false}, {7, true}};
        for (const auto& c : cases) {
            const std::string strCase = "customer " + std::to_string(c.nCustomerId);
            CDocumentFixture fx;
            fx.model.AddTask(fx.model.AddPack(fx.Main(), 10, July2024(1), July2024(5)), 11, July2024(1) + 8 * nHour,
                             8 * nHour);
            fx.Main()->m_nCustomerId = c.nCustomerId;
            CRecordingServerDialogs dialogs;
            fx.boxes.m_answers = {IDNO};
            fx.doc.OnProjectSISExplode();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(1), fx.boxes.m_requests.size());
            const QString strText = fx.boxes.m_requests[0].strText;
            CPPUNIT_ASSERT_MESSAGE(strCase, strText.contains(LoadResourceString(29976)));
            CPPUNIT_ASSERT_MESSAGE(strCase, strText.contains(LoadResourceString(29977)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.bCustomerWarning, strText.contains(LoadResourceString(29978)));
            CPPUNIT_ASSERT_MESSAGE(strCase, dialogs.m_listCalls.isEmpty());
        }
    }

    // Explode: the new projects, the folder and the portfolio exist before anything old is
    // deleted; the result opens in a new instance and the window closes.
    void testExplodeCreatesFirstDeletesLast()
    {
        CDocumentFixture fx;
        CRecordingServerDialogs dialogs;
        const int nOldId = SaveProjectOfTwoSubprojects(fx, dialogs);
        fx.boxes.m_answers = {IDNO};
        m_pServer->ClearLog();
        fx.doc.OnProjectSISExplode();
        CPPUNIT_ASSERT(!dialogs.m_listCalls.contains(QStringLiteral("explode")));
        CPPUNIT_ASSERT(m_pServer->Log().empty());

        fx.boxes.m_answers = {IDYES};
        fx.doc.OnProjectSISExplode();
        CPPUNIT_ASSERT(dialogs.m_listCalls.contains(QStringLiteral("close")));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), dialogs.m_listOpened.size());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("combine"),
                             GetSisDocumentReferencePart(g_strWebUrl, dialogs.m_listOpened[0], 0));
        AssertCreatesBeforeDeletes();
        // The old project is gone; the portfolio holds two new projects.
        const CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document);
        CPPUNIT_ASSERT(!g_apiClient.GetProject(g_nClientId, nOldId, -1, document));
        const int nPortfolioId = GetSisDocumentReferenceNumber(g_strWebUrl, dialogs.m_listOpened[0], 2);
        QList<quint32> listIds;
        CPPUNIT_ASSERT(CDBPortfolioProjects::LoadProjectId(g_nClientId, nPortfolioId, listIds));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), listIds.size());
        // Both subprojects named the subfolder "Split": it was made once and holds both.
        const CXmlDocument folders = CXmlDocument::Create();
        InitDocumentXML(folders, u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectModify"), g_nClientId, folders, true));
        const CXmlNodeList split =
            folders.SelectNodes(QStringLiteral("//folder[ @id = %1 ]/folder[ @name = 'Split' ]").arg(m_nFolderId));
        CPPUNIT_ASSERT_EQUAL(1, int(split.GetLength()));
        CPPUNIT_ASSERT_EQUAL(2, int(split.GetItem(0).SelectNodes(u"project").GetLength()));
    }

    // Explode: a stored document goes to the new project of the subproject that holds its
    // element, whether the element is a task in it or the subproject itself.
    void testExplodeMovesDocumentsWithTheirElements()
    {
        CDocumentFixture fx;
        CRecordingServerDialogs dialogs;
        const int nOldId = SaveProjectOfTwoSubprojects(fx, dialogs);
        const CXmlDocument dmsFolders = CXmlDocument::Create();
        InitDocumentXML(dmsFolders, u"folders");
        CPPUNIT_ASSERT(g_apiClient.GetDmsFolders(g_nClientId, dmsFolders));
        const int nDmsFolder = GetAttributIntXML(dmsFolders.GetDocumentElement().SelectSingleNode(u"//folder"), u"id", -1);
        const QString strTask = fx.Task(11)->m_strUUID.ToText();
        const QString strPack = fx.Main()->GetPackById(20)->m_strUUID.ToText();
        CMemFile taskFile(QByteArray("task sheet", 10));
        CPPUNIT_ASSERT(g_apiClient.AddDmsDocumentCall(g_nClientId, nOldId, nDmsFolder, strTask, &taskFile,
                                                      QStringLiteral("Task.pdf"), QString()));
        CMemFile packFile(QByteArray("pack sheet", 10));
        CPPUNIT_ASSERT(g_apiClient.AddDmsDocumentCall(g_nClientId, nOldId, nDmsFolder, strPack, &packFile,
                                                      QStringLiteral("Pack.pdf"), QString()));
        CPPUNIT_ASSERT(fx.doc.ReloadDBDmsDocuments());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), fx.doc.m_arrDBDocument.GetSize());

        fx.boxes.m_answers = {IDYES};
        fx.doc.OnProjectSISExplode();
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), dialogs.m_listOpened.size());
        const int nPortfolioId = GetSisDocumentReferenceNumber(g_strWebUrl, dialogs.m_listOpened[0], 2);
        QList<quint32> listIds;
        CPPUNIT_ASSERT(CDBPortfolioProjects::LoadProjectId(g_nClientId, nPortfolioId, listIds));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), listIds.size());
        // The first new project is subproject 10's, the second subproject 20's.
        const struct {
            quint32 nProjectId;
            QString strName;
            QString strParent;
        } expected[] = {{listIds[0], QStringLiteral("Task.pdf"), strTask},
                        {listIds[1], QStringLiteral("Pack.pdf"), strPack}};
        for (const auto& e : expected) {
            CArrayDBDocument documents;
            DBLoadDmsDocuments(g_nClientId, QString::number(e.nProjectId), documents);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(e.strName.toStdString(), qsizetype(1), documents.GetSize());
            CPPUNIT_ASSERT_EQUAL(e.strName.toStdString(), documents[0]->m_strName.toStdString());
            CPPUNIT_ASSERT_EQUAL(e.strParent.toStdString(), documents[0]->m_strParentUuid.toStdString());
            CMemFile download;
            CPPUNIT_ASSERT(g_apiClient.GetDmsDocument(g_nClientId, int(e.nProjectId), documents[0]->m_nId, download));
            CPPUNIT_ASSERT_EQUAL(std::string(e.strName == QStringLiteral("Task.pdf") ? "task sheet" : "pack sheet"),
                                 download.GetData().toStdString());
        }
    }

    // Implode: the merged project is stored before the portfolio's projects and the
    // portfolio are deleted.
    void testImplodeCreatesFirstDeletesLast()
    {
        g_settings.bAdjustReference = true;
        const int nFirst = SaveNewProject(QStringLiteral("First"));
        const int nSecond = SaveNewProject(QStringLiteral("Second"));
        const int nPortfolioId = g_apiClient.CreatePortfolio(g_nClientId, QStringLiteral("Merge"), QString());
        CPPUNIT_ASSERT(g_apiClient.ChangePortfolio(g_nClientId, nPortfolioId, QStringLiteral("Merge"), false, QString(),
                                                   QStringLiteral("%1 %2").arg(nFirst).arg(nSecond)));
        CDocumentFixture fx;
        CPPUNIT_ASSERT(fx.doc.OnOpenDBPortfolio(g_nClientId, nPortfolioId, 1, QStringLiteral("Merge"),
                                                {quint32(nFirst), quint32(nSecond)}, {}, 1, 2, 0));
        CRecordingServerDialogs dialogs;
        dialogs.m_target.nFolderId = m_nFolderId;
        m_pServer->ClearLog();
        fx.doc.OnProjectSISImplode();
        CPPUNIT_ASSERT(dialogs.m_listCalls.contains(QStringLiteral("close")));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), dialogs.m_listOpened.size());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("project"),
                             GetSisDocumentReferencePart(g_strWebUrl, dialogs.m_listOpened[0], 0));
        AssertCreatesBeforeDeletes();
        const CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document);
        CPPUNIT_ASSERT(!g_apiClient.GetProject(g_nClientId, nFirst, -1, document));
        const int nMerged = GetSisDocumentReferenceNumber(g_strWebUrl, dialogs.m_listOpened[0], 2);
        CDocumentFixture merged;
        CPPUNIT_ASSERT(merged.doc.OnOpenDBProject(g_nClientId, nMerged, 1, QString(), -1, -1, 1, 6, 0, 0, 0));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), merged.Main()->m_packs.GetCount());
    }

    // A subproject (explode) or a project of the portfolio (implode) that cannot be written
    // as XML (a name longer than an XML value may hold): the operation stops before it
    // stores anything, the user reads why, and the document stays open as it was.
    void testUnwritableSubprojectStopsExplodeAndImplode()
    {
        const QString strLong(12000000, u'n');
        const auto assertToldWhy = [](CDocumentFixture& fx, const std::string& strCase) {
            const QList<SMessageBoxRequest>& requests = fx.boxes.m_requests;
            CPPUNIT_ASSERT_MESSAGE(strCase, !requests.isEmpty());
            const QString strText = requests.last().strText;
            CPPUNIT_ASSERT_MESSAGE(strCase, requests.last().nFlags & MB_ICONERROR);
            CPPUNIT_ASSERT_MESSAGE(strText.left(300).toStdString(),
                                   strText.startsWith(QStringLiteral("Save Error:\nFile = ") + fx.doc.GetPathName()));
            CPPUNIT_ASSERT_MESSAGE(strText.left(300).toStdString(),
                                   strText.contains(QStringLiteral("12000000 bytes as written")));
        };
        {
            CDocumentFixture fx;
            CRecordingServerDialogs dialogs;
            const int nOldId = SaveProjectOfTwoSubprojects(fx, dialogs);
            fx.Main()->m_packs.GetHead()->m_strName = strLong;
            fx.doc.SetModifiedFlag(true);
            const QByteArray before = fx.Bytes();
            fx.boxes.m_requests.clear();
            fx.boxes.m_answers = {IDYES};
            fx.doc.OnProjectSISExplode();
            CPPUNIT_ASSERT(dialogs.m_listCalls.contains(QStringLiteral("explode")));
            assertToldWhy(fx, "explode");
            CPPUNIT_ASSERT(!dialogs.m_listCalls.contains(QStringLiteral("close")));
            CPPUNIT_ASSERT(dialogs.m_listOpened.isEmpty());
            CPPUNIT_ASSERT(fx.Bytes() == before);
            CPPUNIT_ASSERT(fx.doc.IsModified());
            const CXmlDocument document = CXmlDocument::Create();
            InitDocumentXML(document);
            CPPUNIT_ASSERT(g_apiClient.GetProject(g_nClientId, nOldId, -1, document));
        }
        g_settings.bAdjustReference = true;
        const int nFirst = SaveNewProject(QStringLiteral("First"));
        const int nSecond = SaveNewProject(QStringLiteral("Second"));
        const int nPortfolioId = CreatePortfolioOfBoth(nFirst, nSecond);
        CDocumentFixture fx;
        CPPUNIT_ASSERT(fx.doc.OnOpenDBPortfolio(g_nClientId, nPortfolioId, 1, QStringLiteral("Both"),
                                                {quint32(nFirst), quint32(nSecond)}, {}, 1, 2, 0));
        CRecordingServerDialogs dialogs;
        dialogs.m_target.nFolderId = m_nFolderId;
        fx.doc.GetPackByProjectId(nSecond)->m_strName = strLong;
        fx.doc.SetModifiedFlag(true);
        const QByteArray before = fx.Bytes();
        fx.boxes.m_requests.clear();
        fx.doc.OnProjectSISImplode();
        assertToldWhy(fx, "implode");
        CPPUNIT_ASSERT(!dialogs.m_listCalls.contains(QStringLiteral("close")));
        CPPUNIT_ASSERT(dialogs.m_listOpened.isEmpty());
        CPPUNIT_ASSERT(fx.Bytes() == before);
        CPPUNIT_ASSERT(fx.doc.IsModified());
        for (const int nProjectId : {nFirst, nSecond}) {
            const CXmlDocument document = CXmlDocument::Create();
            InitDocumentXML(document);
            CPPUNIT_ASSERT(g_apiClient.GetProject(g_nClientId, nProjectId, -1, document));
        }
    }

    // Implode: a server link between two projects of the portfolio becomes a link of the
    // merged project, a delay that is not a whole number of steps (one hour) raised to the
    // next whole step, a negative one unchanged; a link to a project outside the portfolio
    // stays a server link with its delay.
    void testImplodeLinkDelays()
    {
        g_settings.bAdjustReference = true;
        QStringList first, second, outside;
        const int nFirst = SaveNewProject(QStringLiteral("First"), &first);
        const int nSecond = SaveNewProject(QStringLiteral("Second"), &second);
        SaveNewProject(QStringLiteral("Outside"), &outside);
        const struct {
            QString strStart;
            QString strFinish;
            qint64 nDelay;
            qint64 nExpected;
        } cases[] = {
            {first[0], second[0], 90 * 60, 2 * nHour},
            {first[1], second[1], -90 * 60, -90 * 60},
            {first[2], second[2], 2 * nHour, 2 * nHour},
            {second[2], first[0], 30 * 60, nHour},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT(g_apiClient.SetLink(g_nClientId, c.strStart, c.strFinish, July2024(1), July2024(2), 0, 0,
                                               c.nDelay, 0.0, 0, false));
        CPPUNIT_ASSERT(g_apiClient.SetLink(g_nClientId, first[2], outside[0], July2024(1), July2024(2), 0, 0, 90 * 60,
                                           0.0, 0, false));
        const int nPortfolioId = g_apiClient.CreatePortfolio(g_nClientId, QStringLiteral("Merge"), QString());
        CPPUNIT_ASSERT(g_apiClient.ChangePortfolio(g_nClientId, nPortfolioId, QStringLiteral("Merge"), false, QString(),
                                                   QStringLiteral("%1 %2").arg(nFirst).arg(nSecond)));
        CDocumentFixture fx;
        CPPUNIT_ASSERT(fx.doc.OnOpenDBPortfolio(g_nClientId, nPortfolioId, 1, QStringLiteral("Merge"),
                                                {quint32(nFirst), quint32(nSecond)}, {}, 1, 2, 0));
        fx.Main()->m_config.Get().m_nStepTime = nHour;
        CRecordingServerDialogs dialogs;
        dialogs.m_target.nFolderId = m_nFolderId;
        fx.doc.OnProjectSISImplode();
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), dialogs.m_listOpened.size());
        const int nMerged = GetSisDocumentReferenceNumber(g_strWebUrl, dialogs.m_listOpened[0], 2);
        CDocumentFixture merged;
        CPPUNIT_ASSERT(merged.doc.OnOpenDBProject(g_nClientId, nMerged, 1, QString(), -1, -1, 1, 6, 0, 0, 0));
        CSerials links;
        merged.Main()->GetAllSerials(links, 6, false);
        for (const auto& c : cases) {
            const std::string strName = std::to_string(c.nDelay) + " s";
            const CSerial* pFound = nullptr;
            for (const CSerial* pLink : links) {
                if (pLink->m_pStart && pLink->m_pFinish && pLink->m_pStart->m_strUUID == c.strStart &&
                    pLink->m_pFinish->m_strUUID == c.strFinish)
                    pFound = pLink;
            }
            CPPUNIT_ASSERT_MESSAGE(strName, pFound != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.nExpected, pFound->m_nDelayTime);
        }
        // On the server only the link that leads outside is left, as it was.
        const CXmlDocument server = CXmlDocument::Create();
        InitDocumentXML(server, u"links");
        CPPUNIT_ASSERT(g_apiClient.GetLinks(g_nClientId, server));
        const CXmlNodeList records = server.GetDocumentElement().SelectNodes(u"link");
        CPPUNIT_ASSERT_EQUAL(1, int(records.GetLength()));
        CPPUNIT_ASSERT_EQUAL(first[2].toStdString(),
                             GetAttributStringXML(records.GetItem(0), u"start_task_uuid").toStdString());
        CPPUNIT_ASSERT_EQUAL(outside[0].toStdString(),
                             GetAttributStringXML(records.GetItem(0), u"finish_task_uuid").toStdString());
        CPPUNIT_ASSERT_EQUAL(qint64(90 * 60), qint64(GetAttributInt64XML(records.GetItem(0), u"delay_time", -1)));
    }

    // A server project document is read into the pack with or without its version id; the
    // version is -1 and the answer false when the id is missing.
    void testServerProjectWithoutVersion()
    {
        QStringList uuids;
        const int nProjectId = SaveNewProject(QStringLiteral("Versions"), &uuids);
        const CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document);
        CPPUNIT_ASSERT(g_apiClient.GetProject(g_nClientId, nProjectId, -1, document));
        const CXmlNode root = document.GetDocumentElement();
        const int nStoredVersion = GetAttributIntXML(root, u"version_id", -1);
        CPPUNIT_ASSERT(nStoredVersion != -1);
        const struct {
            const char* pszName;
            bool bVersion;
        } cases[] = {{"with version", true}, {"without version", false}};
        for (const auto& c : cases) {
            if (!c.bVersion)
                root.RemoveAttribute(u"version_id");
            CDocumentFixture fx;
            int nVersion = 4711;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bVersion,
                                         CKalmoroDoc::ReadServerProject(root, fx.Main(), nVersion));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bVersion ? nStoredVersion : -1, nVersion);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string("Versions"), fx.Main()->m_strName.toStdString());
            for (qint64 nId : {11, 12, 13}) {
                const CTask* pTask = fx.Main()->GetTaskById(nId);
                CPPUNIT_ASSERT_MESSAGE(c.pszName, pTask != nullptr);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, uuids[int(nId - 11)].toStdString(),
                                             pTask->m_strUUID.ToText().toStdString());
            }
        }
    }

    // A project of the portfolio that cannot be written as XML (a name longer than an XML
    // value may hold): the save uploads no project and says why; the portfolio, its undo
    // list and its change mark stay as they were, and so do the versions on the server.
    // Once the name fits again the same save goes through.
    void testUnwritableMemberStopsSaveAndTellsWhy()
    {
        g_settings.bAdjustReference = true;
        const int nFirst = SaveNewProject(QStringLiteral("First"));
        const int nSecond = SaveNewProject(QStringLiteral("Second"));
        const int nPortfolioId = CreatePortfolioOfBoth(nFirst, nSecond);
        static const struct {
            const char* pszName;
            bool bOtherChanged;
        } cases[] = {{"only the unwritable project changed", false}, {"the other project changed too", true}};
        for (const auto& c : cases) {
            CDocumentFixture fx;
            CRecordingServerDialogs dialogs;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.doc.OnOpenDBPortfolio(g_nClientId, nPortfolioId, 1,
                                                                       QStringLiteral("Both"),
                                                                       {quint32(nFirst), quint32(nSecond)}, {}, 1, 2, 0));
            CPack* pFirst = fx.doc.GetPackByProjectId(nFirst);
            CPack* pSecond = fx.doc.GetPackByProjectId(nSecond);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pFirst && pSecond);
            qint32 nFirstVersion = -1;
            qint32 nSecondVersion = -1;
            CPPUNIT_ASSERT(fx.doc.m_mapVersionId.Lookup(nFirst, nFirstVersion));
            CPPUNIT_ASSERT(fx.doc.m_mapVersionId.Lookup(nSecond, nSecondVersion));
            if (c.bOtherChanged)
                CPPUNIT_ASSERT(fx.Run(23226, [&] { pSecond->m_strName = QStringLiteral("Second changed"); }));
            CPPUNIT_ASSERT(fx.Run(23226, [&] { pFirst->m_strName = QString(12000000, u'n'); }));
            CPPUNIT_ASSERT(fx.doc.IsModified());
            const QByteArray before = fx.Bytes();
            const qsizetype nUndo = fx.UndoCount();
            const QString strPath = fx.doc.GetPathName();
            m_pServer->ClearLog();
            fx.boxes.m_requests.clear();

            fx.doc.OnDBSave();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), fx.boxes.m_requests.size());
            const QString strText = fx.boxes.m_requests[0].strText;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.boxes.m_requests[0].nFlags & MB_ICONERROR);
            CPPUNIT_ASSERT_MESSAGE(strText.left(300).toStdString(),
                                   strText.startsWith(QStringLiteral("Save Error:\nFile = ") + strPath + u'\n'));
            CPPUNIT_ASSERT_MESSAGE(strText.left(300).toStdString(),
                                   strText.contains(QStringLiteral("12000000 bytes as written")));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 0, CountRequests(*m_pServer, "POST", "bulk"));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.Bytes() == before);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nUndo, fx.UndoCount());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.doc.IsModified());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, 6, fx.Base()->m_typeSource);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, strPath, fx.doc.GetPathName());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !g_apiClient.IsUpdatedProject(g_nClientId, nFirst, nFirstVersion));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !g_apiClient.IsUpdatedProject(g_nClientId, nSecond, nSecondVersion));

            CPPUNIT_ASSERT(fx.Run(23226, [&] { pFirst->m_strName = QString::fromLatin1(c.pszName); }));
            fx.boxes.m_requests.clear();
            fx.doc.OnDBSave();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, fx.boxes.m_requests.isEmpty());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !fx.doc.IsModified());
            CPPUNIT_ASSERT_MESSAGE(c.pszName, g_apiClient.IsUpdatedProject(g_nClientId, nFirst, nFirstVersion));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bOtherChanged,
                                         g_apiClient.IsUpdatedProject(g_nClientId, nSecond, nSecondVersion));
        }
    }

    // A project of the portfolio opened read-only is not uploaded, even when it changed; the
    // other changed project is.
    void testReadOnlyProjectNeverUploaded()
    {
        g_settings.bAdjustReference = true;
        const int nFirst = SaveNewProject(QStringLiteral("First"));
        const int nSecond = SaveNewProject(QStringLiteral("Second"));
        const int nPortfolioId = CreatePortfolioOfBoth(nFirst, nSecond);
        CDocumentFixture fx;
        CPPUNIT_ASSERT(fx.doc.OnOpenDBPortfolio(g_nClientId, nPortfolioId, 1, QStringLiteral("Both"),
                                                {quint32(nFirst), quint32(nSecond)}, {quint32(nSecond)}, 1, 2, 0));
        CPPUNIT_ASSERT(fx.doc.m_arrReadOnlyId.contains(quint32(nSecond)));
        for (CPack* pProject : fx.Main()->m_packs)
            pProject->m_strName += QStringLiteral(" changed");
        m_pServer->ClearLog();
        CPPUNIT_ASSERT(fx.doc.SaveDBPortfolioCore(nullptr, QString()));
        int nBulk = 0;
        for (const web::json::value& entry : m_pServer->Log()) {
            const std::string strPath = entry.at("path").as_string();
            if (entry.at("method").as_string() != "POST" || strPath.find("/projects") == std::string::npos ||
                strPath.find("bulk") == std::string::npos)
                continue;
            ++nBulk;
            const std::string strBody = CSisStandInProcess::Body(entry);
            CPPUNIT_ASSERT(strBody.find("First changed") != std::string::npos);
            CPPUNIT_ASSERT(strBody.find("Second changed") == std::string::npos);
        }
        CPPUNIT_ASSERT_EQUAL(1, nBulk);
        CDocumentFixture check;
        CPPUNIT_ASSERT(check.doc.OnOpenDBProject(g_nClientId, nSecond, 1, QString(), -1, -1, 1, 6, 0, 0, 0));
        CPPUNIT_ASSERT_EQUAL(std::string("Second"), check.Main()->m_strName.toStdString());
    }

    // A portfolio's upload carries a project's time sheets only unconfirmed (the planned
    // ones), and its baselines' only confirmed (the recorded ones).
    void testPortfolioUploadTimeSheetFilters()
    {
        g_settings.bAdjustReference = true;
        // Two of eight hours of Anna's work on task 13 recorded, six still open; the
        // baseline taken then holds the record.
        int nFirst = -1;
        {
            CDocumentFixture fx;
            fx.BuildProject();
            fx.Main()->m_nId = 0;
            fx.Main()->InvalidateIndex();
            fx.Main()->m_strName = QStringLiteral("Recorded");
            fx.Main()->RenewUUID();
            CTask* pTask = fx.Task(13);
            CResourceVirtual* pAnna = AddTestAssignment(pTask, typeResourceEmployee, nEmployeeAnna, 8 * nHour);
            pAnna->GetTimeSheets().AddPeriod(pTask->m_timeStart, pTask->m_timeStart + 2 * nHour, 1);
            pAnna->SetVolumeOpen(6 * nHour);
            CPPUNIT_ASSERT(fx.Main()->AddPlan(QStringLiteral("Baseline")) != nullptr);
            CRecordingServerDialogs dialogs;
            dialogs.m_target.nFolderId = m_nFolderId;
            dialogs.m_target.nTypeLock = 1;
            fx.doc.OnDBSave();
            nFirst = fx.doc.m_nProjectId;
            CPPUNIT_ASSERT(nFirst > 0);
        }
        const int nSecond = SaveNewProject(QStringLiteral("Second"));
        const int nPortfolioId = CreatePortfolioOfBoth(nFirst, nSecond);
        CDocumentFixture fx;
        CPPUNIT_ASSERT(fx.doc.OnOpenDBPortfolio(g_nClientId, nPortfolioId, 1, QStringLiteral("Both"),
                                                {quint32(nFirst), quint32(nSecond)}, {}, 1, 2, 0));
        // The live project records the same two hours again and counts as changed.
        CPack* pProject = nullptr;
        for (CPack* pPack : fx.Main()->m_packs)
            if (pPack->m_strName == QStringLiteral("Recorded"))
                pProject = pPack;
        CPPUNIT_ASSERT(pProject != nullptr);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), qsizetype(pProject->m_plans.GetCount()));
        CTask* pTask = pProject->m_tasks.GetHead();
        CResourceVirtual* pAnna = pTask->m_resource.FindResourceVirtual(typeResourceEmployee, nEmployeeAnna);
        CPPUNIT_ASSERT(pAnna != nullptr);
        if (!pAnna->HasTimeSheets())
            pAnna->GetTimeSheets().AddPeriod(pTask->m_timeStart, pTask->m_timeStart + 2 * nHour, 1);
        pAnna->SetVolumeOpen(6 * nHour);
        pProject->m_strName = QStringLiteral("Recorded again");
        m_pServer->ClearLog();
        CPPUNIT_ASSERT(fx.doc.SaveDBPortfolioCore(nullptr, QString()));
        QString strBlock;
        for (const web::json::value& entry : m_pServer->Log()) {
            const std::string strPath = entry.at("path").as_string();
            if (entry.at("method").as_string() == "POST" && strPath.find("bulk") != std::string::npos) {
                const QString strBody = QString::fromStdString(CSisStandInProcess::Body(entry));
                const qsizetype nStart = strBody.indexOf(QStringLiteral("<block"));
                const qsizetype nEnd = strBody.indexOf(QStringLiteral("</block>"));
                if (nStart >= 0 && nEnd > nStart)
                    strBlock = strBody.mid(nStart, nEnd + 8 - nStart);
            }
        }
        const CXmlDocument block = CXmlDocument::Create();
        CPPUNIT_ASSERT(block.LoadXml(strBlock));
        const struct {
            const char16_t* pszPath;
            bool bPresent;
        } cases[] = {
            {u"kalmoro/subproject//time_sheet[ @confirmed = 0 ]", true},
            {u"kalmoro/subproject//time_sheet[ @confirmed = 1 ]", false},
            {u"kalmoro/plans//time_sheet[ @confirmed = 1 ]", true},
            {u"kalmoro/plans//time_sheet[ @confirmed = 0 ]", false},
        };
        const CXmlNode root = block.GetDocumentElement();
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(QString::fromUtf16(c.pszPath).toStdString(), c.bPresent,
                                         root.SelectNodes(c.pszPath).GetLength() > 0);
    }

    // Random projects saved to the server and opened again come back with the same upload
    // form, and a second save and reload changes nothing.
    void testRandomProjectsRoundTrip()
    {
        QRandomGenerator random(4711);
        CRecordingServerDialogs dialogs;
        dialogs.m_target.nFolderId = m_nFolderId;
        dialogs.m_target.nTypeLock = 1;
        for (int nRound = 0; nRound < 6; ++nRound) {
            CDocumentFixture fx;
            BuildRandomProject(fx, random);
            fx.doc.OnDBSave();
            CPPUNIT_ASSERT(fx.doc.m_nProjectId > 0);
            const QString strFirst = UploadXml(fx);
            CDocumentFixture other;
            CPPUNIT_ASSERT(
                other.doc.OnOpenDBProject(g_nClientId, fx.doc.m_nProjectId, 1, QString(), -1, -1, 1, 6, 0, 0, 0));
            CPPUNIT_ASSERT_EQUAL(strFirst, UploadXml(other));
            other.doc.OnDBSave();
            CPPUNIT_ASSERT(other.doc.m_nVersionId > fx.doc.m_nVersionId);
            CPPUNIT_ASSERT_EQUAL(strFirst, UploadXml(other));
        }
    }

private:
    // The project as the server receives it: the upload form of the main pack once the
    // save has taken the load baseline out, without the stamps of the last change and the
    // last read, which follow the clock.
    static QString UploadXml(CDocumentFixture& fx)
    {
        fx.doc.RestoryMainPlan();
        const CXmlDocument document = fx.doc.BuildSisProjectXml(fx.Main(), 0);
        const CXmlNode root = document.GetDocumentElement();
        root.RemoveAttribute(u"update_datetime");
        root.RemoveAttribute(u"read_datetime");
        return document.GetXml();
    }

    // A new server project of the fixture's tasks, with a chain of nChainLevels subprojects;
    // the UUIDs of its tasks 11, 12 and 13.
    int SaveNewProject(const QString& strName, QStringList* pTaskUuids = nullptr, int nChainLevels = 0)
    {
        CDocumentFixture fx;
        fx.BuildProject();
        // A chain of subprojects nesting nChainLevels deep below the project.
        CPack* pChain = fx.Main();
        for (int i = 0; i < nChainLevels; ++i)
            pChain = fx.model.AddPack(pChain, 100000 + i, July2024(1), July2024(10));
        // The server names a new project after its root subproject, id 0.
        fx.Main()->m_nId = 0;
        fx.Main()->InvalidateIndex();
        fx.Main()->m_strName = strName;
        fx.Main()->RenewUUID();
        CRecordingServerDialogs dialogs;
        dialogs.m_target.nFolderId = m_nFolderId;
        dialogs.m_target.nTypeLock = 1;
        fx.doc.OnDBSave();
        CPPUNIT_ASSERT(fx.doc.m_nProjectId > 0);
        if (pTaskUuids) {
            for (qint64 nId : {11, 12, 13})
                pTaskUuids->append(fx.Task(nId)->m_strUUID.ToText());
        }
        return fx.doc.m_nProjectId;
    }

    // A new server project of two subprojects with a task each, linked across them; the
    // dialogs choose the test's folder and no server lock. Returns the project id.
    int SaveProjectOfTwoSubprojects(CDocumentFixture& fx, CRecordingServerDialogs& dialogs)
    {
        CPack* pOne = fx.model.AddPack(fx.Main(), 10, July2024(1), July2024(5));
        CPack* pTwo = fx.model.AddPack(fx.Main(), 20, July2024(1), July2024(5));
        CTask* pA = fx.model.AddTask(pOne, 11, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.model.AddTask(pTwo, 21, July2024(2) + 8 * nHour, 8 * nHour);
        fx.model.AddLink(pA, pB);
        fx.Main()->RehomeSerials();
        fx.Main()->UpdateTimeFromChildren();
        dialogs.m_target.nFolderId = m_nFolderId;
        dialogs.m_target.nTypeLock = 1;
        fx.doc.OnDBSave();
        CPPUNIT_ASSERT(fx.doc.m_nProjectId > 0);
        return fx.doc.m_nProjectId;
    }

    // A server portfolio "Both" of the two projects, in this order.
    int CreatePortfolioOfBoth(int nFirst, int nSecond)
    {
        const int nPortfolioId = g_apiClient.CreatePortfolio(g_nClientId, QStringLiteral("Both"), QString());
        CPPUNIT_ASSERT(g_apiClient.ChangePortfolio(g_nClientId, nPortfolioId, QStringLiteral("Both"), false, QString(),
                                                   QStringLiteral("%1 %2").arg(nFirst).arg(nSecond)));
        return nPortfolioId;
    }

    void AssertCreatesBeforeDeletes()
    {
        int nLastCreate = -1;
        int nFirstDelete = -1;
        int nIndex = 0;
        for (const web::json::value& entry : m_pServer->Log()) {
            const std::string strMethod = entry.at("method").as_string();
            const std::string strPath = entry.at("path").as_string();
            const bool bCreate =
                strMethod == "POST" &&
                (strPath.find("/projects") != std::string::npos || strPath.find("/portfolios") != std::string::npos ||
                 strPath.find("/folders") != std::string::npos) &&
                strPath.find("/lock") == std::string::npos;
            if (bCreate)
                nLastCreate = nIndex;
            if (strMethod == "DELETE" && nFirstDelete < 0)
                nFirstDelete = nIndex;
            ++nIndex;
        }
        CPPUNIT_ASSERT(nLastCreate >= 0);
        CPPUNIT_ASSERT(nFirstDelete > nLastCreate);
    }

    static void BuildRandomProject(CDocumentFixture& fx, QRandomGenerator& random)
    {
        CPack* pMain = fx.Main();
        pMain->m_timeStart = July2024(1);
        pMain->m_timeFinish = July2024(30);
        pMain->m_timeStatus = July2024(1);
        qint64 nId = 10;
        QList<CTask*> listTasks;
        const int nPacks = random.bounded(1, 4);
        for (int p = 0; p < nPacks; ++p) {
            CPack* pPack = fx.model.AddPack(pMain, nId++, July2024(1), July2024(20));
            const int nTasks = random.bounded(1, 6);
            for (int t = 0; t < nTasks; ++t) {
                CTask* pTask = fx.model.AddTask(pPack, nId++, July2024(1 + random.bounded(0, 10)) + 8 * nHour,
                                                nHour * (1 + random.bounded(0, 16)));
                pTask->m_strName = QStringLiteral("Task %1 \u00e4\u00f6 <%2>").arg(nId).arg(random.bounded(100));
                listTasks.append(pTask);
            }
        }
        for (int l = 0; l + 1 < listTasks.size(); ++l) {
            if (random.bounded(2) == 0)
                fx.model.AddLink(listTasks[l], listTasks[l + 1]);
        }
        pMain->RehomeSerials();
        pMain->UpdateTimeFromChildren();
    }

    std::unique_ptr<CSisStandInProcess> m_pServer;
    QString m_strSavedPool;
    int m_nFolderId = -1;
    bool m_bSavedAdjust = false;
    bool m_bSavedNotes = false;

    // A server project and a server portfolio opened with the replay flag: the view is asked
    // to replay, and the replay downloads the test case stored with the project or with the
    // portfolio (a portfolio has no project id) and compares it.
    void testServerTestCaseReplaysAfterOpening()
    {
        const int nSavedResult = g_nTestResult;
        int nProjectId = -1;
        {
            CDocumentFixture fx;
            fx.BuildProject();
            AddTestAssignment(fx.Task(13), typeResourceEmployee, nEmployeeAnna, 8 * nHour);
            AddTestAssignment(fx.Task(12), typeResourceEmployee, nEmployeeBen, 8 * nHour);
            CRecordingServerDialogs dialogs;
            dialogs.m_target.nFolderId = m_nFolderId;
            fx.doc.OnDBSave();
            nProjectId = fx.doc.m_nProjectId;
        }
        CPPUNIT_ASSERT(nProjectId > 0);
        const int nPortfolioId = g_apiClient.CreatePortfolio(g_nClientId, QStringLiteral("Replayed"), QString());
        CPPUNIT_ASSERT(g_apiClient.ChangePortfolio(g_nClientId, nPortfolioId, QStringLiteral("Replayed"), false,
                                                   QString(), QString::number(nProjectId)));
        const auto open = [&](CDocumentFixture& fx, bool bPortfolio, int bReplay) {
            return bPortfolio ? fx.doc.OnOpenDBPortfolio(g_nClientId, nPortfolioId, 1, QStringLiteral("Replayed"),
                                                         {quint32(nProjectId)}, {}, 0, 2, bReplay)
                              : fx.doc.OnOpenDBProject(g_nClientId, nProjectId, 1, QStringLiteral("Project"), -1, -1, 0,
                                                       6, 0, 0, bReplay);
        };
        const struct {
            const char* pszName;
            bool bPortfolio;
            const char* pszIdName;
        } cases[] = {
            {"server project", false, "project_id"},
            {"server portfolio", true, "portfolio_id"},
        };
        // Requests for the test-case attachment that name the project, or the portfolio, in
        // the query or the form.
        const auto attachmentRequests = [&](const char* pszMethod, const char* pszName) {
            int nCount = 0;
            for (const web::json::value& entry : m_pServer->Log()) {
                if (entry.at("method").as_string() == pszMethod &&
                    entry.at("path").as_string().find("/attachments/1") != std::string::npos &&
                    (entry.at("query").as_string() + CSisStandInProcess::Body(entry)).find(pszName) !=
                        std::string::npos)
                    ++nCount;
            }
            return nCount;
        };
        for (const auto& c : cases) {
            const std::string strCase = c.pszName;
            {
                CDocumentFixture fx;
                CPPUNIT_ASSERT_MESSAGE(strCase, open(fx, c.bPortfolio, 0));
                ShowEmployees(fx);
                fx.Base()->m_typeControl = nEmployeeCapacityView;
                fx.doc.UpdateResourceInfos(true);
                m_pServer->ClearLog();
                fx.doc.OnSaveTestCase();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 1, attachmentRequests("POST", c.pszIdName));
            }
            CDocumentFixture replay;
            CClosingTestCaseHost host;
            CPPUNIT_ASSERT_MESSAGE(strCase, open(replay, c.bPortfolio, 1));
            CPPUNIT_ASSERT_MESSAGE(strCase, replay.journal.m_entries.contains(QStringLiteral("post 1151 0")));
            ShowEmployees(replay);
            BuildCapacityOnSwitch(replay);
            m_pServer->ClearLog();
            g_bTestMode = true;
            g_nTestResult = -1;
            const bool bReplayed = ReplayTestCase(replay.doc);
            const int nResult = g_nTestResult;
            g_bTestMode = false;
            CPPUNIT_ASSERT_MESSAGE(strCase, bReplayed);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 0, nResult);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 1, attachmentRequests("GET", c.pszIdName));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 1, host.m_nClosed);
        }
        g_nTestResult = nSavedResult;
    }

    // Saving a test case of a server project: command 11280 stores the archive as the
    // project's attachment (outside a capacity view it refuses and stores nothing); the file
    // form keeps the server's project XML beside the archive, and a replay whose project
    // file is missing loads the project from it. Each replay in self-test mode gives 0.
    void testTestCaseKeptWithServerProject()
    {
        const int nSavedResult = g_nTestResult;
        g_nLastCommandId = 0;
        CDocumentFixture fx;
        fx.BuildProject();
        AddTestAssignment(fx.Task(13), typeResourceEmployee, nEmployeeAnna, 8 * nHour);
        AddTestAssignment(fx.Task(12), typeResourceEmployee, nEmployeeBen, 8 * nHour);
        AddTestAssignment(fx.Task(11), typeResourceEmployee, nEmployeeBen, 8 * nHour);
        CRecordingServerDialogs dialogs;
        dialogs.m_target.nFolderId = m_nFolderId;
        fx.doc.OnDBSave();
        const int nProjectId = fx.doc.m_nProjectId;
        CPPUNIT_ASSERT(nProjectId > 0);
        CPPUNIT_ASSERT_EQUAL(6, fx.Base()->m_typeSource);
        ShowEmployees(fx);

        // In the Gantt chart: refused, nothing stored.
        fx.Base()->m_typeControl = 2;
        fx.doc.OnSaveTestCase();
        CPPUNIT_ASSERT(fx.journal.m_entries.contains(QStringLiteral("box 25877")));
        CPPUNIT_ASSERT_EQUAL(0, CountRequests(*m_pServer, "POST", "/attachments/"));

        fx.Base()->m_typeControl = nEmployeeCapacityView;
        fx.doc.UpdateResourceInfos(true);
        CPPUNIT_ASSERT(fx.Base()->m_pResourceInfos && fx.Base()->m_pResourceInfos->GetSize() > 0);

        // An archive that cannot be written in memory: nothing stored, the user told why.
        fx.boxes.m_requests.clear();
        CTestCaseRoom::s_nLimit = 8;
        fx.doc.OnSaveTestCase();
        CTestCaseRoom::s_nLimit = 0;
        CPPUNIT_ASSERT_EQUAL(0, CountRequests(*m_pServer, "POST", "/attachments/"));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx.boxes.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(31651, fx.boxes.m_requests[0].nMessageId);
        CPPUNIT_ASSERT(fx.boxes.m_requests[0].nFlags & MB_ICONERROR);
        CPPUNIT_ASSERT(fx.boxes.m_requests[0].strText.contains(QStringLiteral("disk full")));

        fx.doc.OnSaveTestCase();
        CPPUNIT_ASSERT_EQUAL(1, CountRequests(*m_pServer, "POST", "/attachments/1"));
        CMemFile stored;
        CPPUNIT_ASSERT(g_apiClient.GetAttachment(g_nClientId, nProjectId, -1, 1, stored));
        const QByteArray bytes = stored.GetData();
        CPPUNIT_ASSERT(bytes.size() > 16);
        const qint32* pHead = reinterpret_cast<const qint32*>(bytes.constData());
        CPPUNIT_ASSERT_EQUAL(qint32(127), pHead[0]);
        CPPUNIT_ASSERT_EQUAL(qint32(nEmployeeCapacityView), pHead[1]);
        CPPUNIT_ASSERT_EQUAL(qint32(-1), pHead[2]);

        // The file form beside the server project.
        QTemporaryDir folder;
        const QString strPath = folder.filePath(QStringLiteral("case.tcs"));
        CPPUNIT_ASSERT(fx.doc.SaveTestCase(strPath));
        const QString strXml = strPath + QStringLiteral(".xml");
        CPPUNIT_ASSERT(QFileInfo::exists(strXml));
        const CXmlDocument side = CXmlDocument::Create();
        InitDocumentXML(side);
        CPPUNIT_ASSERT(side.Load(strXml));
        CPPUNIT_ASSERT_EQUAL(fx.doc.m_nVersionId, GetAttributIntXML(side.GetDocumentElement(), u"version_id", -1));
        CPPUNIT_ASSERT(QFile::remove(strPath + QStringLiteral(".kpj")));

        {
            // Replayed from the server.
            CDocumentFixture replay;
            CClosingTestCaseHost host;
            CPPUNIT_ASSERT(replay.doc.OnOpenDBProject(g_nClientId, nProjectId, 1, QStringLiteral("Project"), -1, -1, 1,
                                                      6, 0, 0, 0));
            ShowEmployees(replay);
            BuildCapacityOnSwitch(replay);
            g_bTestMode = true;
            g_nTestResult = -1;
            const bool bLoaded = LoadDBTestCase(replay.doc);
            const int nResult = g_nTestResult;
            g_bTestMode = false;
            CPPUNIT_ASSERT(bLoaded);
            CPPUNIT_ASSERT_EQUAL(0, nResult);
            CPPUNIT_ASSERT_EQUAL(1, host.m_nClosed);
        }
        {
            // Replayed from the file, its project read from the server's XML.
            CDocumentFixture replay;
            CClosingTestCaseHost host;
            replay.doc.SetPathName(strPath, false);
            ShowEmployees(replay);
            BuildCapacityOnSwitch(replay);
            g_bTestMode = true;
            g_nTestResult = -1;
            const bool bLoaded = replay.doc.LoadTestCase();
            const int nResult = g_nTestResult;
            g_bTestMode = false;
            CPPUNIT_ASSERT(bLoaded);
            CPPUNIT_ASSERT_EQUAL(0, nResult);
            CPPUNIT_ASSERT(replay.Task(12) != nullptr);
        }
        g_nTestResult = nSavedResult;
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDocumentServerTest, "Server");
