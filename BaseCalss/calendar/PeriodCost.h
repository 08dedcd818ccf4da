#pragma once

#include <QtGlobal>

// A cost spread evenly over [from, to); a cost at one instant when from = to.
class CPeriodCost
{
public:
    CPeriodCost(qint64 tFrom, qint64 tTo, double dCost) : m_tFrom(tFrom), m_tTo(tTo), m_dCost(dCost) {}

    qint64 m_tFrom;
    qint64 m_tTo;
    double m_dCost;
};
