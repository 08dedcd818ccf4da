// Arrowheads written from their worked-out pixels paint, pixel for pixel, what the context's
// Polygon paints for CSerial::GetArrowPoints with a one-pixel pen and a brush of the link's
// colour: generated tips in all four directions (and slanted or empty ones, which are left
// to the polygon) on, near and off the edges of images of several formats, under system
// clips of a few rectangles and whole-pixel translations, with straight links at times.
#include "BaseCalss/draw/ArrowStamp.h"
#include "BaseCalss/draw/DevicePixels.h"
#include "BaseCalss/model/Serial.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <random>
#include <string>
#include <vector>

class CArrowStampTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CArrowStampTest);
    CPPUNIT_TEST(testStampIsThePolygonsPixels);
    CPPUNIT_TEST_SUITE_END();

public:
    void testStampIsThePolygonsPixels()
    {
        static const QImage::Format arrFormats[] = {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32,
                                                    QImage::Format_ARGB32};
        static const QPoint arrSteps[] = {QPoint(1, 0),  QPoint(-1, 0), QPoint(0, 1),
                                          QPoint(0, -1), QPoint(2, 3),  QPoint(0, 0)};
        const bool bStraight = g_settings.bDrawStraightLine;
        std::mt19937 random(31337);
        int nStamped = 0;
        for (int nCase = 0; nCase < 300; ++nCase) {
            const std::string strCase = "case " + std::to_string(nCase);
            const QSize size(4 + int(random() % 220), 4 + int(random() % 160));
            const QImage::Format format = arrFormats[random() % 3];
            g_settings.bDrawStraightLine = random() % 8 == 0;
            struct SArrow {
                QPoint from;
                QPoint tip;
                QColor colour;
            };
            std::vector<SArrow> arrows(1 + random() % 12);
            for (SArrow& arrow : arrows) {
                arrow.tip = QPoint(int(random() % unsigned(size.width() + 30)) - 15,
                                   int(random() % unsigned(size.height() + 30)) - 15);
                const QPoint step = arrSteps[random() % 8 < 6 ? random() % 4 : 4 + random() % 2];
                arrow.from = arrow.tip - step * (1 + int(random() % 40));
                arrow.colour = QColor::fromRgb(random() & 0xffffff);
            }
            const QPoint translation =
                random() % 2 == 0 ? QPoint(int(random() % 21) - 10, int(random() % 21) - 10) : QPoint();
            QRegion system;
            for (int n = random() % 2 == 0 ? 0 : 1 + int(random() % 3); n > 0; --n)
                system += QRect(int(random() % unsigned(size.width())), int(random() % unsigned(size.height())),
                                1 + int(random() % 150), 1 + int(random() % 150));
            const auto paint = [&](bool bStamp) {
                QImage image(size, format);
                image.fill(QColor(240, 230, 20));
                image.paintEngine()->setSystemClip(system);
                QPainter painter(&image);
                painter.translate(translation);
                {
                    CDC dc(&painter);
                    CDevicePixels pixels(&painter);
                    for (const SArrow& arrow : arrows) {
                        if (bStamp && CArrowStamp::Paint(pixels, arrow.from, arrow.tip, arrow.colour)) {
                            ++nStamped;
                            continue;
                        }
                        QPoint arrPoints[3];
                        CSerial::GetArrowPoints(arrPoints, arrow.from, arrow.tip);
                        const COLORREF colour = RGB(arrow.colour.red(), arrow.colour.green(), arrow.colour.blue());
                        dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, colour));
                        dc.SelectBrush(colour);
                        dc.Polygon(arrPoints, 3);
                    }
                }
                painter.end();
                image.paintEngine()->setSystemClip(QRegion());
                return image;
            };
            const QImage stamped = paint(true);
            const QImage polygons = paint(false);
            CPPUNIT_ASSERT_MESSAGE(strCase, stamped == polygons);
        }
        g_settings.bDrawStraightLine = bStraight;
        // Many arrowheads lie wholly inside what is painted and are written.
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nStamped), nStamped > 150);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CArrowStampTest, "Draw");
