#include "BaseCalss/calendar/ResourceQuantitysCache.h"

#include "platform/Archive.h"
#include "platform/ArchiveException.h"

#include <algorithm>
#include <vector>

CResourceQuantitysCache::CResourceQuantitysCache()
    : m_mapStepRate(17, 256), m_mapStepVolume(17, 256), m_mapPointIndex(17, 256)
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
    RemoveStepVolumes();
    m_mapStepRate.RemoveAll();
    m_pRateStarts.reset();
    m_mapPointIndex.RemoveAll();
    m_bIndexByRule = false;
    m_pIndexStarts.reset();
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

namespace
{
// Calls fnVolume(i, volume) for each step in one pass over the points.
template <class TFunction>
void ForEachStepVolume(const CResourceQuantity* pPoint, const SStepSpan* pSteps, qsizetype nCount, TFunction fnVolume)
{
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
        fnVolume(i, dSum);
        tPreviousEnd = tEnd;
    }
}
} // namespace

void StepVolumesOf(const CResourceQuantity* pFirst, const SStepSpan* pSteps, qsizetype nCount, double* pVolumes)
{
    ForEachStepVolume(pFirst, pSteps, nCount, [pVolumes](qsizetype i, double dSum) { pVolumes[i] = dSum; });
}

void CResourceQuantitysCache::BuildStepVolumes(const SStepSpan* pSteps, qsizetype nCount,
                                               std::shared_ptr<const std::vector<qint64>> pStarts)
{
    RemoveStepVolumes();
    if (nCount > 17)
        m_mapStepVolume.InitHashTable(int(std::min<qsizetype>(nCount, 1 << 24)));
    if (!pStarts) {
        ForEachStepVolume(GetFirst(), pSteps, nCount,
                          [&](qsizetype i, double dSum) { m_mapStepVolume[pSteps[i].m_tStart] = dSum; });
        return;
    }
    m_arrStepVolume.resize(size_t(nCount));
    ForEachStepVolume(GetFirst(), pSteps, nCount, [&](qsizetype i, double dSum) { m_arrStepVolume[size_t(i)] = dSum; });
    // A start given twice holds the volume of its last step, as a map entry overwritten.
    for (qsizetype i = nCount - 2; i >= 0; --i) {
        if (pSteps[i].m_tStart == pSteps[i + 1].m_tStart)
            m_arrStepVolume[size_t(i)] = m_arrStepVolume[size_t(i + 1)];
    }
    m_pVolumeStarts = std::move(pStarts);
}

double CResourceQuantitysCache::GetStepVolume(qint64 tStepStart) const
{
    if (m_pVolumeStarts) {
        const std::vector<qint64>& starts = *m_pVolumeStarts;
        const auto it = std::upper_bound(starts.begin(), starts.end(), tStepStart);
        if (it == starts.begin() || *(it - 1) != tStepStart)
            return 0.0;
        return m_arrStepVolume[size_t(it - 1 - starts.begin())];
    }
    double dVolume = 0.0;
    return m_mapStepVolume.Lookup(tStepStart, dVolume) ? dVolume : 0.0;
}

qsizetype CResourceQuantitysCache::GetStepVolumeCount() const
{
    if (!m_pVolumeStarts)
        return m_mapStepVolume.GetCount();
    const std::vector<qint64>& starts = *m_pVolumeStarts;
    qsizetype nCount = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        if (i == 0 || starts[i] != starts[i - 1])
            ++nCount;
    }
    return nCount;
}

void CResourceQuantitysCache::SetStepVolume(qint64 tStepStart, double dVolume)
{
    StepVolumeMap()[tStepStart] = dVolume;
}

void CResourceQuantitysCache::RemoveStepVolumes()
{
    m_mapStepVolume.RemoveAll();
    m_pVolumeStarts.reset();
    m_arrStepVolume.clear();
    m_arrStepVolume.shrink_to_fit();
}

CMapPlus<qint64, double>& CResourceQuantitysCache::StepVolumeMap()
{
    if (m_pVolumeStarts) {
        FillStepVolumeMap(m_mapStepVolume);
        m_pVolumeStarts.reset();
        m_arrStepVolume.clear();
        m_arrStepVolume.shrink_to_fit();
    }
    return m_mapStepVolume;
}

void CResourceQuantitysCache::FillStepVolumeMap(CMapPlus<qint64, double>& map) const
{
    const std::vector<qint64>& starts = *m_pVolumeStarts;
    for (size_t i = 0; i < starts.size(); ++i)
        map[starts[i]] = m_arrStepVolume[i];
}

void CResourceQuantitysCache::SetPointIndexByRule(std::shared_ptr<const std::vector<qint64>> pStarts, int nTable)
{
    m_mapPointIndex.RemoveAll();
    m_pIndexStarts = std::move(pStarts);
    m_nIndexTable = nTable;
    m_bIndexByRule = true;
}

void CResourceQuantitysCache::FillPointIndex(CPointIndex& index) const
{
    index.RemoveAll();
    index.InitHashTable(m_nIndexTable);
    // The last of the points at a time.
    const auto lastAt = [](CResourceQuantity* pPoint) {
        while (pPoint->m_pNext && pPoint->m_pNext->m_nTime == pPoint->m_nTime)
            pPoint = pPoint->m_pNext;
        return pPoint;
    };
    static const std::vector<qint64> s_noStarts;
    const std::vector<qint64>& starts = m_pIndexStarts ? *m_pIndexStarts : s_noStarts;
    CResourceQuantity* pPoint = GetFirst();
    for (size_t i = 0; i < starts.size(); ++i) {
        const qint64 t = starts[i];
        if (i > 0 && t == starts[i - 1])
            continue;
        while (pPoint && pPoint->m_nTime < t)
            pPoint = pPoint->m_pNext;
        index[t] = pPoint && pPoint->m_nTime == t ? lastAt(pPoint) : nullptr;
    }
    // The point times that are no step start (steps and points both ascend).
    size_t nStep = 0;
    for (pPoint = GetFirst(); pPoint; pPoint = pPoint->m_pNext) {
        if (pPoint->m_pNext && pPoint->m_pNext->m_nTime == pPoint->m_nTime)
            continue;
        while (nStep < starts.size() && starts[nStep] < pPoint->m_nTime)
            ++nStep;
        if (nStep < starts.size() && starts[nStep] == pPoint->m_nTime)
            continue;
        index[pPoint->m_nTime] = pPoint;
    }
}

const CResourceQuantitysCache::CPointIndex& CResourceQuantitysCache::GetPointIndex() const
{
    if (m_bIndexByRule) {
        FillPointIndex(m_mapPointIndex);
        m_bIndexByRule = false;
    }
    return m_mapPointIndex;
}

CResourceQuantitysCache::CPointIndex& CResourceQuantitysCache::EditPointIndex()
{
    GetPointIndex();
    m_pIndexStarts.reset();
    return m_mapPointIndex;
}

void CResourceQuantitysCache::AddStepwise(const CResourceQuantitysCache& other, double dFactor, qint64 tFrom,
                                          qint64 tTo)
{
    CResourceQuantity* pOther = nullptr;
    if (!other.GetPointIndex().Lookup(tFrom, pOther) || !pOther)
        return;
    CPointIndex& index = EditPointIndex();
    CResourceQuantity* pOwn = nullptr;
    index.Lookup(tFrom, pOwn);
    Add(pOwn, pOther, dFactor, tFrom, tTo);
    for (CResourceQuantity* pPoint = GetLast(); pPoint && pPoint->m_nTime >= tFrom; pPoint = pPoint->m_pPrev)
        index[pPoint->m_nTime] = pPoint;
}

void CResourceQuantitysCache::Store(CArchive& ar) const
{
    ar.WriteInt32Count(GetCount());
    for (const CResourceQuantity* pPoint = GetFirst(); pPoint; pPoint = pPoint->m_pNext)
        ar << qint64(pPoint->m_nTime) << pPoint->m_dValue << qint32(pPoint->m_nCount);
    // The compact forms are written as the maps they stand for.
    CMapPlus<qint64, double> volumes(int(m_mapStepVolume.GetHashTableSize()), 256);
    if (m_pVolumeStarts)
        FillStepVolumeMap(volumes);
    const CMapPlus<qint64, double>& mapVolumes = m_pVolumeStarts ? volumes : m_mapStepVolume;
    ar.WriteInt32Count(mapVolumes.GetCount());
    for (const auto& entry : mapVolumes)
        ar << qint64(entry.key) << entry.value;
    CPointIndex index(17, 256);
    if (m_bIndexByRule)
        FillPointIndex(index);
    const CPointIndex& mapIndex = m_bIndexByRule ? index : m_mapPointIndex;
    ar.WriteInt32Count(mapIndex.GetCount());
    for (const auto& entry : mapIndex)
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
    if (!IsEqualPoints(other) || GetStepVolumeCount() != other.GetStepVolumeCount())
        return false;
    const auto same = [&](qint64 tStart, double dVolume) {
        if (!other.m_pVolumeStarts) {
            double dOther = 0.0;
            return other.m_mapStepVolume.Lookup(tStart, dOther) && dOther == dVolume;
        }
        const std::vector<qint64>& starts = *other.m_pVolumeStarts;
        const auto it = std::upper_bound(starts.begin(), starts.end(), tStart);
        return it != starts.begin() && *(it - 1) == tStart &&
               other.m_arrStepVolume[size_t(it - 1 - starts.begin())] == dVolume;
    };
    if (!m_pVolumeStarts) {
        for (const auto& entry : m_mapStepVolume) {
            if (!same(entry.key, entry.value))
                return false;
        }
        return true;
    }
    const std::vector<qint64>& starts = *m_pVolumeStarts;
    for (size_t i = 0; i < starts.size(); ++i) {
        if (!same(starts[i], m_arrStepVolume[i]))
            return false;
    }
    return true;
}
