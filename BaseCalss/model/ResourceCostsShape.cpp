// The cost chart's cumulative curve built from the shapes of the tree.
#include "BaseCalss/calendar/ResourceCosts.h"

#include "BaseCalss/calendar/PeriodCosts.h"
#include "BaseCalss/calendar/TimeWindow.h"
#include "BaseCalss/model/Shape.h"
#include "BaseCalss/model/Shapes.h"
#include "BaseCalss/pool/ProgressPosition.h"
#include "BaseCalss/pool/ResourceFilter.h"

#include <algorithm>

void CResourceCosts::Build(CProgressPosition* pProgress, int nEnd, const CShapes& shapes, const CResourceFilter& filter,
                           qint64 tRangeFrom, qint64 tRangeTo)
{
    CPeriodCosts periods;
    const int nStart = pProgress ? pProgress->GetPos() : 0;
    const bool bPayment = filter.m_bPaymentCost || filter.m_bLatePaymentCost;
    const STimeWindow window{tRangeFrom, tRangeTo};
    const qsizetype nCount = shapes.GetCount();
    qsizetype nDone = 0;
    for (const CShape* pShape : shapes) {
        ++nDone;
        if (pProgress && nCount > 0)
            pProgress->SetPos(nStart + int((qint64(nEnd - nStart) * nDone) / nCount));
        qint64 f = pShape->GetStartTime();
        qint64 g = pShape->GetFinishTime();
        double dAmount = 0.0;
        if (bPayment) {
            f = g = pShape->GetPaymentDate(filter.m_bLatePaymentCost != 0);
            dAmount = pShape->GetPaymentCost();
        } else {
            dAmount = pShape->GetCost(&filter, &window, 0);
        }
        if (tRangeFrom != 0 && tRangeTo != 0 && !(f < tRangeTo && tRangeFrom < g))
            continue;
        if (tRangeFrom != 0 && tRangeTo != 0) {
            f = std::max(f, tRangeFrom);
            g = std::min(g, tRangeTo);
        }
        if (dAmount != 0.0)
            periods.AddTail(new CPeriodCost(f, g, dAmount));
    }
    BuildFromPeriodCosts(periods);
    periods.RemoveAllDelete();
}
