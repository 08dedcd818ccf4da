// The pool editor sheet over a working copy: tabs and counts, OK and Cancel, the list
// pages (rows, groups, counter, filter, sort, new records, deletion) and the calendar page.
#include "dialogs/ResourceSheet.h"
#include "BaseCalss/pool/ImportTexts.h"
#include "BaseCalss/pool/PoolTexts.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "controls/FPSMiniCalendarCtrl.h"
#include "controls/ProgressCtrlEx.h"
#include "controls/VelmoraxButton.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "controls/VelmoraxTabCtrl.h"
#include "dialogs/ResourceCalendarPage.h"
#include "dialogs/ResourceDialog.h"
#include "dialogs/ResourcePage.h"
#include "dialogs/ResourceSheetRunner.h"
#include "foundation/MessageBox.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNodeList.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/WindowMessage.h"
#include "tests/RecordingMessageBoxPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <memory>

namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

// A pool file with the given kinds' XML inside "kalmoro_reference".
QString PoolXml(const QString& strBody)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kalmoro_reference version=\"5\">\n") + strBody +
           QStringLiteral("</kalmoro_reference>\n");
}

const QString strCalendars = QStringLiteral(
    "<calendars max_id=\"2\">"
    "<calendar id=\"1\" name=\"Standard\" code=\"STD\" notes=\"\" rgb_color=\"16777215\"><week>"
    "<dayweek id=\"1\" shift=\"\"/><dayweek id=\"2\" shift=\"08:00-12:00;13:00-17:00\"/>"
    "<dayweek id=\"3\" shift=\"08:00-12:00;13:00-17:00\"/><dayweek id=\"4\" shift=\"08:00-12:00;13:00-17:00\"/>"
    "<dayweek id=\"5\" shift=\"08:00-12:00;13:00-17:00\"/><dayweek id=\"6\" shift=\"08:00-12:00;13:00-17:00\"/>"
    "<dayweek id=\"7\" shift=\"\"/></week><exeption/></calendar>"
    "<calendar id=\"2\" name=\"Night\" code=\"N\" notes=\"\" rgb_color=\"16777215\"><week>"
    "<dayweek id=\"1\" shift=\"\"/><dayweek id=\"2\" shift=\"22:00-06:00\"/><dayweek id=\"3\" shift=\"\"/>"
    "<dayweek id=\"4\" shift=\"\"/><dayweek id=\"5\" shift=\"\"/><dayweek id=\"6\" shift=\"\"/>"
    "<dayweek id=\"7\" shift=\"\"/></week><exeption/></calendar>"
    "</calendars>");

// Two role groups (three roles), three employees (Anna, Anna Maria, Joanna), one material.
const QString strRecords = QStringLiteral(
    "<employee_roles max_id=\"12000\" step=\"1000\">"
    "<employee_role_group id=\"11000\" max_id=\"11002\" name=\"Mason\">"
    "<employee_role id=\"11001\" rang=\"A\"/><employee_role id=\"11002\" rang=\"B\"/></employee_role_group>"
    "<employee_role_group id=\"12000\" max_id=\"12001\" name=\"Carpenter\">"
    "<employee_role id=\"12001\" rang=\"A\"/></employee_role_group>"
    "</employee_roles>"
    "<employees max_id=\"1300\" step=\"100\">"
    "<employee_group id=\"1100\" max_id=\"1101\" first_name=\"Anna\" last_name=\"Berg\" idref_calendar=\"\">"
    "<employee id=\"1101\" idref_employee_role=\"11001\"/></employee_group>"
    "<employee_group id=\"1200\" max_id=\"1201\" first_name=\"Anna Maria\" last_name=\"Stein\" idref_calendar=\"2\">"
    "<employee id=\"1201\" idref_employee_role=\"\"/></employee_group>"
    "<employee_group id=\"1300\" max_id=\"1301\" first_name=\"Joanna\" last_name=\"Holz\" idref_calendar=\"\">"
    "<employee id=\"1301\" idref_employee_role=\"\"/></employee_group>"
    "</employees>"
    "<materials max_id=\"13000\" step=\"1000\">"
    "<material_group id=\"13000\" max_id=\"13001\" name=\"Sand\"><material id=\"13001\" "
    "name=\"fine\"/></material_group>"
    "</materials>");

class CSheetFixture
{
public:
    explicit CSheetFixture(const QString& strBody, int nStartPage = 0, int bReadOnly = 0)
    {
        m_strPath = m_dir.filePath(QStringLiteral("pool.xml"));
        QFile file(m_strPath);
        file.open(QIODevice::WriteOnly);
        file.write(PoolXml(strBody).toUtf8());
        file.close();
        m_pool.LoadFile(m_strPath);
        m_pSheet = std::make_unique<CResourceSheet>(25915, nStartPage);
        m_pSheet->m_reference.CopyFrom(m_pool);
        m_pSheet->m_reference.BuildCaches();
        m_pSheet->m_bReadOnly = bReadOnly;
        m_pSheet->Create();
        m_pSheet->show();
        Pump();
    }
    ~CSheetFixture()
    {
        if (m_pSheet && m_pSheet->isVisible())
            m_pSheet->reject();
    }

    static void Pump()
    {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }

    CResourcePage* ShowKind(int nKind)
    {
        CResourcePage* pPage = m_pSheet->GetResourcePage(nKind);
        m_pSheet->SetActivePage(m_pSheet->GetPageIndex(pPage));
        Pump();
        return pPage;
    }

    static QStringList Column(const CResourcePage* pPage, int nColumn)
    {
        QStringList arr;
        const CVelmoraxListCtrlExt* pList = pPage->GetList();
        for (int r = 0; r < pList->GetRowCount(); ++r)
            arr << pList->GetItemString(r, nColumn);
        return arr;
    }

    // Types a text into a cell through the list's editor and ends the edit.
    static void TypeIntoCell(CResourcePage* pPage, int nRow, int nColumn, const QString& strText)
    {
        CVelmoraxListCtrlExt* pList = pPage->GetList();
        pList->EditCell(nRow, pList->GetDisplayIndex(nColumn));
        CVelmoraxListCtrlExt::CColumn* pColumn = pList->GetEditingColumn();
        CPPUNIT_ASSERT(pColumn);
        QWidget* pEditor = pColumn->GetEditorWnd();
        CPPUNIT_ASSERT(pEditor);
        if (auto* pEdit = qobject_cast<QLineEdit*>(pEditor))
            pEdit->selectAll();
        QTest::keyClicks(pEditor, strText);
        pList->EndEdit(true);
        Pump();
    }

    QTemporaryDir m_dir;
    QString m_strPath;
    CResourceReference m_pool;
    std::unique_ptr<CResourceSheet> m_pSheet;
};

QString TabText(CResourceSheet* pSheet, const QWidget* pPage)
{
    return pSheet->GetTabCtrl()->tabText(pSheet->GetPageIndex(static_cast<const CVelmoraxPropertyPage*>(pPage)));
}
} // namespace

class CResourceSheetTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResourceSheetTest);
    CPPUNIT_TEST(testTabTitlesCountRecords);
    CPPUNIT_TEST(testStartPageOfKind);
    CPPUNIT_TEST(testReadOnlyPoolDisablesOk);
    CPPUNIT_TEST(testOkKeepsTheEditAndCancelLeavesThePool);
    CPPUNIT_TEST(testRunnerHandsBackTheCopyOnOk);
    CPPUNIT_TEST(testRowsGroupsAndCounter);
    CPPUNIT_TEST(testEmptyKindShowsOnlyTheNewRecordRow);
    CPPUNIT_TEST(testCounterFollowsEveryEdit);
    CPPUNIT_TEST(testFilterMatchesWordStartsWithCase);
    CPPUNIT_TEST(testFilterAndSortAgainstPlainModel);
    CPPUNIT_TEST(testDescendingIdSortKeepsItemsAscending);
    CPPUNIT_TEST(testWorkDateSortKeys);
    CPPUNIT_TEST(testNewRecordRowCreatesGroupAndItem);
    CPPUNIT_TEST(testBlankRowAddsItemToGroupAbove);
    CPPUNIT_TEST(testNewKeepsWhatIsTypedAndTheGroup);
    CPPUNIT_TEST(testNewGroupTakesWhatIsTyped);
    CPPUNIT_TEST(testGroupNameEditFillsTheBlock);
    CPPUNIT_TEST(testDeleteOnlyItemRemovesGroupAndBlankRow);
    CPPUNIT_TEST(testDeleteGroupRemovesItsBlock);
    CPPUNIT_TEST(testVanishedItemAndStrayRowAreSkipped);
    CPPUNIT_TEST(testDeleteAllRefusedWhileReferenced);
    CPPUNIT_TEST(testDeleteAllThenNewGroupId);
    CPPUNIT_TEST(testCellRulesOfMemberRows);
    CPPUNIT_TEST(testCalendarShiftTexts);
    CPPUNIT_TEST(testShiftSecondsAgainstClockWalk);
    CPPUNIT_TEST(testEmptyingLastWorkingWeekdayIsRefused);
    CPPUNIT_TEST(testCalendarDeleteRules);
    CPPUNIT_TEST(testDoubleClickTogglesDayOff);
    CPPUNIT_TEST(testDragSelectsOneDay);
    CPPUNIT_TEST(testNewCalendarWithoutCalendars);
    CPPUNIT_TEST(testChosenColourIsLightened);
    CPPUNIT_TEST(testCalendarColumnWidthsFollowDpiFactor);
    CPPUNIT_TEST(testDayPanelModes);
    CPPUNIT_TEST(testDayPanelTakesTheOnlyWorkingWeekday);
    CPPUNIT_TEST_SUITE_END();

public:
    void testTabTitlesCountRecords()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourceSheet* pSheet = fixture.m_pSheet.get();
        const struct {
            int nKind;
            unsigned nCaption;
            int nCount;
        } arrCases[] = {
            {0, 23160, 3}, {1, 23170, 0}, {2, 23110, 3}, {3, 23120, 1}, {8, 23197, 0}, {-1, 23030, 2},
        };
        for (const auto& c : arrCases) {
            const QWidget* pPage = c.nKind >= 0 ? static_cast<QWidget*>(pSheet->GetResourcePage(c.nKind))
                                                : static_cast<QWidget*>(pSheet->GetCalendarPage());
            CPPUNIT_ASSERT_EQUAL(S(LoadResourceString(c.nCaption) + QStringLiteral(" (%1)").arg(c.nCount)),
                                 S(TabText(pSheet, pPage)));
        }
        CPPUNIT_ASSERT(!pSheet->GetResourcePage(9));
        CPPUNIT_ASSERT(!pSheet->GetResourcePage(-1));

        // Employees count persons (groups), not their assignments.
        CSheetFixture empty{QString()};
        CPPUNIT_ASSERT_EQUAL(S(LoadResourceString(23110) + QStringLiteral(" (0)")),
                             S(TabText(empty.m_pSheet.get(), empty.m_pSheet->GetResourcePage(2))));
    }

    void testStartPageOfKind()
    {
        const int arrExpected[][2] = {{0, 1}, {2, 3}, {5, 6}, {6, 0}, {7, 0}, {-1, 0}};
        for (const auto& c : arrExpected)
            CPPUNIT_ASSERT_EQUAL(c[1], CResourceSheet::StartPageOfKind(c[0]));
        CSheetFixture fixture(strCalendars + strRecords, CResourceSheet::StartPageOfKind(2));
        CPPUNIT_ASSERT(fixture.m_pSheet->GetActivePage() == fixture.m_pSheet->GetResourcePage(2));
    }

    void testReadOnlyPoolDisablesOk()
    {
        CSheetFixture fixture(strCalendars + strRecords, 0, 1);
        CVelmoraxButton* pOk = fixture.m_pSheet->GetButton(1 + CVelmoraxPropertySheet::kKitOffset);
        CPPUNIT_ASSERT(pOk && !pOk->isEnabled());
        CPPUNIT_ASSERT_EQUAL(std::string("Resource pool (read-only)"), fixture.m_pSheet->windowTitle().toStdString());
        CSheetFixture writable(strCalendars + strRecords);
        CPPUNIT_ASSERT_EQUAL(std::string("Resource pool"), writable.m_pSheet->windowTitle().toStdString());
        CPPUNIT_ASSERT(writable.m_pSheet->GetButton(1 + CVelmoraxPropertySheet::kKitOffset)->isEnabled());
    }

    void testOkKeepsTheEditAndCancelLeavesThePool()
    {
        for (const bool bOk : {true, false}) {
            CSheetFixture fixture(strCalendars + strRecords);
            QFile file(fixture.m_strPath);
            file.open(QIODevice::ReadOnly);
            const QByteArray bytesBefore = file.readAll();
            file.close();
            CResourcePage* pPage = fixture.ShowKind(3);
            const int nNew = pPage->GetList()->GetRowCount() - 1;
            CSheetFixture::TypeIntoCell(pPage, nNew, 1, QStringLiteral("Gravel"));
            fixture.m_pSheet->PressButton(bOk ? CVelmoraxPropertySheet::PSBTN_OK
                                              : CVelmoraxPropertySheet::PSBTN_CANCEL);
            CSheetFixture::Pump();
            CPPUNIT_ASSERT_EQUAL(bOk ? 1 : 2, fixture.m_pSheet->GetEndResult());
            // The copy holds the new group; the pool it was copied from and its file do not.
            CPPUNIT_ASSERT(
                !fixture.m_pSheet->m_reference.GetNode(QStringLiteral("materials/material_group[ @name = 'Gravel' ]"))
                     .IsNull());
            CPPUNIT_ASSERT(
                fixture.m_pool.GetNode(QStringLiteral("materials/material_group[ @name = 'Gravel' ]")).IsNull());
            file.open(QIODevice::ReadOnly);
            CPPUNIT_ASSERT(bytesBefore == file.readAll());
        }
    }

    // The registered runner: the employee page opened filtered to one person; OK hands the
    // edited copy back, Cancel leaves the pool as it was.
    void testRunnerHandsBackTheCopyOnOk()
    {
        CResourceSheetRunner runner;
        IResourceSheetRunner* pPrevious = SetResourceSheetRunner(&runner);
        for (const bool bOk : {true, false}) {
            CSheetFixture fixture(strCalendars + strRecords);
            CResourceReference pool;
            pool.CopyFrom(fixture.m_pool);
            pool.BuildCaches();
            SResourceSheetRequest request;
            request.nCaptionId = 25910;
            request.nStartPage = CResourceSheet::StartPageOfKind(2);
            request.nFilterKind = 2;
            request.strFilterText = FormatResourceId(1201, 100);
            QStringList arrShown;
            QTimer::singleShot(0, [&] {
                auto* pSheet = dynamic_cast<CResourceSheet*>(QApplication::activeModalWidget());
                CPPUNIT_ASSERT(pSheet);
                CSheetFixture::Pump();
                CResourcePage* pPage = pSheet->GetResourcePage(2);
                CPPUNIT_ASSERT(pSheet->GetActivePage() == pPage);
                arrShown = CSheetFixture::Column(pPage, 2);
                CSheetFixture::TypeIntoCell(pPage, 0, 2, QStringLiteral("Sandstein"));
                pSheet->PressButton(bOk ? CVelmoraxPropertySheet::PSBTN_OK : CVelmoraxPropertySheet::PSBTN_CANCEL);
            });
            CPPUNIT_ASSERT_EQUAL(bOk, GetResourceSheetRunner().RunResourceSheet(pool, request));
            CPPUNIT_ASSERT_EQUAL(std::string("Stein,,"), S(arrShown.join(QLatin1Char(','))));
            CPPUNIT_ASSERT_EQUAL(
                std::string(bOk ? "Sandstein" : "Stein"),
                S(GetAttributStringXML(pool.GetNode(QStringLiteral("employees/employee_group[ @id = '1200' ]")),
                                       u"last_name")));
        }
        SetResourceSheetRunner(pPrevious);
    }

    void testRowsGroupsAndCounter()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourcePage* pPage = fixture.ShowKind(0);
        CPPUNIT_ASSERT_EQUAL(S(QStringLiteral("11.001,11.002,,12.001,,*")),
                             S(CSheetFixture::Column(pPage, 0).join(QLatin1Char(','))));
        CPPUNIT_ASSERT_EQUAL(S(QStringLiteral("Mason,Mason,,Carpenter,,")),
                             S(CSheetFixture::Column(pPage, 1).join(QLatin1Char(','))));
        CPPUNIT_ASSERT_EQUAL(std::string("2/3"), S(pPage->m_strCount));
        // The rebuild is over: the progress bar is hidden and will not come up later.
        CPPUNIT_ASSERT(!pPage->GetProgress()->IsShowPending());
        CPPUNIT_ASSERT(!pPage->GetProgress()->IsTimerActive(CProgressCtrlEx::kShowTimerId));
        CPPUNIT_ASSERT(!pPage->GetProgress()->isVisible());
        CPPUNIT_ASSERT_EQUAL(std::string("2/3"),
                             S(dynamic_cast<QLabel*>(::GetDlgItem(pPage, CResourcePage::IDC_COUNT))->text()));
        // Main rows: the first row of each block.
        const bool arrMain[] = {true, false, false, true, false, true};
        for (int r = 0; r < 6; ++r)
            CPPUNIT_ASSERT_EQUAL(arrMain[r], pPage->IsMainItem(r));
        // A row outside the list is no main row and ends nothing.
        CPPUNIT_ASSERT(!pPage->IsMainItem(6));
        CPPUNIT_ASSERT(!pPage->IsMainItem(-1));
        // Buttons: an item row enables New and the deletes; the "*" row does not.
        pPage->GetList()->SetSelectedItem(1);
        pPage->UpdateButton();
        CPPUNIT_ASSERT(::GetDlgItem(pPage, CResourcePage::IDC_DELETE)->isEnabled());
        pPage->GetList()->SetSelectedItem(5);
        pPage->UpdateButton();
        CPPUNIT_ASSERT(!::GetDlgItem(pPage, CResourcePage::IDC_DELETE)->isEnabled());
        CPPUNIT_ASSERT(!::GetDlgItem(pPage, CResourcePage::IDC_NEW)->isEnabled());
        CPPUNIT_ASSERT(::GetDlgItem(pPage, CResourcePage::IDC_DELETE_ALL)->isEnabled());
    }

    // The counter under the list reads as a rebuild of the list would read after every edit:
    // people and materials typed into the new-record row, an item added to a block, an item
    // and a whole group deleted.
    void testCounterFollowsEveryEdit()
    {
        enum EEdit { typeNew, addToBlockAbove, deleteRow, deleteGroup };
        const struct {
            const char* pszName;
            int nKind;
            EEdit edit;
            const char* pszText;
        } cases[] = {{"person 1", 2, typeNew, "Kalk"},
                     {"person 2", 2, typeNew, "Moor"},
                     {"person 3", 2, typeNew, "Lind"},
                     {"person deleted", 2, deleteRow, ""},
                     {"material", 3, typeNew, "Gravel"},
                     {"material 2", 3, typeNew, "Sand"},
                     {"role in a block", 0, addToBlockAbove, ""},
                     {"role group deleted", 0, deleteGroup, ""}};
        CSheetFixture fixture(strCalendars + strRecords);
        // No employee refers to the roles, so a role group may go.
        for (CXmlNode employee :
             fixture.m_pSheet->m_reference.GetNodeList(QStringLiteral("employees/employee_group/employee")))
            SetAttributStringXML(employee, u"idref_employee_role", QString());
        for (const auto& c : cases) {
            CResourcePage* pPage = fixture.ShowKind(c.nKind);
            CVelmoraxListCtrlExt* pList = pPage->GetList();
            const int nLast = pList->GetRowCount() - 1;
            switch (c.edit) {
            case typeNew:
                CSheetFixture::TypeIntoCell(pPage, nLast, c.nKind == 2 ? 2 : 1, QString::fromUtf8(c.pszText));
                break;
            case addToBlockAbove:
                pList->m_nEditItem = 2;
                pPage->ResourceChange(false, -1);
                break;
            case deleteRow:
                pList->SetSelectedItem(nLast - 2);
                QTest::mouseClick(dynamic_cast<QAbstractButton*>(::GetDlgItem(pPage, CResourcePage::IDC_DELETE)),
                                  Qt::LeftButton);
                break;
            case deleteGroup:
                pList->SetSelectedItem(0);
                pList->m_nEditItem = 0;
                pPage->OnDeleteGroup();
                break;
            }
            CSheetFixture::Pump();
            const QString strShown = dynamic_cast<QLabel*>(::GetDlgItem(pPage, CResourcePage::IDC_COUNT))->text();
            pPage->ReloadItems(-1, true);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, S(pPage->m_strCount), S(strShown));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !strShown.startsWith(QStringLiteral("0/")));
        }
    }

    void testEmptyKindShowsOnlyTheNewRecordRow()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourcePage* pPage = fixture.ShowKind(1);
        CPPUNIT_ASSERT_EQUAL(std::string("*"), S(CSheetFixture::Column(pPage, 0).join(QLatin1Char(','))));
        CPPUNIT_ASSERT_EQUAL(std::string("0/0"), S(pPage->m_strCount));
        for (int nId :
             {int(CResourcePage::IDC_DELETE), int(CResourcePage::IDC_DELETE_GROUP), int(CResourcePage::IDC_NEW)})
            CPPUNIT_ASSERT(!::GetDlgItem(pPage, nId)->isEnabled());
    }

    void testFilterMatchesWordStartsWithCase()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourcePage* pPage = fixture.ShowKind(2);
        auto* pFilter = dynamic_cast<QLineEdit*>(::GetDlgItem(pPage, CResourcePage::IDC_FILTER));
        CPPUNIT_ASSERT(pFilter);
        const struct {
            const char* pszFilter;
            const char* pszFirstNames;
        } arrCases[] = {
            {"Ann", "Anna,,Anna Maria,"},
            {"Maria", "Anna Maria,"},
            {"Ann Stein", "Anna Maria,"},
            {"Jo'anna", "Joanna,"},
            {"", "Anna,,Anna Maria,,Joanna,"},
            // Words match whatever the case of A to Z.
            {"ann", "Anna,,Anna Maria,"},
            {"MARIA", "Anna Maria,"},
        };
        for (const auto& c : arrCases) {
            pFilter->setFocus();
            pFilter->selectAll();
            QTest::keyClick(pFilter, Qt::Key_Backspace);
            QTest::keyClicks(pFilter, QString::fromUtf8(c.pszFilter));
            // Enter in the filter refills at once.
            QTest::keyClick(pFilter, Qt::Key_Return);
            QStringList arrNames = CSheetFixture::Column(pPage, 1);
            arrNames.removeLast();
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszFirstNames), S(arrNames.join(QLatin1Char(','))));
            // Delete all only without a filter.
            CPPUNIT_ASSERT_EQUAL(QString::fromUtf8(c.pszFilter).isEmpty(),
                                 ::GetDlgItem(pPage, CResourcePage::IDC_DELETE_ALL)->isEnabled());
        }
    }

    // Random materials in random groups, random filter words and sort directions: the page's
    // rows equal a plain model's (filter by word starts, sort by name then id, a blank row at
    // every group change).
    void testFilterAndSortAgainstPlainModel()
    {
        QRandomGenerator random(4711);
        const QStringList arrWords = {QStringLiteral("Oak"), QStringLiteral("Oakum"), QStringLiteral("Pine"),
                                      QStringLiteral("Spruce"), QStringLiteral("Pinewood")};
        for (int nRound = 0; nRound < 12; ++nRound) {
            struct SItem {
                int nId;
                QString strGroup;
            };
            QList<SItem> arrItems;
            QString strBody = QStringLiteral("<materials max_id=\"%1\" step=\"1000\">");
            const int nGroups = 1 + int(random.bounded(5));
            for (int g = 1; g <= nGroups; ++g) {
                const QString strName = arrWords[int(random.bounded(arrWords.size()))] + QLatin1Char(' ') +
                                        arrWords[int(random.bounded(arrWords.size()))];
                const int nItems = 1 + int(random.bounded(4));
                strBody += QStringLiteral("<material_group id=\"%1\" max_id=\"%2\" name=\"%3\">")
                               .arg(g * 1000 + 10000)
                               .arg(g * 1000 + 10000 + nItems)
                               .arg(strName);
                for (int i = 1; i <= nItems; ++i) {
                    strBody += QStringLiteral("<material id=\"%1\" name=\"x\"/>").arg(g * 1000 + 10000 + i);
                    arrItems.append({g * 1000 + 10000 + i, strName});
                }
                strBody += QStringLiteral("</material_group>");
            }
            strBody = strBody.arg(nGroups * 1000 + 10000) + QStringLiteral("</materials>");
            CSheetFixture fixture(strCalendars + strBody);
            CResourcePage* pPage = fixture.ShowKind(3);
            QString strFilter = random.bounded(3) == 0 ? QString() : arrWords[int(random.bounded(arrWords.size()))];
            if (random.bounded(3) == 0)
                strFilter = strFilter.toLower();
            const bool bAscending = random.bounded(2) == 0;
            const int nSortColumn = int(random.bounded(2));
            pPage->m_strFilter = strFilter;
            pPage->ReloadItems(nSortColumn, bAscending);

            // The plain model.
            QList<SItem> arrShown;
            for (const SItem& item : arrItems) {
                bool bMatch = strFilter.isEmpty();
                for (const QString& strWord : item.strGroup.split(QLatin1Char(' ')))
                    bMatch = bMatch || strWord.toLower().startsWith(strFilter.toLower());
                if (bMatch)
                    arrShown.append(item);
            }
            std::sort(arrShown.begin(), arrShown.end(), [&](const SItem& a, const SItem& b) {
                const QString strA = nSortColumn == 1 ? a.strGroup : QString();
                const QString strB = nSortColumn == 1 ? b.strGroup : QString();
                if (strA != strB)
                    return bAscending ? strA < strB : strB < strA;
                const int gA = a.nId / 1000, gB = b.nId / 1000;
                if (gA != gB)
                    return (bAscending || nSortColumn != 0) ? gA < gB : gB < gA;
                return a.nId % 1000 < b.nId % 1000;
            });
            QStringList arrExpected;
            int nGroupChanges = 0;
            for (int n = 0; n < arrShown.size(); ++n) {
                if (n == 0 || arrShown[n].nId / 1000 != arrShown[n - 1].nId / 1000) {
                    if (n > 0)
                        arrExpected << QString();
                    ++nGroupChanges;
                }
                arrExpected << FormatResourceId(arrShown[n].nId, 1000);
            }
            if (!arrShown.isEmpty())
                arrExpected << QString();
            arrExpected << QStringLiteral("*");
            CPPUNIT_ASSERT_EQUAL(S(arrExpected.join(QLatin1Char(','))),
                                 S(CSheetFixture::Column(pPage, 0).join(QLatin1Char(','))));
            CPPUNIT_ASSERT_EQUAL(S(QStringLiteral("%1/%2").arg(nGroupChanges).arg(arrShown.size())),
                                 S(pPage->m_strCount));
        }
    }

    void testDescendingIdSortKeepsItemsAscending()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourcePage* pPage = fixture.ShowKind(0);
        pPage->ReloadItems(0, false);
        CPPUNIT_ASSERT_EQUAL(S(QStringLiteral("12.001,,11.001,11.002,,*")),
                             S(CSheetFixture::Column(pPage, 0).join(QLatin1Char(','))));
        // By the name column ascending: Carpenter before Mason.
        pPage->ReloadItems(1, true);
        CPPUNIT_ASSERT_EQUAL(S(QStringLiteral("12.001,,11.001,11.002,,*")),
                             S(CSheetFixture::Column(pPage, 0).join(QLatin1Char(','))));
        // A header click sorts through the page; the sheet's end keeps column and direction.
        pPage->GetList()->OnHeaderItemClick(pPage->GetList()->GetDisplayIndex(1));
        const bool bAscending = !pPage->GetList()->IsSortDescending();
        CPPUNIT_ASSERT_EQUAL(
            S(bAscending ? QStringLiteral("12.001,,11.001,11.002,,*") : QStringLiteral("11.001,11.002,,12.001,,*")),
            S(CSheetFixture::Column(pPage, 0).join(QLatin1Char(','))));
        fixture.m_pSheet->reject();
        CPPUNIT_ASSERT_EQUAL(1, g_settings.ColumnSort.ResourceEmployeeRolePage);
        CPPUNIT_ASSERT_EQUAL(bAscending, g_settings.ColumnAsc.ResourceEmployeeRolePage);
        g_settings.ColumnSort.ResourceEmployeeRolePage = 0;
        g_settings.ColumnAsc.ResourceEmployeeRolePage = true;
    }

    // Work dates sort by their seconds cut to 32 bits: an absent finish (the year 3000) is
    // negative there and comes first, an absent start is 0.
    void testWorkDateSortKeys()
    {
        CSheetFixture fixture(
            strCalendars +
            QStringLiteral(
                "<employees max_id=\"1300\" step=\"100\">"
                "<employee_group id=\"1100\" max_id=\"1101\" first_name=\"Anna\" work_start_date=\"2023-01-01\" "
                "work_finish_date=\"2026-06-30\"><employee id=\"1101\"/></employee_group>"
                "<employee_group id=\"1200\" max_id=\"1201\" first_name=\"Berta\"><employee id=\"1201\"/>"
                "</employee_group>"
                "<employee_group id=\"1300\" max_id=\"1301\" first_name=\"Carl\" work_start_date=\"2024-01-01\" "
                "work_finish_date=\"2025-01-01\"><employee id=\"1301\"/></employee_group>"
                "</employees>"));
        CResourcePage* pPage = fixture.ShowKind(2);
        const struct {
            int nColumn;
            bool bAscending;
            const char* pszIds;
        } arrCases[] = {
            {7, true, "12.01,,13.01,,11.01,,*"},
            {7, false, "11.01,,13.01,,12.01,,*"},
            {6, true, "12.01,,11.01,,13.01,,*"},
        };
        for (const auto& c : arrCases) {
            pPage->ReloadItems(c.nColumn, c.bAscending);
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszIds), S(CSheetFixture::Column(pPage, 0).join(QLatin1Char(','))));
        }
    }

    void testNewRecordRowCreatesGroupAndItem()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourcePage* pPage = fixture.ShowKind(3);
        const int nNew = pPage->GetList()->GetRowCount() - 1;
        CSheetFixture::TypeIntoCell(pPage, nNew, 1, QStringLiteral("Gravel"));
        CResourceReference& pool = fixture.m_pSheet->m_reference;
        const CXmlNode group = pool.GetNode(QStringLiteral("materials/material_group[ @name = 'Gravel' ]"));
        CPPUNIT_ASSERT(!group.IsNull());
        CPPUNIT_ASSERT_EQUAL(14000, GetAttributIntXML(group, u"id", 0));
        CPPUNIT_ASSERT_EQUAL(14001, GetAttributIntXML(group, u"max_id", 0));
        CPPUNIT_ASSERT_EQUAL(14000, GetAttributIntXML(pool.GetNode(QStringLiteral("materials")), u"max_id", 0));
        CPPUNIT_ASSERT(!pool.GetNode(QStringLiteral("materials/material_group/material[ @id = '14001' ]")).IsNull());
        // New item, blank row, new-record row.
        CPPUNIT_ASSERT_EQUAL(S(QStringLiteral("13.001,,14.001,,*")),
                             S(CSheetFixture::Column(pPage, 0).join(QLatin1Char(','))));
        CSheetFixture::Pump();
        CPPUNIT_ASSERT_EQUAL(S(LoadResourceString(23120) + QStringLiteral(" (2)")),
                             S(TabText(fixture.m_pSheet.get(), pPage)));

        // The employee page takes a last name into the new person.
        CResourcePage* pEmployees = fixture.ShowKind(2);
        const int nNewPerson = pEmployees->GetList()->GetRowCount() - 1;
        CSheetFixture::TypeIntoCell(pEmployees, nNewPerson, 2, QStringLiteral("Kalk"));
        const CXmlNode person = pool.GetNode(QStringLiteral("employees/employee_group[ @id = '1400' ]"));
        CPPUNIT_ASSERT(!person.IsNull());
        CPPUNIT_ASSERT_EQUAL(std::string("Kalk"), S(GetAttributStringXML(person, u"last_name")));
        CPPUNIT_ASSERT_EQUAL(std::string(""), S(GetAttributStringXML(person, u"first_name")));
        CPPUNIT_ASSERT(!pool.GetNode(QStringLiteral("employees/employee_group/employee[ @id = '1401' ]")).IsNull());
    }

    void testBlankRowAddsItemToGroupAbove()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourcePage* pPage = fixture.ShowKind(0);
        // A value entered into the blank row after the Mason block.
        pPage->GetList()->m_nEditItem = 2;
        pPage->ResourceChange(false, -1);
        CResourceReference& pool = fixture.m_pSheet->m_reference;
        CPPUNIT_ASSERT(
            !pool.GetNode(QStringLiteral(
                              "employee_roles/employee_role_group[ @id = '11000' ]/employee_role[ @id = '11003' ]"))
                 .IsNull());
        CPPUNIT_ASSERT_EQUAL(
            11003,
            GetAttributIntXML(pool.GetNode(QStringLiteral("employee_roles/employee_role_group[ @id = '11000' ]")),
                              u"max_id", 0));
        CPPUNIT_ASSERT_EQUAL(S(QStringLiteral("11.001,11.002,11.003,,12.001,,*")),
                             S(CSheetFixture::Column(pPage, 0).join(QLatin1Char(','))));
        CPPUNIT_ASSERT_EQUAL(4, pPage->m_nItemCount);
    }

    // New on an item, then typing: the letters stay where they were typed and end in the new
    // item of the group; the group keeps its names, calendar and other fields.
    void testNewKeepsWhatIsTypedAndTheGroup()
    {
        const struct {
            int nKind;
            const char* pszItemId; // the item selected before New
            const char* pszGroup;  // XPath of its group
            int nNewId;
        } cases[] = {
            {2, "1201", "employees/employee_group[ @id = '1200' ]", 1202},
            {2, "1101", "employees/employee_group[ @id = '1100' ]", 1102},
            {0, "11001", "employee_roles/employee_role_group[ @id = '11000' ]", 11003},
            {3, "13001", "materials/material_group[ @id = '13000' ]", 13002},
        };
        // The group's own attributes, without its counter of ids.
        const auto groupText = [](const CXmlNode& group) {
            return S(group.CloneNode(false).GetXml().remove(QRegularExpression(QStringLiteral(" max_id=\"[0-9]*\""))));
        };
        for (const auto& c : cases) {
            CSheetFixture fixture(strCalendars + strRecords);
            fixture.m_pSheet->activateWindow();
            QApplication::setActiveWindow(fixture.m_pSheet.get());
            CResourcePage* pPage = fixture.ShowKind(c.nKind);
            CResourceReference& pool = fixture.m_pSheet->m_reference;
            const CXmlNode group = pool.GetNode(QString::fromLatin1(c.pszGroup));
            CPPUNIT_ASSERT(!group.IsNull());
            const std::string strGroupBefore = groupText(group);
            CVelmoraxListCtrlExt* pList = pPage->GetList();
            int nRow = 0;
            while (nRow < pList->GetRowCount() && GetFirstWord(pList->GetItemString(nRow, 0)) != c.pszItemId)
                ++nRow;
            CPPUNIT_ASSERT(nRow < pList->GetRowCount());
            pList->SetSelectedItem(nRow);
            CSheetFixture::Pump();
            auto* pNew = dynamic_cast<QAbstractButton*>(::GetDlgItem(pPage, CResourcePage::IDC_NEW));
            CPPUNIT_ASSERT(pNew && pNew->isEnabled());
            QTest::mouseClick(pNew, Qt::LeftButton);
            CSheetFixture::Pump();
            auto* pField = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            CPPUNIT_ASSERT_MESSAGE(c.pszItemId, pField);
            CPPUNIT_ASSERT(pPage->GetDialog()->isAncestorOf(pField));
            const QString strShown = pField->text();
            QTest::keyClicks(pField, QStringLiteral("K7"));
            CSheetFixture::Pump();
            // The field keeps the typed letters and the focus.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszItemId, S(strShown + QStringLiteral("K7")), S(pField->text()));
            CPPUNIT_ASSERT(QApplication::focusWidget() == pField);
            // One new item in the group, holding what was typed.
            const CXmlNode item = pool.GetNode(QStringLiteral("%1/*[ @id = '%2' ]").arg(c.pszGroup).arg(c.nNewId));
            CPPUNIT_ASSERT_MESSAGE(c.pszItemId, !item.IsNull());
            CPPUNIT_ASSERT_MESSAGE(S(item.GetXml()), item.GetXml().contains(QStringLiteral("\"K7\"")));
            CPPUNIT_ASSERT(
                pool.GetNode(QStringLiteral("%1/*[ @id = '%2' ]").arg(c.pszGroup).arg(c.nNewId + 1)).IsNull());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszItemId, strGroupBefore, groupText(group));
        }
    }

    // New group, then typing into the pane's group field: a new group of that name with a
    // first item, every letter kept.
    void testNewGroupTakesWhatIsTyped()
    {
        const struct {
            int nKind;
            const char* pszGroups;    // XPath of the kind's groups
            const char* pszAttribute; // the group's name attribute
            int nGroupId;
        } cases[] = {
            {2, "employees/employee_group", "first_name", 1400},
            {0, "employee_roles/employee_role_group", "name", 13000},
            {3, "materials/material_group", "name", 14000},
        };
        for (const auto& c : cases) {
            CSheetFixture fixture(strCalendars + strRecords);
            fixture.m_pSheet->activateWindow();
            QApplication::setActiveWindow(fixture.m_pSheet.get());
            CResourcePage* pPage = fixture.ShowKind(c.nKind);
            auto* pNewGroup = dynamic_cast<QAbstractButton*>(::GetDlgItem(pPage, CResourcePage::IDC_NEW_GROUP));
            CPPUNIT_ASSERT(pNewGroup && pNewGroup->isEnabled());
            const int nGroups =
                int(fixture.m_pSheet->m_reference.GetNodeList(QString::fromLatin1(c.pszGroups)).GetLength());
            QTest::mouseClick(pNewGroup, Qt::LeftButton);
            CSheetFixture::Pump();
            auto* pField = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            CPPUNIT_ASSERT_MESSAGE(c.pszGroups, pField && pPage->GetDialog()->isAncestorOf(pField));
            QTest::keyClicks(pField, QStringLiteral("Kai"));
            CSheetFixture::Pump();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszGroups, std::string("Kai"), S(pField->text()));
            CResourceReference& pool = fixture.m_pSheet->m_reference;
            const CXmlNode group = pool.GetNode(QStringLiteral("%1[ @id = '%2' ]").arg(c.pszGroups).arg(c.nGroupId));
            CPPUNIT_ASSERT_MESSAGE(c.pszGroups, !group.IsNull());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszGroups, std::string("Kai"),
                                         S(GetAttributStringXML(group, QString::fromLatin1(c.pszAttribute))));
            CPPUNIT_ASSERT_EQUAL(1, int(pool.GetNodeList(QStringLiteral("%1[ @id = '%2' ]/*[ @id = '%3' ]")
                                                             .arg(c.pszGroups)
                                                             .arg(c.nGroupId)
                                                             .arg(c.nGroupId + 1))
                                            .GetLength()));
            CPPUNIT_ASSERT_EQUAL(nGroups + 1, int(pool.GetNodeList(QString::fromLatin1(c.pszGroups)).GetLength()));
        }
    }

    void testGroupNameEditFillsTheBlock()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourcePage* pPage = fixture.ShowKind(0);
        CSheetFixture::TypeIntoCell(pPage, 0, 1, QStringLiteral("Bricklayer"));
        CPPUNIT_ASSERT_EQUAL(S(QStringLiteral("Bricklayer,Bricklayer,,Carpenter,,")),
                             S(CSheetFixture::Column(pPage, 1).join(QLatin1Char(','))));
        CPPUNIT_ASSERT_EQUAL(std::string("Bricklayer"),
                             S(GetAttributStringXML(fixture.m_pSheet->m_reference.GetNode(QStringLiteral(
                                                        "employee_roles/employee_role_group[ @id = '11000' ]")),
                                                    u"name")));
    }

    void testDeleteOnlyItemRemovesGroupAndBlankRow()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourcePage* pPage = fixture.ShowKind(0);
        pPage->GetList()->SetSelectedItem(3);
        pPage->OnDelete();
        CPPUNIT_ASSERT_EQUAL(S(QStringLiteral("11.001,11.002,,*")),
                             S(CSheetFixture::Column(pPage, 0).join(QLatin1Char(','))));
        CPPUNIT_ASSERT(
            fixture.m_pSheet->m_reference.GetNode(QStringLiteral("employee_roles/employee_role_group[ @id = '12000' ]"))
                .IsNull());
        // One of two items (the one no employee refers to): only the item and its row go.
        pPage->GetList()->SetSelectedItem(1);
        pPage->OnDelete();
        CPPUNIT_ASSERT_EQUAL(S(QStringLiteral("11.001,,*")), S(CSheetFixture::Column(pPage, 0).join(QLatin1Char(','))));
        CPPUNIT_ASSERT_EQUAL(1, pPage->m_nItemCount);
    }

    void testDeleteGroupRemovesItsBlock()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        // No employee refers to the roles any more, so the group may go.
        SetAttributStringXML(
            fixture.m_pSheet->m_reference.GetNode(QStringLiteral("employees/employee_group/employee[ @id = '1101' ]")),
            u"idref_employee_role", QString());
        CResourcePage* pPage = fixture.ShowKind(0);
        pPage->GetList()->SetSelectedItem(1);
        pPage->GetList()->m_nEditItem = 1;
        pPage->OnDeleteGroup();
        CPPUNIT_ASSERT_EQUAL(S(QStringLiteral("12.001,,*")), S(CSheetFixture::Column(pPage, 0).join(QLatin1Char(','))));
        CPPUNIT_ASSERT(
            fixture.m_pSheet->m_reference.GetNode(QStringLiteral("employee_roles/employee_role_group[ @id = '11000' ]"))
                .IsNull());
        CPPUNIT_ASSERT_EQUAL(1, pPage->m_nItemCount);
        CPPUNIT_ASSERT_EQUAL(0, pPage->GetList()->GetSelectedItem());
    }

    // An item that left the pool while listed, and a row outside the list, are skipped: no
    // exception ends the sheet and nothing else changes.
    void testVanishedItemAndStrayRowAreSkipped()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourcePage* pPage = fixture.ShowKind(0);
        const CXmlNode item = fixture.m_pSheet->m_reference.GetNode(
            QStringLiteral("employee_roles/employee_role_group/employee_role[ @id = '11002' ]"));
        item.GetParentNode().RemoveChild(item);
        pPage->GetList()->SetItemString(1, 1, QStringLiteral("Changed"));
        pPage->GetList()->m_nEditItem = 1;
        pPage->ResourceChange(false, 1);
        CPPUNIT_ASSERT_EQUAL(std::string("Mason"),
                             S(GetAttributStringXML(fixture.m_pSheet->m_reference.GetNode(QStringLiteral(
                                                        "employee_roles/employee_role_group[ @id = '11000' ]")),
                                                    u"name")));
        pPage->GetList()->SetSelectedItem(1);
        pPage->OnDelete();
        for (const int nRow : {-1, 99}) {
            pPage->GetList()->m_nEditItem = nRow;
            pPage->ResourceChange(false, 1);
            pPage->OnListResourceSelect(nRow);
            CResourcePage::ResourceListEditModeCallback(*std::make_unique<int>(3), nRow, 1, pPage);
        }
        CPPUNIT_ASSERT_EQUAL(2, fixture.m_pSheet->m_reference
                                    .GetNodeList(QStringLiteral("employee_roles/employee_role_group/employee_role"))
                                    .GetLength());
    }

    void testDeleteAllRefusedWhileReferenced()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourcePage* pPage = fixture.ShowKind(0);
        CRecordingMessageBoxPresenter presenter(IDYES);
        pPage->OnDeleteAll();
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
        CPPUNIT_ASSERT(presenter.m_requests[0].strText == LoadResourceString(25632));
        CPPUNIT_ASSERT_EQUAL(3, fixture.m_pSheet->m_reference
                                    .GetNodeList(QStringLiteral("employee_roles/employee_role_group/employee_role"))
                                    .GetLength());
    }

    void testDeleteAllThenNewGroupId()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourcePage* pPage = fixture.ShowKind(3);
        {
            CRecordingMessageBoxPresenter presenter(IDNO);
            pPage->OnDeleteAll();
            CPPUNIT_ASSERT_EQUAL(
                1, fixture.m_pSheet->m_reference.GetNodeList(QStringLiteral("materials/material_group/material"))
                       .GetLength());
        }
        CRecordingMessageBoxPresenter presenter(IDYES);
        pPage->OnDeleteAll();
        CPPUNIT_ASSERT(presenter.m_requests[0].strText == LoadResourceString(26073));
        CPPUNIT_ASSERT_EQUAL(std::string("*"), S(CSheetFixture::Column(pPage, 0).join(QLatin1Char(','))));
        CSheetFixture::TypeIntoCell(pPage, 0, 1, QStringLiteral("Lime"));
        CPPUNIT_ASSERT(
            !fixture.m_pSheet->m_reference
                 .GetNode(QStringLiteral("materials/material_group[ @id = '11000' ]/material[ @id = '11001' ]"))
                 .IsNull());
    }

    void testCellRulesOfMemberRows()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourcePage* pPage = fixture.ShowKind(0);
        const struct {
            int nRow;
            int nColumn;
            int nMode;
            bool bGrey;
        } arrCases[] = {
            {0, 0, 0, true},  // the id column
            {0, 1, 2, false}, // group name on the main row
            {1, 1, 0, true},  // group name on a member row
            {3, 1, 2, false}, // next block's main row
            {5, 1, 2, false}, // the new-record row
        };
        for (const auto& c : arrCases) {
            int nMode = pPage->GetList()->GetColumn(c.nColumn)->m_nEditMode;
            CResourcePage::ResourceListEditModeCallback(nMode, c.nRow, c.nColumn, pPage);
            CPPUNIT_ASSERT_EQUAL(c.nMode, nMode);
            COLORREF colourBack = 0xFFFFFF;
            COLORREF colourText = 0;
            CResourcePage::ResourceListColorCallback(colourBack, colourText, false, c.nRow, c.nColumn, pPage);
            CPPUNIT_ASSERT_EQUAL(c.bGrey, colourText != 0);
            CPPUNIT_ASSERT_EQUAL(COLORREF(0xFFFFFF), colourBack);
        }
    }

    void testCalendarShiftTexts()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourceCalendarPage* pPage = fixture.m_pSheet->GetCalendarPage();
        auto* pWednesday = dynamic_cast<QLineEdit*>(::GetDlgItem(pPage, CResourceCalendarPage::IDC_SHIFT_FIRST + 3));
        auto* pHours = dynamic_cast<QLabel*>(::GetDlgItem(pPage, CResourceCalendarPage::IDC_HOURS_FIRST + 3));
        CPPUNIT_ASSERT(pWednesday && pHours);
        const struct {
            const char* pszTyped;
            const char* pszStored; // null: refused, the stored shift stays
            const char* pszHours;
        } arrCases[] = {
            {"08:00 - 12:00", "08:00-12:00", "4"},
            {"22:00-06:00", "22:00-06:00", "8"},
            {"00:00-00:00", "00:00-00:00", "24"},
            {"08:00-24:00", "08:00-24:00", "16"},
            {"13:00-17:00;08:00-12:00", "13:00-17:00;08:00-12:00", "8"},
            {"07:30-15:00", "07:30-15:00", "7.5"},
            {"24:00-08:00", nullptr, "?"},
            {"12:00-08:00;13:00-14:00", nullptr, "?"},
            {"8:00-12:00", nullptr, "?"},
            {"08:00-12:00;", nullptr, "?"},
        };
        for (const auto& c : arrCases) {
            const CXmlNode dayweek = pPage->m_pCalendarNode.SelectSingleNode(u"week/dayweek[ @id = '4' ]");
            const QString strBefore = GetAttributStringXML(dayweek, u"shift");
            QApplication::setActiveWindow(fixture.m_pSheet.get());
            pWednesday->setFocus();
            // Pasted in one piece: one change of the text.
            pWednesday->setText(QString::fromUtf8(c.pszTyped));
            const QString strStored = GetAttributStringXML(dayweek, u"shift");
            CPPUNIT_ASSERT_EQUAL(c.pszStored ? std::string(c.pszStored) : S(strBefore), S(strStored));
            if (!c.pszStored) {
                CPPUNIT_ASSERT(pWednesday->palette().color(QPalette::Text) == QColor(255, 0, 0));
                CPPUNIT_ASSERT_EQUAL(
                    std::string("?"),
                    S(dynamic_cast<QLabel*>(::GetDlgItem(pPage, CResourceCalendarPage::IDC_HOURS_WEEK))->text()));
            }
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszHours), S(pHours->text()));
        }
    }

    // Random lists of one to three periods on a quarter-hour grid: a text is valid exactly when
    // walking the clock from the first start through every period in turn covers each
    // minute at most once and comes back to the first start after exactly one day.
    void testShiftSecondsAgainstClockWalk()
    {
        QRandomGenerator random(20250305);
        int nValid = 0;
        for (int nRound = 0; nRound < 3000; ++nRound) {
            const int nPeriods = 1 + int(random.bounded(3));
            QList<int> arrStart, arrEnd;
            QStringList arrTexts;
            for (int i = 0; i < nPeriods; ++i) {
                const int nStart = int(random.bounded(96)) * 15;
                const int nEnd = int(random.bounded(97)) * 15;
                arrStart << nStart;
                arrEnd << nEnd;
                arrTexts << QString::asprintf("%02d:%02d-%02d:%02d", nStart / 60, nStart % 60, nEnd / 60, nEnd % 60);
            }
            QList<int> arrCovered(1440, 0);
            int nWalk = 0;
            int nWork = 0;
            int nAt = arrStart[0];
            for (int i = 0; i < nPeriods; ++i) {
                nWalk += ((arrStart[i] - nAt) % 1440 + 1440) % 1440;
                const int nLength = arrEnd[i] == arrStart[i] ? 1440 : ((arrEnd[i] - arrStart[i]) % 1440 + 1440) % 1440;
                for (int m = 0; m < nLength; ++m)
                    ++arrCovered[(arrStart[i] + m) % 1440];
                nWalk += nLength;
                nWork += nLength;
                nAt = arrEnd[i] % 1440;
            }
            nWalk += ((arrStart[0] - nAt) % 1440 + 1440) % 1440;
            const bool bValid = nWalk == 1440 && *std::max_element(arrCovered.begin(), arrCovered.end()) <= 1;
            const QString strText = arrTexts.join(QLatin1Char(';'));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(S(strText), bValid ? qint64(nWork) * 60 : qint64(-1),
                                         CResourceCalendarPage::ShiftSeconds(strText));
            nValid += bValid ? 1 : 0;
        }
        CPPUNIT_ASSERT(nValid > 0);
        CPPUNIT_ASSERT_EQUAL(qint64(0), CResourceCalendarPage::ShiftSeconds(QString()));
    }

    void testEmptyingLastWorkingWeekdayIsRefused()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourceCalendarPage* pPage = fixture.m_pSheet->GetCalendarPage();
        pPage->GetList()->SetSelectedItem(1); // the night calendar works on Monday only
        CSheetFixture::Pump();
        CPPUNIT_ASSERT_EQUAL(std::string("Night"), S(GetAttributStringXML(pPage->m_pCalendarNode, u"name")));
        auto* pMonday = dynamic_cast<QLineEdit*>(::GetDlgItem(pPage, CResourceCalendarPage::IDC_SHIFT_FIRST + 1));
        CRecordingMessageBoxPresenter presenter(IDOK);
        QApplication::setActiveWindow(fixture.m_pSheet.get());
        pMonday->setFocus();
        pMonday->selectAll();
        QTest::keyClick(pMonday, Qt::Key_Backspace);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), presenter.m_requests.size());
        CPPUNIT_ASSERT(presenter.m_requests[0].strText == LoadResourceString(26600));
        CPPUNIT_ASSERT_EQUAL(std::string("22:00-06:00"), S(pMonday->text()));
        CPPUNIT_ASSERT_EQUAL(
            std::string("22:00-06:00"),
            S(GetAttributStringXML(pPage->m_pCalendarNode.SelectSingleNode(u"week/dayweek[ @id = '2' ]"), u"shift")));
        CPPUNIT_ASSERT_EQUAL(std::string("8"), S(pPage->GetList()->GetItemString(1, 3)));
        CPPUNIT_ASSERT_EQUAL(std::string("40"), S(pPage->GetList()->GetItemString(0, 3)));
    }

    void testCalendarDeleteRules()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourceCalendarPage* pPage = fixture.m_pSheet->GetCalendarPage();
        CResourceReference& pool = fixture.m_pSheet->m_reference;
        {
            // Calendar 2 is Anna Maria's.
            CRecordingMessageBoxPresenter presenter(IDOK);
            pPage->GetList()->SetSelectedItem(1);
            pPage->OnDelete();
            CPPUNIT_ASSERT(presenter.m_requests.size() == 1 &&
                           presenter.m_requests[0].strText == LoadResourceString(25610));
            CPPUNIT_ASSERT_EQUAL(2, pool.GetNodeList(QStringLiteral("calendars/calendar")).GetLength());
        }
        {
            CRecordingMessageBoxPresenter presenter(IDOK);
            pPage->GetList()->SetSelectedItem(0);
            pPage->OnDelete();
            CPPUNIT_ASSERT(presenter.m_requests.isEmpty());
            CPPUNIT_ASSERT_EQUAL(1, pool.GetNodeList(QStringLiteral("calendars/calendar")).GetLength());
            CPPUNIT_ASSERT_EQUAL(std::string("2"), S(pPage->GetList()->GetItemString(0, 0)));
            CPPUNIT_ASSERT_EQUAL(std::string("Night"), S(GetAttributStringXML(pPage->m_pCalendarNode, u"name")));
        }
        CRecordingMessageBoxPresenter presenter(IDOK);
        pPage->GetList()->SetSelectedItem(0);
        pPage->OnDelete();
        CPPUNIT_ASSERT(presenter.m_requests.size() == 1 &&
                       presenter.m_requests[0].strText == LoadResourceString(25612));
        CPPUNIT_ASSERT_EQUAL(1, pool.GetNodeList(QStringLiteral("calendars/calendar")).GetLength());
    }

    // The page edits one day at a time: a drag over several days selects the day under the
    // pointer, never a range.
    void testDragSelectsOneDay()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CFPSMiniCalendarCtrl* pCalendar = fixture.m_pSheet->GetCalendarPage()->GetCalendar();
        pCalendar->repaint(); // lays out the day cells
        const CFPSMiniCalendarCtrl::SMonthBlock& block = pCalendar->GetMonthBlocks().at(0);
        int nFrom = -1;
        int nTo = -1;
        for (int i = 0; i < 42; ++i) {
            if (!block.dateCells[i].isValid())
                continue;
            if (nFrom < 0)
                nFrom = i;
            else if (block.dateCells[i].daysTo(block.dateCells[nFrom]) <= -9)
                nTo = i;
        }
        CPPUNIT_ASSERT(nFrom >= 0 && nTo >= 0);
        QTest::mousePress(pCalendar, Qt::LeftButton, Qt::NoModifier, block.rectCells[nFrom].center());
        QMouseEvent move(QEvent::MouseMove, QPointF(block.rectCells[nTo].center()), QPointF(), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pCalendar, &move);
        QTest::mouseRelease(pCalendar, Qt::LeftButton, Qt::NoModifier, block.rectCells[nTo].center());
        CPPUNIT_ASSERT(block.dateCells[nTo] == pCalendar->m_dateSelStart);
        CPPUNIT_ASSERT(block.dateCells[nTo] == pCalendar->m_dateSelEnd);
    }

    void testDoubleClickTogglesDayOff()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourceCalendarPage* pPage = fixture.m_pSheet->GetCalendarPage();
        CFPSMiniCalendarCtrl* pCalendar = pPage->GetCalendar();
        const QDate dateWednesday(2025, 3, 5);
        const QDate dateSaturday(2025, 3, 8);
        CPPUNIT_ASSERT_EQUAL(COLORREF(0xFFFFFF), CResourceCalendarPage::GetDayColor(dateWednesday, pPage));
        CPPUNIT_ASSERT_EQUAL(COLORREF(0xC0C0FF), CResourceCalendarPage::GetDayColor(dateSaturday, pPage));
        const struct {
            QDate date;
            COLORREF colour;
            int nMode;
        } arrSteps[] = {
            {dateWednesday, 0x8080FF, 1},
            {dateWednesday, 0xFFFFFF, 0},
            {dateSaturday, 0xFFFFC0, 2},
            {dateSaturday, 0xC0C0FF, 0},
        };
        for (const auto& step : arrSteps) {
            pCalendar->SetSelectedRange(step.date, step.date);
            SendWindowMessage(pPage, CFPSMiniCalendarCtrl::WM_NOTIFY, CResourceCalendarPage::IDC_CALENDAR,
                              CFPSMiniCalendarCtrl::NM_DBLCLK);
            CPPUNIT_ASSERT_EQUAL(step.colour, CResourceCalendarPage::GetDayColor(step.date, pPage));
            for (int m = 0; m < 4; ++m) {
                auto* pButton =
                    dynamic_cast<QAbstractButton*>(::GetDlgItem(pPage, CResourceCalendarPage::IDC_MODE_FIRST + m));
                CPPUNIT_ASSERT_EQUAL(m == step.nMode, pButton->isChecked());
            }
        }
    }

    void testNewCalendarWithoutCalendars()
    {
        CSheetFixture fixture(QStringLiteral("<calendars max_id=\"0\"/>") + strRecords);
        CResourceCalendarPage* pPage = fixture.m_pSheet->GetCalendarPage();
        CVelmoraxListCtrlExt* pList = pPage->GetList();
        CPPUNIT_ASSERT_EQUAL(1, pList->GetRowCount());
        CPPUNIT_ASSERT(pPage->m_pCalendarNode.IsNull());
        CPPUNIT_ASSERT(!::GetDlgItem(pPage, CResourceCalendarPage::IDC_DELETE)->isEnabled());
        CPPUNIT_ASSERT(!::GetDlgItem(pPage, CResourceCalendarPage::IDC_SHIFT_FIRST + 1)->isEnabled());
        pList->EditCell(0, pList->GetDisplayIndex(1));
        QTest::keyClicks(pList->GetEditingColumn()->GetEditorWnd(), QStringLiteral("Default"));
        pList->EndEdit(true);
        CSheetFixture::Pump();
        CPPUNIT_ASSERT_EQUAL(2, pList->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(std::string("*"), S(pList->GetItemString(1, 0)));
        CPPUNIT_ASSERT_EQUAL(std::string("40"), S(pList->GetItemString(0, 3)));
        CPPUNIT_ASSERT_EQUAL(std::string("Default"), S(GetAttributStringXML(pPage->m_pCalendarNode, u"name")));
        CPPUNIT_ASSERT(::GetDlgItem(pPage, CResourceCalendarPage::IDC_SHIFT_FIRST + 1)->isEnabled());
        CPPUNIT_ASSERT_EQUAL(S(LoadResourceString(23030) + QStringLiteral(" (1)")),
                             S(TabText(fixture.m_pSheet.get(), pPage)));
    }

    void testChosenColourIsLightened()
    {
        CPPUNIT_ASSERT_EQUAL(COLORREF(0xFFFFFF), CResourceCalendarPage::LightenColor(0xFFFFFF));
        const COLORREF colour = CResourceCalendarPage::LightenColor(0x0000FF);
        // A lighter pure red: red stays the strongest, green and blue equal and raised.
        CPPUNIT_ASSERT((colour & 0xFF) == 0xFF);
        CPPUNIT_ASSERT(((colour >> 8) & 0xFF) == ((colour >> 16) & 0xFF));
        CPPUNIT_ASSERT(((colour >> 8) & 0xFF) > 0x40);
        CSheetFixture fixture(strCalendars + strRecords);
        CResourceCalendarPage* pPage = fixture.m_pSheet->GetCalendarPage();
        pPage->ApplyChosenColor(0, 0x0000FF);
        CPPUNIT_ASSERT_EQUAL(qint64(colour), qint64(GetAttributInt64XML(pPage->m_pCalendarNode, u"rgb_color", 0)));
    }
    void testCalendarColumnWidthsFollowDpiFactor()
    {
        const QScopedValueRollback<double> factor(g_settings.dDpiFactor, 2.0);
        const QScopedValueRollback<QString> widths(g_settings.ColumnWidths.ResourceCalendarPage, QString());
        CSheetFixture fixture(strCalendars + strRecords);
        CVelmoraxListCtrlExt* pList = fixture.m_pSheet->GetCalendarPage()->GetList();
        // Id, name, code, hours and colour at 40, 100, 60, 60 and 50 pixels of 96 dpi.
        const int arrExpected[5] = {80, 200, 120, 120, 100};
        for (int c = 0; c < 5; ++c)
            CPPUNIT_ASSERT_EQUAL(arrExpected[c], pList->GetColumn(c)->m_nWidth);
    }
    // Selects one day of the page's mini calendar as a click does.
    static void ClickDay(CResourceCalendarPage* pPage, const QDate& date)
    {
        pPage->GetCalendar()->SetSelectedRange(date, date);
        SendWindowMessage(pPage, CFPSMiniCalendarCtrl::WM_NOTIFY, CResourceCalendarPage::IDC_CALENDAR,
                          CFPSMiniCalendarCtrl::NM_CLICK);
    }

    static void ClickMode(CResourceCalendarPage* pPage, int nMode)
    {
        auto* pButton =
            dynamic_cast<QAbstractButton*>(::GetDlgItem(pPage, CResourceCalendarPage::IDC_MODE_FIRST + nMode));
        CPPUNIT_ASSERT(pButton && pButton->isEnabled());
        pButton->click();
    }

    // The exception day of a date as "shift|weekday", "-" for none.
    static std::string DayText(const CResourceCalendarPage* pPage, const QDate& date)
    {
        const CXmlNode day = pPage->GetExeptionDay(date);
        return day.IsNull()
                   ? std::string("-")
                   : S(GetAttributStringXML(day, u"shift") + u'|' + GetAttributStringXML(day, u"idref_dayweek"));
    }

    static QString ItemText(const CResourceCalendarPage* pPage, int nId)
    {
        QWidget* pItem = ::GetDlgItem(pPage, nId);
        if (auto* pLabel = dynamic_cast<QLabel*>(pItem))
            return pLabel->text();
        if (auto* pEdit = dynamic_cast<QLineEdit*>(pItem))
            return pEdit->text();
        return QString();
    }

    // Mode buttons, the own shift, the weekday choice and Delete all exceptions on a calendar
    // with Monday to Friday working.
    void testDayPanelModes()
    {
        CSheetFixture fixture(strCalendars + strRecords);
        CResourceCalendarPage* pPage = fixture.m_pSheet->GetCalendarPage();
        auto* pShift = dynamic_cast<QLineEdit*>(::GetDlgItem(pPage, CResourceCalendarPage::IDC_SHIFT_EXEPTION));
        auto* pCombo = dynamic_cast<QComboBox*>(::GetDlgItem(pPage, CResourceCalendarPage::IDC_DAYWEEK));
        CPPUNIT_ASSERT(pShift && pCombo);
        const QDate dateWednesday(2025, 3, 5);
        const QDate dateSaturday(2025, 3, 8);

        // Own shift: the first working weekday's shift and its hours.
        ClickDay(pPage, dateWednesday);
        ClickMode(pPage, 3);
        CPPUNIT_ASSERT_EQUAL(std::string("08:00-12:00;13:00-17:00|"), DayText(pPage, dateWednesday));
        CPPUNIT_ASSERT_EQUAL(std::string("08:00-12:00;13:00-17:00"), S(pShift->text()));
        CPPUNIT_ASSERT_EQUAL(std::string("8"), S(ItemText(pPage, CResourceCalendarPage::IDC_HOURS_EXEPTION)));
        CPPUNIT_ASSERT(pShift->isEnabled() && !pCombo->isEnabled());
        CPPUNIT_ASSERT_EQUAL(COLORREF(0xFFC0C0), CResourceCalendarPage::GetDayColor(dateWednesday, pPage));
        const struct {
            const char* pszTyped;
            const char* pszStored;
            const char* pszHours;
        } arrShifts[] = {
            {"08:00 - 12:00", "08:00-12:00|", "4"},
            {"8:00-12:00", "08:00-12:00|", "?"}, // refused: the stored shift stays
            {"", "|", "0"},                      // empty: the day reads as a day off
        };
        for (const auto& c : arrShifts) {
            QApplication::setActiveWindow(fixture.m_pSheet.get());
            pShift->setFocus();
            pShift->setText(QString::fromUtf8(c.pszTyped));
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszStored), DayText(pPage, dateWednesday));
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszHours),
                                 S(ItemText(pPage, CResourceCalendarPage::IDC_HOURS_EXEPTION)));
        }
        ClickDay(pPage, dateWednesday);
        CPPUNIT_ASSERT(dynamic_cast<QAbstractButton*>(::GetDlgItem(pPage, CResourceCalendarPage::IDC_MODE_FIRST + 1))
                           ->isChecked());
        CPPUNIT_ASSERT_EQUAL(COLORREF(0x8080FF), CResourceCalendarPage::GetDayColor(dateWednesday, pPage));

        // Like a weekday: Monday first; another weekday in the combo changes only the weekday.
        ClickDay(pPage, dateSaturday);
        ClickMode(pPage, 2);
        CPPUNIT_ASSERT_EQUAL(std::string("|2"), DayText(pPage, dateSaturday));
        CPPUNIT_ASSERT(pCombo->isEnabled() && !pShift->isEnabled());
        CPPUNIT_ASSERT_EQUAL(0, pCombo->currentIndex());
        CPPUNIT_ASSERT_EQUAL(COLORREF(0xFFFFC0), CResourceCalendarPage::GetDayColor(dateSaturday, pPage));
        const struct {
            int nIndex;
            const char* pszDay;
            COLORREF colour;
        } arrWeekdays[] = {{5, "|7", 0xFFC0FF}, {6, "|1", 0xFFC0FF}, {3, "|5", 0xFFFFC0}};
        for (const auto& c : arrWeekdays) {
            pCombo->setCurrentIndex(c.nIndex);
            Q_EMIT pCombo->activated(c.nIndex);
            CPPUNIT_ASSERT_EQUAL(std::string(c.pszDay), DayText(pPage, dateSaturday));
            CPPUNIT_ASSERT_EQUAL(c.colour, CResourceCalendarPage::GetDayColor(dateSaturday, pPage));
        }

        // Regular again: the weekday's own colour.
        ClickMode(pPage, 0);
        CPPUNIT_ASSERT_EQUAL(std::string("-"), DayText(pPage, dateSaturday));
        CPPUNIT_ASSERT_EQUAL(COLORREF(0xC0C0FF), CResourceCalendarPage::GetDayColor(dateSaturday, pPage));
        CPPUNIT_ASSERT(!pCombo->isEnabled() && !pShift->isEnabled());

        // Delete all exceptions: No keeps them, Yes removes every one.
        ClickDay(pPage, dateSaturday);
        ClickMode(pPage, 1);
        auto* pDeleteAll =
            dynamic_cast<QAbstractButton*>(::GetDlgItem(pPage, CResourceCalendarPage::IDC_DELETE_ALL_EXEPTIONS));
        for (const int nAnswer : {IDNO, IDYES}) {
            CRecordingMessageBoxPresenter presenter(nAnswer);
            pDeleteAll->click();
            CPPUNIT_ASSERT(presenter.m_requests.size() == 1 &&
                           presenter.m_requests[0].strText == LoadResourceString(26079));
            const int nLeft = pPage->m_pCalendarNode.SelectNodes(u"exeption/day").GetLength();
            CPPUNIT_ASSERT_EQUAL(nAnswer == IDNO ? 2 : 0, nLeft);
        }
        CPPUNIT_ASSERT_EQUAL(COLORREF(0xFFFFFF), CResourceCalendarPage::GetDayColor(dateWednesday, pPage));
    }

    // In a calendar where only Sunday works, a day like a weekday works like Sunday and an own
    // shift starts from Sunday's shift.
    void testDayPanelTakesTheOnlyWorkingWeekday()
    {
        CSheetFixture fixture(QStringLiteral(
            "<calendars max_id=\"1\"><calendar id=\"1\" name=\"Sunday\" code=\"S\" notes=\"\" rgb_color=\"16777215\">"
            "<week><dayweek id=\"1\" shift=\"09:00-13:00\"/><dayweek id=\"2\" shift=\"\"/><dayweek id=\"3\" "
            "shift=\"\"/>"
            "<dayweek id=\"4\" shift=\"\"/><dayweek id=\"5\" shift=\"\"/><dayweek id=\"6\" shift=\"\"/>"
            "<dayweek id=\"7\" shift=\"\"/></week><exeption/></calendar></calendars>"));
        CResourceCalendarPage* pPage = fixture.m_pSheet->GetCalendarPage();
        auto* pCombo = dynamic_cast<QComboBox*>(::GetDlgItem(pPage, CResourceCalendarPage::IDC_DAYWEEK));
        const QDate dateTuesday(2025, 3, 4);
        ClickDay(pPage, dateTuesday);
        ClickMode(pPage, 2);
        CPPUNIT_ASSERT_EQUAL(std::string("|1"), DayText(pPage, dateTuesday));
        CPPUNIT_ASSERT_EQUAL(6, pCombo->currentIndex());
        ClickMode(pPage, 3);
        CPPUNIT_ASSERT_EQUAL(std::string("09:00-13:00|"), DayText(pPage, dateTuesday));
        CPPUNIT_ASSERT_EQUAL(std::string("4"), S(ItemText(pPage, CResourceCalendarPage::IDC_HOURS_EXEPTION)));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceSheetTest, "PoolEditor");
