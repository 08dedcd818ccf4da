#pragma once

#include "BaseCalss/calendar/CalendarCache.h"
#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/calendar/MapResourceQuantitys2D.h"
#include "BaseCalss/calendar/PeriodIndex.h"
#include "BaseCalss/calendar/Periods.h"
#include "foundation/ColorHls.h"
#include "foundation/Result.h"
#include "foundation/WinRecords.h"
#include "platform/Array.h"
#include "platform/MapPlus.h"

#include <QPoint>
#include <QString>
#include <QtGlobal>

#include <limits>
#include <memory>

class CConfig;
class CControlConfig;
class CDC;
class CResourceReference;
class CResourceQuantitys;
class CXmlNode;

// Alignment of a duration's end that falls outside working time.
enum TYPETIMEALIGN {
    typeTimeAlignLeft = 0,  // toward earlier times
    typeTimeAlignRight = 1, // toward later times
};

constexpr qint64 SECOND_IN_DAY = 86400;
constexpr qint64 SECOND_IN_MINUTE = 60;

// The seven weekday shift lists of a calendar, index 0 Sunday.
using CArrPeriods = CArray<CPeriods*>;
// Start of a time-scale period -> its number of working days (filled by the capacity engine).
using CMapWork = CMapPlus<qint64, qint64>;

// Working time: where the next or previous working instant lies, where a working duration
// starting or ending at a time ends or starts, how many working seconds lie between two
// times, where working days begin and end.
//
// A day's working periods come from the first rule that has the day: the resource's
// absence days (no work), its shift-cycle days (the base rule of the pool calendar the day
// names), the calendar's dated exceptions, else the weekday list. Times are model time
// (seconds, UTC rules, days before 1970 included).
//
// Every query walks m_periodsCache, a lazily grown list of absolute working periods
// (ascending, not overlapping, value 1) that always covers one contiguous stretch of days:
// a build reaches 91 days beyond the asked time, and a query grows it again only when it
// comes within a day of an end. Forward builds end at the year-3000 sentinel
// [3000-01-01, 3001-01-01); backward builds go down to 1900-01-01 (days before 1970 have
// their weekdays) and end there with the sentinel [1899-01-01, 1900-01-01). So every walk
// is bounded, also for a calendar without any working time, which answers forward queries
// with 3000-01-01 and backward ones with 1900-01-01. An index of the cache (arrays with the
// cumulative working time, grown with it) finds the period at a time, and the end of a
// working duration or the working time between two times, by binary search: a query costs
// O(log n) wherever the previous one was (with disabled periods, plus the periods walked).
//
// The calendar owns its weekday lists and the lists of its three maps. The cache may be
// shared with calendars of the same definition (ShareCache): the pool's resource calendars
// derived from one base calendar mostly are plain copies of it. After any change of the
// week or the maps the owner calls ClearCache, which gives a calendar that shared its cache
// a new one of its own. Not thread-safe: every query changes the cache, also for the other
// calendars that hold it.
class CCalendar
{
public:
    // Sentinels and limits of the cache.
    static constexpr qint64 tYear3000 = 32503680000; // 3000-01-01, the model's "no date"
    static constexpr qint64 tYear3001 = 32535216000; // 3001-01-01
    static constexpr qint64 tYear1900 = -2208988800; // 1900-01-01, lowest day built
    static constexpr qint64 tYear1899 = -2240524800; // 1899-01-01

    CCalendar();
    ~CCalendar();
    CCalendar(const CCalendar&) = delete;
    CCalendar& operator=(const CCalendar&) = delete;

    // Deletes the weekday lists (the week array becomes empty), the lists of the three maps
    // and the cache.
    void RemoveAll();
    // Empties the cache and the capacity engine's working-day caches, and deletes the inner
    // maps of its curve cache (which do not own their curves). A cache shared with other
    // calendars stays theirs; this one gets a new, empty one.
    void ClearCache();

    // True when both calendars expand every day to the same working periods: the same cache
    // span, weekday lists and dated maps (equal as stored, names included), and, when there
    // are shift-cycle days, the same pool. Conservative: calendars that would give the same
    // days from differently stored maps count as different.
    bool HasSameDefinition(const CCalendar& other) const;
    // From now on this calendar works on the other's cache (its own goes). Only for
    // calendars of the same definition (HasSameDefinition), and asserted so.
    void ShareCache(const CCalendar& other);
    bool SharesCacheWith(const CCalendar& other) const { return m_periodsCache == other.m_periodsCache; }

    // Reads a pool "calendar" element: the shifts of "week/dayweek[@id=1..7]" (1 Sunday)
    // and the "exeption/day" elements (date, shift, idref_dayweek; the first of a date
    // wins). A missing weekday or shift is a day without work. Malformed shift texts lose
    // their bad items; exception days with an unreadable date or an idref_dayweek outside
    // 1-7 are left out; each such problem is written to the trace log.
    void LoadXML(const CXmlNode& element);
    // The same, returning the first problem met (the calendar is loaded as far as it goes).
    CStatus TryLoadXML(const CXmlNode& element);

    // The periods of a day (seconds after its midnight): exceptions, else the weekday.
    const CPeriods& GetBaseDayPeriods(qint64 tDay) const;
    // The same with the resource's absence and shift-cycle days in front.
    const CPeriods& GetDayPeriods(qint64 tDay) const;

    // Grows the cache so that it covers t with a margin; true when it added anything.
    bool EnsureCache(qint64 t);
    // Expands days into the cache: forward when tFrom < tTo, else backward.
    void BuildCache(qint64 tFrom, qint64 tTo);

    // Earliest working instant at or after t that no disabled period blocks.
    qint64 GetStartTime(const CPeriods* pDisabled, qint64 t);
    // Latest working instant at or before t (an end of work).
    qint64 GetFinishTime(const CPeriods* pDisabled, qint64 t);
    // Start of nDuration working seconds that end at t. With typeTimeAlignRight and t not
    // in working time, the start moves to the next working instant after (start + nStep).
    qint64 GetStartTime(const CPeriods* pDisabled, qint64 nDuration, qint64 t, qint64 nStep, TYPETIMEALIGN align);
    // End of nDuration working seconds that start at t. With typeTimeAlignLeft and t not in
    // working time, the end moves to the end of work at or before (end - nStep).
    qint64 GetFinishTime(const CPeriods* pDisabled, qint64 nDuration, qint64 t, qint64 nStep, TYPETIMEALIGN align);
    // Start of a working day (the start of a day's first period) at or after t (right) or
    // at or before t (left).
    qint64 GetPrimaryStartTime(const CPeriods* pDisabled, qint64 t, TYPETIMEALIGN align);
    // End of a working day at or after t (right) or at or before t (left).
    qint64 GetPrimaryFinishTime(const CPeriods* pDisabled, qint64 t, TYPETIMEALIGN align);
    // Working seconds in [tFrom, tTo); 0 when tFrom >= tTo.
    qint64 GetDuration(const CPeriods* pDisabled, qint64 tFrom, qint64 tTo);
    // Appends the working time of [tFrom, tTo) to a step curve at the given rate, after the
    // value-1 periods of pSecond (rate 1) when given.
    void GetQuantitys(const CPeriods* pDisabled, const CPeriods* pSecond, CResourceQuantitys& curve, qint64 tFrom,
                      qint64 tTo, double dRate);

    // Length of a typical working day: the most frequent weekday total among the totals at
    // or above the average, else the integer average; 0 without working weekdays.
    qint64 GetWorkSecondsPerDay() const;
    // Days d = tFrom, tFrom + 86400, ... before tTo that have work by the base rule.
    int CountWorkDays(qint64 tFrom, qint64 tTo) const;

    // What the pool's calendar manager needs to derive a resource calendar from a base
    // calendar. Each empties the cache.
    // Copies the span, the seven weekday lists and the three dated maps of the base.
    void CopyFrom(const CCalendar& base);
    // The same, except that the base's exception days are read where they are instead of
    // copied (m_mapExeptions stays empty): for the pool's resource calendars, whose base
    // outlives them and keeps its days. CopyFrom and RemoveAll end the borrowing.
    void CopyBorrowingExeptions(const CCalendar& base);
    // The exception days in force: the own map, or the borrowed base's.
    const CMapPeriods& GetExeptions() const { return m_pExeptionsOf ? m_pExeptionsOf->m_mapExeptions : m_mapExeptions; }
    // Adds a resource's absence days (named by their kind).
    void AddAbsences(const CMapPeriods& absences);
    // Adds a resource's shift-cycle days (named by a pool calendar id); the pool answers
    // which calendar a day names and must outlive this calendar.
    void AddCycles(const CMapPeriods& cycles, CResourceReference* pReference);

    qint64 m_nCacheSpan = 7862400;
    CArrPeriods m_arrWeek;
    CMapPeriods m_mapExeptions;
    CMapPeriods m_mapAbsences;
    CMapPeriods m_mapCycles;
    // The expanded day cache, never null; see CCalendarCache.
    std::shared_ptr<CCalendarCache> m_periodsCache;
    CMapWork m_mapWork[6];
    // The capacity engine's cache of quantity curves, filled and read by the engine. The
    // calendar owns the inner maps and deletes them in ClearCache; their curves are the
    // engine's.
    CMapResourceQuantitys2D m_mapQuantitys2D;
    CResourceReference* m_pReference = nullptr;

    // Drawing of the time-scaled chart panes (BaseCalss/draw/CalendarDraw.cpp, CellText.cpp).
    // The clip rectangle is in model units (x seconds after the time origin, y the unscrolled
    // row layout; right and bottom outside); bands and cells are pixels. The scale steps are
    // the cells of the configuration's finest header row. Pixel positions of times are
    // clamped, so times far outside the pane (year 9999, the 64-bit maximum) land beyond its
    // edge on their own side. Each leaves the device context as it found it.
    //
    // "Now" read from the clock: local wall time expressed as model time.
    static constexpr qint64 tNowFromClock = std::numeric_limits<qint64>::min();
    // Shading of non-working days and of the step holding now (with bShade), then grid lines
    // at the step ends in the style and colour of Calendar.logpenNet (width 1). When
    // printing a row view whose layout has no lower pane (type 20), the band ends below the
    // last of nRows rows. Steps narrower on a print preview's device than in logical units
    // get no grid line.
    static void DrawNonWorkingTime(CDC& dc, QPoint pointScroll, const RECT& rectClip, const CConfig& config,
                                   const CControlConfig* pViewConfig, int nViewType, int nRows, qint64 tOrigin,
                                   const CCalendar* pCalendar, bool bShade, qint64 tNow = tNowFromClock);
    // Fills the days of the step [tStepStart, tStepEnd) that have no working periods, between
    // the band's top (inside) and bottom (outside), from one pixel right of the grid line when
    // the day starts with the step. Nothing at time-scale positions 0 to 6.
    static void DrawWeekends(CDC& dc, QPoint pointScroll, const CConfig& config, const CCalendar* pCalendar,
                             COLORREF colour, int nBandTop, int nBandBottom, qint64 tStepStart, qint64 tStepEnd,
                             qint64 tOrigin);
    // Fills the step when it holds tNow, then (positions 7 to 21) its non-working days in the
    // colour 20 luminance darker.
    static void DrawNow(CDC& dc, QPoint pointScroll, const CConfig& config, const CCalendar* pCalendar, COLORREF colour,
                        int nBandTop, int nBandBottom, qint64 tStepStart, qint64 tStepEnd, qint64 tOrigin,
                        qint64 tNow = tNowFromClock);
    // Shades row nRow outside [tFirstAvailable, tLastAvailable) in Calendar.colorrefStop (20
    // luminance darker with bDarken). Nothing for row -1 or a row outside the clip.
    static void DrawStopTime(CDC& dc, QPoint pointScroll, const RECT& rectClip, const CConfig& config, int nViewType,
                             int nRow, qint64 tFirstAvailable, qint64 tLastAvailable, bool bDarken, qint64 tOrigin);
    // Centred text of one or more lines ("\n") in a cell (pixels): each line centred in a
    // slot of (cell height / lines) from the cell's top, an empty line keeping its slot, lines
    // after the first one pixel higher; font Table.logfontResource scaled by the display
    // scale (bold, underlined as asked); each line clipped to its slot, narrowed to the part
    // of the cell inside the clip rectangle (pixels). Nothing for an empty cell.
    static void DrawCellText(CDC& dc, const RECT& rectClip, const RECT& rectCell, const QString& strText,
                             COLORREF colourText, bool bBold, bool bUnderline);
    // The current time as the painters see it: local wall time expressed as model time.
    static qint64 GetNow();

private:
    const CPeriods& GetWeekdayPeriods(qint64 tDay) const;
    const CCalendar* GetCycleCalendar(const QString& strId) const;
    bool IsDayStart(qint64 t) const;

    void BuildForward(qint64 tFrom, qint64 tTo);
    void BuildBackward(qint64 tFrom, qint64 tTo);

    // Cache searches through the index, O(log n).
    CPeriod* FirstFinishingAfter(qint64 t); // first period with finish > t
    CPeriod* FirstFinishingAtOrAfter(qint64 t);
    CPeriod* LastStartingBefore(qint64 t); // last period with start < t
    CPeriod* LastStartingAtOrBefore(qint64 t);
    // The duration queries without disabled periods, over the cumulative table.
    qint64 WorkFinishOf(qint64 nDuration, qint64 t, qint64 nStep, TYPETIMEALIGN align);
    qint64 WorkStartOf(qint64 nDuration, qint64 t, qint64 nStep, TYPETIMEALIGN align);

    // Grows the cache at t after a walk ran off an end; false when nothing could be added.
    bool GrowAt(qint64 t);
    // Detaches a shared cache (a new empty one) or empties an own one.
    void DropCache();
    // The span, the weekday lists and the absence and cycle days of the base.
    void CopyWeekAndDays(const CCalendar& base);

    // The calendar whose exception days this one reads (CopyBorrowingExeptions), or null.
    const CCalendar* m_pExeptionsOf = nullptr;

    // The cache's periods, and their arrays with the cumulative working time, kept in step
    // by BuildCache.
    CPeriods& Cached() const { return m_periodsCache->m_periods; }
    CPeriodIndex& Index() const { return m_periodsCache->m_index; }
};
