// Network levels of a pack's tasks and the renumbering of the pack's ids by level.
#include "BaseCalss/schedule/ArrangeNetwork.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "foundation/TraceScope.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <vector>

namespace
{
// The tasks of the pack's tree and the level of each (same order): Kahn's algorithm over
// every link whose two ends lie in the tree, O(n + m). Tasks on a cycle keep the level their
// processed predecessors gave them.
void ComputeLevels(CPack* pPack, std::vector<CTask*>& arrTasks, std::vector<unsigned>& arrLevels)
{
    CTasks listTasks;
    pPack->GetAllTasks(listTasks);
    std::unordered_map<const CTask*, int> mapIndex;
    mapIndex.reserve(size_t(listTasks.GetCount()));
    for (CTask* pTask : listTasks) {
        mapIndex.emplace(pTask, int(arrTasks.size()));
        arrTasks.push_back(pTask);
    }
    std::vector<std::vector<int>> arrNext(arrTasks.size());
    std::vector<int> arrWaiting(arrTasks.size(), 0);
    CSerials links;
    pPack->GetAllSerials(links, 6, false);
    for (const CSerial* pSerial : links) {
        const auto start = mapIndex.find(pSerial->m_pStart);
        const auto finish = mapIndex.find(pSerial->m_pFinish);
        if (!pSerial->m_pStart || !pSerial->m_pFinish || start == mapIndex.end() || finish == mapIndex.end())
            continue;
        arrNext[size_t(start->second)].push_back(finish->second);
        ++arrWaiting[size_t(finish->second)];
    }
    arrLevels.assign(arrTasks.size(), 0);
    std::deque<int> queue;
    for (size_t i = 0; i < arrTasks.size(); ++i) {
        if (arrWaiting[i] == 0)
            queue.push_back(int(i));
    }
    while (!queue.empty()) {
        const int nTask = queue.front();
        queue.pop_front();
        for (const int nNext : arrNext[size_t(nTask)]) {
            arrLevels[size_t(nNext)] = std::max(arrLevels[size_t(nNext)], arrLevels[size_t(nTask)] + 1);
            if (--arrWaiting[size_t(nNext)] == 0)
                queue.push_back(nNext);
        }
    }
}
} // namespace

unsigned ArrangeNumberCount(CPack* pPack)
{
    CTraceScope trace(u"ArrangeNumberCount");
    if (!pPack)
        return 0;
    std::vector<CTask*> arrTasks;
    std::vector<unsigned> arrLevels;
    ComputeLevels(pPack, arrTasks, arrLevels);
    unsigned nLargest = 0;
    for (const unsigned nLevel : arrLevels)
        nLargest = std::max(nLargest, nLevel);
    return nLargest;
}

bool ArrangeNumber(CPack* pPack)
{
    CTraceScope trace(u"ArrangeNumber");
    if (!pPack)
        return true;
    std::vector<CTask*> arrTasks;
    std::vector<unsigned> arrLevels;
    ComputeLevels(pPack, arrTasks, arrLevels);
    // The buckets of the levels in one sort: level, then network y, then the old id.
    std::vector<int> arrOrder(arrTasks.size());
    for (size_t i = 0; i < arrOrder.size(); ++i)
        arrOrder[i] = int(i);
    std::sort(arrOrder.begin(), arrOrder.end(), [&](int nFirst, int nSecond) {
        const CTask* pFirst = arrTasks[size_t(nFirst)];
        const CTask* pSecond = arrTasks[size_t(nSecond)];
        if (arrLevels[size_t(nFirst)] != arrLevels[size_t(nSecond)])
            return arrLevels[size_t(nFirst)] < arrLevels[size_t(nSecond)];
        if (pFirst->m_pointPert.y != pSecond->m_pointPert.y)
            return pFirst->m_pointPert.y < pSecond->m_pointPert.y;
        if (pFirst->m_nId != pSecond->m_nId)
            return pFirst->m_nId < pSecond->m_nId;
        return nFirst < nSecond;
    });
    // Ids change in bulk: the index is rebuilt at the next lookup.
    const auto renumber = [](CShape* pShape, qint64 nId) {
        pShape->m_nSortKey = pShape->m_nId;
        pShape->m_nId = nId;
    };
    renumber(pPack, 0);
    qint64 nId = 1;
    for (const int nTask : arrOrder)
        renumber(arrTasks[size_t(nTask)], nId++);
    CPacks listPacks;
    pPack->GetAllPacks(listPacks);
    for (CPack* pSub : listPacks)
        renumber(pSub, nId++);
    pPack->InvalidateIndex();
    return true;
}
