#include "BaseCalss/model/ShapeIndex.h"

#include "BaseCalss/model/Shape.h"

#include <algorithm>

void CShapeIndex::Insert(CShape* pShape)
{
    if (m_mapKeys.contains(pShape))
        Erase(pShape);
    if (m_mapKeys.isEmpty()) {
        m_nMaxId = pShape->m_nId;
        m_bMaxIdValid = true;
    } else if (m_bMaxIdValid) {
        m_nMaxId = std::max(m_nMaxId, pShape->m_nId);
    }
    m_mapKeys.insert(pShape, SKeys{pShape->m_nId, pShape->m_strUUID});
    m_mapIds.insert(pShape->m_nId, pShape);
    if (!pShape->m_strUUID.isEmpty())
        m_mapUuids.insert(pShape->m_strUUID, pShape);
}

void CShapeIndex::Erase(CShape* pShape)
{
    const auto it = m_mapKeys.constFind(pShape);
    if (it == m_mapKeys.constEnd())
        return;
    const SKeys keys = it.value();
    m_mapKeys.erase(it);
    m_mapIds.remove(keys.nId, pShape);
    if (!keys.strUuid.isEmpty())
        m_mapUuids.remove(keys.strUuid, pShape);
    if (keys.nId == m_nMaxId && !m_mapIds.contains(keys.nId))
        m_bMaxIdValid = false;
}

void CShapeIndex::Clear()
{
    m_mapKeys.clear();
    m_mapIds.clear();
    m_mapUuids.clear();
    m_nMaxId = 0;
    m_bMaxIdValid = true;
}

void CShapeIndex::Reserve(qsizetype nCount)
{
    m_mapKeys.reserve(nCount);
    m_mapIds.reserve(nCount);
    m_mapUuids.reserve(nCount);
}

bool CShapeIndex::GetMaxId(qint64& nMaxId) const
{
    if (m_mapKeys.isEmpty())
        return false;
    if (!m_bMaxIdValid) {
        auto it = m_mapKeys.constBegin();
        m_nMaxId = it.value().nId;
        for (++it; it != m_mapKeys.constEnd(); ++it)
            m_nMaxId = std::max(m_nMaxId, it.value().nId);
        m_bMaxIdValid = true;
    }
    nMaxId = m_nMaxId;
    return true;
}
