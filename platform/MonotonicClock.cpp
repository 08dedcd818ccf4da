#include "platform/MonotonicClock.h"

#include <mutex>
#include <time.h>

namespace
{
std::mutex g_mutexSource;
std::function<quint64()> g_source;
} // namespace

quint64 CMonotonicClock::Milliseconds()
{
    {
        std::lock_guard<std::mutex> lock(g_mutexSource);
        if (g_source)
            return g_source();
    }
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return quint64(now.tv_sec) * 1000u + quint64(now.tv_nsec) / 1000000u;
}

void CMonotonicClock::SetSource(std::function<quint64()> source)
{
    std::lock_guard<std::mutex> lock(g_mutexSource);
    g_source = std::move(source);
}
