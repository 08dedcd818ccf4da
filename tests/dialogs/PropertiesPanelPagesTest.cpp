#include "BaseCalss/capacity/UseTaskItems.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Serial.h"
#include "controls/ListColumnFit.h"
#include "controls/VelmoraxDateTimeCtrl.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "dialogs/PackGeneralPage.h"
#include "dialogs/SerialPage.h"
#include "dialogs/TaskLinksPage.h"
#include "dialogs/UserFieldPage.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"
#include "tests/dialogs/PropertiesPanelFixture.h"

#include <QAbstractButton>
#include <QLabel>

#include <vector>

namespace
{
// The panel on the links page of task 1 (index), the tasks of group (indexes) made an
// incompatibility group first.
void ShowLinksPage(CPanelProject& p, const std::vector<int>& group)
{
    if (!group.empty()) {
        auto* pGroup = new CIncompatibl;
        for (const int n : group)
            pGroup->AddTask(p.Task(n));
        p.Root()->m_incompatibls.AddTail(pGroup);
    }
    p.fx.RetakePanel();
    p.pDoc->DialogTask(p.Task(1));
    p.Panel()->SetActivePage(p.Panel()->GetSheet()->GetPageIndex(p.Panel()->GetTaskLinksPage()));
}

// A finish-start link held by the root, as the link tool leaves it.
CSerial* AddLink(CPack* pRoot, CTask* pStart, CTask* pFinish, int nType = 0)
{
    auto* pSerial = new CSerial(pStart, pFinish, nType);
    pRoot->m_serials.AddTail(pSerial);
    return pSerial;
}

CSerial* FirstLink(CPack* pRoot)
{
    return pRoot->m_serials.IsEmpty() ? nullptr : pRoot->m_serials.GetHead();
}

QList<qint64> Choices(const QComboBox* pCombo)
{
    QList<qint64> values;
    for (int i = 0; i < pCombo->count(); ++i)
        values.append(pCombo->itemData(i).toLongLong());
    return values;
}
} // namespace

// The link, links, user-field and subproject pages of the panel.
class CPropertiesPanelPagesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPropertiesPanelPagesTest);
    CPPUNIT_TEST(testLinkDelayIsStoredInSeconds);
    CPPUNIT_TEST(testLinkDelayOutsideTheTimeRangeIsRefused);
    CPPUNIT_TEST(testLinkPageEnableRules);
    CPPUNIT_TEST(testDelayTypeSwitchedAndBackKeepsTheDelay);
    CPPUNIT_TEST(testLinkCancelChangesNothing);
    CPPUNIT_TEST(testLinkOkEmptiesTheUndoHistory);
    CPPUNIT_TEST(testLinksPageSortsNumbersByValue);
    CPPUNIT_TEST(testLinksPageListsAndGoesToATask);
    CPPUNIT_TEST(testLinksPageOfATaskWithoutLinksIsEmpty);
    CPPUNIT_TEST(testLinksPageShowsItsTitlesWhole);
    CPPUNIT_TEST(testComputedUserFieldIsLockedOnTasks);
    CPPUNIT_TEST(testSortedUserFieldEditWritesTheRightField);
    CPPUNIT_TEST(testSubprojectStartOnTheStep);
    CPPUNIT_TEST(testSchedulingLabelsSayWhatTheModeDoes);
    CPPUNIT_TEST(testPackEditsRescheduleTheTasks);
    CPPUNIT_TEST(testUsePagesAssignmentMovesTheFinish);
    CPPUNIT_TEST_SUITE_END();

public:
    // Hour unit, absolute delay, step 900: 1.5 h is 5400 s, -0.3 h stays -1080 s (no step
    // rounding below zero), 0.3 h (1080 s) goes up to 1800 s.
    void testLinkDelayIsStoredInSeconds()
    {
        const struct {
            const char* pszTyped;
            qint64 nSeconds;
        } cases[] = {{"1.5", 5400}, {"-0.3", -1080}, {"0.3", 1800}, {"2", 7200}};
        for (const auto& c : cases) {
            CPanelProject p(2);
            p.Config().m_nStepTime = 900;
            p.Config().m_nScalePosDuration = 1;
            AddLink(p.Root(), p.Task(0), p.Task(1));
            p.fx.RetakePanel();
            p.pDoc->DialogSerial(FirstLink(p.Root()));
            CPPUNIT_ASSERT_EQUAL(8, p.Panel()->GetType());
            p.Type(CSerialPage::IDC_DELAY, QString::fromLatin1(c.pszTyped));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszTyped, c.nSeconds, p.Panel()->m_serial.m_nDelayTime);
            const QByteArray before = p.Bytes();
            p.PressOk();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszTyped, c.nSeconds, FirstLink(p.Root())->m_nDelayTime);
            CPPUNIT_ASSERT_MESSAGE("the project changed", p.Bytes() != before);
        }
    }

    // A delay whose seconds leave the model's time range: message 24570, the page stays and
    // nothing changes.
    void testLinkDelayOutsideTheTimeRangeIsRefused()
    {
        for (const char* pszTyped : {"1000000000000", "-1000000000000", "10000000"}) {
            CPanelProject p(2);
            p.Config().m_nScalePosDuration = 1;
            AddLink(p.Root(), p.Task(0), p.Task(1))->m_nDelayTime = 3600;
            p.fx.RetakePanel();
            CRecordingMessageBoxPresenter boxes;
            p.pDoc->DialogSerial(FirstLink(p.Root()));
            const QByteArray before = p.Bytes();
            const int nUndo = p.UndoCount();
            p.Type(CSerialPage::IDC_DELAY, QString::fromLatin1(pszTyped));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszTyped, qint64(3600), p.Panel()->m_serial.m_nDelayTime);
            p.PressOk();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszTyped, QStringLiteral("24570"), MessageIds(boxes));
            CPPUNIT_ASSERT_MESSAGE(pszTyped, p.Bytes() == before);
            CPPUNIT_ASSERT_EQUAL(nUndo, p.UndoCount());
            CPPUNIT_ASSERT_EQUAL(8, p.Panel()->GetType());
            CPPUNIT_ASSERT_EQUAL(qint64(3600), FirstLink(p.Root())->m_nDelayTime);
        }
    }

    // Which link and delay types are offered and enabled: a successor with progress, a link
    // to another project, and type 1 only next to exactly one such link.
    void testLinkPageEnableRules()
    {
        CPanelProject p(3);
        CSerial* pLink = AddLink(p.Root(), p.Task(0), p.Task(1));
        p.fx.RetakePanel();
        p.pDoc->DialogSerial(pLink);
        auto* pType = p.Control<QComboBox>(CSerialPage::IDC_TYPE_LINK);
        auto* pDelay = p.Control<QComboBox>(CSerialPage::IDC_TYPE_DELAY);
        CPPUNIT_ASSERT(pType->isEnabled() && pDelay->isEnabled());
        CPPUNIT_ASSERT_MESSAGE("no link of type 1 at either end: not offered", !Choices(pType).contains(1));
        CPPUNIT_ASSERT_EQUAL(3, pDelay->count());

        AddLink(p.Root(), p.Task(0), p.Task(2), 1);
        p.fx.RetakePanel();
        p.pDoc->DialogInfo(0);
        p.pDoc->DialogSerial(pLink);
        CPPUNIT_ASSERT_MESSAGE("one type-1 link leaves the predecessor: offered", Choices(pType).contains(1));

        p.Task(1)->SetPercent(0.5);
        p.fx.RetakePanel();
        p.pDoc->DialogInfo(0);
        p.pDoc->DialogSerial(pLink);
        CPPUNIT_ASSERT_MESSAGE("progress on the successor locks the link type", !pType->isEnabled());
        CPPUNIT_ASSERT(pDelay->isEnabled());
        CPPUNIT_ASSERT_EQUAL((QList<qint64>{0}), Choices(pDelay));

        p.Task(1)->SetPercent(0);
        pLink->m_strStartUuid = QStringLiteral("5b0d1d5e-0000-4000-8000-000000000001");
        pLink->m_strFinishUuid = QStringLiteral("5b0d1d5e-0000-4000-8000-000000000002");
        p.fx.RetakePanel();
        p.pDoc->DialogInfo(0);
        p.pDoc->DialogSerial(pLink);
        CPPUNIT_ASSERT_MESSAGE("another project's link: both locked", !pType->isEnabled() && !pDelay->isEnabled());
        CPPUNIT_ASSERT_EQUAL((QList<qint64>{0}), Choices(pDelay));
        pLink->m_strStartUuid.clear();
        pLink->m_strFinishUuid.clear();
        p.pDoc->DialogInfo(0);
    }

    // Switching the delay type shows the delay in the new type's unit, and that is the delay
    // from then on: switching back shows the first value again, and OK stores it. Hour unit;
    // the predecessor works Monday and Tuesday, 8 hours a day, so the 72 calendar hours from its
    // finish to Friday evening are 24 working hours.
    void testDelayTypeSwitchedAndBackKeepsTheDelay()
    {
        const struct {
            int nType;
            const char* pszTyped;
            int nOther;
            const char* pszOther;
            qint64 nOtherSeconds;
        } cases[] = {
            {0, "72", 1, "24", 24 * 3600},
            {1, "24", 0, "72", 72 * 3600},
        };
        for (const auto& c : cases) {
            CPanelProject p(2);
            p.Config().m_nStepTime = 900;
            p.Config().m_nScalePosDuration = 1;
            CSerial* pLink = AddLink(p.Root(), p.Task(0), p.Task(1));
            pLink->m_nTypeDelay = c.nType;
            p.fx.RetakePanel();
            p.pDoc->DialogSerial(pLink);
            p.Type(CSerialPage::IDC_DELAY, QString::fromLatin1(c.pszTyped));
            const qint64 nTyped = p.Panel()->m_serial.m_nDelayTime;
            const std::string strCase = c.pszTyped;
            p.Select(CSerialPage::IDC_TYPE_DELAY, c.nOther);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, QString::fromLatin1(c.pszOther),
                                         p.Control<QLineEdit>(CSerialPage::IDC_DELAY)->text());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.nOtherSeconds, p.Panel()->m_serial.m_nDelayTime);
            p.Select(CSerialPage::IDC_TYPE_DELAY, c.nType);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, QString::fromLatin1(c.pszTyped),
                                         p.Control<QLineEdit>(CSerialPage::IDC_DELAY)->text());
            p.PressOk();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.nType, FirstLink(p.Root())->m_nTypeDelay);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nTyped, FirstLink(p.Root())->m_nDelayTime);
        }
    }

    // Cancel on the link page: bytes and undo list as they were; a relative delay of 0 is
    // explained by a bare "%".
    void testLinkCancelChangesNothing()
    {
        CPanelProject p(2);
        CSerial* pLink = AddLink(p.Root(), p.Task(0), p.Task(1));
        pLink->m_nTypeDelay = 2;
        p.fx.RetakePanel();
        p.pDoc->DialogSerial(pLink);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("%"), p.Control<QLabel>(CSerialPage::IDC_METRIC)->text());
        const QByteArray before = p.Bytes();
        p.Type(CSerialPage::IDC_DELAY, QStringLiteral("50"));
        CPPUNIT_ASSERT_EQUAL(0.5, p.Panel()->m_serial.m_dDelayRelative);
        p.PressCancel();
        CPPUNIT_ASSERT(p.Bytes() == before);
        CPPUNIT_ASSERT_EQUAL(0, p.UndoCount());
        CPPUNIT_ASSERT_EQUAL(5, p.Panel()->GetType());
    }

    // A link edited in the panel is applied in one command whose end empties the undo and
    // redo lists: no step before it can be undone afterwards.
    void testLinkOkEmptiesTheUndoHistory()
    {
        CPanelProject p(2);
        CSerial* pLink = AddLink(p.Root(), p.Task(0), p.Task(1));
        p.fx.RetakePanel();
        p.pDoc->DialogTask(p.Task(0));
        p.Type(CSuperDialog::IDC_NAME, QStringLiteral("Footing"));
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(1, p.UndoCount());
        p.pDoc->DialogSerial(pLink);
        const QByteArray before = p.Bytes();
        p.Type(CSerialPage::IDC_DELAY, QStringLiteral("1"));
        p.PressOk();
        CPPUNIT_ASSERT(p.Bytes() != before);
        CPPUNIT_ASSERT(FirstLink(p.Root())->m_nDelayTime > 0);
        CPPUNIT_ASSERT_EQUAL(0, p.UndoCount());
        CPPUNIT_ASSERT_EQUAL(0, int(p.History()->m_listRedo.GetCount()));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Footing"), p.Task(0)->m_strName);
    }

    // The task-number column of all three lists sorts by value both ways: 2, 9, 10, not
    // 10, 2, 9.
    void testLinksPageSortsNumbersByValue()
    {
        CPanelProject p(11);
        CTask* pTask = p.Task(0);
        auto* pGroup = new CIncompatibl;
        pGroup->AddTask(pTask);
        for (const int n : {10, 2, 9}) {
            CTask* pOther = p.Task(n - 1);
            CPPUNIT_ASSERT_EQUAL(QString::number(n), pOther->GetNumberText());
            AddLink(p.Root(), pOther, pTask, 0);
            AddLink(p.Root(), pTask, pOther, 0);
            pGroup->AddTask(pOther);
        }
        p.Root()->m_incompatibls.AddTail(pGroup);
        p.fx.RetakePanel();
        p.pDoc->DialogTask(pTask);
        p.Panel()->SetActivePage(p.Panel()->GetSheet()->GetPageIndex(p.Panel()->GetTaskLinksPage()));
        const struct {
            int nId;
            int nColumn;
        } lists[] = {
            {CTaskLinksPage::IDC_PREVIOUS, 1}, {CTaskLinksPage::IDC_NEXT, 1}, {CTaskLinksPage::IDC_INCOMPATIBLE, 0}};
        for (const auto& l : lists) {
            auto* pList = p.Control<CVelmoraxListCtrlExt>(l.nId);
            CPPUNIT_ASSERT(pList != nullptr);
            CPPUNIT_ASSERT_EQUAL(3, pList->GetRowCount());
            for (const bool bDescending : {false, true}) {
                pList->SortByColumn(l.nColumn, bDescending);
                QStringList numbers;
                for (int nRow = 0; nRow < pList->GetRowCount(); ++nRow)
                    numbers.append(pList->GetItemString(nRow, l.nColumn));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(l.nId),
                                             bDescending ? QStringLiteral("10,9,2") : QStringLiteral("2,9,10"),
                                             numbers.join(QLatin1Char(',')));
            }
        }
    }

    // Every title of the three lists shows whole (the duration's too, which its width alone
    // cuts), with rows and without; the name columns still fill the lists; the duration's tip
    // names its unit.
    void testLinksPageShowsItsTitlesWhole()
    {
        for (const bool bLinks : {true, false}) {
            CPanelProject p(3);
            if (bLinks) {
                AddLink(p.Root(), p.Task(0), p.Task(1), 0);
                AddLink(p.Root(), p.Task(1), p.Task(2), 0);
            }
            ShowLinksPage(p, bLinks ? std::vector<int>{1, 2} : std::vector<int>{});
            p.Settle();
            for (const int nId : {int(CTaskLinksPage::IDC_PREVIOUS), int(CTaskLinksPage::IDC_NEXT),
                                  int(CTaskLinksPage::IDC_INCOMPATIBLE)}) {
                auto* pList = p.Control<CVelmoraxListCtrlExt>(nId);
                CPPUNIT_ASSERT(pList && pList->isVisible());
                const std::string strList = std::to_string(nId) + (bLinks ? " with rows" : " empty");
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strList, bLinks ? 1 : 0, pList->GetRowCount());
                const QFont font = CListColumnFit::HeaderFont(*pList);
                int nTotal = 0;
                for (int nColumn = 0; nColumn < pList->GetColumnCountExt(); ++nColumn) {
                    const int nTitle = CListColumnFit::TitleWidth(pList->GetHeader(), nColumn, font);
                    CPPUNIT_ASSERT_MESSAGE(strList + ": \"" + pList->GetColumn(nColumn)->m_strTitle.toStdString() +
                                               "\" needs " + std::to_string(nTitle) + " px, has " +
                                               std::to_string(pList->GetColumnWidth(nColumn)),
                                           nTitle <= pList->GetColumnWidth(nColumn));
                    nTotal += pList->GetColumnWidth(nColumn);
                }
                CPPUNIT_ASSERT_MESSAGE(strList, nTotal >= pList->viewport()->width() - pList->GetScrollBarReserve());
                const int nDuration = pList->GetColumnCountExt() - 1;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strList, QStringLiteral("Duration [hours]"),
                                             pList->GetHeaderToolText(nDuration + 1));
            }
        }
    }

    // Predecessors twice when linked twice, never the task itself among the incompatible
    // tasks; a double click on a successor shows that task.
    void testLinksPageListsAndGoesToATask()
    {
        CPanelProject p(4);
        AddLink(p.Root(), p.Task(0), p.Task(1), 0);
        AddLink(p.Root(), p.Task(0), p.Task(1), 2);
        AddLink(p.Root(), p.Task(1), p.Task(3), 0);
        ShowLinksPage(p, {1, 2});
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("verknuepfungen"), p.Panel()->GetActivePageKey());
        auto* pPrevious = p.Control<CVelmoraxListCtrlExt>(CTaskLinksPage::IDC_PREVIOUS);
        auto* pNext = p.Control<CVelmoraxListCtrlExt>(CTaskLinksPage::IDC_NEXT);
        auto* pIncompatible = p.Control<CVelmoraxListCtrlExt>(CTaskLinksPage::IDC_INCOMPATIBLE);
        CPPUNIT_ASSERT_EQUAL(2, pPrevious->GetRowCount());
        for (int nRow = 0; nRow < 2; ++nRow)
            CPPUNIT_ASSERT_EQUAL(quint64(p.Task(0)->m_nId), pPrevious->GetItemData(nRow));
        CPPUNIT_ASSERT(pPrevious->GetItemString(0, 0) != pPrevious->GetItemString(1, 0));
        CPPUNIT_ASSERT_EQUAL(1, pNext->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(1, pIncompatible->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(quint64(p.Task(2)->m_nId), pIncompatible->GetItemData(0));
        CPPUNIT_ASSERT_EQUAL(DoubleToText(RoundDouble(double(p.Task(3)->GetDuration()) / 3600.0, 2)),
                             pNext->GetItemString(0, 3));

        pNext->SetSelectedItem(0);
        auto* pPage = dynamic_cast<CTaskLinksPage*>(p.Panel()->GetActivePage());
        CPPUNIT_ASSERT(pPage != nullptr);
        pPage->OnNextTaskDblClick();
        p.Settle();
        CPPUNIT_ASSERT_EQUAL(0, p.Panel()->GetType());
        CPPUNIT_ASSERT(p.Panel()->m_pTask == p.Task(3));
        CPPUNIT_ASSERT_EQUAL(0, p.UndoCount());
    }

    // Going from a task with a predecessor, a successor and a group to one without any
    // leaves the three lists without rows: no row of the task before stays behind, shown
    // or selected.
    void testLinksPageOfATaskWithoutLinksIsEmpty()
    {
        CPanelProject p(4);
        AddLink(p.Root(), p.Task(0), p.Task(1), 0);
        AddLink(p.Root(), p.Task(1), p.Task(2), 0);
        ShowLinksPage(p, {1, 2});
        auto* pPage = dynamic_cast<CTaskLinksPage*>(p.Panel()->GetActivePage());
        CPPUNIT_ASSERT(pPage != nullptr);
        QList<CVelmoraxListCtrlExt*> lists;
        for (const int nId : {CTaskLinksPage::IDC_PREVIOUS, CTaskLinksPage::IDC_NEXT, CTaskLinksPage::IDC_INCOMPATIBLE}) {
            auto* pList = p.Control<CVelmoraxListCtrlExt>(nId);
            CPPUNIT_ASSERT(pList != nullptr);
            CPPUNIT_ASSERT_EQUAL(1, pList->GetItemCount());
            pList->SetSelectedItem(0);
            lists.append(pList);
        }
        p.Panel()->GoToShape(p.Task(3)->m_nId);
        p.Settle();
        CPPUNIT_ASSERT(p.Panel()->m_pTask == p.Task(3));
        CPPUNIT_ASSERT(p.Panel()->GetActivePage() == pPage);
        for (CVelmoraxListCtrlExt* pList : lists) {
            CPPUNIT_ASSERT_EQUAL(0, pList->GetRowCount());
            CPPUNIT_ASSERT_EQUAL(0, pList->GetItemCount());
            CPPUNIT_ASSERT_EQUAL(-1, pList->GetSelectedItem());
        }
    }

    // A "%" in the project's text of field 3 makes it computed: grey and locked on a task,
    // plain and editable on the project; the task's other fields stay editable.
    void testComputedUserFieldIsLockedOnTasks()
    {
        CPanelProject p(1);
        p.Root()->m_strUserFieldName[2] = QStringLiteral("Label");
        p.Root()->m_strUserField.Set(2, QStringLiteral("%name%"));
        p.fx.RetakePanel();
        for (const bool bTask : {true, false}) {
            if (bTask)
                p.pDoc->DialogTask(p.Task(0));
            else
                p.pDoc->DialogPack(p.Root());
            const int nPage = p.Panel()->GetSheet()->GetPageIndex(p.Panel()->GetUserFieldPage());
            p.Panel()->SetActivePage(nPage);
            auto* pPage = dynamic_cast<CUserFieldPage*>(p.Panel()->GetActivePage());
            CPPUNIT_ASSERT(pPage != nullptr);
            auto* pList = p.Control<CVelmoraxListCtrlExt>(CUserFieldPage::IDC_LIST);
            CPPUNIT_ASSERT_EQUAL(20, pList->GetRowCount());
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("%name%"), pList->GetItemString(2, 2));
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("Label"), pList->GetItemString(2, 1));
            for (int nRow = 0; nRow < 20; ++nRow) {
                int nMode = 3;
                pList->m_pfnEditModeCallback(nMode, nRow, 2, pList->m_pEditModeContext);
                COLORREF back = 0xFFFFFF;
                COLORREF text = 0;
                pList->m_pfnColorCallback(back, text, false, nRow, 2, pList->m_pColorContext);
                const bool bLocked = bTask && nRow == 2;
                CPPUNIT_ASSERT_EQUAL(bLocked ? 0 : 3, nMode);
                CPPUNIT_ASSERT_EQUAL(bLocked, text != 0);
            }
            // The name column is editable on the project only.
            CPPUNIT_ASSERT_EQUAL(bTask ? 0 : 3, pList->GetCellEditMode(4, pList->GetDisplayIndex(1)));
        }
    }

    // After sorting by the value column, an edit still writes the field named in the row's
    // number cell; OK applies it as one step.
    void testSortedUserFieldEditWritesTheRightField()
    {
        CPanelProject p(1);
        for (int i = 0; i < 20; ++i)
            p.Task(0)->m_strUserField.Set(i, QStringLiteral("v%1").arg((i * 7) % 20, 2, 10, QLatin1Char('0')));
        p.fx.RetakePanel();
        p.pDoc->DialogTask(p.Task(0));
        p.Panel()->SetActivePage(p.Panel()->GetSheet()->GetPageIndex(p.Panel()->GetUserFieldPage()));
        auto* pPage = dynamic_cast<CUserFieldPage*>(p.Panel()->GetActivePage());
        auto* pList = p.Control<CVelmoraxListCtrlExt>(CUserFieldPage::IDC_LIST);
        pList->SortByColumn(2, true);
        CPPUNIT_ASSERT_MESSAGE("sorting moved the rows", pList->GetItemData(0) != 0);
        int nRow = -1;
        for (int i = 0; i < pList->GetRowCount(); ++i) {
            if (pList->GetItemData(i) == 5)
                nRow = i;
        }
        CPPUNIT_ASSERT(nRow >= 0);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("6"), pList->GetItemString(nRow, 0));
        pList->SetSelectedItem(nRow);
        pList->SetItemString(nRow, 2, QStringLiteral("Checked"));
        pPage->OnUserFieldChange();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Checked"), p.Panel()->m_pTaskCopy->m_strUserField[5]);
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Checked"), p.Task(0)->m_strUserField[5]);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("v08"), p.Task(0)->m_strUserField[4]);
        CPPUNIT_ASSERT_EQUAL(1, p.UndoCount());
    }

    // A fixed subproject's start at 08:10 with a 900-second step is refused with 24590 and
    // the focus on the start time; 08:15 is applied as one step.
    void testSubprojectStartOnTheStep()
    {
        CPanelProject p(1);
        p.Config().m_nStepTime = 900;
        CPack* pRoot = p.Root();
        pRoot->NewPack(pRoot, 2, QPoint(), pRoot->m_timeStart, pRoot->m_timeStart + 2 * CPanelProject::nDaySeconds);
        pRoot->RebuildTime(3, true);
        p.fx.RetakePanel();
        p.History()->ClearUndo();
        CPack* pSub = pRoot->m_packs.GetHead();
        pSub->m_bFixTime = 0;
        p.fx.RetakePanel();
        p.pDoc->DialogPack(pSub);
        CPPUNIT_ASSERT_EQUAL(2, p.Panel()->GetType());
        CPPUNIT_ASSERT(!p.Control<QWidget>(CPackGeneralPage::IDC_START_TIME)->isEnabled());
        p.Click(CPackGeneralPage::IDC_FIX_TIME);
        CPPUNIT_ASSERT_MESSAGE("fixing enables the times",
                               p.Control<QWidget>(CPackGeneralPage::IDC_START_TIME)->isEnabled());
        const qint64 tDay =
            pSub->m_timeStart - pSub->m_timeStart % CPanelProject::nDaySeconds + CPanelProject::nDaySeconds;
        p.Control<CVelmoraxDateTimeCtrl>(CPackGeneralPage::IDC_START_DATE)->SetTime(tDay);
        auto* pStart = p.Control<CVelmoraxDateTimeCtrl>(CPackGeneralPage::IDC_START_TIME);
        {
            CRecordingMessageBoxPresenter boxes;
            const QByteArray before = p.Bytes();
            pStart->SetTime(8 * 3600 + 10 * 60);
            p.PressOk();
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("24590"), MessageIds(boxes));
            CPPUNIT_ASSERT(QApplication::focusWidget() == pStart || pStart->isAncestorOf(QApplication::focusWidget()));
            CPPUNIT_ASSERT(p.Bytes() == before);
            CPPUNIT_ASSERT_EQUAL(0, p.UndoCount());
        }
        CRecordingMessageBoxPresenter boxes;
        pStart->SetTime(8 * 3600 + 15 * 60);
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(1, p.UndoCount());
        pSub = p.Root()->m_packs.GetHead();
        CPPUNIT_ASSERT_EQUAL(1, int(pSub->m_bFixTime));
        CPPUNIT_ASSERT_EQUAL(tDay + 8 * 3600 + 15 * 60, pSub->m_timeStart);
    }

    // The project's scheduling choice reads against the stored mode: mode 0 balances over the
    // resources' calendars and offers dynamic redistribution beneath it; mode 1 schedules by
    // the calendar alone and switches redistribution off.
    void testSchedulingLabelsSayWhatTheModeDoes()
    {
        CPanelProject p(1);
        CRecordingMessageBoxPresenter boxes(IDNO);
        auto checkedText = [&p] {
            for (int nId :
                 {int(CPackGeneralPage::IDC_SCHEDULING_RESOURCES), int(CPackGeneralPage::IDC_SCHEDULING_CALENDAR)}) {
                if (auto* pButton = p.Control<QAbstractButton>(nId); pButton && pButton->isChecked())
                    return pButton->text();
            }
            return QString();
        };
        for (const int nMode : {0, 1}) {
            const std::string name = "mode " + std::to_string(nMode);
            p.Root()->m_bTrustedScheduling = nMode;
            p.fx.RetakePanel();
            p.pDoc->DialogPack(p.Root());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 1, p.Panel()->GetType());
            const QString strChecked = checkedText();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, nMode == 0,
                                         strChecked.contains(QStringLiteral("resource"), Qt::CaseInsensitive));
            CPPUNIT_ASSERT_MESSAGE(name, strChecked.contains(QStringLiteral("calendar"), Qt::CaseInsensitive));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, nMode == 0,
                                         p.Control<QWidget>(CPackGeneralPage::IDC_REDISTRIBUTION)->isEnabled());
        }
        // Redistribution stands beneath the resource-driven choice, indented.
        const QRect rectResources = p.Control<QWidget>(CPackGeneralPage::IDC_SCHEDULING_RESOURCES)->geometry();
        const QRect rectRedistribution = p.Control<QWidget>(CPackGeneralPage::IDC_REDISTRIBUTION)->geometry();
        const QRect rectCalendar = p.Control<QWidget>(CPackGeneralPage::IDC_SCHEDULING_CALENDAR)->geometry();
        CPPUNIT_ASSERT(rectResources.bottom() < rectRedistribution.top());
        CPPUNIT_ASSERT(rectRedistribution.bottom() < rectCalendar.top());
        CPPUNIT_ASSERT(rectRedistribution.left() > rectResources.left());
        // Choosing the resources by mouse stores mode 0 with redistribution.
        QTest::mouseClick(p.Control<QAbstractButton>(CPackGeneralPage::IDC_SCHEDULING_RESOURCES), Qt::LeftButton);
        CPPUNIT_ASSERT(p.Control<QWidget>(CPackGeneralPage::IDC_REDISTRIBUTION)->isEnabled());
        QTest::mouseClick(p.Control<QAbstractButton>(CPackGeneralPage::IDC_REDISTRIBUTION), Qt::LeftButton);
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL(0, int(p.Root()->m_bTrustedScheduling));
        CPPUNIT_ASSERT_EQUAL(1, int(p.Root()->m_bRedistributionDynamic));
    }

    // An OK that changes what the schedule rests on moves the tasks at once: a subproject's
    // own calendar changed or set back to the inherited one, the project's step time,
    // scheduling mode or redistribution. The subproject works on "Early" (06:00-14:00) and
    // its task inherits it; where the edit leaves the calendar alone, the subproject was
    // put on "Quarter" behind the schedule's back, so that only a reschedule moves the task.
    // A name alone moves nothing.
    void testPackEditsRescheduleTheTasks()
    {
        enum EEdit { editCalendar, editStep, editTrusted, editRedistribution, editName };
        const struct {
            const char* name;
            bool bSubproject; // the subproject's panel, else the project's
            EEdit edit;
            qint64 nCalendar; // the calendar chosen, for editCalendar
            bool bMoves;
        } cases[] = {
            {"own calendar to another", true, editCalendar, 3, true},
            {"own calendar to inherited", true, editCalendar, 0, true},
            {"step time", false, editStep, 0, true},
            {"calendar scheduling", false, editTrusted, 0, true},
            {"redistribution", false, editRedistribution, 0, true},
            {"the name alone", true, editName, 0, false},
        };
        constexpr int nEarly = 2;
        constexpr int nQuarter = 3;
        for (const auto& c : cases) {
            CPanelProject p(0);
            CRecordingMessageBoxPresenter boxes(IDNO);
            CPack* pRoot = p.Root();
            CPack* pSub =
                pRoot->NewPack(pRoot, 1, QPoint(), pRoot->m_timeStart, pRoot->m_timeStart + CPanelProject::nDaySeconds);
            pSub->NewTask(pSub, 1, QPoint(), pRoot->m_timeStart, 0, 3 * 8 * 3600, false, 0);
            pSub->m_nCalendarId = nEarly;
            pRoot->Rebuild(false);
            CPPUNIT_ASSERT_MESSAGE(c.name, pRoot->GetCalendarId(true) != nEarly);
            if (c.edit != editCalendar)
                pSub->m_nCalendarId = nQuarter;
            const qint64 tBefore = pSub->m_tasks.GetHead()->m_timeFinish;
            p.fx.RetakePanel();
            p.pDoc->DialogPack(c.bSubproject ? pSub : pRoot);
            switch (c.edit) {
            case editCalendar:
                p.Select(CPackGeneralPage::IDC_CALENDAR, c.nCalendar);
                break;
            case editStep: {
                const qint64 nStep = p.Config().m_nStepTime == 300 ? 600 : 300;
                p.Select(CPackGeneralPage::IDC_STEP, nStep);
                break;
            }
            case editTrusted:
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 0, int(pRoot->m_bTrustedScheduling));
                QTest::mouseClick(p.Control<QAbstractButton>(CPackGeneralPage::IDC_SCHEDULING_CALENDAR),
                                  Qt::LeftButton);
                break;
            case editRedistribution:
                QTest::mouseClick(p.Control<QAbstractButton>(CPackGeneralPage::IDC_REDISTRIBUTION), Qt::LeftButton);
                break;
            case editName:
                p.Type(CSuperDialog::IDC_NAME, QStringLiteral("Quay"));
                break;
            }
            p.PressOk();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 1, p.UndoCount());
            pRoot = p.Root();
            const qint64 tAfter = pRoot->m_packs.GetHead()->m_tasks.GetHead()->m_timeFinish;
            // Where a full schedule of the project as it now stands puts the task.
            pRoot->Rebuild(false);
            const qint64 tScheduled = pRoot->m_packs.GetHead()->m_tasks.GetHead()->m_timeFinish;
            CPPUNIT_ASSERT_MESSAGE(c.name, tScheduled != tBefore);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bMoves ? tScheduled : tBefore, tAfter);
        }
    }

    // An employee given to a task on the use pages: under a fixed effort the task gets the
    // duration the employee's efficiency gives and ends when that duration says; under a
    // fixed duration it keeps both.
    void testUsePagesAssignmentMovesTheFinish()
    {
        constexpr int nEmployee = 1102; // efficiency 1.2
        for (const int nTypeFixed : {0, 1}) {
            const std::string name = "fixing type " + std::to_string(nTypeFixed);
            CPanelProject p(1);
            CRecordingMessageBoxPresenter boxes(IDYES);
            CTask* pTask = p.Task(0);
            pTask->GetResource().SetTypeFixed(nTypeFixed);
            pTask->SetLabourIntensity(16 * 3600);
            p.Root()->RebuildTime(3, true);
            p.fx.RetakePanel();
            const qint64 nDuration = pTask->GetDuration();
            const qint64 tFinish = pTask->m_timeFinish;
            p.pDoc->DialogUseTasks(2, nEmployee);
            CUseTaskItems* pItems = p.Panel()->GetUseTaskItems();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, qsizetype(1), pItems->m_items.size());
            pItems->m_items.front()->SetAssigned(2, nEmployee, true);
            p.PressOk();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 1, p.UndoCount());
            pTask = p.Task(0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, qsizetype(1), pTask->GetResource().GetResourceVirtuals(2).GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, nTypeFixed == 0, pTask->GetDuration() == nDuration);
            // The finish its duration gives from its start.
            CTask placed;
            placed.CShape::Copy(*pTask);
            placed.GetResource().Copy(pTask->GetResource());
            placed.ChangeStartTime(pTask->m_timeStart);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, placed.m_timeFinish, pTask->m_timeFinish);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(name, nTypeFixed == 0, pTask->m_timeFinish == tFinish);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPropertiesPanelPagesTest, "PropertiesPanel");
