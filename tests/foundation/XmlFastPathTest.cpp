// The XML layer's fast paths against libxml2's own functions: attributes found through the
// per-element index and appended after the remembered last one, elements with many
// attributes parsed in runs, and the document writer.
#include "foundation/XmlHelpers.h"
#include "foundation/XmlPrivate.h"
#include "tests/foundation/XmlTestSupport.h"

#include <cppunit/extensions/HelperMacros.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr const char* kNamespace = "urn:velm:test";

std::string Std(const QString& str)
{
    return str.toStdString();
}

class CGenerator
{
public:
    explicit CGenerator(unsigned nSeed) : m_random(nSeed) {}

    int Pick(int nFrom, int nTo) { return std::uniform_int_distribution<int>(nFrom, nTo)(m_random); }

    // Names from a small alphabet so that names repeat, are prefixes of each other and
    // share their local part with a prefixed name.
    QString Name()
    {
        static const char* const parts[] = {"a", "id", "name", "user_field_1", "user_field_12", "x-y", "v.w", "_q"};
        QString strName = QString::fromLatin1(parts[Pick(0, 7)]);
        if (Pick(0, 2) == 0)
            strName += QString::number(Pick(0, 300));
        return strName;
    }

    QString Value()
    {
        static const char16_t pool[] = u"ab Z09-_.\t\n\r\"'<>&]]\u00e4\u00df\u20ac\U0001F600\u0001\u001d\uffff";
        QString strValue;
        const int nLength = Pick(0, 12);
        for (int i = 0; i < nLength; ++i) {
            const int nAt = Pick(0, int(std::size(pool)) - 2);
            strValue += QChar(pool[nAt]);
            if (QChar::isHighSurrogate(pool[nAt]))
                strValue += QChar(pool[nAt + 1]);
            else if (QChar::isLowSurrogate(pool[nAt]))
                strValue.chop(1);
        }
        return strValue;
    }

private:
    std::mt19937 m_random;
};

// What SetAttribute stores for a value: the characters XML carries, as UTF-8.
std::string Stored(const QString& strValue)
{
    return XmlContentUtf8(strValue).toStdString();
}
} // namespace

class CXmlFastPathTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CXmlFastPathTest);
    CPPUNIT_TEST(testGeneratedAttributesAgainstPlainLookup);
    CPPUNIT_TEST(testManyAttributesParsedInRuns);
    CPPUNIT_TEST(testWriterMatchesLibxml);
    CPPUNIT_TEST(testChildElementsByName);
    CPPUNIT_TEST(testMarkedDescendantsAgainstXPath);
    CPPUNIT_TEST_SUITE_END();

public:
    // Random attribute sets written through the typed writers, SetAttribute and the byte
    // path, in random order with overwrites and removals, read back in random order: the
    // layer's answers equal a plain walk of libxml2's property list, and the list order is
    // the order of first writing.
    void testGeneratedAttributesAgainstPlainLookup()
    {
        CGenerator gen(20261213);
        for (int nRound = 0; nRound < 40; ++nRound) {
            CXmlDocument document = CXmlDocument::Create();
            InitDocumentXML(document, u"root");
            const CXmlNode root = document.GetDocumentElement();
            root.AppendChild(document.CreateElementNS(QString::fromLatin1(kNamespace), u"p:holder"));
            const int nElements = gen.Pick(1, 6);
            std::vector<CXmlNode> elements;
            std::vector<std::map<std::string, std::string>> models(static_cast<size_t>(nElements));
            std::vector<std::vector<std::string>> orders(static_cast<size_t>(nElements));
            for (int i = 0; i < nElements; ++i)
                elements.push_back(root.AppendChild(document.CreateElement(u"e")));
            const int nWrites = gen.Pick(0, 300);
            for (int nWrite = 0; nWrite < nWrites; ++nWrite) {
                // Interleaved between the elements, as nested writers do.
                const size_t nElement = size_t(gen.Pick(0, nElements - 1));
                const CXmlNode& element = elements[nElement];
                const QString strName = gen.Name();
                const std::string strKey = Std(strName);
                std::string strStored;
                switch (gen.Pick(0, 4)) {
                case 0: {
                    const int nValue = gen.Pick(-100000, 100000);
                    SetAttributIntXML(element, strName, nValue);
                    strStored = std::to_string(nValue);
                    break;
                }
                case 1:
                    SetAttributBoolXML(element, strName, gen.Pick(0, 1) == 1);
                    strStored = Std(element.GetAttribute(strName));
                    CPPUNIT_ASSERT(strStored == "-1" || strStored == "0");
                    break;
                case 2: {
                    const QString strValue = gen.Value();
                    SetAttributStringXML(element, strName, strValue);
                    strStored = Stored(strValue);
                    break;
                }
                case 3: {
                    const std::string strValue = Std(QString::number(gen.Pick(0, 999)));
                    element.SetAttributeUtf8(strName, strValue.data(), strValue.size());
                    strStored = strValue;
                    break;
                }
                default:
                    if (gen.Pick(0, 1) == 0) {
                        element.RemoveAttribute(strName);
                        if (models[nElement].erase(strKey)) {
                            auto& order = orders[nElement];
                            order.erase(std::find(order.begin(), order.end(), strKey));
                        }
                    } else {
                        // A read between the writes moves the cursor.
                        CPPUNIT_ASSERT_EQUAL(models[nElement].count(strKey) == 1, element.HasAttribute(strName));
                    }
                    continue;
                }
                if (!models[nElement].count(strKey))
                    orders[nElement].push_back(strKey);
                models[nElement][strKey] = strStored;
            }
            // The libxml2 lists are walked directly below.
            document.GetData()->MaterializeAttributes();
            for (int nElement = 0; nElement < nElements; ++nElement) {
                const CXmlNode& element = elements[size_t(nElement)];
                const auto& model = models[size_t(nElement)];
                // The list in the order of first writing.
                std::vector<std::string> listed;
                for (const xmlAttr* pAttr = element.GetRaw()->properties; pAttr; pAttr = pAttr->next)
                    listed.push_back(reinterpret_cast<const char*>(pAttr->name));
                CPPUNIT_ASSERT(listed == orders[size_t(nElement)]);
                // Reads in a random order, of present and missing names.
                for (int nRead = 0; nRead < 200; ++nRead) {
                    const QString strName = gen.Name();
                    const std::string strKey = Std(strName);
                    const xmlAttr* pPlain = PlainFind(element.GetRaw(), strKey);
                    CPPUNIT_ASSERT_EQUAL(model.count(strKey) == 1, pPlain != nullptr);
                    CPPUNIT_ASSERT(element.GetAttributeNode(strName).GetRaw() == reinterpret_cast<const xmlNode*>(pPlain));
                    if (pPlain) {
                        CPPUNIT_ASSERT_EQUAL(model.at(strKey), PlainValue(pPlain));
                        CPPUNIT_ASSERT_EQUAL(model.at(strKey), Std(element.GetAttribute(strName)));
                    }
                }
                // Reads in writing order, as the readers of the formats do.
                for (const std::string& strKey : orders[size_t(nElement)])
                    CPPUNIT_ASSERT_EQUAL(model.at(strKey), Std(element.GetAttribute(QString::fromStdString(strKey))));
            }
            // Names in a namespace: the qualified name finds them, the local name alone not.
            const CXmlNode holder = root.GetFirstChild();
            holder.SetAttribute(u"plain", u"1");
            document.GetData()->MaterializeAttributes();
            xmlNewNsProp(holder.GetRaw(), holder.GetRaw()->ns, BAD_CAST "id", BAD_CAST "ns");
            CPPUNIT_ASSERT_EQUAL(std::string("ns"), Std(holder.GetAttribute(u"p:id")));
            CPPUNIT_ASSERT(!holder.HasAttribute(u"id"));
            CPPUNIT_ASSERT_EQUAL(std::string(kNamespace), Std(holder.GetAttribute(u"xmlns:p")));
        }
    }

    // Elements with up to several hundred attributes (the parser hands them over in runs):
    // saved, parsed again and saved, the bytes stay the same and every attribute reads back
    // with libxml2's xmlGetProp.
    void testManyAttributesParsedInRuns()
    {
        CGenerator gen(77);
        for (int nAttributes : {0, 1, 31, 32, 33, 64, 65, 97, 500}) {
            CXmlDocument document = CXmlDocument::Create();
            InitDocumentXML(document, u"root");
            const CXmlNode root = document.GetDocumentElement();
            root.SetAttribute(u"xmlns:p", QString::fromLatin1(kNamespace));
            const CXmlNode element = root.AppendChild(document.CreateElement(u"config"));
            std::vector<std::pair<std::string, std::string>> expected;
            for (int i = 0; i < nAttributes; ++i) {
                const QString strName = QStringLiteral("attr_%1").arg(i);
                const QString strValue = gen.Value();
                SetAttributStringXML(element, strName, strValue);
                expected.emplace_back(Std(strName), Stored(strValue));
            }
            element.AppendChild(document.CreateElement(u"child")).SetAttribute(u"k", u"v");
            const QByteArray bytes = document.SaveToBytes();

            CXmlDocument loaded = CXmlDocument::Create();
            loaded.SetPreserveWhiteSpace(true);
            CPPUNIT_ASSERT(loaded.LoadBytes(bytes));
            const xmlNode* pLoaded = loaded.GetDocumentElement().GetFirstChild().GetRaw();
            size_t nListed = 0;
            const xmlAttr* pPrevious = nullptr;
            for (const xmlAttr* pAttr = pLoaded->properties; pAttr; pPrevious = pAttr, pAttr = pAttr->next, ++nListed) {
                CPPUNIT_ASSERT(nListed < expected.size());
                CPPUNIT_ASSERT_EQUAL(expected[nListed].first, std::string(reinterpret_cast<const char*>(pAttr->name)));
                CPPUNIT_ASSERT(pAttr->parent == pLoaded);
                CPPUNIT_ASSERT(pAttr->prev == pPrevious);
                xmlChar* pValue = xmlGetProp(pLoaded, pAttr->name);
                CPPUNIT_ASSERT_EQUAL(expected[nListed].second, std::string(reinterpret_cast<const char*>(pValue)));
                xmlFree(pValue);
            }
            CPPUNIT_ASSERT_EQUAL(expected.size(), nListed);
            CPPUNIT_ASSERT(pLoaded->children && pLoaded->children->parent == pLoaded && !pLoaded->children->next);
            CPPUNIT_ASSERT_EQUAL(bytes.toStdString(), loaded.SaveToBytes().toStdString());
        }
        // A prefixed attribute beyond the first run resolves against the element's scope.
        QByteArray xml = "<r xmlns:p=\"urn:p\"><e";
        for (int i = 0; i < 70; ++i)
            xml += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + "\"";
        xml += " p:last=\"z\" xmlns:q=\"urn:q\" q:other=\"&amp;&lt;\"/></r>";
        CXmlDocument parsed = CXmlDocument::Create();
        CPPUNIT_ASSERT(parsed.LoadBytes(xml));
        const CXmlNode element = parsed.GetDocumentElement().GetFirstChild();
        CPPUNIT_ASSERT_EQUAL(std::string("z"), Std(element.GetAttribute(u"p:last")));
        CPPUNIT_ASSERT_EQUAL(std::string("&<"), Std(element.GetAttribute(u"q:other")));
        xmlChar* pValue = xmlGetNsProp(element.GetRaw(), BAD_CAST "last", BAD_CAST "urn:p");
        CPPUNIT_ASSERT_EQUAL(std::string("z"), std::string(reinterpret_cast<const char*>(pValue)));
        xmlFree(pValue);
        CPPUNIT_ASSERT_EQUAL(std::string("69"), Std(element.GetAttribute(u"a69")));
    }

    // Generated documents with every node kind the formats write: the layer's writer gives
    // the bytes of libxml2's.
    void testWriterMatchesLibxml()
    {
        CGenerator gen(4242);
        for (int nRound = 0; nRound < 60; ++nRound) {
            CXmlDocument document = CXmlDocument::Create();
            InitDocumentXML(document, u"root");
            if (gen.Pick(0, 3) == 0)
                document.AppendChild(document.CreateComment(u"after the root"));
            std::vector<CXmlNode> elements{document.GetDocumentElement()};
            const int nNodes = gen.Pick(0, 80);
            for (int i = 0; i < nNodes; ++i) {
                const CXmlNode parent = elements[size_t(gen.Pick(0, int(elements.size()) - 1))];
                switch (gen.Pick(0, 7)) {
                case 0:
                    parent.AppendChild(document.CreateTextNode(gen.Value()));
                    break;
                case 1:
                    parent.AppendChild(document.CreateCDataSection(gen.Value() + QStringLiteral("]]>") + gen.Value()));
                    break;
                case 2:
                    parent.AppendChild(document.CreateComment(QStringLiteral("note ") + QString::number(i)));
                    break;
                case 3:
                    parent.AppendChild(document.CreateProcessingInstruction(u"pi", gen.Pick(0, 1) ? u"" : u"data x"));
                    break;
                case 4: {
                    const QString strUri = gen.Pick(0, 2) == 0 ? QStringLiteral("urn:\"q\"") : QStringLiteral("urn:x");
                    elements.push_back(parent.AppendChild(
                        document.CreateElementNS(strUri, gen.Pick(0, 1) ? u"n:item" : u"item")));
                    break;
                }
                default: {
                    const CXmlNode element = parent.AppendChild(document.CreateElement(u"e"));
                    const int nAttributes = gen.Pick(0, 5);
                    for (int k = 0; k < nAttributes; ++k)
                        SetAttributStringXML(element, gen.Name(), gen.Value());
                    elements.push_back(element);
                    break;
                }
                }
            }
            CPPUNIT_ASSERT_EQUAL(LibxmlText(document), document.SaveToBytes().toStdString());
        }
        // Parsed content: entities, character references and white space.
        CXmlDocument parsed = CXmlDocument::Create();
        parsed.SetPreserveWhiteSpace(true);
        CPPUNIT_ASSERT(parsed.LoadBytes("<?xml version=\"1.0\"?>\n<!-- c -->\n<a x=\"&#9;&#10;&#13;&quot;'\" "
                                        "xmlns=\"urn:d\" xmlns:s='urn:\"s\"'>\r\n t &amp; &#x20AC; <b/><![CDATA[]]>"
                                        "<![CDATA[]]]]><![CDATA[>]]></a>\n<?end?>"));
        CPPUNIT_ASSERT_EQUAL(LibxmlText(parsed), parsed.SaveToBytes().toStdString());
    }

    // The child lookups by name select what the XPath step selects.
    void testChildElementsByName()
    {
        CXmlDocument document = CXmlDocument::Create();
        CPPUNIT_ASSERT(document.LoadBytes("<r xmlns:p=\"urn:p\"><a n=\"1\"/>text<p:a n=\"2\"/><b/><a n=\"3\">"
                                          "<a n=\"4\"/></a><a xmlns=\"urn:d\" n=\"5\"/><a n=\"6\"/></r>"));
        const CXmlNode root = document.GetDocumentElement();
        std::vector<std::string> byName;
        for (CXmlNode a = root.GetFirstChildElement(u"a"); a; a = a.GetNextSiblingElement(u"a"))
            byName.push_back(Std(a.GetAttribute(u"n")));
        std::vector<std::string> byXPath;
        for (const CXmlNode a : root.SelectNodes(u"a"))
            byXPath.push_back(Std(a.GetAttribute(u"n")));
        CPPUNIT_ASSERT(byName == byXPath);
        CPPUNIT_ASSERT_EQUAL(size_t(3), byName.size());
        CPPUNIT_ASSERT(root.GetFirstChildElement(u"missing").IsNull());
        CPPUNIT_ASSERT(root.GetFirstChildElement(u"b").GetNextSiblingElement(u"b").IsNull());
    }

    // Generated trees of groups, marked elements and others at any depth, marks of every
    // form (numbers with blanks, signs, fractions and exponents, texts, none, in a namespace):
    // the walk removes what the XPath expression selects.
    void testMarkedDescendantsAgainstXPath()
    {
        std::mt19937 random(515);
        const auto pick = [&](int nFrom, int nTo) { return std::uniform_int_distribution<int>(nFrom, nTo)(random); };
        static const char16_t* const names[] = {u"subproject", u"plans", u"time_sheet", u"task", u"resource"};
        static const char* const marks[] = {"1",  " 1 ", "1.0", "01",    "",    "x",   "1e0", "-0", "0",
                                            ".0", "0.",  "+1",  "\t0\n", "1 1", "0x1", "-1",  "00"};
        int nRemoving = 0;
        for (int nRound = 0; nRound < 80; ++nRound) {
            CXmlDocument walked = CXmlDocument::Create();
            InitDocumentXML(walked, u"kalmoro");
            std::vector<CXmlNode> elements{walked.GetDocumentElement()};
            const int nElements = pick(0, 60);
            for (int i = 0; i < nElements; ++i) {
                const CXmlNode parent = elements[size_t(pick(0, int(elements.size()) - 1))];
                const bool bNamespace = pick(0, 9) == 0;
                const QString strName = QString::fromUtf16(names[pick(0, int(std::size(names)) - 1)]);
                const CXmlNode element =
                    parent.AppendChild(bNamespace ? walked.CreateElementNS(u"urn:n", QStringLiteral("n:") + strName)
                                                  : walked.CreateElement(strName));
                if (pick(0, 3) != 0)
                    element.SetAttribute(u"confirmed", QString::fromLatin1(marks[pick(0, int(std::size(marks)) - 1)]));
                else if (pick(0, 2) == 0)
                    element.SetAttribute(u"xmlns:m", u"urn:m");
                if (pick(0, 4) == 0)
                    element.AppendChild(walked.CreateTextNode(u"t"));
                elements.push_back(element);
            }
            CXmlDocument selected = CXmlDocument::Create();
            const QByteArray before = walked.SaveToBytes();
            CPPUNIT_ASSERT(selected.LoadBytes(before));
            RemoveMarkedDescendantsXML(walked.GetDocumentElement(), u"subproject", u"time_sheet", u"confirmed", 1);
            RemoveMarkedDescendantsXML(walked.GetDocumentElement(), u"plans", u"time_sheet", u"confirmed", 0);
            RemoveNodesXML(selected.GetDocumentElement(), u"subproject//time_sheet[ @confirmed = 1 ]");
            RemoveNodesXML(selected.GetDocumentElement(), u"plans//time_sheet[ @confirmed = 0 ]");
            CPPUNIT_ASSERT_EQUAL(selected.SaveToBytes().toStdString(), walked.SaveToBytes().toStdString());
            nRemoving += walked.SaveToBytes() != before ? 1 : 0;
        }
        CPPUNIT_ASSERT(nRemoving >= 10);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CXmlFastPathTest, "Foundation");
