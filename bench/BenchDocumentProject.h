#pragma once
// The generated projects the document benchmarks share. The plain one: tasks of one working
// day in packs of 100, two links per task to earlier tasks (a tenth start-start, a tenth
// finish-finish; a third with a delay, absolute, in working time or relative in equal parts),
// on a Monday-to-Friday calendar with five holidays a year, no assignments. The realistic one
// (BenchRealistic.h): tasks from hours to months, milestones, fixed dates, a part-time
// calendar and employees, roles and machines on most tasks, over a mixed pool, in layers
// that make 10,000 tasks span about two years.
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
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <type_traits>
#include <vector>

#include "BenchLinks.h"
#include "BenchPools.h"
#include "BenchRealistic.h"
#include "BenchTasks.h"

namespace
{

constexpr qint64 timeProjectStart = 1735689600; // Wed 1 Jan 2025 00:00 UTC
constexpr qint64 nDayWork = 8 * 3600;
constexpr int nKindMoveTask = 23236;

// The two projects every document benchmark measures, plain first.
constexpr bool g_projectKinds[] = {false, true};

const char* ProjectKindName(bool bRealistic)
{
    return bRealistic ? "realistic" : "plain";
}

std::unique_ptr<CResourceReference> MakePool(bool bRealistic = false)
{
    if (bRealistic)
        return bench::MakeRealisticPool(2060);
    return bench::MakeCalendarPool("08:00-12:00;13:00-17:00", 2060);
}

// Layers of the realistic project: about two years for any size.
constexpr int nRealisticLayers = 8;

// Fills the document's main pack with the generated project (the realistic one over the pool
// of MakePool(true)).
std::vector<CTask*> Generate(CPack* pRoot, CResourceReference* pPool, int nTasks, bool bRealistic = false)
{
    CCalendar* pCalendar = bench::SetUpRoot(pRoot, pPool, timeProjectStart);
    pRoot->m_bFixTime = 0;
    if (bRealistic)
        return bench::GenerateRealistic(pRoot, pPool, nTasks, nRealisticLayers, timeProjectStart + 8 * 3600, nDayWork)
            .tasks;
    std::vector<CTask*> tasks;
    tasks.reserve(size_t(nTasks));
    const qint64 timeFirst = timeProjectStart + 8 * 3600;
    const qint64 timeFirstFinish = pCalendar->GetFinishTime(nullptr, nDayWork, timeFirst, 0, typeTimeAlignRight);
    qint64 nId = 2;
    CPack* pPack = nullptr;
    for (int i = 0; i < nTasks; ++i) {
        if (i % 100 == 0) {
            pPack = bench::AddPack(pRoot, nId++);
            pPack->m_strName = QStringLiteral("Pack %1").arg(i / 100);
        }
        CTask* pTask = bench::AddTask(pPack, nId++, timeFirst, timeFirstFinish, nDayWork);
        pTask->m_strName = QStringLiteral("Task %1").arg(i);
        tasks.push_back(pTask);
    }
    pRoot->InvalidateIndex();
    std::mt19937 random(12345);
    for (int i = 1; i < nTasks; ++i) {
        for (int k = 0; k < 2; ++k) {
            const int nSpan = std::min(i, k == 0 ? 50 : 5000);
            const int j = i - 1 - int(random() % unsigned(nSpan));
            CSerial* pSerial = bench::NewRandomSerial(tasks[size_t(j)], tasks[size_t(i)], random, true, nDayWork);
            CPack* pOwner = pSerial->GetCommonPack();
            (pOwner ? pOwner : pRoot)->m_serials.AddTail(pSerial);
        }
    }
    pRoot->RebuildTime(3, true);
    return tasks;
}

double Milliseconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Runs a command nRuns times and prints one row: its name, the task count, the median and
// the best time in milliseconds. The command may take the run's number.
template <class Command> void MeasureCommand(const char* pszName, int nTasks, int nRuns, Command command)
{
    std::vector<double> times;
    for (int nRun = 0; nRun < nRuns; ++nRun) {
        const auto tStart = std::chrono::steady_clock::now();
        if constexpr (std::is_invocable_v<Command, int>)
            command(nRun);
        else
            command();
        times.push_back(Milliseconds(tStart, std::chrono::steady_clock::now()));
    }
    std::sort(times.begin(), times.end());
    std::printf("%-36s %8d %10.1f %10.1f\n", pszName, nTasks, times[times.size() / 2], times.front());
    std::fflush(stdout);
}

} // namespace
