#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/TimeLine.h"
#include "foundation/DateTimeText.h"
#include "foundation/RecordingDC.h"
#include "foundation/ResourceStrings.h"
#include "foundation/Settings.h"
#include "tests/ModelFixture.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/BaseCtrl.h"
#include "views/ViewMessages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProxyStyle>
#include <QTest>

namespace
{
// A view window stand-in that records the scroll messages of its panes.
class CScrollRecorder : public QWidget, public CMessageWnd
{
public:
    CScrollRecorder() : CMessageWnd(this)
    {
        OnMessage(WM_HSCROLL, [this](quintptr wParam, qintptr) -> qintptr {
            m_steps.append(QStringLiteral("H%1").arg(wParam & 0xFFFF));
            return 0;
        });
        OnMessage(WM_VSCROLL, [this](quintptr wParam, qintptr) -> qintptr {
            m_steps.append(QStringLiteral("V%1").arg(wParam & 0xFFFF));
            return 0;
        });
    }
    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QWidget::event(pEvent); }
    QStringList m_steps;
};

// A pane that counts the cancel steps; its cancel clears the button flags, as the model
// panes' does.
class CCountingPane : public CBaseCtrl
{
public:
    explicit CCountingPane(int nKind, QWidget* pParent) : CBaseCtrl(nKind, pParent) {}
    void CancelTracking() override
    {
        ++m_nCancel;
        if (m_bClearOnCancel)
            m_bLeftButton = m_bRightButton = false;
    }
    void InvalidateSelection() override { ++m_nInvalidate; }
    int m_nCancel = 0;
    int m_nInvalidate = 0;
    bool m_bClearOnCancel = true;
};

// Replaces the shared state's empty project by the fixture's tree for the test's life.
class CBaseOverFixture
{
public:
    CBaseOverFixture(CBase& base, CPack* pRoot) : m_base(base), m_pOwn(base.m_pMainPack)
    {
        base.m_pMainPack = pRoot;
        base.m_pPack = pRoot;
    }
    ~CBaseOverFixture()
    {
        m_base.m_pMainPack = m_pOwn;
        m_base.m_pPack = m_pOwn;
    }

private:
    CBase& m_base;
    CPack* m_pOwn;
};
} // namespace

class CPaneTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPaneTest);
    CPPUNIT_TEST(testConversionTable);
    CPPUNIT_TEST(testRoundTripOverGeneratedPoints);
    CPPUNIT_TEST(testContextMenuIndex);
    CPPUNIT_TEST(testAutoScrollByDistance);
    CPPUNIT_TEST(testEscapeCancels);
    CPPUNIT_TEST(testOtherButtonIgnored);
    CPPUNIT_TEST(testTooltipTexts);
    CPPUNIT_TEST(testTimeMarkerLines);
    CPPUNIT_TEST(testMilestoneLinesWithSecondGanttBelow);
    CPPUNIT_TEST(testTooltipWakeUpDelay);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        g_settings.Editor.dScaleStep = 1.0;
        g_settings.dDpiFactor = 1.0;
        g_settings.nAutoScrollZone = 17;
    }
    void tearDown() override { setUp(); }

    void testConversionTable()
    {
        static const struct {
            const char* name;
            int nKind;
            int nZoom;
            double dScaleStep;
            qint64 nSpan;    // model units
            int nExpectedPx; // pixels of that span
        } cases[] = {
            {"zoom 3: a day is 1 px", 2, 3, 1.0, 86400, 1},  {"zoom 21: a minute is 12 px", 2, 21, 1.0, 60, 12},
            {"zoom 9: an hour is 1 px", 2, 9, 1.0, 3600, 1}, {"zoom 11: a day is 48 px", 2, 11, 1.0, 86400, 48},
            {"zoom 1 keeps 196559", 2, 1, 1.0, 196559, 1},   {"PERT at scale 1", 0, 10, 1.0, 100, 100},
            {"PERT at scale 1.5", 0, 10, 1.5, 100, 150},     {"PERT at scale 2", 0, 10, 2.0, 100, 200},
            {"resource table", 4, 3, 1.0, 86400 * 4, 4},
        };
        for (const auto& c : cases) {
            CBase base;
            base.m_pMainPack->GetConfig()->m_nScalePosTime = c.nZoom;
            g_settings.Editor.dScaleStep = c.dScaleStep;
            CBaseCtrl pane(c.nKind);
            pane.SetBase(&base);
            const int x0 = pane.ModelToPixel(QPoint(0, 0)).x();
            const int x1 = pane.ModelToPixel(QPoint(int(c.nSpan), 0)).x();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nExpectedPx, x1 - x0);
        }
        // The PERT pane: origin 0, both factors 1 / (scale x DPI), scaled vertically.
        CBase base;
        g_settings.Editor.dScaleStep = 1.25;
        g_settings.dDpiFactor = 2.0;
        CBaseCtrl pert(0);
        pert.SetBase(&base);
        CPPUNIT_ASSERT_EQUAL(qint64(0), pert.GetScrollOrigin());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.4, pert.GetScaleFactor(), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.4, pert.GetVerticalFactor(), 1e-12);
        CBaseCtrl gantt(2);
        gantt.SetBase(&base);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, gantt.GetVerticalFactor(), 0.0);
        // The scroll position of the pane's kind is subtracted.
        base.m_ptScroll[0] = QPoint(30, 40);
        CPPUNIT_ASSERT(pert.ModelToPixel(QPoint(100, 100)) == QPoint(250 - 30, 250 - 40));
    }

    void testRoundTripOverGeneratedPoints()
    {
        // Pixel -> model -> pixel returns the pixel at every zoom level and scale, since a
        // model unit is never larger than a pixel.
        CBase base;
        for (int nZoom = 0; nZoom < CBaseCtrl::nZoomLevels; ++nZoom) {
            base.m_pMainPack->GetConfig()->m_nScalePosTime = nZoom;
            for (int nKind : {0, 1, 2, 11}) {
                CBaseCtrl pane(nKind);
                pane.SetBase(&base);
                base.m_ptScroll[nKind] = QPoint(nZoom * 7, nZoom * 3);
                for (int i = 0; i < 50; ++i) {
                    const QPoint pixel((i * 37) % 1900, (i * 53) % 1000);
                    CPPUNIT_ASSERT(pane.ModelToPixel(pane.PixelToModel(pixel)) == pixel ||
                                   (pane.ModelToPixel(pane.PixelToModel(pixel)) - pixel).manhattanLength() <= 2);
                }
            }
        }
    }

    void testContextMenuIndex()
    {
        static const struct {
            int nKind;
            int nIndex;
        } cases[] = {{0, 5}, {2, 5}, {14, 5}, {3, 6}, {17, 6}, {4, 9}, {9, 14}, {10, 7}, {11, 8}, {13, 16}, {19, 23}};
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL(c.nIndex, CBaseCtrl(c.nKind).GetContextMenuIndex());
    }

    void testAutoScrollByDistance()
    {
        CBase base;
        CScrollRecorder window;
        window.resize(400, 300);
        CCountingPane* pPane = new CCountingPane(2, &window);
        pPane->SetBase(&base);
        pPane->setGeometry(50, 50, 200, 100);
        window.show();
        QCoreApplication::processEvents();

        QTest::mousePress(pPane, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        CPPUNIT_ASSERT(pPane->IsTracking());
        // A timer of 30 ms drives the scrolling: nothing runs between its ticks.
        CPPUNIT_ASSERT(pPane->IsTimerActive(CBaseCtrl::nAutoScrollTimer));
        CPPUNIT_ASSERT_EQUAL(30, pPane->GetTimerInterval(CBaseCtrl::nAutoScrollTimer));

        static const struct {
            const char* name;
            QPoint point;
            const char* expected;
        } cases[] = {
            {"inside", {100, 50}, ""},
            {"on the right edge", {200, 50}, ""},
            {"one pixel beyond", {201, 50}, "H1"},
            {"right, a page away", {200 + 17, 50}, "H3"},
            {"left, close", {-5, 50}, "H0"},
            {"left, far", {-40, 50}, "H2"},
            {"below, close", {100, 110}, "V1"},
            {"above, far", {100, -60}, "V2"},
            {"corner", {-1, 101}, "H0 V1"},
        };
        for (const auto& c : cases) {
            QTest::mouseMove(pPane, c.point);
            QMouseEvent move(QEvent::MouseMove, QPointF(c.point), pPane->mapToGlobal(QPointF(c.point)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(pPane, &move);
            window.m_steps.clear();
            pPane->OnTimer(CBaseCtrl::nAutoScrollTimer);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, QString::fromLatin1(c.expected),
                                         window.m_steps.join(QLatin1Char(' ')));
        }
        // Without a tick nothing is sent.
        window.m_steps.clear();
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT(window.m_steps.isEmpty());
        QTest::mouseRelease(pPane, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        CPPUNIT_ASSERT(!pPane->IsTracking());
        CPPUNIT_ASSERT(!pPane->IsTimerActive(CBaseCtrl::nAutoScrollTimer));
        CPPUNIT_ASSERT(!pPane->m_bLeftButton);
    }

    void testEscapeCancels()
    {
        for (bool bClear : {true, false}) {
            CBase base;
            CScrollRecorder window;
            CCountingPane* pPane = new CCountingPane(2, &window);
            pPane->m_bClearOnCancel = bClear;
            pPane->SetBase(&base);
            pPane->setGeometry(0, 0, 100, 100);
            window.show();
            QTest::mousePress(pPane, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
            QTest::keyClick(pPane, Qt::Key_Escape);
            CPPUNIT_ASSERT_EQUAL(1, pPane->m_nCancel);
            CPPUNIT_ASSERT_EQUAL(1, pPane->m_nInvalidate);
            // A cancel that cleared the flags ends the tracking; otherwise the button-up does.
            CPPUNIT_ASSERT_EQUAL(!bClear, pPane->IsTracking());
            QTest::mouseRelease(pPane, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
            CPPUNIT_ASSERT(!pPane->IsTracking());
            CPPUNIT_ASSERT(!pPane->IsTimerActive(CBaseCtrl::nAutoScrollTimer));
        }
    }

    void testOtherButtonIgnored()
    {
        CBase base;
        CScrollRecorder window;
        CCountingPane* pPane = new CCountingPane(2, &window);
        pPane->SetBase(&base);
        pPane->setGeometry(0, 0, 100, 100);
        window.show();
        QTest::mousePress(pPane, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mousePress(pPane, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
        CPPUNIT_ASSERT(pPane->m_bLeftButton);
        CPPUNIT_ASSERT(!pPane->m_bRightButton);
        QTest::mouseRelease(pPane, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
        CPPUNIT_ASSERT(pPane->IsTracking());
        QTest::mouseRelease(pPane, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        CPPUNIT_ASSERT(!pPane->IsTracking());
    }

    void testTooltipTexts()
    {
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 10);
        CTask* pTask = fx.AddTask(pPack, 11, July2024(1) + 8 * 3600, 16 * 3600);
        CTask* pMilestone = fx.AddTask(pPack, 12, July2024(3) + 9 * 3600, 0);
        CBase base;
        CBaseOverFixture over(base, fx.Root());
        base.m_pLineControl->m_time = July2024(2) + 12 * 3600;
        base.m_pLineStart->m_time = July2024(1);
        base.m_pLineFinish->m_time = July2024(5);
        base.m_pLineSnippetStart->m_time = July2024(2);
        base.m_pLineSnippetFinish->m_time = July2024(4);
        CBaseCtrl pane(2);
        pane.SetBase(&base);

        QString strTitle;
        QString strDescription;
        CPPUNIT_ASSERT(pane.GetToolTipTexts(11, strTitle, strDescription));
        CPPUNIT_ASSERT_EQUAL(pTask->GetNumberText() + QLatin1Char(' ') + pTask->GetName(), strTitle);
        CPPUNIT_ASSERT(!strDescription.endsWith(QLatin1Char('\r')) && !strDescription.endsWith(QLatin1Char('\n')));

        // The marker ids follow the largest id M = 12.
        static const struct {
            qint64 nId;
            unsigned nTitleId;
            qint64 time;
        } markers[] = {
            {13, 26024, July2024(2) + 12 * 3600},
            {14, 26025, July2024(1)},
            {15, 26026, July2024(5)},
            {16, 26027, July2024(2)},
            {17, 26028, July2024(4)},
        };
        for (const auto& m : markers) {
            CPPUNIT_ASSERT(pane.GetToolTipTexts(m.nId, strTitle, strDescription));
            CPPUNIT_ASSERT_EQUAL(LoadResourceString(m.nTitleId), strTitle);
            CPPUNIT_ASSERT(!strTitle.isEmpty());
            CPPUNIT_ASSERT_EQUAL(FormatDateTime(m.time), strDescription);
        }
        CPPUNIT_ASSERT(!pane.GetToolTipTexts(18, strTitle, strDescription));
        // A new largest id moves the marker ids up.
        fx.AddTask(pPack, 20, July2024(1), 8 * 3600);
        CPPUNIT_ASSERT(pane.GetToolTipTexts(21, strTitle, strDescription));
        CPPUNIT_ASSERT_EQUAL(LoadResourceString(26024), strTitle);
        CPPUNIT_ASSERT(!pane.GetToolTipTexts(13, strTitle, strDescription));

        // A milestone without text and without a list row shows its date with the flag.
        const bool bTooltip = g_settings.bShowTooltip;
        bool arrFields[CSettings::nTooltipFields];
        std::copy(std::begin(g_settings.bTooltips), std::end(g_settings.bTooltips), arrFields);
        std::fill(std::begin(g_settings.bTooltips), std::end(g_settings.bTooltips), false);
        pMilestone->m_nRow = -1;
        CPPUNIT_ASSERT(pane.GetToolTipTexts(12, strTitle, strDescription));
        CPPUNIT_ASSERT_EQUAL(QString(), strDescription);
        pane.m_bMilestoneDate = true;
        CPPUNIT_ASSERT(pane.GetToolTipTexts(12, strTitle, strDescription));
        CPPUNIT_ASSERT_EQUAL(FormatDateTime(pMilestone->GetStartTime()), strDescription);
        g_settings.bShowTooltip = false;
        CPPUNIT_ASSERT(!pane.GetToolTipTexts(12, strTitle, strDescription));
        g_settings.bShowTooltip = bTooltip;
        std::copy(std::begin(arrFields), std::end(arrFields), g_settings.bTooltips);
    }

    void testTimeMarkerLines()
    {
        CBase base;
        base.m_pMainPack->GetConfig()->m_nScalePosTime = 11; // 1800 s per pixel
        CBaseCtrl pane(2);
        pane.SetBase(&base);
        pane.resize(300, 100);
        const qint64 tOrigin = 1000000000;
        base.m_pLineControl->m_time = tOrigin + 1800 * 40;
        base.m_pLineFinish->m_time = tOrigin + 1800 * 90;
        base.m_pLineSnippetStart->m_time = tOrigin + 1800 * 500; // out of the range
        const bool bControl = g_settings.bDrawControlTime;
        const bool bFinish = g_settings.bDrawFinishTime;
        g_settings.bDrawControlTime = true;
        g_settings.bDrawFinishTime = true;
        CRecordingDC dc;
        pane.DrawTimeMarkers(dc, QPoint(10, 0), 0, 1800 * 300, tOrigin);
        const QStringList lines = dc.GetCalls(QStringLiteral("LineTo"));
        CPPUNIT_ASSERT_EQUAL_MESSAGE(dc.GetCalls().join(QLatin1Char('|')).toStdString(), qsizetype(2), lines.size());
        CPPUNIT_ASSERT_MESSAGE(lines[0].toStdString(), lines[0].startsWith(QStringLiteral("LineTo(30,")));
        CPPUNIT_ASSERT(lines[1].startsWith(QStringLiteral("LineTo(80,")));
        g_settings.bDrawControlTime = false;
        dc.ClearCalls();
        pane.DrawTimeMarkers(dc, QPoint(10, 0), 0, 1800 * 300, tOrigin);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), dc.GetCalls(QStringLiteral("LineTo")).size());
        g_settings.bDrawControlTime = bControl;
        g_settings.bDrawFinishTime = bFinish;
    }

    // With the milestones marked in the timescale and the second Gantt as the lower pane, the
    // time markers of a pane come with a line at every milestone of the view's tree, the one
    // hidden in a closed pack included (at its pack's row); otherwise none.
    void testMilestoneLinesWithSecondGanttBelow()
    {
        CModelFixture fx;
        CPack* pPack = fx.AddPack(fx.Root(), 10);
        CTask* pTask = fx.AddTask(pPack, 11, July2024(1) + 8 * 3600, 16 * 3600);
        CTask* pMilestone = fx.AddTask(pPack, 12, July2024(3) + 9 * 3600, 0);
        CPack* pClosed = fx.AddPack(pPack, 13);
        CTask* pHidden = fx.AddTask(pClosed, 14, July2024(8) + 9 * 3600, 0);
        pPack->m_nRow = 0;
        pTask->m_nRow = 1;
        pMilestone->m_nRow = 2;
        pClosed->m_nRow = 3;
        pHidden->m_nRow = -1;
        fx.Root()->m_timeStart = July2024(1);
        fx.Root()->m_timeFinish = July2024(10);
        CBase base;
        CBaseOverFixture over(base, fx.Root());
        base.m_typeControl = 12;
        for (CTimeLine* pMarker : {base.m_pLineControl, base.m_pLineStart, base.m_pLineFinish, base.m_pLineSnippetStart,
                                   base.m_pLineSnippetFinish})
            pMarker->m_time = July2024(1) - 400 * 86400;
        CControlConfig* pLayout = base.GetControlConfig(false);
        CPPUNIT_ASSERT(pLayout);
        const int nLowerBefore = pLayout->m_typeControlAdd;
        const bool bMilestones = g_settings.bDrawMilestoneInCalendar;
        CBaseCtrl pane(12);
        pane.SetBase(&base);
        pane.resize(600, 300);
        const qint64 tOrigin = pane.GetScrollOrigin();
        const int xMilestone = pane.TimeToPixelX(pMilestone->GetStartTime());
        const int xHidden = pane.TimeToPixelX(pHidden->GetStartTime());
        static const struct {
            bool bOn;
            int nLower;
            int nLines;
        } cases[] = {{true, 14, 2}, {true, 20, 0}, {true, 10, 0}, {true, 11, 0}, {false, 14, 0}};
        for (const auto& c : cases) {
            g_settings.bDrawMilestoneInCalendar = c.bOn;
            pLayout->m_typeControlAdd = c.nLower;
            CRecordingDC dc;
            pane.DrawTimeMarkers(dc, QPoint(), July2024(1) - tOrigin - 86400, July2024(10) - tOrigin, tOrigin);
            const QStringList lines = dc.GetCalls(QStringLiteral("LineTo"));
            const std::string strCase = std::to_string(c.bOn) + "/" + std::to_string(c.nLower) + ": " +
                                        dc.GetCalls().join(QLatin1Char('|')).toStdString();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(c.nLines), lines.size());
            if (c.nLines == 2) {
                const QStringList moves = dc.GetCalls(QStringLiteral("MoveTo"));
                CPPUNIT_ASSERT_MESSAGE(strCase, moves.size() == 2);
                CPPUNIT_ASSERT_MESSAGE(
                    strCase, qAbs(moves[0].section(QLatin1Char('('), 1).section(QLatin1Char(','), 0, 0).toInt() -
                                  xMilestone) <= 8);
                CPPUNIT_ASSERT_MESSAGE(
                    strCase,
                    qAbs(moves[1].section(QLatin1Char('('), 1).section(QLatin1Char(','), 0, 0).toInt() - xHidden) <= 8);
            }
        }
        // The hidden milestone's lent row is not kept.
        CPPUNIT_ASSERT_EQUAL(-1, pHidden->m_nRow);
        pLayout->m_typeControlAdd = nLowerBefore;
        g_settings.bDrawMilestoneInCalendar = bMilestones;
    }

    // Every pane shows its tooltip 400 ms after the pointer rests on a tool (the application
    // asks the widget's own style); its other style hints stay the application's.
    void testTooltipWakeUpDelay()
    {
        for (const int nKind : {0, 2, 10, 14}) {
            CBaseCtrl pane(nKind);
            const std::string strKind = std::to_string(nKind);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strKind, 400,
                                         pane.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, &pane));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strKind, QApplication::style()->styleHint(QStyle::SH_ToolTip_FallAsleepDelay),
                                         pane.style()->styleHint(QStyle::SH_ToolTip_FallAsleepDelay, nullptr, &pane));
            const auto* pProxy = qobject_cast<const QProxyStyle*>(pane.style());
            CPPUNIT_ASSERT_MESSAGE(strKind, pProxy && pProxy->baseStyle());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strKind, QApplication::style()->name(), pProxy->baseStyle()->name());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPaneTest, "Panes");
