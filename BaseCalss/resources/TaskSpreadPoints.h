#pragma once

// The demand of a task spread over its float window for the levelling load, as points in a
// vector instead of a linked curve.
#include "BaseCalss/calendar/WorkingTimePoints.h"

#include <vector>

class CDemandPieces;
class CResourceFilter;
class CTaskMoveClasses;
class CTask;

// What CTask::GetSpreadQuantitys adds to an empty curve, as points in time order, bit for
// bit; false (points undefined) where the record is not built this way: machine demand,
// employee roles, time sheets or substitution (CResourceDemandPoints::IsServed).
// pPieces, when given with the classes of the calendars, keeps the chunks' pieces for the
// next spreads, and with nChunkClass (not -1) the chunks' times: the tasks of one class are
// given the same calendar answers (a class as CTaskMoveShare::ClassOf forms them).
bool GetTaskSpreadPoints(CTask& task, std::vector<SQuantityPoint>& points, const CResourceFilter* pFilter,
                         double dFactor, CDemandPieces* pPieces = nullptr,
                         const CTaskMoveClasses* pCalendarClasses = nullptr, int nChunkClass = -1);
