// The plain text of RTF blocks: control words, escapes, hidden destinations and code pages,
// and generated texts written as RTF by a plain encoder and read back.
#include "foundation/RtfText.h"
#include "platform/CodePage.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QRandomGenerator>

#include <string>

namespace
{

std::string Std(const QString& strText)
{
    return strText.toStdString();
}

// RTF of a text as a word processor writes it: a header with font and colour tables, "\par"
// for each line break, escaped braces and backslashes, Windows-1252 characters as "\'hh"
// and all others as "\uN" with a "?" fallback.
QString EncodeRtf(const QString& strText)
{
    QString strRtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                                    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n{\\*\\generator Writer 1.0;}"
                                    "\\viewkind4\\uc1\\pard\\f0\\fs20 ");
    for (const QChar ch : strText) {
        if (ch == u'\n') {
            strRtf += QStringLiteral("\\par\r\n");
        } else if (ch == u'\\' || ch == u'{' || ch == u'}') {
            strRtf += u'\\';
            strRtf += ch;
        } else if (ch.unicode() < 0x80) {
            strRtf += ch;
        } else {
            bool bOk = false;
            const QByteArray bytes = CodePage::Encode(QString(ch), CodePage::Ansi, &bOk);
            if (bOk && bytes.size() == 1 && bytes[0] != '?')
                strRtf += QStringLiteral("\\'%1").arg(quint8(bytes[0]), 2, 16, QLatin1Char('0'));
            else
                strRtf += QStringLiteral("\\u%1?").arg(qint16(ch.unicode()));
        }
    }
    return strRtf + QStringLiteral("\\par\r\n}");
}

} // namespace

class CRtfTextTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRtfTextTest);
    CPPUNIT_TEST(testCases);
    CPPUNIT_TEST(testGeneratedTexts);
    CPPUNIT_TEST_SUITE_END();

public:
    void testCases()
    {
        static const struct {
            const char* pszName;
            const char* pszRtf;
            const char* pszText;
        } cases[] = {
            {"plain", "{\\rtf1\\ansi Boden l\\'f6sen}", "Boden lösen"},
            {"paragraphs", "{\\rtf1 eins\\par zwei\\line drei}", "eins\nzwei\ndrei"},
            {"tables dropped",
             "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}{\\stylesheet{Normal;}}Text}", "Text"},
            {"ignorable destination", "{\\rtf1{\\*\\pgdsctbl{x}}{\\info{\\title T}}sichtbar}", "sichtbar"},
            {"escapes", "{\\rtf1 a\\\\b \\{c\\} d}", "a\\b {c} d"},
            {"unicode with fallback", "{\\rtf1\\uc1 \\u1041?\\u1077?}", "Бе"},
            {"negative unicode", "{\\rtf1\\u-3913?}", "\xef\x82\xb7"},
            {"two fallback bytes", "{\\rtf1\\uc2\\u8364\\'80\\'80x}", "€x"},
            {"code page 1251", "{\\rtf1\\ansi\\ansicpg1251 \\'c1\\'e5\\'f2\\'ee\\'ed}", "Бетон"},
            {"field result kept", "{\\rtf1{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt Link}}}", "Link"},
            {"control word delimiter", "{\\rtf1\\b fett\\b0  normal}", "fett normal"},
            {"tab and quotes", "{\\rtf1 a\\tab b \\ldblquote c\\rdblquote}", "a\tb “c”"},
            {"source line breaks", "{\\rtf1 ab\r\ncd}", "abcd"},
            {"unbalanced", "{\\rtf1 offen", "offen"},
            {"stray close", "}}{\\rtf1 x}}", "x"},
            {"lone backslash", "{\\rtf1 x\\", "x"},
            {"cut hex escape", "{\\rtf1 x\\'4", "x"},
        };
        for (const auto& c : cases) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszText),
                                         Std(RtfToPlainText(QString::fromUtf8(c.pszRtf))));
        }
    }

    // Texts of letters, umlauts, Cyrillic, braces, backslashes and line breaks, written as
    // RTF and read back: the text comes back as it was, with the closing paragraph mark.
    void testGeneratedTexts()
    {
        static const QString strAlphabet = QStringLiteral("abcXYZ019 .,;:-'\"\\{}äöüßÄÖÜ€éБбЖжЩщЯя\n");
        QRandomGenerator random(20240701);
        for (int nCase = 0; nCase < 300; ++nCase) {
            QString strText;
            const int nLength = random.bounded(0, 60);
            for (int i = 0; i < nLength; ++i)
                strText += strAlphabet[random.bounded(int(strAlphabet.size()))];
            const QString strRtf = EncodeRtf(strText);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(Std(strRtf), Std(strText + u'\n'), Std(RtfToPlainText(strRtf)));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRtfTextTest, "Foundation");
