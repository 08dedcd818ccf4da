// Speed of the scheduling passes on generated projects: N tasks of one working day in N/100
// packs, two finish_start (a tenth start_start, a tenth finish_finish) links per task to
// earlier tasks, on a Monday-to-Friday 08-12, 13-17 calendar with holidays. The tasks lie
// in layers, the first link of a task coming from the layer before, so that the plan spans
// about 1 or about 20 years. With delays, a third of the links carry one: absolute (one
// day), calendar (8 working hours) or relative (half the predecessor), in equal parts.
// Beside these plain projects, the realistic one of the same size and span (BenchRealistic.h):
// tasks from hours to months, milestones, fixed dates, a part-time calendar and employees,
// roles and machines on most tasks, links and delays of every kind, over the mixed pool; its
// unfixed tasks are put back to the project start before the timed passes.
// Measured: the forward driver in mode 3 from the project start, the backward pass in mode
// 2 and the critical path, in one CPassNetworkScope so that they share their pass networks.
// Prints one line per size, span and project (plain without and with delays, realistic);
// pass sizes as arguments (default 10000 100000 1000000),
// --years=N and --project=plain|delays|realistic to run one span or one project only,
// --fresh-networks to build every pass network anew (no scope).
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/SilentMode.h"
#include "platform/HugePageHeap.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "BenchLinks.h"
#include "BenchPools.h"
#include "BenchRealistic.h"

namespace
{

constexpr qint64 timeProjectStart = 1735689600; // Wed 1 Jan 2025 00:00 UTC
constexpr qint64 nDayWork = 8 * 3600;

std::unique_ptr<CResourceReference> MakePool()
{
    return bench::MakeCalendarPool("08:00-12:00;13:00-17:00", 2060);
}

struct SProject {
    CPack* pRoot = nullptr;
    qint64 nLinks = 0;
    std::vector<CTask*> tasks;
};

SProject Generate(CResourceReference* pPool, int nTasks, int nYears, bool bDelays)
{
    SProject project;
    CPack* pRoot = new CPack;
    pRoot->m_nId = 1;
    pRoot->m_nReferenceMode = 1;
    pRoot->m_pReference = pPool;
    pRoot->m_nCalendarId = 1;
    pRoot->m_timeStart = timeProjectStart;
    project.pRoot = pRoot;
    project.tasks.reserve(size_t(nTasks));

    CCalendar* pCalendar = pPool->GetCalendar(1, 1, 6, 0);
    const qint64 timeFirst = timeProjectStart + 8 * 3600;
    const qint64 timeFirstFinish = pCalendar->GetFinishTime(nullptr, nDayWork, timeFirst, 0, typeTimeAlignRight);
    const int nPacks = std::max(1, nTasks / 100);
    qint64 nId = 2;
    CPack* pPack = nullptr;
    for (int i = 0; i < nTasks; ++i) {
        if (i % 100 == 0 && (i / 100) < nPacks) {
            pPack = new CPack;
            pPack->m_nId = nId++;
            pPack->m_nWbsCode = pRoot->m_packs.GetCount() + 1;
            pPack->m_nReferenceMode = 2;
            pPack->m_pParent = pRoot;
            pRoot->m_packs.AddTail(pPack);
        }
        CTask* pTask = new CTask;
        pTask->m_nId = nId++;
        pTask->m_nWbsCode = pPack->m_tasks.GetCount() + 1;
        pTask->m_timeStart = timeFirst;
        pTask->m_timeFinish = timeFirstFinish;
        pTask->m_resource.SetDuration(nDayWork);
        pTask->m_resource.SetLabourIntensity(nDayWork);
        pTask->m_pParent = pPack;
        pPack->m_tasks.AddTail(pTask);
        project.tasks.push_back(pTask);
    }
    pRoot->InvalidateIndex();

    // Layers of tasks: the first link of a task comes from the layer before, the second from
    // any earlier task up to 5000 back; the longest path crosses every layer. A layer adds
    // about a day and a half with the delays, one day without.
    const int nLayers = std::max(1, nYears * 250 * 2 / (bDelays ? 3 : 2));
    auto layerOf = [&](int i) { return int(qint64(i) * nLayers / nTasks); };
    auto firstOf = [&](int nLayer) { return int((qint64(nLayer) * nTasks + nLayers - 1) / nLayers); };
    std::mt19937 random(12345);
    qint64 nLinks = 0;
    for (int i = 1; i < nTasks; ++i) {
        const int nLayer = layerOf(i);
        for (int k = 0; k < 2; ++k) {
            int j = 0;
            if (k == 0 && nLayer > 0) {
                const int nFrom = firstOf(nLayer - 1), nTo = firstOf(nLayer);
                j = nFrom + int(random() % unsigned(std::max(1, nTo - nFrom)));
            } else {
                const int nBack = std::min(firstOf(nLayer), 5000);
                if (nBack == 0)
                    continue;
                j = firstOf(nLayer) - 1 - int(random() % unsigned(nBack));
            }
            CSerial* pSerial =
                bench::NewRandomSerial(project.tasks[size_t(j)], project.tasks[size_t(i)], random, bDelays, nDayWork);
            ++nLinks;
            CPack* pOwner = pSerial->GetCommonPack();
            (pOwner ? pOwner : pRoot)->m_serials.AddTail(pSerial);
        }
    }
    project.nLinks = nLinks;
    return project;
}

// Working days one layer of the realistic project adds to its span (measured).
constexpr int nRealisticLayerDays = 50;

SProject GenerateRealistic(CResourceReference* pPool, int nTasks, int nYears)
{
    SProject project;
    project.pRoot = new CPack;
    bench::SetUpRoot(project.pRoot, pPool, timeProjectStart);
    const qint64 timeFirst = timeProjectStart + 8 * 3600;
    bench::SRealisticProject realistic = bench::GenerateRealistic(
        project.pRoot, pPool, nTasks, std::max(1, nYears * 250 / nRealisticLayerDays), timeFirst, nDayWork);
    for (CTask* pTask : realistic.tasks) {
        if (pTask->m_bFixTime)
            continue;
        pTask->m_timeFinish -= pTask->m_timeStart - timeFirst;
        pTask->m_timeStart = timeFirst;
    }
    project.nLinks = realistic.nLinks;
    project.tasks = std::move(realistic.tasks);
    return project;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// Processor time of this thread, so that figures taken on a busy machine stay comparable.
double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv)
{
    // The heap the program runs on (Main/main.cpp); VELM_HUGE_PAGE_HEAP=0 measures the ordinary one.
    CHugePageHeap::RestartIfUseful(argv);
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    std::vector<int> sizes;
    std::vector<int> spans = {1, 20};
    std::vector<int> kinds = {0, 1, 2};
    bool bScope = true;
    for (int i = 1; i < argc; ++i) {
        const std::string strArg = argv[i];
        if (strArg.rfind("--years=", 0) == 0)
            spans = {std::atoi(argv[i] + 8)};
        else if (strArg == "--project=plain")
            kinds = {0};
        else if (strArg == "--project=delays")
            kinds = {1};
        else if (strArg == "--project=realistic")
            kinds = {2};
        else if (strArg == "--fresh-networks")
            bScope = false;
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {10000, 100000, 1000000};

    auto pPool = MakePool();
    auto pRealisticPool = bench::MakeRealisticPool(2060);
    const char* pszTunables = std::getenv("GLIBC_TUNABLES");
    std::printf("huge_page_heap %d\n", pszTunables && std::strstr(pszTunables, "glibc.malloc.hugetlb=1") ? 1 : 0);
    std::printf("%10s %10s %6s %10s %10s %11s %11s %10s %8s %8s\n", "tasks", "links", "years", "project", "forward_s",
                "backward_s", "critical_s", "total_s", "cpu_s", "span_y");
    for (int nTasks : sizes)
        for (int nYears : spans)
            for (int nKind : kinds) {
                SProject project = nKind == 2 ? GenerateRealistic(pRealisticPool.get(), nTasks, nYears)
                                              : Generate(pPool.get(), nTasks, nYears, nKind == 1);
                const double dCpu0 = CpuSeconds();
                const auto t0 = std::chrono::steady_clock::now();
                SPassReport report;
                // The passes of one reschedule share their networks.
                std::optional<CPassNetworkScope> scope;
                if (bScope)
                    scope.emplace();
                project.pRoot->RebuildTime(3, true, &report);
                const auto t1 = std::chrono::steady_clock::now();
                BuildRightTime(project.pRoot, 2, &report);
                const auto t2 = std::chrono::steady_clock::now();
                BuildCriticalPath(project.pRoot, &report);
                scope.reset();
                const auto t3 = std::chrono::steady_clock::now();
                const double dCpu = CpuSeconds() - dCpu0;
                const double dYears = double(project.pRoot->m_timeFinish - timeProjectStart) / (365.25 * 86400);
                const char* pszKind = nKind == 0 ? "plain" : nKind == 1 ? "delays 1/3" : "realistic";
                std::printf("%10d %10lld %6d %10s %10.3f %11.3f %11.3f %10.3f %8.3f %8.1f%s\n", nTasks,
                            static_cast<long long>(project.nLinks), nYears, pszKind, Seconds(t0, t1), Seconds(t1, t2),
                            Seconds(t2, t3), Seconds(t0, t3), dCpu, dYears, report.m_bCycle ? " cycle!" : "");
                std::fflush(stdout);
                delete project.pRoot;
            }
    return 0;
}
