#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/draw/ScaleCells.h"
#include "BaseCalss/draw/VarianceText.h"
#include "tests/ModelFixture.h"
#include "tests/draw/PainterFixture.h"
#include "tests/platform/WindowTestSupport.h"

#include <QPainter>

#include <random>

namespace
{
constexpr qint64 nDay = 86400;
constexpr qint64 nHour = 3600;

// The rectangles of the IntersectClipRect calls, as the recording context writes them.
QStringList ClipCalls(const CRecordingDC& dc)
{
    return dc.GetCalls(QStringLiteral("IntersectClipRect"));
}
} // namespace

class CCellPaintersTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCellPaintersTest);
    CPPUNIT_TEST(testCellTextSlots);
    CPPUNIT_TEST(testCellTextCentredOnAPartlyClippedCell);
    CPPUNIT_TEST(testGeneratedCellTextsStayInTheirCells);
    CPPUNIT_TEST(testLeastCellLengths);
    CPPUNIT_TEST(testGeneratedCellWalkFollowsTheScale);
    CPPUNIT_TEST(testVarianceCellTexts);
    CPPUNIT_TEST(testVarianceCellsAndBackgrounds);
    CPPUNIT_TEST(testLinkRangeWithANoDelayLink);
    CPPUNIT_TEST(testTableValuesLeaveCellsWithoutDemandEmpty);
    CPPUNIT_TEST_SUITE_END();

public:
    void testCellTextSlots()
    {
        CPainterSettings settings;
        static const struct {
            const char* pszName;
            RECT rectCell;
            const char* pszText;
            QStringList listClips;
        } cases[] = {
            {"two lines in 30 pixels: slots of 15", {10, 0, 60, 30}, "8\n-",
             {QStringLiteral("IntersectClipRect([10,0,60,15])"), QStringLiteral("IntersectClipRect([10,15,60,30])")}},
            {"an empty line keeps its slot", {10, 0, 60, 30}, "\n5", {QStringLiteral("IntersectClipRect([10,15,60,30])")}},
            {"one line", {0, 20, 40, 40}, "12.5", {QStringLiteral("IntersectClipRect([0,20,40,40])")}},
            {"a cell of height 0 writes nothing", {10, 0, 60, 0}, "8", {}},
            {"a cell of width 0 writes nothing", {10, 0, 10, 30}, "8", {}},
        };
        for (const auto& c : cases) {
            CRecordingDC dc;
            CCalendar::DrawCellText(dc, RECT{0, 0, 1000, 1000}, c.rectCell, QString::fromUtf8(c.pszText), 0,
                                           false, false);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.listClips, ClipCalls(dc));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.listClips.size(), dc.GetCalls(QStringLiteral("TextOut")).size());
        }
    }

    void testCellTextCentredOnAPartlyClippedCell()
    {
        CPainterSettings settings;
        CRecordingDC dc;
        const QString strText = QStringLiteral("123.4");
        CCalendar::DrawCellText(dc, RECT{0, 0, 30, 100}, RECT{10, 0, 60, 20}, strText, 0x123456, true, false);
        CPPUNIT_ASSERT_EQUAL(QStringList{QStringLiteral("IntersectClipRect([10,0,30,20])")}, ClipCalls(dc));
        LOGFONTW font = g_settings.Table.logfontResource;
        font.lfWeight = 700;
        dc.SelectFont(font);
        const QSize size = dc.GetTextExtent(strText);
        const QString strExpected = QStringLiteral("TextOut(%1,%2,\"123.4\") text=#123456")
                                        .arg(10 + (60 - size.width() - 10) / 2)
                                        .arg((20 - size.height()) / 2);
        CPPUNIT_ASSERT_EQUAL(QStringList{strExpected}, dc.GetCalls(QStringLiteral("TextOut")));
    }

    void testGeneratedCellTextsStayInTheirCells()
    {
        CPainterSettings settings;
        std::mt19937 random(4711);
        const QString strAlphabet = QStringLiteral("0123456789.-+ abcXYZ\n");
        for (int nCase = 0; nCase < 150; ++nCase) {
            QString strText;
            const int nLength = int(random() % 24);
            for (int i = 0; i < nLength; ++i)
                strText += strAlphabet[int(random() % strAlphabet.size())];
            const QRect rectCell(int(random() % 60), int(random() % 40), int(random() % 90), int(random() % 50));
            const QRect rectClip(int(random() % 80), 0, int(random() % 160), 120);
            g_settings.Table.logfontResource.lfHeight = -int(6 + random() % 20);
            QImage image = MakePainterCanvas(160, 120);
            {
                CDC dc(&image);
                const bool bBold = random() % 2 == 0;
                const bool bUnderline = random() % 2 == 0;
                CCalendar::DrawCellText(dc, RECT{rectClip.left(), rectClip.top(), rectClip.left() + rectClip.width(), 120},
                                        RECT{rectCell.left(), rectCell.top(), rectCell.left() + rectCell.width(),
                                             rectCell.top() + rectCell.height()},
                                        strText, 0, bBold, bUnderline);
            }
            // The independent check: no ink outside the visible part of the cell.
            const QRect rectVisible = rectCell.intersected(rectClip);
            const std::string strName = "cell text " + std::to_string(nCase);
            VELM_ASSERT_PAINT(image, strName.c_str(), CountInkOutside(image, rectVisible) == 0);
        }
    }

    void testLeastCellLengths()
    {
        // The cell lengths the walk steps by: 3640, 364, 168, 84, 27 and 6 days, one day,
        // 8 hours, one hour, 10 minutes.
        static const struct {
            int nLevel;
            int nRows;
            qint64 nLength;
        } cases[] = {
            {0, 1, 314496000}, {3, 1, 314496000}, {4, 1, 31449600}, {9, 1, 31449600}, {10, 1, 2332800},
            {12, 1, 2332800},  {13, 1, 86400},    {21, 1, 86400},    {0, 2, 31449600}, {4, 2, 2332800},
            {10, 2, 86400},    {16, 2, 28800},    {19, 2, 3600},     {0, 3, 14515200}, {1, 3, 7257600},
            {4, 3, 2332800},   {7, 3, 518400},    {10, 3, 86400},    {13, 3, 28800},   {16, 3, 3600},
            {19, 3, 600},      {21, 3, 600},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE("level " + std::to_string(c.nLevel) + ", rows " + std::to_string(c.nRows),
                                         c.nLength, CScaleCells::GetLeastCellLength(c.nLevel, c.nRows));
    }

    void testGeneratedCellWalkFollowsTheScale()
    {
        // Every cell of the walk is a cell of the scale itself: the plain walk of the
        // configuration (next boundary after the previous one) gives the same boundaries,
        // and no cell is shorter than the least length.
        CConfig config;
        std::mt19937 random(99);
        for (int nCase = 0; nCase < 200; ++nCase) {
            config.m_nScalePosTime = int(random() % 22);
            const qint64 nLeast = CScaleCells::GetLeastCellLength(config.m_nScalePosTime, config.m_nScaleRows);
            const CScaleCells cells(config);
            const qint64 tStart = qint64(random() % 2000000000) - 1000000000;
            qint64 t = cells.GetPrev(tStart);
            qint64 u = cells.GetNext(tStart);
            qint64 tPlain = u;
            for (int i = 0; i < 30; ++i) {
                const qint64 tNext = cells.GetNextEnd(u);
                tPlain = config.GetNextScaleTime(tPlain + 1, -1);
                const std::string strName = "level " + std::to_string(config.m_nScalePosTime) + " from " +
                                            std::to_string(tStart) + " cell " + std::to_string(i);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, tPlain, tNext);
                CPPUNIT_ASSERT_MESSAGE(strName, tNext - u >= nLeast);
                t = u;
                u = tNext;
            }
            CPPUNIT_ASSERT(t < u);
        }
    }

    void testVarianceCellTexts()
    {
        static const struct {
            const char* pszName;
            double b;
            double c;
            int nView;
            const char* pszText;
        } cases[] = {
            {"baseline 8, current 0, both values", 8, 0, 0, "8\n-"},
            {"baseline 8, current 0, difference", 8, 0, 1, "8\n-8"},
            {"equal values: one line", 5, 5, 0, "5"},
            {"equal values with difference view", 5, 5, 1, "5"},
            {"new work: dash and plus", 0, 3, 1, "-\n+3"},
            {"both non-zero", 2.5, 4, 0, "2.5\n4"},
            {"another analysis view: no text", 2, 4, 2, ""},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, QString::fromUtf8(c.pszText),
                                         CVarianceText::Format(c.b, c.c, c.nView));
    }

    void testVarianceCellsAndBackgrounds()
    {
        CPainterSettings settings;
        CModelFixture fx;
        CConfig& config = *fx.Root()->GetConfig();
        config.m_nScalePosTime = 10; // day cells, 32 pixels
        config.m_nScalePosVolume = 1; // efforts in hours
        const qint64 tOrigin = July2024(1);
        // Day 1: 8 h planned, 8 h now; day 2: 8 h planned, none now; day 3: none planned, 4 h
        // now; day 4: nothing at all.
        CCurveTask* pTask = AddCurveTask(fx, 11, July2024(1) + 8 * nHour, July2024(4));
        pTask->m_nRow = 0;
        pTask->m_listPlan = {{July2024(1) + 8 * nHour, 1.0},
                             {July2024(1) + 16 * nHour, 0.0},
                             {July2024(2) + 8 * nHour, 1.0},
                             {July2024(2) + 16 * nHour, 0.0}};
        pTask->m_listCurrent = {{July2024(1) + 8 * nHour, 1.0}, {July2024(1) + 16 * nHour, 0.0},
                                {July2024(3) + 8 * nHour, 0.5}, {July2024(3) + 16 * nHour, 0.0}};
        const int nRow = config.GetRowHeight(16);
        CControlConfig layout;
        layout.m_nAnalysisView = 0;
        CRecordingDC dc;
        pTask->DrawVarianceValues(dc, QPoint(), RECT{0, 0, int(7 * nDay), 200}, 16, tOrigin, layout, false);
        const auto fill = [&](int x1, COLORREF colour) {
            return QStringLiteral("FillSolidRect([%1,0,%2,%3],%4)")
                .arg(x1 + 1)
                .arg(x1 + 32)
                .arg(nRow - 1)
                .arg(CRecordingDC::FormatColour(colour));
        };
        CPPUNIT_ASSERT_EQUAL((QStringList{fill(0, g_settings.colorrefBGResourceEmployee),
                                          fill(32, g_settings.colorrefDifferenz), fill(64, g_settings.colorrefBGWarning)}),
                             dc.GetCalls(QStringLiteral("FillSolidRect")));
        QStringList listTexts;
        for (const QString& strCall : dc.GetCalls(QStringLiteral("TextOut")))
            listTexts << strCall.section(QLatin1Char('"'), 1, 1);
        CPPUNIT_ASSERT_EQUAL((QStringList{QStringLiteral("8"), QStringLiteral("8"), QStringLiteral("-"),
                                          QStringLiteral("-"), QStringLiteral("4")}),
                             listTexts);

        // A task removed since the baseline: its whole demand against nothing, on
        // colorrefDifferenz over "-".
        dc.ClearCalls();
        pTask->DrawVarianceValues(dc, QPoint(), RECT{0, 0, int(7 * nDay), 200}, 16, tOrigin, layout, true);
        CPPUNIT_ASSERT_EQUAL((QStringList{fill(0, g_settings.colorrefDifferenz), fill(64, g_settings.colorrefDifferenz)}),
                             dc.GetCalls(QStringLiteral("FillSolidRect")));
    }

    void testLinkRangeWithANoDelayLink()
    {
        CPainterSettings settings;
        CModelFixture fx;
        CConfig& config = *fx.Root()->GetConfig();
        config.m_nScalePosTime = 9; // 3600 seconds per pixel
        const qint64 tOrigin = July2024(1);
        CTask* pA = fx.AddTask(fx.Root(), 11, July2024(1) + 8 * nHour, 16 * nHour);
        CTask* pB = fx.AddTask(fx.Root(), 12, July2024(3) + 8 * nHour, 8 * nHour);
        fx.AddLink(pA, pB, 1);
        pB->m_nRow = 0;
        CRecordingDC dc;
        pB->DrawLinkRange(dc, QPoint(), RECT{0, 0, int(7 * nDay), 200}, 4, tOrigin);
        // Row height 20: the line 3 pixels above the band's bottom, ticks 5 pixels high. The
        // start side runs from the finish back to one pixel before the start.
        const int xStart = int((pB->m_timeStart - tOrigin) / 3600);
        const int xFinish = int((pB->m_timeFinish - tOrigin) / 3600);
        CPPUNIT_ASSERT_EQUAL((QStringList{QStringLiteral("MoveTo(%1,17)").arg(xFinish),
                                          QStringLiteral("MoveTo(%1,17)").arg(xStart - 1)}),
                             dc.GetCalls(QStringLiteral("MoveTo")));
        CPPUNIT_ASSERT_EQUAL((QStringList{QStringLiteral("LineTo(%1,17) pen=0/1/#000000").arg(xStart - 1),
                                          QStringLiteral("LineTo(%1,12) pen=0/1/#000000").arg(xStart - 1)}),
                             dc.GetCalls(QStringLiteral("LineTo")));
        // A pack, a row-less task and the Gantt view draw nothing.
        dc.ClearCalls();
        pB->DrawLinkRange(dc, QPoint(), RECT{0, 0, int(7 * nDay), 200}, 2, tOrigin);
        pA->DrawLinkRange(dc, QPoint(), RECT{0, 0, int(7 * nDay), 200}, 4, tOrigin);
        CPPUNIT_ASSERT_EQUAL(QStringList(), dc.GetCalls());
    }

    void testTableValuesLeaveCellsWithoutDemandEmpty()
    {
        CPainterSettings settings;
        CModelFixture fx;
        CConfig& config = *fx.Root()->GetConfig();
        config.m_nScalePosTime = 10;
        config.m_nScalePosVolume = 1;
        const qint64 tOrigin = July2024(1);
        // Friday 08:00 to Monday 16:00: Saturday and Sunday hold no work.
        CCurveTask* pTask = AddCurveTask(fx, 11, July2024(5) + 8 * nHour, July2024(8) + 16 * nHour);
        pTask->m_listCurrent = {{July2024(5) + 8 * nHour, 1.0},
                                {July2024(5) + 16 * nHour, 0.0},
                                {July2024(8) + 8 * nHour, 1.0},
                                {July2024(8) + 16 * nHour, 0.0}};
        pTask->m_nRow = 1;
        CRecordingDC dc;
        pTask->DrawTableValues(dc, QPoint(), RECT{0, 0, int(14 * nDay), 200}, 4, tOrigin, nullptr);
        QStringList listTexts;
        for (const QString& strCall : dc.GetCalls(QStringLiteral("IntersectClipRect")))
            listTexts << strCall;
        // Cells of 5 and 8 July only (x 128 and 224), each 31 pixels wide in row 1.
        CPPUNIT_ASSERT_EQUAL((QStringList{QStringLiteral("IntersectClipRect([128,20,159,40])"),
                                          QStringLiteral("IntersectClipRect([224,20,255,40])")}),
                             listTexts);
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), dc.GetCalls(QStringLiteral("FillSolidRect")).size());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCellPaintersTest, "Draw");
