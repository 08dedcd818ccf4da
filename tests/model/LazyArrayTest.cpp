// The lazily allocated field array against a plain array over random writes, sets, copies
// and assignments: the values always agree, reads through a const reference and sets of
// default values never allocate, and copies are independent of their source.
#include "BaseCalss/model/LazyArray.h"

#include <cppunit/extensions/HelperMacros.h>

#include <QString>

#include <array>
#include <random>
#include <string>
#include <utility>

class CLazyArrayTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CLazyArrayTest);
    CPPUNIT_TEST(testDefaultsWithoutAllocation);
    CPPUNIT_TEST(testAgainstPlainArray);
    CPPUNIT_TEST_SUITE_END();

    static constexpr int N = 7;
    using CTexts = CLazyArray<QString, N>;
    using CPlain = std::array<QString, N>;

    static void CheckSame(const std::string& strWhat, const CTexts& lazy, const CPlain& plain)
    {
        int n = 0;
        for (const QString& strText : lazy) {
            CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhat + " element " + std::to_string(n), plain[size_t(n)].toStdString(),
                                         strText.toStdString());
            ++n;
        }
        CPPUNIT_ASSERT_EQUAL_MESSAGE(strWhat + " count", N, n);
    }

public:
    void testDefaultsWithoutAllocation()
    {
        CTexts texts;
        CLazyArray<double, 3> values;
        CPPUNIT_ASSERT(std::as_const(texts)[N - 1].isEmpty());
        CPPUNIT_ASSERT_EQUAL(0.0, std::as_const(values)[2]);
        texts.Set(2, QString());
        texts.Set(3, QStringLiteral(""));
        values.Set(1, 0.0);
        CPPUNIT_ASSERT_MESSAGE("reads and default sets allocate nothing", !texts.IsAllocated() && !values.IsAllocated());
        CTexts copy = texts;
        CPPUNIT_ASSERT(!copy.IsAllocated());
        values[1] = 2.5; // a write through the reference
        CPPUNIT_ASSERT(values.IsAllocated());
        CPPUNIT_ASSERT_EQUAL(2.5, std::as_const(values)[1]);
        CPPUNIT_ASSERT_EQUAL(0.0, std::as_const(values)[0]);
        // An allocated array takes a default value like any other.
        texts.Set(4, QStringLiteral("x"));
        texts.Set(4, QString());
        CPPUNIT_ASSERT(texts.IsAllocated());
        CPPUNIT_ASSERT(std::as_const(texts)[4].isEmpty());
        // Assigning an unallocated array releases the storage.
        texts = copy;
        CPPUNIT_ASSERT(!texts.IsAllocated());
    }

    void testAgainstPlainArray()
    {
        std::mt19937 random(20261214);
        auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        for (int nRound = 0; nRound < 200; ++nRound) {
            CTexts lazy[2];
            CPlain plain[2];
            for (int nStep = 0; nStep < 40; ++nStep) {
                const int a = pick(2);
                const int i = pick(N);
                const QString strValue = pick(3) == 0 ? QString() : QStringLiteral("v%1").arg(pick(5));
                const std::string strWhat = "round " + std::to_string(nRound) + " step " + std::to_string(nStep);
                switch (pick(4)) {
                case 0:
                    lazy[a][i] = strValue;
                    plain[a][size_t(i)] = strValue;
                    break;
                case 1:
                    lazy[a].Set(i, strValue);
                    plain[a][size_t(i)] = strValue;
                    break;
                case 2: {
                    // A copy is independent of its source.
                    CTexts copy(lazy[a]);
                    copy[i] = QStringLiteral("changed");
                    CheckSame(strWhat + " source of a copy", lazy[a], plain[a]);
                    lazy[1 - a] = copy;
                    plain[1 - a] = plain[a];
                    plain[1 - a][size_t(i)] = QStringLiteral("changed");
                    break;
                }
                default:
                    lazy[a] = lazy[1 - a];
                    plain[a] = plain[1 - a];
                    break;
                }
                CheckSame(strWhat + " first", lazy[0], plain[0]);
                CheckSame(strWhat + " second", lazy[1], plain[1]);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CLazyArrayTest, "Model");
