#include "foundation/ShadedLine.h"

#include "foundation/DC.h"

#include <QPoint>

#include <algorithm>
#include <climits>

void DrawShadedLine(CDC& dc, QPoint from, QPoint to, COLORREF colour, bool bShaded)
{
    COLORREF colourLight = 0;
    COLORREF colourMiddle = 0;
    ShadedLineColors(colour, colourLight, colourMiddle);
    const auto stroke = [&](int nWidth, COLORREF colourPen) {
        const LOGPEN previous = dc.SelectPen(CDC::MakeLogPen(PS_SOLID, nWidth, colourPen));
        dc.MoveTo(from);
        dc.LineTo(to);
        dc.SelectPen(previous);
    };
    if (bShaded) {
        stroke(3, colourLight);
        stroke(2, colourMiddle);
        stroke(1, colour);
    } else {
        stroke(2, colour);
    }
}

void FillQuadGradient(CDC& dc, const QPoint corners[4])
{
    int nTop = INT_MAX;
    int nBottom = INT_MIN;
    for (int i = 0; i < 4; ++i) {
        nTop = std::min(nTop, corners[i].y());
        nBottom = std::max(nBottom, corners[i].y());
    }
    const int nHeight = nBottom - nTop;
    if (nHeight <= 0)
        return;
    const double dStep = 179.0 / nHeight;
    const LOGPEN previous = dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, 0));
    for (int y = nTop; y < nBottom; ++y) {
        int nLeft = INT_MAX;
        int nRight = INT_MIN;
        for (int i = 0; i < 4; ++i) {
            const QPoint& a = corners[i];
            const QPoint& b = corners[(i + 1) % 4];
            if (a.y() == b.y() || y < std::min(a.y(), b.y()) || y > std::max(a.y(), b.y()))
                continue;
            const int x = a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
            nLeft = std::min(nLeft, x);
            nRight = std::max(nRight, x);
        }
        if (nLeft == INT_MAX)
            continue;
        nRight = std::max(nRight, 0);
        if (nLeft >= nRight)
            continue;
        const quint8 nChannel = quint8(std::clamp(179.0 - dStep * (y - nTop), 0.0, 255.0));
        dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, RGB(255, nChannel, nChannel)));
        dc.MoveTo(QPoint(nLeft, y));
        dc.LineTo(QPoint(nRight, y));
    }
    dc.SelectPen(previous);
}
