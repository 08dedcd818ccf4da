// Fuzz target over the MCP endpoint's request reading and dispatch: the bytes are taken as
// one HTTP request (header block parsed as the connection thread does, the rest as its
// body) and handed to the JSON-RPC layer with a live, initialised session, so that
// initialize, ping, tools/list and tools/call (run directly on this thread through the
// hand-off) all see arbitrary input. Nothing may be thrown out of it.
#include "fuzz/FuzzTargets.h"

#include "BaseMcp/McpHost.h"
#include "BaseMcp/McpHttp.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpServer.h"
#include "BaseMcp/McpTools.h"
#include "foundation/Settings.h"

#include <string>

namespace
{
void Echo(CKalmoroDoc*, SMcpRequest* pRequest)
{
    pRequest->result = CMcpJson::object();
    pRequest->result["echo"] = pRequest->arguments;
}

void RegisterFuzzTools(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["text"] = McpSchemaDateTime(u"a date");
    CMcpJson rows = McpSchemaIntegerArray(u"rows");
    rows["uniqueItems"] = CMcpJson::boolean(true);
    properties["rows"] = rows;
    properties["mode"] = McpSchemaEnum(McpJsonStringArray({u"a", u"b"}), u"mode");
    McpRegisterTool(table, u"fuzz_echo", mcpAccessRead, 0, Echo, u"Echo", u"d", properties, McpSchemaRequired(),
                    CMcpJson::object(), McpSchemaAnyOf({u"text", u"rows", u"mode"}));
}

class CFuzzHost : public CMcpHost
{
public:
    CKalmoroDoc* GetActiveDocument() override { return reinterpret_cast<CKalmoroDoc*>(&m_nDummy); }
    void EnsureUuids(CKalmoroDoc*) override {}
    void FlushViewRefreshes(CKalmoroDoc*) override {}
    bool IsModalDialogOpen() override { return false; }
    int m_nDummy = 0;
};

std::string Setup()
{
    CMcpTools::AddToolBuilder(RegisterFuzzTools);
    static CFuzzHost host;
    CMcpServer::SetHost(&host);
    g_settings.Mcp.nMaxResponseBytes = 2000;
    const std::string strId = CMcpServer::CreateSession();
    CMcpServer::SetSessionInitialized(strId);
    return strId;
}
} // namespace

void FuzzMcpRequest(const QByteArray& data)
{
    static const std::string strSession = Setup();
    const std::string strInput(data.constData(), size_t(data.size()));
    SMcpHttpRequest request;
    const size_t nHeaderEnd = strInput.find("\r\n\r\n");
    if (nHeaderEnd != std::string::npos) {
        long long nContentLength = 0;
        McpParseHttpHeader(strInput.substr(0, nHeaderEnd), request, nContentLength);
        McpCheckContentType(request.strContentType);
        McpCheckAccept(request.strAccept);
        request.strBody = strInput.substr(nHeaderEnd + 4);
    } else {
        request.strBody = strInput;
    }
    request.strSessionId = strSession;
    request.strProtocolVersion.clear();
    int nStatus = 200;
    std::string strNewSession;
    const std::string strAnswer = CMcpServer::HandleJsonRpc(request, nStatus, strNewSession);
    if (!strNewSession.empty())
        CMcpServer::RemoveSession(strNewSession);
    McpBuildHttpResponse(nStatus, strAnswer, request.bKeepAlive, std::string());
}
