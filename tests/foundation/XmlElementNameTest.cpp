// Element names against CXmlNode's own look-ups on generated trees: children of many names,
// some alike in their first bytes or length, some in a namespace with or without a prefix,
// with text, comments and CDATA between them; parsed and written.
#include "foundation/XmlElementName.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlPrivate.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>
#include <vector>

class CXmlElementNameTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CXmlElementNameTest);
    CPPUNIT_TEST(testGeneratedChildrenAgainstNodeLookups);
    CPPUNIT_TEST_SUITE_END();

public:
    void testGeneratedChildrenAgainstNodeLookups()
    {
        static const char* const kNames[] = {"task",       "tasks",    "tas",        "t",
                                             "notes",      "note",     "time_sheet", "time_sheets",
                                             "time_sheeT", "resource", "x:task",     "y:tasks"};
        static const char* const kWanted[] = {"task",        "tasks",    "tas",   "notes", "time_sheet",
                                              "time_sheets", "resource", "other", "x:task"};
        std::mt19937 random(4421);
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        for (int nRound = 0; nRound < 200; ++nRound) {
            std::string strXml = "<root xmlns:x=\"urn:x\" xmlns:y=\"urn:y\">";
            for (int nGroup = 1 + pick(4); nGroup > 0; --nGroup) {
                strXml += "<group>";
                for (int nChild = pick(12); nChild > 0; --nChild) {
                    switch (pick(8)) {
                    case 0:
                        strXml += "text";
                        break;
                    case 1:
                        strXml += "<!--c-->";
                        break;
                    case 2:
                        strXml += "<![CDATA[task]]>";
                        break;
                    case 3:
                        // In a namespace without a prefix: its qualified name is the plain name.
                        strXml += std::string("<") + kNames[pick(4)] + " xmlns=\"urn:d\"/>";
                        break;
                    default:
                        strXml += std::string("<") + kNames[pick(int(std::size(kNames)))] + " a=\"1\"/>";
                        break;
                    }
                }
                strXml += "</group>";
            }
            strXml += "</root>";
            for (const bool bPlainParser : {true, false}) {
                CXmlDocument document = CXmlDocument::Create();
                document.GetData()->m_bPlainParser = bPlainParser;
                CPPUNIT_ASSERT(document.LoadBytes(QByteArray::fromStdString(strXml)));
                for (CXmlNode group = document.GetDocumentElement().GetFirstChild(); group;
                     group = group.GetNextSibling())
                    CheckGroup(group, kWanted, strXml);
            }
        }
    }

private:
    template <size_t N>
    static void CheckGroup(const CXmlNode& group, const char* const (&wanted)[N], const std::string& strXml)
    {
        for (const char* pszWanted : wanted) {
            const CXmlElementName name{QLatin1StringView(pszWanted)};
            const QString strWanted = QString::fromLatin1(pszWanted);
            const std::string strCase = strXml + " / " + pszWanted;
            CPPUNIT_ASSERT_MESSAGE(strCase, group.GetFirstChildElement(strWanted) == name.FirstIn(group));
            for (CXmlNode child = group.GetFirstChild(); child; child = child.GetNextSibling()) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, child.IsElementNamed(strWanted), name.Is(child));
                CPPUNIT_ASSERT_MESSAGE(strCase, child.GetNextSiblingElement(strWanted) == name.NextAfter(child));
                const bool bQualified =
                    child.GetNodeType() == EXmlNodeType::Element && child.GetNodeName() == strWanted;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, bQualified, name.IsQualified(child));
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CXmlElementNameTest, "Foundation");
