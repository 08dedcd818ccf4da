// The load chart of the lower pane: its value scale, the curves it builds from the capacity
// data of a small project on the fixture pool (1 July 2024 is a Monday; the standard
// calendar works 08-12 and 13-17) and where it paints them.
#include "BaseCalss/capacity/ResourceInfo.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "tests/views/LowerChartFixture.h"
#include "tests/views/TableViewFixture.h"
#include "views/ChartCtrl.h"
#include "views/CostCtrl.h"
#include "views/RulerCtrl.h"

#include <QImage>
#include <QPainter>
#include <cppunit/extensions/HelperMacros.h>

#include <QSet>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

namespace
{
QRgb Rgb(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The topmost row of the column whose pixel has the colour; -1 for none.
int TopOf(const QImage& image, int x, COLORREF colour)
{
    for (int y = 0; y < image.height(); ++y) {
        if ((image.pixel(x, y) & 0xFFFFFF) == (Rgb(colour) & 0xFFFFFF))
            return y;
    }
    return -1;
}

QImage Paint(CChartCtrl& chart)
{
    QImage image(chart.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CDC dc(&painter);
        chart.Draw(dc, chart.GetScrollPosition(), chart.rect());
    }
    return image;
}

CResourceInfo* EntryOf(CTableViewFixture& fx, int nId)
{
    for (CResourceInfo* pInfo : *fx.base.m_pResourceInfos) {
        if (pInfo->m_nResourceId == nId)
            return pInfo;
    }
    return nullptr;
}

// A view with the load chart below it; the window's lower pane reloaded.
CChartCtrl& OpenLoad(CTableViewFixture& fx, const QList<int>& levels)
{
    g_settings.bDraw3D = false;
    g_settings.bDrawRulerMap = false;
    g_settings.bDrawMaxQuantity = false;
    fx.Build(levels);
    fx.Layout()->m_typeControlAdd = 10;
    fx.Layout()->m_nHeightBottom = 200;
    fx.Open();
    auto* pChart = dynamic_cast<CChartCtrl*>(fx.pWnd->GetLowerChartCtrl());
    CPPUNIT_ASSERT(pChart);
    return *pChart;
}
} // namespace

class CLoadChartTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CLoadChartTest);
    CPPUNIT_TEST(testValueScales);
    CPPUNIT_TEST(testRulerTakesScale);
    CPPUNIT_TEST(testEmployeeAt150Percent);
    CPPUNIT_TEST(testStepAtTimePixel);
    CPPUNIT_TEST(testCapacityLineAboveLoad);
    CPPUNIT_TEST(testDrawnStepsGenerated);
    CPPUNIT_TEST(testStepsFilledInTheFillColourOnly);
    CPPUNIT_TEST(testAllCurveSumsTheEmployees);
    CPPUNIT_TEST(testPeakLabelsAlikeInPartialPaints);
    CPPUNIT_TEST_SUITE_END();

public:
    void testValueScales()
    {
        struct {
            double dMax;
            int nHeight;
            double dScale;
        } const load[] = {{0, 100, 10.0 / 90},
                          {10, 100, 15.0 / 90},
                          {9.9, 100, 10.0 / 90},
                          {95, 90, 100.0 / 81},
                          {1234, 200, 1500.0 / 180}},
                cost[] = {{4, 90, 5.0 / 81}, {0, 90, 5.0 / 81}, {5, 90, 10.0 / 81}, {95, 90, 100.0 / 81}};
        for (const auto& c : load)
            CPPUNIT_ASSERT_DOUBLES_EQUAL(c.dScale, CChartCtrl::ChooseScale(c.dMax, c.nHeight, 7.0), 1e-12);
        for (const auto& c : cost)
            CPPUNIT_ASSERT_DOUBLES_EQUAL(c.dScale, CCostCtrl::ChooseScale(c.dMax, c.nHeight, 7.0), 1e-12);
        // No height: the previous scale stays; beyond 90 x 10^9 the maximum itself.
        CPPUNIT_ASSERT_DOUBLES_EQUAL(7.0, CChartCtrl::ChooseScale(10, 0, 7.0), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(7.0, CCostCtrl::ChooseScale(10, -5, 7.0), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1e12 / 90, CChartCtrl::ChooseScale(1e12, 100, 7.0), 1e-3);
    }

    void testRulerTakesScale()
    {
        CRulerCtrl ruler(10);
        CChartCtrl chart;
        chart.SetRuler(&ruler);
        ruler.SetValueRange(10, 100);
        chart.SetValueRange(10, 100);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(15.0 / 90, ruler.GetScale(), 1e-12);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(2.0, ruler.GetTickStep(), 1e-12);
        CPPUNIT_ASSERT_EQUAL(chart.GetContextMenuIndex(), ruler.GetContextMenuIndex());
    }

    // Employee 1201 (early shift 06-14) at 150 % for a day, efficiency 1: the demand area
    // reaches 1, the hiring colour shows from 1 to 1.5 above it.
    void testEmployeeAt150Percent()
    {
        CTableViewFixture fx(6);
        CTask* pTask = fx.AddTask(11, 3, 6, 8);
        AddTestAssignment(pTask, 2, 1201, 12 * 3600, 1.5);
        CChartCtrl& chart = OpenLoad(fx, {2});
        fx.base.m_pResourceInfo = EntryOf(fx, 1201);
        CPPUNIT_ASSERT(fx.base.m_pResourceInfo);
        fx.pWnd->ReloadLowerPane();
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.5, CChartCtrl::GetCurvePeak(chart.GetHiring()), 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(1.0, CChartCtrl::GetCurvePeak(chart.GetDemand()), 1e-9);
        CPPUNIT_ASSERT(chart.GetValueRange() >= 1.5);

        const QImage image = Paint(chart);
        const int x = chart.TimeToPixelX(July2024(3) + 10 * 3600);
        CPPUNIT_ASSERT(x >= 0 && x < image.width());
        const int yHiring = TopOf(image, x, g_settings.colorrefChartHiring);
        const int yDemand = TopOf(image, x, g_settings.colorrefChartDemand);
        CPPUNIT_ASSERT(yHiring >= 0 && yDemand >= 0);
        CPPUNIT_ASSERT(yHiring < yDemand);
        // The levels stand where the scale puts 1.5 and 1.
        const int nBottom = chart.height();
        CPPUNIT_ASSERT_EQUAL(nBottom - int(1.5 / chart.GetScale()), yHiring);
        CPPUNIT_ASSERT_EQUAL(nBottom - int(1.0 / chart.GetScale()), yDemand);
    }

    // A step of the curve begins at the pixel of its time.
    void testStepAtTimePixel()
    {
        CTableViewFixture fx(6);
        CTask* pTask = fx.AddTask(11, 3, 8, 4);
        fx.Assign(pTask, 2, 1201, 4);
        CChartCtrl& chart = OpenLoad(fx, {2});
        CChartRecordingDC dc;
        chart.Draw(dc, chart.GetScrollPosition(), chart.rect());
        const int x = chart.TimeToPixelX(July2024(3) + 8 * 3600);
        bool bFound = false;
        for (const auto& fill : dc.m_fills) {
            if (fill.colour == g_settings.colorrefChartDemand) {
                CPPUNIT_ASSERT_EQUAL(x, fill.rect.left());
                bFound = true;
            }
        }
        CPPUNIT_ASSERT(bFound);
    }

    // The maximum-quantity labels over a day at 150 %: a paint in two clip halves, split at
    // many points (inside cells and inside labels), gives the label pixels of the whole paint.
    void testPeakLabelsAlikeInPartialPaints()
    {
        CTableViewFixture fx(6);
        CTask* pTask = fx.AddTask(11, 3, 6, 8);
        AddTestAssignment(pTask, 2, 1201, 12 * 3600, 1.5);
        CChartCtrl& chart = OpenLoad(fx, {2});
        g_settings.bDrawMaxQuantity = true;
        fx.base.m_pResourceInfo = EntryOf(fx, 1201);
        fx.pWnd->ReloadLowerPane();
        const auto paint = [&chart](const QList<QRect>& clips) {
            QImage image(chart.size(), QImage::Format_RGB32);
            image.fill(Qt::white);
            for (const QRect& rectClip : clips) {
                QPainter painter(&image);
                painter.setClipRect(rectClip);
                CDC dc(&painter);
                chart.Draw(dc, chart.GetScrollPosition(), rectClip);
            }
            return image;
        };
        // The label pixels of a paint: those the labels change, with their colour.
        const auto labels = [&paint](const QList<QRect>& clips) {
            g_settings.bDrawMaxQuantity = false;
            const QImage plain = paint(clips);
            g_settings.bDrawMaxQuantity = true;
            QImage image = paint(clips);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (image.pixel(x, y) == plain.pixel(x, y))
                        image.setPixel(x, y, qRgb(1, 2, 3));
                }
            }
            return image;
        };
        QImage none(chart.size(), QImage::Format_RGB32);
        none.fill(qRgb(1, 2, 3));
        const QImage whole = labels({chart.rect()});
        CPPUNIT_ASSERT_MESSAGE("labels drawn", whole != none);
        const int x0 = std::max(0, chart.TimeToPixelX(July2024(3)) - 40);
        const int x1 = std::min(chart.width() - 1, chart.TimeToPixelX(July2024(4)) + 40);
        CPPUNIT_ASSERT(x0 < x1);
        for (int x = x0; x <= x1; x += 3) {
            const QRect left(0, 0, x, chart.height());
            const QRect right(x, 0, chart.width() - x, chart.height());
            CPPUNIT_ASSERT_MESSAGE("split at " + std::to_string(x), whole == labels({left, right}));
        }
        g_settings.bDrawMaxQuantity = false;
    }

    // Capacity view of the employee roles: the role demands half an employee while its
    // members give it a whole one, so the capacity line stands above the load.
    void testCapacityLineAboveLoad()
    {
        CTableViewFixture fx(12);
        fx.Layout()->m_bShowItemCapacity = 1;
        CTask* pTask = fx.AddTask(11, 2, 8, 8);
        AddTestAssignment(pTask, 0, 11001, 4 * 3600, 0.5);
        CChartCtrl& chart = OpenLoad(fx, {0});
        const qint64 tFrom = July2024(2) + 8 * 3600;
        const qint64 tTo = July2024(2) + 16 * 3600;
        CPPUNIT_ASSERT(chart.GetCapacity().GetPeak(tFrom, tTo) > chart.GetOverflow().GetPeak(tFrom, tTo));
        const QImage image = Paint(chart);
        const int x = chart.TimeToPixelX(July2024(2) + 10 * 3600);
        const int yOffer = TopOf(image, x, g_settings.colorrefChartOffer);
        int yLoad = image.height();
        for (const COLORREF c :
             {g_settings.colorrefChartOverflow, g_settings.colorrefChartHiring, g_settings.colorrefChartDemand}) {
            const int y = TopOf(image, x, c);
            if (y >= 0)
                yLoad = std::min(yLoad, y);
        }
        CPPUNIT_ASSERT(yOffer >= 0);
        CPPUNIT_ASSERT(yOffer < yLoad);
    }

    // Random step functions drawn pixel-aligned: each column's fill reaches the height of the
    // highest value in force in that column, evaluated plainly from the generated steps.
    void testDrawnStepsGenerated()
    {
        CConfig config;
        config.m_nScalePosTime = 11;
        const double s = CConfig::GetSecondsPerPixel(11);
        const qint64 tOrigin = 1000000;
        std::mt19937 rng(1234);
        std::uniform_int_distribution<int> nWidth(1, 12);
        std::uniform_int_distribution<int> nValue(0, 6);
        for (int n = 0; n < 50; ++n) {
            // Steps on whole pixels: (start pixel, value) until the last one at 0.
            std::vector<std::pair<int, double>> steps;
            int x = nWidth(rng);
            while (x < 300) {
                steps.emplace_back(x, nValue(rng) * 0.5);
                x += nWidth(rng);
            }
            steps.emplace_back(x, 0.0);
            CResourceQuantitys curve;
            for (const auto& [px, v] : steps)
                curve.AddTail(tOrigin + qint64(std::ceil(px * s)), v);
            const double dScale = 0.05;
            const int nBottom = 200;
            QImage image(320, nBottom, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                CDC dc(&painter);
                RECT clip;
                clip.left = 0;
                clip.top = 0;
                clip.right = int(320 * s);
                clip.bottom = nBottom;
                curve.Draw(dc, QPoint(0, 0), clip, config, tOrigin, 0, nBottom, 0x000000, 0x000000, dScale);
            }
            // The plain evaluation: the value of the step holding the column, and of the step
            // ending at it (a step is filled up to its end pixel inclusive).
            const auto valueAt = [&steps](int px) {
                double v = 0;
                for (const auto& step : steps) {
                    if (step.first <= px)
                        v = step.second;
                }
                return v;
            };
            for (int col = 0; col < 310; ++col) {
                double v = valueAt(col);
                for (size_t i = 1; i < steps.size(); ++i) {
                    if (steps[i].first == col)
                        v = std::max(v, steps[i - 1].second);
                }
                const int nExpected = v > 0 ? std::max(0, nBottom - int(v / dScale)) : -1;
                CPPUNIT_ASSERT_EQUAL_MESSAGE("case " + std::to_string(n) + " column " + std::to_string(col), nExpected,
                                             TopOf(image, col, 0x000000));
            }
        }
    }

    // A step of value 2 from pixel 10 to pixel 20 in a band from row 20 to row 100: with the
    // value scale 0.125 it stands 16 rows high, without a scale (0) it fills the whole band;
    // either way in the fill colour alone, whatever the pen's colour.
    void testStepsFilledInTheFillColourOnly()
    {
        CConfig config;
        config.m_nScalePosTime = 11;
        const double s = CConfig::GetSecondsPerPixel(11);
        const qint64 tOrigin = 1000000;
        CResourceQuantitys curve;
        curve.AddTail(tOrigin + qint64(10 * s), 2.0);
        curve.AddTail(tOrigin + qint64(20 * s), 0.0);
        const COLORREF colourPen = 0x0000FF;
        const COLORREF colourFill = 0x00FF00;
        struct SCase {
            const char* pszName;
            double dScale;
            int nTopRow; // first filled row of the step's columns
        };
        static const SCase cases[] = {{"scale 0.125", 0.125, 84}, {"no scale", 0.0, 20}};
        for (const SCase& c : cases) {
            QImage image(40, 110, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                CDC dc(&painter);
                RECT clip;
                clip.left = 0;
                clip.top = 0;
                clip.right = int(40 * s);
                clip.bottom = 110;
                curve.Draw(dc, QPoint(0, 0), clip, config, tOrigin, 20, 100, colourPen, colourFill, c.dScale);
            }
            for (int x = 0; x < image.width(); ++x) {
                for (int y = 0; y < image.height(); ++y) {
                    const bool bStep = x >= 10 && x <= 20 && y >= c.nTopRow && y < 100;
                    const QRgb expected = bStep ? Rgb(colourFill) : qRgb(255, 255, 255);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " at " + std::to_string(x) + "," +
                                                     std::to_string(y),
                                                 expected & 0xFFFFFF, image.pixel(x, y) & 0xFFFFFF);
                }
            }
        }
    }

    // The employee table without a selection: the all curve is the pool's employees' working
    // time summed, one curve per employee block, at every time as the plain sum of each
    // employee's own availability; it never exceeds the number of blocks.
    void testAllCurveSumsTheEmployees()
    {
        CTableViewFixture fx(6);
        g_settings.bDrawChartAll = true;
        CTask* pTask = fx.AddTask(11, 2, 8, 8);
        fx.Assign(pTask, 2, 1101, 8);
        CChartCtrl& chart = OpenLoad(fx, {2});
        fx.base.m_pResourceInfo = nullptr;
        fx.base.m_pResourceNode = nullptr;
        fx.pWnd->ReloadLowerPane();
        const CResourceQuantitys& all = chart.GetAll();
        CPPUNIT_ASSERT(!all.IsEmpty());

        CResourceReference* pPool = fx.model.Pool();
        CResourceFilter filter;
        pPool->AddKindToFilter(2, filter);
        const int nStep = pPool->m_nStep[2] > 0 ? pPool->m_nStep[2] : 1;
        QList<int> ids;
        for (const auto& entry : filter.GetMapResources(2))
            ids.append(entry.key);
        std::sort(ids.begin(), ids.end());
        QSet<int> blocks;
        std::vector<std::unique_ptr<CResourceQuantitys>> each;
        // The chart's period: the pack's start to its last finish, each down to the time step.
        const qint64 nTimeStep = std::max<qint64>(1, fx.Root()->m_config.Get().m_nStepTime);
        qint64 tFrom = fx.Root()->GetStartTime();
        qint64 tTo = fx.Root()->GetLastFinishTime();
        tFrom -= ((tFrom % nTimeStep) + nTimeStep) % nTimeStep;
        tTo -= ((tTo % nTimeStep) + nTimeStep) % nTimeStep;
        const int nCalendar = fx.Root()->GetCalendarId(true);
        for (const int nId : ids) {
            if (blocks.contains(nId - nId % nStep))
                continue;
            blocks.insert(nId - nId % nStep);
            each.push_back(std::make_unique<CResourceQuantitys>());
            pPool->GetResourceAvailability(*each.back(), nCalendar, 2, nId, tFrom, tTo);
        }
        CPPUNIT_ASSERT(blocks.size() >= 2);
        CPPUNIT_ASSERT(CChartCtrl::GetCurvePeak(all) <= double(blocks.size()));
        CPPUNIT_ASSERT(CChartCtrl::GetCurvePeak(all) >= 1.0);
        for (const CResourceQuantity* p = all.GetFirst(); p; p = p->m_pNext) {
            for (const qint64 t : {p->m_nTime, p->m_pNext ? (p->m_nTime + p->m_pNext->m_nTime) / 2 : p->m_nTime}) {
                double dSum = 0;
                for (const auto& pCurve : each)
                    dSum += pCurve->GetValueAt(t);
                CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(std::to_string(t), dSum, all.GetValueAt(t), 1e-9);
            }
        }
        CPPUNIT_ASSERT(chart.GetValueRange() <= double(blocks.size()) + 1e-9);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CLoadChartTest, "Panes");
