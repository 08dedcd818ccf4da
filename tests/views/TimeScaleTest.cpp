#include "BaseCalss/capacity/BuildResourceInfos.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/RecordingDC.h"
#include "controls/ResourceCursor.h"
#include "foundation/ColorHls.h"
#include "foundation/Settings.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"
#include "tests/QtGeometryTraits.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/BaseWnd.h"
#include "views/CalendarCtrl.h"
#include "views/InformWnd.h"
#include "views/TimeScaleMarks.h"
#include "views/ViewMessages.h"
#include "views/VisorCtrl.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPainter>
#include <QTest>

#include <functional>
#include <limits>
#include <map>
#include <random>

namespace
{
constexpr qint64 nDay = 86400;

// A window that records the messages sent or posted to it.
class CMessageRecorder : public QWidget, public CMessageWnd
{
public:
    struct SMessage {
        unsigned nMessage;
        quintptr wParam;
        qintptr lParam;
    };

    explicit CMessageRecorder(QWidget* pParent = nullptr) : QWidget(pParent), CMessageWnd(this)
    {
        for (unsigned nMessage :
             {WM_VIEW_EDITPACK, WM_VIEW_EDITTASK, WM_VIEW_MOVECONTROLTIME, WM_VIEW_MOVEFINISHTIME,
              WM_VIEW_MOVEPERIODTIME, WM_VIEW_SHOWROW, WM_VIEW_SYNCROWS, WM_VIEW_DIALOGINFO, WM_HSCROLL, WM_VSCROLL}) {
            OnMessage(nMessage, [this, nMessage](quintptr wParam, qintptr lParam) -> qintptr {
                m_messages.push_back({nMessage, wParam, lParam});
                return 0;
            });
        }
    }
    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QWidget::event(pEvent); }
    // Delivers what was posted and returns the messages so far.
    const std::vector<SMessage>& Take()
    {
        QCoreApplication::sendPostedEvents();
        return m_messages;
    }
    std::vector<SMessage> m_messages;
};

// A timescale that records its context-menu requests.
class CTestCalendarCtrl : public CCalendarCtrl
{
public:
    using CCalendarCtrl::CCalendarCtrl;
    void ShowContextMenu(const QPoint& point, int nMenuIndex) override { m_menus.push_back({point, nMenuIndex}); }
    std::vector<std::pair<QPoint, int>> m_menus;
};

// A recording context that also keeps the lines, fills and texts as values, each text with
// the clip rectangle in force when it was written.
class CSpyDC : public CRecordingDC
{
public:
    struct SLine {
        QPoint from;
        QPoint to;
        COLORREF colour;
    };
    struct SText {
        QPoint point;
        QString strText;
        QRect rectClip;
        QSize size;
    };
    struct SFill {
        QRect rect;
        COLORREF colour;
    };

    QPoint MoveTo(QPoint point) override
    {
        m_pointCurrent = point;
        return CRecordingDC::MoveTo(point);
    }
    void LineTo(QPoint point) override
    {
        m_lines.push_back({m_pointCurrent, point, GetPen().lopnColor});
        m_pointCurrent = point;
        CRecordingDC::LineTo(point);
    }
    void TextOut(QPoint point, const QString& strText) override
    {
        m_texts.push_back({point, strText, m_clips.empty() ? QRect() : m_clips.back(), GetTextExtent(strText)});
        CRecordingDC::TextOut(point, strText);
    }
    void FillSolidRect(const QRect& rect, COLORREF colour) override
    {
        m_fills.push_back({rect, colour});
        CRecordingDC::FillSolidRect(rect, colour);
    }
    void IntersectClipRect(const QRect& rect) override
    {
        if (m_clips.empty())
            m_clips.push_back(rect);
        else
            m_clips.back() = m_clips.back().intersected(rect);
        CRecordingDC::IntersectClipRect(rect);
    }
    int SaveDC() override
    {
        m_stack.push_back(m_clips);
        return CRecordingDC::SaveDC();
    }
    bool RestoreDC(int nSaved) override
    {
        const std::size_t nLevel = nSaved < 0 ? m_stack.size() - 1 : std::size_t(nSaved - 1);
        if (nLevel < m_stack.size()) {
            m_clips = m_stack[nLevel];
            m_stack.resize(nLevel);
        }
        return CRecordingDC::RestoreDC(nSaved);
    }

    // The x of the vertical lines that lie within the band [nTop, nBottom] (both ends in it).
    std::vector<SLine> VerticalsIn(int nTop, int nBottom) const
    {
        std::vector<SLine> list;
        for (const SLine& line : m_lines) {
            if (line.from.x() == line.to.x() && line.from.y() >= nTop && line.to.y() <= nBottom &&
                line.from.y() < line.to.y())
                list.push_back(line);
        }
        return list;
    }

    std::vector<SLine> m_lines;
    std::vector<SText> m_texts;
    std::vector<SFill> m_fills;

private:
    QPoint m_pointCurrent;
    std::vector<QRect> m_clips;
    std::vector<std::vector<QRect>> m_stack;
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
    CBaseOverFixture(const CBaseOverFixture&) = delete;
    CBaseOverFixture& operator=(const CBaseOverFixture&) = delete;

private:
    CBase& m_base;
    CPack* m_pOwn;
};

// A project of two tasks (1 July 2024 08:00 to 12 July), its shared state with the time
// lines set, a main view, a view window and the timescale in it.
struct STimeScale {
    explicit STimeScale(int nKind = 2, int nZoom = 11)
        : over(base, fx.Root()), pViewWindow(new CMessageRecorder(&mainView)),
          pPane(new CTestCalendarCtrl(nKind, pViewWindow))
    {
        fx.AddTask(fx.Root(), 11, July2024(1) + 8 * 3600, 16 * 3600);
        fx.AddTask(fx.Root(), 12, July2024(8) + 8 * 3600, 40 * 3600);
        fx.Root()->UpdateTimeFromChildren();
        base.m_typeControl = nKind;
        fx.Root()->GetConfig()->m_nScalePosTime = nZoom;
        base.m_pLineControl->m_time = July2024(3) + 12 * 3600;
        base.m_pLineStart->m_time = fx.Root()->GetStartTime();
        base.m_pLineFinish->m_time = fx.Root()->GetFinishTime();
        base.m_pLineSnippetStart->m_time = July2024(9);
        base.m_pLineSnippetFinish->m_time = July2024(10) + 12 * 3600;
        pPane->SetBase(&base);
        mainView.resize(1000, 200);
        pViewWindow->setGeometry(0, 0, 1000, 200);
        pPane->setGeometry(0, 0, 900, 3 * CCalendarCtrl::GetRowHeight() + 30);
        mainView.show();
        QCoreApplication::processEvents();
    }

    QPoint HeadOf(const CTimeLine* pLine) const
    {
        return QPoint(pPane->TimeToPixelX(pLine->m_time), CCalendarCtrl::GetRowHeight() - 4);
    }
    void Press(QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(pPane, button, Qt::NoModifier, point);
    }
    void Move(QPoint point, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(point), pPane->mapToGlobal(QPointF(point)), Qt::NoButton, buttons,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(pPane, &move);
    }
    void Release(QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(pPane, button, Qt::NoModifier, point);
    }
    // The messages the main view received, without the view window's.
    const std::vector<CMessageRecorder::SMessage>& Posted() { return mainView.Take(); }

    CModelFixture fx;
    CBase base;
    CBaseOverFixture over;
    CMessageRecorder mainView;
    CMessageRecorder* pViewWindow;
    CTestCalendarCtrl* pPane;
};

// A chart pane of a fixed extent, so that the window's horizontal bar has a range.
class CChartStub : public CBaseCtrl
{
public:
    using CBaseCtrl::CBaseCtrl;
    QSize GetScrollExtent(bool) const override { return QSize(20000, 2000); }
};

// A view window of the Gantt kind with the timescale and a chart under it.
class CTimeScaleWnd : public CBaseWnd
{
public:
    void CreatePanes()
    {
        m_pCalendar = new CCalendarCtrl(2, this);
        m_pChart = new CChartStub(2, this);
        SetBase(m_pBase);
        m_pCalendar->Create(this, QRect(), CCalendarCtrl::nIdCalendar);
        m_pChart->Create(this, QRect(), 22160);
        RecalcLayout(width(), height());
    }
    CBaseCtrl* GetCalendarCtrl() const override { return m_pCalendar; }
    CBaseCtrl* GetChartCtrl() const override { return m_pChart; }
    CCalendarCtrl* m_pCalendar = nullptr;
    CChartStub* m_pChart = nullptr;
};

// Independent boundaries of the scale units, for the table of the levels: the first unit
// start strictly after t.
enum class EUnit { Decade, Year, Quarter, Month, Week, Fixed };
struct SUnit {
    EUnit unit;
    qint64 nSeconds; // Fixed only
};

SUnit UnitOf(int nRow, int nLevel)
{
    switch (nRow) {
    case 0:
        if (nLevel <= 3)
            return {EUnit::Decade, 0};
        if (nLevel <= 9)
            return {EUnit::Year, 0};
        if (nLevel <= 12)
            return {EUnit::Month, 0};
        return {EUnit::Fixed, nDay};
    case 1:
        if (nLevel == 0)
            return {EUnit::Decade, 0};
        if (nLevel <= 3)
            return {EUnit::Year, 0};
        if (nLevel <= 6)
            return {EUnit::Quarter, 0};
        if (nLevel <= 9)
            return {EUnit::Month, 0};
        if (nLevel <= 15)
            return {EUnit::Fixed, nDay};
        if (nLevel <= 18)
            return {EUnit::Fixed, 8 * 3600};
        return {EUnit::Fixed, 3600};
    default:
        if (nLevel == 0)
            return {EUnit::Year, 0};
        if (nLevel <= 3)
            return {EUnit::Quarter, 0};
        if (nLevel <= 6)
            return {EUnit::Month, 0};
        if (nLevel <= 9)
            return {EUnit::Week, 0};
        if (nLevel <= 12)
            return {EUnit::Fixed, nDay};
        if (nLevel <= 15)
            return {EUnit::Fixed, 8 * 3600};
        if (nLevel <= 18)
            return {EUnit::Fixed, 3600};
        return {EUnit::Fixed, 600};
    }
}

qint64 NextBoundary(const SUnit& unit, qint64 t)
{
    if (unit.unit == EUnit::Fixed) {
        qint64 q = t / unit.nSeconds;
        if (q * unit.nSeconds > t)
            --q;
        return (q + 1) * unit.nSeconds;
    }
    const QDateTime time = QDateTime::fromSecsSinceEpoch(t, Qt::UTC);
    const QDate date = time.date();
    QDate next;
    switch (unit.unit) {
    case EUnit::Decade:
        next = QDate(1900 + ((date.year() - 1900) / 10 + 1) * 10, 1, 1);
        break;
    case EUnit::Year:
        next = QDate(date.year() + 1, 1, 1);
        break;
    case EUnit::Quarter:
        next = QDate(date.year(), (date.month() - 1) / 3 * 3 + 1, 1).addMonths(3);
        break;
    case EUnit::Month:
        next = QDate(date.year(), date.month(), 1).addMonths(1);
        break;
    default:
        next = date.addDays(8 - date.dayOfWeek());
        break;
    }
    return QDateTime(next, QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
}

COLORREF Darkened(COLORREF colour, int nBy)
{
    quint8 h = 0;
    quint8 l = 0;
    quint8 s = 0;
    RgbToHls(colour, h, l, s);
    return HlsToRgb(h, qMax(0, l - nBy), s);
}

// The double-click event alone (the press and release around it are tested apart).
void DoubleClick(QWidget* pWidget, QPoint point)
{
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(point), pWidget->mapToGlobal(QPointF(point)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pWidget, &event);
}

// Paints the pane's strip into an image of its size, as its paint handler does.
QImage RenderPane(CCalendarCtrl* pPane)
{
    QImage image(pPane->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    pPane->render(&image);
    return image;
}
} // namespace

class CTimeScaleTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTimeScaleTest);
    CPPUNIT_TEST(testMonthBoundaryFullHeight);
    CPPUNIT_TEST(testFirstTickOfEveryRowAndLevel);
    CPPUNIT_TEST(testOneRowHasOnlyLowerTicks);
    CPPUNIT_TEST(testTicksAndLabelsOverGeneratedScrolls);
    CPPUNIT_TEST(testNarrowStripShowsTheMonth);
    CPPUNIT_TEST(testLabelPlacementOverGeneratedCells);
    CPPUNIT_TEST(testHeadShapes);
    CPPUNIT_TEST(testDragStopsAtProjectStart);
    CPPUNIT_TEST(testReleaseRoundsUnlessRepeated);
    CPPUNIT_TEST(testDragScrollsTheWindowByTimer);
    CPPUNIT_TEST(testPeriodDrag);
    CPPUNIT_TEST(testNetworkViewStartsNoPeriod);
    CPPUNIT_TEST(testExtremeTimes);
    CPPUNIT_TEST(testReleaseOnSumRowShowsSumRow);
    CPPUNIT_TEST(testDoubleClick);
    CPPUNIT_TEST(testToolsAndCursors);
    CPPUNIT_TEST(testRightButtonMenu);
    CPPUNIT_TEST(testDraggedHeadIsOverlay);
    CPPUNIT_TEST(testEscapeFreesCopies);
    CPPUNIT_TEST(testSumRow);
    CPPUNIT_TEST(testSumRowTexts);
    CPPUNIT_TEST(testSumRowNowCell);
    CPPUNIT_TEST(testDrawingRestoresTheContext);
    CPPUNIT_TEST(testPngAtThreeZoomLevels);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_saved = g_settings;
        g_settings.Editor.dScaleStep = 1.0;
        g_settings.dDpiFactor = 1.0;
        g_settings.Layout.nHeightCrowd = 20;
        g_settings.bDrawControlTime = true;
        g_settings.bDrawFinishTime = true;
        g_settings.bDrawStartTime = false;
        g_settings.bDrawMilestoneInCalendar = false;
        g_settings.strShortDateFormat = QStringLiteral("%d.%m.%y");
    }
    void tearDown() override { g_settings = m_saved; }

    void testMonthBoundaryFullHeight()
    {
        // At levels 10-12 the day row's boundary on the 1st of a month is a month boundary of
        // the row above: it runs over the whole row; other days get the lower third.
        for (int nLevel : {10, 11, 12}) {
            STimeScale ts(2, nLevel);
            const int R = CCalendarCtrl::GetRowHeight();
            CSpyDC dc;
            // Scroll so that 1 August lies in view.
            const int nAugust =
                ts.pPane->TimeToPixelX(QDateTime(QDate(2024, 8, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch());
            const QPoint scroll(nAugust - 300, 0);
            ts.base.m_ptScroll[2] = scroll;
            ts.pPane->Draw(dc, scroll, QRect(0, 0, 900, 3 * R));
            const int xMonth =
                ts.pPane->TimeToPixelX(QDateTime(QDate(2024, 8, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch());
            const int xDay =
                ts.pPane->TimeToPixelX(QDateTime(QDate(2024, 8, 2), QTime(0, 0), Qt::UTC).toSecsSinceEpoch());
            const std::string strName = "level " + std::to_string(nLevel);
            const auto rowOne = dc.VerticalsIn(R, 2 * R - 1);
            auto topAt = [&](int x) {
                for (const auto& line : rowOne) {
                    if (line.from.x() == x)
                        return line.from.y();
                }
                return -1;
            };
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " month boundary from the row top", R, topAt(xMonth));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " plain day: lower third", R + ((2 * R - 1 - R) / 3) * 2,
                                         topAt(xDay));
            // Row 0 (months) draws only lower-third ticks.
            for (const auto& line : dc.VerticalsIn(0, R - 1))
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + " row 0", ((R - 1) / 3) * 2, line.from.y());
        }
    }

    void testFirstTickOfEveryRowAndLevel()
    {
        // For every level and row: the first separator right of the clip's left edge stands
        // at the pixel of the first unit start after the visible range's start, +-1.
        const int nWidth = 2600;
        for (int nLevel = 0; nLevel < CBaseCtrl::nZoomLevels; ++nLevel) {
            STimeScale ts(2, nLevel);
            const int R = CCalendarCtrl::GetRowHeight();
            const double s = ts.pPane->GetScaleFactor();
            const qint64 O = ts.pPane->GetScrollOrigin();
            // Scroll so that a boundary of the top row lies in view.
            const qint64 tTop = NextBoundary(UnitOf(0, nLevel), O + qint64(400 * s));
            const int sx = qMax(0, int((tTop - O) / s) - 300);
            ts.base.m_ptScroll[2] = QPoint(sx, 0);
            CSpyDC dc;
            ts.pPane->Draw(dc, QPoint(sx, 0), QRect(0, 0, nWidth, 3 * R));
            for (int nRow = 0; nRow < 3; ++nRow) {
                const std::string strName = "level " + std::to_string(nLevel) + " row " + std::to_string(nRow);
                const auto ticks = dc.VerticalsIn(nRow * R, (nRow + 1) * R - 1);
                CPPUNIT_ASSERT_MESSAGE(strName + ": no tick", !ticks.empty());
                int xFirst = ticks.front().from.x();
                for (const auto& tick : ticks)
                    xFirst = qMin(xFirst, tick.from.x());
                const SUnit unit = UnitOf(nRow, nLevel);
                qint64 b = NextBoundary(unit, O + qint64(sx * s));
                while (ts.pPane->TimeToPixelX(b) <= 0)
                    b = NextBoundary(unit, b);
                const int xExpected = ts.pPane->TimeToPixelX(b);
                CPPUNIT_ASSERT_MESSAGE(strName + ": first tick " + std::to_string(xFirst) + ", expected " +
                                           std::to_string(xExpected),
                                       std::abs(xFirst - xExpected) <= 1);
            }
        }
    }

    void testOneRowHasOnlyLowerTicks()
    {
        // Level 13: the one row left is the top row, of days.
        STimeScale ts(2, 13);
        ts.fx.Root()->GetConfig()->m_nScaleRows = 1;
        const int R = CCalendarCtrl::GetRowHeight();
        CSpyDC dc;
        ts.pPane->Draw(dc, QPoint(), QRect(0, 0, 900, R));
        const auto ticks = dc.VerticalsIn(0, R - 1);
        CPPUNIT_ASSERT(ticks.size() > 5);
        for (const auto& tick : ticks)
            CPPUNIT_ASSERT_EQUAL(((R - 1) / 3) * 2, tick.from.y());
        // One horizontal line under the row.
        int nHorizontal = 0;
        for (const auto& line : dc.m_lines)
            nHorizontal += line.from.y() == line.to.y() ? 1 : 0;
        CPPUNIT_ASSERT_EQUAL(1, nHorizontal);
    }

    void testTicksAndLabelsOverGeneratedScrolls()
    {
        // Random levels, scrolls and clips: in every row the ticks are strictly increasing,
        // each label is clipped to its own cell (between the ticks around it, inside the
        // clip and the row), and a label that fits its cell lies wholly inside it.
        std::mt19937 random(4711);
        for (int nCase = 0; nCase < 120; ++nCase) {
            const int nLevel = int(random() % CBaseCtrl::nZoomLevels);
            STimeScale ts(2, nLevel);
            const int R = CCalendarCtrl::GetRowHeight();
            const int sx = int(random() % 6000);
            const int nLeft = int(random() % 300);
            const QRect rectClip(nLeft, 0, 200 + int(random() % 1500), 3 * R);
            ts.base.m_ptScroll[2] = QPoint(sx, 0);
            CSpyDC dc;
            ts.pPane->Draw(dc, QPoint(sx, 0), rectClip);
            const std::string strCase = "case " + std::to_string(nCase) + " level " + std::to_string(nLevel);
            for (int nRow = 0; nRow < 3; ++nRow) {
                const int nTop = nRow * R;
                const int nBottom = (nRow + 1) * R - 1;
                std::vector<int> xs;
                for (const auto& tick : dc.VerticalsIn(nTop, nBottom))
                    xs.push_back(tick.from.x());
                for (std::size_t i = 1; i < xs.size(); ++i)
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": ticks increase", xs[i - 1] < xs[i]);
                for (int x : xs)
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": tick inside the clip",
                                           x > rectClip.left() && x < rectClip.x() + rectClip.width());
                // The cell of a label: from the tick before it (or the clip's left edge) to the
                // tick after it (or the clip's right edge).
                for (const auto& text : dc.m_texts) {
                    if (text.point.y() < nTop || text.point.y() > nBottom)
                        continue;
                    const QRect& clip = text.rectClip;
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": label clipped", !clip.isEmpty());
                    int nCellLeft = rectClip.left();
                    int nCellRight = rectClip.x() + rectClip.width();
                    for (int x : xs) {
                        if (x < clip.left())
                            nCellLeft = x + 1;
                        else if (x >= clip.x() + clip.width() - 1 && x < nCellRight)
                            nCellRight = x;
                    }
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": clip inside the cell",
                                           clip.left() >= nCellLeft && clip.x() + clip.width() <= nCellRight);
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": clip inside the row",
                                           clip.top() >= nTop && clip.y() + clip.height() <= nBottom);
                    for (int x : xs)
                        CPPUNIT_ASSERT_MESSAGE(strCase + ": no tick inside a label's clip",
                                               x < clip.left() || x >= clip.x() + clip.width());
                }
            }
        }
    }

    // A window narrower than a month, showing its first days: the month's cell reaches past
    // both edges of the strip and its middle lies outside it; its label still stands wholly
    // inside the strip.
    void testNarrowStripShowsTheMonth()
    {
        for (int nLevel : {10, 11, 12}) {
            STimeScale ts(2, nLevel);
            const int R = CCalendarCtrl::GetRowHeight();
            const int nWidth = 120;
            ts.pPane->setGeometry(0, 0, nWidth, 3 * R);
            // The strip shows the first days of July: the month's middle lies far right of it.
            const qint64 tShown = QDateTime(QDate(2024, 7, 5), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
            const QPoint scroll(ts.pPane->TimeToPixelX(tShown) - 10, 0);
            ts.base.m_ptScroll[2] = scroll;
            const std::string strName = "level " + std::to_string(nLevel);
            const int xJuly =
                ts.pPane->TimeToPixelX(QDateTime(QDate(2024, 7, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch());
            const int xAugust =
                ts.pPane->TimeToPixelX(QDateTime(QDate(2024, 8, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch());
            CPPUNIT_ASSERT_MESSAGE(strName + ": July reaches past both edges", xJuly < 0 && xAugust > nWidth);
            CSpyDC dc;
            ts.pPane->Draw(dc, scroll, QRect(0, 0, nWidth, 3 * R));
            int nLabels = 0;
            for (const auto& text : dc.m_texts) {
                if (text.point.y() < 0 || text.point.y() >= R)
                    continue;
                ++nLabels;
                CPPUNIT_ASSERT_MESSAGE(strName + ": month label inside the strip",
                                       text.point.x() >= 0 && text.point.x() + text.size.width() <= nWidth);
                CPPUNIT_ASSERT_MESSAGE(strName + ": the label's clip shows it whole",
                                       text.rectClip.contains(QRect(text.point, text.size)));
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName + ": one month label", 1, nLabels);
            // On screen: the month row of the painted strip carries ink.
            const QImage image = RenderPane(ts.pPane);
            const QRgb back = CDC::ToQColor(g_settings.colorrefCalendarBack).rgb();
            VELM_ASSERT_PAINT(image, "narrow-month", CountInkInside(image, QRect(0, 0, nWidth, R - 2), back) > 10);
        }
    }

    // Over generated cells and clips: a label that fits the shown part of its cell stands
    // wholly inside it; a label that already stood inside stays centred; a label wider than
    // the shown part of a cell reaching past both edges starts at the left edge.
    void testLabelPlacementOverGeneratedCells()
    {
        std::mt19937 random(1234);
        for (int nCase = 0; nCase < 2000; ++nCase) {
            const int nClipLeft = int(random() % 200);
            const QRect rectClip(nClipLeft, 0, 1 + int(random() % 400), 20);
            const int nClipRight = rectClip.x() + rectClip.width();
            const int nCellLeft = int(random() % 900) - 300;
            const int nCellRight = nCellLeft + 1 + int(random() % 900);
            const int nWidth = 1 + int(random() % 120);
            const int x = CCalendarCtrl::LabelLeft(nCellLeft, nCellRight, nWidth, rectClip);
            const int nCentred = nCellLeft + ((nCellRight - nWidth) - nCellLeft) / 2;
            const int nShownLeft = qMax(nCellLeft, nClipLeft);
            const int nShownRight = qMin(nCellRight, nClipRight);
            const std::string strCase = "case " + std::to_string(nCase);
            if (nCentred >= nShownLeft && nCentred + nWidth <= nShownRight)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": centred", nCentred, x);
            else if (nShownRight - nShownLeft >= nWidth)
                CPPUNIT_ASSERT_MESSAGE(strCase + ": inside the shown part",
                                       x >= nShownLeft && x + nWidth <= nShownRight);
            else if (nCellLeft < nClipLeft && nCellRight > nClipRight)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": from the left edge", nClipLeft, x);
        }
    }

    void testHeadShapes()
    {
        // The four points of each kind at x = 100, R = 20 (q = 5, b = 18).
        static const struct {
            int nKind;
            QPoint points[4];
        } cases[] = {
            {1, {{100, 18}, {95, 9}, {105, 9}, {100, 18}}},   {2, {{100, 18}, {95, 13}, {105, 13}, {100, 18}}},
            {3, {{100, 18}, {95, 13}, {105, 13}, {100, 18}}}, {4, {{100, 17}, {100, 7}, {105, 7}, {100, 18}}},
            {5, {{100, 17}, {95, 7}, {100, 7}, {100, 18}}},
        };
        for (const auto& c : cases) {
            QPoint points[4];
            GetTimeLineHeadPoints(c.nKind, 100, 20, points);
            for (int i = 0; i < 4; ++i)
                CPPUNIT_ASSERT_EQUAL_MESSAGE("kind " + std::to_string(c.nKind), c.points[i], points[i]);
        }
        // Drawn in the colour of the kind's pen; the context's pen and brush come back.
        CRecordingDC dc;
        dc.SelectNullBrush();
        CTimeLine line(CTimeLine::nKindControl, 20);
        DrawTimeLineHead(dc, line, 100, 20);
        const QString strColour = CRecordingDC::FormatColour(g_settings.Calendar.logpenControlTime.lopnColor);
        CPPUNIT_ASSERT(dc.GetCalls(QStringLiteral("Polygon")).front().contains(QStringLiteral("brush=") + strColour));
        CPPUNIT_ASSERT(dc.GetPen().lopnColor == 0 && dc.GetPen().lopnStyle == PS_SOLID);
        CPPUNIT_ASSERT(dc.GetCalls(QStringLiteral("Polygon")).size() == 1);
    }

    void testDragStopsAtProjectStart()
    {
        STimeScale ts;
        const qint64 tStart = ts.fx.Root()->GetStartTime();
        ts.Press(ts.HeadOf(ts.base.m_pLineControl));
        CPPUNIT_ASSERT(ts.pPane->GetDragLine());
        CPPUNIT_ASSERT(ts.pPane->IsTracking());
        // Only horizontal auto-scrolling: a pointer above the pane scrolls nothing.
        ts.Move(QPoint(100, -100));
        ts.pViewWindow->m_messages.clear();
        ts.pPane->OnTimer(CBaseCtrl::nAutoScrollTimer);
        CPPUNIT_ASSERT(ts.pViewWindow->m_messages.empty());
        // Left of the pane and of the project start: the copy stops at the start.
        ts.Move(QPoint(-50, 15));
        CPPUNIT_ASSERT_EQUAL(tStart, ts.pPane->GetDragLine()->m_time);
        // The start lies after the time origin: a pixel just left of the start stops too.
        const int xStart = ts.pPane->TimeToPixelX(tStart);
        ts.Move(QPoint(xStart - 2, 15));
        CPPUNIT_ASSERT_EQUAL(tStart, ts.pPane->GetDragLine()->m_time);
        ts.Move(QPoint(xStart + 10, 15));
        CPPUNIT_ASSERT(ts.pPane->GetDragLine()->m_time > tStart);
        // The shared time line itself does not move while dragging.
        CPPUNIT_ASSERT_EQUAL(July2024(3) + 12 * 3600, ts.base.m_pLineControl->m_time);
        ts.Move(QPoint(-50, 15));
        ts.Release(QPoint(-50, 15));
        CPPUNIT_ASSERT(!ts.pPane->IsTracking());
        CPPUNIT_ASSERT(!ts.pPane->GetDragLine());
        const auto& posted = ts.Posted();
        CPPUNIT_ASSERT_EQUAL(std::size_t(1), posted.size());
        CPPUNIT_ASSERT_EQUAL(WM_VIEW_MOVECONTROLTIME, posted[0].nMessage);
        CPPUNIT_ASSERT_EQUAL(ts.fx.Root()->GetConfig()->RoundToScaleUnit(tStart), qint64(posted[0].wParam));

        // A period dragged before the start stops there at both ends.
        STimeScale period;
        const int xPeriod = period.pPane->TimeToPixelX(July2024(4));
        period.Press(QPoint(xPeriod, 15));
        period.Move(QPoint(-80, 15));
        CPPUNIT_ASSERT_EQUAL(tStart, period.pPane->GetPeriodStart()->m_time);
        CPPUNIT_ASSERT_EQUAL(period.pPane->GetScrollOrigin() + period.pPane->GetTimeOffsetAt(xPeriod),
                             period.pPane->GetPeriodFinish()->m_time);
        period.Release(QPoint(-80, 15));
    }

    void testReleaseRoundsUnlessRepeated()
    {
        // The release posts the time rounded to the scale unit, unless the last undo step is
        // the same move (a second drag right after the first keeps the time as dragged).
        static const struct {
            const char* name;
            int nLine; // 1 control time, 3 finish
            int nLastKind;
            bool bRounded;
        } cases[] = {
            {"control, empty undo list", 1, 0, true},
            {"control after a control move", 1, CCalendarCtrl::nCommandKindMoveControl, false},
            {"control after a finish move", 1, CCalendarCtrl::nCommandKindMoveFinish, true},
            {"finish, empty undo list", 3, 0, true},
            {"finish after a finish move", 3, CCalendarCtrl::nCommandKindMoveFinish, false},
            {"finish after a control move", 3, CCalendarCtrl::nCommandKindMoveControl, true},
        };
        for (const auto& c : cases) {
            STimeScale ts;
            if (c.nLastKind != 0)
                ts.base.m_pCommandHistory->Add(c.nLastKind, ts.base.GetCommandState());
            const CTimeLine* pLine = c.nLine == 1 ? ts.base.m_pLineControl : ts.base.m_pLineFinish;
            const QPoint head = ts.HeadOf(pLine);
            ts.Press(head);
            CPPUNIT_ASSERT_MESSAGE(c.name, ts.pPane->GetDragLine() != nullptr);
            const QPoint target(head.x() + 37, head.y());
            ts.Move(target);
            const qint64 tDragged = ts.pPane->GetDragLine()->m_time;
            ts.Release(target);
            const auto& posted = ts.Posted();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::size_t(1), posted.size());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nLine == 1 ? WM_VIEW_MOVECONTROLTIME : WM_VIEW_MOVEFINISHTIME,
                                         posted[0].nMessage);
            const qint64 tExpected = c.bRounded ? ts.fx.Root()->GetConfig()->RoundToScaleUnit(tDragged) : tDragged;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, tExpected, qint64(posted[0].wParam));
            CPPUNIT_ASSERT_MESSAGE(c.name, tDragged % nDay != 0); // the case tells rounded from not
        }
    }

    void testDragScrollsTheWindowByTimer()
    {
        // Held right of the strip, each tick of the auto-scroll timer scrolls the view window
        // one step to the right and moves the dragged status date with the pointer's time;
        // between ticks nothing moves.
        CModelFixture fx;
        fx.AddTask(fx.Root(), 11, July2024(1) + 8 * 3600, 16 * 3600);
        fx.Root()->UpdateTimeFromChildren();
        CBase base;
        CBaseOverFixture over(base, fx.Root());
        base.m_typeControl = 2;
        fx.Root()->GetConfig()->m_nScalePosTime = 11;
        base.GetControlConfig(false)->m_nWidthLeft = 200;
        base.m_pLineControl->m_time = July2024(3) + 12 * 3600;
        CMessageRecorder mainView;
        mainView.resize(900, 400);
        CTimeScaleWnd* pWindow = new CTimeScaleWnd;
        pWindow->SetBase(&base);
        pWindow->Create(&mainView, QRect(0, 0, 900, 400));
        pWindow->CreatePanes();
        mainView.show();
        QCoreApplication::processEvents();
        pWindow->OnUpdateScrollRange();
        CCalendarCtrl* pPane = pWindow->m_pCalendar;
        CPPUNIT_ASSERT(pPane->width() > 300);

        const QPoint head(pPane->TimeToPixelX(base.m_pLineControl->m_time), CCalendarCtrl::GetRowHeight() - 4);
        QTest::mousePress(pPane, Qt::LeftButton, Qt::NoModifier, head);
        const QPoint outside(pPane->width() + 3, head.y());
        QMouseEvent move(QEvent::MouseMove, QPointF(outside), pPane->mapToGlobal(QPointF(outside)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pPane, &move);
        const qint64 tBefore = pPane->GetDragLine()->m_time;
        const int sxBefore = base.m_ptScroll[2].x();
        QCoreApplication::processEvents();
        CPPUNIT_ASSERT_EQUAL(sxBefore, base.m_ptScroll[2].x());
        int sxLast = sxBefore;
        for (int nTick = 1; nTick <= 3; ++nTick) {
            pPane->OnTimer(CBaseCtrl::nAutoScrollTimer);
            CPPUNIT_ASSERT(base.m_ptScroll[2].x() > sxLast);
            sxLast = base.m_ptScroll[2].x();
            CPPUNIT_ASSERT_EQUAL(pPane->GetScrollOrigin() + pPane->GetTimeOffsetAt(outside.x()),
                                 pPane->GetDragLine()->m_time);
        }
        CPPUNIT_ASSERT(pPane->GetDragLine()->m_time > tBefore);
        QTest::mouseRelease(pPane, Qt::LeftButton, Qt::NoModifier, outside);
        CPPUNIT_ASSERT(!pPane->IsTracking());
        CPPUNIT_ASSERT(!pPane->IsTimerActive(CBaseCtrl::nAutoScrollTimer));
    }

    void testPeriodDrag()
    {
        STimeScale ts;
        const qint64 O = ts.pPane->GetScrollOrigin();
        // A new period on an empty spot: both ends rounded at the release.
        ts.Press(QPoint(400, 15));
        CPPUNIT_ASSERT(ts.pPane->IsNewPeriod());
        ts.Move(QPoint(360, 15));
        CPPUNIT_ASSERT_EQUAL(O + ts.pPane->GetTimeOffsetAt(360), ts.pPane->GetPeriodStart()->m_time);
        CPPUNIT_ASSERT_EQUAL(O + ts.pPane->GetTimeOffsetAt(400), ts.pPane->GetPeriodFinish()->m_time);
        ts.Move(QPoint(455, 15));
        CPPUNIT_ASSERT_EQUAL(O + ts.pPane->GetTimeOffsetAt(400), ts.pPane->GetPeriodStart()->m_time);
        CPPUNIT_ASSERT_EQUAL(O + ts.pPane->GetTimeOffsetAt(455), ts.pPane->GetPeriodFinish()->m_time);
        ts.Release(QPoint(455, 15));
        const CConfig* pConfig = ts.fx.Root()->GetConfig();
        {
            const auto& posted = ts.Posted();
            CPPUNIT_ASSERT_EQUAL(std::size_t(1), posted.size());
            CPPUNIT_ASSERT_EQUAL(WM_VIEW_MOVEPERIODTIME, posted[0].nMessage);
            CPPUNIT_ASSERT_EQUAL(pConfig->RoundToScaleUnit(O + ts.pPane->GetTimeOffsetAt(400)),
                                 qint64(posted[0].wParam));
            CPPUNIT_ASSERT_EQUAL(pConfig->RoundToScaleUnit(O + ts.pPane->GetTimeOffsetAt(455)),
                                 qint64(posted[0].lParam));
        }
        // Grabbing the period start: the finish stays, the start follows, no rounding.
        ts.mainView.m_messages.clear();
        const qint64 tFinish = ts.base.m_pLineSnippetFinish->m_time;
        ts.Press(QPoint(ts.pPane->TimeToPixelX(ts.base.m_pLineSnippetStart->m_time), 15));
        CPPUNIT_ASSERT(!ts.pPane->IsNewPeriod());
        ts.Move(QPoint(ts.pPane->TimeToPixelX(ts.base.m_pLineSnippetStart->m_time) - 23, 15));
        const qint64 tMoved = ts.pPane->GetPeriodStart()->m_time;
        CPPUNIT_ASSERT_EQUAL(tFinish, ts.pPane->GetPeriodFinish()->m_time);
        ts.Release(QPoint(0, 15));
        const auto& posted = ts.Posted();
        CPPUNIT_ASSERT_EQUAL(std::size_t(1), posted.size());
        CPPUNIT_ASSERT_EQUAL(tMoved, qint64(posted[0].wParam));
        CPPUNIT_ASSERT_EQUAL(tFinish, qint64(posted[0].lParam));
        CPPUNIT_ASSERT(tMoved % 3600 != 0);
    }

    void testNetworkViewStartsNoPeriod()
    {
        STimeScale ts(1);
        ts.Press(QPoint(400, 15));
        CPPUNIT_ASSERT(!ts.pPane->GetPeriodStart() && !ts.pPane->GetDragLine());
        ts.Move(QPoint(450, 15));
        ts.Release(QPoint(450, 15));
        CPPUNIT_ASSERT(ts.Posted().empty());
        // Its period heads are neither drawn nor grabbed, the control time is.
        CSpyDC dc;
        ts.pPane->Draw(dc, QPoint(), QRect(0, 0, 900, 60));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), dc.GetCalls(QStringLiteral("Polygon")).size());
        // Nor do its hidden period heads answer the pointer: no tool, no cursor, no
        // double-click, and a press there starts nothing.
        for (const CTimeLine* pLine : {ts.base.m_pLineSnippetStart, ts.base.m_pLineSnippetFinish}) {
            const QPoint head = ts.HeadOf(pLine);
            CPPUNIT_ASSERT_EQUAL(qint64(-1), ts.pPane->OnToolHitTest(head));
            CPPUNIT_ASSERT_EQUAL(0u, ts.pPane->GetCursorIdAt(head));
            DoubleClick(ts.pPane, head);
            CPPUNIT_ASSERT(ts.Posted().empty());
            ts.Press(head);
            CPPUNIT_ASSERT(!ts.pPane->GetPeriodStart());
            ts.Release(head);
            CPPUNIT_ASSERT(ts.Posted().empty());
        }
    }

    void testExtremeTimes()
    {
        // A far period end stays where it is while the other end is dragged; time lines at
        // year 9999 or the largest time are clamped, not wrapped into view; the scale draws
        // in year 9999.
        STimeScale ts;
        const qint64 tFar = QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC).toSecsSinceEpoch();
        ts.base.m_pLineSnippetFinish->m_time = tFar;
        const QPoint head = ts.HeadOf(ts.base.m_pLineSnippetStart);
        ts.Press(head);
        ts.Move(head - QPoint(20, 0));
        CPPUNIT_ASSERT_EQUAL(tFar, ts.pPane->GetPeriodFinish()->m_time);
        CPPUNIT_ASSERT(ts.pPane->GetPeriodStart()->m_time < ts.base.m_pLineSnippetStart->m_time);
        ts.Release(head - QPoint(20, 0));
        const auto& posted = ts.Posted();
        CPPUNIT_ASSERT_EQUAL(std::size_t(1), posted.size());
        CPPUNIT_ASSERT_EQUAL(tFar, qint64(posted[0].lParam));

        for (qint64 t : {tFar, std::numeric_limits<qint64>::max()}) {
            ts.base.m_pLineControl->m_time = t;
            ts.base.m_pLineFinish->m_time = t;
            CPPUNIT_ASSERT(ts.pPane->TimeToPixelX(t) > 900);
            CSpyDC dc;
            ts.pPane->Draw(dc, QPoint(), QRect(0, 0, 900, 60));
            for (const QString& strPolygon : dc.GetCalls(QStringLiteral("Polygon")))
                CPPUNIT_ASSERT(
                    !strPolygon.contains(CRecordingDC::FormatColour(g_settings.Calendar.logpenControlTime.lopnColor)));
            CPPUNIT_ASSERT_EQUAL(qint64(-1), ts.pPane->OnToolHitTest(QPoint(ts.pPane->TimeToPixelX(t), 16)));
        }
        // Scrolled to year 9999 at a coarse level.
        ts.fx.Root()->GetConfig()->m_nScalePosTime = 4;
        const int sx = ts.pPane->TimeToPixelX(tFar) - 600;
        ts.base.m_ptScroll[2] = QPoint(sx, 0);
        CSpyDC dc;
        ts.pPane->Draw(dc, QPoint(sx, 0), QRect(0, 0, 900, 60));
        bool bYear = false;
        for (const auto& text : dc.m_texts)
            bYear = bYear || text.strText.contains(QStringLiteral("9999"));
        CPPUNIT_ASSERT(bYear);
        const int R = CCalendarCtrl::GetRowHeight();
        std::vector<int> xs;
        for (const auto& tick : dc.VerticalsIn(2 * R, 3 * R - 1))
            xs.push_back(tick.from.x());
        CPPUNIT_ASSERT(xs.size() > 5);
        for (std::size_t i = 1; i < xs.size(); ++i)
            CPPUNIT_ASSERT(xs[i - 1] < xs[i]);
    }

    void testReleaseOnSumRowShowsSumRow()
    {
        // Released below the scale rows, also after a marker drag: 1137 with the sum row,
        // then 1111, both sent to the view window.
        for (bool bOnMarker : {false, true}) {
            STimeScale ts;
            const int R = CCalendarCtrl::GetRowHeight();
            ts.Press(bOnMarker ? ts.HeadOf(ts.base.m_pLineControl) : QPoint(300, 15));
            ts.Release(QPoint(320, 3 * R + 5));
            const auto& sent = ts.pViewWindow->m_messages;
            CPPUNIT_ASSERT_EQUAL(std::size_t(2), sent.size());
            CPPUNIT_ASSERT_EQUAL(WM_VIEW_SHOWROW, sent[0].nMessage);
            CPPUNIT_ASSERT_EQUAL(quintptr(0x7FFF), sent[0].wParam);
            CPPUNIT_ASSERT_EQUAL(WM_VIEW_SYNCROWS, sent[1].nMessage);
            CPPUNIT_ASSERT(sent[1].wParam == 0 && sent[1].lParam == 0);
            // The drag's own request is posted as well.
            CPPUNIT_ASSERT_EQUAL(std::size_t(1), ts.Posted().size());
        }
        // Inside the scale rows nothing is sent to the view window.
        STimeScale ts;
        ts.Press(QPoint(300, 15));
        ts.Release(QPoint(320, 15));
        CPPUNIT_ASSERT(ts.pViewWindow->m_messages.empty());
    }

    void testDoubleClick()
    {
        g_settings.bDrawStartTime = true;
        STimeScale ts;
        const CConfig* pConfig = ts.fx.Root()->GetConfig();
        const qint64 O = ts.pPane->GetScrollOrigin();
        const struct {
            const char* name;
            QPoint point;
            unsigned nMessage;
        } cases[] = {
            {"finish", ts.HeadOf(ts.base.m_pLineFinish), WM_VIEW_MOVEFINISHTIME},
            {"start", ts.HeadOf(ts.base.m_pLineStart), WM_VIEW_EDITPACK},
            {"control", ts.HeadOf(ts.base.m_pLineControl), WM_VIEW_MOVECONTROLTIME},
            {"period start", ts.HeadOf(ts.base.m_pLineSnippetStart), WM_VIEW_MOVEPERIODTIME},
            {"period finish", ts.HeadOf(ts.base.m_pLineSnippetFinish), WM_VIEW_MOVEPERIODTIME},
        };
        for (const auto& c : cases) {
            ts.mainView.m_messages.clear();
            DoubleClick(ts.pPane, c.point);
            const auto& posted = ts.Posted();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, std::size_t(1), posted.size());
            const auto& m = posted.front();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nMessage, m.nMessage);
            const qint64 t = pConfig->RoundToScaleUnit(O + ts.pPane->GetTimeOffsetAt(c.point.x()));
            if (c.nMessage == WM_VIEW_EDITPACK)
                CPPUNIT_ASSERT_MESSAGE(c.name, m.wParam == 0 && m.lParam == VIEW_EDITPACK_PROJECT);
            else if (std::string(c.name) == "period finish")
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, t, qint64(m.lParam));
            else
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, t, qint64(m.wParam));
        }
        // Below the rows a double-click does nothing of its own.
        ts.mainView.m_messages.clear();
        DoubleClick(ts.pPane, QPoint(ts.HeadOf(ts.base.m_pLineControl).x(), 70));
        CPPUNIT_ASSERT(ts.Posted().empty());
    }

    void testToolsAndCursors()
    {
        g_settings.bDrawStartTime = true;
        STimeScale ts;
        CTask* pMilestone = ts.fx.AddTask(ts.fx.Root(), 13, July2024(5) + 12 * 3600, 0);
        const qint64 M = ts.fx.Root()->GetMaxId();
        const int R = CCalendarCtrl::GetRowHeight();
        const struct {
            const char* name;
            QPoint point;
            qint64 nTool;
            unsigned nCursor;
        } cases[] = {
            {"control", ts.HeadOf(ts.base.m_pLineControl), M + 1, 15870},
            {"start", ts.HeadOf(ts.base.m_pLineStart), M + 2, 15870},
            {"finish", ts.HeadOf(ts.base.m_pLineFinish), M + 3, 15870},
            {"period start", ts.HeadOf(ts.base.m_pLineSnippetStart), M + 4, 15870},
            {"period finish", ts.HeadOf(ts.base.m_pLineSnippetFinish), M + 5, 15870},
            {"control, too high for its head", QPoint(ts.HeadOf(ts.base.m_pLineControl).x(), -1), -1, 0},
            {"control, on the row line", QPoint(ts.HeadOf(ts.base.m_pLineControl).x(), R - 1), -1, 0},
            {"control, a head's reach away", ts.HeadOf(ts.base.m_pLineControl) + QPoint(R / 4, 0), -1, 0},
            {"control, just inside the reach", ts.HeadOf(ts.base.m_pLineControl) + QPoint(R / 4 - 1, 0), M + 1, 15870},
            {"nothing", QPoint(600, 15), -1, 0},
            {"milestone, marks off", QPoint(ts.pPane->TimeToPixelX(pMilestone->GetStartTime()), R - 4), -1, 0},
        };
        for (const auto& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nTool, ts.pPane->OnToolHitTest(c.point));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nCursor, ts.pPane->GetCursorIdAt(c.point));
        }
        // With the marks on, a milestone has its tool and cursor, and a release on it opens it.
        g_settings.bDrawMilestoneInCalendar = true;
        const QPoint mark(ts.pPane->TimeToPixelX(pMilestone->GetStartTime()), R - 4);
        CPPUNIT_ASSERT_EQUAL(qint64(13), ts.pPane->OnToolHitTest(mark));
        CPPUNIT_ASSERT_EQUAL(CCalendarCtrl::nCursorMilestone, ts.pPane->GetCursorIdAt(mark));
        CSpyDC dc;
        ts.pPane->Draw(dc, QPoint(), QRect(0, 0, 900, 60));
        const QStringList polygons = dc.GetCalls(QStringLiteral("Polygon"));
        CPPUNIT_ASSERT(polygons.filter(QStringLiteral("Polygon(%1,%2;").arg(mark.x()).arg(R - 2)).size() == 1);
        ts.Press(mark);
        ts.Release(mark);
        bool bOpened = false;
        for (const auto& m : ts.Posted())
            bOpened = bOpened || (m.nMessage == WM_VIEW_EDITTASK && m.wParam == quintptr(pMilestone->m_nId));
        CPPUNIT_ASSERT(bOpened);
        // The cursor follows the pointer when no button is held; the module has both images.
        CPPUNIT_ASSERT(HasResourceCursor(CCalendarCtrl::nCursorMarker));
        CPPUNIT_ASSERT(HasResourceCursor(CCalendarCtrl::nCursorMilestone));
        ts.Move(ts.HeadOf(ts.base.m_pLineControl), Qt::NoButton);
        CPPUNIT_ASSERT(ts.pPane->testAttribute(Qt::WA_SetCursor));
        ts.Move(QPoint(600, 15), Qt::NoButton);
        CPPUNIT_ASSERT(!ts.pPane->testAttribute(Qt::WA_SetCursor));
    }

    void testRightButtonMenu()
    {
        STimeScale ts;
        ts.Press(QPoint(200, 10), Qt::RightButton);
        CPPUNIT_ASSERT(ts.pPane->m_bRightButton);
        CPPUNIT_ASSERT(ts.pPane->IsTracking());
        // A left press while the right button is tracked is ignored.
        ts.Press(QPoint(300, 10));
        CPPUNIT_ASSERT(!ts.pPane->m_bLeftButton && !ts.pPane->GetPeriodStart());
        ts.Release(QPoint(210, 12), Qt::RightButton);
        CPPUNIT_ASSERT(!ts.pPane->IsTracking());
        CPPUNIT_ASSERT_EQUAL(std::size_t(1), ts.pPane->m_menus.size());
        CPPUNIT_ASSERT_EQUAL(QPoint(210, 12), ts.pPane->m_menus[0].first);
        CPPUNIT_ASSERT_EQUAL(ts.pPane->GetContextMenuIndex(), ts.pPane->m_menus[0].second);
        CPPUNIT_ASSERT(ts.Posted().empty());
    }

    void testDraggedHeadIsOverlay()
    {
        // While the control time is dragged, the copy's head is painted at the pointer over
        // the strip, and the shared line's head stays where it was; after the release the
        // strip paints as before the drag.
        STimeScale ts;
        const QImage before = RenderPane(ts.pPane);
        const QPoint head = ts.HeadOf(ts.base.m_pLineControl);
        const QColor colour = CDC::ToQColor(g_settings.Calendar.logpenControlTime.lopnColor);
        const QPoint target(head.x() + 120, head.y());
        VELM_ASSERT_PAINT(before, "timescale before the drag",
                          before.pixelColor(head.x(), head.y()) == colour &&
                              before.pixelColor(target.x(), head.y()) != colour);
        ts.Press(head);
        ts.Move(target);
        const QImage during = RenderPane(ts.pPane);
        VELM_ASSERT_PAINT(during, "timescale during the drag",
                          during.pixelColor(target.x(), head.y()) == colour &&
                              during.pixelColor(head.x(), head.y()) == colour);
        ts.Release(target);
        const QImage after = RenderPane(ts.pPane);
        VELM_ASSERT_PAINT(after, "timescale after the drag", after == before);
    }

    void testEscapeFreesCopies()
    {
        STimeScale ts;
        ts.Press(QPoint(400, 15));
        ts.Move(QPoint(450, 15));
        CPPUNIT_ASSERT(ts.pPane->GetPeriodStart());
        QTest::keyClick(ts.pPane, Qt::Key_Escape);
        CPPUNIT_ASSERT(!ts.pPane->GetPeriodStart() && !ts.pPane->GetPeriodFinish());
        CPPUNIT_ASSERT(ts.pPane->cursor().shape() == Qt::ArrowCursor);
        // The release after the cancel posts nothing: no copy is left.
        ts.Release(QPoint(450, 15));
        CPPUNIT_ASSERT(ts.Posted().empty());
        CPPUNIT_ASSERT(!ts.pPane->IsTracking());
    }

    void testSumRow()
    {
        // The sum row's band in the colour of the setting, its non-working days (the weekend
        // 6 and 7 July) darkened by 10 on the luminance scale, separators over the band and
        // its bottom line.
        STimeScale ts(4, 11);
        ts.base.GetControlConfig(false)->m_bShowSumm = 1;
        const int R = CCalendarCtrl::GetRowHeight();
        const int nBand = ts.pPane->GetSumRowHeight();
        CPPUNIT_ASSERT(nBand > 1);
        CSpyDC dc;
        ts.pPane->Draw(dc, QPoint(), QRect(0, 0, 900, 3 * R + nBand));
        const COLORREF crow = g_settings.Calendar.colorrefCrow;
        bool bBand = false;
        for (const auto& fill : dc.m_fills)
            bBand = bBand || (fill.colour == crow && fill.rect == QRect(0, 3 * R, 900, nBand));
        CPPUNIT_ASSERT(bBand);
        const int xSaturday = ts.pPane->TimeToPixelX(July2024(6)) + 1;
        const int xMonday = ts.pPane->TimeToPixelX(July2024(8)) + 1;
        auto shadedAt = [&](int x) {
            for (const auto& fill : dc.m_fills) {
                if (fill.colour == Darkened(crow, 10) && fill.rect.top() == 3 * R && fill.rect.left() <= x &&
                    x < fill.rect.x() + fill.rect.width())
                    return true;
            }
            return false;
        };
        CPPUNIT_ASSERT(shadedAt(xSaturday));
        CPPUNIT_ASSERT(shadedAt(xSaturday + 48));
        CPPUNIT_ASSERT(!shadedAt(xMonday + 10));
        int nBandTicks = 0;
        for (const auto& line : dc.VerticalsIn(3 * R, 3 * R + nBand))
            nBandTicks += line.from.y() == 3 * R ? 1 : 0;
        CPPUNIT_ASSERT(nBandTicks >= 900 / 48 - 1);
        bool bBottom = false;
        for (const auto& line : dc.m_lines)
            bBottom = bBottom || (line.from.y() == 3 * R - 1 + nBand && line.to.y() == line.from.y());
        CPPUNIT_ASSERT(bBottom);
        // Without the layout's sum the band is not drawn.
        ts.base.GetControlConfig(false)->m_bShowSumm = 0;
        CSpyDC plain;
        ts.pPane->Draw(plain, QPoint(), QRect(0, 0, 900, 3 * R + nBand));
        CPPUNIT_ASSERT(plain.m_fills.empty());
    }

    void testSumRowTexts()
    {
        // The team view's sum row: each day cell shows the total over the rows of the view,
        // centred in its cell and clipped to it, in black.
        STimeScale ts(5, 11);
        ts.base.GetControlConfig(false)->m_bShowSumm = 1;
        ts.fx.Root()->m_config->m_nScalePosVolume = 1;
        CTask* pMonday = ts.fx.AddTask(ts.fx.Root(), 21, July2024(1) + 8 * 3600, 8 * 3600);
        CTask* pTuesday = ts.fx.AddTask(ts.fx.Root(), 22, July2024(2) + 8 * 3600, 4 * 3600);
        AddTestAssignment(pMonday, typeResourceTeam, 11003, 8 * 3600);
        AddTestAssignment(pTuesday, typeResourceTeam, 11003, 4 * 3600);
        ts.fx.Root()->UpdateTimeFromChildren();
        CResourceInfos* pInfos = new CResourceInfos;
        ts.base.m_pResourceInfos = pInfos; // the shared state frees it
        CControlConfig layout;
        layout.m_typeStructure = 37;
        CResourceFilter filter;
        filter.AddResource(typeResourceTeam, 11003, 1);
        pInfos->m_nRowKind = GetCapacityRowKind(5);
        pInfos->m_nMemberKind = GetCapacityMemberKind(5);
        BuildResourceInfos(*pInfos, nullptr, ts.fx.Root()->m_config.Get(), layout, 5, ts.fx.Root(), filter, 0, 0,
                           QString(), false);
        pInfos->BuildResourceNodes({1}, ts.fx.Root());

        const int R = CCalendarCtrl::GetRowHeight();
        const int nBand = ts.pPane->GetSumRowHeight();
        CRecordingDC dc;
        ts.pPane->Draw(dc, QPoint(), QRect(0, 0, 900, 3 * R + nBand));
        const QStringList texts = dc.GetCalls(QStringLiteral("DrawText"));
        auto cellText = [&](qint64 tDay) {
            const int x0 = ts.pPane->TimeToPixelX(tDay);
            const int x1 = ts.pPane->TimeToPixelX(tDay + nDay);
            for (const QString& strCall : texts) {
                const qsizetype nOpen = strCall.indexOf(QLatin1Char('['));
                const QStringList edges =
                    strCall.mid(nOpen + 1, strCall.indexOf(QLatin1Char(']')) - nOpen - 1).split(QLatin1Char(','));
                if (edges[0].toInt() > x0 && edges[2].toInt() <= x1 && edges[1].toInt() >= 3 * R)
                    return strCall.section(QLatin1Char('"'), 1, 1);
            }
            return QStringLiteral("(none)");
        };
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("8"), cellText(July2024(1)));
        CPPUNIT_ASSERT_EQUAL(QStringLiteral("4"), cellText(July2024(2)));
    }

    void testSumRowNowCell()
    {
        // The day cell of the present, taken as local wall time in model time (seconds as if
        // the local clock were UTC), is darkened by 20; no other cell is.
        STimeScale ts(4, 11);
        ts.base.GetControlConfig(false)->m_bShowSumm = 1;
        const qint64 tNow = QDateTime::currentSecsSinceEpoch() + QDateTime::currentDateTime().offsetFromUtc();
        const qint64 tDay = tNow - ((tNow % nDay) + nDay) % nDay;
        const int sx = ts.pPane->TimeToPixelX(tDay) - 400;
        ts.base.m_ptScroll[4] = QPoint(sx, 0);
        const int R = CCalendarCtrl::GetRowHeight();
        const int nBand = ts.pPane->GetSumRowHeight();
        CSpyDC dc;
        ts.pPane->Draw(dc, QPoint(sx, 0), QRect(0, 0, 900, 3 * R + nBand));
        const COLORREF colourNow = Darkened(g_settings.Calendar.colorrefCrow, 20);
        std::vector<QRect> nowFills;
        for (const auto& fill : dc.m_fills) {
            if (fill.colour == colourNow)
                nowFills.push_back(fill.rect);
        }
        CPPUNIT_ASSERT_EQUAL(std::size_t(1), nowFills.size());
        CPPUNIT_ASSERT_EQUAL(ts.pPane->TimeToPixelX(tDay) + 1, nowFills[0].left());
        CPPUNIT_ASSERT_EQUAL(ts.pPane->TimeToPixelX(tDay + nDay), nowFills[0].x() + nowFills[0].width());
        CPPUNIT_ASSERT_EQUAL(3 * R, nowFills[0].top());
        // Switched off, no cell is.
        g_settings.bDrawNowTime = false;
        CSpyDC off;
        ts.pPane->Draw(off, QPoint(sx, 0), QRect(0, 0, 900, 3 * R + nBand));
        for (const auto& fill : off.m_fills)
            CPPUNIT_ASSERT(fill.colour != colourNow);
    }

    void testDrawingRestoresTheContext()
    {
        // Every drawing of the timescale, the caption cell and the information window leaves
        // the context's pen, brush, font, colours and background mode as it found them.
        g_settings.bDrawMilestoneInCalendar = true;
        g_settings.bDrawStartTime = true;
        STimeScale ts(4, 11);
        ts.base.GetControlConfig(false)->m_bShowSumm = 1;
        CTask* pMilestone = ts.fx.AddTask(ts.fx.Root(), 13, July2024(5) + 12 * 3600, 0);
        CVisorCtrl visor(4);
        visor.SetBase(&ts.base);
        visor.m_nWidth = 300;
        visor.m_nHeight = 60;
        const CShape* pShape = pMilestone;
        CInformWnd inform(&ts.base, [pShape] { return pShape; });
        const std::pair<const char*, std::function<void(CDC&)>> painters[] = {
            {"timescale", [&](CDC& dc) { ts.pPane->Draw(dc, QPoint(), QRect(0, 0, 900, 100)); }},
            {"time-line head", [&](CDC& dc) { DrawTimeLineHead(dc, *ts.base.m_pLineFinish, 50, 20); }},
            {"milestone mark", [&](CDC& dc) { DrawCalendarMilestone(dc, *pMilestone, 50, 20, 2); }},
            {"caption cell",
             [&](CDC& dc) {
                 ts.base.m_typeControl = 1; // with its bottom line
                 visor.Draw(dc, QPoint(), QRect(0, 0, 300, 60));
                 ts.base.m_typeControl = 4;
             }},
            {"information window", [&](CDC& dc) { inform.Draw(dc, QRect(0, 0, 200, 50)); }},
        };
        for (const auto& painter : painters) {
            CRecordingDC dc;
            dc.SelectPen(CDC::MakeLogPen(PS_DASH, 3, 0x123456));
            dc.SelectBrush(0x654321);
            dc.SelectFont(CDC::MakeLogFont(QStringLiteral("DejaVu Serif"), -17, 700));
            dc.SetTextColor(0x112233);
            dc.SetBkColor(0x332211);
            dc.SetBkMode(OPAQUE);
            painter.second(dc);
            CPPUNIT_ASSERT_MESSAGE(painter.first, dc.GetPen().lopnStyle == PS_DASH && dc.GetPen().lopnWidth.x == 3 &&
                                                      dc.GetPen().lopnColor == 0x123456);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(painter.first, qint64(0x654321), dc.SelectBrush(0));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(painter.first, -17, int(dc.GetFont().lfHeight));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(painter.first, 700, int(dc.GetFont().lfWeight));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(painter.first, COLORREF(0x112233), dc.GetTextColor());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(painter.first, COLORREF(0x332211), dc.GetBkColor());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(painter.first, OPAQUE, dc.SetBkMode(TRANSPARENT));
            CPPUNIT_ASSERT_MESSAGE(painter.first, !dc.GetCalls().isEmpty());
            if (std::string(painter.first) == "timescale")
                CPPUNIT_ASSERT(!dc.GetCalls(QStringLiteral("FillSolidRect")).isEmpty()); // the sum row
        }
    }

    void testPngAtThreeZoomLevels()
    {
        // The strip at a coarse, a middle and a fine level, kept as artefacts; checked by
        // relations: every level draws ink in each of its three rows and labels in the top row.
        for (int nLevel : {4, 11, 15}) {
            STimeScale ts(2, nLevel);
            const int R = CCalendarCtrl::GetRowHeight();
            const QImage image = RenderPane(ts.pPane);
            const QString strName = QStringLiteral("timescale-level-%1").arg(nLevel);
            SavePaintArtefact(image, strName);
            const QRgb background = CDC::ToQColor(g_settings.colorrefCalendarBack).rgb();
            for (int nRow = 0; nRow < 3; ++nRow) {
                const int nInk = CountInkInside(image, QRect(0, nRow * R + 1, image.width(), R - 2), background);
                VELM_ASSERT_PAINT(image, strName.toStdString() + " row " + std::to_string(nRow), nInk > 20);
            }
        }
    }

private:
    CSettings m_saved;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTimeScaleTest, "Panes");
