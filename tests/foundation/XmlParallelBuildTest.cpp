// The plain-form reader building a document on several threads against the same reader on
// one: generated documents, whole and damaged, cut into many small parts, load into the same
// tree with the same held-back attributes, names, lines and saved bytes, or fail with the
// same error and line.
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlPlainParser.h"
#include "foundation/XmlPrivate.h"
#include "tests/foundation/XmlTestSupport.h"

#include <cppunit/extensions/HelperMacros.h>

#include <libxml/dict.h>
#include <libxml/parserInternals.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
// Documents from nMinSize bytes on are built in up to nParts parts while it lives.
class CParallelSwitch
{
public:
    CParallelSwitch(size_t nMinSize, size_t nParts) { CXmlPlainParser::SetParallel(nMinSize, nParts); }
    ~CParallelSwitch() { CXmlPlainParser::SetParallel(size_t(1) << 20, 0); }
    CParallelSwitch(const CParallelSwitch&) = delete;
    CParallelSwitch& operator=(const CParallelSwitch&) = delete;
};

std::string Chars(const xmlChar* psz)
{
    return psz ? std::string(reinterpret_cast<const char*>(psz)) : std::string("(null)");
}

// Every node as a reader sees it (kind, name, content, line, attributes with their value
// nodes), and the links between the nodes checked on the way. Names must come from the
// document's dictionary, one address for each name.
struct SWalk {
    const xmlDoc* pDoc;
    std::map<std::string, const xmlChar*> names;
    std::string out;

    void Name(const xmlChar* pszName)
    {
        if (!pszName || pszName == xmlStringText)
            return;
        if (!xmlDictOwns(pDoc->dict, pszName))
            out += " !name not in the dictionary";
        const auto [it, bNew] = names.emplace(Chars(pszName), pszName);
        if (!bNew && it->second != pszName)
            out += " !second address of a name";
    }

    void Nodes(const xmlNode* pParent, const xmlNode* pNode, int nDepth)
    {
        const xmlNode* pPrev = nullptr;
        for (; pNode; pPrev = pNode, pNode = pNode->next) {
            out += std::string(size_t(nDepth), ' ') + std::to_string(int(pNode->type)) + " " + Chars(pNode->name) +
                   " line=" + std::to_string(pNode->line);
            Name(pNode->name);
            if (pNode->parent != pParent || pNode->prev != pPrev || pNode->doc != pDoc)
                out += " !bad links";
            if (!pNode->next && pParent->last != pNode)
                out += " !bad last";
            if (pNode->type == XML_ELEMENT_NODE) {
                for (const xmlAttr* pAttr = pNode->properties; pAttr; pAttr = pAttr->next) {
                    out += " @" + Chars(pAttr->name) + "=[";
                    Name(pAttr->name);
                    for (const xmlNode* pValue = pAttr->children; pValue; pValue = pValue->next)
                        out += std::to_string(int(pValue->type)) + ":" + Chars(pValue->content) + "|";
                    out += "]";
                    if (pAttr->parent != pNode || pAttr->doc != pDoc)
                        out += " !bad attribute links";
                }
            } else {
                out += " [" + Chars(pNode->content) + "]";
            }
            out += "\n";
            Nodes(pNode, pNode->children, nDepth + 1);
        }
    }
};

void CollectElements(xmlNode* pNode, std::vector<xmlNode*>& elements)
{
    for (; pNode; pNode = pNode->next) {
        if (pNode->type != XML_ELEMENT_NODE)
            continue;
        elements.push_back(pNode);
        CollectElements(pNode->children, elements);
    }
}

struct SLoad {
    bool bOk = false;
    bool bPlain = false;
    bool bHeld = false;
    std::string strReads;
    std::string strSaved;
    std::string strTree;
    std::string strError;
};

// pNames: the attribute names of each element, read through the public accessors (with two
// names no element has) before anything moves the held-back attributes.
SLoad Load(const QByteArray& bytes, bool bKeepBlanks, const std::vector<std::vector<QString>>* pNames)
{
    const CXmlDocument document = CXmlDocument::Create();
    document.SetPreserveWhiteSpace(bKeepBlanks);
    SLoad load;
    load.bOk = document.LoadBytes(bytes, QStringLiteral("t.xml"));
    load.bPlain = document.GetData()->m_bReadPlain;
    load.bHeld = !document.GetData()->m_deferred.IsEmpty();
    if (pNames) {
        std::vector<xmlNode*> elements;
        CollectElements(document.GetData()->m_pDoc->children, elements);
        if (elements.size() != pNames->size())
            load.strReads = "elements differ";
        for (size_t i = 0; i < elements.size() && i < pNames->size(); ++i) {
            const CXmlNode element(elements[i]);
            std::vector<QString> names = (*pNames)[i];
            names.push_back(QStringLiteral("absent"));
            names.push_back(QStringLiteral("a:b"));
            for (const QString& strName : names)
                load.strReads += strName.toStdString() + "=" + element.GetAttribute(strName).toStdString() + "|" +
                                 std::to_string(GetAttributIntXML(element, strName, -7)) + ";";
            load.strReads += "\n";
        }
    }
    load.strSaved = document.SaveToBytes().toStdString();
    document.GetData()->MaterializeAttributes();
    SWalk walk{document.GetData()->m_pDoc, {}, {}};
    walk.Nodes(reinterpret_cast<const xmlNode*>(walk.pDoc), walk.pDoc->children, 0);
    load.strTree = walk.out;
    const CXmlParseError& error = document.GetParseError();
    load.strError = std::to_string(error.nErrorCode) + " line " + std::to_string(error.nLine) + ":" +
                    std::to_string(error.nLinePos) + " " + error.strReason.toStdString();
    return load;
}

// The attribute names of every element in document order.
std::vector<std::vector<QString>> AttributeNames(const QByteArray& bytes, bool bKeepBlanks)
{
    const CXmlDocument document = CXmlDocument::Create();
    document.SetPreserveWhiteSpace(bKeepBlanks);
    document.GetData()->m_bHoldBackAttributes = false;
    std::vector<std::vector<QString>> names;
    if (!document.LoadBytes(bytes))
        return names;
    std::vector<xmlNode*> elements;
    CollectElements(document.GetData()->m_pDoc->children, elements);
    for (const xmlNode* pElement : elements) {
        std::vector<QString>& list = names.emplace_back();
        for (const xmlAttr* pAttr = pElement->properties; pAttr; pAttr = pAttr->next)
            list.push_back(QString::fromUtf8(reinterpret_cast<const char*>(pAttr->name)));
    }
    return names;
}

// Documents with a long list of elements somewhere (the root's children, or an element some
// levels down, with other elements before and after it), all in the plain form.
class CGenerator
{
public:
    explicit CGenerator(unsigned nSeed) : m_random(nSeed) {}

    int Next(int n) { return int(m_random() % unsigned(n)); }

    QByteArray Document()
    {
        QByteArray bytes;
        if (Next(6) == 0)
            bytes += "\xEF\xBB\xBF";
        if (Next(2))
            bytes += Next(2) ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" : "<?xml version='1.0'?>\r\n\n";
        const int nWrappers = Next(4);
        const int nList = 20 + Next(150);
        OpenTag(bytes, "root");
        std::vector<QByteArray> wrappers;
        for (int nLevel = 0; nLevel < nWrappers; ++nLevel) {
            Others(bytes, 1 + nLevel);
            wrappers.push_back(Next(2) ? "list" : "task");
            OpenTag(bytes, wrappers.back());
        }
        for (int i = 0; i < nList; ++i) {
            if (Next(3) == 0)
                Child(bytes, 0);
            Element(bytes, 1 + nWrappers);
        }
        if (Next(3) == 0)
            Child(bytes, 0);
        for (int nLevel = nWrappers; nLevel-- > 0;) {
            bytes += "</" + wrappers[size_t(nLevel)] + (Next(2) ? ">" : " >");
            Others(bytes, 1 + nLevel);
        }
        bytes += "</root>";
        if (Next(3) == 0)
            bytes += "\n";
        return bytes;
    }

    // A document whose lines run past what a node keeps (65535).
    QByteArray ManyLines()
    {
        QByteArray bytes = "<r>\n";
        for (int i = 0; i < 3000; ++i) {
            bytes += "<e n=\"" + QByteArray::number(i) + "\" v=\"a\nb\">";
            for (int j = Next(60); j > 0; --j)
                bytes += Next(3) ? "\n" : "x\r\n";
            bytes += "<f/>\n</e>\n";
        }
        return bytes + "</r>";
    }

private:
    void OpenTag(QByteArray& bytes, const QByteArray& name)
    {
        bytes += "<" + name;
        Attributes(bytes);
        bytes += ">";
    }

    // Some elements and text before or after the list, under the element at nDepth.
    void Others(QByteArray& bytes, int nDepth)
    {
        for (int i = Next(4); i > 0; --i)
            Element(bytes, nDepth);
        if (Next(3) == 0)
            Child(bytes, 0);
    }

    QByteArray Name()
    {
        static const char* const kNames[] = {"task", "resource", "x-y", "n.1", "_u", "Element9", "link", "a"};
        return kNames[Next(8)];
    }

    QByteArray Blanks()
    {
        static const char* const kBlanks[] = {" ", "\t", "\n", "\r\n", " \n ", "\r"};
        return kBlanks[Next(6)];
    }

    QByteArray Piece(bool bValue)
    {
        return GeneratedXmlPiece([this](int n) { return Next(n); }, bValue);
    }

    QByteArray Text(bool bValue)
    {
        QByteArray text;
        for (int i = Next(5); i > 0; --i)
            text += Piece(bValue);
        return text;
    }

    void Attributes(QByteArray& bytes)
    {
        // Elements of one name mostly repeat their attribute names, in order.
        const int nAttributes = Next(5) == 0 ? 20 + Next(20) : Next(6);
        const int nFirst = Next(4) == 0 ? Next(3) : 0;
        for (int i = 0; i < nAttributes; ++i) {
            bytes += Next(6) == 0 ? Blanks() : QByteArray(" ");
            bytes += "at" + QByteArray::number(nFirst + i);
            bytes += Next(8) == 0 ? Blanks() + "=" : QByteArray("=");
            const char chQuote = Next(4) ? '"' : '\'';
            bytes += chQuote + Text(true) + chQuote;
        }
        if (Next(6) == 0)
            bytes += Blanks();
    }

    // Something inside an element other than an element.
    void Child(QByteArray& bytes, int nDepth)
    {
        switch (Next(4)) {
        case 0: {
            QByteArray text = Text(false);
            bytes += text.isEmpty() ? QByteArray("t") : text;
            break;
        }
        case 1:
            // Not right after another section, which libxml2 joins to it.
            if (bytes.endsWith("]]>"))
                bytes += "x";
            bytes += "<![CDATA[" + (Next(2) ? QByteArray("a <b> & ]] c\n</d>") : QByteArray()) + "]]>";
            break;
        case 2:
            bytes += Blanks();
            break;
        default:
            Element(bytes, nDepth + 1);
            break;
        }
    }

    void Element(QByteArray& bytes, int nDepth)
    {
        const QByteArray name = Name();
        bytes += "<" + name;
        Attributes(bytes);
        if (nDepth >= 7 || Next(3) == 0) {
            bytes += "/>";
            return;
        }
        bytes += ">";
        for (int i = Next(5); i > 0; --i)
            Child(bytes, nDepth);
        bytes += "</" + name + (Next(6) == 0 ? Blanks() : QByteArray()) + ">";
    }

    std::mt19937 m_random;
};
} // namespace

class CXmlParallelBuildTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CXmlParallelBuildTest);
    CPPUNIT_TEST(testGeneratedDocumentsAsSerial);
    CPPUNIT_TEST(testDamagedDocumentsAsSerial);
    CPPUNIT_TEST(testLinesPastTheLimitAsSerial);
    CPPUNIT_TEST(testDepthLimitInAPartAsSerial);
    CPPUNIT_TEST(testCutsInCDataSectionsAsSerial);
    CPPUNIT_TEST(testWrongEndTagsAsSerial);
    CPPUNIT_TEST(testOtherFormsAsSerial);
    CPPUNIT_TEST_SUITE_END();

public:
    // Built in 2 to 16 parts, with white space kept and not: the tree, the held-back
    // attributes read, and the saved bytes are the serial build's.
    void testGeneratedDocumentsAsSerial()
    {
        CGenerator gen(20261215);
        size_t nParallel = 0;
        size_t nPlain = 0;
        for (int nCase = 0; nCase < 160; ++nCase) {
            const QByteArray bytes = gen.Document();
            const size_t nParts = size_t(2 + gen.Next(15));
            for (const bool bKeepBlanks : {true, false}) {
                const std::string strCase = "case " + std::to_string(nCase) + " parts " + std::to_string(nParts) +
                                            (bKeepBlanks ? " kept: " : ": ") + bytes.left(200).toStdString();
                const std::vector<std::vector<QString>> names = AttributeNames(bytes, bKeepBlanks);
                SLoad serial;
                {
                    const CParallelSwitch serialOnly(size_t(-1), 1);
                    serial = Load(bytes, bKeepBlanks, &names);
                }
                const size_t nBefore = CXmlPlainParser::ParallelBuilds();
                SLoad parallel;
                {
                    const CParallelSwitch smallParts(0, nParts);
                    parallel = Load(bytes, bKeepBlanks, &names);
                }
                CPPUNIT_ASSERT_MESSAGE(strCase + "\n" + serial.strError, serial.bOk);
                CPPUNIT_ASSERT_MESSAGE(strCase, !bKeepBlanks || serial.bPlain);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.bOk, parallel.bOk);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.bPlain, parallel.bPlain);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.bHeld, parallel.bHeld);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strReads, parallel.strReads);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strSaved, parallel.strSaved);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strTree, parallel.strTree);
                CPPUNIT_ASSERT_MESSAGE(strCase, serial.strTree.find(" !") == std::string::npos &&
                                                    parallel.strTree.find(" !") == std::string::npos);
                nParallel += CXmlPlainParser::ParallelBuilds() - nBefore;
                nPlain += serial.bPlain ? 1 : 0;
            }
        }
        // Every document the plain reader took was built in parts; white space between
        // elements, when not kept, leaves them to libxml2.
        CPPUNIT_ASSERT_EQUAL(nPlain, nParallel);
        CPPUNIT_ASSERT(nPlain >= 160);
    }

    // A byte changed, dropped or added anywhere (so in any part): the same result, error and
    // line as the serial build.
    void testDamagedDocumentsAsSerial()
    {
        CGenerator gen(54);
        static const char kBytes[] = {'<', '>', '&', '"', '\'', '/', '=', ']', '!', ' ', '\n', '\0', '\x80', '\xC3'};
        size_t nFailed = 0;
        for (int nCase = 0; nCase < 200; ++nCase) {
            QByteArray bytes = gen.Document();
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
            const size_t nParts = size_t(2 + gen.Next(15));
            const std::string strCase = "case " + std::to_string(nCase) + " at " + std::to_string(nAt);
            SLoad serial;
            {
                const CParallelSwitch serialOnly(size_t(-1), 1);
                serial = Load(bytes, true, nullptr);
            }
            SLoad parallel;
            {
                const CParallelSwitch smallParts(0, nParts);
                parallel = Load(bytes, true, nullptr);
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.bOk, parallel.bOk);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.bPlain, parallel.bPlain);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strError, parallel.strError);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strSaved, parallel.strSaved);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strTree, parallel.strTree);
            nFailed += serial.bOk ? 0 : 1;
        }
        CPPUNIT_ASSERT(nFailed > 50);
    }

    // Line numbers count on across the parts, and stop at 65535 as the serial build's do.
    void testLinesPastTheLimitAsSerial()
    {
        CGenerator gen(65535);
        const QByteArray bytes = gen.ManyLines();
        CPPUNIT_ASSERT(bytes.count('\n') > 70000);
        SLoad serial;
        {
            const CParallelSwitch serialOnly(size_t(-1), 1);
            serial = Load(bytes, true, nullptr);
        }
        for (const size_t nParts : {2, 5, 16}) {
            const size_t nBefore = CXmlPlainParser::ParallelBuilds();
            const CParallelSwitch smallParts(0, nParts);
            const SLoad parallel = Load(bytes, true, nullptr);
            CPPUNIT_ASSERT(serial.bOk && serial.bPlain && parallel.bOk);
            CPPUNIT_ASSERT_EQUAL(nBefore + 1, CXmlPlainParser::ParallelBuilds());
            CPPUNIT_ASSERT_EQUAL(serial.strTree, parallel.strTree);
        }
    }

    // Elements nested past what the plain reader takes, inside one of the parts or across them: both builds
    // leave the document to libxml2.
    void testDepthLimitInAPartAsSerial()
    {
        for (const int nNesting : {150, 197, 198, 199, 200, 260}) {
            QByteArray bytes = "<r><w>";
            for (int i = 0; i < 40; ++i) {
                bytes += "<e n=\"" + QByteArray::number(i) + "\">";
                if (i == 30) {
                    bytes += QByteArray("<d>").repeated(nNesting);
                    bytes += QByteArray("</d>").repeated(nNesting);
                }
                bytes += "</e>";
            }
            bytes += "</w></r>";
            SLoad serial;
            {
                const CParallelSwitch serialOnly(size_t(-1), 1);
                serial = Load(bytes, true, nullptr);
            }
            for (const size_t nParts : {2, 8, 16}) {
                const CParallelSwitch smallParts(0, nParts);
                const SLoad parallel = Load(bytes, true, nullptr);
                const std::string strCase = "nesting " + std::to_string(nNesting) + " parts " + std::to_string(nParts);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.bOk, parallel.bOk);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.bPlain, parallel.bPlain);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nNesting <= 197, parallel.bPlain);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strTree, parallel.strTree);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strError, parallel.strError);
            }
        }
    }

    // CDATA sections full of what looks like markup, short and longer than the look back for
    // an open section: wherever a part would start, the same tree; built in parts at least
    // when the sections are short.
    void testCutsInCDataSectionsAsSerial()
    {
        for (const int nSection : {40, 3000, 70000}) {
            QByteArray section;
            while (section.size() < nSection)
                section += "<a x=\"1\"><b/>]] </a>\n<![CDATA[<c>";
            QByteArray bytes = "<r>";
            for (int i = 0; i < 30; ++i)
                bytes += "<e n=\"" + QByteArray::number(i) + "\"><![CDATA[" + section + "]]><f/></e>";
            bytes += "</r>";
            SLoad serial;
            {
                const CParallelSwitch serialOnly(size_t(-1), 1);
                serial = Load(bytes, true, nullptr);
            }
            CPPUNIT_ASSERT(serial.bOk && serial.bPlain);
            for (size_t nParts = 2; nParts <= 40; ++nParts) {
                const std::string strCase = "section " + std::to_string(nSection) + " parts " + std::to_string(nParts);
                const size_t nBefore = CXmlPlainParser::ParallelBuilds();
                const CParallelSwitch smallParts(0, nParts);
                const SLoad parallel = Load(bytes, true, nullptr);
                CPPUNIT_ASSERT_MESSAGE(strCase, parallel.bOk && parallel.bPlain);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strTree, parallel.strTree);
                if (nSection < 65536)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nBefore + 1, CXmlPlainParser::ParallelBuilds());
            }
        }
    }

    // Each end tag in turn given another name (of the same length, longer, shorter): it may
    // close an element that a part before opened; the same error and line as the serial
    // build.
    void testWrongEndTagsAsSerial()
    {
        QByteArray bytes = "<r>\n";
        for (int i = 0; i < 60; ++i)
            bytes += "<e n=\"" + QByteArray::number(i) + "\"><g>t</g><h/></e>\n";
        bytes += "</r>";
        static const char* const kNames[] = {"x", "ee", "", "e ", "h"};
        int nCase = 0;
        int nFailed = 0;
        for (qsizetype nAt = bytes.indexOf("</"); nAt >= 0; nAt = bytes.indexOf("</", nAt + 1), ++nCase) {
            const qsizetype nEnd = bytes.indexOf('>', nAt);
            QByteArray damaged = bytes;
            damaged.replace(nAt + 2, nEnd - nAt - 2, kNames[nCase % 5]);
            SLoad serial;
            {
                const CParallelSwitch serialOnly(size_t(-1), 1);
                serial = Load(damaged, true, nullptr);
            }
            for (const size_t nParts : {3, 7, 16, 31}) {
                const std::string strCase = "end tag at " + std::to_string(nAt) + " parts " + std::to_string(nParts);
                const CParallelSwitch smallParts(0, nParts);
                const SLoad parallel = Load(damaged, true, nullptr);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.bOk, parallel.bOk);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strError, parallel.strError);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strTree, parallel.strTree);
            }
            nFailed += serial.bOk ? 0 : 1;
        }
        // All but "e " for an element e's end tag break the document.
        CPPUNIT_ASSERT(nFailed >= nCase * 4 / 5);
    }

    // Documents outside the plain form, found so at the start, in one part or at the end: the
    // same tree from libxml2 (or the same error) as after the serial build gives up.
    void testOtherFormsAsSerial()
    {
        QByteArray list;
        for (int i = 0; i < 200; ++i)
            list += "<e n=\"" + QByteArray::number(i) + "\"><f>x</f></e>";
        const QByteArray cases[] = {
            "<r xmlns=\"urn:x\">" + list + "</r>",
            "<r>" + list.left(3000) + "<!-- note -->" + list.mid(3000) + "</r>",
            "<r>" + list.left(5000) + "<p:e xmlns:p=\"urn:p\"/>" + list.mid(5000) + "</r>",
            "<r>" + list + "</r><!-- end -->",
            "<r>" + list + "</r>x",
            "<!DOCTYPE r><r>" + list + "</r>",
        };
        for (const QByteArray& bytes : cases) {
            SLoad serial;
            {
                const CParallelSwitch serialOnly(size_t(-1), 1);
                serial = Load(bytes, true, nullptr);
            }
            for (const size_t nParts : {2, 5, 13}) {
                const std::string strCase = bytes.left(40).toStdString() + " parts " + std::to_string(nParts);
                const CParallelSwitch smallParts(0, nParts);
                const SLoad parallel = Load(bytes, true, nullptr);
                CPPUNIT_ASSERT_MESSAGE(strCase, !serial.bPlain && !parallel.bPlain);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.bOk, parallel.bOk);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strError, parallel.strError);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strTree, parallel.strTree);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CXmlParallelBuildTest, "Foundation");
