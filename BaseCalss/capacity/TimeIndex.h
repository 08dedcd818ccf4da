#pragma once

// Pointers by time for lookups on a hot path: open addressing with linear probing, kept at
// most half full, so that a lookup mostly reads one slot of a flat array (a node-based hash
// map costs a cache miss for the bucket and another for the node). Erasing moves the
// following slots of a probe run back (no tombstones). The pointers are the caller's.
#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <vector>

template <class T> class CTimeIndex
{
public:
    // The pointer filed for the time, or null.
    T* Find(qint64 nTime) const
    {
        if (m_nCount == 0)
            return nullptr;
        for (size_t i = Home(nTime);; i = (i + 1) & m_nMask) {
            const SSlot& slot = m_slots[i];
            if (!slot.pValue)
                return nullptr;
            if (slot.nTime == nTime)
                return slot.pValue;
        }
    }

    // Files pValue (not null) for a time not filed yet.
    void Insert(qint64 nTime, T* pValue)
    {
        if ((m_nCount + 1) * 2 > m_slots.size())
            Grow();
        size_t i = Home(nTime);
        while (m_slots[i].pValue)
            i = (i + 1) & m_nMask;
        m_slots[i] = {nTime, pValue};
        ++m_nCount;
    }

    void Erase(qint64 nTime)
    {
        if (m_nCount == 0)
            return;
        size_t i = Home(nTime);
        for (;; i = (i + 1) & m_nMask) {
            if (!m_slots[i].pValue)
                return;
            if (m_slots[i].nTime == nTime)
                break;
        }
        // The slots after the hole whose probe would no longer reach them move back into it.
        for (size_t j = (i + 1) & m_nMask; m_slots[j].pValue; j = (j + 1) & m_nMask) {
            const size_t k = Home(m_slots[j].nTime);
            const bool bReached = i <= j ? (k > i && k <= j) : (k > i || k <= j);
            if (bReached)
                continue;
            m_slots[i] = m_slots[j];
            i = j;
        }
        m_slots[i] = SSlot();
        --m_nCount;
    }

    void Clear()
    {
        m_slots.clear();
        m_nCount = 0;
        m_nMask = 0;
        m_nShift = 63;
    }

    size_t GetCount() const { return m_nCount; }

private:
    struct SSlot {
        qint64 nTime = 0;
        T* pValue = nullptr; // null: a free slot
    };

    size_t Home(qint64 nTime) const { return size_t((quint64(nTime) * 0x9e3779b97f4a7c15ull) >> m_nShift); }

    void Grow()
    {
        std::vector<SSlot> old;
        old.swap(m_slots);
        const size_t nSize = std::max<size_t>(1024, old.size() * 2);
        m_slots.assign(nSize, SSlot());
        m_nShift = 64 - std::countr_zero(nSize);
        m_nMask = nSize - 1;
        for (const SSlot& slot : old) {
            if (!slot.pValue)
                continue;
            size_t i = Home(slot.nTime);
            while (m_slots[i].pValue)
                i = (i + 1) & m_nMask;
            m_slots[i] = slot;
        }
    }

    std::vector<SSlot> m_slots;
    size_t m_nCount = 0;
    size_t m_nMask = 0;
    int m_nShift = 63;
};
