// velmorax_view_state_apply with a regrouping of the employee capacity view: a generated
// project of 10,000 tasks in subprojects of 100, each task with an employee role and two
// employees of that role, out of 500 employees and 50 roles, in a shown frame (offscreen)
// with the main view. Each call names the view and one of two of its groupings in turn, so
// that every call regroups: the handler (checks, the command bracket, the capacity data and
// the view window rebuilt for the new structure) and the frame's pending view refreshes.
// Prints per grouping the rows built and the median, minimum and maximum per call against
// the target of 1 s, in elapsed time and in processor time (the process's, which a busy
// machine inflates less). Under callgrind each call is dumped as a profile of its own.
//   velm_mcp_view_state_bench [TASKS [CALLS [FIRST SECOND]]]   (default 10000 4 0 1: the
//   grouping by role and project makes a row per role and subproject, thousands of rows;
//   FIRST and SECOND pick other groupings of the catalogue, such as 0 2 for the grouping by
//   role against the one by project alone)
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseMcp/McpJson.h"
#include "BaseMcp/McpRequest.h"
#include "Main/KalmoroDocTemplate.h"
#include "Main/MainFrm.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include "BenchDocumentProject.h"

void McpViewStateApply(CKalmoroDoc* pDoc, SMcpRequest* pRequest);
// The generated projects' pool without employees is not used here.
[[maybe_unused]] static const auto s_pfnUnusedPool = &MakePool;
void McpAnalysisOptionList(CKalmoroDoc* pDoc, SMcpRequest* pRequest);

namespace
{
constexpr int nRoles = 50;
constexpr int nEmployees = 500;

void Assign(CTask* pTask, int nKind, int nId, qint64 nVolume)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->SetQuantity(nKind == typeResourceEmployeeRole ? 2 : 1);
    pVirtual->SetUtilization(1.0);
    pVirtual->SetEfficiency(1.0);
    pVirtual->SetProductivity(1.0);
    pVirtual->SetVolume(nVolume);
    pTask->m_resource.EditResourceVirtuals(nKind).InsertSorted(pVirtual);
}

CMcpJson J(const char* pszJson)
{
    CMcpJson value;
    McpJsonParse(pszJson, value);
    return value;
}

double ProcessorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

bool Call(CKalmoroDoc* pDoc, CMainFrame* pFrame, void (*pfnHandler)(CKalmoroDoc*, SMcpRequest*),
          const CMcpJson& arguments, SMcpRequest& request)
{
    request.arguments = arguments;
    pfnHandler(pDoc, &request);
    pFrame->FlushViewRefreshes(pDoc);
    if (!request.strError.isEmpty())
        std::fprintf(stderr, "refused: %s\n", qPrintable(request.strError));
    return request.strError.isEmpty();
}
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int nTasks = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nCalls = argc > 2 ? std::max(2, std::atoi(argv[2])) : 4;
    g_nSourceHandOver = 0;
    auto pPool = bench::MakeEmployeePool(nEmployees, nRoles, "08:00-12:00;13:00-17:00", 2060);
    g_reference.m_pXmlDocument.LoadXml(pPool->m_pXmlDocument.GetXml());
    g_reference.BuildCaches();
    CKalmoroDocTemplate tmpl;
    CKalmoroDoc* pDoc = tmpl.OpenDocumentFile(QString(), false);
    if (!pDoc) {
        std::fprintf(stderr, "no document\n");
        return 1;
    }
    CPack* pRoot = pDoc->m_pBase->m_pMainPack;
    const std::vector<CTask*> tasks = Generate(pRoot, &g_reference, nTasks, false);
    // The root combines its packs of 100 tasks as subprojects, so that a grouping by project
    // has projects to group by.
    pRoot->m_bCombine = true;
    std::mt19937 random(58);
    for (CTask* pTask : tasks) {
        const qint64 nVolume = pTask->m_resource.GetDuration();
        const int nRole = int(random() % nRoles);
        const int e1 = nRole + nRoles * int(random() % (nEmployees / nRoles));
        const int e2 = (e1 + nRoles) % nEmployees;
        Assign(pTask, typeResourceEmployeeRole, bench::RoleId(nRole), 2 * nVolume);
        Assign(pTask, typeResourceEmployee, bench::EmployeeId(e1), nVolume);
        Assign(pTask, typeResourceEmployee, bench::EmployeeId(e2), nVolume);
    }
    pRoot->RebuildTime(3, true);
    CMainFrame* pFrame = tmpl.GetFrame();
    pFrame->resize(1600, 900);
    pFrame->show();
    QCoreApplication::processEvents();

    // The view shown first, and two of its groupings from the option catalogue.
    SMcpRequest show;
    if (!Call(pDoc, pFrame, McpViewStateApply, J(R"({"view":{"name":"employee_capacity"}})"), show))
        return 1;
    SMcpRequest options;
    if (!Call(pDoc, pFrame, McpAnalysisOptionList, J(R"({"view":"employee_capacity"})"), options))
        return 1;
    const CMcpJson& catalogue = options.result.at("views").at(0).at("groupings");
    const size_t nFirst = argc > 4 ? size_t(std::max(0, std::atoi(argv[3]))) : 0;
    const size_t nSecond = argc > 4 ? size_t(std::max(0, std::atoi(argv[4]))) : 1;
    if (catalogue.size() <= std::max(nFirst, nSecond) || nFirst == nSecond) {
        std::fprintf(stderr, "the view offers %zu groupings; two different ones are needed\n", catalogue.size());
        return 1;
    }
    CMcpJson groupings = CMcpJson::array();
    groupings[0] = catalogue.at(nFirst);
    groupings[1] = catalogue.at(nSecond);
    // Times per grouping asked for: index 0 and 1.
    std::vector<double> times[2];
    std::vector<double> cpu[2];
    qsizetype nRows[2] = {0, 0};
    for (int i = 0; i < nCalls; ++i) {
        CMcpJson arguments = J(R"({"view":{"name":"employee_capacity"}})");
        arguments["view"]["grouping"] = groupings.at(size_t(i % 2));
        SMcpRequest request;
        QElapsedTimer clock;
        clock.start();
        const double dCpu = ProcessorMs();
        CALLGRIND_ZERO_STATS;
        if (!Call(pDoc, pFrame, McpViewStateApply, arguments, request))
            return 1;
        times[i % 2].push_back(double(clock.nsecsElapsed()) / 1e6);
        cpu[i % 2].push_back(ProcessorMs() - dCpu);
        nRows[i % 2] = pDoc->m_pBase->m_pResourceInfos ? pDoc->m_pBase->m_pResourceInfos->GetCount() : 0;
        // Under callgrind, one profile per call, named by its grouping.
        CALLGRIND_DUMP_STATS_AT(groupings.at(size_t(i % 2)).serialize().c_str());
    }
    std::printf("view state apply with regrouping, employee capacity view, %d tasks (%s, with assignments), "
                "%d employees, %d calls\n",
                nTasks, ProjectKindName(false), nEmployees, nCalls);
    std::vector<double> all;
    for (int g = 0; g < 2; ++g) {
        std::sort(times[g].begin(), times[g].end());
        std::sort(cpu[g].begin(), cpu[g].end());
        all.insert(all.end(), times[g].begin(), times[g].end());
        const double dGroupMedian = times[g][times[g].size() / 2];
        std::printf("to %-24s %5lld rows  median %8.1f ms  min %8.1f ms  max %8.1f ms  processor median %8.1f ms  "
                    "min %8.1f ms  target 1000 ms  %s\n",
                    groupings.at(size_t(g)).serialize().c_str(), static_cast<long long>(nRows[g]), dGroupMedian,
                    times[g].front(), times[g].back(), cpu[g][cpu[g].size() / 2], cpu[g].front(),
                    dGroupMedian < 1000.0 ? "met" : "MISSED");
    }
    std::sort(all.begin(), all.end());
    const double dMedian = all[all.size() / 2];
    std::printf("all calls median %8.1f ms  min %8.1f ms  max %8.1f ms\n", dMedian, all.front(), all.back());
    pFrame->hide();
    tmpl.CloseAll();
    return 0;
}
