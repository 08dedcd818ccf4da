#pragma once

#include "BaseCalss/CostExeprions.h"

// The cost record of a pool resource: its base cost rate ("cost") and its dated
// coefficients. From an entry's day on, the rate is the base cost times the entry's
// coefficient; before the first entry it is the base cost.
class CPoolCostExeprions : public CCostExeprions
{
public:
    // The cost rate in effect at time t (the last entry dated at or before t counts).
    double GetCostAt(qint64 t) const;

    double m_dCost = 0.0;
};
