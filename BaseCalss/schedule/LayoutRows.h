#pragma once

// The rows of the layout graph's nodes: a spine through row 0 from the end node back to the
// start node, then one path at a time from the nodes next to those with rows, each found by a
// breadth-first search from the whole queue and followed back along the closest
// predecessors (smallest layer distance, then WBS code, then first found); every node of a
// path takes the next free row of its layer. Works on the graph's nRow and bVisited fields.
#include "BaseCalss/schedule/LayoutGraph.h"

#include <QtGlobal>

#include <functional>
#include <queue>
#include <tuple>
#include <utility>
#include <vector>

class CLayoutRows
{
public:
    explicit CLayoutRows(CLayoutGraph& graph);
    CLayoutRows(const CLayoutRows&) = delete;
    CLayoutRows& operator=(const CLayoutRows&) = delete;

    // Gives every node a row. O((n + m) log m) when every search stops at its first step;
    // a longer search walks the part of the network between the queue and the rows.
    void Assign();

private:
    void AssignSpine();
    bool AssignPath();
    void SearchPath(std::vector<int>& arrPath);
    void AssignLeftover();
    qint64 WbsOf(int nNode) const;
    void QueueSuccessors(int nNode);
    void Enqueue(int nNode);
    void Dequeue(int nNode);
    void GiveRow(int nNode, int nRow);
    void SetRow(int nNode) { GiveRow(nNode, m_arrNextFree[size_t(m_graph[nNode].nLayer)]++); }
    int FindNextToRow();
    int FindTwoStepsToRow(int& nFirst);
    std::pair<qint64, int> FirstSeenPlace(int nNode);
    std::tuple<qint64, int, int> SecondSeenPlace(int nNode);
    // In the search's first step: a successor of a queued node, itself neither queued nor
    // with a row.
    bool IsInFirstStep(int nNode) const
    {
        return m_arrQueuedPredecessors[size_t(nNode)] > 0 && !m_arrInQueue[size_t(nNode)] &&
               m_graph[nNode].nRow == CLayoutGraph::nNoRow;
    }
    void EnterFirstStep(int nNode);

    CLayoutGraph& m_graph;
    std::vector<int> m_arrNextFree;              // next free row per layer
    std::vector<int> m_arrQueue;                 // the path search's queue, with nodes that left it
    std::vector<char> m_arrInQueue;              // per node: in the queue now
    std::vector<qint64> m_arrQueueSeq;           // per node: its place in the queue's order
    qint64 m_nQueueSeq = 0;
    qsizetype m_nQueueLive = 0;
    // A queued node next to a node with a row: the search would stop at its first step. The
    // candidates (edges from a queued node to a node with a row) wait in a heap by layer
    // distance and WBS code; entries whose node left the queue are dropped when met.
    struct SCandidate {
        int nDistance = 0;
        qint64 nWbs = 0;
        int nFrom = 0;
        int nTo = 0;
        int nPredecessorIndex = 0; // the place of nFrom in nTo's predecessor list
        bool operator>(const SCandidate& other) const
        {
            return nDistance != other.nDistance ? nDistance > other.nDistance : nWbs > other.nWbs;
        }
    };
    std::priority_queue<SCandidate, std::vector<SCandidate>, std::greater<>> m_candidates;
    // Per node: (queue place of a queued predecessor, the node's place in that predecessor's
    // successor list, the predecessor); the smallest entry whose predecessor is still queued
    // gives the node's place in the search's first step.
    using CFirstSeenHeap = std::priority_queue<std::tuple<qint64, int, int>, std::vector<std::tuple<qint64, int, int>>,
                                               std::greater<>>;
    std::vector<CFirstSeenHeap> m_arrFirstSeen;
    std::vector<std::vector<int>> m_arrPredecessorIndex; // per node and successor: see SCandidate
    // A search that stops at its second step, answered the same way: the candidates are the
    // edges from a node of the first step to a node with a row; a node's place in the second
    // step is the smallest (place of a first-step predecessor, own place in its successor
    // list), kept per node as (queue place, place, place, predecessor) and refreshed when met.
    std::vector<int> m_arrQueuedPredecessors; // per node: how many of its predecessors are queued
    std::priority_queue<SCandidate, std::vector<SCandidate>, std::greater<>> m_candidatesTwoSteps;
    using CSecondSeenHeap = std::priority_queue<std::tuple<qint64, int, int, int>,
                                                std::vector<std::tuple<qint64, int, int, int>>, std::greater<>>;
    std::vector<CSecondSeenHeap> m_arrSecondSeen;
    std::vector<int> m_arrStepOf;                // step of a node in the current search
    std::vector<int> m_arrStampOf;               // search that m_arrStepOf belongs to
    int m_nStamp = 0;
};
