// Speed of the project tree: building a project of 100,000 tasks in 1,000 packs (ten
// sub-projects of 99 work packages) with 200,000 links, as an archive reader or an import
// builds it (shapes appended and registered, links entered in their tasks and their common
// pack), then lookups by id and by uuid from the root and from a sub-project, the largest
// id, and the roll-up of the pack dates. Google Benchmark prints the figures.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"

#include <benchmark/benchmark.h>

#include <QString>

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
} // namespace

BENCHMARK_MAIN();
