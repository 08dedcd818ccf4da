#pragma once

// Base of everything a chart draws per time range: quantity curves and period-cost lists.
// The value of an item for a display type over a range is answered by the derived class;
// its form depends on the model node that shows the item.
class CDrawItems
{
public:
    virtual ~CDrawItems() = default;
};
