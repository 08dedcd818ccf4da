#pragma once

#include <QtGlobal>

// One point of a cumulative cost curve: the cost reached at a time.
class CResourceCost
{
public:
    CResourceCost(qint64 tTime, double dValue) : m_tTime(tTime), m_dValue(dValue) {}

    qint64 m_tTime;
    double m_dValue;
};
