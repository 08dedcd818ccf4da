// Working seconds through the table by day, asked over forty years in random order (so that
// the cache grows at both ends between questions, and the table with it), on generated
// calendars from a few long periods a week to many short ones a day, two of them sharing one
// cache and asked by turns: against a plain sum over the calendars' working periods written
// here.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/MapPeriods.h"
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/calendar/WorkPositions.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr qint64 DAY = 86400;
constexpr qint64 tFrom = 1577836800; // 2020-01-01
constexpr qint64 tTo = tFrom + 40 * 365 * DAY;
// The span asked, within the one of the plain periods.
constexpr qint64 tFirst = tFrom - 365 * DAY;
constexpr qint64 tLast = tTo + 365 * DAY;

struct SPeriod {
    qint64 tStart;
    qint64 tFinish;
};

// Up to nMostPeriods random periods on each week day (some days none), random holidays and
// changed days.
void Fill(CCalendar& calendar, std::mt19937_64& random, int nMostPeriods)
{
    auto pick = [&random](qint64 n) { return qint64(random() % quint64(n)); };
    auto randomDay = [&] {
        auto* pDay = new CPeriods;
        const int nPeriods = int(pick(nMostPeriods + 1));
        std::vector<qint64> cuts;
        for (int k = 0; k < 2 * nPeriods; ++k)
            cuts.push_back(pick(DAY / 60 + 1) * 60);
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        for (size_t k = 0; k + 1 < cuts.size(); k += 2)
            pDay->AddTail(cuts[k], cuts[k + 1], 1);
        return pDay;
    };
    calendar.m_arrWeek.SetSize(7);
    for (int i = 0; i < 7; ++i)
        calendar.m_arrWeek[i] = randomDay();
    for (int n = 0; n < 400; ++n) {
        const qint64 tDay = tFrom - 2 * 365 * DAY + pick(44 * 365) * DAY;
        CPeriods* pOld = nullptr;
        if (calendar.m_mapExeptions.Lookup(tDay, pOld))
            delete pOld;
        calendar.m_mapExeptions.SetAt(tDay, pick(2) ? new CPeriods : randomDay());
    }
    calendar.ClearCache();
}

std::vector<SPeriod> PlainPeriods(const CCalendar& calendar)
{
    std::vector<SPeriod> periods;
    for (qint64 tDay = tFrom - 2 * 365 * DAY; tDay < tTo + 2 * 365 * DAY; tDay += DAY)
        for (const CPeriod* p = calendar.GetDayPeriods(tDay).GetHead(); p; p = p->m_pNext)
            periods.push_back({tDay + p->m_tStart, tDay + p->m_tFinish});
    return periods;
}

qint64 PlainDuration(const std::vector<SPeriod>& periods, qint64 a, qint64 b)
{
    qint64 nSum = 0;
    for (auto it = std::lower_bound(periods.begin(), periods.end(), a,
                                    [](const SPeriod& p, qint64 t) { return p.tFinish <= t; });
         it != periods.end() && it->tStart < b; ++it)
        nSum += std::max<qint64>(0, std::min(b, it->tFinish) - std::max(a, it->tStart));
    return nSum;
}

} // namespace

class CWorkPositionsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CWorkPositionsTest);
    CPPUNIT_TEST(testRandomQuestionsAgainstPlainSum);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRandomQuestionsAgainstPlainSum()
    {
        std::mt19937_64 random(11);
        auto pick = [&random](qint64 n) { return qint64(random() % quint64(n)); };
        for (int nCase = 0; nCase < 12; ++nCase) {
            const int nMostPeriods = nCase % 3 == 0 ? 1 : nCase % 3 == 1 ? 3 : 40;
            CCalendar first;
            CCalendar second;
            Fill(first, random, nMostPeriods);
            Fill(second, random, nMostPeriods);
            // Odd cases: a third calendar of the first one's definition shares its cache and
            // grows it behind the table's back.
            std::unique_ptr<CCalendar> pSharing;
            if (nCase % 2 == 1) {
                pSharing = std::make_unique<CCalendar>();
                pSharing->CopyFrom(first);
                pSharing->ShareCache(first);
            }
            const std::vector<SPeriod> firstPeriods = PlainPeriods(first);
            const std::vector<SPeriod> secondPeriods = PlainPeriods(second);
            first.ClearCache();
            second.ClearCache();
            if (pSharing)
                pSharing->ShareCache(first);
            CWorkPositions positions;
            bool bGrownBehind = false;
            for (int n = 0; n < 2000; ++n) {
                // After the sharing calendar grew the cache, the first one is asked.
                const bool bFirst = bGrownBehind || pick(3) != 0;
                bGrownBehind = false;
                CCalendar& calendar = bFirst ? first : second;
                // Whole minutes in a window about the middle that widens to the whole span (so
                // that the cache grows by the questions and, ahead of them, by the sharing
                // calendar); on period ends now and then; spans from nothing to decades.
                const qint64 nHalf = std::max<qint64>(DAY, (tLast - tFirst) / 2 * (n + 1) / 2000);
                const qint64 tLow = (tFirst + tLast) / 2 - nHalf;
                const qint64 tHigh = (tFirst + tLast) / 2 + nHalf;
                qint64 a = tLow + pick((tHigh - tLow) / 60) * 60;
                const qint64 nSpan = pick(4) == 0 ? pick(tHigh - tLow) : pick(30 * DAY);
                qint64 b = std::min(tHigh, a + nSpan / 60 * 60);
                if (pick(5) == 0) {
                    const std::vector<SPeriod>& periods = bFirst ? firstPeriods : secondPeriods;
                    if (!periods.empty())
                        b = std::max(a, periods[size_t(pick(qint64(periods.size())))].tFinish);
                }
                if (pick(10) == 0)
                    std::swap(a, b);
                if (pSharing && pick(10) == 0) {
                    pSharing->EnsureCache(pick(2) ? tLow - pick(tLow - tFirst + 1) : tHigh + pick(tLast - tHigh + 1));
                    bGrownBehind = true;
                }
                const std::string strCase = "case " + std::to_string(nCase) + " question " + std::to_string(n) +
                                            (bFirst ? " first" : " second") + " from " + std::to_string(a) + " to " +
                                            std::to_string(b);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, a < b ? PlainDuration(bFirst ? firstPeriods : secondPeriods, a, b) : 0,
                                             positions.Duration(&calendar, a, b));
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CWorkPositionsTest, "Model");
