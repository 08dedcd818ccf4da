#pragma once

#include "BaseCalss/files/LockExt.h"
#include "platform/MapPlus.h"

// The document's lock records of the member projects of a local portfolio, by the 64-bit
// id of each member's project pack. The map owns its records: emptying it with
// RemoveAllDelete, or destroying it, deletes them, which gives their locks back.
class CMapLock : public CMapPlus<qint64, CLockExt*>
{
public:
    CMapLock() = default;
    ~CMapLock();
};
