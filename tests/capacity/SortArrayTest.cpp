// Shape sort arrays by text and by value, with their outline tie-breaks.
#include "BaseCalss/capacity/ShapeHelperDouble.h"
#include "BaseCalss/capacity/ShapeHelperString.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <algorithm>
#include <cerrno>
#include <random>

class CSortArrayTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CSortArrayTest);
    CPPUNIT_TEST(testOneElementFails);
    CPPUNIT_TEST(testTextOrder);
    CPPUNIT_TEST(testValueOrder);
    CPPUNIT_TEST(testRandomAgainstStableSort);
    CPPUNIT_TEST_SUITE_END();

public:
    void testOneElementFails()
    {
        CModelFixture fx;
        CTask* pTask = fx.AddTask(fx.Root(), 11, July2024(1), 3600);
        CShapeHelperStringArray arr;
        arr.Add(CShapeHelperString(pTask, QStringLiteral("x")));
        errno = 0;
        CPPUNIT_ASSERT(!arr.QuickSort(arr.GetSize()));
        CPPUNIT_ASSERT_EQUAL(EINVAL, errno);
        CPPUNIT_ASSERT(arr[0].m_pShape == pTask);
    }

    void testTextOrder()
    {
        CModelFixture fx;
        CTask* p1 = fx.AddTask(fx.Root(), 11, July2024(1), 3600);
        CTask* p2 = fx.AddTask(fx.Root(), 12, July2024(1), 3600);
        CTask* p3 = fx.AddTask(fx.Root(), 13, July2024(1), 3600);
        CTask* p4 = fx.AddTask(fx.Root(), 14, July2024(1), 3600);
        CShapeHelperStringArray arr;
        arr.Add(CShapeHelperString(p1, QString()));
        arr.Add(CShapeHelperString(p2, QStringLiteral("a")));
        arr.Add(CShapeHelperString(p4, QStringLiteral("B")));
        arr.Add(CShapeHelperString(p3, QStringLiteral("B")));
        CPPUNIT_ASSERT(arr.QuickSort(arr.GetSize()));
        // "B" before "a" (code units), equal texts in outline order, "" last.
        CPPUNIT_ASSERT(arr[0].m_pShape == p3);
        CPPUNIT_ASSERT(arr[1].m_pShape == p4);
        CPPUNIT_ASSERT(arr[2].m_pShape == p2);
        CPPUNIT_ASSERT(arr[3].m_pShape == p1);
    }

    void testValueOrder()
    {
        CModelFixture fx;
        CTask* p1 = fx.AddTask(fx.Root(), 11, July2024(1), 3600);
        CTask* p2 = fx.AddTask(fx.Root(), 12, July2024(1), 3600);
        CTask* p3 = fx.AddTask(fx.Root(), 13, July2024(1), 3600);
        CShapeHelperDoubleArray arr;
        arr.Add(CShapeHelperDouble(p1, 2.5));
        arr.Add(CShapeHelperDouble(p2, 7.0));
        arr.Add(CShapeHelperDouble(p3, 2.5));
        CPPUNIT_ASSERT(arr.QuickSort(arr.GetSize()));
        CPPUNIT_ASSERT(arr[0].m_pShape == p2);
        CPPUNIT_ASSERT(arr[1].m_pShape == p3); // the later shape of the two 2.5 first
        CPPUNIT_ASSERT(arr[2].m_pShape == p1);
    }

    // The quick sort gives the order of a stable sort by (key, outline) on random keys.
    void testRandomAgainstStableSort()
    {
        CModelFixture fx;
        std::vector<CTask*> tasks;
        for (int i = 0; i < 60; ++i)
            tasks.push_back(fx.AddTask(fx.Root(), 100 + i, July2024(1), 3600));
        std::mt19937 random(17);
        for (int nRound = 0; nRound < 20; ++nRound) {
            CShapeHelperStringArray texts;
            CShapeHelperDoubleArray values;
            std::vector<std::pair<QString, int>> expectedTexts;
            std::vector<std::pair<double, int>> expectedValues;
            for (int i = 0; i < 60; ++i) {
                const int n = int(random() % 5);
                const QString strKey = n == 0 ? QString() : QString(QChar(u'a' + n));
                texts.Add(CShapeHelperString(tasks[size_t(i)], strKey));
                values.Add(CShapeHelperDouble(tasks[size_t(i)], double(n)));
                expectedTexts.emplace_back(strKey, i);
                expectedValues.emplace_back(double(n), i);
            }
            texts.QuickSort(texts.GetSize());
            values.QuickSort(values.GetSize());
            std::stable_sort(expectedTexts.begin(), expectedTexts.end(), [](const auto& a, const auto& b) {
                if (a.first.isEmpty() != b.first.isEmpty())
                    return b.first.isEmpty();
                return a.first < b.first;
            });
            std::sort(expectedValues.begin(), expectedValues.end(), [](const auto& a, const auto& b) {
                return a.first != b.first ? a.first > b.first : a.second > b.second;
            });
            for (int i = 0; i < 60; ++i) {
                CPPUNIT_ASSERT(texts[i].m_pShape == tasks[size_t(expectedTexts[size_t(i)].second)]);
                CPPUNIT_ASSERT(values[i].m_pShape == tasks[size_t(expectedValues[size_t(i)].second)]);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CSortArrayTest, "Capacity");
