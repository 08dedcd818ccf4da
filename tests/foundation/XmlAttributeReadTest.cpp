// Attribute reads of loaded documents against a plain walk of libxml2's attribute list: in
// writing order, slightly out of it, at random, names that are on other elements only,
// names the document has nowhere, prefixed names bound and unbound.
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlPrivate.h"
#include "tests/foundation/XmlTestSupport.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

class CXmlAttributeReadTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CXmlAttributeReadTest);
    CPPUNIT_TEST(testGeneratedReadsAgainstPlainWalk);
    CPPUNIT_TEST(testElementNamesAgainstPlainTest);
    CPPUNIT_TEST(testXPathNumberAgainstXPath);
    CPPUNIT_TEST(testLongNamesDifferingAnywhere);
    CPPUNIT_TEST_SUITE_END();

public:
    void testGeneratedReadsAgainstPlainWalk()
    {
        std::mt19937 random(515);
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        for (int nRound = 0; nRound < 40; ++nRound) {
            // Elements with 1 to 80 attributes from a pool of names, some prefixed.
            QByteArray bytes = "<root xmlns:p=\"urn:p\">";
            std::vector<std::vector<std::string>> written;
            const int nElements = 1 + pick(8);
            for (int nElement = 0; nElement < nElements; ++nElement) {
                bytes += "<e";
                std::vector<std::string> names;
                const int nAttributes = 1 + pick(pick(2) ? 12 : 80);
                for (int i = 0; i < nAttributes; ++i) {
                    std::string strName = "a" + std::to_string(pick(120));
                    if (pick(10) == 0)
                        strName = "p:" + strName;
                    if (std::find(names.begin(), names.end(), strName) != names.end())
                        continue;
                    names.push_back(strName);
                    bytes += " " + QByteArray::fromStdString(strName) + "=\"v" + QByteArray::number(i) + "\"";
                }
                bytes += "/>";
                written.push_back(names);
            }
            bytes += "</root>";
            for (bool bPlainParser : {true, false}) {
                CXmlDocument document = CXmlDocument::Create();
                document.GetData()->m_bPlainParser = bPlainParser;
                CPPUNIT_ASSERT(document.LoadBytes(bytes));
                std::vector<CXmlNode> elements;
                for (CXmlNode element = document.GetDocumentElement().GetFirstChildElement(u"e"); element;
                     element = element.GetNextSiblingElement(u"e"))
                    elements.push_back(element);
                CPPUNIT_ASSERT_EQUAL(written.size(), elements.size());
                for (int nRead = 0; nRead < 400; ++nRead) {
                    const size_t nElement = size_t(pick(int(elements.size())));
                    const std::vector<std::string>& names = written[nElement];
                    // A run in writing order from a random point, with now and then a step
                    // back or a name from elsewhere.
                    size_t nAt = size_t(pick(int(names.size())));
                    const int nRun = 1 + pick(30);
                    for (int i = 0; i < nRun; ++i) {
                        std::string strName;
                        switch (pick(8)) {
                        case 0:
                            strName = "a" + std::to_string(pick(120));
                            break;
                        case 1:
                            strName = pick(2) ? "nowhere" + std::to_string(pick(5)) : "q:a" + std::to_string(pick(5));
                            break;
                        case 2:
                            nAt %= names.size();
                            nAt = nAt >= 3 ? nAt - 3 : 0;
                            strName = names[nAt];
                            break;
                        default:
                            strName = names[nAt % names.size()];
                            ++nAt;
                            break;
                        }
                        const QString strQName = QString::fromStdString(strName);
                        const xmlAttr* pExpected = PlainFind(elements[nElement].GetRaw(), strName);
                        const CXmlNode found = elements[nElement].GetAttributeNode(strQName);
                        CPPUNIT_ASSERT_MESSAGE(strName, reinterpret_cast<const xmlNode*>(pExpected) == found.GetRaw());
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, pExpected != nullptr,
                                                     elements[nElement].HasAttribute(strQName));
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strName, pExpected ? PlainValue(pExpected) : std::string(),
                                                     elements[nElement].GetAttribute(strQName).toStdString());
                    }
                }
            }
        }
    }

    // Held-back attributes whose names, 1 to 24 characters long, differ from one another in
    // one place, read by name (present ones in writing order and backwards, absent ones
    // differing in one place too) against the same document in libxml2's lists.
    void testLongNamesDifferingAnywhere()
    {
        for (int nLength = 1; nLength <= 24; ++nLength) {
            const std::string strBase = std::string("user_field_name_position").substr(0, size_t(nLength));
            std::vector<std::string> present;
            std::vector<std::string> absent;
            for (int nAt = 0; nAt < nLength; ++nAt) {
                for (const char ch : {'x', 'Z'}) {
                    std::string strName = strBase;
                    if (nAt == 0 && ch == 'Z')
                        continue;
                    strName[size_t(nAt)] = ch;
                    (ch == 'x' ? present : absent).push_back(strName);
                }
            }
            present.push_back(strBase);
            absent.push_back(strBase + "_");
            absent.push_back(strBase.substr(0, strBase.size() - 1));
            QByteArray bytes = "<e";
            for (size_t i = 0; i < present.size(); ++i)
                bytes += " " + QByteArray::fromStdString(present[i]) + "=\"v" + QByteArray::number(qsizetype(i)) + "\"";
            bytes += "/>";
            std::vector<std::string> reads = present;
            reads.insert(reads.end(), present.rbegin(), present.rend());
            reads.insert(reads.end(), absent.begin(), absent.end());
            std::string strHeld;
            std::string strLists;
            for (bool bPlainParser : {true, false}) {
                CXmlDocument document = CXmlDocument::Create();
                document.GetData()->m_bPlainParser = bPlainParser;
                CPPUNIT_ASSERT(document.LoadBytes(bytes));
                CPPUNIT_ASSERT_EQUAL(bPlainParser, document.GetData()->m_bReadPlain);
                const CXmlNode element = document.GetDocumentElement();
                std::string& out = bPlainParser ? strHeld : strLists;
                for (const std::string& strName : reads)
                    out += strName + "=" +
                           GetAttributStringXML(element, QString::fromStdString(strName), QStringLiteral("-"))
                               .toStdString() +
                           " ";
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strBase, strLists, strHeld);
            // Every present name read its own value.
            CPPUNIT_ASSERT_MESSAGE(strBase, strHeld.find(present[0] + "=v0 ") == 0);
            CPPUNIT_ASSERT_MESSAGE(strBase, strHeld.find(absent.back() + "=- ") != std::string::npos);
        }
    }

    // Children of every kind, in and out of namespaces, with ASCII and other names: a node is
    // an element named so exactly when the plain test says, and the child lookups find the
    // first such node.
    void testElementNamesAgainstPlainTest()
    {
        std::mt19937 random(77);
        // Also names alike up to a character outside ASCII, and "\u00C3\u00A9", whose characters
        // are the bytes of "\u00E9" in UTF-8.
        const char* const kNames[] = {"a", "ab", "b", "\xC3\xA9t\xC3\xA9", "p:a", "a.b", "\xC3\xA9", "a\xC3\xA9"};
        const char* const kQueries[] = {
            "a",        "ab",        "b",          "\xC3\xA9t\xC3\xA9", "p:a",       "a.b",       "", "A",
            "\xC3\xA9", "a\xC3\xA9", "a\xC3\xA9x", "\xC3\x83\xC2\xA9",  "\xC3\xA9t", "ab\xC3\xA9"};
        for (int nRound = 0; nRound < 50; ++nRound) {
            QByteArray bytes = "<root xmlns:p=\"urn:p\">";
            for (int i = 0; i < 12; ++i) {
                switch (random() % 4) {
                case 0:
                    bytes += "text";
                    break;
                case 1:
                    bytes += "<c xmlns=\"urn:d\"/>";
                    break;
                default:
                    bytes += "<" + QByteArray(kNames[random() % std::size(kNames)]) + "/>";
                    break;
                }
            }
            bytes += "</root>";
            CXmlDocument document = CXmlDocument::Create();
            CPPUNIT_ASSERT(document.LoadBytes(bytes));
            const CXmlNode root = document.GetDocumentElement();
            for (const char* pszQuery : kQueries) {
                const QString strQuery = QString::fromUtf8(pszQuery);
                xmlNode* pFirst = nullptr;
                for (xmlNode* pNode = root.GetRaw()->children; pNode; pNode = pNode->next) {
                    const bool bPlain = pNode->type == XML_ELEMENT_NODE && !pNode->ns &&
                                        std::string(reinterpret_cast<const char*>(pNode->name)) == pszQuery;
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(bytes.toStdString() + " " + pszQuery, bPlain,
                                                 CXmlNode(pNode).IsElementNamed(strQuery));
                    if (bPlain && !pFirst)
                        pFirst = pNode;
                }
                CPPUNIT_ASSERT(pFirst == root.GetFirstChildElement(strQuery).GetRaw());
            }
            // Names no element can have: with a NUL, with a lone surrogate.
            for (const QString& strQuery : {QStringLiteral("a") + QChar(0), QStringLiteral("a") + QChar(0xD800)}) {
                for (xmlNode* pNode = root.GetRaw()->children; pNode; pNode = pNode->next)
                    CPPUNIT_ASSERT(!CXmlNode(pNode).IsElementNamed(strQuery));
                CPPUNIT_ASSERT(root.GetFirstChildElement(strQuery).IsNull());
            }
        }
    }

    // Attribute values of many forms: the number read without XPath passes "> 0" exactly
    // where XPath's predicate selects the element, for present and absent attributes.
    void testXPathNumberAgainstXPath()
    {
        const char* const kValues[] = {"1",   " 2 ",      "0",  "-1", "1e3",   "abc", "",      ".5",     "+1", "0x1",
                                       "NaN", "Infinity", "3.", "-0", "\t7\n", "1 2", "00012", "0.0001", "5x", "-.5"};
        std::mt19937 random(12);
        QByteArray bytes = "<e><time_sheets>";
        for (int i = 0; i < 300; ++i) {
            bytes += "<time_sheet";
            if (random() % 6)
                bytes += " confirmed=\"" + QByteArray(kValues[random() % (sizeof kValues / sizeof *kValues)]) + "\"";
            bytes += "/>";
        }
        bytes += "</time_sheets></e>";
        CXmlDocument document = CXmlDocument::Create();
        CPPUNIT_ASSERT(document.LoadBytes(bytes));
        const CXmlNodeList selected =
            document.GetDocumentElement().SelectNodes(u"time_sheets/time_sheet[ @confirmed > 0 ]");
        std::vector<xmlNode*> expected;
        for (int i = 0; i < selected.GetLength(); ++i)
            expected.push_back(selected.GetItem(i).GetRaw());
        std::vector<xmlNode*> actual;
        for (CXmlNode sheet =
                 document.GetDocumentElement().GetFirstChildElement(u"time_sheets").GetFirstChildElement(u"time_sheet");
             sheet; sheet = sheet.GetNextSiblingElement(u"time_sheet"))
            if (GetAttributXPathNumberXML(sheet, u"confirmed") > 0)
                actual.push_back(sheet.GetRaw());
        CPPUNIT_ASSERT(expected.size() > 50);
        CPPUNIT_ASSERT(expected == actual);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CXmlAttributeReadTest, "Foundation");
