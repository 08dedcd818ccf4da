#pragma once

// The id and uuid index of a project tree, held by the root pack (CPack::m_pIndex). It
// maps each registered shape's id and uuid, as they were at registration, to the shape, and
// keeps the largest id. Several shapes may share a key (the two parts of a split task share
// a uuid; pasted shapes may share an id until renumbered): the callers choose among them.
// Entries are erased by the keys they were entered under, so a shape whose id changed since
// is still erased cleanly. Costs: insert, erase and lookup O(1) on average; the largest id
// is recomputed, O(n), only after the shape holding it was erased.
#include <QHash>
#include <QString>

class CShape;

class CShapeIndex
{
public:
    // Enters the shape (replacing an entry of the same shape).
    void Insert(CShape* pShape);
    void Erase(CShape* pShape);
    bool Contains(const CShape* pShape) const { return m_mapKeys.contains(const_cast<CShape*>(pShape)); }
    void Clear();
    qsizetype GetCount() const { return m_mapKeys.size(); }
    void Reserve(qsizetype nCount);

    // Calls visit(shape) for every shape registered under the key.
    template <class TVisit> void ForEachWithId(qint64 nId, TVisit visit) const
    {
        for (auto it = m_mapIds.constFind(nId); it != m_mapIds.constEnd() && it.key() == nId; ++it)
            visit(it.value());
    }
    template <class TVisit> void ForEachWithUuid(const QString& strUuid, TVisit visit) const
    {
        for (auto it = m_mapUuids.constFind(strUuid); it != m_mapUuids.constEnd() && it.key() == strUuid; ++it)
            visit(it.value());
    }
    // The largest registered id; false when the index is empty.
    bool GetMaxId(qint64& nMaxId) const;

private:
    struct SKeys {
        qint64 nId = 0;
        QString strUuid;
    };
    QHash<CShape*, SKeys> m_mapKeys;
    QMultiHash<qint64, CShape*> m_mapIds;
    QMultiHash<QString, CShape*> m_mapUuids;
    mutable qint64 m_nMaxId = 0;
    mutable bool m_bMaxIdValid = true; // m_nMaxId holds the largest id (when not empty)
};
