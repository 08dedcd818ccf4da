#pragma once

#include "foundation/XmlNode.h"

#include <vector>

// Builds a folder tree from the server's flat list in the nested-set form: each folder goes
// under the innermost folder already placed whose bounds ("left", "right") enclose its own,
// else under the root. A list that names a child before its parent therefore puts the child
// one level too high, as a search over the placed folders would.
class CNestedFolderPlacement
{
public:
    explicit CNestedFolderPlacement(const CXmlNode& root);

    // A folder element already in the tree (its bounds read from its attributes).
    void AddPlaced(const CXmlNode& folder);
    // The parent for a folder of these bounds: the enclosing placed folder with the greatest
    // left (the first of equal ones), else the root.
    CXmlNode ParentOf(int nLeft, int nRight) const;
    // Appends the folder element under ParentOf its bounds and counts it as placed.
    void Place(const CXmlNode& folder, int nLeft, int nRight);

private:
    struct SPlaced {
        int nLeft;
        int nRight;
        CXmlNode node;
    };
    CXmlNode m_root;
    std::vector<SPlaced> m_placed;
};
