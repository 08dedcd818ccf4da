#include "BaseCalss/model/Serial.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

// RehomeSerials takes moved links out of their lists by their places; on generated trees
// the lists must come out as the plain way gives them: walk the links as they were listed,
// take each one that belongs elsewhere out of its list by search, append it to its pack.
class CRehomeSerialsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CRehomeSerialsTest);
    CPPUNIT_TEST(testGeneratedTreesAgainstPlainMoves);
    CPPUNIT_TEST_SUITE_END();

    using CLists = std::map<CPack*, std::vector<CSerial*>>;

    static CLists Snapshot(const std::vector<CPack*>& packs)
    {
        CLists lists;
        for (CPack* pPack : packs) {
            std::vector<CSerial*>& list = lists[pPack];
            for (CSerial* pSerial : pPack->m_serials)
                list.push_back(pSerial);
        }
        return lists;
    }

    static CLists PlainMoves(const std::vector<CPack*>& packs)
    {
        CLists lists = Snapshot(packs);
        std::vector<std::pair<CPack*, CSerial*>> listed;
        for (CPack* pPack : packs)
            for (CSerial* pSerial : lists[pPack])
                listed.emplace_back(pPack, pSerial);
        for (const auto& [pOwner, pSerial] : listed) {
            CPack* pCommon = pSerial->GetCommonPack();
            if (!pCommon || pCommon == pOwner)
                continue;
            std::vector<CSerial*>& from = lists[pOwner];
            from.erase(std::find(from.begin(), from.end(), pSerial));
            lists[pCommon].push_back(pSerial);
        }
        return lists;
    }

public:
    void testGeneratedTreesAgainstPlainMoves()
    {
        std::mt19937 random(24);
        for (int nRound = 0; nRound < 60; ++nRound) {
            CModelFixture fx;
            std::vector<CPack*> packs{fx.Root()};
            std::vector<CTask*> tasks;
            qint64 nId = 2;
            for (int i = 0; i < 12; ++i)
                packs.push_back(fx.AddPack(packs[random() % packs.size()], nId++));
            for (int i = 0; i < 60; ++i)
                tasks.push_back(fx.AddTask(packs[random() % packs.size()], nId++, July2024(1), 3600));
            std::vector<CSerial*> serials;
            for (int i = 0; i < 150; ++i) {
                CTask* pStart = tasks[random() % tasks.size()];
                CTask* pFinish = tasks[random() % tasks.size()];
                auto* pSerial = new CSerial(pStart, pFinish, int(random() % 4));
                serials.push_back(pSerial);
                // Mostly in the root, as an import leaves them; some already at home.
                CPack* pOwner = random() % 3 ? fx.Root() : packs[random() % packs.size()];
                pOwner->m_serials.AddTail(pSerial);
            }
            // Every fifth round one link is listed twice: its place and the search must agree.
            if (nRound % 5 == 4)
                packs[random() % packs.size()]->m_serials.AddTail(serials[random() % serials.size()]);

            // The packs in the order RehomeSerials walks them: depth first, parents first.
            std::vector<CPack*> order;
            std::vector<CPack*> stack{fx.Root()};
            while (!stack.empty()) {
                CPack* pPack = stack.back();
                stack.pop_back();
                order.push_back(pPack);
                std::vector<CPack*> children;
                for (CPack* pChild : pPack->m_packs)
                    children.push_back(pChild);
                stack.insert(stack.end(), children.rbegin(), children.rend());
            }
            const CLists expected = PlainMoves(order);
            fx.Root()->RehomeSerials();
            const CLists actual = Snapshot(order);
            for (CPack* pPack : order)
                CPPUNIT_ASSERT_MESSAGE("round " + std::to_string(nRound) + " pack " + std::to_string(pPack->m_nId),
                                       expected.at(pPack) == actual.at(pPack));
            // A twice-listed link would be deleted twice with its lists: each stays once.
            if (nRound % 5 == 4) {
                for (CPack* pPack : order)
                    pPack->m_serials.RemoveAll();
                for (CSerial* pSerial : serials)
                    fx.Root()->m_serials.AddTail(pSerial);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CRehomeSerialsTest, "Model");
