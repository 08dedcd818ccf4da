#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Settings.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"
#include "tests/main/QueuedTaskChooser.h"

#include <QPoint>

#include <algorithm>
#include <random>
#include <utility>

namespace
{

// A new project with n unlinked tasks of two days each, side by side from the project start.
struct SLinkProject {
    CMainFixture fx;
    CKalmoroDoc* pDoc = nullptr;
    CPack* pRoot = nullptr;
    QList<CTask*> tasks;

    explicit SLinkProject(int nTasks)
    {
        pDoc = fx.OpenNewOnMonday();
        pRoot = pDoc->m_pBase->m_pMainPack;
        const qint64 tStart = pRoot->GetStartTime();
        for (int n = 0; n < nTasks; ++n)
            tasks.append(pRoot->NewTask(pRoot, n + 1, QPoint(), tStart, tStart + 2 * nDay, 2 * nDay, false, 0));
        pRoot->RebuildTime(3, true);
        pDoc->m_pBase->m_pCommandHistory->ClearUndo();
    }
    QByteArray Bytes() const { return CDocumentFileFixture::ProjectBytes(pDoc->m_pBase->m_pMainPack, false); }
    CKalmoroView* View() const { return fx.View(); }
    void SetLink(int nKind, qint64 nDelay = 0)
    {
        SLinkValues values;
        values.nKind = nKind;
        values.nDelay = nDelay;
        values.Write(*pDoc->m_pBase);
    }
    qintptr Connect(CTask* pStart, CTask* pFinish)
    {
        return SendWindowMessage(View(), CKalmoroView::nMsgNewConnect, quintptr(pStart->m_nId),
                                 qintptr(pFinish->m_nId));
    }
};

int LinkCount(CPack* pRoot)
{
    CPacks packs;
    pRoot->GetAllPacks(packs);
    packs.AddHead(pRoot);
    int nCount = 0;
    for (CPack* pPack : packs)
        nCount += int(pPack->m_serials.GetCount());
    return nCount;
}
} // namespace

class CMainViewLinksTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMainViewLinksTest);
    CPPUNIT_TEST(testLinkIsOneUndoStepAndMovesSuccessor);
    CPPUNIT_TEST(testDelayRaisedToStep);
    CPPUNIT_TEST(testGroupRefusalsLeaveProjectUnchanged);
    CPPUNIT_TEST(testGroupJoinsExistingGroup);
    CPPUNIT_TEST(testRequestForRemovedTaskIsIgnored);
    CPPUNIT_TEST(testChangeSerialType);
    CPPUNIT_TEST(testMoveInPack);
    CPPUNIT_TEST(testNewTaskTimes);
    CPPUNIT_TEST(testNewPack);
    CPPUNIT_TEST(testNewTaskBoxPosition);
    CPPUNIT_TEST(testLinkEndsChosenFromTheTasks);
    CPPUNIT_TEST(testRandomLinkRequestsWithUndo);
    CPPUNIT_TEST_SUITE_END();

public:
    void testLinkIsOneUndoStepAndMovesSuccessor()
    {
        SLinkProject p(2);
        CTask* pA = p.tasks[0];
        CTask* pB = p.tasks[1];
        const QByteArray before = p.Bytes();
        p.SetLink(0);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.Connect(pA, pB));
        CPPUNIT_ASSERT_EQUAL(1, int(pB->m_serialsPrevious.GetCount()));
        CPPUNIT_ASSERT(pB->m_serialsPrevious.GetHead()->m_pStart == pA);
        CPPUNIT_ASSERT_MESSAGE("the successor starts at its predecessor's finish or later",
                               pB->GetStartTime() >= pA->GetFinishTime());
        CPPUNIT_ASSERT(p.pDoc->m_pBase->m_pCommandHistory->CanUndo());
        p.pDoc->OnEditUndo();
        CPPUNIT_ASSERT_MESSAGE("one undo takes the whole gesture back", p.Bytes() == before);
        CPPUNIT_ASSERT(!p.pDoc->m_pBase->m_pCommandHistory->CanUndo());
    }

    void testDelayRaisedToStep()
    {
        // step one hour: 90 min -> 2 h; a whole number of steps and negative delays stay.
        const struct {
            qint64 nDelay, nStep, nExpected;
        } cases[] = {
            {90 * 60, nHour, 2 * nHour},
            {-90 * 60, nHour, -90 * 60},
            {2 * nHour, nHour, 2 * nHour},
            {1, nHour, nHour},
            {0, nHour, 0},
            {90 * 60, 0, 90 * 60},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL(c.nExpected, CKalmoroView::RoundDelayToStep(c.nDelay, c.nStep));

        SLinkProject p(2);
        p.pRoot->GetConfig()->m_nStepTime = nHour;
        p.SetLink(0, 90 * 60);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.Connect(p.tasks[0], p.tasks[1]));
        CPPUNIT_ASSERT_EQUAL(2 * nHour, p.tasks[1]->m_serialsPrevious.GetHead()->m_nDelayTime);
    }

    void testGroupRefusalsLeaveProjectUnchanged()
    {
        SLinkProject p(5);
        CRecordingMessageBoxPresenter boxes;
        p.SetLink(5);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.Connect(p.tasks[0], p.tasks[1]));
        p.SetLink(5);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.Connect(p.tasks[2], p.tasks[3]));
        p.tasks[4]->m_dPercent = 0.5;
        const QByteArray before = p.Bytes();
        const struct {
            int nStart, nFinish, nMessage;
        } cases[] = {{0, 1, 25650}, {1, 3, 25660}, {0, 4, 25760}};
        for (const auto& c : cases) {
            boxes.m_requests.clear();
            p.SetLink(5);
            CPPUNIT_ASSERT_EQUAL(qintptr(0), p.Connect(p.tasks[c.nStart], p.tasks[c.nFinish]));
            CPPUNIT_ASSERT_EQUAL(1, int(boxes.m_requests.size()));
            CPPUNIT_ASSERT_EQUAL(c.nMessage, boxes.m_requests[0].nMessageId);
            CPPUNIT_ASSERT_MESSAGE("the text speaks of the group",
                                   boxes.m_requests[0].strText.contains(QStringLiteral("incompatibility group")));
            CPPUNIT_ASSERT_MESSAGE("a refusal changes nothing", p.Bytes() == before);
        }
        // A link to itself is refused silently.
        boxes.m_requests.clear();
        p.SetLink(0);
        CPPUNIT_ASSERT_EQUAL(qintptr(0), p.Connect(p.tasks[0], p.tasks[0]));
        CPPUNIT_ASSERT(boxes.m_requests.isEmpty());
        CPPUNIT_ASSERT(p.Bytes() == before);
    }

    void testGroupJoinsExistingGroup()
    {
        SLinkProject p(3);
        p.SetLink(5);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.Connect(p.tasks[0], p.tasks[1]));
        p.SetLink(5);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.Connect(p.tasks[2], p.tasks[1]));
        CIncompatibl* pGroup = p.tasks[0]->m_pIncompatibl;
        CPPUNIT_ASSERT(pGroup && pGroup == p.tasks[1]->m_pIncompatibl && pGroup == p.tasks[2]->m_pIncompatibl);
        CPPUNIT_ASSERT_EQUAL(1, int(p.pRoot->m_incompatibls.GetCount()));
        // The group's tasks no longer overlap after the scheduling.
        QList<CTask*> members;
        for (CTask* pTask : pGroup->m_tasks)
            members.append(pTask);
        std::sort(members.begin(), members.end(),
                  [](CTask* p1, CTask* p2) { return p1->GetStartTime() < p2->GetStartTime(); });
        for (qsizetype n = 1; n < members.size(); ++n)
            CPPUNIT_ASSERT(members[n]->GetStartTime() >= members[n - 1]->GetFinishTime());
    }

    void testRequestForRemovedTaskIsIgnored()
    {
        SLinkProject p(2);
        // A task made in a bracket, then taken back by undo before the pane's request arrives.
        CPPUNIT_ASSERT(p.pDoc->BeginCommand(23249));
        CTask* pGone = p.pRoot->NewTask(p.pRoot, 3, QPoint(), p.pRoot->GetStartTime(), 0, nDay, false, 0);
        CPPUNIT_ASSERT(p.pDoc->EndCommand(23249, false));
        const qint64 nGone = pGone->m_nId;
        p.pDoc->OnEditUndo();
        CPack* pRoot = p.pDoc->m_pBase->m_pMainPack;
        CTasks tasks;
        pRoot->GetAllTasks(tasks);
        CPPUNIT_ASSERT_EQUAL(2, int(tasks.GetCount()));
        const QByteArray before = p.Bytes();
        p.SetLink(0);
        CPPUNIT_ASSERT_EQUAL(qintptr(0), SendWindowMessage(p.View(), CKalmoroView::nMsgNewConnect,
                                                           quintptr(tasks.GetHead()->m_nId), qintptr(nGone)));
        CPPUNIT_ASSERT_EQUAL(0, LinkCount(pRoot));
        CPPUNIT_ASSERT(p.Bytes() == before);
    }

    void testChangeSerialType()
    {
        SLinkProject p(2);
        p.SetLink(0);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.Connect(p.tasks[0], p.tasks[1]));
        CSerial* pSerial = p.tasks[1]->m_serialsPrevious.GetHead();
        const QByteArray before = p.Bytes();
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(p.View(), CKalmoroView::nMsgChangeSerialType,
                                                           reinterpret_cast<quintptr>(pSerial), 3));
        CPPUNIT_ASSERT_EQUAL(3, int(pSerial->m_nTypeLink));
        CPPUNIT_ASSERT_MESSAGE("finish_finish holds after the pass",
                               p.tasks[1]->GetFinishTime() >= p.tasks[0]->GetFinishTime());
        p.pDoc->OnEditUndo();
        CPPUNIT_ASSERT_MESSAGE("the type change is one undo step", p.Bytes() == before);
        pSerial = p.pDoc->m_pBase->m_pMainPack->m_serials.IsEmpty() ? nullptr
                                                                    : p.pDoc->m_pBase->m_pMainPack->m_serials.GetHead();
        CPPUNIT_ASSERT(pSerial && pSerial->m_nTypeLink == 0);
        // A link no longer in the project is ignored.
        p.pDoc->OnEditUndo();
        CPPUNIT_ASSERT_EQUAL(qintptr(0), SendWindowMessage(p.View(), CKalmoroView::nMsgChangeSerialType,
                                                           reinterpret_cast<quintptr>(pSerial), 3));
    }

    void testMoveInPack()
    {
        SLinkProject p(3);
        CPack* pRoot = p.pRoot;
        CPack* pTarget = pRoot->NewPack(pRoot, 4, QPoint(), pRoot->GetStartTime(), pRoot->GetStartTime() + 5 * nDay);
        CPack* pInner = pTarget->NewPack(pRoot, 1, QPoint(), pRoot->GetStartTime(), pRoot->GetStartTime() + 5 * nDay);
        p.pDoc->m_pBase->m_pCommandHistory->ClearUndo();
        CPPUNIT_ASSERT(p.pDoc->m_pBase->m_pSelectShapes);
        CShapes& select = *p.pDoc->m_pBase->m_pSelectShapes;
        select.RemoveAll();
        select.AddTail(p.tasks[0]);
        select.AddTail(p.tasks[2]);
        const QByteArray before = p.Bytes();
        CPPUNIT_ASSERT_EQUAL(
            qintptr(1), SendWindowMessage(p.View(), CKalmoroView::nMsgMoveInPack, reinterpret_cast<quintptr>(pTarget)));
        CPPUNIT_ASSERT(p.tasks[0]->m_pParent == pTarget && p.tasks[2]->m_pParent == pTarget);
        CPPUNIT_ASSERT(p.tasks[1]->m_pParent == pRoot);
        p.pDoc->OnEditUndo();
        CPPUNIT_ASSERT_MESSAGE("one undo step", p.Bytes() == before);
        // A pack is never moved into a pack below itself.
        pRoot = p.pDoc->m_pBase->m_pMainPack;
        CPacks packs;
        pRoot->GetAllPacks(packs);
        CPack* pOuter = nullptr;
        CPack* pBelow = nullptr;
        for (CPack* pPack : packs)
            (pPack->m_pParent == pRoot ? pOuter : pBelow) = pPack;
        CPPUNIT_ASSERT(pOuter && pBelow && pBelow->m_pParent == pOuter);
        CShapes& select2 = *p.pDoc->m_pBase->m_pSelectShapes;
        select2.RemoveAll();
        select2.AddTail(pOuter);
        const QByteArray beforeRefused = p.Bytes();
        CPPUNIT_ASSERT_EQUAL(
            qintptr(0), SendWindowMessage(p.View(), CKalmoroView::nMsgMoveInPack, reinterpret_cast<quintptr>(pBelow)));
        CPPUNIT_ASSERT(p.Bytes() == beforeRefused);
        (void)pInner;
    }

    // Insertion mode 0 through the view: equal times give a milestone, a start after the
    // finish is exchanged with it; each insertion is one undo step and becomes the selection.
    void testNewTaskTimes()
    {
        SLinkProject p(1);
        CBase* pBase = p.pDoc->m_pBase;
        p.pRoot->GetConfig()->m_nStepTime = nHour;
        // A working hour: where the scheduled task of the fixture begins.
        const qint64 tEarly = p.tasks[0]->GetStartTime();
        const qint64 tLate = tEarly + 2 * nDay;
        const struct {
            const char* name;
            qint64 tStart, tFinish, tExpectStart;
            bool bMilestone;
        } cases[] = {
            {"equal times", tEarly, tEarly, tEarly, true},
            {"start after finish", tLate, tEarly, tEarly, false},
            {"start not on a step", tEarly + 1800, tLate, tEarly, false},
        };
        for (const auto& c : cases) {
            pBase->m_pCommandHistory->ClearUndo();
            const QByteArray before = p.Bytes();
            pBase->ResetInteraction();
            pBase->m_typeNewShape = 0;
            pBase->m_nInteractionWord[1] = c.tStart;
            pBase->m_nInteractionWord[2] = c.tFinish;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qintptr(1),
                                         SendWindowMessage(p.View(), CKalmoroView::nMsgNewShape, 0, 0));
            CPPUNIT_ASSERT_MESSAGE(c.name, pBase->m_pSelectShapes && pBase->m_pSelectShapes->GetCount() == 1);
            CShape* pNew = pBase->m_pSelectShapes->GetHead();
            CPPUNIT_ASSERT_MESSAGE(c.name, !pNew->IsPack());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.tExpectStart, pNew->GetStartTime());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bMilestone, pNew->GetFinishTime() == pNew->GetStartTime());
            CPPUNIT_ASSERT_EQUAL_MESSAGE("context reset", 0, int(pBase->m_nInteractionWord[1]));
            p.pDoc->OnEditUndo();
            CPPUNIT_ASSERT_MESSAGE(c.name, p.Bytes() == before);
        }
    }

    void testNewPack()
    {
        SLinkProject p(1);
        CBase* pBase = p.pDoc->m_pBase;
        pBase->ResetInteraction();
        pBase->m_typeNewShape = 6;
        pBase->m_nInteractionWord[1] = p.pRoot->GetStartTime();
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(p.View(), CKalmoroView::nMsgNewShape, 0, 0));
        pBase->m_typeNewShape = 0;
        CPPUNIT_ASSERT_EQUAL(1, int(p.pRoot->m_packs.GetCount()));
        CPack* pPack = p.pRoot->m_packs.GetHead();
        CPPUNIT_ASSERT(pBase->m_pSelectShapes->GetHead() == pPack);
        CPPUNIT_ASSERT_EQUAL(p.pRoot->GetStartTime(), pPack->GetStartTime());
        CPPUNIT_ASSERT(pPack->GetFinishTime() > pPack->GetStartTime());
    }

    // Outside the network views the new task's box goes down the first column of its pack from
    // the start position to the first free place.
    void testNewTaskBoxPosition()
    {
        const int nH = g_settings.Editor.nStepStartShapePRTH;
        const int nV = g_settings.Editor.nStepStartShapePRTV;
        const int nStepH = g_settings.Editor.nStepShapePRTH;
        const int nStepV = g_settings.Editor.nStepShapePRTV;
        const struct {
            const char* name;
            int nView;
            QPoint taken[2]; // boxes of the two tasks already there
            QPoint expected;
        } cases[] = {
            {"Gantt, first column free", 2, {{nH + nStepH, nV}, {nH, nV + nStepV}}, {nH, nV}},
            {"Gantt, first column taken twice", 2, {{nH, nV + nStepV}, {nH, nV}}, {nH, nV + 2 * nStepV}},
            {"table view, a gap in the column", 6, {{nH, nV}, {nH, nV + 2 * nStepV}}, {nH, nV + nStepV}},
        };
        for (const auto& c : cases) {
            SLinkProject p(2);
            CBase* pBase = p.pDoc->m_pBase;
            SendWindowMessage(p.View(), CKalmoroView::nMsgChangeControl, quintptr(c.nView), 0);
            for (int i = 0; i < 2; ++i) {
                p.tasks[i]->m_pointPert.x = c.taken[i].x();
                p.tasks[i]->m_pointPert.y = c.taken[i].y();
            }
            pBase->ResetInteraction();
            pBase->m_pSelectShapes->RemoveAll();
            pBase->m_typeNewShape = 0;
            pBase->m_nInteractionWord[1] = p.pRoot->GetStartTime();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qintptr(1),
                                         SendWindowMessage(p.View(), CKalmoroView::nMsgNewShape, 0, 0));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 3, int(p.pRoot->m_tasks.GetCount()));
            const CShape* pNew = pBase->m_pSelectShapes->GetHead();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.expected.x(), int(pNew->m_pointPert.x));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.expected.y(), int(pNew->m_pointPert.y));
        }
    }

    // The link command without tasks asks for the start, then the finish task, each from the
    // tasks of the project; an end given as a pack offers that pack's own tasks. A cancel or
    // the same task twice makes no link.
    void testLinkEndsChosenFromTheTasks()
    {
        // Ends and answers by code: 0-2 the project's tasks, 3 the task in the pack, 4 the
        // pack, -1 none (an end) or a cancel (an answer).
        const QList<int> all = {0, 1, 2, 3};
        const struct {
            const char* name;
            int nStart, nFinish;
            QList<int> listAnswers;
            QList<unsigned> listTitles;
            QList<QList<int>> listOffered;
            qintptr nResult;
            int nLinkStart, nLinkFinish; // -1: no link
        } cases[] = {
            {"both chosen", -1, -1, {1, 0}, {25470, 25460}, {all, all}, 1, 1, 0},
            {"finish from a pack", 0, 4, {3}, {25460}, {{3}}, 1, 0, 3},
            {"start from a pack", 4, 2, {3}, {25470}, {{3}}, 1, 3, 2},
            {"start cancelled", -1, 1, {-1}, {25470}, {all}, 0, -1, -1},
            {"finish cancelled", -1, -1, {0, -1}, {25470, 25460}, {all, all}, 0, -1, -1},
            {"the same task twice", -1, -1, {1, 1}, {25470, 25460}, {all, all}, 0, -1, -1},
        };
        for (const auto& c : cases) {
            SLinkProject p(3);
            const qint64 tStart = p.pRoot->GetStartTime();
            CPack* pSub = p.pRoot->NewPack(p.pRoot, 9, QPoint(), tStart, tStart + 2 * nDay);
            CTask* pInside = pSub->NewTask(p.pRoot, 1, QPoint(), tStart, 0, nDay, false, 0);
            p.pRoot->RebuildTime(3, true);
            p.pDoc->m_pBase->m_pCommandHistory->ClearUndo();
            const QList<qint64> ids = {p.tasks[0]->m_nId, p.tasks[1]->m_nId, p.tasks[2]->m_nId, pInside->m_nId,
                                       pSub->m_nId};
            const auto id = [&ids](int nCode) { return nCode < 0 ? qint64(-1) : ids[nCode]; };
            QList<qint64> listAnswers;
            for (int nCode : c.listAnswers)
                listAnswers.append(id(nCode));
            QList<QList<qint64>> listOffered;
            for (const QList<int>& codes : c.listOffered) {
                QList<qint64> list;
                for (int nCode : codes)
                    list.append(id(nCode));
                std::sort(list.begin(), list.end());
                listOffered.append(list);
            }
            const int nLinksBefore = LinkCount(p.pRoot);
            p.SetLink(0);
            CQueuedTaskChooser chooser(listAnswers);
            const qintptr nResult =
                SendWindowMessage(p.View(), CKalmoroView::nMsgNewConnect, quintptr(c.nStart < 0 ? 0 : id(c.nStart)),
                                  qintptr(c.nFinish < 0 ? 0 : id(c.nFinish)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nResult, nResult);
            CPPUNIT_ASSERT_MESSAGE(c.name, c.listTitles == chooser.m_listTitles);
            CPPUNIT_ASSERT_MESSAGE(c.name, listOffered == chooser.m_listOffered);
            CPack* pRoot = p.pDoc->m_pBase->m_pMainPack;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nLinksBefore + (c.nLinkStart >= 0 ? 1 : 0), LinkCount(pRoot));
            if (c.nLinkStart >= 0) {
                const CTask* pFinish = pRoot->GetTaskById(id(c.nLinkFinish));
                CPPUNIT_ASSERT_MESSAGE(c.name, pFinish && pFinish->m_serialsPrevious.GetCount() == 1);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, id(c.nLinkStart),
                                             pFinish->m_serialsPrevious.GetHead()->m_pStart->m_nId);
            }
        }
    }

    // Random link and group requests between random tasks with random undo in between: every
    // link in the project satisfies its finish-start rule after the pass, no task is in two
    // groups, and undoing every step gives back the bytes of the start.
    void testRandomLinkRequestsWithUndo()
    {
        std::mt19937 random(4711);
        for (int nRound = 0; nRound < 4; ++nRound) {
            SLinkProject p(6);
            CRecordingMessageBoxPresenter boxes;
            const QByteArray start = p.Bytes();
            int nSteps = 0;
            for (int n = 0; n < 25; ++n) {
                CPack* pRoot = p.pDoc->m_pBase->m_pMainPack;
                CTasks tasks;
                pRoot->GetAllTasks(tasks);
                QList<CTask*> list;
                for (CTask* pTask : tasks)
                    list.append(pTask);
                if (random() % 5 == 0 && nSteps > 0) {
                    p.pDoc->OnEditUndo();
                    --nSteps;
                    continue;
                }
                const int nKind = std::uniform_int_distribution<int>(0, 5)(random) == 5 ? 5 : 0;
                p.SetLink(nKind, qint64(random() % 5) * 1800);
                CTask* pStart = list[random() % list.size()];
                CTask* pFinish = list[random() % list.size()];
                const QByteArray before = p.Bytes();
                if (p.Connect(pStart, pFinish) == 1)
                    ++nSteps;
                else
                    CPPUNIT_ASSERT_MESSAGE("a refused request changes nothing", p.Bytes() == before);
                pRoot = p.pDoc->m_pBase->m_pMainPack;
                CTasks now;
                pRoot->GetAllTasks(now);
                for (CTask* pTask : now) {
                    for (CSerial* pSerial : pTask->m_serialsPrevious) {
                        CPPUNIT_ASSERT(pSerial->m_pFinish == pTask);
                        CPPUNIT_ASSERT(pSerial->m_pStart != pTask);
                        if (pSerial->m_nTypeLink == 0)
                            CPPUNIT_ASSERT_MESSAGE("finish_start holds",
                                                   pTask->GetStartTime() >= pSerial->m_pStart->GetFinishTime());
                    }
                    if (pTask->m_pIncompatibl)
                        CPPUNIT_ASSERT(pTask->m_pIncompatibl->m_tasks.Find(pTask) != nullptr);
                }
            }
            while (nSteps-- > 0)
                p.pDoc->OnEditUndo();
            CPPUNIT_ASSERT_MESSAGE("undo restores the bytes", p.Bytes() == start);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMainViewLinksTest, "MainFrame");
