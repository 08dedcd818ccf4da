#include "BaseCalss/capacity/ShapeHelperString.h"

#include "BaseCalss/model/Shape.h"

bool CShapeHelperString::operator<(const CShapeHelperString& other) const
{
    if (m_strKey.isEmpty() != other.m_strKey.isEmpty())
        return other.m_strKey.isEmpty();
    const int nCompare = QStringView(m_strKey).compare(QStringView(other.m_strKey), Qt::CaseSensitive);
    if (nCompare != 0)
        return nCompare < 0;
    if (m_pShape == other.m_pShape)
        return false;
    return ShapeOutlineLess(m_pShape, other.m_pShape);
}
