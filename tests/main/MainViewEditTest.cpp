#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "platform/ui/WindowMessage.h"
#include "tests/RecordingMessageBoxPresenter.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/BaseCtrl.h"
#include "views/BaseWnd.h"
#include "views/CalendarCtrl.h"
#include "views/ViewMessages.h"

#include <QPoint>
#include <QTest>

#include <cmath>

#include <random>
#include <string>
#include <utility>

namespace
{

// A new project with n unlinked tasks of two days each from the project start; links are
// made through the view, as the chart makes them.
struct SEditProject {
    CMainFixture fx;
    CKalmoroDoc* pDoc = nullptr;
    CPack* pRoot = nullptr;
    QList<CTask*> tasks;

    explicit SEditProject(int nTasks, qint64 nDuration = 2 * nDay)
    {
        pDoc = fx.OpenNew();
        pRoot = pDoc->m_pBase->m_pMainPack;
        const qint64 tStart = pRoot->GetStartTime();
        for (int n = 0; n < nTasks; ++n)
            tasks.append(pRoot->NewTask(pRoot, n + 1, QPoint(), tStart, 0, nDuration, false, 0));
        pRoot->RebuildTime(3, true);
        History()->ClearUndo();
    }
    // Changes made directly on the model, settled as a command would leave them.
    void Settle() const
    {
        CPPUNIT_ASSERT(pDoc->BeginCommand(23236));
        CKalmoroView::RunForwardPass(Root());
        CPPUNIT_ASSERT(pDoc->EndCommand(23236, false));
        History()->ClearUndo();
    }
    CBase* Base() const { return pDoc->m_pBase; }
    CPack* Root() const { return pDoc->m_pBase->m_pMainPack; }
    CCommandHistory* History() const { return pDoc->m_pBase->m_pCommandHistory; }
    QByteArray Bytes() const { return CDocumentFileFixture::ProjectBytes(pDoc->m_pBase->m_pMainPack, false); }
    CKalmoroView* View() const { return fx.View(); }
    qintptr Send(unsigned nMessage, quintptr wParam, qintptr lParam = 0) const
    {
        return SendWindowMessage(View(), nMessage, wParam, lParam);
    }
    void Link(CTask* pStart, CTask* pFinish, int nType = 0)
    {
        SLinkValues values;
        values.nKind = nType;
        values.Write(*Base());
        CPPUNIT_ASSERT_EQUAL(qintptr(1),
                             Send(CKalmoroView::nMsgNewConnect, quintptr(pStart->m_nId), qintptr(pFinish->m_nId)));
        History()->ClearUndo();
    }
    void Select(std::initializer_list<CShape*> shapes) const
    {
        Base()->m_pSelectShapes->RemoveAll();
        for (CShape* pShape : shapes)
            Base()->m_pSelectShapes->AddTail(pShape);
    }
    // A bar drag as the pane reports it: the new start in the context, the shape's id posted.
    qintptr DragBar(CShape* pShape, qint64 tNewStart) const
    {
        Base()->m_nInteractionWord[1] = tNewStart;
        return Send(CKalmoroView::nMsgMoveShapeGNT, quintptr(pShape->m_nId));
    }
    qintptr DragStart(CShape* pShape, qint64 tNewStart) const
    {
        Base()->m_nInteractionWord[1] = tNewStart;
        return Send(CKalmoroView::nMsgMoveShapeStartGNT, quintptr(pShape->m_nId));
    }
    qintptr DragFinish(CShape* pShape, qint64 tNewFinish) const
    {
        Base()->m_nInteractionWord[2] = tNewFinish;
        return Send(CKalmoroView::nMsgMoveShapeFinishGNT, quintptr(pShape->m_nId));
    }
};

// The first link of the project that breaks its rule (the tests use no delays), else empty.
QString BrokenLink(CPack* pRoot)
{
    CSerials serials;
    pRoot->GetAllSerials(serials, 6, false);
    for (const CSerial* pSerial : serials) {
        CTask* a = pSerial->m_pStart;
        CTask* b = pSerial->m_pFinish;
        bool bHolds = true;
        switch (pSerial->m_nTypeLink) {
        case 0:
            bHolds = b->GetStartTime() >= a->GetFinishTime();
            break;
        case 1:
            // Glued: no working time between the two.
            bHolds = b->GetStartTime() >= a->GetFinishTime() &&
                     b->GetWorkDuration(a->GetFinishTime(), b->GetStartTime()) == 0;
            break;
        case 2:
            bHolds = b->GetStartTime() >= a->GetStartTime();
            break;
        case 3:
            bHolds = b->GetFinishTime() >= a->GetFinishTime();
            break;
        default:
            bHolds = b->GetFinishTime() >= a->GetStartTime();
            break;
        }
        if (!bHolds)
            return QStringLiteral("link %1 -> %2 type %3").arg(a->m_nId).arg(b->m_nId).arg(pSerial->m_nTypeLink);
    }
    return QString();
}

// Lets a view handle its task edit requests and notes the task each one left edited (the
// view's later refreshes may end the edit again).
class CEditTaskWatch : public QObject
{
public:
    explicit CEditTaskWatch(CBase* pBase) : m_pBase(pBase) {}
    bool eventFilter(QObject* pTarget, QEvent* pEvent) override
    {
        if (!CWindowMessageEvent::From(pEvent, WM_VIEW_EDITTASK))
            return false;
        pTarget->removeEventFilter(this);
        pTarget->event(pEvent);
        pTarget->installEventFilter(this);
        m_edited.append(m_pBase->m_pEditTask);
        return true;
    }
    CBase* m_pBase;
    QList<CTask*> m_edited;
};

CTask* TaskById(CPack* pRoot, qint64 nId)
{
    return pRoot->GetTaskById(nId);
}

// The earliest whole hour before tFinish from which the task works nWork seconds up to
// tFinish.
qint64 StartForWork(CTask* pTask, qint64 tFinish, qint64 nWork)
{
    qint64 t = tFinish;
    while (pTask->GetWorkDuration(t, tFinish) < nWork)
        t -= nHour;
    return t;
}

qint64 FinishForWork(CTask* pTask, qint64 tStart, qint64 nWork)
{
    qint64 t = tStart;
    while (pTask->GetWorkDuration(tStart, t) < nWork)
        t += nHour;
    return t;
}
} // namespace

class CMainViewEditTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMainViewEditTest);
    CPPUNIT_TEST(testBarMoveMovesTaskAndSuccessorInOneStep);
    CPPUNIT_TEST(testBarMoveOfSelectionKeepsOffsets);
    CPPUNIT_TEST(testNoDelayLinkHoldsBarOnItsSide);
    CPPUNIT_TEST(testPackBarMovesOnlyWhenFixed);
    CPPUNIT_TEST(testStartAndFinishDragKeepDoneWork);
    CPPUNIT_TEST(testBoxMoveKeepsOffsets);
    CPPUNIT_TEST(testMessageForShapeRemovedByUndoIsIgnored);
    CPPUNIT_TEST(testDeleteSelectionInOneStep);
    CPPUNIT_TEST(testDeleteTaskPackLinkGroup);
    CPPUNIT_TEST(testControlFinishAndPeriodTimes);
    CPPUNIT_TEST(testPeriodKeepsTheSelectedShapeInThePanel);
    CPPUNIT_TEST(testSelectionByClicks);
    CPPUNIT_TEST(testShowShapeScrollsTheNetwork);
    CPPUNIT_TEST(testShowShapeCutsTheShadedBarToThePeriod);
    CPPUNIT_TEST(testRandomMovesAndDeletesWithUndo);
    CPPUNIT_TEST(testMilestoneClickedInTimescaleOpensOnlyAStandingTask);
    CPPUNIT_TEST_SUITE_END();

public:
    // A task dragged a week later moves by that week, its finish_start successor follows, and
    // the whole gesture is one undo step that gives back the bytes.
    void testBarMoveMovesTaskAndSuccessorInOneStep()
    {
        SEditProject p(2);
        CTask* pA = p.tasks[0];
        CTask* pB = p.tasks[1];
        p.Link(pA, pB);
        const qint64 tA = pA->GetStartTime();
        const qint64 tB = pB->GetStartTime();
        const QByteArray before = p.Bytes();
        p.Select({pA});
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.DragBar(pA, tA + 7 * nDay));
        CPPUNIT_ASSERT_EQUAL(tA + 7 * nDay, pA->GetStartTime());
        CPPUNIT_ASSERT_MESSAGE("the successor follows", pB->GetStartTime() >= pA->GetFinishTime());
        CPPUNIT_ASSERT(pB->GetStartTime() > tB);
        CPPUNIT_ASSERT_EQUAL(QString(), BrokenLink(p.Root()));
        CPPUNIT_ASSERT(p.History()->CanUndo());
        p.pDoc->OnEditUndo();
        CPPUNIT_ASSERT_MESSAGE("one undo step gives back the bytes", p.Bytes() == before);
        CPPUNIT_ASSERT(!p.History()->CanUndo());
    }

    // Two selected bars move together: the distance between them stays.
    void testBarMoveOfSelectionKeepsOffsets()
    {
        SEditProject p(3);
        CTask* pA = p.tasks[0];
        CTask* pC = p.tasks[2];
        p.DragBar(pC, pC->GetStartTime() + 14 * nDay);
        p.History()->ClearUndo();
        const qint64 nOffset = pC->GetStartTime() - pA->GetStartTime();
        const qint64 tB = p.tasks[1]->GetStartTime();
        p.Select({pA, pC});
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.DragBar(pA, pA->GetStartTime() + 7 * nDay));
        CPPUNIT_ASSERT_EQUAL(nOffset, pC->GetStartTime() - pA->GetStartTime());
        CPPUNIT_ASSERT_EQUAL_MESSAGE("an unselected task stays", tB, p.tasks[1]->GetStartTime());
        // The dragged bar always moves, even when a message arrives after the selection
        // was dropped.
        p.Select({});
        const qint64 tA = pA->GetStartTime();
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.DragBar(pA, tA + 7 * nDay));
        CPPUNIT_ASSERT_EQUAL(tA + 7 * nDay, pA->GetStartTime());
    }

    // A task glued to its predecessor by a no-delay link does not move left of it, and one
    // glued to its successor does not move right; the other way the chain follows.
    void testNoDelayLinkHoldsBarOnItsSide()
    {
        SEditProject p(2);
        CTask* pA = p.tasks[0];
        CTask* pB = p.tasks[1];
        p.Link(pA, pB, 1);
        CPPUNIT_ASSERT_EQUAL(QString(), BrokenLink(p.Root()));
        const qint64 tB = pB->GetStartTime();
        const qint64 tA = pA->GetStartTime();
        const struct {
            const char* name;
            int nShape;
            qint64 nDiff;
            bool bMoves;
        } cases[] = {
            {"successor to the left", 1, -nDay, false},
            {"predecessor to the right", 0, 7 * nDay, false},
            {"successor to the right", 1, 7 * nDay, true},
        };
        for (const auto& c : cases) {
            CTask* pTask = c.nShape == 0 ? pA : pB;
            const qint64 tBefore = pTask->GetStartTime();
            p.Select({pTask});
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qintptr(1), p.DragBar(pTask, tBefore + c.nDiff));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bMoves, pTask->GetStartTime() != tBefore);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString(), BrokenLink(p.Root()));
        }
        CPPUNIT_ASSERT_MESSAGE("the predecessor followed its successor to the right",
                               pA->GetStartTime() > tA && pB->GetStartTime() > tB);
    }

    // A pack that is not fixed moves nothing (the pass still runs); a fixed one moves its
    // dates by the drag.
    void testPackBarMovesOnlyWhenFixed()
    {
        SEditProject p(0);
        CPack* pRoot = p.Root();
        const qint64 t0 = pRoot->GetStartTime();
        CPack* pPack = pRoot->NewPack(pRoot, 1, QPoint(), t0, t0 + 7 * nDay);
        CTask* pTask = pPack->NewTask(pRoot, 1, QPoint(), t0, 0, 2 * nDay, false, 0);
        pRoot->RebuildTime(3, true);
        pPack->m_bFixTime = 0;
        p.Settle();
        const qint64 tTask = pTask->GetStartTime();
        const qint64 tLoose = pPack->GetStartTime();
        p.Select({pPack});
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.DragBar(pPack, tLoose + 7 * nDay));
        CPPUNIT_ASSERT_EQUAL(tLoose, pPack->GetStartTime());
        CPPUNIT_ASSERT_EQUAL(tTask, pTask->GetStartTime());
        pPack->m_bFixTime = 1;
        const qint64 tFixed = pPack->GetStartTime();
        const qint64 nLength = pPack->GetFinishTime() - tFixed;
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.DragBar(pPack, tFixed + 7 * nDay));
        CPPUNIT_ASSERT_EQUAL(tFixed + 7 * nDay, pPack->GetStartTime());
        CPPUNIT_ASSERT_EQUAL(nLength, pPack->GetFinishTime() - pPack->GetStartTime());
    }

    // A half-done task of 10 working days: the start dragged so that it works 20 days leaves
    // a quarter done; the finish dragged so that it works 4 days makes it complete. The
    // other end stays; each drag is one undo step.
    void testStartAndFinishDragKeepDoneWork()
    {
        SEditProject p(1);
        CTask* pTask = p.tasks[0];
        const qint64 nId = pTask->m_nId;
        const qint64 nDayWork = pTask->GetWorkSecondsPerDay();
        CPPUNIT_ASSERT(nDayWork > 0);
        pTask->SetDuration(10 * nDayWork);
        pTask->ChangeStartTime(pTask->GetStartTime() + 28 * nDay);
        pTask->m_dPercent = 0.5;
        p.Settle();
        const qint64 tFinish = pTask->GetFinishTime();
        const QByteArray before = p.Bytes();
        const qint64 tNewStart = StartForWork(pTask, tFinish, 20 * nDayWork);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.DragStart(pTask, tNewStart));
        CPPUNIT_ASSERT_EQUAL(tFinish, pTask->GetFinishTime());
        CPPUNIT_ASSERT_EQUAL(tNewStart, pTask->GetStartTime());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.25, pTask->m_dPercent, 1e-9);
        p.pDoc->OnEditUndo();
        CPPUNIT_ASSERT_MESSAGE("the start drag is one undo step", p.Bytes() == before);

        // The undo replaced the tree: the task is found again by its id.
        pTask = TaskById(p.Root(), nId);
        const qint64 tStart = pTask->GetStartTime();
        const qint64 tNewFinish = FinishForWork(pTask, tStart, 4 * nDayWork);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.DragFinish(pTask, tNewFinish));
        CPPUNIT_ASSERT_EQUAL(tStart, pTask->GetStartTime());
        CPPUNIT_ASSERT_EQUAL(4 * nDayWork, pTask->GetDuration());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, pTask->m_dPercent, 1e-9);
        p.pDoc->OnEditUndo();
        CPPUNIT_ASSERT_MESSAGE("the finish drag is one undo step", p.Bytes() == before);

        // A task whose effort is fixed keeps its percent when its finish moves.
        pTask = TaskById(p.Root(), nId);
        pTask->GetResource().SetTypeFixed(typeFixedLabourIntensity);
        p.History()->ClearUndo();
        CPPUNIT_ASSERT_EQUAL(qintptr(1),
                             p.DragFinish(pTask, FinishForWork(pTask, pTask->GetStartTime(), 20 * nDayWork)));
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.5, pTask->m_dPercent, 1e-9);
    }

    // The network chart: the first selected box lands at the point, the others keep their
    // distance to it; one undo step.
    void testBoxMoveKeepsOffsets()
    {
        SEditProject p(3);
        const POINT arrStart[] = {{100, 200}, {400, 250}, {160, 600}};
        for (int n = 0; n < 3; ++n)
            p.tasks[n]->m_pointPert = arrStart[n];
        p.History()->ClearUndo();
        const QByteArray before = p.Bytes();
        p.Select({p.tasks[1], p.tasks[0], p.tasks[2]});
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.Send(CKalmoroView::nMsgMoveShapePRT, 1000, 700));
        const QPoint moved(1000 - 400, 700 - 250);
        for (int n = 0; n < 3; ++n) {
            CPPUNIT_ASSERT_EQUAL(int(arrStart[n].x + moved.x()), int(p.tasks[n]->m_pointPert.x));
            CPPUNIT_ASSERT_EQUAL(int(arrStart[n].y + moved.y()), int(p.tasks[n]->m_pointPert.y));
            CPPUNIT_ASSERT(p.tasks[n]->m_pParent == p.Root());
        }
        p.pDoc->OnEditUndo();
        CPPUNIT_ASSERT(p.Bytes() == before);
    }

    // Every request that names a shape an undo took away is ignored and changes nothing.
    void testMessageForShapeRemovedByUndoIsIgnored()
    {
        SEditProject p(2);
        CPPUNIT_ASSERT(p.pDoc->BeginCommand(23249));
        CTask* pGone = p.Root()->NewTask(p.Root(), 3, QPoint(), p.Root()->GetStartTime(), 0, nDay, false, 0);
        CPPUNIT_ASSERT(p.pDoc->EndCommand(23249, false));
        const qint64 nGone = pGone->m_nId;
        p.pDoc->OnEditUndo();
        const QByteArray before = p.Bytes();
        const qint64 nUndo = p.History()->m_listUndo.GetCount();
        p.Base()->m_nInteractionWord[1] = p.Root()->GetStartTime() + 7 * nDay;
        p.Base()->m_nInteractionWord[2] = p.Root()->GetStartTime() + 9 * nDay;
        for (const unsigned nMessage :
             {CKalmoroView::nMsgMoveShapeGNT, CKalmoroView::nMsgMoveShapeStartGNT, CKalmoroView::nMsgMoveShapeFinishGNT,
              CKalmoroView::nMsgDeleteTask, CKalmoroView::nMsgDeletePack, CKalmoroView::nMsgEditTask,
              CKalmoroView::nMsgEditPack, CKalmoroView::nMsgShowShape, CKalmoroView::nMsgCheckSelect}) {
            p.Send(nMessage, quintptr(nGone));
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nMessage), p.Bytes() == before);
            CPPUNIT_ASSERT_EQUAL(nUndo, qint64(p.History()->m_listUndo.GetCount()));
        }
        // The same through the event queue, as the panes post them.
        PostWindowMessage(p.View(), CKalmoroView::nMsgMoveShapeGNT, quintptr(nGone));
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT(p.Bytes() == before);
    }

    // Delete with a selection of a pack, one of its tasks and a loose task: the pack goes once
    // with its task, the loose task too, in one undo step; nothing keeps a pointer to them.
    void testDeleteSelectionInOneStep()
    {
        SEditProject p(2);
        CPack* pRoot = p.Root();
        const qint64 t0 = pRoot->GetStartTime();
        CPack* pPack = pRoot->NewPack(pRoot, 3, QPoint(), t0, t0 + 7 * nDay);
        CTask* pInner = pPack->NewTask(pRoot, 1, QPoint(), t0, 0, nDay, false, 0);
        pRoot->RebuildTime(3, true);
        p.Link(p.tasks[0], pInner);
        const QByteArray before = p.Bytes();
        p.Select({pInner, pPack, p.tasks[0]});
        p.Base()->m_pEditTask = pInner;
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.Send(CKalmoroView::nMsgDeleteGroup, 0));
        CTasks tasks;
        pRoot->GetAllTasks(tasks);
        CPPUNIT_ASSERT_EQUAL(1, int(tasks.GetCount()));
        CPPUNIT_ASSERT(tasks.GetHead() == p.tasks[1]);
        CPPUNIT_ASSERT_EQUAL(0, int(pRoot->m_packs.GetCount()));
        CPPUNIT_ASSERT(p.Base()->m_pSelectShapes->IsEmpty());
        CPPUNIT_ASSERT(p.Base()->m_pEditTask == nullptr);
        CPPUNIT_ASSERT_EQUAL(1, int(p.History()->m_listUndo.GetCount()));
        p.pDoc->OnEditUndo();
        CPPUNIT_ASSERT(p.Bytes() == before);
        // An empty selection deletes nothing.
        p.Select({});
        CPPUNIT_ASSERT_EQUAL(qintptr(0), p.Send(CKalmoroView::nMsgDeleteGroup, 0));
        CPPUNIT_ASSERT(p.Bytes() == before);
    }

    void testDeleteTaskPackLinkGroup()
    {
        SEditProject p(4);
        p.Link(p.tasks[0], p.tasks[1], 3);
        SLinkValues group;
        group.nKind = 5;
        group.Write(*p.Base());
        CPPUNIT_ASSERT_EQUAL(
            qintptr(1), p.Send(CKalmoroView::nMsgNewConnect, quintptr(p.tasks[2]->m_nId), qintptr(p.tasks[3]->m_nId)));
        p.History()->ClearUndo();
        const QByteArray before = p.Bytes();
        CSerial* pSerial = p.tasks[1]->m_serialsPrevious.GetHead();
        CIncompatibl* pGroup = p.tasks[2]->m_pIncompatibl;
        CPPUNIT_ASSERT(pGroup);
        // The link: kind 23216 + its type; both tasks forget it.
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.Send(CKalmoroView::nMsgDeleteSerial, reinterpret_cast<quintptr>(pSerial)));
        CPPUNIT_ASSERT(p.tasks[0]->m_serialsNext.IsEmpty() && p.tasks[1]->m_serialsPrevious.IsEmpty());
        CPPUNIT_ASSERT_EQUAL(23216 + 3, p.History()->m_listUndo.GetTail()->m_nKind);
        // The group: its tasks stay, without a group.
        CPPUNIT_ASSERT_EQUAL(qintptr(1),
                             p.Send(CKalmoroView::nMsgDeleteIncompatibl, reinterpret_cast<quintptr>(pGroup)));
        CPPUNIT_ASSERT(!p.tasks[2]->m_pIncompatibl && !p.tasks[3]->m_pIncompatibl);
        CPPUNIT_ASSERT(p.Root()->m_incompatibls.IsEmpty());
        // A task by its id, as the chart's strike-through posts it.
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.Send(CKalmoroView::nMsgDeleteTask, quintptr(p.tasks[3]->m_nId)));
        CPPUNIT_ASSERT(!p.Root()->GetTaskById(p.tasks[3]->m_nId));
        // A task id sent as a pack deletion is not a pack: nothing happens.
        CPPUNIT_ASSERT_EQUAL(qintptr(0), p.Send(CKalmoroView::nMsgDeletePack, quintptr(p.tasks[2]->m_nId)));
        CPPUNIT_ASSERT_EQUAL(3, int(p.History()->m_listUndo.GetCount()));
        for (int n = 0; n < 3; ++n)
            p.pDoc->OnEditUndo();
        CPPUNIT_ASSERT(p.Bytes() == before);
        // The project itself is never deleted.
        CPPUNIT_ASSERT_EQUAL(qintptr(0), p.Send(CKalmoroView::nMsgDeletePack, quintptr(p.Root()->m_nId)));
    }

    // Control time and finish on the step; a control time before the start becomes the
    // start; a period with equal ends clears the period.
    void testControlFinishAndPeriodTimes()
    {
        SEditProject p(1);
        CPack* pRoot = p.Root();
        pRoot->GetConfig()->m_nStepTime = nHour;
        CPack* pProject = p.pDoc->GetProjectPack();
        const qint64 t0 = pProject->GetStartTime();
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.Send(CKalmoroView::nMsgMoveControlTime, quintptr(t0 - 10 * nDay)));
        CPPUNIT_ASSERT_EQUAL(t0, pProject->m_timeStatus);
        CPPUNIT_ASSERT_EQUAL(t0, p.Base()->m_pLineControl->m_time);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.Send(CKalmoroView::nMsgMoveControlTime, quintptr(t0 + 3 * nDay + 1800)));
        CPPUNIT_ASSERT_EQUAL_MESSAGE("on the step", qint64(0), pProject->m_timeStatus % nHour);
        CPPUNIT_ASSERT(pProject->m_timeStatus <= t0 + 3 * nDay + 1800 && pProject->m_timeStatus > t0);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.Send(CKalmoroView::nMsgMoveFinishTime, quintptr(t0 + 30 * nDay + 1800)));
        CPPUNIT_ASSERT_EQUAL(qint64(0), p.Base()->m_pLineFinish->m_time % nHour);
        CPPUNIT_ASSERT_EQUAL(pProject->m_timeFinish, p.Base()->m_pLineFinish->m_time);
        // Period: the ends in either order.
        CPPUNIT_ASSERT_EQUAL(
            qintptr(1), p.Send(CKalmoroView::nMsgMovePeriodTime, quintptr(t0 + 20 * nDay), qintptr(t0 + 5 * nDay)));
        CPPUNIT_ASSERT(p.Base()->m_pSnippet[0] < p.Base()->m_pSnippet[1]);
        CPPUNIT_ASSERT(p.Base()->m_pSnippet[0] <= t0 + 5 * nDay && p.Base()->m_pSnippet[0] > t0);
        CPPUNIT_ASSERT_EQUAL(p.Base()->m_pSnippet[1], p.Base()->m_pLineSnippetFinish->m_time);
        CPPUNIT_ASSERT_EQUAL(qintptr(1),
                             p.Send(CKalmoroView::nMsgMovePeriodTime, quintptr(t0 + 9 * nDay), qintptr(t0 + 9 * nDay)));
        CPPUNIT_ASSERT_EQUAL(qint64(0), p.Base()->m_pSnippet[0]);
        CPPUNIT_ASSERT_EQUAL(qint64(0), p.Base()->m_pSnippet[1]);
        CPPUNIT_ASSERT_EQUAL(qint64(0), p.Base()->m_pLineSnippetStart->m_time);
        // Equal ends without a period: nothing, no command (the last command stays the
        // control time's).
        p.Send(CKalmoroView::nMsgMoveControlTime, quintptr(t0 + nDay));
        const qint64 nSteps = p.History()->m_listUndo.GetCount();
        CPPUNIT_ASSERT_EQUAL(qintptr(1),
                             p.Send(CKalmoroView::nMsgMovePeriodTime, quintptr(t0 + 9 * nDay), qintptr(t0 + 9 * nDay)));
        CPPUNIT_ASSERT_EQUAL(nSteps, qint64(p.History()->m_listUndo.GetCount()));
        CPPUNIT_ASSERT_EQUAL(23229, p.History()->m_listUndo.GetTail()->m_nKind);
    }

    // A period dragged in the timescale while one bar is selected leaves that bar selected and
    // in the panel, as long as the period keeps its row; otherwise the panel shows the project.
    void testPeriodKeepsTheSelectedShapeInThePanel()
    {
        SEditProject p(3);
        CPack* pRoot = p.Root();
        const qint64 t0 = pRoot->GetStartTime();
        CTask* pFirst = p.tasks[0];
        CTask* pSecond = p.tasks[1];
        CPack* pPack = pRoot->NewPack(pRoot, 4, QPoint(), t0, t0 + 2 * nDay);
        pRoot->RebuildTime(3, true);
        p.History()->ClearUndo();
        const struct {
            const char* name;
            QList<CShape*> selection;
            qint64 tFrom, tTo;
            int nPanelKind;
            CShape* pShown;
        } cases[] = {
            {"one task in the period", {pFirst}, t0, t0 + 10 * nDay, 0, pFirst},
            {"one pack in the period", {pPack}, t0, t0 + 9 * nDay, 2, pPack},
            {"one task outside the period", {pSecond}, t0 + 20 * nDay, t0 + 30 * nDay, 5, nullptr},
            {"two tasks", {pFirst, pSecond}, t0, t0 + 12 * nDay, 5, nullptr},
            {"nothing selected", {}, t0, t0 + 11 * nDay, 5, nullptr},
        };
        CPropertiesPanel* pPanel = GetPropertiesPanel();
        CPPUNIT_ASSERT(pPanel != nullptr);
        for (const auto& c : cases) {
            p.Send(CKalmoroView::nMsgMovePeriodTime, 0, 0);
            p.Base()->m_pSelectShapes->RemoveAll();
            for (CShape* pShape : c.selection)
                p.Base()->m_pSelectShapes->AddTail(pShape);
            p.fx.RetakePanel();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qintptr(1),
                                         p.Send(CKalmoroView::nMsgMovePeriodTime, quintptr(c.tFrom), qintptr(c.tTo)));
            CPPUNIT_ASSERT_MESSAGE(c.name, p.Base()->m_pSnippet[0] != 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nPanelKind, pPanel->GetType());
            if (!c.pShown) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(0), p.Base()->m_pSelectShapes->GetCount());
                continue;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(1), p.Base()->m_pSelectShapes->GetCount());
            CPPUNIT_ASSERT_MESSAGE(c.name, p.Base()->m_pSelectShapes->GetHead() == c.pShown);
            const CShape* pCopy = c.pShown->IsPack() ? static_cast<const CShape*>(pPanel->GetPackCopy())
                                                      : static_cast<const CShape*>(pPanel->GetTaskCopy());
            CPPUNIT_ASSERT_MESSAGE(c.name, pCopy != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.pShown->m_nId, pCopy->m_nId);
        }
    }

    // Clicks: a plain click replaces the selection unless the shape is already selected;
    // Ctrl or Shift adds or removes; a click on nothing empties it.
    void testSelectionByClicks()
    {
        SEditProject p(3);
        CKalmoroView* pView = p.View();
        CShapes& select = *p.Base()->m_pSelectShapes;
        const struct {
            const char* name;
            int nShape; // -1 none
            bool bModifier;
            QList<int> expected;
        } steps[] = {
            {"plain click", 0, false, {0}},
            {"modifier adds", 1, true, {0, 1}},
            {"modifier adds another", 2, true, {0, 1, 2}},
            {"plain click on a selected shape keeps all", 1, false, {0, 1, 2}},
            {"modifier removes", 0, true, {1, 2}},
            {"plain click on another replaces", 0, false, {0}},
            {"click on nothing empties", -1, false, {}},
        };
        for (const auto& step : steps) {
            pView->OnCheckSelect(step.nShape < 0 ? nullptr : p.tasks[step.nShape], step.bModifier);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, int(step.expected.size()), int(select.GetCount()));
            int i = 0;
            for (CShape* pShape : select)
                CPPUNIT_ASSERT_MESSAGE(step.name, pShape == p.tasks[step.expected[i++]]);
        }
        // The pane sends the shape's id.
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.Send(CKalmoroView::nMsgCheckSelect, quintptr(p.tasks[2]->m_nId)));
        CPPUNIT_ASSERT(select.GetCount() == 1 && select.GetHead() == p.tasks[2]);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.Send(CKalmoroView::nMsgCheckSelect, 0));
        CPPUNIT_ASSERT(select.IsEmpty());
        // Edit from the list: the task becomes the selection and the panel's task.
        CPPUNIT_ASSERT_EQUAL(qintptr(1), p.Send(CKalmoroView::nMsgEditTask,
                                                reinterpret_cast<quintptr>(static_cast<CShape*>(p.tasks[1]))));
        CPPUNIT_ASSERT(select.GetCount() == 1 && select.GetHead() == p.tasks[1]);
        CPPUNIT_ASSERT(p.Base()->m_pEditTask == p.tasks[1]);
        // The scrolling origin never goes below 0; a range wider than the area shows its left.
        const struct {
            int nOrigin, nLeft, nRight, nAreaLeft, nAreaRight, nExpected;
        } scrolls[] = {
            {100, 150, 200, 100, 400, 100}, // visible: no change
            {100, 50, 90, 100, 400, 50},    // left of the area
            {100, 350, 500, 100, 400, 200}, // right of it
            {100, 300, 900, 100, 400, 300}, // wider: its left edge at the left
            {10, -40, 0, 10, 300, 0},       // never below 0
        };
        for (const auto& s : scrolls)
            CPPUNIT_ASSERT_EQUAL(s.nExpected,
                                 CKalmoroView::ScrollToShow(s.nOrigin, s.nLeft, s.nRight, s.nAreaLeft, s.nAreaRight));
    }

    // The PERT chart scrolls a box into view as the time charts scroll a bar: a box right of
    // the visible area ends up inside it, one left of it at its left.
    void testShowShapeScrollsTheNetwork()
    {
        SEditProject p(12);
        for (int i = 0; i + 1 < 12; ++i)
            p.Link(p.tasks[i], p.tasks[i + 1]);
        p.fx.Frame()->resize(900, 700);
        p.fx.Frame()->show();
        p.Send(CKalmoroView::nMsgChangeControl, 0);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        CBaseCtrl* pChart = p.View()->GetViewWindow()->GetChartCtrl();
        CPPUNIT_ASSERT(pChart != nullptr);
        const auto boxPixels = [pChart](const CTask* pTask) {
            RECT rect{};
            pTask->GetRect(rect, 0, CShape::nRectWhole, 0, false);
            return std::pair<int, int>(pChart->ModelToPixel(QPoint(rect.left, rect.top)).x(),
                                       pChart->ModelToPixel(QPoint(rect.right, rect.top)).x());
        };
        CPPUNIT_ASSERT_MESSAGE("the last box starts outside", boxPixels(p.tasks[11]).first > pChart->width());
        const struct {
            const char* name;
            int nTask;
        } steps[] = {{"last box", 11}, {"first box", 0}, {"middle box", 6}};
        for (const auto& step : steps) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, qintptr(1),
                                         p.Send(CKalmoroView::nMsgShowShape, quintptr(p.tasks[step.nTask]->m_nId)));
            const auto [nLeft, nRight] = boxPixels(p.tasks[step.nTask]);
            CPPUNIT_ASSERT_MESSAGE(step.name, nLeft >= 0);
            CPPUNIT_ASSERT_MESSAGE(step.name, nRight <= pChart->width());
        }
        CPPUNIT_ASSERT(p.Base()->m_ptScroll[0].x() > 0);
    }

    // A bar left of the Gantt chart's visible part is scrolled to with its shade of 20
    // pixels in front, and that shaded bar is then cut to the analysis period: a period
    // starting inside the shade or inside the bar puts the origin on the period's start; one
    // starting before the shade, or none, puts it on the shade's left edge. The origin is
    // taken in scroll units of 5 pixels.
    void testShowShapeCutsTheShadedBarToThePeriod()
    {
        const struct {
            const char* name;
            int nPeriodStart; // pixels from the bar's left edge; 0 for no period
            int nOrigin;      // pixels from the bar's left edge, before the scroll unit
        } cases[] = {
            {"period starts inside the bar", 45, 45},
            {"period starts inside the shade", -10, -10},
            {"period starts left of the shade", -100, -20},
            {"no period", 0, -20},
        };
        for (const auto& c : cases) {
            // A chain: a lead of 40 days, the bar shown, 150 days, the last bar.
            SEditProject p(4);
            p.tasks[0]->GetResource().SetDuration(40 * 8 * 3600);
            p.tasks[2]->GetResource().SetDuration(150 * 8 * 3600);
            for (int i = 0; i < 3; ++i)
                p.Link(p.tasks[i], p.tasks[i + 1]);
            p.fx.Frame()->resize(1200, 700);
            p.fx.Frame()->show();
            p.Send(CKalmoroView::nMsgChangeControl, 2);
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            CBase* pBase = p.Base();
            CPPUNIT_ASSERT_EQUAL(2, pBase->GetControl());
            CBaseCtrl* pChart = p.View()->GetViewWindow()->GetChartCtrl();
            CPPUNIT_ASSERT(pChart != nullptr);
            CPPUNIT_ASSERT_EQUAL(20, g_settings.Editor.nShade);
            p.Send(CKalmoroView::nMsgShowShape, quintptr(p.tasks[3]->m_nId));
            const qint64 tOrigin = pChart->GetScrollOrigin();
            const double s = pChart->GetScaleFactor();
            RECT rect{};
            p.tasks[3]->GetRect(rect, 2, CShape::nRectWhole, tOrigin, false);
            const int nBarLeft = int(double(rect.left) / s);
            CPPUNIT_ASSERT_MESSAGE(c.name, pBase->m_ptScroll[2].x() > 0);
            rect = {};
            p.tasks[1]->GetRect(rect, 2, CShape::nRectWhole, tOrigin, false);
            const int nLeft = int(double(rect.left) / s);
            CPPUNIT_ASSERT_MESSAGE(c.name, nLeft > 200);
            CPPUNIT_ASSERT_MESSAGE(c.name, nLeft + 200 < pBase->m_ptScroll[2].x());
            CPPUNIT_ASSERT_MESSAGE(c.name, nLeft + 200 < nBarLeft);
            if (c.nPeriodStart != 0) {
                // A period on whole pixels, ending after the bar.
                pBase->m_pSnippet[0] = tOrigin + qint64(std::ceil(double(nLeft + c.nPeriodStart) * s));
                pBase->m_pSnippet[1] = tOrigin + qint64(double(nBarLeft) * s);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nLeft + c.nPeriodStart,
                                             int(double(pBase->m_pSnippet[0] - tOrigin) / s));
            }
            p.Send(CKalmoroView::nMsgShowShape, quintptr(p.tasks[1]->m_nId));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, (nLeft + c.nOrigin) / 5 * 5, pBase->m_ptScroll[2].x());
        }
    }

    // A click on a milestone's mark in the timescale asks for its edit through the event
    // queue. What runs before the request arrives decides: a task deleted or undone away
    // is not edited (no other task takes its place), one an undo gave back is.
    void testMilestoneClickedInTimescaleOpensOnlyAStandingTask()
    {
        struct SMarks {
            const bool bWere = g_settings.bDrawMilestoneInCalendar;
            SMarks() { g_settings.bDrawMilestoneInCalendar = true; }
            ~SMarks() { g_settings.bDrawMilestoneInCalendar = bWere; }
        } marks;
        enum class EBetween { nothing, deleteIt, undoItsCreation, undoAnotherStep };
        const struct {
            const char* name;
            EBetween between;
            bool bOpened;
        } cases[] = {
            {"nothing in between", EBetween::nothing, true},
            {"deleted by a command", EBetween::deleteIt, false},
            {"its creation undone", EBetween::undoItsCreation, false},
            {"another step undone", EBetween::undoAnotherStep, true},
        };
        for (const auto& c : cases) {
            SEditProject p(3);
            p.fx.Frame()->resize(1300, 900);
            p.fx.Frame()->show();
            SendWindowMessage(p.View(), CKalmoroView::nMsgChangeControl, 2, 0);
            CPPUNIT_ASSERT(p.pDoc->BeginCommand(23249));
            CTask* pMilestone =
                p.Root()->NewTask(p.Root(), 4, QPoint(), p.Root()->GetStartTime() + 2 * nDay, 0, 0, false, 0);
            CPPUNIT_ASSERT(p.pDoc->EndCommand(23249, false));
            if (c.between != EBetween::undoItsCreation)
                p.History()->ClearUndo();
            if (c.between == EBetween::undoAnotherStep) {
                CPPUNIT_ASSERT(p.pDoc->BeginCommand(23249));
                p.Root()->NewTask(p.Root(), 5, QPoint(), p.Root()->GetStartTime(), 0, nDay, false, 0);
                CPPUNIT_ASSERT(p.pDoc->EndCommand(23249, false));
            }
            const qint64 nMilestone = pMilestone->m_nId;
            const qint64 tMark = pMilestone->GetStartTime();
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            auto* pPane = dynamic_cast<CCalendarCtrl*>(p.View()->GetViewWindow()->GetCalendarCtrl());
            CPPUNIT_ASSERT_MESSAGE(c.name, pPane != nullptr && pPane->isVisible());
            p.Base()->ClearEditPointers();
            p.Base()->m_pSelectShapes->RemoveAll();
            const QPoint mark(pPane->TimeToPixelX(tMark), CCalendarCtrl::GetRowHeight() - 4);
            CEditTaskWatch watch(p.Base());
            p.View()->installEventFilter(&watch);
            CPPUNIT_ASSERT_MESSAGE(c.name, pPane->rect().contains(mark));
            QTest::mousePress(pPane, Qt::LeftButton, Qt::NoModifier, mark);
            QTest::mouseRelease(pPane, Qt::LeftButton, Qt::NoModifier, mark);
            switch (c.between) {
            case EBetween::nothing:
                break;
            case EBetween::deleteIt:
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qintptr(1),
                                             p.Send(CKalmoroView::nMsgDeleteTask, quintptr(nMilestone)));
                break;
            case EBetween::undoItsCreation:
            case EBetween::undoAnotherStep:
                p.pDoc->OnEditUndo();
                break;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name,
                                         c.between != EBetween::deleteIt && c.between != EBetween::undoItsCreation,
                                         p.Root()->GetTaskById(nMilestone) != nullptr);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            CTask* pStanding = p.Root()->GetTaskById(nMilestone);
            p.View()->removeEventFilter(&watch);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(1), watch.m_edited.size());
            CPPUNIT_ASSERT_MESSAGE(c.name, watch.m_edited.front() == (c.bOpened ? pStanding : nullptr));
            if (c.between == EBetween::nothing)
                CPPUNIT_ASSERT_MESSAGE(c.name, p.Base()->m_pEditTask == pStanding &&
                                                   p.Base()->m_pSelectShapes->GetCount() == 1 &&
                                                   p.Base()->m_pSelectShapes->GetHead() == pStanding);
            if (!c.bOpened)
                CPPUNIT_ASSERT_MESSAGE(c.name,
                                       p.Base()->m_pEditTask == nullptr && p.Base()->m_pSelectShapes->IsEmpty());
        }
    }

    // Random bar, start and finish drags, deletions and undos on a linked project: after each
    // step every link holds, refused or void steps change nothing, and undoing every step
    // gives back the bytes of the start.
    void testRandomMovesAndDeletesWithUndo()
    {
        std::mt19937 random(1302);
        for (int nRound = 0; nRound < 4; ++nRound) {
            SEditProject p(7);
            CRecordingMessageBoxPresenter boxes(IDYES);
            for (int n = 0; n < 7; ++n) {
                const int a = int(random() % 7);
                const int b = int(random() % 7);
                if (a != b) {
                    SLinkValues values;
                    values.nKind = int(random() % 3) == 0 ? 2 : 0;
                    values.Write(*p.Base());
                    p.Send(CKalmoroView::nMsgNewConnect, quintptr(p.tasks[a]->m_nId), qintptr(p.tasks[b]->m_nId));
                }
            }
            p.History()->ClearUndo();
            CPPUNIT_ASSERT_EQUAL(QString(), BrokenLink(p.Root()));
            const QByteArray start = p.Bytes();
            int nSteps = 0;
            for (int n = 0; n < 30; ++n) {
                CPack* pRoot = p.Root();
                CTasks tasks;
                pRoot->GetAllTasks(tasks);
                QList<CTask*> list;
                for (CTask* pTask : tasks)
                    list.append(pTask);
                const int nAction = int(random() % 6);
                if ((nAction == 5 && nSteps > 0) || list.isEmpty()) {
                    if (nSteps == 0)
                        break;
                    p.pDoc->OnEditUndo();
                    --nSteps;
                    continue;
                }
                CTask* pTask = list[int(random() % list.size())];
                const qint64 nShift = (qint64(random() % 11) - 5) * nDay + qint64(random() % 3) * nHour;
                const QByteArray before = p.Bytes();
                const qint64 nUndoBefore = p.History()->m_listUndo.GetCount();
                qintptr nResult = 0;
                switch (nAction) {
                case 0:
                case 1:
                    p.Select({pTask});
                    if (random() % 2 && list.size() > 1)
                        p.Base()->m_pSelectShapes->AddTail(list[int(random() % list.size())]);
                    nResult = p.DragBar(pTask, pTask->GetStartTime() + nShift);
                    break;
                case 2:
                    nResult = p.DragStart(pTask, std::min(pTask->GetFinishTime(), pTask->GetStartTime() + nShift));
                    break;
                case 3:
                    nResult = p.DragFinish(pTask, std::max(pTask->GetStartTime(), pTask->GetFinishTime() + nShift));
                    break;
                default:
                    nResult = p.Send(CKalmoroView::nMsgDeleteTask, quintptr(pTask->m_nId));
                    break;
                }
                const bool bStep = qint64(p.History()->m_listUndo.GetCount()) == nUndoBefore + 1;
                if (nResult == 1) {
                    CPPUNIT_ASSERT_MESSAGE("a handled request is one undo step", bStep);
                    ++nSteps;
                } else {
                    CPPUNIT_ASSERT_MESSAGE("a refused request changes nothing", p.Bytes() == before && !bStep);
                }
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nAction), QString(), BrokenLink(p.Root()));
                for (CShape* pSelected : *p.Base()->m_pSelectShapes)
                    CPPUNIT_ASSERT_MESSAGE("the selection names live shapes",
                                           p.Root()->GetShapeById(pSelected->m_nId) == pSelected);
            }
            while (nSteps-- > 0)
                p.pDoc->OnEditUndo();
            CPPUNIT_ASSERT_MESSAGE("undo of all restores the bytes", p.Bytes() == start);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMainViewEditTest, "MainFrame");
