// Printing of a view: one page of the page grid with its header and footer, frame, page
// numbers and cut marks. The print preparation of the main view has mapped the context to
// printed units, set the page grid (m_nPrintPagesX, m_nPrintPagesY) and the print state of
// the base (fractions, print zoom, printing seconds per pixel).
#include "views/BaseWnd.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/config/ZoomTableOverride.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "foundation/DC.h"
#include "foundation/RtfResource.h"
#include "foundation/Settings.h"
#include "platform/CodePage.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/RtfReader.h"
#include "views/BaseCtrl.h"
#include "views/PrintFieldCodes.h"
#include "views/PrintPageLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <cmath>
#include <memory>

namespace
{
constexpr unsigned nRtfDefaultLeft = 22560;
constexpr unsigned nRtfDefaultRight = 22570;
// The header and footer texts are laid out at this resolution and played scaled.
constexpr int nLayoutDpi = 96;

void Line(CDC& dc, int x1, int y1, int x2, int y2)
{
    dc.MoveTo(QPoint(x1, y1));
    dc.LineTo(QPoint(x2, y2));
}

// Draws a pane with its (0, 0) at the page point, clipped to the size.
void DrawPaneAt(CDC& dc, CBaseCtrl* pPane, const QPoint& pointPage, const QSize& size, const QPoint& pointOrigin)
{
    if (!pPane || size.width() <= 0 || size.height() <= 0)
        return;
    const int nSaved = dc.SaveDC();
    dc.SetWindowOrg(-pointPage);
    dc.IntersectClipRect(QRect(QPoint(0, 0), size));
    pPane->Draw(dc, pointOrigin, QRect(QPoint(0, 0), size));
    dc.RestoreDC(nSaved);
}

// The values a printed page changes while it is drawn, back when it ends: the list-header
// factor the panes share and the seconds per pixel of the time-scale level.
class CPrintScope
{
public:
    CPrintScope(int nLevel, double dSecondsPerPixel) : m_dFactor(g_settings.dPrintFactor), m_zoom(nLevel)
    {
        g_settings.dPrintFactor = m_dFactor * 1.7;
        m_zoom.Set(dSecondsPerPixel);
    }
    ~CPrintScope() { g_settings.dPrintFactor = m_dFactor; }
    CPrintScope(const CPrintScope&) = delete;
    CPrintScope& operator=(const CPrintScope&) = delete;

private:
    double m_dFactor;
    CZoomTableOverride m_zoom;
};

// A pane's size, back when the scope ends.
class CPaneSizeScope
{
public:
    explicit CPaneSizeScope(CBaseCtrl& pane) : m_pane(pane), m_nWidth(pane.m_nWidth), m_nHeight(pane.m_nHeight) {}
    ~CPaneSizeScope()
    {
        m_pane.m_nWidth = m_nWidth;
        m_pane.m_nHeight = m_nHeight;
    }
    CPaneSizeScope(const CPaneSizeScope&) = delete;
    CPaneSizeScope& operator=(const CPaneSizeScope&) = delete;

private:
    CBaseCtrl& m_pane;
    int m_nWidth;
    int m_nHeight;
};

// A part's text is empty when nothing but tabs, line ends and character 20 is left.
bool IsBlankPart(const QString& strText)
{
    for (const QChar c : strText) {
        const char16_t u = c.unicode();
        if (u != u'\t' && u != u'\n' && u != u'\r' && u != 20 && u != QChar::ParagraphSeparator &&
            u != QChar::LineSeparator)
            return false;
    }
    return true;
}

// The paint device the parts are laid out on: a fixed resolution, whatever the screen.
QPaintDevice* LayoutDevice()
{
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int nDotsPerMeter = int(std::lround(nLayoutDpi / 0.0254));
        i.setDotsPerMeterX(nDotsPerMeter);
        i.setDotsPerMeterY(nDotsPerMeter);
        return i;
    }();
    return &image;
}

struct SPageInGrid {
    int nColumns;
    int nRows;
    int nColumn; // 1-based
    int nRow;    // 1-based
};

// Where a page (1-based, row by row) lies in the grid of printed pages.
SPageInGrid PageInGrid(int nPagesX, int nPagesY, unsigned nPage)
{
    const int nColumns = qMax(1, nPagesX);
    const int p = int(nPage);
    return {nColumns, qMax(1, nPagesY), (p - 1) % nColumns + 1, (p - 1) / nColumns + 1};
}

} // namespace

void CBaseWnd::OnBeginPrinting(CDC&, CPrintInfo*) {}
void CBaseWnd::OnEndPrinting(CDC&, CPrintInfo*) {}

int CBaseWnd::GetPrintHeaderHeight(int nKind) const
{
    return GetHeaderHeight(nKind);
}

SPrintGridInput CBaseWnd::GetPrintGridInput(int nWidth, int nHeight, int nRowHeight) const
{
    SPrintGridInput in;
    in.nPagesX = qMax(1, m_nPrintPagesX);
    in.nPagesY = qMax(1, m_nPrintPagesY);
    in.nWidth = nWidth;
    in.nHeight = nHeight;
    if (m_pBase) {
        in.nHeader = int(nHeight * m_dPrintFraction[4]);
        in.nFooter = int(nHeight * m_dPrintFraction[5]);
    }
    in.nRowHeight = qMax(1, nRowHeight);
    in.nTimescale = GetHeaderHeight(20);
    const CControlConfig* pLayout = GetLayout();
    in.nListWidth = pLayout ? pLayout->m_nWidthLeft : 0;
    const int nLower = GetLowerKind();
    in.nLowerHeight = nLower == 14 || nLower == nLowerNone ? 0 : GetLowerPaneHeight();
    const int nKind = ChartKind();
    in.bPert = nKind == 0;
    const CConfig* pConfig = m_pBase && m_pBase->m_pMainPack ? m_pBase->m_pMainPack->GetConfig() : nullptr;
    if (pConfig && !in.bPert) {
        const int nLevel = pConfig->GetScalePosTime();
        const double dSeconds = CConfig::GetSecondsPerPixel(nLevel);
        const qint64 nStep = CConfig::GetScaleStep(CConfig::nScaleRowCount - 1, nLevel);
        in.dStep = dSeconds > 0 ? double(nStep) / dSeconds : 0.0;
    }
    in.bRetryHeader = g_settings.Print.bRetryHeader;
    in.bRetryFooter = g_settings.Print.bRetryFooter;
    in.bRetryCalendar = g_settings.Print.bRetryCalendar;
    in.bRetryTable = g_settings.Print.bRetryTable;
    in.nRetryTableWidth = g_settings.Print.bRetryTable ? GetColumnsWidth(g_settings.Print.nRetryTableColumn) : 0;
    in.bRetryFrame = g_settings.Print.bRetryFrame;
    return in;
}

void CBaseWnd::PrintPage(CDC& dc, CPrintInfo* pInfo, int nRowHeight)
{
    if (!m_pBase || !pInfo)
        return;
    const QRect rectDraw = pInfo->m_rectDraw;
    const CConfig* pConfig = m_pBase->m_pMainPack ? m_pBase->m_pMainPack->GetConfig() : nullptr;
    const int nLevel = pConfig ? pConfig->GetScalePosTime() : 10;
    CPrintScope scope(nLevel, m_pBase->m_dPrintScale[1]);

    const CPrintPageGrid grid(GetPrintGridInput(rectDraw.width(), rectDraw.height(), nRowHeight));
    const SPrintGridInput& in = grid.GetInput();
    const int p = int(pInfo->m_nCurPage);
    const int c = grid.GetColumn(p);
    const int r = grid.GetRow(p);
    const int L = grid.GetListPages();
    const int R = grid.GetLastContentRow();
    const int W = in.nWidth;
    const int nListWidth = grid.GetListWidth(c);
    int nChartWidth = grid.GetChartWidth(c);
    if (in.bRetryFrame && nChartWidth > 0)
        --nChartWidth;
    int nChartOrigin = grid.GetChartOrigin(c);
    if (!in.bPert && m_pBase->m_pSnippet && m_pBase->m_pSnippet[0] < m_pBase->m_pSnippet[1]) {
        if (const CBaseCtrl* pChart = GetChartCtrl()) {
            const double dSeconds = pChart->GetScaleFactor();
            if (dSeconds > 0)
                nChartOrigin += int((m_pBase->m_pSnippet[0] - pChart->GetScrollOrigin()) / dSeconds);
        }
    }
    const int nRowOrigin = grid.GetRowOrigin(r);
    const int nContentHeight = grid.GetContentHeight(r);
    const bool bListPage = c <= L;
    const bool bList = grid.HasList(c);
    const int nListOriginX = bListPage ? (c - 1) * W : 0;
    const int x0 = rectDraw.left();
    const int xChart = x0 + nListWidth;
    const int yBand = rectDraw.top() + grid.GetHeaderSkip(r);
    const int yContent = yBand + grid.GetBandSkip(r);
    const int nTimescale = in.nTimescale;
    const int nListTop = GetListTop(true);
    const LOGPEN penBlack = CDC::MakeLogPen(PS_SOLID, 1, 0);

    // Top band: caption cell and column header over the list, timescale over the chart.
    if (grid.HasTopBand(r)) {
        if (bList) {
            const int nCellWidth = bListPage ? in.nListWidth : nListWidth;
            const QPoint pointCell(x0 - nListOriginX, yBand);
            if (CBaseCtrl* pVisor = GetVisorCtrl()) {
                const CPaneSizeScope size(*pVisor);
                pVisor->m_nWidth = nCellWidth;
                pVisor->m_nHeight = nListTop;
                const int nSaved = dc.SaveDC();
                dc.IntersectClipRect(QRect(x0, yBand, nListWidth, nTimescale));
                DrawPaneAt(dc, pVisor, pointCell, QSize(nCellWidth, nListTop), QPoint());
                dc.SelectPen(penBlack);
                Line(dc, pointCell.x() + nCellWidth - 1, yBand, pointCell.x() + nCellWidth - 1, yBand + nListTop);
                Line(dc, x0, yBand + nListTop - 1, x0 + nListWidth, yBand + nListTop - 1);
                dc.RestoreDC(nSaved);
            }
            if (r <= R) {
                if (CBaseCtrl* pList = GetLeftCtrl()) {
                    // Scrolled by the page's list origin, as the rows below it.
                    const QRect rectHeader(0, 0, nListWidth, nTimescale - nListTop);
                    const int nSaved = dc.SaveDC();
                    dc.SetWindowOrg(-QPoint(x0, yBand + nListTop));
                    dc.IntersectClipRect(rectHeader);
                    pList->DrawHeader(dc, QPoint(nListOriginX, 0), rectHeader);
                    dc.RestoreDC(nSaved);
                }
            }
        }
        if (grid.HasChart(c))
            DrawPaneAt(dc, GetCalendarCtrl(), QPoint(xChart, yBand), QSize(nChartWidth, nTimescale),
                       QPoint(nChartOrigin, 0));
    }

    // The list rows and the chart.
    if (r <= R && nContentHeight > 0) {
        if (bList && nListWidth > 0) {
            DrawPaneAt(dc, GetLeftCtrl(), QPoint(x0, yContent), QSize(nListWidth, nContentHeight),
                       QPoint(nListOriginX, nRowOrigin));
            // The line closes the column header and the rows; the caption cell above them
            // has its own line at its right edge.
            const int yHeader = yBand + (grid.HasTopBand(r) ? nListTop : 0);
            dc.SelectPen(penBlack);
            Line(dc, x0 + nListWidth - 1, yHeader, x0 + nListWidth - 1, yContent + nContentHeight);
        }
        if (grid.HasChart(c))
            DrawPaneAt(dc, GetChartCtrl(), QPoint(xChart, yContent), QSize(nChartWidth, nContentHeight),
                       QPoint(nChartOrigin, nRowOrigin));
    }

    // The lower pane continues below the rows, from page row R on.
    if (in.nLowerHeight > 0 && r >= R) {
        const int yFooterTop =
            rectDraw.top() + rectDraw.height() - (r == in.nPagesY || in.bRetryFooter ? in.nFooter : 0);
        int nDone = 0;
        for (int j = R; j < r; ++j) {
            const int yStart = (j <= R ? grid.GetContentHeight(j) : 0) + grid.GetHeaderSkip(j) + grid.GetBandSkip(j);
            nDone += qMax(0, in.nHeight - (j == in.nPagesY || in.bRetryFooter ? in.nFooter : 0) - yStart);
        }
        const int yLower = r <= R ? yContent + nContentHeight : yContent;
        const int nRoom = qMin(yFooterTop - yLower, in.nLowerHeight - nDone);
        // Each of the two panes gets a line along its top and one at its right edge.
        const auto closePane = [&](int nLeft, int nWidth) {
            dc.SelectPen(penBlack);
            Line(dc, nLeft, yLower, nLeft + nWidth, yLower);
            Line(dc, nLeft + nWidth - 1, yLower, nLeft + nWidth - 1, yLower + nRoom);
        };
        if (nRoom > 0) {
            if (bList && nListWidth > 0) {
                // Sized to the list and the lower pane, and cut across the list pages as the
                // caption cell is.
                if (CBaseCtrl* pLowerLeft = GetLowerLeftCtrl()) {
                    const CPaneSizeScope sizeScope(*pLowerLeft);
                    const int nPaneWidth = bListPage ? in.nListWidth : nListWidth;
                    pLowerLeft->m_nWidth = nPaneWidth;
                    pLowerLeft->m_nHeight = in.nLowerHeight;
                    const int nSaved = dc.SaveDC();
                    dc.IntersectClipRect(QRect(x0, yLower, nListWidth, nRoom));
                    DrawPaneAt(dc, pLowerLeft, QPoint(x0 - nListOriginX, yLower), QSize(nPaneWidth, nRoom),
                               QPoint(0, nDone));
                    dc.RestoreDC(nSaved);
                }
                closePane(x0, nListWidth);
            }
            if (grid.HasChart(c) && nChartWidth > 0) {
                DrawPaneAt(dc, GetLowerChartCtrl(), QPoint(xChart, yLower), QSize(nChartWidth, nRoom),
                           QPoint(nChartOrigin, nDone));
                closePane(xChart, nChartWidth);
            }
        }
    }

    // Frame, header and footer, page numbers and cut marks, on the drawing rectangle less
    // what the cuts to whole rows and whole steps left empty at its bottom and its right:
    // they close the printed part, where the next pages go on (a lower pane that goes on
    // below the rows fills the rows' remainder).
    QRect rectPrinted = rectDraw;
    if (r < R || (r == R && (in.nLowerHeight == 0 || r == in.nPagesY)))
        rectPrinted.setHeight(rectDraw.height() - grid.GetRowRemainder(r));
    if (grid.HasChart(c))
        rectPrinted.setWidth(rectDraw.width() - grid.GetChartCut(c));
    pInfo->m_rectDraw = rectPrinted;
    dc.SelectClipRect(nullptr);
    DrawPrintFrame(dc, pInfo);
    DrawPrintHeader(dc, pInfo, false);
    if (g_settings.Print.bPageNumber)
        DrawPageNumbers(dc, pInfo);
    if (g_settings.Print.bPageBorderMarker)
        DrawPageMarkers(dc, pInfo);
    pInfo->m_rectDraw = rectDraw;
}

void CBaseWnd::DrawPrintHeader(CDC& dc, CPrintInfo* pInfo, bool bMeasure)
{
    if (!m_pBase || !pInfo)
        return;
    const auto [Nc, Nr, c, r] = PageInGrid(m_nPrintPagesX, m_nPrintPagesY, pInfo->m_nCurPage);
    const bool bRetryHeader = g_settings.Print.bRetryHeader;
    const bool bRetryFooter = g_settings.Print.bRetryFooter;
    if (!bMeasure && r != 1 && r != Nr && !bRetryHeader && !bRetryFooter)
        return;

    const QRect rectDraw = pInfo->m_rectDraw;
    const QRect rectDevice = dc.LPtoDP(rectDraw);
    const int nDpi = qMax(1, pInfo->m_nDpi);
    const double dWidth = double(rectDevice.width()) * nLayoutDpi / nDpi;
    const double dHeight = double(rectDevice.height()) * nLayoutDpi / nDpi;
    if (dWidth <= 0 || dHeight <= 0)
        return;

    const CPack* pPack = m_pBase->m_pPack ? m_pBase->m_pPack : m_pBase->m_pMainPack;
    SPrintFieldContext context;
    context.nPage = int(pInfo->m_nCurPage);
    context.nPages = Nc * Nr;
    context.nViewType = m_pBase->GetControl();
    context.pMainPack = m_pBase->m_pMainPack;
    context.pPack = pPack;
    context.tNow = PrintFieldNow();

    double dFraction[2] = {0.0, 0.0};
    std::unique_ptr<QTextDocument> documents[6];
    for (int k = 0; k < 6; ++k) {
        const bool bHeaderPart = k < 3;
        if (!bMeasure && bHeaderPart && r > 1 && !bRetryHeader)
            continue;
        if (!bMeasure && !bHeaderPart && r < Nr && !bRetryFooter)
            continue;
        auto pDocument = std::make_unique<QTextDocument>();
        pDocument->documentLayout()->setPaintDevice(LayoutDevice());
        pDocument->setDocumentMargin(0);
        const QString strRtf = pPack ? pPack->m_strSignature[k] : QString();
        CRtfReader::Read(CodePage::Encode(strRtf, CodePage::Ansi), pDocument.get());
        if (!pDocument->isEmpty())
            ImprovePrintFields(*pDocument, context);
        if (k != 1 && k != 4 && IsBlankPart(pDocument->toPlainText()) &&
            !strRtf.contains(QLatin1String("\\pict\\wmetafile8"))) {
            const QString strDefault = LoadRtfResource(k == 0 || k == 3 ? nRtfDefaultLeft : nRtfDefaultRight);
            CRtfReader::Read(CodePage::Encode(strDefault, CodePage::Ansi), pDocument.get());
            ImprovePrintFields(*pDocument, context);
        }
        if (IsBlankPart(pDocument->toPlainText()))
            continue;
        const bool bRepeated = bHeaderPart ? bRetryHeader : bRetryFooter;
        pDocument->setTextWidth(bRepeated ? dWidth : dWidth * Nc);
        const double dPart = pDocument->size().height() / dHeight;
        double& dMax = dFraction[bHeaderPart ? 0 : 1];
        dMax = std::max(dMax, dPart);
        documents[k] = std::move(pDocument);
    }

    if (bMeasure) {
        m_dPrintFraction[4] = dFraction[0];
        m_dPrintFraction[5] = dFraction[1];
        return;
    }
    QPainter* pPainter = dc.GetPainter();
    if (!pPainter)
        return;
    const double dHeaderFraction = m_dPrintFraction[4];
    const double dFooterFraction = m_dPrintFraction[5];
    for (int nBand = 0; nBand < 2; ++nBand) {
        const bool bHeaderBand = nBand == 0;
        const double dBand = bHeaderBand ? dHeaderFraction : dFooterFraction;
        if (dBand <= 0)
            continue;
        if (bHeaderBand ? (r > 1 && !bRetryHeader) : (r < Nr && !bRetryFooter))
            continue;
        const bool bRepeated = bHeaderBand ? bRetryHeader : bRetryFooter;
        const double dFrameWidth = bRepeated ? dWidth : dWidth * Nc;
        const double dFrameHeight = dHeight * dBand;
        const QSize sizeFrame(int(std::ceil(dFrameWidth)), int(std::ceil(dFrameHeight)));
        if (sizeFrame.isEmpty())
            continue;
        // The band of the page: a band that is not repeated spans all page columns and is
        // shifted so that each page column shows its slice.
        const int nBandHeight = int(rectDraw.height() * dBand);
        const int W = rectDraw.width();
        QRect rectBand(rectDraw.left() - (bRepeated ? 0 : (c - 1) * W),
                       bHeaderBand ? rectDraw.top() : rectDraw.top() + rectDraw.height() - nBandHeight,
                       bRepeated ? W : W * Nc, nBandHeight);
        QRect rectTarget = dc.LPtoDP(rectBand).adjusted(5, 5, -5, -5);
        if (rectTarget.width() <= 0 || rectTarget.height() <= 0)
            continue;
        // The parts are drawn straight onto the page, their frame (laid out at the layout
        // resolution) scaled to the target. A recorded picture played here would keep the
        // parts' fonts in points and resolve them at the device's own resolution: on a
        // printer of 1200 dpi the texts came out twelve times too large.
        pPainter->save();
        pPainter->setClipRect(rectDevice);
        pPainter->translate(rectTarget.topLeft());
        pPainter->scale(double(rectTarget.width()) / sizeFrame.width(), double(rectTarget.height()) / sizeFrame.height());
        for (int k = bHeaderBand ? 0 : 3; k < (bHeaderBand ? 3 : 6); ++k) {
            if (documents[k])
                documents[k]->drawContents(pPainter);
        }
        pPainter->restore();
    }
}

void CBaseWnd::DrawPrintFrame(CDC& dc, CPrintInfo* pInfo)
{
    if (!m_pBase || !pInfo)
        return;
    const auto [Nc, Nr, c, r] = PageInGrid(m_nPrintPagesX, m_nPrintPagesY, pInfo->m_nCurPage);
    const QRect rect = pInfo->m_rectDraw;
    const int H = rect.height();
    const int a = int(H * m_dPrintFraction[4]);
    const int b = int(H * m_dPrintFraction[5]);
    const bool bRetryHeader = g_settings.Print.bRetryHeader;
    const bool bRetryFooter = g_settings.Print.bRetryFooter;
    const bool bRetryFrame = g_settings.Print.bRetryFrame;
    const bool bTopWanted = (r > 1 && !bRetryHeader) || g_settings.Print.bHeaderFrame;
    const bool bBottomWanted = (r < Nr && !bRetryFooter) || g_settings.Print.bFooterFrame;
    const bool bHeaderHere = r == 1 || bRetryHeader;
    const bool bFooterHere = r == Nr || bRetryFooter;
    const int nLeft = rect.left();
    const int nRight = rect.left() + rect.width() - 1;
    const int nTop = rect.top();
    const int nBottom = rect.top() + H - 1;

    const int nSaved = dc.SaveDC();
    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, 0));
    if (r == 1 || bRetryFrame) {
        if (bHeaderHere)
            Line(dc, nLeft, nTop + a, nRight + 1, nTop + a);
        if (bTopWanted)
            Line(dc, nLeft, nTop, nRight + 1, nTop);
    }
    if (r == Nr || (bRetryFrame && bRetryFooter)) {
        Line(dc, nLeft, nBottom - b, nRight + 1, nBottom - b);
        if (bBottomWanted)
            Line(dc, nLeft, nBottom, nRight + 1, nBottom);
    } else if (bRetryFrame && bBottomWanted) {
        Line(dc, nLeft, nBottom, nRight + 1, nBottom);
    }
    const int yFrom = bTopWanted ? nTop : nTop + (bHeaderHere ? a : 0);
    const int yTo = bBottomWanted ? nBottom : nBottom - (bFooterHere ? b : 0);
    if (c == 1 || bRetryFrame)
        Line(dc, nLeft, yFrom, nLeft, yTo + 1);
    if (c == Nc || bRetryFrame)
        Line(dc, nRight, yFrom, nRight, yTo + 1);
    dc.RestoreDC(nSaved);
}

namespace
{
// The millimetre-based mapping of the page numbers and cut marks: printed units at print
// zoom 1. Returns the drawing rectangle in it.
QRect SetMarkerMapping(CDC& dc, const QRect& rectDraw, double dZoom)
{
    if (dZoom <= 0)
        dZoom = 1.0;
    const QSize sizeWindow = dc.SetWindowExt(QSize(1, 1));
    dc.SetWindowExt(QSize(qMax(1, int(std::lround(sizeWindow.width() / dZoom))),
                          qMax(1, int(std::lround(sizeWindow.height() / dZoom)))));
    return QRect(int(std::lround(rectDraw.left() / dZoom)), int(std::lround(rectDraw.top() / dZoom)),
                 int(std::lround(rectDraw.width() / dZoom)), int(std::lround(rectDraw.height() / dZoom)));
}
} // namespace

void CBaseWnd::DrawPageNumbers(CDC& dc, CPrintInfo* pInfo)
{
    if (!m_pBase || !pInfo)
        return;
    const auto [Nc, Nr, c, r] = PageInGrid(m_nPrintPagesX, m_nPrintPagesY, pInfo->m_nCurPage);
    const int nSaved = dc.SaveDC();
    const QRect rect = SetMarkerMapping(dc, pInfo->m_rectDraw, m_pBase->m_dPrintScale[0]);
    const int M = g_settings.Editor.nMarker;
    LOGFONTW font = CDC::MakeLogFont(QStringLiteral("Arial"), -qMax(1, M / 3));
    font.lfPitchAndFamily = 1; // fixed pitch
    dc.SelectFont(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0);
    const QString strText = QStringLiteral(" %1-%2 ").arg(c).arg(r);
    const unsigned nFormat = DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
    const int l = rect.left();
    const int t = rect.top();
    const int rr = rect.left() + rect.width();
    const int bb = rect.top() + rect.height();
    const int h = qMax(1, M / 3) * 2;
    auto put = [&](QRect rectText, unsigned nAlign) { dc.DrawText(strText, rectText, nFormat | nAlign); };
    if (c > 1) {
        put(QRect(l - M, t, M, h), DT_RIGHT | DT_TOP);
        put(QRect(l - M, bb - h, M, h), DT_RIGHT | DT_BOTTOM);
    }
    if (c < Nc) {
        put(QRect(rr, t, M, h), DT_LEFT | DT_TOP);
        put(QRect(rr, bb - h, M, h), DT_LEFT | DT_BOTTOM);
    }
    if (r > 1) {
        put(QRect(l, t - M, 3 * M, M), DT_LEFT | DT_BOTTOM);
        put(QRect(rr - 3 * M, t - M, 3 * M, M), DT_RIGHT | DT_BOTTOM);
    }
    if (r < Nr) {
        put(QRect(l, bb, 3 * M, M), DT_LEFT | DT_TOP);
        put(QRect(rr - 3 * M, bb, 3 * M, M), DT_RIGHT | DT_TOP);
    }
    dc.RestoreDC(nSaved);
}

void CBaseWnd::DrawPageMarkers(CDC& dc, CPrintInfo* pInfo)
{
    if (!m_pBase || !pInfo)
        return;
    const auto [Nc, Nr, c, r] = PageInGrid(m_nPrintPagesX, m_nPrintPagesY, pInfo->m_nCurPage);
    const int nSaved = dc.SaveDC();
    const QRect rect = SetMarkerMapping(dc, pInfo->m_rectDraw, m_pBase->m_dPrintScale[0]);
    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, 0));
    const int M = g_settings.Editor.nMarker;
    const int m = M / 3;
    const int l = rect.left();
    const int t = rect.top();
    const int rr = rect.left() + rect.width() - 1;
    const int bb = rect.top() + rect.height() - 1;
    if (c > 1) {
        Line(dc, l - M, t, l - m, t);
        Line(dc, l - M, bb, l - m, bb);
    }
    if (c < Nc) {
        Line(dc, rr + m, t, rr + M, t);
        Line(dc, rr + m, bb, rr + M, bb);
    }
    if (r > 1) {
        Line(dc, l, t - M, l, t - m);
        Line(dc, rr, t - M, rr, t - m);
    }
    if (r < Nr) {
        Line(dc, l, bb + m, l, bb + M);
        Line(dc, rr, bb + m, rr, bb + M);
    }
    dc.RestoreDC(nSaved);
}
