// Speed of the project archive: a project of 10,000 tasks in 100 work packages (ten
// sub-projects of ten), each task with an employee and a material assignment and a link to
// the next task of its package, written as a project file (header, pool copy of the
// application pool, baselines) and as an undo step (no pool), and read back into a fresh
// pack. Google Benchmark prints the figures; the counter "bytes" is the archive's size.
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <cstring>
#include <memory>

namespace
{
constexpr int kSubProjects = 10;
constexpr int kPacksPerSubProject = 10;
constexpr int kTasksPerPack = 100; // 10,000 tasks
constexpr qint64 kStart = 1719820800; // Mon 1 Jul 2024 08:00

std::unique_ptr<CPack> BuildProject()
{
    auto pRoot = std::make_unique<CPack>();
    pRoot->m_nId = 1;
    pRoot->m_strName = QStringLiteral("Benchmark project");
    qint64 nId = 1;
    for (int s = 0; s < kSubProjects; ++s) {
        auto* pSub = new CPack;
        pSub->m_nId = ++nId;
        pSub->m_nWbsCode = s + 1;
        pSub->m_strName = QStringLiteral("Sub-project %1").arg(s + 1);
        pSub->m_pParent = pRoot.get();
        pRoot->m_packs.AddTail(pSub);
        for (int p = 0; p < kPacksPerSubProject; ++p) {
            auto* pPack = new CPack;
            pPack->m_nId = ++nId;
            pPack->m_nWbsCode = p + 1;
            pPack->m_strName = QStringLiteral("Work package %1").arg(p + 1);
            pPack->m_pParent = pSub;
            pSub->m_packs.AddTail(pPack);
            CTask* pPrevious = nullptr;
            for (int t = 0; t < kTasksPerPack; ++t) {
                auto* pTask = new CTask;
                pTask->m_nId = ++nId;
                pTask->m_nWbsCode = t + 1;
                pTask->m_strName = QStringLiteral("Task %1").arg(nId);
                pTask->m_timeStart = kStart + t * 86400;
                pTask->m_timeFinish = pTask->m_timeStart + 8 * 3600;
                pTask->m_pParent = pPack;
                pTask->m_resource.SetDuration(8 * 3600);
                pTask->m_resource.SetLabourIntensity(8 * 3600);
                auto* pEmployee = new CResourceVirtual(1101);
                pEmployee->SetVolume(8 * 3600);
                pTask->m_resource.EditResourceVirtuals(2).AddTail(pEmployee);
                auto* pMaterial = new CResourceVirtual(11001);
                pMaterial->SetAmount(2.0);
                pTask->m_resource.EditResourceVirtuals(3).AddTail(pMaterial);
                pPack->m_tasks.AddTail(pTask);
                if (pPrevious)
                    pPack->m_serials.AddTail(new CSerial(pPrevious, pTask, 0));
                pPrevious = pTask;
            }
        }
    }
    pRoot->InvalidateIndex();
    pRoot->SetSortKeyAll(0);
    return pRoot;
}

QByteArray Write(CPack& pack, bool bWithPool)
{
    CMemFile file(524288);
    CArchive ar(&file, CArchive::store);
    pack.Serialize(ar, nullptr, bWithPool, true);
    ar.Close();
    return file.GetData();
}

void BM_WriteProjectFile(benchmark::State& state)
{
    std::unique_ptr<CPack> pRoot = BuildProject();
    qint64 nBytes = 0;
    for (auto _ : state)
        nBytes = Write(*pRoot, true).size();
    state.counters["bytes"] = double(nBytes);
}
BENCHMARK(BM_WriteProjectFile)->Unit(benchmark::kMillisecond);

void BM_WriteUndoStep(benchmark::State& state)
{
    std::unique_ptr<CPack> pRoot = BuildProject();
    qint64 nBytes = 0;
    for (auto _ : state)
        nBytes = Write(*pRoot, false).size();
    state.counters["bytes"] = double(nBytes);
}
BENCHMARK(BM_WriteUndoStep)->Unit(benchmark::kMillisecond);

void BM_ReadProjectFile(benchmark::State& state)
{
    std::unique_ptr<CPack> pRoot = BuildProject();
    const QByteArray bytes = Write(*pRoot, true);
    for (auto _ : state) {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        CMapShapes mapShapes;
        auto pRead = std::make_unique<CPack>();
        benchmark::DoNotOptimize(pRead->Serialize(ar, &mapShapes, true, true));
        state.PauseTiming();
        pRead.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadProjectFile)->Unit(benchmark::kMillisecond);

void BM_ReadUndoStep(benchmark::State& state)
{
    std::unique_ptr<CPack> pRoot = BuildProject();
    const QByteArray bytes = Write(*pRoot, false);
    for (auto _ : state) {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        CMapShapes mapShapes;
        auto pRead = std::make_unique<CPack>();
        benchmark::DoNotOptimize(pRead->Serialize(ar, &mapShapes, false, true));
        state.PauseTiming();
        pRead.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReadUndoStep)->Unit(benchmark::kMillisecond);

void BM_MD5(benchmark::State& state)
{
    std::unique_ptr<CPack> pRoot = BuildProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(pRoot->GetMD5());
}
BENCHMARK(BM_MD5)->Unit(benchmark::kMillisecond);

// A project of many small work packages without tasks (a deep outline): loading must cost
// in proportion to the file, whatever the packs below the root carry.
std::unique_ptr<CPack> BuildManyPacks(int nPacks)
{
    auto pRoot = std::make_unique<CPack>();
    pRoot->m_nId = 1;
    pRoot->m_strName = QStringLiteral("Many packages");
    for (int n = 0; n < nPacks; ++n) {
        auto* pPack = new CPack;
        pPack->m_nId = n + 2;
        pPack->m_nWbsCode = n + 1;
        pPack->m_strName = QStringLiteral("Package %1").arg(n + 1);
        pPack->m_pParent = pRoot.get();
        pRoot->m_packs.AddTail(pPack);
    }
    pRoot->InvalidateIndex();
    return pRoot;
}

void BM_ReadManyPacks(benchmark::State& state)
{
    std::unique_ptr<CPack> pRoot = BuildManyPacks(int(state.range(0)));
    const QByteArray bytes = Write(*pRoot, false);
    for (auto _ : state) {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        CMapShapes mapShapes;
        auto pRead = std::make_unique<CPack>();
        benchmark::DoNotOptimize(pRead->Serialize(ar, &mapShapes, false, true));
        state.PauseTiming();
        pRead.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes.size());
    state.counters["packs"] = double(state.range(0));
}
BENCHMARK(BM_ReadManyPacks)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_WriteManyPacks(benchmark::State& state)
{
    std::unique_ptr<CPack> pRoot = BuildManyPacks(int(state.range(0)));
    qint64 nBytes = 0;
    for (auto _ : state)
        nBytes = Write(*pRoot, false).size();
    state.counters["bytes"] = double(nBytes);
}
BENCHMARK(BM_WriteManyPacks)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ConstructPack(benchmark::State& state)
{
    for (auto _ : state) {
        auto pPack = std::make_unique<CPack>();
        benchmark::DoNotOptimize(pPack.get());
    }
    state.counters["bytes"] = double(sizeof(CPack));
}
BENCHMARK(BM_ConstructPack)->Unit(benchmark::kMicrosecond);

// An old (schema 8) project file of about 3.5 MB that is nothing but small work packages:
// each record is some 90 bytes, so the cost of a pack itself shows.
QByteArray OldManyPacksFile(qint64 nTargetBytes)
{
    QByteArray bytes;
    const auto raw = [&bytes](const void* pData, int nSize) { bytes.append(static_cast<const char*>(pData), nSize); };
    const auto u32 = [&raw](quint32 n) { raw(&n, 4); };
    const auto text = [&bytes, &raw](const QString& strText) {
        bytes.append(char(0xFF));
        const quint16 nMark = 0xFFFE;
        raw(&nMark, 2);
        bytes.append(char(strText.size()));
        raw(strText.utf16(), int(strText.size() * 2));
    };
    const auto shape = [&](quint32 nParent, const QString& strName, quint32 nId, quint32 nWbs) {
        u32(nParent);
        text(strName);
        u32(nId);
        u32(1719820800);
        u32(1719849600);
        u32(5);
        u32(6);
        text(QString());
        u32(nWbs);
        u32(0);
        u32(0);
    };
    const auto emptyLists = [&u32](bool bWithCorridors) {
        u32(0); // tasks
        if (bWithCorridors)
            u32(0);
        u32(0); // links
        u32(0); // groups
        for (int i = 0; i < 5; ++i)
            u32(0); // shared lists 0-4
        u32(0);     // baselines
    };
    text(QStringLiteral("VELMORAX-PRJ"));
    u32(8);
    u32(3600);
    u32(0);
    u32(0);
    text(QString());
    u32(0);
    shape(0, QStringLiteral("Old project"), 1, 0);
    const qsizetype nCountAt = bytes.size();
    u32(0);
    quint32 nPacks = 0;
    while (bytes.size() < nTargetBytes) {
        ++nPacks;
        text(QString());
        u32(0);
        shape(1, QStringLiteral("Package %1").arg(nPacks), nPacks + 1, nPacks);
        u32(0); // sub-packs
        emptyLists(true);
    }
    std::memcpy(bytes.data() + nCountAt, &nPacks, 4);
    emptyLists(true);
    return bytes;
}

void BM_ReadOldManyPacks(benchmark::State& state)
{
    const QByteArray bytes = OldManyPacksFile(3500 * 1000);
    qint64 nPacks = 0;
    for (auto _ : state) {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        CMapShapes mapShapes;
        auto pRead = std::make_unique<CPack>();
        if (!pRead->Serialize(ar, &mapShapes, false, true))
            state.SkipWithError("refused");
        nPacks = pRead->m_packs.GetCount();
        state.PauseTiming();
        pRead.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes.size());
    state.counters["packs"] = double(nPacks);
}
BENCHMARK(BM_ReadOldManyPacks)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
