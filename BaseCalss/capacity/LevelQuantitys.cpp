#include "BaseCalss/capacity/LevelQuantitys.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/capacity/BuildOptimization.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskMoveMemo.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/TaskSpreadPoints.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

void CLevelQuantitys::GetChainTasks(CTask* pTask, std::vector<CTask*>& tasks)
{
    tasks.clear();
    // Most tasks have no chain: no need to walk one.
    if (!pTask->HasNoDelayLink()) {
        tasks.push_back(pTask);
        return;
    }
    CSerials chain;
    pTask->GetNoDelayChain(chain);
    if (chain.IsEmpty() || !chain.GetHead()->m_pStart) {
        tasks.push_back(pTask);
        return;
    }
    tasks.push_back(chain.GetHead()->m_pStart);
    for (const CSerial* pSerial : chain) {
        if (pSerial->m_pFinish)
            tasks.push_back(pSerial->m_pFinish);
    }
}

bool CLevelQuantitys::IsPlainChain(const std::vector<CTask*>& tasks)
{
    for (const CTask* pMember : tasks) {
        for (const CSerials* pSerials : {&pMember->m_serialsPrevious, &pMember->m_serialsNext}) {
            int nCount = 0;
            for (const CSerial* pSerial : *pSerials)
                nCount += pSerial->m_nTypeLink == typeConnectSerial1FSW ? 1 : 0;
            if (nCount > 1)
                return false;
        }
    }
    return true;
}

CLevelQuantitys::SChainWeights CLevelQuantitys::GetChainWeights(CTask* pTask)
{
    SChainWeights weights;
    if (!pTask->HasNoDelayLink()) {
        weights.dForwardDuration = pTask->m_dDurationBefore;
        weights.dBackwardDuration = pTask->m_dDurationAfter;
        weights.dForwardVolume = pTask->m_dVolumeBefore;
        weights.dBackwardVolume = pTask->m_dVolumeAfter;
        return weights;
    }
    std::vector<CTask*> tasks;
    GetChainTasks(pTask, tasks);
    for (const CTask* pMember : tasks) {
        weights.dForwardDuration += pMember->m_dDurationBefore;
        weights.dBackwardDuration += pMember->m_dDurationAfter;
        weights.dForwardVolume += pMember->m_dVolumeBefore;
        weights.dBackwardVolume += pMember->m_dVolumeAfter;
    }
    return weights;
}

bool CLevelQuantitys::SDemandKey::operator==(const SDemandKey& other) const
{
    // Spelled out: the comparison runs for every demand of every cycle.
    return arrTimes[0] == other.arrTimes[0] && arrTimes[1] == other.arrTimes[1] &&
           arrTimes[2] == other.arrTimes[2] && arrWeights[0] == other.arrWeights[0] &&
           arrWeights[1] == other.arrWeights[1] && arrWeights[2] == other.arrWeights[2] &&
           arrWeights[3] == other.arrWeights[3] && bSuccessorInside == other.bSuccessorInside &&
           bPredecessorInside == other.bPredecessorInside;
}

CLevelQuantitys::SDemandKey CLevelQuantitys::GetShapeKey(const CShape* pShape)
{
    SDemandKey key;
    key.arrTimes[0] = pShape->m_timeStart;
    key.arrTimes[1] = pShape->m_timeFinish;
    key.arrTimes[2] = pShape->GetDuration();
    return key;
}

CLevelQuantitys::SDemandKey CLevelQuantitys::GetSpreadKey(CTask* pTask)
{
    SDemandKey key;
    key.arrTimes[0] = pTask->m_timeEarliestStart;
    key.arrTimes[1] = pTask->m_timeLatestFinish;
    key.arrTimes[2] = pTask->m_timeStart == pTask->m_timeFinish ? 0 : pTask->GetDuration();
    const SChainWeights weights = GetChainWeights(pTask);
    key.arrWeights[0] = weights.dForwardDuration;
    key.arrWeights[1] = weights.dBackwardDuration;
    key.arrWeights[2] = weights.dForwardVolume;
    key.arrWeights[3] = weights.dBackwardVolume;
    for (const CSerial* pSerial : pTask->m_serialsNext)
        key.bSuccessorInside =
            key.bSuccessorInside || (pSerial->m_pFinish && pSerial->m_pFinish->m_timeEarliestStart < key.arrTimes[1]);
    for (const CSerial* pSerial : pTask->m_serialsPrevious)
        key.bPredecessorInside =
            key.bPredecessorInside || (pSerial->m_pStart && pSerial->m_pStart->m_timeLatestFinish > key.arrTimes[0]);
    return key;
}

std::shared_ptr<CLevelQuantitys::SCurve> CLevelQuantitys::NewCurve(size_t nPoints)
{
    // A curve that is let go returns to the pool with its storage, for the next one.
    std::vector<std::unique_ptr<SCurve>>& pool = nPoints < nLongCurve ? m_pCurvePool->shorts : m_pCurvePool->longs;
    SCurve* pFree = nullptr;
    if (!pool.empty()) {
        // The last storage let go that holds the points, so that curves rarely grow theirs
        // (a grown one is fresh memory, written cold).
        auto it = pool.end();
        while (it != pool.begin() && (*std::prev(it))->points.capacity() < nPoints)
            --it;
        it = it == pool.begin() ? std::prev(pool.end()) : std::prev(it);
        pFree = it->release();
        pool.erase(it);
        pFree->points.clear();
    } else {
        pFree = new SCurve;
    }
    std::shared_ptr<SCurve> pCurve(pFree, [pPool = m_pCurvePool](SCurve* pGone) {
        auto& kept = pGone->points.capacity() < nLongCurve ? pPool->shorts : pPool->longs;
        if (kept.size() < nCurvePoolSize)
            kept.emplace_back(pGone);
        else
            delete pGone;
    });
    // Some room to spare: the next curve of this storage may be a little longer.
    if (pCurve->points.capacity() < nPoints)
        pCurve->points.reserve(nPoints < nLongCurve ? nPoints : nPoints + nPoints / 8);
    return pCurve;
}

std::shared_ptr<const CLevelQuantitys::SCurve> CLevelQuantitys::MakeCurve(const CResourceQuantitys& demand)
{
    std::shared_ptr<SCurve> pCurve = NewCurve(size_t(demand.GetCount()));
    for (const CResourceQuantity* pPoint = demand.GetFirst(); pPoint; pPoint = pPoint->m_pNext)
        pCurve->points.push_back({pPoint->m_nTime, pPoint->m_dValue});
    return pCurve;
}

void CLevelQuantitys::AddSteps(const SCurve& curve, double dSign)
{
    // The step at each point is its value less the one before.
    double dPrevious = 0.0;
    const quint64 nWrite = m_nWrite;
    const SStep* const pPoints = curve.points.data();
    const auto timeOf = [pPoints](size_t i) { return pPoints[i].nTime; };
    if (dSign > 0.0) {
        m_sums.GetEach(curve.points.size(), timeOf, [&](size_t i, SSum& sum) {
            const double dDelta = pPoints[i].dValue - dPrevious;
            dPrevious = pPoints[i].dValue;
            if (sum.nMark != nWrite) {
                sum.nMark = nWrite;
                m_dirtyTimes.push_back(pPoints[i].nTime);
            }
            sum.dValue += dDelta;
            ++sum.nCount;
        });
        return;
    }
    m_sums.GetEach(curve.points.size(), timeOf, [&](size_t i, SSum& sum) {
        const double dDelta = pPoints[i].dValue - dPrevious;
        dPrevious = pPoints[i].dValue;
        if (sum.nMark != nWrite) {
            sum.nMark = nWrite;
            m_dirtyTimes.push_back(pPoints[i].nTime);
        }
        if (--sum.nCount <= 0) {
            // Every contribution at this time is gone: its sum is exactly 0.
            sum.nCount = 0;
            sum.dValue = 0.0;
        } else {
            sum.dValue -= dDelta;
        }
    });
}

namespace
{
// Whether both lists hold the same times, each once, in ascending order.
bool HaveSameTimes(const std::vector<SQuantityPoint>& before, const std::vector<SQuantityPoint>& after)
{
    const size_t n = before.size();
    if (n != after.size())
        return false;
    const SQuantityPoint* const pBefore = before.data();
    const SQuantityPoint* const pAfter = after.data();
    bool bSame = true;
    for (size_t i = 0; i < n; ++i)
        bSame &= pBefore[i].nTime == pAfter[i].nTime && (i == 0 || pBefore[i - 1].nTime < pBefore[i].nTime);
    return bSame;
}

bool IsSameBits(double d1, double d2)
{
    return std::bit_cast<quint64>(d1) == std::bit_cast<quint64>(d2);
}
} // namespace

void CLevelQuantitys::ReplaceSteps(const SCurve& before, const SCurve& after)
{
    // AddSteps(before, -1.0), then AddSteps(after, 1.0), in one walk along both curves:
    // every time takes the same operations in the same order (the old curve's step out,
    // then the new one's in), so the sums come out the same, bit for bit. A time the old
    // curve holds more than once meets the new step after the last of them. A time whose
    // sum and count come out bit for bit as they were is not marked: the curve's value
    // there follows from the same sums as before.
    const SStep* const pBefore = before.points.data();
    const SStep* const pAfter = after.points.data();
    const size_t nBefore = before.points.size();
    const size_t nAfter = after.points.size();
    const quint64 nWrite = m_nWrite;
    const auto replace = [this, nWrite](SSum& sum, qint64 t, bool bOut, double dOut, bool bIn, double dIn) {
        // The value in a register between the two steps (the same operations in turn).
        double dValue = sum.dValue;
        int nCount = sum.nCount;
        if (bOut) {
            if (--nCount <= 0) {
                nCount = 0;
                dValue = 0.0;
            } else {
                dValue -= dOut;
            }
        }
        if (bIn) {
            dValue += dIn;
            ++nCount;
        }
        if (nCount == sum.nCount && IsSameBits(dValue, sum.dValue))
            return;
        sum.dValue = dValue;
        sum.nCount = nCount;
        if (sum.nMark != nWrite) {
            sum.nMark = nWrite;
            m_dirtyTimes.push_back(t);
        }
    };
    if (HaveSameTimes(before.points, after.points)) {
        // Each time takes one step out and one in: no merge to work out.
        double dPreviousBefore = 0.0;
        double dPreviousAfter = 0.0;
        m_sums.GetEach(nBefore, [pBefore](size_t i) { return pBefore[i].nTime; }, [&](size_t i, SSum& sum) {
            const double dOut = pBefore[i].dValue - dPreviousBefore;
            dPreviousBefore = pBefore[i].dValue;
            const double dIn = pAfter[i].dValue - dPreviousAfter;
            dPreviousAfter = pAfter[i].dValue;
            replace(sum, pBefore[i].nTime, true, dOut, true, dIn);
        });
        return;
    }
    size_t i = 0;
    size_t j = 0;
    double dPreviousBefore = 0.0;
    double dPreviousAfter = 0.0;
    qint64 tAt = 0;
    bool bOut = false;
    bool bIn = false;
    double dOut = 0.0;
    double dIn = 0.0;
    const auto next = [&](qint64& t) {
        bOut = i < nBefore && (j == nAfter || pBefore[i].nTime <= pAfter[j].nTime);
        if (bOut) {
            t = pBefore[i].nTime;
            dOut = pBefore[i].dValue - dPreviousBefore;
            dPreviousBefore = pBefore[i].dValue;
            ++i;
            bIn = j < nAfter && pAfter[j].nTime == t && (i == nBefore || pBefore[i].nTime != t);
        } else {
            bIn = j < nAfter;
            if (!bIn)
                return false;
            t = pAfter[j].nTime;
        }
        if (bIn) {
            dIn = pAfter[j].dValue - dPreviousAfter;
            dPreviousAfter = pAfter[j].dValue;
            ++j;
        }
        tAt = t;
        return true;
    };
    m_sums.GetAlong(next, [&](SSum& sum) { replace(sum, tAt, bOut, dOut, bIn, dIn); });
}

size_t CLevelQuantitys::SContributorHash::operator()(const CContributor& who) const
{
    quint64 n = quint64(std::get<0>(who)) * 0x9e3779b97f4a7c15ull;
    n ^= quint64(std::get<1>(who)) + 0x632be59bd9b4e019ull + (n << 6) + (n >> 2);
    n ^= quint64(reinterpret_cast<quintptr>(std::get<2>(who))) + (n << 6) + (n >> 2);
    n ^= std::bit_cast<quint64>(std::get<3>(who)) + (n << 6) + (n >> 2);
    n = (n ^ (n >> 30)) * 0xbf58476d1ce4e5b9ull;
    n = (n ^ (n >> 27)) * 0x94d049bb133111ebull;
    return size_t(n ^ (n >> 31));
}

CLevelQuantitys::CContributionIt CLevelQuantitys::FindContribution(const CContributor& who)
{
    const auto it = m_contributionIndex.find(who);
    return it == m_contributionIndex.end() ? m_contributions.end() : it->second;
}

CLevelQuantitys::CContributionIt CLevelQuantitys::EraseContribution(CContributionIt it)
{
    m_contributionIndex.erase(it->first);
    return m_contributions.erase(it);
}

template <class GetCurve>
void CLevelQuantitys::Contribute(const CContributor& who, const SDemandKey& key, GetCurve getCurve)
{
    auto it = FindContribution(who);
    if (it != m_contributions.end() && it->second.key == key) {
        if (it->second.nGeneration != m_nGeneration)
            ++m_nMade;
        it->second.nGeneration = m_nGeneration;
        return;
    }
    if (it == m_contributions.end()) {
        it = m_contributions.emplace(who, SContribution()).first;
        m_contributionIndex.emplace(who, it);
        m_filterContributors[std::get<2>(who)].push_back(who);
    }
    SContribution& contribution = it->second;
    contribution.key = key;
    if (contribution.nGeneration != m_nGeneration)
        ++m_nMade;
    contribution.nGeneration = m_nGeneration;
    // The curve goes out and the new one in (making the new one does not read the sums).
    std::shared_ptr<const SCurve> pBefore = std::move(contribution.pCurve);
    contribution.pCurve = getCurve();
    if (pBefore && !s_bStepsReplacedApart) {
        ReplaceSteps(*pBefore, *contribution.pCurve);
        return;
    }
    if (pBefore)
        AddSteps(*pBefore, -1.0);
    AddSteps(*contribution.pCurve, 1.0);
}

std::shared_ptr<const CLevelQuantitys::SCurve> CLevelQuantitys::GetMemberCurve(CTask* pMember,
                                                                                const CResourceFilter* pFilter,
                                                                                double dWeight, const SDemandKey& key)
{
    const CContributor who{pMember->m_nId, 0, pFilter, dWeight};
    const auto [itEntry, bNew] = m_memberCurves.try_emplace(who);
    if (bNew)
        m_filterMemberCurves[pFilter].push_back(who);
    SMemberCurve& entry = itEntry->second;
    if (!entry.pCurve || !(entry.key == key)) {
        entry.key = key;
        // Built as points straight away where that gives the same points, likely about as
        // many as the last time.
        std::shared_ptr<SCurve> pCurve = NewCurve(entry.pCurve ? entry.pCurve->points.size() : 0);
        entry.pCurve.reset();
        if (!s_bSpreadsAsCurves && GetTaskSpreadPoints(*pMember, pCurve->points, pFilter, dWeight, &m_demandPieces,
                                                         &m_taskMoveClasses, GetChunkClass(pMember))) {
            entry.pCurve = std::move(pCurve);
        } else {
            m_scratch.RemoveAll();
            pMember->GetSpreadQuantitys(m_scratch, pFilter, dWeight);
            entry.pCurve = MakeCurve(m_scratch);
        }
    }
    return entry.pCurve;
}

int CLevelQuantitys::GetChunkClass(const CTask* pTask)
{
    const int nType = pTask->m_resource.GetCalendarType();
    if (pTask->IsRedistributionDynamic() || pTask->HasEmployeeTimeSheet() || nType < 0)
        return -1;
    for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nType)) {
        if (pVirtual->HasTimeSheets())
            return -1;
    }
    m_taskMoveClasses.GetSignature(pTask, m_chunkSignature);
    m_chunkSignature.push_back(pTask->m_resource.GetDuration());
    return m_chunkClasses.try_emplace(m_chunkSignature, int(m_chunkClasses.size())).first->second;
}

const CLevelQuantitys::SDemandKey& CLevelQuantitys::GetBuildSpreadKey(CTask* pMember)
{
    SBuildKey& entry = m_buildKeys[pMember->m_nId];
    if (entry.nGeneration != m_nGeneration) {
        entry.nGeneration = m_nGeneration;
        entry.key = GetSpreadKey(pMember);
    }
    return entry.key;
}

void CLevelQuantitys::BeginUpdate()
{
    BeginBuild();
    m_bUpdate = true;
    m_updatedIds.clear();
}

void CLevelQuantitys::BeginBuild()
{
    m_bUpdate = false;
    m_bBuilding = true;
    ++m_nGeneration;
    m_nMade = 0;
}

void CLevelQuantitys::ClearCache()
{
    m_contributions.clear();
    m_contributionIndex.clear();
    m_memberCurves.clear();
    m_filterContributors.clear();
    m_filterMemberCurves.clear();
    m_buildKeys.clear();
    m_nMade = 0;
    m_sums.Clear();
    m_dirtyTimes.clear();
    m_lowered.clear();
    m_bCurveFromSums = false;
    m_places.clear();
    m_moves.clear();
    m_aligned.clear();
    m_alignedEntries.clear();
    m_memberMoves.clear();
    m_memberPlaces.clear();
    m_moveClasses.clear();
    m_taskMoveClasses.Clear();
    m_demandPieces.Clear();
    m_chunkClasses.clear();
    ForgetDemand();
}

void CLevelQuantitys::ForgetFilter(const CResourceFilter* pFilter)
{
    // Only the contributions made with the filter, taken out in the order of the whole map
    // (the sums see the same steps in the same order).
    const auto itMade = m_filterContributors.find(pFilter);
    if (itMade != m_filterContributors.end()) {
        std::vector<CContributionIt> found;
        found.reserve(itMade->second.size());
        for (const CContributor& who : itMade->second) {
            const auto it = FindContribution(who);
            if (it != m_contributions.end())
                found.push_back(it);
        }
        std::sort(found.begin(), found.end(), [](CContributionIt a, CContributionIt b) { return a->first < b->first; });
        found.erase(std::unique(found.begin(), found.end()), found.end());
        for (const CContributionIt it : found) {
            if (it->second.nGeneration == m_nGeneration && m_nMade > 0)
                --m_nMade;
            AddSteps(*it->second.pCurve, -1.0);
            EraseContribution(it);
        }
        m_filterContributors.erase(itMade);
    }
    const auto itCurves = m_filterMemberCurves.find(pFilter);
    if (itCurves != m_filterMemberCurves.end()) {
        for (const CContributor& who : itCurves->second)
            m_memberCurves.erase(who);
        m_filterMemberCurves.erase(itCurves);
    }
}

void CLevelQuantitys::GetPlacementDemand(CTask* pTask, const CResourceFilter* pFilter, qint64 tFrom, qint64 tTo,
                                         CResourceQuantitys& demand)
{
    pTask->m_resource.GetQuantitys(demand, pTask->GetReference(), pTask->GetCalendarId(true),
                                   pTask->m_bPrimaryCalendar, tFrom, tTo, pTask->GetStepTime(), 1.0, 1, pFilter, 1);
}

void CLevelQuantitys::GetPlacementDemandPoints(CTask* pTask, const CResourceFilter* pFilter, qint64 tFrom,
                                               qint64 tTo, std::vector<SQuantityPoint>& points,
                                               CDemandPieces* pPieces, const CTaskMoveClasses* pCalendarClasses)
{
    points.clear();
    CResourceReference* pReference = pTask->GetReference();
    const CResourceLoadSelection selection(pFilter, pReference);
    const CResourceDemandPoints demand(pTask->m_resource, pReference, pTask->GetCalendarId(true),
                                       pTask->m_bPrimaryCalendar, pTask->GetStepTime(), selection, pPieces,
                                       pCalendarClasses);
    if (demand.IsServed()) {
        demand.Add(points, tFrom, tTo, 1.0, 1, 1);
        return;
    }
    CResourceQuantitys curve;
    GetPlacementDemand(pTask, pFilter, tFrom, tTo, curve);
    points.reserve(size_t(curve.GetCount()));
    for (const CResourceQuantity* pPoint = curve.GetFirst(); pPoint; pPoint = pPoint->m_pNext)
        points.push_back({pPoint->m_nTime, pPoint->m_dValue});
}

bool CLevelQuantitys::IsDemandClipped(const CTask* pTask)
{
    if (pTask->IsTrustedScheduling() || pTask->IsRedistributionDynamic())
        return false;
    const CResource& resource = pTask->m_resource;
    for (const int nKind : {typeResourceEmployeeRole, typeResourceMachineRole, typeResourceMachine}) {
        if (!resource.GetResourceVirtuals(nKind).IsEmpty())
            return false;
    }
    for (const int nKind : {typeResourceTeam, typeResourceEmployee}) {
        for (const CResourceVirtual* pVirtual : resource.GetResourceVirtuals(nKind)) {
            if (pVirtual->HasTimeSheets() || pVirtual->IsSubstitute() || pVirtual->GetUtilizationAdd() != 0.0)
                return false;
        }
    }
    return true;
}

void CLevelQuantitys::KeepDemand(CTask* pTask, const CResourceFilter* pFilter, qint64 tFrom, qint64 tTo)
{
    ForgetDemand();
    if (tFrom >= tTo || !IsDemandClipped(pTask))
        return;
    GetPlacementDemandPoints(pTask, pFilter, tFrom, tTo, m_demandPoints, &m_demandPieces, &m_taskMoveClasses);
    m_pDemandTask = pTask;
    m_pDemandFilter = pFilter;
    m_timeDemandFrom = tFrom;
    m_timeDemandTo = tTo;
}

void CLevelQuantitys::ForgetDemand()
{
    m_pDemandTask = nullptr;
    m_pDemandFilter = nullptr;
    m_demandPoints.clear();
}

const std::vector<SQuantityPoint>* CLevelQuantitys::FindDemand(const CTask* pTask, const CResourceFilter* pFilter,
                                                               qint64 tFrom, qint64 tTo) const
{
    if (!m_pDemandTask || pTask != m_pDemandTask || pFilter != m_pDemandFilter || tFrom < m_timeDemandFrom ||
        tTo > m_timeDemandTo || !IsDemandClipped(pTask))
        return nullptr;
    return &m_demandPoints;
}

void CLevelQuantitys::GetChainMoveSignature(CTask* pTask, std::vector<qint64>& signature) const
{
    signature.clear();
    std::vector<CTask*> tasks;
    GetChainTasks(pTask, tasks);
    signature.push_back(-2);
    signature.push_back(qint64(reinterpret_cast<quintptr>(pTask)));
    std::vector<qint64> member;
    for (const CTask* pMember : tasks) {
        m_taskMoveClasses.GetSignature(pMember, member);
        signature.push_back(qint64(reinterpret_cast<quintptr>(pMember)));
        signature.push_back(qint64(member.size()));
        signature.insert(signature.end(), member.begin(), member.end());
        for (const CSerial* pSerial : pMember->m_serialsNext) {
            if (pSerial->m_nTypeLink != typeConnectSerial1FSW)
                continue;
            signature.push_back(pSerial->m_nDelayTime);
            signature.push_back(std::bit_cast<qint64>(pSerial->m_dDelayRelative));
            signature.push_back(pSerial->m_nTypeDelay);
        }
    }
}

int CLevelQuantitys::GetPlaceClass(const std::vector<qint64>& signature) const
{
    const auto it = m_moveClasses.try_emplace(signature, int(m_moveClasses.size())).first;
    if (m_places.size() <= size_t(it->second)) {
        m_places.resize(size_t(it->second) + 1);
        m_moves.resize(size_t(it->second) + 1);
        m_aligned.resize(size_t(it->second) + 1);
        m_memberMoves.resize(size_t(it->second) + 1);
    }
    return it->second;
}

void CLevelQuantitys::BeginPlaces(CTask* pTask) const
{
    m_taskMoveClasses.GetSignature(pTask, m_signatureScratch);
    m_nPlaceClass = GetPlaceClass(m_signatureScratch);
    m_nChainClass = m_nPlaceClass;
    if (pTask->HasNoDelayLink()) {
        GetChainMoveSignature(pTask, m_signatureScratch);
        m_nChainClass = GetPlaceClass(m_signatureScratch);
    }
    m_pPlaceTask = pTask;
    for (SPlaceList& list : m_places[size_t(m_nPlaceClass)]) {
        list.nCursor = 0;
        list.added.clear();
    }
    PrepareAlignByTimes(pTask);
}

void CLevelQuantitys::PrepareAlignByTimes(CTask* pTask) const
{
    m_bAlignByTimes = false;
    m_alignMembers.clear();
    m_alignDelays.clear();
    if (!pTask->HasNoDelayLink())
        return;
    std::vector<CTask*> tasks;
    GetChainTasks(pTask, tasks);
    if (tasks.size() < 2 || !IsPlainChain(tasks))
        return;
    // A line from a first member without a no-delay link before it to a last one without
    // one after it (a cycle of such links has neither).
    const auto hasNoDelay = [](const CSerials& serials) {
        for (const CSerial* pSerial : serials) {
            if (pSerial->m_nTypeLink == typeConnectSerial1FSW)
                return true;
        }
        return false;
    };
    if (hasNoDelay(tasks.front()->m_serialsPrevious) || hasNoDelay(tasks.back()->m_serialsNext))
        return;
    for (size_t i = 0; i < tasks.size(); ++i) {
        CTask* pMember = tasks[i];
        // Moves that change the assignments or read booked time are not functions of the
        // time alone.
        if (pMember->IsRedistributionDynamic() || pMember->HasEmployeeTimeSheet()) {
            m_alignMembers.clear();
            m_alignDelays.clear();
            return;
        }
        if (pMember == pTask)
            m_nAlignIndex = i;
        m_taskMoveClasses.GetSignature(pMember, m_signatureScratch);
        m_alignMembers.push_back({pMember, GetPlaceClass(m_signatureScratch)});
        if (i + 1 == tasks.size())
            break;
        const CSerial* pLink = nullptr;
        for (const CSerial* pSerial : pMember->m_serialsNext) {
            if (pSerial->m_nTypeLink == typeConnectSerial1FSW && pSerial->m_pFinish == tasks[i + 1])
                pLink = pSerial;
        }
        if (!pLink) {
            m_alignMembers.clear();
            m_alignDelays.clear();
            return;
        }
        m_alignDelays.emplace_back(pLink);
    }
    m_bAlignByTimes = true;
}

void CLevelQuantitys::MoveMemberByTime(size_t nMember, qint64 t, bool bStart) const
{
    const SAlignMember& member = m_alignMembers[nMember];
    SPlace& place = m_alignPlaces[nMember];
    CTimeMap<std::pair<qint64, qint64>>& moves = m_memberMoves[size_t(member.nClass)];
    const qint64 nKey = MemberMoveKey(t, bStart);
    const std::pair<qint64, qint64>* pPlace = moves.Find(nKey);
    if (!pPlace) {
        // A place not known yet: the member's own move, times only.
        const CTaskMoveMemo::CTimesOnly timesOnly;
        if (bStart)
            member.pTask->ChangeStartTime(t);
        else
            member.pTask->ChangeFinishTime(t);
        pPlace = &moves.Insert(nKey, {member.pTask->m_timeStart, member.pTask->m_timeFinish});
    }
    place.timeStart = pPlace->first;
    place.timeFinish = pPlace->second;
}

bool CLevelQuantitys::AlignByTimes(qint64& timeStart, qint64& timeFinish) const
{
    if (!m_bAlignByTimes)
        return false;
    // The sweeps of CTask::AlignNoDelayChainForOwnPlace: forward from the task to the last
    // member, the last member's finish, backward to the first member, its start, and
    // forward again up to the task.
    const size_t nLast = m_alignMembers.size() - 1;
    const size_t k = m_nAlignIndex;
    m_alignPlaces.resize(m_alignMembers.size());
    m_alignPlaces[k].timeStart = timeStart;
    m_alignPlaces[k].timeFinish = timeFinish;
    for (size_t i = k + 1; i <= nLast; ++i)
        MoveMemberByTime(i, m_alignDelays[i - 1].After(m_alignPlaces[i - 1].timeFinish), true);
    MoveMemberByTime(nLast, m_alignPlaces[nLast].timeFinish, false);
    for (size_t i = nLast; i-- > 0;)
        MoveMemberByTime(i, m_alignDelays[i].Before(m_alignPlaces[i + 1].timeStart), false);
    MoveMemberByTime(0, m_alignPlaces[0].timeStart, true);
    for (size_t i = 1; i <= k; ++i)
        MoveMemberByTime(i, m_alignDelays[i - 1].After(m_alignPlaces[i - 1].timeFinish), true);
    timeStart = m_alignPlaces[k].timeStart;
    timeFinish = m_alignPlaces[k].timeFinish;
    return true;
}

bool CLevelQuantitys::FindAligned(qint64& timeStart, qint64& timeFinish) const
{
    if (m_nChainClass < 0)
        return false;
    const qint64* pFirst = m_aligned[size_t(m_nChainClass)].Find(timeStart);
    for (qint64 n = pFirst ? *pFirst : -1; n >= 0; n = m_alignedEntries[size_t(n)].nNext) {
        const SAligned& entry = m_alignedEntries[size_t(n)];
        if (entry.timeOwnFinish != timeFinish)
            continue;
        timeStart = entry.timeStart;
        timeFinish = entry.timeFinish;
        return true;
    }
    return false;
}

void CLevelQuantitys::RememberAligned(qint64 timeOwnStart, qint64 timeOwnFinish, qint64 timeStart,
                                      qint64 timeFinish) const
{
    if (m_nChainClass < 0)
        return;
    CTimeMap<qint64>& aligned = m_aligned[size_t(m_nChainClass)];
    qint64* pFirst = aligned.Find(timeOwnStart);
    // A place filed before keeps its first answer.
    for (qint64 n = pFirst ? *pFirst : -1; n >= 0; n = m_alignedEntries[size_t(n)].nNext) {
        if (m_alignedEntries[size_t(n)].timeOwnFinish == timeOwnFinish)
            return;
    }
    const qint64 nEntry = qint64(m_alignedEntries.size());
    m_alignedEntries.push_back({timeOwnFinish, timeStart, timeFinish, pFirst ? *pFirst : -1});
    if (pFirst)
        *pFirst = nEntry;
    else
        aligned.Insert(timeOwnStart, nEntry);
}

bool CLevelQuantitys::FindPlace(qint64 t, bool bStart, qint64& timeStart, qint64& timeFinish) const
{
    if (m_nPlaceClass < 0)
        return false;
    SPlaceList& list = m_places[size_t(m_nPlaceClass)][bStart ? 1 : 0];
    const std::vector<SPlace>& places = list.places;
    // Times come in ascending order, mostly a few places apart; one that does not, or one far
    // ahead (the first of a placement walks from the list's start), is searched for.
    const auto byTime = [](const SPlace& place, qint64 tPlace) { return place.t < tPlace; };
    constexpr size_t nNear = 16;
    if (list.nCursor > 0 && list.nCursor <= places.size() && places[list.nCursor - 1].t >= t)
        list.nCursor = size_t(std::lower_bound(places.begin(), places.end(), t, byTime) - places.begin());
    else if (list.nCursor + nNear < places.size() && places[list.nCursor + nNear].t < t)
        list.nCursor =
            size_t(std::lower_bound(places.begin() + std::ptrdiff_t(list.nCursor + nNear), places.end(), t, byTime) -
                   places.begin());
    while (list.nCursor < places.size() && places[list.nCursor].t < t)
        ++list.nCursor;
    if (list.nCursor == places.size() || places[list.nCursor].t != t)
        return false;
    timeStart = places[list.nCursor].timeStart;
    timeFinish = places[list.nCursor].timeFinish;
    return true;
}

void CLevelQuantitys::RememberPlace(qint64 t, bool bStart, qint64 timeStart, qint64 timeFinish) const
{
    if (m_nPlaceClass >= 0)
        m_places[size_t(m_nPlaceClass)][bStart ? 1 : 0].added.push_back({t, timeStart, timeFinish});
}

void CLevelQuantitys::EndPlaces() const
{
    if (m_nPlaceClass < 0)
        return;
    const auto byTime = [](const SPlace& a, const SPlace& b) { return a.t < b.t; };
    for (SPlaceList& list : m_places[size_t(m_nPlaceClass)]) {
        if (list.added.empty())
            continue;
        std::stable_sort(list.added.begin(), list.added.end(), byTime);
        // Merged in place from the back: the list keeps its storage, and of equal times the
        // one filed before comes first.
        std::vector<SPlace>& places = list.places;
        const std::vector<SPlace>& added = list.added;
        size_t i = places.size();
        size_t j = added.size();
        places.resize(i + j);
        for (size_t k = places.size(); j > 0;) {
            if (i > 0 && places[i - 1].t > added[j - 1].t)
                places[--k] = places[--i];
            else
                places[--k] = added[--j];
        }
        // A time found twice keeps its first place (both are the same).
        places.erase(
            std::unique(places.begin(), places.end(), [](const SPlace& a, const SPlace& b) { return a.t == b.t; }),
            places.end());
        list.added.clear();
    }
    m_nPlaceClass = -1;
    m_nChainClass = -1;
    m_pPlaceTask = nullptr;
    m_bAlignByTimes = false;
    m_alignMembers.clear();
    m_alignDelays.clear();
}

void CLevelQuantitys::MoveRemembered(CTask* pTask, qint64 t, bool bStart) const
{
    const auto move = [pTask, t, bStart]() {
        if (bStart)
            pTask->ChangeStartTime(t);
        else
            pTask->ChangeFinishTime(t);
        pTask->AlignNoDelayChain(0);
    };
    if (m_nChainClass < 0 || pTask != m_pPlaceTask) {
        move();
        return;
    }
    std::vector<CTask*> tasks;
    GetChainTasks(pTask, tasks);
    auto& moves = m_moves[size_t(m_nChainClass)];
    const auto it = moves.find({t, bStart});
    if (it != moves.end()) {
        for (size_t i = 0; i < tasks.size(); ++i) {
            const SPlace& place = m_memberPlaces[it->second + i];
            tasks[i]->SetStartTime(place.timeStart);
            tasks[i]->SetFinishTime(place.timeFinish);
            tasks[i]->UpdateResourceTimes();
        }
        return;
    }
    move();
    moves.emplace(std::make_pair(t, bStart), m_memberPlaces.size());
    for (const CTask* pMember : tasks)
        m_memberPlaces.push_back({0, pMember->m_timeStart, pMember->m_timeFinish});
}

void CLevelQuantitys::EndBuild()
{
    m_bBuilding = false;
    if (m_bUpdate) {
        m_bUpdate = false;
        std::sort(m_updatedIds.begin(), m_updatedIds.end());
        m_updatedIds.erase(std::unique(m_updatedIds.begin(), m_updatedIds.end()), m_updatedIds.end());
        for (const qint64 nId : m_updatedIds) {
            auto it = m_contributions.lower_bound(
                {nId, std::numeric_limits<qint64>::min(), nullptr, -std::numeric_limits<double>::infinity()});
            while (it != m_contributions.end() && std::get<0>(it->first) == nId) {
                if (it->second.nGeneration == m_nGeneration) {
                    ++it;
                    continue;
                }
                AddSteps(*it->second.pCurve, -1.0);
                it = EraseContribution(it);
            }
        }
        m_nMade = m_contributions.size();
    }
    // Contributions not made again in this cycle are taken out; when every one was made
    // again there is nothing to look for.
    for (auto it = m_contributions.begin(); m_nMade != m_contributions.size() && it != m_contributions.end();) {
        if (it->second.nGeneration == m_nGeneration) {
            ++it;
            continue;
        }
        AddSteps(*it->second.pCurve, -1.0);
        it = EraseContribution(it);
    }
    GetVolumeCache().RemoveAll();
    WriteCurve();
}

void CLevelQuantitys::WriteCurve()
{
    // The values SubtractSpreadDemand lowered since the last write come back first, the
    // latest first, so that every point holds what the last write left in it.
    const bool bKept = m_bCurveFromSums && GetCount() == m_nLivePoints;
    for (auto it = m_lowered.rbegin(); bKept && it != m_lowered.rend(); ++it)
        it->first->m_dValue = it->second;
    m_lowered.clear();
    if (!bKept) {
        // Points were changed by other means: every time is written.
        RemoveAll();
        m_nLivePoints = 0;
        m_dirtyTimes.clear();
        for (auto it = m_sums.begin(); it != m_sums.end(); ++it)
            it.Value().pPoint = nullptr;
    }
    // A point's value is the one before it plus its step, rounded: it changes only where a
    // step changed or the value before it did. Each walk starts at a changed time from the
    // point before it and stops at the first unchanged time whose value comes out as it was;
    // from there every value is the same as before, since it follows from the same inputs.
    // The changed times are those marked in this write (every time, when the curve is
    // written anew): met in order along the sums when they are many among them, else sorted.
    const auto itEnd = m_sums.end();
    auto walk = [this, bKept, &itEnd](CTimeSums<SSum>::iterator it) {
        double dValue = 0.0;
        CResourceQuantity* pBefore = nullptr;
        if (const auto itBefore = m_sums.Before(it); itBefore != itEnd) {
            pBefore = itBefore.Value().pPoint;
            dValue = pBefore->m_dValue;
        }
        while (it != itEnd) {
            SSum& sum = it.Value();
            const bool bChanged = !bKept || sum.nMark == m_nWrite;
            if (sum.nCount == 0) {
                if (sum.pPoint) {
                    RemovePoint(sum.pPoint);
                    --m_nLivePoints;
                }
                it = m_sums.Erase(it);
                continue;
            }
            dValue += sum.dValue;
            // Sums of many steps leave rounding residue where the load returns to a level.
            dValue = RoundHalfAway(dValue * 1e9) / 1e9;
            if (!sum.pPoint) {
                sum.pPoint = InsertBefore(pBefore ? pBefore->m_pNext : GetFirst(), it.Time(), dValue, sum.nCount);
                ++m_nLivePoints;
            } else if (!bChanged && sum.pPoint->m_nCount == sum.nCount &&
                       std::bit_cast<quint64>(sum.pPoint->m_dValue) == std::bit_cast<quint64>(dValue)) {
                break;
            } else {
                sum.pPoint->m_dValue = dValue;
                sum.pPoint->m_nCount = sum.nCount;
            }
            pBefore = sum.pPoint;
            ++it;
        }
        return it;
    };
    if (!bKept) {
        walk(m_sums.begin());
    } else if (!m_dirtyTimes.empty() && m_dirtyTimes.size() * 8 >= m_sums.Size()) {
        const auto [itLow, itHigh] = std::minmax_element(m_dirtyTimes.begin(), m_dirtyTimes.end());
        const qint64 nLast = *itHigh;
        for (auto it = m_sums.LowerBound(*itLow); it != itEnd && it.Time() <= nLast;) {
            if (it.Value().nMark != m_nWrite)
                ++it;
            else
                it = walk(it);
        }
    } else {
        std::sort(m_dirtyTimes.begin(), m_dirtyTimes.end());
        auto itNext = m_sums.begin();
        for (const qint64 nDirty : m_dirtyTimes) {
            if (itNext == itEnd)
                break;
            if (itNext.Time() > nDirty)
                continue;
            itNext = walk(m_sums.LowerBound(nDirty));
        }
    }
    m_dirtyTimes.clear();
    ++m_nWrite;
    m_bCurveFromSums = true;
}

CResourceQuantity* CLevelQuantitys::FindPointAtOrBefore(qint64 t) const
{
    if (!m_bCurveFromSums || !m_dirtyTimes.empty() || GetCount() != m_nLivePoints)
        return FindAtOrBefore(t);
    const SSum* pSum = m_sums.FindAtOrBefore(t);
    return pSum ? pSum->pPoint : nullptr;
}

void CLevelQuantitys::AddShapeDemand(const CShape* pShape, const CResourceFilter* pFilter, double dWeight)
{
    CResourceQuantitys demand;
    if (m_bUpdate)
        m_updatedIds.push_back(pShape->m_nId);
    if (m_bBuilding) {
        Contribute({pShape->m_nId, -1, pFilter, dWeight}, GetShapeKey(pShape), [&]() {
            m_scratch.RemoveAll();
            pShape->GetQuantitys(m_scratch, pFilter, nullptr, dWeight, 1);
            return MakeCurve(m_scratch);
        });
        return;
    }
    pShape->GetQuantitys(demand, pFilter, nullptr, dWeight, 1);
    if (!demand.IsEmpty()) {
        m_bCurveFromSums = false;
        Add(demand);
    }
}

void CLevelQuantitys::AddSpreadDemand(CTask* pTask, const CResourceFilter* pFilterTask, double dWeight,
                                      const CMemberFilter& memberFilter)
{
    std::vector<CTask*>& tasks = m_chainScratch;
    GetChainTasks(pTask, tasks);
    if (m_bUpdate)
        m_updatedIds.push_back(pTask->m_nId);
    for (CTask* pMember : tasks) {
        const CResourceFilter* pFilter = memberFilter ? memberFilter(pMember) : pFilterTask;
        if (m_bBuilding) {
            const SDemandKey& key = GetBuildSpreadKey(pMember);
            Contribute({pTask->m_nId, pMember->m_nId, pFilter, dWeight}, key,
                       [&]() { return GetMemberCurve(pMember, pFilter, dWeight, key); });
            continue;
        }
        CResourceQuantitys demand;
        pMember->GetSpreadQuantitys(demand, pFilter, dWeight);
        if (!demand.IsEmpty()) {
            m_bCurveFromSums = false;
            Add(demand);
        }
    }
}

void CLevelQuantitys::SubtractPoints(const std::vector<SStep>& points)
{
    // CResourceQuantitys::SubtractInForce over the kept points, from the load's first point
    // at or after the curve's first; past the curve's last point a value of 0 changes nothing.
    // The values are kept for the next write of the curve.
    if (points.empty())
        return;
    CResourceQuantity* pBefore = FindPointAtOrBefore(points.front().nTime);
    CResourceQuantity* p = pBefore ? pBefore : GetFirst();
    if (p && p->m_nTime < points.front().nTime)
        p = p->m_pNext;
    size_t i = 0;
    const size_t nLast = points.size() - 1;
    for (; p; p = p->m_pNext) {
        while (i < nLast && points[i + 1].nTime <= p->m_nTime)
            ++i;
        if (i == nLast && points[i].dValue == 0.0)
            break;
        m_lowered.emplace_back(p, p->m_dValue);
        p->m_dValue -= points[i].dValue;
    }
}

void CLevelQuantitys::SubtractSpreadDemand(CTask* pTask, const CResourceFilter* pFilterTask, double dWeight,
                                           const CMemberFilter& memberFilter)
{
    std::vector<CTask*> tasks;
    GetChainTasks(pTask, tasks);
    for (CTask* pMember : tasks) {
        const CResourceFilter* pFilter = memberFilter ? memberFilter(pMember) : pFilterTask;
        // The curve in this cycle's load serves while its inputs are unchanged (a contribution
        // an update left alone is as current as one made again).
        const auto it = FindContribution({pTask->m_nId, pMember->m_nId, pFilter, dWeight});
        if (it != m_contributions.end() && it->second.key == GetSpreadKey(pMember)) {
            SubtractPoints(it->second.pCurve->points);
            continue;
        }
        CResourceQuantitys demand;
        pMember->GetSpreadQuantitys(demand, pFilter, dWeight);
        if (!demand.IsEmpty()) {
            m_bCurveFromSums = false;
            SubtractInForce(demand);
        }
    }
}

bool CLevelQuantitys::HasSelectedAssignment(const CTask* pTask, const CResourceFilter* pFilter)
{
    if (!pFilter)
        return true;
    for (int nKind = typeResourceEmployeeRole; nKind <= typeResourceMachine; ++nKind) {
        for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nKind)) {
            if (pFilter->IsSelected(nKind, pVirtual->GetId()))
                return true;
        }
    }
    return false;
}

namespace
{
// Whether the filter looks at the personnel list of the kind: no filter, a selection of
// that kind, or (for employees) a selection of roles or teams.
bool LooksAt(const CResourceFilter* pFilter, int nKind)
{
    if (!pFilter || pFilter->HasSelection(nKind))
        return true;
    return nKind == typeResourceEmployee &&
           (pFilter->HasSelection(typeResourceEmployeeRole) || pFilter->HasSelection(typeResourceTeam));
}

bool Counts(const CTask* pTask, const CResourceFilter* pFilter, int nKind, int nId)
{
    return !pFilter || pFilter->IsResourceInFilter(pTask->GetReference(), nKind, nId);
}

// Adds the heads of the first non-empty list among the kinds: each assignment of
// nKindOfOnes counts 1, any other its quantity. With bNeedsLook the list counts only when
// the filter looks at it; a later list then does not stand in for it, as in the demand.
double HeadsOfFirstList(const CTask* pTask, const CResourceFilter* pFilter, std::initializer_list<int> kinds,
                        int nKindOfOnes, bool bNeedsLook)
{
    for (const int nKind : kinds) {
        const CResourceVirtuals& list = pTask->m_resource.GetResourceVirtuals(nKind);
        if (list.IsEmpty())
            continue;
        if (bNeedsLook && !LooksAt(pFilter, nKind))
            return 0.0;
        double dHeads = 0.0;
        for (const CResourceVirtual* pVirtual : list) {
            if (Counts(pTask, pFilter, nKind, pVirtual->GetId()))
                dHeads += nKind == nKindOfOnes ? 1.0 : double(pVirtual->GetQuantity());
        }
        return dHeads;
    }
    return 0.0;
}
} // namespace

double CLevelQuantitys::GetPersons(const CTask* pTask, const CResourceFilter* pFilter)
{
    const double dPersonnel = HeadsOfFirstList(
        pTask, pFilter, {typeResourceEmployee, typeResourceTeam, typeResourceEmployeeRole}, typeResourceEmployee, true);
    const double dMachines =
        HeadsOfFirstList(pTask, pFilter, {typeResourceMachine, typeResourceMachineRole}, typeResourceMachine, false);
    return dPersonnel + dMachines;
}

double CLevelQuantitys::EvaluatePlacement(CTask* pTask, qint64 tFrom, qint64 tTo, const CResourceFilter* pFilter)
{
    std::vector<CTask*> tasks;
    GetChainTasks(pTask, tasks);
    if (tasks.size() < 2)
        return FindBestTaskPosition(pTask, tFrom, tTo, *this, pFilter);

    // The room of each member: where it sits with the chain at its earliest and at its
    // latest place.
    pTask->ChangeStartTime(tFrom);
    pTask->AlignNoDelayChain(0);
    std::vector<qint64> starts;
    starts.reserve(tasks.size());
    for (const CTask* pMember : tasks)
        starts.push_back(pMember->m_timeStart);
    pTask->ChangeFinishTime(tTo);
    pTask->AlignNoDelayChain(0);
    std::vector<qint64> finishes;
    finishes.reserve(tasks.size());
    for (const CTask* pMember : tasks)
        finishes.push_back(pMember->m_timeFinish);

    double dBest = dNoScore;
    qint64 timeChosen = tFrom;
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (!HasSelectedAssignment(tasks[i], pFilter))
            continue;
        FindBestTaskPosition(tasks[i], starts[i], finishes[i], *this, pFilter);
        tasks[i]->AlignNoDelayChain(0);
        double dValue = 0.0;
        for (CTask* pMember : tasks) {
            if (!HasSelectedAssignment(pMember, pFilter))
                continue;
            const double dPeak =
                FindBestTaskPosition(pMember, pMember->m_timeStart, pMember->m_timeFinish, *this, pFilter);
            dValue = std::max(dValue, dPeak + GetPersons(pMember, pFilter));
        }
        if (IsLowerScore(dValue, dBest)) {
            dBest = dValue;
            timeChosen = pTask->m_timeStart;
        }
    }
    pTask->ChangeStartTime(timeChosen);
    pTask->AlignNoDelayChain(0);
    return dBest;
}
