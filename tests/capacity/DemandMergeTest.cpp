// A task's demand merged into a curve that already holds points, piece after piece (as the
// spread demand lays its chunks, forwards and backwards), against the plain merge of each
// assignment's own curve from the first point on: the same points, values and counts, bit
// for bit.
#include "BaseCalss/calendar/ResourceQuantitys.h"
#include "BaseCalss/model/Pack.h"
#include "BaseCalss/model/Task.h"
#include "BaseCalss/pool/ResourceFilter.h"
#include "BaseCalss/resources/ResourceVirtual.h"
#include "tests/AssignmentFixture.h"
#include "tests/ModelFixture.h"

#include <cppunit/extensions/HelperMacros.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

namespace
{
constexpr qint64 nHour = 3600;
// Employees of the fixture pool, 1201 with a calendar of its own.
const int arrEmployees[] = {1101, 1102, 1201, 1301, 1401, 1501};
const double arrUtilizations[] = {1.0, 0.5, 0.3, 0.7};

void Assign(CTask* pTask, int nId, qint64 nVolume, double dUtilization)
{
    AddTestAssignment(pTask, typeResourceEmployee, nId, nVolume, dUtilization);
}

void AddDemand(CTask* pTask, CResourceQuantitys& curve, qint64 tFrom, qint64 tTo, double dRate,
               const CResourceFilter* pFilter)
{
    pTask->m_resource.GetQuantitys(curve, pTask->GetReference(), pTask->GetCalendarId(true), pTask->m_bPrimaryCalendar,
                                   tFrom, tTo, pTask->GetStepTime(), dRate, 1, pFilter, 0);
}

// The demand as the plain merge builds it: each assignment's curve on its own, merged from
// the first point of the target.
void AddDemandPlain(CTask* pTask, CResourceQuantitys& curve, qint64 tFrom, qint64 tTo, double dRate)
{
    for (const CResourceVirtual* pVirtual : pTask->m_resource.GetResourceVirtuals(typeResourceEmployee)) {
        CResourceFilter filter;
        filter.AddResource(typeResourceEmployee, pVirtual->GetId(), 1);
        CResourceQuantitys own;
        AddDemand(pTask, own, tFrom, tTo, dRate, &filter);
        if (!own.IsEmpty())
            curve.Add(own, 1.0, own.GetFirst()->m_nTime, LLONG_MAX);
    }
}
} // namespace

class CDemandMergeTest : public CppUnit::TestFixture
{
    CPPUNIT_TEST_SUITE(CDemandMergeTest);
    CPPUNIT_TEST(testMergeEqualsPlainMerge);
    CPPUNIT_TEST_SUITE_END();

public:
    void testMergeEqualsPlainMerge()
    {
        for (unsigned nSeed = 1; nSeed <= 40; ++nSeed) {
            std::mt19937 random(nSeed);
            CModelFixture fx;
            CPack* pPack = fx.AddPack(fx.Root(), 2);
            const qint64 nDuration = qint64(8 + random() % 40) * nHour;
            CTask* pTask = fx.AddTask(pPack, 10, July2024(1) + 8 * nHour, nDuration);
            CResourceFilter filter;
            const unsigned nEmployees = 1 + random() % 3;
            for (unsigned e = 0; e < nEmployees; ++e) {
                const int nId = arrEmployees[random() % 6];
                if (pTask->m_resource.GetResourceVirtuals(typeResourceEmployee).Find(nId))
                    continue;
                Assign(pTask, nId, nDuration, arrUtilizations[random() % 4]);
                filter.AddResource(typeResourceEmployee, nId, 1);
            }
            // The target already holds a base spread over the whole window, or nothing.
            CResourceQuantitys actual;
            CResourceQuantitys plain;
            const qint64 tFirst = July2024(1) + qint64(random() % 48) * 1800;
            const qint64 tLast = tFirst + qint64(10 + random() % 20) * 86400;
            if (random() % 3 != 0) {
                AddDemand(pTask, actual, tFirst, tLast, 0.1, &filter);
                AddDemandPlain(pTask, plain, tFirst, tLast, 0.1);
            }
            // Chunks from the early end forwards, then from the late end backwards.
            const qint64 nChunk = qint64(1 + random() % 3) * 86400 + qint64(random() % 8) * nHour;
            double dRate = 0.45;
            for (qint64 t = tFirst; t < tFirst + (tLast - tFirst) / 2; t += nChunk, dRate *= 0.9) {
                AddDemand(pTask, actual, t, t + nChunk, dRate, &filter);
                AddDemandPlain(pTask, plain, t, t + nChunk, dRate);
            }
            dRate = 0.35;
            for (qint64 t = tLast; t > tFirst + (tLast - tFirst) / 3; t -= nChunk, dRate *= 0.9) {
                AddDemand(pTask, actual, t - nChunk, t, dRate, &filter);
                AddDemandPlain(pTask, plain, t - nChunk, t, dRate);
            }
            CPPUNIT_ASSERT_MESSAGE("seed " + std::to_string(nSeed) + ": points differ", actual.IsEqualPoints(plain));
            CPPUNIT_ASSERT(!actual.IsEmpty());
        }
    }
};

CPPUNIT_TEST_SUITE_NAMED_REGISTRATION(CDemandMergeTest, "Capacity");
