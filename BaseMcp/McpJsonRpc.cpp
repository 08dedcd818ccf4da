#include "BaseMcp/McpJsonRpc.h"

CMcpJson McpJsonRpcResult(const CMcpJson& id, const CMcpJson& result)
{
    CMcpJson envelope = CMcpJson::object();
    envelope["jsonrpc"] = CMcpJson::string("2.0");
    envelope["id"] = id;
    envelope["result"] = result;
    return envelope;
}

CMcpJson McpJsonRpcError(const CMcpJson& id, int nCode, const QString& strMessage, const QString& strErrorCode,
                         const QString& strField)
{
    CMcpJson data = CMcpJson::object();
    data["code"] = McpJsonString(strErrorCode.isEmpty() ? QString(MCP_ERR_INTERNAL_ERROR) : strErrorCode);
    if (!strField.isEmpty())
        data["field"] = McpJsonString(strField);
    CMcpJson error = CMcpJson::object();
    error["code"] = CMcpJson::number(nCode);
    error["message"] = McpJsonString(strMessage);
    error["data"] = data;
    CMcpJson envelope = CMcpJson::object();
    envelope["jsonrpc"] = CMcpJson::string("2.0");
    envelope["id"] = id;
    envelope["error"] = error;
    return envelope;
}

std::string McpToUtf8(const QString& str)
{
    return McpUtf8(str);
}
