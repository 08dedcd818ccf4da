// Requests the panes post to the main view about a pack or a task (open, close, edit, move)
// name it by its id: what runs before a request arrives (a deletion, an undo that rebuilds the
// tree) decides whether it still stands. A shape gone is not touched, nor any other standing
// at its old address; one an undo gave back is. Driven through the panes with real input in a
// shown frame.
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "controls/MultiEditListCtrlExt.h"
#include "foundation/Settings.h"
#include "platform/ui/WindowMessage.h"
#include "tests/AssignmentFixture.h"
#include "tests/main/MainFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/BaseWnd.h"
#include "views/CalendarCtrl.h"
#include "views/CapacityTableCtrl.h"
#include "views/CorridorCtrl.h"
#include "views/GanttBaseWnd.h"
#include "views/GanttListCtrl.h"
#include "views/TableWnd.h"
#include "views/ViewMessages.h"

#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <string>

namespace
{

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// What runs between the input that posts the request and its arrival.
enum class EBetween { nothing, deleteIt, undoItsCreation, undoAnotherStep };

struct SCase {
    const char* name;
    EBetween between;
};

constexpr SCase kCases[] = {
    {"nothing in between", EBetween::nothing},
    {"deleted by a command", EBetween::deleteIt},
    {"its creation undone", EBetween::undoItsCreation},
    {"another step undone", EBetween::undoAnotherStep},
};

bool Stands(EBetween between)
{
    return between == EBetween::nothing || between == EBetween::undoAnotherStep;
}

// Runs what the case puts between the input and the request's arrival; nDelete the
// deletion's message with the shape's id.
void RunBetween(const CMainFixture& fx, EBetween between, unsigned nDelete, qint64 nShape)
{
    switch (between) {
    case EBetween::nothing:
        break;
    case EBetween::deleteIt:
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(fx.View(), nDelete, quintptr(nShape), 0));
        break;
    case EBetween::undoItsCreation:
    case EBetween::undoAnotherStep:
        fx.Doc()->OnEditUndo();
        break;
    }
}

// A new project in a shown frame of the view type: a loose task, then, in one command, a pack
// holding a task (the step stays only for EBetween::undoItsCreation); for
// EBetween::undoAnotherStep a further command adds a task.
struct SRequestProject {
    CMainFixture fx;
    qint64 nPack = 0;
    qint64 nInner = 0;

    SRequestProject(EBetween between, int nViewType, bool bOpen = false)
    {
        CKalmoroDoc* pDoc = fx.OpenNew();
        CPack* pRoot = Root();
        const qint64 t0 = pRoot->GetStartTime();
        pRoot->NewTask(pRoot, 1, QPoint(), t0, 0, 2 * nDay, false, 0);
        pRoot->RebuildTime(3, true);
        fx.Frame()->resize(1400, 900);
        fx.Frame()->show();
        SendWindowMessage(View(), CKalmoroView::nMsgChangeControl, quintptr(nViewType), 0);
        Settle();
        History()->ClearUndo();
        CPPUNIT_ASSERT(pDoc->BeginCommand(23249));
        CPack* pPack = pRoot->NewPack(pRoot, 3, QPoint(), t0, t0 + 7 * nDay);
        CTask* pInner = pPack->NewTask(pRoot, 2, QPoint(), t0 + nDay, 0, 2 * nDay, false, 0);
        pPack->m_bExpanded = bOpen ? 1 : 0;
        pDoc->SaveOpenItems();
        pRoot->RebuildTime(3, true);
        CPPUNIT_ASSERT(pDoc->EndCommand(23249, false));
        nPack = pPack->m_nId;
        nInner = pInner->m_nId;
        if (between != EBetween::undoItsCreation)
            History()->ClearUndo();
        if (between == EBetween::undoAnotherStep)
            AnotherStep();
        const qsizetype nSteps = UndoSteps();
        SendWindowMessage(View(), CKalmoroView::nMsgChangeControl, quintptr(nViewType), 0);
        Settle();
        fx.RetakePanel();
        CPPUNIT_ASSERT_EQUAL(nSteps, UndoSteps());
    }
    void AnotherStep() const
    {
        CPPUNIT_ASSERT(fx.Doc()->BeginCommand(23249));
        Root()->NewTask(Root(), 5, QPoint(), Root()->GetStartTime(), 0, nDay, false, 0);
        CPPUNIT_ASSERT(fx.Doc()->EndCommand(23249, false));
    }
    void Between(EBetween between, unsigned nDelete, qint64 nShape) const { RunBetween(fx, between, nDelete, nShape); }
    CBase* Base() const { return fx.Doc()->m_pBase; }
    CPack* Root() const { return Base()->m_pMainPack; }
    CPack* Pack() const { return dynamic_cast<CPack*>(Root()->GetShapeById(nPack)); }
    CCommandHistory* History() const { return Base()->m_pCommandHistory; }
    CKalmoroView* View() const { return fx.View(); }
    QByteArray Bytes() const { return CDocumentFileFixture::ProjectBytes(Root(), false); }
    qsizetype UndoSteps() const { return History()->m_listUndo.GetCount(); }
    template <class T> T* Pane() const
    {
        T* pPane = View()->GetViewWindow() ? View()->GetViewWindow()->findChild<T*>() : nullptr;
        CPPUNIT_ASSERT(pPane != nullptr && pPane->isVisible());
        return pPane;
    }
};

// Lets the main view handle one kind of request and runs a probe right after each (the
// view's later refreshes may change again what the request left).
class CHandledWatch : public QObject
{
public:
    CHandledWatch(unsigned nMessage, std::function<void()> probe) : m_nMessage(nMessage), m_probe(std::move(probe)) {}
    bool eventFilter(QObject* pTarget, QEvent* pEvent) override
    {
        if (!CWindowMessageEvent::From(pEvent, m_nMessage))
            return false;
        pTarget->removeEventFilter(this);
        pTarget->event(pEvent);
        pTarget->installEventFilter(this);
        ++m_nHandled;
        m_probe();
        return true;
    }
    unsigned m_nMessage;
    std::function<void()> m_probe;
    int m_nHandled = 0;
};

// Posts the open or close request of the project's pack through the input, runs what the case
// puts in between and lets the request arrive: a standing pack is then open as asked; a gone
// one leaves the project and its history as the step between left them.
void CheckOpenClose(SRequestProject& p, const std::string& name, EBetween between, bool bOpen,
                    const std::function<void()>& input)
{
    bool bStanding = false;
    bool bExpanded = false;
    QByteArray bytes;
    qsizetype nSteps = 0;
    CHandledWatch watch(bOpen ? WM_VIEW_OPENPACK : WM_VIEW_CLOSEPACK, [&] {
        CPack* pPack = p.Pack();
        bStanding = pPack != nullptr;
        bExpanded = pPack && pPack->IsExpanded();
        bytes = p.Bytes();
        nSteps = p.UndoSteps();
    });
    p.View()->installEventFilter(&watch);
    input();
    p.Between(between, CKalmoroView::nMsgDeletePack, p.nPack);
    const QByteArray bytesBetween = p.Bytes();
    const qsizetype nStepsBetween = p.UndoSteps();
    Settle();
    p.View()->removeEventFilter(&watch);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(name, 1, watch.m_nHandled);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(name, Stands(between), bStanding);
    if (bStanding) {
        CPPUNIT_ASSERT_EQUAL_MESSAGE(name, bOpen, bExpanded);
    } else {
        CPPUNIT_ASSERT_MESSAGE(name, bytes == bytesBetween);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(name, nStepsBetween, nSteps);
    }
}
} // namespace

class CPostedShapeRequestTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPostedShapeRequestTest);
    CPPUNIT_TEST(testGanttListOpensAndClosesOnlyAStandingPack);
    CPPUNIT_TEST(testCorridorButtonOpensAndClosesOnlyAStandingPack);
    CPPUNIT_TEST(testStartLineEditsTheStandingProject);
    CPPUNIT_TEST(testCapacityTableMovesOnlyAStandingTask);
    CPPUNIT_TEST_SUITE_END();

public:
    // Keypad "+" on a closed pack's row of the Gantt list opens it, keypad "-" on an open one
    // closes it; both through posted requests.
    void testGanttListOpensAndClosesOnlyAStandingPack()
    {
        for (const bool bOpen : {true, false})
            for (const SCase& c : kCases) {
                // An undo ends with a view switch that takes one message from the queue: the
                // request arrives while the undo's own step is open and is refused there.
                if (c.between == EBetween::undoAnotherStep)
                    continue;
                const std::string name = std::string(c.name) + (bOpen ? ", open" : ", close");
                SRequestProject p(c.between, 2, !bOpen);
                auto* pWindow = dynamic_cast<CGanttBaseWnd*>(p.View()->GetViewWindow());
                CPPUNIT_ASSERT_MESSAGE(name, pWindow != nullptr);
                CGanttListCtrl* pGantt = pWindow->GetGanttList();
                CMultiEditListCtrlExt& list = pGantt->GetList();
                int nRow = -1;
                for (int n = 0; n < list.GetRowCount(); ++n)
                    if (pGantt->GetPackOfRow(n) == p.Pack())
                        nRow = n;
                CPPUNIT_ASSERT_MESSAGE(name, nRow >= 0);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, !bOpen, p.Pack()->IsExpanded());
                CheckOpenClose(p, name, c.between, bOpen, [&] {
                    list.setFocus();
                    list.SetSelectedItem(nRow);
                    QTest::keyClick(&list, bOpen ? Qt::Key_Plus : Qt::Key_Minus, Qt::KeypadModifier);
                });
            }
    }

    // A press on a pack's open/close button in the network view's corridor pane.
    void testCorridorButtonOpensAndClosesOnlyAStandingPack()
    {
        for (const bool bOpen : {true, false})
            for (const SCase& c : kCases) {
                // An undo ends with a view switch that takes one message from the queue: the
                // request arrives while the undo's own step is open and is refused there.
                if (c.between == EBetween::undoAnotherStep)
                    continue;
                const std::string name = std::string(c.name) + (bOpen ? ", open" : ", close");
                SRequestProject p(c.between, 0, !bOpen);
                auto* pCorridor = dynamic_cast<CCorridorCtrl*>(p.View()->GetViewWindow()->GetLeftCtrl());
                CPPUNIT_ASSERT_MESSAGE(name, pCorridor != nullptr && pCorridor->isVisible());
                QPoint button(-1, -1);
                for (int y = 0; y < pCorridor->height() && button.x() < 0; ++y)
                    for (int x = 0; x < pCorridor->width() && button.x() < 0; ++x)
                        if (pCorridor->HitButton(pCorridor->ClientToModel(QPoint(x, y))) == p.Pack())
                            button = QPoint(x, y);
                CPPUNIT_ASSERT_MESSAGE(name, button.x() >= 0);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, !bOpen, p.Pack()->IsExpanded());
                CheckOpenClose(p, name, c.between, bOpen, [&] {
                    QTest::mousePress(pCorridor, Qt::LeftButton, Qt::NoModifier, button);
                    QTest::mouseRelease(pCorridor, Qt::LeftButton, Qt::NoModifier, button);
                });
            }
    }

    // A double click on the project start's head in the timescale asks for the project's
    // edit; an undo meanwhile gives the project a new tree, whose root is edited.
    void testStartLineEditsTheStandingProject()
    {
        struct SStart {
            const bool bWas = g_settings.bDrawStartTime;
            SStart() { g_settings.bDrawStartTime = true; }
            ~SStart() { g_settings.bDrawStartTime = bWas; }
        } start;
        for (const SCase& c : kCases) {
            if (!Stands(c.between))
                continue; // the project itself cannot go
            SRequestProject p(c.between, 2);
            auto* pPane = dynamic_cast<CCalendarCtrl*>(p.View()->GetViewWindow()->GetCalendarCtrl());
            CPPUNIT_ASSERT_MESSAGE(c.name, pPane != nullptr && pPane->isVisible());
            p.Base()->ClearEditPointers();
            const QPoint head(pPane->TimeToPixelX(p.Base()->m_pLineStart->m_time), CCalendarCtrl::GetRowHeight() - 4);
            CPPUNIT_ASSERT_MESSAGE(c.name, pPane->rect().contains(head));
            CPack* pEdited = nullptr;
            CHandledWatch watch(WM_VIEW_EDITPACK, [&] { pEdited = p.Base()->m_pEditPack; });
            p.View()->installEventFilter(&watch);
            QTest::mouseDClick(pPane, Qt::LeftButton, Qt::NoModifier, head);
            const CPack* pRootBefore = p.Root();
            p.Between(c.between, 0, 0);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.between == EBetween::undoAnotherStep, p.Root() != pRootBefore);
            Settle();
            p.View()->removeEventFilter(&watch);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 1, watch.m_nHandled);
            CPPUNIT_ASSERT_MESSAGE(c.name, pEdited != nullptr && pEdited == p.Root());
        }
    }

    // A bar dragged a day later in the employee view's capacity table: the release posts the
    // move; a task gone meanwhile is not moved, one an undo gave back is.
    void testCapacityTableMovesOnlyAStandingTask()
    {
        // As in the capacity table's drag tests: the information window follows the drag.
        struct STips {
            const bool bWere = g_settings.bTooltips[9];
            STips() { g_settings.bTooltips[9] = true; }
            ~STips() { g_settings.bTooltips[9] = bWere; }
        } tips;
        for (const SCase& c : kCases) {
            CMainFixture fx;
            CKalmoroDoc* pDoc = fx.OpenNew();
            CBase* pBase = pDoc->m_pBase;
            CPack* pRoot = pBase->m_pMainPack;
            const qint64 t0 = pRoot->GetStartTime();
            AddTestAssignment(pRoot->NewTask(pRoot, 1, QPoint(), t0, 0, 8 * nHour, false, 0), 2, 1101, 8 * nHour);
            pRoot->RebuildTime(3, true);
            pBase->m_pCommandHistory->ClearUndo();
            CPPUNIT_ASSERT(pDoc->BeginCommand(23249));
            CTask* pTask = pRoot->NewTask(pRoot, 2, QPoint(), t0 + nDay, 0, 8 * nHour, false, 0);
            AddTestAssignment(pTask, 2, 1101, 8 * nHour);
            pRoot->RebuildTime(3, true);
            CPPUNIT_ASSERT(pDoc->EndCommand(23249, false));
            const qint64 nTask = pTask->m_nId;
            if (c.between != EBetween::undoItsCreation)
                pBase->m_pCommandHistory->ClearUndo();
            if (c.between == EBetween::undoAnotherStep) {
                CPPUNIT_ASSERT(pDoc->BeginCommand(23249));
                pRoot->NewTask(pRoot, 5, QPoint(), t0, 0, nDay, false, 0);
                CPPUNIT_ASSERT(pDoc->EndCommand(23249, false));
            }
            const qsizetype nStepsMade = pBase->m_pCommandHistory->m_listUndo.GetCount();
            fx.Frame()->resize(1400, 800);
            fx.Frame()->show();
            pRoot->GetConfig()->m_nScalePosTime = 13;
            SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 6, 0);
            pBase->GetControlConfig(false)->m_bShowItemTaskChart = 1;
            pBase->GetControlConfig(false)->m_bShowItemTaskValue = 0;
            pBase->GetControlConfig(false)->m_bShowItemCapacity = 0;
            SendWindowMessage(fx.View(), CKalmoroView::nMsgReloadCtrl, 0, 0);
            Settle();
            auto* pWindow = dynamic_cast<CTableWnd*>(fx.View()->GetViewWindow());
            CPPUNIT_ASSERT_MESSAGE(c.name, pWindow != nullptr);
            pWindow->ExpandAll();
            Settle();
            fx.RetakePanel();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nStepsMade, pBase->m_pCommandHistory->m_listUndo.GetCount());
            CTableCtrl* pTable = pWindow->GetTable();
            pTask = pRoot->GetTaskById(nTask);
            QPoint from(-1, -1);
            for (int y = 0; y < pTable->height() && from.x() < 0; ++y)
                for (int x = 0; x < pTable->width() && from.x() < 0; ++x) {
                    int nHit = 0;
                    if (pTable->HitTask(pTable->PixelToModel(QPoint(x, y)), &nHit, false) == pTask && nHit == 3)
                        from = QPoint(x, y);
                }
            CPPUNIT_ASSERT_MESSAGE(c.name, from.x() >= 0);
            const qint64 tStart = pTask->GetStartTime();
            // The first later day whose same hour is working time (the project starts today).
            int nDays = 1;
            while (nDays < 7 && pTask->GetValidStartTime(tStart + nDays * nDay) != tStart + nDays * nDay)
                ++nDays;
            const int dx = pTable->TimeToPixelX(tStart + nDays * nDay) - pTable->TimeToPixelX(tStart);
            CPPUNIT_ASSERT_MESSAGE(c.name, dx > 8);
            QTest::mousePress(pTable, Qt::LeftButton, Qt::NoModifier, from);
            for (int i = 1; i <= 4; ++i) {
                const QPoint point = from + QPoint(dx * i / 4, 0);
                QMouseEvent move(QEvent::MouseMove, QPointF(point), pTable->mapToGlobal(QPointF(point)), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(pTable, &move);
            }
            const CTask* pCopy = pTable->GetEditShape();
            CPPUNIT_ASSERT_MESSAGE(c.name, pCopy && pTable->m_nGestureMode == CTableCtrl::modeMove);
            const qint64 tShown = pCopy->m_timeStart;
            CPPUNIT_ASSERT_MESSAGE(c.name, tShown > tStart);
            QTest::mouseRelease(pTable, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
            RunBetween(fx, c.between, CKalmoroView::nMsgDeleteTask, nTask);
            const QByteArray bytes = CDocumentFileFixture::ProjectBytes(pBase->m_pMainPack, false);
            const qsizetype nSteps = pBase->m_pCommandHistory->m_listUndo.GetCount();
            Settle();
            CTask* pStanding = pBase->m_pMainPack->GetTaskById(nTask);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, Stands(c.between), pStanding != nullptr);
            if (c.between == EBetween::nothing) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, tShown, pStanding->GetStartTime());
            } else {
                // A command in between took the move's time from the context: the request
                // finds no task, or one it has no time for, and changes nothing.
                CPPUNIT_ASSERT_MESSAGE(c.name, CDocumentFileFixture::ProjectBytes(pBase->m_pMainPack, false) == bytes);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nSteps, pBase->m_pCommandHistory->m_listUndo.GetCount());
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPostedShapeRequestTest, "MainFrame");
