// The time index against a plain ordered map: random inserts, erases and lookups of times on
// a coarse grid (so that probe runs meet, wrap round the table's end and are cut by erases),
// every filed time checked after each batch, times never filed and times erased not found.
#include "BaseCalss/capacity/TimeIndex.h"

#include <cppunit/extensions/HelperMacros.h>

#include <map>
#include <random>
#include <string>
#include <vector>

class CTimeIndexTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CTimeIndexTest);
    CPPUNIT_TEST(testTable);
    CPPUNIT_TEST(testAgainstPlainMap);
    CPPUNIT_TEST_SUITE_END();

public:
    void testTable()
    {
        int arrValues[4] = {};
        CTimeIndex<int> index;
        CPPUNIT_ASSERT(!index.Find(0));
        index.Erase(5); // nothing filed: nothing happens
        index.Insert(0, &arrValues[0]);
        index.Insert(-3600, &arrValues[1]);
        index.Insert(1720000800, &arrValues[2]);
        CPPUNIT_ASSERT_EQUAL(size_t(3), index.GetCount());
        CPPUNIT_ASSERT_EQUAL(&arrValues[0], index.Find(0));
        CPPUNIT_ASSERT_EQUAL(&arrValues[1], index.Find(-3600));
        CPPUNIT_ASSERT_EQUAL(&arrValues[2], index.Find(1720000800));
        CPPUNIT_ASSERT(!index.Find(3600));
        index.Erase(0);
        index.Erase(0);
        CPPUNIT_ASSERT(!index.Find(0));
        CPPUNIT_ASSERT_EQUAL(size_t(2), index.GetCount());
        index.Insert(0, &arrValues[3]);
        CPPUNIT_ASSERT_EQUAL(&arrValues[3], index.Find(0));
        index.Clear();
        CPPUNIT_ASSERT(!index.Find(-3600));
        CPPUNIT_ASSERT_EQUAL(size_t(0), index.GetCount());
    }

    void testAgainstPlainMap()
    {
        for (unsigned nSeed = 1; nSeed <= 8; ++nSeed) {
            std::mt19937 random(nSeed);
            // Grids of half hours and of whole days, and a narrow range that is mostly full.
            const qint64 nGrid = nSeed % 2 == 0 ? 1800 : 86400;
            const qint64 nRange = nSeed % 3 == 0 ? 600 : 6000;
            std::vector<int> values(static_cast<size_t>(nRange));
            std::map<qint64, int*> expected;
            CTimeIndex<int> index;
            for (int nBatch = 0; nBatch < 60; ++nBatch) {
                // Batches that mostly file, then mostly erase, so that the table grows and empties.
                const bool bFilling = (nBatch / 10) % 2 == 0;
                for (int n = 0; n < 200; ++n) {
                    const qint64 nSlot = qint64(random() % quint64(nRange));
                    const qint64 t = 1700000000 + nSlot * nGrid;
                    const auto it = expected.find(t);
                    if (it == expected.end() && (bFilling ? random() % 4 != 0 : random() % 4 == 0)) {
                        index.Insert(t, &values[size_t(nSlot)]);
                        expected.emplace(t, &values[size_t(nSlot)]);
                    } else if (it != expected.end() && (bFilling ? random() % 4 == 0 : random() % 4 != 0)) {
                        index.Erase(t);
                        expected.erase(it);
                    } else {
                        index.Erase(t + 1); // never filed: changes nothing
                    }
                }
                const std::string strCase = "seed " + std::to_string(nSeed) + " batch " + std::to_string(nBatch);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, expected.size(), index.GetCount());
                for (const auto& [t, pValue] : expected)
                    CPPUNIT_ASSERT_MESSAGE(strCase + " at " + std::to_string(t), index.Find(t) == pValue);
                for (qint64 nSlot = 0; nSlot < nRange; nSlot += 7) {
                    const qint64 t = 1700000000 + nSlot * nGrid;
                    if (!expected.count(t))
                        CPPUNIT_ASSERT_MESSAGE(strCase + " at " + std::to_string(t), !index.Find(t));
                    CPPUNIT_ASSERT_MESSAGE(strCase, !index.Find(t + 1));
                }
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CTimeIndexTest, "Capacity");
