// Network levels of a pack's tasks and the renumbering of the pack's ids by level.
#include "BaseCalss/schedule/ArrangeNetwork.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "foundation/TraceScope.h"

#include <algorithm>
#include <deque>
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
    arrTasks.reserve(size_t(listTasks.GetCount()));
    for (CTask* pTask : listTasks)
        arrTasks.push_back(pTask);
    // The position of each task rides in its sort key while the links are read (one look at
    // each end instead of a search); the keys are given back afterwards. An end outside the
    // tree is one whose key does not lead back to it.
    std::vector<qint64> arrSortKeys(arrTasks.size());
    for (size_t i = 0; i < arrTasks.size(); ++i) {
        arrSortKeys[i] = arrTasks[i]->m_nSortKey;
        arrTasks[i]->m_nSortKey = -1;
    }
    // A task listed twice keeps its first position.
    for (size_t i = arrTasks.size(); i-- > 0;)
        arrTasks[i]->m_nSortKey = qint64(i);
    const auto indexOf = [&arrTasks](const CTask* pTask) {
        const qint64 nKey = pTask->m_nSortKey;
        return nKey >= 0 && nKey < qint64(arrTasks.size()) && arrTasks[size_t(nKey)] == pTask ? int(nKey) : -1;
    };
    // The successors of each task in link order, as one array cut by task.
    std::vector<std::pair<int, int>> arrEdges;
    CSerials links;
    pPack->GetAllSerials(links, 6, false);
    arrEdges.reserve(size_t(links.GetCount()));
    for (const CSerial* pSerial : links) {
        if (!pSerial->m_pStart || !pSerial->m_pFinish)
            continue;
        const int nStart = indexOf(pSerial->m_pStart);
        const int nFinish = indexOf(pSerial->m_pFinish);
        if (nStart >= 0 && nFinish >= 0)
            arrEdges.emplace_back(nStart, nFinish);
    }
    for (size_t i = arrTasks.size(); i-- > 0;)
        arrTasks[i]->m_nSortKey = arrSortKeys[i];
    std::vector<int> arrFirst(arrTasks.size() + 1, 0);
    std::vector<int> arrWaiting(arrTasks.size(), 0);
    for (const auto& [nStart, nFinish] : arrEdges) {
        ++arrFirst[size_t(nStart) + 1];
        ++arrWaiting[size_t(nFinish)];
    }
    for (size_t i = 0; i < arrTasks.size(); ++i)
        arrFirst[i + 1] += arrFirst[i];
    std::vector<int> arrNext(arrEdges.size());
    {
        std::vector<int> arrFill(arrFirst.begin(), arrFirst.end() - 1);
        for (const auto& [nStart, nFinish] : arrEdges)
            arrNext[size_t(arrFill[size_t(nStart)]++)] = nFinish;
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
        for (int n = arrFirst[size_t(nTask)]; n < arrFirst[size_t(nTask) + 1]; ++n) {
            const int nNext = arrNext[size_t(n)];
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
