#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/ResourceStrings.h"
#include "tests/LogCapture.h"
#include "tests/document/DocumentFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
bool Linked(const CTask* pStart, const CTask* pFinish)
{
    for (const CSerial* pSerial : pStart->m_serialsNext)
        if (pSerial->m_pFinish == pFinish)
            return true;
    return false;
}

qsizetype LinkCount(CPack* pMain)
{
    CSerials list;
    pMain->GetAllSerials(list, 6, false);
    return list.GetCount();
}
} // namespace

class CScheduleCommandsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CScheduleCommandsTest);
    CPPUNIT_TEST(testKeepTimeEmptyPack);
    CPPUNIT_TEST(testKeepTimeMainPackStatusDate);
    CPPUNIT_TEST(testIncompatiblDetach);
    CPPUNIT_TEST(testConnectsSkipsLinkedTask);
    CPPUNIT_TEST(testConnectsNamesLeftOutTasks);
    CPPUNIT_TEST(testConnectsSelectedPackAndGroup);
    CPPUNIT_TEST(testConnectsPortfolioRestartsChain);
    CPPUNIT_TEST(testConnectsGroupKeepsNoGroupOfOne);
    CPPUNIT_TEST(testRefusedBracketChangesNothing);
    CPPUNIT_TEST(testFilterDeleteTextOnly);
    CPPUNIT_TEST(testFilterDeleteAll);
    CPPUNIT_TEST(testTaskSplit);
    CPPUNIT_TEST(testRightChainMovesOnlySuccessors);
    CPPUNIT_TEST(testPassCommandsOneUndoStepEach);
    CPPUNIT_TEST(testUndoGivesPacksTheirReserves);
    CPPUNIT_TEST_SUITE_END();

public:
    void testKeepTimeEmptyPack()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pEmpty = fx.model.AddPack(fx.Main(), 20, July2024(5), July2024(9));
        const qsizetype nUndo = fx.UndoCount();
        fx.doc.BuildKeepTime(pEmpty);
        CPPUNIT_ASSERT_EQUAL(July2024(5), pEmpty->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(July2024(5), pEmpty->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
    }

    void testKeepTimeMainPackStatusDate()
    {
        // An earlier status date moves to the new start; a later one stays.
        for (const qint64 timeStatus : {July2024(1) - 3 * nDay, July2024(3)}) {
            CDocumentFixture fx;
            fx.BuildProject();
            CPack* pMain = fx.Main();
            pMain->m_timeStart = July2024(1) - 5 * nDay;
            pMain->m_timeStatus = timeStatus;
            const qint64 timeStatusBefore = pMain->m_timeStatus;
            fx.doc.BuildKeepTime(pMain);
            const qint64 timeFirst = July2024(1) + 8 * nHour;
            CPPUNIT_ASSERT_EQUAL(timeFirst, pMain->m_timeStart);
            CPPUNIT_ASSERT_EQUAL(fx.Task(13)->m_timeFinish, pMain->m_timeFinish);
            CPPUNIT_ASSERT_EQUAL(timeFirst, fx.Base()->m_pLineStart->m_time);
            CPPUNIT_ASSERT_EQUAL(pMain->m_timeFinish, fx.Base()->m_pLineFinish->m_time);
            if (timeStatusBefore < timeFirst) {
                CPPUNIT_ASSERT_EQUAL(timeFirst, pMain->m_timeStatus);
                CPPUNIT_ASSERT_EQUAL(timeFirst, fx.Base()->m_pLineControl->m_time);
            } else {
                CPPUNIT_ASSERT_EQUAL(timeStatusBefore, pMain->m_timeStatus);
            }
        }
    }

    void testIncompatiblDetach()
    {
        for (int nMembers : {2, 3}) {
            CDocumentFixture fx;
            fx.BuildProject();
            CPack* pMain = fx.Main();
            CTask* pExtra = fx.model.AddTask(pMain, 14, July2024(8) + 8 * nHour, 8 * nHour);
            auto* pGroup = new CIncompatibl;
            pGroup->AddTask(fx.Task(11));
            pGroup->AddTask(fx.Task(13));
            if (nMembers == 3)
                pGroup->AddTask(pExtra);
            pMain->m_incompatibls.AddTail(pGroup);
            const qsizetype nUndo = fx.UndoCount();
            fx.doc.IncompatiblDetachTask(fx.Task(13));
            CPPUNIT_ASSERT(fx.Task(13)->m_pIncompatibl == nullptr);
            CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
            if (nMembers == 2) {
                CPPUNIT_ASSERT(fx.Task(11)->m_pIncompatibl == nullptr);
                CPPUNIT_ASSERT(pMain->m_incompatibls.IsEmpty());
            } else {
                CPPUNIT_ASSERT(fx.Task(11)->m_pIncompatibl == pGroup);
                CPPUNIT_ASSERT(pExtra->m_pIncompatibl == pGroup);
                CPPUNIT_ASSERT_EQUAL(qsizetype(2), pGroup->m_tasks.GetCount());
            }
        }
    }

    void testConnectsSkipsLinkedTask()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pMain = fx.Main();
        CTask* pA = fx.model.AddTask(pMain, 21, July2024(8) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.model.AddTask(pMain, 22, July2024(8) + 8 * nHour, 8 * nHour);
        CTask* pC = fx.model.AddTask(pMain, 23, July2024(8) + 8 * nHour, 8 * nHour);
        fx.model.AddLink(fx.Task(13), pB);
        fx.Base()->m_typeNewSerial = 0;
        const qsizetype nLinks = LinkCount(pMain);
        const qsizetype nUndo = fx.UndoCount();
        fx.doc.BuildConnects({pC, pB, pA});
        CPPUNIT_ASSERT(Linked(pA, pC));
        CPPUNIT_ASSERT_EQUAL(nLinks + 1, LinkCount(pMain));
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
        // The forward pass ran: C follows A.
        CPPUNIT_ASSERT(pC->m_timeStart >= pA->m_timeFinish);
    }

    // Insert > Link on a selection: tasks that already have links are passed over, and the
    // status bar names each of them; a selection without such tasks says nothing.
    void testConnectsNamesLeftOutTasks()
    {
        struct SCase {
            const char* pszName;
            std::vector<qint64> selected;
            std::vector<qint64> leftOut; // in outline order
            int nNewLinks;
        };
        // Tasks 11 -> 12 are linked; 13, 21, 22 have no links.
        static const SCase arrCases[] = {
            {"both linked", {11, 12}, {11, 12}, 0},
            {"one linked", {13, 12}, {12}, 0},
            {"linked one between", {21, 11, 22}, {11}, 1},
            {"none linked", {21, 22}, {}, 1},
        };
        for (const SCase& c : arrCases) {
            CDocumentFixture fx;
            fx.BuildProject();
            CPack* pMain = fx.Main();
            fx.model.AddTask(pMain, 21, July2024(8) + 8 * nHour, 8 * nHour);
            fx.model.AddTask(pMain, 22, July2024(9) + 8 * nHour, 8 * nHour);
            fx.Base()->m_typeNewSerial = 0;
            for (qint64 nId : c.selected)
                fx.Base()->m_pSelectShapes->AddTail(fx.Task(nId));
            const qsizetype nLinks = LinkCount(pMain);
            fx.doc.OnStartNewConnect();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, nLinks + c.nNewLinks, LinkCount(pMain));
            const QStringList& info = fx.frame.m_listInformation;
            if (c.leftOut.empty()) {
                CPPUNIT_ASSERT_MESSAGE(c.pszName, info.isEmpty());
                continue;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), info.size());
            const QString& strText = info.front();
            for (qint64 nId : c.selected) {
                const CTask* pTask = fx.Task(nId);
                const bool bLeftOut = std::find(c.leftOut.begin(), c.leftOut.end(), nId) != c.leftOut.end();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + ", task " + std::to_string(nId), bLeftOut,
                                             strText.contains(pTask->m_strName));
            }
            // It says why, in the words of the resource module.
            const QString strReason = LoadResourceString(c.nNewLinks == 0 ? 27100 : 27101).section(u'%', 0, 0);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, strText.startsWith(strReason));
        }
    }

    void testConnectsSelectedPackAndGroup()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pMain = fx.Main();
        CPack* pSub = fx.model.AddPack(pMain, 30, July2024(1), July2024(10));
        CTask* pX = fx.model.AddTask(pSub, 31, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pY = fx.model.AddTask(pSub, 32, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pZ = fx.model.AddTask(pSub, 33, July2024(1) + 8 * nHour, 8 * nHour);
        fx.Base()->m_typeNewSerial = 1;
        fx.doc.BuildConnects({pSub});
        CPPUNIT_ASSERT(Linked(pX, pY));
        CPPUNIT_ASSERT(Linked(pY, pZ));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pSub->m_serials.GetCount());
        CPPUNIT_ASSERT_EQUAL(1, int(pSub->m_serials.GetHead()->m_nTypeLink));

        CDocumentFixture fx2;
        fx2.BuildProject();
        fx2.Base()->m_typeNewSerial = 5;
        fx2.doc.BuildConnects({fx2.Task(13), fx2.Task(11)});
        CIncompatibl* pGroup = fx2.Task(11)->m_pIncompatibl;
        CPPUNIT_ASSERT(pGroup != nullptr);
        CPPUNIT_ASSERT(fx2.Task(13)->m_pIncompatibl == pGroup);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), fx2.Main()->m_incompatibls.GetCount());
        // One task alone makes no group.
        fx2.doc.BuildConnects({fx2.Task(12)});
        CPPUNIT_ASSERT(fx2.Task(12)->m_pIncompatibl == nullptr);
    }

    void testConnectsPortfolioRestartsChain()
    {
        CDocumentFixture fx;
        CPack* pMain = fx.Main();
        pMain->m_timeStart = July2024(1);
        pMain->m_timeStatus = July2024(1);
        pMain->m_bPortfolio = 1;
        CPack* pP1 = fx.model.AddPack(pMain, 10, July2024(1), July2024(10));
        CPack* pP2 = fx.model.AddPack(pMain, 20, July2024(1), July2024(10));
        CTask* pA = fx.model.AddTask(pP1, 11, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pB = fx.model.AddTask(pP1, 12, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pC = fx.model.AddTask(pP2, 21, July2024(1) + 8 * nHour, 8 * nHour);
        CTask* pD = fx.model.AddTask(pP2, 22, July2024(1) + 8 * nHour, 8 * nHour);
        fx.Base()->m_typeNewSerial = 0;
        fx.doc.BuildConnects({pA, pB, pC, pD});
        CPPUNIT_ASSERT(Linked(pA, pB));
        CPPUNIT_ASSERT(!Linked(pB, pC));
        CPPUNIT_ASSERT(Linked(pC, pD));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), LinkCount(pMain));
    }

    // One group from the selection: each task leaves the group it was in, and a group left
    // with fewer than two tasks goes, as when a task is detached.
    void testConnectsGroupKeepsNoGroupOfOne()
    {
        const struct {
            const char* name;
            QList<QList<int>> groups;
            QList<int> selection;
            QList<QList<int>> after;
        } cases[] = {
            {"one task of a pair", {{21, 22}}, {21, 23}, {{21, 23}}},
            {"the same pair again", {{21, 22}}, {21, 22}, {{21, 22}}},
            {"one task of three", {{21, 22, 24}}, {21, 23}, {{22, 24}, {21, 23}}},
            {"one task of each of two pairs", {{21, 22}, {23, 24}}, {21, 23}, {{21, 23}}},
        };
        for (const auto& c : cases) {
            CDocumentFixture fx;
            fx.BuildProject();
            CPack* pMain = fx.Main();
            for (int nId = 21; nId <= 24; ++nId)
                fx.model.AddTask(pMain, nId, July2024(8) + 8 * nHour, 8 * nHour);
            for (const QList<int>& ids : c.groups) {
                auto* pGroup = new CIncompatibl;
                for (int nId : ids)
                    pGroup->AddTask(fx.Task(nId));
                pMain->m_incompatibls.AddTail(pGroup);
            }
            QList<CShape*> listShapes;
            for (int nId : c.selection)
                listShapes.append(fx.Task(nId));
            fx.Base()->m_typeNewSerial = 5;
            fx.doc.BuildConnects(listShapes);
            CIncompatibls groups;
            pMain->GetAllIncompatibls(groups);
            QList<QList<int>> after;
            for (const CIncompatibl* pGroup : groups) {
                QList<int> ids;
                for (const CTask* pTask : pGroup->m_tasks) {
                    CPPUNIT_ASSERT_MESSAGE(c.name, pTask->m_pIncompatibl == pGroup);
                    ids.append(int(pTask->m_nId));
                }
                std::sort(ids.begin(), ids.end());
                after.append(ids);
            }
            CPPUNIT_ASSERT_MESSAGE(c.name, after == c.after);
            for (int nId = 21; nId <= 24; ++nId) {
                const bool bListed = std::any_of(after.begin(), after.end(),
                                                 [nId](const QList<int>& ids) { return ids.contains(nId); });
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, bListed, fx.Task(nId)->m_pIncompatibl != nullptr);
            }
        }
    }

    void testRefusedBracketChangesNothing()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        fx.Base()->m_pSelectShapes->AddTail(fx.Task(13));
        const QByteArray bytes = fx.Bytes();
        CPPUNIT_ASSERT(fx.doc.BeginCommand(23290));
        const qsizetype nUndo = fx.UndoCount();
        fx.doc.TaskSplit(July2024(4) + 12 * nHour);
        fx.doc.BuildConnects({fx.Task(11), fx.Task(13)});
        fx.doc.BuildLeftChain(fx.Task(12));
        fx.doc.BuildKeepTime(fx.Main());
        fx.doc.BuildFinishTime(fx.Main());
        fx.doc.BuildLeftTime(fx.Main());
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
        fx.doc.EndCommand(23290, false);
        CPPUNIT_ASSERT(bytes == fx.Bytes());
    }

    void testFilterDeleteTextOnly()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CBase& base = *fx.Base();
        CPack* pSub = fx.Main()->GetPackById(10);
        base.m_pPack = pSub;
        base.m_pSnippet[0] = July2024(2);
        base.m_pSnippet[1] = July2024(5);
        base.m_strFilterText = QStringLiteral("abc");
        CResourceFilter* pFilter = base.GetFilter();
        pFilter->AddResource(2, 1201, 1);
        const qsizetype nUndo = fx.UndoCount();
        fx.doc.ResourceFilterDelete(false, false, false, false, true);
        CPPUNIT_ASSERT(base.m_strFilterText.isEmpty());
        CPPUNIT_ASSERT(base.m_pPack == pSub);
        CPPUNIT_ASSERT_EQUAL(July2024(2), base.m_pSnippet[0]);
        CPPUNIT_ASSERT_EQUAL(1, pFilter->IsSelected(2, 1201));
        CPPUNIT_ASSERT_EQUAL(nUndo, fx.UndoCount());
    }

    void testFilterDeleteAll()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CBase& base = *fx.Base();
        base.m_pPack = fx.Main()->GetPackById(10);
        base.m_pSnippet[0] = July2024(2);
        base.m_pSnippet[1] = July2024(5);
        base.m_pLineSnippetStart->m_time = July2024(2);
        CResourceFilter* pFilter = base.GetFilter();
        pFilter->AddResource(2, 1201, 1);
        pFilter->m_bHideTaskCompleted = 1;
        pFilter->m_bProblemResource = 1;
        {
            CLogCapture log;
            fx.doc.ResourceFilterDelete(true, true, true, true, true);
            // The clearing traces its entry and its exit under the two names the log readers know.
            const QString strLog = log.Text();
            CPPUNIT_ASSERT(strLog.contains(QStringLiteral(", < CKalmoroDoc::ResourceFilterDelete\r\n")));
            CPPUNIT_ASSERT(strLog.contains(QStringLiteral(",  >CKalmoroDoc::OnStartFilterDeleteAll\r\n")));
        }
        CPPUNIT_ASSERT(base.m_pPack == fx.Main());
        CPPUNIT_ASSERT_EQUAL(qint64(0), base.m_pSnippet[0]);
        CPPUNIT_ASSERT_EQUAL(qint64(0), base.m_pSnippet[1]);
        CPPUNIT_ASSERT_EQUAL(qint64(0), base.m_pLineSnippetStart->m_time);
        CPPUNIT_ASSERT_EQUAL(0, pFilter->IsSelected(2, 1201));
        CPPUNIT_ASSERT_EQUAL(0, pFilter->m_bHideTaskCompleted);
        CPPUNIT_ASSERT_EQUAL(0, pFilter->m_bProblemResource);
    }

    void testTaskSplit()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CTask* pA = fx.Task(11); // 16 working hours from Mon 1 Jul 08:00
        CTask* pB = fx.Task(12);
        fx.Base()->m_pSelectShapes->AddTail(pA);
        const qsizetype nTasks = fx.Main()->GetTaskCount();
        const qsizetype nUndo = fx.UndoCount();
        fx.doc.TaskSplit(July2024(1) + 17 * nHour);
        CPPUNIT_ASSERT_EQUAL(nTasks + 1, fx.Main()->GetTaskCount());
        CPPUNIT_ASSERT_EQUAL(nUndo + 1, fx.UndoCount());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pA->m_serialsNext.GetCount());
        CTask* pRest = pA->m_serialsNext.GetHead()->m_pFinish;
        CPPUNIT_ASSERT(pRest != pB);
        CPPUNIT_ASSERT(Linked(pRest, pB));
        CPPUNIT_ASSERT(pRest->m_timeStart >= pA->m_timeFinish);
    }

    // Generated chains: a right-chain reschedule moves no task outside the given task's
    // successors, and a second run moves nothing.
    void testRightChainMovesOnlySuccessors()
    {
        std::mt19937 rng(21);
        for (int nRound = 0; nRound < 15; ++nRound) {
            CDocumentFixture fx;
            CPack* pMain = fx.Main();
            pMain->m_timeStart = July2024(1);
            pMain->m_timeStatus = July2024(1);
            QList<CTask*> tasks;
            const int nCount = 6 + int(rng() % 8);
            for (int i = 0; i < nCount; ++i)
                tasks.append(fx.model.AddTask(pMain, 100 + i, July2024(1 + int(rng() % 5)) + 8 * nHour,
                                              (1 + int(rng() % 3)) * 8 * nHour));
            for (int i = 1; i < nCount; ++i)
                if (rng() % 2)
                    fx.model.AddLink(tasks[int(rng() % unsigned(i))], tasks[i]);
            // Start from a plan that keeps its links.
            pMain->RebuildTime(0, true);
            CTask* pPick = tasks[int(rng() % unsigned(nCount))];
            QSet<CTask*> successors;
            QList<CTask*> stack{pPick};
            while (!stack.isEmpty()) {
                for (CSerial* pSerial : stack.takeLast()->m_serialsNext)
                    if (!successors.contains(pSerial->m_pFinish)) {
                        successors.insert(pSerial->m_pFinish);
                        stack.append(pSerial->m_pFinish);
                    }
            }
            QList<qint64> before;
            for (CTask* pTask : tasks)
                before.append(pTask->m_timeStart);
            fx.doc.BuildRightChain(pPick);
            for (int i = 0; i < nCount; ++i)
                if (!successors.contains(tasks[i]))
                    CPPUNIT_ASSERT_EQUAL(before[i], tasks[i]->m_timeStart);
            for (CTask* pTask : successors)
                for (CSerial* pSerial : pTask->m_serialsPrevious)
                    CPPUNIT_ASSERT(pTask->m_timeStart >= pSerial->m_pStart->m_timeFinish);
            const QByteArray bytes = fx.Bytes();
            fx.doc.BuildRightChain(pPick);
            CPPUNIT_ASSERT(bytes == fx.Bytes());
        }
    }

    void testPassCommandsOneUndoStepEach()
    {
        CDocumentFixture fx;
        fx.BuildProject();
        CPack* pMain = fx.Main();
        qsizetype nUndo = fx.UndoCount();
        const std::function<void()> commands[] = {
            [&] { fx.doc.BuildLeftTime(pMain); },        [&] { fx.doc.BuildRightTime(pMain); },
            [&] { fx.doc.BuildControlTime(pMain); },     [&] { fx.doc.BuildTaskPercent(pMain); },
            [&] { fx.doc.BuildFinishTime(pMain); },      [&] { fx.doc.BuildLeftChain(fx.Task(12)); },
            [&] { fx.doc.BuildRightChain(fx.Task(11)); }};
        for (const auto& command : commands) {
            command();
            CPPUNIT_ASSERT_EQUAL(++nUndo, fx.UndoCount());
            CPPUNIT_ASSERT(!fx.doc.IsCommandOpen());
            CPPUNIT_ASSERT(fx.Task(12)->m_timeStart >= fx.Task(11)->m_timeFinish);
        }
        // The finish-time pass sets the pack's finish to the latest finish.
        fx.doc.BuildFinishTime(pMain);
        CPPUNIT_ASSERT(pMain->m_timeFinish >= fx.Task(13)->m_timeFinish);
    }

    // Undo and redo give the packs back their earliest start and latest finish at once, as
    // the commands' time update left them (the undo step's archive holds none of them).
    void testUndoGivesPacksTheirReserves()
    {
        constexpr int nKindMoveTask = 23236;
        CDocumentFixture fx;
        g_settings.Builder.bReserve = true;
        fx.BuildProject();
        CPack* pSub = fx.Main()->GetPackById(10);
        CPPUNIT_ASSERT(fx.Run(nKindMoveTask, [] {}));
        pSub = fx.Main()->GetPackById(10);
        const qint64 timeEarliest = pSub->m_timeEarliestStart;
        const qint64 timeLatest = pSub->m_timeLatestFinish;
        CPPUNIT_ASSERT(timeEarliest > 0 && timeLatest > 0);
        CPPUNIT_ASSERT(fx.Run(nKindMoveTask, [&fx] {
            CTask* pTask = fx.Task(12);
            pTask->m_timeStart += nDay;
            pTask->m_timeFinish += nDay;
        }));
        for (const bool bUndo : {true, false, true}) {
            if (bUndo)
                fx.doc.OnEditUndo();
            else
                fx.doc.OnEditRedo();
            pSub = fx.Main()->GetPackById(10);
            const std::string strStep = bUndo ? "undo" : "redo";
            CPPUNIT_ASSERT_MESSAGE(strStep, pSub->m_timeEarliestStart > 0 && pSub->m_timeLatestFinish > 0);
            if (bUndo) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strStep, timeEarliest, pSub->m_timeEarliestStart);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strStep, timeLatest, pSub->m_timeLatestFinish);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CScheduleCommandsTest, "Document");
