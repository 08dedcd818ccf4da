#include "BaseCalss/capacity/ResourceInfo.h"

#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "platform/Archive.h"

#include <algorithm>
#include <memory>

CResourceInfo::CResourceInfo(int nKind, int nResourceId, int nSequence)
    : m_nKind(nKind), m_nResourceId(nResourceId), m_nSequence(nSequence)
{
}

CResourceInfo::~CResourceInfo()
{
    RemoveAll();
}

void CResourceInfo::RemoveAll()
{
    m_amounts.RemoveAllDelete();
    m_quantitysDemand.RemoveAll();
    m_quantitysAssignedCount.RemoveAll();
    m_quantitysAssignedUnits.RemoveAll();
    m_quantitysBooked.RemoveAll();
    m_taskInfos.RemoveAllDelete();
    m_taskInfos.m_nLanes = 0;
    m_arrMembers.clear();
    m_mapMemberQuantitys.RemoveAllDelete();
    m_mapMemberOverloads.RemoveAll();
    m_mapGroupedQuantitys.RemoveAllDelete();
    m_mapCapacitys.RemoveAllDelete();
}

CResourceQuantitysCache* CResourceInfo::GetMemberQuantitys(int nMemberId) const
{
    return m_mapMemberQuantitys.Find(nMemberId);
}

double CResourceInfo::GetPriority() const
{
    return m_pProjectGroup ? m_pProjectGroup->GetPriority() : 1.0;
}

QList<int> CResourceInfo::GetAllowedTeams() const
{
    QList<int> lstTeams;
    if (!m_pProjectGroup)
        return lstTeams;
    const CResourceShareds* pList = &m_pProjectGroup->GetResourceShareds(typeResourceTeam);
    if (pList->IsEmpty() && m_pProjectGroup->m_pParent)
        pList = m_pProjectGroup->m_pParent->GetTeamShareds();
    if (pList) {
        for (const CResourceShared* pShared : *pList)
            lstTeams.append(pShared->GetId());
    }
    return lstTeams;
}

bool CResourceInfo::IsTeamAllowed(int nTeamId) const
{
    if (!m_pProjectGroup)
        return true;
    const QList<int> lstTeams = GetAllowedTeams();
    return lstTeams.isEmpty() || lstTeams.contains(nTeamId);
}

bool CResourceInfo::IsAnyTeamAllowed(CResourceReference* pReference, int nMemberKind,
                                     const QList<int>& lstMemberIds) const
{
    if (!m_pProjectGroup)
        return true;
    const QList<int> lstTeams = GetAllowedTeams();
    if (lstTeams.isEmpty())
        return true;
    for (const int nMember : lstMemberIds) {
        if (pReference && lstTeams.contains(pReference->GetTeamId(nMemberKind, nMember)))
            return true;
    }
    return false;
}

double CResourceInfo::GetVolume(qint64 tFrom, qint64 tTo) const
{
    CResourceQuantitys capacity;
    for (const int nMember : m_mapMemberQuantitys.GetSortedIds())
        capacity.Add(*m_mapMemberQuantitys.Find(nMember));

    double dResult = 0.0;
    const CResourceQuantity* pCapacity = capacity.GetFirst(); // first capacity point after the cursor
    double dCapacity = 0.0;                                   // capacity in force at the cursor
    for (const CResourceQuantity* pPoint = m_quantitysDemand.GetFirst(); pPoint && pPoint->m_pNext;
         pPoint = pPoint->m_pNext) {
        const double h = pPoint->m_dValue;
        const qint64 a = std::max(pPoint->m_nTime, tFrom);
        const qint64 b = std::min(pPoint->m_pNext->m_nTime, tTo);
        if (h <= 0 || a >= b)
            continue;
        while (pCapacity && pCapacity->m_nTime <= a) {
            dCapacity = pCapacity->m_dValue;
            pCapacity = pCapacity->m_pNext;
        }
        // Integral of min(h, capacity) over [a, b).
        double dCovered = 0.0;
        qint64 tCursor = a;
        double dInForce = dCapacity;
        for (const CResourceQuantity* pNext = pCapacity; pNext && pNext->m_nTime < b; pNext = pNext->m_pNext) {
            dCovered += double(pNext->m_nTime - tCursor) * std::min(h, dInForce);
            tCursor = pNext->m_nTime;
            dInForce = pNext->m_dValue;
        }
        dCovered += double(b - tCursor) * std::min(h, dInForce);
        const double u = double(b - a) * h - dCovered;
        if (u > 1)
            dResult += u;
    }
    return dResult;
}

void CResourceInfo::Serialize(CArchive& ar, CMapShapes* pMapShapes)
{
    if (ar.IsStoring()) {
        ar << qint32(m_nResourceId) << qint32(m_nSequence) << m_dOverloadVolume;
        ar << m_dTotalVolume << m_dLowestCostRate << m_dHighestCostRate << m_dTotalCost << m_dLowestRate << m_dPeakRate;
        ar << qint64(m_timeEarliestStart) << qint64(m_timeLatestFinish);
        ar << qint64(m_pProjectGroup ? m_pProjectGroup->GetId() : -1);
        ar << m_strUnit;
        ar.WriteInt32Count(m_amounts.GetCount());
        for (const CResourceAmount* pAmount : m_amounts)
            ar << qint64(pAmount->m_tTime) << pAmount->m_dAmount;
        m_quantitysDemand.Store(ar);
        m_quantitysBooked.Store(ar);
        ar.WriteInt32Count(m_taskInfos.GetCount());
        for (const CTaskInfo* pInfo : m_taskInfos) {
            ar << qint64(pInfo->m_pTask ? pInfo->m_pTask->GetId() : 0) << qint32(pInfo->m_nResourceId)
               << pInfo->m_dUnits << pInfo->m_dVolume << pInfo->m_dCost;
        }
        ar.WriteInt32Count(m_arrMembers.size());
        for (const int nMember : m_arrMembers)
            ar << qint32(nMember);
        m_mapMemberQuantitys.Store(ar);
        return;
    }
    qint32 nId = 0;
    qint32 nSequence = 0;
    ar >> nId >> nSequence;
    m_nResourceId = nId;
    m_nSequence = nSequence;
    if (ar.GetSchema() > 116)
        ar >> m_dOverloadVolume;
    ar >> m_dTotalVolume >> m_dLowestCostRate >> m_dHighestCostRate >> m_dTotalCost >> m_dLowestRate >> m_dPeakRate;
    qint64 tStart = 0;
    qint64 tFinish = 0;
    qint64 nPackId = 0;
    ar >> tStart >> tFinish >> nPackId;
    m_timeEarliestStart = tStart;
    m_timeLatestFinish = tFinish;
    m_pProjectGroup = nullptr;
    if (nPackId != -1 && pMapShapes) {
        CShape* pShape = pMapShapes->FindShape(nPackId);
        if (pShape && pShape->IsPack())
            m_pProjectGroup = static_cast<CPack*>(pShape);
    }
    ar >> m_strUnit;
    const int nAmounts = ar.ReadInt32Count(8 + 8);
    for (int i = 0; i < nAmounts; ++i) {
        qint64 tTime = 0;
        double dAmount = 0.0;
        ar >> tTime >> dAmount;
        m_amounts.AddAmount(tTime, dAmount);
    }
    m_quantitysDemand.Load(ar);
    m_quantitysBooked.Load(ar);
    const int nInfos = ar.ReadInt32Count(8 + 4 + 3 * 8);
    for (int i = 0; i < nInfos; ++i) {
        auto pInfo = std::make_unique<CTaskInfo>();
        qint64 nTaskId = 0;
        qint32 nResourceId = 0;
        ar >> nTaskId >> nResourceId >> pInfo->m_dUnits >> pInfo->m_dVolume >> pInfo->m_dCost;
        CShape* pShape = pMapShapes ? pMapShapes->FindShape(nTaskId) : nullptr;
        pInfo->m_pTask = pShape && !pShape->IsPack() ? static_cast<CTask*>(pShape) : nullptr;
        pInfo->m_nResourceId = nResourceId;
        m_taskInfos.AddTail(pInfo.release());
    }
    const int nMembers = ar.ReadInt32Count(4);
    for (int i = 0; i < nMembers; ++i) {
        qint32 nMember = 0;
        ar >> nMember;
        m_arrMembers.append(nMember);
    }
    m_mapMemberQuantitys.Load(ar);
}

bool CResourceInfo::IsEqual(const CResourceInfo& other) const
{
    if (m_nResourceId != other.m_nResourceId || m_nSequence != other.m_nSequence)
        return false;
    if (m_dOverloadVolume != other.m_dOverloadVolume || m_dTotalVolume != other.m_dTotalVolume ||
        m_dLowestCostRate != other.m_dLowestCostRate || m_dHighestCostRate != other.m_dHighestCostRate ||
        m_dTotalCost != other.m_dTotalCost || m_dLowestRate != other.m_dLowestRate || m_dPeakRate != other.m_dPeakRate)
        return false;
    if (m_timeEarliestStart != other.m_timeEarliestStart || m_timeLatestFinish != other.m_timeLatestFinish ||
        m_pProjectGroup != other.m_pProjectGroup)
        return false;
    if (m_amounts.GetCount() != other.m_amounts.GetCount())
        return false;
    for (POSITION pos = m_amounts.GetHeadPosition(), posOther = other.m_amounts.GetHeadPosition(); pos;) {
        const CResourceAmount* pAmount = m_amounts.GetNext(pos);
        const CResourceAmount* pOther = other.m_amounts.GetNext(posOther);
        if (pAmount->m_tTime != pOther->m_tTime || pAmount->m_dAmount != pOther->m_dAmount)
            return false;
    }
    if (!m_quantitysDemand.IsEqual(other.m_quantitysDemand) || !m_quantitysBooked.IsEqual(other.m_quantitysBooked))
        return false;
    if (m_taskInfos.GetCount() != other.m_taskInfos.GetCount())
        return false;
    for (POSITION pos = m_taskInfos.GetHeadPosition(), posOther = other.m_taskInfos.GetHeadPosition(); pos;) {
        const CTaskInfo* pInfo = m_taskInfos.GetNext(pos);
        const CTaskInfo* pOther = other.m_taskInfos.GetNext(posOther);
        const qint64 nTask = pInfo->m_pTask ? pInfo->m_pTask->GetId() : 0;
        const qint64 nOtherTask = pOther->m_pTask ? pOther->m_pTask->GetId() : 0;
        if (nTask != nOtherTask || pInfo->m_nResourceId != pOther->m_nResourceId ||
            pInfo->m_dUnits != pOther->m_dUnits || pInfo->m_dVolume != pOther->m_dVolume ||
            pInfo->m_dCost != pOther->m_dCost)
            return false;
    }
    if (m_arrMembers != other.m_arrMembers)
        return false;
    return m_mapMemberQuantitys.IsEqual(other.m_mapMemberQuantitys);
}
