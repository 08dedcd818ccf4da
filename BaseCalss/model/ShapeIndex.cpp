#include "BaseCalss/model/ShapeIndex.h"

#include "BaseCalss/model/Shape.h"

#include <QHash>

#include <algorithm>
#include <utility>

size_t CShapeIndex::HashUuid(const QString& strUuid)
{
    return Mix(quint64(qHash(QStringView(strUuid), 0)));
}

size_t CShapeIndex::FindKeys(const CShape* pShape) const
{
    if (m_nCount == 0)
        return nNone;
    for (size_t i = HashShape(pShape) & m_nMask; m_keys[i].pShape; i = (i + 1) & m_nMask) {
        if (m_keys[i].pShape == pShape)
            return i;
    }
    return nNone;
}

void CShapeIndex::Grow(size_t nCapacity)
{
    std::vector<SKeys> keys(nCapacity);
    std::vector<SIdEntry> ids(nCapacity);
    std::vector<SUuidEntry> uuids(nCapacity);
    const size_t nMask = nCapacity - 1;
    for (SKeys& entry : m_keys) {
        if (!entry.pShape)
            continue;
        size_t i = HashShape(entry.pShape) & nMask;
        while (keys[i].pShape)
            i = (i + 1) & nMask;
        keys[i] = entry;
    }
    for (SIdEntry& entry : m_ids) {
        if (!entry.pShape)
            continue;
        size_t i = HashId(entry.nId) & nMask;
        while (ids[i].pShape)
            i = (i + 1) & nMask;
        ids[i] = entry;
    }
    for (SUuidEntry& entry : m_uuids) {
        if (!entry.pShape)
            continue;
        size_t i = entry.nHash & nMask;
        while (uuids[i].pShape)
            i = (i + 1) & nMask;
        uuids[i] = std::move(entry);
    }
    m_keys.swap(keys);
    m_ids.swap(ids);
    m_uuids.swap(uuids);
    m_nMask = nMask;
}

void CShapeIndex::Reserve(qsizetype nCount)
{
    size_t nCapacity = 16;
    while (nCapacity < 2 * size_t(std::max<qsizetype>(nCount, 0)))
        nCapacity *= 2;
    if (nCapacity > m_keys.size())
        Grow(nCapacity);
}

void CShapeIndex::Insert(CShape* pShape)
{
    if (Contains(pShape))
        Erase(pShape);
    if (m_nCount == 0) {
        m_nMaxId = pShape->m_nId;
        m_bMaxIdValid = true;
    } else if (m_bMaxIdValid) {
        m_nMaxId = std::max(m_nMaxId, pShape->m_nId);
    }
    if (2 * (m_nCount + 1) > m_keys.size())
        Grow(std::max<size_t>(16, 2 * m_keys.size()));

    SKeys keys{pShape, pShape->m_nId, 0, !pShape->m_strUUID.isEmpty()};
    if (keys.bUuid) {
        keys.nUuidHash = HashUuid(pShape->m_strUUID);
        size_t i = keys.nUuidHash & m_nMask;
        while (m_uuids[i].pShape)
            i = (i + 1) & m_nMask;
        m_uuids[i] = SUuidEntry{pShape, keys.nUuidHash, pShape->m_strUUID};
    }
    size_t i = HashShape(pShape) & m_nMask;
    while (m_keys[i].pShape)
        i = (i + 1) & m_nMask;
    m_keys[i] = keys;
    i = HashId(keys.nId) & m_nMask;
    while (m_ids[i].pShape)
        i = (i + 1) & m_nMask;
    m_ids[i] = SIdEntry{pShape, keys.nId};
    ++m_nCount;
}

template <class TEntry, class THome> void CShapeIndex::RemoveAt(std::vector<TEntry>& table, size_t i, THome home)
{
    // Backward shift: an entry further on the run moves into the hole when its home slot
    // does not lie cyclically between the hole and itself.
    for (size_t j = (i + 1) & m_nMask; table[j].pShape; j = (j + 1) & m_nMask) {
        const size_t h = home(table[j]) & m_nMask;
        const bool bStays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
        if (bStays)
            continue;
        table[i] = std::move(table[j]);
        i = j;
    }
    table[i] = TEntry{};
}

void CShapeIndex::Erase(CShape* pShape)
{
    const size_t nKeys = FindKeys(pShape);
    if (nKeys == nNone)
        return;
    const SKeys keys = m_keys[nKeys];
    RemoveAt(m_keys, nKeys, [](const SKeys& entry) { return HashShape(entry.pShape); });
    for (size_t i = HashId(keys.nId) & m_nMask; m_ids[i].pShape; i = (i + 1) & m_nMask) {
        if (m_ids[i].pShape == pShape) {
            RemoveAt(m_ids, i, [](const SIdEntry& entry) { return HashId(entry.nId); });
            break;
        }
    }
    if (keys.bUuid) {
        for (size_t i = keys.nUuidHash & m_nMask; m_uuids[i].pShape; i = (i + 1) & m_nMask) {
            if (m_uuids[i].pShape == pShape) {
                RemoveAt(m_uuids, i, [](const SUuidEntry& entry) { return entry.nHash; });
                break;
            }
        }
    }
    --m_nCount;
    if (keys.nId != m_nMaxId)
        return;
    bool bOther = false;
    ForEachWithId(keys.nId, [&bOther](CShape*) { bOther = true; });
    if (!bOther)
        m_bMaxIdValid = false;
}

void CShapeIndex::Clear()
{
    m_keys.clear();
    m_ids.clear();
    m_uuids.clear();
    m_nMask = 0;
    m_nCount = 0;
    m_nMaxId = 0;
    m_bMaxIdValid = true;
}

bool CShapeIndex::GetMaxId(qint64& nMaxId) const
{
    if (m_nCount == 0)
        return false;
    if (!m_bMaxIdValid) {
        bool bFirst = true;
        for (const SKeys& entry : m_keys) {
            if (!entry.pShape)
                continue;
            m_nMaxId = bFirst ? entry.nId : std::max(m_nMaxId, entry.nId);
            bFirst = false;
        }
        m_bMaxIdValid = true;
    }
    nMaxId = m_nMaxId;
    return true;
}
