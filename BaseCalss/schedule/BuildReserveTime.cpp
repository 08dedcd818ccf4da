// Secondary dates of a placed plan: reserve (earliest start, latest finish), alignment with
// the control time, and the critical path.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "BaseCalss/model/Task.h"
#include "foundation/Logger.h"
#include "foundation/TraceScope.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr qint64 timeMax = std::numeric_limits<qint64>::max();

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
