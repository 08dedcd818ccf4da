// The flat time map against a plain hash map: a table of keys (negative, flagged, far apart),
// then random keys on coarse and fine grids filed and looked up in batches, so that the
// table grows several times and probe runs meet and wrap round its end.
#include "BaseCalss/capacity/TimeMap.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>
#include <string>
#include <unordered_map>
#include <utility>

class CTimeMapTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTimeMapTest);
    CPPUNIT_TEST(testTable);
    CPPUNIT_TEST(testAgainstPlainMap);
    CPPUNIT_TEST_SUITE_END();

    using CPlace = std::pair<qint64, qint64>;

public:
    void testTable()
    {
        CTimeMap<CPlace> map;
        CPPUNIT_ASSERT(!map.Find(0));
        const qint64 keys[] = {0, -1, 1, qint64(1720000800) << 1, (qint64(1720000800) << 1) | 1, INT64_MIN, INT64_MAX};
        qint64 n = 0;
        for (const qint64 nKey : keys) {
            const CPlace& filed = map.Insert(nKey, {n, -n});
            CPPUNIT_ASSERT_EQUAL(n, filed.first);
            ++n;
        }
        CPPUNIT_ASSERT_EQUAL(size_t(7), map.GetCount());
        n = 0;
        for (const qint64 nKey : keys) {
            const CPlace* pPlace = map.Find(nKey);
            CPPUNIT_ASSERT(pPlace);
            CPPUNIT_ASSERT_EQUAL(n, pPlace->first);
            CPPUNIT_ASSERT_EQUAL(-n, pPlace->second);
            ++n;
        }
        CPPUNIT_ASSERT(!map.Find(2));
        CPPUNIT_ASSERT(!map.Find((qint64(1720000800) << 1) | 3));
        map.Clear();
        CPPUNIT_ASSERT_EQUAL(size_t(0), map.GetCount());
        CPPUNIT_ASSERT(!map.Find(0));
        map.Insert(5, {1, 2});
        CPPUNIT_ASSERT_EQUAL(qint64(2), map.Find(5)->second);
    }

    void testAgainstPlainMap()
    {
        for (unsigned nSeed = 1; nSeed <= 8; ++nSeed) {
            std::mt19937 random(nSeed);
            // Keys of times on a grid of quarter hours or days, with the direction flag.
            const qint64 nGrid = nSeed % 2 == 0 ? 900 : 86400;
            const qint64 nRange = nSeed % 3 == 0 ? 500 : 20000;
            std::unordered_map<qint64, CPlace> expected;
            CTimeMap<CPlace> map;
            for (int nBatch = 0; nBatch < 30; ++nBatch) {
                for (int n = 0; n < 400; ++n) {
                    const qint64 t = 1700000000 + qint64(random() % quint64(nRange)) * nGrid;
                    const qint64 nKey = qint64(quint64(t) << 1) | qint64(random() % 2);
                    const CPlace* pFound = map.Find(nKey);
                    const auto it = expected.find(nKey);
                    CPPUNIT_ASSERT_EQUAL(it == expected.end(), pFound == nullptr);
                    if (pFound) {
                        CPPUNIT_ASSERT(*pFound == it->second);
                        continue;
                    }
                    const CPlace place{t + qint64(random() % 1000), t + 86400 + qint64(random() % 1000)};
                    expected.emplace(nKey, place);
                    CPPUNIT_ASSERT(map.Insert(nKey, place) == place);
                }
                const std::string strCase = "seed " + std::to_string(nSeed) + " batch " + std::to_string(nBatch);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, expected.size(), map.GetCount());
                for (const auto& [nKey, place] : expected) {
                    const CPlace* pFound = map.Find(nKey);
                    CPPUNIT_ASSERT_MESSAGE(strCase, pFound && *pFound == place);
                }
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTimeMapTest, "Capacity");
