#include "BaseCalss/capacity/ShapeHelperDouble.h"

#include "BaseCalss/model/Shape.h"

bool CShapeHelperDouble::operator<(const CShapeHelperDouble& other) const
{
    if (m_dKey != other.m_dKey)
        return m_dKey > other.m_dKey;
    if (m_pShape == other.m_pShape)
        return false;
    return ShapeOutlineGreater(m_pShape, other.m_pShape);
}
