#pragma once

// The mapping a pool normalisation carries out: each record of the project's own pool that
// differs from the pool copy (the ten difference lists: kinds 0-8 and, last, the calendars)
// is either mapped onto a record of the pool copy or added to the pool copy as a new
// record. Applying it changes the pool copy (the added records, their references mapped
// too) and rewrites the project's references; the project's own pool stays as it was.
#include "BaseCalss/pool/ListDiffId.h"

#include <QHash>
#include <QList>
#include <QString>

class CPack;
class CResourceReference;
class CXmlNode;

class CNormalizeMapping
{
public:
    static constexpr int nListCount = 10;
    static constexpr int nCalendarList = 9;
    // Target of a record that is added to the pool copy.
    static constexpr int nAddToPool = 0;

    // One selectable record of the pool copy.
    struct SRecord {
        int nId = 0;
        QString strCode;
        QString strName;
    };

    // The records of a list's kind in the pool, document order.
    static QList<SRecord> GetRecords(int nList, CResourceReference& pool);
    // The record's display name ("name", a person's "last, first", or the code).
    static QString GetRecordName(int nList, CResourceReference& pool, int nId);
    static QString GetRecordCode(int nList, CResourceReference& pool, int nId);
    // A record as the wizard names it: "id name", with " (code)" when it has a code.
    static QString GetRecordText(const SRecord& record);

    // The proposed target of a differing project record: the pool's record with the same id
    // when it exists in a group of the same key (only its data differ); otherwise the first
    // pool record carrying the same non-empty code that exactly one record of the project's
    // pool carries; otherwise nAddToPool.
    static int ProposeTarget(int nList, CResourceReference& pool, CResourceReference& projectPool, int nProjectId);

    // The proposals for every listed record of the ten lists.
    void Propose(CResourceReference& pool, CResourceReference& projectPool, const CListDiffId (&arrLists)[nListCount]);

    // Applies the chosen targets: records with nAddToPool are copied into the pool (into the
    // group of the same key, else a new group) with new ids and with their references to
    // calendars, roles and teams mapped; then every kind's references of the project are
    // rewritten. The pool's caches are rebuilt; m_mapApplied holds the maps used.
    void Apply(CResourceReference& pool, CResourceReference& projectPool, CPack* pMainPack);

    // Target per list: project record id -> pool record id or nAddToPool.
    QHash<int, int> m_mapTargets[nListCount];
    // The maps Apply used, per list (project id -> pool id; ids that stay are left out).
    QHash<int, int> m_mapApplied[nListCount];

private:
    int AddRecord(int nList, CResourceReference& pool, CResourceReference& projectPool, int nProjectId,
                  QHash<int, CXmlNode>& mapNewGroups);
    void MapNodeReferences(const CXmlNode& node) const;
};
