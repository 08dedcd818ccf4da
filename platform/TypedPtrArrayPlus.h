#pragma once

#include "platform/Array.h"

#include <type_traits>

// The program's typed pointer array over the framework's pointer array. It never deletes
// its elements: owners that hold records in it delete them before they empty it.
template <class TYPE> class CTypedPtrArrayPlus : public CArray<TYPE>
{
    static_assert(std::is_pointer_v<TYPE>, "CTypedPtrArrayPlus holds pointers");

public:
    // The index of the first element equal to the pointer; -1 when there is none.
    qsizetype Find(TYPE pElement) const
    {
        for (qsizetype i = 0; i < this->GetSize(); ++i) {
            if (this->GetData()[i] == pElement)
                return i;
        }
        return -1;
    }
    bool Contains(TYPE pElement) const { return Find(pElement) >= 0; }
    // Removes the first element equal to the pointer; false when there is none.
    bool Remove(TYPE pElement)
    {
        const qsizetype nIndex = Find(pElement);
        if (nIndex < 0)
            return false;
        this->RemoveAt(nIndex);
        return true;
    }
};
