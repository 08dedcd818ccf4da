#pragma once

#include "platform/TypedPtrListPlus.h"

class CArchive;
class CIncompatibl;
class CMapShapes;

// A pack's incompatibility groups. Never deletes its groups: the owning pack does.
class CIncompatibls : public CTypedPtrListPlus<CIncompatibl*>
{
public:
    CIncompatibls() = default;

    // Storing: the count (32-bit), then each group's record. Loading: reads the count and
    // appends a new group per record.
    void Serialize(CArchive& ar, const CMapShapes* pMapShapes);
    // Deletes every group (clearing its members' group pointers) and empties the list.
    void RemoveAllDelete();
};
