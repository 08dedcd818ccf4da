#include "dialogs/PositionSheet.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/PositionPackPage.h"
#include "dialogs/PositionSheetRunner.h"
#include "dialogs/PositionTaskPage.h"
#include "foundation/ColorHls.h"
#include "foundation/Settings.h"
#include "platform/ui/DialogItem.h"
#include "tests/document/DocumentFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
int g_nBeeps = 0;
void CountBeep()
{
    ++g_nBeeps;
}

void Pump()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

// Types a text into a cell through the list's editor and ends the edit. Moving to another row
// keeps the column last edited, as the list does for a user; a second move in the row picks
// the column asked.
void TypeIntoCell(CVelmoraxListCtrlExt* pList, int nRow, int nColumn, const QString& strText)
{
    pList->EditCell(nRow, pList->GetDisplayIndex(nColumn));
    pList->EndEdit(false);
    pList->EditCell(nRow, pList->GetDisplayIndex(nColumn));
    CVelmoraxListCtrlExt::CColumn* pColumn = pList->GetEditingColumn();
    CPPUNIT_ASSERT(pColumn);
    QWidget* pEditor = pColumn->GetEditorWnd();
    CPPUNIT_ASSERT(pEditor);
    if (auto* pEdit = qobject_cast<QLineEdit*>(pEditor))
        pEdit->clear();
    if (!strText.isEmpty())
        QTest::keyClicks(pEditor, strText);
    pList->EndEdit(true);
    Pump();
}

int RowOf(const CVelmoraxListCtrlExt* pList, qint64 nData)
{
    for (int r = 0; r < pList->GetRowCount(); ++r) {
        if (qint64(pList->GetItemData(r)) == nData)
            return r;
    }
    return -1;
}

// The sheet shown over a pack, with its split kind and beep restored afterwards.
class CShownSheet
{
public:
    explicit CShownSheet(CPack* pPack, int nType = 0) : m_nSavedType(g_settings.TypeSplit.SplitDialog)
    {
        g_settings.TypeSplit.SplitDialog = nType;
        CPositionTaskPage::s_pfnBeep = &CountBeep;
        g_nBeeps = 0;
        sheet.m_pPack = pPack;
        CPPUNIT_ASSERT(sheet.Create());
        sheet.show();
        Pump();
    }
    ~CShownSheet()
    {
        sheet.hide();
        CPositionTaskPage::s_pfnBeep = nullptr;
        g_settings.TypeSplit.SplitDialog = m_nSavedType;
    }
    CVelmoraxListCtrlExt* NameList() const { return sheet.GetPackPage()->GetList(); }
    CVelmoraxListCtrlExt* ShareList() const { return sheet.GetTaskPage()->GetList(); }
    void Names(const QStringList& arrNames)
    {
        for (const QString& strName : arrNames)
            TypeIntoCell(NameList(), NameList()->GetRowCount() - 1, 1, strName);
    }
    void Next()
    {
        sheet.PressButton(CVelmoraxPropertySheet::PSBTN_NEXT);
        Pump();
    }

    CPositionSheet sheet;

private:
    int m_nSavedType;
};
} // namespace

class CPositionSheetTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPositionSheetTest);
    CPPUNIT_TEST(testNamesFromTheStarRow);
    CPPUNIT_TEST(testPositionColumnsFitTheList);
    CPPUNIT_TEST(testSharesAreCutToTheRemainder);
    CPPUNIT_TEST(testSplitKindRedisplaysTheSameShares);
    CPPUNIT_TEST(testPackRowsAreHighlightedAndNotEdited);
    CPPUNIT_TEST(testBackAndForwardKeepsShares);
    CPPUNIT_TEST(testFinishBuildsPositionsAsOneStep);
    CPPUNIT_TEST(testCancelLeavesTheProject);
    CPPUNIT_TEST(testRandomSharesAgainstPlainModel);
    CPPUNIT_TEST_SUITE_END();

public:
    void testNamesFromTheStarRow()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CShownSheet shown(fx.Main()->GetPackById(10));
        CVelmoraxListCtrlExt* pList = shown.NameList();
        CPPUNIT_ASSERT_EQUAL(CVelmoraxPropertySheet::kButtonNext, shown.sheet.GetVisibleButtons());
        CPPUNIT_ASSERT_EQUAL(1, pList->GetRowCount());
        CPPUNIT_ASSERT(pList->GetItemString(0, 0) == QStringLiteral("*"));
        // Leaving the "*" row empty creates nothing.
        TypeIntoCell(pList, 0, 1, QString());
        CPPUNIT_ASSERT(shown.sheet.m_arrayName.isEmpty());
        TypeIntoCell(pList, 0, 1, QStringLiteral("East"));
        CPPUNIT_ASSERT(shown.sheet.m_arrayName == QStringList{QStringLiteral("East")});
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), shown.sheet.m_arrayMapUnit.size());
        CPPUNIT_ASSERT_EQUAL(2, pList->GetRowCount());
        CPPUNIT_ASSERT(pList->GetItemString(0, 0) == QStringLiteral("1"));
        CPPUNIT_ASSERT(pList->GetItemString(1, 0) == QStringLiteral("*"));
        TypeIntoCell(pList, 1, 1, QStringLiteral("West"));
        TypeIntoCell(pList, 0, 1, QStringLiteral("North"));
        CPPUNIT_ASSERT((shown.sheet.m_arrayName == QStringList{QStringLiteral("North"), QStringLiteral("West")}));
        // An existing position may be left without a name; it is not removed.
        TypeIntoCell(pList, 1, 1, QString());
        CPPUNIT_ASSERT((shown.sheet.m_arrayName == QStringList{QStringLiteral("North"), QString()}));
        CPPUNIT_ASSERT_EQUAL(3, pList->GetRowCount());
    }

    // The number and the 780-pixel name column, with room for a vertical scroll bar, fit the
    // positions page's list: the page opens without a horizontal scroll bar.
    void testPositionColumnsFitTheList()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CShownSheet shown(fx.Main()->GetPackById(10));
        CVelmoraxListCtrlExt* pList = shown.NameList();
        CPPUNIT_ASSERT_EQUAL(840, pList->GetTotalColumnWidth());
        const int nRoom = pList->viewport()->width() - pList->GetTotalColumnWidth() - g_settings.nScrollBarWidth;
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nRoom), nRoom >= 0);
    }

    void testSharesAreCutToTheRemainder()
    {
        // Percent: 60 for position 1 and 60 for position 2 of one task store 0.6 and 0.4.
        CDocumentFixture fx;
        fx.BuildProject();
        CShownSheet shown(fx.Main()->GetPackById(10));
        shown.Names({QStringLiteral("East"), QStringLiteral("West")});
        shown.Next();
        CPPUNIT_ASSERT(shown.sheet.GetActivePage() == shown.sheet.GetTaskPage());
        CPPUNIT_ASSERT_EQUAL(CVelmoraxPropertySheet::kButtonBack | CVelmoraxPropertySheet::kButtonFinish,
                             shown.sheet.GetVisibleButtons());
        CVelmoraxListCtrlExt* pList = shown.ShareList();
        CPPUNIT_ASSERT_EQUAL(6, pList->GetColumnCountExt());
        const int nRow = RowOf(pList, 11);
        const int nOther = RowOf(pList, 12);
        CPPUNIT_ASSERT(nRow >= 0 && nOther >= 0);
        const QString strWhole = pList->GetItemString(nRow, CPositionTaskPage::COL_WHOLE);
        // A task without shares has its whole amount left.
        CPPUNIT_ASSERT(pList->GetItemString(nRow, CPositionTaskPage::COL_REST) == strWhole);
        TypeIntoCell(pList, nRow, CPositionTaskPage::COL_FIRST_POSITION, QStringLiteral("60"));
        CPPUNIT_ASSERT_EQUAL(0, g_nBeeps);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.6, shown.sheet.m_arrayMapUnit[0].value(11), 1e-12);
        CPPUNIT_ASSERT(!pList->GetItemString(nRow, CPositionTaskPage::COL_REST).isEmpty());
        TypeIntoCell(pList, nRow, CPositionTaskPage::COL_FIRST_POSITION + 1, QStringLiteral("60"));
        CPPUNIT_ASSERT_EQUAL(1, g_nBeeps);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.4, shown.sheet.m_arrayMapUnit[1].value(11), 1e-12);
        CPPUNIT_ASSERT(pList->GetItemString(nRow, CPositionTaskPage::COL_FIRST_POSITION + 1).startsWith(u"40"));
        CPPUNIT_ASSERT(pList->GetItemString(nRow, CPositionTaskPage::COL_REST).isEmpty());
        // A cleared cell and a 0 take the task out of the position.
        TypeIntoCell(pList, nRow, CPositionTaskPage::COL_FIRST_POSITION + 1, QString());
        CPPUNIT_ASSERT(!shown.sheet.m_arrayMapUnit[1].contains(11));
        TypeIntoCell(pList, nOther, CPositionTaskPage::COL_FIRST_POSITION, QStringLiteral("25"));
        TypeIntoCell(pList, nOther, CPositionTaskPage::COL_FIRST_POSITION, QStringLiteral("0"));
        CPPUNIT_ASSERT(!shown.sheet.m_arrayMapUnit[0].contains(12));
        CPPUNIT_ASSERT(pList->GetItemString(nOther, CPositionTaskPage::COL_FIRST_POSITION).isEmpty());
        CPPUNIT_ASSERT_EQUAL(1, g_nBeeps);
    }

    void testSplitKindRedisplaysTheSameShares()
    {
        // Task 11 has 16 hours: half of it reads 50 in percent and 8 in hours of effort.
        CDocumentFixture fx;
        fx.BuildProject();
        CShownSheet shown(fx.Main()->GetPackById(10));
        shown.Names({QStringLiteral("East")});
        shown.Next();
        CVelmoraxListCtrlExt* pList = shown.ShareList();
        TypeIntoCell(pList, RowOf(pList, 11), CPositionTaskPage::COL_FIRST_POSITION, QStringLiteral("50"));
        auto* pType =
            dynamic_cast<QComboBox*>(GetDlgItem(shown.sheet.GetTaskPage(), CPositionTaskPage::IDC_TYPE_SPLIT));
        CPPUNIT_ASSERT(pType);
        CPPUNIT_ASSERT_EQUAL(5, pType->count());
        for (int i = 0; i < pType->count(); ++i)
            CPPUNIT_ASSERT(!pType->itemText(i).isEmpty());
        CTask* pTask = fx.Task(11);
        for (const int nType : {2, 3, 0}) {
            pType->setCurrentIndex(nType);
            Pump();
            CPPUNIT_ASSERT_EQUAL(nType, g_settings.TypeSplit.SplitDialog);
            const int nRow = RowOf(pList, 11);
            CPPUNIT_ASSERT(pList->GetItemString(nRow, CPositionTaskPage::COL_FIRST_POSITION) ==
                           pTask->GetSplitValueText(nType, 0.5, false));
            CPPUNIT_ASSERT(pList->GetItemString(nRow, CPositionTaskPage::COL_WHOLE) ==
                           pTask->GetSplitValueText(nType, 1.0, true));
            CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, shown.sheet.m_arrayMapUnit[0].value(11), 1e-12);
        }
    }

    void testPackRowsAreHighlightedAndNotEdited()
    {
        // The main pack: task 13 first, then pack 10 with its tasks one level in.
        CDocumentFixture fx;
        fx.BuildProject();
        CShownSheet shown(fx.Main());
        shown.Names({QStringLiteral("East")});
        shown.Next();
        CVelmoraxListCtrlExt* pList = shown.ShareList();
        CPPUNIT_ASSERT_EQUAL(4, pList->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(qint64(13), qint64(pList->GetItemData(0)));
        CPPUNIT_ASSERT_EQUAL(qint64(-10), qint64(pList->GetItemData(1)));
        CPPUNIT_ASSERT_EQUAL(qint64(11), qint64(pList->GetItemData(2)));
        CPPUNIT_ASSERT(pList->GetItemString(2, 0).startsWith(u' '));
        CPPUNIT_ASSERT(!pList->GetItemString(0, 0).startsWith(u' '));
        const int nColumn = pList->GetDisplayIndex(CPositionTaskPage::COL_FIRST_POSITION);
        CPPUNIT_ASSERT_EQUAL(0, pList->GetCellEditMode(1, nColumn));
        CPPUNIT_ASSERT(pList->GetCellEditMode(2, nColumn) != 0);
        COLORREF colourBack = 0x123456;
        COLORREF colourText = 0;
        pList->SetSelectedItem(0);
        pList->m_pfnColorCallback(colourBack, colourText, false, 1, 0, pList->m_pColorContext);
        CPPUNIT_ASSERT_EQUAL(g_settings.colorrefHighlight, colourBack);
        pList->SetSelectedItem(1);
        pList->m_pfnColorCallback(colourBack, colourText, false, 1, 0, pList->m_pColorContext);
        CPPUNIT_ASSERT_EQUAL(SelectedRowColor(g_settings.colorrefHighlight), colourBack);
        colourBack = 0x123456;
        pList->m_pfnColorCallback(colourBack, colourText, false, 2, 0, pList->m_pColorContext);
        CPPUNIT_ASSERT_EQUAL(COLORREF(0x123456), colourBack);
        // The darker shade: luminance 46 lower, at most 160.
        quint8 h = 0, l = 0, s = 0, h2 = 0, l2 = 0, s2 = 0;
        RgbToHls(g_settings.colorrefHighlight, h, l, s);
        RgbToHls(SelectedRowColor(g_settings.colorrefHighlight), h2, l2, s2);
        CPPUNIT_ASSERT(std::abs(int(l2) - std::clamp(int(l) - 46, 0, 160)) <= 1);
    }

    void testBackAndForwardKeepsShares()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CShownSheet shown(fx.Main()->GetPackById(10));
        shown.Names({QStringLiteral("East")});
        shown.Next();
        TypeIntoCell(shown.ShareList(), RowOf(shown.ShareList(), 12), CPositionTaskPage::COL_FIRST_POSITION,
                     QStringLiteral("30"));
        shown.sheet.PressButton(CVelmoraxPropertySheet::PSBTN_BACK);
        Pump();
        shown.Names({QStringLiteral("West")});
        shown.Next();
        CVelmoraxListCtrlExt* pList = shown.ShareList();
        CPPUNIT_ASSERT_EQUAL(6, pList->GetColumnCountExt());
        const int nRow = RowOf(pList, 12);
        CPPUNIT_ASSERT(pList->GetItemString(nRow, CPositionTaskPage::COL_FIRST_POSITION).startsWith(u"30"));
        CPPUNIT_ASSERT(pList->GetItemString(nRow, CPositionTaskPage::COL_FIRST_POSITION + 1).isEmpty());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.3, shown.sheet.m_arrayMapUnit[0].value(12), 1e-12);
    }

    void testFinishBuildsPositionsAsOneStep()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPositionSheetRunner runner;
        IPositionSheetRunner* pPrevious = SetPositionSheetRunner(&runner);
        const int nSavedType = g_settings.TypeSplit.SplitDialog;
        g_settings.TypeSplit.SplitDialog = 0;
        // An undo records the open packs in the view configuration: one empty command and its
        // undo first, so that the bytes compared are those an undo leaves.
        fx.Run(23226, [] {});
        fx.doc.OnEditUndo();
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        bool bDriven = false;
        QTimer::singleShot(0, [&] {
            auto* pSheet = dynamic_cast<CPositionSheet*>(QApplication::activeModalWidget());
            CPPUNIT_ASSERT(pSheet);
            Pump();
            CVelmoraxListCtrlExt* pNames = pSheet->GetPackPage()->GetList();
            TypeIntoCell(pNames, 0, 1, QStringLiteral("East"));
            TypeIntoCell(pNames, 1, 1, QStringLiteral("West"));
            pSheet->PressButton(CVelmoraxPropertySheet::PSBTN_NEXT);
            Pump();
            CVelmoraxListCtrlExt* pShares = pSheet->GetTaskPage()->GetList();
            for (const qint64 nId : {11, 12}) {
                TypeIntoCell(pShares, RowOf(pShares, nId), CPositionTaskPage::COL_FIRST_POSITION, QStringLiteral("50"));
                TypeIntoCell(pShares, RowOf(pShares, nId), CPositionTaskPage::COL_FIRST_POSITION + 1,
                             QStringLiteral("50"));
            }
            bDriven = true;
            pSheet->PressButton(CVelmoraxPropertySheet::PSBTN_FINISH);
        });
        fx.doc.BuildPosition(fx.Main()->GetPackById(10));
        CPPUNIT_ASSERT(bDriven);
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
        CPack* pPack = fx.Main()->GetPackById(10);
        CPPUNIT_ASSERT(pPack->m_tasks.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pPack->m_packs.GetCount());
        CPPUNIT_ASSERT(pPack->m_packs.GetHead()->m_strName == QStringLiteral("East"));
        CPPUNIT_ASSERT(pPack->m_packs.GetTail()->m_strName == QStringLiteral("West"));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pPack->m_packs.GetHead()->m_tasks.GetCount());
        fx.doc.OnEditUndo();
        CPPUNIT_ASSERT(bytes == fx.Bytes());
        g_settings.TypeSplit.SplitDialog = nSavedType;
        SetPositionSheetRunner(pPrevious);
    }

    void testCancelLeavesTheProject()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPositionSheetRunner runner;
        IPositionSheetRunner* pPrevious = SetPositionSheetRunner(&runner);
        const QByteArray bytes = fx.Bytes();
        const qsizetype nUndo = fx.UndoCount();
        for (const bool bOnSharesPage : {false, true}) {
            QTimer::singleShot(0, [&] {
                auto* pSheet = dynamic_cast<CPositionSheet*>(QApplication::activeModalWidget());
                CPPUNIT_ASSERT(pSheet);
                Pump();
                TypeIntoCell(pSheet->GetPackPage()->GetList(), 0, 1, QStringLiteral("East"));
                if (bOnSharesPage) {
                    pSheet->PressButton(CVelmoraxPropertySheet::PSBTN_NEXT);
                    Pump();
                    CVelmoraxListCtrlExt* pShares = pSheet->GetTaskPage()->GetList();
                    TypeIntoCell(pShares, RowOf(pShares, 11), CPositionTaskPage::COL_FIRST_POSITION,
                                 QStringLiteral("50"));
                }
                pSheet->PressButton(CVelmoraxPropertySheet::PSBTN_CANCEL);
            });
            fx.doc.BuildPosition(fx.Main()->GetPackById(10));
            CPPUNIT_ASSERT(bytes == fx.Bytes());
            CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        }
        SetPositionSheetRunner(pPrevious);
    }

    void testRandomSharesAgainstPlainModel()
    {
        // Random share edits in percent against a plain model: a share is cut to what the
        // other positions leave, a share not above 0 removes the entry, the sums stay at most 1.
        CDocumentFixture fx;
        fx.BuildProject();
        CShownSheet shown(fx.Main());
        shown.Names({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        shown.Next();
        CVelmoraxListCtrlExt* pList = shown.ShareList();
        QRandomGenerator random(4711);
        const qint64 arrTasks[] = {11, 12, 13};
        QHash<qint64, double> model[3];
        int nExpectedBeeps = 0;
        for (int nStep = 0; nStep < 120; ++nStep) {
            const qint64 nId = arrTasks[random.bounded(3)];
            const int nPosition = random.bounded(3);
            const int nPercent = random.bounded(10) == 0 ? 0 : random.bounded(1, 90);
            TypeIntoCell(pList, RowOf(pList, nId), CPositionTaskPage::COL_FIRST_POSITION + nPosition,
                         nPercent == 0 && random.bounded(2) ? QString() : QString::number(nPercent));
            double dOthers = 0.0;
            for (int i = 0; i < 3; ++i)
                dOthers += i == nPosition ? 0.0 : model[i].value(nId, 0.0);
            double dShare = nPercent / 100.0;
            if (dShare > 1.0 - dOthers) {
                dShare = 1.0 - dOthers;
                ++nExpectedBeeps;
            }
            if (dShare > 0.0)
                model[nPosition].insert(nId, dShare);
            else
                model[nPosition].remove(nId);
            for (int i = 0; i < 3; ++i) {
                CPPUNIT_ASSERT_EQUAL(model[i].size(), shown.sheet.m_arrayMapUnit[i].size());
                for (auto it = model[i].cbegin(); it != model[i].cend(); ++it)
                    CPPUNIT_ASSERT_DOUBLES_EQUAL(it.value(), shown.sheet.m_arrayMapUnit[i].value(it.key(), -1.0),
                                                 1e-12);
            }
            for (const qint64 nTask : arrTasks) {
                double dSum = 0.0;
                for (int i = 0; i < 3; ++i)
                    dSum += shown.sheet.m_arrayMapUnit[i].value(nTask, 0.0);
                CPPUNIT_ASSERT(dSum <= 1.0 + 1e-12);
            }
        }
        CPPUNIT_ASSERT(nExpectedBeeps > 0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPositionSheetTest, "ShellDialogs");
