#pragma once

#include "BaseCalss/calendar/ResourceQuantitysCache.h"
#include "platform/MapPlus.h"

#include <QList>
#include <QtGlobal>

#include <memory>
#include <vector>

class CArchive;
class CSteps;
struct SItemValueSource;

// Resource id -> its quantity curve with the engine's step caches (block demand, member
// capacity, grouped demand). Owns its curves. Iteration order is the map's; the readers
// that need an order take GetSortedIds.
class CMapResourceId2Quantitys : public CMapPlus<int, CResourceQuantitysCache*>
{
public:
    CMapResourceId2Quantitys() : CMapPlus(17, 10) {}
    ~CMapResourceId2Quantitys() { RemoveAllDelete(); }
    CMapResourceId2Quantitys(const CMapResourceId2Quantitys&) = delete;
    CMapResourceId2Quantitys& operator=(const CMapResourceId2Quantitys&) = delete;

    CResourceQuantitysCache* Find(int nId) const;
    // The curve of the id, created empty when missing.
    CResourceQuantitysCache* Get(int nId);
    void RemoveAllDelete();
    // The ids ascending.
    QList<int> GetSortedIds() const;

    // Every curve's step rates: the value in force at each step start (0 before the first
    // point); the hash tables are sized to the number of steps. One pass over each curve's
    // points.
    void BuildStepIndex(const CSteps& steps);
    // Every curve's step rates as BuildStepIndex gives them, filled on the curve's first
    // GetStepRates (the distribution leaves most of them unread).
    void SetStepRateStarts(const std::shared_ptr<const std::vector<qint64>>& pStarts);

    // Sum over the curves of their step rate at the step start (0 for a curve without one).
    double GetStepValue(qint64 tStepStart) const;
    // The largest GetStepValue over the steps whose start lies after tFrom and before tTo;
    // 0 without steps.
    double GetPeakValue(const CSteps& steps, qint64 tFrom, qint64 tTo) const;
    // Display type 4: GetPeakValue; otherwise the sum of the curves' item values for the
    // node, the type and [tFrom, tTo), with kind 6 and id -1.
    double GetItemValue(const CSteps& steps, const SItemValueSource& source, int nType, qint64 tFrom, qint64 tTo) const;

    // Archive form: int32 count; per entry int32 id, then the curve. Load appends to the map.
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);
    // Same ids, each with an equal curve.
    bool IsEqual(const CMapResourceId2Quantitys& other) const;
};
