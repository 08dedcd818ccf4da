#pragma once

// The scheduling passes over a project: forward and backward placement, the limits of one
// task, reserve, control time, critical path and the sequential finish-time pass.
#include <QList>
#include <QtGlobal>

class CPack;
class CSerials;
class CTask;
class CTasks;

// What a pass could not do. A network whose links form a cycle (which the link editor
// refuses, but a damaged file can carry) leaves tasks that never become ready: the pass
// ends instead of waiting for them and names them here and in the trace log.
struct SPassReport {
    bool m_bCycle = false;
    QList<qint64> m_listUnplacedIds; // ids of the tasks the pass could not reach
    int m_nChainLimitHits = 0;       // no-delay chains whose alignment was cut short
    int m_nAlignmentPassesLeftOut = 0; // alignment passes the early plan would have undone
};

// Modes of the passes: 0 keep the plan, only push what is violated; 1 re-place the unmarked
// tasks; 2 re-place every task that has neither begun nor is fixed; 3 re-align every task.
// Forward pass over the project holding pPack, moving the tasks inside pPack. Returns the
// latest finish over all tasks of the project, 0 without tasks.
qint64 BuildLeftTime(CPack* pPack, int nMode, qint64 timeStart, SPassReport* pReport = nullptr);
// Backward pass. Returns the earliest start over all tasks, the largest value without tasks.
qint64 BuildRightTime(CPack* pPack, int nMode, SPassReport* pReport = nullptr);

// The earliest start not before t (the latest finish not after t) that the task's links,
// its no-delay chain and its employees' working dates allow. Changes nothing.
qint64 BuildMinStartTime(CTask* pTask, qint64 t);
qint64 BuildMaxFinishTime(CTask* pTask, qint64 t);

// Earliest start and latest finish of every task of the pack's tree from the status date;
// the plan itself is left as it was.
void BuildReserveTime(CPack* pPack, qint64 timeStatus, SPassReport* pReport = nullptr);
// Aligns the tasks with the control time. Links that a begun successor violates are
// detached into pSerials when given (the caller re-attaches them), else deleted.
void BuildControlTime(CPack* pPack, qint64 timeControl, CSerials* pSerials, SPassReport* pReport = nullptr);
// Build mark 4 on every unfinished task whose total float is at most the setting
// Editor.nCriticalPathSensitivity; 0 on the others. The float is the working time of the
// task's calendars from its finish in the early plan to its finish in the late plan of the
// reserve pass from the status date (a task the passes do not move: from its own finish to
// the latest its successors allow); it is left in the schedule limit field, the early
// finish in the view order field. The plan, earliest starts and latest finishes are kept.
void BuildCriticalPath(CPack* pPack, SPassReport* pReport = nullptr);
// The questions to one calendar after which the critical path answers that calendar's tasks
// through a table by day (the same working seconds); 256 unless a test sets it.
void SetCriticalPathTableAfter(int nQuestions);
// BuildCriticalPath, then BuildReserveTime from the pack's status date, as one walk over
// the network where the pack is topmost (see PassReserveWithMarks); the same results.
void BuildCriticalPathAndReserveTime(CPack* pPack, SPassReport* pReport = nullptr);

// Sequential finish-time pass: the pack's tasks one after another. Returns the later of the
// status date and the latest finish of the pack's tasks.
qint64 BuildFinishTime(CPack* pPack, qint64 timeStatus, SPassReport* pReport = nullptr);
// Places the tasks of the list that belong to group nGroup, inserting them into the
// placed list (kept by sort key, then id).
void ParsingFinishTime(CTasks& listTasks, CTasks& listPlaced, qint64 nGroup, SPassReport* pReport = nullptr);

// Sets the progress of the pack's tasks from the status date, then a forward pass in mode 0.
void BuildTaskPercent(CPack* pPack);

// Repairs the links of the pack's tree after reported progress. A link into a begun task
// from an unfinished one is deleted; a begun successor that lies too early for the link's
// delay gets an absolute delay that fits its dates; a link whose predecessor's anchor is
// not before the successor's anchor is deleted (predecessor's time_sheet 4) or re-timed
// (time_sheet 3). Adds to the two counters.
void BuildSerial(CPack* pPack, int& nSerialsDeleted, int& nSerialsRetimed);
// Brings the booked time sheets of the flagged tasks (time_sheet not 0) into the plan:
// volumes, percent complete and dates; then BuildSerial, clears every flag and places the
// pack's tasks again. Adds to the three counters.
void BuildTimeSheet(CPack* pPack, int& nTasks, int& nSerialsDeleted, int& nSerialsRetimed);
