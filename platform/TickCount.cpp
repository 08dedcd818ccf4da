#include "platform/TickCount.h"

#include <time.h>

namespace
{
std::function<quint32()>& TickSource()
{
    static std::function<quint32()> source;
    return source;
}

quint32 MonotonicTicks()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return quint32(quint64(now.tv_sec) * 1000u + quint64(now.tv_nsec) / 1000000u);
}
} // namespace

quint32 GetTickCount()
{
    const std::function<quint32()>& source = TickSource();
    return source ? source() : MonotonicTicks();
}

void SetTickCountSource(std::function<quint32()> source)
{
    TickSource() = std::move(source);
}
