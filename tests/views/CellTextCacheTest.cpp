// Cell texts drawn from the kept layouts against the cell text painter itself: the same
// pixels for every cell, clip, font and text, and the painter's route for the contexts and
// texts the cache leaves to it.
#include "views/CellTextCache.h"
#include "BaseCalss/calendar/Calendar.h"
#include "foundation/DC.h"
#include "foundation/RecordingDC.h"
#include "foundation/Settings.h"

#include <QImage>
#include <QPainter>
#include <cppunit/extensions/HelperMacros.h>

#include <random>

namespace
{
// A context that draws as a plain one but is not one, so the cache leaves its texts to
// the cell text painter.
class CDerivedDC : public CDC
{
public:
    using CDC::CDC;
};

QString Describe(const RECT& rect)
{
    return QStringLiteral("(%1,%2,%3,%4)").arg(rect.left).arg(rect.top).arg(rect.right).arg(rect.bottom);
}
} // namespace

class CCellTextCacheTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCellTextCacheTest);
    CPPUNIT_TEST(testContextsTheCacheDrawsOn);
    CPPUNIT_TEST(testLeftTextsReachThePainter);
    CPPUNIT_TEST(testGeneratedCellsPaintAsThePainter);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { m_saved = g_settings; }
    void tearDown() override { g_settings = m_saved; }

    void testContextsTheCacheDrawsOn()
    {
        QImage image(50, 50, QImage::Format_RGB32);
        QPainter painter(&image);
        {
            CDC dc(&painter);
            CPPUNIT_ASSERT(CCellTextCache::CanDrawOn(dc));
            dc.SetMapMode(MM_LOMETRIC);
            CPPUNIT_ASSERT(!CCellTextCache::CanDrawOn(dc));
        }
        {
            CDC dc(&painter);
            dc.SetViewportOrg(QPoint(3, 0));
            CPPUNIT_ASSERT(!CCellTextCache::CanDrawOn(dc));
        }
        {
            CDC dc(&painter, true);
            CPPUNIT_ASSERT(!CCellTextCache::CanDrawOn(dc));
        }
        {
            CDerivedDC dc(&painter);
            CPPUNIT_ASSERT(!CCellTextCache::CanDrawOn(dc));
        }
        painter.translate(2, 0);
        {
            CDC dc(&painter);
            CPPUNIT_ASSERT(!CCellTextCache::CanDrawOn(dc));
        }
        CRecordingDC recording;
        CPPUNIT_ASSERT(!CCellTextCache::CanDrawOn(recording));
    }

    // Texts of two lines, underlined texts and recording contexts go through the painter:
    // a recording context sees the same calls from both.
    void testLeftTextsReachThePainter()
    {
        struct SCase {
            const char* pszText;
            bool bBold;
            bool bUnderline;
        };
        const SCase cases[] = {{"8", false, false}, {"8\n-", false, false}, {"12.5", true, true}, {"", true, false}};
        CCellTextCache cache;
        for (const SCase& c : cases) {
            CRecordingDC viaCache;
            CRecordingDC direct;
            const QString strText = QString::fromUtf8(c.pszText);
            cache.Draw(viaCache, RECT{0, 0, 100, 40}, RECT{10, 0, 60, 22}, strText, 0x123456, c.bBold, c.bUnderline);
            CCalendar::DrawCellText(direct, RECT{0, 0, 100, 40}, RECT{10, 0, 60, 22}, strText, 0x123456, c.bBold,
                                    c.bUnderline);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszText, direct.GetCalls().join(u'|').toStdString(),
                                         viaCache.GetCalls().join(u'|').toStdString());
        }
    }

    // Generated cells (texts of numbers and words, one or two lines, cells wider and narrower
    // than their text, clips cutting them, regular, bold and underlined, with and without a
    // clip already set on the painter, two font sizes, device pixel ratios 1 and 1.5), each
    // drawn twice so the second comes from the kept layout: the image equals the cell text
    // painter's.
    void testGeneratedCellsPaintAsThePainter()
    {
        static const char* const texts[] = {"0",   "8",        "12.5", "-3.5", "100",   "1,5", "123456.7",
                                            "Abc", "Task 12x", "8\n-", "",     "99.9%", "7 h", "0.0"};
        std::mt19937 random(20261215);
        for (const int nHeight : {-11, -13}) {
            g_settings.Table.logfontResource = CDC::MakeLogFont(QStringLiteral("DejaVu Sans"), nHeight);
            CCellTextCache cache;
            for (int n = 0; n < 400; ++n) {
                const QString strText = QString::fromUtf8(texts[random() % std::size(texts)]);
                const int nLeft = int(random() % 40);
                const int nTop = int(random() % 20);
                const RECT rectCell{nLeft, nTop, nLeft + 1 + int(random() % 80), nTop + 4 + int(random() % 28)};
                RECT rectClip{0, 0, 140, 60};
                if (random() % 3 == 0) {
                    rectClip.left = int(random() % 60);
                    rectClip.right = rectClip.left + int(random() % 80);
                }
                const bool bBold = random() % 2 == 0;
                const bool bUnderline = random() % 5 == 0;
                const COLORREF colour = COLORREF(random() & 0xFFFFFF);
                const QRgb background = QRgb(random() | 0xFF000000u);
                const bool bPainterClip = random() % 4 == 0;
                // A screen of 144 dpi draws through a device scale.
                const double dPixelRatio = random() % 4 == 0 ? 1.5 : 1.0;
                const QRect rectPainterClip(int(random() % 50), int(random() % 30), 40 + int(random() % 60),
                                            10 + int(random() % 30));
                auto paint = [&](bool bCache) {
                    QImage image(QSize(140, 60) * dPixelRatio, QImage::Format_RGB32);
                    image.setDevicePixelRatio(dPixelRatio);
                    image.fill(background);
                    QPainter painter(&image);
                    if (bPainterClip)
                        painter.setClipRect(rectPainterClip);
                    {
                        CDC dc(&painter);
                        for (int k = 0; k < 2; ++k) {
                            if (bCache)
                                cache.Draw(dc, rectClip, rectCell, strText, colour, bBold, bUnderline);
                            else
                                CCalendar::DrawCellText(dc, rectClip, rectCell, strText, colour, bBold, bUnderline);
                            // Later drawing finds the painter as it was.
                            dc.FillSolidRect(QRect(0, 0, 3, 3), 0x0000FF);
                            dc.MoveTo(QPoint(0, 59));
                            dc.LineTo(QPoint(139, 59));
                        }
                    }
                    painter.end();
                    return image;
                };
                const QImage expected = paint(false);
                const QImage actual = paint(true);
                const std::string strCase =
                    "height " + std::to_string(nHeight) + " case " + std::to_string(n) + " text '" +
                    strText.toStdString() + "' cell " + Describe(rectCell).toStdString() + " clip " +
                    Describe(rectClip).toStdString() + (bBold ? " bold" : "") + (bUnderline ? " underline" : "") +
                    (bPainterClip ? " painter-clip" : "") + " ratio " + std::to_string(dPixelRatio);
                CPPUNIT_ASSERT_MESSAGE(strCase, expected == actual);
            }
        }
    }

private:
    CSettings m_saved;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCellTextCacheTest, "Panes");
