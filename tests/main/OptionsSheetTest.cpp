// The options sheet and its four option pages over the real frame's ribbon: pages, buttons
// and navigation, help, the fields of each page as stored, shown and written on OK, bad
// input, the MCP page against the running server, and random edits against a plain model.
#include "dialogs/OptionsSheet.h"
#include "BaseMcp/McpServer.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/RibbonBar.h"
#include "controls/RibbonCommandListChooser.h"
#include "controls/RibbonCustomizeQATPage.h"
#include "controls/RibbonCustomizeRibbonPage.h"
#include "controls/VelmoraxButton.h"
#include "controls/VelmoraxColorButton.h"
#include "controls/VelmoraxFontEdit.h"
#include "controls/VelmoraxVisualTheme.h"
#include "dialogs/OptionExtendedPage.h"
#include "dialogs/OptionGeneralPage.h"
#include "dialogs/OptionMcpPage.h"
#include "dialogs/OptionViewPage.h"
#include "foundation/DefaultFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/RegistryKey.h"
#include "foundation/ResourceStrings.h"
#include "foundation/SettingsStore.h"
#include "platform/TcpSocket.h"
#include "platform/ui/DialogItem.h"
#include "tests/QtGeometryTraits.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"
#include "tests/main/ProgramProfile.h"
#include "tests/platform/WindowTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QTest>

#include <cppunit/extensions/HelperMacros.h>

#include <cstring>
#include <map>
#include <random>

namespace
{
constexpr int nBuildCurrent = 627;

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The settings record as the store writes it: the bytes of the settings file.
QByteArray StoredBytes(const CSettings& settings)
{
    {
        CRegistryKey key;
        CPPUNIT_ASSERT(CSettingsStore::Save(settings, key, nBuildCurrent));
    }
    QSettings raw(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velmorax"),
                  QStringLiteral("Velmorax Project 10.0"));
    raw.sync();
    QFile file(raw.fileName());
    CPPUNIT_ASSERT(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The default folders, put back when the test ends.
class CFolderScope
{
public:
    CFolderScope()
        : m_folders{g_strPathReports, g_strPathTemplates, g_strPathProjects, g_strPathPortfolios, g_strPathDocuments}
    {
    }
    ~CFolderScope()
    {
        g_strPathReports = m_folders[0];
        g_strPathTemplates = m_folders[1];
        g_strPathProjects = m_folders[2];
        g_strPathPortfolios = m_folders[3];
        g_strPathDocuments = m_folders[4];
    }

private:
    QString m_folders[5];
};

// The frame of a new project and an options sheet built over its ribbon as the frame
// builds it, shown but not modal.
struct SOptions {
    // The frame's deferred start-up steps run first, so that what a test sets afterwards
    // is what the sheet sees.
    explicit SOptions(int nPage = 0, bool bOpen = true)
    {
        fixture.OpenNew();
        Settle();
        if (bOpen)
            Open(nPage);
    }
    void Open(int nPage)
    {
        pSheet =
            std::make_unique<CMainOptionPropertySheet>(fixture.Frame()->GetRibbonBar(), 28330, fixture.Frame(), nPage);
        pSheet->SetNoApply();
        pSheet->SetListNavigation(200);
        CPPUNIT_ASSERT(pSheet->Create());
        pSheet->show();
        Settle();
    }
    void Show(int nPage)
    {
        CPPUNIT_ASSERT(pSheet->SetActivePage(nPage));
        Settle();
    }
    // OK as the user presses it; true when the sheet ended.
    bool Ok()
    {
        pSheet->PressButton(CVelmoraxPropertySheet::PSBTN_OK);
        Settle();
        return pSheet->GetEndResult() == IDOK;
    }
    void Cancel()
    {
        pSheet->PressButton(CVelmoraxPropertySheet::PSBTN_CANCEL);
        Settle();
    }
    QWidget* Item(int nId) const { return GetDlgItem(pSheet->GetActivePage(), nId); }
    void SetText(int nId, const QString& strText) const
    {
        auto* pEdit = qobject_cast<QLineEdit*>(Item(nId));
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), pEdit);
        pEdit->setText(strText);
    }
    QString Text(int nId) const
    {
        auto* pEdit = qobject_cast<QLineEdit*>(Item(nId));
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), pEdit);
        return pEdit->text();
    }
    QAbstractButton* Box(int nId) const
    {
        auto* pBox = qobject_cast<QAbstractButton*>(Item(nId));
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nId), pBox);
        return pBox;
    }

    CFolderScope folders;
    CMainFixture fixture;
    std::unique_ptr<CMainOptionPropertySheet> pSheet;
};

// The colour buttons of the view page with the defaults the settings give them.
struct SColourDefault {
    int nId;
    COLORREF colour;
};
constexpr SColourDefault g_arrColourDefaults[] = {
    {15300, 0xC99B7B}, {15316, 0x000000}, {15301, 0x808080}, {15302, 0x5780FF}, {15303, 0x00C5F3}, {15304, 0x97623E},
    {15305, 0x6DCF1F}, {15306, 0xFF0080}, {15307, 0xDF972C}, {15308, 0x604933}, {15309, 0x237EE7}, {15310, 0x71CD2E},
    {15311, 0xEEEEEE}, {15312, 0xB4B4B4}, {15313, 0xCFFFF4}, {15314, 0xDCDCDC}, {15315, 0xFFDFE2}, {15317, 0xFF8080},
    {15318, 0xFF80FF}, {15319, 0x2538C3}, {15320, 0x354BEA}, {15321, 0xFAF0E2}, {15322, 0xDFF2FD}, {15323, 0xDDFFDD},
    {15324, 0xDDFFDD}, {15325, 0xF1EDD2}, {15326, 0xDDFFDD}, {15345, 0xE6E6FF}, {15346, 0xFAFFE6}, {15347, 0xFFEBF5},
    {15328, 0xFFCCFF}, {15329, 0xCCFFFF}, {15327, 0xDDFFFF}, {15330, 0xDDF2FF}, {15331, 0x800040}, {15332, 0x0000FF},
};

// The row of an option of a group on the extended page; -1 when the group shows none.
int ExtendedRow(const CIconEditListCtrlExt* pList, int nGroup, int nIndex)
{
    int nCurrent = 0;
    for (int r = 0; r < pList->GetRowCount(); ++r) {
        if (pList->GetItemValue(r, 0) == COptionExtendedPage::nStateHeader)
            nCurrent = int(pList->GetItemData(r));
        else if (nCurrent == nGroup && int(pList->GetItemData(r)) == nIndex)
            return r;
    }
    return -1;
}

void ClickImage(CIconEditListCtrlExt* pList, int nRow)
{
    pList->EnsureVisible(nRow, false);
    Settle();
    const QPoint point = pList->GetCellImageRect(nRow, 0).center() - pList->viewport()->geometry().topLeft();
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    Settle();
}

// Stops the server the test started, whatever the test left.
struct SServerScope {
    ~SServerScope() { CMcpServer::Stop(); }
};
} // namespace

class COptionsSheetTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(COptionsSheetTest);
    CPPUNIT_TEST(testPagesButtonsAndNavigation);
    CPPUNIT_TEST(testHelpOfEachPage);
    CPPUNIT_TEST(testCustomisationPagesGetTheExtraLists);
    CPPUNIT_TEST(testCancelChangesNothing);
    CPPUNIT_TEST(testOkWithoutChangeKeepsTheStoredBytes);
    CPPUNIT_TEST(testGeneralFieldsShownAndStored);
    CPPUNIT_TEST(testUnchangedHoursKeepTheirSeconds);
    CPPUNIT_TEST(testBadInputIsRefused);
    CPPUNIT_TEST(testThemeSwitchesOnlyWhenChanged);
    CPPUNIT_TEST(testAutomaticEntryWritesTheDefault);
    CPPUNIT_TEST(testUnvisitedViewPageChangesNothing);
    CPPUNIT_TEST(testFontEditsShowAndKeepTheFonts);
    CPPUNIT_TEST(testExtendedRows);
    CPPUNIT_TEST(testExtendedClicks);
    CPPUNIT_TEST(testExtendedLastOptionsWrittenBack);
    CPPUNIT_TEST(testMcpPageShowsAndMakesKeys);
    CPPUNIT_TEST(testMcpPageAgainstTheServer);
    CPPUNIT_TEST(testMcpPortRefused);
    CPPUNIT_TEST(testRandomEditsMatchAPlainModel);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPagesButtonsAndNavigation()
    {
        SOptions o(3);
        CMainOptionPropertySheet& sheet = *o.pSheet;
        CPPUNIT_ASSERT_EQUAL(int(CMainOptionPropertySheet::nPages), sheet.GetPageCount());
        CPPUNIT_ASSERT(sheet.GetPage(0) == sheet.GetGeneralPage());
        CPPUNIT_ASSERT(sheet.GetPage(1) == sheet.GetViewPage());
        CPPUNIT_ASSERT(sheet.GetPage(2) == sheet.GetExtendedPage());
        CPPUNIT_ASSERT(sheet.GetPage(3) == sheet.GetMcpPage());
        CPPUNIT_ASSERT(sheet.GetPage(4) == sheet.GetRibbonPage());
        CPPUNIT_ASSERT(sheet.GetPage(5) == sheet.GetQuickAccessPage());
        CPPUNIT_ASSERT_EQUAL(3, sheet.GetActiveIndex());
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(28330), sheet.windowTitle());
        // OK, Cancel and Help; no Apply.
        const int nOffset = CVelmoraxPropertySheet::kKitOffset;
        CPPUNIT_ASSERT(sheet.GetButton(IDOK + nOffset) && sheet.GetButton(IDOK + nOffset)->isVisible());
        CPPUNIT_ASSERT(sheet.GetButton(IDCANCEL + nOffset) && sheet.GetButton(IDCANCEL + nOffset)->isVisible());
        CPPUNIT_ASSERT(sheet.GetButton(CVelmoraxPropertySheet::IDHELP + nOffset));
        CPPUNIT_ASSERT(!sheet.GetButton(CVelmoraxPropertySheet::ID_APPLY_NOW + nOffset));
        // The list of page captions on the left, 200 pixels wide, instead of tabs.
        QListWidget* pList = sheet.GetNavigationList();
        CPPUNIT_ASSERT(pList && !sheet.GetTabCtrl());
        CPPUNIT_ASSERT_EQUAL(6, pList->count());
        CPPUNIT_ASSERT_EQUAL(200, pList->width());
        for (int i = 0; i < 6; ++i) {
            CPPUNIT_ASSERT(!pList->item(i)->text().isEmpty());
            CPPUNIT_ASSERT_EQUAL(sheet.GetPage(i)->GetCaption(), pList->item(i)->text());
        }
        CPPUNIT_ASSERT_EQUAL(3, pList->currentRow());
        // A click on a caption shows its page, right of the list, with nothing overlapping.
        for (int i : {5, 0, 2}) {
            QTest::mouseClick(pList->viewport(), Qt::LeftButton, Qt::NoModifier,
                              pList->visualItemRect(pList->item(i)).center());
            Settle();
            CPPUNIT_ASSERT_EQUAL(i, sheet.GetActiveIndex());
            const QRect rectPage = sheet.GetActivePage()->geometry();
            CPPUNIT_ASSERT(rectPage.left() > pList->geometry().right());
            CPPUNIT_ASSERT(sheet.rect().contains(rectPage));
            CPPUNIT_ASSERT(rectPage.bottom() < sheet.GetButton(IDOK + nOffset)->geometry().top());
        }
        // Resizable: the page grows with the sheet, the list keeps its width.
        const QSize sizePage = sheet.GetActivePage()->size();
        sheet.resize(sheet.width() + 120, sheet.height() + 80);
        Settle();
        CPPUNIT_ASSERT_EQUAL(sizePage + QSize(120, 80), sheet.GetActivePage()->size());
        CPPUNIT_ASSERT_EQUAL(200, pList->width());
        CPPUNIT_ASSERT(sheet.GetButton(IDOK + nOffset)->geometry().bottom() < sheet.height());
    }

    void testHelpOfEachPage()
    {
        // No help target in the module: each page's Help button and F1 say plainly that the
        // topic has no page and where the help is, without the page's internal id.
        const int arrIds[] = {21974, 21976, 21978, 21982, 21972, 21970};
        SOptions o;
        for (int nPage = 0; nPage < 6; ++nPage) {
            o.Show(nPage);
            CPPUNIT_ASSERT_EQUAL(arrIds[nPage], o.pSheet->GetActiveHelpId());
            for (const bool bKey : {false, true}) {
                CRecordingMessageBoxPresenter boxes;
                if (bKey) {
                    QWidget* pFocus = QApplication::focusWidget();
                    QTest::keyClick(pFocus && pFocus->window() == o.pSheet.get() ? pFocus : o.pSheet.get(), Qt::Key_F1);
                } else {
                    QTest::mouseClick(
                        o.pSheet->GetButton(CVelmoraxPropertySheet::IDHELP + CVelmoraxPropertySheet::kKitOffset),
                        Qt::LeftButton);
                }
                Settle();
                CPPUNIT_ASSERT_EQUAL(qsizetype(1), boxes.m_requests.size());
                CPPUNIT_ASSERT_EQUAL(26631, boxes.m_requests[0].nMessageId);
                CPPUNIT_ASSERT_EQUAL(MB_ICONINFORMATION, boxes.m_requests[0].nFlags & MB_ICONMASK);
                CPPUNIT_ASSERT(!boxes.m_requests[0].strText.contains(QString::number(arrIds[nPage])));
                CPPUNIT_ASSERT(boxes.m_requests[0].strText.contains(LoadResourceString(24795)));
                CPPUNIT_ASSERT_EQUAL(0, o.pSheet->GetEndResult());
            }
        }
    }

    void testCustomisationPagesGetTheExtraLists()
    {
        SOptions o;
        CRibbonBar* pBar = o.fixture.Frame()->GetRibbonBar();
        const std::vector<unsigned> listPopular = {11082, 11083, 11084, 11085, 57643, 57644};
        for (int nPage : {4, 5}) {
            o.Show(nPage);
            CRibbonCommandListChooser* pChooser =
                nPage == 4 ? o.pSheet->GetRibbonPage()->GetChooser() : o.pSheet->GetQuickAccessPage()->GetChooser();
            CPPUNIT_ASSERT(pChooser->GetListCount() > 3);
            const std::pair<unsigned, std::vector<unsigned>> lists[] = {
                {28350, listPopular}, {28351, pBar->GetHiddenCommandIds()}, {28352, pBar->GetAllCommandIds()}};
            for (int i = 0; i < 3; ++i) {
                CPPUNIT_ASSERT_EQUAL(LoadResourceString(lists[i].first), pChooser->GetListCaption(i));
                pChooser->SelectList(i);
                std::vector<unsigned> listShown = pChooser->GetShownCommands();
                std::vector<unsigned> listExpected = lists[i].second;
                std::erase(listShown, 0u);
                std::erase(listExpected, 0u);
                CPPUNIT_ASSERT_MESSAGE(std::to_string(i), listShown == listExpected);
            }
        }
        CPPUNIT_ASSERT(!pBar->GetHiddenCommandIds().empty());
    }

    void testCancelChangesNothing()
    {
        SOptions o;
        const QByteArray before = StoredBytes(g_settings);
        const QString strReports = g_strPathReports;
        o.SetText(COptionGeneralPage::IDC_YEAR_FTE, QStringLiteral("1234"));
        o.SetText(COptionGeneralPage::IDC_PATH_FIRST, QStringLiteral("/tmp/elsewhere"));
        o.Box(COptionGeneralPage::IDC_DRAW_WEEKEND)->click();
        o.Show(2);
        o.pSheet->GetExtendedPage()->SetItemValue(ExtendedRow(o.pSheet->GetExtendedPage()->GetList(), 1, 16), 0);
        o.Show(1);
        dynamic_cast<CVelmoraxColorButton*>(o.Item(15300))->SetColor(0x010203);
        o.Show(3);
        o.Box(COptionMcpPage::IDC_READ_ONLY)->click();
        o.Cancel();
        CPPUNIT_ASSERT_EQUAL(int(IDCANCEL), o.pSheet->GetEndResult());
        CPPUNIT_ASSERT(before == StoredBytes(g_settings));
        CPPUNIT_ASSERT_EQUAL(strReports, g_strPathReports);
    }

    void testOkWithoutChangeKeepsTheStoredBytes()
    {
        // Odd values everywhere the pages round or convert.
        SOptions o(0, false);
        g_settings.Default.nDuration = 9000;
        g_settings.Editor.nCriticalPathSensitivity = 5399;
        g_settings.Editor.nYearFTE = 1712;
        g_settings.Editor.strCostMetric = QStringLiteral(" CHF ");
        g_settings.bShowControl[18] = true; // not offered on the page
        g_settings.bShowDialogTask[2] = false;
        g_settings.bShowDialogConflict[0] = true;
        g_settings.Calendar.logpenControlTime.lopnWidth.x = 3;
        g_settings.colorrefBGConflict = 0x0A0B0C;
        o.Open(0);
        const QByteArray before = StoredBytes(g_settings);
        const QString strProjects = g_strPathProjects;
        for (int nPage = 0; nPage < 6; ++nPage)
            o.Show(nPage);
        CPPUNIT_ASSERT(o.Ok());
        CPPUNIT_ASSERT(before == StoredBytes(g_settings));
        CPPUNIT_ASSERT_EQUAL(strProjects, g_strPathProjects);
        CPPUNIT_ASSERT_EQUAL(qint64(9000), g_settings.Default.nDuration);
    }

    void testGeneralFieldsShownAndStored()
    {
        // Check boxes: each setting shown, then flipped by a click and stored flipped.
        struct SCheck {
            int nId;
            bool& (*pfn)(CSettings&);
        };
        const SCheck checks[] = {
            {15403, [](CSettings& s) -> bool& { return s.Builder.bReserve; }},
            {15454, [](CSettings& s) -> bool& { return s.Calendar.bUpdateControlTime; }},
            {15402, [](CSettings& s) -> bool& { return s.Calendar.bDrawWeekend; }},
            {15397, [](CSettings& s) -> bool& { return s.Calendar.bDrawHoliday; }},
            {15400, [](CSettings& s) -> bool& { return s.bDrawRulerMap; }},
            {15401, [](CSettings& s) -> bool& { return s.bDrawMaxQuantity; }},
            {15440, [](CSettings& s) -> bool& { return s.bDrawChartAll; }},
            {15435, [](CSettings& s) -> bool& { return s.bAdjustReference; }},
            {15419, [](CSettings& s) -> bool& { return s.Default.bPrimaryCalendar; }},
            {15420, [](CSettings& s) -> bool& { return s.Default.bPrimaryStart; }},
            {15439, [](CSettings& s) -> bool& { return s.Editor.bReadOnlyColorGray; }},
            {15433, [](CSettings& s) -> bool& { return s.bCheckUpdate; }},
            {15424, [](CSettings& s) -> bool& { return s.bVersionNotes; }},
        };
        // Number and text fields: the stored value, its text, a new text and what it stores.
        struct SField {
            int nId;
            qint64 nStored;
            const char* pszShown;
            const char* pszNew;
            qint64 nNew;
            qint64 (*pfn)(const CSettings&);
            void (*pfnSet)(CSettings&, qint64);
        };
        const SField fields[] = {
            {16685, 7, "7", "0", 0, [](const CSettings& s) { return qint64(s.Editor.nAutoSaveTime); },
             [](CSettings& s, qint64 n) { s.Editor.nAutoSaveTime = int(n); }},
            {16680, 250, "250", "1000", 1000, [](const CSettings& s) { return qint64(s.Editor.nQuantityUndo); },
             [](CSettings& s, qint64 n) { s.Editor.nQuantityUndo = int(n); }},
            {17088, 1600, "1600", " 8760 ", 8760, [](const CSettings& s) { return qint64(s.Editor.nYearFTE); },
             [](CSettings& s, qint64 n) { s.Editor.nYearFTE = int(n); }},
            {16683, 7200, "2", "0", 0, [](const CSettings& s) { return s.Editor.nCriticalPathSensitivity; },
             [](CSettings& s, qint64 n) { s.Editor.nCriticalPathSensitivity = n; }},
            {16240, 36000, "10", "+12", 43200, [](const CSettings& s) { return s.Default.nDuration; },
             [](CSettings& s, qint64 n) { s.Default.nDuration = n; }},
        };
        SOptions o(0, false);
        for (const SCheck& check : checks)
            check.pfn(g_settings) = !check.pfn(g_settings);
        for (const SField& field : fields)
            field.pfnSet(g_settings, field.nStored);
        g_settings.Editor.strCostMetric = QStringLiteral("USD");
        g_settings.Default.nTypeResourceFixed = 2;
        const CSettings before = g_settings;
        o.Open(0);
        for (const SCheck& check : checks) {
            CSettings copy = before;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(check.nId), check.pfn(copy), o.Box(check.nId)->isChecked());
        }
        for (const SField& field : fields)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(field.nId), QString::fromLatin1(field.pszShown),
                                         o.Text(field.nId));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("USD"), o.Text(COptionGeneralPage::IDC_COST_METRIC));
        auto* pFixed = qobject_cast<QComboBox*>(o.Item(COptionGeneralPage::IDC_TYPE_FIXED));
        CPPUNIT_ASSERT(pFixed && pFixed->count() == 3);
        CPPUNIT_ASSERT_EQUAL(2, pFixed->currentData().toInt());
        CPPUNIT_ASSERT_EQUAL(g_strPathTemplates, o.Text(COptionGeneralPage::IDC_PATH_FIRST + 1));
        // The user's edits.
        // On the box itself: a check box takes clicks on its box and text only.
        for (const SCheck& check : checks)
            QTest::mouseClick(o.Box(check.nId), Qt::LeftButton, Qt::NoModifier,
                              QPoint(8, o.Box(check.nId)->height() / 2));
        for (const SField& field : fields)
            o.SetText(field.nId, QString::fromLatin1(field.pszNew));
        o.SetText(COptionGeneralPage::IDC_COST_METRIC, QStringLiteral("EUR"));
        pFixed->setCurrentIndex(pFixed->findData(1));
        for (int i = 0; i < 5; ++i)
            o.SetText(COptionGeneralPage::IDC_PATH_FIRST + i, QStringLiteral("/tmp/folder%1").arg(i));
        CPPUNIT_ASSERT(o.Ok());
        for (const SCheck& check : checks) {
            CSettings copy = before;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(check.nId), !check.pfn(copy), check.pfn(g_settings));
        }
        for (const SField& field : fields)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(field.nId), field.nNew, field.pfn(g_settings));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("EUR"), g_settings.Editor.strCostMetric);
        CPPUNIT_ASSERT_EQUAL(1, g_settings.Default.nTypeResourceFixed);
        const QString* arrFolders[] = {&g_strPathReports, &g_strPathTemplates, &g_strPathProjects, &g_strPathPortfolios,
                                       &g_strPathDocuments};
        for (int i = 0; i < 5; ++i)
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("/tmp/folder%1").arg(i), *arrFolders[i]);
    }

    void testUnchangedHoursKeepTheirSeconds()
    {
        // 9000 s shows as 2 hours. Left as shown, OK keeps the 9000 s (it used to write
        // 7200 s); a changed field stores its hours.
        struct SCase {
            const char* name;
            qint64 nDuration;
            qint64 nSensitivity;
            const char* pszDuration; // text typed, null: left as shown
            const char* pszSensitivity;
            qint64 nDurationAfter;
            qint64 nSensitivityAfter;
        } cases[] = {
            {"both left", 9000, 5400, nullptr, nullptr, 9000, 5400},
            {"duration typed anew", 9000, 5400, "2", nullptr, 9000, 5400},
            {"duration changed", 9000, 5400, "3", nullptr, 10800, 5400},
            {"sensitivity changed", 9000, 5400, nullptr, "0", 9000, 0},
            {"whole hours", 28800, 0, nullptr, nullptr, 28800, 0},
            {"below an hour, typed as shown", 1800, 59, "0", "1", 1800, 3600},
        };
        for (const SCase& c : cases) {
            SOptions o(0, false);
            g_settings.Default.nDuration = c.nDuration;
            g_settings.Editor.nCriticalPathSensitivity = c.nSensitivity;
            o.Open(0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString::number(c.nDuration / 3600),
                                         o.Text(COptionGeneralPage::IDC_DURATION));
            if (c.pszDuration)
                o.SetText(COptionGeneralPage::IDC_DURATION, QString::fromLatin1(c.pszDuration));
            if (c.pszSensitivity)
                o.SetText(COptionGeneralPage::IDC_CRITICAL_SENSITIVITY, QString::fromLatin1(c.pszSensitivity));
            CPPUNIT_ASSERT_MESSAGE(c.name, o.Ok());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nDurationAfter, g_settings.Default.nDuration);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nSensitivityAfter, g_settings.Editor.nCriticalPathSensitivity);
        }
    }

    void testBadInputIsRefused()
    {
        struct SCase {
            int nId;
            const char* pszText;
            int nMessage; // 0: accepted
            const char* pszBounds;
        } cases[] = {
            {17088, "0", 61714, "1 and 8760"},
            {17088, "8761", 61714, "1 and 8760"},
            {17088, "12x", 61712, nullptr},
            {16680, "0", 61714, "1 and 1000"},
            {16680, "1001", 61714, "1 and 1000"},
            {16683, "-1", 61714, "0 and 8760"},
            {16683, "0", 0, nullptr},
            {16240, "8761", 61714, "0 and 8760"},
            {16240, "", 61712, nullptr},
            {16685, "five", 61712, nullptr},
            {16685, "-5", 0, nullptr},
        };
        for (const SCase& c : cases) {
            SOptions o;
            const QByteArray before = StoredBytes(g_settings);
            o.SetText(c.nId, QString::fromLatin1(c.pszText));
            CRecordingMessageBoxPresenter boxes;
            const std::string name = std::to_string(c.nId) + " \"" + c.pszText + "\"";
            if (c.nMessage == 0) {
                CPPUNIT_ASSERT_MESSAGE(name, o.Ok());
                CPPUNIT_ASSERT_MESSAGE(name, boxes.m_requests.isEmpty());
                continue;
            }
            // Neither another page nor OK: the message, the field keeps the focus.
            CPPUNIT_ASSERT_MESSAGE(name, !o.pSheet->SetActivePage(1));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 0, o.pSheet->GetActiveIndex());
            CPPUNIT_ASSERT_MESSAGE(name, !o.Ok());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 0, o.pSheet->GetEndResult());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, qsizetype(2), boxes.m_requests.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, c.nMessage, boxes.m_requests[0].nMessageId);
            if (c.pszBounds)
                CPPUNIT_ASSERT_MESSAGE(name, boxes.m_requests[0].strText.contains(QLatin1String(c.pszBounds)));
            // The field is selected for the correction.
            auto* pEdit = qobject_cast<QLineEdit*>(o.Item(c.nId));
            CPPUNIT_ASSERT_MESSAGE(name, pEdit->selectedText() == pEdit->text());
            CPPUNIT_ASSERT_MESSAGE(name, before == StoredBytes(g_settings));
        }
    }

    void testThemeSwitchesOnlyWhenChanged()
    {
        const int nTheme = CVelmoraxVisualTheme::GetTheme();
        {
            SOptions o;
            auto* pTheme = qobject_cast<QComboBox*>(o.Item(COptionGeneralPage::IDC_THEME));
            CPPUNIT_ASSERT(pTheme && pTheme->count() == 3);
            CPPUNIT_ASSERT_EQUAL(LoadResourceString(29831), pTheme->itemText(1));
            CPPUNIT_ASSERT_EQUAL(nTheme - 19, pTheme->currentIndex());
            const int nSwitches = CVelmoraxVisualTheme::GetSwitchCount();
            CPPUNIT_ASSERT(o.Ok());
            CPPUNIT_ASSERT_EQUAL(nSwitches, CVelmoraxVisualTheme::GetSwitchCount());
        }
        {
            SOptions o;
            auto* pTheme = qobject_cast<QComboBox*>(o.Item(COptionGeneralPage::IDC_THEME));
            pTheme->setCurrentIndex(nTheme == 20 ? 2 : 1);
            const int nSwitches = CVelmoraxVisualTheme::GetSwitchCount();
            CPPUNIT_ASSERT(o.Ok());
            CPPUNIT_ASSERT_EQUAL(nSwitches + 1, CVelmoraxVisualTheme::GetSwitchCount());
            CPPUNIT_ASSERT_EQUAL(nTheme == 20 ? 21 : 20, CVelmoraxVisualTheme::GetTheme());
            // The dark looks darken the window colour.
            CPPUNIT_ASSERT(QApplication::palette().color(QPalette::Window).lightness() < 128);
        }
        CVelmoraxVisualTheme::SetTheme(nTheme);
        CPPUNIT_ASSERT_EQUAL(nTheme, CVelmoraxVisualTheme::GetTheme());
    }

    void testAutomaticEntryWritesTheDefault()
    {
        const COptionViewPage::SColour* pColours = COptionViewPage::s_arrColours;
        CPPUNIT_ASSERT_EQUAL(std::size(g_arrColourDefaults), size_t(COptionViewPage::nColourButtons));
        SOptions o(1, false);
        for (int i = 0; i < COptionViewPage::nColourButtons; ++i)
            pColours[i].pfnColour(g_settings) = 0x102030 + COLORREF(i);
        g_settings.logpenDeadlines.lopnStyle = 2;
        g_settings.logpenDeadlines.lopnWidth.x = 4;
        o.Open(1);
        for (const SColourDefault& entry : g_arrColourDefaults) {
            auto* pButton = dynamic_cast<CVelmoraxColorButton*>(o.Item(entry.nId));
            CPPUNIT_ASSERT_MESSAGE(std::to_string(entry.nId), pButton && pButton->HasAutomaticButton());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(entry.nId), entry.colour, pButton->GetAutomaticColor());
            CPPUNIT_ASSERT_EQUAL(LoadResourceString(29890), pButton->GetAutomaticText());
            pButton->SetColor(CVelmoraxColorButton::nNoColour);
        }
        CPPUNIT_ASSERT(o.Ok());
        for (int i = 0; i < COptionViewPage::nColourButtons; ++i) {
            const SColourDefault* pEntry = nullptr;
            for (const SColourDefault& entry : g_arrColourDefaults)
                if (entry.nId == pColours[i].nId)
                    pEntry = &entry;
            CPPUNIT_ASSERT(pEntry);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(pEntry->nId), pEntry->colour,
                                         pColours[i].pfnColour(g_settings));
        }
        CPPUNIT_ASSERT_EQUAL(COLORREF(0xCCFFFF), g_settings.colorrefBGConflict);
        // A pen keeps its style and width.
        CPPUNIT_ASSERT_EQUAL(quint32(2), g_settings.logpenDeadlines.lopnStyle);
        CPPUNIT_ASSERT_EQUAL(4, int(g_settings.logpenDeadlines.lopnWidth.x));
    }

    void testUnvisitedViewPageChangesNothing()
    {
        SOptions o(0, false);
        for (int i = 0; i < COptionViewPage::nColourButtons; ++i)
            COptionViewPage::s_arrColours[i].pfnColour(g_settings) = 0x00ABCD00 + COLORREF(i);
        const CSettings before = g_settings;
        o.Open(0);
        CPPUNIT_ASSERT(o.Ok());
        CSettings copy = before;
        for (int i = 0; i < COptionViewPage::nColourButtons; ++i)
            CPPUNIT_ASSERT_EQUAL(COptionViewPage::s_arrColours[i].pfnColour(copy),
                                 COptionViewPage::s_arrColours[i].pfnColour(g_settings));
        // Visited and confirmed: a colour set on a button is written.
        o.Open(1);
        dynamic_cast<CVelmoraxColorButton*>(o.Item(15320))->SetColor(0x00112233);
        CPPUNIT_ASSERT(o.Ok());
        CPPUNIT_ASSERT_EQUAL(COLORREF(0x00112233), g_settings.colorrefCritical);
        CPPUNIT_ASSERT_EQUAL(COLORREF(0x00ABCD00), g_settings.Task.colorrefFill);
    }

    void testFontEditsShowAndKeepTheFonts()
    {
        SOptions o(1, false);
        g_settings.Table.logfontList = MakeSettingsFont(-16, 700);
        g_settings.Table.colorrefFontList = 0x00405060;
        o.Open(1);
        for (const COptionViewPage::SFont& font : COptionViewPage::s_arrFonts) {
            auto* pEdit = dynamic_cast<CVelmoraxFontEdit*>(o.Item(font.nId));
            CPPUNIT_ASSERT_MESSAGE(std::to_string(font.nId), pEdit && pEdit->isReadOnly());
            CPPUNIT_ASSERT(std::memcmp(&pEdit->m_font, &font.pfnFont(g_settings), sizeof(LOGFONTW)) == 0);
            CPPUNIT_ASSERT_EQUAL(font.pfnColour(g_settings), pEdit->m_colour);
            CPPUNIT_ASSERT_EQUAL(CVelmoraxFontEdit::FontText(pEdit->m_font, pEdit->logicalDpiY()), pEdit->text());
            CPPUNIT_ASSERT(pEdit->text().startsWith(QStringLiteral("Arial(")));
        }
        auto* pList = dynamic_cast<CVelmoraxFontEdit*>(o.Item(16005));
        pList->m_font = MakeSettingsFont(-20, 400);
        pList->m_colour = 0x00010101;
        CPPUNIT_ASSERT(o.Ok());
        CPPUNIT_ASSERT_EQUAL(-20, int(g_settings.Table.logfontList.lfHeight));
        CPPUNIT_ASSERT_EQUAL(COLORREF(0x00010101), g_settings.Table.colorrefFontList);
    }

    void testExtendedRows()
    {
        SOptions o(2, false);
        g_settings.bShowControl[16] = false;
        g_settings.bShowControl[2] = false; // always shown on
        g_settings.bShowDialogTask[0] = false;
        o.Open(2);
        const CIconEditListCtrlExt* pList = o.pSheet->GetExtendedPage()->GetList();
        CPPUNIT_ASSERT(pList);
        CPPUNIT_ASSERT_EQUAL(4 + 14 + 12 + 10 + 5, pList->GetRowCount());
        // Headers in order with their group numbers and texts.
        const std::pair<int, unsigned> headers[] = {{0, 26490}, {15, 26491}, {28, 26492}, {39, 26493}};
        for (int i = 0; i < 4; ++i) {
            const auto [nRow, nText] = headers[i];
            CPPUNIT_ASSERT_EQUAL(-1, pList->GetItemValue(nRow, 0));
            CPPUNIT_ASSERT_EQUAL(quint64(i + 1), pList->GetItemData(nRow));
            CPPUNIT_ASSERT_EQUAL(LoadResourceString(nText), pList->GetItemText(nRow, 0));
        }
        // The view types in list order, two blanks before each name.
        const int arrViews[] = {2, 3, 16, 17, 0, 1, 4, 5, 6, 7, 8, 9, 12, 13};
        for (int i = 0; i < 14; ++i) {
            CPPUNIT_ASSERT_EQUAL(quint64(arrViews[i]), pList->GetItemData(1 + i));
            CPPUNIT_ASSERT(pList->GetItemText(1 + i, 0).startsWith(QStringLiteral("  ")));
        }
        CPPUNIT_ASSERT_EQUAL(2, pList->GetItemValue(ExtendedRow(pList, 1, 2), 0));
        CPPUNIT_ASSERT_EQUAL(0, pList->GetItemValue(ExtendedRow(pList, 1, 16), 0));
        CPPUNIT_ASSERT_EQUAL(1, pList->GetItemValue(ExtendedRow(pList, 1, 3), 0));
        CPPUNIT_ASSERT_EQUAL(2, pList->GetItemValue(ExtendedRow(pList, 2, 0), 0));
        CPPUNIT_ASSERT_EQUAL(2, pList->GetItemValue(ExtendedRow(pList, 3, 0), 0));
        CPPUNIT_ASSERT_EQUAL(-1, ExtendedRow(pList, 2, 2));
        CPPUNIT_ASSERT_EQUAL(-1, ExtendedRow(pList, 4, 0));
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(23164).prepend(QStringLiteral("  ")),
                             pList->GetItemText(ExtendedRow(pList, 4, 1), 0));
        // The column fills the list as shown.
        // (less the room of a vertical scroll bar while none shows).
        CPPUNIT_ASSERT(pList->GetPositionWidth(0) >= pList->viewport()->width() - g_settings.nScrollBarWidth - 2);
        CPPUNIT_ASSERT(pList->GetPositionWidth(0) <= pList->viewport()->width());
    }

    void testExtendedClicks()
    {
        {
            SOptions o(2, false);
            g_settings.bShowControl[16] = true;
            g_settings.bShowControl[3] = false;
            o.Open(2);
            CIconEditListCtrlExt* pList = o.pSheet->GetExtendedPage()->GetList();
            // Header and Gantt row: a click on their image changes nothing.
            for (int nRow : {0, ExtendedRow(pList, 1, 2), ExtendedRow(pList, 2, 0)}) {
                const int nState = pList->GetItemValue(nRow, 0);
                ClickImage(pList, nRow);
                CPPUNIT_ASSERT_EQUAL(nState, pList->GetItemValue(nRow, 0));
            }
            const int nRow16 = ExtendedRow(pList, 1, 16);
            ClickImage(pList, nRow16);
            CPPUNIT_ASSERT_EQUAL(0, pList->GetItemValue(nRow16, 0));
            const int nRow3 = ExtendedRow(pList, 1, 3);
            ClickImage(pList, nRow3);
            CPPUNIT_ASSERT_EQUAL(1, pList->GetItemValue(nRow3, 0));
            o.Cancel();
            CPPUNIT_ASSERT(g_settings.bShowControl[16]);
            CPPUNIT_ASSERT(!g_settings.bShowControl[3]);
        }
        {
            SOptions o(2, false);
            g_settings.bShowControl[16] = true;
            g_settings.bShowControl[3] = false;
            o.Open(2);
            CIconEditListCtrlExt* pList = o.pSheet->GetExtendedPage()->GetList();
            ClickImage(pList, ExtendedRow(pList, 1, 16));
            ClickImage(pList, ExtendedRow(pList, 1, 3));
            CPPUNIT_ASSERT(o.Ok());
            CPPUNIT_ASSERT(!g_settings.bShowControl[16]);
            CPPUNIT_ASSERT(g_settings.bShowControl[3]);
            CPPUNIT_ASSERT(g_settings.bShowControl[2]);
        }
    }

    void testExtendedLastOptionsWrittenBack()
    {
        SOptions o(2, false);
        g_settings.bShowDialogTask[12] = true;
        g_settings.bShowDialogPack[9] = false;
        g_settings.bShowDialogTask[2] = true;
        g_settings.bShowDialogConflict[0] = false;
        g_settings.bShowDialogConflict[6] = true;
        g_settings.bShowDialogConflict[5] = true;
        o.Open(2);
        COptionExtendedPage* pPage = o.pSheet->GetExtendedPage();
        pPage->SetItemValue(ExtendedRow(pPage->GetList(), 2, 12), 0);
        pPage->SetItemValue(ExtendedRow(pPage->GetList(), 3, 9), 1);
        pPage->SetItemValue(ExtendedRow(pPage->GetList(), 4, 5), 0);
        // Row 0 is a header: nothing changes.
        pPage->SetItemValue(0, 0);
        CPPUNIT_ASSERT_EQUAL(-1, pPage->GetList()->GetItemValue(0, 0));
        CPPUNIT_ASSERT(o.Ok());
        CPPUNIT_ASSERT(!g_settings.bShowDialogTask[12]);
        CPPUNIT_ASSERT(g_settings.bShowDialogPack[9]);
        CPPUNIT_ASSERT(!g_settings.bShowDialogConflict[5]);
        CPPUNIT_ASSERT(g_settings.bShowDialogTask[2]);
        CPPUNIT_ASSERT(!g_settings.bShowDialogConflict[0]);
        CPPUNIT_ASSERT(g_settings.bShowDialogConflict[6]);
    }

    void testMcpPageShowsAndMakesKeys()
    {
        SServerScope server;
        CMcpServer::Stop();
        struct SCase {
            const char* name;
            int bActive;
            bool bRun;
            unsigned nText;
        } cases[] = {
            {"off", 0, false, 26706},
            {"enabled, not running", 1, false, 26705},
            {"running", 1, true, 26704},
        };
        for (const SCase& c : cases) {
            SOptions o(3, false);
            const unsigned nPort = FreePort();
            g_settings.Mcp.bActive = c.bActive;
            g_settings.Mcp.nPort = int(nPort);
            g_settings.Mcp.bReadOnly = 1;
            g_settings.Mcp.strApiKey = QStringLiteral("k1");
            if (c.bRun)
                CPPUNIT_ASSERT_MESSAGE(CMcpServer::LastError().toStdString(), CMcpServer::Start(nPort, false));
            o.Open(3);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bActive != 0, o.Box(COptionMcpPage::IDC_ACTIVE)->isChecked());
            CPPUNIT_ASSERT(o.Box(COptionMcpPage::IDC_READ_ONLY)->isChecked());
            CPPUNIT_ASSERT_EQUAL(QString::number(nPort), o.Text(COptionMcpPage::IDC_PORT));
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("k1"), o.Text(COptionMcpPage::IDC_API_KEY));
            auto* pEndpoint = qobject_cast<QLabel*>(o.Item(COptionMcpPage::IDC_ENDPOINT));
            auto* pState = qobject_cast<QLabel*>(o.Item(COptionMcpPage::IDC_STATE));
            CPPUNIT_ASSERT(pEndpoint && pState);
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("http://127.0.0.1:%1/mcp").arg(nPort), pEndpoint->text());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, FormatResourceString(c.nText, nPort), pState->text());
            // The endpoint does not follow the port field.
            o.SetText(COptionMcpPage::IDC_PORT, QStringLiteral("2000"));
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("http://127.0.0.1:%1/mcp").arg(nPort), pEndpoint->text());
            // New key: 32 lower-case hexadecimal digits, a new one each time.
            QTest::mouseClick(o.Box(COptionMcpPage::IDC_NEW_KEY), Qt::LeftButton);
            const QString strKey = o.Text(COptionMcpPage::IDC_API_KEY);
            CPPUNIT_ASSERT_EQUAL(qsizetype(32), strKey.size());
            for (QChar ch : strKey)
                CPPUNIT_ASSERT((ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f'));
            QTest::mouseClick(o.Box(COptionMcpPage::IDC_NEW_KEY), Qt::LeftButton);
            CPPUNIT_ASSERT(strKey != o.Text(COptionMcpPage::IDC_API_KEY));
            // The port field was read with the key: still 2000.
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("2000"), o.Text(COptionMcpPage::IDC_PORT));
            o.Cancel();
            CMcpServer::Stop();
        }
    }

    void testMcpPageAgainstTheServer()
    {
        SServerScope server;
        // What the page's OK did to a running server: a session of the old server survives
        // exactly when it was neither stopped nor started again.
        struct SCase {
            const char* name;
            bool bCommandLine;
            void (*pfnEdit)(SOptions&, unsigned nNewPort);
            bool bRunsAfter;
            bool bSessionKept;
            bool bNewPort;
        } cases[] = {
            {"nothing changed", false, [](SOptions&, unsigned) {}, true, true, false},
            {"read-only only", false, [](SOptions& o, unsigned) { o.Box(COptionMcpPage::IDC_READ_ONLY)->click(); },
             true, true, false},
            {"key with blanks", false,
             [](SOptions& o, unsigned) { o.SetText(COptionMcpPage::IDC_API_KEY, QStringLiteral("  key-1 ")); }, true,
             true, false},
            {"key changed", false,
             [](SOptions& o, unsigned) { o.SetText(COptionMcpPage::IDC_API_KEY, QStringLiteral("key-2")); }, true,
             false, false},
            {"port changed", false,
             [](SOptions& o, unsigned nPort) { o.SetText(COptionMcpPage::IDC_PORT, QString::number(nPort)); }, true,
             false, true},
            {"disabled", false, [](SOptions& o, unsigned) { o.Box(COptionMcpPage::IDC_ACTIVE)->click(); }, false, false,
             false},
            {"disabled, command line", true, [](SOptions& o, unsigned) { o.Box(COptionMcpPage::IDC_ACTIVE)->click(); },
             true, true, false},
            {"port changed, command line", true,
             [](SOptions& o, unsigned nPort) { o.SetText(COptionMcpPage::IDC_PORT, QString::number(nPort)); }, true,
             true, false},
        };
        for (const SCase& c : cases) {
            SOptions o(3, false);
            const unsigned nPort = FreePort();
            g_settings.Mcp.bActive = 1;
            g_settings.Mcp.nPort = int(nPort);
            g_settings.Mcp.bReadOnly = 0;
            g_settings.Mcp.strApiKey = QStringLiteral("key-1");
            CPPUNIT_ASSERT_MESSAGE(c.name + (": " + CMcpServer::LastError().toStdString()),
                                   CMcpServer::Start(nPort, c.bCommandLine));
            CMcpServer::CreateSession();
            CPPUNIT_ASSERT(CMcpServer::SessionCount() > 0);
            o.Open(3);
            const unsigned nNewPort = FreePort();
            c.pfnEdit(o, nNewPort);
            CRecordingMessageBoxPresenter boxes;
            CPPUNIT_ASSERT_MESSAGE(c.name, o.Ok());
            CPPUNIT_ASSERT_MESSAGE(c.name, boxes.m_requests.isEmpty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bRunsAfter, CMcpServer::IsRunning());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bSessionKept, CMcpServer::SessionCount() > 0);
            if (c.bRunsAfter)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bNewPort ? nNewPort : nPort, CMcpServer::GetPort());
            // The settings hold what the page showed, whatever the server did.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, int(o.pSheet->GetMcpPage()->m_nPort), g_settings.Mcp.nPort);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, o.pSheet->GetMcpPage()->m_bActive, g_settings.Mcp.bActive);
            CPPUNIT_ASSERT(!g_settings.Mcp.strApiKey.startsWith(u' '));
            CMcpServer::Stop();
        }
        // Enabled while off, on a port another listener holds: 26702 with the port, the
        // setting stays enabled.
        const int nHeld = CTcpSocket::ListenLoopback(0);
        CPPUNIT_ASSERT(nHeld != CTcpSocket::INVALID);
        const unsigned nHeldPort = CTcpSocket::LocalPort(nHeld);
        SOptions o(3, false);
        g_settings.Mcp.bActive = 0;
        o.Open(3);
        o.Box(COptionMcpPage::IDC_ACTIVE)->click();
        o.SetText(COptionMcpPage::IDC_PORT, QString::number(nHeldPort));
        CRecordingMessageBoxPresenter boxes;
        CPPUNIT_ASSERT(o.Ok());
        CTcpSocket::Close(nHeld);
        CPPUNIT_ASSERT(!CMcpServer::IsRunning());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), boxes.m_requests.size());
        CPPUNIT_ASSERT_EQUAL(26702, boxes.m_requests[0].nMessageId);
        CPPUNIT_ASSERT(boxes.m_requests[0].strText.contains(QString::number(nHeldPort)));
        CPPUNIT_ASSERT_EQUAL(1, g_settings.Mcp.bActive);
        CPPUNIT_ASSERT_EQUAL(int(nHeldPort), g_settings.Mcp.nPort);
        // Ticked while off on a free port: it starts there.
        const unsigned nFree = FreePort();
        SOptions started(3, false);
        g_settings.Mcp.bActive = 0;
        started.Open(3);
        started.Box(COptionMcpPage::IDC_ACTIVE)->click();
        started.SetText(COptionMcpPage::IDC_PORT, QString::number(nFree));
        CPPUNIT_ASSERT(started.Ok());
        CPPUNIT_ASSERT(CMcpServer::IsRunning());
        CPPUNIT_ASSERT_EQUAL(nFree, CMcpServer::GetPort());
        CPPUNIT_ASSERT(!CMcpServer::IsCommandLineStart());
    }

    void testMcpPortRefused()
    {
        SServerScope server;
        for (const char* pszPort : {"80", "1023", "70000", "65536", "port", "-3000"}) {
            SOptions o(3, false);
            g_settings.Mcp.nPort = 3928;
            o.Open(3);
            const QByteArray before = StoredBytes(g_settings);
            o.SetText(COptionMcpPage::IDC_PORT, QString::fromLatin1(pszPort));
            CRecordingMessageBoxPresenter boxes;
            CPPUNIT_ASSERT_MESSAGE(pszPort, !o.Ok());
            CPPUNIT_ASSERT_MESSAGE(pszPort, !o.pSheet->SetActivePage(0));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszPort, 3, o.pSheet->GetActiveIndex());
            CPPUNIT_ASSERT_MESSAGE(pszPort, !boxes.m_requests.isEmpty());
            const int nExpected = QByteArray(pszPort) == "port" ? 61712 : 61714;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszPort, nExpected, boxes.m_requests[0].nMessageId);
            if (nExpected == 61714)
                CPPUNIT_ASSERT(boxes.m_requests[0].strText.contains(QStringLiteral("1024 and 65535")));
            CPPUNIT_ASSERT_MESSAGE(pszPort, before == StoredBytes(g_settings));
            CPPUNIT_ASSERT(!CMcpServer::IsRunning());
        }
    }

    void testRandomEditsMatchAPlainModel()
    {
        // Random edits of the extended and general pages against a plain map of what each
        // flag and value must become; a second OK without edits then changes nothing.
        std::mt19937 random(20261215);
        for (int nRound = 0; nRound < 12; ++nRound) {
            SOptions o(2);
            std::map<std::pair<int, int>, bool> model; // (group, index) -> flag
            for (int nGroup = 1; nGroup <= 4; ++nGroup) {
                int nCount = 0;
                const bool* pFlags = COptionExtendedPage::GroupFlags(g_settings, nGroup, nCount);
                for (int i = 0; i < nCount; ++i)
                    model[{nGroup, i}] = pFlags[i];
            }
            COptionExtendedPage* pPage = o.pSheet->GetExtendedPage();
            CIconEditListCtrlExt* pList = pPage->GetList();
            for (int nEdit = 0; nEdit < 30; ++nEdit) {
                const int nRow = int(random() % unsigned(pList->GetRowCount()));
                const int nValue = int(random() % 2);
                const int nState = pList->GetItemValue(nRow, 0);
                pPage->SetItemValue(nRow, nValue);
                if (nState != 0 && nState != 1)
                    continue;
                int nGroup = 0;
                for (int r = nRow; r >= 0 && nGroup == 0; --r)
                    if (pList->GetItemValue(r, 0) == -1)
                        nGroup = int(pList->GetItemData(r));
                model[{nGroup, int(pList->GetItemData(nRow))}] = nValue != 0;
            }
            o.Show(0);
            const qint64 nFte = 1 + qint64(random() % 8760);
            const qint64 nUndo = 1 + qint64(random() % 1000);
            const qint64 nHours = qint64(random() % 8761);
            const bool bWeekend = random() % 2 != 0;
            const qint64 nDurationBefore = g_settings.Default.nDuration;
            o.SetText(COptionGeneralPage::IDC_YEAR_FTE, QString::number(nFte));
            o.SetText(COptionGeneralPage::IDC_QUANTITY_UNDO, QString::number(nUndo));
            const bool bDurationTyped = random() % 2 != 0;
            if (bDurationTyped)
                o.SetText(COptionGeneralPage::IDC_DURATION, QString::number(nHours));
            o.Box(COptionGeneralPage::IDC_DRAW_WEEKEND)->setChecked(bWeekend);
            CPPUNIT_ASSERT(o.Ok());
            for (const auto& [key, bFlag] : model) {
                int nCount = 0;
                const bool* pFlags = COptionExtendedPage::GroupFlags(g_settings, key.first, nCount);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(key.first) + "." + std::to_string(key.second), bFlag,
                                             pFlags[key.second]);
            }
            CPPUNIT_ASSERT(g_settings.bShowControl[2] && g_settings.bShowDialogTask[0] &&
                           g_settings.bShowDialogPack[0]);
            CPPUNIT_ASSERT_EQUAL(int(nFte), g_settings.Editor.nYearFTE);
            CPPUNIT_ASSERT_EQUAL(int(nUndo), g_settings.Editor.nQuantityUndo);
            CPPUNIT_ASSERT_EQUAL(bWeekend, g_settings.Calendar.bDrawWeekend);
            const qint64 nExpected =
                !bDurationTyped || nHours == nDurationBefore / 3600 ? nDurationBefore : nHours * 3600;
            CPPUNIT_ASSERT_EQUAL(nExpected, g_settings.Default.nDuration);
            // A second sheet confirmed without edits keeps every stored byte.
            const QByteArray after = StoredBytes(g_settings);
            o.Open(0);
            for (int nPage = 0; nPage < 4; ++nPage)
                o.Show(nPage);
            CPPUNIT_ASSERT(o.Ok());
            CPPUNIT_ASSERT(after == StoredBytes(g_settings));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(COptionsSheetTest, "OptionPages");
