#pragma once

#include "platform/TypedPtrListPlus.h"

// The default order of a sorted pointer list: the elements' operator<.
struct CPtrListSortLess {
    template <class T> bool operator()(const T* pFirst, const T* pSecond) const { return *pFirst < *pSecond; }
};

// The program's sorted pointer list: a CTypedPtrListPlus that InsertSorted keeps ordered by
// TBefore (a functor: does the first element come before the second?). A new element goes
// before the first element it comes before, so elements with equal keys keep their order of
// insertion; adding at the tail is the common case and costs O(1), any other place O(n).
// The other operations of the list (AddTail for readers that append in file order, ...)
// stay available and do not sort. Never deletes its elements.
template <class TYPE, class TBefore = CPtrListSortLess> class CTypedPtrListSort : public CTypedPtrListPlus<TYPE>
{
public:
    explicit CTypedPtrListSort(int nBlockSize = 10, TBefore before = TBefore())
        : CTypedPtrListPlus<TYPE>(nBlockSize), m_before(before)
    {
    }

    POSITION InsertSorted(TYPE newElement)
    {
        if (this->IsEmpty() || !m_before(newElement, this->GetTail()))
            return this->AddTail(newElement);
        for (POSITION position = this->GetHeadPosition(); position;) {
            const POSITION current = position;
            if (m_before(newElement, this->GetNext(position)))
                return this->InsertBefore(current, newElement);
        }
        return this->AddTail(newElement);
    }

    const TBefore& GetOrder() const { return m_before; }

private:
    TBefore m_before;
};
