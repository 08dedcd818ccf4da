// The explanations the assignment pages show for an availability or a free capacity below
// 100 percent: where the resource is absent during the task, and which other tasks load it.
#include "BaseCalss/resources/TaskResourceTexts.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"

#include <QDateTime>
#include <QStringList>

namespace
{
constexpr qint64 nDaySeconds = 86400;
constexpr int nKindEmployee = 2;
// Days looked at for the absences of one task; a longer span is cut there.
constexpr qint64 nMaxDays = 3660;

QString DateText(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).date().toString(QStringLiteral("dd.MM.yy"));
}

QString RangeText(qint64 tFirstDay, qint64 tLastDay)
{
    return tFirstDay == tLastDay ? DateText(tFirstDay)
                                 : DateText(tFirstDay) + QStringLiteral(" - ") + DateText(tLastDay);
}

// Whether the task has an assignment of the resource.
bool UsesResource(const CTask& task, int nKind, int nId)
{
    return task.GetResource().FindResourceVirtual(nKind, nId) != nullptr;
}
} // namespace

QString GetTaskAvailabilityText(const CTask& task, int nKind, int nId)
{
    CResourceReference* pReference = task.GetReference();
    if (!pReference)
        return QString();
    const int nCalendarId = task.GetCalendarId(true);
    CCalendar* pTaskCalendar = CResource::GetTaskCalendar(pReference, nCalendarId);
    CCalendar* pCalendar = pReference->GetCalendar(nCalendarId, task.m_bPrimaryCalendar, nKind, nId);
    const qint64 tStart = task.GetStartTime();
    const qint64 tFinish = task.GetFinishTime();
    QStringList lines;
    if (pTaskCalendar && pCalendar && tFinish > tStart) {
        // Absent days: the task's calendar works, the resource's does not. Runs of them are
        // joined over days on which the task does not work either.
        qint64 tRunFirst = -1;
        qint64 tRunLast = -1;
        const qint64 tFirstDay = tStart - tStart % nDaySeconds;
        const qint64 tEnd = std::min(tFinish, tFirstDay + nMaxDays * nDaySeconds);
        for (qint64 tDay = tFirstDay; tDay < tEnd; tDay += nDaySeconds) {
            const qint64 tFrom = std::max(tDay, tStart);
            const qint64 tTo = std::min(tDay + nDaySeconds, tFinish);
            if (pTaskCalendar->GetDuration(nullptr, tFrom, tTo) <= 0)
                continue;
            if (pCalendar->GetDuration(nullptr, tFrom, tTo) > 0) {
                if (tRunFirst >= 0)
                    lines.append(RangeText(tRunFirst, tRunLast));
                tRunFirst = -1;
                continue;
            }
            if (tRunFirst < 0)
                tRunFirst = tDay;
            tRunLast = tDay;
        }
        if (tRunFirst >= 0)
            lines.append(RangeText(tRunFirst, tRunLast));
    }
    if (nKind == nKindEmployee) {
        const qint64 tWorkStart = pReference->GetWorkStartDate(nKind, nId);
        const qint64 tWorkFinish = pReference->GetWorkFinishDate(nKind, nId);
        if (tWorkStart > tStart)
            lines.append(DateText(tWorkStart) + QStringLiteral("->"));
        if (tWorkFinish < tFinish)
            lines.append(QStringLiteral("->") + DateText(tWorkFinish));
    }
    if (lines.isEmpty()) {
        const int nOwnCalendarId = pReference->GetResourceCalendarId(nCalendarId, nKind, nId);
        const CXmlNode own = pReference->GetNodeCalendar(nOwnCalendarId);
        const CXmlNode taskCalendar = pReference->GetNodeCalendar(nCalendarId);
        if (!own.IsNull() && !taskCalendar.IsNull() &&
            CResourceReference::GetNodeWeekWorkTime(own) != CResourceReference::GetNodeWeekWorkTime(taskCalendar))
            lines.append(pReference->GetCalendarName(nOwnCalendarId));
    }
    return lines.join(QLatin1Char('\r'));
}

QString GetTaskFreeCapacityText(const CTask& task, int nKind, int nId)
{
    const CPack* pRoot = task.GetRootPack();
    if (!pRoot)
        return QString();
    const qint64 tStart = task.GetStartTime();
    const qint64 tFinish = task.GetFinishTime();
    QStringList lines;
    auto addTasksOf = [&](const CPack* pPack, bool bOtherProject) {
        CTasks tasks;
        pPack->GetAllTasks(tasks);
        for (const CTask* pTask : tasks) {
            if (!pTask || (!bOtherProject && pTask->m_nId == task.m_nId) || !UsesResource(*pTask, nKind, nId))
                continue;
            if (pTask->GetStartTime() >= tFinish || pTask->GetFinishTime() <= tStart)
                continue;
            QString strLine = DateText(pTask->GetStartTime()) + QStringLiteral(" - ") +
                              DateText(pTask->GetFinishTime()) + QLatin1Char(' ');
            if (bOtherProject)
                strLine += QLatin1Char('(') + pPack->m_strName + QStringLiteral(") ");
            lines.append(strLine + pTask->m_strName);
        }
    };
    addTasksOf(pRoot, false);
    if (pRoot->GetRootReferenceMode() == 1) {
        for (const CPack* pProject : g_loadedPortfolioPacks) {
            if (pProject && pProject != pRoot && pProject->m_strPath != pRoot->m_strPath)
                addTasksOf(pProject, true);
        }
    }
    return lines.join(QLatin1Char('\r'));
}
