#pragma once

// Places of task moves shared between tasks while no calendar and no pack above the tasks
// changes (a scheduling pass). Two kinds of move land where a few things put them, whichever
// task it is: the tasks of a large project share a few calendars and durations and are
// moved to the same few limits.
// - A task without assignment lists: its parent (and through it the pool, the inherited
//   calendar, the step and the scheduling mode), its own calendar id, its duration, its
//   primary flags and the time asked. Such a move writes the dates and nothing else.
// - A task that answers on its own calendar alone (no employee or team gives it one, no
//   dynamic redistribution, not deadline-driven): that calendar, its working time, the
//   step, its primary-start flag, whether it has a duration and the time asked; the
//   move's tail (the assignments' times) still runs.
// While a scope lives on the thread, CTask::ChangeStartTime and ChangeFinishTime look such
// a move up here first and file its place after.
// Scopes nest: the outermost one holds, and each outermost scope begins with nothing known.
// The table is direct-mapped by a hash of the question: a question asked again finds its
// place unless another took the slot since.
#include <QtGlobal>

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
        // The task's parent (bTask), else its calendar (null: around the clock).
        const void* pContext = nullptr;
        qint64 nWork = 0;    // the duration (bTask), else the working seconds on the step
        qint64 nStep = 0;    // 0 with bTask
        qint64 t = 0;        // the time asked (on the step unless bTask)
        int nCalendarId = 0; // the task's own (bTask)
        bool bTask = false;
        bool bStart = false;
        bool bPrimaryStart = false;
        bool bPrimaryCalendar = false; // with bTask
        bool bDuration = false;        // the task has a duration (a milestone has none)
    };
    // The place filed for the question in the outermost scope; false when none is.
    static bool Find(const SQuestion& question, qint64& timeStart, qint64& timeFinish);
    static void Remember(const SQuestion& question, qint64 timeStart, qint64 timeFinish);
    // Moves answered from the table on this thread, over all scopes.
    static qint64 GetServedCount();

private:
    bool m_bOuter; // this scope began the table's generation
};
