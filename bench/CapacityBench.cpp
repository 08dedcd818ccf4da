// Speed of the capacity engine on a generated project: N tasks (default 10,000) spread over
// two years (2025-2026), each of 1 to 10 working days on a Monday-to-Friday 08:00-16:00
// calendar, with three assignments: an employee role and two employees of that role, out of
// 500 employees (one person each) and 50 roles. The configuration's step time is one day.
// Measured per view: the employee capacity view (12, rows are roles, the capacity of the
// employees distributed step by step), the employee view (6) and the role view (4), each
// build followed by its post-processing (overload volumes and day-scale volumes). Prints
// one line per size and view; pass task counts as arguments (default 2500 5000 10000) and
// "--years=1" to halve the span.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/capacity/BuildResourceInfos.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/SilentMode.h"

#include "BenchPools.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{
using bench::EmployeeId;
using bench::RoleId;
constexpr qint64 timeProjectStart = 1735689600; // Wed 1 Jan 2025 00:00 UTC
constexpr qint64 nDayWork = 8 * 3600;
constexpr int nRoles = 50;
constexpr int nEmployees = 500;


std::unique_ptr<CResourceReference> MakePool()
{
    return bench::MakeEmployeePool(nEmployees, nRoles, "08:00-16:00");
}

void Assign(CTask* pTask, int nKind, int nId, qint64 nVolume)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->SetQuantity(nKind == typeResourceEmployeeRole ? 2 : 1);
    pVirtual->SetUtilization(1.0);
    pVirtual->SetEfficiency(1.0);
    pVirtual->SetProductivity(1.0);
    pVirtual->SetVolume(nVolume);
    pTask->m_resource.EditResourceVirtuals(nKind).InsertSorted(pVirtual);
}

CPack* Generate(CResourceReference* pPool, int nTasks, int nYears)
{
    CPack* pRoot = new CPack;
    pRoot->m_nId = 1;
    pRoot->m_nReferenceMode = 1;
    pRoot->m_pReference = pPool;
    pRoot->m_nCalendarId = 1;
    pRoot->m_timeStart = timeProjectStart;
    pRoot->m_config->m_nStepTime = 86400;
    pRoot->m_config->m_nScalePosTime = 10; // day scale
    pRoot->m_config->m_nScalePosVolume = 1;
    CCalendar* pCalendar = pPool->GetCalendar(1, 1, 6, 0);
    std::mt19937 random(2024);
    const int nDays = 365 * nYears - 14;
    const int nPacks = std::max(1, nTasks / 100);
    qint64 nId = 2;
    std::vector<CPack*> packs;
    for (int p = 0; p < nPacks; ++p) {
        CPack* pPack = new CPack;
        pPack->m_nId = nId++;
        pPack->m_nWbsCode = p + 1;
        pPack->m_nReferenceMode = 2;
        pPack->m_pParent = pRoot;
        pRoot->m_packs.AddTail(pPack);
        packs.push_back(pPack);
    }
    for (int i = 0; i < nTasks; ++i) {
        CPack* pPack = packs[size_t(i % nPacks)];
        CTask* pTask = new CTask;
        pTask->m_nId = nId++;
        pTask->m_nWbsCode = pPack->m_tasks.GetCount() + 1;
        const qint64 tWish = timeProjectStart + qint64(random() % unsigned(nDays)) * 86400 + 8 * 3600;
        const qint64 nDuration = qint64(1 + random() % 10) * nDayWork;
        pTask->m_timeStart = pCalendar->GetStartTime(nullptr, tWish);
        pTask->m_timeFinish = pCalendar->GetFinishTime(nullptr, nDuration, pTask->m_timeStart, 0, typeTimeAlignRight);
        pTask->m_resource.SetDuration(nDuration);
        pTask->m_resource.SetLabourIntensity(nDuration);
        pTask->m_pParent = pPack;
        pPack->m_tasks.AddTail(pTask);
        const int nRole = int(random() % nRoles);
        // Two employees of the role: employees e with e % 50 == role.
        const int e1 = nRole + nRoles * int(random() % (nEmployees / nRoles));
        int e2 = nRole + nRoles * int(random() % (nEmployees / nRoles));
        if (e2 == e1)
            e2 = (e1 + nRoles) % nEmployees;
        Assign(pTask, typeResourceEmployeeRole, RoleId(nRole), 2 * nDuration);
        Assign(pTask, typeResourceEmployee, EmployeeId(e1), nDuration);
        Assign(pTask, typeResourceEmployee, EmployeeId(e2), nDuration);
    }
    pRoot->InvalidateIndex();
    for (CPack* pPack : packs)
        pPack->UpdateTimeFromChildren();
    pRoot->UpdateTimeFromChildren();
    return pRoot;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

struct SRun {
    double dBuild = 0;
    double dPost = 0;
    qsizetype nRows = 0;
    qsizetype nSteps = 0;
};

SRun Run(CPack* pRoot, int nViewType)
{
    CControlConfig layout;
    layout.m_typeStructure = nViewType == 12 ? 34 : nViewType == 6 ? 6 : 0;
    CResourceFilter filter;
    if (nViewType == 6) {
        for (int e = 0; e < nEmployees; ++e)
            filter.AddResource(typeResourceEmployee, EmployeeId(e), 1);
    } else {
        for (int r = 0; r < nRoles; ++r)
            filter.AddResource(typeResourceEmployeeRole, RoleId(r), 1);
    }
    CResourceInfos infos;
    infos.m_nRowKind = GetCapacityRowKind(nViewType);
    infos.m_nMemberKind = GetCapacityMemberKind(nViewType);
    SRun run;
    const auto t0 = std::chrono::steady_clock::now();
    BuildResourceInfos(infos, nullptr, pRoot->m_config.Get(), layout, nViewType, pRoot, filter, 0, 0, QString(), false);
    const auto t1 = std::chrono::steady_clock::now();
    if (nViewType == 6 || nViewType == 12)
        infos.BuildOverloadVolumes(pRoot->GetReference()->m_nStep);
    infos.BuildScaleVolumes(pRoot->m_config.Get());
    const auto t2 = std::chrono::steady_clock::now();
    run.dBuild = Seconds(t0, t1);
    run.dPost = Seconds(t1, t2);
    run.nRows = infos.GetSize();
    run.nSteps = infos.m_steps.GetCount();
    return run;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    g_bSilent = true;
    std::vector<int> sizes;
    int nYears = 2;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--years=", 8) == 0)
            nYears = std::max(1, std::atoi(argv[i] + 8));
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {2500, 5000, 10000};
    auto pPool = MakePool();
    std::printf("%8s %6s %6s %8s %8s %10s %10s %10s\n", "tasks", "years", "view", "rows", "steps", "build_s", "post_s",
                "total_s");
    for (const int nTasks : sizes) {
        CPack* pRoot = Generate(pPool.get(), nTasks, nYears);
        for (const int nViewType : {12, 6, 4}) {
            const SRun run = Run(pRoot, nViewType);
            std::printf("%8d %6d %6d %8lld %8lld %10.3f %10.3f %10.3f\n", nTasks, nYears, nViewType,
                        static_cast<long long>(run.nRows), static_cast<long long>(run.nSteps), run.dBuild, run.dPost,
                        run.dBuild + run.dPost);
            std::fflush(stdout);
        }
        delete pRoot;
    }
    return 0;
}
