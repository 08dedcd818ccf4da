#include "BaseCalss/pool/ResourceFilter.h"

#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/pool/ProgressPosition.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/Assert.h"
#include "foundation/CivilTime.h"
#include "foundation/Format.h"
#include "foundation/StaticTables.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"
#include "platform/Archive.h"

#include <algorithm>
#include <set>
#include <vector>

namespace
{

// The XML names of the six flags, in their stored order.
constexpr QStringView g_strFlagNames[] = {u"extra_cost",       u"payment_cost", u"late_payment_cost",
                                          u"problem_resource", u"use_resource", u"hide_task_completed"};

// Per control type (view type 0-19) and kind 0-8: 1 selects every listed entry, 0 unselects.
constexpr int g_nControlTypeSelection[CResourceFilter::nControlTypeCount][g_nPoolKindCount] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0}, // 0 PERT
    {0, 0, 0, 0, 0, 0, 1, 1, 1}, // 1 Gantt network
    {0, 0, 0, 0, 0, 0, 1, 1, 1}, // 2 Gantt
    {0, 0, 0, 0, 0, 0, 0, 0, 0}, // 3 time variance
    {1, 0, 0, 0, 0, 0, 1, 1, 1}, // 4 role
    {0, 1, 0, 0, 0, 0, 1, 1, 1}, // 5 team
    {0, 0, 1, 0, 0, 0, 1, 1, 1}, // 6 employee
    {0, 0, 0, 1, 0, 0, 1, 1, 1}, // 7 material
    {0, 0, 0, 0, 1, 0, 1, 1, 1}, // 8 machine role
    {0, 0, 0, 0, 0, 1, 1, 1, 1}, // 9 machine
    {1, 0, 0, 0, 0, 0, 1, 1, 1}, // 10 load chart
    {1, 1, 1, 1, 1, 1, 1, 1, 1}, // 11 cost chart
    {1, 0, 1, 0, 0, 0, 1, 1, 1}, // 12 employee capacity
    {0, 0, 0, 0, 1, 1, 1, 1, 1}, // 13 machine capacity
    {0, 0, 0, 0, 0, 0, 1, 1, 1}, // 14 second Gantt list
    {0, 0, 0, 0, 0, 0, 0, 0, 0}, // 15
    {0, 0, 0, 0, 0, 0, 0, 0, 0}, // 16
    {0, 0, 0, 0, 0, 0, 0, 0, 0}, // 17
    {0, 0, 0, 0, 0, 0, 0, 0, 0}, // 18
    {0, 0, 0, 0, 0, 0, 0, 0, 0}, // 19
};

constexpr int nControlTypeEmployeeCapacity = 12;
constexpr int nControlTypeMachineCapacity = 13;

bool IsPoolKind(int nType)
{
    return nType >= 0 && nType < g_nPoolKindCount;
}

// The ids of a map, for changes of the map while walking them.
std::vector<int> GetIds(const CMapResources& map)
{
    std::vector<int> arrIds;
    arrIds.reserve(size_t(map.GetCount()));
    for (const auto& entry : map)
        arrIds.push_back(entry.key);
    return arrIds;
}

int* FlagOf(CResourceFilter& filter, int nIndex)
{
    int* const flags[] = {&filter.m_bExtraCost,       &filter.m_bPaymentCost, &filter.m_bLatePaymentCost,
                          &filter.m_bProblemResource, &filter.m_bUseResource, &filter.m_bHideTaskCompleted};
    return flags[nIndex];
}

int FlagOf(const CResourceFilter& filter, int nIndex)
{
    return *FlagOf(const_cast<CResourceFilter&>(filter), nIndex);
}

} // namespace

CResourceFilter::CResourceFilter()
{
    Reset();
}

CResourceFilter::~CResourceFilter() = default;

void CResourceFilter::Reset()
{
    m_typeLabourLevel = typeResourceEmployee;
    m_typeMachineLevel = typeResourceMachine;
    m_bExtraCost = 0;
    m_bPaymentCost = 0;
    m_bLatePaymentCost = 0;
    m_bProblemResource = 0;
    m_bUseResource = 1;
    m_bHideTaskCompleted = 0;
    m_bDirty = 1;
    m_mapCalendars.RemoveAll();
    for (CMapResources& map : m_mapResources)
        map.RemoveAll();
}

CResourceFilter& CResourceFilter::operator=(const CResourceFilter& other)
{
    if (&other == this)
        return *this;
    Reset();
    m_typeLabourLevel = other.m_typeLabourLevel;
    m_typeMachineLevel = other.m_typeMachineLevel;
    for (int i = 0; i < 6; ++i)
        *FlagOf(*this, i) = FlagOf(other, i);
    m_mapCalendars.Copy(other.m_mapCalendars);
    for (int nType = 0; nType < g_nPoolKindCount; ++nType)
        m_mapResources[nType].Copy(other.m_mapResources[nType]);
    m_listShapes.RemoveAll();
    m_listShapes.AddTail(&other.m_listShapes);
    m_bDirty = 1;
    return *this;
}

void CResourceFilter::AddCalendar(int nId)
{
    if (!m_mapCalendars.PLookup(nId))
        m_mapCalendars[nId] = 1;
}

void CResourceFilter::AddResource(int nType, int nId, int nValue)
{
    VELM_ASSERT(IsPoolKind(nType));
    if (!IsPoolKind(nType))
        return;
    if (!m_mapResources[nType].PLookup(nId))
        m_mapResources[nType][nId] = nValue;
    m_bDirty = 1;
}

void CResourceFilter::AddAllOfKind(int nType, CResourceReference* pReference)
{
    CMapResources& map = m_mapResources[nType];
    map.RemoveAll();
    for (const CXmlNode item : pReference->GetNodeList(g_strItemPaths[nType].toString()))
        map[CResourceReference::GetNodeId(item)] = 1;
    m_bDirty = 1;
}

void CResourceFilter::SelectAll(int nType, int nValue)
{
    for (auto& entry : m_mapResources[nType])
        entry.value = nValue;
    m_listShapes.RemoveAll();
    m_bDirty = 1;
}

void CResourceFilter::SetAllFrom(const CResourceFilter& other, int nValue)
{
    for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
        for (const auto& entry : other.m_mapResources[nType])
            m_mapResources[nType][entry.key] = nValue;
    }
    m_listShapes.RemoveAll();
    m_bDirty = 1;
}

void CResourceFilter::RefreshSelection() const
{
    for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
        m_bHasSelection[nType] = 0;
        for (const auto& entry : m_mapResources[nType]) {
            if (entry.value != 0) {
                m_bHasSelection[nType] = 1;
                break;
            }
        }
    }
    m_bDirty = 0;
}

bool CResourceFilter::HasSelection(int nType) const
{
    if (!IsPoolKind(nType))
        return false;
    if (m_bDirty)
        RefreshSelection();
    return m_bHasSelection[nType] != 0;
}

int CResourceFilter::IsSelected(int nType, int nId) const
{
    return IsPoolKind(nType) ? m_mapResources[nType].GetValue(nId) : 0;
}

bool CResourceFilter::IsResourceKindSelected() const
{
    for (int nType = 0; nType < g_nResourceKindCount; ++nType) {
        if (HasSelection(nType))
            return true;
    }
    return false;
}

bool CResourceFilter::IsProjectKindSelected() const
{
    return HasSelection(typeProjectCategory) || HasSelection(typeProjectStatus) || HasSelection(typeProjectCustomer);
}

bool CResourceFilter::IsActive() const
{
    return m_bProblemResource || m_bHideTaskCompleted || IsResourceKindSelected() || IsProjectKindSelected();
}

bool CResourceFilter::IsResourceInFilter(CResourceReference* pReference, int nType, int nId) const
{
    if (HasSelection(nType) && IsSelected(nType, nId))
        return true;
    if (nType == typeResourceEmployee) {
        if (HasSelection(typeResourceEmployeeRole) &&
            IsSelected(typeResourceEmployeeRole, pReference->GetEmployeeRoleId(nType, nId)))
            return true;
        return HasSelection(typeResourceTeam) && IsSelected(typeResourceTeam, pReference->GetTeamId(nType, nId));
    }
    if (nType == typeResourceMachine) {
        if (HasSelection(typeResourceTeam) && IsSelected(typeResourceTeam, pReference->GetTeamId(nType, nId)))
            return true;
        return HasSelection(typeResourceMachineRole) &&
               IsSelected(typeResourceMachineRole, pReference->GetMachineRoleId(nType, nId));
    }
    return false;
}

bool CResourceFilter::HasDifferentEntries(const CResourceFilter& first, const CResourceFilter& second)
{
    const auto differ = [](const CMapResources& a, const CMapResources& b) {
        if (a.GetCount() != b.GetCount())
            return true;
        for (const auto& entry : a) {
            if (!b.PLookup(entry.key))
                return true;
        }
        return false;
    };
    for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
        if (differ(first.m_mapResources[nType], second.m_mapResources[nType]))
            return true;
    }
    return differ(first.m_mapCalendars, second.m_mapCalendars);
}

qint64 CResourceFilter::GetUseDays(int nType, int nId) const
{
    qint64 tFinish = 0;
    if (!IsPoolKind(nType) || !m_mapUseFinish[nType].Lookup(nId, tFinish))
        return 0;
    return -FloorDiv(-tFinish, SECONDS_PER_DAY) * SECONDS_PER_DAY;
}

void CResourceFilter::AddUseTimes(int nType, int nId, qint64 tStart, qint64 tFinish)
{
    if (!IsPoolKind(nType))
        return;
    if (auto* pStart = m_mapUseStart[nType].PLookup(nId))
        pStart->value = std::min(pStart->value, tStart);
    else
        m_mapUseStart[nType][nId] = tStart;
    if (auto* pFinish = m_mapUseFinish[nType].PLookup(nId))
        pFinish->value = std::max(pFinish->value, tFinish);
    else
        m_mapUseFinish[nType][nId] = tFinish;
}

qint64 CResourceFilter::GetUseStart(int nType, int nId) const
{
    qint64 tStart = 0;
    return IsPoolKind(nType) && m_mapUseStart[nType].Lookup(nId, tStart) ? tStart : 0;
}

void CResourceFilter::InitFromReference(CResourceReference* pReference, CProgressPosition* pProgress, int nEnd)
{
    Reset();
    AddAllOfKind(typeResourceTeam, pReference);
    AddAllOfKind(typeResourceEmployee, pReference);
    AddAllOfKind(typeResourceMachine, pReference);
    AddReferencedEntries(pReference, pProgress, nEnd);
    SelectAll(typeResourceTeam, 0);
    SelectAll(typeResourceEmployee, 0);
    SelectAll(typeResourceMachine, 0);
}

void CResourceFilter::AddCalendarCycles(const QString& strCycles)
{
    if (strCycles.isEmpty())
        return;
    CMapPeriods cycles;
    cycles.ParseText(strCycles);
    AddCycleCalendars(cycles);
}

void CResourceFilter::AddCalendarCycles(const CXmlNode& node)
{
    CMapPeriods cycles;
    CResourceReference::AddNodeCalendarRuns(node, true, cycles);
    AddCycleCalendars(cycles);
}

void CResourceFilter::AddCycleCalendars(const CMapPeriods& cycles)
{
    cycles.ForEachRun([this](qint64, qint64, const CPeriods& periods) {
        bool bOk = false;
        const int nId = periods.m_strName.toInt(&bOk);
        if (bOk && nId != -1)
            AddCalendar(nId);
    });
}

void CResourceFilter::AddReferencedEntries(CResourceReference* pReference, CProgressPosition* pProgress, int nEnd)
{
    const int nStart = pProgress ? pProgress->GetPos() : 0;
    const auto sweep = [&](qsizetype nIndex, qsizetype nCount) {
        if (pProgress && nCount > 0)
            pProgress->SetPos(int(nStart + qint64(nEnd - nStart) * nIndex / nCount));
    };
    const auto addReference = [this](int nType, int nId) {
        if (nId != -1)
            AddResource(nType, nId, 1);
    };
    const auto addCalendar = [this](int nId) {
        if (nId != -1)
            AddCalendar(nId);
    };

    const CXmlNodeList employees = pReference->GetNodeList(g_strItemPaths[typeResourceEmployee].toString());
    for (int i = 0; i < employees.GetLength(); ++i) {
        const CXmlNode item = employees.GetItem(i);
        if (m_mapResources[typeResourceEmployee].PLookup(CResourceReference::GetNodeId(item))) {
            addReference(typeResourceTeam, CResourceReference::GetNodeTeamId(item));
            addReference(typeResourceEmployeeRole, CResourceReference::GetNodeEmployeeRoleId(item));
            const CXmlNode person = item.GetParentNode();
            addCalendar(CResourceReference::GetNodeCalendarId(person));
            AddCalendarCycles(person);
        }
        sweep(i, employees.GetLength());
    }

    const CXmlNodeList machines = pReference->GetNodeList(g_strItemPaths[typeResourceMachine].toString());
    for (int i = 0; i < machines.GetLength(); ++i) {
        const CXmlNode item = machines.GetItem(i);
        if (m_mapResources[typeResourceMachine].PLookup(CResourceReference::GetNodeId(item))) {
            addReference(typeResourceTeam, CResourceReference::GetNodeTeamId(item));
            addReference(typeResourceMachineRole, CResourceReference::GetNodeMachineRoleId(item));
        }
        sweep(i, machines.GetLength());
    }

    const CXmlNodeList teams = pReference->GetNodeList(g_strItemPaths[typeResourceTeam].toString());
    for (int i = 0; i < teams.GetLength(); ++i) {
        const CXmlNode item = teams.GetItem(i);
        if (m_mapResources[typeResourceTeam].PLookup(CResourceReference::GetNodeId(item))) {
            addCalendar(CResourceReference::GetNodeCalendarId(item));
            AddCalendarCycles(item);
        }
        sweep(i, teams.GetLength());
    }
    m_bDirty = 1;
}

void CResourceFilter::SelectWholeGroups(int nType, CResourceReference* pReference)
{
    const int nStep = pReference->m_nStep[nType];
    if (nStep > 0) {
        std::set<int> groups;
        for (const auto& entry : m_mapResources[nType]) {
            if (entry.value != 0)
                groups.insert(entry.key - entry.key % nStep);
        }
        for (const int nGroup : groups) {
            if (const QList<int>* pMembers = pReference->GetGroupMemberIds(nType, nGroup)) {
                for (const int nId : *pMembers)
                    m_mapResources[nType][nId] = 1;
            }
        }
    }
    m_listShapes.RemoveAll();
    m_bDirty = 1;
}

void CResourceFilter::PropagateToRolesAndTeams(int nType, CResourceReference* pReference)
{
    if (nType != typeResourceEmployee && nType != typeResourceMachine)
        return;
    const int nRoleType = nType == typeResourceEmployee ? typeResourceEmployeeRole : typeResourceMachineRole;
    CMapResources& roles = m_mapResources[nRoleType];
    CMapResources& teams = m_mapResources[typeResourceTeam];
    for (const auto& entry : m_mapResources[nType]) {
        int nValue = entry.value;
        const int nRole = nType == typeResourceEmployee ? pReference->GetEmployeeRoleId(nType, entry.key)
                                                        : pReference->GetMachineRoleId(nType, entry.key);
        if (nRole != -1) {
            if (const auto* pRole = roles.PLookup(nRole))
                nValue = pRole->value;
            else
                roles[nRole] = nValue;
        }
        const int nTeam = pReference->GetTeamId(nType, entry.key);
        if (nTeam != -1 && !teams.PLookup(nTeam))
            teams[nTeam] = nValue;
    }
    m_bDirty = 1;
}

void CResourceFilter::UnselectPoolResources(CResourceReference* pReference)
{
    for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
        for (auto& entry : m_mapResources[nType]) {
            if (!pReference->GetNodeResource(nType, entry.key).IsNull())
                entry.value = 0;
        }
    }
    m_listShapes.RemoveAll();
    m_bDirty = 1;
}

void CResourceFilter::UnselectPoolCalendars(CResourceReference* pReference)
{
    for (auto& entry : m_mapCalendars) {
        if (!pReference->GetNodeCalendar(entry.key).IsNull())
            entry.value = 0;
    }
    m_listShapes.RemoveAll();
    m_bDirty = 1;
}

int CResourceFilter::RemoveMissing(CResourceReference* pReference)
{
    int nRemoved = 0;
    for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
        for (const int nId : GetIds(m_mapResources[nType])) {
            if (nId > 0 && pReference->GetNodeResource(nType, nId).IsNull()) {
                m_mapResources[nType].RemoveKey(nId);
                ++nRemoved;
            }
        }
    }
    for (const int nId : GetIds(m_mapCalendars)) {
        if (nId > 0 && pReference->GetNodeCalendar(nId).IsNull()) {
            m_mapCalendars.RemoveKey(nId);
            ++nRemoved;
        }
    }
    if (nRemoved > 0)
        m_bDirty = 1;
    return nRemoved;
}

void CResourceFilter::UpdateUsedResources(CResourceFilter& used, CResourceReference* pReference, bool bForce)
{
    if (m_bUseResource && (bForce || HasDifferentEntries(used, *this))) {
        used.AddReferencedEntries(pReference, nullptr, 0);
        MergeFrom(used);
    }
    if (!bForce)
        return;
    for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
        for (const int nId : GetIds(m_mapResources[nType])) {
            if (pReference->GetNodeResource(nType, nId).IsNull()) {
                m_mapResources[nType].RemoveKey(nId);
                m_bDirty = 1;
            }
        }
    }
}

void CResourceFilter::MergeFrom(const CResourceFilter& other)
{
    for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
        const bool bSelection = HasSelection(nType);
        CMapResources previous;
        previous.Copy(m_mapResources[nType]);
        CMapResources& map = m_mapResources[nType];
        map.RemoveAll();
        for (const auto& entry : other.m_mapResources[nType]) {
            int nValue = entry.value;
            previous.Lookup(entry.key, nValue);
            map[entry.key] = bSelection && nValue != 0 ? 1 : 0;
        }
    }
    m_mapCalendars.Copy(other.m_mapCalendars);
    m_bDirty = 1;
}

void CResourceFilter::SetMainKindFromRoles(int nMainType, int nRoleType, CResourceReference* pReference)
{
    const CMapResources& roles = m_mapResources[nRoleType];
    for (auto& entry : m_mapResources[nMainType]) {
        const int nRole = nMainType == typeResourceEmployee ? pReference->GetEmployeeRoleId(nMainType, entry.key)
                                                            : pReference->GetMachineRoleId(nMainType, entry.key);
        entry.value = roles.GetValue(nRole);
    }
}

void CResourceFilter::SetZeroMainKindFromTeams(int nMainType, CResourceReference* pReference)
{
    const CMapResources& teams = m_mapResources[typeResourceTeam];
    for (auto& entry : m_mapResources[nMainType]) {
        if (entry.value == 0)
            entry.value = teams.GetValue(pReference->GetTeamId(nMainType, entry.key));
    }
}

void CResourceFilter::AdjustToControlType(int nControlType, CResourceReference* pReference, const CResourceFilter& used)
{
    VELM_ASSERT(nControlType >= 0 && nControlType < nControlTypeCount);
    if (nControlType < 0 || nControlType >= nControlTypeCount)
        return;
    if (!IsResourceKindSelected()) {
        if (nControlType == nControlTypeEmployeeCapacity)
            pReference->AddKindToFilter(typeResourceEmployee, *this);
        else if (nControlType == nControlTypeMachineCapacity)
            pReference->AddKindToFilter(typeResourceMachine, *this);
        for (int nType = 0; nType < g_nPoolKindCount; ++nType)
            SelectAll(nType, g_nControlTypeSelection[nControlType][nType]);
        return;
    }
    if (nControlType != nControlTypeEmployeeCapacity && nControlType != nControlTypeMachineCapacity)
        return;
    const bool bEmployees = nControlType == nControlTypeEmployeeCapacity;
    const int nMainType = bEmployees ? typeResourceEmployee : typeResourceMachine;
    const int nRoleType = bEmployees ? typeResourceEmployeeRole : typeResourceMachineRole;
    const bool bRoles = HasSelection(nRoleType);
    const bool bMain = HasSelection(nMainType);
    const bool bTeams = HasSelection(typeResourceTeam);
    if (!bRoles) {
        // The roles the project uses become selected.
        for (const auto& entry : used.m_mapResources[nRoleType])
            m_mapResources[nRoleType][entry.key] = 1;
    }
    pReference->AddKindToFilter(nMainType, *this);
    if (bRoles)
        SetMainKindFromRoles(nMainType, nRoleType, pReference);
    if (bTeams)
        SetZeroMainKindFromTeams(nMainType, pReference);
    if (!bRoles && !bMain && !bTeams)
        SelectAll(nMainType, 1);
    m_bDirty = 1;
}

void CResourceFilter::SaveXML(const CXmlNode& element) const
{
    CTraceScope scope(u"CResourceFilter::SaveXML");
    for (int i = 0; i < 6; ++i)
        SetAttributBoolXML(element, g_strFlagNames[i], FlagOf(*this, i) != 0);
    const CXmlDocument document = element.GetOwnerDocument();
    m_mapCalendars.SaveXML(element.AppendChild(document.CreateElement(u"calendars")));
    for (int nType = 0; nType < g_nPoolKindCount; ++nType)
        m_mapResources[nType].SaveXML(element.AppendChild(document.CreateElement(FormatText(u"resources%d", nType))));
}

void CResourceFilter::LoadXML(const CXmlNode& element)
{
    for (int i = 0; i < 6; ++i)
        *FlagOf(*this, i) = GetAttributBoolXML(element, g_strFlagNames[i], false) ? 1 : 0;
    if (const CXmlNode calendars = element.SelectSingleNode(u"calendars"))
        m_mapCalendars.LoadXML(calendars);
    for (int nType = 0; nType < g_nPoolKindCount; ++nType) {
        if (const CXmlNode child = element.SelectSingleNode(FormatText(u"resources%d", nType)))
            m_mapResources[nType].LoadXML(child);
    }
    m_bDirty = 1;
}

void ArchiveStoreResourceFilter(CArchive& ar, const CResourceFilter& filter)
{
    for (int i = 0; i < 6; ++i)
        ar << qint32(FlagOf(filter, i));
    ArchiveStoreMapResources(ar, filter.m_mapCalendars);
    for (int nType = 0; nType < g_nPoolKindCount; ++nType)
        ArchiveStoreMapResources(ar, filter.m_mapResources[nType]);
}

void ArchiveLoadResourceFilter(CArchive& ar, CResourceFilter& filter, int nKindCount)
{
    for (int i = 0; i < 6; ++i) {
        qint32 nFlag = 0;
        ar >> nFlag;
        *FlagOf(filter, i) = nFlag;
    }
    ArchiveLoadMapResources(ar, filter.m_mapCalendars);
    for (int nType = 0; nType < std::clamp(nKindCount, 0, int(g_nPoolKindCount)); ++nType)
        ArchiveLoadMapResources(ar, filter.m_mapResources[nType]);
    filter.m_bDirty = 1;
}
