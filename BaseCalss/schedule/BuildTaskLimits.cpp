// The earliest start and latest finish one task may take, for dragging and for the
// sequential finish-time pass.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/TypeResource.h"
#include "foundation/TraceScope.h"

#include <algorithm>
#include <vector>

namespace {

// The limit an incoming link puts on the start of its finish task.
qint64 IncomingStartLimit(const CSerial* pSerial)
{
    return PassSuccessorStartLimit(pSerial);
}

// The limit an outgoing link puts on the finish of its start task.
qint64 OutgoingFinishLimit(const CSerial* pSerial)
{
    return PassPredecessorFinishLimit(pSerial);
}

const int g_groupTypes[] = {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF, typeConnectSerial4SF};

bool IsCompleteLink(const CSerial* pSerial)
{
    return pSerial->m_pStart != nullptr && pSerial->m_pFinish != nullptr;
}

// The runs of no-delay links from the task onwards (bAfter) or up to it, each in chain
// order: one for a straight chain, one per branch where the links fork (onwards) or join (up
// to the task), so that each branch is laid on its own and none from another's end. A link
// back into the run (a loop) ends the run there.
void ChainRuns(CTask* pTask, bool bAfter, std::vector<std::vector<CSerial*>>& runs)
{
    constexpr size_t nMostRuns = 256;
    std::vector<std::pair<CSerial*, size_t>> stack; // a link and its place in the run
    std::vector<CSerial*> run;
    auto isInRun = [&](const CTask* pOther) {
        if (pOther == pTask)
            return true;
        for (const CSerial* pSerial : run)
            if ((bAfter ? pSerial->m_pFinish : pSerial->m_pStart) == pOther)
                return true;
        return false;
    };
    auto push = [&](const CTask* pFrom, size_t nPlace) {
        const size_t nSize = stack.size();
        for (CSerial* pSerial : bAfter ? pFrom->m_serialsNext : pFrom->m_serialsPrevious)
            if (pSerial->m_nTypeLink == typeConnectSerial1FSW && IsCompleteLink(pSerial) &&
                (bAfter ? pSerial->m_pStart : pSerial->m_pFinish) == pFrom &&
                !isInRun(bAfter ? pSerial->m_pFinish : pSerial->m_pStart))
                stack.emplace_back(pSerial, nPlace);
        std::reverse(stack.begin() + ptrdiff_t(nSize), stack.end());
        return stack.size() > nSize;
    };
    push(pTask, 0);
    while (!stack.empty() && runs.size() < nMostRuns) {
        const auto [pLink, nPlace] = stack.back();
        stack.pop_back();
        run.resize(nPlace);
        run.push_back(pLink);
        if (push(bAfter ? pLink->m_pFinish : pLink->m_pStart, nPlace + 1))
            continue;
        runs.push_back(run);
        if (!bAfter)
            std::reverse(runs.back().begin(), runs.back().end());
    }
}

} // namespace

qint64 BuildMinStartTime(CTask* pTask, qint64 t)
{
    CTraceScope scope(u"BuildMinStartTime");
    qint64 b = t;
    for (const CSerial* pSerial : pTask->m_serialsPrevious)
        if (IsCompleteLink(pSerial))
            b = std::max(b, IncomingStartLimit(pSerial));
    qint64 r = std::max(t, pTask->GetValidStartTime(b));

    if (PassCountLinks(pTask->m_serialsNext, typeConnectSerial1FSW) > 0) {
        // Lay each run of the chain from the task, then walk it back: the task may not start
        // so early that a later chain member would have to start before its own predecessors
        // allow.
        std::vector<std::vector<CSerial*>> runs;
        ChainRuns(pTask, true, runs);
        const qint64 r0 = r;
        for (const std::vector<CSerial*>& links : runs) {
            qint64 d = pTask->GetCalendarBalanceFinishTime2(r0, 1);
            for (CSerial* pSerial : links)
                d = pSerial->m_pFinish->GetCalendarBalanceFinishTime2(
                    pSerial->m_pStart->GetValidFinishTime(CSerialDelay(pSerial).After(d)), 1);
            CTask* pLast = links.back()->m_pFinish;
            qint64 e = pLast->GetCalendarBalanceStartTime2(d, 1);
            if (e < t)
                e = pLast->GetValidStartTime(t);
            for (auto it = links.rbegin(); it != links.rend(); ++it) {
                CSerial* pLink = *it;
                CTask* pF = pLink->m_pFinish;
                for (int nType : g_groupTypes) {
                    for (const CSerial* pSerial : pF->m_serialsPrevious)
                        if (pSerial->m_nTypeLink == nType && IsCompleteLink(pSerial))
                            e = std::max(e, IncomingStartLimit(pSerial));
                    e = pF->GetValidStartTime(e);
                }
                e = std::max(t, pLink->m_pStart->GetCalendarBalanceStartTime2(CSerialDelay(pLink).Before(e), 0));
            }
            r = std::max(r, e);
        }
    }

    if (CResourceReference* pReference = pTask->GetReference())
        for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee))
            r = std::max(r, pReference->GetWorkStartDate(typeResourceEmployee, pVirtual->GetId()));
    return r;
}

qint64 BuildMaxFinishTime(CTask* pTask, qint64 t)
{
    CTraceScope scope(u"BuildMaxFinishTime");
    qint64 b = t;
    for (const CSerial* pSerial : pTask->m_serialsNext)
        if (IsCompleteLink(pSerial))
            b = std::min(b, OutgoingFinishLimit(pSerial));
    qint64 r = std::min(t, pTask->GetValidFinishTime(b));

    if (PassCountLinks(pTask->m_serialsPrevious, typeConnectSerial1FSW) > 0) {
        std::vector<std::vector<CSerial*>> runs;
        ChainRuns(pTask, false, runs);
        const qint64 r0 = r;
        for (const std::vector<CSerial*>& links : runs) {
            qint64 d = pTask->GetCalendarBalanceStartTime2(r0, 1);
            for (auto it = links.rbegin(); it != links.rend(); ++it) {
                CSerial* pSerial = *it;
                d = pSerial->m_pStart->GetCalendarBalanceStartTime2(
                    pSerial->m_pFinish->GetValidStartTime(CSerialDelay(pSerial).Before(d)), 1);
            }
            CTask* pFirst = links.front()->m_pStart;
            qint64 e = pFirst->GetCalendarBalanceFinishTime2(d, 1);
            if (e > t)
                e = pFirst->GetValidFinishTime(t);
            for (CSerial* pLink : links) {
                CTask* pS = pLink->m_pStart;
                for (int nType : g_groupTypes) {
                    for (const CSerial* pSerial : pS->m_serialsNext)
                        if (pSerial->m_nTypeLink == nType && IsCompleteLink(pSerial))
                            e = std::min(e, OutgoingFinishLimit(pSerial));
                    e = pS->GetValidFinishTime(e);
                }
                e = std::min(t, pLink->m_pFinish->GetCalendarBalanceFinishTime2(CSerialDelay(pLink).After(e), 0));
            }
            r = std::min(r, e);
        }
    }

    if (CResourceReference* pReference = pTask->GetReference())
        for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee))
            r = std::min(r, pReference->GetWorkFinishDate(typeResourceEmployee, pVirtual->GetId()));
    return r;
}
