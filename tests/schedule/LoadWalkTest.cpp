// The float walk as the open of a project file runs it, over generated projects (tasks of a
// few durations on three project calendars, employees with substitutes, shortfalls and added
// utilisations, dynamic redistribution and trusted scheduling now and then, links of every
// type and delay kind, no-delay chains, fixed, begun and complete tasks, two sub-packs, the
// topmost pack fixed and free). Each task comes out alike (dates, earliest start and latest
// finish, pass fields, critical marks, path weights bit for bit and the whole resource record,
// and the packs' dates alike):
// - when the forward pass of the model build leaves the path weights (the walk writes them
//   all anew), against that pass writing them;
// - with the tasks of one move class sharing their move answers (a scope of shared moves open
//   around the walk), against the walk asking every move of the calendars; the walk run twice,
//   the second time over the memory of the first, as the next command does.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/model/TaskMoveShare.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/schedule/FloatWalkMemory.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"
#include "tests/schedule/RandomLinkDelay.h"

#include <cppunit/extensions/HelperMacros.h>

#include <bit>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr qint64 H = 3600;
constexpr qint64 D = 86400;

// One generated project, built alike from the same seed in any fixture; its tasks in
// creation order.
class CClassedProject
{
public:
    CClassedProject(CModelFixture& fx, unsigned nSeed) : m_random(nSeed)
    {
        CPack* pRoot = fx.Root();
        const qint64 timeStart = July2024(1) + 8 * H;
        pRoot->m_timeStart = timeStart;
        pRoot->m_timeFinish = July2024(31) + 17 * H;
        pRoot->m_timeStatus = timeStart + Pick(3) * D;
        pRoot->m_bFixTime = Pick(2);
        pRoot->m_bRedistributionDynamic = Pick(4) == 0;
        pRoot->m_bTrustedScheduling = Pick(5) == 0;
        CPack* packs[] = {pRoot, fx.AddPack(pRoot, 2), fx.AddPack(pRoot, 3)};
        // Few durations and calendars: many tasks of one class, moved to the same dates.
        const qint64 durations[] = {0, 4 * H, 8 * H, 16 * H, 13 * H + 15 * 60};
        const int nTasks = 20 + Pick(30);
        for (int i = 0; i < nTasks; ++i) {
            const qint64 nDuration = durations[Pick(5)];
            CTask* pTask = fx.AddTask(packs[Pick(3)], 10 + i, timeStart + Pick(4) * D, nDuration);
            pTask->m_nCalendarId = 1 + Pick(3);
            pTask->m_bFixTime = Pick(10) == 0 ? 1 : 0;
            const int nProgress = Pick(12);
            if (nDuration > 0 && nProgress == 0)
                pTask->SetPercent(0.5);
            else if (nProgress == 1)
                pTask->SetPercent(1.0);
            if (nDuration > 0 && Pick(3) != 0)
                Assign(pTask, nDuration);
            m_tasks.push_back(pTask);
        }
        for (size_t b = 1; b < m_tasks.size(); ++b)
            for (size_t a = b > 6 ? b - 6 : 0; a < b; ++a) {
                if (Pick(3) != 0)
                    continue;
                const int nTypes[] = {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF,
                                      typeConnectSerial4SF, typeConnectSerial1FSW};
                // No-delay links now and then, never two into or out of one task.
                int nType = nTypes[Pick(5)];
                if (nType == typeConnectSerial1FSW && (HasNoDelay(m_tasks[a]) || HasNoDelay(m_tasks[b])))
                    nType = typeConnectSerial0FS;
                CSerial* pLink = fx.AddLink(m_tasks[a], m_tasks[b], nType);
                if (nType != typeConnectSerial1FSW)
                    SetRandomLinkDelay(pLink, [this](int n) { return Pick(n); });
            }
        pRoot->RebuildTime(2, true);
        pRoot->UpdateTimeFromChildren();
    }

    const std::vector<CTask*>& Tasks() const { return m_tasks; }
    int Pick(int n) { return int(m_random() % unsigned(n)); }

private:
    static bool HasNoDelay(const CTask* pTask)
    {
        for (const CSerial* pLink : pTask->m_serialsNext)
            if (pLink->m_nTypeLink == typeConnectSerial1FSW)
                return true;
        for (const CSerial* pLink : pTask->m_serialsPrevious)
            if (pLink->m_nTypeLink == typeConnectSerial1FSW)
                return true;
        return false;
    }

    // One or two employees; the second may stand in for the first.
    void Assign(CTask* pTask, qint64 nDuration)
    {
        const int employees[] = {1101, 1102, 1201};
        const int nFirst = employees[Pick(3)];
        CResourceVirtual* pFirst =
            AddTestAssignment(pTask, typeResourceEmployee, nFirst, nDuration, 0.5 + 0.5 * Pick(2));
        if (Pick(3) == 0)
            pFirst->SetVolumeCompensator(-H * (1 + Pick(4)));
        if (Pick(3) == 0)
            pFirst->SetUtilizationAdd(0.125 * (1 + Pick(3)));
        if (Pick(3) == 0) {
            const int nSecond = nFirst == 1101 ? 1102 : 1101;
            CResourceVirtual* pSecond = AddTestAssignment(pTask, typeResourceEmployee, nSecond, nDuration / 2, 0.75);
            if (Pick(2) == 0)
                pSecond->SetSubstitutionId(nFirst);
        }
    }

    std::mt19937 m_random;
    std::vector<CTask*> m_tasks;
};

// What the walk leaves in a task.
struct STaskAfter {
    qint64 timeStart = 0;
    qint64 timeFinish = 0;
    qint64 timeEarliestStart = 0;
    qint64 timeLatestFinish = 0;
    qint64 nViewOrder = 0;
    qint64 nScheduleMark = 0;
    qint64 nPassValue = 0;
    int nBuildMark = 0;
    double dPercent = 0.0;
    quint64 weights[4] = {};
    std::unique_ptr<CResource> pResource;
};

std::vector<STaskAfter> TakeTasks(const std::vector<CTask*>& tasks)
{
    std::vector<STaskAfter> after(tasks.size());
    for (size_t i = 0; i < tasks.size(); ++i) {
        const CTask* pTask = tasks[i];
        STaskAfter& a = after[i];
        a.timeStart = pTask->m_timeStart;
        a.timeFinish = pTask->m_timeFinish;
        a.timeEarliestStart = pTask->m_timeEarliestStart;
        a.timeLatestFinish = pTask->m_timeLatestFinish;
        a.nViewOrder = pTask->m_nViewOrder;
        a.nScheduleMark = pTask->m_nScheduleMark;
        a.nPassValue = pTask->m_nPassValue;
        a.nBuildMark = pTask->m_nBuildMark;
        a.dPercent = pTask->m_dPercent;
        a.weights[0] = std::bit_cast<quint64>(pTask->m_dDurationBefore);
        a.weights[1] = std::bit_cast<quint64>(pTask->m_dVolumeBefore);
        a.weights[2] = std::bit_cast<quint64>(pTask->m_dDurationAfter);
        a.weights[3] = std::bit_cast<quint64>(pTask->m_dVolumeAfter);
        a.pResource = std::make_unique<CResource>();
        a.pResource->Copy(pTask->m_resource);
    }
    return after;
}

void CheckAlike(const std::vector<STaskAfter>& plain, const std::vector<CTask*>& tasks, const std::string& strWhere)
{
    const std::vector<STaskAfter> shared = TakeTasks(tasks);
    CPPUNIT_ASSERT_EQUAL(plain.size(), shared.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        const std::string strTask = strWhere + ", task " + std::to_string(tasks[i]->m_nId);
        const STaskAfter& a = plain[i];
        const STaskAfter& b = shared[i];
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " start", a.timeStart, b.timeStart);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " finish", a.timeFinish, b.timeFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " earliest start", a.timeEarliestStart, b.timeEarliestStart);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " latest finish", a.timeLatestFinish, b.timeLatestFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " view order", a.nViewOrder, b.nViewOrder);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " schedule mark", a.nScheduleMark, b.nScheduleMark);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " pass value", a.nPassValue, b.nPassValue);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " critical mark", a.nBuildMark, b.nBuildMark);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " percent", a.dPercent, b.dPercent);
        for (int k = 0; k < 4; ++k)
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " path weight " + std::to_string(k), a.weights[k], b.weights[k]);
        CPPUNIT_ASSERT_MESSAGE(strTask + " resource record", a.pResource->IsEqual(*b.pResource));
    }
}

// The walk as a bracket end runs it (the thread's memory held by the caller), with or without
// a scope of shared moves; how many answers the scope gave.
qint64 Walk(CPack* pRoot, SFloatWalkMemory& memory, bool bShared)
{
    std::optional<CTaskMoveShare> share;
    if (bShared)
        share.emplace();
    pRoot->ClearBuildMarks();
    BuildCriticalPathAndReserveTime(pRoot, nullptr, &memory);
    return share ? share->GetServedCount() : 0;
}

void CheckPacksAlike(const CPack* pPlain, const CPack* pOther, const std::string& strWhere)
{
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + ": project start", pPlain->m_timeStart, pOther->m_timeStart);
    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + ": project finish", pPlain->m_timeFinish, pOther->m_timeFinish);
    std::vector<const CPack*> packsPlain, packsOther;
    for (const CPack* pPack : pPlain->m_packs)
        packsPlain.push_back(pPack);
    for (const CPack* pPack : pOther->m_packs)
        packsOther.push_back(pPack);
    CPPUNIT_ASSERT_EQUAL(packsPlain.size(), packsOther.size());
    for (size_t k = 0; k < packsPlain.size(); ++k) {
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + ": sub-pack start", packsPlain[k]->m_timeStart,
                                     packsOther[k]->m_timeStart);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + ": sub-pack finish", packsPlain[k]->m_timeFinish,
                                     packsOther[k]->m_timeFinish);
    }
}

} // namespace

class CLoadWalkTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CLoadWalkTest);
    CPPUNIT_TEST(testModelBuildPassLeavesWeightsToTheWalk);
    CPPUNIT_TEST(testGeneratedWalksAlikeWithSharedMoves);
    CPPUNIT_TEST_SUITE_END();

public:
    void testModelBuildPassLeavesWeightsToTheWalk()
    {
        int nWeighed = 0;
        for (unsigned nSeed = 101; nSeed <= 160; ++nSeed) {
            const std::string strSeed = "seed " + std::to_string(nSeed);
            CModelFixture fxWritten;
            CClassedProject written(fxWritten, nSeed);
            CModelFixture fxLeft;
            CClassedProject left(fxLeft, nSeed);
            CPPUNIT_ASSERT_EQUAL(written.Tasks().size(), left.Tasks().size());
            // The model build's pass with the weights, then the walk of the open.
            fxWritten.Root()->RebuildTime(0, true);
            SFloatWalkMemory memoryWritten;
            Walk(fxWritten.Root(), memoryWritten, false);
            const std::vector<STaskAfter> after = TakeTasks(written.Tasks());
            // The pass leaving the weights as they were: here other than any pass gives.
            for (size_t i = 0; i < left.Tasks().size(); ++i) {
                CTask* pTask = left.Tasks()[i];
                pTask->m_dDurationBefore = -1.0 - double(i);
                pTask->m_dVolumeBefore = -2.0 - double(i);
                pTask->m_dDurationAfter = -3.0 - double(i);
                pTask->m_dVolumeAfter = -4.0 - double(i);
            }
            SPassReport report;
            PassRebuildTime(fxLeft.Root(), 0, true, false, &report);
            SFloatWalkMemory memoryLeft;
            Walk(fxLeft.Root(), memoryLeft, false);
            CheckAlike(after, left.Tasks(), strSeed);
            CheckPacksAlike(fxWritten.Root(), fxLeft.Root(), strSeed);
            for (const STaskAfter& task : after)
                nWeighed += task.weights[0] != std::bit_cast<quint64>(0.0) ? 1 : 0;
        }
        CPPUNIT_ASSERT_MESSAGE("path weights built", nWeighed > 0);
    }

    void testGeneratedWalksAlikeWithSharedMoves()
    {
        qint64 nServed = 0;
        int nCritical = 0;
        for (unsigned nSeed = 1; nSeed <= 60; ++nSeed) {
            const std::string strSeed = "seed " + std::to_string(nSeed);
            CModelFixture fxPlain;
            CClassedProject plain(fxPlain, nSeed);
            CModelFixture fxShared;
            CClassedProject shared(fxShared, nSeed);
            CPPUNIT_ASSERT_EQUAL(plain.Tasks().size(), shared.Tasks().size());
            SFloatWalkMemory memoryPlain;
            SFloatWalkMemory memoryShared;
            for (int nWalk = 1; nWalk <= 2; ++nWalk) {
                const std::string strWhere = strSeed + ", walk " + std::to_string(nWalk);
                Walk(fxPlain.Root(), memoryPlain, false);
                const std::vector<STaskAfter> after = TakeTasks(plain.Tasks());
                nServed += Walk(fxShared.Root(), memoryShared, true);
                CheckAlike(after, shared.Tasks(), strWhere);
                for (const STaskAfter& task : after)
                    nCritical += task.nBuildMark == 4 ? 1 : 0;
                CheckPacksAlike(fxPlain.Root(), fxShared.Root(), strWhere);
            }
        }
        // The projects reach the case in point: answers were shared, and tasks were critical.
        CPPUNIT_ASSERT_MESSAGE("answers shared", nServed > 0);
        CPPUNIT_ASSERT_MESSAGE("critical tasks", nCritical > 0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CLoadWalkTest, "Model");
