#include "BaseCalss/capacity/MapResourceId2Quantitys.h"

#include "BaseCalss/capacity/Steps.h"
#include "platform/Archive.h"

#include <algorithm>
#include <memory>

CResourceQuantitysCache* CMapResourceId2Quantitys::Find(int nId) const
{
    CResourceQuantitysCache* pCurve = nullptr;
    return Lookup(nId, pCurve) ? pCurve : nullptr;
}

CResourceQuantitysCache* CMapResourceId2Quantitys::Get(int nId)
{
    CResourceQuantitysCache*& pCurve = (*this)[nId];
    if (!pCurve)
        pCurve = new CResourceQuantitysCache;
    return pCurve;
}

void CMapResourceId2Quantitys::RemoveAllDelete()
{
    for (auto& entry : *this)
        delete entry.value;
    RemoveAll();
}

QList<int> CMapResourceId2Quantitys::GetSortedIds() const
{
    QList<int> lstIds;
    lstIds.reserve(GetCount());
    for (const auto& entry : *this)
        lstIds.append(entry.key);
    std::sort(lstIds.begin(), lstIds.end());
    return lstIds;
}

void CMapResourceId2Quantitys::BuildStepIndex(const CSteps& steps)
{
    const int nTable = int(std::max<qsizetype>(17, std::min<qsizetype>(steps.GetCount(), 1 << 24)));
    for (auto& entry : *this) {
        CResourceQuantitysCache* pCurve = entry.value;
        pCurve->SetStepRateStarts(nullptr);
        pCurve->m_mapStepRate.InitHashTable(nTable);
        const CResourceQuantity* pPoint = pCurve->GetFirst(); // first point after the step start
        double dValue = 0.0;                                  // value in force at the step start
        for (const CStep& step : steps) {
            while (pPoint && pPoint->m_nTime <= step.m_tStart) {
                dValue = pPoint->m_dValue;
                pPoint = pPoint->m_pNext;
            }
            pCurve->m_mapStepRate[step.m_tStart] = dValue;
        }
    }
}

void CMapResourceId2Quantitys::SetStepRateStarts(const std::shared_ptr<const std::vector<qint64>>& pStarts)
{
    for (auto& entry : *this)
        entry.value->SetStepRateStarts(pStarts);
}

double CMapResourceId2Quantitys::GetStepValue(qint64 tStepStart) const
{
    double dSum = 0.0;
    for (const auto& entry : *this) {
        double dRate = 0.0;
        if (entry.value->GetStepRates().Lookup(tStepStart, dRate))
            dSum += dRate;
    }
    return dSum;
}

double CMapResourceId2Quantitys::GetPeakValue(const CSteps& steps, qint64 tFrom, qint64 tTo) const
{
    double dPeak = 0.0;
    bool bFirst = true;
    for (const CStep& step : steps) {
        if (step.m_tStart <= tFrom || step.m_tStart >= tTo)
            continue;
        const double dValue = GetStepValue(step.m_tStart);
        if (bFirst || dValue > dPeak)
            dPeak = dValue;
        bFirst = false;
    }
    return dPeak;
}

double CMapResourceId2Quantitys::GetItemValue(const CSteps& steps, const SItemValueSource& source, int nType,
                                              qint64 tFrom, qint64 tTo) const
{
    if (nType == CResourceQuantitys::displayMax)
        return GetPeakValue(steps, tFrom, tTo);
    double dSum = 0.0;
    for (const auto& entry : *this)
        dSum += entry.value->GetItemValue(source, nType, tFrom, tTo, 6, -1);
    return dSum;
}

void CMapResourceId2Quantitys::Store(CArchive& ar) const
{
    ar.WriteInt32Count(GetCount());
    for (const int nId : GetSortedIds()) {
        ar << qint32(nId);
        Find(nId)->Store(ar);
    }
}

void CMapResourceId2Quantitys::Load(CArchive& ar)
{
    // Id, then at least the three counts of an empty curve.
    const int nCount = ar.ReadInt32Count(4 + 3 * 4);
    for (int i = 0; i < nCount; ++i) {
        qint32 nId = 0;
        ar >> nId;
        auto pCurve = std::make_unique<CResourceQuantitysCache>();
        pCurve->Load(ar);
        CResourceQuantitysCache*& pSlot = (*this)[nId];
        delete pSlot;
        pSlot = pCurve.release();
    }
}

bool CMapResourceId2Quantitys::IsEqual(const CMapResourceId2Quantitys& other) const
{
    if (GetCount() != other.GetCount())
        return false;
    for (const auto& entry : *this) {
        const CResourceQuantitysCache* pOther = other.Find(entry.key);
        if (!pOther || !entry.value->IsEqual(*pOther))
            return false;
    }
    return true;
}
