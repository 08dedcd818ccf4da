#include "platform/ui/RtfReader.h"
#include "platform/ui/RtfWriter.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

#include <cppunit/extensions/HelperMacros.h>

#include <vector>

namespace
{
std::string Std(const QString& str)
{
    return str.toStdString();
}

// What a character shows: its text and the attributes the round trip must keep.
struct SChar {
    QChar c;
    QString strFamily;
    double dPoints;
    bool bBold, bItalic, bUnderline, bStrike;
    QRgb foreground; // 0 = none
    QRgb background;
    QString strHref;
    bool operator==(const SChar&) const = default;
};

struct SPara {
    Qt::Alignment alignment;
    int nLeft, nRight, nIndent;
    std::vector<int> tabs;
    std::vector<SChar> chars;
    bool operator==(const SPara&) const = default;
};

std::vector<SPara> Describe(const QTextDocument& document)
{
    std::vector<SPara> paras;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        SPara para{format.alignment() & Qt::AlignHorizontal_Mask,
                   int(format.leftMargin()),
                   int(format.rightMargin()),
                   int(format.textIndent()),
                   {},
                   {}};
        if (para.alignment == Qt::Alignment())
            para.alignment = Qt::AlignLeft;
        for (const QTextOption::Tab& tab : format.tabPositions())
            para.tabs.push_back(int(tab.position));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            const QStringList families = cf.fontFamilies().toStringList();
            for (QChar c : it.fragment().text()) {
                para.chars.push_back({c, families.isEmpty() ? QString() : families.front(), cf.fontPointSize(),
                                      cf.fontWeight() >= QFont::DemiBold, cf.fontItalic(), cf.fontUnderline(),
                                      cf.fontStrikeOut(),
                                      cf.hasProperty(QTextFormat::ForegroundBrush) ? cf.foreground().color().rgb() : 0,
                                      cf.hasProperty(QTextFormat::BackgroundBrush) ? cf.background().color().rgb() : 0,
                                      cf.anchorHref()});
            }
        }
        paras.push_back(std::move(para));
    }
    return paras;
}

QByteArray PngHex(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data.toHex();
}

// The format of the picture at a position (the first picture for -1).
QTextImageFormat ImageAt(const QTextDocument& document, int nPosition = -1)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const bool bHere = nPosition < 0 || (fragment.position() <= nPosition && nPosition < fragment.position() + fragment.length());
            if (bHere && fragment.charFormat().isImageFormat())
                return fragment.charFormat().toImageFormat();
        }
    }
    return QTextImageFormat();
}
} // namespace

class CRtfDocumentTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRtfDocumentTest);
    CPPUNIT_TEST(testReadsTheSubset);
    CPPUNIT_TEST(testFieldsAndHyperlinks);
    CPPUNIT_TEST(testPictures);
    CPPUNIT_TEST(testMalformedInput);
    CPPUNIT_TEST(testRandomRoundTrips);
    CPPUNIT_TEST_SUITE_END();

public:
    void testReadsTheSubset()
    {
        const QByteArray rtf =
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern\\fcharset204 Courier New;}}"
            "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
            "{\\*\\generator Writer;}\\pard\\fs20 Plain {\\b bold} {\\i\\ul it}\\cf1  red\\cf0\\tab "
            "caf\\'e9 \\u8364?\\line x\\par"
            "\\pard\\qc\\li300\\ri150\\fi-150\\tx1440\\tqr\\tx2880 {\\f1 \\'c4\\'e0}\\highlight2 hi\\par"
            "\\pard\\qr\\strike s\\strike0{\\super 2}}";
        QTextDocument document;
        const CRtfReader::SStats stats = CRtfReader::Read(rtf, &document);
        CPPUNIT_ASSERT(stats.bIsRtf);
        CPPUNIT_ASSERT_EQUAL(3, document.blockCount());
        const std::vector<SPara> paras = Describe(document);
        CPPUNIT_ASSERT_EQUAL(std::string("Plain bold it red\tcaf\xC3\xA9 \xE2\x82\xAC\xE2\x80\xA8x"),
                             Std(document.begin().text()));
        auto charAt = [&](size_t nPara, size_t nIndex) { return paras[nPara].chars.at(nIndex); };
        CPPUNIT_ASSERT(!charAt(0, 0).bBold);
        CPPUNIT_ASSERT_EQUAL(10.0, charAt(0, 0).dPoints);
        CPPUNIT_ASSERT_EQUAL(std::string("Arial"), Std(charAt(0, 0).strFamily));
        CPPUNIT_ASSERT(charAt(0, 6).bBold);   // "bold"
        CPPUNIT_ASSERT(!charAt(0, 10).bBold); // the blank after the group
        CPPUNIT_ASSERT(charAt(0, 11).bItalic && charAt(0, 11).bUnderline);
        CPPUNIT_ASSERT_EQUAL(qRgb(255, 0, 0), charAt(0, 15).foreground);
        CPPUNIT_ASSERT_EQUAL(QRgb(0), charAt(0, 18).foreground); // \cf0: automatic again

        CPPUNIT_ASSERT_EQUAL(std::string("\xD0\x94\xD0\xB0hi"),
                             Std(document.begin().next().text())); // Cyrillic from the font's charset
        CPPUNIT_ASSERT(paras[1].alignment == Qt::AlignHCenter);
        CPPUNIT_ASSERT_EQUAL(20, paras[1].nLeft);
        CPPUNIT_ASSERT_EQUAL(10, paras[1].nRight);
        CPPUNIT_ASSERT_EQUAL(-10, paras[1].nIndent);
        CPPUNIT_ASSERT((paras[1].tabs == std::vector<int>{96, 192}));
        CPPUNIT_ASSERT_EQUAL(QTextOption::RightTab, document.begin().next().blockFormat().tabPositions().at(1).type);
        CPPUNIT_ASSERT_EQUAL(std::string("Courier New"), Std(charAt(1, 0).strFamily));
        CPPUNIT_ASSERT_EQUAL(qRgb(0, 0, 255), charAt(1, 2).background);

        CPPUNIT_ASSERT(paras[2].alignment == Qt::AlignRight);
        CPPUNIT_ASSERT(charAt(2, 0).bStrike);
        QTextCursor cursor(document.lastBlock());
        cursor.movePosition(QTextCursor::EndOfBlock);
        CPPUNIT_ASSERT_EQUAL(QTextCharFormat::AlignSuperScript, cursor.charFormat().verticalAlignment());

        // Not RTF: plain text.
        CPPUNIT_ASSERT(!CRtfReader::Read("just text", &document).bIsRtf);
        CPPUNIT_ASSERT_EQUAL(std::string("just text"), Std(document.toPlainText()));
    }

    void testFieldsAndHyperlinks()
    {
        const QByteArray rtf =
            "{\\rtf1\\ansi See {\\field{\\*\\fldinst HYPERLINK \"https://example.org/a\"}{\\fldrslt {\\ul here}}}"
            " page {\\field{\\*\\fldinst  PAGE }{\\fldrslt 3}}.}";
        QTextDocument document;
        CRtfReader::Read(rtf, &document);
        CPPUNIT_ASSERT_EQUAL(std::string("See here page 3."), Std(document.toPlainText()));
        const std::vector<SPara> paras = Describe(document);
        CPPUNIT_ASSERT_EQUAL(std::string("https://example.org/a"), Std(paras[0].chars[4].strHref));
        CPPUNIT_ASSERT(paras[0].chars[4].bUnderline);
        CPPUNIT_ASSERT(paras[0].chars[3].strHref.isEmpty());
        // Written and read again, both fields are still fields.
        QTextDocument again;
        const QByteArray written = CRtfWriter::Write(document);
        CRtfReader::Read(written, &again);
        CPPUNIT_ASSERT(Describe(document) == Describe(again));
        CPPUNIT_ASSERT(written.contains("\\fldinst PAGE"));
    }

    void testPictures()
    {
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(qRgb(10, 200, 30));
        const QByteArray rtf =
            "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip\\picw4\\pich3\\picwgoal120\\pichgoal90 " + PngHex(image) +
            "}}{\\nonshppict{\\pict\\wmetafile8 0102}}b{\\pict\\wmetafile8\\picwgoal300\\pichgoal150 "
            "0100090000}c{\\pict\\emfblip 01000000}}";
        QTextDocument document;
        const CRtfReader::SStats stats = CRtfReader::Read(rtf, &document);
        CPPUNIT_ASSERT_EQUAL(1, stats.nPictures);
        CPPUNIT_ASSERT_EQUAL(2, stats.nPlaceholders);
        // Four characters of text and three object characters; the non-shape fallback is not read.
        CPPUNIT_ASSERT_EQUAL(6, document.characterCount() - 1);
        const QTextImageFormat shown = ImageAt(document);
        CPPUNIT_ASSERT(shown.name().startsWith(QLatin1String(CRtfReader::kImagePrefix)));
        CPPUNIT_ASSERT_EQUAL(8.0, shown.width());
        CPPUNIT_ASSERT_EQUAL(6.0, shown.height());
        const QImage stored = document.resource(QTextDocument::ImageResource, QUrl(shown.name())).value<QImage>();
        CPPUNIT_ASSERT_EQUAL(qRgb(10, 200, 30), stored.pixel(1, 1));

        // The WMF picture became a placeholder of its goal size that keeps its bytes.
        const QTextImageFormat placeholder = ImageAt(document, 3);
        CPPUNIT_ASSERT(placeholder.name().startsWith(QLatin1String(CRtfReader::kPlaceholderPrefix)));
        CPPUNIT_ASSERT_EQUAL(std::string("wmf"), Std(placeholder.stringProperty(CRtfReader::kPictureKind)));
        CPPUNIT_ASSERT_EQUAL(20.0, placeholder.width());
        CPPUNIT_ASSERT_EQUAL(10.0, placeholder.height());
        CPPUNIT_ASSERT(
            !document.resource(QTextDocument::ImageResource, QUrl(placeholder.name())).value<QImage>().isNull());

        // Written back: the PNG as PNG, the metafiles with their own bytes.
        const QByteArray written = CRtfWriter::Write(document);
        CPPUNIT_ASSERT(written.contains("\\pngblip"));
        CPPUNIT_ASSERT(written.contains("\\wmetafile8"));
        CPPUNIT_ASSERT(written.contains("0100090000"));
        CPPUNIT_ASSERT(written.contains("\\emfblip"));
        QTextDocument again;
        const CRtfReader::SStats statsAgain = CRtfReader::Read(written, &again);
        CPPUNIT_ASSERT_EQUAL(1, statsAgain.nPictures);
        CPPUNIT_ASSERT_EQUAL(2, statsAgain.nPlaceholders);
        CPPUNIT_ASSERT_EQUAL(8.0, ImageAt(again).width());
    }

    void testMalformedInput()
    {
        static const char* const cases[] = {
            "{\\rtf1 unclosed {\\b bold",
            "{\\rtf1 }}}}} too many",
            "{\\rtf1 \\'zz \\'4",
            "{\\rtf1 \\u99999999999999 \\fs-5 \\fs999999999999 x}",
            "{\\rtf1 {\\pict\\pngblip 89504e47}}",
            "{\\rtf1 {\\pict\\pngblip\\bin999999 ab}}",
            "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"unterminated}{\\fldrslt x",
            "{\\rtf1 {\\colortbl\\red999;\\red1}\\cf7\\highlight-3 x}",
            "{\\rtf1 {\\fonttbl{\\f0 Arial}{\\f Broken;}}\\f99 x}",
            "{\\rtf1 \\tx\\tx\\tx\\li-99999999 \\",
            "{\\rtf1\\ansicpg99999 \\'e9}",
            "{\\rtf1 {\\pict\\picwgoal999999999\\pichgoal-1\\wmetafile8 00}}",
        };
        for (const char* pszCase : cases) {
            QTextDocument document;
            CRtfReader::Read(QByteArray(pszCase), &document);
            QTextDocument again;
            CRtfReader::Read(CRtfWriter::Write(document), &again);
            CPPUNIT_ASSERT_MESSAGE(pszCase, document.toPlainText() == again.toPlainText());
        }
        // Groups nested far deeper than the limit are skipped, not followed.
        QByteArray deep = "{\\rtf1 ";
        deep += QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + "after}";
        QTextDocument document;
        CRtfReader::Read(deep, &document);
        CPPUNIT_ASSERT_EQUAL(std::string("after"), Std(document.toPlainText()));
    }

    // Random documents written and read back keep every character with its attributes
    // and every paragraph with its alignment, indents and tab stops.
    void testRandomRoundTrips()
    {
        QRandomGenerator random(1126);
        static const char16_t arrAlphabet[] = u"abcXYZ 019.,;:{}\\\t\x00E9\x00FC\x20AC\x0416\x4E2D\x00A0";
        static const char* const arrFamilies[] = {"DejaVu Sans", "Liberation Serif", "Courier New"};
        static const QRgb arrColours[] = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(12, 34, 56)};
        static const Qt::Alignment arrAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify};
        for (int nCase = 0; nCase < 150; ++nCase) {
            QTextDocument document;
            QTextCursor cursor(&document);
            const int nParas = random.bounded(1, 4);
            for (int nPara = 0; nPara < nParas; ++nPara) {
                QTextBlockFormat block;
                block.setAlignment(arrAlign[random.bounded(4)]);
                block.setLeftMargin(random.bounded(0, 50));
                block.setRightMargin(random.bounded(0, 20));
                block.setTextIndent(random.bounded(-10, 10));
                QList<QTextOption::Tab> tabs;
                for (int nTab = random.bounded(0, 3); nTab > 0; --nTab)
                    tabs.append(QTextOption::Tab(48.0 * (tabs.size() + 1), QTextOption::LeftTab));
                block.setTabPositions(tabs);
                if (nPara == 0)
                    cursor.setBlockFormat(block);
                else
                    cursor.insertBlock(block);
                for (int nRun = random.bounded(0, 5); nRun > 0; --nRun) {
                    QTextCharFormat format;
                    format.setFontFamilies({QString::fromLatin1(arrFamilies[random.bounded(3)])});
                    format.setFontPointSize(random.bounded(12, 40) / 2.0);
                    format.setFontWeight(random.bounded(2) ? QFont::Bold : QFont::Normal);
                    format.setFontItalic(random.bounded(2));
                    format.setFontUnderline(random.bounded(2));
                    format.setFontStrikeOut(random.bounded(4) == 0);
                    if (random.bounded(2))
                        format.setForeground(QColor(arrColours[random.bounded(3)]));
                    if (random.bounded(5) == 0)
                        format.setBackground(QColor(arrColours[random.bounded(3)]));
                    if (random.bounded(6) == 0) {
                        format.setAnchor(true);
                        format.setAnchorHref(QStringLiteral("https://example.org/%1").arg(nRun));
                    }
                    QString strText;
                    for (int n = random.bounded(1, 8); n > 0; --n)
                        strText += QChar(arrAlphabet[random.bounded(int(std::size(arrAlphabet) - 1))]);
                    cursor.insertText(strText, format);
                }
            }
            const QByteArray rtf = CRtfWriter::Write(document);
            QTextDocument again;
            CRtfReader::Read(rtf, &again);
            const std::vector<SPara> expected = Describe(document);
            const std::vector<SPara> actual = Describe(again);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(rtf.toStdString(), expected.size(), actual.size());
            for (size_t i = 0; i < expected.size(); ++i) {
                CPPUNIT_ASSERT_MESSAGE(rtf.toStdString(), expected[i].alignment == actual[i].alignment);
                CPPUNIT_ASSERT_MESSAGE(rtf.toStdString(), expected[i].tabs == actual[i].tabs);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(rtf.toStdString(), expected[i].nLeft, actual[i].nLeft);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(rtf.toStdString(), expected[i].nIndent, actual[i].nIndent);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(rtf.toStdString(), expected[i].chars.size(), actual[i].chars.size());
                for (size_t j = 0; j < expected[i].chars.size(); ++j)
                    CPPUNIT_ASSERT_MESSAGE(rtf.toStdString() + " char " + std::to_string(j),
                                           expected[i].chars[j] == actual[i].chars[j]);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRtfDocumentTest, "Dialogs");
