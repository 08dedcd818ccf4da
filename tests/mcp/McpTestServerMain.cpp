// A stand-alone MCP endpoint for clients outside the suites (the TypeScript SDK check and
// the schema check):
//   velm_mcp_test_server [--results DIR] [--document FILE] [--pool FILE]   opens the project
//       file (a new project without one) as the host's document, with --pool loads the pool
//       file as the pool in use, serves the pool and calendar tools with their real
//       handlers and makes the new project a July 2024 project over that pool; serves on a
//       free loopback port, prints
//       "PORT <port> KEY <key> TOOLS <count>" and serves until its standard input closes or
//       60 seconds have passed;
//       With --sis URL USER (the password in the environment variable VELM_SIS_PASSWORD, never
//       on the command line) it logs in to that integration server first and chooses the
//       client "MCPTestCase", so that the server tools run against it;
//   velm_mcp_test_server --dump FILE       writes every catalogue row's schemas and exits.
// It serves two tools of its own and the whole catalogue: the tools with a handler of their
// own (BaseMcp/tools/McpToolHandlerList.h) run it on the document; every other catalogue tool gets a stub
// handler that answers the first example result of that tool from DIR/*.json (an object of
// tool name -> array of results) and fails with a plain message where there is none.
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpHost.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpSchema.h"
#include "BaseMcp/McpServer.h"
#include "BaseMcp/McpToolFamilies.h"
#include "BaseMcp/McpTools.h"
#include "BaseMcp/tools/McpPoolToolHandlers.h"
#include "BaseMcp/tools/McpToolHandlers.h"
#include "foundation/Settings.h"
#include "foundation/SilentMode.h"
#include "foundation/SisConnectionSettings.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"
#include "server/ApiClient.h"
#include "server/SisSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <map>
#include <unistd.h>

namespace
{
std::map<QString, CMcpJson> g_examples;

void Echo(CKalmoroDoc*, SMcpRequest* pRequest)
{
    if (!McpArgPresent(pRequest->arguments, u"text")) {
        pRequest->strError = QStringLiteral("text is missing");
        return;
    }
    pRequest->result = CMcpJson::object();
    pRequest->result["echo"] = McpJsonString(McpArgString(pRequest->arguments, u"text"));
}

void Example(CKalmoroDoc*, SMcpRequest* pRequest)
{
    const auto it = g_examples.find(pRequest->strName);
    if (it == g_examples.end()) {
        pRequest->strError = QStringLiteral("The test host has no result for this tool.");
        return;
    }
    pRequest->result = it->second;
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

CMcpToolTable CatalogueRows()
{
    CMcpToolTable table;
    for (const CMcpTools::PfnToolBuilder pfnBuilder : McpToolFamilyBuilders())
        pfnBuilder(table);
    return table;
}

bool LoadExamples(const QString& strFolder)
{
    const QDir folder(strFolder);
    for (const QString& strFile : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(strFile));
        CMcpJson document;
        if (!file.open(QIODevice::ReadOnly) || !McpJsonParse(file.readAll().toStdString(), document) ||
            !document.is_object())
            return false;
        for (const auto& [strTool, results] : document.as_object())
            if (results.is_array() && results.size() > 0)
                g_examples[McpQString(strTool)] = results.at(0);
    }
    return true;
}

int Dump(const QString& strFile)
{
    CMcpJson tools = CMcpJson::object();
    for (const SMcpToolEntry& entry : CatalogueRows()) {
        CMcpJson row = CMcpJson::object();
        row["input"] = entry.inputSchema;
        row["published"] = entry.tool.at("inputSchema");
        row["output"] = entry.outputSchema;
        row["descriptor"] = entry.tool;
        tools[McpUtf8(entry.strName)] = row;
    }
    QFile file(strFile);
    const std::string strText = tools.serialize();
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(strText.data(), qint64(strText.size())) != qint64(strText.size()))
        return 1;
    return 0;
}

// The new project over the pool in use: its first calendar, 1-31 July 2024, status date 1 July.
void SetUpProject(CKalmoroDoc& doc)
{
    CPack* pMain = doc.m_pBase->m_pMainPack;
    pMain->SetReference(1, &g_reference);
    pMain->m_nCalendarId = g_reference.GetFirstCalendarId();
    pMain->m_strName = QStringLiteral("SDK check");
    pMain->m_timeStart = 1719792000;
    pMain->m_timeFinish = 1719792000 + 30 * 86400;
    pMain->m_timeStatus = 1719792000;
    pMain->EnsureUUIDs();
}

class CHost : public CMcpHost
{
public:
    explicit CHost(CKalmoroDoc* pDoc) : m_pDoc(pDoc) {}
    CKalmoroDoc* GetActiveDocument() override { return m_pDoc; }
    void EnsureUuids(CKalmoroDoc*) override {}
    void FlushViewRefreshes(CKalmoroDoc*) override {}
    bool IsModalDialogOpen() override { return false; }

private:
    CKalmoroDoc* m_pDoc;
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments.at(1) == u"--dump")
        return Dump(arguments.at(2));
    QString strDocument;
    QString strPool;
    for (qsizetype n = 1; n + 1 < arguments.size(); n += 2) {
        if (arguments.at(n) == u"--results" && !LoadExamples(arguments.at(n + 1))) {
            std::fprintf(stderr, "cannot read the results in %s\n", argv[n + 1]);
            return 1;
        }
        if (arguments.at(n) == u"--document")
            strDocument = arguments.at(n + 1);
        if (arguments.at(n) == u"--pool")
            strPool = arguments.at(n + 1);
        if (arguments.at(n) == u"--sis" && n + 2 < arguments.size()) {
            g_strWebUrl = arguments.at(n + 1);
            g_strUserName = arguments.at(n + 2);
            g_strPassword = qEnvironmentVariable("VELM_SIS_PASSWORD");
            ++n;
        }
    }
    if (!g_strWebUrl.isEmpty()) {
        g_bServerInfoShown = true;
        DBInitClient();
        if (!DBLogin(false)) {
            std::fprintf(stderr, "cannot log in to %s\n", g_strWebUrl.toLocal8Bit().constData());
            return 1;
        }
        const CXmlDocument clients = CXmlDocument::Create();
        InitDocumentXML(clients, u"clients");
        g_apiClient.GetClients(QStringLiteral("ProjectRead"), clients);
        g_nClientId = GetAttributIntXML(clients.SelectSingleNode(u"//client[ @name = 'MCPTestCase' ]"), u"id", -1);
    }
    // The pool in use comes first: a new project takes its calendar from it.
    if (!strPool.isEmpty()) {
        g_bSilent = 1;
        if (!g_reference.LoadFile(strPool)) {
            std::fprintf(stderr, "cannot load the pool %s\n", strPool.toLocal8Bit().constData());
            return 1;
        }
    }
    CKalmoroDoc doc;
    if (!strDocument.isEmpty() && !doc.OnOpenDocument(strDocument)) {
        std::fprintf(stderr, "cannot open %s\n", strDocument.toLocal8Bit().constData());
        return 1;
    }
    if (!strPool.isEmpty() && strDocument.isEmpty())
        SetUpProject(doc);
    McpRegisterToolFamilies();
    CMcpTools::AddToolBuilder(RegisterTools);
    const QStringList handled = McpHandledToolNames();
    for (const SMcpToolEntry& entry : CatalogueRows())
        if (!handled.contains(entry.strName))
            CMcpTools::SetToolHandler(entry.strName, Example);
    if (!strPool.isEmpty())
        McpRegisterPoolToolHandlers();
    g_settings.Mcp.strApiKey = QStringLiteral("sdkcheck0123456789abcdef01234567");
    CHost host(&doc);
    CMcpServer::SetHost(&host);
    if (!CMcpServer::Start(0, true))
        return 1;
    std::printf("PORT %u KEY %s TOOLS %d\n", CMcpServer::GetPort(), g_settings.Mcp.strApiKey.toStdString().c_str(),
                int(CMcpTools::ToolsList().size()));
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
