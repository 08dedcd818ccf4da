#pragma once

#include "BaseCalss/resources/ResourceVirtual.h"
#include "platform/TypedPtrListSort.h"

#include <QHash>

class CArchive;

// Order of the assignments of one kind: ascending resource id.
struct CResourceVirtualIdLess {
    bool operator()(const CResourceVirtual* pFirst, const CResourceVirtual* pSecond) const
    {
        return pFirst->GetId() < pSecond->GetId();
    }
};

// The assignments of one resource kind of a task, in list order (readers append in file
// order; InsertSorted keeps ascending ids). The task's CResource owns the assignments of
// its six lists and deletes them (DeleteAll); a list used as a view (the role groups of
// the dynamic redistribution) holds the same pointers without owning them, so the
// destructor deletes nothing.
class CResourceVirtuals : public CTypedPtrListSort<CResourceVirtual*, CResourceVirtualIdLess>
{
public:
    CResourceVirtuals() : CTypedPtrListSort<CResourceVirtual*, CResourceVirtualIdLess>(10) {}

    // Deletes every assignment and empties the list.
    void DeleteAll();
    // The first assignment with that resource id, or null.
    CResourceVirtual* Find(int nId) const;
    // Deletes its own assignments and appends deep copies of the other's, in order.
    void Copy(const CResourceVirtuals& other);
    // Same length and pairwise equal assignments at each position.
    bool IsEqual(const CResourceVirtuals& other) const;
    // Removes and deletes one assignment of the list; false when it is not there.
    bool RemoveVirtual(CResourceVirtual* pVirtual);

    // Archive form: 32-bit count, then the assignments. Read assignments are appended.
    void StoreArchive(CArchive& ar) const;
    void LoadArchive(CArchive& ar);
    // The assignments after the count, which the caller has read.
    void LoadArchiveItems(CArchive& ar, int nCount);

    // Replaces each resource id and each non-zero substitution id that the map holds by its
    // mapped value; others stay.
    void RemapIds(const QHash<int, int>& mapIds);
    // Removes and deletes each assignment whose resource id, or non-zero substitution id,
    // the map holds with a non-zero flag.
    void RemoveDeletedIds(const QHash<int, int>& mapDeleted);

    // --- assign ---
    // The upkeep after pool records were deleted: RemoveDeletedIds under the name the
    // callers of the pool side use (ResourceUpkeep.cpp).
    void RemoveDeleted(const QHash<int, int>& mapDeleted);
    // --- end of assign ---
};
