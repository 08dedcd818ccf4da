#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/CommandKinds.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "controls/Menu.h"
#include "controls/ResourceCursor.h"
#include "foundation/DC.h"
#include "foundation/Logger.h"
#include "foundation/Settings.h"
#include "platform/ui/ThemeMetrics.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/BaseCtrl.h"
#include "views/BaseWnd.h"
#include "views/EmptyWnd.h"
#include "views/MinCtrl.h"
#include "views/SplitterCtrl.h"
#include "views/ViewMessages.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <random>
#include <string>
#include <utility>

namespace
{
// The main view as the window reaches it: stores the reported width and height in the
// layout at once, as its handlers do.
class CMainViewStub : public QWidget, public CMessageWnd
{
public:
    explicit CMainViewStub(CBase& base) : CMessageWnd(this), m_base(base)
    {
        OnMessage(WM_VIEW_CHANGEWIDTHLEFT, [this](quintptr wParam, qintptr) -> qintptr {
            m_widths.append(int(wParam));
            m_base.GetControlConfig(false)->m_nWidthLeft = int(wParam);
            return 0;
        });
        OnMessage(WM_VIEW_CHANGEHEIGHTBOTTOM, [this](quintptr wParam, qintptr) -> qintptr {
            m_heights.append(int(wParam));
            m_base.GetControlConfig(false)->m_nHeightBottom = int(wParam);
            return 0;
        });
    }
    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QWidget::event(pEvent); }
    CBase& m_base;
    QList<int> m_widths;
    QList<int> m_heights;
};

// A list pane that scrolls itself by whole pixels, and a chart pane of a given row extent.
class CListPaneStub : public CBaseCtrl
{
public:
    using CBaseCtrl::CBaseCtrl;
    int SyncVerticalScroll(int dy) override { return dy; }
};

class CChartPaneStub : public CBaseCtrl
{
public:
    using CBaseCtrl::CBaseCtrl;
    QSize GetScrollExtent(bool) const override { return QSize(2000, m_nExtentHeight); }
    double GetValueRange() const override { return 250.0; }
    void SetValueRange(double dMaximum, int nHeight) override
    {
        m_dRange = dMaximum;
        m_nRangeHeight = nHeight;
    }
    int m_nExtentHeight = 100 * 20;
    double m_dRange = 0;
    int m_nRangeHeight = 0;
};

// A view window with caption cell, list, timescale and chart of one kind, and the lower
// panes as plain panes of the lower kind.
class CTestViewWnd : public CBaseWnd
{
public:
    explicit CTestViewWnd(int nKind, bool bFold) : m_nKind(nKind), m_bFold(bFold)
    {
        OnMessage(WM_VIEW_RESYNC, [this](quintptr, qintptr) -> qintptr {
            ++m_nResync;
            return 0;
        });
    }
    void CreatePanes()
    {
        m_pVisor = new CBaseCtrl(m_nKind, this);
        m_pList = new CListPaneStub(m_nKind, this);
        m_pCalendar = new CBaseCtrl(m_nKind, this);
        m_pChart = new CChartPaneStub(m_nKind, this);
        SetBase(m_pBase);
        m_pVisor->Create(this, QRect(), 22110);
        m_pList->Create(this, QRect(), 22170);
        m_pCalendar->Create(this, QRect(), 22070);
        m_pChart->Create(this, QRect(), 22160);
        RecalcLayout(width(), height());
    }
    CBaseCtrl* GetVisorCtrl() const override { return m_pVisor; }
    CBaseCtrl* GetLeftCtrl() const override { return m_pList; }
    CBaseCtrl* GetCalendarCtrl() const override { return m_pCalendar; }
    CBaseCtrl* GetChartCtrl() const override { return m_pChart; }
    int m_nResync = 0;
    CChartPaneStub* m_pChart = nullptr;

protected:
    bool HasFoldButton() const override { return m_bFold; }
    void MakeLowerPanes(int nKind, CBaseCtrl*& pLeft, CBaseCtrl*& pChart) override
    {
        pLeft = new CBaseCtrl(nKind, this);
        pChart = new CChartPaneStub(nKind, this);
    }

private:
    int m_nKind;
    bool m_bFold;
    CBaseCtrl* m_pVisor = nullptr;
    CBaseCtrl* m_pList = nullptr;
    CBaseCtrl* m_pCalendar = nullptr;
};

struct SViewFixture {
    explicit SViewFixture(int nKind, int nLower, QSize size, bool bFold = true) : mainView(base)
    {
        base.m_typeControl = nKind;
        CControlConfig* pLayout = base.GetControlConfig(false);
        pLayout->m_nWidthLeft = 220;
        pLayout->m_typeControlAdd = nLower;
        pLayout->m_nHeightBottom = 90;
        pLayout->m_bShowSumm = 0;
        mainView.resize(size);
        pWindow = new CTestViewWnd(nKind, bFold);
        pWindow->SetBase(&base);
        pWindow->Create(&mainView, QRect(QPoint(0, 0), size));
        pWindow->CreatePanes();
        mainView.show();
        QCoreApplication::processEvents();
    }
    CBase base;
    CMainViewStub mainView;
    CTestViewWnd* pWindow;
};

qint64 Area(const QRect& rect)
{
    return qint64(rect.width()) * rect.height();
}
// A document's view window (Gantt, list 200 pixels wide) in a 700 x 400 main view, shown.
struct SDocumentWindow {
    SDocumentWindow() : mainView(*doc.m_pBase)
    {
        doc.m_pBase->GetControlConfig(false)->m_nWidthLeft = 200;
        doc.m_pBase->GetControlConfig(false)->m_typeControlAdd = 20;
        mainView.resize(700, 400);
        pWindow = new CTestViewWnd(2, false);
        pWindow->SetBase(doc.m_pBase);
        pWindow->SetDocument(&doc);
        pWindow->Create(&mainView, QRect(0, 0, 700, 400));
        pWindow->CreatePanes();
        mainView.show();
        QCoreApplication::processEvents();
    }
    ~SDocumentWindow() { delete pWindow; }
    SDocumentWindow(const SDocumentWindow&) = delete;
    SDocumentWindow& operator=(const SDocumentWindow&) = delete;
    CKalmoroDoc doc;
    CMainViewStub mainView;
    CTestViewWnd* pWindow = nullptr;
};

} // namespace

class CViewWindowTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CViewWindowTest);
    CPPUNIT_TEST(testLayoutTilesTheWindow);
    CPPUNIT_TEST(testLayoutOverGeneratedSizes);
    CPPUNIT_TEST(testLowerPaneGetsValueRange);
    CPPUNIT_TEST(testSplitterDragToTheEnds);
    CPPUNIT_TEST(testSplitterDragIsOneCommand);
    CPPUNIT_TEST(testSplitterLeavesAnotherBracketOpen);
    CPPUNIT_TEST(testLowerSplitterBounds);
    CPPUNIT_TEST(testLockedSplitter);
    CPPUNIT_TEST(testWheelAndKeys);
    CPPUNIT_TEST(testWideScrollPostsOneResync);
    CPPUNIT_TEST(testPertRange);
    CPPUNIT_TEST(testListRange);
    CPPUNIT_TEST(testFoldButtonAndCorner);
    CPPUNIT_TEST(testSplittersAndCornerPaintAndCursors);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_settings.Editor.dScaleStep = 1.0;
        g_settings.dDpiFactor = 1.0;
    }

    void testLayoutTilesTheWindow()
    {
        static const struct {
            const char* name;
            int nLower;
            int nWidth;
            int nHeight;
        } cases[] = {
            {"no lower pane", 20, 800, 500},
            {"load chart", 10, 800, 500},
            {"cost chart, small", 11, 520, 330},
            {"second Gantt, wide", 14, 1500, 700},
        };
        for (const auto& c : cases) {
            SViewFixture fx(2, c.nLower, QSize(c.nWidth, c.nHeight));
            CTestViewWnd& wnd = *fx.pWindow;
            QList<QRect> rects;
            for (QWidget* pChild : wnd.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!pChild->geometry().isEmpty())
                    rects.append(pChild->geometry());
            }
            qint64 nArea = 0;
            for (int i = 0; i < rects.size(); ++i) {
                CPPUNIT_ASSERT_MESSAGE(c.name, QRect(0, 0, c.nWidth, c.nHeight).contains(rects[i]));
                nArea += Area(rects[i]);
                for (int j = i + 1; j < rects.size(); ++j)
                    CPPUNIT_ASSERT_MESSAGE(c.name, !rects[i].intersects(rects[j]));
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qint64(c.nWidth) * c.nHeight, nArea);
            // The scroll bars have the layer's extent.
            const int nExtent = CThemeMetrics::GetScrollBarExtent();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nExtent, wnd.GetVScrollBar()->width());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nExtent, wnd.GetHScrollBar()->height());
            const bool bLower = c.nLower != 20;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, bLower, wnd.GetLowerSplitter() != nullptr);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, bLower, wnd.GetLowerVScrollBar() != nullptr);
            // Without a lower pane the vertical bar reaches down to the horizontal one.
            if (!bLower)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, wnd.GetHScrollBar()->y(),
                                             wnd.GetVScrollBar()->geometry().bottom() + 1);
            // The list's header lies level with the last timescale row.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name,
                                         wnd.GetHeaderHeight(20) - fx.base.m_pMainPack->GetConfig()->GetRowHeight(2),
                                         wnd.GetLeftCtrl()->y());
            // Both vertical bars carry 22320.
            if (bLower)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, wnd.GetVScrollBar()->property("ctrlId").toInt(),
                                             wnd.GetLowerVScrollBar()->property("ctrlId").toInt());
        }
    }

    void testLayoutOverGeneratedSizes()
    {
        // Whatever the window size, list width and lower-pane height (within what leaves the
        // chart some room), the children tile the window exactly.
        std::mt19937 random(1214);
        const int lowerKinds[] = {20, 10, 11, 14};
        SViewFixture fx(2, 10, QSize(800, 500));
        for (int nRound = 0; nRound < 60; ++nRound) {
            const int W = 300 + int(random() % 1300);
            const int H = 250 + int(random() % 650);
            CControlConfig* pLayout = fx.base.GetControlConfig(false);
            pLayout->m_typeControlAdd = lowerKinds[random() % 4];
            pLayout->m_nWidthLeft = 21 + int(random() % unsigned(W - 3 - 17 - 40));
            pLayout->m_nHeightBottom = 3 + int(random() % unsigned(H - 60 - 17 - 3 - 40));
            fx.pWindow->CreateLowerPane();
            fx.pWindow->resize(W, H);
            fx.pWindow->RecalcLayout(W, H);
            qint64 nArea = 0;
            QList<QRect> rects;
            for (QWidget* pChild : fx.pWindow->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!pChild->geometry().isEmpty())
                    rects.append(pChild->geometry());
            }
            for (int i = 0; i < rects.size(); ++i) {
                CPPUNIT_ASSERT(QRect(0, 0, W, H).contains(rects[i]));
                nArea += Area(rects[i]);
                for (int j = i + 1; j < rects.size(); ++j)
                    CPPUNIT_ASSERT(!rects[i].intersects(rects[j]));
            }
            CPPUNIT_ASSERT_EQUAL(qint64(W) * H, nArea);
        }
    }

    void testLowerPaneGetsValueRange()
    {
        SViewFixture fx(2, 10, QSize(800, 500));
        const CChartPaneStub* pLower = dynamic_cast<const CChartPaneStub*>(fx.pWindow->GetLowerChartCtrl());
        CPPUNIT_ASSERT(pLower);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(250.0, pLower->m_dRange, 0.0);
        CPPUNIT_ASSERT_EQUAL(90 - 3, pLower->m_nRangeHeight);
    }

    void testSplitterDragToTheEnds()
    {
        SViewFixture fx(2, 20, QSize(800, 500));
        CSplitterCtrl* pSplitter = fx.pWindow->GetSplitter();
        CPPUNIT_ASSERT_EQUAL(220, pSplitter->x());
        const auto drag = [pSplitter](int nToX) {
            QTest::mousePress(pSplitter, Qt::LeftButton, Qt::NoModifier, QPoint(1, 10));
            const QPoint point(nToX, 10);
            QMouseEvent move(QEvent::MouseMove, QPointF(point), pSplitter->mapToGlobal(QPointF(point)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(pSplitter, &move);
            QTest::mouseRelease(pSplitter, Qt::LeftButton, Qt::NoModifier, point);
        };
        // Within the bar's own pixels nothing is reported.
        drag(2);
        CPPUNIT_ASSERT(fx.mainView.m_widths.isEmpty());
        drag(-5000);
        drag(+5000);
        CPPUNIT_ASSERT(fx.mainView.m_widths == (QList<int>{0, 800 - 3}));
        CPPUNIT_ASSERT_EQUAL(800 - 3, pSplitter->x());
        // One pixel right of the bar moves it by one.
        fx.mainView.m_widths.clear();
        fx.base.GetControlConfig(false)->m_nWidthLeft = 300;
        fx.pWindow->RecalcLayout(800, 500);
        drag(3);
        CPPUNIT_ASSERT(fx.mainView.m_widths == QList<int>{301});
    }

    void testSplitterDragIsOneCommand()
    {
        SDocumentWindow fx;
        CKalmoroDoc& doc = fx.doc;
        CTestViewWnd* pWindow = fx.pWindow;
        CSplitterCtrl* pSplitter = pWindow->GetSplitter();
        QTest::mousePress(pSplitter, Qt::LeftButton, Qt::NoModifier, QPoint(1, 10));
        CPPUNIT_ASSERT(doc.IsCommandOpen());
        const QPoint point(40, 10);
        QMouseEvent move(QEvent::MouseMove, QPointF(point), pSplitter->mapToGlobal(QPointF(point)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pSplitter, &move);
        CPPUNIT_ASSERT(doc.IsCommandOpen());
        QTest::mouseRelease(pSplitter, Qt::LeftButton, Qt::NoModifier, point);
        CPPUNIT_ASSERT(!doc.IsCommandOpen());
        CPPUNIT_ASSERT(fx.mainView.m_widths == QList<int>{238});
    }

    // A drag whose bracket was refused, because another command's bracket is open, or a
    // release without a press, closes no bracket; the next drag has its own again.
    void testSplitterLeavesAnotherBracketOpen()
    {
        constexpr int nKindTaskOk = 23226;
        constexpr int nKindSplitter = 23270;
        static const struct {
            const char* name;
            bool bPress;
        } cases[] = {{"drag while another bracket is open", true}, {"release without a press", false}};
        for (const auto& c : cases) {
            SDocumentWindow fx;
            CKalmoroDoc& doc = fx.doc;
            CTestViewWnd* pWindow = fx.pWindow;
            CSplitterCtrl* pSplitter = pWindow->GetSplitter();
            const QPoint point(40, 10);
            const auto drag = [&](bool bPress) {
                if (bPress)
                    QTest::mousePress(pSplitter, Qt::LeftButton, Qt::NoModifier, QPoint(1, 10));
                QMouseEvent move(QEvent::MouseMove, QPointF(point), pSplitter->mapToGlobal(QPointF(point)), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(pSplitter, &move);
                QTest::mouseRelease(pSplitter, Qt::LeftButton, Qt::NoModifier, point);
            };
            CCommandHistory* pHistory = doc.m_pBase->m_pCommandHistory;
            CPPUNIT_ASSERT_MESSAGE(c.name, doc.BeginCommand(nKindTaskOk));
            drag(c.bPress);
            CPPUNIT_ASSERT_MESSAGE(c.name, doc.IsCommandOpen());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nKindTaskOk - CCommandKinds::nFirst, doc.m_nCommand);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(1), pHistory->m_listUndo.GetCount());
            CPPUNIT_ASSERT_MESSAGE(c.name, doc.EndCommand(nKindTaskOk, false));
            // The next drag opens and closes its own bracket, one undo step.
            QTest::mousePress(pSplitter, Qt::LeftButton, Qt::NoModifier, QPoint(1, 10));
            CPPUNIT_ASSERT_MESSAGE(c.name, doc.IsCommandOpen());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, nKindSplitter - CCommandKinds::nFirst, doc.m_nCommand);
            QTest::mouseRelease(pSplitter, Qt::LeftButton, Qt::NoModifier, point);
            CPPUNIT_ASSERT_MESSAGE(c.name, !doc.IsCommandOpen());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(2), pHistory->m_listUndo.GetCount());
        }
    }

    void testLowerSplitterBounds()
    {
        SViewFixture fx(2, 10, QSize(800, 500));
        CSplitterCtrl* pLower = fx.pWindow->GetLowerSplitter();
        CPPUNIT_ASSERT(pLower);
        static const struct {
            int nDistance;
            int nExpected;
        } cases[] = {{-20, 110}, {5000, 3}, {-5000, 500 - 60}};
        for (const auto& c : cases) {
            fx.base.GetControlConfig(false)->m_nHeightBottom = 90;
            SendWindowMessage(fx.pWindow, WM_VIEW_MOVESPLITTER, quintptr(qintptr(c.nDistance)), 1);
            CPPUNIT_ASSERT_EQUAL(c.nExpected, fx.mainView.m_heights.back());
        }
    }

    void testLockedSplitter()
    {
        SViewFixture fx(2, 11, QSize(800, 500));
        CSplitterCtrl* pLocked = fx.pWindow->GetLowerListSplitter();
        CPPUNIT_ASSERT(pLocked->IsLocked());
        CPPUNIT_ASSERT_EQUAL(0u, pLocked->GetCursorId());
        CPPUNIT_ASSERT_EQUAL(CSplitterCtrl::nCursorVertical, fx.pWindow->GetSplitter()->GetCursorId());
        CPPUNIT_ASSERT_EQUAL(CSplitterCtrl::nCursorHorizontal, fx.pWindow->GetLowerSplitter()->GetCursorId());
        QTest::mousePress(pLocked, Qt::LeftButton, Qt::NoModifier, QPoint(1, 5));
        CPPUNIT_ASSERT(!pLocked->IsDragging());
        QTest::mouseRelease(pLocked, Qt::LeftButton, Qt::NoModifier, QPoint(1, 5));
        CPPUNIT_ASSERT(fx.mainView.m_widths.isEmpty() && fx.mainView.m_heights.isEmpty());
    }

    void testWheelAndKeys()
    {
        SViewFixture fx(2, 20, QSize(800, 500));
        CTestViewWnd& wnd = *fx.pWindow;
        SendWindowMessage(&wnd, WM_VIEW_UPDATESCROLLRANGE);
        const int R = fx.base.m_pMainPack->GetConfig()->GetRowHeight(2);
        CPPUNIT_ASSERT(wnd.GetVScrollBar()->maximum() > 10);
        static const struct {
            const char* name;
            int nDelta;
            Qt::KeyboardModifiers modifiers;
            int nRowsExpected;
        } wheels[] = {
            {"one notch down", -120, Qt::NoModifier, 1},
            {"a big turn down", -960, Qt::NoModifier, 2},
            {"a small turn up", 15, Qt::NoModifier, 1},
        };
        for (const auto& w : wheels) {
            const QPoint point(400, 200);
            QWheelEvent wheel(QPointF(point), QPointF(wnd.mapToGlobal(point)), QPoint(), QPoint(0, w.nDelta),
                              Qt::NoButton, w.modifiers, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(wnd.m_pChart, &wheel);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(w.name, w.nRowsExpected * R, fx.base.m_ptScroll[2].y());
        }
        // Ctrl + wheel pages horizontally.
        QWheelEvent wheel(QPointF(10, 10), QPointF(wnd.mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(wnd.m_pChart, &wheel);
        CPPUNIT_ASSERT_EQUAL(50 * 5, fx.base.m_ptScroll[2].x());
        // Home goes to the start, Ctrl+Home to the top.
        QTest::keyClick(&wnd, Qt::Key_PageDown);
        CPPUNIT_ASSERT_EQUAL(11 * R, fx.base.m_ptScroll[2].y());
        QTest::keyClick(&wnd, Qt::Key_Home, Qt::ControlModifier);
        CPPUNIT_ASSERT_EQUAL(0, fx.base.m_ptScroll[2].y());
        CPPUNIT_ASSERT_EQUAL(250, fx.base.m_ptScroll[2].x());
        QTest::keyClick(&wnd, Qt::Key_Home);
        CPPUNIT_ASSERT_EQUAL(0, fx.base.m_ptScroll[2].x());
    }

    void testWideScrollPostsOneResync()
    {
        SViewFixture fx(2, 20, QSize(800, 500));
        CTestViewWnd& wnd = *fx.pWindow;
        SendWindowMessage(&wnd, WM_VIEW_UPDATESCROLLRANGE);
        QCoreApplication::processEvents();
        wnd.m_nResync = 0;
        // A small step moves pixels; no resynchronisation.
        wnd.OnScroll(SB_LINERIGHT | (SB_NONE << 8), 0, false);
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT_EQUAL(0, wnd.m_nResync);
        // Two wide jumps in a row: one 1090.
        wnd.OnScroll(SB_THUMBTRACK | (SB_NONE << 8), 400, false);
        wnd.OnScroll(SB_THUMBTRACK | (SB_NONE << 8), 10, false);
        CPPUNIT_ASSERT_EQUAL(0, wnd.m_nResync);
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT_EQUAL(1, wnd.m_nResync);
        CPPUNIT_ASSERT_EQUAL(50, fx.base.m_ptScroll[2].x());
    }

    void testPertRange()
    {
        SViewFixture fx(0, 20, QSize(800, 500), false);
        SendWindowMessage(fx.pWindow, WM_VIEW_UPDATESCROLLRANGE);
        for (QScrollBar* pBar : {fx.pWindow->GetHScrollBar(), fx.pWindow->GetVScrollBar()}) {
            CPPUNIT_ASSERT_EQUAL(0, pBar->minimum());
            CPPUNIT_ASSERT_EQUAL(8000, CBaseWnd::GetScrollMax(pBar));
            CPPUNIT_ASSERT_EQUAL(100, CBaseWnd::GetScrollPage(pBar));
        }
        // The network steps 5 units a line.
        fx.pWindow->OnScroll(SB_NONE | (SB_LINEDOWN << 8), 0, false);
        CPPUNIT_ASSERT_EQUAL(25, fx.base.m_ptScroll[0].y());
    }

    void testListRange()
    {
        // Rows: max(0, (3R + E - H) / R) with page 1; the horizontal range keeps the pixel
        // position within 32 bits at the finest zoom.
        SViewFixture fx(2, 20, QSize(800, 500));
        const int R = fx.base.m_pMainPack->GetConfig()->GetRowHeight(2);
        fx.pWindow->m_pChart->m_nExtentHeight = 40 * R;
        SendWindowMessage(fx.pWindow, WM_VIEW_UPDATESCROLLRANGE);
        const int H = fx.pWindow->m_pChart->height();
        CPPUNIT_ASSERT_EQUAL(qMax(0, (3 * R + 40 * R - H) / R), CBaseWnd::GetScrollMax(fx.pWindow->GetVScrollBar()));
        CPPUNIT_ASSERT_EQUAL(1, CBaseWnd::GetScrollPage(fx.pWindow->GetVScrollBar()));
        for (int nZoom : {0, 10, 21}) {
            fx.base.m_pMainPack->GetConfig()->m_nScalePosTime = nZoom;
            fx.base.m_pMainPack->m_timeStart = 0;
            fx.base.m_pMainPack->m_timeFinish = qint64(200) * 365 * 86400;
            SendWindowMessage(fx.pWindow, WM_VIEW_UPDATESCROLLRANGE);
            const qint64 nMaxPixel = qint64(CBaseWnd::GetScrollMax(fx.pWindow->GetHScrollBar())) * 5;
            const double s = CBaseCtrl::GetZoomSecondsPerPixel(nZoom);
            CPPUNIT_ASSERT(nMaxPixel + 2 * fx.pWindow->m_pChart->width() <= qint64(2147483647.0 / s));
        }
    }

    void testFoldButtonAndCorner()
    {
        SViewFixture fx(2, 20, QSize(800, 500), true);
        CMinCtrl* pFold = fx.pWindow->GetFoldButton();
        CPPUNIT_ASSERT(pFold);
        CPPUNIT_ASSERT_EQUAL(CMinCtrl::nCtrlId, pFold->GetDlgCtrlID());
        CPPUNIT_ASSERT_EQUAL(220, pFold->geometry().right() + 1);
        QMouseEvent enter(QEvent::MouseMove, QPointF(3, 3), pFold->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pFold, &enter);
        CPPUNIT_ASSERT(pFold->IsHovered());
        QMouseEvent leave(QEvent::MouseMove, QPointF(-30, 3), pFold->mapToGlobal(QPointF(-30, 3)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pFold, &leave);
        CPPUNIT_ASSERT(!pFold->IsHovered());
        const int nLevel = theLogger.m_nLevel;
        // The diagnostic menu only for a trace level above 0: not for a negative one.
        static const std::pair<int, bool> s_levels[] = {{-1, false}, {0, false}, {1, true}, {3, true}};
        for (const auto& [nTry, bMenu] : s_levels) {
            theLogger.m_nLevel = nTry;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nTry), bMenu, CEmptyWnd::IsMenuEnabled());
        }
        theLogger.m_nLevel = nLevel;
        CPPUNIT_ASSERT_EQUAL(-1, fx.pWindow->GetCornerCell()->GetDlgCtrlID());
        // The module holds the splitter cursors and the corner cell's menu.
        CPPUNIT_ASSERT(HasResourceCursor(CSplitterCtrl::nCursorVertical));
        CPPUNIT_ASSERT(HasResourceCursor(CSplitterCtrl::nCursorHorizontal));
        CMenu menu;
        CPPUNIT_ASSERT(menu.LoadMenu(CEmptyWnd::nDiagnosticMenu));
        CPPUNIT_ASSERT(menu.GetSubMenu(0));
    }

    // Every splitter bar is filled with the splitter colour and the corner cell with the
    // corner colour; the bar between list and chart shows cursor 15800, the lower splitter
    // 15805, and the locked lower list splitter keeps the window's default cursor.
    void testSplittersAndCornerPaintAndCursors()
    {
        SViewFixture fx(2, 11, QSize(800, 500));
        CTestViewWnd& wnd = *fx.pWindow;
        const QImage image = wnd.grab().toImage();
        const auto filledWith = [&image, &wnd](const QWidget* pChild, quint32 colour) {
            const QRect rect = QRect(pChild->mapTo(&wnd, QPoint()), pChild->size());
            if (rect.isEmpty())
                return false;
            const QColor expected = CDC::ToQColor(colour);
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    if (image.pixelColor(x, y) != expected)
                        return false;
                }
            }
            return true;
        };
        const quint32 colourSplitter = CThemeMetrics::GetThemeColour(CThemeMetrics::colourSplitter);
        for (const CSplitterCtrl* pBar : {wnd.GetSplitter(), wnd.GetLowerSplitter(), wnd.GetLowerListSplitter()})
            VELM_ASSERT_PAINT(image, ("splitter " + std::to_string(pBar->GetIndex())).c_str(),
                              filledWith(pBar, colourSplitter));
        VELM_ASSERT_PAINT(image, "corner cell",
                          filledWith(wnd.GetCornerCell(), CThemeMetrics::GetThemeColour(CThemeMetrics::colourCorner)));
        const struct {
            const CSplitterCtrl* pBar;
            unsigned nCursor; // 0: the default
        } cursors[] = {
            {wnd.GetSplitter(), CSplitterCtrl::nCursorVertical},
            {wnd.GetLowerSplitter(), CSplitterCtrl::nCursorHorizontal},
            {wnd.GetLowerListSplitter(), 0},
        };
        for (const auto& c : cursors) {
            const std::string strCase = "cursor of splitter " + std::to_string(c.pBar->GetIndex());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.nCursor != 0, c.pBar->testAttribute(Qt::WA_SetCursor));
            if (c.nCursor != 0)
                CPPUNIT_ASSERT_MESSAGE(strCase, c.pBar->cursor().pixmap().toImage() ==
                                                    LoadResourceCursor(c.nCursor).pixmap().toImage());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CViewWindowTest, "Panes");
