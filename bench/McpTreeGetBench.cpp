// Where the time of velmorax_project_tree_get goes, in one process on the plain and the
// realistic generated project (1,000 tasks by default): the handler building the value and
// the value's output-schema check, the handler writing its text and the check over the text,
// and the endpoint's whole tools/call without the network (hand-off on the calling thread,
// answer written, request freed). Medians and 90th percentiles in milliseconds; the answer's
// size; the machine's load average. Plain timing, no test.
//   velm_mcp_tree_get_bench [TASKS [RUNS [call]]]      (default 1000 41; "call": the last part only,
//   for a profiler)
#include "BenchDocumentProject.h"

#include "BaseMcp/McpHost.h"
#include "BaseMcp/McpJsonTextCheck.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpSchemaValidator.h"
#include "BaseMcp/McpServer.h"
#include "BaseMcp/McpToolEntry.h"
#include "BaseMcp/McpToolFamilies.h"
#include "BaseMcp/McpTools.h"

#include <QFile>

#include <cstring>
#include <string>

namespace
{
class CBenchHost : public CMcpHost
{
public:
    explicit CBenchHost(CKalmoroDoc& doc) : m_doc(doc) {}
    CKalmoroDoc* GetActiveDocument() override { return &m_doc; }
    void EnsureUuids(CKalmoroDoc*) override {}
    void FlushViewRefreshes(CKalmoroDoc*) override {}
    bool IsModalDialogOpen() override { return false; }

private:
    CKalmoroDoc& m_doc;
};

std::string LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toStdString() : std::string("?");
}

struct SFigures {
    std::vector<double> times;
    void Add(std::chrono::steady_clock::time_point t0)
    {
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    double Percentile(int nPercent)
    {
        std::sort(times.begin(), times.end());
        return times[std::min(times.size() - 1, times.size() * size_t(nPercent) / 100)];
    }
};

void Print(const char* pszWhat, SFigures& figures)
{
    std::printf("  %-44s p50 %7.2f ms  p90 %7.2f ms\n", pszWhat, figures.Percentile(50), figures.Percentile(90));
}

bool Fail(const SMcpRequest& request)
{
    if (request.strError.isEmpty() && request.strInternalError.isEmpty())
        return false;
    std::fprintf(stderr, "tree_get failed: %s%s\n", request.strError.toStdString().c_str(),
                 request.strInternalError.toStdString().c_str());
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    const int nTasks = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int nRuns = std::max(1, argc > 2 ? std::atoi(argv[2]) : 41);
    const bool bCallOnly = argc > 3 && std::strcmp(argv[3], "call") == 0;
    McpRegisterToolFamilies();
    const SMcpToolEntry* pEntry = CMcpTools::FindRow(u"velmorax_project_tree_get");
    g_settings.Mcp.nMaxResponseBytes = 0;
    std::printf("velm_mcp_tree_get_bench: %d tasks, %d runs each, load average before: %s\n", nTasks, nRuns,
                LoadAverage().c_str());
    for (const bool bRealistic : g_projectKinds) {
        auto pPool = MakePool(bRealistic);
        CKalmoroDoc doc;
        CPack* pMain = doc.m_pBase->m_pMainPack;
        Generate(pMain, pPool.get(), nTasks, bRealistic);
        pMain->EnsureUUIDs();
        SFigures value, valueCheck, text, textCheck, call;
        size_t nBytes = 0;
        for (int nRun = 0; nRun < (bCallOnly ? 0 : nRuns); ++nRun) {
            SMcpRequest byValue;
            byValue.strName = pEntry->strName;
            auto t0 = std::chrono::steady_clock::now();
            CMcpTools::ExecuteToolCall(&doc, byValue, nullptr);
            value.Add(t0);
            t0 = std::chrono::steady_clock::now();
            QString strMessage;
            ValidateJsonNode(pEntry->outputSchema, pEntry->outputSchema, byValue.result,
                             QStringLiteral("structuredContent"), strMessage, nullptr);
            valueCheck.Add(t0);

            SMcpRequest byText;
            byText.strName = pEntry->strName;
            byText.bResultText = true;
            t0 = std::chrono::steady_clock::now();
            CMcpTools::ExecuteToolCall(&doc, byText, nullptr);
            text.Add(t0);
            t0 = std::chrono::steady_clock::now();
            const bool bPasses = McpJsonTextPasses(pEntry->outputSchema, pEntry->outputSchema, byText.strResultJson);
            textCheck.Add(t0);
            if (Fail(byValue) || Fail(byText) || !bPasses)
                return 1;
        }
        CBenchHost host(doc);
        CMcpServer::SetHost(&host);
        const CMcpJson id = CMcpJson::number(3);
        CMcpJson params = CMcpJson::object();
        params["name"] = CMcpJson::string("velmorax_project_tree_get");
        params["arguments"] = CMcpJson::object();
        for (int nRun = 0; nRun < nRuns; ++nRun) {
            const auto t0 = std::chrono::steady_clock::now();
            nBytes = CMcpServer::HandleToolsCall(id, params, std::string()).size();
            call.Add(t0);
        }
        CMcpServer::SetHost(nullptr);
        std::printf("%s project, answer %zu bytes:\n", ProjectKindName(bRealistic), nBytes);
        if (!bCallOnly) {
            Print("value: handler, executor and value check", value);
            Print("  of which the value's output-schema check", valueCheck);
            Print("text: handler, executor and text check", text);
            Print("  of which the check over the text", textCheck);
        }
        Print("tools/call without the network (text)", call);
    }
    std::printf("load average after: %s\n", LoadAverage().c_str());
    return 0;
}
