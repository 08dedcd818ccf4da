#pragma once

// A count of the changes to the task links' lists: every link entered into or taken out of
// its tasks' lists adds one. Work that keeps what it read of the links (the kept pass
// networks) compares the count from then with the count now.
#include <QtGlobal>

#include <atomic>

class CLinkEdits
{
public:
    static quint64 Count() { return s_nCount.load(std::memory_order_relaxed); }
    static void Add() { s_nCount.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<quint64> s_nCount{0};
};
