#pragma once

#include "BaseCalss/resources/ResourceShared.h"
#include "platform/TypedPtrListSort.h"

class CArchive;
class CMapShapes;
class CTask;

// A pack's shared resources of one kind (the pack holds six, kinds 0-5). The pack owns the
// entries and deletes them with DeleteAll.
class CResourceShareds : public CTypedPtrListSort<CResourceShared*>
{
public:
    CResourceShareds() : CTypedPtrListSort<CResourceShared*>(10) {}

    // Deletes every entry and empties the list.
    void DeleteAll();
    // The first entry of that resource id, or null.
    CResourceShared* Find(int nId) const;
    // Deletes its own entries and appends copies of the other's (same task pointers).
    void Copy(const CResourceShareds& other);
    // Takes the task out of every entry; an entry left without tasks is deleted.
    void RemoveTask(CTask* pTask);

    // Stores (storing archive) or loads (loading archive, appending) the list: int32 count;
    // per entry int32 id, int32 quantity, double utilization, 8-byte reserve, text notes
    // (from schema 70), int32 task count and the task ids (64-bit from schema 47, unsigned
    // 32-bit before). Read ids resolve through the map; unknown ids and packs are dropped.
    void LoadArchive(CArchive& ar, CMapShapes* pMapShapes);
};
