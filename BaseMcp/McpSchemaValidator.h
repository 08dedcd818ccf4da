#pragma once

#include "BaseMcp/McpJson.h"

#include <QString>

// Validation of JSON values against the JSON-Schema subset that the tool schemas use:
// "$ref" into "$defs", "type", "enum", "oneOf", "anyOf", "required", "dependentRequired",
// "properties", "additionalProperties" false, "minItems", "maxItems", "uniqueItems",
// "items", "minimum", "maximum", "exclusiveMinimum", "minLength", "maxLength" and "pattern",
// checked in that order. The first violation ends the check with one message (its path
// first, then a colon) and one error code. Other keywords are ignored. A member given as
// null counts as missing for "required", unless its own schema's "type" admits null, and
// never triggers "dependentRequired". Stateless apart from the shared cache of compiled
// patterns; never throws for any value.

// How deep a value may nest under a recursive schema ("$ref" steps and nested members and
// items together) before the check stops as for a defect of the schema rather than run until
// the stack ends. The deepest project tree (1000 levels of packs below the project, three
// steps each) fits with room to spare.
constexpr int nMcpSchemaMaxDepth = 4096;

// Validates the value with the schema as its own root.
bool ValidateJson(const CMcpJson& schema, const CMcpJson& value, const QString& strPath, QString& strMessage,
                  QString* pstrCode);
// The recursive worker: "$ref" resolves against the root schema.
bool ValidateJsonNode(const CMcpJson& rootSchema, const CMcpJson& schemaNode, const CMcpJson& value,
                      const QString& strPath, QString& strMessage, QString* pstrCode);
// Resolves "#/$defs/<name>" (the name taken whole) in the root schema.
bool McpSchemaResolveRef(const CMcpJson& rootSchema, const CMcpJson& schemaNode, const CMcpJson*& pResolved,
                         QString& strMessage, QString* pstrCode);
// The "type" keyword of the node.
bool McpSchemaCheckType(const CMcpJson& schemaNode, const CMcpJson& value, const QString& strPath,
                        QString& strMessage, QString* pstrCode);
// Whether the value is of the named type: "integer" takes any number equal to its
// truncation to a signed 64-bit integer (3.0 is one); an unknown name takes every value.
bool McpSchemaTypeMatches(QStringView strTypeName, const CMcpJson& value);
// A count against a length or item limit: integral limits compared as integers, others as
// doubles; -1, 0 or 1.
int McpSchemaCompareCount(qint64 nCount, const CMcpJson& limit);
// Whether the schema's "type" names "null", alone or in a list.
bool McpSchemaAdmitsNull(const CMcpJson& schema);
// Writes the code (null: the empty text) when the caller asked for one.
void McpSetCodeOut(QString* pstrCode, const char16_t* pszCode);
