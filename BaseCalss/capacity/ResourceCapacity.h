#pragma once

#include "platform/MapPlus.h"

// Working record of the capacity distribution for one role in one step: the role's demand,
// what the members offer it and the capacity they gave it (volumes, rate x seconds).
class CResourceCapacity
{
public:
    explicit CResourceCapacity(int nRoleId = 0) : m_nRoleId(nRoleId) {}

    // Capacity given to the role counts as offered too.
    void AddCapacity(double dValue)
    {
        m_dOffered += dValue;
        m_dCapacity += dValue;
    }

    int m_nRoleId;
    double m_dDemand = 0.0;
    double m_dOffered = 0.0;
    double m_dCapacity = 0.0;
};

// Role id -> its working record; a lookup that misses creates a zeroed record. Owns the
// records; RemoveAllDelete frees them.
class CMapResourceId2Capacity : public CMapPlus<int, CResourceCapacity*>
{
public:
    CMapResourceId2Capacity() : CMapPlus(17, 10) {}
    ~CMapResourceId2Capacity() { RemoveAllDelete(); }
    CMapResourceId2Capacity(const CMapResourceId2Capacity&) = delete;
    CMapResourceId2Capacity& operator=(const CMapResourceId2Capacity&) = delete;

    CResourceCapacity* Get(int nRoleId)
    {
        CResourceCapacity*& pRecord = (*this)[nRoleId];
        if (!pRecord)
            pRecord = new CResourceCapacity(nRoleId);
        return pRecord;
    }
    CResourceCapacity* Find(int nRoleId) const
    {
        CResourceCapacity* pRecord = nullptr;
        return Lookup(nRoleId, pRecord) ? pRecord : nullptr;
    }
    void RemoveAllDelete()
    {
        for (auto& entry : *this)
            delete entry.value;
        RemoveAll();
    }
};
