// Dynamic redistribution: the employees of one employee role on a task exchange work until
// they finish (forward) or start (backward) together, each on its own calendar.
#include "BaseCalss/resources/Resource.h"

#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceWorkTime.h"
#include "foundation/Logger.h"
#include "foundation/NumberText.h"
#include "foundation/TraceScope.h"
#include "platform/MapPlus.h"

#include <QList>
#include <QSet>

namespace
{

// The visit counter of one redistribution call: how often the pair (low employee, huge
// employee) was met with the same two volumes. Four nested hash maps; each level owns
// the maps below it.
using CMapLowVolume2HugeVolume = CMapPlus<qint64, CMapPlus<qint64, int>*>;
using CMapHugeId2LowVolume = CMapPlus<int, CMapLowVolume2HugeVolume*>;

class CMapTwix : public CMapPlus<int, CMapHugeId2LowVolume*>
{
public:
    CMapTwix() = default;
    ~CMapTwix()
    {
        for (auto& pairLow : *this) {
            for (auto& pairHuge : *pairLow.value) {
                pairHuge.value->RemoveAllDelete();
                delete pairHuge.value;
            }
            delete pairLow.value;
        }
    }

    bool Lookup4D(int nLowId, int nHugeId, qint64 nLowVolume, qint64 nHugeVolume, int& rCount) const
    {
        CMapHugeId2LowVolume* pHugeIds = nullptr;
        CMapLowVolume2HugeVolume* pLowVolumes = nullptr;
        CMapPlus<qint64, int>* pHugeVolumes = nullptr;
        return Lookup(nLowId, pHugeIds) && pHugeIds->Lookup(nHugeId, pLowVolumes) &&
               pLowVolumes->Lookup(nLowVolume, pHugeVolumes) && pHugeVolumes->Lookup(nHugeVolume, rCount);
    }

    void SetAt4D(int nLowId, int nHugeId, qint64 nLowVolume, qint64 nHugeVolume, int nCount)
    {
        CMapHugeId2LowVolume*& pHugeIds = (*this)[nLowId];
        if (!pHugeIds)
            pHugeIds = new CMapHugeId2LowVolume;
        CMapLowVolume2HugeVolume*& pLowVolumes = (*pHugeIds)[nHugeId];
        if (!pLowVolumes)
            pLowVolumes = new CMapLowVolume2HugeVolume;
        CMapPlus<qint64, int>*& pHugeVolumes = (*pLowVolumes)[nLowVolume];
        if (!pHugeVolumes)
            pHugeVolumes = new CMapPlus<qint64, int>;
        pHugeVolumes->SetAt(nHugeVolume, nCount);
    }
};

qint64 RoundSeconds(double dValue)
{
    return qint64(RoundDouble(dValue, 0));
}

// One employee of a role group during the redistribution, with its calendar.
struct SMember {
    CResourceVirtual* pVirtual;
    CCalendar* pCalendar;
    const CPeriods* pDisables;
};

class CRoleBalancer
{
public:
    CRoleBalancer(CMapTwix& twix, qint64 t, int nDirection, qint64 nStep)
        : m_twix(twix), m_t(t), m_bForward(nDirection == 0), m_nStep(nStep)
    {
    }

    // Finish (forward) or start (backward) of a member's work of the given duration.
    qint64 GetTime(const SMember& member, qint64 nDuration) const
    {
        if (m_bForward)
            return WorkFinish(member.pCalendar, member.pDisables, nDuration, m_t, m_nStep, typeTimeAlignRight);
        return WorkStart(member.pCalendar, member.pDisables, nDuration, m_t, m_nStep, typeTimeAlignLeft);
    }
    qint64 GetTime(const SMember& member) const { return GetTime(member, member.pVirtual->GetEmployeeDuration()); }

    // Whether the member's time comes later in the direction of the work (after when
    // forward, before when backward).
    bool IsLater(qint64 tFirst, qint64 tSecond) const { return m_bForward ? tFirst > tSecond : tFirst < tSecond; }

    void Balance(const QList<SMember>& members);

private:
    void Block(QSet<int>& setBlocked, const SMember& low, qint64 nLow0);

    CMapTwix& m_twix;
    qint64 m_t;
    bool m_bForward;
    qint64 m_nStep;
};

void CRoleBalancer::Block(QSet<int>& setBlocked, const SMember& low, qint64 nLow0)
{
    theLogger.Log(6500, u"\t------------- Block %d -------------", low.pVirtual->GetId());
    low.pVirtual->SetVolume(nLow0);
    setBlocked.insert(low.pVirtual->GetId());
}

void CRoleBalancer::Balance(const QList<SMember>& members)
{
    QSet<int> setBlocked;
    QList<qint64> arrTimes(members.size());
    for (int nIteration = 1; nIteration <= 100; ++nIteration) {
        qsizetype nHuge = 0;
        for (qsizetype i = 0; i < members.size(); ++i) {
            arrTimes[i] = GetTime(members[i]);
            if (IsLater(arrTimes[i], arrTimes[nHuge]))
                nHuge = i;
        }
        const SMember& huge = members[nHuge];
        const qint64 tHuge = arrTimes[nHuge];

        qsizetype nLow = -1;
        qint64 nGap = 0;
        for (qsizetype i = 0; i < members.size(); ++i) {
            if (i == nHuge || setBlocked.contains(members[i].pVirtual->GetId()))
                continue;
            const SMember& candidate = members[i];
            const qint64 nCandidateGap =
                m_bForward ? WorkDuration(candidate.pCalendar, candidate.pDisables, arrTimes[i], tHuge)
                           : WorkDuration(candidate.pCalendar, candidate.pDisables, tHuge, arrTimes[i]);
            if (nLow < 0 || nCandidateGap > nGap || (nCandidateGap == nGap && IsLater(arrTimes[nLow], arrTimes[i]))) {
                nLow = i;
                nGap = nCandidateGap;
            }
        }
        if (nLow < 0 || nGap == 0)
            return;
        const SMember& low = members[nLow];
        CResourceVirtual* pLow = low.pVirtual;
        CResourceVirtual* pHuge = huge.pVirtual;

        int nCount = 0;
        if (m_twix.Lookup4D(pLow->GetId(), pHuge->GetId(), pLow->GetVolume(), pHuge->GetVolume(), nCount) &&
            nCount == 2) {
            theLogger.Log(6500, u"\t------------- Lookup4D -------------");
            theLogger.Log(6500, u"\t------------- Block %d -------------", pLow->GetId());
            setBlocked.insert(pLow->GetId());
            continue;
        }
        ++nCount;
        m_twix.SetAt4D(pLow->GetId(), pHuge->GetId(), pLow->GetVolume(), pHuge->GetVolume(), nCount);

        const double dRate = pLow->GetEfficiency() * pLow->GetUtilization();
        qint64 nNextStep = RoundSeconds(dRate * double(nGap) * 0.5);
        if (nNextStep == 0) {
            theLogger.Log(6500, u"\t------------- nNextStep == 0 -------------");
            Block(setBlocked, low, pLow->GetVolume());
            continue;
        }
        if (nNextStep > pHuge->GetVolume()) {
            theLogger.Log(6500, u"\t------------- nNextStep = pVirtualHuge->GetVolume() -------------");
            nNextStep = pHuge->GetVolume();
        }
        const qint64 nLow0 = pLow->GetVolume();
        const qint64 nHuge0 = pHuge->GetVolume();
        pLow->SetVolume(nLow0 + nNextStep);
        const qint64 nDurationLow = RoundUpToStep(pLow->GetEmployeeDuration(), m_nStep);
        qint64 nVolumeTwix = RoundSeconds(dRate * double(nDurationLow));

        // Past the huge member (or a state met twice): take one step of duration back.
        const bool bOvershoot = nCount == 2 || !IsLater(tHuge, GetTime(low, nDurationLow));
        if (bOvershoot) {
            theLogger.Log(6500, u"\t\t------------- nDurationLow\t-= nStepTime -------------");
            if (nDurationLow <= m_nStep) {
                Block(setBlocked, low, nLow0);
                continue;
            }
            nVolumeTwix = RoundSeconds(dRate * double(nDurationLow - m_nStep));
        }
        if (nVolumeTwix < nLow0) {
            theLogger.Log(6500, u"\t------------- nVolumeTwix - nVolumeLow < 0 -------------");
            Block(setBlocked, low, nLow0);
            continue;
        }
        pLow->SetVolume(nVolumeTwix);
        pHuge->SetVolume(nHuge0 + nLow0 - nVolumeTwix);
    }
}

} // namespace

void CResource::GroupEmployeesByRole(CMapRoleVirtuals& mapGroups, CResourceReference* pReference) const
{
    for (CResourceVirtual* pVirtual : m_arrVirtuals[typeResourceEmployee]) {
        const int nRoleId = pReference ? pReference->GetEmployeeRoleId(typeResourceEmployee, pVirtual->GetId()) : -1;
        CResourceVirtuals*& pGroup = mapGroups[nRoleId];
        if (!pGroup)
            pGroup = new CResourceVirtuals;
        pGroup->InsertSorted(pVirtual);
    }
}

void CResource::DeleteRoleGroups(CMapRoleVirtuals& mapGroups)
{
    // The lists only view the record's assignments.
    qDeleteAll(mapGroups);
    mapGroups.clear();
}

static void RedistributeGroupVolumes(CResourceVirtuals& group)
{
    qint64 nVolume = 0;
    double dWeight = 0.0;
    for (const CResourceVirtual* pVirtual : group) {
        nVolume += pVirtual->GetVolume();
        dWeight += pVirtual->GetEfficiency() * pVirtual->GetUtilization();
    }
    // Without any capacity in the role there is nothing to be proportional to.
    if (dWeight == 0.0)
        return;
    const double k = double(nVolume) / dWeight;
    double s = 0.0;
    for (CResourceVirtual* pVirtual : group) {
        s += pVirtual->GetEfficiency() * pVirtual->GetUtilization() * k;
        const qint64 nMemberVolume = RoundSeconds(s);
        pVirtual->SetVolume(nMemberVolume);
        s -= double(nMemberVolume);
    }
}

void CResource::RedistributeRoleVolumes(CResourceReference* pReference)
{
    CMapRoleVirtuals mapGroups;
    GroupEmployeesByRole(mapGroups, pReference);
    for (CResourceVirtuals* pGroup : std::as_const(mapGroups))
        RedistributeGroupVolumes(*pGroup);
    DeleteRoleGroups(mapGroups);
}

void CResource::RedistributionDynamic(CResourceReference* pReference, int nCalendarId, int bPrimary, qint64 t,
                                      int nDirection, qint64 nStep)
{
    CTraceScope trace(u"CResource::RedistributionDynamic", 6000, 7000);
    CMapRoleVirtuals mapGroups;
    GroupEmployeesByRole(mapGroups, pReference);

    QList<QList<SMember>> arrGroups;
    for (CResourceVirtuals* pGroup : std::as_const(mapGroups)) {
        if (pGroup->GetCount() < 2)
            continue;
        QList<SMember> members;
        for (CResourceVirtual* pVirtual : *pGroup) {
            members.append(
                {pVirtual,
                 GetVirtualCalendar(pReference, nCalendarId, bPrimary, typeResourceEmployee, pVirtual->GetId()),
                 &pVirtual->GetCalendarDisables()});
        }
        arrGroups.append(members);
    }

    CMapTwix twix;
    CRoleBalancer balancer(twix, t, nDirection, nStep);
    bool bOptimum = true;
    for (const QList<SMember>& members : std::as_const(arrGroups)) {
        const qint64 tFirst = balancer.GetTime(members.first());
        for (qsizetype i = 1; i < members.size() && bOptimum; ++i)
            bOptimum = balancer.GetTime(members[i]) == tFirst;
        if (!bOptimum)
            break;
    }
    theLogger.Log(6500, u"\tOptimum -> %d", bOptimum ? 1 : 0);
    if (!bOptimum) {
        for (CResourceVirtuals* pGroup : std::as_const(mapGroups))
            RedistributeGroupVolumes(*pGroup);
        for (const QList<SMember>& members : std::as_const(arrGroups))
            balancer.Balance(members);
    }
    DeleteRoleGroups(mapGroups);
}
