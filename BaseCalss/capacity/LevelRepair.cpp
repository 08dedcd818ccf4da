// Placing again what the levelling cycles left overloaded: a serial placement of the
// overloaded tasks against the load of everything else. First every unit (task or no-delay
// chain) is kept in order of its start, those that cannot move first, as long as it fits
// under the load of the units kept before it; the others are the ones to place. Then the
// units are walked in the order of their links, and each one to place, or whose incoming
// links a move before it broke, goes to the earliest start from its frame start on where its
// links hold and its levelled resources have room: at each conflict the search jumps to the
// end of the load that blocks it (O(k log n) per try for k demand steps over n load steps).
// The list schedules walk the units in the order of the links, the one whose latest start
// comes first among the ready ones (the latest-start rule of serial list scheduling, which
// keeps the tasks with the least float from being pushed back by those with much).
#include "BaseCalss/capacity/LevelRepair.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/capacity/ResourcePrioritys.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "foundation/Format.h"
#include "foundation/StaticTables.h"
#include "foundation/XmlNodeList.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <queue>
#include <set>
#include <tuple>

namespace
{
// Loads within this of the capacity fit (sums of rates carry rounding).
constexpr double dLoadSlack = 1e-6;
constexpr qint64 nSecondsPerDay = 86400;
// Tries per placement; each try starts later than the one before.
constexpr int nMaxTries = 100000;

bool EndsAtFinish(const CSerial* pSerial)
{
    return pSerial->m_nTypeLink == typeConnectSerial3FF || pSerial->m_nTypeLink == typeConnectSerial4SF;
}

bool IsTimedLink(const CSerial* pSerial)
{
    return pSerial->m_pStart && pSerial->m_pFinish && pSerial->m_nTypeLink >= typeConnectSerial0FS &&
           pSerial->m_nTypeLink <= typeConnectSerial4SF;
}

qint64 StartAnchor(const CSerial* pSerial)
{
    const bool bStart = pSerial->m_nTypeLink == typeConnectSerial2SS || pSerial->m_nTypeLink == typeConnectSerial4SF;
    return bStart ? pSerial->m_pStart->m_timeStart : pSerial->m_pStart->m_timeFinish;
}

qint64 FinishAnchor(const CSerial* pSerial)
{
    return EndsAtFinish(pSerial) ? pSerial->m_pFinish->m_timeFinish : pSerial->m_pFinish->m_timeStart;
}

// The day of a model time (00:00 of it), rounding down before 1970 too.
qint64 DayOf(qint64 t)
{
    const qint64 nDay = t / nSecondsPerDay - (t % nSecondsPerDay < 0 ? 1 : 0);
    return nDay * nSecondsPerDay;
}

bool IsMovable(const CTask* pTask)
{
    return pTask->m_dPercent == 0.0 && !pTask->m_bFixTime && !pTask->HasEmployeeTimeSheet();
}
} // namespace

qint64 CLevelRepair::GetLinkLimit(const CSerial* pSerial)
{
    return CSerialDelay(pSerial).After(StartAnchor(pSerial));
}

bool CLevelRepair::LinkHolds(const CSerial* pSerial)
{
    return !IsTimedLink(pSerial) || FinishAnchor(pSerial) >= GetLinkLimit(pSerial);
}

void CLevelRepair::BuildLevelledFilter(CPack* pPack, const CResourcePriority& entry, CResourceFilter& filter)
{
    filter.Reset();
    filter.AddResource(entry.m_nKind, entry.m_nId, 1);
    CResourceReference* pReference = pPack->GetReference();
    if (entry.m_nKind != typeResourceEmployee || !pReference)
        return;
    if (const QList<int>* pMembers = pReference->GetGroupMemberIds(entry.m_nKind, entry.m_nId)) {
        for (const int nId : *pMembers)
            filter.AddResource(entry.m_nKind, nId, 1);
    }
}

double CLevelRepair::GetCapacity(CPack* pPack, const CResourcePriority& entry)
{
    CResourceReference* pReference = pPack->GetReference();
    if (!pReference)
        return 1.0;
    int nCount = 1;
    switch (entry.m_nKind) {
    case typeResourceTeam:
        nCount = pReference->GetTeamPersonCount(entry.m_nId);
        break;
    case typeResourceEmployeeRole:
        nCount = pReference
                     ->GetNodeList(FormatText(u"%s/%s[ %s[ @idref_employee_role='%d' ] ]",
                                              g_strRootNames[typeResourceEmployee].toString(),
                                              g_strGroupNames[typeResourceEmployee].toString(),
                                              g_strItemNames[typeResourceEmployee].toString(), entry.m_nId))
                     .GetLength();
        break;
    case typeResourceMachineRole:
        nCount = pReference
                     ->GetNodeList(FormatText(u"%s[ @idref_machine_role='%d' ]",
                                              g_strItemPaths[typeResourceMachine].toString(), entry.m_nId))
                     .GetLength();
        break;
    default:
        break;
    }
    return double(std::max(1, nCount));
}

// --- the load of one resource ---

std::map<qint64, double>::iterator CLevelRepair::COccupation::PointAt(qint64 t)
{
    auto it = m_steps.lower_bound(t);
    if (it != m_steps.end() && it->first == t)
        return it;
    const double dBefore = it == m_steps.begin() ? 0.0 : std::prev(it)->second;
    return m_steps.emplace_hint(it, t, dBefore);
}

void CLevelRepair::COccupation::Add(const CResourceQuantitys& demand, double dFactor)
{
    for (const CResourceQuantity* pPoint = demand.GetFirst(); pPoint && pPoint->m_pNext; pPoint = pPoint->m_pNext) {
        if (pPoint->m_dValue == 0.0 || pPoint->m_pNext->m_nTime <= pPoint->m_nTime)
            continue;
        auto it = PointAt(pPoint->m_nTime);
        PointAt(pPoint->m_pNext->m_nTime);
        for (; it->first < pPoint->m_pNext->m_nTime; ++it)
            it->second += dFactor * pPoint->m_dValue;
    }
}

bool CLevelRepair::COccupation::FindConflict(const CResourceQuantitys& demand, double dCapacity,
                                             qint64& timeClear) const
{
    const double dLimit = dCapacity + dLoadSlack;
    for (const CResourceQuantity* pPoint = demand.GetFirst(); pPoint && pPoint->m_pNext; pPoint = pPoint->m_pNext) {
        const double dValue = pPoint->m_dValue;
        if (dValue <= 0.0 || pPoint->m_pNext->m_nTime <= pPoint->m_nTime)
            continue;
        if (dValue > dLimit) {
            timeClear = INT64_MAX;
            return true;
        }
        auto it = m_steps.upper_bound(pPoint->m_nTime);
        if (it != m_steps.begin())
            --it;
        for (; it != m_steps.end() && it->first < pPoint->m_pNext->m_nTime; ++it) {
            if (it->second + dValue <= dLimit)
                continue;
            auto itClear = it;
            while (itClear != m_steps.end() && itClear->second + dValue > dLimit)
                ++itClear;
            timeClear = itClear == m_steps.end() ? INT64_MAX : itClear->first;
            return true;
        }
    }
    return false;
}

std::vector<qint64> CLevelRepair::COccupation::GetOverloadDays(double dCapacity) const
{
    std::vector<qint64> days;
    for (auto it = m_steps.begin(); it != m_steps.end(); ++it) {
        const auto itNext = std::next(it);
        if (itNext == m_steps.end() || it->second <= dCapacity + dLoadSlack)
            continue;
        for (qint64 tDay = DayOf(it->first); tDay < itNext->first; tDay += nSecondsPerDay) {
            if (days.empty() || days.back() < tDay)
                days.push_back(tDay);
        }
    }
    return days;
}

// --- the placement ---

CLevelRepair::CLevelRepair(CPack* pPack, std::vector<CTask*> tasks, std::vector<SEntry> entries, qint64 timeStatus,
                           qint64 timeEnd)
    : m_pPack(pPack), m_tasks(std::move(tasks)), m_entries(std::move(entries)), m_timeStatus(timeStatus),
      m_timeEnd(timeEnd)
{
    for (size_t i = 0; i < m_tasks.size(); ++i)
        m_taskIndex.emplace(m_tasks[i], i);
    m_taskEntries.assign(m_tasks.size(), {});
    for (size_t e = 0; e < m_entries.size(); ++e) {
        for (const size_t nTask : m_entries[e].tasks)
            m_taskEntries[nTask].push_back(e);
    }
    m_occupations.assign(m_entries.size(), COccupation());
}

void CLevelRepair::BuildUnits()
{
    // Tasks joined by no-delay links (either way) form one unit; its head is the member
    // without an incoming no-delay link (the smallest id of those).
    std::vector<size_t> parent(m_tasks.size());
    std::iota(parent.begin(), parent.end(), size_t(0));
    std::function<size_t(size_t)> root = [&](size_t n) { return parent[n] == n ? n : parent[n] = root(parent[n]); };
    std::vector<char> bOutside(m_tasks.size(), 0);
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        for (const CSerial* pSerial : m_tasks[i]->m_serialsNext) {
            if (pSerial->m_nTypeLink != typeConnectSerial1FSW || !pSerial->m_pFinish)
                continue;
            const auto it = m_taskIndex.find(pSerial->m_pFinish);
            if (it == m_taskIndex.end()) {
                bOutside[i] = 1;
                continue;
            }
            parent[root(it->second)] = root(i);
        }
        for (const CSerial* pSerial : m_tasks[i]->m_serialsPrevious) {
            if (pSerial->m_nTypeLink == typeConnectSerial1FSW && pSerial->m_pStart &&
                !m_taskIndex.count(pSerial->m_pStart))
                bOutside[i] = 1;
        }
    }
    std::map<size_t, size_t> unitOfRoot;
    m_unitOf.assign(m_tasks.size(), 0);
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        const auto [it, bNew] = unitOfRoot.emplace(root(i), m_units.size());
        if (bNew)
            m_units.emplace_back();
        SUnit& unit = m_units[it->second];
        unit.members.push_back(m_tasks[i]);
        unit.bMovable = unit.bMovable && IsMovable(m_tasks[i]) && !bOutside[i];
        m_unitOf[i] = it->second;
    }
    for (SUnit& unit : m_units) {
        if (unit.members.size() < 2)
            continue;
        auto isHead = [](const CTask* pTask) {
            for (const CSerial* pSerial : pTask->m_serialsPrevious)
                if (pSerial->m_nTypeLink == typeConnectSerial1FSW)
                    return false;
            return true;
        };
        std::stable_sort(unit.members.begin(), unit.members.end(), [&](const CTask* a, const CTask* b) {
            return std::make_tuple(!isHead(a), a->m_timeStart, a->m_nId) <
                   std::make_tuple(!isHead(b), b->m_timeStart, b->m_nId);
        });
    }
}

template <class Visit> void CLevelRepair::ForEachDemand(size_t nUnit, Visit visit)
{
    for (CTask* pMember : m_units[nUnit].members) {
        for (const size_t e : m_taskEntries[m_taskIndex.at(pMember)]) {
            CResourceQuantitys demand;
            pMember->GetQuantitys(demand, m_entries[e].pFilter.get(), nullptr, 1.0, 1);
            if (!visit(e, pMember, demand))
                return;
        }
    }
}

void CLevelRepair::AddDemands(size_t nUnit, double dFactor)
{
    ForEachDemand(nUnit, [&](size_t e, CTask*, const CResourceQuantitys& demand) {
        m_occupations[e].Add(demand, dFactor);
        return true;
    });
}

bool CLevelRepair::Fits(size_t nUnit)
{
    bool bFits = true;
    ForEachDemand(nUnit, [&](size_t e, CTask*, const CResourceQuantitys& demand) {
        qint64 timeClear = 0;
        bFits = !m_occupations[e].FindConflict(demand, m_entries[e].dCapacity, timeClear);
        return bFits;
    });
    return bFits;
}

bool CLevelRepair::IsInUnit(const CTask* pTask, size_t nUnit) const
{
    const auto it = m_taskIndex.find(pTask);
    return it != m_taskIndex.end() && m_unitOf[it->second] == nUnit;
}

bool CLevelRepair::LinksHold(size_t nUnit) const
{
    for (const CTask* pMember : m_units[nUnit].members) {
        for (const CSerial* pSerial : pMember->m_serialsPrevious) {
            if (!IsInUnit(pSerial->m_pStart, nUnit) && !LinkHolds(pSerial))
                return false;
        }
    }
    return true;
}

void CLevelRepair::MoveUnit(size_t nUnit, qint64 t)
{
    CTask* pHead = m_units[nUnit].members.front();
    pHead->ChangeStartTime(t);
    if (m_units[nUnit].members.size() > 1)
        pHead->AlignNoDelayChain(0);
}

qint64 CLevelRepair::GetUpperLimit(const CTask* pTask) const
{
    const qint64 timeFrame = pTask->GetFixedParentFinish();
    return timeFrame >= m_pPack->m_timeFinish ? std::max(timeFrame, m_timeEnd) : timeFrame;
}

bool CLevelRepair::Place(size_t nUnit, bool bResources)
{
    const SUnit& unit = m_units[nUnit];
    CTask* pHead = unit.members.front();
    qint64 t = std::max(pHead->GetFixedParentStart(), m_timeStatus);
    for (int nTry = 0; nTry < nMaxTries; ++nTry) {
        MoveUnit(nUnit, t);
        const qint64 timeHead = pHead->m_timeStart;
        // The latest start of the head that one of the members asks for.
        qint64 timeNext = timeHead;
        auto askMember = [&](const CTask* pMember, qint64 timeMember) {
            if (timeMember > pMember->m_timeStart)
                timeNext = std::max(timeNext, timeHead + (timeMember - pMember->m_timeStart));
        };
        for (CTask* pMember : unit.members) {
            for (const CSerial* pSerial : pMember->m_serialsPrevious) {
                if (IsInUnit(pSerial->m_pStart, nUnit) || LinkHolds(pSerial))
                    continue;
                const qint64 timeLimit = GetLinkLimit(pSerial);
                qint64 timeStart =
                    EndsAtFinish(pSerial) ? pMember->GetCalendarBalanceStartTime2(timeLimit, 1) : timeLimit;
                if (timeStart <= pMember->m_timeStart)
                    timeStart = pMember->m_timeStart + std::max<qint64>(1, pMember->GetStepTime());
                askMember(pMember, timeStart);
            }
        }
        if (timeNext == timeHead && bResources) {
            for (const CTask* pMember : unit.members) {
                if (pMember->m_timeFinish > GetUpperLimit(pMember) || !FixedSuccessorsHold(pMember, nUnit))
                    return false;
            }
            bool bNever = false;
            ForEachDemand(nUnit, [&](size_t e, CTask* pMember, const CResourceQuantitys& demand) {
                qint64 timeClear = 0;
                if (!m_occupations[e].FindConflict(demand, m_entries[e].dCapacity, timeClear))
                    return true;
                bNever = timeClear == INT64_MAX;
                askMember(pMember, timeClear);
                return !bNever;
            });
            if (bNever)
                return false;
        }
        if (timeNext == timeHead)
            return true;
        if (bResources && timeNext > GetUpperLimit(pHead))
            return false;
        t = timeNext;
    }
    return false;
}

bool CLevelRepair::FixedSuccessorsHold(const CTask* pMember, size_t nUnit) const
{
    for (const CSerial* pSerial : pMember->m_serialsNext) {
        if (!pSerial->m_pFinish || IsInUnit(pSerial->m_pFinish, nUnit))
            continue;
        const auto it = m_taskIndex.find(pSerial->m_pFinish);
        const bool bFixed = it == m_taskIndex.end() || !m_units[m_unitOf[it->second]].bMovable;
        if (bFixed && !LinkHolds(pSerial))
            return false;
    }
    return true;
}

std::vector<size_t> CLevelRepair::GetUnitOrder(const std::vector<qint64>& keys) const
{
    // Kahn's order over the links between units, the smallest key (then start, then id)
    // first among the ready ones; units left waiting on a cycle follow in the same order.
    const size_t nUnits = m_units.size();
    std::vector<int> waiting(nUnits, 0);
    std::vector<std::vector<size_t>> next(nUnits);
    for (size_t u = 0; u < nUnits; ++u) {
        for (const CTask* pMember : m_units[u].members) {
            for (const CSerial* pSerial : pMember->m_serialsPrevious) {
                const auto it = m_taskIndex.find(pSerial->m_pStart);
                if (it == m_taskIndex.end() || m_unitOf[it->second] == u)
                    continue;
                next[m_unitOf[it->second]].push_back(u);
                ++waiting[u];
            }
        }
    }
    auto key = [&](size_t u) {
        const CTask* pHead = m_units[u].members.front();
        return std::make_tuple(keys[u], pHead->m_timeStart, pHead->m_nId, u);
    };
    using CKey = decltype(key(0));
    std::priority_queue<CKey, std::vector<CKey>, std::greater<CKey>> ready;
    std::set<CKey> left;
    for (size_t u = 0; u < nUnits; ++u) {
        left.insert(key(u));
        if (waiting[u] == 0)
            ready.push(key(u));
    }
    std::vector<char> bDone(nUnits, 0);
    std::vector<size_t> order;
    while (order.size() < nUnits) {
        size_t u = 0;
        if (!ready.empty()) {
            u = std::get<3>(ready.top());
            ready.pop();
            if (bDone[u])
                continue;
        } else {
            while (bDone[std::get<3>(*left.begin())])
                left.erase(left.begin());
            u = std::get<3>(*left.begin());
        }
        bDone[u] = 1;
        order.push_back(u);
        for (const size_t v : next[u]) {
            if (--waiting[v] == 0 && !bDone[v])
                ready.push(key(v));
        }
    }
    return order;
}

bool CLevelRepair::Step()
{
    ++m_nSteps;
    if (!m_progress || m_bStopped)
        return !m_bStopped;
    const int nShare = int(std::min<size_t>(100, m_nSteps * 100 / std::max<size_t>(1, m_nStepsAll)));
    m_bStopped = !m_progress(nShare);
    return !m_bStopped;
}

bool CLevelRepair::PlaceOverloaded(bool bFollow)
{
    m_occupations.assign(m_entries.size(), COccupation());
    // Keep what fits, in order of start; units that cannot move are kept first.
    std::vector<size_t> keepOrder(m_units.size());
    std::iota(keepOrder.begin(), keepOrder.end(), size_t(0));
    std::stable_sort(keepOrder.begin(), keepOrder.end(), [&](size_t a, size_t b) {
        const CTask* pA = m_units[a].members.front();
        const CTask* pB = m_units[b].members.front();
        return std::make_tuple(m_units[a].bMovable, pA->m_timeStart, pA->m_nId) <
               std::make_tuple(m_units[b].bMovable, pB->m_timeStart, pB->m_nId);
    });
    std::vector<char> bToPlace(m_units.size(), 0);
    for (const size_t u : keepOrder) {
        if (m_units[u].bMovable && !Fits(u)) {
            bToPlace[u] = 1;
            continue;
        }
        AddDemands(u, 1.0);
    }
    // The movable units after a unit to place (by the links, at any depth) may have to follow
    // it: their load is left out while it is placed, or it would wait behind the very tasks it
    // pushes. Each comes back where it lies when its links still hold and it has room there.
    std::vector<char> bDeferred(m_units.size(), 0);
    std::vector<size_t> reached;
    for (size_t u = 0; u < m_units.size() && bFollow; ++u) {
        if (bToPlace[u])
            reached.push_back(u);
    }
    while (!reached.empty()) {
        const size_t u = reached.back();
        reached.pop_back();
        for (const CTask* pMember : m_units[u].members) {
            for (const CSerial* pSerial : pMember->m_serialsNext) {
                const auto it = m_taskIndex.find(pSerial->m_pFinish);
                if (it == m_taskIndex.end())
                    continue;
                const size_t v = m_unitOf[it->second];
                if (v == u || bToPlace[v] || bDeferred[v] || !m_units[v].bMovable)
                    continue;
                bDeferred[v] = 1;
                AddDemands(v, -1.0);
                reached.push_back(v);
            }
        }
    }
    std::vector<qint64> starts(m_units.size());
    for (size_t u = 0; u < m_units.size(); ++u)
        starts[u] = m_units[u].members.front()->m_timeStart;
    for (const size_t u : GetUnitOrder(starts)) {
        if (!Step())
            return false;
        if (!m_units[u].bMovable)
            continue;
        const bool bLinks = LinksHold(u);
        if (bDeferred[u] && bLinks && Fits(u)) {
            AddDemands(u, 1.0);
            continue;
        }
        if (!bToPlace[u] && !bDeferred[u] && bLinks)
            continue;
        const qint64 timeHead = m_units[u].members.front()->m_timeStart;
        if (!bToPlace[u] && !bDeferred[u])
            AddDemands(u, -1.0);
        if (!Place(u, true)) {
            // No room within the frame: where it was when its links allow, else where they do.
            if (bLinks)
                MoveUnit(u, timeHead);
            else
                Place(u, false);
        }
        AddDemands(u, 1.0);
    }
    return true;
}

std::vector<qint64> CLevelRepair::GetLatestStarts() const
{
    // The tasks from the last by the links back (those on a cycle last, by index): each
    // one's latest finish is its frame's end, lowered by every link to a task after it.
    const size_t nTasks = m_tasks.size();
    std::vector<qint64> latestFinish(nTasks);
    std::vector<qint64> latestStart(nTasks);
    std::vector<int> waiting(nTasks, 0);
    auto indexOf = [&](const CTask* pTask) {
        const auto it = m_taskIndex.find(pTask);
        return it == m_taskIndex.end() ? nTasks : it->second;
    };
    for (size_t i = 0; i < nTasks; ++i) {
        latestFinish[i] = GetUpperLimit(m_tasks[i]);
        latestStart[i] = latestFinish[i] - (m_tasks[i]->m_timeFinish - m_tasks[i]->m_timeStart);
        for (const CSerial* pSerial : m_tasks[i]->m_serialsNext)
            waiting[i] += IsTimedLink(pSerial) && indexOf(pSerial->m_pFinish) < nTasks ? 1 : 0;
    }
    std::vector<size_t> ready;
    for (size_t i = nTasks; i-- > 0;) {
        if (waiting[i] == 0)
            ready.push_back(i);
    }
    std::vector<char> bDone(nTasks, 0);
    size_t nNextLeft = 0;
    for (size_t nDone = 0; nDone < nTasks; ++nDone) {
        size_t i = nTasks;
        if (!ready.empty()) {
            i = ready.back();
            ready.pop_back();
        } else {
            while (bDone[nNextLeft])
                ++nNextLeft;
            i = nNextLeft;
        }
        bDone[i] = 1;
        const CTask* pTask = m_tasks[i];
        const qint64 nSpan = pTask->m_timeFinish - pTask->m_timeStart;
        for (const CSerial* pSerial : pTask->m_serialsNext) {
            const size_t j = indexOf(pSerial->m_pFinish);
            if (!IsTimedLink(pSerial) || j == nTasks)
                continue;
            const qint64 nDelay = GetLinkLimit(pSerial) - StartAnchor(pSerial);
            const bool bFromStart =
                pSerial->m_nTypeLink == typeConnectSerial2SS || pSerial->m_nTypeLink == typeConnectSerial4SF;
            const qint64 timeAnchor = (EndsAtFinish(pSerial) ? latestFinish[j] : latestStart[j]) - nDelay;
            latestFinish[i] = std::min(latestFinish[i], bFromStart ? timeAnchor + nSpan : timeAnchor);
        }
        latestStart[i] = latestFinish[i] - nSpan;
        for (const CSerial* pSerial : pTask->m_serialsPrevious) {
            const size_t j = indexOf(pSerial->m_pStart);
            if (IsTimedLink(pSerial) && j < nTasks && !bDone[j] && --waiting[j] == 0)
                ready.push_back(j);
        }
    }
    std::vector<qint64> unitLatest(m_units.size(), INT64_MAX);
    for (size_t i = 0; i < nTasks; ++i) {
        const size_t u = m_unitOf[i];
        const qint64 nOffset = m_tasks[i]->m_timeStart - m_units[u].members.front()->m_timeStart;
        unitLatest[u] = std::min(unitLatest[u], latestStart[i] - nOffset);
    }
    return unitLatest;
}

bool CLevelRepair::FitsWhereItLies(size_t nUnit)
{
    const CTask* pHead = m_units[nUnit].members.front();
    if (pHead->m_timeStart < std::max(pHead->GetFixedParentStart(), m_timeStatus) || !LinksHold(nUnit))
        return false;
    for (const CTask* pMember : m_units[nUnit].members) {
        if (pMember->m_timeFinish > GetUpperLimit(pMember))
            return false;
    }
    return Fits(nUnit);
}

bool CLevelRepair::PlaceAll(bool bKeepPlaces)
{
    m_occupations.assign(m_entries.size(), COccupation());
    for (size_t u = 0; u < m_units.size(); ++u) {
        if (!m_units[u].bMovable)
            AddDemands(u, 1.0);
    }
    for (const size_t u : GetUnitOrder(GetLatestStarts())) {
        if (!Step())
            return false;
        if (!m_units[u].bMovable)
            continue;
        if (!(bKeepPlaces && FitsWhereItLies(u)) && !Place(u, true))
            Place(u, false);
        AddDemands(u, 1.0);
    }
    return true;
}

size_t CLevelRepair::CountOverloadDays() const
{
    size_t nDays = 0;
    for (const SLevelOverload& overload : GetOverloads())
        nDays += overload.days.size();
    return nDays;
}

std::vector<qint64> CLevelRepair::GetStarts() const
{
    std::vector<qint64> starts;
    starts.reserve(m_tasks.size());
    for (const CTask* pTask : m_tasks)
        starts.push_back(pTask->m_timeStart);
    return starts;
}

void CLevelRepair::RestoreStarts(const std::vector<qint64>& starts)
{
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        if (m_tasks[i]->m_timeStart != starts[i])
            m_tasks[i]->ChangeStartTime(starts[i]);
    }
}

void CLevelRepair::Consider(size_t& nDaysBest, std::vector<qint64>& best, const std::vector<qint64>& finishes)
{
    const size_t nDays = CountOverloadDays();
    if (nDays >= nDaysBest)
        return;
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        if (m_tasks[i]->m_timeFinish > std::max(finishes[i], GetUpperLimit(m_tasks[i])))
            return;
    }
    nDaysBest = nDays;
    best = GetStarts();
}

int CLevelRepair::Run()
{
    size_t nDaysBest = CountOverloadDays();
    if (nDaysBest == 0)
        return 0;
    BuildUnits();
    m_nSteps = 0;
    m_nStepsAll = 4 * std::max<size_t>(1, m_units.size());
    // The plan as the cycles left it, then with the overloaded tasks placed again, then (while
    // overloads stay) the list schedules, keeping the cycles' places and from the earliest.
    const std::vector<qint64> starts = GetStarts();
    std::vector<qint64> finishes;
    for (const CTask* pTask : m_tasks)
        finishes.push_back(pTask->m_timeFinish);
    std::vector<qint64> best = starts;
    // The overloaded tasks placed again with the tasks after them following (no idle gap
    // before a pushed task), and, while overloads stay, in front of them as they lie.
    bool bGoOn = PlaceOverloaded(true);
    if (bGoOn)
        Consider(nDaysBest, best, finishes);
    if (bGoOn && nDaysBest > 0) {
        RestoreStarts(starts);
        bGoOn = PlaceOverloaded(false);
        if (bGoOn)
            Consider(nDaysBest, best, finishes);
    }
    if (bGoOn && nDaysBest > 0) {
        RestoreStarts(starts);
        bGoOn = PlaceAll(true);
        if (bGoOn)
            Consider(nDaysBest, best, finishes);
    }
    if (bGoOn && nDaysBest > 0) {
        bGoOn = PlaceAll(false);
        if (bGoOn)
            Consider(nDaysBest, best, finishes);
    }
    // Stopped: nothing of the placement stays.
    RestoreStarts(bGoOn ? best : starts);
    if (!bGoOn)
        return 0;
    int nMoved = 0;
    for (size_t i = 0; i < m_tasks.size(); ++i)
        nMoved += m_tasks[i]->m_timeStart != starts[i] ? 1 : 0;
    return nMoved;
}

std::vector<SLevelOverload> CLevelRepair::GetOverloads() const
{
    std::vector<SLevelOverload> overloads;
    for (const SEntry& entry : m_entries) {
        COccupation load;
        for (const size_t nTask : entry.tasks) {
            CResourceQuantitys demand;
            m_tasks[nTask]->GetQuantitys(demand, entry.pFilter.get(), nullptr, 1.0, 1);
            load.Add(demand, 1.0);
        }
        std::vector<qint64> days = load.GetOverloadDays(entry.dCapacity);
        if (!days.empty())
            overloads.push_back({entry.nKind, entry.nId, entry.dCapacity, std::move(days)});
    }
    return overloads;
}
