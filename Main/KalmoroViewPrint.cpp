// Printing and the print preview of the main view: the print dialog, the page layout
// (margins, header, timescale units, fit to pages, analysis period) computed once, then
// every page handed to the view window.
#include "Main/KalmoroView.h"

#include "Main/MainFrm.h"
#include "platform/ui/CommandRouter.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/config/ZoomTableOverride.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "controls/PrintDialog.h"
#include "controls/PrintPreviewWnd.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"
#include "platform/ui/WindowMessage.h"
#include "views/BaseCtrl.h"
#include "views/BaseWnd.h"
#include "views/PrintPageLayout.h"

#include <QAction>
#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace
{
// Posted to the view after printing (the review prompt).
constexpr unsigned nMsgReviewPromptAfterPrint = 1155;
constexpr int nMaxPasses = 100;

double MillimetresOf(int nPixels, int nDpi)
{
    return nPixels * 25.4 / qMax(1, nDpi);
}

// The printer's paper size code for the settings.
int PaperCodeOf(QPageSize::PageSizeId id)
{
    switch (id) {
    case QPageSize::Letter:
        return 1;
    case QPageSize::Legal:
        return 5;
    case QPageSize::A3:
        return 8;
    case QPageSize::A4:
        return 9;
    case QPageSize::A5:
        return 11;
    default:
        return 256;
    }
}

QPageSize PageSizeOfSettings()
{
    switch (g_settings.Print.nPaperSize) {
    case 1:
        return QPageSize(QPageSize::Letter);
    case 5:
        return QPageSize(QPageSize::Legal);
    case 8:
        return QPageSize(QPageSize::A3);
    case 9:
        return QPageSize(QPageSize::A4);
    case 11:
        return QPageSize(QPageSize::A5);
    default:
        break;
    }
    const double w = g_settings.Print.nPaperWidth / 10.0;
    const double l = g_settings.Print.nPaperLength / 10.0;
    if (w > 0 && l > 0)
        return QPageSize(QSizeF(qMin(w, l), qMax(w, l)), QPageSize::Millimeter);
    return QPageSize(QPageSize::A4);
}

QPageLayout::Orientation OrientationOfSettings()
{
    return g_settings.Print.nOrientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape;
}

// What a printer leaves unprinted at the paper's edges, where the device does not say
// (a PDF file, the preview): the print of the file still keeps clear of them.
constexpr double dUnprintableMm = 5.0;

// The page borders count from the edge of the printable area. The margins, in millimetres,
// that the drawing has to keep on each side of the device's page to stay inside that area:
// the printer's own unprintable margins, or dUnprintableMm all round for a device whose
// printable area is the whole paper, less what the device's page already leaves out.
QMarginsF PrintableInset(const QPaintDevice* pDevice)
{
    QMarginsF printable(dUnprintableMm, dUnprintableMm, dUnprintableMm, dUnprintableMm);
    QMarginsF taken;
    if (const auto* pPaged = dynamic_cast<const QPagedPaintDevice*>(pDevice)) {
        QPageLayout layout = pPaged->pageLayout();
        layout.setUnits(QPageLayout::Millimeter);
        if (!layout.minimumMargins().isNull())
            printable = layout.minimumMargins();
        // The device's page is its paint rectangle: the layout's margins are left out already.
        const auto* pPrinter = dynamic_cast<const QPrinter*>(pDevice);
        if (!pPrinter || !pPrinter->fullPage())
            taken = layout.margins();
    }
    return QMarginsF(qMax(0.0, printable.left() - taken.left()), qMax(0.0, printable.top() - taken.top()),
                     qMax(0.0, printable.right() - taken.right()), qMax(0.0, printable.bottom() - taken.bottom()));
}
} // namespace

void CKalmoroView::RegisterPrintCommands()
{
    OnCommand(nIdFilePrint, [this] { OnFilePrint(); });
    OnCommand(nIdFilePrintDirect, [this] {
        CTraceScope trace(u"CKalmoroView::OnFilePrintDirect");
        CPrintDialog dialog(this);
        if (!m_strPrintOutputFile.isEmpty())
            dialog.SetOutputFile(m_strPrintOutputFile);
        CPrintInfo info;
        info.m_bDirect = true;
        PrintToDevice(dialog.GetPrinter(), info);
    });
    OnCommand(nIdFilePrintPreview, [this] { OnFilePrintPreview(); });
    // The keys: Ctrl+P prints, Ctrl+F2 previews.
    const struct {
        unsigned nId;
        QKeySequence key;
    } keys[] = {{nIdFilePrint, QKeySequence::Print}, {nIdFilePrintPreview, QKeySequence(Qt::CTRL | Qt::Key_F2)}};
    for (const auto& key : keys) {
        auto* pAction = new QAction(this);
        pAction->setShortcut(key.key);
        pAction->setShortcutContext(Qt::WindowShortcut);
        connect(pAction, &QAction::triggered, this, [this, nId = key.nId] {
            if (CMainFrame* pFrame = dynamic_cast<CMainFrame*>(window()); pFrame && pFrame->GetCommandRouter())
                pFrame->GetCommandRouter()->Execute(nId);
            else
                OnCmdMsg(nId, 0, nullptr, false);
        });
        addAction(pAction);
    }
}

QSize CKalmoroView::GetPreviewPageSize()
{
    QPageLayout layout(PageSizeOfSettings(), OrientationOfSettings(), QMarginsF());
    return layout.fullRectPixels(nPreviewDpi).size();
}

void CKalmoroView::SetPrintMapping(CDC& dc, const CPrintInfo& info) const
{
    const CBase* pBase = GetBase();
    const CConfig* pConfig = pBase && pBase->m_pMainPack ? pBase->m_pMainPack->GetConfig() : nullptr;
    const double dScale = pConfig ? pConfig->m_dScalePrint : 5.0;
    const double dZoom = pBase ? pBase->m_dPrintScale[0] : 1.0;
    const QSize sizeDevice = info.m_rectDraw.size();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(QPoint());
    dc.SetViewportOrg(info.m_rectDraw.topLeft());
    dc.SetWindowExt(QSize(qMax(1, int(std::lround(MillimetresOf(sizeDevice.width(), info.m_nDpi) * dScale * dZoom))),
                          qMax(1, int(std::lround(MillimetresOf(sizeDevice.height(), info.m_nDpi) * dScale * dZoom)))));
    dc.SetViewportExt(sizeDevice);
}

bool CKalmoroView::OnPreparePrinting(CPrintInfo* pInfo)
{
    CTraceScope trace(u"CKalmoroView::OnPreparePrinting");
    if (pInfo->m_bPreview || pInfo->m_bDirect || !m_pPrintDialog)
        return true;
    m_pPrintDialog->SetPageRange(pInfo->GetMinPage(), pInfo->GetMaxPage() == CPrintInfo::kUnknownPage
                                                          ? pInfo->GetMinPage()
                                                          : pInfo->GetMaxPage());
    if (m_pPrintDialog->DoModal() != 1)
        return false;
    m_pPrintDialog->ApplyTo(*pInfo);
    // The chosen printer is kept for the next run.
    const QPrinter& printer = m_pPrintDialog->GetPrinter();
    const QPageLayout layout = printer.pageLayout();
    g_settings.Print.strDeviceName = printer.printerName();
    g_settings.Print.nOrientation = layout.orientation() == QPageLayout::Portrait ? 1 : 2;
    g_settings.Print.nPaperSize = PaperCodeOf(layout.pageSize().id());
    const QSizeF sizePaper = layout.pageSize().size(QPageSize::Millimeter);
    g_settings.Print.nPaperWidth = int(std::lround(sizePaper.width() * 10));
    g_settings.Print.nPaperLength = int(std::lround(sizePaper.height() * 10));
    return true;
}

void CKalmoroView::OnBeginPrinting(QPainter* pPainter, CPrintInfo* pInfo)
{
    CTraceScope trace(u"CKalmoroView::OnBeginPrinting");
    CBase* pBase = GetBase();
    CBaseWnd* pWnd = m_pBaseWnd;
    CConfig* pConfig = pBase && pBase->m_pMainPack ? pBase->m_pMainPack->GetConfig() : nullptr;
    if (!pBase || !pWnd || !pConfig)
        return;
    CDC dc(pPainter, true);
    const int nSaved = dc.SaveDC();
    const QRect rectDevice = pInfo->m_rectDraw;
    const double dScale = pConfig->m_dScalePrint;
    const double dWidthMm = MillimetresOf(rectDevice.width(), pInfo->m_nDpi);
    const double dHeightMm = MillimetresOf(rectDevice.height(), pInfo->m_nDpi);
    const int nViewType = pBase->GetControl();
    const int h = qMax(1, pConfig->GetRowHeight(nViewType));
    const bool bFit = pBase->m_nPrintInt[0] != 0;
    const int nLevel = pConfig->GetScalePosTime();
    const double dSecondsBefore = CConfig::GetSecondsPerPixel(nLevel);
    pBase->m_dPrintScale[1] = dSecondsBefore;
    // The passes lay the view out at the printing seconds per pixel; the level reads its own
    // value again when the layout is done, whatever ends it.
    CZoomTableOverride zoom(nLevel);
    if (bFit)
        pBase->m_dPrintScale[0] = 1.0;
    if (pBase->m_dPrintScale[0] <= 0)
        pBase->m_dPrintScale[0] = 1.0;
    const int m = g_settings.Print.bPageNumber || g_settings.Print.bPageBorderMarker ? g_settings.Editor.nMarker : 0;
    // The borders count from the edge of what the device prints.
    const QMarginsF inset = PrintableInset(pPainter->device());
    const bool bPeriod = pBase->m_pSnippet && pBase->m_pSnippet[0] < pBase->m_pSnippet[1];
    const CControlConfig* pLayout = pWnd->GetLayout();
    const int nListWidth = pLayout ? pLayout->m_nWidthLeft : 0;

    pWnd->m_nPrintPagesX = 1;
    pWnd->m_nPrintPagesY = 1;
    bool bFitting = bFit;
    bool bFirstLayoutPass = true;
    for (int nPass = 0; nPass < nMaxPasses; ++nPass) {
        const double dZoom = pBase->m_dPrintScale[0];
        // Margins in printed units at zoom 1, as fractions of the page (they keep their
        // size on paper whatever the zoom).
        const double dPageWidth1 = dWidthMm * dScale;
        const double dPageHeight1 = dHeightMm * dScale;
        if (dPageWidth1 <= 0 || dPageHeight1 <= 0)
            break;
        const double fLeft =
            (inset.left() * dScale + qMax(double(m), g_settings.Print.nBorderLeft * dScale)) / dPageWidth1;
        const double fTop =
            (inset.top() * dScale + qMax(double(m), g_settings.Print.nBorderTop * dScale)) / dPageHeight1;
        const double fRight =
            (inset.right() * dScale + qMax(double(m), g_settings.Print.nBorderRight * dScale)) / dPageWidth1;
        double fBottom =
            (inset.bottom() * dScale + qMax(double(m), g_settings.Print.nBorderBottom * dScale)) / dPageHeight1;
        dc.RestoreDC(nSaved);
        dc.SaveDC();
        SetPrintMapping(dc, *pInfo);
        const double dPageWidth = dPageWidth1 * dZoom;
        const double dPageHeight = dPageHeight1 * dZoom;
        const double dWidth = dPageWidth * (1 - fLeft - fRight);
        double dHeight = dPageHeight * (1 - fTop - fBottom);
        if (dWidth <= 0 || dHeight <= 0)
            break;
        dHeight = std::floor(dHeight / h) * h;
        fBottom = 1 - fTop - dHeight / dPageHeight;
        pWnd->m_dPrintFraction[0] = fLeft;
        pWnd->m_dPrintFraction[1] = fTop;
        pWnd->m_dPrintFraction[2] = fRight;
        pWnd->m_dPrintFraction[3] = fBottom;

        // The header and footer, measured on the drawing rectangle; the header grows so that
        // header and timescale end on a row boundary.
        CPrintInfo infoMeasure = *pInfo;
        infoMeasure.m_rectDraw = QRect(int(std::lround(dPageWidth * fLeft)), int(std::lround(dPageHeight * fTop)),
                                       int(dWidth), int(dHeight));
        pWnd->DrawPrintHeader(dc, &infoMeasure, true);
        const int nHeaderRows = pWnd->GetPrintHeaderHeight(20);
        if (dHeight > 0) {
            const double dHeader = dHeight * pWnd->m_dPrintFraction[4];
            const double t = dHeader + nHeaderRows;
            const double dTop = (std::floor(t / h) + 1) * h;
            pWnd->m_dPrintFraction[4] = qMax(0.0, dTop - nHeaderRows) / dHeight;
        }

        // The content: the chart's extent (the period when one is set) and the lower pane.
        const CBaseCtrl* pChart = pWnd->GetChartCtrl();
        const bool bPert = nViewType == 0;
        const double dSecondsPerPixel = pChart ? pChart->GetScaleFactor() : dSecondsBefore;
        const double u = dSecondsPerPixel > 0
                             ? double(CPrintPageCount::GetUnitSeconds(pConfig->m_nScaleRows, nLevel)) / dSecondsPerPixel
                             : 0.0;
        const QSize sizeExtent = pChart ? pChart->GetScrollExtent(false) : QSize();
        double a = sizeExtent.width();
        double b = sizeExtent.height();
        if (bPert && pChart) {
            a += g_settings.Editor.nSpacePRT / qMax(1e-9, pChart->GetScaleFactor());
            b += g_settings.Editor.nSpacePRT / qMax(1e-9, pChart->GetVerticalFactor());
        } else if (bPeriod && dSecondsPerPixel > 0) {
            a = double(pBase->m_pSnippet[1] - pBase->m_pSnippet[0]) / dSecondsPerPixel;
        }
        const int nLowerKind = pWnd->GetLowerKind();
        if (nLowerKind != CBaseWnd::nLowerNone && nLowerKind != 14)
            b += pWnd->GetLowerPaneHeight();

        if (dWidth < nListWidth && g_settings.Print.bRetryTable) {
            g_settings.Print.bRetryTable = 0;
            if (g_pfnPrintBeep)
                g_pfnPrintBeep();
            else
                QApplication::beep();
        }

        SPrintCountInput in;
        in.dPageWidth = dWidth;
        in.dPageHeight = dHeight;
        in.dChartWidth = a;
        in.dChartHeight = b;
        in.dUnit = u;
        in.bPert = bPert;
        in.nListWidth = nListWidth;
        in.bRetryTable = g_settings.Print.bRetryTable;
        in.nRetryTableWidth = in.bRetryTable ? pWnd->GetColumnsWidth(g_settings.Print.nRetryTableColumn) : 0;
        in.dHeader = dHeight * pWnd->m_dPrintFraction[4];
        in.dFooter = dHeight * pWnd->m_dPrintFraction[5];
        in.dTimescale = nHeaderRows;
        in.nRowHeight = h;
        in.bRetryHeader = g_settings.Print.bRetryHeader;
        in.bRetryCalendar = g_settings.Print.bRetryCalendar;
        in.bRetryFooter = g_settings.Print.bRetryFooter;
        in.bFit = bFit;
        in.nFitX = qMax(1, pBase->m_nPrintInt[1]);
        in.nFitY = qMax(1, pBase->m_nPrintInt[2]);
        const SPrintCount count = CPrintPageCount::Count(in);
        pWnd->m_nPrintPagesX = count.nPagesX;
        pWnd->m_nPrintPagesY = count.nPagesY;
        pInfo->SetMaxPage(unsigned(count.nPagesX * count.nPagesY));

        if (bFitting) {
            pBase->m_dPrintScale[0] = dZoom * CPrintPageCount::FitRatio(in, count);
            bFitting = false;
            continue;
        }
        if (bPeriod && !bPert) {
            const double dPeriod = double(pBase->m_pSnippet[1] - pBase->m_pSnippet[0]);
            const double dPrinted = count.dPrintedChartWidth;
            if (dPrinted > 0 && (bFirstLayoutPass || dPeriod > dPrinted * pBase->m_dPrintScale[1])) {
                bFirstLayoutPass = false;
                pBase->m_dPrintScale[1] = dPeriod / dPrinted;
                zoom.Set(pBase->m_dPrintScale[1]);
                continue;
            }
        } else if (bFit && (count.nPagesX > in.nFitX || count.nPagesY > in.nFitY)) {
            // The header and footer grow with the zoom: zoom out until the pages asked for
            // hold the view, and count them again at that zoom.
            pBase->m_dPrintScale[0] = dZoom * std::max(CPrintPageCount::FitRatio(in, count), 1.01);
            continue;
        }
        break;
    }
    pWnd->OnBeginPrinting(dc, pInfo);
    dc.RestoreDC(nSaved);
}

void CKalmoroView::OnPrint(QPainter* pPainter, CPrintInfo* pInfo)
{
    CTraceScope trace(u"CKalmoroView::OnPrint");
    CBase* pBase = GetBase();
    const CConfig* pConfig = pBase && pBase->m_pMainPack ? pBase->m_pMainPack->GetConfig() : nullptr;
    if (!pBase || !m_pBaseWnd || !pConfig)
        return;
    CDC dc(pPainter, true);
    const int nSaved = dc.SaveDC();
    SetPrintMapping(dc, *pInfo);
    const QRect rectDevice = pInfo->m_rectDraw;
    const QRect rectPage = dc.DPtoLP(rectDevice);
    const int h = qMax(1, pConfig->GetRowHeight(pBase->GetControl()));
    const int nLeft = rectPage.left() + int(std::lround(rectPage.width() * m_pBaseWnd->m_dPrintFraction[0]));
    const int nTop = rectPage.top() + int(std::lround(rectPage.height() * m_pBaseWnd->m_dPrintFraction[1]));
    const int nRight =
        rectPage.left() + rectPage.width() - int(std::lround(rectPage.width() * m_pBaseWnd->m_dPrintFraction[2]));
    const int nBottom =
        rectPage.top() + rectPage.height() - int(std::lround(rectPage.height() * m_pBaseWnd->m_dPrintFraction[3]));
    int nHeight = qMax(0, nBottom - nTop);
    nHeight -= nHeight % h;
    pInfo->m_rectDraw = QRect(nLeft, nTop, qMax(0, nRight - nLeft), nHeight);
    m_pBaseWnd->PrintPage(dc, pInfo, h);
    pInfo->m_rectDraw = rectDevice;
    dc.RestoreDC(nSaved);
}

void CKalmoroView::OnEndPrinting(QPainter* pPainter, CPrintInfo* pInfo)
{
    CTraceScope trace(u"CKalmoroView::OnEndPrinting");
    if (m_pBaseWnd) {
        CDC dc(pPainter, true);
        m_pBaseWnd->OnEndPrinting(dc, pInfo);
    }
}

void CKalmoroView::OnEndPrintPreview()
{
    CTraceScope trace(u"CKalmoroView::OnEndPrintPreview");
    if (m_pPreview)
        m_pPreview->close();
}

unsigned CKalmoroView::PrintToDevice(QPagedPaintDevice& device, CPrintInfo& info)
{
    device.setPageLayout(QPageLayout(PageSizeOfSettings(), OrientationOfSettings(), QMarginsF()));
    return CPrintLoop::Print(*this, device, info);
}

void CKalmoroView::OnFilePrint()
{
    CTraceScope trace(u"CKalmoroView::OnFilePrint");
    CPrintDialog dialog(this);
    QPrinter& printer = dialog.GetPrinter();
    if (!g_settings.Print.strDeviceName.isEmpty() && m_strPrintOutputFile.isEmpty())
        printer.setPrinterName(g_settings.Print.strDeviceName);
    if (!m_strPrintOutputFile.isEmpty())
        dialog.SetOutputFile(m_strPrintOutputFile);
    printer.setPageLayout(QPageLayout(PageSizeOfSettings(), OrientationOfSettings(), QMarginsF()));
    m_pPrintDialog = &dialog;
    CPrintInfo info;
    CPrintLoop::Print(*this, printer, info);
    m_pPrintDialog = nullptr;
    PostWindowMessage(this, nMsgReviewPromptAfterPrint, 0, 0);
}

bool CKalmoroView::OnFilePrintPreview()
{
    CTraceScope trace(u"CKalmoroView::OnFilePrintPreview");
    if (m_pPreview)
        m_pPreview->close();
    auto* pPreview = new CPrintPreviewWnd(*this, GetPreviewPageSize(), nPreviewDpi, this);
    pPreview->setAttribute(Qt::WA_DeleteOnClose);
    // The preview lies over the view's panes: it paints its whole area, bar included.
    pPreview->setAutoFillBackground(true);
    pPreview->m_onPrint = [this] { OnFilePrint(); };
    if (!pPreview->Create()) {
        delete pPreview;
        return false;
    }
    m_pPreview = pPreview;
    pPreview->setGeometry(rect());
    pPreview->show();
    pPreview->raise();
    return true;
}

CPrintPreviewWnd* CKalmoroView::GetPrintPreview() const
{
    return m_pPreview;
}
