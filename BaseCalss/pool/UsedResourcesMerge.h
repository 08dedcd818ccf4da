#pragma once

// The merge of the resources a project uses into a filter that follows them
// (CResourceFilter::UpdateUsedResources, not forced), keeping what its last merge read and
// left. Merging reads every employee, machine and team record of the pool for what the used
// ones reference; a command that changes no assignment would read the same records again and
// get the filter it has. The merge is left out where its result is sure to be the filter as
// it stands:
// - the filter holds exactly what the last merge here left (same entries in the same order,
//   same values: a filter changed anywhere else since is merged);
// - the project uses the same resources (same entries in the same order, same values);
// - the same pool, its caches not dropped since (pool edits are seen only after the drop, see
//   CResourceReference; every drop and every calendar cache drop counts, CCalendarEdits).
// The referenced records read then are the ones the merge would read now, and merging the same
// entries into what a merge of them left changes nothing (MergeFrom keeps the ids' values and
// the selection stays as it was). Plain values only: a filter or pool deleted since does no
// harm, its contents only fail to match.
#include <QtGlobal>

#include <utility>
#include <vector>

class CResourceFilter;
class CResourceReference;

class CUsedResourcesMerge
{
public:
    // As filter.UpdateUsedResources(used, pReference, false); used is the tree's resources
    // (AddTreeResourcesToFilter into a fresh filter) and may be extended by the merge.
    void Merge(CResourceFilter& filter, CResourceFilter& used, CResourceReference* pReference);
    // The next merge reads the pool again.
    void Forget() { m_bValid = false; }
    // Whether the last Merge was left out (for the tests).
    bool WasLeftOut() const { return m_bLeftOut; }

    // The calling thread's (the documents' merges run on the user-interface thread).
    static CUsedResourcesMerge& ThreadMerge();

private:
    // Per map (the calendars, then the kinds 0-8): its count and bucket count, then its
    // entries in order.
    using CEntries = std::vector<std::pair<int, int>>;
    static void Read(const CResourceFilter& filter, CEntries& entries);
    static bool Holds(const CResourceFilter& filter, const CEntries& entries);

    bool m_bValid = false;
    bool m_bLeftOut = false;
    const CResourceReference* m_pReference = nullptr;
    quint64 m_nPoolEdits = 0;
    CEntries m_used;
    CEntries m_result;
};
