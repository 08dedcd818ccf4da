#include "BaseCalss/schedule/SerialReach.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "foundation/Logger.h"
#include "foundation/MessageBox.h"

#include <deque>
#include <limits>
#include <utility>
#include <vector>

namespace
{

void DefaultBeep(int nFrequency, int nMilliseconds)
{
    theLogger.Log(1, u"ConsistencyReport: beep %d Hz %d ms", nFrequency, nMilliseconds);
}

// The visited mark: a view-order value no numbering gives. The marked tasks get their own
// value back at the end, so a search costs what it visits, not the whole tree.
constexpr qint64 nVisited = std::numeric_limits<qint64>::min();

bool IsVisited(const CTask* pTask)
{
    return pTask->m_nViewOrder == nVisited;
}

// Puts back the view-order values of the tasks a search marked.
class CVisitedMarks
{
public:
    CVisitedMarks() = default;
    CVisitedMarks(const CVisitedMarks&) = delete;
    CVisitedMarks& operator=(const CVisitedMarks&) = delete;
    ~CVisitedMarks()
    {
        for (const auto& [pTask, nViewOrder] : m_marks)
            pTask->m_nViewOrder = nViewOrder;
    }
    void Mark(CTask* pTask)
    {
        m_marks.emplace_back(pTask, pTask->m_nViewOrder);
        pTask->m_nViewOrder = nVisited;
    }

private:
    std::vector<std::pair<CTask*, qint64>> m_marks;
};

} // namespace

PFN_CONSISTENCYBEEP g_pfnConsistencyBeep = &DefaultBeep;

bool IsSerialReachable(CPack* pRoot, const CShape* pTarget, CTask* pStart, bool bChain)
{
    if (!pStart)
        return false;
    (void)pRoot;
    CVisitedMarks marks;
    // Breadth-first over two queues: F holds links followed forwards, G type-1 links
    // followed backwards (with the chain flag). Each task is expanded once.
    std::deque<const CSerial*> queueNext;
    std::deque<const CSerial*> queuePrevious;
    auto expand = [&](CTask* pTask) {
        for (const CSerial* pSerial : pTask->m_serialsNext)
            queueNext.push_back(pSerial);
        if (bChain) {
            for (const CSerial* pSerial : pTask->m_serialsPrevious) {
                if (pSerial->m_nTypeLink == typeConnectSerial1FSW)
                    queuePrevious.push_back(pSerial);
            }
        }
        marks.Mark(pTask);
    };
    expand(pStart);
    while (!queueNext.empty() || !queuePrevious.empty()) {
        while (!queueNext.empty()) {
            const CSerial* pSerial = queueNext.front();
            queueNext.pop_front();
            CTask* pTask = pSerial->m_pFinish;
            if (!pTask)
                continue;
            if (pTask == pTarget)
                return true;
            if (!IsVisited(pTask))
                expand(pTask);
        }
        while (!queuePrevious.empty()) {
            const CSerial* pSerial = queuePrevious.front();
            queuePrevious.pop_front();
            CTask* pTask = pSerial->m_pStart;
            if (!pTask)
                continue;
            if (pTask == pTarget)
                return true;
            if (!IsVisited(pTask))
                expand(pTask); // G is only filled with the chain flag: both directions
        }
    }
    return false;
}

SConsistencyViolations CollectConsistencyViolations(CPack* pPack)
{
    SConsistencyViolations violations;
    if (!pPack)
        return violations;
    CSerials serials;
    serials.AddTail(&pPack->m_serials);
    for (CPack* pSub : pPack->m_packs)
        pSub->GetAllSerials(serials, 6, false);
    pPack->GetAllIncompatiblSerials(serials);
    CTasks tasks;
    pPack->GetAllTasks(tasks);

    for (CSerial* pSerial : serials) {
        const CTask* pA = pSerial->m_pStart;
        const CTask* pB = pSerial->m_pFinish;
        if (!pA || !pB)
            continue;
        const CSerialDelay delay(pSerial);
        bool bViolated = false;
        switch (pSerial->m_nTypeLink) {
        case typeConnectSerial0FS:
        case typeConnectSerial1FSW:
            bViolated = pB->m_timeStart < delay.After(pA->m_timeFinish);
            break;
        case typeConnectSerial2SS:
            bViolated = pB->m_timeStart < delay.After(pA->m_timeStart);
            break;
        case typeConnectSerial3FF:
            bViolated = pB->m_timeFinish < delay.After(pA->m_timeFinish);
            break;
        case typeConnectSerial4SF:
            bViolated = pB->m_timeFinish < delay.After(pA->m_timeStart);
            break;
        default:
            break;
        }
        if (bViolated)
            violations.m_listSerials.append(pSerial);
    }
    for (CTask* pTask : tasks) {
        const qint64 tStart = pTask->m_timeStart;
        const qint64 tFinish = pTask->m_timeFinish;
        const bool bViolated = tStart != pTask->GetCalendarBalanceStartTime1(tStart) ||
                               tFinish != pTask->GetCalendarBalanceFinishTime1(tFinish) ||
                               pTask->GetCalendarBalanceFinishTime2(tStart, 0) != tFinish ||
                               pTask->GetCalendarBalanceFinishTime2(tStart, 1) != tFinish;
        if (bViolated)
            violations.m_listTasks.append(pTask);
    }
    return violations;
}

void ConsistencyReport(CPack* pPack)
{
    const SConsistencyViolations violations = CollectConsistencyViolations(pPack);
    const qsizetype nCount = violations.m_listSerials.size() + violations.m_listTasks.size();
    bool bAgreed = false;
    for (qsizetype n = 0; n < nCount; ++n) {
        if (!bAgreed)
            bAgreed = VelmMessageBoxText(QStringLiteral("ErrorReport!\n\nGo ?"), MB_YESNO | MB_ICONWARNING) == IDYES;
        if (bAgreed && g_pfnConsistencyBeep) {
            g_pfnConsistencyBeep(7000, 25);
            g_pfnConsistencyBeep(8000, 25);
        }
    }
}
