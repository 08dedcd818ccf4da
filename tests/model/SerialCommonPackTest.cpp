#include "BaseCalss/model/Serial.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>
#include <vector>

// A link's common pack on generated trees against the plain reading: the chains of packs
// from the root down to each end's parent, their last common pack, then up past empty packs.
class CSerialCommonPackTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSerialCommonPackTest);
    CPPUNIT_TEST(testGeneratedTreesAgainstPackChains);
    CPPUNIT_TEST_SUITE_END();

    static std::vector<CPack*> Chain(const CShape* pShape)
    {
        std::vector<CPack*> chain;
        for (CPack* pPack = pShape ? pShape->m_pParent : nullptr; pPack; pPack = pPack->m_pParent)
            chain.insert(chain.begin(), pPack);
        return chain;
    }

    static CPack* PlainCommonPack(const CSerial& serial)
    {
        const std::vector<CPack*> chainStart = Chain(serial.m_pStart ? serial.m_pStart : serial.m_pFinish);
        const std::vector<CPack*> chainFinish = Chain(serial.m_pFinish ? serial.m_pFinish : serial.m_pStart);
        CPack* pCommon = nullptr;
        for (size_t n = 0; n < chainStart.size() && n < chainFinish.size() && chainStart[n] == chainFinish[n]; ++n)
            pCommon = chainStart[n];
        while (pCommon && pCommon->m_tasks.IsEmpty() && pCommon->m_packs.IsEmpty() && pCommon->m_pParent)
            pCommon = pCommon->m_pParent;
        return pCommon;
    }

public:
    void testGeneratedTreesAgainstPackChains()
    {
        std::mt19937 random(31);
        for (int nRound = 0; nRound < 40; ++nRound) {
            CModelFixture fx;
            CModelFixture other;
            std::vector<CPack*> packs{fx.Root()};
            qint64 nId = 2;
            for (int i = 0; i < 15; ++i)
                packs.push_back(fx.AddPack(packs[random() % packs.size()], nId++));
            std::vector<CTask*> tasks;
            for (int i = 0; i < 40; ++i)
                tasks.push_back(fx.AddTask(packs[random() % packs.size()], nId++, July2024(1), 3600));
            // Ends in another tree and ends without a parent.
            tasks.push_back(other.AddTask(other.Root(), nId++, July2024(1), 3600));
            auto* pLoose = new CTask;
            tasks.push_back(pLoose);
            for (int i = 0; i < 200; ++i) {
                CSerial serial;
                serial.m_pStart = random() % 8 ? tasks[random() % tasks.size()] : nullptr;
                serial.m_pFinish = random() % 8 ? tasks[random() % tasks.size()] : nullptr;
                CPPUNIT_ASSERT_MESSAGE("round " + std::to_string(nRound) + " link " + std::to_string(i),
                                       PlainCommonPack(serial) == serial.GetCommonPack());
            }
            delete pLoose;
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSerialCommonPackTest, "Model");
