#include "foundation/DC.h"
#include "controls/LineTrack.h"
#include "controls/MemDCExt.h"
#include "foundation/RecordingDC.h"
#include "controls/RectTrack.h"
#include "foundation/ShadedLine.h"
#include "tests/platform/WindowTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <random>

namespace
{
// A white 96-dpi image, the fixture every paint test draws on.
QImage MakeCanvas(int nWidth = 240, int nHeight = 120)
{
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    return image;
}

const QString g_strLong = QStringLiteral("Excavation and foundation works of the northern wing, second section");
} // namespace

class CDrawingTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDrawingTest);
    CPPUNIT_TEST(testElidedTextStaysInItsRect);
    CPPUNIT_TEST(testCalcRect);
    CPPUNIT_TEST(testClippedLinesStayInTheirRect);
    CPPUNIT_TEST(testRandomLinesAgainstClip);
    CPPUNIT_TEST(testLineEndPixelAndRectangle);
    CPPUNIT_TEST(testMappingModes);
    CPPUNIT_TEST(testRecordingDcListsTheCalls);
    CPPUNIT_TEST(testShadedLinePixels);
    CPPUNIT_TEST(testQuadGradient);
    CPPUNIT_TEST(testLineTrackOverlay);
    CPPUNIT_TEST(testRectTrackClipsEdges);
    CPPUNIT_TEST(testMemDcCopiesOnlyClipBox);
    CPPUNIT_TEST_SUITE_END();

public:
    void testElidedTextStaysInItsRect()
    {
        static const struct {
            const char* name;
            unsigned nFormat;
        } cases[] = {
            {"end ellipsis", DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX},
            {"path ellipsis", DT_SINGLELINE | DT_PATH_ELLIPSIS},
            {"word ellipsis centred", DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_CENTER | DT_VCENTER},
            {"right aligned, clipped", DT_SINGLELINE | DT_RIGHT},
            {"word break with end ellipsis", DT_WORDBREAK | DT_END_ELLIPSIS},
            {"word break, clipped", DT_WORDBREAK},
        };
        const QRect rect(20, 30, 120, 34);
        for (const auto& c : cases) {
            QImage image = MakeCanvas();
            {
                CDC dc(&image);
                dc.SelectFont(CDC::MakeLogFont(QStringLiteral("DejaVu Sans"), -13));
                dc.SetBkMode(TRANSPARENT);
                QRect rectText = rect;
                dc.DrawText(g_strLong, rectText, c.nFormat);
            }
            VELM_ASSERT_PAINT(image, c.name, CountInkOutside(image, rect) == 0);
            VELM_ASSERT_PAINT(image, c.name, CountInkInside(image, rect) > 50);
        }
        // Without clipping the same text runs past the rectangle: the checks above see it.
        QImage image = MakeCanvas();
        {
            CDC dc(&image);
            dc.SelectFont(CDC::MakeLogFont(QStringLiteral("DejaVu Sans"), -13));
            QRect rectText = rect;
            dc.DrawText(g_strLong, rectText, DT_SINGLELINE | DT_NOCLIP);
        }
        VELM_ASSERT_PAINT(image, "no clip", CountInkOutside(image, rect) > 0);
    }

    void testCalcRect()
    {
        CDC dc;
        dc.SelectFont(CDC::MakeLogFont(QStringLiteral("DejaVu Sans"), -13));
        const int nLine = dc.GetTextExtent(QStringLiteral("X")).height();
        QRect rectSingle(10, 10, 5, 5);
        const int nHeight = dc.DrawText(g_strLong, rectSingle, DT_SINGLELINE | DT_CALCRECT);
        CPPUNIT_ASSERT_EQUAL(nLine, nHeight);
        CPPUNIT_ASSERT_EQUAL(dc.GetTextExtent(g_strLong).width(), rectSingle.width());
        CPPUNIT_ASSERT_EQUAL(10, rectSingle.left());
        QRect rectWrapped(0, 0, 150, 5);
        const int nWrapped = dc.DrawText(g_strLong, rectWrapped, DT_WORDBREAK | DT_CALCRECT);
        CPPUNIT_ASSERT(nWrapped >= 2 * nLine);
        CPPUNIT_ASSERT_EQUAL(0, nWrapped % nLine);
        CPPUNIT_ASSERT_EQUAL(150, rectWrapped.width());
        CPPUNIT_ASSERT_EQUAL(nWrapped, rectWrapped.height());
        // A prefix character takes no room; a doubled one shows once.
        QRect rectPrefix(0, 0, 1, 1);
        dc.DrawText(QStringLiteral("&File"), rectPrefix, DT_SINGLELINE | DT_CALCRECT);
        CPPUNIT_ASSERT_EQUAL(dc.GetTextExtent(QStringLiteral("File")).width(), rectPrefix.width());
        dc.DrawText(QStringLiteral("A&&B"), rectPrefix, DT_SINGLELINE | DT_CALCRECT);
        CPPUNIT_ASSERT_EQUAL(dc.GetTextExtent(QStringLiteral("A&B")).width(), rectPrefix.width());
    }

    void testClippedLinesStayInTheirRect()
    {
        QImage image = MakeCanvas();
        const QRect rectClip(50, 20, 100, 60);
        {
            CDC dc(&image);
            dc.SaveDC();
            dc.IntersectClipRect(rectClip);
            dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 3, RGB(200, 0, 0)));
            dc.MoveTo(QPoint(0, 0));
            dc.LineTo(QPoint(239, 119));
            dc.MoveTo(QPoint(0, 50));
            dc.LineTo(QPoint(239, 50));
            dc.SelectBrush(RGB(0, 0, 200));
            dc.Rectangle(QRect(120, 60, 100, 50));
            dc.RestoreDC(-1);
        }
        VELM_ASSERT_PAINT(image, "clipped lines", CountInkOutside(image, rectClip) == 0);
        VELM_ASSERT_PAINT(image, "clipped lines", CountInkInside(image, rectClip) > 100);
        // The restored state has no clipping left.
        {
            CDC dc(&image);
            dc.MoveTo(QPoint(0, 110));
            dc.LineTo(QPoint(40, 110));
        }
        VELM_ASSERT_PAINT(image, "after restore", image.pixel(10, 110) != 0xFFFFFFFF);
    }

    // Random lines, pens and clip rectangles: no pixel outside the clip rectangle changes.
    void testRandomLinesAgainstClip()
    {
        std::mt19937 random(125);
        for (int nRound = 0; nRound < 40; ++nRound) {
            QImage image = MakeCanvas(120, 80);
            const QRect rectClip(int(random() % 60), int(random() % 40), 1 + int(random() % 60),
                                 1 + int(random() % 40));
            {
                CDC dc(&image);
                dc.IntersectClipRect(rectClip);
                for (int i = 0; i < 6; ++i) {
                    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1 + int(random() % 4), RGB(0, 0, 0)));
                    dc.MoveTo(QPoint(int(random() % 160) - 20, int(random() % 120) - 20));
                    dc.LineTo(QPoint(int(random() % 160) - 20, int(random() % 120) - 20));
                }
                QRect rectText(int(random() % 100), int(random() % 60), 40, 20);
                dc.DrawText(g_strLong, rectText, DT_SINGLELINE | DT_NOCLIP);
            }
            VELM_ASSERT_PAINT(image, "random clip", CountInkOutside(image, rectClip) == 0);
        }
    }

    void testLineEndPixelAndRectangle()
    {
        QImage image = MakeCanvas(40, 40);
        {
            CDC dc(&image);
            dc.MoveTo(QPoint(10, 5));
            dc.LineTo(QPoint(20, 5));
            dc.SelectBrush(RGB(0, 255, 0));
            dc.Rectangle(QRect(10, 10, 10, 10));
        }
        static const struct {
            const char* name;
            QPoint point;
            QRgb expected;
        } cases[] = {
            {"line start", {10, 5}, 0xFF000000},
            {"last pixel drawn", {19, 5}, 0xFF000000},
            {"end pixel not drawn", {20, 5}, 0xFFFFFFFF},
            {"frame left top", {10, 10}, 0xFF000000},
            {"frame right edge inside", {19, 15}, 0xFF000000},
            {"right edge exclusive", {20, 15}, 0xFFFFFFFF},
            {"bottom edge exclusive", {15, 20}, 0xFFFFFFFF},
            {"interior filled", {15, 15}, 0xFF00FF00},
        };
        for (const auto& c : cases)
            VELM_ASSERT_PAINT(image, c.name, image.pixel(c.point) == c.expected);
    }

    void testMappingModes()
    {
        QImage image = MakeCanvas();
        CDC dc(&image);
        CPPUNIT_ASSERT_EQUAL(96, dc.GetDeviceCaps(LOGPIXELSX));
        CPPUNIT_ASSERT_EQUAL(240, dc.GetDeviceCaps(HORZRES));
        CPPUNIT_ASSERT_EQUAL(DT_RASDISPLAY, dc.GetDeviceCaps(TECHNOLOGY));
        static const struct {
            const char* name;
            int nMode;
            QPoint logical;
            QPoint device;
        } cases[] = {
            {"text", MM_TEXT, {7, 9}, {7, 9}},
            {"tenth millimetres, y up", MM_LOMETRIC, {254, -254}, {96, 96}},
            {"hundredth inches", MM_LOENGLISH, {100, -50}, {96, 48}},
            {"twips", MM_TWIPS, {1440, -720}, {96, 48}},
            {"hundredth millimetres", MM_HIMETRIC, {2540, -2540}, {96, 96}},
        };
        for (const auto& c : cases) {
            dc.SetMapMode(c.nMode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.device.x(), dc.LPtoDP(c.logical).x());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.device.y(), dc.LPtoDP(c.logical).y());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.logical.x(), dc.DPtoLP(c.device).x());
        }
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(QSize(1000, 1000));
        dc.SetViewportExt(QSize(200, 100));
        dc.SetWindowOrg(QPoint(100, 0));
        dc.SetViewportOrg(QPoint(10, 10));
        CPPUNIT_ASSERT_EQUAL(QPoint(30, 60).x(), dc.LPtoDP(QPoint(200, 500)).x());
        CPPUNIT_ASSERT_EQUAL(60, dc.LPtoDP(QPoint(200, 500)).y());
        dc.SetMapMode(MM_ISOTROPIC);
        CPPUNIT_ASSERT_EQUAL(20, dc.LPtoDP(QPoint(200, 500)).x());
        CPPUNIT_ASSERT_EQUAL(60, dc.LPtoDP(QPoint(200, 500)).y());
    }

    void testRecordingDcListsTheCalls()
    {
        CRecordingDC dc;
        dc.SetBkMode(TRANSPARENT);
        dc.IntersectClipRect(QRect(0, 0, 100, 50));
        DrawShadedLine(dc, QPoint(10, 10), QPoint(90, 10), RGB(0, 0, 0), true);
        DrawShadedLine(dc, QPoint(10, 20), QPoint(90, 20), RGB(255, 0, 0), false);
        QRect rect(5, 30, 60, 15);
        dc.DrawText(QStringLiteral("Task"), rect, DT_SINGLELINE | DT_END_ELLIPSIS);
        dc.FillSolidRect(QRect(0, 0, 4, 4), RGB(1, 2, 3));
        const QStringList expected = {
            QStringLiteral("IntersectClipRect([0,0,100,50])"),
            QStringLiteral("MoveTo(10,10)"),
            QStringLiteral("LineTo(90,10) pen=0/3/#f4f4f4"),
            QStringLiteral("MoveTo(10,10)"),
            QStringLiteral("LineTo(90,10) pen=0/2/#d8d8d8"),
            QStringLiteral("MoveTo(10,10)"),
            QStringLiteral("LineTo(90,10) pen=0/1/#000000"),
            QStringLiteral("MoveTo(10,20)"),
            QStringLiteral("LineTo(90,20) pen=0/2/#0000ff"),
            QStringLiteral("DrawText(\"Task\",[5,30,65,45],0x8020)"),
            QStringLiteral("FillSolidRect([0,0,4,4],#030201)"),
        };
        CPPUNIT_ASSERT_EQUAL(expected.join(QLatin1Char('\n')), dc.GetCalls().join(QLatin1Char('\n')));
        // The shaded line put the pen selected before it back.
        CPPUNIT_ASSERT_EQUAL(1, int(dc.GetPen().lopnWidth.x));
        CPPUNIT_ASSERT_EQUAL(4, int(dc.GetCalls(QStringLiteral("MoveTo")).size()));
    }

    void testShadedLinePixels()
    {
        QImage image = MakeCanvas(60, 30);
        {
            CDC dc(&image);
            DrawShadedLine(dc, QPoint(10, 15), QPoint(50, 15), RGB(0, 0, 0), true);
        }
        // A thin black line on grey halos: 216 next to it, 244 beyond.
        VELM_ASSERT_PAINT(image, "shaded centre", image.pixel(30, 15) == 0xFF000000);
        VELM_ASSERT_PAINT(image, "shaded halo", qRed(image.pixel(30, 14)) == 216 || qRed(image.pixel(30, 16)) == 216);
        VELM_ASSERT_PAINT(image, "shaded outer", CountInkOutside(image, QRect(10, 13, 40, 5)) == 0);
        const QRgb outer = qRed(image.pixel(30, 14)) == 216 ? image.pixel(30, 16) : image.pixel(30, 14);
        VELM_ASSERT_PAINT(image, "shaded light", qRed(outer) == 244 || qRed(outer) == 216);
    }

    void testQuadGradient()
    {
        QImage image = MakeCanvas(80, 80);
        const QPoint corners[4] = {{10, 10}, {70, 10}, {70, 60}, {10, 60}};
        {
            CDC dc(&image);
            FillQuadGradient(dc, corners);
        }
        VELM_ASSERT_PAINT(image, "gradient top", image.pixel(40, 10) == qRgb(255, 179, 179));
        VELM_ASSERT_PAINT(image, "gradient darkens", qGreen(image.pixel(40, 59)) < qGreen(image.pixel(40, 30)));
        VELM_ASSERT_PAINT(image, "gradient last line", qGreen(image.pixel(40, 59)) <= 4);
        VELM_ASSERT_PAINT(image, "gradient bounds", CountInkOutside(image, QRect(10, 10, 60, 50)) == 0);
    }

    void testLineTrackOverlay()
    {
        QImage content = MakeCanvas(200, 100);
        {
            CDC dc(&content);
            dc.FillSolidRect(QRect(20, 20, 50, 20), RGB(0, 128, 255));
        }
        QWidget pane;
        pane.resize(200, 100);
        CLineTrack track(2, RGB(255, 0, 0));
        // Model units: 10 per pixel horizontally, 1 vertically; scrolled 5 pixels right.
        const QPoint origin(5, 0);
        const QRect client(0, 0, 200, 100);
        track.m_ptStart = QPoint(500, 50);
        track.m_ptEnd = QPoint(5000, 80);
        const QRect rectFirst = track.DrawTrack(&pane, origin, client, 10.0, 1.0);
        CPPUNIT_ASSERT(track.IsShown());
        // Clipped at the pane's right border: (200 + 5) * 10 in model units.
        CPPUNIT_ASSERT_EQUAL(2050, track.m_ptDrawnEnd.x());
        CPPUNIT_ASSERT_EQUAL(500, track.m_ptDrawnStart.x());
        CPPUNIT_ASSERT(rectFirst.contains(QPoint(45, 50)));

        QImage frame = content.copy();
        {
            CDC dc(&frame);
            track.PaintOverlay(dc);
        }
        // The line runs from pixel (45, 50) to the border at (200, 60): near y 53.5 at x 100.
        int nChanged = 0;
        for (int y = 50; y < 58; ++y)
            nChanged += frame.pixel(100, y) != content.pixel(100, y) ? 1 : 0;
        VELM_ASSERT_PAINT(frame, "track shown", nChanged >= 1);
        VELM_ASSERT_PAINT(frame, "track within its band", frame.copy(0, 70, 200, 30) == content.copy(0, 70, 200, 30));

        // Cancelling: the end goes back to the start; the next frame is the content alone.
        track.m_ptEnd = track.m_ptStart;
        const QRect rectCancel = track.DrawTrack(&pane, origin, client, 10.0, 1.0);
        CPPUNIT_ASSERT(!track.IsShown());
        CPPUNIT_ASSERT(rectCancel.contains(rectFirst.adjusted(2, 2, -2, -2)));
        frame = content.copy();
        {
            CDC dc(&frame);
            track.PaintOverlay(dc);
        }
        VELM_ASSERT_PAINT(frame, "no trace after cancel", frame == content);

        // A line wholly outside is not shown.
        track.m_ptStart = QPoint(-900, 10);
        track.m_ptEnd = QPoint(-100, 90);
        track.DrawTrack(&pane, origin, client, 10.0, 1.0);
        CPPUNIT_ASSERT(!track.IsShown());
    }

    void testRectTrackClipsEdges()
    {
        CRectTrack track;
        track.m_ptCorner1 = QPoint(150, 80);
        track.m_ptCorner2 = QPoint(50, 200);
        const QRect client(0, 0, 200, 100);
        track.DrawTrack(nullptr, QPoint(0, 0), client, 1.0, 1.0);
        // Top edge from left to right, right edge down to the border, bottom edge out of sight.
        CPPUNIT_ASSERT_EQUAL(QPoint(50, 80).x(), track.m_ptDrawn[0][0].x());
        CPPUNIT_ASSERT_EQUAL(150, track.m_ptDrawn[0][1].x());
        CPPUNIT_ASSERT_EQUAL(100, track.m_ptDrawn[1][1].y());
        CPPUNIT_ASSERT(track.m_ptDrawn[2][0] == QPoint() && track.m_ptDrawn[2][1] == QPoint());
        CPPUNIT_ASSERT_EQUAL(80, track.m_ptDrawn[3][1].y());
        QImage image = MakeCanvas(200, 100);
        {
            CDC dc(&image);
            track.PaintOverlay(dc);
        }
        VELM_ASSERT_PAINT(image, "rect track", CountInkOutside(image, QRect(50, 80, 101, 20)) == 0);
        VELM_ASSERT_PAINT(image, "rect track", CountInkInside(image, QRect(50, 80, 101, 1)) > 20);
        track.m_ptCorner2 = track.m_ptCorner1;
        track.DrawTrack(nullptr, QPoint(0, 0), client, 1.0, 1.0);
        CPPUNIT_ASSERT(!track.IsShown());
    }

    void testMemDcCopiesOnlyClipBox()
    {
        QImage image = MakeCanvas(100, 60);
        const QRect rectClip(10, 10, 40, 30);
        {
            CDC dc(&image);
            dc.IntersectClipRect(rectClip);
            {
                CMemDCExt memDC(dc);
                CPPUNIT_ASSERT(memDC.DrawsToMemory());
                CPPUNIT_ASSERT_EQUAL(40, memDC.GetPaintRect().width());
                // Drawn in the target's coordinates; nothing reaches the target yet.
                memDC.FillSolidRect(QRect(0, 0, 100, 60), RGB(0, 0, 0));
                CPPUNIT_ASSERT(image.pixel(20, 20) == 0xFFFFFFFF);
            }
        }
        VELM_ASSERT_PAINT(image, "memory dc", image.pixel(20, 20) == 0xFF000000);
        VELM_ASSERT_PAINT(image, "memory dc", CountInkOutside(image, rectClip) == 0);
        // While printing, drawing goes straight to the target.
        QImage page = MakeCanvas(50, 50);
        QPainter painter(&page);
        CDC dcPrint(&painter, true);
        CMemDCExt memPrint(dcPrint);
        CPPUNIT_ASSERT(!memPrint.DrawsToMemory());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDrawingTest, "Window");
