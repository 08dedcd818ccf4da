// Load curves of a task's resource record: the demand it asks of the selected resources,
// how many of its people work at each moment and what they booked. Each assignment is laid
// out in a curve of its own on its calendar, which is then merged into the caller's curve
// (O(points) per assignment).
#include "BaseCalss/resources/Resource.h"

#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/resources/ResourceLoadSelection.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/calendar/WorkingTimePoints.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceWorkTime.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskMoveClasses.h"
#include "foundation/NumberText.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <vector>

namespace
{

// Merges a curve built for one assignment into the caller's curve, from the caller's first
// point at or after the assignment's first (CResourceQuantitys::FindFirstAtOrAfter: pieces
// laid one after another, like the chunks of a spread demand, cost their own points, not the
// walk over the pieces before them).
void MergeCurve(CResourceQuantitys& curve, const CResourceQuantitys& own, double dFactor = 1.0)
{
    if (own.IsEmpty())
        return;
    const qint64 t = own.GetFirst()->m_nTime;
    curve.Add(curve.FindFirstAtOrAfter(t), own.GetFirst(), dFactor, t, LLONG_MAX);
}

// Whether merging the curve into an empty one gives its points back unchanged: times
// strictly ascending (and short of the end of time), no negative zero (0 + -0 is +0).
bool MergesAsItIs(const CResourceQuantitys& curve)
{
    const CResourceQuantity* pPrevious = nullptr;
    for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext) {
        if ((pPrevious && p->m_nTime <= pPrevious->m_nTime) || p->m_nTime == LLONG_MAX ||
            (p->m_dValue == 0.0 && std::signbit(p->m_dValue)))
            return false;
        pPrevious = p;
    }
    return true;
}

// Appends [x, e) at dRate to a curve built in time order; a piece starting where the curve's
// last point lies raises that point.
void AppendPiece(CResourceQuantitys& curve, qint64 x, qint64 e, double dRate)
{
    if (x >= e)
        return;
    CResourceQuantity* pLast = curve.GetLast();
    if (pLast && pLast->m_nTime >= x)
        pLast->m_dValue += dRate;
    else
        curve.AddTail(x, dRate);
    if (curve.GetLast()->m_nTime < e)
        curve.AddTail(e, 0);
}

// The working time of [tFrom, tTo) outside the disabled periods at dRate, appended to a
// curve built in time order. Without a calendar the resource works around the clock.
void AppendWorkingTime(CCalendar* pCalendar, const CPeriods* pDisabled, CResourceQuantitys& curve, qint64 tFrom,
                       qint64 tTo, double dRate)
{
    if (tFrom >= tTo)
        return;
    if (pCalendar) {
        pCalendar->GetQuantitys(pDisabled, nullptr, curve, tFrom, tTo, dRate);
        return;
    }
    qint64 x = tFrom;
    for (const CPeriod* q = pDisabled ? pDisabled->GetHead() : nullptr; q && x < tTo; q = q->GetNext()) {
        if (q->GetFinishTime() <= x)
            continue;
        if (q->GetStartTime() >= tTo)
            break;
        AppendPiece(curve, x, q->GetStartTime(), dRate);
        x = qMax(x, q->GetFinishTime());
    }
    AppendPiece(curve, x, tTo, dRate);
}

// Each stretch of the curve with a value above 0 becomes one period of value 1.
void CurveToPeriods(const CResourceQuantitys& curve, CPeriods& periods)
{
    qint64 tStretch = 0;
    bool bInStretch = false;
    for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext) {
        if (p->m_dValue > 0 && !bInStretch) {
            tStretch = p->m_nTime;
            bInStretch = true;
        } else if (p->m_dValue <= 0 && bInStretch) {
            periods.AddPeriod(tStretch, p->m_nTime, 1);
            bInStretch = false;
        }
    }
}

// What every curve of one assignment needs to know of its task.
struct STaskFrame {
    CResourceReference* pReference;
    int nCalendarId;
    int bPrimary;
    qint64 tStart;
    qint64 tFinish;
    qint64 nStep;
    int bEndAtFinish;
};

// The periods an assignment must not work in on the task: for a substitute the periods in
// which the substituted employee works (its calendar over the task with its disables, its
// time sheets counted as work), otherwise its own calendar disables.
void BuildExclusions(const CResource& resource, const STaskFrame& frame, int nType, const CResourceVirtual& virt,
                     CPeriods& exclusions)
{
    const CResourceVirtual* pAbsent = nullptr;
    if (nType == typeResourceEmployee && virt.IsSubstitute())
        pAbsent = resource.m_arrVirtuals[typeResourceEmployee].Find(virt.GetSubstitutionId());
    if (!pAbsent || pAbsent == &virt) {
        exclusions.Copy(virt.GetCalendarDisables());
        return;
    }
    CCalendar* pCalendar = CResource::GetVirtualCalendar(frame.pReference, frame.nCalendarId, frame.bPrimary,
                                                         typeResourceEmployee, pAbsent->GetId());
    CResourceQuantitys curve;
    if (pCalendar)
        pCalendar->GetQuantitys(&pAbsent->GetCalendarDisables(), &pAbsent->GetTimeSheets(), curve, frame.tStart,
                                frame.tFinish, 1.0);
    else
        AppendWorkingTime(nullptr, &pAbsent->GetCalendarDisables(), curve, frame.tStart, frame.tFinish, 1.0);
    CurveToPeriods(curve, exclusions);
}

// Time sheets with nothing open make up the whole work of an assignment.
bool IsFullyBooked(const CResourceVirtual& virt)
{
    return virt.GetTimeSheetDuration() > 0 && virt.GetVolumeOpen() == 0;
}

// Working seconds the assignment needs for its volume at its capacity weight; 0 without a
// weight.
qint64 AssignmentWork(const CResourceVirtual& virt, int nType)
{
    const double dWeight = virt.GetCapacityWeight(nType);
    if (dWeight <= 0.0)
        return 0;
    return qint64(RoundDouble(double(virt.GetVolume()) / dWeight, 0));
}

// One team or employee laid out on its calendar at dRate: a fully booked assignment over its
// time sheets; any other first its time sheets at 1, then its active span after them.
void BuildAssignmentCurve(const CResource& resource, const STaskFrame& frame, int nType, const CResourceVirtual& virt,
                          qint64 nWork, double dRate, CResourceQuantitys& own)
{
    if (IsFullyBooked(virt)) {
        virt.GetTimeSheets().AddToQuantitys(own, dRate);
        return;
    }
    CPeriods exclusions;
    BuildExclusions(resource, frame, nType, virt, exclusions);
    CCalendar* pCalendar =
        CResource::GetVirtualCalendar(frame.pReference, frame.nCalendarId, frame.bPrimary, nType, virt.GetId());
    const qint64 tBegin = WorkNext(pCalendar, &exclusions, frame.tStart);
    const qint64 tEnd = frame.bEndAtFinish
                            ? WorkPrevious(pCalendar, &exclusions, frame.tFinish)
                            : WorkFinish(pCalendar, &exclusions, nWork, tBegin, frame.nStep, typeTimeAlignRight);
    qint64 tFrom = qMax(tBegin, frame.tStart);
    const qint64 tTo = qMin(tEnd, frame.tFinish);
    if (virt.HasTimeSheets()) {
        virt.GetTimeSheets().AddToQuantitys(own, 1.0);
        if (!own.IsEmpty())
            tFrom = qMax(tFrom, own.GetLast()->m_nTime);
    }
    AppendWorkingTime(pCalendar, &exclusions, own, tFrom, tTo, dRate);
}

// The task calendar's working time over [tFrom, tTo) at dRate, merged into the curve.
void AddTaskCalendarTime(CResourceQuantitys& curve, CCalendar* pCalendar, qint64 tFrom, qint64 tTo, double dRate)
{
    CResourceQuantitys own;
    AppendWorkingTime(pCalendar, nullptr, own, tFrom, tTo, dRate);
    MergeCurve(curve, own);
}

// The first non-empty personnel list at or below nLevel (2 employees, 1 teams, 0 roles);
// -1 when none.
int FirstPersonnelType(const CResource& resource, int nLevel)
{
    for (int nType = qMin(nLevel, int(typeResourceEmployee)); nType >= typeResourceEmployeeRole; --nType) {
        if (!resource.m_arrVirtuals[nType].IsEmpty())
            return nType;
    }
    return -1;
}

// Whether a personnel list of that kind counts for the selection: its kind is selected, or
// for employees their roles or teams are.
bool IsPersonnelSelected(const CResourceLoadSelection& selection, int nType)
{
    if (selection.HasSelection(nType))
        return true;
    return nType == typeResourceEmployee &&
           (selection.HasSelection(typeResourceEmployeeRole) || selection.HasSelection(typeResourceTeam));
}

void AddPersonnelDemand(const CResource& resource, CResourceQuantitys& curve, const STaskFrame& frame, double dFactor,
                        int bCost, const CResourceLoadSelection& selection)
{
    const int nType = FirstPersonnelType(resource, selection.GetLabourLevel());
    if (nType < 0 || !IsPersonnelSelected(selection, nType))
        return;
    if (nType == typeResourceEmployeeRole) {
        if (!selection.HasSelection(typeResourceEmployeeRole))
            return;
        double dRate = 0.0;
        for (const CResourceVirtual* pVirtual : resource.m_arrVirtuals[nType]) {
            if (selection.IsSelected(nType, pVirtual->GetId()))
                dRate += double(pVirtual->GetQuantity()) * pVirtual->GetUtilization() * dFactor;
        }
        if (dRate <= 0.0)
            return;
        CCalendar* pCalendar = CResource::GetTaskCalendar(frame.pReference, frame.nCalendarId);
        const qint64 tFrom = WorkNext(pCalendar, nullptr, frame.tStart);
        const qint64 tTo =
            selection.GetLabourLevel() == typeResourceEmployeeRole
                ? WorkFinish(pCalendar, nullptr, resource.m_nDuration, tFrom, frame.nStep, typeTimeAlignRight)
                : WorkPrevious(pCalendar, nullptr, frame.tFinish);
        AddTaskCalendarTime(curve, pCalendar, tFrom, tTo, dRate);
        return;
    }
    for (const CResourceVirtual* pVirtual : resource.m_arrVirtuals[nType]) {
        if (!selection.Passes(nType, pVirtual->GetId()))
            continue;
        double dRate = 0.0;
        if (nType == typeResourceTeam) {
            dRate = dFactor * pVirtual->GetProductivity() * pVirtual->GetUtilization();
        } else {
            dRate = dFactor * pVirtual->GetUtilization() + dFactor * pVirtual->GetUtilizationAdd();
            if (!bCost)
                dRate *= pVirtual->GetEfficiency();
        }
        const qint64 nWork = RoundUpToStep(AssignmentWork(*pVirtual, nType), frame.nStep);
        CResourceQuantitys own;
        if (curve.IsEmpty()) {
            // Into an empty curve the merge would copy the points one by one: laid out there
            // straight away when that gives the same points.
            BuildAssignmentCurve(resource, frame, nType, *pVirtual, nWork, dRate, curve);
            if (MergesAsItIs(curve))
                continue;
            for (const CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext)
                own.AddTail(p->m_nTime, p->m_dValue, p->m_nCount);
            curve.RemoveAll();
        } else {
            BuildAssignmentCurve(resource, frame, nType, *pVirtual, nWork, dRate, own);
        }
        MergeCurve(curve, own);
    }
}

void AddMachineDemand(const CResource& resource, CResourceQuantitys& curve, const STaskFrame& frame, double dFactor,
                      const CResourceLoadSelection& selection)
{
    const int nLevel = selection.GetMachineLevel();
    if (nLevel != typeResourceMachineRole && nLevel != typeResourceMachine)
        return;
    int nType = nLevel;
    while (nType > typeResourceMachineRole && resource.m_arrVirtuals[nType].IsEmpty())
        --nType;
    double dRate = 0.0;
    for (const CResourceVirtual* pVirtual : resource.m_arrVirtuals[nType]) {
        if (!selection.Passes(nType, pVirtual->GetId()))
            continue;
        if (nType == typeResourceMachineRole)
            dRate += dFactor * double(pVirtual->GetQuantity()) * pVirtual->GetUtilization();
        else
            dRate += dFactor * pVirtual->GetUtilization();
    }
    if (dRate <= 0.0)
        return;
    CResourceQuantitys work;
    resource.GetWorkQuantitys(work, frame.pReference, frame.nCalendarId, frame.bPrimary, frame.tStart, frame.tFinish,
                              frame.nStep, frame.bEndAtFinish);
    work.Flatten(dRate);
    MergeCurve(curve, work);
}

// The demand as points in a vector (AddResourceDemandPoints): the same operations as the
// linked curve's builders and merge above, on the points of one vector.

// Whether merging the points into empty ones gives them back unchanged (MergesAsItIs).
bool PointsMergeAsTheyAre(const std::vector<SQuantityPoint>& points)
{
    for (size_t i = 0; i < points.size(); ++i) {
        if ((i > 0 && points[i].nTime <= points[i - 1].nTime) || points[i].nTime == LLONG_MAX ||
            (points[i].dValue == 0.0 && std::signbit(points[i].dValue)))
            return false;
    }
    return true;
}

// The first point at or after t (std::lower_bound), looked for outward from nHint in steps
// that double: the pieces of one spread are merged in near each other.
size_t LowerBoundNear(const std::vector<SQuantityPoint>& points, qint64 t, size_t nHint)
{
    const size_t n = points.size();
    nHint = std::min(nHint, n);
    size_t nLow = 0;
    size_t nHigh = n;
    if (nHint < n && points[nHint].nTime < t) {
        // After the hint: every point up to nLow is before t.
        nLow = nHint + 1;
        for (size_t nStep = 1;; nStep *= 2) {
            const size_t nProbe = nLow + nStep - 1;
            if (nProbe >= n) {
                nHigh = n;
                break;
            }
            if (points[nProbe].nTime >= t) {
                nHigh = nProbe;
                break;
            }
            nLow = nProbe + 1;
        }
    } else {
        // At or before the hint: the point at nHigh is at or after t (or nHigh is the end).
        nHigh = nHint;
        for (size_t nStep = 1; nHigh > 0; nStep *= 2) {
            const size_t nProbe = nHigh >= nStep ? nHigh - nStep : 0;
            if (points[nProbe].nTime < t) {
                nLow = nProbe + 1;
                break;
            }
            nHigh = nProbe;
        }
    }
    return size_t(std::lower_bound(points.begin() + std::ptrdiff_t(nLow), points.begin() + std::ptrdiff_t(nHigh), t,
                                   [](const SQuantityPoint& point, qint64 tAt) { return point.nTime < tAt; }) -
                  points.begin());
}

// MergeCurve: own merged into the points from their first point at or after own's first,
// as CResourceQuantitys::Add with factor 1 does. nHint: where to start looking for that
// point; set to where it was found.
void MergePoints(std::vector<SQuantityPoint>& points, const std::vector<SQuantityPoint>& own, size_t& nHint)
{
    if (own.empty())
        return;
    const qint64 tFrom = own.front().nTime;
    if (tFrom == LLONG_MAX)
        return;
    size_t p = LowerBoundNear(points, tFrom, nHint);
    nHint = p;
    double dOwn = 0.0;
    if (p < points.size())
        dOwn = p > 0 ? points[p - 1].dValue : 0.0;
    else if (!points.empty())
        dOwn = points.back().dValue;
    size_t r = 0;
    SQuantityPoint other = own[0];
    bool bClosed = false;
    // Steps r on; the end of time closes the range with 0 and ends it.
    const auto advance = [&]() {
        if (bClosed || r + 1 >= own.size())
            return false;
        ++r;
        bClosed = own[r].nTime == LLONG_MAX;
        other = bClosed ? SQuantityPoint{LLONG_MAX, 0.0} : own[r];
        return true;
    };
    double dOther = 0.0;
    while (p < points.size()) {
        SQuantityPoint& point = points[p];
        if (point.nTime < other.nTime) {
            dOwn = point.dValue;
            point.dValue += dOther;
            ++p;
        } else if (point.nTime == other.nTime) {
            dOther = other.dValue;
            dOwn = point.dValue;
            point.dValue = dOwn + dOther;
            if (!advance())
                return;
            ++p;
        } else {
            points.insert(points.begin() + std::ptrdiff_t(p), SQuantityPoint{other.nTime, dOwn + other.dValue});
            ++p;
            dOther = other.dValue;
            if (!advance())
                return;
        }
    }
    for (;;) {
        if (points.empty() || other.nTime > points.back().nTime)
            points.push_back({other.nTime, dOwn + other.dValue});
        if (!advance())
            return;
    }
}

// BuildAssignmentCurve for an assignment without time sheets or substitution, on its own
// calendar (pCalendar) with its disabled periods.
void BuildAssignmentPoints(const STaskFrame& frame, CCalendar* pCalendar, const CResourceVirtual& virt, qint64 nWork,
                           double dRate, std::vector<SQuantityPoint>& own)
{
    const CPeriods* pExclusions = &virt.GetCalendarDisables();
    const qint64 tBegin = WorkNext(pCalendar, pExclusions, frame.tStart);
    const qint64 tEnd = frame.bEndAtFinish
                            ? WorkPrevious(pCalendar, pExclusions, frame.tFinish)
                            : WorkFinish(pCalendar, pExclusions, nWork, tBegin, frame.nStep, typeTimeAlignRight);
    const qint64 tFrom = qMax(tBegin, frame.tStart);
    const qint64 tTo = qMin(tEnd, frame.tFinish);
    if (tFrom < tTo)
        GetWorkingTimePoints(*pCalendar, pExclusions, own, tFrom, tTo, dRate);
}

// The same for an assignment without disabled periods working to the span's finish, cut
// from the calendar class's laid-out stretches where the pieces serve it.
void BuildAssignmentPointsToFinish(const STaskFrame& frame, CCalendar* pCalendar, const CResourceVirtual& virt,
                                   double dRate, CDemandPieces& pieces, qint64 nCalendarClass,
                                   std::vector<SQuantityPoint>& own)
{
    const CPeriods* pExclusions = &virt.GetCalendarDisables();
    const qint64 tBegin = WorkNext(pCalendar, pExclusions, frame.tStart);
    const qint64 tEnd = WorkPrevious(pCalendar, pExclusions, frame.tFinish);
    const qint64 tFrom = qMax(tBegin, frame.tStart);
    const qint64 tTo = qMin(tEnd, frame.tFinish);
    if (tFrom < tTo && !pieces.AppendWorkingTime(nCalendarClass, *pCalendar, tFrom, tTo, dRate, own))
        GetWorkingTimePoints(*pCalendar, pExclusions, own, tFrom, tTo, dRate);
}

} // namespace

size_t CDemandPieces::SPieceKey::Hash() const
{
    quint64 n = quint64(key.nCalendarClass) * 0x9e3779b97f4a7c15ull;
    for (const quint64 nPart : {quint64(reinterpret_cast<quintptr>(key.pDisabled)), quint64(key.tStart),
                                quint64(key.tFinish), quint64(key.nStep), quint64(key.nWork)}) {
        n ^= nPart;
        n = (n ^ (n >> 30)) * 0xbf58476d1ce4e5b9ull;
    }
    return size_t(n ^ (n >> 31));
}

bool CDemandPieces::Find(const SKey& key, double dRate, std::vector<SQuantityPoint>& points) const
{
    const SPiece* pPiece = m_pieces.Find(SPieceKey{key});
    if (!pPiece)
        return false;
    const qint64* pTimes = m_times.data() + pPiece->nOffset;
    for (quint32 n = 0; n < pPiece->nCount; ++n)
        points.push_back({pTimes[n] >> 1, (pTimes[n] & 1) ? dRate : 0.0});
    return true;
}

void CDemandPieces::Remember(const SKey& key, double dRate, const std::vector<SQuantityPoint>& points)
{
    // The walk's steps do not depend on the rate: a point holds the rate where a working
    // stretch starts (or a zero was raised by it) and 0 where one ends. Other values (a
    // point raised twice) are left to the walk.
    if (points.size() > nMaxPoints || m_times.size() + points.size() > nMaxKept)
        return;
    for (const SQuantityPoint& point : points) {
        const bool bZero = point.dValue == 0.0 && !std::signbit(point.dValue);
        if (!bZero && point.dValue != dRate)
            return;
        if (point.nTime < (LLONG_MIN >> 1) || point.nTime > (LLONG_MAX >> 1))
            return;
    }
    const SPieceKey pieceKey{key};
    if (m_pieces.Find(pieceKey))
        return;
    m_pieces.Insert(pieceKey, SPiece{quint32(m_times.size()), quint32(points.size())});
    for (const SQuantityPoint& point : points)
        m_times.push_back(point.nTime * 2 + (point.dValue == 0.0 ? 0 : 1));
}

void CDemandPieces::Clear()
{
    m_pieces.Clear();
    m_chunks.Clear();
    m_times.clear();
    m_workTables.clear();
}

bool CDemandPieces::LayOutWorkTable(SWorkTable& table, CCalendar& calendar, qint64 tFrom, qint64 tTo)
{
    // A year of room on either side beyond what is asked (and what was laid out before), so
    // that the windows of a run mostly find their span laid out.
    constexpr qint64 nRoom = qint64(366) * 86400;
    constexpr qint64 nFar = qint64(1) << 60;
    qint64 tSpanFrom = table.bBuilt ? std::min(table.tFrom, tFrom) : tFrom;
    qint64 tSpanTo = table.bBuilt ? std::max(table.tTo, tTo) : tTo;
    if (tSpanFrom < -nFar || tSpanTo > nFar)
        return false;
    tSpanFrom -= nRoom;
    tSpanTo += nRoom;
    std::vector<SQuantityPoint> points;
    GetWorkingTimePoints(calendar, nullptr, points, tSpanFrom, tSpanTo, 1.0);
    table.bBuilt = true;
    table.tFrom = tSpanFrom;
    table.tTo = tSpanTo;
    table.bServed = false;
    // Every value 1 where a stretch begins and 0 where one ends: then the walk at another
    // rate gives that rate in place of 1 (a stretch raising a point of its own start, 2,
    // is left to the walk), and the same times.
    for (const SQuantityPoint& point : points) {
        const bool bZero = point.dValue == 0.0 && !std::signbit(point.dValue);
        if (!bZero && point.dValue != 1.0)
            return false;
    }
    table.points = std::move(points);
    table.bServed = true;
    return true;
}

bool CDemandPieces::AppendWorkingTime(qint64 nCalendarClass, CCalendar& calendar, qint64 tFrom, qint64 tTo,
                                      double dRate, std::vector<SQuantityPoint>& points)
{
    if (nCalendarClass < 0 || !points.empty() || !(dRate > 0.0) || !std::isfinite(dRate) || tFrom >= tTo)
        return false;
    if (size_t(nCalendarClass) >= m_workTables.size()) {
        if (nCalendarClass > 4096)
            return false;
        m_workTables.resize(size_t(nCalendarClass) + 1);
    }
    SWorkTable& table = m_workTables[size_t(nCalendarClass)];
    // The span's own first and last points (where the layout was cut) are never read: the
    // window lies strictly inside it.
    if (!table.bBuilt || tFrom <= table.tFrom || tTo >= table.tTo) {
        if (table.bBuilt && !table.bServed)
            return false;
        if (!LayOutWorkTable(table, calendar, tFrom, tTo))
            return false;
    }
    if (!table.bServed)
        return false;
    // The walk over [tFrom, tTo) gives the layout's points in it, but that it starts with the
    // rate at tFrom when a stretch runs there (not with a stretch's end at tFrom) and ends with
    // 0 at tTo when a stretch runs on past it.
    const std::vector<SQuantityPoint>& layout = table.points;
    const auto byTime = [](const SQuantityPoint& point, qint64 t) { return point.nTime < t; };
    auto it = std::lower_bound(layout.begin(), layout.end(), tFrom, byTime);
    bool bOn = it != layout.begin() && std::prev(it)->dValue != 0.0;
    if (it != layout.end() && it->nTime == tFrom) {
        bOn = it->dValue != 0.0;
        if (!bOn)
            ++it;
    }
    if (bOn && (it == layout.end() || it->nTime != tFrom))
        points.push_back({tFrom, dRate});
    const auto itEnd = std::lower_bound(it, layout.end(), tTo, byTime);
    if (it != itEnd) {
        // 1 times the rate is the rate, 0 times it +0 (the rate is above 0 and finite).
        const size_t nFirst = points.size();
        points.insert(points.end(), it, itEnd);
        for (size_t i = nFirst; i < points.size(); ++i)
            points[i].dValue *= dRate;
        bOn = std::prev(itEnd)->dValue != 0.0;
    }
    if (bOn)
        points.push_back({tTo, 0.0});
    return true;
}

CResourceDemandPoints::CResourceDemandPoints(const CResource& resource, CResourceReference* pReference,
                                             int nCalendarId, int bPrimary, qint64 nStep,
                                             const CResourceLoadSelection& selection, CDemandPieces* pPieces,
                                             const CTaskMoveClasses* pCalendarClasses)
    : m_pReference(pReference), m_pPieces(pCalendarClasses ? pPieces : nullptr), m_nCalendarId(nCalendarId),
      m_bPrimary(bPrimary), m_nStep(nStep)
{
    // No machine demand: AddMachineDemand adds nothing.
    const int nLevel = selection.GetMachineLevel();
    if (nLevel == typeResourceMachineRole || nLevel == typeResourceMachine) {
        int nMachineType = nLevel;
        while (nMachineType > typeResourceMachineRole && resource.m_arrVirtuals[nMachineType].IsEmpty())
            --nMachineType;
        for (const CResourceVirtual* pVirtual : resource.m_arrVirtuals[nMachineType]) {
            if (selection.Passes(nMachineType, pVirtual->GetId()))
                return;
        }
    }
    m_bServed = true;
    const int nType = FirstPersonnelType(resource, selection.GetLabourLevel());
    if (nType < 0 || !IsPersonnelSelected(selection, nType))
        return;
    m_nType = nType;
    // Teams and employees on calendars of their own, without time sheets or substitution.
    for (const CResourceVirtual* pVirtual : resource.m_arrVirtuals[nType]) {
        if (!selection.Passes(nType, pVirtual->GetId()))
            continue;
        CCalendar* pCalendar = CResource::GetVirtualCalendar(pReference, nCalendarId, bPrimary, nType, pVirtual->GetId());
        if (nType == typeResourceEmployeeRole || IsFullyBooked(*pVirtual) || pVirtual->HasTimeSheets() ||
            (nType == typeResourceEmployee && pVirtual->IsSubstitute()) || !pCalendar) {
            m_bServed = false;
            m_assignments.clear();
            return;
        }
        const CPeriods* pDisabled = &pVirtual->GetCalendarDisables();
        m_assignments.push_back({pVirtual, pCalendar, RoundUpToStep(AssignmentWork(*pVirtual, nType), nStep),
                                 m_pPieces ? pCalendarClasses->GetCalendarClass(pCalendar) : -1,
                                 pDisabled->GetHead() ? pDisabled : nullptr});
    }
}

void CResourceDemandPoints::BuildPiece(const SAssignment& assignment, qint64 tStart, qint64 tFinish, double dRate,
                                       int bEndAtFinish, std::vector<SQuantityPoint>& points) const
{
    const STaskFrame frame{m_pReference, m_nCalendarId, m_bPrimary, tStart, tFinish, m_nStep, bEndAtFinish};
    // A rate above 0 raises a zero to itself, as the walk does.
    if (m_pPieces && assignment.nCalendarClass >= 0 && bEndAtFinish && !assignment.pDisabled && points.empty() &&
        assignment.pCalendar) {
        BuildAssignmentPointsToFinish(frame, assignment.pCalendar, *assignment.pVirtual, dRate, *m_pPieces,
                                      assignment.nCalendarClass, points);
        return;
    }
    if (!m_pPieces || assignment.nCalendarClass < 0 || bEndAtFinish || !(dRate > 0.0) || !std::isfinite(dRate)) {
        BuildAssignmentPoints(frame, assignment.pCalendar, *assignment.pVirtual, assignment.nWork, dRate, points);
        return;
    }
    const CDemandPieces::SKey key{assignment.nCalendarClass, assignment.pDisabled, tStart, tFinish, m_nStep,
                                  assignment.nWork};
    if (m_pPieces->Find(key, dRate, points))
        return;
    BuildAssignmentPoints(frame, assignment.pCalendar, *assignment.pVirtual, assignment.nWork, dRate, points);
    m_pPieces->Remember(key, dRate, points);
}

void CResourceDemandPoints::Add(std::vector<SQuantityPoint>& points, qint64 tStart, qint64 tFinish, double dFactor,
                                int bCost, int bEndAtFinish) const
{
    // AddPersonnelDemand over the assignments found at construction, in their order.
    thread_local std::vector<SQuantityPoint> own;
    for (const SAssignment& assignment : m_assignments) {
        const CResourceVirtual* pVirtual = assignment.pVirtual;
        double dRate = 0.0;
        if (m_nType == typeResourceTeam) {
            dRate = dFactor * pVirtual->GetProductivity() * pVirtual->GetUtilization();
        } else {
            dRate = dFactor * pVirtual->GetUtilization() + dFactor * pVirtual->GetUtilizationAdd();
            if (!bCost)
                dRate *= pVirtual->GetEfficiency();
        }
        own.clear();
        if (points.empty()) {
            BuildPiece(assignment, tStart, tFinish, dRate, bEndAtFinish, points);
            // The walk gives ascending times, and a value -0 only at the rate -0: but for that
            // rate, only the end of time at the last point keeps the points from merging as
            // they are.
            const bool bAsTheyAre = dRate == 0.0 && std::signbit(dRate)
                                        ? PointsMergeAsTheyAre(points)
                                        : points.empty() || points.back().nTime != LLONG_MAX;
            if (bAsTheyAre)
                continue;
            // Copied as AddTail takes them (a time before the last is left out).
            for (const SQuantityPoint& point : points) {
                if (own.empty() || point.nTime >= own.back().nTime)
                    own.push_back(point);
            }
            points.clear();
        } else {
            BuildPiece(assignment, tStart, tFinish, dRate, bEndAtFinish, own);
        }
        MergePoints(points, own, m_nMergeHint);
    }
}

void CResource::GetQuantitys(CResourceQuantitys& curve, CResourceReference* pReference, int nCalendarId, int bPrimary,
                             qint64 tStart, qint64 tFinish, qint64 nStep, double dFactor, int bCost,
                             const CResourceFilter* pFilter, int bEndAtFinish) const
{
    const CResourceLoadSelection selection(pFilter, pReference);
    AddResourceDemand(*this, curve, pReference, nCalendarId, bPrimary, tStart, tFinish, nStep, dFactor, bCost,
                      selection, bEndAtFinish);
}

void AddResourceDemand(const CResource& resource, CResourceQuantitys& curve, CResourceReference* pReference,
                       int nCalendarId, int bPrimary, qint64 tStart, qint64 tFinish, qint64 nStep, double dFactor,
                       int bCost, const CResourceLoadSelection& selection, int bEndAtFinish)
{
    const STaskFrame frame{pReference, nCalendarId, bPrimary, tStart, tFinish, nStep, bEndAtFinish};
    AddPersonnelDemand(resource, curve, frame, dFactor, bCost, selection);
    AddMachineDemand(resource, curve, frame, dFactor, selection);
}

bool MayAddResourceDemand(const CResource& resource, const CResourceLoadSelection& selection)
{
    // The lists and selections AddPersonnelDemand and AddMachineDemand read, without the times.
    const int nType = FirstPersonnelType(resource, selection.GetLabourLevel());
    if (nType >= 0 && IsPersonnelSelected(selection, nType)) {
        for (const CResourceVirtual* pVirtual : resource.m_arrVirtuals[nType]) {
            if (nType == typeResourceEmployeeRole ? selection.IsSelected(nType, pVirtual->GetId())
                                                  : selection.Passes(nType, pVirtual->GetId()))
                return true;
        }
    }
    const int nLevel = selection.GetMachineLevel();
    if (nLevel != typeResourceMachineRole && nLevel != typeResourceMachine)
        return false;
    int nMachineType = nLevel;
    while (nMachineType > typeResourceMachineRole && resource.m_arrVirtuals[nMachineType].IsEmpty())
        --nMachineType;
    for (const CResourceVirtual* pVirtual : resource.m_arrVirtuals[nMachineType]) {
        if (selection.Passes(nMachineType, pVirtual->GetId()))
            return true;
    }
    return false;
}

void CResource::GetWorkQuantitys(CResourceQuantitys& curve, CResourceReference* pReference, int nCalendarId,
                                 int bPrimary, qint64 tStart, qint64 tFinish, qint64 nStep, int bEndAtFinish) const
{
    const int nType = GetCalendarType();
    if (nType < 0) {
        AddTaskCalendarTime(curve, GetTaskCalendar(pReference, nCalendarId), tStart, tFinish, 1.0);
        return;
    }
    const STaskFrame frame{pReference, nCalendarId, bPrimary, tStart, tFinish, nStep, bEndAtFinish};
    for (const CResourceVirtual* pVirtual : m_arrVirtuals[nType]) {
        const qint64 nWork = AssignmentWork(*pVirtual, nType);
        if (!IsFullyBooked(*pVirtual) && nWork <= 0)
            continue;
        CResourceQuantitys own;
        BuildAssignmentCurve(*this, frame, nType, *pVirtual, nWork, 1.0, own);
        MergeCurve(curve, own);
    }
}

void CResource::GetTimeSheetQuantitys(CResourceQuantitys& curve, CResourceReference* pReference,
                                      const CResourceFilter* pFilter) const
{
    const CResourceLoadSelection selection(pFilter, pReference);
    const int nType = FirstPersonnelType(*this, selection.GetLabourLevel());
    if (nType != typeResourceTeam && nType != typeResourceEmployee)
        return;
    if (!IsPersonnelSelected(selection, nType))
        return;
    for (const CResourceVirtual* pVirtual : m_arrVirtuals[nType]) {
        if (!pVirtual->HasTimeSheets() || !selection.Passes(nType, pVirtual->GetId()))
            continue;
        CResourceQuantitys own;
        pVirtual->GetTimeSheets().AddToQuantitys(own, 1.0);
        MergeCurve(curve, own);
    }
}

void CResourceVirtual::BuildWorkQuantitys(CResourceQuantitys& curve, int nType, const CTask* pTask, qint64 tStart,
                                          qint64 nDuration, CResourceReference* pReference) const
{
    if (!pTask)
        return;
    if (!pReference)
        pReference = pTask->GetReference();
    CCalendar* pCalendar =
        CResource::GetVirtualCalendar(pReference, pTask->GetCalendarId(true), pTask->m_bPrimaryCalendar, nType, m_nId);
    const CPeriods* pDisables = &m_periodsCalendarDisables;
    const qint64 tFrom = WorkNext(pCalendar, pDisables, tStart);
    const qint64 tTo = WorkFinish(pCalendar, pDisables, nDuration, tFrom, pTask->GetStepTime(), typeTimeAlignLeft);
    CResourceQuantitys own;
    AppendWorkingTime(pCalendar, pDisables, own, tFrom, tTo, 1.0);
    MergeCurve(curve, own);
}
