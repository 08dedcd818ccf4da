#include "views/NetworkShapes.h"

#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Incompatibls.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Packs.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/ShapeHelperInt.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/Tasks.h"

bool CNetworkShapes::IsParentShown(const CPack* pPack, const CPack* pFilterPack)
{
    const CPack* pParent = pPack ? pPack->m_pParent : nullptr;
    return pParent && (pParent == pFilterPack || pParent->IsExpanded());
}

bool CNetworkShapes::IsTaskShown(const CShape* pTask, const CPack* pFilterPack)
{
    const CPack* pParent = pTask ? pTask->m_pParent : nullptr;
    if (!pParent || !pFilterPack || !(pParent == pFilterPack || pParent->IsExpanded()))
        return false;
    for (const CPack* pAbove = pParent; pAbove; pAbove = pAbove->m_pParent)
        if (pAbove == pFilterPack)
            return true;
    return false;
}

CNetworkShapes::CNetworkShapes(CPack* pFilterPack, int nViewType)
{
    if (!pFilterPack)
        return;
    CTasks tasks;
    pFilterPack->GetAllTasks(tasks);
    for (CTask* pTask : tasks) {
        if (pTask->m_pParent == pFilterPack || (pTask->m_pParent && pTask->m_pParent->IsExpanded()))
            m_tasks.push_back(pTask);
    }
    CPacks packs;
    pFilterPack->GetAllPacks(packs);
    CShapes corridors;
    for (CPack* pPack : packs) {
        if (!IsParentShown(pPack, pFilterPack))
            continue;
        corridors.AddTail(pPack);
        if (!pPack->IsExpanded())
            m_packs.push_back(pPack);
    }
    SortShapesByOutline(corridors);
    for (CShape* pShape : corridors)
        m_corridorPacks.push_back(static_cast<CPack*>(pShape));

    CSerials serials;
    pFilterPack->GetAllSerials(serials, 6, true);
    CSerials between;
    pFilterPack->GetAllSortSerials(between);
    for (CSerial* pSerial : between) {
        const CPack* pCommon = pSerial->GetCommonPack();
        if (pCommon && pCommon->IsExpanded())
            serials.AddTail(pSerial);
    }
    if (nViewType == 0)
        serials.ArrangeLanes();
    for (CSerial* pSerial : serials)
        m_serials.push_back(pSerial);

    CIncompatibls groups;
    pFilterPack->GetAllIncompatibls(groups);
    for (CIncompatibl* pGroup : groups)
        m_incompatibls.push_back(pGroup);
}
