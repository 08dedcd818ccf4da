#include "BaseCalss/config/Config.h"
#include "BaseCalss/draw/ChartGeometry.h"
#include "BaseCalss/draw/NetworkBox.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "tests/ModelFixture.h"
#include "tests/QtGeometryTraits.h"
#include "tests/platform/WindowTestSupport.h"

#include "foundation/CivilTime.h"
#include "foundation/DC.h"
#include "foundation/RecordingDC.h"
#include "foundation/Settings.h"

#include <QImage>
#include <QPainter>

#include <cppunit/extensions/HelperMacros.h>

#include <functional>
#include <limits>
#include <random>
#include <string>

namespace
{
// Settings the painters read, fixed for each test and restored after it.
class CDrawSettings
{
public:
    CDrawSettings() : m_saved(g_settings)
    {
        g_settings.Editor.dScaleStep = 1.0;
        g_settings.dDpiFactor = 1.0;
        g_settings.Layout.nHeightItem = 20;
        g_settings.Layout.nHeightCrowd = 20;
        g_settings.Table.logfontList = CDC::MakeLogFont(QStringLiteral("DejaVu Sans"), -12);
        g_settings.Editor.nOffsetTuning = 4;
        g_settings.Editor.nSensitivity = 10;
        g_settings.bDrawStraightLine = false;
        g_settings.bDraw3D = false;
        g_settings.bDrawShapeWorkTime = false;
        g_settings.nGanttListRowHeight = 0;
        for (bool& bFlag : g_settings.bDrawCritical)
            bFlag = false;
        g_settings.logpenDeadlines = CDC::MakeLogPen(PS_SOLID, 1, RGB(255, 0, 0));
        g_settings.logpenIncompatibl = CDC::MakeLogPen(PS_DASH, 1, RGB(0, 128, 0));
        g_settings.logpenLabel = CDC::MakeLogPen(PS_DOT, 1, 0xC0C0C0);
    }
    ~CDrawSettings() { g_settings = m_saved; }

private:
    CSettings m_saved;
};

constexpr int nViewGantt = 2;

// A small project: pack 10 (row 0) holding task 11 (row 1, Mon 1 Jul 08:00, 16 h), task 12
// (row 2, Thu 4 Jul 08:00, 8 h), milestone 13 (row 3, Fri 5 Jul 17:00) and task 14 (row 4,
// from Mon 8 Jul to the year 9999); a finish_start link 11 -> 12 and a group of 11, 12, 13.
class CChartFixture
{
public:
    CChartFixture()
    {
        m_pPack = m_fx.AddPack(m_fx.Root(), 10);
        m_pTask1 = m_fx.AddTask(m_pPack, 11, July2024(1) + 8 * 3600, 16 * 3600);
        m_pTask2 = m_fx.AddTask(m_pPack, 12, July2024(4) + 8 * 3600, 8 * 3600);
        m_pMilestone = m_fx.AddTask(m_pPack, 13, July2024(5) + 17 * 3600, 0);
        m_pFar = m_fx.AddTask(m_pPack, 14, July2024(8) + 8 * 3600, 8 * 3600);
        m_pFar->m_timeFinish = MakeModelTime(9999, 12, 31);
        m_pLink = m_fx.AddLink(m_pTask1, m_pTask2);
        m_pPack->m_timeStart = m_pTask1->m_timeStart;
        m_pPack->m_timeFinish = m_pMilestone->m_timeFinish;
        m_pPack->m_nRow = 0;
        m_pTask1->m_nRow = 1;
        m_pTask2->m_nRow = 2;
        m_pMilestone->m_nRow = 3;
        m_pFar->m_nRow = 4;
        m_pPack->m_colorrefFill = RGB(90, 90, 90);
        m_pTask1->m_colorrefFill = RGB(40, 90, 200);
        m_pTask2->m_colorrefFill = RGB(200, 90, 40);
        m_pMilestone->m_colorrefFill = RGB(20, 150, 60);
        m_pFar->m_colorrefFill = RGB(150, 30, 150);
        m_pPack->m_pointPert = POINT{300, 200};
        m_pTask1->m_pointPert = POINT{200, 200};
        m_pTask2->m_pointPert = POINT{400, 200};
        m_pMilestone->m_pointPert = POINT{600, 200};
        m_group.m_tasks.AddTail(m_pTask1);
        m_group.m_tasks.AddTail(m_pTask2);
        m_group.m_tasks.AddTail(m_pMilestone);
        SetLevel(9);
    }
    ~CChartFixture() { m_group.m_tasks.RemoveAll(); }

    void SetLevel(int nLevel) { m_fx.Root()->GetConfig()->m_nScalePosTime = nLevel; }
    double SecondsPerPixel() const { return m_fx.Root()->GetConfig()->GetSecondsPerPixel(); }
    static qint64 Origin() { return July2024(1); }

    CModelFixture m_fx;
    CPack* m_pPack = nullptr;
    CTask* m_pTask1 = nullptr;
    CTask* m_pTask2 = nullptr;
    CTask* m_pMilestone = nullptr;
    CTask* m_pFar = nullptr;
    CSerial* m_pLink = nullptr;
    CIncompatibl m_group;
};

// The pane's link search around a point (model units): a vertical, then a horizontal segment
// of the sensitivity's half in pixels each way.
bool SearchLink(const CSerial& link, QPoint point, int nViewType, double dSecondsPerPixel)
{
    const int nHalf = g_settings.Editor.nSensitivity / 2;
    const int nDx = int(dSecondsPerPixel * nHalf);
    return link.HitTestLine(QPoint(point.x(), point.y() - nHalf), QPoint(point.x(), point.y() + nHalf), nViewType,
                            CChartFixture::Origin()) ||
           link.HitTestLine(QPoint(point.x() - nDx, point.y()), QPoint(point.x() + nDx, point.y()), nViewType,
                            CChartFixture::Origin());
}

// Everything of a context's state a painter could leave changed.
QString StateText(const CDC& dc)
{
    const LOGPEN& pen = dc.GetPen();
    const LOGFONTW& font = dc.GetFont();
    QString strText = QStringLiteral("pen %1/%2/%3 font %4/%5/%6 text %7 bk %8 map %9")
                          .arg(pen.lopnStyle)
                          .arg(pen.lopnWidth.x)
                          .arg(pen.lopnColor)
                          .arg(font.lfHeight)
                          .arg(font.lfWeight)
                          .arg(QString::fromUtf16(font.lfFaceName))
                          .arg(dc.GetTextColor())
                          .arg(dc.GetBkColor())
                          .arg(dc.GetMapMode());
    const QRect rectClip = dc.GetClipBox();
    strText += QStringLiteral(" clip %1,%2,%3,%4")
                   .arg(rectClip.x())
                   .arg(rectClip.y())
                   .arg(rectClip.width())
                   .arg(rectClip.height());
    const QPoint pointDevice = dc.LPtoDP(QPoint(100, 100));
    strText += QStringLiteral(" lp %1,%2").arg(pointDevice.x()).arg(pointDevice.y());
    if (QPainter* pPainter = dc.GetPainter()) {
        strText += QStringLiteral(" painter pen %1 brush %2 clipping %3 transform %4,%5")
                       .arg(pPainter->pen().color().name())
                       .arg(pPainter->brush().style())
                       .arg(pPainter->hasClipping())
                       .arg(pPainter->transform().dx())
                       .arg(pPainter->transform().dy());
    }
    return strText;
}

// The leftmost pixel of a row of the image that is not white, -1 when none.
int FirstInk(const QImage& image, int y)
{
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != 0xFFFFFFFF)
            return x;
    }
    return -1;
}

std::string Std(const QString& str)
{
    return str.toStdString();
}
} // namespace

class CPainterTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPainterTest);
    CPPUNIT_TEST(testRectangles);
    CPPUNIT_TEST(testHitTestTable);
    CPPUNIT_TEST(testVarianceCorridorAndMarkers);
    CPPUNIT_TEST(testMilestoneAndPackOutlines);
    CPPUNIT_TEST(testLinkRoute);
    CPPUNIT_TEST(testPaintersRestoreTheContext);
    CPPUNIT_TEST(testRenderedZoomLevels);
    CPPUNIT_TEST(testFarTimesClampWithoutWrapping);
    CPPUNIT_TEST(testGeneratedBarsAndLinks);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRectangles()
    {
        CDrawSettings settings;
        CChartFixture fx;
        RECT rect;
        // Task 11: 08:00 Mon to 17:00 Tue, row 1 (band 20..40, middle 30), q = 20 / 4.
        fx.m_pTask1->GetRect(rect, nViewGantt, CShape::nRectWhole, fx.Origin(), false);
        CPPUNIT_ASSERT_EQUAL(8 * 3600, rect.left);
        CPPUNIT_ASSERT_EQUAL(41 * 3600, rect.right);
        CPPUNIT_ASSERT_EQUAL(25, rect.top);
        CPPUNIT_ASSERT_EQUAL(35, rect.bottom);
        // A pack reaches 2q - 2 below its middle line.
        fx.m_pPack->GetRect(rect, nViewGantt, CShape::nRectWhole, fx.Origin(), false);
        CPPUNIT_ASSERT_EQUAL(10 - 5, rect.top);
        CPPUNIT_ASSERT_EQUAL(10 + 8, rect.bottom);
        // A milestone is widened by its half-size (5 pixels) in seconds, one pixel more on the
        // right, and its bottom grows by 1.
        fx.m_pMilestone->GetRect(rect, nViewGantt, CShape::nRectWhole, fx.Origin(), false);
        const int nMilestone = (4 * 24 + 17) * 3600;
        CPPUNIT_ASSERT_EQUAL(nMilestone - 5 * 3600, rect.left);
        CPPUNIT_ASSERT_EQUAL(nMilestone + 6 * 3600, rect.right);
        CPPUNIT_ASSERT_EQUAL(70 - 5, rect.top);
        CPPUNIT_ASSERT_EQUAL(70 + 5 + 1, rect.bottom);
        // No row: top and bottom 0, the time extent kept.
        fx.m_pTask2->m_nRow = -1;
        fx.m_pTask2->GetRect(rect, nViewGantt, CShape::nRectWhole, fx.Origin(), false);
        CPPUNIT_ASSERT_EQUAL(0, rect.top);
        CPPUNIT_ASSERT_EQUAL(0, rect.bottom);
        CPPUNIT_ASSERT_EQUAL((3 * 24 + 8) * 3600, rect.left);
        // Year 9999 is clamped to the 32-bit range, not cut to some other value.
        fx.m_pFar->GetRect(rect, nViewGantt, CShape::nRectWhole, fx.Origin(), false);
        CPPUNIT_ASSERT_EQUAL(std::numeric_limits<int>::max(), rect.right);
        fx.m_pFar->m_timeFinish = std::numeric_limits<qint64>::max();
        fx.m_pFar->GetRect(rect, nViewGantt, CShape::nRectWhole, fx.Origin(), false);
        CPPUNIT_ASSERT_EQUAL(std::numeric_limits<int>::max(), rect.right);
        CPPUNIT_ASSERT(rect.left < rect.right);
        // Link points: a delayed start point lies RH / 3 + 3 below the middle line.
        QPoint point;
        fx.m_pTask1->GetFinishPoint(point, nViewGantt, fx.Origin(), 0, false);
        CPPUNIT_ASSERT_EQUAL(QPoint(41 * 3600 + 3600, 30), point);
        fx.m_pTask1->GetFinishPoint(point, nViewGantt, fx.Origin(), 7200, false);
        CPPUNIT_ASSERT_EQUAL(QPoint(41 * 3600 + 3600 + 7200, 30 + 20 / 3 + 3), point);
    }

    void testHitTestTable()
    {
        CDrawSettings settings;
        CChartFixture fx;
        // Task 11 at an hour a pixel: [28800, 147600) seconds, band 20..40 (hit zone 22..38).
        // Handles: a quarter of the bar (29700) inside, hc / 4 = 5 pixels (18000) outside.
        enum EKind { bar, start, finish, link };
        struct SCase {
            const char* pszName;
            EKind kind;
            QPoint point;
            bool bExpected;
        };
        static const SCase cases[] = {
            {"bar body", bar, QPoint(80000, 25), true},
            {"bar body at the band's top + 2", bar, QPoint(80000, 22), true},
            {"above the bar's zone", bar, QPoint(80000, 21), false},
            {"lower half is not the bar", bar, QPoint(80000, 30), false},
            {"right of the bar", bar, QPoint(147600, 25), false},
            {"start handle inside", start, QPoint(58499, 30), true},
            {"start handle ends a quarter in", start, QPoint(58500, 30), false},
            {"start handle outside the bar", start, QPoint(10800, 30), true},
            {"just beyond the start handle", start, QPoint(10799, 30), false},
            {"finish handle inside", finish, QPoint(117900, 30), true},
            {"finish handle a quarter in only", finish, QPoint(117899, 30), false},
            {"finish handle outside the bar", finish, QPoint(165599, 37), true},
            {"just beyond the finish handle", finish, QPoint(165600, 37), false},
            {"finish handle below the band", finish, QPoint(150000, 38), false},
            // The link leaves at (151200, 30), steps at x 169200 down to row 2 (y 50) and runs
            // to (288000, 50); the sensitivity is 5 pixels each way.
            {"link's vertical leg", link, QPoint(169200, 40), true},
            {"5 pixels right of the vertical leg", link, QPoint(169200 + 5 * 3600, 40), true},
            {"6 pixels right of the vertical leg", link, QPoint(169200 + 6 * 3600, 40), false},
            {"link's last leg", link, QPoint(230000, 50), true},
            {"5 pixels below the last leg", link, QPoint(230000, 55), true},
            {"6 pixels below the last leg", link, QPoint(230000, 56), false},
            {"6 pixels above the last leg", link, QPoint(230000, 44), false},
        };
        for (const SCase& c : cases) {
            bool bHit = false;
            switch (c.kind) {
            case bar:
                bHit = fx.m_pTask1->HitTestBar(c.point, nViewGantt, fx.Origin());
                break;
            case start:
                bHit = fx.m_pTask1->HitTestStart(c.point, nViewGantt, fx.Origin());
                break;
            case finish:
                bHit = fx.m_pTask1->HitTestFinish(c.point, nViewGantt, fx.Origin());
                break;
            case link:
                bHit = SearchLink(*fx.m_pLink, c.point, nViewGantt, fx.SecondsPerPixel());
                break;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bExpected, bHit);
        }
        // The network view has no handles.
        CPPUNIT_ASSERT(!fx.m_pTask1->HitTestStart(QPoint(200, 200), 0, 0));
    }

    void testVarianceCorridorAndMarkers()
    {
        CDrawSettings settings;
        CChartFixture fx;
        constexpr int nViewVariance = 3;
        const qint64 nMilestone = (4 * 24 + 17) * 3600;
        RECT rect;
        // Time variance rows are 2 x 12 + 7 = 31 high: a task reaches a fifth of the row above
        // and below its middle line, a milestone a quarter, widened by min(31 / 8, 5) + 1.
        fx.m_pTask1->GetRect(rect, nViewVariance, CShape::nRectWhole, fx.Origin(), true);
        CPPUNIT_ASSERT_EQUAL(46 - 6, int(rect.top));
        CPPUNIT_ASSERT_EQUAL(46 + 6 + 1, int(rect.bottom));
        fx.m_pMilestone->GetRect(rect, nViewVariance, CShape::nRectWhole, fx.Origin(), false);
        CPPUNIT_ASSERT_EQUAL(108 - 7, int(rect.top));
        CPPUNIT_ASSERT_EQUAL(108 + 7 + 1 + 1, int(rect.bottom));
        CPPUNIT_ASSERT_EQUAL(int(nMilestone - 4 * 3600), int(rect.left));
        CPPUNIT_ASSERT_EQUAL(int(nMilestone + 5 * 3600), int(rect.right));
        CPPUNIT_ASSERT_EQUAL(4, fx.m_pMilestone->GetMilestoneSize(nViewVariance));

        // Corridor band: 16 pixels in per level below the first, as wide as the view's left pane.
        fx.m_fx.Root()->GetConfig()->m_arrControlConfig[nViewGantt].m_nWidthLeft = 250;
        fx.m_pPack->m_nCorridorTop = 40;
        fx.m_pPack->m_nCorridorBottom = 120;
        fx.m_pPack->GetRect(rect, nViewGantt, CShape::nRectCorridor, 0, false);
        CPPUNIT_ASSERT_EQUAL(0, int(rect.left));
        CPPUNIT_ASSERT_EQUAL(250, int(rect.right));
        CPPUNIT_ASSERT_EQUAL(40, int(rect.top));
        CPPUNIT_ASSERT_EQUAL(120, int(rect.bottom));
        fx.m_pTask1->GetRect(rect, nViewGantt, CShape::nRectCorridor, 0, false);
        CPPUNIT_ASSERT_EQUAL(16, int(rect.left));
        CheckPackCorridorHits(fx);

        // Markers of cross-project links: 4 pixels each way of an end, 8 above the bar's top.
        // Task 11 lies at [28800, 147600), its bar (with the band) from y 22.
        struct SCase {
            const char* pszName;
            bool bPreviousMissing;
            bool bNextMissing;
            QPoint point;
            bool bExpected;
        };
        static const SCase cases[] = {
            {"no missing end", false, false, QPoint(28800, 18), false},
            {"start marker", true, false, QPoint(28800 - 4 * 3600, 14), true},
            {"left of the start marker", true, false, QPoint(28800 - 4 * 3600 - 1, 14), false},
            {"start marker ends at the bar's top", true, false, QPoint(28800, 22), false},
            {"above the start marker", true, false, QPoint(28800, 13), false},
            {"finish end without its flag", true, false, QPoint(147600, 18), false},
            {"finish marker", false, true, QPoint(147600 + 4 * 3600 - 1, 18), true},
            {"right of the finish marker", false, true, QPoint(147600 + 4 * 3600, 18), false},
        };
        for (const SCase& c : cases) {
            fx.m_pTask1->m_bDBPreviousMissing = c.bPreviousMissing ? 1 : 0;
            fx.m_pTask1->m_bDBNextMissing = c.bNextMissing ? 1 : 0;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bExpected,
                                         fx.m_pTask1->HitTestDBSerialMarker(c.point, nViewGantt, fx.Origin()));
        }
        fx.m_pPack->m_bDBPreviousMissing = 1;
        CPPUNIT_ASSERT_MESSAGE("never a pack",
                               !fx.m_pPack->HitTestDBSerialMarker(QPoint(28800 - 3600, 5), nViewGantt, fx.Origin()));

        // The time-scale strip: half a crowd height (10 pixels) each way of the milestone,
        // between y 9 and 19, both open.
        const int x = int(nMilestone);
        CPPUNIT_ASSERT(fx.m_pMilestone->HitTestMilestone(QPoint(x + 35999, 10), nViewGantt, fx.Origin()));
        CPPUNIT_ASSERT(!fx.m_pMilestone->HitTestMilestone(QPoint(x + 36000, 10), nViewGantt, fx.Origin()));
        CPPUNIT_ASSERT(fx.m_pMilestone->HitTestMilestone(QPoint(x - 35999, 18), nViewGantt, fx.Origin()));
        CPPUNIT_ASSERT(!fx.m_pMilestone->HitTestMilestone(QPoint(x, 9), nViewGantt, fx.Origin()));
        CPPUNIT_ASSERT(!fx.m_pMilestone->HitTestMilestone(QPoint(x, 19), nViewGantt, fx.Origin()));
        CPPUNIT_ASSERT_MESSAGE("not in the network", !fx.m_pMilestone->HitTestMilestone(QPoint(x, 10), 0, fx.Origin()));
        CPPUNIT_ASSERT_MESSAGE("not a milestone",
                               !fx.m_pTask1->HitTestMilestone(QPoint(28800, 10), nViewGantt, fx.Origin()));
    }

    // The corridor tests need an open parent; the button is the square 8..24 across and
    // u..2u down from the corridor's top (u = 16 at scale 1).
    static void CheckPackCorridorHits(CChartFixture& fx)
    {
        fx.m_fx.Root()->m_bExpanded = 1;
        CPPUNIT_ASSERT(fx.m_pPack->HitTestCorridor(QPoint(100, 40), nViewGantt, false));
        CPPUNIT_ASSERT(!fx.m_pPack->HitTestCorridor(QPoint(100, 120), nViewGantt, false));
        CPPUNIT_ASSERT(fx.m_pPack->HitTestCorridorButton(QPoint(8, 56), nViewGantt, false));
        CPPUNIT_ASSERT(fx.m_pPack->HitTestCorridorButton(QPoint(23, 71), nViewGantt, false));
        CPPUNIT_ASSERT(!fx.m_pPack->HitTestCorridorButton(QPoint(24, 60), nViewGantt, false));
        CPPUNIT_ASSERT(!fx.m_pPack->HitTestCorridorButton(QPoint(10, 55), nViewGantt, false));
        fx.m_fx.Root()->m_bExpanded = 0;
        CPPUNIT_ASSERT_MESSAGE("closed parent", !fx.m_pPack->HitTestCorridor(QPoint(100, 40), nViewGantt, false));
        // A corridor below 0 gives no rectangle.
        fx.m_pPack->m_nCorridorTop = -1;
        RECT rect;
        fx.m_pPack->GetRect(rect, nViewGantt, CShape::nRectCorridor, 0, false);
        CPPUNIT_ASSERT_EQUAL(-1, int(rect.left));
        CPPUNIT_ASSERT_EQUAL(-1, int(rect.bottom));
    }

    // The recorded calls of single bars at an hour a pixel with the origin at x 0.
    void testMilestoneAndPackOutlines()
    {
        CDrawSettings settings;
        g_settings.colorrefPercent = RGB(0, 200, 0);
        CChartFixture fx;
        const RECT rectClip{-100000, 0, 1000 * 3600, 2000};
        const QString strPercent = CRecordingDC::FormatColour(g_settings.colorrefPercent);
        const auto draw = [&](const CShape& shape) {
            CRecordingDC dc;
            shape.Draw(dc, QPoint(0, 0), &rectClip, nViewGantt, fx.Origin(), nullptr);
            return dc.GetCalls();
        };
        const auto only = [](const QStringList& calls, const QString& strName) {
            QStringList found;
            for (const QString& strCall : calls) {
                if (strCall.startsWith(strName + u'('))
                    found << strCall;
            }
            return found;
        };

        // Milestone 13 at x 113 in row 3 (middle 70), half-size 5: a completed one has its
        // lower half painted again in the percent colour, one at 0.99 has not.
        fx.m_pMilestone->m_dPercent = 1.0;
        QStringList polygons = only(draw(*fx.m_pMilestone), QStringLiteral("Polygon"));
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), polygons.size());
        CPPUNIT_ASSERT(polygons[0].startsWith(QStringLiteral("Polygon(113,65;118,70;113,75;108,70)")));
        CPPUNIT_ASSERT(polygons[1].startsWith(QStringLiteral("Polygon(118,70;113,75;108,70)")));
        CPPUNIT_ASSERT(polygons[1].endsWith(QStringLiteral("brush=") + strPercent));
        fx.m_pMilestone->m_dPercent = 0.99;
        polygons = only(draw(*fx.m_pMilestone), QStringLiteral("Polygon"));
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), polygons.size());
        CPPUNIT_ASSERT(!polygons[0].endsWith(QStringLiteral("brush=") + strPercent));

        // A pack of one hour (x 8 to 10) in row 5 (middle 110, above 5, below 4): its end
        // points meet at the middle x 9 and never cross it.
        CPack* pNarrow = fx.m_fx.AddPack(fx.m_fx.Root(), 20, fx.Origin() + 8 * 3600, fx.Origin() + 9 * 3600);
        pNarrow->m_nRow = 5;
        pNarrow->m_timeLastFinish = pNarrow->m_timeFinish;
        struct SCase {
            const char* pszName;
            bool bFixed;
            const char* pszPolygon;
        };
        static const SCase cases[] = {
            {"points at the ends", false, "Polygon(8,106;9,106;9,117;9,113;9,113;8,117)"},
            {"points inside the ends", true, "Polygon(8,106;9,106;9,113;9,117;9,113;9,113;9,117;8,113)"},
        };
        for (const SCase& c : cases) {
            pNarrow->m_bFixTime = c.bFixed ? 1 : 0;
            const QStringList calls = draw(*pNarrow);
            polygons = only(calls, QStringLiteral("Polygon"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, qsizetype(1), polygons.size());
            CPPUNIT_ASSERT_MESSAGE(Std(polygons[0]), polygons[0].startsWith(QString::fromLatin1(c.pszPolygon)));
            CPPUNIT_ASSERT_MESSAGE(c.pszName, only(calls, QStringLiteral("LineTo")).isEmpty());
        }

        // A subtree ending four hours after the pack: the overrun line at y - 3 back to the
        // bar's end and the tick at x3 - 1, in the deadline pen.
        pNarrow->m_bFixTime = 0;
        pNarrow->m_timeLastFinish = pNarrow->m_timeFinish + 4 * 3600;
        const QString strPen = QStringLiteral(" pen=0/1/") + CRecordingDC::FormatColour(RGB(255, 0, 0));
        const QStringList lines = only(draw(*pNarrow), QStringLiteral("LineTo"));
        CPPUNIT_ASSERT_EQUAL(
            Std(QStringLiteral("LineTo(10,107)") + strPen + u'|' + QStringLiteral("LineTo(13,112)") + strPen),
            Std(lines.join(u'|')));
        // A task never shows one.
        CPPUNIT_ASSERT(only(draw(*fx.m_pTask2), QStringLiteral("LineTo")).isEmpty());
    }

    void testLinkRoute()
    {
        CDrawSettings settings;
        CChartFixture fx;
        QPoint arrPoints[CSerial::nMaxPoints];
        // Four points S, (S.x + I, S.y), (S.x + I, E.y), E, each corner bevelled.
        int nCount = fx.m_pLink->GetPath(arrPoints, nViewGantt, fx.Origin());
        CPPUNIT_ASSERT_EQUAL(6, nCount);
        CPPUNIT_ASSERT_EQUAL(QPoint(151200, 30), arrPoints[0]);
        CPPUNIT_ASSERT_EQUAL(QPoint(169200 - 2 * 3600, 30), arrPoints[1]);
        CPPUNIT_ASSERT_EQUAL(QPoint(169200, 32), arrPoints[2]);
        CPPUNIT_ASSERT_EQUAL(QPoint(169200, 46), arrPoints[3]);
        CPPUNIT_ASSERT_EQUAL(QPoint(169200 + 4 * 3600, 50), arrPoints[4]);
        CPPUNIT_ASSERT_EQUAL(QPoint(288000, 50), arrPoints[5]);
        // Straight lines on request.
        g_settings.bDrawStraightLine = true;
        nCount = fx.m_pLink->GetPath(arrPoints, nViewGantt, fx.Origin());
        CPPUNIT_ASSERT_EQUAL(2, nCount);
        g_settings.bDrawStraightLine = false;
        // A successor that starts too soon takes the six-point detour: the route goes back left.
        fx.m_pTask2->m_timeStart = fx.m_pTask1->m_timeFinish + 3600;
        nCount = fx.m_pLink->GetPath(arrPoints, nViewGantt, fx.Origin());
        CPPUNIT_ASSERT(nCount >= 6);
        int nMinX = arrPoints[0].x();
        for (int n = 0; n < nCount; ++n)
            nMinX = std::min(nMinX, arrPoints[n].x());
        CPPUNIT_ASSERT(nMinX < fx.m_pTask2->m_timeStart - fx.Origin());
        // Both ends inside one closed pack: not drawn in the Gantt chart.
        fx.m_pTask1->m_nRow = -1;
        fx.m_pTask2->m_nRow = -1;
        CPPUNIT_ASSERT_EQUAL(0, fx.m_pLink->GetPath(arrPoints, nViewGantt, fx.Origin()));
    }

    void testPaintersRestoreTheContext()
    {
        CDrawSettings settings;
        CChartFixture fx;
        fx.m_pTask1->m_dPercent = 0.5;
        fx.m_pMilestone->m_dPercent = 1.0;
        QImage image(900, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CRecordingDC dc(&painter);
        // A state the painters must leave as it is.
        dc.SelectPen(CDC::MakeLogPen(PS_DOT, 1, RGB(1, 2, 3)));
        dc.SelectFont(CDC::MakeLogFont(QStringLiteral("DejaVu Serif"), -17, 700));
        dc.SelectBrush(RGB(9, 8, 7));
        dc.SetTextColor(RGB(10, 20, 30));
        dc.SetBkColor(RGB(200, 210, 220));
        dc.SetBkMode(OPAQUE);
        dc.SetWindowOrg(QPoint(3, 4));
        const QRect rectOuterClip(0, 0, 850, 280);
        dc.IntersectClipRect(rectOuterClip);
        const qint64 tOrigin = fx.Origin();
        const QPoint pointScroll(0, 0);
        const RECT rectGantt{-100000, 0, 10000000, 400};
        const RECT rectNetwork{0, 0, 2000, 1000};
        struct SCase {
            const char* pszName;
            std::function<void()> paint;
        };
        const SCase cases[] = {
            {"task bar", [&] { fx.m_pTask1->Draw(dc, pointScroll, &rectGantt, nViewGantt, tOrigin, nullptr); }},
            {"pack bar", [&] { fx.m_pPack->Draw(dc, pointScroll, &rectGantt, nViewGantt, tOrigin, nullptr); }},
            {"milestone", [&] { fx.m_pMilestone->Draw(dc, pointScroll, &rectGantt, nViewGantt, tOrigin, nullptr); }},
            {"far bar", [&] { fx.m_pFar->Draw(dc, pointScroll, &rectGantt, nViewGantt, tOrigin, nullptr); }},
            {"Gantt network box",
             [&] {
                 const RECT rectAll{-100000, -1000, 10000000, 1000};
                 fx.m_pTask1->Draw(dc, pointScroll, &rectAll, 1, tOrigin, nullptr);
             }},
            {"network box", [&] { fx.m_pTask1->Draw(dc, pointScroll, &rectNetwork, 0, 0, nullptr); }},
            {"corridor lines", [&] { fx.m_pPack->DrawLabel(dc, pointScroll, rectNetwork, 0, 0, true); }},
            {"corridor caption", [&] { fx.m_pPack->DrawLabel(dc, pointScroll, rectNetwork, 0, 0, false); }},
            {"selection", [&] { fx.m_pTask1->DrawSelection(dc, pointScroll, &rectGantt, nViewGantt, tOrigin); }},
            {"corridor selection", [&] { fx.m_pPack->DrawSelectionRect(dc, pointScroll, &rectNetwork, 0, 0, true); }},
            {"link", [&] { fx.m_pLink->Draw(dc, pointScroll, rectGantt, nViewGantt, tOrigin); }},
            {"group", [&] { fx.m_group.Draw(dc, pointScroll, rectGantt, nViewGantt, tOrigin); }},
        };
        fx.m_pPack->m_nCorridorTop = 10;
        fx.m_pPack->m_nCorridorBottom = 300;
        for (const SCase& c : cases) {
            const QString strBefore = StateText(dc);
            dc.ClearCalls();
            c.paint();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(strBefore), Std(StateText(dc)));
            const QStringList listCalls = dc.GetCalls();
            CPPUNIT_ASSERT_MESSAGE(std::string(c.pszName) + ": draws something", listCalls.size() > 2);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::string(c.pszName) + ": saves and restores in pairs",
                                         dc.GetCalls(QStringLiteral("SaveDC")).size(),
                                         dc.GetCalls(QStringLiteral("RestoreDC")).size());
        }
        SavePaintArtefact(image.copy(), QStringLiteral("painters-state-table"));
    }

    void testRenderedZoomLevels()
    {
        CDrawSettings settings;
        CChartFixture fx;
        const int arrLevels[3] = {6, 9, 12};
        for (int nLevel : arrLevels) {
            fx.SetLevel(nLevel);
            const qint64 tOrigin = fx.Origin() - 86400;
            const CChartGeometry geometry(fx.m_fx.Root()->GetConfig(), nViewGantt, tOrigin, QPoint(0, 0));
            const RECT rectClip{0, 0, int(1200 * geometry.GetSecondsPerPixel()), 120};
            // The chart in its layer order (kept as an artefact), and the bars alone, which
            // the relations are read from.
            QImage imageChart(1200, 120, QImage::Format_RGB32);
            QImage image(1200, 120, QImage::Format_RGB32);
            for (QImage* pImage : {&imageChart, &image}) {
                pImage->fill(Qt::white);
                QPainter painter(pImage);
                CDC dc(&painter);
                if (pImage == &imageChart) {
                    fx.m_group.Draw(dc, QPoint(), rectClip, nViewGantt, tOrigin);
                    fx.m_pLink->Draw(dc, QPoint(), rectClip, nViewGantt, tOrigin);
                }
                fx.m_pPack->Draw(dc, QPoint(), &rectClip, nViewGantt, tOrigin, nullptr);
                for (CTask* pTask : {fx.m_pTask1, fx.m_pTask2, fx.m_pMilestone, fx.m_pFar})
                    pTask->Draw(dc, QPoint(), &rectClip, nViewGantt, tOrigin, nullptr);
            }
            const QString strName = QStringLiteral("gantt-level-%1").arg(nLevel);
            SavePaintArtefact(imageChart, strName);
            // Each bar starts at x(start), within a pixel, on its middle line.
            for (CTask* pTask : {fx.m_pTask1, fx.m_pTask2, fx.m_pFar}) {
                const int y = geometry.GetRowMiddle(pTask->m_nRow);
                const int x = geometry.TimeToPixel(pTask->m_timeStart);
                const int nInk = FirstInk(image, y);
                VELM_ASSERT_PAINT(image, Std(strName + QStringLiteral(" bar start")).c_str(),
                                  nInk >= x - 1 && nInk <= x + 1);
            }
            // The pack's bar starts at its start too.
            const int xPack = geometry.TimeToPixel(fx.m_pPack->m_timeStart);
            const int nPackInk = FirstInk(image, geometry.GetRowMiddle(0));
            VELM_ASSERT_PAINT(image, Std(strName + QStringLiteral(" pack start")).c_str(),
                              nPackInk >= xPack - 1 && nPackInk <= xPack + 1);
            // The bar that ends in the year 9999 reaches the right edge.
            const int yFar = geometry.GetRowMiddle(fx.m_pFar->m_nRow);
            VELM_ASSERT_PAINT(image, Std(strName + QStringLiteral(" far bar")).c_str(),
                              image.pixel(image.width() - 1, yFar - 2) != 0xFFFFFFFF);
            // The milestone diamond is centred on x(time).
            const int yMilestone = geometry.GetRowMiddle(fx.m_pMilestone->m_nRow);
            const int xMilestone = geometry.TimeToPixel(fx.m_pMilestone->m_timeStart);
            const int nSize = fx.m_pMilestone->GetMilestoneSize(nViewGantt);
            const int nMilestoneInk = FirstInk(image, yMilestone);
            VELM_ASSERT_PAINT(image, Std(strName + QStringLiteral(" milestone")).c_str(),
                              image.pixel(xMilestone, yMilestone) != 0xFFFFFFFF &&
                                  nMilestoneInk >= xMilestone - nSize - 1 && nMilestoneInk <= xMilestone - nSize + 1);
        }
    }

    void testFarTimesClampWithoutWrapping()
    {
        CDrawSettings settings;
        CChartFixture fx;
        struct SCase {
            const char* pszName;
            qint64 tStart;
            qint64 tFinish;
            bool bReachesRight;
            bool bReachesLeft;
        };
        const qint64 tMax = std::numeric_limits<qint64>::max();
        const qint64 tMin = std::numeric_limits<qint64>::min();
        const SCase cases[] = {
            {"to the year 9999", July2024(3), MakeModelTime(9999, 12, 31), true, false},
            {"to the 64-bit maximum", July2024(3), tMax, true, false},
            {"from the 64-bit minimum", tMin, July2024(3), false, true},
            {"across the whole range", tMin, tMax, true, true},
        };
        for (const SCase& c : cases) {
            fx.m_pFar->m_timeStart = c.tStart;
            fx.m_pFar->m_timeFinish = c.tFinish;
            QImage image(400, 120, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            CDC dc(&painter);
            const RECT rectClip{0, 0, 400 * 3600, 120};
            fx.m_pFar->Draw(dc, QPoint(), &rectClip, nViewGantt, fx.Origin(), nullptr);
            painter.end();
            const int y = 4 * 20 + 10 - 2;
            const bool bRight = image.pixel(399, y) != 0xFFFFFFFF;
            const bool bLeft = image.pixel(0, y) != 0xFFFFFFFF;
            VELM_ASSERT_PAINT(image, c.pszName, bRight == c.bReachesRight && bLeft == c.bReachesLeft);
            if (!c.bReachesLeft)
                VELM_ASSERT_PAINT(image, c.pszName, FirstInk(image, y) == 2 * 24);
        }
    }

    // Random bars, one per row, and random links between them: a point inside a drawn bar's
    // body hits that bar and no other; a point on a link's route is found by the pane's
    // search; a point beyond the sensitivity around a route's bounding box finds nothing.
    void testGeneratedBarsAndLinks()
    {
        CDrawSettings settings;
        std::mt19937 random(46);
        for (int nRound = 0; nRound < 20; ++nRound) {
            CModelFixture fx;
            fx.Root()->GetConfig()->m_nScalePosTime = 7 + int(random() % 10);
            const double k = fx.Root()->GetConfig()->GetSecondsPerPixel();
            const qint64 tOrigin = July2024(1);
            std::vector<CTask*> tasks;
            for (int n = 0; n < 12; ++n) {
                const qint64 tStart = tOrigin + qint64(random() % 400) * qint64(k);
                CTask* pTask = fx.AddTask(fx.Root(), 100 + n, tStart, 0);
                pTask->m_timeFinish = tStart + qint64(3 + random() % 200) * qint64(k);
                pTask->m_nRow = n;
                tasks.push_back(pTask);
            }
            for (int n = 0; n < 12; ++n) {
                CTask* pTask = tasks[n];
                for (int nProbe = 0; nProbe < 20; ++nProbe) {
                    RECT rect;
                    pTask->GetRect(rect, nViewGantt, CShape::nRectUpper, tOrigin, true);
                    const QPoint point(rect.left + int(random() % quint32(rect.right - rect.left)),
                                       rect.top + int(random() % quint32(rect.bottom - rect.top)));
                    for (int m = 0; m < 12; ++m)
                        CPPUNIT_ASSERT_EQUAL(m == n, tasks[m]->HitTestBar(point, nViewGantt, tOrigin));
                }
            }
            for (int nLink = 0; nLink < 8; ++nLink) {
                const int a = int(random() % 12);
                int b = int(random() % 12);
                if (a == b)
                    b = (b + 1) % 12;
                CSerial* pLink = fx.AddLink(tasks[a], tasks[b], int(random() % 5));
                QPoint arrPoints[CSerial::nMaxPoints];
                const int nCount = pLink->GetPath(arrPoints, nViewGantt, tOrigin);
                if (nCount < 2 || arrPoints[0] == arrPoints[nCount - 1])
                    continue;
                // A point on a random segment.
                const int nSegment = int(random() % quint32(nCount - 1));
                const QPoint p1 = arrPoints[nSegment];
                const QPoint p2 = arrPoints[nSegment + 1];
                const double t = double(random() % 1001) / 1000.0;
                const QPoint pointOn(int(p1.x() + (p2.x() - p1.x()) * t), int(p1.y() + (p2.y() - p1.y()) * t));
                CPPUNIT_ASSERT(SearchLink(*pLink, pointOn, nViewGantt, k));
                // Points beyond the sensitivity around the route's box.
                int nLeft = arrPoints[0].x(), nRight = nLeft, nTop = arrPoints[0].y(), nBottom = nTop;
                for (int n = 1; n < nCount; ++n) {
                    nLeft = std::min(nLeft, arrPoints[n].x());
                    nRight = std::max(nRight, arrPoints[n].x());
                    nTop = std::min(nTop, arrPoints[n].y());
                    nBottom = std::max(nBottom, arrPoints[n].y());
                }
                const int nMargin = g_settings.Editor.nSensitivity / 2 + 1;
                const QPoint arrOutside[4] = {QPoint(nLeft - int((nMargin + 1) * k), pointOn.y()),
                                              QPoint(nRight + int((nMargin + 1) * k), pointOn.y()),
                                              QPoint(pointOn.x(), nTop - nMargin),
                                              QPoint(pointOn.x(), nBottom + nMargin)};
                for (const QPoint& point : arrOutside)
                    CPPUNIT_ASSERT(!SearchLink(*pLink, point, nViewGantt, k));
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPainterTest, "Draw");
