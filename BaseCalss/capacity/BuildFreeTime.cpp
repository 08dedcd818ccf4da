// The room a task has when its free neighbours are packed tightly: its free predecessors
// laid one after another as early as the blocking ones allow, or its free successors as late
// as the blocking ones allow. A neighbour is blocking when it has begun, is fixed, carries a
// build mark or lies outside the pack; the search stops there. Each neighbour is visited
// once (a hash set instead of clearing the sort keys of the whole tree, so one call costs
// O(r log r) for r reached tasks).
#include "BaseCalss/capacity/BuildOptimization.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace
{
bool IsBlocking(const CTask* pTask, const CPack* pPack)
{
    return pTask->m_dPercent > 0.0 || pTask->m_bFixTime || pTask->m_nBuildMark != 0 || !pPack->IsAncestorOf(pTask);
}

// The free neighbours of the task on one side and the blocking ones met on the way.
struct SNeighbours {
    std::vector<CTask*> free;
    std::vector<CTask*> blocking;
};

SNeighbours CollectNeighbours(CPack* pPack, CTask* pTask, bool bPredecessors)
{
    SNeighbours result;
    QSet<const CTask*> setSeen{pTask};
    std::vector<CTask*> stack{pTask};
    while (!stack.empty()) {
        CTask* pCurrent = stack.back();
        stack.pop_back();
        const CSerials& serials = bPredecessors ? pCurrent->m_serialsPrevious : pCurrent->m_serialsNext;
        for (CSerial* pSerial : serials) {
            CTask* pOther = bPredecessors ? pSerial->m_pStart : pSerial->m_pFinish;
            if (!pOther || setSeen.contains(pOther))
                continue;
            setSeen.insert(pOther);
            if (IsBlocking(pOther, pPack)) {
                result.blocking.push_back(pOther);
            } else {
                pOther->m_nSortKey = bPredecessors ? pOther->m_timeStart : pOther->m_timeFinish;
                result.free.push_back(pOther);
                stack.push_back(pOther);
            }
        }
    }
    std::sort(result.free.begin(), result.free.end(), [](const CTask* p1, const CTask* p2) {
        return p1->m_nSortKey != p2->m_nSortKey ? p1->m_nSortKey < p2->m_nSortKey : p1->m_nId < p2->m_nId;
    });
    return result;
}
} // namespace

qint64 BuildFreeStartTime(CPack* pPack, CTask* pTask, qint64 timeLimit, qint64 timeStart, qint64* pOut,
                          std::vector<CTask*>* pMoved)
{
    const SNeighbours neighbours = CollectNeighbours(pPack, pTask, true);
    qint64 b = timeStart;
    for (const CTask* pBlocking : neighbours.blocking) {
        if (pBlocking->m_timeFinish > b) {
            b = pBlocking->m_timeFinish;
            if (pOut && b < timeLimit)
                *pOut = b;
        }
    }
    for (CTask* pFree : neighbours.free) {
        pFree->ChangeStartTime(b);
        if (pMoved)
            pMoved->push_back(pFree);
        b = pFree->m_timeFinish;
        if (b > timeLimit)
            break;
        if (pOut)
            *pOut = b;
    }
    return b;
}

qint64 BuildFreeFinishTime(CPack* pPack, CTask* pTask, qint64 timeLimit, qint64 timeFinish, qint64* pOut,
                           std::vector<CTask*>* pMoved)
{
    const SNeighbours neighbours = CollectNeighbours(pPack, pTask, false);
    qint64 b = timeFinish;
    for (const CTask* pBlocking : neighbours.blocking) {
        if (pBlocking->m_timeStart < b) {
            b = pBlocking->m_timeStart;
            if (pOut && b > timeLimit)
                *pOut = b;
        }
    }
    for (auto it = neighbours.free.rbegin(); it != neighbours.free.rend(); ++it) {
        CTask* pFree = *it;
        pFree->ChangeFinishTime(b);
        if (pMoved)
            pMoved->push_back(pFree);
        b = pFree->m_timeStart;
        if (b < timeLimit)
            break;
        if (pOut)
            *pOut = b;
    }
    return b;
}
