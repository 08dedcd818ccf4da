#pragma once

// Explanations of a resource's availability and free capacity on a task, shown as tooltips
// by the assignment and resource-use pages. Lines are joined by "\r".
#include <QString>

class CTask;

// The date ranges of the task's span on which the resource does not work although the
// task's calendar does; for employees also where the work dates cut the span; without any,
// the resource calendar's name when its week differs from the task calendar's.
QString GetTaskAvailabilityText(const CTask& task, int nKind, int nId);
// One line per other task that loads the resource within the task's span: its dates, its
// project in brackets when that is another one, and its name.
QString GetTaskFreeCapacityText(const CTask& task, int nKind, int nId);
