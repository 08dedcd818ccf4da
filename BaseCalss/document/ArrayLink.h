#pragma once

// The server's cross-project link records as last loaded (CSerial records that name their
// tasks by UUID and hold no task pointers). Owns its records: RemoveAll and the destructor
// delete them.
#include "platform/TypedPtrArrayPlus.h"

class CSerial;

class CArrayLink : public CTypedPtrArrayPlus<CSerial*>
{
public:
    CArrayLink() = default;
    CArrayLink(const CArrayLink&) = delete;
    CArrayLink& operator=(const CArrayLink&) = delete;
    ~CArrayLink();

    // Deletes every record and empties the array.
    void RemoveAll();
};
