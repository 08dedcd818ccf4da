#include "controls/PrintPreviewWnd.h"
#include "platform/ui/PrintLoop.h"
#include "tests/QtGeometryTraits.h"
#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <map>

#include <cppunit/extensions/HelperMacros.h>

namespace
{
// Page n carries n black squares in a row, so pages tell themselves apart by their ink, and
// a line drawn with the painter's pen as a fresh page has it.
class CSquaresClient : public CPrintClient
{
public:
    explicit CSquaresClient(unsigned nPages) : m_nPages(nPages) {}
    bool OnPreparePrinting(CPrintInfo* pInfo) override
    {
        pInfo->SetMaxPage(m_nPages);
        return m_nPages > 0;
    }
    void OnPrint(QPainter* pPainter, CPrintInfo* pInfo) override
    {
        ++m_nPrinted;
        for (unsigned i = 0; i < pInfo->m_nCurPage; ++i)
            pPainter->fillRect(QRect(pInfo->m_rectDraw.left() + 20 + int(i) * 60, 20, 40, 40), Qt::black);
        pPainter->drawLine(pInfo->m_rectDraw.left(), 150, pInfo->m_rectDraw.right(), 150);
    }
    unsigned m_nPages;
    int m_nPrinted = 0;
};

// Black pixels of the canvas inside the page rectangles.
int CountBlack(const CPrintPreviewWnd& preview)
{
    const QImage image = preview.GetCanvas()->grab().toImage();
    int nCount = 0;
    for (const QRect& rect : preview.GetPageRects()) {
        const QRect rectClipped = rect.intersected(image.rect());
        for (int y = rectClipped.top(); y <= rectClipped.bottom(); ++y) {
            for (int x = rectClipped.left(); x <= rectClipped.right(); ++x) {
                if (qGray(image.pixel(x, y)) < 64)
                    ++nCount;
            }
        }
    }
    return nCount;
}
} // namespace

class CPrintPreviewTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPrintPreviewTest);
    CPPUNIT_TEST(testPagesForwardAndBack);
    CPPUNIT_TEST(testZoomAndTwoPages);
    CPPUNIT_TEST(testPrintAndCancelledPreview);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPagesForwardAndBack()
    {
        CSquaresClient client(4);
        CPrintPreviewWnd preview(client, QSize(400, 300), 96);
        CPPUNIT_ASSERT(preview.Create());
        CPPUNIT_ASSERT_EQUAL(4, preview.GetPageCount());
        CPPUNIT_ASSERT_EQUAL(4, client.m_nPrinted);
        preview.resize(900, 600);
        preview.show();
        QApplication::processEvents();
        struct SStep {
            const char* name;
            QToolButton* (CPrintPreviewWnd::*button)() const;
            int nPage;
        };
        static const SStep steps[] = {
            {"start", nullptr, 1},         {"next", &CPrintPreviewWnd::GetNextButton, 2},
            {"next", &CPrintPreviewWnd::GetNextButton, 3}, {"next to last", &CPrintPreviewWnd::GetNextButton, 4},
            {"back", &CPrintPreviewWnd::GetPrevButton, 3},
        };
        std::map<int, int> mapInk;
        for (const SStep& step : steps) {
            if (step.button)
                QTest::mouseClick((preview.*step.button)(), Qt::LeftButton);
            QApplication::processEvents();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, step.nPage, preview.GetCurrentPage());
            mapInk[step.nPage] = CountBlack(preview);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, step.nPage > 1, preview.GetPrevButton()->isEnabled());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(step.name, step.nPage < 4, preview.GetNextButton()->isEnabled());
        }
        // The page shown is the page of that number: n squares and the line.
        const int nSquare = mapInk[2] - mapInk[1];
        const int nLine = mapInk[1] - nSquare;
        CPPUNIT_ASSERT_EQUAL(1600, nSquare);
        CPPUNIT_ASSERT(nLine >= 400);
        for (const auto& [nPage, nInk] : mapInk)
            CPPUNIT_ASSERT_EQUAL(nPage * nSquare + nLine, nInk);
        preview.SetCurrentPage(4);
        CPPUNIT_ASSERT(!preview.NextPage());
        CPPUNIT_ASSERT(!preview.SetCurrentPage(5));
        CPPUNIT_ASSERT(!preview.SetCurrentPage(0));
        CPPUNIT_ASSERT_EQUAL(4, preview.GetCurrentPage());
    }

    void testZoomAndTwoPages()
    {
        CSquaresClient client(3);
        CPrintPreviewWnd preview(client, QSize(400, 300), 96);
        CPPUNIT_ASSERT(preview.Create());
        preview.resize(1200, 800);
        preview.show();
        QApplication::processEvents();
        // Page 1: one square and the line.
        const int nInk = CountBlack(preview);
        const int nLine = nInk - 1600;
        CPPUNIT_ASSERT(nLine >= 400);
        const QRect rectPage = preview.GetPageRects().front();
        CPPUNIT_ASSERT_EQUAL(QSize(400, 300), rectPage.size());
        // Zooming in enlarges the page and its ink by the square of the step.
        preview.ZoomIn();
        QApplication::processEvents();
        const QSize sizeZoomed = preview.GetPageRects().front().size();
        CPPUNIT_ASSERT_EQUAL(500, sizeZoomed.width());
        const double dRatio = double(CountBlack(preview)) / nInk;
        CPPUNIT_ASSERT(dRatio > 1.4 && dRatio < 1.7);
        preview.ZoomOut();
        preview.ZoomOut();
        CPPUNIT_ASSERT(preview.GetPageRects().front().width() < 400);
        // Fitting shows a whole page inside the visible area.
        preview.ZoomToFit();
        QApplication::processEvents();
        CPPUNIT_ASSERT(preview.GetPageRects().front().height() <= 800);
        CPPUNIT_ASSERT(preview.GetPageRects().front().height() > 300);
        // Two pages side by side: pages 1 and 2, the second right of the first.
        preview.SetZoom(1.0);
        preview.SetNumPages(2);
        QApplication::processEvents();
        const QList<QRect> listRects = preview.GetPageRects();
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), listRects.size());
        CPPUNIT_ASSERT(listRects[1].left() > listRects[0].right());
        CPPUNIT_ASSERT_EQUAL(3 * 1600 + 2 * nLine, CountBlack(preview));
        // The last pair starts at page 2; no single last page is shown alone by Next.
        CPPUNIT_ASSERT(preview.NextPage());
        CPPUNIT_ASSERT(!preview.NextPage());
        CPPUNIT_ASSERT_EQUAL(5 * 1600 + 2 * nLine, CountBlack(preview));
    }

    void testPrintAndCancelledPreview()
    {
        CSquaresClient client(2);
        CPrintPreviewWnd preview(client, QSize(400, 300), 96);
        CPPUNIT_ASSERT(preview.Create());
        preview.show();
        int nPrints = 0;
        preview.m_onPrint = [&nPrints] { ++nPrints; };
        QTest::mouseClick(preview.GetPrintButton(), Qt::LeftButton);
        CPPUNIT_ASSERT_EQUAL(1, nPrints);
        CPPUNIT_ASSERT(!preview.isVisible());
        // A client that cancels gives no pages and nothing to print.
        CSquaresClient none(0);
        CPrintPreviewWnd empty(none, QSize(400, 300), 96);
        CPPUNIT_ASSERT(!empty.Create());
        CPPUNIT_ASSERT_EQUAL(0, empty.GetPageCount());
        CPPUNIT_ASSERT(!empty.GetPrintButton()->isEnabled());
        CPPUNIT_ASSERT(empty.GetPageRects().isEmpty());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPrintPreviewTest, "Window");
