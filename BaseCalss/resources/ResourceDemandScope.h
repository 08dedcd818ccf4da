#pragma once

#include <QHash>
#include <QList>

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
//   - A task's combined conflict state (every kind) is worked out once.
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

    bool LookupConflictState(const CTask* pTask, int& nState) const;
    void RememberConflictState(const CTask* pTask, int nState);

private:
    bool m_bOuter = false;
    std::unordered_map<const CPack*, std::unique_ptr<const SIndex>> m_mapIndexes;
    QHash<const CTask*, int> m_mapConflictStates;
};
