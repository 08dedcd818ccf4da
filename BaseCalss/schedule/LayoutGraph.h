#pragma once

// The layout graph of the network arrangement: a virtual start node (index 0), a virtual end
// node (index 1) and one node per shape, with edges derived from the links. A finish_start
// or finish_start_no_delay link A -> B gives A -> B; a start_start, finish_finish or
// start_finish link A -> B puts B beside A: every task that reaches A through a
// finish-start link (following the other kinds backwards) gets an edge to A and to B.
// Edges are unique. Cycles are broken (the node that closes one is recorded), then every
// source hangs below the start node and every sink above the end node, so the graph is
// acyclic and every node lies on a path from start to end. Layers are longest-path depths
// from the start node. Built for one call and then dropped.
#include <QtGlobal>

#include <functional>
#include <unordered_set>
#include <vector>

class CSerials;
class CShape;
class CTask;

class CLayoutGraph
{
public:
    static constexpr int nStart = 0;
    static constexpr int nEnd = 1;
    static constexpr int nNoRow = 0xffff;

    struct SNode {
        CShape* pShape = nullptr; // null for the two virtual nodes
        std::vector<int> arrPrevious;
        std::vector<int> arrNext;
        int nLayer = 0;
        int nRow = nNoRow;
        bool bVisited = false;
        bool bCycleBreaker = false;
    };

    // Node i + 2 stands for shapes[i]; nodeOf gives the node of a link's task, or -1 when the
    // task lies outside the graph (its links are then left out). With bDropSelfEdges an
    // edge that would lead from a node to itself (two tasks of one node) is left out;
    // otherwise it counts as a cycle.
    void Build(const std::vector<CShape*>& shapes, const CSerials& links, const std::function<int(CTask*)>& nodeOf,
               bool bDropSelfEdges);

    qsizetype GetCount() const { return qsizetype(m_nodes.size()); }
    SNode& operator[](qsizetype i) { return m_nodes[size_t(i)]; }
    const SNode& operator[](qsizetype i) const { return m_nodes[size_t(i)]; }
    // The layer of the end node: the largest layer.
    int GetLastLayer() const { return m_nodes[nEnd].nLayer; }
    // The nodes in a topological order (start first, end last).
    const std::vector<int>& GetTopologicalOrder() const { return m_arrOrder; }
    // The nodes of each layer, in index order.
    const std::vector<std::vector<int>>& GetLayers() const { return m_arrLayers; }

private:
    void AddEdge(int nFrom, int nTo);
    void RemoveEdge(int nFrom, int nTo);
    void AddLinkEdges(const CSerials& links, const std::function<int(CTask*)>& nodeOf);
    void BreakCycles();
    std::vector<std::vector<int>> CyclicComponents(const std::vector<int>& arrMembers);
    bool BreakCyclesAt(int nNode, const std::vector<int>& arrComponent);
    void ConnectVirtualNodes();
    void BuildLayers();

    std::vector<SNode> m_nodes;
    std::vector<int> m_arrOrder;
    std::vector<std::vector<int>> m_arrLayers;
    std::unordered_set<quint64> m_setEdgeKeys; // from << 32 | to of every edge
    bool m_bDropSelfEdges = false;
};
