#include "StandInSession.h"

#include "BaseCalss/document/GlobalPortfolio.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/MainFrmPool.h"
#include "foundation/ResourceModule.h"
#include "foundation/SilentMode.h"
#include "tests/PoolCacheFixture.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QRandomGenerator>

#include <map>
#include <set>

// The program-wide portfolio kept on the integration server (stand-in in its own process):
// its project ids from another instance or from the server, and the reload that reads again
// only the projects changed on the server.
namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

// The ids the bulk reads of projects asked for since the last ClearLog, in order.
std::vector<std::set<int>> BulkReads(CSisStandInProcess& server)
{
    std::vector<std::set<int>> reads;
    for (const web::json::value& entry : server.Log()) {
        if (entry.at("method").as_string() != "GET" ||
            entry.at("path").as_string().find("/projects/bulk") == std::string::npos)
            continue;
        const std::string strQuery = web::uri::decode(entry.at("query").as_string());
        const auto nStart = strQuery.find("project_ids=");
        std::set<int> ids;
        if (nStart != std::string::npos) {
            std::string strList = strQuery.substr(nStart + 12);
            strList = strList.substr(0, strList.find('&'));
            for (const QString& strId : QString::fromStdString(strList).split(u',', Qt::SkipEmptyParts))
                ids.insert(strId.trimmed().toInt());
        }
        reads.push_back(ids);
    }
    return reads;
}

// The loaded global portfolio projects by name.
std::map<std::string, CPack*> LoadedByName()
{
    std::map<std::string, CPack*> result;
    for (CPack* pPack : g_loadedPortfolioPacks)
        result[S(pPack->m_strName)] = pPack;
    return result;
}
} // namespace

class CGlobalPortfolioServerTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGlobalPortfolioServerTest);
    CPPUNIT_TEST(testIdsFromAnotherInstanceOrTheServer);
    CPPUNIT_TEST(testReloadReadsOnlyChangedProjects);
    CPPUNIT_TEST(testPortfolioOfAnotherClientIsNotLoaded);
    CPPUNIT_TEST(testRandomChangesAgainstAPlainModel);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_bSilent = 1;
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        m_pServer = std::make_unique<CSisStandInProcess>();
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        CPPUNIT_ASSERT(LoginToStandIn(*m_pServer));
        m_strSavedPool = g_reference.m_pXmlDocument.GetXml();
        const std::unique_ptr<CResourceReference> pPool = LoadPoolCacheFixture();
        g_reference.m_pXmlDocument.LoadXml(pPool->m_pXmlDocument.GetXml());
        g_reference.BuildCaches();
        m_nSavedPoolClient = g_reference.m_nClientId;
        m_savedPortfolio = g_globalPortfolio;
        const CXmlDocument folders = CXmlDocument::Create();
        InitDocumentXML(folders, u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectModify"), g_nClientId, folders));
        const CXmlNode folder = folders.SelectSingleNode(u"//folder[ @name = 'Projekte' ]");
        CPPUNIT_ASSERT(!folder.IsNull());
        m_nFolderId = GetAttributIntXML(folder, u"id", -1);
        RemoveGlobalPortfolio();
    }

    void tearDown() override
    {
        RemoveGlobalPortfolio();
        g_globalPortfolio = m_savedPortfolio;
        g_reference.m_nClientId = m_nSavedPoolClient;
        if (m_strSavedPool.isEmpty()) {
            g_reference.m_pXmlDocument = CXmlDocument::Create();
            InitDocumentXML(g_reference.m_pXmlDocument);
        } else {
            g_reference.m_pXmlDocument.LoadXml(m_strSavedPool);
        }
        m_pServer.reset();
    }

    // Saves a project under the name (a new one for id -1, else a new version based on the
    // latest); its id.
    int SaveProject(const QString& strName, int nProjectId = -1)
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Main()->m_nId = 0;
        fx.Main()->InvalidateIndex();
        fx.Main()->m_strName = strName;
        int nVersionId = -1;
        if (nProjectId != -1) {
            const CXmlDocument project = CXmlDocument::Create();
            InitDocumentXML(project);
            CPPUNIT_ASSERT(g_apiClient.GetProject(g_nClientId, nProjectId, -1, project));
            nVersionId = GetAttributIntXML(project.GetDocumentElement(), u"version_id", -1);
        }
        CPPUNIT_ASSERT(fx.doc.SaveDBProject(nullptr, 50, QString(), g_nClientId, nProjectId == -1 ? m_nFolderId : -1,
                                            nVersionId, false, &nProjectId, fx.Main()));
        CPPUNIT_ASSERT(nProjectId > 0);
        return nProjectId;
    }

    int MakePortfolio(const QList<int>& listIds)
    {
        const int nPortfolioId = g_apiClient.CreatePortfolio(g_nClientId, QStringLiteral("Global"), QString());
        CPPUNIT_ASSERT(nPortfolioId > 0);
        SetMembers(nPortfolioId, listIds);
        return nPortfolioId;
    }

    void SetMembers(int nPortfolioId, const QList<int>& listIds)
    {
        QStringList list;
        for (const int nId : listIds)
            list.append(QString::number(nId));
        CPPUNIT_ASSERT(g_apiClient.ChangePortfolio(g_nClientId, nPortfolioId, QStringLiteral("Global"), false,
                                                   QString(), list.join(u' ')));
    }

    // Without a published block the ids come from the server in its order; once an
    // instance published them, from the block (with their flags) and without a request.
    void testIdsFromAnotherInstanceOrTheServer()
    {
        const int nFirst = SaveProject(QStringLiteral("First"));
        const int nSecond = SaveProject(QStringLiteral("Second"));
        const int nPortfolioId = MakePortfolio({nSecond, nFirst});
        QList<quint32> listIds;
        QList<quint32> listFlags;
        CPPUNIT_ASSERT(CGlobalPortfolio::LoadProjectIdShared(g_nClientId, nPortfolioId, listIds, listFlags));
        std::sort(listIds.begin(), listIds.end());
        CPPUNIT_ASSERT((listIds == QList<quint32>{quint32(nFirst), quint32(nSecond)}));
        CPPUNIT_ASSERT((listFlags == QList<quint32>{0, 0}));

        CPPUNIT_ASSERT(CGlobalPortfolio::PublishProjectIds(g_nClientId, nPortfolioId, {quint32(nFirst)}, {3}));
        m_pServer->ClearLog();
        CPPUNIT_ASSERT(CGlobalPortfolio::LoadProjectIdShared(g_nClientId, nPortfolioId, listIds, listFlags));
        CPPUNIT_ASSERT((listIds == QList<quint32>{quint32(nFirst)}));
        CPPUNIT_ASSERT((listFlags == QList<quint32>{3}));
        CPPUNIT_ASSERT(m_pServer->Log().empty());
        // Another portfolio's block is not this one's.
        CPPUNIT_ASSERT(!CGlobalPortfolio::LoadProjectIdShared(g_nClientId, nPortfolioId + 1000, listIds, listFlags));
        CPPUNIT_ASSERT(listIds.isEmpty());
        // An empty published list is a list.
        CPPUNIT_ASSERT(CGlobalPortfolio::PublishProjectIds(g_nClientId, nPortfolioId, {}, {}));
        CPPUNIT_ASSERT(CGlobalPortfolio::LoadProjectIdShared(g_nClientId, nPortfolioId, listIds, listFlags));
        CPPUNIT_ASSERT(listIds.isEmpty());
    }

    // Through the frame's reload: the first load reads all three; a check with nothing
    // changed reads none; after one project got a new version only that one is read again,
    // the other two stay the same loaded objects; the forced reload reads all.
    void testReloadReadsOnlyChangedProjects()
    {
        const int nA = SaveProject(QStringLiteral("Alpha"));
        const int nB = SaveProject(QStringLiteral("Beta"));
        const int nC = SaveProject(QStringLiteral("Gamma"));
        const int nPortfolioId = MakePortfolio({nA, nB, nC});
        g_reference.m_nClientId = g_nClientId;
        g_globalPortfolio.strFile.clear();
        g_globalPortfolio.nServerClientId = g_nClientId;
        g_globalPortfolio.nServerId = nPortfolioId;

        m_pServer->ClearLog();
        ReloadGlobalPortfolioOfFrame(nullptr, false);
        CPPUNIT_ASSERT((BulkReads(*m_pServer) == std::vector<std::set<int>>{{nA, nB, nC}}));
        std::map<std::string, CPack*> loaded = LoadedByName();
        CPPUNIT_ASSERT_EQUAL(size_t(3), loaded.size());
        CPPUNIT_ASSERT(loaded.count("Alpha") && loaded.count("Beta") && loaded.count("Gamma"));
        for (const auto& [strName, pPack] : loaded) {
            CPPUNIT_ASSERT(pPack->m_nSortKey == 1 || pPack->m_nSortKey == 3);
            CPPUNIT_ASSERT(pPack->m_strPath.startsWith(g_strWebUrl));
        }
        CPPUNIT_ASSERT(CGlobalPortfolio::CheckServerPortfolio(g_nClientId, {quint32(nA), quint32(nB), quint32(nC)}));

        m_pServer->ClearLog();
        ReloadGlobalPortfolioOfFrame(nullptr, false);
        CPPUNIT_ASSERT(BulkReads(*m_pServer).empty());
        CPPUNIT_ASSERT(LoadedByName() == loaded);

        const int nVersionBefore = CGlobalPortfolio::GetLoadedVersionId(quint32(nB));
        SaveProject(QStringLiteral("Beta 2"), nB);
        CPPUNIT_ASSERT(!CGlobalPortfolio::CheckServerPortfolio(g_nClientId, {quint32(nA), quint32(nB), quint32(nC)}));
        m_pServer->ClearLog();
        ReloadGlobalPortfolioOfFrame(nullptr, false);
        CPPUNIT_ASSERT((BulkReads(*m_pServer) == std::vector<std::set<int>>{{nB}}));
        const std::map<std::string, CPack*> after = LoadedByName();
        CPPUNIT_ASSERT_EQUAL(size_t(3), after.size());
        CPPUNIT_ASSERT(after.at("Alpha") == loaded.at("Alpha"));
        CPPUNIT_ASSERT(after.at("Gamma") == loaded.at("Gamma"));
        CPPUNIT_ASSERT(after.count("Beta 2") == 1);
        CPPUNIT_ASSERT(CGlobalPortfolio::GetLoadedVersionId(quint32(nB)) > nVersionBefore);

        // A member leaves the portfolio: its project goes, nothing is read.
        SetMembers(nPortfolioId, {nA, nC});
        m_pServer->ClearLog();
        ReloadGlobalPortfolioOfFrame(nullptr, false);
        CPPUNIT_ASSERT(BulkReads(*m_pServer).empty());
        CPPUNIT_ASSERT_EQUAL(size_t(2), LoadedByName().size());
        CPPUNIT_ASSERT(LoadedByName().count("Beta 2") == 0);

        m_pServer->ClearLog();
        ReloadGlobalPortfolioOfFrame(nullptr, true);
        CPPUNIT_ASSERT((BulkReads(*m_pServer) == std::vector<std::set<int>>{{nA, nC}}));
        CPPUNIT_ASSERT_EQUAL(size_t(2), LoadedByName().size());
    }

    // The pool of another client, or no server portfolio: nothing is asked or loaded.
    void testPortfolioOfAnotherClientIsNotLoaded()
    {
        const int nA = SaveProject(QStringLiteral("Alpha"));
        const int nPortfolioId = MakePortfolio({nA});
        struct SCase {
            int nPoolClient;
            int nPortfolioClient;
            int nPortfolio;
        };
        const SCase cases[] = {
            {g_nClientId + 1, g_nClientId, nPortfolioId},
            {g_nClientId, g_nClientId + 1, nPortfolioId},
            {g_nClientId, -1, nPortfolioId},
            {g_nClientId, g_nClientId, -1},
        };
        for (const SCase& test : cases) {
            g_reference.m_nClientId = test.nPoolClient;
            g_globalPortfolio.nServerClientId = test.nPortfolioClient;
            g_globalPortfolio.nServerId = test.nPortfolio;
            m_pServer->ClearLog();
            ReloadGlobalPortfolioOfFrame(nullptr, true);
            CPPUNIT_ASSERT(m_pServer->Log().empty());
            CPPUNIT_ASSERT(g_loadedPortfolioPacks.IsEmpty());
        }
    }

    // Rounds of random new versions and membership changes: each check-and-reload reads
    // exactly the members a plain model of the rounds calls changed (new members and
    // members with a new version), and afterwards holds every member once under its latest
    // name.
    void testRandomChangesAgainstAPlainModel()
    {
        QRandomGenerator random(90210);
        QList<int> listAll;
        std::map<int, QString> names;
        for (int i = 0; i < 5; ++i) {
            const QString strName = QStringLiteral("P%1 v0").arg(i);
            const int nId = SaveProject(strName);
            listAll.append(nId);
            names[nId] = strName;
        }
        const int nPortfolioId = MakePortfolio(listAll);
        g_reference.m_nClientId = g_nClientId;
        g_globalPortfolio.nServerClientId = g_nClientId;
        g_globalPortfolio.nServerId = nPortfolioId;
        ReloadGlobalPortfolioOfFrame(nullptr, true);
        std::set<int> loaded(listAll.begin(), listAll.end());
        QList<int> listMembers = listAll;
        for (int nRound = 1; nRound <= 6; ++nRound) {
            std::set<int> changed;
            for (const int nId : listAll) {
                if (random.bounded(3) == 0) {
                    names[nId] = QStringLiteral("P%1 v%2").arg(listAll.indexOf(nId)).arg(nRound);
                    SaveProject(names[nId], nId);
                    changed.insert(nId);
                }
            }
            QList<int> listNew;
            for (const int nId : listAll) {
                if (random.bounded(4) != 0)
                    listNew.append(nId);
            }
            if (listNew != listMembers) {
                SetMembers(nPortfolioId, listNew);
                listMembers = listNew;
            }
            // The plain expectation: members not loaded, or loaded and changed since.
            std::set<int> expected;
            for (const int nId : listMembers) {
                if (!loaded.count(nId) || changed.count(nId))
                    expected.insert(nId);
            }
            m_pServer->ClearLog();
            ReloadGlobalPortfolioOfFrame(nullptr, false);
            const std::vector<std::set<int>> reads = BulkReads(*m_pServer);
            if (expected.empty())
                CPPUNIT_ASSERT(reads.empty());
            else
                CPPUNIT_ASSERT((reads == std::vector<std::set<int>>{expected}));
            loaded = std::set<int>(listMembers.begin(), listMembers.end());
            std::set<std::string> expectedNames;
            for (const int nId : listMembers)
                expectedNames.insert(S(names[nId]));
            std::set<std::string> loadedNames;
            for (const auto& [strName, pPack] : LoadedByName())
                loadedNames.insert(strName);
            CPPUNIT_ASSERT(loadedNames == expectedNames);
            CPPUNIT_ASSERT_EQUAL(qsizetype(listMembers.size()), qsizetype(g_loadedPortfolioPacks.GetCount()));
        }
    }

private:
    std::unique_ptr<CSisStandInProcess> m_pServer;
    QString m_strSavedPool;
    int m_nSavedPoolClient = -1;
    SGlobalPortfolio m_savedPortfolio;
    int m_nFolderId = -1;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGlobalPortfolioServerTest, "Server");
