// The rules of levelling's choice and placement, checked cycle by cycle over generated
// projects with links of every type (finish-start, no-delay, start-start, finish-finish,
// start-finish) and delays of every kind (absolute, working time, relative) on the fixture
// pool (calendar "Standard": Mon-Fri 08-12 and 13-17; 1 July 2024 is a Monday). The
// levelling tells an observer what each cycle decided; the checks below restate the rules
// from the inputs it reports: the choice keys, the strong flag, the narrow window, the
// order of the directed tries and the 1.3 tolerance. Counters make sure every rule decided
// something in the generated projects.
#include "BaseCalss/capacity/BuildOptimization.h"
#include "BaseCalss/capacity/LevelQuantitys.h"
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

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;
const int arrEmployees[] = {1301, 1401, 1501};

qint64 At(int nDay, int nHourOfDay)
{
    return July2024(nDay) + nHourOfDay * nHour;
}

// Tasks of 4 to 24 hours, one or two employees each (some at half utilisation); each task
// after the first linked to one of the eight before it with a type and delay kind drawn in
// turn, a no-delay link only where it keeps chains plain.
void Generate(CModelFixture& fx, unsigned nSeed, int nTasks)
{
    std::mt19937 random(nSeed);
    CPack* pRoot = fx.Root();
    pRoot->m_timeStart = At(1, 8);
    pRoot->m_timeFinish = At(26, 17);
    pRoot->m_timeStatus = At(1, 8);
    pRoot->m_bFixTime = 1;
    CPack* pPack = fx.AddPack(pRoot, 2);
    std::vector<CTask*> tasks;
    for (int n = 0; n < nTasks; ++n) {
        const qint64 nDuration = qint64(4 + random() % 21) * nHour;
        CTask* pTask = fx.AddTask(random() % 2 ? pPack : pRoot, 10 + n, At(1, 8), nDuration);
        const int nFirst = arrEmployees[random() % 3];
        const double dUtilization = random() % 4 == 0 ? 0.5 : 1.0;
        AddTestAssignment(pTask, typeResourceEmployee, nFirst, qint64(double(nDuration) * dUtilization), dUtilization);
        if (random() % 4 == 0) {
            const int nSecond = arrEmployees[random() % 3];
            if (nSecond != nFirst)
                AddTestAssignment(pTask, typeResourceEmployee, nSecond, nDuration);
        }
        if (!tasks.empty() && random() % 4 != 0) {
            CTask* pEarlier = tasks[tasks.size() - 1 - random() % std::min<size_t>(tasks.size(), 8)];
            int nType = int(random() % 5);
            if (nType == typeConnectSerial1FSW &&
                !(pEarlier == tasks.back() && pEarlier->m_serialsNext.IsEmpty() &&
                  pEarlier->m_serialsPrevious.GetCount() < 2 && !pEarlier->HasNoDelayLink()))
                nType = typeConnectSerial0FS;
            CSerial* pSerial = fx.AddLink(pEarlier, pTask, nType);
            if (nType != typeConnectSerial1FSW) {
                switch (random() % 4) {
                case 0:
                    pSerial->m_nTypeDelay = typeDelayAbsolute;
                    pSerial->m_nDelayTime = 86400;
                    break;
                case 1:
                    pSerial->m_nTypeDelay = typeDelayCalendar;
                    pSerial->m_nDelayTime = 4 * nHour;
                    break;
                case 2:
                    pSerial->m_nTypeDelay = typeDelayRelative;
                    pSerial->m_dDelayRelative = 0.5;
                    break;
                default:
                    break;
                }
            }
        }
        tasks.push_back(pTask);
    }
    pPack->UpdateTimeFromChildren();
    pRoot->UpdateTimeFromChildren();
}

// The plain reading of the choice: the challenger wins on the larger path weight, then the
// smaller float, the larger levelled and other volumes, the smaller id.
bool Precedes(const SLevelCandidate& a, const SLevelCandidate& b)
{
    return std::tie(b.dPathWeight, a.nFloat, b.nVolumeLevelled, b.nVolumeOthers, a.nTaskId) <
           std::tie(a.dPathWeight, b.nFloat, a.nVolumeLevelled, a.nVolumeOthers, b.nTaskId);
}

struct SCounts {
    int nCycles = 0;
    int nSecondKeys = 0; // choices where a key after the path weight decided
    int nNoDelayFirst = 0;
    int nStrong = 0;
    int nNarrowed = 0;
    int nTriesTaken = 0;
    int nTolerated = 0; // tries taken above h, within 1.3 h
    int nRefused = 0;   // evaluated tries not taken
};

void CheckCycle(const SLevelCycle& c, SCounts& counts, const std::string& strWhere)
{
    const std::string strTask = strWhere + " task " + std::to_string(c.nChosenId);
    ++counts.nCycles;
    // The choice: no-delay candidates first, then the keys.
    const bool bAnyNoDelay =
        std::any_of(c.candidates.begin(), c.candidates.end(), [](const SLevelCandidate& x) { return x.bNoDelay; });
    std::vector<SLevelCandidate> eligible;
    for (const SLevelCandidate& x : c.candidates) {
        if (x.bNoDelay || !bAnyNoDelay)
            eligible.push_back(x);
    }
    CPPUNIT_ASSERT_MESSAGE(strTask, !eligible.empty());
    std::sort(eligible.begin(), eligible.end(), Precedes);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " chosen", eligible.front().nTaskId, c.nChosenId);
    if (eligible.size() > 1 && eligible[0].dPathWeight == eligible[1].dPathWeight)
        ++counts.nSecondKeys;
    if (bAnyNoDelay && eligible.size() < c.candidates.size())
        ++counts.nNoDelayFirst;

    // The strong flag (both ratio thresholds are 0).
    const double dFV = c.dForwardVolume;
    const double dBV = c.dBackwardVolume;
    const bool bStrong = (c.dVolume > 0.0 && std::min(dFV, dBV) > 0.0) ||
                         (c.dDuration > 0.0 && std::min(c.dForwardDuration, c.dBackwardDuration) > 0.0) ||
                         dBV < (dFV - c.dVolume) * 0.5 || dFV < (dBV - c.dVolume) * 0.5;
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " strong", bStrong, c.bStrongByWeights);
    const bool bNarrowed = c.timeO != c.timeES || c.timeP != c.timeLF;
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " strong in a narrow window", bStrong && bNarrowed, c.bStrong);
    counts.nStrong += c.bStrong ? 1 : 0;
    counts.nNarrowed += bNarrowed ? 1 : 0;

    // The windows lie in the float.
    CPPUNIT_ASSERT_MESSAGE(strTask + " narrow window", c.timeES <= c.timeO && c.timeP <= c.timeLF);
    CPPUNIT_ASSERT_MESSAGE(strTask + " room", c.timeES <= c.timeQ && c.timeS <= c.timeLF);

    // The directed tries in their order, until one is taken.
    std::vector<bool> order; // true: early
    if (dFV > 0.0 && dFV >= dBV)
        order.push_back(true);
    if (dBV > 0.0 && dFV <= dBV)
        order.push_back(false);
    if (dFV > 0.0 && dFV < dBV)
        order.push_back(true);
    if (dBV > 0.0 && dFV > dBV)
        order.push_back(false);
    CPPUNIT_ASSERT_MESSAGE(strTask + " tries", c.tries.size() <= order.size());
    for (size_t i = 0; i < c.tries.size(); ++i) {
        const SLevelTry& t = c.tries[i];
        const std::string strTry = strTask + " try " + std::to_string(i);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTry + " direction", bool(order[i]), t.bEarly);
        const bool bMade = t.bEarly ? c.timeFinishAtQ <= (c.bStrong ? c.timeS : c.timeLF)
                                    : c.timeStartAtS >= (c.bStrong ? c.timeQ : c.timeES);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTry + " made", bMade, t.bMade);
        if (t.bEvaluated) {
            const bool bTowardsA = t.bEarly ? c.timeQ <= c.timeA : c.timeStartAtS >= c.timeA;
            const double dLimit = (c.bStrong || bTowardsA) ? c.h : 1.3 * c.h;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strTry + " taken", CLevelQuantitys::IsScoreAtMost(t.dScore, dLimit), t.bTaken);
            if (t.bTaken && CLevelQuantitys::IsLowerScore(c.h, t.dScore))
                ++counts.nTolerated;
            if (!t.bTaken)
                ++counts.nRefused;
        } else {
            CPPUNIT_ASSERT_MESSAGE(strTry + " not evaluated, not taken", !t.bTaken);
        }
        // Only the last try may be taken, and a taken try ends them.
        if (t.bTaken) {
            ++counts.nTriesTaken;
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strTry + " last", c.tries.size() - 1, i);
        }
    }
    if (c.tries.empty() || !c.tries.back().bTaken)
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " every try made", order.size(), c.tries.size());
}
} // namespace

class CLevellingRulesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CLevellingRulesTest);
    CPPUNIT_TEST(testRulesOverGeneratedProjects);
    CPPUNIT_TEST_SUITE_END();

public:
    void testRulesOverGeneratedProjects()
    {
        SCounts counts;
        for (unsigned nSeed = 1; nSeed <= 12; ++nSeed) {
            CModelFixture fx;
            Generate(fx, nSeed, 25 + int(nSeed) * 3);
            CResourcePrioritys list;
            for (const int nId : arrEmployees)
                list.Add(typeResourceEmployee, nId);
            CRecordingMessageBoxPresenter boxes(IDYES);
            const std::string strWhere = "seed " + std::to_string(nSeed);
            const auto observer = [&](const SLevelCycle& c) { CheckCycle(c, counts, strWhere); };
            CPPUNIT_ASSERT(BuildOptimization(nullptr, fx.Root(), list, fx.Root()->m_timeStatus, observer) ==
                           ELevelResult::levelDone);
            // Every link holds afterwards and every task is placed or held.
            CTasks tasks;
            fx.Root()->GetAllTasks(tasks);
            for (const CTask* pTask : tasks) {
                CPPUNIT_ASSERT_MESSAGE(strWhere, pTask->m_nBuildMark == nLevelMarkHeld ||
                                                     pTask->m_nBuildMark == nLevelMarkPlaced);
                for (const CSerial* pSerial : pTask->m_serialsNext) {
                    const CTask* pNext = pSerial->m_pFinish;
                    switch (pSerial->m_nTypeLink) {
                    case typeConnectSerial0FS:
                    case typeConnectSerial1FSW:
                        CPPUNIT_ASSERT_MESSAGE(strWhere, pNext->m_timeStart >= pTask->m_timeFinish);
                        break;
                    case typeConnectSerial2SS:
                        CPPUNIT_ASSERT_MESSAGE(strWhere, pNext->m_timeStart >= pTask->m_timeStart);
                        break;
                    case typeConnectSerial3FF:
                        CPPUNIT_ASSERT_MESSAGE(strWhere, pNext->m_timeFinish >= pTask->m_timeFinish);
                        break;
                    default:
                        CPPUNIT_ASSERT_MESSAGE(strWhere, pNext->m_timeFinish >= pTask->m_timeStart);
                        break;
                    }
                }
            }
        }
        // Each rule decided somewhere.
        CPPUNIT_ASSERT(counts.nCycles > 100);
        CPPUNIT_ASSERT(counts.nSecondKeys > 0);
        CPPUNIT_ASSERT(counts.nNoDelayFirst > 0);
        CPPUNIT_ASSERT(counts.nStrong > 0);
        CPPUNIT_ASSERT(counts.nNarrowed > 0);
        CPPUNIT_ASSERT(counts.nTriesTaken > 0);
        CPPUNIT_ASSERT(counts.nTolerated > 0);
        CPPUNIT_ASSERT(counts.nRefused > 0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CLevellingRulesTest, "Capacity");
