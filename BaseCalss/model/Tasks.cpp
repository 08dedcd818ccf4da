#include "BaseCalss/model/Tasks.h"

#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskRecordsAhead.h"
#include "BaseCalss/model/TaskWriteProgress.h"
#include "BaseCalss/pool/MapResources.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "platform/Archive.h"

#include <algorithm>
#include <memory>
#include <vector>

void CTasks::ParseIdsText(const QString& strText, const CMapShapes& mapShapes)
{
    const QStringList listPieces = strText.split(u' ');
    for (const QString& strPiece : listPieces) {
        bool bOk = false;
        const qint64 nId = strPiece.toLongLong(&bOk);
        if (!bOk)
            continue;
        CShape* pShape = mapShapes.FindShape(nId);
        if (pShape && !pShape->IsPack())
            AddTail(static_cast<CTask*>(pShape));
    }
}

void CTasks::GetResourcesText(QString& strText, TYPERESOURCE nKind) const
{
    strText.clear();
    if (IsEmpty() || nKind < 0 || nKind >= g_nResourceKindCount)
        return;
    CResourceFilter filter;
    for (const CTask* pTask : *this)
        pTask->AddResourcesToFilter(filter, 0);
    CResourceReference* pReference = GetHead()->GetReference();
    CMapResources& map = filter.GetMapResources(nKind);
    map.SortItems(1, pReference, nKind);
    const bool bRole = nKind == typeResourceEmployeeRole || nKind == typeResourceMachineRole;
    for (const CSortHelper& item : map.m_arraySort) {
        const int nId = int(item.m_nId);
        if (!strText.isEmpty())
            strText += u"; ";
        if (bRole) {
            qint64 nQuantity = 0;
            for (const CTask* pTask : *this) {
                for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nKind)) {
                    if (pVirtual->GetId() == nId)
                        nQuantity += pVirtual->GetQuantity();
                }
            }
            strText += QString::number(nQuantity) + u' ';
        }
        if (pReference)
            strText += pReference->GetResourceName(nKind, nId, 0, 0);
    }
}

void CTasks::Serialize(CArchive& ar, CMapShapes* pMapShapes)
{
    if (ar.IsStoring()) {
        ar.WriteInt32Count(GetCount());
        if (CTaskRecordsAhead* pAhead = CTaskRecordsAhead::Active(); pAhead && pAhead->Write(*this, ar)) {
            CTaskWriteProgress::Step(GetCount());
            return;
        }
        for (CTask* pTask : *this) {
            pTask->Serialize(ar, pMapShapes);
            CTaskWriteProgress::Step();
        }
        return;
    }
    const int nCount = ar.ReadInt32Count();
    for (int n = 0; n < nCount; ++n) {
        auto pTask = std::make_unique<CTask>();
        pTask->Serialize(ar, pMapShapes);
        CTask* pLoaded = pTask.release();
        AddTail(pLoaded);
        if (pMapShapes)
            pMapShapes->SetAt(pLoaded->GetId(), pLoaded);
    }
}

namespace
{
// The chain of packs from the root down to the task's parent.
std::vector<CPack*> PackChain(const CTask* pTask)
{
    std::vector<CPack*> vecChain;
    for (CPack* pPack = pTask->m_pParent; pPack; pPack = pPack->m_pParent)
        vecChain.push_back(pPack);
    std::reverse(vecChain.begin(), vecChain.end());
    return vecChain;
}
} // namespace

CPack* CTasks::GetCommonPack() const
{
    if (IsEmpty())
        return nullptr;
    std::vector<CPack*> vecCommon = PackChain(GetHead());
    for (const CTask* pTask : *this) {
        const std::vector<CPack*> vecChain = PackChain(pTask);
        size_t nSame = 0;
        while (nSame < vecCommon.size() && nSame < vecChain.size() && vecCommon[nSame] == vecChain[nSame])
            ++nSame;
        vecCommon.resize(nSame);
    }
    return vecCommon.empty() ? nullptr : vecCommon.back();
}
