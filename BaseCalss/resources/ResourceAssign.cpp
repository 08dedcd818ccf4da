// Creating, changing and removing the assignments of a task's resource record. Each
// operation re-balances the other assignments of the same kind by the record's fixed type
// so that effort, duration and utilisations stay consistent. Volumes are whole seconds
// (RoundDouble, halves away from zero); every division by an efficiency, a productivity, a
// quantity, a duration or a total weight is guarded, a zero divisor leaving the value.
#include "BaseCalss/resources/Resource.h"

#include "BaseCalss/model/EnumTexts.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceWorkTime.h"
#include "foundation/MessageBox.h"
#include "foundation/NumberText.h"

#include <cmath>

namespace
{

constexpr int IDS_VOLUME_BEYOND_DURATION = 25842;
constexpr int IDS_VOLUME_BEYOND_EFFORT = 25843;
constexpr int IDS_VOLUME_ZERO = 25775;

qint64 RoundSeconds(double dValue)
{
    return qint64(RoundDouble(dValue, 0));
}

bool IsPersonnel(int nType)
{
    return nType == typeResourceEmployeeRole || nType == typeResourceTeam || nType == typeResourceEmployee;
}

// Kinds whose volumes share the task's effort: every kind but materials. A material has no
// capacity weight, so spreading by weight would divide by zero: its values stay.
bool SharesEffort(int nType)
{
    return nType >= 0 && nType < g_nResourceKindCount && nType != typeResourceMaterial;
}

// a / b, or dFallback when b is 0 (or not a number).
double Ratio(double dNumerator, double dDenominator, double dFallback)
{
    return dDenominator != 0.0 && !std::isnan(dDenominator) ? dNumerator / dDenominator : dFallback;
}

// The number of units a role needs so that nShare fits into nDuration: the quotient rounded
// up, at least 1.
quint32 UnitsForShare(qint64 nShare, qint64 nDuration)
{
    const double dUnits = std::ceil(double(nShare) / double(nDuration));
    if (dUnits < 1.0)
        return 1;
    return dUnits >= 4294967295.0 ? 4294967295u : quint32(dUnits);
}

// Under typeFixedAll the roles share the effort evenly: every role gets the same volume,
// the units it needs within the duration and the utilisation that fills them exactly.
struct SRoleShare {
    qint64 nVolume = 0;
    quint32 nQuantity = 1;
    double dUtilization = 1.0;
};

SRoleShare EvenRoleShare(qint64 nEffort, qint64 nDuration, qint64 nRoles)
{
    SRoleShare share;
    share.nVolume = RoundSeconds(double(nEffort) / double(nRoles));
    share.nQuantity = UnitsForShare(share.nVolume, nDuration);
    share.dUtilization = double(share.nVolume) / (double(share.nQuantity) * double(nDuration));
    return share;
}

void ApplyRoleShare(CResourceVirtual& role, const SRoleShare& share)
{
    role.SetVolume(share.nVolume);
    role.SetQuantity(share.nQuantity);
    role.SetUtilization(share.dUtilization);
}

// Seconds of nUnitSeconds x dValue effort units: truncated to whole seconds, then to the
// nearest minute (30 seconds and more round up).
qint64 UnitsToMinuteSeconds(double dValue, qint64 nUnitSeconds)
{
    const qint64 nSeconds = qint64(double(nUnitSeconds) * dValue);
    const qint64 nRest = nSeconds % 60;
    return nRest >= 30 ? nSeconds - nRest + 60 : nSeconds - nRest;
}

int EmployeeRoleId(CResourceReference* pReference, int nId)
{
    return pReference ? pReference->GetEmployeeRoleId(typeResourceEmployee, nId) : -1;
}

} // namespace

// --- creation ---

namespace
{

void InitEmployeeRole(CResource& resource, CResourceVirtual& role)
{
    role.SetQuantity(1);
    role.SetUtilization(1.0);
    CResourceVirtuals& roles = resource.m_arrVirtuals.Edit(typeResourceEmployeeRole);
    const qint64 nEffort = resource.m_nLabourIntensity;
    const qint64 nDuration = resource.m_nDuration;
    switch (resource.m_nTypeFixed) {
    case typeFixedDuration:
        role.SetVolume(nDuration);
        break;
    case typeFixedLabourIntensity:
        role.SetVolume(roles.IsEmpty() ? nEffort
                                       : resource.DistributeVolume(roles, nEffort, typeResourceEmployeeRole, 1.0));
        break;
    case typeFixedAll:
        if (nDuration > 0 && nEffort > 0) {
            const SRoleShare share = EvenRoleShare(nEffort, nDuration, roles.GetCount() + 1);
            ApplyRoleShare(role, share);
            for (CResourceVirtual* pRole : roles)
                ApplyRoleShare(*pRole, share);
        } else {
            role.SetVolume(0);
        }
        break;
    default:
        break;
    }
}

void InitTeam(CResource& resource, CResourceVirtual& team, CResourceReference* pReference)
{
    double dProductivity = pReference ? pReference->GetResourceEfficiency(typeResourceTeam, team.GetId()) : 1.0;
    if (!(dProductivity > 0.0))
        dProductivity = 1.0;
    team.SetProductivity(dProductivity);
    team.SetUtilization(1.0);
    CResourceVirtuals& teams = resource.m_arrVirtuals.Edit(typeResourceTeam);
    const qint64 nEffort = resource.m_nLabourIntensity;
    switch (resource.m_nTypeFixed) {
    case typeFixedDuration:
        team.SetVolume(RoundSeconds(double(resource.m_nDuration) * dProductivity));
        break;
    case typeFixedLabourIntensity:
        team.SetVolume(teams.IsEmpty() ? nEffort
                                       : resource.DistributeVolume(teams, nEffort, typeResourceTeam, dProductivity));
        break;
    case typeFixedAll: {
        qint64 nVolume = 0;
        double dUtilization = 1.0;
        resource.DistributeByWeight(typeResourceTeam, dProductivity, nVolume, dUtilization);
        team.SetVolume(nVolume);
        team.SetUtilization(dUtilization);
        break;
    }
    default:
        break;
    }
}

// An employee of the task with the role whose work the absences cut short (a negative
// compensator without a proposed extra utilisation) and for whom nobody stands in yet.
CResourceVirtual* FindAbsentColleague(const CResource& resource, CResourceReference* pReference, int nRoleId)
{
    const CResourceVirtuals& employees = resource.m_arrVirtuals[typeResourceEmployee];
    for (CResourceVirtual* pEmployee : employees) {
        if (EmployeeRoleId(pReference, pEmployee->GetId()) != nRoleId || pEmployee->GetVolumeCompensator() >= 0 ||
            pEmployee->GetUtilizationAdd() != 0.0)
            continue;
        bool bSubstituted = false;
        for (const CResourceVirtual* pOther : employees)
            bSubstituted = bSubstituted || pOther->GetSubstitutionId() == pEmployee->GetId();
        if (!bSubstituted)
            return pEmployee;
    }
    return nullptr;
}

// The employee without an assignment of its role on the task.
void SizeEmployeeWithoutRole(CResource& resource, double dEfficiency, qint64& nVolume, double& dUtilization)
{
    CResourceVirtuals& employees = resource.m_arrVirtuals.Edit(typeResourceEmployee);
    const qint64 nEffort = resource.m_nLabourIntensity;
    const qint64 nDuration = resource.m_nDuration;
    dUtilization = 1.0;
    switch (resource.m_nTypeFixed) {
    case typeFixedDuration:
        nVolume = RoundSeconds(double(nDuration) * dEfficiency);
        break;
    case typeFixedLabourIntensity:
        nVolume = employees.IsEmpty()
                      ? nEffort
                      : resource.DistributeVolume(employees, nEffort, typeResourceEmployee, dEfficiency);
        break;
    case typeFixedAll:
        if (employees.IsEmpty()) {
            nVolume = nEffort != 0 ? nEffort : nDuration;
            dUtilization = nDuration != 0 ? Ratio(double(nVolume) / double(nDuration), dEfficiency, 1.0) : 1.0;
        } else {
            resource.DistributeByWeight(typeResourceEmployee, dEfficiency, nVolume, dUtilization);
        }
        break;
    default:
        break;
    }
}

// The employee whose role is assigned to the task: it takes a head's share of the role
// while the role is not yet staffed, otherwise the employees are re-spread by efficiency.
void SizeEmployeeWithRole(CResource& resource, CResourceReference* pReference, const CResourceVirtual& role,
                          double dEfficiency, int bRoleShare, qint64& nVolume, double& dUtilization)
{
    const qint64 nDuration = resource.m_nDuration;
    if (resource.m_nTypeFixed == typeFixedDuration) {
        dUtilization = role.GetUtilization();
        nVolume = RoundSeconds(double(nDuration) * dEfficiency * dUtilization);
        return;
    }
    qint64 nStaffedVolume = 0;
    quint32 nStaffed = 0;
    for (const CResourceVirtual* pEmployee : resource.m_arrVirtuals[typeResourceEmployee]) {
        if (pEmployee->IsSubstitute() || EmployeeRoleId(pReference, pEmployee->GetId()) != role.GetId())
            continue;
        nStaffedVolume += pEmployee->GetVolume();
        ++nStaffed;
    }
    if (nStaffedVolume < role.GetVolume() && nStaffed < role.GetQuantity()) {
        dUtilization = role.GetUtilization();
        nVolume = role.GetVolume() / qint64(role.GetQuantity());
        if (bRoleShare)
            nVolume = qint64(double(nVolume) * dEfficiency);
    } else if (resource.m_nTypeFixed == typeFixedLabourIntensity || resource.m_nTypeFixed == typeFixedAll) {
        resource.DistributeByWeight(typeResourceEmployee, dEfficiency, nVolume, dUtilization);
    }
}

// Under a fixed effort no role may end up with a higher utilisation than its busiest
// employee: the employees are raised by the largest such ratio.
void RaiseEmployeesToRoles(CResource& resource, CResourceReference* pReference, int nNewRoleId, double& dNewUtilization)
{
    CResourceVirtuals& employees = resource.m_arrVirtuals.Edit(typeResourceEmployee);
    double dRatio = 0.0;
    for (const CResourceVirtual* pRole : resource.m_arrVirtuals[typeResourceEmployeeRole]) {
        double dLargest = pRole->GetId() == nNewRoleId ? dNewUtilization : 0.0;
        for (const CResourceVirtual* pEmployee : employees) {
            if (EmployeeRoleId(pReference, pEmployee->GetId()) == pRole->GetId())
                dLargest = qMax(dLargest, pEmployee->GetUtilization());
        }
        if (dLargest > 0.0)
            dRatio = qMax(dRatio, pRole->GetUtilization() / dLargest);
    }
    if (dRatio <= 1.0)
        return;
    for (CResourceVirtual* pEmployee : employees)
        pEmployee->SetUtilization(pEmployee->GetUtilization() * dRatio);
    dNewUtilization *= dRatio;
}

void InitEmployee(CResource& resource, CResourceVirtual& employee, CResourceReference* pReference, int bSubstitution,
                  int bRoleShare)
{
    double dEfficiency = pReference ? pReference->GetEmployeeEfficiency(typeResourceEmployee, employee.GetId()) : 1.0;
    if (!(dEfficiency > 0.0))
        dEfficiency = 1.0;
    const int nRoleId = EmployeeRoleId(pReference, employee.GetId());
    qint64 nVolume = 0;
    double dUtilization = 1.0;
    int nSubstitutionId = 0;

    CResourceVirtual* pAbsent = bSubstitution ? FindAbsentColleague(resource, pReference, nRoleId) : nullptr;
    if (pAbsent) {
        nSubstitutionId = pAbsent->GetId();
        dUtilization = pAbsent->GetUtilization();
        nVolume = -pAbsent->GetVolumeCompensator();
    } else {
        const CResourceVirtual* pRole =
            nRoleId >= 0 ? resource.FindResourceVirtual(typeResourceEmployeeRole, nRoleId) : nullptr;
        if (!pRole)
            SizeEmployeeWithoutRole(resource, dEfficiency, nVolume, dUtilization);
        else
            SizeEmployeeWithRole(resource, pReference, *pRole, dEfficiency, bRoleShare, nVolume, dUtilization);
        if (pRole && resource.m_nTypeFixed == typeFixedLabourIntensity && !bRoleShare &&
            dUtilization < pRole->GetUtilization())
            RaiseEmployeesToRoles(resource, pReference, nRoleId, dUtilization);
    }
    employee.SetEfficiency(dEfficiency);
    employee.SetUtilization(dUtilization);
    employee.SetVolume(nVolume);
    employee.SetSubstitutionId(nSubstitutionId);
}

} // namespace

CResourceVirtual* CResource::NewResourceVirtual(int nType, int nId, CResourceReference* pReference, int bSubstitution,
                                                int bRoleShare)
{
    auto* pVirtual = new CResourceVirtual(nId);
    switch (nType) {
    case typeResourceEmployeeRole:
        InitEmployeeRole(*this, *pVirtual);
        break;
    case typeResourceTeam:
        InitTeam(*this, *pVirtual, pReference);
        break;
    case typeResourceEmployee:
        InitEmployee(*this, *pVirtual, pReference, bSubstitution, bRoleShare);
        break;
    case typeResourceMaterial:
        pVirtual->SetAmount(1.0);
        pVirtual->SetTypeCalculate(typeCalculateFix);
        break;
    case typeResourceMachineRole:
        pVirtual->SetQuantity(1);
        pVirtual->SetUtilization(1.0);
        break;
    case typeResourceMachine: {
        const int nRoleId = pReference ? pReference->GetMachineRoleId(typeResourceMachine, nId) : -1;
        const CResourceVirtual* pRole = nRoleId >= 0 ? FindResourceVirtual(typeResourceMachineRole, nRoleId) : nullptr;
        pVirtual->SetUtilization(pRole ? pRole->GetUtilization() : 1.0);
        break;
    }
    default:
        break;
    }
    return pVirtual;
}

// --- spreading ---

qint64 CResource::DistributeVolume(CResourceVirtuals& list, qint64 nAmount, int nType, double dExtraWeight)
{
    double dWeight = 0.0;
    for (const CResourceVirtual* pVirtual : list)
        dWeight += pVirtual->GetCapacityWeight(nType);
    const double dTotal = dWeight + dExtraWeight;
    if (!(dTotal > 0.0)) {
        // Without any capacity the amount is split evenly so that the volumes still add up
        // to it.
        const qint64 nCount = list.GetCount();
        qint64 nRest = nAmount;
        qint64 nIndex = 0;
        for (CResourceVirtual* pVirtual : list) {
            const qint64 nVolume = nRest / (nCount - nIndex);
            pVirtual->SetVolume(nVolume);
            nRest -= nVolume;
            ++nIndex;
        }
        return 0;
    }
    // The carried remainder makes the rounded volumes add up to the list's share.
    const double dPerWeight = double(nAmount) / dTotal;
    double dCarry = 0.0;
    for (CResourceVirtual* pVirtual : list) {
        dCarry += pVirtual->GetCapacityWeight(nType) * dPerWeight;
        const qint64 nVolume = RoundSeconds(dCarry);
        dCarry -= double(nVolume);
        pVirtual->SetVolume(nVolume);
    }
    return RoundSeconds(dExtraWeight * dPerWeight);
}

void CResource::DistributeByWeight(int nType, double dExtraWeight, qint64& nVolume, double& dUtilization)
{
    nVolume = 0;
    dUtilization = 1.0;
    if (nType != typeResourceTeam && nType != typeResourceEmployee)
        return;
    CResourceVirtuals& list = m_arrVirtuals.Edit(nType);
    const double dDuration = double(m_nDuration);
    double dFactors = 0.0;
    for (const CResourceVirtual* pVirtual : list)
        dFactors += pVirtual->GetFactor(nType);
    double dRate = 1.0;
    if (m_nLabourIntensity != 0 && m_nDuration != 0 && dFactors + dExtraWeight > 0.0)
        dRate = double(m_nLabourIntensity) / ((dFactors + dExtraWeight) * dDuration);
    for (CResourceVirtual* pVirtual : list) {
        const double dFactor = pVirtual->GetFactor(nType);
        const qint64 nOwn = RoundSeconds(dDuration * dFactor * dRate);
        pVirtual->SetVolume(nOwn);
        if (m_nDuration != 0 && dRate != 1.0)
            pVirtual->SetUtilization(Ratio(double(nOwn) / dDuration, dFactor, dRate));
        else
            pVirtual->SetUtilization(dRate);
    }
    nVolume = RoundSeconds(dDuration * dExtraWeight * dRate);
    dUtilization = m_nDuration != 0 ? Ratio(double(nVolume) / dDuration, dExtraWeight, dRate) : dRate;
}

void CResource::DistributeRemainingEvenly(int nType, CResourceVirtual* pVirtual, const QList<int>& listIds)
{
    if (nType < 0 || nType >= g_nResourceKindCount)
        return;
    CResourceVirtuals& list = m_arrVirtuals.Edit(nType);
    const double dDuration = double(m_nDuration);
    if (pVirtual && m_nDuration != 0) {
        const double dFactor = pVirtual->GetFactor(nType);
        if (dFactor != 0.0)
            pVirtual->SetUtilization(double(pVirtual->GetVolume()) / dDuration / dFactor);
    }
    qint64 nRemaining = m_nLabourIntensity;
    qint64 nOthers = 0;
    for (const CResourceVirtual* pOther : list) {
        if (listIds.contains(pOther->GetId()))
            nRemaining -= pOther->GetVolume();
        else
            ++nOthers;
    }
    if (nOthers == 0)
        return;
    // The held assignments may already exceed the effort: the others then get nothing,
    // never a negative volume.
    const qint64 nShare = qMax<qint64>(nRemaining, 0) / nOthers;
    for (CResourceVirtual* pOther : list) {
        if (listIds.contains(pOther->GetId()))
            continue;
        pOther->SetVolume(nShare);
        const double dFactor = pOther->GetFactor(nType);
        if (m_nDuration != 0 && dFactor != 0.0)
            pOther->SetUtilization(double(nShare) / dDuration / dFactor);
    }
}

// --- checks and changes ---

int CResource::CheckResourceVirtual(int nType, const CResourceVirtual* pVirtual, double dValue,
                                    qint64 nUnitSeconds) const
{
    // A negative volume is never meaningful: it is refused like a zero one.
    if (dValue < 0.0)
        return checkVolumeZero;
    // The volume as it would be stored; it may use up the duration or the effort exactly.
    const qint64 nVolume = UnitsToMinuteSeconds(dValue, nUnitSeconds);
    if (m_nTypeFixed == typeFixedDuration) {
        if (pVirtual && IsPersonnel(nType)) {
            const double dFactor = pVirtual->GetFactor(nType);
            // A factor of 0 does no work in any duration.
            if (!(dFactor > 0.0) || nVolume > RoundSeconds(dFactor * double(m_nDuration)))
                return checkVolumeBeyondDuration;
        }
        if (m_nDuration > 0 && dValue == 0.0)
            return checkVolumeZero;
    } else if (m_nTypeFixed == typeFixedLabourIntensity || m_nTypeFixed == typeFixedAll) {
        if (nVolume > m_nLabourIntensity)
            return checkVolumeBeyondEffort;
        if (m_nLabourIntensity > 0 && dValue == 0.0)
            return checkVolumeZero;
    }
    return checkVolumeFine;
}

namespace
{

void Refuse(int nStringId)
{
    VelmMessageBoxId(nStringId, MB_OK | MB_ICONWARNING);
}

} // namespace

bool CResource::ChangeResourceVirtual(int nType, int nProperty, CResourceVirtual* pVirtual, const QList<int>& listIds,
                                      quint32 nValue, double dValue, int nFlag, const QString& strText, CTask* pTask)
{
    if (!pVirtual || nType < 0 || nType >= g_nResourceKindCount)
        return false;
    CResourceVirtuals& list = m_arrVirtuals.Edit(nType);
    const qint64 nEffort = m_nLabourIntensity;
    const qint64 nDuration = m_nDuration;
    const double dDuration = double(nDuration);
    auto volumeFromWeight = [&]() {
        pVirtual->SetVolume(RoundSeconds(dDuration * pVirtual->GetCapacityWeight(nType)));
    };

    switch (nProperty) {
    case propertyQuantity: {
        const quint32 nOld = pVirtual->GetQuantity();
        pVirtual->SetQuantity(nValue);
        if (nType != typeResourceEmployeeRole || nDuration == 0)
            break;
        if (m_nTypeFixed == typeFixedDuration) {
            pVirtual->SetVolume(RoundSeconds(double(nValue) * pVirtual->GetUtilization() * dDuration));
        } else if (m_nTypeFixed == typeFixedLabourIntensity) {
            DistributeVolume(list, nEffort, nType, 0.0);
        } else if (m_nTypeFixed == typeFixedAll) {
            double dCapacity = 0.0;
            for (const CResourceVirtual* pRole : list)
                dCapacity += double(pRole->GetQuantity()) * dDuration;
            if (dCapacity < double(nEffort)) {
                // The roles could not do the effort within the duration.
                pVirtual->SetQuantity(nOld);
                break;
            }
            DistributeVolume(list, nEffort, nType, 0.0);
            for (CResourceVirtual* pRole : list) {
                const double dUnits = double(pRole->GetQuantity()) * dDuration;
                if (dUnits != 0.0)
                    pRole->SetUtilization(qMin(1.0, double(pRole->GetVolume()) / dUnits));
            }
        }
        break;
    }
    case propertyProductivity:
        pVirtual->SetProductivity(dValue);
        if (m_nTypeFixed == typeFixedDuration)
            volumeFromWeight();
        else if (m_nTypeFixed == typeFixedLabourIntensity)
            DistributeVolume(list, nEffort, nType, 0.0);
        break;
    case propertyEfficiency:
        pVirtual->SetEfficiency(double(nValue) / 100.0);
        if (m_nTypeFixed == typeFixedDuration)
            volumeFromWeight();
        else if (m_nTypeFixed == typeFixedLabourIntensity)
            RedistributeRoleVolumes(pTask ? pTask->GetReference() : nullptr);
        break;
    case propertyUtilization: {
        if (nDuration == 0)
            break;
        const double dUtilization = dValue / 100.0;
        if (!IsPersonnel(nType) || m_nTypeFixed > typeFixedAll || m_nTypeFixed < typeFixedDuration) {
            pVirtual->SetUtilization(dUtilization);
            break;
        }
        if (m_nTypeFixed == typeFixedDuration) {
            pVirtual->SetUtilization(dUtilization);
            volumeFromWeight();
        } else if (m_nTypeFixed == typeFixedLabourIntensity) {
            pVirtual->SetUtilization(dUtilization);
            if (listIds.count() < list.GetCount()) {
                volumeFromWeight();
                DistributeRemainingEvenly(nType, pVirtual, listIds);
            }
            DistributeVolume(list, nEffort, nType, 0.0);
        } else {
            if (RoundSeconds(dUtilization * dDuration) > nEffort) {
                Refuse(IDS_VOLUME_BEYOND_EFFORT);
                return false;
            }
            pVirtual->SetUtilization(dUtilization);
            if (pVirtual->GetCapacityWeight(nType) * dDuration > double(nEffort))
                pVirtual->SetUtilization(double(nEffort) / dDuration);
            volumeFromWeight();
            DistributeRemainingEvenly(nType, pVirtual, listIds);
            DistributeVolume(list, nEffort, nType, 0.0);
        }
        break;
    }
    case propertyCalendarDisables:
        pVirtual->GetCalendarDisables().ParseDateText(strText);
        if (m_nTypeFixed == typeFixedDuration && pTask) {
            CResourceReference* pReference = pTask->GetReference();
            CCalendar* pCalendar = GetVirtualCalendar(pReference, pTask->GetCalendarId(true), pTask->m_bPrimaryCalendar,
                                                      nType, pVirtual->GetId());
            const qint64 nWork = WorkDuration(pCalendar, &pVirtual->GetCalendarDisables(), pTask->GetStartTime(),
                                              pTask->GetFinishTime());
            pVirtual->SetVolume(RoundSeconds(double(nWork) * pVirtual->GetCapacityWeight(nType)));
        }
        break;
    case propertyVolume: {
        const qint64 nUnitSeconds = pTask ? pTask->GetVolumeUnitSeconds() : 3600;
        switch (CheckResourceVirtual(nType, pVirtual, dValue, nUnitSeconds)) {
        case checkVolumeBeyondDuration:
            Refuse(IDS_VOLUME_BEYOND_DURATION);
            return false;
        case checkVolumeBeyondEffort:
            Refuse(IDS_VOLUME_BEYOND_EFFORT);
            return false;
        case checkVolumeZero:
            Refuse(IDS_VOLUME_ZERO);
            return false;
        default:
            break;
        }
        const qint64 nVolume = UnitsToMinuteSeconds(dValue, nUnitSeconds);
        pVirtual->SetVolume(nVolume);
        if (m_nTypeFixed == typeFixedDuration) {
            if (nDuration != 0 && nType == typeResourceEmployeeRole && pVirtual->GetQuantity() != 0)
                pVirtual->SetUtilization(double(nVolume) / double(pVirtual->GetQuantity()) / dDuration);
            else if (nDuration != 0 && nType == typeResourceEmployee && pVirtual->GetEfficiency() != 0.0)
                pVirtual->SetUtilization(double(nVolume) / pVirtual->GetEfficiency() / dDuration);
        } else if ((m_nTypeFixed == typeFixedLabourIntensity || m_nTypeFixed == typeFixedAll) && SharesEffort(nType)) {
            DistributeRemainingEvenly(nType, pVirtual, listIds);
            if (!list.IsEmpty())
                DistributeVolume(list, nEffort, nType, 0.0);
        }
        break;
    }
    case propertyTypeCalculate:
        pVirtual->SetTypeCalculate(ParseCalculationTypeText(strText));
        break;
    case propertyAmount:
        pVirtual->SetAmount(dValue);
        break;
    case propertyNotes:
        pVirtual->SetNotes(strText);
        break;
    case propertyOwner:
        pVirtual->SetOwner(nFlag);
        break;
    default:
        break;
    }
    return true;
}

// --- removal ---

void CResource::RebalanceAfterRemove(int nType)
{
    if (!SharesEffort(nType))
        return;
    CResourceVirtuals& list = m_arrVirtuals.Edit(nType);
    if (nType == typeResourceEmployee) {
        qint64 nDemanded = 0;
        for (const CResourceVirtual* pRole : m_arrVirtuals[typeResourceEmployeeRole])
            nDemanded += pRole->GetQuantity();
        // The roles still ask for more people than remain: the employees stay as they are.
        if (list.GetCount() < nDemanded)
            return;
    }
    if (m_nTypeFixed == typeFixedLabourIntensity) {
        if (!list.IsEmpty())
            DistributeVolume(list, m_nLabourIntensity, nType, 0.0);
    } else if (m_nTypeFixed == typeFixedAll) {
        if (nType == typeResourceEmployeeRole) {
            if (!list.IsEmpty() && m_nDuration > 0 && m_nLabourIntensity > 0) {
                const SRoleShare share = EvenRoleShare(m_nLabourIntensity, m_nDuration, list.GetCount());
                for (CResourceVirtual* pRole : list)
                    ApplyRoleShare(*pRole, share);
            }
        } else {
            qint64 nVolume = 0;
            double dUtilization = 1.0;
            DistributeByWeight(nType, 0.0, nVolume, dUtilization);
        }
    }
}
