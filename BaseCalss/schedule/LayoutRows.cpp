#include "BaseCalss/schedule/LayoutRows.h"

#include "BaseCalss/model/Shape.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <unordered_map>

CLayoutRows::CLayoutRows(CLayoutGraph& graph) : m_graph(graph)
{
    m_arrNextFree.assign(m_graph.GetLayers().size(), 1);
    m_arrStepOf.assign(size_t(m_graph.GetCount()), 0);
    m_arrStampOf.assign(size_t(m_graph.GetCount()), 0);
    m_arrInQueue.assign(size_t(m_graph.GetCount()), 0);
    m_arrQueueSeq.assign(size_t(m_graph.GetCount()), 0);
    m_arrFirstSeen.resize(size_t(m_graph.GetCount()));
    m_arrPredecessorIndex.resize(size_t(m_graph.GetCount()));
    m_arrQueuedPredecessors.assign(size_t(m_graph.GetCount()), 0);
    m_arrSecondSeen.resize(size_t(m_graph.GetCount()));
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
        if (++m_arrQueuedPredecessors[size_t(nNext)] == 1 && IsInFirstStep(nNext))
            EnterFirstStep(nNext);
        if (m_graph[nNext].nRow != CLayoutGraph::nNoRow)
            m_candidates.push(SCandidate{m_graph[nNext].nLayer - node.nLayer, WbsOf(nNode), nNode, nNext,
                                         m_arrPredecessorIndex[size_t(nNode)][i]});
    }
}

void CLayoutRows::EnterFirstStep(int nNode)
{
    const CLayoutGraph::SNode& node = m_graph[nNode];
    const std::pair<qint64, int> place = FirstSeenPlace(nNode);
    for (size_t i = 0; i < node.arrNext.size(); ++i) {
        const int nNext = node.arrNext[i];
        m_arrSecondSeen[size_t(nNext)].emplace(place.first, place.second, int(i), nNode);
        if (m_graph[nNext].nRow != CLayoutGraph::nNoRow)
            m_candidatesTwoSteps.push(SCandidate{m_graph[nNext].nLayer - node.nLayer, WbsOf(nNode), nNode, nNext,
                                                 m_arrPredecessorIndex[size_t(nNode)][i]});
    }
}

void CLayoutRows::Dequeue(int nNode)
{
    for (const int nNext : m_graph[nNode].arrNext)
        --m_arrQueuedPredecessors[size_t(nNext)];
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
        const SCandidate candidate{node.nLayer - m_graph[nPrevious].nLayer, WbsOf(nPrevious), nPrevious, nNode, int(j)};
        if (m_arrInQueue[size_t(nPrevious)])
            m_candidates.push(candidate);
        else if (IsInFirstStep(nPrevious))
            m_candidatesTwoSteps.push(candidate);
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

namespace
{
// Takes the best live candidate off the heap: the smallest (distance, WBS code), complete
// ties going to the smallest order (the first found). The other tied candidates go back.
template <class THeap, class TLive, class TOrder>
std::optional<typename THeap::value_type> PickCandidate(THeap& heap, const TLive& isLive, const TOrder& orderOf)
{
    using TCandidate = typename THeap::value_type;
    std::vector<TCandidate> arrTied;
    while (!heap.empty()) {
        const TCandidate top = heap.top();
        if (!isLive(top)) {
            heap.pop();
            continue;
        }
        if (!arrTied.empty() && (top.nDistance != arrTied.front().nDistance || top.nWbs != arrTied.front().nWbs))
            break;
        arrTied.push_back(top);
        heap.pop();
    }
    if (arrTied.empty())
        return std::nullopt;
    size_t nBest = 0;
    auto bestOrder = orderOf(arrTied[0]);
    for (size_t i = 1; i < arrTied.size(); ++i) {
        auto order = orderOf(arrTied[i]);
        if (order < bestOrder) {
            nBest = i;
            bestOrder = order;
        }
    }
    for (size_t i = 0; i < arrTied.size(); ++i) {
        if (i != nBest)
            heap.push(arrTied[i]);
    }
    return arrTied[nBest];
}
} // namespace

int CLayoutRows::FindNextToRow()
{
    // The answer of a search that stops at its first step: among the edges from a queued
    // node to a node with a row, the smallest layer distance, then the smaller WBS code, then
    // the first found (row nodes in the order the step meets them, predecessors in list
    // order). -1 when no queued node has a successor with a row.
    const auto picked = PickCandidate(
        m_candidates, [this](const SCandidate& candidate) { return m_arrInQueue[size_t(candidate.nFrom)] != 0; },
        [this](const SCandidate& candidate) {
            return std::make_pair(FirstSeenPlace(candidate.nTo), candidate.nPredecessorIndex);
        });
    return picked ? picked->nFrom : -1;
}

int CLayoutRows::FindTwoStepsToRow(int& nFirst)
{
    // The answer of a search that stops at its second step: the first-step node next to a
    // row as above, then the queued predecessor of it by distance, WBS code and list order.
    const auto picked = PickCandidate(
        m_candidatesTwoSteps, [this](const SCandidate& candidate) { return IsInFirstStep(candidate.nFrom); },
        [this](const SCandidate& candidate) {
            return std::make_pair(SecondSeenPlace(candidate.nTo), candidate.nPredecessorIndex);
        });
    if (!picked)
        return -1;
    const int nSecond = picked->nFrom;
    nFirst = -1;
    int nBestDistance = INT_MAX;
    qint64 nBestWbs = 0;
    for (const int nPrevious : m_graph[nSecond].arrPrevious) {
        if (!m_arrInQueue[size_t(nPrevious)])
            continue;
        const int nDistance = m_graph[nSecond].nLayer - m_graph[nPrevious].nLayer;
        if (nFirst < 0 || nDistance < nBestDistance || (nDistance == nBestDistance && WbsOf(nPrevious) < nBestWbs)) {
            nFirst = nPrevious;
            nBestDistance = nDistance;
            nBestWbs = WbsOf(nPrevious);
        }
    }
    return nFirst >= 0 ? nSecond : -1;
}

std::tuple<qint64, int, int> CLayoutRows::SecondSeenPlace(int nNode)
{
    // Entries of nodes that left the first step go; an entry whose predecessor's own place
    // moved on (its first queued predecessor left) comes back with the new place.
    CSecondSeenHeap& heap = m_arrSecondSeen[size_t(nNode)];
    while (!heap.empty()) {
        const auto [nSeq, nPlace, nOwnPlace, nPrevious] = heap.top();
        if (!IsInFirstStep(nPrevious)) {
            heap.pop();
            continue;
        }
        const std::pair<qint64, int> place = FirstSeenPlace(nPrevious);
        if (place != std::make_pair(nSeq, nPlace)) {
            heap.pop();
            heap.emplace(place.first, place.second, nOwnPlace, nPrevious);
            continue;
        }
        return {nSeq, nPlace, nOwnPlace};
    }
    return {0, 0, 0};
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
            for (const int nNode : m_graph.GetLayers()[size_t(nLayer)]) {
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
    int nFirst = -1;
    if (nNextToRow >= 0) {
        SetRow(nNextToRow);
        arrPath.push_back(nNextToRow);
    } else if (const int nSecond = FindTwoStepsToRow(nFirst); nSecond >= 0) {
        SetRow(nSecond);
        SetRow(nFirst);
        arrPath = {nSecond, nFirst};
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

