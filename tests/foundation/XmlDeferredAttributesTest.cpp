// Attributes held back in the document's compact store against the plain path that puts
// every attribute into libxml2's list at once: the same operations on two documents give
// the same bytes, the same reads and the same copies.
#include "foundation/XmlHelpers.h"
#include "foundation/XmlPrivate.h"
#include "tests/foundation/XmlTestSupport.h"

#include <cppunit/extensions/HelperMacros.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{

std::string Std(const QString& str)
{
    return str.toStdString();
}

// Every attribute of the element as "name=value;" in list order.
std::string AttributeList(const CXmlNode& element)
{
    std::string strList;
    for (const CXmlNode attribute : element.GetAttributes())
        strList += Std(attribute.GetNodeName()) + "=" + Std(attribute.GetText()) + ";";
    return strList;
}

// The same document built twice: held-back attributes and the plain path.
struct SPair {
    CXmlDocument held = CXmlDocument::Create();
    CXmlDocument plain = CXmlDocument::Create();
    std::vector<CXmlNode> heldElements;
    std::vector<CXmlNode> plainElements;

    SPair()
    {
        plain.GetData()->m_bHoldBackAttributes = false;
        InitDocumentXML(held, u"root");
        InitDocumentXML(plain, u"root");
        heldElements.push_back(held.GetDocumentElement());
        plainElements.push_back(plain.GetDocumentElement());
    }

    // Runs the operation on the element of both documents; both throw or neither does.
    void Both(size_t nElement, const std::function<void(const CXmlDocument&, const CXmlNode&)>& fn)
    {
        bool bHeldThrew = false;
        bool bPlainThrew = false;
        try {
            fn(held, heldElements[nElement]);
        } catch (const CXmlError&) {
            bHeldThrew = true;
        }
        try {
            fn(plain, plainElements[nElement]);
        } catch (const CXmlError&) {
            bPlainThrew = true;
        }
        CPPUNIT_ASSERT_EQUAL(bPlainThrew, bHeldThrew);
    }
};

} // namespace

class CXmlDeferredAttributesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CXmlDeferredAttributesTest);
    CPPUNIT_TEST(testGeneratedTreesAgainstPlainPath);
    CPPUNIT_TEST(testReadsAfterWritesSeeEveryAttribute);
    CPPUNIT_TEST(testLargeStoresOneAfterAnother);
    CPPUNIT_TEST_SUITE_END();

public:
    // Random trees written through every attribute writer, with overwrites, names the store
    // does not take (prefixed, "xmlns", invalid, non-ASCII), removals, reads, XPath, clones
    // and moves between the writes: the two documents stay alike throughout and write the
    // bytes that libxml2's writer gives for the plain one.
    void testGeneratedTreesAgainstPlainPath()
    {
        std::mt19937 random(20261213);
        const auto pick = [&](int nFrom, int nTo) { return std::uniform_int_distribution<int>(nFrom, nTo)(random); };
        static const char16_t* const names[] = {u"id",   u"name",    u"a",      u"user_field_1", u"x-y",
                                                u"v.w",  u"_q",      u"p:attr", u"xmlns",        u"xmlns:p",
                                                u"1bad", u"\u00e4x", u"a b",    u"view_cost",    u"idref_subproject"};
        static const char16_t* const values[] = {u"",  u"1",   u"urn:p",        u"a\tb\nc\rd",       u"\"<&>'",
                                                 u"x", u"]]>", u"\u00e4\u20ac", u"ctl\u0001\u001dz", u"urn:q"};
        for (int nRound = 0; nRound < 60; ++nRound) {
            SPair pair;
            const int nOperations = pick(0, 400);
            for (int nOperation = 0; nOperation < nOperations; ++nOperation) {
                const size_t nElement = size_t(pick(0, int(pair.heldElements.size()) - 1));
                const QString strName = QString::fromUtf16(names[pick(0, int(std::size(names)) - 1)]) +
                                        (pick(0, 3) == 0 ? QString::number(pick(0, 40)) : QString());
                const QString strValue = QString::fromUtf16(values[pick(0, int(std::size(values)) - 1)]);
                const int nNumber = pick(-5000, 5000);
                switch (pick(0, 14)) {
                case 0:
                case 1: {
                    const bool bNamespace = pick(0, 3) == 0;
                    pair.Both(nElement, [&](const CXmlDocument& document, const CXmlNode& parent) {
                        const CXmlNode child =
                            bNamespace ? document.CreateElementNS(u"urn:p", u"p:item") : document.CreateElement(u"e");
                        (document == pair.held ? pair.heldElements : pair.plainElements)
                            .push_back(parent.AppendChild(child));
                    });
                    break;
                }
                case 2:
                    pair.Both(nElement, [&](const CXmlDocument&, const CXmlNode& element) {
                        SetAttributStringXML(element, strName, strValue);
                    });
                    break;
                case 3:
                    pair.Both(nElement, [&](const CXmlDocument&, const CXmlNode& element) {
                        SetAttributIntXML(element, strName, nNumber);
                    });
                    break;
                case 4:
                    pair.Both(nElement, [&](const CXmlDocument&, const CXmlNode& element) {
                        SetAttributDoubleXML(element, strName, nNumber / 7.0);
                    });
                    break;
                case 5:
                    pair.Both(nElement, [&](const CXmlDocument&, const CXmlNode& element) {
                        SetAttributBoolXML(element, strName, nNumber > 0);
                        SetAttributIntOrEmptyXML(element, strName + QStringLiteral("_e"), nNumber % 2, true);
                    });
                    break;
                case 6:
                    pair.Both(nElement, [&](const CXmlDocument&, const CXmlNode& element) {
                        element.SetAttribute(strName, strValue);
                    });
                    break;
                case 7:
                    pair.Both(nElement,
                              [&](const CXmlDocument&, const CXmlNode& element) { element.RemoveAttribute(strName); });
                    break;
                case 8:
                    // Reads between the writes.
                    CPPUNIT_ASSERT_EQUAL(pair.plainElements[nElement].HasAttribute(strName),
                                         pair.heldElements[nElement].HasAttribute(strName));
                    CPPUNIT_ASSERT_EQUAL(Std(pair.plainElements[nElement].GetAttribute(strName)),
                                         Std(pair.heldElements[nElement].GetAttribute(strName)));
                    break;
                case 9:
                    pair.Both(nElement, [&](const CXmlDocument& document, const CXmlNode& element) {
                        element.AppendChild(document.CreateTextNode(strValue));
                    });
                    break;
                case 10:
                    // An expression without the attribute axis leaves the attributes held back.
                    CPPUNIT_ASSERT_EQUAL(pair.plain.SelectNodes(u"//task").GetLength(),
                                         pair.held.SelectNodes(u"//task").GetLength());
                    if (pick(0, 1) == 0)
                        CPPUNIT_ASSERT_EQUAL(pair.plain.SelectNodes(u"//@*").GetLength(),
                                             pair.held.SelectNodes(u"//@*").GetLength());
                    break;
                case 11:
                    // A copy of an element goes somewhere else in the tree.
                    if (nElement != 0) {
                        const size_t nTarget = size_t(pick(0, int(nElement) - 1));
                        const bool bDeep = pick(0, 1) == 1;
                        pair.Both(nElement, [&](const CXmlDocument& document, const CXmlNode& element) {
                            auto& elements = document == pair.held ? pair.heldElements : pair.plainElements;
                            elements[nTarget].AppendChild(element.CloneNode(bDeep));
                        });
                    }
                    break;
                case 12:
                    CPPUNIT_ASSERT_EQUAL(Std(pair.plainElements[nElement].GetXml()),
                                         Std(pair.heldElements[nElement].GetXml()));
                    break;
                default:
                    // A run of writes to one fresh element, as the formats write.
                    pair.Both(nElement, [&](const CXmlDocument& document, const CXmlNode& parent) {
                        const CXmlNode element = parent.AppendChild(document.CreateElement(u"task"));
                        (document == pair.held ? pair.heldElements : pair.plainElements).push_back(element);
                        for (int i = 0; i < 40; ++i)
                            SetAttributIntXML(element, QStringLiteral("f%1").arg(i % 29), i);
                    });
                    break;
                }
            }
            const std::string strHeld = pair.held.SaveToBytes().toStdString();
            CPPUNIT_ASSERT_EQUAL(pair.plain.SaveToBytes().toStdString(), strHeld);
            CPPUNIT_ASSERT_EQUAL(LibxmlText(pair.plain), strHeld);
            // Every attribute reads back alike, element by element.
            for (size_t i = 0; i < pair.heldElements.size(); ++i)
                CPPUNIT_ASSERT_EQUAL(AttributeList(pair.plainElements[i]), AttributeList(pair.heldElements[i]));
            // Written once more from libxml2's lists, the bytes do not change.
            CPPUNIT_ASSERT_EQUAL(strHeld, pair.held.SaveToBytes().toStdString());
            CPPUNIT_ASSERT_EQUAL(LibxmlText(pair.held), strHeld);
        }
    }

    // After writes that the store held back, every way of reading sees them: lookups,
    // the attribute list, XPath, node text, a copy into another document, another encoding.
    void testReadsAfterWritesSeeEveryAttribute()
    {
        const auto build = [](const CXmlDocument& document) {
            InitDocumentXML(document, u"root");
            const CXmlNode task = document.GetDocumentElement().AppendChild(document.CreateElement(u"task"));
            SetAttributInt64XML(task, u"id", 42);
            SetAttributStringXML(task, u"name", u"Gr\u00fc\u00dfe & <co>");
            SetAttributDoubleXML(task, u"percent", 0.25);
            SetAttributInt64XML(task, u"id", 43);
            return task;
        };
        const std::string strAttributes = Std(QString::fromUtf16(u"id=43;name=Gr\u00fc\u00dfe & <co>;percent=0.25;"));
        {
            CXmlDocument document = CXmlDocument::Create();
            const CXmlNode task = build(document);
            CPPUNIT_ASSERT_EQUAL(std::string("43"), Std(task.GetAttribute(u"id")));
            CPPUNIT_ASSERT(task.HasAttribute(u"percent"));
            CPPUNIT_ASSERT(!task.HasAttribute(u"missing"));
        }
        {
            CXmlDocument document = CXmlDocument::Create();
            const CXmlNode task = build(document);
            CPPUNIT_ASSERT_EQUAL(strAttributes, AttributeList(task));
        }
        {
            CXmlDocument document = CXmlDocument::Create();
            build(document);
            CPPUNIT_ASSERT_EQUAL(std::string("0.25"), Std(document.SelectSingleNode(u"root/task/@percent").GetText()));
            CPPUNIT_ASSERT_EQUAL(1, document.SelectNodes(u"//task[@id='43']").GetLength());
        }
        {
            // libxml2 writes the node; the plain path gives what it must write.
            CXmlDocument plain = CXmlDocument::Create();
            plain.GetData()->m_bHoldBackAttributes = false;
            const std::string strPlain = Std(build(plain).GetXml());
            CPPUNIT_ASSERT(strPlain.find("id=\"43\"") != std::string::npos);
            CXmlDocument document = CXmlDocument::Create();
            CPPUNIT_ASSERT_EQUAL(strPlain, Std(build(document).GetXml()));
        }
        {
            CXmlDocument document = CXmlDocument::Create();
            const CXmlNode task = build(document);
            CXmlDocument other = CXmlDocument::Create();
            InitDocumentXML(other, u"other");
            const CXmlNode copy = other.GetDocumentElement().AppendChild(task);
            CPPUNIT_ASSERT_EQUAL(std::string("43"), Std(copy.GetAttribute(u"id")));
            CPPUNIT_ASSERT_EQUAL(std::string("0.25"), Std(other.SelectSingleNode(u"other/task/@percent").GetText()));
        }
        {
            CXmlDocument document = CXmlDocument::Create();
            const CXmlNode task = build(document);
            task.RemoveAttribute(u"name");
            CPPUNIT_ASSERT_EQUAL(std::string("id=43;percent=0.25;"), AttributeList(task));
        }
        {
            // A declaration naming ISO-8859-1 goes through libxml2's writer.
            CXmlDocument document = CXmlDocument::Create();
            CPPUNIT_ASSERT(document.LoadXml(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root/>"));
            const CXmlNode task = document.GetDocumentElement().AppendChild(document.CreateElement(u"task"));
            SetAttributStringXML(task, u"name", u"\u00e4\u20ac");
            const QByteArray bytes = document.SaveToBytes();
            CPPUNIT_ASSERT(bytes.contains("<task name=\"\xe4&#8364;\"/>"));
        }
    }

    // Stores of megabytes (their blocks kept for the next stores when freed) loaded, read and
    // freed in overlapping turns, some read on: every value is the one its document holds.
    void testLargeStoresOneAfterAnother()
    {
        const auto bytesOf = [](int nDocument) {
            QByteArray bytes = "<r>";
            for (int i = 0; i < 20000; ++i)
                bytes += "<e a=\"" + QByteArray::number(nDocument) + "-" + QByteArray::number(i) + "\" b=\"" +
                         QByteArray(64 + (i * 7 + nDocument) % 100, char('a' + nDocument % 26)) + "\"/>";
            return bytes + "</r>";
        };
        const auto check = [](const CXmlDocument& document, int nDocument) {
            int i = 0;
            for (CXmlNode element = document.GetDocumentElement().GetFirstChild(); !element.IsNull();
                 element = element.GetNextSibling(), ++i) {
                const QString strA = QString::number(nDocument) + QStringLiteral("-") + QString::number(i);
                const QString strB(64 + (i * 7 + nDocument) % 100, QChar(u'a' + nDocument % 26));
                if (element.GetAttribute(u"a") != strA || GetAttributStringXML(element, u"b", QString()) != strB)
                    return false;
            }
            return i == 20000;
        };
        std::vector<CXmlDocument> documents;
        for (int nDocument = 0; nDocument < 12; ++nDocument) {
            CXmlDocument document = CXmlDocument::Create();
            CPPUNIT_ASSERT(document.LoadBytes(bytesOf(nDocument)));
            CPPUNIT_ASSERT(!document.GetData()->m_deferred.IsEmpty());
            documents.push_back(document);
            // Every third document freed at once, the others two turns later.
            if (nDocument % 3 == 0)
                documents.pop_back();
            else if (documents.size() > 2)
                documents.erase(documents.begin());
            for (const CXmlDocument& kept : documents)
                CPPUNIT_ASSERT(!kept.GetData()->m_deferred.IsEmpty());
        }
        for (int nDocument = 12; nDocument < 14; ++nDocument) {
            CXmlDocument document = CXmlDocument::Create();
            CPPUNIT_ASSERT(document.LoadBytes(bytesOf(nDocument)));
            CPPUNIT_ASSERT_MESSAGE(std::to_string(nDocument), check(document, nDocument));
        }
        CPPUNIT_ASSERT(check(documents[0], 10) && check(documents[1], 11));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CXmlDeferredAttributesTest, "Foundation");
