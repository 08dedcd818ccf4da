#pragma once

#include "BaseMcp/McpError.h"
#include "BaseMcp/McpJson.h"

#include <QString>

#include <string>

// The two JSON-RPC 2.0 envelopes of every answer of the MCP layer.

// {"jsonrpc": "2.0", "id": id, "result": result}
CMcpJson McpJsonRpcResult(const CMcpJson& id, const CMcpJson& result);
// {"jsonrpc": "2.0", "id": id, "error": {"code", "message", "data": {"code"[, "field"]}}};
// the data code is "internal_error" when none is given, the field only when given.
CMcpJson McpJsonRpcError(const CMcpJson& id, int nCode, const QString& strMessage, const QString& strErrorCode,
                         const QString& strField = QString());
// UTF-8 bytes of a text.
std::string McpToUtf8(const QString& str);
