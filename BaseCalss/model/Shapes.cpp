#include "BaseCalss/model/Shapes.h"

#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Shape.h"

bool CShapeOutlineBefore::operator()(const CShape* pFirst, const CShape* pSecond) const
{
    return ShapeOutlineLess(pFirst, pSecond);
}

void CShapes::RemoveNestedShapes(CPack* pRoot)
{
    if (pRoot) {
        // Every shape of the tree, the direct sub-packs included, so that no mark of an
        // earlier use survives.
        pRoot->m_nSortKey = 0;
        CShapes all;
        pRoot->GetAllShapes(all);
        for (CShape* pShape : all)
            pShape->m_nSortKey = 0;
    }
    for (CShape* pShape : *this)
        pShape->m_nSortKey = 1;

    for (POSITION position = GetHeadPosition(); position;) {
        const POSITION current = position;
        const CShape* pShape = GetNext(position);
        for (const CPack* pAncestor = pShape->m_pParent; pAncestor; pAncestor = pAncestor->m_pParent) {
            if (pAncestor->m_nSortKey == 1) {
                RemoveAt(current);
                break;
            }
        }
    }
}
