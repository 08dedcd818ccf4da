#include "foundation/Geometry.h"

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <limits>

namespace
{
enum EOutcode { Left = 8, Right = 4, Top = 2, Bottom = 1 };

int Outcode(const QRect& rect, const QPoint& pt)
{
    int nCode = 0;
    if (pt.x() < rect.left())
        nCode |= Left;
    else if (pt.x() > rect.right())
        nCode |= Right;
    if (pt.y() < rect.top())
        nCode |= Top;
    else if (pt.y() > rect.bottom())
        nCode |= Bottom;
    return nCode;
}

// Moves pt onto the first border its outcode names, along the line through start and end.
void MoveOntoBorder(const QRect& rect, int nCode, QPoint& pt, const QPoint& start, const QPoint& end)
{
    const double dx = double(end.x()) - start.x();
    const double dy = double(end.y()) - start.y();
    if (nCode & (Left | Right)) {
        const int nBorder = (nCode & Left) ? rect.left() : rect.right();
        pt.setY(int(pt.y() + (nBorder - pt.x()) * dy / dx));
        pt.setX(nBorder);
    } else {
        const int nBorder = (nCode & Top) ? rect.top() : rect.bottom();
        pt.setX(int(pt.x() + (nBorder - pt.y()) * dx / dy));
        pt.setY(nBorder);
    }
}

bool WithinRange(int nValue, int nBound1, int nBound2)
{
    return nValue >= std::min(nBound1, nBound2) && nValue <= std::max(nBound1, nBound2);
}
} // namespace

bool ClipLineToRect(const QRect& rect, QPoint& start, QPoint& end)
{
    int nCodeStart = Outcode(rect, start);
    int nCodeEnd = Outcode(rect, end);
    // Every round puts one end onto a border and clears that code bit for good, so the loop
    // ends after at most four rounds.
    while (nCodeStart != 0 || nCodeEnd != 0) {
        if (nCodeStart & nCodeEnd)
            return false;
        const QPoint ptStart = start;
        const QPoint ptEnd = end;
        if (nCodeStart != 0) {
            MoveOntoBorder(rect, nCodeStart, start, ptStart, ptEnd);
            nCodeStart = Outcode(rect, start);
        } else {
            MoveOntoBorder(rect, nCodeEnd, end, ptStart, ptEnd);
            nCodeEnd = Outcode(rect, end);
        }
    }
    return true;
}

bool SegmentsIntersect(const QPoint& a1, const QPoint& a2, const QPoint& b1, const QPoint& b2)
{
    if (a1 == a2 || b1 == b2)
        return false;
    // Each line as A*x + B*y + C = 0.
    const double dA1 = double(a1.y()) - a2.y();
    const double dB1 = double(a2.x()) - a1.x();
    const double dC1 = double(a1.x()) * a2.y() - double(a2.x()) * a1.y();
    const double dA2 = double(b1.y()) - b2.y();
    const double dB2 = double(b2.x()) - b1.x();
    const double dC2 = double(b1.x()) * b2.y() - double(b2.x()) * b1.y();
    const double dDet = dA1 * dB2 - dA2 * dB1;
    if (dDet == 0.0)
        return false;
    const int x = int((dB1 * dC2 - dB2 * dC1) / dDet);
    const int y = int((dA2 * dC1 - dA1 * dC2) / dDet);
    return WithinRange(x, a1.x(), a2.x()) && WithinRange(y, a1.y(), a2.y()) && WithinRange(x, b1.x(), b2.x()) &&
           WithinRange(y, b1.y(), b2.y());
}

qint64 SaturatedDifference(qint64 t, qint64 tOrigin)
{
    qint64 nResult = 0;
    if (!__builtin_sub_overflow(t, tOrigin, &nResult))
        return nResult;
    return t > tOrigin ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

int ClampToInt32(qint64 nValue)
{
    if (nValue > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (nValue < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(nValue);
}
