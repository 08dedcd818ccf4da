// The layered layout of the network views. Columns (layers) are longest-path depths in the
// layout graph; rows come from a spine through row 0 and shortest paths back to rows already
// given; then every pack's tasks are compacted into a band of rows of their own, aligned with
// their neighbours and turned into positions inside the pack's corridor.
#include "BaseCalss/schedule/ArrangeNetwork.h"

#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/ShapeHelperInt.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/schedule/LayoutGraph.h"
#include "BaseCalss/schedule/LayoutRows.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <set>
#include <unordered_map>

namespace
{
class CNetworkLayout
{
public:
    CNetworkLayout(CPack* pPack, int nViewType) : m_pPack(pPack), m_nViewType(nViewType) {}
    void Run();

private:
    void BuildGraph();
    void BuildGroups();
    void CompactBands();
    void Align(bool bForward);
    void Place();
    void AdjustGantt();
    void AdjustPert();
    void MarkCycleBreakers();
    CTask* TaskOf(int nNode) const { return m_tasks[size_t(nNode - 2)]; }
    bool IsTask(int nNode) const { return nNode >= 2; }

    CPack* m_pPack;
    int m_nViewType;
    CLayoutGraph m_graph;
    std::vector<CTask*> m_tasks;                 // the task of node i + 2
    std::vector<CPack*> m_arrGroups;             // the packs in group order (the pack last)
    std::vector<int> m_arrGroupOf;               // group of each node; -1 for the virtual ones
    std::vector<std::vector<int>> m_arrGroupNodes; // the task nodes of each group
    std::vector<char> m_arrPlaced;               // per node: placed in an open pack
};

void CNetworkLayout::Run()
{
    BuildGraph();
    CLayoutRows(m_graph).Assign();
    BuildGroups();
    CompactBands();
    for (int nPass = 0; nPass < 2; ++nPass) {
        Align(true);
        Align(false);
    }
    Place();
    if (m_nViewType == nArrangeViewGanttNetwork)
        AdjustGantt();
    else if (m_nViewType == nArrangeViewPert)
        AdjustPert();
    MarkCycleBreakers();
    CIncompatibls groups;
    m_pPack->GetAllIncompatibls(groups);
    for (CIncompatibl* pGroup : groups)
        pGroup->SortByFinish();
}

void CNetworkLayout::BuildGraph()
{
    CTasks listTasks;
    m_pPack->GetAllTasks(listTasks);
    std::vector<CShape*> shapes;
    shapes.reserve(size_t(listTasks.GetCount()));
    for (CTask* pTask : listTasks) {
        pTask->m_nSortKey = qint64(m_tasks.size()) + 2;
        m_tasks.push_back(pTask);
        shapes.push_back(pTask);
    }
    CSerials links;
    m_pPack->GetAllSerials(links, 6, false);
    const auto nodeOf = [this](CTask* pTask) {
        const qint64 nNode = pTask->m_nSortKey;
        if (nNode < 2 || nNode - 2 >= qint64(m_tasks.size()) || m_tasks[size_t(nNode - 2)] != pTask)
            return -1;
        return int(nNode);
    };
    m_graph.Build(shapes, links, nodeOf, false);
}


void CNetworkLayout::BuildGroups()
{
    CPacks listPacks;
    m_pPack->GetAllPacks(listPacks);
    CShapes listSorted;
    for (CPack* pSub : listPacks)
        listSorted.AddTail(pSub);
    SortShapesByOutline(listSorted);
    for (CShape* pShape : listSorted)
        m_arrGroups.push_back(static_cast<CPack*>(pShape));
    m_arrGroups.push_back(m_pPack);
    std::unordered_map<const CPack*, int> mapGroup;
    for (size_t nGroup = 0; nGroup < m_arrGroups.size(); ++nGroup) {
        m_arrGroups[nGroup]->m_nSortKey = qint64(nGroup);
        mapGroup.emplace(m_arrGroups[nGroup], int(nGroup));
    }
    m_arrGroupOf.assign(size_t(m_graph.GetCount()), -1);
    m_arrGroupNodes.assign(m_arrGroups.size(), {});
    for (int nNode = 2; nNode < m_graph.GetCount(); ++nNode) {
        auto found = mapGroup.find(TaskOf(nNode)->m_pParent);
        const int nGroup = found != mapGroup.end() ? found->second : int(m_arrGroups.size()) - 1;
        m_arrGroupOf[size_t(nNode)] = nGroup;
        m_arrGroupNodes[size_t(nGroup)].push_back(nNode);
    }
}

void CNetworkLayout::CompactBands()
{
    // Per group, the tasks of each layer in row order take the rows from the band's start.
    int nBandStart = 0;
    for (auto& arrNodes : m_arrGroupNodes) {
        std::sort(arrNodes.begin(), arrNodes.end(), [this](int nFirst, int nSecond) {
            const auto& first = m_graph[nFirst];
            const auto& second = m_graph[nSecond];
            if (first.nLayer != second.nLayer)
                return first.nLayer < second.nLayer;
            if (first.nRow != second.nRow)
                return first.nRow < second.nRow;
            return nFirst < nSecond;
        });
        int nHeight = 1;
        for (size_t i = 0; i < arrNodes.size();) {
            size_t j = i;
            while (j < arrNodes.size() && m_graph[arrNodes[j]].nLayer == m_graph[arrNodes[i]].nLayer) {
                m_graph[arrNodes[j]].nRow = nBandStart + int(j - i);
                ++j;
            }
            nHeight = std::max(nHeight, int(j - i));
            i = j;
        }
        nBandStart += nHeight;
        std::sort(arrNodes.begin(), arrNodes.end());
    }
}

void CNetworkLayout::Align(bool bForward)
{
    // Each task lies below the previous one of its layer and not above its topmost
    // neighbour (predecessor going forward, successor going backward) of its own group.
    const int nLast = m_graph.GetLastLayer();
    std::vector<int> arrNodes;
    for (int nStep = 1; nStep < nLast; ++nStep) {
        const int nLayer = bForward ? nStep : nLast - nStep;
        arrNodes = m_graph.GetLayers()[size_t(nLayer)];
        std::sort(arrNodes.begin(), arrNodes.end(), [this](int nFirst, int nSecond) {
            if (m_graph[nFirst].nRow != m_graph[nSecond].nRow)
                return m_graph[nFirst].nRow < m_graph[nSecond].nRow;
            return nFirst < nSecond;
        });
        int nPreviousRow = INT_MIN;
        for (const int nNode : arrNodes) {
            CLayoutGraph::SNode& node = m_graph[nNode];
            int nRow = node.nRow;
            if (nPreviousRow != INT_MIN)
                nRow = std::max(nRow, nPreviousRow + 1);
            int nTopmost = INT_MAX;
            for (const int nOther : bForward ? node.arrPrevious : node.arrNext) {
                if (IsTask(nOther) && m_arrGroupOf[size_t(nOther)] == m_arrGroupOf[size_t(nNode)])
                    nTopmost = std::min(nTopmost, m_graph[nOther].nRow);
            }
            if (nTopmost != INT_MAX)
                nRow = std::max(nRow, nTopmost);
            node.nRow = nRow;
            nPreviousRow = nRow;
        }
    }
}

void CNetworkLayout::Place()
{
    const int nStepH = g_settings.Editor.nStepShapePRTH;
    const int nStepV = g_settings.Editor.nStepShapePRTV;
    const int nStartH = g_settings.Editor.nStepStartShapePRTH;
    const int nStartV = g_settings.Editor.nStepStartShapePRTV;
    const int nStartCorridor = g_settings.Editor.nStepStartCorridorPRTV;
    m_arrPlaced.assign(size_t(m_graph.GetCount()), 0);
    std::vector<char> arrSkipped(m_arrGroups.size(), 0);
    std::vector<std::pair<CPack*, int>> arrStack; // pack and depth
    const auto depthOf = [](const CPack* pPack) {
        int nDepth = 0;
        for (const CShape* pShape = pPack; pShape->m_pParent; pShape = pShape->m_pParent)
            ++nDepth;
        return nDepth;
    };
    const auto isSkipped = [&](const CPack* pPack) {
        if (pPack == m_pPack)
            return false;
        const CPack* pParent = pPack->m_pParent;
        if (!pParent->IsExpanded())
            return true;
        // A pack inside a hidden pack is hidden as well (the parent's group came first).
        return pParent != m_pPack && arrSkipped[size_t(pParent->m_nSortKey)] != 0;
    };
    int r = 0;
    for (size_t nGroup = 0; nGroup < m_arrGroups.size(); ++nGroup) {
        CPack* pPack = m_arrGroups[nGroup];
        if (isSkipped(pPack)) {
            arrSkipped[nGroup] = 1;
            continue;
        }
        const std::vector<int>& arrNodes = m_arrGroupNodes[nGroup];
        pPack->m_nCorridorTop = r > 0 ? (r - 1) * nStepV + nStartCorridor : 0;
        int nMinLayer = INT_MAX;
        for (const int nNode : arrNodes)
            nMinLayer = std::min(nMinLayer, m_graph[nNode].nLayer);
        if (!pPack->IsExpanded()) {
            // Position 0 marks a task inside a closed pack: the adjustments below leave it.
            for (const int nNode : arrNodes)
                TaskOf(nNode)->m_pointPert = POINT{0, 0};
            r += 1;
        } else if (!arrNodes.empty()) {
            int a = INT_MAX;
            int b = INT_MIN;
            for (const int nNode : arrNodes) {
                a = std::min(a, m_graph[nNode].nRow);
                b = std::max(b, m_graph[nNode].nRow);
            }
            for (const int nNode : arrNodes) {
                const CLayoutGraph::SNode& node = m_graph[nNode];
                TaskOf(nNode)->m_pointPert =
                    POINT{(node.nLayer - 1) * nStepH + nStartH,
                          (node.nRow - a) * nStepV + pPack->GetCorridorTop(false) + nStartV};
                m_arrPlaced[size_t(nNode)] = 1;
            }
            if (a < r) {
                for (const int nNode : arrNodes)
                    m_graph[nNode].nRow += r - a;
            }
            r += b - a + 1;
        } else if (pPack->m_pParent) {
            r += 1;
        }
        pPack->m_pointPert =
            POINT{nMinLayer != INT_MAX ? (nMinLayer - 1) * nStepH + nStartH : nStartH,
                  pPack->GetCorridorTop(false) + nStartV};
        const int nDepth = depthOf(pPack);
        while (!arrStack.empty() && arrStack.back().second >= nDepth) {
            arrStack.back().first->m_nCorridorBottom = pPack->m_nCorridorTop;
            arrStack.pop_back();
        }
        arrStack.emplace_back(pPack, nDepth);
    }
    for (auto& [pPack, nDepth] : arrStack)
        pPack->m_nCorridorBottom = (r - 1) * nStepV + nStartCorridor;
}

// The tasks that share one y in the Gantt network adjustment. Whether any other task's span
// holds a time is answered from the members sorted by start with the two largest finishes of
// every prefix (rebuilt only after the set changed), so a row of n tasks that need no move
// costs O(n log n), not O(n^2); the first covering task in index order is searched only
// when one exists, that is once per move.
class CSameYTasks
{
public:
    void Insert(int nNode)
    {
        m_setNodes.insert(nNode);
        m_bDirty = true;
    }
    // The sorted entries keep a member that left: it can only make the quick answer "maybe",
    // which the exact search settles.
    void Erase(int nNode) { m_setNodes.erase(nNode); }
    // The first member in index order, not nSelf, whose span [start, finish) holds time;
    // -1 when none.
    template <class TSpan> int FindCovering(int nSelf, qint64 time, const TSpan& spanOf)
    {
        if (m_bDirty)
            Rebuild(spanOf);
        const auto last = std::upper_bound(m_arrByStart.begin(), m_arrByStart.end(), time,
                                           [](qint64 t, const SEntry& entry) { return t < entry.timeStart; });
        if (last == m_arrByStart.begin())
            return -1;
        const SEntry& prefix = *(last - 1);
        const qint64 timeLargest = prefix.nLargestNode != nSelf ? prefix.timeLargest : prefix.timeSecond;
        if (timeLargest <= time)
            return -1;
        for (const int nNode : m_setNodes) {
            const auto [timeStart, timeFinish] = spanOf(nNode);
            if (nNode != nSelf && timeStart <= time && timeFinish > time)
                return nNode;
        }
        return -1;
    }

private:
    struct SEntry {
        qint64 timeStart = 0;
        qint64 timeLargest = 0; // the largest finish of the prefix up to this entry
        int nLargestNode = -1;
        qint64 timeSecond = 0; // the largest finish of another member of that prefix
    };
    template <class TSpan> void Rebuild(const TSpan& spanOf)
    {
        std::vector<std::pair<qint64, int>> arrStarts;
        for (const int nNode : m_setNodes)
            arrStarts.emplace_back(spanOf(nNode).first, nNode);
        std::sort(arrStarts.begin(), arrStarts.end());
        m_arrByStart.clear();
        SEntry running;
        running.timeLargest = running.timeSecond = std::numeric_limits<qint64>::min();
        for (const auto& [timeStart, nNode] : arrStarts) {
            const qint64 timeFinish = spanOf(nNode).second;
            if (timeFinish > running.timeLargest) {
                running.timeSecond = running.timeLargest;
                running.timeLargest = timeFinish;
                running.nLargestNode = nNode;
            } else if (timeFinish > running.timeSecond) {
                running.timeSecond = timeFinish;
            }
            running.timeStart = timeStart;
            m_arrByStart.push_back(running);
        }
        m_bDirty = false;
    }

    std::set<int> m_setNodes;
    std::vector<SEntry> m_arrByStart;
    bool m_bDirty = true;
};

void CNetworkLayout::AdjustGantt()
{
    // Twice over, in index order: a task whose start falls inside the span of another task
    // of the same y (the first such in index order) moves half a row down, or a row up when
    // it sits on the half-row spot of its row.
    const int nStepV = g_settings.Editor.nStepShapePRTV;
    const int nHalf = nStepV * 5 / 10;
    const int nStartV = g_settings.Editor.nStepStartShapePRTV;
    const auto spanOf = [this](int nNode) {
        const CTask* pTask = TaskOf(nNode);
        return std::make_pair(pTask->m_timeStart, pTask->m_timeFinish);
    };
    std::unordered_map<int, CSameYTasks> mapByY;
    for (int nNode = 2; nNode < m_graph.GetCount(); ++nNode) {
        if (m_arrPlaced[size_t(nNode)])
            mapByY[TaskOf(nNode)->m_pointPert.y].Insert(nNode);
    }
    for (int nPass = 0; nPass < 2; ++nPass) {
        for (int nNode = 2; nNode < m_graph.GetCount(); ++nNode) {
            CTask* pTask = TaskOf(nNode);
            const int nY = pTask->m_pointPert.y;
            if (!m_arrPlaced[size_t(nNode)] || nY == 0)
                continue;
            CSameYTasks& sameY = mapByY[nY];
            if (sameY.FindCovering(nNode, pTask->m_timeStart, spanOf) < 0)
                continue;
            sameY.Erase(nNode);
            const int nRow = m_graph[nNode].nRow;
            pTask->m_pointPert.y = nY == nStartV + nHalf + nRow * nStepV ? nY - nStepV : nY + nHalf;
            mapByY[pTask->m_pointPert.y].Insert(nNode);
        }
    }
}

void CNetworkLayout::AdjustPert()
{
    // A link that spans more than one layer would cross the boxes of its row in between:
    // those move down a little. Counted per row with a difference array, O(n log n).
    std::unordered_map<int, std::vector<std::pair<int, int>>> mapRows; // row -> (layer, node)
    for (int nNode = 2; nNode < m_graph.GetCount(); ++nNode) {
        if (m_arrPlaced[size_t(nNode)])
            mapRows[m_graph[nNode].nRow].emplace_back(m_graph[nNode].nLayer, nNode);
    }
    std::unordered_map<int, std::vector<int>> mapShifts;
    for (auto& [nRow, arrEntries] : mapRows) {
        std::sort(arrEntries.begin(), arrEntries.end());
        mapShifts[nRow].assign(arrEntries.size() + 1, 0);
    }
    for (int nNode = 2; nNode < m_graph.GetCount(); ++nNode) {
        if (!m_arrPlaced[size_t(nNode)])
            continue;
        const CLayoutGraph::SNode& node = m_graph[nNode];
        int nLeftmost = INT_MAX;
        for (const int nPrevious : node.arrPrevious) {
            if (nPrevious != CLayoutGraph::nStart)
                nLeftmost = std::min(nLeftmost, m_graph[nPrevious].nLayer);
        }
        if (nLeftmost == INT_MAX || node.nLayer - nLeftmost <= 1)
            continue;
        const auto& arrEntries = mapRows[node.nRow];
        const auto first = std::upper_bound(arrEntries.begin(), arrEntries.end(), std::make_pair(nLeftmost, INT_MAX));
        const auto last = std::lower_bound(arrEntries.begin(), arrEntries.end(), std::make_pair(node.nLayer, INT_MIN));
        if (first >= last)
            continue;
        std::vector<int>& arrShift = mapShifts[node.nRow];
        ++arrShift[size_t(first - arrEntries.begin())];
        --arrShift[size_t(last - arrEntries.begin())];
    }
    const int nOffset = g_settings.Editor.nOffsetTuning;
    for (auto& [nRow, arrEntries] : mapRows) {
        const std::vector<int>& arrShift = mapShifts[nRow];
        int nCount = 0;
        for (size_t i = 0; i < arrEntries.size(); ++i) {
            nCount += arrShift[i];
            if (nCount != 0)
                TaskOf(arrEntries[i].second)->m_pointPert.y += nCount * nOffset;
        }
    }
}

void CNetworkLayout::MarkCycleBreakers()
{
    const int nNudge = g_settings.Editor.nStepShapePRTV / 10;
    for (int nNode = 2; nNode < m_graph.GetCount(); ++nNode) {
        if (m_graph[nNode].bCycleBreaker && m_arrPlaced[size_t(nNode)])
            TaskOf(nNode)->m_pointPert.y += nNudge;
    }
}
} // namespace

void ArrangeShapeNetwork(CPack* pPack, int nViewType)
{
    CTraceScope trace(u"ArrangeShapeNetwork");
    if (!pPack)
        return;
    CNetworkLayout layout(pPack, nViewType);
    layout.Run();
}
