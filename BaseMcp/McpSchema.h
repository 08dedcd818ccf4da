#pragma once

#include "BaseMcp/McpJson.h"
#include "BaseMcp/McpToolEntry.h"

#include <QStringList>
#include <QStringView>

#include <initializer_list>

// Building blocks of the tool schemas and the registration that turns one tool's parts into
// its descriptor and table row. Every builder returns a new value and keeps no reference to
// its arguments. Objects keep their members sorted by key (the library's default).

// The four date patterns (ECMAScript, anchored at both ends).
extern const QStringView g_strMcpPatternDateTime;
extern const QStringView g_strMcpPatternDate;
extern const QStringView g_strMcpPatternDateTimeOrEmpty;
extern const QStringView g_strMcpPatternDateOrEmpty;

// Property builders.
CMcpJson McpSchemaProperty(QStringView strType, QStringView strDescription);
CMcpJson McpSchemaEnum(const CMcpJson& names, QStringView strDescription);
CMcpJson McpSchemaEnumArray(const CMcpJson& names, QStringView strDescription, int nMaxItems = 0);
CMcpJson McpSchemaDateTime(QStringView strDescription);
CMcpJson McpSchemaDate(QStringView strDescription);
CMcpJson McpSchemaDateTimeOrEmpty(QStringView strDescription);
CMcpJson McpSchemaDateOrEmpty(QStringView strDescription);
CMcpJson McpSchemaDefault(CMcpJson schema, const CMcpJson& defaultValue);
CMcpJson McpSchemaNumberRange(QStringView strDescription, double dLower, double dUpper, bool bExclusive);
CMcpJson McpSchemaUtilization(QStringView strDescription);
CMcpJson McpSchemaStringMaxLength(QStringView strDescription, int nMaxLength);
CMcpJson McpSchemaIntegerRange(QStringView strDescription, int nMinimum, int nMaximum);
CMcpJson McpSchemaIntegerMinimum(QStringView strDescription, int nMinimum);
CMcpJson McpSchemaNullableString(QStringView strDescription);
CMcpJson McpSchemaNullableEnum(const CMcpJson& names);
CMcpJson McpSchemaDescribedObject(QStringView strDescription);

// Composite builders.
CMcpJson McpSchemaObject(const CMcpJson& properties, const CMcpJson& required);
// nMaxItems above 0 publishes "maxItems": every array of an input schema carries one, the
// most elements its tool serves within about a second on a 10,000-task project; results
// carry none.
CMcpJson McpSchemaArray(const CMcpJson& itemsSchema, QStringView strDescription, int nMaxItems = 0);
CMcpJson McpSchemaStringArray(QStringView strDescription, int nMaxItems = 0);
CMcpJson McpSchemaIntegerArray(QStringView strDescription, int nMaxItems = 0);
CMcpJson McpSchemaDescribe(const CMcpJson& value, QStringView strDescription);
CMcpJson McpSchemaObjectDescribed(const CMcpJson& properties, QStringView strDescription);

// Name lists.
CMcpJson McpJsonStringArray(const char16_t* const* ppszBegin, const char16_t* const* ppszEnd);
CMcpJson McpJsonStringArray(std::initializer_list<const char16_t*> names);
CMcpJson McpJsonStringArrayFromArray(const QStringList& strings);
// The names that are given (not null), in argument order.
CMcpJson McpSchemaRequired(const char16_t* pszFirst = nullptr, const char16_t* pszSecond = nullptr,
                           const char16_t* pszThird = nullptr);

// Extra keys of an input schema.
CMcpJson McpSchemaRequiredList(std::initializer_list<const char16_t*> names);
CMcpJson McpSchemaOneOf(std::initializer_list<const char16_t*> names);
CMcpJson McpSchemaAnyOf(std::initializer_list<const char16_t*> names);
CMcpJson McpSchemaDependentRequired(QStringView strName, QStringView strDependent);
CMcpJson McpSchemaMerge(const CMcpJson& a, const CMcpJson& b);

// Appends one row to the table. The row keeps the complete input schema for validation;
// its published descriptor leaves out a top-level "oneOf" and "anyOf", which hosts that hand
// tool schemas to language-model services refuse.
void McpRegisterTool(CMcpToolTable& table, QStringView strName, EMcpAccess access, qint32 nHints,
                     PfnMcpToolHandler pfnHandler, QStringView strTitle, QStringView strDescription,
                     const CMcpJson& properties, const CMcpJson& required, const CMcpJson& outputSchema,
                     const CMcpJson& extraKeys);
