// The reserve pass and the critical path move every task to find its early and late dates,
// then give the plan back: over generated projects (links of every type with delays, fixed,
// begun and complete tasks, employee assignments with substitutes, shortfalls and added
// utilisations that a move rewrites, with and without dynamic redistribution and trusted
// scheduling, the topmost pack fixed and free) each task's dates and whole resource record
// are afterwards what they were before. The critical path also leaves each task's own earliest
// start and latest finish as they were, over the whole tree and over a sub-pack.
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/Resource.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "tests/AssignmentFixture.h"
#include "tests/schedule/RandomLinkDelay.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr qint64 H = 3600;
constexpr qint64 D = 86400;

// A task as it stood: dates, progress and a deep copy of its resource record.
struct STaskState {
    qint64 timeStart = 0;
    qint64 timeFinish = 0;
    double dPercent = 0.0;
    std::unique_ptr<CResource> pResource;
};

std::vector<STaskState> Snapshot(const std::vector<CTask*>& tasks)
{
    std::vector<STaskState> states(tasks.size());
    for (size_t i = 0; i < tasks.size(); ++i) {
        states[i].timeStart = tasks[i]->m_timeStart;
        states[i].timeFinish = tasks[i]->m_timeFinish;
        states[i].dPercent = tasks[i]->m_dPercent;
        states[i].pResource = std::make_unique<CResource>();
        states[i].pResource->Copy(tasks[i]->m_resource);
    }
    return states;
}

void CheckKept(const std::vector<CTask*>& tasks, const std::vector<STaskState>& states, const std::string& strWhere)
{
    for (size_t i = 0; i < tasks.size(); ++i) {
        const std::string strTask = strWhere + ", task " + std::to_string(tasks[i]->m_nId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " start", states[i].timeStart, tasks[i]->m_timeStart);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " finish", states[i].timeFinish, tasks[i]->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " percent", states[i].dPercent, tasks[i]->m_dPercent);
        CPPUNIT_ASSERT_MESSAGE(strTask + " resource record", states[i].pResource->IsEqual(tasks[i]->m_resource));
    }
}

// Gives every task of the list bounds of its own, apart from its dates and from every other
// task's, and returns them by task.
std::map<const CTask*, std::pair<qint64, qint64>> SetOwnBounds(const std::vector<CTask*>& tasks)
{
    std::map<const CTask*, std::pair<qint64, qint64>> bounds;
    for (size_t i = 0; i < tasks.size(); ++i) {
        tasks[i]->m_timeEarliestStart = tasks[i]->m_timeStart - qint64(i + 1) * H;
        tasks[i]->m_timeLatestFinish = tasks[i]->m_timeFinish + qint64(i + 1) * H;
        bounds[tasks[i]] = {tasks[i]->m_timeEarliestStart, tasks[i]->m_timeLatestFinish};
    }
    return bounds;
}

// The bounds of the tasks of pPack's tree are those given.
void CheckBounds(CPack* pPack, const std::map<const CTask*, std::pair<qint64, qint64>>& bounds,
                 const std::string& strWhere)
{
    std::vector<CTask*> inside;
    PassTreeTasks(pPack, inside);
    CPPUNIT_ASSERT_MESSAGE(strWhere + ": tasks to check", !inside.empty());
    for (const CTask* pTask : inside) {
        const std::string strTask = strWhere + ", task " + std::to_string(pTask->m_nId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " earliest start", bounds.at(pTask).first, pTask->m_timeEarliestStart);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " latest finish", bounds.at(pTask).second, pTask->m_timeLatestFinish);
    }
}

// One generated project in the fixture; its tasks in creation order.
class CGenerated
{
public:
    CGenerated(CModelFixture& fx, unsigned nSeed) : m_random(nSeed)
    {
        CPack* pRoot = fx.Root();
        const qint64 timeStart = July2024(1) + 8 * H;
        pRoot->m_timeStart = timeStart;
        pRoot->m_timeFinish = July2024(31) + 17 * H;
        pRoot->m_timeStatus = timeStart + Pick(3) * D;
        pRoot->m_bFixTime = Pick(2);
        pRoot->m_bRedistributionDynamic = Pick(3) == 0;
        pRoot->m_bTrustedScheduling = Pick(4) == 0;
        CPack* packs[] = {pRoot, fx.AddPack(pRoot, 2), fx.AddPack(pRoot, 3)};
        const int nTasks = 12 + Pick(20);
        for (int i = 0; i < nTasks; ++i) {
            const qint64 nDuration = Pick(8) == 0 ? 0 : (Pick(2) ? (1 + Pick(3)) * 8 * H : (1 + Pick(12)) * H);
            CTask* pTask = fx.AddTask(packs[Pick(3)], 10 + i, timeStart + Pick(4) * D, nDuration);
            pTask->m_nCalendarId = 1 + Pick(3);
            pTask->m_bFixTime = Pick(8) == 0 ? 1 : 0;
            const int nProgress = Pick(12);
            if (nDuration > 0 && nProgress == 0)
                pTask->SetPercent(0.5);
            else if (nProgress == 1)
                pTask->SetPercent(1.0);
            if (nDuration > 0 && Pick(2) == 0)
                Assign(pTask, nDuration);
            m_tasks.push_back(pTask);
        }
        for (size_t b = 1; b < m_tasks.size(); ++b)
            for (size_t a = b > 5 ? b - 5 : 0; a < b; ++a) {
                if (Pick(3) != 0)
                    continue;
                const int nTypes[] = {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF,
                                      typeConnectSerial4SF};
                SetDelay(fx.AddLink(m_tasks[a], m_tasks[b], nTypes[Pick(4)]));
            }
        pRoot->RebuildTime(2, true);
        pRoot->UpdateTimeFromChildren();
    }

    const std::vector<CTask*>& Tasks() const { return m_tasks; }
    int Pick(int n) { return int(m_random() % unsigned(n)); }

private:
    // One or two employees; the second may stand in for the first. Shortfalls and added
    // utilisations as the capacity engine leaves them, which a move clears or recomputes.
    void Assign(CTask* pTask, qint64 nDuration)
    {
        const int nFirst = 1101 + Pick(2);
        CResourceVirtual* pFirst =
            AddTestAssignment(pTask, typeResourceEmployee, nFirst, nDuration, 0.5 + 0.5 * Pick(2));
        pFirst->SetVolumeCompensator(-H * (1 + Pick(4)));
        pFirst->SetUtilizationAdd(0.125 * (1 + Pick(3)));
        if (Pick(2) == 0) {
            CResourceVirtual* pSecond =
                AddTestAssignment(pTask, typeResourceEmployee, nFirst == 1101 ? 1102 : 1101, nDuration / 2, 0.75);
            if (Pick(2) == 0)
                pSecond->SetSubstitutionId(nFirst);
            pSecond->SetVolumeCompensator(-H);
            pSecond->SetUtilizationAdd(0.25);
        }
    }

    void SetDelay(CSerial* pLink)
    {
        SetRandomLinkDelay(pLink, [this](int n) { return Pick(n); });
    }

    std::mt19937 m_random;
    std::vector<CTask*> m_tasks;
};

} // namespace

class CReservePlanKeptTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CReservePlanKeptTest);
    CPPUNIT_TEST(testGeneratedPlansKept);
    CPPUNIT_TEST_SUITE_END();

public:
    void testGeneratedPlansKept()
    {
        int nRewritten = 0;
        for (unsigned nSeed = 1; nSeed <= 40; ++nSeed) {
            CModelFixture fx;
            CGenerated project(fx, nSeed);
            const std::vector<CTask*>& tasks = project.Tasks();
            const std::string strSeed = "seed " + std::to_string(nSeed);
            const std::vector<STaskState> states = Snapshot(tasks);
            CPack* pRoot = fx.Root();

            BuildReserveTime(pRoot, pRoot->m_timeStatus);
            CheckKept(tasks, states, strSeed + ", reserve pass");
            BuildCriticalPath(pRoot);
            CheckKept(tasks, states, strSeed + ", critical path");
            BuildCriticalPathAndReserveTime(pRoot);
            CheckKept(tasks, states, strSeed + ", both in one walk");
            BuildReserveTime(fx.Root()->m_packs.GetHead(), pRoot->m_timeStatus);
            CheckKept(tasks, states, strSeed + ", reserve pass of a sub-pack");

            // The passes write bounds of their own into every task they run over; the
            // critical path gives the tasks of its pack theirs back.
            std::map<const CTask*, std::pair<qint64, qint64>> bounds = SetOwnBounds(tasks);
            BuildCriticalPath(pRoot);
            CheckBounds(pRoot, bounds, strSeed + ", critical path");
            bounds = SetOwnBounds(tasks);
            BuildCriticalPath(fx.Root()->m_packs.GetHead());
            CheckBounds(fx.Root()->m_packs.GetHead(), bounds, strSeed + ", critical path of a sub-pack");
            CheckKept(tasks, states, strSeed + ", critical path of a sub-pack");

            // The records the passes gave back are ones a move does rewrite.
            for (size_t i = 0; i < tasks.size(); ++i) {
                if (tasks[i]->m_resource.GetResourceVirtuals(typeResourceEmployee).IsEmpty())
                    continue;
                tasks[i]->ChangeStartTime(tasks[i]->m_timeStart + D);
                if (!states[i].pResource->IsEqual(tasks[i]->m_resource))
                    ++nRewritten;
            }
        }
        CPPUNIT_ASSERT_MESSAGE("moves rewrite assignment records", nRewritten > 0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CReservePlanKeptTest, "Model");
