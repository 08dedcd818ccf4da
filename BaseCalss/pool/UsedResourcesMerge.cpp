#include "BaseCalss/pool/UsedResourcesMerge.h"

#include "BaseCalss/calendar/CalendarEdits.h"
#include "BaseCalss/pool/ResourceFilter.h"

namespace
{
template <class TVisit> void ForEachMap(const CResourceFilter& filter, TVisit visit)
{
    visit(filter.m_mapCalendars);
    for (int nType = 0; nType < g_nPoolKindCount; ++nType)
        visit(filter.m_mapResources[nType]);
}
} // namespace

void CUsedResourcesMerge::Read(const CResourceFilter& filter, CEntries& entries)
{
    entries.clear();
    ForEachMap(filter, [&entries](const CMapResources& map) {
        entries.emplace_back(map.GetCount(), map.GetHashTableSize());
        for (const auto& entry : map)
            entries.emplace_back(entry.key, entry.value);
    });
}

bool CUsedResourcesMerge::Holds(const CResourceFilter& filter, const CEntries& entries)
{
    size_t nAt = 0;
    bool bSame = true;
    ForEachMap(filter, [&](const CMapResources& map) {
        if (!bSame || nAt >= entries.size() || entries[nAt].first != map.GetCount() ||
            entries[nAt].second != int(map.GetHashTableSize())) {
            bSame = false;
            return;
        }
        ++nAt;
        for (const auto& entry : map) {
            if (entries[nAt].first != entry.key || entries[nAt].second != entry.value) {
                bSame = false;
                return;
            }
            ++nAt;
        }
    });
    return bSame && nAt == entries.size();
}

void CUsedResourcesMerge::Merge(CResourceFilter& filter, CResourceFilter& used, CResourceReference* pReference)
{
    m_bLeftOut = false;
    if (!filter.m_bUseResource)
        return;
    const quint64 nPoolEdits = CCalendarEdits::Count();
    if (m_bValid && m_pReference == pReference && m_nPoolEdits == nPoolEdits && Holds(used, m_used) &&
        Holds(filter, m_result)) {
        // What the merge would do to the filter besides leaving its entries.
        if (CResourceFilter::HasDifferentEntries(used, filter))
            filter.SetDirty();
        m_bLeftOut = true;
        return;
    }
    m_bValid = false;
    if (!CResourceFilter::HasDifferentEntries(used, filter))
        return; // nothing merged, nothing learnt about the pool's records
    Read(used, m_used);
    filter.UpdateUsedResources(used, pReference, false);
    Read(filter, m_result);
    m_pReference = pReference;
    m_nPoolEdits = nPoolEdits;
    m_bValid = true;
}

CUsedResourcesMerge& CUsedResourcesMerge::ThreadMerge()
{
    thread_local CUsedResourcesMerge merge;
    return merge;
}
