// Speed of the assignment tools on a generated project of 10,000 tasks of one to three
// working days over twelve weeks in packs of 100, each asking for one or two employees of one
// of 50 roles, over a pool of 500 employees (each a pool group of its own): the candidate
// list for 100 tasks (target < 1 s), the automatic fill of 1,000 tasks in its bracket (target
// < 5 s) and the usage list of one employee over every task (target < 300 ms), each through
// the executor (handler and output-schema check). Beside the candidate list it prints the
// busy-period walk it replaced (all project tasks walked again for every candidate of every
// task). Prints medians and the machine's load average; plain timing, no test.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/capacity/BuildAssistant.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "BaseMcp/McpRequest.h"
#include "BaseMcp/McpToolFamilies.h"
#include "BaseMcp/McpTools.h"
#include "foundation/Settings.h"
#include "foundation/SilentMode.h"

#include "BenchPools.h"
#include "BenchTasks.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace
{
using bench::RoleId;
constexpr qint64 timeProjectStart = 1735689600; // Wed 1 Jan 2025 00:00 UTC
constexpr qint64 nDayWork = 8 * 3600;
constexpr int nEmployees = 500;
constexpr int nRoles = 50;

std::vector<CTask*> Generate(CPack* pRoot, CResourceReference* pPool, int nTasks)
{
    CCalendar* pCalendar = bench::SetUpRoot(pRoot, pPool, timeProjectStart);
    std::mt19937 random(2026);
    std::vector<CTask*> tasks;
    qint64 nId = 2;
    CPack* pPack = nullptr;
    for (int i = 0; i < nTasks; ++i) {
        if (i % 100 == 0)
            pPack = bench::AddPack(pRoot, nId++);
        const qint64 nDuration = qint64(1 + random() % 3) * nDayWork;
        const qint64 timeStart = pCalendar->GetFinishTime(nullptr, qint64(random() % 60) * nDayWork,
                                                          timeProjectStart + 8 * 3600, 0, typeTimeAlignRight);
        auto* pTask = new CTask;
        pTask->m_nId = nId++;
        pTask->m_strName = QStringLiteral("Task %1").arg(i);
        pTask->m_nWbsCode = pPack->m_tasks.GetCount() + 1;
        pTask->m_timeStart = timeStart;
        pTask->m_timeFinish = pCalendar->GetFinishTime(nullptr, nDuration, timeStart, 0, typeTimeAlignRight);
        const quint32 nQuantity = 1 + quint32(random() % 2);
        pTask->m_resource.SetDuration(nDuration);
        pTask->m_resource.SetLabourIntensity(nDuration * nQuantity);
        auto* pRole = new CResourceVirtual(RoleId(int(random() % nRoles)));
        pRole->SetQuantity(nQuantity);
        pRole->SetUtilization(1.0);
        pRole->SetVolume(nDuration * nQuantity);
        pTask->m_resource.EditResourceVirtuals(typeResourceEmployeeRole).AddTail(pRole);
        pTask->m_pParent = pPack;
        pPack->m_tasks.AddTail(pTask);
        tasks.push_back(pTask);
    }
    pRoot->InvalidateIndex();
    pRoot->UpdateTimeFromChildren();
    pRoot->EnsureUUIDs();
    return tasks;
}

std::string LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toStdString() : std::string("?");
}

double Milliseconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The call through the executor; its time in milliseconds, its result in *pResult.
double Execute(CKalmoroDoc& doc, const char* pszTool, const std::string& strArguments, CMcpJson* pResult = nullptr)
{
    SMcpRequest request;
    request.strName = QString::fromUtf8(pszTool);
    request.arguments = CMcpJson::parse(strArguments);
    const auto t0 = std::chrono::steady_clock::now();
    CMcpTools::ExecuteToolCall(&doc, request, nullptr);
    const double dTime = Milliseconds(t0, std::chrono::steady_clock::now());
    if (!request.strError.isEmpty()) {
        std::fprintf(stderr, "%s failed: %s\n", pszTool, request.strError.toStdString().c_str());
        std::exit(1);
    }
    if (pResult)
        *pResult = request.result;
    return dTime;
}

std::string UuidArray(const std::vector<std::string>& uuids, size_t nFrom, size_t nCount)
{
    std::string strArray = "[";
    for (size_t n = nFrom; n < nFrom + nCount; ++n)
        strArray += (n > nFrom ? ",\"" : "\"") + uuids[n] + "\"";
    return strArray + "]";
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    const int nTasks = argc > 1 ? std::atoi(argv[1]) : 10000;
    McpRegisterToolFamilies();
    auto pPool = bench::MakeEmployeePool(nEmployees, nRoles, "08:00-12:00;13:00-17:00");
    CKalmoroDoc doc;
    CPack* pMain = doc.m_pBase->m_pMainPack; // replaced by undo: read again after the calls
    // Undo puts new task objects in place: the tasks are named by UUID from here on.
    std::vector<std::string> uuids;
    for (const CTask* pTask : Generate(pMain, pPool.get(), nTasks))
        uuids.push_back(pTask->GetUUID().toStdString());
    std::printf("load average before: %s\n", LoadAverage().c_str());
    std::printf("project: %d tasks, %d employees, %d roles, %lld undo steps kept\n", nTasks, nEmployees, nRoles,
                static_cast<long long>(g_settings.Editor.nQuantityUndo));

    // The fill of the first 1,000 tasks (then undone, three runs).
    std::vector<double> fills;
    int nAssigned = 0;
    for (int nRun = 0; nRun < 3; ++nRun) {
        CMcpJson result;
        fills.push_back(Execute(doc, "velmorax_task_resource_assignment_fill",
                                "{\"taskUuids\":" + UuidArray(uuids, 0, 1000) + "}", &result));
        nAssigned = result.at("assigned").as_integer();
        if (nRun < 2)
            Execute(doc, "velmorax_history_undo", "{}");
    }
    std::printf("fill, automatic, 1,000 tasks             median %8.1f ms, %d assigned (target 5000)\n",
                Median(fills), nAssigned);

    // Candidates of 100 tasks after the fill.
    const std::string strHundred = "{\"taskUuids\":" + UuidArray(uuids, size_t(nTasks / 2), 100) + "}";
    std::vector<double> lists;
    size_t nCandidates = 0;
    for (int nRun = 0; nRun < 5; ++nRun) {
        CMcpJson result;
        lists.push_back(Execute(doc, "velmorax_task_resource_candidate_list", strHundred, &result));
        nCandidates = 0;
        for (const CMcpJson& task : result.at("tasks").as_array())
            nCandidates += task.at("candidates").size();
    }
    std::printf("candidate list, 100 tasks                median %8.1f ms, %zu candidates (target 1000)\n",
                Median(lists), nCandidates);
    // The walk the list no longer makes: every project task again for each candidate of each task.
    {
        CTasks allTasks;
        doc.m_pBase->m_pMainPack->GetAllTasks(allTasks);
        const auto t0 = std::chrono::steady_clock::now();
        size_t nPeriods = 0;
        const size_t nPerTask = nCandidates / 100;
        for (int n = 0; n < 100; ++n) {
            for (size_t c = 0; c < nPerTask; ++c) {
                CBusyPeriods busy;
                CBuildAssistant::GetBusyPeriods(allTasks, pPool.get(), typeResourceEmployee,
                                                bench::EmployeeId(int(c * 10) % nEmployees), busy);
                nPeriods += size_t(busy.size());
            }
        }
        std::printf("  busy periods walked per candidate       once     %8.1f ms (%zu periods), the walk replaced\n",
                    Milliseconds(t0, std::chrono::steady_clock::now()), nPeriods);
    }

    // The usage list of the employee with the most assignments, over every task.
    CMcpJson result;
    int nBest = bench::EmployeeId(0);
    {
        QHash<int, int> mapCount;
        CTasks tasks;
        doc.m_pBase->m_pMainPack->GetAllTasks(tasks);
        for (const CTask* pTask : tasks) {
            for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee))
                ++mapCount[pVirtual->GetId()];
        }
        for (auto it = mapCount.cbegin(); it != mapCount.cend(); ++it) {
            if (it.value() > mapCount.value(nBest))
                nBest = it.key();
        }
        std::printf("usage list employee %d carries %d tasks\n", nBest, mapCount.value(nBest));
    }
    std::vector<double> usages;
    for (int nRun = 0; nRun < 5; ++nRun)
        usages.push_back(Execute(doc, "velmorax_resource_usage_list",
                                 "{\"type\":\"employee\",\"resourceId\":" + std::to_string(nBest) + "}", &result));
    std::printf("usage list, one employee, %zu tasks     median %8.1f ms (target 300)\n", result.at("tasks").size(),
                Median(usages));
    std::printf("load average after: %s\n", LoadAverage().c_str());
    return 0;
}
