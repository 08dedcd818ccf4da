// The ResourceQuantity suite: the quantity curve of the capacity engine against four
// invariants: an all-day calendar's curve lasts as long as its span; adding a curve into an
// empty one keeps its duration; the volume cache of every time-scale level gives exactly
// the integrated volume of each step; limiting by a curve that is positive wherever the
// first one is keeps its duration.
#include "BaseCalss/calendar/Calendar.h"
#include "BaseCalss/calendar/Periods.h"
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/capacity/ConfigScaleBoundaries.h"
#include "BaseCalss/config/Config.h"
#include "BaseCalss/pool/SortHelper.h"
#include "BaseTestCase/ModelSuiteChecks.h"
#include "BaseTestCase/SelfTestEnd.h"
#include "BaseTestCase/SuiteAssertion.h"
#include "BaseTestCase/SweepStride.h"
#include "foundation/DateTimeText.h"
#include "foundation/Format.h"
#include "platform/QArray.h"

#include <cppunit/extensions/HelperMacros.h>

#include <cstdint>
#include <string>
#include <vector>

// Failures name the suite's own file, whichever build ran it.
#undef CPPUNIT_SOURCELINE
#define CPPUNIT_SOURCELINE() CPPUNIT_NS::SourceLine("BaseTestCase\\ResourceQuantityTestCase", __LINE__)

void CheckStepVolume(int nLevel, qint64 nStartTime, qint64 nFinishTime, double dIntegrated, double dCached)
{
    if (dIntegrated == dCached)
        return;
    SuiteAssert(false, "BaseTestCase\\ResourceQuantityTestCase", __LINE__,
                QStringLiteral("quantitys.GetVolume( nStartTime, nFinishTime ) == "
                               "quantitysMapTime2Volume.GetVolume( nStartTime, nFinishTime )"),
                FormatText(u"level %d, step %s - %s: integrated %.17g, cached %.17g", nLevel,
                           FormatDateTime(nStartTime), FormatDateTime(nFinishTime), dIntegrated, dCached));
}

namespace
{
qint64 T(const char16_t* pszText)
{
    return MakeDateTime(QStringView(pszText));
}

// The primes of [nFrom, nTo], ascending.
std::vector<int> Primes(int nFrom, int nTo)
{
    std::vector<int> arrPrimes;
    for (int n = nFrom; n <= nTo; ++n) {
        bool bPrime = n > 1;
        for (int d = 2; d * d <= n && bPrime; ++d)
            bPrime = n % d != 0;
        if (bPrime)
            arrPrimes.push_back(n);
    }
    return arrPrimes;
}

// The eight periods of a small time sheet: repeats, an inner period, and one over a gap.
void AddTimeSheetPeriods(CPeriods& periods)
{
    static const char16_t* const arrPeriods[8][2] = {
        {u"01.01.12 08:00", u"01.01.12 12:00"}, {u"01.01.12 13:00", u"01.01.12 17:00"},
        {u"01.01.12 08:00", u"01.01.12 12:00"}, {u"01.01.12 13:00", u"01.01.12 17:00"},
        {u"02.01.12 08:00", u"02.01.12 12:00"}, {u"02.01.12 13:00", u"02.01.12 17:00"},
        {u"02.01.12 09:00", u"02.01.12 11:00"}, {u"02.01.12 12:00", u"02.01.12 18:00"},
    };
    for (const auto& period : arrPeriods)
        periods.AddPeriod(T(period[0]), T(period[1]), 1);
}
} // namespace

class CResourceQuantityTestCase : public CppUnit::TestCase
{
    CPPUNIT_TEST_SUITE(CResourceQuantityTestCase);
    CPPUNIT_TEST(testCalendar);
    CPPUNIT_TEST(testTimeSheet);
    CPPUNIT_TEST(testMapTime2Volume);
    CPPUNIT_TEST(testLimit);
    CPPUNIT_TEST_SUITE_END();

public:
    void testCalendar()
    {
        CCalendar calendar;
        calendar.m_arrWeek.SetSize(7);
        for (int i = 0; i < 7; ++i) {
            auto* pPeriods = new CPeriods();
            pPeriods->ParseTimeText(u"00:00-24:00");
            calendar.m_arrWeek[i] = pPeriods;
        }
        calendar.ClearCache();
        const qint64 nStartTimeTmp = T(u"01.01.12 00:00");
        const qint64 nFinishTimeTmp = T(u"31.01.12 00:00");
        calendar.EnsureCache(nStartTimeTmp);
        calendar.EnsureCache(nFinishTimeTmp);
        CResourceQuantitys quantitys;
        calendar.GetQuantitys(nullptr, nullptr, quantitys, nStartTimeTmp, nFinishTimeTmp, 1.0);
        CPPUNIT_ASSERT(nFinishTimeTmp - nStartTimeTmp == quantitys.GetDuration());
        CPPUNIT_ASSERT_EQUAL(qint64(30 * 86400), quantitys.GetDuration());
        m_quantitys.Add(quantitys, 1.0, 0, INT64_MAX);
        CPPUNIT_ASSERT(m_quantitys.GetDuration() == quantitys.GetDuration());
    }

    void testTimeSheet()
    {
        CPeriods periods;
        AddTimeSheetPeriods(periods);
        CResourceQuantitys quantitys;
        periods.AddToQuantitys(quantitys, 1.0);
        m_quantitys.Add(quantitys, 1.0, 0, INT64_MAX);
        CPPUNIT_ASSERT(m_quantitys.GetDuration() == quantitys.GetDuration());
        CPPUNIT_ASSERT_EQUAL(qint64(18 * 3600), m_quantitys.GetDuration());
    }

    // One year of generated working periods; at each of the 22 time-scale levels the volume
    // cache of every step must equal the integral over that step, to the last bit.
    void testMapTime2Volume()
    {
        CConfig config;
        config.m_nStepTime = 60;
        const std::vector<int> P1 = Primes(101, 347);
        const std::vector<int> P2 = Primes(349, 641);
        const std::vector<int> P3 = Primes(643, 967);
        CPPUNIT_ASSERT_EQUAL(size_t(44), P1.size());
        CPPUNIT_ASSERT_EQUAL(size_t(47), P2.size());
        CPPUNIT_ASSERT_EQUAL(size_t(47), P3.size());

        CPeriods periods;
        const qint64 tFirstDay = T(u"01.01.12 00:00");
        int k = 0;
        for (int d = 0; d < 365; ++d) {
            const qint64 tDay = tFirstDay + qint64(d) * 86400;
            CQArray<CSortHelper> arrTimes;
            for (int j = 0; j < 4; ++j, ++k) {
                CSortHelper helper;
                helper.m_nTag = CSortHelper::tagInt64;
                helper.m_nId = j;
                helper.m_nKey64 = (qint64(P2[k % 47] * 60 + P3[k % 47] + P1[k % 44]) * 60) % 86400;
                arrTimes.Add(helper);
            }
            if (d == 0) {
                static const qint64 arrFirst[4] = {5040, 19800, 42000, 71280}; // 01:24, 05:30, 11:40, 19:48
                for (int j = 0; j < 4; ++j)
                    CPPUNIT_ASSERT_EQUAL(arrFirst[j], arrTimes[j].m_nKey64);
            }
            arrTimes.Sort(true);
            const qint64 s0 = arrTimes[0].m_nKey64;
            const qint64 s1 = arrTimes[1].m_nKey64;
            const qint64 s2 = arrTimes[2].m_nKey64;
            const qint64 s3 = arrTimes[3].m_nKey64;
            switch (d % 7) {
            case 0:
                break;
            case 1:
            case 2:
                periods.AddPeriod(tDay, tDay + s0, 1);
                periods.AddPeriod(tDay + s0, tDay + s1, 1);
                periods.AddPeriod(tDay + s1, tDay + 86400, 1);
                break;
            default:
                periods.AddPeriod(tDay + s0, tDay + s1, 1);
                periods.AddPeriod(tDay + s2, tDay + s3, 1);
                break;
            }
        }

        CResourceQuantitys quantitys;
        periods.AddToQuantitys(quantitys, 1.0);
        CResourceQuantitys quantitysMapTime2Volume;
        for (const CResourceQuantity* p = quantitys.GetFirst(); p; p = p->m_pNext)
            quantitysMapTime2Volume.AddTail(p->m_nTime, p->m_dValue, p->m_nCount);
        CPPUNIT_ASSERT(!quantitys.IsEmpty());
        const qint64 tFirst = quantitys.GetFirst()->m_nTime;
        const qint64 tLast = quantitys.GetLast()->m_nTime;

        // A default run checks every s_nSweepStride-th step of each level (all of them under
        // VELM_SELFTEST_SWEEP=full); every level builds its whole cache.
        const CSweepStride stride(s_nSweepStride);
        for (int i = 0; i <= CConfig::GetScalePosTimeCount(); ++i) {
            config.m_nScalePosTime = i;
            quantitysMapTime2Volume.GetVolumeCache().RemoveAll();
            BuildScaleVolumes(quantitysMapTime2Volume, config);
            const qint64 tEnd = config.GetNextScaleTime(tLast, -1);
            qint64 nStartTime = config.GetPrevScaleTime(tFirst, -1);
            qint64 nFinishTime = config.GetNextScaleTime(nStartTime + 1, -1);
            int nSteps = 0;
            // The first step of a level is always checked: the coarse levels have few.
            for (long long nStep = 0; nFinishTime <= tEnd; ++nStep) {
                CSelfTestEnd::CheckStep();
                if (nStep == 0 || stride.Visits(nStep, i)) {
                    ++nSteps;
                    const double dIntegrated = quantitys.GetVolume(nStartTime, nFinishTime);
                    const double dCached = quantitysMapTime2Volume.GetVolume(nStartTime, nFinishTime);
                    CheckStepVolume(i, nStartTime, nFinishTime, dIntegrated, dCached);
                }
                nStartTime = nFinishTime;
                nFinishTime = config.GetNextScaleTime(nFinishTime + 1, -1);
            }
            CPPUNIT_ASSERT_MESSAGE(FormatText(u"level %d checks no step", i).toStdString(), nSteps > 0);
        }
    }

    void testLimit()
    {
        CResourceQuantitys resourceQuantitys1;
        resourceQuantitys1.AddTail(T(u"20.09.22 13:00"), 2.0);
        resourceQuantitys1.AddTail(T(u"20.09.22 17:00"), 0.0);
        resourceQuantitys1.AddTail(T(u"26.09.22 08:00"), 1.0);
        resourceQuantitys1.AddTail(T(u"26.09.22 12:00"), 0.0);
        resourceQuantitys1.AddTail(T(u"26.09.22 13:00"), 1.0);
        resourceQuantitys1.AddTail(T(u"26.09.22 17:00"), 0.0);

        CResourceQuantitys resourceQuantitys2;
        resourceQuantitys2.AddTail(T(u"20.09.22 12:59"), 0.0);
        resourceQuantitys2.AddTail(T(u"20.09.22 13:00"), 1.0);
        resourceQuantitys2.AddTail(T(u"20.09.22 14:00"), 1.0);
        resourceQuantitys2.AddTail(T(u"20.09.22 15:00"), 1.0);
        resourceQuantitys2.AddTail(T(u"20.09.22 17:00"), 0.0);
        for (const char16_t* pszDay : {u"21.09.22", u"22.09.22", u"23.09.22", u"26.09.22"}) {
            const auto at = [pszDay](const char16_t* pszTime) {
                return MakeDateTime(QString::fromUtf16(pszDay) + u' ' + QString::fromUtf16(pszTime));
            };
            resourceQuantitys2.AddTail(at(u"08:00"), 1.0);
            resourceQuantitys2.AddTail(at(u"12:00"), 0.0);
            resourceQuantitys2.AddTail(at(u"13:00"), 1.0);
            resourceQuantitys2.AddTail(at(u"14:00"), 1.0);
            resourceQuantitys2.AddTail(at(u"15:00"), 1.0);
            resourceQuantitys2.AddTail(at(u"17:00"), 0.0);
        }
        resourceQuantitys2.AddTail(T(u"26.09.22 17:00"), 0.0);
        CPPUNIT_ASSERT_EQUAL(30, resourceQuantitys2.GetCount());

        const qint64 nDuration = resourceQuantitys1.GetDuration();
        CPPUNIT_ASSERT_EQUAL(qint64(12 * 3600), nDuration);
        resourceQuantitys1.Limit(resourceQuantitys2);
        CPPUNIT_ASSERT(nDuration == resourceQuantitys1.GetDuration());
        // Only the first point falls to the limit's level; no point is inserted.
        CPPUNIT_ASSERT_EQUAL(6, resourceQuantitys1.GetCount());
        CPPUNIT_ASSERT_EQUAL(1.0, resourceQuantitys1.GetFirst()->m_dValue);
    }

private:
    static constexpr int s_nSweepStride = 8;
    CResourceQuantitys m_quantitys;
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CResourceQuantityTestCase, "ResourceQuantity");
