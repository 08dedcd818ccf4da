// Passes over kept, restarted networks against passes over networks built anew: two copies
// of a generated project (links of every type, delays, no-delay chains, fixed and begun
// tasks, two packs) go through rounds in which build marks and dates change as levelling
// changes them; after every forward and every backward pass each task's dates, path
// weights and pass fields are equal.
#include "BaseCalss/schedule/RepeatedPasses.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;

std::vector<CTask*> Generate(CModelFixture& fx, unsigned nSeed)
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
        pTask->m_resource.GetResourceVirtuals(typeResourceEmployee).InsertSorted(pVirtual);
        if (random() % 15 == 0)
            pTask->m_bFixTime = 1;
        if (!tasks.empty() && random() % 4 != 0) {
            const bool bChain = random() % 4 == 0 && tasks.back()->m_serialsNext.IsEmpty();
            CTask* pEarlier =
                bChain ? tasks.back() : tasks[tasks.size() - 1 - random() % std::min<size_t>(tasks.size(), 10)];
            static const int types[] = {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF,
                                        typeConnectSerial4SF};
            CSerial* pSerial = fx.AddLink(pEarlier, pTask, bChain ? typeConnectSerial1FSW : types[random() % 4]);
            if (!bChain && random() % 3 == 0)
                pSerial->m_nDelayTime = qint64(random() % 16) * nHour;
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
    CPPUNIT_TEST_SUITE_END();

public:
    void testKeptNetworksPassAsNewOnes()
    {
        for (unsigned nSeed = 1; nSeed <= 10; ++nSeed) {
            CModelFixture fxFresh;
            CModelFixture fxKept;
            const std::vector<CTask*> fresh = Generate(fxFresh, nSeed);
            const std::vector<CTask*> kept = Generate(fxKept, nSeed);
            // The passes of a sub-pack move only its tasks; of the root, every task.
            CPack* pFreshPack = nSeed % 3 == 0 ? fxFresh.Root()->m_packs.GetHead() : fxFresh.Root();
            CPack* pKeptPack = nSeed % 3 == 0 ? fxKept.Root()->m_packs.GetHead() : fxKept.Root();
            const qint64 timeStatus = fxFresh.Root()->m_timeStart;
            CRepeatedPasses passes(pKeptPack);
            std::mt19937 random(nSeed * 31);
            for (int nRound = 0; nRound < 12; ++nRound) {
                const std::string strWhere = "seed " + std::to_string(nSeed) + " round " + std::to_string(nRound);
                BuildLeftTime(pFreshPack, 1, timeStatus);
                passes.BuildLeftTime(1, timeStatus);
                CheckEqual(fresh, kept, strWhere + " forward");
                BuildRightTime(pFreshPack, 1);
                passes.BuildRightTime(1);
                CheckEqual(fresh, kept, strWhere + " backward");
                // Between the passes, as levelling does: some tasks held or placed
                // somewhere in their float, now and then one begun or released.
                for (int n = 0; n < 6; ++n) {
                    const size_t i = random() % fresh.size();
                    const unsigned nWhat = random() % 10;
                    if (nWhat < 6) {
                        const int nMark = nWhat < 3 ? 1 : 3;
                        const qint64 t = fresh[i]->m_timeEarliestStart + qint64(random() % 6) * nHour;
                        for (CTask* pTask : {fresh[i], kept[i]}) {
                            pTask->m_nBuildMark = nMark;
                            pTask->ChangeStartTime(t);
                        }
                    } else if (nWhat < 9) {
                        fresh[i]->m_nBuildMark = kept[i]->m_nBuildMark = 0;
                    } else {
                        fresh[i]->m_dPercent = kept[i]->m_dPercent = 0.5;
                    }
                }
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRepeatedPassesTest, "Model");
