#include "BaseCalss/schedule/LayoutRows.h"

#include "BaseCalss/model/Shape.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

CLayoutRows::CLayoutRows(CLayoutGraph& graph) : m_graph(graph)
{
    m_arrLayers.assign(size_t(m_graph.GetLastLayer()) + 1, {});
    for (int i = 0; i < m_graph.GetCount(); ++i)
        m_arrLayers[size_t(m_graph[i].nLayer)].push_back(i);
    m_arrNextFree.assign(m_arrLayers.size(), 1);
    m_arrStepOf.assign(size_t(m_graph.GetCount()), 0);
    m_arrStampOf.assign(size_t(m_graph.GetCount()), 0);
    m_arrInQueue.assign(size_t(m_graph.GetCount()), 0);
    m_arrQueueSeq.assign(size_t(m_graph.GetCount()), 0);
    m_arrFirstSeen.resize(size_t(m_graph.GetCount()));
    m_arrPredecessorIndex.resize(size_t(m_graph.GetCount()));
    std::unordered_map<quint64, int> mapPredecessorIndex;
    for (int nNode = 0; nNode < m_graph.GetCount(); ++nNode) {
        const auto& arrPrevious = m_graph[nNode].arrPrevious;
        for (size_t j = 0; j < arrPrevious.size(); ++j)
            mapPredecessorIndex[(quint64(quint32(arrPrevious[j])) << 32) | quint32(nNode)] = int(j);
    }
    for (int nNode = 0; nNode < m_graph.GetCount(); ++nNode) {
        for (const int nNext : m_graph[nNode].arrNext)
            m_arrPredecessorIndex[size_t(nNode)].push_back(
                mapPredecessorIndex[(quint64(quint32(nNode)) << 32) | quint32(nNext)]);
    }
}


void CLayoutRows::Assign()
{
    AssignSpine();
    while (AssignPath()) {
    }
    AssignLeftover();
}

qint64 CLayoutRows::WbsOf(int nNode) const
{
    const CShape* pShape = m_graph[nNode].pShape;
    return pShape ? pShape->m_nWbsCode : 0;
}

void CLayoutRows::QueueSuccessors(int nNode)
{
    for (const int nNext : m_graph[nNode].arrNext) {
        const CLayoutGraph::SNode& next = m_graph[nNext];
        if (next.nRow == CLayoutGraph::nNoRow && !next.bVisited)
            Enqueue(nNext);
    }
}

void CLayoutRows::Enqueue(int nNode)
{
    CLayoutGraph::SNode& node = m_graph[nNode];
    node.bVisited = true;
    m_arrQueue.push_back(nNode);
    m_arrInQueue[size_t(nNode)] = 1;
    m_arrQueueSeq[size_t(nNode)] = m_nQueueSeq++;
    ++m_nQueueLive;
    for (size_t i = 0; i < node.arrNext.size(); ++i) {
        const int nNext = node.arrNext[i];
        m_arrFirstSeen[size_t(nNext)].emplace(m_arrQueueSeq[size_t(nNode)], int(i), nNode);
        if (m_graph[nNext].nRow != CLayoutGraph::nNoRow)
            m_candidates.push(SCandidate{m_graph[nNext].nLayer - node.nLayer, WbsOf(nNode), nNode, nNext,
                                         m_arrPredecessorIndex[size_t(nNode)][i]});
    }
}

void CLayoutRows::Dequeue(int nNode)
{
    m_arrInQueue[size_t(nNode)] = 0;
    m_graph[nNode].bVisited = false;
    --m_nQueueLive;
    // Drop the places of the nodes that left once they are the majority.
    if (qsizetype(m_arrQueue.size()) > 2 * m_nQueueLive + 16)
        std::erase_if(m_arrQueue, [this](int nQueued) { return !m_arrInQueue[size_t(nQueued)]; });
}

void CLayoutRows::GiveRow(int nNode, int nRow)
{
    CLayoutGraph::SNode& node = m_graph[nNode];
    node.nRow = nRow;
    for (size_t j = 0; j < node.arrPrevious.size(); ++j) {
        const int nPrevious = node.arrPrevious[j];
        if (m_arrInQueue[size_t(nPrevious)])
            m_candidates.push(
                SCandidate{node.nLayer - m_graph[nPrevious].nLayer, WbsOf(nPrevious), nPrevious, nNode, int(j)});
    }
}

std::pair<qint64, int> CLayoutRows::FirstSeenPlace(int nNode)
{
    CFirstSeenHeap& heap = m_arrFirstSeen[size_t(nNode)];
    while (!heap.empty() && !m_arrInQueue[size_t(std::get<2>(heap.top()))])
        heap.pop();
    if (heap.empty())
        return {0, 0};
    return {std::get<0>(heap.top()), std::get<1>(heap.top())};
}

int CLayoutRows::FindNextToRow()
{
    // The answer of a search that stops at its first step: among the edges from a queued
    // node to a node with a row, the smallest layer distance, then the smaller WBS code, then
    // the first found (row nodes in the order the step meets them, predecessors in list
    // order). -1 when no queued node has a successor with a row.
    const auto isLive = [this](const SCandidate& candidate) { return m_arrInQueue[size_t(candidate.nFrom)] != 0; };
    while (!m_candidates.empty() && !isLive(m_candidates.top()))
        m_candidates.pop();
    if (m_candidates.empty())
        return -1;
    std::vector<SCandidate> arrTied{m_candidates.top()};
    m_candidates.pop();
    while (!m_candidates.empty()) {
        const SCandidate& top = m_candidates.top();
        if (!isLive(top)) {
            m_candidates.pop();
            continue;
        }
        if (top.nDistance != arrTied.front().nDistance || top.nWbs != arrTied.front().nWbs)
            break;
        arrTied.push_back(top);
        m_candidates.pop();
    }
    size_t nBest = 0;
    std::pair<std::pair<qint64, int>, int> bestOrder;
    for (size_t i = 0; i < arrTied.size(); ++i) {
        const std::pair<std::pair<qint64, int>, int> order{FirstSeenPlace(arrTied[i].nTo), arrTied[i].nPredecessorIndex};
        if (i == 0 || order < bestOrder) {
            nBest = i;
            bestOrder = order;
        }
    }
    for (size_t i = 0; i < arrTied.size(); ++i) {
        if (i != nBest)
            m_candidates.push(arrTied[i]);
    }
    return arrTied[nBest].nFrom;
}

void CLayoutRows::AssignSpine()
{
    // From the last layer down, the node closest (in layers) to a node with a row gets row 0.
    const int nLast = m_graph.GetLastLayer();
    for (int nLayer = nLast; nLayer >= 0; --nLayer) {
        int nChoice = nLayer == nLast ? CLayoutGraph::nEnd : -1;
        int nBestDistance = INT_MAX;
        qint64 nBestWbs = 0;
        if (nChoice < 0) {
            for (const int nNode : m_arrLayers[size_t(nLayer)]) {
                for (const int nNext : m_graph[nNode].arrNext) {
                    if (m_graph[nNext].nRow == CLayoutGraph::nNoRow)
                        continue;
                    const int nDistance = m_graph[nNext].nLayer - nLayer;
                    if (nChoice < 0 || nDistance < nBestDistance ||
                        (nDistance == nBestDistance && WbsOf(nNode) < nBestWbs)) {
                        nChoice = nNode;
                        nBestDistance = nDistance;
                        nBestWbs = WbsOf(nNode);
                        break;
                    }
                }
            }
        }
        if (nChoice < 0)
            continue;
        GiveRow(nChoice, 0);
        QueueSuccessors(nChoice);
    }
}

bool CLayoutRows::AssignPath()
{
    // Breadth-first search from the whole queue to the first step that reaches a node with a
    // row, then back along the closest predecessors: every node of that path gets the next
    // free row of its layer. Each call gives at least the path's first node a row. A search
    // that would stop at its first step is answered from the candidate heap instead, so a
    // wide network costs O(m log m) rather than a walk over the whole queue per path.
    if (m_nQueueLive == 0)
        return false;
    std::vector<int> arrPath; // from the node next to the row-holding end back to the first
    const int nNextToRow = FindNextToRow();
    if (nNextToRow >= 0) {
        SetRow(nNextToRow);
        arrPath.push_back(nNextToRow);
    } else {
        SearchPath(arrPath);
    }
    Dequeue(arrPath.back());
    for (const int nNode : arrPath)
        QueueSuccessors(nNode);
    return true;
}

void CLayoutRows::SearchPath(std::vector<int>& arrPath)
{
    ++m_nStamp;
    std::vector<std::vector<int>> arrSteps(1);
    for (const int nNode : m_arrQueue) {
        if (!m_arrInQueue[size_t(nNode)])
            continue;
        arrSteps[0].push_back(nNode);
        m_arrStampOf[size_t(nNode)] = m_nStamp;
        m_arrStepOf[size_t(nNode)] = 0;
    }
    bool bFound = false;
    while (!bFound) {
        std::vector<int> arrNextStep;
        const int nStep = int(arrSteps.size());
        for (const int nNode : arrSteps.back()) {
            for (const int nNext : m_graph[nNode].arrNext) {
                CLayoutGraph::SNode& next = m_graph[nNext];
                if (next.bVisited)
                    continue;
                next.bVisited = true;
                m_arrStampOf[size_t(nNext)] = m_nStamp;
                m_arrStepOf[size_t(nNext)] = nStep;
                arrNextStep.push_back(nNext);
                bFound = bFound || next.nRow != CLayoutGraph::nNoRow;
            }
        }
        if (arrNextStep.empty())
            break;
        arrSteps.push_back(std::move(arrNextStep));
    }

    if (bFound) {
        std::vector<int> arrCurrent;
        for (const int nNode : arrSteps.back()) {
            if (m_graph[nNode].nRow != CLayoutGraph::nNoRow)
                arrCurrent.push_back(nNode);
        }
        for (int nStep = int(arrSteps.size()) - 2; nStep >= 0; --nStep) {
            int nBest = -1;
            int nBestDistance = INT_MAX;
            qint64 nBestWbs = 0;
            for (const int nNode : arrCurrent) {
                for (const int nPrevious : m_graph[nNode].arrPrevious) {
                    if (m_arrStampOf[size_t(nPrevious)] != m_nStamp || m_arrStepOf[size_t(nPrevious)] != nStep ||
                        m_graph[nPrevious].nRow != CLayoutGraph::nNoRow)
                        continue;
                    const int nDistance = m_graph[nNode].nLayer - m_graph[nPrevious].nLayer;
                    if (nBest < 0 || nDistance < nBestDistance ||
                        (nDistance == nBestDistance && WbsOf(nPrevious) < nBestWbs)) {
                        nBest = nPrevious;
                        nBestDistance = nDistance;
                        nBestWbs = WbsOf(nPrevious);
                    }
                }
            }
            if (nBest < 0)
                break;
            SetRow(nBest);
            arrPath.push_back(nBest);
            arrCurrent.assign(1, nBest);
        }
    }
    for (size_t nStep = 1; nStep < arrSteps.size(); ++nStep) {
        for (const int nNode : arrSteps[nStep])
            m_graph[nNode].bVisited = false;
    }
    // A search that found no row (it cannot happen in the layout graph, whose every path
    // ends at the end node of row 0) still settles the queue's first node, so the loop ends.
    if (arrPath.empty() || m_arrStepOf[size_t(arrPath.back())] != 0) {
        const int nFirst = arrSteps[0].front();
        if (m_graph[nFirst].nRow == CLayoutGraph::nNoRow)
            SetRow(nFirst);
        arrPath.push_back(nFirst);
    }
}

void CLayoutRows::AssignLeftover()
{
    // Nodes that no path reached (none in a well-formed layout graph) get free rows.
    for (int i = 0; i < m_graph.GetCount(); ++i) {
        if (m_graph[i].nRow == CLayoutGraph::nNoRow)
            SetRow(i);
    }
}

