#pragma once

#include "platform/TypedPtrListSort.h"

#include <QString>

class CPack;
class CShape;

// Outline order of two shapes (ShapeOutlineLess), the default order of InsertSorted.
struct CShapeOutlineBefore {
    bool operator()(const CShape* pFirst, const CShape* pSecond) const;
};

// A list of shapes of the project tree (a selection, a group, a work list). Block size 10;
// it never deletes its elements, the owning packs do.
class CShapes : public CTypedPtrListSort<CShape*, CShapeOutlineBefore>
{
public:
    explicit CShapes(int nBlockSize = 10) : CTypedPtrListSort(nBlockSize) {}

    // Removes every shape that has an ancestor in the list, keeping the order of the rest.
    // Marks with the sort keys: 0 over the root's tree, 1 on the listed shapes; the keys stay
    // changed. O(listed shapes x depth) after the O(tree) reset.
    void RemoveNestedShapes(CPack* pRoot);

    // Defined with the task lists (TaskLists): the ids as decimal texts joined by one blank;
    // the number texts joined by ";".
    QString GetIdsText() const;
    QString GetNumbersText() const;
    // Defined with the project XML (formats/ShapesIdsText): appends the tasks that the map
    // gives for the ids of the text (split at single blanks; parsing stops at the first
    // empty item; ids of packs or of no shape add nothing).
    void AddFromIdsText(const QString& strText, const class CMapShapes& mapShapes);
};
