#include "foundation/XmlHelpers.h"

#include <QDir>
#include <QFile>

#include <cppunit/extensions/HelperMacros.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace
{
QString DataPath(const char* pszName)
{
    return QString::fromLocal8Bit(std::getenv("VELM_TEST_DATA")) + QStringLiteral("/xml/") + QString::fromUtf8(pszName);
}

QString TempPath(const char* pszName)
{
    const QString strFolder = qEnvironmentVariable("VELM_TEST_ROOT") + QStringLiteral("/xml");
    QDir().mkpath(strFolder);
    return strFolder + QLatin1Char('/') + QString::fromUtf8(pszName);
}

QByteArray ReadBytes(const QString& strPath)
{
    QFile file(strPath);
    CPPUNIT_ASSERT_MESSAGE(strPath.toStdString(), file.open(QIODevice::ReadOnly));
    return file.readAll();
}

std::string Std(const QString& str)
{
    return str.toStdString();
}

CXmlDocument Prepared(QStringView strRoot = QStringView())
{
    CXmlDocument document = CXmlDocument::Create();
    InitDocumentXML(document, strRoot);
    return document;
}

CXmlDocument Parsed(const char* pszXml)
{
    CXmlDocument document = Prepared();
    CPPUNIT_ASSERT_MESSAGE(pszXml, document.LoadXml(QString::fromUtf8(pszXml)));
    return document;
}

uint32_t ErrorCodeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CXmlError& error) {
        return error.GetCode();
    }
    return Com::S_OK;
}
} // namespace

class CXmlTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CXmlTest);
    CPPUNIT_TEST(testPreparedDocument);
    CPPUNIT_TEST(testLatin1RoundTrip);
    CPPUNIT_TEST(testTextKeepsDeclaredEncodingOnSave);
    CPPUNIT_TEST(testSavedInDeclaredEncodingLoadsAgain);
    CPPUNIT_TEST(testPrefixedXPathOnDefaultNamespace);
    CPPUNIT_TEST(testMalformedFile);
    CPPUNIT_TEST(testIsReferenceFile);
    CPPUNIT_TEST(testAttributeReaders);
    CPPUNIT_TEST(testComposedNodeText);
    CPPUNIT_TEST(testAttributeWriters);
    CPPUNIT_TEST(testChildWriters);
    CPPUNIT_TEST(testSpecialCharactersReadBackAsWritten);
    CPPUNIT_TEST(testPointerErrors);
    CPPUNIT_TEST(testStructureHelpers);
    CPPUNIT_TEST(testCDataWithTerminator);
    CPPUNIT_TEST(testTreeEditing);
    CPPUNIT_TEST(testExternalsNotResolved);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPreparedDocument()
    {
        const QString strDeclaration =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
        const CXmlDocument bare = Prepared();
        CPPUNIT_ASSERT_EQUAL(Std(strDeclaration), Std(bare.GetXml()));
        CPPUNIT_ASSERT_EQUAL(1, bare.GetChildNodes().GetLength());
        CPPUNIT_ASSERT(bare.GetPreserveWhiteSpace());
        CPPUNIT_ASSERT_EQUAL(std::string("XPath"), Std(bare.GetSelectionLanguage()));
        const QString strPath = TempPath("bare.xml");
        bare.Save(strPath);
        CPPUNIT_ASSERT_EQUAL(strDeclaration.toStdString(), ReadBytes(strPath).toStdString());

        const CXmlDocument clients = Prepared(u"clients");
        CPPUNIT_ASSERT_EQUAL(Std(strDeclaration + QStringLiteral("<clients/>\n")), Std(clients.GetXml()));
        CPPUNIT_ASSERT_EQUAL(std::string("clients"), Std(clients.GetDocumentElement().GetNodeName()));

        CPPUNIT_ASSERT_EQUAL(Com::E_POINTER, ErrorCodeOf([] { InitDocumentXML(CXmlDocument()); }));
    }

    void testLatin1RoundTrip()
    {
        const QString strSource = DataPath("latin1.xml");
        CXmlDocument document = Prepared();
        CPPUNIT_ASSERT(document.Load(strSource));
        const CXmlNode root = document.GetDocumentElement();
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Grüße aus Köln")), Std(GetAttributStringXML(root, u"name")));
        const CXmlNode notes = root.SelectSingleNode(u"subproject/notes");
        CPPUNIT_ASSERT(notes.GetFirstChild().GetNodeType() == EXmlNodeType::CData);
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Maßnahmen & <Änderungen>")),
                             Std(notes.GetFirstChild().GetNodeValue()));
        CPPUNIT_ASSERT_EQUAL(std::string("xml"), Std(document.GetFirstChild().GetNodeName()));

        // Unchanged, the file is written back byte for byte: declaration, comment, white
        // space, CDATA and the Latin-1 bytes of the umlauts.
        const QString strCopy = TempPath("latin1-copy.xml");
        document.Save(strCopy);
        CPPUNIT_ASSERT_EQUAL(ReadBytes(strSource).toStdString(), ReadBytes(strCopy).toStdString());

        // A new umlaut and a character Latin-1 lacks (written as a character reference).
        SetAttributStringXML(root, u"owner", QStringLiteral("Jürgen €"));
        document.Save(strCopy);
        const QByteArray bytes = ReadBytes(strCopy);
        CPPUNIT_ASSERT(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
        CPPUNIT_ASSERT(bytes.contains("owner=\"J\xFCrgen &#8364;\""));
        CXmlDocument reloaded = Prepared();
        CPPUNIT_ASSERT(reloaded.Load(strCopy));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Jürgen €")),
                             Std(GetAttributStringXML(reloaded.GetDocumentElement(), u"owner")));
    }

    void testTextKeepsDeclaredEncodingOnSave()
    {
        CXmlDocument document = Prepared();
        CPPUNIT_ASSERT(document.LoadXml(
            QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a b=\"Öl\">Straße</a>")));
        const QByteArray bytes = document.SaveToBytes();
        CPPUNIT_ASSERT_EQUAL(std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a b=\"\xD6l\">Stra\xDF"
                                         "e</a>\n"),
                             bytes.toStdString());
    }

    // Whatever the declared encoding cannot carry is written so that the text loads again
    // with the same content, or the save is refused; never a text that does not load.
    void testSavedInDeclaredEncodingLoadsAgain()
    {
        const QString strOdd = QStringLiteral("\u03a9 \u20ac \U0001F600 ]]> & < \u00d6");
        static const char* const encodings[] = {"ISO-8859-1", "US-ASCII", "windows-1252",
                                                "ISO-8859-2", "UTF-8",    "UTF-16"};
        for (const char* pszEncoding : encodings) {
            CXmlDocument document = Prepared();
            CPPUNIT_ASSERT(document.LoadXml(
                QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><a/>").arg(QString::fromLatin1(pszEncoding))));
            const CXmlNode root = document.GetDocumentElement();
            SetAttributStringXML(root, u"name", strOdd);
            root.AppendChild(document.CreateTextNode(strOdd));
            const CXmlNode notes = root.AppendChild(document.CreateElement(u"notes"));
            notes.AppendChild(document.CreateCDataSection(QStringLiteral("x\u03a9y\u20acz\U0001F600")));
            const std::string strBefore = Std(document.GetXml());
            const QByteArray bytes = document.SaveToBytes();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszEncoding, strBefore, Std(document.GetXml()));
            CXmlDocument reloaded = Prepared();
            CPPUNIT_ASSERT_MESSAGE(pszEncoding, reloaded.LoadBytes(bytes));
            const CXmlNode back = reloaded.GetDocumentElement();
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszEncoding, Std(strOdd), Std(GetAttributStringXML(back, u"name")));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszEncoding, Std(QStringLiteral("x\u03a9y\u20acz\U0001F600")),
                                         Std(back.SelectSingleNode(u"notes").GetText()));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(pszEncoding, Std(strOdd + QStringLiteral("x\u03a9y\u20acz\U0001F600")),
                                         Std(back.GetText()));
        }

        // Names and comments cannot hold character references: refused, not garbled.
        CXmlDocument named = Prepared();
        CPPUNIT_ASSERT(named.LoadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>")));
        named.GetDocumentElement().AppendChild(named.CreateElement(u"\u03a9"));
        CPPUNIT_ASSERT_THROW(named.SaveToBytes(), CXmlError);
        CXmlDocument commented = Prepared();
        CPPUNIT_ASSERT(commented.LoadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a/>")));
        commented.GetDocumentElement().AppendChild(commented.CreateComment(u"\u00fc"));
        CPPUNIT_ASSERT_THROW(commented.SaveToBytes(), CXmlError);

        // An encoding whose text a reader cannot find its way into is refused.
        for (const char* pszEncoding : {"UTF-7", "utf-7"}) {
            CXmlDocument document = Prepared();
            CPPUNIT_ASSERT(document.LoadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><a>x</a>")
                                                .arg(QString::fromLatin1(pszEncoding))));
            CPPUNIT_ASSERT_THROW_MESSAGE(pszEncoding, document.SaveToBytes(), CXmlError);
        }
    }

    void testPrefixedXPathOnDefaultNamespace()
    {
        CXmlDocument document = Prepared();
        CPPUNIT_ASSERT(document.Load(DataPath("msp_default_ns.xml")));
        document.SetSelectionNamespaces(u"xmlns:msp='http://schemas.microsoft.com/project'");
        const CXmlNode root = document.GetDocumentElement();
        const CXmlNodeList resources =
            root.SelectNodes(u"msp:Resources/msp:Resource[ ( msp:Type = '1' or not( msp:Type ) ) and msp:UID > 0 ]");
        CPPUNIT_ASSERT_EQUAL(2, resources.GetLength());
        CPPUNIT_ASSERT_EQUAL(1, GetNodeIntXML(resources.GetItem(0).SelectSingleNode(u"msp:UID"), -1));
        CPPUNIT_ASSERT_EQUAL(3, GetNodeIntXML(resources.GetItem(1).SelectSingleNode(u"msp:UID"), -1));
        CPPUNIT_ASSERT_EQUAL(std::string("msp:Name"),
                             Std(QStringLiteral("msp:") + root.SelectSingleNode(u"msp:Name").GetBaseName()));
        // Unprefixed names match only elements without namespace, as XPath 1.0 says.
        CPPUNIT_ASSERT(root.SelectSingleNode(u"Resources").IsNull());
        // Unions come back in document order.
        const CXmlNodeList mixed = root.SelectNodes(u"msp:Resources/msp:Resource[3]/msp:UID | msp:Name");
        CPPUNIT_ASSERT_EQUAL(std::string("Bau"), Std(mixed.GetItem(0).GetText()));

        SetStandardRateXML(resources.GetItem(0), 17.25);
        CPPUNIT_ASSERT_EQUAL(17.25, GetNodeDoubleXML(resources.GetItem(0).SelectSingleNode(u"msp:StandardRate"), 0.0));
        // An unbound prefix is an error of the expression.
        CPPUNIT_ASSERT_EQUAL(Com::E_FAIL, ErrorCodeOf([&] { root.SelectNodes(u"x:Resources"); }));
        CPPUNIT_ASSERT_EQUAL(Com::E_FAIL, ErrorCodeOf([&] { root.SelectNodes(u"msp:Resources["); }));
        CPPUNIT_ASSERT_EQUAL(Com::E_FAIL, ErrorCodeOf([&] { document.SetSelectionNamespaces(u"xmlns:msp="); }));
    }

    void testMalformedFile()
    {
        const QString strPath = DataPath("malformed.xml");
        CXmlDocument document = Prepared(u"kept");
        CPPUNIT_ASSERT(!document.Load(strPath));
        const CXmlParseError& error = document.GetParseError();
        CPPUNIT_ASSERT(error.IsError());
        CPPUNIT_ASSERT_EQUAL(4, error.nLine);
        CPPUNIT_ASSERT(!error.strReason.isEmpty());
        const QString strExpected =
            QStringLiteral("Load Error:\nFile = ") + strPath + QStringLiteral("\nAt line = 4\n") + error.strReason;
        CPPUNIT_ASSERT_EQUAL(Std(strExpected), Std(error.FormatLoadErrorText(strPath)));
        // A failed load leaves an empty document; the settings stay.
        CPPUNIT_ASSERT(document.GetDocumentElement().IsNull());
        CPPUNIT_ASSERT(document.GetPreserveWhiteSpace());

        CPPUNIT_ASSERT(!document.Load(TempPath("missing.xml")));
        CPPUNIT_ASSERT(document.GetParseError().IsError());
        CPPUNIT_ASSERT(document.LoadXml(u"<ok/>"));
        CPPUNIT_ASSERT(!document.GetParseError().IsError());

        const CXmlError pointer(Com::E_POINTER, QStringLiteral("No node"), QStringLiteral("libxml2"));
        CPPUNIT_ASSERT_EQUAL(std::string("Load Error:\nFile = a.xml\nCode = 80004003\nCode meaning = Invalid "
                                         "pointer\nSource = libxml2\nError Description = No node"),
                             Std(pointer.FormatLoadErrorText(QStringLiteral("a.xml"))));
    }

    void testIsReferenceFile()
    {
        struct SCase {
            const char* pszName;
            QString strPath;
            bool bExpected;
        };
        const SCase cases[] = {
            {"capital root", DataPath("pool_upper.xml"), true},
            {"other root", DataPath("other_root.xml"), false},
            {"syntax error", DataPath("malformed.xml"), false},
            {"missing file", TempPath("no-such-pool.xml"), false},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.bExpected, IsReferenceFile(c.strPath));
    }

    void testAttributeReaders()
    {
        const CXmlDocument document =
            Parsed("<e empty=\"\" abc=\"abc\" tail=\"12abc\" neg=\" -7\" big=\"9007199254740993\" huge=\"99999999999\""
                   " t1=\"-1\" t2=\"1\" f1=\"0\" f2=\"true\" d1=\"2.5\" d2=\" -1e3x\" d3=\"1,5\""
                   " day=\"2024-03-01\" stamp=\"2024-03-01T08:30:00\" badday=\"2024-13-01\""
                   " trail=\"value  \" lead=\"  value\" file_size=\"4096\" rgb_color=\"16777215\"/>");
        const CXmlNode e = document.GetDocumentElement();
        struct SIntCase {
            const char* pszName;
            const char16_t* pszAttribute;
            int64_t nResult;
            int64_t nExpected;
        };
        const SIntCase intCases[] = {
            {"missing", u"none", GetAttributIntXML(e, u"none", 42), 42},
            {"empty", u"empty", GetAttributIntXML(e, u"empty", 42), 0},
            {"letters", u"abc", GetAttributIntXML(e, u"abc", 42), 0},
            {"digits then letters", u"tail", GetAttributIntXML(e, u"tail", 42), 12},
            {"blank and sign", u"neg", GetAttributIntXML(e, u"neg", 42), -7},
            {"32-bit saturates", u"huge", GetAttributIntXML(e, u"huge", 42), INT32_MAX},
            {"64-bit", u"big", GetAttributInt64XML(e, u"big", 0), 9007199254740993},
            {"64-bit missing", u"none", GetAttributInt64XML(e, u"none", -5), -5},
            {"file size", u"file_size", GetAttributFileSizeXML(e), 4096},
            {"colour", u"rgb_color", GetAttributColorXML(e), 16777215},
            {"bool -1", u"t1", GetAttributBoolXML(e, u"t1", false), 1},
            {"bool 1", u"t2", GetAttributBoolXML(e, u"t2", false), 1},
            {"bool 0", u"f1", GetAttributBoolXML(e, u"f1", true), 0},
            {"bool true", u"f2", GetAttributBoolXML(e, u"f2", true), 0},
            {"bool empty", u"empty", GetAttributBoolXML(e, u"empty", true), 0},
            {"bool missing", u"none", GetAttributBoolXML(e, u"none", true), 1},
            {"date", u"day", GetAttributDateXML(e, u"day", -1), 1709251200},
            {"date empty", u"empty", GetAttributDateXML(e, u"empty", -1), -1},
            {"date missing", u"none", GetAttributDateXML(e, u"none", -1), -1},
            {"date malformed", u"badday", GetAttributDateXML(e, u"badday", -1), 0},
            {"date-time", u"stamp", GetAttributDateTimeXML(e, u"stamp", -1), 1709281800},
            {"date-time empty", u"empty", GetAttributDateTimeXML(e, u"empty", -1), -1},
        };
        for (const SIntCase& c : intCases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nExpected, c.nResult);

        struct SDoubleCase {
            const char* pszName;
            double dResult;
            double dExpected;
        };
        const SDoubleCase doubleCases[] = {
            {"decimal", GetAttributDoubleXML(e, u"d1", 9.0), 2.5},
            {"exponent with tail", GetAttributDoubleXML(e, u"d2", 9.0), -1000.0},
            {"comma stops", GetAttributDoubleXML(e, u"d3", 9.0), 1.0},
            {"empty", GetAttributDoubleXML(e, u"empty", 9.0), 0.0},
            {"letters", GetAttributDoubleXML(e, u"abc", 9.0), 0.0},
            {"missing", GetAttributDoubleXML(e, u"none", 9.0), 9.0},
        };
        for (const SDoubleCase& c : doubleCases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.dExpected, c.dResult);

        CPPUNIT_ASSERT_EQUAL(std::string("value"), Std(GetAttributStringXML(e, u"trail")));
        CPPUNIT_ASSERT_EQUAL(std::string("  value"), Std(GetAttributStringXML(e, u"lead")));
        CPPUNIT_ASSERT_EQUAL(std::string("fallback"),
                             Std(GetAttributStringXML(e, u"none", QStringLiteral("fallback"))));
        CPPUNIT_ASSERT(HasAttributXML(e, u"empty"));
        CPPUNIT_ASSERT(!HasAttributXML(e, u"none"));
    }

    void testComposedNodeText()
    {
        const CXmlDocument document =
            Parsed("<r><a>first <![CDATA[second]]></a><b><empty/>x</b>"
                   "<c>\n  <p>one  </p>\n  <p>two\r\n</p>\n</c><d>\t<p>y</p></d><e>  lead  </e><f>a \n</f>"
                   "<g><p>z</p><!--note--></g><h/></r>");
        const CXmlNode r = document.GetDocumentElement();
        struct SCase {
            const char* pszName;
            const char16_t* pszXPath;
            const char* pszExpected;
        };
        const SCase cases[] = {
            {"text and CDATA", u"a", "first\r\nsecond"},
            {"empty element first", u"b", "x"},
            {"white space between elements", u"c", "one\r\ntwo"},
            {"tab survives with its line break", u"d", "\t\r\ny"},
            {"leaf text unchanged", u"e/text()", "  lead  "},
            {"trailing blanks of element", u"e", "  lead"},
            {"blank before line break", u"f", "a "},
            {"comment counts", u"g", "z\r\nnote"},
            {"empty element", u"h", ""},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected),
                                         Std(GetNodeStringXML(r.SelectSingleNode(c.pszXPath))));
        CPPUNIT_ASSERT_EQUAL(std::string("default"),
                             Std(GetNodeStringXML(r.SelectSingleNode(u"none"), QStringLiteral("default"))));
        CPPUNIT_ASSERT_EQUAL(7, GetNodeIntXML(r.SelectSingleNode(u"none"), 7));
        CPPUNIT_ASSERT_EQUAL(0, GetNodeIntOrZeroXML(r.SelectSingleNode(u"none")));
        CPPUNIT_ASSERT_EQUAL(int64_t(0), GetNodeTimeXML(r.SelectSingleNode(u"h")));
    }

    void testAttributeWriters()
    {
        CXmlDocument document = Prepared(u"portfolios");
        CXmlNode root = document.GetDocumentElement();
        CXmlNode e = root.AppendChild(document.CreateElement(u"portfolio"));
        SetAttributIntOrEmptyXML(e, u"zero_empty", 0, true);
        SetAttributIntOrEmptyXML(e, u"zero", 0, false);
        SetAttributIntOrEmptyXML(e, u"seven", 7, true);
        SetAttributBoolXML(e, u"combined", true);
        SetAttributBoolXML(e, u"locked", false);
        SetAttributBoolFromIntXML(e, u"from_int", 5);
        SetAttributInt64XML(e, u"id", int64_t(32503680000));
        SetAttributIntXML(e, u"count", -12);
        SetAttributStringXML(e, u"name", QStringLiteral("two") + QChar(0x1E) + QStringLiteral("words"));
        SetAttributStringXML(e, u"tabbed", QStringLiteral("a\tb"));
        SetAttributStringXML(e, u"control", QStringLiteral("a") + QChar(0x01) + QStringLiteral("b"));
        SetAttributStringXML(e, u"markup", QStringLiteral("<&\"'>\n"));
        struct SCase {
            const char* pszName;
            const char16_t* pszAttribute;
            QString strExpected;
        };
        const SCase cases[] = {
            {"empty when zero", u"zero_empty", QString()},
            {"zero kept", u"zero", QStringLiteral("0")},
            {"non-zero with flag", u"seven", QStringLiteral("7")},
            {"true", u"combined", QStringLiteral("-1")},
            {"false", u"locked", QStringLiteral("0")},
            {"bool from int", u"from_int", QStringLiteral("-1")},
            {"64-bit", u"id", QStringLiteral("32503680000")},
            {"negative", u"count", QStringLiteral("-12")},
            {"U+001E removed", u"name", QStringLiteral("twowords")},
            {"tab kept", u"tabbed", QStringLiteral("a\tb")},
            {"character XML cannot carry dropped", u"control", QStringLiteral("ab")},
            {"markup characters", u"markup", QStringLiteral("<&\"'>\n")},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.strExpected), Std(e.GetAttribute(c.pszAttribute)));

        // The server client selects combined portfolios by comparing with the text -1.
        CPPUNIT_ASSERT_EQUAL(1, root.SelectNodes(u"portfolio[@combined = '-1']").GetLength());

        for (double dValue : {0.1, 1.0 / 3.0, -2.5, 1e300, 123456789.125, 5e-324}) {
            SetAttributDoubleXML(e, u"cost", dValue);
            CPPUNIT_ASSERT_MESSAGE(Std(e.GetAttribute(u"cost")), !e.GetAttribute(u"cost").contains(QLatin1Char(',')));
            CPPUNIT_ASSERT_EQUAL(dValue, GetAttributDoubleXML(e, u"cost", 0.0));
        }
        UpdateAttributDoubleXML(e, u"cost", 0.75);
        CPPUNIT_ASSERT_EQUAL(std::string("0.75"), Std(e.GetAttribute(u"cost")));
        UpdateAttributIntXML(e, u"count", 3);
        CPPUNIT_ASSERT_EQUAL(3, GetAttributIntXML(e, u"count", 0));
        UpdateAttributStringXML(e, u"name", QStringLiteral("x") + QChar(0x1D) + QChar(0x1F) + QStringLiteral("y"));
        CPPUNIT_ASSERT_EQUAL(std::string("xy"), Std(GetAttributStringXML(e, u"name")));

        // Everything survives a save and a load.
        CXmlDocument reloaded = Prepared();
        CPPUNIT_ASSERT(reloaded.LoadBytes(document.SaveToBytes()));
        const CXmlNode copy = reloaded.SelectSingleNode(u"portfolios/portfolio");
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(e.GetAttribute(c.pszAttribute)),
                                         Std(copy.GetAttribute(c.pszAttribute)));
    }

    // The characters decoders treat specially, in attributes and element texts: every reader
    // gives back what the writer stored, before and after a save and a load, and a second
    // save gives the same bytes.
    void testSpecialCharactersReadBackAsWritten()
    {
        const QChar bom(0xFEFF);
        const struct {
            const char* pszName;
            QString strWritten;
            QString strStored;
        } cases[] = {
            {"U+FEFF first", bom + QStringLiteral("Plan"), bom + QStringLiteral("Plan")},
            {"U+FEFF inside", QStringLiteral("Pl") + bom + QStringLiteral("an"),
             QStringLiteral("Pl") + bom + QStringLiteral("an")},
            {"U+FEFF alone", QString(bom), QString(bom)},
            {"U+FEFF twice first", QString(2, bom) + QStringLiteral("x"), QString(2, bom) + QStringLiteral("x")},
            {"U+FFFE left out", QString(QChar(0xFFFE)) + QStringLiteral("a"), QStringLiteral("a")},
            {"NUL left out", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("ab")},
            {"lone high surrogate as ?", QString(QChar(0xD800)) + QStringLiteral("x"), QStringLiteral("?x")},
            {"lone low surrogate as ?", QStringLiteral("x") + QChar(0xDC00), QStringLiteral("x?")},
            {"pair kept", QString::fromUtf16(u"\U0001F600"), QString::fromUtf16(u"\U0001F600")},
        };
        CXmlDocument document = Prepared(u"pool");
        CXmlNode root = document.GetDocumentElement();
        for (size_t n = 0; n < std::size(cases); ++n) {
            CXmlNode e = root.AppendChild(document.CreateElement(u"record"));
            SetAttributStringXML(e, u"name", cases[n].strWritten);
            e.SetText(cases[n].strWritten);
        }
        const auto fnCheck = [&](const CXmlDocument& doc, const std::string& strWhen) {
            const CXmlNodeList records = doc.SelectNodes(u"pool/record");
            CPPUNIT_ASSERT_EQUAL(int(std::size(cases)), records.GetLength());
            for (size_t n = 0; n < std::size(cases); ++n) {
                const std::string strCase = strWhen + ": " + cases[n].pszName;
                const CXmlNode e = records.GetItem(int(n));
                const std::string strStored = Std(cases[n].strStored);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strStored, Std(e.GetAttribute(u"name")));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strStored, Std(GetAttributStringXML(e, u"name")));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strStored, Std(e.GetText()));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strStored, Std(GetNodeStringXML(e)));
            }
        };
        fnCheck(document, "written");
        const QByteArray bytes = document.SaveToBytes();
        CXmlDocument reloaded = Prepared();
        CPPUNIT_ASSERT(reloaded.LoadBytes(bytes));
        fnCheck(reloaded, "read back");
        CPPUNIT_ASSERT(bytes == reloaded.SaveToBytes());
    }

    void testChildWriters()
    {
        CXmlDocument document =
            Parsed("<Project><Duration>old<b/></Duration><Start/><Time/><Count/><Big/><Name/></Project>");
        const CXmlNode root = document.GetDocumentElement();
        struct SDurationCase {
            const char* pszName;
            int64_t nSeconds;
            const char* pszExpected;
        };
        const SDurationCase durations[] = {
            {"zero", 0, "PT0H0M0S"},
            {"one hour", 3600, "PT1H0M0S"},
            {"hours past a day", 93784, "PT26H3M4S"},
            {"negative", -90, "PT0H-1M-30S"},
        };
        for (const SDurationCase& c : durations) {
            SetChildDurationXML(root, u"Duration", c.nSeconds);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszExpected),
                                         Std(GetNodeStringXML(root.SelectSingleNode(u"Duration"))));
        }
        CPPUNIT_ASSERT_EQUAL(1, root.SelectSingleNode(u"Duration").GetChildNodes().GetLength());

        SetChildDateTimeXML(root, u"Start", 1709281800);
        CPPUNIT_ASSERT_EQUAL(std::string("2024-03-01T08:30:00"),
                             Std(GetNodeStringXML(root.SelectSingleNode(u"Start"))));
        CPPUNIT_ASSERT_EQUAL(int64_t(1709281800), GetNodeDateTimeXML(root.SelectSingleNode(u"Start"), 0));
        SetChildTimeXML(root, u"Time", 1709281800 + 45);
        CPPUNIT_ASSERT_EQUAL(std::string("08:30:45"), Std(GetNodeStringXML(root.SelectSingleNode(u"Time"))));
        CPPUNIT_ASSERT_EQUAL(int64_t(30645), GetNodeTimeXML(root.SelectSingleNode(u"Time")));
        SetChildIntXML(root, u"Count", -42);
        CPPUNIT_ASSERT_EQUAL(-42, GetNodeIntXML(root.SelectSingleNode(u"Count"), 0));
        SetChildInt64XML(root, u"Big", int64_t(1) << 40);
        CPPUNIT_ASSERT_EQUAL(int64_t(1) << 40, GetNodeInt64XML(root.SelectSingleNode(u"Big"), 0));
        SetChildStringXML(root, u"Name", QStringLiteral("A") + QChar(0x1F) + QStringLiteral(" & B"));
        CPPUNIT_ASSERT_EQUAL(std::string("<Name>A &amp; B</Name>"), Std(root.SelectSingleNode(u"Name").GetXml()));

        // Nothing selected: the pointer error, and the document stays as it was.
        const QString strBefore = document.GetXml();
        CPPUNIT_ASSERT_EQUAL(Com::E_POINTER, ErrorCodeOf([&] { SetChildIntXML(root, u"Missing", 1); }));
        document.SetSelectionNamespaces(u"xmlns:msp='http://schemas.microsoft.com/project'");
        CPPUNIT_ASSERT_EQUAL(Com::E_POINTER, ErrorCodeOf([&] { SetStandardRateXML(root, 1.0); }));
        CPPUNIT_ASSERT_EQUAL(Std(strBefore), Std(document.GetXml()));
    }

    void testPointerErrors()
    {
        CXmlDocument document = Parsed("<r a=\"1\">text</r>");
        const CXmlNode root = document.GetDocumentElement();
        const CXmlNode text = root.GetFirstChild();
        struct SCase {
            const char* pszName;
            std::function<void()> action;
        };
        const SCase cases[] = {
            {"reader on empty element", [] { GetAttributIntXML(CXmlNode(), u"a", 0); }},
            {"string reader on empty element", [] { GetAttributStringXML(CXmlNode(), u"a"); }},
            {"writer on empty element", [] { SetAttributStringXML(CXmlNode(), u"a", u"x"); }},
            {"reader on a text node", [&] { GetAttributIntXML(text, u"a", 0); }},
            {"updater of a missing attribute", [&] { UpdateAttributStringXML(root, u"b", u"x"); }},
            {"int updater of a missing attribute", [&] { UpdateAttributIntXML(root, u"b", 1); }},
            {"child writer on empty node", [] { SetChildStringXML(CXmlNode(), u"x", u"y"); }},
            {"selection on empty node", [] { CXmlNode().SelectNodes(u"x"); }},
            {"empty document", [] { CXmlDocument().GetXml(); }},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Com::E_POINTER, ErrorCodeOf(c.action));
        CPPUNIT_ASSERT(!root.HasAttribute(u"b"));
        CPPUNIT_ASSERT_EQUAL(7, GetNodeIntXML(CXmlNode(), 7));
    }

    void testStructureHelpers()
    {
        CXmlDocument document = Parsed("<r><mixed id=\"5\">text<a/><!--c--><?pi "
                                       "data?>tail</mixed><list><x/><x><x/></x><y/></list><keep k=\"1\"/></r>");
        const CXmlNode root = document.GetDocumentElement();
        const QString strBefore = document.GetXml();
        CPPUNIT_ASSERT(ClearChildNodesXML(root, u"nothing"));
        CPPUNIT_ASSERT(RemoveNodesXML(root, u"nothing"));
        CPPUNIT_ASSERT(ClearChildNodesXML(root, u"mixed/@id"));
        CPPUNIT_ASSERT_EQUAL(Std(strBefore), Std(document.GetXml()));

        CPPUNIT_ASSERT(ClearChildNodesXML(root, u"mixed"));
        CPPUNIT_ASSERT_EQUAL(std::string("<mixed id=\"5\"/>"), Std(root.SelectSingleNode(u"mixed").GetXml()));

        CPPUNIT_ASSERT_EQUAL(3, root.SelectNodes(u"list//x").GetLength());
        CPPUNIT_ASSERT(RemoveNodesXML(root, u"list//x"));
        CPPUNIT_ASSERT_EQUAL(std::string("<list><y/></list>"), Std(root.SelectSingleNode(u"list").GetXml()));

        // A match that is not an element ends the walk; what was removed stays removed.
        CPPUNIT_ASSERT_EQUAL(Com::E_POINTER, ErrorCodeOf([&] { RemoveNodesXML(root, u"list/y | keep/@k"); }));
        CPPUNIT_ASSERT(root.SelectSingleNode(u"list/y").IsNull());
    }

    void testCDataWithTerminator()
    {
        CXmlDocument document = Prepared(u"task");
        CXmlNode notes = document.GetDocumentElement().AppendChild(document.CreateElement(u"notes"));
        const QString strNotes = QStringLiteral("if (a[b[0]]>1) ]]> done]]>");
        notes.AppendChild(document.CreateCDataSection(strNotes));
        const QString strPath = TempPath("cdata.xml");
        document.Save(strPath);

        CXmlDocument reloaded = Prepared();
        CPPUNIT_ASSERT_MESSAGE(Std(reloaded.GetParseError().strReason), reloaded.Load(strPath));
        const CXmlNode first = reloaded.SelectSingleNode(u"task/notes").GetFirstChild();
        CPPUNIT_ASSERT(first.GetNodeType() == EXmlNodeType::CData);
        CPPUNIT_ASSERT_EQUAL(Std(strNotes), Std(GetCDataTextXML(first)));
        CPPUNIT_ASSERT_EQUAL(Std(strNotes), Std(reloaded.SelectSingleNode(u"task/notes").GetText()));
    }

    void testTreeEditing()
    {
        CXmlDocument document = Parsed("<r><a>1</a><b>2</b></r>");
        CXmlNode root = document.GetDocumentElement();
        // A removed node stays usable and can go elsewhere; adjacent texts are not merged.
        const CXmlNode a = root.RemoveChild(root.SelectSingleNode(u"a"));
        root.AppendChild(a);
        root.SelectSingleNode(u"b").AppendChild(document.CreateTextNode(u"3"));
        CPPUNIT_ASSERT_EQUAL(std::string("<r><b>23</b><a>1</a></r>"), Std(root.GetXml()));
        CPPUNIT_ASSERT_EQUAL(2, root.SelectSingleNode(u"b").GetChildNodes().GetLength());
        CPPUNIT_ASSERT_EQUAL(Com::E_FAIL,
                             ErrorCodeOf([&] { document.AppendChild(document.CreateElement(u"second")); }));
        CPPUNIT_ASSERT_EQUAL(Com::E_FAIL, ErrorCodeOf([&] { a.GetFirstChild().AppendChild(root); }));
        CPPUNIT_ASSERT_EQUAL(Com::E_FAIL, ErrorCodeOf([&] { a.AppendChild(root); }));
        CPPUNIT_ASSERT_EQUAL(Com::E_FAIL, ErrorCodeOf([&] { document.CreateElement(u"bad name"); }));

        // Copies from another document; namespace declarations are not repeated below an
        // element that already makes them.
        CXmlDocument other = Parsed("<m:Project xmlns:m=\"urn:p\"><m:Task><m:UID>1</m:UID></m:Task></m:Project>");
        other.SetSelectionNamespaces(u"xmlns:m='urn:p'");
        const CXmlNode prototype = other.SelectSingleNode(u"m:Project/m:Task");
        CXmlNode project = other.GetDocumentElement();
        project.AppendChild(prototype.CloneNode(true));
        CPPUNIT_ASSERT_EQUAL(
            std::string(
                "<m:Project "
                "xmlns:m=\"urn:p\"><m:Task><m:UID>1</m:UID></m:Task><m:Task><m:UID>1</m:UID></m:Task></m:Project>"),
            Std(project.GetXml()));
        project.AppendChild(other.CreateElementNS(u"urn:p", u"m:Resource"));
        CPPUNIT_ASSERT_EQUAL(3, project.SelectNodes(u"m:*").GetLength());
        CPPUNIT_ASSERT(!project.GetXml().contains(QStringLiteral("<m:Resource xmlns")));
        const CXmlNode imported = root.AppendChild(prototype);
        CPPUNIT_ASSERT_EQUAL(std::string("urn:p"), Std(imported.GetNamespaceUri()));
        CPPUNIT_ASSERT_EQUAL(2, other.SelectNodes(u"m:Project/m:Task").GetLength());
        CPPUNIT_ASSERT(
            document.GetXml().contains(QStringLiteral("<m:Task xmlns:m=\"urn:p\"><m:UID>1</m:UID></m:Task>")));
    }

    void testExternalsNotResolved()
    {
        const QString strSecret = TempPath("external.txt");
        QFile file(strSecret);
        CPPUNIT_ASSERT(file.open(QIODevice::WriteOnly));
        file.write("classified");
        file.close();
        const QString strXml =
            QStringLiteral("<!DOCTYPE r [<!ENTITY x SYSTEM \"file://") + strSecret + QStringLiteral("\">]><r>&x;</r>");
        // The declaration alone refuses the document; nothing is fetched.
        CXmlDocument document = Prepared();
        CPPUNIT_ASSERT(!document.LoadXml(strXml));
        CPPUNIT_ASSERT_EQUAL(1, document.GetParseError().nLine);
        CPPUNIT_ASSERT(document.GetParseError().strReason.contains(QStringLiteral("\"x\"")));
        CPPUNIT_ASSERT(!document.GetXml().contains(QStringLiteral("classified")));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CXmlTest, "Foundation");
