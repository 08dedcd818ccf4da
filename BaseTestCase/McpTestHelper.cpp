#include "BaseTestCase/McpTestHelper.h"

#include <cppunit/TestAssert.h>

#include <QString>

namespace
{
CMcpJson Text(const char16_t* psz)
{
    return CMcpJson::string(McpUtf8(QStringView(psz)));
}
} // namespace

CMcpJson MakeAbsenceEntry(const char16_t* pszFrom, const char16_t* pszTo, const char16_t* pszType)
{
    CMcpJson entry = CMcpJson::object();
    entry["from"] = Text(pszFrom);
    if (pszTo)
        entry["to"] = Text(pszTo);
    entry["type"] = Text(pszType);
    return entry;
}

CMcpJson MakeDateSpan(const char16_t* pszFrom, const char16_t* pszTo)
{
    CMcpJson span = CMcpJson::object();
    span["from"] = Text(pszFrom);
    span["to"] = Text(pszTo);
    return span;
}

CMcpJson MakeShiftCycleEntry(const QString& strFrom, const QString& strTo, qint32 nCalendarId)
{
    CMcpJson entry = CMcpJson::object();
    entry["from"] = McpJsonString(strFrom);
    entry["to"] = McpJsonString(strTo);
    entry["calendarId"] = CMcpJson::number(nCalendarId);
    return entry;
}

CMcpJson FindTaskElement(const CMcpJson& elements, const std::u16string& strUuid)
{
    const std::string strWanted = McpUtf8(QStringView(strUuid));
    for (const CMcpJson& element : elements.as_array()) {
        if (element.has_field("uuid") && element.at("uuid").is_string() && element.at("uuid").as_string() == strWanted)
            return element;
    }
    CPPUNIT_FAIL("Vorgang nicht in der Antwort von velmorax_project_tree_get");
    return CMcpJson();
}

bool IstFixiert(const CMcpJson& answer, const std::u16string& strUuid)
{
    const std::string strWanted = McpUtf8(QStringView(strUuid));
    for (const CMcpJson& element : answer.at("fixedElements").as_array()) {
        if (element.has_field("uuid") && element.at("uuid").is_string() && element.at("uuid").as_string() == strWanted)
            return true;
    }
    return false;
}
