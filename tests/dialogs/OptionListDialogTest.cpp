// The column chooser over a list control: the fixed first row, moving rows, the natural
// order and what OK writes into the list.
#include "dialogs/OptionListDialog.h"
#include "controls/IconEditListCtrlExt.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/DialogBeep.h"
#include "platform/ui/WindowMessage.h"

#include <QAbstractButton>
#include <QRandomGenerator>
#include <QTest>

#include <cppunit/extensions/HelperMacros.h>

#include <memory>

namespace
{
int g_nBeeps = 0;

struct SBeeps {
    SBeeps()
    {
        g_nBeeps = 0;
        g_pfnDialogBeep = [] { ++g_nBeeps; };
    }
    ~SBeeps() { g_pfnDialogBeep = nullptr; }
};

// A list of five columns: A shown, B shown, C hidden but optional, D shown, E hidden and
// not optional.
std::unique_ptr<CVelmoraxListCtrlExt> MakeList()
{
    auto pList = std::make_unique<CVelmoraxListCtrlExt>();
    const struct {
        const char* title;
        bool bVisible, bOptional;
    } columns[] = {{"A", true, false}, {"B", true, true}, {"C", false, true}, {"D", true, true}, {"E", false, false}};
    int i = 0;
    for (const auto& c : columns)
        pList->AddColumnString(QString::fromLatin1(c.title), i++, CListCtrl::LVCFMT_LEFT, 60,
                               CVelmoraxListCtrlExt::kindText, 0, c.bVisible, c.bOptional, 0);
    pList->GetColumn(1)->m_strMetric = QStringLiteral("h");
    pList->GetColumn(1)->m_strDescription = QStringLiteral("Bee");
    return pList;
}

QString Titles(const COptionListDialog& dialog)
{
    QStringList arr;
    if (!dialog.GetRows())
        return QStringLiteral("no rows");
    for (int r = 0; r < dialog.GetRows()->GetRowCount(); ++r)
        arr << dialog.GetRows()->GetItemString(r, 0) + QString::number(dialog.GetRows()->GetItemValue(r, 0));
    return arr.join(QLatin1Char(','));
}

void Select(COptionListDialog& dialog, int nRow)
{
    CPPUNIT_ASSERT(dialog.GetRows());
    dialog.GetRows()->SetSelectedItem(nRow);
}

void Tick(COptionListDialog& dialog, bool bOn)
{
    SendWindowMessage(
        &dialog, WM_COMMAND,
        quintptr(COptionListDialog::IDC_LIST) |
            (quintptr(bOn ? CVelmoraxListCtrlExt::LVEN_EXPAND : CVelmoraxListCtrlExt::LVEN_COLLAPSE) << 16));
}
} // namespace

class COptionListDialogTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(COptionListDialogTest);
    CPPUNIT_TEST(testRowsAndTexts);
    CPPUNIT_TEST(testFirstRowIsFixed);
    CPPUNIT_TEST(testMovesAndOrderText);
    CPPUNIT_TEST(testNaturalOrderKeepsListStates);
    CPPUNIT_TEST(testCancelLeavesTheList);
    CPPUNIT_TEST(testClickOnTheTick);
    CPPUNIT_TEST(testRandomMovesKeepEveryColumnOnce);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRowsAndTexts()
    {
        auto pList = MakeList();
        COptionListDialog dialog;
        dialog.m_pList = pList.get();
        dialog.Create();
        QWidget* pItem = dialog.GetDlgItem(COptionListDialog::IDC_LIST);
        CPPUNIT_ASSERT_MESSAGE(pItem ? pItem->metaObject()->className() : "none", dialog.GetRows());
        CPPUNIT_ASSERT_EQUAL(std::string("A1,B1,C0,D1"), Titles(dialog).toStdString());
        for (int c = 0; c < 3; ++c)
            CPPUNIT_ASSERT(dialog.GetRows()->IsColumnShown(c));
        CPPUNIT_ASSERT_EQUAL(std::string("h"), dialog.GetRows()->GetItemString(1, 1).toStdString());
        CPPUNIT_ASSERT_EQUAL(std::string("Bee"), dialog.GetRows()->GetItemString(1, 2).toStdString());
        CPPUNIT_ASSERT_EQUAL(1, dialog.GetRows()->GetSelectedItem());
        CPPUNIT_ASSERT(!dialog.GetDlgItem(COptionListDialog::IDC_UP)->isEnabled());
        CPPUNIT_ASSERT(dialog.GetDlgItem(COptionListDialog::IDC_DOWN)->isEnabled());
    }

    void testFirstRowIsFixed()
    {
        SBeeps beeps;
        auto pList = MakeList();
        COptionListDialog dialog;
        dialog.m_pList = pList.get();
        dialog.Create();
        Select(dialog, 0);
        Tick(dialog, false);
        CPPUNIT_ASSERT_EQUAL(1, g_nBeeps);
        dialog.OnCmdMsg(COptionListDialog::IDC_DOWN, 0);
        CPPUNIT_ASSERT_EQUAL(2, g_nBeeps);
        // Up on row 1 beeps too.
        Select(dialog, 1);
        dialog.OnCmdMsg(COptionListDialog::IDC_UP, 0);
        CPPUNIT_ASSERT_EQUAL(3, g_nBeeps);
        // Down on the last row beeps.
        Select(dialog, 3);
        dialog.OnCmdMsg(COptionListDialog::IDC_DOWN, 0);
        CPPUNIT_ASSERT_EQUAL(4, g_nBeeps);
        CPPUNIT_ASSERT_EQUAL(std::string("A1,B1,C0,D1"), Titles(dialog).toStdString());
    }

    void testMovesAndOrderText()
    {
        SBeeps beeps;
        auto pList = MakeList();
        COptionListDialog dialog;
        dialog.m_pList = pList.get();
        dialog.Create();
        // Up on row 2 moves C to row 1; C shown.
        Select(dialog, 2);
        QTest::mouseClick(dynamic_cast<QAbstractButton*>(dialog.GetDlgItem(COptionListDialog::IDC_UP)), Qt::LeftButton);
        CPPUNIT_ASSERT_EQUAL(1, dialog.GetRows()->GetSelectedItem());
        Tick(dialog, true);
        Select(dialog, 3);
        Tick(dialog, false);
        CPPUNIT_ASSERT_EQUAL(std::string("A1,C1,B1,D0"), Titles(dialog).toStdString());
        CPPUNIT_ASSERT_EQUAL(0, g_nBeeps);
        QTest::mouseClick(dynamic_cast<QAbstractButton*>(dialog.GetDlgItem(1)), Qt::LeftButton);
        CPPUNIT_ASSERT_EQUAL(1, dialog.GetEndResult());
        CPPUNIT_ASSERT(pList->GetColumn(2)->m_bVisible);
        CPPUNIT_ASSERT(!pList->GetColumn(3)->m_bVisible);
        CPPUNIT_ASSERT(pList->GetColumnOrderText().startsWith(QStringLiteral("0,2,1,3,")));
    }

    void testNaturalOrderKeepsListStates()
    {
        auto pList = MakeList();
        pList->SetColumnOrderText(QStringLiteral("0,3,1,2,4,"));
        COptionListDialog dialog;
        dialog.m_pList = pList.get();
        dialog.Create();
        CPPUNIT_ASSERT_EQUAL(std::string("A1,D1,B1,C0"), Titles(dialog).toStdString());
        Select(dialog, 1);
        Tick(dialog, false);
        dialog.OnCmdMsg(COptionListDialog::IDC_NATURAL, 0);
        CPPUNIT_ASSERT_EQUAL(std::string("A1,B1,C0,D1"), Titles(dialog).toStdString());
    }

    void testCancelLeavesTheList()
    {
        auto pList = MakeList();
        const QString strOrder = pList->GetColumnOrderText();
        COptionListDialog dialog;
        dialog.m_pList = pList.get();
        dialog.Create();
        Select(dialog, 2);
        dialog.OnCmdMsg(COptionListDialog::IDC_UP, 0);
        Tick(dialog, true);
        QTest::mouseClick(dynamic_cast<QAbstractButton*>(dialog.GetDlgItem(2)), Qt::LeftButton);
        CPPUNIT_ASSERT(!pList->GetColumn(2)->m_bVisible);
        CPPUNIT_ASSERT_EQUAL(strOrder.toStdString(), pList->GetColumnOrderText().toStdString());
    }

    void testClickOnTheTick()
    {
        SBeeps beeps;
        auto pList = MakeList();
        COptionListDialog dialog;
        dialog.m_pList = pList.get();
        dialog.Create();
        dialog.resize(640, 400);
        dialog.show();
        CIconEditListCtrlExt* pRows = dialog.GetRows();
        const auto clickTick = [pRows](int nRow) {
            const QPoint point = pRows->GetCellImageRect(nRow, 0).center() - pRows->viewport()->pos();
            QTest::mouseClick(pRows->viewport(), Qt::LeftButton, {}, point);
        };
        clickTick(2);
        clickTick(1);
        CPPUNIT_ASSERT_EQUAL(std::string("A1,B0,C1,D1"), Titles(dialog).toStdString());
        CPPUNIT_ASSERT_EQUAL(1, pRows->GetSelectedItem());
        // The first row's tick beeps and stays.
        clickTick(0);
        CPPUNIT_ASSERT_EQUAL(1, g_nBeeps);
        CPPUNIT_ASSERT_EQUAL(std::string("A1,B0,C1,D1"), Titles(dialog).toStdString());
    }

    // Random moves: row 0 stays A, every listed column appears once, and each refused move
    // beeps exactly where a plain check says it must.
    void testRandomMovesKeepEveryColumnOnce()
    {
        SBeeps beeps;
        auto pList = MakeList();
        COptionListDialog dialog;
        dialog.m_pList = pList.get();
        dialog.Create();
        QRandomGenerator random(113);
        QList<int> model = {0, 1, 2, 3};
        int nExpectedBeeps = 0;
        for (int i = 0; i < 300; ++i) {
            const int r = random.bounded(4);
            const bool bUp = random.bounded(2) == 0;
            Select(dialog, r);
            const bool bAllowed = bUp ? r > 1 : (r > 0 && r < 3);
            if (bAllowed)
                model.swapItemsAt(r, r + (bUp ? -1 : 1));
            else
                ++nExpectedBeeps;
            dialog.OnCmdMsg(bUp ? COptionListDialog::IDC_UP : COptionListDialog::IDC_DOWN, 0);
            QList<int> shown;
            for (int k = 0; k < dialog.GetRows()->GetRowCount(); ++k)
                shown << int(dialog.GetRows()->GetItemData(k));
            CPPUNIT_ASSERT(shown == model);
        }
        CPPUNIT_ASSERT_EQUAL(nExpectedBeeps, g_nBeeps);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(COptionListDialogTest, "ShellDialogs");
