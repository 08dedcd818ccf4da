#pragma once

// The ten difference lists that describe how a project's pool copy differs from another
// pool (usually the application's pool): one per pool kind 0-8 and, last, the calendars.
// The project's comparison with the pool fills them and decides from their states whether
// the project may be adjusted to the pool or may switch to it.
#include <QtGlobal>

class CListDiffId;
class CResourceReference;

inline constexpr int g_nPoolDiffListCount = 10;
inline constexpr int g_nPoolDiffCalendarList = 9;

// Fills the lists with the ids of the project pool's records and calendars that differ from
// the pool within the days [tFrom, tTo] (the project's start to the later of its finish and
// its last finish). The pool is the object of the comparison, the project's copy the other.
void GetPoolDifferences(const CResourceReference& pool, const CResourceReference& projectPool, qint64 tFrom, qint64 tTo,
                        CListDiffId (&arrLists)[g_nPoolDiffListCount]);
// Whether a list has state 2: a project record is missing in the pool or belongs to another
// group there, so the project cannot be adjusted to the pool.
int HasBlockingPoolDifference(const CListDiffId (&arrLists)[g_nPoolDiffListCount]);
// Whether any list has a state other than 0.
int HasPoolDifference(const CListDiffId (&arrLists)[g_nPoolDiffListCount]);
