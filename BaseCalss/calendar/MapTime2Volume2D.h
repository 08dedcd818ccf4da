#pragma once

#include <QtGlobal>

#include <algorithm>
#include <tuple>
#include <vector>

// Volume cache of a curve: (range start, range end) -> volume over that range. Filled in one
// pass per time scale and dropped as a whole, never patched. The ranges are kept in an array
// sorted by (start, end), 24 bytes each (a capacity view holds one per day for every curve
// of thousands of rows); a lookup is a binary search, O(log n).
class CMapTime2Volume2D
{
public:
    // One cached range [m_tStart, m_tFinish).
    struct SRange {
        qint64 m_tStart;
        qint64 m_tFinish;
        double m_dVolume;
    };

    qsizetype GetCount() const { return qsizetype(m_arrRanges.size()); }
    bool IsEmpty() const { return m_arrRanges.empty(); }
    void RemoveAll()
    {
        m_arrRanges.clear();
        m_arrRanges.shrink_to_fit();
    }

    bool Lookup(qint64 tStart, qint64 tFinish, double& dVolume) const
    {
        const auto it = Find(tStart, tFinish);
        if (it == m_arrRanges.end() || it->m_tStart != tStart || it->m_tFinish != tFinish)
            return false;
        dVolume = it->m_dVolume;
        return true;
    }
    // Sets or replaces the volume of a range; ranges set in ascending order are appended.
    void SetAt(qint64 tStart, qint64 tFinish, double dVolume)
    {
        if (m_arrRanges.empty() || Before(m_arrRanges.back(), tStart, tFinish)) {
            m_arrRanges.push_back(SRange{tStart, tFinish, dVolume});
            return;
        }
        const auto it = Find(tStart, tFinish);
        if (it != m_arrRanges.end() && it->m_tStart == tStart && it->m_tFinish == tFinish)
            m_arrRanges[size_t(it - m_arrRanges.begin())].m_dVolume = dVolume;
        else
            m_arrRanges.insert(it, SRange{tStart, tFinish, dVolume});
    }
    // Replaces the whole cache by ranges ascending by (start, end), without duplicates.
    void Assign(const std::vector<SRange>& arrRanges) { m_arrRanges.assign(arrRanges.begin(), arrRanges.end()); }

private:
    static bool Before(const SRange& range, qint64 tStart, qint64 tFinish)
    {
        return std::tie(range.m_tStart, range.m_tFinish) < std::tie(tStart, tFinish);
    }
    std::vector<SRange>::const_iterator Find(qint64 tStart, qint64 tFinish) const
    {
        return std::lower_bound(m_arrRanges.begin(), m_arrRanges.end(), tStart,
                                [tFinish](const SRange& range, qint64 t) { return Before(range, t, tFinish); });
    }

    std::vector<SRange> m_arrRanges;
};
