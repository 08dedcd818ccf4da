#pragma once

#include "BaseCalss/pool/SortHelper.h"
#include "platform/MapPlus.h"
#include "platform/QArray.h"

class CArchive;
class CResourceReference;
class CXmlNode;

// The selection of one resource kind (or of the pool calendars): pool record id -> selected
// value, 0 listed but not selected, 1 selected; an id that is not in the map is not listed.
// Beside the map it keeps m_arraySort, a display list that SortItems fills. Iteration order is
// the map's (a function of the ids and the order of insertion) and carries no meaning.
class CMapResources : public CMapPlus<int, int>
{
public:
    CMapResources() : CMapPlus(17, 10) {}
    ~CMapResources() = default;

    // The value of an id; 0 when it is not listed.
    int GetValue(int nId) const
    {
        int nValue = 0;
        return Lookup(nId, nValue) ? nValue : 0;
    }
    // Same number of entries and every id of this map in the other with the same value.
    bool IsEqual(const CMapResources& other) const;
    // Empties this map and copies the other's ids and values (not the sorted list).
    void Copy(const CMapResources& other);

    // Appends one child "map" per entry with the attributes "id" and "select".
    void SaveXML(const CXmlNode& element) const;
    // Sets map[id] = select for each child "map" (id 0 and select false where an attribute
    // is missing); the map is not emptied first.
    void LoadXML(const CXmlNode& element);

    // Fills m_arraySort with one element per entry and sorts it ascending when it holds two or
    // more: mode 0 by id; 1 by display name, 2 by code (each followed by the id as "%09d");
    // 6 by the cost rate at model time 0. Other modes leave the list unsorted by id.
    void SortItems(int nMode, CResourceReference* pReference, int nType);

    CQArray<CSortHelper> m_arraySort;
};

// Binary form: int32 n, then n pairs (int32 id, int32 value) in iteration order.
void ArchiveStoreMapResources(CArchive& ar, const CMapResources& map);
// Empties the map and reads the form back; a truncated form throws CArchiveException.
void ArchiveLoadMapResources(CArchive& ar, CMapResources& map);
