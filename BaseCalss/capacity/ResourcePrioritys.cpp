#include "BaseCalss/capacity/ResourcePrioritys.h"

#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceCandidates.h"

void CResourcePrioritys::Add(const CResourcePriority& entry)
{
    qsizetype nAt = 0;
    while (nAt < m_entries.size()) {
        const CResourcePriority& other = m_entries.at(nAt);
        if (other.m_dPriority > entry.m_dPriority ||
            (other.m_dPriority == entry.m_dPriority && other.m_nId > entry.m_nId))
            break;
        ++nAt;
    }
    m_entries.insert(nAt, entry);
}

void CResourcePrioritys::Add(int nKind, int nId, double dPriority)
{
    CResourcePriority entry;
    entry.m_nKind = nKind;
    entry.m_nId = nId;
    entry.m_dPriority = dPriority;
    Add(entry);
}

void CResourcePrioritys::AddCandidates(const CResourceCandidates& candidates)
{
    for (const SResourceCandidate& candidate : candidates)
        Add(candidate.nType, candidate.nId, 1.0);
}

bool CResourcePrioritys::HasKind(int nKind) const
{
    for (const CResourcePriority& entry : m_entries) {
        if (entry.m_nKind == nKind)
            return true;
    }
    return false;
}

void CResourcePrioritys::RemoveKind(int nKind)
{
    m_entries.removeIf([nKind](const CResourcePriority& entry) { return entry.m_nKind == nKind; });
}

void CResourcePrioritys::KeepLeadingPersonnel()
{
    if (HasKind(typeResourceEmployee)) {
        RemoveKind(typeResourceEmployeeRole);
        RemoveKind(typeResourceTeam);
    } else if (HasKind(typeResourceTeam)) {
        RemoveKind(typeResourceEmployeeRole);
    }
}
