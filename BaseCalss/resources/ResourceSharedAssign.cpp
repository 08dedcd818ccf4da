// Turning the own assignments of several tasks into one shared assignment of their pack, and
// back.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceShareds.h"

CResourceShared* MakeResourceShared(const CTasks& tasks, int nType, int nId)
{
    if (tasks.IsEmpty() || nType < 0 || nType >= g_nResourceKindCount)
        return nullptr;
    CPack* pCommon = tasks.GetCommonPack();
    if (!pCommon)
        return nullptr;
    double dUtilization = 0.0;
    quint32 nQuantity = 0;
    auto* pShared = new CResourceShared(nId, 0.0);
    for (CTask* pTask : tasks) {
        CResourceVirtuals& list = pTask->GetResource().EditResourceVirtuals(nType);
        if (CResourceVirtual* pVirtual = list.Find(nId)) {
            dUtilization = qMax(dUtilization, pVirtual->GetUtilization());
            nQuantity = qMax(nQuantity, pVirtual->GetQuantity());
            list.RemoveVirtual(pVirtual);
        }
        if (!pShared->ContainsTask(pTask))
            pShared->GetTasks().AddTail(pTask);
    }
    pShared->m_dUtilization = dUtilization;
    pShared->m_nQuantity = nType == typeResourceMachineRole ? int(nQuantity) : 1;
    pCommon->GetResourceShareds(nType).AddTail(pShared);
    return pShared;
}

bool CResourceShared::MakeExclusive(CResourceShareds& listShared, CTask* pTask, int nType)
{
    if (!pTask || nType < 0 || nType >= g_nResourceKindCount || !ContainsTask(pTask))
        return false;
    CResourceVirtuals& list = pTask->GetResource().EditResourceVirtuals(nType);
    if (CResourceVirtual* pVirtual = list.Find(m_nId)) {
        const quint32 nQuantity = quint32(qMax(0, m_nQuantity));
        pVirtual->SetQuantity(nType == typeResourceMachineRole ? pVirtual->GetQuantity() + nQuantity : nQuantity);
        pVirtual->SetUtilization(qMax(pVirtual->GetUtilization(), m_dUtilization));
    } else {
        auto* pNew = new CResourceVirtual(m_nId);
        pNew->SetQuantity(quint32(qMax(0, m_nQuantity)));
        pNew->SetUtilization(m_dUtilization);
        list.InsertSorted(pNew);
    }
    // Every occurrence goes: a task listed twice would otherwise stay half shared.
    while (RemoveTask(pTask)) {
    }
    if (m_tasks.IsEmpty() && listShared.Remove(this))
        delete this;
    return true;
}
