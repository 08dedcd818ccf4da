// Hit tests of the base class. They belong with the shape geometry of the charts; until
// that geometry exists no point hits a shape.
#include "BaseCalss/model/Shape.h"

bool CShape::HitTestBar(const QPoint&, int, qint64) const
{
    return false;
}

bool CShape::HitTestStart(const QPoint&, int, qint64) const
{
    return false;
}

bool CShape::HitTestFinish(const QPoint&, int, qint64) const
{
    return false;
}
