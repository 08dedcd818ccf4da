// Resource levelling. For each resource of the list: repeat cycles of a forward and a
// backward pass (mode 1: tasks already placed or held keep their place), a load curve built
// from every task (held tasks at their place, movable ones spread over their float), the
// choice of the most constrained movable task and its placement where the levelled load
// peaks lowest; the task is then held (build mark 3). Each cycle places one task, so a
// resource takes at most as many cycles as the pack has tasks.
#include "BaseCalss/capacity/BuildOptimization.h"
#include "BaseCalss/capacity/LevelQuantitys.h"
#include "BaseCalss/capacity/ResourcePrioritys.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskMoveMemo.h"
#include "BaseCalss/model/Tasks.h"
#include "BaseCalss/pool/ProgressCancel.h"
#include "BaseCalss/pool/ProgressPosition.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/resources/ResourceVirtuals.h"
#include "BaseCalss/schedule/RepeatedPasses.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "foundation/DateTimeText.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceScope.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace
{
constexpr double dWeightOthers = 0.1;
constexpr double dWeightLevelled = 1.0;
constexpr double dTolerance = 1.3;
// Thresholds of the settings record that no setting loads.
constexpr double dVolumeRatio = 0.0;
constexpr double dDurationRatio = 0.0;
constexpr qint64 timeNoLimit = INT64_MAX;
// The cycles report up to 1 + this percent; the placement after them the rest up to 99.
constexpr int nProgressCycles = 65;

// A resource as the tasks' assignments name it: the pool it is looked up in, kind and id.
using CResourceUse = std::tuple<CResourceReference*, int, int>;

// Whether the resource passes the filter (itself, or an employee or machine through its
// selected role or team); an assignment passes when its resource does.
bool PassesFilter(const CResourceUse& use, const CResourceFilter& filter)
{
    const auto& [pReference, nKind, nId] = use;
    return pReference ? filter.IsResourceInFilter(pReference, nKind, nId)
                      : filter.HasSelection(nKind) && filter.IsSelected(nKind, nId);
}

// The resources of the task's assignments that levelling may look at (all but materials).
template <class Visit> void ForEachResourceUse(const CTask* pTask, Visit visit)
{
    CResourceReference* pReference = pTask->GetReference();
    for (int nKind = typeResourceEmployeeRole; nKind <= typeResourceMachine; ++nKind) {
        if (nKind == typeResourceMaterial)
            continue;
        for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(nKind))
            visit(CResourceUse{pReference, nKind, pVirtual->GetId()});
    }
}

// What decides the choice of the next task to place.
struct SCandidate {
    CTask* pTask = nullptr;
    bool bNoDelay = false;
    double dPathWeight = 0.0; // 2 x min(forward, backward) chain duration weight
    qint64 nFloat = 0;
    qint64 nVolumeLevelled = 0;
    qint64 nVolumeOthers = 0;
};

SLevelStatistics g_levelStatistics;

// The frames that hold the placement after the cycles no more, for its time: when the user
// agreed to move the project's finish, the levelled pack's finish and the fixed finishes of
// the groups whose tasks already end after them (frames the plan overran before levelling)
// lie far out, so the project ends as late as the load needs; the groups the plan keeps
// inside their frames keep them. Their finishes come back at the end of the scope.
class COpenFrames
{
public:
    COpenFrames(CPack* pPack, const std::vector<CTask*>& tasks)
    {
        if (!pPack)
            return;
        std::set<CShape*> frames{pPack};
        for (const CTask* pTask : tasks) {
            for (CPack* pParent = pTask->m_pParent; pParent && pParent != pPack; pParent = pParent->m_pParent) {
                if (pParent->m_bFixTime && pTask->m_timeFinish > pParent->m_timeFinish)
                    frames.insert(pParent);
            }
        }
        for (CShape* pFrame : frames) {
            m_finishes.emplace_back(pFrame, pFrame->m_timeFinish);
            pFrame->m_timeFinish = timeFrameOpen;
        }
    }
    ~COpenFrames()
    {
        for (const auto& [pFrame, timeFinish] : m_finishes)
            pFrame->m_timeFinish = timeFinish;
    }
    COpenFrames(const COpenFrames&) = delete;
    COpenFrames& operator=(const COpenFrames&) = delete;

private:
    // 1 January 3000.
    static constexpr qint64 timeFrameOpen = 32503680000;
    std::vector<std::pair<CShape*, qint64>> m_finishes;
};

// Whether the challenger replaces the current choice.
bool IsBetter(const SCandidate& challenger, const SCandidate& current)
{
    if (challenger.dPathWeight != current.dPathWeight)
        return challenger.dPathWeight > current.dPathWeight;
    if (challenger.nFloat != current.nFloat)
        return challenger.nFloat < current.nFloat;
    if (challenger.nVolumeLevelled != current.nVolumeLevelled)
        return challenger.nVolumeLevelled > current.nVolumeLevelled;
    if (challenger.nVolumeOthers != current.nVolumeOthers)
        return challenger.nVolumeOthers > current.nVolumeOthers;
    return challenger.pTask->m_nId < current.pTask->m_nId;
}

// The latest finish of the pack's tasks carried out one after another: the horizon of the
// placements. The sequential pass moves the tasks, and they go back to their places: the
// cycles re-place only what they level, so a task that nothing levels (every task, when no
// resource is levelled) would keep its sequential place.
qint64 SequentialFinish(CPack* pPack, qint64 timeStatus)
{
    CTasks listTasks;
    CPack* pRoot = pPack->GetRootPack();
    (pRoot ? pRoot : pPack)->GetAllTasks(listTasks);
    std::vector<std::tuple<CTask*, qint64, qint64>> places;
    places.reserve(size_t(listTasks.GetCount()));
    for (CTask* pTask : listTasks)
        places.emplace_back(pTask, pTask->m_timeStart, pTask->m_timeFinish);
    const qint64 timeFinish = BuildFinishTime(pPack, timeStatus);
    for (const auto& [pTask, timeStart, timeTaskFinish] : places) {
        if (pTask->m_timeStart == timeStart && pTask->m_timeFinish == timeTaskFinish)
            continue;
        // The move back lays the record out again; the dates are then the ones kept, also a
        // start in non-working time (a fixed task's, as entered), which the move would take on
        // to the next working time.
        pTask->ChangeStartTime(timeStart);
        pTask->m_timeStart = timeStart;
        pTask->m_timeFinish = timeTaskFinish;
    }
    return timeFinish;
}

// The candidates best first: IsBetter is a strict total order (ties end at the id), so the
// first of the set is the choice a walk over every candidate makes.
struct SBetterFirst {
    bool operator()(const SCandidate& a, const SCandidate& b) const { return IsBetter(a, b); }
};

class CLevelRun
{
public:
    CLevelRun(CProgressPosition* pProgress, CPack* pPack, const CResourcePrioritys& list, qint64 timeStatus,
              const CLevelCycleObserver& observer, ELevelPasses ePasses)
        : m_pProgress(pProgress), m_pPack(pPack), m_list(list), m_timeStatus(timeStatus), m_observer(observer),
          m_ePasses(ePasses), m_passes(pPack)
    {
    }

    ELevelResult Run(std::vector<SLevelOverload>* pOverloads);

private:
    void Report(int nPos)
    {
        if (m_pProgress)
            m_pProgress->SetPos(nPos);
    }
    bool IsCancelled() const
    {
        const auto* pCancel = dynamic_cast<const CProgressCancel*>(m_pProgress);
        return pCancel && pCancel->IsCancelled();
    }
    bool AskExtension(qint64 timeEnd) const;
    void BuildFilters(const CResourcePriority& entry);
    // After the cycles: places again what still overloads a levelled resource, and names
    // what stays overloaded.
    void Repair(qint64 timeEnd, std::vector<SLevelOverload>* pOverloads);
    // False when the user cancelled.
    bool LevelEntry(qsizetype nEntry);
    // One cycle; false when no candidate was left.
    bool Cycle(qsizetype nEntry);
    // The task's demands in this cycle's load, its hold when it cannot move, and whether
    // it is a candidate.
    void Visit(size_t nIndex);
    // The tasks whose demands or candidate keys the last passes may have changed: those
    // they redid, their link neighbours (whose floats reach into a window) and the members of
    // the no-delay chains of all these (a chain's demand and weights are its members').
    void CollectTouched(std::vector<size_t>& touched);
    void SetCandidate(size_t nIndex, bool bCandidate);
    CTask* Choose();
    void Place(CTask* pTask);
    // The narrow window [O, P] that the chain's weights point to, widened over the packed
    // free neighbours.
    void NarrowWindow(CTask* pTask, const CLevelQuantitys::SChainWeights& weights, qint64& timeO, qint64& timeP);

    CProgressPosition* m_pProgress;
    CPack* m_pPack;
    const CResourcePrioritys& m_list;
    qint64 m_timeStatus;
    const CLevelCycleObserver& m_observer;
    ELevelPasses m_ePasses;
    // The decisions of the current cycle, kept only for an observer.
    SLevelCycle m_cycle;
    qint64 m_timeHorizon = 0;
    bool m_bExtensionAgreed = false;
    CTasks m_tasks;
    std::vector<CTask*> m_taskList; // the same, by index
    CResourceFilter m_filterAll;
    CResourceFilter m_filterLevelled;
    CResourceFilter m_filterOthers;
    CLevelQuantitys m_load;
    // The cycles' passes; the tree and its links stay while levelling.
    CRepeatedPasses m_passes;
    // The candidates: a flag and the choice keys per task, and the keys ordered best first,
    // apart for the tasks with a no-delay link (chosen first) and the others.
    std::vector<char> m_bCandidate;
    std::vector<SCandidate> m_candidateKeys;
    std::set<SCandidate, SBetterFirst> m_setNoDelay;
    std::set<SCandidate, SBetterFirst> m_setPlain;
    qint64 m_nCandidates = 0;
    // Work volumes per task on the levelled and on the others' resources (-1 not read yet);
    // assignments do not change while levelling.
    std::vector<qint64> m_volumeLevelled;
    std::vector<qint64> m_volumeOthers;
    // Tasks the placement of a cycle moved (its free neighbours), for the next passes.
    std::vector<CTask*> m_moved;
    std::vector<CTask*> m_chainScratch;
    std::vector<char> m_bTouched;
    // The tasks whose filters the entry changed, for its first cycle.
    std::vector<const CTask*> m_entryChanged;
    bool m_bLoadBuilt = false; // the load holds every demand of the tasks
    // Per task of m_tasks, fixed for one entry (assignments and links do not change while
    // levelling): whether it uses the levelled resource, whether it has a no-delay link.
    std::vector<char> m_levelled;
    std::vector<char> m_noDelay;
    // The tasks that use each resource, and those that use the levelled ones, so that an
    // entry costs its own tasks and the run's resources, not a walk over every task.
    std::map<CResourceUse, std::vector<size_t>> m_resourceUses;
    std::vector<size_t> m_levelledTasks;
    // The tasks whose work volumes were read in this entry.
    std::vector<size_t> m_volumesRead;
    // Where each task stands in m_tasks.
    std::unordered_map<const CTask*, size_t> m_taskIndex;
    // The others' filter of a chain member: the filter of all resources for a member that uses
    // no levelled resource (the same demand, whose curves the load keeps from entry to entry).
    CLevelQuantitys::CMemberFilter m_memberOthers;
};

bool CLevelRun::AskExtension(qint64 timeEnd) const
{
    const double dExtension = double(timeEnd - m_pPack->m_timeFinish);
    const double dHours = std::round(dExtension / 3600.0 * 100.0) / 100.0;
    const double dDays = std::round(dExtension / 86400.0 * 100.0) / 100.0;
    return VelmMessageBoxId(nIdsLevelExtension, MB_YESNO | MB_ICONWARNING, dHours, dDays) == IDYES;
}

ELevelResult CLevelRun::Run(std::vector<SLevelOverload>* pOverloads)
{
    g_levelStatistics = SLevelStatistics();
    m_pPack->ClearBuildMarks();
    BuildControlTime(m_pPack, m_timeStatus, nullptr);
    const qint64 timeEnd = std::max(BuildLeftTime(m_pPack, 1, m_timeStatus), m_pPack->m_timeFinish);
    if (timeEnd > m_pPack->m_timeFinish) {
        if (!AskExtension(timeEnd))
            return ELevelResult::levelRefused;
        m_bExtensionAgreed = true;
    }
    m_timeHorizon = std::min(timeEnd, SequentialFinish(m_pPack, m_timeStatus));
    // Cancelled through the progress: the caller rolls back as after a refusal.
    if (IsCancelled())
        return ELevelResult::levelRefused;

    m_pPack->AddResourcesToFilter(m_filterAll, 0);
    m_filterAll.SelectAll(typeResourceMaterial, 0);
    m_pPack->GetAllTasks(m_tasks);
    for (CTask* pTask : m_tasks) {
        const size_t nIndex = m_taskIndex.size();
        m_taskIndex.emplace(pTask, nIndex);
        m_taskList.push_back(pTask);
        m_noDelay.push_back(pTask->HasNoDelayLink() ? 1 : 0);
        ForEachResourceUse(pTask, [&](const CResourceUse& use) {
            std::vector<size_t>& tasks = m_resourceUses[use];
            if (tasks.empty() || tasks.back() != nIndex)
                tasks.push_back(nIndex);
        });
    }
    const size_t nTasks = m_taskList.size();
    m_levelled.assign(nTasks, 0);
    m_bCandidate.assign(nTasks, 0);
    m_candidateKeys.assign(nTasks, SCandidate());
    m_volumeLevelled.assign(nTasks, -1);
    m_volumeOthers.assign(nTasks, -1);
    m_bTouched.assign(nTasks, 0);
    m_memberOthers = [this](const CTask* pMember) -> const CResourceFilter* {
        const auto it = m_taskIndex.find(pMember);
        return it != m_taskIndex.end() && !m_levelled[it->second] ? &m_filterAll : &m_filterOthers;
    };
    Report(1);
    for (qsizetype nEntry = 0; nEntry < m_list.GetCount(); ++nEntry) {
        if (!LevelEntry(nEntry) || IsCancelled())
            return ELevelResult::levelRefused;
    }
    g_levelStatistics.nFallbacks = m_passes.GetFallbacks();
    g_levelStatistics.nUnitsRedone = m_passes.GetUnitsRedone();
    Repair(timeEnd, pOverloads);
    return IsCancelled() ? ELevelResult::levelRefused : ELevelResult::levelDone;
}

void CLevelRun::Repair(qint64 timeEnd, std::vector<SLevelOverload>* pOverloads)
{
    std::vector<CLevelRepair::SEntry> entries;
    std::vector<char> bTaken(m_taskList.size(), 0);
    for (qsizetype nEntry = 0; nEntry < m_list.GetCount(); ++nEntry) {
        const CResourcePriority& priority = m_list.At(nEntry);
        CLevelRepair::SEntry entry;
        entry.nKind = priority.m_nKind;
        entry.nId = priority.m_nId;
        entry.dCapacity = CLevelRepair::GetCapacity(m_pPack, priority);
        CLevelRepair::BuildLevelledFilter(m_pPack, priority, *entry.pFilter);
        for (const auto& [use, tasks] : m_resourceUses) {
            if (!PassesFilter(use, *entry.pFilter))
                continue;
            for (const size_t nIndex : tasks) {
                if (!bTaken[nIndex])
                    entry.tasks.push_back(nIndex);
                bTaken[nIndex] = 1;
            }
        }
        for (const size_t nIndex : entry.tasks)
            bTaken[nIndex] = 0;
        std::sort(entry.tasks.begin(), entry.tasks.end());
        entries.push_back(std::move(entry));
    }
    const auto timeBegin = std::chrono::steady_clock::now();
    CLevelRepair repair(m_pPack, m_taskList, std::move(entries), m_timeStatus, timeEnd);
    // The placement goes on from where the cycles' progress ended, and stops when cancelled.
    int nShown = -1;
    repair.SetProgress([this, &nShown](int nShare) {
        const int nPos = nProgressCycles + 1 + nShare * (98 - nProgressCycles) / 100;
        if (nPos != nShown)
            Report(nShown = nPos);
        return !IsCancelled();
    });
    {
        COpenFrames open(m_bExtensionAgreed ? m_pPack : nullptr, m_taskList);
        g_levelStatistics.nRepaired = repair.Run();
    }
    if (repair.IsStopped())
        return;
    std::vector<SLevelOverload> overloads = repair.GetOverloads();
    g_levelStatistics.dRepairMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - timeBegin).count();
    g_levelStatistics.nResourcesLeft = qint64(overloads.size());
    for (const SLevelOverload& overload : overloads)
        g_levelStatistics.nDaysLeft += qint64(overload.days.size());
    for (const SLevelOverload& overload : overloads) {
        theLogger.Log(1000,
                      u"BuildOptimization: resource %d of kind %d stays over its capacity %s on %d days, %s to %s",
                      overload.nId, overload.nKind, QString::number(overload.dCapacity), int(overload.days.size()),
                      FormatDate(overload.days.front(), u"%d.%m.%Y"), FormatDate(overload.days.back(), u"%d.%m.%Y"));
    }
    if (pOverloads)
        *pOverloads = std::move(overloads);
}

void CLevelRun::BuildFilters(const CResourcePriority& entry)
{
    // The load keeps the demands made with the filter of all resources from entry to entry.
    m_load.ForgetFilter(&m_filterLevelled);
    m_load.ForgetFilter(&m_filterOthers);
    CLevelRepair::BuildLevelledFilter(m_pPack, entry, m_filterLevelled);
    m_filterOthers = m_filterAll;
    for (int nKind = 0; nKind < g_nPoolKindCount; ++nKind) {
        for (const auto& item : m_filterLevelled.GetMapResources(nKind))
            m_filterOthers.GetMapResources(nKind)[item.key] = 0;
    }
    m_filterOthers.SetDirty();
}

bool CLevelRun::LevelEntry(qsizetype nEntry)
{
    BuildFilters(m_list.At(nEntry));
    // The demands whose filters this entry changes: those of the tasks that used the
    // levelled resources of the entry before or use this entry's.
    m_entryChanged.clear();
    for (const size_t nIndex : m_levelledTasks) {
        m_levelled[nIndex] = 0;
        m_entryChanged.push_back(m_taskList[nIndex]);
    }
    m_levelledTasks.clear();
    for (const auto& [use, tasks] : m_resourceUses) {
        if (!PassesFilter(use, m_filterLevelled))
            continue;
        for (const size_t nIndex : tasks) {
            if (m_levelled[nIndex])
                continue;
            m_levelled[nIndex] = 1;
            m_levelledTasks.push_back(nIndex);
            m_entryChanged.push_back(m_taskList[nIndex]);
        }
    }
    m_bLoadBuilt = m_bLoadBuilt && nEntry > 0;
    // The entry before left no candidate unless its cycles ran out.
    if (m_nCandidates != 0) {
        std::fill(m_bCandidate.begin(), m_bCandidate.end(), 0);
        m_setNoDelay.clear();
        m_setPlain.clear();
        m_nCandidates = 0;
    }
    for (const size_t nIndex : m_volumesRead) {
        m_volumeLevelled[nIndex] = -1;
        m_volumeOthers[nIndex] = -1;
    }
    m_volumesRead.clear();
    // Every cycle holds one more task, so this bound is never reached on a sound network.
    const qsizetype nMaxCycles = m_tasks.GetCount() + 1;
    for (qsizetype nCycle = 0; nCycle < nMaxCycles; ++nCycle) {
        if (!Cycle(nEntry))
            return true;
        if (IsCancelled())
            return false;
    }
    return true;
}

void CLevelRun::SetCandidate(size_t nIndex, bool bCandidate)
{
    if (m_bCandidate[nIndex]) {
        (m_noDelay[nIndex] ? m_setNoDelay : m_setPlain).erase(m_candidateKeys[nIndex]);
        m_bCandidate[nIndex] = 0;
        --m_nCandidates;
    }
    if (!bCandidate)
        return;
    CTask* pTask = m_taskList[nIndex];
    const CLevelQuantitys::SChainWeights weights = CLevelQuantitys::GetChainWeights(pTask);
    if (m_volumeLevelled[nIndex] < 0) {
        m_volumesRead.push_back(nIndex);
        m_volumeLevelled[nIndex] = pTask->GetWorkVolume(&m_filterLevelled);
        m_volumeOthers[nIndex] = pTask->GetWorkVolume(&m_filterOthers);
    }
    SCandidate& candidate = m_candidateKeys[nIndex];
    candidate.pTask = pTask;
    candidate.bNoDelay = m_noDelay[nIndex] != 0;
    candidate.dPathWeight = 2.0 * std::min(weights.dForwardDuration, weights.dBackwardDuration);
    candidate.nFloat = pTask->m_timeLatestFinish - pTask->m_timeEarliestStart;
    candidate.nVolumeLevelled = m_volumeLevelled[nIndex];
    candidate.nVolumeOthers = m_volumeOthers[nIndex];
    (m_noDelay[nIndex] ? m_setNoDelay : m_setPlain).insert(candidate);
    m_bCandidate[nIndex] = 1;
    ++m_nCandidates;
}

void CLevelRun::Visit(size_t nIndex)
{
    CTask* pTask = m_taskList[nIndex];
    const bool bLevelled = m_levelled[nIndex] != 0;
    const bool bNoDelay = m_noDelay[nIndex] != 0;
    // For a task that uses no levelled resource the others' demand is its demand for all
    // resources, which the load keeps from the entries before (in a chain, per member).
    const CResourceFilter* pOthers = bLevelled ? &m_filterOthers : &m_filterAll;
    if (pTask->m_timeEarliestStart == pTask->m_timeStart) {
        m_load.AddShapeDemand(pTask, pOthers, dWeightOthers);
        if (bLevelled)
            m_load.AddShapeDemand(pTask, &m_filterLevelled, dWeightLevelled);
        if (pTask->m_nBuildMark == 0) {
            pTask->m_nBuildMark = nLevelMarkHeld;
            m_passes.MarkChanged(pTask);
        }
        SetCandidate(nIndex, false);
        return;
    }
    m_load.AddSpreadDemand(pTask, pOthers, dWeightOthers, bNoDelay ? m_memberOthers : nullptr);
    const bool bCandidate = pTask->GetDuration() > 0 && bLevelled;
    if (bCandidate)
        m_load.AddSpreadDemand(pTask, &m_filterLevelled, dWeightLevelled);
    SetCandidate(nIndex, bCandidate);
}

void CLevelRun::CollectTouched(std::vector<size_t>& touched)
{
    touched.clear();
    auto add = [&](const CTask* pTask) {
        const auto it = m_taskIndex.find(pTask);
        if (it == m_taskIndex.end() || m_bTouched[it->second])
            return;
        m_bTouched[it->second] = 1;
        touched.push_back(it->second);
    };
    for (const CTask* pTask : m_entryChanged)
        add(pTask);
    m_entryChanged.clear();
    for (const CTask* pTask : m_passes.GetRedone()) {
        add(pTask);
        for (const CSerial* pSerial : pTask->m_serialsNext)
            if (pSerial->m_pFinish)
                add(pSerial->m_pFinish);
        for (const CSerial* pSerial : pTask->m_serialsPrevious)
            if (pSerial->m_pStart)
                add(pSerial->m_pStart);
    }
    for (size_t k = 0, nEnd = touched.size(); k < nEnd; ++k) {
        CTask* pTask = m_taskList[touched[k]];
        if (!m_noDelay[touched[k]])
            continue;
        CLevelQuantitys::GetChainTasks(pTask, m_chainScratch);
        for (const CTask* pMember : m_chainScratch)
            add(pMember);
    }
    std::sort(touched.begin(), touched.end());
    for (const size_t nIndex : touched)
        m_bTouched[nIndex] = 0;
}

bool CLevelRun::Cycle(qsizetype nEntry)
{
    // The passes go on from entry to entry (the filters are the load's alone); the load is
    // built in full once, then updated by the demands that changed, an entry's first cycle
    // by those of the tasks whose filters it changed besides.
    m_passes.Run(m_timeStatus, m_ePasses == ELevelPasses::levelFull);
    ++g_levelStatistics.nCycles;
    const bool bFull = m_passes.WasFull() || !m_bLoadBuilt;
    m_bLoadBuilt = true;
    if (bFull) {
        m_entryChanged.clear();
        ++g_levelStatistics.nFullCycles;
        m_load.BeginBuild();
        for (size_t nIndex = 0; nIndex < size_t(m_tasks.GetCount()); ++nIndex)
            Visit(nIndex);
    } else {
        std::vector<size_t> touched;
        CollectTouched(touched);
        m_load.BeginUpdate();
        for (const size_t nIndex : touched)
            Visit(nIndex);
    }
    m_load.EndBuild();
    if (m_nCandidates == 0)
        return false;
    if (m_observer)
        m_cycle = SLevelCycle();
    CTask* pTask = Choose();
    m_load.SubtractSpreadDemand(pTask, &m_filterOthers, dWeightOthers,
                                m_noDelay[m_taskIndex.at(pTask)] ? m_memberOthers : nullptr);
    m_load.SubtractSpreadDemand(pTask, &m_filterLevelled, dWeightLevelled);
    m_moved.clear();
    Place(pTask);
    // The next passes start from what the placement moved: the task and its chain, and the
    // free neighbours it packed.
    m_passes.MarkChanged(pTask);
    CLevelQuantitys::GetChainTasks(pTask, m_chainScratch);
    for (const CTask* pMember : m_chainScratch)
        m_passes.MarkChanged(pMember);
    for (const CTask* pMoved : m_moved)
        m_passes.MarkChanged(pMoved);
    if (m_observer) {
        m_cycle.nChosenId = pTask->m_nId;
        m_cycle.timeStart = pTask->m_timeStart;
        m_cycle.timeFinish = pTask->m_timeFinish;
        m_cycle.pLoad = &m_load;
        m_cycle.bFull = bFull;
        m_observer(m_cycle);
    }

    const qint64 nTasks = m_tasks.GetCount();
    const qint64 nDone = (qint64(nEntry) + 1) * nTasks - m_nCandidates;
    Report(int(nDone * nProgressCycles / (qint64(m_list.GetCount()) * nTasks)) + 1);
    return true;
}

CTask* CLevelRun::Choose()
{
    if (!m_observer)
        return (!m_setNoDelay.empty() ? m_setNoDelay : m_setPlain).begin()->pTask;
    const bool bAnyNoDelay = !m_setNoDelay.empty();
    SCandidate best;
    for (size_t i = 0; i < m_bCandidate.size(); ++i) {
        if (!m_bCandidate[i])
            continue;
        const SCandidate& candidate = m_candidateKeys[i];
        const bool bChosen = !bAnyNoDelay || candidate.bNoDelay;
        m_cycle.candidates.push_back({candidate.pTask->m_nId, candidate.bNoDelay, candidate.dPathWeight,
                                      candidate.nFloat, candidate.nVolumeLevelled, candidate.nVolumeOthers});
        if (bChosen && (!best.pTask || IsBetter(candidate, best)))
            best = candidate;
    }
    return best.pTask;
}

void CLevelRun::NarrowWindow(CTask* pTask, const CLevelQuantitys::SChainWeights& weights, qint64& timeO, qint64& timeP)
{
    const qint64 timeES = pTask->m_timeEarliestStart;
    const qint64 timeLF = pTask->m_timeLatestFinish;
    const double dFV = weights.dForwardVolume;
    const double dBV = weights.dBackwardVolume;
    timeO = timeES;
    timeP = timeLF;
    if (dFV > 0.0 && dBV > 0.0) {
        const qint64 x = timeES + qint64(double(timeLF - timeES) * dFV / (dFV + dBV));
        const qint64 nStep = std::max<qint64>(1, pTask->GetStepTime());
        const qint64 nMaxSteps = (timeLF - timeES) / nStep + 2;
        // Places tried and left again: the times alone move (the placement moves the task
        // in whole before anything reads its assignments).
        const CTaskMoveMemo::CTimesOnly timesOnly;
        pTask->ChangeStartTime(pTask->GetPrimaryStartTime(x, 0));
        for (qint64 n = 0; n < nMaxSteps && x - pTask->m_timeStart < pTask->m_timeFinish - x; ++n) {
            const qint64 timeBefore = pTask->m_timeStart;
            pTask->ChangeFinishTime(pTask->m_timeFinish - nStep);
            pTask->ChangeStartTime(pTask->GetPrimaryStartTime(pTask->m_timeStart, 0));
            if (pTask->m_timeStart >= timeBefore)
                break;
        }
        timeO = pTask->m_timeStart < timeES ? pTask->GetValidStartTime(timeES) : pTask->m_timeStart;
        pTask->ChangeStartTime(pTask->GetPrimaryStartTime(x, 1));
        for (qint64 n = 0; n < nMaxSteps && pTask->m_timeFinish - x < x - pTask->m_timeStart; ++n) {
            const qint64 timeBefore = pTask->m_timeStart;
            pTask->ChangeStartTime(pTask->GetPrimaryStartTime(pTask->m_timeStart + nStep, 1));
            if (pTask->m_timeStart <= timeBefore)
                break;
        }
        timeP = pTask->m_timeFinish > timeLF ? pTask->GetValidFinishTime(timeLF) : pTask->m_timeFinish;
    } else if (dFV > 0.0) {
        timeO = pTask->GetCalendarBalanceStartTime2(timeLF, 1);
    } else if (dBV > 0.0) {
        timeP = pTask->GetCalendarBalanceFinishTime2(timeES, 0);
    }
    qint64 timeOut = timeES;
    BuildFreeStartTime(m_pPack, pTask, timeO, m_timeStatus, &timeOut, &m_moved);
    timeO = std::max(timeES, pTask->GetValidStartTime(timeOut));
    timeOut = timeLF;
    BuildFreeFinishTime(m_pPack, pTask, timeP, m_timeHorizon, &timeOut, &m_moved);
    timeP = std::min(timeLF, pTask->GetValidFinishTime(timeOut));
}

void CLevelRun::Place(CTask* p)
{
    const qint64 timeES = p->m_timeEarliestStart;
    const qint64 timeLF = p->m_timeLatestFinish;
    const CLevelQuantitys::SChainWeights weights = CLevelQuantitys::GetChainWeights(p);
    const double dFV = weights.dForwardVolume;
    const double dBV = weights.dBackwardVolume;

    // The room between the packed free neighbours.
    const qint64 timeQ = std::max(timeES, BuildFreeStartTime(m_pPack, p, timeNoLimit, m_timeStatus, nullptr, &m_moved));
    const qint64 timeS =
        std::min(timeLF, BuildFreeFinishTime(m_pPack, p, m_timeStatus, m_timeHorizon, nullptr, &m_moved));
    const qint64 timeStartAtS = p->GetCalendarBalanceStartTime2(timeS, 1);
    const qint64 timeFinishAtQ = p->GetCalendarBalanceFinishTime2(timeQ, 0);

    const double dVolume = double(p->GetWorkVolume(nullptr));
    const double dDuration = double(p->GetDuration());
    const double dMinVolume = std::min(dFV, dBV);
    const double dMinDuration = std::min(weights.dForwardDuration, weights.dBackwardDuration);
    bool bStrong = (dVolume > 0.0 && 2.0 * dMinVolume / dVolume > dVolumeRatio) ||
                   (dDuration > 0.0 && 2.0 * dMinDuration / dDuration > dDurationRatio) ||
                   dBV < (dFV - dVolume) * 0.5 || dFV < (dBV - dVolume) * 0.5;

    qint64 timeO = timeES;
    qint64 timeP = timeLF;
    NarrowWindow(p, weights, timeO, timeP);
    if (m_observer) {
        m_cycle.timeES = timeES;
        m_cycle.timeLF = timeLF;
        m_cycle.timeQ = timeQ;
        m_cycle.timeS = timeS;
        m_cycle.timeO = timeO;
        m_cycle.timeP = timeP;
        m_cycle.timeFinishAtQ = timeFinishAtQ;
        m_cycle.timeStartAtS = timeStartAtS;
        m_cycle.dForwardDuration = weights.dForwardDuration;
        m_cycle.dBackwardDuration = weights.dBackwardDuration;
        m_cycle.dForwardVolume = dFV;
        m_cycle.dBackwardVolume = dBV;
        m_cycle.dVolume = dVolume;
        m_cycle.dDuration = dDuration;
        m_cycle.bStrongByWeights = bStrong;
    }

    // The score of the whole float window and of the narrow one; every window tried lies
    // inside the float, so the task's demand over the float serves them all.
    p->ChangeStartTime(timeES);
    m_load.KeepDemand(p, &m_filterLevelled, timeES, timeLF);
    const bool bNarrowed = timeO != timeES || timeP != timeLF;
    if (!bNarrowed)
        bStrong = false;
    double h = CLevelQuantitys::dNoScore;
    qint64 a = timeES;
    if (!bStrong && p->m_timeFinish <= timeLF) {
        h = m_load.EvaluatePlacement(p, timeES, timeLF, &m_filterLevelled);
        a = p->m_timeStart;
    }
    if (bNarrowed) {
        p->ChangeStartTime(timeO);
        if (p->m_timeFinish <= timeP) {
            const double dScore = m_load.EvaluatePlacement(p, timeO, timeP, &m_filterLevelled);
            if (CLevelQuantitys::IsScoreAtMost(dScore, h)) {
                h = dScore;
                a = p->m_timeStart;
            }
        }
    }

    if (m_observer) {
        m_cycle.bStrong = bStrong;
        m_cycle.h = h;
        m_cycle.timeA = a;
    }
    // Directed tries: early against the packed predecessors, late against the successors.
    // Each is taken at a score of at most h, or at most 1.3 h when the strong flag is off and
    // the try's place lies beyond a (later for the early try, earlier for the late one).
    auto record = [&](bool bEarly, bool bMade, bool bEvaluated, double dScore, bool bTaken) {
        if (m_observer)
            m_cycle.tries.push_back({bEarly, bMade, bEvaluated, dScore, bTaken});
        return bTaken;
    };
    auto tryEarly = [&]() {
        if (timeFinishAtQ > (bStrong ? timeS : timeLF))
            return record(true, false, false, 0.0, false);
        p->ChangeStartTime(timeQ);
        if (p->m_timeFinish > timeLF)
            return record(true, true, false, 0.0, false);
        const double dScore = m_load.EvaluatePlacement(p, timeQ, p->m_timeFinish, &m_filterLevelled);
        if (!CLevelQuantitys::IsScoreAtMost(dScore, (bStrong || timeQ <= a) ? h : dTolerance * h))
            return record(true, true, true, dScore, false);
        a = p->m_timeStart;
        return record(true, true, true, dScore, true);
    };
    auto tryLate = [&]() {
        if (timeStartAtS < (bStrong ? timeQ : timeES))
            return record(false, false, false, 0.0, false);
        p->ChangeFinishTime(timeS);
        if (p->m_timeStart < timeES)
            return record(false, true, false, 0.0, false);
        const double dScore = m_load.EvaluatePlacement(p, p->m_timeStart, timeS, &m_filterLevelled);
        if (!CLevelQuantitys::IsScoreAtMost(dScore, (bStrong || timeStartAtS >= a) ? h : dTolerance * h))
            return record(false, true, true, dScore, false);
        a = p->m_timeStart;
        return record(false, true, true, dScore, true);
    };
    const bool bTaken = (dFV > 0.0 && dFV >= dBV && tryEarly()) || (dBV > 0.0 && dFV <= dBV && tryLate()) ||
                        (dFV > 0.0 && dFV < dBV && tryEarly()) || (dBV > 0.0 && dFV > dBV && tryLate());
    (void)bTaken;

    p->ChangeStartTime(a);
    if (p->m_timeStart < timeES)
        p->ChangeStartTime(timeES);
    if (p->m_timeFinish > timeLF)
        p->ChangeFinishTime(timeLF);
    p->AlignNoDelayChain(0);
    p->m_nBuildMark = nLevelMarkPlaced;
    m_load.ForgetDemand();
}
} // namespace

const SLevelStatistics& GetLastLevelStatistics()
{
    return g_levelStatistics;
}

ELevelResult BuildOptimization(CProgressPosition* pProgress, CPack* pPack, const CResourcePrioritys& listResources,
                               qint64 timeStatus, const CLevelCycleObserver& observer, ELevelPasses ePasses,
                               std::vector<SLevelOverload>* pOverloads)
{
    CTraceScope trace(u"BuildOptimization");
    if (!pPack)
        return ELevelResult::levelDone;
    // Calendars, assignments and durations stay fixed while levelling: the passes and the
    // placements move the same tasks to the same times over and over.
    CTaskMoveMemo memo;
    if (pOverloads)
        pOverloads->clear();
    CLevelRun run(pProgress, pPack, listResources, timeStatus, observer, ePasses);
    return run.Run(pOverloads);
}
