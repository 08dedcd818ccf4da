#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/document/TimeLine.h"
#include "foundation/CivilTime.h"
#include "tests/ModelFixture.h"
#include "tests/draw/PainterFixture.h"
#include "tests/platform/WindowTestSupport.h"

#include <QPainter>

#include <limits>

namespace
{
constexpr qint64 nDay = 86400;
constexpr qint64 nHour = 3600;
constexpr int nWidth = 640;
constexpr int nHeight = 180;
constexpr qint64 tYear9999 = 253402300799; // 9999-12-31 23:59:59
// The pane starts on Friday 5 July 2024, so that every level shows a whole weekend.
const qint64 tOrigin = July2024(5);

// The fixture chart: rows of 20 pixels from the top; row 0 a labelled task, row 1 a task
// whose float runs to the 64-bit maximum, row 2 times outside availability up to the year
// 9999, row 3 an absence day, row 4 the value cells of a task's demand.
struct SChart {
    CModelFixture fx;
    CTask* pLabelled = nullptr;
    CTask* pFloat = nullptr;
    CCurveTask* pDemand = nullptr;
    CMapPeriods mapAbsences;

    SChart()
    {
        pLabelled = fx.AddTask(fx.Root(), 11, July2024(5) + 8 * nHour, 16 * nHour);
        pLabelled->m_nRow = 0;
        pLabelled->m_strTextPosition[2] = QStringLiteral("%name%");
        pLabelled->m_strTextPosition[4] = QStringLiteral("%name%");
        pFloat = fx.AddTask(fx.Root(), 12, July2024(8) + 8 * nHour, 8 * nHour);
        pFloat->m_nRow = 1;
        pFloat->m_timeEarliestStart = July2024(5);
        pFloat->m_timeLatestFinish = std::numeric_limits<qint64>::max();
        pDemand = AddCurveTask(fx, 13, July2024(8) + 8 * nHour, July2024(9) + 16 * nHour);
        pDemand->m_listCurrent = {{July2024(8) + 8 * nHour, 1.0}, {July2024(8) + 16 * nHour, 0.0},
                                  {July2024(9) + 8 * nHour, 1.0}, {July2024(9) + 16 * nHour, 0.0}};
        pDemand->m_nRow = 4;
        mapAbsences.AddRange(July2024(10), July2024(10), QStringLiteral("Leave"));
    }
};

enum ELayers { layerAll = 0, layerNoLabels = 1, layerNoCells = 2 };

// Paints the chart at a level; returns the rectangles of the labels written.
QList<QRect> PaintChart(SChart& chart, QImage& image, int nLevel, int nLayers)
{
    CConfig& config = *chart.fx.Root()->GetConfig();
    config.m_nScalePosTime = nLevel;
    config.m_nScalePosVolume = 1;
    const RECT rectClip{0, 0, int(nWidth * config.GetSecondsPerPixel()), nHeight};
    const QPoint pointScroll;
    QPainter painter(&image);
    CRecordingDC dc(&painter);
    CCalendar::DrawNonWorkingTime(dc, pointScroll, rectClip, config, nullptr, 2, 5, tOrigin, chart.fx.Calendar(), true,
                                  tOrigin - 30 * nDay);
    CTimeLine markerStart(CTimeLine::nKindStart, 10);
    markerStart.m_time = chart.pLabelled->m_timeStart;
    markerStart.Draw(dc, pointScroll, rectClip, config, 2, tOrigin);
    for (const qint64 t : {tYear9999, std::numeric_limits<qint64>::max()}) {
        CTimeLine marker(CTimeLine::nKindFinish, 10);
        marker.m_time = t;
        marker.Draw(dc, pointScroll, rectClip, config, 2, tOrigin);
    }
    CCalendar::DrawStopTime(dc, pointScroll, rectClip, config, 2, 2, July2024(6), tYear9999, false, tOrigin);
    chart.mapAbsences.DrawAbsences(dc, pointScroll, rectClip, config, 2, true, 3, false, tOrigin);
    chart.pFloat->DrawReserve(dc, pointScroll, rectClip, 2, tOrigin);
    QList<QRect> listLabels;
    if (nLayers != layerNoLabels) {
        dc.ClearCalls();
        chart.pLabelled->DrawTexts(dc, pointScroll, rectClip, 2, tOrigin);
        for (const QString& strCall : dc.GetCalls(QStringLiteral("DrawText"))) {
            const QStringList listEdges =
                strCall.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0).split(QLatin1Char(','));
            listLabels << QRect(QPoint(listEdges[0].toInt(), listEdges[1].toInt()),
                                QPoint(listEdges[2].toInt() - 1, listEdges[3].toInt() - 1));
        }
    }
    if (nLayers != layerNoCells)
        chart.pDemand->DrawTableValues(dc, pointScroll, rectClip, 4, tOrigin, nullptr);
    return listLabels;
}

QImage RenderChart(SChart& chart, int nLevel, int nLayers, QList<QRect>* pLabels = nullptr)
{
    QImage image = MakePainterCanvas(nWidth, nHeight);
    const QList<QRect> listLabels = PaintChart(chart, image, nLevel, nLayers);
    if (pLabels)
        *pLabels = listLabels;
    return image;
}

// Pixels that differ between two images and lie outside all the rectangles.
int CountDifferencesOutside(const QImage& a, const QImage& b, const QList<QRect>& listAllowed)
{
    int nCount = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y))
                continue;
            bool bAllowed = false;
            for (const QRect& rect : listAllowed)
                bAllowed = bAllowed || rect.contains(x, y);
            if (!bAllowed)
                ++nCount;
        }
    }
    return nCount;
}

bool IsWeekend(qint64 tDay)
{
    const int nWeekday = SplitModelTime(tDay).nWeekday;
    return nWeekday == 0 || nWeekday == 6;
}
} // namespace

class CRenderedChartTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRenderedChartTest);
    CPPUNIT_TEST(testChartAtThreeLevels);
    CPPUNIT_TEST_SUITE_END();

public:
    void testChartAtThreeLevels()
    {
        CPainterSettings settings;
        g_settings.Calendar.logpenNet = CDC::MakeLogPen(PS_SOLID, 1, 0xC0C0C0);
        g_settings.logpenReservePlus = CDC::MakeLogPen(PS_SOLID, 1, 0x008000);
        g_settings.logpenReserveMinus = CDC::MakeLogPen(PS_SOLID, 1, 0x008000);
        const QRgb rgbWeekend = ToRgb(g_settings.Calendar.colorrefWeekend);
        const QRgb rgbFinishPen = ToRgb(g_settings.Calendar.logpenFinishTime.lopnColor);
        const QRgb rgbStop = ToRgb(g_settings.Calendar.colorrefStop);
        const QRgb rgbReserve = ToRgb(0x008000);
        for (const int nLevel : {7, 10, 13}) {
            SChart chart;
            QList<QRect> listLabels;
            const QImage image = RenderChart(chart, nLevel, layerAll, &listLabels);
            const std::string strLevel = "level " + std::to_string(nLevel);
            SavePaintArtefact(image, QStringLiteral("chart-level-%1").arg(nLevel));
            const double dSeconds = chart.fx.Root()->GetConfig()->GetSecondsPerPixel();
            const auto x = [&](qint64 t) { return int(double(t - tOrigin) / dSeconds); };

            // Non-working days begin and end at the time-to-pixel of their midnights, +-1.
            const int yCalendar = 170;
            int nChecked = 0;
            for (qint64 tDay = tOrigin; x(tDay + nDay) <= nWidth; tDay += nDay) {
                if (!IsWeekend(tDay) || IsWeekend(tDay - nDay))
                    continue;
                const int xStart = x(tDay);
                const int xEnd = x(tDay + 2 * nDay); // Monday's midnight
                if (xEnd > nWidth)
                    continue;
                int xFirst = -1;
                int xLast = -1;
                for (int c = std::max(0, xStart - 3); c < std::min(nWidth, xEnd + 3); ++c) {
                    if (image.pixel(c, yCalendar) == rgbWeekend) {
                        xFirst = xFirst < 0 ? c : xFirst;
                        xLast = c;
                    }
                }
                const std::string strName = strLevel + ": weekend at x " + std::to_string(xStart);
                VELM_ASSERT_PAINT(image, strName.c_str(), std::abs(xFirst - xStart) <= 1);
                VELM_ASSERT_PAINT(image, strName.c_str(), std::abs(xLast + 1 - xEnd) <= 1);
                VELM_ASSERT_PAINT(image, strName.c_str(), image.pixel(xStart - 3, yCalendar) != rgbWeekend);
                ++nChecked;
            }
            CPPUNIT_ASSERT_MESSAGE(strLevel, nChecked > 0);

            // Far times clamp on their own side: no marker at the year 9999 or the 64-bit
            // maximum wraps into the pane; the float line to the 64-bit maximum reaches the
            // right edge; the row available until the year 9999 is shaded only before its start.
            int nFinishPen = 0;
            for (int yy = 0; yy < nHeight; ++yy)
                for (int xx = 0; xx < nWidth; ++xx)
                    nFinishPen += image.pixel(xx, yy) == rgbFinishPen ? 1 : 0;
            VELM_ASSERT_PAINT(image, (strLevel + ": no far marker").c_str(), nFinishPen == 0);
            for (int xx = 1; xx < nWidth; ++xx)
                VELM_ASSERT_PAINT(image, (strLevel + ": float line to the edge").c_str(),
                                  image.pixel(xx, 30) == rgbReserve);
            const int xAvailable = x(July2024(6));
            for (int xx = xAvailable + 2; xx < nWidth; ++xx)
                VELM_ASSERT_PAINT(image, (strLevel + ": no stop shading after the start").c_str(),
                                  image.pixel(xx, 50) != rgbStop);
            VELM_ASSERT_PAINT(image, (strLevel + ": stop shading before the start").c_str(),
                              image.pixel(xAvailable - 2, 50) == rgbStop);

            // Labels stay inside their rectangles and value texts inside their cells: what
            // the texts add to the picture lies within them.
            VELM_ASSERT_PAINT(image, (strLevel + ": labels written").c_str(), !listLabels.isEmpty());
            const QImage imageNoLabels = RenderChart(chart, nLevel, layerNoLabels);
            VELM_ASSERT_PAINT(image, (strLevel + ": labels inside their rectangles").c_str(),
                              CountDifferencesOutside(image, imageNoLabels, listLabels) == 0);
            const QImage imageNoCells = RenderChart(chart, nLevel, layerNoCells);
            const int nCellTop = 4 * 20;
            const QList<QRect> listCells{QRect(QPoint(x(July2024(8)), nCellTop), QPoint(x(July2024(10)) - 1, nCellTop + 19))};
            const QList<QRect> listWiderCells{
                QRect(QPoint(x(July2024(8)), nCellTop), QPoint(x(July2024(15)) - 1, nCellTop + 19))};
            VELM_ASSERT_PAINT(image, (strLevel + ": value texts drawn").c_str(),
                              CountDifferencesOutside(image, imageNoCells, {}) > 0);
            VELM_ASSERT_PAINT(image, (strLevel + ": value texts inside their cells").c_str(),
                              CountDifferencesOutside(image, imageNoCells, nLevel == 7 ? listWiderCells : listCells) == 0);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRenderedChartTest, "Draw");
