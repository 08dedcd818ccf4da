// The Placement suite: the stored text of a window placement, its scaling from the
// resolution it was written at to the current one, the minimum size and the fitting into a
// monitor's work area. Pure computation: every resolution and work area is a constant here.
#include "controls/Resize.h"
#include "controls/WindowPlacement.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QRect>
#include <QSize>

class CPlacementTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CPlacementTestCase);
    CPPUNIT_TEST(testParseAltbestand10Felder);
    CPPUNIT_TEST(testParseMitDpi11Felder);
    CPPUNIT_TEST(testParseUnlesbar);
    CPPUNIT_TEST(testNormalizeGleicheDpi);
    CPPUNIT_TEST(testNormalizeFremdeDpi);
    CPPUNIT_TEST(testNormalizeAltbestandNurKlemme);
    CPPUNIT_TEST(testKlemmeMindestgroesse);
    CPPUNIT_TEST(testKlemmeArbeitsbereichZuGross);
    CPPUNIT_TEST(testKlemmeArbeitsbereichVerschieben);
    CPPUNIT_TEST(testKlemmeArbeitsbereichMindestgroesseGewinnt);
    CPPUNIT_TEST(testKlemmeOhneArbeitsbereich);
    CPPUNIT_TEST_SUITE_END();

public:
    void testParseAltbestand10Felder()
    {
        SWindowPlacement wp;
        int nDpi = -1;
        CPPUNIT_ASSERT(CResize::ParsePlacement(QStringLiteral("0,1,-1,-1,-1,-1,100,200,700,650"), wp, nDpi));
        CPPUNIT_ASSERT_EQUAL(0, nDpi);
        CPPUNIT_ASSERT_EQUAL(quint32(1), wp.showCmd);
        CPPUNIT_ASSERT_EQUAL(100, int(wp.rcNormalPosition.left));
        CPPUNIT_ASSERT_EQUAL(200, int(wp.rcNormalPosition.top));
        CPPUNIT_ASSERT_EQUAL(700, int(wp.rcNormalPosition.right));
        CPPUNIT_ASSERT_EQUAL(650, int(wp.rcNormalPosition.bottom));
    }

    void testParseMitDpi11Felder()
    {
        SWindowPlacement wp;
        int nDpi = 0;
        CPPUNIT_ASSERT(CResize::ParsePlacement(QStringLiteral("0,1,-1,-1,-1,-1,100,200,700,650,144"), wp, nDpi));
        CPPUNIT_ASSERT_EQUAL(144, nDpi);
    }

    void testParseUnlesbar()
    {
        SWindowPlacement wp;
        int nDpi = 0;
        CPPUNIT_ASSERT(!CResize::ParsePlacement(QStringLiteral("kein placement"), wp, nDpi));
        CPPUNIT_ASSERT(!CResize::ParsePlacement(QStringLiteral("0,1,2"), wp, nDpi));
    }

    void testNormalizeGleicheDpi()
    {
        SWindowPlacement wp;
        int nDpi = 0;
        CPPUNIT_ASSERT(CResize::ParsePlacement(QStringLiteral("0,1,-1,-1,-1,-1,100,200,700,650,96"), wp, nDpi));
        CResize::NormalizePlacement(wp, nDpi, 96, 0, 0);
        CPPUNIT_ASSERT_EQUAL(100, int(wp.rcNormalPosition.left));
        CPPUNIT_ASSERT_EQUAL(650, int(wp.rcNormalPosition.bottom));
    }

    void testNormalizeFremdeDpi()
    {
        SWindowPlacement wp;
        int nDpi = 0;
        CPPUNIT_ASSERT(CResize::ParsePlacement(QStringLiteral("0,1,-1,-1,-1,-1,100,200,700,650,96"), wp, nDpi));
        CResize::NormalizePlacement(wp, nDpi, 144, 0, 0);
        CPPUNIT_ASSERT_EQUAL(150, int(wp.rcNormalPosition.left));
        CPPUNIT_ASSERT_EQUAL(300, int(wp.rcNormalPosition.top));
        CPPUNIT_ASSERT_EQUAL(1050, int(wp.rcNormalPosition.right));
        CPPUNIT_ASSERT_EQUAL(975, int(wp.rcNormalPosition.bottom));
        CResize::NormalizePlacement(wp, 144, 96, 0, 0);
        CPPUNIT_ASSERT_EQUAL(100, int(wp.rcNormalPosition.left));
        CPPUNIT_ASSERT_EQUAL(650, int(wp.rcNormalPosition.bottom));
    }

    void testNormalizeAltbestandNurKlemme()
    {
        SWindowPlacement wp;
        int nDpi = 0;
        CPPUNIT_ASSERT(CResize::ParsePlacement(QStringLiteral("0,1,-1,-1,-1,-1,100,200,700,650"), wp, nDpi));
        CResize::NormalizePlacement(wp, nDpi, 144, 0, 0);
        CPPUNIT_ASSERT_EQUAL(100, int(wp.rcNormalPosition.left));
        CPPUNIT_ASSERT_EQUAL(700, int(wp.rcNormalPosition.right));
    }

    void testKlemmeMindestgroesse()
    {
        SWindowPlacement wp;
        int nDpi = 0;
        CPPUNIT_ASSERT(CResize::ParsePlacement(QStringLiteral("0,1,-1,-1,-1,-1,100,200,500,500,96"), wp, nDpi));
        CResize::NormalizePlacement(wp, nDpi, 96, 600, 500);
        CPPUNIT_ASSERT_EQUAL(100, int(wp.rcNormalPosition.left));
        CPPUNIT_ASSERT_EQUAL(700, int(wp.rcNormalPosition.right));
        CPPUNIT_ASSERT_EQUAL(200, int(wp.rcNormalPosition.top));
        CPPUNIT_ASSERT_EQUAL(700, int(wp.rcNormalPosition.bottom));
    }

    void testKlemmeArbeitsbereichZuGross()
    {
        SWindowPlacement wp;
        int nDpi = 0;
        CPPUNIT_ASSERT(CResize::ParsePlacement(QStringLiteral("0,1,-1,-1,-1,-1,632,129,1289,903,96"), wp, nDpi));
        CResize::NormalizePlacement(wp, nDpi, 144, 0, 0);
        CPPUNIT_ASSERT_EQUAL(948, int(wp.rcNormalPosition.left));
        CPPUNIT_ASSERT_EQUAL(194, int(wp.rcNormalPosition.top));
        CPPUNIT_ASSERT_EQUAL(1934, int(wp.rcNormalPosition.right));
        CPPUNIT_ASSERT_EQUAL(1355, int(wp.rcNormalPosition.bottom));
        wp.rcNormalPosition = FitRectToWorkArea(wp.rcNormalPosition, WorkArea(0, 0, 1920, 1032));
        CPPUNIT_ASSERT(wp.rcNormalPosition.left >= 0);
        CPPUNIT_ASSERT(wp.rcNormalPosition.top >= 0);
        CPPUNIT_ASSERT(wp.rcNormalPosition.right <= 1920);
        CPPUNIT_ASSERT(wp.rcNormalPosition.bottom <= 1032);
        CPPUNIT_ASSERT_EQUAL(986, int(wp.rcNormalPosition.right - wp.rcNormalPosition.left));
        CPPUNIT_ASSERT_EQUAL(1032, int(wp.rcNormalPosition.bottom - wp.rcNormalPosition.top));
        CPPUNIT_ASSERT_EQUAL(934, int(wp.rcNormalPosition.left));
        CPPUNIT_ASSERT_EQUAL(0, int(wp.rcNormalPosition.top));
    }

    void testKlemmeArbeitsbereichVerschieben()
    {
        SWindowPlacement wp;
        int nDpi = 0;
        CPPUNIT_ASSERT(CResize::ParsePlacement(QStringLiteral("0,1,-1,-1,-1,-1,1500,800,2100,1200,96"), wp, nDpi));
        wp.rcNormalPosition = FitRectToWorkArea(wp.rcNormalPosition, WorkArea(0, 0, 1920, 1032));
        CPPUNIT_ASSERT_EQUAL(600, int(wp.rcNormalPosition.right - wp.rcNormalPosition.left));
        CPPUNIT_ASSERT_EQUAL(400, int(wp.rcNormalPosition.bottom - wp.rcNormalPosition.top));
        CPPUNIT_ASSERT_EQUAL(1320, int(wp.rcNormalPosition.left));
        CPPUNIT_ASSERT_EQUAL(632, int(wp.rcNormalPosition.top));
        CPPUNIT_ASSERT_EQUAL(1920, int(wp.rcNormalPosition.right));
        CPPUNIT_ASSERT_EQUAL(1032, int(wp.rcNormalPosition.bottom));
    }

    void testKlemmeArbeitsbereichMindestgroesseGewinnt()
    {
        SWindowPlacement wp;
        int nDpi = 0;
        CPPUNIT_ASSERT(CResize::ParsePlacement(QStringLiteral("0,1,-1,-1,-1,-1,100,100,900,800,96"), wp, nDpi));
        wp.rcNormalPosition = FitRectToWorkArea(wp.rcNormalPosition, WorkArea(0, 0, 640, 480), QSize(800, 700));
        CPPUNIT_ASSERT_EQUAL(800, int(wp.rcNormalPosition.right - wp.rcNormalPosition.left));
        CPPUNIT_ASSERT_EQUAL(700, int(wp.rcNormalPosition.bottom - wp.rcNormalPosition.top));
        CPPUNIT_ASSERT_EQUAL(0, int(wp.rcNormalPosition.left));
        CPPUNIT_ASSERT_EQUAL(0, int(wp.rcNormalPosition.top));
    }

    void testKlemmeOhneArbeitsbereich()
    {
        SWindowPlacement wp;
        int nDpi = 0;
        CPPUNIT_ASSERT(CResize::ParsePlacement(QStringLiteral("0,1,-1,-1,-1,-1,1500,800,2100,1200,96"), wp, nDpi));
        wp.rcNormalPosition = FitRectToWorkArea(wp.rcNormalPosition, WorkArea(0, 0, 0, 0));
        CPPUNIT_ASSERT_EQUAL(1500, int(wp.rcNormalPosition.left));
        CPPUNIT_ASSERT_EQUAL(2100, int(wp.rcNormalPosition.right));
        CPPUNIT_ASSERT_EQUAL(1200, int(wp.rcNormalPosition.bottom));
    }

private:
    // A work area written as (left, top, right, bottom).
    static QRect WorkArea(int nLeft, int nTop, int nRight, int nBottom)
    {
        return QRect(nLeft, nTop, nRight - nLeft, nBottom - nTop);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPlacementTestCase, "Placement");
