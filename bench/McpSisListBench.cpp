// The server project listing through the MCP executor against the stand-in integration
// server on loopback: 10,000 projects in 500 folders (the seeded folder and 499 generated
// ones, the two seeded projects and 9,998 generated ones). Each run is one tool call with
// the argument check, the server request, the XML answer, the JSON result and its check
// against the output schema; the folder listing of the same tree is measured beside it.
// Target: the project listing under 1 s. Prints median and best of the runs and the load
// average. Pass the run count (default 7).
#include "tests/server/StandInSession.h"

#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpToolFamilies.h"
#include "BaseMcp/McpTools.h"
#include "foundation/McpCallState.h"
#include "foundation/SilentMode.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
void PrintLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (file.open(QIODevice::ReadOnly))
        std::printf("load average: %s", file.readAll().constData());
}

// Milliseconds of one tool call; the answer's size in *pnItems. Negative on failure.
double TimedCall(CKalmoroDoc& doc, const char* pszTool, const char* pszArray, size_t* pnItems)
{
    SMcpRequest request;
    request.strName = QString::fromLatin1(pszTool);
    request.arguments = CMcpJson::object();
    const auto t0 = std::chrono::steady_clock::now();
    g_bMcpCallRunning = 1;
    CMcpTools::ExecuteToolCall(&doc, request, nullptr);
    g_bMcpCallRunning = 0;
    const auto t1 = std::chrono::steady_clock::now();
    if (!request.strError.isEmpty() || !request.strInternalError.isEmpty()) {
        std::fprintf(stderr, "%s: %s%s\n", pszTool, request.strError.toLocal8Bit().constData(),
                     request.strInternalError.toLocal8Bit().constData());
        return -1.0;
    }
    *pnItems = request.result.at(pszArray).size();
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    const int nRuns = std::max(1, argc > 1 ? std::atoi(argv[1]) : 7);
    CSisStandInProcess server;
    if (!server.IsRunning()) {
        std::fprintf(stderr, "no stand-in server\n");
        return 1;
    }
    server.Switch("seed_folders=499");
    server.Switch("seed_projects=9998");
    if (!LoginToStandIn(server)) {
        std::fprintf(stderr, "login to the stand-in server failed\n");
        return 1;
    }
    McpRegisterToolFamilies();
    CKalmoroDoc doc;

    PrintLoad();
    for (const auto& [pszTool, pszArray] :
         {std::pair{"velmorax_project_sis_list", "projects"}, std::pair{"velmorax_folder_sis_list", "folders"}}) {
        std::vector<double> times;
        size_t nItems = 0;
        for (int nRun = 0; nRun < nRuns; ++nRun) {
            const double dMs = TimedCall(doc, pszTool, pszArray, &nItems);
            if (dMs < 0)
                return 1;
            times.push_back(dMs);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-28s %6zu %-8s median %8.1f ms  best %8.1f ms  (%d runs)\n", pszTool, nItems, pszArray,
                    times[times.size() / 2], times.front(), nRuns);
    }
    PrintLoad();
    return 0;
}
