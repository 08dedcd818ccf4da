#pragma once

// The marks the timescale draws into its top scale row and the hit tests on them:
// - the head of a time line: a filled four-point polygon in the colour of its kind's pen
//   (a triangle pointing down for the status date and the project start and finish, a
//   flag right or left of the line for the period start and finish);
// - the mark of a milestone (a task whose start equals its finish): a diamond whose lower
//   tip sits two pixels above the top row's bottom.
// R is the scale-row height in pixels, s the seconds per pixel; times are model times and
// x the pixel of the mark's time.
#include <QPoint>
#include <QtGlobal>

class CDC;
class CTask;
class CTimeLine;

// Height of one scale row: Editor.dScaleStep x DPI factor x Layout.nHeightCrowd.
int GetScaleRowHeight();

// The colour of a time line's kind (its pen setting).
quint32 GetTimeLineColour(int nKind);

// The head's four points at pixel x (the polygon closes on its first point).
void GetTimeLineHeadPoints(int nKind, int x, int R, QPoint arrPoints[4]);
// Draws the head with a solid pen of width 1 and a solid brush of the kind's colour; the
// context's pen and brush are restored.
void DrawTimeLineHead(CDC& dc, const CTimeLine& line, int x, int R);
// The area a head covers, for invalidating it: x - R/4 - 1 to x + R/4 + 1, y 1 to R - 1.
struct SHeadArea {
    int nLeft;
    int nTop;
    int nRight;
    int nBottom;
};
SHeadArea GetTimeLineHeadArea(int x, int R);
// Whether a pointer at time tPointer and client y is on the head: y strictly between
// R - head height - 1 and R - 1, and the line's time strictly within (R / 4) x s of tPointer.
bool HitTestTimeLineHead(const CTimeLine& line, qint64 tPointer, int y, int R, double s);

// Milestone marks of the timescale, in view types 1-9, 12, 13, 16 and 17.
bool IsCalendarMilestoneKind(int nViewType);
// Whether the task is a milestone that has a mark in the view type.
bool HasCalendarMilestone(const CTask& task, int nViewType);
// Half size of the diamond: a quarter of the row height, at least 2 pixels.
int GetCalendarMilestoneSize(int R);
// Draws the diamond at pixel x: lower tip at R - 2, upper tip 2 x size higher, outline in
// the task's part colour, fill white in view type 1, else the critical colour for a
// critical task when the view draws the critical path, else the task's fill colour.
void DrawCalendarMilestone(CDC& dc, const CTask& task, int x, int R, int nViewType);
// Whether the pointer (time, client y) hits the mark: the task's time strictly within
// (R / 2) x s of the pointer's time, y strictly between R - R/2 - 1 and R - 1.
bool HitTestCalendarMilestone(const CTask& task, qint64 tPointer, int y, int R, double s, int nViewType);
