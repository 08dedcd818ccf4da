// Painting an incompatibility group: straight connectors between the anchors of
// consecutive visible tasks; a hidden task breaks the chain.
#include "BaseCalss/model/Incompatibl.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/draw/ChartGeometry.h"
#include "BaseCalss/draw/SavedDC.h"
#include "BaseCalss/model/Task.h"
#include "foundation/DC.h"
#include "foundation/Geometry.h"

void CIncompatibl::Draw(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const
{
    const double s = CConfig::GetDisplayScale();
    const QRect rectInclusive(QPoint(rectClip.left, rectClip.top), QPoint(rectClip.right - 1, rectClip.bottom - 1));
    const CSavedDC saved(dc);
    dc.SelectPen(GetLogPen());
    const CTask* pPrevious = nullptr;
    for (CTask* pTask : m_tasks) {
        if (!IsTaskShown(pTask, nViewType)) {
            pPrevious = nullptr;
            continue;
        }
        if (pPrevious) {
            QPoint from;
            QPoint to;
            GetAnchorPoint(from, const_cast<CTask*>(pPrevious), nViewType, tOrigin);
            GetAnchorPoint(to, pTask, nViewType, tOrigin);
            if (ClipLineToRect(rectInclusive, from, to)) {
                const double k = pTask->GetConfigOrDefault().GetSecondsPerPixel();
                auto toPixel = [&](QPoint point) {
                    if (tOrigin == 0)
                        return QPoint(CChartGeometry::ClampPixel(point.x() * s - pointScroll.x()),
                                      CChartGeometry::ClampPixel(point.y() * s - pointScroll.y()));
                    const double y = nViewType == 1 ? point.y() * s : double(point.y());
                    return QPoint(CChartGeometry::ClampPixel(point.x() / k - pointScroll.x()),
                                  CChartGeometry::ClampPixel(y - pointScroll.y()));
                };
                dc.MoveTo(toPixel(from));
                dc.LineTo(toPixel(to));
            }
        }
        pPrevious = pTask;
    }
}
