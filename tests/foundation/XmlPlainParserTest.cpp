// The plain-form reader against libxml2's parser: generated documents, and the same
// documents damaged at random, load into the same tree (or fail with the same error) either
// way.
#include "foundation/XmlDocument.h"
#include "foundation/XmlError.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlNodeList.h"
#include "foundation/XmlPrivate.h"
#include "tests/foundation/XmlTestSupport.h"

#include <cppunit/extensions/HelperMacros.h>

#include <functional>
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

// The attribute names of every element in document order, from libxml2's lists.
using AttributeNames = std::vector<std::vector<QString>>;

void CollectNames(const xmlNode* pNode, AttributeNames& names)
{
    for (; pNode; pNode = pNode->next) {
        if (pNode->type != XML_ELEMENT_NODE)
            continue;
        std::vector<QString>& element = names.emplace_back();
        for (const xmlAttr* pAttr = pNode->properties; pAttr; pAttr = pAttr->next)
            element.push_back(QString::fromUtf8(reinterpret_cast<const char*>(pAttr->name)));
        CollectNames(pNode->children, names);
    }
}

void CollectElements(xmlNode* pNode, std::vector<xmlNode*>& elements)
{
    for (; pNode; pNode = pNode->next) {
        if (pNode->type != XML_ELEMENT_NODE)
            continue;
        elements.push_back(pNode);
        CollectElements(pNode->children, elements);
    }
}

// What the attribute reads answer for each element's names: in writing order, backwards,
// every other one, forward in uneven steps, and names it does not have.
std::string ReadAttributes(const xmlDoc* pDoc, const AttributeNames& names)
{
    std::vector<xmlNode*> elements;
    CollectElements(pDoc->children, elements);
    std::string out;
    if (elements.size() != names.size())
        return "elements differ";
    for (size_t i = 0; i < elements.size(); ++i) {
        const CXmlNode element(elements[i]);
        std::vector<QString> order = names[i];
        for (size_t j = names[i].size(); j-- > 0;)
            order.push_back(names[i][j]);
        for (size_t j = 0; j < names[i].size(); j += 2)
            order.push_back(names[i][j]);
        // Forward in uneven steps of up to a dozen, some names read twice in a row.
        for (size_t j = 0; j < names[i].size(); j += 1 + (j * 7 + i) % 12) {
            order.push_back(names[i][j]);
            if (j % 3 == 0)
                order.push_back(names[i][j]);
        }
        for (const char* pszAbsent : {"at999", "zz", "xml:lang", "xmlns", "p:at0", "at0 ", ""})
            order.push_back(QString::fromLatin1(pszAbsent));
        for (const QString& strName : order) {
            out += strName.toStdString() + "=" + std::to_string(element.HasAttribute(strName)) + "[" +
                   element.GetAttribute(strName).toStdString() + "|" +
                   GetAttributStringXML(element, strName, QStringLiteral("none")).toStdString() + "|" +
                   std::to_string(GetAttributIntXML(element, strName, -7)) + "|" +
                   std::to_string(GetAttributInt64XML(element, strName, -8)) + "|" +
                   std::to_string(GetAttributBoolXML(element, strName, true)) + "|" +
                   std::to_string(GetAttributDoubleXML(element, strName, -7.5)) + "]";
        }
        out += "\n";
    }
    return out;
}

struct SLoad {
    bool bOk = false;
    bool bPlain = false;
    // Attributes were held back after the reads.
    bool bHeld = false;
    std::string strTree;
    std::string strReads;
    QByteArray saved;
    AttributeNames names;
    long nErrorCode = 0;
    long nLine = 0;
    long nLinePos = 0;
    std::string strReason;
};

// pNames: the names to read (else the document's own); bHoldBack: the plain reader holds the
// attributes back, else puts them into libxml2's lists. The tree is dumped after everything
// was materialized.
SLoad Load(const QByteArray& bytes, bool bKeepBlanks, bool bPlainParser, bool bAsText = false,
           const AttributeNames* pNames = nullptr, bool bHoldBack = true)
{
    CXmlDocument document = CXmlDocument::Create();
    document.SetPreserveWhiteSpace(bKeepBlanks);
    document.GetData()->m_bPlainParser = bPlainParser;
    document.GetData()->m_bHoldBackAttributes = bHoldBack;
    SLoad load;
    load.bOk =
        bAsText ? document.LoadXml(QString::fromUtf8(bytes)) : document.LoadBytes(bytes, QStringLiteral("t.xml"));
    load.bPlain = document.GetData()->m_bReadPlain;
    const xmlDoc* pDoc = document.GetData()->m_pDoc;
    if (pNames) {
        load.strReads = ReadAttributes(pDoc, *pNames);
        load.bHeld = !document.GetData()->m_deferred.IsEmpty();
        load.saved = document.SaveToBytes();
    }
    document.GetData()->MaterializeAttributes();
    load.strTree = "version=" + Chars(pDoc->version) + " encoding=" + Chars(pDoc->encoding) +
                   " standalone=" + std::to_string(pDoc->standalone) + " url=" + Chars(pDoc->URL) +
                   " properties=" + std::to_string(pDoc->properties) + " charset=" + std::to_string(pDoc->charset) +
                   " flags=" + std::to_string(pDoc->parseFlags) + " dict=" + std::to_string(pDoc->dict != nullptr) +
                   "\n";
    Dump(pDoc->children, load.strTree, 0);
    CollectNames(pDoc->children, load.names);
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
        return GeneratedXmlPiece([this](int n) { return Next(n); }, bValue);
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
    CPPUNIT_TEST(testHeldBackAttributesUnderOtherAccess);
    CPPUNIT_TEST(testRepeatedAttributeFailsAsInLibxml);
    CPPUNIT_TEST(testEveryByteInLongValuesAsInLibxml);
    CPPUNIT_TEST(testEveryByteInValuesOfRepeatedElementsAsInLibxml);
    CPPUNIT_TEST(testRepeatedElementsWithOtherNamesAsInLibxml);
    CPPUNIT_TEST_SUITE_END();

public:
    // Generated documents in the plain form: read by the plain reader whenever white space
    // is kept, into the tree libxml2 builds.
    void testGeneratedDocumentsAgainstLibxml()
    {
        CDocumentGenerator gen(20261213);
        int nPlain = 0;
        int nHeld = 0;
        for (int nCase = 0; nCase < 400; ++nCase) {
            const QByteArray bytes = gen.Document();
            for (bool bKeepBlanks : {true, false}) {
                const SLoad first = Load(bytes, bKeepBlanks, false);
                const SLoad reference = Load(bytes, bKeepBlanks, false, false, &first.names);
                const SLoad plain = Load(bytes, bKeepBlanks, true, false, &first.names);
                const SLoad plainInLists = Load(bytes, bKeepBlanks, true, false, &first.names, false);
                const std::string strCase = "case " + std::to_string(nCase) + ": " + bytes.left(300).toStdString();
                CPPUNIT_ASSERT_MESSAGE(strCase + "\n" + reference.strReason, reference.bOk);
                CPPUNIT_ASSERT_MESSAGE(strCase, plain.bOk);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.strTree, plain.strTree);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.strTree, plainInLists.strTree);
                // The reads answer from the held-back attributes without moving them, as
                // libxml2's lists answer; the document writes the same bytes.
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.strReads, plain.strReads);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.strReads, plainInLists.strReads);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.saved.toStdString(), plain.saved.toStdString());
                CPPUNIT_ASSERT_MESSAGE(strCase, !reference.bHeld && !plainInLists.bHeld);
                if (bKeepBlanks)
                    CPPUNIT_ASSERT_MESSAGE(strCase, plain.bPlain);
                nPlain += plain.bPlain ? 1 : 0;
                nHeld += plain.bHeld ? 1 : 0;
            }
        }
        CPPUNIT_ASSERT(nPlain > 400);
        CPPUNIT_ASSERT(nHeld > 300);
    }

    // Each byte value at each place of a 24-byte value (both quotes, with a second attribute
    // after it) gives libxml2's answer.
    void testEveryByteInLongValuesAsInLibxml()
    {
        int nPlain = 0;
        for (int nByte = 0; nByte < 256; ++nByte) {
            for (int nAt = 0; nAt < 24; ++nAt) {
                for (const char chQuote : {'"', '\''}) {
                    QByteArray value(24, 'v');
                    value[nAt] = char(nByte);
                    const QByteArray bytes =
                        "<a p=" + QByteArray(1, chQuote) + value + QByteArray(1, chQuote) + " q=\"0123456789\"/>";
                    const SLoad reference = Load(bytes, true, false);
                    const SLoad plain = Load(bytes, true, true);
                    const std::string strCase = "byte " + std::to_string(nByte) + " at " + std::to_string(nAt);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.bOk, plain.bOk);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.strTree, plain.strTree);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.nErrorCode, plain.nErrorCode);
                    nPlain += plain.bPlain ? 1 : 0;
                }
            }
        }
        // Printable ASCII other than '<', '&' and the quote in use is read by the plain reader.
        CPPUNIT_ASSERT(nPlain >= 24 * 2 * 90);
    }

    // Each byte value at each place of values of 1 to 40 bytes in the second of two elements
    // alike, whose names the plain reader expects (its quick way through a value), at the end of
    // the document or with more after it: libxml2's answer.
    void testEveryByteInValuesOfRepeatedElementsAsInLibxml()
    {
        int nPlain = 0;
        int nCases = 0;
        for (int nLength = 1; nLength <= 40; ++nLength) {
            for (int nAt = 0; nAt < nLength; ++nAt) {
                for (int nByte = 0; nByte < 256; ++nByte) {
                    QByteArray value(nLength, 'v');
                    value[nAt] = char(nByte);
                    const QByteArray element = "<a p=\"" + value + "\" q=\"0123456789abcdef\"/>";
                    const QByteArray tail = nByte % 2 ? QByteArray("</r>") : QByteArray("<b/>\n</r>");
                    const QByteArray bytes = "<r><a p=\"x\" q=\"y\"/>" + element + tail;
                    const SLoad reference = Load(bytes, true, false);
                    const SLoad plain = Load(bytes, true, true);
                    const std::string strCase = "byte " + std::to_string(nByte) + " at " + std::to_string(nAt) +
                                                " of " + std::to_string(nLength);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.bOk, plain.bOk);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.strTree, plain.strTree);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.nErrorCode, plain.nErrorCode);
                    nPlain += plain.bPlain ? 1 : 0;
                    ++nCases;
                }
            }
        }
        // Printable ASCII other than '<', '&' and '"' is read by the plain reader.
        CPPUNIT_ASSERT(nPlain >= nCases / 256 * 90);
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
            {"<!DOCTYPE a><a>x</a>", false},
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

    // Every access other than a read moves the held-back attributes into libxml2's lists,
    // of the element (or the elements below a node) or of the whole document: a document
    // read with held-back attributes answers each step as one read into libxml2's lists.
    void testHeldBackAttributesUnderOtherAccess()
    {
        const QByteArray bytes("<r a=\"1\" b=\"x&amp;y\"><c d=\"2\" e=\"3\"><f g=\"4\"/></c><h i=\"5\" j=\"6\"/>"
                               "<k l=\"7\"/></r>");
        const std::function<QString(const CXmlDocument&)> steps[] = {
            [](const CXmlDocument& doc) {
                const CXmlDocument other = CXmlDocument::Create();
                other.AppendChild(other.ImportNode(doc.GetDocumentElement().GetFirstChild(), true));
                return other.GetXml() + doc.GetDocumentElement().GetAttribute(u"b");
            },
            [](const CXmlDocument& doc) {
                const CXmlDocument other = CXmlDocument::Create();
                other.AppendChild(other.ImportNode(doc.GetDocumentElement().GetLastChild(), false));
                return other.GetXml();
            },
            [](const CXmlDocument& doc) { return doc.GetDocumentElement().GetFirstChild().GetXml(); },
            [](const CXmlDocument& doc) {
                const CXmlNode h = doc.GetDocumentElement().GetFirstChild().GetNextSibling();
                h.RemoveAttribute(u"i");
                return h.GetAttribute(u"i") + QStringLiteral(",") + h.GetAttribute(u"j");
            },
            [](const CXmlDocument& doc) {
                const CXmlNode r = doc.GetDocumentElement();
                r.SetAttribute(u"a", u"a longer value than before");
                r.SetAttribute(u"z", u"new");
                return r.GetAttribute(u"a") + r.GetAttribute(u"b") + r.GetAttribute(u"z");
            },
            [](const CXmlDocument& doc) {
                QString str;
                const CXmlNodeList attributes = doc.GetDocumentElement().GetFirstChild().GetAttributes();
                for (int i = 0; i < attributes.GetLength(); ++i)
                    str += attributes.GetItem(i).GetNodeName() + QStringLiteral("=") + attributes.GetItem(i).GetText() +
                           QStringLiteral(";");
                return str;
            },
            [](const CXmlDocument& doc) {
                return doc.GetDocumentElement().GetFirstChild().GetAttributeNode(u"e").GetText() +
                       doc.GetDocumentElement().GetFirstChild().GetAttribute(u"d");
            },
            [](const CXmlDocument& doc) { return QString::number(doc.SelectNodes(u"//@*").GetLength()); },
        };
        const CXmlDocument held = CXmlDocument::Create();
        const CXmlDocument lists = CXmlDocument::Create();
        lists.GetData()->m_bHoldBackAttributes = false;
        CPPUNIT_ASSERT(held.LoadBytes(bytes) && lists.LoadBytes(bytes));
        CPPUNIT_ASSERT(held.GetData()->m_bReadPlain && !held.GetData()->m_deferred.IsEmpty());
        CPPUNIT_ASSERT(lists.GetData()->m_deferred.IsEmpty());
        int nStep = 0;
        for (const auto& step : steps) {
            const std::string strStep = "step " + std::to_string(nStep++);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strStep, step(lists).toStdString(), step(held).toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strStep, lists.SaveToBytes().toStdString(), held.SaveToBytes().toStdString());
        }
        // The last step read every attribute through XPath: nothing is held any more.
        CPPUNIT_ASSERT(held.GetData()->m_deferred.IsEmpty());
    }

    // An element repeating the one before under other attribute names: longer and shorter
    // names sharing the start of the earlier ones, names ending at blanks, at "=" and at the
    // end of the bytes, in another order, with fewer and more attributes.
    void testRepeatedElementsWithOtherNamesAsInLibxml()
    {
        // The second element, and whether the plain reader takes the document.
        static const struct {
            const char* pszSecond;
            bool bPlain;
        } kCases[] = {{"<e ab=\"1\" a=\"2\"/>", true},
                      {"<e a=\"1\" abc=\"2\"/>", true},
                      {"<e a.b=\"1\" a=\"2\"/>", true},
                      {"<e a-=\"1\" ab=\"2\"/>", true},
                      {"<e a =\"1\" ab\t=\"2\"/>", true},
                      {"<e a\r\n=\"1\" ab=\"2\"/>", true},
                      {"<e a=\"1\"/>", true},
                      {"<e a=\"1\" ab=\"2\" b=\"3\"/>", true},
                      {"<e ab=\"1\" a=\"2\" b=\"3\"/>", true},
                      {"<e A=\"1\" ab=\"2\"/>", true},
                      {"<e ab=\"x'y\" a='x\"y'/>", true},
                      {"<e a=\"1\" a=\"2\"/>", false},
                      {"<e a=\"1\" ab=\"2\" ab=\"3\"/>", false},
                      {"<e a=\"1\"ab=\"2\"/>", false},
                      {"<e a=\"1\" a\xC3\xA9=\"2\"/>", false},
                      {"<e a", false},
                      {"<e ab", false},
                      {"<e a=", false},
                      {"<e a=\"1\" ab=\"2\"", false},
                      {"<e a:b=\"1\"/>", false},
                      {"<e xmlns=\"u\"/>", false},
                      {"<e a=\"1&amp;2\" ab=\"x\"/>", true},
                      {"<e a=\"1\t2\" ab=\"2\"/>", true},
                      {"<e a=\"1\n2\" ab=\"2\"/>", true},
                      {"<e  a=\"1\" ab=\"2\"/>", true},
                      {"<e\na=\"1\"\nab=\"2\"/>", true},
                      {"<e a=\"\" ab=\"\"/>", true},
                      {"<e a=\"\xC3\xA9\" ab=\"2\"/>", true},
                      {"<e a='1' ab=\"2\"/>", true},
                      {"<e a=\"1<\" ab=\"2\"/>", false},
                      {"<e a=\"1", false},
                      {"<e user_field_1=\"1\" text_default_position_0_1=\"2\"/>", true},
                      {"<e user_field_11=\"1\" text_default_position_0_2=\"2\"/>", true},
                      {"<e user_field_10=\"1\" text_default_position_0_1=\"2\"/>", true},
                      {"<e user_field_10=\"1\" text_default_position_0_10=\"2\"/>", true},
                      {"<e user_fielD_10=\"1\" text_default_position_0_1=\"2\"/>", true}};
        for (const auto& entry : kCases) {
            for (const char* pszFirst : {"<e a=\"0\" ab=\"0\"/>", "<e ab=\"0\" a=\"0\" b=\"0\"/>",
                                         "<e user_field_10=\"0\" text_default_position_0_1=\"0\"/>"}) {
                const QByteArray second(entry.pszSecond);
                const QByteArray bytes = "<r>" + QByteArray(pszFirst) + second + (second.endsWith(">") ? "</r>" : "");
                const SLoad plain = Load(bytes, true, true);
                const SLoad reference = Load(bytes, true, false);
                const std::string strCase = bytes.toStdString();
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, entry.bPlain, plain.bPlain);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.bOk, plain.bOk);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.strTree, plain.strTree);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.nErrorCode, plain.nErrorCode);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, reference.nLine, plain.nLine);
            }
        }
    }

    // Two attributes of one name: the plain reader gives up, libxml2 reports the error.
    void testRepeatedAttributeFailsAsInLibxml()
    {
        for (const char* pszBytes : {"<a x=\"1\" x=\"2\"/>", "<a><b y=\"1\" x=\"1\" y=\"1\"/></a>",
                                     "<a><b x=\"1\"/><b x=\"1\" x=\"1\"/></a>"}) {
            const SLoad plain = Load(QByteArray(pszBytes), true, true);
            const SLoad reference = Load(QByteArray(pszBytes), true, false);
            CPPUNIT_ASSERT_MESSAGE(pszBytes, !plain.bOk && !reference.bOk);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszBytes, reference.nErrorCode, plain.nErrorCode);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszBytes, reference.nLine, plain.nLine);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszBytes, reference.strReason, plain.strReason);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszBytes, reference.strTree, plain.strTree);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CXmlPlainParserTest, "Foundation");
