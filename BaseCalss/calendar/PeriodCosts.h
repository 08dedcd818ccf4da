#pragma once

#include "BaseCalss/calendar/DrawItems.h"
#include "BaseCalss/calendar/PeriodCost.h"
#include "platform/TypedPtrListPlus.h"

#include <QtGlobal>

// Costs per period, as the cost chart draws them: a chart item whose value over a range is
// the cost in that range. Owns its entries.
class CPeriodCosts : public CTypedPtrListPlus<CPeriodCost*>, public CDrawItems
{
public:
    CPeriodCosts() = default;
    ~CPeriodCosts() override;

    // Deletes every entry and empties the list.
    void RemoveAllDelete();
    // The cost that falls into [tFrom, tTo): each entry overlapping the range gives its
    // share by time (the whole cost of an entry with from = to).
    double GetCostInRange(qint64 tFrom, qint64 tTo) const;
    // The chart's value of the list over a range: that cost rounded to whole units, for
    // every display type, node and row.
    double GetItemValue(const SItemValueSource& source, int nType, qint64 tFrom, qint64 tTo, int nKind,
                        int nId) const override;
    double GetItemValue(int nType, int nItem, qint64 tFrom, qint64 tTo) const;
};
