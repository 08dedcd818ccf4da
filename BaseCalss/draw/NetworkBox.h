#pragma once

#include "foundation/WinRecords.h"

#include <QImage>
#include <QPoint>

class CDC;
class CShape;

// The network box of a shape in the PERT network (view type 0): a rectangle at the box
// centre (m_pointPert scaled by the display scale, less the scroll) with the number and name
// in the upper part and start and finish (time of day, date) in the two lower halves. Drawn
// only when the centre lies inside the clip (network units); the context's state is
// restored at the end.
void DrawNetworkBox(const CShape& shape, CDC& dc, QPoint pointScroll, const RECT* pClip);

// The lines that fit a rectangle of nWidth x nHeight pixels for a text, each taken with the
// line breaker at the context's font; the last one ends in "..." when text remains. nLine is
// the line height the lines are stacked by.
QStringList LayoutBoxLines(CDC& dc, const QString& strText, int nWidth, int nHeight, int nLine);

// The 16 x 16 images of the corridor caption, side by side: 0 a closed pack, 1 an open one.
// The application sets them at start-up from its image resource; without them the caption
// has no icon.
extern QImage g_imageCorridorIcons;
