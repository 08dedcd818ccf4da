#include "BaseCalss/capacity/ResourceInfos.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/capacity/ConfigScaleBoundaries.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "platform/Archive.h"

#include <algorithm>
#include <memory>

CResourceInfos::~CResourceInfos()
{
    RemoveAll();
    m_mapBlockQuantitys.RemoveAllDelete();
    m_packsProjectGroup.RemoveAll();
    m_steps.RemoveAll();
    m_mapResourceNodes.RemoveAllNodes();
    m_mapDurations.RemoveAllDelete();
}

void CResourceInfos::RemoveAll()
{
    // The structure rows point at the rows.
    m_mapResourceNodes.RemoveAllNodes();
    for (CResourceInfo* pInfo : *this)
        delete pInfo;
    CTypedPtrArrayPlus<CResourceInfo*>::RemoveAll();
}

void CResourceInfos::SerializeInfos(CArchive& ar, CMapShapes* pMapShapes)
{
    if (ar.IsStoring()) {
        ar.WriteInt32Count(GetSize());
        for (CResourceInfo* pInfo : *this)
            pInfo->Serialize(ar, pMapShapes);
        ar << qint32(m_nRowKind) << qint32(m_nMemberKind);
        m_mapBlockQuantitys.Store(ar);
        ar.WriteInt32Count(m_packsProjectGroup.GetCount());
        for (const CPack* pPack : m_packsProjectGroup)
            ar << qint64(pPack->GetId());
        return;
    }
    // A row holds at least its fixed fields and six counts.
    const int nRows = ar.ReadInt32Count(4 + 4 + 7 * 8 + 3 * 8 + 1 + 6 * 4);
    for (int i = 0; i < nRows; ++i) {
        auto pInfo = std::make_unique<CResourceInfo>(6, -1, -1);
        pInfo->Serialize(ar, pMapShapes);
        Add(pInfo.release());
    }
    qint32 nRowKind = 6;
    qint32 nMemberKind = 6;
    ar >> nRowKind >> nMemberKind;
    m_nRowKind = nRowKind;
    m_nMemberKind = nMemberKind;
    m_mapBlockQuantitys.Load(ar);
    const int nGroups = ar.ReadInt32Count(8);
    for (int i = 0; i < nGroups; ++i) {
        qint64 nId = 0;
        ar >> nId;
        CShape* pShape = pMapShapes ? pMapShapes->FindShape(nId) : nullptr;
        if (pShape && pShape->IsPack())
            m_packsProjectGroup.AddTail(static_cast<CPack*>(pShape));
    }
}

bool CResourceInfos::IsEqual(const CResourceInfos& other) const
{
    if (m_nRowKind != other.m_nRowKind || m_nMemberKind != other.m_nMemberKind ||
        m_mapBlockQuantitys.GetCount() != other.m_mapBlockQuantitys.GetCount() ||
        m_packsProjectGroup.GetCount() != other.m_packsProjectGroup.GetCount() || GetSize() != other.GetSize())
        return false;
    for (qsizetype i = 0; i < GetSize(); ++i) {
        if (!GetAt(i)->IsEqual(*other.GetAt(i)))
            return false;
    }
    if (!m_mapBlockQuantitys.IsEqual(other.m_mapBlockQuantitys))
        return false;
    for (POSITION pos = m_packsProjectGroup.GetHeadPosition(), posOther = other.m_packsProjectGroup.GetHeadPosition();
         pos;) {
        if (m_packsProjectGroup.GetNext(pos) != other.m_packsProjectGroup.GetNext(posOther))
            return false;
    }
    return true;
}

void CResourceInfos::BuildOverloadVolumes(const int* arrSteps)
{
    const auto blockOf = [arrSteps](int nKind, int nId) {
        const int nStep = nKind >= 0 && nKind < 6 && arrSteps[nKind] > 0 ? arrSteps[nKind] : 1;
        return nId - nId % nStep;
    };
    for (CResourceInfo* pInfo : *this) {
        if (m_nMemberKind == 6) {
            const CResourceQuantitysCache* pBlock =
                m_mapBlockQuantitys.Find(blockOf(pInfo->m_nKind, pInfo->m_nResourceId));
            pInfo->m_dOverloadVolume = pBlock ? pInfo->m_quantitysDemand.GetOverloadVolume(*pBlock) : 0.0;
            continue;
        }
        pInfo->m_mapMemberOverloads.RemoveAll();
        pInfo->m_dOverloadVolume = 0.0;
        for (const int nMember : pInfo->m_arrMembers) {
            const CResourceQuantitysCache* pBlock = m_mapBlockQuantitys.Find(blockOf(m_nMemberKind, nMember));
            const CResourceQuantitysCache* pMember = pInfo->GetMemberQuantitys(nMember);
            if (!pBlock)
                continue;
            const double v = pMember ? pMember->GetOverloadVolume(*pBlock) : 0.0;
            pInfo->m_mapMemberOverloads[nMember] = v;
            pInfo->m_dOverloadVolume += v;
        }
    }
}

void CResourceInfos::BuildScaleVolumes(const CConfig& config)
{
    const CConfigScaleBoundaries scale(config);
    for (CResourceInfo* pInfo : *this) {
        pInfo->m_quantitysDemand.BuildScaleVolumes(scale);
        for (auto& entry : pInfo->m_mapMemberQuantitys)
            entry.value->BuildScaleVolumes(scale);
    }
    for (auto& entry : m_mapBlockQuantitys)
        entry.value->BuildScaleVolumes(scale);
}

void CResourceInfos::BuildDurationMap(CPack* pPack)
{
    m_mapDurations.RemoveAllDelete();
    if (!pPack)
        return;
    CResourceReference* pReference = pPack->GetReference();
    const CConfig* pConfig = pPack->GetConfig();
    if (!pReference || !pConfig)
        return;
    CCalendar* pCalendar = pReference->GetCalendar(pPack->GetCalendarId(true), 1, 6, 0);
    const qint64 tEnd = std::max(pPack->GetFinishTime(), pPack->GetLastFinishTime());
    qint64 c = pConfig->GetPrevScaleTime(pPack->GetStartTime(), -1);
    const int nScale = pConfig->GetScalePosTime();
    const qint64 nDay = pCalendar ? pCalendar->GetWorkSecondsPerDay() : 0;
    while (c <= tEnd) {
        const qint64 e = pConfig->GetNextScaleTime(c + 1, -1);
        if (e <= c)
            break; // a scale that does not advance
        qint64 d = pCalendar ? pCalendar->GetDuration(nullptr, c, e) : 0;
        if (d == 0) {
            if (nScale == 0)
                d = nDay * 252;
            else if (nScale <= 3)
                d = nDay * 63;
            else if (nScale <= 6)
                d = nDay * 21;
            else if (nScale <= 9)
                d = nDay * 5;
            else if (nScale <= 12)
                d = nDay;
            else
                d = e - c;
        }
        m_mapDurations.Set(c, e, d);
        c = e;
    }
}

qint64 CResourceInfos::GetDuration(qint64 tFrom, qint64 tTo) const
{
    qint64 nDuration = 0;
    return m_mapDurations.Get(tFrom, tTo, nDuration) ? nDuration : 0;
}

void CResourceInfos::BuildResourceNodes(const QList<int>& levels, CPack* pPack)
{
    m_mapResourceNodes.RemoveAllNodes();
    CResourceReference* pReference = pPack ? pPack->GetReference() : m_pReference;
    m_pReference = pReference;
    for (CResourceInfo* pInfo : *this)
        m_mapResourceNodes.InsertInfo(pReference, m_nRowKind, pInfo, levels, 0);
}

int CResourceInfos::IsSameProjectGroup(const CPack* pFirst, const CPack* pSecond) const
{
    if (pFirst == pSecond)
        return 1;
    if (!pFirst || !pSecond || m_arrStructureLevels.isEmpty())
        return 0;
    bool bSame = true;
    for (const int nLevel : m_arrStructureLevels) {
        switch (nLevel) {
        case 9:
            return 0;
        case 6:
            bSame = bSame && pFirst->GetCategoryId() == pSecond->GetCategoryId();
            break;
        case 7:
            bSame = bSame && pFirst->GetStatusId() == pSecond->GetStatusId();
            break;
        case 8:
            bSame = bSame && pFirst->GetCustomerId() == pSecond->GetCustomerId();
            break;
        default:
            break;
        }
    }
    return bSame ? 1 : 0;
}

double CResourceInfos::GetCapacityFactor(int nDisplayType, const CShape* pShape, qint64 tFrom, qint64 tTo, int nKind,
                                         int nId)
{
    if (nDisplayType != 2 && nDisplayType != 3)
        return 0.0;
    if (!IsEmpty()) {
        SItemValueSource source;
        if (pShape)
            pShape->GetItemValueSource(source);
        double dSum = 0.0;
        for (const CResourceInfo* pInfo : *this) {
            if (nDisplayType == 2 && (pInfo->m_nKind != nKind || pInfo->m_nResourceId != nId))
                continue;
            dSum += pInfo->m_mapMemberQuantitys.GetItemValue(m_steps, source, 0, tFrom, tTo);
        }
        if (dSum != 0.0)
            return 1.0 / dSum;
    }
    // Without a stored duration the quotient is 0: the factor is then 0 as well.
    const qint64 nUnit = pShape ? pShape->GetVolumeUnitSeconds() : 1;
    const double dQuotient = nUnit != 0 ? double(GetDuration(tFrom, tTo)) / double(nUnit) : 0.0;
    return dQuotient != 0.0 ? 1.0 / dQuotient : 0.0;
}

double CResourceInfos::GetPeakCapacity() const
{
    double dPeak = 0.0;
    for (qsizetype i = m_steps.GetCount() - 1; i >= 0 && m_steps[i].m_tStart > 0; --i) {
        const qint64 tStart = m_steps[i].m_tStart;
        if (tStart >= 32503680000)
            continue;
        double dSum = 0.0;
        for (const CResourceInfo* pInfo : *this)
            dSum += pInfo->m_mapMemberQuantitys.GetStepValue(tStart);
        dPeak = std::max(dPeak, dSum);
    }
    return dPeak;
}

double CResourceInfos::GetPeakLoad(const QList<CResourceInfo*>& rows, qint64 tFrom, qint64 tTo) const
{
    double dPeak = 0.0;
    for (qsizetype i = m_steps.GetCount() - 1; i >= 0 && m_steps[i].m_tStart > tFrom; --i) {
        const CStep& step = m_steps[i];
        if (step.m_tStart >= tTo)
            continue;
        double dLoad = 0.0;
        if (rows.isEmpty()) {
            dLoad = 4294967295.0;
        } else {
            double dSmallest = 4294967295.0;
            for (const CResourceInfo* pInfo : rows) {
                const double c = pInfo->m_mapMemberQuantitys.GetStepValue(step.m_tStart);
                const double p = pInfo->m_quantitysDemand.GetPeak(step.m_tStart, step.m_tStart + step.m_nLength);
                dLoad += std::min(c, p);
                dSmallest = std::min(dSmallest, c - p);
            }
            if (dSmallest > 0)
                dLoad += dSmallest;
        }
        dPeak = std::max(dPeak, dLoad);
    }
    return dPeak;
}
