// Speed of the project tree: building a project of 100,000 tasks in 1,000 packs (ten
// sub-projects of 99 work packages) with 200,000 links, as an archive reader or an import
// builds it (shapes appended and registered, links entered in their tasks and their common
// pack), then lookups by id and by uuid from the root and from a sub-project, the largest
// id, and the roll-up of the pack dates. Then whole projects of 100,000 and 1,000,000 tasks
// with 1.5 links per task (every link type, delays of every kind): built in memory as a
// reader builds them with the id index, and loaded from their archive bytes with the
// index. Google Benchmark prints the figures; "task_bytes" is the size of the task object,
// "heap_per_task" the heap bytes in use per task once the project stands (tasks, links,
// list nodes, texts and the index), "faults" the page faults of the build or load.
// Building a large project costs mostly the first touch
// of its memory (page faults and zeroed pages, several seconds per gigabyte on a virtual
// machine), so its time follows the heap bytes per task far more than the work done per
// task. Before each timed build or load the freed heap of the run before goes back to the
// system (malloc_trim), so that every run pays the first touch as a fresh process does.
// The benchmark runs on the heap the program runs on: where the system hands out huge
// pages on request it restarts itself with glibc's heap on them, as the program's start
// does ("huge_page_heap" 1); VELM_HUGE_PAGE_HEAP=0 measures the ordinary heap.
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "platform/Archive.h"
#include "platform/HugePageHeap.h"
#include "platform/MemFile.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr int kSubProjects = 10;
constexpr int kPacksPerSubProject = 99; // 10 + 990 = 1,000 packs below the root
constexpr int kTasks = 100000;
constexpr int kLinks = 200000;
constexpr qint64 kStart = 1719820800; // Mon 1 Jul 2024 08:00

struct SProject {
    std::unique_ptr<CPack> pRoot;
    std::vector<CPack*> packs; // work packages
    std::vector<CTask*> tasks;
};

SProject BuildProject()
{
    SProject project;
    project.pRoot = std::make_unique<CPack>();
    CPack* pRoot = project.pRoot.get();
    pRoot->m_nId = 1;
    // Ids as the editing operations hand them out: the project's largest id + 1, which the
    // root's index answers while every shape is registered.
    const auto nextId = [pRoot] { return pRoot->GetMaxId() + 1; };
    std::vector<CPack*> subProjects;
    for (int s = 0; s < kSubProjects; ++s) {
        auto* pSub = new CPack;
        pSub->m_nId = nextId();
        pSub->m_nWbsCode = s + 1;
        pSub->m_pParent = pRoot;
        pRoot->m_packs.AddTail(pSub);
        pRoot->RegisterShape(pSub);
        for (int p = 0; p < kPacksPerSubProject; ++p) {
            auto* pPack = new CPack;
            pPack->m_nId = nextId();
            pPack->m_nWbsCode = p + 1;
            pPack->m_pParent = pSub;
            pSub->m_packs.AddTail(pPack);
            pSub->RegisterShape(pPack);
            project.packs.push_back(pPack);
        }
    }
    project.tasks.reserve(kTasks);
    for (int t = 0; t < kTasks; ++t) {
        CPack* pPack = project.packs[size_t(t) % project.packs.size()];
        auto* pTask = new CTask;
        pTask->m_nId = nextId();
        pTask->m_nWbsCode = pPack->m_tasks.GetCount() + 1;
        pTask->m_timeStart = kStart + qint64(t % 500) * 3600;
        pTask->m_timeFinish = pTask->m_timeStart + 8 * 3600;
        pTask->m_pParent = pPack;
        pPack->m_tasks.AddTail(pTask);
        pPack->RegisterShape(pTask);
        project.tasks.push_back(pTask);
    }
    // Each task links to the next two of the list order: chains that cross packs and
    // sub-projects, so the links sit at every level.
    std::mt19937 random(7);
    for (int l = 0; l < kLinks; ++l) {
        const size_t nFrom = size_t(l / 2);
        const size_t nTo = (nFrom + 1 + size_t(l % 2) + random() % 3) % project.tasks.size();
        auto* pSerial = new CSerial(project.tasks[nFrom], project.tasks[nTo], 0);
        CPack* pOwner = pSerial->GetCommonPack();
        (pOwner ? pOwner : pRoot)->m_serials.AddTail(pSerial);
    }
    return project;
}

void BM_BuildProject(benchmark::State& state)
{
    for (auto _ : state) {
        SProject project = BuildProject();
        benchmark::DoNotOptimize(project.pRoot.get());
        state.PauseTiming();
        project.pRoot.reset();
        state.ResumeTiming();
    }
    state.counters["tasks"] = kTasks;
    state.counters["links"] = kLinks;
}
BENCHMARK(BM_BuildProject)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeleteProject(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        SProject project = BuildProject();
        state.ResumeTiming();
        project.pRoot.reset();
    }
}
BENCHMARK(BM_DeleteProject)->Unit(benchmark::kMillisecond)->Iterations(3);

SProject& SharedProject()
{
    static SProject project = [] {
        SProject built = BuildProject();
        built.pRoot->GetTaskById(0); // the index is ready before the lookups are timed
        return built;
    }();
    return project;
}

void BM_TaskById(benchmark::State& state)
{
    SProject& project = SharedProject();
    size_t i = 0;
    for (auto _ : state) {
        const CTask* pTask = project.tasks[i];
        benchmark::DoNotOptimize(project.pRoot->GetTaskById(pTask->m_nId));
        i = (i + 7919) % project.tasks.size();
    }
}
BENCHMARK(BM_TaskById);

void BM_TaskByUuid(benchmark::State& state)
{
    SProject& project = SharedProject();
    size_t i = 0;
    for (auto _ : state) {
        const CTask* pTask = project.tasks[i];
        benchmark::DoNotOptimize(project.pRoot->GetTaskByUUID(pTask->m_strUUID));
        i = (i + 7919) % project.tasks.size();
    }
}
BENCHMARK(BM_TaskByUuid);

void BM_ShapeByIdInSubProject(benchmark::State& state)
{
    SProject& project = SharedProject();
    CPack* pSub = project.pRoot->m_packs.GetHead();
    size_t i = 0;
    for (auto _ : state) {
        // Half of the ids lie outside the sub-project: those answer null.
        benchmark::DoNotOptimize(pSub->GetShapeById(project.tasks[i]->m_nId));
        i = (i + 7919) % project.tasks.size();
    }
}
BENCHMARK(BM_ShapeByIdInSubProject);

void BM_MissingId(benchmark::State& state)
{
    SProject& project = SharedProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(project.pRoot->GetShapeById(-5));
}
BENCHMARK(BM_MissingId);

void BM_MaxId(benchmark::State& state)
{
    SProject& project = SharedProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(project.pRoot->GetMaxId());
}
BENCHMARK(BM_MaxId);

void BM_RebuildIndex(benchmark::State& state)
{
    SProject& project = SharedProject();
    for (auto _ : state) {
        project.pRoot->InvalidateIndex();
        benchmark::DoNotOptimize(project.pRoot->GetTaskById(2));
    }
}
BENCHMARK(BM_RebuildIndex)->Unit(benchmark::kMillisecond);

void BM_RollUp(benchmark::State& state)
{
    SProject& project = SharedProject();
    for (auto _ : state)
        project.pRoot->UpdateTimeFromChildren();
    benchmark::DoNotOptimize(project.pRoot->m_timeFinish);
}
BENCHMARK(BM_RollUp)->Unit(benchmark::kMillisecond);

// A whole project of nTasks tasks in work packages of 100 (ten sub-projects), with 1.5
// links per task: each task links to one of the next three, every second one to another
// of the next five; types and delays (absolute, working, relative, none) vary. Built as a
// reader builds a project: shapes appended and registered, links entered in their tasks
// and their common pack, then the id index made ready.
SProject BuildLargeProject(int nTasks)
{
    SProject project;
    project.pRoot = std::make_unique<CPack>();
    CPack* pRoot = project.pRoot.get();
    pRoot->m_nId = 1;
    qint64 nId = 2;
    const int nPacks = std::max(1, nTasks / 100);
    std::vector<CPack*> subProjects;
    for (int s = 0; s < 10; ++s) {
        auto* pSub = new CPack;
        pSub->m_nId = nId++;
        pSub->m_nWbsCode = s + 1;
        pSub->m_pParent = pRoot;
        pRoot->m_packs.AddTail(pSub);
        pRoot->RegisterShape(pSub);
        subProjects.push_back(pSub);
    }
    for (int p = 0; p < nPacks; ++p) {
        CPack* pSub = subProjects[size_t(p) * subProjects.size() / size_t(nPacks)];
        auto* pPack = new CPack;
        pPack->m_nId = nId++;
        pPack->m_nWbsCode = pSub->m_packs.GetCount() + 1;
        pPack->m_pParent = pSub;
        pSub->m_packs.AddTail(pPack);
        pSub->RegisterShape(pPack);
        project.packs.push_back(pPack);
    }
    project.tasks.reserve(size_t(nTasks));
    for (int t = 0; t < nTasks; ++t) {
        CPack* pPack = project.packs[size_t(t) * project.packs.size() / size_t(nTasks)];
        auto* pTask = new CTask;
        pTask->m_nId = nId++;
        pTask->m_nWbsCode = pPack->m_tasks.GetCount() + 1;
        pTask->m_timeStart = kStart + qint64(t % 500) * 3600;
        pTask->m_timeFinish = pTask->m_timeStart + 8 * 3600;
        pTask->m_resource.SetDuration(8 * 3600);
        pTask->m_pParent = pPack;
        pPack->m_tasks.AddTail(pTask);
        pPack->RegisterShape(pTask);
        project.tasks.push_back(pTask);
    }
    std::mt19937 random(11);
    const size_t n = project.tasks.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const int nLinks = i % 2 ? 1 : 2;
        for (int l = 0; l < nLinks; ++l) {
            const size_t j = std::min(n - 1, i + 1 + random() % (l == 0 ? 3 : 5));
            auto* pSerial = new CSerial(project.tasks[i], project.tasks[j], int(random() % 5));
            switch (random() % 4) {
            case 0:
                pSerial->m_nTypeDelay = typeDelayAbsolute;
                pSerial->m_nDelayTime = qint64(random() % 48) * 3600;
                break;
            case 1:
                pSerial->m_nTypeDelay = typeDelayCalendar;
                pSerial->m_nDelayTime = qint64(random() % 16) * 3600;
                break;
            case 2:
                pSerial->m_nTypeDelay = typeDelayRelative;
                pSerial->m_dDelayRelative = 0.25 * double(random() % 4);
                break;
            default:
                break;
            }
            CPack* pOwner = pSerial->GetCommonPack();
            (pOwner ? pOwner : pRoot)->m_serials.AddTail(pSerial);
        }
    }
    pRoot->GetTaskById(0); // the index is ready
    return project;
}

// Heap bytes in use.
double HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

// 1 when glibc's heap is on transparent huge pages (the tunable is set), else 0.
double HugePageHeap()
{
    const char* pszTunables = std::getenv("GLIBC_TUNABLES");
    return pszTunables && std::strstr(pszTunables, "glibc.malloc.hugetlb=1") ? 1.0 : 0.0;
}

// Page faults of the process so far.
double PageFaults()
{
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt + usage.ru_majflt);
}

void BM_BuildLargeProject(benchmark::State& state)
{
    const int nTasks = int(state.range(0));
    qint64 nLinks = 0;
    double dHeapPerTask = 0.0;
    double dFaults = 0.0;
    malloc_trim(0);
    for (auto _ : state) {
        const double dHeapBefore = HeapInUse();
        const double dFaultsBefore = PageFaults();
        SProject project = BuildLargeProject(nTasks);
        benchmark::DoNotOptimize(project.pRoot.get());
        state.PauseTiming();
        dFaults = PageFaults() - dFaultsBefore;
        dHeapPerTask = (HeapInUse() - dHeapBefore) / double(nTasks);
        nLinks = 0;
        for (const CTask* pTask : project.tasks)
            nLinks += pTask->m_serialsNext.GetCount();
        project.pRoot.reset();
        project.tasks = {};
        project.packs = {};
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["tasks"] = nTasks;
    state.counters["links"] = double(nLinks);
    state.counters["task_bytes"] = double(sizeof(CTask));
    state.counters["heap_per_task"] = dHeapPerTask;
    state.counters["faults"] = dFaults;
    state.counters["huge_page_heap"] = HugePageHeap();
}
BENCHMARK(BM_BuildLargeProject)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The archive bytes of a large project, made once per size.
const QByteArray& LargeArchive(int nTasks)
{
    static std::map<int, QByteArray> s_bytes;
    QByteArray& bytes = s_bytes[nTasks];
    if (bytes.isEmpty()) {
        SProject project = BuildLargeProject(nTasks);
        CMemFile file(qint64(1) << 24);
        CArchive ar(&file, CArchive::store);
        project.pRoot->SetSortKeyAll(0);
        project.pRoot->Serialize(ar, nullptr, false, false);
        ar.Close();
        bytes = file.Detach();
    }
    return bytes;
}

void BM_LoadLargeProject(benchmark::State& state)
{
    const int nTasks = int(state.range(0));
    const QByteArray& bytes = LargeArchive(nTasks);
    double dHeapPerTask = 0.0;
    double dFaults = 0.0;
    malloc_trim(0);
    for (auto _ : state) {
        const double dHeapBefore = HeapInUse();
        const double dFaultsBefore = PageFaults();
        auto pRoot = std::make_unique<CPack>();
        {
            CMemFile file(bytes);
            CArchive ar(&file, CArchive::load);
            CMapShapes mapShapes;
            if (!pRoot->Serialize(ar, &mapShapes, false, false))
                state.SkipWithError("the archive does not load");
        }
        pRoot->GetTaskById(0);
        benchmark::DoNotOptimize(pRoot.get());
        state.PauseTiming();
        dFaults = PageFaults() - dFaultsBefore;
        dHeapPerTask = (HeapInUse() - dHeapBefore) / double(nTasks);
        pRoot.reset();
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["tasks"] = nTasks;
    state.counters["MB"] = double(bytes.size()) / 1e6;
    state.counters["heap_per_task"] = dHeapPerTask;
    state.counters["faults"] = dFaults;
    state.counters["huge_page_heap"] = HugePageHeap();
}
BENCHMARK(BM_LoadLargeProject)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
    CHugePageHeap::RestartIfUseful(argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
