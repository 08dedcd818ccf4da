#include "platform/MapPlus.h"
#include "platform/QArray.h"
#include "platform/TypedPtrArrayPlus.h"
#include "platform/TypedPtrListPlus.h"
#include "platform/TypedPtrListSort.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QString>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <random>
#include <stdexcept>
#include <vector>

namespace
{
struct SItem {
    int nKey;
    char chTag;
};

struct SItemBefore {
    bool operator()(const SItem* pFirst, const SItem* pSecond) const { return pFirst->nKey < pSecond->nKey; }
};

struct SKeyLess {
    bool operator()(const SItem& first, const SItem& second) const { return first.nKey < second.nKey; }
};

// The tags of a list, head to tail.
template <class TList> std::string Tags(const TList& list)
{
    std::string strTags;
    for (const SItem* pItem : list)
        strTags += pItem->chTag;
    return strTags;
}

struct SCounted {
    static int s_nDeleted;
    ~SCounted() { ++s_nDeleted; }
};
int SCounted::s_nDeleted = 0;
} // namespace

class CCollectionsTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCollectionsTest);
    CPPUNIT_TEST(testMapPlusHashValues);
    CPPUNIT_TEST(testMapPlusIterationOrder);
    CPPUNIT_TEST(testMapPlusOperations);
    CPPUNIT_TEST(testListPositions);
    CPPUNIT_TEST(testListsAgainstPlainList);
    CPPUNIT_TEST(testMapOfSingleNodes);
    CPPUNIT_TEST(testSortedInsert);
    CPPUNIT_TEST(testQuickSort);
    CPPUNIT_TEST(testQuickSortRefusesFewerThanTwo);
    CPPUNIT_TEST(testPointerArray);
    CPPUNIT_TEST_SUITE_END();

public:
    void testMapPlusHashValues()
    {
        struct SCase32 {
            const char* pszName;
            qint32 nKey;
            quint32 nHash;
            quint32 nBucket;
        };
        const SCase32 cases32[] = {
            {"0", 0, 0, 0},
            {"1", 1, 16807, 11},
            {"2", 2, 33614, 5},
            {"-1", -1, 2147466840u, 14},
            {"127772", 127772, 2147464004u, 0},
            {"127773", 127773, 2147480811u, 11},
            {"-127773", -127773, 2836, 14},
            {"INT_MAX", INT_MAX, 0, 0},
            {"INT_MIN", INT_MIN, 2147466840u, 14},
        };
        for (const SCase32& c : cases32) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nHash, MapPlusHash32(c.nKey));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nBucket, (CMapPlus<int, int>::GetBucket(c.nKey, 17)));
        }
        struct SCase64 {
            const char* pszName;
            qint64 nKey;
            quint32 nHash;
            quint32 nBucket;
        };
        const SCase64 cases64[] = {
            {"2^32", qint64(1) << 32, 16807, 11},       {"-1", -1, 0, 0},
            {"20000 days", 1728000000, 2074641619u, 5}, {"0x123456789", 0x123456789LL, 563094737u, 14},
            {"1 Jan 2026", 1767225600, 2061821190u, 7}, {"-86400", -86400, 1452141351u, 8},
            {"INT64_MAX", LLONG_MAX, 2147466840u, 14},  {"INT64_MIN", LLONG_MIN, 2147466840u, 14},
        };
        for (const SCase64& c : cases64) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nHash, MapPlusHash64(c.nKey));
            CPPUNIT_ASSERT_EQUAL_MESSAGE(c.pszName, c.nBucket, (CMapPlus<qint64, int>::GetBucket(c.nKey, 17)));
        }
        // Narrow and unsigned keys hash as signed 32-bit values.
        CPPUNIT_ASSERT_EQUAL(2147466840u, CMapPlusHash<quint32>()(0xFFFFFFFFu));
        CPPUNIT_ASSERT_EQUAL(2147466840u, CMapPlusHash<short>()(-1));
    }

    void testMapPlusIterationOrder()
    {
        // Buckets ascending, each chain newest first: 1 and 127773 share bucket 11,
        // -1 and -127773 bucket 14, 0 and INT_MAX bucket 0.
        CMapPlus<int, int> map;
        CPPUNIT_ASSERT_EQUAL(17u, map.GetHashTableSize());
        const int keys[] = {1, 2, 127773, -1, -127773, 0, INT_MAX};
        for (int nKey : keys)
            map[nKey] = nKey / 2;
        std::vector<int> order;
        for (POSITION position = map.GetStartPosition(); position;) {
            int nKey, nValue;
            map.GetNextAssoc(position, nKey, nValue);
            CPPUNIT_ASSERT_EQUAL(nKey / 2, nValue);
            order.push_back(nKey);
        }
        const std::vector<int> expected = {INT_MAX, 0, 2, 127773, 1, -127773, -1};
        CPPUNIT_ASSERT(order == expected);
        std::vector<int> rangeOrder;
        for (const auto& pair : std::as_const(map))
            rangeOrder.push_back(pair.key);
        CPPUNIT_ASSERT(rangeOrder == expected);

        CMapPlus<qint64, int> map64;
        for (qint64 nKey : {qint64(1), qint64(1) << 32, qint64(-86400), qint64(1767225600)})
            map64[nKey] = 0;
        std::vector<qint64> order64;
        for (auto& pair : map64)
            order64.push_back(pair.key);
        const std::vector<qint64> expected64 = {1767225600, -86400, qint64(1) << 32, 1};
        CPPUNIT_ASSERT(order64 == expected64);
    }

    void testMapPlusOperations()
    {
        CMapPlus<int, int> map;
        CPPUNIT_ASSERT(map.IsEmpty());
        CPPUNIT_ASSERT(map.GetStartPosition() == nullptr);
        for (int i = 0; i < 1000; ++i)
            map.SetAt(i * 37 - 5000, i);
        CPPUNIT_ASSERT_EQUAL(qsizetype(1000), map.GetCount());
        int nValue = -1;
        CPPUNIT_ASSERT(map.Lookup(37 * 500 - 5000, nValue));
        CPPUNIT_ASSERT_EQUAL(500, nValue);
        CPPUNIT_ASSERT(!map.Lookup(1, nValue));
        map[37 * 500 - 5000] += 1;
        CPPUNIT_ASSERT_EQUAL(501, map.PLookup(37 * 500 - 5000)->value);

        // Removing the entry just visited while iterating.
        int nVisited = 0;
        for (POSITION position = map.GetStartPosition(); position;) {
            int nKey;
            map.GetNextAssoc(position, nKey, nValue);
            ++nVisited;
            if (nValue % 2 == 0)
                CPPUNIT_ASSERT(map.RemoveKey(nKey));
        }
        CPPUNIT_ASSERT_EQUAL(1000, nVisited);
        CPPUNIT_ASSERT_EQUAL(qsizetype(501), map.GetCount()); // the odd values, and 500 became 501
        CPPUNIT_ASSERT(!map.RemoveKey(-5000));

        // A new table size keeps every entry.
        map.InitHashTable(101);
        CPPUNIT_ASSERT_EQUAL(101u, map.GetHashTableSize());
        CPPUNIT_ASSERT_EQUAL(qsizetype(501), map.GetCount());
        long long nSum = 0;
        for (const auto& pair : map) {
            int nFound = 0;
            CPPUNIT_ASSERT(map.Lookup(pair.key, nFound));
            nSum += nFound;
        }
        CPPUNIT_ASSERT_EQUAL(250000LL + 501, nSum); // the odd values 1..999 and the 501
        map.RemoveAll();
        CPPUNIT_ASSERT(map.IsEmpty());
        map[7] = 1;
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), map.GetCount());

        CMapPlus<QString, int> mapTexts;
        mapTexts[QStringLiteral("Kran")] = 1;
        mapTexts[QStringLiteral("Bagger")] = 2;
        CPPUNIT_ASSERT_EQUAL(2, mapTexts[QStringLiteral("Bagger")]);
        CPPUNIT_ASSERT_EQUAL(quint32(97 * 33 + 98), CMapPlusHash<QString>()(QStringLiteral("ab")));

        SCounted::s_nDeleted = 0;
        CMapPlus<int, SCounted*> mapOwned;
        for (int i = 0; i < 3; ++i)
            mapOwned[i] = new SCounted;
        mapOwned.RemoveAllDelete();
        CPPUNIT_ASSERT_EQUAL(3, SCounted::s_nDeleted);
        CPPUNIT_ASSERT(mapOwned.IsEmpty());
    }

    void testListPositions()
    {
        SItem a{1, 'a'}, b{2, 'b'}, c{3, 'c'}, d{4, 'd'}, e{5, 'e'};
        CTypedPtrListPlus<SItem*> list;
        CPPUNIT_ASSERT(list.IsEmpty());
        const POSITION posB = list.AddTail(&b);
        list.AddHead(&a);
        const POSITION posD = list.AddTail(&d);
        const POSITION posC = list.InsertBefore(posD, &c);
        list.InsertAfter(posD, &e);
        CPPUNIT_ASSERT_EQUAL(std::string("abcde"), Tags(list));
        CPPUNIT_ASSERT_EQUAL(qsizetype(5), list.GetCount());

        // Positions stay valid across other insertions and removals.
        list.RemoveAt(posC);
        CPPUNIT_ASSERT_EQUAL(std::string("abde"), Tags(list));
        CPPUNIT_ASSERT_EQUAL('b', list.GetAt(posB)->chTag);
        CPPUNIT_ASSERT(list.Find(&d) == posD);
        CPPUNIT_ASSERT(list.Find(&c) == nullptr);
        CPPUNIT_ASSERT(list.Find(&b, posB) == nullptr);
        CPPUNIT_ASSERT(list.FindIndex(1) == posB);
        CPPUNIT_ASSERT(list.FindIndex(4) == nullptr);
        list.InsertBefore(nullptr, &c); // no position: at the head
        list.InsertAfter(nullptr, &c);  // no position: at the tail
        CPPUNIT_ASSERT_EQUAL(std::string("cabdec"), Tags(list));

        std::string strBackwards;
        for (POSITION position = list.GetTailPosition(); position;)
            strBackwards += list.GetPrev(position)->chTag;
        CPPUNIT_ASSERT_EQUAL(std::string("cedbac"), strBackwards);
        std::string strForwards;
        for (POSITION position = list.GetHeadPosition(); position;)
            strForwards += list.GetNext(position)->chTag;
        CPPUNIT_ASSERT_EQUAL(std::string("cabdec"), strForwards);

        CPPUNIT_ASSERT_EQUAL('c', list.RemoveHead()->chTag);
        CPPUNIT_ASSERT_EQUAL('c', list.RemoveTail()->chTag);
        CPPUNIT_ASSERT_EQUAL('a', list.GetHead()->chTag);
        CPPUNIT_ASSERT_EQUAL('e', list.GetTail()->chTag);
        list.SetAt(posB, &c);
        CPPUNIT_ASSERT(list.Remove(&d));
        CPPUNIT_ASSERT(!list.Remove(&d));
        CPPUNIT_ASSERT_EQUAL(std::string("ace"), Tags(list));
        list.AddTail(&list); // a list appended to itself doubles once
        CPPUNIT_ASSERT_EQUAL(std::string("aceace"), Tags(list));
        list.AddHead(&list);
        CPPUNIT_ASSERT_EQUAL(std::string("aceaceaceace"), Tags(list));
        list.RemoveAll();
        CPPUNIT_ASSERT(list.IsEmpty());
        CPPUNIT_ASSERT(list.GetHeadPosition() == nullptr);
        CPPUNIT_ASSERT_EQUAL('e', e.chTag); // the elements live on: the list never deletes
    }

    // Lists of every node allocation (single nodes, blocks of two, blocks of ten) against a
    // plain vector over random insertions and removals at kept positions, appends of the
    // list to itself and emptying.
    void testListsAgainstPlainList()
    {
        std::vector<SItem> items;
        for (int i = 0; i < 26; ++i)
            items.push_back({i, char('a' + i)});
        for (const int nBlockSize : {1, 2, 10}) {
            std::mt19937 random{unsigned(nBlockSize)};
            auto pick = [&random](size_t n) { return size_t(random() % n); };
            CTypedPtrListPlus<SItem*> list(nBlockSize);
            // The plain model: the elements in order, each with the position the list gave it.
            std::vector<std::pair<SItem*, POSITION>> plain;
            for (int nStep = 0; nStep < 3000; ++nStep) {
                SItem* pItem = &items[pick(items.size())];
                const size_t nWhat = pick(plain.empty() ? 2 : 9);
                const size_t nAt = plain.empty() ? 0 : pick(plain.size());
                switch (nWhat) {
                case 0:
                    plain.insert(plain.begin(), {pItem, list.AddHead(pItem)});
                    break;
                case 1:
                    plain.push_back({pItem, list.AddTail(pItem)});
                    break;
                case 2:
                    plain.insert(plain.begin() + ptrdiff_t(nAt), {pItem, list.InsertBefore(plain[nAt].second, pItem)});
                    break;
                case 3:
                    plain.insert(plain.begin() + ptrdiff_t(nAt) + 1,
                                 {pItem, list.InsertAfter(plain[nAt].second, pItem)});
                    break;
                case 4:
                case 5:
                    list.RemoveAt(plain[nAt].second);
                    plain.erase(plain.begin() + ptrdiff_t(nAt));
                    break;
                case 6:
                    CPPUNIT_ASSERT(list.RemoveHead() == plain.front().first);
                    plain.erase(plain.begin());
                    break;
                case 7:
                    if (pick(40) == 0) {
                        list.RemoveAll();
                        plain.clear();
                    } else {
                        CPPUNIT_ASSERT(list.RemoveTail() == plain.back().first);
                        plain.pop_back();
                    }
                    break;
                default:
                    if (plain.size() < 40) {
                        // Appended to itself; the new nodes' positions are read from the list.
                        list.AddTail(&list);
                        const size_t nOld = plain.size();
                        POSITION position = list.FindIndex(qsizetype(nOld));
                        for (size_t i = 0; i < nOld; ++i) {
                            const POSITION here = position;
                            plain.push_back({list.GetNext(position), here});
                        }
                    }
                    break;
                }
                std::string strExpected;
                for (const auto& entry : plain)
                    strExpected += entry.first->chTag;
                const std::string strCase = "block " + std::to_string(nBlockSize) + " step " + std::to_string(nStep);
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, strExpected, Tags(list));
                CPPUNIT_ASSERT_EQUAL_MESSAGE(strCase, qsizetype(plain.size()), list.GetCount());
                for (const auto& entry : plain)
                    CPPUNIT_ASSERT_MESSAGE(strCase, list.GetAt(entry.second) == entry.first);
            }
        }
    }

    // A map whose nodes are allocations of their own works as one with blocks.
    void testMapOfSingleNodes()
    {
        std::mt19937 random(5);
        CMapPlus<int, int> mapSingle(17, 1);
        CMapPlus<int, int> mapBlocks;
        for (int nStep = 0; nStep < 5000; ++nStep) {
            const int nKey = int(random() % 300);
            if (random() % 3 == 0) {
                CPPUNIT_ASSERT_EQUAL(mapBlocks.RemoveKey(nKey), mapSingle.RemoveKey(nKey));
            } else {
                mapSingle[nKey] = nStep;
                mapBlocks[nKey] = nStep;
            }
            if (nStep % 1000 == 999) {
                mapSingle.RemoveAll();
                mapBlocks.RemoveAll();
            }
            CPPUNIT_ASSERT_EQUAL(mapBlocks.GetCount(), mapSingle.GetCount());
        }
        for (int nKey = 0; nKey < 300; ++nKey) {
            int nSingle = -1;
            int nBlocks = -1;
            CPPUNIT_ASSERT_EQUAL(mapBlocks.Lookup(nKey, nBlocks), mapSingle.Lookup(nKey, nSingle));
            CPPUNIT_ASSERT_EQUAL(nBlocks, nSingle);
        }
    }

    void testSortedInsert()
    {
        SItem items[] = {{5, 'a'}, {3, 'b'}, {5, 'c'}, {9, 'd'}, {1, 'e'}, {3, 'f'}, {5, 'g'}, {0, 'h'}};
        CTypedPtrListSort<SItem*, SItemBefore> list;
        for (SItem& item : items)
            list.InsertSorted(&item);
        // Ascending keys; equal keys in the order they were inserted.
        CPPUNIT_ASSERT_EQUAL(std::string("hebfacgd"), Tags(list));

        // Plain appends stay where they are put (readers append in file order).
        SItem first{-1, 'x'};
        list.AddTail(&first);
        CPPUNIT_ASSERT_EQUAL(std::string("hebfacgdx"), Tags(list));
    }

    void testQuickSort()
    {
        // The framework's partition: three equal keys come out reversed.
        CQArray<SItem, SKeyLess> equal;
        for (char ch : {'a', 'b', 'c'})
            equal.Add(SItem{7, ch});
        CPPUNIT_ASSERT(equal.QuickSort(equal.GetSize()));
        std::string strTags;
        for (const SItem& item : equal)
            strTags += item.chTag;
        CPPUNIT_ASSERT_EQUAL(std::string("cba"), strTags);

        // Any input comes out ordered (ties broken by the tag: a total order), up and down,
        // also with many equal keys and in sorted and reversed input.
        struct SPairLess {
            bool operator()(const std::pair<int, int>& a, const std::pair<int, int>& b) const { return a < b; }
        };
        std::mt19937 random(7);
        for (int nRound = 0; nRound < 200; ++nRound) {
            const int nSize = 2 + nRound * 3;
            std::vector<std::pair<int, int>> input;
            for (int i = 0; i < nSize; ++i)
                input.emplace_back(int(random() % (nRound % 3 == 0 ? 3 : 1000)), i);
            if (nRound % 7 == 1)
                std::sort(input.begin(), input.end());
            if (nRound % 7 == 2)
                std::sort(input.rbegin(), input.rend());
            for (bool bAscending : {true, false}) {
                CQArray<std::pair<int, int>, SPairLess> array;
                for (const auto& element : input)
                    array.Add(element);
                array.Sort(bAscending);
                std::vector<std::pair<int, int>> expected = input;
                if (bAscending)
                    std::sort(expected.begin(), expected.end());
                else
                    std::sort(expected.rbegin(), expected.rend());
                CPPUNIT_ASSERT(std::equal(array.begin(), array.end(), expected.begin(), expected.end()));
            }
        }

        // Only the first count elements are sorted.
        CQArray<int> partial;
        for (int n : {4, 3, 2, 1, 0})
            partial.Add(n);
        CPPUNIT_ASSERT(partial.QuickSort(3));
        const std::vector<int> expected = {2, 3, 4, 1, 0};
        CPPUNIT_ASSERT(std::equal(partial.begin(), partial.end(), expected.begin(), expected.end()));
    }

    void testQuickSortRefusesFewerThanTwo()
    {
        CQArray<int> array;
        array.Add(5);
        errno = 0;
        CPPUNIT_ASSERT(!array.QuickSort(1));
        CPPUNIT_ASSERT_EQUAL(EINVAL, errno);
        CPPUNIT_ASSERT_EQUAL(5, array[0]);
        errno = 0;
        array.Sort(); // does nothing, reports nothing
        CPPUNIT_ASSERT_EQUAL(0, errno);
        array.Add(1);
        CPPUNIT_ASSERT(!array.QuickSort(3)); // more than the array holds
        CPPUNIT_ASSERT_EQUAL(EINVAL, errno);

        // An exception from the comparison ends the sort with the same report.
        struct SThrowingLess {
            bool operator()(int, int) const { throw std::runtime_error("compare"); }
        };
        CQArray<int, SThrowingLess> throwing;
        throwing.Add(1);
        throwing.Add(2);
        errno = 0;
        CPPUNIT_ASSERT(!throwing.QuickSort(2));
        CPPUNIT_ASSERT_EQUAL(EINVAL, errno);
    }

    void testPointerArray()
    {
        SItem a{1, 'a'}, b{2, 'b'}, c{3, 'c'};
        CTypedPtrArrayPlus<SItem*> array;
        CPPUNIT_ASSERT_EQUAL(qsizetype(0), array.Add(&a));
        array.Add(&c);
        array.InsertAt(1, &b);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), array.GetUpperBound());
        CPPUNIT_ASSERT_EQUAL(qsizetype(1), array.Find(&b));
        CPPUNIT_ASSERT(array.Remove(&a));
        CPPUNIT_ASSERT_EQUAL(qsizetype(-1), array.Find(&a));
        CPPUNIT_ASSERT_EQUAL('c', array[1]->chTag);
        array.SetAtGrow(4, &a);
        CPPUNIT_ASSERT_EQUAL(qsizetype(5), array.GetSize());
        CPPUNIT_ASSERT(array[2] == nullptr);
        CPPUNIT_ASSERT_THROW(array.GetAt(5), std::out_of_range);
        CPPUNIT_ASSERT_THROW(array.RemoveAt(4, 2), std::out_of_range);
        array.RemoveAt(1, 3);
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), array.GetSize());
        CPPUNIT_ASSERT_EQUAL(qsizetype(2), array.Append(array));
        CPPUNIT_ASSERT_EQUAL(qsizetype(4), array.GetSize());
        CPPUNIT_ASSERT(array[3] == &a);
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCollectionsTest, "Foundation");
