// The stand-in integration server with the seeds of tests/data/server/seeds (written by
// velmmakedata): both clients' folders and projects as the program lists them, the projects
// "GUI" and "Performance" opened by the program, a second user's lock refused with 409, the
// document rights, the error texts in three languages and the upload limit.
#include "SisStandInProcess.h"
#include "StandInSession.h"

#include "server/ApiClient.h"
#include "server/RestHttpError.h"
#include "server/RestV2Client.h"

#include "BaseCalss/document/ServerDocumentClient.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/ResourceModule.h"
#include "foundation/ServerLockClient.h"
#include "foundation/ServerPoolClient.h"
#include "foundation/Settings.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlHelpers.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace
{
// The stand-in started with the seeds: the folder travels in the environment of the process
// started while this object lives.
class CSeededStandIn
{
public:
    CSeededStandIn()
    {
        qputenv("SIS_STANDIN_SEEDS",
                (qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/server/seeds")).toUtf8());
        m_pProcess = std::make_unique<CSisStandInProcess>();
        qunsetenv("SIS_STANDIN_SEEDS");
    }
    CSisStandInProcess& Process() const { return *m_pProcess; }

private:
    std::unique_ptr<CSisStandInProcess> m_pProcess;
};

// The status and body of a failing request of a REST client, or none when it succeeds.
template <class Request> std::optional<CRestHttpError> Refusal(Request request)
{
    try {
        request();
    } catch (const CRestHttpError& error) {
        return error;
    }
    return std::nullopt;
}

int ClientId(const char16_t* pszName)
{
    const CXmlDocument clients = CXmlDocument::Create();
    InitDocumentXML(clients, u"clients");
    if (!g_apiClient.GetClients(QStringLiteral("ProjectRead"), clients))
        return -1;
    const CXmlNode client =
        clients.GetDocumentElement().SelectSingleNode(QStringLiteral("client[ @name = '%1' ]").arg(pszName));
    return client.IsNull() ? -1 : GetAttributIntXML(client, u"id", -1);
}

CXmlDocument Folders(int nClientId)
{
    const CXmlDocument folders = CXmlDocument::Create();
    InitDocumentXML(folders, u"clients");
    CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectRead"), nClientId, folders));
    return folders;
}

int ProjectId(int nClientId, const QString& strName)
{
    const CXmlDocument folders = Folders(nClientId);
    const CXmlNode project = folders.SelectSingleNode(QStringLiteral("//project[ @name = '%1' ]").arg(strName));
    CPPUNIT_ASSERT_MESSAGE(strName.toStdString(), !project.IsNull());
    return GetAttributIntXML(project, u"id", -1);
}

// What an opened project holds.
struct SOpened {
    QString strName;
    int nSubprojects = 0;
    int nTasks = 0;
    int nViews = 0;
    QSet<int> linkTypes;
    QSet<int> kinds;
};

SOpened Open(int nClientId, int nProjectId)
{
    CDocumentFixture fx;
    CPPUNIT_ASSERT(fx.doc.OnOpenDBProject(nClientId, nProjectId, 1, QString(), -1, -1, 1, 6, 0, 0, 0));
    // The seeds open without a message: nothing in them that the program has to mend.
    for (const auto& box : fx.boxes.m_requests)
        CPPUNIT_FAIL(box.strText.toStdString());
    CPack* pMain = fx.Main();
    SOpened opened;
    opened.strName = pMain->m_strName;
    opened.nSubprojects = int(pMain->m_packs.GetCount());
    opened.nViews = int(pMain->m_arrFavorit.GetSize());
    CPacks packs;
    pMain->GetAllPacks(packs);
    packs.AddTail(pMain);
    for (CPack* pPack : packs)
        for (const CSerial* pSerial : pPack->m_serials)
            opened.linkTypes.insert(pSerial->m_nTypeLink);
    CTasks tasks;
    pMain->GetAllTasks(tasks);
    opened.nTasks = int(tasks.GetCount());
    for (const CTask* pTask : tasks)
        for (int k = 0; k < 6; ++k)
            if (pTask->m_resource.GetResourceVirtuals(k).GetCount() > 0)
                opened.kinds.insert(k);
    return opened;
}
} // namespace

class CStandInSeedsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CStandInSeedsTest);
    CPPUNIT_TEST(testBothClientsFoldersAndProjects);
    CPPUNIT_TEST(testProgramOpensGuiAndPerformance);
    CPPUNIT_TEST(testSecondUsersLockRefusedWith409);
    CPPUNIT_TEST(testDocumentRights);
    CPPUNIT_TEST(testErrorTextsAndUploadLimit);
    CPPUNIT_TEST(testDocumentsOnTasksOnly);
    CPPUNIT_TEST(testDocumentsOnGeneratedProjects);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        m_pServer = std::make_unique<CSeededStandIn>();
        CPPUNIT_ASSERT(Server().IsRunning());
        m_bSavedAdjust = g_settings.bAdjustReference;
        g_settings.bAdjustReference = false;
        m_strSavedPool = g_reference.m_pXmlDocument.GetXml();
        CPPUNIT_ASSERT(LoginToStandIn(Server()));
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

    // Each client's folders and the folder of each project, as the program lists them.
    void testBothClientsFoldersAndProjects()
    {
        const struct {
            const char16_t* pszClient;
            QStringList folders;
            QList<std::pair<const char16_t*, const char16_t*>> projects; // project, its folder
        } cases[] = {
            {u"APITestCase",
             {QStringLiteral("Projekte"), QStringLiteral("Archiv"), QStringLiteral("Oberfläche"),
              QStringLiteral("Performance")},
             {{u"Project1", u"Projekte"},
              {u"Project2", u"Projekte"},
              {u"GUI", u"Oberfläche"},
              {u"Performance", u"Performance"}}},
            {u"MCPTestCase", {QStringLiteral("MCP")}, {{u"MCPProject", u"MCP"}}},
        };
        for (const auto& test : cases) {
            const std::string strClient = QString::fromUtf16(test.pszClient).toStdString();
            const int nClientId = ClientId(test.pszClient);
            CPPUNIT_ASSERT_MESSAGE(strClient, nClientId > 0);
            const CXmlDocument folders = Folders(nClientId);
            QStringList listed;
            const CXmlNodeList folderNodes = folders.SelectNodes(u"//folder");
            for (int i = 0; i < folderNodes.GetLength(); ++i)
                listed << GetAttributStringXML(folderNodes.GetItem(i), u"name");
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strClient, test.folders.join(u',').toStdString(),
                                         listed.join(u',').toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strClient, qsizetype(test.projects.size()),
                                         qsizetype(folders.SelectNodes(u"//project").GetLength()));
            for (const auto& [pszProject, pszFolder] : test.projects) {
                const CXmlNode project = folders.SelectSingleNode(
                    QStringLiteral("//project[ @name = '%1' ]").arg(QString::fromUtf16(pszProject)));
                CPPUNIT_ASSERT_MESSAGE(strClient, !project.IsNull());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strClient, QString::fromUtf16(pszFolder).toStdString(),
                                             GetAttributStringXML(project.GetParentNode(), u"name").toStdString());
            }
        }
        // The portfolio of the timing suites holds the project "Performance".
        const int nClientId = ClientId(u"APITestCase");
        const CXmlDocument portfolios = CXmlDocument::Create();
        InitDocumentXML(portfolios, u"portfolios");
        CPPUNIT_ASSERT(g_apiClient.GetPortfolios(QStringLiteral("ProjectRead"), nClientId, -1, false, portfolios));
        const CXmlNode portfolio = portfolios.SelectSingleNode(u"//portfolio[ @name = 'Performance' ]");
        CPPUNIT_ASSERT(!portfolio.IsNull());
        CPPUNIT_ASSERT(GetAttributStringXML(portfolio, u"idrefs_project")
                           .split(u' ')
                           .contains(QString::number(ProjectId(nClientId, QStringLiteral("Performance")))));
    }

    // The program opens both projects over the client's pool with what they were seeded with.
    void testProgramOpensGuiAndPerformance()
    {
        const CXmlDocument pool = CXmlDocument::Create();
        InitDocumentXML(pool);
        CPPUNIT_ASSERT(g_apiClient.GetReference(g_nClientId, pool));
        CPPUNIT_ASSERT(g_reference.m_pXmlDocument.LoadXml(pool.GetXml()));
        g_reference.BuildCaches();

        const SOpened gui = Open(g_nClientId, ProjectId(g_nClientId, QStringLiteral("GUI")));
        CPPUNIT_ASSERT_EQUAL(std::string("GUI"), gui.strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(4, gui.nSubprojects);
        CPPUNIT_ASSERT_EQUAL(24, gui.nTasks);
        CPPUNIT_ASSERT_EQUAL(4, gui.nViews);
        CPPUNIT_ASSERT(gui.linkTypes == QSet<int>({0, 2, 3, 4}));
        CPPUNIT_ASSERT_EQUAL(qsizetype(6), gui.kinds.size());
        // Its history: three versions, each with notes of its own, the second by the second user.
        const web::json::value history =
            g_restClient.GetProjectHistory(g_nClientId, ProjectId(g_nClientId, QStringLiteral("GUI")));
        const web::json::array& versions = history.at("details").as_array();
        CPPUNIT_ASSERT_EQUAL(size_t(3), versions.size());
        CPPUNIT_ASSERT_EQUAL(std::string("Montage eingeplant"), versions.at(1).at("notes").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("Second User"), versions.at(1).at("lockUserName").as_string());

        const SOpened performance = Open(g_nClientId, ProjectId(g_nClientId, QStringLiteral("Performance")));
        CPPUNIT_ASSERT_EQUAL(std::string("Performance"), performance.strName.toStdString());
        CPPUNIT_ASSERT_EQUAL(10, performance.nSubprojects);
        CPPUNIT_ASSERT(performance.nTasks >= 5000);
        CPPUNIT_ASSERT_EQUAL(qsizetype(6), performance.kinds.size());
    }

    // The second user's lock on a project the first one holds is refused with 409, naming
    // the project and its holder; the program's list lock then takes what is free.
    void testSecondUsersLockRefusedWith409()
    {
        const int nProject1 = ProjectId(g_nClientId, QStringLiteral("Project1"));
        const int nProject2 = ProjectId(g_nClientId, QStringLiteral("Project2"));
        CPPUNIT_ASSERT(g_apiClient.LockProject(g_nClientId, nProject2));
        CRestV2Client second;
        second.Init(Server().BaseUrl(), QString());
        second.m_strAcceptLanguage = QStringLiteral("en");
        second.Login(QStringLiteral("tester2"), Server().Password2());
        const std::optional<CRestHttpError> refused =
            Refusal([&] { second.LockProjects(g_nClientId, std::to_string(nProject2)); });
        CPPUNIT_ASSERT(refused.has_value());
        CPPUNIT_ASSERT_EQUAL(409, refused->m_status);
        CPPUNIT_ASSERT_MESSAGE(refused->m_body, refused->m_body.find("Project2") != std::string::npos);
        CPPUNIT_ASSERT_MESSAGE(refused->m_body, refused->m_body.find("Test User") != std::string::npos);
        CPPUNIT_ASSERT(g_apiClient.UnlockProject(g_nClientId, nProject2));

        // The other way round: the second user holds "Project2", the program locks the list.
        second.LockProjects(g_nClientId, std::to_string(nProject2));
        QString strIds = QStringLiteral("%1 %2").arg(nProject1).arg(nProject2);
        QString strLockError;
        std::vector<int> conflicts;
        CPPUNIT_ASSERT(g_apiClient.LockProjects(g_nClientId, strIds, &strLockError, &conflicts));
        CPPUNIT_ASSERT_EQUAL(QString::number(nProject1).toStdString(), strIds.toStdString());
        CPPUNIT_ASSERT(conflicts == std::vector<int>{nProject2});
        CPPUNIT_ASSERT_MESSAGE(strLockError.toStdString(), strLockError.contains(u"Project2"));
        CPPUNIT_ASSERT(!g_apiClient.LockProject(g_nClientId, nProject2));
        CPPUNIT_ASSERT(g_apiClient.UnlockProject(g_nClientId, nProject1));
        second.UnlockProjects(g_nClientId, std::to_string(nProject2));
    }

    // In the client of the document tools the first user reads the seeded documents, the
    // second user holds no document right and is refused.
    void testDocumentRights()
    {
        const int nClientId = ClientId(u"MCPTestCase");
        const int nProjectId = ProjectId(nClientId, QStringLiteral("MCPProject"));
        const CRestV2Client::QueryPairs query{{"project_ids", std::to_string(nProjectId)}};
        const web::json::value documents = g_restClient.GetDmsDocuments(nClientId, query);
        QStringList names;
        for (const web::json::value& document : documents.at("details").as_array())
            names << QString::fromStdString(document.at("name").as_string());
        CPPUNIT_ASSERT_EQUAL(std::string("Aufmass-Notiz.txt,Stueckliste.csv,Schaltplan.txt"),
                             names.join(u',').toStdString());
        CPPUNIT_ASSERT_EQUAL(size_t(2), g_restClient.GetDmsFolders(nClientId).at("details").as_array().size());

        CRestV2Client second;
        second.Init(Server().BaseUrl(), QString());
        second.m_strAcceptLanguage = QStringLiteral("en");
        second.Login(QStringLiteral("tester2"), Server().Password2());
        for (const auto& request : std::initializer_list<std::function<void()>>{
                 [&] { second.GetDmsDocuments(nClientId, query); },
                 [&] { second.DeleteDmsDocument(nClientId, nProjectId, 1); }}) {
            const std::optional<CRestHttpError> refused = Refusal(request);
            CPPUNIT_ASSERT(refused.has_value());
            CPPUNIT_ASSERT_EQUAL(403, refused->m_status);
        }
        // The first user's list is unchanged by the refused deletion.
        CPPUNIT_ASSERT_EQUAL(size_t(3), g_restClient.GetDmsDocuments(nClientId, query).at("details").as_array().size());
    }

    // One error in German, English and Russian gives three texts; an upload above the
    // seeded limit of 15 MiB is refused with 413 and the sizes in MiB.
    void testErrorTextsAndUploadLimit()
    {
        QStringList texts;
        for (const char16_t* pszLanguage : {u"de", u"en", u"ru"}) {
            CRestV2Client client;
            client.Init(Server().BaseUrl(), QString());
            client.m_strAcceptLanguage = QString::fromUtf16(pszLanguage);
            client.Login(QStringLiteral("tester"), Server().Password());
            const std::optional<CRestHttpError> refused =
                Refusal([&] { client.DeletePortfolio(g_nClientId, 999999999); });
            CPPUNIT_ASSERT(refused.has_value());
            CPPUNIT_ASSERT_EQUAL(404, refused->m_status);
            texts << QString::fromStdString(web::json::value::parse(refused->m_body).at("details").as_string());
        }
        CPPUNIT_ASSERT_EQUAL(std::string("Das Portfolio 999999999 wurde nicht gefunden."), texts[0].toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("The portfolio 999999999 was not found."), texts[1].toStdString());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Портфель 999999999 не найден.").toStdString(), texts[2].toStdString());

        CRestV2Client client;
        client.Init(Server().BaseUrl(), QString());
        client.m_strAcceptLanguage = QStringLiteral("ru");
        client.Login(QStringLiteral("tester"), Server().Password());
        const QString strLarge = QStringLiteral("<kalmoro note=\"%1\"/>").arg(QString(15 * 1024 * 1024, u'N'));
        const std::optional<CRestHttpError> refused = Refusal(
            [&] { client.UploadXml(QStringLiteral("/api/v2/clients/%1/projects").arg(g_nClientId), strLarge); });
        CPPUNIT_ASSERT(refused.has_value());
        CPPUNIT_ASSERT_EQUAL(413, refused->m_status);
        const QString strText =
            QString::fromStdString(web::json::value::parse(refused->m_body).at("details").as_string());
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(u"MiB") && strText.contains(u"15,0"));
        CPPUNIT_ASSERT_MESSAGE(strText.toStdString(), strText.contains(u"Файл"));
    }

    // A new document belongs to a task of its project's newest version: a task is accepted,
    // the project element, a subproject, an unknown element and an unknown project are
    // refused with 404 and a text in the client's language.
    void testDocumentsOnTasksOnly()
    {
        const int nClientId = ClientId(u"MCPTestCase");
        const int nProjectId = ProjectId(nClientId, QStringLiteral("MCPProject"));
        const int nFolderId =
            g_restClient.GetDmsFolders(nClientId).at("details").as_array().at(0).at("id").as_integer();
        CRestV2Client client;
        client.Init(Server().BaseUrl(), QString());
        client.m_strAcceptLanguage = QStringLiteral("ru");
        client.Login(QStringLiteral("tester"), Server().Password());
        const struct {
            int nProjectId;
            const char* pszParent;
            int nStatus; // 0: created
            const char16_t* pszText;
        } cases[] = {
            {nProjectId, "5eed5eed-0000-4000-8000-000300000011", 0, nullptr},
            {nProjectId, "5eed5eed-0000-4000-8000-000300000012", 0, nullptr},
            {nProjectId, "5eed5eed-0000-4000-8000-000300000000", 404,
             u"Документы относятся только к задачам: 5eed5eed-0000-4000-8000-000300000000 не является задачей "
             u"проекта."},
            {nProjectId, "5eed5eed-0000-4000-8000-000300000010", 404, nullptr},
            {nProjectId, "00000000-0000-0000-0000-000000000000", 404, nullptr},
            {999999999, "5eed5eed-0000-4000-8000-000300000011", 404, u"Проект 999999999 не найден."},
        };
        const size_t nBefore = g_restClient.GetDmsDocuments(nClientId, {{"project_ids", std::to_string(nProjectId)}})
                                   .at("details")
                                   .as_array()
                                   .size();
        size_t nCreated = 0;
        for (const auto& fall : cases) {
            const QString strPath = QStringLiteral("/api/v2/clients/%1/dms/projects/%2/folders/%3/parent/%4/documents")
                                        .arg(nClientId)
                                        .arg(fall.nProjectId)
                                        .arg(nFolderId)
                                        .arg(QString::fromLatin1(fall.pszParent));
            const std::optional<CRestHttpError> refused = Refusal([&] {
                client.UploadXml(strPath, QStringLiteral("<note/>"), {{"name", "note.xml"}});
            });
            CPPUNIT_ASSERT_EQUAL_MESSAGE(fall.pszParent, fall.nStatus, refused ? refused->m_status : 0);
            nCreated += refused ? 0 : 1;
            if (fall.pszText)
                CPPUNIT_ASSERT_EQUAL(QString::fromUtf16(fall.pszText).toStdString(),
                                     web::json::value::parse(refused->m_body).at("details").as_string());
        }
        CPPUNIT_ASSERT_EQUAL(nBefore + nCreated,
                             g_restClient.GetDmsDocuments(nClientId, {{"project_ids", std::to_string(nProjectId)}})
                                 .at("details")
                                 .as_array()
                                 .size());
    }

    // Generated projects (tasks and subprojects nested at random, with elements whose names
    // or attributes only resemble a task): a document is accepted exactly for the uuids
    // that the XML's own lookup finds on a task element.
    void testDocumentsOnGeneratedProjects()
    {
        const int nClientId = ClientId(u"MCPTestCase");
        const int nFolderId = GetAttributIntXML(Folders(nClientId).SelectSingleNode(u"//folder"), u"id", -1);
        const int nDmsFolderId =
            g_restClient.GetDmsFolders(nClientId).at("details").as_array().at(0).at("id").as_integer();
        std::mt19937 generator(20261216);
        for (int nProject = 0; nProject < 6; ++nProject) {
            std::vector<QString> uuids;
            const auto newUuid = [&] {
                uuids.push_back(QStringLiteral("0e0e0e0e-0000-4000-8000-%1")
                                    .arg(uuids.size() + 1000 * nProject, 12, 10, QLatin1Char('0')));
                return uuids.back();
            };
            QString strXml = QStringLiteral("<kalmoro><subproject id=\"0\" uuid=\"%1\" name=\"Gen%2\">")
                                 .arg(newUuid())
                                 .arg(nProject);
            int nOpen = 0;
            for (int nElement = 0; nElement < 12; ++nElement) {
                switch (generator() % 6) {
                case 0:
                    strXml += QStringLiteral("<subproject id=\"%1\" uuid=\"%2\" name=\"S\">")
                                  .arg(nElement + 1)
                                  .arg(newUuid());
                    ++nOpen;
                    break;
                case 1:
                    if (nOpen > 0) {
                        strXml += QStringLiteral("</subproject>");
                        --nOpen;
                    }
                    break;
                case 2:
                    strXml += QStringLiteral("<tasks uuid=\"%1\"/><task_note uuid=\"%2\"/>").arg(newUuid(), newUuid());
                    break;
                case 3:
                    strXml += QStringLiteral("<link task_uuid=\"%1\"/>").arg(newUuid());
                    break;
                default:
                    strXml +=
                        QStringLiteral("<task\n id=\"%1\" name=\"T\" uuid=\"%2\"/>").arg(nElement + 1).arg(newUuid());
                    break;
                }
            }
            strXml +=
                QString(QStringLiteral("</subproject>")).repeated(nOpen) + QStringLiteral("</subproject></kalmoro>");
            const CXmlDocument document = CXmlDocument::Create();
            InitDocumentXML(document);
            CPPUNIT_ASSERT(document.LoadXml(strXml));
            int nProjectId = -1;
            CPPUNIT_ASSERT(g_apiClient.SetProject(nClientId, nFolderId, -1, QString(), false, nProjectId, document));
            for (const QString& strUuid : uuids) {
                const bool bTask =
                    !document.SelectSingleNode(QStringLiteral("//task[ @uuid = '%1' ]").arg(strUuid)).IsNull();
                const QString strPath =
                    QStringLiteral("/api/v2/clients/%1/dms/projects/%2/folders/%3/parent/%4/documents")
                        .arg(nClientId)
                        .arg(nProjectId)
                        .arg(nDmsFolderId)
                        .arg(strUuid);
                const std::optional<CRestHttpError> refused = Refusal([&] {
                    g_restClient.UploadXml(strPath, QStringLiteral("<note/>"), {{"name", "note.xml"}});
                });
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strUuid.toStdString(), bTask ? 0 : 404, refused ? refused->m_status : 0);
            }
        }
    }

private:
    CSisStandInProcess& Server() const { return m_pServer->Process(); }

    std::unique_ptr<CSeededStandIn> m_pServer;
    QString m_strSavedPool;
    bool m_bSavedAdjust = false;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CStandInSeedsTest, "StandInSeeds");
