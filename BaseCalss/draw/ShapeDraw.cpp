// The bar of a shape in the time-scaled chart panes (view types 1 to 9, 12 to 14, 16, 17):
// culling against the clip, pen and brushes, milestone diamond, Gantt-network box, task bar
// or pack polygon, work curve, progress strip and a pack's overrun. View type 0 draws the
// network box (NetworkBox.cpp).
#include "BaseCalss/model/Shape.h"

#include "BaseCalss/calendar/ResourceQuantity.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/draw/ChartGeometry.h"
#include "BaseCalss/draw/NetworkBox.h"
#include "BaseCalss/draw/RectangleFill.h"
#include "BaseCalss/draw/SavedDC.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/TypeResource.h"
#include "foundation/ColorHls.h"
#include "foundation/DC.h"
#include "foundation/Geometry.h"
#include "foundation/Settings.h"

#include <algorithm>

namespace
{
bool IsBarView(int nViewType)
{
    return (nViewType >= 1 && nViewType <= 9) || nViewType == 12 || nViewType == 13 || nViewType == 14 ||
           nViewType == 16 || nViewType == 17;
}

bool IsVarianceView(int nViewType)
{
    return nViewType == 3 || nViewType == 16 || nViewType == 17;
}

// View types whose task and pack bars this painter draws (step 8).
bool IsPlainBarView(int nViewType)
{
    return nViewType == 2 || (nViewType >= 4 && nViewType <= 9) || nViewType == 12 || nViewType == 13 ||
           nViewType == 14;
}

bool IsCritical(const CShape& shape, int nViewType)
{
    return nViewType >= 0 && nViewType < CSettings::nViewTypes && g_settings.bDrawCritical[nViewType] &&
           shape.GetBuildMark() == 4;
}

// Horizontal culling (step 2): the bar, its subtree, a milestone's diamond or an end that
// touches the clip's edge.
bool IsInClipHorizontally(const CShape& shape, const RECT& rectClip, qint64 tOrigin, double dSecondsPerPixel)
{
    const qint64 nStart = SaturatedDifference(shape.m_timeStart, tOrigin);
    const qint64 nFinish = SaturatedDifference(shape.m_timeFinish, tOrigin);
    if (nStart < rectClip.right && nFinish > rectClip.left)
        return true;
    if (nStart < rectClip.right && SaturatedDifference(shape.GetLastFinishTime(), tOrigin) > rectClip.left)
        return true;
    if (shape.IsMilestone()) {
        const double w = double(int(g_settings.Layout.nHeightCrowd * CConfig::GetDisplayScale()) / 4) * dSecondsPerPixel;
        if (double(nStart) - w < rectClip.right && rectClip.left < double(nFinish) + w)
            return true;
    }
    return nStart == rectClip.right || nFinish == rectClip.left;
}

// Vertical culling and the shown-in-view rules (step 3).
bool IsInClipVertically(const CShape& shape, const RECT* pClip, int nViewType, const CChartGeometry& geometry)
{
    if (nViewType == 1) {
        const CPack* pParent = shape.m_pParent;
        const bool bParentOpen = !pParent || pParent->IsExpanded();
        if (!bParentOpen || (shape.IsPack() && shape.IsExpanded()))
            return false;
        if (!pClip)
            return true;
        const double y0 = shape.GetNetworkMiddle();
        return !(pClip->bottom <= int(y0 - shape.GetGntV1()) || int(shape.GetGntV2() + y0) <= pClip->top);
    }
    if (shape.m_nRow == -1)
        return false;
    return !pClip || geometry.IsRowInClip(shape.m_nRow, *pClip);
}

struct SBarStyle {
    LOGPEN pen;
    COLORREF colourBrush = 0;
};

SBarStyle MakeBarStyle(const CShape& shape, int nViewType)
{
    const COLORREF colourFill = shape.GetFillColor();
    const bool bCritical = IsCritical(shape, nViewType);
    const bool bPale = IsVarianceView(nViewType) && shape.m_nPlanState == 0;
    COLORREF colourPen = colourFill;
    if (bCritical)
        colourPen = g_settings.colorrefCritical;
    else if (nViewType == 1)
        colourPen = DarkenedColor(colourFill, 20);
    else if (bPale)
        colourPen = PaleColor(colourFill);
    SBarStyle style;
    style.pen = CDC::MakeLogPen(PS_SOLID, shape.IsPack() && nViewType == 1 ? 2 : 1, colourPen);
    if (nViewType == 1)
        style.colourBrush = RGB(255, 255, 255);
    else if (bCritical)
        style.colourBrush = g_settings.colorrefCritical;
    else if (bPale)
        style.colourBrush = PaleColor(colourFill);
    else
        style.colourBrush = colourFill;
    return style;
}

void DrawMilestone(CDC& dc, const CShape& shape, int x, int y, int d, const SBarStyle& style)
{
    const QPoint arrDiamond[4] = {QPoint(x, y - d), QPoint(x + d, y), QPoint(x, y + d), QPoint(x - d, y)};
    dc.SelectBrush(style.colourBrush);
    dc.Polygon(arrDiamond, 4);
    if (shape.GetPercent() == 1.0) {
        const QPoint arrLower[3] = {QPoint(x + d, y), QPoint(x, y + d), QPoint(x - d, y)};
        dc.SelectBrush(g_settings.colorrefPercent);
        dc.Polygon(arrLower, 3);
    }
}

// The pack's bar with a downward point at each end, or just inside the ends with a fixed
// time; the points meet at the middle of a narrow pack, never crossing it.
void DrawPackPolygon(CDC& dc, const CShape& shape, int x1, int x2, int y, int nAbove, int b)
{
    const int m = x1 + (x2 - x1) / 2;
    const int yt = y - nAbove + 1;
    if (!shape.m_bFixTime) {
        const QPoint arrPoints[6] = {QPoint(x1, yt),
                                     QPoint(x2 - 1, yt),
                                     QPoint(x2 - 1, y + 2 * b - 1),
                                     QPoint(std::max(x2 - b - 1, m), y + b - 1),
                                     QPoint(std::min(x1 + b, m), y + b - 1),
                                     QPoint(x1, y + 2 * b - 1)};
        dc.Polygon(arrPoints, 6);
        return;
    }
    const QPoint arrPoints[8] = {QPoint(x1, yt),
                                 QPoint(x2 - 1, yt),
                                 QPoint(x2 - 1, y + b - 1),
                                 QPoint(std::max(x2 - b - 1, m), y + 2 * b - 1),
                                 QPoint(std::max(x2 - 2 * b - 1, m), y + b - 1),
                                 QPoint(std::min(x1 + 2 * b, m), y + b - 1),
                                 QPoint(std::min(x1 + b, m), y + 2 * b - 1),
                                 QPoint(x1, y + b - 1)};
    dc.Polygon(arrPoints, 8);
}

// Reduces a work curve to two levels: short dips and short low steps are dropped, equal
// neighbours merged, then every working step gets the value 1 and runs of work are joined.
void ReduceToWorkLevels(CResourceQuantitys& curve, qint64 nShort)
{
    CResourceQuantity* pPoint = curve.GetFirst();
    while (pPoint && pPoint->m_pNext) {
        CResourceQuantity* pNext = pPoint->m_pNext;
        const bool bLow = pPoint->m_dValue == 0 || pPoint->m_dValue < pNext->m_dValue;
        if (bLow && pNext->m_nTime - pPoint->m_nTime <= nShort && pPoint != curve.GetFirst()) {
            CResourceQuantity* pPrevious = pPoint->m_pPrev;
            curve.RemovePoint(pPoint);
            pPoint = pPrevious;
            continue;
        }
        if (pPoint->m_pPrev && pPoint->m_pPrev->m_dValue == pPoint->m_dValue) {
            CResourceQuantity* pPrevious = pPoint->m_pPrev;
            curve.RemovePoint(pPoint);
            pPoint = pPrevious;
            continue;
        }
        pPoint = pNext;
    }
    for (CResourceQuantity* p = curve.GetFirst(); p; p = p->m_pNext) {
        if (p->m_dValue > 0)
            p->m_dValue = 1;
    }
    for (CResourceQuantity* p = curve.GetFirst(); p;) {
        CResourceQuantity* pNext = p->m_pNext;
        if (p->m_pPrev && p->m_pPrev->m_dValue == p->m_dValue && p->m_dValue > 0)
            curve.RemovePoint(p);
        p = pNext;
    }
}

// The task's work or demand curve as filled bands inside the bar (step 9).
void DrawWorkCurve(CDC& dc, const CShape& shape, const CChartGeometry& geometry, const RECT* pClip,
                   CResourceFilter* pFilter, int nTop, int nBottom)
{
    const int nViewType = geometry.GetViewType();
    const CConfig* pConfig = shape.GetConfig();
    const int nLevel = pConfig ? pConfig->GetScalePosTime() : 10;
    if (shape.IsPack() || nLevel < 7)
        return;
    CResourceQuantitys curve;
    int nPart = 2;
    bool bDemandView = nViewType == 1 || nViewType == 2 || nViewType == 4 || nViewType == 5 || nViewType == 6 ||
                       nViewType == 12 || nViewType == 13 || nViewType == 14;
    bool bFilterSelects = false;
    if (pFilter) {
        for (int nKind = 0; nKind <= 5; ++nKind)
            bFilterSelects = bFilterSelects || pFilter->HasSelection(nKind);
    }
    bool bHasResource = false;
    for (int nKind = 0; nKind <= 5; ++nKind)
        bHasResource = bHasResource || !shape.IsResourceTypeEmpty(nKind);
    if (bFilterSelects && bDemandView) {
        shape.GetQuantitys(curve, pFilter, nullptr, 1.0, 1);
        if (curve.IsEmpty()) {
            // Asked again from the roles; the filter's two view values are set back to what
            // they were (2 and 5 after a reset).
            const int nLabour = pFilter->m_typeLabourLevel;
            const int nMachine = pFilter->m_typeMachineLevel;
            pFilter->m_typeLabourLevel = typeResourceEmployeeRole;
            pFilter->m_typeMachineLevel = typeResourceMachineRole;
            shape.GetQuantitys(curve, pFilter, nullptr, 1.0, 1);
            pFilter->m_typeLabourLevel = nLabour;
            pFilter->m_typeMachineLevel = nMachine;
        }
    } else if (bHasResource) {
        shape.GetWorkQuantitys(curve, shape.m_timeStart, shape.m_timeFinish);
    } else if (g_settings.bDrawShapeWorkTime) {
        shape.GetWorkQuantitys(curve, shape.m_timeStart, shape.m_timeFinish);
        nPart = 3;
    } else {
        return;
    }
    if (curve.IsEmpty())
        return;
    ReduceToWorkLevels(curve, qint64(2 * geometry.GetSecondsPerPixel()));
    const COLORREF colour = shape.GetPartColor(nViewType, nPart, true);
    const qint64 tOrigin = geometry.GetTimeOrigin();
    for (const CResourceQuantity* p = curve.GetFirst(); p && p->m_pNext; p = p->m_pNext) {
        if (p->m_dValue <= 0)
            continue;
        const qint64 nFrom = SaturatedDifference(p->m_nTime, tOrigin);
        const qint64 nTo = SaturatedDifference(p->m_pNext->m_nTime, tOrigin);
        if (pClip && (nFrom >= pClip->right || nTo <= pClip->left))
            continue;
        const int x1 = geometry.ModelXToPixel(nFrom);
        const int x2 = geometry.ModelXToPixel(nTo) + 1;
        dc.FillSolidRect(CChartGeometry::MakeRect(x1, nTop, x2, nBottom), colour);
    }
}
} // namespace

void CShape::Draw(CDC& dc, QPoint pointScroll, const RECT* pClip, int nViewType, qint64 tOrigin,
                  CResourceFilter* pFilter) const
{
    if (nViewType == 0) {
        DrawNetworkBox(*this, dc, pointScroll, pClip);
        return;
    }
    if (!IsBarView(nViewType))
        return;
    const CChartGeometry geometry(GetConfig(), nViewType, tOrigin, pointScroll);
    if (pClip && !IsInClipHorizontally(*this, *pClip, tOrigin, geometry.GetSecondsPerPixel()))
        return;
    if (!IsInClipVertically(*this, pClip, nViewType, geometry))
        return;

    const CSavedDC saved(dc);
    const SBarStyle style = MakeBarStyle(*this, nViewType);
    const int nPenWidth = style.pen.lopnWidth.x;
    dc.SelectPen(style.pen);

    const double s = geometry.GetScale();
    const int x1 = geometry.TimeToPixel(m_timeStart);
    const int x2 = geometry.TimeToPixel(m_timeFinish) + 1;
    const int x3 = geometry.TimeToPixel(GetLastFinishTime()) + 1;
    int y = 0;
    int nAbove = 0;
    int nBelow = 0;
    if (nViewType == 1) {
        y = int(GetNetworkMiddle() * s - pointScroll.y());
        nAbove = int(GetGntV1() * s);
        nBelow = int(GetGntV2() * s);
    } else {
        y = geometry.GetRowMiddle(m_nRow);
        const int q = std::max(int(g_settings.Layout.nHeightItem * s),
                               int(-g_settings.Table.logfontList.lfHeight * s) + 2) /
                      4;
        nAbove = q;
        nBelow = q;
    }
    if (IsPack())
        --nBelow;

    if (IsMilestone()) {
        DrawMilestone(dc, *this, x1, y, GetMilestoneSize(nViewType), style);
        return;
    }
    if (nViewType == 1) {
        const QRect rectBox = CChartGeometry::MakeRect(x1 + nPenWidth - 1, y - nAbove, x2, y + nBelow).adjusted(1, 1, -1, -1);
        dc.FillSolidRect(rectBox, RGB(255, 255, 255));
        dc.MoveTo(QPoint(x1, y));
        dc.LineTo(QPoint(x2 - 1, y));
        if (s > 0.2 && x1 < 32767) {
            dc.SelectFont(GetLogfontIn());
            dc.SetTextColor(GetColorrefFontIn());
            dc.SetBkMode(TRANSPARENT);
            QRect rectText = CChartGeometry::MakeRect(x1 + 2, y - nAbove, x2 - 1, y);
            dc.DrawText(GetNumberName(), rectText, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
    } else if (IsPlainBarView(nViewType)) {
        dc.SelectBrush(style.colourBrush);
        if (IsPack())
            DrawPackPolygon(dc, *this, x1, x2, y, nAbove, nBelow);
        else
            CRectangleFill::Paint(dc, CChartGeometry::MakeRect(x1, y - nAbove, x2, y + nBelow), style.colourBrush);
    }
    DrawWorkCurve(dc, *this, geometry, pClip, pFilter, nViewType == 1 ? y + 1 : y - nAbove, y + nBelow);

    const qint64 tProgress = GetProgressTime();
    if (m_timeStart != tProgress) {
        const int xProgress = geometry.TimeToPixel(tProgress);
        const int xFrom = x1 + nPenWidth - 1;
        const QRect rectProgress = nViewType == 1
                                       ? CChartGeometry::MakeRect(xFrom, y, xProgress, y + nBelow)
                                       : CChartGeometry::MakeRect(xFrom, y - nAbove / 3, xProgress, y + nAbove / 3);
        if (xProgress > xFrom && !rectProgress.isEmpty())
            dc.FillSolidRect(rectProgress, g_settings.colorrefPercent);
    }
    if (nViewType == 1 && (!IsPack() || !IsExpanded())) {
        dc.SelectNullBrush();
        dc.Rectangle(CChartGeometry::MakeRect(x1, y - nAbove, x2, y + nBelow));
    }
    if (x3 != x2) {
        dc.SelectPen(g_settings.logpenDeadlines);
        dc.MoveTo(QPoint(x3 - 1, y - 3));
        dc.LineTo(QPoint(x2, y - 3));
        dc.MoveTo(QPoint(x3 - 1, y - nAbove - 1));
        dc.LineTo(QPoint(x3 - 1, y + nBelow - 2));
    }
}
