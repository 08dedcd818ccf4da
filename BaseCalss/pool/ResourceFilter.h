#pragma once

#include "BaseCalss/pool/MapResources.h"
#include "BaseCalss/pool/TypeResource.h"
#include "platform/MapPlus.h"
#include "platform/TypedPtrListPlus.h"

#include <QtGlobal>

class CArchive;
class CProgressPosition;
class CResourceReference;
class CShape;
class CXmlNode;

// A selection of pool records per resource kind (TYPERESOURCE 0-8) and of pool calendars:
// per kind a map record id -> selected value (0 listed but not selected, 1 selected). A kind
// restricts only while at least one of its entries is selected. Beside the maps: six display
// flags (the three cost flags choose which costs the cost evaluations count; problem resource
// and hide completed tasks are view switches; use resource makes the filter follow the
// resources the project uses), two kind levels that quantity and cost sums read, and per
// employee the first start and last finish of the tasks that use it.
//
// Views, saved views, dialogs, tools and the capacity engine each hold their own filter and
// copy them with operator=. The selection cache m_bHasSelection is the only derived state: every
// change of an entry sets m_bDirty and HasSelection recomputes all nine flags (O(entries)).
// The levels, the time maps and the shape list are neither saved nor compared.
class CResourceFilter
{
public:
    // Control types (view types) that AdjustToControlType knows: 0-19.
    static constexpr int nControlTypeCount = 20;

    CResourceFilter();
    ~CResourceFilter();
    CResourceFilter(const CResourceFilter&) = delete;
    CResourceFilter& operator=(const CResourceFilter& other);

    // Levels 2 and 5, the cost flags, problem resource and hide completed off, use resource
    // on, the calendar map and the nine kind maps emptied. Time maps, shape list and sorted
    // lists stay.
    void Reset();

    // Entries.
    // Lists the calendar with 1 unless it is listed already.
    void AddCalendar(int nId);
    // Lists the id with nValue unless it is listed already.
    void AddResource(int nType, int nId, int nValue);
    // Lists every item of the kind in the pool with 1 (the kind's map is emptied first).
    void AddAllOfKind(int nType, CResourceReference* pReference);
    // Sets every entry of the kind to nValue.
    void SelectAll(int nType, int nValue);
    // For each kind, sets every id the other filter lists to nValue here (adding it); calendars
    // are not touched.
    void SetAllFrom(const CResourceFilter& other, int nValue);
    CMapResources& GetMapResources(int nType) { return m_mapResources[nType]; }
    const CMapResources& GetMapResources(int nType) const { return m_mapResources[nType]; }
    CMapResources& GetMapCalendars() { return m_mapCalendars; }
    const CMapResources& GetMapCalendars() const { return m_mapCalendars; }
    // Marks the selection cache stale after a direct change of a kind's map.
    void SetDirty() { m_bDirty = 1; }

    // Queries.
    bool HasSelection(int nType) const;
    // The entry's value; 0 when not listed.
    int IsSelected(int nType, int nId) const;
    // HasSelection of a kind 0-5 / of a kind 6-8.
    bool IsResourceKindSelected() const;
    bool IsProjectKindSelected() const;
    // Problem resource or hide completed tasks on, or any kind with a selection.
    bool IsActive() const;
    // Whether the resource passes: selected itself in a restricting kind, or (employees and
    // machines) its role or team selected in a restricting role or team kind.
    bool IsResourceInFilter(CResourceReference* pReference, int nType, int nId) const;
    // Whether, for a kind or the calendars, the two maps differ in size or an id of the first
    // is missing in the second (values are not compared).
    static bool HasDifferentEntries(const CResourceFilter& first, const CResourceFilter& second);
    // The use-finish entry rounded up to whole days; 0 when the id has none.
    qint64 GetUseDays(int nType, int nId) const;
    // What the tasks report for an employee they use: the start entry falls to tStart, the
    // finish entry rises to tFinish (entries are added when missing).
    void AddUseTimes(int nType, int nId, qint64 tStart, qint64 tFinish);
    qint64 GetUseStart(int nType, int nId) const;

    // Pool-driven operations.
    // Reset, all teams, employees and machines with what they reference, then teams,
    // employees and machines unselected (roles and calendars stay selected).
    void InitFromReference(CResourceReference* pReference, CProgressPosition* pProgress, int nEnd);
    // Lists with 1 what the listed employees, machines and teams reference: their teams and
    // roles, and the calendars (with shift-cycle calendars) of persons and teams. Already listed
    // ids keep their values. A given progress bar sweeps from its position toward nEnd per pass.
    void AddReferencedEntries(CResourceReference* pReference, CProgressPosition* pProgress, int nEnd);
    // Selects every member of each pool group that holds a selected entry of the kind.
    void SelectWholeGroups(int nType, CResourceReference* pReference);
    // Employees (2) and machines (5): lists each entry's role and team with the entry's value
    // (a listed role lends its value to the team step); listed roles and teams keep theirs.
    void PropagateToRolesAndTeams(int nType, CResourceReference* pReference);
    // Every listed id whose record exists in the pool gets 0; others keep their value.
    void UnselectPoolResources(CResourceReference* pReference);
    void UnselectPoolCalendars(CResourceReference* pReference);
    // Removes every listed id above 0 whose record or calendar the pool no longer has;
    // returns how many were removed.
    int RemoveMissing(CResourceReference* pReference);

    // Tree-driven operations, given the resources the tree uses as a filter (what the tree
    // nodes add to a fresh filter).
    // With use resource on: when forced or when the entries differ, the used resources with
    // what they reference are merged in (MergeFrom). When forced, ids whose records the pool
    // no longer has are removed.
    void UpdateUsedResources(CResourceFilter& used, CResourceReference* pReference, bool bForce);
    // Rebuilds each kind from the other's ids: an id keeps this filter's value (the other's
    // when new here) while the kind had a selection, else 0; ids only this filter listed are
    // dropped. The calendars become a copy of the other's.
    void MergeFrom(const CResourceFilter& other);
    // The defaults of a view type (0-19). Without a selection of kinds 0-5 every kind is set
    // from the view's table (employee and machine capacity first list all employees or
    // machines); otherwise only employee (12) and machine capacity (13) adjust their members
    // to the selected roles and teams. used: the resources the project uses.
    void AdjustToControlType(int nControlType, CResourceReference* pReference, const CResourceFilter& used);

    // The same operations on the project tree (model/ResourceFilterShape.cpp).
    // Adds the resources of the shape (and, in pool mode 1, of the other loaded portfolio
    // projects that matched the pool) and, for employees and machines, whole groups.
    void CollectUsedResources(const CShape* pShape, int nType);
    // UpdateUsedResources with the resources the shape uses.
    void UpdateUsedResources(const CShape* pShape, bool bForce);
    // The use times of the employees from the tasks below the shape.
    void CollectEmployeeTimes(const CShape* pShape);
    // AdjustToControlType with the resources the root uses and the root's pool.
    void AdjustToControlType(int nControlType, const CShape* pRoot);

    // XML form: six boolean attributes on the element, then the children "calendars" and
    // "resources0" ... "resources8" with their maps. Loading reads absent flags as false and
    // leaves the map of an absent child unchanged.
    void SaveXML(const CXmlNode& element) const;
    void LoadXML(const CXmlNode& element);

    int m_typeLabourLevel = typeResourceEmployee;
    int m_typeMachineLevel = typeResourceMachine;
    // Tree nodes kept with the filter by its users: never filled here, emptied whenever an
    // entry's value changes, copied on assignment. Not owned.
    CTypedPtrListPlus<CShape*> m_listShapes;
    mutable int m_bDirty = 1;
    mutable int m_bHasSelection[g_nPoolKindCount] = {};
    CMapPlus<int, qint64> m_mapUseStart[g_nPoolKindCount];
    CMapPlus<int, qint64> m_mapUseFinish[g_nPoolKindCount];
    int m_bExtraCost = 0;
    int m_bPaymentCost = 0;
    int m_bLatePaymentCost = 0;
    int m_bProblemResource = 0;
    int m_bUseResource = 1;
    int m_bHideTaskCompleted = 0;
    CMapResources m_mapCalendars;
    CMapResources m_mapResources[g_nPoolKindCount];

private:
    void RefreshSelection() const;
    void AddCalendarCycles(const QString& strCycles);
    // The same from a team's or person's stored cycle list (any year).
    void AddCalendarCycles(const CXmlNode& node);
    void AddCycleCalendars(const class CMapPeriods& cycles);
    void SetMainKindFromRoles(int nMainType, int nRoleType, CResourceReference* pReference);
    void SetZeroMainKindFromTeams(int nMainType, CResourceReference* pReference);
};

// Binary form: the six flags as int32 (extra cost, payment cost, late payment cost, problem
// resource, use resource, hide completed tasks), the calendar map, the kind maps 0-8.
void ArchiveStoreResourceFilter(CArchive& ar, const CResourceFilter& filter);
// Reads that form with nKindCount kind maps (9; saved views of older files hold 8) into the
// filter; a truncated form throws CArchiveException.
void ArchiveLoadResourceFilter(CArchive& ar, CResourceFilter& filter, int nKindCount = g_nPoolKindCount);
