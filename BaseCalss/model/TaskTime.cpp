// Admissible times, balances, moves and working seconds of a task.
//
// Deadline-driven projects ("trusted_scheduling") ask the pool calendar of the task's
// inherited calendar id; capacity-driven ones ask the resource record, which combines the
// calendars of the assigned employees (else teams). Every call into the record passes the
// pool, the inherited calendar id and the primary-calendar flag, in this order.
#include "BaseCalss/model/Task.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/TaskMoveAnswers.h"
#include "BaseCalss/model/TaskMoveMemo.h"
#include "BaseCalss/model/TaskMoveShare.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "foundation/Logger.h"
#include "foundation/NumberText.h"
#include "foundation/TraceScope.h"

#include <algorithm>
#include <optional>

namespace
{

constexpr qint64 nDefaultStepTime = 3600;
// The pool's calendar table in CResourceReference::GetCalendar.
constexpr int nKindPoolCalendar = 6;

// t (a time or a duration) raised to the next multiple of the step (t itself when it is one).
qint64 RoundTimeUpToStep(qint64 t, qint64 nStep)
{
    if (nStep <= 0)
        return t;
    const qint64 nRemainder = t % nStep;
    return nRemainder > 0 ? t + nStep - nRemainder : t;
}

// Seconds rounded to whole seconds as a double (RoundDouble to no decimals): a count below
// 2^49 seconds is whole already and comes back as it is.
qint64 WholeSeconds(qint64 nSeconds)
{
    constexpr qint64 nExact = qint64(1) << 49;
    if (nSeconds > -nExact && nSeconds < nExact)
        return nSeconds;
    return qint64(RoundDouble(double(nSeconds) * 1.0, 0));
}

TYPETIMEALIGN ToAlign(int nFlag)
{
    return nFlag ? typeTimeAlignRight : typeTimeAlignLeft;
}

} // namespace

// --- scheduling context -------------------------------------------------------------

bool CTask::IsTrustedScheduling() const
{
    // Asked by every move: the project (CShape::GetProject) found without its virtual calls,
    // every shape above a task being a pack.
    const CPack* pPack = m_pParent;
    if (!pPack)
        return false;
    while (pPack->m_pParent && !pPack->m_pParent->m_bPortfolio && !pPack->m_pParent->m_bCombine)
        pPack = pPack->m_pParent;
    return pPack->m_bTrustedScheduling != 0;
}

qint64 CTask::GetStepTime() const
{
    const CConfig* pConfig = GetConfig();
    if (!pConfig || pConfig->m_nStepTime <= 0)
        return nDefaultStepTime;
    return pConfig->m_nStepTime;
}

bool CTask::HasEmployeeTimeSheet() const
{
    for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(typeResourceEmployee))
        if (pVirtual->HasTimeSheets())
            return true;
    return false;
}

CCalendar* CTask::GetProjectCalendar() const
{
    CResourceReference* pReference = GetReference();
    if (!pReference)
        return nullptr;
    return pReference->GetCalendar(GetCalendarId(true), 0, nKindPoolCalendar, 0);
}

// A task whose pool lacks its calendar works around the clock: every instant is working
// time, so the calendar questions below answer with plain arithmetic.
qint64 CTask::CalendarStartTime(qint64 t) const
{
    CCalendar* pCalendar = GetProjectCalendar();
    return pCalendar ? pCalendar->GetStartTime(nullptr, t) : t;
}

qint64 CTask::CalendarFinishTime(qint64 t) const
{
    CCalendar* pCalendar = GetProjectCalendar();
    return pCalendar ? pCalendar->GetFinishTime(nullptr, t) : t;
}

qint64 CTask::CalendarPrimaryStartTime(qint64 t, int nFlag) const
{
    CCalendar* pCalendar = GetProjectCalendar();
    return pCalendar ? pCalendar->GetPrimaryStartTime(nullptr, t, ToAlign(nFlag)) : t;
}

qint64 CTask::CalendarStartOfDuration(qint64 nDuration, qint64 tFinish, qint64 nStep, int nAlign) const
{
    CCalendar* pCalendar = GetProjectCalendar();
    return pCalendar ? pCalendar->GetStartTime(nullptr, nDuration, tFinish, nStep, ToAlign(nAlign))
                     : tFinish - nDuration;
}

qint64 CTask::CalendarFinishOfDuration(qint64 nDuration, qint64 tStart, qint64 nStep, int nAlign) const
{
    CCalendar* pCalendar = GetProjectCalendar();
    return pCalendar ? pCalendar->GetFinishTime(nullptr, nDuration, tStart, nStep, ToAlign(nAlign))
                     : tStart + nDuration;
}

// --- admissible times ---------------------------------------------------------------

namespace
{

// Trace names, their lengths fixed at compile time.
constexpr QStringView strTraceBalanceStart1 = u"CTask::GetCalendarBalanceStartTime1";
constexpr QStringView strTraceBalanceFinish1 = u"CTask::GetCalendarBalanceFinishTime1";
constexpr QStringView strTraceBalanceStart2 = u"CTask::GetCalendarBalanceStartTime2";
constexpr QStringView strTraceBalanceFinish2 = u"CTask::GetCalendarBalanceFinishTime2";
constexpr QStringView strTraceResourceStart = u"CResource::GetStartTime";
constexpr QStringView strTraceResourceFinish = u"CResource::GetFinishTime";

// The trace of an inner calendar step (levels 6000 and 7000). A move asks a dozen of them:
// the scope is set up only when the trace reaches their level, so that otherwise a step
// costs one comparison. The lines written are those of a CTraceScope of the step.
class CStepTrace
{
public:
    explicit CStepTrace(QStringView strName)
    {
        if (static_cast<unsigned>(theLogger.m_nLevel) >= 6)
            m_scope.emplace(strName, 6000, 7000);
    }

private:
    std::optional<CTraceScope> m_scope;
};

// What the calendar questions of a task ask of its surroundings, read once for a series of
// questions about the same task (a move asks up to a dozen): the pool, the inherited
// calendar id, the step, the project's switches. A record without employees and teams
// answers on the task calendar alone; it is looked up once, with the working seconds of the
// whole duration.
struct STimeContext {
    explicit STimeContext(const CTask& task)
        : pReference(task.GetReference()), nCalendarId(task.GetCalendarId(true)), nStep(task.GetStepTime()),
          bDynamic(task.IsRedistributionDynamic()), bTaskCalendar(task.m_resource.GetCalendarType() < 0)
    {
        if (bTaskCalendar) {
            pCalendar = CResource::GetTaskCalendar(pReference, nCalendarId);
            nWork = RoundTimeUpToStep(WholeSeconds(task.m_resource.GetDuration()), nStep);
        }
    }

    // Dynamic redistribution needs employees and a switch that nothing in a move turns on:
    // once off, it stays off for the series; once on, it is asked again each time.
    bool IsDynamic(const CTask& task) const { return bDynamic && task.IsRedistributionDynamic(); }

    CResourceReference* pReference;
    int nCalendarId;
    qint64 nStep;
    bool bDynamic;
    bool bTaskCalendar;
    CCalendar* pCalendar = nullptr;
    qint64 nWork = 0;
};

// The resource record's calendar questions; on the task calendar they are answered here
// the way the record answers them.
qint64 ResourceFinishTime(CTask& task, const STimeContext& c, qint64 tStart, int bDynamic, int bNoCheck)
{
    if (!c.bTaskCalendar)
        return task.m_resource.GetFinishTime(c.pReference, c.nCalendarId, task.m_bPrimaryCalendar, tStart,
                                             task.m_bPrimaryStart, c.nStep, bDynamic, bNoCheck, 1.0);
    CStepTrace trace(strTraceResourceFinish);
    return c.pCalendar ? c.pCalendar->GetFinishTime(nullptr, c.nWork, tStart, c.nStep,
                                                    bNoCheck ? typeTimeAlignRight : typeTimeAlignLeft)
                       : tStart + c.nWork;
}

qint64 ResourceStartTime(CTask& task, const STimeContext& c, qint64 tFinish, int bDynamic, int nCheck)
{
    if (!c.bTaskCalendar)
        return task.m_resource.GetStartTime(c.pReference, c.nCalendarId, task.m_bPrimaryCalendar, tFinish,
                                            task.m_bPrimaryStart, c.nStep, bDynamic, nCheck, 1.0);
    CStepTrace trace(strTraceResourceStart);
    return c.pCalendar ? c.pCalendar->GetStartTime(nullptr, c.nWork, tFinish, c.nStep,
                                                   nCheck ? typeTimeAlignRight : typeTimeAlignLeft)
                       : tFinish - c.nWork;
}

qint64 ResourcePrimaryStartTime(CTask& task, const STimeContext& c, qint64 t, int bEarliest)
{
    if (!c.bTaskCalendar)
        return task.m_resource.GetPrimaryStartTime(c.pReference, c.nCalendarId, task.m_bPrimaryCalendar, t, bEarliest);
    return c.pCalendar
               ? c.pCalendar->GetPrimaryStartTime(nullptr, t, bEarliest ? typeTimeAlignRight : typeTimeAlignLeft)
               : t;
}

qint64 ResourceCalendarStartTime(CTask& task, const STimeContext& c, qint64 t)
{
    if (!c.bTaskCalendar)
        return task.m_resource.GetCalendarStartTime(c.pReference, c.nCalendarId, task.m_bPrimaryCalendar, t);
    return c.pCalendar ? c.pCalendar->GetStartTime(nullptr, t) : t;
}

qint64 ResourceCalendarFinishTime(CTask& task, const STimeContext& c, qint64 t)
{
    if (!c.bTaskCalendar)
        return task.m_resource.GetCalendarFinishTime(c.pReference, c.nCalendarId, task.m_bPrimaryCalendar, t);
    return c.pCalendar ? c.pCalendar->GetFinishTime(nullptr, t) : t;
}

// The capacity-driven answers of the task's public questions below.
qint64 ValidStartTime(CTask& task, const STimeContext& c, qint64 t)
{
    if (task.m_bPrimaryStart)
        return ResourcePrimaryStartTime(task, c, t, 1);
    if (task.GetDuration() == 0 && ResourceCalendarFinishTime(task, c, t) == t)
        return t;
    return ResourceCalendarStartTime(task, c, t);
}

qint64 ValidFinishTime(CTask& task, const STimeContext& c, qint64 t)
{
    if (task.m_bPrimaryStart) {
        const int bDynamic = c.IsDynamic(task) ? 1 : 0;
        qint64 tStart = ResourceStartTime(task, c, t, bDynamic, 0);
        tStart = ResourcePrimaryStartTime(task, c, tStart, 0);
        return ResourceFinishTime(task, c, tStart, bDynamic, 0);
    }
    if (task.GetDuration() == 0 && ResourceCalendarStartTime(task, c, t) == t)
        return t;
    return ResourceCalendarFinishTime(task, c, t);
}

qint64 BalanceStartTime2(CTask& task, const STimeContext& c, qint64 tFinish, int nDirection)
{
    CStepTrace trace(strTraceBalanceStart2);
    const qint64 tStart = ResourceStartTime(task, c, tFinish, c.IsDynamic(task) ? 1 : 0, nDirection);
    if (task.m_bPrimaryStart)
        return ResourcePrimaryStartTime(task, c, tStart, nDirection);
    return tStart;
}

qint64 BalanceFinishTime2(CTask& task, const STimeContext& c, qint64 tStart, int nDirection)
{
    CStepTrace trace(strTraceBalanceFinish2);
    if (task.m_bPrimaryStart)
        tStart = ResourcePrimaryStartTime(task, c, tStart, nDirection);
    return ResourceFinishTime(task, c, tStart, c.IsDynamic(task) ? 1 : 0, nDirection);
}

// Valid start and finish go through the deadline-driven answers when the project is one.
// The balance leaves the valid time it began from and the time it went through (the finish
// of that start, the start of that finish) in *pWay when given: a move whose balance ends
// where it began asks the same question again and can take that answer.
struct SBalanceWay {
    qint64 tValid = 0;
    qint64 tThrough = 0;
};

qint64 BalanceStartTime1(CTask& task, const STimeContext& c, qint64 t, SBalanceWay* pWay = nullptr)
{
    CStepTrace trace(strTraceBalanceStart1);
    const qint64 tValid = task.IsTrustedScheduling() ? task.GetValidStartTime(t) : ValidStartTime(task, c, t);
    const qint64 tFinish = BalanceFinishTime2(task, c, tValid, 1);
    if (pWay)
        *pWay = {tValid, tFinish};
    // The work begun at the valid start ends at tFinish, so the latest start that still ends
    // there is never before it. The employees rebalanced for the way back (dynamic
    // redistribution) may claim an earlier start: the valid start stands then.
    return qMax(BalanceStartTime2(task, c, tFinish, 0), tValid);
}

qint64 BalanceFinishTime1(CTask& task, const STimeContext& c, qint64 t, SBalanceWay* pWay = nullptr)
{
    CStepTrace trace(strTraceBalanceFinish1);
    const qint64 tValid = task.IsTrustedScheduling() ? task.GetValidFinishTime(t) : ValidFinishTime(task, c, t);
    const qint64 tStart = BalanceStartTime2(task, c, tValid, 0);
    if (pWay)
        *pWay = {tValid, tStart};
    // The mirror image: never a finish after the valid one.
    return qMin(BalanceFinishTime2(task, c, tStart, 1), tValid);
}

// The question a move of the task to t asks of the answers shared between tasks, when its
// place depends on nothing else (see CTaskMoveAnswers); false when it does, when no scope
// lives, or when the trace shows the calendar steps (a shared answer takes none).
bool SharedMoveQuestion(const CTask& task, const STimeContext& c, qint64 t, bool bStart,
                        CTaskMoveAnswers::SQuestion& question)
{
    if (c.bDynamic || !c.bTaskCalendar || !CTaskMoveAnswers::IsActive() ||
        static_cast<unsigned>(theLogger.m_nLevel) >= 6)
        return false;
    question.pContext = c.pCalendar;
    question.nWork = c.nWork;
    question.nStep = c.nStep;
    question.t = t;
    question.bStart = bStart;
    question.bPrimaryStart = task.m_bPrimaryStart;
    question.bDuration = task.GetDuration() != 0;
    return true;
}

// The question of a move of a task without assignment lists (see CTaskMoveAnswers), asked
// before anything else of the move; false as above, and while a move memo serves the moves.
bool SharedTaskQuestion(const CTask& task, qint64 t, bool bStart, CTaskMoveAnswers::SQuestion& question)
{
    if (task.m_resource.m_arrVirtuals.IsAllocated() || !CTaskMoveAnswers::IsActive() || CTaskMoveMemo::Active() ||
        static_cast<unsigned>(theLogger.m_nLevel) >= 6)
        return false;
    question.pContext = CTaskMoveAnswers::ContextOf(task, question.nCalendarId);
    if (!question.pContext)
        return false;
    question.nWork = task.m_resource.GetDuration();
    question.t = t;
    question.bTask = true;
    question.bStart = bStart;
    question.bPrimaryStart = task.m_bPrimaryStart != 0;
    question.bPrimaryCalendar = task.m_bPrimaryCalendar != 0;
    question.bDuration = question.nWork != 0;
    return true;
}

// Gives back what a task of the same move class was answered for the question in the share
// scope in force (CTaskMoveShare), or asks it and files the answer there.
template <class Answer> qint64 ShareAnswered(const CTask& task, int nKind, int nDirection, qint64 t, Answer answer)
{
    CTaskMoveShare* pShare = CTaskMoveShare::Active();
    const int nClass = pShare ? pShare->ClassOf(task) : -1;
    if (nClass < 0)
        return answer();
    const CTaskMoveShare::SQuestion question{nClass, nKind, nDirection, t};
    qint64 tAnswer = 0;
    qint64 tUnused = 0;
    if (pShare->Find(question, tAnswer, tUnused))
        return tAnswer;
    tAnswer = answer();
    pShare->Remember(question, tAnswer, 0);
    return tAnswer;
}

} // namespace

qint64 CTask::GetValidStartTime(qint64 t)
{
    return ShareAnswered(*this, CTaskMoveShare::questionValidStart, 0, t, [this, t] {
        if (IsTrustedScheduling()) {
            if (m_bPrimaryStart)
                return CalendarPrimaryStartTime(t, 1);
            if (GetDuration() == 0 && CalendarFinishTime(t) == t)
                return t;
            return CalendarStartTime(t);
        }
        return ValidStartTime(*this, STimeContext(*this), t);
    });
}

qint64 CTask::GetValidFinishTime(qint64 t)
{
    return ShareAnswered(*this, CTaskMoveShare::questionValidFinish, 0, t, [this, t] {
        const qint64 nDuration = GetDuration();
        if (IsTrustedScheduling()) {
            if (!m_bPrimaryStart)
                return CalendarFinishTime(t);
            // The finish that a primary-aligned start gives.
            const qint64 nStep = GetStepTime();
            qint64 tStart = CalendarStartOfDuration(nDuration, t, nStep, 0);
            tStart = CalendarPrimaryStartTime(tStart, 0);
            return CalendarFinishOfDuration(nDuration, tStart, nStep, 0);
        }
        return ValidFinishTime(*this, STimeContext(*this), t);
    });
}

// --- balances -----------------------------------------------------------------------

namespace
{

// Asks a balance, or gives back the answer the memo in scope remembers for it.
template <class Answer>
qint64 BalanceRememberedByTask(CTask& task, qint64 t, CTaskMoveMemo::EBalance nBalance, int nDirection, Answer answer)
{
    CTaskMoveMemo* pMemo = CTaskMoveMemo::Active();
    if (!pMemo) {
        // A task without assignments has the balances of every task alike (see
        // CTaskMoveAnswers).
        CTaskMoveAnswers::SQuestion asked;
        if (!SharedTaskQuestion(task, t, false, asked))
            return answer();
        asked.bBalance = true;
        asked.nStep = qint64(nBalance) * 2 + nDirection;
        qint64 tAnswer = 0;
        qint64 tUnused = 0;
        if (CTaskMoveAnswers::Find(asked, tAnswer, tUnused))
            return tAnswer;
        tAnswer = answer();
        CTaskMoveAnswers::Remember(asked, tAnswer, 0);
        return tAnswer;
    }
    if (!CTaskMoveMemo::IsEligible(task))
        return answer();
    pMemo->FetchBalance(task, t, nBalance, nDirection);
    const quint64 nFingerprint = CTaskMoveMemo::Fingerprint(task);
    qint64 tAnswer = 0;
    if (pMemo->FindBalance(task, t, nBalance, nDirection, nFingerprint, tAnswer))
        return tAnswer;
    tAnswer = answer();
    pMemo->RememberBalance(task, t, nBalance, nDirection, nFingerprint, tAnswer);
    return tAnswer;
}

// The same, or the answer a task of the same move class was given in the share scope in force.
template <class Answer>
qint64 BalanceRemembered(CTask& task, qint64 t, CTaskMoveMemo::EBalance nBalance, int nDirection, Answer answer)
{
    return ShareAnswered(task, CTaskMoveShare::questionBalance + int(nBalance), nDirection, t,
                         [&] { return BalanceRememberedByTask(task, t, nBalance, nDirection, answer); });
}

} // namespace

qint64 CTask::GetCalendarBalanceStartTime2(qint64 tFinish, int nDirection)
{
    return BalanceRemembered(*this, tFinish, CTaskMoveMemo::balanceStart2, nDirection,
                             [&] { return BalanceStartTime2(*this, STimeContext(*this), tFinish, nDirection); });
}

qint64 CTask::GetCalendarBalanceFinishTime2(qint64 tStart, int nDirection)
{
    return BalanceRemembered(*this, tStart, CTaskMoveMemo::balanceFinish2, nDirection,
                             [&] { return BalanceFinishTime2(*this, STimeContext(*this), tStart, nDirection); });
}

qint64 CTask::GetCalendarBalanceStartTime1(qint64 t)
{
    return BalanceRemembered(*this, t, CTaskMoveMemo::balanceStart1, 0,
                             [&] { return BalanceStartTime1(*this, STimeContext(*this), t); });
}

qint64 CTask::GetCalendarBalanceFinishTime1(qint64 t)
{
    return BalanceRemembered(*this, t, CTaskMoveMemo::balanceFinish1, 0,
                             [&] { return BalanceFinishTime1(*this, STimeContext(*this), t); });
}

qint64 CTask::GetPrimaryStartTime(qint64 t, int nFlag)
{
    return m_resource.GetPrimaryStartTime(GetReference(), GetCalendarId(true), m_bPrimaryCalendar, t, nFlag);
}

qint64 CTask::GetWorkDuration(qint64 tFrom, qint64 tTo)
{
    if (IsTrustedScheduling()) {
        if (m_bPrimaryStart)
            tFrom = CalendarPrimaryStartTime(tFrom, 1);
        CCalendar* pCalendar = GetProjectCalendar();
        if (!pCalendar)
            return std::max<qint64>(0, tTo - tFrom);
        return pCalendar->GetDuration(nullptr, tFrom, tTo);
    }
    CResourceReference* pReference = GetReference();
    const int nCalendarId = GetCalendarId(true);
    if (m_bPrimaryStart)
        tFrom = m_resource.GetPrimaryStartTime(pReference, nCalendarId, m_bPrimaryCalendar, tFrom, 1);
    return m_resource.GetCalendarDuration(pReference, nCalendarId, m_bPrimaryCalendar, tFrom, tTo, GetStepTime());
}

// --- moves --------------------------------------------------------------------------

namespace
{

// Gives the task the place shared for the question, if one is known: the dates in the order
// the move writes them (the start first for a start move).
bool TakeSharedPlace(CTask& task, const CTaskMoveAnswers::SQuestion& question, bool bStart)
{
    qint64 timeStart = 0;
    qint64 timeFinish = 0;
    if (!CTaskMoveAnswers::Find(question, timeStart, timeFinish))
        return false;
    if (bStart) {
        task.SetStartTime(timeStart);
        task.SetFinishTime(timeFinish);
    } else {
        task.SetFinishTime(timeFinish);
        task.SetStartTime(timeStart);
    }
    return true;
}

// Runs a move, or gives back the place the memo in scope remembers for it (refreshing the
// assignments after it when bRecords).
template <class Move> void MoveRememberedByTask(CTask& task, qint64 t, bool bStart, bool bRecords, Move move)
{
    CTaskMoveMemo* pMemo = CTaskMoveMemo::Active();
    if (!pMemo || !CTaskMoveMemo::IsEligible(task)) {
        // A task with booked time stays where its bookings put it.
        if (!task.HasEmployeeTimeSheet())
            move();
        return;
    }
    // The fingerprint says whether the task has booked time: a remembered place is never
    // one of such a task.
    pMemo->FetchPlaces(task);
    const quint64 nFingerprint = CTaskMoveMemo::Fingerprint(task);
    CTaskMoveMemo::SPlace place;
    if (pMemo->Find(task, t, bStart, nFingerprint, place)) {
        task.SetStartTime(place.timeStart);
        task.SetFinishTime(place.timeFinish);
        // Without dynamic redistribution the tail of a move is the assignments' times.
        if (bRecords)
            task.UpdateResourceTimes();
        return;
    }
    if (task.HasEmployeeTimeSheet())
        return;
    move();
    pMemo->Remember(task, t, bStart, nFingerprint, {task.m_timeStart, task.m_timeFinish});
}

// The same, or the place a task of the same move class reached in the share scope in force.
template <class Move> void MoveRemembered(CTask& task, qint64 t, bool bStart, bool bRecords, Move move)
{
    CTaskMoveShare* pShare = CTaskMoveShare::Active();
    const int nClass = pShare ? pShare->ClassOf(task) : -1;
    if (nClass < 0) {
        MoveRememberedByTask(task, t, bStart, bRecords, move);
        return;
    }
    const CTaskMoveShare::SQuestion question{
        nClass, bStart ? CTaskMoveShare::questionMoveStart : CTaskMoveShare::questionMoveFinish, 0, t};
    qint64 timeStart = 0;
    qint64 timeFinish = 0;
    if (pShare->Find(question, timeStart, timeFinish)) {
        task.SetStartTime(timeStart);
        task.SetFinishTime(timeFinish);
        if (bRecords)
            task.UpdateResourceTimes();
        return;
    }
    MoveRememberedByTask(task, t, bStart, bRecords, move);
    pShare->Remember(question, task.m_timeStart, task.m_timeFinish);
}

} // namespace

void CTask::CompleteMove()
{
    if (IsRedistributionDynamic())
        m_resource.UpdateDurationFromVirtuals(GetStepTime());
    UpdateResourceTimes();
}

void CTask::ChangeStartTime(qint64 t)
{
    // Without assignments the move writes the dates alone: a place known is all it takes.
    CTaskMoveAnswers::SQuestion asked;
    const bool bAsked = SharedTaskQuestion(*this, t, true, asked);
    if (bAsked && TakeSharedPlace(*this, asked, true))
        return;
    // Inside a stretch of tries the times alone move (under dynamic redistribution the move
    // itself changes the assignments: it stays whole).
    const bool bRecords = !CTaskMoveMemo::CTimesOnly::IsActive() || IsRedistributionDynamic();
    const qint64 nStep = GetStepTime();
    t = RoundTimeUpToStep(t, nStep);
    auto move = [this, t, nStep, bRecords]() mutable {
        const bool bTrusted = IsTrustedScheduling();
        const qint64 nDuration = GetDuration();
        if (!bTrusted) {
            // One reading of the surroundings for the whole move: a dynamic redistribution in
            // it changes the duration, so the context is read again after one.
            STimeContext context(*this);
            CTaskMoveAnswers::SQuestion question;
            const bool bShared = SharedMoveQuestion(*this, context, t, true, question);
            if (bShared && TakeSharedPlace(*this, question, true)) {
                if (bRecords)
                    UpdateResourceTimes();
                return;
            }
            SBalanceWay way;
            t = BalanceStartTime1(*this, context, t, &way);
            SetStartTime(t);
            if (context.bDynamic && IsRedistributionDynamic() && IsRedistributionNeeded(GetStartTime(), 0))
                RedistributeDynamic(GetStartTime(), 0);
            if (context.bDynamic)
                context = STimeContext(*this);
            // Without dynamic redistribution nothing changed since the balance: a start that
            // is the valid one it began from has the finish the balance found for it.
            SetFinishTime(!context.bDynamic && GetStartTime() == way.tValid
                              ? way.tThrough
                              : BalanceFinishTime2(*this, context, GetStartTime(), 1));
            if (bShared)
                CTaskMoveAnswers::Remember(question, GetStartTime(), GetFinishTime());
            if (context.bDynamic)
                CompleteMove();
            else if (bRecords)
                UpdateResourceTimes();
            return;
        }
        if (m_bPrimaryStart) {
            t = CalendarPrimaryStartTime(t, 1);
        } else if (nDuration > 0) {
            t = CalendarStartTime(t);
        } else if (m_resource.GetCalendarFinishTime(GetReference(), GetCalendarId(true), m_bPrimaryCalendar, t) != t) {
            t = CalendarStartTime(t);
        }
        SetStartTime(t);

        if (IsRedistributionDynamic() && IsRedistributionNeeded(GetStartTime(), 0))
            RedistributeDynamic(GetStartTime(), 0);

        qint64 tFinish = t;
        if (GetDuration() > 0)
            tFinish = CalendarFinishOfDuration(GetDuration(), GetStartTime(), nStep, 1);
        SetFinishTime(tFinish);
        if (bRecords)
            CompleteMove();
    };
    MoveRemembered(*this, t, true, bRecords, move);
    if (bAsked)
        CTaskMoveAnswers::Remember(asked, m_timeStart, m_timeFinish);
}

void CTask::ChangeFinishTime(qint64 t)
{
    CTaskMoveAnswers::SQuestion asked;
    const bool bAsked = SharedTaskQuestion(*this, t, false, asked);
    if (bAsked && TakeSharedPlace(*this, asked, false))
        return;
    const bool bRecords = !CTaskMoveMemo::CTimesOnly::IsActive() || IsRedistributionDynamic();
    const qint64 nStep = GetStepTime();
    t = RoundTimeUpToStep(t, nStep);
    auto move = [this, t, nStep, bRecords]() mutable {
        const bool bTrusted = IsTrustedScheduling();
        if (!bTrusted) {
            STimeContext context(*this);
            CTaskMoveAnswers::SQuestion question;
            const bool bShared = SharedMoveQuestion(*this, context, t, false, question);
            if (bShared && TakeSharedPlace(*this, question, false)) {
                if (bRecords)
                    UpdateResourceTimes();
                return;
            }
            SBalanceWay way;
            SetFinishTime(BalanceFinishTime1(*this, context, t, &way));
            if (context.bDynamic && IsRedistributionDynamic() && IsRedistributionNeeded(GetFinishTime(), 1))
                RedistributeDynamic(GetFinishTime(), 1);
            if (context.bDynamic)
                context = STimeContext(*this);
            SetStartTime(!context.bDynamic && GetFinishTime() == way.tValid
                             ? way.tThrough
                             : BalanceStartTime2(*this, context, GetFinishTime(), 0));
            if (bShared)
                CTaskMoveAnswers::Remember(question, GetStartTime(), GetFinishTime());
            if (context.bDynamic)
                CompleteMove();
            else if (bRecords)
                UpdateResourceTimes();
            return;
        }
        SetFinishTime(CalendarFinishTime(t));

        if (IsRedistributionDynamic() && IsRedistributionNeeded(GetFinishTime(), 1))
            RedistributeDynamic(GetFinishTime(), 1);

        qint64 tStart = GetFinishTime();
        if (GetDuration() > 0)
            tStart = CalendarStartOfDuration(GetDuration(), GetFinishTime(), nStep, 0);
        if (m_bPrimaryStart)
            tStart = CalendarPrimaryStartTime(tStart, 0);
        SetStartTime(tStart);
        if (bRecords)
            CompleteMove();
    };
    MoveRemembered(*this, t, false, bRecords, move);
    if (bAsked)
        CTaskMoveAnswers::Remember(asked, m_timeStart, m_timeFinish);
}

void CTask::RebuildDuration(qint64 tStart, qint64 tFinish)
{
    CTraceScope trace(u"CTask::RebuildDuration", 6000, 7000);
    CResourceReference* pReference = GetReference();
    const int nCalendarId = GetCalendarId(true);
    if (m_bPrimaryStart)
        tStart = m_resource.GetPrimaryStartTime(pReference, nCalendarId, m_bPrimaryCalendar, tStart, 1);
    m_resource.RebuildDuration(pReference, nCalendarId, m_bPrimaryCalendar, tStart, tFinish, GetStepTime(),
                               IsRedistributionDynamic() ? 1 : 0);
}

void CTask::UpdateResourceTimes()
{
    if (IsTrustedScheduling()) {
        m_resource.RebuildVirtualVolumes(GetReference(), GetCalendarId(true), m_bPrimaryCalendar, GetStartTime(),
                                         GetFinishTime());
        return;
    }
    // The capacity engine fills these values again.
    for (CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(typeResourceEmployee)) {
        if (pVirtual->IsSubstitute()) {
            pVirtual->m_nVolume = 0;
            if (!pVirtual->HasTimeSheets())
                pVirtual->m_nVolumeOpen = 0;
        } else {
            pVirtual->m_nVolumeCompensator = 0;
        }
        pVirtual->m_dUtilizationAdd = 0.0;
    }
}

// --- working seconds per day and week -----------------------------------------------

namespace
{

// The kind whose calendars count: the highest non-empty of employee, team, employee role.
int GetCountingKind(const CResource& resource)
{
    if (!resource.GetResourceVirtuals(typeResourceEmployee).IsEmpty())
        return typeResourceEmployee;
    if (!resource.GetResourceVirtuals(typeResourceTeam).IsEmpty())
        return typeResourceTeam;
    return typeResourceEmployeeRole;
}

qint64 GetWeekWorkSeconds(const CCalendar& calendar)
{
    qint64 nSeconds = 0;
    for (qsizetype nDay = 0; nDay < calendar.m_arrWeek.GetSize(); ++nDay) {
        const CPeriods* pPeriods = calendar.m_arrWeek[nDay];
        if (!pPeriods)
            continue;
        for (const CPeriod* pPeriod = pPeriods->GetHead(); pPeriod; pPeriod = pPeriod->m_pNext)
            nSeconds += pPeriod->m_tFinish - pPeriod->m_tStart;
    }
    return nSeconds;
}

} // namespace

// A resource whose calendar id names no pool calendar has no working day of its own and is
// left out of the minimum; so is every resource when the pool is missing.
qint64 CTask::GetWorkSecondsPerDay() const
{
    const int nKind = GetCountingKind(m_resource);
    if (m_bPrimaryCalendar || nKind == typeResourceEmployeeRole) {
        CCalendar* pCalendar = GetProjectCalendar();
        return pCalendar ? pCalendar->GetWorkSecondsPerDay() : SECOND_IN_DAY;
    }
    CResourceReference* pReference = GetReference();
    qint64 nSeconds = SECOND_IN_DAY;
    if (!pReference)
        return nSeconds;
    const int nCalendarId = GetCalendarId(true);
    for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(nKind)) {
        const int nId = pReference->GetResourceCalendarId(nCalendarId, nKind, pVirtual->GetId());
        if (CCalendar* pCalendar = pReference->GetCalendar(nId, 0, nKindPoolCalendar, 0))
            nSeconds = std::min(nSeconds, pCalendar->GetWorkSecondsPerDay());
    }
    return nSeconds;
}

qint64 CTask::GetWorkSecondsPerWeek() const
{
    const int nKind = GetCountingKind(m_resource);
    if (m_bPrimaryCalendar || nKind == typeResourceEmployeeRole) {
        CCalendar* pCalendar = GetProjectCalendar();
        return pCalendar ? GetWeekWorkSeconds(*pCalendar) : 7 * SECOND_IN_DAY;
    }
    CResourceReference* pReference = GetReference();
    qint64 nSeconds = 7 * SECOND_IN_DAY;
    if (!pReference)
        return nSeconds;
    const int nCalendarId = GetCalendarId(true);
    for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(nKind)) {
        const int nId = pReference->GetResourceCalendarId(nCalendarId, nKind, pVirtual->GetId());
        if (CCalendar* pCalendar = pReference->GetCalendar(nId, 0, nKindPoolCalendar, 0))
            nSeconds = std::min(nSeconds, GetWeekWorkSeconds(*pCalendar));
    }
    return nSeconds;
}

int CTask::GetResourceCalendarSource(int nType, int nId) const
{
    CResourceReference* pReference = GetReference();
    if (pReference && !m_bPrimaryCalendar) {
        if (nType == typeResourceTeam && pReference->ReadResourceCalendarId(typeResourceTeam, nId) != -1)
            return 1;
        if (nType == typeResourceEmployee) {
            if (pReference->ReadResourceCalendarId(typeResourceEmployee, nId) != -1)
                return 0;
            const int nTeamId = pReference->GetTeamId(typeResourceEmployee, nId);
            if (nTeamId != -1 && pReference->ReadResourceCalendarId(typeResourceTeam, nTeamId) != -1)
                return 1;
        }
    }
    if (m_nCalendarId > 0)
        return 2;
    if (m_pParent && m_pParent->m_pParent && m_pParent->m_nCalendarId > 0)
        return 3;
    return 4;
}
