#include "BaseCalss/calendar/ResourceCosts.h"

#include "BaseCalss/calendar/PeriodCosts.h"

CResourceCosts::~CResourceCosts()
{
    RemoveAllDelete();
}

void CResourceCosts::RemoveAllDelete()
{
    for (POSITION position = GetHeadPosition(); position;)
        delete GetNext(position);
    RemoveAll();
    m_dMax = 0;
}

void CResourceCosts::BuildFromPeriodCosts(const CPeriodCosts& costs)
{
    RemoveAllDelete();
    CPeriodCosts periods;
    for (POSITION position = costs.GetHeadPosition(); position;) {
        const CPeriodCost* pCost = costs.GetNext(position);
        if (pCost->m_dCost == 0)
            continue;
        const qint64 tFrom = pCost->m_tFrom == pCost->m_tTo ? pCost->m_tFrom - 1 : pCost->m_tFrom;
        InsertSorted(new CResourceCost(tFrom, 0));
        InsertSorted(new CResourceCost(pCost->m_tTo, 0));
        periods.AddTail(new CPeriodCost(pCost->m_tFrom, pCost->m_tTo, pCost->m_dCost));
    }

    // One point per time.
    for (POSITION position = GetHeadPosition(); position;) {
        const POSITION current = position;
        const CResourceCost* pPoint = GetNext(position);
        if (position && GetAt(position)->m_tTime == pPoint->m_tTime) {
            delete pPoint;
            RemoveAt(current);
        }
    }

    for (POSITION position = GetHeadPosition(); position;) {
        CResourceCost* pPoint = GetNext(position);
        double dValue = 0;
        for (POSITION periodPosition = periods.GetHeadPosition(); periodPosition;) {
            const CPeriodCost* p = periods.GetNext(periodPosition);
            if (pPoint->m_tTime >= p->m_tTo)
                dValue += p->m_dCost;
            else if (pPoint->m_tTime >= p->m_tFrom)
                dValue += p->m_tFrom == p->m_tTo
                              ? p->m_dCost
                              : p->m_dCost * double(pPoint->m_tTime - p->m_tFrom) / double(p->m_tTo - p->m_tFrom);
        }
        pPoint->m_dValue = dValue;
        m_dMax = pPoint == GetHead() ? dValue : qMax(m_dMax, dValue);
    }
}

void CResourceCosts::ExtendTo(qint64 t)
{
    if (IsEmpty())
        return;
    const CResourceCost* pLast = GetTail();
    if (pLast->m_dValue != 0 && pLast->m_tTime < t)
        AddTail(new CResourceCost(t, pLast->m_dValue));
}
