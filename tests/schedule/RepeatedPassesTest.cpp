// Passes over kept, restarted networks against passes over networks built anew: two copies
// of a generated project (links of every type, delays, no-delay chains, fixed and begun
// tasks, two packs) go through rounds in which build marks and dates change as levelling
// changes them; after every forward and every backward pass each task's dates, path
// weights and pass fields are equal. The second test runs the kept side as levelling does,
// with a move memo in scope, over chains that fork and join (each task's chain is kept in
// the network in the order a walk from that task gives), and changes durations between
// rounds, which the memo's remembered balances must notice.
#include "BaseCalss/schedule/RepeatedPasses.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Serials.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskMoveMemo.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;

// With bForks no-delay links are more frequent and may leave any of the last few tasks, and
// some tasks get a second one: chains fork and join.
std::vector<CTask*> Generate(CModelFixture& fx, unsigned nSeed, bool bForks = false)
{
    std::mt19937 random(nSeed);
    CPack* pRoot = fx.Root();
    pRoot->m_timeStart = July2024(1) + 8 * nHour;
    pRoot->m_timeFinish = July2024(31) + 17 * nHour;
    CPack* packs[] = {fx.AddPack(pRoot, 2), fx.AddPack(pRoot, 3)};
    std::vector<CTask*> tasks;
    for (int n = 0; n < 60; ++n) {
        const qint64 nDuration = qint64(4 + random() % 21) * nHour;
        CTask* pTask = fx.AddTask(packs[random() % 2], 10 + n, July2024(1) + 8 * nHour, nDuration);
        auto* pVirtual = new CResourceVirtual(1101 + int(random() % 2));
        pVirtual->SetQuantity(1);
        pVirtual->SetUtilization(1.0);
        pVirtual->SetEfficiency(1.0);
        pVirtual->SetVolume(nDuration);
        pTask->m_resource.EditResourceVirtuals(typeResourceEmployee).InsertSorted(pVirtual);
        if (random() % 15 == 0)
            pTask->m_bFixTime = 1;
        if (!tasks.empty() && random() % 4 != 0) {
            const bool bChain = random() % (bForks ? 2 : 4) == 0 && (bForks || tasks.back()->m_serialsNext.IsEmpty());
            CTask* pEarlier =
                bChain && !bForks
                    ? tasks.back()
                    : tasks[tasks.size() - 1 - random() % std::min<size_t>(tasks.size(), bChain ? 3 : 10)];
            static const int types[] = {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF,
                                        typeConnectSerial4SF};
            CSerial* pSerial = fx.AddLink(pEarlier, pTask, bChain ? typeConnectSerial1FSW : types[random() % 4]);
            if (!bChain && random() % 3 == 0)
                pSerial->m_nDelayTime = qint64(random() % 16) * nHour;
            // Now and then a second no-delay link joins a chain.
            if (bForks && random() % 4 == 0 && tasks.size() > 4) {
                CTask* pOther = tasks[tasks.size() - 2 - random() % 3];
                if (pOther != pEarlier)
                    fx.AddLink(pOther, pTask, typeConnectSerial1FSW);
            }
        }
        tasks.push_back(pTask);
    }
    pRoot->UpdateTimeFromChildren();
    return tasks;
}

struct SState {
    qint64 arrTimes[4];
    double arrWeights[4];
    qint64 arrFields[3];
};

SState StateOf(const CTask* p)
{
    return {{p->m_timeStart, p->m_timeFinish, p->m_timeEarliestStart, p->m_timeLatestFinish},
            {p->m_dDurationBefore, p->m_dDurationAfter, p->m_dVolumeBefore, p->m_dVolumeAfter},
            {p->m_nScheduleMark, p->m_nPassValue, p->m_nViewOrder}};
}

void CheckEqual(const std::vector<CTask*>& fresh, const std::vector<CTask*>& kept, const std::string& strWhere)
{
    for (size_t i = 0; i < fresh.size(); ++i) {
        const SState a = StateOf(fresh[i]);
        const SState b = StateOf(kept[i]);
        const std::string strCase = strWhere + " task " + std::to_string(fresh[i]->m_nId);
        for (int n = 0; n < 4; ++n) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, a.arrTimes[n], b.arrTimes[n]);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, a.arrWeights[n], b.arrWeights[n]);
        }
        for (int n = 0; n < 3; ++n)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, a.arrFields[n], b.arrFields[n]);
    }
}
} // namespace

class CRepeatedPassesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRepeatedPassesTest);
    CPPUNIT_TEST(testKeptNetworksPassAsNewOnes);
    CPPUNIT_TEST(testKeptNetworksWithMemoPassAsNewOnes);
    CPPUNIT_TEST(testRedoneUnitsPassAsFullPasses);
    CPPUNIT_TEST(testKeptChainsAreTheWalkedOnes);
    CPPUNIT_TEST(testCandidatesComeInWaitingOrder);
    CPPUNIT_TEST(testOrderAloneIsThePassOrder);
    CPPUNIT_TEST_SUITE_END();

public:
    // The order alone of a pass (no dates worked out) against the order the pass with dates
    // records over the same project, in both directions and every mode, over generated
    // projects with every link type, delays, fixed and begun tasks and no-delay chains that
    // fork and join: the same units with the same tasks and chains, the same order of link
    // application; the order alone moves no task and writes no path weight or mark.
    void testOrderAloneIsThePassOrder()
    {
        int nChainUnits = 0, nApplied = 0;
        for (unsigned nSeed = 81; nSeed <= 92; ++nSeed) {
            const bool bForks = nSeed % 2 == 0;
            CModelFixture fx;
            const std::vector<CTask*> tasks = Generate(fx, nSeed, bForks);
            std::mt19937 random(nSeed);
            for (CTask* pTask : tasks)
                if (random() % 10 == 0)
                    pTask->m_dPercent = 0.5;
            CPack* pRoot = fx.Root();
            for (int nMode = 0; nMode < 4; ++nMode) {
                for (const bool bForward : {true, false}) {
                    const std::string strWhere = "seed " + std::to_string(nSeed) + " mode " + std::to_string(nMode) +
                                                 (bForward ? " forward" : " backward");
                    const auto start = [](SPassRecord& record, CPassNetwork& net) {
                        record.m_linkSeq.assign(net.m_links.size(), -1);
                        net.m_pRecord = &record;
                    };
                    SPassRecord withDates, alone;
                    CPassNetwork netDates(pRoot, pRoot, bForward);
                    start(withDates, netDates);
                    SPassReport reportDates;
                    if (bForward)
                        PassForward(netDates, nMode, pRoot->m_timeStart, &reportDates, true);
                    else
                        PassBackward(netDates, nMode, &reportDates);
                    netDates.m_pRecord = nullptr;
                    std::vector<SState> before;
                    std::vector<int> marks;
                    for (const CTask* pTask : tasks) {
                        before.push_back(StateOf(pTask));
                        marks.push_back(pTask->m_nBuildMark);
                    }
                    CPassNetwork netAlone(pRoot, pRoot, bForward);
                    start(alone, netAlone);
                    SPassReport reportAlone;
                    if (bForward)
                        PassForwardOrder(netAlone, &reportAlone);
                    else
                        PassBackwardOrder(netAlone, &reportAlone);
                    netAlone.m_pRecord = nullptr;
                    // Joined chains may leave a task unplaced (reported as a cycle): the same ones.
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, reportDates.m_bCycle, reportAlone.m_bCycle);
                    CPPUNIT_ASSERT_MESSAGE(strWhere, reportDates.m_listUnplacedIds == reportAlone.m_listUnplacedIds);
                    for (size_t i = 0; i < tasks.size(); ++i) {
                        const SState now = StateOf(tasks[i]);
                        const std::string strCase = strWhere + " task " + std::to_string(tasks[i]->m_nId);
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, before[i].arrTimes[0], now.arrTimes[0]);
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, before[i].arrTimes[1], now.arrTimes[1]);
                        for (int n = 0; n < 4; ++n)
                            CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, before[i].arrWeights[n], now.arrWeights[n]);
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, marks[i], int(tasks[i]->m_nBuildMark));
                    }
                    CPPUNIT_ASSERT_MESSAGE(strWhere + " unit bounds", withDates.m_unitBegin == alone.m_unitBegin);
                    CPPUNIT_ASSERT_MESSAGE(strWhere + " unit tasks", withDates.m_unitTasks == alone.m_unitTasks);
                    CPPUNIT_ASSERT_MESSAGE(strWhere + " link order", withDates.m_linkSeq == alone.m_linkSeq);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, withDates.m_nApplied, alone.m_nApplied);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, withDates.m_unitChain.size(), alone.m_unitChain.size());
                    for (size_t u = 0; u < alone.m_unitChain.size(); ++u) {
                        const SPassChain* pA = withDates.m_unitChain[u];
                        const SPassChain* pB = alone.m_unitChain[u];
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " chain unit", pA == nullptr, pB == nullptr);
                        if (pA) {
                            CPPUNIT_ASSERT_MESSAGE(strWhere + " chain tasks", pA->m_tasks == pB->m_tasks);
                            ++nChainUnits;
                        }
                    }
                    CPPUNIT_ASSERT_MESSAGE(strWhere, alone.m_nApplied > 0);
                    nApplied += alone.m_nApplied;
                }
            }
        }
        CPPUNIT_ASSERT(nChainUnits > 0);
        CPPUNIT_ASSERT(nApplied > 1000);
    }

    // The waiting tasks a network hands out to look at again against a plain ordered set of
    // waiting-list positions: random entries, removals and touches of chain tasks, then
    // every candidate in turn.
    void testCandidatesComeInWaitingOrder()
    {
        for (unsigned nSeed = 51; nSeed <= 56; ++nSeed) {
            CModelFixture fx;
            Generate(fx, nSeed, true);
            CPassNetwork net(fx.Root(), fx.Root(), true);
            net.KeepForRestart();
            std::mt19937 random(nSeed);
            for (int nRound = 0; nRound < 3; ++nRound) {
                net.Restart();
                std::set<int> expected;
                std::vector<SPassTask*> waiting; // by position
                for (int nStep = 0; nStep < 400; ++nStep) {
                    SPassTask& state = net.m_tasks[random() % net.m_tasks.size()];
                    const unsigned nWhat = random() % 8;
                    if (nWhat < 3) {
                        if (state.m_nWaitSeq >= 0)
                            continue;
                        net.AppendWaiting(state);
                        waiting.push_back(&state);
                        if (state.m_nComponent >= 0)
                            expected.insert(state.m_nWaitSeq);
                    } else if (nWhat < 4) {
                        if (state.m_nWaitSeq >= 0) {
                            expected.erase(state.m_nWaitSeq);
                            waiting[size_t(state.m_nWaitSeq)] = nullptr;
                        }
                        net.RemoveWaiting(state);
                    } else if (nWhat < 7) {
                        // A touch of a task that has become ready brings back its group's
                        // waiting tasks; of one that has not, nothing.
                        state.m_nCount = state.m_nNoDelayNear + int(random() % 2);
                        net.Touch(state);
                        for (const SPassTask& member : net.m_tasks)
                            if (state.m_nComponent >= 0 && member.m_nComponent == state.m_nComponent &&
                                member.m_nWaitSeq >= 0 && state.m_nCount == state.m_nNoDelayNear)
                                expected.insert(member.m_nWaitSeq);
                    } else {
                        SPassTask* pExpected = nullptr;
                        while (!expected.empty() && !pExpected) {
                            pExpected = waiting[size_t(*expected.begin())];
                            expected.erase(expected.begin());
                        }
                        const std::string strCase = "seed " + std::to_string(nSeed) + " step " + std::to_string(nStep);
                        CPPUNIT_ASSERT_MESSAGE(strCase, pExpected == net.NextCandidate());
                    }
                }
            }
        }
    }

    // The chain a network keeps for a task is the one a walk from that task gives (links and
    // tasks in order), asked in any order of the tasks, in either direction, before and
    // after restarts.
    void testKeptChainsAreTheWalkedOnes()
    {
        for (unsigned nSeed = 41; nSeed <= 48; ++nSeed) {
            CModelFixture fx;
            const std::vector<CTask*> tasks = Generate(fx, nSeed, true);
            std::mt19937 random(nSeed);
            for (const bool bForward : {true, false}) {
                CPassNetwork net(fx.Root(), fx.Root(), bForward);
                net.KeepForRestart();
                for (int nRound = 0; nRound < 3; ++nRound) {
                    if (nRound > 0)
                        net.Restart();
                    for (int n = 0; n < 80; ++n) {
                        const int nIndex = int(random() % net.m_tasks.size());
                        CTask* pTask = net.m_tasks[size_t(nIndex)].m_pTask;
                        CSerials walked;
                        pTask->GetNoDelayChain(walked);
                        std::vector<CTask*> walkedTasks;
                        PassChainTasks(walked, walkedTasks);
                        std::vector<CSerial*> walkedLinks;
                        for (CSerial* pSerial : walked)
                            walkedLinks.push_back(pSerial);
                        const SPassChain& kept = net.ChainOf(nIndex);
                        const std::string strCase = "seed " + std::to_string(nSeed) + " task " +
                                                    std::to_string(pTask->m_nId) +
                                                    (bForward ? " forward" : " backward");
                        CPPUNIT_ASSERT_MESSAGE(strCase, walkedLinks == kept.m_links);
                        CPPUNIT_ASSERT_MESSAGE(strCase, walkedTasks == kept.m_tasks);
                    }
                }
            }
        }
    }

    void testKeptNetworksPassAsNewOnes()
    {
        for (unsigned nSeed = 1; nSeed <= 10; ++nSeed)
            RunRounds(nSeed, false);
    }

    void testKeptNetworksWithMemoPassAsNewOnes()
    {
        for (unsigned nSeed = 21; nSeed <= 30; ++nSeed)
            RunRounds(nSeed, true);
    }

    // Passes that redo only the units the changes reach against full passes over a copy:
    // after every pair each task's dates, path weights and pass fields are equal, and
    // (chains plain) the pairs after the first were not passed in full.
    void testRedoneUnitsPassAsFullPasses()
    {
        for (unsigned nSeed = 61; nSeed <= 72; ++nSeed)
            RunRedoRounds(nSeed);
    }

private:
    static void RunRedoRounds(unsigned nSeed)
    {
        const bool bForks = nSeed % 2 == 0;
        CModelFixture fxFresh;
        CModelFixture fxKept;
        const std::vector<CTask*> fresh = Generate(fxFresh, nSeed, bForks);
        const std::vector<CTask*> kept = Generate(fxKept, nSeed, bForks);
        CPack* pFreshPack = nSeed % 3 == 0 ? fxFresh.Root()->m_packs.GetHead() : fxFresh.Root();
        CPack* pKeptPack = nSeed % 3 == 0 ? fxKept.Root()->m_packs.GetHead() : fxKept.Root();
        const qint64 timeStatus = fxFresh.Root()->m_timeStart;
        CRepeatedPasses passes(pKeptPack);
        std::mt19937 random(nSeed * 17);
        for (int nRound = 0; nRound < 16; ++nRound) {
            const std::string strWhere = "seed " + std::to_string(nSeed) + " round " + std::to_string(nRound);
            BuildLeftTime(pFreshPack, 1, timeStatus);
            BuildRightTime(pFreshPack, 1);
            passes.Run(timeStatus, false);
            // Chains that fork and join may overlap; such a network is always passed in full.
            if (!bForks)
                CPPUNIT_ASSERT_MESSAGE(strWhere, passes.WasFull() == (nRound == 0));
            CheckEqual(fresh, kept, strWhere);
            // Between the pairs, as levelling does: a task held where it is or placed later in
            // its float, now and then one released, begun or given another duration.
            for (int n = 0; n < 1 + int(random() % 3); ++n) {
                const size_t i = random() % fresh.size();
                const unsigned nWhat = random() % 14;
                if (nWhat < 9) {
                    const int nMark = nWhat < 3 ? 1 : 3;
                    const qint64 nFloat = fresh[i]->m_timeLatestFinish - fresh[i]->m_timeFinish;
                    const qint64 t =
                        fresh[i]->m_timeEarliestStart + (nFloat > 0 ? qint64(random() % quint64(nFloat)) : 0);
                    fresh[i]->m_nBuildMark = kept[i]->m_nBuildMark = nMark;
                    fresh[i]->ChangeStartTime(t);
                    kept[i]->ChangeStartTime(t);
                } else if (nWhat < 11) {
                    fresh[i]->m_nBuildMark = kept[i]->m_nBuildMark = 0;
                } else if (nWhat < 12) {
                    fresh[i]->m_dPercent = kept[i]->m_dPercent = 0.5;
                } else {
                    const qint64 nDuration = qint64(4 + random() % 21) * nHour;
                    for (CTask* pTask : {fresh[i], kept[i]}) {
                        pTask->m_resource.SetDuration(nDuration);
                        for (CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee))
                            pVirtual->SetVolume(nDuration);
                    }
                }
                passes.MarkChanged(kept[i]);
            }
        }
        if (!bForks)
            CPPUNIT_ASSERT_EQUAL_MESSAGE("seed " + std::to_string(nSeed), 0, passes.GetFallbacks());
    }

    // bLevelling: forked chains, a memo in scope on the kept side, durations changed.
    static void RunRounds(unsigned nSeed, bool bLevelling)
    {
        CModelFixture fxFresh;
        CModelFixture fxKept;
        const std::vector<CTask*> fresh = Generate(fxFresh, nSeed, bLevelling);
        const std::vector<CTask*> kept = Generate(fxKept, nSeed, bLevelling);
        // The passes of a sub-pack move only its tasks; of the root, every task.
        CPack* pFreshPack = nSeed % 3 == 0 ? fxFresh.Root()->m_packs.GetHead() : fxFresh.Root();
        CPack* pKeptPack = nSeed % 3 == 0 ? fxKept.Root()->m_packs.GetHead() : fxKept.Root();
        const qint64 timeStatus = fxFresh.Root()->m_timeStart;
        CRepeatedPasses passes(pKeptPack);
        // The memo serves the kept side for the whole run, as it serves a levelling run; the
        // fresh side always asks the calendars.
        std::optional<CTaskMoveMemo> memo;
        if (bLevelling)
            memo.emplace();
        auto plain = [](auto work) {
            CTaskMoveMemo::CPause pause;
            work();
        };
        std::mt19937 random(nSeed * 31);
        for (int nRound = 0; nRound < 12; ++nRound) {
            const std::string strWhere = "seed " + std::to_string(nSeed) + " round " + std::to_string(nRound);
            plain([&] { BuildLeftTime(pFreshPack, 1, timeStatus); });
            passes.BuildLeftTime(1, timeStatus);
            CheckEqual(fresh, kept, strWhere + " forward");
            plain([&] { BuildRightTime(pFreshPack, 1); });
            passes.BuildRightTime(1);
            CheckEqual(fresh, kept, strWhere + " backward");
            // Between the passes, as levelling does: some tasks held or placed
            // somewhere in their float, now and then one begun or released.
            for (int n = 0; n < 6; ++n) {
                const size_t i = random() % fresh.size();
                const unsigned nWhat = random() % (bLevelling ? 12 : 10);
                if (nWhat < 6) {
                    const int nMark = nWhat < 3 ? 1 : 3;
                    const qint64 t = fresh[i]->m_timeEarliestStart + qint64(random() % 6) * nHour;
                    fresh[i]->m_nBuildMark = kept[i]->m_nBuildMark = nMark;
                    plain([&] { fresh[i]->ChangeStartTime(t); });
                    kept[i]->ChangeStartTime(t);
                } else if (nWhat < 9) {
                    fresh[i]->m_nBuildMark = kept[i]->m_nBuildMark = 0;
                } else if (nWhat < 10) {
                    fresh[i]->m_dPercent = kept[i]->m_dPercent = 0.5;
                } else {
                    const qint64 nDuration = qint64(4 + random() % 21) * nHour;
                    for (CTask* pTask : {fresh[i], kept[i]}) {
                        pTask->m_resource.SetDuration(nDuration);
                        for (CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee))
                            pVirtual->SetVolume(nDuration);
                    }
                }
            }
        }
        if (memo)
            CPPUNIT_ASSERT_MESSAGE("the memo answered balances", memo->GetBalancesServedCount() > 100);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRepeatedPassesTest, "Model");
