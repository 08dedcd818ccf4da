#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/ResourceShareds.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>

namespace
{
constexpr qint64 nHour = 3600;

CResourceVirtual* Own(CTask* pTask, int nType, int nId, quint32 nQuantity, double dUtilization)
{
    auto* pVirtual = new CResourceVirtual(nId);
    pVirtual->SetQuantity(nQuantity);
    pVirtual->SetUtilization(dUtilization);
    pTask->m_resource.EditResourceVirtuals(nType).InsertSorted(pVirtual);
    return pVirtual;
}

// A task list written in place.
class CTaskList : public CTasks
{
public:
    CTaskList(std::initializer_list<CTask*> tasks)
    {
        for (CTask* pTask : tasks)
            AddTail(pTask);
    }
};

// Root 1 > pack 10 > pack 20 with tasks 21, 22; task 11 in pack 10; task 2 at the root.
struct STree {
    CModelFixture fx;
    CPack* pTen;
    CPack* pTwenty;
    CTask* pA;
    CTask* pB;
    CTask* pC;
    CTask* pD;
    STree()
    {
        pTen = fx.AddPack(fx.Root(), 10);
        pTwenty = fx.AddPack(pTen, 20);
        pA = fx.AddTask(pTwenty, 21, July2024(1) + 8 * nHour, 8 * nHour);
        pB = fx.AddTask(pTwenty, 22, July2024(2) + 8 * nHour, 8 * nHour);
        pC = fx.AddTask(pTen, 11, July2024(3) + 8 * nHour, 8 * nHour);
        pD = fx.AddTask(fx.Root(), 2, July2024(4) + 8 * nHour, 8 * nHour);
    }
};
} // namespace

class CResourceSharedAssignTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResourceSharedAssignTest);
    CPPUNIT_TEST(testSharedLandsInDeepestCommonPack);
    CPPUNIT_TEST(testSharedWithoutOwnAssignments);
    CPPUNIT_TEST(testSharedRefusals);
    CPPUNIT_TEST(testExclusiveRoundTrip);
    CPPUNIT_TEST(testExclusiveMergesWithOwnAssignment);
    CPPUNIT_TEST(testGeneratedRoundTrips);
    CPPUNIT_TEST_SUITE_END();

public:
    void testSharedLandsInDeepestCommonPack()
    {
        STree tree;
        Own(tree.pA, typeResourceMachineRole, 11001, 2, 0.5);
        Own(tree.pB, typeResourceMachineRole, 11001, 1, 0.8);
        Own(tree.pB, typeResourceMachineRole, 11002, 1, 1.0);
        CResourceShared* pShared = MakeResourceShared(CTaskList({tree.pA, tree.pB}), typeResourceMachineRole, 11001);
        CPPUNIT_ASSERT(pShared);
        CPPUNIT_ASSERT(tree.pTwenty->GetResourceShareds(typeResourceMachineRole).Find(11001) == pShared);
        CPPUNIT_ASSERT_EQUAL(11001, pShared->GetId());
        CPPUNIT_ASSERT_EQUAL(2, pShared->GetQuantity());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.8, pShared->GetUtilization(), 1e-12);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pShared->GetTasks().GetCount());
        CPPUNIT_ASSERT(pShared->GetTasks().GetHead() == tree.pA);
        CPPUNIT_ASSERT(tree.pA->m_resource.GetResourceVirtuals(typeResourceMachineRole).IsEmpty());
        // The other role stays the task's own.
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), tree.pB->m_resource.GetResourceVirtuals(typeResourceMachineRole).GetCount());

        // A machine over tasks of packs 20 and 10 goes to pack 10, quantity 1.
        Own(tree.pA, typeResourceMachine, 1101, 3, 0.6);
        CResourceShared* pMachine = MakeResourceShared(CTaskList({tree.pA, tree.pC}), typeResourceMachine, 1101);
        CPPUNIT_ASSERT(tree.pTen->GetResourceShareds(typeResourceMachine).Find(1101) == pMachine);
        CPPUNIT_ASSERT_EQUAL(1, pMachine->GetQuantity());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.6, pMachine->GetUtilization(), 1e-12);
    }

    void testSharedWithoutOwnAssignments()
    {
        STree tree;
        CResourceShared* pShared = MakeResourceShared(CTaskList({tree.pA, tree.pD}), typeResourceMachine, 1102);
        CPPUNIT_ASSERT(pShared);
        CPPUNIT_ASSERT(tree.fx.Root()->GetResourceShareds(typeResourceMachine).Find(1102) == pShared);
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.0, pShared->GetUtilization(), 1e-12);
        CPPUNIT_ASSERT_EQUAL(1, pShared->GetQuantity());
        // A task given twice is listed once.
        CResourceShared* pTwice = MakeResourceShared(CTaskList({tree.pC, tree.pC}), typeResourceMachineRole, 11001);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), pTwice->GetTasks().GetCount());
        CPPUNIT_ASSERT(tree.pTen->GetResourceShareds(typeResourceMachineRole).Find(11001) == pTwice);
    }

    void testSharedRefusals()
    {
        STree tree;
        CPPUNIT_ASSERT(!MakeResourceShared(CTasks(), typeResourceMachine, 1101));
        // A detached task has no pack in common with the tree: nothing changes.
        CTask detached;
        detached.m_nId = 99;
        Own(tree.pA, typeResourceMachine, 1101, 1, 0.5);
        CPPUNIT_ASSERT(!MakeResourceShared(CTaskList({tree.pA, &detached}), typeResourceMachine, 1101));
        CPPUNIT_ASSERT(tree.pA->m_resource.FindResourceVirtual(typeResourceMachine, 1101));
        CPPUNIT_ASSERT(tree.fx.Root()->GetResourceShareds(typeResourceMachine).IsEmpty());
        // Making exclusive a task the entry does not hold changes nothing.
        CResourceShared* pShared = MakeResourceShared(CTaskList({tree.pA, tree.pB}), typeResourceMachine, 1101);
        CPPUNIT_ASSERT(!pShared->MakeExclusive(tree.pTwenty->GetResourceShareds(typeResourceMachine), tree.pC,
                                               typeResourceMachine));
        CPPUNIT_ASSERT(tree.pC->m_resource.GetResourceVirtuals(typeResourceMachine).IsEmpty());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), pShared->GetTasks().GetCount());
    }

    void testExclusiveRoundTrip()
    {
        STree tree;
        Own(tree.pA, typeResourceMachineRole, 11001, 2, 0.5);
        Own(tree.pA, typeResourceMachineRole, 11003, 1, 1.0);
        Own(tree.pB, typeResourceMachineRole, 11001, 1, 0.8);
        CResourceShared* pShared = MakeResourceShared(CTaskList({tree.pA, tree.pB}), typeResourceMachineRole, 11001);
        CResourceShareds& list = tree.pTwenty->GetResourceShareds(typeResourceMachineRole);
        CPPUNIT_ASSERT(pShared->MakeExclusive(list, tree.pA, typeResourceMachineRole));
        // The own assignment comes back in id order with the entry's quantity and utilisation.
        const CResourceVirtuals& roles = tree.pA->m_resource.GetResourceVirtuals(typeResourceMachineRole);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), roles.GetCount());
        CPPUNIT_ASSERT_EQUAL(11001, roles.GetHead()->GetId());
        CPPUNIT_ASSERT_EQUAL(quint32(2), roles.GetHead()->GetQuantity());
        CPPUNIT_ASSERT_DOUBLES_EQUAL(0.8, roles.GetHead()->GetUtilization(), 1e-12);
        CPPUNIT_ASSERT(list.Find(11001) == pShared);
        CPPUNIT_ASSERT(!pShared->ContainsTask(tree.pA));
        // The last task out removes the entry.
        CPPUNIT_ASSERT(pShared->MakeExclusive(list, tree.pB, typeResourceMachineRole));
        CPPUNIT_ASSERT(list.IsEmpty());
        CPPUNIT_ASSERT(tree.pB->m_resource.FindResourceVirtual(typeResourceMachineRole, 11001));
    }

    void testExclusiveMergesWithOwnAssignment()
    {
        struct SCase {
            const char* name;
            int nType;
            quint32 nOwnQuantity;
            double dOwnUtilization;
            quint32 nQuantity;
            double dUtilization;
        };
        // Entries: machine role quantity 2 at 0.8; machine quantity 1 at 0.6.
        const SCase cases[] = {
            {"machine role adds the quantity", typeResourceMachineRole, 1, 0.3, 3, 0.8},
            {"machine role keeps the larger utilisation", typeResourceMachineRole, 4, 0.9, 6, 0.9},
            {"machine takes the entry's quantity", typeResourceMachine, 5, 0.9, 1, 0.9},
            {"machine takes the larger utilisation", typeResourceMachine, 1, 0.2, 1, 0.6},
        };
        for (const SCase& c : cases) {
            STree tree;
            const int nId = c.nType == typeResourceMachineRole ? 11001 : 1101;
            Own(tree.pA, c.nType, nId, c.nType == typeResourceMachineRole ? 2 : 1,
                c.nType == typeResourceMachineRole ? 0.8 : 0.6);
            CResourceShared* pShared = MakeResourceShared(CTaskList({tree.pA, tree.pB}), c.nType, nId);
            Own(tree.pB, c.nType, nId, c.nOwnQuantity, c.dOwnUtilization);
            CPPUNIT_ASSERT_MESSAGE(c.name,
                                   pShared->MakeExclusive(tree.pTwenty->GetResourceShareds(c.nType), tree.pB, c.nType));
            const CResourceVirtual* pVirtual = tree.pB->m_resource.FindResourceVirtual(c.nType, nId);
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, qsizetype(1),
                                         tree.pB->m_resource.GetResourceVirtuals(c.nType).GetCount());
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.name, c.nQuantity, pVirtual->GetQuantity());
            CPPUNIT_ASSERT_DOUBLES_EQUAL_MESSAGE(c.name, c.dUtilization, pVirtual->GetUtilization(), 1e-12);
        }
    }

    // Random trees and task choices: the entry lands in a pack that holds every chosen task
    // while none of its sub-packs does; making every task exclusive again gives each the
    // largest quantity and utilisation and leaves no entry behind.
    void testGeneratedRoundTrips()
    {
        std::mt19937 random(20261213);
        for (int nRound = 0; nRound < 60; ++nRound) {
            CModelFixture fx;
            std::vector<CPack*> vecPacks{fx.Root()};
            qint64 nNextId = 10;
            const int nPacks = 1 + int(random() % 6);
            for (int i = 0; i < nPacks; ++i)
                vecPacks.push_back(fx.AddPack(vecPacks[random() % vecPacks.size()], nNextId++));
            std::vector<CTask*> vecTasks;
            const int nTasks = 1 + int(random() % 8);
            for (int i = 0; i < nTasks; ++i) {
                vecTasks.push_back(fx.AddTask(vecPacks[random() % vecPacks.size()], nNextId++,
                                              July2024(1 + int(random() % 5)) + 8 * nHour, 8 * nHour));
            }
            CTasks chosen;
            quint32 nMaxQuantity = 0;
            double dMaxUtilization = 0.0;
            for (CTask* pTask : vecTasks) {
                if (random() % 3 == 0 && !chosen.IsEmpty())
                    continue;
                chosen.AddTail(pTask);
                if (random() % 2) {
                    const quint32 nQuantity = 1 + quint32(random() % 4);
                    const double dUtilization = double(1 + random() % 10) / 10.0;
                    Own(pTask, typeResourceMachineRole, 11001, nQuantity, dUtilization);
                    nMaxQuantity = qMax(nMaxQuantity, nQuantity);
                    dMaxUtilization = qMax(dMaxUtilization, dUtilization);
                }
            }
            CResourceShared* pShared = MakeResourceShared(chosen, typeResourceMachineRole, 11001);
            CPPUNIT_ASSERT(pShared);
            CPack* pOwner = nullptr;
            for (CPack* pPack : vecPacks) {
                if (pPack->GetResourceShareds(typeResourceMachineRole).Find(11001) == pShared)
                    pOwner = pPack;
            }
            CPPUNIT_ASSERT(pOwner);
            const auto holds = [](const CPack* pPack, const CTask* pTask) {
                for (const CPack* pUp = pTask->m_pParent; pUp; pUp = pUp->m_pParent) {
                    if (pUp == pPack)
                        return true;
                }
                return false;
            };
            for (const CTask* pTask : chosen)
                CPPUNIT_ASSERT(holds(pOwner, pTask));
            for (const CPack* pSub : pOwner->m_packs) {
                bool bAll = true;
                for (const CTask* pTask : chosen)
                    bAll = bAll && holds(pSub, pTask);
                CPPUNIT_ASSERT(!bAll);
            }
            CPPUNIT_ASSERT_EQUAL(int(nMaxQuantity), pShared->GetQuantity());
            CPPUNIT_ASSERT_DOUBLES_EQUAL(dMaxUtilization, pShared->GetUtilization(), 1e-12);

            CTasks members;
            members.AddTail(&pShared->GetTasks());
            for (CTask* pTask : members) {
                CPPUNIT_ASSERT(pTask->m_resource.GetResourceVirtuals(typeResourceMachineRole).IsEmpty());
                CPPUNIT_ASSERT(pShared->MakeExclusive(pOwner->GetResourceShareds(typeResourceMachineRole), pTask,
                                                      typeResourceMachineRole));
            }
            CPPUNIT_ASSERT(pOwner->GetResourceShareds(typeResourceMachineRole).IsEmpty());
            for (CTask* pTask : chosen) {
                const CResourceVirtual* pVirtual =
                    pTask->m_resource.FindResourceVirtual(typeResourceMachineRole, 11001);
                CPPUNIT_ASSERT(pVirtual);
                CPPUNIT_ASSERT_EQUAL(nMaxQuantity, pVirtual->GetQuantity());
                CPPUNIT_ASSERT_DOUBLES_EQUAL(dMaxUtilization, pVirtual->GetUtilization(), 1e-12);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceSharedAssignTest, "Model");
