#include "views/PrintPageLayout.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

int CPrintPageGrid::GetColumn(int nPage) const
{
    return (nPage - 1) % qMax(1, m_in.nPagesX) + 1;
}

int CPrintPageGrid::GetRow(int nPage) const
{
    return (nPage - 1) / qMax(1, m_in.nPagesX) + 1;
}

int CPrintPageGrid::GetListPages() const
{
    return m_in.nWidth > 0 ? m_in.nListWidth / m_in.nWidth + 1 : 1;
}

int CPrintPageGrid::GetLastContentRow() const
{
    return m_in.nPagesY - (m_in.nHeight > 0 ? (m_in.nLowerHeight + m_in.nFooter) / m_in.nHeight : 0);
}

int CPrintPageGrid::GetListWidth(int i) const
{
    const int L = GetListPages();
    if (i < L)
        return m_in.nWidth;
    if (i == L)
        return m_in.nListWidth - m_in.nWidth * (L - 1);
    return m_in.bRetryTable ? qMin(m_in.nRetryTableWidth, m_in.nWidth) : 0;
}

int CPrintPageGrid::GetChartWidth(int i) const
{
    int nWidth = m_in.nWidth - GetListWidth(i);
    if (!m_in.bPert && i < m_in.nPagesX && m_in.dStep > 0 && nWidth > 0)
        nWidth = int(nWidth - std::fmod(double(nWidth), m_in.dStep));
    return qMax(0, nWidth);
}

int CPrintPageGrid::GetChartCut(int i) const
{
    return qMax(0, m_in.nWidth - GetListWidth(i)) - GetChartWidth(i);
}

int CPrintPageGrid::GetChartOrigin(int c) const
{
    qint64 nSum = 0;
    for (int i = 1; i < c; ++i)
        nSum += GetChartWidth(i);
    return int(nSum);
}

int CPrintPageGrid::GetHeaderSkip(int r) const
{
    return r == 1 || m_in.bRetryHeader ? m_in.nHeader : 0;
}

int CPrintPageGrid::GetBandSkip(int r) const
{
    return HasTopBand(r) ? m_in.nTimescale : 0;
}

bool CPrintPageGrid::HasTopBand(int r) const
{
    return r == 1 || m_in.bRetryCalendar;
}

int CPrintPageGrid::GetRoom(int r, bool bFooter) const
{
    return m_in.nHeight - GetHeaderSkip(r) - GetBandSkip(r) - (bFooter ? m_in.nFooter : 0);
}

int CPrintPageGrid::GetRowOrigin(int r) const
{
    const int h = qMax(1, m_in.nRowHeight);
    qint64 nSum = 0;
    for (int j = 1; j < r; ++j) {
        const int d = qMax(0, GetRoom(j, m_in.bRetryFooter));
        nSum += d - d % h;
    }
    return int(nSum);
}

int CPrintPageGrid::GetRowRemainder(int r) const
{
    return qMax(0, GetRoom(r, r == m_in.nPagesY || m_in.bRetryFooter)) % qMax(1, m_in.nRowHeight);
}

int CPrintPageGrid::GetContentHeight(int r) const
{
    int d = qMax(0, GetRoom(r, r == m_in.nPagesY || m_in.bRetryFooter)) - GetRowRemainder(r);
    if (r == m_in.nPagesY)
        d = qMax(0, d - m_in.nLowerHeight);
    if (m_in.bRetryFrame && d > 0)
        --d;
    return d;
}

bool CPrintPageGrid::HasList(int c) const
{
    return c <= GetListPages() || m_in.bRetryTable;
}

bool CPrintPageGrid::HasChart(int c) const
{
    return c >= GetListPages();
}

SPrintCount CPrintPageCount::Count(const SPrintCountInput& in)
{
    SPrintCount count;
    const double W = in.dPageWidth;
    const double H = in.dPageHeight;
    if (W <= 0 || H <= 0)
        return count;
    // Across: the list's pages, then chart until its width is used up.
    const int k = in.nListWidth / qMax(1, int(W)) + 1;
    int n = k;
    double dRest = in.dChartWidth;
    double w = W * k - in.nListWidth;
    count.dTotalWidth = in.nListWidth;
    for (;;) {
        double cw = qMax(0.0, w);
        if (!in.bPert && in.dUnit > 0 && dRest > cw && cw >= in.dUnit)
            cw -= std::fmod(cw, in.dUnit);
        count.dPrintedChartWidth += cw;
        dRest -= cw;
        if (dRest <= 0 || n >= kMaxPages)
            break;
        ++n;
        const bool bRetry = in.bRetryTable && (!in.bFit || n <= in.nFitX);
        const double dRetry = bRetry ? qMin(double(in.nRetryTableWidth), W) : 0.0;
        count.dTotalWidth += dRetry;
        w = W - dRetry;
        if (w <= 0)
            break;
    }
    count.dTotalWidth += in.dChartWidth;
    count.nPagesX = n;

    // Down: each page loses what it repeats, and is cut to whole rows.
    const int h = qMax(1, in.nRowHeight);
    int m = 0;
    dRest = in.dChartHeight;
    count.dTotalHeight = in.dChartHeight;
    while (m < kMaxPages) {
        ++m;
        const bool bFirst = m == 1;
        const bool bWithin = !in.bFit || m <= in.nFitY;
        double d = H;
        if (bFirst || (in.bRetryHeader && bWithin))
            d -= in.dHeader;
        if (bFirst || (in.bRetryCalendar && bWithin))
            d -= in.dTimescale;
        if (bFirst || (in.bRetryFooter && bWithin))
            d -= in.dFooter;
        if (!in.bPert)
            d -= std::fmod(std::max(d, 0.0), double(h));
        if (d <= 0) {
            // No usable height: the pages counted so far stand.
            m = qMax(1, m - 1);
            break;
        }
        count.dTotalHeight += H - d;
        dRest -= d;
        if (dRest <= 0)
            break;
    }
    count.nPagesY = m;
    return count;
}

double CPrintPageCount::FitRatio(const SPrintCountInput& in, const SPrintCount& count)
{
    if (in.dPageWidth <= 0 || in.dPageHeight <= 0)
        return 1.0;
    return std::max(count.dTotalWidth / qMax(1, in.nFitX) / in.dPageWidth,
                    count.dTotalHeight / qMax(1, in.nFitY) / in.dPageHeight);
}

qint64 CPrintPageCount::GetUnitSeconds(int nScaleKind, int nPosition)
{
    const int p = qBound(0, nPosition, 21);
    switch (nScaleKind) {
    case 1:
        return p <= 3 ? 314496000 : p <= 9 ? 31449600 : p <= 12 ? 2332800 : 86400;
    case 2:
        return p <= 3 ? 31449600 : p <= 9 ? 2332800 : p <= 15 ? 86400 : p <= 18 ? 28800 : 3600;
    default:
        return p == 0    ? 14515200
               : p <= 3  ? 7257600
               : p <= 6  ? 2332800
               : p <= 9  ? 518400
               : p <= 12 ? 86400
               : p <= 15 ? 28800
               : p <= 18 ? 3600
                         : 600;
    }
}

void (*g_pfnPrintBeep)() = nullptr;
