#include "BaseMcp/McpCatalogSchemas.h"

#include "BaseCalss/pool/ResourceImport.h"
#include "BaseMcp/McpArrayLimits.h"
#include "BaseMcp/McpKeywords.h"
#include "BaseMcp/McpSchema.h"
#include "foundation/Format.h"

CMcpJson McpSchemaShiftCycles(QStringView strDescription, int nMaxItems)
{
    CMcpJson properties = CMcpJson::object();
    properties["from"] = McpSchemaDateOrEmpty(u"first day, DD.MM.YYYY");
    properties["to"] = McpSchemaDateOrEmpty(u"last day, DD.MM.YYYY");
    properties["calendarId"] = McpSchemaProperty(u"integer", u"id of the calendar valid in this period");
    return McpSchemaArray(McpSchemaObject(properties, McpJsonStringArray({u"from", u"calendarId"})), strDescription,
                          nMaxItems);
}

CMcpJson McpSchemaCatalogFields(int nKind, QStringView strKeyword)
{
    CMcpJson properties = CMcpJson::object();
    const QString strKeys = GetImportColumnKeyList(nKind);
    for (const QStringView strPiece : QStringView(strKeys).split(u',')) {
        const QStringView strKey = strPiece.trimmed();
        if (strKey.isEmpty())
            continue;
        CMcpJson field = CMcpJson::object();
        field["description"] = McpJsonString(FormatText(u"value of '%s'", strKey.toString()));
        properties[McpUtf8(strKey)] = field;
    }
    if (nKind == 1 || nKind == 2)
        properties["shiftCycles"] = McpSchemaShiftCycles(
            u"shift calendar as a list of { from, to, calendarId } (dates DD.MM.YYYY, 'to' may be left out for a "
            u"single day). Written as a whole: leaving the field out keeps the stored cycle, an empty array deletes "
            u"it. The periods must not overlap, and every calendarId has to exist in the pool",
            g_nMcpMaxPeriods);
    return McpSchemaDescribe(
        McpSchemaObject(properties, CMcpJson::array()),
        FormatText(u"the fields of a '%s' record; only the keys listed here exist for this catalog",
                   strKeyword.toString()));
}

CMcpJson McpSchemaCatalogAlternatives(const CMcpJson& extraKeys)
{
    static const char16_t* const keywords[] = {u"role",         u"team",    u"employee",
                                               u"material",     u"machine_role", u"machine",
                                               u"project_category", u"project_status", u"project_customer"};
    CMcpJson alternatives = CMcpJson::array();
    for (const char16_t* pszKeyword : keywords) {
        const QStringView strKeyword(pszKeyword);
        int nKind = -1;
        for (const SMcpCatalogType& row : g_mcpCatalogTypes) {
            if (strKeyword == QStringView(row.pszKeyword)) {
                nKind = row.nKind;
                break;
            }
        }
        CMcpJson type = CMcpJson::object();
        type["enum"] = McpJsonStringArray({pszKeyword});
        type["description"] = McpJsonString(
            FormatText(u"catalog the object comes from; this alternative covers '%s'", strKeyword.toString()));
        CMcpJson properties = CMcpJson::object();
        properties["type"] = type;
        properties["fields"] = McpSchemaCatalogFields(nKind, strKeyword);
        CMcpJson alternative = CMcpJson::object();
        alternative["properties"] = properties;
        alternative["required"] = McpJsonStringArray({u"type"});
        if (extraKeys.is_object()) {
            for (const auto& [strKey, value] : extraKeys.as_object())
                alternative[strKey] = value;
        }
        alternatives[alternatives.size()] = alternative;
    }
    CMcpJson result = CMcpJson::object();
    result["oneOf"] = alternatives;
    return result;
}
