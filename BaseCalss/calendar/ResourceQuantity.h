#pragma once

#include <QtGlobal>

// One point of a quantity curve (CResourceQuantitys): from m_nTime on the curve has the rate
// m_dValue until the next point's time. m_nCount says how many contributions were merged
// into the point (1 for a new point). The curve owns its points and keeps the links.
class CResourceQuantity
{
public:
    CResourceQuantity(qint64 nTime, double dValue, int nCount) : m_nTime(nTime), m_dValue(dValue), m_nCount(nCount) {}

    qint64 m_nTime;
    double m_dValue;
    int m_nCount;
    CResourceQuantity* m_pNext = nullptr;
    CResourceQuantity* m_pPrev = nullptr;
};
