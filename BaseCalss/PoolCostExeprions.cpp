#include "BaseCalss/PoolCostExeprions.h"

double CPoolCostExeprions::GetCostAt(qint64 t) const
{
    double dCoefficient = 1.0;
    for (POSITION position = GetHeadPosition(); position;) {
        const CCostExeprion* pEntry = GetNext(position);
        if (pEntry->m_tDate > t)
            break;
        dCoefficient = pEntry->m_dCoefficient;
    }
    return m_dCost * dCoefficient;
}
