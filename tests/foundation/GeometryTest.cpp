#include "foundation/Geometry.h"
#include "foundation/ColorHls.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QPoint>
#include <QRect>

#include <string>

namespace
{
std::string PointText(const QPoint& pt)
{
    return "(" + std::to_string(pt.x()) + "," + std::to_string(pt.y()) + ")";
}

std::string ColourText(COLORREF colour)
{
    return "RGB(" + std::to_string(colour & 0xFF) + "," + std::to_string((colour >> 8) & 0xFF) + "," +
           std::to_string((colour >> 16) & 0xFF) + ")";
}

constexpr COLORREF Rgb(int r, int g, int b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
} // namespace

class CGeometryTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CGeometryTest);
    CPPUNIT_TEST(testClipLineToRect);
    CPPUNIT_TEST(testSegmentsIntersect);
    CPPUNIT_TEST(testRgbToHls);
    CPPUNIT_TEST(testHlsToRgb);
    CPPUNIT_TEST(testRoundTrip);
    CPPUNIT_TEST(testShadedLineColors);
    CPPUNIT_TEST_SUITE_END();

public:
    void testClipLineToRect()
    {
        // Bounds 0..100 x 0..50, all inclusive.
        const QRect rect(QPoint(0, 0), QPoint(100, 50));
        struct SCase {
            const char* pszName;
            QPoint ptStart, ptEnd;
            bool bVisible;
            QPoint ptClippedStart, ptClippedEnd;
        };
        static const SCase cases[] = {
            {"inside unchanged", {10, 10}, {90, 40}, true, {10, 10}, {90, 40}},
            {"left to right", {-50, 20}, {150, 20}, true, {0, 20}, {100, 20}},
            {"right to left", {150, 30}, {-50, 30}, true, {100, 30}, {0, 30}},
            {"wholly left", {-50, 0}, {-1, 50}, false, {}, {}},
            {"wholly below", {10, 51}, {90, 80}, false, {}, {}},
            {"top to bottom", {40, -10}, {40, 60}, true, {40, 0}, {40, 50}},
            {"diagonal through corner area", {-10, -10}, {110, 110}, true, {0, 0}, {50, 50}},
            // Left border: y = -10 + 10 * 30 / 200 = -8.5 -> -8 (toward zero); then the top
            // border: x = 8 * 190 / 28 = 54.3 -> 54; the end: y = 20 - 90 * 20 / 136 = 6.8 -> 6.
            {"slanted, truncation toward zero", {-10, -10}, {190, 20}, true, {54, 0}, {100, 6}},
            {"touching the corner", {-10, 40}, {20, 70}, true, {0, 50}, {0, 50}},
            {"passing the corner", {-10, 45}, {10, 70}, false, {}, {}},
            {"on the border", {0, 50}, {100, 50}, true, {0, 50}, {100, 50}},
        };
        for (const SCase& c : cases) {
            QPoint ptStart = c.ptStart;
            QPoint ptEnd = c.ptEnd;
            const bool bVisible = ClipLineToRect(rect, ptStart, ptEnd);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bVisible, bVisible);
            if (!bVisible)
                continue;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, PointText(c.ptClippedStart), PointText(ptStart));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, PointText(c.ptClippedEnd), PointText(ptEnd));
        }
    }

    void testSegmentsIntersect()
    {
        struct SCase {
            const char* pszName;
            QPoint a1, a2, b1, b2;
            bool bIntersect;
        };
        static const SCase cases[] = {
            {"crossing diagonals", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
            {"touching at an end point", {0, 0}, {10, 0}, {10, 0}, {10, 10}, true},
            {"T junction", {0, 5}, {10, 5}, {5, 5}, {5, 20}, true},
            {"collinear overlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false},
            {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false},
            {"point and segment", {5, 5}, {5, 5}, {0, 0}, {10, 10}, false},
            {"lines cross beyond the segments", {0, 0}, {4, 4}, {10, 0}, {6, 4}, false},
            {"crossing near the end", {0, 0}, {10, 0}, {9, -5}, {9, 5}, true},
            {"missing by one", {0, 0}, {10, 0}, {11, -5}, {11, 5}, false},
        };
        for (const SCase& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bIntersect, SegmentsIntersect(c.a1, c.a2, c.b1, c.b2));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " (swapped)", c.bIntersect,
                                         SegmentsIntersect(c.b1, c.b2, c.a1, c.a2));
        }
    }

    void testRgbToHls()
    {
        struct SCase {
            const char* pszName;
            COLORREF colour;
            int nHue, nLuminance, nSaturation;
        };
        static const SCase cases[] = {
            {"red", Rgb(255, 0, 0), 0, 120, 240},
            {"green", Rgb(0, 255, 0), 80, 120, 240},
            {"blue", Rgb(0, 0, 255), 160, 120, 240},
            {"white", Rgb(255, 255, 255), 160, 240, 0},
            {"black", Rgb(0, 0, 0), 160, 0, 0},
            {"grey", Rgb(128, 128, 128), 160, 120, 0},
            {"red with a little blue", Rgb(255, 0, 10), 238, 120, 240},
            {"light red", Rgb(255, 179, 179), 0, 204, 240},
            {"olive", Rgb(128, 128, 0), 40, 60, 240},
        };
        for (const SCase& c : cases) {
            quint8 nHue = 0, nLuminance = 0, nSaturation = 0;
            RgbToHls(c.colour, nHue, nLuminance, nSaturation);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " hue", c.nHue, int(nHue));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " luminance", c.nLuminance, int(nLuminance));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + " saturation", c.nSaturation, int(nSaturation));
        }
    }

    void testHlsToRgb()
    {
        struct SCase {
            const char* pszName;
            int nHue, nLuminance, nSaturation;
            COLORREF colour;
        };
        static const SCase cases[] = {
            {"red", 0, 120, 240, Rgb(255, 0, 0)},         {"green", 80, 120, 240, Rgb(0, 255, 0)},
            {"blue", 160, 120, 240, Rgb(0, 0, 255)},      {"yellow", 40, 120, 240, Rgb(255, 255, 0)},
            {"grey 120", 77, 120, 0, Rgb(127, 127, 127)}, {"grey 240", 0, 240, 0, Rgb(255, 255, 255)},
            {"dark red", 0, 60, 240, Rgb(128, 0, 0)},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, ColourText(c.colour),
                                         ColourText(HlsToRgb(c.nHue, c.nLuminance, c.nSaturation)));
        CPPUNIT_ASSERT_EQUAL(60, HlsHueToValue(0, 240, 10));   // rising edge
        CPPUNIT_ASSERT_EQUAL(240, HlsHueToValue(0, 240, 100)); // plateau
        CPPUNIT_ASSERT_EQUAL(0, HlsHueToValue(0, 240, -40));   // negative hue wraps to 200
        CPPUNIT_ASSERT_EQUAL(120, HlsHueToValue(0, 240, 380)); // 140, falling edge
    }

    void testRoundTrip()
    {
        // Fully saturated and mixed colours survive RGB -> HLS -> RGB within one step.
        static const COLORREF colours[] = {Rgb(255, 0, 0),   Rgb(0, 128, 255),   Rgb(12, 200, 90), Rgb(250, 250, 10),
                                           Rgb(90, 40, 160), Rgb(200, 200, 200), Rgb(1, 2, 3),     Rgb(255, 179, 179),
                                           Rgb(0, 0, 128),   Rgb(66, 33, 11)};
        for (COLORREF colour : colours) {
            quint8 nHue = 0, nLuminance = 0, nSaturation = 0;
            RgbToHls(colour, nHue, nLuminance, nSaturation);
            const COLORREF back = HlsToRgb(nHue, nLuminance, nSaturation);
            for (int nShift : {0, 8, 16}) {
                const int nDiff = int((colour >> nShift) & 0xFF) - int((back >> nShift) & 0xFF);
                CPPUNIT_ASSERT_MESSAGE(ColourText(colour) + " came back as " + ColourText(back), std::abs(nDiff) <= 3);
            }
        }
    }

    void testShadedLineColors()
    {
        COLORREF light = 0, middle = 0;
        ShadedLineColors(Rgb(0, 0, 0), light, middle);
        CPPUNIT_ASSERT_EQUAL(ColourText(Rgb(244, 244, 244)), ColourText(light));
        CPPUNIT_ASSERT_EQUAL(ColourText(Rgb(216, 216, 216)), ColourText(middle));
        ShadedLineColors(Rgb(255, 0, 0), light, middle);
        CPPUNIT_ASSERT_EQUAL(ColourText(HlsToRgb(0, 230, 240)), ColourText(light));
        CPPUNIT_ASSERT_EQUAL(ColourText(HlsToRgb(0, 204, 240)), ColourText(middle));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CGeometryTest, "Foundation");
