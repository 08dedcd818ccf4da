// Speed of resource levelling through the document's command (bracket included) on generated
// projects: N tasks of one to three working days in packs of 100, each worked by one of 50
// employees (each in a pool group of its own, 10 roles), one link per task to
// one of the 50 tasks before it (a tenth start-start, a tenth finish-finish; a third with a
// delay, absolute, in working time or relative), holidays on the calendar. The project is
// fixed to finish on 1 January 2027 plus 30% of its span, two years after its start while
// its work ends within about two months: every task has a long float. The second
// project of a size is the same but for no-delay chains of four tasks (the first four of
// every ten are linked finish_start_no_delay), whose placements try every member's places.
// Prints one line per project: the time of the command, the tasks it moved and the highest
// per-employee load before and after, and a digest of the levelled dates (FNV-1a over id,
// start and finish in id order) to compare runs of different builds. Pass sizes as
// arguments (default 1000 10000); --chains or --plain runs only that project of each size.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/document/Base.h"
#include "BaseCalss/document/KalmoroDoc.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "foundation/MessageBox.h"
#include "foundation/MessageBoxPresenter.h"
#include "foundation/Settings.h"
#include "foundation/SilentMode.h"

#include "BenchLinks.h"
#include "BenchPools.h"
#include "BenchTasks.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using bench::EmployeeId;
constexpr qint64 timeProjectStart = 1735689600; // Wed 1 Jan 2025 00:00 UTC
constexpr qint64 timeProjectFinish = 1798761600; // Fri 1 Jan 2027 00:00 UTC
constexpr qint64 nDayWork = 8 * 3600;
constexpr int nEmployees = 50;
constexpr int nRoles = 10;

std::unique_ptr<CResourceReference> MakePool()
{
    return bench::MakeEmployeePool(nEmployees, nRoles, "08:00-12:00;13:00-17:00", 2100);
}

std::vector<CTask*> Generate(CPack* pRoot, CResourceReference* pPool, int nTasks, bool bChains)
{
    CCalendar* pCalendar = bench::SetUpRoot(pRoot, pPool, timeProjectStart);
    const qint64 timeFirst = timeProjectStart + 8 * 3600;
    std::mt19937 random(2024);
    std::vector<CTask*> tasks;
    qint64 nId = 2;
    CPack* pPack = nullptr;
    for (int i = 0; i < nTasks; ++i) {
        if (i % 100 == 0) {
            pPack = bench::AddPack(pRoot, nId++);
            pPack->m_strName = QStringLiteral("Pack %1").arg(i / 100);
        }
        const qint64 nDuration = qint64(1 + random() % 3) * nDayWork;
        CTask* pTask = bench::AddTask(pPack, nId++, timeFirst,
                                      pCalendar->GetFinishTime(nullptr, nDuration, timeFirst, 0, typeTimeAlignRight),
                                      nDuration);
        pTask->m_strName = QStringLiteral("Task %1").arg(i);
        bench::AssignEmployee(pTask, EmployeeId(int(random() % nEmployees)), nDuration);
        tasks.push_back(pTask);
    }
    pRoot->InvalidateIndex();
    for (int i = 1; i < nTasks; ++i) {
        if (bChains && i % 10 >= 1 && i % 10 <= 3) {
            auto* pSerial = new CSerial(tasks[size_t(i - 1)], tasks[size_t(i)], typeConnectSerial1FSW);
            CPack* pOwner = pSerial->GetCommonPack();
            (pOwner ? pOwner : pRoot)->m_serials.AddTail(pSerial);
            continue;
        }
        if (random() % 4 == 0)
            continue; // a quarter of the tasks start free
        const int j = i - 1 - int(random() % unsigned(std::min(i, 50)));
        CSerial* pSerial = bench::NewRandomSerial(tasks[size_t(j)], tasks[size_t(i)], random, true, nDayWork);
        CPack* pOwner = pSerial->GetCommonPack();
        (pOwner ? pOwner : pRoot)->m_serials.AddTail(pSerial);
    }
    // The document's main pack is fixed; its finish is set here, not left at the day the
    // bench runs (the dates must not depend on it).
    pRoot->m_timeFinish = timeProjectFinish;
    pRoot->RebuildTime(3, true);
    pRoot->UpdateTimeFromChildren();
    pRoot->m_timeFinish += (pRoot->m_timeFinish - pRoot->m_timeStart) * 3 / 10;
    return tasks;
}

// The highest load of any one employee.
double HighestLoad(const std::vector<CTask*>& tasks)
{
    double dHighest = 0.0;
    for (int e = 0; e < nEmployees; ++e) {
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployee, EmployeeId(e), 1);
        CResourceQuantitys load;
        for (const CTask* pTask : tasks)
            pTask->GetQuantitys(load, &filter, nullptr, 1.0, 1);
        dHighest = std::max(dHighest, load.GetPeak(INT64_MIN, INT64_MAX));
    }
    return dHighest;
}

class CYesPresenter : public CMessageBoxPresenter
{
public:
    qint64 Present(const SMessageBoxRequest&) override { return IDYES; }
};

double Milliseconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    g_settings.Editor.nQuantityUndo = 1;
    CYesPresenter presenter;
    SetMessageBoxPresenter(&presenter);
    std::vector<int> sizes;
    std::vector<bool> kinds{false, true};
    for (int i = 1; i < argc; ++i) {
        const std::string strArg = argv[i];
        if (strArg == "--chains")
            kinds = {true};
        else if (strArg == "--plain")
            kinds = {false};
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {1000, 10000};
    std::printf("%-28s %8s %10s %8s %10s %10s %16s\n", "command", "tasks", "ms", "moved", "peak_before", "peak_after",
                "dates");
    for (const int nTasks : sizes) {
        for (const bool bChains : kinds) {
            auto pPool = MakePool();
            CKalmoroDoc doc;
            CPack* pMain = doc.m_pBase->m_pMainPack;
            const std::vector<CTask*> tasks = Generate(pMain, pPool.get(), nTasks, bChains);
            doc.BeginCommand(23290);
            doc.EndCommand(23290, false);
            std::vector<qint64> ids;
            std::vector<qint64> starts;
            for (const CTask* pTask : tasks) {
                ids.push_back(pTask->m_nId);
                starts.push_back(pTask->m_timeStart);
            }
            const double dBefore = HighestLoad(tasks);
            const auto tStart = std::chrono::steady_clock::now();
            doc.BuildOptimization(pMain);
            const double dMs = Milliseconds(tStart, std::chrono::steady_clock::now());
            pMain = doc.m_pBase->m_pMainPack;
            std::vector<CTask*> after;
            int nMoved = 0;
            quint64 nDigest = 1469598103934665603ull;
            auto mix = [&nDigest](qint64 nValue) {
                for (int n = 0; n < 8; ++n) {
                    nDigest ^= quint64(nValue >> (8 * n)) & 0xff;
                    nDigest *= 1099511628211ull;
                }
            };
            for (size_t i = 0; i < ids.size(); ++i) {
                CTask* pTask = pMain->GetTaskById(ids[i]);
                after.push_back(pTask);
                nMoved += pTask->m_timeStart != starts[i] ? 1 : 0;
                mix(ids[i]);
                mix(pTask->m_timeStart);
                mix(pTask->m_timeFinish);
            }
            std::printf("%-28s %8d %10.1f %8d %10.2f %10.2f %016llx\n",
                        bChains ? "BuildOptimization (chains)" : "BuildOptimization", nTasks, dMs, nMoved, dBefore,
                        HighestLoad(after), static_cast<unsigned long long>(nDigest));
            std::fflush(stdout);
        }
    }
    SetMessageBoxPresenter(nullptr);
    return 0;
}
