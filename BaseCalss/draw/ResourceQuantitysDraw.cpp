// The load chart's filled steps of a quantity curve.
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/draw/SavedDC.h"
#include "foundation/DC.h"

#include <cmath>

namespace
{
// A time's pixel, clamped to the pixel range.
int PixelOf(qint64 t, qint64 tOrigin, double s, int nScroll)
{
    const double x = double(t - tOrigin) / s - nScroll;
    return int(qBound(-1.0e9, x, 1.0e9));
}
} // namespace

void CResourceQuantitys::Draw(CDC& dc, QPoint pointScroll, const RECT& rectClip, const CConfig& config, qint64 tOrigin,
                              int nTop, int nBottom, COLORREF colourPen, COLORREF colourFill, double dScale) const
{
    if (!m_pFirst)
        return;
    CSavedDC saved(dc);
    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, colourPen));
    const double s = CConfig::GetSecondsPerPixel(config.GetScalePosTime());
    const qint64 tFrom = tOrigin + rectClip.left;
    const qint64 tTo = tOrigin + rectClip.right;
    // From the step in force at the clip's left edge.
    const CResourceQuantity* pPoint = FindAtOrBefore(tFrom);
    if (!pPoint)
        pPoint = m_pFirst;
    for (; pPoint && pPoint->m_nTime <= tTo; pPoint = pPoint->m_pNext) {
        if (pPoint->m_dValue == 0 || !pPoint->m_pNext)
            continue;
        const qint64 tEnd = pPoint->m_pNext->m_nTime;
        if (tEnd <= tFrom)
            continue;
        const int x1 = PixelOf(pPoint->m_nTime, tOrigin, s, pointScroll.x());
        const int x2 = PixelOf(tEnd, tOrigin, s, pointScroll.x()) + 1;
        // Without a value scale every step fills the whole band from nTop to nBottom.
        int y = nTop;
        if (dScale != 0) {
            const double dHeight = qBound(-1.0e9, pPoint->m_dValue / dScale, 1.0e9);
            y = std::max(nTop, nBottom - int(dHeight));
        }
        if (y >= nBottom)
            continue;
        // Filled only: the pen draws no outline.
        dc.FillSolidRect(QRect(QPoint(x1, y), QPoint(x2 - 1, nBottom - 1)), colourFill);
    }
}
