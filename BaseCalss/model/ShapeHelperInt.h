#pragma once

#include <QtGlobal>

class CShape;
class CShapes;

// One element of a shape sort array (CQArray<CShapeHelperInt>): a shape, not owned, and the
// 64-bit key it sorts by. Equal keys fall back to the outline order of the shapes, so that
// the array's (unstable) quick sort still gives one defined order.
class CShapeHelperInt
{
public:
    CShapeHelperInt() = default;
    CShapeHelperInt(CShape* pShape, qint64 nKey) : m_pShape(pShape), m_nKey(nKey) {}

    // Key ascending, then ShapeOutlineLess.
    bool operator<(const CShapeHelperInt& other) const;

    CShape* m_pShape = nullptr;
    qint64 m_nKey = 0;
};

// Re-orders the list into outline order: an ancestor before its descendants, siblings by
// WBS code. Costs O(n log n) comparisons of O(depth) each.
void SortShapesByOutline(CShapes& list);
