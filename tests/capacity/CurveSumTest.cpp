// The curve summer against successive Adds from the head on random step curves.
#include "BaseCalss/capacity/CurveSum.h"

#include <cppunit/extensions/HelperMacros.h>

#include <random>

class CCurveSumTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CCurveSumTest);
    CPPUNIT_TEST(testAgainstSuccessiveAdds);
    CPPUNIT_TEST_SUITE_END();

public:
    void testAgainstSuccessiveAdds()
    {
        std::mt19937 random(99);
        for (int nRound = 0; nRound < 50; ++nRound) {
            CResourceQuantitys expected;
            CResourceQuantitys sum;
            CCurveSum summer;
            const int nCurves = 1 + int(random() % 30);
            for (int c = 0; c < nCurves; ++c) {
                auto pCurve = std::make_unique<CResourceQuantitys>();
                qint64 t = qint64(random() % 200) * 100;
                const int nPoints = 1 + int(random() % 6);
                for (int i = 0; i < nPoints; ++i) {
                    pCurve->AddTail(t, double(1 + random() % 4) * 0.25);
                    t += qint64(1 + random() % 5) * 100;
                }
                pCurve->AddTail(t, 0.0);
                expected.Add(*pCurve);
                summer.Add(std::move(pCurve));
            }
            summer.AddInto(sum);
            CPPUNIT_ASSERT(summer.IsEmpty());
            CPPUNIT_ASSERT_EQUAL(expected.GetCount(), sum.GetCount());
            for (const CResourceQuantity *p = expected.GetFirst(), *q = sum.GetFirst(); p;
                 p = p->m_pNext, q = q->m_pNext) {
                CPPUNIT_ASSERT_EQUAL(p->m_nTime, q->m_nTime);
                CPPUNIT_ASSERT_DOUBLES_EQUAL(p->m_dValue, q->m_dValue, 1e-12);
                CPPUNIT_ASSERT_EQUAL(p->m_nCount, q->m_nCount);
            }
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CCurveSumTest, "Capacity");
