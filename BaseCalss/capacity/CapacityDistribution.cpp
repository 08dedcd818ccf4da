#include "BaseCalss/capacity/CapacityDistribution.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/capacity/CurveSum.h"
#include "BaseCalss/capacity/ResourceInfos.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/MapResources.h"
#include "BaseCalss/pool/ProgressPosition.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "foundation/TraceScope.h"
#include "foundation/XmlHelpers.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

namespace
{
bool s_bLookupsEveryStep = false;

qint64 FloorTo(qint64 t, qint64 nStep)
{
    if (nStep <= 0)
        return t;
    const qint64 r = ((t % nStep) + nStep) % nStep;
    return t - r;
}

// What the distribution reads of a member again and again.
struct SMember {
    int nRole = -1;
    int nTeam = -1;
    double dEfficiency = 1.0;
    bool bSelected = false;
};

// Volume of the curve over each step, in one pass (as the caches' step volumes).
std::vector<double> StepVolumes(const CResourceQuantitys& curve, const CSteps& steps)
{
    std::vector<double> arrVolumes(size_t(steps.GetCount()), 0.0);
    StepVolumesOf(curve.GetFirst(), steps.GetData(), steps.GetCount(), arrVolumes.data());
    return arrVolumes;
}

// Per step start the last point of the curve before it, the first point when none lies
// before (null for an empty curve): where an addition over the step starts.
std::vector<CResourceQuantity*> PointIndex(const CResourceQuantitys& curve, const CSteps& steps)
{
    std::vector<CResourceQuantity*> arrIndex(size_t(steps.GetCount()), nullptr);
    CResourceQuantity* pPoint = curve.GetFirst(); // first point after the step start
    for (qsizetype i = 0; i < steps.GetCount(); ++i) {
        const qint64 tStart = steps[i].m_tStart;
        while (pPoint && pPoint->m_nTime <= tStart)
            pPoint = pPoint->m_pNext;
        CResourceQuantity* pIndex = pPoint ? pPoint->m_pPrev : curve.GetLast();
        if (pIndex && pIndex->m_nTime == tStart)
            pIndex = pIndex->m_pPrev;
        arrIndex[size_t(i)] = pIndex ? pIndex : curve.GetFirst();
    }
    return arrIndex;
}

// A member curve of the distribution (numbered in order of first use) and where the
// additions of the current step start on it: the curve's point at the step start, null
// (append) while it has none.
struct SCurveCursor {
    qsizetype nStep = -1;
    CResourceQuantity* pAtStart = nullptr;
    bool bIndexed = false; // the curve existed when the steps were indexed
    CResourceQuantitysCache* pCurve = nullptr;
    int nCurve = -1;
};

// An addition own += k x other over step nStep, from the other's point pOther, to member
// curve nCurve: the step loop only decides them; they are applied later curve by curve.
struct SPendingAdd {
    const CResourceQuantity* pOther;
    double k;
    int nCurve;
    int nStep;
};

// A member that hands capacity to a listed row: its efficiency and its curve in the row.
struct SGiver {
    double g = 1.0;
    int nCurve = -1;
};

// A (row, role) a person can serve, in listing order, with what never changes per step.
struct SListing {
    CResourceInfo* pRow = nullptr;
    int nRole = 0;
    double dRoleEfficiency = 1.0; // of the person in the role (employees), else 1
    bool bAnyTeamAllowed = true;  // the row's group allows the team of one of the members
    double dPriority = 1.0;       // the row's (its project group's; fixed while distributing)
    std::vector<SGiver> givers;   // members of the role whose team the row allows
    // The row's record for the role, once the records are fixed (null: the row has none).
    CResourceCapacity* pRecord = nullptr;
};

// A listed record of the current step.
struct SRecordRef {
    CResourceCapacity* pRecord = nullptr;
    const SListing* pListing = nullptr;
};

// One person (employee block) or machine group during the distribution.
struct SBlock {
    int nId = 0;
    size_t nPosition = 0; // in the distribution's block list
    CResourceQuantitysCache availability;
    CResourceQuantitysCache demand;
    // Step volumes of both curves by step number (moved into the distribution's supply
    // table before the step loop), and the points from which an addition over a step
    // starts (the last point before the step, else the first point).
    std::vector<double> arrAvailability;
    std::vector<double> arrDemand;
    std::vector<CResourceQuantity*> arrAvailabilityIndex;
    std::vector<CResourceQuantity*> arrDemandIndex;
    QList<int> lstMembers;
    std::vector<SListing> arrListings;
    // The records listed for the current step, front first.
    std::vector<SRecordRef> lstRecords;
};

// A task info of a row and the task's interval, for the sweep over the steps.
struct SRowTask {
    const CTaskInfo* pInfo;
    qint64 tStart;
    qint64 tFinish;
};

class CDistribution
{
public:
    explicit CDistribution(const SCapacityDistributionInput& input)
        : m_in(input), m_infos(*input.pInfos), m_filter(*input.pFilter), m_pReference(input.pReference),
          m_nKind(input.pInfos->m_nMemberKind)
    {
    }

    void Run();

private:
    int BlockOf(int nId) const
    {
        const int nStep = m_pReference->m_nStep[m_nKind] > 0 ? m_pReference->m_nStep[m_nKind] : 1;
        return nId - nId % nStep;
    }
    const SMember& MemberOf(int nMember)
    {
        const auto it = m_mapMembers.constFind(nMember);
        if (it != m_mapMembers.constEnd())
            return *it;
        SMember member;
        member.nRole = m_nKind == typeResourceEmployee ? m_pReference->GetEmployeeRoleId(m_nKind, nMember)
                                                       : m_pReference->GetMachineRoleId(m_nKind, nMember);
        member.nTeam = m_pReference->GetTeamId(m_nKind, nMember);
        member.dEfficiency =
            m_nKind == typeResourceEmployee ? m_pReference->GetEmployeeEfficiency(m_nKind, nMember) : 1.0;
        member.bSelected = m_filter.IsSelected(m_nKind, nMember) != 0;
        return *m_mapMembers.insert(nMember, member);
    }
    int RoleOf(int nMember) { return MemberOf(nMember).nRole; }
    int TeamOf(int nMember) { return MemberOf(nMember).nTeam; }
    const QList<CResourceInfo*>& RowsOfRole(int nRole) const
    {
        static const QList<CResourceInfo*> s_empty;
        const auto it = m_mapRoleRows.constFind(nRole);
        return it == m_mapRoleRows.constEnd() ? s_empty : *it;
    }
    void SetProgress(int nPos)
    {
        if (m_in.pProgress)
            m_in.pProgress->SetPos(std::min(nPos, 95));
    }

    void BuildRange();
    void BuildSteps();
    void BuildRowStepVolumes(int nFrom);
    void ListRoles();
    void BuildMembers();
    SBlock* CreateBlock(int nBlock, int nMember);
    void DistributeStep(const CStep& step, size_t nStep);
    void AddDirect(CResourceInfo& row, int nMember, int nRole, double u, double f, const CStep& step, size_t nStep);
    void HandOut(SBlock& block, int n, const CStep& step, size_t nStep);
    SCurveCursor& CursorOf(CResourceQuantitysCache* pCurve);
    // own += k x other over the step from the other's index point: noted, applied by
    // ApplyPendingAdds.
    void AddOverStep(int nCurve, const CResourceQuantity* pOther, double k, size_t nStep)
    {
        if (pOther)
            m_arrPending.push_back({pOther, k, nCurve, int(nStep)});
    }
    // The noted additions, each curve's in the order noted. The step loop never reads the
    // member curves, so applying them later gives the same curves; curve by curve, a curve
    // and its newest points stay in the cache for all of its additions.
    void ApplyPendingAdds();
    void ApplyAdd(SCurveCursor& cursor, const SPendingAdd& add);
    void RebuildPointIndexes();
    void BuildListings();
    void FixRecords();

    const SCapacityDistributionInput& m_in;
    CResourceInfos& m_infos;
    const CResourceFilter& m_filter;
    CResourceReference* m_pReference;
    int m_nKind;
    qint64 m_tFrom = 0;
    qint64 m_tTo = 0;
    int m_nCalendarId = 0;
    std::map<int, std::unique_ptr<SBlock>> m_mapBlocks;
    QHash<int, QList<CResourceInfo*>> m_mapRoleRows;
    QHash<int, SMember> m_mapMembers;
    // Node-based: the cursors keep their addresses.
    std::unordered_map<CResourceQuantitysCache*, SCurveCursor> m_mapCursors;
    std::vector<SCurveCursor*> m_arrCursors; // by curve number
    // The additions noted and not yet applied; their sorting by curve.
    std::vector<SPendingAdd> m_arrPending;
    std::vector<SPendingAdd> m_arrPendingSorted;
    std::vector<qsizetype> m_arrPendingEnd;
    std::vector<SRecordRef> m_arrWork;
    // Per row (by position) its task infos by start, with the position of the sweep and
    // the active ones.
    struct SRowSweep {
        std::vector<SRowTask> all;
        size_t nNext = 0;
        std::vector<SRowTask> active;
    };
    std::vector<SRowSweep> m_arrRowSweeps;
    // After the first step a row holds only its own records, the same ones in every step
    // (the others live for one step): per row (by position) each own record with the curve
    // whose step volume is its demand.
    struct SOwnRecord {
        CResourceCapacity* pRecord;
        const CResourceQuantitysCache* pDemand;
    };
    std::vector<std::vector<SOwnRecord>> m_arrOwnRecords;
    bool m_bRecordsFixed = false;
    // The blocks in id order (as the map), for the per-step passes.
    std::vector<SBlock*> m_arrBlocks;
    // Per step, then per block (its position), the block's availability and demand over the
    // step: what each step reads of every block, side by side.
    struct SSupply {
        double A;
        double D;
    };
    std::vector<SSupply> m_arrSupply;
    const SSupply& SupplyOf(const SBlock& block, size_t nStep) const
    {
        return m_arrSupply[nStep * m_arrBlocks.size() + block.nPosition];
    }
    // What a block's demand is read with: the working filter without resources; per
    // assignment only its member is selected.
    std::unique_ptr<CResourceFilter> m_pDemandFilter;
    // Tasks of the list by the block of their member-kind assignments.
    QHash<int, std::vector<const CTask*>> m_mapBlockTasks;
    CResourceShareds m_shareds;                           // shared resources of the member kind (not owned)
    std::shared_ptr<const std::vector<qint64>> m_pStarts; // the step starts in step order
};

void CDistribution::Run()
{
    CTraceScope scope(u"DistributeCapacity");
    m_nCalendarId = m_in.pPack->GetCalendarId(true);
    BuildRange();
    BuildSteps();
    const CSteps& steps = m_infos.m_steps;
    // The step starts, shared by the rows' step volumes, the member curves' point indexes
    // and the step rates.
    auto pStarts = std::make_shared<std::vector<qint64>>();
    pStarts->reserve(size_t(steps.GetCount()));
    for (const CStep& step : steps)
        pStarts->push_back(step.m_tStart);
    m_pStarts = pStarts;
    const int p = m_in.pProgress ? m_in.pProgress->GetPos() : 0;
    BuildRowStepVolumes(p);
    ListRoles();
    BuildMembers();
    // The member curves that exist now are indexed at every step start (their point
    // indexes are rebuilt from the cursors at the end).
    qsizetype nRows = 0;
    for (CResourceInfo* pInfo : m_infos) {
        for (auto& entry : pInfo->m_mapMemberQuantitys)
            CursorOf(entry.value).bIndexed = true;
        ++nRows;
        SetProgress(p + int((qint64((95 - p) / 10) * nRows) / std::max<qsizetype>(1, m_infos.GetSize())));
    }
    BuildListings();
    // Task infos of every row by start.
    m_arrRowSweeps.resize(size_t(m_infos.GetSize()));
    for (qsizetype nRow = 0; nRow < m_infos.GetSize(); ++nRow) {
        const CResourceInfo* pInfo = m_infos[nRow];
        std::vector<SRowTask>& list = m_arrRowSweeps[size_t(nRow)].all;
        for (const CTaskInfo* pTaskInfo : pInfo->m_taskInfos) {
            if (pTaskInfo->m_pTask)
                list.push_back({pTaskInfo, pTaskInfo->m_pTask->GetStartTime(), pTaskInfo->m_pTask->GetFinishTime()});
        }
        std::stable_sort(list.begin(), list.end(),
                         [](const SRowTask& a, const SRowTask& b) { return a.tStart < b.tStart; });
    }
    for (auto& entry : m_mapBlocks) {
        entry.second->nPosition = m_arrBlocks.size();
        m_arrBlocks.push_back(entry.second.get());
    }
    m_arrSupply.resize(size_t(steps.GetCount()) * m_arrBlocks.size());
    for (SBlock* pBlock : m_arrBlocks) {
        for (size_t i = 0; i < size_t(steps.GetCount()); ++i)
            m_arrSupply[i * m_arrBlocks.size() + pBlock->nPosition] = {pBlock->arrAvailability[i],
                                                                       pBlock->arrDemand[i]};
        std::vector<double>().swap(pBlock->arrAvailability);
        std::vector<double>().swap(pBlock->arrDemand);
    }
    const int pLoop = m_in.pProgress ? m_in.pProgress->GetPos() : 0;
    const qint64 tFirst = steps.IsEmpty() ? 0 : steps[0].m_tStart;
    const qint64 nSpan = steps.IsEmpty() ? 1
                                         : std::max<qint64>(1, steps[steps.GetCount() - 1].m_tStart +
                                                                   steps[steps.GetCount() - 1].m_nLength - tFirst);
    for (qsizetype i = 0; i < steps.GetCount(); ++i) {
        const CStep& step = steps[i];
        DistributeStep(step, size_t(i));
        // Applied in batches of some 4 M additions (about 100 MB with their sorting): a
        // curve gets dozens of additions per batch at the largest views.
        if (m_arrPending.size() >= (size_t(1) << 22))
            ApplyPendingAdds();
        SetProgress(pLoop + int(double(95 - pLoop) * double(step.m_tStart + step.m_nLength - tFirst) / double(nSpan)));
    }
    ApplyPendingAdds();
    // The records live for one step; the last step's go now.
    if (!steps.IsEmpty()) {
        for (CResourceInfo* pRow : m_infos)
            pRow->m_mapCapacitys.RemoveAllDelete();
    }
    RebuildPointIndexes();
    // 8. Step rates for the queries, filled when a curve's rates are first read.
    m_infos.m_mapBlockQuantitys.SetStepRateStarts(pStarts);
    for (CResourceInfo* pInfo : m_infos)
        pInfo->m_mapMemberQuantitys.SetStepRateStarts(pStarts);
    m_shareds.RemoveAll();
}

void CDistribution::BuildRange()
{
    const qint64 nStep = m_in.nStepTime > 0 ? m_in.nStepTime : 3600;
    if (m_in.tFrom != 0 && m_in.tTo != 0) {
        m_tFrom = FloorTo(m_in.tFrom, nStep);
        m_tTo = m_in.tTo;
    } else {
        m_tFrom = FloorTo(m_in.pPack->GetStartTime(), nStep);
        m_tTo = m_in.pPack->GetLastFinishTime();
    }
    m_tTo = FloorTo(m_tTo, nStep);
    for (const CResourceInfo* pInfo : m_infos) {
        if (const CResourceQuantity* pLast = pInfo->m_quantitysDemand.GetLast())
            m_tTo = std::max(m_tTo, pLast->m_nTime);
    }
}

void CDistribution::BuildSteps()
{
    CCurveSum sum;
    for (const CResourceInfo* pInfo : m_infos) {
        CResourceQuantitys copy;
        copy.Add(pInfo->m_quantitysDemand);
        sum.Add(copy);
    }
    for (const CXmlNode& node : m_pReference->GetNodeList(QStringLiteral("calendars/calendar"))) {
        const int nId = GetAttributIntXML(node, u"id", 0);
        CCalendar* pCalendar = m_pReference->GetCalendar(nId, 1, 6, 0);
        if (!pCalendar)
            continue;
        CResourceQuantitys work;
        const qint64 tStart = pCalendar->GetStartTime(nullptr, m_tFrom);
        const qint64 tFinish = pCalendar->GetFinishTime(nullptr, m_tTo);
        if (tStart < tFinish)
            pCalendar->GetQuantitys(nullptr, nullptr, work, tStart, tFinish, 1.0);
        sum.Add(work);
    }
    CResourceQuantitys total;
    sum.AddInto(total);
    m_infos.m_steps.RemoveAll();
    for (const CResourceQuantity* p = total.GetFirst(); p && p->m_pNext; p = p->m_pNext)
        m_infos.m_steps.Add(p->m_nTime, p->m_pNext->m_nTime - p->m_nTime);
}

void CDistribution::BuildRowStepVolumes(int nFrom)
{
    const CSteps& steps = m_infos.m_steps;
    qsizetype nDone = 0;
    for (CResourceInfo* pInfo : m_infos) {
        for (CResourceQuantitysCache* pCurve :
             {&pInfo->m_quantitysDemand, &pInfo->m_quantitysAssignedCount, &pInfo->m_quantitysAssignedUnits}) {
            pCurve->BuildStepVolumes(steps.GetData(), steps.GetCount(), m_pStarts);
        }
        if (m_in.bGrouping) {
            for (auto& entry : pInfo->m_mapGroupedQuantitys) {
                entry.value->BuildStepVolumes(steps.GetData(), steps.GetCount(), m_pStarts);
            }
        }
        ++nDone;
        SetProgress(nFrom + int((qint64((95 - nFrom) / 30) * nDone) / std::max<qsizetype>(1, m_infos.GetSize())));
    }
}

void CDistribution::ListRoles()
{
    const int nRowKind = m_infos.m_nRowKind;
    const int nStep =
        nRowKind >= 0 && nRowKind < 6 && m_pReference->m_nStep[nRowKind] > 0 ? m_pReference->m_nStep[nRowKind] : 1;
    for (CResourceInfo* pInfo : m_infos) {
        if (!m_in.bGrouping) {
            m_mapRoleRows[pInfo->m_nResourceId].append(pInfo);
            continue;
        }
        const int nBlock = pInfo->m_nResourceId - pInfo->m_nResourceId % nStep;
        for (const auto& entry : m_filter.GetMapResources(nRowKind)) {
            if (entry.value != 0 && entry.key - entry.key % nStep == nBlock)
                m_mapRoleRows[entry.key].append(pInfo);
        }
    }
}

SBlock* CDistribution::CreateBlock(int nBlock, int nMember)
{
    auto pBlock = std::make_unique<SBlock>();
    pBlock->nId = nBlock;
    m_pReference->GetResourceAvailability(pBlock->availability, m_nCalendarId, m_nKind, nMember, m_tFrom, m_tTo);
    // The demand of every member-kind assignment of the block, one resource at a time.
    if (!m_pDemandFilter) {
        m_pDemandFilter = std::make_unique<CResourceFilter>();
        *m_pDemandFilter = m_filter;
        for (int k = 0; k < 6; ++k)
            m_pDemandFilter->GetMapResources(k).RemoveAll();
    }
    CResourceFilter& filter = *m_pDemandFilter;
    const STimeWindow window{m_in.tFrom, m_in.tTo};
    CCurveSum sum;
    for (const CTask* pTask : m_mapBlockTasks.value(nBlock)) {
        for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(m_nKind)) {
            if (BlockOf(pVirtual->GetId()) != nBlock)
                continue;
            filter.GetMapResources(m_nKind).RemoveAll();
            filter.GetMapResources(m_nKind)[pVirtual->GetId()] = 1;
            filter.SetDirty();
            auto pDemand = std::make_unique<CResourceQuantitys>();
            pTask->GetQuantitys(*pDemand, &filter, window.IsSet() ? &window : nullptr, 1.0, 1);
            sum.Add(std::move(pDemand));
        }
    }
    if (m_nKind == typeResourceMachine) {
        for (const CResourceShared* pShared : m_shareds) {
            if (BlockOf(pShared->GetId()) != nBlock)
                continue;
            CResourceQuantitys demand;
            pShared->GetQuantitys(m_nKind, demand, 0, 0);
            sum.Add(demand);
        }
    }
    sum.AddInto(pBlock->demand);
    const CSteps& steps = m_infos.m_steps;
    pBlock->arrAvailability = StepVolumes(pBlock->availability, steps);
    pBlock->arrDemand = StepVolumes(pBlock->demand, steps);
    pBlock->arrAvailabilityIndex = PointIndex(pBlock->availability, steps);
    pBlock->arrDemandIndex = PointIndex(pBlock->demand, steps);
    SBlock* pResult = pBlock.get();
    m_mapBlocks[nBlock] = std::move(pBlock);
    return pResult;
}

void CDistribution::BuildMembers()
{
    m_in.pPack->GetAllResourceShareds(m_shareds, m_nKind);
    for (const CTask* pTask : *m_in.pTasks) {
        QSet<int> setBlocks;
        for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(m_nKind))
            setBlocks.insert(BlockOf(pVirtual->GetId()));
        for (const int nBlock : setBlocks)
            m_mapBlockTasks[nBlock].push_back(pTask);
    }
    CMapResources members;
    members.Copy(m_filter.GetMapResources(m_nKind));
    const int nMode = m_in.pLayout ? m_in.pLayout->m_arrSortItem[m_nKind] : 0;
    members.SortItems(nMode, m_pReference, m_nKind);
    QList<int> lstIds;
    for (qsizetype i = 0; i < members.m_arraySort.GetSize(); ++i)
        lstIds.append(int(members.m_arraySort[i].m_nId));
    if (nMode != 0 && nMode != 1 && nMode != 2 && nMode != 6)
        std::sort(lstIds.begin(), lstIds.end()); // no order asked: by id
    const int p = m_in.pProgress ? m_in.pProgress->GetPos() : 0;
    qsizetype nDone = 0;
    for (const int e : lstIds) {
        ++nDone;
        if (!MemberOf(e).bSelected)
            continue;
        const int b = BlockOf(e);
        const auto it = m_mapBlocks.find(b);
        SBlock* pBlock = it == m_mapBlocks.end() ? CreateBlock(b, e) : it->second.get();
        pBlock->lstMembers.append(e);
        const int nTeam = TeamOf(e);
        for (CResourceInfo* pRow : RowsOfRole(RoleOf(e))) {
            if (!pRow->IsTeamAllowed(nTeam) || pRow->m_arrMembers.contains(e))
                continue;
            pRow->m_arrMembers.append(e);
            pRow->m_mapMemberQuantitys.Get(e);
        }
        SetProgress(p + int((qint64(95 - p) / 30 * nDone) / std::max<qsizetype>(1, lstIds.size())));
    }
}

void CDistribution::AddDirect(CResourceInfo& row, int nMember, int nRole, double u, double f, const CStep& step,
                              size_t nStep)
{
    const auto it = m_mapBlocks.find(BlockOf(nMember));
    if (it == m_mapBlocks.end())
        return;
    SBlock& block = *it->second;
    const double a = SupplyOf(block, nStep).A;
    const double q = block.demand.GetPeak(step.m_tStart, step.m_tStart + step.m_nLength);
    if (q > 0) {
        if (!row.m_arrMembers.contains(nMember))
            row.m_arrMembers.append(nMember);
        AddOverStep(CursorOf(row.m_mapMemberQuantitys.Get(nMember)).nCurve, block.arrDemandIndex[nStep], u / q * f,
                    nStep);
    }
    row.m_mapCapacitys.Get(nRole)->AddCapacity(u * a * f);
}

void CDistribution::DistributeStep(const CStep& step, size_t nStep)
{
    const qint64 s = step.m_tStart;
    const qint64 tEnd = s + step.m_nLength;
    QSet<const CResourceShared*> setCounted;
    // b. Row demand.
    for (qsizetype nRow = 0; m_bRecordsFixed && nRow < m_infos.GetSize(); ++nRow) {
        for (const SOwnRecord& own : m_arrOwnRecords[size_t(nRow)])
            own.pRecord->m_dDemand += own.pDemand->GetStepVolumeAt(qsizetype(nStep), s);
    }
    for (CResourceInfo* pRow : m_infos) {
        if (m_bRecordsFixed)
            break;
        if (!m_in.bGrouping) {
            pRow->m_mapCapacitys.Get(pRow->m_nResourceId)->m_dDemand +=
                pRow->m_quantitysDemand.GetStepVolumeAt(qsizetype(nStep), s);
            continue;
        }
        for (auto& entry : pRow->m_mapGroupedQuantitys)
            pRow->m_mapCapacitys.Get(entry.key)->m_dDemand += entry.value->GetStepVolumeAt(qsizetype(nStep), s);
    }
    // c. Listing.
    std::vector<SBlock*> listed;
    for (SBlock* pBlock : m_arrBlocks) {
        SBlock& block = *pBlock;
        const double A = SupplyOf(block, nStep).A;
        const double D = SupplyOf(block, nStep).D;
        if (!(A > 0 || D > 0))
            continue;
        for (const SListing& listing : block.arrListings) {
            if (CResourceCapacity* pRecord =
                    m_bRecordsFixed ? listing.pRecord : listing.pRow->m_mapCapacitys.Find(listing.nRole))
                block.lstRecords.push_back({pRecord, &listing});
        }
        for (const SRecordRef& item : block.lstRecords)
            item.pRecord->m_dOffered = std::max(A - D, 0.0);
        listed.push_back(&block);
    }
    // d. Direct contributions along the tasks.
    for (qsizetype nRow = 0; nRow < m_infos.GetSize(); ++nRow) {
        CResourceInfo* pRow = m_infos[nRow];
        SRowSweep& sweep = m_arrRowSweeps[size_t(nRow)];
        const std::vector<SRowTask>& all = sweep.all;
        size_t& nNext = sweep.nNext;
        std::vector<SRowTask>& active = sweep.active;
        while (nNext < all.size() && all[nNext].tStart < tEnd)
            active.push_back(all[nNext++]);
        active.erase(std::remove_if(active.begin(), active.end(), [s](const SRowTask& t) { return t.tFinish <= s; }),
                     active.end());
        for (const SRowTask& item : active) {
            if (!(item.tStart < tEnd && s < item.tFinish))
                continue;
            const CTask* pTask = item.pInfo->m_pTask;
            const int nRole = item.pInfo->m_nResourceId;
            for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(m_nKind)) {
                const int e = pVirtual->GetId();
                const SMember& member = MemberOf(e);
                if (member.nRole != nRole || !member.bSelected)
                    continue;
                const bool bEmployee = m_nKind == typeResourceEmployee;
                const double u = pVirtual->GetUtilization() + (bEmployee ? pVirtual->GetUtilizationAdd() : 0.0);
                const double f = bEmployee ? pVirtual->GetEfficiency() : 1.0;
                AddDirect(*pRow, e, nRole, u, f, step, nStep);
            }
            for (const CPack* pPack = pTask->m_pParent; pPack; pPack = pPack->m_pParent) {
                for (const CResourceShared* pShared : pPack->GetResourceShareds(m_nKind)) {
                    if (setCounted.contains(pShared) || !pShared->ContainsTask(pTask) ||
                        RoleOf(pShared->GetId()) != nRole)
                        continue;
                    setCounted.insert(pShared);
                    const double u = m_nKind == typeResourceMachine ? pShared->GetUtilization() : 0.0;
                    AddDirect(*pRow, pShared->GetId(), nRole, u, 1.0, step, nStep);
                }
            }
        }
    }
    // e. Hand-out, persons that can serve fewer records first.
    std::map<int, std::vector<SBlock*>> rounds;
    for (SBlock* pBlock : listed) {
        if (!pBlock->lstRecords.empty())
            rounds[int(pBlock->lstRecords.size())].push_back(pBlock);
    }
    for (auto& round : rounds) {
        for (SBlock* pBlock : round.second)
            HandOut(*pBlock, round.first, step, nStep);
    }
    // f. The records live for one step: the rows' own records (step b makes them again in
    // every step) start the next step zeroed, the others go.
    std::vector<int> arrGone;
    for (qsizetype nRow = 0; nRow < m_infos.GetSize(); ++nRow) {
        CResourceInfo* pRow = m_infos[nRow];
        if (m_bRecordsFixed && pRow->m_mapCapacitys.GetCount() == qsizetype(m_arrOwnRecords[size_t(nRow)].size())) {
            // Only the own records: zeroed in place.
            for (const SOwnRecord& own : m_arrOwnRecords[size_t(nRow)])
                *own.pRecord = CResourceCapacity(own.pRecord->m_nRoleId);
            continue;
        }
        arrGone.clear();
        for (auto& entry : pRow->m_mapCapacitys) {
            const bool bOwn = m_in.bGrouping ? pRow->m_mapGroupedQuantitys.Find(entry.key) != nullptr
                                             : entry.key == pRow->m_nResourceId;
            if (bOwn) {
                *entry.value = CResourceCapacity(entry.key);
            } else {
                delete entry.value;
                arrGone.push_back(entry.key);
            }
        }
        for (const int nKey : arrGone)
            pRow->m_mapCapacitys.RemoveKey(nKey);
    }
    for (SBlock* pBlock : listed)
        pBlock->lstRecords.clear();
    if (!m_bRecordsFixed && !s_bLookupsEveryStep)
        FixRecords();
}

// After the first step's cleanup every row holds exactly its own records, which later steps
// zero in place: their addresses are kept for the row demand, the listing and the cleanup.
void CDistribution::FixRecords()
{
    m_arrOwnRecords.assign(size_t(m_infos.GetSize()), {});
    for (qsizetype nRow = 0; nRow < m_infos.GetSize(); ++nRow) {
        CResourceInfo* pRow = m_infos[nRow];
        std::vector<SOwnRecord>& own = m_arrOwnRecords[size_t(nRow)];
        if (!m_in.bGrouping) {
            own.push_back({pRow->m_mapCapacitys.Find(pRow->m_nResourceId), &pRow->m_quantitysDemand});
        } else {
            for (auto& entry : pRow->m_mapGroupedQuantitys)
                own.push_back({pRow->m_mapCapacitys.Find(entry.key), entry.value});
        }
    }
    for (SBlock* pBlock : m_arrBlocks) {
        for (SListing& listing : pBlock->arrListings)
            listing.pRecord = listing.pRow->m_mapCapacitys.Find(listing.nRole);
    }
    m_bRecordsFixed = true;
}

SCurveCursor& CDistribution::CursorOf(CResourceQuantitysCache* pCurve)
{
    SCurveCursor& cursor = m_mapCursors[pCurve];
    if (cursor.nCurve < 0) {
        cursor.nCurve = int(m_arrCursors.size());
        cursor.pCurve = pCurve;
        m_arrCursors.push_back(&cursor);
    }
    return cursor;
}

void CDistribution::ApplyPendingAdds()
{
    // A stable counting sort by curve.
    m_arrPendingEnd.assign(m_arrCursors.size(), 0);
    for (const SPendingAdd& add : m_arrPending)
        ++m_arrPendingEnd[size_t(add.nCurve)];
    qsizetype nStart = 0;
    for (qsizetype& nEnd : m_arrPendingEnd) {
        const qsizetype nCount = nEnd;
        nEnd = nStart;
        nStart += nCount;
    }
    m_arrPendingSorted.resize(m_arrPending.size());
    for (const SPendingAdd& add : m_arrPending)
        m_arrPendingSorted[size_t(m_arrPendingEnd[size_t(add.nCurve)]++)] = add;
    nStart = 0;
    for (size_t nCurve = 0; nCurve < m_arrCursors.size(); ++nCurve) {
        for (qsizetype i = nStart; i < m_arrPendingEnd[nCurve]; ++i)
            ApplyAdd(*m_arrCursors[nCurve], m_arrPendingSorted[size_t(i)]);
        nStart = m_arrPendingEnd[nCurve];
    }
    m_arrPending.clear();
}

void CDistribution::ApplyAdd(SCurveCursor& cursor, const SPendingAdd& add)
{
    CResourceQuantitysCache& own = *cursor.pCurve;
    const CStep& step = m_infos.m_steps[add.nStep];
    const qint64 s = step.m_tStart;
    if (cursor.nStep != add.nStep) {
        // Additions run in step order: no point lies after the step start yet.
        cursor.nStep = add.nStep;
        cursor.pAtStart = own.GetLast() && own.GetLast()->m_nTime == s ? own.GetLast() : nullptr;
    }
    own.Add(cursor.pAtStart, add.pOther, add.k, s, s + step.m_nLength);
    if (!cursor.pAtStart) {
        CResourceQuantity* pPoint = own.GetLast();
        while (pPoint && pPoint->m_nTime > s)
            pPoint = pPoint->m_pPrev;
        cursor.pAtStart = pPoint && pPoint->m_nTime == s ? pPoint : nullptr;
    }
}

// What step-wise additions leave in a member curve's point index: every step start of a
// curve indexed before the loop (null while no point lies there) and every point's time,
// the step starts first in step order, then the other point times in point order. Each
// key is inserted once, with the last point at its time. Kept as that rule: a map entry per
// step and curve would cost more than the curves.
void CDistribution::RebuildPointIndexes()
{
    const CSteps& steps = m_infos.m_steps;
    const int nTable = int(std::max<qsizetype>(17, std::min<qsizetype>(steps.GetCount(), 1 << 24)));
    for (CResourceInfo* pInfo : m_infos) {
        for (auto& entry : pInfo->m_mapMemberQuantitys) {
            CResourceQuantitysCache* pCurve = entry.value;
            const auto it = m_mapCursors.find(pCurve);
            const bool bIndexed = it != m_mapCursors.end() && it->second.bIndexed;
            if (bIndexed)
                pCurve->SetPointIndexByRule(m_pStarts, nTable);
            else
                pCurve->SetPointIndexByRule(nullptr, std::max(17, pCurve->GetCount()));
        }
    }
}

// The (row, role) pairs each person can serve, in the order the listing of a step puts
// them (each new pair at the front), with their givers: fixed for the whole distribution.
void CDistribution::BuildListings()
{
    const bool bEmployee = m_nKind == typeResourceEmployee;
    for (auto& entry : m_mapBlocks) {
        SBlock& block = *entry.second;
        std::vector<SListing> arrOrder;
        for (const int e : block.lstMembers) {
            const SMember& member = MemberOf(e);
            if (!member.bSelected)
                continue;
            for (CResourceInfo* pRow : RowsOfRole(member.nRole)) {
                if (!pRow->IsTeamAllowed(member.nTeam))
                    continue;
                const bool bSeen = std::any_of(arrOrder.begin(), arrOrder.end(), [&](const SListing& l) {
                    return l.pRow == pRow && l.nRole == member.nRole;
                });
                if (bSeen)
                    continue;
                SListing listing;
                listing.pRow = pRow;
                listing.nRole = member.nRole;
                listing.dRoleEfficiency =
                    bEmployee ? m_pReference->GetEmployeeRoleEfficiency(block.nId, member.nRole) : 1.0;
                listing.bAnyTeamAllowed = pRow->IsAnyTeamAllowed(m_pReference, m_nKind, block.lstMembers);
                listing.dPriority = pRow->GetPriority();
                for (const int nGiver : block.lstMembers) {
                    const SMember& giver = MemberOf(nGiver);
                    if (giver.nRole != member.nRole || !pRow->IsTeamAllowed(giver.nTeam))
                        continue;
                    if (!pRow->m_arrMembers.contains(nGiver))
                        pRow->m_arrMembers.append(nGiver);
                    CResourceQuantitysCache* pCurve = pRow->m_mapMemberQuantitys.Get(nGiver);
                    listing.givers.push_back({giver.dEfficiency, CursorOf(pCurve).nCurve});
                }
                arrOrder.push_back(std::move(listing));
            }
        }
        block.arrListings.assign(std::make_move_iterator(arrOrder.rbegin()), std::make_move_iterator(arrOrder.rend()));
    }
}

void CDistribution::HandOut(SBlock& block, int n, const CStep& step, size_t nStep)
{
    const double A = SupplyOf(block, nStep).A;
    double D = SupplyOf(block, nStep).D;
    std::vector<SRecordRef>& R = m_arrWork;
    R = block.lstRecords;
    for (const SRecordRef& item : R)
        item.pRecord->m_dOffered -= item.pListing->dRoleEfficiency * (A - D) / n;
    bool bAgain = true;
    while (bAgain && A > D && !R.empty()) {
        bAgain = false;
        // a. Choice: the highest priority among records still short, then the largest need.
        qsizetype nChosen = -1;
        double dBestPriority = 0.0;
        double dBestNeed = 0.0;
        for (size_t i = 0; i < R.size(); ++i) {
            const CResourceCapacity* pRecord = R[i].pRecord;
            if (!(pRecord->m_dDemand > 0))
                continue;
            const double P = pRecord->m_dDemand > pRecord->m_dOffered && R[i].pListing->bAnyTeamAllowed
                                 ? R[i].pListing->dPriority
                                 : 0.0;
            const double dDenominator = A + pRecord->m_dOffered;
            const double dNeed = dDenominator != 0.0 ? pRecord->m_dDemand / dDenominator : 0.0;
            if (nChosen < 0 || P > dBestPriority || (P == dBestPriority && dNeed > dBestNeed)) {
                nChosen = qsizetype(i);
                dBestPriority = P;
                dBestNeed = dNeed;
            }
        }
        // b. The amount: the chosen record's unmet demand when it is smaller and others wait.
        double F = A - D;
        if (nChosen >= 0) {
            const CResourceCapacity* pChosen = R[size_t(nChosen)].pRecord;
            const double m = pChosen->m_dDemand - pChosen->m_dCapacity;
            bool bOtherShort = false;
            for (size_t i = 0; i < R.size(); ++i) {
                if (qsizetype(i) != nChosen && R[i].pRecord->m_dDemand > R[i].pRecord->m_dOffered)
                    bOtherShort = true;
            }
            if (m > 0 && m < F && bOtherShort) {
                F = m;
                D += m;
                bAgain = true;
            }
        }
        // c-d. Receivers: the members of the record's role whose team the row allows.
        const auto give = [&](const SRecordRef& item, double dShare) {
            for (const SGiver& giver : item.pListing->givers) {
                item.pRecord->AddCapacity(dShare * F);
                if (A != 0.0)
                    AddOverStep(giver.nCurve, block.arrAvailabilityIndex[nStep], F / A * dShare * giver.g, nStep);
            }
        };
        if (nChosen >= 0) {
            give(R[size_t(nChosen)], 1.0);
            R.erase(R.begin() + nChosen);
        } else {
            for (const SRecordRef& item : R)
                give(item, 1.0 / n);
        }
    }
}
} // namespace

void DistributeCapacity(const SCapacityDistributionInput& input)
{
    if (!input.pInfos || !input.pFilter || !input.pTasks || !input.pReference || !input.pPack)
        return;
    const int nKind = input.pInfos->m_nMemberKind;
    if (nKind != typeResourceEmployee && nKind != typeResourceMachine)
        return;
    CDistribution distribution(input);
    distribution.Run();
}

void SetCapacityDistributionLookups(bool bEveryStep)
{
    s_bLookupsEveryStep = bEveryStep;
}
