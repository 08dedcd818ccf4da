// Critical path: the total float of every task from the dates of the reserve pass, counted
// in working time of the task's own calendars. Delays of every kind are applied by the
// passes where they lie on the calendar (an absolute delay across a weekend, a working
// delay from the end it is measured from), so the marks agree with the dates the plan shows.
#include "BaseCalss/calendar/WorkPositions.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/schedule/FloatWalkMemory.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The position tables of the calendars the tasks of a pass are on, one per calendar (the
// tasks take their calendars in any order). A table costs a walk over its calendar's days, so
// a calendar is answered through one only from its s_nTableAfter-th question on.
int s_nTableAfter = 256;

struct SCalendarPositions {
    struct SEntry {
        CCalendar* pCalendar = nullptr;
        int nAsked = 0;
        std::unique_ptr<CWorkPositions> pPositions;
    };
    std::vector<SEntry> entries;
    size_t nLast = 0;

    // The calendar's table, null while it was asked too few times for one.
    CWorkPositions* For(CCalendar* pCalendar)
    {
        if (nLast >= entries.size() || entries[nLast].pCalendar != pCalendar) {
            nLast = 0;
            while (nLast < entries.size() && entries[nLast].pCalendar != pCalendar)
                ++nLast;
            if (nLast == entries.size())
                entries.push_back({pCalendar, 0, nullptr});
        }
        SEntry& entry = entries[nLast];
        if (!entry.pPositions && ++entry.nAsked >= s_nTableAfter)
            entry.pPositions = std::make_unique<CWorkPositions>();
        return entry.pPositions.get();
    }
};

// Working seconds of the task on its calendars from tFrom to tTo, not rounded up to the
// project's step as a duration is: on a calendar whose day begins at a quarter hour a float
// of a quarter hour is a quarter hour, not a step. A task on its own calendar alone is
// answered through positions (the same seconds, found faster over many tasks).
qint64 ExactWork(CTask* pTask, qint64 tFrom, qint64 tTo, SCalendarPositions& positions)
{
    if (pTask->IsTrustedScheduling())
        return pTask->GetWorkDuration(tFrom, tTo);
    CResourceReference* pReference = pTask->GetReference();
    const int nCalendarId = pTask->GetCalendarId(true);
    if (!pTask->m_bPrimaryStart && pTask->m_resource.GetCalendarType() < 0) {
        CCalendar* pCalendar = CResource::GetTaskCalendar(pReference, nCalendarId);
        if (!pCalendar)
            return std::max<qint64>(0, tTo - tFrom);
        if (CWorkPositions* pPositions = positions.For(pCalendar))
            return pPositions->Duration(pCalendar, tFrom, tTo);
    }
    if (pTask->m_bPrimaryStart)
        tFrom = pTask->m_resource.GetPrimaryStartTime(pReference, nCalendarId, pTask->m_bPrimaryCalendar, tFrom, 1);
    return pTask->m_resource.GetCalendarDuration(pReference, nCalendarId, pTask->m_bPrimaryCalendar, tFrom, tTo, 0);
}

// Working seconds of the task from tFrom to tTo, negative when tTo lies before tFrom.
qint64 SignedWork(CTask* pTask, qint64 tFrom, qint64 tTo, SCalendarPositions& positions)
{
    // No time, no work (a primary start could move tFrom: asked).
    if (tFrom == tTo && !pTask->m_bPrimaryStart)
        return 0;
    return tTo >= tFrom ? ExactWork(pTask, tFrom, tTo, positions) : -ExactWork(pTask, tTo, tFrom, positions);
}

// Total float: the task's working time from its early finish to its late finish.
qint64 CriticalFloat(CTask* pTask, const SReserveDates& dates, SCalendarPositions& positions)
{
    return SignedWork(pTask, dates.m_timeEarlyFinish, dates.m_timeLateFinish, positions);
}

} // namespace

void SetCriticalPathTableAfter(int nQuestions)
{
    s_nTableAfter = nQuestions;
}

void BuildCriticalPath(CPack* pPack, SPassReport* pReport)
{
    CTraceScope scope(u"BuildCriticalPath");
    if (pPack == nullptr)
        return;
    std::vector<CTask*> tasks;
    PassTreeTasks(pPack, tasks);

    const CPack* pRoot = pPack->GetRootPack() ? pPack->GetRootPack() : pPack;
    std::vector<SReserveDates> dates;
    PassReserveDates(pPack, pRoot->m_timeStatus, tasks, dates, pReport);

    // A complete task has nothing left that could delay the project.
    const qint64 nSensitivity = g_settings.Editor.nCriticalPathSensitivity;
    SCalendarPositions positions;
    for (size_t i = 0; i < tasks.size(); ++i) {
        CTask* pTask = tasks[i];
        const qint64 nFloat = CriticalFloat(pTask, dates[i], positions);
        pTask->m_nViewOrder = dates[i].m_timeEarlyFinish;
        pTask->m_nScheduleMark = nFloat;
        pTask->m_nBuildMark = pTask->m_dPercent < 1.0 && nFloat <= nSensitivity ? 4 : 0;
        pTask->m_pPassLink = nullptr;
        // The reserve pass's bounds go; the task's own come back.
        pTask->m_timeEarliestStart = dates[i].m_timeEarliestBefore;
        pTask->m_timeLatestFinish = dates[i].m_timeLatestBefore;
    }
}

void BuildCriticalPathAndReserveTime(CPack* pPack, SPassReport* pReport)
{
    BuildCriticalPathAndReserveTime(pPack, pReport, nullptr);
}

void BuildCriticalPathAndReserveTime(CPack* pPack, SPassReport* pReport, SFloatWalkMemory* pMemory)
{
    if (pPack == nullptr)
        return;
    if (pPack->GetRootPack() != nullptr && pPack->GetRootPack() != pPack) {
        BuildCriticalPath(pPack, pReport);
        BuildReserveTime(pPack, pPack->GetRootPack()->m_timeStatus, pReport);
        return;
    }
    CTraceScope scope(u"BuildCriticalPath");
    const qint64 nSensitivity = g_settings.Editor.nCriticalPathSensitivity;
    // Not read after the walk: one list per thread, so that a large tree's dates go into
    // memory already in use.
    thread_local std::vector<SReserveDates> t_dates;
    std::vector<SReserveDates>& dates = t_dates;
    PassReserveWithMarks(
        pPack, pPack->m_timeStatus, dates,
        [nSensitivity](const std::vector<CTask*>& tasks, const std::vector<SReserveDates>& reserve) {
            SCalendarPositions positions;
            for (size_t i = 0; i < tasks.size(); ++i) {
                CTask* pTask = tasks[i];
                const qint64 nFloat = CriticalFloat(pTask, reserve[i], positions);
                pTask->m_nBuildMark = pTask->m_dPercent < 1.0 && nFloat <= nSensitivity ? 4 : 0;
            }
        },
        pReport, pMemory);
}
