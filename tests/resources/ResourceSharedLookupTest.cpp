#include "BaseCalss/model/Task.h"
#include "BaseCalss/resources/ResourceShared.h"

#include <cppunit/extensions/HelperMacros.h>

#include <memory>
#include <random>
#include <vector>

// ContainsTask answers from a sorted copy of the list once it is long: every edit of the
// list, whichever way it is made, must show in the next answer.
class CResourceSharedLookupTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CResourceSharedLookupTest);
    CPPUNIT_TEST(testContainsTaskFollowsEdits);
    CPPUNIT_TEST_SUITE_END();

    // The plain answer: a scan of the list.
    static bool Scan(const CResourceShared& shared, const CTask* pTask)
    {
        for (const CTask* pListed : shared.m_tasks) {
            if (pListed == pTask)
                return true;
        }
        return false;
    }

public:
    void testContainsTaskFollowsEdits()
    {
        std::mt19937 random(20);
        std::vector<std::unique_ptr<CTask>> tasks;
        for (int i = 0; i < 120; ++i)
            tasks.push_back(std::make_unique<CTask>());
        CResourceShared shared(1101, 1.0);
        CResourceShared other(1102, 1.0);
        auto anyTask = [&]() { return tasks[random() % tasks.size()].get(); };
        for (int nStep = 0; nStep < 3000; ++nStep) {
            switch (random() % 9) {
            case 0:
            case 1:
            case 2:
                shared.m_tasks.AddTail(anyTask());
                break;
            case 3:
                shared.m_tasks.AddHead(anyTask());
                break;
            case 4:
                shared.RemoveTask(anyTask());
                break;
            case 5:
                if (!shared.m_tasks.IsEmpty())
                    shared.m_tasks.SetAt(shared.m_tasks.FindIndex(qsizetype(random() % shared.m_tasks.GetCount())),
                                         anyTask());
                break;
            case 6:
                if (!shared.m_tasks.IsEmpty())
                    shared.m_tasks.InsertAfter(shared.m_tasks.GetHeadPosition(), anyTask());
                break;
            case 7:
                if (random() % 40 == 0)
                    shared.m_tasks.RemoveAll();
                else if (!shared.m_tasks.IsEmpty())
                    shared.m_tasks.RemoveTail();
                break;
            default:
                other.m_tasks.AddTail(anyTask());
                if (random() % 30 == 0)
                    shared.Copy(other);
                break;
            }
            for (const auto& pTask : tasks)
                CPPUNIT_ASSERT_EQUAL_MESSAGE(std::to_string(nStep), Scan(shared, pTask.get()),
                                             shared.ContainsTask(pTask.get()));
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceSharedLookupTest, "Model");
