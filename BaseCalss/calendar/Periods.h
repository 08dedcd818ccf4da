#pragma once

#include "foundation/Result.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

class CArchive;
class CResourceQuantitys;

// One period [start, finish) of a CPeriods list, with its value (1 for working or counted
// time; other values belong to the list's owner).
class CPeriod
{
public:
    CPeriod(int nValue, qint64 tStart, qint64 tFinish) : m_nValue(nValue), m_tStart(tStart), m_tFinish(tFinish) {}

    qint64 GetStartTime() const { return m_tStart; }
    qint64 GetFinishTime() const { return m_tFinish; }
    CPeriod* GetNext() const { return m_pNext; }
    CPeriod* GetPrev() const { return m_pPrev; }

    int m_nValue;
    qint64 m_tStart;
    qint64 m_tFinish;
    CPeriod* m_pNext = nullptr;
    CPeriod* m_pPrev = nullptr;
};

// The model's list of time intervals: the shifts of a weekday (seconds after the day's
// midnight, a finish past 86400 for a shift that runs past midnight), a calendar day's
// working periods, a calendar's expanded cache of absolute working periods, blocked times
// and time-sheet periods. Invariant kept by AddPeriod: start < finish for every period and
// each period finishes at or before the next one starts. The list owns its periods; the
// links are public so that walks cost no calls.
class CPeriods
{
public:
    CPeriods() = default;
    ~CPeriods();
    CPeriods(const CPeriods&) = delete;
    CPeriods& operator=(const CPeriods&) = delete;

    bool IsEmpty() const { return m_nCount == 0; }
    int GetCount() const { return m_nCount; }
    CPeriod* GetHead() const { return m_pHead; }
    CPeriod* GetTail() const { return m_pTail; }

    // Inserts [tStart, tFinish) at its ordered place: the result covers the union of the old
    // periods and the new one, split at tStart and tFinish inside old periods; the parts not
    // covered before get nValue, the old parts keep theirs; neighbours are not joined. An
    // empty or reversed range adds nothing. O(n).
    void AddPeriod(qint64 tStart, qint64 tFinish, int nValue);
    // Replaces the periods and the name by copies of the other list's.
    void Copy(const CPeriods& other);
    // Same count, pairwise equal starts and finishes (values not compared) and equal names.
    bool IsEqual(const CPeriods& other) const;
    // Appends the value-1 periods to a step curve at the given rate.
    void AddToQuantitys(CResourceQuantitys& curve, double dRate) const;
    // The coarsest of 3600, 1800, 900, 600, 300 and 60 s that the boundaries fit, tested in
    // order (a boundary is not tested again after the step went down); 60 when none fits.
    qint64 GetTimeStep() const;

    // The periods as FormatDateRange texts joined by ";".
    QString GetText(bool bWholeDays) const;
    // Replaces the periods by the date ranges of "01.12.06 13:00-02.12.06 12:00;15.12.06",
    // each [from, to) with value 1, in text order. An empty item ends the text; an item that
    // is no date range is skipped.
    void ParseDateText(QStringView strText);
    // The same, and names the first item that was skipped or that starts before the
    // previous one ends.
    CStatus TryParseDateText(QStringView strText);
    // Appends the day shifts of "08:00-12:00;13:00-17:00" (seconds after the day's
    // midnight, value 1). An item that starts before the previous one ended belongs to the
    // next day; a shift whose end is not after its start runs past midnight. An empty item
    // ends the text; an item without both times is skipped.
    void ParseTimeText(QStringView strText);
    // The same, and names the first item that was skipped.
    CStatus TryParseTimeText(QStringView strText);

    // Archive form: count (32-bit), then per period value (32-bit), start and finish
    // (64-bit). Older schemas store no value (47-75: 64-bit times; up to 46: unsigned 32-bit
    // times); such periods read as value 1. Read periods are appended in order. A truncated
    // or oversized list throws CArchiveException.
    void Serialize(CArchive& ar);

    // Low-level list operations for owners that keep the order themselves (the calendar's
    // cache, archive readers).
    CPeriod* AddTail(qint64 tStart, qint64 tFinish, int nValue);
    CPeriod* AddHead(qint64 tStart, qint64 tFinish, int nValue);
    CPeriod* InsertBefore(CPeriod* pBefore, qint64 tStart, qint64 tFinish, int nValue);
    CPeriod* InsertAfter(CPeriod* pAfter, qint64 tStart, qint64 tFinish, int nValue);
    void Remove(CPeriod* pPeriod);
    void RemoveAll();

    QString m_strName;
    int m_nCount = 0;
    CPeriod* m_pHead = nullptr;
    CPeriod* m_pTail = nullptr;
};
