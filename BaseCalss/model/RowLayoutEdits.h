#pragma once

// A count of the changes to what the charts lay out in rows: shapes and links made or
// deleted, links pointed at other tasks, list rows assigned or cleared. An index of the
// rows kept between paints compares the count from its build with the count now.
#include <QtGlobal>

#include <atomic>

class CRowLayoutEdits
{
public:
    static quint64 Count() { return s_nCount.load(std::memory_order_relaxed); }
    static void Add() { s_nCount.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<quint64> s_nCount{0};
};
