// A pen line repeated along the other axis paints, pixel for pixel, what a MoveTo/LineTo at
// each place paints: generated lines of every pen style, lengths, directions and offsets
// (some reaching off the image), on images of the 32-bit formats, with and without a
// painter clip and a whole-pixel translation; on contexts where a strip would not be exact
// the lines are drawn one by one.
#include "BaseCalss/draw/RepeatedLine.h"
#include "foundation/DC.h"
#include "foundation/RecordingDC.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <random>
#include <string>
#include <vector>

class CRepeatedLineTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRepeatedLineTest);
    CPPUNIT_TEST(testStripPaintsTheLinesPixels);
    CPPUNIT_TEST(testLinesOneByOneWhereNotExact);
    CPPUNIT_TEST_SUITE_END();

public:
    void testStripPaintsTheLinesPixels()
    {
        static const quint32 arrStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
        static const QImage::Format arrFormats[] = {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32,
                                                    QImage::Format_ARGB32};
        std::mt19937 random(1789);
        int nStrips = 0;
        for (int nCase = 0; nCase < 600; ++nCase) {
            const std::string strCase = "case " + std::to_string(nCase);
            const QSize size(20 + int(random() % 600), 20 + int(random() % 400));
            const QImage::Format format = arrFormats[random() % 3];
            const bool bVertical = random() % 2 == 0;
            const int nAlong = bVertical ? size.height() : size.width();
            const int nAcross = bVertical ? size.width() : size.height();
            // Ends from a little before the image to a little past it, either way round.
            int a = int(random() % unsigned(nAlong + 20)) - 10;
            int b = int(random() % unsigned(nAlong + 20)) - 10;
            if (random() % 3 == 0) {
                a = 0;
                b = nAlong;
            }
            const int nAt = int(random() % unsigned(nAcross + 10)) - 5;
            const QPoint p1 = bVertical ? QPoint(nAt, a) : QPoint(a, nAt);
            const QPoint p2 = bVertical ? QPoint(nAt, b) : QPoint(b, nAt);
            std::vector<int> offsets;
            for (int k = 0, nCount = 1 + int(random() % 40); k < nCount; ++k)
                offsets.push_back(int(random() % unsigned(nAcross + 20)) - 10 - nAt);
            const LOGPEN pen = CDC::MakeLogPen(arrStyles[random() % 5], 1, random() % 0xFFFFFF);
            const QPoint translation =
                random() % 3 == 0 ? QPoint(int(random() % 21) - 10, int(random() % 21) - 10) : QPoint();
            const bool bClip = random() % 3 == 0;
            const QRect rectClip(int(random() % unsigned(size.width())), int(random() % unsigned(size.height())),
                                 1 + int(random() % 300), 1 + int(random() % 300));
            bool bStrip = false;
            auto paint = [&](bool bRepeated) {
                QImage image(size, format);
                image.fill(QColor(250, 240, 230));
                QPainter painter(&image);
                painter.translate(translation);
                if (bClip)
                    painter.setClipRect(rectClip);
                {
                    CDC dc(&painter);
                    dc.SelectPen(pen);
                    if (bRepeated) {
                        CRepeatedLine line(dc, p1, p2, bVertical);
                        bStrip = line.IsFromStrip();
                        for (int nOffset : offsets)
                            line.Paint(nOffset);
                    } else {
                        for (int nOffset : offsets) {
                            const QPoint shift = bVertical ? QPoint(nOffset, 0) : QPoint(0, nOffset);
                            dc.MoveTo(p1 + shift);
                            dc.LineTo(p2 + shift);
                        }
                    }
                }
                painter.end();
                return image;
            };
            const QImage repeated = paint(true);
            const QImage plain = paint(false);
            CPPUNIT_ASSERT_MESSAGE(strCase, repeated == plain);
            nStrips += bStrip ? 1 : 0;
        }
        // Most cases lie in the image and are drawn from the strip.
        CPPUNIT_ASSERT(nStrips > 300);
    }

    // Printing, recording, scaled painters, other devices, opacity, composition and
    // antialiasing: no strip, the lines drawn one by one (a recording shows each LineTo).
    void testLinesOneByOneWhereNotExact()
    {
        QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            CRecordingDC dc;
            dc.SelectPen(CDC::MakeLogPen(PS_DOT, 1, 0xC0C0C0));
            CRepeatedLine line(dc, QPoint(0, 0), QPoint(100, 0), false);
            CPPUNIT_ASSERT(!line.IsFromStrip());
            line.Paint(5);
            line.Paint(9);
            CPPUNIT_ASSERT_EQUAL(2, int(dc.GetCalls(QStringLiteral("LineTo")).size()));
        }
        static const struct {
            const char* name;
            int nCase;
            bool bExact;
        } cases[] = {
            {"plain image", 0, true},   {"whole-pixel move", 1, true}, {"half-pixel move", 2, false},
            {"scaled", 3, false},       {"opacity", 4, false},         {"composition", 5, false},
            {"antialiasing", 6, false}, {"high density", 7, false},    {"printing", 8, false},
            {"picture", 9, false},      {"16-bit image", 10, false},
        };
        for (const auto& c : cases) {
            QImage target = c.nCase == 10 ? QImage(200, 100, QImage::Format_RGB16) : image;
            if (c.nCase == 7)
                target.setDevicePixelRatio(2.0);
            QPicture picture;
            QPainter painter;
            if (c.nCase == 9)
                painter.begin(&picture);
            else
                painter.begin(&target);
            switch (c.nCase) {
            case 1:
                painter.translate(3, -2);
                break;
            case 2:
                painter.translate(0.5, 0);
                break;
            case 3:
                painter.scale(2, 2);
                break;
            case 4:
                painter.setOpacity(0.5);
                break;
            case 5:
                painter.setCompositionMode(QPainter::CompositionMode_Multiply);
                break;
            case 6:
                painter.setRenderHint(QPainter::Antialiasing);
                break;
            default:
                break;
            }
            CDC dc(&painter, c.nCase == 8);
            dc.SelectPen(CDC::MakeLogPen(PS_DOT, 1, 0xC0C0C0));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bExact, CRepeatedLine::IsExact(dc));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bExact,
                                         CRepeatedLine(dc, QPoint(10, 5), QPoint(150, 5), false).IsFromStrip());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRepeatedLineTest, "Draw");
