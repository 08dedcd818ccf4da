#pragma once

#include "platform/TypedPtrArrayPlus.h"

class CDmsDocument;

// The server documents attached to one project element, in their order (comparison is by
// position). Unlike the plain pointer array below it, this array owns its records: RemoveAll
// and the destructor delete them.
class CArrayDBDocument : public CTypedPtrArrayPlus<CDmsDocument*>
{
public:
    CArrayDBDocument() = default;
    CArrayDBDocument(const CArrayDBDocument&) = delete;
    CArrayDBDocument& operator=(const CArrayDBDocument&) = delete;
    ~CArrayDBDocument();

    // Deletes every record and empties the array.
    void RemoveAll();
    // Deletes the own records, then appends a new copy of each record of the other array.
    void Copy(const CArrayDBDocument& other);
    // Takes the record out of the array without deleting it; the caller owns it from then
    // on. False when the array does not hold it.
    bool Remove(CDmsDocument* pDocument);
    // True when the counts differ or the records at any position differ.
    bool IsDifferent(const CArrayDBDocument& other) const;
};
