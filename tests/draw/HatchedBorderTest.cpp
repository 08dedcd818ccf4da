// The hatched selection frame filled with its pattern paints, pixel for pixel, what its
// diagonal lines paint: generated frames of every size (some off the image, some far wider
// than it), on images of the supported formats over noisy backgrounds, with and without a
// painter clip, a whole-pixel translation and a moved logical origin; on other contexts the
// lines are drawn (a recording shows them).
#include "BaseCalss/draw/HatchedBorder.h"
#include "foundation/DC.h"
#include "foundation/RecordingDC.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QImage>
#include <QPainter>

#include <random>
#include <string>

class CHatchedBorderTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CHatchedBorderTest);
    CPPUNIT_TEST(testPatternIsTheLinesPixels);
    CPPUNIT_TEST(testLinesWhereNotExact);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPatternIsTheLinesPixels()
    {
        static const QImage::Format arrFormats[] = {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32,
                                                    QImage::Format_ARGB32};
        std::mt19937 random(2024);
        int nFilled = 0;
        for (int nCase = 0; nCase < 500; ++nCase) {
            const std::string strCase = "case " + std::to_string(nCase);
            const QSize size(20 + int(random() % 250), 20 + int(random() % 200));
            const QImage::Format format = arrFormats[random() % 3];
            // Corners on the image, near it or far off it (past the range the pattern takes);
            // sizes from nothing to some thousand times the image.
            const auto corner = [&](int nExtent) {
                switch (random() % 8) {
                case 0:
                    return int(random() % 20000000) - 10000000;
                case 1:
                    return int(random() % 20000) - 10000;
                default:
                    return int(random() % unsigned(nExtent + 60)) - 30;
                }
            };
            const auto extent = [&](int nExtent) {
                switch (random() % 4) {
                case 0:
                    return int(random() % 20);
                case 1:
                    return int(random() % 30000);
                default:
                    return int(random() % unsigned(nExtent + 40));
                }
            };
            const int nLeft = corner(size.width());
            const int nRight = nLeft + extent(size.width());
            const int nTop = corner(size.height());
            const int nBottom = nTop + extent(size.height());
            const QRect rect(QPoint(nLeft, nTop), QPoint(nRight, nBottom));
            const QPoint translation =
                random() % 3 == 0 ? QPoint(int(random() % 21) - 10, int(random() % 21) - 10) : QPoint();
            const QPoint origin =
                random() % 3 == 0 ? QPoint(int(random() % 41) - 20, int(random() % 41) - 20) : QPoint();
            const bool bClip = random() % 3 == 0;
            const QRect rectClip(int(random() % unsigned(size.width())), int(random() % unsigned(size.height())),
                                 1 + int(random() % 200), 1 + int(random() % 200));
            // A background of every colour (opaque on the formats without alpha in use).
            QImage background(size, format);
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const quint32 nAlpha = format == QImage::Format_RGB32 || random() % 4 != 0 ? 255u : random() % 256;
                    QColor colour(int(random() % 256), int(random() % 256), int(random() % 256), int(nAlpha));
                    background.setPixelColor(x, y, colour);
                }
            }
            bool bFilled = false;
            auto paint = [&](bool bLines) {
                QImage image = background.copy();
                QPainter painter(&image);
                painter.translate(translation);
                if (bClip)
                    painter.setClipRect(rectClip);
                {
                    CDC dc(&painter);
                    dc.SetViewportOrg(origin);
                    if (!bLines)
                        bFilled = CHatchedBorder::IsFilled(dc);
                    CHatchedBorder::Paint(dc, rect, bLines);
                    // The context's pen and brush origin are as before.
                    dc.MoveTo(QPoint(0, size.height() / 3));
                    dc.LineTo(QPoint(size.width(), size.height() / 2));
                }
                painter.end();
                return image;
            };
            const QImage filled = paint(false);
            const QImage lines = paint(true);
            CPPUNIT_ASSERT_MESSAGE(strCase, filled == lines);
            nFilled += bFilled ? 1 : 0;
        }
        CPPUNIT_ASSERT(nFilled > 250);
    }

    void testLinesWhereNotExact()
    {
        static const struct {
            const char* name;
            int nContext; // 0 image, 1 scaled, 2 printing, 3 non-premultiplied image, 4 opacity
            bool bFilled;
        } cases[] = {
            {"image", 0, true},     {"scaled painter", 1, false},
            {"printing", 2, false}, {"non-premultiplied image", 3, false},
            {"opacity", 4, false},
        };
        for (const auto& c : cases) {
            QImage image(120, 80, c.nContext == 3 ? QImage::Format_ARGB32 : QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            if (c.nContext == 1)
                painter.scale(1.5, 1.5);
            if (c.nContext == 4)
                painter.setOpacity(0.5);
            CDC dc(&painter, c.nContext == 2);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bFilled, CHatchedBorder::IsFilled(dc));
        }
        CRecordingDC dc;
        CHatchedBorder::Paint(dc, QRect(20, 20, 30, 20));
        CPPUNIT_ASSERT(dc.GetCalls(QStringLiteral("LineTo")).size() > 20);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CHatchedBorderTest, "Draw");
