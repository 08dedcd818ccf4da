#pragma once

// The working time of a span on a calendar's expanded periods as a step curve: a rate from
// the start of each working stretch, 0 from its end. One walk serves the linked curves
// (CCalendar::GetQuantitys) and curves kept as points in a vector.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/PeriodIndex.h"
#include "BaseCalss/calendar/Periods.h"

#include <QtGlobal>

#include <vector>

// A point of a step curve kept in a vector in time order: from nTime on the rate dValue.
struct SQuantityPoint {
    qint64 nTime = 0;
    double dValue = 0.0;
};

// Appends the working time of [tFrom, tTo) outside the disabled periods at dRate to the end
// of a step curve: End tells whether the curve has a last point and its time, raises the
// last point's value and appends a point. A stretch starting at or before the last point
// raises that point. The index must cover the span (CCalendar::EnsureCache).
template <class End>
void AppendWorkingTime(const CPeriodIndex& index, const CPeriods* pDisabled, End& end, qint64 tFrom, qint64 tTo,
                       double dRate)
{
    const CPeriod* q = pDisabled ? pDisabled->GetHead() : nullptr;
    qint64 x = tFrom;
    // Position of the first cache period finishing after x, for an x that never goes back:
    // a step or a few along the index's arrays from the last one, a search after a long
    // disabled stretch; the count at the end.
    const int nCount = index.GetCount();
    int i = index.FirstFinishingAfter(x);
    if (i < 0)
        return;
    if (!q) {
        // Without disabled periods: the same steps along the index, the last time at hand.
        bool bHasLast = end.HasLast();
        qint64 tLast = bHasLast ? end.LastTime() : 0;
        for (; i < nCount; ++i) {
            const qint64 tFinish = index.Finish(i);
            if (tFinish <= x)
                continue;
            x = qMax(x, index.Start(i));
            if (x >= tTo)
                return;
            if (bHasLast && tLast >= x) {
                end.RaiseLast(dRate);
            } else {
                end.Append(x, dRate);
                tLast = x;
                bHasLast = true;
            }
            const qint64 tEnd = qMin(tTo, tFinish);
            if (tLast < tEnd) {
                end.Append(tEnd, 0);
                tLast = tEnd;
            }
            x = tFinish;
        }
        return;
    }
    const auto nextAfter = [&]() {
        for (int nSteps = 0; i < nCount && index.Finish(i) <= x; ++nSteps) {
            if (nSteps == 8) {
                const int j = index.FirstFinishingAfter(x);
                return j < 0 ? nCount : j;
            }
            ++i;
        }
        return i;
    };
    for (; i < nCount; i = nextAfter()) {
        const qint64 tFinish = index.Finish(i);
        x = qMax(x, index.Start(i));
        if (x >= tTo)
            return;
        while (q && q->m_tFinish <= x)
            q = q->m_pNext;
        if (q && q->m_tStart <= x) {
            x = q->m_tFinish;
            continue;
        }
        const qint64 e = q && q->m_tStart < tFinish ? q->m_tStart : tFinish;
        if (end.HasLast() && end.LastTime() >= x)
            end.RaiseLast(dRate);
        else
            end.Append(x, dRate);
        if (end.LastTime() < qMin(tTo, e))
            end.Append(qMin(tTo, e), 0);
        x = e;
    }
}

// CCalendar::GetQuantitys without time sheets, appended to points in time order: the same
// points with the same values.
inline void GetWorkingTimePoints(CCalendar& calendar, const CPeriods* pDisabled, std::vector<SQuantityPoint>& points,
                                 qint64 tFrom, qint64 tTo, double dRate)
{
    struct SEnd {
        std::vector<SQuantityPoint>& points;
        bool HasLast() const { return !points.empty(); }
        qint64 LastTime() const { return points.back().nTime; }
        void RaiseLast(double dAdd) { points.back().dValue += dAdd; }
        // As CResourceQuantitys::AddTail: a time before the last adds nothing.
        void Append(qint64 t, double dValue)
        {
            if (points.empty() || t >= points.back().nTime)
                points.push_back({t, dValue});
        }
    } end{points};
    calendar.EnsureCache(tFrom);
    calendar.EnsureCache(tTo);
    const CPeriodIndex& index = calendar.m_periodsCache->m_index;
    // Room for two points per period of the span and some more (pieces merged in later) when
    // little is left, so that a long span is not copied as the vector grows.
    if (points.capacity() - points.size() < 64) {
        const int nFirst = index.FirstFinishingAfter(tFrom);
        if (nFirst >= 0) {
            const int nLast = index.LastStartingBefore(tTo);
            if (nLast >= nFirst)
                points.reserve(points.size() + size_t(nLast - nFirst + 1) * 9 / 4 + 16);
        }
    }
    AppendWorkingTime(index, pDisabled, end, tFrom, tTo, dRate);
}
