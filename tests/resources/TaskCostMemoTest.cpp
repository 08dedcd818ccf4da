#include "BaseCalss/calendar/TimeWindow.h"
#include "BaseCalss/resources/ResourceShared.h"
#include "BaseCalss/resources/TaskCostMemo.h"
#include "tests/resources/ResourceCostFixture.h"

#include <random>
#include <string>
#include <vector>

// Within a cost memo scope every cost must be the one computed without it: the whole cost
// from memory, filtered and windowed costs always computed.
class CTaskCostMemoTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTaskCostMemoTest);
    CPPUNIT_TEST(testGeneratedProjectsAgainstComputed);
    CPPUNIT_TEST_SUITE_END();

public:
    void testGeneratedProjectsAgainstComputed()
    {
        static const int s_nEmployees[] = {1101, 1102, 1201, 1301};
        std::mt19937 random(25);
        for (int nRound = 0; nRound < 10; ++nRound) {
            CResourceCostProject project;
            std::vector<CTask*> tasks;
            for (int i = 0; i < 30; ++i) {
                CTask* pTask = project.AddTask(JulyAt(1 + int(random() % 20), 8), qint64(1 + random() % 16) * nHour);
                project.Assign(pTask, typeResourceEmployee, s_nEmployees[random() % 4], 1.0,
                               qint64(1 + random() % 16) * nHour);
                tasks.push_back(pTask);
            }
            auto* pShared = new CResourceShared(1101, 1, 1.0);
            for (CTask* pTask : tasks)
                if (random() % 3 == 0)
                    pShared->m_tasks.AddTail(pTask);
            project.Root()->m_resourceShareds[typeResourceMachine].AddTail(pShared);
            STimeWindow window;
            window.tFrom = JulyAt(3, 0);
            window.tTo = JulyAt(12, 0);

            std::vector<double> whole, windowed, mode1;
            for (CTask* pTask : tasks) {
                whole.push_back(pTask->GetCost(nullptr, nullptr, 0));
                windowed.push_back(pTask->GetCost(nullptr, &window, 0));
                mode1.push_back(pTask->GetCost(nullptr, nullptr, 1));
            }
            const double dPack = project.Root()->GetCost(nullptr, nullptr, 0);

            const CTaskCostMemo memo;
            for (int nPass = 0; nPass < 2; ++nPass) {
                const CTaskCostMemo inner;
                for (size_t i = 0; i < tasks.size(); ++i) {
                    const std::string strCase = std::to_string(nRound) + "/" + std::to_string(i);
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, whole[i], tasks[i]->GetCost(nullptr, nullptr, 0));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, windowed[i], tasks[i]->GetCost(nullptr, &window, 0));
                    CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, mode1[i], tasks[i]->GetCost(nullptr, nullptr, 1));
                }
                CPPUNIT_ASSERT_EQUAL(dPack, project.Root()->GetCost(nullptr, nullptr, 0));
            }
            CPPUNIT_ASSERT(CTaskCostMemo::Active());
        }
        CPPUNIT_ASSERT(!CTaskCostMemo::Active());
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTaskCostMemoTest, "Model");
