#include "BaseCalss/model/PackReserveRollUp.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"

#include <algorithm>
#include <limits>

void UpdateReserveFromChildren(CPack* pPack)
{
    // As in the full roll-up, the root with id 0 and a fixed pack keep their own times.
    const bool bDerive = !(pPack->m_nId == 0 || pPack->m_bFixTime);
    if (bDerive) {
        const bool bEmpty = pPack->m_tasks.IsEmpty() && pPack->m_packs.IsEmpty();
        pPack->m_timeEarliestStart = bEmpty ? 0 : std::numeric_limits<qint64>::max();
        pPack->m_timeLatestFinish = 0;
        for (const CTask* pTask : pPack->m_tasks) {
            pPack->m_timeEarliestStart = std::min(pPack->m_timeEarliestStart, pTask->m_timeEarliestStart);
            pPack->m_timeLatestFinish = std::max(pPack->m_timeLatestFinish, pTask->m_timeLatestFinish);
        }
    }
    for (CPack* pChild : pPack->m_packs) {
        UpdateReserveFromChildren(pChild);
        if (bDerive) {
            pPack->m_timeEarliestStart = std::min(pPack->m_timeEarliestStart, pChild->m_timeEarliestStart);
            pPack->m_timeLatestFinish = std::max(pPack->m_timeLatestFinish, pChild->m_timeLatestFinish);
        }
    }
    if (pPack->m_bFixTime) {
        pPack->m_timeEarliestStart = pPack->m_timeStart;
        pPack->m_timeLatestFinish = pPack->m_timeFinish;
    }
}
