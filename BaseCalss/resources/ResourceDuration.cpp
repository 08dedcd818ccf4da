// Effort, duration and utilisations of a task's resource record, and where the task's work
// starts or ends on the calendars of its assigned employees or teams.
#include "BaseCalss/resources/Resource.h"

#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceWorkTime.h"
#include "foundation/NumberText.h"
#include "foundation/TraceScope.h"

#include <QList>

#include <cmath>

namespace
{

// The trace names as views of known length: no scan of the text per call.
constexpr QStringView strTraceRebuildDuration = u"CResource::RebuildDuration";
constexpr QStringView strTraceFinishTime = u"CResource::GetFinishTime";
constexpr QStringView strTraceStartTime = u"CResource::GetStartTime";

qint64 RoundSeconds(double dValue)
{
    return qint64(RoundDouble(dValue, 0));
}

bool IsTeamOrEmployee(int nType)
{
    return nType == typeResourceTeam || nType == typeResourceEmployee;
}

bool AdaptsUtilization(int nTypeFixed)
{
    return nTypeFixed == typeFixedLabourIntensity || nTypeFixed == typeFixedAll;
}

// The volume of a leading list without substitute work.
qint64 SumVolumes(const CResourceVirtuals& virtuals)
{
    qint64 nTotal = 0;
    for (const CResourceVirtual* pVirtual : virtuals) {
        if (!pVirtual->IsSubstitute())
            nTotal += pVirtual->GetVolume();
    }
    return nTotal;
}

// Fits one assignment to a working time: with a volume under a fixed effort the
// utilisation follows (a per-kind factor of 0 leaves it), otherwise the volume follows.
void FitToWorkingTime(CResourceVirtual& virt, int nType, int nTypeFixed, qint64 nWork)
{
    if (nWork != 0 && virt.GetVolume() != 0 && nTypeFixed != typeFixedDuration) {
        const double dFactor = virt.GetFactor(nType);
        if (AdaptsUtilization(nTypeFixed) && dFactor != 0.0)
            virt.SetUtilization(double(virt.GetVolume()) / double(nWork) / dFactor);
        return;
    }
    virt.SetVolume(RoundSeconds(double(nWork) * virt.GetFactor(nType) * virt.GetUtilization()));
}

// Employee-role utilisation for a volume in a duration: the quantity grows while the
// utilisation would exceed 1 (a quantity of 0 counts as too small).
void FitRoleToDuration(CResourceVirtual& virt, qint64 nDuration)
{
    const double dNeed = double(virt.GetVolume()) / double(nDuration);
    quint32 nQuantity = qMax<quint32>(virt.GetQuantity(), 1);
    if (dNeed / nQuantity > 1.0) {
        const double dCeil = std::ceil(dNeed);
        if (dCeil < 4294967295.0)
            nQuantity = qMax(nQuantity, quint32(dCeil));
        while (dNeed / nQuantity > 1.0 && nQuantity < 4294967295u)
            ++nQuantity;
    }
    virt.SetQuantity(nQuantity);
    virt.SetUtilization(dNeed / nQuantity);
}

} // namespace

void CResource::UpdateLabourIntensity(int nMode, qint64 nStep)
{
    if (nMode == 1) {
        const int nLead = GetLeadingType();
        if (nLead >= 0)
            m_nLabourIntensity = SumVolumes(m_arrVirtuals[nLead]);
        if (m_dPhysicalNorm > 0.0)
            m_dPhysicalVolume = double(m_nLabourIntensity) / m_dPhysicalNorm;
    } else if (nMode == 0) {
        if (m_dPhysicalNorm > 0.0 && m_dPhysicalVolume > 0.0) {
            m_nLabourIntensity = RoundSeconds(m_dPhysicalNorm * m_dPhysicalVolume);
            DistributeLabourIntensity(nStep);
        }
    }
}

void CResource::DistributeLabourIntensity(qint64 nStep)
{
    const int nLead = GetLeadingType();
    if (nLead < 0)
        return;
    const CResourceVirtuals& virtuals = m_arrVirtuals[nLead];
    double dWeight = 0.0;
    for (const CResourceVirtual* pVirtual : virtuals)
        dWeight += pVirtual->GetCapacityWeight(nLead);

    if (dWeight != 0.0) {
        const double dFactor = RoundDouble(double(m_nLabourIntensity) / dWeight, 0);
        for (CResourceVirtual* pVirtual : virtuals)
            pVirtual->SetVolume(RoundSeconds(dFactor * pVirtual->GetCapacityWeight(nLead)));
    } else {
        // Without any capacity the effort is split evenly so that the volumes still add
        // up to it.
        const qint64 nCount = virtuals.GetCount();
        qint64 nRest = m_nLabourIntensity;
        qint64 nIndex = 0;
        for (CResourceVirtual* pVirtual : virtuals) {
            const qint64 nVolume = nRest / (nCount - nIndex);
            pVirtual->SetVolume(nVolume);
            nRest -= nVolume;
            ++nIndex;
        }
    }

    if (m_nTypeFixed == typeFixedDuration || m_nTypeFixed == typeFixedAll) {
        for (CResourceVirtual* pVirtual : virtuals) {
            if (pVirtual->GetVolume() == 0 || m_nDuration == 0)
                continue;
            const double dVolume = double(pVirtual->GetVolume());
            if (nLead == typeResourceEmployeeRole)
                FitRoleToDuration(*pVirtual, m_nDuration);
            else if (nLead == typeResourceTeam && pVirtual->GetProductivity() != 0.0)
                pVirtual->SetUtilization(dVolume / double(m_nDuration) / pVirtual->GetProductivity());
            else if (nLead == typeResourceEmployee && pVirtual->GetEfficiency() != 0.0)
                pVirtual->SetUtilization(dVolume / double(m_nDuration) / pVirtual->GetEfficiency());
        }
    }
    UpdateDurationFromVirtuals(nStep);
}

void CResource::UpdateDurationFromVirtuals(qint64 nStep)
{
    const int nLead = GetLeadingType();
    if (nLead < 0)
        return;
    qint64 nDuration = 0;
    for (const CResourceVirtual* pVirtual : m_arrVirtuals[nLead])
        nDuration = qMax(nDuration, pVirtual->GetDuration(nLead, nStep));
    m_nDuration = nDuration;
}

void CResource::RebuildDuration(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 tStart,
                                qint64 tFinish, qint64 nStep, int bDynamic)
{
    CTraceScope trace(strTraceRebuildDuration, 6000, 7000);
    qint64 nWork = WorkDuration(GetTaskCalendar(pReference, nCalendarId), nullptr, tStart, tFinish);
    int nLead = GetLeadingType();
    if (nLead < 0)
        nLead = typeResourceEmployeeRole;
    const CResourceVirtuals& virtuals = m_arrVirtuals[nLead];
    if (!virtuals.IsEmpty()) {
        const bool bOwnCalendars = IsTeamOrEmployee(nLead);
        if (!bDynamic && bOwnCalendars) {
            for (const CResourceVirtual* pVirtual : virtuals) {
                CCalendar* pCalendar = GetVirtualCalendar(pReference, nCalendarId, bPrimary, nLead, pVirtual->GetId());
                nWork = qMin(nWork, WorkDuration(pCalendar, &pVirtual->GetCalendarDisables(), tStart, tFinish));
            }
        }
        for (CResourceVirtual* pVirtual : virtuals) {
            if (bDynamic && bOwnCalendars) {
                CCalendar* pCalendar = GetVirtualCalendar(pReference, nCalendarId, bPrimary, nLead, pVirtual->GetId());
                nWork = WorkDuration(pCalendar, &pVirtual->GetCalendarDisables(), tStart, tFinish);
            }
            FitToWorkingTime(*pVirtual, nLead, m_nTypeFixed, nWork);
        }
    }
    m_nDuration = nWork;
    UpdateDurationFromVirtuals(nStep);
}

bool CResource::ApplyDuration(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 tStart,
                              qint64 nStep, int bDynamic)
{
    const int nLead = GetLeadingType();
    if (nLead < 0)
        return true;
    const CResourceVirtuals& virtuals = m_arrVirtuals[nLead];
    if (!(bDynamic && nLead == typeResourceEmployee)) {
        for (CResourceVirtual* pVirtual : virtuals) {
            if (pVirtual->GetDuration(nLead, nStep) != m_nDuration)
                FitToWorkingTime(*pVirtual, nLead, m_nTypeFixed, m_nDuration);
        }
    } else {
        CMapRoleVirtuals mapGroups;
        GroupEmployeesByRole(mapGroups, pReference);
        for (CResourceVirtuals* pGroup : std::as_const(mapGroups)) {
            for (CResourceVirtual* pVirtual : *pGroup)
                FitToWorkingTime(*pVirtual, nLead, m_nTypeFixed, m_nDuration);
            if (pGroup->GetCount() < 2)
                continue;
            // All employees of the role end together at the earliest finish among them.
            QList<qint64> arrFinish;
            qint64 tEarliest = 0;
            for (CResourceVirtual* pVirtual : *pGroup) {
                CCalendar* pCalendar = GetVirtualCalendar(pReference, nCalendarId, bPrimary, nLead, pVirtual->GetId());
                const qint64 tFinish =
                    WorkFinish(pCalendar, &pVirtual->GetCalendarDisables(), pVirtual->GetDuration(nLead, nStep), tStart,
                               nStep, typeTimeAlignLeft);
                tEarliest = arrFinish.isEmpty() ? tFinish : qMin(tEarliest, tFinish);
                arrFinish.append(tFinish);
            }
            qsizetype nIndex = 0;
            for (CResourceVirtual* pVirtual : *pGroup) {
                if (arrFinish[nIndex++] == tEarliest)
                    continue;
                CCalendar* pCalendar = GetVirtualCalendar(pReference, nCalendarId, bPrimary, nLead, pVirtual->GetId());
                const qint64 nWork = WorkDuration(pCalendar, &pVirtual->GetCalendarDisables(), tStart, tEarliest);
                FitToWorkingTime(*pVirtual, nLead, m_nTypeFixed, nWork);
            }
        }
        DeleteRoleGroups(mapGroups);
    }
    m_nLabourIntensity = SumVolumes(virtuals);
    if (m_dPhysicalNorm > 0.0)
        m_dPhysicalVolume = double(m_nLabourIntensity) / m_dPhysicalNorm;
    return true;
}

void CResource::RebuildVirtualVolumes(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 tStart,
                                      qint64 tFinish)
{
    const CResourceVirtuals& employees = m_arrVirtuals[typeResourceEmployee];
    for (CResourceVirtual* pVirtual : employees) {
        if (pVirtual->IsSubstitute())
            continue;
        CCalendar* pCalendar =
            GetVirtualCalendar(pReference, nCalendarId, bPrimary, typeResourceEmployee, pVirtual->GetId());
        const qint64 nWork = WorkDuration(pCalendar, &pVirtual->GetCalendarDisables(), tStart, tFinish);
        const qint64 nAvailable = qint64(double(nWork) * pVirtual->GetUtilization() * pVirtual->GetEfficiency());
        const qint64 nShortfall = nAvailable - pVirtual->GetVolume();
        pVirtual->SetVolumeCompensator(nShortfall < 0 ? nShortfall : 0);
        if (nShortfall >= 0)
            continue;
        // Without any available time no added utilisation can make up the shortfall.
        double dExtra = 0.0;
        if (nAvailable > 0)
            dExtra = pVirtual->GetUtilization() * double(pVirtual->GetVolume() - nAvailable) / double(nAvailable);
        const bool bFits = nAvailable > 0 && pVirtual->GetUtilization() + dExtra <= 1.0;
        pVirtual->SetUtilizationAdd(bFits ? dExtra : 0.0);
    }

    for (CResourceVirtual* pVirtual : employees) {
        if (!pVirtual->IsSubstitute())
            continue;
        const CResourceVirtual* pAbsent = employees.Find(pVirtual->GetSubstitutionId());
        if (!pAbsent || pAbsent == pVirtual)
            continue;
        // The periods in which the substituted employee works (its booked time sheets
        // first, then its calendar).
        CPeriods periodsWork;
        CCalendar* pAbsentCalendar =
            GetVirtualCalendar(pReference, nCalendarId, bPrimary, typeResourceEmployee, pAbsent->GetId());
        if (pAbsentCalendar) {
            CResourceQuantitys curve;
            pAbsentCalendar->GetQuantitys(&pAbsent->GetCalendarDisables(), &pAbsent->GetTimeSheets(), curve, tStart,
                                          tFinish, 1.0);
            qint64 tStretch = 0;
            bool bInStretch = false;
            for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext) {
                if (p->m_dValue > 0 && !bInStretch) {
                    tStretch = p->m_nTime;
                    bInStretch = true;
                } else if (p->m_dValue <= 0 && bInStretch) {
                    periodsWork.AddPeriod(tStretch, p->m_nTime, 1);
                    bInStretch = false;
                }
            }
        } else if (tStart < tFinish) {
            periodsWork.AddTail(tStart, tFinish, 1);
        }
        pVirtual->SetUtilization(pAbsent->GetUtilization());
        CCalendar* pCalendar =
            GetVirtualCalendar(pReference, nCalendarId, bPrimary, typeResourceEmployee, pVirtual->GetId());
        const qint64 nWork = WorkDuration(pCalendar, &periodsWork, tStart, tFinish);
        pVirtual->SetVolume(qint64(double(nWork) * pVirtual->GetEfficiency() * pVirtual->GetUtilization()));
    }
}

qint64 CResource::GetFinishTime(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 tStart,
                                int bPrimaryStart, qint64 nStep, int bDynamic, int bNoCheck, double dFraction)
{
    CTraceScope trace(strTraceFinishTime, 6000, 7000);
    const int nType = GetCalendarType();
    if (nType < 0) {
        const qint64 nWork = RoundUpToStep(RoundSeconds(double(m_nDuration) * dFraction), nStep);
        return WorkFinish(GetTaskCalendar(pReference, nCalendarId), nullptr, nWork, tStart, nStep,
                          bNoCheck ? typeTimeAlignRight : typeTimeAlignLeft);
    }
    if (bDynamic && nType == typeResourceEmployee)
        RedistributionDynamic(pReference, nCalendarId, bPrimary, tStart, 0, nStep);

    qint64 tFinish = tStart;
    for (const CResourceVirtual* pVirtual : m_arrVirtuals[nType]) {
        const double dWeight = pVirtual->GetCapacityWeight(nType);
        if (pVirtual->GetVolume() < 1 || dWeight <= 0.0)
            continue;
        const qint64 nWork = RoundUpToStep(RoundSeconds(double(pVirtual->GetVolume()) / dWeight * dFraction), nStep);
        CCalendar* pCalendar = GetVirtualCalendar(pReference, nCalendarId, bPrimary, nType, pVirtual->GetId());
        tFinish = qMax(
            tFinish, WorkFinish(pCalendar, &pVirtual->GetCalendarDisables(), nWork, tStart, nStep, typeTimeAlignRight));
    }
    if (bNoCheck)
        return tFinish;
    qint64 tCheck = GetStartTime(pReference, nCalendarId, bPrimary, tFinish, bPrimaryStart, nStep, bDynamic, 0, 1.0);
    if (bPrimaryStart)
        tCheck = GetPrimaryStartTime(pReference, nCalendarId, bPrimary, tCheck, 0);
    if (tCheck > tStart)
        return GetCalendarFinishTime(pReference, nCalendarId, bPrimary, tFinish - nStep);
    return tFinish;
}

qint64 CResource::GetStartTime(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 tFinish,
                               int bPrimaryStart, qint64 nStep, int bDynamic, int nCheck, double dFraction)
{
    CTraceScope trace(strTraceStartTime, 6000, 7000);
    const int nType = GetCalendarType();
    if (nType < 0) {
        const qint64 nWork = RoundUpToStep(RoundSeconds(double(m_nDuration) * dFraction), nStep);
        return WorkStart(GetTaskCalendar(pReference, nCalendarId), nullptr, nWork, tFinish, nStep,
                         nCheck ? typeTimeAlignRight : typeTimeAlignLeft);
    }
    if (bDynamic && nType == typeResourceEmployee)
        RedistributionDynamic(pReference, nCalendarId, bPrimary, tFinish, 1, nStep);

    qint64 tStart = tFinish;
    for (const CResourceVirtual* pVirtual : m_arrVirtuals[nType]) {
        const double dWeight = pVirtual->GetCapacityWeight(nType);
        if (pVirtual->GetVolume() < 1 || dWeight <= 0.0)
            continue;
        const qint64 nWork = RoundUpToStep(RoundSeconds(double(pVirtual->GetVolume()) / dWeight * dFraction), nStep);
        CCalendar* pCalendar = GetVirtualCalendar(pReference, nCalendarId, bPrimary, nType, pVirtual->GetId());
        tStart = qMin(tStart,
                      WorkStart(pCalendar, &pVirtual->GetCalendarDisables(), nWork, tFinish, nStep, typeTimeAlignLeft));
    }
    if (nCheck == 1 &&
        GetFinishTime(pReference, nCalendarId, bPrimary, tStart, bPrimaryStart, nStep, bDynamic, 1, 1.0) < tFinish) {
        tStart = GetCalendarStartTime(pReference, nCalendarId, bPrimary, tStart + nStep);
        if (bPrimaryStart)
            tStart = GetPrimaryStartTime(pReference, nCalendarId, bPrimary, tStart, 1);
    }
    return tStart;
}

qint64 CResource::GetPrimaryStartTime(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 t,
                                      int bEarliest)
{
    // The flag also says on which side of t a day start is looked for: at or before t for
    // the latest (0), at or after t for the earliest (1).
    const TYPETIMEALIGN align = bEarliest ? typeTimeAlignRight : typeTimeAlignLeft;
    const int nType = GetCalendarType();
    if (nType < 0)
        return WorkDayStart(GetTaskCalendar(pReference, nCalendarId), nullptr, t, align);
    bool bFirst = true;
    qint64 tResult = t;
    for (const CResourceVirtual* pVirtual : m_arrVirtuals[nType]) {
        CCalendar* pCalendar = GetVirtualCalendar(pReference, nCalendarId, bPrimary, nType, pVirtual->GetId());
        const qint64 tDay = WorkDayStart(pCalendar, &pVirtual->GetCalendarDisables(), t, align);
        tResult = bFirst ? tDay : (bEarliest ? qMin(tResult, tDay) : qMax(tResult, tDay));
        bFirst = false;
    }
    return tResult;
}

qint64 CResource::GetCalendarStartTime(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 t)
{
    const int nType = GetCalendarType();
    if (nType < 0)
        return WorkNext(GetTaskCalendar(pReference, nCalendarId), nullptr, t);
    bool bFirst = true;
    qint64 tResult = t;
    for (const CResourceVirtual* pVirtual : m_arrVirtuals[nType]) {
        CCalendar* pCalendar = GetVirtualCalendar(pReference, nCalendarId, bPrimary, nType, pVirtual->GetId());
        const qint64 tNext = WorkNext(pCalendar, &pVirtual->GetCalendarDisables(), t);
        tResult = bFirst ? tNext : qMin(tResult, tNext);
        bFirst = false;
    }
    return tResult;
}

qint64 CResource::GetCalendarFinishTime(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 t)
{
    const int nType = GetCalendarType();
    if (nType < 0)
        return WorkPrevious(GetTaskCalendar(pReference, nCalendarId), nullptr, t);
    bool bFirst = true;
    qint64 tResult = t;
    for (const CResourceVirtual* pVirtual : m_arrVirtuals[nType]) {
        CCalendar* pCalendar = GetVirtualCalendar(pReference, nCalendarId, bPrimary, nType, pVirtual->GetId());
        const qint64 tPrevious = WorkPrevious(pCalendar, &pVirtual->GetCalendarDisables(), t);
        tResult = bFirst ? tPrevious : qMax(tResult, tPrevious);
        bFirst = false;
    }
    return tResult;
}

qint64 CResource::GetCalendarDuration(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 tFrom,
                                      qint64 tTo, qint64 nStep)
{
    const int nType = GetCalendarType();
    if (nType < 0)
        return RoundUpToStep(WorkDuration(GetTaskCalendar(pReference, nCalendarId), nullptr, tFrom, tTo), nStep);
    bool bFirst = true;
    qint64 nResult = 0;
    for (const CResourceVirtual* pVirtual : m_arrVirtuals[nType]) {
        CCalendar* pCalendar = GetVirtualCalendar(pReference, nCalendarId, bPrimary, nType, pVirtual->GetId());
        const qint64 nWork = WorkDuration(pCalendar, &pVirtual->GetCalendarDisables(), tFrom, tTo);
        nResult = bFirst ? nWork : qMin(nResult, nWork);
        bFirst = false;
    }
    return RoundUpToStep(nResult, nStep);
}
