// The plain-form reader against libxml2's parser: generated documents, and the same
// documents damaged at random, load into the same tree (or fail with the same error) either
// way.
#include "foundation/XmlDocument.h"
#include "foundation/XmlError.h"
#include "foundation/XmlPrivate.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>
#include <vector>

namespace
{
std::string Chars(const xmlChar* psz)
{
    return psz ? std::string(reinterpret_cast<const char*>(psz)) : std::string("(null)");
}

// Everything of a tree that a reader can see: kinds, names, namespaces, contents, the
// attributes with their value nodes, element lines, and the document's own fields.
void Dump(const xmlNode* pNode, std::string& out, int nDepth)
{
    for (; pNode; pNode = pNode->next) {
        out += std::string(size_t(nDepth) * 2, ' ') + std::to_string(int(pNode->type)) + " " + Chars(pNode->name);
        if (pNode->ns)
            out += " ns=" + Chars(pNode->ns->href);
        if (pNode->type == XML_ELEMENT_NODE) {
            out += " line=" + std::to_string(pNode->line);
            for (const xmlAttr* pAttr = pNode->properties; pAttr; pAttr = pAttr->next) {
                out += " @" + Chars(pAttr->name) + (pAttr->ns ? "{ns}" : "") + "=[";
                for (const xmlNode* pValue = pAttr->children; pValue; pValue = pValue->next)
                    out += std::to_string(int(pValue->type)) + ":" + Chars(pValue->content) + "|";
                out += "]";
                if (pAttr->parent != pNode || pAttr->doc != pNode->doc)
                    out += " (bad links)";
            }
            if (pNode->nsDef)
                out += " (namespace declarations)";
        } else {
            out += " [" + Chars(pNode->content) + "]";
        }
        if (pNode->parent && pNode->parent->last == pNode && pNode->next)
            out += " (bad last)";
        out += "\n";
        Dump(pNode->children, out, nDepth + 1);
    }
}

struct SLoad {
    bool bOk = false;
    bool bPlain = false;
    std::string strTree;
    long nErrorCode = 0;
    long nLine = 0;
    long nLinePos = 0;
    std::string strReason;
};

SLoad Load(const QByteArray& bytes, bool bKeepBlanks, bool bPlainParser, bool bAsText = false)
{
    CXmlDocument document = CXmlDocument::Create();
    document.SetPreserveWhiteSpace(bKeepBlanks);
    document.GetData()->m_bPlainParser = bPlainParser;
    SLoad load;
    load.bOk =
        bAsText ? document.LoadXml(QString::fromUtf8(bytes)) : document.LoadBytes(bytes, QStringLiteral("t.xml"));
    load.bPlain = document.GetData()->m_bReadPlain;
    const xmlDoc* pDoc = document.GetData()->m_pDoc;
    load.strTree = "version=" + Chars(pDoc->version) + " encoding=" + Chars(pDoc->encoding) +
                   " standalone=" + std::to_string(pDoc->standalone) + " url=" + Chars(pDoc->URL) +
                   " properties=" + std::to_string(pDoc->properties) + " charset=" + std::to_string(pDoc->charset) +
                   " flags=" + std::to_string(pDoc->parseFlags) + " dict=" + std::to_string(pDoc->dict != nullptr) +
                   "\n";
    Dump(pDoc->children, load.strTree, 0);
    const CXmlParseError& error = document.GetParseError();
    load.nErrorCode = error.nErrorCode;
    load.nLine = error.nLine;
    load.nLinePos = error.nLinePos;
    load.strReason = error.strReason.toStdString();
    return load;
}

class CDocumentGenerator
{
public:
    explicit CDocumentGenerator(unsigned nSeed) : m_random(nSeed) {}

    int Next(int n) { return int(m_random() % unsigned(n)); }

    QByteArray Document()
    {
        QByteArray bytes;
        if (Next(8) == 0)
            bytes += "\xEF\xBB\xBF";
        switch (Next(5)) {
        case 0:
            break;
        case 1:
            bytes += "<?xml version=\"1.0\"?>";
            break;
        case 2:
            bytes += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
            break;
        case 3:
            bytes += "<?xml version='1.0' encoding='utf-8'?>\r\n";
            break;
        default:
            bytes += "<?xml version=\"1.0\" standalone=\"no\"?>\n\n";
            break;
        }
        Element(bytes, 0);
        if (Next(3) == 0)
            bytes += Next(2) ? "\n" : " \r\n\t";
        return bytes;
    }

private:
    QByteArray Name()
    {
        static const char* const kNames[] = {"a", "task", "resource", "x-y", "n.1", "_u", "Element9", "kalmoro"};
        return kNames[Next(8)];
    }

    QByteArray Blanks()
    {
        static const char* const kBlanks[] = {" ", "  ", "\t", "\n", "\r\n", " \n ", "\r"};
        return kBlanks[Next(7)];
    }

    // Characters of texts and values: plain, multi-byte, references, line ends, quotes.
    QByteArray Piece(bool bValue)
    {
        static const char* const kPieces[] = {"plain",
                                              "x",
                                              " ",
                                              "\t",
                                              "\n",
                                              "\r\n",
                                              "\r",
                                              "&amp;",
                                              "&lt;",
                                              "&gt;",
                                              "&quot;",
                                              "&apos;",
                                              "&#65;",
                                              "&#x20AC;",
                                              "&#10;",
                                              "&#13;",
                                              "&#9;",
                                              "&#38;",
                                              "&#x1D11E;",
                                              "\xC3\xA9",
                                              "\xE2\x82\xAC",
                                              "\xF0\x9D\x84\x9E",
                                              "> ",
                                              "]x",
                                              "] ]",
                                              "'",
                                              "\"",
                                              "0123456789abcdef",
                                              "a long text that needs its own allocation"};
        for (;;) {
            const QByteArray piece = kPieces[Next(int(sizeof kPieces / sizeof *kPieces))];
            if (bValue && (piece == "'" || piece == "\""))
                continue;
            return piece;
        }
    }

    QByteArray Text(bool bValue)
    {
        QByteArray text;
        const int nPieces = Next(4) == 0 ? 0 : 1 + Next(6);
        for (int i = 0; i < nPieces; ++i)
            text += Piece(bValue);
        return text;
    }

    void Element(QByteArray& bytes, int nDepth)
    {
        const QByteArray name = Name();
        bytes += "<" + name;
        const int nAttributes = Next(3) == 0 ? 40 + Next(30) : Next(6);
        for (int i = 0; i < nAttributes; ++i) {
            bytes += Next(4) == 0 ? Blanks() : QByteArray(" ");
            bytes += "at" + QByteArray::number(i) + (Next(3) ? "" : "_" + Name());
            if (Next(6) == 0)
                bytes += Blanks() + "=" + Blanks();
            else
                bytes += "=";
            const char chQuote = Next(4) ? '"' : '\'';
            bytes += chQuote + Text(true) + chQuote;
        }
        if (Next(5) == 0)
            bytes += Blanks();
        if (nDepth >= 4 || Next(4) == 0) {
            bytes += "/>";
            return;
        }
        bytes += ">";
        const int nChildren = Next(6);
        for (int i = 0; i < nChildren; ++i) {
            switch (Next(5)) {
            case 0:
                bytes += Text(false);
                break;
            case 1:
                // Not right after another section, which libxml2 joins to it.
                if (bytes.endsWith("]]>"))
                    bytes += "x";
                bytes += "<![CDATA[" + (Next(3) ? QByteArray("notes\r\nline ]] two <b>&amp;") : QByteArray()) + "]]>";
                break;
            case 2:
                bytes += Blanks();
                break;
            default:
                Element(bytes, nDepth + 1);
                break;
            }
        }
        bytes += "</" + name + (Next(5) == 0 ? Blanks() : QByteArray()) + ">";
    }

    std::mt19937 m_random;
};
} // namespace

class CXmlPlainParserTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CXmlPlainParserTest);
    CPPUNIT_TEST(testGeneratedDocumentsAgainstLibxml);
    CPPUNIT_TEST(testDamagedDocumentsAgainstLibxml);
    CPPUNIT_TEST(testOtherFormsLeftToLibxml);
    CPPUNIT_TEST_SUITE_END();

public:
    // Generated documents in the plain form: read by the plain reader whenever white space
    // is kept, into the tree libxml2 builds.
    void testGeneratedDocumentsAgainstLibxml()
    {
        CDocumentGenerator gen(20261213);
        int nPlain = 0;
        for (int nCase = 0; nCase < 400; ++nCase) {
            const QByteArray bytes = gen.Document();
            for (bool bKeepBlanks : {true, false}) {
                const SLoad plain = Load(bytes, bKeepBlanks, true);
                const SLoad reference = Load(bytes, bKeepBlanks, false);
                const std::string strCase = "case " + std::to_string(nCase) + ": " + bytes.left(300).toStdString();
                CPPUNIT_ASSERT_MESSAGE(strCase + "\n" + reference.strReason, reference.bOk);
                CPPUNIT_ASSERT_MESSAGE(strCase, plain.bOk);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.strTree, plain.strTree);
                if (bKeepBlanks)
                    CPPUNIT_ASSERT_MESSAGE(strCase, plain.bPlain);
                nPlain += plain.bPlain ? 1 : 0;
            }
        }
        CPPUNIT_ASSERT(nPlain > 400);
    }

    // The same documents with a byte changed, dropped or added: both ways agree on success,
    // on the tree, and on the error with its line and column.
    void testDamagedDocumentsAgainstLibxml()
    {
        CDocumentGenerator gen(7);
        static const char kBytes[] = {'<', '>', '&', ';',  '"',  '\'', '/',    '=',    ']',    ':',    '!',    '?',
                                      '#', 'x', ' ', '\n', '\r', '\0', '\x01', '\x7F', '\x80', '\xC3', '\xFF', '-'};
        int nAccepted = 0;
        int nRejected = 0;
        int nReadPlain = 0;
        for (int nCase = 0; nCase < 1500; ++nCase) {
            QByteArray bytes = gen.Document();
            const int nDamages = 1 + gen.Next(2);
            for (int i = 0; i < nDamages; ++i) {
                const int nAt = gen.Next(int(bytes.size()));
                const char ch = kBytes[gen.Next(int(sizeof kBytes))];
                switch (gen.Next(3)) {
                case 0:
                    bytes[nAt] = ch;
                    break;
                case 1:
                    bytes.remove(nAt, 1 + gen.Next(3));
                    break;
                default:
                    bytes.insert(nAt, ch);
                    break;
                }
            }
            for (bool bKeepBlanks : {true, false}) {
                const SLoad plain = Load(bytes, bKeepBlanks, true);
                const SLoad reference = Load(bytes, bKeepBlanks, false);
                const std::string strCase = "case " + std::to_string(nCase) + ": " + bytes.left(300).toStdString();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.bOk, plain.bOk);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.strTree, plain.strTree);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.nErrorCode, plain.nErrorCode);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.nLine, plain.nLine);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.nLinePos, plain.nLinePos);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.strReason, plain.strReason);
                (plain.bOk ? nAccepted : nRejected) += 1;
                nReadPlain += plain.bOk && plain.bPlain ? 1 : 0;
            }
        }
        CPPUNIT_ASSERT(nAccepted > 100);
        CPPUNIT_ASSERT(nRejected > 100);
        CPPUNIT_ASSERT(nReadPlain > 100);
    }

    // Forms the plain reader leaves to libxml2 load exactly as before: other encodings,
    // namespaces, comments, processing instructions, a document type, adjacent CDATA
    // sections (which libxml2 joins), and text given as decoded characters.
    void testOtherFormsLeftToLibxml()
    {
        struct SCase {
            const char* pszBytes;
            bool bPlain;
        };
        const SCase cases[] = {
            {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a n=\"\xE9t\xE9\">\xC4</a>", false},
            {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a n=\"\xC3\xA9t\xC3\xA9\">\xC3\x84</a>", true},
            {"<a xmlns=\"urn:x\"><b/></a>", false},
            {"<p:a xmlns:p=\"urn:x\" p:n=\"1\"/>", false},
            {"<a><!-- note --><b/></a>", false},
            {"<a><?pi data?></a>", false},
            {"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false},
            {"<a><![CDATA[x]]]]><![CDATA[>y]]></a>", false},
            {"<a><![CDATA[x]]> <![CDATA[y]]></a>", true},
            {"<a xml:lang=\"en\"/>", false},
            {"<a>\n  <b/>\n</a>", true},
        };
        for (const SCase& item : cases) {
            const QByteArray bytes(item.pszBytes);
            const SLoad plain = Load(bytes, true, true);
            const SLoad reference = Load(bytes, true, false);
            CPPUNIT_ASSERT_MESSAGE(item.pszBytes, plain.bOk);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszBytes, item.bPlain, plain.bPlain);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(item.pszBytes, reference.strTree, plain.strTree);
        }
        // A text already decoded: its declaration may name any encoding.
        const QByteArray text("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a n=\"\xC3\xA9\">\xE2\x82\xAC</a>");
        const SLoad plain = Load(text, true, true, true);
        const SLoad reference = Load(text, true, false, true);
        CPPUNIT_ASSERT(plain.bOk && plain.bPlain);
        CPPUNIT_ASSERT_EQUAL(reference.strTree, plain.strTree);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CXmlPlainParserTest, "Foundation");
