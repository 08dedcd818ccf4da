#pragma once

#include "BaseCalss/calendar/WorkingTimePoints.h"

#include <QtGlobal>

#include <algorithm>
#include <utility>
#include <vector>

class CCalendar;
class CPeriods;
class CResource;
class CResourceVirtual;
class CResourceFilter;
class CResourceQuantitys;
class CTaskMoveClasses;
class CResourceReference;

// Which assignments a load curve or a cost of a task's resource record takes: those a
// resource filter lets pass (everything without a filter), or exactly one resource (kind,
// id) as a filter selecting only that resource would, without building one per assignment.
// The personnel and machine levels say from which kinds the curves start (2 and 5 unless a
// filter says otherwise). Holds pointers only; the filter and the pool must outlive it.
class CResourceLoadSelection
{
public:
    CResourceLoadSelection(const CResourceFilter* pFilter, CResourceReference* pReference);
    // Only the resource (nType, nId); the pool answers roles and teams.
    CResourceLoadSelection(int nType, int nId, CResourceReference* pReference);

    int GetLabourLevel() const;
    int GetMachineLevel() const;
    // Whether the kind has a selected entry (always without a filter).
    bool HasSelection(int nType) const;
    // Whether the id is selected itself in the kind (always without a filter).
    bool IsSelected(int nType, int nId) const;
    // Whether the assignment passes: selected itself, or an employee or machine through its
    // selected role or team (CResourceFilter::IsResourceInFilter).
    bool Passes(int nType, int nId) const;

private:
    const CResourceFilter* m_pFilter = nullptr;
    CResourceReference* m_pReference = nullptr;
    bool m_bSingle = false;
    int m_nType = -1;
    int m_nId = 0;
};

// The demand curve of the record (CResource::GetQuantitys) under a selection.
void AddResourceDemand(const CResource& resource, CResourceQuantitys& curve, CResourceReference* pReference,
                       int nCalendarId, int bPrimary, qint64 tStart, qint64 tFinish, qint64 nStep, double dFactor,
                       int bCost, const CResourceLoadSelection& selection, int bEndAtFinish);
// False when AddResourceDemand adds nothing under the selection, whatever the times: the
// personnel and machine lists it reads hold no assignment that the selection lets pass.
bool MayAddResourceDemand(const CResource& resource, const CResourceLoadSelection& selection);

// What the spread demands of one levelling run build again and again, kept in flat tables
// (open addressing, at most half full) so that a look-up mostly reads one slot:
// - the pieces of the chunks: an assignment's working-time points over a span, by the class
//   of its calendar (calendars sharing their expanded days give the same points), its
//   disables (none alike), the span, step and work, as times with the rate on or off. Only
//   spans that end with the work (not at the span's finish) and give at most nMaxPoints
//   points are kept;
// - the times of the chunks (where one ends and the next begins) by a class of tasks that
//   are given the same calendar answers.
// The calendars, disables and tasks' classes must not change while it is used.
class CDemandPieces
{
public:
    static constexpr size_t nMaxPoints = 32;
    static constexpr size_t nMaxKept = size_t(1) << 21; // points kept in all

    struct SKey {
        qint64 nCalendarClass = -1;
        const CPeriods* pDisabled = nullptr; // null for none
        qint64 tStart = 0;
        qint64 tFinish = 0;
        qint64 nStep = 0;
        qint64 nWork = 0;
        bool operator==(const SKey& other) const = default;
    };
    // The piece at dRate appended to the empty points; false when it is not kept.
    bool Find(const SKey& key, double dRate, std::vector<SQuantityPoint>& points) const;
    // Keeps the points just built at dRate for the key, when each holds 0 or dRate.
    void Remember(const SKey& key, double dRate, const std::vector<SQuantityPoint>& points);
    // The times of a spread's chunk at t (late or early) for the class of tasks, asked by
    // ask() the first time.
    template <class Ask> std::pair<qint64, qint64> ChunkTimes(int nClass, bool bLate, qint64 t, Ask ask)
    {
        const SChunkKey key{t, qint64(nClass) * 2 + (bLate ? 1 : 0)};
        if (const std::pair<qint64, qint64>* pFound = m_chunks.Find(key))
            return *pFound;
        const std::pair<qint64, qint64> times = ask();
        m_chunks.Insert(key, times);
        return times;
    }
    // GetWorkingTimePoints(calendar, none, points, tFrom, tTo, dRate) for empty points, cut
    // from the working stretches of the calendar's class laid out once over a span around
    // it (the span grows when asked beyond it): the same points with the same values. Only
    // for a rate above 0 and a class whose stretches never run into each other within the
    // span; false otherwise (points untouched).
    bool AppendWorkingTime(qint64 nCalendarClass, CCalendar& calendar, qint64 tFrom, qint64 tTo, double dRate,
                           std::vector<SQuantityPoint>& points);
    void Clear();

private:
    template <class Key, class Value> class CTable
    {
    public:
        const Value* Find(const Key& key) const
        {
            if (m_slots.empty())
                return nullptr;
            const size_t nMask = m_slots.size() - 1;
            for (size_t i = Home(key) & nMask;; i = (i + 1) & nMask) {
                const SSlot& slot = m_slots[i];
                if (!slot.bUsed)
                    return nullptr;
                if (slot.key == key)
                    return &slot.value;
            }
        }
        void Insert(const Key& key, const Value& value)
        {
            if ((m_nCount + 1) * 2 > m_slots.size())
                Grow();
            Place(key, value);
        }
        void Clear()
        {
            m_slots.clear();
            m_nCount = 0;
        }

    private:
        // A slot on a cache line of its own: a look-up in a table far larger than the caches
        // mostly misses, once per line it touches.
        struct alignas(64) SSlot {
            Key key{};
            Value value{};
            bool bUsed = false;
        };
        static size_t Home(const Key& key) { return key.Hash(); }
        void Place(const Key& key, const Value& value)
        {
            const size_t nMask = m_slots.size() - 1;
            size_t i = Home(key) & nMask;
            while (m_slots[i].bUsed)
                i = (i + 1) & nMask;
            m_slots[i] = {key, value, true};
            ++m_nCount;
        }
        void Grow()
        {
            std::vector<SSlot> old(std::max<size_t>(1024, m_slots.size() * 2));
            old.swap(m_slots);
            m_nCount = 0;
            for (const SSlot& slot : old) {
                if (slot.bUsed)
                    Place(slot.key, slot.value);
            }
        }
        std::vector<SSlot> m_slots;
        size_t m_nCount = 0;
    };
    struct SPieceKey {
        SKey key;
        size_t Hash() const;
        bool operator==(const SPieceKey& other) const = default;
    };
    struct SPiece {
        quint32 nOffset = 0;
        quint32 nCount = 0;
    };
    struct SChunkKey {
        qint64 t = 0;
        qint64 nClass = -1; // class * 2 + late
        size_t Hash() const
        {
            const quint64 n = (quint64(t) ^ (quint64(nClass) << 40)) * 0x9e3779b97f4a7c15ull;
            return size_t(n ^ (n >> 32));
        }
        bool operator==(const SChunkKey& other) const = default;
    };
    CTable<SPieceKey, SPiece> m_pieces;
    CTable<SChunkKey, std::pair<qint64, qint64>> m_chunks;
    std::vector<qint64> m_times; // time * 2 + 1 where the rate is on
    // By calendar class: the working time of [tFrom, tTo) at the rate 1 (each point 1 or 0);
    // bServed false when the layout holds other values.
    struct SWorkTable {
        qint64 tFrom = 0;
        qint64 tTo = 0;
        bool bBuilt = false;
        bool bServed = false;
        std::vector<SQuantityPoint> points;
    };
    std::vector<SWorkTable> m_workTables;
    bool LayOutWorkTable(SWorkTable& table, CCalendar& calendar, qint64 tFrom, qint64 tTo);
};

// AddResourceDemand into points in time order instead of a linked curve, for one record and
// selection over many spans: the same points with the same values, bit for bit. Serves a
// record without machine demand whose personnel demand is that of teams or employees on
// calendars of their own, none with time sheets or substituting (IsServed).
class CResourceDemandPoints
{
public:
    // pPieces, when given with the classes of the calendars, keeps and gives back the short
    // pieces (both outlive this object).
    CResourceDemandPoints(const CResource& resource, CResourceReference* pReference, int nCalendarId, int bPrimary,
                          qint64 nStep, const CResourceLoadSelection& selection, CDemandPieces* pPieces = nullptr,
                          const CTaskMoveClasses* pCalendarClasses = nullptr);
    bool IsServed() const { return m_bServed; }
    // AddResourceDemand(resource, curve, ..., tStart, tFinish, nStep, dFactor, bCost,
    // selection, bEndAtFinish) with the points as the curve.
    void Add(std::vector<SQuantityPoint>& points, qint64 tStart, qint64 tFinish, double dFactor, int bCost,
             int bEndAtFinish) const;

private:
    struct SAssignment {
        const CResourceVirtual* pVirtual;
        CCalendar* pCalendar;
        qint64 nWork; // working seconds of its volume, rounded up to the step
        qint64 nCalendarClass; // -1 when its pieces are not kept
        const CPeriods* pDisabled; // its disables, null for none
    };
    void BuildPiece(const SAssignment& assignment, qint64 tStart, qint64 tFinish, double dRate, int bEndAtFinish,
                    std::vector<SQuantityPoint>& points) const;
    CResourceReference* m_pReference;
    CDemandPieces* m_pPieces;
    int m_nCalendarId;
    int m_bPrimary;
    qint64 m_nStep;
    bool m_bServed = false;
    int m_nType = -1; // the personnel kind the demand comes from (-1 none)
    std::vector<SAssignment> m_assignments;
    // Where the last piece was merged into the points (the next is looked for from there).
    mutable size_t m_nMergeHint = 0;
};
