#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ElementParams.h"
#include "BaseCalss/model/Incompatibl.h"
#include "controls/Menu.h"
#include "foundation/DateTimeText.h"
#include "foundation/Settings.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/WindowMessage.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/views/GanttChartFixture.h"
#include "views/GanttCtrl.h"
#include "views/InformWnd.h"

#include <QCoreApplication>
#include <QMenu>
#include <QRandomGenerator>
#include <QTest>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
std::string Text(qint64 t)
{
    return FormatDate(t, u"%a %d.%m.%Y %H:%M").toStdString();
}

struct SMessage {
    unsigned nMessage;
    qint64 wParam;
    qint64 lParam;
};

// The main view stand-in: records the pane's messages and keeps the selection as the view
// does at a press (1076): a shape not selected replaces the selection, 0 clears it.
class CMainViewRecorder : public QWidget
{
public:
    explicit CMainViewRecorder(CBase* pBase) : m_pBase(pBase) {}
    bool event(QEvent* pEvent) override
    {
        if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent)) {
            const qint64 nId = qint64(pMessage->GetWParam());
            if (pMessage->GetMessage() == CModelCtrl::nMsgCheckSelect) {
                CShape* pShape = nId ? m_pBase->m_pMainPack->GetShapeById(nId) : nullptr;
                if (!pShape)
                    m_pBase->m_pSelectShapes->RemoveAll();
                else if (!m_pBase->m_pSelectShapes->Find(pShape)) {
                    m_pBase->m_pSelectShapes->RemoveAll();
                    m_pBase->m_pSelectShapes->AddTail(pShape);
                }
                return true;
            }
            m_messages.append({pMessage->GetMessage(), nId, qint64(pMessage->GetLParam())});
            return true;
        }
        return QWidget::event(pEvent);
    }
    // The recorded messages of one number.
    QList<SMessage> Of(unsigned nMessage) const
    {
        QList<SMessage> list;
        for (const SMessage& message : m_messages)
            if (message.nMessage == nMessage)
                list.append(message);
        return list;
    }
    CBase* m_pBase;
    QList<SMessage> m_messages;
};

// The view window stand-in between the main view and the pane.
class CWindowRecorder : public QWidget, public CMessageWnd
{
public:
    explicit CWindowRecorder(QWidget* pParent) : QWidget(pParent), CMessageWnd(this)
    {
        for (unsigned nMessage :
             {CModelCtrl::nMsgDrawSelection, CModelCtrl::nMsgInvalidateSelection, CModelCtrl::nMsgShowShape})
            OnMessage(nMessage, [this, nMessage](quintptr, qintptr) -> qintptr {
                m_messages.append(nMessage);
                return 0;
            });
    }
    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QWidget::event(pEvent); }
    QList<unsigned> m_messages;
};

// A Gantt pane over the small fixture project inside the two stand-ins.
struct SGanttScene {
    explicit SGanttScene(int nViewType = 2) : main(fx.Base()), pWindow(new CWindowRecorder(&main))
    {
        fx.BuildSmallProject();
        fx.Base()->m_pSelectShapes->RemoveAll();
        fx.Main()->GetConfig()->m_nScalePosTime = 13; // an hour's worth of pixels is readable
        pPane = new CGanttCtrl(nViewType, pWindow);
        pPane->SetBase(fx.Base());
        main.resize(1600, 600);
        pWindow->setGeometry(0, 0, 1600, 600);
        pPane->setGeometry(0, 0, 1600, 600);
        main.show();
        QCoreApplication::processEvents();
    }
    ~SGanttScene() { fx.Base()->m_pSelectShapes->RemoveAll(); }

    // The first pixel of the shape where the predicate of the model point holds.
    template <class TPredicate> QPoint Find(const CShape& shape, TPredicate predicate) const
    {
        RECT r;
        shape.GetRect(r, pPane->GetTypeCtrl(), CShape::nRectWhole, pPane->GetScrollOrigin(), true);
        const QPoint topLeft = pPane->ModelToPixel(QPoint(r.left, r.top - 4));
        const QPoint bottomRight = pPane->ModelToPixel(QPoint(r.right, r.bottom + 4));
        for (int y = topLeft.y(); y <= bottomRight.y(); ++y)
            for (int x = (topLeft.x() + bottomRight.x()) / 2; x >= topLeft.x() - 8; --x)
                if (predicate(pPane->PixelToModel(QPoint(x, y))))
                    return QPoint(x, y);
        for (int y = topLeft.y(); y <= bottomRight.y(); ++y)
            for (int x = topLeft.x() - 8; x <= bottomRight.x() + 8; ++x)
                if (predicate(pPane->PixelToModel(QPoint(x, y))))
                    return QPoint(x, y);
        return QPoint(-1, -1);
    }
    QPoint BarPoint(const CShape& shape) const
    {
        const int n = pPane->GetTypeCtrl();
        const qint64 o = pPane->GetScrollOrigin();
        return Find(shape, [&](const QPoint& m) {
            return shape.HitTestBar(m, n, o) && !shape.HitTestStart(m, n, o) && !shape.HitTestFinish(m, n, o);
        });
    }
    QPoint FinishPoint(const CShape& shape) const
    {
        const int n = pPane->GetTypeCtrl();
        const qint64 o = pPane->GetScrollOrigin();
        return Find(shape,
                    [&](const QPoint& m) { return shape.HitTestFinish(m, n, o) && !shape.HitTestStart(m, n, o); });
    }
    QPoint ConnectorPoint(const CShape& shape) const
    {
        const int n = pPane->GetTypeCtrl();
        const qint64 o = pPane->GetScrollOrigin();
        return Find(shape, [&](const QPoint& m) {
            if (shape.HitTestBar(m, n, o) || shape.HitTestStart(m, n, o) || shape.HitTestFinish(m, n, o))
                return false;
            RECT r;
            shape.GetRect(r, n, CShape::nRectLower, o, true);
            return r.left <= m.x() && m.x() < r.right && r.top <= m.y() && m.y() < r.bottom;
        });
    }
    // A point below every row: empty space.
    QPoint Empty(int x = 700) const { return QPoint(x, 520); }

    void Press(const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(pPane, button, Qt::NoModifier, p);
    }
    void Move(const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), pPane->mapToGlobal(QPointF(p)), Qt::NoButton, button,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(pPane, &move);
    }
    void Release(const QPoint& p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(pPane, button, Qt::NoModifier, p);
        QCoreApplication::processEvents();
        // A right click leaves its context menu open (non-modal); the script goes on.
        m_strShownMenu.clear();
        if (QMenu* pMenu = pPane->GetShownContextMenu(); pMenu && pMenu->isVisible()) {
            m_strShownMenu = pMenu->title();
            m_pShownMenu = pMenu;
            pMenu->hide();
        }
    }
    // A pixel on the link's drawn path (the middle of its longest horizontal segment).
    QPoint LinkPoint(const CSerial& serial) const
    {
        QPoint arrPoints[CSerial::nMaxPoints];
        const int nCount = serial.GetPath(arrPoints, pPane->GetTypeCtrl(), pPane->GetScrollOrigin());
        int nBest = -1;
        for (int i = 0; i + 1 < nCount; ++i)
            if (arrPoints[i].y() == arrPoints[i + 1].y() &&
                (nBest < 0 || std::abs(arrPoints[i + 1].x() - arrPoints[i].x()) >
                                  std::abs(arrPoints[nBest + 1].x() - arrPoints[nBest].x())))
                nBest = i;
        if (nBest < 0)
            return QPoint(-1, -1);
        return pPane->ModelToPixel((arrPoints[nBest] + arrPoints[nBest + 1]) / 2);
    }
    void Drag(const QPoint& from, const QPoint& to, Qt::MouseButton button = Qt::LeftButton)
    {
        Press(from, button);
        const QPoint step = (to - from) / 4;
        for (int i = 1; i < 4; ++i)
            Move(from + step * i, button);
        Move(to, button);
        Release(to, button);
    }

    QString m_strShownMenu;
    QMenu* m_pShownMenu = nullptr;
    CGanttChartFixture fx;
    CMainViewRecorder main;
    CWindowRecorder* pWindow;
    CGanttCtrl* pPane = nullptr;
};
} // namespace

class CModelCtrlTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CModelCtrlTest);
    CPPUNIT_TEST(testClickWithinSensitivityEdits);
    CPPUNIT_TEST(testBarDragPostsMoveOnlyWhenMoved);
    CPPUNIT_TEST(testGesturesKeepLinksAndGroup);
    CPPUNIT_TEST(testLinkLine);
    CPPUNIT_TEST(testStrikeThroughPriority);
    CPPUNIT_TEST(testRubberBand);
    CPPUNIT_TEST(testEscapeCancels);
    CPPUNIT_TEST(testFinishDragKeepsDoneAmount);
    CPPUNIT_TEST(testFinishDragOfHalfDoneTenDays);
    CPPUNIT_TEST(testMoveNeverStartsInsideGroupMember);
    CPPUNIT_TEST(testLiveDragWorkedCases);
    CPPUNIT_TEST(testCursorByZone);
    CPPUNIT_TEST(testSnapToPertGrid);
    CPPUNIT_TEST(testGeneratedScripts);
    CPPUNIT_TEST(testLinkHitTestTable);
    CPPUNIT_TEST(testGeneratedSearchAgainstDistance);
    CPPUNIT_TEST(testGeneratedLinkHitAgainstOrientation);
    CPPUNIT_TEST(testLinkClickStrikeAndCursor);
    CPPUNIT_TEST(testDoubleClickMakesAnElementOnlyOnEmptySpace);
    CPPUNIT_TEST(testToolTips);
    CPPUNIT_TEST(testSelectionMarks);
    CPPUNIT_TEST(testInformWndDuringDrag);
    CPPUNIT_TEST(testRightClickOpensMenuOfTheHit);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_settings.Editor.dScaleStep = 1.0;
        g_settings.dDpiFactor = 1.0;
        g_settings.Editor.nSensitivity = 10;
        g_settings.Editor.bDialogShowOnLBDblClk = false;
        g_settings.bDrawMilestoneInPack = false;
        g_settings.Task.nGNTV1 = g_settings.Task.nGNTV2 = 8;
        g_settings.Pack.nGNTV1 = g_settings.Pack.nGNTV2 = 8;
    }
    void tearDown() override { setUp(); }

    // A press on a bar and a release within the sensitivity is a click: no move, the task opens.
    void testClickWithinSensitivityEdits()
    {
        static const struct {
            const char* name;
            QPoint offset;
            bool bClick;
        } cases[] = {
            {"no move", {0, 0}, true},
            {"10 px right: still a click", {10, 0}, true},
            {"10 px down and left", {-10, 10}, true},
            {"11 px right: a move", {11, 0}, false},
        };
        for (const auto& c : cases) {
            SGanttScene scene;
            CTask* p41 = scene.fx.Task(41);
            // Two hours later, so that a few pixels keep the bar in working time.
            p41->ChangeStartTime(p41->m_timeStart + 2 * CGanttChartFixture::nHour);
            const QPoint p = scene.BarPoint(*p41);
            CPPUNIT_ASSERT_MESSAGE(c.name, p.x() >= 0);
            scene.Drag(p, p + c.offset);
            // With the one selected task its properties open after a click and after a move.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, 1, int(scene.main.Of(1050).size()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qint64(41), scene.main.Of(1050).first().wParam);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, !c.bClick, scene.main.Of(1059).size() == 1);
        }
    }

    // A bar drag posts 1059 with the task's id and the new start, and nothing when it comes back.
    void testBarDragPostsMoveOnlyWhenMoved()
    {
        SGanttScene scene;
        CTask* p41 = scene.fx.Task(41);
        const qint64 tStart = p41->m_timeStart;
        const QPoint p = scene.BarPoint(*p41);
        // A day and an hour later: the bar moves into Tuesday's working time.
        scene.Drag(p, p + QPoint(100, 0));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), scene.main.Of(1059).size());
        CPPUNIT_ASSERT_EQUAL(qint64(41), scene.main.Of(1059).first().wParam);
        CPPUNIT_ASSERT(scene.pPane->GetTimeNewStart() > tStart);
        // The model is untouched by the gesture; the working copy is gone.
        CPPUNIT_ASSERT_EQUAL(tStart, p41->m_timeStart);
        CPPUNIT_ASSERT(!scene.pPane->GetEditShape());
        CPPUNIT_ASSERT(!scene.pPane->HasOverlay());

        // A drag beyond the sensitivity that leaves the times as they were: no move.
        scene.main.m_messages.clear();
        scene.Press(p);
        scene.Move(p + QPoint(0, 11));
        CPPUNIT_ASSERT_EQUAL(int(CModelCtrl::modeMove), scene.pPane->m_nGestureMode);
        CPPUNIT_ASSERT(scene.pPane->HasOverlay());
        scene.Release(p + QPoint(0, 11));
        CPPUNIT_ASSERT(scene.main.Of(1059).isEmpty());
    }

    // A click, a move and a cancelled drag leave the task's links and group in the project:
    // the working copy shares them and must not take them along when it goes.
    void testGesturesKeepLinksAndGroup()
    {
        SGanttScene scene;
        CTask* p41 = scene.fx.Task(41);
        CTask* p42 = scene.fx.Task(42);
        CIncompatibl* pGroup = new CIncompatibl;
        pGroup->m_tasks.AddTail(p41);
        pGroup->m_tasks.AddTail(p42);
        p41->m_pIncompatibl = pGroup;
        p42->m_pIncompatibl = pGroup;
        scene.fx.Main()->m_incompatibls.AddTail(pGroup);
        const CSerial* pBefore = p41->m_serialsPrevious.GetHead();
        const CSerial* pAfter = p41->m_serialsNext.GetHead();
        auto check = [&](const char* pszStep) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszStep, qsizetype(1), p41->m_serialsPrevious.GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszStep, qsizetype(1), p41->m_serialsNext.GetCount());
            CPPUNIT_ASSERT_MESSAGE(pszStep, p41->m_serialsPrevious.GetHead() == pBefore);
            CPPUNIT_ASSERT_MESSAGE(pszStep, p41->m_serialsNext.GetHead() == pAfter);
            CPPUNIT_ASSERT_MESSAGE(pszStep, p41->m_pIncompatibl == pGroup && p42->m_pIncompatibl == pGroup);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszStep, qsizetype(2), pGroup->m_tasks.GetCount());
        };
        const QPoint p = scene.BarPoint(*p41);
        scene.Press(p);
        scene.Release(p);
        check("click");
        scene.Drag(p, p + QPoint(60, 0));
        check("move");
        scene.Press(p);
        scene.Move(p + QPoint(40, 0));
        QTest::keyClick(scene.pPane, Qt::Key_Escape);
        scene.Release(p + QPoint(40, 0));
        check("cancelled");
    }

    // A link line from a connector zone: over empty space lParam 0, over a task its id.
    void testLinkLine()
    {
        for (bool bOnTask : {false, true}) {
            SGanttScene scene;
            const CTask* p41 = scene.fx.Task(41);
            const QPoint from = scene.ConnectorPoint(*p41);
            CPPUNIT_ASSERT(from.x() >= 0);
            const QPoint to = bOnTask ? scene.BarPoint(*scene.fx.Task(51)) : scene.Empty(from.x() + 50);
            scene.Press(from);
            scene.Move(from + QPoint(30, 0));
            CPPUNIT_ASSERT_EQUAL(int(CModelCtrl::modeLine), scene.pPane->m_nGestureMode);
            scene.Move(to);
            CPPUNIT_ASSERT(scene.pPane->HasOverlay());
            scene.Release(to);
            const auto links = scene.main.Of(1063);
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), links.size());
            CPPUNIT_ASSERT_EQUAL(qint64(41), links.first().wParam);
            CPPUNIT_ASSERT_EQUAL(bOnTask ? qint64(51) : qint64(0), links.first().lParam);
            CPPUNIT_ASSERT(!scene.pPane->HasOverlay());
        }
    }

    // A right drag from empty space strikes through: a pack before a task.
    void testStrikeThroughPriority()
    {
        SGanttScene scene;
        const QPoint pack30 = scene.BarPoint(*scene.fx.Pack(30));
        const QPoint task42 = scene.BarPoint(*scene.fx.Task(42));
        CPPUNIT_ASSERT(pack30.x() >= 0 && task42.x() >= 0);
        // Vertical line through task 42 only.
        scene.Drag(QPoint(task42.x(), task42.y() - 14), QPoint(task42.x(), task42.y() + 14), Qt::RightButton);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), scene.main.Of(1038).size());
        CPPUNIT_ASSERT_EQUAL(qint64(42), scene.main.Of(1038).first().wParam);
        CPPUNIT_ASSERT(scene.main.Of(1036).isEmpty());
        // A line from above task 42 down through pack 30: the pack goes.
        scene.main.m_messages.clear();
        scene.Drag(QPoint(task42.x(), task42.y() - 14), QPoint(pack30.x(), pack30.y() + 14), Qt::RightButton);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), scene.main.Of(1036).size());
        CPPUNIT_ASSERT_EQUAL(qint64(30), scene.main.Of(1036).first().wParam);
        CPPUNIT_ASSERT(scene.main.Of(1038).isEmpty());
        // A right drag starting on a shape draws no line.
        scene.main.m_messages.clear();
        scene.Drag(task42, task42 + QPoint(0, 40), Qt::RightButton);
        CPPUNIT_ASSERT(scene.main.Of(1038).isEmpty() && scene.main.Of(1036).isEmpty());
    }

    // A tall rectangle on empty space creates (1066) except in view 3; over shapes it selects.
    void testRubberBand()
    {
        static const struct {
            const char* name;
            int nViewType;
            bool bOverShapes;
            bool bCreates;
        } cases[] = {
            {"Gantt, empty space", 2, false, true},
            {"lower Gantt, empty space", 14, false, true},
            {"time variance, empty space", 3, false, false},
            {"Gantt over shapes", 2, true, false},
        };
        for (const auto& c : cases) {
            SGanttScene scene(c.nViewType);
            QPoint from = scene.Empty(1400);
            QPoint to = from + QPoint(60, 40);
            if (c.bOverShapes) {
                const QPoint a = scene.BarPoint(*scene.fx.Task(41));
                const QPoint b = scene.BarPoint(*scene.fx.Task(42));
                from = QPoint(qMin(a.x(), b.x()) - 30, a.y() - 20);
                to = QPoint(qMax(a.x(), b.x()) + 30, b.y() + 4);
            }
            scene.Drag(from, to);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bCreates, scene.main.Of(1066).size() == 1);
            if (c.bCreates) {
                // The insertion times are the rectangle's edges, the row the middle's.
                const qint64 o = scene.pPane->GetScrollOrigin();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, o + scene.pPane->PixelToModel(from).x(),
                                             scene.pPane->GetTimeNewStart());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, o + scene.pPane->PixelToModel(to).x(),
                                             scene.pPane->GetTimeNewFinish());
                CPPUNIT_ASSERT_MESSAGE(c.name, scene.pPane->GetRowNew() > 0);
            }
            if (c.bOverShapes) {
                CPPUNIT_ASSERT_MESSAGE(c.name, scene.fx.Base()->m_pSelectShapes->Find(scene.fx.Task(41)));
                CPPUNIT_ASSERT_MESSAGE(c.name, scene.fx.Base()->m_pSelectShapes->Find(scene.fx.Task(42)));
                CPPUNIT_ASSERT_MESSAGE(c.name, scene.main.Of(1039).size() == 1);
            }
            CPPUNIT_ASSERT_MESSAGE(c.name, !scene.pPane->HasOverlay());
        }
    }

    // Escape erases the overlay, posts nothing, and the next release does nothing.
    void testEscapeCancels()
    {
        static const char* names[] = {"bar move", "link line", "rubber band"};
        for (int nCase = 0; nCase < 3; ++nCase) {
            SGanttScene scene;
            const CTask* p41 = scene.fx.Task(41);
            const QPoint from = nCase == 0   ? scene.BarPoint(*p41)
                                : nCase == 1 ? scene.ConnectorPoint(*p41)
                                             : scene.Empty(1400);
            scene.Press(from);
            scene.Move(from + QPoint(40, 30));
            CPPUNIT_ASSERT_MESSAGE(names[nCase], scene.pPane->HasOverlay());
            QTest::keyClick(scene.pPane, Qt::Key_Escape);
            CPPUNIT_ASSERT_MESSAGE(names[nCase], !scene.pPane->HasOverlay());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(names[nCase], int(CModelCtrl::modeCancelled), scene.pPane->m_nGestureMode);
            CPPUNIT_ASSERT_MESSAGE(names[nCase], !scene.pPane->IsTracking());
            scene.Release(from + QPoint(40, 30));
            CPPUNIT_ASSERT_MESSAGE(names[nCase], scene.main.m_messages.isEmpty());
        }
    }

    // A task 50 % done over 10 days whose finish is dragged to 20 days keeps 5 days done.
    void testFinishDragKeepsDoneAmount()
    {
        SGanttScene scene;
        CTask* pTask = scene.fx.Task(42); // no successor holds its finish
        pTask->m_timeFinish = pTask->m_timeStart + 10 * CGanttChartFixture::nDay;
        pTask->RebuildDuration(pTask->m_timeStart, pTask->m_timeFinish);
        pTask->m_dPercent = 0.5;
        const qint64 nDone = qint64(double(pTask->GetDuration()) * 0.5);
        CPPUNIT_ASSERT(nDone > 0);
        const QPoint from = scene.FinishPoint(*pTask);
        CPPUNIT_ASSERT(from.x() >= 0);
        const double h = scene.pPane->GetScaleFactor();
        // Ten more days to the right, plus the grab offset the first step takes.
        const int dx = int(10 * CGanttChartFixture::nDay / h);
        scene.Press(from);
        scene.Move(from + QPoint(dx, 0));
        const CShape* pCopy = scene.pPane->GetEditShape();
        CPPUNIT_ASSERT(pCopy);
        CPPUNIT_ASSERT_EQUAL(int(CModelCtrl::modeFinish), scene.pPane->m_nGestureMode);
        const qint64 nDuration = pCopy->GetDuration();
        CPPUNIT_ASSERT(nDuration > nDone);
        // The amount done stays: the fraction is the done amount over the new duration.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(double(nDone) / double(nDuration), pCopy->GetPercent(), 1e-12);
        // The worked figures: at twice the duration the fraction is a quarter.
        if (nDuration == 4 * nDone)
            CPPUNIT_ASSERT_DOUBLES_EQUAL(0.25, pCopy->GetPercent(), 1e-12);
        scene.Release(from + QPoint(dx, 0));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), scene.main.Of(1058).size());
        CPPUNIT_ASSERT_EQUAL(0.5, pTask->m_dPercent);
    }

    // The worked figures: a task of 10 working days, half done, whose finish is dragged to
    // where it works 20 days shows a quarter done; the start stays.
    void testFinishDragOfHalfDoneTenDays()
    {
        SGanttScene scene;
        CTask* p42 = scene.fx.Task(42);
        const qint64 nWorkDay = 8 * CGanttChartFixture::nHour;
        p42->SetDuration(10 * nWorkDay);
        p42->ChangeStartTime(p42->m_timeStart);
        p42->m_dPercent = 0.5;
        CPPUNIT_ASSERT_EQUAL(std::string("Mon 22.07.2024 17:00"), Text(p42->m_timeFinish));
        const qint64 tStart = p42->m_timeStart;
        // Twenty working days end on Monday 5 August at 17:00; the pointer a little after it.
        const qint64 tTarget = p42->m_timeFinish + 14 * CGanttChartFixture::nDay + 1800;
        const QPoint from = scene.FinishPoint(*p42);
        CPPUNIT_ASSERT(from.x() >= 0);
        const int dx = int(double(tTarget - p42->m_timeFinish) / scene.pPane->GetScaleFactor());
        scene.Press(from);
        for (int i = 1; i <= 4; ++i)
            scene.Move(from + QPoint(dx * i / 4, 0));
        const CShape* pCopy = scene.pPane->GetEditShape();
        CPPUNIT_ASSERT(pCopy);
        CPPUNIT_ASSERT_EQUAL(int(CModelCtrl::modeFinish), scene.pPane->m_nGestureMode);
        CPPUNIT_ASSERT_EQUAL(std::string("Mon 05.08.2024 17:00"), Text(pCopy->m_timeFinish));
        CPPUNIT_ASSERT_EQUAL(tStart, pCopy->m_timeStart);
        CPPUNIT_ASSERT_EQUAL(20 * nWorkDay, pCopy->GetDuration());
        CPPUNIT_ASSERT_EQUAL(0.25, pCopy->GetPercent());
        QTest::keyClick(scene.pPane, Qt::Key_Escape);
        scene.Release(from + QPoint(dx, 0));
        CPPUNIT_ASSERT_EQUAL(0.5, p42->m_dPercent);
    }

    // A moved task whose start would fall inside another member of its group is pushed to the
    // member's finish.
    void testMoveNeverStartsInsideGroupMember()
    {
        SGanttScene scene;
        CTask* p41 = scene.fx.Task(41);
        CTask* p42 = scene.fx.Task(42);
        // A group of the two, held by the main pack as loaded groups are.
        CIncompatibl* pGroup = new CIncompatibl;
        pGroup->m_tasks.AddTail(p41);
        pGroup->m_tasks.AddTail(p42);
        p41->m_pIncompatibl = pGroup;
        p42->m_pIncompatibl = pGroup;
        scene.fx.Main()->m_incompatibls.AddTail(pGroup);
        const double h = scene.pPane->GetScaleFactor();
        const QPoint from = scene.BarPoint(*p41);
        scene.Press(from);
        // Walk right over task 42 a few pixels at a time.
        for (int dx = 12; dx < int(3 * CGanttChartFixture::nDay / h); dx += 5) {
            scene.Move(from + QPoint(dx, 0));
            const CShape* pCopy = scene.pPane->GetEditShape();
            CPPUNIT_ASSERT(pCopy);
            const bool bInside = p42->m_timeStart < pCopy->m_timeStart && pCopy->m_timeStart < p42->m_timeFinish;
            CPPUNIT_ASSERT(!bInside);
            CPPUNIT_ASSERT(!(pCopy->m_timeStart < p42->m_timeFinish && p42->m_timeStart < pCopy->m_timeFinish));
        }
        QTest::keyClick(scene.pPane, Qt::Key_Escape);
    }

    // Drags of the fixture's bars (standard calendar: weekdays 08:00-12:00 and 13:00-17:00)
    // and what the working copy shows before the release: never a weekend, never against a
    // link, glued tasks only away from their glued side, a fixed pack not before its parent.
    void testLiveDragWorkedCases()
    {
        const qint64 nDay = CGanttChartFixture::nDay;
        enum EGrip { gripBar, gripFinish };
        const struct {
            const char* pszName;
            qint64 nTask; // a task id, or a pack id for the pack case
            EGrip grip;
            qint64 nShift; // seconds along the time axis
            const char* pszStart;
            const char* pszFinish;
        } cases[] = {
            {"a move onto Sunday starts on Monday", 41, gripBar, -nDay, "Mon 08.07.2024 08:00", "Mon 08.07.2024 17:00"},
            {"a move onto Saturday starts on Monday", 41, gripBar, -2 * nDay, "Mon 08.07.2024 08:00",
             "Mon 08.07.2024 17:00"},
            {"a move onto Friday", 41, gripBar, -3 * nDay, "Fri 05.07.2024 08:00", "Fri 05.07.2024 17:00"},
            {"a move whose finish reaches Saturday ends on Friday", 42, gripBar, 4 * nDay, "Fri 12.07.2024 08:00",
             "Fri 12.07.2024 17:00"},
            {"glued to its predecessor: not earlier", 22, gripBar, -nDay, "Thu 04.07.2024 08:00",
             "Thu 04.07.2024 17:00"},
            {"glued to its predecessor: later", 22, gripBar, nDay, "Fri 05.07.2024 08:00", "Fri 05.07.2024 17:00"},
            {"glued to its successor: not later", 21, gripBar, nDay, "Wed 03.07.2024 08:00", "Wed 03.07.2024 17:00"},
            {"not before the finish of its finish-start predecessor", 21, gripBar, -2 * nDay, "Wed 03.07.2024 08:00",
             "Wed 03.07.2024 17:00"},
            {"a finish stops at the finish of its finish-finish successor", 41, gripFinish, 5 * nDay,
             "Mon 08.07.2024 08:00", "Tue 09.07.2024 17:00"},
        };
        for (const auto& c : cases) {
            SGanttScene scene;
            const CTask* pTask = scene.fx.Task(c.nTask);
            const double h = scene.pPane->GetScaleFactor();
            const QPoint from = c.grip == gripBar ? scene.BarPoint(*pTask) : scene.FinishPoint(*pTask);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, from.x() >= 0);
            const int dx = int(double(c.nShift) / h);
            scene.Press(from);
            for (int i = 1; i <= 4; ++i)
                scene.Move(from + QPoint(dx * i / 4, 0));
            const CShape* pCopy = scene.pPane->GetEditShape();
            CPPUNIT_ASSERT_MESSAGE(c.pszName, pCopy);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszStart), Text(pCopy->m_timeStart));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszFinish), Text(pCopy->m_timeFinish));
            QTest::keyClick(scene.pPane, Qt::Key_Escape);
            scene.Release(from + QPoint(dx, 0));
        }
        // Glued on both sides: neither way, and the release asks for no move.
        for (const qint64 nShift : {-nDay, nDay}) {
            SGanttScene scene;
            const CTask* p21 = scene.fx.Task(21);
            const QPoint from = scene.BarPoint(*p21);
            CPPUNIT_ASSERT(from.x() >= 0);
            // 11 -> 21 becomes no-delay too: 21 is glued to 11 and to 22.
            scene.fx.Task(21)->m_serialsPrevious.GetHead()->m_nTypeLink = typeConnectSerial1FSW;
            const int dx = int(double(nShift) / scene.pPane->GetScaleFactor());
            scene.Press(from);
            for (int i = 1; i <= 4; ++i)
                scene.Move(from + QPoint(dx * i / 4, 0));
            if (const CShape* pCopy = scene.pPane->GetEditShape()) {
                CPPUNIT_ASSERT_EQUAL(p21->m_timeStart, pCopy->m_timeStart);
                CPPUNIT_ASSERT_EQUAL(p21->m_timeFinish, pCopy->m_timeFinish);
            }
            scene.Release(from + QPoint(dx, 0));
            CPPUNIT_ASSERT(scene.main.Of(1059).isEmpty());
        }
        // A fixed pack dragged far to the left stops at the start of its fixed parent, on the
        // scale's unit; its length stays.
        {
            SGanttScene scene;
            CPack* p10 = scene.fx.Pack(10);
            CPack* p20 = scene.fx.Pack(20);
            p10->m_bFixTime = 1;
            p20->m_bFixTime = 1;
            const CConfig* pConfig = scene.fx.Main()->GetConfig();
            const qint64 nStep = pConfig->m_nStepTime;
            const qint64 tLimit = pConfig->TruncateToScaleUnit(p10->m_timeStart / nStep * nStep);
            const QPoint from = scene.BarPoint(*p20);
            CPPUNIT_ASSERT(from.x() >= 0);
            const int dx = -int(double(20 * nDay) / scene.pPane->GetScaleFactor());
            scene.Press(from);
            for (int i = 1; i <= 4; ++i)
                scene.Move(from + QPoint(dx * i / 4, 0));
            const CShape* pCopy = scene.pPane->GetEditShape();
            CPPUNIT_ASSERT(pCopy && pCopy->IsPack());
            CPPUNIT_ASSERT_EQUAL(Text(tLimit), Text(pCopy->m_timeStart));
            CPPUNIT_ASSERT(pCopy->m_timeFinish > pCopy->m_timeStart);
            QTest::keyClick(scene.pPane, Qt::Key_Escape);
            scene.Release(from + QPoint(dx, 0));
        }
    }

    // The cursor id by zone, and the zones found over the fixture's bars.
    void testCursorByZone()
    {
        static const struct {
            CModelCtrl::EZone zone;
            int nId;
        } table[] = {
            {CModelCtrl::zoneStrike, 15810},      {CModelCtrl::zoneGroup, 15830},
            {CModelCtrl::zoneLink, 15840},        {CModelCtrl::zoneBody, 15850},
            {CModelCtrl::zoneBar, 15890},         {CModelCtrl::zoneBox, 15900},
            {CModelCtrl::zoneConnector, 15910},   {CModelCtrl::zoneCreateRect, 15930},
            {CModelCtrl::zoneStartHandle, 15950}, {CModelCtrl::zoneFinishHandle, 15960},
            {CModelCtrl::zoneSelectRect, 15970},  {CModelCtrl::zoneNone, 0},
        };
        for (const auto& row : table)
            CPPUNIT_ASSERT_EQUAL(row.nId, CModelCtrl::GetCursorId(row.zone));
        SGanttScene scene;
        const CTask* p41 = scene.fx.Task(41);
        scene.Move(scene.BarPoint(*p41), Qt::NoButton);
        CPPUNIT_ASSERT_EQUAL(15890, scene.pPane->GetCurrentCursorId());
        scene.Move(scene.FinishPoint(*p41), Qt::NoButton);
        CPPUNIT_ASSERT_EQUAL(15960, scene.pPane->GetCurrentCursorId());
        scene.Move(scene.ConnectorPoint(*p41), Qt::NoButton);
        CPPUNIT_ASSERT_EQUAL(15910, scene.pPane->GetCurrentCursorId());
        scene.Move(scene.Empty(), Qt::NoButton);
        CPPUNIT_ASSERT_EQUAL(0, scene.pPane->GetCurrentCursorId());
    }

    void testSnapToPertGrid()
    {
        g_settings.Editor.nStepStartShapePRTH = 100;
        g_settings.Editor.nStepShapePRTH = 180;
        g_settings.Editor.nStepStartShapePRTV = 100;
        g_settings.Editor.nStepShapePRTV = 150;
        static const struct {
            QPoint in;
            QPoint out;
        } cases[] = {
            {{189, 174}, {100, 100}},
            {{190, 175}, {280, 250}},
            {{0, -5}, {0, -5}},
            {{280, 250}, {280, 250}},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT(CModelCtrl::SnapToPertGrid(c.in) == c.out);
    }

    // Random press, move, release and Escape scripts: never two gestures at once, no overlay
    // after a release, and every posted id names a live shape.
    void testGeneratedScripts()
    {
        SGanttScene scene;
        QRandomGenerator random(4711);
        const QList<QPoint> anchors = {scene.BarPoint(*scene.fx.Task(41)),
                                       scene.ConnectorPoint(*scene.fx.Task(42)),
                                       scene.FinishPoint(*scene.fx.Task(51)),
                                       scene.BarPoint(*scene.fx.Pack(30)),
                                       scene.Empty(300),
                                       scene.Empty(1300)};
        const unsigned idMessages[] = {1036, 1038, 1047, 1050, 1058, 1059, 1061, 1063};
        // Gestures only post: every task keeps its links and group through every script.
        auto linksOfTasks = [&scene] {
            QList<QList<const void*>> list;
            CTasks tasks;
            scene.fx.Main()->GetAllTasks(tasks);
            for (const CTask* pTask : tasks) {
                QList<const void*> links{pTask, pTask->m_pIncompatibl};
                for (const CSerial* pSerial : pTask->m_serialsPrevious)
                    links.append(pSerial);
                for (const CSerial* pSerial : pTask->m_serialsNext)
                    links.append(pSerial);
                list.append(links);
            }
            return list;
        };
        const QList<QList<const void*>> linksBefore = linksOfTasks();
        for (int nScript = 0; nScript < 150; ++nScript) {
            scene.main.m_messages.clear();
            const Qt::MouseButton button = random.bounded(4) == 0 ? Qt::RightButton : Qt::LeftButton;
            QPoint p = anchors[random.bounded(int(anchors.size()))];
            scene.Press(p, button);
            const int nMoves = random.bounded(6);
            for (int i = 0; i < nMoves; ++i) {
                p += QPoint(random.bounded(-60, 61), random.bounded(-40, 41));
                scene.Move(p, button);
                CPPUNIT_ASSERT(!(scene.pPane->m_bLeftButton && scene.pPane->m_bRightButton));
            }
            // A press of the other button never starts a second gesture.
            const Qt::MouseButton other = button == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
            scene.Press(p, other);
            CPPUNIT_ASSERT(!(scene.pPane->m_bLeftButton && scene.pPane->m_bRightButton));
            if (random.bounded(5) == 0)
                QTest::keyClick(scene.pPane, Qt::Key_Escape);
            scene.Release(p, button);
            scene.Release(p, other);
            CPPUNIT_ASSERT(!scene.pPane->HasOverlay());
            CPPUNIT_ASSERT(!scene.pPane->GetEditShape());
            CPPUNIT_ASSERT(!scene.pPane->m_bLeftButton && !scene.pPane->m_bRightButton);
            for (const SMessage& message : scene.main.m_messages) {
                for (unsigned nId : idMessages)
                    if (message.nMessage == nId)
                        CPPUNIT_ASSERT(scene.fx.Main()->GetShapeById(message.wParam));
                if (message.nMessage == 1063 && message.lParam)
                    CPPUNIT_ASSERT(scene.fx.Main()->GetShapeById(message.lParam));
            }
            CPPUNIT_ASSERT(linksOfTasks() == linksBefore);
        }
    }

    // CSerial::HitTestLine (a segment against the drawn path) with the panes' search segments through points around the
    // link 41
    // -> 42 (finish-finish): its longest horizontal segment, its vertical segment, its ends.
    void testLinkHitTestTable()
    {
        SGanttScene scene;
        const CSerial* pLink = scene.fx.Task(41)->m_serialsNext.GetHead();
        const int nType = 2;
        const qint64 tOrigin = scene.pPane->GetScrollOrigin();
        const double h = scene.pPane->GetScaleFactor();
        QPoint arrPoints[CSerial::nMaxPoints];
        const int nCount = pLink->GetPath(arrPoints, nType, tOrigin);
        CPPUNIT_ASSERT(nCount >= 2);
        int nHorizontal = -1;
        int nVertical = -1;
        for (int i = 0; i + 1 < nCount; ++i) {
            if (arrPoints[i].y() == arrPoints[i + 1].y() && nHorizontal < 0)
                nHorizontal = i;
            if (arrPoints[i].x() == arrPoints[i + 1].x() && nVertical < 0 &&
                std::abs(arrPoints[i + 1].y() - arrPoints[i].y()) >= 10)
                nVertical = i;
        }
        CPPUNIT_ASSERT(nHorizontal >= 0 && nVertical >= 0);
        const QPoint a = arrPoints[nHorizontal];
        const QPoint b = arrPoints[nHorizontal + 1];
        const QPoint mid = (a + b) / 2;
        const QPoint c = arrPoints[nVertical];
        const QPoint d = arrPoints[nVertical + 1];
        const QPoint vmid = (c + d) / 2;
        const int dx = int(h * 5); // the horizontal reach: half the sensitivity, in seconds
        const QPoint first = arrPoints[0];
        const QPoint last = arrPoints[nCount - 1];
        struct SCase {
            const char* pszName;
            QPoint point;
            bool bHit;
        };
        const SCase cases[] = {
            {"on the horizontal segment", mid, true},
            {"5 px above it (the reach)", mid - QPoint(0, 5), true},
            {"5 px below it", mid + QPoint(0, 5), true},
            {"6 px above it", mid - QPoint(0, 6), false},
            {"20 px below it", mid + QPoint(0, 20), false},
            {"on the vertical segment", vmid, true},
            {"the reach right of the vertical segment", vmid + QPoint(dx, 0), true},
            {"beyond the reach right of it", vmid + QPoint(dx + int(2 * h), 0), false},
            {"at the path's first point", first, true},
            {"before the path's first point, in line", first - QPoint(dx + int(2 * h), 0), false},
            {"after the arrow's tip, in line",
             last + QPoint(last.x() >= arrPoints[nCount - 2].x() ? dx + int(2 * h) : -dx - int(2 * h), 0), false},
        };
        for (const SCase& row : cases) {
            const CModelCtrl::SSearchSegments s = CModelCtrl::GetSearchSegments(row.point, 10, h, 1.0);
            const bool bHit = pLink->HitTestLine(s.pointVertical1, s.pointVertical2, nType, tOrigin) ||
                              pLink->HitTestLine(s.pointHorizontal1, s.pointHorizontal2, nType, tOrigin);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(row.pszName, row.bHit, bHit);
        }
        // A segment that meets nothing and the whole path as a closed figure never hit.
        CPPUNIT_ASSERT(!pLink->HitTestLine(mid + QPoint(0, 30), mid + QPoint(0, 40), nType, tOrigin));
        const QPoint closed[] = {a, b, a};
        CPPUNIT_ASSERT(!CSerial::HitTestPolyline(closed, 3, mid - QPoint(0, 5), mid + QPoint(0, 5)));
    }

    // Random polylines and points: the two search segments find a path only within their
    // reach t of it (Euclidean distance at most t), and always find it where the point lies
    // within t / sqrt 2 of a segment whose nearest point is at least that far from its ends.
    void testGeneratedSearchAgainstDistance()
    {
        QRandomGenerator random(9173);
        auto distance = [](const QPointF& p, const QPointF& a, const QPointF& b, double& dAlong, double& dLength) {
            const QPointF ab = b - a;
            dLength = std::hypot(ab.x(), ab.y());
            const double t = std::clamp(QPointF::dotProduct(p - a, ab) / (dLength * dLength), 0.0, 1.0);
            dAlong = t * dLength;
            const QPointF foot = a + t * ab;
            return std::hypot(p.x() - foot.x(), p.y() - foot.y());
        };
        int nHits = 0;
        int nMisses = 0;
        for (int nCase = 0; nCase < 4000; ++nCase) {
            const int nCount = 2 + random.bounded(4);
            QPoint arrPoints[6];
            for (int i = 0; i < nCount; ++i) {
                do {
                    const bool bAxis = random.bounded(2) == 0;
                    QPoint p(random.bounded(400), random.bounded(400));
                    if (bAxis && i > 0)
                        (random.bounded(2) ? p.rx() : p.ry()) =
                            random.bounded(2) ? arrPoints[i - 1].x() : arrPoints[i - 1].y();
                    arrPoints[i] = p;
                } while (i > 0 && arrPoints[i] == arrPoints[i - 1]);
            }
            const int t = 2 + random.bounded(20);
            const int nSegment = random.bounded(nCount - 1);
            const QPointF a = arrPoints[nSegment];
            const QPointF b = arrPoints[nSegment + 1];
            const double f = random.generateDouble();
            const QPoint point = (a + f * (b - a)).toPoint() +
                                 QPoint(random.bounded(-2 * t, 2 * t + 1), random.bounded(-2 * t, 2 * t + 1));
            const CModelCtrl::SSearchSegments s = CModelCtrl::GetSearchSegments(point, 2 * t, 1.0, 1.0);
            const bool bHit = CSerial::HitTestPolyline(arrPoints, nCount, s.pointVertical1, s.pointVertical2) ||
                              CSerial::HitTestPolyline(arrPoints, nCount, s.pointHorizontal1, s.pointHorizontal2);
            if (arrPoints[0] == arrPoints[nCount - 1]) {
                CPPUNIT_ASSERT(!bHit);
                continue;
            }
            double dNearest = 1e9;
            bool bMustHit = false;
            for (int i = 0; i + 1 < nCount; ++i) {
                double dAlong = 0.0;
                double dLength = 0.0;
                const double dDistance = distance(point, arrPoints[i], arrPoints[i + 1], dAlong, dLength);
                dNearest = std::min(dNearest, dDistance);
                if (dDistance <= t / std::sqrt(2.0) - 1.0 && dAlong >= dDistance + 1.0 &&
                    dLength - dAlong >= dDistance + 1.0)
                    bMustHit = true;
            }
            const QString strCase = QStringLiteral("case %1, reach %2, point (%3, %4), nearest %5")
                                        .arg(nCase)
                                        .arg(t)
                                        .arg(point.x())
                                        .arg(point.y())
                                        .arg(dNearest);
            if (bHit)
                CPPUNIT_ASSERT_MESSAGE(strCase.toStdString(), dNearest <= t + 1.0);
            if (bMustHit)
                CPPUNIT_ASSERT_MESSAGE(strCase.toStdString(), bHit);
            (bHit ? nHits : nMisses) += 1;
        }
        // Both outcomes were exercised.
        CPPUNIT_ASSERT(nHits > 500 && nMisses > 500);
    }

    // CSerial::HitTestLine (a search segment against the drawn path) over the fixture's links,
    // for random bar positions and random segments, against a plain orientation test of the
    // segment and the path's pieces: a proper crossing always hits, segments more than 3
    // units apart never, and a path whose ends coincide never (the crossing point is taken
    // to whole units, so segments within 3 units of each other may go either way).
    void testGeneratedLinkHitAgainstOrientation()
    {
        SGanttScene scene;
        QRandomGenerator random(5531);
        const int nType = 2;
        const qint64 tOrigin = scene.pPane->GetScrollOrigin();
        auto orientation = [](const QPoint& a, const QPoint& b, const QPoint& c) {
            const qint64 v = qint64(b.x() - a.x()) * (c.y() - a.y()) - qint64(b.y() - a.y()) * (c.x() - a.x());
            return v > 0 ? 1 : v < 0 ? -1 : 0;
        };
        auto properCrossing = [&](const QPoint& a, const QPoint& b, const QPoint& c, const QPoint& d) {
            const int o1 = orientation(a, b, c);
            const int o2 = orientation(a, b, d);
            const int o3 = orientation(c, d, a);
            const int o4 = orientation(c, d, b);
            return o1 * o2 < 0 && o3 * o4 < 0;
        };
        auto pointSegment = [](const QPointF& p, const QPointF& a, const QPointF& b) {
            const QPointF ab = b - a;
            const double dLength2 = QPointF::dotProduct(ab, ab);
            const double t = dLength2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / dLength2, 0.0, 1.0) : 0.0;
            const QPointF foot = a + t * ab;
            return std::hypot(p.x() - foot.x(), p.y() - foot.y());
        };
        auto apart = [&](const QPoint& a, const QPoint& b, const QPoint& c, const QPoint& d) {
            return std::min(
                {pointSegment(a, c, d), pointSegment(b, c, d), pointSegment(c, a, b), pointSegment(d, a, b)});
        };
        CSerials serials;
        scene.fx.Main()->GetAllSerials(serials, 6, false);
        CPPUNIT_ASSERT(serials.GetCount() >= 4);
        CTasks tasks;
        scene.fx.Main()->GetAllTasks(tasks);
        int nHits = 0;
        int nMisses = 0;
        for (int nRound = 0; nRound < 40; ++nRound) {
            // New bar positions: the paths take every shape their routing knows.
            for (CTask* pTask : tasks) {
                const qint64 nLength = pTask->m_timeFinish - pTask->m_timeStart;
                pTask->m_timeStart = July2024(1) + qint64(random.bounded(20 * 24)) * CGanttChartFixture::nHour;
                pTask->m_timeFinish = pTask->m_timeStart + nLength;
            }
            for (const CSerial* pSerial : serials) {
                QPoint arrPoints[CSerial::nMaxPoints];
                const int nCount = pSerial->GetPath(arrPoints, nType, tOrigin);
                if (nCount < 2)
                    continue;
                QRect bounds(arrPoints[0], arrPoints[0]);
                for (int i = 0; i < nCount; ++i)
                    bounds |= QRect(arrPoints[i], arrPoints[i]);
                bounds.adjust(-4 * 3600, -30, 4 * 3600, 30);
                for (int nSegment = 0; nSegment < 60; ++nSegment) {
                    auto any = [&] {
                        return QPoint(bounds.left() + random.bounded(bounds.width() + 1),
                                      bounds.top() + random.bounded(bounds.height() + 1));
                    };
                    const QPoint a = any();
                    const QPoint b = random.bounded(3) == 0 ? QPoint(a.x(), any().y()) : any();
                    const bool bHit = pSerial->HitTestLine(a, b, nType, tOrigin);
                    if (arrPoints[0] == arrPoints[nCount - 1]) {
                        CPPUNIT_ASSERT(!bHit);
                        continue;
                    }
                    bool bCross = false;
                    double dApart = 1e18;
                    for (int i = 0; i + 1 < nCount; ++i) {
                        bCross = bCross || properCrossing(arrPoints[i], arrPoints[i + 1], a, b);
                        dApart = std::min(dApart, apart(arrPoints[i], arrPoints[i + 1], a, b));
                    }
                    if (bCross)
                        CPPUNIT_ASSERT_MESSAGE("a proper crossing hits", bHit);
                    if (!bCross && dApart > 3.0)
                        CPPUNIT_ASSERT_MESSAGE("segments apart never hit", !bHit);
                    (bHit ? nHits : nMisses) += 1;
                }
            }
        }
        CPPUNIT_ASSERT(nHits > 200 && nMisses > 200);
    }

    // A click on a link edits it, a strike-through that crosses only the link deletes it, one
    // that crosses a task and the link deletes the task; the pointer over it shows 15840, and
    // nothing of it when the view does not draw links.
    void testLinkClickStrikeAndCursor()
    {
        SGanttScene scene;
        g_settings.bDrawConnect[2] = true;
        CSerial* pLink = scene.fx.Task(41)->m_serialsNext.GetHead();
        const QPoint onLink = scene.LinkPoint(*pLink);
        CPPUNIT_ASSERT(onLink.x() >= 0);
        // The link is posted by its tasks' ids, never by its address.
        quint64 nLinkW = 0;
        quint64 nLinkL = 0;
        CPPUNIT_ASSERT(ElementParams::SerialParams(*pLink, pLink->m_nTypeLink, nLinkW, nLinkL));
        const auto postsLink = [&](const SMessage& message) {
            return message.wParam == qint64(nLinkW) && message.lParam == qint64(nLinkL) &&
                   ElementParams::FindSerial(scene.fx.Base()->m_pMainPack, quint64(message.wParam),
                                             quint64(message.lParam)) == pLink;
        };

        scene.Move(onLink, Qt::NoButton);
        CPPUNIT_ASSERT_EQUAL(15840, scene.pPane->GetCurrentCursorId());

        scene.Press(onLink);
        scene.Release(onLink);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), scene.main.Of(1048).size());
        CPPUNIT_ASSERT(postsLink(scene.main.Of(1048).first()));
        CPPUNIT_ASSERT(scene.main.Of(1039).isEmpty());

        scene.main.m_messages.clear();
        // A vertical line through the link right of task 41's bar and left of task 42's.
        scene.Drag(onLink - QPoint(0, 15), onLink + QPoint(0, 12), Qt::RightButton);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), scene.main.Of(1037).size());
        CPPUNIT_ASSERT(postsLink(scene.main.Of(1037).first()));
        CPPUNIT_ASSERT(scene.main.Of(1038).isEmpty() && scene.main.Of(1036).isEmpty());

        // Task 42's bar and the link: the task wins.
        scene.main.m_messages.clear();
        const QPoint task42 = scene.BarPoint(*scene.fx.Task(42));
        scene.Drag(QPoint(onLink.x(), onLink.y() - 25), QPoint(task42.x(), task42.y() + 14), Qt::RightButton);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), scene.main.Of(1038).size());
        CPPUNIT_ASSERT(scene.main.Of(1037).isEmpty());

        g_settings.bDrawConnect[2] = false;
        scene.Move(onLink, Qt::NoButton);
        CPPUNIT_ASSERT_EQUAL(0, scene.pPane->GetCurrentCursorId());
        scene.main.m_messages.clear();
        scene.Press(onLink);
        scene.Release(onLink);
        CPPUNIT_ASSERT(scene.main.Of(1048).isEmpty());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), scene.main.Of(1039).size());
        g_settings.bDrawConnect[2] = true;
    }

    // A double click on a link opens the link and one on a group its group, as their single
    // clicks do; only a double click on empty space makes a new element (1066).
    void testDoubleClickMakesAnElementOnlyOnEmptySpace()
    {
        SGanttScene scene;
        g_settings.bDrawConnect[2] = true;
        CTask* p41 = scene.fx.Task(41);
        CTask* p42 = scene.fx.Task(42);
        CIncompatibl* pGroup = new CIncompatibl;
        pGroup->m_tasks.AddTail(p41);
        pGroup->m_tasks.AddTail(p42);
        p41->m_pIncompatibl = pGroup;
        p42->m_pIncompatibl = pGroup;
        scene.fx.Main()->m_incompatibls.AddTail(pGroup);
        // A pixel on the group's connector lines, by the pane's own zone test.
        QPoint onGroup(-1, -1);
        for (int y = 0; y < scene.pPane->height() && onGroup.x() < 0; ++y)
            for (int x = 0; x < scene.pPane->width() && onGroup.x() < 0; x += 2)
                if (scene.pPane->GetZone(QPoint(x, y)) == CModelCtrl::zoneGroup)
                    onGroup = QPoint(x, y);
        CPPUNIT_ASSERT_MESSAGE("the group's lines are on the pane", onGroup.x() >= 0);
        const QPoint onLink = scene.LinkPoint(*p41->m_serialsNext.GetHead());
        CPPUNIT_ASSERT(onLink.x() >= 0 && scene.pPane->GetZone(onLink) == CModelCtrl::zoneLink);
        const struct {
            const char* name;
            QPoint point;
            unsigned nOpened; // what the click posts
            bool bCreates;
        } cases[] = {
            {"link", onLink, 1048, false},
            {"group", onGroup, 1045, false},
            {"empty space", scene.Empty(), 1039, true},
        };
        for (const auto& c : cases) {
            scene.main.m_messages.clear();
            QTest::mouseClick(scene.pPane, Qt::LeftButton, Qt::NoModifier, c.point);
            QTest::mouseDClick(scene.pPane, Qt::LeftButton, Qt::NoModifier, c.point);
            QTest::mouseRelease(scene.pPane, Qt::LeftButton, Qt::NoModifier, c.point);
            QCoreApplication::processEvents();
            CPPUNIT_ASSERT_MESSAGE(c.name, !scene.main.Of(c.nOpened).isEmpty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bCreates, !scene.main.Of(1066).isEmpty());
        }
    }

    void testToolTips()
    {
        SGanttScene scene;
        g_settings.bDrawConnect[2] = true;
        const CTask* p41 = scene.fx.Task(41);
        CPPUNIT_ASSERT_EQUAL(qint64(41), scene.pPane->OnToolHitTest(scene.BarPoint(*p41)));
        CPPUNIT_ASSERT_EQUAL(qint64(30), scene.pPane->OnToolHitTest(scene.BarPoint(*scene.fx.Pack(30))));
        CPPUNIT_ASSERT_EQUAL(qint64(-1), scene.pPane->OnToolHitTest(scene.Empty()));
        QString strTitle;
        QString strDescription;
        CPPUNIT_ASSERT(scene.pPane->GetToolTipTexts(41, strTitle, strDescription));
        CPPUNIT_ASSERT_EQUAL(p41->GetNumberText() + QLatin1Char(' ') + p41->GetName(), strTitle);
        // Over the link 41 -> 42 there is no shape; the link's texts name its type and ends.
        const CSerial* pLink = p41->m_serialsNext.GetHead();
        CPPUNIT_ASSERT_EQUAL(qint64(-1), scene.pPane->OnToolHitTest(scene.LinkPoint(*pLink)));
        CModelCtrl::GetSerialToolTipTexts(*pLink, strTitle, strDescription);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Finish-to-finish"), strTitle);
        CPPUNIT_ASSERT_EQUAL(p41->GetNumberName() + QStringLiteral(" \u2192 ") + scene.fx.Task(42)->GetNumberName(),
                             strDescription);
        pLink->m_pFinish->m_serialsPrevious.GetHead()->m_nDelayTime = 2 * CGanttChartFixture::nHour;
        CModelCtrl::GetSerialToolTipTexts(*pLink, strTitle, strDescription);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Finish-to-finish"), strTitle);
        CPPUNIT_ASSERT(strDescription.startsWith(p41->GetNumberName()));
        CPPUNIT_ASSERT(strDescription.contains(QStringLiteral("\rFF+")));
    }

    // The marks' areas: at least the tracker's minimum (8 x 8) inflated by 3 and one pixel
    // more right and below; a selected shape inside a closed pack gets none.
    void testSelectionMarks()
    {
        SGanttScene scene;
        CShapes* pSelect = scene.fx.Base()->m_pSelectShapes;
        pSelect->RemoveAll();
        pSelect->AddTail(scene.fx.Task(41));
        pSelect->AddTail(scene.fx.Task(43)); // a milestone: no width of its own
        pSelect->AddTail(scene.fx.Task(31)); // inside the closed pack 30
        const QList<QRect> rects = scene.pPane->GetSelectionRects();
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), rects.size());
        RECT r;
        scene.fx.Task(41)->GetRect(r, 2, CShape::nRectWhole, scene.pPane->GetScrollOrigin(), false);
        const QRect bar(scene.pPane->ModelToPixel(QPoint(r.left, r.top)),
                        scene.pPane->ModelToPixel(QPoint(r.right, r.bottom)));
        CPPUNIT_ASSERT(rects[0] == bar.normalized().adjusted(-3, -3, 4, 4) || bar.height() < 8);
        CPPUNIT_ASSERT(rects[1].width() >= 8 + 7 && rects[1].height() >= 8 + 7);
        pSelect->RemoveAll();
    }

    // With entry 9 of the tooltip options the bar drag shows the information window next to
    // the pointer until the release; without it none.
    void testInformWndDuringDrag()
    {
        SGanttScene scene;
        const bool bOld = g_settings.bTooltips[9];
        const QPoint from = scene.BarPoint(*scene.fx.Task(41));
        g_settings.bTooltips[9] = true;
        scene.Press(from);
        scene.Move(from + QPoint(30, 0));
        scene.Move(from + QPoint(60, 0));
        CInformWnd* pWnd = scene.pPane->GetInformWnd();
        CPPUNIT_ASSERT(pWnd && pWnd->isVisible());
        CPPUNIT_ASSERT(pWnd->width() == 4 * pWnd->height() && pWnd->height() > 0);
        scene.Release(from + QPoint(60, 0));
        CPPUNIT_ASSERT(!scene.pPane->GetInformWnd());
        // Escape takes it away too.
        scene.Press(from);
        scene.Move(from + QPoint(40, 0));
        CPPUNIT_ASSERT(scene.pPane->GetInformWnd());
        QTest::keyClick(scene.pPane, Qt::Key_Escape);
        CPPUNIT_ASSERT(!scene.pPane->GetInformWnd());
        scene.Release(from + QPoint(40, 0));
        g_settings.bTooltips[9] = false;
        scene.Press(from);
        scene.Move(from + QPoint(30, 0));
        CPPUNIT_ASSERT(!scene.pPane->GetInformWnd());
        scene.Release(from + QPoint(30, 0));
        g_settings.bTooltips[9] = bOld;
    }

    // A right click on a bar shows the task submenu with the task's links; on a link the link
    // submenu; its entries send their command to the main view.
    void testRightClickOpensMenuOfTheHit()
    {
        SGanttScene scene;
        g_settings.bDrawConnect[2] = true;
        const CTask* p41 = scene.fx.Task(41);
        const QPoint bar = scene.BarPoint(*p41);
        scene.Press(bar, Qt::RightButton);
        scene.Release(bar, Qt::RightButton);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Task"), scene.m_strShownMenu);
        QMenu* pMenu = scene.m_pShownMenu;
        QAction* pEntrance = CMenu::FindCommand(pMenu, 15000);
        CPPUNIT_ASSERT(pEntrance);
        CPPUNIT_ASSERT(pEntrance->text().endsWith(scene.fx.Task(22)->GetNumberName()));
        QAction* pExit = CMenu::FindCommand(pMenu, 15050);
        CPPUNIT_ASSERT(pExit && pExit->text().endsWith(scene.fx.Task(42)->GetNumberName()));
        scene.main.m_messages.clear();
        pExit->trigger();
        const QList<SMessage> commands = scene.main.Of(0x0111);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), commands.size());
        CPPUNIT_ASSERT_EQUAL(qint64(15050), commands.first().wParam);

        const QPoint onLink = scene.LinkPoint(*p41->m_serialsNext.GetHead());
        scene.Press(onLink, Qt::RightButton);
        scene.Release(onLink, Qt::RightButton);
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("Link"), scene.m_strShownMenu);
        CPPUNIT_ASSERT(CMenu::FindCommand(scene.m_pShownMenu, 10532));
        CPPUNIT_ASSERT_EQUAL(qint64(reinterpret_cast<quintptr>(p41->m_serialsNext.GetHead())),
                             scene.fx.Base()->m_nInteractionMore[CModelCtrl::nHitSlotSerial]);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CModelCtrlTest, "Panes");
