#include "BaseCalss/model/MapShapes.h"

CShape* CMapShapes::FindShape(qint64 nId) const
{
    CShape* pShape = nullptr;
    if (!Lookup(nId, pShape))
        return nullptr;
    return pShape;
}
