#include "BaseCalss/schedule/LayoutGraph.h"

#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace
{
quint64 EdgeKey(int nFrom, int nTo)
{
    return (quint64(quint32(nFrom)) << 32) | quint32(nTo);
}

bool IsFinishStart(int nTypeLink)
{
    return nTypeLink == typeConnectSerial0FS || nTypeLink == typeConnectSerial1FSW;
}

bool IsBeside(int nTypeLink)
{
    return nTypeLink == typeConnectSerial2SS || nTypeLink == typeConnectSerial3FF ||
           nTypeLink == typeConnectSerial4SF;
}
} // namespace

void CLayoutGraph::Build(const std::vector<CShape*>& shapes, const CSerials& links,
                         const std::function<int(CTask*)>& nodeOf, bool bDropSelfEdges)
{
    m_bDropSelfEdges = bDropSelfEdges;
    m_nodes.assign(shapes.size() + 2, SNode());
    for (size_t i = 0; i < shapes.size(); ++i)
        m_nodes[i + 2].pShape = shapes[i];
    m_setEdgeKeys.clear();
    m_setEdgeKeys.reserve(size_t(links.GetCount()) * 2 + shapes.size() * 2);
    AddLinkEdges(links, nodeOf);
    BreakCycles();
    ConnectVirtualNodes();
    BuildLayers();
}

void CLayoutGraph::AddEdge(int nFrom, int nTo)
{
    if (nFrom == nTo && m_bDropSelfEdges)
        return;
    if (!m_setEdgeKeys.insert(EdgeKey(nFrom, nTo)).second)
        return;
    m_nodes[size_t(nFrom)].arrNext.push_back(nTo);
    m_nodes[size_t(nTo)].arrPrevious.push_back(nFrom);
}

void CLayoutGraph::RemoveEdge(int nFrom, int nTo)
{
    m_setEdgeKeys.erase(EdgeKey(nFrom, nTo));
    auto& arrNext = m_nodes[size_t(nFrom)].arrNext;
    arrNext.erase(std::find(arrNext.begin(), arrNext.end(), nTo));
    auto& arrPrevious = m_nodes[size_t(nTo)].arrPrevious;
    arrPrevious.erase(std::find(arrPrevious.begin(), arrPrevious.end(), nFrom));
}

void CLayoutGraph::AddLinkEdges(const CSerials& links, const std::function<int(CTask*)>& nodeOf)
{
    // The finish-start predecessors of a task, through chains of the other kinds; each task's
    // set is found once.
    std::unordered_map<CTask*, std::vector<int>> mapPredecessors;
    const auto predecessorsOf = [&](CTask* pTask) -> const std::vector<int>& {
        auto found = mapPredecessors.find(pTask);
        if (found != mapPredecessors.end())
            return found->second;
        std::vector<int> arrNodes;
        std::unordered_set<CTask*> setSeen{pTask};
        std::unordered_set<int> setNodes;
        std::vector<CTask*> arrWork{pTask};
        while (!arrWork.empty()) {
            CTask* pCurrent = arrWork.back();
            arrWork.pop_back();
            for (CSerial* pSerial : pCurrent->m_serialsPrevious) {
                CTask* pStart = pSerial->m_pStart;
                if (!pStart || nodeOf(pStart) < 0)
                    continue;
                if (IsFinishStart(pSerial->m_nTypeLink)) {
                    const int nNode = nodeOf(pStart);
                    if (setNodes.insert(nNode).second)
                        arrNodes.push_back(nNode);
                } else if (IsBeside(pSerial->m_nTypeLink) && setSeen.insert(pStart).second) {
                    arrWork.push_back(pStart);
                }
            }
        }
        return mapPredecessors.emplace(pTask, std::move(arrNodes)).first->second;
    };

    for (CSerial* pSerial : links) {
        if (!pSerial->m_pStart || !pSerial->m_pFinish)
            continue;
        const int nFrom = nodeOf(pSerial->m_pStart);
        const int nTo = nodeOf(pSerial->m_pFinish);
        if (nFrom < 0 || nTo < 0)
            continue;
        if (IsFinishStart(pSerial->m_nTypeLink)) {
            AddEdge(nFrom, nTo);
        } else if (IsBeside(pSerial->m_nTypeLink)) {
            for (const int nPrevious : predecessorsOf(pSerial->m_pStart)) {
                AddEdge(nPrevious, nTo);
                AddEdge(nPrevious, nFrom);
            }
        }
    }
}

void CLayoutGraph::BreakCycles()
{
    // An edge u -> v closes a cycle only when u and v lie in one strongly connected component,
    // and removing edges inside one component never changes another; so the node-by-node
    // search for closing edges runs only inside the components that hold a cycle (Tarjan's
    // algorithm, iterative, O(nodes + edges)). An acyclic network costs linear time.
    const int nCount = int(m_nodes.size());
    std::vector<int> arrIndex(size_t(nCount), -1), arrLow(size_t(nCount), 0);
    std::vector<char> arrOnStack(size_t(nCount), 0);
    std::vector<int> arrStack;
    std::vector<std::pair<int, size_t>> arrCall;
    int nNextIndex = 0;
    std::vector<std::vector<int>> arrComponents;
    for (int nRoot = 0; nRoot < nCount; ++nRoot) {
        if (arrIndex[size_t(nRoot)] >= 0)
            continue;
        arrCall.emplace_back(nRoot, 0);
        arrIndex[size_t(nRoot)] = arrLow[size_t(nRoot)] = nNextIndex++;
        arrStack.push_back(nRoot);
        arrOnStack[size_t(nRoot)] = 1;
        while (!arrCall.empty()) {
            auto& [nNode, nEdge] = arrCall.back();
            const auto& arrNext = m_nodes[size_t(nNode)].arrNext;
            if (nEdge < arrNext.size()) {
                const int nNext = arrNext[nEdge++];
                if (arrIndex[size_t(nNext)] < 0) {
                    arrIndex[size_t(nNext)] = arrLow[size_t(nNext)] = nNextIndex++;
                    arrStack.push_back(nNext);
                    arrOnStack[size_t(nNext)] = 1;
                    arrCall.emplace_back(nNext, 0);
                } else if (arrOnStack[size_t(nNext)]) {
                    arrLow[size_t(nNode)] = std::min(arrLow[size_t(nNode)], arrIndex[size_t(nNext)]);
                }
                continue;
            }
            const int nDone = nNode;
            arrCall.pop_back();
            if (!arrCall.empty())
                arrLow[size_t(arrCall.back().first)] =
                    std::min(arrLow[size_t(arrCall.back().first)], arrLow[size_t(nDone)]);
            if (arrLow[size_t(nDone)] != arrIndex[size_t(nDone)])
                continue;
            std::vector<int> arrComponent;
            int nMember = -1;
            do {
                nMember = arrStack.back();
                arrStack.pop_back();
                arrOnStack[size_t(nMember)] = 0;
                arrComponent.push_back(nMember);
            } while (nMember != nDone);
            const auto& arrOwnNext = m_nodes[size_t(nDone)].arrNext;
            const bool bSelfLoop = std::find(arrOwnNext.begin(), arrOwnNext.end(), nDone) != arrOwnNext.end();
            if (arrComponent.size() > 1 || bSelfLoop)
                arrComponents.push_back(std::move(arrComponent));
        }
    }
    for (auto& arrComponent : arrComponents) {
        std::sort(arrComponent.begin(), arrComponent.end());
        BreakCyclesInComponent(arrComponent);
    }
}

void CLayoutGraph::BreakCyclesInComponent(const std::vector<int>& arrComponent)
{
    // For each node in index order: every node that the node reaches and that has an edge
    // back to it loses that edge. Paths between members of a component stay inside it.
    std::unordered_set<int> setMembers(arrComponent.begin(), arrComponent.end());
    for (const int nNode : arrComponent) {
        std::unordered_set<int> setFound;
        std::vector<int> arrWork{nNode};
        while (!arrWork.empty()) {
            const int nCurrent = arrWork.back();
            arrWork.pop_back();
            for (const int nNext : m_nodes[size_t(nCurrent)].arrNext) {
                if (setMembers.count(nNext) && setFound.insert(nNext).second)
                    arrWork.push_back(nNext);
            }
        }
        std::vector<int> arrClosing;
        for (const int nPrevious : m_nodes[size_t(nNode)].arrPrevious) {
            if (setFound.count(nPrevious))
                arrClosing.push_back(nPrevious);
        }
        for (const int nPrevious : arrClosing)
            RemoveEdge(nPrevious, nNode);
        if (!arrClosing.empty())
            m_nodes[size_t(nNode)].bCycleBreaker = true;
    }
}

void CLayoutGraph::ConnectVirtualNodes()
{
    for (int i = 2; i < int(m_nodes.size()); ++i) {
        if (m_nodes[size_t(i)].arrPrevious.empty())
            AddEdge(nStart, i);
    }
    for (int i = 2; i < int(m_nodes.size()); ++i) {
        if (m_nodes[size_t(i)].arrNext.empty())
            AddEdge(i, nEnd);
    }
    if (m_nodes[nStart].arrNext.empty())
        AddEdge(nStart, nEnd);
}

void CLayoutGraph::BuildLayers()
{
    // Longest path from the start node in topological order (Kahn's algorithm).
    std::vector<int> arrWaiting(m_nodes.size());
    for (size_t i = 0; i < m_nodes.size(); ++i)
        arrWaiting[i] = int(m_nodes[i].arrPrevious.size());
    m_arrOrder.clear();
    m_arrOrder.reserve(m_nodes.size());
    std::deque<int> queue{nStart};
    m_nodes[nStart].nLayer = 0;
    while (!queue.empty()) {
        const int nNode = queue.front();
        queue.pop_front();
        m_arrOrder.push_back(nNode);
        for (const int nNext : m_nodes[size_t(nNode)].arrNext) {
            SNode& next = m_nodes[size_t(nNext)];
            next.nLayer = std::max(next.nLayer, m_nodes[size_t(nNode)].nLayer + 1);
            if (--arrWaiting[size_t(nNext)] == 0)
                queue.push_back(nNext);
        }
    }
}
