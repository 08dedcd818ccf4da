// WBS codes of a pack's direct children in one of five orders.
#include "BaseCalss/schedule/ArrangeNetwork.h"

#include "BaseCalss/capacity/ShapeHelperString.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/schedule/LayoutGraph.h"
#include "foundation/TraceScope.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int nModeNetwork = 0;
constexpr int nModeStart = 1;
constexpr int nModeId = 2;
constexpr int nModeCode = 3;
constexpr int nModeName = 4;

// Code values of the network order: the layout graph of the children (a link counts for
// the children that hold its ends), numbered by a depth-first walk from the start node
// that enters a node once all its predecessors were entered, successors by start time.
// The start node takes value 1, so the first child gets 1. Iterative, O((n + m) log n).
std::vector<qint64> NetworkCodes(CPack* pPack, const std::vector<CShape*>& children)
{
    std::unordered_map<const CShape*, int> mapChild;
    for (size_t i = 0; i < children.size(); ++i)
        mapChild.emplace(children[i], int(i) + 2);
    std::unordered_map<const CTask*, int> mapTask;
    const auto nodeOf = [&](CTask* pTask) {
        auto cached = mapTask.find(pTask);
        if (cached != mapTask.end())
            return cached->second;
        int nNode = -1;
        for (const CShape* pShape = pTask; pShape; pShape = pShape->m_pParent) {
            if (pShape->m_pParent == pPack) {
                auto found = mapChild.find(pShape);
                nNode = found != mapChild.end() ? found->second : -1;
                break;
            }
        }
        mapTask.emplace(pTask, nNode);
        return nNode;
    };
    CSerials links;
    pPack->GetAllSerials(links, 6, false);
    CLayoutGraph graph;
    graph.Build(children, links, nodeOf, true);

    const auto startOf = [&](int nNode) {
        return nNode == CLayoutGraph::nEnd ? std::numeric_limits<qint64>::max() : graph[nNode].pShape->m_timeStart;
    };
    const qsizetype nCount = graph.GetCount();
    std::vector<std::vector<int>> arrNext(static_cast<size_t>(nCount));
    std::vector<int> arrWaiting(static_cast<size_t>(nCount));
    for (qsizetype i = 0; i < nCount; ++i) {
        arrNext[size_t(i)] = graph[i].arrNext;
        std::stable_sort(arrNext[size_t(i)].begin(), arrNext[size_t(i)].end(),
                         [&](int nFirst, int nSecond) { return startOf(nFirst) < startOf(nSecond); });
        arrWaiting[size_t(i)] = int(graph[i].arrPrevious.size());
    }
    std::vector<qint64> arrValues(static_cast<size_t>(nCount), 0);
    std::vector<char> arrVisited(static_cast<size_t>(nCount), 0);
    qint64 nCounter = 1;
    std::vector<std::pair<int, size_t>> arrStack;
    const auto visit = [&](int nNode) {
        arrVisited[size_t(nNode)] = 1;
        arrValues[size_t(nNode)] = nCounter++;
        for (const int nNext : arrNext[size_t(nNode)])
            --arrWaiting[size_t(nNext)];
        arrStack.emplace_back(nNode, 0);
    };
    visit(CLayoutGraph::nStart);
    while (!arrStack.empty()) {
        auto& [nNode, nPosition] = arrStack.back();
        const auto& arrOwnNext = arrNext[size_t(nNode)];
        if (nPosition >= arrOwnNext.size()) {
            arrStack.pop_back();
            continue;
        }
        const int nNext = arrOwnNext[nPosition++];
        if (!arrVisited[size_t(nNext)] && arrWaiting[size_t(nNext)] == 0)
            visit(nNext);
    }
    std::vector<qint64> arrCodes(children.size());
    for (size_t i = 0; i < children.size(); ++i)
        arrCodes[i] = arrValues[i + 2] - 1;
    return arrCodes;
}

// The children in the mode's order; equal keys keep the previous (WBS) order.
std::vector<int> SortedByKey(const std::vector<CShape*>& children, int nMode)
{
    std::vector<int> arrOrder(children.size());
    for (size_t i = 0; i < arrOrder.size(); ++i)
        arrOrder[i] = int(i);
    const auto textLess = [](const QString& strFirst, const QString& strSecond) {
        // The key order of the text sort helper alone (same shape: no outline tie-break).
        return CShapeHelperString(nullptr, strFirst) < CShapeHelperString(nullptr, strSecond);
    };
    std::stable_sort(arrOrder.begin(), arrOrder.end(), [&](int nFirst, int nSecond) {
        const CShape* pFirst = children[size_t(nFirst)];
        const CShape* pSecond = children[size_t(nSecond)];
        switch (nMode) {
        case nModeStart:
            return pFirst->m_timeStart < pSecond->m_timeStart;
        case nModeId:
            return pFirst->m_nId < pSecond->m_nId;
        case nModeCode:
            return textLess(pFirst->m_strCode, pSecond->m_strCode);
        default:
            return textLess(pFirst->m_strName, pSecond->m_strName);
        }
    });
    return arrOrder;
}
} // namespace

void ArrangeWBSNumbers(CPack* pPack, int nMode)
{
    CTraceScope trace(u"ArrangeWBSNumbers");
    if (!pPack || nMode < nModeNetwork || nMode > nModeName)
        return;
    CShapes listChildren;
    pPack->GetChildrenSorted(listChildren);
    std::vector<CShape*> children;
    children.reserve(size_t(listChildren.GetCount()));
    for (CShape* pChild : listChildren)
        children.push_back(pChild);
    if (children.empty())
        return;
    // A sub-item belongs to the last child before it that is none (its owner).
    std::vector<int> arrOwner(children.size(), -1);
    int nLastOwner = -1;
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->m_bSubItem)
            arrOwner[i] = nLastOwner;
        else
            nLastOwner = int(i);
    }

    // The order in which the children take their codes. A sub-item with an owner takes none
    // of its own (it follows its owner below), so the codes run 1, 2, ... in every mode.
    std::vector<int> arrOrder;
    if (nMode == nModeNetwork) {
        const std::vector<qint64> arrValues = NetworkCodes(pPack, children);
        arrOrder.resize(children.size());
        for (size_t i = 0; i < arrOrder.size(); ++i)
            arrOrder[i] = int(i);
        std::sort(arrOrder.begin(), arrOrder.end(),
                  [&](int nFirst, int nSecond) { return arrValues[size_t(nFirst)] < arrValues[size_t(nSecond)]; });
    } else {
        arrOrder = SortedByKey(children, nMode);
    }
    std::vector<qint64> arrBase(children.size(), 0);
    qint64 nCounter = 1;
    for (const int nChild : arrOrder) {
        if (arrOwner[size_t(nChild)] < 0)
            arrBase[size_t(nChild)] = nCounter++;
    }

    // Every sub-item goes right after its owner (its sub-items keep their order): each one
    // raises the codes above its owner's by one. Counted in one pass over the owners in code
    // order instead of shifting the codes once per sub-item.
    std::vector<std::vector<int>> arrSubItems(children.size());
    std::vector<int> arrOwners;
    for (size_t i = 0; i < children.size(); ++i) {
        if (arrOwner[i] >= 0)
            arrSubItems[size_t(arrOwner[i])].push_back(int(i));
        else
            arrOwners.push_back(int(i));
    }
    std::sort(arrOwners.begin(), arrOwners.end(),
              [&](int nFirst, int nSecond) { return arrBase[size_t(nFirst)] < arrBase[size_t(nSecond)]; });
    qint64 nRaised = 0;
    for (const int nOwner : arrOwners) {
        const qint64 nCode = arrBase[size_t(nOwner)] + nRaised;
        children[size_t(nOwner)]->m_nWbsCode = nCode;
        qint64 nNext = nCode;
        for (const int nSubItem : arrSubItems[size_t(nOwner)])
            children[size_t(nSubItem)]->m_nWbsCode = ++nNext;
        nRaised += qint64(arrSubItems[size_t(nOwner)].size());
    }
}
