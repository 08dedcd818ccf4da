#pragma once

#include "platform/MapPlus.h"

#include <QtGlobal>

// The key of a two-dimensional time cache: a range [m_tStart, m_tFinish).
struct STimeRange2D {
    qint64 m_tStart = 0;
    qint64 m_tFinish = 0;
    bool operator==(const STimeRange2D&) const = default;
};

struct CTimeRange2DHash {
    quint32 operator()(const STimeRange2D& key) const
    {
        return MapPlusHash64(key.m_tStart) * 31u + MapPlusHash64(key.m_tFinish);
    }
};

// Volume cache of a curve: (range start, range end) -> volume over that range. Filled in one
// pass per time scale and dropped as a whole, never patched. Lookup costs O(1).
class CMapTime2Volume2D : public CMapPlus<STimeRange2D, double, CTimeRange2DHash>
{
public:
    CMapTime2Volume2D() : CMapPlus(17, 10) {}

    bool Lookup(qint64 tStart, qint64 tFinish, double& dVolume) const
    {
        return CMapPlus::Lookup(STimeRange2D{tStart, tFinish}, dVolume);
    }
    void SetAt(qint64 tStart, qint64 tFinish, double dVolume) { (*this)[STimeRange2D{tStart, tFinish}] = dVolume; }
};
