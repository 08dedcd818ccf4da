#include "BaseCalss/capacity/UseTaskItems.h"

#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/model/LoadedPortfolios.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/TraceScope.h"

CUseTaskItem::~CUseTaskItem()
{
    if (m_pCopy) {
        m_pCopy->ClearContents();
        delete m_pCopy;
    }
}

CTask* CUseTaskItem::GetCopy()
{
    if (!m_pCopy) {
        m_pCopy = new CTask;
        m_pCopy->Copy(*m_pTask);
    }
    return m_pCopy;
}

void CUseTaskItem::SetAssigned(int nKind, int nId, bool bAssign)
{
    if (nKind < 0 || nKind > 5)
        return;
    if (bAssign) {
        CTask* pCopy = GetCopy();
        CResource& resource = pCopy->m_resource;
        if (!resource.FindResourceVirtual(nKind, nId)) {
            CResourceReference* pReference = m_pTask->m_pParent ? m_pTask->m_pParent->GetReference() : nullptr;
            CResourceVirtual* pVirtual =
                resource.NewResourceVirtual(nKind, nId, pReference, 0, m_pTask->IsTrustedScheduling() ? 1 : 0);
            resource.EditResourceVirtuals(nKind).InsertSorted(pVirtual);
        }
    } else {
        if (!m_pCopy)
            return;
        CResourceVirtuals& list = m_pCopy->m_resource.EditResourceVirtuals(nKind);
        if (!m_pCopy->m_resource.FindResourceVirtual(nKind, nId))
            return;
        // The substitute of the removed assignment goes first, then the assignment itself.
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const POSITION posThis = pos;
            CResourceVirtual* pVirtual = list.GetNext(pos);
            if (pVirtual->GetSubstitutionId() == nId) {
                list.RemoveAt(posThis);
                delete pVirtual;
                break;
            }
        }
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const POSITION posThis = pos;
            CResourceVirtual* pVirtual = list.GetNext(pos);
            if (pVirtual->GetId() == nId) {
                list.RemoveAt(posThis);
                delete pVirtual;
                break;
            }
        }
        m_pCopy->m_resource.RebalanceAfterRemove(nKind);
    }
    CTask* pCopy = m_pCopy;
    pCopy->ChangeStartTime(m_pTask->GetStartTime());
    const qint64 nStep = m_pTask->GetStepTime();
    if (pCopy->m_resource.GetTypeFixed() == typeFixedDuration)
        pCopy->m_resource.UpdateLabourIntensity(1, nStep);
    else
        pCopy->m_resource.UpdateDurationFromVirtuals(nStep);
}

CUseTaskItems::~CUseTaskItems()
{
    RemoveAll();
}

void CUseTaskItems::RemoveAll()
{
    qDeleteAll(m_items);
    m_items.clear();
}

void CUseTaskItems::Load(CTasks& tasks, CResourceReference* pReference, int nKind, int nId)
{
    CTraceScope scope(u"CUseTaskItems::Load");
    RemoveAll();
    const bool bGroup = nKind == typeResourceEmployee || nKind == typeResourceMachine;
    const int nStep =
        pReference && nKind >= 0 && nKind < 6 && pReference->m_nStep[nKind] > 0 ? pReference->m_nStep[nKind] : 1;
    while (!tasks.IsEmpty()) {
        CTask* pTask = tasks.RemoveHead();
        auto* pItem = new CUseTaskItem(pTask);
        m_items.append(pItem);
        if (nKind < 0 || nKind > 5)
            continue;
        bool bCopy = pTask->m_resource.FindResourceVirtual(nKind, nId) != nullptr;
        if (!bCopy && bGroup) {
            for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nKind))
                bCopy = bCopy || pVirtual->GetId() / nStep == nId / nStep;
        }
        if (bCopy)
            pItem->GetCopy();
    }
}

double CUseTaskItems::GetFreeQuantity(const CShape* pShape, int nKind, int nId, CResourceQuantitys& curve) const
{
    CResourceReference* pReference = pShape ? pShape->GetReference() : nullptr;
    double dLevel = 1.0;
    if (nKind == typeResourceTeam && pReference) {
        const CXmlNode node = pReference->GetNodeResource(nKind, nId);
        if (!node.IsNull())
            dLevel = CResourceReference::GetNodeProductivity(node);
        if (!(dLevel > 0))
            dLevel = 1.0;
    }
    CResourceFilter filter;
    filter.m_bUseResource = 0;
    bool bListed = false;
    if ((nKind == typeResourceEmployee || nKind == typeResourceMachine) && pReference) {
        if (const QList<int>* pMembers = pReference->GetGroupMemberIds(nKind, nId)) {
            for (const int nMember : *pMembers)
                filter.AddResource(nKind, nMember, 1);
            bListed = !pMembers->isEmpty();
        }
    }
    if (!bListed && nKind >= 0 && nKind < 6)
        filter.AddResource(nKind, nId, 1);
    const CPack* pRoot = pShape ? pShape->GetRootPack() : nullptr;
    if (pRoot && pRoot->GetRootReferenceMode() == 1 && !pRoot->m_bPortfolio) {
        for (const CPack* pProject : g_loadedPortfolioPacks) {
            if (pProject && pProject->m_strPath != pRoot->m_strPath && pProject->m_nSortKey == 1)
                pProject->GetQuantitys(curve, &filter, nullptr, 1.0, 1);
        }
    }
    for (const CUseTaskItem* pItem : m_items) {
        if (pItem->m_pCopy)
            pItem->m_pCopy->GetQuantitys(curve, &filter, nullptr, 1.0, 1);
    }
    return dLevel;
}

void CUseTaskItems::Apply(CPack* pPack, const CShapes* pShapes)
{
    CTraceScope scope(u"CUseTaskItems::Apply");
    for (const CUseTaskItem* pItem : m_items) {
        if (pItem->m_pCopy && !pItem->m_pCopy->m_resource.IsEqual(pItem->m_pTask->m_resource))
            pItem->m_pTask->Copy(*pItem->m_pCopy);
    }
    if (!pPack)
        return;
    pPack->RebuildTime(0, true);
    if (!pShapes)
        return;
    for (const CShape* pShape : *pShapes) {
        CTask* pTask = nullptr;
        for (CTask* pOwn : pPack->m_tasks) {
            if (pOwn->GetId() == pShape->GetId()) {
                pTask = pOwn;
                break;
            }
        }
        for (POSITION pos = pPack->m_packs.GetHeadPosition(); !pTask && pos;)
            pTask = pPack->m_packs.GetNext(pos)->GetTaskById(pShape->GetId());
        if (pTask && !pShape->IsEqualUserFields(*pTask))
            pTask->CShape::Copy(*pShape);
    }
}
