#include "tests/server/StandInSession.h"

#include "dialogs/DBExplodeDialog.h"

#include "BaseCalss/model/Pack.h"
#include "foundation/ResourceModule.h"
#include "foundation/Settings.h"
#include "foundation/SilentMode.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <vector>

// The explode dialog against the stand-in server in its own process: every subproject gets
// the folder and subfolder chosen while it was selected, the portfolio name is kept or
// changed, and Cancel leaves the list as it was.
namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

// Selects exactly the rows of the entry list.
void SelectRows(CDBExplodeDialog& dialog, const std::vector<int>& rows)
{
    QTreeWidget* pEntries = dialog.GetEntries();
    pEntries->clearSelection();
    for (const int nRow : rows)
        pEntries->topLevelItem(nRow)->setSelected(true);
}

// Types the text into the edit as the user does (replacing what it holds).
void TypeInto(QLineEdit* pEdit, const QString& strText)
{
    pEdit->setFocus();
    pEdit->selectAll();
    QTest::keyClick(pEdit, Qt::Key_Backspace);
    QTest::keyClicks(pEdit, strText);
}
} // namespace

class CDBExplodeDialogTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDBExplodeDialogTest);
    CPPUNIT_TEST(testChoicesPerSubproject);
    CPPUNIT_TEST(testOkNeedsNameAndFolders);
    CPPUNIT_TEST(testCancelKeepsTheList);
    CPPUNIT_TEST(testRandomChoicesAgainstAPlainModel);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_bSilent = 1;
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        m_pServer = std::make_unique<CSisStandInProcess>();
        CPPUNIT_ASSERT(m_pServer->IsRunning());
        CPPUNIT_ASSERT(LoginToStandIn(*m_pServer));
        m_nSavedFolder = g_settings.FolderId.DBFolderDialog;
        m_nRootId = FolderId(u"Projekte");
        m_nFirstId = g_apiClient.CreateFolder(g_nClientId, m_nRootId, QStringLiteral("Bau"));
        m_nSecondId = g_apiClient.CreateFolder(g_nClientId, m_nFirstId, QStringLiteral("Nord"));
        CPPUNIT_ASSERT(m_nFirstId > 0 && m_nSecondId > 0);
        g_settings.FolderId.DBFolderDialog = m_nFirstId;
        for (const char* pszName : {"Rohbau", "Ausbau", "Technik"}) {
            auto pPack = std::make_unique<CPack>();
            pPack->m_strName = QString::fromLatin1(pszName);
            m_list.listEntries.append({pPack.get(), -1, QString(), -1, -1});
            m_packs.push_back(std::move(pPack));
        }
        m_list.strPortfolioName = QStringLiteral("Werk");
    }

    void tearDown() override
    {
        g_settings.FolderId.DBFolderDialog = m_nSavedFolder;
        m_list = SExplodeList();
        m_packs.clear();
        m_pServer.reset();
    }

    int FolderId(QStringView strName)
    {
        const CXmlDocument folders = CXmlDocument::Create();
        InitDocumentXML(folders, u"clients");
        CPPUNIT_ASSERT(g_apiClient.GetFolders(QStringLiteral("ProjectModify"), g_nClientId, folders));
        const CXmlNode folder = folders.SelectSingleNode(QStringLiteral("//folder[ @name = '%1' ]").arg(strName));
        CPPUNIT_ASSERT(!folder.IsNull());
        return GetAttributIntXML(folder, u"id", -1);
    }

    // Every subproject starts in the folder last chosen; a folder or subfolder chosen while
    // some are selected goes to exactly those.
    void testChoicesPerSubproject()
    {
        CDBExplodeDialog dialog(m_list);
        CPPUNIT_ASSERT(dialog.Create());
        QTreeWidget* pEntries = dialog.GetEntries();
        CPPUNIT_ASSERT_EQUAL(3, pEntries->topLevelItemCount());
        CPPUNIT_ASSERT_EQUAL(std::string("Ausbau"), S(pEntries->topLevelItem(1)->text(0)));
        CPPUNIT_ASSERT_EQUAL(std::string("Werk"), S(dialog.GetNameEdit()->text()));
        CPPUNIT_ASSERT_EQUAL(std::string("Projekte / Bau"), S(dialog.GetFolderPath(m_nFirstId)));
        for (int nRow = 0; nRow < 3; ++nRow)
            CPPUNIT_ASSERT_EQUAL(std::string("Projekte / Bau"),
                                 S(pEntries->topLevelItem(nRow)->text(CDBExplodeDialog::nColumnFolder)));

        SelectRows(dialog, {1, 2});
        CPPUNIT_ASSERT(dialog.SelectFolder(m_nSecondId));
        TypeInto(dialog.GetSubfolderEdit(), QStringLiteral("Los 2"));
        SelectRows(dialog, {2});
        CPPUNIT_ASSERT(dialog.SelectFolder(m_nRootId));
        // Selecting a row shows its own choice; nothing is assigned by that.
        SelectRows(dialog, {1});
        CPPUNIT_ASSERT_EQUAL(std::string("Los 2"), S(dialog.GetSubfolderEdit()->text()));
        CPPUNIT_ASSERT_EQUAL(m_nSecondId, dialog.GetFolders()->currentItem()->data(0, Qt::UserRole).toInt());
        SelectRows(dialog, {0});
        CPPUNIT_ASSERT_EQUAL(std::string(), S(dialog.GetSubfolderEdit()->text()));
        TypeInto(dialog.GetNameEdit(), QStringLiteral("Werk Nord"));
        QTest::mouseClick(dialog.GetDlgItem(1), Qt::LeftButton);
        CPPUNIT_ASSERT_EQUAL(1, dialog.GetEndResult());

        struct SExpected {
            int nFolderId;
            const char* pszSubfolder;
        };
        const SExpected expected[] = {{m_nFirstId, ""}, {m_nSecondId, "Los 2"}, {m_nRootId, "Los 2"}};
        for (int i = 0; i < 3; ++i) {
            CPPUNIT_ASSERT_EQUAL(expected[i].nFolderId, m_list.listEntries[i].nFolderId);
            CPPUNIT_ASSERT_EQUAL(std::string(expected[i].pszSubfolder), S(m_list.listEntries[i].strSubfolder));
            CPPUNIT_ASSERT_EQUAL(-1, m_list.listEntries[i].nResolvedFolderId);
            CPPUNIT_ASSERT_EQUAL(-1, m_list.listEntries[i].nProjectId);
        }
        CPPUNIT_ASSERT_EQUAL(std::string("Werk Nord"), S(m_list.strPortfolioName));
        CPPUNIT_ASSERT_EQUAL(m_nFirstId, g_settings.FolderId.DBFolderDialog);
    }

    // OK is offered only with a portfolio name and a folder for every subproject.
    void testOkNeedsNameAndFolders()
    {
        g_settings.FolderId.DBFolderDialog = -1;
        CDBExplodeDialog dialog(m_list);
        CPPUNIT_ASSERT(dialog.Create());
        QWidget* pOk = dialog.GetDlgItem(1);
        // Without a remembered folder the first folder of the tree is taken.
        CPPUNIT_ASSERT(pOk->isEnabled());
        SelectRows(dialog, {1});
        dialog.GetFolders()->setCurrentItem(nullptr);
        CPPUNIT_ASSERT(!pOk->isEnabled());
        CPPUNIT_ASSERT(dialog.SelectFolder(m_nSecondId));
        CPPUNIT_ASSERT(pOk->isEnabled());
        TypeInto(dialog.GetNameEdit(), QStringLiteral("   "));
        CPPUNIT_ASSERT(!pOk->isEnabled());
        TypeInto(dialog.GetNameEdit(), QStringLiteral("  Werk  "));
        CPPUNIT_ASSERT(pOk->isEnabled());
        QTest::mouseClick(pOk, Qt::LeftButton);
        CPPUNIT_ASSERT_EQUAL(1, dialog.GetEndResult());
        CPPUNIT_ASSERT_EQUAL(std::string("Werk"), S(m_list.strPortfolioName));
        CPPUNIT_ASSERT_EQUAL(m_nSecondId, m_list.listEntries[1].nFolderId);
    }

    void testCancelKeepsTheList()
    {
        CDBExplodeDialog dialog(m_list);
        CPPUNIT_ASSERT(dialog.Create());
        SelectRows(dialog, {0, 1, 2});
        CPPUNIT_ASSERT(dialog.SelectFolder(m_nSecondId));
        TypeInto(dialog.GetSubfolderEdit(), QStringLiteral("X"));
        TypeInto(dialog.GetNameEdit(), QStringLiteral("Other"));
        QTest::mouseClick(dialog.GetDlgItem(2), Qt::LeftButton);
        CPPUNIT_ASSERT_EQUAL(2, dialog.GetEndResult());
        for (const SExplodeEntry& entry : m_list.listEntries) {
            CPPUNIT_ASSERT_EQUAL(-1, entry.nFolderId);
            CPPUNIT_ASSERT(entry.strSubfolder.isEmpty());
        }
        CPPUNIT_ASSERT_EQUAL(std::string("Werk"), S(m_list.strPortfolioName));
    }

    // Random selections, folder picks and subfolder names: the list after OK equals a plain
    // model in which each pick goes to the rows selected at that moment.
    void testRandomChoicesAgainstAPlainModel()
    {
        QRandomGenerator random(2026);
        const int arrFolders[] = {m_nRootId, m_nFirstId, m_nSecondId};
        for (int nRound = 0; nRound < 6; ++nRound) {
            m_list.listEntries.clear();
            m_packs.clear();
            const int nCount = 1 + random.bounded(7);
            for (int i = 0; i < nCount; ++i) {
                auto pPack = std::make_unique<CPack>();
                pPack->m_strName = QStringLiteral("T%1").arg(i);
                m_list.listEntries.append({pPack.get(), -1, QString(), -1, -1});
                m_packs.push_back(std::move(pPack));
            }
            // Each OK remembers its folder; every round starts from the same one.
            g_settings.FolderId.DBFolderDialog = m_nFirstId;
            std::vector<int> modelFolder(nCount, m_nFirstId);
            std::vector<QString> modelSubfolder(nCount);
            CDBExplodeDialog dialog(m_list);
            CPPUNIT_ASSERT(dialog.Create());
            for (int nStep = 0; nStep < 12; ++nStep) {
                std::vector<int> rows;
                for (int i = 0; i < nCount; ++i) {
                    if (random.bounded(2) == 1)
                        rows.push_back(i);
                }
                if (rows.empty())
                    rows.push_back(random.bounded(nCount));
                SelectRows(dialog, rows);
                if (random.bounded(2) == 0) {
                    const int nFolderId = arrFolders[random.bounded(3)];
                    CPPUNIT_ASSERT(dialog.SelectFolder(nFolderId));
                    for (const int nRow : rows)
                        modelFolder[nRow] = nFolderId;
                } else {
                    const QString strName = random.bounded(3) == 0 ? QString() : QStringLiteral("S%1").arg(nStep);
                    // Emptying an edit that shows nothing changes nothing.
                    const bool bChanges = !strName.isEmpty() || !dialog.GetSubfolderEdit()->text().isEmpty();
                    TypeInto(dialog.GetSubfolderEdit(), strName);
                    for (const int nRow : rows) {
                        if (bChanges)
                            modelSubfolder[nRow] = strName;
                    }
                }
                // The controls show what the selected rows share.
                bool bSameFolder = true;
                bool bSameSubfolder = true;
                for (const int nRow : rows) {
                    bSameFolder = bSameFolder && modelFolder[nRow] == modelFolder[rows.front()];
                    bSameSubfolder = bSameSubfolder && modelSubfolder[nRow] == modelSubfolder[rows.front()];
                }
                SelectRows(dialog, rows);
                const QTreeWidgetItem* pCurrent = dialog.GetFolders()->currentItem();
                CPPUNIT_ASSERT_EQUAL(bSameFolder ? modelFolder[rows.front()] : -1,
                                     pCurrent ? pCurrent->data(0, Qt::UserRole).toInt() : -1);
                CPPUNIT_ASSERT_EQUAL(bSameSubfolder ? S(modelSubfolder[rows.front()]) : std::string(),
                                     S(dialog.GetSubfolderEdit()->text()));
            }
            QTest::mouseClick(dialog.GetDlgItem(1), Qt::LeftButton);
            CPPUNIT_ASSERT_EQUAL(1, dialog.GetEndResult());
            for (int i = 0; i < nCount; ++i) {
                CPPUNIT_ASSERT_EQUAL(modelFolder[i], m_list.listEntries[i].nFolderId);
                CPPUNIT_ASSERT_EQUAL(S(modelSubfolder[i]), S(m_list.listEntries[i].strSubfolder));
            }
        }
    }

private:
    std::unique_ptr<CSisStandInProcess> m_pServer;
    std::vector<std::unique_ptr<CPack>> m_packs;
    SExplodeList m_list;
    int m_nSavedFolder = -1;
    int m_nRootId = -1;
    int m_nFirstId = -1;
    int m_nSecondId = -1;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDBExplodeDialogTest, "ServerDialogs");
