// Booked time sheets into the plan, and the repair of the links that reported progress
// breaks.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "foundation/TraceScope.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The value of a time that is no date.
constexpr qint64 timeNoDate = 32503680000;

// Every link of the pack's tree with the pack whose list holds it: the pack's own links,
// then those of each sub-pack, depth first.
void CollectSerials(CPack* pPack, std::vector<std::pair<CPack*, CSerial*>>& links)
{
    for (CSerial* pSerial : pPack->m_serials)
        links.emplace_back(pPack, pSerial);
    for (CPack* pChild : pPack->m_packs)
        CollectSerials(pChild, links);
}

// The absolute delay that lets the link hold between the given anchors; a positive value
// is raised to the next multiple of the step time.
void RetimeSerial(CSerial* pSerial, qint64 timeA, qint64 timeB, qint64 nStep)
{
    qint64 nDelay = timeB - timeA;
    if (nDelay > 0 && nStep > 0 && nDelay % nStep != 0)
        nDelay = (nDelay / nStep + 1) * nStep;
    pSerial->m_nTypeDelay = typeDelayAbsolute;
    pSerial->m_nDelayTime = nDelay;
    pSerial->m_dDelayRelative = 0.0;
}

} // namespace

void BuildSerial(CPack* pPack, int& nSerialsDeleted, int& nSerialsRetimed)
{
    CTraceScope scope(u"BuildSerial");
    if (pPack == nullptr)
        return;
    std::vector<std::pair<CPack*, CSerial*>> links;
    CollectSerials(pPack, links);
    for (auto [pHolder, pSerial] : links) {
        CTask* pA = pSerial->m_pStart;
        CTask* pB = pSerial->m_pFinish;
        if (pA == nullptr || pB == nullptr)
            continue;
        const qint64 timeA = pSerial->GetStartAnchor();
        const qint64 timeB = pSerial->GetFinishAnchor();
        const qint64 nStep = pB->GetStepTime();
        bool bDelete = false;
        bool bRetime = false;
        const bool bBegun = pB->m_dPercent > 0.0;
        if (bBegun && pA->m_dPercent < 1.0)
            bDelete = true;
        else if (bBegun && timeB < CSerialDelay(pSerial).After(timeA))
            bRetime = true;
        else if (timeA >= timeB) {
            // The successor does not follow its predecessor: the predecessor's flag decides.
            if (pA->m_nTimeSheet == 4)
                bDelete = true;
            else if (pA->m_nTimeSheet == 3)
                bRetime = true;
        }
        if (bRetime) {
            RetimeSerial(pSerial, timeA, timeB, nStep);
            ++nSerialsRetimed;
        } else if (bDelete) {
            // The pack whose list holds the link is its owner (normally the common pack of
            // its tasks); the destructor takes it out of both tasks' lists.
            pHolder->RemoveSerial(pSerial);
            delete pSerial;
            ++nSerialsDeleted;
        }
    }
}

void BuildTimeSheet(CPack* pPack, int& nTasks, int& nSerialsDeleted, int& nSerialsRetimed)
{
    CTraceScope scope(u"BuildTimeSheet");
    if (pPack == nullptr)
        return;
    CTasks listTasks;
    pPack->GetAllTasks(listTasks);
    for (CTask* pTask : listTasks) {
        if (pTask->m_nTimeSheet == 0)
            continue;
        ++nTasks;
        const CResourceVirtuals& employees = pTask->m_resource.GetResourceVirtuals(typeResourceEmployee);
        // Reported bookings become confirmed; the volume is what is booked plus what is open.
        for (CResourceVirtual* pVirtual : employees) {
            for (CPeriod* p = pVirtual->GetTimeSheets().GetHead(); p; p = p->m_pNext)
                if (p->m_nValue == 2)
                    p->m_nValue = 1;
            pVirtual->m_nVolume = pVirtual->GetTimeSheetDuration() + pVirtual->m_nVolumeOpen;
            if (!pVirtual->HasTimeSheets())
                pVirtual->m_nVolumeOpen = pVirtual->m_nVolume;
        }
        const qint64 nStep = pTask->GetStepTime();
        pTask->m_resource.UpdateLabourIntensity(1, nStep);
        pTask->m_resource.UpdateDurationFromVirtuals(nStep);

        qint64 nBooked = 0;
        qint64 nOpen = 0;
        qint64 timeLastBooked = 0;
        bool bBookings = false;
        for (const CResourceVirtual* pVirtual : employees) {
            nBooked += pVirtual->GetTimeSheetDuration();
            nOpen += pVirtual->m_nVolumeOpen;
            if (pVirtual->HasTimeSheets()) {
                bBookings = true;
                timeLastBooked = std::max(timeLastBooked, pVirtual->GetTimeSheets().GetTail()->GetFinishTime());
            }
        }
        if (nBooked + nOpen > 0)
            pTask->SetPercent(double(nBooked) / double(nBooked + nOpen));

        if (nBooked > 0 && nOpen == 0) {
            // All work reported: the task spans its bookings.
            qint64 timeStart = timeNoDate;
            for (const CResourceVirtual* pVirtual : employees)
                timeStart = std::min(timeStart, pVirtual->HasTimeSheets()
                                                    ? pVirtual->GetTimeSheets().GetHead()->GetStartTime()
                                                    : pTask->m_timeStart);
            if (timeStart == timeNoDate)
                timeStart = pTask->m_timeStart;
            pTask->SetStartTime(timeStart);
            pTask->SetFinishTime(timeLastBooked);
        } else if (!employees.IsEmpty()) {
            // Work still open: the finish follows the bookings and the open work after them.
            const qint64 timeSheetFinish = pTask->GetTimeSheetFinishTime();
            if ((bBookings && pTask->m_timeFinish < timeLastBooked) || pTask->m_timeFinish > timeSheetFinish)
                pTask->SetFinishTime(timeSheetFinish);
        }
    }

    BuildSerial(pPack, nSerialsDeleted, nSerialsRetimed);

    for (CTask* pTask : listTasks)
        pTask->m_nTimeSheet = 0;
    pPack->RebuildTime(3, true);
}
