// The calendar layers behind the bars of the time-scaled panes: shading of non-working days
// and of the step that holds the current time, grid lines at the scale steps, row-wise
// shading of times outside a task's availability and the absence days of its resources.
#include "BaseCalss/calendar/Calendar.h"

#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/config/ControlConfig.h"
#include "BaseCalss/document/ProgramState.h"
#include "BaseCalss/draw/ChartGeometry.h"
#include "BaseCalss/draw/CycleDraw.h"
#include "BaseCalss/draw/RepeatedLine.h"
#include "BaseCalss/draw/SavedDC.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "foundation/CivilTime.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"
#include "foundation/TextSplit.h"

#include <algorithm>

namespace
{
constexpr qint64 nSecondsPerDay = 86400;
// Time-scale positions 0 to 6 have steps of a day and longer: no day-by-day shading there.
constexpr int nLastCoarsePosition = 6;

qint64 DayOf(qint64 t)
{
    return t - FloorMod(t, nSecondsPerDay);
}

bool IsRowView(int nViewType)
{
    return (nViewType >= 2 && nViewType <= 9) || nViewType == 12 || nViewType == 13 || nViewType == 16 ||
           nViewType == 17;
}

// Calls fn(step start, step end) for the steps of the finest header row across the clip:
// from the step that starts left of the pane (one further back when its boundary is
// visible) to one step length past the clip's right time. Steps ending left of the pane
// are skipped.
template <class Fn>
void ForEachStep(const CConfig& config, const CChartGeometry& geometry, const RECT& rectClip, Fn fn)
{
    const qint64 tOrigin = geometry.GetTimeOrigin();
    const qint64 tLeft = tOrigin + rectClip.left;
    const qint64 tRight = tOrigin + rectClip.right;
    const qint64 nStep = CConfig::GetScaleStep(config.m_nScaleRows - 1, config.GetScalePosTime());
    qint64 t = config.GetPrevScaleTime(tLeft, -1);
    if (geometry.TimeToPixel(t) >= 0)
        t = config.GetPrevScaleTime(t - 1, -1);
    const qint64 tStop = tRight + nStep;
    while (t <= tStop) {
        const qint64 tNext = config.GetNextScaleTime(t + 1, -1);
        if (tNext <= t)
            break;
        if (geometry.TimeToPixel(tNext) >= 0)
            fn(t, tNext);
        t = tNext;
    }
}

void FillBand(CDC& dc, int x1, int x2, int nTop, int nBottom, COLORREF colour)
{
    if (nBottom <= nTop)
        return;
    dc.FillSolidRect(QRect(x1, nTop, std::max(1, x2 - x1), nBottom - nTop), colour);
}
} // namespace

qint64 CCalendar::GetNow()
{
    return GetNowModelTime();
}

void CCalendar::DrawNonWorkingTime(CDC& dc, QPoint pointScroll, const RECT& rectClip, const CConfig& config,
                                          const CControlConfig* pViewConfig, int nViewType, int nRows, qint64 tOrigin,
                                          const CCalendar* pCalendar, bool bShade, qint64 tNow)
{
    CSavedDC saved(dc);
    const CChartGeometry geometry(&config, nViewType, tOrigin, pointScroll);
    LOGPEN pen = g_settings.Calendar.logpenNet;
    pen.lopnWidth.x = 1;
    dc.SelectPen(pen);
    dc.SetBkMode(TRANSPARENT);

    const bool bScaled = nViewType == 0 || nViewType == 1 || nViewType == 11;
    const double s = bScaled ? geometry.GetScale() : 1.0;
    const int nTop = int(rectClip.top * s) - pointScroll.y();
    int nBottom = int(rectClip.bottom * s) - pointScroll.y();
    if (dc.IsPrinting() && pViewConfig && pViewConfig->m_typeControlAdd == CControlConfig::nViewTypeNone &&
        IsRowView(nViewType))
        nBottom = std::min(nBottom, nRows * geometry.GetRowHeight() - pointScroll.y() - 1);

    if (bShade) {
        if (tNow == tNowFromClock)
            tNow = GetNow();
        ForEachStep(config, geometry, rectClip, [&](qint64 tStart, qint64 tEnd) {
            if (g_settings.Calendar.bDrawWeekend)
                DrawWeekends(dc, pointScroll, config, pCalendar, g_settings.Calendar.colorrefWeekend, nTop, nBottom,
                             tStart, tEnd, tOrigin);
            if (g_settings.bDrawNowTime)
                DrawNow(dc, pointScroll, config, pCalendar, g_settings.Calendar.colorrefNow, nTop, nBottom, tStart,
                        tEnd, tOrigin, tNow);
        });
    }
    // Every step's line runs from nTop to nBottom: one line moved along x.
    CRepeatedLine line(dc, QPoint(0, nTop), QPoint(0, nBottom), true);
    ForEachStep(config, geometry, rectClip, [&](qint64 tStart, qint64 tEnd) {
        const int xStart = geometry.TimeToPixel(tStart);
        const int x = geometry.TimeToPixel(tEnd);
        // A print preview shrinks the page: steps narrower on the device than in logical
        // units would merge into a grey area, so their lines are left out.
        if (dc.IsPrinting() && dc.LPtoDP(QRect(xStart, 0, x - xStart, 1)).width() < x - xStart)
            return;
        line.Paint(x);
    });
}

void CCalendar::DrawWeekends(CDC& dc, QPoint pointScroll, const CConfig& config, const CCalendar* pCalendar,
                                    COLORREF colour, int nBandTop, int nBandBottom, qint64 tStepStart,
                                    qint64 tStepEnd, qint64 tOrigin)
{
    if (!pCalendar || config.GetScalePosTime() <= nLastCoarsePosition)
        return;
    const CChartGeometry geometry(&config, 2, tOrigin, pointScroll);
    if (tStepEnd - tStepStart > nSecondsPerDay - 1) {
        for (qint64 tDay = DayOf(tStepStart); tDay < tStepEnd; tDay += nSecondsPerDay) {
            if (!pCalendar->GetDayPeriods(tDay).IsEmpty())
                continue;
            const int x1 = geometry.TimeToPixel(tDay) + (tDay == tStepStart ? 1 : 0);
            FillBand(dc, x1, geometry.TimeToPixel(tDay + nSecondsPerDay), nBandTop, nBandBottom, colour);
        }
        return;
    }
    const qint64 tDay = DayOf(tStepStart);
    if (!pCalendar->GetDayPeriods(tDay).IsEmpty())
        return;
    const int x1 = geometry.TimeToPixel(tStepStart) + (tStepStart == tDay ? 1 : 0);
    FillBand(dc, x1, geometry.TimeToPixel(tStepEnd), nBandTop, nBandBottom, colour);
}

void CCalendar::DrawNow(CDC& dc, QPoint pointScroll, const CConfig& config, const CCalendar* pCalendar,
                               COLORREF colour, int nBandTop, int nBandBottom, qint64 tStepStart, qint64 tStepEnd,
                               qint64 tOrigin, qint64 tNow)
{
    if (tNow == tNowFromClock)
        tNow = GetNow();
    if (tNow < tStepStart || tNow >= tStepEnd)
        return;
    const CChartGeometry geometry(&config, 2, tOrigin, pointScroll);
    FillBand(dc, geometry.TimeToPixel(tStepStart) + 1, geometry.TimeToPixel(tStepEnd), nBandTop, nBandBottom, colour);
    if (config.GetScalePosTime() > nLastCoarsePosition)
        DrawWeekends(dc, pointScroll, config, pCalendar, LowerLuminance(colour, 20), nBandTop, nBandBottom, tStepStart,
                     tStepEnd, tOrigin);
}

void CCalendar::DrawStopTime(CDC& dc, QPoint pointScroll, const RECT& rectClip, const CConfig& config,
                                    int nViewType, int nRow, qint64 tFirstAvailable, qint64 tLastAvailable,
                                    bool bDarken, qint64 tOrigin)
{
    if (nRow < 0)
        return;
    const CChartGeometry geometry(&config, nViewType, tOrigin, pointScroll);
    if (!geometry.IsRowInClip(nRow, rectClip))
        return;
    const int nTop = geometry.GetRowTop(nRow) - pointScroll.y();
    const int nBottom = nTop + geometry.GetRowHeight() - 1;
    const COLORREF colour =
        bDarken ? LowerLuminance(g_settings.Calendar.colorrefStop, 20) : g_settings.Calendar.colorrefStop;
    ForEachStep(config, geometry, rectClip, [&](qint64 tStart, qint64 tEnd) {
        if (tFirstAvailable > tStart) {
            const int x1 = geometry.TimeToPixel(tStart) + 1;
            const int x2 = geometry.TimeToPixel(std::min(tFirstAvailable, tEnd));
            if (x2 > x1)
                FillBand(dc, x1, x2, nTop, nBottom, colour);
        }
        if (tLastAvailable < tEnd) {
            const int x1 = geometry.TimeToPixel(std::max(tLastAvailable, tStart)) + 1;
            const int x2 = geometry.TimeToPixel(tEnd);
            if (x2 > x1)
                FillBand(dc, x1, x2, nTop, nBottom, colour);
        }
    });
}

void CMapPeriods::DrawAbsences(CDC& dc, QPoint pointScroll, const RECT& rectClip, const CConfig& config,
                               int nViewType, bool bText, int nRow, bool bDarken, qint64 tOrigin) const
{
    if (nRow < 0)
        return;
    const CChartGeometry geometry(&config, nViewType, tOrigin, pointScroll);
    if (!geometry.IsRowInClip(nRow, rectClip))
        return;
    const int nTop = geometry.GetRowTop(nRow) - pointScroll.y();
    const int nBottom = nTop + geometry.GetRowHeight() - 1;
    const COLORREF colour =
        bDarken ? LowerLuminance(g_settings.Calendar.colorrefHoliday, 20) : g_settings.Calendar.colorrefHoliday;
    const bool bNames = bText && config.GetScalePosTime() >= 10;

    CSavedDC saved(dc);
    LOGFONTW font = g_settings.Table.logfontResource;
    font.lfHeight = int(double(font.lfHeight) * geometry.GetScale());
    dc.SelectFont(font);
    dc.SetTextColor(g_settings.Table.colorrefFontResource);
    dc.SetBkMode(TRANSPARENT);
    const auto measure = [&dc](const QString& strText) { return dc.GetTextExtent(strText).width(); };

    ForEachStep(config, geometry, rectClip, [&](qint64 tStart, qint64 tEnd) {
        const bool bWholeDays = tEnd - tStart >= nSecondsPerDay;
        for (qint64 tDay = DayOf(tStart); tDay < tEnd; tDay += nSecondsPerDay) {
            const CPeriods* pPeriods = GetDay(tDay);
            if (!pPeriods || !pPeriods->IsEmpty())
                continue;
            const int x1 = geometry.TimeToPixel(bWholeDays ? tDay : tStart);
            const int x2 = geometry.TimeToPixel(bWholeDays ? tDay + nSecondsPerDay : tEnd);
            QRect rect(x1, nTop, std::max(1, x2 - x1), nBottom - nTop);
            FillBand(dc, x1, x2, nTop, nBottom, colour);
            if (!bNames || pPeriods->m_strName.isEmpty())
                continue;
            int nPosition = 0;
            const QString strShown = EllipsizeTextToWidth(pPeriods->m_strName, nPosition, rect.width(), true, measure);
            dc.DrawText(strShown, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    });
}

COLORREF GetCycleColour(CResourceReference& pool, int nCalendarId)
{
    const CXmlNode calendar = pool.GetNodeCalendar(nCalendarId);
    return calendar.IsNull() ? COLORREF(0xFFFFFF)
                             : COLORREF(CResourceReference::GetNodeRgbColor(calendar) & 0xFFFFFF);
}

void CMapPeriods::DrawCycles(CDC& dc, QPoint pointScroll, const RECT& rectClip, const CConfig& config, int nViewType,
                             CResourceReference& pool, int nRow, bool bDarken, qint64 tOrigin) const
{
    if (nRow < 0)
        return;
    const CChartGeometry geometry(&config, nViewType, tOrigin, pointScroll);
    if (!geometry.IsRowInClip(nRow, rectClip))
        return;
    const int nTop = geometry.GetRowTop(nRow) - pointScroll.y();
    const int nBottom = nTop + geometry.GetRowHeight();
    CSavedDC saved(dc);
    dc.SetBkMode(TRANSPARENT);
    // Per step only its first day with a cycle is painted, across the row's whole band.
    ForEachStep(config, geometry, rectClip, [&](qint64 tStart, qint64 tEnd) {
        for (qint64 tDay = DayOf(tStart); tDay < tEnd; tDay += nSecondsPerDay) {
            const CPeriods* pPeriods = GetDay(tDay);
            if (!pPeriods)
                continue;
            const COLORREF base = GetCycleColour(pool, pPeriods->m_strName.toInt());
            const bool bWholeDays = tEnd - tStart >= nSecondsPerDay;
            const int x1 = geometry.TimeToPixel(bWholeDays ? tDay : tStart) + (tDay == tStart ? 1 : 0);
            const int x2 = geometry.TimeToPixel(bWholeDays ? tDay + nSecondsPerDay : tEnd);
            FillBand(dc, x1, x2, nTop, nBottom, bDarken ? LowerLuminance(base, 20) : base);
            return;
        }
    });
}
