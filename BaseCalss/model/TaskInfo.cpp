#include "BaseCalss/model/TaskInfo.h"

#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Task.h"
#include "platform/Archive.h"

#include <memory>

void CTaskInfos::RemoveAllDelete()
{
    for (CTaskInfo* pInfo : *this)
        delete pInfo;
    RemoveAll();
}

void CTaskInfos::Serialize(CArchive& ar, const CMapShapes* pMapShapes)
{
    if (ar.IsStoring()) {
        ar.WriteInt32Count(GetCount());
        for (const CTaskInfo* pInfo : *this) {
            ar << (pInfo->m_pTask ? pInfo->m_pTask->GetId() : qint64(0));
            ar << pInfo->m_nValue << pInfo->m_nValue1 << pInfo->m_nValue2 << pInfo->m_nValue3;
        }
        return;
    }
    // Task id, integer and three 64-bit values.
    const int nCount = ar.ReadInt32Count(8 + 4 + 3 * 8);
    for (int n = 0; n < nCount; ++n) {
        auto pInfo = std::make_unique<CTaskInfo>();
        qint64 nId = 0;
        ar >> nId;
        CShape* pShape = pMapShapes ? pMapShapes->FindShape(nId) : nullptr;
        pInfo->m_pTask = pShape && !pShape->IsPack() ? static_cast<CTask*>(pShape) : nullptr;
        ar >> pInfo->m_nValue >> pInfo->m_nValue1 >> pInfo->m_nValue2 >> pInfo->m_nValue3;
        AddTail(pInfo.release());
    }
}

namespace
{
bool IsTaskOverlapping(const CTask* pFirst, const CTask* pSecond)
{
    if (!pFirst || !pSecond)
        return false;
    return pFirst->GetStartTime() < pSecond->GetFinishTime() && pFirst->GetFinishTime() > pSecond->GetStartTime();
}
} // namespace

void AssignOverlapLanes(CTaskInfos& list, bool bOverlap)
{
    list.m_nLanes = 0;
    qint32 nPosition = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION posEntry = pos;
        CTaskInfo* pEntry = list.GetNext(pos);
        if (!bOverlap) {
            pEntry->m_nLane = nPosition;
        } else {
            // Rescan from the head whenever the candidate lane is taken by an overlapping
            // earlier entry; each rescan raises the lane, so at most n rescans.
            qint32 nLane = 0;
            bool bRaised = true;
            while (bRaised) {
                bRaised = false;
                for (POSITION posEarlier = list.GetHeadPosition(); posEarlier != posEntry;) {
                    const CTaskInfo* pEarlier = list.GetNext(posEarlier);
                    if (pEarlier->m_nLane == nLane && IsTaskOverlapping(pEntry->m_pTask, pEarlier->m_pTask)) {
                        ++nLane;
                        bRaised = true;
                        break;
                    }
                }
            }
            pEntry->m_nLane = nLane;
        }
        list.m_nLanes = qMax(list.m_nLanes, pEntry->m_nLane + 1);
        ++nPosition;
    }
}
