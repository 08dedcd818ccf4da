#include "BaseCalss/resources/ResourceLoadSelection.h"

#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"

CResourceLoadSelection::CResourceLoadSelection(const CResourceFilter* pFilter, CResourceReference* pReference)
    : m_pFilter(pFilter), m_pReference(pReference)
{
}

CResourceLoadSelection::CResourceLoadSelection(int nType, int nId, CResourceReference* pReference)
    : m_pReference(pReference), m_bSingle(true), m_nType(nType), m_nId(nId)
{
}

int CResourceLoadSelection::GetLabourLevel() const
{
    return m_pFilter ? m_pFilter->m_typeLabourLevel : int(typeResourceEmployee);
}

int CResourceLoadSelection::GetMachineLevel() const
{
    return m_pFilter ? m_pFilter->m_typeMachineLevel : int(typeResourceMachine);
}

bool CResourceLoadSelection::HasSelection(int nType) const
{
    if (m_bSingle)
        return nType == m_nType;
    return !m_pFilter || m_pFilter->HasSelection(nType);
}

bool CResourceLoadSelection::IsSelected(int nType, int nId) const
{
    if (m_bSingle)
        return nType == m_nType && nId == m_nId;
    return !m_pFilter || m_pFilter->IsSelected(nType, nId) != 0;
}

bool CResourceLoadSelection::Passes(int nType, int nId) const
{
    if (m_bSingle) {
        // A filter of one role or team also lets that role's or team's employees (and a
        // team's machines) pass.
        if (nType == m_nType)
            return nId == m_nId;
        if (!m_pReference)
            return false;
        if (nType == typeResourceEmployee && m_nType == typeResourceEmployeeRole)
            return m_pReference->GetEmployeeRoleId(nType, nId) == m_nId;
        if ((nType == typeResourceEmployee || nType == typeResourceMachine) && m_nType == typeResourceTeam)
            return m_pReference->GetTeamId(nType, nId) == m_nId;
        if (nType == typeResourceMachine && m_nType == typeResourceMachineRole)
            return m_pReference->GetMachineRoleId(nType, nId) == m_nId;
        return false;
    }
    if (!m_pFilter)
        return true;
    if (!m_pReference)
        return m_pFilter->HasSelection(nType) && m_pFilter->IsSelected(nType, nId) != 0;
    return m_pFilter->IsResourceInFilter(m_pReference, nType, nId);
}
