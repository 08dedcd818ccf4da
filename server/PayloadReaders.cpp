#include "server/PayloadReaders.h"

#include "server/JsonInteger.h"
#include "server/RestText.h"

#include "foundation/XmlHelpers.h"

#include <cpprest/json.h>

using web::json::value;

namespace
{
// How a row reads its member and writes its attribute.
enum class EKind {
    Integer,     // number of an integral value (5 or 5.0), decimal
    Integer64,   // number of an integral value, 64-bit decimal
    Float,       // any number, the XML layer's double text
    String,      // text without U+001D..U+001F
    Boolean,     // the XML layer's boolean text
    BooleanBit,  // 1 or 0
    TrueOnly,    // 1 for true, nothing for false; another type is a type error
    IdList,      // text with every "," turned into a blank
};

struct SRow {
    const char* pszMember;
    EKind kind;
    const char16_t* pszAttribute;
};

const value* Member(const value& object, const char* pszMember)
{
    if (!object.is_object())
        return nullptr;
    const web::json::object& members = object.as_object();
    const auto it = members.find(pszMember);
    return it == members.end() ? nullptr : &it->second;
}

void ApplyRow(const value& object, const CXmlNode& element, const SRow& row)
{
    const value* pMember = Member(object, row.pszMember);
    if (!pMember)
        return;
    const value& member = *pMember;
    const QStringView strAttribute(row.pszAttribute);
    switch (row.kind) {
    case EKind::Integer:
        if (const std::optional<int> nValue = JsonInteger(member))
            SetAttributIntXML(element, strAttribute, *nValue);
        break;
    case EKind::Integer64:
        if (const std::optional<qint64> nValue = JsonInteger64(member))
            SetAttributInt64XML(element, strAttribute, *nValue);
        break;
    case EKind::Float:
        if (member.is_number())
            SetAttributDoubleXML(element, strAttribute, member.as_double());
        break;
    case EKind::String:
        if (member.is_string())
            SetAttributStringXML(element, strAttribute, Utf8ToText(member.as_string()));
        break;
    case EKind::Boolean:
        if (member.is_boolean())
            SetAttributBoolXML(element, strAttribute, member.as_bool());
        break;
    case EKind::BooleanBit:
        if (member.is_boolean())
            SetAttributIntXML(element, strAttribute, member.as_bool() ? 1 : 0);
        break;
    case EKind::TrueOnly:
        if (member.as_bool())
            SetAttributIntXML(element, strAttribute, 1);
        break;
    case EKind::IdList:
        if (member.is_string())
            SetAttributStringXML(element, strAttribute,
                                 Utf8ToText(member.as_string()).replace(QLatin1Char(','), QLatin1Char(' ')));
        break;
    }
}

template <size_t N> void ApplyRows(const value& object, const CXmlNode& element, const SRow (&rows)[N])
{
    for (const SRow& row : rows)
        ApplyRow(object, element, row);
}

const SRow kProjectRows[] = {
    {"id", EKind::Integer, u"id"},
    {"versionId", EKind::Integer, u"version_id"},
    {"uuid", EKind::String, u"uuid"},
    {"name", EKind::String, u"name"},
    {"description", EKind::String, u"description"},
    {"start", EKind::String, u"start"},
    {"finish", EKind::String, u"finish"},
    {"code", EKind::String, u"code"},
    {"customer", EKind::String, u"customer"},
    {"category", EKind::String, u"category"},
    {"priority", EKind::Float, u"priority"},
    {"status", EKind::String, u"status"},
    {"path", EKind::String, u"path"},
    {"folderId", EKind::Integer, u"folder_id"},
    {"createdAt", EKind::String, u"created_at"},
    {"createdUserId", EKind::Integer, u"created_user_id"},
    {"createdUserName", EKind::String, u"created_user_name"},
    {"lockAt", EKind::String, u"lock_at"},
    {"lockUserId", EKind::Integer, u"lock_user_id"},
    {"lockUserName", EKind::String, u"lock_user_name"},
    {"notes", EKind::String, u"notes"},
    {"isTemplate", EKind::Boolean, u"is_template"},
    {"isReadOnly", EKind::Boolean, u"is_read_only"},
};

const SRow kFolderRows[] = {
    {"id", EKind::Integer, u"id"},
    {"name", EKind::String, u"name"},
    {"description", EKind::String, u"description"},
    {"left", EKind::Integer, u"left"},
    {"right", EKind::Integer, u"right"},
};

const SRow kPortfolioRows[] = {
    {"id", EKind::Integer, u"id"},
    {"versionId", EKind::Integer, u"version_id"},
    {"uuid", EKind::String, u"uuid"},
    {"name", EKind::String, u"name"},
    {"description", EKind::String, u"description"},
    {"folderIds", EKind::IdList, u"idrefs_folder"},
    {"projectIds", EKind::IdList, u"idrefs_project"},
    {"isCombine", EKind::Boolean, u"is_combine"},
    {"lockEnable", EKind::TrueOnly, u"lock_enable"},
    {"projectCount", EKind::Integer, u"project_count"},
};

const SRow kHistoryRows[] = {
    {"id", EKind::Integer, u"id"},
    {"lockAt", EKind::String, u"lock_at"},
    {"lockUserId", EKind::Integer, u"lock_user_id"},
    {"lockUserName", EKind::String, u"lock_user_name"},
    {"notes", EKind::String, u"notes"},
};

const SRow kLinkRows[] = {
    {"startTaskUuid", EKind::String, u"start_task_uuid"},
    {"finishTaskUuid", EKind::String, u"finish_task_uuid"},
    {"startDateTime", EKind::String, u"start_date_time"},
    {"finishDateTime", EKind::String, u"finish_date_time"},
    {"typeLink", EKind::Integer, u"type_link"},
    {"typeDelay", EKind::Integer, u"type_delay"},
    {"delayTime", EKind::Integer64, u"delay_time"},
    {"delayRelative", EKind::Float, u"delay_relative"},
    {"rgbColor", EKind::Integer, u"rgb_color"},
    {"bold", EKind::BooleanBit, u"bold"},
    {"confirmed", EKind::BooleanBit, u"confirmed"},
};

const SRow kDocumentRows[] = {
    {"id", EKind::Integer, u"id"},
    {"name", EKind::String, u"name"},
    {"description", EKind::String, u"description"},
    {"projectId", EKind::Integer, u"project_id"},
    {"folderId", EKind::Integer, u"folder_id"},
    {"parentUuid", EKind::String, u"parent_uuid"},
    {"fileSize", EKind::Integer64, u"file_size"},
    {"createdAt", EKind::String, u"created_at"},
    {"createdUserId", EKind::Integer, u"created_user_id"},
    {"createdUserName", EKind::String, u"created_user_name"},
};
} // namespace

void ReadProjectPayload(const value& object, const CXmlNode& element)
{
    ApplyRows(object, element, kProjectRows);
}

void ReadFolderPayload(const value& object, const CXmlNode& element)
{
    ApplyRows(object, element, kFolderRows);
}

void ReadPortfolioPayload(const value& object, const CXmlNode& element)
{
    ApplyRows(object, element, kPortfolioRows);
}

void ReadHistoryPayload(const value& object, const CXmlNode& element)
{
    ApplyRows(object, element, kHistoryRows);
}

void ReadLinkPayload(const value& object, const CXmlNode& element)
{
    ApplyRows(object, element, kLinkRows);
}

void ReadDocumentPayload(const value& object, const CXmlNode& element)
{
    ApplyRows(object, element, kDocumentRows);
}
