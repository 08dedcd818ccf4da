#include "BaseCalss/document/ForgetShapes.h"

#include "BaseCalss/document/Base.h"
#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"

#include <QSet>

void ForgetShapes(CBase& base, const CShapes& listGone)
{
    QSet<const CShape*> gone;
    for (CShape* pShape : listGone) {
        gone.insert(pShape);
        if (pShape->IsPack()) {
            CShapes below;
            static_cast<CPack*>(pShape)->GetAllShapes(below);
            for (const CShape* pBelow : below)
                gone.insert(pBelow);
        }
    }
    const auto dropFrom = [&gone](CTypedPtrListPlus<CShape*>& list) {
        CShapes kept;
        for (CShape* pListed : list)
            if (!gone.contains(pListed))
                kept.AddTail(pListed);
        list.RemoveAll();
        list.AddTail(&kept);
    };
    if (base.m_pSelectShapes)
        dropFrom(*base.m_pSelectShapes);
    for (CResourceFilter* pFilter :
         {base.m_pFilterTask, base.m_pFilterResource, base.m_pFilterFavorit, base.m_pFilterAdd})
        if (pFilter)
            dropFrom(pFilter->m_listShapes);
    bool bGroupGone = false;
    if (const CIncompatibl* pGroup = base.m_pEditIncompatibl)
        for (const CTask* pMember : pGroup->m_tasks)
            bGroupGone = bGroupGone || gone.contains(pMember);
    const CSerial* pSerial = base.m_pEditSerial;
    if (gone.contains(base.m_pEditTask) || gone.contains(base.m_pEditPack) || bGroupGone ||
        (pSerial && (gone.contains(pSerial->m_pStart) || gone.contains(pSerial->m_pFinish))))
        base.ClearEditPointers();
    if (gone.contains(base.m_pPack))
        base.m_pPack = base.m_pMainPack;
}
