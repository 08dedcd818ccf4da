#include "BaseCalss/model/Shape.h"

#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/DmsDocument.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/RowLayoutEdits.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "foundation/NumberText.h"

#include <cmath>
#include <vector>

CShape::CShape() : m_strUUID(CUuid::CreateRandom())
{
    CRowLayoutEdits::AddShape();
}

CShape::CShape(SUuidFromReader)
{
    CRowLayoutEdits::AddShape();
}

CShape::~CShape()
{
    CRowLayoutEdits::AddShape();
    m_arrDBDocument.RemoveAll();
}

// Neutral answers of the base class; packs and tasks override what concerns them.

qint64 CShape::SetViewOrder(qint64 nNumber)
{
    m_nViewOrder = nNumber;
    return nNumber + 1;
}

void CShape::SetStartTime(qint64 t)
{
    m_timeStart = t;
}

void CShape::SetFinishTime(qint64 t)
{
    m_timeFinish = t;
}

int CShape::GetCorridorTop(bool) const
{
    return 0;
}

int CShape::GetCorridorFirstTop(bool) const
{
    return 0;
}

int CShape::GetCorridorBottom(bool) const
{
    return 0;
}

bool CShape::IsExpanded() const
{
    return false;
}

double CShape::GetPaymentCost() const
{
    return 0.0;
}

qint64 CShape::GetPaymentDelay() const
{
    return 0;
}

qint64 CShape::GetPaymentDate(bool) const
{
    return m_timeFinish;
}

qint64 CShape::GetLabourIntensityRemaining() const
{
    return GetLabourIntensity() - GetLabourIntensityDone();
}

qint64 CShape::GetDurationDone() const
{
    return qint64(double(GetDuration()) * GetPercent());
}

qint64 CShape::GetDurationRemaining() const
{
    return GetDuration() - GetDurationDone();
}

double CShape::GetResourceCost(bool bExtraCost, bool bEmployeeRole, bool bTeam, bool bEmployee, bool bMaterial,
                               bool bMachineRole, bool bMachine, int nMode, const STimeWindow* pWindow) const
{
    const bool abKinds[g_nResourceKindCount] = {bEmployeeRole, bTeam, bEmployee, bMaterial, bMachineRole, bMachine};
    CResourceFilter filter;
    AddResourcesToFilter(filter, 0);
    filter.m_bExtraCost = bExtraCost ? 1 : 0;
    for (int nKind = 0; nKind < g_nResourceKindCount; ++nKind)
        filter.SelectAll(nKind, abKinds[nKind] ? 1 : 0);
    return GetCost(&filter, pWindow, nMode);
}

// Keys.

void CShape::SetId(qint64 nId)
{
    m_nId = nId;
    if (CPack* pRoot = GetRootPack())
        pRoot->RekeyShape(this);
}

void CShape::SetUUID(const QString& strUUID)
{
    m_strUUID = strUUID;
    if (CPack* pRoot = GetRootPack())
        pRoot->RekeyShape(this);
}

// Tree navigation.

CPack* CShape::GetRootPack() const
{
    const CShape* pShape = this;
    while (pShape->m_pParent)
        pShape = pShape->m_pParent;
    return pShape->IsPack() ? static_cast<CPack*>(const_cast<CShape*>(pShape)) : nullptr;
}

CPack* CShape::GetProject() const
{
    const CShape* pShape = this;
    while (pShape->m_pParent && !pShape->m_pParent->m_bPortfolio && !pShape->m_pParent->m_bCombine)
        pShape = pShape->m_pParent;
    return pShape->IsPack() ? static_cast<CPack*>(const_cast<CShape*>(pShape)) : nullptr;
}

const CConfig& CShape::GetConfigOrDefault() const
{
    const CConfig* pConfig = GetConfig();
    return pConfig ? *pConfig : g_configDefault;
}

const CResourceShareds* CShape::GetTeamShareds() const
{
    const CPack* pPack = IsPack() ? static_cast<const CPack*>(this) : m_pParent;
    if (!pPack)
        return nullptr;
    while (pPack->GetResourceShareds(typeResourceTeam).IsEmpty() && pPack->m_pParent)
        pPack = pPack->m_pParent;
    return &pPack->GetResourceShareds(typeResourceTeam);
}

void CShape::GetItemValueSource(SItemValueSource& source) const
{
    source.pReference = GetReference();
    source.nCalendarId = GetCalendarId(true);
    source.nVolumeUnitSeconds = GetVolumeUnitSeconds();
    const CConfig* pConfig = GetConfig();
    source.nScalePosTime = pConfig ? pConfig->GetScalePosTime() : 0;
}

CShape* CShape::GetTopSubproject() const
{
    const CShape* pShape = this;
    while (pShape->m_pParent && pShape->m_pParent->m_pParent)
        pShape = pShape->m_pParent;
    return const_cast<CShape*>(pShape);
}

int CShape::GetCalendarId(bool bInherited) const
{
    const CShape* pShape = this;
    if (bInherited) {
        while (pShape->m_nCalendarId == 0 && pShape->m_pParent)
            pShape = pShape->m_pParent;
    }
    return pShape->m_nCalendarId;
}

bool CShape::IsOverlapping(qint64 tFrom, qint64 tTo) const
{
    return m_timeStart < tTo && tFrom < GetLastFinishTime();
}

qint64 CShape::GetFixedParentStart() const
{
    const CShape* pShape = this;
    for (; pShape->m_pParent; pShape = pShape->m_pParent) {
        if (pShape->m_bFixTime)
            return pShape->m_timeStart;
    }
    return pShape->m_timeStart; // the root's, fixed or not
}

qint64 CShape::GetFixedParentFinish() const
{
    const CShape* pShape = this;
    for (; pShape->m_pParent; pShape = pShape->m_pParent) {
        if (pShape->m_bFixTime)
            return pShape->m_timeFinish;
    }
    return pShape->m_timeFinish;
}

bool CShape::ExpandParents()
{
    if (!m_pParent || m_pParent->IsExpanded())
        return false;
    for (CPack* pPack = m_pParent; pPack && !pPack->IsExpanded(); pPack = pPack->m_pParent)
        pPack->m_bExpanded = 1;
    return true;
}

// User fields.

bool CShape::GetUserFieldType(int nIndex) const
{
    if (nIndex < 0 || nIndex >= nUserFields)
        return false;
    const CPack* pProject = GetProject();
    return pProject && pProject->m_strUserField[nIndex].contains(u'%');
}

QString CShape::GetUserFieldText(int nIndex, bool bFormatted) const
{
    if (nIndex < 0 || nIndex >= nUserFields)
        return QString();
    if (!bFormatted || !GetUserFieldType(nIndex))
        return m_strUserField[nIndex];
    const double dValue = m_dUserField[nIndex];
    if (dValue != 0.0 || std::isnan(dValue)) {
        // An infinite or undefined result (a division by zero in the formula) shows nothing.
        if (!std::isfinite(dValue))
            return QString();
        return DoubleToText(dValue);
    }
    return ExpandPlaceholders(GetProject()->m_strUserField[nIndex], true);
}

// Values in units.

namespace {

qint64 UnitSeconds(const CShape& shape, int nUnit)
{
    switch (nUnit) {
    case 0:
        return 60;
    case 1:
        return 3600;
    case 2:
        return 28800;
    case 3:
        return shape.GetWorkSecondsPerDay();
    case 4:
        return shape.GetWorkSecondsPerWeek();
    default:
        return 1;
    }
}

// Seconds in units, rounded to 2 decimals; 0 for a unit without working time (a calendar
// without working days) instead of an infinite value.
double InUnits(qint64 nSeconds, qint64 nUnitSeconds)
{
    if (nUnitSeconds <= 0)
        return 0.0;
    return RoundDouble(double(nSeconds) / double(nUnitSeconds), 2);
}

} // namespace

qint64 CShape::GetDurationUnitSeconds() const
{
    const CConfig* pConfig = GetConfig();
    return UnitSeconds(*this, pConfig ? pConfig->m_nScalePosDuration : 3);
}

qint64 CShape::GetVolumeUnitSeconds() const
{
    const CConfig* pConfig = GetConfig();
    return UnitSeconds(*this, pConfig ? pConfig->m_nScalePosVolume : 3);
}

double CShape::GetDurationInUnits() const
{
    return InUnits(GetDuration(), GetDurationUnitSeconds());
}

double CShape::GetDurationDoneInUnits() const
{
    return InUnits(GetDurationDone(), GetDurationUnitSeconds());
}

double CShape::GetDurationRemainingInUnits() const
{
    return GetDurationInUnits() - GetDurationDoneInUnits();
}

double CShape::GetLabourIntensityInUnits() const
{
    return InUnits(GetLabourIntensity(), GetVolumeUnitSeconds());
}

double CShape::GetLabourIntensityDoneInUnits() const
{
    return InUnits(GetLabourIntensityDone(), GetVolumeUnitSeconds());
}

double CShape::GetLabourIntensityRemainingInUnits() const
{
    return GetLabourIntensityInUnits() - GetLabourIntensityDoneInUnits();
}

double CShape::GetLabourIntensityCompensatorInUnits() const
{
    return InUnits(GetLabourIntensityCompensator(), GetVolumeUnitSeconds());
}

int CShape::GetConflictImage() const
{
    switch (GetConflictState(7)) {
    case 1:
        return 6;
    case 3:
        return 5;
    case 2:
        return 4;
    default:
        return -1;
    }
}

// Copy and comparison.

void CShape::Copy(const CShape& other)
{
    if (&other == this)
        return;
    m_strName = other.m_strName;
    SetId(other.m_nId);
    m_strCode = other.m_strCode;
    m_dPriority = other.m_dPriority;
    m_nWbsCode = other.m_nWbsCode;
    m_timeStart = other.m_timeStart;
    m_timeFinish = other.m_timeFinish;
    m_pointPert = other.m_pointPert;
    m_strNotes = other.m_strNotes;
    m_pParent = other.m_pParent;
    m_nPlanState = other.m_nPlanState;
    m_nRow = other.m_nRow;
    m_nCalendarId = other.m_nCalendarId;
    m_bFixTime = other.m_bFixTime;
    m_bSubItem = other.m_bSubItem;
    SetUUID(other.m_strUUID);
    m_bDBPreviousMissing = other.m_bDBPreviousMissing;
    m_bDBNextMissing = other.m_bDBNextMissing;
    m_timeDBReserveBefore = other.m_timeDBReserveBefore;
    m_timeDBReserveAfter = other.m_timeDBReserveAfter;
    m_strUserField = other.m_strUserField;
    m_colorrefFill = other.m_colorrefFill;
    m_strTextPosition = other.m_strTextPosition;
    m_arrDBDocument.Copy(other.m_arrDBDocument);
}

bool CShape::IsEqualUserFields(const CShape& other) const
{
    for (int i = 0; i < nUserFields; ++i) {
        if (m_strUserField[i] != other.m_strUserField[i])
            return false;
    }
    for (int i = 0; i < nTextPositions; ++i) {
        if (m_strTextPosition[i] != other.m_strTextPosition[i])
            return false;
    }
    return !m_arrDBDocument.IsDifferent(other.m_arrDBDocument) && m_strName == other.m_strName
        && m_nId == other.m_nId && m_strCode == other.m_strCode && m_dPriority == other.m_dPriority
        && m_nWbsCode == other.m_nWbsCode && m_timeStart == other.m_timeStart && m_timeFinish == other.m_timeFinish
        && m_pointPert.x == other.m_pointPert.x && m_pointPert.y == other.m_pointPert.y
        && m_strNotes == other.m_strNotes && m_pParent == other.m_pParent && m_nPlanState == other.m_nPlanState
        && m_nRow == other.m_nRow && m_nCalendarId == other.m_nCalendarId && m_bFixTime == other.m_bFixTime
        && m_bSubItem == other.m_bSubItem && m_strUUID == other.m_strUUID
        && m_bDBPreviousMissing == other.m_bDBPreviousMissing && m_bDBNextMissing == other.m_bDBNextMissing
        && m_timeDBReserveBefore == other.m_timeDBReserveBefore && m_timeDBReserveAfter == other.m_timeDBReserveAfter
        && m_colorrefFill == other.m_colorrefFill;
}

// Outline order.

namespace {

// The nodes from the root down to the shape.
std::vector<const CShape*> PathFromRoot(const CShape* pShape)
{
    std::vector<const CShape*> path;
    for (; pShape; pShape = pShape->m_pParent)
        path.push_back(pShape);
    return std::vector<const CShape*>(path.rbegin(), path.rend());
}

// -1 when the first shape comes first in the outline, 1 when the second does, 0 for the
// same shape or two siblings with equal WBS codes.
int CompareOutline(const CShape* pFirst, const CShape* pSecond)
{
    if (pFirst == pSecond)
        return 0;
    const std::vector<const CShape*> first = PathFromRoot(pFirst);
    const std::vector<const CShape*> second = PathFromRoot(pSecond);
    size_t nLevel = 0;
    while (nLevel < first.size() && nLevel < second.size() && first[nLevel] == second[nLevel])
        ++nLevel;
    if (nLevel == first.size())
        return -1; // the first is an ancestor of the second
    if (nLevel == second.size())
        return 1;
    const qint64 nFirst = first[nLevel]->m_nWbsCode;
    const qint64 nSecond = second[nLevel]->m_nWbsCode;
    return nFirst < nSecond ? -1 : (nFirst > nSecond ? 1 : 0);
}

} // namespace

bool ShapeOutlineLess(const CShape* pFirst, const CShape* pSecond)
{
    if (!pFirst || !pSecond)
        return false;
    return CompareOutline(pFirst, pSecond) < 0;
}

bool ShapeOutlineGreater(const CShape* pFirst, const CShape* pSecond)
{
    if (!pFirst || !pSecond)
        return false;
    return CompareOutline(pFirst, pSecond) > 0;
}
