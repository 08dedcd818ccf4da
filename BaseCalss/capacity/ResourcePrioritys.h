#pragma once

// The levelling command's list of resources to level, one entry per pool resource
// (kind, id), kept sorted by priority ascending, then id ascending. The levelling works the
// entries front to back. Each entry owns its object (none for the entries the document
// collects); removing an entry frees it.
#include <QList>
#include <QtGlobal>

#include <memory>

class CResourceCandidates;

struct CResourcePriority {
    int m_nKind = 0;                 // TYPERESOURCE
    int m_nId = 0;                   // id in the pool
    double m_dPriority = 1.0;        // lower values are levelled first
    std::shared_ptr<void> m_pObject; // owned; null for the entries of the document's command
};

class CResourcePrioritys
{
public:
    // Inserts before the first entry of higher priority, or of the same priority and a higher
    // id; an entry equal in both goes after the ones already listed.
    void Add(const CResourcePriority& entry);
    void Add(int nKind, int nId, double dPriority = 1.0);
    // Appends every (kind, id) of the collected candidates with priority 1.0 and no object.
    void AddCandidates(const CResourceCandidates& candidates);
    // Whether an entry of the kind is listed.
    bool HasKind(int nKind) const;
    // Removes (and frees) every entry of the kind.
    void RemoveKind(int nKind);
    // The thinning of the levelling command: with an employee listed, every employee role
    // and team goes; else, with a team listed, every employee role goes. Machine roles stay.
    void KeepLeadingPersonnel();
    void RemoveAll() { m_entries.clear(); }

    qsizetype GetCount() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.isEmpty(); }
    const CResourcePriority& At(qsizetype nIndex) const { return m_entries.at(nIndex); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    QList<CResourcePriority> m_entries;
};
