// The cost chart of the lower pane: category filters, end labels of planned and actual
// curves, and the arrangement of the labels.
#include "BaseCalss/calendar/PeriodCosts.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/NumberText.h"
#include "foundation/ResourceStrings.h"
#include "tests/views/LowerChartFixture.h"
#include "tests/views/TableViewFixture.h"
#include "views/CostCtrl.h"
#include "views/RulerCtrl.h"

#include <QGuiApplication>
#include <QPalette>
#include <cppunit/extensions/HelperMacros.h>

#include <random>

namespace
{
CCostCtrl::CText Label(int x, int y, int nTop, int nBottom, const QString& strText = QStringLiteral("x"))
{
    CCostCtrl::CText label;
    label.m_x = x;
    label.m_y = y;
    label.m_rect.left = x;
    label.m_rect.right = x + 60;
    label.m_rect.top = nTop;
    label.m_rect.bottom = nBottom;
    label.m_strText = strText;
    return label;
}

bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A curve rising linearly from 0 at day d0 to v at day d1 (July 2024).
void SetCurve(CResourceCosts& curve, int d0, int d1, double v)
{
    CPeriodCosts costs;
    costs.AddTail(new CPeriodCost(July2024(d0), July2024(d1), v));
    curve.BuildFromPeriodCosts(costs);
    costs.RemoveAllDelete();
}

// The cost chart under a Gantt-like table window.
CCostCtrl& OpenCost(CTableViewFixture& fx)
{
    g_settings.bDraw3D = false;
    g_settings.bDrawRulerMap = false;
    g_settings.Editor.strCostMetric = QStringLiteral("EUR");
    fx.Layout()->m_typeControlAdd = 11;
    fx.Layout()->m_nHeightBottom = 200;
    fx.Build({2});
    fx.Open();
    auto* pChart = dynamic_cast<CCostCtrl*>(fx.pWnd->GetLowerChartCtrl());
    CPPUNIT_ASSERT(pChart);
    return *pChart;
}

QStringList Texts(const CCostCtrl& chart)
{
    QStringList list;
    const auto& labels = chart.GetLastLabels();
    for (qsizetype i = 0; i < labels.GetSize(); ++i)
        list << labels[i].m_strText;
    return list;
}
} // namespace

class CCostChartTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCostChartTest);
    CPPUNIT_TEST(testCategoryFilters);
    CPPUNIT_TEST(testLabelIds);
    CPPUNIT_TEST(testDuplicatesRemoved);
    CPPUNIT_TEST(testCrowdedLabelsStayInPane);
    CPPUNIT_TEST(testArrangedColumnsGenerated);
    CPPUNIT_TEST(testPlanEqualsActual);
    CPPUNIT_TEST(testTotalsWithoutCategoriesKeepTheirColour);
    CPPUNIT_TEST(testRulerGetsCostUnit);
    CPPUNIT_TEST_SUITE_END();

public:
    void testCategoryFilters()
    {
        CResourceFilter view;
        for (int k = 0; k < 6; ++k)
            view.AddResource(k, 100 + k, 1);
        view.m_bExtraCost = 1;
        view.m_bPaymentCost = 1;
        view.m_bLatePaymentCost = 1;
        struct {
            int nCategory;
            int arrKind[6]; // selected value of each kind's entry
            int nExtra, nPayment, nLate;
        } const cases[] = {
            {0, {1, 1, 1, 1, 1, 1}, 1, 0, 0}, {1, {0, 0, 0, 0, 0, 0}, 1, 0, 0}, {2, {1, 1, 1, 0, 0, 0}, 0, 0, 0},
            {3, {0, 0, 0, 1, 0, 0}, 0, 0, 0}, {4, {0, 0, 0, 0, 1, 1}, 0, 0, 0}, {5, {1, 1, 1, 1, 1, 1}, 1, 0, 0},
            {6, {0, 0, 0, 0, 0, 0}, 0, 1, 0}, {7, {0, 0, 0, 0, 0, 0}, 0, 0, 1},
        };
        for (const auto& c : cases) {
            CResourceFilter filter;
            CCostCtrl::MakeCategoryFilter(c.nCategory, view, filter);
            for (int k = 0; k < 6; ++k)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.nCategory), c.arrKind[k],
                                             filter.GetMapResources(k).GetValue(100 + k));
            CPPUNIT_ASSERT_EQUAL(c.nExtra, filter.m_bExtraCost);
            CPPUNIT_ASSERT_EQUAL(c.nPayment, filter.m_bPaymentCost);
            CPPUNIT_ASSERT_EQUAL(c.nLate, filter.m_bLatePaymentCost);
        }
    }

    void testLabelIds()
    {
        struct {
            int nSeries;
            bool bEqual;
            unsigned nId;
        } const cases[] = {{0, false, 25980}, {8, false, 25986}, {8, true, 25992},   {5, false, 25985},
                           {13, true, 25997}, {6, false, 26080}, {14, false, 26082}, {15, true, 26085}};
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL(c.nId, CCostCtrl::GetLabelStringId(c.nSeries, c.bEqual));
    }

    void testDuplicatesRemoved()
    {
        CCostCtrl::CArrayText labels;
        labels.Add(Label(10, 50, 40, 50, QStringLiteral("a")));
        labels.Add(Label(10, 50, 40, 50, QStringLiteral("b")));
        labels.Add(Label(10, 50, 40, 50, QStringLiteral("a")));
        labels.Add(Label(11, 50, 40, 50, QStringLiteral("a")));
        labels.RemoveDuplicates();
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), labels.GetSize());
        CPPUNIT_ASSERT(labels[0].m_strText == QStringLiteral("a") && labels[1].m_strText == QStringLiteral("b"));
        CPPUNIT_ASSERT_EQUAL(11, labels[2].m_x);
    }

    // Five labels anchored at the bottom of a 100-pixel pane are stacked upwards, never below.
    void testCrowdedLabelsStayInPane()
    {
        CCostCtrl::CArrayText labels;
        for (int i = 0; i < 5; ++i)
            labels.Add(Label(20 + i, 100, 88, 100));
        labels.Arrange(100);
        for (qsizetype i = 0; i < labels.GetSize(); ++i) {
            CPPUNIT_ASSERT(labels[i].m_rect.bottom <= 100);
            CPPUNIT_ASSERT_EQUAL(12, labels[i].m_rect.bottom - labels[i].m_rect.top);
            for (qsizetype j = i + 1; j < labels.GetSize(); ++j)
                CPPUNIT_ASSERT(!Overlap(labels[i].m_rect, labels[j].m_rect));
        }
    }

    // Random labels in one column of a pane with room for all of them: after arranging, none
    // lies below the pane, none overlaps another, and only heights change.
    void testArrangedColumnsGenerated()
    {
        std::mt19937 rng(99);
        for (int n = 0; n < 300; ++n) {
            const int nBottom = 400;
            std::uniform_int_distribution<int> nCount(1, 20);
            std::uniform_int_distribution<int> nY(0, nBottom);
            std::uniform_int_distribution<int> nX(0, 30);
            CCostCtrl::CArrayText labels;
            const int c = nCount(rng);
            for (int i = 0; i < c; ++i) {
                const int y = nY(rng);
                labels.Add(Label(nX(rng), y, y - 15, y));
            }
            labels.Arrange(nBottom);
            for (qsizetype i = 0; i < labels.GetSize(); ++i) {
                const RECT& r = labels[i].m_rect;
                CPPUNIT_ASSERT(r.bottom <= nBottom);
                CPPUNIT_ASSERT_EQUAL(15, r.bottom - r.top);
                CPPUNIT_ASSERT_EQUAL(labels[i].m_x, int(r.left));
                for (qsizetype j = i + 1; j < labels.GetSize(); ++j)
                    CPPUNIT_ASSERT_MESSAGE("case " + std::to_string(n), !Overlap(r, labels[j].m_rect));
            }
            // Sorted by anchor y, then x.
            for (qsizetype i = 1; i < labels.GetSize(); ++i)
                CPPUNIT_ASSERT(labels[i - 1].m_y < labels[i].m_y ||
                               (labels[i - 1].m_y == labels[i].m_y && labels[i - 1].m_x <= labels[i].m_x));
        }
    }

    // A baseline identical to the plan: both curves are drawn, the planned end label goes and
    // the actual one says that the plan equals the actual.
    void testPlanEqualsActual()
    {
        CTableViewFixture fx(2);
        fx.AddTask(11, 1, 8, 8);
        CCostCtrl& chart = OpenCost(fx);
        SetCurve(chart.GetCurve(0), 1, 5, 400);
        SetCurve(chart.GetCurve(8), 1, 5, 400);
        chart.SetValueRange(chart.GetValueRange(), 180);
        CChartRecordingDC dc;
        chart.Draw(dc, chart.GetScrollPosition(), QRect(0, 0, chart.width(), 180));
        const QString strValue = FormatTwoDecimals(400, u"EUR", true);
        const QStringList texts = Texts(chart);
        CPPUNIT_ASSERT(texts.contains(LoadResourceString(25992).replace(QLatin1String("%s"), strValue)));
        CPPUNIT_ASSERT(!texts.contains(LoadResourceString(25980).replace(QLatin1String("%s"), strValue)));
        CPPUNIT_ASSERT(!texts.contains(LoadResourceString(25986).replace(QLatin1String("%s"), strValue)));
        // A differing plan keeps both labels.
        SetCurve(chart.GetCurve(0), 1, 5, 300);
        chart.Draw(dc, chart.GetScrollPosition(), QRect(0, 0, chart.width(), 180));
        const QStringList texts2 = Texts(chart);
        CPPUNIT_ASSERT(texts2.contains(LoadResourceString(25986).replace(QLatin1String("%s"), strValue)));
        CPPUNIT_ASSERT(texts2.contains(
            LoadResourceString(25980).replace(QLatin1String("%s"), FormatTwoDecimals(300, u"EUR", true))));
        // Labels never fall below the pane.
        for (qsizetype i = 0; i < chart.GetLastLabels().GetSize(); ++i)
            CPPUNIT_ASSERT(chart.GetLastLabels()[i].m_rect.bottom <= 180);
    }

    // Without category costs the actual total is drawn in the actual colour; with a
    // category curve beside it the total turns to the button-shadow grey.
    void testTotalsWithoutCategoriesKeepTheirColour()
    {
        CTableViewFixture fx(2);
        fx.AddTask(11, 1, 8, 8);
        CCostCtrl& chart = OpenCost(fx);
        g_settings.colorrefCostFact = 0x0000FF;
        SetCurve(chart.GetCurve(8), 1, 5, 400);
        chart.SetValueRange(chart.GetValueRange(), 180);
        const auto calls = [&chart]() {
            CRecordingDC dc;
            chart.Draw(dc, chart.GetScrollPosition(), QRect(0, 0, chart.width(), 180));
            return dc.GetCalls(QStringLiteral("LineTo")).join(u'\n');
        };
        const QString strFact = CRecordingDC::FormatColour(g_settings.colorrefCostFact);
        const QString strShadow =
            CRecordingDC::FormatColour(CDC::FromQColor(QGuiApplication::palette().color(QPalette::Dark)));
        const QString strAlone = calls();
        CPPUNIT_ASSERT(strAlone.contains(strFact));
        CPPUNIT_ASSERT(!strAlone.contains(strShadow));
        SetCurve(chart.GetCurve(10), 1, 5, 150);
        const QString strSplit = calls();
        CPPUNIT_ASSERT(strSplit.contains(strShadow));
        CPPUNIT_ASSERT(strSplit.contains(strFact)); // the personnel curve
    }

    void testRulerGetsCostUnit()
    {
        CRulerCtrl ruler(11);
        CCostCtrl chart;
        chart.SetRuler(&ruler);
        g_settings.Editor.strCostMetric = QStringLiteral("EUR");
        chart.SetValueRange(4, 90);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(5.0 / 81, ruler.GetScale(), 1e-12);
        CPPUNIT_ASSERT(ruler.GetUnitText() == QStringLiteral("EUR "));
        CPPUNIT_ASSERT(ruler.FormatTick(1000) == QStringLiteral("1 000.00 EUR "));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCostChartTest, "Panes");
