// Documents that declare entities are refused by every load, at the line of the first
// declaration; a document type without them, the predefined entities and character
// references still load.
#include "foundation/XmlDocument.h"
#include "foundation/XmlError.h"
#include "foundation/XmlHelpers.h"

#include <QFile>
#include <QTemporaryDir>

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>

namespace
{

std::string Std(const QString& strText)
{
    return strText.toStdString();
}

CXmlDocument Prepared()
{
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document);
    document.SetPreserveWhiteSpace(true);
    return document;
}

// The classic expansion bomb: ten levels of ten references each.
QByteArray EntityBomb(const QByteArray& root)
{
    QByteArray bytes = "<?xml version=\"1.0\"?>\n<!DOCTYPE " + root + " [\n  <!ENTITY a0 \"lol\">\n";
    for (int i = 1; i < 10; ++i) {
        bytes += "  <!ENTITY a" + QByteArray::number(i) + " \"";
        for (int k = 0; k < 10; ++k)
            bytes += "&a" + QByteArray::number(i - 1) + ";";
        bytes += "\">\n";
    }
    bytes += "]>\n<" + root + " name=\"&a9;\">&a9;</" + root + ">\n";
    return bytes;
}

} // namespace

class CXmlEntityTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CXmlEntityTest);
    CPPUNIT_TEST(testDeclarationsRefused);
    CPPUNIT_TEST(testDeclarationLineGenerated);
    CPPUNIT_TEST(testRefusalKeepsNothing);
    CPPUNIT_TEST_SUITE_END();

public:
    void testDeclarationsRefused()
    {
        static const struct {
            const char* pszName;
            const char* pszXml;
            int nLine; // 0: loads
            const char* pszText;
        } cases[] = {
            {"general entity", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", 1, nullptr},
            {"unused entity", "<!DOCTYPE r [\n<!ELEMENT r ANY>\n<!ENTITY e \"x\">\n]>\n<r/>", 3, nullptr},
            {"parameter entity", "<!DOCTYPE r [\n<!ENTITY % p \"x\">\n]><r/>", 2, nullptr},
            {"external entity", "<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><r>&e;</r>", 1, nullptr},
            {"unparsed entity",
             "<!DOCTYPE r [<!NOTATION n SYSTEM \"x\"><!ENTITY e SYSTEM \"y\" NDATA n>]><r/>", 1, nullptr},
            {"document type without entities", "<!DOCTYPE r [<!ELEMENT r (#PCDATA)>]><r>a</r>", 0, "a"},
            {"document type without a subset", "<!DOCTYPE r><r>b</r>", 0, "b"},
            {"predefined entities", "<r>&lt;&amp;&gt;&quot;&apos;</r>", 0, "<&>\"'"},
            {"character references", "<r>&#65;&#x42;&#x20AC;</r>", 0, "AB\xE2\x82\xAC"},
        };
        for (const auto& c : cases) {
            CXmlDocument document = Prepared();
            const bool bLoaded = document.LoadBytes(QByteArray(c.pszXml), QStringLiteral("case.xml"));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nLine == 0, bLoaded);
            if (bLoaded) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszText),
                                             Std(document.GetDocumentElement().GetText()));
                continue;
            }
            const CXmlParseError& error = document.GetParseError();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nLine, error.nLine);
            const QString strText = error.FormatLoadErrorText(QStringLiteral("case.xml"));
            CPPUNIT_ASSERT_MESSAGE(Std(strText), strText.startsWith(QStringLiteral("Load Error:")));
            CPPUNIT_ASSERT_MESSAGE(Std(strText), strText.contains(QStringLiteral("At line = %1").arg(c.nLine)));
            CPPUNIT_ASSERT_MESSAGE(Std(strText), strText.contains(QStringLiteral("declares the entity")));
        }
    }

    // Documents with blank lines, comments and element declarations before a random number
    // of entity declarations: the error names the line of the first declaration, counted
    // in the text by hand; documents without one load.
    void testDeclarationLineGenerated()
    {
        std::mt19937 random(6601);
        for (int nCase = 0; nCase < 200; ++nCase) {
            QByteArray bytes = random() % 2 ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" : "";
            bytes += "<!DOCTYPE root [";
            const int nParts = int(random() % 8);
            const int nEntities = int(random() % 3);
            int nFirstEntityAt = -1;
            for (int i = 0; i < nParts + nEntities; ++i) {
                if (random() % 2)
                    bytes += "\n";
                const bool bEntity = nEntities > 0 && (i >= nParts || random() % 3 == 0) &&
                                     (nFirstEntityAt < 0 || random() % 2);
                if (bEntity) {
                    if (nFirstEntityAt < 0)
                        nFirstEntityAt = int(bytes.count('\n')) + 1;
                    bytes += random() % 2 ? "<!ENTITY e" + QByteArray::number(i) + " \"v\">"
                                          : "<!ENTITY % p" + QByteArray::number(i) + " \"v\">";
                } else if (random() % 2) {
                    bytes += "<!-- part " + QByteArray::number(i) + " -->";
                } else {
                    bytes += "<!ELEMENT e" + QByteArray::number(i) + " ANY>";
                }
            }
            bytes += "]>\n<root>&amp;&#49;</root>\n";
            CXmlDocument document = Prepared();
            const bool bLoaded = document.LoadBytes(bytes);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(bytes.toStdString(), nFirstEntityAt < 0, bLoaded);
            if (bLoaded)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(bytes.toStdString(), std::string("&1"),
                                             Std(document.GetDocumentElement().GetText()));
            else
                CPPUNIT_ASSERT_EQUAL_MESSAGE(bytes.toStdString(), nFirstEntityAt, document.GetParseError().nLine);
        }
    }

    // A refused load leaves an empty document, whichever way it was loaded (text, bytes,
    // file), and the bomb never expands.
    void testRefusalKeepsNothing()
    {
        QTemporaryDir folder;
        CPPUNIT_ASSERT(folder.isValid());
        const QString strPath = folder.filePath(QStringLiteral("bomb.xml"));
        const QByteArray bomb = EntityBomb("kalmoro");
        {
            QFile file(strPath);
            CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
            file.write(bomb);
        }
        CXmlDocument fromFile = Prepared();
        CPPUNIT_ASSERT(fromFile.LoadXml(u"<kalmoro/>"));
        CPPUNIT_ASSERT(!fromFile.Load(strPath));
        CPPUNIT_ASSERT_EQUAL(3, fromFile.GetParseError().nLine);
        CPPUNIT_ASSERT(fromFile.GetDocumentElement().IsNull());
        CXmlDocument fromText = Prepared();
        CPPUNIT_ASSERT(!fromText.LoadXml(QString::fromUtf8(bomb)));
        CPPUNIT_ASSERT(fromText.GetDocumentElement().IsNull());
        CPPUNIT_ASSERT(fromText.GetXml().size() < 100);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CXmlEntityTest, "Foundation");
