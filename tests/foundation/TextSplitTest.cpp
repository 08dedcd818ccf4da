#include "foundation/TextSplit.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <string>

namespace
{
std::string Joined(const QStringList& pieces)
{
    return pieces.join(u'|').toStdString();
}

// Ten pixels a character, so widths can be worked out by hand.
int FixedWidth(const QString& strLine)
{
    return int(strLine.size()) * 10;
}
} // namespace

class CTextSplitTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTextSplitTest);
    CPPUNIT_TEST(testSplitTextToArray);
    CPPUNIT_TEST(testSplitTextToListAndNumbers);
    CPPUNIT_TEST(testEllipsizeLineByLine);
    CPPUNIT_TEST(testEllipsizeWithEllipsis);
    CPPUNIT_TEST(testEllipsizeInAFont);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSplitTextToArray()
    {
        struct SCase {
            const char* pszName;
            const char16_t* pszText;
            char16_t chSeparator;
            bool bTrim;
            int nCount;
            const char* pszPieces;
        };
        static const SCase cases[] = {
            {"trailing separator", u"a;b;", u';', false, 3, "a|b|"},
            {"empty text", u"", u';', false, 1, ""},
            {"trimmed", u" a ; b", u';', true, 2, "a|b"},
            {"untrimmed", u" a ; b", u';', false, 2, " a | b"},
            {"two separators in a row", u"x,,y", u',', false, 3, "x||y"},
            {"lines", u"one\ntwo\n", u'\n', false, 3, "one|two|"},
            {"no separator", u"whole", u';', false, 1, "whole"},
        };
        for (const SCase& c : cases) {
            STextTokenizer tokenizer{QString::fromUtf16(c.pszText), QChar(c.chSeparator), 99};
            QStringList pieces{QStringLiteral("stale")};
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nCount, SplitTextToArray(tokenizer, pieces, c.bTrim));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszPieces), Joined(pieces));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, int(tokenizer.strText.size()) + 1, tokenizer.nPosition);
        }
    }

    void testSplitTextToListAndNumbers()
    {
        STextTokenizer tokenizer{QStringLiteral(" a ;b;"), QChar(u';'), 0};
        QStringList list;
        CPPUNIT_ASSERT_EQUAL(3, SplitTextToList(tokenizer, list));
        CPPUNIT_ASSERT_EQUAL(std::string(" a |b|"), Joined(list));

        tokenizer.strText = QStringLiteral("3;x;12; 7z;-1;+5;99999999999");
        QList<quint32> numbers{42};
        CPPUNIT_ASSERT_EQUAL(7, SplitTextToNumbers(tokenizer, numbers));
        const QList<quint32> expected{3, 0, 12, 7, 4294967295u, 5, 2147483647u};
        for (int i = 0; i < expected.size(); ++i)
            CPPUNIT_ASSERT_EQUAL_MESSAGE("piece " + std::to_string(i), expected[i], numbers[i]);
    }

    void testEllipsizeLineByLine()
    {
        struct SCase {
            const char* pszName;
            const char16_t* pszText;
            int nMaxWidth;
            const char* pszLines;
        };
        static const SCase cases[] = {
            {"words wrap at blanks", u"alpha beta gamma delta", 100, "alpha beta|gamma|delta"},
            {"a word wider than the width comes whole", u"Donaudampfschiff x", 50, "Donaudampfschiff|x"},
            {"line ends", u"ab\r\ncd\ref\ngh", 100, "ab|cd|ef|gh"},
            {"leading blanks skipped", u"   ab", 100, "ab"},
            {"reaching the width cuts at the last blank", u"abcde fghij", 110, "abcde|fghij"},
            {"below the width stays whole", u"abcde fghij", 111, "abcde fghij"},
        };
        for (const SCase& c : cases) {
            const QString strText = QString::fromUtf16(c.pszText);
            QStringList lines;
            int nPosition = 0;
            for (int nGuard = 0; nPosition < strText.size() && nGuard < 20; ++nGuard)
                lines.append(EllipsizeTextToWidth(strText, nPosition, c.nMaxWidth, false, FixedWidth));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszLines), Joined(lines));
        }
        // A cut line leaves the position on the blank before the cut-off word.
        int nPosition = 0;
        EllipsizeTextToWidth(QStringLiteral("alpha beta gamma delta"), nPosition, 100, false, FixedWidth);
        CPPUNIT_ASSERT_EQUAL(10, nPosition);
    }

    void testEllipsizeWithEllipsis()
    {
        struct SCase {
            const char* pszName;
            const char16_t* pszText;
            int nMaxWidth;
            const char* pszLine;
            int nPosition;
        };
        static const SCase cases[] = {
            // Collected up to the blank after "gamma" (16), then cut to fit "...".
            {"cut with dots", u"alpha beta gamma delta", 100, "alpha b...", 16},
            {"not even one character fits", u"alpha beta gamma delta", 20, "...", 5},
            {"the rest fits: no dots", u"alpha beta", 110, "alpha beta", 10},
            {"more lines follow", u"ab\ncd", 100, "ab...", 3},
        };
        for (const SCase& c : cases) {
            int nPosition = 0;
            const QString strLine =
                EllipsizeTextToWidth(QString::fromUtf16(c.pszText), nPosition, c.nMaxWidth, true, FixedWidth);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszLine), strLine.toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nPosition, nPosition);
            if (strLine != u"...")
                CPPUNIT_ASSERT_MESSAGE(c.pszName, FixedWidth(strLine) <= c.nMaxWidth);
        }
    }

    void testEllipsizeInAFont()
    {
        const QFont font(QStringLiteral("DejaVu Sans"), 10);
        const QFontMetrics metrics(font);
        const QString strText = QStringLiteral("Rohbau Erdgeschoss und Decke über Keller, zweiter Abschnitt");
        const int nMaxWidth = metrics.horizontalAdvance(QStringLiteral("Rohbau Erdgeschoss"));
        int nPosition = 0;
        const QString strLine = EllipsizeTextToWidth(strText, nPosition, nMaxWidth, true, metrics);
        CPPUNIT_ASSERT_MESSAGE(strLine.toStdString(), strLine.endsWith(u"..."));
        CPPUNIT_ASSERT_MESSAGE(strLine.toStdString(), metrics.horizontalAdvance(strLine) <= nMaxWidth);
        CPPUNIT_ASSERT_MESSAGE(strLine.toStdString(), strLine.startsWith(u"Rohbau"));

        // Measured in a painter's current font, the line is the same.
        QImage image(8, 8, QImage::Format_ARGB32);
        QPainter painter(&image);
        painter.setFont(font);
        int nPainterPosition = 0;
        CPPUNIT_ASSERT_EQUAL(strLine.toStdString(),
                             EllipsizeTextToWidth(strText, nPainterPosition, nMaxWidth, true, painter).toStdString());
        CPPUNIT_ASSERT_EQUAL(nPosition, nPainterPosition);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTextSplitTest, "Foundation");
