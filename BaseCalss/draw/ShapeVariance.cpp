// The variance views: the two bars of the time variance view and the value cells of the
// effort and cost variance views.
#include "BaseCalss/model/Shape.h"

#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/PeriodCost.h"
#include "BaseCalss/calendar/PeriodCosts.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/draw/ChartGeometry.h"
#include "BaseCalss/draw/SavedDC.h"
#include "BaseCalss/draw/ScaleCells.h"
#include "BaseCalss/draw/VarianceText.h"
#include "BaseCalss/model/Pack.h"
#include "foundation/DC.h"
#include "foundation/Geometry.h"
#include "foundation/NumberText.h"
#include "foundation/Settings.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace
{
// The values of the two lists over a cell: demand curves as effort in the project's effort
// unit, cost lists as the prorated cost rounded to whole units.
struct SValueLists {
    bool bCost = false;
    CResourceQuantitys curveFirst;
    CResourceQuantitys curveSecond;
    CPeriodCosts costsFirst;
    CPeriodCosts costsSecond;

    double First(const SItemValueSource& source, qint64 t, qint64 u) const
    {
        return bCost ? RoundDouble(costsFirst.GetCostInRange(t, u), 0)
                     : curveFirst.GetItemValue(source, CResourceQuantitys::displayAbsolute, t, u, -1, 0);
    }
    double Second(const SItemValueSource& source, qint64 t, qint64 u) const
    {
        return bCost ? RoundDouble(costsSecond.GetCostInRange(t, u), 0)
                     : curveSecond.GetItemValue(source, CResourceQuantitys::displayAbsolute, t, u, -1, 0);
    }
    // Widens [l, m] to the times of the non-empty lists.
    void Widen(qint64& l, qint64& m) const
    {
        const auto widenCurve = [&](const CResourceQuantitys& curve) {
            if (curve.IsEmpty())
                return;
            l = std::min(l, curve.GetFirst()->m_nTime);
            m = std::max(m, curve.GetLast()->m_nTime);
        };
        const auto widenCosts = [&](const CPeriodCosts& costs) {
            for (const CPeriodCost* pCost : costs) {
                l = std::min(l, pCost->m_tFrom);
                m = std::max(m, pCost->m_tTo);
            }
        };
        if (bCost) {
            widenCosts(costsFirst);
            widenCosts(costsSecond);
        } else {
            widenCurve(curveFirst);
            widenCurve(curveSecond);
        }
    }
};
} // namespace

void CShape::DrawVarianceBar(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin,
                             bool bBaseline) const
{
    const CShape& shape = *this;
    if (m_nRow < 0)
        return;
    const CChartGeometry geometry(GetConfig(), nViewType, tOrigin, pointScroll);
    if (SaturatedDifference(m_timeStart, tOrigin) >= rectClip.right ||
        SaturatedDifference(m_timeFinish, tOrigin) <= rectClip.left || !geometry.IsRowInClip(m_nRow, rectClip))
        return;

    const int j = bBaseline ? 0 : 1;
    RECT rectModel;
    GetRect(rectModel, nViewType, j + 1, tOrigin, false);
    const QRect rectBar = geometry.ModelToPixel(rectModel);
    int nLeft = rectBar.left();
    int nTop = rectBar.top();
    int nRight = rectBar.left() + rectBar.width();
    int nBottom = rectBar.top() + rectBar.height();
    const COLORREF colourBrush = shape.GetPartColor(nViewType, 2 * j + 8, true);

    CSavedDC saved(dc);
    dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, shape.GetPartColor(nViewType, 2 * j + 7, true)));
    if (shape.m_timeStart == shape.m_timeFinish) {
        const int d = shape.GetMilestoneSize(3);
        const int cx = (nLeft + nRight) / 2;
        const int cy = (nTop + nBottom) / 2;
        dc.SelectBrush(shape.GetPercent() == 1.0 ? g_settings.colorrefPercent : colourBrush);
        const QPoint points[4] = {{cx, cy - d}, {cx + d, cy}, {cx, cy + d}, {cx - d, cy}};
        dc.Polygon(points, 4);
        return;
    }
    if (shape.m_nPlanState == 0) {
        // Unchanged shapes: two thinner bars with a gap between them.
        if (bBaseline)
            nTop = nBottom + (nTop - nBottom) * 2 / 3;
        else
            nBottom = nTop + (nBottom - nTop) * 2 / 3;
    }
    dc.SelectBrush(colourBrush);
    dc.Rectangle(QRect(nLeft, nTop, nRight - nLeft, nBottom - nTop));
    if (shape.GetProgressTime() != shape.m_timeStart) {
        const int xProgress = geometry.TimeToPixel(shape.GetProgressTime());
        if (xProgress > nLeft + 1 && nBottom - nTop > 2)
            dc.FillSolidRect(QRect(nLeft + 1, nTop + 1, xProgress - nLeft - 1, nBottom - nTop - 2),
                             g_settings.colorrefPercent);
    }
}

void CShape::DrawVarianceValues(CDC& dc, QPoint pointScroll, const RECT& rectClip, int nViewType, qint64 tOrigin,
                                const CControlConfig& viewConfig, bool bBaseline) const
{
    const CShape& shape = *this;
    const CConfig* pConfig = shape.GetConfig();
    const CPack* pRoot = shape.GetRootPack();
    if (!pConfig || !pRoot || shape.m_nRow < 0)
        return;
    const CChartGeometry geometry(pConfig, nViewType, tOrigin, pointScroll);
    if (!geometry.IsRowInClip(shape.m_nRow, rectClip))
        return;

    SValueLists lists;
    lists.bCost = nViewType == 17;
    const int nCompleted = viewConfig.m_bAnalysisCompleted;
    if (!bBaseline && !lists.bCost) {
        shape.GetPlanQuantitys(lists.curveFirst);
        shape.GetRemainingQuantitys(lists.curveSecond, nCompleted);
    } else if (!bBaseline) {
        shape.GetPlanPeriodCosts(lists.costsFirst);
        shape.GetPeriodCosts(lists.costsSecond, nCompleted);
    } else if (!lists.bCost) {
        shape.GetRemainingQuantitys(lists.curveFirst, 0);
    } else {
        shape.GetPeriodCosts(lists.costsFirst, 0);
    }
    qint64 l = shape.m_timeStart;
    qint64 m = shape.m_timeFinish;
    lists.Widen(l, m);

    SItemValueSource source;
    pRoot->GetItemValueSource(source);
    const int nRowHeight = geometry.GetRowHeight();
    const int nTop = nRowHeight * shape.m_nRow - pointScroll.y();
    // The cells are the scale's own, so starting the walk at the visible part of [l, m]
    // gives the cells the whole walk would give there; the cells beside the pane would
    // only be clipped away.
    const qint64 tVisibleLeft = tOrigin + rectClip.left;
    const qint64 tVisibleRight = tOrigin + rectClip.right;
    const qint64 tWalkFrom = std::max(l, tVisibleLeft);
    const qint64 tWalkTo = std::min(m, tVisibleRight);
    const CScaleCells cells(*pConfig);
    qint64 t = cells.GetPrev(tWalkFrom);
    qint64 u = cells.GetNext(tWalkFrom);
    const COLORREF colourText = g_settings.Table.colorrefFontResource;
    while (t < tWalkTo) {
        const double b = lists.First(source, t, u);
        const double c = lists.Second(source, t, u);
        if (b != 0 || c != 0) {
            const COLORREF colourBack = CVarianceText::GetBackground(b, c);
            const int x1 = geometry.TimeToPixel(t);
            const int x2 = geometry.TimeToPixel(u) - 1;
            dc.FillSolidRect(QRect(x1 + 1, nTop, x2 - x1, nRowHeight - 1), colourBack);
            const RECT rectCell{x1, nTop, x2, nTop + nRowHeight};
            CCalendar::DrawCellText(dc, rectCell, rectCell, CVarianceText::Format(b, c, viewConfig.m_nAnalysisView),
                                    colourText, IsPack(), false);
        }
        const qint64 tNext = cells.GetNextEnd(u);
        if (tNext <= u)
            break;
        t = u;
        u = tNext;
    }
}
