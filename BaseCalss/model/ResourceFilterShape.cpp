// The resource filter's operations on the project tree.
#include "BaseCalss/pool/ResourceFilter.h"

#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shape.h"

void CResourceFilter::CollectUsedResources(const CShape* pShape, int nType)
{
    if (!pShape)
        return;
    pShape->AddResourcesToFilter(*this, 0);
    const CPack* pRoot = pShape->GetRootPack();
    if (pRoot && pRoot->GetRootReferenceMode() == 1) {
        for (const CPack* pProject : g_loadedPortfolioPacks) {
            if (pProject && pProject->m_strPath != pRoot->m_strPath && pProject->m_nSortKey == 1)
                pProject->AddResourcesToFilter(*this, 0);
        }
    }
    if ((nType == typeResourceEmployee || nType == typeResourceMachine) && pShape->GetReference())
        SelectWholeGroups(nType, pShape->GetReference());
}

void CResourceFilter::UpdateUsedResources(const CShape* pShape, bool bForce)
{
    // A filter that does not follow the used resources takes nothing from them unless forced:
    // no walk over the tree for it.
    if (!pShape || !pShape->GetReference() || (!m_bUseResource && !bForce))
        return;
    CResourceFilter used;
    used.Reset();
    pShape->AddResourcesToFilter(used, 0);
    UpdateUsedResources(used, pShape->GetReference(), bForce);
}

void CResourceFilter::AdjustToControlType(int nControlType, const CShape* pRoot)
{
    if (!pRoot || !pRoot->GetReference())
        return;
    CResourceFilter used;
    used.Reset();
    pRoot->AddResourcesToFilter(used, 0);
    AdjustToControlType(nControlType, pRoot->GetReference(), used);
}

void CResourceFilter::CollectEmployeeTimes(const CShape* pShape)
{
    if (!pShape)
        return;
    pShape->CollectEmployeeTimes(m_mapUseStart[typeResourceEmployee], m_mapUseFinish[typeResourceEmployee]);
}
