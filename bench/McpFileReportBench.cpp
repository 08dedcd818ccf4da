// The MCP file and report tools on the realistic generated project of 10,000 tasks (500
// employees in 50 roles, about two years, see BenchRealistic.h): the analysis report of the
// role view and of the employee capacity view over the whole span at week steps (target
// under 1 s), and opening and saving the project through the tools (the executor with its
// argument check, the path checks, the document's open and save) beside the document's own
// open and save, alternating, so that the tools stay within 10 % of the document. Prints the
// load average with the figures. Pass the task count and the run count (default 10000 5).
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseMcp/McpArgs.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpToolFamilies.h"
#include "BaseMcp/McpTools.h"
#include "BaseMcp/tools/McpReport.h"
#include "BenchDocumentProject.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace
{
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class Work> double Time(Work work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return Milliseconds(t0, std::chrono::steady_clock::now());
}

void PrintLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (file.open(QIODevice::ReadOnly))
        std::printf("load average: %s", file.readAll().constData());
}

bool CallTool(CKalmoroDoc& doc, const char* pszTool, const QString& strArguments)
{
    SMcpRequest request;
    request.strName = QString::fromLatin1(pszTool);
    McpJsonParse(strArguments.toStdString(), request.arguments);
    CMcpTools::ExecuteToolCall(&doc, request, nullptr);
    if (!request.strError.isEmpty())
        std::fprintf(stderr, "%s: %s\n", pszTool, request.strError.toLocal8Bit().constData());
    return request.strError.isEmpty();
}

QString PathArgument(const QString& strPath)
{
    return QStringLiteral("{\"path\":%1,\"discardChanges\":true}").arg(McpJsonSerialize(McpJsonString(strPath)));
}

bool MeasureReports(CKalmoroDoc& doc, int nRuns)
{
    CBase& base = *doc.m_pBase;
    for (const int nView : {4, 12}) {
        base.m_typeControl = nView;
        doc.MergeUsedResourcesIntoFilter();
        doc.UpdateResourceInfos(true);
        QString strText;
        QString strMessage;
        std::vector<double> times;
        for (int nRun = 0; nRun < nRuns; ++nRun) {
            times.push_back(Time([&] { McpBuildAnalysisReport(doc, strText, strMessage); }));
            if (!strMessage.isEmpty()) {
                std::fprintf(stderr, "report of view %d: %s\n", nView, strMessage.toLocal8Bit().constData());
                return false;
            }
        }
        const double dMedian = Median(times);
        std::printf("analysis report, view %-2d  %6lld items  %8lld bytes  median %8.1f ms  best %8.1f ms  target "
                    "1000 ms  %s\n",
                    nView, static_cast<long long>(strText.count(QStringLiteral("\n  - { from:"))),
                    static_cast<long long>(strText.size()), dMedian, *std::min_element(times.begin(), times.end()),
                    dMedian < 1000 ? "met" : "MISSED");
    }
    return true;
}

bool MeasureFiles(CKalmoroDoc& doc, int nRuns, const QTemporaryDir& folder)
{
    const QString strPath = folder.filePath(QStringLiteral("bench.kpj"));
    doc.m_pBase->m_typeControl = 2;
    if (!doc.OnSaveDocument(strPath))
        return false;
    doc.SetPathName(strPath, false);
    std::vector<double> saveDoc, saveTool, openDoc, openTool;
    for (int nRun = 0; nRun < nRuns; ++nRun) {
        bool bOk = true;
        saveDoc.push_back(Time([&] { bOk = doc.OnSaveDocument(strPath) && bOk; }));
        saveTool.push_back(
            Time([&] { bOk = CallTool(doc, "velmorax_project_file_save", QStringLiteral("{}")) && bOk; }));
        openDoc.push_back(Time([&] { bOk = doc.OnOpenDocument(strPath) && bOk; }));
        openTool.push_back(
            Time([&] { bOk = CallTool(doc, "velmorax_project_file_open", PathArgument(strPath)) && bOk; }));
        if (!bOk) {
            std::fprintf(stderr, "open or save failed\n");
            return false;
        }
    }
    const auto row = [](const char* pszName, const std::vector<double>& document, const std::vector<double>& tool) {
        const double dRatio = Median(tool) / Median(document);
        std::printf("%-6s document median %8.1f ms  tool median %8.1f ms  tool/document %5.3f  target <= 1.10  %s\n",
                    pszName, Median(document), Median(tool), dRatio, dRatio <= 1.10 ? "met" : "MISSED");
    };
    row("save", saveDoc, saveTool);
    row("open", openDoc, openTool);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    const int nTasks = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nRuns = std::max(1, argc > 2 ? std::atoi(argv[2]) : 5);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    McpRegisterToolFamilies();
    g_nSourceHandOver = 0;
    auto pPool = MakePool(true);
    g_reference.m_pXmlDocument.LoadXml(pPool->m_pXmlDocument.GetXml());
    g_reference.BuildCaches();
    CKalmoroDoc doc;
    CPack* pMain = doc.m_pBase->m_pMainPack;
    Generate(pMain, &g_reference, nTasks, true);
    pMain->m_nId = 0;
    pMain->InvalidateIndex();
    pMain->RebuildTime(3, true);
    // Week cells in the finest header row.
    pMain->m_config->m_nScalePosTime = 8;
    doc.m_pBase->m_pPack = pMain;
    std::printf("%s project of %d tasks, %s to %s\n", ProjectKindName(true), nTasks,
                McpFormatDateTime(pMain->m_timeStart).toLatin1().constData(),
                McpFormatDateTime(pMain->GetLastFinishTime()).toLatin1().constData());
    PrintLoad();
    if (!MeasureReports(doc, nRuns) || !MeasureFiles(doc, nRuns, folder))
        return 1;
    PrintLoad();
    doc.OnCloseDocument();
    return 0;
}
