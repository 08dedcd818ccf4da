#include "dialogs/DBPortfolioPropertyDialog.h"

#include "controls/IconEditListCtrlExt.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceModule.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/SilentMode.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "tests/RecordingMessageBoxPresenter.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>

// The server portfolio's properties: its name and the folders and projects it holds, ticked
// in the client's folder tree; what comes back after OK and Cancel, the required name, the
// combined form and the kept column widths.
namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

CXmlNode AddElement(const CXmlDocument& document, const CXmlNode& parent, QStringView strName, int nId,
                    const QString& strText)
{
    const CXmlNode element = document.CreateElement(strName);
    SetAttributStringXML(element, u"id", QString::number(nId));
    SetAttributStringXML(element, u"name", strText);
    if (strName == u"project")
        SetAttributStringXML(element, u"code", QStringLiteral("C-%1").arg(nId));
    parent.AppendChild(element);
    return element;
}

// Sales (10) with Fair (100) and the subfolder North (11) with Depot (101); Archive (12).
CXmlDocument FolderTree()
{
    const CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, u"clients");
    const CXmlNode root = document.GetDocumentElement();
    const CXmlNode sales = AddElement(document, root, u"folder", 10, QStringLiteral("Sales"));
    AddElement(document, sales, u"project", 100, QStringLiteral("Fair"));
    const CXmlNode north = AddElement(document, sales, u"folder", 11, QStringLiteral("North"));
    AddElement(document, north, u"project", 101, QStringLiteral("Depot"));
    AddElement(document, root, u"folder", 12, QStringLiteral("Archive"));
    return document;
}

void ClickTick(CDBPortfolioPropertyDialog& dialog, int nRow)
{
    CIconEditListCtrlExt* pList = dialog.GetList();
    CPPUNIT_ASSERT(nRow >= 0);
    const QPoint point = pList->GetCellImageRect(nRow, 0).center() - pList->viewport()->geometry().topLeft();
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier, point);
}

void ClickButton(CVelmoraxDialog& dialog, int nId)
{
    QWidget* pButton = dialog.GetDlgItem(nId);
    CPPUNIT_ASSERT(pButton);
    QTest::mouseClick(pButton, Qt::LeftButton);
}

void TypeName(CDBPortfolioPropertyDialog& dialog, const QString& strText)
{
    QLineEdit* pEdit = dialog.GetNameEdit();
    CPPUNIT_ASSERT(pEdit);
    pEdit->setFocus();
    pEdit->selectAll();
    QTest::keyClick(pEdit, Qt::Key_Backspace);
    QTest::keyClicks(pEdit, strText);
}
} // namespace

class CDBPortfolioPropertyDialogTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDBPortfolioPropertyDialogTest);
    CPPUNIT_TEST(testTreeShowsTheTicksOfTheIdTexts);
    CPPUNIT_TEST(testOkWritesNameAndTickedIdsBack);
    CPPUNIT_TEST(testCancelLeavesTheMembers);
    CPPUNIT_TEST(testEmptyNameIsRefused);
    CPPUNIT_TEST(testCombinedFormShowsInTheTitle);
    CPPUNIT_TEST(testColumnWidthsAreKept);
    CPPUNIT_TEST(testMergeIdsAgainstPlainRule);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_bSilent = 1;
        CPPUNIT_ASSERT(LoadResourceModule().IsOk());
        m_strSavedWidths = g_settings.ColumnWidths.DBPortfolioPropertyDialog;
        m_strSavedPlacement = g_settings.Placement.DBPortfolioPropertyDialog;
        g_settings.ColumnWidths.DBPortfolioPropertyDialog.clear();
        g_settings.Placement.DBPortfolioPropertyDialog.clear();
    }

    void tearDown() override
    {
        g_settings.ColumnWidths.DBPortfolioPropertyDialog = m_strSavedWidths;
        g_settings.Placement.DBPortfolioPropertyDialog = m_strSavedPlacement;
    }

    // Folders and their projects in tree order, each one level below its folder (the top
    // folders on level 1), ticked as the id texts name them (blanks and commas both separate).
    void testTreeShowsTheTicksOfTheIdTexts()
    {
        CDBPortfolioPropertyDialog dialog(FolderTree(), false);
        dialog.m_strName = QStringLiteral("Q3");
        dialog.m_strFolderIds = QStringLiteral("11, 99");
        dialog.m_strProjectIds = QStringLiteral("100 7");
        CPPUNIT_ASSERT(dialog.Create());
        CPPUNIT_ASSERT_EQUAL(std::string("Q3"), S(dialog.GetNameEdit()->text()));
        const struct {
            bool bProject;
            int nId;
            int nRow;
            int nIndent;
            bool bTicked;
            const char* pszCode;
        } rows[] = {
            {false, 10, 0, 1, false, ""},      {true, 100, 1, 2, true, "C-100"}, {false, 11, 2, 2, true, ""},
            {true, 101, 3, 3, false, "C-101"}, {false, 12, 4, 1, false, ""},
        };
        CIconEditListCtrlExt* pList = dialog.GetList();
        CPPUNIT_ASSERT_EQUAL(5, pList->GetRowCount());
        for (const auto& row : rows) {
            const std::string strWhat = std::to_string(row.nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhat, row.nRow, dialog.FindRow(row.bProject, row.nId));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhat, row.nIndent, pList->GetItemIndent(row.nRow));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhat, row.bTicked, dialog.IsTicked(row.nRow));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhat, std::string(row.pszCode),
                                         S(pList->GetItemString(row.nRow, CDBPortfolioPropertyDialog::nColumnCode)));
        }
        // A folder and a project of the same id are two rows.
        CPPUNIT_ASSERT_EQUAL(-1, dialog.FindRow(true, 10));
    }

    // Clicks on the boxes and Space tick and untick; OK gives the trimmed name and the ids,
    // those the tree does not show kept where they stood.
    void testOkWritesNameAndTickedIdsBack()
    {
        CDBPortfolioPropertyDialog dialog(FolderTree(), false);
        dialog.m_strName = QStringLiteral("Q3");
        dialog.m_strFolderIds = QStringLiteral("11, 99");
        dialog.m_strProjectIds = QStringLiteral("100 7");
        CPPUNIT_ASSERT(dialog.Create());
        dialog.show();
        TypeName(dialog, QStringLiteral("  Fairs 2027 "));
        ClickTick(dialog, dialog.FindRow(false, 12)); // tick Archive
        ClickTick(dialog, dialog.FindRow(false, 11)); // untick North
        ClickTick(dialog, dialog.FindRow(true, 101)); // tick Depot
        ClickTick(dialog, dialog.FindRow(true, 100)); // untick Fair
        CPPUNIT_ASSERT(dialog.IsTicked(dialog.FindRow(false, 12)));
        CPPUNIT_ASSERT(!dialog.IsTicked(dialog.FindRow(false, 11)));
        // Space on the selected row does what the click does.
        CIconEditListCtrlExt* pList = dialog.GetList();
        pList->SetSelectedItem(dialog.FindRow(false, 12));
        QTest::keyClick(pList, Qt::Key_Space);
        CPPUNIT_ASSERT(!dialog.IsTicked(dialog.FindRow(false, 12)));
        QTest::keyClick(pList, Qt::Key_Space);
        CPPUNIT_ASSERT(dialog.IsTicked(dialog.FindRow(false, 12)));
        ClickButton(dialog, 1);
        CPPUNIT_ASSERT_EQUAL(int(IDOK), dialog.GetEndResult());
        CPPUNIT_ASSERT_EQUAL(std::string("Fairs 2027"), S(dialog.m_strName));
        CPPUNIT_ASSERT_EQUAL(std::string("99 12"), S(dialog.m_strFolderIds));
        CPPUNIT_ASSERT_EQUAL(std::string("7 101"), S(dialog.m_strProjectIds));
    }

    void testCancelLeavesTheMembers()
    {
        CDBPortfolioPropertyDialog dialog(FolderTree(), false);
        dialog.m_strName = QStringLiteral("Q3");
        dialog.m_strFolderIds = QStringLiteral("11, 99");
        CPPUNIT_ASSERT(dialog.Create());
        dialog.show();
        TypeName(dialog, QStringLiteral("Other"));
        ClickTick(dialog, dialog.FindRow(false, 10));
        ClickButton(dialog, 2);
        CPPUNIT_ASSERT_EQUAL(int(IDCANCEL), dialog.GetEndResult());
        CPPUNIT_ASSERT_EQUAL(std::string("Q3"), S(dialog.m_strName));
        CPPUNIT_ASSERT_EQUAL(std::string("11, 99"), S(dialog.m_strFolderIds));
        CPPUNIT_ASSERT(dialog.m_strProjectIds.isEmpty());
    }

    // An empty or blank name: the message, the dialog stays open with the name to type.
    void testEmptyNameIsRefused()
    {
        for (const QString& strName : {QString(), QStringLiteral("   ")}) {
            CRecordingMessageBoxPresenter presenter;
            CDBPortfolioPropertyDialog dialog(FolderTree(), false);
            dialog.m_strName = QStringLiteral("Q3");
            dialog.m_strProjectIds = QStringLiteral("100");
            CPPUNIT_ASSERT(dialog.Create());
            dialog.show();
            TypeName(dialog, strName);
            ClickButton(dialog, 1);
            CPPUNIT_ASSERT(!dialog.IsEnded());
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
            CPPUNIT_ASSERT_EQUAL(std::string("The name is empty."), S(presenter.m_requests[0].strText));
            CPPUNIT_ASSERT_EQUAL(MB_ICONEXCLAMATION, presenter.m_requests[0].nFlags & MB_ICONMASK);
            CPPUNIT_ASSERT_EQUAL(std::string("Q3"), S(dialog.m_strName));
            CPPUNIT_ASSERT_EQUAL(std::string("100"), S(dialog.m_strProjectIds));
            TypeName(dialog, QStringLiteral("Named"));
            ClickButton(dialog, 1);
            CPPUNIT_ASSERT_EQUAL(int(IDOK), dialog.GetEndResult());
            CPPUNIT_ASSERT_EQUAL(std::string("Named"), S(dialog.m_strName));
        }
    }

    // The flag marks a combined portfolio: its own title and help topic; the choice is the same.
    void testCombinedFormShowsInTheTitle()
    {
        CDBPortfolioPropertyDialog plain(FolderTree(), false);
        CDBPortfolioPropertyDialog combined(FolderTree(), true);
        CPPUNIT_ASSERT(plain.Create());
        CPPUNIT_ASSERT(combined.Create());
        CPPUNIT_ASSERT(!plain.IsCombine());
        CPPUNIT_ASSERT(combined.IsCombine());
        CPPUNIT_ASSERT_EQUAL(S(LoadResourceString(CDBPortfolioPropertyDialog::nIdsCombined)),
                             S(combined.windowTitle()));
        CPPUNIT_ASSERT(plain.windowTitle() != combined.windowTitle());
        CPPUNIT_ASSERT_EQUAL(plain.GetHelpId() + 1, combined.GetHelpId());
        CPPUNIT_ASSERT_EQUAL(plain.GetList()->GetRowCount(), combined.GetList()->GetRowCount());
        // An empty document (the bare root) lists nothing and keeps every id.
        const CXmlDocument empty = CXmlDocument::Create();
        InitDocumentXML(empty, u"clients");
        CDBPortfolioPropertyDialog bare(empty, true);
        bare.m_strName = QStringLiteral("X");
        bare.m_strFolderIds = QStringLiteral("4,5");
        CPPUNIT_ASSERT(bare.Create());
        CPPUNIT_ASSERT_EQUAL(0, bare.GetList()->GetRowCount());
        ClickButton(bare, 1);
        CPPUNIT_ASSERT_EQUAL(std::string("4 5"), S(bare.m_strFolderIds));
    }

    // The widths the user leaves are those the next dialog opens with.
    void testColumnWidthsAreKept()
    {
        {
            CDBPortfolioPropertyDialog dialog(FolderTree(), false);
            CPPUNIT_ASSERT(dialog.Create());
            // As the end of a drag on the header divider leaves it.
            dialog.GetList()->SetPositionWidth(1, 123);
            dialog.GetList()->StoreColumnWidths();
            ClickButton(dialog, 2);
        }
        CPPUNIT_ASSERT(!g_settings.ColumnWidths.DBPortfolioPropertyDialog.isEmpty());
        CDBPortfolioPropertyDialog dialog(FolderTree(), false);
        CPPUNIT_ASSERT(dialog.Create());
        CPPUNIT_ASSERT_EQUAL(123, dialog.GetList()->GetPositionWidth(1));
    }

    // The merge over generated lists against the rule stated plainly: an old id stays unless
    // it is shown and unticked; a ticked id not among the old ones is added; no id twice.
    void testMergeIdsAgainstPlainRule()
    {
        QRandomGenerator random(131);
        for (int nRun = 0; nRun < 300; ++nRun) {
            QList<int> listOld, listShown, listTicked;
            for (int nId = 0; nId < 12; ++nId) {
                if (random.bounded(3) == 0)
                    listOld.append(nId);
                if (random.bounded(2) == 0) {
                    listShown.append(nId);
                    if (random.bounded(2) == 0)
                        listTicked.append(nId);
                }
            }
            std::shuffle(listOld.begin(), listOld.end(), random);
            QList<int> listResult;
            for (const QString& strWord :
                 CDBPortfolioPropertyDialog::MergeIds(listOld, listShown, listTicked).split(u' ', Qt::SkipEmptyParts))
                listResult.append(strWord.toInt());
            for (int nId = 0; nId < 12; ++nId) {
                const bool bExpected = listTicked.contains(nId) || (listOld.contains(nId) && !listShown.contains(nId));
                CPPUNIT_ASSERT_EQUAL(bExpected, listResult.contains(nId));
                CPPUNIT_ASSERT(listResult.count(nId) <= 1);
            }
            // The old ids that stay keep their order, ahead of the new ones.
            QList<int> listKept;
            for (const int nId : listOld)
                if (listResult.contains(nId))
                    listKept.append(nId);
            CPPUNIT_ASSERT(listResult.mid(0, listKept.size()) == listKept);
        }
    }

private:
    QString m_strSavedWidths;
    QString m_strSavedPlacement;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDBPortfolioPropertyDialogTest, "ServerDialogs");
