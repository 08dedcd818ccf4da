#include "tests/server/StandInSession.h"

#include "dialogs/DBPortfolioDialog.h"

#include "BaseCalss/document/DBPortfolioProjects.h"
#include "BaseCalss/document/GlobalPortfolio.h"
#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/files/MemMapFile.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/MainFrmServerDialogs.h"
#include "dialogs/SuperDialog.h"
#include "foundation/ResourceModule.h"
#include "foundation/Settings.h"
#include "foundation/SilentMode.h"
#include "foundation/SisDocumentReference.h"
#include "tests/PoolCacheFixture.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QApplication>
#include <QCheckBox>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <set>
#include <vector>

// The server portfolio dialog against the stand-in server in its own process: the forms,
// the projects of the chosen portfolio, the lock and baselines choices, the read-only marks,
// and the hand-over of the chosen portfolio's project ids to other instances through the
// shared block, which a second reader takes instead of asking the server.
namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

void Click(QWidget* pWidget)
{
    CPPUNIT_ASSERT(pWidget);
    QTest::mouseClick(pWidget, Qt::LeftButton);
}

std::set<std::string> PortfolioNames(const CDBPortfolioDialog& dialog)
{
    std::set<std::string> names;
    for (int i = 0; i < dialog.GetPortfolios()->topLevelItemCount(); ++i)
        names.insert(S(dialog.GetPortfolios()->topLevelItem(i)->text(CDBPortfolioDialog::nColumnName)));
    return names;
}

// Requests for the client's portfolio list (which names every portfolio's projects).
int CountPortfolioListings(CSisStandInProcess& server)
{
    static const std::string strEnd = "/portfolios";
    int nCount = 0;
    for (const web::json::value& entry : server.Log()) {
        const std::string& strPath = entry.at("path").as_string();
        if (entry.at("method").as_string() == "GET" && strPath.size() >= strEnd.size() &&
            strPath.compare(strPath.size() - strEnd.size(), strEnd.size(), strEnd) == 0)
            ++nCount;
    }
    return nCount;
}
} // namespace

class CDBPortfolioDialogTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDBPortfolioDialogTest);
    CPPUNIT_TEST(testFormsProjectsAndChoice);
    CPPUNIT_TEST(testReadOnlyMarksAreRememberedAndPublished);
    CPPUNIT_TEST(testSecondReaderTakesThePublishedIds);
    CPPUNIT_TEST(testOpenCommandOpensThePortfolioWithItsReadOnlyProjects);
    CPPUNIT_TEST(testGlobalPortfolioFieldRunsTheDialog);
    CPPUNIT_TEST(testParseIds);
    CPPUNIT_TEST(testRandomPortfoliosAgainstAPlainModel);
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
        m_nSavedLock = g_settings.TypeLock.DBPortfolioDialog;
        m_strSavedReadOnly = g_settings.ReadOnlyIds.CDBPortfolioDialog;
        g_settings.ReadOnlyIds.CDBPortfolioDialog.clear();
        const CXmlDocument folders = CXmlDocument::Create();
        InitDocumentXML(folders, u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectModify"), g_nClientId, folders));
        const CXmlNode folder = folders.SelectSingleNode(u"//folder[ @name = 'Projekte' ]");
        CPPUNIT_ASSERT(!folder.IsNull());
        m_nFolderId = GetAttributIntXML(folder, u"id", -1);
    }

    void tearDown() override
    {
        g_settings.TypeLock.DBPortfolioDialog = m_nSavedLock;
        g_settings.ReadOnlyIds.CDBPortfolioDialog = m_strSavedReadOnly;
        if (m_strSavedPool.isEmpty()) {
            g_reference.m_pXmlDocument = CXmlDocument::Create();
            InitDocumentXML(g_reference.m_pXmlDocument);
        } else {
            g_reference.m_pXmlDocument.LoadXml(m_strSavedPool);
        }
        m_pServer.reset();
    }

    // A new server project in the folder; its id.
    int SaveProject(const QString& strName)
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Main()->m_nId = 0;
        fx.Main()->InvalidateIndex();
        fx.Main()->m_strName = strName;
        int nProjectId = -1;
        CPPUNIT_ASSERT(
            fx.doc.SaveDBProject(nullptr, 50, QString(), g_nClientId, m_nFolderId, -1, false, &nProjectId, fx.Main()));
        CPPUNIT_ASSERT(nProjectId > 0);
        return nProjectId;
    }

    // A portfolio of the listed projects; its id.
    int MakePortfolio(const QString& strName, bool bCombine, const QList<int>& listProjects)
    {
        const int nId = g_apiClient.CreatePortfolio(g_nClientId, strName, QString());
        CPPUNIT_ASSERT(nId > 0);
        QStringList listWords;
        for (const int nProject : listProjects)
            listWords.append(QString::number(nProject));
        CPPUNIT_ASSERT(
            g_apiClient.ChangePortfolio(g_nClientId, nId, strName, bCombine, QString(), listWords.join(u' ')));
        return nId;
    }

    // The portfolio form lists every portfolio, the combination form only combinations; the
    // projects of the chosen one are listed; OK gives the choice and the lock setting.
    void testFormsProjectsAndChoice()
    {
        const int nFirst = SaveProject(QStringLiteral("Halle"));
        const int nSecond = SaveProject(QStringLiteral("Kran"));
        const int nPlain = MakePortfolio(QStringLiteral("Standort"), false, {nFirst, nSecond});
        const int nCombine = MakePortfolio(QStringLiteral("Verbund"), true, {nSecond});
        {
            CDBPortfolioDialog dialog(true, true, true, CDBPortfolioDialog::nFormPortfolio, false);
            CPPUNIT_ASSERT(dialog.Create());
            CPPUNIT_ASSERT_EQUAL(CDBPortfolioDialog::nHelpId, dialog.GetHelpId());
            CPPUNIT_ASSERT(PortfolioNames(dialog) == (std::set<std::string>{"Standort", "Verbund"}));
            CPPUNIT_ASSERT(dialog.SelectPortfolio(nPlain));
            QTreeWidget* pProjects = dialog.GetProjects();
            CPPUNIT_ASSERT_EQUAL(2, pProjects->topLevelItemCount());
            CPPUNIT_ASSERT_EQUAL(std::string("Halle"), S(pProjects->topLevelItem(0)->text(0)));
            // Without the option flag no read-only mark is offered.
            CPPUNIT_ASSERT(!(pProjects->topLevelItem(0)->flags() & Qt::ItemIsUserCheckable));
            CPPUNIT_ASSERT(!pProjects->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
            g_settings.TypeLock.DBPortfolioDialog = 1;
            auto* pNoLock = qobject_cast<QCheckBox*>(dialog.GetDlgItem(CDBPortfolioDialog::IDC_NO_LOCK));
            auto* pPlans = qobject_cast<QCheckBox*>(dialog.GetDlgItem(CDBPortfolioDialog::IDC_PLANS));
            CPPUNIT_ASSERT(pNoLock->isVisibleTo(&dialog) && pPlans->isVisibleTo(&dialog));
            CPPUNIT_ASSERT(!pPlans->isChecked());
            pNoLock->setChecked(false);
            pPlans->setChecked(true);
            Click(dialog.GetDlgItem(1));
            CPPUNIT_ASSERT_EQUAL(1, dialog.GetEndResult());
            CPPUNIT_ASSERT_EQUAL(nPlain, dialog.GetPortfolioId());
            CPPUNIT_ASSERT_EQUAL(std::string("Standort"), S(dialog.GetName()));
            CPPUNIT_ASSERT(dialog.GetPlans());
            CPPUNIT_ASSERT_EQUAL(0, g_settings.TypeLock.DBPortfolioDialog);
            CPPUNIT_ASSERT(dialog.GetProjectIds() == (QList<quint32>{quint32(nFirst), quint32(nSecond)}));
            CPPUNIT_ASSERT(dialog.GetReadOnlyFlags() == (QList<quint32>{0, 0}));
        }
        {
            CDBPortfolioDialog dialog(false, false, false, CDBPortfolioDialog::nFormCombine, false);
            CPPUNIT_ASSERT(dialog.Create());
            CPPUNIT_ASSERT_EQUAL(CDBPortfolioDialog::nHelpId + 1, dialog.GetHelpId());
            CPPUNIT_ASSERT(PortfolioNames(dialog) == (std::set<std::string>{"Verbund"}));
            CPPUNIT_ASSERT(!dialog.GetProjects()->isVisibleTo(&dialog));
            CPPUNIT_ASSERT(!dialog.GetDlgItem(CDBPortfolioDialog::IDC_NO_LOCK)->isVisibleTo(&dialog));
            // Outside the open mode the lock setting stays.
            g_settings.TypeLock.DBPortfolioDialog = 1;
            Click(dialog.GetDlgItem(1));
            CPPUNIT_ASSERT_EQUAL(nCombine, dialog.GetPortfolioId());
            CPPUNIT_ASSERT_EQUAL(1, g_settings.TypeLock.DBPortfolioDialog);
            CPPUNIT_ASSERT(!dialog.GetPlans());
        }
        {
            // Cancel chooses nothing.
            CDBPortfolioDialog dialog(true, true, true, CDBPortfolioDialog::nFormPortfolio, false);
            CPPUNIT_ASSERT(dialog.Create());
            Click(dialog.GetDlgItem(2));
            CPPUNIT_ASSERT_EQUAL(2, dialog.GetEndResult());
            CPPUNIT_ASSERT_EQUAL(-1, dialog.GetPortfolioId());
        }
    }

    // With the option flag each project may be marked read-only; the marks are remembered
    // for the next time and go out with the ids.
    void testReadOnlyMarksAreRememberedAndPublished()
    {
        const int nFirst = SaveProject(QStringLiteral("Halle"));
        const int nSecond = SaveProject(QStringLiteral("Kran"));
        const int nThird = SaveProject(QStringLiteral("Dach"));
        const int nPortfolio = MakePortfolio(QStringLiteral("Standort"), false, {nFirst, nSecond, nThird});
        g_settings.ReadOnlyIds.CDBPortfolioDialog = QStringLiteral("999 %1").arg(nThird);
        {
            CDBPortfolioDialog dialog(true, true, true, CDBPortfolioDialog::nFormPortfolio, true);
            CPPUNIT_ASSERT(dialog.Create());
            CPPUNIT_ASSERT(dialog.SelectPortfolio(nPortfolio));
            QTreeWidget* pProjects = dialog.GetProjects();
            CPPUNIT_ASSERT_EQUAL(Qt::Unchecked, pProjects->topLevelItem(0)->checkState(0));
            CPPUNIT_ASSERT_EQUAL(Qt::Checked, pProjects->topLevelItem(2)->checkState(0));
            pProjects->topLevelItem(1)->setCheckState(0, Qt::Checked);
            pProjects->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
            Click(dialog.GetDlgItem(1));
            CPPUNIT_ASSERT(dialog.GetReadOnlyFlags() == (QList<quint32>{0, 1, 0}));
        }
        // Marks of projects of other portfolios stay remembered.
        CPPUNIT_ASSERT(CDBPortfolioDialog::ParseIds(g_settings.ReadOnlyIds.CDBPortfolioDialog) ==
                       (QList<quint32>{999, quint32(nSecond)}));
        QList<quint32> listIds;
        QList<quint32> listFlags;
        m_pServer->ClearLog();
        CPPUNIT_ASSERT(CGlobalPortfolio::LoadProjectIdShared(g_nClientId, nPortfolio, listIds, listFlags));
        CPPUNIT_ASSERT(listIds == (QList<quint32>{quint32(nFirst), quint32(nSecond), quint32(nThird)}));
        CPPUNIT_ASSERT(listFlags == (QList<quint32>{0, 1, 0}));
        CPPUNIT_ASSERT(m_pServer->Log().empty());
    }

    // One instance publishes; a second reader (a second handle on the block) takes the ids
    // without asking the server. An absent block, or one whose count cannot be a list,
    // falls back to the server.
    void testSecondReaderTakesThePublishedIds()
    {
        const int nFirst = SaveProject(QStringLiteral("Halle"));
        const int nSecond = SaveProject(QStringLiteral("Kran"));
        const int nPublished = MakePortfolio(QStringLiteral("Standort"), false, {nSecond, nFirst});
        const int nOther = MakePortfolio(QStringLiteral("Anderes"), false, {nFirst});
        const int nDamaged = MakePortfolio(QStringLiteral("Kaputt"), false, {nSecond});
        {
            CDBPortfolioDialog dialog(false, false, false, CDBPortfolioDialog::nFormPortfolio, false);
            CPPUNIT_ASSERT(dialog.Create());
            CPPUNIT_ASSERT(dialog.SelectPortfolio(nPublished));
            Click(dialog.GetDlgItem(1));
        }
        // The block of a damaged writer: a count beyond the block's room.
        CMemMapFile damaged;
        const QString strDamaged = CGlobalPortfolio::GetSharedBlockName(g_nClientId, nDamaged);
        CPPUNIT_ASSERT(damaged.Create(strDamaged, strDamaged + QStringLiteral(".mutex"), 65536));
        auto* pData = static_cast<quint32*>(damaged.Lock(10000));
        CPPUNIT_ASSERT(pData);
        pData[0] = 0xFFFFFFFFu;
        damaged.Unlock();

        struct SCase {
            int nPortfolioId;
            QList<quint32> listIds;
            bool bAsksServer;
        };
        // The projects in the server's order, as the portfolio lists them.
        QList<quint32> listPublished;
        CPPUNIT_ASSERT(CDBPortfolioProjects::LoadProjectId(g_nClientId, nPublished, listPublished));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), listPublished.size());
        const SCase cases[] = {
            {nPublished, listPublished, false},
            {nOther, {quint32(nFirst)}, true},
            {nDamaged, {quint32(nSecond)}, true},
        };
        for (const SCase& test : cases) {
            m_pServer->ClearLog();
            QList<quint32> listIds;
            QList<quint32> listFlags;
            CPPUNIT_ASSERT(CGlobalPortfolio::LoadProjectIdShared(g_nClientId, test.nPortfolioId, listIds, listFlags));
            CPPUNIT_ASSERT(listIds == test.listIds);
            CPPUNIT_ASSERT(listFlags == QList<quint32>(test.listIds.size(), 0));
            CPPUNIT_ASSERT_EQUAL(test.bAsksServer, CountPortfolioListings(*m_pServer) > 0);
        }
        damaged.Close();
    }

    // The open command of a combination with the option flag: the chosen portfolio opens in
    // the document with the project marked read-only, its ids taken from the shared block.
    void testOpenCommandOpensThePortfolioWithItsReadOnlyProjects()
    {
        const int nFirst = SaveProject(QStringLiteral("Halle"));
        const int nSecond = SaveProject(QStringLiteral("Kran"));
        const int nCombine = MakePortfolio(QStringLiteral("Verbund"), true, {nFirst, nSecond});
        QTimer::singleShot(0, [nCombine] {
            auto* pDialog = dynamic_cast<CDBPortfolioDialog*>(QApplication::activeModalWidget());
            CPPUNIT_ASSERT(pDialog);
            CPPUNIT_ASSERT(pDialog->SelectPortfolio(nCombine));
            pDialog->GetProjects()->topLevelItem(1)->setCheckState(0, Qt::Checked);
            Click(pDialog->GetDlgItem(1));
        });
        const QString strReference =
            CMainServerDocumentDialogs::ChooseServerDocument(nullptr, CMainServerDocumentDialogs::nIdOpenCombineOption);
        CPPUNIT_ASSERT_EQUAL(std::string("combine"), S(GetSisDocumentReferencePart(g_strWebUrl, strReference, 0)));
        CPPUNIT_ASSERT_EQUAL(nCombine, GetSisDocumentReferenceNumber(g_strWebUrl, strReference, 2));
        CPPUNIT_ASSERT_EQUAL(std::string("Verbund"), S(GetSisDocumentReferencePart(g_strWebUrl, strReference, 10)));
        m_pServer->ClearLog();
        CDocumentFixture reader;
        const int nPoolClient = g_reference.m_nClientId;
        g_reference.m_nClientId = g_nClientId;
        const bool bOpened = reader.doc.OnOpenDocument(strReference);
        g_reference.m_nClientId = nPoolClient;
        CPPUNIT_ASSERT(bOpened);
        CPPUNIT_ASSERT(reader.doc.m_arrProjectId == (QList<quint32>{quint32(nFirst), quint32(nSecond)}));
        CPPUNIT_ASSERT(reader.doc.m_arrReadOnlyId.contains(quint32(nSecond)));
        CPPUNIT_ASSERT(!reader.doc.m_arrReadOnlyId.contains(quint32(nFirst)));
        // The portfolio's members came from the block, not from the portfolio listing.
        CPPUNIT_ASSERT_EQUAL(0, CountPortfolioListings(*m_pServer));
        reader.doc.m_pLock->Unlock();
        reader.doc.m_mapProjectLock.RemoveAllDelete();

        // The new portfolio command offers every portfolio with the read-only marks.
        QTimer::singleShot(0, [nCombine] {
            auto* pDialog = dynamic_cast<CDBPortfolioDialog*>(QApplication::activeModalWidget());
            CPPUNIT_ASSERT(pDialog);
            CPPUNIT_ASSERT(pDialog->SelectPortfolio(nCombine));
            CPPUNIT_ASSERT(pDialog->GetProjects()->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
            Click(pDialog->GetDlgItem(1));
        });
        const QString strNew =
            CMainServerDocumentDialogs::ChooseServerDocument(nullptr, CMainServerDocumentDialogs::nIdNewPortfolio);
        CPPUNIT_ASSERT_EQUAL(std::string("portfolio"), S(GetSisDocumentReferencePart(g_strWebUrl, strNew, 0)));
        CPPUNIT_ASSERT_EQUAL(nCombine, GetSisDocumentReferenceNumber(g_strWebUrl, strNew, 2));

        // Cancel gives no reference.
        QTimer::singleShot(0, [] {
            auto* pDialog = dynamic_cast<CDBPortfolioDialog*>(QApplication::activeModalWidget());
            CPPUNIT_ASSERT(pDialog);
            Click(pDialog->GetDlgItem(2));
        });
        CPPUNIT_ASSERT(
            CMainServerDocumentDialogs::ChooseServerDocument(nullptr, CMainServerDocumentDialogs::nIdOpenPortfolio)
                .isEmpty());
    }

    // The properties panel's Add runs the dialog with every flag clear.
    void testGlobalPortfolioFieldRunsTheDialog()
    {
        const int nPortfolio = MakePortfolio(QStringLiteral("Standort"), false, {});
        CMainServerDocumentDialogs dialogs(nullptr, nullptr);
        CPPUNIT_ASSERT(CSuperDialog::s_chooseServerPortfolio);
        QTimer::singleShot(0, [nPortfolio] {
            auto* pDialog = dynamic_cast<CDBPortfolioDialog*>(QApplication::activeModalWidget());
            CPPUNIT_ASSERT(pDialog);
            CPPUNIT_ASSERT(!pDialog->GetProjects()->isVisibleTo(pDialog));
            CPPUNIT_ASSERT(pDialog->SelectPortfolio(nPortfolio));
            Click(pDialog->GetDlgItem(1));
        });
        int nId = -1;
        QString strName;
        CPPUNIT_ASSERT(CSuperDialog::s_chooseServerPortfolio(nId, strName));
        CPPUNIT_ASSERT_EQUAL(nPortfolio, nId);
        CPPUNIT_ASSERT_EQUAL(std::string("Standort"), S(strName));
    }

    void testParseIds()
    {
        struct SCase {
            const char* pszText;
            QList<quint32> listIds;
        };
        const SCase cases[] = {
            {"", {}},           {"12 7 40", {12, 7, 40}}, {"  3   3 x 5 -2 ", {3, 5}}, {"4294967295", {4294967295u}},
            {"4294967296", {}},
        };
        for (const SCase& test : cases)
            CPPUNIT_ASSERT_MESSAGE(test.pszText,
                                   CDBPortfolioDialog::ParseIds(QString::fromLatin1(test.pszText)) == test.listIds);
    }

    // Random portfolios and random read-only marks: what a second reader takes from the
    // block equals a plain model of the server's members and the marks.
    void testRandomPortfoliosAgainstAPlainModel()
    {
        QRandomGenerator random(4242);
        QList<int> listProjects;
        for (int i = 0; i < 5; ++i)
            listProjects.append(SaveProject(QStringLiteral("P%1").arg(i)));
        for (int nRound = 0; nRound < 6; ++nRound) {
            QList<int> listMembers;
            for (const int nId : listProjects) {
                if (random.bounded(2) == 1)
                    listMembers.append(nId);
            }
            const int nPortfolio =
                MakePortfolio(QStringLiteral("R%1").arg(nRound), random.bounded(2) == 1, listMembers);
            std::set<quint32> readOnly;
            CDBPortfolioDialog dialog(true, true, true, CDBPortfolioDialog::nFormPortfolio, true);
            CPPUNIT_ASSERT(dialog.Create());
            CPPUNIT_ASSERT(dialog.SelectPortfolio(nPortfolio));
            QTreeWidget* pProjects = dialog.GetProjects();
            CPPUNIT_ASSERT_EQUAL(int(listMembers.size()), pProjects->topLevelItemCount());
            for (int i = 0; i < pProjects->topLevelItemCount(); ++i) {
                const bool bMark = random.bounded(2) == 1;
                pProjects->topLevelItem(i)->setCheckState(0, bMark ? Qt::Checked : Qt::Unchecked);
                if (bMark)
                    readOnly.insert(quint32(pProjects->topLevelItem(i)->data(0, Qt::UserRole).toInt()));
            }
            Click(dialog.GetDlgItem(1));
            QList<quint32> listIds;
            QList<quint32> listFlags;
            m_pServer->ClearLog();
            CPPUNIT_ASSERT(CGlobalPortfolio::LoadProjectIdShared(g_nClientId, nPortfolio, listIds, listFlags));
            CPPUNIT_ASSERT(m_pServer->Log().empty());
            CPPUNIT_ASSERT_EQUAL(listMembers.size(), listIds.size());
            for (qsizetype i = 0; i < listIds.size(); ++i) {
                CPPUNIT_ASSERT(listMembers.contains(int(listIds[i])));
                CPPUNIT_ASSERT_EQUAL(quint32(readOnly.count(listIds[i]) ? 1 : 0), listFlags[i]);
            }
        }
    }

private:
    std::unique_ptr<CSisStandInProcess> m_pServer;
    QString m_strSavedPool;
    QString m_strSavedReadOnly;
    int m_nSavedLock = 1;
    int m_nFolderId = -1;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDBPortfolioDialogTest, "ServerDialogs");
