#include "server/PayloadReaders.h"

#include "foundation/XmlHelpers.h"

#include <cpprest/json.h>

#include <cppunit/extensions/HelperMacros.h>

#include <random>

using web::json::value;

namespace
{
std::string Std(const QString& strText)
{
    return strText.toStdString();
}

CXmlNode NewElement(const CXmlDocument& document, const char16_t* pszName)
{
    return document.CreateElement(QStringView(pszName));
}

// The attributes of an element as "name=value" lines in document order.
std::string Attributes(const CXmlNode& element)
{
    std::string strText;
    const CXmlNodeList attributes = element.GetAttributes();
    for (int i = 0; i < attributes.GetLength(); ++i)
        strText += Std(attributes.GetItem(i).GetNodeName()) + "=" + Std(attributes.GetItem(i).GetText()) + ";";
    return strText;
}
} // namespace

// The readers that turn server records into XML attributes.
class CPayloadReadersTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPayloadReadersTest);
    CPPUNIT_TEST(testReaders);
    CPPUNIT_TEST(testLockEnableOfAnotherType);
    CPPUNIT_TEST(testGeneratedProjects);
    CPPUNIT_TEST_SUITE_END();

public:
    void setUp() override
    {
        m_document = CXmlDocument::Create();
        InitDocumentXML(m_document, u"root");
    }

    void testReaders()
    {
        using Reader = void (*)(const value&, const CXmlNode&);
        struct SCase {
            const char* pszName;
            Reader reader;
            const char* pszJson;
            const char* pszAttributes;
        };
        const SCase cases[] = {
            {"integral priority is read", ReadProjectPayload, R"({"priority": 3})", "priority=3;"},
            {"fraction priority", ReadProjectPayload, R"({"priority": 3.5})", "priority=3.5;"},
            {"null name", ReadProjectPayload, R"({"name": null, "id": 7})", "id=7;"},
            {"integer with fraction is not an id", ReadProjectPayload, R"({"id": 7.5, "folderId": 2})", "folder_id=2;"},
            {"integral value in fraction form is an id", ReadProjectPayload, R"({"id": 5.0, "versionId": 4e0})",
             "id=5;version_id=4;"},
            {"id beyond 32 bits is none", ReadProjectPayload, R"({"id": 3000000000, "folderId": -2147483648})",
             "folder_id=-2147483648;"},
            {"64-bit delay in fraction form", ReadLinkPayload, R"({"delayTime": 8640000000.0})", "delay_time=8640000000;"},
            {"id as text is not an id", ReadProjectPayload, R"({"id": "7"})", ""},
            {"table order", ReadProjectPayload,
             R"({"isReadOnly": false, "lockUserName": "Anna", "versionId": 4, "id": 3, "isTemplate": true})",
             "id=3;version_id=4;lock_user_name=Anna;is_template=-1;is_read_only=0;"},
            {"control characters removed", ReadProjectPayload, "{\"name\": \"A\\u001eB\\u001dC\\u001fD\"}",
             "name=ABCD;"},
            {"unknown member and wrong case ignored", ReadProjectPayload, R"({"Name": "x", "extra": 1})", ""},
            {"folder", ReadFolderPayload, R"({"id": 2, "name": "F", "left": 1, "right": 4, "description": ""})",
             "id=2;name=F;description=;left=1;right=4;"},
            {"portfolio lists", ReadPortfolioPayload,
             R"({"folderIds": "1,2", "projectIds": "", "lockEnable": false, "isCombine": true})",
             "idrefs_folder=1 2;idrefs_project=;is_combine=-1;"},
            {"portfolio lock", ReadPortfolioPayload, R"({"lockEnable": true, "projectCount": 2})",
             "lock_enable=1;project_count=2;"},
            {"history", ReadHistoryPayload, R"({"id": 9, "lockAt": "2026-03-03T14:05:09", "notes": "n"})",
             "id=9;lock_at=2026-03-03T14:05:09;notes=n;"},
            {"link bold true", ReadLinkPayload, R"({"bold": true, "confirmed": false})", "bold=1;confirmed=0;"},
            {"link without bold", ReadLinkPayload, R"({"typeLink": 0, "delayTime": 8640000000, "delayRelative": 0})",
             "type_link=0;delay_time=8640000000;delay_relative=0;"},
            {"document date copied", ReadDocumentPayload,
             R"({"createdAt": "not a date", "fileSize": 12, "parentUuid": "u-1"})",
             "parent_uuid=u-1;file_size=12;created_at=not a date;"},
            {"document file size past 4 GiB", ReadDocumentPayload, R"({"fileSize": 5000000000})",
             "file_size=5000000000;"},
            {"not an object", ReadDocumentPayload, R"([1, 2])", ""},
        };
        for (const SCase& c : cases) {
            const CXmlNode element = NewElement(m_document, u"item");
            c.reader(value::parse(c.pszJson), element);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, std::string(c.pszAttributes), Attributes(element));
        }
    }

    void testLockEnableOfAnotherType()
    {
        const CXmlNode element = NewElement(m_document, u"portfolio");
        CPPUNIT_ASSERT_THROW(ReadPortfolioPayload(value::parse(R"({"lockEnable": 1})"), element),
                             web::json::json_exception);
    }

    // Random project records against a plain check of the rules: an attribute exactly when
    // the member has the row's type, with the member's value.
    void testGeneratedProjects()
    {
        struct SRow {
            const char* pszMember;
            char chType; // i integer, f number, s text, b boolean
            const char16_t* pszAttribute;
        };
        static const SRow rows[] = {
            {"id", 'i', u"id"},         {"versionId", 'i', u"version_id"}, {"name", 's', u"name"},
            {"priority", 'f', u"priority"}, {"folderId", 'i', u"folder_id"}, {"isTemplate", 'b', u"is_template"},
            {"notes", 's', u"notes"},   {"lockUserId", 'i', u"lock_user_id"},
        };
        std::mt19937 generator(20260303);
        std::uniform_int_distribution<int> kind(0, 5);
        std::uniform_int_distribution<int> number(-1000, 1000);
        for (int nRound = 0; nRound < 300; ++nRound) {
            value object = value::object();
            for (const SRow& row : rows) {
                switch (kind(generator)) {
                case 0: break; // absent
                case 1: object[row.pszMember] = value::number(number(generator)); break;
                case 2: object[row.pszMember] = value::number(number(generator) + 0.25); break;
                case 3: object[row.pszMember] = value::string("t" + std::to_string(number(generator))); break;
                case 4: object[row.pszMember] = value::boolean(number(generator) > 0); break;
                default: object[row.pszMember] = value::null(); break;
                }
            }
            const CXmlNode element = NewElement(m_document, u"project");
            ReadProjectPayload(value::parse(object.serialize()), element);
            for (const SRow& row : rows) {
                const bool bHas = object.has_field(row.pszMember);
                const value member = bHas ? object.at(row.pszMember) : value::null();
                const bool bExpected = bHas && ((row.chType == 'i' && member.is_integer()) ||
                                                (row.chType == 'f' && member.is_number()) ||
                                                (row.chType == 's' && member.is_string()) ||
                                                (row.chType == 'b' && member.is_boolean()));
                const QStringView strAttribute(row.pszAttribute);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(row.pszMember, bExpected, HasAttributXML(element, strAttribute));
                if (!bExpected)
                    continue;
                if (row.chType == 'i')
                    CPPUNIT_ASSERT_EQUAL(member.as_integer(), GetAttributIntXML(element, strAttribute, -99999));
                else if (row.chType == 'f')
                    CPPUNIT_ASSERT_DOUBLES_EQUAL(member.as_double(), GetAttributDoubleXML(element, strAttribute, 0), 1e-9);
                else if (row.chType == 's')
                    CPPUNIT_ASSERT_EQUAL(member.as_string(), Std(GetAttributStringXML(element, strAttribute)));
                else
                    CPPUNIT_ASSERT_EQUAL(member.as_bool(), GetAttributBoolXML(element, strAttribute, !member.as_bool()));
            }
        }
    }

private:
    CXmlDocument m_document;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPayloadReadersTest, "Server");
