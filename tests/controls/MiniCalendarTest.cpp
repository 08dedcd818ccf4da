#include "controls/FPSMiniCalendarCtrl.h"
#include "foundation/ResourceStrings.h"
#include "platform/ui/MessageWnd.h"
#include "tests/QtGeometryTraits.h"
#include "tests/platform/WindowTestSupport.h"

#include <QTest>

#include <random>
#include <stdexcept>

template <> struct CppUnit::assertion_traits<QDate> {
    static bool equal(const QDate& a, const QDate& b) { return a == b; }
    static std::string toString(const QDate& date) { return date.toString(Qt::ISODate).toStdString(); }
};

namespace
{
class CNotifyParent : public QWidget, public CMessageWnd
{
public:
    CNotifyParent() : CMessageWnd(this)
    {
        OnMessage(CFPSMiniCalendarCtrl::WM_NOTIFY, [this](quintptr, qintptr lParam) -> qintptr {
            m_codes.append(int(lParam));
            return 0;
        });
    }
    bool event(QEvent* pEvent) override { return DispatchWindowEvent(pEvent) || QWidget::event(pEvent); }
    QList<int> m_codes;
};

QPoint CellCentre(const CFPSMiniCalendarCtrl& calendar, const QDate& date)
{
    for (const auto& block : calendar.GetMonthBlocks())
        for (int i = 0; i < 42; ++i)
            if (block.dateCells[i] == date)
                return block.rectCells[i].center();
    return QPoint(-1, -1);
}

// The year as the program's period editors show it: 4 x 3 months from January, Monday first.
void ConfigureYear(CFPSMiniCalendarCtrl& calendar, int nYear)
{
    calendar.m_b3DBorder = false;
    calendar.m_bShowNonMonthDays = false;
    calendar.SetFirstDayOfWeek(2);
    calendar.m_nFirstMonth = 1;
    calendar.m_nFirstYear = nYear;
    calendar.SetRowsAndColumns(4, 3);
}
// Owner callbacks that fail for the 10th of every month; the other days are red and read "x".
COLORREF ColourFailingOnTheTenth(const QDate& date, void*)
{
    if (date.day() == 10)
        throw std::runtime_error("no colour");
    return 0x0000FF;
}

QString TextFailingOnTheTenth(const QDate& date, void*)
{
    if (date.day() == 10)
        throw std::runtime_error("no text");
    return QStringLiteral("x");
}

QRect CellRect(const CFPSMiniCalendarCtrl& calendar, const QDate& date)
{
    for (const auto& block : calendar.GetMonthBlocks())
        for (int i = 0; i < 42; ++i)
            if (block.dateCells[i] == date)
                return block.rectCells[i];
    return QRect();
}

void ConfigureMonth(CFPSMiniCalendarCtrl& calendar)
{
    calendar.m_bShowNonMonthDays = false;
    calendar.SetFirstDayOfWeek(2);
    calendar.m_nFirstMonth = 3;
    calendar.m_nFirstYear = 2026;
    calendar.SetRowsAndColumns(1, 1);
}
} // namespace

class CMiniCalendarTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMiniCalendarTest);
    CPPUNIT_TEST(testPaging);
    CPPUNIT_TEST(testGridAndWeekNumbers);
    CPPUNIT_TEST(testGridsAgainstPlainCalendar);
    CPPUNIT_TEST(testDragSelection);
    CPPUNIT_TEST(testSelectedRange);
    CPPUNIT_TEST(testAutoSize);
    CPPUNIT_TEST(testFailingCallbacksCountAsAbsent);
    CPPUNIT_TEST(testBorderAndHeaderFrames);
    CPPUNIT_TEST(testTodayAndNoneButtonsDrawn);
    CPPUNIT_TEST(testTodayAndNoneButtonsAct);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPaging()
    {
        CNotifyParent parent;
        auto* pCalendar = new CFPSMiniCalendarCtrl(&parent, CFPSMiniCalendarCtrl::FMC_AUTOSIZE);
        ConfigureYear(*pCalendar, 2026);
        parent.resize(pCalendar->size());
        parent.show();
        CPPUNIT_ASSERT(QTest::qWaitForWindowExposed(&parent));
        pCalendar->grab();
        QTest::mouseClick(pCalendar, Qt::LeftButton, {}, pCalendar->GetNextArrowRect().center());
        CPPUNIT_ASSERT_EQUAL(1, pCalendar->m_nFirstMonth);
        CPPUNIT_ASSERT_EQUAL(2027, pCalendar->m_nFirstYear);
        CPPUNIT_ASSERT_EQUAL(QList<int>{CFPSMiniCalendarCtrl::NM_CLICK}.size(), parent.m_codes.size());
        QTest::mouseClick(pCalendar, Qt::LeftButton, {}, pCalendar->GetPreviousArrowRect().center());
        QTest::mouseClick(pCalendar, Qt::LeftButton, {}, pCalendar->GetPreviousArrowRect().center());
        CPPUNIT_ASSERT_EQUAL(1, pCalendar->m_nFirstMonth);
        CPPUNIT_ASSERT_EQUAL(2025, pCalendar->m_nFirstYear);
        // One row of two months pages by two, across the year's end.
        CFPSMiniCalendarCtrl pair;
        pair.m_nFirstMonth = 12;
        pair.m_nFirstYear = 2025;
        pair.SetRowsAndColumns(1, 2);
        pair.PageMonths(2);
        CPPUNIT_ASSERT_EQUAL(2, pair.m_nFirstMonth);
        CPPUNIT_ASSERT_EQUAL(2026, pair.m_nFirstYear);
    }

    void testGridAndWeekNumbers()
    {
        CFPSMiniCalendarCtrl calendar(nullptr, CFPSMiniCalendarCtrl::FMC_AUTOSIZE);
        ConfigureYear(calendar, 2026);
        calendar.m_bShowNonMonthDays = true;
        calendar.grab();
        const auto& blocks = calendar.GetMonthBlocks();
        // June 2026 begins on a Monday: the first row starts with it.
        CPPUNIT_ASSERT_EQUAL(QDate(2026, 6, 1), blocks[5].dateCells[0]);
        // January: the first block shows the days of December before it (week 1 of 2026).
        CPPUNIT_ASSERT_EQUAL(QDate(2025, 12, 29), blocks[0].dateCells[0]);
        CPPUNIT_ASSERT_EQUAL(1, calendar.GetWeekNumbers(0)[0]);
        // February 2026 (Sunday the 1st) fills five rows; the sixth shows no week number.
        const QList<int> weeks = calendar.GetWeekNumbers(1);
        CPPUNIT_ASSERT_EQUAL(5, weeks[0]);
        CPPUNIT_ASSERT_EQUAL(0, weeks[5]);
        // Neighbouring days only in the first and the last block.
        CPPUNIT_ASSERT(!blocks[1].dateCells[0].isValid());
        CPPUNIT_ASSERT_EQUAL(QDate(2027, 1, 1), blocks[11].dateCells[32]);
    }

    void testGridsAgainstPlainCalendar()
    {
        std::mt19937 random(8);
        for (int nRound = 0; nRound < 60; ++nRound) {
            CFPSMiniCalendarCtrl calendar(nullptr, CFPSMiniCalendarCtrl::FMC_AUTOSIZE);
            const int nFirstDay = 1 + int(random() % 7);
            calendar.SetFirstDayOfWeek(nFirstDay);
            calendar.m_nFirstMonth = 1 + int(random() % 12);
            calendar.m_nFirstYear = 1990 + int(random() % 50);
            calendar.SetRowsAndColumns(1, 1);
            calendar.grab();
            const QDate first(calendar.m_nFirstYear, calendar.m_nFirstMonth, 1);
            const auto& block = calendar.GetMonthBlocks()[0];
            // The grid starts on the chosen weekday at most six days before the 1st, then
            // runs day by day; each drawn week number is the ISO week of its row's start.
            const QDate start = block.dateCells[0];
            CPPUNIT_ASSERT(start <= first && start.daysTo(first) < 7);
            CPPUNIT_ASSERT_EQUAL(nFirstDay, start.dayOfWeek() % 7 + 1);
            for (int i = 0; i < 42; ++i)
                CPPUNIT_ASSERT_EQUAL(start.addDays(i), block.dateCells[i]);
            const QList<int> weeks = calendar.GetWeekNumbers(0);
            for (int nRow = 0; nRow < 6; ++nRow) {
                const QDate rowStart = start.addDays(7 * nRow);
                const int nExpected = nRow == 0 || rowStart.month() == first.month() ? rowStart.weekNumber() : 0;
                CPPUNIT_ASSERT_EQUAL(nExpected, weeks[nRow]);
            }
        }
    }

    void testDragSelection()
    {
        CNotifyParent parent;
        auto* pCalendar = new CFPSMiniCalendarCtrl(&parent, CFPSMiniCalendarCtrl::FMC_AUTOSIZE |
                                                                CFPSMiniCalendarCtrl::FMC_MULTISELECT);
        pCalendar->m_nFirstMonth = 3;
        pCalendar->m_nFirstYear = 2026;
        pCalendar->m_nMaxSel = 6;
        pCalendar->SetRowsAndColumns(1, 1);
        parent.resize(pCalendar->size());
        parent.show();
        CPPUNIT_ASSERT(QTest::qWaitForWindowExposed(&parent));
        pCalendar->grab();
        QTest::mousePress(pCalendar, Qt::LeftButton, {}, CellCentre(*pCalendar, QDate(2026, 3, 10)));
        QTest::mouseMove(pCalendar, CellCentre(*pCalendar, QDate(2026, 3, 20)));
        CPPUNIT_ASSERT_EQUAL(QDate(2026, 3, 10), pCalendar->m_dateSelStart);
        CPPUNIT_ASSERT_EQUAL(QDate(2026, 3, 16), pCalendar->m_dateSelEnd);
        QTest::mouseMove(pCalendar, CellCentre(*pCalendar, QDate(2026, 3, 8)));
        CPPUNIT_ASSERT_EQUAL(QDate(2026, 3, 8), pCalendar->m_dateSelStart);
        CPPUNIT_ASSERT_EQUAL(QDate(2026, 3, 10), pCalendar->m_dateSelEnd);
        QTest::mouseMove(pCalendar, CellCentre(*pCalendar, QDate(2026, 3, 1)));
        CPPUNIT_ASSERT_EQUAL(QDate(2026, 3, 4), pCalendar->m_dateSelStart);
        QTest::mouseRelease(pCalendar, Qt::LeftButton, {}, CellCentre(*pCalendar, QDate(2026, 3, 1)));
        CPPUNIT_ASSERT(QList<int>{CFPSMiniCalendarCtrl::NM_CLICK} == parent.m_codes);
        // A double click selects one day.
        QTest::mouseDClick(pCalendar, Qt::LeftButton, {}, CellCentre(*pCalendar, QDate(2026, 3, 25)));
        CPPUNIT_ASSERT_EQUAL(QDate(2026, 3, 25), pCalendar->m_dateSelStart);
        CPPUNIT_ASSERT_EQUAL(QDate(2026, 3, 25), pCalendar->m_dateSelEnd);
        CPPUNIT_ASSERT(parent.m_codes.contains(CFPSMiniCalendarCtrl::NM_DBLCLK));
    }

    void testSelectedRange()
    {
        CFPSMiniCalendarCtrl calendar;
        calendar.SetSelectedRange(QDate(2026, 5, 9), QDate(2026, 5, 2));
        CPPUNIT_ASSERT_EQUAL(QDate(2026, 5, 2), calendar.m_dateSelStart);
        CPPUNIT_ASSERT_EQUAL(QDate(2026, 5, 9), calendar.m_dateSelEnd);
        calendar.SetSelectedRange(QDate(2026, 5, 2), QDate());
        CPPUNIT_ASSERT(!calendar.m_dateSelStart.isValid());
        CPPUNIT_ASSERT(!calendar.m_dateSelEnd.isValid());
    }

    void testAutoSize()
    {
        CFPSMiniCalendarCtrl calendar(nullptr, CFPSMiniCalendarCtrl::FMC_AUTOSIZE | CFPSMiniCalendarCtrl::FMC_NO3DBORDER);
        calendar.SetRowsAndColumns(4, 3);
        const QSize sizeMonth = calendar.ComputeSize();
        CPPUNIT_ASSERT_EQUAL(QSize(3 * sizeMonth.width(), 4 * sizeMonth.height()), calendar.size());
    }

    // A day whose colour or text callback throws is drawn as without callbacks: white, with
    // its number; the days around it keep the callbacks' colour and text.
    void testFailingCallbacksCountAsAbsent()
    {
        CFPSMiniCalendarCtrl plain(nullptr, CFPSMiniCalendarCtrl::FMC_AUTOSIZE);
        ConfigureMonth(plain);
        const QImage imagePlain = plain.grab().toImage();
        CFPSMiniCalendarCtrl calendar(nullptr, CFPSMiniCalendarCtrl::FMC_AUTOSIZE);
        ConfigureMonth(calendar);
        calendar.m_pfnDayColor = ColourFailingOnTheTenth;
        calendar.m_pfnDayText = TextFailingOnTheTenth;
        const QImage image = calendar.grab().toImage();
        CPPUNIT_ASSERT_EQUAL(imagePlain.size(), image.size());
        const struct {
            int nDay;
            QRgb background;
            bool bAsPlain;
        } cases[] = {{9, qRgb(255, 0, 0), false}, {10, qRgb(255, 255, 255), true}, {11, qRgb(255, 0, 0), false}};
        for (const auto& c : cases) {
            const QDate date(2026, 3, c.nDay);
            const std::string strName = date.toString(Qt::ISODate).toStdString();
            const QRect rectCell = CellRect(calendar, date);
            CPPUNIT_ASSERT_MESSAGE(strName, rectCell.isValid());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, rectCell, CellRect(plain, date));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.background,
                                         image.pixel(rectCell.topLeft() + QPoint(1, 1)) | 0xFF000000u);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, c.bAsPlain, image.copy(rectCell) == imagePlain.copy(rectCell));
        }
    }

    // With the border on, the client area carries two frames: button shadow top left and the
    // window colour bottom right outside, button text and button face inside. Every header is
    // framed in 3D: the window colour top left, the button shadow bottom right, around its
    // button-face fill.
    void testBorderAndHeaderFrames()
    {
        for (const bool bBorder : {true, false}) {
            CFPSMiniCalendarCtrl calendar(nullptr, CFPSMiniCalendarCtrl::FMC_AUTOSIZE |
                                                       (bBorder ? 0u : CFPSMiniCalendarCtrl::FMC_NO3DBORDER));
            ConfigureMonth(calendar);
            calendar.m_b3DBorder = bBorder;
            calendar.SetRowsAndColumns(1, 2);
            const QImage image = calendar.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const std::string strCase = bBorder ? "border" : "no border";
            const QPalette& colours = calendar.palette();
            const QRgb shadow = colours.color(QPalette::Dark).rgb();
            const QRgb window = colours.color(QPalette::Base).rgb();
            const QRgb text = colours.color(QPalette::ButtonText).rgb();
            const QRgb face = colours.color(QPalette::Button).rgb();
            const int w = image.width();
            const int h = image.height();
            if (bBorder) {
                const struct {
                    const char* pszName;
                    QPoint point;
                    QRgb colour;
                } frames[] = {{"outer top", {w / 2, 0}, shadow},      {"outer left", {0, h / 2}, shadow},
                              {"outer bottom", {w / 2, h - 1}, window}, {"outer right", {w - 1, h / 2}, window},
                              {"inner top", {w / 2, 1}, text},        {"inner left", {1, h / 2}, text},
                              {"inner bottom", {w / 2, h - 2}, face},   {"inner right", {w - 2, h / 2}, face}};
                for (const auto& f : frames)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(f.pszName, f.colour, image.pixel(f.point));
            }
            // The previous arrow's square is the first header's height; the second header
            // ends one pixel before the next arrow's square ends.
            const QRect rectFirst = calendar.GetPreviousArrowRect();
            const QRect rectLast = calendar.GetNextArrowRect();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bBorder ? 2 : 0, rectFirst.left());
            const int nTop = rectFirst.top();
            const int nBottom = rectFirst.bottom();
            const int nMonthWidth = calendar.ComputeSize().width();
            for (const int x0 : {rectFirst.left(), rectFirst.left() + nMonthWidth}) {
                const int xMiddle = x0 + 3;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " header top", window, image.pixel(xMiddle, nTop));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " header left", window, image.pixel(x0, nTop + 3));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " header fill", face, image.pixel(xMiddle, nTop + 2));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " header bottom", shadow, image.pixel(xMiddle, nBottom));
                if (x0 > rectFirst.left())
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " header right", shadow,
                                                 image.pixel(rectLast.right() - 1, nTop + 3));
            }
        }
    }

    // The styles 0x100 and 0x200 put the Today and None buttons centred below the last row of
    // months, 10 pixels apart, raised; the window that fits its months holds them. A press
    // sinks the button while the pointer stays on it.
    void testTodayAndNoneButtonsDrawn()
    {
        CFPSMiniCalendarCtrl plain(nullptr, CFPSMiniCalendarCtrl::FMC_AUTOSIZE);
        ConfigureMonth(plain);
        const QImage imagePlain = plain.grab().toImage();
        CPPUNIT_ASSERT(plain.GetTodayButtonRect().isEmpty() && plain.GetNoneButtonRect().isEmpty());

        CNotifyParent parent;
        auto* pCalendar = new CFPSMiniCalendarCtrl(&parent, CFPSMiniCalendarCtrl::FMC_AUTOSIZE |
                                                                CFPSMiniCalendarCtrl::FMC_TODAYBUTTON |
                                                                CFPSMiniCalendarCtrl::FMC_NONEBUTTON);
        ConfigureMonth(*pCalendar);
        parent.resize(pCalendar->size());
        parent.show();
        CPPUNIT_ASSERT(QTest::qWaitForWindowExposed(&parent));
        const QImage image = pCalendar->grab().toImage().convertToFormat(QImage::Format_RGB32);
        SavePaintArtefact(image, QStringLiteral("mini-calendar-today-none"));
        CPPUNIT_ASSERT(image.height() > imagePlain.height());
        // Above the border's lower frame lines the months are as without the buttons.
        const QRect rectMonths(0, 0, imagePlain.width(), imagePlain.height() - 2);
        CPPUNIT_ASSERT(image.copy(rectMonths) == imagePlain.convertToFormat(QImage::Format_RGB32).copy(rectMonths));
        const QRect rectToday = pCalendar->GetTodayButtonRect();
        const QRect rectNone = pCalendar->GetNoneButtonRect();
        CPPUNIT_ASSERT(!rectToday.isEmpty() && !rectNone.isEmpty());
        CPPUNIT_ASSERT(rectToday.top() >= imagePlain.height() - 3);
        CPPUNIT_ASSERT(QRect(QPoint(), image.size()).contains(rectToday.united(rectNone)));
        CPPUNIT_ASSERT_EQUAL(rectToday.top(), rectNone.top());
        CPPUNIT_ASSERT_EQUAL(10, rectNone.left() - rectToday.right() - 1);
        const int nMonthsRight = 2 + pCalendar->ComputeSize().width();
        CPPUNIT_ASSERT(std::abs((rectToday.left() - 2) - (nMonthsRight - rectNone.right() - 1)) <= 1);
        const QFontMetrics metrics(pCalendar->m_fontDays.GetFont());
        CPPUNIT_ASSERT_EQUAL(metrics.horizontalAdvance(LoadResourceString(CFPSMiniCalendarCtrl::IDS_TODAY)) + 12,
                             rectToday.width());
        CPPUNIT_ASSERT_EQUAL(metrics.height() + 6, rectToday.height());

        const QPalette& colours = pCalendar->palette();
        const QRgb light = colours.color(QPalette::Light).rgb();
        const QRgb shadow = colours.color(QPalette::Shadow).rgb();
        CPPUNIT_ASSERT(light != shadow);
        auto corners = [&](const QRect& rect) {
            const QImage shot = pCalendar->grab().toImage().convertToFormat(QImage::Format_RGB32);
            return qMakePair(shot.pixel(rect.topLeft()), shot.pixel(rect.bottomRight()));
        };
        for (const QRect& rect : {rectToday, rectNone}) {
            CPPUNIT_ASSERT(qMakePair(light, shadow) == corners(rect));
            QTest::mousePress(pCalendar, Qt::LeftButton, {}, rect.center());
            CPPUNIT_ASSERT(qMakePair(shadow, light) == corners(rect));
            // Off the button it rises; back on it sinks again; released off it, it does nothing.
            QTest::mouseMove(pCalendar, rect.bottomRight() + QPoint(20, 20));
            CPPUNIT_ASSERT(qMakePair(light, shadow) == corners(rect));
            QTest::mouseMove(pCalendar, rect.center());
            CPPUNIT_ASSERT(qMakePair(shadow, light) == corners(rect));
            QTest::mouseMove(pCalendar, rect.bottomRight() + QPoint(20, 20));
            QTest::mouseRelease(pCalendar, Qt::LeftButton, {}, rect.bottomRight() + QPoint(20, 20));
            CPPUNIT_ASSERT(qMakePair(light, shadow) == corners(rect));
        }
        CPPUNIT_ASSERT(parent.m_codes.isEmpty());
        CPPUNIT_ASSERT_EQUAL(3, pCalendar->m_nFirstMonth);
    }

    // Today shows the current month first and selects today; None shows it first and clears
    // the selection; each tells the owner with NM_CLICK.
    void testTodayAndNoneButtonsAct()
    {
        CNotifyParent parent;
        auto* pCalendar = new CFPSMiniCalendarCtrl(&parent, CFPSMiniCalendarCtrl::FMC_AUTOSIZE |
                                                                CFPSMiniCalendarCtrl::FMC_TODAYBUTTON |
                                                                CFPSMiniCalendarCtrl::FMC_NONEBUTTON);
        ConfigureYear(*pCalendar, 2011);
        parent.resize(pCalendar->size());
        parent.show();
        CPPUNIT_ASSERT(QTest::qWaitForWindowExposed(&parent));
        pCalendar->grab();
        pCalendar->SetSelectedRange(QDate(2011, 2, 3), QDate(2011, 2, 3));
        QTest::mouseClick(pCalendar, Qt::LeftButton, {}, pCalendar->GetTodayButtonRect().center());
        const QDate today = QDate::currentDate();
        CPPUNIT_ASSERT_EQUAL(today.month(), pCalendar->m_nFirstMonth);
        CPPUNIT_ASSERT_EQUAL(today.year(), pCalendar->m_nFirstYear);
        CPPUNIT_ASSERT_EQUAL(today, pCalendar->m_dateSelStart);
        CPPUNIT_ASSERT_EQUAL(today, pCalendar->m_dateSelEnd);
        CPPUNIT_ASSERT(QList<int>{CFPSMiniCalendarCtrl::NM_CLICK} == parent.m_codes);
        // Today is shown in the first block and framed as the selection.
        pCalendar->grab();
        CPPUNIT_ASSERT(CellRect(*pCalendar, today).isValid());

        pCalendar->m_nFirstMonth = 1;
        pCalendar->m_nFirstYear = 2011;
        QTest::mouseClick(pCalendar, Qt::LeftButton, {}, pCalendar->GetNoneButtonRect().center());
        CPPUNIT_ASSERT_EQUAL(today.month(), pCalendar->m_nFirstMonth);
        CPPUNIT_ASSERT_EQUAL(today.year(), pCalendar->m_nFirstYear);
        CPPUNIT_ASSERT(!pCalendar->m_dateSelStart.isValid() && !pCalendar->m_dateSelEnd.isValid());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), parent.m_codes.size());
        CPPUNIT_ASSERT_EQUAL(int(CFPSMiniCalendarCtrl::NM_CLICK), parent.m_codes[1]);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMiniCalendarTest, "Lists");
