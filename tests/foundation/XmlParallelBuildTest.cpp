// The plain-form reader building a document on several threads against the same reader on
// one: generated documents, whole and damaged, cut into many small parts, load into the same
// tree with the same held-back attributes, names, lines and saved bytes, or fail with the
// same error and line.
#include "foundation/XmlArrival.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "foundation/XmlPlainParser.h"
#include "foundation/XmlPrivate.h"
#include "tests/foundation/XmlTestSupport.h"

#include <cppunit/extensions/HelperMacros.h>

#include <libxml/dict.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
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
// loadInto: how the document is loaded (LoadBytes with a file name when not given).
SLoad Load(const QByteArray& bytes, bool bKeepBlanks, const std::vector<std::vector<QString>>* pNames,
           const std::function<bool(const CXmlDocument&)>& loadInto = {})
{
    const CXmlDocument document = CXmlDocument::Create();
    document.SetPreserveWhiteSpace(bKeepBlanks);
    SLoad load;
    load.bOk = loadInto ? loadInto(document) : document.LoadBytes(bytes, QStringLiteral("t.xml"));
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

// Whether the bytes are UTF-8 of characters (no overlong forms, no surrogates, nothing past
// U+10FFFF): decoded the long way.
bool IsUtf8(const char* p, size_t nSize)
{
    const auto* q = reinterpret_cast<const unsigned char*>(p);
    for (size_t i = 0; i < nSize;) {
        const unsigned ch = q[i];
        const size_t nLength = ch < 0x80 ? 1 : (ch >> 5) == 6 ? 2 : (ch >> 4) == 14 ? 3 : (ch >> 3) == 30 ? 4 : 0;
        if (nLength == 0 || i + nLength > nSize)
            return false;
        uint32_t nCode = nLength == 1 ? ch : ch & (0x7Fu >> nLength);
        for (size_t j = 1; j < nLength; ++j) {
            if ((q[i + j] & 0xC0) != 0x80)
                return false;
            nCode = (nCode << 6) | (q[i + j] & 0x3F);
        }
        static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (nCode < kLeast[nLength] || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode <= 0xDFFF))
            return false;
        i += nLength;
    }
    return true;
}

// The bytes of a document arriving in blocks of random sizes into room for all of them, as
// a download fills its buffer: handed over by the readers' own waits (each wait that needs
// more bytes brings the next blocks, so the order of arrival is the test's, not the
// clock's), or by a writer thread of the test that pauses between blocks. Bytes not yet
// arrived read as markup and broken UTF-8, so that a read of them shows. The arrival may
// stop at nStop bytes (a body cut short), and the whole may be refused at the end (a body
// found longer than announced). Every accepted range is noted, with its UTF-8 checked.
class CArrivingBytes
{
public:
    CArrivingBytes(const QByteArray& bytes, unsigned nSeed, bool bWriter, size_t nStop, bool bFinal)
        : m_bytes(bytes), m_room(bytes.size(), '\0'), m_random(nSeed), m_nStop(std::min(nStop, size_t(bytes.size()))),
          m_bFinal(bFinal)
    {
        for (qsizetype i = 0; i < m_room.size(); ++i)
            m_room[i] = i % 2 ? '<' : '\xFF';
        if (bWriter)
            m_writer = std::thread([this]() { Write(); });
    }
    ~CArrivingBytes()
    {
        if (m_writer.joinable())
            m_writer.join();
    }
    CArrivingBytes(const CArrivingBytes&) = delete;
    CArrivingBytes& operator=(const CArrivingBytes&) = delete;

    const char* Data() const { return m_room.constData(); }
    size_t Size() const { return size_t(m_room.size()); }

    SXmlArrival Arrival()
    {
        SXmlArrival arrival;
        arrival.wait = [this](size_t nBytes) { return Wait(nBytes); };
        arrival.accept = [this](const char* p, size_t nBytes) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            const size_t nFrom = size_t(p - m_room.constData());
            m_accepted.emplace_back(nFrom, nBytes);
            m_bOutside = m_bOutside || nFrom + nBytes > m_nArrived;
            return IsUtf8(p, nBytes);
        };
        return arrival;
    }

    // What went wrong with the accepted ranges, or empty: read beyond the arrival, not
    // cut before '<', not covering the bytes once each in order (bWhole: all of them).
    std::string AcceptedFault(bool bWhole)
    {
        if (m_writer.joinable())
            m_writer.join();
        if (m_bOutside)
            return "accepted before arrival";
        std::sort(m_accepted.begin(), m_accepted.end());
        size_t nAt = 0;
        for (const auto& [nFrom, nBytes] : m_accepted) {
            if (nFrom != nAt)
                return "gap or overlap at " + std::to_string(nAt);
            if (nFrom != 0 && m_bytes[qsizetype(nFrom)] != '<')
                return "cut inside at " + std::to_string(nFrom);
            nAt += nBytes;
        }
        return !bWhole || nAt == Size() ? std::string() : "not all accepted";
    }

private:
    // The next block arrives; under the lock.
    void Arrive()
    {
        const size_t nBlock = std::min(m_nStop - m_nArrived, size_t(1 + m_random() % (m_random() % 4 ? 60000 : 700)));
        std::memcpy(m_room.data() + m_nArrived, m_bytes.constData() + m_nArrived, nBlock);
        m_nArrived += nBlock;
    }

    bool Wait(size_t nBytes)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_writer.joinable())
            m_arrived.wait(lock, [&]() { return m_nArrived >= nBytes || m_nArrived == m_nStop; });
        else
            while (m_nArrived < nBytes && m_nArrived < m_nStop)
                Arrive();
        return m_nArrived >= nBytes && (nBytes < Size() || m_bFinal);
    }

    void Write()
    {
        for (;;) {
            unsigned nPause;
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                if (m_nArrived == m_nStop)
                    break;
                Arrive();
                nPause = m_random() % 4;
            }
            m_arrived.notify_all();
            if (nPause == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            else
                std::this_thread::yield();
        }
        m_arrived.notify_all();
    }

    const QByteArray m_bytes;
    QByteArray m_room;
    std::mt19937 m_random;
    const size_t m_nStop;
    const bool m_bFinal;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    size_t m_nArrived = 0;
    std::vector<std::pair<size_t, size_t>> m_accepted;
    bool m_bOutside = false;
    std::thread m_writer;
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
    CPPUNIT_TEST(testArrivingDocumentsAsSerial);
    CPPUNIT_TEST(testArrivalCutOrRefusedLeavesTheDocument);
    CPPUNIT_TEST(testBrokenUtf8InAnArrivingPart);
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
    // when the sections are short. Also arriving, with sections longer than the blocks the
    // parts wait for.
    void testCutsInCDataSectionsAsSerial()
    {
        for (const int nSection : {40, 3000, 70000, 200000}) {
            QByteArray section;
            while (section.size() < nSection)
                section += "<a x=\"1\"><b/>]] </a>\n<![CDATA[<c>";
            // The longest ones after text, where a part that starts in it meets the section's
            // start and looks for its end over several blocks.
            const QByteArray text(nSection > 70000 ? nSection / 2 : 0, 'x');
            QByteArray bytes = "<r>";
            for (int i = 0; i < 30; ++i)
                bytes += "<e n=\"" + QByteArray::number(i) + "\">" + text + "<![CDATA[" + section + "]]><f/></e>";
            bytes += "</r>";
            SLoad serial;
            {
                const CParallelSwitch serialOnly(size_t(-1), 1);
                serial = Load(bytes, true, nullptr);
            }
            CPPUNIT_ASSERT(serial.bOk && serial.bPlain);
            for (const size_t nParts : {size_t(3), size_t(8), size_t(13)}) {
                const std::string strCase =
                    "arriving, section " + std::to_string(nSection) + " parts " + std::to_string(nParts);
                CArrivingBytes arriving(bytes, unsigned(nParts), false, size_t(-1), true);
                const SXmlArrival arrival = arriving.Arrival();
                const CParallelSwitch smallParts(0, nParts);
                const SLoad early = Load(bytes, true, nullptr, [&](const CXmlDocument& document) {
                    return document.LoadArrivingBytes(arriving.Data(), arriving.Size(), arrival) ||
                           document.LoadBytes(bytes);
                });
                CPPUNIT_ASSERT_MESSAGE(strCase, early.bOk && early.bPlain);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strTree, early.strTree);
            }
            if (nSection > 70000)
                continue;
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
    // Generated and damaged documents whose bytes arrive in random blocks, handed over by the
    // readers' waits or by a writer with pauses, read in 2 to 16 parts: read early exactly
    // when the serial build reads them, then to the same tree, held-back attributes, saved
    // bytes and (after the complete bytes were loaded instead) the same error; every byte
    // accepted once, after it arrived.
    void testArrivingDocumentsAsSerial()
    {
        CGenerator gen(5454);
        size_t nEarly = 0;
        for (int nCase = 0; nCase < 240; ++nCase) {
            QByteArray bytes = gen.Document();
            const bool bDamaged = nCase % 3 == 2;
            if (bDamaged) {
                static const char kBytes[] = {'<', '>', '&', '"', '/', ']', ' ', '\n', '\0', '\x80'};
                bytes[gen.Next(int(bytes.size()))] = kBytes[gen.Next(int(sizeof kBytes))];
            }
            const size_t nParts = size_t(2 + gen.Next(15));
            const bool bKeepBlanks = gen.Next(4) != 0;
            const bool bWriter = gen.Next(3) == 0;
            const std::string strCase = "case " + std::to_string(nCase) + " parts " + std::to_string(nParts) +
                                        (bWriter ? " writer" : "") + (bKeepBlanks ? " kept: " : ": ") +
                                        bytes.left(200).toStdString();
            const std::vector<std::vector<QString>> names = AttributeNames(bytes, bKeepBlanks);
            const auto loadBytes = [&bytes](const CXmlDocument& document) { return document.LoadBytes(bytes); };
            SLoad serial;
            {
                const CParallelSwitch serialOnly(size_t(-1), 1);
                serial = Load(bytes, bKeepBlanks, &names, loadBytes);
            }
            CArrivingBytes arriving(bytes, unsigned(nCase), bWriter, size_t(-1), true);
            const SXmlArrival arrival = arriving.Arrival();
            bool bEarly = false;
            const size_t nBefore = CXmlPlainParser::ArrivingBuilds();
            SLoad early;
            {
                const CParallelSwitch smallParts(0, nParts);
                early = Load(bytes, bKeepBlanks, &names, [&](const CXmlDocument& document) {
                    bEarly = document.LoadArrivingBytes(arriving.Data(), arriving.Size(), arrival);
                    return bEarly || document.LoadBytes(bytes);
                });
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.bOk && serial.bPlain, bEarly);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, nBefore + (bEarly ? 1 : 0), CXmlPlainParser::ArrivingBuilds());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.bOk, early.bOk);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.bPlain, early.bPlain);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.bHeld, early.bHeld);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strReads, early.strReads);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strSaved, early.strSaved);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strTree, early.strTree);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, serial.strError, early.strError);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string(), arriving.AcceptedFault(bEarly));
            nEarly += bEarly ? 1 : 0;
        }
        CPPUNIT_ASSERT(nEarly >= 100);
    }

    // A document already loaded stays as it was when the bytes stop arriving anywhere (a body
    // cut short) or when the whole is not confirmed at the end (a body longer than announced).
    void testArrivalCutOrRefusedLeavesTheDocument()
    {
        CGenerator gen(5455);
        const QByteArray before = "<?xml version=\"1.0\"?><kept a=\"1\"><x/></kept>";
        for (int nCase = 0; nCase < 60; ++nCase) {
            const QByteArray bytes = gen.Document();
            const bool bCut = nCase % 2 == 0;
            const size_t nStop = bCut ? size_t(gen.Next(int(bytes.size()))) : size_t(-1);
            const std::string strCase =
                "case " + std::to_string(nCase) + (bCut ? " cut at " : " refused ") + std::to_string(bCut ? nStop : 0);
            const CParallelSwitch smallParts(0, size_t(2 + gen.Next(15)));
            const CXmlDocument document = CXmlDocument::Create();
            document.SetPreserveWhiteSpace(true);
            CPPUNIT_ASSERT(document.LoadBytes(before));
            const QByteArray saved = document.SaveToBytes();
            CArrivingBytes arriving(bytes, unsigned(nCase), nCase % 3 == 0, nStop, false);
            CPPUNIT_ASSERT_MESSAGE(strCase,
                                   !document.LoadArrivingBytes(arriving.Data(), arriving.Size(), arriving.Arrival()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, saved.toStdString(), document.SaveToBytes().toStdString());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string(), arriving.AcceptedFault(false));
        }
    }

    // A byte that breaks UTF-8 (alone, or as a character's first byte) in text or a value of
    // any part: refused by the acceptance, or by the reader, before the document changes.
    void testBrokenUtf8InAnArrivingPart()
    {
        CGenerator gen(5456);
        static const char* const kBroken[] = {"\xFF", "\xC0\x80", "\xED\xA0\x80", "\xF5\x80\x80\x80", "\xE2\x82"};
        for (int nCase = 0; nCase < 60; ++nCase) {
            QByteArray bytes = gen.Document();
            qsizetype nAt = bytes.indexOf('>', gen.Next(int(bytes.size())));
            if (nAt < 0 || nAt + 1 >= bytes.size() || bytes[nAt + 1] == '<')
                nAt = bytes.indexOf("=\"") + 1;
            bytes.insert(nAt + 1, kBroken[nCase % 5]);
            const std::string strCase = "case " + std::to_string(nCase) + " at " + std::to_string(nAt);
            const CParallelSwitch smallParts(0, size_t(2 + gen.Next(15)));
            const CXmlDocument document = CXmlDocument::Create();
            const QByteArray saved = document.SaveToBytes();
            CArrivingBytes arriving(bytes, unsigned(nCase), false, size_t(-1), true);
            CPPUNIT_ASSERT_MESSAGE(strCase,
                                   !document.LoadArrivingBytes(arriving.Data(), arriving.Size(), arriving.Arrival()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, saved.toStdString(), document.SaveToBytes().toStdString());
            CPPUNIT_ASSERT_MESSAGE(strCase, !IsUtf8(bytes.constData(), size_t(bytes.size())));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CXmlParallelBuildTest, "Foundation");
