#include "tests/server/StandInSession.h"

#include "dialogs/DBFolderDialog.h"

#include "BaseCalss/files/LockExt.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "Main/MainFrmServerDialogs.h"
#include "foundation/ResourceModule.h"
#include "foundation/ResourceStrings.h"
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

#include <functional>
#include <map>
#include <set>

// The server folder dialog against the stand-in server in its own process: the client's
// folders, the projects or templates of a folder with their lock holders, the versions of a
// project, and the open command's road from the choice to the opened project (read-only
// when the other user holds the lock).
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

// The names of the project list's rows.
std::set<std::string> ProjectNames(const CDBFolderDialog& dialog)
{
    std::set<std::string> names;
    for (int i = 0; i < dialog.GetProjects()->topLevelItemCount(); ++i)
        names.insert(S(dialog.GetProjects()->topLevelItem(i)->text(CDBFolderDialog::nColumnName)));
    return names;
}

// Every folder item's path ("A/B") -> its folder id.
void CollectFolders(QTreeWidgetItem* pItem, const QString& strPrefix, std::map<std::string, int>& folders)
{
    const QString strPath = strPrefix.isEmpty() ? pItem->text(0) : strPrefix + u'/' + pItem->text(0);
    folders[S(strPath)] = pItem->data(0, Qt::UserRole).toInt();
    for (int i = 0; i < pItem->childCount(); ++i)
        CollectFolders(pItem->child(i), strPath, folders);
}
} // namespace

class CDBFolderDialogTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDBFolderDialogTest);
    CPPUNIT_TEST(testTitlesOfTheFlags);
    CPPUNIT_TEST(testFoldersProjectsAndTemplates);
    CPPUNIT_TEST(testVersionsChosenForAComparison);
    CPPUNIT_TEST(testOpenCommandOpensTheChoiceReadOnlyWhenLocked);
    CPPUNIT_TEST(testRandomFolderTreesAgainstAPlainModel);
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
        m_nSavedFolder = g_settings.FolderId.DBFolderDialog;
        m_nSavedLock = g_settings.TypeLock.DBFolderDialog;
        m_nSavedPlan = g_settings.Plan.DBFolderDialog;
        const CXmlDocument folders = CXmlDocument::Create();
        InitDocumentXML(folders, u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectModify"), g_nClientId, folders));
        const CXmlNode folder = folders.SelectSingleNode(u"//folder[ @name = 'Projekte' ]");
        CPPUNIT_ASSERT(!folder.IsNull());
        m_nFolderId = GetAttributIntXML(folder, u"id", -1);
        g_settings.FolderId.DBFolderDialog = m_nFolderId;
    }

    void tearDown() override
    {
        g_settings.FolderId.DBFolderDialog = m_nSavedFolder;
        g_settings.TypeLock.DBFolderDialog = m_nSavedLock;
        g_settings.Plan.DBFolderDialog = m_nSavedPlan;
        if (m_strSavedPool.isEmpty()) {
            g_reference.m_pXmlDocument = CXmlDocument::Create();
            InitDocumentXML(g_reference.m_pXmlDocument);
        } else {
            g_reference.m_pXmlDocument.LoadXml(m_strSavedPool);
        }
        m_pServer.reset();
    }

    // Saves a project (a new one for id -1, else a new version) in the folder; its id.
    int SaveProject(const QString& strName, int nFolderId, bool bTemplate = false, int nProjectId = -1)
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
        CPPUNIT_ASSERT(fx.doc.SaveDBProject(nullptr, 50, QStringLiteral("notes of %1").arg(strName), g_nClientId,
                                            nProjectId == -1 ? nFolderId : -1, nVersionId, bTemplate, &nProjectId,
                                            fx.Main()));
        CPPUNIT_ASSERT(nProjectId > 0);
        return nProjectId;
    }

    void LockAsSecondUser(int nProjectId)
    {
        CRestV2Client second;
        second.Init(m_pServer->BaseUrl(), QString());
        second.Login(QStringLiteral("tester2"), m_pServer->Password2());
        second.LockProjects(g_nClientId, std::to_string(nProjectId));
    }

    // The window title by the flags: open, save (new or not, template or not), folder only.
    void testTitlesOfTheFlags()
    {
        g_settings.bRegisteredCloud = false;
        const QString strKind = LoadResourceString(26668);
        struct SCase {
            bool bOpen, bNew, bFolder, bTemplates;
            unsigned nString;
        };
        const SCase cases[] = {
            {true, false, false, true, 26650},  {true, false, false, false, 26651},  {true, true, true, false, 26651},
            {false, false, true, true, 26666},  {false, true, false, true, 26652},   {false, true, false, false, 26653},
            {false, false, false, true, 26654}, {false, false, false, false, 26655},
        };
        for (const SCase& test : cases)
            CPPUNIT_ASSERT_EQUAL(S(FormatResourceString(test.nString, strKind)),
                                 S(CDBFolderDialog::GetTitle(test.bOpen, test.bNew, test.bFolder, test.bTemplates)));
        CDBFolderDialog dialog(true, false, false, false, false, true);
        CPPUNIT_ASSERT(dialog.Create());
        CPPUNIT_ASSERT_EQUAL(S(FormatResourceString(26651, strKind)), S(dialog.windowTitle()));
        dialog.EndDialog(2);
    }

    // Projects and templates of the chosen folder, the lock holder beside a project, the
    // read-only choice only where the option flag asks for it, the versions only with flag 4.
    void testFoldersProjectsAndTemplates()
    {
        const int nAlpha = SaveProject(QStringLiteral("Alpha"), m_nFolderId);
        const int nBeta = SaveProject(QStringLiteral("Beta"), m_nFolderId);
        SaveProject(QStringLiteral("Pattern"), m_nFolderId, true);
        LockAsSecondUser(nBeta);
        {
            CDBFolderDialog dialog(true, false, false, false, false, true);
            CPPUNIT_ASSERT(dialog.Create());
            CPPUNIT_ASSERT(dialog.GetFolders()->currentItem());
            CPPUNIT_ASSERT_EQUAL(std::string("Projekte"), S(dialog.GetFolders()->currentItem()->text(0)));
            // Beside the two projects the server keeps from the start.
            CPPUNIT_ASSERT((ProjectNames(dialog) == std::set<std::string>{"Alpha", "Beta", "Project1", "Project2"}));
            CPPUNIT_ASSERT(dialog.SelectProject(nBeta));
            CPPUNIT_ASSERT_EQUAL(std::string("Second User"),
                                 S(dialog.GetProjects()->currentItem()->text(CDBFolderDialog::nColumnLocked)));
            CPPUNIT_ASSERT(dialog.SelectProject(nAlpha));
            CPPUNIT_ASSERT(dialog.GetProjects()->currentItem()->text(CDBFolderDialog::nColumnLocked).isEmpty());
            CPPUNIT_ASSERT(dialog.GetDlgItem(CDBFolderDialog::IDC_READ_ONLY)->isVisibleTo(&dialog));
            CPPUNIT_ASSERT(!dialog.GetVersions()->isVisibleTo(&dialog));
            // The project list takes the room of the versions.
            CPPUNIT_ASSERT(dialog.GetProjects()->geometry().right() >= dialog.GetVersions()->geometry().right());
            dialog.EndDialog(2);
        }
        {
            CDBFolderDialog dialog(true, false, false, true, true, false);
            CPPUNIT_ASSERT(dialog.Create());
            CPPUNIT_ASSERT((ProjectNames(dialog) == std::set<std::string>{"Pattern"}));
            CPPUNIT_ASSERT(!dialog.GetDlgItem(CDBFolderDialog::IDC_READ_ONLY)->isVisibleTo(&dialog));
            CPPUNIT_ASSERT(dialog.GetVersions()->isVisibleTo(&dialog));
            dialog.EndDialog(2);
        }
    }

    // Two versions marked for a comparison: the newer becomes version a, the older b; with
    // the box checked OK waits for exactly two.
    void testVersionsChosenForAComparison()
    {
        const int nGamma = SaveProject(QStringLiteral("Gamma"), m_nFolderId);
        SaveProject(QStringLiteral("Gamma"), m_nFolderId, false, nGamma);
        SaveProject(QStringLiteral("Gamma"), m_nFolderId, false, nGamma);
        CDBFolderDialog dialog(true, false, false, true, false, true);
        QTimer::singleShot(0, [nGamma] {
            auto* pDialog = dynamic_cast<CDBFolderDialog*>(QApplication::activeModalWidget());
            CPPUNIT_ASSERT(pDialog);
            CPPUNIT_ASSERT(pDialog->SelectProject(nGamma));
            QTreeWidget* pVersions = pDialog->GetVersions();
            CPPUNIT_ASSERT_EQUAL(3, pVersions->topLevelItemCount());
            Click(pDialog->GetDlgItem(CDBFolderDialog::IDC_COMPARE));
            CPPUNIT_ASSERT(!pDialog->GetDlgItem(1)->isEnabled());
            pVersions->topLevelItem(0)->setSelected(true);
            pVersions->topLevelItem(2)->setSelected(true);
            CPPUNIT_ASSERT(pDialog->GetDlgItem(1)->isEnabled());
            Click(pDialog->GetDlgItem(1));
        });
        CPPUNIT_ASSERT_EQUAL(qint64(1), dialog.DoModal());
        CPPUNIT_ASSERT_EQUAL(nGamma, dialog.GetProjectId());
        CPPUNIT_ASSERT(dialog.GetVersionA() > dialog.GetVersionB());
        CPPUNIT_ASSERT(dialog.GetVersionB() != -1);
        CPPUNIT_ASSERT_EQUAL(m_nFolderId, g_settings.FolderId.DBFolderDialog);
    }

    // The open command's choice as a reference, opened: the free project writable with the
    // server lock, the one the other user holds read-only with the message naming him; the
    // read-only box and the no-lock box reach the reference.
    void testOpenCommandOpensTheChoiceReadOnlyWhenLocked()
    {
        const int nAlpha = SaveProject(QStringLiteral("Alpha"), m_nFolderId);
        const int nBeta = SaveProject(QStringLiteral("Beta"), m_nFolderId);
        LockAsSecondUser(nBeta);
        struct SCase {
            int nProject;
            bool bReadOnlyBox;
            int nReadOnly;
            bool bLocked;
            bool bMessage;
        };
        const SCase cases[] = {
            {nAlpha, false, 0, true, false},
            {nBeta, false, 1, false, true},
            {nAlpha, true, 1, false, false},
        };
        for (const SCase& test : cases) {
            g_settings.TypeLock.DBFolderDialog = 1;
            QTimer::singleShot(0, [test] {
                auto* pDialog = dynamic_cast<CDBFolderDialog*>(QApplication::activeModalWidget());
                CPPUNIT_ASSERT(pDialog);
                CPPUNIT_ASSERT(pDialog->SelectProject(test.nProject));
                // The lock box comes checked from the setting; the server lock is wanted.
                auto* pNoLock = qobject_cast<QCheckBox*>(pDialog->GetDlgItem(CDBFolderDialog::IDC_NO_LOCK));
                CPPUNIT_ASSERT(pNoLock->isChecked());
                Click(pNoLock);
                if (test.bReadOnlyBox)
                    Click(pDialog->GetDlgItem(CDBFolderDialog::IDC_READ_ONLY));
                Click(pDialog->GetDlgItem(1));
            });
            const QString strReference =
                CMainServerDocumentDialogs::ChooseServerDocument(nullptr, CMainServerDocumentDialogs::nIdOpenProject);
            CPPUNIT_ASSERT(!strReference.isEmpty());
            CPPUNIT_ASSERT_EQUAL(0, g_settings.TypeLock.DBFolderDialog);
            CPPUNIT_ASSERT_EQUAL(test.nProject, GetSisDocumentReferenceNumber(g_strWebUrl, strReference, 2));
            // The program's open of a path, with the server's pool.
            CDocumentFixture reader;
            const int nPoolClient = g_reference.m_nClientId;
            g_reference.m_nClientId = g_nClientId;
            const bool bOpened = reader.doc.OnOpenDocument(strReference);
            g_reference.m_nClientId = nPoolClient;
            QString strBoxes;
            for (const auto& request : reader.boxes.m_requests)
                strBoxes += request.strText + u'\n';
            CPPUNIT_ASSERT_MESSAGE(S(strReference + u' ' + strBoxes + QString::number(reader.doc.m_nProjectId) + u' ' +
                                     QString::number(reader.doc.m_nVersionId) + u' ' +
                                     QString::number(reader.Main()->m_tasks.GetCount())),
                                   bOpened);
            CPPUNIT_ASSERT_EQUAL(test.nProject, reader.doc.m_nProjectId);
            CPPUNIT_ASSERT_EQUAL(test.nReadOnly, int(reader.doc.m_bReadOnly));
            CPPUNIT_ASSERT_EQUAL(test.bLocked, reader.doc.m_pLock->m_bProjectLocked != 0);
            CPPUNIT_ASSERT(reader.Task(11) != nullptr);
            bool bNamed = false;
            for (const auto& request : reader.boxes.m_requests)
                bNamed = bNamed || request.strText.contains(QStringLiteral("Second User"));
            CPPUNIT_ASSERT_EQUAL(test.bMessage, bNamed);
            reader.doc.m_pLock->Unlock();
        }
        // Cancel gives no reference.
        QTimer::singleShot(0, [] {
            auto* pDialog = dynamic_cast<CDBFolderDialog*>(QApplication::activeModalWidget());
            CPPUNIT_ASSERT(pDialog);
            Click(pDialog->GetDlgItem(2));
        });
        CPPUNIT_ASSERT(
            CMainServerDocumentDialogs::ChooseServerDocument(nullptr, CMainServerDocumentDialogs::nIdOpenProject)
                .isEmpty());
    }

    // Random folder trees with projects in random folders: the dialog's tree has every
    // folder at its path, and each folder lists exactly the projects a plain model put there.
    void testRandomFolderTreesAgainstAPlainModel()
    {
        QRandomGenerator random(7001);
        std::map<std::string, int> model; // path -> folder id
        std::map<int, std::set<std::string>> projects;
        std::vector<std::pair<std::string, int>> created = {{"Projekte", m_nFolderId}};
        model["Projekte"] = m_nFolderId;
        projects[m_nFolderId] = {"Project1", "Project2"};
        for (int i = 0; i < 8; ++i) {
            const auto& [strParent, nParent] = created[random.bounded(quint32(created.size()))];
            const QString strName = QStringLiteral("F%1").arg(i);
            const int nId = g_apiClient.CreateFolder(g_nClientId, nParent, strName);
            CPPUNIT_ASSERT(nId > 0);
            const std::string strPath = strParent + "/" + S(strName);
            model[strPath] = nId;
            created.emplace_back(strPath, nId);
        }
        for (int i = 0; i < 10; ++i) {
            const int nFolder = created[random.bounded(quint32(created.size()))].second;
            const QString strName = QStringLiteral("P%1").arg(i);
            SaveProject(strName, nFolder);
            projects[nFolder].insert(S(strName));
        }
        CDBFolderDialog dialog(true, false, false, false, false, false);
        CPPUNIT_ASSERT(dialog.Create());
        std::map<std::string, int> shown;
        for (int i = 0; i < dialog.GetFolders()->topLevelItemCount(); ++i)
            CollectFolders(dialog.GetFolders()->topLevelItem(i), QString(), shown);
        for (const auto& [strPath, nId] : model) {
            // The folder may sit below folders of the client's own tree.
            bool bFound = false;
            for (const auto& [strShown, nShownId] : shown) {
                if (nShownId == nId) {
                    bFound = strShown.size() >= strPath.size() &&
                             strShown.compare(strShown.size() - strPath.size(), strPath.size(), strPath) == 0;
                }
            }
            CPPUNIT_ASSERT_MESSAGE(strPath, bFound);
            CPPUNIT_ASSERT(dialog.SelectFolder(nId));
            CPPUNIT_ASSERT_MESSAGE(strPath, ProjectNames(dialog) == projects[nId]);
        }
        dialog.EndDialog(2);
    }

private:
    std::unique_ptr<CSisStandInProcess> m_pServer;
    QString m_strSavedPool;
    int m_nFolderId = -1;
    int m_nSavedFolder = -1;
    int m_nSavedLock = 0;
    int m_nSavedPlan = 1;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDBFolderDialogTest, "ServerDialogs");
