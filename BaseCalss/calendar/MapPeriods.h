#pragma once

#include "foundation/Result.h"
#include "foundation/WinRecords.h"
#include "platform/MapPlus.h"

#include <QPoint>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class CConfig;
class CDC;
class CPeriods;
class CResourceReference;

// Period lists by day: the key is the start of a day (a multiple of 86400), the value the
// day's list: a calendar's exception day (periods in seconds after midnight, empty for a
// day off), a resource's absence day (empty, named by the absence kind) or shift-cycle day
// (empty, named by the decimal id of the pool calendar that applies).
//
// Single days live in the hash map this class is; dated items (absences, shift cycles)
// are kept as runs of days, each with one list, in an ordered map of disjoint runs, so a
// range costs the same whatever its length and a day is found in O(log runs). A single
// day of the hash map comes before a run that covers it. The map owns its lists and
// deletes them when emptied or destroyed.
class CMapPeriods : public CMapPlus<qint64, CPeriods*>
{
public:
    CMapPeriods() = default;
    ~CMapPeriods();
    CMapPeriods(const CMapPeriods&) = delete;
    CMapPeriods& operator=(const CMapPeriods&) = delete;

    // The list of a day, or null.
    CPeriods* GetDay(qint64 tDay) const;
    // Deletes every list and empties the map.
    void RemoveAll();
    // For each day of the other map: copies its list onto this map's list of that day,
    // adding one when this map has none (the other map's runs stay runs).
    void Append(const CMapPeriods& other);
    // Adds the days tFirstDay to tLastDay (both included) as a run with an empty list named
    // strName, on the days that have no list yet (the first entry of a day wins). Nothing
    // when the range runs backwards.
    void AddRange(qint64 tFirstDay, qint64 tLastDay, const QString& strName);
    // Adds the dated items of "01.07.26-14.07.26/U;03.08.26/7": every day of an item's
    // range (the end day included) that has no list yet gets an empty list named by the
    // text after the "/"; days already present keep theirs (the first item wins). An empty
    // item ends the text; items whose dates do not read, or whose range runs backwards,
    // add nothing.
    void ParseText(QStringView strText);
    // The same, and names the first item that added nothing (unreadable or backwards).
    CStatus TryParseText(QStringView strText);
    // The same days stored the same way: equal single days and equal runs, their lists
    // equal by CPeriods::IsEqual (names included).
    bool IsSameAs(const CMapPeriods& other) const;
    // The smallest time step over all lists; 3600 for an empty map.
    qint64 GetTimeStep() const;
    // Number of days that have a list.
    qint64 GetDayCount() const;
    // Calls the function for every run of days with one list: each single day and each
    // run (first and last day, both included); runs in day order, single days in the hash
    // map's order.
    void ForEachRun(const std::function<void(qint64 tFirstDay, qint64 tLastDay, const CPeriods& periods)>& fn) const;
    // The days within [tFrom, tTo] (days at midnight) that have a list, joined into
    // ascending, disjoint runs [first, last].
    std::vector<std::pair<qint64, qint64>> GetCoveredDays(qint64 tFrom, qint64 tTo) const;

    // Fills the days of row nRow that the map marks as free (an entry with an empty list) in
    // Calendar.colorrefHoliday (20 luminance darker with bDarken): the day across steps of a
    // day and longer, the step across shorter ones. With bText, at time-scale positions 10
    // to 21, the entry's name is written centred into the filled rectangle, ended with "..."
    // when too long. The clip is in model units (BaseCalss/draw/CalendarDraw.cpp).
    void DrawAbsences(CDC& dc, QPoint pointScroll, const RECT& rectClip, const CConfig& config, int nViewType,
                      bool bText, int nRow, bool bDarken, qint64 tOrigin) const;
    // The map as a resource's shift-cycle days: fills, in each time-scale step of row nRow,
    // the step's first day that has a cycle across the row's band, in the colour the pool
    // gives the cycle's calendar (the entry's name; 20 luminance darker with bDarken); a step
    // shorter than a day is filled as a whole when its day has one. It paints before the
    // row's load texts, which stay on top. The clip is in model units
    // (BaseCalss/draw/CalendarDraw.cpp).
    void DrawCycles(CDC& dc, QPoint pointScroll, const RECT& rectClip, const CConfig& config, int nViewType,
                    CResourceReference& pool, int nRow, bool bDarken, qint64 tOrigin) const;

private:
    struct SRun {
        qint64 tLastDay;
        CPeriods* pPeriods;
    };
    // Takes the days [tFirstDay, tLastDay] out of the runs, splitting runs at the ends.
    void CutRuns(qint64 tFirstDay, qint64 tLastDay);

    std::map<qint64, SRun> m_runs; // first day ->
};
