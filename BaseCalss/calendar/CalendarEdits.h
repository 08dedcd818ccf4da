#pragma once

// A count of the changes that may change what a calendar answers: a calendar's cache emptied
// (every change of its week or maps empties it) and a pool's caches dropped (pool edits are
// seen only after that). Work that keeps answers of calendars across commands (the float
// walk's memory) compares the count from then with the count now.
#include <QtGlobal>

#include <atomic>

class CCalendarEdits
{
public:
    static quint64 Count() { return s_nCount.load(std::memory_order_relaxed); }
    static void Add() { s_nCount.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<quint64> s_nCount{0};
};
