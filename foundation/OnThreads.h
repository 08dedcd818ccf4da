#pragma once

// Work cut into ranges for several threads: the calling thread takes the first range, each
// other range runs on a thread of its own, and the call returns once every range is done (an
// exception of a range is thrown then).
#include <algorithm>
#include <cstddef>
#include <future>
#include <thread>
#include <vector>

// The threads to use: one per core, at most nMax, at least one.
inline size_t ThreadsToUse(size_t nMax)
{
    static const size_t nCores = std::max(1u, std::thread::hardware_concurrency());
    return std::max<size_t>(1, std::min(nCores, nMax));
}

// Runs work(r) for every r in [0, nRanges): r 0 on this thread, the others on threads of their own.
template <class Work> void RunOnThreads(size_t nRanges, const Work& work)
{
    std::vector<std::future<void>> others;
    others.reserve(nRanges);
    for (size_t r = 1; r < nRanges; ++r)
        others.push_back(std::async(std::launch::async, [&work, r] { work(r); }));
    if (nRanges > 0)
        work(0);
    for (std::future<void>& other : others)
        other.get();
}
