#pragma once

// Short builders of the JSON arguments the MCP suites hand to tools, and reads of the texts in
// tool answers. A suite names the ones it uses with using-declarations.
#include "BaseMcp/McpJson.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace McpTestJson
{
inline CMcpJson J(const char* psz)
{
    return CMcpJson::string(psz);
}

inline CMcpJson J(const QString& str)
{
    return McpJsonString(str);
}

inline CMcpJson J(const std::u16string& str)
{
    return McpJsonString(QString::fromStdU16String(str));
}

inline CMcpJson Str(const char* psz)
{
    return CMcpJson::string(psz);
}

inline CMcpJson B(bool b)
{
    return CMcpJson::boolean(b);
}

// Numbers in integral form.
inline CMcpJson N(int n)
{
    return CMcpJson::number(n);
}

inline CMcpJson N(qint64 n)
{
    return CMcpJson::number(static_cast<int64_t>(n));
}

inline CMcpJson N(double d)
{
    return CMcpJson::number(d);
}

// A number held as a double, a whole one too (its JSON type is "number", not "integer").
inline CMcpJson D(double d)
{
    return CMcpJson::number(d);
}

inline CMcpJson Obj(std::vector<std::pair<std::string, CMcpJson>> members = {})
{
    return CMcpJson::object(std::move(members));
}

inline CMcpJson Arr(std::vector<CMcpJson> elements)
{
    return CMcpJson::array(std::move(elements));
}

// The text of a string value, or of an object's string member.
inline std::string S(const CMcpJson& value)
{
    return value.as_string();
}

inline std::string S(const CMcpJson& node, const char* pszKey)
{
    return node.at(pszKey).as_string();
}

inline QString Q(const CMcpJson& value)
{
    return McpQString(value.as_string());
}

inline std::u16string U(const QString& str)
{
    return str.toStdU16String();
}

inline std::u16string U(const CMcpJson& value)
{
    return McpQString(value.as_string()).toStdU16String();
}
} // namespace McpTestJson
