#include "BaseCalss/resources/ResourceDemandScope.h"

namespace
{
thread_local CResourceDemandScope* s_pOpen = nullptr;
} // namespace

CResourceDemandScope::CResourceDemandScope()
{
    if (!s_pOpen) {
        s_pOpen = this;
        m_bOuter = true;
    }
}

CResourceDemandScope::~CResourceDemandScope()
{
    if (m_bOuter)
        s_pOpen = nullptr;
}

CResourceDemandScope* CResourceDemandScope::GetOpen()
{
    return s_pOpen;
}

const CResourceDemandScope::SIndex* CResourceDemandScope::FindIndex(const CPack* pPack) const
{
    const auto it = m_mapIndexes.find(pPack);
    return it == m_mapIndexes.end() ? nullptr : it->second.get();
}

const CResourceDemandScope::SIndex& CResourceDemandScope::RememberIndex(const CPack* pPack,
                                                                        std::unique_ptr<SIndex> pIndex)
{
    const SIndex& index = *pIndex;
    m_mapIndexes[pPack] = std::move(pIndex);
    return index;
}

const std::vector<CResourceDemandScope::SPoint>* CResourceDemandScope::FindDemand(const SIndex* pIndex, int nKind,
                                                                                  int nId, int nPosition) const
{
    const auto it = m_mapDemands.find(SDemandKey{pIndex, SIndex::Key(nKind, nId), nPosition});
    return it == m_mapDemands.end() ? nullptr : &it->second;
}

const std::vector<CResourceDemandScope::SPoint>& CResourceDemandScope::RememberDemand(const SIndex* pIndex, int nKind,
                                                                                      int nId, int nPosition,
                                                                                      std::vector<SPoint> points)
{
    return m_mapDemands[SDemandKey{pIndex, SIndex::Key(nKind, nId), nPosition}] = std::move(points);
}

bool CResourceDemandScope::LookupConflictState(const CTask* pTask, int& nState) const
{
    const auto it = m_mapConflictStates.constFind(pTask);
    if (it == m_mapConflictStates.constEnd())
        return false;
    nState = it.value();
    return true;
}

void CResourceDemandScope::RememberConflictState(const CTask* pTask, int nState)
{
    m_mapConflictStates.insert(pTask, nState);
}

bool CResourceDemandScope::LookupConflictState(const CPack* pPack, int& nState) const
{
    const auto it = m_mapPackConflictStates.constFind(pPack);
    if (it == m_mapPackConflictStates.constEnd())
        return false;
    nState = it.value();
    return true;
}

void CResourceDemandScope::RememberConflictState(const CPack* pPack, int nState)
{
    m_mapPackConflictStates.insert(pPack, nState);
}
