#include "BaseMcp/McpSchema.h"

const QStringView g_strMcpPatternDateTime =
    u"^(\\d{2}\\.\\d{2}\\.\\d{4}( \\d{2}:\\d{2})?|\\d{4}-\\d{2}-\\d{2}([T ]\\d{2}:\\d{2}(:\\d{2})?)?)$";
const QStringView g_strMcpPatternDate = u"^(\\d{1,2}\\.\\d{1,2}\\.(\\d{2}|\\d{4})|\\d{4}-\\d{2}-\\d{2})$";
const QStringView g_strMcpPatternDateTimeOrEmpty = u"^($|\\d{2}\\.\\d{2}\\.\\d{4}( \\d{2}:\\d{2})?$)";
const QStringView g_strMcpPatternDateOrEmpty = u"^($|\\d{1,2}\\.\\d{1,2}\\.\\d{4}$)";

namespace
{
void Set(CMcpJson& object, const char* pszKey, const CMcpJson& value)
{
    object[pszKey] = value;
}

CMcpJson Text(QStringView str)
{
    return McpJsonString(str);
}

CMcpJson WithPattern(QStringView strDescription, QStringView strPattern)
{
    CMcpJson schema = McpSchemaProperty(u"string", strDescription);
    Set(schema, "pattern", Text(strPattern));
    return schema;
}

CMcpJson TypeOnly(const char* pszType)
{
    CMcpJson schema = CMcpJson::object();
    Set(schema, "type", CMcpJson::string(pszType));
    return schema;
}
} // namespace

CMcpJson McpSchemaProperty(QStringView strType, QStringView strDescription)
{
    CMcpJson schema = CMcpJson::object();
    Set(schema, "type", Text(strType));
    Set(schema, "description", Text(strDescription));
    return schema;
}

CMcpJson McpSchemaEnum(const CMcpJson& names, QStringView strDescription)
{
    CMcpJson schema = TypeOnly("string");
    Set(schema, "enum", names);
    Set(schema, "description", Text(strDescription));
    return schema;
}

CMcpJson McpSchemaEnumArray(const CMcpJson& names, QStringView strDescription, int nMaxItems)
{
    CMcpJson items = TypeOnly("string");
    Set(items, "enum", names);
    return McpSchemaArray(items, strDescription, nMaxItems);
}

CMcpJson McpSchemaDateTime(QStringView strDescription)
{
    return WithPattern(strDescription, g_strMcpPatternDateTime);
}

CMcpJson McpSchemaDate(QStringView strDescription)
{
    return WithPattern(strDescription, g_strMcpPatternDate);
}

CMcpJson McpSchemaDateTimeOrEmpty(QStringView strDescription)
{
    return WithPattern(strDescription, g_strMcpPatternDateTimeOrEmpty);
}

CMcpJson McpSchemaDateOrEmpty(QStringView strDescription)
{
    return WithPattern(strDescription, g_strMcpPatternDateOrEmpty);
}

CMcpJson McpSchemaDefault(CMcpJson schema, const CMcpJson& defaultValue)
{
    Set(schema, "default", defaultValue);
    return schema;
}

CMcpJson McpSchemaNumberRange(QStringView strDescription, double dLower, double dUpper, bool bExclusive)
{
    CMcpJson schema = McpSchemaProperty(u"number", strDescription);
    Set(schema, bExclusive ? "exclusiveMinimum" : "minimum", CMcpJson::number(dLower));
    Set(schema, "maximum", CMcpJson::number(dUpper));
    return schema;
}

CMcpJson McpSchemaUtilization(QStringView strDescription)
{
    return McpSchemaNumberRange(strDescription, 0.0, 1.0, true);
}

CMcpJson McpSchemaStringMaxLength(QStringView strDescription, int nMaxLength)
{
    CMcpJson schema = McpSchemaProperty(u"string", strDescription);
    Set(schema, "maxLength", CMcpJson::number(nMaxLength));
    return schema;
}

CMcpJson McpSchemaIntegerRange(QStringView strDescription, int nMinimum, int nMaximum)
{
    CMcpJson schema = McpSchemaProperty(u"integer", strDescription);
    Set(schema, "minimum", CMcpJson::number(nMinimum));
    Set(schema, "maximum", CMcpJson::number(nMaximum));
    return schema;
}

CMcpJson McpSchemaIntegerMinimum(QStringView strDescription, int nMinimum)
{
    CMcpJson schema = McpSchemaProperty(u"integer", strDescription);
    Set(schema, "minimum", CMcpJson::number(nMinimum));
    return schema;
}

CMcpJson McpSchemaNullableString(QStringView strDescription)
{
    CMcpJson schema = CMcpJson::object();
    Set(schema, "type", McpJsonStringArray({u"string", u"null"}));
    Set(schema, "description", Text(strDescription));
    return schema;
}

CMcpJson McpSchemaNullableEnum(const CMcpJson& names)
{
    CMcpJson values = names;
    values[values.size()] = CMcpJson::null();
    CMcpJson schema = CMcpJson::object();
    Set(schema, "type", McpJsonStringArray({u"string", u"null"}));
    Set(schema, "enum", values);
    Set(schema, "description", Text(u"identifier of the visible view; null for a view without one"));
    return schema;
}

CMcpJson McpSchemaDescribedObject(QStringView strDescription)
{
    return McpSchemaProperty(u"object", strDescription);
}

CMcpJson McpSchemaObject(const CMcpJson& properties, const CMcpJson& required)
{
    CMcpJson schema = TypeOnly("object");
    Set(schema, "properties", properties);
    Set(schema, "required", required);
    Set(schema, "additionalProperties", CMcpJson::boolean(false));
    return schema;
}

CMcpJson McpSchemaArray(const CMcpJson& itemsSchema, QStringView strDescription, int nMaxItems)
{
    CMcpJson schema = TypeOnly("array");
    Set(schema, "items", itemsSchema);
    Set(schema, "description", Text(strDescription));
    if (nMaxItems > 0)
        Set(schema, "maxItems", CMcpJson::number(nMaxItems));
    return schema;
}

CMcpJson McpSchemaStringArray(QStringView strDescription, int nMaxItems)
{
    return McpSchemaArray(TypeOnly("string"), strDescription, nMaxItems);
}

CMcpJson McpSchemaIntegerArray(QStringView strDescription, int nMaxItems)
{
    return McpSchemaArray(TypeOnly("integer"), strDescription, nMaxItems);
}

CMcpJson McpSchemaDescribe(const CMcpJson& value, QStringView strDescription)
{
    CMcpJson schema = value;
    Set(schema, "description", Text(strDescription));
    return schema;
}

CMcpJson McpSchemaObjectDescribed(const CMcpJson& properties, QStringView strDescription)
{
    return McpSchemaDescribe(McpSchemaObject(properties, CMcpJson::array()), strDescription);
}

CMcpJson McpJsonStringArray(const char16_t* const* ppszBegin, const char16_t* const* ppszEnd)
{
    CMcpJson array = CMcpJson::array(size_t(ppszEnd - ppszBegin));
    size_t n = 0;
    for (const char16_t* const* ppsz = ppszBegin; ppsz != ppszEnd; ++ppsz)
        array[n++] = Text(QStringView(*ppsz));
    return array;
}

CMcpJson McpJsonStringArray(std::initializer_list<const char16_t*> names)
{
    return McpJsonStringArray(names.begin(), names.end());
}

CMcpJson McpJsonStringArrayFromArray(const QStringList& strings)
{
    CMcpJson array = CMcpJson::array(size_t(strings.size()));
    for (qsizetype n = 0; n < strings.size(); ++n)
        array[size_t(n)] = Text(strings.at(n));
    return array;
}

CMcpJson McpSchemaRequired(const char16_t* pszFirst, const char16_t* pszSecond, const char16_t* pszThird)
{
    CMcpJson array = CMcpJson::array();
    for (const char16_t* psz : {pszFirst, pszSecond, pszThird}) {
        if (psz)
            array[array.size()] = Text(QStringView(psz));
    }
    return array;
}

CMcpJson McpSchemaRequiredList(std::initializer_list<const char16_t*> names)
{
    CMcpJson array = CMcpJson::array(names.size());
    size_t n = 0;
    for (const char16_t* psz : names) {
        CMcpJson alternative = CMcpJson::object();
        Set(alternative, "required", McpJsonStringArray({psz}));
        array[n++] = alternative;
    }
    return array;
}

CMcpJson McpSchemaOneOf(std::initializer_list<const char16_t*> names)
{
    CMcpJson keys = CMcpJson::object();
    Set(keys, "oneOf", McpSchemaRequiredList(names));
    return keys;
}

CMcpJson McpSchemaAnyOf(std::initializer_list<const char16_t*> names)
{
    CMcpJson keys = CMcpJson::object();
    Set(keys, "anyOf", McpSchemaRequiredList(names));
    return keys;
}

CMcpJson McpSchemaDependentRequired(QStringView strName, QStringView strDependent)
{
    CMcpJson dependent = CMcpJson::array(1);
    dependent[0] = Text(strDependent);
    CMcpJson map = CMcpJson::object();
    map[McpUtf8(strName)] = dependent;
    CMcpJson keys = CMcpJson::object();
    Set(keys, "dependentRequired", map);
    return keys;
}

CMcpJson McpSchemaMerge(const CMcpJson& a, const CMcpJson& b)
{
    CMcpJson merged = a;
    if (b.is_object()) {
        for (const auto& [strKey, value] : b.as_object())
            merged[strKey] = value;
    }
    return merged;
}

void McpRegisterTool(CMcpToolTable& table, QStringView strName, EMcpAccess access, qint32 nHints,
                     PfnMcpToolHandler pfnHandler, QStringView strTitle, QStringView strDescription,
                     const CMcpJson& properties, const CMcpJson& required, const CMcpJson& outputSchema,
                     const CMcpJson& extraKeys)
{
    CMcpJson inputSchema = McpSchemaObject(properties, required);
    if (extraKeys.is_object()) {
        for (const auto& [strKey, value] : extraKeys.as_object())
            inputSchema[strKey] = value;
    }
    CMcpJson publishedInput = inputSchema;
    for (const char* pszKey : {"oneOf", "anyOf"}) {
        if (publishedInput.has_field(pszKey))
            publishedInput.erase(pszKey);
    }

    CMcpJson annotations = CMcpJson::object();
    Set(annotations, "title", Text(strTitle));
    Set(annotations, "readOnlyHint", CMcpJson::boolean(access == mcpAccessRead));
    Set(annotations, "destructiveHint", CMcpJson::boolean((nHints & mcpHintDestructive) != 0));
    Set(annotations, "idempotentHint", CMcpJson::boolean((nHints & mcpHintIdempotent) != 0));
    Set(annotations, "openWorldHint", CMcpJson::boolean((nHints & mcpHintOpenWorld) != 0));

    CMcpJson descriptor = CMcpJson::object();
    Set(descriptor, "name", Text(strName));
    Set(descriptor, "title", Text(strTitle));
    Set(descriptor, "description", Text(strDescription));
    Set(descriptor, "inputSchema", publishedInput);
    Set(descriptor, "outputSchema", outputSchema);
    Set(descriptor, "annotations", annotations);

    SMcpToolEntry entry;
    entry.strName = strName.toString();
    entry.access = access;
    entry.nHints = nHints & (mcpHintDestructive | mcpHintIdempotent | mcpHintOpenWorld);
    entry.pfnHandler = pfnHandler;
    entry.tool = descriptor;
    entry.outputSchema = outputSchema;
    entry.inputSchema = inputSchema;
    table.push_back(std::move(entry));
}
