// An arrowhead's pixels worked out once per direction and written at each tip.
#include "BaseCalss/draw/ArrowStamp.h"

#include "BaseCalss/draw/DevicePixels.h"
#include "BaseCalss/model/Serial.h"
#include "foundation/DC.h"
#include "foundation/Settings.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <optional>
#include <vector>

namespace
{
// Room around the tip in the image the shape is painted into.
constexpr int nHalf = 16;

struct SShape {
    bool bExact = false;        // every pixel wholly painted or not at all
    std::vector<QPoint> points; // painted pixels relative to the tip
    QRect bounds;               // their bounding rectangle relative to the tip
};

// The direction of an arrowhead along an axis: 0 right, 1 left, 2 down, 3 up; -1 none.
int Direction(QPoint from, QPoint tip)
{
    if (from.y() == tip.y() && from.x() != tip.x())
        return tip.x() > from.x() ? 0 : 1;
    if (from.x() == tip.x() && from.y() != tip.y())
        return tip.y() > from.y() ? 2 : 3;
    return -1;
}

SShape MakeShape(int nDirection)
{
    static const QPoint arrSteps[] = {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)};
    const QPoint tip(nHalf, nHalf);
    const QPoint from = tip - arrSteps[nDirection] * 5;
    QPoint arrPoints[3];
    CSerial::GetArrowPoints(arrPoints, from, tip);
    QImage image(2 * nHalf + 1, 2 * nHalf + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        CDC dc(&painter);
        dc.SelectPen(CDC::MakeLogPen(PS_SOLID, 1, 0));
        dc.SelectBrush(0);
        dc.Polygon(arrPoints, 3);
    }
    SShape shape;
    shape.bExact = true;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            // A shape touching the image's edge or painted in part is not used.
            if (qAlpha(pixel) != 255 || x == 0 || y == 0 || x + 1 == image.width() || y + 1 == image.height())
                shape.bExact = false;
            shape.points.push_back(QPoint(x, y) - tip);
            shape.bounds |= QRect(QPoint(x, y) - tip, QSize(1, 1));
        }
    }
    if (shape.points.empty())
        shape.bExact = false;
    return shape;
}

const SShape& Shape(int nDirection)
{
    thread_local std::array<std::optional<SShape>, 4> shapes;
    std::optional<SShape>& shape = shapes[size_t(nDirection)];
    if (!shape)
        shape = MakeShape(nDirection);
    return *shape;
}
} // namespace

bool CArrowStamp::Paint(CDevicePixels& pixels, QPoint pointFrom, QPoint pointTip, const QColor& colour)
{
    if (g_settings.bDrawStraightLine || !pixels.IsDirect() || colour.alpha() != 255)
        return false;
    const int nDirection = Direction(pointFrom, pointTip);
    if (nDirection < 0)
        return false;
    const SShape& shape = Shape(nDirection);
    // A margin of a pixel: the polygon's outline must not meet the edge of what is painted.
    if (!shape.bExact || !pixels.IsInsidePainted(shape.bounds.translated(pointTip).adjusted(-1, -1, 1, 1)))
        return false;
    return pixels.WritePoints(pointTip, shape.points, colour);
}
