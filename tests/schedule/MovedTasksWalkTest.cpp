// The reserve pass walked over the float-walk memory after tasks and packs moved between
// packs (PassReserveInPart): the tasks come in another tree order, some under another frame
// (a fixed pack). Over generated projects (links of every type and delay kind, no-delay
// chains, fixed and begun tasks, a fixed pack with a pack in it) and random moves (a task
// into another pack, tasks or a pack into a new pack, a task or a pack out of its pack), the
// walk leaves every task as the reserve pass in full over a copy does: dates, earliest start
// and latest finish, pass fields, marks and path weights bit for bit; and a walk with marks
// after it (the critical path) gives what one in full gives.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/schedule/FloatWalkMemory.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "BaseCalss/schedule/SchedulePasses.h"
#include "tests/ModelFixture.h"
#include "tests/schedule/RandomLinkDelay.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr qint64 H = 3600;

// One generated project; built alike from the same seed in two fixtures, and moved alike.
class CMovedProject
{
public:
    // bNoDelay: some links of no delay (chains) among the others.
    CMovedProject(CModelFixture& fx, unsigned nSeed, bool bNoDelay = true) : m_fx(fx), m_random(nSeed)
    {
        CPack* pRoot = fx.Root();
        const qint64 timeStart = July2024(1) + 8 * H;
        pRoot->m_timeStart = timeStart;
        pRoot->m_timeFinish = July2024(31) + 17 * H;
        pRoot->m_timeStatus = timeStart + Pick(3) * 24 * H;
        CPack* pA = fx.AddPack(pRoot, 2);
        CPack* pB = fx.AddPack(pRoot, 3);
        // A fixed pack: its tasks are framed by its dates.
        CPack* pFixed = fx.AddPack(pRoot, 4, timeStart + 24 * H, July2024(26) + 17 * H);
        pFixed->m_bFixTime = 1;
        CPack* pDeep = fx.AddPack(pFixed, 5);
        m_packs = {pRoot, pA, pB, pFixed, pDeep};
        m_nNextId = 100;
        for (int n = 0; n < 40; ++n) {
            const qint64 nDuration = Pick(12) == 0 ? 0 : (1 + Pick(40)) * H;
            CTask* pTask = fx.AddTask(m_packs[size_t(Pick(5))], 10 + n, timeStart + (1 + Pick(5)) * 24 * H, nDuration);
            pTask->m_bFixTime = Pick(14) == 0 ? 1 : 0;
            if (nDuration > 0 && Pick(12) == 0)
                pTask->SetPercent(0.5);
            m_tasks.push_back(pTask);
        }
        for (size_t b = 1; b < m_tasks.size(); ++b)
            for (int n = Pick(5); n > 0; --n)
                AddLink(size_t(Pick(int(b))), b, Pick(10) == 0 && bNoDelay);
        pRoot->UpdateTimeFromChildren();
    }

    int Pick(int n) { return int(m_random() % unsigned(n)); }

    // Links go from earlier to later tasks only.
    void AddLink(size_t a, size_t b, bool bNoDelay)
    {
        for (const CSerial* pSerial : m_tasks[a]->m_serialsNext)
            if (pSerial->m_pFinish == m_tasks[b])
                return;
        static const int types[] = {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF,
                                    typeConnectSerial4SF};
        const bool bChain = bNoDelay && m_tasks[a]->m_serialsNext.IsEmpty() && !m_tasks[b]->m_bFixTime;
        CSerial* pLink = m_fx.AddLink(m_tasks[a], m_tasks[b], bChain ? typeConnectSerial1FSW : types[Pick(4)]);
        if (!bChain)
            SetRandomLinkDelay(pLink, [this](int n) { return Pick(n); });
    }

    // A shape taken out of its pack and put last into pTo, the links held by the packs that
    // hold both their ends again.
    void MoveShape(CShape* pShape, CPack* pTo)
    {
        pShape->m_pParent->RemoveShape(pShape);
        if (pShape->IsPack())
            pTo->m_packs.AddTail(static_cast<CPack*>(pShape));
        else
            pTo->m_tasks.AddTail(static_cast<CTask*>(pShape));
        pShape->m_pParent = pTo;
        pTo->RegisterShape(pShape);
    }

    // The packs that pPack may go into: neither itself nor one below it.
    bool IsBelow(const CPack* pPack, const CPack* pAbove) const
    {
        for (const CPack* p = pPack; p; p = p->m_pParent)
            if (p == pAbove)
                return true;
        return false;
    }

    std::string Move()
    {
        CPack* pRoot = m_fx.Root();
        const int nWhat = Pick(5);
        CTask* pTask = m_tasks[size_t(Pick(int(m_tasks.size())))];
        std::string strName;
        if (nWhat == 0) {
            CPack* pTo = m_packs[size_t(Pick(int(m_packs.size())))];
            strName = "task " + std::to_string(pTask->m_nId) + " into pack " + std::to_string(pTo->m_nId);
            MoveShape(pTask, pTo);
        } else if (nWhat == 1) {
            // Two tasks of one pack into a new pack there.
            CPack* pParent = pTask->m_pParent;
            CPack* pNew = m_fx.AddPack(pParent, m_nNextId++);
            m_packs.push_back(pNew);
            strName = "tasks into new pack " + std::to_string(pNew->m_nId);
            MoveShape(pTask, pNew);
            if (!pParent->m_tasks.IsEmpty())
                MoveShape(pParent->m_tasks.GetHead(), pNew);
        } else if (nWhat == 2) {
            // A pack below the root (with its tasks) into a new pack beside it.
            CPack* pPack = m_packs[1 + size_t(Pick(int(m_packs.size()) - 1))];
            CPack* pNew = m_fx.AddPack(pPack->m_pParent, m_nNextId++);
            m_packs.push_back(pNew);
            strName = "pack " + std::to_string(pPack->m_nId) + " into new pack " + std::to_string(pNew->m_nId);
            MoveShape(pPack, pNew);
        } else if (nWhat == 3) {
            strName = "task " + std::to_string(pTask->m_nId) + " out";
            if (pTask->m_pParent != pRoot)
                MoveShape(pTask, pTask->m_pParent->m_pParent);
        } else {
            CPack* pPack = m_packs[1 + size_t(Pick(int(m_packs.size()) - 1))];
            strName = "pack " + std::to_string(pPack->m_nId) + " out";
            if (pPack->m_pParent != pRoot)
                MoveShape(pPack, pPack->m_pParent->m_pParent);
        }
        pRoot->RehomeSerials();
        pRoot->UpdateTimeFromChildren();
        return strName;
    }

    // No task begun: no link is left violated by the alignment, which the command's pass in
    // part asks.
    void Unbegin()
    {
        for (CTask* pTask : m_tasks)
            if (pTask->m_dPercent != 0.0)
                pTask->SetPercent(0.0);
    }

    // Tasks near the end with many links in (from tasks anywhere before): their path weights
    // are sums of many parts, whose order a move may change.
    void AddHubs()
    {
        for (size_t b = m_tasks.size() - 3; b < m_tasks.size(); ++b)
            for (int n = 0; n < 9; ++n)
                AddLink(size_t(Pick(int(b))), b, false);
    }

    // Another task length, now and then, between the moves.
    void Lengthen()
    {
        CTask* pTask = m_tasks[size_t(Pick(int(m_tasks.size())))];
        if (pTask->GetDuration() > 0 && pTask->m_dPercent == 0.0)
            pTask->SetDuration(pTask->GetDuration() + H);
    }

    std::vector<CTask*> TasksById() const { return m_tasks; }

private:
    CModelFixture& m_fx;
    std::mt19937 m_random;
    std::vector<CTask*> m_tasks;
    std::vector<CPack*> m_packs;
    qint64 m_nNextId = 0;
};

void CheckSame(const std::vector<CTask*>& full, const std::vector<CTask*>& kept, const std::string& strWhere)
{
    for (size_t i = 0; i < full.size(); ++i) {
        const CTask* a = full[i];
        const CTask* b = kept[i];
        const std::string strTask = strWhere + ", task " + std::to_string(a->m_nId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " parent", a->m_pParent->m_nId, b->m_pParent->m_nId);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " start", a->m_timeStart, b->m_timeStart);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " finish", a->m_timeFinish, b->m_timeFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " earliest start", a->m_timeEarliestStart, b->m_timeEarliestStart);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " latest finish", a->m_timeLatestFinish, b->m_timeLatestFinish);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " view order", a->m_nViewOrder, b->m_nViewOrder);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " schedule mark", a->m_nScheduleMark, b->m_nScheduleMark);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " pass value", a->m_nPassValue, b->m_nPassValue);
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " critical mark", a->m_nBuildMark, b->m_nBuildMark);
        const double weightsA[] = {a->m_dDurationBefore, a->m_dDurationAfter, a->m_dVolumeBefore, a->m_dVolumeAfter};
        const double weightsB[] = {b->m_dDurationBefore, b->m_dDurationAfter, b->m_dVolumeBefore, b->m_dVolumeAfter};
        for (int n = 0; n < 4; ++n)
            CPPUNIT_ASSERT_MESSAGE(strTask + " path weight " + std::to_string(n) + ": " + std::to_string(weightsA[n]) +
                                       " wanted, " + std::to_string(weightsB[n]) + " given",
                                   std::memcmp(&weightsA[n], &weightsB[n], sizeof(double)) == 0);
    }
}

// One step of the walks below on both copies alike: a move (now and then with a task
// lengthened too) unless the step takes the critical path; where it is, for messages.
std::string EditStep(CMovedProject& full, CMovedProject& kept, bool bMarks, std::mt19937& steps, unsigned nSeed,
                     int nEdit)
{
    std::string strName = "critical path";
    if (!bMarks) {
        strName = kept.Move();
        CPPUNIT_ASSERT_EQUAL(strName, full.Move());
        if (steps() % 3 == 0) {
            full.Lengthen();
            kept.Lengthen();
            strName += ", a task lengthened";
        }
    }
    return "seed " + std::to_string(nSeed) + " step " + std::to_string(nEdit) + " (" + strName + ")";
}

} // namespace

class CMovedTasksWalkTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CMovedTasksWalkTest);
    CPPUNIT_TEST(testReserveAfterMovesAsInFull);
    CPPUNIT_TEST(testOtherTasksAreNotTakenForMoved);
    CPPUNIT_TEST(testMoveOwnPassInPartAsInFull);
    CPPUNIT_TEST(testNetworkTakenToNewOrderAsBuilt);
    CPPUNIT_TEST(testMoveOrderTakenFromBefore);
    CPPUNIT_TEST_SUITE_END();

public:
    void testReserveAfterMovesAsInFull()
    {
        qint64 nReserveInPart = 0, nReordered = 0, nFull = 0;
        for (unsigned nSeed = 1; nSeed <= 16; ++nSeed) {
            SFloatWalkMemory memory;
            CModelFixture fxFull;
            CModelFixture fxKept;
            CMovedProject full(fxFull, nSeed);
            CMovedProject kept(fxKept, nSeed);
            CPack* pFull = fxFull.Root();
            CPack* pKept = fxKept.Root();
            std::mt19937 steps(nSeed);
            for (int nEdit = 0; nEdit < 30; ++nEdit) {
                // Every fourth step a walk with marks (the critical path); the others a move
                // (now and then with a task lengthened too) and the reserve pass alone, with
                // the marks cleared by a forward pass after the move, or as they stand.
                const bool bMarks = nEdit % 4 == 0;
                const bool bPass = steps() % 2 == 0;
                const std::string strWhere = EditStep(full, kept, bMarks, steps, nSeed, nEdit);
                if (bMarks || bPass)
                    for (CPack* pRoot : {pFull, pKept}) {
                        pRoot->ClearBuildMarks();
                        BuildLeftTime(pRoot, 0, pRoot->m_timeStart);
                        pRoot->UpdateTimeFromChildren();
                        pRoot->ClearBuildMarks();
                    }
                if (bMarks) {
                    BuildCriticalPathAndReserveTime(pFull, nullptr);
                    BuildCriticalPathAndReserveTime(pKept, nullptr, &memory);
                } else {
                    BuildReserveTime(pFull, pFull->m_timeStatus);
                    PassReserveInPart(pKept, pKept->m_timeStatus, memory);
                }
                CheckSame(full.TasksById(), kept.TasksById(), strWhere);
            }
            nReserveInPart += memory.m_nReserveInPart;
            nReordered += memory.m_nReordered;
            nFull += memory.m_nFull;
        }
        // Most moves were walked in part over the memory taken to the new order; some fell
        // back (a frame that moved, the first walk of each project).
        CPPUNIT_ASSERT_MESSAGE(std::to_string(nReserveInPart) + " reserve passes in part, " + std::to_string(nReordered) +
                                   " reordered, " + std::to_string(nFull) + " in full",
                               nReserveInPart > 150 && nReordered > 100 && nFull >= 16);
    }

    // A move's own forward pass (mode 0 from the project's start, the path weights left to
    // the walk after it) redone in part over the memory taken to the tree's new order, then
    // the reserve pass walked in part on the order that pass found: after each, every task as
    // the passes in full over a copy leave it (the dates after the forward pass; dates,
    // bounds, pass fields, marks and path weights after the reserve pass).
    void testMoveOwnPassInPartAsInFull()
    {
        SFloatWalkMemory total;
        MoveWithOwnPasses(true, total);
        CPPUNIT_ASSERT_EQUAL(qint64(0), total.m_nMovedOrderMismatches);
        // Most moves' own passes were redone in part over the memory taken to the new order,
        // and the walks after them took that order on.
        CPPUNIT_ASSERT_MESSAGE(std::to_string(total.m_nCommandReordered) + " passes in part over a new order, " +
                                   std::to_string(total.m_nCommandInPart) + " in part, " +
                                   std::to_string(total.m_nReserveInPart) + " reserve passes in part",
                               total.m_nCommandReordered > 150 && total.m_nReserveInPart > 150);
    }

    // Without no-delay links, the order owed after a move is mostly taken from the order
    // before (the tasks that begin the passes came in the same sequence): each such order is
    // the one an order-only pass finds over the new tree, and the moves' passes and walks
    // leave every task as the passes in full over a copy do.
    void testMoveOrderTakenFromBefore()
    {
        SFloatWalkMemory total;
        MoveWithOwnPasses(false, total);
        CPPUNIT_ASSERT_EQUAL(qint64(0), total.m_nMovedOrderMismatches);
        CPPUNIT_ASSERT_MESSAGE(std::to_string(total.m_nOrdersMoved) + " orders taken from before, " +
                                   std::to_string(total.m_nCommandReordered) + " passes in part over a new order",
                               total.m_nOrdersMoved > 150 && total.m_nCommandReordered > 150);
    }

    // A pass network built over the tree, then taken to the tree's order after a move
    // (CPassNetwork::Reorder), is what a build over the moved tree gives: the same states,
    // far links, no-delay counts and groups (IsBuiltAs), the same groups placed whole, and a
    // forward pass on each leaves every task alike.
    void testNetworkTakenToNewOrderAsBuilt()
    {
        int nReordered = 0;
        for (unsigned nSeed = 1; nSeed <= 16; ++nSeed) {
            CModelFixture fx;
            CMovedProject project(fx, nSeed);
            CPack* pRoot = fx.Root();
            for (int nMove = 0; nMove < 12; ++nMove) {
                std::vector<CTask*> before;
                PassTreeTasks(pRoot, before);
                std::unique_ptr<CPassNetwork> kept[2];
                for (int d = 0; d < 2; ++d) {
                    kept[d] = std::make_unique<CPassNetwork>(pRoot, pRoot, d == 0);
                    kept[d]->KeepForRestart();
                    kept[d]->Unhook();
                }
                const std::string strName = project.Move();
                std::vector<CTask*> now;
                PassTreeTasks(pRoot, now);
                // Each task's index before, by a plain search.
                std::vector<int> from(now.size());
                for (size_t i = 0; i < now.size(); ++i)
                    from[i] = int(std::find(before.begin(), before.end(), now[i]) - before.begin());
                const std::string strWhere = "seed " + std::to_string(nSeed) + " move " + std::to_string(nMove) +
                                             " (" + strName + ")";
                for (int d = 0; d < 2; ++d) {
                    CPPUNIT_ASSERT_MESSAGE(strWhere, kept[d]->Reorder(from));
                    CPassNetwork built(pRoot, pRoot, d == 0);
                    CPPUNIT_ASSERT_MESSAGE(strWhere + (d == 0 ? " forward" : " backward"), kept[d]->IsBuiltAs(built));
                    kept[d]->Restart();
                    for (size_t i = 0; i < now.size(); ++i)
                        if (kept[d]->m_tasks[i].m_nComponent >= 0)
                            CPPUNIT_ASSERT_EQUAL_MESSAGE(
                                strWhere + " group placed whole",
                                built.JoinedChains(built.ChainOf(int(i))) != nullptr,
                                kept[d]->JoinedChains(kept[d]->ChainOf(int(i))) != nullptr);
                    kept[d]->Unhook();
                    ++nReordered;
                }
                // A forward pass on the network taken to the new order and on a fresh one, from
                // the same dates.
                const auto read = [&now] {
                    std::vector<std::pair<qint64, qint64>> dates;
                    for (const CTask* pTask : now)
                        dates.emplace_back(pTask->m_timeStart, pTask->m_timeFinish);
                    return dates;
                };
                const std::vector<std::pair<qint64, qint64>> entry = read();
                kept[0]->Restart();
                PassForward(*kept[0], 0, pRoot->m_timeStart, nullptr, false);
                const std::vector<std::pair<qint64, qint64>> dates = read();
                kept[0].reset();
                kept[1].reset();
                for (size_t i = 0; i < now.size(); ++i) {
                    now[i]->m_timeStart = entry[i].first;
                    now[i]->m_timeFinish = entry[i].second;
                }
                {
                    CPassNetwork fresh(pRoot, pRoot, true);
                    PassForward(fresh, 0, pRoot->m_timeStart, nullptr, false);
                }
                const std::vector<std::pair<qint64, qint64>> again = read();
                CPPUNIT_ASSERT_MESSAGE(strWhere + " forward pass", dates == again);
            }
        }
        CPPUNIT_ASSERT(nReordered > 300);
    }

    // The memory is taken to a new order only for its own tasks: another project of as many
    // tasks (or the same tasks read again after their tree was replaced) walks in full.
    void testOtherTasksAreNotTakenForMoved()
    {
        SFloatWalkMemory memory;
        CModelFixture fxA;
        CModelFixture fxB;
        CMovedProject a(fxA, 3);
        CMovedProject b(fxB, 3);
        CPack* pA = fxA.Root();
        PassReserveInPart(pA, pA->m_timeStatus, memory);
        CPPUNIT_ASSERT(memory.m_bValid);
        CPPUNIT_ASSERT_EQUAL(qint64(0), memory.m_nReordered);
        // Its first task into a new pack, last in the tree: the same tasks in another order.
        CTask* pFirst = a.TasksById().front();
        a.MoveShape(pFirst, fxA.AddPack(pA, 77));
        pA->UpdateTimeFromChildren();
        PassReserveInPart(pA, pA->m_timeStatus, memory);
        CPPUNIT_ASSERT_EQUAL(qint64(1), memory.m_nReordered);
        // Back to the root, with another id (as a task made anew where one was freed would
        // have): not the memory's tasks.
        a.MoveShape(pFirst, pA);
        pA->UpdateTimeFromChildren();
        const qint64 nId = pFirst->m_nId;
        pFirst->m_nId = 9999;
        const qint64 nFull = memory.m_nFull;
        PassReserveInPart(pA, pA->m_timeStatus, memory);
        pFirst->m_nId = nId;
        CPPUNIT_ASSERT_EQUAL(qint64(1), memory.m_nReordered);
        CPPUNIT_ASSERT_EQUAL(nFull + 1, memory.m_nFull);
        // Another project of as many tasks: in full, nothing reordered.
        b.Move();
        PassReserveInPart(fxB.Root(), fxB.Root()->m_timeStatus, memory);
        CPPUNIT_ASSERT_EQUAL(qint64(1), memory.m_nReordered);
        CPPUNIT_ASSERT_EQUAL(nFull + 2, memory.m_nFull);
    }

private:
    // Moves on generated projects, each followed by the move's own forward pass redone in part
    // over the memory and a walk in part, checked against the passes in full over a copy; the
    // memories' counts summed into total.
    static void MoveWithOwnPasses(bool bNoDelay, SFloatWalkMemory& total)
    {
        for (unsigned nSeed = 1; nSeed <= 16; ++nSeed) {
            SFloatWalkMemory memory;
            memory.m_bCheckMovedOrders = true;
            // Odd seeds: the pass reads the small tree in ranges on several threads, as a large one.
            if (nSeed % 2 == 1)
                memory.m_nScanMinTasks = 1;
            CModelFixture fxFull;
            CModelFixture fxKept;
            CMovedProject full(fxFull, nSeed, bNoDelay);
            CMovedProject kept(fxKept, nSeed, bNoDelay);
            CPack* pFull = fxFull.Root();
            CPack* pKept = fxKept.Root();
            if (nSeed % 4 != 0) {
                full.Unbegin();
                kept.Unbegin();
            }
            full.AddHubs();
            kept.AddHubs();
            std::mt19937 steps(nSeed + 100);
            for (int nEdit = 0; nEdit < 30; ++nEdit) {
                const bool bMarks = nEdit % 5 == 0;
                const std::string strWhere = EditStep(full, kept, bMarks, steps, nSeed, nEdit);
                for (CPack* pRoot : {pFull, pKept})
                    pRoot->ClearBuildMarks();
                BuildLeftTime(pFull, 0, pFull->m_timeStart);
                if (!PassForwardInPart(pKept, memory, true))
                    PassForward(pKept, 0, pKept->m_timeStart, nullptr, false);
                const std::vector<CTask*> tasksFull = full.TasksById(), tasksKept = kept.TasksById();
                for (size_t i = 0; i < tasksFull.size(); ++i) {
                    const std::string strTask = strWhere + ", forward pass, task " + std::to_string(tasksFull[i]->m_nId);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " start", tasksFull[i]->m_timeStart, tasksKept[i]->m_timeStart);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strTask + " finish", tasksFull[i]->m_timeFinish,
                                                 tasksKept[i]->m_timeFinish);
                }
                for (CPack* pRoot : {pFull, pKept}) {
                    pRoot->UpdateTimeFromChildren();
                    pRoot->ClearBuildMarks();
                }
                if (bMarks) {
                    BuildCriticalPathAndReserveTime(pFull, nullptr);
                    BuildCriticalPathAndReserveTime(pKept, nullptr, &memory);
                } else {
                    BuildReserveTime(pFull, pFull->m_timeStatus);
                    PassReserveInPart(pKept, pKept->m_timeStatus, memory);
                }
                CheckSame(tasksFull, tasksKept, strWhere);
            }
            total.m_nCommandReordered += memory.m_nCommandReordered;
            total.m_nCommandInPart += memory.m_nCommandInPart;
            total.m_nReserveInPart += memory.m_nReserveInPart;
            total.m_nOrdersMoved += memory.m_nOrdersMoved;
            total.m_nMovedOrderMismatches += memory.m_nMovedOrderMismatches;
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CMovedTasksWalkTest, "Model");
