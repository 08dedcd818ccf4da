#pragma once

#include <QtGlobal>

struct SItemValueSource;

// Base of everything a chart draws per time range: quantity curves and period-cost lists.
// The chart asks each item for its value for a display type over a range; the node that
// shows the item (its pool, calendar, effort unit and time-scale level) and the row's pool
// resource (nKind, nId) are passed for the items whose value depends on them.
class CDrawItems
{
public:
    virtual double GetItemValue(const SItemValueSource& source, int nType, qint64 tFrom, qint64 tTo, int nKind,
                                int nId) const = 0;
    virtual ~CDrawItems() = default;
};
