#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Packs.h"
#include "controls/MultiEditListCtrlExt.h"
#include "controls/PrintPreviewWnd.h"
#include "controls/RibbonBackstageView.h"
#include "controls/RibbonBar.h"
#include "dialogs/BackStagePagePrint.h"
#include "foundation/DC.h"
#include "foundation/UnattendedMode.h"
#include "platform/ui/DialogItem.h"
#include "platform/ui/PrintInfo.h"
#include "tests/main/MainFixture.h"
#include "tests/main/PdfPrintPage.h"
#include "tests/main/PdfText.h"
#include "tests/platform/WindowTestSupport.h"
#include "views/GanttBaseWnd.h"
#include "views/GanttListCtrl.h"
#include "views/PrintPageLayout.h"

#include <QDataStream>
#include <QFile>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <stdexcept>

namespace
{
QString SmallProjectPath()
{
    return qEnvironmentVariable("VELM_TEST_DATA") + QStringLiteral("/views/small.kpj");
}

// What a recorded page draws: its texts (with their device position) and its lines.
struct SCaptured {
    struct SText {
        QPointF point;
        QString strText;
        // The clip the text was drawn in (device pixels, empty without one) and the
        // middle of the text.
        QRectF rectClip;
        double dMiddle = 0;
    };
    QList<SText> m_texts;
    QList<QLineF> m_lines; // the parts left inside their clip
};

class CCaptureEngine : public QPaintEngine, public SCaptured
{
public:
    CCaptureEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& point, const QTextItem& item) override
    {
        QRectF rectClip;
        if (QPainter* pPainter = painter(); pPainter && pPainter->hasClipping())
            rectClip = pPainter->deviceTransform().mapRect(pPainter->clipBoundingRect());
        m_texts.append(
            {m_transform.map(point), item.text(), rectClip, m_transform.map(point + QPointF(item.width() / 2, 0)).x()});
    }
    void drawLines(const QLineF* pLines, int nCount) override
    {
        for (int i = 0; i < nCount; ++i)
            AddLine(m_transform.map(pLines[i]));
    }
    void drawPolygon(const QPointF* pPoints, int nCount, PolygonDrawMode mode) override
    {
        if (mode != PolylineMode)
            return;
        for (int i = 0; i + 1 < nCount; ++i)
            AddLine(m_transform.map(QLineF(pPoints[i], pPoints[i + 1])));
    }
    void drawRects(const QRectF*, int) override {}
    Type type() const override { return QPaintEngine::User; }

private:
    // Keeps a line whose ends stand inside the clip (the marks and frame lines are
    // straight and short; anything cut by the clip is not what they are).
    void AddLine(const QLineF& line)
    {
        if (QPainter* pPainter = painter(); pPainter && pPainter->hasClipping()) {
            const QRectF rectClip =
                pPainter->deviceTransform().mapRect(pPainter->clipBoundingRect()).adjusted(-1, -1, 1, 1);
            if (!rectClip.contains(line.p1()) || !rectClip.contains(line.p2()))
                return;
        }
        m_lines.append(line);
    }
    QTransform m_transform;
};

class CCaptureDevice : public QPaintDevice
{
public:
    explicit CCaptureDevice(const QSize& size, int nDpi) : m_size(size), m_nDpi(nDpi) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            return int(m_size.width() * 25.4 / m_nDpi);
        case PdmHeightMM:
            return int(m_size.height() * 25.4 / m_nDpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_nDpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }
    mutable CCaptureEngine m_engine;

private:
    QSize m_size;
    int m_nDpi;
};

// While it lives, the program's dialogs close themselves at once with the given answer; the
// previous test-mode settings come back when it ends, also when an assertion fails.
class CSelfAnsweringDialogs
{
public:
    explicit CSelfAnsweringDialogs(int nOk = g_nTestModeDialogOk)
    {
        g_bTestModeDialogs = true;
        g_nTestModeDialogOk = nOk;
        g_nTestModeDialogDelayMs = 0;
    }
    ~CSelfAnsweringDialogs()
    {
        g_bTestModeDialogs = m_bDialogs;
        g_nTestModeDialogOk = m_nOk;
        g_nTestModeDialogDelayMs = m_nDelay;
    }
    CSelfAnsweringDialogs(const CSelfAnsweringDialogs&) = delete;
    CSelfAnsweringDialogs& operator=(const CSelfAnsweringDialogs&) = delete;

private:
    const bool m_bDialogs = g_bTestModeDialogs;
    const int m_nOk = g_nTestModeDialogOk;
    const int m_nDelay = g_nTestModeDialogDelayMs;
};

// The fixture project in its Gantt view with every row open, printed on A4 landscape with
// margins of 10 mm, page numbers and cut marks.
class CPrintFixture
{
public:
    CPrintFixture()
    {
        const QString strCopy = m_dir.filePath(QStringLiteral("small.kpj"));
        CPPUNIT_ASSERT_MESSAGE("tests/data/views/small.kpj copied", QFile::copy(SmallProjectPath(), strCopy));
        CPPUNIT_ASSERT_MESSAGE("small.kpj opens", fx.tmpl.OpenDocumentFile(strCopy, false) != nullptr);
        fx.Frame()->resize(1000, 700);
        fx.Frame()->show();
        SendWindowMessage(fx.View(), CKalmoroView::nMsgChangeControl, 2, 0);
        Settle();
        CPPUNIT_ASSERT(Window() != nullptr);
        CPPUNIT_ASSERT(fx.Doc()->SubprojectExpand(fx.Doc()->m_pBase->m_pMainPack, CKalmoroDoc::nExpandAll));
        Settle();
        auto& print = g_settings.Print;
        print.nBorderLeft = print.nBorderRight = print.nBorderTop = print.nBorderBottom = 10;
        print.bPageNumber = 1;
        print.bPageBorderMarker = 1;
        print.nPaperSize = 9;
        print.nOrientation = 2;
        g_settings.Editor.nMarker = 8;
        g_pfnPrintBeep = &CountBeep;
        s_nBeeps = 0;
    }
    ~CPrintFixture() { g_pfnPrintBeep = nullptr; }
    // File > Print: the backstage's print page, the PDF printer chosen.
    CBackStagePagePrint* OpenPdfPrintPage() const
    {
        return ::OpenPdfPrintPage(fx.Frame());
    }
    // Lowers the print scale until the view needs at least two pages across and down.
    void SpreadOverPages()
    {
        for (double dScale = 2.0; dScale > 0.3; dScale -= 0.1) {
            Config()->m_dScalePrint = dScale;
            Preview();
            if (Window()->m_nPrintPagesX >= 2 && Window()->m_nPrintPagesY >= 2)
                return;
        }
        CPPUNIT_FAIL("no print scale spreads the view over 2 x 2 pages");
    }
    // Fits the view, its list narrowed to 300, to 2 x 2 pages: the list and the chart's
    // start on the first page column, the rest of the chart on the second.
    void FitOnTwoByTwo()
    {
        Base()->GetControlConfig(false)->m_nWidthLeft = 300;
        Base()->m_nPrintInt[0] = 1;
        Base()->m_nPrintInt[1] = 2;
        Base()->m_nPrintInt[2] = 2;
        Preview();
        CPPUNIT_ASSERT_EQUAL(2, Window()->m_nPrintPagesX);
        CPPUNIT_ASSERT_EQUAL(2, Window()->m_nPrintPagesY);
    }
    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    CGanttBaseWnd* Window() const { return dynamic_cast<CGanttBaseWnd*>(fx.View()->GetViewWindow()); }
    CBase* Base() const { return fx.Doc()->m_pBase; }
    CConfig* Config() const { return Base()->m_pMainPack->GetConfig(); }
    // The pages as the preview records them.
    QList<QPicture> Preview() const
    {
        CPrintInfo info;
        return CPrintLoop::Preview(*fx.View(), CKalmoroView::GetPreviewPageSize(), CKalmoroView::nPreviewDpi, info);
    }
    static SCaptured Capture(const QPicture& picture)
    {
        // The pictures keep the page's pixels; played at the pictures' own resolution their
        // fonts keep the size they were recorded with.
        CCaptureDevice device(CKalmoroView::GetPreviewPageSize(), QPicture().logicalDpiX());
        {
            QPainter painter(&device);
            const_cast<QPicture&>(picture).play(&painter);
        }
        return SCaptured(device.m_engine);
    }
    static int CountPdfPages(const QString& strPath)
    {
        QFile file(strPath);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        static const QRegularExpression re(QStringLiteral("/Type\\s*/Page[^s]"));
        return int(QString::fromLatin1(file.readAll()).count(re));
    }
    // Shows the lower pane of the kind (20: none) below the view.
    void ShowLowerPane(int nKind)
    {
        CControlConfig* pLayout = Base()->GetControlConfig(false);
        pLayout->m_typeControlAdd = nKind;
        pLayout->m_nHeightBottom = 150;
        Window()->CreateLowerPane();
        Window()->ReloadLowerPane();
        Settle();
    }
    // Page p printed 1:1 into a white image, the drawing rectangle 20 pixels off its edges.
    QImage PrintPageImage(int p, const QSize& size) const
    {
        QImage image(size + QSize(40, 40), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CDC dc(&painter, true);
        CPrintInfo info;
        info.m_nCurPage = unsigned(p);
        info.m_rectDraw = QRect(QPoint(20, 20), size);
        Window()->PrintPage(dc, &info, qMax(1, Config()->GetRowHeight(Base()->GetControl())));
        return image;
    }
    static void CountBeep() { ++s_nBeeps; }
    static inline int s_nBeeps = 0;

    QTemporaryDir m_dir;
    CMainFixture fx;
};

// What a print must leave as it found it: every level of the zoom table, the list-header
// factor the panes share, the time-scale level, each pane's size, scroll position and scale,
// and the project's bytes.
QByteArray SharedState(const CPrintFixture& f)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (int n = 0; n <= CConfig::GetScalePosTimeCount(); ++n)
        out << CConfig::GetSecondsPerPixel(n);
    out << g_settings.dPrintFactor << f.Config()->GetScalePosTime();
    const CBaseWnd* pWnd = f.Window();
    for (const CBaseCtrl* pPane : {pWnd->GetVisorCtrl(), pWnd->GetLeftCtrl(), pWnd->GetLowerLeftCtrl(),
                                   pWnd->GetCalendarCtrl(), pWnd->GetChartCtrl(), pWnd->GetLowerChartCtrl()}) {
        if (!pPane) {
            out << -1;
            continue;
        }
        out << pPane->m_nWidth << pPane->m_nHeight << pPane->GetScrollPosition() << pPane->GetScrollOrigin()
            << pPane->GetScaleFactor();
    }
    out << CDocumentFileFixture::ProjectBytes(f.Base()->m_pMainPack, false);
    return bytes;
}

// A beep that puts the repeated list back on its first call, so the next layout pass beeps
// again, and throws on that second call: a print that fails half way through its layout.
struct SThrowingBeep {
    static void Beep()
    {
        if (++s_nCalls == 1) {
            g_settings.Print.bRetryTable = 1;
            return;
        }
        throw std::runtime_error("printer gone");
    }
    static inline int s_nCalls = 0;
};
} // namespace

class CMainViewPrintTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMainViewPrintTest);
    CPPUNIT_TEST(testPdfHasTheGridsPages);
    CPPUNIT_TEST(testTwoByTwoPagesJoin);
    CPPUNIT_TEST(testEveryRowOnExactlyOnePage);
    CPPUNIT_TEST(testNetworkViewPrintsItsWholeHeight);
    CPPUNIT_TEST(testHeaderFooterCodesAndDefaults);
    CPPUNIT_TEST(testPageNumbersAndMarksOnlyOnInnerEdges);
    CPPUNIT_TEST(testOnePageHasNoNumbersOrMarks);
    CPPUNIT_TEST(testFitToOnePageZoomsAboveOne);
    CPPUNIT_TEST(testNarrowPageSwitchesRetryTableOff);
    CPPUNIT_TEST(testPreviewOpensAndCloses);
    CPPUNIT_TEST(testPrintLeavesSharedStateAsItWas);
    CPPUNIT_TEST(testReportCommandsPrintNothing);
    CPPUNIT_TEST(testPdfPrinterPrintsAsThePreview);
    CPPUNIT_TEST(testBordersCountFromThePrintableArea);
    CPPUNIT_TEST(testLowerPanesCloseTheirEdges);
    CPPUNIT_TEST(testSecondGanttListPrintsNoLowerPane);
    CPPUNIT_TEST(testLowerRulerIsCutAcrossTheListPages);
    CPPUNIT_TEST(testPdfDialogProposesProjectName);
    CPPUNIT_TEST(testListHeaderLinesFollowThePageColumn);
    CPPUNIT_TEST(testListEdgeLineLeavesTheCaptionCell);
    CPPUNIT_TEST(testFrameClosesThePrintedPart);
    CPPUNIT_TEST_SUITE_END();

public:
    // A small print scale spreads the view over several pages across and down; the PDF
    // has exactly the grid's pages, and the time scale is as before.
    void testPdfHasTheGridsPages()
    {
        CPrintFixture f;
        f.SpreadOverPages();
        const int nLevel = f.Config()->GetScalePosTime();
        const double dSeconds = CConfig::GetSecondsPerPixel(nLevel);
        const QString strPdf = f.m_dir.filePath(QStringLiteral("grid.pdf"));
        unsigned nPrinted = 0;
        {
            QPdfWriter writer(strPdf);
            writer.setResolution(300);
            CPrintInfo info;
            info.m_bDirect = true;
            nPrinted = f.fx.View()->PrintToDevice(writer, info);
        }
        const int X = f.Window()->m_nPrintPagesX;
        const int Y = f.Window()->m_nPrintPagesY;
        CPPUNIT_ASSERT_MESSAGE("more than one page across", X >= 2);
        CPPUNIT_ASSERT_MESSAGE("more than one page down", Y >= 2);
        CPPUNIT_ASSERT_EQUAL(unsigned(X * Y), nPrinted);
        CPPUNIT_ASSERT_EQUAL(X * Y, CPrintFixture::CountPdfPages(strPdf));
        CPPUNIT_ASSERT_EQUAL(X * Y, int(f.Preview().size()));
        CPPUNIT_ASSERT_EQUAL(nLevel, f.Config()->GetScalePosTime());
        CPPUNIT_ASSERT_EQUAL(dSeconds, CConfig::GetSecondsPerPixel(nLevel));
    }

    // Fitted on 2 x 2 pages, the chart's slices join on a day boundary: the last day cell of
    // the first page column is whole and ends where its chart ends, the second page column
    // starts with the next day, whole, where its chart starts. Down, the second page row
    // goes on with the row after the first page row's last, and no row is left out or
    // printed twice.
    void testTwoByTwoPagesJoin()
    {
        CPrintFixture f;
        f.FitOnTwoByTwo();
        const QList<QPicture> pages = f.Preview();
        CPPUNIT_ASSERT_EQUAL(qsizetype(4), pages.size());
        const QSize size = CKalmoroView::GetPreviewPageSize();
        static const QRegularExpression reDay(QStringLiteral("^\\d\\d$"));
        struct SSlice {
            QList<SCaptured::SText> days; // by position
            QRectF rectChart;             // the clip of the month above them
        };
        SSlice slices[2];
        for (int c = 0; c < 2; ++c) {
            const SCaptured capture = CPrintFixture::Capture(pages[c]);
            SSlice& slice = slices[c];
            for (const auto& text : capture.m_texts) {
                if (reDay.match(text.strText).hasMatch() && text.point.y() < size.height() / 3.0 &&
                    !text.rectClip.isEmpty())
                    slice.days.append(text);
            }
            std::sort(slice.days.begin(), slice.days.end(),
                      [](const auto& a, const auto& b) { return a.rectClip.left() < b.rectClip.left(); });
            CPPUNIT_ASSERT_MESSAGE("days on both page columns", slice.days.size() >= 2);
            const double dLeft = slice.days.first().rectClip.left();
            const double dRight = slice.days.last().rectClip.right();
            const double dTop = slice.days.first().rectClip.top();
            for (const auto& text : capture.m_texts) {
                if (!reDay.match(text.strText).hasMatch() && !text.rectClip.isEmpty() &&
                    text.rectClip.bottom() <= dTop + 1 && text.rectClip.left() <= dLeft + 1 &&
                    text.rectClip.right() >= dRight - 1)
                    slice.rectChart = text.rectClip;
            }
            CPPUNIT_ASSERT_MESSAGE("a month over the days", !slice.rectChart.isEmpty());
        }
        // A whole day's width and its pitch (with the line between days), from inside the
        // first slice; one pixel of the view in device pixels.
        const double w = slices[0].days[1].rectClip.width();
        const double dPitch = slices[0].days[2].rectClip.left() - slices[0].days[1].rectClip.left();
        const double dPixel = size.width() / (297.0 * f.Config()->m_dScalePrint * f.Base()->m_dPrintScale[0]);
        CPPUNIT_ASSERT(w > 4 && dPitch >= w);
        for (int c = 0; c < 2; ++c) {
            const auto& days = slices[c].days;
            for (int i = 0; i < days.size(); ++i) {
                const bool bEnd = (c == 0 && i == 0) || (c == 1 && i == days.size() - 1);
                if (!bEnd)
                    CPPUNIT_ASSERT_DOUBLES_EQUAL(w, days[i].rectClip.width(), 1.5);
                if (i > 0) {
                    CPPUNIT_ASSERT_EQUAL(days[i - 1].strText.toInt() + 1, days[i].strText.toInt());
                    CPPUNIT_ASSERT_DOUBLES_EQUAL(dPitch, days[i].rectClip.left() - days[i - 1].rectClip.left(), 1.5);
                }
            }
        }
        CPPUNIT_ASSERT_DOUBLES_EQUAL(slices[0].rectChart.right(), slices[0].days.last().rectClip.right(), dPixel + 1);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(slices[1].rectChart.left(), slices[1].days.first().rectClip.left(), dPixel + 1);
        CPPUNIT_ASSERT_EQUAL(slices[0].days.last().strText.toInt() + 1, slices[1].days.first().strText.toInt());

        // Down: the numbers of the rows on the first page column, page row 1 then 2, are the
        // list's, in its order, once each, at one row's distance from each other.
        CMultiEditListCtrlExt& list = f.Window()->GetGanttList()->GetList();
        const int nColumn = list.GetColumnIndex(0);
        QStringList expected;
        for (int r = 0; r < list.GetRowCount(); ++r) {
            const QString strNumber = list.GetItemText(r, nColumn).trimmed();
            if (!strNumber.isEmpty() && strNumber != QLatin1String("*"))
                expected << strNumber;
        }
        static const QRegularExpression reNumber(QStringLiteral("^1(\\.\\d+)?$"));
        QStringList printed;
        int nOnFirst = 0;
        for (int p : {0, 2}) {
            const SCaptured capture = CPrintFixture::Capture(pages[p]);
            QList<SCaptured::SText> rows;
            for (const auto& text : capture.m_texts) {
                // The number column is the list's first, within its first 100 pixels.
                if (reNumber.match(text.strText.trimmed()).hasMatch() &&
                    text.point.x() < size.width() * f.Window()->m_dPrintFraction[0] + 100 * dPixel)
                    rows.append(text);
            }
            std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.point.y() < b.point.y(); });
            for (int i = 1; i + 1 < rows.size(); ++i) {
                CPPUNIT_ASSERT_DOUBLES_EQUAL(rows[1].point.y() - rows[0].point.y(),
                                             rows[i + 1].point.y() - rows[i].point.y(), 1.5);
            }
            for (const auto& text : rows)
                printed << text.strText.trimmed();
            if (p == 0)
                nOnFirst = int(rows.size());
        }
        CPPUNIT_ASSERT_MESSAGE("rows on both page rows", nOnFirst > 0 && nOnFirst < printed.size());
        CPPUNIT_ASSERT_EQUAL(expected.join(u' ').toStdString(), printed.join(u' ').toStdString());
    }

    // Every list row that has a text of its own is printed once on the list's page column:
    // page rows neither skip nor repeat rows.
    // The Gantt network view is printed down to its lowest corridor: a network taller than a
    // page takes more page rows.
    void testNetworkViewPrintsItsWholeHeight()
    {
        CPrintFixture f;
        SendWindowMessage(f.fx.View(), CKalmoroView::nMsgChangeControl, 1, 0);
        CPrintFixture::Settle();
        CPPUNIT_ASSERT(f.fx.Doc()->SubprojectExpand(f.Base()->m_pMainPack, CKalmoroDoc::nExpandAll));
        CPrintFixture::Settle();
        CBaseWnd* pWnd = f.fx.View()->GetViewWindow();
        CPPUNIT_ASSERT(pWnd && pWnd->GetChartCtrl());
        const CBaseCtrl& chart = *pWnd->GetChartCtrl();
        CPPUNIT_ASSERT_EQUAL(1, chart.GetTypeCtrl());
        CPacks packs;
        f.Base()->m_pPack->GetAllPacks(packs);
        int nBottom = 0;
        for (const CPack* pPack : packs)
            nBottom = qMax(nBottom, pPack->GetCorridorBottom(true));
        CPPUNIT_ASSERT(nBottom > 300);
        CPPUNIT_ASSERT(chart.GetScrollExtent(false).height() >= int(nBottom / chart.GetVerticalFactor()));
        f.Config()->m_dScalePrint = 1.0;
        const QList<QPicture> pages = f.Preview();
        const int X = pWnd->m_nPrintPagesX;
        const int Y = pWnd->m_nPrintPagesY;
        CPPUNIT_ASSERT(Y >= 2);
        CPPUNIT_ASSERT_EQUAL(qsizetype(X * Y), pages.size());
    }

    void testEveryRowOnExactlyOnePage()
    {
        CPrintFixture f;
        f.SpreadOverPages();
        const QList<QPicture> pages = f.Preview();
        const int X = f.Window()->m_nPrintPagesX;
        const int Y = f.Window()->m_nPrintPagesY;
        CPPUNIT_ASSERT(Y >= 2);
        CMultiEditListCtrlExt& list = f.Window()->GetGanttList()->GetList();
        // The cell texts of the shown columns; those that stand once in the whole list name
        // their row.
        QMap<QString, int> rows;
        for (int nPosition = 0; nPosition < list.GetShownColumnCount(); ++nPosition) {
            const int nColumn = list.GetColumnIndex(nPosition);
            for (int r = 0; r < list.GetRowCount(); ++r)
                ++rows[list.GetItemText(r, nColumn).trimmed()];
        }
        QMap<QString, int> printed;
        for (int y = 0; y < Y; ++y) {
            const SCaptured capture = CPrintFixture::Capture(pages[y * X]);
            for (const auto& text : capture.m_texts)
                ++printed[text.strText.trimmed()];
        }
        int nChecked = 0;
        const QString strProject = f.Base()->m_pMainPack->GetName();
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            if (it.value() != 1 || it.key().isEmpty() || it.key() == QLatin1String("*") || it.key() == strProject)
                continue;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(it.key().toStdString(), 1, printed.value(it.key()));
            ++nChecked;
        }
        CPPUNIT_ASSERT(nChecked >= 3);
    }

    // The middle header part carries page codes; the empty side parts print the default
    // texts (the project's name on the left, the date on the right); the empty middle
    // footer part prints nothing.
    void testHeaderFooterCodesAndDefaults()
    {
        CPrintFixture f;
        f.SpreadOverPages();
        CPack* pPack = f.Base()->m_pPack ? f.Base()->m_pPack : f.Base()->m_pMainPack;
        for (QString& strPart : pPack->m_strSignature)
            strPart.clear();
        pPack->m_strSignature[1] = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\qc\\f0\\fs20 Page "
                                                  "%PRINT_PAGE% of %print_all_page%\\par}");
        const QList<QPicture> pages = f.Preview();
        const int N = int(pages.size());
        CPPUNIT_ASSERT(N >= 4);
        const QString strDate = QDate::currentDate().toString(QStringLiteral("dd.MM.yy"));
        for (int p = 1; p <= N; ++p) {
            const SCaptured capture = CPrintFixture::Capture(pages[p - 1]);
            QStringList texts;
            for (const auto& text : capture.m_texts)
                texts << text.strText;
            const QString strAll = texts.join(u'|');
            CPPUNIT_ASSERT_MESSAGE(strAll.toStdString(),
                                   strAll.contains(QStringLiteral("Page %1 of %2").arg(p).arg(N)));
            static const QRegularExpression reCode(QStringLiteral("%[a-z_]+%"),
                                                   QRegularExpression::CaseInsensitiveOption);
            CPPUNIT_ASSERT_MESSAGE(strAll.toStdString(), !reCode.match(strAll).hasMatch());
            // Header and footer left: the project's name; right: the date (both repeated).
            CPPUNIT_ASSERT(texts.count(f.Base()->m_pMainPack->GetName()) >= 2);
            CPPUNIT_ASSERT(texts.count(strDate) >= 2);
        }
    }

    // A 2 x 2 grid or larger: the page numbers " c-r " and the cut marks stand only at edges
    // with a neighbouring page, two at each such edge.
    void testPageNumbersAndMarksOnlyOnInnerEdges()
    {
        CPrintFixture f;
        f.SpreadOverPages();
        const QList<QPicture> pages = f.Preview();
        const int X = f.Window()->m_nPrintPagesX;
        const int Y = f.Window()->m_nPrintPagesY;
        CPPUNIT_ASSERT(X >= 2 && Y >= 2);
        const QSize size = CKalmoroView::GetPreviewPageSize();
        for (int p = 1; p <= X * Y; ++p) {
            const int c = (p - 1) % X + 1;
            const int r = (p - 1) / X + 1;
            const int nEdges = (c > 1) + (c < X) + (r > 1) + (r < Y);
            const SCaptured capture = CPrintFixture::Capture(pages[p - 1]);
            const QString strNumber = QStringLiteral(" %1-%2 ").arg(c).arg(r);
            QList<QPointF> numbers;
            for (const auto& text : capture.m_texts) {
                if (text.strText == strNumber)
                    numbers << text.point;
                CPPUNIT_ASSERT(!QRegularExpression(QStringLiteral("^ \\d+-\\d+ $")).match(text.strText).hasMatch() ||
                               text.strText == strNumber);
            }
            CPPUNIT_ASSERT_EQUAL(2 * nEdges, int(numbers.size()));
            // Each number stands in the margin beside its edge: above the drawing rectangle
            // for the top edge, left or right of it, else below it for the bottom edge. The
            // right edge is that of the printed part (the chart's cut stays outside it), where
            // the frame's right border stands; the border ends at the printed part's bottom
            // or above the footer.
            const double* pF = f.Window()->m_dPrintFraction;
            const double l = size.width() * pF[0];
            const double t = size.height() * pF[1];
            double rr = -1;
            double bb = -1;
            for (const QLineF& line : capture.m_lines) {
                if (line.dx() == 0 && std::abs(line.dy()) > size.height() / 2.0 && line.x1() > rr) {
                    rr = line.x1();
                    bb = std::max(line.y1(), line.y2());
                }
            }
            CPPUNIT_ASSERT(rr > size.width() / 2.0 && rr < size.width() * (1 - pF[2]) + 1);
            CPPUNIT_ASSERT(bb > size.height() / 2.0 && bb < size.height() * (1 - pF[3]) + 1);
            int nLeft = 0, nRight = 0, nTop = 0, nBottom = 0;
            for (const QPointF& point : numbers) {
                if (point.y() < t) {
                    ++nTop;
                } else if (point.x() < l - 1) {
                    ++nLeft;
                } else if (point.x() > rr) {
                    ++nRight;
                } else {
                    CPPUNIT_ASSERT(point.y() > bb);
                    ++nBottom;
                }
            }
            CPPUNIT_ASSERT_EQUAL(c > 1 ? 2 : 0, nLeft);
            CPPUNIT_ASSERT_EQUAL(c < X ? 2 : 0, nRight);
            CPPUNIT_ASSERT_EQUAL(r > 1 ? 2 : 0, nTop);
            CPPUNIT_ASSERT_EQUAL(r < Y ? 2 : 0, nBottom);
            // Cut marks: short lines wholly in the margins, two per edge with a neighbour (what
            // is drawn past the page is clipped away).
            const QRectF rectPage(QPointF(0, 0), QSizeF(size));
            int nMarks = 0;
            for (const QLineF& line : capture.m_lines) {
                if (!rectPage.contains(line.p1()) || !rectPage.contains(line.p2()) ||
                    line.length() > size.height() / 10.0)
                    continue;
                const bool bLeft = line.x1() < l - 1 && line.x2() < l - 1;
                const bool bRight = line.x1() > rr + 1 && line.x2() > rr + 1;
                const bool bAbove = line.y1() < t - 1 && line.y2() < t - 1;
                const bool bBelow = line.y1() > bb + 1 && line.y2() > bb + 1;
                nMarks += bLeft || bRight || bAbove || bBelow;
            }
            CPPUNIT_ASSERT_EQUAL(2 * nEdges, nMarks);
        }
    }

    void testOnePageHasNoNumbersOrMarks()
    {
        CPrintFixture f;
        f.Config()->m_dScalePrint = 40;
        const QList<QPicture> pages = f.Preview();
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pages.size());
        const SCaptured capture = CPrintFixture::Capture(pages[0]);
        for (const auto& text : capture.m_texts)
            CPPUNIT_ASSERT(!QRegularExpression(QStringLiteral("^ \\d+-\\d+ $")).match(text.strText).hasMatch());
    }

    // Fit to 1 x 1 of a view that needs several pages at zoom 1: one page, print zoom above 1.
    void testFitToOnePageZoomsAboveOne()
    {
        CPrintFixture f;
        f.SpreadOverPages();
        f.Base()->m_nPrintInt[0] = 1;
        f.Base()->m_nPrintInt[1] = 1;
        f.Base()->m_nPrintInt[2] = 1;
        const QList<QPicture> pages = f.Preview();
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pages.size());
        CPPUNIT_ASSERT(f.Base()->m_dPrintScale[0] > 1.0);
    }

    // A page narrower than the list switches the setting off once, with one beep.
    void testNarrowPageSwitchesRetryTableOff()
    {
        CPrintFixture f;
        g_settings.Print.bRetryTable = 1;
        f.Base()->GetControlConfig(false)->m_nWidthLeft = 5000;
        f.Preview();
        CPPUNIT_ASSERT_EQUAL(0, g_settings.Print.bRetryTable);
        CPPUNIT_ASSERT_EQUAL(1, CPrintFixture::s_nBeeps);
        f.Preview();
        CPPUNIT_ASSERT_EQUAL(1, CPrintFixture::s_nBeeps);
    }

    // The preview runs the same loop: its page count is the printout's, and it closes.
    void testPreviewOpensAndCloses()
    {
        CPrintFixture f;
        f.SpreadOverPages();
        const int nLevel = f.Config()->GetScalePosTime();
        const double dSeconds = CConfig::GetSecondsPerPixel(nLevel);
        CPPUNIT_ASSERT(f.fx.View()->OnFilePrintPreview());
        CPrintPreviewWnd* pPreview = f.fx.View()->GetPrintPreview();
        CPPUNIT_ASSERT(pPreview != nullptr);
        CPPUNIT_ASSERT_EQUAL(f.Window()->m_nPrintPagesX * f.Window()->m_nPrintPagesY, pPreview->GetPageCount());
        CPPUNIT_ASSERT(pPreview->isVisible());
        // It hides the panes below it: nothing of the view shows through its bar.
        CPPUNIT_ASSERT(pPreview->autoFillBackground() || pPreview->testAttribute(Qt::WA_OpaquePaintEvent));
        f.fx.View()->OnEndPrintPreview();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CPrintFixture::Settle();
        CPPUNIT_ASSERT(f.fx.View()->GetPrintPreview() == nullptr);
        CPPUNIT_ASSERT_EQUAL(dSeconds, CConfig::GetSecondsPerPixel(nLevel));
    }

    // Printing lays the view out at seconds per pixel and header sizes of its own; whatever
    // way a print ends (done, refused by the device, without room on the page, or thrown
    // out of half way through a layout with an analysis period), the zoom table, the panes
    // and the project are as they were before, to the byte.
    void testPrintLeavesSharedStateAsItWas()
    {
        enum { Preview, Pdf, PdfRefused, NoRoom, Period, Fit, Throws };
        const struct {
            int nKind;
            const char* pszName;
        } cases[] = {{Preview, "preview"},
                     {Pdf, "printed to PDF"},
                     {PdfRefused, "PDF refused"},
                     {NoRoom, "margins past the page"},
                     {Period, "analysis period"},
                     {Fit, "fit to 1 x 1"},
                     {Throws, "thrown out of the layout"}};
        for (const auto& c : cases) {
            CPrintFixture f;
            f.Config()->m_dScalePrint = 1.0;
            CBase* pBase = f.Base();
            const qint64 tStart = pBase->m_pMainPack->m_timeStart;
            if (c.nKind == Period || c.nKind == Throws) {
                pBase->m_pSnippet[0] = tStart + 86400;
                pBase->m_pSnippet[1] = tStart + 9 * 86400;
            }
            if (c.nKind == NoRoom)
                g_settings.Print.nBorderLeft = g_settings.Print.nBorderRight = 400;
            if (c.nKind == Fit)
                pBase->m_nPrintInt[0] = 1;
            if (c.nKind == Throws) {
                pBase->GetControlConfig(false)->m_nWidthLeft = 5000;
                g_settings.Print.bRetryTable = 1;
                SThrowingBeep::s_nCalls = 0;
                g_pfnPrintBeep = &SThrowingBeep::Beep;
            }
            const QByteArray before = SharedState(f);
            switch (c.nKind) {
            case Pdf:
            case PdfRefused: {
                const QString strPdf = c.nKind == Pdf ? f.m_dir.filePath(QStringLiteral("state.pdf"))
                                                      : f.m_dir.filePath(QStringLiteral("missing/state.pdf"));
                QPdfWriter writer(strPdf);
                CPrintInfo info;
                info.m_bDirect = true;
                const unsigned nPrinted = f.fx.View()->PrintToDevice(writer, info);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nKind == Pdf, nPrinted > 0);
                break;
            }
            case Throws:
                CPPUNIT_ASSERT_THROW_MESSAGE(c.pszName, f.Preview(), std::runtime_error);
                CPPUNIT_ASSERT_EQUAL(2, SThrowingBeep::s_nCalls);
                break;
            default:
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !f.Preview().isEmpty());
                break;
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, before == SharedState(f));
        }
    }
    // No id of any report block prints: with print dialogs that answer OK by themselves,
    // nothing is written and the project stays as it was.
    void testReportCommandsPrintNothing()
    {
        const CSelfAnsweringDialogs answering(1);
        for (unsigned nId : {13200u, 13249u, 13263u, 13300u, 13399u, 13400u, 13475u, 13500u, 13549u}) {
            CPrintFixture f;
            const std::string strName = std::to_string(nId);
            const QString strPdf = f.m_dir.filePath(QStringLiteral("report.pdf"));
            f.fx.View()->m_strPrintOutputFile = strPdf;
            const QByteArray before = CDocumentFileFixture::ProjectBytes(f.Base()->m_pMainPack, false);
            const bool bModified = f.fx.Doc()->IsModified();
            CPPUNIT_ASSERT_MESSAGE(strName, f.fx.View()->OnCmdMsg(nId, 0, nullptr, false));
            CPrintFixture::Settle();
            CPPUNIT_ASSERT_MESSAGE(strName, !QFile::exists(strPdf));
            CPPUNIT_ASSERT_MESSAGE(strName, before == CDocumentFileFixture::ProjectBytes(f.Base()->m_pMainPack, false));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, bModified, f.fx.Doc()->IsModified());
        }
    }

    // File > Print to a PDF file, whose printable area is the whole paper: the page borders
    // count from a printer's usual unprintable margin of 5 mm, so that the file printed later
    // loses nothing at the edges. Borders of 0 mm (a new user's) keep every word, the header,
    // the table and the page numbers beside the borders included, 5 mm off each edge; borders
    // of 10 mm keep it 15 mm off.
    void testBordersCountFromThePrintableArea()
    {
        const CSelfAnsweringDialogs answering;
        constexpr double dPointsPerMm = 72.0 / 25.4;
        const struct {
            const char* pszName;
            int nBorder;
            bool bPageNumbers;
        } cases[] = {{"0 mm", 0, false}, {"0 mm, several pages with page numbers", 0, true}, {"10 mm", 10, false}};
        for (const auto& c : cases) {
            CPrintFixture f;
            auto& print = g_settings.Print;
            print.nBorderLeft = print.nBorderRight = print.nBorderTop = print.nBorderBottom = c.nBorder;
            print.bPageNumber = print.bPageBorderMarker = c.bPageNumbers ? 1 : 0;
            if (c.bPageNumbers)
                f.SpreadOverPages();
            const QString strPdf = f.m_dir.filePath(QStringLiteral("edge.pdf"));
            f.fx.View()->m_strPrintOutputFile = strPdf;
            g_nTestModeDialogOk = 1;
            CPPUNIT_ASSERT_MESSAGE(c.pszName, f.fx.View()->OnCmdMsg(CKalmoroView::nIdFilePrint, 0, nullptr, false));
            CPrintFixture::Settle();
            const QList<PdfText::SPage> pages = PdfText::Pages(strPdf);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !pages.isEmpty());
            // Half a point for the glyphs' boxes.
            const double dClear = (5 + c.nBorder) * dPointsPerMm - 0.5;
            static const QRegularExpression rePageNumber(QStringLiteral("^\\d+-\\d+$"));
            bool bPageNumber = false;
            for (const PdfText::SPage& page : pages) {
                CPPUNIT_ASSERT_MESSAGE(c.pszName, !page.words.isEmpty());
                const QRectF rectClear(QPointF(dClear, dClear),
                                       QPointF(page.size.width() - dClear, page.size.height() - dClear));
                for (const PdfText::SWord& word : page.words) {
                    bPageNumber = bPageNumber || rePageNumber.match(word.strText).hasMatch();
                    const std::string strWhere =
                        std::string(c.pszName) + ": \"" + word.strText.toStdString() + "\" at " +
                        std::to_string(word.rect.left()) + ", " + std::to_string(word.rect.top()) + " on " +
                        std::to_string(page.size.width()) + " x " + std::to_string(page.size.height()) + " pt";
                    // The chart's texts run on under its clip at the right: their start counts there.
                    const bool bInside =
                        rePageNumber.match(word.strText).hasMatch()
                            ? rectClear.contains(word.rect)
                            : rectClear.contains(word.rect.topLeft()) && rectClear.contains(word.rect.bottomLeft());
                    CPPUNIT_ASSERT_MESSAGE(strWhere, bInside);
                }
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bPageNumbers, bPageNumber);
        }
    }

    // The lower pane prints below the last rows: the ruler under the list and the load or
    // cost chart under the chart, each with a line along its top and one at its right edge.
    // On the first page column the chart ends on a step before the page's right edge: the
    // top line ends there and the chart's right-edge line runs down from its end.
    void testLowerPanesCloseTheirEdges()
    {
        const struct {
            const char* pszName;
            int nKind;
        } cases[] = {{"load chart", 10}, {"cost chart", 11}};
        const QSize size(1000, 700);
        for (const auto& c : cases) {
            CPrintFixture f;
            f.ShowLowerPane(c.nKind);
            f.SpreadOverPages();
            const int X = f.Window()->m_nPrintPagesX;
            const QImage image = f.PrintPageImage((f.Window()->m_nPrintPagesY - 1) * X + 1, size);
            SavePaintArtefact(image, QStringLiteral("print-lower-pane-%1").arg(c.nKind));
            const auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 80; };
            const int x0 = 20;
            // A black line from the left edge across more than half the page, whose right end
            // turns into a line down the lower pane, with nothing beside it.
            int nTop = -1;
            int xEnd = -1;
            for (int y = 20 + size.height() / 3; y < 20 + size.height() - 40 && nTop < 0; ++y) {
                int x = x0;
                while (x + 1 < x0 + size.width() && dark(x + 1, y))
                    ++x;
                if (x - x0 < size.width() / 2)
                    continue;
                bool bDown = true;
                for (int dy = 0; dy < 40 && bDown; ++dy)
                    bDown = dark(x, y + dy) && !dark(x + 3, y + 20);
                if (bDown) {
                    nTop = y;
                    xEnd = x;
                }
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, nTop >= 0);
            CPPUNIT_ASSERT_MESSAGE(c.pszName, xEnd < x0 + size.width() - 1);
        }
    }

    // A view whose lower pane is the second Gantt list prints no lower pane: no room is kept
    // for it, the pages are those of the view without a lower pane, and no page has a line
    // across it between the rows and the footer, where a load chart's top line stands.
    void testSecondGanttListPrintsNoLowerPane()
    {
        const QSize size(1000, 700);
        // The rows of a page with a black line from the left edge across half of it.
        const auto longLines = [&size](const QImage& image) {
            QList<int> rows;
            for (int y = 20 + size.height() / 3; y < 20 + size.height(); ++y) {
                int x = 20;
                while (x + 1 < 20 + size.width() && qGray(image.pixel(x + 1, y)) < 80)
                    ++x;
                if (x - 20 >= size.width() / 2)
                    rows.append(y);
            }
            return rows;
        };
        struct SPrinted {
            QList<QList<int>> lines;
            int nLowerHeight = 0;
        };
        const auto print = [&](int nKind) {
            CPrintFixture f;
            f.ShowLowerPane(nKind);
            CPPUNIT_ASSERT_EQUAL(nKind, f.Window()->GetLowerKind());
            f.SpreadOverPages();
            SPrinted printed;
            printed.nLowerHeight = f.Window()->GetPrintGridInput(size.width(), size.height(), 20).nLowerHeight;
            for (int p = 1; p <= f.Window()->m_nPrintPagesX * f.Window()->m_nPrintPagesY; ++p)
                printed.lines.append(longLines(f.PrintPageImage(p, size)));
            return printed;
        };
        const SPrinted none = print(20);
        const SPrinted list = print(14);
        const SPrinted load = print(10);
        CPPUNIT_ASSERT_EQUAL(0, none.nLowerHeight);
        CPPUNIT_ASSERT_EQUAL(0, list.nLowerHeight);
        CPPUNIT_ASSERT_EQUAL(150, load.nLowerHeight);
        CPPUNIT_ASSERT_EQUAL(none.lines.size(), list.lines.size());
        QSet<int> rowsWithout;
        for (int p = 0; p < none.lines.size(); ++p) {
            CPPUNIT_ASSERT_MESSAGE("page " + std::to_string(p + 1), none.lines[p] == list.lines[p]);
            for (const int y : none.lines[p])
                rowsWithout.insert(y);
        }
        // The load chart's top line stands where no page without a lower pane has one.
        bool bLoadLine = false;
        for (const QList<int>& rows : load.lines)
            for (const int y : rows)
                bLoadLine = bLoadLine || !rowsWithout.contains(y);
        CPPUNIT_ASSERT(bLoadLine);
    }


    // The ruler of the lower pane is printed as the list above it is: cut across the list's
    // page columns, its legend on the first, its values at the list's right edge on the page
    // column where the list ends; a page that repeats the first list columns shows the
    // values at its right edge and no legend.
    void testLowerRulerIsCutAcrossTheListPages()
    {
        const QSize size(1000, 700);
        const struct {
            const char* pszName;
            int nListWidth;
            int nRetryColumns; // 0: no columns repeated
            // Per page column: legend shown, values shown.
            bool arrLegend[2];
            bool arrValues[2];
        } cases[] = {
            {"list over two page columns", 1500, 0, {true, false}, {false, true}},
            {"first two columns repeated", 600, 2, {true, false}, {true, true}},
        };
        for (const auto& c : cases) {
            CPrintFixture f;
            f.ShowLowerPane(11);
            f.Base()->GetControlConfig(false)->m_nWidthLeft = c.nListWidth;
            g_settings.Print.bRetryTable = c.nRetryColumns > 0;
            g_settings.Print.nRetryTableColumn = c.nRetryColumns;
            f.Preview();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nRetryColumns > 0, g_settings.Print.bRetryTable != 0);
            CBaseWnd* pWnd = f.Window();
            pWnd->m_nPrintPagesX = 3;
            pWnd->m_nPrintPagesY = 1;
            pWnd->m_dPrintFraction[4] = pWnd->m_dPrintFraction[5] = 0;
            CBaseCtrl* pRuler = pWnd->GetLowerLeftCtrl();
            CPPUNIT_ASSERT(pRuler);
            // The ruler's own texts, drawn whole at the list width: values and legend.
            QSet<QString> values;
            QSet<QString> legend;
            {
                const int nWidth = pRuler->m_nWidth;
                const int nHeight = pRuler->m_nHeight;
                pRuler->m_nWidth = c.nListWidth;
                pRuler->m_nHeight = 150;
                QPicture picture;
                {
                    QPainter painter(&picture);
                    CDC dc(&painter, true);
                    pRuler->Draw(dc, QPoint(), QRect(0, 0, c.nListWidth, 150));
                }
                pRuler->m_nWidth = nWidth;
                pRuler->m_nHeight = nHeight;
                static const QRegularExpression reValue(QStringLiteral("^[0-9][0-9 ,.]*[0-9] "));
                for (const auto& text : CPrintFixture::Capture(picture).m_texts)
                    (reValue.match(text.strText).hasMatch() ? values : legend).insert(text.strText);
            }
            CPPUNIT_ASSERT_MESSAGE(c.pszName, !values.isEmpty() && !legend.isEmpty());
            for (int nColumn = 1; nColumn <= 2; ++nColumn) {
                const std::string strWhat = std::string(c.pszName) + ", page column " + std::to_string(nColumn);
                QPicture picture;
                {
                    QPainter painter(&picture);
                    CDC dc(&painter, true);
                    CPrintInfo info;
                    info.m_nCurPage = unsigned(nColumn);
                    info.m_rectDraw = QRect(QPoint(20, 20), size);
                    pWnd->PrintPage(dc, &info, qMax(1, f.Config()->GetRowHeight(f.Base()->GetControl())));
                }
                // The list part of this page column ends here.
                const int nListEnd =
                    20 + (c.nRetryColumns == 0 ? std::min(size.width(), c.nListWidth - (nColumn - 1) * size.width())
                                               : (nColumn == 1 ? c.nListWidth : pWnd->GetColumnsWidth(c.nRetryColumns)));
                bool bLegend = false;
                bool bValues = false;
                for (const auto& text : CPrintFixture::Capture(picture).m_texts) {
                    // What the page's clip cuts away is not printed.
                    if (!text.rectClip.isEmpty() &&
                        (text.dMiddle < text.rectClip.left() || text.dMiddle > text.rectClip.right()))
                        continue;
                    bLegend = bLegend || legend.contains(text.strText);
                    if (values.contains(text.strText)) {
                        bValues = true;
                        CPPUNIT_ASSERT_MESSAGE(strWhat + ": a value at the list's right edge",
                                               text.dMiddle < nListEnd && text.dMiddle > nListEnd - 150);
                    }
                }
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhat + ": legend", c.arrLegend[nColumn - 1], bLegend);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhat + ": values", c.arrValues[nColumn - 1], bValues);
            }
        }
    }

    // A list wider than a page: on every page column of the list the column header carries
    // its black line between the columns wherever the rows below it carry their grey one.
    void testListHeaderLinesFollowThePageColumn()
    {
        const QSize size(450, 700);
        CPrintFixture f;
        f.Base()->GetControlConfig(false)->m_nWidthLeft = 1400;
        f.SpreadOverPages();
        CPPUNIT_ASSERT(f.Window()->m_nPrintPagesX >= 2);
        const int nRowHeight = qMax(1, f.Config()->GetRowHeight(f.Base()->GetControl()));
        const SPrintGridInput in = f.Window()->GetPrintGridInput(size.width(), size.height(), nRowHeight);
        const int yContent = 20 + in.nHeader + in.nTimescale;
        for (const int p : {1, 2}) {
            const QImage image = f.PrintPageImage(p, size);
            const std::string strPage = "page " + std::to_string(p);
            // The rows' column lines: grey down the first five rows.
            QList<int> columnLines;
            for (int x = 20; x < 20 + size.width() - 1; ++x) {
                bool bLine = true;
                for (int y = yContent; y < yContent + 5 * nRowHeight && bLine; ++y)
                    bLine = image.pixel(x, y) == qRgb(192, 192, 192);
                if (bLine)
                    columnLines << x;
            }
            VELM_ASSERT_PAINT(image, "print-list-header-" + std::to_string(p), columnLines.size() >= 2);
            for (const int x : columnLines) {
                int nDark = 0;
                for (int y = yContent - 21; y < yContent - 1; ++y)
                    nDark += qGray(image.pixel(x, y)) < 80;
                VELM_ASSERT_PAINT(image, strPage + " header line at x " + std::to_string(x), nDark == 20);
            }
        }
    }

    // A list wider than a page, the frame only round the printout: on the first page
    // column the line at the list's right edge closes the column header and the rows, not
    // the caption cell above them, which goes on onto the next page column.
    void testListEdgeLineLeavesTheCaptionCell()
    {
        const QSize size(450, 700);
        CPrintFixture f;
        g_settings.Print.bRetryFrame = 0;
        f.Base()->GetControlConfig(false)->m_nWidthLeft = 1400;
        f.SpreadOverPages();
        CPPUNIT_ASSERT(f.Window()->m_nPrintPagesX >= 2);
        const int nRowHeight = qMax(1, f.Config()->GetRowHeight(f.Base()->GetControl()));
        const SPrintGridInput in = f.Window()->GetPrintGridInput(size.width(), size.height(), nRowHeight);
        const int yBand = 20 + in.nHeader;
        const int yContent = yBand + in.nTimescale;
        const QImage image = f.PrintPageImage(1, size);
        const auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 80; };
        // The caption cell's bottom line runs across the page.
        int yCell = -1;
        for (int y = yBand + 1; y < yContent && yCell < 0; ++y) {
            bool bLine = true;
            for (int x = 20; x < 20 + size.width() - 1 && bLine; ++x)
                bLine = dark(x, y);
            if (bLine)
                yCell = y;
        }
        VELM_ASSERT_PAINT(image, "print-list-edge: caption cell", yCell > yBand + 2 && yCell < yContent - 10);
        const int xEdge = 20 + size.width() - 1;
        for (int y = yBand + 1; y < yCell; ++y)
            VELM_ASSERT_PAINT(image, ("print-list-edge: no line over the caption cell at y " + std::to_string(y)).c_str(),
                              !dark(xEdge, y));
        for (int y = yCell + 1; y < yContent + 5 * nRowHeight; ++y)
            VELM_ASSERT_PAINT(image, ("print-list-edge: line at y " + std::to_string(y)).c_str(), dark(xEdge, y));
    }

    // On a page whose rows leave a remainder and whose chart is cut to whole steps, the
    // frame's right border stands right after the chart's end and the line above the
    // footer right under the last row: the empty remainder and cut lie outside the frame.
    void testFrameClosesThePrintedPart()
    {
        CPrintFixture f;
        f.FitOnTwoByTwo();
        const int nRowHeight = qMax(1, f.Config()->GetRowHeight(f.Base()->GetControl()));
        QSize size(1000, 700);
        while (CPrintPageGrid(f.Window()->GetPrintGridInput(size.width(), size.height(), nRowHeight))
                   .GetRowRemainder(1) < 5)
            size.rheight() += 1;
        const SPrintGridInput in = f.Window()->GetPrintGridInput(size.width(), size.height(), nRowHeight);
        const CPrintPageGrid grid(in);
        const int nCut = grid.GetChartCut(1);
        CPPUNIT_ASSERT(nCut > 2);
        CPPUNIT_ASSERT(in.bRetryFrame && in.bRetryFooter);
        for (const int p : {1, 3}) {
            const int r = grid.GetRow(p);
            const QImage image = f.PrintPageImage(p, size);
            const std::string strPage = "print-frame-page-" + std::to_string(p);
            const auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 80; };
            const int yContent = 20 + grid.GetHeaderSkip(r) + grid.GetBandSkip(r);
            const int yRows = yContent + grid.GetContentHeight(r);
            const int nRem = grid.GetRowRemainder(r);
            CPPUNIT_ASSERT(nRem >= 5);
            // The right border right after the chart, nothing at the page's right edge.
            const int xBorder = 20 + size.width() - nCut - 1;
            for (int y = yContent; y < yRows; ++y) {
                VELM_ASSERT_PAINT(image, strPage.c_str(), dark(xBorder, y));
                VELM_ASSERT_PAINT(image, strPage.c_str(), !dark(20 + size.width() - 1, y));
            }
            // The line above the footer right under the rows, across the printed part; the
            // remainder below the footer stays empty.
            const auto line = [&](int y) {
                for (int x = 20; x <= xBorder; ++x)
                    if (!dark(x, y))
                        return false;
                return true;
            };
            VELM_ASSERT_PAINT(image, strPage.c_str(), line(yRows));
            VELM_ASSERT_PAINT(image, strPage.c_str(), !line(yRows + nRem));
            for (int y = 20 + size.height() - nRem; y < 20 + size.height(); ++y)
                for (int x = 20; x < 20 + size.width(); ++x)
                    VELM_ASSERT_PAINT(image, strPage.c_str(), !dark(x, y));
        }
    }

    // File > Print on the PDF printer asks for the file as the Excel export does: the dialog
    // opens in the project's folder with the project's name proposed, so OK alone writes
    // small.pdf beside small.kpj.
    void testPdfDialogProposesProjectName()
    {
        CPrintFixture f;
        g_settings.Print.strDeviceName.clear();
        CBackStagePagePrint* pPrint = f.OpenPdfPrintPage();
        {
            // The file dialog closes itself with OK and keeps what it was opened with.
            const CSelfAnsweringDialogs answering(1);
            QTest::mouseClick(GetDlgItem(pPrint, CRibbonBackstagePagePrint::IDC_PRINT), Qt::LeftButton);
            CPrintFixture::Settle();
        }
        const QString strPdf = f.m_dir.filePath(QStringLiteral("small.pdf"));
        CPPUNIT_ASSERT_MESSAGE(strPdf.toStdString(), QFile::exists(strPdf));
        CPPUNIT_ASSERT(!PdfText::Pages(strPdf).isEmpty());
    }

    // File > Print on the PDF printer (the backstage page's high-resolution printer) prints
    // what the preview shows: the header's page number and the footer at the preview's
    // places and in a size like the table's, above and below the table, none cut off.
    void testPdfPrinterPrintsAsThePreview()
    {
        CPrintFixture f;
        CPack* pPack = f.Base()->m_pPack ? f.Base()->m_pPack : f.Base()->m_pMainPack;
        for (QString& strPart : pPack->m_strSignature)
            strPart.clear();
        pPack->m_strSignature[1] = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\qc\\f0\\fs20 Page "
                                                  "%PRINT_PAGE% of %print_all_page%\\par}");
        pPack->m_strSignature[4] =
            QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\qc\\f0\\fs20 Footerline of the plan\\par}");
        // The PDF printer is the printer the settings were written for.
        g_settings.Print.strDeviceName.clear();

        // The preview: where the header's and the footer's lines stand, as parts of the page.
        const QList<QPicture> preview = f.Preview();
        CPPUNIT_ASSERT(!preview.isEmpty());
        const int nPages = int(preview.size());
        const double dPreviewHeight = CKalmoroView::GetPreviewPageSize().height();
        auto previewPlace = [&](const QPicture& page, const QString& strText) {
            for (const auto& text : CPrintFixture::Capture(page).m_texts)
                if (text.strText.contains(strText))
                    return text.point.y() / dPreviewHeight;
            return -1.0;
        };
        const double dHeaderPreview = previewPlace(preview.front(), QStringLiteral("Page 1 of"));
        const double dFooterPreview = previewPlace(preview.back(), QStringLiteral("Footerline"));
        CPPUNIT_ASSERT(dHeaderPreview > 0 && dFooterPreview > 0);

        // File > Print with the PDF printer, by a click on Print.
        CBackStagePagePrint* pPrint = f.OpenPdfPrintPage();
        const QString strPdf = f.m_dir.filePath(QStringLiteral("printed.pdf"));
        pPrint->SetOutputFile(strPdf);
        QTest::mouseClick(GetDlgItem(pPrint, CRibbonBackstagePagePrint::IDC_PRINT), Qt::LeftButton);
        CPrintFixture::Settle();
        CPPUNIT_ASSERT(QFile::exists(strPdf));

        const QString strLayout = PdfText::Layout(strPdf);
        CPPUNIT_ASSERT_MESSAGE(strLayout.toStdString(), strLayout.contains(QStringLiteral("Page 1 of %1").arg(nPages)));
        CPPUNIT_ASSERT_MESSAGE(strLayout.toStdString(), strLayout.contains(QStringLiteral("Footerline of the plan")));
        const QList<PdfText::SPage> pages = PdfText::Pages(strPdf);
        CPPUNIT_ASSERT_EQUAL(nPages, int(pages.size()));
        // The table's words: the first words of the rows' names.
        const CMultiEditListCtrlExt& list = f.Window()->GetGanttList()->GetList();
        QStringList names;
        for (int nRow = 0; nRow < list.GetRowCount(); ++nRow) {
            const QString strFirst =
                list.GetItemString(nRow, CGanttListColumn::COLUMN_NAME).trimmed().section(u' ', 0, 0);
            if (strFirst.size() >= 3)
                names << strFirst;
        }
        auto tableWords = [&](const PdfText::SPage& page) {
            QList<QRectF> rects;
            for (const auto& word : page.words)
                if (names.contains(word.strText))
                    rects.append(word.rect);
            return rects;
        };
        const PdfText::SPage& first = pages.front();
        const PdfText::SPage& last = pages.back();
        const QList<QRectF> tableFirst = tableWords(first);
        const QList<QRectF> tableLast = tableWords(last);
        CPPUNIT_ASSERT(!tableFirst.isEmpty() && !tableLast.isEmpty());
        const PdfText::SWord header = PdfText::Find(first, QStringLiteral("Page"));
        const PdfText::SWord footer = PdfText::Find(last, QStringLiteral("Footerline"));
        CPPUNIT_ASSERT(!header.strText.isEmpty() && !footer.strText.isEmpty());
        const double dTableHeight = tableFirst.front().height();
        for (const auto& word : {header, footer}) {
            const std::string strWhat = word.strText.toStdString() + " " + std::to_string(word.rect.height()) +
                                        " pt high, a table word " + std::to_string(dTableHeight);
            // A size like the table's (10 pt beside the list's font), not many times it.
            CPPUNIT_ASSERT_MESSAGE(strWhat, word.rect.height() < 2.5 * dTableHeight);
            CPPUNIT_ASSERT_MESSAGE(strWhat, word.rect.height() > 0.4 * dTableHeight);
        }
        // Above and below the table, within the page.
        for (const QRectF& rect : tableFirst)
            CPPUNIT_ASSERT(header.rect.bottom() <= rect.top());
        for (const QRectF& rect : tableLast)
            CPPUNIT_ASSERT(footer.rect.top() >= rect.bottom());
        CPPUNIT_ASSERT(footer.rect.bottom() <= last.size.height());
        // At the preview's places (the baseline lies a little above the word's bottom).
        const double dHeaderPdf = header.rect.bottom() / first.size.height();
        const double dFooterPdf = footer.rect.bottom() / last.size.height();
        CPPUNIT_ASSERT_DOUBLES_EQUAL(dHeaderPreview, dHeaderPdf, 0.015);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(dFooterPreview, dFooterPdf, 0.015);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMainViewPrintTest, "MainFrame");
