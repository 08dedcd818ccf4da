#include "views/PaneContextMenu.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/pool/TypeResource.h"
#include "controls/Menu.h"
#include "foundation/DateTimeText.h"
#include "tests/AssignmentFixture.h"
#include "tests/PoolCacheFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/views/GanttChartFixture.h"

#include <QAction>
#include <QMenu>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
// The entries of the popup that holds a command: (id, text, enabled) in order.
struct SEntry {
    int nId;
    QString strText;
};

QList<SEntry> EntriesWith(QMenu* pSubMenu, int nCommandId)
{
    QList<SEntry> list;
    QMenu* pPopup = CMenu::FindMenuWithCommand(pSubMenu, nCommandId);
    if (!pPopup)
        return list;
    for (QAction* pAction : pPopup->actions())
        if (const int nId = CMenu::GetCommandId(pAction); nId > 0)
            list.append({nId, pAction->text()});
    return list;
}

// The popup entry (in the submenu) whose popup holds the command.
QAction* PopupEntryOf(QMenu* pSubMenu, int nCommandId)
{
    for (QAction* pAction : pSubMenu->actions())
        if (QMenu* pPopup = pAction->menu(); pPopup && CMenu::FindCommand(pPopup, nCommandId))
            return pAction;
    return nullptr;
}

// The popup entry whose popup held a placeholder that was removed: found by its title.
QAction* PopupEntryTitled(QMenu* pSubMenu, const QString& strTitle)
{
    for (QAction* pAction : pSubMenu->actions())
        if (pAction->menu() && pAction->text() == strTitle)
            return pAction;
    return nullptr;
}

QString TextOf(QMenu* pSubMenu, int nCommandId)
{
    QAction* pAction = CMenu::FindCommand(pSubMenu, nCommandId);
    return pAction ? pAction->text() : QStringLiteral("<missing>");
}

constexpr qint64 nHour = CGanttChartFixture::nHour;
} // namespace

class CPaneContextMenuTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPaneContextMenuTest);
    CPPUNIT_TEST(testTaskMenuListsSplitPointsConflictsAndLinks);
    CPPUNIT_TEST(testSplitConflictsSharedResourcesOnly);
    CPPUNIT_TEST(testSixtyLinksOfferFortyNineBeforeFiftyAfter);
    CPPUNIT_TEST(testProgressCaptionsAndCompletedTask);
    CPPUNIT_TEST(testGroupMenuListsMembers);
    CPPUNIT_TEST(testChooseSubMenu);
    CPPUNIT_TEST(testFormatPercent);
    CPPUNIT_TEST_SUITE_END();

public:
    // Task 11 (Mon 1 Jul 08:00, 16 working hours on the 08-12, 13-17 calendar, employee 1401)
    // pauses at noon and overnight. Task 12 starts inside it with the same employee, task 13
    // inside it without, task 14 exactly at its start: only 12 is a split candidate.
    void testTaskMenuListsSplitPointsConflictsAndLinks()
    {
        CGanttChartFixture fx;
        fx.BuildSmallProject();
        CTask* p11 = fx.Task(11);
        CPack* p10 = fx.Pack(10);
        AddTestAssignment(p11, typeResourceEmployee, 1401, 16 * nHour);
        CTask* p12 = fx.model.AddTask(p10, 12, July2024(1) + 13 * nHour, 4 * nHour);
        AddTestAssignment(p12, typeResourceEmployee, 1401, 4 * nHour);
        fx.model.AddTask(p10, 13, July2024(2) + 8 * nHour, 4 * nHour);
        CTask* p14 = fx.model.AddTask(p10, 14, July2024(1) + 8 * nHour, 4 * nHour);
        AddTestAssignment(p14, typeResourceEmployee, 1401, 4 * nHour);
        CPaneContextMenu menu;
        CPaneContextMenu::SHits hits;
        hits.pTask = p11;
        QMenu* pSub = menu.Build(*fx.Base(), 2, 5, hits);
        CPPUNIT_ASSERT(pSub);

        const QList<SEntry> splits = EntriesWith(pSub, 13000);
        static const char* const arrSplits[] = {"01.07.24 13:00 (25 %)", "02.07.24 08:00 (50 %)",
                                                "02.07.24 13:00 (75 %)"};
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), splits.size());
        for (int i = 0; i < 3; ++i) {
            CPPUNIT_ASSERT_EQUAL(13000 + i, splits[i].nId);
            CPPUNIT_ASSERT_EQUAL(QString::fromLatin1(arrSplits[i]), splits[i].strText);
        }
        const QList<SEntry> conflicts = EntriesWith(pSub, 13100);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), conflicts.size());
        CPPUNIT_ASSERT_EQUAL(13100, conflicts[0].nId);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("01.07.24 13:00 (25 %)"), conflicts[0].strText);

        // 11 has no predecessor: its popup is greyed and empty; its successors 21 (FS), 43 (SF).
        QAction* pEntrance = PopupEntryTitled(pSub, QStringLiteral("Delete a predecessor link"));
        CPPUNIT_ASSERT(pEntrance && !pEntrance->isEnabled());
        CPPUNIT_ASSERT(pEntrance->menu()->actions().isEmpty());
        const QList<SEntry> exits = EntriesWith(pSub, 15050);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), exits.size());
        CPPUNIT_ASSERT_EQUAL(15051, exits[1].nId);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Delete Finish-to-start link to %1").arg(fx.Task(21)->GetNumberName()),
                             exits[0].strText);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Delete Start-to-finish link to %1").arg(fx.Task(43)->GetNumberName()),
                             exits[1].strText);

        // Task 22's predecessor: 21, glued.
        hits.pTask = fx.Task(22);
        pSub = menu.Build(*fx.Base(), 2, 5, hits);
        const QList<SEntry> entrances = EntriesWith(pSub, 15000);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), entrances.size());
        CPPUNIT_ASSERT_EQUAL(
            QStringLiteral("Delete Finish-to-start without delay link from %1").arg(fx.Task(21)->GetNumberName()),
            entrances[0].strText);
        // 14 (08:00-12:00) has no pause and no task starts inside it: both popups greyed.
        hits.pTask = p14;
        pSub = menu.Build(*fx.Base(), 2, 5, hits);
        QAction* pSplitPopup = PopupEntryTitled(pSub, QStringLiteral("Split at a pause"));
        QAction* pConflictPopup = PopupEntryTitled(pSub, QStringLiteral("Split at the start of a task"));
        CPPUNIT_ASSERT(pSplitPopup && !pSplitPopup->isEnabled());
        CPPUNIT_ASSERT(pConflictPopup && !pConflictPopup->isEnabled());
        (void)p12;
    }

    // A task starting inside the task is a split candidate only when it shares one of the
    // task's resources; a resource table counts the task's resources of its own kind alone,
    // never the other resources of that kind in the program's pool.
    void testSplitConflictsSharedResourcesOnly()
    {
        CGanttChartFixture fx;
        fx.BuildSmallProject();
        CTask* p11 = fx.Task(11); // 1 July 08:00 - 2 July 24:00
        CPack* p10 = fx.Pack(10);
        AddTestAssignment(p11, typeResourceEmployee, 1401, 16 * nHour);
        CTask* p12 = fx.model.AddTask(p10, 12, July2024(1) + 13 * nHour, 4 * nHour);
        AddTestAssignment(p12, typeResourceEmployee, 1401, 4 * nHour);
        CTask* p15 = fx.model.AddTask(p10, 15, July2024(1) + 14 * nHour, 4 * nHour);
        AddTestAssignment(p15, typeResourceEmployee, 1101, 4 * nHour);
        CTask* p16 = fx.model.AddTask(p10, 16, July2024(1) + 8 * nHour, 4 * nHour);
        AddTestAssignment(p16, typeResourceEmployee, 1401, 4 * nHour);
        // The program's pool holds both employees.
        const CXmlDocument savedPool = g_reference.m_pXmlDocument;
        g_reference.m_pXmlDocument = LoadPoolCacheFixture()->m_pXmlDocument;
        const struct {
            const char* pszName;
            int nPaneKind;
            QList<qint64> expected;
        } cases[] = {
            {"Gantt", 2, {12}},
            {"employees", 6, {12}},
            {"employee roles", 4, {}},
            {"employee capacity", 12, {}},
        };
        for (const auto& c : cases) {
            QList<qint64> ids;
            for (const CTask* pTask : CPaneContextMenu::CollectSplitConflicts(*fx.Base(), *p11, c.nPaneKind))
                ids.append(pTask->m_nId);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, ids == c.expected);
        }
        g_reference.m_pXmlDocument = savedPool;
    }

    // Sixty successors and sixty predecessors: fifty entries each, the last successor entry
    // 15099 (15100 belongs to the saved views), each naming its own link's task in list order.
    void testSixtyLinksOfferFortyNineBeforeFiftyAfter()
    {
        CGanttChartFixture fx;
        CPack* pMain = fx.Main();
        CTask* pHub = fx.model.AddTask(pMain, 2, July2024(10) + 8 * nHour, 8 * nHour);
        for (int i = 0; i < 60; ++i) {
            CTask* pBefore = fx.model.AddTask(pMain, 100 + i, July2024(1) + 8 * nHour, 8 * nHour);
            CTask* pAfter = fx.model.AddTask(pMain, 200 + i, July2024(15) + 8 * nHour, 8 * nHour);
            fx.model.AddLink(pBefore, pHub);
            fx.model.AddLink(pHub, pAfter);
        }
        CPaneContextMenu menu;
        CPaneContextMenu::SHits hits;
        hits.pTask = pHub;
        QMenu* pSub = menu.Build(*fx.Base(), 2, 5, hits);
        CPPUNIT_ASSERT(pSub);
        const QList<SEntry> exits = EntriesWith(pSub, 15050);
        const QList<SEntry> entrances = EntriesWith(pSub, 15000);
        // Sixty predecessors show 49 entries; the successors fill their fifty ids.
        CPPUNIT_ASSERT_EQUAL(qsizetype(50), exits.size());
        CPPUNIT_ASSERT_EQUAL(qsizetype(49), entrances.size());
        for (int i = 0; i < 50; ++i) {
            CPPUNIT_ASSERT_EQUAL(15050 + i, exits[i].nId);
            CPPUNIT_ASSERT(exits[i].strText.endsWith(fx.Task(200 + i)->GetNumberName()));
        }
        for (int i = 0; i < 49; ++i) {
            CPPUNIT_ASSERT_EQUAL(15000 + i, entrances[i].nId);
            CPPUNIT_ASSERT(entrances[i].strText.endsWith(fx.Task(100 + i)->GetNumberName()));
        }
        CPPUNIT_ASSERT(!CMenu::FindCommand(menu.GetMenu().GetMenu(), 15049));
        CPPUNIT_ASSERT(!CMenu::FindCommand(menu.GetMenu().GetMenu(), 15100));
    }

    void testProgressCaptionsAndCompletedTask()
    {
        CGanttChartFixture fx;
        fx.BuildSmallProject();
        CTask* p11 = fx.Task(11);
        CPaneContextMenu menu;
        CPaneContextMenu::SHits hits;
        hits.pTask = p11;
        // Status date Wed 3 Jul: all of 11 lies before it.
        p11->m_dPercent = 0.5;
        QMenu* pSub = menu.Build(*fx.Base(), 2, 5, hits);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Progress at the status date: 100 %"), TextOf(pSub, 10750));
        CPPUNIT_ASSERT_EQUAL(
            QStringLiteral("Split at the progress, %1 %2")
                .arg(FormatDate(p11->GetProgressTime(), u"%d.%m.%y"), FormatSecondsHMS(p11->GetProgressTime() % 86400)),
            TextOf(pSub, 10740));
        CPPUNIT_ASSERT(TextOf(pSub, 10740).endsWith(QStringLiteral("01.07.24 17:00")));
        // Not started: no progress-time caption, split entries still listed.
        p11->m_dPercent = 0.0;
        pSub = menu.Build(*fx.Base(), 2, 5, hits);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Split at the progress"), TextOf(pSub, 10740));
        CPPUNIT_ASSERT(CMenu::FindCommand(pSub, 13001));
        // Completed: no split entries, the placeholders stay as the resource has them.
        p11->m_dPercent = 1.0;
        pSub = menu.Build(*fx.Base(), 2, 5, hits);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Split at the progress"), TextOf(pSub, 10740));
        CPPUNIT_ASSERT(!CMenu::FindCommand(pSub, 13001));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("(none)"), TextOf(pSub, 13000));
    }

    void testGroupMenuListsMembers()
    {
        CGanttChartFixture fx;
        fx.BuildSmallProject();
        CIncompatibl group;
        for (qint64 nId : {41, 42, 21})
            group.m_tasks.AddTail(fx.Task(nId));
        CPaneContextMenu menu;
        CPaneContextMenu::SHits hits;
        hits.pIncompatibl = &group;
        QMenu* pSub = menu.Build(*fx.Base(), 2, 5, hits);
        const QList<SEntry> members = EntriesWith(pSub, 12000);
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), members.size());
        const qint64 arrIds[] = {41, 42, 21};
        for (int i = 0; i < 3; ++i) {
            CPPUNIT_ASSERT_EQUAL(12000 + i, members[i].nId);
            CPPUNIT_ASSERT_EQUAL(fx.Task(arrIds[i])->GetNumberName(), members[i].strText);
        }
        group.m_tasks.RemoveAll();
        CIncompatibl empty;
        hits.pIncompatibl = &empty;
        pSub = menu.Build(*fx.Base(), 2, 5, hits);
        QAction* pEntry = PopupEntryOf(pSub, 12000);
        CPPUNIT_ASSERT(pEntry && !pEntry->isEnabled());
    }

    void testChooseSubMenu()
    {
        CGanttChartFixture fx;
        fx.BuildSmallProject();
        CIncompatibl group;
        CSerial* pSerial = fx.Task(11)->m_serialsNext.GetHead();
        struct SCase {
            const char* pszName;
            bool bTask, bPack, bSerial, bGroup, bSelection;
            int nKind;
            int nExpected;
        };
        static const SCase cases[] = {
            {"task before everything", true, true, true, true, true, 2, 0},
            {"pack in the Gantt chart", false, true, true, true, false, 2, 1},
            {"pack in a resource table", false, true, true, false, false, 4, 2},
            {"link", false, false, true, true, false, 2, 2},
            {"group", false, false, false, true, false, 2, 3},
            {"selection in the machine-role table", false, false, false, false, true, 8, 17},
            {"selection in the Gantt chart", false, false, false, false, true, 2, 5},
            {"nothing", false, false, false, false, false, 9, 5},
        };
        for (const SCase& c : cases) {
            fx.Base()->m_pSelectShapes->RemoveAll();
            if (c.bSelection)
                fx.Base()->m_pSelectShapes->AddTail(fx.Task(41));
            CPaneContextMenu::SHits hits;
            hits.pTask = c.bTask ? fx.Task(41) : nullptr;
            hits.pPack = c.bPack ? fx.Pack(10) : nullptr;
            hits.pSerial = c.bSerial ? pSerial : nullptr;
            hits.pIncompatibl = c.bGroup ? &group : nullptr;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected,
                                         CPaneContextMenu::ChooseSubMenu(*fx.Base(), c.nKind, 5, hits));
        }
        fx.Base()->m_pSelectShapes->RemoveAll();
    }

    void testFormatPercent()
    {
        static const struct {
            double dShare;
            const char* pszText;
        } cases[] = {
            {0.0, "0 %"},      {0.25, "25 %"},     {0.123456, "12.35 %"}, {0.99994, "99.99 %"},
            {0.99996, "99 %"}, {0.999999, "99 %"}, {1.0, "100 %"},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, QString::fromLatin1(c.pszText),
                                         CPaneContextMenu::FormatPercent(c.dShare));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPaneContextMenuTest, "Panes");
