// Fills written into a raster painter's image give, pixel for pixel, what QPainter::fillRect
// gives: generated rectangles (on, across and far off the image, unnormalised), opaque and
// translucent colours, 32-bit and other image formats, whole and fractional translations, a
// system clip of several rectangles (as a window's paint region), a painter clip, opacity,
// composition and antialiasing changed between fills; where the state is not one that is
// written directly the fill goes to the painter; which devices are written.
#include "BaseCalss/draw/DevicePixels.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRegion>

#include <random>
#include <string>
#include <vector>

class CDevicePixelsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDevicePixelsTest);
    CPPUNIT_TEST(testFillsAreThePaintersPixels);
    CPPUNIT_TEST(testImagesAreThePaintersPixels);
    CPPUNIT_TEST(testWhichDevicesAreWritten);
    CPPUNIT_TEST_SUITE_END();

    struct SFill {
        QRect rect;
        QColor colour;
        int nState = 0; // 0 as begun, 1 painter clip, 2 opacity, 3 composition, 4 antialiasing, 5 moved
    };

public:
    void testFillsAreThePaintersPixels()
    {
        static const QImage::Format arrFormats[] = {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32,
                                                    QImage::Format_ARGB32, QImage::Format_RGB16};
        std::mt19937 random(1966);
        int nDirect = 0;
        for (int nCase = 0; nCase < 400; ++nCase) {
            const std::string strCase = "case " + std::to_string(nCase);
            const QSize size(1 + int(random() % 240), 1 + int(random() % 160));
            const QImage::Format format = arrFormats[random() % 4 == 0 ? 2 + random() % 2 : random() % 2];
            const auto coordinate = [&](int nExtent) {
                switch (random() % 8) {
                case 0:
                    return int(random() % 4000000) - 2000000;
                case 1:
                    return int(random() % 80000) - 40000;
                default:
                    return int(random() % unsigned(nExtent + 40)) - 20;
                }
            };
            std::vector<SFill> fills(1 + random() % 40);
            for (SFill& fill : fills) {
                const int x = coordinate(size.width());
                const int y = coordinate(size.height());
                // Mostly one-pixel columns and rows, as links' runs are.
                int w = random() % 3 == 0 ? 1 : int(random() % 60) - (random() % 6 == 0 ? 30 : 0);
                int h = random() % 3 == 1 ? 1 : int(random() % 400) - (random() % 6 == 0 ? 200 : 0);
                fill.rect = QRect(x, y, w, h);
                fill.colour = QColor::fromRgb(random() & 0xffffff);
                if (random() % 10 == 0)
                    fill.colour.setAlpha(int(random() % 255));
                fill.nState = random() % 3 == 0 ? 1 + int(random() % 5) : 0;
            }
            const int nTranslation = int(random() % 4);
            const QPointF translation = nTranslation == 0   ? QPointF()
                                        : nTranslation == 3 ? QPointF(0.5, 1.25)
                                                            : QPointF(int(random() % 41) - 20, int(random() % 41) - 20);
            QRegion system;
            for (int n = int(random() % 4); n > 0; --n)
                system += QRect(int(random() % unsigned(size.width() + 20)) - 10,
                                int(random() % unsigned(size.height() + 20)) - 10, 1 + int(random() % 120),
                                1 + int(random() % 120));
            const QRect rectClip(int(random() % unsigned(size.width())), int(random() % unsigned(size.height())),
                                 1 + int(random() % 100), 1 + int(random() % 100));
            const auto paint = [&](bool bDirect) {
                QImage image(size, format);
                image.fill(QColor(12, 200, 99));
                image.paintEngine()->setSystemClip(system);
                QPainter painter(&image);
                painter.translate(translation);
                CDevicePixels pixels(&painter);
                if (bDirect && pixels.IsDirect())
                    ++nDirect;
                for (const SFill& fill : fills) {
                    painter.save();
                    switch (fill.nState) {
                    case 1:
                        painter.setClipRect(rectClip);
                        break;
                    case 2:
                        painter.setOpacity(0.5);
                        break;
                    case 3:
                        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
                        break;
                    case 4:
                        painter.setRenderHint(QPainter::Antialiasing);
                        break;
                    case 5:
                        painter.translate(3, -2);
                        break;
                    default:
                        break;
                    }
                    if (bDirect)
                        pixels.Fill(fill.rect, fill.colour);
                    else
                        painter.fillRect(fill.rect, fill.colour);
                    painter.restore();
                }
                painter.end();
                image.paintEngine()->setSystemClip(QRegion());
                return image;
            };
            const QImage direct = paint(true);
            const QImage plain = paint(false);
            CPPUNIT_ASSERT_MESSAGE(strCase, direct == plain);
        }
        // Most cases write into the image.
        CPPUNIT_ASSERT(nDirect > 200);
    }

    void testImagesAreThePaintersPixels()
    {
        std::mt19937 random(2024);
        int nDirect = 0;
        for (int nCase = 0; nCase < 300; ++nCase) {
            const std::string strCase = "case " + std::to_string(nCase);
            const QSize size(1 + int(random() % 200), 1 + int(random() % 150));
            const QImage::Format format = random() % 5 == 0   ? QImage::Format_ARGB32
                                          : random() % 2 == 0 ? QImage::Format_RGB32
                                                              : QImage::Format_ARGB32_Premultiplied;
            // Strips as a dotted or dashed line leaves them, at times with a translucent pixel.
            const bool bColumn = random() % 3 != 0;
            const int nLength = 1 + int(random() % 300);
            QImage strip(bColumn ? QSize(random() % 4 == 0 ? 2 : 1, nLength) : QSize(nLength, 1 + int(random() % 3)),
                         QImage::Format_ARGB32_Premultiplied);
            const QRgb nColour = 0xff000000u | (random() & 0xffffff);
            for (int y = 0; y < strip.height(); ++y) {
                for (int x = 0; x < strip.width(); ++x)
                    strip.setPixel(x, y, random() % 3 == 0 ? 0u : nColour);
            }
            if (random() % 6 == 0)
                strip.setPixel(int(random() % unsigned(strip.width())), int(random() % unsigned(strip.height())),
                               qPremultiply(qRgba(200, 10, 10, 128)));
            const bool bOpaqueOrClear = CDevicePixels::IsOpaqueOrClear(strip);
            std::vector<std::pair<QPoint, int>> places(1 + random() % 30);
            for (auto& place : places) {
                place.first = QPoint(int(random() % unsigned(size.width() + 400)) - 200,
                                     int(random() % unsigned(size.height() + 400)) - 200);
                if (random() % 10 == 0)
                    place.first.rx() += 3000000;
                place.second = random() % 4 == 0 ? 1 + int(random() % 4) : 0;
            }
            const QPoint translation =
                random() % 2 == 0 ? QPoint(int(random() % 41) - 20, int(random() % 41) - 20) : QPoint();
            QRegion system;
            for (int n = int(random() % 3); n > 0; --n)
                system += QRect(int(random() % unsigned(size.width())), int(random() % unsigned(size.height())),
                                1 + int(random() % 150), 1 + int(random() % 150));
            const auto paint = [&](bool bDirect) {
                QImage image(size, format);
                image.fill(QColor(230, 20, 140));
                image.paintEngine()->setSystemClip(system);
                QPainter painter(&image);
                painter.translate(translation);
                CDevicePixels pixels(&painter);
                if (bDirect && pixels.IsDirect() && bOpaqueOrClear && strip.width() == 1)
                    ++nDirect;
                for (const auto& [point, nState] : places) {
                    painter.save();
                    if (nState == 1)
                        painter.setClipRect(QRect(5, 5, 40, 40));
                    else if (nState == 2)
                        painter.setOpacity(0.25);
                    else if (nState == 3)
                        painter.setCompositionMode(QPainter::CompositionMode_Xor);
                    else if (nState == 4)
                        painter.translate(0.5, 0);
                    if (bDirect)
                        pixels.DrawImage(point, strip, bOpaqueOrClear);
                    else
                        painter.drawImage(point, strip);
                    painter.restore();
                }
                painter.end();
                image.paintEngine()->setSystemClip(QRegion());
                return image;
            };
            CPPUNIT_ASSERT_MESSAGE(strCase, paint(true) == paint(false));
        }
        CPPUNIT_ASSERT(nDirect > 60);
        // Which images are opaque or clear.
        QImage image(3, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(0u);
        CPPUNIT_ASSERT(CDevicePixels::IsOpaqueOrClear(image));
        image.setPixel(1, 0, 0xff102030u);
        CPPUNIT_ASSERT(CDevicePixels::IsOpaqueOrClear(image));
        image.setPixel(2, 0, qPremultiply(qRgba(255, 0, 0, 254)));
        CPPUNIT_ASSERT(!CDevicePixels::IsOpaqueOrClear(image));
        CPPUNIT_ASSERT(!CDevicePixels::IsOpaqueOrClear(QImage(2, 2, QImage::Format_RGB32)));
        CPPUNIT_ASSERT(!CDevicePixels::IsOpaqueOrClear(QImage()));
    }

    void testWhichDevicesAreWritten()
    {
        // A system clip leaves the rest of the image as it was, as the engine does.
        {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::white);
            image.paintEngine()->setSystemClip(QRegion(10, 5, 8, 6));
            QPainter painter(&image);
            CDevicePixels pixels(&painter);
            CPPUNIT_ASSERT(pixels.IsDirect());
            pixels.Fill(QRect(0, 0, 40, 30), Qt::blue);
            painter.end();
            CPPUNIT_ASSERT(image.pixel(10, 5) == QColor(Qt::blue).rgb());
            CPPUNIT_ASSERT(image.pixel(17, 10) == QColor(Qt::blue).rgb());
            CPPUNIT_ASSERT(image.pixel(18, 10) == QColor(Qt::white).rgb());
            CPPUNIT_ASSERT(image.pixel(9, 5) == QColor(Qt::white).rgb());
        }
        static const struct {
            const char* name;
            int nDevice; // 0 premultiplied image, 1 RGB32, 2 ARGB32, 3 RGB16, 4 pixmap, 5 high density, 6 none
            bool bDirect;
        } cases[] = {
            {"premultiplied image", 0, true},
            {"RGB32 image", 1, true},
            {"ARGB32 image", 2, false},
            {"RGB16 image", 3, false},
            {"pixmap (an image inside)", 4, true},
            {"high-density image", 5, false},
            {"no painter", 6, false},
        };
        for (const auto& c : cases) {
            QImage image(20, 20,
                         c.nDevice == 1   ? QImage::Format_RGB32
                         : c.nDevice == 2 ? QImage::Format_ARGB32
                         : c.nDevice == 3 ? QImage::Format_RGB16
                                          : QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            if (c.nDevice == 5)
                image.setDevicePixelRatio(2.0);
            QPixmap pixmap(20, 20);
            pixmap.fill(Qt::white);
            QPainter painter;
            if (c.nDevice == 4)
                painter.begin(&pixmap);
            else if (c.nDevice != 6)
                painter.begin(&image);
            CDevicePixels pixels(c.nDevice == 6 ? nullptr : &painter);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.bDirect, pixels.IsDirect());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDevicePixelsTest, "Draw");
