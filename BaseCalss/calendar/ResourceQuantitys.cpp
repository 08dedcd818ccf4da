#include "BaseCalss/calendar/ResourceQuantitys.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/Assert.h"
#include "foundation/CivilTime.h"
#include "foundation/Settings.h"

#include <algorithm>
#include <memory>
#include <vector>

CResourceQuantitys::CResourceQuantitys() = default;

CResourceQuantitys::~CResourceQuantitys()
{
    CResourceQuantitys::RemoveAll();
    FreeBlocks();
}

namespace
{
// Sizes of the point blocks: the first holds a short curve, each further one doubles.
constexpr size_t nFirstBlock = 4;
constexpr size_t nLargestBlock = 4096;
} // namespace

void CResourceQuantitys::FreeBlocks()
{
    std::allocator<CResourceQuantity> allocator;
    for (const SBlock& block : m_blocks)
        allocator.deallocate(block.pStorage, block.nSize);
    m_blocks.clear();
    m_nBlock = 0;
    m_pBlockNext = m_pBlockEnd = nullptr;
    m_pFree = nullptr;
}

void CResourceQuantitys::StartNextBlock()
{
    if (m_nBlock == m_blocks.size()) {
        const size_t nSize = m_blocks.empty() ? nFirstBlock : std::min(m_blocks.back().nSize * 2, nLargestBlock);
        m_blocks.push_back({std::allocator<CResourceQuantity>().allocate(nSize), nSize});
    }
    const SBlock& block = m_blocks[m_nBlock++];
    m_pBlockNext = block.pStorage;
    m_pBlockEnd = block.pStorage + block.nSize;
}

inline CResourceQuantity* CResourceQuantitys::NewPoint(qint64 nTime, double dValue, int nCount)
{
    if (CResourceQuantity* pPoint = m_pFree) {
        m_pFree = pPoint->m_pNext;
        *pPoint = CResourceQuantity(nTime, dValue, nCount);
        return pPoint;
    }
    if (m_pBlockNext == m_pBlockEnd)
        StartNextBlock();
    return new (m_pBlockNext++) CResourceQuantity(nTime, dValue, nCount);
}

void CResourceQuantitys::FreePoint(CResourceQuantity* pPoint)
{
    pPoint->m_pNext = m_pFree;
    pPoint->m_pPrev = nullptr;
    m_pFree = pPoint;
}

void CResourceQuantitys::RemoveAll()
{
    // Every block is handed out again from its start.
    m_pFirst = m_pLast = nullptr;
    m_pCursor = nullptr;
    m_nCount = 0;
    m_nBlock = 0;
    m_pBlockNext = m_pBlockEnd = nullptr;
    m_pFree = nullptr;
    m_mapVolume.RemoveAll();
    m_arrIndex.clear();
    PointsChanged();
}

inline CResourceQuantity* CResourceQuantitys::LinkBefore(CResourceQuantity* pBefore, CResourceQuantity* pNew)
{
    if (pBefore) {
        pNew->m_pNext = pBefore;
        pNew->m_pPrev = pBefore->m_pPrev;
        if (pBefore->m_pPrev)
            pBefore->m_pPrev->m_pNext = pNew;
        else
            m_pFirst = pNew;
        pBefore->m_pPrev = pNew;
    } else {
        pNew->m_pPrev = m_pLast;
        if (m_pLast)
            m_pLast->m_pNext = pNew;
        else
            m_pFirst = pNew;
        m_pLast = pNew;
    }
    ++m_nCount;
    PointsChanged();
    return pNew;
}

CResourceQuantity* CResourceQuantitys::AddTail(qint64 nTime, double dValue, int nCount)
{
    if (m_pLast && nTime < m_pLast->m_nTime) {
        VELM_ASSERT(!"CResourceQuantitys::AddTail: time before the last point");
        return nullptr;
    }
    return LinkBefore(nullptr, NewPoint(nTime, dValue, nCount));
}

CResourceQuantity* CResourceQuantitys::InsertBefore(CResourceQuantity* pBefore, qint64 nTime, double dValue, int nCount)
{
    return LinkBefore(pBefore, NewPoint(nTime, dValue, nCount));
}

void CResourceQuantitys::RemovePoint(CResourceQuantity* pPoint)
{
    if (pPoint->m_pPrev)
        pPoint->m_pPrev->m_pNext = pPoint->m_pNext;
    else
        m_pFirst = pPoint->m_pNext;
    if (pPoint->m_pNext)
        pPoint->m_pNext->m_pPrev = pPoint->m_pPrev;
    else
        m_pLast = pPoint->m_pPrev;
    if (pPoint == m_pCursor)
        m_pCursor = nullptr;
    FreePoint(pPoint);
    --m_nCount;
    PointsChanged();
}

CResourceQuantity* CResourceQuantitys::FindFirstAtOrAfter(qint64 t) const
{
    CResourceQuantity* pFront = m_pFirst;
    CResourceQuantity* pBack = m_pLast;
    if (!pFront || pFront->m_nTime >= t)
        return pFront;
    if (pBack->m_nTime < t)
        return nullptr;
    // From here the front walker stays before t and the back walker at or after it; the
    // cursor walks toward t from its side.
    CResourceQuantity* pCursor = m_pCursor;
    const bool bCursorBack = pCursor && pCursor->m_nTime >= t;
    for (;;) {
        if (!pFront->m_pNext || pFront->m_pNext->m_nTime >= t)
            return pFront->m_pNext;
        if (!pBack->m_pPrev || pBack->m_pPrev->m_nTime < t)
            return pBack;
        if (pCursor) {
            if (bCursorBack) {
                if (!pCursor->m_pPrev || pCursor->m_pPrev->m_nTime < t)
                    return pCursor;
                pCursor = pCursor->m_pPrev;
            } else {
                if (!pCursor->m_pNext || pCursor->m_pNext->m_nTime >= t)
                    return pCursor->m_pNext;
                pCursor = pCursor->m_pNext;
            }
        }
        pFront = pFront->m_pNext;
        pBack = pBack->m_pPrev;
    }
}

void CResourceQuantitys::EnsureIndex() const
{
    if (m_bIndexValid)
        return;
    m_arrIndex.clear();
    m_arrIndex.reserve(size_t(m_nCount));
    for (CResourceQuantity* pPoint = m_pFirst; pPoint; pPoint = pPoint->m_pNext)
        m_arrIndex.push_back(pPoint);
    m_bIndexValid = true;
}

CResourceQuantity* CResourceQuantitys::FindAtOrBefore(qint64 t) const
{
    if (!m_pFirst || t < m_pFirst->m_nTime)
        return nullptr;
    if (t >= m_pLast->m_nTime)
        return m_pLast;
    EnsureIndex();
    // The first point after t, then one back: the last point at or before t.
    const auto it =
        std::upper_bound(m_arrIndex.begin(), m_arrIndex.end(), t,
                         [](qint64 tValue, const CResourceQuantity* pPoint) { return tValue < pPoint->m_nTime; });
    return *(it - 1);
}

double CResourceQuantitys::GetValueAt(qint64 t) const
{
    const CResourceQuantity* pPoint = FindAtOrBefore(t);
    return pPoint ? pPoint->m_dValue : 0.0;
}

qint64 CResourceQuantitys::GetDuration() const
{
    qint64 nDuration = 0;
    for (const CResourceQuantity* pPoint = m_pFirst; pPoint && pPoint->m_pNext; pPoint = pPoint->m_pNext) {
        if (pPoint->m_dValue > 0)
            nDuration += pPoint->m_pNext->m_nTime - pPoint->m_nTime;
    }
    return nDuration;
}

// One forward pass over both lists. r walks the other curve; two sentinels stand in for it
// at the range ends: A at tFrom with the value in force there (when no point lies exactly at
// tFrom), B at tTo with value 0 where the contribution ends.
void CResourceQuantitys::Add(CResourceQuantity* pOwn, const CResourceQuantity* pOther, double dFactor, qint64 tFrom,
                             qint64 tTo)
{
    if (!pOther || tFrom >= tTo)
        return;
    CResourceQuantity sentinelFrom(tFrom, 0.0, 1);
    CResourceQuantity sentinelTo(tTo, 0.0, 1);
    const CResourceQuantity* r = pOther;
    while (r && r->m_nTime < tFrom) {
        if (r->m_pNext && r->m_pNext->m_nTime > tFrom) {
            sentinelFrom.m_dValue = r->m_dValue;
            sentinelFrom.m_nCount = r->m_nCount;
            sentinelFrom.m_pNext = r->m_pNext;
            r = &sentinelFrom;
        } else {
            r = r->m_pNext;
        }
    }
    // Nothing of the other curve lies in [tFrom, tTo).
    if (!r || r->m_nTime >= tTo)
        return;

    // Own value in force before the merge position.
    double dOwn = 0.0;
    CResourceQuantity* p = pOwn;
    if (p)
        dOwn = p->m_pPrev ? p->m_pPrev->m_dValue : 0.0;
    else if (m_pLast)
        dOwn = m_pLast->m_dValue;
    while (p && p->m_nTime < r->m_nTime) {
        dOwn = p->m_dValue;
        p = p->m_pNext;
    }

    // Steps r on; false when the other curve (or its range) is exhausted.
    const auto advance = [&]() {
        if (!r->m_pNext)
            return false;
        r = r->m_pNext->m_nTime >= tTo ? &sentinelTo : r->m_pNext;
        return true;
    };

    double dOther = 0.0; // the other's value in force
    while (p) {
        if (p->m_nTime < r->m_nTime) {
            dOwn = p->m_dValue;
            p->m_dValue += dOther * dFactor;
            p = p->m_pNext;
        } else if (p->m_nTime == r->m_nTime) {
            dOther = r->m_dValue;
            dOwn = p->m_dValue;
            p->m_dValue = dOwn + dOther * dFactor;
            p->m_nCount += r->m_nCount;
            if (!advance()) {
                m_pCursor = p;
                return;
            }
            p = p->m_pNext;
        } else {
            CResourceQuantity* pNew = InsertBefore(p, r->m_nTime, dOwn + dFactor * r->m_dValue, r->m_nCount);
            dOther = r->m_dValue;
            if (!advance()) {
                m_pCursor = pNew;
                return;
            }
        }
    }
    // The own list is exhausted: the rest of the other curve is appended.
    for (;;) {
        if (!m_pLast || r->m_nTime > m_pLast->m_nTime)
            AddTail(r->m_nTime, dOwn + dFactor * r->m_dValue, r->m_nCount);
        if (!advance()) {
            m_pCursor = m_pLast;
            return;
        }
    }
}

void CResourceQuantitys::Add(const CResourceQuantitys& other, double dFactor, qint64 tFrom, qint64 tTo)
{
    VELM_ASSERT(&other != this);
    if (&other == this)
        return;
    Add(m_pFirst, other.m_pFirst, dFactor, tFrom, tTo);
}

void CResourceQuantitys::Clip(qint64 tFrom, qint64 tTo)
{
    bool bRemoved = false;
    double dValue = 0.0;
    while (m_pFirst && m_pFirst->m_nTime <= tFrom) {
        dValue = m_pFirst->m_dValue;
        bRemoved = true;
        RemovePoint(m_pFirst);
    }
    if (bRemoved && dValue > 0)
        InsertBefore(m_pFirst, tFrom, dValue, 1);
    while (m_pLast && m_pLast->m_nTime >= tTo)
        RemovePoint(m_pLast);
    if (m_pLast && m_pLast->m_dValue > 0)
        AddTail(tTo, 0.0, 1);
}

void CResourceQuantitys::Flatten(double dLevel)
{
    for (CResourceQuantity* pPoint = m_pFirst; pPoint; pPoint = pPoint->m_pNext) {
        if (pPoint->m_dValue <= 0)
            continue;
        pPoint->m_dValue = dLevel;
        while (pPoint->m_pNext && pPoint->m_pNext->m_dValue > 0)
            RemovePoint(pPoint->m_pNext);
    }
}

void CResourceQuantitys::Smooth(qint64 nGap)
{
    CResourceQuantity* p = m_pFirst;
    while (p) {
        CResourceQuantity* q = p->m_pPrev;
        if (q && (q->m_dValue == 0 || q->m_dValue < p->m_dValue) && p->m_nTime - q->m_nTime <= nGap) {
            RemovePoint(q);
            continue;
        }
        if (q && q->m_dValue == p->m_dValue) {
            RemovePoint(p);
            p = q;
            continue;
        }
        p = p->m_pNext;
    }
}

void CResourceQuantitys::Limit(const CResourceQuantitys& limit)
{
    CResourceQuantity* p = m_pFirst;
    const CResourceQuantity* l = limit.m_pFirst;
    double dLimit = 0.0; // W: value of the last limit point passed
    double dOwn = 0.0;   // V: value in force in this curve
    while (p && l) {
        if (p->m_nTime < l->m_nTime) {
            dOwn = p->m_dValue;
            if (p->m_dValue > dLimit)
                p->m_dValue = dLimit;
            p = p->m_pNext;
        } else if (p->m_nTime == l->m_nTime) {
            dLimit = l->m_dValue;
            dOwn = p->m_dValue;
            if (dOwn > dLimit)
                p->m_dValue = dOwn = dLimit;
            p = p->m_pNext;
            l = l->m_pNext;
        } else {
            dLimit = l->m_dValue;
            if (dOwn > dLimit) {
                InsertBefore(p, l->m_nTime, dLimit, l->m_nCount);
                dOwn = dLimit;
            }
            l = l->m_pNext;
        }
    }
}

void CResourceQuantitys::SubtractInForce(const CResourceQuantitys& d)
{
    if (!d.m_pFirst)
        return;
    CResourceQuantity* p = m_pFirst;
    while (p && p->m_nTime < d.m_pFirst->m_nTime)
        p = p->m_pNext;
    const CResourceQuantity* pD = d.m_pFirst;
    for (; p; p = p->m_pNext) {
        while (pD->m_pNext && pD->m_pNext->m_nTime <= p->m_nTime)
            pD = pD->m_pNext;
        p->m_dValue -= pD->m_dValue;
    }
}

double CResourceQuantitys::Integrate(qint64 tFrom, qint64 tTo) const
{
    if (tFrom >= tTo)
        return 0.0;
    const CResourceQuantity* pPoint = FindAtOrBefore(tFrom);
    double dValue = 0.0;
    if (pPoint) {
        dValue = pPoint->m_dValue;
        pPoint = pPoint->m_pNext;
    } else {
        pPoint = m_pFirst;
    }
    // Summed segment by segment in time order, as BuildScaleVolumes sums a step, so that a
    // step's integral and its cached volume agree exactly. The widths are taken in double:
    // a range may span the whole time line (INT64_MIN to INT64_MAX), whose width has no
    // 64-bit integer; for times below 2^53 the result is the same.
    double dVolume = 0.0;
    qint64 tCursor = tFrom;
    for (; pPoint && pPoint->m_nTime < tTo; pPoint = pPoint->m_pNext) {
        dVolume += (double(pPoint->m_nTime) - double(tCursor)) * dValue;
        tCursor = pPoint->m_nTime;
        dValue = pPoint->m_dValue;
    }
    dVolume += (double(tTo) - double(tCursor)) * dValue;
    return dVolume;
}

double CResourceQuantitys::GetVolume(qint64 tFrom, qint64 tTo) const
{
    double dVolume = 0.0;
    if (m_mapVolume.Lookup(tFrom, tTo, dVolume))
        return dVolume;
    return Integrate(tFrom, tTo);
}

double CResourceQuantitys::GetPeak(qint64 tFrom, qint64 tTo) const
{
    return GetPeakFrom(FindAtOrBefore(tFrom), tFrom, tTo);
}

double CResourceQuantitys::GetPeakFrom(const CResourceQuantity* pPoint, qint64 tFrom, qint64 tTo) const
{
    double dBest = 0.0;
    double dValue = 0.0;
    if (pPoint) {
        dValue = pPoint->m_dValue;
        pPoint = pPoint->m_pNext;
    } else {
        pPoint = m_pFirst;
    }
    for (; pPoint && pPoint->m_nTime < tTo; pPoint = pPoint->m_pNext) {
        if (pPoint->m_nTime <= tFrom)
            continue;
        dBest = std::max(dBest, dValue);
        dValue = pPoint->m_dValue;
    }
    return std::max(dBest, dValue);
}

void CResourceQuantitys::BuildScaleVolumes(const CScaleBoundaries& scale)
{
    m_mapVolume.RemoveAll();
    if (!m_pFirst)
        return;
    // The cells are collected first, so that the cache is allocated once to their number.
    using SCell = CMapTime2Volume2D::SRange;
    static thread_local std::vector<SCell> cells;
    cells.clear();
    qint64 tStep = scale.GetPrevScaleTime(m_pFirst->m_nTime);
    qint64 tEnd = scale.GetNextScaleTime(tStep + 1);
    qint64 tCursor = tStep;
    double dSum = 0.0;
    double dValue = 0.0;
    bool bAdvances = true;
    for (const CResourceQuantity* pPoint = m_pFirst; pPoint; pPoint = pPoint->m_pNext) {
        while (pPoint->m_nTime >= tEnd) {
            cells.push_back(SCell{tStep, tEnd, dSum + double(tEnd - tCursor) * dValue});
            tStep = tEnd;
            tCursor = tEnd;
            const qint64 tNext = scale.GetNextScaleTime(tEnd + 1);
            // A scale that does not move on would never reach the point.
            if (tNext <= tEnd) {
                VELM_ASSERT(!"CResourceQuantitys::BuildScaleVolumes: time scale does not advance");
                bAdvances = false;
                break;
            }
            tEnd = tNext;
            dSum = 0.0;
        }
        if (!bAdvances)
            break;
        dSum += double(pPoint->m_nTime - tCursor) * dValue;
        tCursor = pPoint->m_nTime;
        dValue = pPoint->m_dValue;
    }
    if (bAdvances && dSum != 0)
        cells.push_back(SCell{tStep, tEnd, dSum});
    m_mapVolume.Assign(cells);
}

double CResourceQuantitys::GetOverloadVolume(const CResourceQuantitys& group) const
{
    double dVolume = 0.0;
    const CResourceQuantity* g = group.m_pFirst;
    for (const CResourceQuantity* pPoint = m_pFirst; pPoint && pPoint->m_pNext; pPoint = pPoint->m_pNext) {
        const double c = pPoint->m_dValue;
        if (c <= 0)
            continue;
        const qint64 t = pPoint->m_nTime;
        const qint64 tNext = pPoint->m_pNext->m_nTime;
        while (g && g->m_nTime < t)
            g = g->m_pNext;
        for (; g && g->m_nTime < tNext; g = g->m_pNext) {
            const double f = g->m_dValue;
            if (f > 1 && g->m_pNext)
                dVolume += (f - 1) * c / f * double(g->m_pNext->m_nTime - g->m_nTime);
        }
    }
    return dVolume;
}

bool CResourceQuantitys::IsEqualPoints(const CResourceQuantitys& other) const
{
    if (m_nCount != other.m_nCount)
        return false;
    for (const CResourceQuantity *p = m_pFirst, *q = other.m_pFirst; p && q; p = p->m_pNext, q = q->m_pNext) {
        if (p->m_nTime != q->m_nTime || p->m_dValue != q->m_dValue || p->m_nCount != q->m_nCount)
            return false;
    }
    return true;
}

namespace
{

// Period starts of the time scale (UTC, weeks from Monday 00:00).
qint64 YearStart(qint64 t)
{
    return MakeModelTime(SplitModelTime(t).nYear, 1, 1);
}
qint64 NextYearStart(qint64 t)
{
    return MakeModelTime(SplitModelTime(t).nYear + 1, 1, 1);
}
qint64 QuarterStart(qint64 t)
{
    const SCivilTime civil = SplitModelTime(t);
    return MakeModelTime(civil.nYear, (civil.nMonth - 1) / 3 * 3 + 1, 1);
}
qint64 NextQuarterStart(qint64 t)
{
    const SCivilTime civil = SplitModelTime(t);
    return MakeModelTime(civil.nYear, (civil.nMonth - 1) / 3 * 3 + 4, 1);
}
qint64 MonthStart(qint64 t)
{
    const SCivilTime civil = SplitModelTime(t);
    return MakeModelTime(civil.nYear, civil.nMonth, 1);
}
qint64 NextMonthStart(qint64 t)
{
    const SCivilTime civil = SplitModelTime(t);
    return MakeModelTime(civil.nYear, civil.nMonth + 1, 1);
}
qint64 WeekStart(qint64 t)
{
    const qint64 nDay = FloorDiv(t, SECONDS_PER_DAY);
    // Day 0 (1970-01-01) was a Thursday: Monday-based weekday is (day + 3) mod 7.
    return (nDay - FloorMod(nDay + 3, 7)) * SECONDS_PER_DAY;
}
qint64 NextWeekStart(qint64 t)
{
    return WeekStart(t) + 7 * SECONDS_PER_DAY;
}

// The calendar's period caches, in the order the calendar keeps them.
enum EWorkCache { cacheYearDays, cacheQuarterDays, cacheMonthDays, cacheWeekDays, cacheYearHours, cacheYearMinutes };

// A working-day or working-time figure of a period, looked up first in the calendar's cache.
qint64 GetCachedFigure(CCalendar& calendar, EWorkCache cache, qint64 tStart, qint64 tNext)
{
    qint64 nFigure = 0;
    if (calendar.m_mapWork[cache].Lookup(tStart, nFigure))
        return nFigure;
    switch (cache) {
    case cacheYearHours:
        nFigure = calendar.GetDuration(nullptr, tStart, tNext) / 3600;
        break;
    case cacheYearMinutes:
        nFigure = calendar.GetDuration(nullptr, tStart, tNext) / 60;
        break;
    default:
        nFigure = calendar.CountWorkDays(tStart, tNext);
        break;
    }
    calendar.m_mapWork[cache].SetAt(tStart, nFigure);
    return nFigure;
}

// Working hours of one full-time person in one step of the time-scale level, from the
// hours per year of one full-time equivalent. 0 when the calendar has no working time.
double GetFteHoursPerStep(CCalendar* pCalendar, int nScalePosTime, qint64 tFrom, double dYearHours)
{
    if (nScalePosTime == 0)
        return dYearHours;
    if (nScalePosTime < 0 || nScalePosTime > 21)
        return 1.0;
    if (!pCalendar)
        return 0.0;
    const qint64 tYear = YearStart(tFrom);
    const qint64 tNextYear = NextYearStart(tFrom);
    if (nScalePosTime >= 16) {
        const bool bHours = nScalePosTime <= 18;
        const qint64 nUnits = GetCachedFigure(*pCalendar, bHours ? cacheYearHours : cacheYearMinutes, tYear, tNextYear);
        return nUnits > 0 ? dYearHours / double(nUnits) : 0.0;
    }
    const qint64 nYearDays = GetCachedFigure(*pCalendar, cacheYearDays, tYear, tNextYear);
    if (nYearDays <= 0)
        return 0.0;
    const double dPerDay = dYearHours / double(nYearDays);
    if (nScalePosTime <= 3)
        return dPerDay *
               double(GetCachedFigure(*pCalendar, cacheQuarterDays, QuarterStart(tFrom), NextQuarterStart(tFrom)));
    if (nScalePosTime <= 6)
        return dPerDay * double(GetCachedFigure(*pCalendar, cacheMonthDays, MonthStart(tFrom), NextMonthStart(tFrom)));
    if (nScalePosTime <= 9)
        return dPerDay * double(GetCachedFigure(*pCalendar, cacheWeekDays, WeekStart(tFrom), NextWeekStart(tFrom)));
    if (nScalePosTime <= 12)
        return dPerDay;
    return dPerDay / 3;
}

} // namespace

double CResourceQuantitys::GetItemValue(const SItemValueSource& source, int nType, qint64 tFrom, qint64 tTo, int nKind,
                                        int nId) const
{
    CCalendar* pLoadCalendar = nullptr;
    CCalendar* pNodeCalendar = nullptr;
    if (source.pReference && (nType == displayAverage || nType == displayRelative || nType == displayFte)) {
        pNodeCalendar = source.pReference->GetCalendar(source.nCalendarId, 0, 6, 0);
        const bool bResource = nKind == typeResourceTeam || nKind == typeResourceEmployee;
        pLoadCalendar = bResource ? source.pReference->GetCalendar(source.nCalendarId, 0, nKind, nId) : pNodeCalendar;
    }
    return GetDisplayValue(nType, tFrom, tTo, pLoadCalendar, pNodeCalendar, source.nVolumeUnitSeconds,
                           source.nScalePosTime);
}

double CResourceQuantitys::GetDisplayValue(int nType, qint64 tFrom, qint64 tTo, CCalendar* pLoadCalendar,
                                           CCalendar* pNodeCalendar, qint64 nVolumeUnitSeconds, int nScalePosTime) const
{
    switch (nType) {
    case displayAbsolute:
    case displayPercentRole:
    case displayPercentAll:
        return GetVolume(tFrom, tTo) / double(nVolumeUnitSeconds > 0 ? nVolumeUnitSeconds : 1);
    case displayMax:
        return GetPeak(tFrom, tTo);
    case displayAverage:
    case displayRelative: {
        const double dVolume = GetVolume(tFrom, tTo);
        if (dVolume <= 0 || tTo <= tFrom)
            return 0.0;
        double dAverage = 0.0;
        const qint64 nWork = pLoadCalendar ? pLoadCalendar->GetDuration(nullptr, tFrom, tTo) : 0;
        if (nWork > 0) {
            dAverage = dVolume / double(nWork);
        } else {
            // No working time in the range: rate against typical working days.
            const qint64 nPerDay = pLoadCalendar ? pLoadCalendar->GetWorkSecondsPerDay() : 0;
            dAverage = dVolume / (double(nPerDay > 0 ? nPerDay : 28800) * double(tTo - tFrom) / 86400.0);
        }
        return nType == displayRelative ? dAverage * 100 : dAverage;
    }
    case displayFte: {
        const double dHours =
            GetFteHoursPerStep(pNodeCalendar, nScalePosTime, tFrom, double(g_settings.Editor.nYearFTE));
        // No full-time hours in the step (no working time, or no yearly FTE hours set).
        if (dHours == 0)
            return 0.0;
        return GetVolume(tFrom, tTo) / 3600 / dHours;
    }
    default:
        return 0.0;
    }
}
