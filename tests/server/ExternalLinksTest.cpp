#include "server/ExternalLinks.h"

#include "foundation/StaticTables.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>

namespace
{
// The links as "caption|link|position" lines.
std::string Describe(CExternalLinks& links)
{
    std::string strText;
    for (POSITION position = links.GetHeadPosition(); position;) {
        const CExternalLink* pLink = links.GetNext(position);
        strText += pLink->m_strCaption.toStdString() + "|" + pLink->m_strLink.toStdString() + "|" +
                   std::to_string(pLink->m_nPosition) + ";";
    }
    return strText;
}

// The links of a text found the plain way: word by word, each caption searched back from its
// link to the line feed before it.
std::string ReferenceLinks(const QString& strText)
{
    const auto fnSeparator = [](QChar ch) { return ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u' '; };
    std::string strLinks;
    const qsizetype nLength = strText.size();
    qsizetype i = 0;
    while (i < nLength) {
        if (fnSeparator(strText[i])) {
            ++i;
            continue;
        }
        const qsizetype nStart = i;
        while (i < nLength && !fnSeparator(strText[i]))
            ++i;
        QString strWord = strText.mid(nStart, i - nStart);
        for (const QStringView scheme : g_strUrlPrefixes) {
            if (!strWord.startsWith(scheme))
                continue;
            const qsizetype nQuote = nStart + scheme.size();
            if (strWord.size() > scheme.size() && strText[nQuote] == u'"') {
                const qsizetype nClose = strText.indexOf(u'"', nQuote + 1);
                const qsizetype nEnd = nClose < 0 ? nLength : nClose + 1;
                strWord = strText.mid(nStart, nEnd - nStart);
                i = std::max(i, nEnd);
                while (i < nLength && !fnSeparator(strText[i]))
                    ++i;
            }
            const qsizetype nLine = nStart == 0 ? 0 : strText.lastIndexOf(u'\n', nStart - 1) + 1;
            const QString strCaption = strText.mid(nLine, nStart - nLine);
            strLinks += strCaption.toStdString() + "|" + strWord.toStdString() + "|" + std::to_string(nStart) + ";";
            break;
        }
    }
    return strLinks;
}
} // namespace

// Links to outside documents and addresses found in element texts.
class CExternalLinksTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CExternalLinksTest);
    CPPUNIT_TEST(testParseText);
    CPPUNIT_TEST(testGeneratedTexts);
    CPPUNIT_TEST(testLongNoteMatchesThePlainReading);
    CPPUNIT_TEST_SUITE_END();

public:
    void testParseText()
    {
        struct SCase {
            const char* pszName;
            const char16_t* pszText;
            const char* pszExpected;
        };
        const SCase cases[] = {
            {"caption on its line", u"Plan http://a.example/x", "Plan |http://a.example/x|5;"},
            {"link at the very end", u"http://e", "|http://e|0;"},
            {"caption after a line feed", u"first\nsee mailto:a@b.c\tthen", "see |mailto:a@b.c|10;"},
            {"quoted link keeps blanks and quotes", u"Doc file://\"C:/my docs/a b.pdf\" rest",
             "Doc |file://\"C:/my docs/a b.pdf\"|4;"},
            {"capitals are no scheme", u"HTTP://x Https://y", ""},
            {"scheme inside a word", u"xhttp://y", ""},
            {"no scheme", u"plain text", ""},
            {"several schemes in order", u"ftp://f news://n\r\nnntp://z",
             "|ftp://f|0;ftp://f |news://n|8;|nntp://z|18;"},
            {"quote right after the scheme only", u"https://a\"b c\"", "|https://a\"b|0;"},
            {"blank right after the opening quote", u"See file://\" my docs/a.pdf\"",
             "See |file://\" my docs/a.pdf\"|4;"},
            {"link ends at its closing quote", u"file://\"a\"b c\"", "|file://\"a\"|0;"},
            {"glued text after the closing quote is no link", u"file://\"a b\"http://x y", "|file://\"a b\"|0;"},
            {"scanning goes on after a quoted link", u"x file://\"a b\" http://c",
             "x |file://\"a b\"|2;x file://\"a b\" |http://c|15;"},
            {"unclosed quote runs to the end", u"Doc file://\"a b\nc", "Doc |file://\"a b\nc|4;"},
            {"opening quote alone at the end", u"file://\"", "|file://\"|0;"},
            {"empty quotes", u"file://\"\" next", "|file://\"\"|0;"},
            {"quoted link across a line feed", u"a file://\"b\nc\" d\nhttp://e", "a |file://\"b\nc\"|2;|http://e|17;"},
        };
        CExternalLinks links;
        for (const SCase& c : cases) {
            links.ParseText(QString::fromUtf16(c.pszText));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected), Describe(links));
        }
        links.ParseText(QString());
        CPPUNIT_ASSERT(links.IsEmpty());
    }

    // Random texts of words, some links: every link found is where it says it is, begins
    // with a scheme, and the unquoted ones are exactly the words that begin with a scheme.
    void testGeneratedTexts()
    {
        static const char16_t* const words[] = {u"plan", u"http://a", u"mailto:b", u"Http://c", u"x", u"wais://d"};
        static const char16_t* const separators[] = {u" ", u"\n", u"\t", u"\r\n"};
        std::mt19937 generator(99);
        CExternalLinks links;
        for (int nRound = 0; nRound < 500; ++nRound) {
            QString strText;
            int nExpected = 0;
            const int nWords = 1 + static_cast<int>(generator() % 8);
            for (int i = 0; i < nWords; ++i) {
                const QString strWord = QString::fromUtf16(words[generator() % 6]);
                if (strWord.contains(QLatin1String("://")) && !strWord.startsWith(QLatin1Char('H')))
                    ++nExpected;
                else if (strWord.startsWith(QLatin1String("mailto:")))
                    ++nExpected;
                strText += strWord;
                if (i + 1 < nWords)
                    strText += QString::fromUtf16(separators[generator() % 4]);
            }
            links.ParseText(strText);
            CPPUNIT_ASSERT_EQUAL(qsizetype(nExpected), links.GetCount());
            for (POSITION position = links.GetHeadPosition(); position;) {
                const CExternalLink* pLink = links.GetNext(position);
                CPPUNIT_ASSERT(strText.mid(pLink->m_nPosition, pLink->m_strLink.size()) == pLink->m_strLink);
                CPPUNIT_ASSERT(strText.left(pLink->m_nPosition).endsWith(pLink->m_strCaption));
                CPPUNIT_ASSERT(!pLink->m_strCaption.contains(QLatin1Char('\n')));
            }
        }
    }

    // A long note of many lines, links on most, captions before them, quoted links across
    // line feeds, lines without links and blank lines: the links, captions and positions are
    // those of the plain reading.
    void testLongNoteMatchesThePlainReading()
    {
        static const char16_t* const pieces[] = {
            u"http://a",  u"see",      u"mailto:x@y.z", u"file://\"a b\nc d\"", u"plain",    u"ftp://f/g",
            u"Http://no", u"news://n", u"\u00e4\u00df", u"https://b\"q",        u"wais://w", u"file://\"open"};
        static const char16_t* const separators[] = {u" ", u"\n", u"\t", u"\r\n", u"\n\n", u"  "};
        std::mt19937 generator(7);
        QString strNote;
        while (strNote.size() < 200000) {
            strNote += QString::fromUtf16(pieces[generator() % 11]);
            strNote += QString::fromUtf16(separators[generator() % 6]);
        }
        // An unclosed quoted link at the end runs to the end of the note.
        strNote += QString::fromUtf16(pieces[11]) + QStringLiteral(" rest\nhttp://z");
        CExternalLinks links;
        links.ParseText(strNote);
        CPPUNIT_ASSERT(links.GetCount() > 10000);
        CPPUNIT_ASSERT_EQUAL(ReferenceLinks(strNote), Describe(links));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CExternalLinksTest, "Server");
