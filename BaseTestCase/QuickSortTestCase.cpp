// The QuickSort suite: the program's quick sort over sort helpers with text keys: empty
// keys, equal keys, and three distinct keys sorted up and down.
#include "BaseCalss/pool/SortHelper.h"
#include "platform/QArray.h"

#include <cppunit/extensions/HelperMacros.h>

#include <initializer_list>

class CQuickSortTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CQuickSortTestCase);
    CPPUNIT_TEST(testEmptyString);
    CPPUNIT_TEST(testEqualString);
    CPPUNIT_TEST(testSimpleString);
    CPPUNIT_TEST_SUITE_END();

public:
    void testEmptyString()
    {
        CQArray<CSortHelper> array;
        Fill(array, {u"", u"", u""});
        Sort(array, true);
    }

    void testEqualString()
    {
        CQArray<CSortHelper> array;
        Fill(array, {u"A", u"A", u"A"});
        Sort(array, true);
    }

    void testSimpleString()
    {
        CQArray<CSortHelper> array;
        Fill(array, {u"A", u"B", u"C"});
        Sort(array, true);
        for (qsizetype i = 0; i < array.GetSize(); ++i)
            CPPUNIT_ASSERT_EQUAL(qint64(i), array[i].m_nId);
        Sort(array, false);
        for (qsizetype i = 0; i < array.GetSize(); ++i)
            CPPUNIT_ASSERT_EQUAL(qint64(array.GetSize() - 1 - i), array[i].m_nId);
    }

private:
    // Ids 0, 1, 2 ... in the order of the keys, sorted by the text key.
    static void Fill(CQArray<CSortHelper>& array, std::initializer_list<const char16_t*> keys)
    {
        qint64 nId = 0;
        for (const char16_t* pszKey : keys) {
            CSortHelper helper;
            helper.m_nTag = CSortHelper::tagText;
            helper.m_nId = nId++;
            helper.m_strKey = QString::fromUtf16(pszKey);
            array.SetSize(array.GetSize() + 1);
            array[array.GetSize() - 1] = helper;
        }
    }

    static void Sort(CQArray<CSortHelper>& array, bool bAscending)
    {
        if (array.GetSize() > 1)
            CPPUNIT_ASSERT(CQArray<CSortHelper>::QuickSort(array.GetData(), array.GetSize(), bAscending));
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CQuickSortTestCase, "QuickSort");
