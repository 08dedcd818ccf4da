#pragma once

#include "BaseCalss/calendar/ResourceCost.h"
#include "platform/TypedPtrListSort.h"

#include <QtGlobal>

class CPeriodCosts;
class CProgressPosition;
class CResourceFilter;
class CShapes;

struct CResourceCostBefore {
    bool operator()(const CResourceCost* pFirst, const CResourceCost* pSecond) const
    {
        return pFirst->m_tTime < pSecond->m_tTime;
    }
};

// The cumulative cost curve of the cost chart: points ascending by time, rising from 0 to
// the total cost, and the curve's largest value. Owns its points.
class CResourceCosts : public CTypedPtrListSort<CResourceCost*, CResourceCostBefore>
{
public:
    CResourceCosts() = default;
    ~CResourceCosts();

    // Deletes every point, empties the list and sets the largest value to 0.
    void RemoveAllDelete();
    // Rebuilds the curve from the costs of the shapes, one entry per shape with a non-zero
    // amount: a point at each entry's start (one second earlier for an instant) and
    // finish, each valued by the costs that have accrued by then. O(points x entries).
    void BuildFromPeriodCosts(const CPeriodCosts& costs);
    // The same from the shapes' costs (or, when the filter asks for payment costs, their
    // payments at their payment dates) within [tRangeFrom, tRangeTo) when both are set; the
    // progress sweeps toward nEnd per shape (model/ResourceCostsShape.cpp).
    void Build(CProgressPosition* pProgress, int nEnd, const CShapes& shapes, const CResourceFilter& filter,
               qint64 tRangeFrom, qint64 tRangeTo);
    // Carries the last value on to t when the curve ends earlier with a non-zero value.
    void ExtendTo(qint64 t);

    double m_dMax = 0;
};
