// Speed of one command on the generated 10,000-task projects of the document benchmarks (the
// plain one, tasks of one working day without assignments, and the realistic one, tasks from
// hours to months with employees, roles and machines; see BenchDocumentProject.h): the
// command bracket of a Gantt move (kind 23236: undo snapshot and fixed-task map), the move
// of one task with the forward pass in mode 0, and the end of the bracket (conflict checks,
// critical path, dates and floats, refreshes). Two series: with the float pass that the
// kind's date refresh runs while Builder.bReserve is on (the default), and without it; then
// the end's refresh steps one by one (the critical path and the dates and floats, which the
// bracket runs as one walk, both apart and as that walk). Each project prints its series and
// phases, then both summaries follow. Pass the task count and the run count as arguments (default 10000 15).
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/files/CommandHistory.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/Settings.h"
#include "foundation/SilentMode.h"

#include <QCoreApplication>

#include "BenchDocumentProject.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include <ctime>

namespace
{

// Processor time of this thread in milliseconds, so that figures taken on a busy machine
// stay comparable.
double CpuMilliseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

struct SSeries {
    double dMedian = 0.0;
    double dBest = 0.0;
    double dCpuMedian = 0.0;
    double dCpuBest = 0.0;
};

} // namespace

namespace
{
struct SProjectFigures {
    SSeries withFloats;
    SSeries withoutFloats;
};

SProjectFigures RunProject(bool bRealistic, int nTasks, int nRuns)
{
    std::printf("== %s project\n", ProjectKindName(bRealistic));
    auto pPool = MakePool(bRealistic);
    CKalmoroDoc doc;
    CPack* pMain = doc.m_pBase->m_pMainPack;
    std::vector<qint64> ids;
    // The moved tasks: of the first half, none with a fixed date (moving one is refused).
    for (const CTask* pTask : Generate(pMain, pPool.get(), nTasks, bRealistic))
        if (ids.size() < size_t(nTasks / 2) && !pTask->m_bFixTime)
            ids.push_back(pTask->m_nId);
    // Warm-up bracket: derived dates and the critical path brought up to date.
    doc.BeginCommand(nKindMoveTask);
    doc.EndCommand(nKindMoveTask, false);

    // One series of commands; the median total in milliseconds.
    std::mt19937 random(7);
    const auto series = [&](const char* pszName) {
        std::printf("%s\n%8s %8s %10s %10s %10s %10s %8s %8s\n", pszName, "tasks", "run", "begin_ms", "change_ms",
                    "end_ms", "total_ms", "cpu_ms", "steps");
        std::vector<double> totals, cpus;
        for (int nRun = 0; nRun < nRuns; ++nRun) {
            // By id: a roll-back would have replaced the tree.
            pMain = doc.m_pBase->m_pMainPack;
            CTask* pTask = pMain->GetTaskById(ids[size_t(random() % unsigned(ids.size()))]);
            const double dCpu0 = CpuMilliseconds();
            const auto t0 = std::chrono::steady_clock::now();
            if (!doc.BeginCommand(nKindMoveTask)) {
                std::fprintf(stderr, "bracket refused\n");
                std::exit(1);
            }
            const auto t1 = std::chrono::steady_clock::now();
            pTask->m_timeStart += 86400;
            pTask->m_timeFinish += 86400;
            BuildLeftTime(pMain, 0, pMain->m_timeStart);
            const auto t2 = std::chrono::steady_clock::now();
            const bool bStands = doc.EndCommand(nKindMoveTask, false);
            const auto t3 = std::chrono::steady_clock::now();
            const double dCpu = CpuMilliseconds() - dCpu0;
            totals.push_back(Milliseconds(t0, t3));
            cpus.push_back(dCpu);
            std::printf("%8d %8d %10.1f %10.1f %10.1f %10.1f %8.1f %8lld%s\n", nTasks, nRun, Milliseconds(t0, t1),
                        Milliseconds(t1, t2), Milliseconds(t2, t3), Milliseconds(t0, t3), dCpu,
                        static_cast<long long>(doc.m_pBase->m_pCommandHistory->m_listUndo.GetCount()),
                        bStands ? "" : " rolled back");
            std::fflush(stdout);
        }
        std::sort(totals.begin(), totals.end());
        std::sort(cpus.begin(), cpus.end());
        return SSeries{totals[totals.size() / 2], totals.front(), cpus[cpus.size() / 2], cpus.front()};
    };
    const auto withFloats = series("command with the float pass (Builder.bReserve on, the default)");
    g_settings.Builder.bReserve = false;
    const auto withoutFloats = series("command without the float pass (Builder.bReserve off)");
    g_settings.Builder.bReserve = true;

    // Where the end of the bracket goes: its refresh steps one by one (median of the runs).
    pMain = doc.m_pBase->m_pMainPack;
    const auto phase = [&](const char* pszName, auto step) {
        std::vector<double> times, cpus;
        for (int nRun = 0; nRun < std::max(3, nRuns / 3); ++nRun) {
            const double dCpu0 = CpuMilliseconds();
            const auto tStart = std::chrono::steady_clock::now();
            step();
            times.push_back(Milliseconds(tStart, std::chrono::steady_clock::now()));
            cpus.push_back(CpuMilliseconds() - dCpu0);
        }
        std::sort(times.begin(), times.end());
        std::sort(cpus.begin(), cpus.end());
        std::printf("  %-34s %8.1f ms, cpu %8.1f ms\n", pszName, times[times.size() / 2], cpus[cpus.size() / 2]);
    };
    std::printf("phases:\n");
    phase("undo snapshot", [&] { doc.m_pBase->m_pCommandHistory->Add(nKindMoveTask, doc.m_pBase->GetCommandState()); });
    phase("forward pass mode 0", [&] { BuildLeftTime(pMain, 0, pMain->m_timeStart); });
    phase("critical path", [&] { doc.UpdateCriticalPath(); });
    phase("dates and floats (UpdateTime)", [&] { doc.UpdateTime(); });
    phase("float pass alone", [&] { BuildReserveTime(pMain, pMain->m_timeStatus); });
    phase("both as one walk (the bracket's)", [&] {
        doc.UpdateCriticalPathAndTime();
        doc.UpdateTimeFused();
    });
    phase("cross-project links", [&] { doc.UpdateDBSerial(); });
    phase("user-field formulas", [&] { pMain->EvaluateUserFieldFormulas(); });
    phase("filter merge", [&] { doc.MergeUsedResourcesIntoFilter(); });
    phase("work-date conflicts", [&] {
        QList<CPack::SResourceUseRecord> list;
        pMain->GetEmployeesOutsideWorkDates(&list);
    });
    phase("fixed-task map and check", [&] {
        doc.UpdateMapFixTime();
        CConflictFixTimeTasks list;
        doc.GetConflictFixTimeTasks(list);
    });
    return SProjectFigures{withFloats, withoutFloats};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    const int nTasks = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int nRuns = std::max(1, argc > 2 ? std::atoi(argv[2]) : 15);
    std::vector<SProjectFigures> figures;
    for (const bool bRealistic : g_projectKinds)
        figures.push_back(RunProject(bRealistic, nTasks, nRuns));
    std::printf("summary (target 100 ms)\n");
    for (const bool bRealistic : g_projectKinds) {
        const SProjectFigures& f = figures[bRealistic ? 1 : 0];
        std::printf("%-9s median total %.1f ms, best %.1f ms with floats; %.1f ms, best %.1f ms without\n",
                    ProjectKindName(bRealistic), f.withFloats.dMedian, f.withFloats.dBest, f.withoutFloats.dMedian,
                    f.withoutFloats.dBest);
        std::printf("%-9s processor time: median %.1f ms, best %.1f ms with floats; %.1f ms, best %.1f ms without\n",
                    ProjectKindName(bRealistic), f.withFloats.dCpuMedian, f.withFloats.dCpuBest,
                    f.withoutFloats.dCpuMedian, f.withoutFloats.dCpuBest);
    }
    return 0;
}
