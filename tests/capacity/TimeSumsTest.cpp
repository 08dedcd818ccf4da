// Sums by time against a plain ordered map: a table of grids (refined, widened both ways,
// given up for the map when too wide or near the ends of time), then random additions,
// erasures and searches on half-hour, quarter-hour and odd grids, every filed time and its
// value checked in order after each batch, with the map kept from the start alongside.
#include "BaseCalss/capacity/TimeSums.h"

#include <cppunit/extensions/HelperMacros.h>

#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct SValue {
    double dValue = 0.0;
    int nCount = 0;
};

using CSums = CTimeSums<SValue>;

// Every filed time and value in order, walked forwards; each one's Before is the one before.
std::vector<std::pair<qint64, double>> Walk(CSums& sums)
{
    std::vector<std::pair<qint64, double>> filed;
    auto itBefore = sums.end();
    for (auto it = sums.begin(); it != sums.end(); ++it) {
        CPPUNIT_ASSERT(sums.Before(it) == itBefore);
        filed.emplace_back(it.Time(), it.Value().dValue);
        itBefore = it;
    }
    return filed;
}

std::vector<std::pair<qint64, double>> Walk(const std::map<qint64, SValue>& map)
{
    std::vector<std::pair<qint64, double>> filed;
    for (const auto& [t, value] : map)
        filed.emplace_back(t, value.dValue);
    return filed;
}
} // namespace

class CTimeSumsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTimeSumsTest);
    CPPUNIT_TEST(testGrids);
    CPPUNIT_TEST(testSearches);
    CPPUNIT_TEST(testAgainstPlainMap);
    CPPUNIT_TEST(testGetEachAsGet);
    CPPUNIT_TEST_SUITE_END();

public:
    void testGrids()
    {
        struct SCase {
            const char* pName;
            std::vector<qint64> times;
            bool bGrid;
        };
        const qint64 t0 = 1735718400; // Wed 1 Jan 2025 08:00 UTC
        const std::vector<SCase> cases = {
            {"one time", {t0}, true},
            {"hours", {t0, t0 + 3600, t0 + 4 * 3600}, true},
            {"refined to quarter hours", {t0, t0 + 3600, t0 + 900, t0 + 86400}, true},
            {"widened before the base", {t0, t0 + 3600, t0 - 800 * 3600, t0 - 3600}, true},
            {"widened after the end", {t0, t0 + 3600, t0 + 900 * 3600}, true},
            {"odd seconds over years", {t0, t0 + 1, t0 + 3LL * 365 * 86400}, false},
            {"a span too wide for the grid", {t0, t0 + 60, t0 + (CSums::nMaxSlots + 1) * 60}, false},
            {"the end of time", {t0, t0 + 3600, INT64_MAX}, false},
            {"the start of time", {INT64_MIN, t0}, false},
        };
        for (const SCase& c : cases) {
            CSums sums;
            std::map<qint64, SValue> expected;
            double dValue = 1.0;
            for (const qint64 t : c.times) {
                sums.Get(t).dValue += dValue;
                expected[t].dValue += dValue;
                dValue += 1.0;
            }
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pName, c.bGrid, sums.IsGrid());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pName, expected.size(), sums.Size());
            CPPUNIT_ASSERT_MESSAGE(c.pName, Walk(sums) == Walk(expected));
        }
        // A time filed again adds to its value; erasing all and filing anew starts a new grid.
        CSums sums;
        sums.Get(t0).dValue = 2.0;
        sums.Get(t0 + 3600).dValue = 3.0;
        sums.Get(t0).dValue += 0.5;
        CPPUNIT_ASSERT_EQUAL(2.5, sums.begin().Value().dValue);
        for (auto it = sums.begin(); it != sums.end();)
            it = sums.Erase(it);
        CPPUNIT_ASSERT_EQUAL(size_t(0), sums.Size());
        CPPUNIT_ASSERT(sums.begin() == sums.end());
        sums.Get(t0 + 7).dValue = 4.0;
        sums.Get(t0 + 14).dValue = 5.0;
        CPPUNIT_ASSERT(sums.IsGrid());
        CPPUNIT_ASSERT((Walk(sums) == std::vector<std::pair<qint64, double>>{{t0 + 7, 4.0}, {t0 + 14, 5.0}}));
        // The plain map, once chosen, stays through Clear.
        sums.SetPlainAlways(true);
        CPPUNIT_ASSERT(!sums.IsGrid());
        CPPUNIT_ASSERT((Walk(sums) == std::vector<std::pair<qint64, double>>{{t0 + 7, 4.0}, {t0 + 14, 5.0}}));
        sums.Clear();
        sums.Get(t0);
        CPPUNIT_ASSERT(!sums.IsGrid());
        sums.SetPlainAlways(false);
        sums.Clear();
        sums.Get(t0);
        CPPUNIT_ASSERT(sums.IsGrid());
    }

    void testSearches()
    {
        // Times 10:00, 11:00, 14:00 on a grid of hours: searches between, on and outside them.
        const qint64 t0 = 1735725600;
        for (const bool bPlain : {false, true}) {
            CSums sums;
            sums.SetPlainAlways(bPlain);
            for (const qint64 t : {t0, t0 + 3600, t0 + 4 * 3600})
                sums.Get(t).dValue = double(t - t0);
            struct SSearch {
                qint64 t;
                qint64 tLower; // first at or after, -1 none
                qint64 tLast;  // last at or before, -1 none
            };
            const SSearch searches[] = {
                {t0 - 86400, 0, -1},
                {t0 - 1, 0, -1},
                {t0, 0, 0},
                {t0 + 1, 3600, 0},
                {t0 + 3600, 3600, 3600},
                {t0 + 7200, 14400, 3600},
                {t0 + 14399, 14400, 3600},
                {t0 + 14400, 14400, 14400},
                {t0 + 14401, -1, 14400},
                {t0 + 86400 * 400, -1, 14400},
            };
            for (const SSearch& s : searches) {
                const std::string strCase = std::string(bPlain ? "plain " : "grid ") + std::to_string(s.t - t0);
                const auto itLower = sums.LowerBound(s.t);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, s.tLower < 0, itLower == sums.end());
                if (s.tLower >= 0)
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, t0 + s.tLower, itLower.Time());
                const auto itLast = sums.LastAtOrBefore(s.t);
                const SValue* pLast = std::as_const(sums).FindAtOrBefore(s.t);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, s.tLast < 0, itLast == sums.end());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, s.tLast < 0, pLast == nullptr);
                if (s.tLast >= 0) {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, t0 + s.tLast, itLast.Time());
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, double(s.tLast), pLast->dValue);
                }
            }
        }
    }

    void testAgainstPlainMap()
    {
        for (unsigned nSeed = 1; nSeed <= 12; ++nSeed) {
            std::mt19937 random(nSeed);
            // Grids of half hours, quarter hours and 7 s; every fourth seed also files a few
            // times off the grid, every sixth one far out (the map takes over).
            const qint64 nGrid = nSeed % 3 == 0 ? 1800 : nSeed % 3 == 1 ? 900 : 7;
            const qint64 nRange = nSeed % 2 == 0 ? 300 : 5000;
            const qint64 tBase = 1735718400 + qint64(random() % 1000) * nGrid;
            std::map<qint64, SValue> expected;
            CSums sums;
            CSums plain;
            plain.SetPlainAlways(true);
            for (int nBatch = 0; nBatch < 40; ++nBatch) {
                const bool bFilling = (nBatch / 8) % 2 == 0;
                for (int n = 0; n < 300; ++n) {
                    qint64 t = tBase + (qint64(random() % quint64(2 * nRange)) - nRange / 2) * nGrid;
                    if (nSeed % 4 == 0 && random() % 200 == 0)
                        t += 1 + qint64(random() % quint64(nGrid));
                    if (nSeed % 6 == 0 && random() % 500 == 0)
                        t += qint64(random() % 4) * CSums::nMaxSlots * nGrid;
                    const auto it = expected.find(t);
                    const bool bErase = it != expected.end() && (bFilling ? random() % 4 == 0 : random() % 4 != 0);
                    if (bErase) {
                        expected.erase(it);
                        sums.Erase(sums.LowerBound(t));
                        plain.Erase(plain.LowerBound(t));
                        continue;
                    }
                    const double dAdd = double(random() % 100) / 8.0;
                    expected[t].dValue += dAdd;
                    sums.Get(t).dValue += dAdd;
                    plain.Get(t).dValue += dAdd;
                }
                const std::string strCase = "seed " + std::to_string(nSeed) + " batch " + std::to_string(nBatch);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, expected.size(), sums.Size());
                CPPUNIT_ASSERT_MESSAGE(strCase, Walk(sums) == Walk(expected));
                CPPUNIT_ASSERT_MESSAGE(strCase, Walk(plain) == Walk(expected));
                // Searches at random times against the map's.
                for (int n = 0; n < 50; ++n) {
                    const qint64 t =
                        tBase + (qint64(random() % quint64(3 * nRange)) - nRange) * nGrid + qint64(random() % 3) - 1;
                    const auto itLower = expected.lower_bound(t);
                    const auto itGot = sums.LowerBound(t);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, itLower == expected.end(), itGot == sums.end());
                    if (itLower != expected.end())
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, itLower->first, itGot.Time());
                    const auto itUpper = expected.upper_bound(t);
                    const SValue* pLast = std::as_const(sums).FindAtOrBefore(t);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, itUpper == expected.begin(), pLast == nullptr);
                    if (itUpper != expected.begin()) {
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::prev(itUpper)->second.dValue, pLast->dValue);
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, std::prev(itUpper)->first, sums.LastAtOrBefore(t).Time());
                    }
                }
            }
            if (nSeed % 4 != 0 && nSeed % 6 != 0)
                CPPUNIT_ASSERT_MESSAGE("seed " + std::to_string(nSeed), sums.IsGrid());
        }
    }
    // GetEach, and GetAlong over the same times from a walk, against Get on a twin: runs of
    // times on the grid, between its slots, before and after it and far out, each visited in
    // turn with the value Get gives; now and then a time erased, and filed anew later.
    void testGetEachAsGet()
    {
        const qint64 t0 = 1735718400;
        for (unsigned nSeed = 1; nSeed <= 40; ++nSeed) {
            std::mt19937 random(nSeed);
            CSums each;
            CSums along; // the same times from a walk
            CSums twin;
            for (const qint64 t : {t0, t0 + 3600, t0 + 8 * 3600}) {
                each.Get(t).dValue = 1.0;
                along.Get(t).dValue = 1.0;
                twin.Get(t).dValue = 1.0;
            }
            for (int nBatch = 0; nBatch < 20; ++nBatch) {
                std::vector<qint64> times(size_t(random() % 30));
                for (qint64& t : times) {
                    switch (random() % 8) {
                    case 0: t = t0 + qint64(random() % 7200) - 3600; break;   // between slots
                    case 1: t = t0 - qint64(random() % 200) * 3600; break;    // before the base
                    case 2: t = t0 + qint64(random() % 400) * 3600; break;    // after the end
                    case 3: t = t0 + qint64(random() % 4) * 86400 * 3650; break; // far out
                    default: t = t0 + qint64(random() % 48) * 900; break;     // on a quarter grid
                    }
                }
                std::vector<size_t> visited;
                each.GetEach(times.size(), [&](size_t i) { return times[i]; }, [&](size_t i, SValue& value) {
                    visited.push_back(i);
                    value.dValue += double(i + 1);
                });
                size_t nNext = 0;
                size_t nAt = 0;
                std::vector<size_t> visitedAlong;
                along.GetAlong(
                    [&](qint64& t) {
                        if (nNext == times.size())
                            return false;
                        nAt = nNext++;
                        t = times[nAt];
                        return true;
                    },
                    [&](SValue& value) {
                        visitedAlong.push_back(nAt);
                        value.dValue += double(nAt + 1);
                    });
                for (size_t i = 0; i < times.size(); ++i)
                    twin.Get(times[i]).dValue += double(i + 1);
                // Now and then a time taken out again: its slot filed anew starts from nothing.
                if (!times.empty() && random() % 3 == 0) {
                    const qint64 tOut = times[random() % times.size()];
                    for (CSums* pSums : {&each, &along, &twin}) {
                        auto it = pSums->LowerBound(tOut);
                        if (it != pSums->end() && it.Time() == tOut)
                            pSums->Erase(it);
                    }
                }
                std::vector<size_t> order(times.size());
                for (size_t i = 0; i < order.size(); ++i)
                    order[i] = i;
                const std::string strCase = "seed " + std::to_string(nSeed) + " batch " + std::to_string(nBatch);
                CPPUNIT_ASSERT_MESSAGE(strCase, visited == order);
                CPPUNIT_ASSERT_MESSAGE(strCase + " along", visitedAlong == order);
                for (const CSums* pSums : {&each, &along}) {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, twin.IsGrid(), pSums->IsGrid());
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, twin.Size(), pSums->Size());
                }
                CPPUNIT_ASSERT_MESSAGE(strCase, Walk(each) == Walk(twin));
                CPPUNIT_ASSERT_MESSAGE(strCase + " along", Walk(along) == Walk(twin));
            }
        }
    }

};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTimeSumsTest, "Capacity");
