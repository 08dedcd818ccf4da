// Roll-up of pack times from their children, and the preparation steps around the
// scheduling passes: temporary ordering links of incompatibility groups, step rounding of
// durations, fixed sub-packs; and the evaluation of formula user fields.
#include "BaseCalss/model/Pack.h"

#include "BaseCalss/model/Incompatibl.h"
#include "BaseCalss/model/Task.h"
#include "foundation/OnThreads.h"

#include <muParser.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr qint64 nSecondsPerDay = 86400;

// The next multiple of the step at or above t; t itself when the step is not positive or
// the remainder is not positive.
qint64 RoundUpToStep(qint64 t, qint64 nStep)
{
    if (nStep <= 0)
        return t;
    const qint64 nRemainder = t % nStep;
    return nRemainder > 0 ? t + nStep - nRemainder : t;
}

qint64 FloorDay(qint64 t)
{
    qint64 nDay = t / nSecondsPerDay;
    if (t % nSecondsPerDay < 0)
        --nDay;
    return nDay * nSecondsPerDay;
}

// Whether a pack keeps its own times in the roll-up.
bool KeepsTimes(const CPack* pPack)
{
    return pPack->m_nId == 0 || pPack->m_bFixTime;
}

// The time before which the sub-packs of pPack may not start: the start of the nearest
// shape, pPack included, that keeps its times (a fixed pack, or the root when it keeps its
// times). False when the chain ends at a root whose times are still being derived: its start
// is no bound then.
bool GetAnchor(const CPack* pPack, qint64& timeAnchor)
{
    for (const CPack* pNode = pPack; pNode; pNode = pNode->m_pParent) {
        if (pNode->m_bFixTime || (!pNode->m_pParent && KeepsTimes(pNode))) {
            timeAnchor = pNode->m_timeStart;
            return true;
        }
    }
    return false;
}

// The tasks of the subtree, counted by their lists.
size_t CountTreeTasks(const CPack* pPack)
{
    size_t nTasks = size_t(pPack->m_tasks.GetCount());
    for (const CPack* pChild : pPack->m_packs)
        nTasks += CountTreeTasks(pChild);
    return nTasks;
}

// A root over this many tasks rolls its sub-packs up on up to nMaxRollUpThreads threads.
constexpr size_t nThreadedRollUpTasks = 8192;
constexpr size_t nMaxRollUpThreads = 4;

// A task's key in its group's order: start, one second earlier for fixed tasks.
qint64 GroupOrderKey(const CTask* pTask)
{
    return pTask->m_timeStart - (pTask->m_bFixTime ? 1 : 0);
}

} // namespace

void CPack::UpdateTimeFromChildren()
{
    const bool bDerive = !KeepsTimes(this);
    if (bDerive) {
        if (!m_tasks.IsEmpty() || !m_packs.IsEmpty()) {
            m_timeStart = m_timeEarliestStart = std::numeric_limits<qint64>::max();
            m_timeFinish = m_timeLatestFinish = 0;
        } else {
            m_timeFinish = m_timeStart;
            m_timeEarliestStart = m_timeLatestFinish = 0;
        }
    }
    m_timeLastFinish = m_timeFinish;

    for (const CTask* pTask : m_tasks) {
        if (bDerive) {
            m_timeStart = std::min(m_timeStart, pTask->m_timeStart);
            m_timeFinish = std::max(m_timeFinish, pTask->m_timeFinish);
            m_timeEarliestStart = std::min(m_timeEarliestStart, pTask->m_timeEarliestStart);
            m_timeLatestFinish = std::max(m_timeLatestFinish, pTask->m_timeLatestFinish);
        }
        m_timeLastFinish = std::max(m_timeLastFinish, pTask->m_timeFinish);
    }

    const qint64 nStep = GetConfig()->m_nStepTime;
    // Each sub-pack is set into its frame and rolled up, then taken into this pack's times. A
    // sub-pack's roll-up reads and writes its own subtree only (and reads the fixed packs above
    // it): the sub-packs of a large project's root are rolled up on several threads.
    const auto rollUp = [this, nStep](CPack* pChild) {
        qint64 timeAnchor = 0;
        if (GetAnchor(this, timeAnchor) && pChild->m_timeStart < timeAnchor) {
            pChild->SetStartTime(timeAnchor);
            if (pChild->m_bFixTime) {
                if (pChild->m_timeFinish < pChild->m_timeStart)
                    pChild->SetFinishTime(pChild->m_timeStart);
            } else {
                pChild->SetFinishTime(timeAnchor);
            }
        }
        if (pChild->m_bFixTime) {
            pChild->SetStartTime(RoundUpToStep(pChild->m_timeStart, nStep));
            pChild->SetFinishTime(RoundUpToStep(pChild->m_timeFinish, nStep));
        }
        pChild->UpdateTimeFromChildren();
    };
    if (m_pParent == nullptr && m_packs.GetCount() > 1 && CountTreeTasks(this) >= nThreadedRollUpTasks) {
        std::vector<CPack*> children;
        children.reserve(size_t(m_packs.GetCount()));
        for (CPack* pChild : m_packs)
            children.push_back(pChild);
        const size_t nRanges = std::min(children.size(), ThreadsToUse(nMaxRollUpThreads));
        RunOnThreads(nRanges, [&children, &rollUp, nRanges](size_t r) {
            for (size_t i = children.size() * r / nRanges; i < children.size() * (r + 1) / nRanges; ++i)
                rollUp(children[i]);
        });
    } else {
        for (CPack* pChild : m_packs)
            rollUp(pChild);
    }
    for (const CPack* pChild : m_packs) {
        if (bDerive) {
            m_timeStart = std::min(m_timeStart, pChild->m_timeStart);
            m_timeFinish = std::max(m_timeFinish, pChild->m_timeFinish);
            m_timeEarliestStart = std::min(m_timeEarliestStart, pChild->m_timeEarliestStart);
            m_timeLatestFinish = std::max(m_timeLatestFinish, pChild->m_timeLatestFinish);
            m_timeFinish = std::max(m_timeFinish, pChild->m_timeLastFinish);
        }
        m_timeLastFinish = std::max(m_timeLastFinish, pChild->m_timeLastFinish);
    }

    if (m_bFixTime) {
        m_timeEarliestStart = m_timeStart;
        m_timeLatestFinish = m_timeFinish;
    }
}

void CPack::BuildIncompatiblSerials()
{
    for (CIncompatibl* pGroup : m_incompatibls) {
        std::vector<CTask*> tasks;
        for (CTask* pTask : pGroup->m_tasks)
            tasks.push_back(pTask);
        for (CTask* pTask : tasks)
            pTask->m_nSortKey = GroupOrderKey(pTask);
        std::stable_sort(tasks.begin(), tasks.end(), [](const CTask* pFirst, const CTask* pSecond) {
            if (pFirst->m_nSortKey != pSecond->m_nSortKey)
                return pFirst->m_nSortKey < pSecond->m_nSortKey;
            return pFirst->m_nId < pSecond->m_nId;
        });
        for (size_t i = 1; i < tasks.size(); ++i)
            m_serialsIncompatibl.AddTail(new CSerial(tasks[i - 1], tasks[i], typeConnectSerial0FS));
    }
    for (CPack* pChild : m_packs)
        pChild->BuildIncompatiblSerials();
}

void CPack::ClearIncompatiblSerials()
{
    m_serialsIncompatibl.RemoveAllDelete();
    for (CPack* pChild : m_packs)
        pChild->ClearIncompatiblSerials();
}

void CPack::RoundDurationsToStep()
{
    const qint64 nStep = GetConfig()->m_nStepTime;
    CTasks tasks;
    GetAllTasks(tasks);
    for (CTask* pTask : tasks)
        pTask->m_resource.SetDuration(RoundUpToStep(pTask->m_resource.GetDuration(), nStep));
}

void CPack::ShiftFixedChildren()
{
    for (CPack* pChild : m_packs) {
        if (!pChild->m_bFixTime || pChild->m_timeStart >= m_timeStart)
            continue;
        qint64 timeNewStart = FloorDay(m_timeStart) + (pChild->m_timeStart - FloorDay(pChild->m_timeStart));
        if (timeNewStart < m_timeStart)
            timeNewStart += nSecondsPerDay;
        const qint64 nShift = timeNewStart - pChild->m_timeStart;
        pChild->SetFinishTime(pChild->m_timeFinish + nShift);
        pChild->SetStartTime(timeNewStart);
    }
    for (CPack* pChild : m_packs)
        pChild->ShiftFixedChildren();
}

namespace {

// The value of an expanded formula; 0 when the parser refuses it. No variables, constants
// or functions beyond the parser's own are known.
double EvaluateFormula(const QString& strExpression)
{
    try {
        mu::Parser parser;
        parser.SetExpr(strExpression.toStdString());
        return parser.Eval();
    } catch (const mu::Parser::exception_type&) {
        return 0.0;
    }
}

} // namespace

void CPack::EvaluateUserFieldFormulas()
{
    for (CPack* pChild : m_packs)
        pChild->EvaluateUserFieldFormulas();

    const CPack* pProject = GetProject();
    if (!pProject)
        pProject = this;
    for (int i = 0; i < nUserFields; ++i) {
        if (!GetUserFieldType(i))
            continue;
        const QString& strFormula = pProject->m_strUserField[i];
        double dSum = 0.0;
        for (CTask* pTask : m_tasks) {
            const double dValue = EvaluateFormula(pTask->ExpandPlaceholders(strFormula, true));
            pTask->m_dUserField[i] = dValue;
            // Infinite and undefined results stay with their task and out of the sum.
            if (std::isfinite(dValue))
                dSum += dValue;
        }
        for (const CPack* pChild : m_packs)
            dSum += pChild->m_dUserField[i];
        m_dUserField[i] = dSum;
    }
}
