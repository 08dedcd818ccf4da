#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Incompatibl.h"
#include "foundation/Settings.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/WindowMessage.h"
#include "tests/views/GanttChartFixture.h"
#include "views/GanttCtrl.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTest>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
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
        for (unsigned nMessage : {CModelCtrl::nMsgDrawSelection, CModelCtrl::nMsgInvalidateSelection,
                                  CModelCtrl::nMsgShowShape})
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
        return Find(shape, [&](const QPoint& m) { return shape.HitTestFinish(m, n, o) && !shape.HitTestStart(m, n, o); });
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
    CPPUNIT_TEST(testLinkLine);
    CPPUNIT_TEST(testStrikeThroughPriority);
    CPPUNIT_TEST(testRubberBand);
    CPPUNIT_TEST(testEscapeCancels);
    CPPUNIT_TEST(testFinishDragKeepsDoneAmount);
    CPPUNIT_TEST(testMoveNeverStartsInsideGroupMember);
    CPPUNIT_TEST(testCursorByZone);
    CPPUNIT_TEST(testSnapToPertGrid);
    CPPUNIT_TEST(testGeneratedScripts);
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
            const CTask* p41 = scene.fx.Task(41);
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
        scene.Drag(p, p + QPoint(60, 0));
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
        CTask* p41 = scene.fx.Task(41);
        p41->m_timeFinish = p41->m_timeStart + 10 * CGanttChartFixture::nDay;
        p41->RebuildDuration(p41->m_timeStart, p41->m_timeFinish);
        p41->m_dPercent = 0.5;
        const qint64 nDone = qint64(double(p41->GetDuration()) * 0.5);
        CPPUNIT_ASSERT(nDone > 0);
        const QPoint from = scene.FinishPoint(*p41);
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
        CPPUNIT_ASSERT_EQUAL(0.5, p41->m_dPercent);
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
            {{189, 174}, {100, 100}}, {{190, 175}, {280, 250}}, {{0, -5}, {0, -5}}, {{280, 250}, {280, 250}},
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
        const QList<QPoint> anchors = {scene.BarPoint(*scene.fx.Task(41)), scene.ConnectorPoint(*scene.fx.Task(42)),
                                       scene.FinishPoint(*scene.fx.Task(51)), scene.BarPoint(*scene.fx.Pack(30)),
                                       scene.Empty(300), scene.Empty(1300)};
        const unsigned idMessages[] = {1036, 1038, 1047, 1050, 1058, 1059, 1061, 1063};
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
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CModelCtrlTest, "Panes");
