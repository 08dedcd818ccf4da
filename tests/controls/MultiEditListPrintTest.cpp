#include "controls/MultiEditListCtrlExt.h"
#include "foundation/ColorHls.h"
#include "foundation/RecordingDC.h"
#include "foundation/Settings.h"
#include "tests/platform/WindowTestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <random>

namespace
{
// A two-column list of 20 pixel rows in a shown parent; cell 0 carries the indentation.
struct SPrintList {
    SPrintList()
    {
        pList = new CMultiEditListCtrlExt(&parent);
        pList->AddColumnString(QStringLiteral("No."), 0, 0, 60, CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
        pList->AddColumnString(QStringLiteral("Name"), 1, 0, 140, CVelmoraxListCtrlExt::kindText, 3, true, false, 255);
        parent.resize(300, 300);
        pList->setGeometry(0, 0, 300, 300);
        parent.show();
        pList->SetRowHeight(20);
    }
    int AddRow(const QString& strFirst, const QString& strSecond = QString())
    {
        const int nRow = pList->AppendItem();
        pList->SetItemString(nRow, 0, strFirst);
        pList->SetItemString(nRow, 1, strSecond);
        return nRow;
    }
    COLORREF Background(int nRow, int nColumn) const
    {
        COLORREF colourBack = 0xFFFFFF;
        COLORREF colourText = 0;
        pList->m_pfnColorCallback(colourBack, colourText, false, nRow, nColumn, pList->m_pColorContext);
        return colourBack;
    }

    QWidget parent;
    CMultiEditListCtrlExt* pList = nullptr;
};

// The y of every horizontal line of the colour between x1 and x2 (as LineTo records them).
QList<int> HorizontalLines(const CRecordingDC& dc, const QString& strColour)
{
    QList<int> list;
    const QStringList calls = dc.GetCalls();
    static const QRegularExpression re(QStringLiteral("^LineTo\\((-?\\d+),(-?\\d+)\\) pen=0/1/(#[0-9a-f]{6})$"));
    for (qsizetype i = 1; i < calls.size(); ++i) {
        const QRegularExpressionMatch m = re.match(calls[i]);
        if (!m.hasMatch() || m.captured(3) != strColour || !calls[i - 1].startsWith(QLatin1String("MoveTo(")))
            continue;
        const QStringList from = calls[i - 1].mid(7, calls[i - 1].size() - 8).split(QLatin1Char(','));
        if (from.value(1).toInt() == m.captured(2).toInt() && from.value(0).toInt() != m.captured(1).toInt())
            list << m.captured(2).toInt();
    }
    return list;
}
QStringList CallsStartingWith(const CRecordingDC& dc, const QString& strStart)
{
    QStringList list;
    for (const QString& strCall : dc.GetCalls())
        if (strCall.startsWith(strStart))
            list << strCall;
    return list;
}
} // namespace

class CMultiEditListPrintTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMultiEditListPrintTest);
    CPPUNIT_TEST(testDifferenceColourTable);
    CPPUNIT_TEST(testItemPathTable);
    CPPUNIT_TEST(testItemPathOverGeneratedTrees);
    CPPUNIT_TEST(testMeasureRowHeightEmptiesTheList);
    CPPUNIT_TEST(testSpacerRowPrintsBlank);
    CPPUNIT_TEST(testHeaderBandFollowsThePrintFactor);
    CPPUNIT_TEST(testPrintedRowsFollowTheOrigin);
    CPPUNIT_TEST(testTwoLineCellsPrinted);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override { m_saved = g_settings; }
    void tearDown() override { g_settings = m_saved; }

    // Two differing lines get colorrefDifferenz, on the selected row 26 luminance steps
    // darker; one line or two equal lines keep the colours.
    void testDifferenceColourTable()
    {
        g_settings.colorrefDifferenz = RGB(180, 220, 250);
        quint8 h = 0, lum = 0, s = 0;
        RgbToHls(g_settings.colorrefDifferenz, h, lum, s);
        const COLORREF colourDark = HlsToRgb(h, qBound(0, int(lum) - 26, 180), s);
        CPPUNIT_ASSERT(colourDark != g_settings.colorrefDifferenz);
        const struct {
            QString strText;
            bool bSelected;
            COLORREF colourExpected;
        } cases[] = {
            {QStringLiteral("5\n7"), false, g_settings.colorrefDifferenz},
            {QStringLiteral("5\n5"), false, 0xFFFFFF},
            {QStringLiteral("5"), false, 0xFFFFFF},
            {QStringLiteral("5\n7"), true, colourDark},
            {QStringLiteral("a\nA\nzzz"), false, g_settings.colorrefDifferenz},
            {QStringLiteral("a\na\nzzz"), false, 0xFFFFFF},
            {QStringLiteral("\n"), false, 0xFFFFFF},
        };
        for (const auto& c : cases) {
            SPrintList list;
            list.AddRow(QStringLiteral("1"), c.strText);
            list.AddRow(QStringLiteral("2"), QString());
            list.pList->SetSelectedItem(c.bSelected ? 0 : 1);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.strText.toStdString(), c.colourExpected, list.Background(0, 1));
        }
    }

    void testItemPathTable()
    {
        SPrintList l;
        l.AddRow(QStringLiteral("Pack"));
        l.AddRow(QStringLiteral(" Task"));
        l.AddRow(QStringLiteral(" Sub"));
        l.AddRow(QStringLiteral("  Deep"));
        l.AddRow(QStringLiteral("Other"));
        const QString expected[] = {QStringLiteral("Pack"), QStringLiteral("Pack_Task"), QStringLiteral("Pack_Sub"),
                                    QStringLiteral("Pack_Sub__Deep"), QStringLiteral("Other")};
        for (int r = 0; r < 5; ++r) {
            QString strPath;
            l.pList->GetItemPath(r, strPath);
            CPPUNIT_ASSERT_EQUAL(expected[r].toStdString(), strPath.toStdString());
        }
    }

    // Generated outlines (names without blanks): the path is the ancestors' texts, kept on a
    // plain stack while walking the rows top down.
    void testItemPathOverGeneratedTrees()
    {
        std::mt19937 random(4711);
        for (int nCase = 0; nCase < 40; ++nCase) {
            SPrintList l;
            QStringList stack;
            QStringList expected;
            int nLevel = 0;
            const int nRows = 1 + int(random() % 30);
            for (int r = 0; r < nRows; ++r) {
                nLevel = r == 0 ? 0 : qBound(0, nLevel + int(random() % 3) - 1, int(stack.size()));
                const QString strText = QString(nLevel, u' ') + QStringLiteral("n%1").arg(random() % 100);
                l.AddRow(strText);
                stack = stack.mid(0, nLevel);
                stack << QString(strText).replace(u' ', u'_');
                expected << stack.join(QString());
            }
            for (int r = 0; r < nRows; ++r) {
                QString strPath;
                l.pList->GetItemPath(r, strPath);
                CPPUNIT_ASSERT_EQUAL(expected[r].toStdString(), strPath.toStdString());
            }
        }
    }

    void testMeasureRowHeightEmptiesTheList()
    {
        SPrintList l;
        l.pList->SetRowHeight(33);
        for (int i = 0; i < 5; ++i)
            l.AddRow(QStringLiteral("r%1").arg(i));
        const int nHeight = l.pList->MeasureRowHeight();
        CPPUNIT_ASSERT_EQUAL(33, nHeight);
        CPPUNIT_ASSERT_EQUAL(33, l.pList->m_nRowHeight);
        CPPUNIT_ASSERT_EQUAL(0, l.pList->GetRowCount());
        // The two-line rows of an owner: twice the measured height.
        l.pList->SetRowHeight(2 * nHeight);
        CPPUNIT_ASSERT_EQUAL(66, l.pList->GetRowHeight());
        CPPUNIT_ASSERT_EQUAL(66, l.pList->GetHeader().GetHeaderHeight());
    }

    // Row 3 is the spacer "*": nothing of it is painted and no line runs under it; the
    // other rows with a first cell get their grey line at their bottom.
    void testSpacerRowPrintsBlank()
    {
        SPrintList l;
        for (int i = 0; i < 6; ++i)
            l.AddRow(i == 3 ? QStringLiteral("*") : QStringLiteral("r%1").arg(i), QStringLiteral("name %1").arg(i));
        CRecordingDC dc;
        l.pList->DrawItemForPrint(dc, QPoint(0, 0), QRect(0, 0, 300, 200));
        const QList<int> lines = HorizontalLines(dc, QStringLiteral("#c0c0c0"));
        const QList<int> expected = {19, 39, 59, 99, 119};
        CPPUNIT_ASSERT_EQUAL(expected.size(), lines.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            CPPUNIT_ASSERT_EQUAL(expected[i], lines[i]);
        for (const QString& strCall : dc.GetCalls(QStringLiteral("DrawText"))) {
            CPPUNIT_ASSERT(!strCall.contains(QLatin1String("\"*\"")));
            CPPUNIT_ASSERT(!strCall.contains(QLatin1String("name 3")));
        }
        // Rendered: the spacer's band stays white, the row above it has ink.
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            CDC dcImage(&painter, true);
            l.pList->DrawItemForPrint(dcImage, QPoint(0, 0), QRect(0, 0, 300, 200));
        }
        auto inkIn = [&](int y1, int y2) {
            int n = 0;
            for (int y = y1; y < y2; ++y)
                for (int x = 0; x < 300; ++x)
                    n += image.pixel(x, y) != qRgb(255, 255, 255);
            return n;
        };
        CPPUNIT_ASSERT(inkIn(40, 59) > 0);
        // Only the column lines cross the spacer's band (no text, no fill, no row line).
        for (int y = 61; y < 79; ++y)
            for (int x = 0; x < 300; ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    CPPUNIT_ASSERT_EQUAL(59, x);
    }

    // The header band is the row height times the print factor: with 2 the line under it
    // lies at twice the height of a screen row.
    void testHeaderBandFollowsThePrintFactor()
    {
        SPrintList l;
        l.AddRow(QStringLiteral("1"), QStringLiteral("a"));
        for (const double dFactor : {1.0, 2.0, 1.5}) {
            g_settings.dPrintFactor = dFactor;
            CRecordingDC dc;
            l.pList->DrawHeaderForPrint(dc, QPoint(0, 0), QRect(0, 0, 300, 200));
            const QList<int> lines = HorizontalLines(dc, QStringLiteral("#000000"));
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), lines.size());
            CPPUNIT_ASSERT_EQUAL(int(std::lround(20 * dFactor)), lines[0]);
            // The titles stand in the band, cut to the columns.
            const QStringList texts = CallsStartingWith(dc, QStringLiteral("DrawText(\"No.\""));
            CPPUNIT_ASSERT_EQUAL(qsizetype(1), texts.size());
        }
    }

    // A scrolled origin moves every row up by the origin; the rows above the clip are not
    // painted.
    void testPrintedRowsFollowTheOrigin()
    {
        SPrintList l;
        for (int i = 0; i < 10; ++i)
            l.AddRow(QStringLiteral("r%1").arg(i), QStringLiteral("n%1").arg(i));
        CRecordingDC dc;
        l.pList->DrawItemForPrint(dc, QPoint(0, 100), QRect(0, 0, 300, 60));
        const QList<int> lines = HorizontalLines(dc, QStringLiteral("#c0c0c0"));
        const QList<int> expected = {19, 39, 59};
        CPPUNIT_ASSERT_EQUAL(expected.size(), lines.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            CPPUNIT_ASSERT_EQUAL(expected[i], lines[i]);
        const QStringList texts = CallsStartingWith(dc, QStringLiteral("DrawText(\" r"));
        CPPUNIT_ASSERT_EQUAL(qsizetype(3), texts.size());
        CPPUNIT_ASSERT(texts[0].startsWith(QLatin1String("DrawText(\" r5\"")));
    }


    // Printed cells of 40 pixel rows: a cell whose two lines differ is filled in the
    // difference colour (darker on the selected row), one with equal lines is not; both
    // lines are printed, one above the other; the first column's text is indented by the
    // row's level.
    void testTwoLineCellsPrinted()
    {
        g_settings.colorrefDifferenz = RGB(250, 200, 120);
        SPrintList l;
        l.pList->SetRowHeight(40);
        l.AddRow(QStringLiteral("1"), QStringLiteral("5\n7"));
        l.AddRow(QStringLiteral("2"), QStringLiteral("5\n5"));
        l.AddRow(QStringLiteral(" 1"), QStringLiteral("abc\ndef"));
        l.pList->SetSelectedItem(2);
        QImage image(300, 120, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            CDC dc(&painter, true);
            l.pList->DrawItemForPrint(dc, QPoint(0, 0), QRect(0, 0, 300, 120));
        }
        const auto rgb = [](COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); };
        quint8 h = 0, lum = 0, s = 0;
        RgbToHls(g_settings.colorrefDifferenz, h, lum, s);
        const QRgb dark = rgb(HlsToRgb(h, qBound(0, int(lum) - 26, 180), s));
        const QRgb window = rgb(CDC::FromQColor(l.pList->palette().color(QPalette::Base)));
        // Ink (neither the fill nor the grey lines) in the rows of a band of a cell.
        const auto ink = [&image](int x1, int x2, int y1, int y2, QRgb fill) {
            int n = 0;
            for (int y = y1; y < y2; ++y)
                for (int x = x1; x < x2; ++x)
                    n += image.pixel(x, y) != fill && image.pixel(x, y) != qRgb(192, 192, 192);
            return n;
        };
        const struct {
            int nRow;
            QRgb fill;
        } cases[] = {{0, rgb(g_settings.colorrefDifferenz)}, {1, window}, {2, dark}};
        for (const auto& c : cases) {
            const int y = c.nRow * 40;
            const std::string strRow = "row " + std::to_string(c.nRow);
            // The fill: the cell's corners inside its lines.
            VELM_ASSERT_PAINT(image, strRow.c_str(), image.pixel(61, y + 1) == c.fill);
            VELM_ASSERT_PAINT(image, strRow.c_str(), image.pixel(290, y + 37) == c.fill);
            // Two lines of text: ink in the upper and in the lower half, none at the middle
            // gap's edges of the cell's right part.
            VELM_ASSERT_PAINT(image, strRow.c_str(), ink(60, 200, y + 1, y + 19, c.fill) > 0);
            VELM_ASSERT_PAINT(image, strRow.c_str(), ink(60, 200, y + 20, y + 38, c.fill) > 0);
            VELM_ASSERT_PAINT(image, strRow.c_str(), ink(200, 290, y + 1, y + 38, c.fill) == 0);
        }
        // Two lines stand from the top of their cell (a line feed makes the text multi-line,
        // where vertical centring does not apply); one line is centred.
        const auto firstInkRow = [&](int x1, int x2, int nRow, QRgb fill) {
            for (int y = nRow * 40 + 1; y < nRow * 40 + 38; ++y)
                if (ink(x1, x2, y, y + 1, fill) > 0)
                    return y - nRow * 40;
            return -1;
        };
        for (const auto& c : cases) {
            CPPUNIT_ASSERT(firstInkRow(60, 200, c.nRow, c.fill) <= 4);
            CPPUNIT_ASSERT(firstInkRow(2, 58, c.nRow, window) >= 10);
        }
        // The first column: the same text on level 1 starts 16 pixels right of level 0.
        const auto firstInk = [&](int nRow) {
            for (int x = 0; x < 58; ++x)
                if (ink(x, x + 1, nRow * 40 + 1, nRow * 40 + 38, window) > 0)
                    return x;
            return -1;
        };
        CPPUNIT_ASSERT(firstInk(0) > 2);
        CPPUNIT_ASSERT_EQUAL(firstInk(0) + 16, firstInk(2));
    }

private:
    CSettings m_saved;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMultiEditListPrintTest, "Lists");
