#pragma once

#include "BaseMcp/McpJson.h"
#include "BaseMcp/McpSchema.h"

#include <QStringView>

// Short forms the schema and family files use for plain properties.
namespace McpSchemaShorthand
{
inline void Add(CMcpJson& properties, QStringView strKey, const CMcpJson& schema)
{
    properties[McpUtf8(strKey)] = schema;
}

inline CMcpJson Str(QStringView strDescription)
{
    return McpSchemaProperty(u"string", strDescription);
}

inline CMcpJson Int(QStringView strDescription)
{
    return McpSchemaProperty(u"integer", strDescription);
}

inline CMcpJson Num(QStringView strDescription)
{
    return McpSchemaProperty(u"number", strDescription);
}

inline CMcpJson Bool(QStringView strDescription)
{
    return McpSchemaProperty(u"boolean", strDescription);
}
} // namespace McpSchemaShorthand
