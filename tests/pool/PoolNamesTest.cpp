#include "tests/PoolCacheFixture.h"

#include "BaseCalss/pool/PoolTexts.h"
#include "foundation/XmlHelpers.h"

#include <cppunit/extensions/HelperMacros.h>

namespace
{
std::string Std(const QString& str)
{
    return str.toStdString();
}
} // namespace

class CPoolNamesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPoolNamesTest);
    CPPUNIT_TEST(testFormatResourceId);
    CPPUNIT_TEST(testResourceNames);
    CPPUNIT_TEST(testNamesAreCachedPerForm);
    CPPUNIT_TEST(testGroupAndNameTrimBlanksOnly);
    CPPUNIT_TEST(testCalendarName);
    CPPUNIT_TEST(testGroupPersonAndLabel);
    CPPUNIT_TEST(testCostRangeText);
    CPPUNIT_TEST(testBuildPoolSearchXPath);
    CPPUNIT_TEST(testQuoteXPathLiteral);
    CPPUNIT_TEST(testQuotedLiteralSelectsStoredValue);
    CPPUNIT_TEST_SUITE_END();

public:
    void testFormatResourceId()
    {
        struct SCase {
            int nId;
            int nBase;
            const char* pszText;
        };
        static const SCase cases[] = {
            {-1, 1000, "?"},         {1000, 1000, "1000"},     {1001, 1000, "1.001"}, {1234, 1000, "1.234"},
            {12345, 1000, "12.345"}, {10001, 10000, "1.0001"}, {1101, 100, "11.01"},  {11002, 1000, "11.002"},
            {55, 100, "55"},         {1101, 0, "1101"},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(c.nId) + "/" + std::to_string(c.nBase), std::string(c.pszText),
                                         Std(FormatResourceId(c.nId, c.nBase)));
    }

    void testResourceNames()
    {
        auto pPool = LoadPoolCacheFixture();
        struct SCase {
            const char* pszName;
            int nType;
            int nId;
            int bWithId;
            int bWithRole;
            const char* pszText;
        };
        static const SCase cases[] = {
            {"employee with id and role", 2, 1101, 1, 1, "11.01 X, Y (11.002 Engineer)"},
            {"employee with role", 2, 1101, 0, 1, "X, Y (Engineer)"},
            {"employee plain", 2, 1101, 0, 0, "X, Y"},
            {"employee without role reference", 2, 1201, 0, 1, "Müller, Anna"},
            {"person with last name only", 2, 1301, 0, 0, "Brown"},
            {"role with rang", 0, 11001, 1, 0, "11.001 Engineer - Senior"},
            {"team", 1, 11001, 0, 0, "Assembly - Team A"},
            {"team without item name", 1, 11002, 0, 0, "Assembly"},
            {"material", 3, 11001, 0, 0, "Steel - Beam"},
            {"machine with role", 5, 1101, 0, 1, "Liebherr LTM (Crane - Mobile)"},
            {"category without group name", 6, 1101, 0, 0, "Internal"},
            {"status", 7, 1101, 1, 0, "11.01 Open Planned"},
            {"customer", 8, 1101, 0, 0, "ACME Jane Doe"},
            {"unknown id", 2, 4711, 1, 1, ""},
            {"no id", 1, -1, 1, 0, ""},
            {"kind outside the pool", 9, 1101, 0, 0, ""},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszText),
                                         Std(pPool->GetResourceName(c.nType, c.nId, c.bWithId, c.bWithRole)));
    }

    // Status and customer texts: group name, a blank, the item's name; blanks at both ends go,
    // other white space stays.
    void testGroupAndNameTrimBlanksOnly()
    {
        struct SCase {
            const char* pszName;
            int nType;
            int nBase;
            const char16_t* pszGroup;
            const char16_t* pszItem;
            const char16_t* pszText;
        };
        static const SCase cases[] = {
            {"blanks outside", 7, 0, u"  Open", u"Planned  ", u"Open Planned"},
            {"no group name", 7, 0, u"", u"Planned", u"Planned"},
            {"no item name", 7, 0, u"Open", u"", u"Open"},
            {"neither, with id", 7, 100, u"", u"", u"11.01"},
            {"tab before the group name", 7, 0, u"\tOpen", u"Planned", u"\tOpen Planned"},
            {"tab after the name", 7, 0, u"Open", u"Planned\t", u"Open Planned\t"},
            {"line break before the firm, no contact", 8, 0, u"\nACME", u"", u"\nACME"},
            {"tab before the contact, no firm", 8, 0, u"", u"\tJane", u"\tJane"},
        };
        for (const SCase& c : cases) {
            auto pPool = LoadPoolCacheFixture();
            const CXmlNode item = pPool->GetNodeResource(c.nType, 1101);
            SetAttributStringXML(item.GetParentNode(), u"name", c.pszGroup);
            SetAttributStringXML(item, c.nType == 8 ? u"contact_person" : u"name", c.pszItem);
            const QString strText =
                c.nType == 8 ? FormatCustomerText(item, c.nBase) : FormatCategoryOrStatusText(item, c.nBase);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(QString::fromUtf16(c.pszText)), Std(strText));
        }
    }

    void testNamesAreCachedPerForm()
    {
        auto pPool = LoadPoolCacheFixture();
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Assembly - Team A")), Std(pPool->GetResourceName(1, 11001, 0, 0)));
        UpdateAttributStringXML(pPool->GetNodeResource(1, 11001), u"name", u"Team Z");
        // The old text stays in the form asked before; a new form reads the document.
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Assembly - Team A")), Std(pPool->GetResourceName(1, 11001, 0, 0)));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("11.001 Assembly - Team Z")),
                             Std(pPool->GetResourceName(1, 11001, 1, 0)));
        pPool->BuildCaches();
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Assembly - Team Z")), Std(pPool->GetResourceName(1, 11001, 0, 0)));
    }

    void testCalendarName()
    {
        auto pPool = LoadPoolCacheFixture();
        const QString strName = pPool->GetCalendarName(1);
        CPPUNIT_ASSERT_MESSAGE(Std(strName), strName.startsWith(QStringLiteral("1 Standard ")));
        CPPUNIT_ASSERT_MESSAGE(Std(strName), strName.contains(QStringLiteral("40")));
        CPPUNIT_ASSERT_MESSAGE(Std(pPool->GetCalendarName(3)),
                               pPool->GetCalendarName(3).contains(QStringLiteral("40.25")));
        CPPUNIT_ASSERT(pPool->GetCalendarName(-1).isEmpty());
        CPPUNIT_ASSERT(pPool->GetCalendarName(42).isEmpty());
    }

    void testGroupPersonAndLabel()
    {
        auto pPool = LoadPoolCacheFixture();
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("X, Y")), Std(pPool->GetResourceGroupName(2, 1102)));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Assembly")), Std(pPool->GetResourceGroupName(1, 11003)));
        CPPUNIT_ASSERT(pPool->GetResourceGroupName(3, 4711).isEmpty());
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Müller, Anna")), Std(pPool->GetEmployeePersonName(2, 1201)));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("X, Y ( 11.002 Engineer )")),
                             Std(pPool->GetNodeEmployeeLabel(pPool->GetNodeResource(2, 1101), 1)));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("Müller, Anna")),
                             Std(pPool->GetNodeEmployeeLabel(pPool->GetNodeResource(2, 1201), 1)));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("X, Y")),
                             Std(pPool->GetNodeEmployeeLabel(pPool->GetNodeResource(2, 1101), 0)));
    }

    void testCostRangeText()
    {
        auto pPool = LoadPoolCacheFixture();
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("50.00 - 55.00")),
                             Std(pPool->GetCostRangeText(3, 11001, July2024(1), July2024(31))));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("50.00")),
                             Std(pPool->GetCostRangeText(3, 11001, July2024(1), July2024(10))));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("0.00")),
                             Std(pPool->GetCostRangeText(3, 4711, July2024(1), July2024(10))));
    }

    void testBuildPoolSearchXPath()
    {
        const QList<int> ids = {101, 102};
        const QList<int> none;
        struct SCase {
            const char* pszName;
            int nKind;
            QString strSearch;
            QString strExtra;
            const QList<int>* pIds;
            QString strExpected;
        };
        const SCase cases[] = {
            {"two words", 2, QStringLiteral("Mül'ler  ba"), QString(), nullptr,
             QStringLiteral(
                 "employees/employee_group/employee[ contains( @search, ' müller' ) and contains( @search, ' ba' ) ]")},
            {"bare path", 2, QString(), QString(), nullptr, QStringLiteral("employees/employee_group/employee")},
            {"capital umlaut kept", 0, QStringLiteral("ÜBER"), QString(), nullptr,
             QStringLiteral("employee_roles/employee_role_group/employee_role[ contains( @search, ' Über' ) ]")},
            {"extra alone", 1, QString(), QStringLiteral("@id>1"), nullptr,
             QStringLiteral("teams/team_group/team[ @id>1 ]")},
            {"search and extra", 1, QStringLiteral("a"), QStringLiteral("@id>1"), nullptr,
             QStringLiteral("teams/team_group/team[ ( contains( @search, ' a' ) ) and ( @id>1 ) ]")},
            {"used ids", 2, QStringLiteral(".."), QString(), &ids,
             QStringLiteral("employees/employee_group/employee[ @id='101' or @id='102' ]")},
            {"used ids and a word", 2, QStringLiteral(".. ba"), QString(), &ids,
             QStringLiteral(
                 "employees/employee_group/employee[ ( @id='101' or @id='102' ) and contains( @search, ' ba' ) ]")},
            {"no used ids", 2, QStringLiteral(".."), QString(), &none,
             QStringLiteral("employees/employee_group/employee[ false() ]")},
            {"dots without project", 2, QStringLiteral(".."), QString(), nullptr,
             QStringLiteral("employees/employee_group/employee[ contains( @search, ' ..' ) ]")},
        };
        for (const SCase& c : cases)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, Std(c.strExpected),
                                         Std(BuildPoolSearchXPath(c.nKind, c.strSearch, c.strExtra, c.pIds)));
    }

    void testQuoteXPathLiteral()
    {
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("'a\"b'")), Std(QuoteXPathLiteral(u"a\"b")));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("\"it's\"")), Std(QuoteXPathLiteral(u"it's")));
        CPPUNIT_ASSERT_EQUAL(Std(QStringLiteral("concat('a', \"'\", '\"b')")), Std(QuoteXPathLiteral(u"a'\"b")));
    }

    // Each value, stored as an attribute, is found by its quoted literal, in the document
    // and in the same document saved and read again; its neighbours are not.
    void testQuotedLiteralSelectsStoredValue()
    {
        static const char16_t szNul[] = {u'a', 0, u'b'};
        static const char16_t szNulQuotes[] = {u'\'', 0, u'"', u'x', 0};
        static const char16_t szNulOnly[] = {0};
        const struct {
            const char* pszName;
            QString strValue;
        } cases[] = {
            {"plain", QStringLiteral("Berlin")},
            {"apostrophe", QStringLiteral("it's")},
            {"double quote", QStringLiteral("5\" pipe")},
            {"both kinds", QStringLiteral("a'\"b")},
            {"both kinds at the ends", QStringLiteral("'\"'\"")},
            {"apostrophes in a row", QStringLiteral("''x''")},
            {"nul", QString::fromUtf16(szNul, 3)},
            {"nul between quotes of both kinds", QString::fromUtf16(szNulQuotes, 5)},
            {"nul alone", QString::fromUtf16(szNulOnly, 1)},
            {"other control characters", QStringLiteral("x\x01y\x1Fz'")},
            {"non-characters", QString::fromUtf16(u"a\uFFFEb\uFFFF\"'")},
            {"tab and line end", QStringLiteral("a\tb\nc")},
            {"brackets and operators", QStringLiteral("] | //*[1] or '1'='1")},
        };
        CXmlDocument document = CXmlDocument::Create();
        InitDocumentXML(document, u"items");
        const CXmlNode root = document.GetDocumentElement();
        for (const auto& c : cases) {
            const CXmlNode item = document.CreateElement(u"item");
            item.SetAttribute(u"name", c.strValue);
            root.AppendChild(item);
        }
        CXmlDocument reloaded = CXmlDocument::Create();
        InitDocumentXML(reloaded);
        CPPUNIT_ASSERT(reloaded.LoadBytes(document.SaveToBytes()));
        for (const CXmlDocument& doc : {document, reloaded}) {
            const CXmlNodeList items = doc.GetDocumentElement().SelectNodes(u"item");
            CPPUNIT_ASSERT_EQUAL(int(std::size(cases)), items.GetLength());
            for (int i = 0; i < int(std::size(cases)); ++i) {
                const QString strXPath = QStringLiteral("item[ @name = %1 ]").arg(QuoteXPathLiteral(cases[i].strValue));
                CXmlNodeList found;
                try {
                    found = doc.GetDocumentElement().SelectNodes(strXPath);
                } catch (const CXmlError& error) {
                    CPPUNIT_FAIL(std::string(cases[i].pszName) + ": " + Std(error.GetDescription()));
                }
                CPPUNIT_ASSERT_EQUAL_MESSAGE(cases[i].pszName, 1, found.GetLength());
                CPPUNIT_ASSERT_MESSAGE(cases[i].pszName, found.GetItem(0).GetRaw() == items.GetItem(i).GetRaw());
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPoolNamesTest, "Pool");
