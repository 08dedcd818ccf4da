#pragma once

// The vertical line of a time marker over a pane, with the pen of its kind (1 control time,
// 2 project start, 4 and 5 period start and finish, others the project finish pen of the
// calendar settings), drawn only when the marker's time lies in the visible range
// [tFrom, tTo] (relative to the time origin).
#include <QPoint>
#include <QtGlobal>

class CDC;
class CTimeLine;

void DrawTimeLine(CDC& dc, const CTimeLine& marker, const QPoint& pointScroll, qint64 tFrom, qint64 tTo, qint64 tOrigin,
                  double dSecondsPerPixel, int nHeight);
