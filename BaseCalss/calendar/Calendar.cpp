#include "BaseCalss/calendar/Calendar.h"

#include "BaseCalss/calendar/CalendarEdits.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/calendar/WorkingTimePoints.h"
#include "BaseCalss/pool/ResourceReference.h"

#include "foundation/CivilTime.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "foundation/Logger.h"
#include "foundation/XmlHelpers.h"

#include <algorithm>
#include <limits>

namespace
{
// t + n held at the 64-bit limits: durations counted on past the calendar's sentinels
// from a time near a limit end there instead of wrapping round.
qint64 AddHeld(qint64 t, qint64 n)
{
    qint64 tSum = 0;
    if (__builtin_add_overflow(t, n, &tSum))
        return n < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return tSum;
}

// The base calendar of a pool calendar id, or null when the pool has none.
const CCalendar* GetPoolCalendar(CResourceReference* pReference, int nId)
{
    constexpr int nKindBaseCalendar = 6; // no resource: the pool calendar itself
    return pReference->GetCalendar(nId, false, nKindBaseCalendar, 0);
}

const CPeriods& EmptyPeriods()
{
    static const CPeriods s_periods;
    return s_periods;
}

// Cursor over an ascending disabled list that moves both ways, so that searches that go
// back a little stay cheap.
class CDisabledCursor
{
public:
    explicit CDisabledCursor(const CPeriods* pDisabled) : m_pPeriod(pDisabled ? pDisabled->m_pHead : nullptr) {}

    // The first disabled period with finish >= t (bFinishEqual) or finish > t, or null.
    const CPeriod* FirstFinishingFrom(qint64 t, bool bFinishEqual)
    {
        if (!m_pPeriod)
            return nullptr;
        auto before = [&](const CPeriod* p) { return bFinishEqual ? p->m_tFinish < t : p->m_tFinish <= t; };
        while (m_pPeriod->m_pPrev && !before(m_pPeriod->m_pPrev))
            m_pPeriod = m_pPeriod->m_pPrev;
        while (m_pPeriod && before(m_pPeriod)) {
            if (!m_pPeriod->m_pNext)
                return nullptr; // stay on the last one for later searches
            m_pPeriod = m_pPeriod->m_pNext;
        }
        return m_pPeriod;
    }

private:
    const CPeriod* m_pPeriod;
};

} // namespace

CCalendar::CCalendar() : m_periodsCache(std::make_shared<CCalendarCache>()) {}

CCalendar::~CCalendar()
{
    RemoveAll();
    ClearCache();
}

void CCalendar::RemoveAll()
{
    for (qsizetype i = 0; i < m_arrWeek.GetSize(); ++i)
        delete m_arrWeek[i];
    m_arrWeek.RemoveAll();
    m_mapExeptions.RemoveAll();
    m_pExeptionsOf = nullptr;
    m_mapAbsences.RemoveAll();
    m_mapCycles.RemoveAll();
    DropCache();
}

void CCalendar::DropCache()
{
    if (m_periodsCache.use_count() > 1)
        m_periodsCache = std::make_shared<CCalendarCache>();
    else
        m_periodsCache->Clear();
}

void CCalendar::ClearCache()
{
    CCalendarEdits::Add();
    DropCache();
    for (CMapWork& mapWork : m_mapWork)
        mapWork.RemoveAll();
    m_mapQuantitys2D.RemoveAllDelete();
}

// ---------------------------------------------------------------------------------------
// Loading

void CCalendar::LoadXML(const CXmlNode& element)
{
    const CStatus status = TryLoadXML(element);
    if (!status)
        theLogger.Log(3000, u"CCalendar::LoadXML %s", status.Message());
}

CStatus CCalendar::TryLoadXML(const CXmlNode& element)
{
    QString strProblem;
    auto note = [&](const QString& strText) {
        if (strProblem.isEmpty())
            strProblem = strText;
    };

    RemoveAll();
    m_arrWeek.SetSize(7);
    for (int nId = 1; nId <= 7; ++nId) {
        const CXmlNode day = element.SelectSingleNode(FormatText(u"week/dayweek[ @id='%d']", nId));
        const QString strShift = day ? GetAttributStringXML(day, u"shift") : QString();
        auto* pPeriods = new CPeriods;
        m_arrWeek[nId - 1] = pPeriods;
        if (const CStatus status = pPeriods->TryParseTimeText(strShift); !status)
            note(FormatText(u"weekday %d: %s", nId, status.Message()));
    }

    for (const CXmlNode day : element.SelectNodes(u"exeption/day")) {
        const QString strDate = GetAttributStringXML(day, u"date");
        const qint64 tDay = ParseIsoDate(strDate);
        if (tDay == 0 && strDate != u"1970-01-01") {
            note(FormatText(u"exception day \"%s\": not a date", strDate));
            continue;
        }
        if (m_mapExeptions.GetDay(tDay))
            continue; // the first day of a date wins
        const QString strShift = GetAttributStringXML(day, u"shift");
        const QString strWeekday = GetAttributStringXML(day, u"idref_dayweek");
        auto* pPeriods = new CPeriods;
        if (!strShift.isEmpty()) {
            if (const CStatus status = pPeriods->TryParseTimeText(strShift); !status)
                note(FormatText(u"exception day %s: %s", strDate, status.Message()));
        } else if (!strWeekday.isEmpty()) {
            bool bOk = false;
            const int nWeekday = strWeekday.toInt(&bOk);
            if (!bOk || nWeekday < 1 || nWeekday > 7) {
                note(FormatText(u"exception day %s: idref_dayweek \"%s\" is not 1-7", strDate, strWeekday));
                delete pPeriods;
                continue;
            }
            pPeriods->Copy(*m_arrWeek[nWeekday - 1]);
        }
        m_mapExeptions[tDay] = pPeriods;
    }
    ClearCache();
    return strProblem.isEmpty() ? CStatus() : CStatus::Failure(strProblem);
}

void CCalendar::CopyFrom(const CCalendar& base)
{
    if (&base == this)
        return;
    RemoveAll();
    CopyWeekAndDays(base);
    m_mapExeptions.Append(base.GetExeptions());
    ClearCache();
}

void CCalendar::CopyBorrowingExeptions(const CCalendar& base)
{
    if (&base == this)
        return;
    const CCalendar* pOwner = base.m_pExeptionsOf ? base.m_pExeptionsOf : &base;
    RemoveAll();
    CopyWeekAndDays(base);
    m_pExeptionsOf = pOwner;
    ClearCache();
}

void CCalendar::CopyWeekAndDays(const CCalendar& base)
{
    m_nCacheSpan = base.m_nCacheSpan;
    m_arrWeek.SetSize(base.m_arrWeek.GetSize());
    for (qsizetype i = 0; i < base.m_arrWeek.GetSize(); ++i) {
        m_arrWeek[i] = new CPeriods;
        if (base.m_arrWeek[i])
            m_arrWeek[i]->Copy(*base.m_arrWeek[i]);
    }
    m_mapAbsences.Append(base.m_mapAbsences);
    m_mapCycles.Append(base.m_mapCycles);
}

void CCalendar::AddAbsences(const CMapPeriods& absences)
{
    m_mapAbsences.Append(absences);
    ClearCache();
}

void CCalendar::AddCycles(const CMapPeriods& cycles, CResourceReference* pReference)
{
    m_pReference = pReference;
    m_mapCycles.Append(cycles);
    ClearCache();
}

bool CCalendar::HasSameDefinition(const CCalendar& other) const
{
    if (&other == this)
        return true;
    if (m_nCacheSpan != other.m_nCacheSpan || m_arrWeek.GetSize() != other.m_arrWeek.GetSize())
        return false;
    for (qsizetype i = 0; i < m_arrWeek.GetSize(); ++i) {
        const CPeriods* pDay = m_arrWeek[i];
        const CPeriods* pOther = other.m_arrWeek[i];
        if (!pDay || !pOther ? pDay != pOther : !pDay->IsEqual(*pOther))
            return false;
    }
    // Cycle days name pool calendars, which only the same pool answers alike.
    if (m_mapCycles.GetDayCount() != 0 && m_pReference != other.m_pReference)
        return false;
    return GetExeptions().IsSameAs(other.GetExeptions()) && m_mapAbsences.IsSameAs(other.m_mapAbsences) &&
           m_mapCycles.IsSameAs(other.m_mapCycles);
}

void CCalendar::ShareCache(const CCalendar& other)
{
    Q_ASSERT(HasSameDefinition(other));
    m_periodsCache = other.m_periodsCache;
}

// ---------------------------------------------------------------------------------------
// Day lookup

const CPeriods& CCalendar::GetWeekdayPeriods(qint64 tDay) const
{
    // 1970-01-04 was a Sunday; the floor remainder gives days before 1970 their weekday.
    const qint64 nWeekday = FloorMod(FloorDiv(tDay, SECOND_IN_DAY) - 3, 7);
    if (nWeekday >= m_arrWeek.GetSize() || !m_arrWeek[nWeekday])
        return EmptyPeriods();
    return *m_arrWeek[nWeekday];
}

const CPeriods& CCalendar::GetBaseDayPeriods(qint64 tDay) const
{
    if (const CPeriods* pPeriods = GetExeptions().GetDay(tDay))
        return *pPeriods;
    return GetWeekdayPeriods(tDay);
}

const CPeriods& CCalendar::GetDayPeriods(qint64 tDay) const
{
    if (const CPeriods* pAbsence = m_mapAbsences.GetDay(tDay))
        return *pAbsence;
    if (const CPeriods* pCycle = m_mapCycles.GetDay(tDay)) {
        // A day that names a calendar the pool lacks keeps this calendar's own rule.
        if (const CCalendar* pCalendar = GetCycleCalendar(pCycle->m_strName))
            return pCalendar->GetBaseDayPeriods(tDay);
    }
    return GetBaseDayPeriods(tDay);
}

bool CCalendar::IsDayStart(qint64 t) const
{
    const qint64 tDay = DayStart(t);
    const CPeriods& periods = GetDayPeriods(tDay);
    return !periods.IsEmpty() && t - tDay == periods.m_pHead->m_tStart;
}

qint64 CCalendar::GetWorkSecondsPerDay() const
{
    qint64 nTotals[7] = {};
    qint64 nSum = 0;
    int nWorking = 0;
    for (int i = 0; i < 7; ++i) {
        if (i < m_arrWeek.GetSize() && m_arrWeek[i]) {
            for (const CPeriod* p = m_arrWeek[i]->m_pHead; p; p = p->m_pNext) {
                if (p->m_nValue == 1)
                    nTotals[i] += p->m_tFinish - p->m_tStart;
            }
        }
        nSum += nTotals[i];
        if (nTotals[i] > 0)
            ++nWorking;
    }
    if (nWorking == 0)
        return 0;
    const qint64 nAverage = nSum / nWorking;
    int nBest = -1, nBestCount = 0;
    for (int i = 0; i < 7; ++i) {
        int nCount = 1;
        for (int j = i + 1; j < 7; ++j) {
            if (nTotals[j] == nTotals[i])
                ++nCount;
        }
        if (nTotals[i] >= nAverage && nCount > nBestCount) {
            nBest = i;
            nBestCount = nCount;
        }
    }
    return nBestCount > 1 ? nTotals[nBest] : nAverage;
}

int CCalendar::CountWorkDays(qint64 tFrom, qint64 tTo) const
{
    int nCount = 0;
    for (qint64 tDay = tFrom; tDay < tTo; tDay += SECOND_IN_DAY) {
        if (!GetBaseDayPeriods(tDay).IsEmpty())
            ++nCount;
    }
    return nCount;
}

// ---------------------------------------------------------------------------------------
// Cache

bool CCalendar::EnsureCache(qint64 tAsked)
{
    // The cache never reaches past the sentinels, so a time beyond them (up to the 64-bit
    // limits) is asked as the sentinel's end: the build stays bounded and nothing overflows.
    const qint64 t = std::clamp(tAsked, tYear1899, tYear3001);
    const CCalendarCache& cache = *m_periodsCache;
    if (!cache.m_periods.IsEmpty() && t > cache.m_tHeadStart + SECOND_IN_DAY &&
        t < cache.m_tTailFinish - SECOND_IN_DAY)
        return false;
    bool bBuilt = false;
    if (Cached().IsEmpty()) {
        BuildCache(t - m_nCacheSpan, t + m_nCacheSpan);
        bBuilt = true;
    }
    if (!Cached().IsEmpty() && t <= Cached().m_pHead->m_tStart + SECOND_IN_DAY) {
        BuildCache(Cached().m_pHead->m_tStart, t - m_nCacheSpan);
        bBuilt = true;
    }
    if (!Cached().IsEmpty() && t >= Cached().m_pTail->m_tFinish - SECOND_IN_DAY) {
        BuildCache(Cached().m_pTail->m_tStart, t + m_nCacheSpan);
        bBuilt = true;
    }
    return bBuilt;
}

void CCalendar::BuildCache(qint64 tFrom, qint64 tTo)
{
    // A forward build changes nothing before the day it starts on; a backward one only
    // adds in front. The index follows the cache at the end that moved.
    if (tFrom < tTo) {
        const qint64 tKeep = qMax(DayStart(tFrom), tYear1900);
        BuildForward(tFrom, tTo);
        Index().SyncAfterGrowth(Cached(), true, tKeep);
    } else {
        BuildBackward(tFrom, tTo);
        Index().SyncAfterGrowth(Cached(), false, 0);
    }
    m_periodsCache->SyncBounds();
}

void CCalendar::BuildForward(qint64 tFrom, qint64 tTo)
{
    CPeriods& cache = Cached();
    // Drops cached periods at or after s and cuts one that runs into s.
    auto trimTail = [&cache](qint64 s) {
        while (cache.m_pTail && cache.m_pTail->m_tStart >= s)
            cache.Remove(cache.m_pTail);
        if (cache.m_pTail && cache.m_pTail->m_tFinish > s)
            cache.m_pTail->m_tFinish = s;
    };

    qint64 tDay = qMax(DayStart(tFrom), tYear1900);
    bool bMore = true;
    bool bLookahead = false;
    while (bMore || bLookahead) {
        if (tDay >= tYear3000) {
            if (!cache.m_pTail || cache.m_pTail->m_tStart < tYear3000) {
                trimTail(tYear3000);
                cache.AddTail(tYear3000, tYear3001, 1);
            }
            return;
        }
        const CPeriods& day = GetDayPeriods(tDay);
        if (day.IsEmpty()) {
            bLookahead = false;
            tDay += SECOND_IN_DAY;
            continue;
        }
        for (const CPeriod* p = day.m_pHead; p; p = p->m_pNext) {
            const qint64 s = tDay + p->m_tStart;
            trimTail(s);
            if (bLookahead)
                return; // the day after the last one only cuts a shift running into it
            cache.AddTail(s, tDay + p->m_tFinish, 1);
            bMore = tDay < tTo;
        }
        if (!bMore)
            bLookahead = true;
        tDay += SECOND_IN_DAY;
    }
}

void CCalendar::BuildBackward(qint64 tFrom, qint64 tTo)
{
    CPeriods& cache = Cached();
    qint64 tDay = DayStart(tFrom);
    bool bMore = true;
    while (tDay >= tYear1900) {
        const CPeriods& day = GetDayPeriods(tDay);
        if (!day.IsEmpty()) {
            bMore = tDay > tTo;
            for (const CPeriod* p = day.m_pTail; p; p = p->m_pPrev) {
                const qint64 s = tDay + p->m_tStart;
                qint64 f = tDay + p->m_tFinish;
                if (cache.m_pHead && s >= cache.m_pHead->m_tStart)
                    continue;
                if (cache.m_pHead && f > cache.m_pHead->m_tStart)
                    f = cache.m_pHead->m_tStart;
                cache.AddHead(s, f, 1);
            }
        }
        tDay -= SECOND_IN_DAY;
        if (!bMore)
            return;
    }
    if (!cache.m_pHead || cache.m_pHead->m_tStart >= tYear1900)
        cache.AddHead(tYear1899, tYear1900, 1);
}

bool CCalendar::GrowAt(qint64 t)
{
    const int nCount = Cached().m_nCount;
    const qint64 tHead = Cached().m_pHead ? Cached().m_pHead->m_tStart : 0;
    const qint64 tTail = Cached().m_pTail ? Cached().m_pTail->m_tFinish : 0;
    EnsureCache(t);
    const CPeriods& cache = Cached();
    return cache.m_nCount != nCount || (cache.m_pHead && cache.m_pHead->m_tStart != tHead) ||
           (cache.m_pTail && cache.m_pTail->m_tFinish != tTail);
}

CPeriod* CCalendar::FirstFinishingAfter(qint64 t)
{
    const int i = Index().FirstFinishingAfter(t);
    return i < 0 ? nullptr : Index().Period(i);
}

CPeriod* CCalendar::FirstFinishingAtOrAfter(qint64 t)
{
    const int i = Index().FirstFinishingAtOrAfter(t);
    return i < 0 ? nullptr : Index().Period(i);
}

CPeriod* CCalendar::LastStartingBefore(qint64 t)
{
    const int i = Index().LastStartingBefore(t);
    return i < 0 ? nullptr : Index().Period(i);
}

CPeriod* CCalendar::LastStartingAtOrBefore(qint64 t)
{
    const int i = Index().LastStartingAtOrBefore(t);
    return i < 0 ? nullptr : Index().Period(i);
}

// ---------------------------------------------------------------------------------------
// Queries. Every walk either moves strictly forward (backward) through the cache and the
// disabled list, or grows the cache; a growth that adds nothing (past the sentinels) ends
// the walk where it stands.

qint64 CCalendar::GetStartTime(const CPeriods* pDisabled, qint64 t)
{
    EnsureCache(t);
    const CPeriod* q = pDisabled ? pDisabled->m_pHead : nullptr;
    qint64 b = t;
    // The times come from the index's arrays, not the periods themselves, which saves
    // a visit to a list node per query.
    for (;;) {
        const int i = Index().FirstFinishingAfter(b);
        if (i < 0) {
            if (!GrowAt(b))
                return b;
            continue;
        }
        const qint64 r = qMax(Index().Start(i), b);
        while (q && q->m_tFinish <= r)
            q = q->m_pNext;
        if (q && q->m_tStart <= r) {
            b = q->m_tFinish;
            continue;
        }
        return r;
    }
}

qint64 CCalendar::GetFinishTime(const CPeriods* pDisabled, qint64 t)
{
    EnsureCache(t);
    const CPeriod* q = pDisabled ? pDisabled->m_pTail : nullptr;
    qint64 b = t;
    for (;;) {
        const int i = Index().LastStartingBefore(b);
        if (i < 0) {
            if (!GrowAt(b))
                return b;
            continue;
        }
        const qint64 r = qMin(Index().Finish(i), b);
        while (q && q->m_tStart >= r)
            q = q->m_pPrev;
        if (q && q->m_tFinish >= r) {
            b = q->m_tStart;
            continue;
        }
        return r;
    }
}

qint64 CCalendar::GetFinishTime(const CPeriods* pDisabled, qint64 nDuration, qint64 t, qint64 nStep,
                                TYPETIMEALIGN align)
{
    EnsureCache(t);
    if (!pDisabled || pDisabled->IsEmpty())
        return WorkFinishOf(nDuration, t, nStep, align);
    qint64 e = t;
    qint64 nRemaining = nDuration;
    qint64 tFirst = 0;
    bool bFirst = false;
    const CPeriod* q = pDisabled ? pDisabled->m_pHead : nullptr;
    for (;;) {
        // With no duration, a start at a period's finish ends there.
        const CPeriod* p = nDuration == 0 ? FirstFinishingAtOrAfter(e) : FirstFinishingAfter(e);
        if (!p) {
            // The cache before e does not change when it grows forward, so the walk goes
            // on where it stands instead of starting again.
            if (!GrowAt(e))
                return AddHeld(e, nRemaining);
            continue;
        }
        const qint64 l = qMax(p->m_tStart, e);
        while (q && q->m_tFinish <= l)
            q = q->m_pNext;
        if (q && q->m_tStart <= l) {
            e = q->m_tFinish;
            continue;
        }
        const qint64 h = q && q->m_tStart < p->m_tFinish ? q->m_tStart : p->m_tFinish;
        if (!bFirst) {
            bFirst = true;
            tFirst = l;
        }
        if (nRemaining <= h - l) {
            if (align == typeTimeAlignLeft && tFirst > t)
                return GetFinishTime(pDisabled, l + nRemaining - nStep);
            return l + nRemaining;
        }
        nRemaining -= h - l;
        e = h;
    }
}

qint64 CCalendar::GetStartTime(const CPeriods* pDisabled, qint64 nDuration, qint64 t, qint64 nStep, TYPETIMEALIGN align)
{
    EnsureCache(t);
    if (!pDisabled || pDisabled->IsEmpty())
        return WorkStartOf(nDuration, t, nStep, align);
    qint64 e = t;
    qint64 nRemaining = nDuration;
    qint64 tFirst = 0;
    bool bFirst = false;
    const CPeriod* q = pDisabled ? pDisabled->m_pTail : nullptr;
    for (;;) {
        const CPeriod* p = nDuration == 0 ? LastStartingAtOrBefore(e) : LastStartingBefore(e);
        if (!p) {
            if (!GrowAt(e))
                return AddHeld(e, -nRemaining);
            continue;
        }
        const qint64 l = qMin(p->m_tFinish, e);
        while (q && q->m_tStart >= l)
            q = q->m_pPrev;
        if (q && q->m_tFinish >= l) {
            e = q->m_tStart;
            continue;
        }
        const qint64 g = q && q->m_tFinish > p->m_tStart ? q->m_tFinish : p->m_tStart;
        if (!bFirst) {
            bFirst = true;
            tFirst = l;
        }
        if (nRemaining <= l - g) {
            if (align == typeTimeAlignRight && tFirst < t)
                return GetStartTime(pDisabled, l - nRemaining + nStep);
            return l - nRemaining;
        }
        nRemaining -= l - g;
        e = g;
    }
}

qint64 CCalendar::GetPrimaryStartTime(const CPeriods* pDisabled, qint64 t, TYPETIMEALIGN align)
{
    if (align != typeTimeAlignLeft && align != typeTimeAlignRight)
        return 0;
    const bool bRight = align == typeTimeAlignRight;
    EnsureCache(t);
    CDisabledCursor disabled(pDisabled);

    const CPeriod* p = FirstFinishingAfter(t);
    while (!p) {
        if (!GrowAt(t))
            return bRight ? tYear3000 : t;
        p = FirstFinishingAfter(t);
    }
    qint64 s = p->m_tStart;
    if (const CPeriod* d = disabled.FirstFinishingFrom(s, true); d && d->m_tStart <= s)
        s = bRight ? d->m_tFinish : d->m_tStart;

    qint64 x = s;
    if (bRight) {
        if (s >= t && IsDayStart(s))
            return s;
        for (;;) {
            p = FirstFinishingAfter(x);
            if (!p) {
                if (!GrowAt(x))
                    return tYear3000; // no working day starts after t within the model's time
                continue;
            }
            x = p->m_tStart;
            if (const CPeriod* d = disabled.FirstFinishingFrom(x, true); d && d->m_tStart <= x)
                x = d->m_tFinish;
            if (x > t && IsDayStart(x))
                return x;
            x = qMax(x, p->m_tFinish);
        }
    }
    if (s <= t && IsDayStart(s))
        return s;
    for (;;) {
        p = LastStartingBefore(x);
        if (!p) {
            if (!GrowAt(x))
                return x; // no working day starts before t within the model's time
            continue;
        }
        x = p->m_tStart;
        if (const CPeriod* d = disabled.FirstFinishingFrom(x, true); d && d->m_tStart <= x)
            x = d->m_tStart;
        if (x < t && IsDayStart(x))
            return x;
        x = qMin(x, p->m_tStart - 1);
    }
}

qint64 CCalendar::GetPrimaryFinishTime(const CPeriods* pDisabled, qint64 t, TYPETIMEALIGN align)
{
    if (align != typeTimeAlignLeft && align != typeTimeAlignRight)
        return 0;
    const bool bRight = align == typeTimeAlignRight;
    EnsureCache(t);
    CDisabledCursor disabled(pDisabled);

    // The end of the working day before the day start s, and that end moved out of a
    // disabled period that holds it.
    auto endBefore = [&](qint64 s, qint64& tBefore) -> bool {
        const CPeriod* p = LastStartingBefore(s);
        while (!p) {
            if (!GrowAt(s))
                return false;
            p = LastStartingBefore(s);
        }
        tBefore = p->m_tFinish;
        return true;
    };
    auto moved = [&](qint64 f) {
        if (const CPeriod* d = disabled.FirstFinishingFrom(f, true); d && d->m_tStart <= f)
            return bRight ? d->m_tFinish : d->m_tStart;
        return f;
    };

    qint64 s = GetPrimaryStartTime(pDisabled, t, typeTimeAlignRight);
    qint64 tBefore = 0;
    if (!endBefore(s, tBefore))
        return s;
    qint64 f = moved(tBefore);
    if (((!bRight && f <= t) || (bRight && f >= t)) && f == tBefore)
        return f;
    // Each round moves s to the next (previous) day start, which exists up to the
    // sentinels; past them the walk ends.
    for (;;) {
        const qint64 sNext = bRight ? GetPrimaryStartTime(pDisabled, s + 1, typeTimeAlignRight)
                                    : GetPrimaryStartTime(pDisabled, s - 1, typeTimeAlignLeft);
        if (bRight ? sNext <= s : sNext >= s)
            return f;
        s = sNext;
        if (!endBefore(s, tBefore))
            return f;
        f = moved(tBefore);
        if (f == tBefore)
            return f;
    }
}

qint64 CCalendar::GetDuration(const CPeriods* pDisabled, qint64 tFrom, qint64 tTo)
{
    if (tFrom >= tTo)
        return 0;
    EnsureCache(tFrom);
    EnsureCache(tTo);
    if (!pDisabled || pDisabled->IsEmpty()) {
        // The cache is contiguous: it holds every period between the two times.
        return Index().WorkBeforeTime(tTo) - Index().WorkBeforeTime(tFrom);
    }
    const CPeriod* q = pDisabled->m_pHead;
    qint64 nSum = 0;
    qint64 x = tFrom;
    for (;;) {
        const CPeriod* p = FirstFinishingAfter(x);
        if (!p) {
            if (!GrowAt(x))
                return nSum;
            continue;
        }
        x = qMax(x, p->m_tStart);
        if (x >= tTo)
            return nSum;
        while (q && q->m_tFinish <= x)
            q = q->m_pNext;
        if (q && q->m_tStart <= x) {
            x = q->m_tFinish;
            continue;
        }
        const qint64 e = q && q->m_tStart < p->m_tFinish ? q->m_tStart : p->m_tFinish;
        nSum += qMin(tTo, e) - x;
        x = e;
        EnsureCache(x);
    }
}

void CCalendar::GetQuantitys(const CPeriods* pDisabled, const CPeriods* pSecond, CResourceQuantitys& curve,
                             qint64 tFrom, qint64 tTo, double dRate)
{
    EnsureCache(tFrom);
    EnsureCache(tTo);
    if (pSecond && !pSecond->IsEmpty()) {
        pSecond->AddToQuantitys(curve, 1.0);
        if (!curve.IsEmpty())
            tFrom = curve.GetLast()->m_nTime;
    }
    // The end of the linked curve; the two builds above cover [tFrom, tTo).
    struct SEnd {
        CResourceQuantitys& curve;
        bool HasLast() const { return curve.GetLast() != nullptr; }
        qint64 LastTime() const { return curve.GetLast()->m_nTime; }
        void RaiseLast(double dAdd) { curve.GetLast()->m_dValue += dAdd; }
        void Append(qint64 t, double dValue) { curve.AddTail(t, dValue); }
    } end{curve};
    AppendWorkingTime(Index(), pDisabled, end, tFrom, tTo, dRate);
}

const CCalendar* CCalendar::GetCycleCalendar(const QString& strId) const
{
    if (!m_pReference)
        return nullptr;
    bool bOk = false;
    const int nId = strId.toInt(&bOk);
    if (!bOk)
        return nullptr;
    return GetPoolCalendar(m_pReference, nId);
}

// Without disabled periods a working duration is two searches in the cumulative table: the
// period where the walk would begin, and the one in which its work is used up.
qint64 CCalendar::WorkFinishOf(qint64 nDuration, qint64 t, qint64 nStep, TYPETIMEALIGN align)
{
    for (;;) {
        // With no duration, a start at a period's finish ends there.
        const int i = nDuration == 0 ? Index().FirstFinishingAtOrAfter(t) : Index().FirstFinishingAfter(t);
        if (i < 0) {
            if (!GrowAt(t))
                return AddHeld(t, nDuration);
            continue;
        }
        const qint64 l = qMax(Index().Start(i), t);
        if (nDuration <= Index().Finish(i) - l) {
            if (align == typeTimeAlignLeft && l > t)
                return GetFinishTime(nullptr, l + nDuration - nStep);
            return l + nDuration;
        }
        // Past the first period, so the search cannot stop on its boundary.
        const qint64 w = Index().WorkBefore(i) + (l - Index().Start(i)) + nDuration;
        const int j = Index().FirstReaching(w);
        if (j < 0) {
            const int nLast = Index().GetCount() - 1;
            if (GrowAt(Index().Finish(nLast)))
                continue;
            return Index().Finish(nLast) + (w - Index().WorkAfter(nLast));
        }
        const qint64 tEnd = Index().Start(j) + (w - Index().WorkBefore(j));
        if (align == typeTimeAlignLeft && l > t)
            return GetFinishTime(nullptr, tEnd - nStep);
        return tEnd;
    }
}

qint64 CCalendar::WorkStartOf(qint64 nDuration, qint64 t, qint64 nStep, TYPETIMEALIGN align)
{
    for (;;) {
        const int i = nDuration == 0 ? Index().LastStartingAtOrBefore(t) : Index().LastStartingBefore(t);
        if (i < 0) {
            if (!GrowAt(t))
                return AddHeld(t, -nDuration);
            continue;
        }
        const qint64 l = qMin(Index().Finish(i), t);
        if (nDuration <= l - Index().Start(i)) {
            if (align == typeTimeAlignRight && l < t)
                return GetStartTime(nullptr, l - nDuration + nStep);
            return l - nDuration;
        }
        const qint64 w = Index().WorkBefore(i) + (l - Index().Start(i)) - nDuration;
        const int j = Index().LastBeginningAtOrBefore(w);
        if (j < 0) {
            if (GrowAt(Index().Start(0)))
                continue;
            return Index().Start(0) - (Index().WorkBefore(0) - w);
        }
        const qint64 tBegin = Index().Start(j) + (w - Index().WorkBefore(j));
        if (align == typeTimeAlignRight && l < t)
            return GetStartTime(nullptr, tBegin + nStep);
        return tBegin;
    }
}
