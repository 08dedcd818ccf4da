#include "BaseCalss/resources/ResourceVirtual.h"

#include "BaseCalss/pool/TypeResource.h"
#include "foundation/NumberText.h"
#include "platform/Archive.h"

namespace
{

// Raises a duration to the next multiple of the step when it is not one already; values
// that are no positive remainder away (negative ones, multiples) stay.
qint64 RoundUpToStep(qint64 nDuration, qint64 nStep)
{
    if (nStep <= 0)
        return nDuration;
    const qint64 nRest = nDuration % nStep;
    return nRest > 0 ? nDuration + nStep - nRest : nDuration;
}

qint64 ReadInt64OrU32(CArchive& ar, bool bWide)
{
    if (bWide) {
        qint64 nValue = 0;
        ar >> nValue;
        return nValue;
    }
    quint32 nValue = 0;
    ar >> nValue;
    return qint64(nValue);
}

} // namespace

CResourceVirtual::CResourceVirtual(int nId) : m_nId(nId) {}

void DeleteAssignmentRecord(CResourceVirtual* pVirtual)
{
    delete pVirtual;
}

void CResourceVirtual::Copy(const CResourceVirtual& other)
{
    if (&other == this)
        return;
    m_nId = other.m_nId;
    m_nQuantity = other.m_nQuantity;
    m_dUtilization = other.m_dUtilization;
    m_dUtilizationAdd = other.m_dUtilizationAdd;
    m_nVolume = other.m_nVolume;
    m_dProductivity = other.m_dProductivity;
    m_dEfficiency = other.m_dEfficiency;
    m_nOwner = other.m_nOwner;
    m_nTypeCalculate = other.m_nTypeCalculate;
    m_dAmount = other.m_dAmount;
    m_periodsCalendarDisables.Copy(other.m_periodsCalendarDisables);
    m_periodsTimeSheets.Copy(other.m_periodsTimeSheets);
    m_strTimeSheetNotes = other.m_strTimeSheetNotes;
    m_nVolumeOpen = other.m_nVolumeOpen;
    m_strNotes = other.m_strNotes;
    m_nVolumeCompensator = other.m_nVolumeCompensator;
    m_nSubstitutionId = other.m_nSubstitutionId;
}

bool CResourceVirtual::IsEqual(const CResourceVirtual& other) const
{
    return m_nId == other.m_nId && m_nQuantity == other.m_nQuantity && m_dUtilization == other.m_dUtilization &&
           m_dUtilizationAdd == other.m_dUtilizationAdd && m_nVolume == other.m_nVolume &&
           m_dProductivity == other.m_dProductivity && m_dEfficiency == other.m_dEfficiency &&
           m_nOwner == other.m_nOwner && m_nTypeCalculate == other.m_nTypeCalculate && m_dAmount == other.m_dAmount &&
           m_periodsCalendarDisables.IsEqual(other.m_periodsCalendarDisables) &&
           m_periodsTimeSheets.IsEqual(other.m_periodsTimeSheets) && m_strTimeSheetNotes == other.m_strTimeSheetNotes &&
           m_nVolumeOpen == other.m_nVolumeOpen && m_strNotes == other.m_strNotes &&
           m_nVolumeCompensator == other.m_nVolumeCompensator && m_nSubstitutionId == other.m_nSubstitutionId;
}

void CResourceVirtual::StoreArchive(CArchive& ar) const
{
    ar << qint32(m_nId);
    ar << quint32(m_nQuantity);
    ar << m_dUtilization;
    ar << qint64(m_nVolume);
    ar << m_dEfficiency;
    ar << qint32(m_nOwner);
    ar << m_dProductivity;
    ar << qint32(m_nTypeCalculate);
    ar << m_dAmount;
    // The period lists serialize in both directions; storing does not change them.
    const_cast<CPeriods&>(m_periodsCalendarDisables).Serialize(ar);
    const_cast<CPeriods&>(m_periodsTimeSheets).Serialize(ar);
    ar << m_strTimeSheetNotes;
    ar << qint64(m_nVolumeOpen);
    ar << m_strNotes;
    ar << qint64(m_nVolumeCompensator);
    ar << qint32(m_nSubstitutionId);
    ar << m_dUtilizationAdd;
}

void CResourceVirtual::LoadArchive(CArchive& ar)
{
    const unsigned nSchema = ar.GetSchema();
    qint32 nId = 0;
    ar >> nId;
    m_nId = nId;
    ar >> m_nQuantity;
    ar >> m_dUtilization;
    m_nVolume = ReadInt64OrU32(ar, nSchema >= 47);
    ar >> m_dEfficiency;
    if (nSchema >= 75) {
        qint32 nOwner = 0;
        ar >> nOwner;
        m_nOwner = nOwner;
    }
    if (nSchema >= 12)
        ar >> m_dProductivity;
    if (nSchema >= 22) {
        qint32 nType = 0;
        ar >> nType;
        m_nTypeCalculate = nType;
    } else {
        m_nTypeCalculate = typeCalculateFix;
    }
    ar >> m_dAmount;
    if (nSchema >= 39)
        m_periodsCalendarDisables.Serialize(ar);
    if (nSchema >= 50)
        m_periodsTimeSheets.Serialize(ar);
    if (nSchema >= 68)
        ar >> m_strTimeSheetNotes;
    if (nSchema >= 52)
        ar >> m_nVolumeOpen;
    if (nSchema >= 69)
        ar >> m_strNotes;
    if (nSchema >= 99)
        ar >> m_nVolumeCompensator;
    if (nSchema >= 108) {
        qint32 nSubstitutionId = 0;
        ar >> nSubstitutionId;
        m_nSubstitutionId = nSubstitutionId;
    }
    if (nSchema >= 109)
        ar >> m_dUtilizationAdd;
}

void CResourceVirtual::SetVolume(qint64 nVolume)
{
    m_nVolume = nVolume;
    if (!HasTimeSheets())
        m_nVolumeOpen = nVolume;
}

double CResourceVirtual::GetFactor(int nType) const
{
    switch (nType) {
    case typeResourceEmployeeRole:
    case typeResourceMachineRole:
        return double(m_nQuantity);
    case typeResourceTeam:
        return m_dProductivity;
    case typeResourceEmployee:
        return m_dEfficiency;
    case typeResourceMachine:
        return 1.0;
    default:
        return 0.0;
    }
}

double CResourceVirtual::GetCapacityWeight(int nType) const
{
    switch (nType) {
    case typeResourceEmployeeRole:
    case typeResourceMachineRole:
        return double(m_nQuantity) * m_dUtilization;
    case typeResourceTeam:
        return m_dProductivity * m_dUtilization;
    case typeResourceEmployee:
        return m_dUtilization * m_dEfficiency;
    case typeResourceMachine:
        return m_dUtilization;
    default:
        return 0.0;
    }
}

qint64 CResourceVirtual::GetTimeSheetDuration() const
{
    qint64 nTotal = 0;
    for (const CPeriod* p = m_periodsTimeSheets.GetHead(); p; p = p->m_pNext) {
        if (p->m_nValue == 1)
            nTotal += p->m_tFinish - p->m_tStart;
    }
    return nTotal;
}

qint64 CResourceVirtual::GetDuration(int nType, qint64 nStep) const
{
    if (nType != typeResourceEmployeeRole && nType != typeResourceTeam && nType != typeResourceEmployee)
        return 0;
    const double dFactor = GetFactor(nType);
    if (m_nVolume == 0 || m_dUtilization == 0.0 || dFactor == 0.0)
        return 0;
    qint64 nDuration = 0;
    if (nType == typeResourceEmployee && IsBookedOut())
        nDuration = GetTimeSheetDuration();
    else
        nDuration = qint64(RoundDouble(double(m_nVolume) / dFactor / m_dUtilization, 0));
    return RoundUpToStep(nDuration, nStep);
}

qint64 CResourceVirtual::GetEmployeeDuration() const
{
    if (m_nVolume == 0 || m_dUtilization == 0.0 || m_dEfficiency == 0.0)
        return 0;
    if (IsBookedOut())
        return GetTimeSheetDuration();
    return qint64(RoundDouble(double(m_nVolume) / m_dEfficiency / m_dUtilization, 0));
}
