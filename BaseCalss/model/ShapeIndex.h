#pragma once

// The id and uuid index of a project tree, held by the root pack (CPack::m_pIndex). It
// maps each registered shape's id and uuid, as they were at registration, to the shape, and
// keeps the largest id. Several shapes may share a key (the two parts of a split task share
// a uuid; pasted shapes may share an id until renumbered): the callers choose among them,
// in whatever order they are visited. Entries are erased by the keys they were entered
// under, so a shape whose id changed since is still erased cleanly.
//
// Three flat tables with open addressing and linear probing (by shape, by id, by uuid),
// grown together to keep at most half of their slots used: a whole tree of a million tasks
// is indexed without an allocation per shape. Erasing shifts the following entries back
// (no tombstones). Costs: insert, erase and lookup O(1) on average; the largest id is
// recomputed, O(n), only after the shape holding it was erased.
#include <QString>

#include <vector>

class CShape;

class CShapeIndex
{
public:
    // Enters the shape (replacing an entry of the same shape).
    void Insert(CShape* pShape);
    void Erase(CShape* pShape);
    bool Contains(const CShape* pShape) const { return FindKeys(pShape) != nNone; }
    void Clear();
    qsizetype GetCount() const { return qsizetype(m_nCount); }
    // Room for nCount shapes without growing.
    void Reserve(qsizetype nCount);

    // Calls visit(shape) for every shape registered under the key.
    template <class TVisit> void ForEachWithId(qint64 nId, TVisit visit) const
    {
        if (m_nCount == 0)
            return;
        for (size_t i = HashId(nId) & m_nMask; m_ids[i].pShape; i = (i + 1) & m_nMask) {
            if (m_ids[i].nId == nId)
                visit(m_ids[i].pShape);
        }
    }
    template <class TVisit> void ForEachWithUuid(const QString& strUuid, TVisit visit) const
    {
        if (m_nCount == 0 || strUuid.isEmpty())
            return;
        const size_t nHash = HashUuid(strUuid);
        for (size_t i = nHash & m_nMask; m_uuids[i].pShape; i = (i + 1) & m_nMask) {
            if (m_uuids[i].nHash == nHash && m_uuids[i].strUuid == strUuid)
                visit(m_uuids[i].pShape);
        }
    }
    // The largest registered id; false when the index is empty.
    bool GetMaxId(qint64& nMaxId) const;

private:
    static constexpr size_t nNone = ~size_t(0);

    // A registered shape and the keys it was entered under.
    struct SKeys {
        CShape* pShape = nullptr;
        qint64 nId = 0;
        size_t nUuidHash = 0;
        bool bUuid = false;
    };
    struct SIdEntry {
        CShape* pShape = nullptr;
        qint64 nId = 0;
    };
    struct SUuidEntry {
        CShape* pShape = nullptr;
        size_t nHash = 0;
        QString strUuid;
    };

    static size_t Mix(quint64 n)
    {
        n ^= n >> 33;
        n *= 0xff51afd7ed558ccdULL;
        n ^= n >> 33;
        n *= 0xc4ceb9fe1a85ec53ULL;
        n ^= n >> 33;
        return size_t(n);
    }
    static size_t HashShape(const CShape* pShape) { return Mix(quint64(reinterpret_cast<quintptr>(pShape))); }
    static size_t HashId(qint64 nId) { return Mix(quint64(nId)); }
    static size_t HashUuid(const QString& strUuid);

    size_t FindKeys(const CShape* pShape) const;
    void Grow(size_t nCapacity);
    // Takes the entry at slot i out of a table, moving later entries of its run back.
    template <class TEntry, class THome> void RemoveAt(std::vector<TEntry>& table, size_t i, THome home);

    std::vector<SKeys> m_keys;
    std::vector<SIdEntry> m_ids;
    std::vector<SUuidEntry> m_uuids;
    size_t m_nMask = 0; // capacity - 1 of all three tables; capacity a power of two
    size_t m_nCount = 0;
    mutable qint64 m_nMaxId = 0;
    mutable bool m_bMaxIdValid = true; // m_nMaxId holds the largest id (when not empty)
};
