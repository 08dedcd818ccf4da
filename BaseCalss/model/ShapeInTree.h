#pragma once

class CPack;
class CShape;

// Whether the shape is one of the live shapes of the tree that pTree belongs to, asked by its
// address alone through the root's index: a shape deleted since may be asked about (a view
// keeping elements of an earlier build).
bool IsShapeInTree(const CPack* pTree, const CShape* pShape);
