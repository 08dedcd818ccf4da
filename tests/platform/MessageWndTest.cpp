#include "platform/ui/MessageWnd.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/MouseTracker.h"
#include "platform/ui/ProgramTimers.h"
#include "platform/ui/WaitCursor.h"
#include "tests/platform/WindowTestSupport.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace
{
// A model object that posts may name.
class CShapeItem : public CPostSubject
{
public:
    explicit CShapeItem(int nId) : m_nId(nId) {}
    int m_nId;
};

// A window that records what reaches it.
class CTestWnd : public QWidget, public CMessageWnd
{
public:
    explicit CTestWnd(QWidget* pParent = nullptr) : QWidget(pParent), CMessageWnd(this)
    {
        OnMessage(WM_USER + 1, [this](quintptr wParam, qintptr lParam) {
            m_listReceived.push_back({WM_USER + 1, qint64(wParam)});
            return qintptr(wParam) * 2 + lParam;
        });
        OnMessage(WM_USER + 2, [this](quintptr wParam, qintptr) {
            m_listReceived.push_back({WM_USER + 2, qint64(wParam)});
            return qintptr(1);
        });
        OnSubjectMessage<CShapeItem>(WM_USER + 35, [this](CShapeItem* pShape, qintptr) {
            m_listReceived.push_back({WM_USER + 35, pShape->m_nId});
            return qintptr(1);
        });
        OnCommand(500, [this] { m_listReceived.push_back({WM_COMMAND, 500}); });
        OnControl(0x464, 2001, [this] { m_listReceived.push_back({WM_COMMAND, 0x464}); });
    }

    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QWidget::event(pEvent); }
    void OnTimer(unsigned nId) override
    {
        m_listTimers.push_back(nId);
        if (m_pLoop)
            m_pLoop->quit();
    }
    bool PreTranslateMessage(QObject* pReceiver, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::KeyPress)
            return false;
        m_listPreTranslated.push_back(static_cast<QKeyEvent*>(pEvent)->key());
        return m_nEatKey == static_cast<QKeyEvent*>(pEvent)->key();
    }
    void keyPressEvent(QKeyEvent* pEvent) override { m_listKeys.push_back(pEvent->key()); }

    struct SReceived {
        unsigned nMessage;
        qint64 nValue;
        bool operator==(const SReceived& other) const = default;
    };
    std::vector<SReceived> m_listReceived;
    std::vector<unsigned> m_listTimers;
    std::vector<int> m_listPreTranslated;
    std::vector<int> m_listKeys;
    int m_nEatKey = 0;
    QEventLoop* m_pLoop = nullptr;

protected:
    void OnSubjectDropped(unsigned nMessage, quintptr) override { ++m_nDropped; }

public:
    int m_nDropped = 0;
};
} // namespace

class CMessageWndTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMessageWndTest);
    CPPUNIT_TEST(testSendReturnsItsValue);
    CPPUNIT_TEST(testPostsAndRemovePostedGiveOneDispatch);
    CPPUNIT_TEST(testQueueAgainstPlainModel);
    CPPUNIT_TEST(testPostNamingDeletedShapeIsDropped);
    CPPUNIT_TEST(testTimerIdReachesOnTimer);
    CPPUNIT_TEST(testDueTimersRunWithoutLoop);
    CPPUNIT_TEST(testCommandsAndNotifications);
    CPPUNIT_TEST(testPreTranslateChain);
    CPPUNIT_TEST(testKeyStateOverride);
    CPPUNIT_TEST(testWaitCursorNests);
    CPPUNIT_TEST(testContinuationDroppedWithWindow);
    CPPUNIT_TEST(testMouseTrackingAndAutoScroll);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSendReturnsItsValue()
    {
        CTestWnd wnd;
        static const struct {
            const char* name;
            unsigned nMessage;
            quintptr wParam;
            qintptr lParam;
            qintptr lExpected;
        } cases[] = {
            {"handler's result", WM_USER + 1, 20, 2, 42},
            {"negative parameter", WM_USER + 1, 0, -5, -5},
            {"other handler", WM_USER + 2, 9, 0, 1},
            {"unmapped message answers 0", WM_USER + 3, 9, 9, 0},
            {"command handled answers 1", WM_COMMAND, 500, 0, 1},
            {"command unmapped answers 0", WM_COMMAND, 501, 0, 0},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.lExpected, SendWindowMessage(&wnd, c.nMessage, c.wParam, c.lParam));
    }

    void testPostsAndRemovePostedGiveOneDispatch()
    {
        CTestWnd wnd;
        PostWindowMessage(&wnd, WM_USER + 1, 1);
        PostWindowMessage(&wnd, WM_USER + 1, 2);
        PostWindowMessage(&wnd, WM_USER + 1, 3);
        PurgeWindowMessages(&wnd, WM_USER + 1);
        PostWindowMessage(&wnd, WM_USER + 1, 4);
        CPPUNIT_ASSERT(wnd.m_listReceived.empty());
        QCoreApplication::sendPostedEvents(&wnd);
        CPPUNIT_ASSERT_EQUAL(size_t(1), wnd.m_listReceived.size());
        CPPUNIT_ASSERT_EQUAL(qint64(4), wnd.m_listReceived.front().nValue);

        // The same through the "post once" form, with another message in between that stays.
        wnd.m_listReceived.clear();
        PostWindowMessageOnce(&wnd, WM_USER + 1, 5);
        PostWindowMessage(&wnd, WM_USER + 2, 6);
        PostWindowMessageOnce(&wnd, WM_USER + 1, 7);
        PostWindowMessageOnce(&wnd, WM_USER + 1, 8);
        QCoreApplication::sendPostedEvents(&wnd);
        const std::vector<CTestWnd::SReceived> expected = {{WM_USER + 2, 6}, {WM_USER + 1, 8}};
        CPPUNIT_ASSERT(expected == wnd.m_listReceived);
    }

    // Random posts, once-posts and purges of three messages against a plain queue.
    void testQueueAgainstPlainModel()
    {
        std::mt19937 random(1134);
        for (int nRound = 0; nRound < 100; ++nRound) {
            CTestWnd wnd;
            std::deque<CTestWnd::SReceived> model;
            const int nOps = 1 + int(random() % 12);
            for (int i = 0; i < nOps; ++i) {
                const unsigned nMessage = WM_USER + 1 + random() % 2;
                const int nOp = int(random() % 3);
                const qint64 nValue = i;
                if (nOp != 0)
                    std::erase_if(model, [&](const CTestWnd::SReceived& r) { return r.nMessage == nMessage; });
                if (nOp == 1) {
                    PurgeWindowMessages(&wnd, nMessage);
                    continue;
                }
                model.push_back({nMessage, nValue});
                if (nOp == 0)
                    PostWindowMessage(&wnd, nMessage, quintptr(nValue));
                else
                    PostWindowMessageOnce(&wnd, nMessage, quintptr(nValue));
            }
            QCoreApplication::sendPostedEvents(&wnd);
            CPPUNIT_ASSERT(std::vector<CTestWnd::SReceived>(model.begin(), model.end()) == wnd.m_listReceived);
        }
    }

    void testPostNamingDeletedShapeIsDropped()
    {
        CTestWnd wnd;
        auto pKept = std::make_unique<CShapeItem>(1);
        auto pDeleted = std::make_unique<CShapeItem>(2);
        PostSubjectMessage(&wnd, WM_USER + 35, *pDeleted);
        PostSubjectMessage(&wnd, WM_USER + 35, *pKept);
        const quint64 nSerial = pDeleted->GetPostSerial();
        pDeleted.reset();
        // A new object at the same address must not be taken for the deleted one.
        auto pReplacement = std::make_unique<CShapeItem>(3);
        CPPUNIT_ASSERT(pReplacement->GetPostSerial() != nSerial);
        QCoreApplication::sendPostedEvents(&wnd);
        CPPUNIT_ASSERT_EQUAL(size_t(1), wnd.m_listReceived.size());
        CPPUNIT_ASSERT_EQUAL(qint64(1), wnd.m_listReceived.front().nValue);
        CPPUNIT_ASSERT_EQUAL(1, wnd.m_nDropped);
        // A copy is another object with a serial number of its own.
        CShapeItem copy(*pKept);
        CPPUNIT_ASSERT(copy.GetPostSerial() != pKept->GetPostSerial());
        CPPUNIT_ASSERT(CPostSubject::FromPostSerial(copy.GetPostSerial()) == &copy);
    }

    void testTimerIdReachesOnTimer()
    {
        CTestWnd wnd;
        QEventLoop loop;
        wnd.m_pLoop = &loop;
        wnd.SetTimer(17, 1);
        // Ends the wait only if the timer never fires: the check below then fails.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        CPPUNIT_ASSERT(!wnd.m_listTimers.empty());
        CPPUNIT_ASSERT_EQUAL(17u, wnd.m_listTimers.front());
        // WM_TIMER sent with the id reaches the same handler.
        wnd.m_pLoop = nullptr;
        wnd.KillTimer(17);
        SendWindowMessage(&wnd, WM_TIMER, 888);
        CPPUNIT_ASSERT_EQUAL(888u, wnd.m_listTimers.back());
    }

    void testDueTimersRunWithoutLoop()
    {
        CTestWnd first, second;
        first.SetTimer(1, 0);
        first.SetTimer(2, 3600000);
        second.SetTimer(3, 0);
        bool bFirstListed = false;
        for (const CProgramTimers::SRunning& running : CProgramTimers::GetRunning()) {
            if (running.nId == 2 && running.nIntervalMs == 3600000)
                bFirstListed = true;
        }
        CPPUNIT_ASSERT(bFirstListed);
        // The due timers of every window run once each; the hour timer is not due.
        CPPUNIT_ASSERT(CProgramTimers::DispatchDue() >= 2);
        CPPUNIT_ASSERT(std::vector<unsigned>{1} == first.m_listTimers);
        CPPUNIT_ASSERT(std::vector<unsigned>{3} == second.m_listTimers);
        first.KillTimer(1);
        second.KillTimer(3);
        CProgramTimers::DispatchDue();
        CPPUNIT_ASSERT_EQUAL(size_t(1), first.m_listTimers.size());
    }

    void testCommandsAndNotifications()
    {
        CTestWnd parent;
        auto* pChild = new QWidget(&parent);
        CPPUNIT_ASSERT_EQUAL(qintptr(1), SendWindowMessage(&parent, WM_COMMAND, MakeWParam(500, 0)));
        CPPUNIT_ASSERT_EQUAL(qintptr(1), NotifyParent(pChild, 2001, 0x464));
        CPPUNIT_ASSERT_EQUAL(qintptr(0), NotifyParent(pChild, 2001, 0x465));
        const std::vector<CTestWnd::SReceived> expected = {{WM_COMMAND, 500}, {WM_COMMAND, 0x464}};
        CPPUNIT_ASSERT(expected == parent.m_listReceived);
    }

    void testPreTranslateChain()
    {
        CTestWnd frame;
        auto* pView = new CTestWnd(&frame);
        auto* pEdit = new CTestWnd(pView);
        frame.resize(200, 100);
        frame.show();
        pEdit->setFocus();
        frame.m_nEatKey = Qt::Key_Escape;
        pView->m_nEatKey = Qt::Key_F5;
        QTest::keyClick(pEdit, Qt::Key_A);
        QTest::keyClick(pEdit, Qt::Key_F5);
        QTest::keyClick(pEdit, Qt::Key_Escape);
        // Innermost first, each window once per key; an eaten key goes no further.
        const std::vector<int> listEdit = {Qt::Key_A, Qt::Key_F5, Qt::Key_Escape};
        CPPUNIT_ASSERT(listEdit == pEdit->m_listPreTranslated);
        const std::vector<int> listView = {Qt::Key_A, Qt::Key_F5, Qt::Key_Escape};
        CPPUNIT_ASSERT(listView == pView->m_listPreTranslated);
        const std::vector<int> listFrame = {Qt::Key_A, Qt::Key_Escape};
        CPPUNIT_ASSERT(listFrame == frame.m_listPreTranslated);
        CPPUNIT_ASSERT(std::vector<int>{Qt::Key_A} == pEdit->m_listKeys);
    }

    void testKeyStateOverride()
    {
        CPPUNIT_ASSERT(!IsKeyDown(VK_SHIFT));
        {
            CKeyStateOverride shift(CKeyStateOverride::KeysDown({VK_SHIFT}));
            CPPUNIT_ASSERT(IsKeyDown(VK_SHIFT));
            CPPUNIT_ASSERT(!IsKeyDown(VK_CONTROL));
            {
                CKeyStateOverride control([](int nKey) -> std::optional<short> {
                    return nKey == VK_CONTROL ? std::optional<short>(short(0x8000)) : std::nullopt;
                });
                // The inner override answers for Ctrl and leaves Shift to the outer one.
                CPPUNIT_ASSERT(IsKeyDown(VK_CONTROL));
                CPPUNIT_ASSERT(IsKeyDown(VK_SHIFT));
            }
            CPPUNIT_ASSERT(!IsKeyDown(VK_CONTROL));
        }
        CPPUNIT_ASSERT(!IsKeyDown(VK_SHIFT));
        // Keys the application saw pressed count as down until released.
        QWidget widget;
        widget.show();
        QTest::keyPress(&widget, Qt::Key_F7);
        CPPUNIT_ASSERT(IsKeyDown(VK_F1 + 6));
        QTest::keyRelease(&widget, Qt::Key_F7);
        CPPUNIT_ASSERT(!IsKeyDown(VK_F1 + 6));
        CPPUNIT_ASSERT_EQUAL(int('Q'), VirtualKeyFromQtKey(Qt::Key_Q));
        CPPUNIT_ASSERT_EQUAL(VK_NEXT, VirtualKeyFromQtKey(Qt::Key_PageDown));
    }

    void testWaitCursorNests()
    {
        CPPUNIT_ASSERT(!CWaitCursor::IsShown());
        {
            CWaitCursor outer;
            CPPUNIT_ASSERT(QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
            {
                CWaitCursor inner;
                QGuiApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor));
                inner.Restore();
                CPPUNIT_ASSERT(QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
            }
            CPPUNIT_ASSERT(CWaitCursor::IsShown());
            CPPUNIT_ASSERT(QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
        }
        CPPUNIT_ASSERT(!CWaitCursor::IsShown());
        CPPUNIT_ASSERT(!QGuiApplication::overrideCursor());
    }

    void testContinuationDroppedWithWindow()
    {
        int nRan = 0;
        auto pWnd = std::make_unique<CTestWnd>();
        pWnd->RunLater([&] { ++nRan; });
        CPPUNIT_ASSERT_EQUAL(0, nRan);
        QCoreApplication::sendPostedEvents();
        CPPUNIT_ASSERT_EQUAL(1, nRan);
        pWnd->RunLater([&] { ++nRan; });
        pWnd.reset();
        QCoreApplication::sendPostedEvents();
        CPPUNIT_ASSERT_EQUAL(1, nRan);
    }

    void testMouseTrackingAndAutoScroll()
    {
        QWidget pane;
        pane.resize(300, 200);
        pane.show();
        std::vector<QPoint> listMoves;
        QPoint pointScroll;
        QPoint pointEnd;
        int nEnds = 0;
        bool bCancelled = false;
        CMouseTracker tracker(&pane,
                              {[&](QPoint point) { listMoves.push_back(point); },
                               [&](int dx, int dy) { pointScroll += QPoint(dx, dy); },
                               [&](QPoint point, bool bCancel) {
                                   pointEnd = point;
                                   bCancelled = bCancel;
                                   ++nEnds;
                               }},
                              17);
        QTest::mousePress(&pane, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        tracker.Begin(QPoint(10, 10));
        QTest::mouseMove(&pane, QPoint(50, 60));
        CPPUNIT_ASSERT(!tracker.AutoScrollTick());
        // Past the right and the top edge: each tick scrolls one step toward the pointer.
        QMouseEvent moveOut(QEvent::MouseMove, QPointF(320, -5), QPointF(320, -5), Qt::NoButton, Qt::LeftButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(&pane, &moveOut);
        CPPUNIT_ASSERT(tracker.AutoScrollTick());
        CPPUNIT_ASSERT(tracker.AutoScrollTick());
        CPPUNIT_ASSERT_EQUAL(QPoint(34, -34).x(), pointScroll.x());
        CPPUNIT_ASSERT_EQUAL(-34, pointScroll.y());
        CPPUNIT_ASSERT_EQUAL(QPoint(320, -5).x(), listMoves.back().x());
        QTest::mouseRelease(&pane, Qt::LeftButton, Qt::NoModifier, QPoint(100, 120));
        CPPUNIT_ASSERT_EQUAL(1, nEnds);
        CPPUNIT_ASSERT(!bCancelled);
        CPPUNIT_ASSERT_EQUAL(100, pointEnd.x());
        CPPUNIT_ASSERT(!tracker.IsTracking());
        CPPUNIT_ASSERT(!tracker.AutoScrollTick());

        // Escape cancels at the last position.
        tracker.Begin(QPoint(5, 5));
        QTest::keyClick(&pane, Qt::Key_Escape);
        CPPUNIT_ASSERT_EQUAL(2, nEnds);
        CPPUNIT_ASSERT(bCancelled);
        CPPUNIT_ASSERT_EQUAL(5, pointEnd.x());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMessageWndTest, "Window");
