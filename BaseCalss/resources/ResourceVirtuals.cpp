#include "BaseCalss/resources/ResourceVirtuals.h"

#include "platform/Archive.h"

void CResourceVirtuals::DeleteAll()
{
    for (CResourceVirtual* pVirtual : *this)
        DeleteAssignmentRecord(pVirtual);
    RemoveAll();
}

CResourceVirtual* CResourceVirtuals::Find(int nId) const
{
    for (CResourceVirtual* pVirtual : *this) {
        if (pVirtual->GetId() == nId)
            return pVirtual;
    }
    return nullptr;
}

void CResourceVirtuals::Copy(const CResourceVirtuals& other)
{
    if (&other == this)
        return;
    DeleteAll();
    for (const CResourceVirtual* pOther : other) {
        auto* pVirtual = new CResourceVirtual(pOther->GetId());
        pVirtual->Copy(*pOther);
        AddTail(pVirtual);
    }
}

bool CResourceVirtuals::IsEqual(const CResourceVirtuals& other) const
{
    if (GetCount() != other.GetCount())
        return false;
    POSITION position = GetHeadPosition();
    POSITION positionOther = other.GetHeadPosition();
    while (position && positionOther) {
        if (!GetNext(position)->IsEqual(*other.GetNext(positionOther)))
            return false;
    }
    return true;
}

bool CResourceVirtuals::RemoveVirtual(CResourceVirtual* pVirtual)
{
    if (!Remove(pVirtual))
        return false;
    DeleteAssignmentRecord(pVirtual);
    return true;
}

void CResourceVirtuals::StoreArchive(CArchive& ar) const
{
    ar.WriteInt32Count(GetCount());
    for (const CResourceVirtual* pVirtual : *this)
        pVirtual->StoreArchive(ar);
}

void CResourceVirtuals::LoadArchive(CArchive& ar)
{
    // The smallest assignment of any schema: id, quantity, utilization, a 32-bit volume,
    // efficiency and amount.
    LoadArchiveItems(ar, ar.ReadInt32Count(36));
}

void CResourceVirtuals::LoadArchiveItems(CArchive& ar, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        auto* pVirtual = new CResourceVirtual(0);
        try {
            pVirtual->LoadArchive(ar);
        } catch (...) {
            DeleteAssignmentRecord(pVirtual);
            throw;
        }
        AddTail(pVirtual);
    }
}

void CResourceVirtuals::RemapIds(const QHash<int, int>& mapIds)
{
    for (CResourceVirtual* pVirtual : *this) {
        const auto itId = mapIds.constFind(pVirtual->GetId());
        if (itId != mapIds.constEnd())
            pVirtual->SetId(itId.value());
        if (pVirtual->GetSubstitutionId() != 0) {
            const auto itSubstitution = mapIds.constFind(pVirtual->GetSubstitutionId());
            if (itSubstitution != mapIds.constEnd())
                pVirtual->SetSubstitutionId(itSubstitution.value());
        }
    }
}

void CResourceVirtuals::RemoveDeletedIds(const QHash<int, int>& mapDeleted)
{
    for (POSITION position = GetHeadPosition(); position;) {
        const POSITION current = position;
        CResourceVirtual* pVirtual = GetNext(position);
        const bool bDeleted =
            mapDeleted.value(pVirtual->GetId(), 0) != 0 ||
            (pVirtual->GetSubstitutionId() != 0 && mapDeleted.value(pVirtual->GetSubstitutionId(), 0) != 0);
        if (bDeleted) {
            RemoveAt(current);
            DeleteAssignmentRecord(pVirtual);
        }
    }
}
