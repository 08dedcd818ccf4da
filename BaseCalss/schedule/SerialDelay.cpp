#include "BaseCalss/schedule/SerialDelay.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskMoveAnswers.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/resources/Resource.h"
#include "foundation/Logger.h"

#include <bit>

namespace
{

// The pool's calendar table in CResourceReference::GetCalendar.
constexpr int nKindPoolCalendar = 6;

// The question of a working delay on a task without assignment lists, whose answer depends
// on what the packs above it give, its own calendar id, its duration and flags, the share
// and the time alone (see CTaskMoveAnswers); false when such answers are not kept now.
bool SharedDelayQuestion(const CTask* pTask, qint64 t, double dShare, bool bBack, CTaskMoveAnswers::SQuestion& question)
{
    if (pTask->m_resource.m_arrVirtuals.IsAllocated() || !CTaskMoveAnswers::IsActive() ||
        static_cast<unsigned>(theLogger.m_nLevel) >= 6)
        return false;
    question.pContext = CTaskMoveAnswers::ContextOf(*pTask, question.nCalendarId);
    if (!question.pContext)
        return false;
    question.nWork = pTask->m_resource.GetDuration();
    question.nStep = std::bit_cast<qint64>(dShare);
    question.t = t;
    question.bTask = true;
    question.bDelay = true;
    question.bStart = bBack;
    question.bPrimaryStart = pTask->m_bPrimaryStart != 0;
    question.bPrimaryCalendar = pTask->m_bPrimaryCalendar != 0;
    question.bDuration = question.nWork != 0;
    return true;
}

// The answer shared for the question where one applies, else the one asked of the calendars
// (and then shared).
template <class Ask> qint64 SharedDelayAnswer(const CTask* pTask, qint64 t, double dShare, bool bBack, Ask ask)
{
    CTaskMoveAnswers::SQuestion question;
    const bool bShared = SharedDelayQuestion(pTask, t, dShare, bBack, question);
    qint64 tAnswer = 0;
    qint64 tUnused = 0;
    if (bShared && CTaskMoveAnswers::Find(question, tAnswer, tUnused))
        return tAnswer;
    tAnswer = ask();
    if (bShared)
        CTaskMoveAnswers::Remember(question, tAnswer, 0);
    return tAnswer;
}

} // namespace

CSerialDelay::CSerialDelay(const CSerial* pSerial) : m_pTask(pSerial->m_pStart)
{
    switch (pSerial->m_nTypeDelay) {
    case typeDelayAbsolute:
        m_nShift = pSerial->m_nDelayTime;
        return;
    case typeDelayCalendar: {
        if (pSerial->m_nDelayTime == 0 || !m_pTask)
            return;
        const qint64 nDuration = m_pTask->GetDuration();
        if (nDuration != 0) {
            m_nKind = kindShare;
            m_dShare = double(pSerial->m_nDelayTime) / double(nDuration);
            return;
        }
        // A milestone has no work profile: the delay counts on its calendar.
        CResourceReference* pReference = m_pTask->GetReference();
        m_pCalendar =
            pReference ? pReference->GetCalendar(m_pTask->GetCalendarId(true), 0, nKindPoolCalendar, 0) : nullptr;
        if (!m_pCalendar) {
            m_nShift = pSerial->m_nDelayTime;
            return;
        }
        m_nKind = kindCalendar;
        m_nShift = pSerial->m_nDelayTime;
        m_nStep = m_pTask->GetStepTime();
        return;
    }
    case typeDelayRelative:
        if (pSerial->m_dDelayRelative == 0.0 || !m_pTask || m_pTask->GetDuration() == 0)
            return;
        m_nKind = kindShare;
        m_dShare = pSerial->m_dDelayRelative;
        return;
    default:
        return;
    }
}

// The end of dShare of the predecessor's work begun at t, on its own calendars.
qint64 CSerialDelay::WorkFinish(qint64 t, double dShare) const
{
    CTask* pTask = m_pTask;
    return SharedDelayAnswer(pTask, t, dShare, false, [&] {
        return pTask->m_resource.GetFinishTime(pTask->GetReference(), pTask->GetCalendarId(true),
                                               pTask->m_bPrimaryCalendar, t, pTask->m_bPrimaryStart,
                                               pTask->GetStepTime(), 0, 1, dShare);
    });
}

// The start of dShare of the predecessor's work that ends at t.
qint64 CSerialDelay::WorkStart(qint64 t, double dShare) const
{
    CTask* pTask = m_pTask;
    return SharedDelayAnswer(pTask, t, dShare, true, [&] {
        return pTask->m_resource.GetStartTime(pTask->GetReference(), pTask->GetCalendarId(true),
                                              pTask->m_bPrimaryCalendar, t, pTask->m_bPrimaryStart,
                                              pTask->GetStepTime(), 0, 0, dShare);
    });
}

qint64 CSerialDelay::CalendarFinish(qint64 t, qint64 nWork) const
{
    return m_pCalendar->GetFinishTime(nullptr, nWork, t, m_nStep, typeTimeAlignRight);
}

qint64 CSerialDelay::CalendarStart(qint64 t, qint64 nWork) const
{
    return m_pCalendar->GetStartTime(nullptr, nWork, t, m_nStep, typeTimeAlignLeft);
}

qint64 CSerialDelay::After(qint64 tStartAnchor) const
{
    switch (m_nKind) {
    case kindShare:
        return m_dShare > 0.0 ? WorkFinish(tStartAnchor, m_dShare) : WorkStart(tStartAnchor, -m_dShare);
    case kindCalendar:
        return m_nShift > 0 ? CalendarFinish(tStartAnchor, m_nShift) : CalendarStart(tStartAnchor, -m_nShift);
    default:
        return tStartAnchor + m_nShift;
    }
}

qint64 CSerialDelay::Before(qint64 tFinishAnchor) const
{
    switch (m_nKind) {
    case kindShare:
        return m_dShare > 0.0 ? WorkStart(tFinishAnchor, m_dShare) : WorkFinish(tFinishAnchor, -m_dShare);
    case kindCalendar:
        return m_nShift > 0 ? CalendarStart(tFinishAnchor, m_nShift) : CalendarFinish(tFinishAnchor, -m_nShift);
    default:
        return tFinishAnchor - m_nShift;
    }
}
