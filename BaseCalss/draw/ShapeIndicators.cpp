// The small indicators around the bars: float lines, payment lines, fixed-time strips, pins
// of cross-project links, milestone drop lines and the diamonds of hidden milestones.
#include "BaseCalss/model/Shape.h"

#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/draw/ChartGeometry.h"
#include "BaseCalss/draw/SavedDC.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/DC.h"
#include "foundation/Geometry.h"
#include "foundation/Settings.h"

namespace
{
constexpr COLORREF colourWhite = 0xFFFFFF;

bool IsChartView(int nViewType)
{
    return (nViewType >= 2 && nViewType <= 9) || nViewType == 12 || nViewType == 13 || nViewType == 14 ||
           nViewType == 16 || nViewType == 17;
}

bool IsVarianceView(int nViewType)
{
    return nViewType == 3 || nViewType == 16 || nViewType == 17;
}

bool IsResourceView(int nViewType)
{
    return (nViewType >= 4 && nViewType <= 9) || nViewType == 12 || nViewType == 13;
}

// start - origin < clip right and finish - origin > clip left, each side widened by nMargin
// seconds; differences saturate instead of wrapping.
bool IsInClipTime(qint64 tStart, qint64 tFinish, qint64 tOrigin, const RECT& rectClip, qint64 nMargin = 0)
{
    return SaturatedDifference(SaturatedDifference(tStart, tOrigin), nMargin) < rectClip.right &&
           SaturatedDifference(SaturatedDifference(tFinish, tOrigin), -nMargin) > rectClip.left;
}

bool IsMilestoneTask(const CShape& shape)
{
    return !shape.IsPack() && shape.m_timeStart == shape.m_timeFinish;
}

// The pixel rectangle of a part of the shape.
QRect ShapeRect(const CShape& shape, const CChartGeometry& geometry, int nPart, bool bBand)
{
    RECT rect;
    shape.GetRect(rect, geometry.GetViewType(), nPart, geometry.GetTimeOrigin(), bBand);
    return geometry.ModelToPixel(rect);
}

void DrawDiamond(CDC& dc, const QPoint (&points)[4], COLORREF colourPen, COLORREF colourBrush)
{
    CSavedDC saved(dc);
    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, colourPen));
    dc.SelectBrush(colourBrush);
    dc.Polygon(points, 4);
}

// Pen and brush of a hidden milestone's diamond.
void MilestoneColours(const CShape& shape, int nViewType, COLORREF& colourPen, COLORREF& colourBrush)
{
    colourPen = shape.GetPartColor(nViewType, IsVarianceView(nViewType) ? 9 : 0, true);
    colourBrush = nViewType == 1 ? colourWhite : shape.GetPartColor(nViewType, 0, true);
}
} // namespace

void CShape::DrawReserve(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const
{
    const CShape& shape = *this;
    if (shape.m_nRow < 0 || !IsChartView(nViewType))
        return;
    const CChartGeometry geometry(shape.GetConfig(), nViewType, tOrigin, pointScroll);
    if (!geometry.IsRowInClip(shape.m_nRow, rectClip))
        return;
    if (shape.IsPack() ? shape.m_bFixTime != 0 : shape.GetPercent() == 1.0)
        return;
    if (!IsInClipTime(shape.m_timeEarliestStart, shape.m_timeLatestFinish, tOrigin, rectClip))
        return;
    qint64 tReference = shape.m_timeLatestFinish;
    if (const CPack* pParent = shape.m_pParent)
        tReference = pParent->GetChildFinishBound();
    const int y = geometry.GetRowMiddle(shape.m_nRow);
    const int xa = geometry.TimeToPixel(shape.m_timeEarliestStart);
    const int xb = geometry.TimeToPixel(shape.m_timeLatestFinish);
    const int r = geometry.GetRowHeight();

    CSavedDC saved(dc);
    dc.SelectPen(shape.m_timeLatestFinish <= tReference ? g_settings.logpenReservePlus
                                                         : g_settings.logpenReserveMinus);
    dc.MoveTo(QPoint(xa, y));
    dc.LineTo(QPoint(xb, y));
    for (const int x : {xa, xb - 1}) {
        dc.MoveTo(QPoint(x, y - r / 3 + 1));
        dc.LineTo(QPoint(x, y + r / 3 - 1));
    }
}

void CShape::DrawPayment(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin,
                         bool bAddDelay) const
{
    const CShape& shape = *this;
    if (shape.m_nRow < 0 || shape.GetPaymentCost() == 0)
        return;
    const CChartGeometry geometry(shape.GetConfig(), nViewType, tOrigin, pointScroll);
    if (!geometry.IsRowInClip(shape.m_nRow, rectClip))
        return;
    const int y = geometry.GetRowMiddle(shape.m_nRow);
    const int xp = geometry.TimeToPixel(shape.GetPaymentDate(bAddDelay));
    const int xf = geometry.TimeToPixel(shape.m_timeFinish);
    CSavedDC saved(dc);
    dc.SelectPen(g_settings.logpenPayment);
    dc.MoveTo(QPoint(xp, y));
    dc.LineTo(QPoint(xp, rectClip.bottom - pointScroll.y()));
    dc.MoveTo(QPoint(xp, y));
    dc.LineTo(QPoint(xf, y));
}

void CShape::DrawFixTime(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const
{
    const CShape& shape = *this;
    if (shape.m_nRow < 0 || !shape.m_bFixTime)
        return;
    const CChartGeometry geometry(shape.GetConfig(), nViewType, tOrigin, pointScroll);
    if (!geometry.IsRowInClip(shape.m_nRow, rectClip) ||
        !IsInClipTime(shape.m_timeStart, shape.m_timeFinish, tOrigin, rectClip))
        return;
    const int nBottom = geometry.GetRowTop(shape.m_nRow + 1) - 2;
    const int nTop = nBottom - int(2 * geometry.GetScale());
    if (nTop >= rectClip.bottom || nBottom <= rectClip.top)
        return;
    QPoint pointStart;
    QPoint pointFinish;
    shape.GetStartPoint(pointStart, nViewType, tOrigin, 0, false);
    shape.GetFinishPoint(pointFinish, nViewType, tOrigin, 0, false);
    const int x1 = geometry.ModelXToPixel(pointStart.x());
    const int x2 = geometry.ModelXToPixel(pointFinish.x());
    CSavedDC saved(dc);
    dc.FillSolidRect(QRect(x1, nTop - pointScroll.y(), x2 - x1, nBottom - nTop),
                     shape.GetPartColor(nViewType, 2, true));
}

void CShape::DrawMissingLinks(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const
{
    const CShape& shape = *this;
    if (shape.m_nRow < 0 || (!shape.m_bDBPreviousMissing && !shape.m_bDBNextMissing))
        return;
    const CChartGeometry geometry(shape.GetConfig(), nViewType, tOrigin, pointScroll);
    if (!geometry.IsRowInClip(shape.m_nRow, rectClip))
        return;
    const qint64 nMargin = qint64(4 * geometry.GetSecondsPerPixel());
    const QRect rect = ShapeRect(shape, geometry, 0, true);
    const int ya = rect.top();
    const auto pin = [&](int x, qint64 tReserve, bool bDown) {
        const COLORREF colour = tReserve < 0 ? g_settings.colorrefCritical : shape.GetPartColor(nViewType, 2, false);
        CSavedDC saved(dc);
        dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, colour));
        dc.SelectBrush(colour);
        dc.MoveTo(QPoint(x, ya - 8));
        dc.LineTo(QPoint(x, ya));
        const QPoint pointsDown[3] = {{x, ya - 1}, {x - 4, ya - 5}, {x + 4, ya - 5}};
        const QPoint pointsUp[3] = {{x, ya - 8}, {x - 4, ya - 4}, {x + 4, ya - 4}};
        dc.Polygon(bDown ? pointsDown : pointsUp, 3);
    };
    if (shape.m_bDBPreviousMissing && IsInClipTime(shape.m_timeStart, shape.m_timeStart, tOrigin, rectClip, nMargin))
        pin(rect.left(), shape.m_timeDBReserveBefore, true);
    if (shape.m_bDBNextMissing && IsInClipTime(shape.m_timeFinish, shape.m_timeFinish, tOrigin, rectClip, nMargin))
        pin(rect.left() + rect.width(), shape.m_timeDBReserveAfter, false);
}

void CShape::DrawMilestoneLine(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const
{
    const CShape& shape = *this;
    if (!IsMilestoneTask(shape) || nViewType == 0 || nViewType == 10 || nViewType == 11 || nViewType == 15)
        return;
    const int nRow = shape.GetVisibleRow();
    if (nRow < 0 || !IsInClipTime(shape.m_timeStart, shape.m_timeFinish, tOrigin, rectClip))
        return;
    // The line runs from the clip's top down to the diamond, so it crosses the clip wherever
    // the milestone's row lies below it.
    const CChartGeometry geometry(shape.GetConfig(), nViewType, tOrigin, pointScroll);
    const bool bVariance = IsVarianceView(nViewType);
    const QRect rect = ShapeRect(shape, geometry, bVariance ? 2 : 0, false);
    const int x = (rect.left() + rect.left() + rect.width()) / 2;
    const int yTop = rectClip.top - pointScroll.y();
    // The diamond's middle: in the variance views that of the current (lower) diamond; a
    // milestone hidden in a closed pack sits on its ancestor's row middle.
    const int yMiddle = shape.m_nRow >= 0 ? (rect.top() + rect.top() + rect.height()) / 2 : geometry.GetRowMiddle(nRow);
    const int yBottom = IsResourceView(nViewType) ? rectClip.bottom - pointScroll.y()
                                                  : yMiddle - shape.GetMilestoneSize(nViewType) + 1;
    CSavedDC saved(dc);
    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, shape.GetPartColor(nViewType, bVariance ? 9 : 0, true)));
    dc.MoveTo(QPoint(x, yTop));
    dc.LineTo(QPoint(x, yBottom));
}

void CShape::DrawMilestoneInPack(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const
{
    const CShape& shape = *this;
    if (!IsMilestoneTask(shape) || shape.m_nRow != -1 || !(nViewType == 1 || IsChartView(nViewType)))
        return;
    const CChartGeometry geometry(shape.GetConfig(), nViewType, tOrigin, pointScroll);
    const int d = shape.GetMilestoneSize(nViewType);
    const qint64 nMargin = qint64(d * geometry.GetSecondsPerPixel());
    if (!IsInClipTime(shape.m_timeStart, shape.m_timeFinish, tOrigin, rectClip, nMargin))
        return;
    int y = 0;
    if (nViewType == 1) {
        y = int(shape.GetNetworkMiddle() * geometry.GetScale() - pointScroll.y());
    } else {
        const int nRow = shape.GetVisibleRow();
        if (nRow < 0 || !geometry.IsRowInClip(nRow, rectClip))
            return;
        y = geometry.GetRowMiddle(nRow);
    }
    const int x = geometry.TimeToPixel(shape.m_timeStart);
    COLORREF colourPen = 0;
    COLORREF colourBrush = 0;
    MilestoneColours(shape, nViewType, colourPen, colourBrush);
    DrawDiamond(dc, {{x, y - d}, {x + d, y}, {x, y + d}, {x - d, y}}, colourPen, colourBrush);
}

void CShape::DrawMilestoneInCalendar(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin) const
{
    const CShape& shape = *this;
    if (!IsMilestoneTask(shape) || !(nViewType == 1 || IsChartView(nViewType)))
        return;
    const CChartGeometry geometry(shape.GetConfig(), nViewType, tOrigin, pointScroll);
    const int d = shape.GetMilestoneSize(nViewType);
    const qint64 nMargin = qint64(d * geometry.GetSecondsPerPixel());
    if (!IsInClipTime(shape.m_timeStart, shape.m_timeFinish, tOrigin, rectClip, nMargin))
        return;
    const int m = int(g_settings.Layout.nHeightCrowd * geometry.GetScale()) - 2;
    const int x = geometry.TimeToPixel(shape.m_timeStart);
    COLORREF colourPen = 0;
    COLORREF colourBrush = 0;
    MilestoneColours(shape, nViewType, colourPen, colourBrush);
    DrawDiamond(dc, {{x, m}, {x - d, m - d}, {x, m - 2 * d}, {x + d, m - d}}, colourPen, colourBrush);
}

void CTask::DrawCalendarExeptions(CDC& dc, QPoint pointScroll, const RECT& rectClip, const CConfig& config,
                                  int nViewType, bool bText, qint64 tOrigin) const
{
    CResourceReference* pReference = GetReference();
    if (m_nRow < 0 || !pReference)
        return;
    // The leading personnel decide the task's work: its teams count only without employees.
    const CResourceVirtuals& employees = m_resource.GetResourceVirtuals(typeResourceEmployee);
    const int nKind = employees.IsEmpty() ? typeResourceTeam : typeResourceEmployee;
    CMapPeriods periods;
    for (const CResourceVirtual* pVirtual : m_resource.GetResourceVirtuals(nKind)) {
        if (const CMapPeriods* pPeriods = pReference->GetCalendarExeptionPeriods(nKind, pVirtual->GetId()))
            periods.Append(*pPeriods);
    }
    periods.DrawAbsences(dc, pointScroll, rectClip, config, nViewType, bText, m_nRow, false, tOrigin);
}
