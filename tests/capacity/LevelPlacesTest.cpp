// The places the levelling load remembers for task moves, shared by tasks whose moves read
// the same things: every place it gives back for a task equals that task's own move, over
// generated tasks that share employees, durations and flags (so that many share a class)
// and some that must not share (calendar disables, other durations or flags).
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/capacity/BuildOptimization.h"
#include "BaseCalss/capacity/LevelQuantitys.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/pool/ResourceReference.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;
// Employees of the fixture pool, 1201 with a calendar of its own.
const int arrEmployees[] = {1101, 1201, 1301};

CResourceVirtual* Assign(CTask* pTask, int nId, qint64 nVolume)
{
    return AddTestAssignment(pTask, typeResourceEmployee, nId, nVolume);
}

std::vector<CTask*> Generate(CModelFixture& fx, std::mt19937& random, bool bTrusted)
{
    CPack* pRoot = fx.Root();
    pRoot->m_bTrustedScheduling = bTrusted ? 1 : 0;
    CPack* pPack = fx.AddPack(pRoot, 2);
    std::vector<CTask*> tasks;
    for (int n = 0; n < 30; ++n) {
        const qint64 nDuration = qint64(8 + 8 * (random() % 3)) * nHour;
        CTask* pTask = fx.AddTask(pPack, 10 + n, July2024(1) + 8 * nHour, nDuration);
        pTask->m_bPrimaryStart = random() % 5 == 0 ? 1 : 0;
        if (random() % 6 != 0) {
            CResourceVirtual* pVirtual = Assign(pTask, arrEmployees[random() % 3], nDuration);
            if (random() % 8 == 0) {
                const qint64 tFrom = July2024(2 + int(random() % 10)) + 8 * nHour;
                pVirtual->GetCalendarDisables().AddPeriod(tFrom, tFrom + 2 * 86400, 1);
            }
        }
        tasks.push_back(pTask);
    }
    return tasks;
}
// A random subset of the times, ascending and without repeats.
std::vector<qint64> TriedTimes(std::mt19937& random, const std::vector<qint64>& times)
{
    std::vector<qint64> tried;
    for (const qint64 t : times) {
        if (random() % 2 == 0)
            tried.push_back(t);
    }
    std::sort(tried.begin(), tried.end());
    tried.erase(std::unique(tried.begin(), tried.end()), tried.end());
    return tried;
}
} // namespace

class CLevelPlacesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CLevelPlacesTest);
    CPPUNIT_TEST(testRememberedPlacesAreTheTasksOwn);
    CPPUNIT_TEST(testRememberedChainPlacesAreTheChainsOwn);
    CPPUNIT_TEST(testChainAlignedByTimesAsByMoves);
    CPPUNIT_TEST(testKeptDemandPlacesAsOwnDemand);
    CPPUNIT_TEST(testKeptLoadAsFreshLoad);
    CPPUNIT_TEST(testReplacedStepsAsTakenOutAndPutIn);
    CPPUNIT_TEST(testCurvesOfTheSameTimesReplacedAsTakenOutAndPutIn);
    CPPUNIT_TEST(testMembersWithoutLevelledResourceUseAllFilter);
    CPPUNIT_TEST(testEmployeesOfOneCalendarSharePlaces);
    CPPUNIT_TEST(testBestPlaceAgainstEveryStep);
    CPPUNIT_TEST(testPlacesScoredInPartAsInFull);
    CPPUNIT_TEST(testRoundHalfAwayAsLibraryRound);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRememberedPlacesAreTheTasksOwn()
    {
        for (unsigned nSeed = 1; nSeed <= 6; ++nSeed) {
            std::mt19937 random(nSeed);
            CModelFixture fx;
            const std::vector<CTask*> tasks = Generate(fx, random, nSeed % 3 == 0);
            std::vector<qint64> times;
            for (int n = 0; n < 40; ++n)
                times.push_back(July2024(1 + int(random() % 20)) + qint64(random() % 48) * 1800);
            CLevelQuantitys load;
            int nFound = 0;
            for (int nRound = 0; nRound < 3; ++nRound) {
                for (CTask* pTask : tasks) {
                    // Each placement tries an ascending subset of the times in both directions.
                    const std::vector<qint64> tried = TriedTimes(random, times);
                    load.BeginPlaces(pTask);
                    for (const qint64 t : tried) {
                        for (const bool bStart : {true, false}) {
                            if (bStart)
                                pTask->ChangeStartTime(t);
                            else
                                pTask->ChangeFinishTime(t);
                            qint64 timeStart = 0;
                            qint64 timeFinish = 0;
                            if (!load.FindPlace(t, bStart, timeStart, timeFinish)) {
                                load.RememberPlace(t, bStart, pTask->m_timeStart, pTask->m_timeFinish);
                                continue;
                            }
                            ++nFound;
                            const std::string strCase = "seed " + std::to_string(nSeed) + " task " +
                                                        std::to_string(pTask->m_nId) + " at " + std::to_string(t);
                            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, pTask->m_timeStart, timeStart);
                            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, pTask->m_timeFinish, timeFinish);
                        }
                    }
                    load.EndPlaces();
                }
            }
            CPPUNIT_ASSERT_MESSAGE("places were shared", nFound > 1000);
        }
    }

    // Members of no-delay chains: the task's own move, the chain's alignment from the place
    // it reached (which may shift the task itself) and the whole move with every member's
    // place, each given back as the real moves make them, whatever the members' places
    // before. Chains of two to four with delays, other calendars and calendar disables among
    // the members.
    void testRememberedChainPlacesAreTheChainsOwn()
    {
        for (unsigned nSeed = 1; nSeed <= 4; ++nSeed) {
            std::mt19937 random(nSeed + 300);
            CModelFixture fx;
            const std::vector<CTask*> tasks = Generate(fx, random, false);
            for (size_t n = 0; n + 4 <= tasks.size(); n += 5) {
                const size_t nLength = 2 + random() % 3;
                for (size_t i = 0; i + 1 < nLength; ++i) {
                    CSerial* pSerial = fx.AddLink(tasks[n + i], tasks[n + i + 1], typeConnectSerial1FSW);
                    if (random() % 3 == 0)
                        pSerial->m_nDelayTime = qint64(random() % 3) * 4 * nHour;
                }
            }
            std::vector<qint64> times;
            for (int n = 0; n < 30; ++n)
                times.push_back(July2024(1 + int(random() % 20)) + qint64(random() % 48) * 1800);
            CLevelQuantitys load;
            int nFound = 0;
            int nAligned = 0;
            int nMoves = 0;
            for (int nRound = 0; nRound < 3; ++nRound) {
                for (CTask* pTask : tasks) {
                    std::vector<CTask*> chain;
                    CLevelQuantitys::GetChainTasks(pTask, chain);
                    // Scatters the chain: no answer may depend on where it was.
                    const auto scatter = [&]() {
                        for (CTask* pMember : chain) {
                            if (random() % 2 == 0)
                                pMember->ChangeStartTime(times[random() % times.size()]);
                        }
                    };
                    const std::vector<qint64> tried = TriedTimes(random, times);
                    load.BeginPlaces(pTask);
                    for (const qint64 t : tried) {
                        for (const bool bStart : {true, false}) {
                            const std::string strCase = "seed " + std::to_string(nSeed) + " task " +
                                                        std::to_string(pTask->m_nId) + " at " + std::to_string(t);
                            scatter();
                            if (bStart)
                                pTask->ChangeStartTime(t);
                            else
                                pTask->ChangeFinishTime(t);
                            const qint64 timeOwnStart = pTask->m_timeStart;
                            const qint64 timeOwnFinish = pTask->m_timeFinish;
                            qint64 timeStart = 0;
                            qint64 timeFinish = 0;
                            if (load.FindPlace(t, bStart, timeStart, timeFinish)) {
                                ++nFound;
                                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, timeOwnStart, timeStart);
                                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, timeOwnFinish, timeFinish);
                            } else {
                                load.RememberPlace(t, bStart, timeOwnStart, timeOwnFinish);
                            }
                            if (chain.size() < 2)
                                continue;
                            pTask->AlignNoDelayChain(0);
                            timeStart = timeOwnStart;
                            timeFinish = timeOwnFinish;
                            if (load.FindAligned(timeStart, timeFinish)) {
                                ++nAligned;
                                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " aligned", pTask->m_timeStart, timeStart);
                                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " aligned", pTask->m_timeFinish, timeFinish);
                            } else {
                                load.RememberAligned(timeOwnStart, timeOwnFinish, pTask->m_timeStart,
                                                     pTask->m_timeFinish);
                            }
                        }
                    }
                    // Whole moves: every member where the real move puts it.
                    for (int n = 0; n < 4; ++n) {
                        const qint64 t = times[random() % 6];
                        const bool bStart = random() % 2 == 0;
                        scatter();
                        load.MoveRemembered(pTask, t, bStart);
                        std::vector<std::pair<qint64, qint64>> remembered;
                        for (const CTask* pMember : chain)
                            remembered.emplace_back(pMember->m_timeStart, pMember->m_timeFinish);
                        scatter();
                        if (bStart)
                            pTask->ChangeStartTime(t);
                        else
                            pTask->ChangeFinishTime(t);
                        pTask->AlignNoDelayChain(0);
                        for (size_t i = 0; i < chain.size(); ++i) {
                            const std::string strCase = "seed " + std::to_string(nSeed) + " task " +
                                                        std::to_string(pTask->m_nId) + " member " + std::to_string(i);
                            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, chain[i]->m_timeStart, remembered[i].first);
                            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, chain[i]->m_timeFinish, remembered[i].second);
                        }
                        ++nMoves;
                    }
                    load.EndPlaces();
                }
            }
            CPPUNIT_ASSERT_MESSAGE("places were found again", nFound > 500);
            CPPUNIT_ASSERT_MESSAGE("alignments were found again", nAligned > 100);
            CPPUNIT_ASSERT(nMoves > 0);
        }
    }

    // The chain's alignment worked out from the members' remembered moves by time against
    // the alignment that moves the members: for every member of chains of two to five, from
    // own places reached by moves to random times, with the chain scattered before each, the
    // same place. Links with absolute (also negative), working-time and relative delays,
    // members on other calendars, with calendar disables and day-start tasks; the members'
    // moves are shared between chains of one make; every third project deadline-driven. A
    // chain that forks or closes a cycle, and a task without a chain, are left to the moves.
    void testChainAlignedByTimesAsByMoves()
    {
        int nCompared = 0;
        for (unsigned nSeed = 1; nSeed <= 6; ++nSeed) {
            std::mt19937 random(nSeed + 500);
            CModelFixture fx;
            const std::vector<CTask*> tasks = Generate(fx, random, nSeed % 3 == 0);
            std::vector<std::vector<CTask*>> chains;
            for (size_t n = 0; n + 6 <= 24; n += 6) {
                const size_t nLength = 2 + random() % 4;
                chains.emplace_back(tasks.begin() + std::ptrdiff_t(n), tasks.begin() + std::ptrdiff_t(n + nLength));
                for (size_t i = 0; i + 1 < nLength; ++i) {
                    CSerial* pSerial = fx.AddLink(tasks[n + i], tasks[n + i + 1], typeConnectSerial1FSW);
                    switch (random() % 5) {
                    case 0:
                        pSerial->m_nDelayTime = qint64(random() % 3) * 4 * nHour;
                        break;
                    case 1:
                        pSerial->m_nDelayTime = -2 * nHour;
                        break;
                    case 2:
                        pSerial->m_nTypeDelay = typeDelayCalendar;
                        pSerial->m_nDelayTime = 4 * nHour;
                        break;
                    case 3:
                        pSerial->m_nTypeDelay = typeDelayRelative;
                        pSerial->m_dDelayRelative = random() % 2 == 0 ? 0.5 : -0.25;
                        break;
                    default:
                        break;
                    }
                }
            }
            // Tasks 24-29: a fork (24 -> 25, 24 -> 26) and a cycle (27 -> 28 -> 29 -> 27).
            fx.AddLink(tasks[24], tasks[25], typeConnectSerial1FSW);
            fx.AddLink(tasks[24], tasks[26], typeConnectSerial1FSW);
            fx.AddLink(tasks[27], tasks[28], typeConnectSerial1FSW);
            fx.AddLink(tasks[28], tasks[29], typeConnectSerial1FSW);
            fx.AddLink(tasks[29], tasks[27], typeConnectSerial1FSW);
            std::vector<qint64> times;
            for (int n = 0; n < 30; ++n)
                times.push_back(July2024(1 + int(random() % 20)) + qint64(random() % 48) * 1800);

            CLevelQuantitys load;
            for (int nRound = 0; nRound < 2; ++nRound) {
                for (const std::vector<CTask*>& chain : chains) {
                    const auto scatter = [&]() {
                        for (CTask* pMember : chain) {
                            if (random() % 2 == 0)
                                pMember->ChangeStartTime(times[random() % times.size()]);
                        }
                    };
                    for (CTask* pTask : chain) {
                        load.BeginPlaces(pTask);
                        for (const qint64 t : TriedTimes(random, times)) {
                            const bool bStart = random() % 2 == 0;
                            scatter();
                            if (bStart)
                                pTask->ChangeStartTime(t);
                            else
                                pTask->ChangeFinishTime(t);
                            const qint64 timeOwnStart = pTask->m_timeStart;
                            const qint64 timeOwnFinish = pTask->m_timeFinish;
                            pTask->AlignNoDelayChainForOwnPlace();
                            const qint64 timeStart = pTask->m_timeStart;
                            const qint64 timeFinish = pTask->m_timeFinish;
                            scatter();
                            qint64 timeAlignedStart = timeOwnStart;
                            qint64 timeAlignedFinish = timeOwnFinish;
                            const std::string strCase = "seed " + std::to_string(nSeed) + " task " +
                                                        std::to_string(pTask->m_nId) + " at " + std::to_string(t);
                            CPPUNIT_ASSERT_MESSAGE(strCase, load.AlignByTimes(timeAlignedStart, timeAlignedFinish));
                            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, timeStart, timeAlignedStart);
                            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, timeFinish, timeAlignedFinish);
                            ++nCompared;
                        }
                        load.EndPlaces();
                    }
                }
            }
            // Task 5 stands after every chain's last member (chains start every sixth task).
            for (const size_t n : {size_t(24), size_t(25), size_t(26), size_t(27), size_t(28), size_t(29), size_t(5)}) {
                load.BeginPlaces(tasks[n]);
                qint64 timeStart = tasks[n]->m_timeStart;
                qint64 timeFinish = tasks[n]->m_timeFinish;
                CPPUNIT_ASSERT_MESSAGE("task " + std::to_string(n), !load.AlignByTimes(timeStart, timeFinish));
                load.EndPlaces();
            }
        }
        CPPUNIT_ASSERT(nCompared > 500);
    }

    // The best place of a task in windows inside its float, found with the task's demand
    // kept over the float and with the demand worked out for each window: the same score
    // and place, on random loads.
    void testKeptDemandPlacesAsOwnDemand()
    {
        for (unsigned nSeed = 1; nSeed <= 6; ++nSeed) {
            std::mt19937 random(nSeed + 100);
            CModelFixture fx;
            const std::vector<CTask*> tasks = Generate(fx, random, false);
            CResourceFilter filter;
            for (const int nId : arrEmployees)
                filter.AddResource(typeResourceEmployee, nId, 1);
            // The same random load twice: one keeps the demand, the other does not.
            CLevelQuantitys plain;
            CLevelQuantitys kept;
            double dValue = 0.0;
            for (qint64 t = July2024(1); t < July2024(31); t += qint64(1 + random() % 12) * 1800) {
                dValue = random() % 5 == 0 ? 0.0 : 0.1 * double(random() % 30);
                plain.AddTail(t, dValue);
                kept.AddTail(t, dValue);
            }
            plain.AddTail(July2024(31), 0.0);
            kept.AddTail(July2024(31), 0.0);
            int nKept = 0;
            for (CTask* pTask : tasks) {
                const qint64 timeFrom = July2024(1 + int(random() % 5)) + 8 * nHour;
                const qint64 timeTo = timeFrom + qint64(6 + random() % 14) * 86400;
                kept.KeepDemand(pTask, &filter, timeFrom, timeTo);
                for (int nWindow = 0; nWindow < 5; ++nWindow) {
                    const qint64 nSpan = timeTo - timeFrom;
                    const qint64 a = nWindow == 0 ? timeFrom : timeFrom + qint64(random() % quint64(nSpan / 2));
                    const qint64 b = nWindow == 0 ? timeTo : timeTo - qint64(random() % quint64(nSpan / 3));
                    const double dPlain = FindBestTaskPosition(pTask, a, b, plain, &filter);
                    const qint64 timeStart = pTask->m_timeStart;
                    const qint64 timeFinish = pTask->m_timeFinish;
                    nKept += kept.FindDemand(pTask, &filter, a, b) ? 1 : 0;
                    const double dKept = FindBestTaskPosition(pTask, a, b, kept, &filter);
                    const std::string strCase = "seed " + std::to_string(nSeed) + " task " +
                                                std::to_string(pTask->m_nId) + " window " + std::to_string(nWindow);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, dPlain, dKept);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, timeStart, pTask->m_timeStart);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, timeFinish, pTask->m_timeFinish);
                }
                kept.ForgetDemand();
            }
            CPPUNIT_ASSERT_MESSAGE("the kept demand served", nKept > 50);
        }
    }

    // The load kept from cycle to cycle against one built afresh each cycle from the same
    // demands: between cycles generated tasks move, get held, widen their float, leave the
    // cycle or come back, and one filter is forgotten now and then. Same times and counts,
    // values equal but for the rounding of the sums.
    void testKeptLoadAsFreshLoad()
    {
        for (unsigned nSeed = 1; nSeed <= 4; ++nSeed) {
            std::mt19937 random(nSeed + 200);
            CModelFixture fx;
            const std::vector<CTask*> tasks = Generate(fx, random, false);
            // A few no-delay chains: their members contribute under the chain's task.
            for (size_t n = 0; n + 1 < tasks.size(); n += 3) {
                if (random() % 3 == 0)
                    fx.AddLink(tasks[n], tasks[n + 1], typeConnectSerial1FSW);
            }
            for (CTask* pTask : tasks) {
                pTask->m_timeEarliestStart = pTask->m_timeStart;
                pTask->m_timeLatestFinish = pTask->m_timeFinish + qint64(random() % 6) * 86400;
            }
            CResourceFilter filterFew;
            filterFew.AddResource(typeResourceEmployee, arrEmployees[0], 1);
            CResourceFilter filterMore;
            filterMore.AddResource(typeResourceEmployee, arrEmployees[1], 1);
            filterMore.AddResource(typeResourceEmployee, arrEmployees[2], 1);
            CLevelQuantitys kept;
            // The same load with its sums in the ordered map instead of the flat grid.
            CLevelQuantitys keptPlain;
            keptPlain.SetPlainSums(true);
            std::vector<char> made(tasks.size(), 1);
            for (int nCycle = 0; nCycle < 10; ++nCycle) {
                if (nCycle > 0) {
                    for (size_t i = 0; i < tasks.size(); ++i) {
                        CTask* pTask = tasks[i];
                        switch (random() % 8) {
                        case 0:
                            pTask->ChangeStartTime(July2024(1 + int(random() % 8)) + 8 * nHour);
                            pTask->m_timeLatestFinish = std::max(pTask->m_timeLatestFinish, pTask->m_timeFinish);
                            break;
                        case 1:
                            pTask->m_timeLatestFinish += 86400;
                            break;
                        case 2:
                            pTask->m_timeEarliestStart = pTask->m_timeStart;
                            break;
                        case 3:
                            pTask->m_timeEarliestStart = pTask->m_timeStart - 86400;
                            break;
                        default:
                            break;
                        }
                        made[i] = random() % 6 == 0 ? 0 : 1;
                    }
                    if (random() % 3 == 0) {
                        kept.ForgetFilter(&filterMore);
                        keptPlain.ForgetFilter(&filterMore);
                    }
                    // As a placement does: some spread demands taken out of the last load.
                    for (size_t i = 0; i < tasks.size(); ++i) {
                        if (made[i] && random() % 5 == 0 && tasks[i]->m_timeEarliestStart != tasks[i]->m_timeStart) {
                            kept.SubtractSpreadDemand(tasks[i], &filterMore, 1.0);
                            keptPlain.SubtractSpreadDemand(tasks[i], &filterMore, 1.0);
                        }
                    }
                }
                const auto build = [&](CLevelQuantitys& load) {
                    load.BeginBuild();
                    for (size_t i = 0; i < tasks.size(); ++i) {
                        CTask* pTask = tasks[i];
                        if (!made[i])
                            continue;
                        if (pTask->m_timeEarliestStart == pTask->m_timeStart) {
                            load.AddShapeDemand(pTask, &filterFew, 0.1);
                            load.AddShapeDemand(pTask, &filterMore, 1.0);
                        } else {
                            load.AddSpreadDemand(pTask, &filterFew, 0.1);
                            load.AddSpreadDemand(pTask, &filterMore, 1.0);
                        }
                    }
                    load.EndBuild();
                };
                build(kept);
                build(keptPlain);
                CLevelQuantitys fresh;
                build(fresh);
                const std::string strCase = "seed " + std::to_string(nSeed) + " cycle " + std::to_string(nCycle);
                // The grid and the map give the same points, bit for bit.
                {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": plain", keptPlain.GetCount(), kept.GetCount());
                    const CResourceQuantity* pPlain = keptPlain.GetFirst();
                    for (const CResourceQuantity* pPoint = kept.GetFirst(); pPoint;
                         pPoint = pPoint->m_pNext, pPlain = pPlain->m_pNext) {
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": plain", pPlain->m_nTime, pPoint->m_nTime);
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": plain", pPlain->m_nCount, pPoint->m_nCount);
                        CPPUNIT_ASSERT_MESSAGE(strCase + ": plain value", std::bit_cast<quint64>(pPlain->m_dValue) ==
                                                                              std::bit_cast<quint64>(pPoint->m_dValue));
                    }
                }
                // The points written only where the sums changed are those of a walk over every
                // sum, bit for bit: each value the one before plus the sum, rounded to 1e-9.
                {
                    const CResourceQuantity* pPoint = kept.GetFirst();
                    double dValue = 0.0;
                    kept.ForEachSum([&](qint64 nTime, double dSum, int nCount) {
                        if (nCount == 0)
                            return;
                        dValue = std::round((dValue + dSum) * 1e9) / 1e9;
                        CPPUNIT_ASSERT_MESSAGE(strCase + ": point", pPoint != nullptr);
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": time", nTime, pPoint->m_nTime);
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": count", nCount, pPoint->m_nCount);
                        CPPUNIT_ASSERT_MESSAGE(strCase + ": value", std::bit_cast<quint64>(dValue) ==
                                                                        std::bit_cast<quint64>(pPoint->m_dValue));
                        pPoint = pPoint->m_pNext;
                    });
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": no point left", pPoint == nullptr);
                }
                CPPUNIT_ASSERT_MESSAGE(strCase + ": empty", !fresh.IsEmpty());
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, fresh.GetCount(), kept.GetCount());
                const CResourceQuantity* pKept = kept.GetFirst();
                for (const CResourceQuantity* pFresh = fresh.GetFirst(); pFresh;
                     pFresh = pFresh->m_pNext, pKept = pKept->m_pNext) {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, pFresh->m_nTime, pKept->m_nTime);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, pFresh->m_nCount, pKept->m_nCount);
                    CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strCase, pFresh->m_dValue, pKept->m_dValue, 1e-6);
                }
            }
        }
    }

    // A demand whose curve changed between cycles swaps its steps in one walk along the sums;
    // the load must be the one that takes the old curve's steps out and then puts the new
    // ones in, bit for bit: every sum and every point. Generated tasks whose windows move,
    // shrink and grow at either end (old and new curves share some times, not others), that
    // get held at a place (their shape moves) or come back, with no-delay chains, one filter
    // forgotten now and then and spreads taken out as a placement does.
    void testReplacedStepsAsTakenOutAndPutIn()
    {
        size_t nCompared = 0;
        for (unsigned nSeed = 1; nSeed <= 6; ++nSeed) {
            std::mt19937 random(nSeed + 900);
            CModelFixture fx;
            const std::vector<CTask*> tasks = Generate(fx, random, false);
            for (size_t n = 0; n + 1 < tasks.size(); n += 4) {
                if (random() % 2 == 0)
                    fx.AddLink(tasks[n], tasks[n + 1], typeConnectSerial1FSW);
            }
            for (CTask* pTask : tasks) {
                pTask->m_timeEarliestStart = pTask->m_timeStart - qint64(random() % 3) * 86400;
                pTask->m_timeLatestFinish = pTask->m_timeFinish + qint64(random() % 8) * 86400;
            }
            CResourceFilter filterFew;
            filterFew.AddResource(typeResourceEmployee, arrEmployees[0], 1);
            CResourceFilter filterMore;
            filterMore.AddResource(typeResourceEmployee, arrEmployees[1], 1);
            filterMore.AddResource(typeResourceEmployee, arrEmployees[2], 1);
            CLevelQuantitys oneWalk;
            CLevelQuantitys apart;
            std::vector<char> made(tasks.size(), 1);
            for (int nCycle = 0; nCycle < 12; ++nCycle) {
                if (nCycle > 0) {
                    for (size_t i = 0; i < tasks.size(); ++i) {
                        CTask* pTask = tasks[i];
                        const qint64 nShift = qint64(random() % 5) * 4 * nHour - 8 * nHour;
                        switch (random() % 7) {
                        case 0: // the whole window moves
                            pTask->m_timeEarliestStart += nShift;
                            pTask->m_timeLatestFinish += nShift;
                            break;
                        case 1: // its end only
                            pTask->m_timeLatestFinish =
                                std::max(pTask->m_timeLatestFinish + nShift, pTask->m_timeEarliestStart + 86400);
                            break;
                        case 2: // its start only
                            pTask->m_timeEarliestStart =
                                std::min(pTask->m_timeEarliestStart + nShift, pTask->m_timeLatestFinish - 86400);
                            break;
                        case 3: // held where it starts (a shape), or moved while held
                            pTask->ChangeStartTime(July2024(1 + int(random() % 8)) + 8 * nHour);
                            pTask->m_timeEarliestStart = pTask->m_timeStart;
                            pTask->m_timeLatestFinish = std::max(pTask->m_timeLatestFinish, pTask->m_timeFinish);
                            break;
                        case 4: // free again
                            pTask->m_timeEarliestStart = pTask->m_timeStart - 86400;
                            break;
                        default:
                            break;
                        }
                        made[i] = random() % 8 == 0 ? 0 : 1;
                    }
                    if (random() % 4 == 0) {
                        oneWalk.ForgetFilter(&filterMore);
                        apart.ForgetFilter(&filterMore);
                    }
                    for (size_t i = 0; i < tasks.size(); ++i) {
                        if (made[i] && random() % 5 == 0 && tasks[i]->m_timeEarliestStart != tasks[i]->m_timeStart) {
                            oneWalk.SubtractSpreadDemand(tasks[i], &filterMore, 1.0);
                            apart.SubtractSpreadDemand(tasks[i], &filterMore, 1.0);
                        }
                    }
                }
                const auto build = [&](CLevelQuantitys& load) {
                    load.BeginBuild();
                    for (size_t i = 0; i < tasks.size(); ++i) {
                        CTask* pTask = tasks[i];
                        if (!made[i])
                            continue;
                        if (pTask->m_timeEarliestStart == pTask->m_timeStart) {
                            load.AddShapeDemand(pTask, &filterFew, 0.1);
                            load.AddShapeDemand(pTask, &filterMore, 1.0);
                        } else {
                            load.AddSpreadDemand(pTask, &filterFew, 0.1);
                            load.AddSpreadDemand(pTask, &filterMore, 1.0);
                        }
                    }
                    load.EndBuild();
                };
                build(oneWalk);
                CLevelQuantitys::SetStepsReplacedApart(true);
                build(apart);
                CLevelQuantitys::SetStepsReplacedApart(false);
                const std::string strCase = "seed " + std::to_string(nSeed) + " cycle " + std::to_string(nCycle);
                struct SSumSeen {
                    qint64 nTime;
                    quint64 nBits;
                    int nCount;
                    bool operator==(const SSumSeen&) const = default;
                };
                std::vector<SSumSeen> sumsOne;
                std::vector<SSumSeen> sumsApart;
                oneWalk.ForEachSum([&](qint64 nTime, double dSum, int nCount) {
                    sumsOne.push_back({nTime, std::bit_cast<quint64>(dSum), nCount});
                });
                apart.ForEachSum([&](qint64 nTime, double dSum, int nCount) {
                    sumsApart.push_back({nTime, std::bit_cast<quint64>(dSum), nCount});
                });
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": sums", sumsApart.size(), sumsOne.size());
                for (size_t k = 0; k < sumsOne.size(); ++k)
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": sum " + std::to_string(k), sumsApart[k] == sumsOne[k]);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": points", apart.GetCount(), oneWalk.GetCount());
                const CResourceQuantity* pApart = apart.GetFirst();
                for (const CResourceQuantity* pOne = oneWalk.GetFirst(); pOne;
                     pOne = pOne->m_pNext, pApart = pApart->m_pNext) {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": time", pApart->m_nTime, pOne->m_nTime);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": count", pApart->m_nCount, pOne->m_nCount);
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": value", std::bit_cast<quint64>(pApart->m_dValue) ==
                                                                    std::bit_cast<quint64>(pOne->m_dValue));
                    ++nCompared;
                }
            }
        }
        CPPUNIT_ASSERT(nCompared > 0);
    }

    // Demands whose curve keeps its times when its key changes: weights scaled (the same
    // curve made again), weights in another ratio (the chunks' values change in place), a
    // window's ends moved within the night (often the same points), besides windows that
    // move. The load that replaces them in one walk, leaving times whose sums come out as
    // they were unmarked, has every sum and every point of the load that takes each curve
    // out and puts the new one in, bit for bit.
    void testCurvesOfTheSameTimesReplacedAsTakenOutAndPutIn()
    {
        size_t nCompared = 0;
        for (unsigned nSeed = 1; nSeed <= 6; ++nSeed) {
            std::mt19937 random(nSeed + 1700);
            CModelFixture fx;
            const std::vector<CTask*> tasks = Generate(fx, random, false);
            for (size_t n = 0; n + 1 < tasks.size(); n += 3) {
                fx.AddLink(tasks[n], tasks[n + 1], random() % 2 == 0 ? typeConnectSerial1FSW : typeConnectSerial0FS);
                if (n + 2 < tasks.size() && random() % 2 == 0)
                    fx.AddLink(tasks[n + 1], tasks[n + 2], typeConnectSerial0FS);
            }
            const auto randomWeight = [&random]() { return double(random() % 5) * 0.75; };
            for (CTask* pTask : tasks) {
                pTask->m_timeEarliestStart = pTask->m_timeStart - qint64(random() % 3) * 86400;
                pTask->m_timeLatestFinish = pTask->m_timeFinish + qint64(1 + random() % 8) * 86400;
                pTask->m_dVolumeBefore = randomWeight();
                pTask->m_dVolumeAfter = randomWeight();
                pTask->m_dDurationBefore = randomWeight();
                pTask->m_dDurationAfter = randomWeight();
            }
            CResourceFilter filterFew;
            filterFew.AddResource(typeResourceEmployee, arrEmployees[0], 1);
            CResourceFilter filterMore;
            filterMore.AddResource(typeResourceEmployee, arrEmployees[1], 1);
            filterMore.AddResource(typeResourceEmployee, arrEmployees[2], 1);
            CLevelQuantitys oneWalk;
            CLevelQuantitys apart;
            for (int nCycle = 0; nCycle < 12; ++nCycle) {
                for (size_t i = 0; nCycle > 0 && i < tasks.size(); ++i) {
                    CTask* pTask = tasks[i];
                    switch (random() % 6) {
                    case 0: // the weights scaled: the same curve
                        pTask->m_dVolumeBefore *= 2.0;
                        pTask->m_dVolumeAfter *= 2.0;
                        pTask->m_dDurationBefore *= 2.0;
                        pTask->m_dDurationAfter *= 2.0;
                        break;
                    case 1: // in another ratio
                        pTask->m_dVolumeBefore = randomWeight();
                        pTask->m_dVolumeAfter = randomWeight();
                        break;
                    case 2: // the start within the night before the working day
                        pTask->m_timeEarliestStart =
                            pTask->m_timeEarliestStart - pTask->m_timeEarliestStart % 86400 + qint64(random() % 8) * nHour;
                        break;
                    case 3: // the end within the evening after it
                        pTask->m_timeLatestFinish = pTask->m_timeLatestFinish - pTask->m_timeLatestFinish % 86400 +
                                                    qint64(17 + random() % 7) * nHour;
                        break;
                    case 4: // the window moves
                        pTask->m_timeLatestFinish += qint64(random() % 3) * 4 * nHour;
                        break;
                    default:
                        break;
                    }
                    pTask->m_timeLatestFinish = std::max(pTask->m_timeLatestFinish, pTask->m_timeFinish);
                }
                const auto build = [&](CLevelQuantitys& load) {
                    load.BeginBuild();
                    for (CTask* pTask : tasks) {
                        load.AddSpreadDemand(pTask, &filterFew, 0.1);
                        load.AddSpreadDemand(pTask, &filterMore, 1.0);
                    }
                    load.EndBuild();
                };
                build(oneWalk);
                CLevelQuantitys::SetStepsReplacedApart(true);
                build(apart);
                CLevelQuantitys::SetStepsReplacedApart(false);
                const std::string strCase = "seed " + std::to_string(nSeed) + " cycle " + std::to_string(nCycle);
                std::vector<std::tuple<qint64, quint64, int>> sumsOne;
                std::vector<std::tuple<qint64, quint64, int>> sumsApart;
                oneWalk.ForEachSum([&](qint64 nTime, double dSum, int nCount) {
                    sumsOne.emplace_back(nTime, std::bit_cast<quint64>(dSum), nCount);
                });
                apart.ForEachSum([&](qint64 nTime, double dSum, int nCount) {
                    sumsApart.emplace_back(nTime, std::bit_cast<quint64>(dSum), nCount);
                });
                CPPUNIT_ASSERT_MESSAGE(strCase + ": sums", sumsApart == sumsOne);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": points", apart.GetCount(), oneWalk.GetCount());
                const CResourceQuantity* pApart = apart.GetFirst();
                for (const CResourceQuantity* pOne = oneWalk.GetFirst(); pOne;
                     pOne = pOne->m_pNext, pApart = pApart->m_pNext) {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": time", pApart->m_nTime, pOne->m_nTime);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + ": count", pApart->m_nCount, pOne->m_nCount);
                    CPPUNIT_ASSERT_MESSAGE(strCase + ": value", std::bit_cast<quint64>(pApart->m_dValue) ==
                                                                    std::bit_cast<quint64>(pOne->m_dValue));
                    ++nCompared;
                }
                // Both loads read their own points from here on, as the placements do.
                for (size_t i = 0; i < tasks.size(); i += 7) {
                    oneWalk.SubtractSpreadDemand(tasks[i], &filterMore, 1.0);
                    apart.SubtractSpreadDemand(tasks[i], &filterMore, 1.0);
                }
            }
        }
        CPPUNIT_ASSERT(nCompared > 0);
    }

    // A chain member that uses no levelled resource adds its others' demand under the filter
    // of all resources: the load is the one every member adds under the others' filter.
    void testMembersWithoutLevelledResourceUseAllFilter()
    {
        for (unsigned nSeed = 1; nSeed <= 4; ++nSeed) {
            std::mt19937 random(nSeed + 400);
            CModelFixture fx;
            const std::vector<CTask*> tasks = Generate(fx, random, false);
            for (size_t n = 0; n + 4 <= tasks.size(); n += 4) {
                for (size_t i = 0; i + 1 < 2 + random() % 3; ++i)
                    fx.AddLink(tasks[n + i], tasks[n + i + 1], typeConnectSerial1FSW);
            }
            for (CTask* pTask : tasks) {
                pTask->m_timeEarliestStart = pTask->m_timeStart;
                pTask->m_timeLatestFinish = pTask->m_timeFinish + qint64(1 + random() % 6) * 86400;
                pTask->m_timeStart += 3600;
            }
            const int nLevelled = arrEmployees[nSeed % 3];
            CResourceFilter filterAll;
            for (const int nId : arrEmployees)
                filterAll.AddResource(typeResourceEmployee, nId, 1);
            CResourceFilter filterOthers;
            filterOthers = filterAll;
            filterOthers.GetMapResources(typeResourceEmployee)[nLevelled] = 0;
            filterOthers.SetDirty();
            CResourceFilter filterLevelled;
            filterLevelled.AddResource(typeResourceEmployee, nLevelled, 1);
            const CLevelQuantitys::CMemberFilter memberFilter = [&](const CTask* pMember) {
                return CLevelQuantitys::HasSelectedAssignment(pMember, &filterLevelled) ? &filterOthers : &filterAll;
            };
            CLevelQuantitys plain;
            CLevelQuantitys split;
            plain.BeginBuild();
            split.BeginBuild();
            for (CTask* pTask : tasks) {
                plain.AddSpreadDemand(pTask, &filterOthers, 0.1);
                split.AddSpreadDemand(pTask, &filterOthers, 0.1, memberFilter);
            }
            plain.EndBuild();
            split.EndBuild();
            const std::string strCase = "seed " + std::to_string(nSeed);
            CPPUNIT_ASSERT_MESSAGE(strCase, !plain.IsEmpty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, plain.GetCount(), split.GetCount());
            const CResourceQuantity* pSplit = split.GetFirst();
            for (const CResourceQuantity* pPlain = plain.GetFirst(); pPlain;
                 pPlain = pPlain->m_pNext, pSplit = pSplit->m_pNext) {
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, pPlain->m_nTime, pSplit->m_nTime);
                CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strCase, pPlain->m_dValue, pSplit->m_dValue, 1e-9);
            }
            // Taken out again under the same choice, nothing is left.
            for (CTask* pTask : tasks)
                split.SubtractSpreadDemand(pTask, &filterOthers, 0.1, memberFilter);
            for (const CResourceQuantity* pPoint = split.GetFirst(); pPoint; pPoint = pPoint->m_pNext)
                CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strCase, 0.0, pPoint->m_dValue, 1e-9);
        }
    }
    // Tasks of different employees whose calendars expand every day alike (one shared day
    // cache) share their places; an employee of another calendar gets none of them. 1301,
    // 1401 and 1501 work by the pool's standard calendar; 1101 has absences and shift
    // cycles, 1201 a calendar of its own. Then generated tasks on all five: every place
    // found is the task's own move.
    void testEmployeesOfOneCalendarSharePlaces()
    {
        CModelFixture fx;
        CCalendar* p1301 = fx.Pool()->GetCalendar(1, 0, typeResourceEmployee, 1301);
        for (const int nId : {1401, 1501})
            CPPUNIT_ASSERT(fx.Pool()->GetCalendar(1, 0, typeResourceEmployee, nId)->SharesCacheWith(*p1301));
        for (const int nId : {1101, 1201})
            CPPUNIT_ASSERT(!fx.Pool()->GetCalendar(1, 0, typeResourceEmployee, nId)->SharesCacheWith(*p1301));
        CPack* pPack = fx.AddPack(fx.Root(), 2);
        const qint64 nDuration = 16 * nHour;
        struct SCase {
            int nEmployee;
            qint64 nDuration;
            bool bShares; // finds the places of the first task
        };
        const SCase arrCases[] = {{1401, nDuration, true},  {1501, nDuration, true},  {1101, nDuration, false},
                                  {1201, nDuration, false}, {1301, 8 * nHour, false}, {1301, nDuration, true}};
        CTask* pFirst = fx.AddTask(pPack, 10, July2024(1) + 8 * nHour, nDuration);
        Assign(pFirst, 1301, nDuration);
        std::vector<qint64> times;
        for (int n = 0; n < 24; ++n)
            times.push_back(July2024(1) + qint64(n) * 7 * 3600 + 1800);
        CLevelQuantitys load;
        load.BeginPlaces(pFirst);
        for (const qint64 t : times) {
            pFirst->ChangeStartTime(t);
            load.RememberPlace(t, true, pFirst->m_timeStart, pFirst->m_timeFinish);
        }
        load.EndPlaces();
        qint64 nId = 11;
        for (const SCase& c : arrCases) {
            CTask* pTask = fx.AddTask(pPack, nId++, July2024(1) + 8 * nHour, c.nDuration);
            Assign(pTask, c.nEmployee, c.nDuration);
            load.BeginPlaces(pTask);
            for (const qint64 t : times) {
                const std::string strCase = "employee " + std::to_string(c.nEmployee) + " duration " +
                                            std::to_string(c.nDuration) + " at " + std::to_string(t);
                qint64 timeStart = 0;
                qint64 timeFinish = 0;
                const bool bFound = load.FindPlace(t, true, timeStart, timeFinish);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, c.bShares, bFound);
                pTask->ChangeStartTime(t);
                if (bFound) {
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, pTask->m_timeStart, timeStart);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, pTask->m_timeFinish, timeFinish);
                }
            }
            load.EndPlaces();
        }

        std::mt19937 random(77);
        const int arrAll[] = {1101, 1201, 1301, 1401, 1501};
        std::vector<CTask*> tasks;
        for (int n = 0; n < 40; ++n) {
            const qint64 nWork = qint64(8 + 8 * (random() % 2)) * nHour;
            CTask* pTask = fx.AddTask(pPack, 100 + n, July2024(1) + 8 * nHour, nWork);
            Assign(pTask, arrAll[random() % 5], nWork);
            tasks.push_back(pTask);
        }
        times.clear();
        for (int n = 0; n < 40; ++n)
            times.push_back(July2024(1 + int(random() % 25)) + qint64(random() % 48) * 1800);
        CLevelQuantitys shared;
        int nFound = 0;
        for (CTask* pTask : tasks) {
            shared.BeginPlaces(pTask);
            for (const qint64 t : TriedTimes(random, times)) {
                for (const bool bStart : {true, false}) {
                    if (bStart)
                        pTask->ChangeStartTime(t);
                    else
                        pTask->ChangeFinishTime(t);
                    qint64 timeStart = 0;
                    qint64 timeFinish = 0;
                    if (!shared.FindPlace(t, bStart, timeStart, timeFinish)) {
                        shared.RememberPlace(t, bStart, pTask->m_timeStart, pTask->m_timeFinish);
                        continue;
                    }
                    ++nFound;
                    const std::string strCase = "task " + std::to_string(pTask->m_nId) + " at " + std::to_string(t);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, pTask->m_timeStart, timeStart);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, pTask->m_timeFinish, timeFinish);
                }
            }
            shared.EndPlaces();
        }
        CPPUNIT_ASSERT(nFound > 200);
    }

    // The best place of a task against a plain search that moves the task's start to every
    // step of the window and scores each place by walking the load under the task's own
    // demand at that place: the lowest peak is the same, and the task ends at a place that
    // scores it. Random loads, tasks on three employees (one with a calendar of its own),
    // calendar disables, day-start tasks and windows of one to three weeks.
    void testBestPlaceAgainstEveryStep()
    {
        int nCompared = 0;
        for (unsigned nSeed = 1; nSeed <= 4; ++nSeed) {
            std::mt19937 random(nSeed + 500);
            CModelFixture fx;
            const std::vector<CTask*> tasks = Generate(fx, random, false);
            CResourceFilter filter;
            for (const int nId : arrEmployees)
                filter.AddResource(typeResourceEmployee, nId, 1);
            CLevelQuantitys load;
            for (qint64 t = July2024(1); t < July2024(31); t += qint64(1 + random() % 12) * 1800)
                load.AddTail(t, random() % 5 == 0 ? 0.0 : 0.1 * double(random() % 30));
            load.AddTail(July2024(31), 0.0);
            // The highest load under the task's own demand where it stands.
            const auto plainScore = [&](CTask* pTask) {
                CResourceQuantitys demand;
                pTask->GetQuantitys(demand, &filter, nullptr, 1.0, 1);
                double dPeak = 0.0;
                for (const CResourceQuantity* p = demand.GetFirst(); p && p->m_pNext; p = p->m_pNext) {
                    if (p->m_dValue == 0.0)
                        continue;
                    const qint64 tFrom = std::max(p->m_nTime, pTask->m_timeStart);
                    const qint64 tTo = std::min(p->m_pNext->m_nTime, pTask->m_timeFinish);
                    const CResourceQuantity* pLoad = load.FindAtOrBefore(tFrom);
                    if (pLoad && tFrom < tTo)
                        dPeak = std::max(dPeak, pLoad->m_dValue);
                    for (pLoad = pLoad ? pLoad->m_pNext : load.GetFirst(); pLoad && pLoad->m_nTime < tTo;
                         pLoad = pLoad->m_pNext) {
                        if (pLoad->m_nTime >= tFrom)
                            dPeak = std::max(dPeak, pLoad->m_dValue);
                    }
                }
                return dPeak;
            };
            for (CTask* pTask : tasks) {
                const qint64 timeFrom = July2024(1 + int(random() % 5)) + qint64(random() % 48) * 1800;
                const qint64 timeTo = timeFrom + qint64(7 + random() % 15) * 86400;
                const qint64 nStep = std::max<qint64>(pTask->GetStepTime(), 1800);
                double dPlain = -1.0;
                for (qint64 t = timeFrom; t <= timeTo; t += nStep) {
                    pTask->ChangeStartTime(t);
                    if (pTask->m_timeStart < timeFrom || pTask->m_timeFinish > timeTo)
                        continue;
                    const double dScore = plainScore(pTask);
                    dPlain = dPlain < 0.0 ? dScore : std::min(dPlain, dScore);
                }
                if (dPlain < 0.0)
                    continue;
                const double dBest = FindBestTaskPosition(pTask, timeFrom, timeTo, load, &filter);
                const std::string strCase = "seed " + std::to_string(nSeed) + " task " + std::to_string(pTask->m_nId);
                CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strCase, dPlain, dBest, 1e-9);
                CPPUNIT_ASSERT_MESSAGE(strCase, pTask->m_timeStart >= timeFrom && pTask->m_timeFinish <= timeTo);
                CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(strCase + " where it ends", dBest, plainScore(pTask), 1e-9);
                ++nCompared;
            }
        }
        CPPUNIT_ASSERT(nCompared > 60);
    }

    // The best place found when a place's walk stops once it scores above the best place's
    // against every place scored in full: the same score, bit for bit, and the same place, on
    // loads of few levels (many ties), levels a rounding apart (equal within the tolerance),
    // flat loads (every place alike) and random ones, tasks leaning early or late on ties.
    void testPlacesScoredInPartAsInFull()
    {
        int nCompared = 0;
        int nMoved = 0;
        for (unsigned nSeed = 1; nSeed <= 8; ++nSeed) {
            std::mt19937 random(nSeed + 900);
            CModelFixture fx;
            const std::vector<CTask*> tasks = Generate(fx, random, false);
            CResourceFilter filter;
            for (const int nId : arrEmployees)
                filter.AddResource(typeResourceEmployee, nId, 1);
            CLevelQuantitys full;
            CLevelQuantitys part;
            const int nKind = int(nSeed % 4);
            for (qint64 t = July2024(1); t < July2024(31); t += qint64(1 + random() % 12) * 1800) {
                const double arrLevels[] = {0.0, 0.5, 1.0, 1.5};
                double dValue = 0.0;
                switch (nKind) {
                case 0: dValue = arrLevels[random() % 4]; break;
                case 1: dValue = 1.0 + double(random() % 3) * 1e-12; break;
                case 2: dValue = 0.7; break;
                default: dValue = random() % 5 == 0 ? 0.0 : 0.1 * double(random() % 30); break;
                }
                full.AddTail(t, dValue);
                part.AddTail(t, dValue);
            }
            full.AddTail(July2024(31), 0.0);
            part.AddTail(July2024(31), 0.0);
            for (CTask* pTask : tasks) {
                pTask->m_dDurationBefore = double(random() % 3);
                pTask->m_dDurationAfter = double(random() % 3);
                const qint64 timeFrom = July2024(1 + int(random() % 5)) + qint64(random() % 48) * 1800;
                const qint64 timeTo = timeFrom + qint64(2 + random() % 15) * 86400;
                const qint64 timeStart = pTask->m_timeStart;
                CLevelQuantitys::SetScoresInFull(true);
                const double dFull = FindBestTaskPosition(pTask, timeFrom, timeTo, full, &filter);
                CLevelQuantitys::SetScoresInFull(false);
                const qint64 timeFullStart = pTask->m_timeStart;
                const qint64 timeFullFinish = pTask->m_timeFinish;
                pTask->ChangeStartTime(timeStart);
                const double dPart = FindBestTaskPosition(pTask, timeFrom, timeTo, part, &filter);
                const std::string strCase = "seed " + std::to_string(nSeed) + " task " + std::to_string(pTask->m_nId);
                CPPUNIT_ASSERT_MESSAGE(strCase + " score", std::bit_cast<quint64>(dFull) == std::bit_cast<quint64>(dPart));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " start", timeFullStart, pTask->m_timeStart);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase + " finish", timeFullFinish, pTask->m_timeFinish);
                nMoved += timeFullStart != timeFrom ? 1 : 0;
                ++nCompared;
            }
        }
        CPPUNIT_ASSERT(nCompared > 150);
        // Not every task ended at the window's start (the tie rules decided places).
        CPPUNIT_ASSERT(nMoved > 30);
    }

    // The load's rounding against std::round, bit for bit: a table of halves, neighbours of
    // halves, zeros, the ends of the exact range and the non-finite values, then random bit
    // patterns, near-halves and scaled load values.
    void testRoundHalfAwayAsLibraryRound()
    {
        const auto same = [](double x) {
            const double dExpected = std::round(x);
            const double dGot = CLevelQuantitys::RoundHalfAway(x);
            if (std::isnan(dExpected))
                return std::isnan(dGot);
            return std::bit_cast<quint64>(dExpected) == std::bit_cast<quint64>(dGot);
        };
        const double dHalfBelow = std::nextafter(0.5, 0.0);
        const double d52 = 4503599627370496.0;
        const double table[] = {0.0,
                                -0.0,
                                0.5,
                                -0.5,
                                1.5,
                                -1.5,
                                2.5,
                                -2.5,
                                dHalfBelow,
                                -dHalfBelow,
                                std::nextafter(1.5, 2.0),
                                std::nextafter(-2.5, 0.0),
                                0.3,
                                -0.3,
                                d52 - 0.5,
                                -(d52 - 0.5),
                                d52,
                                d52 + 1.0,
                                2.0 * d52 + 2.0,
                                1e300,
                                -1e300,
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
        for (const double x : table)
            CPPUNIT_ASSERT_MESSAGE(std::to_string(x), same(x));
        std::mt19937_64 random(37);
        for (int n = 0; n < 200000; ++n) {
            double x = 0.0;
            switch (n % 4) {
            case 0: {
                const quint64 nBits = random();
                std::memcpy(&x, &nBits, sizeof x);
                break;
            }
            case 1:
                x = std::nextafter(double(qint64(random() % 2000000) - 1000000) + 0.5, (random() % 2) ? 1e9 : -1e9);
                break;
            case 2:
                x = double(qint64(random() % 2000000) - 1000000) / 2.0;
                break;
            default:
                // A load value of weighted rates, scaled as the curve's write scales it.
                x = (double(random() % 1000) * 0.1 + double(random() % 100) / 3.0 - 20.0) * 1e9;
                break;
            }
            CPPUNIT_ASSERT_MESSAGE(std::to_string(x), same(x));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CLevelPlacesTest, "Capacity");
