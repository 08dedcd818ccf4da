// Secondary dates of a placed plan: reserve (earliest start, latest finish), alignment with
// the control time, and the critical path.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Logger.h"
#include "foundation/Settings.h"
#include "foundation/TraceScope.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr qint64 timeMax = std::numeric_limits<qint64>::max();

// Duration times (1 - percent), truncated to whole seconds.
qint64 RemainingDuration(const CTask* pTask)
{
    return qint64(double(pTask->GetDuration()) * (1.0 - pTask->m_dPercent));
}

// Deletes a link after taking it out of every list that may hold it: the link lists of its
// common pack and the packs above (a temporary link of an incompatibility group sits in the
// group's pack, which holds both its tasks), so that no pack frees it a second time.
void DeleteSerial(CSerial* pSerial)
{
    for (CPack* pPack = pSerial->GetCommonPack(); pPack; pPack = pPack->m_pParent) {
        pPack->m_serials.Remove(pSerial);
        pPack->m_serialsIncompatibl.Remove(pSerial);
        pPack->m_sortSerials.Remove(pSerial);
    }
    delete pSerial;
}

} // namespace

void BuildReserveTime(CPack* pPack, qint64 timeStatus, SPassReport* pReport)
{
    CTraceScope scope(u"BuildReserveTime");
    if (pPack == nullptr)
        return;
    CTasks listTasks;
    pPack->GetAllTasks(listTasks);

    struct SSaved {
        CTask* pTask;
        std::unique_ptr<CResource> pResource;
        qint64 timeStart;
        qint64 timeFinish;
    };
    std::vector<SSaved> saved;
    saved.reserve(size_t(listTasks.GetCount()));
    for (CTask* pTask : listTasks) {
        auto pResource = std::make_unique<CResource>();
        pResource->Copy(pTask->m_resource);
        saved.push_back({pTask, std::move(pResource), pTask->m_timeStart, pTask->m_timeFinish});
        pTask->m_timeEarliestStart = timeMax;
        pTask->m_timeLatestFinish = 0;
    }

    CSerials listDetached;
    BuildControlTime(pPack, timeStatus, &listDetached, pReport);
    BuildLeftTime(pPack, 2, timeStatus, pReport);
    BuildRightTime(pPack, 2, pReport);

    for (SSaved& item : saved) {
        item.pTask->m_resource.Copy(*item.pResource);
        item.pTask->m_timeStart = item.timeStart;
        item.pTask->m_timeFinish = item.timeFinish;
    }
    for (CSerial* pSerial : listDetached) {
        pSerial->m_pStart->m_serialsNext.AddTail(pSerial);
        pSerial->m_pFinish->m_serialsPrevious.AddTail(pSerial);
    }
}

void BuildControlTime(CPack* pPack, qint64 timeControl, CSerials* pSerials, SPassReport* pReport)
{
    CTraceScope scope(u"BuildControlTime");
    if (pPack == nullptr)
        return;
    CTasks listTasks;
    pPack->GetAllTasks(listTasks);

    // Behind the control time: what should have begun by then starts at it.
    for (CTask* pTask : listTasks) {
        if (pTask->m_dPercent == 1.0 || pTask->HasEmployeeTimeSheet())
            continue;
        if (pTask->GetProgressTime() >= timeControl)
            continue;
        if (pTask->m_dPercent == 0.0)
            pTask->ChangeStartTime(timeControl);
        else if (pTask->GetPercentAtTime(timeControl) - pTask->m_dPercent > 0.01)
            pTask->MoveProgressToTime(timeControl);
    }
    // Ahead of the control time: reported progress beyond it comes back to it.
    for (CTask* pTask : listTasks) {
        if (pTask->m_dPercent == 0.0 || pTask->HasEmployeeTimeSheet())
            continue;
        if (pTask->GetProgressTime() <= timeControl)
            continue;
        if (pTask->m_dPercent == 1.0)
            pTask->ChangeFinishTime(timeControl);
        else if (pTask->m_dPercent - pTask->GetPercentAtTime(timeControl) > 0.01)
            pTask->MoveProgressToTime(timeControl);
    }

    // Links that a begun successor already violates.
    std::vector<CSerial*> links;
    for (CTask* pTask : listTasks)
        for (CSerial* pSerial : pTask->m_serialsPrevious)
            links.push_back(pSerial);
    for (CSerial* pSerial : links) {
        CTask* pA = pSerial->m_pStart;
        CTask* pB = pSerial->m_pFinish;
        if (pA == nullptr || pB == nullptr || pB->m_dPercent <= 0.0)
            continue;
        const int nType = pSerial->m_nTypeLink;
        const qint64 timeA = (nType == typeConnectSerial2SS || nType == typeConnectSerial4SF) ? pA->m_timeStart
                                                                                              : pA->m_timeFinish;
        const qint64 timeB = (nType == typeConnectSerial3FF || nType == typeConnectSerial4SF) ? pB->m_timeFinish
                                                                                              : pB->m_timeStart;
        if (timeB >= CSerialDelay(pSerial).After(timeA))
            continue;
        if (pSerials) {
            pSerial->Detach();
            pSerials->AddTail(pSerial);
        } else {
            DeleteSerial(pSerial);
        }
    }

    CPack* pRoot = pPack->GetRootPack() ? pPack->GetRootPack() : pPack;
    BuildLeftTime(pRoot, 0, pRoot->m_timeStart, pReport);
}

void BuildCriticalPath(CPack* pPack, SPassReport* pReport)
{
    CTraceScope scope(u"BuildCriticalPath");
    if (pPack == nullptr)
        return;
    CTasks listTasks;
    pPack->GetAllTasks(listTasks);

    // Per-task state through the pass's working pointer; E in the view order field, the
    // float in the schedule mark field, as the views and levelling read them afterwards.
    struct SCritical {
        qint64 nRemaining = 0;
        int nCount = 0;
        bool bDone = false;
    };
    std::vector<SCritical> states(size_t(listTasks.GetCount()));
    size_t n = 0;
    for (CTask* pTask : listTasks)
        pTask->m_pPassLink = &states[n++];
    auto state = [](const CTask* pTask) -> SCritical* { return static_cast<SCritical*>(pTask->m_pPassLink); };
    // Links whose both ends take part (a link into a task outside the pack is left out).
    auto inPass = [&](const CSerial* pSerial) {
        return pSerial->m_pStart && pSerial->m_pFinish && pSerial->m_pStart->m_pPassLink &&
               pSerial->m_pFinish->m_pPassLink;
    };

    std::deque<CSerial*> queue;
    for (CTask* pTask : listTasks) {
        SCritical* p = state(pTask);
        p->nRemaining = RemainingDuration(pTask);
        p->nCount = 0;
        for (const CSerial* pSerial : pTask->m_serialsPrevious)
            if (inPass(pSerial))
                ++p->nCount;
        pTask->m_nViewOrder = p->nRemaining;
        pTask->m_nBuildMark = 0;
    }
    for (CTask* pTask : listTasks)
        if (state(pTask)->nCount == 0) {
            state(pTask)->bDone = true;
            for (CSerial* pSerial : pTask->m_serialsNext)
                if (inPass(pSerial))
                    queue.push_back(pSerial);
        }
    while (!queue.empty()) {
        CSerial* pSerial = queue.front();
        queue.pop_front();
        CTask* pA = pSerial->m_pStart;
        CTask* pB = pSerial->m_pFinish;
        const int nType = pSerial->m_nTypeLink;
        qint64 x = pA->m_nViewOrder;
        if (nType == typeConnectSerial2SS || nType == typeConnectSerial4SF)
            x -= state(pA)->nRemaining;
        if (nType != typeConnectSerial3FF && nType != typeConnectSerial4SF)
            x += state(pB)->nRemaining;
        x = pSerial->AddDelayWork(x);
        pB->m_nViewOrder = std::max(pB->m_nViewOrder, x);
        if (--state(pB)->nCount == 0) {
            state(pB)->bDone = true;
            for (CSerial* pNext : pB->m_serialsNext)
                if (inPass(pNext))
                    queue.push_back(pNext);
        }
    }

    int nUnplaced = 0;
    qint64 nLength = 0;
    for (CTask* pTask : listTasks) {
        nLength = std::max(nLength, pTask->m_nViewOrder);
        if (!state(pTask)->bDone) {
            ++nUnplaced;
            if (pReport)
                pReport->m_listUnplacedIds.append(pTask->m_nId);
        }
    }

    for (CTask* pTask : listTasks) {
        SCritical* p = state(pTask);
        pTask->m_nScheduleMark = nLength - pTask->m_nViewOrder;
        p->nCount = 0;
        p->bDone = false;
        for (const CSerial* pSerial : pTask->m_serialsNext)
            if (inPass(pSerial))
                ++p->nCount;
    }
    for (CTask* pTask : listTasks)
        if (state(pTask)->nCount == 0) {
            state(pTask)->bDone = true;
            for (CSerial* pSerial : pTask->m_serialsPrevious)
                if (inPass(pSerial))
                    queue.push_back(pSerial);
        }
    while (!queue.empty()) {
        CSerial* pSerial = queue.front();
        queue.pop_front();
        CTask* pA = pSerial->m_pStart;
        CTask* pB = pSerial->m_pFinish;
        const int nType = pSerial->m_nTypeLink;
        qint64 y = pB->m_nViewOrder;
        if (nType != typeConnectSerial3FF && nType != typeConnectSerial4SF)
            y -= state(pB)->nRemaining;
        qint64 x = pA->m_nViewOrder;
        if (nType == typeConnectSerial2SS || nType == typeConnectSerial4SF)
            x -= state(pA)->nRemaining;
        const qint64 nCandidate = y - pSerial->AddDelayWork(x) + pB->m_nScheduleMark;
        pA->m_nScheduleMark = std::min(pA->m_nScheduleMark, nCandidate);
        if (--state(pA)->nCount == 0) {
            state(pA)->bDone = true;
            for (CSerial* pPrevious : pA->m_serialsPrevious)
                if (inPass(pPrevious))
                    queue.push_back(pPrevious);
        }
    }

    const qint64 nSensitivity = g_settings.Editor.nCriticalPathSensitivity;
    for (CTask* pTask : listTasks) {
        if (pTask->m_nScheduleMark <= nSensitivity)
            pTask->m_nBuildMark = 4;
        pTask->m_pPassLink = nullptr;
    }
    if (nUnplaced > 0) {
        if (pReport)
            pReport->m_bCycle = true;
        theLogger.Log(1000, u"%s: links form a cycle, %d tasks not placed", u"BuildCriticalPath",
                      nUnplaced);
    }
}
