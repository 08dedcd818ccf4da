#pragma once

// The saved views of a project, held by the root pack. Owns its records: RemoveAll and the
// destructor delete them (RemoveAllKeep only empties the array).
#include "platform/TypedPtrArrayPlus.h"

class CArchive;
class CFavorit;
class CXmlNode;

class CArrFavorit : public CTypedPtrArrayPlus<CFavorit*>
{
public:
    CArrFavorit() = default;
    ~CArrFavorit();
    CArrFavorit(const CArrFavorit&) = delete;
    CArrFavorit& operator=(const CArrFavorit&) = delete;

    // Deletes every record and empties the array.
    void RemoveAll();
    // Empties the array without deleting (the records live on elsewhere).
    void RemoveAllKeep();
    // Deletes its records, then appends deep copies of the other's.
    void Copy(const CArrFavorit& other);
    bool IsEqual(const CArrFavorit& other) const;
    // Count (32-bit), then each record; loading appends new records.
    void Serialize(CArchive& ar);
    // One "favorit" child of the list element per record, in array order.
    void SaveXML(const CXmlNode& element) const;
    // Appends a new record per "favorit" child, in document order; records already in the
    // array stay.
    void LoadXML(const CXmlNode& element);
};
