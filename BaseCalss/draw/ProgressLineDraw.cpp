// The progress line of the time variance view.
#include "BaseCalss/document/ProgressLine.h"

#include "BaseCalss/config/Config.h"
#include "BaseCalss/draw/ChartGeometry.h"
#include "BaseCalss/draw/SavedDC.h"
#include "foundation/DC.h"
#include "foundation/Geometry.h"
#include "foundation/Settings.h"
#include "foundation/ShadedLine.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr COLORREF colourProgressLine = 0x0000FF;

struct SModelPoint {
    qint64 x;
    qint64 y;
};

// The segment a-b cut, in double precision, to the x range [left, right] of the clip
// widened by one unit, so that its ends fit 32-bit points with the slope kept; false when
// it lies wholly beside that range.
bool CutToXRange(SModelPoint& a, SModelPoint& b, qint64 nLeft, qint64 nRight)
{
    const double dLeft = double(nLeft) - 1.0;
    const double dRight = double(nRight) + 1.0;
    double ax = double(a.x), ay = double(a.y), bx = double(b.x), by = double(b.y);
    if ((ax < dLeft && bx < dLeft) || (ax > dRight && bx > dRight))
        return false;
    const auto cut = [](double& x, double& y, double ox, double oy, double dBorder) {
        y = y + (dBorder - x) * (oy - y) / (ox - x);
        x = dBorder;
    };
    if (ax < dLeft)
        cut(ax, ay, bx, by, dLeft);
    else if (ax > dRight)
        cut(ax, ay, bx, by, dRight);
    if (bx < dLeft)
        cut(bx, by, ax, ay, dLeft);
    else if (bx > dRight)
        cut(bx, by, ax, ay, dRight);
    a = SModelPoint{qint64(ax), qint64(ay)};
    b = SModelPoint{qint64(bx), qint64(by)};
    return true;
}

void DrawSegment(CDC& dc, const CChartGeometry& geometry, const RECT& rectClip, SModelPoint a, SModelPoint b,
                 bool bShaded)
{
    if (!CutToXRange(a, b, rectClip.left, rectClip.right))
        return;
    QPoint start(ClampToInt32(a.x), ClampToInt32(a.y));
    QPoint end(ClampToInt32(b.x), ClampToInt32(b.y));
    // ClipLineToRect takes inclusive bounds.
    const QRect rectInclusive(QPoint(rectClip.left, rectClip.top), QPoint(rectClip.right - 1, rectClip.bottom - 1));
    if (!ClipLineToRect(rectInclusive, start, end))
        return;
    const int nScrollY = geometry.GetScroll().y();
    DrawShadedLine(dc, QPoint(geometry.ModelXToPixel(start.x()), start.y() - nScrollY),
                   QPoint(geometry.ModelXToPixel(end.x()), end.y() - nScrollY), colourProgressLine, bShaded);
}
} // namespace

void CProgressLine::Draw(CDC& dc, QPoint pointScroll, const RECT& rectClip, const CConfig& config, int nViewType,
                         qint64 tOrigin, qint64 tStatus) const
{
    const CChartGeometry geometry(&config, nViewType, tOrigin, pointScroll);
    // The shaded segments move the current position.
    CSavedDC saved(dc);
    const bool bShaded = g_settings.bDraw3D;
    const qint64 nRowHeight = geometry.GetRowHeight();
    const qint64 d = SaturatedDifference(tStatus, tOrigin);
    const qint64 nClipBottom = rectClip.bottom;
    SModelPoint last{d, 0};
    bool bAny = false;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CDiff* pDiff = GetNext(pos);
        if (!pDiff)
            continue;
        qint64 x = 0;
        if (__builtin_add_overflow(d, pDiff->m_nDifference, &x))
            x = pDiff->m_nDifference > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
        const SModelPoint next{x, qint64(pDiff->m_nRow) * nRowHeight + nRowHeight / 2};
        DrawSegment(dc, geometry, rectClip, last, next, bShaded);
        last = next;
        bAny = true;
    }
    if (bAny && last.x != d) {
        const SModelPoint back{d, last.y + nRowHeight};
        DrawSegment(dc, geometry, rectClip, last, back, bShaded);
        last = back;
    }
    if (last.y < nClipBottom)
        DrawSegment(dc, geometry, rectClip, SModelPoint{d, last.y}, SModelPoint{d, nClipBottom}, bShaded);
}
