#pragma once

#include <QtGlobal>

// One dated cost coefficient of a pool resource: from the day on, its rate is multiplied
// by the coefficient.
class CCostExeprion
{
public:
    CCostExeprion(qint64 tDate, double dCoefficient) : m_tDate(tDate), m_dCoefficient(dCoefficient) {}

    qint64 m_tDate; // start of a day, model time
    double m_dCoefficient;
};
