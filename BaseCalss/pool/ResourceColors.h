#pragma once

#include "BaseCalss/pool/ResourceColor.h"
#include "platform/TypedPtrListPlus.h"

class CArchive;

// A pack's resource colours. Owns its entries.
class CResourceColors : public CTypedPtrListPlus<CResourceColor*>
{
public:
    CResourceColors() = default;
    ~CResourceColors();

    // Deletes every entry and empties the list.
    void RemoveAllDelete();
    // Archive form: the count (32-bit), then per entry the resource id, the kind and the
    // colour (32-bit each). Reading belongs to the pack's record.
    void Write(CArchive& ar) const;
};
