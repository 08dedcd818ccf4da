#include "views/TimeScaleMarks.h"

#include "BaseCalss/document/TimeLine.h"
#include "BaseCalss/model/Task.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"

#include <cstdlib>

int GetScaleRowHeight()
{
    return int(g_settings.Editor.dScaleStep * g_settings.dDpiFactor * g_settings.Layout.nHeightCrowd);
}

quint32 GetTimeLineColour(int nKind)
{
    switch (nKind) {
    case CTimeLine::nKindControl:
        return g_settings.Calendar.logpenControlTime.lopnColor;
    case CTimeLine::nKindStart:
        return g_settings.Calendar.logpenStartTime.lopnColor;
    case CTimeLine::nKindSnippetStart:
    case CTimeLine::nKindSnippetFinish:
        return g_settings.Calendar.logpenPeriodTime.lopnColor;
    default:
        return g_settings.Calendar.logpenFinishTime.lopnColor;
    }
}

void GetTimeLineHeadPoints(int nKind, int x, int R, QPoint arrPoints[4])
{
    const int q = R / 4;
    const int b = R - 2;
    switch (nKind) {
    case CTimeLine::nKindControl: {
        const int nTop = int(b - 1.5 * q - 1);
        arrPoints[0] = QPoint(x, b);
        arrPoints[1] = QPoint(x - q, nTop);
        arrPoints[2] = QPoint(x + q, nTop);
        arrPoints[3] = QPoint(x, b);
        break;
    }
    case CTimeLine::nKindSnippetStart:
        arrPoints[0] = QPoint(x, R - 3);
        arrPoints[1] = QPoint(x, b - 2 * q - 1);
        arrPoints[2] = QPoint(x + q, b - 2 * q - 1);
        arrPoints[3] = QPoint(x, b);
        break;
    case CTimeLine::nKindSnippetFinish:
        arrPoints[0] = QPoint(x, R - 3);
        arrPoints[1] = QPoint(x - q, b - 2 * q - 1);
        arrPoints[2] = QPoint(x, b - 2 * q - 1);
        arrPoints[3] = QPoint(x, b);
        break;
    default:
        arrPoints[0] = QPoint(x, b);
        arrPoints[1] = QPoint(x - q, b - q);
        arrPoints[2] = QPoint(x + q, b - q);
        arrPoints[3] = QPoint(x, b);
        break;
    }
}

void DrawTimeLineHead(CDC& dc, const CTimeLine& line, int x, int R)
{
    QPoint arrPoints[4];
    GetTimeLineHeadPoints(line.m_nKind, x, R, arrPoints);
    const COLORREF colour = GetTimeLineColour(line.m_nKind);
    const LOGPEN penOld = dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, colour));
    const qint64 nBrushOld = dc.SelectBrush(colour);
    dc.Polygon(arrPoints, 4);
    if (nBrushOld < 0)
        dc.SelectNullBrush();
    else
        dc.SelectBrush(COLORREF(nBrushOld));
    dc.SelectPen(penOld);
}

SHeadArea GetTimeLineHeadArea(int x, int R)
{
    return SHeadArea{x - R / 4 - 1, 1, x + R / 4 + 1, R - 1};
}

bool HitTestTimeLineHead(const CTimeLine& line, qint64 tPointer, int y, int R, double s)
{
    if (y <= R - line.m_nSize - 1 || y >= R - 1)
        return false;
    const double dReach = double(R / 4) * s;
    return std::abs(double(line.m_time - tPointer)) < dReach;
}

bool IsCalendarMilestoneKind(int nViewType)
{
    return (nViewType >= 1 && nViewType <= 9) || nViewType == 12 || nViewType == 13 || nViewType == 16 ||
           nViewType == 17;
}

bool HasCalendarMilestone(const CTask& task, int nViewType)
{
    return IsCalendarMilestoneKind(nViewType) && task.GetStartTime() == task.GetFinishTime();
}

int GetCalendarMilestoneSize(int R)
{
    return qMax(2, R / 4);
}

void DrawCalendarMilestone(CDC& dc, const CTask& task, int x, int R, int nViewType)
{
    if (!HasCalendarMilestone(task, nViewType))
        return;
    const int s = GetCalendarMilestoneSize(R);
    const int nBottom = R - 2;
    const QPoint arrPoints[4] = {QPoint(x, nBottom), QPoint(x - s, nBottom - s), QPoint(x, nBottom - 2 * s),
                                 QPoint(x + s, nBottom - s)};
    const COLORREF colourFill = task.GetPartColor(nViewType, 1, true);
    const COLORREF colourLine = task.GetPartColor(nViewType, 2, true);
    const LOGPEN penOld = dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, colourLine));
    const qint64 nBrushOld = dc.SelectBrush(colourFill);
    dc.Polygon(arrPoints, 4);
    if (nBrushOld < 0)
        dc.SelectNullBrush();
    else
        dc.SelectBrush(COLORREF(nBrushOld));
    dc.SelectPen(penOld);
}

bool HitTestCalendarMilestone(const CTask& task, qint64 tPointer, int y, int R, double s, int nViewType)
{
    if (!HasCalendarMilestone(task, nViewType))
        return false;
    if (y <= R - R / 2 - 1 || y >= R - 1)
        return false;
    return std::abs(double(task.GetStartTime() - tPointer)) < double(R / 2) * s;
}
