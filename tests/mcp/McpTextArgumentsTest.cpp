#include "McpAssignmentFixture.h"

#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/XmlHelpers.h"

#include <cppunit/extensions/HelperMacros.h>

#include <cstdio>

// Texts through the endpoint arrive as the client sent them, whether written as UTF-8 or as
// \u escapes: a leading U+FEFF is a character of the text, never a byte-order mark to drop.
namespace
{
// The texts of the table: U+FEFF first, twice first, inside, alone.
const QString g_texts[] = {QString(QChar(0xFEFF)) + QStringLiteral("Lead"),
                           QString(2, QChar(0xFEFF)) + QStringLiteral("Two"),
                           QStringLiteral("In") + QChar(0xFEFF) + QStringLiteral("side"), QString(QChar(0xFEFF))};

// The text as a JSON string with every character beyond ASCII as a \u escape.
std::string EscapedString(const QString& strText)
{
    std::string strOut = "\"";
    for (const QChar ch : strText) {
        if (ch.unicode() < 0x80) {
            strOut += char(ch.unicode());
        } else {
            char szEscape[8];
            std::snprintf(szEscape, sizeof szEscape, "\\u%04x", ch.unicode());
            strOut += szEscape;
        }
    }
    return strOut + '"';
}

// The arguments object of string members, each written as UTF-8 or escaped.
std::string TextArgs(std::initializer_list<std::pair<const char*, QString>> members, bool bEscaped)
{
    std::string strOut = "{";
    for (const auto& [pszKey, strValue] : members) {
        if (strOut.size() > 1)
            strOut += ',';
        strOut += std::string("\"") + pszKey + "\":" +
                  (bEscaped ? EscapedString(strValue) : CMcpJson::string(McpUtf8(strValue)).serialize());
    }
    return strOut + '}';
}

// The element of the tree with the uuid, or null.
const CMcpJson* FindByUuid(const CMcpJson& value, const std::string& strUuid)
{
    if (value.is_object()) {
        const CMcpJson* pUuid = McpJsonFind(value, std::string("uuid"));
        if (pUuid && pUuid->is_string() && pUuid->as_string() == strUuid)
            return &value;
        for (const auto& member : value.as_object()) {
            if (const CMcpJson* pFound = FindByUuid(member.second, strUuid))
                return pFound;
        }
    } else if (value.is_array()) {
        for (const CMcpJson& element : value.as_array()) {
            if (const CMcpJson* pFound = FindByUuid(element, strUuid))
                return pFound;
        }
    }
    return nullptr;
}

std::string Units(const QString& strText)
{
    std::string strOut;
    for (const QChar ch : strText)
        strOut += std::to_string(ch.unicode()) + ' ';
    return strOut;
}
} // namespace

class CMcpTextArgumentsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMcpTextArgumentsTest);
    CPPUNIT_TEST(testTaskTextsReadBackThroughTheTree);
    CPPUNIT_TEST(testCandidateSearchFindsTheName);
    CPPUNIT_TEST_SUITE_END();

public:
    // Name, code and notes of a task set to each text are stored and read back through the
    // tree as sent.
    void testTaskTextsReadBackThroughTheTree()
    {
        CMcpAssignmentFixture fx;
        const std::string strUuid = fx.Uuid(fx.idT21);
        for (const bool bEscaped : {false, true}) {
            for (const QString& strText : g_texts) {
                const std::string strCase = (bEscaped ? "escaped " : "UTF-8 ") + Units(strText);
                const QString strCode = strText + QStringLiteral("-7");
                const QString strNotes = strText + QStringLiteral(" n");
                fx.Ok("velmorax_task_update",
                      TextArgs({{"uuid", QString::fromStdString(strUuid)}, {"name", strText}, {"code", strCode},
                                {"notes", strNotes}},
                               bEscaped));
                const CTask* pTask = fx.Task(fx.idT21);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Units(strText), Units(pTask->m_strName));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Units(strCode), Units(pTask->m_strCode));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Units(strNotes), Units(pTask->m_strNotes));
                const CMcpJson tree = fx.Ok("velmorax_project_tree_get", "{}");
                const CMcpJson* pEntry = FindByUuid(tree, strUuid);
                CPPUNIT_ASSERT_MESSAGE(strCase, pEntry);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Units(strText), Units(McpQString(pEntry->at("name").as_string())));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Units(strCode), Units(McpQString(pEntry->at("code").as_string())));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, Units(strNotes),
                                             Units(McpQString(pEntry->at("notes").as_string())));
            }
        }
    }

    // Ada Stone (employees 1101 and 1102) renamed with each text in front of "Stone": a
    // candidate search for the text followed by "Sto" finds her two items.
    void testCandidateSearchFindsTheName()
    {
        CMcpAssignmentFixture fx;
        const CXmlNode person =
            fx.Pool()->m_pXmlDocument.GetDocumentElement().SelectSingleNode(u"//employee_group[ @id = '1100' ]");
        CPPUNIT_ASSERT(!person.IsNull());
        for (const bool bEscaped : {false, true}) {
            for (const QString& strText : g_texts) {
                const std::string strCase = (bEscaped ? "escaped " : "UTF-8 ") + Units(strText);
                SetAttributStringXML(person, u"last_name", strText + QStringLiteral("Stone"));
                fx.Pool()->RemoveSearchAttributes();
                const CMcpJson answer = fx.Ok(
                    "velmorax_task_resource_candidate_list",
                    TextArgs({{"taskUuid", QString::fromStdString(fx.Uuid(fx.idT13))},
                              {"searchText", strText + QStringLiteral("Sto")}},
                             bEscaped));
                std::string strIds;
                for (const CMcpJson& candidate : answer.at("tasks").at(0).at("candidates").as_array())
                    strIds += std::to_string(candidate.at("id").as_integer()) + ' ';
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::string("1101 1102 "), strIds);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMcpTextArgumentsTest, "McpLayer");
