#pragma once

// A count of the changes to what the charts lay out in rows: shapes and links made or
// deleted, links pointed at other tasks, list rows assigned or cleared. An index of the
// rows kept between paints compares the count from its build with the count now.
#include <QtGlobal>

#include <atomic>

//
// A working copy that never enters a tree (the properties panel's copy of the selected
// element) is made and deleted inside a CWorkingCopies scope: the shapes made or deleted on
// that thread meanwhile count nothing, so moving the selection keeps the charts' index.
class CRowLayoutEdits
{
public:
    static quint64 Count() { return s_nCount.load(std::memory_order_relaxed); }
    static void Add() { s_nCount.fetch_add(1, std::memory_order_relaxed); }
    // A shape made or deleted (CShape's constructors and destructor).
    static void AddShape()
    {
        if (s_nWorkingCopies == 0)
            Add();
    }

    class CWorkingCopies
    {
    public:
        CWorkingCopies() { ++s_nWorkingCopies; }
        ~CWorkingCopies() { --s_nWorkingCopies; }
        CWorkingCopies(const CWorkingCopies&) = delete;
        CWorkingCopies& operator=(const CWorkingCopies&) = delete;
    };

private:
    static inline std::atomic<quint64> s_nCount{0};
    static inline thread_local int s_nWorkingCopies = 0;
};
