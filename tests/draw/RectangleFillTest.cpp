// A rectangle filled with its outline as four runs paints, pixel for pixel, what the
// context's Rectangle paints: generated rectangles of every size from empty to far wider than
// the image (some wholly or partly off it), pen and brush colours, images of the 32-bit
// formats, with and without a painter clip, a whole-pixel translation and a moved logical
// origin; other pens and contexts go to the context's Rectangle (a recording shows it).
#include "BaseCalss/draw/RectangleFill.h"
#include "foundation/DC.h"
#include "foundation/RecordingDC.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QImage>
#include <QPainter>

#include <random>
#include <string>
#include <utility>

class CRectangleFillTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRectangleFillTest);
    CPPUNIT_TEST(testFilledOutlineIsTheRectanglesPixels);
    CPPUNIT_TEST(testContextsRectangleForOtherPensAndContexts);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFilledOutlineIsTheRectanglesPixels()
    {
        static const QImage::Format arrFormats[] = {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32,
                                                    QImage::Format_ARGB32};
        std::mt19937 random(4711);
        int nFilled = 0;
        for (int nCase = 0; nCase < 800; ++nCase) {
            const std::string strCase = "case " + std::to_string(nCase);
            const QSize size(10 + int(random() % 300), 10 + int(random() % 200));
            const QImage::Format format = arrFormats[random() % 3];
            const auto coordinate = [&](int nExtent) {
                switch (random() % 7) {
                case 0:
                    return int(random() % 2000000) - 1000000;
                case 6:
                    return int(random() % 80000) - 40000;
                case 1:
                    return int(random() % 20) - 10;
                default:
                    return int(random() % unsigned(nExtent + 40)) - 20;
                }
            };
            int nLeft = coordinate(size.width());
            int nTop = coordinate(size.height());
            int nRight = random() % 4 == 0 ? nLeft + int(random() % 5) : coordinate(size.width());
            int nBottom = random() % 4 == 0 ? nTop + int(random() % 5) : coordinate(size.height());
            if (random() % 5 != 0) {
                if (nLeft > nRight)
                    std::swap(nLeft, nRight);
                if (nTop > nBottom)
                    std::swap(nTop, nBottom);
            }
            if (random() % 2 == 0) {
                // On the image (touching its edges at times).
                nLeft = int(random() % unsigned(size.width()));
                nRight = nLeft + 1 + int(random() % unsigned(size.width() - nLeft));
                nTop = int(random() % unsigned(size.height()));
                nBottom = nTop + 1 + int(random() % unsigned(size.height() - nTop));
            }
            const QRect rect(QPoint(nLeft, nTop), QPoint(nRight - 1, nBottom - 1));
            const COLORREF colourPen = random() % 0xFFFFFF;
            const COLORREF colourBrush = random() % 0xFFFFFF;
            const int nPenWidth = int(random() % 2);
            const QPoint translation =
                random() % 3 == 0 ? QPoint(int(random() % 21) - 10, int(random() % 21) - 10) : QPoint();
            const QPoint origin =
                random() % 3 == 0 ? QPoint(int(random() % 41) - 20, int(random() % 41) - 20) : QPoint();
            const bool bClip = random() % 3 == 0;
            const QRect rectClip(int(random() % unsigned(size.width())), int(random() % unsigned(size.height())),
                                 1 + int(random() % 200), 1 + int(random() % 200));
            bool bFilled = false;
            auto paint = [&](bool bFill) {
                QImage image(size, format);
                image.fill(QColor(250, 240, 230));
                QPainter painter(&image);
                painter.translate(translation);
                if (bClip)
                    painter.setClipRect(rectClip);
                {
                    CDC dc(&painter);
                    dc.SetViewportOrg(origin);
                    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, nPenWidth, colourPen));
                    dc.SelectBrush(colourBrush);
                    if (bFill) {
                        bFilled = CRectangleFill::IsFilled(dc, rect);
                        CRectangleFill::Paint(dc, rect, colourBrush);
                    } else {
                        dc.Rectangle(rect);
                    }
                    // What follows paints with the context's antialiasing as the rectangle left it.
                    dc.MoveTo(QPoint(0, 0));
                    dc.LineTo(QPoint(size.width(), size.height() / 2));
                }
                painter.end();
                return image;
            };
            const QImage filled = paint(true);
            const QImage plain = paint(false);
            CPPUNIT_ASSERT_MESSAGE(strCase, filled == plain);
            nFilled += bFilled ? 1 : 0;
        }
        // Many of the rectangles lie on the image and are filled.
        CPPUNIT_ASSERT(nFilled > 250);
    }

    void testContextsRectangleForOtherPensAndContexts()
    {
        static const struct {
            const char* name;
            quint32 nStyle;
            int nWidth;
            int nContext; // 0 image, 1 scaled, 2 printing, 3 antialiased, 4 opacity, 5 6 other rectangles
            bool bFilled;
        } cases[] = {
            {"solid one-pixel pen", PS_SOLID, 1, 0, true},
            {"solid hairline", PS_SOLID, 0, 0, true},
            {"dashed pen", PS_DASH, 1, 0, false},
            {"no pen", PS_NULL, 1, 0, false},
            {"wide pen", PS_SOLID, 3, 0, false},
            {"scaled painter", PS_SOLID, 1, 1, false},
            {"printing", PS_SOLID, 1, 2, false},
            {"antialiasing", PS_SOLID, 1, 3, false},
            {"opacity", PS_SOLID, 1, 4, false},
            {"off the image's edge", PS_SOLID, 1, 5, false},
            {"one pixel wide", PS_SOLID, 1, 6, false},
        };
        for (const auto& c : cases) {
            const QRect rect = c.nContext == 5 ? QRect(-5, 10, 60, 20) : QRect(10, 10, c.nContext == 6 ? 2 : 60, 20);
            auto paint = [&](bool bFill) {
                QImage image(120, 60, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::white);
                QPainter painter(&image);
                if (c.nContext == 1)
                    painter.scale(1.5, 1.5);
                if (c.nContext == 3)
                    painter.setRenderHint(QPainter::Antialiasing);
                if (c.nContext == 4)
                    painter.setOpacity(0.5);
                {
                    CDC dc(&painter, c.nContext == 2);
                    dc.SelectPen(CDC::MakeLogPen(c.nStyle, c.nWidth, RGB(20, 40, 200)));
                    dc.SelectBrush(RGB(200, 220, 90));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bFilled, CRectangleFill::IsFilled(dc, rect));
                    if (bFill)
                        CRectangleFill::Paint(dc, rect, RGB(200, 220, 90));
                    else
                        dc.Rectangle(rect);
                }
                painter.end();
                return image;
            };
            CPPUNIT_ASSERT_MESSAGE(c.name, paint(true) == paint(false));
        }
        CRecordingDC dc;
        dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, 0));
        dc.SelectBrush(RGB(1, 2, 3));
        CRectangleFill::Paint(dc, QRect(10, 10, 60, 20), RGB(1, 2, 3));
        CPPUNIT_ASSERT_EQUAL(1, int(dc.GetCalls(QStringLiteral("Rectangle")).size()));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRectangleFillTest, "Draw");
