#pragma once

#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtualsArray.h"

#include <QMap>
#include <QString>
#include <QtGlobal>

class CArchive;
class CCalendar;
class CResourceReference;
class CTask;
class CXmlNode;

// Which of effort, duration and utilisation stays fixed when another one changes. Values
// of 3 and up take part in no recomputation.
enum TYPEFIXED {
    typeFixedDuration = 0,        // effort changes adapt utilisations; duration changes adapt volumes
    typeFixedLabourIntensity = 1, // duration changes adapt utilisations; effort changes the duration
    typeFixedAll = 2,             // both adapt utilisations
};

// How the extra cost of a task is applied.
enum TYPEEXTRACOST {
    typeExtraCostFix = 0,
    typeExtraCostDuration = 1,        // per hour of duration
    typeExtraCostLabourIntensity = 2, // per hour of labour intensity
    typeExtraCostPhysicalVolume = 3,  // per unit of physical volume
};

// Employee-role id -> the task's employees having that role (sorted by id, not owned).
// Ordered by role id so that every walk over the groups is deterministic.
using CMapRoleVirtuals = QMap<int, CResourceVirtuals*>;

// The resource record every task embeds: the work of the task (physical quantity and norm,
// labour intensity = effort seconds, duration = working seconds), its extra cost and
// payment, the fixing rule (TYPEFIXED), the dynamic-redistribution switch and six
// assignment lists indexed by TYPERESOURCE 0-5 (employee role, team, employee, material,
// machine role, machine). The record never points back to its task: operations that need
// the pool, the task calendar or the task's times get them as arguments. Times are model
// seconds (UTC); the step is the project's time step in seconds.
//
// Effort and duration follow the leading personnel list: the first non-empty of
// employees, teams, employee roles. The record owns every assignment of its six lists.
class CResource
{
public:
    CResource();
    ~CResource();
    CResource(const CResource&) = delete;
    CResource& operator=(const CResource&) = delete;

    // --- record, copy, comparison, archive, XML (Resource.cpp) ---
    // The list of a kind to read; a record without assignments allocates nothing.
    const CResourceVirtuals& GetResourceVirtuals(int nType) const { return m_arrVirtuals[nType]; }
    // The list of a kind to change (the record's lists are made on the first change).
    CResourceVirtuals& EditResourceVirtuals(int nType) { return m_arrVirtuals.Edit(nType); }
    CResourceVirtual* FindResourceVirtual(int nType, int nId) const;
    // Whether no list holds an assignment.
    bool IsEmpty() const;
    // Deletes every assignment of the six lists.
    void RemoveAllVirtuals();

    // Copies every field (archive reserve included) and deep copies of the six lists.
    void Copy(const CResource& other);
    // Metric (case-sensitive), every scalar field (doubles exactly) and the six lists.
    bool IsEqual(const CResource& other) const;

    // The record's binary form inside the task record of the project archive; loading
    // reads by ar.GetSchema(), fields absent there keep their values.
    void StoreArchive(CArchive& ar) const;
    void LoadArchive(CArchive& ar);

    // Appends the "resource" element to the task element. nHorizon (seconds) limits the
    // planned time sheets of employees with open volume; 0 writes none.
    void SaveXML(const CXmlNode& taskElement, CResourceReference* pReference, const CTask* pTask,
                 qint64 nHorizon) const;
    // Reads a "resource" element into this (new) record.
    void LoadXML(const CXmlNode& element);

    // The sum over employee assignments whose utilisation add is exactly 0 of the volume
    // of a substitute, else the volume compensator ("labour_intensity_compensator").
    qint64 GetLabourIntensityCompensator() const;

    // Field accessors.
    const QString& GetPhysicalMetric() const { return m_strPhysicalMetric; }
    void SetPhysicalMetric(const QString& strMetric) { m_strPhysicalMetric = strMetric; }
    double GetPhysicalNorm() const { return m_dPhysicalNorm; }
    void SetPhysicalNorm(double dNorm) { m_dPhysicalNorm = dNorm; }
    double GetPhysicalVolume() const { return m_dPhysicalVolume; }
    void SetPhysicalVolume(double dVolume) { m_dPhysicalVolume = dVolume; }
    qint64 GetLabourIntensity() const { return m_nLabourIntensity; }
    void SetLabourIntensity(qint64 nLabourIntensity) { m_nLabourIntensity = nLabourIntensity; }
    qint64 GetDuration() const { return m_nDuration; }
    void SetDuration(qint64 nDuration) { m_nDuration = nDuration; }
    double GetExtraCost() const { return m_dExtraCost; }
    void SetExtraCost(double dCost) { m_dExtraCost = dCost; }
    int GetTypeExtraCost() const { return m_nTypeExtraCost; }
    void SetTypeExtraCost(int nType) { m_nTypeExtraCost = nType; }
    double GetPaymentCost() const { return m_dPaymentCost; }
    void SetPaymentCost(double dCost) { m_dPaymentCost = dCost; }
    qint64 GetPaymentDelay() const { return m_nPaymentDelay; }
    void SetPaymentDelay(qint64 nDelay) { m_nPaymentDelay = nDelay; }
    qint64 GetPaymentDate() const { return m_tPaymentDate; }
    void SetPaymentDate(qint64 tDate) { m_tPaymentDate = tDate; }
    int GetArchiveReserve() const { return m_nArchiveReserve; }
    int GetTypeFixed() const { return m_nTypeFixed; }
    void SetTypeFixed(int nTypeFixed) { m_nTypeFixed = nTypeFixed; }
    int GetRedistributionDynamic() const { return m_nRedistributionDynamic; }
    void SetRedistributionDynamic(int nFlag) { m_nRedistributionDynamic = nFlag; }

    // The leading personnel kind: the first non-empty of employees, teams, employee roles;
    // -1 when all three are empty.
    int GetLeadingType() const;
    // The first non-empty of employees and teams; -1 when both are empty.
    int GetCalendarType() const;

    // --- durations, effort and calendars (ResourceDuration.cpp) ---
    // Mode 1: effort from the assignments; mode 0: effort from the physical quantity, then
    // spread. Other modes do nothing.
    void UpdateLabourIntensity(int nMode, qint64 nStep);
    // Spreads the effort over the leading personnel list by capacity weight.
    void DistributeLabourIntensity(qint64 nStep);
    // Duration = the longest assignment duration of the leading personnel list.
    void UpdateDurationFromVirtuals(qint64 nStep);
    // The task's span changed: duration = working time of the span, assignments follow by
    // the fixed type.
    void RebuildDuration(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 tStart, qint64 tFinish,
                         qint64 nStep, int bDynamic);
    // The duration field was set: the assignments follow by the fixed type. Returns true.
    bool ApplyDuration(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 tStart, qint64 nStep,
                       int bDynamic);
    // Employee shortfalls by absences in [tStart, tFinish) and the volumes of substitutes.
    void RebuildVirtualVolumes(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 tStart,
                               qint64 tFinish);
    // Where dFraction of the work begun at tStart ends, over the employee (else team)
    // calendars; without both on the task calendar with the duration.
    qint64 GetFinishTime(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 tStart,
                         int bPrimaryStart, qint64 nStep, int bDynamic, int bNoCheck, double dFraction);
    // Where dFraction of the work ending at tFinish must start (the mirror image).
    qint64 GetStartTime(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 tFinish,
                        int bPrimaryStart, qint64 nStep, int bDynamic, int nCheck, double dFraction);
    // Start of a working day at t over the resources' calendars: the latest (bEarliest 0)
    // or the earliest (1) of them.
    qint64 GetPrimaryStartTime(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 t, int bEarliest);
    // The earliest next working instant at or after t.
    qint64 GetCalendarStartTime(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 t);
    // The latest end of work at or before t.
    qint64 GetCalendarFinishTime(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 t);
    // The smallest working time between the two times, rounded up to the step.
    qint64 GetCalendarDuration(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 tFrom, qint64 tTo,
                               qint64 nStep);

    // --- dynamic redistribution (ResourceRedistribution.cpp) ---
    // Moves work between the employees of each employee role so that they finish
    // (nDirection 0, t the task start) or start (1, t the task finish) together.
    void RedistributionDynamic(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 t, int nDirection,
                               qint64 nStep);
    // Fills the map with the role groups of the employee assignments (lists sorted by id,
    // not owning); the caller deletes the lists (DeleteRoleGroups).
    void GroupEmployeesByRole(CMapRoleVirtuals& mapGroups, CResourceReference* pReference) const;
    static void DeleteRoleGroups(CMapRoleVirtuals& mapGroups);
    // Divides each role group's summed volume anew in proportion to efficiency x
    // utilisation, in whole seconds, carrying the remainder.
    void RedistributeRoleVolumes(CResourceReference* pReference);
    void DistributeRoleVolumes(CResourceReference* pReference) { RedistributeRoleVolumes(pReference); }

    // The resource's calendar for the task (the pool's lookup); null when the pool has none.
    static CCalendar* GetVirtualCalendar(CResourceReference* pReference, int nCalendarId, int bPrimary, int nType,
                                         int nId);
    // The task calendar looked up by id in the pool's calendar table; null when absent.
    static CCalendar* GetTaskCalendar(CResourceReference* pReference, int nCalendarId);

    QString m_strPhysicalMetric;
    double m_dPhysicalNorm = 0.0;   // effort seconds per unit of the metric
    double m_dPhysicalVolume = 0.0; // units of the metric
    qint64 m_nLabourIntensity = 0;  // effort seconds
    qint64 m_nDuration = 0;         // working seconds
    double m_dExtraCost = 0.0;
    double m_dPaymentCost = 0.0;
    qint64 m_nPaymentDelay = 0; // seconds after the finish
    qint64 m_tPaymentDate = 0;  // model time, kept for a completed task
    int m_nTypeExtraCost = typeExtraCostFix;
    int m_nArchiveReserve = 0; // carried unchanged
    int m_nTypeFixed = typeFixedDuration;
    int m_nRedistributionDynamic = 0;
    CResourceVirtualsArray m_arrVirtuals;

    // --- rescost ---
    // Costs, balances and resource queries (ResourceCostCalc.cpp). Read-only. A filter of
    // null lets everything pass; a null pool gives no rates and no role or team lookups.
    // Rates are the pool's base cost per hour times the coefficient in force.

    // Appends cost items (from, to, cost) for the task: personnel of the leading list (one
    // item per stretch between cost-coefficient changes, or one item priced at the task
    // start with bSplit when no coefficient changes inside the task), machines (else machine
    // roles) over the task's work curve, materials by their calculation type and the extra
    // cost by its basis.
    void GetPeriodCosts(class CPeriodCosts& list, CResourceReference* pReference, const CTask* pTask,
                        const class CResourceFilter* pFilter, int bSplit) const;
    // The cost of one resource (kind, id) on the task: a filter selecting only it.
    double GetCost(CResourceReference* pReference, const CTask* pTask, int nType, int nId) const;
    // The summed material amounts (each by its calculation type); each amount is also
    // inserted at t into the list when one is given.
    double GetMaterialCosts(class CResourceAmounts* pAmounts, qint64 t, const class CResourceFilter* pFilter) const;
    // Seconds of work: the leading personnel list's volumes plus duration-based volumes of
    // the selected machine roles (quantity x utilisation) and machines (utilisation).
    qint64 GetWorkVolume(CResourceReference* pReference, const class CResourceFilter* pFilter) const;
    qint64 GetFilterVolume(CResourceReference* pReference, const class CResourceFilter* pFilter) const
    {
        return GetWorkVolume(pReference, pFilter);
    }
    // Mean utilisation of the passing personnel and machine assignments; 1.0 without any.
    double GetMeanUtilization(CResourceReference* pReference, const class CResourceFilter* pFilter) const;
    // Assigned minus demanded volume (employees against teams or roles; machines against
    // machine roles), substitutes left out, in the project's effort unit; 0.0 when nothing
    // is demanded or the two differ by less than 60 seconds. nValue is the task slot's
    // argument and does not change the answer.
    double GetEmployeeBalance(const CTask* pTask, const class CResourceFilter* pFilter, int nValue = 0) const;
    double GetMachineBalance(const CTask* pTask, const class CResourceFilter* pFilter) const;
    // Volume of the employees having the role minus the role assignment's volume (seconds).
    qint64 GetRoleBalance(CResourceReference* pReference, int nRoleId) const;
    // (machines of the machine role - the role's quantity) x the role's utilisation; a role
    // that is not assigned counts with utilisation 1.0 and quantity 0.
    double GetMachineRoleBalance(CResourceReference* pReference, int nMachineRoleId) const;
    // Whether an assigned employee's role (kind 0), an employee's or machine's team (1) or a
    // machine's machine role (4) is selected in the filter.
    bool IsFilterIntersect(CResourceReference* pReference, int nType, const class CResourceFilter& filter) const;
    // Appends the employee roles, teams, employees and machine roles not yet in the list.
    void CollectResources(class CResourceCandidates& list, CResourceReference* pReference) const;

    // Load curves (ResourceLoad.cpp), added into the caller's curve over the task's
    // [tStart, tFinish) on the task calendar nCalendarId (bPrimary: it governs the
    // resources too). bEndAtFinish lets every assignment work up to the task finish.
    // Demand of the assignments that pass the filter times dFactor; bCost leaves the
    // employees' efficiency out.
    void GetQuantitys(class CResourceQuantitys& curve, CResourceReference* pReference, int nCalendarId, int bPrimary,
                      qint64 tStart, qint64 tFinish, qint64 nStep, double dFactor, int bCost,
                      const class CResourceFilter* pFilter, int bEndAtFinish = 0) const;
    // How many employees (else teams) work at each moment; the task calendar without both.
    void GetWorkQuantitys(class CResourceQuantitys& curve, CResourceReference* pReference, int nCalendarId,
                          int bPrimary, qint64 tStart, qint64 tFinish, qint64 nStep, int bEndAtFinish = 0) const;
    // The confirmed time sheets of the passing teams or employees, each at 1.
    void GetTimeSheetQuantitys(class CResourceQuantitys& curve, CResourceReference* pReference,
                               const class CResourceFilter* pFilter) const;
    void GetBookedQuantitys(class CResourceQuantitys& curve, CResourceReference* pReference,
                            const class CResourceFilter* pFilter) const
    {
        GetTimeSheetQuantitys(curve, pReference, pFilter);
    }
    // --- end of rescost ---

    // --- assign ---
    // Creating, changing and removing assignments; the other assignments of the kind are
    // re-balanced by the fixed type so that effort, duration and utilisations stay
    // consistent (ResourceAssign.cpp). Effort and duration themselves are the caller's to
    // recompute afterwards (UpdateLabourIntensity, UpdateDurationFromVirtuals).

    // Results of CheckResourceVirtual.
    enum ECheckVolume {
        checkVolumeFine = 0,
        checkVolumeBeyondDuration = 1, // does not fit the duration at full utilisation
        checkVolumeBeyondEffort = 2,   // exceeds the task's effort
        checkVolumeZero = 3,           // zero (or negative) where work is demanded
    };
    // Property codes of ChangeResourceVirtual.
    enum EVirtualProperty {
        propertyQuantity = 0,         // nValue
        propertyProductivity = 1,     // dValue
        propertyEfficiency = 2,       // nValue, percent
        propertyUtilization = 3,      // dValue, percent
        propertyCalendarDisables = 4, // strText, date ranges
        propertyVolume = 5,           // dValue, effort units of the project
        propertyTypeCalculate = 6,    // strText, display text
        propertyAmount = 7,           // dValue
        propertyNotes = 8,            // strText
        propertyOwner = 9,            // nFlag
    };

    // A new assignment of resource nId of kind nType with its values sized by the fixed
    // type; it may change the other assignments of the kind. The caller appends it to the
    // list. bSubstitution lets a new employee stand in for an absent colleague of its role;
    // bRoleShare scales an employee's per-head share of its role by its efficiency.
    CResourceVirtual* NewResourceVirtual(int nType, int nId, CResourceReference* pReference, int bSubstitution,
                                         int bRoleShare);
    // Sets one property of pVirtual (kind nType) and re-balances the kind. listIds holds
    // the ids of the assignments the user has edited (they keep their values). A refused
    // edit shows its message as a warning, changes nothing and returns false.
    bool ChangeResourceVirtual(int nType, int nProperty, CResourceVirtual* pVirtual, const QList<int>& listIds,
                               quint32 nValue, double dValue, int nFlag, const QString& strText, CTask* pTask);
    // Whether dValue effort units (nUnitSeconds each) fit pVirtual: an ECheckVolume.
    int CheckResourceVirtual(int nType, const CResourceVirtual* pVirtual, double dValue, qint64 nUnitSeconds) const;
    // After an assignment of kind nType was removed.
    void RebalanceAfterRemove(int nType);

    // Spreads nAmount over the list by capacity weight, reserving dExtraWeight for a new
    // assignment, carrying the rounding remainder; returns that new assignment's share.
    qint64 DistributeVolume(CResourceVirtuals& list, qint64 nAmount, int nType, double dExtraWeight);
    // Teams (1) or employees (2): the effort spread over the duration by productivity or
    // efficiency, a new assignment of weight dExtraWeight included; its volume and
    // utilisation are returned.
    void DistributeByWeight(int nType, double dExtraWeight, qint64& nVolume, double& dUtilization);
    // The changed assignment's utilisation follows its volume; the effort left over by the
    // held assignments is shared evenly by the others.
    void DistributeRemainingEvenly(int nType, CResourceVirtual* pVirtual, const QList<int>& listIds);
    // --- end of assign ---
};
