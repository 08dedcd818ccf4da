// Speed of task costs and load curves: 10,000 tasks of one project, each with three
// assignments (two employees, one machine) on employee calendars derived from two base
// calendars with absences, half of the employees with a dated price change. Measured per pass
// over all tasks: the period costs (one item per task and person, or split by stretches and
// price changes), the cost of each assignment as the project XML writes it, and the demand
// and work curves. Google Benchmark prints the figures; the counters give the totals.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/calendar/PeriodCosts.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/model/Task.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <memory>
#include <vector>

namespace
{
constexpr qint64 H = 3600;
constexpr int nTasks = 10000;
constexpr int nEmployees = 30;
constexpr int nMachines = 5;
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
    xml += "</calendars><employee_roles max_id=\"11000\" step=\"1000\"/><teams max_id=\"11000\" step=\"1000\"/>";
    xml += "<employees max_id=\"" + QByteArray::number(1000 + nEmployees * 100) + "\" step=\"100\">";
    for (int i = 1; i <= nEmployees; ++i) {
        const QByteArray nPerson = QByteArray::number(1000 + i * 100);
        const QByteArray strCost = i % 2 ? "<cost_exeptions><cost_exeption date=\"2024-08-01\" "
                                           "coefficient=\"1.25\"/></cost_exeptions>"
                                         : "";
        xml += "<employee_group id=\"" + nPerson + "\" max_id=\"" + QByteArray::number(1000 + i * 100 + 1) +
               "\" first_name=\"\" last_name=\"E\" email=\"\" idref_calendar=\"" + QByteArray::number(1 + i % 2) +
               "\" calendar_exeption=\"\" calendar_cycle=\"\" work_start_date=\"\" work_finish_date=\"\">"
               "<calendar_exeptions><calendar_exeption start_date=\"2024-07-" +
               QByteArray::number(10 + i % 10) + "\" finish_date=\"2024-07-" + QByteArray::number(11 + i % 10) +
               "\" type=\"U\"/></calendar_exeptions><employee id=\"" + QByteArray::number(1000 + i * 100 + 1) +
               "\" code=\"\" idref_team=\"\" idref_employee_role=\"\" efficiency=\"1\" cost=\"" +
               QByteArray::number(40 + i) + "\" notes=\"\">" + strCost + "</employee></employee_group>";
    }
    xml += "</employees><materials max_id=\"11000\" step=\"1000\"/><machine_roles max_id=\"11000\" step=\"1000\"/>"
           "<machines max_id=\"1100\" step=\"100\"><machine_group id=\"1100\" max_id=\"" +
           QByteArray::number(1100 + nMachines) + "\" name=\"M\">";
    for (int i = 1; i <= nMachines; ++i) {
        xml += "<machine id=\"" + QByteArray::number(1100 + i) +
               "\" code=\"\" idref_team=\"\" idref_machine_role=\"\" cost=\"100\" notes=\"\"><cost_exeptions>"
               "<cost_exeption date=\"2024-07-15\" coefficient=\"2\"/></cost_exeptions></machine>";
    }
    xml += "</machine_group></machines><categorys max_id=\"1100\" step=\"100\"/>"
           "<statuses max_id=\"1100\" step=\"100\"/><customers max_id=\"1100\" step=\"100\"/></kalmoro_reference>";
    return xml;
}

struct SWorld {
    std::unique_ptr<CResourceReference> pPool = std::make_unique<CResourceReference>();
    std::unique_ptr<CPack> pRoot = std::make_unique<CPack>();
    std::vector<CTask*> arrTasks;

    SWorld()
    {
        pPool->m_pXmlDocument.LoadBytes(PoolXml());
        pPool->BuildCaches();
        pRoot->m_nId = 1;
        pRoot->m_nReferenceMode = 1;
        pRoot->m_pReference = pPool.get();
        pRoot->m_nCalendarId = 1;
        CCalendar* pCalendar = pPool->GetCalendar(1, 1, typeProjectCategory, 0);
        arrTasks.reserve(nTasks);
        for (int i = 0; i < nTasks; ++i) {
            auto* pTask = new CTask;
            pTask->m_nId = i + 2;
            pTask->m_nWbsCode = i + 1;
            const qint64 nDuration = (8 + i % 40) * H;
            pTask->m_timeStart = tMonday + (i % 60) * 86400 + 8 * H;
            pTask->m_timeFinish =
                pCalendar->GetFinishTime(nullptr, nDuration, pTask->m_timeStart, H, typeTimeAlignRight);
            CResource& record = pTask->GetResource();
            record.SetDuration(nDuration);
            record.SetLabourIntensity(2 * nDuration);
            for (int k = 0; k < 2; ++k) {
                auto* pVirtual = new CResourceVirtual(1000 + ((i * 7 + k * 11) % nEmployees + 1) * 100 + 1);
                pVirtual->SetEfficiency(1.0);
                pVirtual->SetUtilization(1.0);
                pVirtual->SetVolume(nDuration);
                record.EditResourceVirtuals(typeResourceEmployee).InsertSorted(pVirtual);
            }
            auto* pMachine = new CResourceVirtual(1101 + i % nMachines);
            pMachine->SetUtilization(1.0);
            record.EditResourceVirtuals(typeResourceMachine).AddTail(pMachine);
            pTask->m_pParent = pRoot.get();
            pRoot->m_tasks.AddTail(pTask);
            pRoot->RegisterShape(pTask);
            arrTasks.push_back(pTask);
        }
    }
};

SWorld& World()
{
    static SWorld world;
    return world;
}

void BM_PeriodCosts(benchmark::State& state)
{
    SWorld& world = World();
    double dTotal = 0.0;
    qint64 nItems = 0;
    for (auto _ : state) {
        dTotal = 0.0;
        nItems = 0;
        for (const CTask* pTask : world.arrTasks) {
            CPeriodCosts list;
            pTask->GetResource().GetPeriodCosts(list, world.pPool.get(), pTask, nullptr, int(state.range(0)));
            for (const CPeriodCost* pItem : list)
                dTotal += pItem->m_dCost;
            nItems += list.GetCount();
        }
    }
    state.counters["total_cost"] = dTotal;
    state.counters["items"] = double(nItems);
}
BENCHMARK(BM_PeriodCosts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AssignmentCosts(benchmark::State& state)
{
    SWorld& world = World();
    double dTotal = 0.0;
    for (auto _ : state) {
        dTotal = 0.0;
        for (const CTask* pTask : world.arrTasks) {
            const CResource& record = pTask->GetResource();
            for (const int nType : {int(typeResourceEmployee), int(typeResourceMachine)}) {
                for (const CResourceVirtual* pVirtual : record.GetResourceVirtuals(nType))
                    dTotal += record.GetCost(world.pPool.get(), pTask, nType, pVirtual->GetId());
            }
        }
    }
    state.counters["total_cost"] = dTotal;
}
BENCHMARK(BM_AssignmentCosts)->Unit(benchmark::kMillisecond);

void BM_DemandCurves(benchmark::State& state)
{
    SWorld& world = World();
    double dVolume = 0.0;
    for (auto _ : state) {
        dVolume = 0.0;
        for (const CTask* pTask : world.arrTasks) {
            CResourceQuantitys curve;
            pTask->GetResource().GetQuantitys(curve, world.pPool.get(), 1, 0, pTask->GetStartTime(),
                                              pTask->GetFinishTime(), H, 1.0, 0, nullptr, 0);
            dVolume += curve.GetVolume(pTask->GetStartTime(), pTask->GetFinishTime());
        }
    }
    state.counters["demand_hours"] = dVolume / double(H);
}
BENCHMARK(BM_DemandCurves)->Unit(benchmark::kMillisecond);

void BM_WorkCurves(benchmark::State& state)
{
    SWorld& world = World();
    double dVolume = 0.0;
    for (auto _ : state) {
        dVolume = 0.0;
        for (const CTask* pTask : world.arrTasks) {
            CResourceQuantitys curve;
            pTask->GetResource().GetWorkQuantitys(curve, world.pPool.get(), 1, 0, pTask->GetStartTime(),
                                                  pTask->GetFinishTime(), H, 0);
            dVolume += curve.GetVolume(pTask->GetStartTime(), pTask->GetFinishTime());
        }
    }
    state.counters["work_hours"] = dVolume / double(H);
}
BENCHMARK(BM_WorkCurves)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
