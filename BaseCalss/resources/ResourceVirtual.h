#pragma once

#include "BaseCalss/calendar/Periods.h"

#include <QString>
#include <QtGlobal>

class CArchive;

// Basis of a material's cost. 4 (the default of a new assignment) and any other value
// count as a fixed amount.
enum TYPECALCULATE {
    typeCalculateFix = 0,
    typeCalculateDuration = 1,        // per hour of the task's duration
    typeCalculateLabourIntensity = 2, // per hour of the task's labour intensity
    typeCalculatePhysicalVolume = 3,  // per unit of the task's physical volume
    typeCalculateDefault = 4,
};

// One assignment of a pool resource (kind and id) to a task: how much of it the task
// demands and how much work it does there. The kind is not stored: it is the index of the
// CResourceVirtuals list of the task's CResource that holds the assignment.
// Volumes are seconds of work; utilisations are shares of the resource's working time
// (1.0 = full time). The assignment is owned by the list that holds it.
class CResourceVirtual
{
public:
    explicit CResourceVirtual(int nId);
    ~CResourceVirtual() = default;
    CResourceVirtual(const CResourceVirtual&) = delete;
    CResourceVirtual& operator=(const CResourceVirtual&) = delete;

    // Copies every field, periods and texts included.
    void Copy(const CResourceVirtual& other);
    // Every field equal (doubles exactly, texts case-sensitive, both period lists).
    bool IsEqual(const CResourceVirtual& other) const;

    // One assignment of the task record's archive form; LoadArchive reads by the archive's
    // schema, fields absent there keep their values.
    void StoreArchive(CArchive& ar) const;
    void LoadArchive(CArchive& ar);

    int GetId() const { return m_nId; }
    void SetId(int nId) { m_nId = nId; }
    quint32 GetQuantity() const { return m_nQuantity; }
    void SetQuantity(quint32 nQuantity) { m_nQuantity = nQuantity; }
    double GetUtilization() const { return m_dUtilization; }
    void SetUtilization(double dUtilization) { m_dUtilization = dUtilization; }
    double GetUtilizationAdd() const { return m_dUtilizationAdd; }
    void SetUtilizationAdd(double dUtilizationAdd) { m_dUtilizationAdd = dUtilizationAdd; }
    qint64 GetVolume() const { return m_nVolume; }
    // Sets the volume, and the open volume with it while there are no time sheets (with
    // time sheets the open volume belongs to the time-sheet processing).
    void SetVolume(qint64 nVolume);
    double GetProductivity() const { return m_dProductivity; }
    void SetProductivity(double dProductivity) { m_dProductivity = dProductivity; }
    double GetEfficiency() const { return m_dEfficiency; }
    void SetEfficiency(double dEfficiency) { m_dEfficiency = dEfficiency; }
    int GetOwner() const { return m_nOwner; }
    void SetOwner(int nOwner) { m_nOwner = nOwner; }
    int GetTypeCalculate() const { return m_nTypeCalculate; }
    void SetTypeCalculate(int nTypeCalculate) { m_nTypeCalculate = nTypeCalculate; }
    double GetAmount() const { return m_dAmount; }
    void SetAmount(double dAmount) { m_dAmount = dAmount; }
    CPeriods& GetCalendarDisables() { return m_periodsCalendarDisables; }
    const CPeriods& GetCalendarDisables() const { return m_periodsCalendarDisables; }
    CPeriods& GetTimeSheets() { return m_periodsTimeSheets; }
    const CPeriods& GetTimeSheets() const { return m_periodsTimeSheets; }
    bool HasTimeSheets() const { return !m_periodsTimeSheets.IsEmpty(); }
    const QString& GetTimeSheetNotes() const { return m_strTimeSheetNotes; }
    void SetTimeSheetNotes(const QString& strNotes) { m_strTimeSheetNotes = strNotes; }
    qint64 GetVolumeOpen() const { return m_nVolumeOpen; }
    void SetVolumeOpen(qint64 nVolumeOpen) { m_nVolumeOpen = nVolumeOpen; }
    const QString& GetNotes() const { return m_strNotes; }
    void SetNotes(const QString& strNotes) { m_strNotes = strNotes; }
    qint64 GetVolumeCompensator() const { return m_nVolumeCompensator; }
    void SetVolumeCompensator(qint64 nVolume) { m_nVolumeCompensator = nVolume; }
    int GetSubstitutionId() const { return m_nSubstitutionId; }
    void SetSubstitutionId(int nId) { m_nSubstitutionId = nId; }
    bool IsSubstitute() const { return m_nSubstitutionId != 0; }

    // The per-kind factor: quantity for employee and machine roles, productivity for teams,
    // efficiency for employees, 1 for machines, 0 for materials.
    double GetFactor(int nType) const;
    // The capacity weight used wherever work is spread or a rate is needed: roles quantity
    // x utilisation, teams productivity x utilisation, employees utilisation x efficiency,
    // machines utilisation, materials 0.
    double GetCapacityWeight(int nType) const;
    // Total length of the confirmed (value 1) time-sheet periods, seconds.
    qint64 GetTimeSheetDuration() const;
    // Whether the duration comes from the booked time sheets (time sheets, nothing open).
    bool IsBookedOut() const { return HasTimeSheets() && m_nVolumeOpen == 0; }
    // Working seconds this assignment needs for its volume (kinds 0-2 only), rounded up to a
    // multiple of nStep; 0 when volume, utilisation or the per-kind factor is 0.
    qint64 GetDuration(int nType, qint64 nStep) const;
    // The same for an employee without the rounding to the step.
    qint64 GetEmployeeDuration() const;

    int m_nId;
    quint32 m_nQuantity = 0;
    double m_dUtilization = 0.0;
    double m_dUtilizationAdd = 0.0;
    qint64 m_nVolume = 0;
    double m_dProductivity = 0.0;
    double m_dEfficiency = 0.0;
    int m_nOwner = 0;
    int m_nTypeCalculate = typeCalculateDefault;
    double m_dAmount = 0.0;
    CPeriods m_periodsCalendarDisables;
    CPeriods m_periodsTimeSheets; // value = confirmation (1 confirmed)
    QString m_strTimeSheetNotes;
    qint64 m_nVolumeOpen = 0;
    QString m_strNotes;
    qint64 m_nVolumeCompensator = 0; // 0 or negative: shortfall by absences
    int m_nSubstitutionId = 0;       // employee assignment this one stands in for; 0 none

    // --- rescost ---
    // Adds this assignment's (kind nType) working time on the task as a curve of 1 and 0:
    // from the next working instant at or after tStart outside its calendar disables, for
    // nDuration working seconds, on the task's calendar when the task's calendar is primary,
    // else on the resource's own; the calendars come from pReference, the task's pool when
    // it is null (ResourceLoad.cpp).
    void BuildWorkQuantitys(class CResourceQuantitys& curve, int nType, const class CTask* pTask, qint64 tStart,
                            qint64 nDuration, class CResourceReference* pReference = nullptr) const;
    // --- end of rescost ---

    // --- assign ---
    // Grows or cuts the booked time sheets (value 1) so that they add up to nTarget
    // seconds: new periods follow the employee's working time on the task after the latest
    // period; a smaller target shortens or deletes the latest periods (ResourceUpkeep.cpp).
    void SetBookedTime(const class CTask* pTask, qint64 nTarget);
    // --- end of assign ---
};

// Frees one assignment after the caller has unlinked it from its list.
void DeleteAssignmentRecord(CResourceVirtual* pVirtual);
