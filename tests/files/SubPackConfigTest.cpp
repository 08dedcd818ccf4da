// Sub-pack view configurations through the project archive: generated trees whose packs
// carry no configuration, the defaults, or changed values. Reading keeps one of its own
// only for a sub-pack whose written configuration differs from the defaults; every pack's
// configuration reads back as written, and write, read, write gives the same bytes, with
// read buffers smaller than, as large as and larger than a configuration's bytes.
#include "BaseCalss/config/LazyConfig.h"
#include "BaseCalss/model/MapShapes.h"
#include "BaseCalss/model/Pack.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <cppunit/extensions/HelperMacros.h>

#include <memory>
#include <random>
#include <vector>

class CSubPackConfigTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSubPackConfigTest);
    CPPUNIT_TEST(testGeneratedTrees);
    CPPUNIT_TEST_SUITE_END();

    static QByteArray WriteProject(CPack& pack)
    {
        pack.SetSortKeyAll(0);
        CMemFile file(4096);
        CArchive ar(&file, CArchive::store);
        pack.Serialize(ar, nullptr, false, false);
        ar.Close();
        return file.GetData();
    }

    static std::unique_ptr<CPack> ReadProject(const QByteArray& bytes, int nBufferSize)
    {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load, nBufferSize);
        CMapShapes mapShapes;
        auto pPack = std::make_unique<CPack>();
        if (!pPack->Serialize(ar, &mapShapes, false, false))
            return nullptr;
        return pPack;
    }

    static QByteArray ConfigBytes(const CConfig& config)
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        config.StoreArchive(ar);
        ar.Close();
        return file.GetData();
    }

    // The packs in writing order (the pack, then each child's subtree in list order).
    static void Collect(const CPack* pPack, std::vector<const CPack*>& packs)
    {
        packs.push_back(pPack);
        for (const CPack* pChild : pPack->m_packs)
            Collect(pChild, packs);
    }

public:
    void testGeneratedTrees()
    {
        const QByteArray defaults = ConfigBytes(CLazyConfig::Defaults());
        for (unsigned seed = 1; seed <= 20; ++seed) {
            std::mt19937 random(seed);
            auto pRoot = std::make_unique<CPack>();
            pRoot->m_nId = 1;
            std::vector<CPack*> packs{pRoot.get()};
            for (int p = 0; p < 25; ++p) {
                CPack* pParent = packs[random() % packs.size()];
                auto* pPack = new CPack;
                pPack->m_nId = p + 2;
                pPack->m_nWbsCode = pParent->m_packs.GetCount() + 1;
                pPack->m_pParent = pParent;
                pParent->m_packs.AddTail(pPack);
                pParent->RegisterShape(pPack);
                packs.push_back(pPack);
            }
            for (CPack* pPack : packs) {
                switch (random() % 5) {
                case 0: // made, still the defaults
                    pPack->m_config.Get();
                    break;
                case 1:
                    pPack->m_config->m_nStepTime = 900;
                    break;
                case 2:
                    pPack->m_config->m_arrControlConfig[random() % CConfig::nControls].m_nWidthLeft =
                        int(100 + random() % 400);
                    break;
                case 3: // changed, then set back to the defaults' value
                    pPack->m_config->m_nStepTime = 60;
                    pPack->m_config->m_nStepTime = CLazyConfig::Defaults().m_nStepTime;
                    break;
                default: // never made
                    break;
                }
            }
            std::vector<const CPack*> written;
            Collect(pRoot.get(), written);
            std::vector<QByteArray> writtenConfigs;
            for (const CPack* pPack : written)
                writtenConfigs.push_back(ConfigBytes(pPack->m_config.Peek()));

            const QByteArray bytes = WriteProject(*pRoot);
            const int nDefaults = int(defaults.size());
            for (const int nBuffer : {4096, nDefaults - 1, nDefaults, nDefaults + 1, 2 * nDefaults + 7, 65536}) {
                std::unique_ptr<CPack> pRead = ReadProject(bytes, nBuffer);
                CPPUNIT_ASSERT(pRead);
                std::vector<const CPack*> read;
                Collect(pRead.get(), read);
                CPPUNIT_ASSERT_EQUAL(written.size(), read.size());
                for (size_t i = 0; i < read.size(); ++i) {
                    CPPUNIT_ASSERT(ConfigBytes(read[i]->m_config.Peek()) == writtenConfigs[i]);
                    if (i > 0) // the root's is always read into its own
                        CPPUNIT_ASSERT_EQUAL(writtenConfigs[i] != defaults, read[i]->m_config.IsMade());
                }
                CPPUNIT_ASSERT_MESSAGE("write, read, write gives the same bytes", WriteProject(*pRead) == bytes);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSubPackConfigTest, "Model");
