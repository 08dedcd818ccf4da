// Speed of the sequential finish-time pass on generated projects: N tasks of one to three
// working days in packs of 100, each worked by one of 50 employees, on a Monday-to-Friday
// 08-12, 13-17 calendar with five holidays a year. Every tenth task begins a no-delay chain
// of four; three quarters of the other tasks have a link to one of the 50 tasks before them
// (a tenth start_start, a tenth finish_finish, one in twenty of the rest start_finish, else
// finish_start; a third with an absolute, working-time or relative delay), and every 250th
// task is fixed. The project's finish lies 30% after the end of the forward pass, so that
// tasks have float; with --open the project is fixed and ends ten years after its start, as
// a new document's main pack does, so that the tasks line up one after another without
// meeting their latest finish (each task then moves once for every task placed in its way).
// Measured: one BuildFinishTime over the whole project, as levelling calls it. Prints one
// line per run: wall and processor time, the tasks it moved and a digest of the dates
// (FNV-1a over id, start and finish in id order, and the returned time) to compare builds;
// then best and median. Pass sizes as arguments (default 1000 10000), --runs=N, --open.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/SilentMode.h"

#include "BenchLinks.h"
#include "BenchPools.h"
#include "BenchTasks.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 timeProjectStart = 1735689600; // Wed 1 Jan 2025 00:00 UTC
constexpr qint64 nDayWork = 8 * 3600;
constexpr int nEmployees = 50;

void AddSerial(CPack* pRoot, CSerial* pSerial)
{
    CPack* pOwner = pSerial->GetCommonPack();
    (pOwner ? pOwner : pRoot)->m_serials.AddTail(pSerial);
}

std::vector<CTask*> Generate(CPack* pRoot, CResourceReference* pPool, int nTasks, bool bOpen)
{
    CCalendar* pCalendar = bench::SetUpRoot(pRoot, pPool, timeProjectStart);
    const qint64 timeFirst = timeProjectStart + 8 * 3600;
    std::mt19937 random(2026);
    std::vector<CTask*> tasks;
    qint64 nId = 2;
    CPack* pPack = nullptr;
    for (int i = 0; i < nTasks; ++i) {
        if (i % 100 == 0) {
            pPack = bench::AddPack(pRoot, nId++);
        }
        const qint64 nDuration = qint64(1 + random() % 3) * nDayWork;
        CTask* pTask = bench::AddTask(pPack, nId++, timeFirst,
                                      pCalendar->GetFinishTime(nullptr, nDuration, timeFirst, 0, typeTimeAlignRight),
                                      nDuration);
        bench::AssignEmployee(pTask, bench::EmployeeId(int(random() % nEmployees)), nDuration);
        tasks.push_back(pTask);
    }
    pRoot->InvalidateIndex();
    for (int i = 1; i < nTasks; ++i) {
        if (i % 10 >= 1 && i % 10 <= 3) {
            AddSerial(pRoot, new CSerial(tasks[size_t(i - 1)], tasks[size_t(i)], typeConnectSerial1FSW));
            continue;
        }
        if (i % 250 == 0)
            tasks[size_t(i)]->m_bFixTime = 1;
        if (random() % 4 == 0)
            continue; // a quarter of the tasks start free
        const int j = i - 1 - int(random() % unsigned(std::min(i, 50)));
        CSerial* pSerial = bench::NewRandomSerial(tasks[size_t(j)], tasks[size_t(i)], random, true, nDayWork);
        if (pSerial->m_nTypeLink == typeConnectSerial0FS && random() % 20 == 0)
            pSerial->m_nTypeLink = typeConnectSerial4SF;
        AddSerial(pRoot, pSerial);
    }
    pRoot->RebuildTime(3, true);
    pRoot->UpdateTimeFromChildren();
    pRoot->m_timeFinish += (pRoot->m_timeFinish - pRoot->m_timeStart) * 3 / 10;
    if (bOpen) {
        pRoot->m_bFixTime = 1;
        pRoot->m_timeFinish = timeProjectStart + 10 * 365 * 86400;
    }
    return tasks;
}

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct SRun {
    double dMs = 0.0;
    double dCpuMs = 0.0;
    int nMoved = 0;
    quint64 nDigest = 0;
};

SRun Run(CResourceReference* pPool, int nTasks, bool bOpen)
{
    CPack root;
    const std::vector<CTask*> tasks = Generate(&root, pPool, nTasks, bOpen);
    std::vector<qint64> starts;
    for (const CTask* pTask : tasks)
        starts.push_back(pTask->m_timeStart);
    SRun run;
    const double dCpu = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    const qint64 timeLast = BuildFinishTime(&root, root.m_timeStatus);
    run.dMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    run.dCpuMs = (CpuSeconds() - dCpu) * 1000.0;
    quint64 nDigest = 1469598103934665603ull;
    auto mix = [&nDigest](qint64 nValue) {
        for (int n = 0; n < 8; ++n) {
            nDigest ^= quint64(nValue >> (8 * n)) & 0xff;
            nDigest *= 1099511628211ull;
        }
    };
    for (size_t i = 0; i < tasks.size(); ++i) {
        run.nMoved += tasks[i]->m_timeStart != starts[i] ? 1 : 0;
        mix(tasks[i]->m_nId);
        mix(tasks[i]->m_timeStart);
        mix(tasks[i]->m_timeFinish);
    }
    mix(timeLast);
    run.nDigest = nDigest;
    return run;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    std::vector<int> sizes;
    int nRuns = 3;
    bool bOpen = false;
    for (int i = 1; i < argc; ++i) {
        const std::string strArg = argv[i];
        if (strArg == "--open")
            bOpen = true;
        else if (strArg.rfind("--runs=", 0) == 0)
            nRuns = std::max(1, std::atoi(strArg.c_str() + 7));
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {1000, 10000};
    auto pPool = bench::MakeEmployeePool(nEmployees, 10, "08:00-12:00;13:00-17:00", 2100);
    std::printf("%-16s %8s %10s %10s %8s %16s\n", "pass", "tasks", "ms", "cpu_ms", "moved", "dates");
    for (const int nTasks : sizes) {
        std::vector<double> times;
        for (int r = 0; r < nRuns; ++r) {
            const SRun run = Run(pPool.get(), nTasks, bOpen);
            times.push_back(run.dMs);
            std::printf("%-16s %8d %10.1f %10.1f %8d %016llx\n", bOpen ? "open" : "BuildFinishTime", nTasks, run.dMs,
                        run.dCpuMs, run.nMoved, static_cast<unsigned long long>(run.nDigest));
            std::fflush(stdout);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-16s %8d best %.1f ms, median %.1f ms over %d runs\n", bOpen ? "open" : "BuildFinishTime", nTasks,
                    times.front(), times[times.size() / 2], nRuns);
    }
    return 0;
}
