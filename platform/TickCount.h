#pragma once

#include <QtGlobal>

#include <functional>

// Milliseconds since an arbitrary start as an unsigned 32-bit count that wraps after about
// 49.7 days, like the system tick count. Tests replace the source to drive time themselves.
quint32 GetTickCount();

// Replaces the tick source; an empty function restores the system's monotonic clock.
void SetTickCountSource(std::function<quint32()> source);
