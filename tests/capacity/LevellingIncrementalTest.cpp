// Levelling that redoes the passes and the load only where a held task reaches, against
// levelling with full passes and a full build of the load in every cycle: generated
// projects (links of every type and delay kind, no-delay chains, fixed and begun tasks,
// several packs and resources, tasks in several chains of dependence) are levelled both
// ways, and after every cycle every task's dates, earliest start, latest finish, path
// weights and build mark and every point of the load curve must be the same, bit for bit.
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

#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;
const int arrEmployees[] = {1101, 1102, 1201, 1301, 1401, 1501};

qint64 At(int nDay, int nHourOfDay)
{
    return July2024(nDay) + nHourOfDay * nHour;
}

// Tasks of 2 to 30 hours in three packs, one or two employees each; most linked to one or
// two of the twelve before them with a type and delay kind drawn in turn (no-delay links
// only where chains stay plain); a few fixed, a few begun; every fifth project
// deadline-driven.
void Generate(CModelFixture& fx, unsigned nSeed, int nTasks)
{
    std::mt19937 random(nSeed);
    CPack* pRoot = fx.Root();
    pRoot->m_timeStart = At(1, 8);
    pRoot->m_timeFinish = At(31, 17);
    pRoot->m_timeStatus = At(1, 8);
    pRoot->m_bFixTime = 1;
    // Every fifth project deadline-driven: its moves rebuild the assignments' records, which
    // the placement's tries leave as they are.
    pRoot->m_bTrustedScheduling = nSeed % 5 == 0 ? 1 : 0;
    CPack* packs[] = {fx.AddPack(pRoot, 2), fx.AddPack(pRoot, 3), pRoot};
    std::vector<CTask*> tasks;
    for (int n = 0; n < nTasks; ++n) {
        const qint64 nDuration = qint64(2 + random() % 29) * nHour;
        CTask* pTask = fx.AddTask(packs[random() % 3], 10 + n, At(1 + int(random() % 3), 8), nDuration);
        const int nFirst = arrEmployees[random() % 6];
        const double dUtilization = random() % 4 == 0 ? 0.5 : 1.0;
        AddTestAssignment(pTask, typeResourceEmployee, nFirst, qint64(double(nDuration) * dUtilization), dUtilization);
        if (random() % 5 == 0) {
            const int nSecond = arrEmployees[random() % 6];
            if (nSecond != nFirst)
                AddTestAssignment(pTask, typeResourceEmployee, nSecond, nDuration);
        }
        if (random() % 25 == 0)
            pTask->m_bFixTime = 1;
        const int nLinks = tasks.empty() ? 0 : int(random() % 3);
        for (int k = 0; k < nLinks; ++k) {
            CTask* pEarlier = tasks[tasks.size() - 1 - random() % std::min<size_t>(tasks.size(), 12)];
            bool bLinked = false;
            for (const CSerial* pSerial : pTask->m_serialsPrevious)
                bLinked = bLinked || pSerial->m_pStart == pEarlier;
            if (bLinked)
                continue;
            int nType = int(random() % 5);
            if (nType == typeConnectSerial1FSW &&
                !(pEarlier == tasks.back() && pEarlier->m_serialsNext.IsEmpty() && pTask->m_serialsPrevious.IsEmpty() &&
                  pEarlier->m_serialsPrevious.GetCount() < 2 && !pEarlier->HasNoDelayLink()))
                nType = typeConnectSerial0FS;
            CSerial* pSerial = fx.AddLink(pEarlier, pTask, nType);
            if (nType == typeConnectSerial1FSW)
                continue;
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
        tasks.push_back(pTask);
    }
    pRoot->UpdateTimeFromChildren();
}

// What one cycle leaves: per task id its dates, floats, path weights and mark; the load's
// points; the task placed.
struct SSnapshot {
    struct STask {
        qint64 arrTimes[4];
        double arrWeights[4];
        int nMark;
        bool operator==(const STask& o) const
        {
            for (int i = 0; i < 4; ++i)
                if (arrTimes[i] != o.arrTimes[i] || arrWeights[i] != o.arrWeights[i])
                    return false;
            return nMark == o.nMark;
        }
    };
    qint64 nChosenId = 0;
    bool bFull = true;
    std::map<qint64, STask> tasks;
    std::vector<std::tuple<qint64, double, int>> load;
};

SSnapshot Take(CPack* pRoot, const SLevelCycle& c)
{
    SSnapshot snapshot;
    snapshot.nChosenId = c.nChosenId;
    snapshot.bFull = c.bFull;
    CTasks tasks;
    pRoot->GetAllTasks(tasks);
    for (const CTask* pTask : tasks)
        snapshot.tasks[pTask->m_nId] = {
            {pTask->m_timeStart, pTask->m_timeFinish, pTask->m_timeEarliestStart, pTask->m_timeLatestFinish},
            {pTask->m_dDurationBefore, pTask->m_dDurationAfter, pTask->m_dVolumeBefore, pTask->m_dVolumeAfter},
            pTask->m_nBuildMark};
    for (const CResourceQuantity* pPoint = c.pLoad->GetFirst(); pPoint; pPoint = pPoint->m_pNext)
        snapshot.load.emplace_back(pPoint->m_nTime, pPoint->m_dValue, pPoint->m_nCount);
    return snapshot;
}

std::vector<SSnapshot> Level(unsigned nSeed, int nTasks, ELevelPasses ePasses, bool bBegun)
{
    CModelFixture fx;
    Generate(fx, nSeed, nTasks);
    if (bBegun) {
        // A begun task keeps its place: the passes work around it.
        CTasks tasks;
        fx.Root()->GetAllTasks(tasks);
        int n = 0;
        for (CTask* pTask : tasks)
            if (n++ % 9 == 4)
                pTask->m_dPercent = 0.25;
    }
    CResourcePrioritys list;
    for (const int nId : arrEmployees)
        list.Add(typeResourceEmployee, nId);
    CRecordingMessageBoxPresenter boxes(IDYES);
    std::vector<SSnapshot> cycles;
    const auto observer = [&](const SLevelCycle& c) { cycles.push_back(Take(fx.Root(), c)); };
    CPPUNIT_ASSERT(BuildOptimization(nullptr, fx.Root(), list, fx.Root()->m_timeStatus, observer, ePasses) ==
                   ELevelResult::levelDone);
    return cycles;
}
} // namespace

class CLevellingIncrementalTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CLevellingIncrementalTest);
    CPPUNIT_TEST(testIncrementalAgainstFull);
    CPPUNIT_TEST_SUITE_END();

public:
    void testIncrementalAgainstFull()
    {
        int nPartial = 0;
        for (unsigned nSeed = 1; nSeed <= 16; ++nSeed) {
            const int nTasks = 20 + int(nSeed) * 6;
            const bool bBegun = nSeed % 4 == 0;
            const std::vector<SSnapshot> full = Level(nSeed, nTasks, ELevelPasses::levelFull, bBegun);
            const std::vector<SSnapshot> part = Level(nSeed, nTasks, ELevelPasses::levelIncremental, bBegun);
            const std::string strSeed = "seed " + std::to_string(nSeed);
            CPPUNIT_ASSERT_MESSAGE(strSeed, !full.empty());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strSeed + " cycles", full.size(), part.size());
            for (size_t n = 0; n < full.size(); ++n) {
                const std::string strCycle = strSeed + " cycle " + std::to_string(n);
                const SSnapshot& a = full[n];
                const SSnapshot& b = part[n];
                nPartial += b.bFull ? 0 : 1;
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCycle + " chosen", a.nChosenId, b.nChosenId);
                for (const auto& [nId, task] : a.tasks) {
                    const SSnapshot::STask& other = b.tasks.at(nId);
                    if (task == other)
                        continue;
                    std::string strWhat = strCycle + " task " + std::to_string(nId) + ":";
                    for (int i = 0; i < 4; ++i)
                        strWhat += " " + std::to_string(task.arrTimes[i]) + "/" + std::to_string(other.arrTimes[i]);
                    for (int i = 0; i < 4; ++i)
                        strWhat += " " + std::to_string(task.arrWeights[i]) + "/" + std::to_string(other.arrWeights[i]);
                    strWhat += " mark " + std::to_string(task.nMark) + "/" + std::to_string(other.nMark);
                    CPPUNIT_FAIL(strWhat);
                }
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCycle + " load points", a.load.size(), b.load.size());
                for (size_t k = 0; k < a.load.size(); ++k)
                    CPPUNIT_ASSERT_MESSAGE(strCycle + " load point " + std::to_string(k), a.load[k] == b.load[k]);
            }
        }
        // The comparison covered cycles that were not passed in full.
        CPPUNIT_ASSERT(nPartial > 0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CLevellingIncrementalTest, "Capacity");
