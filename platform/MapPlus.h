#pragma once

#include "platform/NodePool.h"
#include "platform/Position.h"

#include <QString>
#include <QtGlobal>

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

// Hash of a signed 32-bit key by the minimal-standard (Park-Miller) step:
// h = 16807 (k mod 127773) - 2836 (k div 127773), truncating, plus 2^31 - 1 when negative.
inline quint32 MapPlusHash32(qint32 nKey)
{
    qint32 nHash = (nKey % 127773) * 16807 - (nKey / 127773) * 2836;
    if (nHash < 0)
        nHash += 2147483647;
    return quint32(nHash);
}

// A 64-bit key: both 32-bit halves hashed as above, joined by exclusive or.
inline quint32 MapPlusHash64(qint64 nKey)
{
    const auto nBits = quint64(nKey);
    return MapPlusHash32(qint32(quint32(nBits))) ^ MapPlusHash32(qint32(quint32(nBits >> 32)));
}

// The hash of a CMapPlus key type. Integers up to 32 bits (as signed 32-bit values) and
// 64-bit integers use the minimal-standard hash above; pointers hash as 64-bit integers;
// texts use the framework's text hash (h = 33 h + code unit, up to the first zero).
template <class KEY> struct CMapPlusHash;

template <std::integral KEY> struct CMapPlusHash<KEY> {
    quint32 operator()(KEY key) const
    {
        if constexpr (sizeof(KEY) <= 4)
            return MapPlusHash32(qint32(key));
        else
            return MapPlusHash64(qint64(key));
    }
};

template <class T> struct CMapPlusHash<T*> {
    quint32 operator()(T* pKey) const { return MapPlusHash64(qint64(reinterpret_cast<quintptr>(pKey))); }
};

template <> struct CMapPlusHash<QString> {
    quint32 operator()(const QString& strKey) const
    {
        quint32 nHash = 0;
        for (const QChar ch : strKey) {
            if (ch.isNull())
                break;
            nHash = (nHash << 5) + nHash + ch.unicode();
        }
        return nHash;
    }
};

// The program's hash map over the framework's map: separate chaining in a table of a
// fixed number of buckets (17 unless given), nodes allocated in blocks (10 unless given).
// A new key goes to the front of its bucket's chain; iteration visits the buckets in
// ascending order and each chain from its front, so the order is a function of the keys
// and the order of insertion, the same on every run. The table never grows by itself
// (InitHashTable changes it), as in the framework. Lookup costs O(1 + n / buckets).
//
// Positions (GetStartPosition / GetNextAssoc) stay valid while their entry stays; removing
// the entry just returned by GetNextAssoc during an iteration is allowed. The map never
// deletes pointer values, except by RemoveAllDelete.
template <class KEY, class VALUE, class THash = CMapPlusHash<KEY>> class CMapPlus
{
public:
    // One entry, as the framework's map exposes it.
    class CPair
    {
    public:
        const KEY key;
        VALUE value;

    protected:
        explicit CPair(const KEY& keyNew) : key(keyNew), value() {}
    };

private:
    class CAssoc : public CPair
    {
    public:
        CAssoc(const KEY& keyNew, quint32 nHash) : CPair(keyNew), nHashValue(nHash) {}
        CAssoc* pNext = nullptr;
        quint32 nHashValue;
    };

public:
    explicit CMapPlus(int nHashTableSize = 17, int nBlockSize = 10)
        : m_nHashTableSize(nHashTableSize > 0 ? quint32(nHashTableSize) : 17u), m_pool(nBlockSize)
    {
    }
    CMapPlus(const CMapPlus&) = delete;
    CMapPlus& operator=(const CMapPlus&) = delete;
    ~CMapPlus() { RemoveAll(); }

    qsizetype GetCount() const { return m_nCount; }
    qsizetype GetSize() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    quint32 GetHashTableSize() const { return m_nHashTableSize; }

    // The bucket of a key in a table of the given size.
    static quint32 GetBucket(const KEY& key, quint32 nTableSize) { return THash()(key) % nTableSize; }

    // Sets the number of buckets; entries already present are moved to their new buckets
    // in iteration order.
    void InitHashTable(int nHashTableSize)
    {
        const quint32 nNewSize = nHashTableSize > 0 ? quint32(nHashTableSize) : 17u;
        std::vector<CAssoc*> entries;
        for (CPair* pPair = PGetFirstAssoc(); pPair; pPair = PGetNextAssoc(pPair))
            entries.push_back(static_cast<CAssoc*>(pPair));
        m_nHashTableSize = nNewSize;
        m_table.assign(m_nCount > 0 ? nNewSize : 0, nullptr);
        for (CAssoc* pAssoc : entries) {
            CAssoc*& pHead = m_table[pAssoc->nHashValue % m_nHashTableSize];
            pAssoc->pNext = pHead;
            pHead = pAssoc;
        }
    }

    bool Lookup(const KEY& key, VALUE& rValue) const
    {
        const CAssoc* pAssoc = Find(key);
        if (!pAssoc)
            return false;
        rValue = pAssoc->value;
        return true;
    }
    CPair* PLookup(const KEY& key) { return Find(key); }
    const CPair* PLookup(const KEY& key) const { return Find(key); }

    // Find or insert (a new value is value-initialised).
    VALUE& operator[](const KEY& key)
    {
        if (CAssoc* pAssoc = Find(key))
            return pAssoc->value;
        if (m_table.empty())
            m_table.assign(m_nHashTableSize, nullptr);
        const quint32 nHash = THash()(key);
        CAssoc*& pHead = m_table[nHash % m_nHashTableSize];
        CAssoc* pAssoc = new (m_pool.Allocate()) CAssoc(key, nHash);
        pAssoc->pNext = pHead;
        pHead = pAssoc;
        ++m_nCount;
        return pAssoc->value;
    }
    void SetAt(const KEY& key, const VALUE& newValue) { (*this)[key] = newValue; }

    bool RemoveKey(const KEY& key)
    {
        if (m_table.empty())
            return false;
        CAssoc** ppLink = &m_table[THash()(key) % m_nHashTableSize];
        for (CAssoc* pAssoc = *ppLink; pAssoc; ppLink = &pAssoc->pNext, pAssoc = *ppLink) {
            if (pAssoc->key == key) {
                *ppLink = pAssoc->pNext;
                FreeAssoc(pAssoc);
                return true;
            }
        }
        return false;
    }

    void RemoveAll()
    {
        for (CAssoc* pHead : m_table) {
            while (pHead) {
                CAssoc* pNext = pHead->pNext;
                pHead->~CAssoc();
                if (m_pool.IsSingle())
                    m_pool.Release(pHead);
                pHead = pNext;
            }
        }
        m_table.clear();
        m_table.shrink_to_fit();
        m_nCount = 0;
        m_pool.FreeAll();
    }

    // Deletes every value (the map owns them), then empties the map.
    void RemoveAllDelete() requires std::is_pointer_v<VALUE>
    {
        for (CPair* pPair = PGetFirstAssoc(); pPair; pPair = PGetNextAssoc(pPair))
            delete pPair->value;
        RemoveAll();
    }

    // Iteration in the framework's order.
    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        const CAssoc* pAssoc = reinterpret_cast<const CAssoc*>(rNextPosition);
        if (rNextPosition == BEFORE_START_POSITION)
            pAssoc = static_cast<const CAssoc*>(PGetFirstAssoc());
        rNextPosition = reinterpret_cast<POSITION>(const_cast<CPair*>(PGetNextAssoc(pAssoc)));
        rKey = pAssoc->key;
        rValue = pAssoc->value;
    }
    CPair* PGetFirstAssoc() { return const_cast<CPair*>(std::as_const(*this).PGetFirstAssoc()); }
    const CPair* PGetFirstAssoc() const
    {
        for (CAssoc* pHead : m_table) {
            if (pHead)
                return pHead;
        }
        return nullptr;
    }
    CPair* PGetNextAssoc(const CPair* pPair) { return const_cast<CPair*>(std::as_const(*this).PGetNextAssoc(pPair)); }
    const CPair* PGetNextAssoc(const CPair* pPair) const
    {
        const CAssoc* pAssoc = static_cast<const CAssoc*>(pPair);
        if (pAssoc->pNext)
            return pAssoc->pNext;
        for (quint32 nBucket = pAssoc->nHashValue % m_nHashTableSize + 1; nBucket < m_table.size(); ++nBucket) {
            if (m_table[nBucket])
                return m_table[nBucket];
        }
        return nullptr;
    }

    // Range-for over the entries (CPair: key, value) in the framework's order.
    template <class TPair, class TMap> class CIterator
    {
    public:
        CIterator(TMap* pMap, TPair* pPair) : m_pMap(pMap), m_pPair(pPair) {}
        TPair& operator*() const { return *m_pPair; }
        TPair* operator->() const { return m_pPair; }
        CIterator& operator++()
        {
            m_pPair = m_pMap->PGetNextAssoc(m_pPair);
            return *this;
        }
        bool operator==(const CIterator& other) const { return m_pPair == other.m_pPair; }

    private:
        TMap* m_pMap;
        TPair* m_pPair;
    };
    using iterator = CIterator<CPair, CMapPlus>;
    using const_iterator = CIterator<const CPair, const CMapPlus>;
    iterator begin() { return iterator(this, PGetFirstAssoc()); }
    iterator end() { return iterator(this, nullptr); }
    const_iterator begin() const { return const_iterator(this, PGetFirstAssoc()); }
    const_iterator end() const { return const_iterator(this, nullptr); }

private:
    CAssoc* Find(const KEY& key) const
    {
        if (m_table.empty())
            return nullptr;
        for (CAssoc* pAssoc = m_table[THash()(key) % m_nHashTableSize]; pAssoc; pAssoc = pAssoc->pNext) {
            if (pAssoc->key == key)
                return pAssoc;
        }
        return nullptr;
    }

    void FreeAssoc(CAssoc* pAssoc)
    {
        pAssoc->~CAssoc();
        m_pool.Release(pAssoc);
        if (--m_nCount == 0)
            RemoveAll(); // as the framework: an emptied map gives its blocks back
    }

    quint32 m_nHashTableSize;
    std::vector<CAssoc*> m_table;
    qsizetype m_nCount = 0;
    CNodePool<CAssoc> m_pool;
};
