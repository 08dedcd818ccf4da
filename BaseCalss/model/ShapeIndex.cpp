#include "BaseCalss/model/ShapeIndex.h"

#include "BaseCalss/model/Shape.h"

#include <algorithm>
#include <utility>

size_t CShapeIndex::FindShapeSlot(const CShape* pShape) const
{
    if (m_records.empty())
        return nNone;
    for (size_t i = HashShape(pShape) & m_nMask; m_slotsShape[i]; i = (i + 1) & m_nMask) {
        if (m_records[m_slotsShape[i] - 1].pShape == pShape)
            return i;
    }
    return nNone;
}

size_t CShapeIndex::FindSlot(const std::vector<quint32>& slots, size_t nHash, quint32 nRecord) const
{
    size_t i = nHash & m_nMask;
    while (slots[i] != nRecord)
        i = (i + 1) & m_nMask;
    return i;
}

void CShapeIndex::Place(std::vector<quint32>& slots, size_t nHash, quint32 nRecord)
{
    size_t i = nHash & m_nMask;
    while (slots[i])
        i = (i + 1) & m_nMask;
    slots[i] = nRecord;
}

void CShapeIndex::PlaceRecord(quint32 nRecord)
{
    const SRecord& record = m_records[nRecord - 1];
    Place(m_slotsShape, HashShape(record.pShape), nRecord);
    Place(m_slotsId, HashId(record.nId), nRecord);
    if (!record.uuid.isEmpty())
        Place(m_slotsUuid, record.nUuidHash, nRecord);
}

void CShapeIndex::Grow(size_t nCapacity)
{
    // The records stay where they are; only the tables are made anew.
    m_slotsShape.assign(nCapacity, 0);
    m_slotsId.assign(nCapacity, 0);
    m_slotsUuid.assign(nCapacity, 0);
    m_nMask = nCapacity - 1;
    m_records.reserve(nCapacity / 2);
    for (size_t n = 0; n < m_records.size(); ++n)
        PlaceRecord(quint32(n + 1));
}

void CShapeIndex::Reserve(qsizetype nCount)
{
    size_t nCapacity = 16;
    while (nCapacity < 2 * size_t(std::max<qsizetype>(nCount, 0)))
        nCapacity *= 2;
    if (nCapacity > m_slotsShape.size())
        Grow(nCapacity);
}

void CShapeIndex::Insert(CShape* pShape)
{
    if (Contains(pShape))
        Erase(pShape);
    if (m_records.empty()) {
        m_nMaxId = pShape->m_nId;
        m_bMaxIdValid = true;
    } else if (m_bMaxIdValid) {
        m_nMaxId = std::max(m_nMaxId, pShape->m_nId);
    }
    if (2 * (m_records.size() + 1) > m_slotsShape.size())
        Grow(std::max<size_t>(16, 2 * m_slotsShape.size()));

    SRecord record{pShape, pShape->m_nId, 0, pShape->m_strUUID};
    if (!record.uuid.isEmpty())
        record.nUuidHash = HashUuid(record.uuid);
    m_records.push_back(std::move(record));
    PlaceRecord(quint32(m_records.size()));
}

template <class THome> void CShapeIndex::RemoveAt(std::vector<quint32>& slots, size_t i, THome home)
{
    // Backward shift: a slot further on the run moves into the hole when its home slot
    // does not lie cyclically between the hole and itself.
    for (size_t j = (i + 1) & m_nMask; slots[j]; j = (j + 1) & m_nMask) {
        const size_t h = home(m_records[slots[j] - 1]) & m_nMask;
        const bool bStays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
        if (bStays)
            continue;
        slots[i] = slots[j];
        i = j;
    }
    slots[i] = 0;
}

void CShapeIndex::Erase(CShape* pShape)
{
    const size_t nShapeSlot = FindShapeSlot(pShape);
    if (nShapeSlot == nNone)
        return;
    const quint32 nRecord = m_slotsShape[nShapeSlot];
    const qint64 nId = m_records[nRecord - 1].nId;
    {
        const SRecord& record = m_records[nRecord - 1];
        RemoveAt(m_slotsShape, nShapeSlot, [](const SRecord& entry) { return HashShape(entry.pShape); });
        RemoveAt(m_slotsId, FindSlot(m_slotsId, HashId(record.nId), nRecord),
                 [](const SRecord& entry) { return HashId(entry.nId); });
        if (!record.uuid.isEmpty())
            RemoveAt(m_slotsUuid, FindSlot(m_slotsUuid, record.nUuidHash, nRecord),
                     [](const SRecord& entry) { return entry.nUuidHash; });
    }
    // The last record fills the hole; its slots are renumbered.
    const quint32 nLast = quint32(m_records.size());
    if (nRecord != nLast) {
        const SRecord& last = m_records[nLast - 1];
        m_slotsShape[FindSlot(m_slotsShape, HashShape(last.pShape), nLast)] = nRecord;
        m_slotsId[FindSlot(m_slotsId, HashId(last.nId), nLast)] = nRecord;
        if (!last.uuid.isEmpty())
            m_slotsUuid[FindSlot(m_slotsUuid, last.nUuidHash, nLast)] = nRecord;
        m_records[nRecord - 1] = std::move(m_records[nLast - 1]);
    }
    m_records.pop_back();

    if (nId != m_nMaxId)
        return;
    bool bOther = false;
    ForEachWithId(nId, [&bOther](CShape*) { bOther = true; });
    if (!bOther)
        m_bMaxIdValid = false;
}

void CShapeIndex::Clear()
{
    std::vector<SRecord>().swap(m_records);
    std::vector<quint32>().swap(m_slotsShape);
    std::vector<quint32>().swap(m_slotsId);
    std::vector<quint32>().swap(m_slotsUuid);
    m_nMask = 0;
    m_nMaxId = 0;
    m_bMaxIdValid = true;
}

bool CShapeIndex::GetMaxId(qint64& nMaxId) const
{
    if (m_records.empty())
        return false;
    if (!m_bMaxIdValid) {
        m_nMaxId = m_records.front().nId;
        for (const SRecord& record : m_records)
            m_nMaxId = std::max(m_nMaxId, record.nId);
        m_bMaxIdValid = true;
    }
    nMaxId = m_nMaxId;
    return true;
}
