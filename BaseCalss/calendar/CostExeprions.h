#pragma once

#include "BaseCalss/calendar/CostExeprion.h"
#include "foundation/Result.h"
#include "platform/TypedPtrListSort.h"

#include <QStringView>

// Orders cost exceptions by date; equal dates keep their order of insertion.
struct CCostExeprionBefore {
    bool operator()(const CCostExeprion* pFirst, const CCostExeprion* pSecond) const
    {
        return pFirst->m_tDate < pSecond->m_tDate;
    }
};

// The cost record of a pool resource: its base cost rate and its dated coefficients,
// ascending by date. From an entry's day on, the rate is the base cost times the entry's
// coefficient; before the first entry it is the base cost. Owns its entries.
class CCostExeprions : public CTypedPtrListSort<CCostExeprion*, CCostExeprionBefore>
{
public:
    CCostExeprions() = default;
    ~CCostExeprions();

    // Deletes every entry and empties the list.
    void RemoveAllDelete();
    // Adds the items of "01.03.26/1.5;01.01.26/2" in date order (the list is not emptied).
    // An empty item ends the text; an item whose date does not read is skipped; a
    // coefficient that is not a number reads as 0.
    void ParseText(QStringView strText);
    // The same, and names the first item that was skipped or whose coefficient is no number.
    CStatus TryParseText(QStringView strText);

    // The cost rate in effect at time t: the base cost times the coefficient of the last
    // entry dated at or before t, times 1.0 before the first entry.
    double GetCostAt(qint64 t) const;

    double m_dCost = 0.0; // base cost rate of the record ("cost")
};
