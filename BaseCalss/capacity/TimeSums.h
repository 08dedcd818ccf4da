#pragma once

// Values by time, in time order, for sums that many curves are added into. While every time
// lies on one grid (a base and a grain) within a bounded span, a flat array by grid slot
// holds a bit per filed slot and where its value lies among the values of the filed slots,
// kept packed (few slots of a grid are filed, and the sweeps stay within the cache): adding a
// curve is a sweep along the arrays, a lookup a shift, a multiplication and a compare (the
// grain's odd part divides by its inverse). A
// time off the grid refines the grain to the common divisor, one outside the span widens it;
// both lay the array out anew. A grid that would grow beyond nMaxSlots gives way, for good,
// to an ordered map with a hash index by time (as does SetPlain, which tests use to compare).
#include "BaseCalss/capacity/TimeIndex.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <numeric>
#include <vector>

template <class T> class CTimeSums
{
    using CMap = std::map<qint64, T>;

public:
    static constexpr qint64 nMaxSlots = qint64(1) << 20;

    // A place in the time order (end(): past the last).
    class iterator
    {
    public:
        qint64 Time() const { return m_pSums->m_bGrid ? m_pSums->SlotTime(m_nSlot) : m_it->first; }
        T& Value() const { return m_pSums->m_bGrid ? m_pSums->SlotValue(m_nSlot) : m_it->second; }
        iterator& operator++()
        {
            if (m_pSums->m_bGrid)
                m_nSlot = m_pSums->NextFiled(m_nSlot + 1);
            else
                ++m_it;
            return *this;
        }
        bool operator==(const iterator& other) const
        {
            return m_pSums->m_bGrid ? m_nSlot == other.m_nSlot : m_it == other.m_it;
        }

    private:
        friend class CTimeSums;
        CTimeSums* m_pSums = nullptr;
        qint64 m_nSlot = 0;
        typename CMap::iterator m_it{};
    };

    size_t Size() const { return m_bGrid ? m_nCount : m_map.size(); }
    bool IsGrid() const { return m_bGrid; }

    // From now on (until Clear) the ordered map serves, as for a grid grown too large.
    void SetPlain()
    {
        if (m_bGrid)
            ToMap();
    }

    void Clear()
    {
        m_values.clear();
        m_slotValues.clear();
        m_filed.clear();
        m_nCount = 0;
        m_nBase = 0;
        m_nGrain = 0;
        m_nSlots = 0;
        m_map.clear();
        m_index.Clear();
        m_bGrid = !m_bPlainAlways;
    }
    // Clear leaves the map in charge too (a test's plain run).
    void SetPlainAlways(bool bPlain)
    {
        m_bPlainAlways = bPlain;
        if (bPlain)
            SetPlain();
    }

    // The value filed for the time, filed as T() first when there is none.
    T& Get(qint64 t)
    {
        if (m_bGrid) {
            const quint64 nSlot = SlotOf(t);
            if (nSlot < quint64(m_nSlots)) {
                if (m_slotValues[size_t(nSlot)] < 0)
                    File(qint64(nSlot));
                return SlotValue(qint64(nSlot));
            }
        }
        return GetOutside(t);
    }

    // visit(i, value) for the times time(0), ..., time(n - 1) in turn, each value got as Get
    // gets it. The grid's layout is read once for a run of times on it (a time off it takes
    // Get's way, which may lay the grid out anew).
    template <class Time, class Visit> void GetEach(size_t n, Time time, Visit visit)
    {
        size_t i = 0;
        while (i < n) {
            if (m_bGrid) {
                // Filing a slot appends to the values within their reserve: no pointer moves.
                T* const pValues = m_values.data();
                qint32* const pSlotValues = m_slotValues.data();
                quint64* const pFiled = m_filed.data();
                const quint64 nBase = quint64(m_nBase);
                const quint64 nLowMask = m_nLowMask;
                const int nShift = m_nShift;
                const quint64 nInverse = m_nInverse;
                const quint64 nSlots = quint64(m_nSlots);
                size_t nFiled = 0;
                for (; i < n; ++i) {
                    const quint64 d = quint64(time(i)) - nBase;
                    const quint64 nSlot = (d & nLowMask) ? ~quint64(0) : (d >> nShift) * nInverse;
                    if (nSlot >= nSlots)
                        break;
                    // A filed slot's place says so itself: the bit is read only to file one.
                    if (const qint32 nPlace = pSlotValues[nSlot]; nPlace < 0) {
                        pFiled[size_t(nSlot >> 6)] |= quint64(1) << (nSlot & 63);
                        ++nFiled;
                        if (nPlace == nNoPlace)
                            NewValue(qint64(nSlot));
                        else
                            pSlotValues[nSlot] = Unfiled(nPlace);
                    }
                    visit(i, pValues[size_t(pSlotValues[nSlot])]);
                }
                m_nCount += nFiled;
                if (i == n)
                    return;
            }
            visit(i, Get(time(i)));
            ++i;
        }
    }

    // The same for times that come from a walk: next(t) gives the next time in t, or false
    // when there is none; visit(value) follows each.
    template <class Next, class Visit> void GetAlong(Next next, Visit visit)
    {
        qint64 t = 0;
        bool bMore = next(t);
        while (bMore) {
            if (m_bGrid) {
                // Filing a slot appends to the values within their reserve: no pointer moves.
                T* const pValues = m_values.data();
                qint32* const pSlotValues = m_slotValues.data();
                quint64* const pFiled = m_filed.data();
                const quint64 nBase = quint64(m_nBase);
                const quint64 nLowMask = m_nLowMask;
                const int nShift = m_nShift;
                const quint64 nInverse = m_nInverse;
                const quint64 nSlots = quint64(m_nSlots);
                size_t nFiled = 0;
                for (; bMore; bMore = next(t)) {
                    const quint64 d = quint64(t) - nBase;
                    const quint64 nSlot = (d & nLowMask) ? ~quint64(0) : (d >> nShift) * nInverse;
                    if (nSlot >= nSlots)
                        break;
                    // A filed slot's place says so itself: the bit is read only to file one.
                    if (const qint32 nPlace = pSlotValues[nSlot]; nPlace < 0) {
                        pFiled[size_t(nSlot >> 6)] |= quint64(1) << (nSlot & 63);
                        ++nFiled;
                        if (nPlace == nNoPlace)
                            NewValue(qint64(nSlot));
                        else
                            pSlotValues[nSlot] = Unfiled(nPlace);
                    }
                    visit(pValues[size_t(pSlotValues[nSlot])]);
                }
                m_nCount += nFiled;
                if (!bMore)
                    return;
            }
            visit(Get(t));
            bMore = next(t);
        }
    }

    // visit(time, value) for every filed time in order.
    template <class Visit> void ForEach(Visit visit) const
    {
        if (!m_bGrid) {
            for (const auto& [nTime, value] : m_map)
                visit(nTime, value);
            return;
        }
        for (qint64 nSlot = NextFiled(0); nSlot < m_nSlots; nSlot = NextFiled(nSlot + 1))
            visit(SlotTime(nSlot), SlotValue(nSlot));
    }
    // The value of the last filed time at or before t; null when none.
    const T* FindAtOrBefore(qint64 t) const
    {
        if (!m_bGrid) {
            auto it = m_map.upper_bound(t);
            return it == m_map.begin() ? nullptr : &std::prev(it)->second;
        }
        if (m_nSlots == 0 || t < m_nBase)
            return nullptr;
        const qint64 nSlot = PreviousFiled(std::min<qint64>((t - m_nBase) / m_nGrain, m_nSlots - 1));
        return nSlot < 0 ? nullptr : &SlotValue(nSlot);
    }

    iterator begin() { return m_bGrid ? GridAt(NextFiled(0)) : MapAt(m_map.begin()); }
    iterator end() { return m_bGrid ? GridAt(m_nSlots) : MapAt(m_map.end()); }

    // The first filed time at or after t.
    iterator LowerBound(qint64 t)
    {
        if (!m_bGrid)
            return MapAt(m_map.lower_bound(t));
        if (m_nSlots == 0 || t <= m_nBase)
            return begin();
        const qint64 nFloor = (t - m_nBase) / m_nGrain;
        if (nFloor >= m_nSlots)
            return end();
        const qint64 nSlot = SlotTime(nFloor) < t ? nFloor + 1 : nFloor;
        return GridAt(NextFiled(nSlot));
    }
    // The last filed time at or before t; end() when none.
    iterator LastAtOrBefore(qint64 t)
    {
        if (!m_bGrid) {
            auto it = m_map.upper_bound(t);
            return it == m_map.begin() ? end() : MapAt(std::prev(it));
        }
        if (m_nSlots == 0 || t < m_nBase)
            return end();
        const qint64 nFloor = std::min<qint64>((t - m_nBase) / m_nGrain, m_nSlots - 1);
        const qint64 nSlot = PreviousFiled(nFloor);
        return nSlot < 0 ? end() : GridAt(nSlot);
    }
    // The filed time before it; end() when it is the first.
    iterator Before(iterator it)
    {
        if (!m_bGrid)
            return it.m_it == m_map.begin() ? end() : MapAt(std::prev(it.m_it));
        const qint64 nSlot = PreviousFiled(it.m_nSlot - 1);
        return nSlot < 0 ? end() : GridAt(nSlot);
    }
    // Takes the time out; gives the next one.
    iterator Erase(iterator it)
    {
        if (!m_bGrid) {
            m_index.Erase(it.m_it->first);
            return MapAt(m_map.erase(it.m_it));
        }
        m_filed[size_t(it.m_nSlot) >> 6] &= ~(quint64(1) << (it.m_nSlot & 63));
        SlotValue(it.m_nSlot) = T();
        m_slotValues[size_t(it.m_nSlot)] = Unfiled(m_slotValues[size_t(it.m_nSlot)]);
        --m_nCount;
        return GridAt(NextFiled(it.m_nSlot + 1));
    }

private:
    // Get for a time the grid does not hold yet (or the map).
    [[gnu::noinline]] T& GetOutside(qint64 t)
    {
        if (m_bGrid) {
            if (Regrid(t)) {
                const qint64 nNew = qint64(SlotOf(t));
                File(nNew);
                return SlotValue(nNew);
            }
        }
        if (T* pFound = m_index.Find(t))
            return *pFound;
        T* pValue = &m_map.try_emplace(t).first->second;
        m_index.Insert(t, pValue);
        return *pValue;
    }
    iterator GridAt(qint64 nSlot)
    {
        iterator it;
        it.m_pSums = this;
        it.m_nSlot = nSlot;
        return it;
    }
    iterator MapAt(typename CMap::iterator itMap)
    {
        iterator it;
        it.m_pSums = this;
        it.m_it = itMap;
        return it;
    }
    qint64 SlotTime(qint64 nSlot) const { return m_nBase + nSlot * m_nGrain; }
    // The slot of t, or a number past every slot when t is off the grid or before its base:
    // the grain is 2^k times an odd m, and a multiple of m times m's inverse (mod 2^64) is
    // the quotient, while anything else comes out above every quotient.
    quint64 SlotOf(qint64 t) const
    {
        const quint64 d = quint64(t) - quint64(m_nBase);
        if (d & m_nLowMask)
            return ~quint64(0);
        return (d >> m_nShift) * m_nInverse;
    }
    // A slot's place in m_slotValues: its value's index while filed, nNoPlace before it ever
    // was, Unfiled(index) after it was erased (the value keeps its place); Unfiled turns
    // either way.
    static constexpr qint32 nNoPlace = -1;
    static qint32 Unfiled(qint32 nPlace) { return -nPlace - 2; }
    void File(qint64 nSlot)
    {
        m_filed[size_t(nSlot) >> 6] |= quint64(1) << (nSlot & 63);
        ++m_nCount;
        const qint32 nPlace = m_slotValues[size_t(nSlot)];
        if (nPlace == nNoPlace)
            NewValue(nSlot);
        else if (nPlace < 0)
            m_slotValues[size_t(nSlot)] = Unfiled(nPlace);
    }
    // The value of a slot filed now or before (since the last layout).
    T& SlotValue(qint64 nSlot) { return m_values[size_t(m_slotValues[size_t(nSlot)])]; }
    const T& SlotValue(qint64 nSlot) const { return m_values[size_t(m_slotValues[size_t(nSlot)])]; }
    void NewValue(qint64 nSlot)
    {
        m_slotValues[size_t(nSlot)] = qint32(m_values.size());
        m_values.emplace_back();
    }
    // The first filed slot at or after nSlot; m_nSlots when none.
    qint64 NextFiled(qint64 nSlot) const
    {
        if (nSlot >= m_nSlots)
            return m_nSlots;
        size_t nWord = size_t(nSlot) >> 6;
        quint64 nBits = m_filed[nWord] & (~quint64(0) << (nSlot & 63));
        while (nBits == 0) {
            if (++nWord == m_filed.size())
                return m_nSlots;
            nBits = m_filed[nWord];
        }
        return qint64(nWord << 6) + std::countr_zero(nBits);
    }
    // The last filed slot at or before nSlot; -1 when none.
    qint64 PreviousFiled(qint64 nSlot) const
    {
        if (nSlot < 0)
            return -1;
        size_t nWord = size_t(nSlot) >> 6;
        const int nBit = int(nSlot & 63);
        quint64 nBits = m_filed[nWord] & (nBit == 63 ? ~quint64(0) : (quint64(2) << nBit) - 1);
        while (nBits == 0) {
            if (nWord == 0)
                return -1;
            nBits = m_filed[--nWord];
        }
        return qint64(nWord << 6) + 63 - std::countl_zero(nBits);
    }
    void SetGrain(qint64 nGrain)
    {
        m_nGrain = nGrain;
        m_nShift = std::countr_zero(quint64(nGrain));
        m_nLowMask = (quint64(1) << m_nShift) - 1;
        const quint64 nOdd = quint64(nGrain) >> m_nShift;
        quint64 nInverse = nOdd; // right in 3 bits; each step doubles them
        for (int n = 0; n < 5; ++n)
            nInverse *= 2 - nOdd * nInverse;
        m_nInverse = nInverse;
    }
    // Lays the grid out anew so that it holds t as well; false (the map serves from now on)
    // when that grid would be too large.
    bool Regrid(qint64 t)
    {
        if (m_nCount == 0) {
            // Any grid holds one time; the grain is settled by the next.
            m_nBase = t;
            SetGrain(m_nGrain > 0 ? m_nGrain : 1);
            Allocate(1);
            return true;
        }
        qint64 nFirst = t, nLast = t;
        for (qint64 nSlot = NextFiled(0); nSlot < m_nSlots; nSlot = NextFiled(nSlot + 1)) {
            nFirst = std::min(nFirst, SlotTime(nSlot));
            nLast = std::max(nLast, SlotTime(nSlot));
        }
        // A single time so far: the distance to the second is the first grain. Times near the
        // ends of the range (spans that would overflow) are left to the map.
        constexpr qint64 nFar = qint64(1) << 61;
        const quint64 nDistance = t > m_nBase ? quint64(t) - quint64(m_nBase) : quint64(m_nBase) - quint64(t);
        const quint64 nGrainSoFar = m_nCount == 1 && m_nSlots == 1 ? 0 : quint64(m_nGrain);
        const qint64 nGrain = qint64(std::gcd(nGrainSoFar, nDistance));
        if (nFirst < -nFar || nLast > nFar || nGrain <= 0 || (nLast - nFirst) / nGrain + 1 > nMaxSlots) {
            ToMap();
            return false;
        }
        // Room on both sides, so that a span growing a little at a time is laid out rarely.
        const qint64 nUsed = (nLast - nFirst) / nGrain + 1;
        const qint64 nRoom = std::min(std::max<qint64>(nUsed / 2, 256), (nMaxSlots - nUsed) / 2);
        const qint64 nFrom = nFirst - nRoom * nGrain;
        std::vector<T> oldValues;
        oldValues.swap(m_values);
        std::vector<qint32> oldSlotValues;
        oldSlotValues.swap(m_slotValues);
        std::vector<quint64> oldFiled;
        oldFiled.swap(m_filed);
        const qint64 nOldBase = m_nBase, nOldGrain = m_nGrain, nOldSlots = m_nSlots;
        m_nBase = nFrom;
        SetGrain(nGrain);
        Allocate(nUsed + 2 * nRoom);
        m_nCount = 0;
        for (qint64 nSlot = 0; nSlot < nOldSlots; ++nSlot) {
            if (!((oldFiled[size_t(nSlot) >> 6] >> (nSlot & 63)) & 1))
                continue;
            const qint64 nNew = qint64(SlotOf(nOldBase + nSlot * nOldGrain));
            File(nNew);
            SlotValue(nNew) = std::move(oldValues[size_t(oldSlotValues[size_t(nSlot)])]);
        }
        return true;
    }
    void Allocate(qint64 nSlots)
    {
        m_nSlots = nSlots;
        m_values.clear();
        m_values.reserve(size_t(nSlots));
        m_slotValues.assign(size_t(nSlots), nNoPlace);
        m_filed.assign((size_t(nSlots) + 63) / 64, 0);
    }
    void ToMap()
    {
        for (qint64 nSlot = NextFiled(0); nSlot < m_nSlots; nSlot = NextFiled(nSlot + 1)) {
            T* pValue = &m_map.try_emplace(SlotTime(nSlot), std::move(SlotValue(nSlot))).first->second;
            m_index.Insert(SlotTime(nSlot), pValue);
        }
        m_values.clear();
        m_slotValues.clear();
        m_filed.clear();
        m_nSlots = 0;
        m_nCount = 0;
        m_bGrid = false;
    }

    bool m_bGrid = true;
    bool m_bPlainAlways = false;
    // The grid: slot i holds time m_nBase + i * m_nGrain. Few slots are filed (times on a
    // calendar's working edges): their values lie packed in m_values, by m_slotValues (see
    // File; an erased slot keeps its value's place). A
    // layout gives the filed slots their places in time order and reserves one per slot, so
    // that references to values stay valid until the next layout.
    std::vector<T> m_values;
    std::vector<qint32> m_slotValues;
    std::vector<quint64> m_filed;
    size_t m_nCount = 0;
    qint64 m_nBase = 0;
    qint64 m_nGrain = 0;
    qint64 m_nSlots = 0;
    int m_nShift = 0;
    quint64 m_nLowMask = 0;
    quint64 m_nInverse = 1;
    // The map, once the grid gave way.
    CMap m_map;
    CTimeIndex<T> m_index;
};
