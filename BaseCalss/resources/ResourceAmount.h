#pragma once

#include <QtGlobal>

// One material consumption of a capacity row: the amount a task uses, dated at the task's
// start.
class CResourceAmount
{
public:
    CResourceAmount(qint64 tTime, double dAmount) : m_tTime(tTime), m_dAmount(dAmount) {}

    qint64 m_tTime;
    double m_dAmount;
};
