#include "views/PrintPageLayout.h"

#include <cmath>
#include <random>

namespace
{
// A Gantt printout over 4 page columns and 3 page rows: a page of 1000 x 700, a list of
// 1500 (two list pages), steps of 30 pixels, rows of 20, header 40, footer 30, band 60.
SPrintGridInput WorkedGrid()
{
    SPrintGridInput in;
    in.nPagesX = 4;
    in.nPagesY = 3;
    in.nWidth = 1000;
    in.nHeight = 700;
    in.nHeader = 40;
    in.nFooter = 30;
    in.nTimescale = 60;
    in.nRowHeight = 20;
    in.nListWidth = 1500;
    in.nLowerHeight = 0;
    in.dStep = 30;
    in.bRetryHeader = true;
    in.bRetryFooter = true;
    in.bRetryCalendar = true;
    in.bRetryTable = true;
    in.nRetryTableWidth = 200;
    return in;
}
} // namespace

class CPrintPageLayoutTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPrintPageLayoutTest);
    CPPUNIT_TEST(testGridWorkedNumbers);
    CPPUNIT_TEST(testRetryTableAndBandsOff);
    CPPUNIT_TEST(testLowerPaneRows);
    CPPUNIT_TEST(testRetryFrameTakesOneUnitOffTheRows);
    CPPUNIT_TEST(testGridOverGeneratedPages);
    CPPUNIT_TEST(testCountWorkedNumbers);
    CPPUNIT_TEST(testFitToOnePageZoomsOut);
    CPPUNIT_TEST(testCountOverGeneratedInputs);
    CPPUNIT_TEST(testUnitTable);
    CPPUNIT_TEST(testNoUsableHeightEndsTheCount);
    CPPUNIT_TEST_SUITE_END();

public:
    void testGridWorkedNumbers()
    {
        const CPrintPageGrid grid(WorkedGrid());
        CPPUNIT_ASSERT_EQUAL(2, grid.GetListPages());
        CPPUNIT_ASSERT_EQUAL(3, grid.GetLastContentRow());
        // Page 7 is page column 3 of page row 2.
        CPPUNIT_ASSERT_EQUAL(3, grid.GetColumn(7));
        CPPUNIT_ASSERT_EQUAL(2, grid.GetRow(7));
        const int listWidths[] = {1000, 500, 200, 200};
        // 500 - 500 mod 30 = 480; 800 - 800 mod 30 = 780; the last column is not cut.
        const int chartWidths[] = {0, 480, 780, 800};
        const int origins[] = {0, 0, 480, 1260};
        for (int c = 1; c <= 4; ++c) {
            CPPUNIT_ASSERT_EQUAL(listWidths[c - 1], grid.GetListWidth(c));
            CPPUNIT_ASSERT_EQUAL(chartWidths[c - 1], grid.GetChartWidth(c));
            CPPUNIT_ASSERT_EQUAL(origins[c - 1], grid.GetChartOrigin(c));
        }
        // Rows: 700 - 40 - 60 - 30 = 570 -> 560 (28 rows) on every page row.
        CPPUNIT_ASSERT_EQUAL(0, grid.GetRowOrigin(1));
        CPPUNIT_ASSERT_EQUAL(560, grid.GetRowOrigin(2));
        CPPUNIT_ASSERT_EQUAL(1120, grid.GetRowOrigin(3));
        CPPUNIT_ASSERT_EQUAL(560, grid.GetContentHeight(1));
        CPPUNIT_ASSERT_EQUAL(560, grid.GetContentHeight(3));
    }

    // Without repeats the later page rows give header, band and footer room to rows; the
    // pages after the list show no list at all.
    void testRetryTableAndBandsOff()
    {
        SPrintGridInput in = WorkedGrid();
        in.bRetryHeader = false;
        in.bRetryFooter = false;
        in.bRetryCalendar = false;
        in.bRetryTable = false;
        const CPrintPageGrid grid(in);
        CPPUNIT_ASSERT_EQUAL(0, grid.GetListWidth(3));
        CPPUNIT_ASSERT(!grid.HasList(3));
        CPPUNIT_ASSERT(grid.HasList(2));
        CPPUNIT_ASSERT_EQUAL(990, grid.GetChartWidth(3)); // 1000 - 1000 mod 30
        // Row 1: 700 - 40 - 60 = 600 (no footer on a row that is not the last).
        CPPUNIT_ASSERT_EQUAL(600, grid.GetContentHeight(1));
        CPPUNIT_ASSERT_EQUAL(700, grid.GetContentHeight(2));
        // Last row: 700 - 30 = 670 -> 660.
        CPPUNIT_ASSERT_EQUAL(660, grid.GetContentHeight(3));
        CPPUNIT_ASSERT_EQUAL(600, grid.GetRowOrigin(2));
        CPPUNIT_ASSERT_EQUAL(1300, grid.GetRowOrigin(3));
        CPPUNIT_ASSERT(grid.HasTopBand(1));
        CPPUNIT_ASSERT(!grid.HasTopBand(2));
        // A wide repeated list is never wider than the page.
        in.bRetryTable = true;
        in.nRetryTableWidth = 5000;
        CPPUNIT_ASSERT_EQUAL(1000, CPrintPageGrid(in).GetListWidth(3));
        CPPUNIT_ASSERT_EQUAL(0, CPrintPageGrid(in).GetChartWidth(3));
        // The PERT view cuts anywhere.
        in = WorkedGrid();
        in.bPert = true;
        CPPUNIT_ASSERT_EQUAL(500, CPrintPageGrid(in).GetChartWidth(2));
    }

    void testLowerPaneRows()
    {
        SPrintGridInput in = WorkedGrid();
        in.nLowerHeight = 150;
        CPPUNIT_ASSERT_EQUAL(3, CPrintPageGrid(in).GetLastContentRow());
        CPPUNIT_ASSERT_EQUAL(560 - 150, CPrintPageGrid(in).GetContentHeight(3));
        CPPUNIT_ASSERT_EQUAL(560, CPrintPageGrid(in).GetContentHeight(2));
        in.nLowerHeight = 1400;
        CPPUNIT_ASSERT_EQUAL(1, CPrintPageGrid(in).GetLastContentRow());
    }

    // With the frame on every page the rows' room is one unit lower on every page row (the
    // frame line takes it), after the cut to whole rows and the lower pane; where the next
    // page row starts stays at the whole rows, so no row is lost.
    void testRetryFrameTakesOneUnitOffTheRows()
    {
        const struct {
            int nLowerHeight;
            bool bRetryFrame;
            int nHeights[3];
        } cases[] = {
            {0, false, {560, 560, 560}},
            {0, true, {559, 559, 559}},
            {150, false, {560, 560, 410}},
            {150, true, {559, 559, 409}},
        };
        for (const auto& c : cases) {
            SPrintGridInput in = WorkedGrid();
            in.nLowerHeight = c.nLowerHeight;
            in.bRetryFrame = c.bRetryFrame;
            const CPrintPageGrid grid(in);
            for (int r = 1; r <= 3; ++r) {
                CPPUNIT_ASSERT_EQUAL(c.nHeights[r - 1], grid.GetContentHeight(r));
                CPPUNIT_ASSERT_EQUAL(560 * (r - 1), grid.GetRowOrigin(r));
            }
        }
    }

    // Random page sizes, lists, steps and repeats: the chart slices of the page columns
    // follow one another without gap or overlap, every inner cut lies on a step, and every
    // chart pixel and every row is on exactly one page (a plain walk over the pages).
    void testGridOverGeneratedPages()
    {
        std::mt19937 random(20261215);
        for (int nCase = 0; nCase < 500; ++nCase) {
            SPrintGridInput in;
            in.nPagesX = 1 + int(random() % 6);
            in.nPagesY = 1 + int(random() % 5);
            in.nWidth = 200 + int(random() % 2000);
            in.nHeight = 300 + int(random() % 1500);
            in.nHeader = int(random() % 80);
            in.nFooter = int(random() % 80);
            in.nTimescale = 20 + int(random() % 60);
            in.nRowHeight = 8 + int(random() % 30);
            in.nListWidth = int(random() % 3000);
            in.dStep = (random() % 4 == 0) ? 0.0 : 1.0 + (random() % 4000) / 37.0;
            in.bPert = random() % 5 == 0;
            in.bRetryHeader = random() % 2;
            in.bRetryFooter = random() % 2;
            in.bRetryCalendar = random() % 2;
            in.bRetryTable = random() % 2;
            in.nRetryTableWidth = int(random() % 400);
            const CPrintPageGrid grid(in);
            const int L = in.nListWidth / in.nWidth + 1;
            int nExpectedOrigin = 0;
            for (int c = 1; c <= in.nPagesX; ++c) {
                // Plain arithmetic of the widths.
                int nList = c < L            ? in.nWidth
                            : c == L         ? in.nListWidth - in.nWidth * (L - 1)
                            : in.bRetryTable ? std::min(in.nRetryTableWidth, in.nWidth)
                                             : 0;
                CPPUNIT_ASSERT_EQUAL(nList, grid.GetListWidth(c));
                const int nChart = grid.GetChartWidth(c);
                CPPUNIT_ASSERT(nChart >= 0 && nList + nChart <= in.nWidth);
                CPPUNIT_ASSERT_EQUAL(nExpectedOrigin, grid.GetChartOrigin(c));
                if (!in.bPert && in.dStep > 0 && c < in.nPagesX && nChart > 0) {
                    // An inner cut is a whole number of steps (up to the truncation).
                    const double dSteps = nChart / in.dStep;
                    CPPUNIT_ASSERT(dSteps - std::floor(dSteps) < 1.0 / in.dStep + 1e-9 ||
                                   std::ceil(dSteps) - dSteps < 1.0 / in.dStep + 1e-9);
                    CPPUNIT_ASSERT(nChart > in.nWidth - nList - in.dStep - 1);
                }
                nExpectedOrigin += nChart;
            }
            // Every chart x below the total is on exactly one page column.
            for (int nProbe = 0; nProbe < 20 && nExpectedOrigin > 0; ++nProbe) {
                const int x = int(random() % nExpectedOrigin);
                int nHolders = 0;
                for (int c = 1; c <= in.nPagesX; ++c)
                    nHolders += x >= grid.GetChartOrigin(c) && x < grid.GetChartOrigin(c) + grid.GetChartWidth(c);
                CPPUNIT_ASSERT_EQUAL(1, nHolders);
            }
            // Rows: page row r shows the rows [origin, origin + height); whole rows only, and
            // the next page row starts where this one ended.
            for (int r = 1; r <= in.nPagesY; ++r) {
                const int nHeight = grid.GetContentHeight(r);
                CPPUNIT_ASSERT_EQUAL(0, grid.GetRowOrigin(r) % in.nRowHeight);
                CPPUNIT_ASSERT_EQUAL(0, nHeight % in.nRowHeight);
                if (r < in.nPagesY)
                    CPPUNIT_ASSERT_EQUAL(grid.GetRowOrigin(r) + nHeight, grid.GetRowOrigin(r + 1));
                const int nRoom = in.nHeight - ((r == 1 || in.bRetryHeader) ? in.nHeader : 0) -
                                  ((r == 1 || in.bRetryCalendar) ? in.nTimescale : 0) -
                                  ((r == in.nPagesY || in.bRetryFooter) ? in.nFooter : 0);
                CPPUNIT_ASSERT(nHeight <= std::max(0, nRoom) && nHeight > nRoom - in.nRowHeight);
            }
        }
    }

    // A list of 1500 on pages of 1000: two list pages, the second with 500 of chart; a
    // chart of 2000 in units of 30 needs: 480 on page 2, 970 (1000 - 30 repeated) on page 3
    // cut to 960, and the rest 560 fits page 4 uncut.
    void testCountWorkedNumbers()
    {
        SPrintCountInput in;
        in.dPageWidth = 1000;
        in.dPageHeight = 600;
        in.dChartWidth = 2000;
        in.dChartHeight = 1000;
        in.dUnit = 30;
        in.nListWidth = 1500;
        in.bRetryTable = true;
        in.nRetryTableWidth = 30;
        in.dHeader = 40;
        in.dFooter = 20;
        in.dTimescale = 60;
        in.nRowHeight = 20;
        in.bRetryHeader = true;
        in.bRetryCalendar = true;
        in.bRetryFooter = true;
        const SPrintCount count = CPrintPageCount::Count(in);
        CPPUNIT_ASSERT_EQUAL(4, count.nPagesX);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(480.0 + 960.0 + 970.0, count.dPrintedChartWidth, 1e-9);
        // Down: 600 - 120 = 480 per page: 1000 needs 3 pages.
        CPPUNIT_ASSERT_EQUAL(3, count.nPagesY);
        in.bRetryHeader = false;
        in.bRetryCalendar = false;
        in.bRetryFooter = false;
        // 480 on the first page, 600 on the second.
        CPPUNIT_ASSERT_EQUAL(2, CPrintPageCount::Count(in).nPagesY);
    }

    // Fit to 1 x 1: the ratio is the larger of total width over the page width and total
    // height over the page height; above 1 when the content does not fit at zoom 1.
    void testFitToOnePageZoomsOut()
    {
        SPrintCountInput in;
        in.dPageWidth = 1000;
        in.dPageHeight = 600;
        in.dChartWidth = 2500;
        in.dChartHeight = 300;
        in.dUnit = 10;
        in.nListWidth = 500;
        in.nRowHeight = 20;
        in.bFit = true;
        const SPrintCount count = CPrintPageCount::Count(in);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(3000.0, count.dTotalWidth, 1e-9);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(3.0, CPrintPageCount::FitRatio(in, count), 1e-9);
        // At that zoom the pages are three times as large: one page across.
        in.dPageWidth *= 3;
        in.dPageHeight *= 3;
        CPPUNIT_ASSERT_EQUAL(1, CPrintPageCount::Count(in).nPagesX);
        CPPUNIT_ASSERT_EQUAL(1, CPrintPageCount::Count(in).nPagesY);
    }

    // Generated layouts: the pages across are the fewest whose chart room (as the pages lay
    // it out) holds the chart; the pages down likewise for the rows (plain re-walks).
    void testCountOverGeneratedInputs()
    {
        std::mt19937 random(77);
        for (int nCase = 0; nCase < 1000; ++nCase) {
            SPrintCountInput in;
            in.dPageWidth = 100 + random() % 3000;
            in.dPageHeight = 400 + random() % 2000;
            in.dChartWidth = random() % 20000;
            in.dChartHeight = random() % 20000;
            in.dUnit = 1 + random() % 300;
            in.bPert = random() % 6 == 0;
            in.nListWidth = int(random() % 4000);
            in.bRetryTable = random() % 2;
            // Repeated columns narrower than a page (wider ones leave the chart no room).
            in.nRetryTableWidth = int(random() % int(in.dPageWidth / 2));
            in.dHeader = random() % 100;
            in.dFooter = random() % 100;
            in.dTimescale = random() % 100;
            in.nRowHeight = 5 + int(random() % 40);
            in.bRetryHeader = random() % 2;
            in.bRetryCalendar = random() % 2;
            in.bRetryFooter = random() % 2;
            const SPrintCount count = CPrintPageCount::Count(in);
            // Plain: the chart room of the first n pages.
            const double W = in.dPageWidth;
            const int k = in.nListWidth / int(W) + 1;
            auto roomOf = [&](int n) {
                double dRest = in.dChartWidth;
                double dRoom = 0;
                for (int i = k; i <= n; ++i) {
                    double w = i == k ? W * k - in.nListWidth
                                      : W - (in.bRetryTable ? std::min(double(in.nRetryTableWidth), W) : 0.0);
                    if (!in.bPert && dRest > w && w >= in.dUnit)
                        w -= std::fmod(w, in.dUnit);
                    dRoom += w;
                    dRest -= w;
                }
                return dRoom;
            };
            CPPUNIT_ASSERT(count.nPagesX >= k);
            CPPUNIT_ASSERT(roomOf(count.nPagesX) >= in.dChartWidth || count.nPagesX == CPrintPageCount::kMaxPages);
            if (count.nPagesX > k)
                CPPUNIT_ASSERT(roomOf(count.nPagesX - 1) < in.dChartWidth);
            double dRows = 0;
            for (int m = 1; m <= count.nPagesY; ++m) {
                double d = in.dPageHeight - ((m == 1 || in.bRetryHeader) ? in.dHeader : 0) -
                           ((m == 1 || in.bRetryCalendar) ? in.dTimescale : 0) -
                           ((m == 1 || in.bRetryFooter) ? in.dFooter : 0);
                if (!in.bPert)
                    d -= std::fmod(d, double(in.nRowHeight));
                if (m == count.nPagesY)
                    CPPUNIT_ASSERT(dRows < in.dChartHeight || m == 1);
                dRows += d;
            }
            CPPUNIT_ASSERT(dRows >= in.dChartHeight);
        }
    }

    void testUnitTable()
    {
        const struct {
            int nKind;
            int nPosition;
            qint64 nSeconds;
        } cases[] = {
            {3, 0, 14515200},  {3, 1, 7257600},  {3, 3, 7257600},  {3, 4, 2332800}, {3, 9, 518400},
            {3, 10, 86400},    {3, 15, 28800},   {3, 18, 3600},    {3, 19, 600},    {3, 21, 600},
            {1, 3, 314496000}, {1, 4, 31449600}, {1, 12, 2332800}, {1, 13, 86400},  {2, 0, 31449600},
            {2, 9, 2332800},   {2, 15, 86400},   {2, 16, 28800},   {2, 21, 3600},
        };
        for (const auto& c : cases)
            CPPUNIT_ASSERT_EQUAL(c.nSeconds, CPrintPageCount::GetUnitSeconds(c.nKind, c.nPosition));
    }

    // A page that the header, timescale and footer fill leaves no rows: the count stands.
    void testNoUsableHeightEndsTheCount()
    {
        SPrintCountInput in;
        in.dPageWidth = 1000;
        in.dPageHeight = 100;
        in.dChartWidth = 100;
        in.dChartHeight = 5000;
        in.dHeader = 50;
        in.dTimescale = 40;
        in.dFooter = 30;
        in.nRowHeight = 20;
        CPPUNIT_ASSERT_EQUAL(1, CPrintPageCount::Count(in).nPagesY);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPrintPageLayoutTest, "Panes");
