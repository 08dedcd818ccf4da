#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Packs.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/schedule/ArrangeNetwork.h"
#include "Main/ViewWindowFactory.h"
#include "controls/Menu.h"
#include "foundation/RecordingDC.h"
#include "foundation/Settings.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "platform/ui/MessageWnd.h"
#include "platform/ui/WindowMessage.h"
#include "tests/platform/WindowTestSupport.h"
#include "tests/views/GanttChartFixture.h"
#include "views/CorridorCtrl.h"
#include "views/GanttCtrl.h"
#include "views/GanttTechnologyWnd.h"
#include "views/NetworkShapes.h"
#include "views/PertCtrl.h"
#include "views/PertWnd.h"
#include "views/ViewMessages.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <random>

namespace
{
struct SMessage {
    unsigned nMessage;
    qint64 wParam;
    qint64 lParam;
};

// The settings the panes read, restored after a test; the network grid of the defaults
// (start 100, step 180 across; start 100, step 150 down) at a display scale of 1.
class CNetworkSettings
{
public:
    CNetworkSettings() : m_saved(g_settings)
    {
        g_settings.Editor.nStepStartShapePRTH = 100;
        g_settings.Editor.nStepShapePRTH = 180;
        g_settings.Editor.nStepStartShapePRTV = 100;
        g_settings.Editor.nStepShapePRTV = 150;
        g_settings.Editor.dScaleStep = 1.0;
        g_settings.dDpiFactor = 1.0;
        g_settings.Editor.nSensitivity = 10;
        for (bool& b : g_settings.bDrawConnect)
            b = true;
    }
    ~CNetworkSettings() { g_settings = m_saved; }
    CNetworkSettings(const CNetworkSettings&) = delete;
    CNetworkSettings& operator=(const CNetworkSettings&) = delete;

private:
    CSettings m_saved;
};

// The main view stand-in: records what the panes post and send to it.
class CMainViewRecorder : public QWidget
{
public:
    explicit CMainViewRecorder(CBase* pBase) : m_pBase(pBase) {}
    bool event(QEvent* pEvent) override
    {
        if (CWindowMessageEvent* pMessage = CWindowMessageEvent::From(pEvent)) {
            // The view's selection update at a press: a shape not selected replaces it.
            if (pMessage->GetMessage() == CModelCtrl::nMsgCheckSelect && m_pBase) {
                const qint64 nId = qint64(pMessage->GetWParam());
                CShape* pShape = nId ? m_pBase->m_pMainPack->GetShapeById(nId) : nullptr;
                if (!pShape)
                    m_pBase->m_pSelectShapes->RemoveAll();
                else if (!m_pBase->m_pSelectShapes->Find(pShape)) {
                    m_pBase->m_pSelectShapes->RemoveAll();
                    m_pBase->m_pSelectShapes->AddTail(pShape);
                }
                return true;
            }
            m_messages.append({pMessage->GetMessage(), qint64(pMessage->GetWParam()), qint64(pMessage->GetLParam())});
            return true;
        }
        return QWidget::event(pEvent);
    }
    QList<SMessage> Of(unsigned nMessage) const
    {
        QList<SMessage> list;
        for (const SMessage& message : m_messages)
            if (message.nMessage == nMessage)
                list.append(message);
        return list;
    }
    CBase* m_pBase = nullptr;
    QList<SMessage> m_messages;
};

// The view window stand-in between the main view and a pane.
class CWindowRecorder : public QWidget, public CMessageWnd
{
public:
    explicit CWindowRecorder(QWidget* pParent) : QWidget(pParent), CMessageWnd(this)
    {
        for (unsigned nMessage : {unsigned(WM_VIEW_DRAWSELECTION), unsigned(WM_VIEW_INVALIDATESELECTION)})
            OnMessage(nMessage, [this, nMessage](quintptr, qintptr) -> qintptr {
                m_messages.append(nMessage);
                return 0;
            });
    }
    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QWidget::event(pEvent); }
    QList<unsigned> m_messages;
};

// A network of the fixture's shapes:
//   pack 10 (open, corridor 0-400)     task 11 at (100, 100)
//     pack 20 (open, corridor 175-400) tasks 21 at (280, 250), 22 at (460, 250)
//   task 41 at (640, 100), pack 30 (closed, corridor 400-550, box at (280, 475))
// Links 11 -> 21, 21 -> 22, 22 -> 41. The PERT layout record is 300 pixels wide.
void BuildNetwork(CGanttChartFixture& fx)
{
    fx.BuildSmallProject();
    auto place = [&](CShape* pShape, int x, int y) {
        pShape->m_pointPert.x = x;
        pShape->m_pointPert.y = y;
    };
    auto corridor = [&](qint64 nId, int nTop, int nBottom) {
        fx.Pack(nId)->m_nCorridorTop = nTop;
        fx.Pack(nId)->m_nCorridorBottom = nBottom;
    };
    corridor(10, 0, 400);
    corridor(20, 175, 400);
    corridor(30, 400, 550);
    place(fx.Task(11), 100, 100);
    place(fx.Task(21), 280, 250);
    place(fx.Task(22), 460, 250);
    place(fx.Task(41), 640, 100);
    place(fx.Task(42), 820, 100);
    place(fx.Task(43), 1000, 100);
    place(fx.Task(51), 640, 475);
    place(fx.Pack(30), 280, 475);
    fx.Main()->GetConfig()->m_arrControlConfig[0].m_nWidthLeft = 300;
    fx.Main()->GetConfig()->m_arrControlConfig[1].m_nWidthLeft = 300;
}

// A PERT pane (or a corridor pane) over the network inside the two stand-ins.
struct SNetworkScene {
    SNetworkScene() : main(fx.Base()), pWindow(new CWindowRecorder(&main))
    {
        BuildNetwork(fx);
        fx.Base()->m_pSelectShapes->RemoveAll();
        fx.Base()->m_typeControl = 0;
        pPert = new CPertCtrl(pWindow);
        pPert->SetBase(fx.Base());
        pCorridor = new CCorridorCtrl(0, pWindow);
        pCorridor->SetBase(fx.Base());
        main.resize(1600, 700);
        pWindow->setGeometry(0, 0, 1600, 700);
        pCorridor->setGeometry(0, 0, 300, 700);
        pPert->setGeometry(0, 0, 1600, 700);
        main.show();
        QCoreApplication::processEvents();
    }
    ~SNetworkScene() { fx.Base()->m_pSelectShapes->RemoveAll(); }

    static void Send(QWidget* pPane, QEvent::Type type, Qt::MouseButton button, const QPoint& point)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(point), pPane->mapToGlobal(QPointF(point)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(pPane, &event);
    }
    // Press at a, move in steps to b, release there.
    void Drag(QWidget* pPane, const QPoint& a, const QPoint& b, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(pPane, QEvent::MouseButtonPress, button, a);
        for (int i = 1; i <= 4; ++i)
            Send(pPane, QEvent::MouseMove, button, a + (b - a) * i / 4);
        Send(pPane, QEvent::MouseButtonRelease, button, b);
        QCoreApplication::processEvents();
    }
    void Click(QWidget* pPane, const QPoint& point, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(pPane, QEvent::MouseButtonPress, button, point);
        Send(pPane, QEvent::MouseButtonRelease, button, point);
        QCoreApplication::processEvents();
    }

    CNetworkSettings settings;
    CGanttChartFixture fx;
    CMainViewRecorder main;
    CWindowRecorder* pWindow;
    CPertCtrl* pPert = nullptr;
    CCorridorCtrl* pCorridor = nullptr;
};

// The grid written plainly: walk the lines from the first one; at or beyond the first line
// the nearer of the two lines around the value (half a step or more goes up), before it the
// first line at or right of it. Values of 0 and below stay.
int PlainSnap(int v, int nStart, int nStep)
{
    if (v <= 0)
        return v;
    int g = nStart;
    if (v >= nStart) {
        while (g + nStep <= v)
            g += nStep;
        return v - g >= nStep / 2 ? g + nStep : g;
    }
    while (g - nStep >= v)
        g -= nStep;
    return g;
}

// One left-button drag on a pane of the scene: the press, moves in steps, the release.
class CSNetworkDrag
{
public:
    CSNetworkDrag(SNetworkScene& scene, const QPoint& press) : m_scene(scene), m_point(press)
    {
        SNetworkScene::Send(scene.pPert, QEvent::MouseButtonPress, Qt::LeftButton, press);
    }
    void MoveTo(const QPoint& point)
    {
        const QPoint from = m_point;
        for (int i = 1; i <= 4; ++i)
            SNetworkScene::Send(m_scene.pPert, QEvent::MouseMove, Qt::LeftButton, from + (point - from) * i / 4);
        m_point = point;
    }
    void ReleaseAt(const QPoint& point)
    {
        SNetworkScene::Send(m_scene.pPert, QEvent::MouseButtonRelease, Qt::LeftButton, point);
        QCoreApplication::processEvents();
    }

private:
    SNetworkScene& m_scene;
    QPoint m_point;
};

std::unique_ptr<CPack> ReadProjectFile(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    CMemFile memory(file.readAll());
    CArchive ar(&memory, CArchive::load);
    auto pPack = std::make_unique<CPack>();
    CMapShapes mapShapes;
    if (!pPack->Serialize(ar, &mapShapes, true, true))
        return nullptr;
    return pPack;
}

int CountInk(const QImage& image, const QRect& rect)
{
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != 0xFFFFFFFF)
                ++n;
    return n;
}
} // namespace

class CPertViewTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPertViewTest);
    CPPUNIT_TEST(testSnapToPertGrid);
    CPPUNIT_TEST(testShownShapes);
    CPPUNIT_TEST(testLayerOrder);
    CPPUNIT_TEST(testLayerSwitches);
    CPPUNIT_TEST(testSelectedTaskInClosedPackHasNoMark);
    CPPUNIT_TEST(testLiveMovePostsSnappedPosition);
    CPPUNIT_TEST(testMoveBeyondTopLeftStopsAtZero);
    CPPUNIT_TEST(testMoveBackToGridPointPostsNothing);
    CPPUNIT_TEST(testEscapeCancelsMove);
    CPPUNIT_TEST(testConnectorDrawsLinkLine);
    CPPUNIT_TEST(testGeneratedMoves);
    CPPUNIT_TEST(testCorridorButtons);
    CPPUNIT_TEST(testCorridorClicks);
    CPPUNIT_TEST(testCorridorCursor);
    CPPUNIT_TEST(testCorridorDraw);
    CPPUNIT_TEST(testWindowsAndSelectionRelay);
    CPPUNIT_TEST(testTestHooksLeaveNetworkWindowsAlone);
    CPPUNIT_TEST(testFixtureRenderedInBothViews);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSnapToPertGrid()
    {
        CNetworkSettings settings;
        static const struct {
            const char* name;
            QPoint point;
            QPoint expected;
        } cases[] = {
            {"189 stays at the first column", {189, 100}, {100, 100}},
            {"190 moves to the second column", {190, 100}, {280, 100}},
            {"a grid point stays", {280, 250}, {280, 250}},
            {"rows: 174 up, 175 down", {100, 174}, {100, 100}},
            {"rows: 175 to the second row", {100, 175}, {100, 250}},
            {"0 is not snapped", {0, 0}, {0, 0}},
            {"negative stays", {-40, -7}, {-40, -7}},
            {"left of the first column", {30, 20}, {100, 100}},
            {"far out: half a step goes up", {10090, 9025}, {10180, 9100}},
            {"far out: less than half stays", {10089, 9024}, {10000, 8950}},
        };
        for (const auto& c : cases) {
            const QPoint snapped = CModelCtrl::SnapToPertGrid(c.point);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.expected.x(), snapped.x());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.expected.y(), snapped.y());
        }
    }

    // Open packs are corridors only, closed ones boxes; the corridors come in outline order;
    // the tasks of a closed pack are not shown.
    void testShownShapes()
    {
        CNetworkSettings settings;
        CGanttChartFixture fx;
        BuildNetwork(fx);
        const CNetworkShapes shapes(fx.Main(), 0);
        QList<qint64> packs;
        for (const CPack* pPack : shapes.GetPacks())
            packs << pPack->m_nId;
        QList<qint64> corridors;
        for (const CPack* pPack : shapes.GetCorridorPacks())
            corridors << pPack->m_nId;
        QSet<qint64> tasks;
        for (const CTask* pTask : shapes.GetTasks())
            tasks << pTask->m_nId;
        CPPUNIT_ASSERT(packs == QList<qint64>({30}));
        CPPUNIT_ASSERT(corridors == QList<qint64>({10, 20, 30}));
        // Every task outside the closed pack 30 (the split task's second part too), none in it.
        QSet<qint64> expected;
        CTasks all;
        fx.Main()->GetAllTasks(all);
        for (const CTask* pTask : all)
            if (pTask->m_pParent != fx.Pack(30))
                expected << pTask->m_nId;
        CPPUNIT_ASSERT(expected.contains(QSet<qint64>({11, 21, 22, 41, 42, 43, 51})));
        CPPUNIT_ASSERT(!expected.contains(31) && !expected.contains(32));
        CPPUNIT_ASSERT(tasks == expected);
        // The five links of the fixture are among the links, each once.
        QList<QPair<qint64, qint64>> ends;
        for (const CSerial* pSerial : shapes.GetSerials())
            ends << qMakePair(pSerial->m_pStart->m_nId, pSerial->m_pFinish->m_nId);
        for (const auto& link :
             {qMakePair(qint64(11), qint64(21)), qMakePair(qint64(21), qint64(22)), qMakePair(qint64(22), qint64(41)),
              qMakePair(qint64(41), qint64(42)), qMakePair(qint64(11), qint64(43))})
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), ends.count(link));
    }

    // The whole paint is the five layers in order: corridor lines, links, boxes, marks.
    void testLayerOrder()
    {
        SNetworkScene scene;
        CBase& base = *scene.fx.Base();
        base.m_pSelectShapes->AddTail(scene.fx.Task(21));
        base.m_pSelectShapes->AddTail(scene.fx.Pack(20));
        CPertCtrl& pane = *scene.pPert;
        const QRect rectClip(0, 0, 1600, 700);
        CRecordingDC dcWhole;
        pane.Draw(dcWhole, QPoint(), rectClip);

        QStringList expected;
        QList<QStringList> layers;
        const CNetworkShapes shapes(scene.fx.Main(), 0);
        QRect R = QRect(0, 0, 1600, 700);
        for (int nLayer = 1; nLayer <= CPertCtrl::nLayers; ++nLayer) {
            CRecordingDC dc;
            pane.DrawLayer(nLayer, dc, QPoint(), shapes, R);
            layers << dc.GetCalls();
            expected << dc.GetCalls();
        }
        CPPUNIT_ASSERT_EQUAL(expected.join(u'\n').toStdString(), dcWhole.GetCalls().join(u'\n').toStdString());
        // Layer 2 only widens the clip; every other layer draws.
        CPPUNIT_ASSERT(layers[1].isEmpty());
        for (int i : {0, 2, 3, 4})
            CPPUNIT_ASSERT_MESSAGE(std::to_string(i + 1), !layers[i].isEmpty());
        CPPUNIT_ASSERT(R == CPertCtrl::WidenForBoxes(QRect(0, 0, 1600, 700)));
        // The boxes: one rectangle per box shown (closed pack 30 and the tasks).
        int nBoxes = 0;
        for (const QString& strCall : layers[3])
            nBoxes += strCall.startsWith(QStringLiteral("Rectangle(")) ? 1 : 0;
        CPPUNIT_ASSERT_EQUAL(int(shapes.GetPacks().size() + shapes.GetTasks().size()), nBoxes);
        CPPUNIT_ASSERT(nBoxes >= 8);
        // No box is drawn in the line layers, and the corridor lines use the corridor pen.
        for (int i : {0, 2})
            for (const QString& strCall : layers[i])
                CPPUNIT_ASSERT(!strCall.startsWith(QStringLiteral("Rectangle(")));
        CPPUNIT_ASSERT(layers[0].join(u' ').contains(QStringLiteral("LineTo")));
    }

    // Links off: no link layer; the marks of selected packs are drawn even without the
    // selection-border switch, and never on a printer.
    void testLayerSwitches()
    {
        SNetworkScene scene;
        CBase& base = *scene.fx.Base();
        base.m_pSelectShapes->AddTail(scene.fx.Pack(30));
        CPertCtrl& pane = *scene.pPert;
        const CNetworkShapes shapes(scene.fx.Main(), 0);
        g_settings.bDrawSelectBorder = false;
        g_settings.bDrawConnect[0] = false;
        {
            QRect R(0, 0, 1600, 700);
            CRecordingDC dc;
            pane.DrawLayer(3, dc, QPoint(), shapes, R);
            CPPUNIT_ASSERT(dc.GetCalls().isEmpty());
            pane.DrawLayer(5, dc, QPoint(), shapes, R);
            CPPUNIT_ASSERT(!dc.GetCalls().isEmpty());
        }
        // On a printer the marks are left out: the print equals the paint without selection.
        QImage printed(1600, 700, QImage::Format_ARGB32_Premultiplied);
        printed.fill(Qt::white);
        {
            QPainter painter(&printed);
            CDC dc(&painter, true);
            pane.Draw(dc, QPoint(), QRect(0, 0, 1600, 700));
        }
        base.m_pSelectShapes->RemoveAll();
        QImage plain(1600, 700, QImage::Format_ARGB32_Premultiplied);
        plain.fill(Qt::white);
        {
            QPainter painter(&plain);
            CDC dc(&painter);
            pane.Draw(dc, QPoint(), QRect(0, 0, 1600, 700));
        }
        VELM_ASSERT_PAINT(printed, "pert-printed-without-marks", printed == plain);
    }

    // A selected task inside a closed pack has no box, so no mark either (it was drawn from
    // its stale box position); a shown task keeps its mark. The test for "shown" agrees with
    // the pane's list of tasks for every task and every open/closed state of the packs.
    void testSelectedTaskInClosedPackHasNoMark()
    {
        SNetworkScene scene;
        CBase& base = *scene.fx.Base();
        CPertCtrl& pane = *scene.pPert;
        const auto marks = [&](CShape* pShape) {
            base.m_pSelectShapes->RemoveAll();
            base.m_pSelectShapes->AddTail(pShape);
            const CNetworkShapes shapes(scene.fx.Main(), 0);
            QRect R(0, 0, 1600, 700);
            CRecordingDC dc;
            pane.DrawLayer(5, dc, QPoint(), shapes, R);
            return dc.GetCalls().size();
        };
        CPPUNIT_ASSERT(!scene.fx.Pack(30)->IsExpanded());
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), marks(scene.fx.Task(31)));
        CPPUNIT_ASSERT(marks(scene.fx.Task(21)) > 0);
        scene.fx.Pack(30)->SetExpanded(true);
        CPPUNIT_ASSERT(marks(scene.fx.Task(31)) > 0);
        scene.fx.Pack(30)->SetExpanded(false);

        CPacks packs;
        scene.fx.Main()->GetAllPacks(packs);
        CTasks all;
        scene.fx.Main()->GetAllTasks(all);
        const int nPacks = int(packs.GetCount());
        std::vector<bool> arrOpen;
        for (const CPack* pPack : packs)
            arrOpen.push_back(pPack->IsExpanded());
        for (int nState = 0; nState < (1 << nPacks); ++nState) {
            int i = 0;
            for (CPack* pPack : packs)
                pPack->SetExpanded((nState >> i++) & 1);
            for (CPack* pFilter : {static_cast<CPack*>(scene.fx.Main()), scene.fx.Pack(20)}) {
                const CNetworkShapes shapes(pFilter, 0);
                const std::vector<CTask*>& shown = shapes.GetTasks();
                for (CTask* pTask : all) {
                    const bool bListed = std::find(shown.begin(), shown.end(), pTask) != shown.end();
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nState) + " task " + std::to_string(pTask->m_nId),
                                                 bListed, CNetworkShapes::IsTaskShown(pTask, pFilter));
                }
            }
        }
        int i = 0;
        for (CPack* pPack : packs)
            pPack->SetExpanded(arrOpen[i++]);
    }

    // A box dragged by its upper part follows the pointer; the release posts the snapped
    // position (1060) and the task's properties (one shape selected).
    void testLiveMovePostsSnappedPosition()
    {
        SNetworkScene scene;
        CPertCtrl& pane = *scene.pPert;
        const CTask* pTask = scene.fx.Task(11);
        const QPoint press(100, 60); // in the upper part of the box at (100, 100)
        CSNetworkDrag drag(scene, press);
        drag.MoveTo(QPoint(300, 80));
        CPPUNIT_ASSERT_EQUAL(int(CModelCtrl::modeMove), pane.m_nGestureMode);
        const CShape* pCopy = pane.GetEditShape();
        CPPUNIT_ASSERT(pCopy);
        CPPUNIT_ASSERT_EQUAL(300, int(pCopy->m_pointPert.x));
        CPPUNIT_ASSERT_EQUAL(120, int(pCopy->m_pointPert.y));
        // The model's box stays where it was during the drag.
        CPPUNIT_ASSERT_EQUAL(100, int(pTask->m_pointPert.x));
        drag.ReleaseAt(QPoint(300, 80));
        const QList<SMessage> moves = scene.main.Of(CPertCtrl::nMsgMoveShapePRT);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), moves.size());
        CPPUNIT_ASSERT_EQUAL(qint64(280), moves[0].wParam);
        CPPUNIT_ASSERT_EQUAL(qint64(100), moves[0].lParam);
        CPPUNIT_ASSERT(!pane.GetEditShape());
    }

    // Beyond the top-left corner the box stops at (0, 0), which is not snapped.
    void testMoveBeyondTopLeftStopsAtZero()
    {
        SNetworkScene scene;
        CPertCtrl& pane = *scene.pPert;
        CSNetworkDrag drag(scene, QPoint(460, 220));
        drag.MoveTo(QPoint(-300, -400));
        CPPUNIT_ASSERT_EQUAL(0, int(pane.GetEditShape()->m_pointPert.x));
        CPPUNIT_ASSERT_EQUAL(0, int(pane.GetEditShape()->m_pointPert.y));
        drag.ReleaseAt(QPoint(-300, -400));
        const QList<SMessage> moves = scene.main.Of(CPertCtrl::nMsgMoveShapePRT);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), moves.size());
        CPPUNIT_ASSERT_EQUAL(qint64(0), moves[0].wParam);
        CPPUNIT_ASSERT_EQUAL(qint64(0), moves[0].lParam);
    }

    // A drag of less than half a grid step snaps back: no move is posted; the click opens
    // the task (one selected shape).
    void testMoveBackToGridPointPostsNothing()
    {
        SNetworkScene scene;
        CSNetworkDrag drag(scene, QPoint(280, 220));
        drag.MoveTo(QPoint(280 + 89, 220 + 40));
        drag.ReleaseAt(QPoint(280 + 89, 220 + 40));
        CPPUNIT_ASSERT(scene.main.Of(CPertCtrl::nMsgMoveShapePRT).isEmpty());
        const QList<SMessage> edits = scene.main.Of(CModelCtrl::nMsgEditTask);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), edits.size());
        CPPUNIT_ASSERT_EQUAL(qint64(21), edits[0].wParam);
        // 90 units right reaches the next column.
        scene.main.m_messages.clear();
        CSNetworkDrag next(scene, QPoint(280, 220));
        next.MoveTo(QPoint(280 + 90, 220));
        next.ReleaseAt(QPoint(280 + 90, 220));
        const QList<SMessage> moves = scene.main.Of(CPertCtrl::nMsgMoveShapePRT);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), moves.size());
        CPPUNIT_ASSERT_EQUAL(qint64(460), moves[0].wParam);
        CPPUNIT_ASSERT_EQUAL(qint64(250), moves[0].lParam);
    }

    void testEscapeCancelsMove()
    {
        SNetworkScene scene;
        CPertCtrl& pane = *scene.pPert;
        CSNetworkDrag drag(scene, QPoint(100, 60));
        drag.MoveTo(QPoint(500, 300));
        pane.CancelTracking();
        CPPUNIT_ASSERT_EQUAL(int(CModelCtrl::modeCancelled), pane.m_nGestureMode);
        CPPUNIT_ASSERT(!pane.GetEditShape());
        drag.ReleaseAt(QPoint(500, 300));
        CPPUNIT_ASSERT(scene.main.Of(CPertCtrl::nMsgMoveShapePRT).isEmpty());
        CPPUNIT_ASSERT_EQUAL(100, int(scene.fx.Task(11)->m_pointPert.x));
    }

    // A press in the lower part of a box draws a link line from the box's right side; the
    // release over another box posts the link.
    void testConnectorDrawsLinkLine()
    {
        SNetworkScene scene;
        CPertCtrl& pane = *scene.pPert;
        CSNetworkDrag drag(scene, QPoint(640, 115));
        drag.MoveTo(QPoint(820, 80));
        CPPUNIT_ASSERT_EQUAL(int(CModelCtrl::modeLine), pane.m_nGestureMode);
        CPPUNIT_ASSERT(pane.GetLineTrack().pointStart == QPoint(640 + 75, 100));
        drag.ReleaseAt(QPoint(820, 80));
        const QList<SMessage> links = scene.main.Of(CModelCtrl::nMsgNewConnect);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), links.size());
        CPPUNIT_ASSERT_EQUAL(qint64(41), links[0].wParam);
        CPPUNIT_ASSERT_EQUAL(qint64(42), links[0].lParam);
        CPPUNIT_ASSERT(scene.main.Of(CPertCtrl::nMsgMoveShapePRT).isEmpty());
    }

    // Random layouts and drags: the posted position is the plain snap of the clamped drop
    // point, the snap is idempotent, posted only when the box moves, and after the moves are
    // applied every box lies within the pane's extent.
    void testGeneratedMoves()
    {
        std::mt19937 random(20261214);
        for (int nCase = 0; nCase < 60; ++nCase) {
            SNetworkScene scene;
            CPertCtrl& pane = *scene.pPert;
            const std::string name = "case " + std::to_string(nCase);
            CTasks tasks;
            scene.fx.Main()->GetAllTasks(tasks);
            std::vector<CTask*> shown;
            for (CTask* pTask : tasks) {
                if (pTask->m_pParent && !pTask->m_pParent->IsExpanded())
                    continue;
                pTask->m_pointPert.x = int(random() % 1400);
                pTask->m_pointPert.y = int(random() % 600);
                shown.push_back(pTask);
            }
            for (int nMove = 0; nMove < 4; ++nMove) {
                CTask* pTask = shown[random() % shown.size()];
                // Only a box that no other box covers at the press point can be taken.
                const QPoint press(pTask->m_pointPert.x + int(random() % 61) - 30,
                                   pTask->m_pointPert.y - 1 - int(random() % 50));
                bool bCovered = false;
                for (CTask* pOther : shown) {
                    RECT r;
                    pOther->GetRect(r, 0, CShape::nRectWhole, 0, false);
                    if (pOther != pTask && r.left <= press.x() && press.x() < r.right && r.top <= press.y() &&
                        press.y() < r.bottom)
                        bCovered = true;
                }
                if (bCovered || press.x() < 0 || press.y() < 0)
                    continue;
                const QPoint drop(int(random() % 1800) - 200, int(random() % 900) - 200);
                if (std::abs(drop.x() - press.x()) <= 10 && std::abs(drop.y() - press.y()) <= 10)
                    continue;
                scene.main.m_messages.clear();
                CSNetworkDrag drag(scene, press);
                drag.MoveTo(drop);
                drag.ReleaseAt(drop);
                const QPoint old(pTask->m_pointPert.x, pTask->m_pointPert.y);
                const QPoint placed(std::max(0, old.x() + drop.x() - press.x()),
                                    std::max(0, old.y() + drop.y() - press.y()));
                const QPoint expected(PlainSnap(placed.x(), 100, 180), PlainSnap(placed.y(), 100, 150));
                const QPoint snapped = CModelCtrl::SnapToPertGrid(placed);
                CPPUNIT_ASSERT_MESSAGE(name, snapped == expected);
                CPPUNIT_ASSERT_MESSAGE(name, CModelCtrl::SnapToPertGrid(snapped) == snapped);
                const QList<SMessage> moves = scene.main.Of(CPertCtrl::nMsgMoveShapePRT);
                if (expected == old) {
                    CPPUNIT_ASSERT_MESSAGE(name, moves.isEmpty());
                    continue;
                }
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, qsizetype(1), moves.size());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, qint64(expected.x()), moves[0].wParam);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(name, qint64(expected.y()), moves[0].lParam);
                // The view's move, as the main view applies it.
                pTask->m_pointPert.x = int(moves[0].wParam);
                pTask->m_pointPert.y = int(moves[0].lParam);
            }
            const QSize extent = pane.GetScrollExtent(false);
            for (CTask* pTask : shown) {
                RECT r;
                pTask->GetRect(r, 0, CShape::nRectWhole, 0, false);
                CPPUNIT_ASSERT_MESSAGE(name, pTask->m_pointPert.x >= 0 && pTask->m_pointPert.y >= 0);
                CPPUNIT_ASSERT_MESSAGE(name, r.right <= extent.width() && r.bottom <= extent.height());
            }
        }
    }

    // A press on a corridor's open/close button posts 1101 for an open pack, 1100 for a
    // closed one; the release selects the pack under it like any click.
    void testCorridorButtons()
    {
        SNetworkScene scene;
        CCorridorCtrl& pane = *scene.pCorridor;
        // Pack 20: nested once, corridor from 175; its button from 8 to 24 pixels right of
        // its left edge (16), 16 pixels below its top.
        scene.Click(&pane, QPoint(16 + 12, 175 + 16 + 8));
        QList<SMessage> closes = scene.main.Of(WM_VIEW_CLOSEPACK);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), closes.size());
        CPPUNIT_ASSERT_EQUAL(qint64(20), closes[0].wParam);
        CPPUNIT_ASSERT(scene.main.Of(WM_VIEW_OPENPACK).isEmpty());
        QList<SMessage> edits = scene.main.Of(WM_VIEW_EDITPACK);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), edits.size());
        CPPUNIT_ASSERT_EQUAL(qint64(20), edits[0].wParam);
        // Pack 30 is closed: its button opens it.
        scene.main.m_messages.clear();
        scene.Click(&pane, QPoint(12, 400 + 16 + 8));
        QList<SMessage> opens = scene.main.Of(WM_VIEW_OPENPACK);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), opens.size());
        CPPUNIT_ASSERT_EQUAL(qint64(30), opens[0].wParam);
        // Just outside the button: no request.
        scene.main.m_messages.clear();
        scene.Click(&pane, QPoint(16 + 25, 175 + 16 + 8));
        CPPUNIT_ASSERT(scene.main.Of(WM_VIEW_CLOSEPACK).isEmpty());
        CPPUNIT_ASSERT(scene.main.Of(WM_VIEW_OPENPACK).isEmpty());
    }

    // Left click: the innermost corridor, the selection dropped first (1070), its properties
    // (1047); right click: the outermost; elsewhere the project information (1039 with 0).
    void testCorridorClicks()
    {
        static const struct {
            const char* name;
            QPoint point;
            Qt::MouseButton button;
            qint64 nPack; // 0: none
        } cases[] = {
            {"left in the nested corridor", {150, 300}, Qt::LeftButton, 20},
            {"right in the nested corridor", {150, 300}, Qt::RightButton, 10},
            {"left in the outer corridor only", {150, 100}, Qt::LeftButton, 10},
            {"left left of the nested corridor", {8, 300}, Qt::LeftButton, 10},
            {"left in the closed pack's corridor", {150, 450}, Qt::LeftButton, 30},
            {"left below every corridor", {150, 620}, Qt::LeftButton, 0},
            {"right below every corridor", {150, 620}, Qt::RightButton, 0},
        };
        for (const auto& c : cases) {
            SNetworkScene scene;
            scene.Click(scene.pCorridor, c.point, c.button);
            const QList<SMessage> edits = scene.main.Of(WM_VIEW_EDITPACK);
            const QList<SMessage> infos = scene.main.Of(WM_VIEW_DIALOGINFO);
            const qint64 nHit = scene.fx.Base()->m_nInteractionMore[0];
            if (c.nPack == 0) {
                CPPUNIT_ASSERT_MESSAGE(c.name, edits.isEmpty());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(1), infos.size());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qint64(0), infos[0].wParam);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qint64(0), nHit);
                continue;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(1), edits.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nPack, edits[0].wParam);
            CPPUNIT_ASSERT_MESSAGE(c.name, infos.isEmpty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nPack, nHit);
            const bool bLeft = c.button == Qt::LeftButton;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, bLeft ? qsizetype(1) : qsizetype(0),
                                         scene.pWindow->m_messages.count(unsigned(WM_VIEW_INVALIDATESELECTION)));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name,
                                         bLeft ? int(CCorridorCtrl::modeSelected) : int(CCorridorCtrl::modeNone),
                                         scene.pCorridor->GetMode());
            // A right click opens the pane menu at the pack's submenu.
            if (!bLeft) {
                QMenu* pMenu = scene.pCorridor->GetShownMenu();
                CPPUNIT_ASSERT_MESSAGE(c.name, pMenu && CMenu::FindCommand(pMenu, 10630));
            }
        }
    }

    void testCorridorCursor()
    {
        SNetworkScene scene;
        const CCorridorCtrl& pane = *scene.pCorridor;
        CPPUNIT_ASSERT_EQUAL(0, pane.GetCursorIdAt(QPoint(16 + 12, 175 + 20)));
        CPPUNIT_ASSERT_EQUAL(int(CCorridorCtrl::nCursorCorridor), pane.GetCursorIdAt(QPoint(150, 300)));
        CPPUNIT_ASSERT_EQUAL(-1, pane.GetCursorIdAt(QPoint(150, 650)));
        // Scrolled down by 100 pixels, the same corridor lies 100 pixels higher.
        scene.fx.Base()->m_ptScroll[0] = QPoint(0, 100);
        CPPUNIT_ASSERT_EQUAL(0, pane.GetCursorIdAt(QPoint(16 + 12, 175 + 20 - 100)));
        CPPUNIT_ASSERT_EQUAL(int(CCorridorCtrl::nCursorCorridor), pane.GetCursorIdAt(QPoint(150, 620 - 100 - 90)));
    }

    // The pane draws each corridor's edges and caption, and the selected pack's frame on the
    // screen only; a print at the full list width closes with the right border line.
    void testCorridorDraw()
    {
        SNetworkScene scene;
        CCorridorCtrl& pane = *scene.pCorridor;
        CBase& base = *scene.fx.Base();
        CRecordingDC dc;
        pane.Draw(dc, QPoint(), QRect(0, 0, 300, 700));
        const QStringList plain = dc.GetCalls();
        CPPUNIT_ASSERT(!plain.isEmpty());
        base.m_pSelectShapes->AddTail(scene.fx.Pack(20));
        CRecordingDC dcSelected;
        pane.Draw(dcSelected, QPoint(), QRect(0, 0, 300, 700));
        CPPUNIT_ASSERT(dcSelected.GetCalls().size() > plain.size());
        CPPUNIT_ASSERT(dcSelected.GetCalls().mid(0, plain.size()) == plain);
        // The selection frame invalidated covers the corridor, at least the tracker's size.
        const QRect rect = pane.SelectionPixelRect(*scene.fx.Pack(20));
        CPPUNIT_ASSERT(rect.contains(QRect(16, 175, 300 - 16, 400 - 175)));

        auto printedBorderInk = [&](int nWidth) {
            QImage image(300, 700, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                CDC dcPrint(&painter, true);
                pane.Draw(dcPrint, QPoint(), QRect(0, 0, nWidth, 700));
            }
            return CountInk(image, QRect(nWidth - 1, 560, 1, 140));
        };
        CPPUNIT_ASSERT_EQUAL(140, printedBorderInk(300));
        CPPUNIT_ASSERT_EQUAL(0, printedBorderInk(200));
    }

    // The program's windows: their panes and ids; a cleared selection clears both panes.
    void testWindowsAndSelectionRelay()
    {
        // The view types 0 and 1 get these windows, no placeholders.
        {
            std::unique_ptr<CBaseWnd> pPert(CViewWindowFactory::Make(0));
            std::unique_ptr<CBaseWnd> pNetwork(CViewWindowFactory::Make(1));
            CPPUNIT_ASSERT(dynamic_cast<CPertWnd*>(pPert.get()));
            CPPUNIT_ASSERT(dynamic_cast<CGanttTechnologyWnd*>(pNetwork.get()));
        }
        CNetworkSettings settings;
        CGanttChartFixture fx;
        BuildNetwork(fx);
        QWidget main;
        main.resize(1200, 600);
        {
            CPertWnd wnd;
            fx.Base()->m_typeControl = 0;
            wnd.SetBase(fx.Base());
            wnd.Create(&main, QRect(0, 0, 1200, 600));
            auto* pCorridor = dynamic_cast<CCorridorCtrl*>(wnd.GetLeftCtrl());
            auto* pChart = dynamic_cast<CPertCtrl*>(wnd.GetChartCtrl());
            CPPUNIT_ASSERT(pCorridor && pChart);
            CPPUNIT_ASSERT(!wnd.GetCalendarCtrl() && !wnd.GetVisorCtrl() && !wnd.GetListCtrl());
            CPPUNIT_ASSERT_EQUAL(CPertWnd::nIdCorridor, pCorridor->GetDlgCtrlID());
            CPPUNIT_ASSERT_EQUAL(CPertWnd::nIdChart, pChart->GetDlgCtrlID());
            CPPUNIT_ASSERT_EQUAL(0, pCorridor->GetTypeCtrl());
            CPPUNIT_ASSERT_EQUAL(300, pCorridor->width());
            CPPUNIT_ASSERT(pChart->x() > pCorridor->x() + 299);
            fx.Base()->m_pSelectShapes->AddTail(fx.Task(11));
            SendWindowMessage(&wnd, WM_VIEW_INVALIDATESELECTION);
            CPPUNIT_ASSERT(fx.Base()->m_pSelectShapes->IsEmpty());
        }
        {
            CGanttTechnologyWnd wnd;
            fx.Base()->m_typeControl = 1;
            wnd.SetBase(fx.Base());
            wnd.Create(&main, QRect(0, 0, 1200, 600));
            auto* pCorridor = dynamic_cast<CCorridorCtrl*>(wnd.GetLeftCtrl());
            auto* pChart = dynamic_cast<CGanttCtrl*>(wnd.GetChartCtrl());
            CPPUNIT_ASSERT(pCorridor && pChart && wnd.GetCalendarCtrl() && wnd.GetVisorCtrl());
            CPPUNIT_ASSERT(!wnd.GetListCtrl());
            CPPUNIT_ASSERT_EQUAL(1, pChart->GetTypeCtrl());
            CPPUNIT_ASSERT_EQUAL(1, pCorridor->GetTypeCtrl());
            CPPUNIT_ASSERT(wnd.GetCalendarCtrl()->m_bMilestoneDate);
            CPPUNIT_ASSERT_EQUAL(CGanttTechnologyWnd::nIdCorridor, pCorridor->GetDlgCtrlID());
            CPPUNIT_ASSERT_EQUAL(CGanttTechnologyWnd::nIdChart, pChart->GetDlgCtrlID());
            CPPUNIT_ASSERT_EQUAL(CGanttTechnologyWnd::nIdCalendar, wnd.GetCalendarCtrl()->GetDlgCtrlID());
            CPPUNIT_ASSERT_EQUAL(CGanttTechnologyWnd::nIdVisor, wnd.GetVisorCtrl()->GetDlgCtrlID());
            // The chart and the corridor start below the timescale, side by side.
            CPPUNIT_ASSERT_EQUAL(pChart->y(), pCorridor->y());
            CPPUNIT_ASSERT(pChart->y() >= wnd.GetCalendarCtrl()->height());
            fx.Base()->m_pSelectShapes->AddTail(fx.Pack(20));
            SendWindowMessage(&wnd, WM_VIEW_INVALIDATESELECTION);
            CPPUNIT_ASSERT(fx.Base()->m_pSelectShapes->IsEmpty());
        }
    }

    // The self-test's synthetic chart click (1124) and the row navigation by key (1149)
    // belong to the windows with a list (Gantt and resource tables): the PERT and the network
    // window leave both unanswered, and no selection, edit context, box or bar changes, and
    // nothing reaches the main view.
    void testTestHooksLeaveNetworkWindowsAlone()
    {
        CNetworkSettings settings;
        CGanttChartFixture fx;
        BuildNetwork(fx);
        CMainViewRecorder main(fx.Base());
        main.resize(1200, 600);
        auto shapes = [&]() {
            QStringList list;
            CTasks tasks;
            fx.Main()->GetAllTasks(tasks);
            for (const CTask* pTask : tasks)
                list << QStringLiteral("%1:%2,%3:%4-%5")
                            .arg(pTask->m_nId)
                            .arg(pTask->m_pointPert.x)
                            .arg(pTask->m_pointPert.y)
                            .arg(pTask->m_timeStart)
                            .arg(pTask->m_timeFinish);
            return list;
        };
        const QStringList before = shapes();
        // Up, Down, Page Up, Page Down, Home, End and a letter.
        const unsigned keys[] = {0x26, 0x28, 0x21, 0x22, 0x24, 0x23, 0x41};
        for (const int nType : {0, 1}) {
            std::unique_ptr<CBaseWnd> pWnd;
            if (nType == 0)
                pWnd = std::make_unique<CPertWnd>();
            else
                pWnd = std::make_unique<CGanttTechnologyWnd>();
            fx.Base()->m_typeControl = nType;
            pWnd->SetBase(fx.Base());
            pWnd->Create(&main, QRect(0, 0, 1200, 600));
            main.show();
            QCoreApplication::processEvents();
            main.m_messages.clear();
            fx.Base()->m_pSelectShapes->RemoveAll();
            fx.Base()->m_pSelectShapes->AddTail(fx.Task(21));
            fx.Base()->m_nInteractionInt[3] = 7;
            const std::string strCase = nType == 0 ? "PERT" : "network";
            for (int i = 0; i <= 30; ++i)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qintptr(0),
                                             SendWindowMessage(pWnd.get(), WM_VIEW_DEBUGMOUSE, quintptr(i), 30));
            for (const unsigned nKey : keys)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qintptr(0),
                                             SendWindowMessage(pWnd.get(), WM_VIEW_SELECTITEM, nKey, 0));
            QCoreApplication::processEvents();
            CPPUNIT_ASSERT_MESSAGE(strCase, main.m_messages.isEmpty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(1), fx.Base()->m_pSelectShapes->GetCount());
            CPPUNIT_ASSERT_MESSAGE(strCase, fx.Base()->m_pSelectShapes->GetHead() == fx.Task(21));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, 7, fx.Base()->m_nInteractionInt[3]);
            for (CBaseCtrl* pPane : {pWnd->GetLeftCtrl(), pWnd->GetChartCtrl()})
                CPPUNIT_ASSERT_MESSAGE(strCase, !pPane->m_bLeftButton && !pPane->m_bRightButton);
            CPPUNIT_ASSERT_MESSAGE(strCase, before == shapes());
        }
    }

    // The fixture project in the PERT and the network view, kept as artefacts: every shown
    // task's box is inked in the PERT chart.
    void testFixtureRenderedInBothViews()
    {
        CNetworkSettings settings;
        std::unique_ptr<CPack> pFile =
            ReadProjectFile(qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/small.kpj"));
        CPPUNIT_ASSERT_MESSAGE("tests/data/views/small.kpj", pFile != nullptr);
        CGanttChartFixture fx;
        CBase& base = *fx.Base();
        CPack* pMain = base.m_pMainPack;
        base.m_pMainPack = pFile.get();
        base.m_pPack = pFile.get();
        if (!pFile->GetReference()) {
            pFile->m_nReferenceMode = 1;
            pFile->m_pReference = fx.Main()->GetReference();
        }
        QWidget main;
        main.resize(1400, 700);
        main.show();
        int nViews = 0;
        for (int nType : {0, 1}) {
            base.m_typeControl = nType;
            // The layout the view runs when it switches to a network view.
            pFile->SetExpanded(true);
            pFile->ClearPertPositions();
            ArrangeShapeNetwork(pFile.get(), nType);
            std::unique_ptr<CBaseWnd> pWnd;
            if (nType == 0)
                pWnd = std::make_unique<CPertWnd>();
            else
                pWnd = std::make_unique<CGanttTechnologyWnd>();
            pWnd->SetBase(&base);
            pWnd->Create(&main, QRect(0, 0, 1400, 700));
            pWnd->OnUpdateScrollRange();
            pWnd->show();
            QCoreApplication::processEvents();
            const QImage image = pWnd->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            SavePaintArtefact(image,
                              nType == 0 ? QStringLiteral("pert-view-small") : QStringLiteral("network-view-small"));
            if (nType == 0) {
                auto* pChart = static_cast<CPertCtrl*>(pWnd->GetChartCtrl());
                const QImage chart = pChart->grab().toImage().convertToFormat(QImage::Format_ARGB32);
                const CNetworkShapes shapes(pFile.get(), 0);
                CPPUNIT_ASSERT(!shapes.GetTasks().empty());
                // Every box in the window is drawn: its top edge is inked, and no two boxes
                // share a grid point.
                int nDrawn = 0;
                QSet<QPair<int, int>> points;
                for (const CTask* pTask : shapes.GetTasks()) {
                    CPPUNIT_ASSERT(pTask->m_pointPert.x > 0 && pTask->m_pointPert.y > 0);
                    CPPUNIT_ASSERT(!points.contains({pTask->m_pointPert.x, pTask->m_pointPert.y}));
                    points.insert({pTask->m_pointPert.x, pTask->m_pointPert.y});
                    const QRect box = pChart->BoxPixelRect(*pTask);
                    if (!chart.rect().contains(box))
                        continue;
                    VELM_ASSERT_PAINT(chart, "pert-view-small-box",
                                      CountInk(chart, QRect(box.left(), box.top(), box.width(), 1)) > box.width() / 2);
                    ++nDrawn;
                }
                CPPUNIT_ASSERT(nDrawn >= 3);
            }
            ++nViews;
        }
        CPPUNIT_ASSERT_EQUAL(2, nViews);
        base.m_pMainPack = pMain;
        base.m_pPack = pMain;
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPertViewTest, "Panes");
