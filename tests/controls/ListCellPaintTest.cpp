// Painting list cells from kept text measures and cell pictures: every picture equals the one
// of each cell drawn straight into the context with the end ellipsis, over generated lists,
// sizes, scroll positions, selections, fonts, colours and formats.
#include "controls/ImageList.h"
#include "controls/ListTextAdvance.h"
#include "controls/VelmoraxListCtrlExt.h"
#include "tests/platform/WindowTestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <memory>
#include <random>
#include <vector>

namespace
{
const QStringList& Words()
{
    static const QStringList words{
        QStringLiteral("Task"),     QStringLiteral("section"), QStringLiteral("&"),       QStringLiteral("R&D"),
        QStringLiteral("&&"),       QStringLiteral("northern"), QStringLiteral("wing"),   QStringLiteral("Ünïcödé"),
        QStringLiteral("→"),        QStringLiteral("12.07.24"), QStringLiteral("08:00"),   QStringLiteral("WWWWWW"),
        QStringLiteral("iiii"),     QStringLiteral("Crane"),    QStringLiteral("1.250,75"), QStringLiteral("x"),
        QStringLiteral("  "),       QStringLiteral("\t"),       QStringLiteral("Größe"),    QStringLiteral("fi fl"),
    };
    return words;
}

QString RandomText(std::mt19937& random)
{
    switch (random() % 10) {
    case 0:
        return QString();
    case 1:
        return QStringLiteral("  %1").arg(random() % 100000); // an id with leading blanks
    case 2:
        return QStringLiteral("first line\nsecond & line");
    case 3:
        return QStringLiteral("Crew %1").arg(random() % 4); // repeated often
    default:
        break;
    }
    QString strText;
    const int nWords = 1 + int(random() % 9);
    for (int i = 0; i < nWords; ++i) {
        if (i > 0)
            strText += QLatin1Char(' ');
        strText += Words()[int(random() % unsigned(Words().size()))];
    }
    return strText;
}

// What the callbacks answer, fixed per list: colours, fonts and formats by row and column.
struct SLook {
    unsigned nSeed = 0;
    bool bColours = false;
    bool bFonts = false;
    bool bFormats = false;
};

unsigned Mix(unsigned nSeed, int nRow, int nColumn)
{
    unsigned n = nSeed ^ unsigned(nRow) * 2654435761u ^ unsigned(nColumn) * 40503u;
    n ^= n >> 13;
    n *= 0x5bd1e995u;
    return n ^ (n >> 15);
}

void ColourOf(COLORREF& colourBack, COLORREF& colourText, bool, int nRow, int nColumn, void* pContext)
{
    const auto& look = *static_cast<const SLook*>(pContext);
    const unsigned n = Mix(look.nSeed, nRow, nColumn);
    if (n % 3 == 0)
        colourBack = RGB(n & 0xFF, (n >> 8) & 0xFF, 200);
    if (n % 5 == 0)
        colourText = RGB(200, (n >> 4) & 0xFF, 0);
}

void FontOf(LOGFONTW& font, bool, int nRow, int nColumn, void* pContext)
{
    const auto& look = *static_cast<const SLook*>(pContext);
    const unsigned n = Mix(look.nSeed + 1, nRow, nColumn);
    if (n % 4 == 0)
        font.lfWeight = 700;
    if (n % 7 == 0)
        font.lfHeight = -15;
    if (n % 11 == 0)
        font.lfItalic = 1;
    if (n % 13 == 0)
        font.lfUnderline = 1;
}

void FormatOf(unsigned& nFormat, bool, int nRow, int nColumn, void* pContext)
{
    const auto& look = *static_cast<const SLook*>(pContext);
    const unsigned n = Mix(look.nSeed + 2, nRow, nColumn);
    switch (n % 9) {
    case 0:
        nFormat = DT_RIGHT;
        break;
    case 1:
        nFormat = DT_CENTER;
        break;
    case 2:
        nFormat |= DT_NOPREFIX;
        break;
    case 3:
        nFormat |= DT_WORDBREAK;
        break;
    default:
        break;
    }
}

// A generated list: columns of every kind and alignment, rows of random texts and images.
void Fill(CVelmoraxListCtrlExt& list, std::mt19937& random, SLook& look, CImageList* pImages)
{
    const int nColumns = 2 + int(random() % 6);
    const int arrKinds[] = {CVelmoraxListCtrlExt::kindText, CVelmoraxListCtrlExt::kindId,
                            CVelmoraxListCtrlExt::kindDecimal, CVelmoraxListCtrlExt::kindOneLine,
                            CVelmoraxListCtrlExt::kindText};
    for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
        const int nWidth = random() % 6 == 0 ? int(random() % 12) : 30 + int(random() % 240);
        list.AddColumnString(QStringLiteral("Column %1").arg(nColumn), nColumn, int(random() % 3), nWidth,
                             arrKinds[random() % 5], 0, true, false, 255);
    }
    list.SetSmallImageList(pImages);
    const int nRows = 60 + int(random() % 400);
    for (int i = 0; i < nRows; ++i) {
        const int nRow = list.AppendItem();
        for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
            list.SetItemString(nRow, nColumn, RandomText(random));
            if (pImages && random() % 4 == 0)
                list.SetItemValue(nRow, nColumn, int(random() % 2));
        }
    }
    if (look.bColours) {
        list.m_pfnColorCallback = &ColourOf;
        list.m_pColorContext = &look;
    }
    if (look.bFonts) {
        list.m_pfnFontCallback = &FontOf;
        list.m_pFontContext = &look;
    }
    if (look.bFormats) {
        list.m_pfnTextFormatCallback = &FormatOf;
        list.m_pTextFormatContext = &look;
    }
}

QImage Render(CVelmoraxListCtrlExt& list, QImage::Format format)
{
    QImage image(list.viewport()->size(), format);
    image.fill(Qt::black);
    list.viewport()->render(&image);
    return image;
}
} // namespace

class CListCellPaintTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CListCellPaintTest);
    CPPUNIT_TEST(testKeptPaintingEqualsDirectPainting);
    CPPUNIT_TEST(testTextsAtTheEdgeOfTheirWidth);
    CPPUNIT_TEST(testFitsWhereTheEllipsisLeavesTheText);
    CPPUNIT_TEST_SUITE_END();

public:
    // Generated lists painted over and over (cells seen once, then from their pictures) at
    // 50 random sizes, scroll positions and selections each: the picture equals that of the
    // same list drawing every cell straight, on both image formats of a screen.
    void testKeptPaintingEqualsDirectPainting()
    {
        std::mt19937 random(20261217);
        QImage imageStrip(32, 16, QImage::Format_ARGB32_Premultiplied);
        imageStrip.fill(Qt::transparent);
        {
            QPainter painter(&imageStrip);
            painter.fillRect(QRect(2, 2, 12, 12), Qt::darkGreen);
            painter.fillRect(QRect(20, 4, 8, 8), QColor(200, 0, 0, 128));
        }
        qsizetype nKept = 0;
        for (int nList = 0; nList < 6; ++nList) {
            SLook look;
            look.nSeed = unsigned(random());
            look.bColours = nList % 2 == 0;
            look.bFonts = nList % 3 != 1;
            look.bFormats = nList >= 2;
            CImageList images;
            images.CreateFromImage(imageStrip, 16);
            CImageList* pImages = nList % 2 == 1 ? &images : nullptr;
            const unsigned nFillSeed = unsigned(random());
            CVelmoraxListCtrlExt kept;
            CVelmoraxListCtrlExt direct;
            std::mt19937 randomKept(nFillSeed);
            std::mt19937 randomDirect(nFillSeed);
            Fill(kept, randomKept, look, pImages);
            Fill(direct, randomDirect, look, pImages);
            direct.SetDirectCellDrawing(true);
            for (CVelmoraxListCtrlExt* pList : {&kept, &direct}) {
                pList->resize(700, 400);
                pList->show();
            }
            QCoreApplication::processEvents();
            for (int nStep = 0; nStep < 50; ++nStep) {
                const QSize size(200 + int(random() % 900), 80 + int(random() % 600));
                const int nSelected = random() % 3 == 0 ? -1 : int(random() % unsigned(kept.GetItemCount()));
                const unsigned nScroll = unsigned(random());
                const unsigned nScrollX = unsigned(random());
                for (CVelmoraxListCtrlExt* pList : {&kept, &direct}) {
                    pList->resize(size);
                    QCoreApplication::processEvents();
                    pList->SetSelectedItem(nSelected);
                    QScrollBar* pBar = pList->verticalScrollBar();
                    pBar->setValue(int(nScroll % unsigned(std::max(1, pBar->maximum() + 1))));
                    QScrollBar* pBarX = pList->horizontalScrollBar();
                    pBarX->setValue(int(nScrollX % unsigned(std::max(1, pBarX->maximum() + 1))));
                    QCoreApplication::processEvents();
                }
                const QImage::Format format =
                    nStep % 2 == 0 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
                const QImage imageDirect = Render(direct, format);
                // Seen once, made into pictures, painted from them.
                for (int nPaint = 0; nPaint < 3; ++nPaint) {
                    const QImage imageKept = Render(kept, format);
                    if (imageKept != imageDirect) {
                        SavePaintArtefact(imageKept, QStringLiteral("list-cells-kept"));
                        SavePaintArtefact(imageDirect, QStringLiteral("list-cells-direct"));
                    }
                    const std::string name = "list " + std::to_string(nList) + " step " + std::to_string(nStep) +
                                             " paint " + std::to_string(nPaint);
                    CPPUNIT_ASSERT_MESSAGE(name, imageKept == imageDirect);
                }
                // The screen's own paint (the widget grabbed) too.
                CPPUNIT_ASSERT(kept.viewport()->grab().toImage() == direct.viewport()->grab().toImage());
            }
            nKept += kept.GetKeptCellImageCount();
            CPPUNIT_ASSERT_EQUAL(qsizetype(0), direct.GetKeptCellImageCount());
        }
        // The pictures were used, not left aside.
        CPPUNIT_ASSERT(nKept > 100);
    }

    // Texts whose advance lies within a pixel of the cell's text width (either side), in
    // each alignment: the text shows whole or elided exactly as drawn straight.
    void testTextsAtTheEdgeOfTheirWidth()
    {
        const QStringList texts{QStringLiteral("Task 1 & section 2"), QStringLiteral("WWW iii WWW"),
                                QStringLiteral("Größe → 12.07.24 08:00"), QStringLiteral("fi fl ffi"),
                                QStringLiteral("1.250,75"), QStringLiteral("R&&D a&b")};
        const LOGFONTW font = CDC::MakeLogFont(QApplication::font().family(),
                                               -qMax(1, QApplication::font().pixelSize() > 0
                                                            ? QApplication::font().pixelSize()
                                                            : 12));
        for (int nFormat = 0; nFormat < 3; ++nFormat) {
            CVelmoraxListCtrlExt kept;
            CVelmoraxListCtrlExt direct;
            direct.SetDirectCellDrawing(true);
            QList<int> widths;
            for (CVelmoraxListCtrlExt* pList : {&kept, &direct}) {
                const QFontMetricsF metrics(CDC::ToQFont(font), pList->viewport());
                int nColumn = 0;
                for (const QString& strText : texts) {
                    const int nAdvance = int(metrics.horizontalAdvance(strText));
                    for (int nDelta = -1; nDelta <= 2; ++nDelta) {
                        // The text rectangle is the cell less 4 pixels on either side.
                        pList->AddColumnString(QStringLiteral("c"), nColumn, nFormat, nAdvance + nDelta + 8,
                                               CVelmoraxListCtrlExt::kindText, 0, true, false, 255);
                        ++nColumn;
                    }
                }
                for (int nRow = 0; nRow < 3; ++nRow) {
                    pList->AppendItem();
                    nColumn = 0;
                    for (const QString& strText : texts) {
                        for (int nDelta = -1; nDelta <= 2; ++nDelta)
                            pList->SetItemString(nRow, nColumn++, strText);
                    }
                }
                pList->resize(2400, 120);
                pList->show();
            }
            QCoreApplication::processEvents();
            const QImage imageDirect = Render(direct, QImage::Format_RGB32);
            for (int nPaint = 0; nPaint < 3; ++nPaint)
                CPPUNIT_ASSERT(Render(kept, QImage::Format_RGB32) == imageDirect);
        }
    }

    // The kept measure answers as the ellipsis does: a text fits a width exactly when the
    // elided text is the text itself (generated texts, widths around their advance).
    void testFitsWhereTheEllipsisLeavesTheText()
    {
        std::mt19937 random(7);
        QImage device(10, 10, QImage::Format_RGB32);
        CListTextAdvance advance;
        int nFit = 0;
        int nElided = 0;
        for (int i = 0; i < 600; ++i) {
            LOGFONTW font = CDC::MakeLogFont(QStringLiteral("DejaVu Sans"), -(9 + int(random() % 8)),
                                             random() % 2 ? 700 : 400);
            font.lfItalic = random() % 3 == 0 ? 1 : 0;
            const QString strText = RandomText(random).remove(QLatin1Char('\n'));
            const QFontMetrics metrics(CDC::ToQFont(font), &device);
            const int nAdvance = metrics.horizontalAdvance(strText);
            const int nWidth = nAdvance - 2 + int(random() % 5);
            const bool bWhole = metrics.elidedText(strText, Qt::ElideRight, std::max(0, nWidth)) == strText;
            const bool bFits = advance.Fits(font, &device, strText, nWidth);
            // A single character is never elided, wide or not; it counts as not fitting.
            const std::string name = strText.toStdString() + " in " + std::to_string(nWidth);
            CPPUNIT_ASSERT_MESSAGE(name, strText.size() <= 1 ? (!bFits || bWhole) : bFits == bWhole);
            // Asked again: the kept answer.
            CPPUNIT_ASSERT_EQUAL(bFits, advance.Fits(font, &device, strText, nWidth));
            (bFits ? nFit : nElided) += 1;
        }
        CPPUNIT_ASSERT(nFit > 50 && nElided > 50);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CListCellPaintTest, "Lists");
