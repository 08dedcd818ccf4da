#pragma once

#include "foundation/XmlNodeList.h"

// Finds elements by id in a node list sorted by "id" ascending, in one forward pass: the
// pool comparison runs one cursor over each of two pools' lists and asks for ascending ids,
// so comparing two lists costs one pass over each.
class CNodeIdCursor
{
public:
    explicit CNodeIdCursor(CXmlNodeList list) : m_pList(std::move(list)) {}

    // The element with that id, or an empty node. Passes every element with a smaller id;
    // an element with a larger one stays under the cursor for a later, larger id.
    CXmlNode FindById(int nId);

    CXmlNodeList m_pList;
    int m_nIndex = 0; // the next element to look at
};
