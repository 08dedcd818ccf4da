// A stand-alone MCP endpoint for clients outside the suites (the TypeScript SDK check):
// starts the server on a free loopback port with two tools, prints "PORT <port> KEY <key>"
// and serves until its standard input closes or 60 seconds have passed.
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpHost.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpServer.h"
#include "BaseMcp/McpTools.h"
#include "foundation/Settings.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace
{
void Echo(CKalmoroDoc*, SMcpRequest* pRequest)
{
    if (!McpArgPresent(pRequest->arguments, u"text")) {
        pRequest->strError = QStringLiteral("text is missing");
        return;
    }
    pRequest->result = CMcpJson::object();
    pRequest->result["echo"] = McpJsonString(McpArgString(pRequest->arguments, u"text"));
}

void RegisterTools(CMcpToolTable& table)
{
    CMcpJson properties = CMcpJson::object();
    properties["text"] = McpSchemaProperty(u"string", u"the text to echo");
    CMcpJson output = CMcpJson::object();
    output["echo"] = McpSchemaProperty(u"string", u"the text");
    McpRegisterTool(table, u"sdk_echo", mcpAccessRead, mcpHintIdempotent, Echo, u"Echo", u"Echoes the text.",
                    properties, McpSchemaRequired(), McpSchemaObject(output, McpSchemaRequired(u"echo")),
                    CMcpJson::null());
    McpRegisterTool(table, u"sdk_write", mcpAccessWrite, 0, Echo, u"Write", u"Echoes, as a writing tool.", properties,
                    McpSchemaRequired(), McpSchemaObject(output, McpSchemaRequired(u"echo")),
                    McpSchemaAnyOf({u"text"}));
}

class CHost : public CMcpHost
{
public:
    CKalmoroDoc* GetActiveDocument() override { return reinterpret_cast<CKalmoroDoc*>(&m_nDummy); }
    void EnsureUuids(CKalmoroDoc*) override {}
    void FlushViewRefreshes(CKalmoroDoc*) override {}
    bool IsModalDialogOpen() override { return false; }
    int m_nDummy = 0;
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CMcpTools::AddToolBuilder(RegisterTools);
    g_settings.Mcp.strApiKey = QStringLiteral("sdkcheck0123456789abcdef01234567");
    CHost host;
    CMcpServer::SetHost(&host);
    if (!CMcpServer::Start(0, true))
        return 1;
    std::printf("PORT %u KEY %s\n", CMcpServer::GetPort(), g_settings.Mcp.strApiKey.toStdString().c_str());
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char chBuffer[256];
        if (::read(STDIN_FILENO, chBuffer, sizeof(chBuffer)) <= 0)
            app.quit();
    });
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    const int nResult = app.exec();
    CMcpServer::Stop();
    CMcpServer::SetHost(nullptr);
    return nResult;
}
