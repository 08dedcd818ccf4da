#pragma once

// The demand of a task spread over its float window for the levelling load, as points in a
// vector instead of a linked curve.
#include "BaseCalss/calendar/WorkingTimePoints.h"

#include <vector>

class CResourceFilter;
class CTask;

// What CTask::GetSpreadQuantitys adds to an empty curve, as points in time order, bit for
// bit; false (points undefined) where the record is not built this way: machine demand,
// employee roles, time sheets or substitution (CResourceDemandPoints::IsServed).
bool GetTaskSpreadPoints(CTask& task, std::vector<SQuantityPoint>& points, const CResourceFilter* pFilter,
                         double dFactor);
