#pragma once

// Places of task moves shared between tasks while no calendar and no pack above the tasks
// changes (a scheduling pass). Two kinds of move land where a few things put them, whichever
// task it is: the tasks of a large project share a few calendars and durations and are
// moved to the same few limits.
// - A task without assignment lists: the pool, the calendar, the step and the scheduling
//   mode the packs above it give, its own calendar id, its duration, its primary flags and
//   the time asked. Such a move writes the dates and nothing else.
// - A task that answers on its own calendar alone (no employee or team gives it one, no
//   dynamic redistribution, not deadline-driven): that calendar, its working time, the
//   step, its primary-start flag, whether it has a duration and the time asked; the
//   move's tail (the assignments' times) still runs.
// While a scope lives on the thread, CTask::ChangeStartTime and ChangeFinishTime look such
// a move up here first and file its place after. The same holds for a share of the working
// time of a task without assignment lists counted from a time (a link's working delay,
// bDelay: the share's bits in nStep, the end reached in the place's start), and for the
// task's calendar balances (CTask::GetCalendarBalanceStartTime2 and its kin, bBalance).
// Scopes nest: the outermost one holds, and each outermost scope begins with nothing known.
// The table is direct-mapped by a hash of the question: a question asked again finds its
// place unless another took the slot since.
#include <QtGlobal>

class CTask;

class CTaskMoveAnswers
{
public:
    CTaskMoveAnswers();
    ~CTaskMoveAnswers();
    CTaskMoveAnswers(const CTaskMoveAnswers&) = delete;
    CTaskMoveAnswers& operator=(const CTaskMoveAnswers&) = delete;

    // Whether a scope lives on this thread.
    static bool IsActive();

    struct SQuestion {
        // What stands for the packs above the task (bTask, see ContextOf), else its calendar
        // (null: around the clock).
        const void* pContext = nullptr;
        qint64 nWork = 0;    // the duration (bTask), else the working seconds on the step
        qint64 nStep = 0;    // 0 with bTask but for bDelay
        qint64 t = 0;        // the time asked (on the step unless bTask)
        int nCalendarId = 0; // the one the task goes by (bTask)
        bool bTask = false;
        bool bStart = false;
        bool bPrimaryStart = false;
        bool bPrimaryCalendar = false; // with bTask
        bool bDuration = false;        // the task has a duration (a milestone has none)
        bool bDelay = false;           // a share of working time, not a move (with bTask)
        bool bBalance = false;         // a calendar balance, its kind in nStep (with bTask)
    };
    // The place filed for the question in the outermost scope; false when none is.
    static bool Find(const SQuestion& question, qint64& timeStart, qint64& timeFinish);
    static void Remember(const SQuestion& question, qint64 timeStart, qint64 timeFinish);
    // For a question about a task without assignment lists: what stands for the packs above
    // it (the same for every pack that gives its tasks the same pool, inherited calendar,
    // step and scheduling mode), and the calendar id the task goes by; null when no scope
    // lives or the task has no parent.
    static const void* ContextOf(const CTask& task, int& nCalendarId);
    // Moves answered from the table on this thread, over all scopes.
    static qint64 GetServedCount();

private:
    bool m_bOuter; // this scope began the table's generation
};
