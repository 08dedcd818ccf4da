#include "BaseCalss/model/ShapeHelperInt.h"

#include "BaseCalss/model/Shape.h"
#include "BaseCalss/model/Shapes.h"
#include "platform/QArray.h"

bool CShapeHelperInt::operator<(const CShapeHelperInt& other) const
{
    if (m_nKey != other.m_nKey)
        return m_nKey < other.m_nKey;
    return ShapeOutlineLess(m_pShape, other.m_pShape);
}

void SortShapesByOutline(CShapes& list)
{
    CQArray<CShapeHelperInt> arrSort;
    while (!list.IsEmpty())
        arrSort.Add(CShapeHelperInt(list.RemoveHead(), 0));
    arrSort.Sort();
    for (qsizetype i = 0; i < arrSort.GetSize(); ++i)
        list.AddTail(arrSort[i].m_pShape);
}
