#pragma once

#include <QtGlobal>

// The arithmetic of a printed view, without any window: how the pages of one page grid cut
// the list, the chart and the rows (CPrintPageGrid, used page by page), and how many pages
// across and down a view needs (CPrintPageCount, used once before printing). All lengths
// are printed units (the view's pixels as the page lays them out).

// One page grid: Nc page columns by Nr page rows over a drawing rectangle of W x H.
struct SPrintGridInput {
    int nPagesX = 1;      // Nc
    int nPagesY = 1;      // Nr
    int nWidth = 0;       // W
    int nHeight = 0;      // H
    int nHeader = 0;      // Hh
    int nFooter = 0;      // Hf
    int nTimescale = 0;   // Ht, also the height of the top band
    int nRowHeight = 1;   // h
    int nListWidth = 0;   // width_left
    int nLowerHeight = 0; // Hl (0 when there is no lower pane)
    double dStep = 0;     // g: a timescale step in chart pixels (0: cut nowhere)
    bool bPert = false;   // the PERT view cuts its chart anywhere
    bool bRetryHeader = false;
    bool bRetryFooter = false;
    bool bRetryCalendar = false;
    bool bRetryTable = false;
    int nRetryTableWidth = 0; // the repeated list columns' width
    bool bRetryFrame = false;
};

class CPrintPageGrid
{
public:
    explicit CPrintPageGrid(const SPrintGridInput& input) : m_in(input) {}

    // Page column and page row (1-based) of page p: pages run along a row first.
    int GetColumn(int nPage) const;
    int GetRow(int nPage) const;
    // L: the page columns that show the list (the last of them partly).
    int GetListPages() const;
    // R: the last page row that shows list and chart.
    int GetLastContentRow() const;
    // The list's and the chart's widths on page column i (the chart's cut to whole steps on
    // every page column but the last, except in the PERT view).
    int GetListWidth(int nColumn) const;
    int GetChartWidth(int nColumn) const;
    // Where the chart of page column c starts (the sum of the earlier chart widths).
    int GetChartOrigin(int nColumn) const;
    // What the cut to whole steps takes off the chart of page column i.
    int GetChartCut(int nColumn) const;
    // Where the rows of page row r start, and how high they are there (whole rows; on the
    // last page row without the lower pane).
    int GetRowOrigin(int nRow) const;
    int GetContentHeight(int nRow) const;
    // What the cut to whole rows leaves below the rows of page row r.
    int GetRowRemainder(int nRow) const;
    // What is skipped above the rows on page row r (the header and the top band).
    int GetHeaderSkip(int nRow) const;
    int GetBandSkip(int nRow) const;
    bool HasTopBand(int nRow) const;
    // Whether page column c shows list columns (the list pages, or repeated ones).
    bool HasList(int nColumn) const;
    // Whether page column c shows chart.
    bool HasChart(int nColumn) const;

    const SPrintGridInput& GetInput() const { return m_in; }

private:
    // The rows' room on page row r before the cut to whole rows.
    int GetRoom(int nRow, bool bFooter) const;

    SPrintGridInput m_in;
};

// The count of pages across and down for one layout pass.
struct SPrintCountInput {
    double dPageWidth = 0;   // the printable width between the margins
    double dPageHeight = 0;  // the printable height between the margins (whole rows)
    double dChartWidth = 0;  // a: the chart's extent (the analysis period when one is set)
    double dChartHeight = 0; // b: with the lower pane
    double dUnit = 0;        // u: the finest timescale unit in chart pixels
    bool bPert = false;
    int nListWidth = 0;
    bool bRetryTable = false;
    int nRetryTableWidth = 0;
    double dHeader = 0;
    double dFooter = 0;
    double dTimescale = 0;
    int nRowHeight = 1;
    bool bRetryHeader = false;
    bool bRetryCalendar = false;
    bool bRetryFooter = false;
    bool bFit = false;
    int nFitX = 1;
    int nFitY = 1;
};

struct SPrintCount {
    int nPagesX = 1;
    int nPagesY = 1;
    // The chart width laid out over all pages (what the pages can show of the chart).
    double dPrintedChartWidth = 0;
    // The width and height used over all pages, for fitting.
    double dTotalWidth = 0;
    double dTotalHeight = 0;
};

class CPrintPageCount
{
public:
    static constexpr int kMaxPages = 10000;
    static SPrintCount Count(const SPrintCountInput& input);
    // The zoom that fits the total width and height onto the pages asked for.
    static double FitRatio(const SPrintCountInput& input, const SPrintCount& count);
    // Seconds of the finest timescale unit by scale kind (1 to 3, others as 3) and
    // position (0 to 21).
    static qint64 GetUnitSeconds(int nScaleKind, int nPosition);
};

// The system beep of a page narrower than the list (tests count it instead); null: the
// system's beep.
extern void (*g_pfnPrintBeep)();
