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

std::vector<std::vector<int>> CLayoutGraph::CyclicComponents(const std::vector<int>& arrMembers)
{
    // Tarjan's algorithm, iterative, over the subgraph of the members: the strongly connected
    // components that hold a cycle (more than one node, or a node with an edge to itself),
    // each sorted by index. O(members + their edges).
    const int nCount = int(m_nodes.size());
    std::vector<int> arrIndex(size_t(nCount), -1), arrLow(size_t(nCount), 0);
    std::vector<char> arrOnStack(size_t(nCount), 0), arrMember(size_t(nCount), 0);
    for (const int nNode : arrMembers)
        arrMember[size_t(nNode)] = 1;
    std::vector<int> arrStack;
    std::vector<std::pair<int, size_t>> arrCall;
    int nNextIndex = 0;
    std::vector<std::vector<int>> arrComponents;
    for (const int nRoot : arrMembers) {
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
                if (!arrMember[size_t(nNext)])
                    continue;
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
            if (arrComponent.size() > 1 || bSelfLoop) {
                std::sort(arrComponent.begin(), arrComponent.end());
                arrComponents.push_back(std::move(arrComponent));
            }
        }
    }
    return arrComponents;
}

void CLayoutGraph::BreakCycles()
{
    // An edge u -> v closes a cycle only when u and v lie in one strongly connected
    // component, and removing edges inside one component never changes another; so the
    // node-by-node search for closing edges runs only inside the components that hold a
    // cycle, and once a node lost edges its component is split again and only the parts that
    // still hold a cycle go on. An acyclic network costs linear time, and so does a ring.
    std::vector<int> arrAll(m_nodes.size());
    for (size_t i = 0; i < arrAll.size(); ++i)
        arrAll[i] = int(i);
    std::vector<std::pair<std::vector<int>, int>> arrWork; // component, first node index to search from
    for (auto& arrComponent : CyclicComponents(arrAll))
        arrWork.emplace_back(std::move(arrComponent), 0);
    while (!arrWork.empty()) {
        auto [arrComponent, nFrom] = std::move(arrWork.back());
        arrWork.pop_back();
        for (const int nNode : arrComponent) {
            if (nNode < nFrom || !BreakCyclesAt(nNode, arrComponent))
                continue;
            for (auto& arrPart : CyclicComponents(arrComponent))
                arrWork.emplace_back(std::move(arrPart), nNode + 1);
            break;
        }
    }
}

bool CLayoutGraph::BreakCyclesAt(int nNode, const std::vector<int>& arrComponent)
{
    // Every node of the component that the node reaches and that has an edge back to it
    // loses that edge; true when one did. Paths between members of a component stay inside.
    std::unordered_set<int> setMembers(arrComponent.begin(), arrComponent.end());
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
    if (arrClosing.empty())
        return false;
    m_nodes[size_t(nNode)].bCycleBreaker = true;
    return true;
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
    m_arrLayers.assign(size_t(GetLastLayer()) + 1, {});
    for (size_t i = 0; i < m_nodes.size(); ++i)
        m_arrLayers[size_t(m_nodes[i].nLayer)].push_back(int(i));
}
