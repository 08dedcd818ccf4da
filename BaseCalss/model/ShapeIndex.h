#pragma once

// The id and uuid index of a project tree, held by the root pack (CPack::m_pIndex). It
// maps each registered shape's id and uuid, as they were at registration, to the shape, and
// keeps the largest id. Several shapes may share a key (the two parts of a split task share
// a uuid; pasted shapes may share an id until renumbered): the callers choose among them,
// in whatever order they are visited. Entries are erased by the keys they were entered
// under, so a shape whose id changed since is still erased cleanly.
//
// One dense array of records (the shape and its registered keys) and three flat tables of
// 32-bit record numbers with open addressing and linear probing (by shape, by id, by
// uuid), kept at most half full: a tree of a million shapes costs about 70 bytes a shape
// and no allocation per shape. Erasing shifts the following slots back (no tombstones) and
// moves the last record into the hole. Costs: insert, erase and lookup O(1) on average;
// the largest id is recomputed, O(n), only after the shape holding it was erased.
#include "foundation/Uuid.h"

#include <QString>

#include <vector>

class CShape;

class CShapeIndex
{
public:
    // Enters the shape (replacing an entry of the same shape).
    void Insert(CShape* pShape);
    void Erase(CShape* pShape);
    bool Contains(const CShape* pShape) const { return FindShapeSlot(pShape) != nNone; }
    void Clear();
    qsizetype GetCount() const { return qsizetype(m_records.size()); }
    // Room for nCount shapes without growing.
    void Reserve(qsizetype nCount);

    // Calls visit(shape) for every shape registered under the key.
    template <class TVisit> void ForEachWithId(qint64 nId, TVisit visit) const
    {
        if (m_records.empty())
            return;
        for (size_t i = HashId(nId) & m_nMask; m_slotsId[i]; i = (i + 1) & m_nMask) {
            const SRecord& record = m_records[m_slotsId[i] - 1];
            if (record.nId == nId)
                visit(record.pShape);
        }
    }
    template <class TVisit> void ForEachWithUuid(const CUuid& uuid, TVisit visit) const
    {
        if (m_records.empty() || uuid.isEmpty())
            return;
        const size_t nHash = HashUuid(uuid);
        for (size_t i = nHash & m_nMask; m_slotsUuid[i]; i = (i + 1) & m_nMask) {
            const SRecord& record = m_records[m_slotsUuid[i] - 1];
            if (record.nUuidHash == nHash && record.uuid == uuid)
                visit(record.pShape);
        }
    }
    // The largest registered id; false when the index is empty.
    bool GetMaxId(qint64& nMaxId) const;

private:
    static constexpr size_t nNone = ~size_t(0);

    // A registered shape and the keys it was entered under; an empty uuid is not entered
    // in the uuid table.
    struct SRecord {
        CShape* pShape = nullptr;
        qint64 nId = 0;
        size_t nUuidHash = 0;
        CUuid uuid;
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
    static size_t HashUuid(const CUuid& uuid) { return Mix(quint64(uuid.Hash())); }

    size_t FindShapeSlot(const CShape* pShape) const;
    // The slot of the table that holds record number nRecord (1-based), probing from nHash.
    size_t FindSlot(const std::vector<quint32>& slots, size_t nHash, quint32 nRecord) const;
    void Place(std::vector<quint32>& slots, size_t nHash, quint32 nRecord);
    // Enters record number nRecord (1-based) in the tables.
    void PlaceRecord(quint32 nRecord);
    void Grow(size_t nCapacity);
    // Takes the slot i out of a table, moving later slots of its run back.
    template <class THome> void RemoveAt(std::vector<quint32>& slots, size_t i, THome home);

    std::vector<SRecord> m_records;
    std::vector<quint32> m_slotsShape;
    std::vector<quint32> m_slotsId;
    std::vector<quint32> m_slotsUuid;
    size_t m_nMask = 0; // capacity - 1 of all three tables; capacity a power of two
    mutable qint64 m_nMaxId = 0;
    mutable bool m_bMaxIdValid = true; // m_nMaxId holds the largest id (when not empty)
};
