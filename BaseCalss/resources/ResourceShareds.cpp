#include "BaseCalss/resources/ResourceShareds.h"

#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Task.h"
#include "platform/Archive.h"

#include <memory>

void CResourceShareds::DeleteAll()
{
    for (CResourceShared* pShared : *this)
        delete pShared;
    RemoveAll();
}

CResourceShared* CResourceShareds::Find(int nId) const
{
    for (CResourceShared* pShared : *this) {
        if (pShared->GetId() == nId)
            return pShared;
    }
    return nullptr;
}

void CResourceShareds::Copy(const CResourceShareds& other)
{
    if (&other == this)
        return;
    DeleteAll();
    for (const CResourceShared* pOther : other) {
        auto* pShared = new CResourceShared(pOther->GetId(), pOther->GetUtilization());
        pShared->Copy(*pOther);
        AddTail(pShared);
    }
}

void CResourceShareds::RemoveTask(CTask* pTask)
{
    for (POSITION position = GetHeadPosition(); position;) {
        const POSITION current = position;
        CResourceShared* pShared = GetNext(position);
        if (pShared->RemoveTask(pTask) && pShared->GetTasks().IsEmpty()) {
            RemoveAt(current);
            delete pShared;
        }
    }
}

void CResourceShareds::LoadArchive(CArchive& ar, CMapShapes* pMapShapes)
{
    if (ar.IsStoring()) {
        ar.WriteInt32Count(GetCount());
        for (const CResourceShared* pShared : *this) {
            ar << qint32(pShared->m_nId);
            ar << qint32(pShared->m_nQuantity);
            ar << pShared->m_dUtilization;
            ar << qint64(pShared->m_nReserve);
            ar << pShared->m_strNotes;
            ar.WriteInt32Count(pShared->m_tasks.GetCount());
            for (const CTask* pTask : pShared->m_tasks)
                ar << qint64(pTask->GetId());
        }
        return;
    }

    const unsigned nSchema = ar.GetSchema();
    // Id, quantity, utilization, reserve and the task count.
    const int nCount = ar.ReadInt32Count(28);
    for (int i = 0; i < nCount; ++i) {
        qint32 nId = 0;
        qint32 nQuantity = 0;
        double dUtilization = 0.0;
        ar >> nId >> nQuantity >> dUtilization;
        auto pShared = std::make_unique<CResourceShared>(nId, nQuantity, dUtilization);
        ar >> pShared->m_nReserve;
        if (nSchema >= 70)
            ar >> pShared->m_strNotes;
        const bool bWide = nSchema >= 47;
        const int nTasks = ar.ReadInt32Count(bWide ? 8 : 4);
        for (int j = 0; j < nTasks; ++j) {
            qint64 nTaskId = 0;
            if (bWide) {
                ar >> nTaskId;
            } else {
                quint32 nNarrowId = 0;
                ar >> nNarrowId;
                nTaskId = qint64(nNarrowId);
            }
            // Up to schema 64 negative ids were stored as unsigned 32-bit values, as in the
            // shape records they must match.
            if (nSchema <= 64 && nTaskId >= 2147483648LL)
                nTaskId -= 4294967296LL;
            // Ids that do not resolve, and ids of packs, are dropped.
            CShape* pShape = pMapShapes ? pMapShapes->FindShape(nTaskId) : nullptr;
            if (pShape && !pShape->IsPack())
                pShared->m_tasks.AddTail(static_cast<CTask*>(pShape));
        }
        AddTail(pShared.release());
    }
}
