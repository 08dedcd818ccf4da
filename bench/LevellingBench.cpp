// Speed of resource levelling through the document's command (bracket included) on generated
// projects: N tasks of one to three working days in packs of 100, each worked by one of 50
// employees (or --employees; each in a pool group of its own, 10 roles), one link per task to
// one of the 50 tasks before it (a tenth start-start, a tenth finish-finish; a third with a
// delay, absolute, in working time or relative), holidays on the calendar. Each project is
// levelled against three fixed finishes: the long float of the first figures (1 January 2027
// plus 30% of the span, two years after the start while the work ends within about two
// months), 1.3 times the unlevelled span, the unlevelled finish itself (little float: what a
// user with a deadline meets), and three times the unlevelled span (ample room). The chains
// project of a size is the same but for no-delay chains of four tasks (the first four of every
// ten are linked finish_start_no_delay), whose placements try every member's places. The
// programme project is a planner's programme: every task after the first linked finish-start
// to one of the 50 tasks before it with a lag of 0 to 2 working days, every employee full time
// (Monday to Friday 08-12 and 13-17, five holidays a year). Prints one line per project and
// finish: the time of the command, the tasks it moved, the highest per-employee load before
// and after, the overload left after it (employees over their availability, overload-days
// summed over the employees, excess hours), how far the levelled work ends past the fixed
// finish, and a digest of the levelled dates (FNV-1a over id, start and finish in id order) to
// compare runs of different builds; then the overload before levelling with the span of the
// unlevelled work and the work of the busiest employee; then the cycles of the run, those
// passed in full (each resource's first, and fallbacks where a cycle could not redo only what
// the held task reaches) and the units the other cycles' passes redid, the tasks placed again
// after the cycles because they overloaded a resource (and the time that took), and the
// resources and days the levelling reported as left over, after the processor time of the
// command (on a loaded machine the better guide than the elapsed time). The default run levels
// 1,000 tasks (nine projects); --large adds the 10,000-task size. Sizes given as arguments
// replace the default; --chains, --plain or --programme runs only that project,
// --finish=long|loose|tight|generous only that finish. --employees=N draws the tasks'
// employees from a pool of N instead of 50, every tenth of them on a part-time calendar
// (mornings only) but in the programme, and levels every one of them (the digests of the 50
// full-time employees hold only without it).
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/capacity/BuildOptimization.h"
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
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using bench::EmployeeId;
constexpr qint64 timeProjectStart = 1735689600;  // Wed 1 Jan 2025 00:00 UTC
constexpr qint64 timeProjectFinish = 1798761600; // Fri 1 Jan 2027 00:00 UTC
constexpr qint64 nDayWork = 8 * 3600;
constexpr int nDefaultEmployees = 50;
constexpr int nRoles = 10;

// The default pool has 50 full-time employees; a pool of another size (--employees=N) puts
// every tenth employee on a part-time calendar (mornings only).
std::unique_ptr<CResourceReference> MakePool(int nEmployees, bool bPartTime)
{
    if (!bPartTime)
        return bench::MakeEmployeePool(nEmployees, nRoles, "08:00-12:00;13:00-17:00", 2100);
    return bench::MakeMixedPool(nEmployees, nRoles, 1, 1, "08:00-12:00;13:00-17:00", "08:00-12:00", 2100);
}

// The fixed finishes a project is levelled against.
enum EFinish { finishLong, finishLoose, finishTight, finishGenerous };

// The projects generated.
enum EKind { kindPlain, kindChains, kindProgramme };

const char* KindName(int nKind)
{
    return nKind == kindPlain    ? "BuildOptimization"
           : nKind == kindChains ? "BuildOptimization (chains)"
                                 : "BuildOptimization (programme)";
}

const char* FinishName(int nFinish)
{
    return nFinish == finishLong ? "long" : nFinish == finishLoose ? "1.3x" : nFinish == finishTight ? "tight" : "3x";
}

std::vector<CTask*> Generate(CPack* pRoot, CResourceReference* pPool, int nTasks, int nEmployees, int nKind,
                             int nFinish)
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
        CTask* pTask =
            bench::AddTask(pPack, nId++, timeFirst,
                           pCalendar->GetFinishTime(nullptr, nDuration, timeFirst, 0, typeTimeAlignRight), nDuration);
        pTask->m_strName = QStringLiteral("Task %1").arg(i);
        bench::AssignEmployee(pTask, EmployeeId(int(random() % nEmployees)), nDuration);
        tasks.push_back(pTask);
    }
    pRoot->InvalidateIndex();
    for (int i = 1; i < nTasks; ++i) {
        if (nKind == kindProgramme) {
            const int j = i - 1 - int(random() % unsigned(std::min(i, 50)));
            auto* pSerial = new CSerial(tasks[size_t(j)], tasks[size_t(i)], typeConnectSerial0FS);
            pSerial->m_nTypeDelay = typeDelayCalendar;
            pSerial->m_nDelayTime = qint64(random() % 3) * nDayWork;
            CPack* pOwner = pSerial->GetCommonPack();
            (pOwner ? pOwner : pRoot)->m_serials.AddTail(pSerial);
            continue;
        }
        if (nKind == kindChains && i % 10 >= 1 && i % 10 <= 3) {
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
    if (nFinish == finishLong) {
        pRoot->m_timeFinish += (pRoot->m_timeFinish - pRoot->m_timeStart) * 3 / 10;
        return tasks;
    }
    qint64 timeWorkEnd = pRoot->m_timeStart;
    for (const CTask* pTask : tasks)
        timeWorkEnd = std::max(timeWorkEnd, pTask->m_timeFinish);
    const qint64 nSpan = timeWorkEnd - pRoot->m_timeStart;
    pRoot->m_timeFinish = nFinish == finishTight   ? timeWorkEnd
                          : nFinish == finishLoose ? pRoot->m_timeStart + nSpan * 13 / 10
                                                   : pRoot->m_timeStart + nSpan * 3;
    return tasks;
}

// The load of the employees against their availability (one person each).
struct SOverload {
    double dPeak = 0.0;  // highest load of any one employee
    int nResources = 0;  // employees loaded above their availability somewhere
    qint64 nDays = 0;    // days with an overload, summed over the employees
    double dHours = 0.0; // excess work in hours, summed over the employees
};

SOverload Overload(const std::vector<CTask*>& tasks, int nEmployees)
{
    constexpr double dAvailable = 1.0 + 1e-9;
    SOverload overload;
    // The tasks of each employee (the others add nothing to its load).
    std::vector<std::vector<const CTask*>> byEmployee(static_cast<size_t>(nEmployees));
    for (const CTask* pTask : tasks) {
        for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee)) {
            const int e = (pVirtual->GetId() - 1) / 100 - 1;
            if (e >= 0 && e < nEmployees && EmployeeId(e) == pVirtual->GetId())
                byEmployee[size_t(e)].push_back(pTask);
        }
    }
    for (int e = 0; e < nEmployees; ++e) {
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployee, EmployeeId(e), 1);
        CResourceQuantitys load;
        for (const CTask* pTask : byEmployee[size_t(e)])
            pTask->GetQuantitys(load, &filter, nullptr, 1.0, 1);
        const double dPeak = load.GetPeak(INT64_MIN, INT64_MAX);
        overload.dPeak = std::max(overload.dPeak, dPeak);
        if (dPeak <= dAvailable)
            continue;
        ++overload.nResources;
        qint64 nLastDay = INT64_MIN;
        for (const CResourceQuantity* pPoint = load.GetFirst(); pPoint && pPoint->m_pNext; pPoint = pPoint->m_pNext) {
            if (pPoint->m_dValue <= dAvailable)
                continue;
            const qint64 tFrom = pPoint->m_nTime, tTo = pPoint->m_pNext->m_nTime;
            overload.dHours += (pPoint->m_dValue - 1.0) * double(tTo - tFrom) / 3600.0;
            for (qint64 nDay = std::max(nLastDay + 1, tFrom / 86400); nDay <= (tTo - 1) / 86400; ++nDay) {
                ++overload.nDays;
                nLastDay = nDay;
            }
        }
    }
    return overload;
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
    std::vector<int> kinds{kindPlain, kindChains, kindProgramme};
    std::vector<int> finishes{finishLong, finishLoose, finishTight, finishGenerous};
    bool bLarge = false;
    int nEmployees = nDefaultEmployees;
    bool bPartTime = false;
    for (int i = 1; i < argc; ++i) {
        const std::string strArg = argv[i];
        if (strArg.rfind("--employees=", 0) == 0) {
            nEmployees = std::max(1, std::atoi(strArg.c_str() + 12));
            bPartTime = true;
        } else if (strArg == "--chains")
            kinds = {kindChains};
        else if (strArg == "--plain")
            kinds = {kindPlain};
        else if (strArg == "--programme")
            kinds = {kindProgramme};
        else if (strArg == "--large")
            bLarge = true;
        else if (strArg == "--finish=long")
            finishes = {finishLong};
        else if (strArg == "--finish=loose")
            finishes = {finishLoose};
        else if (strArg == "--finish=tight")
            finishes = {finishTight};
        else if (strArg == "--finish=generous")
            finishes = {finishGenerous};
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {1000};
    if (bLarge)
        sizes.push_back(10000);
    std::printf("%-26s %6s %6s %10s %6s %8s %8s %5s %7s %9s %8s %16s\n", "command", "tasks", "finish", "ms", "moved",
                "peak_bef", "peak_aft", "over", "over_d", "over_h", "late_d", "dates");
    for (const int nTasks : sizes) {
        for (const int nKind : kinds) {
            for (const int nFinish : finishes) {
                auto pPool = MakePool(nEmployees, bPartTime && nKind != kindProgramme);
                CKalmoroDoc doc;
                CPack* pMain = doc.m_pBase->m_pMainPack;
                const std::vector<CTask*> tasks = Generate(pMain, pPool.get(), nTasks, nEmployees, nKind, nFinish);
                doc.BeginCommand(23290);
                doc.EndCommand(23290, false);
                std::vector<qint64> ids;
                std::vector<qint64> starts;
                for (const CTask* pTask : tasks) {
                    ids.push_back(pTask->m_nId);
                    starts.push_back(pTask->m_timeStart);
                }
                const qint64 timeFixedFinish = pMain->m_timeFinish;
                const SOverload before = Overload(tasks, nEmployees);
                // The span of the unlevelled work and the work of the busiest employee.
                qint64 timeEarlyEnd = pMain->m_timeStart;
                std::vector<qint64> work(static_cast<size_t>(nEmployees), 0);
                for (const CTask* pTask : tasks) {
                    timeEarlyEnd = std::max(timeEarlyEnd, pTask->m_timeFinish);
                    for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee))
                        work[size_t((pVirtual->GetId() - 1) / 100 - 1)] += pTask->m_resource.GetDuration();
                }
                const double dSpanDays = double(timeEarlyEnd - pMain->m_timeStart) / 86400.0;
                const double dBusiestDays = double(*std::max_element(work.begin(), work.end())) / double(nDayWork);
                const auto tStart = std::chrono::steady_clock::now();
                const std::clock_t cpuStart = std::clock();
                doc.BuildOptimization(pMain);
                const double dMs = Milliseconds(tStart, std::chrono::steady_clock::now());
                const double dCpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
                pMain = doc.m_pBase->m_pMainPack;
                std::vector<CTask*> after;
                int nMoved = 0;
                qint64 timeWorkEnd = INT64_MIN;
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
                    timeWorkEnd = std::max(timeWorkEnd, pTask->m_timeFinish);
                    mix(ids[i]);
                    mix(pTask->m_timeStart);
                    mix(pTask->m_timeFinish);
                }
                const SOverload left = Overload(after, nEmployees);
                std::printf("%-26s %6d %6s %10.1f %6d %8.2f %8.2f %5d %7lld %9.1f %8.1f %016llx\n", KindName(nKind),
                            nTasks, FinishName(nFinish), dMs, nMoved, before.dPeak, left.dPeak, left.nResources,
                            static_cast<long long>(left.nDays), left.dHours,
                            double(std::max<qint64>(0, timeWorkEnd - timeFixedFinish)) / 86400.0,
                            static_cast<unsigned long long>(nDigest));
                std::printf("%-26s %6s %6s %10s %6s %8s %8s %5d %7lld %9.1f   (before levelling: the work spans %.0f "
                            "days, the busiest employee has %.0f days of it)\n",
                            "", "", "", "", "", "", "", before.nResources, static_cast<long long>(before.nDays),
                            before.dHours, dSpanDays, dBusiestDays);
                const SLevelStatistics& statistics = GetLastLevelStatistics();
                std::printf(
                    "%-26s cpu %.1f ms; cycles %lld, in full %lld (fallbacks %lld), units redone by the "
                    "others %lld; placed again after the cycles %lld (%.1f ms), reported over %lld on %lld "
                    "days\n",
                    "", dCpuMs, static_cast<long long>(statistics.nCycles),
                    static_cast<long long>(statistics.nFullCycles), static_cast<long long>(statistics.nFallbacks),
                    static_cast<long long>(statistics.nUnitsRedone), static_cast<long long>(statistics.nRepaired),
                    statistics.dRepairMs, static_cast<long long>(statistics.nResourcesLeft),
                    static_cast<long long>(statistics.nDaysLeft));
                std::fflush(stdout);
            }
        }
    }
    SetMessageBoxPresenter(nullptr);
    return 0;
}
