// Upkeep of a task's assignments after changes made elsewhere: pool records deleted, and
// work booked in the task's time sheets.
#include "BaseCalss/resources/ResourceVirtuals.h"

#include "BaseCalss/calendar/ResourceQuantity.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/TypeResource.h"

#include <limits>

namespace
{

constexpr qint64 kOpenEnd = std::numeric_limits<qint64>::max();

// Total length of the confirmed (value 1) periods; an open-ended period saturates the sum
// instead of overflowing it.
qint64 BookedSum(const CPeriods& periods)
{
    qint64 nTotal = 0;
    for (const CPeriod* p = periods.GetHead(); p; p = p->m_pNext) {
        if (p->m_nValue != 1)
            continue;
        const qint64 nLength = p->m_tFinish - p->m_tStart;
        nTotal = nLength > kOpenEnd - nTotal ? kOpenEnd : nTotal + nLength;
    }
    return nTotal;
}

// Appends, after tFrom, one value-1 period per positive stretch of the curve. A stretch
// running at tFrom is booked from tFrom on; one still running after the last point stays
// open-ended.
void AppendWorkPeriods(CPeriods& periods, const CResourceQuantitys& curve, qint64 tFrom)
{
    const CResourceQuantity* pPoint = curve.FindAtOrBefore(tFrom);
    double dValue = pPoint ? pPoint->m_dValue : 0.0;
    pPoint = pPoint ? pPoint->m_pNext : curve.GetFirst();
    qint64 t = tFrom;
    for (; pPoint && pPoint->m_nTime < kOpenEnd; pPoint = pPoint->m_pNext) {
        if (pPoint->m_nTime <= t)
            continue;
        if (dValue > 0.0)
            periods.AddTail(t, pPoint->m_nTime, 1);
        t = pPoint->m_nTime;
        dValue = pPoint->m_dValue;
    }
    if (dValue > 0.0)
        periods.AddTail(t, kOpenEnd, 1);
}

} // namespace

void CResourceVirtuals::RemoveDeleted(const QHash<int, int>& mapDeleted)
{
    RemoveDeletedIds(mapDeleted);
}

void CResourceVirtual::SetBookedTime(const CTask* pTask, qint64 nTarget)
{
    // The periods are kept in time order: the latest one is the tail.
    CPeriods& periods = m_periodsTimeSheets;
    nTarget = qMax<qint64>(nTarget, 0);
    qint64 nBalance = nTarget - BookedSum(periods);
    if (nBalance > 0 && pTask) {
        CResourceQuantitys curve;
        BuildWorkQuantitys(curve, typeResourceEmployee, pTask, pTask->GetStartTime(), nTarget);
        const CPeriod* pLatest = periods.GetTail();
        AppendWorkPeriods(periods, curve, pLatest ? pLatest->m_tFinish : 0);
        nBalance = nTarget - BookedSum(periods);
    }
    // Cut back from the latest period: delete those that fit into the excess, shorten the
    // next one by the rest.
    while (CPeriod* pLatest = periods.GetTail()) {
        const qint64 nLength = pLatest->m_tFinish - pLatest->m_tStart;
        if (-nBalance < nLength) {
            if (nBalance < 0)
                pLatest->m_tFinish += nBalance;
            break;
        }
        nBalance += nLength;
        periods.Remove(pLatest);
    }
}
