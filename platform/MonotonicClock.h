#pragma once

#include <QtGlobal>

#include <functional>

// Milliseconds since an arbitrary start as an unsigned 64-bit count that never wraps (the
// 64-bit system tick count). Tests replace the source to drive time themselves.
class CMonotonicClock
{
public:
    static quint64 Milliseconds();
    // Replaces the source; an empty function restores the system's monotonic clock.
    static void SetSource(std::function<quint64()> source);
};
