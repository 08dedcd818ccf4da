#pragma once

class CShape;

// The pool relation ("type_reference") of the root pack of the tree that holds the shape:
// 1 means the project works with the application's pool. 0 for a shape outside any pack.
int GetRootTypeReference(const CShape* pShape);
