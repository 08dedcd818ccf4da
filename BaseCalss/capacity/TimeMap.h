#pragma once

// Values by a 64-bit key (a time, or a time with a flag in its lowest bit) in one flat array:
// open addressing with linear probing, kept at most half full, so that a lookup mostly reads
// one slot where a node-based hash map reads a bucket and then a node elsewhere. Values are
// only added, never taken out one by one (Clear empties the map); a value's address holds
// until the next Insert.
#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <vector>

template <class V> class CTimeMap
{
public:
    // The value filed for the key, or null.
    V* Find(qint64 nKey)
    {
        if (m_nCount == 0)
            return nullptr;
        for (size_t i = Home(nKey);; i = (i + 1) & m_nMask) {
            SSlot& slot = m_slots[i];
            if (!slot.bUsed)
                return nullptr;
            if (slot.nKey == nKey)
                return &slot.value;
        }
    }

    // Files the value for a key not filed yet; gives the filed value.
    V& Insert(qint64 nKey, const V& value)
    {
        if ((m_nCount + 1) * 2 > m_slots.size())
            Grow();
        size_t i = Home(nKey);
        while (m_slots[i].bUsed)
            i = (i + 1) & m_nMask;
        m_slots[i] = {nKey, value, true};
        ++m_nCount;
        return m_slots[i].value;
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
        qint64 nKey = 0;
        V value{};
        bool bUsed = false;
    };

    size_t Home(qint64 nKey) const { return size_t((quint64(nKey) * 0x9e3779b97f4a7c15ull) >> m_nShift); }

    void Grow()
    {
        std::vector<SSlot> old;
        old.swap(m_slots);
        const size_t nSize = std::max<size_t>(64, old.size() * 2);
        m_slots.assign(nSize, SSlot());
        m_nShift = 64 - std::countr_zero(nSize);
        m_nMask = nSize - 1;
        for (const SSlot& slot : old) {
            if (!slot.bUsed)
                continue;
            size_t i = Home(slot.nKey);
            while (m_slots[i].bUsed)
                i = (i + 1) & m_nMask;
            m_slots[i] = slot;
        }
    }

    std::vector<SSlot> m_slots;
    size_t m_nCount = 0;
    size_t m_nMask = 0;
    int m_nShift = 63;
};
