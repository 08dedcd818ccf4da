// The value ruler of the lower pane: tick steps, labels that never overlap, and the legend
// rows of the load and cost charts in the views that show them.
#include "views/RulerCtrl.h"
#include "foundation/ResourceStrings.h"
#include "tests/views/LowerChartFixture.h"
#include "tests/views/TableViewFixture.h"
#include "views/ChartCtrl.h"
#include "views/CostCtrl.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>

namespace
{
// The ticks a ruler of height H writes: the values of its labels (bands ordered bottom up).
QList<CChartRecordingDC::SText> Labels(CRulerCtrl& ruler, int W, int H)
{
    ruler.m_nWidth = W;
    ruler.m_nHeight = H;
    CChartRecordingDC dc;
    ruler.Draw(dc, QPoint(0, 0), QRect(0, 0, W, H));
    return dc.m_texts;
}

bool HasText(const QList<CChartRecordingDC::SText>& texts, unsigned nId)
{
    for (const auto& text : texts) {
        if (text.strText == LoadResourceString(nId))
            return true;
    }
    return false;
}
} // namespace

class CRulerCtrlTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRulerCtrlTest);
    CPPUNIT_TEST(testTickSteps);
    CPPUNIT_TEST(testTickLabels);
    CPPUNIT_TEST(testLabelsNeverOverlapGenerated);
    CPPUNIT_TEST(testLegendFollowsView);
    CPPUNIT_TEST(testNarrowRulerHasNoLegend);
    CPPUNIT_TEST_SUITE_END();

public:
    void testTickSteps()
    {
        struct {
            double dMax;
            double dStep;
            double dPower;
        } const cases[] = {{95, 10, 10}, {100, 20, 10}, {0, 1, 1},        {9, 1, 1},
                           {10, 2, 1},   {49, 5, 1},    {4999, 500, 100}, {5000, 1000, 1000}};
        for (const auto& c : cases) {
            double dPower = 0;
            CPPUNIT_ASSERT_DOUBLES_EQUAL(c.dStep, CRulerCtrl::ChooseTickStep(c.dMax, &dPower), 1e-9);
            CPPUNIT_ASSERT_DOUBLES_EQUAL(c.dPower, dPower, 1e-9);
        }
    }

    // A ruler at 1 unit per pixel with step 20 on 100 pixels: ticks 20, 40, 60, 80 and 100 at
    // y 80, 60, 40, 20, 0 with their two-decimal values and the unit.
    void testTickLabels()
    {
        CRulerCtrl ruler(11);
        ruler.SetValueRange(100, 100);
        ruler.SetScale(1.0);
        ruler.SetUnitText(QStringLiteral("EUR "));
        const auto labels = Labels(ruler, 200, 100);
        QStringList texts;
        for (const auto& label : labels) {
            texts << label.strText;
            const int y = (label.rect.top() + label.rect.bottom() + 1) / 2;
            const double v = label.strText.section(u' ', 0, 0).toDouble();
            CPPUNIT_ASSERT(std::abs(y - (100 - v)) <= 1);
        }
        CPPUNIT_ASSERT(texts.contains(QStringLiteral("20.00 EUR ")));
        CPPUNIT_ASSERT(texts.contains(QStringLiteral("80.00 EUR ")));
        CPPUNIT_ASSERT(!texts.contains(QStringLiteral("120.00 EUR ")));
    }

    // Random heights and maxima: no two labels overlap, all lie in the pane, and every tick
    // left out would have overlapped the label below it.
    void testLabelsNeverOverlapGenerated()
    {
        std::mt19937 rng(4711);
        std::uniform_real_distribution<double> dMaximum(0.0, 5000.0);
        std::uniform_int_distribution<int> nHeight(20, 400);
        for (int n = 0; n < 200; ++n) {
            CRulerCtrl ruler(10);
            const double dMax = dMaximum(rng);
            const int H = nHeight(rng);
            ruler.SetValueRange(dMax, H);
            ruler.SetScale(CChartCtrl::ChooseScale(dMax, H, 1.0));
            const auto labels = Labels(ruler, 150, H);
            for (qsizetype i = 0; i < labels.size(); ++i) {
                CPPUNIT_ASSERT(labels[i].rect.bottom() <= H + labels[i].rect.height());
                for (qsizetype j = i + 1; j < labels.size(); ++j)
                    CPPUNIT_ASSERT(!labels[i].rect.intersects(labels[j].rect));
            }
            // Between two written labels no third one would have fitted: a skipped tick's band
            // meets the band below it.
            if (labels.isEmpty())
                continue;
            const double dStep = ruler.GetTickStep();
            const double dScale = ruler.GetScale();
            int nBelowTop = H - labels[0].rect.height() / 2;
            qsizetype nNext = 0;
            for (int k = 1; k < 10000; ++k) {
                const int y = int(H - k * dStep / dScale);
                const QString strText = ruler.FormatTick(k * dStep);
                const bool bWritten = nNext < labels.size() && labels[nNext].strText == strText;
                const int h = labels[0].rect.height() / 2;
                if (bWritten) {
                    CPPUNIT_ASSERT(y + h < nBelowTop);
                    nBelowTop = y - h;
                    ++nNext;
                } else if (y - h >= 0) {
                    CPPUNIT_ASSERT(y + h >= nBelowTop);
                }
                if (y <= 0)
                    break;
            }
            CPPUNIT_ASSERT_EQUAL(labels.size(), nNext);
        }
    }

    // The legend rows of the lower-left ruler follow the list's view type and the lower chart.
    void testLegendFollowsView()
    {
        struct {
            int nView;
            int nLower;
            bool bDrawAll;
            QList<unsigned> shown;
            QList<unsigned> absent;
        } const cases[] = {
            {6, 10, false, {26013, 26017}, {26018, 26010}},
            {6, 10, true, {26013, 26017, 26018}, {26010}},
            {4, 10, false, {26013}, {26017, 26018}},
            {12, 10, false, {26015, 26017, 26016, 26014, 26018}, {26013}},
            {6, 11, false, {26012, 26010, 26011}, {26013}},
        };
        for (const auto& c : cases) {
            CTableViewFixture fx(c.nView);
            g_settings.bDrawChartAll = c.bDrawAll;
            fx.Layout()->m_typeControlAdd = c.nLower;
            fx.Layout()->m_nHeightBottom = 200;
            CTask* pTask = fx.AddTask(11, 1, 8, 8);
            fx.Assign(pTask, 2, 1101, 8);
            fx.Build({2});
            fx.Open();
            auto* pRuler = dynamic_cast<CRulerCtrl*>(fx.pWnd->GetLowerLeftCtrl());
            CPPUNIT_ASSERT(pRuler);
            CPPUNIT_ASSERT(fx.pWnd->GetLowerChartCtrl());
            pRuler->m_nWidth = fx.Layout()->m_nWidthLeft;
            pRuler->m_nHeight = pRuler->height();
            CChartRecordingDC dc;
            pRuler->Draw(dc, QPoint(0, 0), pRuler->rect());
            for (const unsigned nId : c.shown)
                CPPUNIT_ASSERT_MESSAGE(std::to_string(c.nView) + " " + std::to_string(nId), HasText(dc.m_texts, nId));
            for (const unsigned nId : c.absent)
                CPPUNIT_ASSERT_MESSAGE(std::to_string(c.nView) + " " + std::to_string(nId), !HasText(dc.m_texts, nId));
        }
    }

    // While the splitter is dragged the ruler is narrower than the list: ticks, no legend.
    void testNarrowRulerHasNoLegend()
    {
        CTableViewFixture fx(6);
        fx.Layout()->m_typeControlAdd = 10;
        fx.Layout()->m_nHeightBottom = 200;
        CTask* pTask = fx.AddTask(11, 1, 8, 8);
        fx.Assign(pTask, 2, 1101, 8);
        fx.Build({2});
        fx.Open();
        auto* pRuler = dynamic_cast<CRulerCtrl*>(fx.pWnd->GetLowerLeftCtrl());
        CPPUNIT_ASSERT(pRuler);
        pRuler->m_nWidth = fx.Layout()->m_nWidthLeft - 40;
        pRuler->m_nHeight = 200;
        CChartRecordingDC dc;
        pRuler->Draw(dc, QPoint(0, 0), QRect(0, 0, pRuler->m_nWidth, 200));
        CPPUNIT_ASSERT(!dc.m_texts.isEmpty());
        CPPUNIT_ASSERT(!HasText(dc.m_texts, 26013));
        CPPUNIT_ASSERT(!HasText(dc.m_texts, 26017));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRulerCtrlTest, "Panes");
