// Pool ids of a project after the pool changed: renumbered records (pool repair, import,
// reconciliation) and deleted ones. The walk covers the pack, its direct tasks and
// recursively its sub-packs; baselines keep the ids they were saved with.
#include "BaseCalss/model/Pack.h"

#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/model/Task.h"

#include <QHash>

namespace
{

constexpr int kKindCategory = 6;
constexpr int kKindStatus = 7;
constexpr int kKindCustomer = 8;
constexpr int kKindCalendar = 9;

bool IsAssignmentKind(int nKind)
{
    return nKind >= 0 && nKind < 6;
}

// The pack's own reference of a kind 6-9, or null for the other kinds.
qint32* PackReference(CPack& pack, int nKind)
{
    switch (nKind) {
    case kKindCategory:
        return &pack.m_nCategoryId;
    case kKindStatus:
        return &pack.m_nStatusId;
    case kKindCustomer:
        return &pack.m_nCustomerId;
    case kKindCalendar:
        return &pack.m_nCalendarId;
    default:
        return nullptr;
    }
}

void RemapId(qint32& nId, const QHash<int, int>& mapIds)
{
    if (nId == 0)
        return;
    const auto it = mapIds.constFind(nId);
    if (it != mapIds.constEnd())
        nId = it.value();
}

bool IsDeleted(int nId, const QHash<int, int>& mapDeleted)
{
    return nId != 0 && mapDeleted.value(nId, 0) != 0;
}

} // namespace

void CPack::RemapReferenceIds(int nKind, const QHash<int, int>& mapIds)
{
    if (mapIds.isEmpty())
        return;
    if (qint32* pId = PackReference(*this, nKind))
        RemapId(*pId, mapIds);
    if (nKind == kKindCalendar) {
        for (CTask* pTask : m_tasks)
            RemapId(pTask->m_nCalendarId, mapIds);
    } else if (IsAssignmentKind(nKind)) {
        for (CResourceShared* pShared : m_resourceShareds[nKind])
            RemapId(pShared->m_nId, mapIds);
        for (CTask* pTask : m_tasks) {
            if (!pTask->GetResource().GetResourceVirtuals(nKind).IsEmpty())
                pTask->GetResource().EditResourceVirtuals(nKind).RemapIds(mapIds);
        }
    }
    for (CPack* pPack : m_packs)
        pPack->RemapReferenceIds(nKind, mapIds);
}

void CPack::ClearDeletedReferenceIds(int nKind, const QHash<int, int>& mapDeleted)
{
    if (mapDeleted.isEmpty())
        return;
    if (qint32* pId = PackReference(*this, nKind)) {
        if (IsDeleted(*pId, mapDeleted))
            *pId = 0;
    }
    if (nKind == kKindCalendar) {
        for (CTask* pTask : m_tasks) {
            if (IsDeleted(pTask->m_nCalendarId, mapDeleted))
                pTask->m_nCalendarId = 0;
        }
    } else if (IsAssignmentKind(nKind)) {
        CResourceShareds& shareds = m_resourceShareds[nKind];
        for (POSITION position = shareds.GetHeadPosition(); position;) {
            const POSITION current = position;
            CResourceShared* pShared = shareds.GetNext(position);
            if (IsDeleted(pShared->GetId(), mapDeleted)) {
                shareds.RemoveAt(current);
                delete pShared;
            }
        }
        // The assignments standing in for a deleted employee go with it.
        for (CTask* pTask : m_tasks) {
            if (!pTask->GetResource().GetResourceVirtuals(nKind).IsEmpty())
                pTask->GetResource().EditResourceVirtuals(nKind).RemoveDeleted(mapDeleted);
        }
    }
    for (CPack* pPack : m_packs)
        pPack->ClearDeletedReferenceIds(nKind, mapDeleted);
}
