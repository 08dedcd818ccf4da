#include "BaseCalss/config/Config.h"
#include "BaseCalss/draw/ChartGeometry.h"
#include "tests/QtGeometryTraits.h"

#include "foundation/CivilTime.h"
#include "foundation/Geometry.h"
#include "foundation/Settings.h"

#include <cppunit/extensions/HelperMacros.h>

#include <limits>
#include <random>

namespace
{
// Settings the geometry reads, restored after each test.
class CSettingsGuard
{
public:
    CSettingsGuard() : m_saved(g_settings) {}
    ~CSettingsGuard() { g_settings = m_saved; }

private:
    CSettings m_saved;
};
} // namespace

class CChartGeometryTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CChartGeometryTest);
    CPPUNIT_TEST(testTimeToPixelTable);
    CPPUNIT_TEST(testFarTimesClampOnTheirOwnSide);
    CPPUNIT_TEST(testRowsAndClip);
    CPPUNIT_TEST(testConfigScaleAndOffsets);
    CPPUNIT_TEST(testGeneratedTimesAreMonotonic);
    CPPUNIT_TEST_SUITE_END();

public:
    void testTimeToPixelTable()
    {
        const qint64 tOrigin = MakeModelTime(2026, 1, 5);
        struct SCase {
            const char* pszName;
            double dSecondsPerPixel;
            int nScrollX;
            qint64 t;
            int nExpected;
        };
        static const SCase cases[] = {
            {"origin", 3600, 0, tOrigin, 0},
            {"one day at an hour a pixel", 3600, 0, tOrigin + 86400, 24},
            {"scrolled", 3600, 10, tOrigin + 86400, 14},
            {"part of a pixel truncates", 3600, 0, tOrigin + 5399, 1},
            {"before the origin truncates toward zero", 3600, 0, tOrigin - 5399, -1},
            {"day level", 86400, 0, tOrigin + 7 * 86400, 7},
        };
        for (const SCase& c : cases) {
            const CChartGeometry geometry(c.dSecondsPerPixel, 1.0, 2, 20, 0, tOrigin, QPoint(c.nScrollX, 0));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, geometry.TimeToPixel(c.t));
        }
    }

    void testFarTimesClampOnTheirOwnSide()
    {
        const qint64 tOrigin = MakeModelTime(2026, 1, 5);
        const qint64 tYear9999 = MakeModelTime(9999, 12, 31);
        const qint64 tMax = std::numeric_limits<qint64>::max();
        const qint64 tMin = std::numeric_limits<qint64>::min();
        for (int nLevel = 0; nLevel <= CConfig::GetScalePosTimeCount(); ++nLevel) {
            const CChartGeometry geometry(CConfig::GetSecondsPerPixel(nLevel), 1.0, 2, 20, 0, tOrigin, QPoint(500, 0));
            const int xFar = geometry.TimeToPixel(tYear9999);
            CPPUNIT_ASSERT(xFar > 1920);
            CPPUNIT_ASSERT(xFar <= CChartGeometry::nPixelLimit);
            CPPUNIT_ASSERT_EQUAL(CChartGeometry::nPixelLimit, geometry.TimeToPixel(tMax));
            CPPUNIT_ASSERT_EQUAL(-CChartGeometry::nPixelLimit, geometry.TimeToPixel(tMin));
        }
        // The difference itself saturates; with the origin far below, max - origin would wrap.
        CPPUNIT_ASSERT_EQUAL(tMax, SaturatedDifference(tMax, -10));
        CPPUNIT_ASSERT_EQUAL(tMin, SaturatedDifference(tMin, 10));
        CPPUNIT_ASSERT_EQUAL(std::numeric_limits<int>::max(), ClampToInt32(tYear9999 - tOrigin));
        CPPUNIT_ASSERT_EQUAL(std::numeric_limits<int>::min(), ClampToInt32(tOrigin - tYear9999));
    }

    void testRowsAndClip()
    {
        const CChartGeometry geometry(3600, 1.0, 2, 20, 0, 0, QPoint(0, 35));
        CPPUNIT_ASSERT_EQUAL(60, geometry.GetRowTop(3));
        CPPUNIT_ASSERT_EQUAL(60 + 10 - 35, geometry.GetRowMiddle(3));
        const RECT rectClip{0, 40, 1000, 80};
        CPPUNIT_ASSERT(!geometry.IsRowInClip(1, rectClip)); // [20, 40) ends at the clip's top
        CPPUNIT_ASSERT(geometry.IsRowInClip(2, rectClip));
        CPPUNIT_ASSERT(geometry.IsRowInClip(3, rectClip));
        CPPUNIT_ASSERT(!geometry.IsRowInClip(4, rectClip)); // starts at the clip's bottom
        const QRect rectPixel = geometry.ModelToPixel(RECT{3600, 40, 7200 * 2, 60});
        CPPUNIT_ASSERT_EQUAL(QRect(1, 5, 3, 20), rectPixel);
    }

    void testConfigScaleAndOffsets()
    {
        CSettingsGuard guard;
        CPPUNIT_ASSERT_EQUAL(262080.0, CConfig::GetSecondsPerPixel(0));
        CPPUNIT_ASSERT_EQUAL(3600.0, CConfig::GetSecondsPerPixel(9));
        CPPUNIT_ASSERT_EQUAL(5.0, CConfig::GetSecondsPerPixel(21));
        CPPUNIT_ASSERT_EQUAL(5.0, CConfig::GetSecondsPerPixel(40));
        CPPUNIT_ASSERT_EQUAL(262080.0, CConfig::GetSecondsPerPixel(-3));
        g_settings.nGanttListRowHeight = 23;
        struct SCase {
            int nViewType;
            int nOffset;
        };
        static const SCase cases[] = {{0, 1}, {1, 1}, {2, 0}, {3, 0}, {9, 0}, {10, 1}, {11, 1}, {12, 0},
                                      {13, 0}, {14, 23}, {15, 1}, {16, 0}, {17, 0}, {18, 1}};
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.nViewType), c.nOffset, CConfig::GetFirstRowOffset(c.nViewType));
        g_settings.Editor.dScaleStep = 1.5;
        g_settings.dDpiFactor = 0.5; // below 1 counts as 1
        CPPUNIT_ASSERT_EQUAL(1.5, CConfig::GetDisplayScale());
    }

    // Over random times, origins and levels: x(t) never decreases with t, stays in the
    // pixel range, and matches a plain long double computation wherever that is in range.
    void testGeneratedTimesAreMonotonic()
    {
        std::mt19937_64 random(46);
        for (int nRound = 0; nRound < 2000; ++nRound) {
            const qint64 tOrigin = qint64(random() % 400000000000ull) - 100000000000ll;
            const int nLevel = int(random() % 22);
            const int nScroll = int(random() % 100000) - 50000;
            const CChartGeometry geometry(CConfig::GetSecondsPerPixel(nLevel), 1.0, 2, 20, 0, tOrigin,
                                          QPoint(nScroll, 0));
            qint64 t1 = qint64(random());
            qint64 t2 = qint64(random() % 1000000000000ull) + tOrigin - 500000000000ll;
            if (t1 > t2)
                std::swap(t1, t2);
            const int x1 = geometry.TimeToPixel(t1);
            const int x2 = geometry.TimeToPixel(t2);
            CPPUNIT_ASSERT(x1 <= x2);
            CPPUNIT_ASSERT(x2 <= CChartGeometry::nPixelLimit && x1 >= -CChartGeometry::nPixelLimit);
            const long double dPlain =
                ((long double)t2 - (long double)tOrigin) / CConfig::GetSecondsPerPixel(nLevel) - nScroll;
            if (dPlain > -1.0e6L && dPlain < 1.0e6L)
                CPPUNIT_ASSERT_EQUAL(int(dPlain), x2);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CChartGeometryTest, "Draw");
