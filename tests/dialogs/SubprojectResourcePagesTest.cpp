#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "controls/IconEditListCtrlExt.h"
#include "dialogs/EnabledListCache.h"
#include "dialogs/PackMachinePage.h"
#include "dialogs/PackMachineRolePage.h"
#include "dialogs/PackTeamPage.h"
#include "dialogs/SelectTaskDialog.h"
#include "foundation/Settings.h"
#include "tests/dialogs/PropertiesPanelFixture.h"
#include "tests/dialogs/SharedResourcePool.h"

#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>

namespace
{
// The project: subproject 1 with the tasks 1.1, 1.2 and 1.3, then the tasks 2 and 3 of the
// project itself; the pool of SharedResourcePoolXml.
class CSubprojectProject : public CPanelProject
{
public:
    CSubprojectProject() : CPanelProject(0)
    {
        CPack* pRoot = Root();
        const qint64 t = pRoot->GetStartTime();
        pSub = pRoot->NewPack(pRoot, 1, QPoint(), t, t + 10 * nDaySeconds);
        for (int n = 0; n < 3; ++n)
            pSub->NewTask(pRoot, n + 1, QPoint(), t, t + 2 * nDaySeconds, 2 * nDaySeconds, false, 0);
        for (int n = 0; n < 2; ++n)
            pRoot->NewTask(pRoot, n + 2, QPoint(), t, t + 2 * nDaySeconds, 2 * nDaySeconds, false, 0);
        pRoot->RebuildTime(3, true);
        CPPUNIT_ASSERT(g_reference.m_pXmlDocument.LoadXml(SharedResourcePoolXml()));
        g_reference.BuildCaches();
        Panel()->ClearResource();
        History()->ClearUndo();
        History()->ClearRedo();
    }
    ~CSubprojectProject() { CEnabledListCache::ClearAll(); }

    // Shows the pack in the panel with the shared-resource page of the kind active.
    CPackResourcePage* Open(CPack* pPack, int nKind) const
    {
        fx.RetakePanel();
        pDoc->DialogPack(pPack);
        Settle();
        CPackResourcePage* pPage = Panel()->GetPackResourcePage(nKind);
        const int nIndex = Panel()->GetSheet()->GetPageIndex(pPage);
        CPPUNIT_ASSERT_MESSAGE("the page is in the panel", nIndex >= 0);
        Panel()->SetActivePage(nIndex);
        Settle();
        CPPUNIT_ASSERT(Panel()->GetActivePage() == pPage);
        return pPage;
    }
    CPack* Copy() const { return Panel()->m_pPackCopy; }
    CTask* SubTask(int n) const { return pSub->m_tasks.GetAt(pSub->m_tasks.FindIndex(n)); }

    CPack* pSub = nullptr;
};

QList<int> Ids(const CResourceShareds& list)
{
    QList<int> ids;
    for (const CResourceShared* pEntry : list)
        ids.append(pEntry->GetId());
    return ids;
}

QString Numbers(const CTasks& tasks)
{
    QStringList parts;
    for (const CTask* pTask : tasks)
        parts.append(pTask->GetNumberText());
    return parts.join(QLatin1Char(';'));
}

int FindRow(const CVelmoraxListCtrlExt& list, qint64 nData)
{
    for (int nRow = 0; nRow < list.GetRowCount(); ++nRow) {
        if (qint64(list.GetItemData(nRow)) == nData)
            return nRow;
    }
    return -1;
}

// A double click on the pool row of the record, as the list reports it.
void AddById(CPackResourcePage* pPage, int nId)
{
    CVelmoraxListCtrlExt* pEnable = pPage->GetEnableList();
    const int nRow = FindRow(*pEnable, nId);
    CPPUNIT_ASSERT_MESSAGE(qPrintable(QStringLiteral("pool row %1").arg(nId)), nRow >= 0);
    pEnable->SetSelectedItem(nRow);
    pEnable->Notify(CVelmoraxListCtrlExt::LVEN_LBUTTONDBLCLK);
    CPanelProject::Settle();
}

// Space on the selected row.
void RemoveRow(CPackResourcePage* pPage, int nRow)
{
    CVelmoraxListCtrlExt* pSelected = pPage->GetSelectedList();
    pSelected->SetSelectedItem(nRow);
    pSelected->Notify(CVelmoraxListCtrlExt::LVEN_SPACE);
    CPanelProject::Settle();
}

// Types into a cell of the selected list and ends the edit, as a user does.
void EditCell(CPackResourcePage* pPage, int nRow, int nColumn, const QString& strText)
{
    CVelmoraxListCtrlExt* pSelected = pPage->GetSelectedList();
    pSelected->SetSelectedItem(nRow);
    pSelected->EditCell(nRow, pSelected->GetDisplayIndex(nColumn));
    CVelmoraxListCtrlExt::CColumn* pColumn = pSelected->GetEditingColumn();
    CPPUNIT_ASSERT_MESSAGE("the cell opens an editor", pColumn && pColumn->GetEditorWnd());
    auto* pEdit = qobject_cast<QLineEdit*>(pColumn->GetEditorWnd());
    if (!pEdit)
        pEdit = pColumn->GetEditorWnd()->findChild<QLineEdit*>();
    CPPUNIT_ASSERT(pEdit);
    pEdit->selectAll();
    QTest::keyClicks(pEdit, strText);
    pSelected->EndEdit(true);
    CPanelProject::Settle();
}

// Opens the task cell's editor, presses its button and ticks the tasks with these numbers
// in the task picker (OK), or cancels the picker; then ends the edit.
void ChooseTasks(CPackResourcePage* pPage, int nRow, int nColumn, const QStringList& numbers, bool bOk = true)
{
    CVelmoraxListCtrlExt* pSelected = pPage->GetSelectedList();
    pSelected->SetSelectedItem(nRow);
    pSelected->EditCell(nRow, pSelected->GetDisplayIndex(nColumn));
    auto* pColumn = dynamic_cast<CVelmoraxListCtrlExt::CColumnCustom*>(pSelected->GetEditingColumn());
    CPPUNIT_ASSERT_MESSAGE("the task cell opens its button editor", pColumn != nullptr);
    bool bShown = false;
    QTimer::singleShot(0, [&] {
        auto* pDialog = dynamic_cast<CSelectTaskDialog*>(QApplication::activeModalWidget());
        CPPUNIT_ASSERT(pDialog);
        bShown = true;
        for (int i = 0; i < pDialog->m_tasks.size(); ++i)
            pDialog->m_arrSelect[i] = numbers.contains(pDialog->m_tasks[i]->GetNumberText()) ? 1 : 0;
        pDialog->EndDialog(bOk ? 1 : 2);
    });
    pColumn->OnButton();
    CPPUNIT_ASSERT_MESSAGE("the task picker was shown", bShown);
    pSelected->EndEdit(true);
    CPanelProject::Settle();
}

CResourceShared* Share(CPack* pPack, int nKind, int nId, int nQuantity, double dShare, const QList<CTask*>& tasks)
{
    auto* pEntry = new CResourceShared(nId, nQuantity, dShare);
    for (CTask* pTask : tasks)
        pEntry->GetTasks().AddTail(pTask);
    CPackResourcePage::InsertById(pPack->GetResourceShareds(nKind), pEntry);
    return pEntry;
}

QList<int> EnabledIds(CPackResourcePage* pPage)
{
    QList<int> ids;
    CVelmoraxListCtrlExt* pEnable = pPage->GetEnableList();
    for (int nRow = 0; nRow < pEnable->GetRowCount(); ++nRow)
        ids.append(int(qint64(pEnable->GetItemData(nRow))));
    std::sort(ids.begin(), ids.end());
    return ids;
}
} // namespace

template <> struct CppUnit::assertion_traits<QList<int>> {
    static bool equal(const QList<int>& x, const QList<int>& y) { return x == y; }
    static std::string toString(const QList<int>& x)
    {
        QStringList parts;
        for (int n : x)
            parts.append(QString::number(n));
        return "[" + parts.join(QLatin1Char(',')).toStdString() + "]";
    }
};

// The pages on which a project or subproject names its preferred teams and the machine roles
// and machines its tasks share.
class CSubprojectResourcePagesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSubprojectResourcePagesTest);
    CPPUNIT_TEST(testInsertByIdOrder);
    CPPUNIT_TEST(testShareTexts);
    CPPUNIT_TEST(testReadTaskCell);
    CPPUNIT_TEST(testAddingKeepsIdOrderAndRemovingLeavesPool);
    CPPUNIT_TEST(testRoleCellsWriteTheEntry);
    CPPUNIT_TEST(testTaskPickerFillsTheCell);
    CPPUNIT_TEST(testNewMachineTakesItsRolesShareAndTasks);
    CPPUNIT_TEST(testBalanceAndTickFollowTheMachines);
    CPPUNIT_TEST(testEntryWithoutTasksIsRefused);
    CPPUNIT_TEST(testOkIsOneStepCancelKeepsTheBytes);
    CPPUNIT_TEST(testTeamsOnceAndTheTeamFilter);
    CPPUNIT_TEST(testPageTableAndTabImages);
    CPPUNIT_TEST(testRandomEditsAgainstAPlainModel);
    CPPUNIT_TEST_SUITE_END();

public:
    // Ids 7, 3, 5 in this order give 3, 5, 7; a second 5 goes after the first.
    void testInsertByIdOrder()
    {
        CResourceShareds list;
        QList<CResourceShared*> made;
        for (const int nId : {7, 3, 5, 5, 9, 1}) {
            made.append(new CResourceShared(nId, 1, 1.0));
            CPackResourcePage::InsertById(list, made.last());
        }
        CPPUNIT_ASSERT_EQUAL((QList<int>{1, 3, 5, 5, 7, 9}), Ids(list));
        CPPUNIT_ASSERT(list.GetAt(list.FindIndex(2)) == made[2]);
        CPPUNIT_ASSERT(list.GetAt(list.FindIndex(3)) == made[3]);
        list.DeleteAll();
    }

    // A share below 1.0 never reads 100: 0.99996 reads 99.9, 1.0 reads 100.
    void testShareTexts()
    {
        static const struct {
            double dShare;
            const char* pszWhole;
            const char* pszOneDecimal;
        } cases[] = {
            {0.99996, "99", "99.9"}, {1.0, "100", "100"}, {0.5, "50", "50"},    {0.996, "99", "99.6"},
            {0.125, "13", "12.5"},   {0.0001, "0", "0"},  {1.25, "125", "125"},
        };
        for (const auto& c : cases) {
            const std::string strCase = std::to_string(c.dShare);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, QString::fromLatin1(c.pszWhole),
                                         CPackResourcePage::ShareText(c.dShare, 0));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, QString::fromLatin1(c.pszOneDecimal),
                                         CPackResourcePage::ShareText(c.dShare, 1));
        }
    }

    // Parts are matched exactly against the number texts, up to the first empty part;
    // unknown parts are dropped.
    void testReadTaskCell()
    {
        CSubprojectProject p;
        CTasks candidates;
        CPackResourcePage::GetCandidateTasks(p.Root(), candidates);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("2;3;1.1;1.2;1.3"), Numbers(candidates));
        static const struct {
            const char* pszCell;
            const char* pszTasks;
        } cases[] = {
            {"1.2;3", "1.2;3"}, {"3;1.2", "3;1.2"}, {"1.2;9;2", "1.2;2"}, {"1.2;;3", "1.2"},
            {"", ""},           {"1.", ""},         {" 1.2", ""},         {"1.1;1.1", "1.1;1.1"},
        };
        for (const auto& c : cases) {
            CTasks tasks;
            tasks.AddTail(candidates.GetHead());
            CPackResourcePage::ReadTaskCell(QString::fromLatin1(c.pszCell), candidates, tasks);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszCell, QString::fromLatin1(c.pszTasks), Numbers(tasks));
        }
    }

    // Adding 1007, 1003, 1005 on the machine-role page gives 1003, 1005, 1007 and selects the
    // new row; a second 1005 goes after the first. Removing leaves the pool list as it was.
    void testAddingKeepsIdOrderAndRemovingLeavesPool()
    {
        CSubprojectProject p;
        CPackResourcePage* pPage = p.Open(p.pSub, 4);
        const QList<int> pool = EnabledIds(pPage);
        CPPUNIT_ASSERT_EQUAL((QList<int>{1001, 1002, 1003, 1005, 1007}), pool);
        for (const int nId : {1007, 1003, 1005})
            AddById(pPage, nId);
        const CResourceShareds& list = p.Copy()->GetResourceShareds(4);
        CPPUNIT_ASSERT_EQUAL((QList<int>{1003, 1005, 1007}), Ids(list));
        CPPUNIT_ASSERT_EQUAL(1, pPage->GetSelectedList()->GetSelectedItem());
        CResourceShared* pFirstFive = list.GetAt(list.FindIndex(1));
        AddById(pPage, 1005);
        CPPUNIT_ASSERT_EQUAL((QList<int>{1003, 1005, 1005, 1007}), Ids(list));
        CPPUNIT_ASSERT(list.GetAt(list.FindIndex(1)) == pFirstFive);
        CPPUNIT_ASSERT_EQUAL(2, pPage->GetSelectedList()->GetSelectedItem());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1.005"), pPage->GetSelectedList()->GetItemString(2, 0));
        // New roles need one machine of their role at the full share.
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1"), pPage->GetSelectedList()->GetItemString(0, 4));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("100"), pPage->GetSelectedList()->GetItemString(0, 5));
        while (pPage->GetSelectedList()->GetRowCount() > 0)
            RemoveRow(pPage, 0);
        CPPUNIT_ASSERT(list.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(pool, EnabledIds(pPage));
        // A notification without a row does nothing.
        pPage->GetSelectedList()->SetSelectedItem(-1);
        pPage->GetSelectedList()->Notify(CVelmoraxListCtrlExt::LVEN_SPACE);
        CPPUNIT_ASSERT(list.IsEmpty());
    }

    // Count, share and notes cells go into the entry; 250 in a share cell is limited to 100,
    // 50 stores 0.5 and the row reads 50.
    void testRoleCellsWriteTheEntry()
    {
        CSubprojectProject p;
        CPackResourcePage* pPage = p.Open(p.pSub, 4);
        AddById(pPage, 1002);
        CResourceShared* pEntry = p.Copy()->GetResourceShareds(4).GetHead();
        EditCell(pPage, 0, CPackMachineRolePage::COL_COUNT, QStringLiteral("3"));
        CPPUNIT_ASSERT_EQUAL(3, pEntry->GetQuantity());
        EditCell(pPage, 0, CPackMachineRolePage::COL_SHARE, QStringLiteral("50"));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, pEntry->GetUtilization(), 1e-12);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("50"), pPage->GetSelectedList()->GetItemString(0, 5));
        EditCell(pPage, 0, CPackMachineRolePage::COL_SHARE, QStringLiteral("250"));
        CPPUNIT_ASSERT_MESSAGE("the share stays within 100 %", pEntry->GetUtilization() <= 1.0);
        // Neither a negative share nor a count below one gets into the entry.
        EditCell(pPage, 0, CPackMachineRolePage::COL_SHARE, QStringLiteral("-5"));
        CPPUNIT_ASSERT_MESSAGE("no negative share", pEntry->GetUtilization() > 0.0);
        EditCell(pPage, 0, CPackMachineRolePage::COL_COUNT, QStringLiteral("0"));
        CPPUNIT_ASSERT_MESSAGE("at least one machine", pEntry->GetQuantity() >= 1);
        pPage->GetSelectedList()->ToggleColumnVisible(CPackMachineRolePage::COL_NOTES);
        EditCell(pPage, 0, CPackMachineRolePage::COL_NOTES, QStringLiteral("night shift"));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("night shift"), pEntry->GetNotes());
        // The live pack waits for OK.
        CPPUNIT_ASSERT(p.pSub->GetResourceShareds(4).IsEmpty());
    }

    // The task picker offers the shown pack's tasks; ticking 1.1 and 1.3 gives "1.1;1.3" and
    // the entry exactly these tasks; ticking none empties both; Cancel keeps the cell.
    void testTaskPickerFillsTheCell()
    {
        CSubprojectProject p;
        CPackResourcePage* pPage = p.Open(p.pSub, 4);
        AddById(pPage, 1001);
        CResourceShared* pEntry = p.Copy()->GetResourceShareds(4).GetHead();
        const int nColumn = CPackMachineRolePage::COL_TASKS;
        ChooseTasks(pPage, 0, nColumn, {QStringLiteral("1.3"), QStringLiteral("1.1")});
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1.1;1.3"), pPage->GetSelectedList()->GetItemString(0, nColumn));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1.1;1.3"), Numbers(pEntry->GetTasks()));
        CPPUNIT_ASSERT(pEntry->GetTasks().GetHead() == p.SubTask(0));
        ChooseTasks(pPage, 0, nColumn, {QStringLiteral("1.2")}, false);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1.1;1.3"), Numbers(pEntry->GetTasks()));
        ChooseTasks(pPage, 0, nColumn, {});
        CPPUNIT_ASSERT_EQUAL(QString(), pPage->GetSelectedList()->GetItemString(0, nColumn));
        CPPUNIT_ASSERT(pEntry->GetTasks().IsEmpty());
    }

    // A machine of a role the pack shares at 0.5 with tasks 1.1 and 1.2 gets share 50 and
    // "1.1;1.2"; a machine of a role the pack does not share gets 100 and no tasks.
    void testNewMachineTakesItsRolesShareAndTasks()
    {
        CSubprojectProject p;
        Share(p.pSub, 4, 1001, 1, 0.5, {p.SubTask(0), p.SubTask(1)});
        CPackResourcePage* pPage = p.Open(p.pSub, 5);
        CVelmoraxListCtrlExt* pSelected = pPage->GetSelectedList();
        // The private row of the role is ticked: the pool list offers its machines only.
        CPPUNIT_ASSERT_EQUAL((QList<int>{101, 102}), EnabledIds(pPage));
        AddById(pPage, 101);
        const CResourceShared* pLaser = p.Copy()->GetResourceShareds(5).GetHead();
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, pLaser->GetUtilization(), 1e-12);
        CPPUNIT_ASSERT_EQUAL(0, pLaser->GetQuantity());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1.1;1.2"), Numbers(pLaser->GetTasks()));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("50"), pSelected->GetItemString(0, CPackMachinePage::COL_SHARE));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1.1;1.2"), pSelected->GetItemString(0, CPackMachinePage::COL_TASKS));
        CPPUNIT_ASSERT_EQUAL(QString(), pSelected->GetItemString(0, CPackMachinePage::COL_FREE));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Laser"), pSelected->GetItemString(0, 1));
        // Untick the role: the whole pool is offered.
        pPage->GetPrivateList()->SetSelectedItem(0);
        pPage->OnPrivateSetIconFalse();
        CPanelProject::Settle();
        CPPUNIT_ASSERT_EQUAL((QList<int>{101, 102, 201, 301}), EnabledIds(pPage));
        AddById(pPage, 301);
        const CResourceShared* pPress = p.Copy()->GetResourceShareds(5).GetTail();
        CPPUNIT_ASSERT_EQUAL(301, pPress->GetId());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pPress->GetUtilization(), 1e-12);
        CPPUNIT_ASSERT(pPress->GetTasks().IsEmpty());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("100"), pSelected->GetItemString(1, CPackMachinePage::COL_SHARE));
        // A machine that nothing loads is free to the full.
        CVelmoraxListCtrlExt* pEnable = pPage->GetEnableList();
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("100"), pEnable->GetItemString(FindRow(*pEnable, 201), 3));
    }

    // A role with count 2 and one machine shows -1 in the warning colour; a second machine
    // makes it 0 and moves the tick to the next role still short. The same machine twice
    // counts twice.
    void testBalanceAndTickFollowTheMachines()
    {
        CSubprojectProject p;
        Share(p.pSub, 4, 1001, 2, 1.0, {p.SubTask(0)});
        Share(p.pSub, 4, 1002, 1, 1.0, {p.SubTask(1)});
        Share(p.pSub, 5, 101, 0, 1.0, {p.SubTask(0)});
        CPackResourcePage* pPage = p.Open(p.pSub, 5);
        CIconEditListCtrlExt* pPrivate = pPage->GetPrivateList();
        CPPUNIT_ASSERT_EQUAL(2, pPrivate->GetRowCount());
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("2-100 %"), pPrivate->GetItemString(0, 1));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("-1"), pPrivate->GetItemString(0, 2));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("-1"), pPrivate->GetItemString(1, 2));
        COLORREF colourBack = 0xFFFFFF;
        COLORREF colourText = 0;
        pPrivate->m_pfnColorCallback(colourBack, colourText, false, 0, 2, pPrivate->m_pColorContext);
        CPPUNIT_ASSERT_EQUAL(g_settings.colorrefBGWarning, colourBack);
        CPPUNIT_ASSERT(pPage->IsPrivateTicked(0));
        CPPUNIT_ASSERT(!pPage->IsPrivateTicked(1));
        AddById(pPage, 102);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("0"), pPrivate->GetItemString(0, 2));
        colourBack = 0xFFFFFF;
        pPrivate->m_pfnColorCallback(colourBack, colourText, false, 0, 2, pPrivate->m_pColorContext);
        CPPUNIT_ASSERT_EQUAL(COLORREF(0xFFFFFF), colourBack);
        CPPUNIT_ASSERT(!pPage->IsPrivateTicked(0));
        CPPUNIT_ASSERT(pPage->IsPrivateTicked(1));
        CPPUNIT_ASSERT_EQUAL((QList<int>{201}), EnabledIds(pPage));
        AddById(pPage, 201);
        AddById(pPage, 201);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("1"), pPrivate->GetItemString(1, 2));
        // Removing a machine counts again at once.
        RemoveRow(pPage, 0);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("-1"), pPrivate->GetItemString(0, 2));
    }

    // Saving a machine or machine role without tasks is refused with 25830 and nothing is
    // applied; teams need no tasks.
    void testEntryWithoutTasksIsRefused()
    {
        for (const int nKind : {4, 5, 1}) {
            CSubprojectProject p;
            CPackResourcePage* pPage = p.Open(p.pSub, nKind);
            const QByteArray before = p.Bytes();
            const int nUndo = p.UndoCount();
            AddById(pPage, nKind == 5 ? 301 : 1003);
            CRecordingMessageBoxPresenter boxes;
            p.PressOk();
            if (nKind == 1) {
                CPPUNIT_ASSERT_EQUAL(QString(), MessageIds(boxes));
                CPPUNIT_ASSERT_EQUAL(nUndo + 1, p.UndoCount());
                CPPUNIT_ASSERT_EQUAL((QList<int>{1003}), Ids(p.pSub->GetResourceShareds(1)));
                continue;
            }
            CPPUNIT_ASSERT_EQUAL(QStringLiteral("25830"), MessageIds(boxes));
            CPPUNIT_ASSERT_EQUAL(nUndo, p.UndoCount());
            CPPUNIT_ASSERT(before == p.Bytes());
            CPPUNIT_ASSERT_MESSAGE("the entry stays in the copy", p.Copy()->GetResourceShareds(nKind).GetCount() == 1);
            CPPUNIT_ASSERT(p.Panel()->GetActivePage() == pPage);
        }
    }

    // Add a role, choose its tasks and set its count: OK applies it as one undo step and undo
    // gives the bytes back; the same edits and Cancel leave the bytes.
    void testOkIsOneStepCancelKeepsTheBytes()
    {
        for (const bool bOk : {true, false}) {
            CSubprojectProject p;
            CPackResourcePage* pPage = p.Open(p.pSub, 4);
            const QByteArray before = p.Bytes();
            const int nUndo = p.UndoCount();
            AddById(pPage, 1001);
            ChooseTasks(pPage, 0, CPackMachineRolePage::COL_TASKS, {QStringLiteral("1.2")});
            EditCell(pPage, 0, CPackMachineRolePage::COL_COUNT, QStringLiteral("2"));
            if (bOk) {
                p.PressOk();
                CPPUNIT_ASSERT_EQUAL(nUndo + 1, p.UndoCount());
                const CResourceShareds& live = p.pSub->GetResourceShareds(4);
                CPPUNIT_ASSERT_EQUAL((QList<int>{1001}), Ids(live));
                CPPUNIT_ASSERT_EQUAL(2, live.GetHead()->GetQuantity());
                CPPUNIT_ASSERT(live.GetHead()->GetTasks().GetHead() == p.SubTask(1));
                CPPUNIT_ASSERT(before != p.Bytes());
                p.pDoc->OnEditUndo();
                CPanelProject::Settle();
                CPPUNIT_ASSERT(before == p.Bytes());
            } else {
                p.PressCancel();
                CPPUNIT_ASSERT_EQUAL(nUndo, p.UndoCount());
                CPPUNIT_ASSERT(p.pSub->GetResourceShareds(4).IsEmpty());
                CPPUNIT_ASSERT(before == p.Bytes());
            }
        }
    }

    // A team is listed once. A subproject without teams of its own whose project has teams A
    // and B ticks the machine page's team filter, and the pool list holds only machines of
    // A and B; without teams anywhere the box is cleared and disabled.
    void testTeamsOnceAndTheTeamFilter()
    {
        CSubprojectProject p;
        CPackResourcePage* pTeams = p.Open(p.Root(), 1);
        CPPUNIT_ASSERT_EQUAL((QList<int>{1001, 1002, 1003}), EnabledIds(pTeams));
        AddById(pTeams, 1002);
        AddById(pTeams, 1001);
        AddById(pTeams, 1002);
        CPPUNIT_ASSERT_EQUAL((QList<int>{1001, 1002}), Ids(p.Copy()->GetResourceShareds(1)));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Team A"), pTeams->GetSelectedList()->GetItemString(0, 3));
        CPPUNIT_ASSERT_EQUAL(g_reference.GetCalendarName(1), pTeams->GetSelectedList()->GetItemString(0, 4));
        CPPUNIT_ASSERT(g_reference.GetCalendarName(1).contains(QStringLiteral("Standard")));
        p.PressOk();
        CPPUNIT_ASSERT_EQUAL((QList<int>{1001, 1002}), Ids(p.Root()->GetResourceShareds(1)));

        CPackResourcePage* pMachines = p.Open(p.pSub, 5);
        auto* pBox = dynamic_cast<QAbstractButton*>(::GetDlgItem(pMachines, CBaseResourcePage::IDC_TEAM_FILTER));
        CPPUNIT_ASSERT(pBox);
        CPPUNIT_ASSERT(pBox->isChecked());
        CPPUNIT_ASSERT(pBox->isEnabled());
        CPPUNIT_ASSERT_EQUAL((QList<int>{101, 102, 201}), EnabledIds(pMachines));

        // Only team B on the subproject itself.
        Share(p.pSub, 1, 1002, 0, 0.0, {});
        pMachines = p.Open(p.pSub, 5);
        CPPUNIT_ASSERT_EQUAL((QList<int>{102}), EnabledIds(pMachines));

        // No teams anywhere.
        p.pSub->GetResourceShareds(1).DeleteAll();
        p.Root()->GetResourceShareds(1).DeleteAll();
        pMachines = p.Open(p.pSub, 5);
        pBox = dynamic_cast<QAbstractButton*>(::GetDlgItem(pMachines, CBaseResourcePage::IDC_TEAM_FILTER));
        CPPUNIT_ASSERT(!pBox->isChecked());
        CPPUNIT_ASSERT(!pBox->isEnabled());
        CPPUNIT_ASSERT_EQUAL((QList<int>{101, 102, 201, 301}), EnabledIds(pMachines));
    }

    // The pages answer to their keys of the page table; their tabs show whether the pack
    // has teams, roles (1 without machines, 0 with) and machines.
    void testPageTableAndTabImages()
    {
        CSubprojectProject p;
        CPackResourcePage* pPage = p.Open(p.pSub, 4);
        const QStringList keys = p.Panel()->GetVisiblePageKeys();
        for (const char* pszKey : {"bevorzugte_teams", "gemeinsame_maschinenarten", "gemeinsamer_maschinenpark"})
            CPPUNIT_ASSERT_MESSAGE(pszKey, keys.contains(QString::fromLatin1(pszKey)));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("gemeinsame_maschinenarten"), p.Panel()->GetActivePageKey());
        auto image = [&p](int nKind) {
            return p.Panel()->GetTabImage(p.Panel()->GetSheet()->GetPageIndex(p.Panel()->GetPackResourcePage(nKind)));
        };
        CPPUNIT_ASSERT_EQUAL(999, image(1));
        CPPUNIT_ASSERT_EQUAL(999, image(4));
        CPPUNIT_ASSERT_EQUAL(999, image(5));
        AddById(pPage, 1001);
        CPPUNIT_ASSERT_EQUAL(1, image(4));
        Share(p.Copy(), 5, 101, 0, 1.0, {});
        Share(p.Copy(), 1, 1001, 0, 0.0, {});
        p.Panel()->SetTabImage();
        CPPUNIT_ASSERT_EQUAL(0, image(4));
        CPPUNIT_ASSERT_EQUAL(1, image(5));
        CPPUNIT_ASSERT_EQUAL(1, image(1));
    }

    // Random adds, removes and share edits on the machine-role page keep the copy's list
    // equal to a plain model (ids in ascending order, equal ids in the order added); OK
    // makes one undo step and undo gives the bytes back.
    void testRandomEditsAgainstAPlainModel()
    {
        QRandomGenerator random(20261215);
        const QList<int> pool = {1001, 1002, 1003, 1005, 1007};
        for (int nRound = 0; nRound < 4; ++nRound) {
            CSubprojectProject p;
            CPackResourcePage* pPage = p.Open(p.pSub, 4);
            const QByteArray before = p.Bytes();
            const int nUndo = p.UndoCount();
            struct SModel {
                int nId;
                int nSerial;
                double dShare;
            };
            QList<SModel> model;
            int nSerial = 0;
            for (int nStep = 0; nStep < 20; ++nStep) {
                const int nAction = int(random.bounded(3));
                if (nAction == 0 || model.isEmpty()) {
                    const int nId = pool[int(random.bounded(pool.size()))];
                    AddById(pPage, nId);
                    qsizetype nAt = model.size();
                    for (qsizetype i = 0; i < model.size(); ++i) {
                        if (model[i].nId > nId) {
                            nAt = i;
                            break;
                        }
                    }
                    model.insert(nAt, {nId, ++nSerial, 1.0});
                } else if (nAction == 1) {
                    const int nRow = int(random.bounded(model.size()));
                    RemoveRow(pPage, nRow);
                    model.removeAt(nRow);
                } else {
                    const int nRow = int(random.bounded(model.size()));
                    const int nPercent = 1 + int(random.bounded(100));
                    EditCell(pPage, nRow, CPackMachineRolePage::COL_SHARE, QString::number(nPercent));
                    model[nRow].dShare = nPercent / 100.0;
                }
                const CResourceShareds& list = p.Copy()->GetResourceShareds(4);
                QList<int> ids;
                for (const SModel& m : model)
                    ids.append(m.nId);
                CPPUNIT_ASSERT_EQUAL(ids, Ids(list));
                int nRow = 0;
                for (const CResourceShared* pEntry : list) {
                    CPPUNIT_ASSERT_DOUBLES_EQUAL(model[nRow].dShare, pEntry->GetUtilization(), 1e-12);
                    ++nRow;
                }
                CPPUNIT_ASSERT_EQUAL(int(model.size()), pPage->GetSelectedList()->GetRowCount());
            }
            // Every entry needs a task before OK.
            for (CResourceShared* pEntry : p.Copy()->GetResourceShareds(4))
                pEntry->GetTasks().AddTail(p.SubTask(0));
            if (model.isEmpty())
                continue;
            p.PressOk();
            CPPUNIT_ASSERT_EQUAL(nUndo + 1, p.UndoCount());
            CPPUNIT_ASSERT(before != p.Bytes());
            p.pDoc->OnEditUndo();
            CPanelProject::Settle();
            CPPUNIT_ASSERT(before == p.Bytes());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSubprojectResourcePagesTest, "PropertiesPanel");
