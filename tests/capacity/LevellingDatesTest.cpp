// The levelled dates of generated projects on the fixture pool, pinned: a change that makes
// levelling faster must leave every date where it was. Each project is digested (FNV-1a over
// id, start and finish of every task in id order); the digests were taken from the first
// version of the levelling, seed 12's again once ties of placement scores no longer fell to
// rounding noise, again once the overloads the cycles leave were placed again, and seeds 11,
// 13 and 16 again once the tasks after a placed one made room for it (earlier finishes, fewer
// or as many overloaded days).
#include "BaseCalss/capacity/BuildOptimization.h"
#include "BaseCalss/capacity/ResourcePrioritys.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "foundation/MessageBox.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"
#include "tests/RecordingMessageBoxPresenter.h"

#include <cppunit/extensions/HelperMacros.h>

#include <string>
#include <map>
#include <random>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;
// Employees of the fixture pool; 1101 and 1102 share a pool group, 1201 has a calendar of
// its own.
const int arrEmployees[] = {1101, 1102, 1201, 1301, 1401, 1501};

qint64 At(int nDay, int nHourOfDay)
{
    return July2024(nDay) + nHourOfDay * nHour;
}

void Assign(CTask* pTask, int nId, qint64 nVolume)
{
    AddTestAssignment(pTask, typeResourceEmployee, nId, nVolume);
}

quint64 Digest(CPack* pRoot)
{
    std::map<qint64, std::pair<qint64, qint64>> dates;
    CTasks tasks;
    pRoot->GetAllTasks(tasks);
    for (const CTask* pTask : tasks)
        dates[pTask->m_nId] = {pTask->m_timeStart, pTask->m_timeFinish};
    quint64 nHash = 1469598103934665603ull;
    auto mix = [&nHash](qint64 nValue) {
        for (int n = 0; n < 8; ++n) {
            nHash ^= quint64(nValue >> (8 * n)) & 0xff;
            nHash *= 1099511628211ull;
        }
    };
    for (const auto& [nId, span] : dates) {
        mix(nId);
        mix(span.first);
        mix(span.second);
    }
    return nHash;
}

// Tasks of 4 to 24 hours in two packs, one or two employees each; links to earlier tasks,
// some with a delay, and short no-delay chains.
void Generate(CModelFixture& fx, unsigned nSeed, int nTasks)
{
    std::mt19937 random(nSeed);
    CPack* pRoot = fx.Root();
    pRoot->m_timeStart = At(1, 8);
    pRoot->m_timeFinish = At(31, 17);
    pRoot->m_timeStatus = At(1, 8);
    pRoot->m_bFixTime = 1;
    CPack* packs[] = {fx.AddPack(pRoot, 2), fx.AddPack(pRoot, 3)};
    std::vector<CTask*> tasks;
    for (int n = 0; n < nTasks; ++n) {
        const qint64 nDuration = qint64(4 + random() % 21) * nHour;
        CTask* pTask = fx.AddTask(packs[random() % 2], 10 + n, At(1, 8), nDuration);
        const int nFirst = arrEmployees[random() % 6];
        Assign(pTask, nFirst, nDuration);
        if (random() % 5 == 0) {
            const int nSecond = arrEmployees[random() % 6];
            if (nSecond != nFirst)
                Assign(pTask, nSecond, nDuration);
        }
        if (!tasks.empty() && random() % 3 != 0) {
            CTask* pEarlier = tasks[tasks.size() - 1 - random() % std::min<size_t>(tasks.size(), 8)];
            const bool bChain = pEarlier == tasks.back() && random() % 4 == 0 && pEarlier->m_serialsNext.IsEmpty() &&
                                pEarlier->m_serialsPrevious.GetCount() < 2;
            CSerial* pSerial = fx.AddLink(pEarlier, pTask, bChain ? typeConnectSerial1FSW : 0);
            if (!bChain && random() % 3 == 0)
                pSerial->m_nDelayTime = 8 * nHour;
        }
        tasks.push_back(pTask);
    }
    pRoot->UpdateTimeFromChildren();
}

quint64 LevelledDigest(unsigned nSeed, int nTasks)
{
    CModelFixture fx;
    Generate(fx, nSeed, nTasks);
    CResourcePrioritys list;
    for (const int nId : arrEmployees)
        list.Add(typeResourceEmployee, nId);
    CRecordingMessageBoxPresenter boxes(IDYES);
    const quint64 nBefore = Digest(fx.Root());
    CPPUNIT_ASSERT(BuildOptimization(nullptr, fx.Root(), list, fx.Root()->m_timeStatus) == ELevelResult::levelDone);
    const quint64 nAfter = Digest(fx.Root());
    CPPUNIT_ASSERT_MESSAGE("the levelling moved tasks", nAfter != nBefore);
    return nAfter;
}
} // namespace

class CLevellingDatesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CLevellingDatesTest);
    CPPUNIT_TEST(testPinnedDates);
    CPPUNIT_TEST_SUITE_END();

public:
    void testPinnedDates()
    {
        struct SCase {
            unsigned nSeed;
            int nTasks;
            quint64 nDigest;
        };
        static const SCase cases[] = {
            {11, 30, 0x7c5c65e57adb0248ull},  {12, 60, 0x421295535c69f442ull},  {13, 90, 0xdf9c32a38e3e0e62ull},
            {14, 120, 0xdd76bd48e9f3d143ull}, {15, 200, 0x5d2828b0ca12d20full}, {16, 300, 0x1333d9975d5295fdull},
        };
        for (const SCase& c : cases) {
            const quint64 nDigest = LevelledDigest(c.nSeed, c.nTasks);
            CPPUNIT_ASSERT_EQUAL_MESSAGE("seed " + std::to_string(c.nSeed), c.nDigest, nDigest);
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CLevellingDatesTest, "Capacity");
