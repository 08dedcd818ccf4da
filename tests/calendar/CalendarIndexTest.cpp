// Calendar queries at random points over twenty years, asked in random order so that the
// cache grows at both ends between them, against a plain walk over the calendar's working
// periods written here; and the period index's searches, each begun where the previous one
// ended, against a scan of the periods.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/calendar/PeriodIndex.h"
#include "BaseCalss/calendar/Periods.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>
#include <vector>

namespace
{

constexpr qint64 H = 3600;
constexpr qint64 DAY = 86400;
constexpr qint64 tFrom = 1577836800; // 2020-01-01
constexpr qint64 tTo = tFrom + 20 * 365 * DAY;

struct SPeriod {
    qint64 tStart;
    qint64 tFinish;
};

// Mon-Fri 08-12, 13-17; Saturday 09-13; every 17th day a holiday, every 29th a short day.
void Fill(CCalendar& calendar)
{
    calendar.m_arrWeek.SetSize(7);
    for (int i = 0; i < 7; ++i) {
        calendar.m_arrWeek[i] = new CPeriods;
        if (i >= 1 && i <= 5) {
            calendar.m_arrWeek[i]->AddTail(8 * H, 12 * H, 1);
            calendar.m_arrWeek[i]->AddTail(13 * H, 17 * H, 1);
        } else if (i == 6) {
            calendar.m_arrWeek[i]->AddTail(9 * H, 13 * H, 1);
        }
    }
    for (qint64 tDay = tFrom - 400 * DAY; tDay < tTo + 400 * DAY; tDay += DAY) {
        const qint64 nDay = tDay / DAY;
        if (nDay % 17 == 0) {
            calendar.m_mapExeptions.SetAt(tDay, new CPeriods);
        } else if (nDay % 29 == 0) {
            CPeriods* pShort = new CPeriods;
            pShort->AddTail(10 * H, 11 * H + 30 * 60, 1);
            calendar.m_mapExeptions.SetAt(tDay, pShort);
        }
    }
    calendar.ClearCache();
}

// The working periods of every day from a year before to a year after the range.
std::vector<SPeriod> PlainPeriods(const CCalendar& calendar)
{
    std::vector<SPeriod> periods;
    for (qint64 tDay = tFrom - 365 * DAY; tDay < tTo + 365 * DAY; tDay += DAY)
        for (const CPeriod* p = calendar.GetDayPeriods(tDay).GetHead(); p; p = p->m_pNext)
            periods.push_back({tDay + p->m_tStart, tDay + p->m_tFinish});
    return periods;
}

// The end of d working seconds begun at t (walking forward); with align left and t not
// working, the end of work at or before (end - step).
qint64 PlainFinish(const std::vector<SPeriod>& periods, qint64 d, const qint64 t0, qint64 nStep, TYPETIMEALIGN align)
{
    qint64 t = t0;
    qint64 nRemaining = d;
    qint64 tFirst = -1;
    for (const SPeriod& p : periods) {
        if (p.tFinish < t || (p.tFinish == t && d != 0))
            continue;
        const qint64 l = std::max(p.tStart, t);
        if (tFirst < 0)
            tFirst = l;
        if (nRemaining <= p.tFinish - l) {
            const qint64 tEnd = l + nRemaining;
            if (align == typeTimeAlignLeft && tFirst > t0) {
                const qint64 x = tEnd - nStep;
                qint64 r = x;
                for (const SPeriod& q : periods)
                    if (q.tStart < x)
                        r = std::min(q.tFinish, x);
                return r;
            }
            return tEnd;
        }
        nRemaining -= p.tFinish - l;
        t = p.tFinish;
    }
    return -1;
}

qint64 PlainStart(const std::vector<SPeriod>& periods, qint64 d, const qint64 t0, qint64 nStep, TYPETIMEALIGN align)
{
    qint64 t = t0;
    qint64 nRemaining = d;
    qint64 tFirst = -1;
    for (auto it = periods.rbegin(); it != periods.rend(); ++it) {
        const SPeriod& p = *it;
        if (p.tStart > t || (p.tStart == t && d != 0))
            continue;
        const qint64 l = std::min(p.tFinish, t);
        if (tFirst < 0)
            tFirst = l;
        if (nRemaining <= l - p.tStart) {
            const qint64 tBegin = l - nRemaining;
            if (align == typeTimeAlignRight && tFirst < t0) {
                const qint64 x = tBegin + nStep;
                for (const SPeriod& q : periods)
                    if (q.tFinish > x)
                        return std::max(q.tStart, x);
                return -1;
            }
            return tBegin;
        }
        nRemaining -= l - p.tStart;
        t = p.tStart;
    }
    return -1;
}

qint64 PlainDuration(const std::vector<SPeriod>& periods, qint64 a, qint64 b)
{
    qint64 nSum = 0;
    for (const SPeriod& p : periods)
        nSum += std::max<qint64>(0, std::min(b, p.tFinish) - std::max(a, p.tStart));
    return nSum;
}

// Every search of the index at t and w against a scan of the periods.
void CheckSearches(const CPeriodIndex& index, const CPeriods& periods, qint64 t, qint64 w, const std::string& strCase)
{
    std::vector<SPeriod> list;
    std::vector<qint64> works; // work before each period, from the index's own base
    qint64 nWork = index.IsEmpty() ? 0 : index.WorkBefore(0);
    for (const CPeriod* p = periods.GetHead(); p; p = p->m_pNext) {
        list.push_back({p->m_tStart, p->m_tFinish});
        works.push_back(nWork);
        nWork += p->m_tFinish - p->m_tStart;
    }
    const int n = int(list.size());
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " count", n, index.GetCount());
    int nFinishAfter = -1, nFinishAtOrAfter = -1, nStartBefore = -1, nStartAtOrBefore = -1;
    int nReaching = -1, nBeginning = -1;
    qint64 nWorkBefore = n > 0 ? works[0] : 0;
    for (int i = 0; i < n; ++i) {
        const SPeriod& p = list[size_t(i)];
        if (nFinishAfter < 0 && p.tFinish > t)
            nFinishAfter = i;
        if (nFinishAtOrAfter < 0 && p.tFinish >= t)
            nFinishAtOrAfter = i;
        if (p.tStart < t)
            nStartBefore = i;
        if (p.tStart <= t)
            nStartAtOrBefore = i;
        if (nReaching < 0 && works[size_t(i)] + p.tFinish - p.tStart >= w)
            nReaching = i;
        if (works[size_t(i)] <= w)
            nBeginning = i;
        nWorkBefore += std::max<qint64>(0, std::min(t, p.tFinish) - p.tStart);
    }
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " finish after", nFinishAfter, index.FirstFinishingAfter(t));
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " finish at or after", nFinishAtOrAfter, index.FirstFinishingAtOrAfter(t));
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " start before", nStartBefore, index.LastStartingBefore(t));
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " start at or before", nStartAtOrBefore, index.LastStartingAtOrBefore(t));
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " reaching", nReaching, index.FirstReaching(w));
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " beginning", nBeginning, index.LastBeginningAtOrBefore(w));
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " work before", nWorkBefore, index.WorkBeforeTime(t));
}

} // namespace

class CCalendarIndexTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCalendarIndexTest);
    CPPUNIT_TEST(testRandomQueriesAgainstPlainWalk);
    CPPUNIT_TEST(testIndexSearchesAgainstScan);
    CPPUNIT_TEST(testBucketedSearchesAfterGrowth);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRandomQueriesAgainstPlainWalk()
    {
        CCalendar calendar;
        Fill(calendar);
        const std::vector<SPeriod> periods = PlainPeriods(calendar);
        CPeriods disabled;
        disabled.AddTail(tFrom - 3000 * DAY, tFrom - 2999 * DAY, 1);
        std::mt19937_64 random(7);
        auto pick = [&random](qint64 n) { return qint64(random() % quint64(n)); };
        for (int n = 0; n < 3000; ++n) {
            // Times on the quarter hour, durations up to a year of work.
            const qint64 t = tFrom + pick((tTo - tFrom) / 900) * 900;
            const qint64 d = pick(4) == 0 ? 0 : pick(pick(3) == 0 ? 2000 * H : 40 * H) / 900 * 900;
            const TYPETIMEALIGN align = pick(2) ? typeTimeAlignRight : typeTimeAlignLeft;
            const std::string strCase = "query " + std::to_string(n) + " t=" + std::to_string(t) +
                                        " d=" + std::to_string(d) + " align=" + std::to_string(int(align));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " finish", PlainFinish(periods, d, t, 60, align),
                                         calendar.GetFinishTime(nullptr, d, t, 60, align));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " start", PlainStart(periods, d, t, 60, align),
                                         calendar.GetStartTime(nullptr, d, t, 60, align));
            const qint64 t2 = t + pick(400 * DAY) - 200 * DAY;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " duration", PlainDuration(periods, t, t2),
                                         calendar.GetDuration(nullptr, t, t2));
            // A disabled period far away takes the walk over the periods: the same answers.
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " finish, walked", calendar.GetFinishTime(nullptr, d, t, 60, align),
                                         calendar.GetFinishTime(&disabled, d, t, 60, align));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " start, walked", calendar.GetStartTime(nullptr, d, t, 60, align),
                                         calendar.GetStartTime(&disabled, d, t, 60, align));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " duration, walked", calendar.GetDuration(nullptr, t, t2),
                                         calendar.GetDuration(&disabled, t, t2));
        }
    }

    void testBucketedSearchesAfterGrowth()
    {
        // Working periods of a few hours with short and long gaps, now and then a far
        // entry at either end (as the cache's sentinels lie); the index grows at the tail and
        // at the head between rounds of queries, many of them on period ends and next to them.
        std::mt19937_64 random(23);
        auto pick = [&random](qint64 n) { return qint64(random() % quint64(n)); };
        for (int nList = 0; nList < 40; ++nList) {
            CPeriods periods;
            CPeriodIndex index;
            qint64 tHead = tFrom + pick(DAY);
            qint64 tTail = tHead;
            auto gap = [&]() {
                const qint64 nKind = pick(20);
                return nKind == 0 ? pick(200 * DAY) : nKind < 4 ? 0 : nKind < 8 ? pick(3 * DAY) : 1 + pick(16 * H);
            };
            auto addTail = [&](int nCount) {
                for (int k = 0; k < nCount; ++k) {
                    const qint64 nLength = 1 + pick(nList % 2 ? 8 * H : 90);
                    periods.AddTail(tTail, tTail + nLength, 1);
                    tTail += nLength + gap();
                }
                if (pick(4) == 0) {
                    tTail += 1 + pick(300 * 365 * DAY);
                    periods.AddTail(tTail, tTail + 365 * DAY, 1);
                    tTail += 365 * DAY + 1;
                }
            };
            auto addHead = [&](int nCount) {
                for (int k = 0; k < nCount; ++k) {
                    const qint64 nLength = 1 + pick(nList % 2 ? 8 * H : 90);
                    tHead -= nLength + gap();
                    periods.AddHead(tHead, tHead + nLength, 1);
                }
            };
            addTail(int(1 + pick(300)));
            index.Build(periods);
            for (int nRound = 0; nRound < 6; ++nRound) {
                std::vector<qint64> ends;
                for (const CPeriod* p = periods.GetHead(); p; p = p->m_pNext) {
                    ends.push_back(p->m_tStart);
                    ends.push_back(p->m_tFinish);
                }
                const qint64 nWorkFirst = index.WorkBefore(0);
                const qint64 nWorkLast = index.WorkAfter(index.GetCount() - 1);
                for (int nQuery = 0; nQuery < 150; ++nQuery) {
                    const qint64 t = pick(2) ? ends[size_t(pick(qint64(ends.size())))] + pick(3) - 1
                                             : ends.front() - 20 + pick(ends.back() - ends.front() + 40);
                    const qint64 w = nWorkFirst - 10 + pick(nWorkLast - nWorkFirst + 20);
                    CheckSearches(index, periods, t, w,
                                  "list " + std::to_string(nList) + " round " + std::to_string(nRound) + " query " +
                                      std::to_string(nQuery) + " t=" + std::to_string(t) + " w=" + std::to_string(w));
                }
                // The periods starting from where the tail grows are kept (none is cut here).
                if (pick(2)) {
                    const qint64 tKeep = tTail;
                    addTail(int(pick(120)));
                    index.SyncAfterGrowth(periods, true, tKeep);
                } else {
                    addHead(int(pick(120)));
                    index.SyncAfterGrowth(periods, false, 0);
                }
            }
        }
    }

    void testIndexSearchesAgainstScan()
    {
        std::mt19937_64 random(19);
        auto pick = [&random](qint64 n) { return qint64(random() % quint64(n)); };
        for (int nList = 0; nList < 60; ++nList) {
            // Ascending periods, some touching, from one to a few hundred.
            CPeriods periods;
            qint64 t = pick(1000);
            for (qint64 n = 1 + pick(nList % 3 == 0 ? 4 : 300); n > 0; --n) {
                const qint64 nLength = 1 + pick(50);
                periods.AddTail(t, t + nLength, 1);
                t += nLength + (pick(3) == 0 ? 0 : 1 + pick(100));
            }
            CPeriodIndex index;
            index.Build(periods);
            std::vector<SPeriod> list;
            std::vector<qint64> works; // work before each period, from 0 as the index counts
            qint64 nWork = 0;
            for (const CPeriod* p = periods.GetHead(); p; p = p->m_pNext) {
                list.push_back({p->m_tStart, p->m_tFinish});
                works.push_back(nWork);
                nWork += p->m_tFinish - p->m_tStart;
            }
            const int n = int(list.size());
            qint64 tQuery = list.front().tStart;
            for (int nQuery = 0; nQuery < 300; ++nQuery) {
                // Mostly a step from the last query, sometimes a jump anywhere.
                if (pick(4) == 0)
                    tQuery = list.front().tStart - 20 + pick(t - list.front().tStart + 40);
                else
                    tQuery += pick(60) - 30;
                const qint64 w = pick(nWork + 20) - 10;
                int nFinishAfter = -1, nFinishAtOrAfter = -1, nStartBefore = -1, nStartAtOrBefore = -1;
                int nReaching = -1, nBeginning = -1;
                for (int i = n - 1; i >= 0; --i) {
                    if (list[size_t(i)].tFinish > tQuery)
                        nFinishAfter = i;
                    if (list[size_t(i)].tFinish >= tQuery)
                        nFinishAtOrAfter = i;
                    const qint64 nAfter = works[size_t(i)] + list[size_t(i)].tFinish - list[size_t(i)].tStart;
                    if (nAfter >= w)
                        nReaching = i;
                }
                for (int i = 0; i < n; ++i) {
                    if (list[size_t(i)].tStart < tQuery)
                        nStartBefore = i;
                    if (list[size_t(i)].tStart <= tQuery)
                        nStartAtOrBefore = i;
                    if (works[size_t(i)] <= w)
                        nBeginning = i;
                }
                qint64 nWorkBefore = 0;
                for (const SPeriod& p : list)
                    nWorkBefore += std::max<qint64>(0, std::min(tQuery, p.tFinish) - p.tStart);
                const std::string strCase = "list " + std::to_string(nList) + " query " + std::to_string(nQuery) +
                                            " t=" + std::to_string(tQuery) + " w=" + std::to_string(w);
                // In a random order, so that each search starts where another kind ended.
                const int nFirst = int(pick(7));
                for (int k = 0; k < 7; ++k) {
                    switch ((nFirst + k) % 7) {
                    case 0:
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " finish after", nFinishAfter,
                                                     index.FirstFinishingAfter(tQuery));
                        break;
                    case 1:
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " finish at or after", nFinishAtOrAfter,
                                                     index.FirstFinishingAtOrAfter(tQuery));
                        break;
                    case 2:
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " start before", nStartBefore,
                                                     index.LastStartingBefore(tQuery));
                        break;
                    case 3:
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " start at or before", nStartAtOrBefore,
                                                     index.LastStartingAtOrBefore(tQuery));
                        break;
                    case 4:
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " reaching", nReaching, index.FirstReaching(w));
                        break;
                    case 5:
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " beginning", nBeginning,
                                                     index.LastBeginningAtOrBefore(w));
                        break;
                    default:
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " work before", nWorkBefore,
                                                     index.WorkBeforeTime(tQuery));
                        break;
                    }
                }
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCalendarIndexTest, "Model");
