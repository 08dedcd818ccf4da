#pragma once

#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "platform/MapPlus.h"

#include <memory>
#include <vector>

class CArchive;

// One elementary step of the capacity engine's step list: [m_tStart, m_tStart + m_nLength).
struct SStepSpan {
    qint64 m_tStart = 0;
    qint64 m_nLength = 0;
};

// A quantity curve of the capacity engine: the curve plus its volume per engine step, its
// rate at each step start (filled on the first read after the engine set the step starts)
// and a point index that lets step-wise additions start at the right point instead of at
// the head. Only the points, the step volumes and the index times are stored in an
// archive; the index is valid only for the points it was built for (AddStepwise renews it
// for the range it touches).
class CResourceQuantitysCache : public CResourceQuantitys
{
public:
    CResourceQuantitysCache();
    ~CResourceQuantitysCache() override;

    // Frees the points and empties the volume cache, the step volumes, the step rates and
    // the point index.
    void RemoveAll() override;

    // Fills the step volumes (the map is expected empty) in one pass over the points: each
    // step gets the integral over it; a point exactly at a step's end is consumed by that
    // step; the part of a step after the last point does not count; later steps get 0.
    void BuildStepVolumes(const SStepSpan* pSteps, qsizetype nCount);
    // The step volume; 0 for a step that is not in the map.
    double GetStepVolume(qint64 tStepStart) const;

    // Add from the index points at tFrom of both curves, then indexes this curve's points at
    // or after tFrom by their own times. Nothing when the other curve has no index entry at
    // tFrom; without an own entry the other's points are appended after the last point.
    void AddStepwise(const CResourceQuantitysCache& other, double dFactor, qint64 tFrom, qint64 tTo);

    // Binary form: int32 number of points, per point int64 time, double value, int32 count;
    // int32 number of step volumes, per entry int64 step start, double volume; int32 number of
    // point-index entries, per entry int64 time. Load reads into an emptied cache and throws
    // CArchiveException for a truncated or inconsistent form (times out of order).
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    // Same points (time, exact value, count) and same step volumes. The volume cache, the
    // step rates and the point index are not compared.
    bool IsEqual(const CResourceQuantitysCache& other) const;

    // The rates are due at these step starts: the map is emptied and filled on the next
    // GetStepRates from the points as they are then (null: no rates).
    void SetStepRateStarts(std::shared_ptr<const std::vector<qint64>> pStarts);
    // Step start -> value in force at the start (0 before the first point), its hash table
    // sized to the number of steps; empty when no step starts were set.
    const CMapPlus<qint64, double>& GetStepRates() const;

    CMapPlus<qint64, double> m_mapStepVolume;             // step start -> volume over the step
    mutable CMapPlus<qint64, double> m_mapStepRate;       // read through GetStepRates
    CMapPlus<qint64, CResourceQuantity*> m_mapPointIndex; // time -> point where an addition starts

private:
    mutable std::shared_ptr<const std::vector<qint64>> m_pRateStarts; // rates still to fill
};
