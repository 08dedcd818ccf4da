#pragma once

// Tasks whose moves by time land alike. A move of a task to start or finish at a time reads,
// besides the time, its project's switches and step, its pool, calendar id, primary flags,
// duration and calendar-giving assignments (the calendar each works by, volume, weight):
// tasks that agree in these reach the same places. The signature lists them, with the
// calendar of an assignment as a class: calendars that share their expanded days
// (CCalendar::SharesCacheWith) answer every time question alike, so the employees of one
// calendar share their tasks' places. A task with calendar disables or substitutes on those
// assignments gets a signature of its own (its address stands in it). The classes of the
// calendars are kept while the object lives: no calendar may change meanwhile. Meant for
// tasks whose moves depend on nothing but the time (no dynamic redistribution, no booked
// time); the caller checks that.
#include <QtGlobal>

#include <unordered_map>
#include <vector>

class CCalendar;
class CTask;

class CTaskMoveClasses
{
public:
    void GetSignature(const CTask* pTask, std::vector<qint64>& signature) const;
    // The class of a resource calendar; -1 for none.
    qint64 GetCalendarClass(const CCalendar* pCalendar) const;
    void Clear();

private:
    mutable std::unordered_map<const CCalendar*, qint64> m_calendarClasses;
    mutable std::vector<const CCalendar*> m_calendarKinds; // one calendar per class
};
