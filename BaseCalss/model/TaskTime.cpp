// Admissible times, balances, moves and working seconds of a task.
//
// Deadline-driven projects ("trusted_scheduling") ask the pool calendar of the task's
// inherited calendar id; capacity-driven ones ask the resource record, which combines the
// calendars of the assigned employees (else teams). Every call into the record passes the
// pool, the inherited calendar id and the primary-calendar flag, in this order.
#include "BaseCalss/model/Task.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/TraceScope.h"

#include <algorithm>

namespace
{

constexpr qint64 nDefaultStepTime = 3600;
// The pool's calendar table in CResourceReference::GetCalendar.
constexpr int nKindPoolCalendar = 6;

// t raised to the next multiple of the step (t itself when it is one).
qint64 RoundTimeUpToStep(qint64 t, qint64 nStep)
{
    if (nStep <= 0)
        return t;
    const qint64 nRemainder = t % nStep;
    return nRemainder > 0 ? t + nStep - nRemainder : t;
}

TYPETIMEALIGN ToAlign(int nFlag)
{
    return nFlag ? typeTimeAlignRight : typeTimeAlignLeft;
}

} // namespace

// --- scheduling context -------------------------------------------------------------

bool CTask::IsTrustedScheduling() const
{
    if (!m_pParent)
        return false;
    const CShape* pProject = m_pParent->GetProject();
    const CPack* pPack = static_cast<const CPack*>(pProject);
    return pPack && pPack->m_bTrustedScheduling != 0;
}

qint64 CTask::GetStepTime() const
{
    const CConfig* pConfig = GetConfig();
    if (!pConfig || pConfig->m_nStepTime <= 0)
        return nDefaultStepTime;
    return pConfig->m_nStepTime;
}

bool CTask::HasEmployeeTimeSheet() const
{
    for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(typeResourceEmployee))
        if (pVirtual->HasTimeSheets())
            return true;
    return false;
}

CCalendar* CTask::GetProjectCalendar() const
{
    CResourceReference* pReference = GetReference();
    if (!pReference)
        return nullptr;
    return pReference->GetCalendar(GetCalendarId(true), 0, nKindPoolCalendar, 0);
}

// A task whose pool lacks its calendar works around the clock: every instant is working
// time, so the calendar questions below answer with plain arithmetic.
qint64 CTask::CalendarStartTime(qint64 t) const
{
    CCalendar* pCalendar = GetProjectCalendar();
    return pCalendar ? pCalendar->GetStartTime(nullptr, t) : t;
}

qint64 CTask::CalendarFinishTime(qint64 t) const
{
    CCalendar* pCalendar = GetProjectCalendar();
    return pCalendar ? pCalendar->GetFinishTime(nullptr, t) : t;
}

qint64 CTask::CalendarPrimaryStartTime(qint64 t, int nFlag) const
{
    CCalendar* pCalendar = GetProjectCalendar();
    return pCalendar ? pCalendar->GetPrimaryStartTime(nullptr, t, ToAlign(nFlag)) : t;
}

qint64 CTask::CalendarStartOfDuration(qint64 nDuration, qint64 tFinish, qint64 nStep, int nAlign) const
{
    CCalendar* pCalendar = GetProjectCalendar();
    return pCalendar ? pCalendar->GetStartTime(nullptr, nDuration, tFinish, nStep, ToAlign(nAlign))
                     : tFinish - nDuration;
}

qint64 CTask::CalendarFinishOfDuration(qint64 nDuration, qint64 tStart, qint64 nStep, int nAlign) const
{
    CCalendar* pCalendar = GetProjectCalendar();
    return pCalendar ? pCalendar->GetFinishTime(nullptr, nDuration, tStart, nStep, ToAlign(nAlign))
                     : tStart + nDuration;
}

// --- admissible times ---------------------------------------------------------------

qint64 CTask::GetValidStartTime(qint64 t)
{
    const bool bMilestone = GetDuration() == 0;
    if (IsTrustedScheduling()) {
        if (m_bPrimaryStart)
            return CalendarPrimaryStartTime(t, 1);
        if (bMilestone && CalendarFinishTime(t) == t)
            return t;
        return CalendarStartTime(t);
    }
    CResourceReference* pReference = GetReference();
    const int nCalendarId = GetCalendarId(true);
    if (m_bPrimaryStart)
        return m_resource.GetPrimaryStartTime(pReference, nCalendarId, m_bPrimaryCalendar, t, 1);
    if (bMilestone && m_resource.GetCalendarFinishTime(pReference, nCalendarId, m_bPrimaryCalendar, t) == t)
        return t;
    return m_resource.GetCalendarStartTime(pReference, nCalendarId, m_bPrimaryCalendar, t);
}

qint64 CTask::GetValidFinishTime(qint64 t)
{
    const qint64 nDuration = GetDuration();
    if (IsTrustedScheduling()) {
        if (!m_bPrimaryStart)
            return CalendarFinishTime(t);
        // The finish that a primary-aligned start gives.
        const qint64 nStep = GetStepTime();
        qint64 tStart = CalendarStartOfDuration(nDuration, t, nStep, 0);
        tStart = CalendarPrimaryStartTime(tStart, 0);
        return CalendarFinishOfDuration(nDuration, tStart, nStep, 0);
    }
    CResourceReference* pReference = GetReference();
    const int nCalendarId = GetCalendarId(true);
    if (m_bPrimaryStart) {
        const qint64 nStep = GetStepTime();
        const int bDynamic = IsRedistributionDynamic() ? 1 : 0;
        qint64 tStart = m_resource.GetStartTime(pReference, nCalendarId, m_bPrimaryCalendar, t, m_bPrimaryStart, nStep,
                                                bDynamic, 0, 1.0);
        tStart = m_resource.GetPrimaryStartTime(pReference, nCalendarId, m_bPrimaryCalendar, tStart, 0);
        return m_resource.GetFinishTime(pReference, nCalendarId, m_bPrimaryCalendar, tStart, m_bPrimaryStart, nStep,
                                        bDynamic, 0, 1.0);
    }
    if (nDuration == 0 && m_resource.GetCalendarStartTime(pReference, nCalendarId, m_bPrimaryCalendar, t) == t)
        return t;
    return m_resource.GetCalendarFinishTime(pReference, nCalendarId, m_bPrimaryCalendar, t);
}

// --- balances -----------------------------------------------------------------------

qint64 CTask::GetCalendarBalanceStartTime2(qint64 tFinish, int nDirection)
{
    CTraceScope trace(u"CTask::GetCalendarBalanceStartTime2", 6000, 7000);
    CResourceReference* pReference = GetReference();
    const int nCalendarId = GetCalendarId(true);
    const qint64 tStart = m_resource.GetStartTime(pReference, nCalendarId, m_bPrimaryCalendar, tFinish, m_bPrimaryStart,
                                                  GetStepTime(), IsRedistributionDynamic() ? 1 : 0, nDirection, 1.0);
    if (m_bPrimaryStart)
        return m_resource.GetPrimaryStartTime(pReference, nCalendarId, m_bPrimaryCalendar, tStart, nDirection);
    return tStart;
}

qint64 CTask::GetCalendarBalanceFinishTime2(qint64 tStart, int nDirection)
{
    CTraceScope trace(u"CTask::GetCalendarBalanceFinishTime2", 6000, 7000);
    CResourceReference* pReference = GetReference();
    const int nCalendarId = GetCalendarId(true);
    if (m_bPrimaryStart)
        tStart = m_resource.GetPrimaryStartTime(pReference, nCalendarId, m_bPrimaryCalendar, tStart, nDirection);
    return m_resource.GetFinishTime(pReference, nCalendarId, m_bPrimaryCalendar, tStart, m_bPrimaryStart, GetStepTime(),
                                    IsRedistributionDynamic() ? 1 : 0, nDirection, 1.0);
}

qint64 CTask::GetCalendarBalanceStartTime1(qint64 t)
{
    CTraceScope trace(u"CTask::GetCalendarBalanceStartTime1", 6000, 7000);
    return GetCalendarBalanceStartTime2(GetCalendarBalanceFinishTime2(GetValidStartTime(t), 1), 0);
}

qint64 CTask::GetCalendarBalanceFinishTime1(qint64 t)
{
    CTraceScope trace(u"CTask::GetCalendarBalanceFinishTime1", 6000, 7000);
    return GetCalendarBalanceFinishTime2(GetCalendarBalanceStartTime2(GetValidFinishTime(t), 0), 1);
}

qint64 CTask::GetPrimaryStartTime(qint64 t, int nFlag)
{
    return m_resource.GetPrimaryStartTime(GetReference(), GetCalendarId(true), m_bPrimaryCalendar, t, nFlag);
}

qint64 CTask::GetWorkDuration(qint64 tFrom, qint64 tTo)
{
    if (IsTrustedScheduling()) {
        if (m_bPrimaryStart)
            tFrom = CalendarPrimaryStartTime(tFrom, 1);
        CCalendar* pCalendar = GetProjectCalendar();
        if (!pCalendar)
            return std::max<qint64>(0, tTo - tFrom);
        return pCalendar->GetDuration(nullptr, tFrom, tTo);
    }
    CResourceReference* pReference = GetReference();
    const int nCalendarId = GetCalendarId(true);
    if (m_bPrimaryStart)
        tFrom = m_resource.GetPrimaryStartTime(pReference, nCalendarId, m_bPrimaryCalendar, tFrom, 1);
    return m_resource.GetCalendarDuration(pReference, nCalendarId, m_bPrimaryCalendar, tFrom, tTo, GetStepTime());
}

// --- moves --------------------------------------------------------------------------

void CTask::CompleteMove()
{
    if (IsRedistributionDynamic())
        m_resource.UpdateDurationFromVirtuals(GetStepTime());
    UpdateResourceTimes();
}

void CTask::ChangeStartTime(qint64 t)
{
    // A task with booked time stays where its bookings put it.
    if (HasEmployeeTimeSheet())
        return;
    const qint64 nStep = GetStepTime();
    t = RoundTimeUpToStep(t, nStep);

    const bool bTrusted = IsTrustedScheduling();
    const qint64 nDuration = GetDuration();
    if (!bTrusted) {
        t = GetCalendarBalanceStartTime1(t);
    } else if (m_bPrimaryStart) {
        t = CalendarPrimaryStartTime(t, 1);
    } else if (nDuration > 0) {
        t = CalendarStartTime(t);
    } else if (m_resource.GetCalendarFinishTime(GetReference(), GetCalendarId(true), m_bPrimaryCalendar, t) != t) {
        t = CalendarStartTime(t);
    }
    SetStartTime(t);

    if (IsRedistributionDynamic() && IsRedistributionNeeded(GetStartTime(), 0))
        RedistributeDynamic(GetStartTime(), 0);

    qint64 tFinish = t;
    if (!bTrusted)
        tFinish = GetCalendarBalanceFinishTime2(GetStartTime(), 1);
    else if (GetDuration() > 0)
        tFinish = CalendarFinishOfDuration(GetDuration(), GetStartTime(), nStep, 1);
    SetFinishTime(tFinish);
    CompleteMove();
}

void CTask::ChangeFinishTime(qint64 t)
{
    if (HasEmployeeTimeSheet())
        return;
    const qint64 nStep = GetStepTime();
    t = RoundTimeUpToStep(t, nStep);

    const bool bTrusted = IsTrustedScheduling();
    SetFinishTime(bTrusted ? CalendarFinishTime(t) : GetCalendarBalanceFinishTime1(t));

    if (IsRedistributionDynamic() && IsRedistributionNeeded(GetFinishTime(), 1))
        RedistributeDynamic(GetFinishTime(), 1);

    qint64 tStart = GetFinishTime();
    if (bTrusted) {
        if (GetDuration() > 0)
            tStart = CalendarStartOfDuration(GetDuration(), GetFinishTime(), nStep, 0);
        if (m_bPrimaryStart)
            tStart = CalendarPrimaryStartTime(tStart, 0);
    } else {
        tStart = GetCalendarBalanceStartTime2(GetFinishTime(), 0);
    }
    SetStartTime(tStart);
    CompleteMove();
}

void CTask::RebuildDuration(qint64 tStart, qint64 tFinish)
{
    CTraceScope trace(u"CTask::RebuildDuration", 6000, 7000);
    CResourceReference* pReference = GetReference();
    const int nCalendarId = GetCalendarId(true);
    if (m_bPrimaryStart)
        tStart = m_resource.GetPrimaryStartTime(pReference, nCalendarId, m_bPrimaryCalendar, tStart, 1);
    m_resource.RebuildDuration(pReference, nCalendarId, m_bPrimaryCalendar, tStart, tFinish, GetStepTime(),
                               IsRedistributionDynamic() ? 1 : 0);
}

void CTask::UpdateResourceTimes()
{
    if (IsTrustedScheduling()) {
        m_resource.RebuildVirtualVolumes(GetReference(), GetCalendarId(true), m_bPrimaryCalendar, GetStartTime(),
                                         GetFinishTime());
        return;
    }
    // The capacity engine fills these values again.
    for (CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(typeResourceEmployee)) {
        if (pVirtual->IsSubstitute()) {
            pVirtual->m_nVolume = 0;
            if (!pVirtual->HasTimeSheets())
                pVirtual->m_nVolumeOpen = 0;
        } else {
            pVirtual->m_nVolumeCompensator = 0;
        }
        pVirtual->m_dUtilizationAdd = 0.0;
    }
}

// --- working seconds per day and week -----------------------------------------------

namespace
{

// The kind whose calendars count: the highest non-empty of employee, team, employee role.
int GetCountingKind(const CResource& resource)
{
    if (!resource.GetResourceVirtuals(typeResourceEmployee).IsEmpty())
        return typeResourceEmployee;
    if (!resource.GetResourceVirtuals(typeResourceTeam).IsEmpty())
        return typeResourceTeam;
    return typeResourceEmployeeRole;
}

qint64 GetWeekWorkSeconds(const CCalendar& calendar)
{
    qint64 nSeconds = 0;
    for (qsizetype nDay = 0; nDay < calendar.m_arrWeek.GetSize(); ++nDay) {
        const CPeriods* pPeriods = calendar.m_arrWeek[nDay];
        if (!pPeriods)
            continue;
        for (const CPeriod* pPeriod = pPeriods->GetHead(); pPeriod; pPeriod = pPeriod->m_pNext)
            nSeconds += pPeriod->m_tFinish - pPeriod->m_tStart;
    }
    return nSeconds;
}

} // namespace

// A resource whose calendar id names no pool calendar has no working day of its own and is
// left out of the minimum; so is every resource when the pool is missing.
qint64 CTask::GetWorkSecondsPerDay() const
{
    const int nKind = GetCountingKind(m_resource);
    if (m_bPrimaryCalendar || nKind == typeResourceEmployeeRole) {
        CCalendar* pCalendar = GetProjectCalendar();
        return pCalendar ? pCalendar->GetWorkSecondsPerDay() : SECOND_IN_DAY;
    }
    CResourceReference* pReference = GetReference();
    qint64 nSeconds = SECOND_IN_DAY;
    if (!pReference)
        return nSeconds;
    const int nCalendarId = GetCalendarId(true);
    for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(nKind)) {
        const int nId = pReference->GetResourceCalendarId(nCalendarId, nKind, pVirtual->GetId());
        if (CCalendar* pCalendar = pReference->GetCalendar(nId, 0, nKindPoolCalendar, 0))
            nSeconds = std::min(nSeconds, pCalendar->GetWorkSecondsPerDay());
    }
    return nSeconds;
}

qint64 CTask::GetWorkSecondsPerWeek() const
{
    const int nKind = GetCountingKind(m_resource);
    if (m_bPrimaryCalendar || nKind == typeResourceEmployeeRole) {
        CCalendar* pCalendar = GetProjectCalendar();
        return pCalendar ? GetWeekWorkSeconds(*pCalendar) : 7 * SECOND_IN_DAY;
    }
    CResourceReference* pReference = GetReference();
    qint64 nSeconds = 7 * SECOND_IN_DAY;
    if (!pReference)
        return nSeconds;
    const int nCalendarId = GetCalendarId(true);
    for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(nKind)) {
        const int nId = pReference->GetResourceCalendarId(nCalendarId, nKind, pVirtual->GetId());
        if (CCalendar* pCalendar = pReference->GetCalendar(nId, 0, nKindPoolCalendar, 0))
            nSeconds = std::min(nSeconds, GetWeekWorkSeconds(*pCalendar));
    }
    return nSeconds;
}

int CTask::GetResourceCalendarSource(int nType, int nId) const
{
    CResourceReference* pReference = GetReference();
    if (pReference && !m_bPrimaryCalendar) {
        if (nType == typeResourceTeam && pReference->ReadResourceCalendarId(typeResourceTeam, nId) != -1)
            return 1;
        if (nType == typeResourceEmployee) {
            if (pReference->ReadResourceCalendarId(typeResourceEmployee, nId) != -1)
                return 0;
            const int nTeamId = pReference->GetTeamId(typeResourceEmployee, nId);
            if (nTeamId != -1 && pReference->ReadResourceCalendarId(typeResourceTeam, nTeamId) != -1)
                return 1;
        }
    }
    if (m_nCalendarId > 0)
        return 2;
    if (m_pParent && m_pParent->m_pParent && m_pParent->m_nCalendarId > 0)
        return 3;
    return 4;
}
