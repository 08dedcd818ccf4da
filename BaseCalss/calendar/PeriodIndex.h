#pragma once

// A searchable index over a calendar's period cache.
#include <QtGlobal>

#include <vector>

class CPeriod;
class CPeriods;

// The periods of an ascending, non-overlapping list in arrays, with the working seconds
// that lie before each period (counted from an arbitrary base, so the table can grow at
// either end): a period containing or following a time is found by binary search, and the
// working seconds between two times, or the time a working duration reaches, by two
// searches in the cumulative table. Cost O(log n) per lookup, wherever the last one was.
//
// The owner keeps it in step with the list: Build after any change, or the cheaper
// SyncAfterGrowth after a growth at one end. It does not own the periods. Searches start from
// recent results and where the previous search ended (hints that only speed them up), so it
// is not thread-safe.
class CPeriodIndex
{
public:
    void Clear();
    bool IsEmpty() const { return m_starts.empty(); }
    int GetCount() const { return int(m_starts.size()); }
    // Reads the whole list.
    void Build(const CPeriods& periods);
    // After the list grew: at the head only (bForward false: new periods before the old
    // head), or at the tail after periods starting at or after tKeep were dropped or cut
    // and new ones appended (bForward true).
    void SyncAfterGrowth(const CPeriods& periods, bool bForward, qint64 tKeep);

    qint64 Start(int i) const { return m_starts[size_t(i)]; }
    qint64 Finish(int i) const { return m_finishes[size_t(i)]; }
    CPeriod* Period(int i) const { return m_periods[size_t(i)]; }
    // Working seconds before period i and up to its finish.
    qint64 WorkBefore(int i) const { return m_works[size_t(i)]; }
    qint64 WorkAfter(int i) const { return m_works[size_t(i)] + Finish(i) - Start(i); }

    // Searches; -1 when there is no such period.
    int FirstFinishingAfter(qint64 t) const;     // finish > t
    int FirstFinishingAtOrAfter(qint64 t) const; // finish >= t
    int LastStartingBefore(qint64 t) const;      // start < t
    int LastStartingAtOrBefore(qint64 t) const;  // start <= t

    // Working seconds before t (from the table's base); t past the last period counts all.
    qint64 WorkBeforeTime(qint64 t) const;
    // The first period whose work reaches w (WorkAfter >= w), or -1 when none does.
    int FirstReaching(qint64 w) const;
    // The last period whose work begins at or before w (WorkBefore <= w), or -1.
    int LastBeginningAtOrBefore(qint64 w) const;

private:
    void Append(CPeriod* pPeriod);
    void Renumber(size_t nFrom);
    // The first position whose value is above t (bAtOrBefore) or at or above it: one of the
    // array's recent results, else searched from where the last search of any array ended.
    size_t Search(const std::vector<qint64>& values, size_t (&arrRecent)[2], qint64 t, bool bAtOrBefore) const;
    void Remember(size_t (&arrRecent)[2], size_t nResult, size_t nPosition) const;

    std::vector<qint64> m_starts;
    std::vector<qint64> m_finishes;
    std::vector<qint64> m_works;
    std::vector<CPeriod*> m_periods;
    // Where searches ended: the last one of any kind (a position in the arrays), and the last
    // two results of each kind, which a repeated query finds again at once.
    struct SHints {
        size_t nLast = 0;
        size_t arrStarts[2] = {};
        size_t arrFinishes[2] = {};
        size_t arrWorks[2] = {};
        size_t arrReaching[2] = {};
    };
    mutable SHints m_hints;
};
