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

// The volume of the curve from pFirst over each of the nCount steps into pVolumes, as
// CResourceQuantitysCache::BuildStepVolumes computes its step volumes.
void StepVolumesOf(const CResourceQuantity* pFirst, const SStepSpan* pSteps, qsizetype nCount, double* pVolumes);

// A quantity curve of the capacity engine: the curve plus its volume per engine step, its
// rate at each step start (filled on the first read after the engine set the step starts)
// and a point index that lets step-wise additions start at the right point instead of at
// the head. Only the points, the step volumes and the index times are stored in an
// archive; the index is valid only for the points it was built for (AddStepwise renews it
// for the range it touches).
//
// The engine keeps a curve per row and member for thousands of steps, so the step volumes
// and the point index also have a compact form that costs no hash entry per step: the step
// volumes as an array by step number over a step-start list shared by the curves, the point
// index as a rule over the points (SetPointIndexByRule). Either form is turned into the
// hash map on the first edit through the map; Store writes both forms as the map they stand
// for, with the same entries in the same order (the map's order is a function of its table
// size and the order of insertion, both of which the compact forms keep).
class CResourceQuantitysCache : public CResourceQuantitys
{
public:
    using CPointIndex = CMapPlus<qint64, CResourceQuantity*>;

    CResourceQuantitysCache();
    ~CResourceQuantitysCache() override;

    // Frees the points and empties the volume cache, the step volumes, the step rates and
    // the point index.
    void RemoveAll() override;

    // Fills the step volumes (emptied first; a step start given twice keeps the volume of
    // its last step) in one pass over the points: each step gets the integral over it; a
    // point exactly at a step's end is consumed by that step; the part of a step after the
    // last point does not count; later steps get 0. With pStarts (the nCount step starts,
    // shared with other curves) in the compact form, otherwise in the map.
    void BuildStepVolumes(const SStepSpan* pSteps, qsizetype nCount,
                          std::shared_ptr<const std::vector<qint64>> pStarts = nullptr);
    // The step volume; 0 for a step that has none.
    double GetStepVolume(qint64 tStepStart) const;
    // The same for step number nStep of the compact form's steps (tStepStart is its start);
    // O(1) in the compact form.
    double GetStepVolumeAt(qsizetype nStep, qint64 tStepStart) const
    {
        return m_pVolumeStarts ? m_arrStepVolume[size_t(nStep)] : GetStepVolume(tStepStart);
    }
    // Number of step volumes (distinct step starts); sets one in the map form.
    qsizetype GetStepVolumeCount() const;
    void SetStepVolume(qint64 tStepStart, double dVolume);
    // Empties the step volumes; the map keeps its table size.
    void RemoveStepVolumes();

    // The point index by rule: every step start of pStarts (null: none; equal neighbours
    // once), then every point time that is no step start, each with the last point at its
    // time (null when no point lies there), in a map of nTable buckets filled in that order.
    // Costs nothing until the map is asked for.
    void SetPointIndexByRule(std::shared_ptr<const std::vector<qint64>> pStarts, int nTable);
    // The point index as a map (a rule-form index is filled in first).
    const CPointIndex& GetPointIndex() const;
    CPointIndex& EditPointIndex();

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

    mutable CMapPlus<qint64, double> m_mapStepRate; // read through GetStepRates

private:
    // The step volumes in the map form (a compact form moved into it).
    CMapPlus<qint64, double>& StepVolumeMap();
    // The compact step volumes as the map form would hold them.
    void FillStepVolumeMap(CMapPlus<qint64, double>& map) const;
    // The rule-form point index as a map.
    void FillPointIndex(CPointIndex& index) const;

    // Step volumes: the map (in the compact form empty, its table size the one the map form
    // would have), or by step number over m_pVolumeStarts.
    CMapPlus<qint64, double> m_mapStepVolume;
    std::shared_ptr<const std::vector<qint64>> m_pVolumeStarts;
    std::vector<double> m_arrStepVolume;
    // Point index: the map, or the rule (m_bIndexByRule) over m_pIndexStarts.
    mutable CPointIndex m_mapPointIndex;
    mutable bool m_bIndexByRule = false;
    std::shared_ptr<const std::vector<qint64>> m_pIndexStarts;
    int m_nIndexTable = 17;
    mutable std::shared_ptr<const std::vector<qint64>> m_pRateStarts; // rates still to fill
};
