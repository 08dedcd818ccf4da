// Progress of a task over its working time, timesheet bounds, dynamic redistribution,
// no-delay chains and external patches.
#include "BaseCalss/model/Task.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/schedule/SerialDelay.h"
#include "foundation/NumberText.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlNode.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace
{

constexpr int nKindPoolCalendar = 6;
// Upper bound of each stepping loop of AlignProgressTime: a day step covers 270 years.
constexpr int nMaxAlignSteps = 100000;

qint64 RoundSeconds(double dSeconds)
{
    return static_cast<qint64>(RoundDouble(dSeconds, 0));
}

bool IsNoDelay(const CSerial* pSerial)
{
    return pSerial->m_nTypeLink == typeConnectSerial1FSW;
}

// A first-in first-out list of links (chains are short: one vector, read from the front).
class CLinkQueue
{
public:
    bool empty() const { return m_nFront == m_links.size(); }
    void push_back(CSerial* pSerial) { m_links.push_back(pSerial); }
    CSerial* pop_front() { return m_links[m_nFront++]; }

private:
    std::vector<CSerial*> m_links;
    size_t m_nFront = 0;
};

// The links already taken by a walk: a short list searched in place, a hash set once long.
class CTakenLinks
{
public:
    // Whether the link was new (and is taken now).
    bool Take(const CSerial* pSerial)
    {
        if (!m_set.isEmpty()) {
            if (m_set.contains(pSerial))
                return false;
            m_set.insert(pSerial);
            return true;
        }
        if (std::find(m_links.begin(), m_links.end(), pSerial) != m_links.end())
            return false;
        m_links.push_back(pSerial);
        if (m_links.size() > nShort) {
            for (const CSerial* pTaken : m_links)
                m_set.insert(pTaken);
        }
        return true;
    }
    void Clear()
    {
        m_links.clear();
        m_set.clear();
    }

private:
    static constexpr size_t nShort = 32;
    std::vector<const CSerial*> m_links;
    QSet<const CSerial*> m_set;
};

// The no-delay links of a list, in list order.
void AppendNoDelay(CLinkQueue& queue, const CSerials& serials)
{
    for (CSerial* pSerial : serials)
        if (IsNoDelay(pSerial))
            queue.push_back(pSerial);
}

} // namespace

// --- percent and progress -------------------------------------------------------------

double CShape::GetPercentAtTime(qint64 t) const
{
    if (t < m_timeStart)
        return 0.0;
    const qint64 nDuration = GetDuration();
    if (t > m_timeFinish || (t == m_timeFinish && nDuration == 0))
        return 1.0;
    if (nDuration <= 0)
        return 0.0;
    qint64 nWork = 0;
    if (!IsPack()) {
        nWork = const_cast<CTask*>(static_cast<const CTask*>(this))->GetWorkDuration(m_timeStart, t);
    } else {
        // A pack counts the working time of its own inherited calendar.
        CResourceReference* pReference = GetReference();
        CCalendar* pCalendar =
            pReference ? pReference->GetCalendar(GetCalendarId(true), 0, nKindPoolCalendar, 0) : nullptr;
        nWork = pCalendar ? pCalendar->GetDuration(nullptr, m_timeStart, t) : t - m_timeStart;
    }
    return double(nWork) / double(nDuration);
}

qint64 CTask::GetTimeAtPercent(double dPercent)
{
    if (dPercent == 0.0)
        return GetStartTime();
    if (dPercent == 1.0)
        return GetFinishTime();
    const qint64 t =
        m_resource.GetFinishTime(GetReference(), GetCalendarId(true), m_bPrimaryCalendar, GetStartTime(),
                                 m_bPrimaryStart, GetStepTime(), IsRedistributionDynamic() ? 1 : 0, 1, dPercent);
    // Booked work bounds the progress: it cannot lie after the last booking.
    bool bBooked = false;
    qint64 tBooked = 0;
    for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(typeResourceEmployee)) {
        if (!pVirtual->HasTimeSheets())
            continue;
        const qint64 tLast = pVirtual->GetTimeSheets().GetTail()->GetFinishTime();
        tBooked = bBooked ? std::max(tBooked, tLast) : tLast;
        bBooked = true;
    }
    return bBooked ? std::min(t, tBooked) : t;
}

qint64 CTask::GetTimeAtRemainingPercent(double dPercent)
{
    if (dPercent == 1.0)
        return GetStartTime();
    if (dPercent == 0.0)
        return GetFinishTime();
    return m_resource.GetStartTime(GetReference(), GetCalendarId(true), m_bPrimaryCalendar, GetFinishTime(),
                                   m_bPrimaryStart, GetStepTime(), IsRedistributionDynamic() ? 1 : 0, 0, dPercent);
}

// The record's work layout may redistribute under dynamic redistribution, hence the cast.
qint64 CTask::GetProgressTime() const
{
    return std::min(GetFinishTime(), const_cast<CTask*>(this)->GetTimeAtPercent(m_dPercent));
}

qint64 CTask::GetLabourIntensityDone() const
{
    return RoundSeconds(double(m_resource.GetLabourIntensity()) * m_dPercent);
}

// Moves in falling step sizes: days, hours, then the step; each loop stops when the task
// no longer moves (booked time, a calendar without work) or after nMaxAlignSteps.
void CTask::AlignProgressTime(qint64 t)
{
    const qint64 nStep = GetStepTime();
    auto stepFinish = [this, t](qint64 nDelta) {
        for (int n = 0; n < nMaxAlignSteps && t < GetProgressTime(); ++n) {
            const qint64 tStart = GetStartTime(), tFinish = GetFinishTime();
            ChangeFinishTime(tFinish - nDelta);
            if (GetStartTime() == tStart && GetFinishTime() == tFinish)
                break;
        }
    };
    auto stepStart = [this, t](qint64 nDelta) {
        for (int n = 0; n < nMaxAlignSteps && GetProgressTime() < t; ++n) {
            const qint64 tStart = GetStartTime(), tFinish = GetFinishTime();
            ChangeStartTime(tStart + nDelta);
            if (GetStartTime() == tStart && GetFinishTime() == tFinish)
                break;
        }
    };
    ChangeStartTime(t + GetStartTime() - GetProgressTime() + SECOND_IN_DAY);
    stepFinish(SECOND_IN_DAY);
    stepStart(3600);
    stepFinish(3600);
    stepStart(nStep);
    ChangeStartTime(GetStartTime() - nStep);
    if (t < GetProgressTime())
        ChangeFinishTime(GetFinishTime() - nStep);
}

qint64 CTask::GetTimeSheetFinishTime()
{
    const CResourceVirtuals& employees = m_resource.GetResourceVirtuals(typeResourceEmployee);
    qint64 tResult = 0;
    if (employees.IsEmpty())
        return tResult;
    CResourceReference* pReference = GetReference();
    const int nCalendarId = GetCalendarId(true);
    const qint64 nStep = GetStepTime();
    for (CResourceVirtual* pVirtual : employees) {
        if (!pVirtual->HasTimeSheets()) {
            tResult = std::max(tResult, GetFinishTime());
            continue;
        }
        qint64 tFinish = pVirtual->GetTimeSheets().GetTail()->GetFinishTime();
        // The open work continues after the last booking at the assignment's utilisation.
        if (pVirtual->GetVolumeOpen() > 0 && pVirtual->GetUtilization() > 0.0) {
            CCalendar* pCalendar = pReference ? pReference->GetCalendar(nCalendarId, m_bPrimaryCalendar,
                                                                        typeResourceEmployee, pVirtual->GetId())
                                              : nullptr;
            const qint64 nWork = RoundSeconds(double(pVirtual->GetVolumeOpen()) / pVirtual->GetUtilization());
            tFinish = pCalendar ? pCalendar->GetFinishTime(&pVirtual->GetCalendarDisables(), nWork, tFinish, nStep,
                                                           typeTimeAlignRight)
                                : tFinish + nWork;
        }
        tResult = std::max(tResult, tFinish);
    }
    return tResult;
}

// --- dynamic redistribution ---------------------------------------------------------

bool CTask::IsRedistributionNeeded(qint64 t, int nFlag)
{
    CResourceReference* pReference = GetReference();
    if (!pReference)
        return false;
    const int nCalendarId = GetCalendarId(true);
    const qint64 nStep = GetStepTime();
    CMapRoleVirtuals mapGroups;
    m_resource.GroupEmployeesByRole(mapGroups, pReference);
    bool bNeeded = false;
    for (auto it = mapGroups.cbegin(); it != mapGroups.cend() && !bNeeded; ++it) {
        const CResourceVirtuals* pGroup = it.value();
        if (pGroup->GetCount() < 2)
            continue;
        bool bFirst = true;
        qint64 tPreviousStart = 0, tPreviousEnd = 0;
        for (CResourceVirtual* pVirtual : *pGroup) {
            // An employee without a rate needs no working time.
            const double dRate = pVirtual->GetEfficiency() * pVirtual->GetUtilization();
            const qint64 nWork = dRate > 0.0 ? RoundSeconds(double(pVirtual->GetVolume()) / dRate) : 0;
            CCalendar* pCalendar =
                pReference->GetCalendar(nCalendarId, m_bPrimaryCalendar, typeResourceEmployee, pVirtual->GetId());
            const CPeriods* pDisabled = &pVirtual->GetCalendarDisables();
            qint64 tStart = t, tEnd = t;
            if (nFlag == 1)
                tStart = pCalendar ? pCalendar->GetStartTime(pDisabled, nWork, t, nStep, typeTimeAlignLeft) : t - nWork;
            else
                tEnd = pCalendar ? pCalendar->GetFinishTime(pDisabled, nWork, t, nStep, typeTimeAlignRight) : t + nWork;
            if (!bFirst && (tStart != tPreviousStart || tEnd != tPreviousEnd)) {
                bNeeded = true;
                break;
            }
            bFirst = false;
            tPreviousStart = tStart;
            tPreviousEnd = tEnd;
        }
    }
    CResource::DeleteRoleGroups(mapGroups);
    return bNeeded;
}

void CTask::RedistributeDynamic(qint64 t, int nFlag)
{
    const qint64 nStep = GetStepTime();
    m_resource.RedistributionDynamic(GetReference(), GetCalendarId(true), m_bPrimaryCalendar, t, nFlag, nStep);
    m_resource.UpdateDurationFromVirtuals(nStep);
}

// --- no-delay chains ----------------------------------------------------------------

// Breadth-first over the finish_start_no_delay links, backward then forward. Each link is
// taken once, so a chain that forks and joins again lists the joined links once and a
// damaged file with a cycle of such links still ends.
void CTask::GetNoDelayChain(CSerials& list)
{
    CTakenLinks taken;
    // The links before the task, nearest first; those after it in order.
    std::vector<CSerial*> before;
    std::vector<CSerial*> after;
    CLinkQueue queue;
    AppendNoDelay(queue, m_serialsPrevious);
    while (!queue.empty()) {
        CSerial* pSerial = queue.pop_front();
        if (!taken.Take(pSerial))
            continue;
        before.push_back(pSerial);
        if (pSerial->m_pStart)
            AppendNoDelay(queue, pSerial->m_pStart->m_serialsPrevious);
    }
    CLinkQueue queueNext;
    AppendNoDelay(queueNext, m_serialsNext);
    while (!queueNext.empty()) {
        CSerial* pSerial = queueNext.pop_front();
        if (!taken.Take(pSerial))
            continue;
        after.push_back(pSerial);
        if (pSerial->m_pFinish)
            AppendNoDelay(queueNext, pSerial->m_pFinish->m_serialsNext);
    }
    for (auto it = before.rbegin(); it != before.rend(); ++it)
        list.AddTail(*it);
    for (CSerial* pSerial : after)
        list.AddTail(pSerial);
}

// The start of B = pSerial's finish task: A's finish plus the delay, raised by B's other
// incoming links when asked, each kind of link followed by B's admissible start.
qint64 CTask::NoDelayStartOf(CSerial* pSerial, int bOtherLinks)
{
    CTask* pStart = pSerial->m_pStart;
    CTask* pFinish = pSerial->m_pFinish;
    qint64 t = CSerialDelay(pSerial).After(pStart->GetFinishTime());
    if (!bOtherLinks)
        return t;
    for (int nType : {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF, typeConnectSerial4SF}) {
        for (CSerial* pOther : pFinish->m_serialsPrevious) {
            if (pOther->m_nTypeLink != nType || !pOther->m_pStart)
                continue;
            const CTask* pBefore = pOther->m_pStart;
            const CSerialDelay delay(pOther);
            switch (nType) {
            case typeConnectSerial0FS:
                t = std::max(t, delay.After(pBefore->GetFinishTime()));
                break;
            case typeConnectSerial2SS:
                t = std::max(t, delay.After(pBefore->GetStartTime()));
                break;
            case typeConnectSerial3FF:
                t = std::max(t, pFinish->GetCalendarBalanceStartTime2(delay.After(pBefore->GetFinishTime()), 1));
                break;
            default:
                t = std::max(t, pFinish->GetCalendarBalanceStartTime2(delay.After(pBefore->GetStartTime()), 1));
                break;
            }
        }
        t = pFinish->GetValidStartTime(t);
    }
    return t;
}

// The finish of A = pSerial's start task: B's start minus the delay, lowered by A's other
// outgoing links when asked, each kind of link followed by A's admissible finish. A delay
// in working time is counted back from B's end over A's working time.
qint64 CTask::NoDelayFinishOf(CSerial* pSerial, int bOtherLinks)
{
    CTask* pStart = pSerial->m_pStart;
    CTask* pFinish = pSerial->m_pFinish;
    qint64 t = CSerialDelay(pSerial).Before(pFinish->GetStartTime());
    if (!bOtherLinks)
        return t;
    for (int nType : {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF, typeConnectSerial4SF}) {
        for (CSerial* pOther : pStart->m_serialsNext) {
            if (pOther->m_nTypeLink != nType || !pOther->m_pFinish)
                continue;
            const CTask* pAfter = pOther->m_pFinish;
            const CSerialDelay delay(pOther);
            switch (nType) {
            case typeConnectSerial0FS:
                t = std::min(t, delay.Before(pAfter->GetStartTime()));
                break;
            case typeConnectSerial2SS:
                t = std::min(t, pStart->GetCalendarBalanceFinishTime2(delay.Before(pAfter->GetStartTime()), 0));
                break;
            case typeConnectSerial3FF:
                t = std::min(t, delay.Before(pAfter->GetFinishTime()));
                break;
            default:
                t = std::min(t, pStart->GetCalendarBalanceFinishTime2(delay.Before(pAfter->GetFinishTime()), 0));
                break;
            }
        }
        t = pStart->GetValidFinishTime(t);
    }
    return t;
}

void CTask::FollowNoDelayForward(int bOtherLinks)
{
    // Each link once (see GetNoDelayChain).
    CTakenLinks taken;
    CLinkQueue queue;
    AppendNoDelay(queue, m_serialsNext);
    while (!queue.empty()) {
        CSerial* pSerial = queue.pop_front();
        if (!pSerial->m_pStart || !pSerial->m_pFinish || !taken.Take(pSerial))
            continue;
        pSerial->m_pFinish->ChangeStartTime(NoDelayStartOf(pSerial, bOtherLinks));
        AppendNoDelay(queue, pSerial->m_pFinish->m_serialsNext);
    }
}

void CTask::AlignWholeNoDelayChain(int bOtherLinks, const CTask* pStopAfter)
{
    // The whole chain from its end backward, then from its front forward (the links stay as
    // they are: one list serves both).
    CSerials chain;
    GetNoDelayChain(chain);
    if (chain.IsEmpty())
        return;
    CTask* pLast = chain.GetTail()->m_pFinish;
    if (pLast)
        pLast->ChangeFinishTime(pLast->GetFinishTime());
    for (POSITION position = chain.GetTailPosition(); position;) {
        CSerial* pSerial = chain.GetPrev(position);
        if (pSerial->m_pStart && pSerial->m_pFinish)
            pSerial->m_pStart->ChangeFinishTime(NoDelayFinishOf(pSerial, bOtherLinks));
    }
    CTask* pFirst = chain.GetHead()->m_pStart;
    if (pFirst)
        pFirst->ChangeStartTime(pFirst->GetStartTime());
    for (CSerial* pSerial : chain) {
        if (pStopAfter && pSerial->m_pStart == pStopAfter)
            return;
        if (pSerial->m_pStart && pSerial->m_pFinish)
            pSerial->m_pFinish->ChangeStartTime(NoDelayStartOf(pSerial, bOtherLinks));
    }
}

void CTask::AlignNoDelayChain(int bOtherLinks)
{
    if (!HasNoDelayLink())
        return;
    FollowNoDelayForward(bOtherLinks);
    CTakenLinks taken;
    CLinkQueue queue;
    AppendNoDelay(queue, m_serialsPrevious);
    while (!queue.empty()) {
        CSerial* pSerial = queue.pop_front();
        if (!pSerial->m_pStart || !pSerial->m_pFinish || !taken.Take(pSerial))
            continue;
        pSerial->m_pStart->ChangeFinishTime(NoDelayFinishOf(pSerial, bOtherLinks));
        AppendNoDelay(queue, pSerial->m_pStart->m_serialsPrevious);
    }
    AlignWholeNoDelayChain(bOtherLinks, nullptr);
}

void CTask::AlignNoDelayChainForOwnPlace()
{
    if (!HasNoDelayLink())
        return;
    // The sweep behind the task is overwritten by the whole chain's backward sweep before it
    // is read; the forward sweep from the front ends where this task is placed.
    FollowNoDelayForward(0);
    AlignWholeNoDelayChain(0, this);
}

// --- external patches ---------------------------------------------------------------

void CTask::LoadPatchXML(const CXmlNode& element)
{
    if (HasAttributXML(element, u"name"))
        m_strName = GetAttributStringXML(element, u"name");
    if (HasAttributXML(element, u"code"))
        m_strCode = GetAttributStringXML(element, u"code");

    const bool bStart = HasAttributXML(element, u"start_datetime");
    const bool bFinish = HasAttributXML(element, u"finish_datetime");
    if (bStart && bFinish) {
        SetStartTime(GetValidStartTime(GetAttributDateTimeXML(element, u"start_datetime", GetStartTime())));
        SetFinishTime(GetValidFinishTime(GetAttributDateTimeXML(element, u"finish_datetime", GetFinishTime())));
        RebuildDuration(GetStartTime(), GetFinishTime());
    } else if (bStart) {
        SetStartTime(GetValidStartTime(GetAttributDateTimeXML(element, u"start_datetime", GetStartTime())));
        ChangeStartTime(GetStartTime());
    } else if (bFinish) {
        SetFinishTime(GetValidFinishTime(GetAttributDateTimeXML(element, u"finish_datetime", GetFinishTime())));
        ChangeFinishTime(GetFinishTime());
    }

    if (HasAttributXML(element, u"percent"))
        SetPercent(GetAttributDoubleXML(element, u"percent", 0.0));

    const CXmlNode resource = element.SelectSingleNode(u"resource");
    if (!resource.IsNull())
        SetLabourIntensity(GetAttributInt64XML(resource, u"labour_intensity", m_resource.GetLabourIntensity()));
}
