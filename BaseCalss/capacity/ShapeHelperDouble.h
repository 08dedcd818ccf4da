#pragma once

#include "platform/QArray.h"

class CShape;

// One element of a shape sort array by value: a shape (not owned) and its key. Keys sort
// descending; equal keys in reverse outline order (the shape that follows first).
class CShapeHelperDouble
{
public:
    CShapeHelperDouble() = default;
    CShapeHelperDouble(CShape* pShape, double dKey) : m_pShape(pShape), m_dKey(dKey) {}

    // "Sorts before": the larger key, then ShapeOutlineGreater.
    bool operator<(const CShapeHelperDouble& other) const;

    CShape* m_pShape = nullptr;
    double m_dKey = 0.0;
};

using CShapeHelperDoubleArray = CQArray<CShapeHelperDouble>;
