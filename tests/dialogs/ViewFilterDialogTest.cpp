// The view filter dialog: what each view type lists and enables, the header images, the
// one-kind rule, the period on OK, and the filter command run through the real dialog.
#include "dialogs/ViewFilterDialog.h"
#include "BaseCalss/document/DocumentEditCommands.h"
#include "BaseCalss/document/FilterDialog.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "controls/IconEditListCtrlExt.h"
#include "dialogs/FilterDialogRunner.h"
#include "foundation/ColorHls.h"
#include "platform/ui/WindowMessage.h"
#include "tests/document/DocumentFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

#include <functional>

namespace
{
std::string S(const QString& str)
{
    return str.toStdString();
}

// A dialog over the fixture project, the filter listing every pool item.
struct SOpened {
    explicit SOpened(int nViewType, const std::function<void(CViewFilterDialog&)>& prepare = {}) : dialog(nViewType)
    {
        fx.BuildProject();
        dialog.m_pMainPack = fx.Main();
        dialog.m_pPack = fx.Main();
        dialog.m_filter.m_bUseResource = 0;
        if (prepare)
            prepare(dialog);
        dialog.Create();
    }
    CIconEditListCtrlExt* List() const { return dialog.GetList(); }
    // Item values of the rows without indentation, in order.
    QList<int> Headers() const
    {
        QList<int> arr;
        for (int r = 0; r < List()->GetRowCount(); ++r)
            if (List()->GetItemIndent(r) == 0)
                arr << int(qint64(List()->GetItemData(r)));
        return arr;
    }
    int HeaderRow(int nKind) const
    {
        for (int r = 0; r < List()->GetRowCount(); ++r)
            if (List()->GetItemIndent(r) == 0 && int(qint64(List()->GetItemData(r))) == nKind)
                return r;
        return -1;
    }
    int RowOf(int nKind, int nId) const
    {
        for (int r = 0; r < List()->GetRowCount(); ++r)
            if (List()->GetItemIndent(r) == 1 && int(qint64(List()->GetItemData(r))) == nKind &&
                dialog.GetRowId(r) == nId)
                return r;
        return -1;
    }
    // The list's notification for the selected row: set on (1134) or off (1135).
    void Toggle(int nRow, bool bOn)
    {
        List()->SetSelectedItem(nRow);
        SendWindowMessage(
            &dialog, WM_COMMAND,
            quintptr(CViewFilterDialog::IDC_LIST) |
                (quintptr(bOn ? CVelmoraxListCtrlExt::LVEN_EXPAND : CVelmoraxListCtrlExt::LVEN_COLLAPSE) << 16));
    }
    // A left click on the row's drawn check image, as the user gives it.
    void ClickImage(int nRow)
    {
        if (!dialog.isVisible()) {
            dialog.show();
            QCoreApplication::processEvents();
        }
        List()->EnsureVisible(nRow, false);
        QCoreApplication::processEvents();
        const QPoint point = List()->GetCellImageRect(nRow, 0).center() - List()->viewport()->geometry().topLeft();
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    }
    bool Enabled(int nId) const { return dialog.GetDlgItem(nId)->isEnabled(); }

    CDocumentFixture fx;
    CViewFilterDialog dialog;
};

// Runs f on the modal dialog once it shows.
void OnDialog(const std::function<void(CViewFilterDialog&)>& f)
{
    QTimer::singleShot(0, [f] {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (auto* pDialog = dynamic_cast<CViewFilterDialog*>(pWidget); pDialog && pDialog->isVisible())
                return f(*pDialog);
        CPPUNIT_FAIL("filter dialog not shown");
    });
}

void Click(CViewFilterDialog& dialog, int nId)
{
    QTest::mouseClick(dynamic_cast<QAbstractButton*>(dialog.GetDlgItem(nId)), Qt::LeftButton);
}
} // namespace

class CViewFilterDialogTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CViewFilterDialogTest);
    CPPUNIT_TEST(testKindsAndControlsByViewType);
    CPPUNIT_TEST(testResourceRows);
    CPPUNIT_TEST(testHeaderImagesFollowTheRows);
    CPPUNIT_TEST(testClicksOnImagesTickAndUntick);
    CPPUNIT_TEST(testHeaderRowsHaveTitles);
    CPPUNIT_TEST(testPeriodBoxEnablesTheDates);
    CPPUNIT_TEST(testOneKindOnly);
    CPPUNIT_TEST(testExtraCostRow);
    CPPUNIT_TEST(testUseResourceDropsUnusedEntries);
    CPPUNIT_TEST(testPeriodOnOk);
    CPPUNIT_TEST(testPackComboInOutlineOrder);
    CPPUNIT_TEST(testHeaderColor);
    CPPUNIT_TEST(testParentImageAgainstPlainCount);
    CPPUNIT_TEST(testCommandOkAndCancel);
    CPPUNIT_TEST_SUITE_END();

public:
    void testKindsAndControlsByViewType()
    {
        const struct {
            int nType, nHelp;
            QList<int> headers;
            bool bList, bPack, bPeriod, bText, bHide, bUse, bProblem;
        } cases[] = {
            {0, 21150, {}, false, true, false, false, false, false, false},
            {1, 21130, {}, false, true, false, false, false, false, false},
            {2, 21120, {0, 1, 2, 3, 4, 5, 6, 7, 8}, true, true, true, true, true, false, false},
            {3, 21110, {}, false, true, true, true, false, false, false},
            {6, 21170, {0, 1, 2, 6, 7, 8}, true, true, true, true, true, true, true},
            {7, 21180, {3, 6, 7, 8}, true, true, true, true, true, true, false},
            {9, 21196, {1, 4, 5, 6, 7, 8}, true, true, true, true, true, true, true},
            {10, 21140, {0, 1, 2, 4, 5, 6, 7, 8}, true, true, true, true, false, false, false},
            {11, 21100, {-3, 0, 1, 2, 3, 4, 5, 6, 7, 8}, true, true, true, true, false, false, false},
            {12, 21197, {0, 1, 2, 6, 7, 8}, true, false, true, true, true, false, false},
            {15, -1, {}, false, true, true, true, false, false, false},
            {17, 21112, {}, false, false, true, false, false, false, false},
            {19, -1, {}, false, false, false, false, false, false, false},
        };
        for (const auto& test : cases) {
            SOpened o(test.nType);
            const std::string name = std::to_string(test.nType);
            CPPUNIT_ASSERT_MESSAGE(name, o.Headers() == test.headers);
            if (test.headers.isEmpty())
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 0, o.List()->GetRowCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, test.bList, o.Enabled(CViewFilterDialog::IDC_LIST));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, test.bPack, o.Enabled(CViewFilterDialog::IDC_PACK));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, test.bPeriod, o.Enabled(CViewFilterDialog::IDC_PERIOD));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, test.bText, o.Enabled(CViewFilterDialog::IDC_TEXT));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, test.bText, o.Enabled(CViewFilterDialog::IDC_TEXT_LABEL));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, test.bHide, o.Enabled(CViewFilterDialog::IDC_HIDE_COMPLETED));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, test.bUse, o.Enabled(CViewFilterDialog::IDC_USE_RESOURCE));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, test.bProblem, o.Enabled(CViewFilterDialog::IDC_PROBLEM_RESOURCE));
            // Without a period the date fields stay off.
            CPPUNIT_ASSERT_MESSAGE(name, !o.Enabled(CViewFilterDialog::IDC_START_DATE));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, test.nHelp, o.dialog.GetHelpId());
        }
    }

    // Employees sorted by name, ids with their group base, cost without unit; project kinds
    // without cost.
    void testResourceRows()
    {
        SOpened o(2);
        const int nRow = o.RowOf(2, 1201);
        CPPUNIT_ASSERT(nRow > 0);
        CPPUNIT_ASSERT_EQUAL(std::string(" 12.01"), S(o.List()->GetItemString(nRow, 0)));
        CPPUNIT_ASSERT_EQUAL(std::string("e-1"), S(o.List()->GetItemString(nRow, 2)));
        CPPUNIT_ASSERT_EQUAL(std::string("40"), S(o.List()->GetItemString(nRow, 3)));
        CPPUNIT_ASSERT_EQUAL(1201, o.dialog.GetRowId(nRow));
        const int nCategory = o.RowOf(6, 1101);
        CPPUNIT_ASSERT(nCategory > 0);
        CPPUNIT_ASSERT(o.List()->GetItemString(nCategory, 3).isEmpty());
        CPPUNIT_ASSERT(o.List()->GetItemString(nCategory, 1).endsWith(QStringLiteral(" Internal")));
        // Rows of a kind come in the order of their labels.
        QStringList labels;
        for (int r = o.HeaderRow(2) + 1; r < o.List()->GetRowCount() && o.List()->GetItemIndent(r) == 1; ++r)
            labels << o.List()->GetItemString(r, 1);
        CPPUNIT_ASSERT_EQUAL(6, int(labels.size()));
        QStringList sorted = labels;
        std::sort(sorted.begin(), sorted.end());
        CPPUNIT_ASSERT(labels == sorted);
    }

    void testHeaderImagesFollowTheRows()
    {
        SOpened o(6);
        const int nHeader = o.HeaderRow(1);
        CPPUNIT_ASSERT_EQUAL(0, o.List()->GetItemValue(nHeader, 0));
        // One team on: the header shows partly selected.
        o.Toggle(o.RowOf(1, 11002), true);
        CPPUNIT_ASSERT_EQUAL(1, o.dialog.m_filter.IsSelected(1, 11002));
        CPPUNIT_ASSERT_EQUAL(1, o.List()->GetItemValue(o.RowOf(1, 11002), 0));
        CPPUNIT_ASSERT_EQUAL(2, o.List()->GetItemValue(nHeader, 0));
        // The others one by one: all selected.
        o.Toggle(o.RowOf(1, 11001), true);
        o.Toggle(o.RowOf(1, 11003), true);
        CPPUNIT_ASSERT_EQUAL(1, o.List()->GetItemValue(nHeader, 0));
        // The header clears the whole kind.
        o.Toggle(nHeader, false);
        for (int nId : {11001, 11002, 11003})
            CPPUNIT_ASSERT_EQUAL(0, o.dialog.m_filter.IsSelected(1, nId));
        CPPUNIT_ASSERT_EQUAL(0, o.List()->GetItemValue(nHeader, 0));
        // Other kinds are untouched outside the one-kind views.
        o.Toggle(o.RowOf(2, 1101), true);
        o.Toggle(o.RowOf(0, 11001), true);
        CPPUNIT_ASSERT_EQUAL(1, o.dialog.m_filter.IsSelected(2, 1101));
    }

    // Clicks on the drawn images: a resource row ticks and unticks (its header follows), a
    // header row ticks and unticks its whole kind.
    void testClicksOnImagesTickAndUntick()
    {
        SOpened o(6);
        const int nTeam = o.RowOf(1, 11002);
        const int nHeader = o.HeaderRow(1);
        o.ClickImage(nTeam);
        CPPUNIT_ASSERT_EQUAL(1, o.dialog.m_filter.IsSelected(1, 11002));
        CPPUNIT_ASSERT_EQUAL(1, o.List()->GetItemValue(nTeam, 0));
        CPPUNIT_ASSERT_EQUAL(2, o.List()->GetItemValue(nHeader, 0));
        o.ClickImage(nTeam);
        CPPUNIT_ASSERT_EQUAL(0, o.dialog.m_filter.IsSelected(1, 11002));
        CPPUNIT_ASSERT_EQUAL(0, o.List()->GetItemValue(nTeam, 0));
        CPPUNIT_ASSERT_EQUAL(0, o.List()->GetItemValue(nHeader, 0));
        o.ClickImage(nHeader);
        for (int nId : {11001, 11002, 11003})
            CPPUNIT_ASSERT_EQUAL(1, o.dialog.m_filter.IsSelected(1, nId));
        CPPUNIT_ASSERT_EQUAL(1, o.List()->GetItemValue(nHeader, 0));
        o.ClickImage(nHeader);
        for (int nId : {11001, 11002, 11003})
            CPPUNIT_ASSERT_EQUAL(0, o.dialog.m_filter.IsSelected(1, nId));
        // The extra-cost row of the cost chart.
        SOpened cost(11);
        cost.ClickImage(0);
        CPPUNIT_ASSERT_EQUAL(1, int(cost.dialog.m_filter.m_bExtraCost));
        cost.ClickImage(0);
        CPPUNIT_ASSERT_EQUAL(0, int(cost.dialog.m_filter.m_bExtraCost));
    }

    // Every header row, and the extra-cost row, shows a title of its own.
    void testHeaderRowsHaveTitles()
    {
        SOpened o(11);
        QStringList titles;
        for (int r = 0; r < o.List()->GetRowCount(); ++r) {
            if (o.List()->GetItemIndent(r) == 0)
                titles << o.List()->GetItemString(r, 0).trimmed();
        }
        CPPUNIT_ASSERT_EQUAL(10, int(titles.size()));
        for (int i = 0; i < titles.size(); ++i) {
            CPPUNIT_ASSERT_MESSAGE(std::to_string(i), !titles[i].isEmpty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(i), qsizetype(1), titles.count(titles[i]));
        }
    }

    // The period box switches the four date and time fields in every view type that offers
    // it, also where the pack and dates are otherwise off (12, 13, 17).
    void testPeriodBoxEnablesTheDates()
    {
        const int arrDates[] = {CViewFilterDialog::IDC_START_DATE, CViewFilterDialog::IDC_START_TIME,
                                CViewFilterDialog::IDC_FINISH_DATE, CViewFilterDialog::IDC_FINISH_TIME};
        for (const int nType : {2, 12, 13, 17}) {
            SOpened o(nType);
            const std::string name = std::to_string(nType);
            Click(o.dialog, CViewFilterDialog::IDC_PERIOD);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 1, o.dialog.m_bPeriod);
            for (int nId : arrDates)
                CPPUNIT_ASSERT_MESSAGE(name, o.Enabled(nId));
            Click(o.dialog, CViewFilterDialog::IDC_PERIOD);
            for (int nId : arrDates)
                CPPUNIT_ASSERT_MESSAGE(name, !o.Enabled(nId));
        }
    }

    void testOneKindOnly()
    {
        for (const int nType : {7, 10}) {
            SOpened o(nType, [](CViewFilterDialog& d) {
                d.m_filter.AddResource(7, 1101, 1);
                d.m_filter.SetDirty();
            });
            const int nKind = nType == 7 ? 3 : 5;
            const int nId = 11001 - (nType == 10 ? 9900 : 0);
            o.Toggle(o.RowOf(nKind, nId), true);
            CPPUNIT_ASSERT_EQUAL(1, o.dialog.m_filter.IsSelected(nKind, nId));
            CPPUNIT_ASSERT_EQUAL(0, o.dialog.m_filter.IsSelected(7, 1101));
            CPPUNIT_ASSERT_EQUAL(0, o.List()->GetItemValue(o.RowOf(7, 1101), 0));
            CPPUNIT_ASSERT_EQUAL(0, o.List()->GetItemValue(o.HeaderRow(7), 0));
        }
        // Elsewhere another kind keeps its selection.
        SOpened o(2, [](CViewFilterDialog& d) { d.m_filter.AddResource(7, 1101, 1); });
        o.Toggle(o.RowOf(3, 11001), true);
        CPPUNIT_ASSERT_EQUAL(1, o.dialog.m_filter.IsSelected(7, 1101));
    }

    void testExtraCostRow()
    {
        SOpened o(11);
        CPPUNIT_ASSERT_EQUAL(0, o.List()->GetItemIndent(0));
        CPPUNIT_ASSERT_EQUAL(0, int(o.dialog.m_filter.m_bExtraCost));
        o.Toggle(0, true);
        CPPUNIT_ASSERT_EQUAL(1, int(o.dialog.m_filter.m_bExtraCost));
        CPPUNIT_ASSERT_EQUAL(1, o.List()->GetItemValue(0, 0));
        o.Toggle(0, false);
        CPPUNIT_ASSERT_EQUAL(0, int(o.dialog.m_filter.m_bExtraCost));
    }

    // The fixture's project uses no resource: with the box set every kind is empty (image 3);
    // in the employee capacity view employees and teams stay listed, and the box shows cleared.
    void testUseResourceDropsUnusedEntries()
    {
        SOpened o(6);
        o.Toggle(o.RowOf(2, 1201), true);
        auto* pBox = dynamic_cast<QAbstractButton*>(o.dialog.GetDlgItem(CViewFilterDialog::IDC_USE_RESOURCE));
        QTest::mouseClick(pBox, Qt::LeftButton);
        CPPUNIT_ASSERT_EQUAL(1, int(o.dialog.m_filter.m_bUseResource));
        CPPUNIT_ASSERT((o.Headers() == QList<int>{0, 1, 2, 6, 7, 8}));
        CPPUNIT_ASSERT_EQUAL(6, o.List()->GetRowCount());
        for (int r = 0; r < 6; ++r)
            CPPUNIT_ASSERT_EQUAL(3, o.List()->GetItemValue(r, 0));
        CPPUNIT_ASSERT_EQUAL(0, o.dialog.m_filter.IsSelected(2, 1201));
        // Cleared again: all pool items come back unselected.
        QTest::mouseClick(pBox, Qt::LeftButton);
        CPPUNIT_ASSERT(o.RowOf(2, 1201) > 0);
        CPPUNIT_ASSERT_EQUAL(0, o.List()->GetItemValue(o.RowOf(2, 1201), 0));

        SOpened capacity(12, [](CViewFilterDialog& d) { d.m_filter.m_bUseResource = 1; });
        auto* pCapacityBox =
            dynamic_cast<QAbstractButton*>(capacity.dialog.GetDlgItem(CViewFilterDialog::IDC_USE_RESOURCE));
        CPPUNIT_ASSERT(!pCapacityBox->isChecked());
        CPPUNIT_ASSERT(!pCapacityBox->isEnabled());
        CPPUNIT_ASSERT_EQUAL(1, int(capacity.dialog.m_filter.m_bUseResource));
        CPPUNIT_ASSERT(capacity.RowOf(2, 1501) > 0);
        CPPUNIT_ASSERT(capacity.RowOf(1, 11003) > 0);
        CPPUNIT_ASSERT_EQUAL(-1, capacity.RowOf(0, 11001));
    }

    // Root pack from 1 to 20 July 2024.
    void testPeriodOnOk()
    {
        const struct {
            const char* name;
            bool bPeriod;
            qint64 tS, tF;
            qint64 tStart, tFinish;
        } cases[] = {
            {"inside", true, July2024(3) + 8 * nHour, July2024(5) + 17 * nHour, July2024(3) + 8 * nHour,
             July2024(5) + 17 * nHour},
            {"finish before start", true, July2024(6), July2024(4) + 12 * nHour, July2024(4) + 12 * nHour, July2024(6)},
            {"before the root", true, July2024(1) - 5 * nDay, July2024(2), July2024(1), July2024(2)},
            {"after the root", true, July2024(4), July2024(25), July2024(4), July2024(20)},
            {"box cleared", false, July2024(3), July2024(5), 0, 0},
        };
        for (const auto& test : cases) {
            SOpened o(2, [&](CViewFilterDialog& d) {
                d.m_timeStart = test.tS;
                d.m_timeFinish = test.tF;
            });
            CPPUNIT_ASSERT_MESSAGE(test.name, o.Enabled(CViewFilterDialog::IDC_FINISH_TIME));
            if (!test.bPeriod) {
                Click(o.dialog, CViewFilterDialog::IDC_PERIOD);
                CPPUNIT_ASSERT_MESSAGE(test.name, !o.Enabled(CViewFilterDialog::IDC_FINISH_TIME));
            }
            Click(o.dialog, 1);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, 1, o.dialog.GetEndResult());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, test.tStart, o.dialog.m_timeStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(test.name, test.tFinish, o.dialog.m_timeFinish);
        }
        // Without a period the fields show the root pack's span and the box is clear.
        SOpened o(2);
        CPPUNIT_ASSERT(
            !dynamic_cast<QAbstractButton*>(o.dialog.GetDlgItem(CViewFilterDialog::IDC_PERIOD))->isChecked());
        CPPUNIT_ASSERT_EQUAL(July2024(1), o.dialog.m_timeStart);
    }

    void testPackComboInOutlineOrder()
    {
        SOpened o(2, [](CViewFilterDialog& d) {
            CPack* pSub = d.m_pMainPack->GetPackById(10);
            d.m_pPack = pSub;
        });
        auto* pCombo = dynamic_cast<QComboBox*>(o.dialog.GetDlgItem(CViewFilterDialog::IDC_PACK));
        CPPUNIT_ASSERT_EQUAL(2, pCombo->count());
        CPPUNIT_ASSERT_EQUAL(std::string("Project"), S(pCombo->itemText(0)));
        CPPUNIT_ASSERT(pCombo->itemText(1).startsWith(QStringLiteral("   ")));
        CPPUNIT_ASSERT(!pCombo->itemText(1).startsWith(QStringLiteral("    ")));
        CPPUNIT_ASSERT_EQUAL(1, pCombo->currentIndex());
        pCombo->setCurrentIndex(0);
        Click(o.dialog, 1);
        CPPUNIT_ASSERT(o.dialog.m_pPack == o.fx.Main());
    }

    void testHeaderColor()
    {
        const struct {
            COLORREF colour;
        } cases[] = {{0xD0FFCF}, {0x000000}, {0x202020}, {0xFFFFFF}, {0x3050A0}};
        for (const auto& test : cases) {
            CPPUNIT_ASSERT_EQUAL(test.colour, CViewFilterDialog::HeaderColor(test.colour, false));
            quint8 h = 0, l = 0, s = 0;
            RgbToHls(test.colour, h, l, s);
            quint8 h2 = 0, l2 = 0, s2 = 0;
            RgbToHls(CViewFilterDialog::HeaderColor(test.colour, true), h2, l2, s2);
            const int nExpected = std::min(std::max(int(l) - 46, 0), 160);
            CPPUNIT_ASSERT(std::abs(int(l2) - nExpected) <= 1);
        }
    }

    // Random image columns under one header against a plain count of the children.
    void testParentImageAgainstPlainCount()
    {
        SOpened o(19);
        QRandomGenerator random(61);
        for (int nRound = 0; nRound < 300; ++nRound) {
            o.List()->DeleteAllItems();
            const int nHeader = o.List()->AppendItem();
            o.List()->SetItemString(nHeader, 0, QStringLiteral("Head"));
            const int nRows = random.bounded(6);
            int nOn = 0, nOff = 0;
            bool bPartly = false;
            for (int i = 0; i < nRows; ++i) {
                const int nRow = o.List()->AppendItem();
                const int nIndent = random.bounded(1, 3);
                const int nImage = random.bounded(4);
                o.List()->SetItemString(nRow, 0, QString(nIndent, QLatin1Char(' ')) + QString::number(i));
                o.List()->SetItemValue(nRow, 0, nImage);
                if (nIndent == 1 && !bPartly) {
                    bPartly = nImage == 2;
                    nOn += nImage == 1;
                    nOff += nImage == 0;
                }
            }
            o.List()->SetItemString(o.List()->AppendItem(), 0, QStringLiteral("Next"));
            // All-selected starts true, any-selected false: no counted child gives 3.
            const int nRule = bPartly ? 2 : (nOn + nOff == 0) ? 3 : nOff == 0 ? 1 : nOn == 0 ? 0 : 2;
            CPPUNIT_ASSERT_EQUAL(nRule, o.dialog.GetParentImage(nHeader + 1));
        }
    }

    // The filter command opens the dialog: OK hands back text, pack and switches; Cancel
    // leaves the document and the project bytes as they were.
    void testCommandOkAndCancel()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CFilterDialogRunner runner;
        CFilterDialog* pBefore = SetFilterDialog(&runner);
        CBase& base = *fx.Base();
        base.m_typeControl = 2;
        fx.History()->ClearUndo();
        const QByteArray bytes = fx.Bytes();

        OnDialog([](CViewFilterDialog& d) {
            dynamic_cast<QLineEdit*>(d.GetDlgItem(CViewFilterDialog::IDC_TEXT))->setText(QStringLiteral("Beam"));
            Click(d, CViewFilterDialog::IDC_HIDE_COMPLETED);
            Click(d, 2);
        });
        CDocumentEditCommands(fx.doc).OnStartFilter();
        CPPUNIT_ASSERT(base.m_strFilterText.isEmpty());
        CPPUNIT_ASSERT_EQUAL(0, int(base.GetFilter()->m_bHideTaskCompleted));
        CPPUNIT_ASSERT(bytes == fx.Bytes());

        OnDialog([](CViewFilterDialog& d) {
            dynamic_cast<QLineEdit*>(d.GetDlgItem(CViewFilterDialog::IDC_TEXT))->setText(QStringLiteral("Beam"));
            Click(d, CViewFilterDialog::IDC_HIDE_COMPLETED);
            dynamic_cast<QComboBox*>(d.GetDlgItem(CViewFilterDialog::IDC_PACK))->setCurrentIndex(1);
            Click(d, 1);
        });
        CDocumentEditCommands(fx.doc).OnStartFilter();
        CPPUNIT_ASSERT_EQUAL(std::string("Beam"), S(base.m_strFilterText));
        CPPUNIT_ASSERT_EQUAL(1, int(base.GetFilter()->m_bHideTaskCompleted));
        CPPUNIT_ASSERT(base.m_pPack == fx.Main()->GetPackById(10));
        CPPUNIT_ASSERT_EQUAL(qint64(0), base.m_pSnippet[0]);
        SetFilterDialog(pBefore);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CViewFilterDialogTest, "ShellDialogs");
