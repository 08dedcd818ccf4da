// Conflicts of a task: late against the status date, overloaded or short resources,
// unreachable effort, negative reserves of links to other projects, and the two texts of
// the resource pages (calendar gaps of a resource, other tasks using it at the same time).
#include "BaseCalss/model/Task.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceDemandScope.h"
#include "foundation/DateTimeText.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"

#include <algorithm>

namespace
{
constexpr int nKindAny = 7;
// Kind 7 tests the kinds in this order.
constexpr int arrAnyOrder[] = {1, 3, 2, 4, 5, 6};
// Assignment kinds whose utilisation can overload: employee roles, employees, machine
// roles, machines (teams and materials never overload).
constexpr int arrOverloadKinds[] = {typeResourceEmployeeRole, typeResourceEmployee, typeResourceMachineRole,
                                    typeResourceMachine};
// Kinds whose load in the project counts: employees and machines.
constexpr int arrLoadKinds[] = {typeResourceEmployee, typeResourceMachine};

// Unit tables of the settings: 0 duration, 1 effort, 2 machine effort.
QString UnitText(int nTable, int nPosition)
{
    if (nPosition < 0 || nPosition >= CSettings::nUnitTexts)
        return QString();
    return g_settings.strUnitTexts[nTable][nPosition];
}

QString DurationUnitText(const CConfig* pConfig)
{
    return UnitText(0, pConfig ? pConfig->m_nScalePosDuration : -1);
}

QString EffortUnitText(const CConfig* pConfig, bool bMachine)
{
    return UnitText(bMachine ? 2 : 1, pConfig ? pConfig->m_nScalePosVolume : -1);
}

// Seconds in duration units rounded to 2 decimals; 0 for a unit without working time.
double InUnits(qint64 nSeconds, qint64 nUnitSeconds)
{
    if (nUnitSeconds <= 0)
        return 0.0;
    return RoundDouble(double(nSeconds) / double(nUnitSeconds), 2);
}

// Start of the day holding t (days before 1970 included).
qint64 DayOf(qint64 t)
{
    qint64 nDay = t / SECOND_IN_DAY;
    if (t % SECOND_IN_DAY < 0)
        --nDay;
    return nDay * SECOND_IN_DAY;
}

qint64 WeekSeconds(const CCalendar& calendar)
{
    qint64 nTotal = 0;
    for (qsizetype i = 0; i < calendar.m_arrWeek.GetSize(); ++i) {
        const CPeriods* pDay = calendar.m_arrWeek[i];
        for (const CPeriod* p = pDay ? pDay->GetHead() : nullptr; p; p = p->GetNext())
            nTotal += p->GetFinishTime() - p->GetStartTime();
    }
    return nTotal;
}

void AppendItem(QString& strText, const QString& strItem)
{
    if (!strText.isEmpty())
        strText += u'\r';
    strText += strItem;
}
} // namespace

// --- conflict states ------------------------------------------------------------------

bool CTask::HasConflict(int nKind) const
{
    switch (nKind) {
    case 1: {
        const CPack* pRoot = GetRootPack();
        const qint64 tStatus = pRoot ? pRoot->m_timeStatus : 0;
        return (m_dPercent == 0.0 && m_timeStart < tStatus) || (m_dPercent < 1.0 && GetProgressTime() < tStatus);
    }
    case 2:
        return IsResourceOverload(nullptr);
    case 3:
        return GetLabourIntensityCompensator() < 0;
    case 4:
        return GetEmployeeBalance(nullptr, 0) < 0.0 || GetMachineBalance(nullptr) < 0.0;
    case 5:
        return (GetEmployeeBalance(nullptr, 0) < 0.0 && !IsResourceTypeEmpty(typeResourceEmployee)) ||
               (GetMachineBalance(nullptr) < 0.0 && !IsResourceTypeEmpty(typeResourceMachine));
    case 6:
        return m_timeDBReserveBefore < 0 || m_timeDBReserveAfter < 0;
    default:
        return false;
    }
}

int CTask::GetConflictState(int nKind) const
{
    if (nKind == nKindAny) {
        // Rows of a view ask it for the task and again for each pack above it.
        CResourceDemandScope* pScope = CResourceDemandScope::GetOpen();
        int nState = 0;
        if (pScope && pScope->LookupConflictState(this, nState))
            return nState;
        for (const int nTest : arrAnyOrder) {
            if (HasConflict(nTest)) {
                nState = nTest;
                break;
            }
        }
        if (pScope)
            pScope->RememberConflictState(this, nState);
        return nState;
    }
    return HasConflict(nKind) ? nKind : 0;
}

bool CTask::IsResourceOverload(const CResourceFilter* pFilter) const
{
    CPack* pRoot = GetRootPack();
    for (const int nKind : arrOverloadKinds) {
        const bool bLoad = nKind == typeResourceEmployee || nKind == typeResourceMachine;
        for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(nKind)) {
            if (pFilter && !pFilter->IsSelected(nKind, pVirtual->GetId()))
                continue;
            if (pVirtual->GetUtilization() > 1.0)
                return true;
            if (bLoad && pRoot &&
                pRoot->GetResourceLoad(nullptr, nKind, pVirtual->GetId(), m_timeStart, m_timeFinish) > 1.0)
                return true;
        }
    }
    return false;
}

// --- conflict texts -------------------------------------------------------------------

QString CTask::GetConflictText(int nKind) const
{
    if (nKind < 1 || nKind > 6 || !HasConflict(nKind))
        return QString();
    switch (nKind) {
    case 1:
        return GetLateConflictText();
    case 2:
        return GetOverloadConflictText();
    case 3:
        return GetEffortConflictText();
    case 4:
        if (GetEmployeeBalance(nullptr, 0) < 0.0)
            return GetEmployeeShortfallText();
        return GetMachineShortfallText();
    case 5:
        if (GetEmployeeBalance(nullptr, 0) < 0.0 && !IsResourceTypeEmpty(typeResourceEmployee))
            return GetEmployeeShortfallText();
        return GetMachineShortfallText();
    case 6: {
        const CPack* pRoot = GetRootPack();
        const qint64 nUnit = pRoot ? pRoot->GetDurationUnitSeconds() : GetDurationUnitSeconds();
        const qint64 nReserve = std::min(m_timeDBReserveBefore, m_timeDBReserveAfter);
        return FormatValueWithUnit(InUnits(nReserve, nUnit), DurationUnitText(GetConfig()));
    }
    default:
        return QString();
    }
}

QString CTask::GetLateConflictText() const
{
    const CPack* pRoot = GetRootPack();
    const qint64 tStatus = pRoot ? pRoot->m_timeStatus : 0;
    qint64 tFrom = 0;
    if (m_dPercent == 0.0 && m_timeStart < tStatus)
        tFrom = m_timeStart;
    else if (m_dPercent < 1.0 && GetProgressTime() < tStatus)
        tFrom = GetProgressTime();
    else
        return QString();
    CResourceReference* pReference = GetReference();
    CCalendar* pCalendar =
        pReference ? pReference->GetCalendar(GetCalendarId(true), 0, typeProjectCategory, 0) : nullptr;
    const qint64 nWork = pCalendar ? pCalendar->GetDuration(nullptr, tFrom, tStatus) : 0;
    const qint64 nUnit = pRoot ? pRoot->GetDurationUnitSeconds() : GetDurationUnitSeconds();
    return DoubleToText(InUnits(nWork, nUnit)) + u' ' + DurationUnitText(GetConfig());
}

QString CTask::GetOverloadConflictText() const
{
    CPack* pRoot = GetRootPack();
    CResourceReference* pReference = GetReference();
    const qint64 nUnit = pRoot ? pRoot->GetDurationUnitSeconds() : GetDurationUnitSeconds();
    const QString strUnit = DurationUnitText(GetConfig());
    const auto resourceName = [pReference](int nKind, int nId) {
        return pReference ? pReference->GetResourceName(nKind, nId, 1, 0) : QString();
    };

    // The assignment with the largest utilisation above full time.
    const CResourceVirtual* pWorst = nullptr;
    int nWorstKind = -1;
    for (const int nKind : arrOverloadKinds) {
        for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(nKind)) {
            const double dUtilization = pVirtual->GetUtilization();
            if (dUtilization > 1.0 && (!pWorst || dUtilization > pWorst->GetUtilization())) {
                pWorst = pVirtual;
                nWorstKind = nKind;
            }
        }
    }
    if (pWorst) {
        return FormatValueWithUnit(InUnits(GetDuration(), nUnit), strUnit) + u' ' +
               FormatPercentValue(pWorst->GetUtilization(), u"%", 1) + QStringLiteral(" - ") +
               resourceName(nWorstKind, pWorst->GetId());
    }

    // Else the employee or machine with the highest load in the project during the task.
    if (!pRoot)
        return QString();
    double dPeak = 1.0;
    int nPeakKind = -1;
    int nPeakId = 0;
    for (const int nKind : arrLoadKinds) {
        for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(nKind)) {
            const double dLoad = pRoot->GetResourceLoad(nullptr, nKind, pVirtual->GetId(), m_timeStart, m_timeFinish);
            if (dLoad > dPeak) {
                dPeak = dLoad;
                nPeakKind = nKind;
                nPeakId = pVirtual->GetId();
            }
        }
    }
    if (nPeakKind < 0)
        return QString();
    const qint64 nAtPeak = pRoot->GetResourceLoadDuration(nPeakKind, nPeakId, m_timeStart, m_timeFinish, dPeak);
    return FormatValueWithUnit(InUnits(nAtPeak, nUnit), strUnit) + u' ' + FormatPercentValue(dPeak, u"%", 1) +
           QStringLiteral(" - ") + resourceName(nPeakKind, nPeakId);
}

QString CTask::GetEffortConflictText() const
{
    // The employee, standing in for nobody and without added utilisation, with the most
    // negative compensator volume.
    const CResourceVirtual* pWorst = nullptr;
    for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(typeResourceEmployee)) {
        if (pVirtual->GetUtilizationAdd() != 0.0 || pVirtual->IsSubstitute())
            continue;
        if (!pWorst || pVirtual->GetVolumeCompensator() < pWorst->GetVolumeCompensator())
            pWorst = pVirtual;
    }
    if (!pWorst)
        return QString();
    CResourceReference* pReference = GetReference();
    qint64 nAvailable = 0;
    if (CCalendar* pCalendar = pReference ? pReference->GetCalendar(GetCalendarId(true), m_bPrimaryCalendar,
                                                                    typeResourceEmployee, pWorst->GetId())
                                          : nullptr)
        nAvailable = pCalendar->GetDuration(&pWorst->GetCalendarDisables(), m_timeStart, m_timeFinish);
    const CPack* pRoot = GetRootPack();
    const qint64 nUnit = pRoot ? pRoot->GetDurationUnitSeconds() : GetDurationUnitSeconds();
    return FormatValueWithUnit(InUnits(GetDuration() - nAvailable, nUnit), DurationUnitText(GetConfig())) + u' ' +
           FormatPercentValue(pWorst->GetUtilization(), u"%", 1) + QStringLiteral(" - ") +
           (pReference ? pReference->GetResourceName(typeResourceEmployee, pWorst->GetId(), 1, 0) : QString());
}

QString CTask::GetEmployeeShortfallText() const
{
    // The employee role with the largest shortfall; role 0 and 0 when none falls short.
    int nRoleId = 0;
    double dWorst = 0.0;
    for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(typeResourceEmployeeRole)) {
        const double dVolume = GetRoleVolume(pVirtual->GetId());
        if (dVolume < dWorst) {
            dWorst = dVolume;
            nRoleId = pVirtual->GetId();
        }
    }
    CResourceReference* pReference = GetReference();
    return FormatValueWithUnit(dWorst < 0.0 ? -dWorst : 0.0, EffortUnitText(GetConfig(), false)) +
           QStringLiteral(" - ") +
           (pReference ? pReference->GetResourceName(typeResourceEmployeeRole, nRoleId, 1, 0) : QString());
}

QString CTask::GetMachineShortfallText() const
{
    int nRoleId = 0;
    double dWorst = 0.0;
    for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(typeResourceMachineRole)) {
        CResourceFilter filter;
        filter.AddResource(typeResourceMachineRole, pVirtual->GetId(), 1);
        const double dBalance = GetMachineBalance(&filter);
        if (dBalance < dWorst) {
            dWorst = dBalance;
            nRoleId = pVirtual->GetId();
        }
    }
    CResourceReference* pReference = GetReference();
    return FormatValueWithUnit(dWorst < 0.0 ? -dWorst : 0.0, EffortUnitText(GetConfig(), true)) +
           QStringLiteral(" - ") +
           (pReference ? pReference->GetResourceName(typeResourceMachineRole, nRoleId, 1, 0) : QString());
}

// --- resource pages -------------------------------------------------------------------

QString CTask::GetResourceCalendarConflictText(int nKind, int nId) const
{
    CResourceReference* pReference = GetReference();
    if (!pReference)
        return QString();
    const int nCalendarId = GetCalendarId(true);
    CCalendar* pProject = pReference->GetCalendar(nCalendarId, 0, typeProjectCategory, 0);
    CCalendar* pResource = pReference->GetCalendar(nCalendarId, m_bPrimaryCalendar, nKind, nId);
    QString strText;
    if (pProject && pResource) {
        // Runs of days on which the project works and the resource does not, day by day:
        // O(days of the task).
        qint64 tRunFirst = 0;
        qint64 tRunLast = 0;
        bool bInRun = false;
        const auto closeRun = [&]() {
            if (!bInRun)
                return;
            QString strItem = FormatDate(tRunFirst);
            if (tRunLast != tRunFirst)
                strItem += QStringLiteral(" - ") + FormatDate(tRunLast);
            AppendItem(strText, strItem);
            bInRun = false;
        };
        for (qint64 tDay = DayOf(m_timeStart); tDay < m_timeFinish; tDay += SECOND_IN_DAY) {
            const bool bConflict = pResource->GetDayPeriods(tDay).IsEmpty() && !pProject->GetDayPeriods(tDay).IsEmpty();
            if (bConflict) {
                if (!bInRun) {
                    tRunFirst = tDay;
                    bInRun = true;
                }
                tRunLast = tDay;
            } else {
                closeRun();
            }
        }
        closeRun();
    }
    if (nKind == typeResourceEmployee) {
        const qint64 tWorkStart = pReference->GetWorkStartDate(nKind, nId);
        if (tWorkStart > m_timeStart)
            AppendItem(strText, FormatDate(tWorkStart) + QStringLiteral("->"));
        const qint64 tWorkFinish = pReference->GetWorkFinishDate(nKind, nId);
        if (tWorkFinish < m_timeFinish)
            AppendItem(strText, QStringLiteral("->") + FormatDate(tWorkFinish));
    }
    if (strText.isEmpty() && pProject && pResource && WeekSeconds(*pProject) != WeekSeconds(*pResource))
        strText = pReference->GetCalendarName(pReference->GetResourceCalendarId(nCalendarId, nKind, nId));
    return strText;
}

QString CTask::GetResourceUsageConflictText(int nKind, int nId) const
{
    CPack* pRoot = GetRootPack();
    if (!pRoot)
        return QString();
    CTasks tasks;
    const bool bGroup = nKind == typeResourceEmployee || nKind == typeResourceMachine;
    pRoot->CollectResourceTasks(tasks, true, bGroup, m_timeStart, m_timeFinish, nKind, nId);
    const CPack* pOwnProject = GetProject();
    const QString strOwnPath = pOwnProject ? pOwnProject->m_strPath : QString();
    QString strText;
    for (const CTask* pTask : tasks) {
        const CPack* pProject = pTask->GetProject();
        const QString strPath = pProject ? pProject->m_strPath : QString();
        if (pTask == this || (strPath == strOwnPath && pTask->m_strUUID == m_strUUID))
            continue;
        QString strItem =
            FormatDate(pTask->m_timeStart) + QStringLiteral(" - ") + FormatDate(pTask->m_timeFinish) + u' ';
        if (pProject && pProject != pRoot)
            strItem += u'(' + pProject->m_strName + QStringLiteral(") ");
        strItem += pTask->GetNumberText() + u' ' + pTask->m_strName;
        AppendItem(strText, strItem);
    }
    return strText;
}
