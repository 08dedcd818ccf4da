// A pass network's far links against a plain grouping by type, and the duration and work
// volume it reads for the path weights against the task's
// own answers, over generated trees: tasks without any assignment (read without asking the
// record), with assignments of every kind, with emptied assignment lists, zero durations, and
// shared machines and machine roles in packs at every depth, with and without the task.
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Serial.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/TypeResource.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/schedule/PassNetwork.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;

quint64 Bits(double d)
{
    quint64 n = 0;
    std::memcpy(&n, &d, sizeof n);
    return n;
}
} // namespace

class CPassValuesTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CPassValuesTest);
    CPPUNIT_TEST(testValuesAgainstTheTasksOwnReads);
    CPPUNIT_TEST(testFarLinksAgainstAPlainGrouping);
    CPPUNIT_TEST_SUITE_END();

public:
    void testValuesAgainstTheTasksOwnReads()
    {
        int nWithoutVolume = 0;
        int nWithVolume = 0;
        for (unsigned nSeed = 1; nSeed <= 60; ++nSeed) {
            std::mt19937 random(nSeed);
            const auto pick = [&random](unsigned n) { return unsigned(random() % n); };
            CModelFixture fx;
            CPack* pRoot = fx.Root();
            pRoot->m_timeStart = July2024(1) + 8 * nHour;
            pRoot->m_timeFinish = July2024(31) + 17 * nHour;
            CPack* pA = fx.AddPack(pRoot, 2);
            CPack* pB = fx.AddPack(pRoot, 3);
            CPack* pDeep = fx.AddPack(pA, 4);
            CPack* packs[] = {pRoot, pA, pB, pDeep};
            std::vector<CTask*> tasks;
            for (int n = 0; n < 40; ++n) {
                const qint64 nDuration = pick(6) == 0 ? 0 : qint64(1 + pick(40)) * nHour;
                CTask* pTask = fx.AddTask(packs[pick(4)], 10 + n, July2024(1 + pick(10)) + 8 * nHour, nDuration);
                switch (pick(5)) {
                case 0:
                    break;
                case 1: // lists made, then left empty
                    pTask->m_resource.EditResourceVirtuals(int(pick(6)));
                    break;
                default:
                    for (unsigned k = 1 + pick(3); k-- > 0;)
                        AddTestAssignment(pTask, int(pick(6)), 1101 + int(pick(3)), qint64(pick(30)) * nHour,
                                          0.25 * (1 + pick(4)), 1 + pick(2));
                    break;
                }
                tasks.push_back(pTask);
            }
            // Shared machines and machine roles in some packs, with a few of the tasks.
            for (CPack* pPack : packs) {
                if (pick(3) != 0)
                    continue;
                const int nKind = pick(2) ? typeResourceMachine : typeResourceMachineRole;
                auto* pShared = new CResourceShared(4001 + int(pick(3)), 1 + int(pick(2)), 0.5 * (1 + pick(2)));
                for (CTask* pTask : tasks)
                    if (pick(4) == 0)
                        pShared->GetTasks().AddTail(pTask);
                pPack->GetResourceShareds(nKind).AddTail(pShared);
            }
            pRoot->UpdateTimeFromChildren();

            for (const bool bForward : {true, false}) {
                CPassNetwork net(pRoot, pRoot, bForward);
                for (const SPassTask& state : net.m_tasks) {
                    const CTask* pTask = state.m_pTask;
                    const std::string strWhere =
                        "seed " + std::to_string(nSeed) + " task " + std::to_string(pTask->m_nId);
                    const double dDuration = double(pTask->GetDuration());
                    const double dVolume = double(pTask->GetWorkVolume(nullptr));
                    const SPassValues& values = net.ReadValues(state);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " duration", Bits(dDuration), Bits(values.m_dDuration));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere + " volume", Bits(dVolume), Bits(values.m_dVolume));
                    (dVolume == 0.0 ? nWithoutVolume : nWithVolume) += 1;
                }
            }
        }
        // Both kinds of task were seen.
        CPPUNIT_ASSERT(nWithoutVolume > 0);
        CPPUNIT_ASSERT(nWithVolume > 0);
    }

    // Generated link sets of every type (no-delay ones too, several links between the same
    // tasks, links to tasks outside the walked pack): each task's far links in the network are
    // its links of type 0, then 2, 3 and 4, each type in list order, to tasks of the network.
    void testFarLinksAgainstAPlainGrouping()
    {
        int nLinks = 0;
        for (unsigned nSeed = 1; nSeed <= 60; ++nSeed) {
            std::mt19937 random(nSeed + 1000);
            const auto pick = [&random](unsigned n) { return unsigned(random() % n); };
            CModelFixture fx;
            CPack* pRoot = fx.Root();
            pRoot->m_timeStart = July2024(1) + 8 * nHour;
            pRoot->m_timeFinish = July2024(31) + 17 * nHour;
            CPack* packs[] = {pRoot, fx.AddPack(pRoot, 2), fx.AddPack(pRoot, 3)};
            std::vector<CTask*> tasks;
            for (int n = 0; n < 30; ++n)
                tasks.push_back(fx.AddTask(packs[pick(3)], 10 + n, July2024(1) + 8 * nHour, 8 * nHour));
            for (int n = 0; n < 70; ++n) {
                const size_t a = pick(30);
                const size_t b = pick(30);
                if (a == b)
                    continue;
                CSerial* pLink = fx.AddLink(tasks[a], tasks[b], int(pick(5)));
                static const int kinds[] = {typeDelayAbsolute, typeDelayCalendar, typeDelayRelative};
                pLink->m_nTypeDelay = kinds[pick(3)];
                pLink->m_nDelayTime = qint64(pick(4)) * nHour;
            }
            pRoot->UpdateTimeFromChildren();
            for (const bool bForward : {true, false}) {
                // Walked from the root, and from one sub-pack (the network holds the root's tree
                // either way).
                for (CPack* pInside : {pRoot, packs[1]}) {
                    CPassNetwork net(pRoot, pInside, bForward);
                    std::vector<const CSerial*> expected;
                    std::vector<int> begins;
                    for (const SPassTask& state : net.m_tasks) {
                        begins.push_back(int(expected.size()));
                        const CTask* pTask = state.m_pTask;
                        const CSerials& listFar = bForward ? pTask->m_serialsNext : pTask->m_serialsPrevious;
                        for (const int nType :
                             {typeConnectSerial0FS, typeConnectSerial2SS, typeConnectSerial3FF, typeConnectSerial4SF})
                            for (const CSerial* pSerial : listFar)
                                if (pSerial->m_nTypeLink == nType)
                                    expected.push_back(pSerial);
                    }
                    const std::string strWhere = "seed " + std::to_string(nSeed);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, expected.size(), net.m_links.size());
                    for (size_t k = 0; k < expected.size(); ++k) {
                        const SPassLink& link = net.m_links[k];
                        CPPUNIT_ASSERT_MESSAGE(strWhere, link.m_pSerial == expected[k]);
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, expected[k]->m_nTypeLink, link.m_nType);
                        const CTask* pNear = bForward ? expected[k]->m_pStart : expected[k]->m_pFinish;
                        const CTask* pFar = bForward ? expected[k]->m_pFinish : expected[k]->m_pStart;
                        CPPUNIT_ASSERT(net.m_tasks[size_t(link.m_nNear)].m_pTask == pNear);
                        CPPUNIT_ASSERT(net.m_tasks[size_t(link.m_nFar)].m_pTask == pFar);
                        const bool bShift = expected[k]->m_nTypeDelay == typeDelayAbsolute;
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, bShift, link.m_bShift);
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, expected[k]->m_nDelayTime, link.m_nShift);
                    }
                    for (size_t i = 0; i < net.m_tasks.size(); ++i)
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, begins[i], net.m_tasks[i].m_nFarBegin);
                    // No-delay links: counted on the far side of each task, and on the near
                    // side of the task at their other end.
                    for (const SPassTask& state : net.m_tasks) {
                        const CTask* pTask = state.m_pTask;
                        const CSerials& listFar = bForward ? pTask->m_serialsNext : pTask->m_serialsPrevious;
                        const CSerials& listNear = bForward ? pTask->m_serialsPrevious : pTask->m_serialsNext;
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, PassCountLinks(listFar, typeConnectSerial1FSW),
                                                     state.m_nNoDelayFar);
                        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhere, PassCountLinks(listNear, typeConnectSerial1FSW),
                                                     state.m_nNoDelayNear);
                    }
                    nLinks += int(expected.size());
                }
            }
        }
        CPPUNIT_ASSERT(nLinks > 0);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CPassValuesTest, "Model");
