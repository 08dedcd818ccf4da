#include "BaseCalss/calendar/ResourceQuantitysCache.h"

#include "platform/Archive.h"
#include "platform/ArchiveException.h"

#include <algorithm>
#include <vector>

CResourceQuantitysCache::CResourceQuantitysCache()
    : m_mapStepVolume(17, 256), m_mapStepRate(17, 256), m_mapPointIndex(17, 256)
{
}

CResourceQuantitysCache::~CResourceQuantitysCache()
{
    m_mapStepVolume.RemoveAll();
    m_mapStepRate.RemoveAll();
    m_mapPointIndex.RemoveAll();
}

void CResourceQuantitysCache::RemoveAll()
{
    m_mapStepVolume.RemoveAll();
    m_mapStepRate.RemoveAll();
    m_pRateStarts.reset();
    m_mapPointIndex.RemoveAll();
    CResourceQuantitys::RemoveAll();
}

void CResourceQuantitysCache::SetStepRateStarts(std::shared_ptr<const std::vector<qint64>> pStarts)
{
    m_mapStepRate.RemoveAll();
    m_pRateStarts = std::move(pStarts);
}

const CMapPlus<qint64, double>& CResourceQuantitysCache::GetStepRates() const
{
    if (!m_pRateStarts)
        return m_mapStepRate;
    const std::vector<qint64>& starts = *m_pRateStarts;
    m_mapStepRate.RemoveAll();
    m_mapStepRate.InitHashTable(int(std::max<size_t>(17, std::min<size_t>(starts.size(), 1 << 24))));
    const CResourceQuantity* pPoint = GetFirst(); // first point after the step start
    double dValue = 0.0;                          // value in force at the step start
    for (const qint64 t : starts) {
        while (pPoint && pPoint->m_nTime <= t) {
            dValue = pPoint->m_dValue;
            pPoint = pPoint->m_pNext;
        }
        m_mapStepRate[t] = dValue;
    }
    m_pRateStarts.reset();
    return m_mapStepRate;
}

void CResourceQuantitysCache::BuildStepVolumes(const SStepSpan* pSteps, qsizetype nCount)
{
    if (nCount > 17)
        m_mapStepVolume.InitHashTable(int(std::min<qsizetype>(nCount, 1 << 24)));
    const CResourceQuantity* pPoint = GetFirst();
    qint64 tPreviousEnd = 0;
    double dValue = 0.0;
    for (qsizetype i = 0; i < nCount; ++i) {
        const qint64 tStart = pSteps[i].m_tStart;
        const qint64 tEnd = tStart + pSteps[i].m_nLength;
        while (pPoint && pPoint->m_nTime <= tStart) {
            dValue = pPoint->m_dValue;
            pPoint = pPoint->m_pNext;
        }
        double dSum = 0.0;
        if (pPoint) {
            qint64 tCursor = std::max(tPreviousEnd, tStart);
            for (; pPoint && pPoint->m_nTime <= tEnd; pPoint = pPoint->m_pNext) {
                dSum += double(pPoint->m_nTime - tCursor) * dValue;
                tCursor = pPoint->m_nTime;
                dValue = pPoint->m_dValue;
            }
            if (pPoint)
                dSum += double(tEnd - tCursor) * dValue;
        }
        m_mapStepVolume[tStart] = dSum;
        tPreviousEnd = tEnd;
    }
}

double CResourceQuantitysCache::GetStepVolume(qint64 tStepStart) const
{
    double dVolume = 0.0;
    return m_mapStepVolume.Lookup(tStepStart, dVolume) ? dVolume : 0.0;
}

void CResourceQuantitysCache::AddStepwise(const CResourceQuantitysCache& other, double dFactor, qint64 tFrom,
                                          qint64 tTo)
{
    CResourceQuantity* pOther = nullptr;
    if (!other.m_mapPointIndex.Lookup(tFrom, pOther) || !pOther)
        return;
    CResourceQuantity* pOwn = nullptr;
    m_mapPointIndex.Lookup(tFrom, pOwn);
    Add(pOwn, pOther, dFactor, tFrom, tTo);
    for (CResourceQuantity* pPoint = GetLast(); pPoint && pPoint->m_nTime >= tFrom; pPoint = pPoint->m_pPrev)
        m_mapPointIndex[pPoint->m_nTime] = pPoint;
}

void CResourceQuantitysCache::Store(CArchive& ar) const
{
    ar.WriteInt32Count(GetCount());
    for (const CResourceQuantity* pPoint = GetFirst(); pPoint; pPoint = pPoint->m_pNext)
        ar << qint64(pPoint->m_nTime) << pPoint->m_dValue << qint32(pPoint->m_nCount);
    ar.WriteInt32Count(m_mapStepVolume.GetCount());
    for (const auto& entry : m_mapStepVolume)
        ar << qint64(entry.key) << entry.value;
    ar.WriteInt32Count(m_mapPointIndex.GetCount());
    for (const auto& entry : m_mapPointIndex)
        ar << qint64(entry.key);
}

void CResourceQuantitysCache::Load(CArchive& ar)
{
    RemoveAll();
    const int nPoints = ar.ReadInt32Count(8 + 8 + 4);
    std::vector<CResourceQuantity*> arrPoints;
    arrPoints.reserve(size_t(nPoints));
    for (int i = 0; i < nPoints; ++i) {
        qint64 nTime = 0;
        double dValue = 0.0;
        qint32 nCount = 0;
        ar >> nTime >> dValue >> nCount;
        if (!arrPoints.empty() && nTime < arrPoints.back()->m_nTime)
            ar.ThrowException(CArchiveException::genericException, QStringLiteral("quantity points out of order"));
        arrPoints.push_back(AddTail(nTime, dValue, nCount));
    }
    const int nSteps = ar.ReadInt32Count(8 + 8);
    if (nSteps > 17)
        m_mapStepVolume.InitHashTable(nSteps);
    for (int i = 0; i < nSteps; ++i) {
        qint64 tStart = 0;
        double dVolume = 0.0;
        ar >> tStart >> dVolume;
        m_mapStepVolume[tStart] = dVolume;
    }
    const int nIndex = ar.ReadInt32Count(8);
    if (nIndex > 17)
        m_mapPointIndex.InitHashTable(nIndex);
    for (int i = 0; i < nIndex; ++i) {
        qint64 nTime = 0;
        ar >> nTime;
        // The point before the first point at or after the time; the first point itself when
        // it already lies at or after it; null when no point does.
        const auto it = std::lower_bound(arrPoints.begin(), arrPoints.end(), nTime,
                                         [](const CResourceQuantity* pPoint, qint64 t) { return pPoint->m_nTime < t; });
        CResourceQuantity* pPoint = nullptr;
        if (it != arrPoints.end())
            pPoint = it == arrPoints.begin() ? *it : *(it - 1);
        m_mapPointIndex[nTime] = pPoint;
    }
}

bool CResourceQuantitysCache::IsEqual(const CResourceQuantitysCache& other) const
{
    if (!IsEqualPoints(other) || m_mapStepVolume.GetCount() != other.m_mapStepVolume.GetCount())
        return false;
    for (const auto& entry : m_mapStepVolume) {
        double dVolume = 0.0;
        if (!other.m_mapStepVolume.Lookup(entry.key, dVolume) || dVolume != entry.value)
            return false;
    }
    return true;
}
