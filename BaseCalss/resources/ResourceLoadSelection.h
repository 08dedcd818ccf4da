#pragma once

#include <QtGlobal>

#include <vector>

class CCalendar;
class CResource;
class CResourceVirtual;
struct SQuantityPoint;
class CResourceFilter;
class CResourceQuantitys;
class CResourceReference;

// Which assignments a load curve or a cost of a task's resource record takes: those a
// resource filter lets pass (everything without a filter), or exactly one resource (kind,
// id) as a filter selecting only that resource would, without building one per assignment.
// The personnel and machine levels say from which kinds the curves start (2 and 5 unless a
// filter says otherwise). Holds pointers only; the filter and the pool must outlive it.
class CResourceLoadSelection
{
public:
    CResourceLoadSelection(const CResourceFilter* pFilter, CResourceReference* pReference);
    // Only the resource (nType, nId); the pool answers roles and teams.
    CResourceLoadSelection(int nType, int nId, CResourceReference* pReference);

    int GetLabourLevel() const;
    int GetMachineLevel() const;
    // Whether the kind has a selected entry (always without a filter).
    bool HasSelection(int nType) const;
    // Whether the id is selected itself in the kind (always without a filter).
    bool IsSelected(int nType, int nId) const;
    // Whether the assignment passes: selected itself, or an employee or machine through its
    // selected role or team (CResourceFilter::IsResourceInFilter).
    bool Passes(int nType, int nId) const;

private:
    const CResourceFilter* m_pFilter = nullptr;
    CResourceReference* m_pReference = nullptr;
    bool m_bSingle = false;
    int m_nType = -1;
    int m_nId = 0;
};

// The demand curve of the record (CResource::GetQuantitys) under a selection.
void AddResourceDemand(const CResource& resource, CResourceQuantitys& curve, CResourceReference* pReference,
                       int nCalendarId, int bPrimary, qint64 tStart, qint64 tFinish, qint64 nStep, double dFactor,
                       int bCost, const CResourceLoadSelection& selection, int bEndAtFinish);
// False when AddResourceDemand adds nothing under the selection, whatever the times: the
// personnel and machine lists it reads hold no assignment that the selection lets pass.
bool MayAddResourceDemand(const CResource& resource, const CResourceLoadSelection& selection);

// AddResourceDemand into points in time order instead of a linked curve, for one record and
// selection over many spans: the same points with the same values, bit for bit. Serves a
// record without machine demand whose personnel demand is that of teams or employees on
// calendars of their own, none with time sheets or substituting (IsServed).
class CResourceDemandPoints
{
public:
    CResourceDemandPoints(const CResource& resource, CResourceReference* pReference, int nCalendarId, int bPrimary,
                          qint64 nStep, const CResourceLoadSelection& selection);
    bool IsServed() const { return m_bServed; }
    // AddResourceDemand(resource, curve, ..., tStart, tFinish, nStep, dFactor, bCost,
    // selection, bEndAtFinish) with the points as the curve.
    void Add(std::vector<SQuantityPoint>& points, qint64 tStart, qint64 tFinish, double dFactor, int bCost,
             int bEndAtFinish) const;

private:
    struct SAssignment {
        const CResourceVirtual* pVirtual;
        CCalendar* pCalendar;
        qint64 nWork; // working seconds of its volume, rounded up to the step
    };
    CResourceReference* m_pReference;
    int m_nCalendarId;
    int m_bPrimary;
    qint64 m_nStep;
    bool m_bServed = false;
    int m_nType = -1; // the personnel kind the demand comes from (-1 none)
    std::vector<SAssignment> m_assignments;
};
