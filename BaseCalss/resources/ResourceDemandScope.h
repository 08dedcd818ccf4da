#pragma once

#include <QHash>
#include <QList>

#include <functional>

#include <memory>
#include <unordered_map>
#include <vector>

class CPack;
class CTask;

// A stretch of work that only reads the project tree, such as a view building its rows: while
// one is open on the thread, the demand and conflict questions that work asks again and
// again are answered from what the scope has already worked out.
//   - CPack::BuildResourceDemand for an employee or a machine asks only the tasks that have
//     that resource (or a member of its group) on their own list of its kind, found in an
//     index of the pack's tree built on first use, in the order the full walk visits the
//     tasks. Any other task adds nothing to such a curve, so the curve is summed from the
//     same terms in the same order (O(tasks of the resource) instead of O(tasks)).
//   - Each such task's demand for the resource is worked out over the task's whole span once
//     and kept; a question then cuts the kept points to its window, as CTask::GetQuantitys
//     cuts the curve it has just worked out, so the curve is the same point for point.
//   - A task's combined conflict state (every kind) is worked out once, and a pack's from its
//     own tasks' and its sub-packs' states.
// Nothing of the tree may change while a scope is open: no task added, removed, moved,
// re-sorted, re-dated or re-assigned, no portfolio project loaded. Scopes nest; the outermost
// one holds the answers and forgets them when it closes. User-interface thread only.
class CResourceDemandScope
{
public:
    // The tasks of a pack's demand walk (other loaded projects first, then the pack's own tree:
    // each pack's tasks before its sub-packs) and, for each employee and machine, the
    // ascending positions of the tasks holding it on their list of its kind.
    struct SIndex {
        std::vector<const CTask*> tasks;
        QHash<qint64, std::vector<int>> mapPositions; // Key(kind, id) -> positions
        static qint64 Key(int nKind, int nId) { return (qint64(nKind) << 32) | quint32(nId); }
    };

    CResourceDemandScope();
    ~CResourceDemandScope();
    CResourceDemandScope(const CResourceDemandScope&) = delete;
    CResourceDemandScope& operator=(const CResourceDemandScope&) = delete;

    // The outermost scope open on this thread, or null.
    static CResourceDemandScope* GetOpen();

    // The index of the demand walk from pPack; null until it is remembered.
    const SIndex* FindIndex(const CPack* pPack) const;
    const SIndex& RememberIndex(const CPack* pPack, std::unique_ptr<SIndex> pIndex);

    // A task's demand curve before it is cut to a window, point for point.
    struct SPoint {
        qint64 nTime;
        double dValue;
        int nCount;
    };
    // The kept demand of the task at nPosition of pIndex for a resource; null until remembered.
    const std::vector<SPoint>* FindDemand(const SIndex* pIndex, int nKind, int nId, int nPosition) const;
    const std::vector<SPoint>& RememberDemand(const SIndex* pIndex, int nKind, int nId, int nPosition,
                                              std::vector<SPoint> points);

    bool LookupConflictState(const CTask* pTask, int& nState) const;
    void RememberConflictState(const CTask* pTask, int nState);
    bool LookupConflictState(const CPack* pPack, int& nState) const;
    void RememberConflictState(const CPack* pPack, int nState);

private:
    bool m_bOuter = false;
    std::unordered_map<const CPack*, std::unique_ptr<const SIndex>> m_mapIndexes;
    QHash<const CTask*, int> m_mapConflictStates;
    QHash<const CPack*, int> m_mapPackConflictStates;
    struct SDemandKey {
        const SIndex* pIndex;
        qint64 nResource; // SIndex::Key(kind, id)
        int nPosition;
        bool operator==(const SDemandKey&) const = default;
    };
    struct SDemandKeyHash {
        size_t operator()(const SDemandKey& key) const
        {
            return std::hash<const void*>()(key.pIndex) ^ (std::hash<qint64>()(key.nResource) * 31u) ^
                   (std::hash<int>()(key.nPosition) * 1000003u);
        }
    };
    std::unordered_map<SDemandKey, std::vector<SPoint>, SDemandKeyHash> m_mapDemands;
};
