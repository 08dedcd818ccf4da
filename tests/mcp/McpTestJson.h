#pragma once

#include "BaseMcp/McpJson.h"

#include <QString>

#include <string>

// JSON fixtures of the MCP suites, written as text.
inline CMcpJson J(const char* pszJson)
{
    return CMcpJson::parse(std::string(pszJson));
}

inline std::string Std(const QString& str)
{
    return str.toStdString();
}
