// What a shared machine or machine role demands of the pool, and how its time is divided
// among the tasks that share it.
#include "BaseCalss/resources/ResourceShared.h"

#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/model/Task.h"
#include "foundation/NumberText.h"

#include <algorithm>
#include <vector>

namespace
{

// The times of the curve's points within [tFrom, tTo], appended.
void AppendPointTimes(std::vector<qint64>& arrTimes, const CResourceQuantitys& curve, qint64 tFrom, qint64 tTo)
{
    for (const CResourceQuantity* pPoint = curve.GetFirst(); pPoint; pPoint = pPoint->m_pNext) {
        if (pPoint->m_nTime >= tFrom && pPoint->m_nTime <= tTo)
            arrTimes.push_back(pPoint->m_nTime);
    }
}

} // namespace

void CResourceShared::GetQuantitys(int nType, CResourceQuantitys& curve, qint64 tFrom, qint64 tTo) const
{
    for (const CTask* pTask : m_tasks) {
        CResourceQuantitys work;
        pTask->GetWorkQuantitys(work, tFrom, tTo);
        curve.Add(work, 1.0);
    }
    curve.Flatten(GetLevel(nType));
}

qint64 CResourceShared::GetTaskVolume(int nType, const CTask* pTask) const
{
    if (!pTask)
        return 0;
    CResourceQuantitys own;
    pTask->GetWorkQuantitys(own, 0, 0);
    if (own.IsEmpty())
        return 0;
    CResourceQuantitys all;
    for (const CTask* pOther : m_tasks) {
        CResourceQuantitys work;
        pOther->GetWorkQuantitys(work, 0, 0);
        all.Add(work, 1.0);
    }
    const qint64 tFirst = own.GetFirst()->m_nTime;
    const qint64 tLast = own.GetLast()->m_nTime;
    all.Clip(tFirst, tLast);

    // Each moment the task works is divided among the work of all tasks of the entry at
    // that moment: the task's work over the entry's work, integrated over the union of the
    // two curves' points (O((n + m) log(n + m))).
    std::vector<qint64> arrTimes;
    AppendPointTimes(arrTimes, own, tFirst, tLast);
    AppendPointTimes(arrTimes, all, tFirst, tLast);
    std::sort(arrTimes.begin(), arrTimes.end());
    arrTimes.erase(std::unique(arrTimes.begin(), arrTimes.end()), arrTimes.end());
    double dShare = 0.0;
    for (size_t n = 0; n + 1 < arrTimes.size(); ++n) {
        const double dOwn = own.GetValueAt(arrTimes[n]);
        const double dAll = all.GetValueAt(arrTimes[n]);
        if (dOwn > 0.0 && dAll > 0.0)
            dShare += double(arrTimes[n + 1] - arrTimes[n]) * std::min(1.0, dOwn / dAll);
    }
    return qint64(RoundDouble(GetLevel(nType) * dShare, 0));
}
