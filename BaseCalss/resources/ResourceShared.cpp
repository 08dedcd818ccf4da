#include "BaseCalss/resources/ResourceShared.h"

#include "BaseCalss/pool/TypeResource.h"

#include <algorithm>

namespace
{

// Below this many tasks a scan is as quick as keeping the sorted copy.
constexpr qsizetype nScanLimit = 16;

} // namespace

CResourceShared::CResourceShared(int nId, double dUtilization) : m_nId(nId), m_dUtilization(dUtilization) {}

CResourceShared::CResourceShared(int nId, int nQuantity, double dUtilization)
    : m_nId(nId), m_nQuantity(nQuantity), m_dUtilization(dUtilization)
{
}

double CResourceShared::GetLevel(int nType) const
{
    if (nType == typeResourceMachineRole)
        return double(m_nQuantity) * m_dUtilization;
    if (nType == typeResourceMachine)
        return m_dUtilization;
    return 0.0;
}

void CResourceShared::Copy(const CResourceShared& other)
{
    if (&other == this)
        return;
    m_nId = other.m_nId;
    m_nQuantity = other.m_nQuantity;
    m_dUtilization = other.m_dUtilization;
    m_nReserve = other.m_nReserve;
    m_tasks.RemoveAll();
    m_tasks.AddTail(&other.m_tasks);
    m_strNotes = other.m_strNotes;
}

bool CResourceShared::ContainsTask(const CTask* pTask) const
{
    if (m_tasks.GetCount() > nScanLimit) {
        // The version only grows and a list this long has moved it past 0: no copy is
        // taken for version 0.
        if (m_nSortedVersion != m_tasks.GetVersion()) {
            m_sortedTasks.clear();
            m_sortedTasks.reserve(size_t(m_tasks.GetCount()));
            for (const CTask* pListed : m_tasks)
                m_sortedTasks.push_back(pListed);
            std::sort(m_sortedTasks.begin(), m_sortedTasks.end(), std::less<const CTask*>());
            m_nSortedVersion = m_tasks.GetVersion();
        }
        return std::binary_search(m_sortedTasks.begin(), m_sortedTasks.end(), pTask, std::less<const CTask*>());
    }
    for (const CTask* pListed : m_tasks) {
        if (pListed == pTask)
            return true;
    }
    return false;
}

bool CResourceShared::RemoveTask(CTask* pTask)
{
    return m_tasks.Remove(pTask);
}
