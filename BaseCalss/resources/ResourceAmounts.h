#pragma once

#include "BaseCalss/resources/ResourceAmount.h"
#include "platform/TypedPtrListSort.h"

// Orders consumptions by time; equal times keep their order of insertion.
struct CResourceAmountBefore {
    bool operator()(const CResourceAmount* pFirst, const CResourceAmount* pSecond) const
    {
        return pFirst->m_tTime < pSecond->m_tTime;
    }
};

// The material consumptions of a capacity row, ascending by time. Owns its elements.
class CResourceAmounts : public CTypedPtrListSort<CResourceAmount*, CResourceAmountBefore>
{
public:
    CResourceAmounts() = default;
    ~CResourceAmounts();
    CResourceAmounts(const CResourceAmounts&) = delete;
    CResourceAmounts& operator=(const CResourceAmounts&) = delete;

    // Inserts (t, amount) after the consumptions at or before t.
    void AddAmount(qint64 tTime, double dAmount) { InsertSorted(new CResourceAmount(tTime, dAmount)); }
    // Deletes every element and empties the list.
    void RemoveAllDelete();
};
