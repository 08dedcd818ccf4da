#pragma once

#include <QtGlobal>

// A number that changes whenever any calendar may answer differently: a calendar made, or
// the cache of one dropped (every change of a calendar's definition drops its cache, see
// CCalendar). Memories of calendar answers kept across changes compare it.
quint64 CalendarDefinitionStamp();
