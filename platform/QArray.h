#pragma once

#include "platform/Array.h"

#include <cerrno>
#include <functional>

// The program's sortable array: a CArray with the classic recursive quick sort (Hoare
// partition, the middle element's copy as pivot). TLess orders two elements (does the
// first sort before the second?); the descending sort uses it with the arguments swapped.
// The sort is not stable: equal elements may change places, as in the framework's array,
// so element types break ties themselves (the model's sort helpers by outline order).
// Costs O(n log n) on average; the recursion descends into the smaller part only, so its
// depth stays O(log n).
template <class TYPE, class TLess = std::less<TYPE>> class CQArray : public CArray<TYPE>
{
public:
    // Sorts the whole array when it holds at least two elements.
    void Sort(bool bAscending = true)
    {
        if (this->GetSize() > 1)
            QuickSort(this->GetData(), this->GetSize(), bAscending);
    }

    // Sorts the first nCount elements. Fewer than two elements, a count beyond the array or
    // an exception from the comparison: nothing (more) is sorted, the result is false and
    // errno is EINVAL (the thread's last error).
    bool QuickSort(qsizetype nCount, bool bAscending = true)
    {
        if (nCount > this->GetSize()) {
            errno = EINVAL;
            return false;
        }
        return QuickSort(this->GetData(), nCount, bAscending);
    }

    static bool QuickSort(TYPE* pElements, qsizetype nCount, bool bAscending = true, const TLess& less = TLess())
    {
        if (!pElements || nCount < 2) {
            errno = EINVAL;
            return false;
        }
        try {
            QuickSortRange(pElements, 0, nCount - 1, bAscending, less);
        } catch (...) {
            errno = EINVAL;
            return false;
        }
        return true;
    }

    // The recursive step on [nFirst, nLast]: i runs up while element i sorts before the
    // pivot, j runs down while the pivot sorts before element j; the two are swapped
    // (unless i = j) when i <= j and both move on; this repeats while i <= j; then
    // [nFirst, j] and [i, nLast] are sorted when they hold more than one element.
    static void QuickSortRange(TYPE* pElements, qsizetype nFirst, qsizetype nLast, bool bAscending = true,
                               const TLess& less = TLess())
    {
        const auto before = [&](const TYPE& a, const TYPE& b) { return bAscending ? less(a, b) : less(b, a); };
        while (nFirst < nLast) {
            const TYPE pivot = pElements[nFirst + (nLast - nFirst) / 2];
            qsizetype i = nFirst;
            qsizetype j = nLast;
            do {
                // The bounds only matter for a comparison that is not a strict order.
                while (i < nLast && before(pElements[i], pivot))
                    ++i;
                while (j > nFirst && before(pivot, pElements[j]))
                    --j;
                if (i <= j) {
                    if (i != j)
                        std::swap(pElements[i], pElements[j]);
                    ++i;
                    --j;
                }
            } while (i <= j);
            // The two parts are independent: recurse into the smaller, loop on the larger.
            if (j - nFirst < nLast - i) {
                if (nFirst < j)
                    QuickSortRange(pElements, nFirst, j, bAscending, less);
                nFirst = i;
            } else {
                if (i < nLast)
                    QuickSortRange(pElements, i, nLast, bAscending, less);
                nLast = j;
            }
        }
    }
};
