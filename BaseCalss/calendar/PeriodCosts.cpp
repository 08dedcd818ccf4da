#include "BaseCalss/calendar/PeriodCosts.h"

#include "foundation/NumberText.h"

CPeriodCosts::~CPeriodCosts()
{
    RemoveAllDelete();
}

void CPeriodCosts::RemoveAllDelete()
{
    for (POSITION position = GetHeadPosition(); position;)
        delete GetNext(position);
    RemoveAll();
}

double CPeriodCosts::GetCostInRange(qint64 tFrom, qint64 tTo) const
{
    double dCost = 0;
    for (POSITION position = GetHeadPosition(); position;) {
        const CPeriodCost* p = GetNext(position);
        if (p->m_tFrom >= tTo || p->m_tTo <= tFrom)
            continue;
        if (p->m_tFrom == p->m_tTo)
            dCost += p->m_dCost;
        else
            dCost += p->m_dCost * double(qMin(tTo, p->m_tTo) - qMax(tFrom, p->m_tFrom)) / double(p->m_tTo - p->m_tFrom);
    }
    return dCost;
}

double CPeriodCosts::GetItemValue(const SItemValueSource& source, int nType, qint64 tFrom, qint64 tTo, int nKind,
                                  int nId) const
{
    Q_UNUSED(source);
    Q_UNUSED(nKind);
    Q_UNUSED(nId);
    return GetItemValue(nType, 0, tFrom, tTo);
}

double CPeriodCosts::GetItemValue(int nType, int nItem, qint64 tFrom, qint64 tTo) const
{
    Q_UNUSED(nType);
    Q_UNUSED(nItem);
    return RoundDouble(GetCostInRange(tFrom, tTo), 0);
}
