#pragma once

#include <QRect>
#include <QSize>

// Where a bar label of the Gantt chart and the resource tables goes: position 0 left above,
// 1 left below, 2 right above, 3 right below, 4 inside at the start, 5 left centred and 6
// right centred; and how tall its font may be. Pixels; rectangles have right and bottom
// outside. Stateless.
class CLabelLayout
{
public:
    // The rectangle of a label of the position for a text of the size, beside a bar from
    // x1 to x2 whose label band is [nTop, nBottom) (the row band and one pixel more); d is
    // the milestone half-size (0 for other shapes): positions 0 and 1 move left by it, 2 and
    // 3 right.
    static QRect GetLabelRect(int nPosition, QSize sizeText, int x1, int x2, int nTop, int nBottom, int d);
    // The font height of a position for the Gantt row height g: a font taller than m (g for
    // positions 5 and 6, g / 2 for the others) becomes -(m + 1).
    static int LimitFontHeight(int nPosition, int lfHeight, int g);
    // Left labels (0, 1, 5) stand before the bar, right labels (2, 3, 6) after it.
    static bool IsLeftPosition(int nPosition) { return nPosition == 0 || nPosition == 1 || nPosition == 5; }
};
