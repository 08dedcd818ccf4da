#pragma once

#include "BaseCalss/calendar/DrawItems.h"
#include "BaseCalss/calendar/MapTime2Volume2D.h"
#include "BaseCalss/calendar/ResourceQuantity.h"
#include "foundation/ColorHls.h"
#include "foundation/WinRecords.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

class CCalendar;
class CConfig;
class CDC;
class CResourceReference;
class QPoint;

// The boundaries of the finest header row of a time scale (the view configuration's
// GetPrevScaleTime / GetNextScaleTime with the header row -1).
class CScaleBoundaries
{
public:
    virtual ~CScaleBoundaries() = default;
    // The boundary at or before t.
    virtual qint64 GetPrevScaleTime(qint64 t) const = 0;
    // The first boundary after t.
    virtual qint64 GetNextScaleTime(qint64 t) const = 0;
};

// What a display value needs to know of the tree node it is shown for.
struct SItemValueSource {
    CResourceReference* pReference = nullptr; // the node's pool
    int nCalendarId = 0;                      // the node's calendar id, inherited from its ancestors
    qint64 nVolumeUnitSeconds = 1;            // seconds of the configured effort unit
    int nScalePosTime = 0;                    // time-scale level 0-21
};

// A quantity of a resource over time: a step function of model time. Points are kept in a
// doubly linked list, ascending by time; a point's value (a rate in resource units, 1.0 = one
// resource engaged full time) holds until the next point's time; before the first point the
// value is 0, after the last the last value continues (curves built here end with 0).
// Volumes are integrals, rate x seconds.
//
// The curve owns its points; they live in blocks of the curve's own (growing in size, kept
// for reuse by RemoveAll), so building and dropping a curve costs a few allocations, not one
// per point. Sums are merged in place in one forward pass (O(n + m)). Range
// queries (volume, peak) find their first point by binary search in an index of the points
// that is built on demand after a change, so one query costs O(log n + points in the range).
// The volume cache holds the volumes of the time-scale steps of the last BuildScaleVolumes;
// it is trusted for exact steps, so it must be rebuilt after the points change.
// Not thread-safe: queries build the index.
class CResourceQuantitys : public CDrawItems
{
public:
    // Display types of GetItemValue.
    enum EDisplayType {
        displayAbsolute = 0,
        displayRelative = 1,
        displayPercentRole = 2,
        displayPercentAll = 3,
        displayMax = 4,
        displayAverage = 5,
        displayFte = 6,
    };

    CResourceQuantitys();
    ~CResourceQuantitys() override;
    CResourceQuantitys(const CResourceQuantitys&) = delete;
    CResourceQuantitys& operator=(const CResourceQuantitys&) = delete;

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    CResourceQuantity* GetFirst() const { return m_pFirst; }
    CResourceQuantity* GetLast() const { return m_pLast; }

    // Frees every point and empties the volume cache.
    virtual void RemoveAll();

    // Point edits for the builders of curves. AddTail appends (nTime, dValue, nCount); a time
    // before the last point's is a programmer error and adds nothing (null). Equal times are
    // tolerated, but builders merge them to keep times strictly ascending.
    CResourceQuantity* AddTail(qint64 nTime, double dValue, int nCount = 1);
    // Inserts before pBefore (appends when it is null).
    CResourceQuantity* InsertBefore(CResourceQuantity* pBefore, qint64 nTime, double dValue, int nCount = 1);
    // Unlinks and frees a point of this curve.
    void RemovePoint(CResourceQuantity* pPoint);

    // The first point at or after t; null when every point lies before it. Walks from both
    // ends and from where the last merge (Add) ended at once, so that pieces merged one after
    // another in time order cost their own points, not the walk over those before them.
    CResourceQuantity* FindFirstAtOrAfter(qint64 t) const;

    // The last point at or before t; null when t lies before the first point.
    CResourceQuantity* FindAtOrBefore(qint64 t) const;
    // The value in force at t.
    double GetValueAt(qint64 t) const;

    // Total length of the intervals between consecutive points whose value is above 0.
    qint64 GetDuration() const;

    // this := this + dFactor x other on [tFrom, tTo); the other curve counts as 0 outside.
    // pOwn and pOther are the points from which the merge starts: the own first point and the
    // other's first point for a plain merge, index points for a step-wise one. Points at equal
    // times are merged (values and counts summed); a point is inserted at tFrom with the
    // other's value in force there and at tTo where its contribution ends. No point is removed.
    void Add(CResourceQuantity* pOwn, const CResourceQuantity* pOther, double dFactor, qint64 tFrom, qint64 tTo);
    // Without a range the whole time axis, days before 1970 included.
    void Add(const CResourceQuantitys& other, double dFactor = 1.0, qint64 tFrom = INT64_MIN, qint64 tTo = INT64_MAX);

    // Cuts the curve to [tFrom, tTo): a positive value in force at tFrom starts a point there,
    // a positive value in force before tTo ends with (tTo, 0).
    void Clip(qint64 tFrom, qint64 tTo);
    // Each run of positive intervals becomes one interval of dLevel.
    void Flatten(double dLevel);
    // Removes dips (zero or lower intervals) of at most nGap seconds before a higher value and
    // merges equal neighbours; the load chart passes two pixels' worth of seconds.
    void Smooth(qint64 nGap);
    // Lowers the values of this curve to the value in force in the limiting curve, inserting
    // a point where the limit drops below this curve's value between two of its points.
    void Limit(const CResourceQuantitys& limit);
    // Subtracts a curve that was added before: from this curve's first point at or after d's
    // first point, every point's value falls by d's value in force at its time.
    void SubtractInForce(const CResourceQuantitys& d);

    // Volume over [tFrom, tTo): the cached step volume when the cache holds exactly this
    // range, otherwise the integral (value in force at tFrom, then segment by segment).
    double GetVolume(qint64 tFrom, qint64 tTo) const;
    // Highest value in force within [tFrom, tTo), at least 0.
    double GetPeak(qint64 tFrom, qint64 tTo) const;
    // The same from the curve's point at or before tFrom as the caller found it (null before
    // the first point), for walks that already stand there.
    double GetPeakFrom(const CResourceQuantity* pAtOrBefore, qint64 tFrom, qint64 tTo) const;

    // Fills the volume cache with one entry per time-scale step from the step that holds the
    // first point to the step that holds the last (one pass over the points).
    void BuildScaleVolumes(const CScaleBoundaries& scale);
    CMapTime2Volume2D& GetVolumeCache() { return m_mapVolume; }
    const CMapTime2Volume2D& GetVolumeCache() const { return m_mapVolume; }

    // This member's share of the over-allocation of its group's summed curve: over each
    // positive interval of this curve with value c, sum (f - 1) x c / f x length over the
    // group's intervals of value f > 1 (one forward pass over both curves).
    double GetOverloadVolume(const CResourceQuantitys& group) const;

    // The value of a display type over [tFrom, tTo) for a node of the project tree (EDisplayType;
    // nKind and nId name the row's pool resource: a team's or an employee's own calendar rates
    // the average, otherwise the node's calendar).
    double GetItemValue(const SItemValueSource& source, int nType, qint64 tFrom, qint64 tTo, int nKind,
                        int nId) const override;
    // The same with the calendars given: pLoadCalendar rates the average, pNodeCalendar gives
    // the working days and hours of the full-time equivalents; either may be null.
    double GetDisplayValue(int nType, qint64 tFrom, qint64 tTo, CCalendar* pLoadCalendar, CCalendar* pNodeCalendar,
                           qint64 nVolumeUnitSeconds, int nScalePosTime) const;

    // Pointwise equality of the point lists (time, exact value, count).
    bool IsEqualPoints(const CResourceQuantitys& other) const;

    // The load chart's filled steps (BaseCalss/draw/ResourceQuantitysDraw.cpp): every step of
    // non-zero value that meets the clip's time range (model x, seconds after tOrigin) is
    // filled from its start pixel to its end pixel + 1 and from nBottom up to
    // nBottom - (int)(value / dScale), not above nTop.
    void Draw(CDC& dc, QPoint pointScroll, const RECT& rectClip, const CConfig& config, qint64 tOrigin, int nTop,
              int nBottom, COLORREF colourPen, COLORREF colourFill, double dScale) const;

protected:
    // Every edit of the points calls this; it drops the search index.
    void PointsChanged() { m_bIndexValid = false; }
    // Integral over [tFrom, tTo) from the point in force at tFrom.
    double Integrate(qint64 tFrom, qint64 tTo) const;

private:
    CResourceQuantity* LinkBefore(CResourceQuantity* pBefore, CResourceQuantity* pNew);
    void EnsureIndex() const;
    // A point from the free list or the blocks, and its return to the free list.
    CResourceQuantity* NewPoint(qint64 nTime, double dValue, int nCount);
    void FreePoint(CResourceQuantity* pPoint);
    // Moves the handing out on to the next block, allocated when there is none.
    void StartNextBlock();
    void FreeBlocks();

    // One block of point storage.
    struct SBlock {
        CResourceQuantity* pStorage;
        size_t nSize;
    };

    int m_nCount = 0;
    CResourceQuantity* m_pFirst = nullptr;
    CResourceQuantity* m_pLast = nullptr;
    CMapTime2Volume2D m_mapVolume;
    // The points in list order, for binary search; rebuilt after a change.
    mutable std::vector<CResourceQuantity*> m_arrIndex;
    mutable bool m_bIndexValid = false;
    // A point of the list near where the last merge ended (null after a removal of it).
    CResourceQuantity* m_pCursor = nullptr;
    // Point storage: the blocks in order of allocation, how many have been started, and the
    // unused rest [m_pBlockNext, m_pBlockEnd) of the last one started; freed points wait in
    // m_pFree, linked through m_pNext.
    std::vector<SBlock> m_blocks;
    size_t m_nBlock = 0;
    CResourceQuantity* m_pBlockNext = nullptr;
    CResourceQuantity* m_pBlockEnd = nullptr;
    CResourceQuantity* m_pFree = nullptr;
};
