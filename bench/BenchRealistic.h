#pragma once
// The realistic generated project the benchmarks measure beside their plain one, over the
// mixed pool (500 employees in 50 roles, every tenth on the part-time calendar; 60 machines
// in 12 roles): tasks in packs of 100 lasting from hours to months (5% milestones, 20% of one
// to six hours, 45% of one to ten days, 20% of two to six weeks, 10% of one to four months),
// 15% on the part-time calendar (mornings only). Most tasks carry assignments: an employee
// (70%), an employee role of one or two (30%), a machine (25%), a machine role (10%).
// The tasks lie in layers; a task's first link comes from the layer before, its second from
// any earlier layer up to 5000 tasks back, link types and delays of every kind as the plain
// projects have them. Two in a hundred tasks have no incoming link but a fixed date: the
// finish of a random task of the layer before, as the first pass put it.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"

#include "BenchLinks.h"
#include "BenchPools.h"
#include "BenchTasks.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace bench
{

constexpr int nMixedEmployees = 500;
constexpr int nMixedRoles = 50;
constexpr int nMixedMachines = 60;
constexpr int nMixedMachineRoles = 12;
constexpr int nPartTimeCalendar = 2;

inline std::unique_ptr<CResourceReference> MakeRealisticPool(int nHolidaysUntil)
{
    return MakeMixedPool(nMixedEmployees, nMixedRoles, nMixedMachines, nMixedMachineRoles, "08:00-12:00;13:00-17:00",
                         "08:00-12:00", nHolidaysUntil);
}

// Working seconds of a task, milestones 0.
inline qint64 RealisticDuration(std::mt19937& random, qint64 nDayWork)
{
    const unsigned nKind = random() % 100;
    if (nKind < 5)
        return 0;
    if (nKind < 25)
        return qint64(1 + random() % 6) * 3600;
    if (nKind < 70)
        return qint64(1 + random() % 10) * nDayWork;
    if (nKind < 90)
        return qint64(2 + random() % 5) * 5 * nDayWork;
    return qint64(1 + random() % 4) * 21 * nDayWork;
}

inline void AssignRealistic(CTask* pTask, std::mt19937& random, qint64 nDuration)
{
    if (nDuration == 0 || random() % 100 >= 85)
        return;
    if (random() % 10 < 7)
        AssignResource(pTask, typeResourceEmployee, EmployeeId(int(random() % nMixedEmployees)), 1, nDuration);
    if (random() % 10 < 3) {
        const int nQuantity = 1 + int(random() % 2);
        AssignResource(pTask, typeResourceEmployeeRole, RoleId(int(random() % nMixedRoles)), nQuantity,
                       nQuantity * nDuration);
    }
    if (random() % 4 == 0)
        AssignResource(pTask, typeResourceMachine, MachineId(int(random() % nMixedMachines)), 1, nDuration);
    if (random() % 10 == 0)
        AssignResource(pTask, typeResourceMachineRole, MachineRoleId(int(random() % nMixedMachineRoles)), 1, nDuration);
}

struct SRealisticProject {
    std::vector<CTask*> tasks;
    qint64 nLinks = 0;
    int nMilestones = 0;
    int nFixed = 0;
    int nAssigned = 0;
};

// Fills the root (set up over a realistic pool, see SetUpRoot) with nTasks tasks in nLayers
// layers from timeFirst on and schedules it (forward pass in mode 3).
inline SRealisticProject GenerateRealistic(CPack* pRoot, CResourceReference* pPool, int nTasks, int nLayers,
                                           qint64 timeFirst, qint64 nDayWork, unsigned nSeed = 4711)
{
    SRealisticProject project;
    project.tasks.reserve(size_t(nTasks));
    CCalendar* pFull = pPool->GetCalendar(1, 1, 6, 0);
    CCalendar* pPartTime = pPool->GetCalendar(nPartTimeCalendar, 1, 6, 0);
    std::mt19937 random(nSeed);
    std::vector<char> fixed(size_t(nTasks), 0);
    qint64 nId = pRoot->m_packs.GetCount() + 2;
    CPack* pPack = nullptr;
    for (int i = 0; i < nTasks; ++i) {
        if (i % 100 == 0) {
            pPack = AddPack(pRoot, nId++);
            pPack->m_strName = QStringLiteral("Pack %1").arg(i / 100);
        }
        const qint64 nDuration = RealisticDuration(random, nDayWork);
        const bool bPartTime = random() % 100 < 15;
        CCalendar* pCalendar = bPartTime ? pPartTime : pFull;
        const qint64 timeFinish =
            nDuration == 0 ? timeFirst : pCalendar->GetFinishTime(nullptr, nDuration, timeFirst, 0, typeTimeAlignRight);
        CTask* pTask = AddTask(pPack, nId++, timeFirst, timeFinish, nDuration);
        pTask->m_strName = QStringLiteral("Task %1").arg(i);
        if (bPartTime)
            pTask->m_nCalendarId = nPartTimeCalendar;
        AssignRealistic(pTask, random, nDuration);
        project.nMilestones += nDuration == 0 ? 1 : 0;
        project.nAssigned += pTask->m_resource.GetResourceVirtuals(typeResourceEmployee).GetCount() +
                                         pTask->m_resource.GetResourceVirtuals(typeResourceEmployeeRole).GetCount() +
                                         pTask->m_resource.GetResourceVirtuals(typeResourceMachine).GetCount() +
                                         pTask->m_resource.GetResourceVirtuals(typeResourceMachineRole).GetCount() >
                                     0
                                 ? 1
                                 : 0;
        fixed[size_t(i)] = i > 0 && random() % 100 < 2 ? 1 : 0;
        project.tasks.push_back(pTask);
    }
    pRoot->InvalidateIndex();

    nLayers = std::max(1, std::min(nLayers, nTasks));
    const auto layerOf = [&](int i) { return int(qint64(i) * nLayers / nTasks); };
    const auto firstOf = [&](int nLayer) { return int((qint64(nLayer) * nTasks + nLayers - 1) / nLayers); };
    const auto fromLayerBefore = [&](int nLayer) {
        const int nFrom = firstOf(nLayer - 1), nTo = firstOf(nLayer);
        return nFrom + int(random() % unsigned(std::max(1, nTo - nFrom)));
    };
    std::vector<int> anchors(size_t(nTasks), -1);
    for (int i = 1; i < nTasks; ++i) {
        const int nLayer = layerOf(i);
        if (fixed[size_t(i)]) {
            if (nLayer > 0)
                anchors[size_t(i)] = fromLayerBefore(nLayer);
            continue;
        }
        for (int k = 0; k < 2; ++k) {
            int j = 0;
            if (k == 0 && nLayer > 0) {
                j = fromLayerBefore(nLayer);
            } else {
                const int nBack = std::min(firstOf(nLayer), 5000);
                if (nBack == 0)
                    continue;
                j = firstOf(nLayer) - 1 - int(random() % unsigned(nBack));
            }
            CSerial* pSerial =
                NewRandomSerial(project.tasks[size_t(j)], project.tasks[size_t(i)], random, true, nDayWork);
            ++project.nLinks;
            CPack* pOwner = pSerial->GetCommonPack();
            (pOwner ? pOwner : pRoot)->m_serials.AddTail(pSerial);
        }
    }
    pRoot->RebuildTime(3, true);
    // The fixed dates: where the task's anchor finishes in the first pass.
    for (int i = 1; i < nTasks; ++i) {
        if (!fixed[size_t(i)])
            continue;
        CTask* pTask = project.tasks[size_t(i)];
        const int nAnchor = anchors[size_t(i)];
        const qint64 timeWish = nAnchor < 0 ? timeFirst : project.tasks[size_t(nAnchor)]->m_timeFinish;
        CCalendar* pCalendar = pTask->m_nCalendarId == nPartTimeCalendar ? pPartTime : pFull;
        const qint64 nDuration = pTask->m_resource.GetDuration();
        pTask->m_timeStart = nDuration == 0 ? timeWish : pCalendar->GetStartTime(nullptr, timeWish);
        pTask->m_timeFinish =
            nDuration == 0 ? pTask->m_timeStart
                           : pCalendar->GetFinishTime(nullptr, nDuration, pTask->m_timeStart, 0, typeTimeAlignRight);
        pTask->m_bFixTime = 1;
        ++project.nFixed;
    }
    pRoot->RebuildTime(3, true);
    return project;
}

} // namespace bench
