// Attribute names that need no prefix are checked without libxml2; every name must still be
// taken or refused exactly as libxml2's own check of a qualified name says.
#include "foundation/XmlError.h"
#include "foundation/XmlHelpers.h"

#include <libxml/tree.h>

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>

class CXmlNameCheckTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CXmlNameCheckTest);
    CPPUNIT_TEST(testGeneratedNamesAgainstLibxml);
    CPPUNIT_TEST_SUITE_END();

public:
    void testGeneratedNamesAgainstLibxml()
    {
        static const char16_t* const s_pszPieces[] = {u"a", u"Z", u"_", u"-", u".", u"0", u"9", u":",
                                                      u" ", u"\u00e9", u"x", u"id", u"\u4e00", u"#"};
        constexpr int nPieces = int(sizeof s_pszPieces / sizeof s_pszPieces[0]);
        std::mt19937 random(23);
        CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document, u"root");
        for (int i = 0; i < 5000; ++i) {
            QString strName;
            for (int n = 1 + int(random() % 6); n > 0; --n)
                strName += QStringView(s_pszPieces[random() % nPieces]);
            const bool bValid = xmlValidateQName(BAD_CAST strName.toUtf8().constData(), 0) == 0;
            CXmlNode element = document.CreateElement(QStringLiteral("item"));
            bool bTaken = true;
            try {
                element.SetAttribute(strName, u"v");
            } catch (const CXmlError&) {
                bTaken = false;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strName.toStdString(), bValid, bTaken);
            if (bTaken)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strName.toStdString(), std::string("v"),
                                             element.GetAttribute(strName).toStdString());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CXmlNameCheckTest, "Foundation");
