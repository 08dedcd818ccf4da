// Speed of re-deriving task durations from their resource records: 10,000 records with
// three employee assignments each, on employee calendars derived from a pool of two base
// calendars with absences. Measured per pass over all records: the span-changed rebuild
// (calendar working time of each employee), the duration from the assignments alone, the
// set-duration adaptation, the finish-time query and the dynamic role balancing.
// Google Benchmark prints the figures.
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/pool/ResourceReference.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <memory>
#include <vector>

namespace
{
constexpr qint64 H = 3600;
constexpr qint64 nStep = 3600;
constexpr int nRecords = 10000;
constexpr int nEmployees = 30;
constexpr qint64 tMonday = 1719792000; // 2024-07-01 00:00 UTC

QByteArray PoolXml()
{
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kalmoro_reference version=\"5\"><calendars max_id=\"2\">";
    const char* arrShifts[] = {"08:00-12:00;13:00-17:00", "06:00-14:00"};
    for (int nId = 1; nId <= 2; ++nId) {
        xml += "<calendar id=\"" + QByteArray::number(nId) + "\" name=\"C" + QByteArray::number(nId) +
               "\" notes=\"\" code=\"\" rgb_color=\"0\"><week>";
        for (int nDay = 1; nDay <= 7; ++nDay) {
            xml += "<dayweek id=\"" + QByteArray::number(nDay) + "\" shift=\"" +
                   QByteArray(nDay >= 2 && nDay <= 6 ? arrShifts[nId - 1] : "") + "\"/>";
        }
        xml += "</week><exeption><day date=\"2024-08-15\" shift=\"\" idref_dayweek=\"\"/></exeption></calendar>";
    }
    xml += "</calendars><employee_roles max_id=\"11000\" step=\"1000\"><employee_role_group id=\"11000\" "
           "max_id=\"11003\" name=\"R\">";
    for (int i = 1; i <= 3; ++i)
        xml +=
            "<employee_role id=\"" + QByteArray::number(11000 + i) + "\" code=\"\" rang=\"\" cost=\"1\" notes=\"\"/>";
    xml += "</employee_role_group></employee_roles><teams max_id=\"11000\" step=\"1000\"/>";
    xml += "<employees max_id=\"" + QByteArray::number(1000 + nEmployees * 100) + "\" step=\"100\">";
    for (int i = 1; i <= nEmployees; ++i) {
        const QByteArray nPerson = QByteArray::number(1000 + i * 100);
        xml += "<employee_group id=\"" + nPerson + "\" max_id=\"" + QByteArray::number(1000 + i * 100 + 1) +
               "\" first_name=\"\" last_name=\"E\" email=\"\" idref_calendar=\"" + QByteArray::number(1 + i % 2) +
               "\" calendar_exeption=\"\" calendar_cycle=\"\" work_start_date=\"\" work_finish_date=\"\">"
               "<calendar_exeptions><calendar_exeption start_date=\"2024-07-" +
               QByteArray::number(10 + i % 10) + "\" finish_date=\"2024-07-" + QByteArray::number(11 + i % 10) +
               "\" type=\"U\"/></calendar_exeptions><employee id=\"" + QByteArray::number(1000 + i * 100 + 1) +
               "\" code=\"\" idref_team=\"\" idref_employee_role=\"" + QByteArray::number(11001 + i % 3) +
               "\" efficiency=\"1\" cost=\"1\" notes=\"\"/></employee_group>";
    }
    xml += "</employees><materials max_id=\"11000\" step=\"1000\"/><machine_roles max_id=\"11000\" step=\"1000\"/>"
           "<machines max_id=\"1100\" step=\"100\"/><categorys max_id=\"1100\" step=\"100\"/>"
           "<statuses max_id=\"1100\" step=\"100\"/><customers max_id=\"1100\" step=\"100\"/></kalmoro_reference>";
    return xml;
}

struct SWorld {
    std::unique_ptr<CResourceReference> pPool = std::make_unique<CResourceReference>();
    std::vector<std::unique_ptr<CResource>> arrRecords;
    std::vector<qint64> arrStart;

    SWorld()
    {
        pPool->m_pXmlDocument.LoadBytes(PoolXml());
        pPool->BuildCaches();
        arrRecords.reserve(nRecords);
        for (int i = 0; i < nRecords; ++i) {
            auto pRecord = std::make_unique<CResource>();
            pRecord->SetTypeFixed(i % 3);
            for (int k = 0; k < 3; ++k) {
                auto* pVirtual = new CResourceVirtual(1000 + ((i * 7 + k * 11) % nEmployees + 1) * 100 + 1);
                pVirtual->SetEfficiency(1.0);
                pVirtual->SetUtilization(k == 2 ? 0.5 : 1.0);
                pVirtual->SetVolume((8 + (i + k) % 40) * H);
                pRecord->EditResourceVirtuals(typeResourceEmployee).InsertSorted(pVirtual);
            }
            pRecord->UpdateDurationFromVirtuals(nStep);
            arrRecords.push_back(std::move(pRecord));
            arrStart.push_back(tMonday + (i % 60) * 86400 + 8 * H);
        }
    }
};

SWorld& World()
{
    static SWorld world;
    return world;
}

void BM_RebuildDuration(benchmark::State& state)
{
    SWorld& world = World();
    for (auto _ : state) {
        for (int i = 0; i < nRecords; ++i) {
            CResource& record = *world.arrRecords[i];
            record.RebuildDuration(world.pPool.get(), 1, 0, world.arrStart[i], world.arrStart[i] + 5 * 86400, nStep,
                                   int(state.range(0)));
        }
    }
    state.counters["records"] = nRecords;
}
BENCHMARK(BM_RebuildDuration)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UpdateDurationFromVirtuals(benchmark::State& state)
{
    SWorld& world = World();
    for (auto _ : state) {
        for (auto& pRecord : world.arrRecords)
            pRecord->UpdateDurationFromVirtuals(nStep);
    }
}
BENCHMARK(BM_UpdateDurationFromVirtuals)->Unit(benchmark::kMillisecond);

void BM_ApplyDuration(benchmark::State& state)
{
    SWorld& world = World();
    for (auto _ : state) {
        for (int i = 0; i < nRecords; ++i) {
            CResource& record = *world.arrRecords[i];
            record.SetDuration((16 + i % 24) * H);
            record.ApplyDuration(world.pPool.get(), 1, 0, world.arrStart[i], nStep, int(state.range(0)));
        }
    }
}
BENCHMARK(BM_ApplyDuration)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GetFinishTime(benchmark::State& state)
{
    SWorld& world = World();
    for (auto _ : state) {
        for (int i = 0; i < nRecords; ++i) {
            benchmark::DoNotOptimize(world.arrRecords[i]->GetFinishTime(world.pPool.get(), 1, 0, world.arrStart[i], 0,
                                                                        nStep, int(state.range(0)), 0, 1.0));
        }
    }
}
BENCHMARK(BM_GetFinishTime)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
